#include "TemplateRules.h"

namespace
{
TemplatePartDesc ownerPart()
{
    return {"", false, true, "cl", tspOwnerName};
}

TemplatePartDesc setPart()
{
    return {"", false, false, "", tspSetName};
}

TemplatePartDesc wordPart(const char* word)
{
    return {word, true, false, "", tspFixedWord};
}

std::regex compile(const char* pattern)
{
    return std::regex(pattern, std::regex::ECMAScript | std::regex::icase);
}
} // namespace

#define TEMPLATE_RULE(kind, patternName, pattern, ...) const std::regex patternName = compile(pattern);
#include "EngineConstants.def"
#undef TEMPLATE_RULE

#define TEMPLATE_PART_OWNER ownerPart()
#define TEMPLATE_PART_SET setPart()
#define TEMPLATE_PART_WORD(word) wordPart(word)
const std::vector<TemplateRule> allTemplateRules = {
#define TEMPLATE_RULE(kind, patternName, pattern, ...) {kind, patternName, {__VA_ARGS__}},
#include "EngineConstants.def"
#undef TEMPLATE_RULE
};
#undef TEMPLATE_PART_OWNER
#undef TEMPLATE_PART_SET
#undef TEMPLATE_PART_WORD

namespace Parser
{
TemplateSectionName IsSectionTemplate(const std::string& name, TemplateSectionParams& params)
{
    params.clear();
    if (name.empty())
    {
        return tsnNotTemplate;
    }
    for (const TemplateRule& rule : allTemplateRules)
    {
        std::smatch match;
        // The patterns are anchored; text after the last group is allowed.
        if (!std::regex_search(name, match, rule.pattern))
        {
            continue;
        }
        for (size_t i = 0; i < rule.parts.size() && i + 1 < match.size(); ++i)
        {
            const TemplatePartDesc& part = rule.parts[i];
            if (part.isFixedWord)
            {
                continue;
            }
            std::string text = match[i + 1].str();
            if (part.isPrefixed)
            {
                text.erase(0, std::min(text.size(), part.prefix.size()));
            }
            params.emplace_back(part.param, text);
        }
        return rule.kind;
    }
    return tsnNotTemplate;
}
} // namespace Parser
