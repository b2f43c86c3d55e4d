#include "DeallerParser.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "TIniParser.h"

bool CaseUnSensetive::nocase_compare(unsigned char a, unsigned char b)
{
    return std::toupper(a) < std::toupper(b);
}

bool CaseUnSensetive::operator()(const std::string& a, const std::string& b) const
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if (nocase_compare(x, y))
        {
            return true;
        }
        if (nocase_compare(y, x))
        {
            return false;
        }
    }
    return a.size() < b.size();
}

std::pair<std::string, size_t> TruncBegin(const std::string& s)
{
    const size_t first = s.find_first_not_of(' ');
    const size_t removed = first == std::string::npos ? s.size() : first;
    return {s.substr(removed), removed};
}

bool IsStringWithoutSpace(const std::string& s, size_t pos, size_t n)
{
    if (pos >= s.size())
    {
        return true;
    }
    return s.substr(pos, n).find(' ') == std::string::npos;
}

bool IsStringOnlySpace(const std::string& s, size_t pos, size_t n)
{
    if (pos >= s.size())
    {
        return true;
    }
    return s.substr(pos, n).find_first_not_of(' ') == std::string::npos;
}

bool IsSettingArgCorrect(const std::string& token, size_t lt, size_t gt)
{
    return token.size() >= 6 && lt != std::string::npos && lt != 0 && gt != std::string::npos && gt > lt + 1 &&
           gt == token.size() - 1 && IsStringWithoutSpace(token, 0, lt);
}

namespace TOOLS
{
std::vector<Argument> GetSettingArgs(const std::string& text, size_t start)
{
    std::vector<Argument> args;
    size_t p = start;
    while (true)
    {
        const size_t ltAbs = text.find('<', p);
        const size_t gtAbs = text.find('>', p);
        const std::string raw =
            gtAbs == std::string::npos ? text.substr(std::min(p, text.size())) : text.substr(p, gtAbs - p + 1);
        const auto [token, removed] = TruncBegin(raw);
        const size_t lt = ltAbs == std::string::npos ? std::string::npos : ltAbs - p - removed;
        const size_t gt = gtAbs == std::string::npos ? std::string::npos : gtAbs - p - removed;
        if (!IsSettingArgCorrect(token, lt, gt))
        {
            return {};
        }
        args.push_back(Argument{token.substr(0, lt), token.substr(lt + 1, gt - lt - 1), SettingParameterID::Undefined});
        size_t next = gtAbs + 1;
        if (next >= text.size())
        {
            return args;
        }
        if (text[next] == ' ' || text[next] == ',')
        {
            next = FindNextWord(text, next);
            if (next == std::string::npos)
            {
                return args;
            }
        }
        p = next;
    }
}

bool FillParsedSetting(std::vector<Argument> args, ParsedSetting& out)
{
    for (const Argument& a : args)
    {
        if (!out.Add(a))
        {
            return false;
        }
    }
    return true;
}
} // namespace TOOLS

