/*
 * Turns a dealer model into plain text, one line per field, for comparison in tests. The Text
 * overloads render each type of value, Record joins the fields of a record, and TOut keeps a
 * field's line only if it differs from the same field of a default object. DumpModel drives this:
 * general and firm fields first, then clients, commission scales, margins, row groups,
 * restrictions and users. Macro lists and .def files supply the field names, so the order of the
 * lines follows them. DumpRows stands apart and numbers the rows of a message list.
 */
#include "ModelDump.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "model/ClientIndex.h"
#include "model/CodeLists.h"
#include "model/Indexes.h"
#include "model/margin/MarginLimitKinds.h"
#include "text/LineRules.h"

using namespace vcl;

namespace scrivel::testing
{
namespace dump
{

// ------------------------------------------------------------- the values

std::string Text(const AnsiString& value)
{
    // The text goes out as it is, without quotes or escapes, so a comma inside a value looks the
    // same as one between two fields.
    return value;
}
std::string Text(const char* value)
{
    // Without this overload a C text would be printed as a flag, since a pointer converts to bool
    // before it converts to a string class. The pointer must not be null, as std::string is built
    // from it.
    return value;
}
template <int N>
std::string Text(const ShortString<N>& value)
{
    return value.str();
}
std::string Text(double value)
{
    // The longest result has 22 characters: sign, digit, point, 14 digits and an exponent such as
    // e-308, so 40 bytes are enough. Fifteen digits also hide rounding noise: 0.1 + 0.2 prints as
    // 0.3 and so equals a default of 0.3 in TOut::Field.
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}
std::string Text(bool value)
{
    return value ? "1" : "0";
}
std::string Text(int value)
{
    return std::to_string(value);
}
std::string Text(std::uint8_t value)
{
    // The value is a character type in common libraries, but to_string takes it as an int, so 65
    // prints as "65" and not as the letter A.
    return std::to_string(value);
}
std::string Text(std::int16_t value)
{
    return std::to_string(value);
}
std::string Text(std::int64_t value)
{
    // This overload is needed: a 64-bit value would convert equally well to int, double or bool,
    // and the call would be ambiguous.
    return std::to_string(value);
}
std::string Text(const TStrings& list)
{
    // The bar goes in front of each item except the first, so "a" and "b" give [a|b]. An empty
    // list and a list with a single empty text both give [].
    std::string text = "[";
    for (int i = 0; i < list.Count(); ++i)
    {
        text += (i ? "|" : "") + list.Strings(i);
    }
    return text + "]";
}
// For a vector of texts this plain function wins over the vector template further down, so the
// items are joined by bars and not by semicolons.
std::string Text(const std::vector<AnsiString>& list)
{
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        text += (i ? "|" : "") + list[i];
    }
    return text + "]";
}
std::string Text(const std::unique_ptr<TStringList>& list)
{
    // A missing list prints as "-" and an empty one as "[]", so the two stay distinct in the dump.
    return list ? Text(*list) : std::string("-");
}

// The records, each its fields in order between braces.
#define DUMP_RECORDS(X)                                                                                                \
    X(TCommissionScaleRow, r.threshold, r.rate)                                                                        \
    X(TCommissionScaleSettings, r.MinValue, r.MaxValue, r.MinVolume, r.TradeCommission, r.CommissionScaleFromPrice,     \
      r.ConsiderRepoTerm)                                                                                              \
    X(TBoardCommissionGroup, r.name, r.isDefault, r.classes, r.rows, r.settings)                                       \
    X(TTariffPlan, r.name, r.groups)                                                                                   \
    X(TVolumeCommissionRow, r.threshold, r.side, r.type, r.value, r.value2)                                            \
    X(TVolumeCommissionGroup, r.classes, r.rows)                                                                       \
    X(TRepoRateValues, r.rateType, r.value1, r.value2)                                                                 \
    X(TRepoPerDayRate, r.classes, r.rate)                                                                              \
    X(TRepoScaleRate, r.term, r.rate)                                                                                  \
    X(TRepoScaleGroup, r.classes, r.rates)                                                                             \
    X(TClassCommissionRate, r.classCode, r.type, r.value, r.value2)                                                    \
    X(TDECommissionWriteOffCurrencyItem, r.code, r.currencies, r.kind)                                                 \
    X(TCommissionWriteOffRecord, r.WithinAvailableCurrencyBalance, r.DoNotCheckForDiffSettlCurr,                       \
      r.AllowPositionClosing, r.items)                                                                                 \
    X(TClassValue, r.code, r.value)                                                                                    \
    X(TLimitKindClasses, r.limitKind, r.classes)                                                                       \
    X(TLimitKindSettleCodes, r.limitKind, r.classes, r.settleCodes)                                                    \
    X(TSetsOfInstrumentsSettings, r.instrument, r.relativeRiskRate, r.dependencyTrend)                                 \
    X(TSetsOfInstruments, r.name, r.BaseIndicator, r.NettingType, r.DerivativesAutoInclusion, r.ThresMarginCoeff,       \
      r.VolatilityChangeScenarios1, r.VolatilityChangeScenarios2, r.rows)                                              \
    X(TCurrencyDiscont, r.currency, r.rate)                                                                            \
    X(TCurrencyDiscontList, r.mainCurrency, r.rates)                                                                   \
    X(TDEPositionPriceCurrencyItem, r.instruments, r.currency)                                                         \
    X(TOrderPriceRow, r.security, r.value)                                                                             \
    X(TOrderPriceFor, r.classCode, r.rows)                                                                             \
    X(TAllowedSecurity, r.classCode, r.trdAcc, r.side, r.list, r.timeFrom, r.timeTo)                                   \
    X(TSecLotBoardItem, r.key, r.value)                                                                                \
    X(TTwoStringsItem, r.key, r.value)                                                                                 \
    X(TThreeStringsStruct, r.first, r.second, r.third)                                                                 \
    X(TDEStringToStringList, r.key, r.values)                                                                          \
    X(TReferencePrice, r.instrument, r.price, r.kind)                                                                  \
    X(TMarketToLimitOrderPricePercent, r.instrument, r.percent1, r.percent2)                                           \
    X(TSecuritySideTermAndClassCodes, r.security, r.classes, r.side, r.term)                                           \
    X(TProhibitedCPAndSettlementCurrency, r.first, r.second, r.list, r.values)                                         \
    X(TRestrictREPOOperationsBasedOnTerm, r.first, r.second, r.third, r.list, r.term)                                  \
    X(TRestrictMaxValueForSettlementCurrency, r.text, r.list, r.side, r.value)                                         \
    X(TCodeList, r.code, r.list)                                                                                       \
    X(TThreeCodes, r.first, r.second, r.third)                                                                         \
    X(TBoardTag, r.key, r.value)                                                                                       \
    X(TMinClientAssets, r.code, r.value)                                                                               \
    X(TFloodControl, r.count, r.on)                                                                                    \
    X(TSecurityWeight, r.code, r.longWeight, r.shortWeight, r.longVolume, r.shortVolume, r.discountDeviation)          \
    X(TSecurityDiscounts, r.code, r.KLong, r.KShort, r.DLong, r.DShort, r.DMinLong, r.DMinShort, r.text, r.flagA,      \
      r.flagB)                                                                                                         \
    X(TCorrelationItem, r.first, r.second, r.spread, r.currency, r.discount, r.mode)                                   \
    X(TPriceLimitRow, r.code, r.value, r.middle)                                                                       \
    X(TPartnersAndSettleCodes, r.classCode, r.settleCodes, r.side, r.term, r.partners)                                 \
    X(TDEGroupsOfInstrumentsItem, r.code, r.allClasses, r.classes, r.allInstruments, r.instruments)                    \
    X(TSubBrokerData, r.code, r.globalTemplate, r.noGlobals, r.yesGlobals, r.clients)                                  \
    X(TBoardComisEx, r.code, r.value, r.side)                                                                          \
    X(TClassValueLine, r.classes, r.value, r.code)                                                                     \
    X(TClientValue, r.code, r.value)                                                                                   \
    X(TSecurityTrdAcc, r.code, r.accounts)                                                                             \
    X(TPretradeClientTag, r.client, r.tag, r.amount, r.currency, r.quantityUnit)                                       \
    X(TPretradeFloodControl, r.client, r.transactions, r.checkInterval, r.blockInterval, r.program)                    \
    X(TPretradeUserTags, r.userId, r.rows)                                                                             \
    X(TPretradeUserFloodControls, r.userId, r.rows)                                                                    \
    X(TRestrictOptionOrders, r.code, r.limitDate, r.strikeDeviation, r.firstTerm, r.secondTerm)                        \
    X(TMaxSettleDateByAssetType, r.classes, r.assetType, r.side, r.days)                                               \
    X(TMinOrderQuantityInSetTime, r.classCode, r.security, r.quantity, r.interval, r.count)                            \
    X(TRestOrdVolumeByAvgTurnover, r.classes, r.instruments, r.first, r.second, r.code)                                \
    X(TOrderValueLimit, r.classes, r.instruments, r.start, r.end, r.value, r.currency)                                 \
    X(TOrderQuantityLimit, r.classes, r.instruments, r.interval, r.quantity)                                           \
    X(TPriceLimitByTime, r.classes, r.instruments, r.start, r.end, r.deviation, r.centre, r.reject)                    \
    X(TMaxPositionLimit, r.instruments, r.longLimit, r.shortLimit)                                                     \
    X(TTranoutTag, r.code, r.tag, r.currency)                                                                          \
    X(TQuadStringsItem, r.key1, r.key2, r.value1, r.value2)

// Declares a Text function for each record ahead of the list templates and of Record. A template
// finds by ordinary lookup just the names declared before it, and records hold lists of other
// records, such as the rows of a TBoardCommissionGroup. The field list is ignored in this pass.
#define DECLARE_RECORD(type, ...) std::string Text(const type& r);
DUMP_RECORDS(DECLARE_RECORD)
#undef DECLARE_RECORD

template <typename T>
std::string Text(const TOwnedList<T>& list)
{
    // Semicolons part the records, as commas and bars are used inside them: two rows give
    // [{1,2};{3,4}]. The elements are dereferenced without a check, so the list must not hold
    // null.
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        text += (i ? ";" : "") + Text(*list[i]);
    }
    return text + "]";
}
template <typename T>
std::string Text(const std::vector<T>& list)
{
    // Serves vectors of records and of plain values, each element through its own Text overload,
    // in the order stored and without sorting. A change of order in the model is thus a change in
    // the dump.
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        text += (i ? ";" : "") + Text(list[i]);
    }
    return text + "]";
}
template <typename T>
std::string Text(const THardSoft<T>& pair)
{
    // The cast allows Ref to be called on a pair that came in as const; the results are just read
    // here. Index 0 is printed as hard and index 1 as soft, and both results are dereferenced, so
    // neither may be null.
    auto& both = const_cast<THardSoft<T>&>(pair);
    return "hard " + Text(*both.Ref(0, nullptr)) + " soft " + Text(*both.Ref(1, nullptr));
}

