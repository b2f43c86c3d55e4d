// "EXPIRED_USERS": the users whose authority, certificate or password ends
// within the configured days, ordinary and service users apart.
#include "ReportFrame.h"

#include "ReportController.h"

#include "Conversions.h"
#include "Domain/AlertVisitors.h"
#include "Domain/CInfoExpiredUsers.h"

#include "IniFile.h"

#include <ravek/events.h>

#include <set>

namespace
{
// Collects the users whose rights, certificates or passwords end soon and answers with their ids
// in sets. A table filled from ExpiredUsers.def holds the text pieces of each query;
// ExpiredUsersStatement joins the pieces of the row that fits the name and database, and
// ReportExpiredUsers runs the result once for ordinary and once for service users. The same row
// also decides which set of the result takes the ids. A separate query looks for keys without an
// end date, and the reply is written after all of them.
enum class Dialect
{
    Any,
    SqlServer,
    Postgres,
};

enum class ExpiredSets
{
    Rights,
    Certificates,
    Passwords,
};

// One query in pieces, joined in the order select, head, fromCondition, limitCondition and one of
// the two mode conditions. A name may have a row per dialect; the first row fitting both name and
// database is used.
struct ExpiredList
{
    const char* name;
    ExpiredSets list;
    const char* select;
    const char* head;
    const char* fromCondition;
    const char* limitCondition;
    const char* serviceMode;
    const char* ordinaryMode;
    // Serves twice: for the condition on visible users and for the order under a row limit.
    const char* userColumn;
    Dialect dialect;
};

constexpr ExpiredList kExpiredLists[] = {
#define EXPIRED_LIST(name, list, select, head, fromCondition, limitCondition, serviceMode, ordinaryMode, userColumn,   \
                     dialect)                                                                                          \
    {name,           ExpiredSets::list, select,       head,       fromCondition,                                       \
     limitCondition, serviceMode,       ordinaryMode, userColumn, Dialect::dialect},
#include "ExpiredUsers.def"
#undef EXPIRED_LIST
};

bool ForDatabase(const ExpiredList& list, bool postgres)
{
    // For a row bound to one dialect both sides must agree: a SqlServer row with postgres false
    // compares false with false and is taken.
    return list.dialect == Dialect::Any || (list.dialect == Dialect::Postgres) == postgres;
}

// Hands out a reference into the result, so ids inserted by the caller land in the reply directly.
// Lists of the same kind share a set, where a user found by several of them is held once.
std::set<int>& Target(Mivo::CInfoExpiredUsers& result, ExpiredSets list, bool service)
{
    switch (list)
    {
    case ExpiredSets::Rights:
        return service ? result.RightsServiceUsers : result.RightsUsers;
    case ExpiredSets::Certificates:
        return service ? result.CertificatesServiceUsers : result.CertificatesUsers;
    case ExpiredSets::Passwords:
    default:
        return service ? result.PasswordsServiceUsers : result.PasswordsUsers;
    }
}
} // namespace

// The values of the visible users are appended behind those already in the vector. The caller puts
// its two days there first, so the conditions from the table must stay ahead of the users'
// condition in the text. A name without a fitting row gives an empty statement.
std::string ExpiredUsersStatement(const std::string& name, bool service, bool postgres, bool rowLimit,
                                  const std::set<int>* visible, std::vector<ReportValue>& values)
{
    for (const ExpiredList& list : kExpiredLists)
    {
        if (name != list.name || !ForDatabase(list, postgres))
            continue;
        // The two databases limit rows in different places: SQL Server takes "top 100" right after
        // the select, Postgres "limit 100" at the very end, behind the order.
        std::string sql = std::string(list.select) + (rowLimit && !postgres ? " top 100" : "") + list.head +
                          list.fromCondition + list.limitCondition + (service ? list.serviceMode : list.ordinaryMode);
        // A null pointer means no restriction by user. An empty set is something else and still
        // goes through UsersCondition.
        if (visible != nullptr)
            sql += UsersCondition(list.userColumn, *visible, values);
        // With a row limit the rows kept are those of the smallest ids, not
        // whichever the database meets first.
        if (rowLimit)
            sql += std::string(" order by ") + list.userColumn;
        if (rowLimit && postgres)
            sql += " limit 100";
        return sql;
    }
    return std::string();
}