namespace DL
{
const SectionDescription Parser::EMPTY_SEC_DESC;
const std::pair<SettingTypeSimple, SettingParameterID> Parser::OLD_SIMPLE_SETTING_EMPTY = {
    SettingTypeSimple::Undefined, SettingParameterID::Undefined};

void Parser::InitParser()
{
    globalNames["General"] = GlobalNameID::General;
    templateParams[tsnSetOfInstruments] = {tspSetName};
    templateParams[tsnSetOfInstrumentsTemplate] = {tspOwnerName, tspSetName};
    templateParams[tsnMarginTemplate] = {tspOwnerName};
    templateParams[tsnClientSection] = {static_cast<TemplateSectionParam>(0)};

    paramNames.clear();
#define TYPED_PARAM_NAME(name, parameter) paramNames[name] = SettingParameterID::parameter;
#include "TypedSchema.def"

    SectionDescription general;
    SectionDescription sets;
    SectionDescription margin;
    SectionTree generalTree;
    SectionTree setsTree;
    SectionTree marginTree;
    ComplexSettingSyntax dependedSyntax;
    std::pair<std::vector<SettingParameterID>, std::vector<SettingParameterID>> dependedTree;
#define TYPED_FLAG(kind, key, flag) kind##Flags()[key] = {SettingTypeFlag::flag, false};
    auto GeneralFlags = [&]() -> auto&
    {
        return general.flags;
    };
    auto MarginTemplateFlags = [&]() -> auto&
    {
        return margin.flags;
    };
#define TYPED_OLD_SIMPLE(kind, key, simpleType, parameter)                                                             \
    kind##Old()[key] = {SettingTypeSimple::simpleType, SettingParameterID::parameter};
    auto GeneralOld = [&]() -> auto&
    {
        return general.oldSimple;
    };
    auto SetsOld = [&]() -> auto&
    {
        return sets.oldSimple;
    };
    auto MarginTemplateOld = [&]() -> auto&
    {
        return margin.oldSimple;
    };
#define TYPED_TREE_FLAG(kind, flag) kind##Tree().flags.insert(SettingTypeFlag::flag);
#define TYPED_TREE_SIMPLE(kind, simpleType, parameter)                                                                 \
    kind##Tree().simple[SettingTypeSimple::simpleType] = SettingParameterID::parameter;
    auto GeneralTree = [&]() -> auto&
    {
        return generalTree;
    };
    auto SetsTree = [&]() -> auto&
    {
        return setsTree;
    };
    auto MarginTemplateTree = [&]() -> auto&
    {
        return marginTree;
    };
#define TYPED_COMPLEX_KEY(kind, complexType, name, parameter)                                                          \
    dependedSyntax.keyArgs.push_back(SettingParameter{name, SettingParameterID::parameter});                           \
    dependedTree.first.push_back(SettingParameterID::parameter);
#define TYPED_COMPLEX_VALUE(kind, complexType, name, parameter)                                                        \
    dependedSyntax.valueArgs.push_back(SettingParameter{name, SettingParameterID::parameter});                         \
    dependedTree.second.push_back(SettingParameterID::parameter);
#include "TypedSchema.def"
    (void)GeneralTree;
    sets.complex[dependedSyntax] = SettingTypeComplex::DependedInstrument;
    setsTree.complex[SettingTypeComplex::DependedInstrument] = dependedTree;

    globalDescriptions[GlobalNameID::General] = general;
    templateDescriptions[tsnSetOfInstruments] = sets;
    templateDescriptions[tsnSetOfInstrumentsTemplate] = sets;
    templateDescriptions[tsnMarginTemplate] = margin;
    templateDescriptions[tsnClientSection] = SectionDescription();
    globalTrees[GlobalNameID::General] = generalTree;
    templateTrees[tsnSetOfInstruments] = setsTree;
    templateTrees[tsnSetOfInstrumentsTemplate] = setsTree;
    templateTrees[tsnMarginTemplate] = marginTree;
    templateTrees[tsnClientSection] = SectionTree();
}

const SectionDescription& Parser::GetGlobalSectionDescription(GlobalNameID id) const
{
    const auto it = globalDescriptions.find(id);
    return it == globalDescriptions.end() ? EMPTY_SEC_DESC : it->second;
}

const SectionDescription& Parser::GetTemplateSectionDescription(TemplateSectionName kind) const
{
    const auto it = templateDescriptions.find(kind);
    return it == templateDescriptions.end() ? EMPTY_SEC_DESC : it->second;
}

bool Parser::IsGlobalSectionRepeat(GlobalNameID id) const
{
    return globalTexts.count(id) != 0;
}

GlobalNameID Parser::IsSectionGlobal(const std::string& name) const
{
    const auto it = globalNames.find(name);
    return it == globalNames.end() ? GlobalNameID::Undefined : it->second;
}

SettingParameterID Parser::GetParamIdByName(const std::string& name) const
{
    const auto it = paramNames.find(name);
    return it == paramNames.end() ? SettingParameterID::Undefined : it->second;
}

SettingTypeFlag Parser::IsFlagSetting(const std::string& key,
                                      const std::map<std::string, std::pair<SettingTypeFlag, bool>>& flags) const
{
    const auto it = flags.find(key);
    return it == flags.end() ? SettingTypeFlag::Undefined : it->second.first;
}

const std::pair<SettingTypeSimple, SettingParameterID>& Parser::IsOldSimpleSetting(
    const std::string& key, const std::map<std::string, std::pair<SettingTypeSimple, SettingParameterID>>& map) const
{
    const auto it = map.find(key);
    return it == map.end() ? OLD_SIMPLE_SETTING_EMPTY : it->second;
}

SettingTypeSimple Parser::IsSimpleSetting(const std::string& key, const SettingArgs& args,
                                          const std::map<SimpleSettingSyntax, SettingTypeSimple>& simple) const
{
    const auto it = simple.find(SimpleSettingSyntax{key, args});
    return it == simple.end() ? SettingTypeSimple::Undefined : it->second;
}

SimpleParams Parser::GetTemplateSectionSetting(SettingTypeSimple type,
                                               const std::map<SettingTypeSimple, SettingParameterID>& simple,
                                               const std::vector<std::string>& texts) const
{
    const auto it = simple.find(type);
    if (it == simple.end() || texts.size() != 1)
    {
        return {};
    }
    return {{it->second, texts.front()}};
}

SimpleParams Parser::GetTemplateSectionSetting(
    SettingTypeSimple type, const std::map<SettingTypeSimple, std::vector<SettingParameterID>>& simpleN,
    const std::vector<std::string>& texts) const
{
    const auto it = simpleN.find(type);
    if (it == simpleN.end() || texts.size() != it->second.size())
    {
        return {};
    }
    SimpleParams result;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        result.emplace_back(it->second[i], texts[i]);
    }
    return result;
}

