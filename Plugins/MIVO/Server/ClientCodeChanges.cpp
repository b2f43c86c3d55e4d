// The change lists of client codes and the news-agency rights of users
// ("CLIENT_CODES", "NEWS_AGENCIES"): steps of a long session that collect
// client-code changes per administrator and apply them at the last step,
// or write news-agency rows directly.
#include "CommandOnTable.h"
#include "MHDX.h"
#include "TMIVODB.h"

#include "Command.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <system_error>

namespace
{
// The codes of one batch and the command, bound as the procedure takes them.
#define UPDATE_CLIENT_CODES_PARAMS(P)                                                                                  \
    P(int, userId, 0)                                                                                                  \
    P(int, classId, 0)                                                                                                 \
    P(CODBC::Text<14000>, codes, {})                                                                                   \
    P(CODBC::Text<20>, command, {})
struct UpdateClientCodesAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.UpdateClientCodes (?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(UPDATE_CLIENT_CODES_PARAMS)
};

// A stored code and its class, read into bound buffers: a user's codes run
// to tens of thousands of rows, and reading each value by itself costs more
// than the statement.
struct StoredClientCodeAccessor
{
    int classId = 0;
    // The column holds 12 characters; this is room for them in any
    // encoding the driver hands out.
    char code[64] = {};

    std::vector<CODBC::ColumnEntry> GetColumnEntries() { return {CODBC::Column(1, classId), CODBC::Column(2, code)}; }
};

// A user and one text (a news-agency code, a mode), bound in the order the
// statement names them.
// The width of dbo.USER_NA_PERM's NEWS_AGENCY_CODE.
constexpr std::size_t NEWS_AGENCY_CODE_WIDTH = 12;

struct UserTextAccessor
{
    static constexpr const char* SqlServerCommand = "";
    static constexpr const char* PostgresCommand = "";

    int userId = 0;
    char text[1024] = {};
    bool textFirst = false;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        if (textFirst)
            return {CODBC::Param(1, text), CODBC::Param(2, userId)};
        return {CODBC::Param(1, userId), CODBC::Param(2, text)};
    }
};

// A failure inside a change list: the requester's series is dropped and
// the request ends with the statement's own diagnostics.
[[noreturn]] void FailLongSession(MHDX& request)
{
    TMIVODB::SavedSessionsGuard::OnReset(request.userId, request.module->GetPort());
    throw std::system_error(131, std::generic_category(), request.errorDetail);
}

struct ClientCodeRecord
{
    int user = 0;
    int classId = 0;
    std::set<std::string> codes;
};

struct NewsAgencyRecord
{
    int user = 0;
    std::vector<std::string> codes;
};

void ReadRecord(CAlert& nested, ClientCodeRecord& record)
{
    nested >> record.user >> record.classId;
    for (std::string& code : ReadTextList(nested))
        record.codes.insert(std::move(code));
}

void ReadRecord(CAlert& nested, NewsAgencyRecord& record)
{
    nested >> record.user;
    record.codes = ReadTextList(nested);
}

// The next field of data: nested records until the alert ends.
template <class Record>
std::vector<Record> ReadRecords(CAlert& data)
{
    CAlert records;
    data >> records;
    std::vector<Record> result;
    while (records.get_fields_count() > 0)
    {
        CAlert nested;
        records >> nested;
        Record record;
        ReadRecord(nested, record);
        result.push_back(std::move(record));
    }
    return result;
}