// Comes after all the Text overloads and templates, since it must find the right one for any kind
// of field: a number, a list, a hard and soft pair or a nested record.
template <typename... Fields>
std::string Record(const Fields&... fields)
{
    // The fold over the comma operator runs from left to right, so the fields keep the order of
    // the macro list. A comma goes in once some text is there: 1, 2, 3 give {1,2,3}, while an
    // empty first field followed by b and c gives {b,c}.
    std::string text;
    ((text += (text.empty() ? "" : ",") + Text(fields)), ...);
    return "{" + text + "}";
}

// The parameter must be called r, because the field lists in DUMP_RECORDS are written as r.name. A
// field that is missing from its list compiles without complaint but does not appear in the dump,
// so a new member of a record has to be added there too.
#define DEFINE_RECORD(type, ...)                                                                                       \
    std::string Text(const type& r)                                                                                    \
    {                                                                                                                  \
        return Record(__VA_ARGS__);                                                                                    \
    }
DUMP_RECORDS(DEFINE_RECORD)
#undef DEFINE_RECORD

// ------------------------------------------------------------ the output

class TOut
{
public:
    // name=value when the value's text differs from the default's.
    template <typename T>
    void Field(const std::string& name, const T& value, const T& fallback)
    {
        // Comparing texts means that a type needs a Text overload but no equality operator. It
        // also means that two values with the same text count as equal, such as doubles that agree
        // to 15 digits.
        const std::string text = Text(value);
        if (text != Text(fallback))
        {
            text_ += prefix_ + name + "=" + text + "\n";
        }
    }
    // Does not add the prefix, so a caller that wants an indented line writes the blanks itself,
    // as DumpMargins does with "  kind ".
    void Line(const std::string& line) { text_ += line + "\n"; }
    // The prefix stays in force until the next call. Each section therefore sets it back to an
    // empty text when done, or the fields of the next section would be indented as well.
    void Prefix(const std::string& prefix) { prefix_ = prefix; }
    const std::string& Result() const { return text_; }

private:
    std::string text_;
    std::string prefix_;
};