std::set<ComplexSettingParams> Parser::GetTemplateSectionSetting(
    SettingTypeComplex kind,
    const std::map<SettingTypeComplex, std::pair<std::vector<SettingParameterID>, std::vector<SettingParameterID>>>&
        table,
    const std::set<SettingText>& lines) const
{
    std::set<ComplexSettingParams> result;
    const auto it = table.find(kind);
    if (it == table.end())
    {
        return result;
    }
    const auto& [keyIds, valueIds] = it->second;
    for (const SettingText& line : lines)
    {
        if (line.keyParts.size() != keyIds.size() || line.valueParts.size() != valueIds.size())
        {
            continue;
        }
        ComplexSettingParams params;
        for (size_t i = 0; i < keyIds.size(); ++i)
        {
            params.keyParams.emplace_back(keyIds[i], line.keyParts[i]);
        }
        for (size_t i = 0; i < valueIds.size(); ++i)
        {
            params.valueParams.emplace_back(valueIds[i], line.valueParts[i]);
        }
        result.insert(std::move(params));
    }
    return result;
}

std::vector<Argument> Parser::argumentsWithIds(const std::string& text) const
{
    std::vector<Argument> args = TOOLS::GetSettingArgs(text, 0);
    for (Argument& a : args)
    {
        a.id = GetParamIdByName(a.name);
    }
    return args;
}

void Parser::ParseSettingLine(const std::pair<std::string, std::string>& keyValue,
                              const SectionDescription& description, SectionText& text) const
{
    const auto& [key, value] = keyValue;
    const SettingTypeFlag flag = IsFlagSetting(key, description.flags);
    if (flag != SettingTypeFlag::Undefined)
    {
        SaveTextData(text, flag, value);
        return;
    }
    const SettingTypeSimple oldSimple = IsOldSimpleSetting(key, description.oldSimple).first;
    if (oldSimple != SettingTypeSimple::Undefined)
    {
        SaveTextData(text, oldSimple, std::vector<std::string>{value});
        return;
    }
    ParsedSetting valueSetting;
    if (!TOOLS::FillParsedSetting(argumentsWithIds(value), valueSetting))
    {
        return;
    }
    const SettingArgs valueArgs = valueSetting.AsSettingArgs();
    const SettingTypeSimple simple = IsSimpleSetting(key, valueArgs, description.simple);
    if (simple != SettingTypeSimple::Undefined)
    {
        SaveTextData(text, simple, valueSetting.AsSettingPartText());
        return;
    }
    ParsedSetting keySetting;
    // A key with an unusable argument keeps what was read before it.
    TOOLS::FillParsedSetting(argumentsWithIds(key), keySetting);
    const SettingTypeComplex complex = IsComplexSetting(keySetting, valueArgs, description.complex, key);
    if (complex == SettingTypeComplex::Undefined)
    {
        return;
    }
    SaveTextData(text, complex, keySetting.AsSettingPartText(), valueSetting.AsSettingPartText());
}

