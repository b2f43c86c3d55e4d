/*
 * Turns the text of a settings file into typed, range-checked objects, answers which margin
 * template and instrument sets apply to a client, and renders sections back to text. Storage runs
 * the parser, hands the raw texts to the typed setters, and keeps global sets, template sets and
 * margin templates in maps; three more maps lead from a client, a leverage or a template id to a
 * template name. Lookups first find that registration and then the template or sets behind it by
 * name, so names tie the maps together. Rendering goes through functions that each section object
 * registers for itself and that read its current values.
 */
#include "SettingTypes.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>
#include <type_traits>

#include "EngineConstants.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "Tolerance.h"

namespace
{
// Strips only the blank character at both ends, so tabs stay and inner blanks are kept: " A B "
// becomes "A B". A text of blanks alone gives an empty string, which StringToList then refuses.
std::string trimSpaces(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
    {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Converts one list item for the text-based element types. The length is tested first so that too
// long an item gets the element type's own error code; the type's reserved default value is
// refused as a list item before Set sees the text.
template <unsigned Min, unsigned Max, TypeErrorCode Code, typename Tag>
TypeErrorCode convertItem(const std::string& item, StringClass<Min, Max, Code, Tag>& element)
{
    if (item.size() > Max)
    {
        return Code;
    }
    if (item == Tag::defaultValue)
    {
        return teOutOfRange;
    }
    return element.Set(item);
}

// Leverage items are numbers: value starts at 0 and only the answer of Set is returned, so its
// range check decides whether the item is accepted.
TypeErrorCode convertItem(const std::string& item, BTLeverageNum& element)
{
    double value = 0;
    ConvertStringToPrimitive(item, value);
    return element.Set(value);
}

// The leading decimal integer of a text, 0 without digits.
long leadingLong(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

// A parameter's text read as its setter takes it: a whole number by its
// leading digits, a rate as the typed model converts one, a text as it is.
void readParam(const std::string& text, int& value)
{
    // "12abc" gives 12 and "abc" gives 0; the range check is left to the setter that receives the
    // number.
    value = static_cast<int>(leadingLong(text));
}

void readParam(const std::string& text, unsigned& value)
{
    // A negative text wraps in the cast: "-1" reaches the setter as the largest unsigned value,
    // not as -1.
    value = static_cast<unsigned>(leadingLong(text));
}

void readParam(const std::string& text, double& value)
{
    ConvertStringToPrimitive(text, value);
}

void readParam(const std::string& text, std::string& value)
{
    value = text;
}

// The text of the first pair with the id, or null when there is none.
const std::string* paramOf(const SimpleParams& params, SettingParameterID id)
{
    // The returned pointer refers into params and lasts only as long as that container is
    // unchanged. Null tells an absent id apart from one that is present with an empty text.
    for (const auto& [paramId, text] : params)
    {
        if (paramId == id)
        {
            return &text;
        }
    }
    return nullptr;
}

// The reverse of StringToList: the boards "A" and "B" give "A,B", without blanks, and an empty
// list gives an empty text.
std::string joinBoards(const BoardList& list)
{
    std::string text;
    for (const BoardText& board : list)
    {
        if (!text.empty())
        {
            text += ',';
        }
        text += board.Get();
    }
    return text;
}
} // namespace

// Parses a comma-separated text into a new list and leaves the object it is called on unchanged.
// It is all or nothing: the first refused item discards what was collected and its code is
// returned with an empty list. For "A, B" the comma at 1 gives "A", start moves to 2, and the rest
// " B" is trimmed to "B" and ends the loop.
template <typename T, bool Unique>
std::pair<TypeErrorCode, DList<T, Unique>> DList<T, Unique>::StringToList(const std::string& text) const
{
    // Empty text is an error rather than an empty list, so callers that treat a setting as
    // optional test for empty text before calling.
    if (text.empty())
    {
        return {teOutOfRange, {}};
    }
    DList result;
    size_t start = 0;
    while (true)
    {
        const size_t comma = text.find(',', start);
        const std::string item =
            trimSpaces(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Refuses "A,,B" as well as a trailing comma. For "A," start becomes 2, which equals the
        // text's size; substr still accepts that position and returns an empty item, which ends
        // here.
        if (item.empty())
        {
            return {teOutOfRange, {}};
        }
        T element;
        const TypeErrorCode code = convertItem(item, element);
        if (code != teOk)
        {
            return {code, {}};
        }
        result.insert(element);
        if (comma == std::string::npos)
        {
            return {teOk, result};
        }
        start = comma + 1;
    }
}

// The body of StringToList is in a source file, so other sources can link only against the element
// types instantiated here. A new list type needs its own line.
template class DList<BoardText>;
template class DList<ClientText>;
template class DList<BTLeverageNum>;

// Gives a reference into the map, or to one shared empty object when the kind is absent, so
// callers can chain lookups without a null test. The map must outlive the reference; do not pass a
// temporary and keep the result.
const SimpleParams& SIMPLE_TXT_FIND(SettingTypeSimple kind, const std::map<SettingTypeSimple, SimpleParams>& map)
{
    static const SimpleParams empty;
    const auto it = map.find(kind);
    return it == map.end() ? empty : it->second;
}

// Same contract as SIMPLE_TXT_FIND, for settings that may occur many times: an absent kind reads
// as an empty set.
const std::set<ComplexSettingParams>& COMPLEX_TXT_FIND(
    SettingTypeComplex kind, const std::map<SettingTypeComplex, std::set<ComplexSettingParams>>& map)
{
    static const std::set<ComplexSettingParams> empty;
    const auto it = map.find(kind);
    return it == map.end() ? empty : it->second;
}

// An absent parameter and one with empty text look the same in the result. Code that must tell
// them apart uses paramOf, as the setters taking SimpleParams do.
const std::string& PARAM_FROM_SIMPLE(const SimpleParams& params, SettingParameterID id)
{
    static const std::string empty;
    const std::string* text = paramOf(params, id);
    return text != nullptr ? *text : empty;
}

namespace DLTypes
{
// Writes the lines in the order given by the description, simple settings first, then complex
// ones. Simple settings give one "name=values" line each, complex ones a "keys=values" line per
// entry, so an empty list of entries writes nothing.
std::string ISavedSections::GetSectionAsText(const SectionDescription& description) const
{
    std::string text;
    for (const auto& [syntax, kind] : description.simple)
    {
        const auto fn = simpleToText.find(kind);
        // A kind without a registered function is left out of the text without an error, so a new
        // setting shows up only once it is registered in InitToTextConvertFunctors.
        if (fn == simpleToText.end())
        {
            continue;
        }
        std::vector<std::string> values;
        // The function may add no value, as the one for VolatilityChangeScenarios does when unset;
        // the name and "=" are still written.
        fn->second(values);
        text += syntax.name + "=" + syntax.args.AsString(values) + "\n";
    }
    for (const auto& [syntax, kind] : description.complex)
    {
        const auto fn = complexToText.find(kind);
        if (fn == complexToText.end())
        {
            continue;
        }
        std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> lines;
        fn->second(lines);
        for (const auto& [keys, values] : lines)
        {
            text += syntax.keyArgs.AsString(keys) + "=" + syntax.valueArgs.AsString(values) + "\n";
        }
    }
    return text;
}

// Checks one entry and inserts it only when every check passes, so any error leaves the list as it
// was. The single key is the instrument code; the values are positional, relative risk first and
// trend second, the same order in which the registered DependedInstrument function writes them.
TypeErrorCode IComplexSettingSection::SetKeyValueByText(DependedInstrumentList& list,
                                                        const std::vector<std::string>& keyTexts,
                                                        const std::vector<std::string>& valueTexts)
{
    if (keyTexts.size() != 1)
    {
        return teOutOfRange;
    }
    // The code is checked before the number of values is, so with both wrong the caller gets the
    // error for the code.
    InstrumentCodeText code;
    if (const TypeErrorCode c = code.Set(keyTexts.front()); c != teOk)
    {
        return c;
    }
    if (valueTexts.size() != 2)
    {
        return teOutOfRange;
    }
    Enum_TrendToBaseBoard trend = trendSame;
    if (ConvertStringToPrimitive(valueTexts[1], trend) != teOk)
    {
        return teOutOfRange;
    }
    // Only the range check is consulted for the risk: riskValue starts at 0 and whatever it holds
    // after the conversion is judged by Set.
    double riskValue = 0;
    ConvertStringToPrimitive(valueTexts[0], riskValue);
    BTRellativeRiskNum risk;
    if (risk.Set(riskValue) != teOk)
    {
        return teOutOfRange;
    }
    // The reserved default text stands for no instrument and may not become an entry, even if the
    // code's own Set accepts it.
    if (code.Get() == BTInstrument::defaultValue)
    {
        return teOutOfRange;
    }
    ComplexKeyVal entry{code.Get(), risk.Get(), trend};
    // The insert would not report a clash by itself here, so equality with a stored entry is
    // tested first and reported as teKeyExists; the stored entry keeps its risk and trend.
    if (list.count(entry) != 0)
    {
        return teKeyExists;
    }
    list.insert(entry);
    return teOk;
}

// Adds many entries with one of two policies. With continueOnError the refused entries are
// skipped, the good ones stay and the result is teOk even if all were refused. Without it the
// first failure undoes the whole call.
TypeErrorCode IComplexSettingSection::SetAllSettings(DependedInstrumentList& list,
                                                     const std::set<ComplexSettingParams>& settings,
                                                     bool continueOnError)
{
    // Taken before the first insert: entries added ahead of a failing one can be withdrawn only by
    // putting this copy back.
    const DependedInstrumentList kept = list;
    for (const ComplexSettingParams& setting : settings)
    {
        std::vector<std::string> keys;
        std::vector<std::string> values;
        // Only the texts are passed on; the parameter ids are dropped, so the order inside
        // keyParams and valueParams decides what each text means.
        for (const auto& p : setting.keyParams)
        {
            keys.push_back(p.second);
        }
        for (const auto& p : setting.valueParams)
        {
            values.push_back(p.second);
        }
        const TypeErrorCode code = SetKeyValueByText(list, keys, values);
        if (code != teOk && !continueOnError)
        {
            list = kept;
            return code;
        }
    }
    return teOk;
}

std::set<ComplexKeyVal::Primitive> IComplexSettingSection::GetAllKeyValue(const DependedInstrumentList& list)
{
    std::set<ComplexKeyVal::Primitive> result;
    for (const ComplexKeyVal& entry : list)
    {
        result.insert(entry.ToPrimitive());
    }
    return result;
}

// ---- General ---------------------------------------------------------------

General::General()
{
    InitToTextConvertFunctors();
}

// The order matters: InitToTextConvertFunctors also resets the currency and two board lists, so
// calling it after the assignment would wipe the values just copied. The base is
// default-constructed so that the source's functions, which point at the source, are not taken
// over.
General::General(const General& other) : ISavedSections()
{
    // The registered functions render this object, never the source.
    InitToTextConvertFunctors();
    *this = other;
}

// Copies the values only. The functions registered by this object already point at it and must
// stay; a new data member has to be added here, or copies will lose it.
General& General::operator=(const General& other)
{
    if (this != &other)
    {
        flags = other.flags;
        creditLag = other.creditLag;
        mainCurr = other.mainCurr;
        boardLists = other.boardLists;
        minMarginCalcRate = other.minMarginCalcRate;
    }
    return *this;
}

// A flag that was not loaded reads as false.
bool General::GetFlag(SettingTypeFlag flag) const
{
    const auto it = flags.find(flag);
    return it != flags.end() && it->second;
}

// Changes only a flag that is already in the map and ignores others without an error, unlike
// MarginTemplate::SetFlag, which adds them.
void General::SetFlag(SettingTypeFlag flag, bool value)
{
    const auto it = flags.find(flag);
    if (it != flags.end())
    {
        it->second = value;
    }
}

// Replaces the whole map, so it also settles which flags SetFlag can change afterwards.
void General::SetFlags(const std::map<SettingTypeFlag, bool>& values)
{
    flags = values;
}

// The stored list is replaced only after the whole text has been parsed, so a refused text keeps
// the former boards. Empty text is refused too; to empty a list, pass an empty set to the other
// overload.
TypeErrorCode General::setBoards(SettingTypeSimple list, const std::string& text)
{
    auto [code, parsed] = boardLists[list].StringToList(text);
    if (code == teOk)
    {
        boardLists[list] = std::move(parsed);
    }
    return code;
}

// Builds the new list aside and stores it at the end, so an error changes nothing. An empty set is
// accepted and clears the list.
TypeErrorCode General::setBoards(SettingTypeSimple list, const std::set<std::string>& texts)
{
    BoardList built;
    for (const std::string& text : texts)
    {
        BoardText board;
        if (const TypeErrorCode code = board.Set(text); code != teOk)
        {
            return code;
        }
        built.insert(board);
    }
    // A second pass, so that a text refused by Set is reported with its own code even when the
    // reserved "none" value sorts ahead of it in the set.
    for (const BoardText& board : built)
    {
        if (board.Get() == BTBoardNone::defaultValue)
        {
            return teOutOfRange;
        }
    }
    boardLists[list] = std::move(built);
    return teOk;
}

std::set<std::string> General::boards(SettingTypeSimple list) const
{
    std::set<std::string> result;
    const auto it = boardLists.find(list);
    if (it != boardLists.end())
    {
        for (const BoardText& board : it->second)
        {
            result.insert(board.Get());
        }
    }
    return result;
}

// The text is first put into the list's element type, so the comparison is between like values.
// What Set refuses could not have been stored either, hence false.
bool General::isInBoards(SettingTypeSimple list, const std::string& board) const
{
    BoardText probe;
    if (probe.Set(board) != teOk)
    {
        return false;
    }
    const auto it = boardLists.find(list);
    return it != boardLists.end() && it->second.count(probe) != 0;
}

// Generates the bodies of one typed value: a getter, a setter by value, and a setter from parsed
// parameters. The last one returns teOutOfRange and keeps the old value when the parameter is
// absent. Otherwise readParam is chosen by the value's type, with decay_t turning a const
// reference into a local that can be filled, and the number or text goes through the first setter,
// so range checks stay in one place.
#define TYPED_VALUE_BODIES(owner, name, type, valueType, member, parameter)                                            \
    type owner::Get##name() const                                                                                      \
    {                                                                                                                  \
        return member.Get();                                                                                           \
    }                                                                                                                  \
    TypeErrorCode owner::Set##name(valueType value)                                                                    \
    {                                                                                                                  \
        return member.Set(value);                                                                                      \
    }                                                                                                                  \
    TypeErrorCode owner::Set##name(const SimpleParams& params)                                                         \
    {                                                                                                                  \
        const std::string* text = paramOf(params, SettingParameterID::parameter);                                      \
        if (text == nullptr)                                                                                           \
        {                                                                                                              \
            return teOutOfRange;                                                                                       \
        }                                                                                                              \
        std::decay_t<valueType> value{};                                                                               \
        readParam(*text, value);                                                                                       \
        return Set##name(value);                                                                                       \
    }
// These two bind the owner class; the entries in TypedAccessors.def then supply the remaining
// arguments, one entry for each value.
#define TYPED_GENERAL_VALUE(...) TYPED_VALUE_BODIES(General, __VA_ARGS__)
#define TYPED_SET_VALUE(...) TYPED_VALUE_BODIES(SetOfInstruments, __VA_ARGS__)
// The board list counterpart: each entry forwards to the shared helpers with its own key into
// boardLists. The setter from parameters refuses an absent parameter and otherwise uses the text
// overload, so text from a file and text from a caller obey the same rules.
#define TYPED_GENERAL_BOARDS(name, list, parameter)                                                                    \
    std::set<std::string> General::Get##name() const                                                                   \
    {                                                                                                                  \
        return boards(SettingTypeSimple::list);                                                                        \
    }                                                                                                                  \
    TypeErrorCode General::Set##name(const std::string& text)                                                          \
    {                                                                                                                  \
        return setBoards(SettingTypeSimple::list, text);                                                               \
    }                                                                                                                  \
    TypeErrorCode General::Set##name(const SimpleParams& params)                                                       \
    {                                                                                                                  \
        const std::string* text = paramOf(params, SettingParameterID::parameter);                                      \
        return text != nullptr ? Set##name(*text) : teOutOfRange;                                                      \
    }                                                                                                                  \
    TypeErrorCode General::Set##name(const std::set<std::string>& texts)                                               \
    {                                                                                                                  \
        return setBoards(SettingTypeSimple::list, texts);                                                              \
    }                                                                                                                  \
    bool General::IsClassIn##name(const std::string& board) const                                                      \
    {                                                                                                                  \
        return isInBoards(SettingTypeSimple::list, board);                                                             \
    }
#include "TypedAccessors.def"
#undef TYPED_VALUE_BODIES

// Registers how each setting is rendered, and also resets the currency and both board lists, so
// call it before values are set. The functions capture this and read the members when they run:
// later changes show up in the text, but a function must not be carried over to another object.
void General::InitToTextConvertFunctors()
{
    mainCurr = MainCurrencyText();
    boardLists[SettingTypeSimple::ClassesWithVarMarginCalc].clear();
    boardLists[SettingTypeSimple::ClassesWithVarMarginCalcOnSettlePrice].clear();
    simpleToText[SettingTypeSimple::CreditLag] = [this](std::vector<std::string>& out)
    { out.push_back(ConvertPrimitiveToString(creditLag.Get())); };
    simpleToText[SettingTypeSimple::BaseCurrency] = [this](std::vector<std::string>& out)
    { out.push_back(mainCurr.Get()); };
    simpleToText[SettingTypeSimple::MDPlusMinMarginCalcRate] = [this](std::vector<std::string>& out)
    { out.push_back(ConvertPrimitiveToString(minMarginCalcRate.Get())); };
    simpleToText[SettingTypeSimple::ClassesWithVarMarginCalc] = [this](std::vector<std::string>& out)
    { out.push_back(joinBoards(boardLists[SettingTypeSimple::ClassesWithVarMarginCalc])); };
    simpleToText[SettingTypeSimple::ClassesWithVarMarginCalcOnSettlePrice] = [this](std::vector<std::string>& out)
    { out.push_back(joinBoards(boardLists[SettingTypeSimple::ClassesWithVarMarginCalcOnSettlePrice])); };
}

// ---- SetOfInstruments ------------------------------------------------------

SetOfInstruments::SetOfInstruments(const std::string& indicator)
{
    // The constructor has no way to report a refused indicator, so a caller that cares checks it
    // beforehand, as loadSets does with its length.
    baseIndicator.Set(indicator);
    InitToTextConvertFunctors();
    nettingType.Set(0);
}

// Both bases start fresh because the source's functions capture the source; copying them would
// make this object render the other one's values, or a destroyed one's.
SetOfInstruments::SetOfInstruments(const SetOfInstruments& other) : ISavedSections(), IComplexSettingSection()
{
    InitToTextConvertFunctors();
    copyValues(other);
}

// Registers this object's own functions again instead of taking the source's. This registration
// resets no value, so unlike in General its place before or after the copying does not matter.
SetOfInstruments& SetOfInstruments::operator=(const SetOfInstruments& other)
{
    if (this != &other)
    {
        InitToTextConvertFunctors();
        copyValues(other);
    }
    return *this;
}

void SetOfInstruments::copyValues(const SetOfInstruments& other)
{
    CopySetParams(other);
    dependedInstruments = other.dependedInstruments;
}

// Copies everything but the dependent instruments. GetSetOfInstrumentsByTemplate relies on that
// split to take over a global set's parameters while choosing its instruments one by one; a new
// parameter belongs here, not in copyValues.
void SetOfInstruments::CopySetParams(const SetOfInstruments& other)
{
    baseIndicator = other.baseIndicator;
    nettingType = other.nettingType;
    thresMarginCoeff = other.thresMarginCoeff;
    derivativesAutoInclusion = other.derivativesAutoInclusion;
    volatilityChangeScenarios = other.volatilityChangeScenarios;
}

double SetOfInstruments::GetThresMarginCoeff() const
{
    return thresMarginCoeff;
}

// A refused value leaves the former coefficient in place.
TypeErrorCode SetOfInstruments::SetThresMarginCoeff(double value)
{
    if (!BTThresMarginCoeffNum::InRange(value))
    {
        return teOutOfRange;
    }
    thresMarginCoeff = value;
    return teOk;
}

bool SetOfInstruments::GetDerivativesAutoInclusion() const
{
    return derivativesAutoInclusion != 0;
}

// Any nonzero number is stored as 1, so the rendered text is 0 or 1 and not the number passed in,
// for example 5.
TypeErrorCode SetOfInstruments::SetDerivativesAutoInclusion(int value)
{
    derivativesAutoInclusion = value != 0 ? 1 : 0;
    return teOk;
}

std::pair<double, double> SetOfInstruments::GetVolatilityChangeScenariosSettings() const
{
    return volatilityChangeScenarios;
}

// Takes both numbers without a range check; -1 in either one marks the pair as unset when it is
// rendered.
TypeErrorCode SetOfInstruments::SetVolatilityChangeScenarios(double first, double second)
{
    volatilityChangeScenarios = {first, second};
    return teOk;
}

// The base indicator counts as belonging to its own set although it is not stored among the
// entries.
bool SetOfInstruments::IsDependedInstr(const std::string& code) const
{
    if (code == baseIndicator.Get())
    {
        return true;
    }
    for (const ComplexKeyVal& entry : dependedInstruments)
    {
        if (entry.code == code)
        {
            return true;
        }
    }
    return false;
}

// The leading true or false tells whether the code was found; an unknown code also carries risk
// 1.0 and trendSame, so the numbers alone do not show it. The base indicator is tested first: if
// it is also stored as an entry with risk 0.5, the answer is still 1.0.
RiskAndTrend SetOfInstruments::GetRiskAndTrendByInstrument(const std::string& code) const
{
    if (code == baseIndicator.Get())
    {
        return {true, 1.0, trendSame};
    }
    for (const ComplexKeyVal& entry : dependedInstruments)
    {
        if (entry.code == code)
        {
            return {true, entry.relativeRisk, entry.trend};
        }
    }
    return {false, 1.0, trendSame};
}

// Adds an entry and does not change an existing one: an equal entry gives teKeyExists and stays as
// it was. Too long a code has its own error, tested ahead of the range of the risk.
TypeErrorCode SetOfInstruments::SetRiskAndTrendByInstrument(const std::string& code, double relativeRisk,
                                                            Enum_TrendToBaseBoard trend)
{
    if (code.size() > InstrumentCodeText::maxLength)
    {
        return teInstrumentTooLong;
    }
    if (!BTRellativeRiskNum::InRange(relativeRisk) || code == BTInstrument::defaultValue)
    {
        return teOutOfRange;
    }
    const ComplexKeyVal entry{code, relativeRisk, trend};
    if (dependedInstruments.count(entry) != 0)
    {
        return teKeyExists;
    }
    dependedInstruments.insert(entry);
    return teOk;
}

// A single entry without continueOnError, so the caller gets the exact reason for a refusal.
TypeErrorCode SetOfInstruments::SetDependedInstruments(const ComplexSettingParams& params)
{
    return SetAllSettings(dependedInstruments, {params}, false);
}

TypeErrorCode SetOfInstruments::SetAllDependedInstruments(const std::set<ComplexSettingParams>& settings,
                                                          bool continueOnError)
{
    return SetAllSettings(dependedInstruments, settings, continueOnError);
}

std::set<ComplexKeyVal::Primitive> SetOfInstruments::GetAllDependedInstruments() const
{
    return GetAllKeyValue(dependedInstruments);
}

// Lists the dependent codes only. The base indicator is left out, so the checks for shared
// instruments in Storage do not see it; the template merge tracks indicators separately.
std::set<std::string> SetOfInstruments::GetAllInstruments() const
{
    std::set<std::string> codes;
    for (const ComplexKeyVal& entry : dependedInstruments)
    {
        codes.insert(entry.code);
    }
    return codes;
}

// Binds the rendering to this object, reading the members at the time of the call. Running it
// again just replaces the functions.
void SetOfInstruments::InitToTextConvertFunctors()
{
    simpleToText[SettingTypeSimple::BaseIndicator] = [this](std::vector<std::string>& out)
    { out.push_back(baseIndicator.Get()); };
    simpleToText[SettingTypeSimple::ThresMarginCoeff] = [this](std::vector<std::string>& out)
    { out.push_back(ConvertPrimitiveToString(thresMarginCoeff)); };
    simpleToText[SettingTypeSimple::DerivativesAutoInclusion] = [this](std::vector<std::string>& out)
    { out.push_back(ConvertPrimitiveToString(derivativesAutoInclusion)); };
    simpleToText[SettingTypeSimple::VolatilityChangeScenarios] = [this](std::vector<std::string>& out)
    {
        const auto [first, second] = volatilityChangeScenarios;
        // One unset half makes the pair unset, so (0.2, -1) renders no value. The comparison goes
        // through a tolerance because these are doubles.
        if (DL::MIsEqual(first, -1.0) || DL::MIsEqual(second, -1.0))
        {
            return;
        }
        out.push_back(DL::DoubleToString(first, 13) + "," + DL::DoubleToString(second, 13));
    };
    complexToText[SettingTypeComplex::DependedInstrument] =
        [this](std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>& out)
    {
        // The list is rebuilt on each call. Key and values are laid out as SetKeyValueByText
        // expects them: the code alone, then risk and trend.
        out.clear();
        for (const ComplexKeyVal& entry : dependedInstruments)
        {
            std::string trend;
            ConvertPrimitiveToString(entry.trend, trend);
            out.push_back({{entry.code}, {ConvertPrimitiveToString(entry.relativeRisk), trend}});
        }
    };
}

// ---- MarginTemplate --------------------------------------------------------

bool MarginTemplate::GetFlag(SettingTypeFlag flag) const
{
    const auto it = flags.find(flag);
    return it != flags.end() && it->second;
}

// Adds the flag when it is not there yet, so a template created empty can be given any flag.
void MarginTemplate::SetFlag(SettingTypeFlag flag, bool value)
{
    flags[flag] = value;
}

void MarginTemplate::SetFlags(const std::map<SettingTypeFlag, bool>& values)
{
    flags = values;
}
} // namespace DLTypes

// ---- Storage ---------------------------------------------------------------

namespace DL
{
namespace
{
// Finds the first text of one part of a section key. An absent part reads as empty text; otherwise
// the reference points into params and ends with it.
const std::string& paramText(const TemplateSectionParams& params, TemplateSectionParam which)
{
    static const std::string empty;
    for (const auto& [param, text] : params)
    {
        if (param == which)
        {
            return text;
        }
    }
    return empty;
}

// The text of a simple setting: its value for the parameter of the same
// name, empty when absent.
const std::string& simpleText(const std::map<SettingTypeSimple, SimpleParams>& simple, SettingTypeSimple kind,
                              SettingParameterID id)
{
    return PARAM_FROM_SIMPLE(SIMPLE_TXT_FIND(kind, simple), id);
}

// An empty part is unset (-1); anything else is read as a number.
double scenarioPart(std::string part)
{
    // The part is taken by value because the trimming edits it in place. Trimming first also makes
    // a part of blanks count as unset.
    TrimStr(part);
    return part.empty() ? -1.0 : StrToDouble(part.c_str());
}
} // namespace

// Initialises the parser, parses, then converts; the conversion reads from the parser, so it has
// to come last.
Storage::Storage(void* reader)
{
    parser.InitParser();
    parser.ParseIniFile(reader);
    LoadSettingsFromParser();
}

// With load false nothing is read, and the storage is left to be filled through the editing
// methods.
Storage::Storage(const char* path, bool load)
{
    if (load)
    {
        parser.InitParser();
        parser.ParseIniFile(path);
        LoadSettingsFromParser();
    }
}

// Fills the typed model from the parsed texts. The setters' answers are not collected: a setting
// that is absent or refused keeps the value it had, and the result is true in either case.
bool Storage::LoadSettingsFromParser()
{
    general.SetFlags(parser.GetGlobalFlagSettingText(GlobalNameID::General));
    const auto generalSimple = parser.GetGlobalSimpleSettingText(GlobalNameID::General);
    general.SetMainCurr(SIMPLE_TXT_FIND(SettingTypeSimple::BaseCurrency, generalSimple));
    general.SetCreditLag(SIMPLE_TXT_FIND(SettingTypeSimple::CreditLag, generalSimple));
    general.SetBoardsWithVMCalc(SIMPLE_TXT_FIND(SettingTypeSimple::ClassesWithVarMarginCalc, generalSimple));
    general.SetBoardsWithVMCalcByGO(
        SIMPLE_TXT_FIND(SettingTypeSimple::ClassesWithVarMarginCalcOnSettlePrice, generalSimple));
    general.SetMDPlusMinMarginCalcRate(SIMPLE_TXT_FIND(SettingTypeSimple::MDPlusMinMarginCalcRate, generalSimple));

    // Collects, per scope text, the instrument codes already claimed by accepted sets. Global sets
    // are scoped by their fixed word and template sets by their owner, so two templates may use
    // the same instrument but two sets of one template may not.
    std::map<std::string, std::set<std::string>> usedByScope;
    loadSets(tsnSetOfInstruments, tspFixedWord, usedByScope);
    loadSets(tsnSetOfInstrumentsTemplate, tspOwnerName, usedByScope);
    loadMarginTemplates();
    return true;
}

// Builds one set per section found and stores it under the section's parameters. Bad single values
// fall back to the set's initial ones, while a bad base indicator or a shared instrument drops the
// whole section.
void Storage::loadSets(TemplateSectionName kind, TemplateSectionParam scope,
                       std::map<std::string, std::set<std::string>>& usedByScope)
{
    SetMap& target = kind == tsnSetOfInstruments ? globalSets : templateSets;
    for (const TemplateSectionParams& params : parser.GetTemplateTypeExamples(kind))
    {
        if (params.empty())
        {
            continue;
        }
        const auto simple = parser.GetTemplateSimpleSettingText(kind, params);
        const auto complex = parser.GetTemplateComplexSettingText(kind, params);
        // A section without any simple setting is accepted with the default indicator; once it has
        // some, the base indicator must be among them, nonempty and not too long.
        std::string indicator = BTInstrument::defaultValue;
        if (!simple.empty())
        {
            indicator = simpleText(simple, SettingTypeSimple::BaseIndicator, SettingParameterID::BaseIndicator);
            if (indicator.empty() || indicator.size() > BaseIndicatorText::maxLength)
            {
                continue;
            }
        }
        DLTypes::SetOfInstruments set(indicator);
        const long netting = std::strtol(
            simpleText(simple, SettingTypeSimple::NettingType, SettingParameterID::NettingType).c_str(), nullptr, 10);
        // Absent text converts to 0, which is valid. For "3" the setter is not called and the 0
        // given by the constructor stays.
        if (netting >= 0 && netting <= 2)
        {
            set.SetNettingType(static_cast<unsigned>(netting));
        }
        const std::string& coeff =
            simpleText(simple, SettingTypeSimple::ThresMarginCoeff, SettingParameterID::ThresMarginCoeff);
        if (!coeff.empty())
        {
            // Out of range, "nan" and text that is no number leave it unset.
            set.SetThresMarginCoeff(StrToDouble(coeff.c_str()));
        }
        set.SetDerivativesAutoInclusion(std::strtol(simpleText(simple, SettingTypeSimple::DerivativesAutoInclusion,
                                                               SettingParameterID::DerivativesAutoInclusion)
                                                        .c_str(),
                                                    nullptr, 10) != 0
                                            ? 1
                                            : 0);
        const std::string& scenarios = simpleText(simple, SettingTypeSimple::VolatilityChangeScenarios,
                                                  SettingParameterID::VolatilityChangeScenarios);
        // Without a comma the one text serves both halves: "5" gives (5, 5). "5," gives (5, -1),
        // and an absent setting gives (-1, -1), which means unset.
        const size_t comma = scenarios.find(',');
        const std::string first = comma == std::string::npos ? scenarios : scenarios.substr(0, comma);
        const std::string second = comma == std::string::npos ? scenarios : scenarios.substr(comma + 1);
        set.SetVolatilityChangeScenarios(scenarioPart(first), scenarioPart(second));
        if (!complex.empty())
        {
            // Passing true drops a refused instrument but keeps the rest of the set.
            set.SetAllDependedInstruments(COMPLEX_TXT_FIND(SettingTypeComplex::DependedInstrument, complex), true);
        }

        const std::set<std::string> codes = set.GetAllInstruments();
        // The entry for the scope is created on first use, and used must stay a reference so that
        // the codes added below are seen by the next section.
        std::set<std::string>& used = usedByScope[paramText(params, scope)];
        bool shared = false;
        for (const std::string& code : codes)
        {
            if (used.count(code) != 0)
            {
                shared = true;
                break;
            }
        }
        // The earlier section wins and the later one is dropped whole. With sets {A, B}, {B, C}
        // and {C, D} in one scope the second goes because of B; its C was not claimed, so the
        // third is kept.
        if (shared)
        {
            continue;
        }
        used.insert(codes.begin(), codes.end());
        target.emplace(params, set);
    }
}

// Stores the templates and registers which clients, leverages and template ids lead to them.
// Registrations hold the template's name, not a pointer, so they are resolved anew at each lookup
// and survive changes to the template map.
void Storage::loadMarginTemplates()
{
    for (const TemplateSectionParams& params : parser.GetTemplateTypeExamples(tsnMarginTemplate))
    {
        if (params.empty())
        {
            continue;
        }
        DLTypes::MarginTemplate margin;
        margin.SetFlags(parser.GetTemplateFlagSettingText(tsnMarginTemplate, params));
        const auto simple = parser.GetTemplateSimpleSettingText(tsnMarginTemplate, params);
        // The name is the text of the first parameter, which is why sections without parameters
        // are skipped above.
        const std::string& name = params.front().second;
        // A repeated name is skipped as a whole: neither its flags nor its clients, leverages or
        // id are taken.
        if (!mapOfMarginTemplates.emplace(name, margin).second)
        {
            continue;
        }
        const Registration registration{ByMarginTemplate, name};

        const std::string& clients = simpleText(simple, SettingTypeSimple::Clients, SettingParameterID::ClientList);
        if (!clients.empty())
        {
            const auto [code, list] = ClientList().StringToList(clients);
            // A single refused item fails the whole list, so the template then gets no client
            // registrations; its leverages and id are still handled.
            if (code == teOk)
            {
                for (const ClientText& client : list)
                {
                    // emplace keeps an existing key, so a client named by two templates stays with
                    // the one loaded first. Leverages and ids below follow the same rule.
                    clientSettings.emplace(client.Get(), registration);
                }
            }
        }
        const std::string& leverages =
            simpleText(simple, SettingTypeSimple::IncludeClientsWithLeverage, SettingParameterID::Leverage);
        if (!leverages.empty())
        {
            const auto [code, list] = LeverageList().StringToList(leverages);
            if (code == teOk)
            {
                for (const BTLeverageNum& leverage : list)
                {
                    leverageSettings.emplace(leverage.Get(), registration);
                }
            }
        }
        uint16_t id = UNDEF_TEMPLATE_ID;
        const std::string& description =
            simpleText(simple, SettingTypeSimple::TemplateDescription, SettingParameterID::TemplateDescription);
        // An id is registered only when one can be obtained from the description and name;
        // otherwise the template stays reachable by client and leverage.
        if (GetTemplateIDFromTemplateCode(description, name, id))
        {
            templateIdSettings.emplace(id, registration);
        }
    }
}

// Finds the registration in a fixed order of precedence: a given template id decides alone, then
// leverage, then client. Null means none applies. The pointer refers into one of the registration
// maps and is not for keeping.
const Storage::Registration* Storage::resolve(const std::string& client, double leverage,
                                              const unsigned short* templateId) const
{
    if (templateId != nullptr)
    {
        // With an id given there is no fallback: an undefined or unknown id gives null even if the
        // client has a registration of its own.
        if (*templateId == UNDEF_TEMPLATE_ID)
        {
            return nullptr;
        }
        const auto it = templateIdSettings.find(*templateId);
        return it == templateIdSettings.end() ? nullptr : &it->second;
    }
    // A leverage near -1, with 0.1 as tolerance, means not given: -1.05 goes straight to the
    // client. One that is given but not registered falls through to the client as well.
    if (!MIsEqual(leverage, -1.0, 0.1))
    {
        // An out-of-range leverage is looked up under the key -1.0.
        const double key = BTLeverageNum::InRange(leverage) ? leverage : -1.0;
        const auto it = leverageSettings.find(key);
        if (it != leverageSettings.end())
        {
            return &it->second;
        }
    }
    if (!client.empty())
    {
        // Too long a client code is looked up as an empty key, so it cannot match by its first
        // characters.
        const auto it = clientSettings.find(client.size() > ClientText::maxLength ? std::string() : client);
        if (it != clientSettings.end())
        {
            return &it->second;
        }
    }
    return nullptr;
}

// A registration settles the answer even if its template is gone or has no sets: the result may
// then be empty, without falling back to the global sets. Those are used only for clients with no
// registration, and only when the General flag allows it.
std::map<std::string, DLTypes::SetOfInstruments> Storage::GetEffectiveSetOfInstruments(
    const std::string& client, double leverage, const unsigned short* templateId) const
{
    if (const Registration* registration = resolve(client, leverage, templateId))
    {
        return registration->first == ByMarginTemplate ? GetSetOfInstrumentsByTemplate(registration->second)
                                                       : std::map<std::string, DLTypes::SetOfInstruments>();
    }
    if (general.GetFlag(SettingTypeFlag::UseSetsForNonTemplateClients))
    {
        return GetSetOfInstruments();
    }
    return {};
}

const DLTypes::MarginTemplate* Storage::GetMarginTemplate(const std::string& client, double leverage,
                                                          const unsigned short* templateId) const
{
    // Here an empty client is looked up under the code that stands for it in the settings file.
    // The other callers of resolve pass it on empty, which skips the lookup by client.
    const Registration* registration =
        resolve(client.empty() ? DLConst::EMPTY_CLIENT_INI_CODE : client, leverage, templateId);
    if (registration == nullptr || registration->first != ByMarginTemplate)
    {
        return nullptr;
    }
    return GetMarginTemplateByName(registration->second);
}

bool Storage::GetEffectiveFuturesDiscountFromCollateralAmount(const std::string& client, double leverage,
                                                              const unsigned short* templateId) const
{
    const Registration* registration = resolve(client, leverage, templateId);
    if (registration != nullptr && registration->first == ByMarginTemplate)
    {
        // A registration whose template was removed answers as if there
        // were none: the General flag.
        if (const DLTypes::MarginTemplate* margin = GetMarginTemplateByName(registration->second))
        {
            return margin->GetFlag(SettingTypeFlag::TemplateFuturesDiscountFromCollateralAmount);
        }
    }
    return general.GetFlag(SettingTypeFlag::GeneralFuturesDiscountFromCollateralAmount);
}

// Matches the exact spelling; callers with a name in another case go through
// MarginTemplateSpelling first. The pointer holds until the template is removed or renamed.
const DLTypes::MarginTemplate* Storage::GetMarginTemplateByName(const std::string& name) const
{
    const auto it = mapOfMarginTemplates.find(name);
    return it == mapOfMarginTemplates.end() ? nullptr : &it->second;
}

// Returns copies keyed by set name alone, so changing the result does not change the storage. If
// two sections carry the same set name, the first in map order is kept.
std::map<std::string, DLTypes::SetOfInstruments> Storage::GetSetOfInstruments() const
{
    std::map<std::string, DLTypes::SetOfInstruments> result;
    for (const auto& [params, set] : globalSets)
    {
        result.emplace(paramText(params, tspSetName), set);
    }
    return result;
}

const DLTypes::SetOfInstruments* Storage::GetSetOfInstruments(const std::string& setName) const
{
    return fSearchSetOfInstrumentSect(globalSets, {{tspSetName, setName}});
}

// Returns the template's own sets and, with UseGlobalSets on, the global sets adjusted so they
// don't overlap with them. Say the template has S1 with indicator X and instruments A and B.
// Global S1 is skipped by name, global S2 with indicator X by indicator, and global S3 with
// indicator Y and instruments B and C is added with C only. An unknown template gives an empty
// map.
std::map<std::string, DLTypes::SetOfInstruments> Storage::GetSetOfInstrumentsByTemplate(
    const std::string& templateName) const
{
    std::map<std::string, DLTypes::SetOfInstruments> result;
    const DLTypes::MarginTemplate* margin = GetMarginTemplateByName(templateName);
    if (margin == nullptr)
    {
        return result;
    }
    const bool useGlobal = margin->GetFlag(SettingTypeFlag::UseGlobalSets);
    std::set<std::string> usedInstruments;
    std::set<std::string> usedIndicators;
    for (const auto& [params, set] : templateSets)
    {
        if (paramText(params, tspOwnerName) != templateName)
        {
            continue;
        }
        result.emplace(paramText(params, tspSetName), set);
        // These must be complete before the first global set is looked at, so own sets and global
        // sets need two separate loops.
        if (useGlobal)
        {
            const std::set<std::string> codes = set.GetAllInstruments();
            usedInstruments.insert(codes.begin(), codes.end());
            usedIndicators.insert(set.GetBaseIndicator());
        }
    }
    if (!useGlobal)
    {
        return result;
    }
    for (const auto& [params, global] : globalSets)
    {
        const std::string& name = paramText(params, tspSetName);
        if (result.count(name) != 0 || usedIndicators.count(global.GetBaseIndicator()) != 0)
        {
            continue;
        }
        // Starts without instruments and takes over only the parameters; copying the global set
        // outright would bring in instruments the template already uses. A set whose instruments
        // are all used is still added, with an empty list.
        DLTypes::SetOfInstruments joined(global.GetBaseIndicator());
        joined.CopySetParams(global);
        for (const auto& [code, riskAndTrend] : global.GetAllDependedInstruments())
        {
            if (usedInstruments.count(code) == 0)
            {
                joined.SetRiskAndTrendByInstrument(code, riskAndTrend.first, riskAndTrend.second);
            }
        }
        result.emplace(name, joined);
    }
    return result;
}

const DLTypes::SetOfInstruments* Storage::GetSetOfInstrumentsByTemplate(const std::string& templateName,
                                                                        const std::string& setName) const
{
    return fSearchSetOfInstrumentSect(templateSets, {{tspOwnerName, templateName}, {tspSetName, setName}});
}

// The template's own sets only, whatever its UseGlobalSets flag says.
std::map<std::string, DLTypes::SetOfInstruments> Storage::GetSetOfInstrumentsByTemplateEx(
    const std::string& templateName) const
{
    std::map<std::string, DLTypes::SetOfInstruments> result;
    if (GetMarginTemplateByName(templateName) == nullptr)
    {
        return result;
    }
    for (const auto& [params, set] : templateSets)
    {
        if (paramText(params, tspOwnerName) == templateName)
        {
            result.emplace(paramText(params, tspSetName), set);
        }
    }
    return result;
}

// Finds a set by its complete key, so each part stored with the set has to be given. The pointer
// lasts until that set is removed.
const DLTypes::SetOfInstruments* Storage::fSearchSetOfInstrumentSect(const SetMap& sets,
                                                                     const TemplateSectionParams& key) const
{
    const auto it = sets.find(key);
    return it == sets.end() ? nullptr : &it->second;
}

void Storage::SetFlagToGeneralSection(SettingTypeFlag flag, bool value)
{
    general.SetFlag(flag, value);
}

// A name already in use keeps its set unchanged. A new set starts with the default indicator and
// is filled through EditSetOfInstruments.
void Storage::AddSetOfInstruments(const std::string& setName)
{
    globalSets.emplace(TemplateSectionParams{{tspSetName, setName}},
                       DLTypes::SetOfInstruments(BTInstrument::defaultValue));
}

// The template itself is not checked or created here; until it exists,
// GetSetOfInstrumentsByTemplate with the template name alone returns nothing for it.
void Storage::AddSetOfInstrumentsByTemplate(const std::string& templateName, const std::string& setName)
{
    templateSets.emplace(TemplateSectionParams{{tspOwnerName, templateName}, {tspSetName, setName}},
                         DLTypes::SetOfInstruments(BTInstrument::defaultValue));
}

void Storage::RemoveSetOfInstruments(const std::string& setName)
{
    globalSets.erase(TemplateSectionParams{{tspSetName, setName}});
}

void Storage::RemoveSetOfInstrumentsByTemplate(const std::string& templateName, const std::string& setName)
{
    templateSets.erase(TemplateSectionParams{{tspOwnerName, templateName}, {tspSetName, setName}});
}

// An empty template name selects the global sets. Null means no such set. Edits through the
// pointer act on the stored set directly and don't pass the check for shared instruments made
// while loading. Renaming the template replaces its sets and ends the pointer.
DLTypes::SetOfInstruments* Storage::EditSetOfInstruments(const std::string& templateName, const std::string& setName)
{
    SetMap& sets = templateName.empty() ? globalSets : templateSets;
    const auto it = templateName.empty()
                        ? sets.find(TemplateSectionParams{{tspSetName, setName}})
                        : sets.find(TemplateSectionParams{{tspOwnerName, templateName}, {tspSetName, setName}});
    return it == sets.end() ? nullptr : &it->second;
}

void Storage::AddMarginTemplateToMapOfMarginTemplates(const std::string& name)
{
    mapOfMarginTemplates.emplace(name, DLTypes::MarginTemplate());
}

// Only the template goes; its sets and registrations stay. Lookups must therefore cope with a
// registration that names no template, and adding the same name again makes the old sets and
// registrations effective once more.
void Storage::RemoveMarginTemplateToMapOfMarginTemplates(const std::string& name)
{
    mapOfMarginTemplates.erase(name);
}

std::string Storage::MarginTemplateSpelling(const std::string& name) const
{
    // The library finds its templates in any case.
    if (mapOfMarginTemplates.count(name) != 0)
    {
        return name;
    }
    const auto it =
        std::find_if(mapOfMarginTemplates.begin(), mapOfMarginTemplates.end(),
                     [&name](const auto& entry) { return strcasecmp(entry.first.c_str(), name.c_str()) == 0; });
    return it == mapOfMarginTemplates.end() ? name : it->first;
}

void Storage::SetFlagToMarginTemplate(const std::string& name, SettingTypeFlag flag, bool value)
{
    const auto it = mapOfMarginTemplates.find(MarginTemplateSpelling(name));
    if (it != mapOfMarginTemplates.end())
    {
        it->second.SetFlag(flag, value);
    }
}

// Moves everything tied to the old name: the template, its sets and the registrations. Each part
// is handled on its own, so sets and registrations follow even if the template itself is not
// stored. Both names are taken as spelled.
void Storage::RenameMarginTemplate(const std::string& oldName, const std::string& newName)
{
    if (oldName == newName)
    {
        return;
    }
    const auto margin = mapOfMarginTemplates.find(oldName);
    if (margin != mapOfMarginTemplates.end())
    {
        // Copied before the erase, which ends the iterator. A template already stored under the
        // new name is overwritten.
        DLTypes::MarginTemplate moved = margin->second;
        mapOfMarginTemplates.erase(margin);
        mapOfMarginTemplates[newName] = moved;
    }
    // The sets are taken out first and put back after the loop, so that the map does not gain
    // entries while it is being walked.
    std::vector<std::pair<TemplateSectionParams, DLTypes::SetOfInstruments>> sets;
    for (auto it = templateSets.begin(); it != templateSets.end();)
    {
        if (paramText(it->first, tspOwnerName) != oldName)
        {
            ++it;
            continue;
        }
        // The new key must be built before the erase, because the set name is read from the entry
        // being removed.
        TemplateSectionParams key{{tspOwnerName, newName}, {tspSetName, paramText(it->first, tspSetName)}};
        sets.emplace_back(std::move(key), it->second);
        it = templateSets.erase(it);
    }
    for (auto& [key, set] : sets)
    {
        // emplace alone would keep a set already stored under the new key, so it is erased first
        // and the moved one wins. Sets of the new name with other set names remain and join the
        // moved ones.
        templateSets.erase(key);
        templateSets.emplace(key, set);
    }
    // Rewrites the name inside the registration, leaving the client, leverage or id key as it is;
    // without this those lookups would still lead to the old name and find no template.
    const auto follow = [&](Registration& registration)
    {
        if (registration.first == ByMarginTemplate && registration.second == oldName)
        {
            registration.second = newName;
        }
    };
    for (auto& [client, registration] : clientSettings)
    {
        follow(registration);
    }
    for (auto& [leverage, registration] : leverageSettings)
    {
        follow(registration);
    }
    for (auto& [id, registration] : templateIdSettings)
    {
        follow(registration);
    }
}
} // namespace DL
