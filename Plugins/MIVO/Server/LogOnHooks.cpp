// The questions the server asks while a client connects: is this login
// valid (with the directory service for the kinds that use it), which key
// belongs to this key identifier, and is the user blocked now.
#include "TMIVODB.h"

#include "ADProvider.h"
#include "Conversions.h"
#include "CredentialHash.h"

#include "Command.h"
#include "ModuleInterface.h"

#include <ravek/events.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <system_error>
#include <vector>

namespace
{
// The longest login name the server hands over: a 128-byte buffer holding
// a terminated text.
constexpr std::size_t kLoginBufferSize = 128;

const char kConnectionLost[] = "Connection to the database has been lost. Please restart server and try again.";

// The enabled user behind a login name of one kind, and the login's stored
// credential. The name is bound, never written into the statement.
#define CHECK_USER_LOGIN_PARAMS(P)                                                                                     \
    P(CODBC::Text<kLoginBufferSize + 1>, login, {})                                                                    \
    P(int, kind, 0)
#define CHECK_USER_LOGIN_COLUMNS(C)                                                                                    \
    C(int, userId, 0)                                                                                                  \
    C(CODBC::Text<1025>, password, {})
struct CCheckUserLoginAccessor
{
    static constexpr const char* SqlServerCommand =
        "SELECT U.USER_ID, RSUN.PASSWORD FROM dbo.USERS AS U WITH(NOLOCK) "
        "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
        "INNER JOIN dbo.RSA_SECURID_USER_NAME AS RSUN WITH(NOLOCK) ON U.USER_ID = RSUN.USER_ID "
        "WHERE U.DISABLED = 'n' AND P.DISABLED = 'n' "
        "AND COALESCE(U.MODE, '') NOT LIKE '%l%' COLLATE Cyrillic_General_CS_AS "
        "AND RSUN.RSA_USER_NAME = ? AND RSUN.KIND = ?";
    static constexpr const char* PostgresCommand =
        "SELECT U.USER_ID, RSUN.PASSWORD FROM dbo.USERS AS U WITH(NOLOCK) "
        "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
        "INNER JOIN dbo.RSA_SECURID_USER_NAME AS RSUN WITH(NOLOCK) ON U.USER_ID = RSUN.USER_ID "
        "WHERE U.DISABLED = 'n' AND P.DISABLED = 'n' "
        "AND strpos(COALESCE(U.MODE, ''), 'l') = 0 "
        "AND RSUN.RSA_USER_NAME = ? AND RSUN.KIND = ?";

    CODBC_PARAM_ROWS(CHECK_USER_LOGIN_PARAMS)
    CODBC_COLUMN_ROWS(CHECK_USER_LOGIN_COLUMNS)
};

// The key of the key-based handshake by its identifier, with the enabled
// user of the key's person.
#define RSA_KEY_DATA_PARAMS(P) P(CODBC::Text<17>, wanted, {})
#define RSA_KEY_DATA_COLUMNS(C)                                                                                        \
    C(int, keyId, 0)                                                                                                   \
    C(int, userId, 0)                                                                                                  \
    C(CODBC::Text<17>, keyIdText, {})                                                                                  \
    C(CODBC::Text<2>, secret, {})                                                                                      \
    C(int, bits, 0)                                                                                                    \
    C(TIMESTAMP_STRUCT, time, {})                                                                                      \
    C(CODBC::Text<2049>, key, {})                                                                                      \
    C(CODBC::Text<2>, disabled, {})
struct CRSAKeyDataAccessor
{
    static constexpr const char* SqlServerCommand =
        "SELECT K.KEY_ID, U.USER_ID, K.RSA_KEY_ID, K.KEY_SECRET, K.KEY_BITS, K.KEY_TIME, K.RSA_KEY, K.KEY_DISABLED "
        "FROM dbo.RSA_KEY AS K WITH(NOLOCK) "
        "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON K.PERSON_ID = P.PERSON_ID "
        "INNER JOIN dbo.USERS AS U WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
        "WHERE U.DISABLED = 'n' AND P.DISABLED = 'n' "
        "AND COALESCE(U.MODE, '') NOT LIKE '%l%' COLLATE Cyrillic_General_CS_AS AND K.RSA_KEY_ID = ?";
    static constexpr const char* PostgresCommand =
        "SELECT K.KEY_ID, U.USER_ID, K.RSA_KEY_ID, K.KEY_SECRET, K.KEY_BITS, K.KEY_TIME, K.RSA_KEY, K.KEY_DISABLED "
        "FROM dbo.RSA_KEY AS K WITH(NOLOCK) "
        "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON K.PERSON_ID = P.PERSON_ID "
        "INNER JOIN dbo.USERS AS U WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
        "WHERE U.DISABLED = 'n' AND P.DISABLED = 'n' "
        "AND strpos(COALESCE(U.MODE, ''), 'l') = 0 AND K.RSA_KEY_ID = ?";