SettingTypeComplex Parser::IsComplexSetting(ParsedSetting& keySetting, const SettingArgs&,
                                            const std::map<ComplexSettingSyntax, SettingTypeComplex>& syntaxes,
                                            const std::string& key) const
{
    // The syntaxes are ordered by their number of key parameters alone.
    ComplexSettingSyntax probe;
    if (!keySetting.Empty())
    {
        probe.keyArgs.resize(keySetting.Arguments().size());
        const auto it = syntaxes.find(probe);
        return it == syntaxes.end() ? SettingTypeComplex::Undefined : it->second;
    }
    probe.keyArgs.resize(1);
    const auto it = syntaxes.find(probe);
    if (it == syntaxes.end())
    {
        return SettingTypeComplex::Undefined;
    }
    const SettingParameter& only = it->first.keyArgs.front();
    keySetting.Add(Argument{only.name, key, only.id});
    return it->second;
}

void Parser::SaveTextData(SectionText& text, SettingTypeFlag kind, const std::string& value) const
{
    text.flags[kind] = value;
}

void Parser::SaveTextData(SectionText& text, SettingTypeSimple kind, const std::vector<std::string>& values) const
{
    text.simple[kind] = values;
}

void Parser::SaveTextData(SectionText& text, SettingTypeComplex kind, const std::vector<std::string>& keyParts,
                          const std::vector<std::string>& valueParts) const
{
    text.complex[kind].insert(SettingText{keyParts, valueParts});
}

std::pair<std::string, std::string> Parser::StringToKeyValue(const std::string& line) const
{
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
    {
        return {};
    }
    return {line.substr(0, equals), line.substr(equals + 1)};
}

TemplateSectionNameInfo Parser::IsSectionTemplate(const std::string& name) const
{
    TemplateSectionNameInfo info;
    info.name = ::Parser::IsSectionTemplate(name, info.params);
    return info;
}

bool Parser::IsTemplateSectionRepeat(const TemplateSectionNameInfo& info) const
{
    const auto kind = templateTexts.find(info.name);
    return kind != templateTexts.end() && kind->second.count(info.params) != 0;
}

template <typename Pairs>
void Parser::parseLines(const SectionDescription& description, const Pairs& pairs, SectionText& text) const
{
    for (const auto& item : pairs)
    {
        if constexpr (std::is_same_v<Pairs, std::vector<std::string>>)
        {
            ParseSettingLine(StringToKeyValue(item), description, text);
        }
        else
        {
            ParseSettingLine({item.first, item.second}, description, text);
        }
    }
}

template <typename Pairs>
void Parser::parseGlobal(GlobalNameID id, const Pairs& pairs)
{
    const auto description = globalDescriptions.find(id);
    if (id == GlobalNameID::Undefined || description == globalDescriptions.end())
    {
        return;
    }
    SectionText& text = globalTexts[id];
    parseLines(description->second, pairs, text);
    if (text.Empty())
    {
        globalTexts.erase(id);
    }
}

void Parser::ParseGlobalIniSection(GlobalNameID id, const std::vector<std::string>& lines)
{
    parseGlobal(id, lines);
}

void Parser::ParseGlobalIniSection(GlobalNameID id, const std::map<std::string, std::string>& pairs)
{
    parseGlobal(id, pairs);
}

