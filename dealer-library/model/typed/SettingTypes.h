// The typed settings model: range-bounded values, the General section,
// sets of instruments and margin templates, and the model of one firm's
// library that answers which sets, template and futures-discount flag apply
// to a client. Built once per loaded library; its const queries may run
// side by side, edits need the caller's exclusive access.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BaseTypes.h"
#include "DeallerParser.h"
#include "EngineConstants.h"

// ---- bounded values ---------------------------------------------------------

// The value tags (BTMarginType … BTBoardNone) with their defaults come with
// the engine's constants.
struct BTBoardAll
{
    static inline const std::string defaultValue = "ALL";
};

// A number within inclusive bounds; a refused value keeps the stored one.
// NaN lies within no bounds.
template <typename V, int64_t Lower, int64_t Upper, TypeErrorCode Code, typename Tag, unsigned Precision>
class NumClass
{
public:
    using value_type = V;
    static constexpr TypeErrorCode errorCode = Code;

    // The virtual destructor gives each bounded value a vtable pointer, and declaring it
    // suppresses the implicit move operations, so moving one of these copies it.
    virtual ~NumClass() = default;
    // Both bounds are part of the range: with 0 and 5, the values 0 and 5 pass and 5.5 fails. A
    // NaN makes both comparisons false and is refused without a test of its own.
    static bool InRange(double v) { return v >= static_cast<double>(Lower) && v <= static_cast<double>(Upper); }
    // The argument becomes V before the check. For an unsigned V of 32 bits, -1 arrives as
    // 4294967295 and is refused by an upper bound of 5, while 2.9 arrives as 2 and passes. An
    // accepted value is stored as given, without rounding.
    TypeErrorCode Set(V v)
    {
        if (!InRange(static_cast<double>(v)))
        {
            return Code;
        }
        value = v;
        return teOk;
    }
    V Get() const { return value; }
    // Lets the type be an element of std::set, as in LeverageList. The order is consistent because
    // Set lets no NaN in.
    bool operator<(const NumClass& other) const { return value < other.value; }

private:
    // The tag's default is stored without passing through Set, so a tag must be given a default
    // that already lies within the bounds.
    V value = static_cast<V>(Tag::defaultValue);
};

// A text of at most Max characters.
template <unsigned Min, unsigned Max, TypeErrorCode Code, typename Tag>
class StringClass
{
public:
    static constexpr TypeErrorCode errorCode = Code;
    // Lets a caller learn the limit without trying a text against Set.
    static constexpr unsigned maxLength = Max;

    // Length is counted in bytes: 13 ASCII characters fit a Max of 13, but seven letters of two
    // bytes each make 14 and are refused. An empty text is accepted. A refused text leaves the
    // earlier one in place.
    TypeErrorCode Set(const std::string& text)
    {
        if (text.size() > Max)
        {
            return Code;
        }
        value = text;
        return teOk;
    }
    const std::string& Get() const { return value; }
    // Compares bytes exactly, so in a list two codes that differ only in letter case are two
    // elements.
    bool operator<(const StringClass& other) const { return value < other.value; }

private:
    // As with the numbers, the default is not checked against Max.
    std::string value = Tag::defaultValue;
};

using BTMarginTypeNum = NumClass<unsigned, 0, 5, teOutOfRange, BTMarginType, 0>;
using BTMinMarginCalcRateNum = NumClass<double, 0, 1, teOutOfRange, BTMinMarginCalcRate, 2>;
using BTNettingTypeNum = NumClass<unsigned, 0, 2, teOutOfRange, BTNettingType, 0>;
using BTThresMarginCoeffNum = NumClass<double, 0, 100, teOutOfRange, BTThresMarginCoeff, 2>;
using BTDerivativesAutoInclusionNum = NumClass<unsigned, 0, 1, teOutOfRange, BTDerivativesAutoInclusion, 0>;
using BTRellativeRiskNum = NumClass<double, 0, 1, teOutOfRange, BTRellativeRisk, 2>;
using BTLeverageNum = NumClass<double, 0, 999999999, teOutOfRange, BTLeverage, 2>;
using BoardText = StringClass<0, 13, teBoardTooLong, BTBoardNone>;
using BaseIndicatorText = StringClass<0, 13, teBoardTooLong, BTInstrument>;
using InstrumentCodeText = StringClass<0, 13, teInstrumentTooLong, BTInstrument>;
using ClientText = StringClass<0, 13, teClientTooLong, BTClient>;
using MainCurrencyText = StringClass<0, 13, teCurrencyTooLong, BTBaseCurrency>;

// One dependent instrument: ordered and unique by its code.
struct ComplexKeyVal
{
    using Primitive = std::pair<std::string, std::pair<double, Enum_TrendToBaseBoard>>;

