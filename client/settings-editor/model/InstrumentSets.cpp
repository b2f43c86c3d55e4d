/*
 * Moves instrument sets, price limits, currency rates, price currencies, order prices and allowed
 * securities between ini sections and the model's lists. Readers split each line into key and
 * value, append what they could parse to the caller's list and go on after a bad line, so one
 * mistake does not lose the rest of a section. Much of the data sits in the key itself, which
 * writers build and readers take apart again, so the two sides must change together. In an
 * instrument set -1 means an unset number, which the writer leaves out or writes as empty text.
 */
#include "model/InstrumentSets.h"

#include <algorithm>
#include <cmath>

#include "model/LimitKinds.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/MessageSink.h"

using namespace vcl;

namespace scrivel
{
namespace
{

const AnsiString kSetPrefix = "SetOfInstruments_";
const AnsiString kRiskRate = "RelativeRiskRate";
const AnsiString kTrend = "DependencyTrend";

// An item of a pair: a number, or -1 when empty or none.
double NumberOrUnset(const AnsiString& text)
{
    // The variable is used only after a successful read, so whatever a failed read leaves in it
    // does not matter. A written -1 cannot be told from an unset item.
    double value = -1;
    return ReadNumber(text, value) ? value : -1;
}

AnsiString UnsetOrNumber(double value)
{
    // The inverse of NumberOrUnset: -1 becomes empty text and is read back as -1. The small margin
    // lets a zero with a rounding error, such as -0.000001, still count as a number.
    return value <= -0.00001 ? AnsiString() : NumberText(value);
}

void ReportSetRow(const AnsiString& setName, const AnsiString& line, const AnsiString& name)
{
    TellMessage(Text(TextId::SectionReadError) + setName + " " + Text(TextId::SectionReadErrorLine) + line + ". " +
                Text(TextId::InvalidValue) + name);
}

void WriteSet(TMemIniFile& ini, const AnsiString& section, const TSetsOfInstruments& set)
{
    // A set without a name or a base indicator writes nothing at all, its rows included.
    if (Trim(set.name).empty() || Trim(set.BaseIndicator).empty())
    {
        return;
    }
    ini.WriteString(section, "BaseIndicator", set.BaseIndicator);
    if (set.NettingType != 0)
    {
        ini.WriteString(section, "NettingType", IntToStr(set.NettingType));
    }
    if (set.DerivativesAutoInclusion)
    {
        ini.WriteString(section, "DerivativesAutoInclusion", "1");
    }
    if (!SameFloat(set.ThresMarginCoeff, -1))
    {
        ini.WriteString(section, "ThresMarginCoeff", NumberText(set.ThresMarginCoeff));
    }
    // One set number is enough to write the pair. With the second unset the text ends in the
    // comma, and the parser turns the empty part back into -1.
    if (!SameFloat(set.VolatilityChangeScenarios1, -1) || !SameFloat(set.VolatilityChangeScenarios2, -1))
    {
        ini.WriteString(section, "VolatilityChangeScenarios",
                        UnsetOrNumber(set.VolatilityChangeScenarios1) + "," +
                            UnsetOrNumber(set.VolatilityChangeScenarios2));
    }
    for (const auto& row : set.rows)
    {
        AnsiString value;
        FormatInstrumentRiskRow(*row, value);
        ini.WriteString(section, row->instrument, value);
    }
}

// The list stores untyped pointers that went in as TObject pointers, so they are cast back to
// TObject first and only then to the set.
int CompareSetObjects(void* a, void* b)
{
    return CompareLocale(static_cast<TSetsOfInstruments*>(static_cast<TObject*>(a))->name,
                         static_cast<TSetsOfInstruments*>(static_cast<TObject*>(b))->name, true);
}

} // namespace

// ------------------------------------------------------- instrument sets

bool FindAngleValue(const AnsiString& name, const AnsiString& text, const AnsiString& fallback, bool ignoreCase,
                    AnsiString& value)
{
    // Set before the search, so every return of false leaves the fallback in the result.
    value = fallback;
    // A position found in the upper-cased copy is used in the original text, which requires that
    // upper-casing keeps the length.
    const std::size_t at = ignoreCase ? UpperCase(text).find(UpperCase(name)) : text.find(name);
    if (at == AnsiString::npos)
    {
        return false;
    }
    // The character after the name is taken as the opening bracket.
    const std::size_t start = at + name.size() + 1;
    if (start > text.size())
    {
        return false;
    }
    // The depth starts at 1 for the bracket already passed. In "A<b<c>d>" the inner pair raises it
    // to 2 and lowers it to 1, the last bracket brings it to 0, and the value is "b<c>d". Text
    // that ends before the depth reaches 0 counts as not found.
    int depth = 1;
    for (std::size_t i = start; i < text.size(); ++i)
    {
        if (text[i] == '<')
        {
            ++depth;
        }
        else if (text[i] == '>' && --depth == 0)
        {
            value = text.substr(start, i - start);
            return true;
        }
    }
    return false;
}

bool ReadAngleFloat(const AnsiString& name, const AnsiString& text, double& value)
{
    AnsiString inner;
    return FindAngleValue(name, text, {}, false, inner) && ReadNumber(inner, value);
}

bool ReadAngleInt(const AnsiString& name, const AnsiString& text, int& value)
{
    AnsiString inner;
    return FindAngleValue(name, text, {}, false, inner) && ReadInt(inner, value);
}

AnsiString FormatAngleValue(const AnsiString& name, const AnsiString& value)
{
    return name + "<" + value + ">";
}

// The rate is cut to 8 decimals here and again in the parser, so both sides hold the same
// precision. A true trend is written as -1 and a false one as 1, the only two values the parser
// accepts.
void FormatInstrumentRiskRow(const TSetsOfInstrumentsSettings& row, AnsiString& value)
{
    value = FormatAngleValue(kRiskRate, NumberText(TruncToDecimals(8, row.relativeRiskRate))) + "," +
            FormatAngleValue(kTrend, row.dependencyTrend ? "-1" : "1");
}

// Appends exactly one set in every case, even for a section without lines;
// ReadTemplateSetOfInstruments relies on that when it takes the front item. A key that is none of
// the known names is an instrument, and a bad instrument row is reported and left out while the
// set stays.
bool ParseSetOfInstrumentsSection(const TStrings& lines, const AnsiString& setName,
                                  TOwnedList<TSetsOfInstruments>& sets)
{
    auto set = std::make_unique<TSetsOfInstruments>();
    set->name = setName;
    const auto readLine = [&](const AnsiString& key, const AnsiString& value, const AnsiString& line)
    {
        int number = 0;
        if (SameNoCase(key, "BaseIndicator"))
        {
            set->BaseIndicator = value;
        }
        else if (SameNoCase(key, "NettingType"))
        {
            set->NettingType = ReadInt(value, number) ? number : 0;
        }
        else if (SameNoCase(key, "DerivativesAutoInclusion"))
        {
            set->DerivativesAutoInclusion = ReadInt(value, number) && number != 0;
        }
        else if (SameNoCase(key, "ThresMarginCoeff"))
        {
            set->ThresMarginCoeff = NumberOrUnset(value);
        }
        else if (SameNoCase(key, "VolatilityChangeScenarios"))
        {
            const std::size_t comma = value.find(',');
            // Without a comma the position is npos and the whole value is the first number: "7"
            // gives 7 and -1, while ",3" gives -1 and 3.
            set->VolatilityChangeScenarios1 = NumberOrUnset(value.substr(0, comma));
            set->VolatilityChangeScenarios2 = comma == AnsiString::npos ? -1 : NumberOrUnset(value.substr(comma + 1));
        }
        else
        {
            double rate = 0;
            int trend = 0;
            if (!ReadAngleFloat(kRiskRate, value, rate))
            {
                ReportSetRow(setName, line, kRiskRate);
                return;
            }
            if (!ReadAngleInt(kTrend, value, trend) || (trend != 1 && trend != -1))
            {
                ReportSetRow(setName, line, kTrend);
                return;
            }
            // Built only after both parts have passed, so no half-filled row reaches the set.
            auto row = std::make_unique<TSetsOfInstrumentsSettings>();
            row->instrument = key;
            row->relativeRiskRate = TruncToDecimals(8, rate);
            row->dependencyTrend = trend == -1;
            set->rows.push_back(std::move(row));
        }
    };
    ForEachKeyValue(lines, readLine);
    SortSetRows(set->rows);
    sets.push_back(std::move(set));
    return true;
}

void ReadSetsOfInstruments(TOwnedList<TSetsOfInstruments>& sets, TMemIniFile& ini)
{
    ForEachSectionWithPrefix(ini, kSetPrefix,
                             [&](const AnsiString& section, const TStringList& lines)
                             { ParseSetOfInstrumentsSection(lines, section.substr(kSetPrefix.size()), sets); });
    SortSetsOfInstruments(sets);
}

bool ReadTemplateSetOfInstruments(TMemIniFile& ini, const AnsiString& section, const AnsiString& code,
                                  TFastDEClientSetsOfInstruments& index, const AnsiString& setName)
{
    // A long code is refused before FindOrAdd, which would cut it to 12 characters and put the set
    // under another client's or template's entry.
    if (code.size() >= 13)
    {
        return false;
    }
    TCodeRowsEntry* entry = index.FindOrAdd(code);
    TStringList lines;
    SectionLines(ini, section, lines);
    TOwnedList<TSetsOfInstruments> parsed;
    ParseSetOfInstrumentsSection(lines, setName, parsed);
    parsed.front()->readSection = section;
    // The entry takes ownership and deletes the set in ClearRows. The cast to TObject matters
    // because the list keeps untyped pointers and every reader casts back from that type.
    entry->rows.Add(static_cast<TObject*>(parsed.front().release()));
    // Sorted after each addition, so the sets of a code are in name order whatever the order of
    // their sections.
    entry->rows.Sort(CompareSetObjects);
    return true;
}

TSetsOfInstruments* SetAt(const TCodeRowsEntry& entry, int index)
{
    return static_cast<TSetsOfInstruments*>(static_cast<TObject*>(entry.rows.Items(index)));
}

void WriteSetsOfInstruments(const TOwnedList<TSetsOfInstruments>& sets, TMemIniFile& ini)
{
    for (const auto& set : sets)
    {
        WriteSet(ini, kSetPrefix + set->name, *set);
    }
}

void WriteTemplateSetsOfInstruments(const TFastDEClientSetsOfInstruments& index, TMemIniFile& ini)
{
    for (int i = 0; i < index.GetCount(); ++i)
    {
        const auto* entry = static_cast<const TCodeRowsEntry*>(index.GetItem(i));
        for (int s = 0; entry && s < entry->rows.Count(); ++s)
        {
            const TSetsOfInstruments* set = SetAt(*entry, s);
            // Code ABC with set X gives the section "clABC_SetOfInstruments_X_Template".
            WriteSet(ini, "cl" + entry->code + "_" + kSetPrefix + set->name + "_Template", *set);
        }
    }
}

// ---------------------------------------------------------- price limits

namespace
{

// The position in this table is the stored type number, and the captions in MiddlePriceTypeCaption
// follow the same order. A new name needs an entry in both tables and a higher bound in the three
// functions that test for 7.
const char* const kMiddleNames[] = {"WAPRICE", "LAST", "OPEN", "MARKETPRICE", "PREVPRICE", "THEORPRICE", "BIDOFFER"};

} // namespace

int MiddlePriceTypeOfText(const AnsiString& text)
{
    for (int i = 0; i < 7; ++i)
    {
        if (SameNoCase(Trim(text), kMiddleNames[i]))
        {
            return i;
        }
    }
    return -1;
}

AnsiString MiddlePriceTypeText(int type)
{
    return type >= 0 && type < 7 ? AnsiString(kMiddleNames[type]) : AnsiString("UNKNOWN");
}

AnsiString MiddlePriceTypeCaption(int type)
{
    static const TextId captions[] = {TextId::MiddleWeighted, TextId::MiddleLast,  TextId::MiddleOpen,
                                      TextId::MiddleMarket,   TextId::MiddleClose, TextId::MiddleTheoretical,
                                      TextId::MiddleBidOffer};
    // The type -1 is what an unrecognised text parses to, and it is shown as the default. Other
    // numbers out of range get the unknown caption.
    if (type == -1)
    {
        return Text(TextId::MiddleByDefault);
    }
    return Text(type >= 0 && type < 7 ? captions[type] : TextId::MiddleUnknown);
}

// The pointer leads into the list itself, so it should be dropped before the list grows or is
// sorted.
TPriceLimitRow* FindPriceLimitByCode(TPriceLimitList& list, const AnsiString& code)
{
    for (TPriceLimitRow& row : list)
    {
        if (row.code == code)
        {
            return &row;
        }
    }
    return nullptr;
}

// A code can have two lines, its percent and its "_middle" line. Both end up in one row whichever
// comes first, and the half that has no line stays -1.
void ParsePriceLimitSection(const AnsiString& section, int* defaultMiddle, TPriceLimitList& list,
                            const TClassCheck* check, const TStrings& lines)
{
    TFirstErrorReport report(section);
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString line = lines.Strings(i);
        AnsiString key;
        AnsiString value;
        if (!LineKeyValue(line, key, value))
        {
            report.Report(line);
            continue;
        }
        if (SameNoCase(key, "middle"))
        {
            if (defaultMiddle)
            {
                *defaultMiddle = MiddlePriceTypeOfText(value);
            }
            continue;
        }
        const bool middleLine = EndsNoCase(key, "_middle");
        // The 7 is the length of "_middle": "ABC_middle" gives the code ABC.
        AnsiString code = middleLine ? key.substr(0, key.size() - 7) : key;
        double percent = -1;
        // A middle line carries a price name, so only the other lines must hold a number.
        if (!middleLine && !ReadNumber(value, percent))
        {
            report.Report(line);
            continue;
        }
        // A null pointer and an empty function both mean that classes are not checked.
        if (check && *check)
        {
            // A code may be a comma-separated list of classes. If Z is unknown, "A,B,Z" is
            // reported and kept as "A,B"; the line is dropped only when no class is left.
            TStringList classes;
            CommaItems(code, classes);
            const AnsiString unknown = RemoveUnknownClasses(classes, check);
            if (!unknown.empty())
            {
                TellMessage(InvalidClassesMessage(line, unknown));
                if (!classes.Count())
                {
                    continue;
                }
                code = JoinedList(classes, ",");
            }
        }
        // Cut before the search, so a long code is looked up in the form its row is created with.
        code = code.substr(0, 20);
        TPriceLimitRow* row = FindPriceLimitByCode(list, code);
        if (!row)
        {
            list.push_back(TPriceLimitRow{code, -1, -1});
            row = &list.back();
        }
        if (middleLine)
        {
            row->middle = MiddlePriceTypeOfText(value);
        }
        else
        {
            row->value = percent;
        }
    }
    // Sorted once at the end, when no row pointer is in use any more.
    SortPriceLimitPercents(list);
}