// Here c is the client to print and d the default it is measured against; both must be read
// through the same accessor, or a field would be compared with a different one.
void DumpClient(TOut& out, const TDEClient& c, const TDEClient& d)
{
#define F(field) out.Field(#field, c.field, d.field);
    F(Clients) F(CommissionType) F(OrderMaxValueCurrency) F(OrderMaxValue)
#define L(field) out.Field(#field, c.Lists().field, d.Lists().field);
#define CLIENT_TEXT(field, key) F(field)
#define CLIENT_STRINGS(field, key, rule) L(field)
#define CLIENT_FLAG(field, key) F(field)
#define CLIENT_NUMBER(field, key) F(field)
#define CLIENT_INTEGER(field, key) F(field)
#include "model/ClientKeys.def"
    F(HasIncludeClientsWithLeverage) L(ProhibitStopOrders) F(CommissionWriteOffCurrency)
#undef L
#define P(field) out.Field(#field, c.PriceLimits().field, d.PriceLimits().field);
    P(PriceLimit_MIDDLE) P(SecPriceLimit_MIDDLE) P(PriceLimit) P(SecPriceLimit) P(CreditPriceLimit_MIDDLE)
    P(CreditPriceLimit) P(CreditSecPriceLimit_MIDDLE) P(CreditSecPriceLimit)
#undef P
    F(Security) F(RestSecurity) F(RestrictOpen) F(TrdAcc)
    F(ClassCommissions) F(Currencies) F(AddMultiCurrency) F(MinOrderQuantity) F(OrderMinValue) F(FuturesComission)
#define D(field) out.Field(#field, c.DealLists().field, d.DealLists().field);
    D(AllowedPartnersAndSettleCodes_) D(ProhibitedPartnersAndSettleCodes_) D(RepoPerDayCommission) D(RepoScale)
#undef D
#undef F
}

