// The module object of one port: construction, initialisation from the
// settings files, personal logins, the per-user database login and
// language, and the lookup of the server's callbacks.
#include "TMIVODB.h"

#include "Conversions.h"
#include "Statements.h"
#include "TextResources.h"

#include "Command.h"
#include "FileUtils.h"
#include "PasswordsStorage.h"

#include <ravek/events.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

unsigned g_SUBBROKERS_COUNT = 1024;
unsigned g_SUBBROKERS_USER_COUNT = 100000;

namespace
{
// The non-empty items of a comma-separated list, each trimmed of blanks.
std::vector<std::string> ListItems(const std::string& text)
{
    std::vector<std::string> items;
    for (std::string item : split(text, ','))
    {
        trim(item, ' ', 0);
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}

// The MODE update of the administrator migration. MODE comes from the
// database, so it is bound, never written into the statement.
#define UPDATE_MODE_PARAMS(P)                                                                                          \
    P(CODBC::Text<31>, mode, {})                                                                                       \
    P(int, userId, 0)
struct CUpdateModeAccessor
{
    static constexpr const char* SqlServerCommand = "update dbo.USERS set MODE = ? where USER_ID = ?";
    static constexpr const char* PostgresCommand = "update dbo.USERS set MODE = ? where USER_ID = ?";

    CODBC_PARAM_ROWS(UPDATE_MODE_PARAMS)
};
} // namespace

vanmoorINITIALIZE::vanmoorINITIALIZE(const std::string& instanceSettings, const std::string& serverSettings)
    : InstanceSettingsFile(instanceSettings), ServerSettingsFile(serverSettings)
{
}

TMIVODB::TMIVODB()
{
    using namespace Library::FileUtils;
    m_programVersion = GetFileVersion(GetFullPath(GetFullModuleName()), VERSION_NUMBER_3);
    m_moduleFileVersion = GetFileVersion(PrepareMivoModulePath("vanmoor"), VERSION_NUMBER_3);
    InitFunctionHandlers();
    InitGetDataHandlers();
    InitInsertDataHandlers();
    InitUpdateDataHandlers();
    InitReplaceDataHandlers();
    InitDeleteDataHandlers();
}

TMIVODB::~TMIVODB() = default;

bool TMIVODB::Initialize(vanmoorINITIALIZE& record, int port)
{
    m_settings = record;
    m_port = port;
    // The certificate providers read this port's server settings file.
    const std::string serverSettings = Library::FileUtils::GetFullPath(m_settings.ServerSettingsFile);
    m_serverCrypto.SetServerSettingsFile(serverSettings);
    m_verifyCrypto.SetServerSettingsFile(serverSettings);
    m_disconnectEvent = GetDisconnectHandler(port);

    Library::Ini::CIniFile ini(m_settings.InstanceSettingsFile);
    stDBInitialize& db = m_settings.DBInit;
    const char* section = PSRV::INI_SECTION_DB;
    db.Driver = ini.GetValue(section, "Driver", std::string());
    db.AdditionalParameters = ini.GetValue(section, "AdditionalParameters", std::string());
    db.AuthMode = ini.GetValue(section, "AuthMode", std::string("login"));
    db.Server = ini.GetValue(section, "Server", std::string());
    db.Base = ini.GetValue(section, "Base", std::string());
    db.User = ini.GetValue(section, "User", std::string());
    db.Password = ini.GetValue(section, "Password", std::string());
    db.Port = ini.GetValue(section, "Port", std::string());
    db.Fetch = static_cast<int>(ini.GetValue(section, "Fetch", 100000u));
    db.Schema = ini.GetValue(section, PSRV::INI_PARAM_SCHEMA, std::string(PSRV::INI_SCHEMA_DEFAULT));
    db.SSLMode = ini.GetValue(section, PSRV::INI_PARAM_SSLMODE, std::string());
    db.CertCAFileName = ini.GetValue(section, PSRV::INI_PARAM_CAFILE, std::string());
    db.CertFileName = ini.GetValue(section, PSRV::INI_PARAM_CERTFILE, std::string());
    db.CertPKeyFileName = ini.GetValue(section, PSRV::INI_PARAM_KEYFILE, std::string());

    // The key's password comes only from the password store.
    if (!db.CertPKeyFileName.empty())
    {
        PasswordsStorage store(&ini, section, PSRV::INI_PARAM_CERTPASS);
        std::string password;
        if (store.GetPassword(password))
            db.CertPass = password;
        else if (store.GetErrorCode(nullptr) != PasswordsStorage::ErrorNoEntry)
        {
            devent(0, "PasswordsStorage error [%s]", store.GetError().c_str());
            return false;
        }
    }
    if (db.Base.empty())
    {
        devent(0, "Empty parameter [DB] in section [Base]");
        return false;
    }
    if (db.AuthMode == "login")
    {
        PasswordsStorage store(&ini, section, "Password");
        std::string password;
        if (store.GetPassword(password))
            db.Password = password;
        else if (store.GetErrorCode(nullptr) != PasswordsStorage::ErrorNoEntry)
        {
            devent(0, "PasswordsStorage error [%s]", store.GetError().c_str());
            return false;
        }
    }
    m_settings.PersonalLogins[0] = std::make_pair(db.User, db.Password);
    if (db.User.empty() && db.AuthMode == "domain")
        db.User = "domain";
    m_defaultLogin = db.User;

    if (!GetConnector()->CheckAndRestoreConnection(db, true))
        return false;
    devent(50, "Database InitializationString [%s].", GetConnector()->GetConnectionString().c_str());
    PrintDBVersion();
    GetMSCompatibilityLevel();
    if (!CheckDBVersion())
        return false;
    if (!InitPersonalLogin(ini, port))
        return false;
    CheckWriteAuditEvent();

    MigrateUsers(ini, m_defaultLogin);
    if (!LoadSubBrokers(ini, m_defaultLogin))
        return false;
    LoadUserSets(m_defaultLogin);
    // Rights cache: the roles as the database holds them now.
    m_roleUsersRights.Update(GetConnector()->GetConnection(m_defaultLogin));

    Library::Ini::CIniFile server(m_settings.ServerSettingsFile);
    m_settings.ReportSchemesFolder = server.GetValue("Pathes", "ReportSchemes", std::string());
    m_serverTimeZone = static_cast<short>(static_cast<int>(
        server.GetValueWithRange(PSRV::INI_SECTION_GENERAL, PSRV::INI_PARAM_SRV_MIVO_TZ, 0u, -12, 14)));

    if (!BuildUsersIndex(m_defaultLogin))
        return false;
    m_initialized.store(1);
    return true;
}

bool TMIVODB::InitPersonalLogin(Library::Ini::CIniFile& instanceSettings, int port)
{
    stDBInitialize& db = m_settings.DBInit;
    if (db.AuthMode == "login")
        db.UsePersonalLogin = static_cast<int>(instanceSettings.GetValue(PSRV::INI_SECTION_DB, "UsePersonalLogin", 0u));
    if (db.UsePersonalLogin == 0)
        return true;
    for (const std::string& section : instanceSettings.GetSections())
    {
        if (section.compare(0, 14, "DataBaseLogin_") != 0)
            continue;
        const std::string login = instanceSettings.GetValue(section, "User", std::string());
        std::string password = instanceSettings.GetValue(section, "Password", std::string());
        PasswordsStorage store(&instanceSettings, section, "Password");
        std::string stored;
        if (store.GetPassword(stored))
            password = stored;
        else if (store.GetErrorCode(nullptr) != PasswordsStorage::ErrorNoEntry)
        {
            devent(0, "PasswordsStorage error [%s], from port[%d], in section[%s]", store.GetError().c_str(), port,
                   section.c_str());
            return false;
        }
        Library::Thread::Lock lock(m_connectionLock);
        for (const std::string& item : ListItems(instanceSettings.GetValue(section, "Users", std::string())))
        {
            const unsigned user = static_cast<unsigned>(std::strtoul(item.c_str(), nullptr, 10));
            m_settings.PersonalLogins[user] = std::make_pair(login, password);
        }
    }
    return true;
}

namespace
{
// The personal-login entry of the user when personal logins are on and the
// user has one; the default entry otherwise.
const std::pair<std::string, std::string>* LoginEntry(const vanmoorINITIALIZE& settings, int user)
{
    const auto& logins = settings.PersonalLogins;
    auto it = logins.end();
    if (settings.DBInit.UsePersonalLogin != 0)
        it = logins.find(static_cast<unsigned>(user));
    if (it == logins.end())
        it = logins.find(0);
    return it == logins.end() ? nullptr : &it->second;
}
} // namespace

bool TMIVODB::CheckConnection(int userId, std::string& login, bool once)
{
    if (!RestoreConnection(userId, login, once))
        return false;
    WritePendingLogOuts();
    return true;
}

bool TMIVODB::RestoreConnection(int userId, std::string& login, bool once)
{
    Library::Thread::Lock lock(m_connectionLock);
    stDBInitialize& db = m_settings.DBInit;
    if (const auto* entry = LoginEntry(m_settings, userId); entry != nullptr && !entry->first.empty())
    {
        db.User = entry->first;
        db.Password = entry->second;
    }
    login = db.User;
    return GetConnector()->CheckAndRestoreConnection(db, once);
}

std::string TMIVODB::LoginName(int user)
{
    Library::Thread::Lock lock(m_connectionLock);
    if (const auto* entry = LoginEntry(m_settings, user); entry != nullptr && !entry->first.empty())
        return entry->first;
    return m_defaultLogin;
}

int TMIVODB::UserLocale(int userId)
{
    std::lock_guard<std::mutex> guard(m_languagesLock);
    return m_languages.emplace(userId, static_cast<int>(LANG_RUSSIAN)).first->second;
}

void TMIVODB::SetUserLocale(int userId, int language)
{
    std::lock_guard<std::mutex> guard(m_languagesLock);
    m_languages[userId] = language;
}

void TMIVODB::ForgetUserLocale(int userId)
{
    std::lock_guard<std::mutex> guard(m_languagesLock);
    m_languages.erase(userId);
}

const void* TMIVODB::InitTCPServerFunc(const char* name)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    return ::dlsym(RTLD_DEFAULT, name);
}

