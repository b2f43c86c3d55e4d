// The request "GetReport": settings, parsing, the connection and rights
// checks, the dispatch on the report name and the reply; the delivery of
// large results in parts ahead of the reply.
#include "ReportBranches.h"
#include "ReportFrame.h"
#include "TransReport.h"

#include "MivoConstants.h"
#include "TextResources.h"

#include "Domain/ChangeNotification.h"
#include "FileUtils.h"
#include "IniFile.h"

#include <ravek/events.h>

#include <algorithm>
#include <stdexcept>

namespace
{
// Answers the request "GetReport" and sends large results to the user in parts. GetReport unpacks
// the request, checks the connection, finds the report in a table built from ReportKinds.def,
// checks the user against its rule and right, and then calls the handler. The handler leaves its
// result in the ReportRequest or marks it as replied; in the first case GetReport packs the data
// into the same alert that brought the request. The functions at the end serve the handlers:
// sending parts, noticing a disconnection and converting dates and id lists.
enum class KindRule
{
    Rows,
    NoSubBroker,
    MainAdmin,
};

using ReportFunction = void (*)(ReportRequest&);
// Marks a report that is known by name but has no handler. GetReport tests for it before the call,
// as calling through the null pointer would crash.
constexpr ReportFunction Unbuilt = nullptr;
// These short names are for the handler column of ReportKinds.def, so they must be declared before
// the table that includes it.
constexpr ReportFunction NewAdmins = &ReportNewAdmins;
constexpr ReportFunction Messages = &ReportMessages;
constexpr ReportFunction InactiveUsers = &ReportInactiveUsers;
constexpr ReportFunction ClientSettingsProfiles = &ReportClientSettingsProfiles;
constexpr ReportFunction ExpiredUsers = &ReportExpiredUsers;
constexpr ReportFunction StopOrders = &ReportStopOrders;
constexpr ReportFunction Trans = &ReportTrans;
constexpr ReportFunction LoadLimits = &ReportLoadLimits;
constexpr ReportFunction CorrectLimits = &ReportCorrectLimits;
constexpr ReportFunction UserActivity = &ReportUserActivity;
constexpr ReportFunction M2AUsers = &ReportM2AUsers;
constexpr ReportFunction TransVerify = &ReportTransVerify;
constexpr ReportFunction StatTrans = &ReportStatTrans;
constexpr ReportFunction User2Auth = &ReportUser2Auth;
constexpr ReportFunction CommonRightsReport = &ReportCommonRights;
constexpr ReportFunction UserRightsReport = &ReportUserRights;
constexpr ReportFunction ExportClientCodes = &ReportExportClientCodes;
constexpr ReportFunction ExportNewsAgencies = &ReportExportNewsAgencies;

struct ReportKind
{
    const char* name;
    ReportFunction run;
    // 0 means that no particular right is needed and the rule alone decides.
    int permission;
    // The right used instead when the parameters contain a "TRANS_ID" entry; 0 means that the kind
    // makes no such difference.
    int permissionWithTransId;
    KindRule rule;
};

constexpr ReportKind kReportKinds[] = {
#define REPORT_KIND(name, handler, permission, permissionWithTransId, rule)                                            \
    {name, handler, permission, permissionWithTransId, KindRule::rule},
#include "ReportKinds.def"
#undef REPORT_KIND
};

// Names must match exactly, including case. The pointer leads into a constant table and stays
// valid.
const ReportKind* FindKind(const std::string& name)
{
    for (const ReportKind& kind : kReportKinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

// Administration server's answer codes of a refused report.
constexpr int kNotOffered = 1;
constexpr int kNoRights = 2;
constexpr int kNoConnection = 3;

// {"GetReport", name, code, text of the message in the user's language}.
void AnswerRefusal(TMIVODB& module, CAlert& alert, int userId, const std::string& name, int code, int message)
{
    // The alert serves both as request and as reply, so what is left of the request has to go
    // first.
    alert.clear();
    alert << std::string(PCORE::GMA_FUNCTION_GET_REPORT) << name << code
          << LoadResourseString(message, static_cast<unsigned>(module.UserLocale(userId)), false);
}

// The right of the kind, its "TRANS_ID" variant when the list carries one.
int KindPermission(const ReportKind& kind, const CAlert& params)
{
    // Spares the walk through the parameters when their content cannot change the answer.
    if (kind.permissionWithTransId == 0)
        return kind.permission;
    bool withTransId = false;
    WalkReportParams(params, [&](const std::string& name, CAlert&)
                     { withTransId = withTransId || name == REPORT_PARAM_TRANS_ID; });
    return withTransId ? kind.permissionWithTransId : kind.permission;
}

// Whether the user may have this report: some administrator, of the kind
// the report needs, holding its right as the module merged his rights.
bool MayRun(ReportRequest& request, MHDX& context, const ReportKind& kind)
{
    // Kind 0 is refused under every rule, even for a report that needs no right. Of the others,
    // kind 1 passes all rules, kind 2 fails only MainAdmin, and kind 3 passes only Rows.
    if (context.userKind == 0)
        return false;
    if (kind.rule == KindRule::MainAdmin && context.userKind != 1)
        return false;
    if (kind.rule == KindRule::NoSubBroker && context.userKind == 3)
        return false;
    const int permission = KindPermission(kind, request.params);
    if (permission == 0)
        return true;
    // Must stay in scope until CanRead has answered, as MergedRights receives it and the pointer
    // it returns may refer to it.
    CRoleUsersRights once(&request.module);
    CRoleUsersRights* rights = request.module.MergedRights(context, once);
    // Rights that cannot be read count as no rights; the log line is what tells this case from an
    // ordinary refusal.
    if (rights == nullptr)
    {
        devent(10, "GetReport %s: the rights of user %d could not be read", request.name.c_str(), request.UserId());
        return false;
    }
    return rights->CanRead(request.UserId(), permission);
}

// 10 MiB, so a workbook of 25 MiB goes out as parts of 10, 10 and 5.
constexpr std::size_t kPartSize = 0xA00000;
} // namespace

// Reading takes the entries out of the alert, so this can be done once per request. Entries with
// other keys are passed over, and of repeated ones the last counts.
ReportAsk ReadReportAsk(CAlert& alert)
{
    ReportAsk ask;
    while (alert.get_fields_count() > 0)
    {
        CAlert entry;
        alert >> entry;
        std::string key;
        entry >> key;
        if (key == PCORE::TABLEOPS_FN_REPORT_NAME)
            entry >> ask.name;
        else if (key == REPORT_PARAMS)
        {
            ask.params.clear();
            entry >> ask.params;
        }
    }
    return ask;
}

// Returns -1 for an unknown name, to keep it apart from 0, which is a known report without a right
// of its own.
int ReportPermission(const std::string& name, const CAlert& params)
{
    const ReportKind* kind = FindKind(name);
    return kind != nullptr ? KindPermission(*kind, params) : -1;
}

ReportSettings ReportSettings::Read(const std::string& serverSettingsFile)
{
    ReportSettings settings;
    // The module name serves as the default for both logs, with .log and .err added.
    const std::string module = Library::FileUtils::GetModuleName();
    const Library::Ini::CIniFile file(serverSettingsFile);
    settings.buildXml = file.GetValue("General", "buildxmlreport", 0u) != 0;
    settings.buildEmpty = file.GetValue("General", "buildemptyreport", 0u) != 0;
    settings.eventsLog = Library::FileUtils::GetFullPath(file.GetValue("Files", "Logs", module + ".log"));
    settings.errorsLog = Library::FileUtils::GetFullPath(file.GetValue("Files", "errors", module + ".err"));
    return settings;
}

int TMIVODB::GetReportWrapper(CAlert& alert, int user, const std::string&, const std::string&, ChangeNotificationSet&)
{
    return GetReport(alert, user) ? 1 : 0;
}

bool TMIVODB::GetReport(CAlert& alert, int userId)
{
    const ReportSettings settings = ReportSettings::Read(m_settings.ServerSettingsFile);
    // Parsed before the connection check, because even that refusal has to name the report.
    const ReportAsk ask = ReadReportAsk(alert);
    const std::string& name = ask.name;
    std::string connectionName;
    if (!CheckConnection(userId, connectionName, false))
    {
        AnswerRefusal(*this, alert, userId, name, kNoConnection, 101);
        return false;
    }
    ReportRequest request(*this, alert, userId, name, ask.params, connectionName, settings);
    // A name that is not in the table runs no handler and goes straight to the common reply below.
    if (const ReportKind* kind = FindKind(name))
    {
        // Rights come before the test for a missing handler, so a user without them gets the code
        // for no rights even if the report is not offered.
        if (!MayRun(request, request.Context(), *kind))
        {
            devent(10, "GetReport %s, user %d: refused", name.c_str(), userId);
            AnswerRefusal(*this, alert, userId, name, kNoRights, 109);
            return false;
        }
        if (kind->run == Unbuilt)
        {
            devent(10, "GetReport %s, user %d: the report is not offered", name.c_str(), userId);
            AnswerRefusal(*this, alert, userId, name, kNotOffered, 102);
            return false;
        }
        // The exports tell their start once the registry took them.
        if (kind->run != ExportClientCodes && kind->run != ExportNewsAgencies)
            devent(10, "GetReport %s, user %d", name.c_str(), userId);
        kind->run(request);
        // The handler has put its own answer into the alert, which the lines below would clear.
        if (request.replied)
            return true;
    }
    // The workbook follows whatever fields the handler wrote, so it is the last field of the data.
    request.data << request.workbook;
    alert.clear();
    alert << name << request.data;
    devent(10, "Report %s complete", name.c_str());
    return true;
}

bool TMIVODB::SendExcelBinaryByParts(std::vector<unsigned char>& xlsx, const std::string& reportName, int userId)
{
    bool sent = true;
    for (std::size_t offset = 0; offset < xlsx.size(); offset += kPartSize)
    {
        const std::size_t length = std::min(kPartSize, xlsx.size() - offset);
        CAlert data;
        data.SetBinary(xlsx.data() + offset, static_cast<int>(length));
        if (!NotifyReportUser(*this, userId, reportName, 1, std::move(data)))
        {
            // The client joins the parts in order: one lost part spoils
            // every later one.
            devent(10, "Cannot send part of report on client");
            sent = false;
            break;
        }
    }
    // Swapping with an empty vector gives the memory back at once, which clear() need not do. This
    // also happens after a failed part, so the caller has no workbook left to send again.
    std::vector<unsigned char>().swap(xlsx);
    return sent;
}

bool TMIVODB::SendReportPart(int userId, const std::string& reportName, int count, std::string& xmlPart)
{
    CAlert data;
    data << xmlPart << count;
    // Emptied whether or not the sending succeeds, so that the caller can collect the next part in
    // the same string.
    xmlPart.clear();
    return NotifyReportUser(*this, userId, reportName, 2, std::move(data));
}

void TMIVODB::CheckUserDisconnect(const std::shared_ptr<std::atomic<bool>>& cancelFlag)
{
    // Without a flag there is nothing to watch. The exception lets a handler be left from any
    // depth of its calls.
    if (cancelFlag && cancelFlag->load())
        throw std::runtime_error(USER_DISCONNECTED);
}

bool TMIVODB::IsValidDate(long date)
{
    if (date < 0)
        return false;
    // The date is a number of the form YYYYMMDD: 20240315 splits into day 15, month 3 and year
    // 2024. The day is held to 31 whatever the month.
    const long day = date % 100;
    const long month = date / 100 % 100;
    const long year = date / 10000;
    return day <= 31 && month >= 1 && month <= 12 && year >= 2001 && year <= 3000;
}

// The data is moved into the notification, so the caller must not use it afterwards. The result is
// that of SendClientNotify.
bool NotifyReportUser(TMIVODB& module, int userId, const std::string& reportName, int action, CAlert&& data)
{
    ChangeNotification notification(TMIVODB::DataBaseTypeName, static_cast<ChangeNotification::_ActionType>(action),
                                    reportName, std::move(data));
    CAlert alert = notification.ConvertTo();
    return module.SendClientNotify(userId, &alert);
}

SYSTEMTIME SysTimeFromAlert(CAlert& entry)
{
    // Zeroed first, as the entry supplies neither the weekday nor the milliseconds.
    SYSTEMTIME time = {};
    entry >> time.wYear >> time.wMonth >> time.wDay >> time.wHour >> time.wMinute >> time.wSecond;
    return time;
}

std::string CreateTempTablePG(const std::string& idList)
{
    // The ids enter the statement as text, so the list must consist of integers separated by
    // commas: "1,2" gives array[1,2]::integer[]. The cast gives the array a type even when the
    // list is empty, which Postgres requires.
    return " array[" + idList + "]::integer[] ";
}