void DumpMargin(TOut& out, const TDEClientMargin& m, const TDEClientMargin& d)
{
    // Clients is a function here and not a plain member, so the line is written out instead of
    // going through F.
    out.Field("Clients", m.Clients(), d.Clients());
#define F(field) out.Field(#field, m.field, d.field);
// The base argument is pasted onto MARGIN_VALUES_OF_ and so picks the accessor that leads to the
// part of the margin holding the field. The label is the bare field name, without that part.
#define B(base, field) out.Field(#field, MARGIN_VALUES_OF_##base(m).field, MARGIN_VALUES_OF_##base(d).field);
#define MARGIN_FLAG(key, base) B(base, key)
// The entries of the .def file name the key first, while B wants the base first. The fallback and
// the rule are dropped, since the default comes from the object d.
#define MARGIN_NUMBER(key, fallback, base, rule) B(base, key)
// This kind of entry carries no base, so the field is read from the margin itself through F.
#define MARGIN_THREE_STATE(key, shared) F(key)
#define MARGIN_INTEGER(key, base, shared, rule) B(base, key)
#define MARGIN_TEXT(key, base) B(base, key)
#include "model/margin/MarginReadKeys.def"
#undef B
    // These fields are not dumped by the .def entries' macros and are listed by hand, so a new one
    // has to be added here. F is then defined anew to read from Lists().
    F(UseSecurityDiscounts)
    F(NegativeMoneyToShort)
    F(NegativeMoneyToShortClasses)
    F(IncludeClientsWithLeverage) F(HasIncludeClientsWithLeverage) F(BaseDiscCoeff1) F(BaseDiscCoeff2) F(BaseDiscCoeff3)
        F(LossLimit) F(LossLimitUnit)
#undef F
#define F(field) out.Field(#field, m.Lists().field, d.Lists().field);
            F(classValues) F(securityValues) F(classAssets) F(securityAssets) F(classRestShort) F(securityRestShort)
                F(weights) F(discounts) F(tags) F(discountsTypeByClasses) F(ClassesWithT0WritingOff)
                    F(NegRepoSecPartAccountClasses) F(instrumentsWithoutCurrencyRisk) F(secToBoard) F(addCommonTrdAcc)
                        F(correlations) F(classToLimitKind) F(securityToLimitKind) F(settleCodeToLimitKind)
                            F(NegDealClasses) F(NegDealClassesAbsent) F(AddLockedBoardsClasses)
#undef F
}

