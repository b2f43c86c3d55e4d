// The records that the section routines of the settings file read, keep
// sorted and write back: commission scales and volume groups, REPO rates,
// limit-kind maps, instrument sets, price limits, currencies, code and tag
// lists, correlations and the per-security margin values.
//
// Lists own their records: TOwnedList is a vector of owning pointers, so a
// record keeps its address while the list is sorted (the identity orderings
// rely on it) and freeing a list frees what every record owns. A record has
// many lists and most stay empty, so an empty list is one null pointer: its
// vector is made when the first record arrives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "text/RecordText.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

template <class T>
class TOwnedList
{
public:
    using Vector = std::vector<std::unique_ptr<T>>;
    using value_type = typename Vector::value_type;
    using size_type = typename Vector::size_type;
    using difference_type = typename Vector::difference_type;
    using reference = typename Vector::reference;
    using const_reference = typename Vector::const_reference;
    using iterator = typename Vector::iterator;
    using const_iterator = typename Vector::const_iterator;
    using reverse_iterator = typename Vector::reverse_iterator;
    using const_reverse_iterator = typename Vector::const_reverse_iterator;

    TOwnedList() = default;
    TOwnedList(TOwnedList&&) noexcept = default;
    TOwnedList& operator=(TOwnedList&&) noexcept = default;

    bool empty() const { return !items_ || items_->empty(); }
    size_type size() const { return items_ ? items_->size() : 0; }

    // An empty list walks the one shared empty vector, which nothing writes.
    iterator begin() { return Items().begin(); }
    iterator end() { return Items().end(); }
    const_iterator begin() const { return Items().begin(); }
    const_iterator end() const { return Items().end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return Items().rbegin(); }
    reverse_iterator rend() { return Items().rend(); }
    const_reverse_iterator rbegin() const { return Items().rbegin(); }
    const_reverse_iterator rend() const { return Items().rend(); }

    reference operator[](size_type index) { return (*items_)[index]; }
    const_reference operator[](size_type index) const { return (*items_)[index]; }
    reference at(size_type index) { return Items().at(index); }
    const_reference at(size_type index) const { return Items().at(index); }
    reference front() { return items_->front(); }
    const_reference front() const { return items_->front(); }
    reference back() { return items_->back(); }
    const_reference back() const { return items_->back(); }

    void push_back(value_type record) { Made().push_back(std::move(record)); }
    template <typename... Args>
    reference emplace_back(Args&&... args)
    {
        return Made().emplace_back(std::forward<Args>(args)...);
    }
    iterator insert(const_iterator place, value_type record)
    {
        const difference_type offset = place - cbegin();
        Vector& items = Made();
        return items.insert(items.begin() + offset, std::move(record));
    }
    template <typename... Args>
    iterator emplace(const_iterator place, Args&&... args)
    {
        const difference_type offset = place - cbegin();
        Vector& items = Made();
        return items.emplace(items.begin() + offset, std::forward<Args>(args)...);
    }
    iterator erase(const_iterator place) { return items_->erase(place); }
    iterator erase(const_iterator first, const_iterator last)
    {
        return first == last ? begin() + (first - cbegin()) : items_->erase(first, last);
    }
    void pop_back() { items_->pop_back(); }
    void reserve(size_type count)
    {
        if (count != 0)
        {
            Made().reserve(count);
        }
    }
    void resize(size_type count)
    {
        if (count != 0 || items_)
        {
            Made().resize(count);
        }
    }
    // Frees the records and the vector with them.
    void clear() { items_.reset(); }
    void swap(TOwnedList& other) noexcept { items_.swap(other.items_); }
    friend void swap(TOwnedList& a, TOwnedList& b) noexcept { a.swap(b); }
    // Frees the records the test picks, the others kept in order.
    template <typename Test>
    friend size_type erase_if(TOwnedList& list, Test test)
    {
        return list.items_ ? std::erase_if(*list.items_, test) : 0;
    }

private:
    static Vector& Empty()
    {
        static Vector empty;
        return empty;
    }
    Vector& Items() const { return items_ ? *items_ : Empty(); }
    Vector& Made()
    {
        if (!items_)
        {
            items_ = std::make_unique<Vector>();
        }
        return *items_;
    }

    std::unique_ptr<Vector> items_;
};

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
    // A group read from the file (the firm's, a client's or a template's):
    // the name of the section that gave it (its lines the editor does not
    // hold go wherever the group is written now, its first class naming
    // it); empty for a group the person made.
    AnsiString readSection;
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
    // A template's set read from the file: the name of the section that
    // gave it; empty for a set the person made.
    AnsiString readSection;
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