std::set<std::string> Difference(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::set<std::string> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

std::set<std::string> Intersection(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::set<std::string> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

// The counters of one "CLIENT_CODES" request over all its records.
struct ClientCodeTally
{
    int applied = 0;
    int notApplied = 0;
    std::set<std::string> reported;
};

void SendClientCodeBatches(TMIVODB& module, MHDX& request, const std::set<std::string>& codes, int user, int classId,
                           const char* command)
{
    for (const std::string& batch : ClientCodeBatches(codes))
        module.CommandOnClientCodesTable(request, command, user, classId, batch);
}

// Reports notApply and hands apply to the change list in batches.
void ApplyClientCodeBatches(TMIVODB& module, MHDX& request, ClientCodeTally& tally,
                            const std::set<std::string>& notApply, const std::set<std::string>& apply, int user,
                            int classId, const char* command)
{
    tally.reported.insert(notApply.begin(), notApply.end());
    tally.notApplied += static_cast<int>(notApply.size());
    tally.applied += static_cast<int>(apply.size());
    SendClientCodeBatches(module, request, apply, user, classId, command);
}

// The result alert of both change-list commands, behind the reply head.
void AnswerChangeList(MHDX& request, int done, int failed, const std::set<std::string>& codes)
{
    request.CreateModifyDataReply(false, 1, -1, -1);
    CAlert result;
    result << std::string(DB_OK) << done << failed;
    AppendTextList(result, codes);
    const bool ends = !request.keepAlive || request.abort;
    result << ends;
    request.alert << result;
}

// Runs one bound statement of a user and a text on the request's session.
// When rows is given it receives the number of rows the statement changed.
short RunUserText(IConnector* connector, MHDX& request, const std::string& sql, int user, const std::string& text,
                  int line, bool textFirst = false, SQLLEN* rows = nullptr)
{
    CCommand<UserTextAccessor> command(connector);
    command.userId = user;
    command.textFirst = textFirst;
    text.copy(command.text, sizeof command.text - 1);
    const short rc = command.Open(*request.session, sql);
    request.sqlResult = rc;
    command.QueryFailed(rc, request.errorDetail, __FILE__, line);
    if (rows != nullptr)
    {
        *rows = 0;
        if (SQL_SUCCEEDED(rc) && !SQL_SUCCEEDED(SQLRowCount(command.GetStatement(), rows)))
            *rows = 0;
    }
    return rc;
}

} // namespace

std::vector<std::string> ClientCodeBatches(const std::set<std::string>& codes, std::size_t maxCodes,
                                           std::size_t maxChars)
{
    std::vector<std::string> batches;
    std::string batch;
    std::size_t count = 0;
    for (const std::string& code : codes)
    {
        if (count > 0 && (count == maxCodes || batch.size() + 1 + code.size() > maxChars))
        {
            batches.push_back(std::move(batch));
            batch.clear();
            count = 0;
        }
        if (count > 0)
            batch += ',';
        batch += code;
        ++count;
    }
    if (count > 0)
        batches.push_back(std::move(batch));
    return batches;
}

std::set<std::string> TMIVODB::GetBaseClientCodes(MHDX& request, int user, int classId, const std::string& table)
{
    std::string sql = "SELECT CLIENT_CODE FROM " + table + " WITH (NOLOCK) WHERE USER_ID = " + std::to_string(user);
    if (classId != -1)
        sql += " AND SECURITY_CLASS_ID = " + std::to_string(classId);
    // Every administrator keeps a change list of his own.
    if (table == TABLE_CODES_CACHE)
        sql += " AND ADMIN_ID = " + std::to_string(request.userId);
    CCommandDynamic command(GetConnector());
    request.sqlResult = command.Open(*request.session, sql, true);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, __FILE__, __LINE__))
        FailLongSession(request);
    std::set<std::string> codes;
    // MoveNext logs a fetch that fails and ends the rows.
    while (command.MoveNext())
        codes.insert(Library::Utils::Trim(command.GetString(1), ' '));
    return codes;
}