namespace
{
template <typename Texts, typename Pairs, typename ParseFn>
void parseTemplateInstance(Texts& templateTexts, const TemplateSectionNameInfo& info, const Pairs& pairs, ParseFn parse)
{
    const bool kindExisted = templateTexts.count(info.name) != 0;
    auto& instances = templateTexts[info.name];
    SectionText& text = instances[info.params];
    parse(pairs, text);
    if (!text.Empty())
    {
        return;
    }
    if (!kindExisted)
    {
        templateTexts.erase(info.name);
    }
    else
    {
        instances.erase(info.params);
    }
}
} // namespace

void Parser::ParseTemplateIniSection(const TemplateSectionNameInfo& info, const std::vector<std::string>& lines)
{
    const auto description = templateDescriptions.find(info.name);
    if (info.name == tsnNotTemplate || description == templateDescriptions.end())
    {
        return;
    }
    parseTemplateInstance(templateTexts, info, lines,
                          [&](const auto& p, SectionText& text) { parseLines(description->second, p, text); });
}

void Parser::ParseTemplateIniSection(const TemplateSectionNameInfo& info,
                                     const std::map<std::string, std::string>& pairs)
{
    const auto description = templateDescriptions.find(info.name);
    if (info.name == tsnNotTemplate || description == templateDescriptions.end())
    {
        return;
    }
    parseTemplateInstance(templateTexts, info, pairs,
                          [&](const auto& p, SectionText& text) { parseLines(description->second, p, text); });
}

void Parser::ParseIniFile(void* source)
{
    if (source == nullptr)
    {
        return;
    }
    auto* reader = static_cast<TIniParser*>(source);
    std::map<std::string, std::string> pairs;
    for (auto it = reader->GetIniSectionsBegin(); it != reader->GetIniSectionsEnd(); ++it)
    {
        const std::string& name = it->first;
        pairs.clear();
        pairs.insert(it->second.begin(), it->second.end());
        const GlobalNameID global = IsSectionGlobal(name);
        if (global != GlobalNameID::Undefined && !IsGlobalSectionRepeat(global))
        {
            ParseGlobalIniSection(global, pairs);
            continue;
        }
        const TemplateSectionNameInfo info = IsSectionTemplate(name);
        if (info.name == tsnNotTemplate || IsTemplateSectionRepeat(info))
        {
            continue;
        }
        ParseTemplateIniSection(info, pairs);
    }
}

void Parser::ParseIniFile(const char* path)
{
    for (const IniFileSectionText& section : ReadIniFile(path))
    {
        const GlobalNameID global = IsSectionGlobal(section.name);
        if (global != GlobalNameID::Undefined && !IsGlobalSectionRepeat(global))
        {
            ParseGlobalIniSection(global, section.lines);
            continue;
        }
        const TemplateSectionNameInfo info = IsSectionTemplate(section.name);
        if (info.name == tsnNotTemplate || IsTemplateSectionRepeat(info))
        {
            continue;
        }
        ParseTemplateIniSection(info, section.lines);
    }
}

std::vector<IniFileSectionText> Parser::ReadIniFile(const char* path)
{
    std::vector<IniFileSectionText> result;
    std::ifstream in(path == nullptr ? "" : path, std::ios::binary);
    IniFileSectionText current;
    // A file that does not open or stops reading gives what was read so far.
    std::string line;
    while (in && std::getline(in, line))
    {
        const size_t open = line.find('[');
        const size_t close = line.find(']');
        if (open != std::string::npos && close != std::string::npos && close > open)
        {
            if (!current.name.empty())
            {
                result.push_back(std::move(current));
            }
            current = IniFileSectionText{line.substr(open + 1, close - open - 1), {}};
            continue;
        }
        if (!current.name.empty() && !line.empty() && line.find('=') != std::string::npos)
        {
            current.lines.push_back(line);
        }
    }
    result.push_back(std::move(current));
    return result;
}

