// Readers of the users' keys and certificates and of their logins in other
// authorisation systems.
#include "LargeReply.h"
#include "MHDX.h"
#include "ReaderRows.h"
#include "RowFields.h"
#include "TMIVODB.h"

#include "Conversions.h"

#include "Command.h"

namespace
{
// Every login of kind 0 with its user's name, for the unfiltered list.
struct Get_AnotherSytemLogins
{
    static constexpr const char* SqlServerCommand =
        "SELECT RSUN.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, RSUN.RSA_USER_NAME "
        "FROM dbo.RSA_SECURID_USER_NAME AS RSUN WITH(NOLOCK) "
        "INNER JOIN dbo.USERS AS U WITH(NOLOCK) ON RSUN.USER_ID = U.USER_ID "
        "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
        "WHERE RSUN.KIND = 0 ORDER BY RSUN.USER_ID";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int userId = 0;
    char firstName[129] = {};
    char middleName[129] = {};
    char lastName[129] = {};
    char login[129] = {};

    std::vector<CODBC::ColumnEntry> GetColumnEntries()
    {
        return {CODBC::Column(1, userId), CODBC::Column(2, firstName), CODBC::Column(3, middleName),
                CODBC::Column(4, lastName), CODBC::Column(5, login)};
    }
};

std::string Text(const char* buffer, bool isNull)
{
    return isNull ? std::string() : std::string(buffer);
}
} // namespace

bool TMIVODB::GetVERBA_KEY(MHDX& request)
{
    int user = -1;
    if (request.filter == "USER")
        RowFields().Int("USER_ID", user).Read(request.filterParams);
    std::string sql;
    if (request.IsDBPostGres())
    {
        sql = "SELECT VK.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, ORG.ORG_CODE, "
              "ORG.ORG_NAME, VK.VERBA_KEY_ID, VK.DISABLED FROM dbo.USERS AS U WITH(NOLOCK) "
              "INNER JOIN dbo.VERBA_KEY AS VK WITH(NOLOCK) ON U.USER_ID = VK.USER_ID "
              "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
              "INNER JOIN dbo.ORGANIZATION AS ORG WITH(NOLOCK) ON P.ORG_ID = ORG.ORG_ID WHERE U.DISABLED = 'n'";
        if (user != -1)
            sql += " AND U.USER_ID = " + IntToStrA(user);
    }
    else
    {
        sql = "SELECT USER_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, ORG_CODE, ORG_NAME, "
              "VERBA_KEY_ID, DISABLED FROM dbo.VERBA_KEY_VB WITH(NOLOCK)";
        if (user != -1)
            sql += " WHERE USER_ID = " + IntToStrA(user);
    }
    using namespace ReaderRows;
    const auto fill = [](CCommandDynamic& command, CAlert& row)
    {
        row << IntOr(command, 1, 0) << command.GetString(2) << command.GetString(3) << command.GetString(4)
            << IntOr(command, 5, 0) << command.GetString(6) << command.GetString(7) << FirstChar(command, 8);
        return true;
    };
    return ReadRows(request, sql, {},
                    {"USER_ID", "PERSON_FIRST_NAME", "PERSON_MIDDLE_NAME", "PERSON_LAST_NAME", "ORG_CODE", "ORG_NAME",
                     "VERBA_KEY_ID", "DISABLED"},
                    __LINE__, fill);
}