namespace
{
// On PostgreSQL each class's codes come as one text, chr(1) between them:
// the driver's cost is per value, and a user may hold tens of thousands.
// False, and codes partly filled, when a stored code holds the separator
// (the split does not give the count): such codes are read one a row.
bool ReadClientCodesAggregated(IConnector* connector, MHDX& request, int user,
                               std::map<int, std::vector<std::string>>& codes)
{
    CCommandDynamic command(connector);
    request.sqlResult = command.Open(*request.session,
                                     "SELECT SECURITY_CLASS_ID, count(*), string_agg(CLIENT_CODE, chr(1)) FROM " +
                                         std::string(TABLE_CODES) + " WHERE USER_ID = " + std::to_string(user) +
                                         " GROUP BY SECURITY_CLASS_ID",
                                     true);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, __FILE__, __LINE__))
        FailLongSession(request);
    while (command.MoveNext())
    {
        int classId = 0;
        int count = 0;
        command.GetValue(classId, 1);
        command.GetValue(count, 2);
        const std::string joined = command.GetString(3);
        std::vector<std::string>& list = codes[classId];
        list.reserve(static_cast<std::size_t>(count));
        std::size_t start = 0;
        for (;;)
        {
            const std::size_t end = joined.find('\x01', start);
            list.push_back(Library::Utils::Trim(joined.substr(start, end - start), ' '));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        if (list.size() != static_cast<std::size_t>(count))
            return false;
    }
    return true;
}
} // namespace

std::map<int, std::vector<std::string>> TMIVODB::GetBaseClientCodesByClass(MHDX& request, int user)
{
    std::map<int, std::vector<std::string>> codes;
    if (IsDBPostGres() && ReadClientCodesAggregated(GetConnector(), request, user, codes))
        return codes;
    codes.clear();
    CCommand<StoredClientCodeAccessor> command(GetConnector());
    request.sqlResult = command.Open(*request.session,
                                     "SELECT SECURITY_CLASS_ID, CLIENT_CODE FROM " + std::string(TABLE_CODES) +
                                         " WITH (NOLOCK) WHERE USER_ID = " + std::to_string(user),
                                     true);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, __FILE__, __LINE__))
        FailLongSession(request);
    while (command.MoveNext())
    {
        const SQLLEN length = command.GetColumnIndicator(1);
        // A cut code would be compared, and removed, as one nobody stored.
        if (length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof command.code))
        {
            request.errorDetail = "A stored client code of user " + std::to_string(user) + " is longer than " +
                                  std::to_string(sizeof command.code - 1) + " bytes";
            request.LogError(0, request.errorDetail);
            FailLongSession(request);
        }
        std::string code(command.code, length > 0 ? static_cast<std::size_t>(length) : 0);
        codes[command.classId].push_back(Library::Utils::Trim(code, ' '));
    }
    return codes;
}

int TMIVODB::CommandOnClientCodesTable(MHDX& request, const std::string& command, int user, int classId,
                                       const std::string& codes)
{
    request.TestCancelExecution();
    CCommand<UpdateClientCodesAccessor> call(GetConnector());
    if (codes.size() >= sizeof call.codes)
    {
        // Cut, the text would name codes nobody sent.
        request.errorDetail =
            "The client code list is longer than " + std::to_string(sizeof call.codes - 1) + " characters";
        request.LogError(0, request.errorDetail);
        FailLongSession(request);
    }
    call.userId = user;
    call.classId = classId;
    codes.copy(call.codes, codes.size());
    command.copy(call.command, sizeof call.command - 1);
    request.sqlResult = call.Open(*request.session);
    if (call.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, __FILE__, __LINE__))
        FailLongSession(request);
    return 1;
}