void WritePriceLimits(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                      const TPriceLimitList& list)
{
    for (const TPriceLimitRow& row : list)
    {
        ini.WriteString(section, prefix + row.code.str(), NumberText(row.value));
        // A negative middle writes no line, and reading the section back leaves the row at -1. The
        // reader ignores case, so the capital suffix is recognised.
        if (row.middle >= 0)
        {
            ini.WriteString(section, prefix + row.code.str() + "_MIDDLE", MiddlePriceTypeText(row.middle));
        }
    }
}

// ------------------------------------------------------------ currencies

namespace
{

double RateOrOne(const AnsiString& text)
{
    double rate = 1;
    return ReadNumber(text, rate) ? rate : 1.0;
}

// Compares with case, so callers pass main currencies in upper case, the form the readers store.
TCurrencyDiscontList* FindCurrencyList(TOwnedList<TCurrencyDiscontList>& list, const AnsiString& main)
{
    for (const auto& currencies : list)
    {
        if (currencies->mainCurrency == main)
        {
            return currencies.get();
        }
    }
    return nullptr;
}

} // namespace

void ReadCurrencySection(const AnsiString& section, TOwnedList<TCurrencyDiscontList>& list, TMemIniFile& ini,
                         bool isPrefixed)
{
    if (!ini.SectionExists(section))
    {
        return;
    }
    auto currencies = std::make_unique<TCurrencyDiscontList>();
    bool hasMain = false;
    ForEachKeyValue(ini, section, TKeylessLine::Skipped,
                    [&](const AnsiString& key, const AnsiString& value)
                    {
                        if (SameNoCase(key, "MAIN"))
                        {
                            currencies->mainCurrency = UpperCase(value);
                            hasMain = true;
                            return;
                        }
                        currencies->rates.push_back(
                            std::make_unique<TCurrencyDiscont>(TCurrencyDiscont{UpperCase(key), RateOrOne(value)}));
                    });
    // A prefixed section can do without a MAIN line, since its name holds the currency:
    // "CURRENCY_usd" gives USD. A MAIN line wins over the name. An unprefixed section without one
    // is reported and dropped with its rates.
    if (!hasMain)
    {
        if (!isPrefixed)
        {
            TellMessage(section + ": \"" + Text(TextId::MainCurrency) + " = " + Text(TextId::NoCurrencies));
            return;
        }
        const std::size_t underscore = section.find('_');
        currencies->mainCurrency = UpperCase(section.substr(underscore + 1));
    }
    // The first section of a main currency wins; a later one is reported and dropped whole, its
    // rates not merged.
    if (FindCurrencyList(list, currencies->mainCurrency))
    {
        TellMessage(Format("%s%s%s%s = %s", Text(TextId::DuplicateValue), section, "\r", Text(TextId::MainCurrency),
                           currencies->mainCurrency));
        return;
    }
    list.push_back(std::move(currencies));
}

