// The settings model: one TOptDealer per open library, with a field for
// every key or section of the settings file, TDEClient objects for clients
// and templates, TDEClientRestriction objects for restriction templates and
// TUserDE records for users. Fields are named as the file spells their keys.
//
// Many settings exist as a hard variant in section X and a soft one in
// "Soft_" + X: one indexed property, index 0 the hard and 1 the soft field;
// any other index selects neither.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Indexes.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;
using vcl::ShortString;

// A hard/soft pair. Get answers the fallback and Ref the fallback's address
// for an index other than 0 and 1; Set ignores such an index.
template <typename T>
class THardSoft
{
public:
    T Get(int index, T fallback) const { return Valid(index) ? values_[static_cast<std::size_t>(index)] : fallback; }
    T* Ref(int index, T* fallback) { return Valid(index) ? &values_[static_cast<std::size_t>(index)] : fallback; }
    void Set(int index, T value)
    {
        if (Valid(index))
        {
            values_[static_cast<std::size_t>(index)] = std::move(value);
        }
    }

private:
    static bool Valid(int index) { return index == 0 || index == 1; }
    std::array<T, 2> values_{};
};

// The middle-price type of the per-security limits: the combo's index 5 and
// above stands for the stored type one higher.
int SecPriceLimitMiddleToStored(int value);

// A class or security price limit; middle -1 when the row has no "_middle".
struct TPriceLimitRow
{
    ShortString<20> code;
    double value = -1;
    int middle = -1;
};
using TPriceLimitList = std::vector<TPriceLimitRow>;

struct TCommissionWriteOffCurrency
{
    bool WithinAvailableCurrencyBalance = false;
    bool DoNotCheckForDiffSettlCurr = false;
    bool AllowPositionClosing = false;
};

// ---------------------------------------------------------------- TDEClient

class TDEClient : public vcl::TObject
{
public:
    TDEClient();
    ~TDEClient() override;
    TDEClient(const TDEClient&) = delete;
    TDEClient& operator=(const TDEClient&) = delete;

    int GetPriceLimit_MIDDLE(int index, int fallback) const { return PriceLimit_MIDDLE.Get(index, fallback); }
    void SetPriceLimit_MIDDLE(int index, int value) { PriceLimit_MIDDLE.Set(index, value); }
    int GetSecPriceLimit_MIDDLE(int index, int fallback) const { return SecPriceLimit_MIDDLE.Get(index, fallback); }
    void SetSecPriceLimit_MIDDLE(int index, int value)
    {
        SecPriceLimit_MIDDLE.Set(index, SecPriceLimitMiddleToStored(value));
    }

    ShortString<12> Code;
    AnsiString TemplateDescription;
    // Sorted, each once; absent until the reader sets it.
    std::unique_ptr<vcl::TStringList> Clients;
    int CommissionType = 1;
    int CommissionScaleJump = -1;
    int RoundScaleCommissionOnDayValue = -1;
    double BrokerCommission = -1;
    double TradeCommission = -1;
    double TradeLotCommission = -1;
    double OneSecCommission = -1; // "1SecCommission"
    double MinValueDay = -1;
    double RepoBroker = -1;
    AnsiString TPName;
    bool IgnoreUserCommission = false;
    AnsiString AllowedSettleCodes;
    AnsiString ProhibitedSettleCodes;
    AnsiString AllowedPartners;
    AnsiString ProhibitedPartners;
    double OrderMaxValue = -1;
    ShortString<12> OrderMaxValueCurrency;
    vcl::TStringList ProhibitStopOrders;
    AnsiString IncludeClientsWithLeverage;
    bool HasIncludeClientsWithLeverage = false;
    TCommissionWriteOffCurrency CommissionWriteOffCurrency;
    bool UserTemplate = false;
    AnsiString LinkedUserTemplate;
    THardSoft<int> PriceLimit_MIDDLE;
    THardSoft<int> SecPriceLimit_MIDDLE;
    THardSoft<TPriceLimitList> PriceLimit;
    THardSoft<TPriceLimitList> SecPriceLimit;
};

// A new client or template entry: the code empty, Clients unset.
TDEClient* NewGeneralClient();

// ----------------------------------------------------- TDEClientRestriction

class TDEClientRestriction : public vcl::TObject
{
public:
    TDEClientRestriction();
    ~TDEClientRestriction() override;

    ShortString<12> Code;
    AnsiString TemplateDescription;
    bool QualifiedInvestors = false;
    std::unique_ptr<vcl::TStringList> Clients;
    AnsiString IncludeClientsWithLeverage;
    bool HasIncludeClientsWithLeverage = false;
    AnsiString AccessToComplexInstruments;
    AnsiString AllowedISINPrefix;
    bool AllowPosClosingForInvalidISINPrefix = false;
};

TDEClientRestriction* NewClientRestriction();

// ------------------------------------------------------------------ TUserDE

struct TUserDE
{
    int UserId = 0;
    AnsiString UserName;
    bool IgnoreNegDealCheck = false;
    ShortString<12> LimitPrefix;
    AnsiString AllowedTrdAcc;
    AnsiString ProhibedTrdAcc;
    double Commission = -1;
    double OblCommission = -1;
    bool TradeCommissionFlag = false;
    bool IgnoreTransferCheck = false;
    bool IgnoreSubClientOutTransferCheck = false;
    bool IgnoreCheckTimeRestrict = false;
    double OrderMaxValue = -1;
    ShortString<12> OrderMaxValueCurrency;
    int FloodControl = -1;
    bool FloodControlEnabled = false;
    std::vector<AnsiString> ClassesWithoutOrderCheck;
};