bool TMIVODB::CommandClientCodes(MHDX& request)
{
    // The whole request is read before anything changes.
    CAlert data(request.data.get_data(), request.data.get_size());
    const std::vector<ClientCodeRecord> removals = ReadRecords<ClientCodeRecord>(data);
    const std::vector<ClientCodeRecord> replacements = ReadRecords<ClientCodeRecord>(data);
    const std::vector<ClientCodeRecord> additions = ReadRecords<ClientCodeRecord>(data);
    bool newList = false;
    data >> newList;

    if (newList)
    {
        CCommandDynamic command(GetConnector());
        request.sqlResult = command.Open(*request.session,
                                         std::string("DELETE FROM ") + TABLE_CODES_CACHE +
                                             " WHERE ADMIN_ID = " + std::to_string(request.userId),
                                         true);
        if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, __FILE__, __LINE__))
            FailLongSession(request);
    }

    ClientCodeTally tally;
    for (const ClientCodeRecord& record : removals)
    {
        request.TestCancelExecution();
        if (record.classId != -1)
        {
            const std::set<std::string> stored = GetBaseClientCodes(request, record.user, record.classId, TABLE_CODES);
            ApplyClientCodeBatches(*this, request, tally, Difference(record.codes, stored),
                                   Intersection(record.codes, stored), record.user, record.classId, COMMAND_ADDCHANGES);
            continue;
        }
        // A removal that names no class takes the codes out of every class
        // that holds them: the change list is kept per class, and a code
        // listed under class -1 would be added as a class of its own. Each
        // named code counts once, however many classes held it.
        std::set<std::string> found;
        for (const auto& [classId, codes] : GetBaseClientCodesByClass(request, record.user))
        {
            const std::set<std::string> named =
                Intersection(record.codes, std::set<std::string>(codes.begin(), codes.end()));
            found.insert(named.begin(), named.end());
            SendClientCodeBatches(*this, request, named, record.user, classId, COMMAND_ADDCHANGES);
        }
        const std::set<std::string> none;
        ApplyClientCodeBatches(*this, request, tally, Difference(record.codes, found), none, record.user, -1,
                               COMMAND_ADDCHANGES);
        tally.applied += static_cast<int>(found.size());
    }
    for (const ClientCodeRecord& record : replacements)
    {
        request.TestCancelExecution();
        const std::set<std::string> stored = GetBaseClientCodes(request, record.user, record.classId, TABLE_CODES);
        const std::set<std::string> pending =
            GetBaseClientCodes(request, record.user, record.classId, TABLE_CODES_CACHE);
        const std::set<std::string> none;
        ApplyClientCodeBatches(*this, request, tally, none, Difference(Difference(stored, record.codes), pending),
                               record.user, record.classId, COMMAND_ADDCHANGES);
        ApplyClientCodeBatches(*this, request, tally, none, Intersection(Intersection(record.codes, stored), pending),
                               record.user, record.classId, COMMAND_DELCHANGES);
        ApplyClientCodeBatches(*this, request, tally, none, Difference(record.codes, stored), record.user,
                               record.classId, COMMAND_ADDCHANGES);
    }
    for (const ClientCodeRecord& record : additions)
    {
        request.TestCancelExecution();
        const std::set<std::string> stored = GetBaseClientCodes(request, record.user, record.classId, TABLE_CODES);
        const std::set<std::string> pending =
            GetBaseClientCodes(request, record.user, record.classId, TABLE_CODES_CACHE);
        const std::set<std::string> storedNamed = Intersection(record.codes, stored);
        const std::set<std::string> newNamed = Difference(record.codes, stored);
        const std::set<std::string> none;
        ApplyClientCodeBatches(*this, request, tally, none, Intersection(storedNamed, pending), record.user,
                               record.classId, COMMAND_DELCHANGES);
        // Already stored and not to be removed, or already waiting to be
        // added: nothing to do, the client hears of them.
        std::set<std::string> reported = Difference(storedNamed, pending);
        const std::set<std::string> waiting = Intersection(newNamed, pending);
        reported.insert(waiting.begin(), waiting.end());
        ApplyClientCodeBatches(*this, request, tally, reported, Difference(newNamed, pending), record.user,
                               record.classId, COMMAND_ADDCHANGES);
    }

    request.ErrClear();
    AnswerChangeList(request, tally.applied, tally.notApplied, tally.reported);
    if (!request.keepAlive && !request.abort)
        CommandOnClientCodesTable(request, COMMAND_APPLYCHANGE, -1, -1, std::string());
    return true;
}