std::size_t TMIVODB::GetUsersIndexSize() const
{
    Library::Thread::Lock lock(m_usersIndexLock);
    return m_usersIndex.size();
}

bool TMIVODB::ExecuteStatement(const std::string& login, const std::string& sql, int line)
{
    CCommandDynamic command(GetConnector());
    const short rc = command.Open(login, sql, true);
    return !command.QueryFailed(rc, __FILE__, line);
}

bool TMIVODB::SelectIds(const std::string& login, const std::string& sql, std::vector<int>& ids, int line)
{
    CCommandDynamic command(GetConnector());
    const short rc = command.Open(login, sql, true);
    if (command.QueryFailed(rc, __FILE__, line))
        return false;
    while (command.MoveNext())
    {
        int id = 0;
        command.GetValue<int>(id, 1);
        ids.push_back(id);
    }
    return true;
}

void TMIVODB::MigrateUsers(Library::Ini::CIniFile& ini, const std::string& login)
{
    const bool hasUsers = ini.SectionExist("Users");
    std::vector<int> marked;
    const bool queried = SelectIds(
        login, IsDBPostGres() ? Statements::SQL_ADMIN_MODE_EXISTS_PG : Statements::SQL_ADMIN_MODE_EXISTS_MSSQL, marked,
        __LINE__);
    // The database marks its administrators already: the section is a
    // leftover and stays as it is.
    if ((queried && !marked.empty()) || !hasUsers)
        return;

    for (const std::string& item : ListItems(ini.GetValue("Users", "Admin", std::string())))
        m_adminUsers.insert(StrToInt(item));
    for (const std::string& item : ListItems(ini.GetValue("Users", "Usual", std::string())))
        m_usualUsers.insert(StrToInt(item));

    for (int user : m_adminUsers)
    {
        CCommandDynamic select(GetConnector());
        const short rc = select.Open(login, Statements::SQL_USER_MODE + std::to_string(user), true);
        if (select.QueryFailed(rc, __FILE__, __LINE__) || !select.MoveNext())
            continue;
        std::string mode = select.GetString(1);
        trim(mode, ' ', 0);
        if (mode.find('q') != std::string::npos)
            continue;
        mode += 'q';
        CCommand<CUpdateModeAccessor> update(GetConnector());
        const std::size_t length = std::min(mode.size(), sizeof update.mode - 1);
        mode.copy(update.mode, length);
        update.mode[length] = '\0';
        update.userId = user;
        update.QueryFailed(update.Open(login), __FILE__, __LINE__);
    }
    for (int user : m_adminUsers)
        ExecuteStatement(login, Statements::SQL_SYSTEM_ROLE_INSERT + std::to_string(user) + ")", __LINE__);
    for (int user : m_usualUsers)
        ExecuteStatement(login, Statements::SQL_SYSTEM_ROLE_INSERT + std::to_string(user) + ")", __LINE__);
    ini.SetStrings("Users", nullptr);
}

