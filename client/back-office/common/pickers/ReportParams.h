// The parameter records of the reports whose parameters an administrator
// sets in a small dialog before the request goes out, and the request
// parameters each record turns into. The report's data holder keeps its
// record between runs (the dialog edits a working copy and copies it back
// on OK), so the dialog opens next time with the last accepted values.
//
// Request parameters are nested alerts of two fields (key, value), in the
// order the lists below give them; AppendParams writes a list so.
#pragma once

#include "velcore/records/PermDesc.h"
#include "velcore/records/ReportRecords.h"

#include <cstdint>
#include <set>
#include <string>
#include <variant>
#include <vector>

class CAlert;

// ---- positions report (dialog 112)
struct LoadLimitReportParams
{
    // 1 positions in instruments loaded, 2 cash positions loaded, 3
    // corrections in positions in instruments, 4 corrections in cash
    // positions; 0 none.
    int32_t kind = 0;
    // -1 all users.
    int32_t user = -1;
    // YYYYMMDD, -1 unset.
    int32_t firstDay = -1;
    int32_t lastDay = -1;
    std::string firmCode;
    std::string clientCode;
    PERIOD_IN_SYSTIME period;

    bool IsEmpty() const;
};

// ---- messages report (dialog 111)
struct MessagesReportParams
{
    // 1 received, 2 sent.
    int32_t direction = -1;
    // 1 by users, 2 by messages.
    int32_t grouping = -1;
    int32_t user = -1;
    int32_t firstDay = -1;
    int32_t lastDay = -1;
    PERIOD_IN_SYSTIME period;

    // All five numbers -1.
    bool IsEmpty() const;
};

// ---- client-settings profiles report (dialog 3646): one store for the
// whole process, not a data holder's.
struct ProfilesReportParams
{
    // 0 all users.
    int32_t user = 0;
    // YYYYMMDD, 0 unset.
    int32_t firstDay = 0;
    int32_t lastDay = 0;
    std::string firmCode;
    std::string clientCode;
};
ProfilesReportParams& ProfilesReportStore();

// ---- common user rights report (dialog 254)
struct CommonRightsReportParams
{
    std::string clientCode;
    // 0 exact, 1 at the beginning, 2 in the middle.
    int32_t matchMode = 1;
    // 1 checked, 2 unchecked, 0 indeterminate.
    int32_t firmClient = 0;
    int32_t subadministrator = 0;

    bool IsEmpty() const;
};

// ---- user activity report (dialog 50011): the period record of the data
// holder is the whole parameter record (PERIOD_IN_SYSTIME).

// ---- transaction statistics report (dialog 195)
struct TransStatReportParams
{
    enum : int32_t
    {
        OnlyLicensed = 1,
        GroupByUsers = 2,
    };
    PERIOD_IN_SYSTIME period;
    int32_t flags = 0;
};

// ---- rights presence report (dialog 192)
struct RightsPresenceReportParams
{
    // The classes text of the last OK: 'A1','B1'.
    std::string classesText;
    // The chosen rights of the last OK, by letter, then text id.
    std::set<CLASS_MARKET_PERM_DESC> rights;
    // 5 full, 6 short.
    int32_t viewKind = 5;
};

// ---- transactions report (dialog 193)
struct TransReportParams
{
    // -1 users (all or one), -2 client code.
    int32_t mode = -1;
    // 1 only orders put up.
    int32_t orders = 0;
    // With orders: 1 only successfully received ones.
    int32_t success = 0;
    int32_t timeFromOn = 0;
    int32_t timeToOn = 0;
    // -1 all users, -2 client code.
    int32_t user = -1;
    // 0 not set.
    double maxPrice = 0;
    double minPrice = 0;
    uint64_t orderNumber = 0;
    // 'A','B','C' (apostrophes inside a code doubled); empty: all classes.
    std::string classCodes;
    std::string clientCode;
    std::string instrumentCode;

    bool IsEmpty() const;
};

// What the transactions report's data holder keeps between runs.
struct TransReportStore
{
    TransReportParams params;
    PERIOD_IN_SYSTIME days;
    PERIOD_IN_SYSTIME times;
};

namespace korrin::reportparams
{
using Value = std::variant<int32_t, int64_t, double, std::string>;
struct Param
{
    std::string key;
    Value value;

    bool operator==(const Param& other) const = default;
};
using ParamList = std::vector<Param>;

// The server's report and the file name the report is saved under.
struct ReportTarget
{
    std::string reportName;
    std::string fileName;
};

// YYYYMMDD of a date, HHMMSS of a time of day.
int32_t DayNumber(const SYSTEMTIME& time);
int32_t TimeNumber(const SYSTEMTIME& time);

// Kinds 1 to 4: LOAD_LIMITS_DEPO, LOAD_LIMITS_MONEY, CORR_LIMITS_DEPO,
// CORR_LIMITS_MONEY; others give empty names.
ReportTarget LoadLimitTarget(int32_t kind);
// "USER" (only when chosen), "FIRM", "TYPE" (1 for kinds 1 and 3, 2 for 2
// and 4), "CLIENT_CODE", "DAYFROM", "DAYTO".
ParamList LoadLimitRequest(const LoadLimitReportParams& params);
// "USER" (only when chosen), "TYPE", "GROUP_TYPE", "DAYFROM", "DAYTO".
ParamList MessagesRequest(const MessagesReportParams& params);
// "USER" (always, 0 for all), "FIRM", "CLIENT_CODE", "DAYFROM", "DAYTO".
ParamList ProfilesRequest(const ProfilesReportParams& params);
// "CLIENT_CODE", "TYPE_CLIENT_CODE", "NEED_CLIENT_RIGHT",
// "NEED_SUBADMIN_RIGHT".
ParamList CommonRightsRequest(const CommonRightsReportParams& params);
// "DAYFROM", "DAYTO" of the period.
ParamList DatePeriodRequest(const PERIOD_IN_SYSTIME& period);
// "DAYFROM", "DAYTO", "LICENSED" (0/1), "GROUPBY" (0/2).
ParamList TransStatRequest(const TransStatReportParams& params);
// "RIGHTS", "CLASSES", "SUBTYPE".
ParamList RightsPresenceRequest(const std::string& rightsText, const std::string& classesText, int32_t viewKind);

// What the transactions dialog hands its launcher after OK.
struct TransRequestInput
{
    int32_t dayFrom = -1;
    int32_t dayTo = -1;
    int32_t timeFrom = -1;
    int32_t timeTo = -1;
    TransReportParams params;
    // "Save As ..." chose a file.
    bool needXml = false;
};
// The keys of the transactions report in their order (see the record).
ParamList TransRequest(const TransRequestInput& input);
// "TRANS" / "Report_MIVO_TRANS", or with orders "ORDERS" /
// "Report_MIVO_ORDERS".
ReportTarget TransTarget(const TransReportParams& params);

// Each parameter as a nested alert {key, value}.
void AppendParams(CAlert& parameters, const ParamList& params);
} // namespace korrin::reportparams
