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
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/Indexes.h"
#include "model/PartOnWrite.h"
#include "model/RecordLife.h"
#include "model/RecordList.h"
#include "model/SectionRecords.h"
#include "model/margin/MarginRecord.h"
#include "text/LineRules.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;
using vcl::ShortString;

// A hard/soft pair. Get answers the fallback, Ref the fallback's address and
// At null for an index other than 0 and 1; Set ignores such an index.
template <typename T>
class THardSoft
{
public:
    T Get(int index, T fallback) const { return Valid(index) ? values_[static_cast<std::size_t>(index)] : fallback; }
    T* Ref(int index, T* fallback) { return Valid(index) ? &values_[static_cast<std::size_t>(index)] : fallback; }
    const T* At(int index) const { return Valid(index) ? &values_[static_cast<std::size_t>(index)] : nullptr; }
    void Set(int index, T value)
    {
        if (Valid(index))
        {
            values_[static_cast<std::size_t>(index)] = std::move(value);
        }
    }

    static bool Valid(int index) { return index == 0 || index == 1; }

private:
    std::array<T, 2> values_{};
};

// The middle-price type of the per-security limits: the combo's index 5 and
// above stands for the stored type one higher.
int SecPriceLimitMiddleToStored(int value);

// How a list of strings is kept: Plain in the order read, Sorted (each item
// once, case ignored), SortedUpper (the same, the reader puts items in
// capitals) or SortedCase (each item once, case kept apart).
enum class TStringsRule
{
    Plain,
    Sorted,
    SortedUpper,
    SortedCase,
};
void SetupStrings(vcl::TStringList& strings, TStringsRule rule);

// A class or security price limit; value -1 when only a middle type was
// given, middle -1 when the row has no "_middle" line.
struct TPriceLimitRow
{
    ShortString<20> code;
    double value = -1;
    int middle = -1;
};
using TPriceLimitList = std::vector<TPriceLimitRow>;

// ------------------------------------------------------------ the records
//
// Records are held in owning lists (TOwnedList, model/SectionRecords.h): a
// record keeps its address while its list is sorted.

// Partners and settle codes by class: settle codes and partners sorted, each
// once; side "B", "S" or empty; term -1 when not given.
struct TPartnersAndSettleCodes
{
    TPartnersAndSettleCodes();
    ShortString<16> classCode;
    vcl::TStringList settleCodes;
    AnsiString side;
    std::int64_t term = -1;
    vcl::TStringList partners;
};

// A group of instruments: code in capitals, classes (sorted, case ignored)
// or all of them, instruments (sorted, case kept) or all of them.
struct TDEGroupsOfInstrumentsItem
{
    TDEGroupsOfInstrumentsItem();
    AnsiString code;
    bool allClasses = false;
    vcl::TStringList classes;
    bool allInstruments = false;
    vcl::TStringList instruments;
};

struct TSubBrokerData
{
    ShortString<20> code;
    ShortString<20> globalTemplate;
    bool noGlobals = false;
    bool yesGlobals = false;
    AnsiString clients;
};

// The commission scale of a client or template: an entry of the scale index.
class TClientCommissionScale : public vcl::TObject
{
public:
    TClientCommissionScale();
    ShortString<12> code;
    // Read from a section of the file (as against made by the person).
    bool fromFile = false;
    vcl::TStringList clients;             // sorted, each once, case kept apart
    TOwnedList<TCommissionScaleRow> rows; // by threshold
    TCommissionScaleSettings settings;
};

// Board, organisation and clearing commission: side 0 none, 1 buy, 2 sell.
struct TBoardComisEx
{
    AnsiString code;
    double value = -1;
    int side = 0;
};

// One class value line: classes, a value (-1 not set) and a code.
struct TClassValueLine
{
    ShortString<20> classes;
    double value = -1;
    ShortString<12> code;
};

// One line of "ClientLag" or "ClientCval".
struct TClientValue
{
    ShortString<12> code;
    double value = 0;
};

// A security and its trading accounts.
struct TSecurityTrdAcc
{
    ShortString<12> code;
    vcl::TStringList accounts;
};

