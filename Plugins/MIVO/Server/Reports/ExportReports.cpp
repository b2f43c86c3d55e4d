// "EXPORT_CLIENT_CODES" and "EXPORT_NEWS_AGENCIES": the users of every
// trading client code, and the news agencies of every user, as text lines.
#include "ExportReports.h"

#include "CodeList.h"
#include "ReportController.h"

#include "Conversions.h"
#include "MivoConstants.h"

#include "Domain/ChangeNotification.h"
#include "ZAlert.h"

#include <ravek/events.h>

#include <cstdlib>

namespace
{
// The parts alert travels compressed above this size.
constexpr unsigned kCompressAbove = 0x100000;

// Writes rows from the database as one long text of "head=value, value" lines and answers with it
// in slices. RunExport reads the parameters, serves a stop request or enters the export in the
// registry, runs the statement on its own session and passes each row to ExportText, sending
// progress on the way. The statements are UNIONs of several sources of codes. Their final order
// matters to the code that reads them: rows of one line must stand together, and the row number
// counts backwards so that the first row tells the total.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Members of the client-code statement without firms.
std::string CodesFormA(const std::string& join, const std::string& today)
{
    // The join passed in must supply the aliases usp and usf, which the conditions use. It also
    // decides whose rights count, those of the user himself or those of the roles of his group.
    return "select usc.client_code, usc.user_id from dbo.user_secc_client usc with(NOLOCK) "
           "inner join dbo.users u with(NOLOCK) on(usc.user_id = u.user_id) " +
           join +
           "where usp.mode is not NULL and usp.mode<>'' and usc.client_code<>'' and usf.firm_id<>'' "
           "and usf.firm_id is not NULL and u.disabled = 'n' and u.end_date > '" +
           today + "' ";
}

std::string CodesFormB(const std::string& join, const std::string& today)
{
    // Reads the codes from the firm table instead of the client table, and only where the mode
    // contains S. Here usf is the leading table, so the join has to add usp alone.
    return "select usf.client_code, usf.user_id from dbo.user_secc_firm usf WITH(NOLOCK) "
           "inner join dbo.users u with(NOLOCK) on(usf.user_id = u.user_id) " +
           join +
           "where usp.mode is not NULL and u.disabled = 'n' and usf.client_code is not NULL "
           "and usf.client_code<>'' and u.end_date > '" +
           today + "'  and usp.mode like '%S%' ";
}

// Permission and firm are both looked up under the user's own id, for the same security class as
// the code.
constexpr char kJoinOwn[] = "inner join dbo.user_secc_perm usp with(NOLOCK) on(usc.security_class_id = "
                            "usp.security_class_id and usc.user_id = usp.user_id) inner join dbo.user_secc_firm usf "
                            "with(NOLOCK) on(usf.security_class_id = usc.security_class_id and usc.user_id = "
                            "usf.user_id) ";
// Permission and firm rows are looked up under the role id, which takes the place of a user id in
// those tables. Although the roles come by a left join, the inner joins behind it need a role id,
// so users whose group has no role drop out.
constexpr char kJoinRoles[] = "left join dbo.user_traderolegroups as utr with(NOLOCK) on(utr.group_id = u.group_id) "
                              "inner join dbo.user_secc_perm usp with(NOLOCK) on(usc.security_class_id = "
                              "usp.security_class_id and utr.role_id = usp.user_id) inner join dbo.user_secc_firm usf "
                              "with(NOLOCK) on(usf.security_class_id = usc.security_class_id and utr.role_id = "
                              "usf.user_id) ";
constexpr char kJoinFirmOwn[] = "inner join dbo.user_secc_perm usp WITH(NOLOCK) on(usf.user_id = usp.user_id and "
                                "usf.security_class_id = usp.security_class_id) ";
// Refers to u.group_id, so dbo.users must be joined before this text; CodesFormB does that.
constexpr char kJoinFirmRoles[] = "left join dbo.user_traderolegroups as utr on(utr.group_id = u.group_id) inner join "
                                  "dbo.user_secc_perm usp WITH(NOLOCK) on(utr.role_id = usp.user_id and "
                                  "usf.security_class_id = usp.security_class_id) ";

// The source for codes without a firm row: the default firm of the market to which the security
// class belongs stands in for it. Permissions are looked up by role only.
std::string CodesMarketMember(const std::string& today)
{
    return " select distinct usc.client_code, usc.user_id from dbo.user_secc_client usc inner join dbo.users u "
           "on(usc.user_id = u.user_id) left join dbo.user_traderolegroups AS utr on(utr.group_id = u.group_id) "
           "inner join dbo.user_secc_perm usp on(usc.security_class_id = usp.security_class_id and utr.role_id = "
           "usp.user_id) inner join dbo.MARKET_SECURITY_CLASS AS MSC WITH(NOLOCK) on(usc.security_class_id = "
           "MSC.SECURITY_CLASS_ID) inner JOIN dbo.MARKET AS M WITH(NOLOCK) ON MSC.MARKET_ID = M.MARKET_ID "
           "where usp.mode is not NULL and usp.mode<>'' and usc.client_code<>'' and M.DEF_FIRM_ID<>'' and "
           "M.DEF_FIRM_ID is not NULL and u.disabled = 'n' and u.end_date > '" +
           today + "' ";
}

// Members of the statement with firms: the firm only for the classes of
// the derivatives market (types 3 and 4).
std::string FirmCase(const std::string& column)
{
    // NULL for the other classes also lets UNION merge rows that would differ in nothing but the
    // firm, so such a code and user come out once.
    return "case when sc.type = 3 or sc.type = 4 then " + column + " else NULL end as firm ";
}

// Supplies sc, which FirmCase needs, and must follow the join that defines usp. The leading blank
// separates it from the texts before it, which end without one.
constexpr char kClassJoin[] = " inner join dbo.security_class sc WITH(NOLOCK) on sc.security_class_id = "
                              "usp.security_class_id ";

// Joins no dbo.users itself, although its conditions use u; the join passed in has to bring that
// alias along, as kJoinFirmsOwn and kJoinFirmsRoles do.
std::string FirmsFormF1(const std::string& join, const std::string& today)
{
    return "select usc.client_code, usc.user_id, " + FirmCase("usf.firm_id") +
           "from dbo.user_secc_client usc WITH(NOLOCK) " + join + kClassJoin +
           "where usp.mode is not NULL and usp.mode<>'' and usc.client_code is not NULL and usc.client_code<>'' "
           "and usf.firm_id<>'' and usf.firm_id is not NULL and u.disabled = 'n' and u.end_date > '" +
           today + "' ";
}

// Here dbo.users is part of the member itself, so the two joins made for it must not add the alias
// u again.
std::string FirmsFormF2(const std::string& join, const std::string& today)
{
    return "select usf.client_code, usf.user_id, " + FirmCase("usf.firm_id") +
           "from dbo.user_secc_firm usf WITH(NOLOCK) inner join dbo.users u WITH(NOLOCK) on usf.user_id = "
           "u.user_id " +
           join + kClassJoin +
           "where usp.mode is not NULL and u.disabled = 'n' and usf.client_code is not NULL and "
           "usf.client_code<>'' and u.end_date > '" +
           today + "'  and usp.mode like '%S%' ";
}

constexpr char kJoinFirmsOwn[] = "inner join dbo.user_secc_perm usp WITH(NOLOCK) on(usc.user_id = usp.user_id and "
                                 "usc.security_class_id = usp.security_class_id) inner join dbo.users u WITH(NOLOCK) "
                                 "on usc.user_id = u.user_id inner join dbo.user_secc_firm usf WITH(NOLOCK) "
                                 "on(usf.user_id = usc.user_id and usf.security_class_id = usc.security_class_id)";
// The order inside is fixed: users first, as the group leads to the roles, then the permissions
// and firms looked up by role id.
constexpr char kJoinFirmsRoles[] = "inner join dbo.users u WITH(NOLOCK) on usc.user_id = u.user_id left JOIN "
                                   "dbo.USER_TRADEROLEGROUPS AS UTR with(NOLOCK) ON utr.GROUP_ID = u.GROUP_ID inner "
                                   "join dbo.user_secc_perm usp WITH(NOLOCK) on(utr.ROLE_ID = usp.user_id and "
                                   "usc.security_class_id = usp.security_class_id) inner join dbo.user_secc_firm usf "
                                   "WITH(NOLOCK) on(usf.user_id = utr.ROLE_ID and usf.security_class_id = "
                                   "usc.security_class_id)";
constexpr char kJoinFirmsFirmOwn[] = "inner join dbo.user_secc_perm usp WITH(NOLOCK) on(usf.user_id = usp.user_id "
                                     "and usf.security_class_id = usp.security_class_id)";
constexpr char kJoinFirmsFirmRoles[] = "left JOIN dbo.USER_TRADEROLEGROUPS AS UTR with(NOLOCK) ON utr.GROUP_ID = "
                                       "u.GROUP_ID inner join dbo.user_secc_perm usp WITH(NOLOCK) on(utr.ROLE_ID = "
                                       "usp.user_id and usf.security_class_id = usp.security_class_id)";

// Same columns in the same order as the other members with firms, which UNION requires, with the
// market's default firm in the firm column.
std::string FirmsMarketMember(const std::string& today)
{
    return " select usc.client_code, usc.user_id, " + FirmCase("M.DEF_FIRM_ID") +
           "from dbo.user_secc_client usc WITH(NOLOCK) inner join dbo.users u WITH(NOLOCK) on usc.user_id = "
           "u.user_id left JOIN dbo.USER_TRADEROLEGROUPS AS UTR with(NOLOCK) ON utr.GROUP_ID = u.GROUP_ID inner "
           "join dbo.user_secc_perm usp WITH(NOLOCK) on(utr.ROLE_ID = usp.user_id and usc.security_class_id = "
           "usp.security_class_id) inner join dbo.MARKET_SECURITY_CLASS AS MSC WITH(NOLOCK) "
           "on(usc.security_class_id = MSC.SECURITY_CLASS_ID) inner JOIN dbo.MARKET AS M WITH(NOLOCK) ON "
           "MSC.MARKET_ID = M.MARKET_ID" +
           std::string(kClassJoin) +
           "where usp.mode is not NULL and usp.mode<>'' and usc.client_code is not NULL and usc.client_code<>'' "
           "and M.DEF_FIRM_ID<>'' and M.DEF_FIRM_ID is not NULL and u.disabled = 'n' and u.end_date > '" +
           today + "' ";
}

// The text of a run: rows folded into lines "<head>=<value>, <value>...",
// one line per key, cut into slices that the reply carries in order.
class ExportText
{
public:
    // Remembers only the previous key, so rows of one key have to arrive one after another; a key
    // that came back later would open a second line. The rows (A, 1), (A, 2), (B, 3) give "A=1, 2"
    // and "B=3".
    void Fold(const std::string& key, const std::string& head, const std::string& value)
    {
        // The flag is needed besides the comparison: an empty first key would equal the initial
        // previous key and be taken for the continuation of a line.
        if (m_started && key == m_previousKey)
        {
            m_text += ", ";
            m_text += value;
            return;
        }
        if (m_started)
        {
            // The line break is written ahead of a new line, not behind a finished one, so the
            // text does not end with an empty line.
            m_text += '\n';
            ++m_lines;
        }
        m_text += head;
        m_text += '=';
        m_text += value;
        m_previousKey = key;
        m_started = true;
    }
    // Keeps the previous key, so a line may run on across a cut and the next slice then begins
    // with ", ". Slices must therefore be joined with nothing between them.
    void CutSlice()
    {
        m_parts << m_text;
        m_text.clear();
    }
    CAlert& Parts() { return m_parts; }
    long long Lines() const { return m_lines; }

private:
    bool m_started = false;
    std::string m_previousKey;
    std::string m_text;
    // Starts at 1 because Fold counts line breaks, which are one fewer than the lines.
    long long m_lines = 1;
    CAlert m_parts;
};

enum class ExportKind
{
    ClientCodes,
    NewsAgencies,
};

// Ends the request through the registry with the reply of a status.
void EndExport(ReportRequest& request, const ReportController& controller, ReportController::ReportsStatus status,
               const std::string& text)
{
    controller.OnExit(request.alert, status, text);
    // Tells GetReport that the alert already holds the answer; otherwise it would clear the alert
    // and write the common reply over it.
    request.replied = true;
}

void RunExport(ReportRequest& request, ExportKind kind)
{
    int useFirms = 0;
    bool stop = false;
    int useFilter = 0;
    std::string codes;
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_STOP_EXPORT)
                entry >> stop;
            else if (kind == ExportKind::ClientCodes && name == REPORT_PARAM_USE_FIRMS)
                entry >> useFirms;
            else if (kind == ExportKind::NewsAgencies && name == "USE_FILTER")
                entry >> useFilter;
            else if (kind == ExportKind::NewsAgencies && name == "CODES")
                entry >> codes;
        });
    ReportController controller(request.UserId(), request.module.GetPort(), request.name);
    // A stop request is answered before AddToReports, as it is no export itself and must not be
    // entered beside the one it is to stop.
    if (stop)
    {
        EndExport(request, controller, ReportController::STOP_SERVED, std::string());
        return;
    }
    // The session outlives the statement made on it.
    std::shared_ptr<IConnector::Connection> session;
    // Locals are destroyed in reverse order, so declaring the command after the session is what
    // makes it go first. It has to exist before the session is opened, because the registry takes
    // it.
    CCommandDynamic command(request.module.GetConnector());
    // Entering the registry comes before any session or statement, so a refused export costs the
    // database no work.
    if (!controller.AddToReports(command))
    {
        EndExport(request, controller, ReportController::REFUSED, std::string());
        return;
    }
    devent(10, "GetReport %s, user %d", request.name.c_str(), request.UserId());

    std::vector<ReportValue> values;
    // Only the news-agency statement binds values. Without the filter the codes sent along are
    // ignored, and an empty list means every agency, because CodesCondition then adds nothing.
    const std::string sql =
        kind == ExportKind::ClientCodes
            ? ExportClientCodesStatement(useFirms != 0, GetCurrentDate())
            : ExportNewsAgenciesStatement(useFilter != 0 ? QuotedCodes(codes) : std::vector<std::string>(), values);
    // The export runs on a session of its own: the user's connection stays
    // free for his other requests, a stop request among them, while the
    // database works on the export.
    session = request.module.GetConnector()->OpenSession(request.ConnectionName());
    // Stays an error if no session could be opened, so that case takes the same failure path as a
    // failed statement.
    SQLRETURN rc = SQL_ERROR;
    if (session)
        rc = ExecuteReportQuery(*session, command, sql, values, request.IsPostgres());
    if (!SQL_SUCCEEDED(rc))
    {
        // A cancelled statement also comes back as failed. It is asked about first, so that the
        // user is told of the stop and not of a query error.
        if (ReportController::WasCancelled(command))
            EndExport(request, controller, ReportController::STOPPED, std::string());
        else
        {
            std::string text;
            command.QueryFailed(static_cast<short>(rc), text, kReportSource, __LINE__);
            EndExport(request, controller, ReportController::QUERY_FAILED, text);
        }
        return;
    }

    // The row number is the last column: third after code and user, or after user and agency, and
    // fourth when the firm stands between.
    const int countColumn = kind == ExportKind::ClientCodes && useFirms != 0 ? 4 : 3;
    ExportText text;
    long long ordinal = 0;
    long long total = 0;
    while (command.MoveNext())
    {
        // Checked for each row, so that a stop takes effect while the rows are still being
        // fetched.
        if (!controller.CheckContinueReport())
        {
            EndExport(request, controller, ReportController::STOPPED, std::string());
            return;
        }
        std::string key;
        std::string head;
        std::string value;
        int user = 0;
        if (kind == ExportKind::ClientCodes)
        {
            head = key = Trimmed(command.GetString(1));
            command.GetValue(user, 2);
            value = std::to_string(user);
            if (useFirms != 0)
            {
                const std::string firm = Trimmed(command.GetString(3));
                // The line break keeps the two parts of the key apart: code AB with firm C and
                // code A with firm BC remain different lines. The head shows the firm after a
                // comma, or the code alone when there is none.
                key += '\n' + firm;
                if (!firm.empty())
                    head += ", " + firm;
            }
        }
        else
        {
            command.GetValue(user, 1);
            head = key = std::to_string(user);
            value = Trimmed(command.GetString(2));
        }
        if (total == 0)
        {
            // Read from the first row only. The numbering runs against the output order, so five
            // rows arrive numbered 5, 4, 3, 2, 1 and the first number is the total, known without
            // a second query.
            total = std::strtoll(command.GetString(countColumn).c_str(), nullptr, 10);
            if (total < 1)
                break;
        }
        ++ordinal;
        // The second condition makes sure that the last row reports 100 percent. For 300000 rows
        // progress goes out at row 131072 with 43, at 262144 with 87 and at 300000 with 100.
        if (ordinal % kExportSliceRows == 0 || ordinal == total)
        {
            const int percent = static_cast<int>(static_cast<double>(ordinal) / static_cast<double>(total) * 100);
            ChangeNotification progress(TMIVODB::DataBaseTypeName, static_cast<ChangeNotification::_ActionType>(2),
                                        request.name, percent, nullptr);
            CAlert alert = progress.ConvertTo();
            request.module.SendClientNotify(request.UserId(), &alert);
            // The cut comes before the current row is folded, so that row opens the next slice:
            // the first slice holds 131071 rows, and the last row of all waits for the cut after
            // the loop.
            text.CutSlice();
        }
        text.Fold(key, head, value);
    }
    // A stop or a disconnection may also have ended the rows early: that is
    // no complete export.
    if (!controller.CheckContinueReport())
    {
        EndExport(request, controller, ReportController::STOPPED, std::string());
        return;
    }
    // Takes whatever was folded since the last cut. With no rows at all it adds one empty slice.
    text.CutSlice();
    CAlert& parts = text.Parts();
    unsigned char flags = 0;
    // The flags travel behind the parts in the reply and stay 0 when the parts are sent as they
    // are.
    if (parts.get_size() > kCompressAbove)
        ZAlert::Deflate(parts, flags);
    // The second field tells whether there were rows. The request is not marked as replied here,
    // so GetReport finishes the answer from this data.
    request.data << 0 << (total != 0 ? 1 : 0) << parts << flags << text.Lines();
    // Only a finished export leaves the registry this way; the earlier ends go through EndExport.
    controller.RemoveFromReports();
}
} // namespace

