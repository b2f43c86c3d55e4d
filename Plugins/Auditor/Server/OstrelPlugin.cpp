// The audit module's object of one port: see OstrelPlugin.h.
#include "OstrelPlugin.h"

#include "Command.h"
#include "Domain/CInfoAuditActionDef.h"
#include "FileUtils.h"
#include "IniFile.h"
#include "PasswordsStorage.h"
#include "Protocol/RequestVocabulary.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <cstdio>
#include <limits>

namespace
{
const char kSourceFile[] = "Plugins/Auditor/Server/OstrelPlugin";
const char kSectionDB[] = "DB";

// Newest row of the script table: columns 3 and 4 are the version.
const char kVersionSqlServer[] = "SELECT TOP 1 SCRIPT_NUM              , UPDATE_DATE                         , "
                                 "majversion                          , minversion                          "
                                 "FROM DBUPDATES                        ORDER BY SCRIPT_NUM DESC";
// The column order has to match the SQL Server text, because CheckDBVersion reads the version by
// position from columns 3 and 4.
const char kVersionPostgres[] = "SELECT SCRIPT_NUM                  , UPDATE_DATE                        , "
                                "MajVersion                         , MinVersion                         "
                                "FROM dbo.DBUPDATES                   ORDER BY SCRIPT_NUM DESC             LIMIT 1";

// The largest value the user's administrative roles give one right.
#define ROLE_RIGHT_PARAMS(P)                                                                                           \
    P(int, userId, 0)                                                                                                  \
    P(int, permId, 0)
#define ROLE_RIGHT_COLUMNS(C) C(int, value, 0)
// MAX without GROUP BY yields one row even when no role matches, and COALESCE turns its null into
// 0, so a user without roles reads as value 0.
struct CRoleRightAccessor
{
    // The first question mark takes the user id and the second the permission id, the order in
    // which ROLE_RIGHT_PARAMS lists them.
    static constexpr const char* SqlServerCommand =
        "SELECT COALESCE(MAX(rp.VALUE), 0) FROM dbo.USER_ROLES ur WITH (NOLOCK) "
        "JOIN dbo.ROLE_PERMS rp WITH (NOLOCK) ON rp.ROLE_ID = ur.ROLE_ID WHERE ur.USER_ID = ? AND rp.PERM_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(ROLE_RIGHT_PARAMS)
    CODBC_COLUMN_ROWS(ROLE_RIGHT_COLUMNS)
};

// "%u.%u.%u.%u"; parts that do not parse keep their preset.
void ParseVersion(const std::string& text, unsigned (&parts)[4])
{
    // Parsing stops at the first part that does not fit: "2.5" over a preset of 0,0,0,0 gives
    // 2,5,0,0, and an empty text changes nothing.
    std::sscanf(text.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
}
} // namespace

// The map holds plain pointers to catalogs that are members of this object, so they live exactly
// as long as it does and are not deleted through the map.
OstrelPlugin::OstrelPlugin() : m_ActionDefinitions(this), m_AuditLog(this)
{
    m_Catalogs[Maudit::CInfoAuditActionDef::TABLE_NAME] = &m_ActionDefinitions;
    // The short and the full log tables share one catalog object, so a request for either name
    // reaches the same code.
    m_Catalogs[Maudit::CInfoAuditLogShort::TABLE_NAME] = &m_AuditLog;
    m_Catalogs[Maudit::CInfoAuditLog::TABLE_NAME] = &m_AuditLog;
}

OstrelPlugin::~OstrelPlugin() = default;

// Fills m_DBSettings from the settings file and the password store. It returns false only when the
// store fails for a reason other than a missing entry; absent settings just take their defaults.
bool OstrelPlugin::ReadSettings(const std::string& instanceIni)
{
    Library::Ini::CIniFile ini(instanceIni);
    stDBInitialize& db = m_DBSettings;
    db.AuthMode = ini.GetValue(kSectionDB, "AuthMode", std::string("login"));
    db.Server = ini.GetValue(kSectionDB, "Server", std::string());
    db.Base = ini.GetValue(kSectionDB, "Base", std::string());
    db.User = ini.GetValue(kSectionDB, "User", std::string());
    db.Driver = ini.GetValue(kSectionDB, "Driver", std::string());
    db.Port = ini.GetValue(kSectionDB, "Port", std::string());
    db.AdditionalParameters = ini.GetValue(kSectionDB, "AdditionalParameters", std::string());
    db.Fetch = static_cast<int>(ini.GetValue(kSectionDB, "Fetch", 100000u));
    db.SSLMode = ini.GetValue(kSectionDB, "SSLMode", std::string());
    db.CertCAFileName = ini.GetValue(kSectionDB, "CertCAFileName", std::string());
    db.CertFileName = ini.GetValue(kSectionDB, "CertFileName", std::string());
    db.CertPKeyFileName = ini.GetValue(kSectionDB, "CertPKeyFileName", std::string());

    // The key's password only ever comes from the password store.
    if (!db.CertPKeyFileName.empty())
    {
        PasswordsStorage store(&ini, kSectionDB, "CertPass");
        // A missing entry is accepted, since a key file need not have a password. Any other store
        // error ends the start-up instead of connecting with an incomplete setting.
        if (!store.GetPassword(db.CertPass) && store.GetErrorCode(nullptr) != PasswordsStorage::ErrorNoEntry)
        {
            devent(0, "PasswordsStorage error [%s]", store.GetError().c_str());
            return false;
        }
    }
    // The database password as the main module reads it: the settings
    // file's value, replaced by the store's when the store has one.
    if (db.AuthMode == "domain")
    {
        // The user name doubles as the connection name that CheckConnection hands out, so domain
        // mode fills it in when it is empty. The return below skips the database password, while
        // the certificate settings above have been read in either mode.
        if (db.User.empty())
            db.User = "domain";
        return true;
    }
    db.Password = ini.GetValue(kSectionDB, "Password", std::string());
    PasswordsStorage store(&ini, kSectionDB, "Password");
    if (!store.GetPassword(db.Password) && store.GetErrorCode(nullptr) != PasswordsStorage::ErrorNoEntry)
    {
        devent(0, "PasswordsStorage error [%s]", store.GetError().c_str());
        return false;
    }
    return true;
}

bool OstrelPlugin::Initialize(const std::string& instanceIni, const std::string&, int)
{
    // The order matters: the connection needs the settings, and the version query needs the
    // connection. The first failure ends the start-up with m_Initialized untouched, and CheckBase
    // reports that field.
    if (!ReadSettings(instanceIni))
        return false;
    if (!GetConnector()->CheckAndRestoreConnection(m_DBSettings, true))
        return false;
    if (!CheckDBVersion())
        return false;
    m_Initialized = 1;
    return true;
}

bool OstrelPlugin::CheckDBVersion()
{
    CCommandDynamic command(GetConnector());
    // The fetch sits behind the || below, so it runs only when the statement opened without an
    // error.
    const SQLRETURN rc = command.Open(m_DBSettings.User, IsDBPostGres() ? kVersionPostgres : kVersionSqlServer, true);
    // An empty script table counts as a failed fetch.
    if (command.QueryFailed(rc, kSourceFile, 102) ||
        command.QueryFailed(SQLFetch(command.GetStatement()), kSourceFile, 103))
    {
        devent(0, SrvPluginBase::IDS_CANT_CHECK_DB_VERSION, (m_DBSettings.Server + ":" + m_DBSettings.Base).c_str(),
               GetModuleName().c_str(), GetModuleVersion().c_str());
        return false;
    }
    short major = 0;
    short minor = 0;
    command.GetValue(major, 3);
    command.GetValue(minor, 4);
    if (major < MIN_DB_MAJOR_VERSION)
    {
        devent(0,
               "Detected the attempt to connect plugin[%s] to the database with unsupported version [%d.%d]. The "
               "plugin supports the database version from the [%d.%d]",
               GetModuleName().c_str(), major, minor, MIN_DB_MAJOR_VERSION, MIN_DB_MINOR_VERSION);
        return false;
    }
    return true;
}

// Gives the caller the connection name and makes sure the connection is up, restoring it if
// needed. The lock lets one request thread at a time do this. The name is set before the check, so
// it is filled in even when false is returned.
bool OstrelPlugin::CheckConnection(std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    name = m_DBSettings.User;
    return GetConnector()->CheckAndRestoreConnection(m_DBSettings, false);
}

// Looks up the largest right value among the user's roles and tests its read bits. A failed query,
// a failed fetch or a missing row all answer false, so an error never grants access.
bool OstrelPlugin::MayReadAuditLog(int userId, const std::string& connectionName)
{
    CCommand<CRoleRightAccessor> command(GetConnector());
    command.userId = userId;
    command.permId = AUDIT_LOG_PERMISSION;
    const SQLRETURN rc = command.Open(connectionName);
    if (command.QueryFailed(rc, kSourceFile, __LINE__))
        return false;
    const SQLRETURN fetched = SQLFetch(command.GetStatement());
    // Tested before QueryFailed so that an empty result is a plain refusal and not handled as a
    // query error.
    if (fetched == SQL_NO_DATA)
        return false;
    if (command.QueryFailed(fetched, kSourceFile, __LINE__))
        return false;
    // A negative value has its high bits set and would pass the bit test below: -1 & READ_LEVEL is
    // nonzero for any nonzero level. Null and negative values therefore become 0, which is no
    // right at all. Index 0 is the first bound column, unlike the column numbers from 1 in
    // CheckDBVersion.
    const int value = command.IsColumnNull(0) || command.value < 0 ? 0 : command.value;
    return (value & READ_LEVEL) != 0;
}

int OstrelPlugin::UserLocale(int userId)
{
    std::lock_guard<std::mutex> lock(m_LocalesLock);
    // An existing locale is returned unchanged. For an unknown user the default is stored as well
    // as returned, so asking adds an entry, which a later Init overwrites.
    return m_UserLocales.try_emplace(userId, DEFAULT_LOCALE).first->second;
}

// Reads the client's greeting, remembers its locale and replaces the payload with the answer. The
// return value is 1 even when the version or the access is refused; the caller learns of a refusal
// from the first two fields of the reply.
int OstrelPlugin::Init(CAlert& payload, int userId, const std::string&)
{
    std::string clientVersion;
    int locale = 0;
    // Fields come out in the order they were written, so the client version has to be read to
    // reach the locale, though it is not used further.
    payload >> clientVersion >> locale;
    {
        std::lock_guard<std::mutex> lock(m_LocalesLock);
        m_UserLocales[userId] = locale;
    }
    CAlert modules;
    payload >> modules;
    CAlert module;
    // Only the first entry of the module list is looked at; it is itself an alert holding the name
    // and two version texts.
    modules >> module;
    std::string moduleName;
    std::string version3;
    std::string version4;
    module >> moduleName >> version3 >> version4;
    devent(0, "User[%d], module - %s[%s][%s]", userId, moduleName.c_str(), version3.c_str(), version4.c_str());

    const std::string serverVersion = Library::FileUtils::GetFileVersion(
        Library::FileUtils::GetFullPath(Library::FileUtils::GetFullModuleName()), Library::FileUtils::VERSION_NUMBER_4);
    // The presets differ on purpose of the comparison: if neither version can be parsed, the
    // client's 0 meets the server's largest unsigned value and the two do not match.
    unsigned client[4] = {0, 0, 0, 0};
    constexpr unsigned kUnread = std::numeric_limits<unsigned>::max();
    unsigned server[4] = {kUnread, kUnread, kUnread, kUnread};
    ParseVersion(version4, client);
    ParseVersion(serverVersion, server);
    const int accepted = client[0] == server[0] && client[1] == server[1] && client[2] == server[2] ? 1 : 0;

    // The log is open only to administrators whose roles give its right;
    // a connection that cannot be checked gives no access.
    std::string connectionName;
    // CheckConnection must come first because it fills in the connection name the rights query
    // uses; when it fails, the query is not run.
    const int access = CheckConnection(connectionName) && MayReadAuditLog(userId, connectionName) ? 1 : 0;

    // The payload serves as the reply too, so it can be cleared only now that the greeting has
    // been read from it.
    payload.clear();
    CAlert options;
    CAlert formatVersion;
    formatVersion << std::string("INIT_FORMAT_VERSION") << std::string("1");
    CAlert name;
    name << std::string("MODULE_NAME") << GetModuleName();
    options << formatVersion << name;
    // Version acceptance and log access are separate answers: a matching client whose user lacks
    // the right gets 1 and then 0. The sixth field is the inverse of the first.
    payload << accepted << access << userId << std::string() << GetModuleVersion() << (accepted == 0 ? 1 : 0)
            << options;
    return 1;
}

int OstrelPlugin::CheckBase(CAlert& payload)
{
    payload.clear();
    // Reports how Initialize ended; the connection is not tried again here.
    payload << (m_Initialized != 0 ? 1 : 0) << std::string() << 1 << std::string();
    return 1;
}

// The common gate of the table requests: it returns the catalog, or null after writing the error
// reply into the payload. Callers must therefore have taken what they need from the payload
// beforehand and must leave it alone on null.
ICatalog* OstrelPlugin::PrepareTableRequest(CAlert& payload, const std::string& function, const std::string& tableName,
                                            int userId, std::string& connectionName)
{
    if (!CheckConnection(connectionName))
    {
        CreateCommonError(payload, tableName, function, "connection error", 3);
        return nullptr;
    }
    // Rights are checked before the table name, so a user without the right gets the same refusal
    // for known and unknown tables.
    if (!MayReadAuditLog(userId, connectionName))
    {
        CreateCommonError(payload, tableName, function, NO_PERMISSION_TEXT, NO_PERMISSION_CODE);
        return nullptr;
    }
    const auto found = m_Catalogs.find(tableName);
    if (found == m_Catalogs.end())
    {
        CreateCommonError(payload, tableName, function, "Unknown Table", 255);
        return nullptr;
    }
    return found->second;
}

int OstrelPlugin::GetTable(CAlert& payload, int userId)
{
    std::string tableName;
    int forced = 0;
    std::string filterName;
    CAlert filterParams;
    // The request is a list of key and value records in any order. Each read lowers the field
    // count, which ends the loop. Unknown keys are skipped, and a missing one leaves its preset,
    // for example forced = 0.
    while (payload.get_fields_count() > 0)
    {
        CAlert record;
        payload >> record;
        std::string key;
        record >> key;
        if (Library::Utils::StringNoCaseEq(key, "TABLENAME"))
            record >> tableName;
        else if (Library::Utils::StringNoCaseEq(key, "FORCED"))
            record >> forced;
        else if (Library::Utils::StringNoCaseEq(key, "FILTER"))
            record >> filterName;
        else if (Library::Utils::StringNoCaseEq(key, "FILTERPARAMS"))
            record >> filterParams;
    }
    std::string connectionName;
    ICatalog* catalog = PrepareTableRequest(payload, Requests::GetTable, tableName, userId, connectionName);
    if (catalog == nullptr)
        return 0;
    // The filter was copied out of the payload above, so the catalog can write its reply into the
    // same alert.
    return catalog->GetTableImpl(payload, connectionName, forced, filterName, filterParams) ? 1 : 0;
}

int OstrelPlugin::CommandOnTable(CAlert& payload, const std::string&, int userId)
{
    std::string tableName;
    std::string commandName;
    // The header is read and rewound, so the catalog finds the table and command names at the
    // front of the request again.
    ExtractHeader(payload, tableName, commandName);
    std::string connectionName;
    ICatalog* catalog = PrepareTableRequest(payload, Requests::CommandOnTable, tableName, userId, connectionName);
    if (catalog == nullptr)
        return 0;
    // The same alert is request and reply: a catalog has to finish reading its arguments before it
    // clears or writes the reply.
    return catalog->CommandOnTableImpl(commandName, connectionName, payload, payload) ? 1 : 0;
}

int OstrelPlugin::NotSupported(CAlert& payload, const std::string& function)
{
    // The qualified name selects the catalog's two-argument writer, with its fixed code 4, over
    // this class's own function of the same name.
    ICatalog::CreateCommonError(payload, function);
    return 0;
}

int OstrelPlugin::Reset(int, const std::string&)
{
    return 1;
}

void OstrelPlugin::CreateCommonError(CAlert& reply, const std::string& tableName, const std::string& functionName,
                                     const std::string& message, int code)
{
    // The texts are taken by reference, so they must not live inside the reply being cleared. A
    // lost connection on GetTable, for example, gives the function name, the table name, 3 and
    // "connection error".
    reply.clear();
    reply << functionName << tableName << code << message;
}
