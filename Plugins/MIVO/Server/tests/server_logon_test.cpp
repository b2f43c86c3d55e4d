// Log-on end to end: a real hestor with the real main database module on a
// seeded database of its own, and clients that connect through the client
// connection library (one client process each) over TCP on 127.0.0.1,
// directly or through a proxy that writes the proxy line. Every wait is
// bounded.
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace vanmoortest;

namespace
{
std::string Hex(const crypto_test::Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes)
    {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

// A proxy in front of the server: takes one connection, writes the proxy
// line naming the client address, then relays both ways.
class Proxy
{
public:
    Proxy(int serverPort, const std::string& clientAddress) : m_serverPort(serverPort), m_client(clientAddress)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_listener, 1);
        m_thread = std::thread([this] { Run(); });
    }
    ~Proxy()
    {
        m_stop.store(true);
        m_thread.join();
        ::close(m_listener);
    }
    int Port() const { return m_port; }

private:
    void Run()
    {
        int client = -1;
        while (!m_stop.load() && client < 0)
        {
            pollfd entry{m_listener, POLLIN, 0};
            if (::poll(&entry, 1, 50) > 0)
                client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        }
        if (client < 0)
            return;
        const int server = ConnectTo(m_serverPort);
        if (server < 0)
        {
            ::close(client);
            return;
        }
        const std::string line = "PROXY TCP4 " + m_client + " 127.0.0.1 40000 " + std::to_string(m_serverPort) + "\r\n";
        [[maybe_unused]] const ssize_t sent = ::send(server, line.data(), line.size(), MSG_NOSIGNAL);
        char buffer[16384];
        while (!m_stop.load())
        {
            pollfd entries[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(entries, 2, 50) <= 0)
                continue;
            bool closed = false;
            for (int i = 0; i < 2 && !closed; ++i)
            {
                if ((entries[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                    continue;
                const ssize_t n = ::recv(entries[i].fd, buffer, sizeof buffer, 0);
                if (n <= 0 || ::send(entries[1 - i].fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n)
                    closed = true;
            }
            if (closed)
                break;
        }
        ::close(client);
        ::close(server);
    }

    int m_serverPort;
    std::string m_client;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class ServerLogOn : public ServerFixture
{
protected:
    static constexpr int kAdmin = 201;

    ServerLogOn() : ServerFixture("logon")
    {
        key = crypto_test::MakeClientKey(keys, "key203", "ed25519", "");
        disabledKey = crypto_test::MakeClientKey(keys, "key204", "ed25519", "");
        unknownKey = crypto_test::MakeClientKey(keys, "stranger", "ed25519", "");
        Seed();
        ServerSettings settings;
        settings.general = "TrustedProxies=127.0.0.1\n";
        StartServer(settings);
    }

    void AddKey(int user, const crypto_test::ClientKey& k, const std::string& disabled)
    {
        // As the administrator-creation tool stores keys: the identifier in
        // upper-case hex and the DER public key as hex.
        database.Exec("INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_SECRET, KEY_BITS, RSA_KEY, KEY_DISABLED) "
                      "VALUES (" +
                      std::to_string(user) + ", '" + k.keyIdHex + "', 'n', 256, '" + Hex(k.publicDer) + "', '" +
                      disabled + "')");
    }

    void Seed()
    {
        AddUser(kAdmin, "q");
        AddLogin(kAdmin, "admin", "pw-admin");
        AddUser(202, "");
        AddLogin(202, "watcher", "pw-watch");
        AddUser(203, "");
        AddKey(203, key, "n");
        AddUser(204, "");
        AddKey(204, disabledKey, "y");
        AddUser(205, "l");
        AddLogin(205, "locked", "pw");
        AddUser(206, "");
        AddLogin(206, "later", "pw", "(now() at time zone 'utc') + interval '1 hour'");
        AddUser(207, "", "y");
        AddLogin(207, "gone", "pw");
        AddUser(208, "");
        AddLogin(208, "ranged", "pw");
        database.Exec("INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES "
                      "(208, '10.0.0.1 - 10.0.0.9,192.168.1.5')");
    }

    // A client's settings file for a provider and, for provider 1, a key.
    std::string ClientSettings(const std::string& provider, const crypto_test::ClientKey& k)
    {
        const std::string name = "client-" + provider + "-" + k.keyIdHex + ".ini";
        keys.Write(name, crypto_test::SettingsText(provider, pki, k));
        return keys.File(name);
    }

    std::unique_ptr<Child> Client(const std::string& settings, int serverPort = 0)
    {
        return StartClient("vanmoor_logon_client", settings, serverPort);
    }

    crypto_test::ClientKey key;
    crypto_test::ClientKey disabledKey;
    crypto_test::ClientKey unknownKey;
};

TEST_F(ServerLogOn, PasswordLogOnInitAuditNoticesAndLogOut)
{
    const std::string tls = ClientSettings("OpenSSL_Provider", key);
    // Another administrator's client watches the connected users.
    auto watcher = Client(tls);
    ASSERT_EQ(Connect(*watcher, "watcher", "pw-watch"), "connect 1 ") << watcher->Transcript() << Logs();
    ASSERT_NE(Init(*watcher).find("status=1"), std::string::npos) << watcher->Transcript();
    watcher->WaitLine("notice MIVO.ACTIVE_USERS 1 202");

    auto admin = Client(tls);
    ASSERT_EQ(Connect(*admin, "admin", "pw-admin"), "connect 1 ") << admin->Transcript() << Logs();
    const std::string version = ProjectVersion3();
    const std::string init = Init(*admin);
    // A first log-on: no earlier one, so the same address and no time.
    EXPECT_EQ(init, "init flag=0 check=1 status=1 user=201 name=<Last201 First201 Middle201> version=<" + version +
                        "> last=||1|0")
        << admin->Transcript();
    EXPECT_EQ(database.Query("SELECT action_parameter0 || '|' || action_parameter1 || '|' || action_parameter2 FROM "
                             "audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGON' AND action_parameter2 = '201'"),
              "127.0.0.1|" + version + "|201");
    EXPECT_EQ(database.Query("SELECT LAST_IP || '|' || LAST_SUCCESS FROM dbo.USER_LOGIN_INFO WHERE USER_ID = 201"),
              "127.0.0.1|1");
    // The other client hears of the new connection.
    EXPECT_EQ(watcher->WaitLine("notice MIVO.ACTIVE_USERS 1 201"), "notice MIVO.ACTIVE_USERS 1 201 127.0.0.1")
        << watcher->Transcript();
    // The block status service.
    admin->Send("blockstatus");
    EXPECT_EQ(admin->WaitLine("reply "), "reply flag=0 blocked=0");

    // The second log-on carries the first one.
    admin->Send("quit");
    EXPECT_EQ(admin->Wait(), 0);
    EXPECT_TRUE(
        WaitQuery("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGOUT' AND user_uid = 201", "1"))
        << Logs();
    EXPECT_EQ(database.Query("SELECT action_parameter0 || '|' || action_parameter1 FROM audit.AUDIT_LOG WHERE action "
                             "= 'SRV_USER_BO_LOGOUT' AND user_uid = 201"),
              "127.0.0.1|201");
    EXPECT_EQ(watcher->WaitLine("notice MIVO.ACTIVE_USERS 3 201"), "notice MIVO.ACTIVE_USERS 3 201 ")
        << watcher->Transcript();

    auto again = Client(tls);
    ASSERT_EQ(Connect(*again, "admin", "pw-admin"), "connect 1 ");
    const std::string second = Init(*again);
    EXPECT_NE(second.find("status=1"), std::string::npos) << second;
    EXPECT_NE(second.find("|127.0.0.1|1|1"), std::string::npos) << second;
    EXPECT_EQ(second.find("last=|"), std::string::npos) << second;
}

TEST_F(ServerLogOn, KeyLogOnAndRefusedLogOns)
{
    // By key: the key of user 203.
    auto keyed = Client(ClientSettings("Mrypto32", key));
    keyed->Send("connect someone unused");
    ASSERT_EQ(keyed->WaitLine("connect "), "connect 1 ") << keyed->Transcript() << Logs();
    EXPECT_NE(Init(*keyed).find("status=1 user=203 "), std::string::npos) << keyed->Transcript();

    // A disabled key and a key nobody knows.
    for (const crypto_test::ClientKey* k : {&disabledKey, &unknownKey})
    {
        auto refused = Client(ClientSettings("Mrypto32", *k));
        refused->Send("connect someone unused");
        EXPECT_EQ(refused->WaitLine("connect ").rfind("connect 0 ", 0), 0u) << refused->Transcript();
    }

    // Passwords: wrong; blocked by mode; blocked until a time to come;
    // disabled; unknown.
    const std::string tls = ClientSettings("OpenSSL_Provider", key);
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {"admin", "wrong"}, {"locked", "pw"}, {"later", "pw"}, {"gone", "pw"}, {"nobody", "pw"}};
    for (const auto& [user, password] : refusals)
    {
        auto refused = Client(tls);
        EXPECT_EQ(Connect(*refused, user, password).rfind("connect 0 ", 0), 0u) << user << "\n"
                                                                                << refused->Transcript();
    }
    // None of them logged on.
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_LOGIN_INFO WHERE USER_ID <> 203"), "0");
    // The log-on validation never logs a password.
    EXPECT_EQ(Logs().find("pw-admin"), std::string::npos);
}

TEST_F(ServerLogOn, AllowedAddressesThroughATrustedProxy)
{
    const std::string tls = ClientSettings("OpenSSL_Provider", key);
    const struct
    {
        const char* address;
        int status;
    } cases[] = {{"10.0.0.7", 1}, {"192.168.1.5", 1}, {"10.0.0.10", 4}};
    for (const auto& c : cases)
    {
        Proxy proxy(port, c.address);
        auto client = Client(tls, proxy.Port());
        ASSERT_EQ(Connect(*client, "ranged", "pw"), "connect 1 ") << client->Transcript() << Logs();
        const std::string init = Init(*client);
        EXPECT_NE(init.find("check=1 status=" + std::to_string(c.status) + " "), std::string::npos) << c.address << "\n"
                                                                                                    << init;
        if (c.status == 4)
        {
            // A refused log-on is not stored, and no request of the
            // connection reaches a module afterwards.
            EXPECT_EQ(database.Query("SELECT LAST_IP FROM dbo.USER_LOGIN_INFO WHERE USER_ID = 208"), "192.168.1.5");
            client->Send("call MIVO GetOptions");
            EXPECT_EQ(client->WaitLine("reply "), "reply flag=1");
            EXPECT_TRUE(WaitLog("User[208][" + std::to_string(port) + "]: the log-on was refused")) << Logs();
        }
        else
        {
            EXPECT_EQ(database.Query("SELECT LAST_IP FROM dbo.USER_LOGIN_INFO WHERE USER_ID = 208"), c.address);
        }
        client->Send("quit");
        EXPECT_EQ(client->Wait(), 0);
        // Wait for the log-out before the next connection of the same user.
        ASSERT_TRUE(WaitQuery("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGOUT' AND "
                              "user_uid = 208 AND action_parameter0 = '" +
                                  std::string(c.address) + "'",
                              "1"))
            << Logs();
    }
    // Without a list every address is allowed.
    Proxy proxy(port, "203.0.113.77");
    auto free = Client(tls, proxy.Port());
    ASSERT_EQ(Connect(*free, "watcher", "pw-watch"), "connect 1 ");
    EXPECT_NE(Init(*free).find("status=1 "), std::string::npos);
    EXPECT_EQ(database.Query("SELECT LAST_IP FROM dbo.USER_LOGIN_INFO WHERE USER_ID = 202"), "203.0.113.77");
}
} // namespace

namespace
{
// Two instances of one server on one database: a key user and a password
// user.
class ServerTwoPorts : public ServerFixture
{
protected:
    ServerTwoPorts() : ServerFixture("ports")
    {
        key = crypto_test::MakeClientKey(keys, "key203", "ed25519", "");
        AddUser(201, "q");
        AddLogin(201, "admin", "pw-admin");
        AddUser(203, "");
        database.Exec("INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_SECRET, KEY_BITS, RSA_KEY, KEY_DISABLED) "
                      "VALUES (203, '" +
                      key.keyIdHex + "', 'n', 256, '" + Hex(key.publicDer) + "', 'n')");
        ServerSettings settings;
        settings.second = true;
        StartServer(settings);
    }

    std::string ClientSettings(const std::string& provider)
    {
        const std::string name = "client-" + provider + ".ini";
        keys.Write(name, crypto_test::SettingsText(provider, pki, key));
        return keys.File(name);
    }

    crypto_test::ClientKey key;
};
} // namespace

TEST_F(ServerTwoPorts, AKeyLookupHeldInTheDatabaseHoldsUpNoOtherPort)
{
    // Another session of the cluster holds the key table: the key lookup of
    // the first port waits for it inside the handshake.
    hestor::testdb::Connection holder(database.Database().ConnectionString());
    holder.Exec("BEGIN");
    holder.Exec("LOCK TABLE dbo.RSA_KEY IN ACCESS EXCLUSIVE MODE");
    auto keyed = StartClient("vanmoor_logon_client", ClientSettings("Mrypto32"), port);
    keyed->Send("connect someone unused");
    ASSERT_TRUE(WaitQuery("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                          "wait_event_type = 'Lock' AND query ILIKE '%RSA_KEY%'",
                          "1"))
        << keyed->Transcript() << Logs();

    // Meanwhile a handshake on the other port completes, and its user works.
    auto other = StartClient("vanmoor_logon_client", ClientSettings("OpenSSL_Provider"), secondPort);
    EXPECT_EQ(Connect(*other, "admin", "pw-admin"), "connect 1 ") << other->Transcript() << Logs();
    EXPECT_NE(Init(*other).find("status=1 user=201 "), std::string::npos) << other->Transcript();

    // Let go: the held handshake completes too.
    holder.Exec("ROLLBACK");
    EXPECT_EQ(keyed->WaitLine("connect "), "connect 1 ") << keyed->Transcript() << Logs();
    EXPECT_NE(Init(*keyed).find("status=1 user=203 "), std::string::npos) << keyed->Transcript();
}
