// The three functions that are not table requests: "Init" (the first
// request of a client session), "GetOptions" and "CheckBase".
#include "TMIVODB.h"

#include "Conversions.h"
#include "TextResources.h"

#include "FileUtils.h"
#include "IniFile.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

namespace
{
// Wraps a name and its value in an alert of their own, so each pair goes into the outer list as
// one nested field: {"Admin", "1"} adds one field, not two.
CAlert Pair(const std::string& name, const std::string& value)
{
    CAlert pair;
    pair << name << value;
    return pair;
}
} // namespace

// Uses alert both ways: the client's version, language and module list are read from it, then the
// reply replaces them. A refusal is told only by the reply's fields, as the return value is 1 on
// every normal return.
int TMIVODB::Init(CAlert& alert, int user, const std::string& address)
{
    int versionCheck = 0;
    // Stays 1 unless the connection check (3) or the address check (4) refuses the user. A failed
    // version check also leaves it at 1, so it has meaning only when versionCheck is 1.
    int status = 1;
    std::string userName;
    LastLoginInfo lastLogin;

    // The reply is written whatever happens, with the values reached so far.
    auto writeReply = [&]()
    {
        // Request and reply share this alert, so request fields not yet read must go before the
        // reply is written. The fields are positional: a new one placed between them would shift
        // those after it.
        alert.clear();
        alert << versionCheck << status << user << userName << m_programVersion;
        alert << 0;
        CAlert versions;
        versions << Pair(PCORE::INIT_FORMAT_VERSION, "1") << Pair(PCORE::EXECUTABLE_VERSION, m_programVersion)
                 << Pair(PCORE::MODULE_VERSION, m_moduleFileVersion) << Pair(PCORE::MODULE_NAME, GetModuleName())
                 << Pair(PCORE::USERS_IP_ADDRESS, address);
        alert << versions;
        CAlert record;
        lastLogin.ToAlert(record);
        CAlert lastLoginField;
        lastLoginField << PCORE::LAST_LOGIN_INFO << record;
        alert << lastLoginField;
    };

    try
    {
        std::string clientVersion;
        int language = 0;
        CAlert modules;
        alert >> clientVersion >> language;
        SetUserLocale(user, language);
        alert >> modules;

        std::string moduleName;
        std::string moduleVersion;
        // The loop ends because each extraction takes one entry off the list. The names outlive
        // it, so CheckVersion below gets the version of the last module listed, or an empty text
        // when the list is empty.
        while (modules.get_fields_count() > 0)
        {
            CAlert entry;
            modules >> entry;
            std::string name;
            std::string version;
            std::string third;
            entry >> name >> version >> third;
            const std::string line =
                "User[" + std::to_string(user) + "], module - " + name + "[" + version + "][" + third + "]";
            // The line holds text sent by the client, so it is passed as an argument to "%s"; used
            // as the format itself, a percent sign in a module name would be read as a directive.
            devent(0, "%s", line.c_str());
            moduleName = name;
            moduleVersion = version;
        }

        versionCheck = CheckVersion(clientVersion, moduleVersion) ? 1 : 0;
        if (versionCheck == 0)
        {
            const std::string line = "User[" + std::to_string(user) +
                                     "] is disconnected because program or modules didn't pass version check. "
                                     "hestor.exe version [" +
                                     m_programVersion + "], " + GetModuleName() + " version [" + m_moduleFileVersion +
                                     "]. Tarvel.exe version [" + clientVersion + "], " + moduleName + " version [" +
                                     moduleVersion + "].";
            devent(0, "%s", line.c_str());
        }
        else
        {
            std::string login;
            if (!CheckConnection(user, login, m_settings.DBInit.UsePersonalLogin != 0))
            {
                status = 3;
                devent(0, "ERROR: user[%d] is not connected to database.", user);
            }
            else
            {
                // Runs before UpdateLastLoginInfo, so that the reply tells of the previous log-on
                // and not of this one. A user refused for his address gets this record too.
                GetLastLoginInfo(user, login, address, lastLogin);
                // Only a log-on that passed its checks becomes the last one.
                if (!CheckIpAddress(user, address))
                {
                    status = 4;
                    const std::string line = "ERROR: user[" + std::to_string(user) +
                                             "] is not connected. The IP address [" + address +
                                             "] is not in the allowed list.";
                    devent(0, "%s", line.c_str());
                }
                else
                {
                    UpdateLastLoginInfo(user, login);
                    // Only this branch fills userName; every refusal answers with an empty name.
                    GetUserNameString(user, userName);
                    WriteAuditEventLogOn(user, moduleVersion, address);
                    NotifyUserConnected(true, user, 0, login);
                    devent(0, "User[%d] connected.", user);
                }
            }
        }
    }
    catch (...)
    {
        // The caller gets both the reply and the exception. The normal call stands after the try
        // block, so a failure while writing the reply does not lead back here.
        writeReply();
        throw;
    }
    writeReply();
    return 1;
}