    CODBC_PARAM_ROWS(RSA_KEY_DATA_PARAMS)
    CODBC_COLUMN_ROWS(RSA_KEY_DATA_COLUMNS)
};

// The block time of the user's kind-1 login row.
#define BLOCKED_TILL_PARAMS(P) P(int, userId, 0)
#define BLOCKED_TILL_COLUMNS(C) C(TIMESTAMP_STRUCT, blockedTill, {})
struct CBlockedTillAccessor
{
    static constexpr const char* SqlServerCommand =
        "SELECT BLOCKED_TILL FROM dbo.RSA_SECURID_USER_NAME WITH(NOLOCK) WHERE USER_ID = ? AND KIND = 1";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(BLOCKED_TILL_PARAMS)
    CODBC_COLUMN_ROWS(BLOCKED_TILL_COLUMNS)
};

[[noreturn]] void RaiseNoConnection()
{
    devent(0, "ERROR: %s", DB_DISCONNECT);
    ThrowDatabaseLost(DB_DISCONNECT);
}

[[noreturn]] void RaiseConnectionLost(const std::string& error)
{
    devent(10, "%s", kConnectionLost);
    ThrowDatabaseLost(error);
}

// The most items of one credential compared with a stored key.
constexpr std::size_t kMaxKeyedItems = 16;

// True when one '|'-separated item of the credential equals the stored
// one without regard to letter case: the stored key of the item
// (CredentialHash.h), or for a row stored in the clear by earlier versions
// the text itself. An empty stored credential matches nothing, the empty
// item included.
bool CredentialMatches(const char* credential, const char* stored)
{
    if (credential == nullptr || stored == nullptr || *stored == '\0')
        return false;
    const std::string storedText(stored);
    const bool hashed = CredentialHash::IsHashed(storedText);
    std::vector<std::string> items = split(credential, '|');
    // Keying an item takes real work: a client does not get to order it
    // for thousands of items at one log-on.
    if (hashed && items.size() > kMaxKeyedItems)
        items.resize(kMaxKeyedItems);
    bool matched = false;
    for (const std::string& item : items)
    {
        // Every item is compared, so the time taken does not tell which one
        // matched.
        if (hashed ? CredentialHash::Matches(item, storedText)
                   : item.size() == storedText.size() && ::strncasecmp(item.c_str(), stored, storedText.size()) == 0)
            matched = true;
    }
    return matched;
}

// A time stamp with year 0 is the null time.
bool IsNullTime(const TIMESTAMP_STRUCT& time)
{
    return time.year == 0;
}
} // namespace

