// What the table readers of users' keys, logins and authentication share:
// running a reader's statement on the request's connection with the read
// error reply on failure, and the column forms of their reply rows.
//
// Everything here works on the caller's request context and command, on the
// caller's thread; nothing keeps state.
#pragma once

#include "MHDX.h"
#include "TMIVODB.h"

#include "Command.h"
#include "Domain/CInfo2AuthProvider.h"

#include <set>
#include <string>
#include <vector>

namespace ReaderRows
{
// The source name the readers' statement failures are logged under.
constexpr char kSource[] = "GetData";

// Writes the read error reply of the request's table with the request's
// error detail.
void AnswerReadError(MHDX& request);

// True when the request's last SQL code (the command's Open) failed: the
// driver's diagnostics are then the error detail, the failure is logged
// and the alert holds the read error reply.
template <class A>
bool Failed(MHDX& request, CCommand<A>& command, int line)
{
    if (!command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, line))
        return false;
    AnswerReadError(request);
    return true;
}

// Runs the accessor's own statement on the request's connection and keeps
// its code in the request. True when it ran; false after the read error
// reply.
template <class A>
bool OpenDefault(MHDX& request, CCommand<A>& command, int line)
{
    request.sqlResult = command.Open(request.connectionName);
    return !Failed(request, command, line);
}

// Prepares and runs sql on the connection with texts bound to its markers in
// order, as CCommand::Open runs a statement (hints and prefix for the
// connector's dialect, "no data" and success as 0). The texts are bound
// with their lengths, so a client's text never becomes part of the
// statement.
SQLRETURN OpenWithTexts(CCommandDynamic& command, CODBC::CConnection& connection, const std::string& sql,
                        const std::vector<std::string>& texts);

// Runs sql on the request's connection and keeps its code in the request;
// each text of texts is bound, in order, to a parameter marker of sql (the
// whole text, whatever it holds). True when it ran; false after the read
// error reply.
bool Open(MHDX& request, CCommandDynamic& command, const std::string& sql, int line,
          const std::vector<std::string>& texts = {});

// Appends row to the request's rows and counts it.
void AddRow(MHDX& request, const CAlert& row);
// Appends the column names.
void AddColumns(MHDX& request, const std::vector<const char*>& names);

// The plain rows of one statement: runs sql as Open does, then for every
// result row calls fill(command, row), which reads the current row's
// columns into a fresh row alert and answers whether the row is sent; sent
// rows are appended and counted, and the column names follow. A fetch
// error is logged and ends the rows. True when the statement ran; false
// after the read error reply.
template <class Fill>
bool ReadRows(MHDX& request, const std::string& sql, const std::vector<std::string>& texts,
              const std::vector<const char*>& columns, int line, Fill fill)
{
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    if (!Open(request, command, sql, line, texts))
        return false;
    while (command.MoveNext())
    {
        CAlert row;
        if (fill(command, row))
            AddRow(request, row);
    }
    AddColumns(request, columns);
    return true;
}

// The user a request names: parameter of the filter mode (-1, every user,
// when the filter is another or the parameter does not come).
int FilterUser(MHDX& request, const char* filter, const char* parameter);

// Counted list form: an unsigned count and the values, together one field
// of the alert.
template <class T>
void AppendList(CAlert& alert, std::size_t counted, const std::vector<T>& values)
{
    const unsigned count = static_cast<unsigned>(counted);
    alert.set_field(&count);
    for (const T& value : values)
        alert.set_field(&value);
    alert.set_fields_count(alert.get_fields_count() + 1);
}

// The users whose rows a request may see: everyone, except for the
// administrator of a sub-broker, who sees the users of his sub-broker.
class VisibleUsers
{
public:
    explicit VisibleUsers(MHDX& request);
    bool Restricted() const { return m_restricted; }
    bool Sees(int user) const { return !m_restricted || m_users.count(user) != 0; }

private:
    bool m_restricted = false;
    std::set<int> m_users;
};

// An integer column, or whenNull for null.
int IntOr(CCommandDynamic& command, int column, int whenNull);
// The first character of a one-character column, 0 when null or empty.
char FirstChar(CCommandDynamic& command, int column);
// A time stamp column as "YYYY-MM-DDThh:mm:ss"; a null one as the zero
// time ("1900-01-01T00:00:00"), or as an empty text when optional.
std::string TimeText(CCommandDynamic& command, int column, bool optional);

// The providers of the platforms, one row each: platform, provider,
// scenario, description, English description, priority.
constexpr char kPlatformProvidersSql[] = "SELECT platformId, authId, authScenario, description, descriptionEng, "
                                         "priority FROM dbo.MIVO_2AUTH_PROVIDERS WITH(NOLOCK)";
// The users' providers with their platform's catalog texts: user, then the
// columns of a platform's provider row.
constexpr char kUserProvidersSql[] =
    "SELECT U2P.userId, U2P.platformId, U2P.authId, U2P.authScenario, M2P.description, M2P.descriptionEng, "
    "M2P.priority FROM dbo.USER_2AUTH_PROVIDERS AS U2P WITH(NOLOCK) LEFT OUTER JOIN dbo.MIVO_2AUTH_PROVIDERS AS "
    "M2P WITH(NOLOCK) ON U2P.platformId = M2P.platformId";
// The current row of kPlatformProvidersSql and of kUserProvidersSql.
Mivo::CInfoMivo2AuthProvider PlatformProvider(CCommandDynamic& command);
Mivo::CInfoUser2AuthProvider UserProvider(CCommandDynamic& command);
} // namespace ReaderRows
