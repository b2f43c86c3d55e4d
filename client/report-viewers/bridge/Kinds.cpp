// Report kinds, languages, titles and the form's texts.
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Bridge.h"
#include "Win32Linux.h"

namespace pelmarch
{
namespace
{
constexpr int ANY = -1;
using TitleForm::T1;
using TitleForm::T2;
using TitleForm::T3;
using TitleForm::T4;

const ReportKind kKinds[] = {
#define REPORT_KIND(type, subtype, file, root, key, form, after) {type, subtype, file, root, key, form, after},
#include "ReportKinds.def"
#undef REPORT_KIND
};

const std::string& Param(const std::vector<std::pair<std::string, std::string>>& params, const std::string& name)
{
    for (const auto& p : params)
        if (p.first == name)
            return p.second;
    throw std::runtime_error("The report data has no " + name + " in its Params element");
}

} // namespace

const ReportKind* FindReportKind(int type, int subtype)
{
    for (const ReportKind& k : kKinds)
        if (k.type == type && (k.subtype == ANY || k.subtype == subtype))
            return &k;
    return nullptr;
}

const char* LanguageFolder(int languageId)
{
    return languageId == 1049 ? "ru" : "en";
}

void Texts::Load(const std::string& path)
{
    path_ = path;
    values_.clear();
    loadError_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        loadError_ = "Could not find the file '" + path + "'.";
        return;
    }
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        if (line.empty() || line[0] == '#')
            continue;
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string value = line.substr(eq + 1);
        values_[line.substr(0, eq)] = IsUTF8(value.c_str()) ? IconvConvert(value, false) : value;
    }
}

const std::string& Texts::Get(const std::string& key) const
{
    if (!loadError_.empty())
        throw std::runtime_error(loadError_);
    auto it = values_.find(key);
    if (it == values_.end())
        throw std::runtime_error("The text " + key + " is missing from '" + path_ + "'.");
    return it->second;
}

std::string ShortDate(const std::string& v)
{
    if (v.size() < 10)
        throw std::runtime_error("The date '" + v + "' is too short");
    return v.substr(8, 2) + "." + v.substr(5, 2) + "." + v.substr(0, 4);
}

std::string MakeTitle(const ReportKind& kind, const Texts& texts,
                      const std::vector<std::pair<std::string, std::string>>& params)
{
    const std::string& title = texts.Get(kind.titleKey);
    switch (kind.form)
    {
    case T1:
        return title;
    case T2:
        return title + " " + texts.Get("FROM") + " " + ShortDate(Param(params, "DayFrom")) + " " + texts.Get("TILL") +
               " " + ShortDate(Param(params, "DayTo"));
    case T3:
        return title + " [" + ShortDate(Param(params, "DateFrom")) + " - " + ShortDate(Param(params, "DateTo")) + "]";
    case T4:
        return title + " [" + ShortDate(Param(params, "Date")) + "]";
    }
    return title;
}

} // namespace pelmarch