// Pre-trade lines of one user.
struct TPretradeClientTag
{
    ShortString<12> client;
    ShortString<12> tag;
    double amount = 0;
    ShortString<12> currency;
    bool quantityUnit = false;
};

struct TPretradeFloodControl
{
    ShortString<12> client;
    int transactions = 0;
    int checkInterval = 0;
    int blockInterval = 0;
    bool program = false;
};

struct TPretradeUserTags
{
    int userId = 0;
    TOwnedList<TPretradeClientTag> rows;
};

struct TPretradeUserFloodControls
{
    int userId = 0;
    TOwnedList<TPretradeFloodControl> rows;
};

// Rows of the restriction, limit and list sections.

// "RestrictOptionOrders": a code and its limits, -1 when not given.
struct TRestrictOptionOrders
{
    ShortString<12> code;
    double limitDate = -1;
    double strikeDeviation = -1;
    int firstTerm = -1;
    int secondTerm = -1;
};

// Side 0 none, 1 "B", 2 "S"; days 0 when empty.
struct TMaxSettleDateByAssetType
{
    TMaxSettleDateByAssetType();
    vcl::TStringList classes; // sorted, each once
    int assetType = 0;
    int side = 0;
    int days = 0;
};

// Interval and count -1 when not given.
struct TMinOrderQuantityInSetTime
{
    ShortString<20> classCode;
    AnsiString security;
    int quantity = 0;
    int interval = -1;
    int count = -1;
};

struct TRestOrdVolumeByAvgTurnover
{
    vcl::TStringList classes;
    vcl::TStringList instruments;
    double first = -1;
    double second = -1;
    ShortString<12> code;
};

// Times are fractions of a day, the whole day 00:00 to 23:59.
struct TOrderValueLimit
{
    vcl::TStringList classes;
    vcl::TStringList instruments;
    vcl::TDateTime start = 0;
    vcl::TDateTime end = 1439.0 / 1440; // a new row holds the whole day
    double value = -1;
    ShortString<12> currency;
};

struct TOrderQuantityLimit
{
    vcl::TStringList classes;
    vcl::TStringList instruments;
    int interval = 1;
    int quantity = -1;
};

struct TPriceLimitByTime
{
    TPriceLimitByTime();
    vcl::TStringList classes;     // sorted
    vcl::TStringList instruments; // sorted
    vcl::TDateTime start = 0;
    vcl::TDateTime end = 0;
    double deviation = -1;
    int centre = 0;
    bool reject = false;
};

struct TMaxPositionLimit
{
    TMaxPositionLimit();
    vcl::TStringList instruments; // sorted
    std::int64_t longLimit = -1;
    std::int64_t shortLimit = -1;
};

struct TTranoutTag
{
    ShortString<12> code;
    ShortString<4> tag;
    ShortString<12> currency;
};

// ---------------------------------------------------------------- TDEClient

struct TFutFirmEntry;

// A client's or template's price limits: hard and soft by class and by
// security, the middle-price types, the credit ones. Few records set any.
struct TClientPriceLimits
{
    THardSoft<int> PriceLimit_MIDDLE;
    THardSoft<int> SecPriceLimit_MIDDLE;
    THardSoft<TPriceLimitList> PriceLimit;
    THardSoft<TPriceLimitList> SecPriceLimit;
    int CreditPriceLimit_MIDDLE = 0;
    int CreditSecPriceLimit_MIDDLE = 0;
    TPriceLimitList CreditPriceLimit;
    TPriceLimitList CreditSecPriceLimit;
};

// A client's or template's lists of boards and classes, and the classes
// whose stop orders it prohibits. Few records set any.
struct TClientLists
{
    TClientLists();
#define CLIENT_STRINGS(field, key, rule) vcl::TStringList field;
#include "model/ClientKeys.def"
    vcl::TStringList ProhibitStopOrders; // sorted, at most 12 characters each
};