bool TMIVODB::GetRSA_KEY(MHDX& request)
{
    // The permission "MIVO keys".
    constexpr int kPermissionKeys = 104;
    int person = -1;
    int user = -1;
    if (request.filter == "PERSON")
        RowFields().Int("PERSON_ID", person).Read(request.filterParams);
    else if (request.filter == "USER")
        RowFields().Int("USER_ID", user).Read(request.filterParams);
    std::string sql =
        "SELECT U.USER_ID, P.PERSON_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, ORG.ORG_CODE, "
        "ORG.ORG_NAME, K.KEY_ID, K.RSA_KEY_ID, K.KEY_SECRET, K.KEY_BITS, K.KEY_TIME, K.RSA_KEY, K.KEY_DISABLED, "
        "K.ASSIGN_DATE, K.REVOKE_DATE FROM dbo.RSA_KEY AS K WITH(NOLOCK) "
        "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON K.PERSON_ID = P.PERSON_ID "
        "INNER JOIN dbo.ORGANIZATION AS ORG WITH(NOLOCK) ON P.ORG_ID = ORG.ORG_ID "
        "LEFT OUTER JOIN dbo.USERS AS U WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID AND U.DISABLED <> 'y'";
    if (person != -1)
        sql += " WHERE P.PERSON_ID = " + IntToStrA(person);
    else if (user != -1)
        sql += " WHERE U.USER_ID = " + IntToStrA(user);
    // The key itself only to those who may see or change the keys.
    const bool showKey = m_roleUsersRights.CanRead(request.userId, kPermissionKeys) ||
                         m_roleUsersRights.CanEdit(request.userId, kPermissionKeys, false);
    using namespace ReaderRows;
    const auto fill = [showKey](CCommandDynamic& command, CAlert& row)
    {
        row << IntOr(command, 1, -1) << IntOr(command, 2, 0) << command.GetString(3) << command.GetString(4)
            << command.GetString(5) << IntOr(command, 6, 0) << command.GetString(7) << IntOr(command, 8, 0)
            << command.GetString(9) << FirstChar(command, 10) << IntOr(command, 11, 0) << TimeText(command, 12, false)
            << (showKey ? command.GetString(13) : std::string()) << FirstChar(command, 14)
            << TimeText(command, 15, true) << TimeText(command, 16, true);
        return true;
    };
    // The two dates at the end of a row have no names.
    return ReadRows(request, sql, {},
                    {"USER_ID", "PERSON_ID", "PERSON_FIRST_NAME", "PERSON_MIDDLE_NAME", "PERSON_LAST_NAME", "ORG_CODE",
                     "ORG_NAME", "KEY_ID", "RSA_KEY_ID", "KEY_SECRET", "KEY_BITS", "KEY_TIME", "RSA_KEY",
                     "KEY_DISABLED"},
                    __LINE__, fill);
}

bool TMIVODB::GetCRYPTO_KEY(MHDX& request)
{
    int user = -1;
    std::string type;
    if (request.filter == "USERNTYPE")
        RowFields().Int("USER_ID", user).Text("CRYPTO_TYPE", type).Read(request.filterParams);
    std::string sql =
        "SELECT CPK.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, CPK.CERTIFICATE_SUBJECT, "
        "CPK.CERTIFICATE_NUMBER, CPK.CERTIFICATE_ISSUER, CPK.HASH_SUM, CPK.DISABLED, CPK.CRYPTO_TYPE, CPK.CIPHER, "
        "CPK.SIGN, ORG.ORG_CODE, ORG.ORG_NAME, CPK.BEGIN_DATE, CPK.END_DATE, CPK.ASSIGN_DATE, CPK.REVOKE_DATE "
        "FROM dbo.PERSON AS P WITH(NOLOCK) "
        "INNER JOIN dbo.ORGANIZATION AS ORG WITH(NOLOCK) ON P.ORG_ID = ORG.ORG_ID "
        "INNER JOIN dbo.USERS AS U WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
        "INNER JOIN dbo.CRYPTO_PRO_KEY AS CPK WITH(NOLOCK) ON CPK.USER_ID = U.USER_ID";
    // The type name comes from the client: it is bound, never written into
    // the statement.
    std::vector<std::string> texts;
    if (user != -1 || !type.empty())
    {
        sql += " WHERE 1 = 1";
        if (user != -1)
            sql += " AND CPK.USER_ID = " + IntToStrA(user);
        if (!type.empty())
        {
            sql += " AND CPK.CRYPTO_TYPE = ?";
            texts.push_back(type);
        }
    }
    CRoleUsersRights& rights = m_roleUsersRights;
    using namespace ReaderRows;
    const auto fill = [&](CCommandDynamic& command, CAlert& row)
    {
        request.TestCancelExecution();
        row << IntOr(command, 1, 0) << command.GetString(2) << command.GetString(3) << command.GetString(4)
            << ReplaceMivo2Ansi(command.GetString(5)) << ReplaceMivo2Ansi(command.GetString(6))
            << ReplaceMivo2Ansi(command.GetString(7)) << command.GetString(8) << FirstChar(command, 9);
        // Only the certificate types the acting administrator may see.
        const std::string rowType = command.GetString(10);
        if (rights.CheckUserRightsForCryptoType(request.userId, rowType) == 0)
            return false;
        row << rowType << FirstChar(command, 11) << FirstChar(command, 12) << IntOr(command, 13, 0)
            << command.GetString(14) << TimeText(command, 15, false) << TimeText(command, 16, false)
            << TimeText(command, 17, true) << TimeText(command, 18, true);
        return true;
    };
    // The two dates at the end of a row have no names.
    return ReadRows(request, sql, texts,
                    {"USER_ID", "PERSON_FIRST_NAME", "PERSON_MIDDLE_NAME", "PERSON_LAST_NAME", "CERTIFICATE_SUBJECT",
                     "CERTIFICATE_NUMBER", "CERTIFICATE_ISSUER", "HASH_SUM", "DISABLED", "CRYPTO_TYPE", "CIPHER",
                     "SIGN", "ORG_CODE", "ORG_NAME", "BEGIN_DATE", "END_DATE"},
                    __LINE__, fill);
}

