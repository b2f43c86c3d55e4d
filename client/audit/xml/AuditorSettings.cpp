#include "AuditorSettings.h"

#include "XmlFiles.h"
#include "XmlParser.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace
{

using Library::Xml::ElementNode;
using Maudit::CInfoAuditLogFilter;

constexpr const char* TIME_FORMAT = "%04hd.%02hd.%02hd %02hd:%02hd:%02hd";
constexpr const char* SETTINGS_ROOT = "AuditorSettings";
// The span of a first run's filter: exactly 30 days in 100 ns ticks.
constexpr long THIRTY_DAYS = 30L * 24 * 60 * 60 * 10000000L;

// The leading decimal number of the text (blanks before it and a sign
// allowed); none when the text starts otherwise.
std::optional<long long> LeadingNumber(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const long long value = std::strtoll(start, &end, 10);
    if (end == start)
        return std::nullopt;
    return value;
}

// LeadingNumber held to the range of int; 0 when there is none.
int LeadingInt(const std::string& text)
{
    const long long value = LeadingNumber(text).value_or(0);
    if (value < INT_MIN)
        return INT_MIN;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

std::string WriteTime(const FileTime& time)
{
    return time.ToString(TIME_FORMAT);
}

std::string WriteInt(int value)
{
    return std::to_string(value);
}

std::string WriteText(const std::string& text)
{
    return text;
}

void ReadTime(const std::string& text, FileTime& time)
{
    // A text that names no calendar time leaves the time as it was.
    time.FromString(text.c_str(), TIME_FORMAT);
}

void ReadInt(const std::string& text, int& value)
{
    value = LeadingInt(text);
}

void ReadText(const std::string& text, std::string& value)
{
    value = text;
}

// A parameter number is the leading unsigned decimal of the text. A text
// that starts otherwise (a sign, a blank, nothing) or a number beyond 32
// bits drops the condition rather than filing its value under a number
// nobody chose.
std::optional<unsigned> ParameterNumber(const std::string& text)
{
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno == ERANGE || value > UINT_MAX)
        return std::nullopt;
    return static_cast<unsigned>(value);
}

std::string AbsoluteFolderOf(const char* variable)
{
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/')
        return std::string();
    std::string folder(value);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string CAuditorSettings::GetSettingsFilePath()
{
    // A relative folder in either variable would land the file wherever the
    // program happens to run; such a value counts as not set.
    std::string base = AbsoluteFolderOf("XDG_DATA_HOME");
    if (base.empty())
    {
        const std::string home = AbsoluteFolderOf("HOME");
        if (home.empty())
            return std::string();
        base = (home == "/" ? std::string() : home) + "/.local/share";
    }
    else if (base == "/")
    {
        base.clear();
    }
    return base + "/Telm Technologies/Tarvel/" + FILE_NAME;
}

CAuditorSettings::CAuditorSettings()
{
    lastFilter.EndTime.CurrentTime();
    lastFilter.BeginTime = lastFilter.EndTime.ToInt64() - THIRTY_DAYS;
}

const Maudit::CInfoAuditLogFilter& CAuditorSettings::GetTabFilter(int number) const
{
    const auto found = tabs.find(number);
    return found != tabs.end() ? found->second : lastFilter;
}

void CAuditorSettings::WriteFilter(ElementNode& element, const CInfoAuditLogFilter& filter)
{
    ElementNode* record = element.AddChildElement("CInfoAuditLogFilter");
#define FILTER_FIELD(tag, member, kind) record->AddTextElement(tag, Write##kind(filter.member));
#include "FilterRecordFields.def"
#undef FILTER_FIELD
    ElementNode* actions = record->AddChildElement("Actions");
    for (const int action : filter.Actions)
        actions->AddTextElement("Action", std::to_string(action));
    ElementNode* parameters = record->AddChildElement("Parameters");
    for (const auto& [number, value] : filter.Parameters)
        parameters->AddTextElement("Parameter", value)->AddAttribute("Number", std::to_string(number));
}

void CAuditorSettings::ReadFilter(const ElementNode& element, CInfoAuditLogFilter& filter)
{
    const ElementNode* record = element.FindChild("CInfoAuditLogFilter");
    if (record == nullptr)
        return;
#define FILTER_FIELD(tag, member, kind) Read##kind(record->GetChildText(tag), filter.member);
#include "FilterRecordFields.def"
#undef FILTER_FIELD
    if (const ElementNode* actions = record->FindChild("Actions"))
    {
        // Only elements carry a text; the blanks between them add nothing.
        for (const auto& child : actions->GetChildren())
        {
            const auto* action = dynamic_cast<const ElementNode*>(child.get());
            if (action == nullptr)
                continue;
            const std::string text = action->GetText();
            if (!text.empty())
                filter.Actions.insert(LeadingInt(text));
        }
    }
    if (const ElementNode* parameters = record->FindChild("Parameters"))
    {
        for (const auto& child : parameters->GetChildren())
        {
            const auto* parameter = dynamic_cast<const ElementNode*>(child.get());
            if (parameter == nullptr || parameter->GetName() != "Parameter")
                continue;
            if (const std::optional<unsigned> number = ParameterNumber(parameter->GetAttribute("Number")))
                filter.Parameters[*number] = parameter->GetText();
        }
    }
}

std::size_t CAuditorSettings::Load(const std::string& path)
{
    std::error_code missing;
    if (path.empty() || !std::filesystem::exists(path, missing))
        return 0;
    // Read aside: a file that breaks off changes nothing here.
    CAuditorSettings read(*this);
    try
    {
        Library::Xml::XmlWindowsFileBuffer buffer(path);
        if (!buffer.IsValid())
            return 1;
        Library::Xml::DocumentNode document;
        Library::Xml::Parser parser;
        if (!parser.Parse(buffer, document))
            return parser.GetFailedLine();
        // One root holds both parts; a file of an older build has them as
        // two top-level elements.
        const Library::Xml::Node* parts = document.FindChild(SETTINGS_ROOT);
        if (parts == nullptr)
            parts = &document;
        const ElementNode* last = parts->FindChild("LastFilter");
        const ElementNode* tabList = parts->FindChild("Tabs");
        if (last == nullptr && tabList == nullptr)
            return 1;
        if (last != nullptr)
            ReadFilter(*last, read.lastFilter);
        if (tabList != nullptr)
        {
            for (const auto& child : tabList->GetChildren())
            {
                const auto* tab = dynamic_cast<const ElementNode*>(child.get());
                if (tab == nullptr || tab->GetName() != "Tab")
                    continue;
                CInfoAuditLogFilter filter;
                ReadFilter(*tab, filter);
                const std::string number = tab->GetAttribute("Number");
                if (number.empty())
                    continue;
                read.tabs[LeadingInt(number)] = filter;
            }
        }
    }
    catch (const std::exception&)
    {
        return 1;
    }
    *this = std::move(read);
    return 0;
}

bool CAuditorSettings::Save(const std::string& path) const
{
    if (path.empty())
        return false;
    try
    {
        // One XML document: a root element around the two parts.
        Library::Xml::DocumentNode document;
        ElementNode* root = document.AddChildElement(SETTINGS_ROOT);
        WriteFilter(*root->AddChildElement("LastFilter"), lastFilter);
        ElementNode* tabList = root->AddChildElement("Tabs");
        for (const auto& [number, filter] : tabs)
        {
            ElementNode* tab = tabList->AddChildElement("Tab");
            WriteFilter(*tab, filter);
            tab->AddAttribute("Number", number);
        }
        Library::Xml::XmlWindowsFileSaver saver(path);
        return document.Accept(saver) && saver.Commit();
    }
    catch (const std::exception&)
    {
        return false;
    }
}