bool TMIVODB::CommandNewsAgencies(MHDX& request)
{
    CAlert data(request.data.get_data(), request.data.get_size());
    const std::vector<NewsAgencyRecord> removals = ReadRecords<NewsAgencyRecord>(data);
    const std::vector<NewsAgencyRecord> additions = ReadRecords<NewsAgencyRecord>(data);
    CAlert modeFlag;
    data >> modeFlag;
    int updateModes = 0;
    modeFlag >> updateModes;
    bool unused = false;
    data >> unused;

    IConnector* connector = GetConnector();
    const bool postgres = IsDBPostGres();
    int done = 0;
    std::set<std::string> failed;
    // One row that fails must not undo the others. On PostgreSQL a failed
    // statement would spoil the whole transaction, and savepoints of our own
    // cannot be used there: the ODBC driver keeps savepoints of its own
    // around every statement, and releasing or rolling back to ours drops
    // the driver's, which fails the next statement. So the expected failures
    // never reach the database there: a code too long for its column is
    // counted as failed before, the insert skips a right that is held
    // already and the row counts as failed; any other failure ends the
    // request.
    auto row = [&](const std::string& sql, int user, const std::string& code, bool insert)
    {
        if (code.size() >= sizeof(UserTextAccessor::text) || (postgres && code.size() > NEWS_AGENCY_CODE_WIDTH))
        {
            failed.insert(code);
            return;
        }
        SQLLEN rows = 0;
        const short rc = RunUserText(connector, request, sql, user, code, __LINE__, false, &rows);
        if (!SQL_SUCCEEDED(rc))
        {
            if (postgres)
                FailLongSession(request);
            failed.insert(code);
            return;
        }
        if (postgres && insert && rows == 0)
        {
            failed.insert(code);
            return;
        }
        ++done;
    };

    const std::string insert =
        postgres ? "INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (?, ?) ON CONFLICT DO NOTHING"
                 : "INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (?, ?)";
    std::vector<int> users;
    for (const NewsAgencyRecord& record : additions)
    {
        request.TestCancelExecution();
        users.push_back(record.user);
        for (const std::string& code : record.codes)
            row(insert, record.user, code, true);
    }
    const std::string remove = postgres ? "DELETE FROM dbo.USER_NA_PERM WHERE USER_ID = ? AND NEWS_AGENCY_CODE = ?"
                                        : "DELETE FROM dbo.USER_NA_PERM WHERE USER_ID = ? AND NEWS_AGENCY_CODE = ? "
                                          "COLLATE Cyrillic_General_CS_AS";
    for (const NewsAgencyRecord& record : removals)
    {
        request.TestCancelExecution();
        for (const std::string& code : record.codes)
            row(remove, record.user, code, false);
    }

    if (updateModes != 0)
    {
        request.TestCancelExecution();
        for (int user : users)
        {
            CCommandDynamic read(connector);
            request.sqlResult =
                read.Open(*request.session, "SELECT MODE FROM dbo.USERS WHERE USER_ID = " + std::to_string(user), true);
            if (read.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, __FILE__, __LINE__))
                FailLongSession(request);
            if (!read.MoveNext())
                continue;
            // A user who receives news has the letter n; the letters are
            // kept sorted.
            std::string mode = Library::Utils::Trim(read.GetString(1), ' ');
            if (mode.find('n') == std::string::npos)
                mode += 'n';
            std::sort(mode.begin(), mode.end());
            if (!SQL_SUCCEEDED(RunUserText(connector, request, "UPDATE dbo.USERS SET MODE = ? WHERE USER_ID = ?", user,
                                           mode, __LINE__, true)))
                FailLongSession(request);
        }
    }

    request.ErrClear();
    AnswerChangeList(request, done, static_cast<int>(failed.size()), failed);
    return true;
}