// A client's or template's partners and settle codes, allowed and
// prohibited (hard and soft), and its repo commissions. Few records set any.
struct TClientDealLists
{
    TOwnedList<TPartnersAndSettleCodes> AllowedPartnersAndSettleCodes_;
    THardSoft<TOwnedList<TPartnersAndSettleCodes>> ProhibitedPartnersAndSettleCodes_;
    TOwnedList<TRepoPerDayRate> RepoPerDayCommission;
    TOwnedList<TRepoScaleGroup> RepoScale;
};

class TDEClient : public vcl::TObject
{
public:
    // What the frames that showed the record's lists keep for it goes with
    // the record, never to one made where it stood (TRecordLife).
    TRecordLife Life;
    TDEClient();
    ~TDEClient() override;
    TDEClient(const TDEClient&) = delete;
    TDEClient& operator=(const TDEClient&) = delete;

    int GetPriceLimit_MIDDLE(int index, int fallback) const
    {
        return PriceLimits().PriceLimit_MIDDLE.Get(index, fallback);
    }
    void SetPriceLimit_MIDDLE(int index, int value)
    {
        if (THardSoft<int>::Valid(index))
        {
            MutablePriceLimits().PriceLimit_MIDDLE.Set(index, value);
        }
    }
    int GetSecPriceLimit_MIDDLE(int index, int fallback) const
    {
        return PriceLimits().SecPriceLimit_MIDDLE.Get(index, fallback);
    }
    void SetSecPriceLimit_MIDDLE(int index, int value)
    {
        if (THardSoft<int>::Valid(index))
        {
            MutablePriceLimits().SecPriceLimit_MIDDLE.Set(index, SecPriceLimitMiddleToStored(value));
        }
    }
    // The lists themselves, to be filled: the record's own part is made.
    TPriceLimitList* GetPriceLimit(int index)
    {
        return THardSoft<int>::Valid(index) ? MutablePriceLimits().PriceLimit.Ref(index, nullptr) : nullptr;
    }
    TPriceLimitList* GetSecPriceLimit(int index)
    {
        return THardSoft<int>::Valid(index) ? MutablePriceLimits().SecPriceLimit.Ref(index, nullptr) : nullptr;
    }
    const TClientPriceLimits& PriceLimits() const { return priceLimits_.Get(); }
    TClientPriceLimits& MutablePriceLimits() { return priceLimits_.Mutable(); }
    // Whether a write has made the record's own price limits.
    bool PriceLimitsMade() const { return priceLimits_.Made(); }
    const TClientLists& Lists() const { return lists_.Get(); }
    TClientLists& MutableLists() { return lists_.Mutable(); }
    // Whether a write has made the record's own lists.
    bool ListsMade() const { return lists_.Made(); }
    const TClientDealLists& DealLists() const { return dealLists_.Get(); }
    TClientDealLists& MutableDealLists() { return dealLists_.Mutable(); }
    // Whether a write has made the record's own deal lists.
    bool DealListsMade() const { return dealLists_.Made(); }
    // To be filled: the record's own deal lists are made.
    TOwnedList<TPartnersAndSettleCodes>* GetProhibitedPartnersAndSettleCodes_(int index)
    {
        return THardSoft<int>::Valid(index) ? MutableDealLists().ProhibitedPartnersAndSettleCodes_.Ref(index, nullptr)
                                            : nullptr;
    }
    const TOwnedList<TPartnersAndSettleCodes>* GetProhibitedPartnersAndSettleCodes_(int index) const
    {
        return DealLists().ProhibitedPartnersAndSettleCodes_.At(index);
    }

