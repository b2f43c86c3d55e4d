// The records that the section routines of the settings file read, keep
// sorted and write back: commission scales and volume groups, REPO rates,
// limit-kind maps, instrument sets, price limits, currencies, code and tag
// lists, correlations and the per-security margin values.
//
// Lists own their records: TOwnedList is a vector of owning pointers, so a
// record keeps its address while the list is sorted (the identity orderings
// rely on it) and freeing a list frees what every record owns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

template <class T>
using TOwnedList = std::vector<std::unique_ptr<T>>;

// Whether the host knows a class code; the readers that check classes take
// one, a null check takes every class as known.
using TClassCheck = std::function<bool(const AnsiString&)>;

// A sorted string list that drops repeats, compared with or without case.
std::unique_ptr<vcl::TStringList> NewSortedList(bool caseSensitive);
void CopyStrings(vcl::TStringList& target, const vcl::TStrings& source);

// ---------------------------------------------------- commission scales

struct TCommissionScaleRow
{
    double threshold = 0;
    double rate = 0;
};

struct TCommissionScaleSettings
{
    double MinValue = -1;
    double MaxValue = -1;
    double MinVolume = -1;
    double TradeCommission = -1;
    bool CommissionScaleFromPrice = false;
    bool ConsiderRepoTerm = false;
};

// One board scale section: "bd" + board + "_CommissionScale".
struct TBoardCommissionScale
{
    AnsiString board;
    TOwnedList<TCommissionScaleRow> rows;
    TCommissionScaleSettings settings;
};

// One line of "CommissionScaleBoards": the classes of a board group.
struct TBoardCommissionGroup
{
    AnsiString name; // up to 20 characters
    std::uint8_t isDefault = 0;
    vcl::TStringList classes;
    TOwnedList<TCommissionScaleRow> rows;
    TCommissionScaleSettings settings;
};

// A tariff plan: its name and its own board groups.
struct TTariffPlan : vcl::TObject
{
    AnsiString name; // up to 100 characters
    TOwnedList<TBoardCommissionGroup> groups;
};

// ------------------------------------------------ volume-based commission

struct TVolumeCommissionRow
{
    double threshold = 0;
    std::uint8_t side = 0; // 0 none, 1 buy, 2 sell
    std::uint8_t type = 0; // 0 none, 1 trade maximum, 2 trade minimum
    double value = 0;
    double value2 = 0; // only when type is not 0
};

struct TVolumeCommissionGroup : vcl::TObject
{
    TVolumeCommissionGroup();
    // Sorted, repeats dropped, case ignored.
    vcl::TStringList classes;
    // By threshold, then side.
    TOwnedList<TVolumeCommissionRow> rows;
};

// ------------------------------------------------------------------ REPO

struct TRepoRateValues
{
    std::int32_t rateType = 0; // 0 REPOFIXED .. 3 REPOTRADE_SUM
    double value1 = 0;
    double value2 = 0;
};

struct TRepoPerDayRate
{
    TRepoPerDayRate();
    vcl::TStringList classes; // sorted, repeats dropped, case ignored
    TRepoRateValues rate;
};

struct TRepoScaleRate
{
    std::int32_t term = -1;
    TRepoRateValues rate;
};

struct TRepoScaleGroup
{
    TRepoScaleGroup();
    vcl::TStringList classes;
    TOwnedList<TRepoScaleRate> rates; // by term
};

// ------------------------------------------------------ class commissions

struct TClassCommissionRate
{
    AnsiString classCode; // up to 12 characters
    AnsiString type;      // "FIXED", "TRADE", ... without the "_"
    double value = -1;
    double value2 = -1; // two-value types only
};

// 0 plain, 1 "TSCommission_", 2 "BrokerCommission_".
struct TDECommissionWriteOffCurrencyItem
{
    TDECommissionWriteOffCurrencyItem();
    AnsiString code;
    vcl::TStringList currencies; // sorted, repeats dropped
    int kind = 0;
};

struct TCommissionWriteOffRecord
{
    bool WithinAvailableCurrencyBalance = false;
    bool DoNotCheckForDiffSettlCurr = false;
    bool AllowPositionClosing = false;
    TOwnedList<TDECommissionWriteOffCurrencyItem> items;
};

// A class (or security) with one number.
struct TClassValue
{
    AnsiString code; // up to 20 characters
    double value = 0;
};

// ------------------------------------------------------------ limit kinds

struct TLimitKindClasses
{
    std::int32_t limitKind = 0;
    vcl::TStringList classes;
};

struct TLimitKindSettleCodes
{
    std::int32_t limitKind = 0;
    vcl::TStringList classes;
    vcl::TStringList settleCodes;
};

// ------------------------------------------------------- instrument sets

struct TSetsOfInstrumentsSettings
{
    AnsiString instrument;
    double relativeRiskRate = 0;  // cut to 8 decimals
    bool dependencyTrend = false; // true: -1, false: 1
};

