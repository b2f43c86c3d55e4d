// The typed settings parser: the fixed schema of the General section, the
// sets of instruments and the margin templates; the reader that walks a
// library's sections and stores each recognised line as raw texts; and the
// queries that hand those texts to the typed model with their parameter
// ids. One parser per typed model, filled and read by one thread.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BaseTypes.h"
#include "TemplateRules.h"

class TIniParser;

// Kind 2 of the template kinds: no naming rule yields it.
constexpr TemplateSectionName tsnClientSection = static_cast<TemplateSectionName>(2);

struct CaseUnSensetive
{
    static bool nocase_compare(unsigned char a, unsigned char b);
    bool operator()(const std::string& a, const std::string& b) const;
};

struct SectionDescription
{
    std::map<std::string, std::pair<SettingTypeFlag, bool>> flags;
    std::map<std::string, std::pair<SettingTypeSimple, SettingParameterID>> oldSimple;
    std::map<SimpleSettingSyntax, SettingTypeSimple> simple;
    std::map<ComplexSettingSyntax, SettingTypeComplex> complex;
};

struct SectionTree
{
    std::set<SettingTypeFlag> flags;
    std::map<SettingTypeSimple, SettingParameterID> simple;
    std::map<SettingTypeSimple, std::vector<SettingParameterID>> simpleN;
    std::map<SettingTypeComplex, std::pair<std::vector<SettingParameterID>, std::vector<SettingParameterID>>> complex;
};

// One complex line: ordered by its key texts alone.
struct SettingText
{
    std::vector<std::string> keyParts;
    std::vector<std::string> valueParts;

    bool operator<(const SettingText& other) const { return keyParts < other.keyParts; }
};

struct SectionText
{
    std::map<SettingTypeFlag, std::string> flags;
    std::map<SettingTypeSimple, std::vector<std::string>> simple;
    std::map<SettingTypeComplex, std::set<SettingText>> complex;

    bool Empty() const { return flags.empty() && simple.empty() && complex.empty(); }
};

struct IniFileSectionText
{
    std::string name;
    std::vector<std::string> lines;
};

struct TemplateSectionNameInfo
{
    using _TmpParameters = TemplateSectionParams;

    TemplateSectionName name = tsnNotTemplate;
    _TmpParameters params;
};

using SimpleParams = std::vector<std::pair<SettingParameterID, std::string>>;

// One complex setting with its parameter ids; ordered by the key alone.
struct ComplexSettingParams
{
    SimpleParams keyParams;
    SimpleParams valueParams;

    bool operator<(const ComplexSettingParams& other) const { return keyParams < other.keyParams; }
};

namespace TOOLS
{
// The name<value> arguments of text from start on, ids Undefined; empty
// when any token is malformed.
std::vector<Argument> GetSettingArgs(const std::string& text, size_t start);
// Appends the arguments; false at the first empty, unknown or repeated one
// (those before it stay).
bool FillParsedSetting(std::vector<Argument> args, ParsedSetting& out);
} // namespace TOOLS

bool IsSettingArgCorrect(const std::string& token, size_t lt, size_t gt);
std::pair<std::string, size_t> TruncBegin(const std::string& s);
bool IsStringWithoutSpace(const std::string& s, size_t pos, size_t n);
bool IsStringOnlySpace(const std::string& s, size_t pos, size_t n);

namespace DL
{
class Parser
{
public:
    void InitParser();

    // ---- schema lookups ----
    const SectionDescription& GetGlobalSectionDescription(GlobalNameID id) const;
    const SectionDescription& GetTemplateSectionDescription(TemplateSectionName kind) const;
    bool IsGlobalSectionRepeat(GlobalNameID id) const;
    GlobalNameID IsSectionGlobal(const std::string& name) const;
    SettingParameterID GetParamIdByName(const std::string& name) const;
    SettingTypeFlag IsFlagSetting(const std::string& key,
                                  const std::map<std::string, std::pair<SettingTypeFlag, bool>>& flags) const;
    const std::pair<SettingTypeSimple, SettingParameterID>& IsOldSimpleSetting(
        const std::string& key,
        const std::map<std::string, std::pair<SettingTypeSimple, SettingParameterID>>& map) const;
    SettingTypeSimple IsSimpleSetting(const std::string& key, const SettingArgs& args,
                                      const std::map<SimpleSettingSyntax, SettingTypeSimple>& simple) const;
    SimpleParams GetTemplateSectionSetting(SettingTypeSimple type,
                                           const std::map<SettingTypeSimple, SettingParameterID>& simple,
                                           const std::vector<std::string>& texts) const;
    SimpleParams GetTemplateSectionSetting(SettingTypeSimple type,
                                           const std::map<SettingTypeSimple, std::vector<SettingParameterID>>& simpleN,
                                           const std::vector<std::string>& texts) const;
    std::set<ComplexSettingParams> GetTemplateSectionSetting(
        SettingTypeComplex kind,
        const std::map<SettingTypeComplex, std::pair<std::vector<SettingParameterID>, std::vector<SettingParameterID>>>&
            table,
        const std::set<SettingText>& lines) const;