// Gives one row per crypto type that has at least one matching key, so a returned count is never
// zero. It has no placeholders and is run with an empty value list.
std::string ExpiredKeysStatement(bool postgres, bool rowLimit)
{
    return std::string("select ") + (rowLimit && !postgres ? "top 100 " : "") +
           " count(u.user_id) as count, cpk.crypto_type "
           " from dbo.users as u WITH(NOLOCK) , dbo.crypto_pro_key as cpk WITH(NOLOCK) "
           " where u.user_id=cpk.user_id and u.disabled <> 'y' and coalesce(u.behavior, 0) = 0"
           " and cpk.crypto_type <> 'KA' and cpk.end_date is NULL "
           " and u.mode not like '%l%'"
           " group by cpk.crypto_type " +
           (rowLimit && postgres ? " limit 100" : "");
}

void ReportExpiredUsers(ReportRequest& request)
{
    // The row limit flag is the list's first field, read by position.
    bool rowLimit = false;
    CAlert params(request.params.get_data(), request.params.get_size());
    if (params.get_fields_count() > 0)
        params >> rowLimit;
    const Library::Ini::CIniFile settings(request.module.GetSettings().InstanceSettingsFile);
    const unsigned days = settings.GetValue("MivoOptions", "UserExpireCheckDays", 5u);
    // The period for service users falls back to the ordinary one, which itself falls back to 5;
    // with only the ordinary one set to 10, both are 10.
    const unsigned serviceDays = settings.GetValue("MivoOptions", "ServiceUserExpireCheckDays", days);
    Mivo::CInfoExpiredUsers result(static_cast<int>(days), static_cast<int>(serviceDays));

    const bool postgres = request.IsPostgres();
    const std::set<int>* visible = request.VisibleUsers();
    // Taken once, so that every list is measured from the same day even if the report runs past
    // midnight.
    const int today = GetCurrentDate();
    const auto readList = [&](const char* name, bool service)
    {
        // With 5 days ahead and today the 10th, the days bound are the 10th and the 16th, so an
        // end on the 15th still counts.
        const unsigned ahead = service ? serviceDays : days;
        // An end counts from today up to, not including, the day after the
        // last day looked at.
        std::vector<ReportValue> values = {
            ReportValue::Day(today),
            ReportValue::Day(GetNextDate(static_cast<unsigned>(today), static_cast<int>(ahead) + 1))};
        const std::string sql = ExpiredUsersStatement(name, service, postgres, rowLimit, visible, values);
        devent(10, "GetExpiredUsers %s%s", name, service ? " tech" : "");
        CCommandDynamic command(request.module.GetConnector());
        const ReportStatementWrapper guard(request.UserId(), request.module.GetPort(), request.name, command);
        // A failed query ends only this reading; the next list is read all the same.
        if (!OpenReportQuery(request, command, sql, values, __LINE__))
            return;
        // Repeats the search made by ExpiredUsersStatement, so the set filled belongs to the row
        // whose statement was run. Change both searches together.
        for (const ExpiredList& list : kExpiredLists)
            if (list.name == std::string(name) && ForDatabase(list, postgres))
            {
                std::set<int>& users = Target(result, list.list, service);
                while (command.MoveNext())
                {
                    // Asked on each row, so that a cancelled request is noticed in the middle of a
                    // long result.
                    request.CheckCancel();
                    int user = 0;
                    if (command.GetValue(user, 1))
                        users.insert(user);
                }
                return;
            }
    };
    for (const char* name : {"Authority", "AuthorityOnMarket", "AuthorityOnClient", "Certificate"})
    {
        readList(name, false);
        readList(name, true);
    }
    {
        // The block ends the command and its guard before the password lists open theirs.
        CCommandDynamic command(request.module.GetConnector());
        const ReportStatementWrapper guard(request.UserId(), request.module.GetPort(), request.name, command);
        // The first row is enough: whichever crypto type it is for, its presence means that such a
        // key exists. Without rows the flag stays as it was constructed.
        if (OpenReportQuery(request, command, ExpiredKeysStatement(postgres, rowLimit), {}, __LINE__) &&
            command.MoveNext())
        {
            int count = 0;
            command.GetValue(count, 1);
            result.HasOpenCertificates = count != 0;
        }
    }
    readList("LoginPassword", false);
    readList("LoginPassword", true);

    request.data << (result.DataPresent() ? 1 : 0) << AlertOf(result);
}