void DumpRestriction(TOut& out, const TDEClientRestriction& r, const TDEClientRestriction& d)
{
// No .def file is used for restrictions: a field added to the type shows up in the dump only after
// it is added to this list. The same holds for DumpUser.
#define F(field) out.Field(#field, r.field, d.field);
    F(TemplateDescription) F(QualifiedInvestors) F(Clients) F(IncludeClientsWithLeverage)
    F(HasIncludeClientsWithLeverage) F(AccessToComplexInstruments) F(AllowedISINPrefix)
    F(AllowPosClosingForInvalidISINPrefix) F(SecurityRestricted_) F(ProhibitREPOByFirstPartSideAndTerm_)
    F(RestOrdVolumeByAvgTurnover_) F(ProhibitedCPAndSettlementCurrency_) F(RestrictREPOWithCPBasedOnTerm_)
    F(RestrictMaxValueForSettlementCurrency_) F(SecurityAllowed_) F(RestrictREPOByFirstPartSide_)
    F(MaxSettleDateByAssetType_) F(OrderMaxValue_) F(OrderMinValue_) F(MaxOrderQuantity_) F(MinOrderQuantity_)
    F(PriceLimitByTime_) F(MaxPositionLimit_)
#undef F
}

void DumpUser(TOut& out, const TUserDE& u, const TUserDE& d)
{
#define F(field) out.Field(#field, u.field, d.field);
    F(UserName) F(IgnoreNegDealCheck) F(LimitPrefix) F(AllowedTrdAcc) F(ProhibedTrdAcc) F(Commission)
    F(OblCommission) F(TradeCommissionFlag) F(IgnoreTransferCheck) F(IgnoreSubClientOutTransferCheck)
    F(IgnoreCheckTimeRestrict) F(OrderMaxValue) F(OrderMaxValueCurrency) F(FloodControl) F(FloodControlEnabled)
    F(ClassesWithoutOrderCheck) F(Security) F(RestSecurity) F(FloodControlByInstrument) F(CommissionByClassInstr)
#undef F
}

// The entries of an index in its flat order.
template <typename T, typename Index>
std::vector<const T*> Entries(const std::unique_ptr<Index>& index)
{
    // T is named by the caller and Index is deduced. The vector holds plain pointers to entries
    // that the index still gives access to, so the result should not be used after the index
    // changes or goes away.
    std::vector<const T*> entries;
    // The index is tested in the loop condition, so a null index gives an empty vector and the
    // callers need no check of their own.
    for (int i = 0; index && i < index->GetCount(); ++i)
    {
        // The cast is not checked at run time: T must be the type that this index really holds.
        // Null items are passed over, so callers may dereference each pointer they get.
        if (const auto* entry = static_cast<const T*>(index->GetItem(i)))
        {
            entries.push_back(entry);
        }
    }
    return entries;
}