    std::string code;
    // A plain double with no bounds of its own; a range check, such as the one BTRellativeRiskNum
    // makes, has to happen before the value is put here.
    double relativeRisk = BTRellativeRisk::defaultValue;
    Enum_TrendToBaseBoard trend = trendSame;

    // The nested pairs compare by code, then risk, then trend, unlike operator< below. Taken from
    // a list whose codes are unique, they still come out in the same order.
    Primitive ToPrimitive() const { return {code, {relativeRisk, trend}}; }
    // Risk and trend take no part in the order. Inserting a code that a std::set already holds
    // therefore changes nothing: with {A, 0.5} stored, inserting {A, 0.8} leaves 0.5. To change an
    // entry, erase it first and insert the new one.
    bool operator<(const ComplexKeyVal& other) const { return code < other.code; }
};

// An ordered list of unique elements.
template <typename T, bool Unique = true>
class DList : public std::set<T>
{
public:
    // The comma-separated items of text as a new list, or the code of the
    // first refused item with an empty list.
    std::pair<TypeErrorCode, DList> StringToList(const std::string& text) const;
};

using BoardList = DList<BoardText>;
using ClientList = DList<ClientText>;
using LeverageList = DList<BTLeverageNum>;
using DependedInstrumentList = DList<ComplexKeyVal>;

const SimpleParams& SIMPLE_TXT_FIND(SettingTypeSimple kind, const std::map<SettingTypeSimple, SimpleParams>& map);
const std::set<ComplexSettingParams>& COMPLEX_TXT_FIND(
    SettingTypeComplex kind, const std::map<SettingTypeComplex, std::set<ComplexSettingParams>>& map);
const std::string& PARAM_FROM_SIMPLE(const SimpleParams& params, SettingParameterID id);

namespace DLTypes
{
// Keeps, in each object, one function per kind of setting that produces its texts. Copying the
// base would copy these functions with whatever they captured, so one bound to the source object
// would go on reading the source; derived classes therefore define their own copying. There is no
// virtual destructor, so a derived object must not be deleted through a pointer to this base.
class ISavedSections
{
public:
    // The section's settings in the settings syntax, one line each.
    std::string GetSectionAsText(const SectionDescription& description) const;

protected:
    std::map<SettingTypeSimple, std::function<void(std::vector<std::string>&)>> simpleToText;
    // Each pair holds the key texts and the value texts of one entry, the same split that
    // IComplexSettingSection::SetKeyValueByText takes in the other direction.
    std::map<SettingTypeComplex,
             std::function<void(std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>&)>>
        complexToText;
};

// Holds no data: the static functions work on the list handed to them, so a class that inherits
// them gains no state to copy.
class IComplexSettingSection
{
public:
    static TypeErrorCode SetKeyValueByText(DependedInstrumentList& list, const std::vector<std::string>& keyTexts,
                                           const std::vector<std::string>& valueTexts);
    static TypeErrorCode SetAllSettings(DependedInstrumentList& list, const std::set<ComplexSettingParams>& settings,
                                        bool continueOnError);
    static std::set<ComplexKeyVal::Primitive> GetAllKeyValue(const DependedInstrumentList& list);
};

// The accessors of a setting kept in one member (TypedAccessors.def).
#define TYPED_VALUE_ACCESSORS(name, type, valueType)                                                                   \
    type Get##name() const;                                                                                            \
    TypeErrorCode Set##name(valueType value);                                                                          \
    TypeErrorCode Set##name(const SimpleParams& params);

class General : public ISavedSections
{
public:
    General();
    General(const General& other);
    General& operator=(const General& other);

    bool GetFlag(SettingTypeFlag flag) const;
    void SetFlag(SettingTypeFlag flag, bool value);
    void SetFlags(const std::map<SettingTypeFlag, bool>& values);
// Each matching entry of the .def file becomes a getter and two setters, one from a typed value
// and one from parsed parameters. The member and parameter arguments are not used by this
// expansion. TYPED_VALUE_ACCESSORS has to stay defined until SetOfInstruments has included the
// .def file again.
#define TYPED_GENERAL_VALUE(name, type, valueType, member, parameter) TYPED_VALUE_ACCESSORS(name, type, valueType)
#define TYPED_GENERAL_BOARDS(name, list, parameter)                                                                    \
    std::set<std::string> Get##name() const;                                                                           \
    TypeErrorCode Set##name(const std::string& text);                                                                  \
    TypeErrorCode Set##name(const SimpleParams& params);                                                               \
    TypeErrorCode Set##name(const std::set<std::string>& boards);                                                      \
    bool IsClassIn##name(const std::string& board) const;
#include "TypedAccessors.def"
    void InitToTextConvertFunctors();

private:
    // The list is chosen by its kind at run time, so the accessors generated for the various board
    // lists can share these four helpers.
    TypeErrorCode setBoards(SettingTypeSimple list, const std::string& text);
    TypeErrorCode setBoards(SettingTypeSimple list, const std::set<std::string>& boards);
    std::set<std::string> boards(SettingTypeSimple list) const;
    bool isInBoards(SettingTypeSimple list, const std::string& board) const;