int TMIVODB::GetOptions(CAlert& alert, int user)
{
    std::string section;
    alert >> section;
    Library::Ini::CIniFile ini(m_settings.InstanceSettingsFile);

    bool mergeJoin = false;
    // A missing key yields -1 after the cast and a stored 0 yields 0, so both leave the merge join
    // off; 1 turns it on. On PostgreSQL the setting is not read at all.
    if (!IsDBPostGres())
        mergeJoin =
            static_cast<int>(ini.GetValue(section, "GetUsersAddOptionMergeJoin", static_cast<unsigned>(-1))) > 0;

    // Zero is raised to 1 because the threshold also serves as a page size below, which must not
    // be 0.
    unsigned threshold = ini.GetValue(section, "UsersCountThreshold", 10000u);
    if (threshold == 0)
        threshold = 1;

    struct Option_t
    {
        const char* name;
        const char* defaultValue;
        std::string value;
    };
    Option_t options[] = {
        {"PageSize", "100", {}}, {"ClientCodeDelimiter", ",", {}},      {"VLKFeatures", "0", {}},
        {"VLKVersion", "2", {}}, {"UserExpireCheckDays", "5", {}},      {"MainFORTS", "", {}},
        {"MultiBroker", "", {}}, {"WarningOnManagerTemplate", "1", {}}, {"Title", "", {}},
    };

    CAlert pairs;
    int pageSize = 0;
    for (Option_t& option : options)
    {
        option.value = ini.GetValue(section, option.name, std::string(option.defaultValue));
        const std::string name = option.name;
        // The default passed to GetValue covers a missing key; this covers a key present with an
        // empty value. The other options may stay empty.
        if (name == "ClientCodeDelimiter" && option.value.empty())
            option.value = option.defaultValue;
        if (name == "PageSize")
        {
            // With a threshold of 10000 and 25000 users, a PageSize of 100 stays 100 and 20000 is
            // cut to 10000. With 5000 users the configured size is ignored and the page is 10000,
            // which holds them all.
            if (threshold < GetUsersIndexSize())
            {
                unsigned value = static_cast<unsigned>(StrToInt(option.value));
                if (value == 0)
                    value = 1;
                pageSize = static_cast<int>(value > threshold ? threshold : value);
            }
            else
                pageSize = static_cast<int>(threshold);
            option.value = std::to_string(pageSize);
        }
        pairs << Pair(option.name, option.value);
    }

    std::string cryptoType =
        Library::Utils::LowcaseConvert(ini.GetValue("MivoCryptoProvider", "CryptoType", std::string("<NONE>")));
    std::string cryptoStorage;
    const bool storage = cryptoType == PCORE::CRYPTO_PRO || cryptoType == PCORE::CSP_SSPI;
    if (storage)
    {
        pairs << Pair("CryptoProServerStorage", "1");
        cryptoStorage = ini.GetValue("MivoCryptoProvider", "Storage", std::string(".\\default.sto"));
    }
    {
        // The files are read before the lock is taken, so the getters wait only for these
        // assignments. The values belong to the module and not to the user: the latest call sets
        // them for everyone. The storage path changes only when the type uses one.
        std::lock_guard<std::mutex> guard(m_optionsLock);
        m_mergeJoin = mergeJoin;
        m_pageSize = pageSize;
        m_cryptoType = cryptoType;
        if (storage)
            m_cryptoStorage = cryptoStorage;
    }

    if (WhoIsIt(user, nullptr) == 1)
        pairs << Pair("Admin", "1");

    const std::string fileName = ini.GetValue("SubBrokers", "SubBrokerFile", std::string());
    const std::string path = fileName.empty() ? std::string() : Library::FileUtils::GetFullPath(fileName);
    if (!path.empty())
    {
        Library::Ini::CIniFile rights(path);
        // A user listed under several sub-brokers gets a group of pairs for each. A right that is
        // not granted is left out, not sent as "0".
        for (const auto& entry : m_subBrokers)
        {
            if (entry.second.BrokerUsers.count(user) == 0)
                continue;
            const std::string& name = entry.first;
            pairs << Pair("SubBroker", name);
            if (rights.GetValue(name, "EditUserRights", 0u) == 1)
                pairs << Pair("CanEditUserRights", "1");
            if (rights.GetValue(name, "EditUserNews", 0u) == 1)
                pairs << Pair("CanEditUserNARights", "1");
            if (rights.GetValue(name, "EditUserRSA", 0u) == 1)
                pairs << Pair("CanEditUserRSA", "1");
            if (rights.GetValue(name, "EditDefOptions", 0u) == 1)
                pairs << Pair("CanEditDefOptions", "1");
            // The marker tells a missing key from an empty one: an empty value is still sent.
            const std::string more = rights.GetValue(name, "EditMoreUserRights", std::string("<NONE>"));
            if (more != "<NONE>")
                pairs << Pair("CanEditMoreUserRights", more);
            // Keys are matched by their first five characters, case included: "Firm_12" is sent
            // under its full name, "Firm" is not.
            for (const auto& record : rights.GetRecords(name))
                if (record.m_key.compare(0, 5, "Firm_") == 0)
                    pairs << Pair(record.m_key, record.m_value);
        }
    }

    alert.clear();
    alert << section << pairs;
    return 1;
}

// Reads nothing from the request; only the first of the four reply fields varies, with IsReady.
int TMIVODB::CheckBase(CAlert& alert)
{
    alert.clear();
    alert << (IsReady() ? 1 : 0) << std::string() << 1 << std::string();
    return 1;
}

int TMIVODB::GetPageSize() const
{
    std::lock_guard<std::mutex> guard(m_optionsLock);
    return m_pageSize;
}

bool TMIVODB::GetMergeJoin() const
{
    std::lock_guard<std::mutex> guard(m_optionsLock);
    return m_mergeJoin;
}

// The returned copy is made before the guard releases the lock, so GetOptions cannot change the
// text while it is being copied. A reference would lose that protection.
std::string TMIVODB::GetCryptoType() const
{
    std::lock_guard<std::mutex> guard(m_optionsLock);
    return m_cryptoType;
}

std::string TMIVODB::GetCryptoStorage() const
{
    std::lock_guard<std::mutex> guard(m_optionsLock);
    return m_cryptoStorage;
}