// --------------------------------------------------------- the GENERAL keys

enum class TKeyKind
{
    Flag,
    Integer,
    Number,
    Text,
};

struct TGeneralKey
{
    const char* key;
    TKeyKind kind;
    const char* fallback; // the default as the file would hold it
};

// Every single-value key of GENERAL, in the table's order.
const std::vector<TGeneralKey>& GeneralKeys();

// --------------------------------------------------------------- TOptDealer

class TOptDealer : public vcl::TObject
{
public:
    TOptDealer();
    ~TOptDealer() override;
    TOptDealer(const TOptDealer&) = delete;
    TOptDealer& operator=(const TOptDealer&) = delete;

    // Every field at the value it holds when the file does not give it.
    void SetDefaults();
    // Releases everything the model refers to; the reader refills it.
    void Clear();

    int GetPriceLimit_MIDDLE(int index, int fallback) const { return PriceLimit_MIDDLE.Get(index, fallback); }
    int* GetPriceLimit_MIDDLERef(int index, int* fallback) { return PriceLimit_MIDDLE.Ref(index, fallback); }
    void SetPriceLimit_MIDDLE(int index, int value) { PriceLimit_MIDDLE.Set(index, value); }
    int GetSecPriceLimit_MIDDLE(int index, int fallback) const { return SecPriceLimit_MIDDLE.Get(index, fallback); }
    int* GetSecPriceLimit_MIDDLERef(int index, int* fallback) { return SecPriceLimit_MIDDLE.Ref(index, fallback); }
    void SetSecPriceLimit_MIDDLE(int index, int value)
    {
        SecPriceLimit_MIDDLE.Set(index, SecPriceLimitMiddleToStored(value));
    }
    int GetBasePeriod(int index, int fallback) const { return BasePeriod.Get(index, fallback); }
    void SetBasePeriod(int index, int value) { BasePeriod.Set(index, value); }
    TPriceLimitList* GetPriceLimit(int index) { return PriceLimit.Ref(index, nullptr); }
    TPriceLimitList* GetSecPriceLimit(int index) { return SecPriceLimit.Ref(index, nullptr); }

#define GENERAL_FLAG(key, fallback) bool key = false;
#define GENERAL_INTEGER(key, fallback) int key = 0;
#define GENERAL_NUMBER(key, fallback) double key = 0;
#define GENERAL_TEXT(key, fallback) AnsiString key;
#include "model/GeneralKeys.def"

#define FIRM_FLAG(section, key, field, fallback) bool field = false;
#define FIRM_INTEGER(section, key, field, fallback) int field = 0;
#define FIRM_NUMBER(section, key, field, fallback) double field = 0;
#define FIRM_TEXT(section, key, field, fallback) AnsiString field;
#define FIRM_TIME(section, key, field) vcl::TDateTime field = 0;
#include "model/FirmKeys.def"

    // GENERAL keys that fill two fields.
    int DetailedDebugLog = 0;
    int DetailedDebugLogSize = 0;
    double OrderMaxValue = 0;
    ShortString<12> OrderMaxValueCurrency;
    int NegativeMoneyToShort = 0;
    AnsiString NegativeMoneyToShortClasses;
    double LossLimit = 0;
    AnsiString LossLimitUnit;
    int FloodControl = 0;
    bool FloodControlEnabled = false;
    int FloodControlOnDuplicateTransactions = 0;
    int FloodControlOnDuplicateTransactionsInterval = 0;
    double BaseDiscCoeff1 = 0;
    double BaseDiscCoeff2 = 0;
    double BaseDiscCoeff3 = 0;
    double VolatilityChangeScenarios1 = 0;
    double VolatilityChangeScenarios2 = 0;

    // COMMISSION "IncludeAccruedInt": "1" is "<ALL>" with the flag.
    vcl::TStringList IncludeAccruedInt;
    bool IncludeAccruedIntAll = false;
    TCommissionWriteOffCurrency CommissionWriteOffCurrency;

    THardSoft<int> PriceLimit_MIDDLE;
    THardSoft<int> SecPriceLimit_MIDDLE;
    THardSoft<int> BasePeriod;
    THardSoft<TPriceLimitList> PriceLimit;
    THardSoft<TPriceLimitList> SecPriceLimit;

    // Clients and templates by code.
    std::unique_ptr<TFastDEClientGeneral> FastClientGeneral;
    std::unique_ptr<TFastDEClientGeneral> FastTemplateGeneral;
    std::unique_ptr<TFastDEClientMarginLimitKind> FastClientMarginLimitKind;
    std::unique_ptr<TFastDEClientMarginLimitKind> FastTemplateMarginLimitKind;
    std::unique_ptr<TFastDEClientVolumeBasedComm> FastClientVolumeBasedComm;
    std::unique_ptr<TFastDEClientVolumeBasedComm> FastTemplateVolumeBasedComm;
    std::unique_ptr<TFastDEClientSetsOfInstruments> FastTemplateSetsOfInstruments;
    std::vector<std::unique_ptr<TDEClientRestriction>> RestrictionTemplates;
    TUserDE DefaultUser;
    std::vector<TUserDE> Users;
};

} // namespace scrivel
