// A running server for the network tests: a throwaway program folder with
// settings, an instance file that gives the test module one key per user
// (provider 1) and one password per user (provider 14), the server's TLS
// certificate, the clients' settings files, and the server process itself.
// The tests read the server's events log; its console output is drained on
// a thread of its own.
#pragma once

#include "CryptoTestSupport.h"
#include "ServerProcess.h"
#include "TestClient.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hestor_test
{

struct NetServerOptions
{
    // Lines added to [General].
    std::string general;
    // [connect] check_tmo of the instance.
    int checkTmo = 30;
    // [connect] SNDBUF of the instance (the sockets' send buffer), unset below 0.
    int socketSendBuffer = -1;
    // [DB] ConcurrentLinks of the instance.
    int concurrentLinks = 4;
    // Users with keys and passwords: ids 101, 102, ...
    int users = 2;
    // The server's certificate for provider 14, its key encrypted with
    // keyPassword when that is not empty.
    bool tls = true;
    std::string keyPassword;
    // Entries of the password store (its file format); not empty: the
    // program folder gets the store and the server the entries file.
    std::string storeEntries;
    // Lines added to the instance file, and further test modules (built
    // module files, relative to the test modules folder).
    std::string instanceExtra;
    std::vector<std::string> modules;
    // The server's dispatcher cannot offer provider 1 (a test stand-in that
    // forwards the rest to the real one).
    bool refuseMrypto32 = false;
};

class NetServer
{
public:
    explicit NetServer(const NetServerOptions& options = NetServerOptions());
    ~NetServer();

    int Port() const { return m_port; }
    static int UserId(int index) { return 101 + index; }
    // Options of a client of user index with a provider (1 or 14).
    TestClient::Options ClientOptions(int index, int provider = 1) const;
    // A client of user index whose handshake has succeeded (asserts).
    std::unique_ptr<TestClient> Connect(int index, int provider = 1) const;

    pid_t Pid() const { return m_process->Pid(); }
    const ProgramFolder& Folder() const { return m_folder; }
    std::string Logs() const { return m_folder.Logs(); }
    // Waits until the events log holds the text (bounded).
    bool WaitForLog(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(30));
    // Waits until the text occurs at least count times in the events log.
    bool WaitForCount(const std::string& text, std::size_t count,
                      std::chrono::seconds limit = std::chrono::seconds(30));
    // Waits until the events log holds one of the texts: answers the index
    // of the first one found, -1 when the limit passed.
    int WaitForAnyLog(const std::vector<std::string>& texts, std::chrono::seconds limit = std::chrono::seconds(30));

private:
    // Reads the events log until seen answers true for it (bounded).
    bool WaitForLogs(const std::function<bool(const std::string&)>& seen, std::chrono::seconds limit);

    ProgramFolder m_folder;
    crypto_test::TempDir m_keysDir;
    int m_port = 0;
    std::vector<crypto_test::ClientKey> m_keys;
    crypto_test::ServerPki m_pki;
    std::unique_ptr<ServerProcess> m_process;
    // Reads the server's console output all along, so that its pipe never
    // fills; the only user of m_process between start and stop.
    std::thread m_drainer;
    std::atomic<bool> m_stopDraining{false};
};

} // namespace hestor_test