void ReadCurrencySections(TOwnedList<TCurrencyDiscontList>& list, TMemIniFile& ini)
{
    // The order decides which section wins when two name the same main currency. "CURRENCY2" lacks
    // the underscore of the prefix searched for below, so it is not read twice.
    ReadCurrencySection("CURRENCY", list, ini, false);
    ReadCurrencySection("CURRENCY2", list, ini, false);
    TStringList sections;
    SectionsWithPrefix(ini, "CURRENCY_", sections);
    for (int i = 0; i < sections.Count(); ++i)
    {
        ReadCurrencySection(sections.Strings(i), list, ini, true);
    }
}

// Unlike ReadCurrencySection, this merges: rates of a known main currency join its list, and a new
// list is made for an unknown one. A currency given twice is stored twice.
void AddCurrencyRate(const AnsiString& mainCurrency, const AnsiString& currency, TOwnedList<TCurrencyDiscontList>& list,
                     double rate)
{
    TCurrencyDiscontList* currencies = FindCurrencyList(list, mainCurrency);
    if (!currencies)
    {
        list.push_back(std::make_unique<TCurrencyDiscontList>());
        currencies = list.back().get();
        currencies->mainCurrency = mainCurrency;
    }
    currencies->rates.push_back(std::make_unique<TCurrencyDiscont>(TCurrencyDiscont{currency, rate}));
}