void DumpGenerals(TOut& out, const char* kind, const std::unique_ptr<TFastDEClientGeneral>& index,
                  bool useCommissionScale)
{
    for (const TDEClient* client : Entries<TDEClient>(index))
    {
        // The default is built anew for each client, with the same code and the same commission
        // scale flag, because the factory takes both. With one shared default, values that depend
        // on them could show up as differences. The unique_ptr takes over the object and frees it
        // at the end of each round.
        std::unique_ptr<TDEClient> fallback(NewGeneralClient(client->Code.str(), useCommissionScale));
        // The header is written before any field is compared, so a client that equals its default
        // still leaves a line and its absence from the model would be seen.
        out.Line(std::string("[") + kind + " " + client->Code.str() + "]");
        out.Prefix("  ");
        DumpClient(out, *client, *fallback);
        out.Prefix("");
    }
}

void DumpScales(TOut& out, const char* kind, const std::unique_ptr<TFastDEClientComisScale>& index)
{
    // One default serves all scales, as the code is printed in the header and is not among the
    // compared fields.
    const TClientCommissionScale fallback;
    for (const TClientCommissionScale* scale : Entries<TClientCommissionScale>(index))
    {
        out.Line(std::string("[") + kind + " " + scale->code.str() + "]");
        out.Prefix("  ");
        out.Field("clients", scale->clients, fallback.clients);
        out.Field("rows", scale->rows, fallback.rows);
        out.Field("settings", scale->settings, fallback.settings);
        out.Prefix("");
    }
}

// Prints the margins twice over: first the owned list, then what the limit kind index gives for
// each entry. A record that is right in the list but filed under the wrong entry can thus be seen
// in the second part.
void DumpMargins(TOut& out, const char* kind, const TOwnedList<TDEClientMargin>& list,
                 const std::unique_ptr<TFastDEClientMarginLimitKind>& index)
{
    for (const auto& margin : list)
    {
        // The factory takes the limit kind as well as the code, so each margin is measured against
        // a default of its own kind.
        std::unique_ptr<TDEClientMargin> fallback(NewClientMargin(margin->Code.str(), margin->LimitKind));
        out.Line(std::string("[") + kind + " " + margin->Code.str() + " kind " + std::to_string(margin->LimitKind) +
                 "]");
        out.Prefix("  ");
        DumpMargin(out, *margin, *fallback);
        out.Prefix("");
    }
    for (const TMarginLimitKindEntry* entry : Entries<TMarginLimitKindEntry>(index))
    {
        // The count of records is part of the header, so an entry without rows can be told from
        // one whose records all equal their defaults.
        out.Line(std::string("[") + kind + " limit kinds " + entry->code + " owner " +
                 std::to_string(entry->ownerKind) + " records " + std::to_string(entry->rows.Count()) + "]");
        for (int i = 0; i < entry->rows.Count(); ++i)
        {
            // The record is used without a null check, so each row of an entry must lead to a
            // record.
            const TDEClientMargin* record = EntryRecord<TDEClientMargin>(*entry, i);
            std::unique_ptr<TDEClientMargin> fallback(NewClientMargin(record->Code.str(), record->LimitKind));
            out.Line("  kind " + std::to_string(record->LimitKind));
            // Four blanks put the fields below their "  kind " line, which itself is indented by
            // two.
            out.Prefix("    ");
            DumpMargin(out, *record, *fallback);
            out.Prefix("");
        }
    }
}