// The day is written into each member as text, so this statement has no placeholders. UNION
// without ALL drops rows that several members yield, so a user is listed once per code even if he
// has it both by himself and through a role.
std::string ExportClientCodesStatement(bool useFirms, int today)
{
    const std::string day = IntToStrA(today);
    if (!useFirms)
        return "select client_code, user_id, row_number() over(order by client_code desc, user_id desc) as rowcnt "
               "from(" +
               CodesFormA(kJoinOwn, day) + " UNION " + CodesFormA(kJoinRoles, day) + " UNION " +
               CodesMarketMember(day) + " UNION " + CodesFormB(kJoinFirmOwn, day) + " UNION " +
               CodesFormB(kJoinFirmRoles, day) + " ) as query order by client_code, user_id";
    // The firm takes part in the order between code and user because it is part of the line key.
    // The numbering has to use the same three columns, each descending, or the first row would no
    // longer carry the total.
    return "select client_code, user_id, firm, ROW_NUMBER() OVER(order by client_code desc, firm desc, user_id desc) "
           "AS Rowcnt from(" +
           FirmsFormF1(kJoinFirmsOwn, day) + " UNION " + FirmsFormF1(kJoinFirmsRoles, day) + " UNION " +
           FirmsMarketMember(day) + " UNION " + FirmsFormF2(kJoinFirmsFirmOwn, day) + " UNION " +
           FirmsFormF2(kJoinFirmsFirmRoles, day) + ") as t order by client_code, firm, user_id";
}

std::string ExportNewsAgenciesStatement(const std::vector<std::string>& codes, std::vector<ReportValue>& values)
{
    // Ordered by user first, since the user is the key of a line here. The condition on codes
    // begins with " AND " and so can only follow the join condition inside the inner select.
    return "select user_id, news_agency_code, row_number() over(order by user_id desc, news_agency_code desc) as "
           "rowcnt from( select unp.user_id, unp.news_agency_code from dbo.user_na_perm unp WITH(NOLOCK), "
           "dbo.users u WITH(NOLOCK) where unp.user_id=u.user_id" +
           CodesCondition("unp.news_agency_code", codes, values) + " ) as query order by user_id, news_agency_code ";
}

void ReportExportClientCodes(ReportRequest& request)
{
    RunExport(request, ExportKind::ClientCodes);
}

void ReportExportNewsAgencies(ReportRequest& request)
{
    RunExport(request, ExportKind::NewsAgencies);
}