bool TMIVODB::LoadSubBrokers(Library::Ini::CIniFile& ini, const std::string& login)
{
    const std::string name = ini.GetValue("SubBrokers", "SubBrokerFile", std::string());
    const std::string path = name.empty() ? std::string() : Library::FileUtils::GetFullPath(name);

    std::vector<int> members;
    if (SelectIds(login, Statements::SQL_SUBBROKER_ROLE_USERS, members, __LINE__) && !members.empty())
        ExecuteStatement(login, Statements::SQL_SUBBROKER_ROLE_DELETE, __LINE__);

    if (path.empty())
        return true;
    Library::Ini::CIniFile file(path);
    const std::vector<std::string> sections = file.GetSections();
    if (sections.empty())
        return true;

    std::vector<int> codes;
    SelectIds(login, Statements::SQL_ORG_CODES, codes, __LINE__);
    const std::set<int> orgCodes(codes.begin(), codes.end());

    unsigned sectionCount = 0;
    unsigned userCount = 0;
    for (const std::string& section : sections)
    {
        if (section.compare(0, 10, "SubBroker_") != 0)
            continue;
        if (++sectionCount > g_SUBBROKERS_COUNT)
        {
            devent(0, "Too many subbroker sections (max count=%d)", static_cast<int>(g_SUBBROKERS_COUNT));
            return false;
        }
        tagSETTING::tagSubBroker& record = m_subBrokers[section];
        record.EditUserNews = static_cast<int>(file.GetValue(section, "EditUserNews", 0u));
        record.EditDefOptions = static_cast<int>(file.GetValue(section, "EditDefOptions", 0u));
        record.EditUserRights = static_cast<int>(file.GetValue(section, "EditUserRights", 0u));
        std::set<int> users;
        for (const std::string& item : ListItems(file.GetValue(section, "BrokerUsers", std::string())))
            users.insert(StrToInt(item));
        record.BrokerUsers.insert(users.begin(), users.end());
        userCount += static_cast<unsigned>(users.size());
        if (userCount > g_SUBBROKERS_USER_COUNT)
        {
            devent(0, "Too many subbroker users (max count=%d)", static_cast<int>(g_SUBBROKERS_USER_COUNT));
            return false;
        }
        for (const std::string& item : ListItems(file.GetValue(section, "OrgCodes", std::string())))
        {
            const int code = StrToInt(item);
            if (orgCodes.count(code) != 0)
                record.OrgCodes.insert(code);
            else
                devent(0, "WARNING: organization [%d] for the sub-broker is not listed.", code);
        }
        for (const std::string& item : ListItems(file.GetValue(section, "BrokerCodes", std::string())))
            record.BrokerCodes.insert(item);
        for (const std::string& item : ListItems(file.GetValue(section, "ClientCodes", std::string())))
            record.ClientCodes.insert(item);
        for (const std::string& item : ListItems(file.GetValue(section, "ClientRanges", std::string())))
            record.ClientRanges.insert(item);
    }
    for (const auto& entry : m_subBrokers)
        for (int user : entry.second.BrokerUsers)
            ExecuteStatement(login, Statements::SQL_SUBBROKER_ROLE_INSERT + std::to_string(user) + ")", __LINE__);
    return true;
}