// Group is named by the caller and Index is deduced from the argument. Group must be a type with a
// Text overload, and it must be what the rows really hold, as nothing checks it.
template <typename Group, typename Index>
void DumpRowsIndex(TOut& out, const char* kind, const std::unique_ptr<Index>& index)
{
    for (const TCodeRowsEntry* entry : Entries<TCodeRowsEntry>(index))
    {
        out.Line(std::string("[") + kind + " " + entry->code + "]");
        for (int i = 0; i < entry->rows.Count(); ++i)
        {
            // The stored pointer is taken as TObject first and then as Group, so the second cast
            // can adjust the address if the TObject part does not lie at the start of Group. The
            // rows are printed in full, not against a default.
            out.Line("  " + Text(*static_cast<const Group*>(static_cast<TObject*>(entry->rows.Items(i)))));
        }
    }
}

} // namespace dump

std::string DumpModel(const TOptDealer& dealer, const AnsiString& limitKinds)
{
    using namespace dump;
    TOut out;
    TOptDealer fallbackOwner;
    // The defaults come from SetDefaults on a fresh dealer, not from its constructor alone. A
    // field that still has the value set there is left out of the dump, so a change in SetDefaults
    // changes which lines appear.
    fallbackOwner.SetDefaults();
    const TOptDealer& d = fallbackOwner;
    // The limit kinds are handed in by the caller and written without a comparison, so this line
    // is there even for a dealer with all defaults.
    out.Line("limit kinds=" + limitKinds);
#define F(field) out.Field(#field, dealer.field, d.field);
// The fallback in each entry of the .def file is ignored here, because the comparison is with the
// object that SetDefaults filled. For the general keys the key is also the name of the member.
#define GENERAL_FLAG(key, fallback) F(key)
#define GENERAL_INTEGER(key, fallback) F(key)
#define GENERAL_NUMBER(key, fallback) F(key)
#define GENERAL_TEXT(key, fallback) F(key)
#define GENERAL_STRINGS(key, rule) F(key)
#include "model/GeneralKeys.def"
// Firm entries carry section, key and member name separately; the label in the dump is the member
// name, not the key.
#define FIRM_FLAG(section, key, field, fallback) F(field)
#define FIRM_INTEGER(section, key, field, fallback) F(field)
#define FIRM_NUMBER(section, key, field, fallback) F(field)
#define FIRM_TEXT(section, key, field, fallback) F(field)
#define FIRM_TIME(section, key, field) F(field)
#define FIRM_STRINGS(section, key, field, rule) F(field)
#include "model/FirmKeys.def"
    // This member is listed by hand, between the firm keys and the firm lists, and the order of
    // these parts is the order of the lines in the result.
    F(ChangeClientCodes)
#define FIRM_ROWS(field, record, ...) F(field)
#define FIRM_SECTION_STRINGS(field, rule, content, ...) F(field)
#include "model/FirmLists.def"
    F(DetailedDebugLog) F(DetailedDebugLogSize) F(OrderMaxValue) F(OrderMaxValueCurrency) F(NegativeMoneyToShort)
    F(NegativeMoneyToShortClasses) F(LossLimit) F(LossLimitUnit) F(FloodControl) F(FloodControlEnabled)
    F(FloodControlOnDuplicateTransactions) F(FloodControlOnDuplicateTransactionsInterval) F(BaseDiscCoeff1)
    F(BaseDiscCoeff2) F(BaseDiscCoeff3) F(VolatilityChangeScenarios1) F(VolatilityChangeScenarios2)
    F(IncludeAccruedInt) F(IncludeAccruedIntAll) F(CommissionWriteOffCurrency) F(PriceLimit_MIDDLE)
    F(SecPriceLimit_MIDDLE) F(BasePeriod) F(PriceLimit) F(SecPriceLimit) F(SecurityRestricted)
    F(RestOrdVolumeByAvgTurnover) F(ProhibitedPartnersAndSettleCodes) F(ProhibitREPOByFirstPartSideAndTerm)
    F(ProhibitedCPAndSettlementCurrency) F(RestrictREPOWithCPBasedOnTerm) F(RestrictMaxValueForSettlementCurrency)
    F(CreditPriceLimit_MIDDLE) F(CreditPriceLimit) F(CreditSecPriceLimit_MIDDLE) F(CreditSecPriceLimit)
    F(CommissionScaleSettings) F(MinDiscRateLong) F(MinDiscRateShort) F(NonCompBidShareRestrictionText)
    F(FillPosPriceCurrForSecExclBonds) F(FillPosPriceCurrForBonds) F(FloodControlRecord)
#undef F
    for (const auto& firm : dealer.ChangeFutClientCodesSection)
    {
        // Codes are gathered into one line per firm as code=value pairs with bars between them.
        // They are not compared with a default, so a firm without codes still prints its header.
        std::string codes;
        for (int i = 0; i < firm->codes.GetCount(); ++i)
        {
            // A null item is skipped before the bar is added, so it leaves no gap in the line.
            if (const auto* code = static_cast<const TRTSClientCode*>(firm->codes.GetItem(i)))
            {
                codes += (codes.empty() ? "" : "|") + code->code + "=" + code->value;
            }
        }
        out.Line("[fut firm " + firm->code + "] " + codes);
    }

    // The dealer's own UseCommissionScale goes along so that the defaults are built under the same
    // setting as the clients.
    DumpGenerals(out, "client", dealer.FastClientGeneral, dealer.UseCommissionScale);
    DumpGenerals(out, "template", dealer.FastTemplateGeneral, dealer.UseCommissionScale);
    DumpScales(out, "client scale", dealer.FastClientComisScale);
    DumpScales(out, "template scale", dealer.FastTemplateComisScale);
    DumpMargins(out, "client margin", dealer.ClientMargins, dealer.FastClientMarginLimitKind);
    DumpMargins(out, "template margin", dealer.TemplateMargins, dealer.FastTemplateMarginLimitKind);
    // The group type has to be given here, since the index pointer does not tell what its rows
    // are. Volume indexes hold volume groups; the sets index below holds sets of instruments.
    DumpRowsIndex<TVolumeCommissionGroup>(out, "client volume", dealer.FastClientVolumeBasedComm);
    DumpRowsIndex<TVolumeCommissionGroup>(out, "template volume", dealer.FastTemplateVolumeBasedComm);
    DumpRowsIndex<TSetsOfInstruments>(out, "template sets", dealer.FastTemplateSetsOfInstruments);
    for (const auto& restriction : dealer.RestrictionTemplates)
    {
        // The default restriction gets the same code as the one printed, in the way the clients
        // and margins do.
        std::unique_ptr<TDEClientRestriction> fallback(NewClientRestriction(restriction->Code.str()));
        out.Line("[restriction " + restriction->Code.str() + "]");
        out.Prefix("  ");
        DumpRestriction(out, *restriction, *fallback);
        out.Prefix("");
    }
    // The default user is measured against a plain TUserDE, while each listed user below is
    // measured against one from NewUserDE with the same id. The two kinds of user can therefore
    // leave out different values.
    const TUserDE noUser;
    out.Line("[default user]");
    out.Prefix("  ");
    DumpUser(out, dealer.DefaultUser, noUser);
    out.Prefix("");
    for (const TUserDE& user : dealer.Users)
    {
        const TUserDE fallback = NewUserDE(user.UserId, "");
        out.Line("[user " + std::to_string(user.UserId) + "]");
        out.Prefix("  ");
        DumpUser(out, user, fallback);
        out.Prefix("");
    }
    // The result is copied out of the TOut object, which ends with this function.
    return out.Result();
}

std::string DumpRows(const std::vector<std::string>& rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        // A message's line feeds go, its carriage returns are blanks.
        std::string row = rows[i];
        // The copy is changed and the caller's rows stay as they are. With its line feeds gone a
        // row takes up one line of the dump: "a", line feed, "b" becomes "ab".
        std::erase(row, '\n');
        // Rows count from 1, so the first one is "row 1: ". An empty row still gets its line, and
        // an empty list gives an empty text.
        text += "row " + std::to_string(i + 1) + ": " + row + "\n";
    }
    return text;
}

} // namespace scrivel::testing