struct TSetsOfInstruments : vcl::TObject
{
    AnsiString name;
    AnsiString BaseIndicator;
    std::int32_t NettingType = 0;
    bool DerivativesAutoInclusion = false;
    double ThresMarginCoeff = -1;
    double VolatilityChangeScenarios1 = -1;
    double VolatilityChangeScenarios2 = -1;
    TOwnedList<TSetsOfInstrumentsSettings> rows; // by instrument, case kept
};

// -------------------------------------------------------------- prices

struct TCurrencyDiscont
{
    AnsiString currency;
    double rate = 1;
};

struct TCurrencyDiscontList
{
    AnsiString mainCurrency;
    TOwnedList<TCurrencyDiscont> rates;
};

struct TDEPositionPriceCurrencyItem
{
    TDEPositionPriceCurrencyItem();
    vcl::TStringList instruments; // sorted, repeats dropped, case kept
    AnsiString currency;          // up to 12 characters
};

struct TOrderPriceRow
{
    AnsiString security; // up to 20 characters
    double value = 0;
};

struct TOrderPriceFor
{
    AnsiString classCode; // up to 12 characters
    TOwnedList<TOrderPriceRow> rows;
};

// -------------------------------------------------------- securities

// An allowed or restricted security: a class (or security) with a trading
// account, a side and an instrument list. The time-restricted securities
// use the times too.
struct TAllowedSecurity
{
    AnsiString classCode;  // up to 20 characters
    AnsiString trdAcc;     // up to 20 characters
    std::uint8_t side = 0; // 0 none, 1 buy, 2 sell
    AnsiString list;
    vcl::TDateTime timeFrom = 0;
    vcl::TDateTime timeTo = 0;
};

struct TSecLotBoardItem
{
    AnsiString key; // upper case
    AnsiString value;
};

struct TTwoStringsItem
{
    AnsiString key;
    AnsiString value;
};

struct TThreeStringsStruct
{
    AnsiString first;
    AnsiString second;
    AnsiString third;
};

struct TDEStringToStringList
{
    AnsiString key;
    vcl::TStringList values;
};

struct TReferencePrice
{
    AnsiString instrument;
    double price = 0;
    AnsiString kind;
};

struct TMarketToLimitOrderPricePercent
{
    AnsiString instrument;
    double percent1 = 0;
    double percent2 = 0;
};

struct TSecuritySideTermAndClassCodes
{
    AnsiString security;
    AnsiString classes;
    std::uint8_t side = 0;
    std::int16_t term = 0;
};

// Two texts and a sorted list: the key fields of the three restriction
// families of the restriction templates.
struct TProhibitedCPAndSettlementCurrency
{
    TProhibitedCPAndSettlementCurrency();
    AnsiString first;        // counterparty
    AnsiString second;       // settlement currency
    vcl::TStringList list;   // classes
    vcl::TStringList values; // instruments, empty for all of them
};

struct TRestrictREPOOperationsBasedOnTerm
{
    TRestrictREPOOperationsBasedOnTerm();
    AnsiString first;
    AnsiString second;
    AnsiString third;
    vcl::TStringList list;
    int term = -1; // the longest REPO term, -1 when not set
};

struct TRestrictMaxValueForSettlementCurrency
{
    TRestrictMaxValueForSettlementCurrency();
    AnsiString text;
    vcl::TStringList list;
    int side = 0;     // 0 buy, 1 sell, 2 both
    AnsiString value; // the maximum, empty when not set
};

// ---------------------------------------------------- code and tag lists

struct TCodeList
{
    AnsiString code; // up to 12 characters, or 4
    vcl::TStringList list;
};

struct TThreeCodes
{
    AnsiString first;
    AnsiString second;
    AnsiString third;
};

struct TBoardTag
{
    AnsiString key;
    AnsiString value; // a normalised list
};

struct TMinClientAssets : vcl::TObject
{
    AnsiString code;
    double value = 0;
};

struct TFloodControl
{
    std::int32_t count = -1;
    bool on = false;
};

struct TCopiedSection
{
    AnsiString name; // up to 200 characters
    vcl::TStringList lines;
};

// --------------------------------------------------------------- margins

struct TSecurityWeight
{
    AnsiString code; // up to 20 characters
    double longWeight = 1;
    double shortWeight = 1;
    double longVolume = -1;
    double shortVolume = -1;
    double discountDeviation = -1;
};

struct TSecurityDiscounts
{
    AnsiString code;
    double KLong = -1;
    double KShort = -1;
    double DLong = -1;
    double DShort = -1;
    double DMinLong = -1;
    double DMinShort = -1;
    AnsiString text;
    std::int32_t flagA = 0;
    std::int32_t flagB = 0;
};

struct TCorrelationItem
{
    AnsiString first;  // up to 12 characters
    AnsiString second; // up to 12 characters
    double spread = 0;
    AnsiString currency; // up to 12 characters
    double discount = 0;
    std::int32_t mode = 0; // 1 "OPEN", else "CLOSE"
};

} // namespace scrivel