    std::map<SettingTypeFlag, bool> flags;
    // Despite its name this holds a BTMarginTypeNum, a whole number from 0 to 5.
    BTMarginTypeNum creditLag;
    MainCurrencyText mainCurr;
    // One list for each kind of setting instead of a member for each; within a list the boards are
    // unique and ordered by their bytes.
    std::map<SettingTypeSimple, BoardList> boardLists;
    BTMinMarginCalcRateNum minMarginCalcRate;
};

// Look at found before using the rest: a default-built result already carries risk 1.0 and
// trendSame, which could equally be the values of a real dependent instrument.
struct RiskAndTrend
{
    bool found = false;
    double relativeRisk = 1.0;
    Enum_TrendToBaseBoard trend = trendSame;
};

class SetOfInstruments : public ISavedSections, public IComplexSettingSection
{
public:
    // There is no default constructor, so operator[] of a map of sets does not compile; entries
    // have to be added with emplace or insert and looked up with find or at.
    explicit SetOfInstruments(const std::string& baseIndicator);
    SetOfInstruments(const SetOfInstruments& other);
    SetOfInstruments& operator=(const SetOfInstruments& other);

    void CopySetParams(const SetOfInstruments& other);
#define TYPED_SET_VALUE(name, type, valueType, member, parameter) TYPED_VALUE_ACCESSORS(name, type, valueType)
#include "TypedAccessors.def"
#undef TYPED_VALUE_ACCESSORS
    double GetThresMarginCoeff() const;
    TypeErrorCode SetThresMarginCoeff(double value);
    bool GetDerivativesAutoInclusion() const;
    // Three types meet here: an int comes in, an unsigned is kept and a bool is given out. A -1
    // assigned without a check would become a large positive number and read as true, so the range
    // has to be tested before the value is stored.
    TypeErrorCode SetDerivativesAutoInclusion(int value);
    std::pair<double, double> GetVolatilityChangeScenariosSettings() const;
    TypeErrorCode SetVolatilityChangeScenarios(double first, double second);
    bool IsDependedInstr(const std::string& code) const;
    RiskAndTrend GetRiskAndTrendByInstrument(const std::string& code) const;
    TypeErrorCode SetRiskAndTrendByInstrument(const std::string& code, double relativeRisk,
                                              Enum_TrendToBaseBoard trend);
    TypeErrorCode SetDependedInstruments(const ComplexSettingParams& params);
    TypeErrorCode SetAllDependedInstruments(const std::set<ComplexSettingParams>& settings, bool continueOnError);
    std::set<ComplexKeyVal::Primitive> GetAllDependedInstruments() const;
    std::set<std::string> GetAllInstruments() const;
    void InitToTextConvertFunctors();

private:
    void copyValues(const SetOfInstruments& other);

    // A constructor cannot return an error code, and a name of more than 13 bytes is refused by
    // Set, which leaves the BTInstrument default in place.
    BaseIndicatorText baseIndicator;
    DependedInstrumentList dependedInstruments;
    BTNettingTypeNum nettingType;
    // Unlike nettingType, this is a bare double that refuses nothing itself. Change it through its
    // setter, which can report an error code, not directly.
    double thresMarginCoeff = BTThresMarginCoeff::defaultValue;
    unsigned derivativesAutoInclusion = 0;
    std::pair<double, double> volatilityChangeScenarios{0.0, 0.0};
};

class MarginTemplate : public ISavedSections
{
public:
    MarginTemplate() = default;
    // The base is built afresh instead of copied, so the new template starts with no text
    // functions and takes over the flags only.
    MarginTemplate(const MarginTemplate& other) : ISavedSections(), flags(other.flags) {}
    // The target keeps its own text functions; only the flags are replaced.
    MarginTemplate& operator=(const MarginTemplate& other)
    {
        flags = other.flags;
        return *this;
    }

    bool GetFlag(SettingTypeFlag flag) const;
    void SetFlag(SettingTypeFlag flag, bool value);
    void SetFlags(const std::map<SettingTypeFlag, bool>& values);

private:
    std::map<SettingTypeFlag, bool> flags;
};
} // namespace DLTypes

namespace DL
{
class Storage
{
public:
    // Tells how to read the name beside it in a Registration. Neither value is 0, so a
    // value-initialised Registration, such as operator[] creates for an absent key, matches
    // neither of them.
    enum USING_SETTING_TYPE
    {
        ByMarginTemplate = 1,
        ByClientSection = 2,
    };
    using Registration = std::pair<USING_SETTING_TYPE, std::string>;
    using SetMap = std::map<TemplateSectionParams, DLTypes::SetOfInstruments>;