void TMIVODB::LoadUserSets(const std::string& login)
{
    {
        CCommandDynamic command(GetConnector());
        const short rc = command.Open(login, Statements::SQL_USER_ROLE_FLAGS, true);
        if (!command.QueryFailed(rc, __FILE__, __LINE__))
        {
            while (command.MoveNext())
            {
                int user = 0;
                int flags = 0;
                command.GetValue<int>(user, 1);
                command.GetValue<int>(flags, 2);
                if (flags == 0)
                    m_usualUsers.insert(user);
            }
        }
    }
    std::vector<int> admins;
    const std::string sql = IsDBPostGres()
                                ? std::string(Statements::SQL_ADMINS_PG)
                                : std::string(Statements::SQL_ADMINS_MSSQL_HEAD) + Statements::SQL_ADMINS_MSSQL_TAIL;
    if (SelectIds(login, sql, admins, __LINE__))
    {
        for (int user : admins)
        {
            m_adminUsers.insert(user);
            m_usualUsers.erase(user);
        }
    }
}

bool TMIVODB::BuildUsersIndex(const std::string& login)
{
    Library::Thread::Lock lock(m_usersIndexLock);
    m_usersIndex.clear();
    std::vector<int> ids;
    if (!SelectIds(login, Statements::SQL_USERS_INDEX, ids, __LINE__))
    {
        devent(0, "Failed to build users index");
        return false;
    }
    m_usersIndex.assign(ids.begin(), ids.end());
    devent(10, "Loaded %d users in index", static_cast<int>(m_usersIndex.size()));
    return true;
}
