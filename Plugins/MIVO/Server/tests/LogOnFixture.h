// A port of the real module on a database of its own, with the users,
// logins and keys that the log-on tests need, and the module's log-on
// hooks and services as the server and the dealer-library module bind
// them (by name).
#pragma once

#include "TestServerCallbacks.h"
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vanmoortest
{
struct Hooks
{
    typedef int (*CheckLogin)(int port, int kind, char* login, const char* password, int length, int* userId);
    typedef int (*KeyData)(int* keyId, int* userId, std::string& keyIdText, std::string& secret, int* bits,
                           TIMESTAMP_STRUCT* time, std::string& key, std::string& disabled, int port);
    typedef int (*WithAlert)(int userId, int port, CAlert* data);
    typedef void (*SetBlock)(int userId, int port, int seconds);
    typedef int (*UserPort)(int user, int port);
    typedef void (*Notify)(int user, int port, int state);
    typedef int (*AuditState)(int port);
    typedef int (*AuditChange)(int port, int user, std::string& action, std::vector<std::string>& fields);
    typedef int (*UserById)(int user, int port, int wanted, void* object);
    typedef int (*BaseLink)(int port, const std::string& dataType, CAlert& reply);

    template <class F>
    static F Get(const char* name)
    {
        F f = reinterpret_cast<F>(Module().Symbol(name));
        if (f == nullptr)
            throw std::runtime_error(std::string("the module does not export ") + name);
        return f;
    }

    CheckLogin checkLogin = Get<CheckLogin>("mivo_CheckUserLoginInfo");
    KeyData keyData = Get<KeyData>("RSA_KeyData");
    WithAlert blockStatus = Get<WithAlert>("mivo_CheckUserBlockStatus");
    SetBlock setBlock = Get<SetBlock>("mivo_SetUserBlockStatus");
    WithAlert twoFactor = Get<WithAlert>("mivo_GetUser2FASettings");
    WithAlert sendSms = Get<WithAlert>("mivo_SendSMSMessage");
    UserPort whoIsIt = Get<UserPort>("WhoIsIt");
    Notify notifyUserConnected = Get<Notify>("NotifyUserConnected");
    AuditState auditState = Get<AuditState>("audit_State");
    AuditChange auditChange = Get<AuditChange>("audit_DEALLIB_CHANGE");
    UserById userById = Get<UserById>("GetUserById");
    BaseLink baseLink = Get<BaseLink>("mivo_getBaseLink");
};

// Every test starts with a module that serves no port and a server without
// connections, and ends the same way.
class LogOnPort : public ::testing::Test
{
protected:
    static constexpr int kPort = 7301;

    LogOnPort() : database(folder), log(folder)
    {
        Module().ModuleUnInit();
        testserver::Clear();
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm One'), "
                      "(2, 200, 'Firm Two')");
        server = folder.Write("hestor.ini", "[General]\n[auth]\nAD_DCDistinguishedName=DC=test\nAD_DomainName=TEST\n");
    }
    ~LogOnPort() override
    {
        Module().ModuleUnInit();
        testserver::Clear();
    }

    // Binds the port; extra is appended to the instance file.
    void Start(const std::string& extra = std::string())
    {
        instance = database.WriteInstance("instance.ini", extra);
        ASSERT_EQ(Module().InitDB(instance, server, kPort), 1) << log.Read();
    }

    // A person (of organisation 1 unless said) and its user.
    void AddUser(int id, const std::string& mode = "", const std::string& userDisabled = "n",
                 const std::string& personDisabled = "n", int org = 1)
    {
        const std::string n = std::to_string(id);
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, "
                      "PERSON_LAST_NAME, DISABLED) VALUES (" +
                      n + ", " + std::to_string(org) + ", 'First" + n + "', 'Middle" + n + "', 'Last" + n + "', '" +
                      personDisabled + "')");
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (" + n + ", " + n +
                      ", '" + mode + "', '" + userDisabled + "', 0)");
    }
    // A login row of a user (kind 1: with a credential; kind 0: checked
    // elsewhere). blockedTill is SQL (NULL, or an expression).
    void AddLogin(int user, int kind, const std::string& name, const std::string& password = "",
                  const std::string& blockedTill = "NULL")
    {
        database.Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, BLOCKED_TILL) "
                      "VALUES (" +
                      std::to_string(user) + ", " + std::to_string(kind) + ", '" + name + "', '" + password + "', " +
                      blockedTill + ")");
    }
    // A key of the user's person.
    void AddKey(int user, const std::string& keyId, const std::string& keyHex, const std::string& disabled = "n")
    {
        database.Exec("INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_SECRET, KEY_BITS, KEY_TIME, RSA_KEY, "
                      "KEY_DISABLED) VALUES (" +
                      std::to_string(user) + ", '" + keyId + "', 'n', 256, '2024-05-06 07:08:09', '" + keyHex + "', '" +
                      disabled + "')");
    }

    // The login check: result and user id.
    std::pair<int, int> CheckLogin(int kind, const std::string& login, const std::string& password, int port = kPort)
    {
        char buffer[128] = {};
        login.copy(buffer, std::min<std::size_t>(login.size(), sizeof buffer - 1));
        int user = -7;
        const int result =
            hooks.checkLogin(port, kind, buffer, password.c_str(), static_cast<int>(password.size()), &user);
        return {result, user};
    }

    std::string Query(const std::string& sql) { return database.Query(sql); }

    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
    Hooks hooks;
    std::string server;
    std::string instance;
};

// An Init request of a client of this build (its versions pass the check).
inline std::string InitRequest(int language = 1033)
{
    const std::string version = ProjectVersion3();
    return alerttext::Quote(version) + " " + std::to_string(language) + " [[\"client\" " + alerttext::Quote(version) +
           " \"third\"]]";
}

// Version check and status of an Init reply.
inline std::pair<int, int> InitOutcome(const Reply& reply)
{
    Fields fields(reply.data);
    const int check = fields.Int();
    return {check, fields.Int()};
}
} // namespace vanmoortest
