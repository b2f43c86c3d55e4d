// Writers of the log-on names users have in other systems (logical table
// "RSA_SECUR_NAME", one row per user and kind).
//
// A name may be used once per kind; a name held by another row is refused
// before anything is written. The credential of a kind-1 name is stored as
// a salted key (CredentialHash.h), which the log-on check compares; other
// kinds keep what the client sends, for the systems that check them.
// Credentials never reach a log line. Administrators of a sub-broker may
// not touch log-on names at all.
#include "CredentialHash.h"
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

#include "Command.h"
#include "Domain/FixedText.h"

#include <ravek/events.h>

#include <string>
#include <vector>

namespace
{
// The error code of a name taken for its kind.
constexpr int kErrorNameInUse = 6;
// The kind whose credential the log-on check compares and whose lock the
// block service keeps.
constexpr int kCheckedKind = 1;
constexpr char kMasked[] = "********";

// Clears the lock of the kind-1 name (at most 128 characters travel).
#define USER_UNLOCK_PARAMS(P) P(CODBC::Text<129>, login, {})
struct CUSER_UNLOCKAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.db_reset_user_lock_info(?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(USER_UNLOCK_PARAMS)
};

struct LoginRow
{
    int user = 0;
    int kind = 0;
    std::string name;
    std::string password;
    int flags = 0;
    int term = 0;
    int minutes = 0;
};

RowFields& NewRowFields(RowFields& fields, LoginRow& row)
{
    return fields.Text("RSA_USER_NAME", row.name)
        .Text("PASSWORD", row.password)
        .Int("FLAGS", row.flags)
        .Int("VALIDITY_TERM", row.term)
        .Int("VALIDITY_MINS", row.minutes);
}

// The database's present UTC time, and the far date of a row without a
// name, as statement texts.
const char* UtcNow(const MHDX& request)
{
    return request.IsDBPostGres() ? "(select now() at time zone 'utc')" : "GETUTCDATE()";
}
const char* FarDate(const MHDX& request)
{
    return request.IsDBPostGres() ? "'7777-01-01 00:00:00+00'::timestamptz" : "'7777-01-01T00:00:00'";
}

// What a row stores for the credential the client sent.
std::string StoredCredential(int kind, const std::string& password)
{
    if (kind != kCheckedKind || password.empty())
        return password;
    return CredentialHash::Make(password);
}

enum class NameCheck
{
    Free,
    Taken,
    Failed,
};

// Whether another row of the kind holds the name: any row when otherThan
// is null, else only rows of users other than *otherThan.
NameCheck CheckName(MHDX& request, const LoginRow& row, const int* otherThan, const char* source, int line)
{
    std::string sql = "SELECT 1 FROM dbo.RSA_SECURID_USER_NAME WITH(NOLOCK) WHERE KIND = " + std::to_string(row.kind) +
                      " AND RSA_USER_NAME = ?";
    if (otherThan != nullptr)
        sql += " AND USER_ID <> " + std::to_string(*otherThan);
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    if (!WriterSource::RunBound(request, command, sql, {row.name}, source, line))
    {
        devent(0, "ERROR: [%s]", request.errorDetail.c_str());
        return NameCheck::Failed;
    }
    return command.MoveNext() ? NameCheck::Taken : NameCheck::Free;
}

// The refusal of a name taken for its kind.
bool RefuseName(MHDX& request, const std::string& name)
{
    request.errorText = WriterSource::Message(request, 112, &name);
    request.errorDetail.clear();
    request.CreateErrorReply(kErrorNameInUse);
    request.LogError(10, "Login name in use");
    return false;
}
} // namespace