    // reader is the hub's TIniParser.
    explicit Storage(void* reader);
    // The load argument has no default, so a path alone does not select this constructor: a char*
    // would convert to the void* of the other one, and a const char* would not compile.
    Storage(const char* path, bool load);

    bool LoadSettingsFromParser();

    const DLTypes::General& GetGeneralSection() const { return general; }
    std::map<std::string, DLTypes::SetOfInstruments> GetEffectiveSetOfInstruments(
        const std::string& client, double leverage, const unsigned short* templateId) const;
    const DLTypes::MarginTemplate* GetMarginTemplate(const std::string& client, double leverage,
                                                     const unsigned short* templateId) const;
    bool GetEffectiveFuturesDiscountFromCollateralAmount(const std::string& client, double leverage,
                                                         const unsigned short* templateId) const;
    const DLTypes::MarginTemplate* GetMarginTemplateByName(const std::string& name) const;
    // Builds a new map keyed by plain names on each call, because the stored map is keyed by
    // TemplateSectionParams. For a single set, the overload below avoids copying them all.
    std::map<std::string, DLTypes::SetOfInstruments> GetSetOfInstruments() const;
    const DLTypes::SetOfInstruments* GetSetOfInstruments(const std::string& setName) const;
    std::map<std::string, DLTypes::SetOfInstruments> GetSetOfInstrumentsByTemplate(
        const std::string& templateName) const;
    const DLTypes::SetOfInstruments* GetSetOfInstrumentsByTemplate(const std::string& templateName,
                                                                   const std::string& setName) const;
    std::map<std::string, DLTypes::SetOfInstruments> GetSetOfInstrumentsByTemplateEx(
        const std::string& templateName) const;
    // Takes the map as an argument so that one search can serve both globalSets and templateSets.
    const DLTypes::SetOfInstruments* fSearchSetOfInstrumentSect(const SetMap& sets,
                                                                const TemplateSectionParams& key) const;

    void SetFlagToGeneralSection(SettingTypeFlag flag, bool value);
    void AddSetOfInstruments(const std::string& setName);
    void AddSetOfInstrumentsByTemplate(const std::string& templateName, const std::string& setName);
    void RemoveSetOfInstruments(const std::string& setName);
    void RemoveSetOfInstrumentsByTemplate(const std::string& templateName, const std::string& setName);
    // The set of a margin template, or for an empty template name the
    // global set, to change in place; null when the model has none.
    DLTypes::SetOfInstruments* EditSetOfInstruments(const std::string& templateName, const std::string& setName);
    void AddMarginTemplateToMapOfMarginTemplates(const std::string& name);
    void RemoveMarginTemplateToMapOfMarginTemplates(const std::string& name);
    // The spelling the model holds of a margin template named in any case;
    // the name itself when it holds none.
    std::string MarginTemplateSpelling(const std::string& name) const;
    // A flag of the margin template of that name in any case; nothing
    // for a template the model does not hold.
    void SetFlagToMarginTemplate(const std::string& name, SettingTypeFlag flag, bool value);
    // The margin template, its own sets and the clients, leverages and
    // identifiers that find it, under the new name.
    void RenameMarginTemplate(const std::string& oldName, const std::string& newName);

private:
    // Takes the same three criteria as the public queries about a client. The first part of the
    // Registration says how its second, the name, is to be read.
    const Registration* resolve(const std::string& client, double leverage, const unsigned short* templateId) const;
    void loadSets(TemplateSectionName kind, TemplateSectionParam scope,
                  std::map<std::string, std::set<std::string>>& usedByScope);
    void loadMarginTemplates();

    // Declared first, so it is constructed before the model's sections and destroyed after them.
    Parser parser;
    DLTypes::General general;
    // A std::map leaves its other elements in place when one is added or erased, so a pointer to a
    // stored set stays valid until that set itself is removed or the map is cleared.
    SetMap globalSets;
    SetMap templateSets;
    // Keys compare byte by byte, so letter case matters; MarginTemplateSpelling turns a name in
    // any case into the stored spelling for an exact lookup.
    std::map<std::string, DLTypes::MarginTemplate> mapOfMarginTemplates;
    // Here and in the two maps below, a Registration holds its name as a string of its own, not as
    // a link to the template. A rename therefore has to change all three maps as well as the
    // templates and their sets.
    std::map<std::string, Registration> clientSettings;
    // Two leverages are the same key when the comparer puts neither before the other, not when ==
    // holds, so look them up through the map and not by comparing doubles.
    std::map<double, Registration, BT::LeverageComparer> leverageSettings;
    std::map<uint16_t, Registration> templateIdSettings;
};
} // namespace DL