namespace
{
std::map<SettingTypeFlag, bool> flagsOf(const SectionTree* tree, const SectionDescription* description,
                                        const SectionText* text)
{
    std::map<SettingTypeFlag, bool> result;
    if (tree == nullptr || description == nullptr || text == nullptr)
    {
        return result;
    }
    for (const auto& [flag, value] : text->flags)
    {
        result[flag] = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)) != 0;
    }
    for (const auto& [key, entry] : description->flags)
    {
        result.emplace(entry.first, entry.second);
    }
    return result;
}

template <typename M, typename K>
const typename M::mapped_type* findIn(const M& map, const K& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
} // namespace

const SectionText* Parser::templateText(TemplateSectionName kind, const TemplateSectionParams& params) const
{
    const auto* instances = findIn(templateTexts, kind);
    return instances == nullptr ? nullptr : findIn(*instances, params);
}

std::map<SettingTypeFlag, bool> Parser::GetGlobalFlagSettingText(GlobalNameID id) const
{
    return flagsOf(findIn(globalTrees, id), findIn(globalDescriptions, id), findIn(globalTexts, id));
}

std::map<SettingTypeFlag, bool> Parser::GetTemplateFlagSettingText(TemplateSectionName kind,
                                                                   const TemplateSectionParams& params) const
{
    return flagsOf(findIn(templateTrees, kind), findIn(templateDescriptions, kind), templateText(kind, params));
}

namespace
{
template <typename ParserT>
std::map<SettingTypeSimple, SimpleParams> simpleOf(const ParserT& parser, const SectionTree* tree,
                                                   const SectionText* text)
{
    std::map<SettingTypeSimple, SimpleParams> result;
    if (tree == nullptr || text == nullptr)
    {
        return result;
    }
    for (const auto& [kind, texts] : text->simple)
    {
        SimpleParams params = parser.GetTemplateSectionSetting(kind, tree->simple, texts);
        if (!params.empty())
        {
            result[kind] = std::move(params);
        }
    }
    return result;
}

template <typename ParserT>
std::map<SettingTypeComplex, std::set<ComplexSettingParams>> complexOf(const ParserT& parser, const SectionTree* tree,
                                                                       const SectionText* text)
{
    std::map<SettingTypeComplex, std::set<ComplexSettingParams>> result;
    if (tree == nullptr || text == nullptr)
    {
        return result;
    }
    for (const auto& [kind, lines] : text->complex)
    {
        std::set<ComplexSettingParams> params = parser.GetTemplateSectionSetting(kind, tree->complex, lines);
        if (!params.empty())
        {
            result[kind] = std::move(params);
        }
    }
    return result;
}
} // namespace

std::map<SettingTypeSimple, SimpleParams> Parser::GetGlobalSimpleSettingText(GlobalNameID id) const
{
    return simpleOf(*this, findIn(globalTrees, id), findIn(globalTexts, id));
}

std::map<SettingTypeSimple, SimpleParams> Parser::GetTemplateSimpleSettingText(
    TemplateSectionName kind, const TemplateSectionParams& params) const
{
    return simpleOf(*this, findIn(templateTrees, kind), templateText(kind, params));
}

std::map<SettingTypeComplex, std::set<ComplexSettingParams>> Parser::GetGlobalComplexSettingText(GlobalNameID id) const
{
    return complexOf(*this, findIn(globalTrees, id), findIn(globalTexts, id));
}

std::map<SettingTypeComplex, std::set<ComplexSettingParams>> Parser::GetTemplateComplexSettingText(
    TemplateSectionName kind, const TemplateSectionParams& params) const
{
    return complexOf(*this, findIn(templateTrees, kind), templateText(kind, params));
}

std::set<TemplateSectionParams> Parser::GetTemplateTypeExamples(TemplateSectionName kind) const
{
    std::set<TemplateSectionParams> result;
    if (const auto* instances = findIn(templateTexts, kind))
    {
        for (const auto& [params, text] : *instances)
        {
            result.insert(params);
        }
    }
    return result;
}
} // namespace DL