    ShortString<12> Code;
    // The flags beside the code, where its alignment leaves room. FromFile:
    // read from a section of the file (as against made by the person).
    bool FromFile = false;
#define CLIENT_FLAG(field, key) bool field = false;
#include "model/ClientKeys.def"
    bool HasIncludeClientsWithLeverage = false;
    // Sorted, each once, case kept apart; absent until the reader sets it.
    std::unique_ptr<vcl::TStringList> Clients;
    int CommissionType = 1;
    ShortString<12> OrderMaxValueCurrency;
    double OrderMaxValue = -1;
#define CLIENT_TEXT(field, key) TRecordText field;
#define CLIENT_NUMBER(field, key) double field = -1;
#include "model/ClientKeys.def"
#define CLIENT_INTEGER(field, key) std::int32_t field = -1;
#include "model/ClientKeys.def"
    TCommissionWriteOffRecord CommissionWriteOffCurrency;
    // Securities by class: allowed, restricted, restricted opening and
    // trading accounts.
    TOwnedList<TAllowedSecurity> Security;
    TOwnedList<TAllowedSecurity> RestSecurity;
    TOwnedList<TAllowedSecurity> RestrictOpen;
    TOwnedList<TAllowedSecurity> TrdAcc;
    TOwnedList<TClassCommissionRate> ClassCommissions;
    TOwnedList<TCurrencyDiscontList> Currencies;
    TOwnedList<TCodeList> AddMultiCurrency;
    TOwnedList<TClassValueLine> MinOrderQuantity;
    TOwnedList<TClassValueLine> OrderMinValue;
    TOwnedList<TClassValueLine> FuturesComission;

private:
    TPartOnWrite<TClientPriceLimits> priceLimits_;
    TPartOnWrite<TClientLists> lists_;
    TPartOnWrite<TClientDealLists> dealLists_;
};

// A new client or template entry: the code empty, Clients unset.
TDEClient* NewGeneralClient();

// ---------------------------------------------------------- TDEClientMargin

// A margin template's clients, sorted, each once, case kept apart.
struct TDEMarginClients : vcl::TStringList
{
    TDEMarginClients();
};

// A margin record's lists as the model makes them: the classes written off
// on T0 sorted, each once; and a template's clients.
struct TDEMarginLists : TMarginRecordLists
{
    TDEMarginLists();

    TDEMarginClients clients;
};

// The single settings that only a base section (limit kind 0) reads, one
// per row of MarginReadKeys.def whose base column is true, at their "not
// set" values.
struct TDEMarginBaseSettings
{
#define MARGIN_TEXT(key, base) MARGIN_IN_BASE_PART_##base(TRecordText key;)
#include "model/margin/MarginReadKeys.def"
#define MARGIN_NUMBER(key, fallback, base, rule) MARGIN_IN_BASE_PART_##base(double key = (fallback);)
#include "model/margin/MarginReadKeys.def"
#define MARGIN_INTEGER(key, base, shared, rule) MARGIN_IN_BASE_PART_##base(std::int32_t key = -1;)
#include "model/margin/MarginReadKeys.def"
#define MARGIN_FLAG(key, base) MARGIN_IN_BASE_PART_##base(bool key = false;)
#include "model/margin/MarginReadKeys.def"
};

// The margin settings of a client or margin template for one limit kind:
// its single settings by key, its lists those the margin writer reads.
class TDEClientMargin : public vcl::TObject
{
public:
    // What the frames that showed the record's lists keep for it goes with
    // the record, never to one made where it stood (TRecordLife).
    TRecordLife Life;
    TDEClientMargin();
    ~TDEClientMargin() override;
    TDEClientMargin(const TDEClientMargin&) = delete;
    TDEClientMargin& operator=(const TDEClientMargin&) = delete;

    // The lists, which most records leave empty: read through Lists (a
    // record that never wrote one reads the shared empty lists), written
    // through MutableLists, which makes the record's own.
    const TMarginRecordLists& Lists() const { return lists_.Get(); }
    TMarginRecordLists& MutableLists() { return lists_.Mutable(); }
    bool ListsMade() const { return lists_.Made(); }
    // A template's clients (a client's own record has none), made with the
    // lists on the first write.
    const vcl::TStringList& Clients() const { return lists_.Get().clients; }
    vcl::TStringList& MutableClients() { return lists_.Mutable().clients; }
    // The settings only a base section reads, which a limit-kind record (most
    // of a library's) never sets: made on the first write as the lists are.
    const TDEMarginBaseSettings& BaseSettings() const { return baseSettings_.Get(); }
    TDEMarginBaseSettings& MutableBaseSettings() { return baseSettings_.Mutable(); }
    bool BaseSettingsMade() const { return baseSettings_.Made(); }