int TMIVODB::CheckUserLoginInfo(unsigned kind, char* login, const char* credential, int length, int* userId)
{
    if (userId != nullptr)
        *userId = -1;
    if (login == nullptr)
        return 0;
    const std::size_t loginLength = ::strnlen(login, kLoginBufferSize);
    // A name that does not fit the server's buffer names nobody: cut, it
    // could name somebody else.
    if (loginLength >= kLoginBufferSize)
        return 0;

    const bool directory = kind == 8 || kind == 9;
    if (directory)
    {
        const std::size_t credentialLength =
            length > 0 ? static_cast<std::size_t>(length) : (credential != nullptr ? std::strlen(credential) : 0);
        if (!AD_Validate(m_settings.ServerSettingsFile, static_cast<int>(kind), login, kLoginBufferSize,
                         credential != nullptr ? credential : "", credentialLength))
            return 0;
    }

    std::string connection;
    if (!CheckConnection(-1, connection, false))
        RaiseNoConnection();

    CCommand<CCheckUserLoginAccessor> command(GetConnector());
    std::memcpy(command.login, login, loginLength);
    command.login[loginLength] = '\0';
    command.kind = (directory || kind == 3) ? 0 : 1;
    const short rc = command.Open(connection);
    if (command.QueryFailed(rc, __FILE__, __LINE__))
        RaiseConnectionLost(command.GetError());

    int result = 0;
    int found = -1;
    const SQLRETURN fetched = SQLFetch(command.GetStatement());
    if (SQL_SUCCEEDED(fetched))
    {
        found = command.IsColumnNull(0) ? 0 : command.userId;
        if (command.kind == 1)
        {
            const char* stored = command.IsColumnNull(1) ? "" : command.password;
            result = found >= 1 && CredentialMatches(credential, stored) ? 1 : 0;
        }
        else
            result = found > 0 ? 1 : 0;
        explicit_bzero(command.password, sizeof command.password);
    }
    else if (fetched != SQL_NO_DATA)
    {
        devent(0, "Error MoveNext: %d. %s", static_cast<int>(fetched), command.GetError().c_str());
    }
    // A block of the block service (too many failed second factors) holds
    // for every way in, until its time has passed.
    if (result == 1 && IsBlockedNow(found, connection))
        result = 0;
    if (result == 1 && userId != nullptr)
        *userId = found;
    return result;
}

int TMIVODB::RSA_KeyData(int* keyId, int* userId, std::string& keyIdText, std::string& secret, int* bits,
                         TIMESTAMP_STRUCT* time, std::string& key, std::string& disabled)
{
    std::string connection;
    if (!CheckConnection(-1, connection, false))
        RaiseNoConnection();

    // Identifiers are 16 characters; a longer text cannot be one.
    if (keyIdText.empty() || keyIdText.size() > 16)
        return 0;
    CCommand<CRSAKeyDataAccessor> command(GetConnector());
    keyIdText.copy(command.wanted, keyIdText.size());
    const short rc = command.Open(connection);
    if (command.QueryFailed(rc, __FILE__, __LINE__))
        RaiseConnectionLost(command.GetError());

    const SQLRETURN fetched = SQLFetch(command.GetStatement());
    if (fetched == SQL_NO_DATA)
        return 0;
    if (!SQL_SUCCEEDED(fetched))
    {
        devent(0, "Error MoveNext: %d. %s", static_cast<int>(fetched), command.GetError().c_str());
        return 0;
    }
    const int owner = command.IsColumnNull(1) ? 0 : command.userId;
    if (IsBlockedNow(owner, connection))
        return 0;
    auto text = [&](std::size_t column, const char* buffer)
    { return command.IsColumnNull(column) ? std::string() : std::string(buffer); };
    if (keyId != nullptr)
        *keyId = command.IsColumnNull(0) ? 0 : command.keyId;
    if (userId != nullptr)
        *userId = owner;
    keyIdText = text(2, command.keyIdText);
    secret = text(3, command.secret);
    if (bits != nullptr)
        *bits = command.IsColumnNull(4) ? 0 : command.bits;
    if (time != nullptr)
        *time = command.IsColumnNull(5) ? TIMESTAMP_STRUCT{} : command.time;
    key = text(6, command.key);
    disabled = text(7, command.disabled);
    return 1;
}

bool TMIVODB::IsBlockedNow(int user, const std::string& login)
{
    if (user <= 0)
        return false;
    CCommand<CBlockedTillAccessor> command(GetConnector());
    command.userId = user;
    const short rc = command.Open(login);
    // A block that cannot be read lets nobody in.
    if (command.QueryFailed(rc, __FILE__, __LINE__))
        return true;
    FileTime now;
    now.CurrentTime();
    bool blocked = false;
    while (command.MoveNext())
    {
        if (command.IsColumnNull(0) || IsNullTime(command.blockedTill))
            continue;
        FileTime till;
        if (till.DbTimeToFileTime(&command.blockedTill) && now < till)
            blocked = true;
    }
    if (blocked)
        devent(0, "User [%d] is blocked", user);
    return blocked;
}