void ParseClientCurrencyKeys(const AnsiString& section, TOwnedList<TCurrencyDiscontList>& list, const TStrings& keys,
                             const TStrings& values)
{
    AnsiString main1;
    AnsiString main2;
    // The main currencies are gathered in a pass of their own, because a rate line may stand
    // before the main line it depends on. Keys and values are parallel lists, so they must have
    // the same count.
    for (int i = 0; i < keys.Count(); ++i)
    {
        const AnsiString upper = UpperCase(keys.Strings(i));
        if (upper == "CURRENCY_MAIN")
        {
            main1 = UpperCase(Trim(values.Strings(i)));
        }
        else if (upper == "CURRENCY2_MAIN")
        {
            main2 = UpperCase(Trim(values.Strings(i)));
        }
    }
    for (int i = 0; i < keys.Count(); ++i)
    {
        const AnsiString key = keys.Strings(i);
        const AnsiString upper = UpperCase(key);
        const bool first = upper.starts_with("CURRENCY_");
        if ((!first && !upper.starts_with("CURRENCY2_")) || upper == "CURRENCY_MAIN" || upper == "CURRENCY2_MAIN")
        {
            continue;
        }
        const AnsiString rest = upper.substr(upper.find('_') + 1);
        const std::size_t comma = rest.find(',');
        const double rate = RateOrOne(values.Strings(i));
        // With a comma the key names both currencies: "CURRENCY_USD,EUR" is a EUR rate under USD
        // and needs no main line. Without one, "CURRENCY2_EUR" belongs to the currency of the
        // CURRENCY2_MAIN line.
        if (comma != AnsiString::npos)
        {
            AddCurrencyRate(Trim(rest.substr(0, comma)), Trim(rest.substr(comma + 1)), list, rate);
            continue;
        }
        const AnsiString& main = first ? main1 : main2;
        if (main.empty())
        {
            ReportSectionError(section, key + "=" + values.Strings(i),
                               Text(TextId::MainCurrency) + " = " + Text(TextId::NoCurrencies));
            continue;
        }
        AddCurrencyRate(main, rest, list, rate);
    }
}

