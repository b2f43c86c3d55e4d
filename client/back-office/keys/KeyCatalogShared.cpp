#include "keys/KeyCatalogShared.h"

#include "common/catalogs/CatalogAuthorityValidity.h"
#include "kit/ReferenceCatalog.h"
#include "kit/Services.h"

#include "velcore/helpers/InlineHelpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/RequestCounter.h"

#include "Protocol/RequestVocabulary.h"
#include "Times.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace korrin::keycats
{
namespace
{
std::map<int, PanelMaker>& PanelMakers()
{
    static std::map<int, PanelMaker> makers;
    return makers;
}
} // namespace

void SetPanelMaker(int dialogId, PanelMaker maker)
{
    if (maker)
        PanelMakers()[dialogId] = std::move(maker);
    else
        PanelMakers().erase(dialogId);
}

CDlgCatalog* MakePanel(int dialogId, CCatalog& catalog, IRequestInfo* request, CGlobalInfo* info)
{
    auto found = PanelMakers().find(dialogId);
    if (found != PanelMakers().end())
        if (CDlgCatalog* panel = found->second(catalog, request, info))
            return panel;
    return new CDlgEditNull(&catalog, request, info);
}

namespace
{
bool ToSystemTime(const FILETIME& time, SYSTEMTIME& out)
{
    return FileTimeToSystemTime(&time, &out) != FALSE;
}
} // namespace

std::string RegionalTimeOfDay(const FILETIME& time)
{
    SYSTEMTIME st{};
    if (!ToSystemTime(time, st))
        return {};
    const LocaleSettings* locale = GetLocaleSettings();
    const char* separator = locale != nullptr && locale->timeSeparator[0] != '\0' ? locale->timeSeparator : ":";
    const bool clock24 = locale == nullptr || locale->time24 != 0;
    int hour = st.wHour;
    std::string suffix;
    if (!clock24)
    {
        suffix = hour < 12 ? locale->morningSuffix : locale->afternoonSuffix;
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    char text[64] = {};
    std::snprintf(text, sizeof text, "%02d%s%02d%s%02d", hour, separator, static_cast<int>(st.wMinute), separator,
                  static_cast<int>(st.wSecond));
    std::string result = text;
    if (!suffix.empty())
        result += " " + suffix;
    return result;
}

double TimeCell(const FILETIME& time, TimePart part, bool emptyAtMidnight, char* buffer, unsigned size)
{
    catalog::ClearCell(buffer, size);
    const std::uint64_t ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    if (ticks == 0)
        return -1;
    SYSTEMTIME st{};
    if (!ToSystemTime(time, st))
        return -1;
    if (emptyAtMidnight)
    {
        // The server's "no time" is the first day of 1900 or a bare date.
        const bool emptyDate = st.wYear == 1900 && st.wMonth == 1 && st.wDay == 1;
        const bool midnight = st.wHour == 0 && st.wMinute == 0 && st.wSecond == 0;
        if ((part == TimePart::DATE && emptyDate) || (part == TimePart::TIME_OF_DAY && midnight))
            return -1;
    }
    if (buffer != nullptr && size > 0)
    {
        if (part == TimePart::DATE)
            FileTimeToLocaleDate(&time, buffer, static_cast<int>(size), false);
        else
            refcat::CopyCell(RegionalTimeOfDay(time), buffer, size);
    }
    return static_cast<double>(ticks);
}

FILETIME TimeOfText(const std::string& text)
{
    FILETIME time{};
    DataBaseTime2FileTime(text, &time);
    return time;
}

bool ReadReplyDates(CAlert& reply, FILETIME& assignDate, FILETIME& revokeDate)
{
    if (reply.get_fields_count() == 0 || reply.get_field_type() != CAlert::FT_ALERT)
        return false;
    CAlert row;
    reply >> row;
    std::string texts[2];
    for (std::string& text : texts)
    {
        if (row.get_fields_count() == 0 || row.get_field_type() != CAlert::FT_ALERT)
            return false;
        CAlert field;
        row >> field;
        std::string name;
        field >> name >> text;
    }
    assignDate = TimeOfText(texts[0]);
    revokeDate = TimeOfText(texts[1]);
    return true;
}

std::string MarkText(const std::string& mark)
{
    return mark == "y" ? "y" : "n";
}

double TextCell(const std::string& text, char* buffer, unsigned size)
{
    refcat::CopyCell(text, buffer, size);
    return 0;
}

double NumberCell(int number, char* buffer, unsigned size)
{
    refcat::CopyCell(std::to_string(number), buffer, size);
    return number;
}

double UserNumberCell(int number, char* buffer, unsigned size)
{
    if (number >= 0)
        return NumberCell(number, buffer, size);
    return number;
}

double AssignmentCell(int part, const FILETIME& assignDate, const FILETIME& revokeDate, char* buffer, unsigned size)
{
    if (part < 0 || part > 3)
    {
        catalog::ClearCell(buffer, size);
        return 0;
    }
    return TimeCell(part < 2 ? assignDate : revokeDate, part % 2 == 0 ? TimePart::DATE : TimePart::TIME_OF_DAY, true,
                    buffer, size);
}

bool IsDatedModify(const IRequestInfo& request, int catalogType)
{
    if (request.GetCatalogType() != catalogType)
        return false;
    const std::string function = request.GetFunction();
    return function == catalog::FUNCTION_INSERT || function == catalog::FUNCTION_UPDATE ||
           function == Requests::ReplaceTable;
}

void ExtendAuthority(CGlobalInfo* globalInfo, AuthorityRule rule, const FILETIME& from, int userId)
{
    korrin::Services* plugin = korrin::ServicesOf(globalInfo);
    CCatalogAuthorityValidity* settings = plugin != nullptr ? plugin->GetAuthorityValidityCatalog(false) : nullptr;
    if (settings == nullptr)
        return;
    const CInfoAuthorityValidity& current = settings->GetCurrent();
    const DATE_INFO& dates = rule == AuthorityRule::CERTIFICATE ? current.m_onCert : current.m_onRsa;
    if (dates.m_on == 0)
        return;
    UpdateAuthorityValidity(FileTime(from), userId, dates, globalInfo);
}

void SendKeyDelete(CGlobalInfo* globalInfo, IRequestInfo* request, const void* sender, const void* record,
                   const char* table, std::initializer_list<KeyColumn> keys)
{
    if (request == nullptr || globalInfo == nullptr)
        return;
    request->SetRequestID(GetUniqueRequestNumber());
    request->SetFunction(catalog::FUNCTION_DELETE);
    request->SetFrom(sender);
    request->SetData(record);
    for (const auto& [name, value] : keys)
        std::visit([&, name = name](const auto& v) { request->SetKey(name, v); }, value);
    CAlert columns;
    request->KeysToAlert(columns);
    const CAlert alert =
        catalog::BuildKeyDeleteAlert(globalInfo->GetDataBaseName(), request->GetRequestID(), table, columns);
    catalog::SendModifyRequest(globalInfo, *request, alert, false, nullptr);
}

void SendRowModify(CGlobalInfo* globalInfo, IRequestInfo& request, const void* sender, const CAlert& data,
                   const void* record)
{
    request.SetFrom(sender);
    request.SetRequestID(GetUniqueRequestNumber());
    CAlert alert;
    alert << globalInfo->GetDataBaseName() << request.GetFunction() << request.GetRequestID() << data;
    request.SetData(record);
    if (!catalog::SendModifyRequest(globalInfo, request, alert, false, nullptr))
        throw std::runtime_error(catalog::Text(catalog::TEXT_SAVE_FAILED));
}
} // namespace korrin::keycats