bool TMIVODB::GetRSA_SECUR_NAME(MHDX& request)
{
    if (request.filter.empty())
        return GetAnotherSystemLogins(request);
    int user = -1;
    int kind = -1;
    std::string login;
    if (request.filter == "USERKIND")
        RowFields().Int("USER_ID", user).Int("KIND", kind).Text("RSALOGIN", login).Read(request.filterParams);

    std::string sql = "SELECT RSUN.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, "
                      "RSUN.RSA_USER_NAME, RSUN.KIND, RSUN.FLAGS, ";
    sql += request.IsDBPostGres() ? "RSUN.SET_TIME, " : "CAST(RSUN.SET_TIME AS datetime), ";
    sql += "RSUN.VALIDITY_TERM, RSUN.VALIDITY_MINS, ";
    sql += request.IsDBPostGres() ? "RSUN.BLOCKED_TILL " : "CAST(RSUN.BLOCKED_TILL AS datetime) ";
    sql += "FROM dbo.RSA_SECURID_USER_NAME AS RSUN WITH(NOLOCK) "
           "INNER JOIN dbo.USERS AS U WITH(NOLOCK) ON RSUN.USER_ID = U.USER_ID "
           "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID";
    std::vector<std::string> conditions;
    // The login comes from the client: it is bound, never written into the
    // statement.
    std::vector<std::string> texts;
    if (user >= 0 && !login.empty())
    {
        // The rows of other users with that login.
        conditions.push_back("RSUN.USER_ID <> " + IntToStrA(user));
        conditions.push_back("RSUN.RSA_USER_NAME = ?");
        texts.push_back(login);
    }
    else if (user >= 0)
        conditions.push_back("RSUN.USER_ID = " + IntToStrA(user));
    if (kind >= 0)
        conditions.push_back("RSUN.KIND = " + IntToStrA(kind));
    if (!conditions.empty())
        sql += " WHERE " + ContainerToString(conditions, " AND ");

    using namespace ReaderRows;
    const auto fill = [](CCommandDynamic& command, CAlert& row)
    {
        row << IntOr(command, 1, 0) << command.GetString(2) << command.GetString(3) << command.GetString(4)
            << command.GetString(5) << IntOr(command, 6, 0) << IntOr(command, 7, 0) << TimeText(command, 8, false)
            << IntOr(command, 9, 0) << IntOr(command, 10, 0);
        // The block's end as six numbers, without the fraction; none: zeros.
        TIMESTAMP_STRUCT till{};
        if (!command.GetValue<tagTIMESTAMP_STRUCT>(till, 11))
            till = TIMESTAMP_STRUCT{};
        row << static_cast<short>(till.year) << static_cast<unsigned short>(till.month)
            << static_cast<unsigned short>(till.day) << static_cast<unsigned short>(till.hour)
            << static_cast<unsigned short>(till.minute) << static_cast<unsigned short>(till.second);
        return true;
    };
    return ReadRows(request, sql, texts,
                    {"USER_ID", "PERSON_FIRST_NAME", "PERSON_MIDDLE_NAME", "PERSON_LAST_NAME", "RSA_USER_NAME", "KIND",
                     "FLAGS", "SET_TIME", "VALIDITY_TERM", "VALIDITY_MINS", "BLOCKED_TILL_YEAR", "BLOCKED_TILL_MONTH",
                     "BLOCKED_TILL_DAY", "BLOCKED_TILL_HOUR", "BLOCKED_TILL_MINUTE", "BLOCKED_TILL_SECOND"},
                    __LINE__, fill);
}

bool TMIVODB::GetAnotherSystemLogins(MHDX& request)
{
    CCommand<Get_AnotherSytemLogins> command(GetConnector());
    if (!ReaderRows::OpenDefault(request, command, __LINE__))
        return false;
    LargeReplyRows rows(request);
    while (command.MoveNext())
    {
        const std::string name = Text(command.lastName, command.IsColumnNull(3)) + " " +
                                 Text(command.firstName, command.IsColumnNull(1)) + " " +
                                 Text(command.middleName, command.IsColumnNull(2));
        rows.Part() << (command.IsColumnNull(0) ? 0 : command.userId) << name
                    << Text(command.login, command.IsColumnNull(4));
        rows.RowDone();
    }
    rows.Finish();
    return true;
}