void WriteClientCurrencyRates(const AnsiString& section, const TOwnedList<TCurrencyDiscontList>& list, TMemIniFile& ini)
{
    for (const auto& currencies : list)
    {
        for (const auto& rate : currencies->rates)
        {
            // Written in the comma form, which carries its main currency along, so no main lines
            // are needed to read the rates back.
            ini.WriteString(section, "Currency_" + currencies->mainCurrency + "," + rate->currency,
                            NumberText(rate->rate));
        }
    }
}

// ------------------------------------------------ position price currency

bool IsCode12(const AnsiString& text)
{
    return !text.empty() && text.size() <= 12;
}

std::unique_ptr<TDEPositionPriceCurrencyItem> NewPositionPriceCurrencyItem(const AnsiString& currency)
{
    auto item = std::make_unique<TDEPositionPriceCurrencyItem>();
    item->currency = currency.substr(0, 12);
    return item;
}

bool ParsePositionPriceCurrencyKey(const AnsiString& key, TOwnedList<TDEPositionPriceCurrencyItem>& items)
{
    const AnsiString upper = UpperCase(key);
    const AnsiString head = "CURRENCY_";
    const AnsiString marker = "_INSTRUMENTS_";
    // The search starts behind the head, so the two cannot share an underscore:
    // "CURRENCY_INSTRUMENTS_A" is refused.
    const std::size_t at = upper.find(marker, head.size());
    if (!upper.starts_with(head) || at == AnsiString::npos)
    {
        return false;
    }
    // Positions come from the upper-cased copy, the text from the key itself, so the case is kept.
    // In "Currency_USD_Instruments_A,B" the marker is at 12, and the 3 characters from 9 are USD.
    const AnsiString currency = key.substr(head.size(), at - head.size());
    if (!IsCode12(currency))
    {
        return false;
    }
    auto item = NewPositionPriceCurrencyItem(currency);
    TStringList instruments;
    CommaItems(key.substr(at + marker.size()), instruments);
    for (int i = 0; i < instruments.Count(); ++i)
    {
        item->instruments.Add(instruments.Strings(i));
    }
    items.push_back(std::move(item));
    return true;
}