bool TMIVODB::InsertRSA_SECUR_NAME(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    LoginRow row;
    RowFields fields;
    NewRowFields(fields.Int("USER_ID", row.user).Int("KIND", row.kind), row).Read(request.newRow);
    if (!row.name.empty())
    {
        switch (CheckName(request, row, nullptr, WriterSource::InsertData, __LINE__))
        {
        case NameCheck::Taken:
            return RefuseName(request, row.name);
        case NameCheck::Failed:
            AnswerWriter(request, false);
            return true;
        case NameCheck::Free:
            break;
        }
    }
    devent(50,
           "Parameters:USER_ID[%d],KIND[%d],RSA_USER_NAME[%s],PASSWORD[%s],FLAGS[%d],VALIDITY_TERM[%d], "
           "VALIDITY_MINS[%d]",
           row.user, row.kind, row.name.c_str(), kMasked, row.flags, row.term, row.minutes);
    request.ErrClear();
    const std::string stored = StoredCredential(row.kind, row.password);
    if (stored.empty() && !row.password.empty())
    {
        devent(0, "ERROR: [%s]", "The credential could not be keyed");
        AnswerWriter(request, false);
        return true;
    }
    CCommandDynamic command(GetConnector());
    const bool ok = WriterSource::RunBound(
        request, command,
        "INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, FLAGS, VALIDITY_TERM, "
        "SET_TIME, VALIDITY_MINS) VALUES (" +
            std::to_string(row.user) + ", " + std::to_string(row.kind) + ", ?, ?, " + std::to_string(row.flags) + ", " +
            std::to_string(row.term) + ", " + (row.name.empty() ? FarDate(request) : UtcNow(request)) + ", " +
            std::to_string(row.minutes) + ")",
        {row.name, stored}, WriterSource::InsertData, __LINE__);
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::UpdateRSA_SECUR_NAME(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    LoginRow row;
    RowFields().Int("USER_ID", row.user).Int("KIND", row.kind).Read(request.keyRow);
    RowFields fields;
    NewRowFields(fields, row).Read(request.newRow);
    // An empty name is no name: kind-1 rows without one are the block
    // service's records, one per user.
    if (!row.name.empty())
    {
        switch (CheckName(request, row, &row.user, WriterSource::UpdateData, __LINE__))
        {
        case NameCheck::Taken:
            return RefuseName(request, row.name);
        case NameCheck::Failed:
            AnswerWriter(request, false);
            return true;
        case NameCheck::Free:
            break;
        }
    }
    devent(50,
           "Parameters:USER_ID[%d], KIND[%d], RSA_USER_NAME[%s], PASSWORD[%s], FLAGS[%d], VALIDITY_TERM[%d], "
           "VALIDITY_MINS[%d]",
           row.user, row.kind, row.name.c_str(), kMasked, row.flags, row.term, row.minutes);

    std::string sql = "UPDATE dbo.RSA_SECURID_USER_NAME SET RSA_USER_NAME = ?";
    std::vector<std::string> texts{row.name};
    if (row.kind != 0)
    {
        sql += ", FLAGS = " + std::to_string(row.flags) + ", VALIDITY_TERM = " + std::to_string(row.term) +
               ", VALIDITY_MINS = " + std::to_string(row.minutes);
        if (!row.password.empty())
        {
            texts.push_back(StoredCredential(row.kind, row.password));
            if (texts.back().empty())
            {
                devent(0, "ERROR: [%s]", "The credential could not be keyed");
                AnswerWriter(request, false);
                return true;
            }
            sql += ", PASSWORD = ?, SET_TIME = " + std::string(UtcNow(request));
        }
    }
    sql += " WHERE USER_ID = " + std::to_string(row.user) + " AND KIND = " + std::to_string(row.kind);
    request.ErrClear();
    AnswerWriter(request, WriterSource::RunBound(request, sql, texts, WriterSource::UpdateData, __LINE__));
    if (row.kind != kCheckedKind)
        return true;

    // A changed kind-1 name starts without the lock of the old one; the
    // transaction follows this call, the reply gets its own answer.
    request.ErrClear();
    CCommand<CUSER_UNLOCKAccessor> unlock(GetConnector());
    Mivo::SetFixedText(unlock.login, row.name);
    const bool unlocked = WriterSource::Run(request, unlock, std::string(), WriterSource::UpdateData, __LINE__);
    if (!unlocked)
        request.errorText = ModifyFailureText(request);
    request.CreateModifyDataReply(false, unlocked ? 1 : 0, -1, -1);
    return true;
}

bool TMIVODB::DeleteRSA_SECUR_NAME(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    int user = 0;
    int kind = 0;
    RowFields().Int("USER_ID", user).Int("KIND", kind).Read(request.keyRow);
    request.ErrClear();
    CCommandDynamic command(GetConnector());
    AnswerWriter(request, WriterSource::Run(request, command,
                                            "DELETE FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = " +
                                                std::to_string(user) + " AND KIND = " + std::to_string(kind),
                                            WriterSource::DeleteData, __LINE__));
    return true;
}
