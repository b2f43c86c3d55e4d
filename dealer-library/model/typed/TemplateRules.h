// Recognition of template section names by the typed settings model: the
// three rules of margin templates and sets of instruments, compiled once
// when the module loads and shared read-only by every thread.
#pragma once

// GCC 12 reports a false "may be used uninitialized" inside the standard
// library's own regular-expression code when it is built with sanitizers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif
#include <string>
#include <utility>
#include <vector>

#include "EnumRows.h"

#include "TemplateSectionKinds.def"

struct TemplatePartDesc
{
    std::string text;
    bool isFixedWord;
    bool isPrefixed;
    std::string prefix;
    TemplateSectionParam param;
};

struct TemplateRule
{
    TemplateSectionName kind;
    std::regex pattern;
    std::vector<TemplatePartDesc> parts;
};

using TemplateSectionParams = std::vector<std::pair<TemplateSectionParam, std::string>>;

extern const std::regex rxMarginTemplate;
extern const std::regex rxSetOfInstruments;
extern const std::regex rxSetOfInstrumentsTemplate;
extern const std::vector<TemplateRule> allTemplateRules;

namespace Parser
{
// The kind of a section name and, for each part that is not a fixed word,
// (parameter, text). The first rule whose pattern matches from the first
// character wins; no match or an empty name gives tsnNotTemplate and no
// parameters.
TemplateSectionName IsSectionTemplate(const std::string& name, TemplateSectionParams& params);
} // namespace Parser