void ReadPositionPriceCurrency(TMemIniFile& ini, const AnsiString& section, bool& exceptBonds,
                               TOwnedList<TDEPositionPriceCurrencyItem>& items, bool& bonds)
{
    TStringList lines;
    SectionLines(ini, section, lines);
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString line = lines.Strings(i);
        AnsiString key;
        AnsiString value;
        if (!LineKeyValue(line, key, value))
        {
            ReportSectionError(section, line);
            continue;
        }
        // Only the exact text "1" turns a flag on. A missing line leaves the caller's value as it
        // was, and since the writer leaves out false flags, the caller should pass both in as
        // false.
        if (SameNoCase(key, "FillPosPriceCurrForSecExclBonds"))
        {
            exceptBonds = value == "1";
        }
        else if (SameNoCase(key, "FillPosPriceCurrForBonds"))
        {
            bonds = value == "1";
        }
        else if (!ParsePositionPriceCurrencyKey(key, items))
        {
            ReportSectionError(section, line);
        }
    }
    SortPositionPriceCurrencyItems(items);
}

void WritePositionPriceCurrency(const AnsiString& section, bool exceptBonds, bool bonds, TMemIniFile& ini,
                                const TOwnedList<TDEPositionPriceCurrencyItem>& items)
{
    if (exceptBonds)
    {
        ini.WriteString(section, "FillPosPriceCurrForSecExclBonds", "1");
    }
    if (bonds)
    {
        ini.WriteString(section, "FillPosPriceCurrForBonds", "1");
    }
    for (const auto& item : items)
    {
        // The key carries all the data and the value is empty, matching
        // ParsePositionPriceCurrencyKey, which sees only the key.
        ini.WriteString(section, "Currency_" + item->currency + "_Instruments_" + JoinedList(item->instruments, ", "),
                        "");
    }
}