    ShortString<12> Code;
    // Read from a section of the file (as against made by the person), in
    // the room the code leaves before the integers.
    bool FromFile = false;
    int LimitKind = 0;
    // The single settings by kind, the integers first (beside LimitKind),
    // then the widest, so that none is padded: a library holds a record per
    // client and limit kind, and this keeps one to 256 bytes.
#define MARGIN_INTEGER(key, base, shared, rule) MARGIN_IN_RECORD_##base(std::int32_t key = -1;)
#include "model/margin/MarginReadKeys.def"
    // Not set below -1: a written -1 is a value of its own (the firm's rule
    // in a limit-kind section, the rule off in a base one), so an absent key
    // must stay absent.
    int NegativeMoneyToShort = -2;
#define MARGIN_TEXT(key, base) MARGIN_IN_RECORD_##base(TRecordText key;)
#include "model/margin/MarginReadKeys.def"
    TRecordText NegativeMoneyToShortClasses;
    TRecordText IncludeClientsWithLeverage;
    TRecordText LossLimitUnit;
#define MARGIN_NUMBER(key, fallback, base, rule) MARGIN_IN_RECORD_##base(double key = (fallback);)
#include "model/margin/MarginReadKeys.def"
    double BaseDiscCoeff1 = -1;
    double BaseDiscCoeff2 = -1;
    double BaseDiscCoeff3 = -1;
    double LossLimit = -1;
#define MARGIN_FLAG(key, base) MARGIN_IN_RECORD_##base(bool key = false;)
#define MARGIN_THREE_STATE(key, shared) std::uint8_t key = 2;
#include "model/margin/MarginReadKeys.def"
    std::uint8_t UseSecurityDiscounts = 2; // three-state, read by its own rule
    bool HasIncludeClientsWithLeverage = false;

private:
    TPartOnWrite<TDEMarginLists> lists_;
    TPartOnWrite<TDEMarginBaseSettings> baseSettings_;
};

// A single setting of a margin record wherever the record keeps it, for
// tables of settings: Of reads it (making no part), Mutable gives it to be
// written.
template <class T>
struct TMarginField
{
    T TDEClientMargin::*own;
    T TDEMarginBaseSettings::*base;

    const T& Of(const TDEClientMargin& record) const { return own ? record.*own : record.BaseSettings().*base; }
    T& Mutable(TDEClientMargin& record) const { return own ? record.*own : record.MutableBaseSettings().*base; }
};

// The flags, three-state and integer settings of a margin record by key.
namespace margin_field
{
#define MARGIN_FIELD_AT_false(key)                                                                                     \
    {                                                                                                                  \
        &TDEClientMargin::key, nullptr                                                                                 \
    }
#define MARGIN_FIELD_AT_true(key)                                                                                      \
    {                                                                                                                  \
        nullptr, &TDEMarginBaseSettings::key                                                                           \
    }
#define MARGIN_FLAG(key, base) inline constexpr TMarginField<bool> key MARGIN_FIELD_AT_##base(key);
#define MARGIN_THREE_STATE(key, shared) inline constexpr TMarginField<std::uint8_t> key MARGIN_FIELD_AT_false(key);
#define MARGIN_INTEGER(key, base, shared, rule)                                                                        \
    inline constexpr TMarginField<std::int32_t> key MARGIN_FIELD_AT_##base(key);
#include "model/margin/MarginReadKeys.def"
inline constexpr TMarginField<std::uint8_t> UseSecurityDiscounts MARGIN_FIELD_AT_false(UseSecurityDiscounts);
#undef MARGIN_FIELD_AT_false
#undef MARGIN_FIELD_AT_true
} // namespace margin_field

// ----------------------------------------------------- TDEClientRestriction

class TDEClientRestriction : public vcl::TObject
{
public:
    // What the frames that showed the record's lists keep for it goes with
    // the record, never to one made where it stood (TRecordLife).
    TRecordLife Life;
    TDEClientRestriction();
    ~TDEClientRestriction() override;
    TDEClientRestriction(const TDEClientRestriction&) = delete;
    TDEClientRestriction& operator=(const TDEClientRestriction&) = delete;

    template <typename T>
    using THardSoftRows = THardSoft<TOwnedList<T>>;

