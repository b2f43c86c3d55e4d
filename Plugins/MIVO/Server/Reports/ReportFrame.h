// The frame every report of "GetReport" runs in: the request's settings,
// name and parameters, the requesting user (his kind, his sub-broker, his
// cancel flag, the connection his statements run on), the reply's data
// alert and workbook, and the statements of the reports with their values
// bound.
//
// A ReportRequest lives on the request thread for one request; only the
// cancel flag is shared (the server sets it from another thread).
#pragma once

#include "MHDX.h"
#include "TMIVODB.h"

#include "Alert.h"
#include "Command.h"
#include "Win32Linux.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

// The settings of the administration server read for every request.
struct ReportSettings
{
    bool buildXml = false;
    bool buildEmpty = false;
    std::string eventsLog;
    std::string errorsLog;

    static ReportSettings Read(const std::string& serverSettingsFile);
};

// What a "GetReport" request asks for, read from the request alert before
// any database work: the last "REPORTNAME" entry ("" when there is none)
// and the last "REPORTPARAMS" list (empty when there is none); entries of
// other keys are skipped. A malformed alert throws CAlertException, which
// the server answers with its error reply; the alert is then read in part.
struct ReportAsk
{
    std::string name;
    CAlert params;
};
ReportAsk ReadReportAsk(CAlert& alert);

// Walks a parameter list in order: read(name, entry) for each entry, the
// entry positioned at the value. Throws CAlertException for a malformed
// list or value.
void WalkReportParams(const CAlert& params, const std::function<void(const std::string& name, CAlert& entry)>& read);
// The "CURRENT_TIME" of a parameter list (the last one), day of week and
// milliseconds 0; false, time untouched, when the list has none.
bool ReportTimeOf(const CAlert& params, SYSTEMTIME& time);
// The right an administrator must be able to read for the report of this
// name (0: none of its own), its "TRANS_ID" variant when the parameters
// carry that name; -1 for a name the module does not serve.
int ReportPermission(const std::string& name, const CAlert& params);

class ReportRequest
{
public:
    ReportRequest(TMIVODB& module, CAlert& alert, int userId, const std::string& name, const CAlert& params,
                  const std::string& connectionName, const ReportSettings& settings);
    ReportRequest(const ReportRequest&) = delete;
    ReportRequest& operator=(const ReportRequest&) = delete;

    // Walks the parameter list in order: read(name, entry) for each, the
    // entry positioned at the value. Later entries overwrite earlier ones
    // as far as read assigns them.
    void ReadParams(const std::function<void(const std::string& name, CAlert& entry)>& read) const;
    // The report's time: "CURRENT_TIME" of the parameters, else now.
    SYSTEMTIME ReportTime() const;

    // Throws "User has been disconnected" when the user's connection
    // closed.
    void CheckCancel() const;
    bool IsPostgres() const;
    // The users a sub-broker's administrator may see; null for everyone.
    const std::set<int>* VisibleUsers();
    // The workbook's creator: the login of the connection the request runs
    // on, never a text of the request.
    const std::string& Creator() const { return context.connectionName; }
    int UserId() const { return context.userId; }
    int UserKind() const { return context.userKind; }
    const std::string& ConnectionName() const { return context.connectionName; }
    // The table-request context of the user (rights checks, sub-broker).
    MHDX& Context() { return context; }

    TMIVODB& module;
    // The request alert; the reply is written into it.
    CAlert& alert;
    const std::string name;
    const CAlert params;
    const ReportSettings settings;
    const unsigned language;
    // The report's leading reply fields; the frame appends the workbook.
    CAlert data;
    std::vector<unsigned char> workbook;
    // The report wrote its whole reply itself (a controller status).
    bool replied = false;

private:
    CAlert m_contextAlert;
    MHDX context;
    bool m_usersRead = false;
    std::set<int> m_users;
};

// One value bound to a marker of a report statement.
struct ReportValue
{
    enum Kind
    {
        INT,
        TEXT,
        TIME,
    };
    static ReportValue Int(int value);
    static ReportValue Text(const std::string& value);
    // Midnight at the start of a packed date YYYYMMDD.
    static ReportValue Day(int date);

    Kind kind = INT;
    int number = 0;
    std::string text;
    SQL_TIMESTAMP_STRUCT time = {};
};

// The source position the report statements' failures are logged under.
constexpr char kReportSource[] = "Plugins/MIVO/Server/Reports";

// Runs sql on the request's connection with values bound to its markers in
// order (lock hints blanked on PostgreSQL, the no-count prefix on SQL
// Server). True when it ran; otherwise its failure is logged with line.
bool OpenReportQuery(ReportRequest& request, CCommandDynamic& command, const std::string& sql,
                     const std::vector<ReportValue>& values, int line);
// The same on the given connection, without logging: the call's result
// (SQL_NO_DATA counts as success).
SQLRETURN ExecuteReportQuery(CODBC::CConnection& connection, CCommandDynamic& command, const std::string& sql,
                             const std::vector<ReportValue>& values, bool postgres);
// " AND <column> IN (?, ...)" for the users, their ids appended to values;
// " AND 1 = 0" for no users.
std::string UsersCondition(const std::string& column, const std::set<int>& users, std::vector<ReportValue>& values);

// Sends one notification of the module ("MIVO", the report name as table)
// with the action and data to the user; false when it could not be sent.
bool NotifyReportUser(TMIVODB& module, int userId, const std::string& reportName, int action, CAlert&& data);

// The report time stamp of a "CURRENT_TIME" entry: six unsigned 16-bit
// fields year, month, day, hour, minute, second.
SYSTEMTIME SysTimeFromAlert(CAlert& entry);
// " array[<ids>]::integer[] ".
std::string CreateTempTablePG(const std::string& idList);

// The reports. Each reads its parameters, runs its statements, writes its
// leading reply fields into request.data and the workbook bytes into
// request.workbook; one that answered with a reply of its own sets
// request.replied.
void ReportNewAdmins(ReportRequest& request);
void ReportMessages(ReportRequest& request);
void ReportInactiveUsers(ReportRequest& request);
void ReportClientSettingsProfiles(ReportRequest& request);
void ReportExpiredUsers(ReportRequest& request);
void ReportCommonRights(ReportRequest& request);
void ReportUserRights(ReportRequest& request);
// The exports answer a stop, a refusal or a failure with a reply of their
// own (a controller status).
void ReportExportClientCodes(ReportRequest& request);
void ReportExportNewsAgencies(ReportRequest& request);
// The statements of the expired users report: one list of ordinary or
// service users (its dates bound as the first two values, the sub-broker's
// users after them), and the count of certificates without an end.
std::string ExpiredUsersStatement(const std::string& name, bool service, bool postgres, bool rowLimit,
                                  const std::set<int>* visible, std::vector<ReportValue>& values);
std::string ExpiredKeysStatement(bool postgres, bool rowLimit);
