// What the server asks around a user's log-on besides the login itself:
// the block status and the block service, the two-factor settings and the
// record of a code sent by SMS.
#include "MHDX.h"
#include "TMIVODB.h"

#include "Command.h"
#include "Domain/FixedText.h"

#include <ravek/events.h>

namespace
{
// One code sent by SMS.
#define MIVO_2AUTH_SMS_INS_PARAMS(P)                                                                                   \
    P(CODBC::Text<42>, phone, {})                                                                                      \
    P(TIMESTAMP_STRUCT, generated, {}, CODBC::Digits{3}, CODBC::Size{23})                                              \
    P(CODBC::Text<21>, code, {}, CODBC::NullWhen{codeIsNull})                                                          \
    P(int, userId, 0)
struct MIVO_2AUTH_SMS_INSAccessor
{
    static constexpr const char* SqlServerCommand =
        "INSERT INTO dbo.MIVO_2AUTH_SMS (smsphone, generated, serverpassword, uid) VALUES (?,?,?,?)";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(MIVO_2AUTH_SMS_INS_PARAMS)
    bool codeIsNull = true;
};

// A filter parameter or row field of an internal request: {name, value}.
CAlert NamedInt(const char* name, int value)
{
    CAlert field;
    field << std::string(name) << value;
    return field;
}

// The first row of a reader's rows, or an empty alert.
CAlert FirstRow(const MHDX& request)
{
    CAlert rows(request.rows.get_data(), request.rows.get_size());
    CAlert row;
    if (rows.get_fields_count() > 0 && rows.get_field_type() == CAlert::FT_ALERT)
        rows >> row;
    return row;
}
} // namespace

int TMIVODB::CheckUserBlockStatus(int user, CAlert& reply)
{
    std::string login;
    if (!CheckConnection(user, login, false))
        return 1;
    CCommandDynamic command(GetConnector());
    const short rc = command.Open(login,
                                  "SELECT BLOCKED_TILL FROM dbo.RSA_SECURID_USER_NAME WITH(NOLOCK) WHERE USER_ID = " +
                                      std::to_string(user) + " AND KIND = 1",
                                  true);
    if (command.QueryFailed(rc, __FILE__, __LINE__))
        return 1;
    FileTime now;
    now.CurrentTime();
    int blocked = 0;
    while (command.MoveNext())
    {
        TIMESTAMP_STRUCT till{};
        command.GetValue<tagTIMESTAMP_STRUCT>(till, 1);
        // A row without a block time ends the look.
        if (till.year == 0)
            break;
        FileTime end;
        end.DbTimeToFileTime(&till);
        blocked = now < end ? 1 : 0;
    }
    devent(0, "User [%d] is %s", user, blocked != 0 ? "blocked" : "not blocked");
    reply.clear();
    reply << blocked;
    return 0;
}

void TMIVODB::SetUserBlockStatus(int user, int seconds)
{
    std::string login;
    if (!CheckConnection(user, login, false))
        return;

    CAlert readAlert;
    MHDX read(this, Operation::GetTable, readAlert, user, nullptr);
    read.connectionName = login;
    read.tableName = Mivo::TBL_RSA_SECUR_NAME;
    read.filter = "USERKIND";
    read.filterParams << NamedInt("USER_ID", user) << NamedInt("KIND", 1);
    read.filterParams.set_begin();
    GetRSA_SECUR_NAME(read);
    if (read.rowCount == 0)
        InsertBlockRecord(user, login);

    CAlert updateAlert;
    MHDX update(this, Operation::UpdateTable, updateAlert, user, nullptr);
    update.connectionName = login;
    update.tableName = Mivo::TBL_RSA_SECUR_NAME;
    update.keyRow << NamedInt("USER_ID", user) << NamedInt("KIND", 1) << NamedInt("BLOCK_TIME", seconds);
    update.keyRow.set_begin();
    if (UpdateBlockUser(update))
        devent(0, "User [%d] is blocked for %d seconds", user, seconds);
}

bool TMIVODB::InsertBlockRecord(int user, const std::string& login)
{
    return ExecuteStatement(login,
                            "INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, FLAGS, "
                            "VALIDITY_TERM, VALIDITY_MINS) VALUES (" +
                                std::to_string(user) + ", 1, '', '', 0, 0, 0)",
                            __LINE__);
}

bool TMIVODB::GetUser2FASettings(int user, CAlert& reply)
{
    std::string login;
    if (!CheckConnection(user, login, false))
        return false;

    CAlert checkAlert;
    MHDX check(this, Operation::GetTable, checkAlert, user, nullptr);
    check.connectionName = login;
    // A failed check (-1) counts as an administrator: the second factor is
    // then asked for rather than skipped.
    if (IsUserAdmin(check, user) == 0)
    {
        reply << 0;
        return true;
    }
    const int provider = GetUser2FAProvider(check, user);
    // An unreadable provider list must not read as "no second factor": the
    // server would then let the user in without one.
    if (!check.SqlSucceeded())
        return false;
    reply << provider;
    if (provider == 2)
    {
        CAlert settingsAlert;
        MHDX settings(this, Operation::GetTable, settingsAlert, user, nullptr);
        settings.connectionName = login;
        settings.tableName = Mivo::TBL_USER_2AUTH;
        settings.filter = "USER";
        settings.filterParams << NamedInt("USER_ID", user);
        settings.filterParams.set_begin();
        if (!GetUSER_2AUTH(settings))
            return false;
        reply << FirstRow(settings);
    }
    else if (provider == 3)
    {
        CAlert loginAlert;
        MHDX logins(this, Operation::GetTable, loginAlert, user, nullptr);
        logins.connectionName = login;
        logins.tableName = Mivo::TBL_RSA_SECUR_NAME;
        logins.filter = "USERKIND";
        logins.filterParams << NamedInt("USER_ID", user) << NamedInt("KIND", 0);
        logins.filterParams.set_begin();
        if (!GetRSA_SECUR_NAME(logins))
            return false;
        reply << FirstRow(logins);
    }
    return true;
}

bool TMIVODB::SendSMSMessage(int user, CAlert& request)
{
    std::string login;
    if (!CheckConnection(user, login, false))
        return false;
    std::string phone;
    std::string code;
    request.set_begin();
    request >> phone >> code;

    CCommand<MIVO_2AUTH_SMS_INSAccessor> command(GetConnector());
    Mivo::SetFixedText(command.phone, phone);
    GetCurrentTimeSrvMivo().ToDbTimeStamp(&command.generated);
    command.generated.fraction = 0;
    Mivo::SetFixedText(command.code, code);
    command.codeIsNull = code.empty();
    command.userId = user;
    std::string detail;
    const short rc = command.Open(login);
    // The code itself never reaches the log: the failure report holds only
    // the driver's diagnostics.
    if (command.QueryFailed(rc, detail, __FILE__, __LINE__))
        return false;
    return true;
}