    ShortString<12> Code;
    // Read from a section of the file (as against made by the person).
    bool FromFile = false;
    AnsiString TemplateDescription;
    bool QualifiedInvestors = false;
    std::unique_ptr<vcl::TStringList> Clients;
    AnsiString IncludeClientsWithLeverage;
    bool HasIncludeClientsWithLeverage = false;
    AnsiString AccessToComplexInstruments;
    AnsiString AllowedISINPrefix;
    bool AllowPosClosingForInvalidISINPrefix = false;
    THardSoftRows<TSecuritySideTermAndClassCodes> SecurityRestricted_;
    THardSoftRows<TSecuritySideTermAndClassCodes> ProhibitREPOByFirstPartSideAndTerm_;
    THardSoftRows<TRestOrdVolumeByAvgTurnover> RestOrdVolumeByAvgTurnover_;
    THardSoftRows<TProhibitedCPAndSettlementCurrency> ProhibitedCPAndSettlementCurrency_;
    THardSoftRows<TRestrictREPOOperationsBasedOnTerm> RestrictREPOWithCPBasedOnTerm_;
    THardSoftRows<TRestrictMaxValueForSettlementCurrency> RestrictMaxValueForSettlementCurrency_;
    TOwnedList<TAllowedSecurity> SecurityAllowed_;
    TOwnedList<TAllowedSecurity> RestrictREPOByFirstPartSide_;
    TOwnedList<TMaxSettleDateByAssetType> MaxSettleDateByAssetType_;
    TOwnedList<TOrderValueLimit> OrderMaxValue_;
    TOwnedList<TOrderValueLimit> OrderMinValue_;
    TOwnedList<TOrderQuantityLimit> MaxOrderQuantity_;
    TOwnedList<TOrderQuantityLimit> MinOrderQuantity_;
    TOwnedList<TPriceLimitByTime> PriceLimitByTime_;
    TOwnedList<TMaxPositionLimit> MaxPositionLimit_;
};

// A new restriction template: the code empty, Clients unset.
TDEClientRestriction* NewClientRestriction();

// ------------------------------------------------------------------ TUserDE

// Moved, never copied: it owns its lists.
struct TUserDE
{
    // What the frames that showed the record's lists keep for it goes with
    // the record, never to one made where it stood (TRecordLife).
    TRecordLife Life;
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
    std::vector<AnsiString> ClassesWithoutOrderCheck; // sorted, capitals
    TOwnedList<TAllowedSecurity> Security;
    TOwnedList<TAllowedSecurity> RestSecurity;
    TOwnedList<TOrderQuantityLimit> FloodControlByInstrument;
    TOwnedList<TClassCommissionRate> CommissionByClassInstr;
};

// --------------------------------------------------------- the GENERAL keys

enum class TKeyKind
{
    Flag,
    Integer,
    Number,
    Text,
    Strings, // a comma list held as strings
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
    // What the frames that showed the record's lists keep for it goes with
    // the record, never to one made where it stood (TRecordLife).
    TRecordLife Life;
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
#define GENERAL_STRINGS(key, rule) vcl::TStringList key;
#include "model/GeneralKeys.def"

#define FIRM_FLAG(section, key, field, fallback) bool field = false;
#define FIRM_INTEGER(section, key, field, fallback) int field = 0;
#define FIRM_NUMBER(section, key, field, fallback) double field = 0;
#define FIRM_TEXT(section, key, field, fallback) AnsiString field;
#define FIRM_TIME(section, key, field) vcl::TDateTime field = 0;
#define FIRM_STRINGS(section, key, field, rule) vcl::TStringList field;
#include "model/FirmKeys.def"

    TQuadList ChangeClientCodes;
    // Lists of whole sections.
#define FIRM_ROWS(field, record, ...) TOwnedList<record> field;
#define FIRM_SECTION_STRINGS(field, rule, content, ...) vcl::TStringList field;
#include "model/FirmLists.def"