// ----------------------------------------------------------------- others

void ReadOrderPriceFor(TOwnedList<TOrderPriceFor>& list, const AnsiString& prefix, TMemIniFile& ini,
                       const TClassCheck* check)
{
    TStringList sections;
    SectionsWithPrefix(ini, prefix, sections);
    for (int s = 0; s < sections.Count(); ++s)
    {
        const AnsiString section = sections.Strings(s);
        // The class code is taken from at most 12 characters behind the prefix and then trimmed; a
        // section named by the prefix alone is skipped.
        const AnsiString classCode = Trim(section.substr(prefix.size(), 12));
        if (classCode.empty())
        {
            continue;
        }
        // An unknown class drops the whole section with one message, before any of its lines are
        // read.
        if (check && *check && !(*check)(classCode))
        {
            TellMessage(InvalidClassesMessage(section, classCode));
            continue;
        }
        auto prices = std::make_unique<TOrderPriceFor>();
        prices->classCode = classCode;
        TStringList lines;
        SectionLines(ini, section, lines);
        TFirstErrorReport report(section);
        for (int i = 0; i < lines.Count(); ++i)
        {
            const AnsiString line = lines.Strings(i);
            const std::size_t equals = line.find('=');
            // A line without an equals sign is passed over silently, while an unreadable number is
            // reported.
            if (equals == AnsiString::npos)
            {
                continue;
            }
            double value = 0;
            if (!ReadNumber(Trim(line.substr(equals + 1)).substr(0, 25), value))
            {
                report.Report(line);
                continue;
            }
            prices->rows.push_back(
                std::make_unique<TOrderPriceRow>(TOrderPriceRow{Trim(line.substr(0, equals)).substr(0, 20), value}));
        }
        // Added even when no line gave a price, so a class with an empty section still has its
        // entry.
        list.push_back(std::move(prices));
    }
}

namespace
{

// Times are fractions of a day, so the last minute, 23:59, is 1439/1440. It also serves as the end
// of a record without a time limit.
constexpr double kDayEnd = (23 * 60 + 59) / 1440.0;
constexpr double kSecond = 1 / 86400.0;

bool ReadHoursMinutes(const AnsiString& text, TDateTime& time)
{
    const AnsiString trimmed = Trim(text);
    const std::size_t colon = trimmed.find(':');
    int hours = 0;
    int minutes = 0;
    if (colon == AnsiString::npos || !ReadNonNegativeInt(trimmed.substr(0, colon), hours) ||
        !ReadNonNegativeInt(trimmed.substr(colon + 1), minutes) || hours > 23 || minutes > 59)
    {
        return false;
    }
    // 9:30 is 570 minutes, stored as 570/1440. The time is set only here, so a refused text such
    // as 24:00 leaves it unchanged.
    time = (hours * 60 + minutes) / 1440.0;
    return true;
}

AnsiString HoursMinutesText(TDateTime time)
{
    // Rounded, because a product a little below 570 would otherwise be cut to 569 and shown as
    // 09:29.
    const int minutes = static_cast<int>(std::lround(time * 1440));
    return Format("%.2d:%.2d", minutes / 60, minutes % 60);
}

} // namespace

void ReadRestrictSecurity(const AnsiString& section, TOwnedList<TAllowedSecurity>& list, TMemIniFile& ini)
{
    TFirstErrorReport report(section);
    const auto readLine = [&](const AnsiString& key, const AnsiString& value, const AnsiString& line)
    {
        const AnsiString upper = UpperCase(key);
        const std::size_t time = upper.find("_TIME_");
        const std::size_t accounts = upper.find("_TRDACC_");
        auto record = std::make_unique<TAllowedSecurity>();
        // The class code ends at whichever marker comes first. A marker not found is npos, so with
        // neither of them the whole key is the code, up to 12 characters.
        record->classCode = key.substr(0, std::min(time, accounts)).substr(0, 12);
        record->timeFrom = 0;
        record->timeTo = kDayEnd;
        if (time != AnsiString::npos)
        {
            const std::size_t from = time + 6;
            // In "ABC_TIME_10:00,18:45_TRDACC_X" the time part runs from 9 to 20 and gives
            // "10:00,18:45". If the account marker stands before the time, the part runs to the
            // end of the key.
            const std::size_t end = accounts == AnsiString::npos || accounts < from ? key.size() : accounts;
            const AnsiString part = key.substr(from, end - from);
            const std::size_t comma = part.find(',');
            if (comma == AnsiString::npos)
            {
                return;
            }
            // The second time ends at the next underscore or, when there is none, at the end of
            // the part, where substr stops by itself.
            const AnsiString to = part.substr(comma + 1, part.find('_', comma + 1) - comma - 1);
            if (!ReadHoursMinutes(part.substr(0, comma), record->timeFrom) || !ReadHoursMinutes(to, record->timeTo))
            {
                report.Report(line);
                return;
            }
        }
        if (accounts != AnsiString::npos)
        {
            record->trdAcc = Trim(key.substr(accounts + 8));
        }
        record->list = value;
        list.push_back(std::move(record));
    };
    ForEachKeyValue(ini, section, TKeylessLine::Skipped, readLine);
}