    // ---- line parser ----
    void ParseSettingLine(const std::pair<std::string, std::string>& keyValue, const SectionDescription& description,
                          SectionText& text) const;
    SettingTypeComplex IsComplexSetting(ParsedSetting& keySetting, const SettingArgs& valueArgs,
                                        const std::map<ComplexSettingSyntax, SettingTypeComplex>& syntaxes,
                                        const std::string& key) const;
    void SaveTextData(SectionText& text, SettingTypeFlag kind, const std::string& value) const;
    void SaveTextData(SectionText& text, SettingTypeSimple kind, const std::vector<std::string>& values) const;
    void SaveTextData(SectionText& text, SettingTypeComplex kind, const std::vector<std::string>& keyParts,
                      const std::vector<std::string>& valueParts) const;

    // ---- section reader ----
    // source is the hub's TIniParser; null does nothing.
    void ParseIniFile(void* source);
    void ParseIniFile(const char* path);
    static std::vector<IniFileSectionText> ReadIniFile(const char* path);
    std::pair<std::string, std::string> StringToKeyValue(const std::string& line) const;
    TemplateSectionNameInfo IsSectionTemplate(const std::string& name) const;
    bool IsTemplateSectionRepeat(const TemplateSectionNameInfo& info) const;
    void ParseGlobalIniSection(GlobalNameID id, const std::vector<std::string>& lines);
    void ParseGlobalIniSection(GlobalNameID id, const std::map<std::string, std::string>& pairs);
    void ParseTemplateIniSection(const TemplateSectionNameInfo& info, const std::vector<std::string>& lines);
    void ParseTemplateIniSection(const TemplateSectionNameInfo& info, const std::map<std::string, std::string>& pairs);

    // ---- text output ----
    std::map<SettingTypeFlag, bool> GetGlobalFlagSettingText(GlobalNameID id) const;
    std::map<SettingTypeSimple, SimpleParams> GetGlobalSimpleSettingText(GlobalNameID id) const;
    std::map<SettingTypeComplex, std::set<ComplexSettingParams>> GetGlobalComplexSettingText(GlobalNameID id) const;
    std::map<SettingTypeFlag, bool> GetTemplateFlagSettingText(TemplateSectionName kind,
                                                               const TemplateSectionParams& params) const;
    std::map<SettingTypeSimple, SimpleParams> GetTemplateSimpleSettingText(TemplateSectionName kind,
                                                                           const TemplateSectionParams& params) const;
    std::map<SettingTypeComplex, std::set<ComplexSettingParams>> GetTemplateComplexSettingText(
        TemplateSectionName kind, const TemplateSectionParams& params) const;
    std::set<TemplateSectionParams> GetTemplateTypeExamples(TemplateSectionName kind) const;

    static const SectionDescription EMPTY_SEC_DESC;
    static const std::pair<SettingTypeSimple, SettingParameterID> OLD_SIMPLE_SETTING_EMPTY;

private:
    template <typename Pairs>
    void parseGlobal(GlobalNameID id, const Pairs& pairs);
    template <typename Pairs>
    void parseLines(const SectionDescription& description, const Pairs& pairs, SectionText& text) const;
    std::vector<Argument> argumentsWithIds(const std::string& text) const;
    const SectionText* templateText(TemplateSectionName kind, const TemplateSectionParams& params) const;

    std::map<std::string, GlobalNameID, CaseUnSensetive> globalNames;
    std::map<GlobalNameID, SectionDescription> globalDescriptions;
    std::map<GlobalNameID, SectionTree> globalTrees;
    std::map<TemplateSectionName, std::vector<TemplateSectionParam>> templateParams;
    std::map<TemplateSectionName, SectionDescription> templateDescriptions;
    std::map<TemplateSectionName, SectionTree> templateTrees;
    std::map<std::string, SettingParameterID, CaseUnSensetive> paramNames;

    std::map<GlobalNameID, SectionText> globalTexts;
    std::map<TemplateSectionName, std::map<TemplateSectionParams, SectionText>> templateTexts;
};
} // namespace DL