    // GENERAL keys that fill two fields.
    int DetailedDebugLog = 0;
    int DetailedDebugLogSize = 0;
    // -1 is no maximum: no key, or a key without a value. 0 is a maximum of
    // its own, which the dealer library reads as set.
    double OrderMaxValue = -1;
    ShortString<12> OrderMaxValueCurrency;
    bool OrderMaxValueSet() const
    {
        return std::fabs(OrderMaxValue + 1) >= 1e-13;
    }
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
    TCommissionWriteOffRecord CommissionWriteOffCurrency;

    THardSoft<int> PriceLimit_MIDDLE;
    THardSoft<int> SecPriceLimit_MIDDLE;
    THardSoft<int> BasePeriod;
    THardSoft<TPriceLimitList> PriceLimit;
    THardSoft<TPriceLimitList> SecPriceLimit;
    THardSoft<TOwnedList<TSecuritySideTermAndClassCodes>> SecurityRestricted;
    THardSoft<TOwnedList<TRestOrdVolumeByAvgTurnover>> RestOrdVolumeByAvgTurnover;
    THardSoft<TOwnedList<TPartnersAndSettleCodes>> ProhibitedPartnersAndSettleCodes;
    THardSoft<TOwnedList<TSecuritySideTermAndClassCodes>> ProhibitREPOByFirstPartSideAndTerm;
    THardSoft<TOwnedList<TProhibitedCPAndSettlementCurrency>> ProhibitedCPAndSettlementCurrency;
    THardSoft<TOwnedList<TRestrictREPOOperationsBasedOnTerm>> RestrictREPOWithCPBasedOnTerm;
    THardSoft<TOwnedList<TRestrictMaxValueForSettlementCurrency>> RestrictMaxValueForSettlementCurrency;
    int CreditPriceLimit_MIDDLE = 0;
    TPriceLimitList CreditPriceLimit;
    int CreditSecPriceLimit_MIDDLE = 0;
    TPriceLimitList CreditSecPriceLimit;
    TCommissionScaleSettings CommissionScaleSettings;
    double MinDiscRateLong = 0;
    double MinDiscRateShort = 0;
    AnsiString NonCompBidShareRestrictionText; // the excluded trading accounts
    bool FillPosPriceCurrForSecExclBonds = false;
    bool FillPosPriceCurrForBonds = false;
    TFloodControl FloodControlRecord;
    // "ChangeFutClientCodes" and each "ChangeFutClientCodes_" + firm: the
    // derivatives client codes by firm, sorted by firm code.
    TOwnedList<TFutFirmEntry> ChangeFutClientCodesSection;

    // Clients and templates by code.
    std::unique_ptr<TFastDEClientGeneral> FastClientGeneral;
    std::unique_ptr<TFastDEClientGeneral> FastTemplateGeneral;
    std::unique_ptr<TFastDEClientComisScale> FastClientComisScale;
    std::unique_ptr<TFastDEClientComisScale> FastTemplateComisScale;
    TOwnedList<TDEClientMargin> ClientMargins;   // limit kind 0, one per code
    TOwnedList<TDEClientMargin> TemplateMargins; // limit kind 0, one per code
    std::unique_ptr<TFastDEClientMarginLimitKind> FastClientMarginLimitKind;
    std::unique_ptr<TFastDEClientMarginLimitKind> FastTemplateMarginLimitKind;
    std::unique_ptr<TFastDEClientVolumeBasedComm> FastClientVolumeBasedComm;
    std::unique_ptr<TFastDEClientVolumeBasedComm> FastTemplateVolumeBasedComm;
    std::unique_ptr<TFastDEClientSetsOfInstruments> FastTemplateSetsOfInstruments;
    TOwnedList<TDEClientRestriction> RestrictionTemplates;
    // "u-1", the defaults of every user.
    TUserDE DefaultUser;
    std::vector<TUserDE> Users;

    // The code under which the file gave a record (of those read from it)
    // that the person has renamed since, by the record: its section's lines
    // that the editor does not hold go with it to its new name. Renames
    // note it (NoteReadCode); a record absent here has its code as read.
    std::unordered_map<const void*, AnsiString> ReadCodes;
};

// The record, read from the file under code, is given another code: the
// first such code is kept as the record's code as read.
void NoteReadCode(TOptDealer& dealer, const void* record, bool fromFile, const AnsiString& code);

} // namespace scrivel