void WriteRestrictSecurity(const AnsiString& section, const TOwnedList<TAllowedSecurity>& list, TMemIniFile& ini)
{
    for (const auto& record : list)
    {
        AnsiString key = record->classCode;
        // A full day writes no time part, since the reader assumes 0 to 23:59 without one. The
        // one-second margin absorbs rounding in the stored fractions.
        if (std::fabs(record->timeFrom) >= kSecond || std::fabs(record->timeTo - kDayEnd) >= kSecond)
        {
            key += "_TIME_" + HoursMinutesText(record->timeFrom) + "," + HoursMinutesText(record->timeTo);
        }
        if (!Trim(record->trdAcc).empty())
        {
            key += "_TRDACC_" + NormalizeSortedList(record->trdAcc, false);
        }
        ini.AddValue(section, key, record->list);
    }
}

void ReadSecLotBoard(const AnsiString& section, TOwnedList<TSecLotBoardItem>& list, TMemIniFile& ini)
{
    ForEachKeyValue(ini, section, TKeylessLine::Skipped,
                    [&](const AnsiString& key, const AnsiString& value) {
                        list.push_back(std::make_unique<TSecLotBoardItem>(TSecLotBoardItem{UpperCase(key), value}));
                    });
}

void ReadDerivativesBaseAssets(TMemIniFile& ini, TOwnedList<TTwoStringsItem>& list)
{
    ForEachKeyValue(ini, "DerivativesBaseAssets", TKeylessLine::Reported,
                    [&](const AnsiString& key, const AnsiString& value) {
                        list.push_back(std::make_unique<TTwoStringsItem>(TTwoStringsItem{key, value}));
                    });
}

void WriteDerivativesBaseAssets(TMemIniFile& ini, const TOwnedList<TTwoStringsItem>& list)
{
    for (const auto& item : list)
    {
        ini.AddValue("DerivativesBaseAssets", item->key, item->value);
    }
}

// On failure neither output is touched. "5,ABC" gives 5 and ABC, or AB with a code length of 2; a
// length above 12 still yields at most 12 characters.
bool ParseValueAndCode(const AnsiString& text, double& value, AnsiString& code, int codeLength)
{
    const std::size_t comma = text.find(',');
    double number = 0;
    if (!ReadNumber(text.substr(0, comma), number))
    {
        return false;
    }
    value = number;
    code = comma == AnsiString::npos ? AnsiString() : Trim(text.substr(comma + 1)).substr(0, 12);
    // A negative length is raised to 0 and gives an empty code; converted directly it would become
    // a huge count and cut nothing.
    code = code.substr(0, static_cast<std::size_t>(std::max(codeLength, 0)));
    return true;
}

void ReadTwoFloatsKey(TMemIniFile& ini, const AnsiString& section, const AnsiString& key, double defaultA, double& a,
                      double defaultB, double& b)
{
    const AnsiString text = ini.ReadString(section, key, "");
    const std::size_t comma = text.find(',');
    double number = 0;
    // The first number goes to b and the second to a, against the order of the parameters: "3,7"
    // gives b 3 and a 7. Each part falls back to its own default, so "3" alone leaves a at
    // defaultA.
    b = ReadNumber(text.substr(0, comma), number) ? number : defaultB;
    a = comma != AnsiString::npos && ReadNumber(text.substr(comma + 1), number) ? number : defaultA;
}

} // namespace scrivel
