#include "NetServer.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace hestor_test
{

NetServer::NetServer(const NetServerOptions& options) : m_keysDir("hestor-net")
{
    m_port = FreePort();
    if (options.tls)
        m_pki = crypto_test::MakeServerPki(m_keysDir, "server", options.keyPassword);

    std::string instance =
        "[connect]\nName=Main\ncheck_tmo=" + std::to_string(options.checkTmo) +
        (options.socketSendBuffer >= 0 ? "\nSNDBUF=" + std::to_string(options.socketSendBuffer) : "") +
        "\n[DB]\nConcurrentLinks=" + std::to_string(options.concurrentLinks) + "\n[TestKeys]\n";
    std::string users = "[TestUsers]\n";
    for (int i = 0; i < options.users; ++i)
    {
        m_keys.push_back(crypto_test::MakeClientKey(m_keysDir, "user" + std::to_string(i), "ed25519", ""));
        const crypto_test::ClientKey& key = m_keys.back();
        instance +=
            key.keyIdHex + "=" + std::to_string(UserId(i)) + ",256," + crypto_test::HexText(key.publicDer) + ",n,n\n";
        users += "user" + std::to_string(i) + "=secret" + std::to_string(i) + "," + std::to_string(UserId(i)) + "\n";
        // The client's own settings: its key and the authority it trusts.
        std::string client = "[Mrypto32]\nKeyFile=" + key.file + "\n";
        if (options.tls)
            client += "[TLS Connection Settings]\nCAFile=" + m_pki.caFile + "\nServerName=localhost\n";
        m_keysDir.Write("client" + std::to_string(i) + ".ini", client);
    }
    m_folder.Write("instance.ini", instance + users + options.instanceExtra);
    for (const std::string& module : options.modules)
        m_folder.AddModule(module);

    const auto writeSettings = [&]
    {
        std::string settings = "[General]\nDebugLevel=10\n" + options.general + "\n[Instances]\n" +
                               std::to_string(m_port) + "=instance.ini\n";
        if (options.tls)
            settings += "[TLS Connection Settings]\nCertificateFile=" + m_pki.certFile +
                        "\nPrivateKeyFile=" + m_pki.keyFile + "\n";
        m_folder.Write("hestor.ini", settings);
    };
    writeSettings();

    if (options.refuseMrypto32)
    {
        namespace fs = std::filesystem;
        const fs::path folder(m_folder.Path());
        fs::rename(folder / "libsecprov.so", folder / "libsecprov-real.so");
        fs::copy_file(fs::path(HESTOR_TEST_MODULES_DIR) / "refusing" / "libsecprov.so", folder / "libsecprov.so");
    }

    ServerProcess::Options run;
    run.args = {"-debug"};
    if (!options.storeEntries.empty())
    {
        namespace fs = std::filesystem;
        fs::copy_file(fs::path(HESTOR_TEST_PROG_DIR) / "libkevra.so.3", fs::path(m_folder.Path()) / "libkevra.so.3",
                      fs::copy_options::overwrite_existing);
        m_keysDir.Write("passwords", options.storeEntries);
        fs::permissions(m_keysDir.File("passwords"), fs::perms::owner_read | fs::perms::owner_write);
        run.env.emplace_back("KEVRA_ENTRIES_FILE", m_keysDir.File("passwords"));
    }
    // A free port can be taken by another test between the pick and the
    // server's bind: the server then stops at once, and a fresh port is
    // tried.
    constexpr int kAttempts = 5;
    bool started = false;
    for (int attempt = 0; attempt < kAttempts && !started; ++attempt)
    {
        if (attempt > 0)
        {
            m_process.reset();
            // The refused attempt's logs would otherwise answer for this one.
            m_folder.ClearLogs();
            m_port = FreePort();
            writeSettings();
        }
        m_process = std::make_unique<ServerProcess>(m_folder, run);
        const std::string bound = "test module MIVO: InitDB [instance.ini] [" + m_folder.Path() + "/hestor.ini] " +
                                  std::to_string(m_port) + " -> 1";
        const std::string taken = "bind() failed with error " + std::to_string(EADDRINUSE);
        const int seen = m_process->WaitForAny({bound, taken});
        if (seen == 1)
        {
            // Only this attempt's refusal counts; its process ends by itself.
            m_process->WaitExit();
            continue;
        }
        started = seen == 0;
        break;
    }
    if (!started)
        ADD_FAILURE() << "the server did not start\n" << m_process->AllText();
    m_drainer = std::thread(
        [this]
        {
            while (!m_stopDraining.load())
                if (m_process->WaitForAny({std::string("\x01no such text\x02")}, std::chrono::milliseconds(200)) < 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
}

NetServer::~NetServer()
{
    m_stopDraining.store(true);
    if (m_drainer.joinable())
        m_drainer.join();
    if (m_process)
    {
        m_process->Signal(SIGTERM);
        // A clean stop: no sanitizer report, no hang.
        const int code = m_process->WaitExit();
        EXPECT_EQ(code, 0) << m_process->Console();
        // For a look at what the server logged in a passing test.
        if (std::getenv("HESTOR_TEST_SHOW_LOGS") != nullptr)
            std::printf("%s\n", m_folder.Logs().c_str());
    }
}

TestClient::Options NetServer::ClientOptions(int index, int provider) const
{
    TestClient::Options options;
    options.provider = provider;
    options.settingsPath = m_keysDir.File("client" + std::to_string(index) + ".ini");
    options.user = "user" + std::to_string(index);
    options.password = "secret" + std::to_string(index);
    return options;
}

std::unique_ptr<TestClient> NetServer::Connect(int index, int provider) const
{
    auto client = std::make_unique<TestClient>(m_port, ClientOptions(index, provider));
    const int result = client->Handshake();
    EXPECT_EQ(result, 0) << client->Error() << "\n" << Logs();
    return client;
}

bool NetServer::WaitForLog(const std::string& text, std::chrono::seconds limit)
{
    return WaitForCount(text, 1, limit);
}

bool NetServer::WaitForCount(const std::string& text, std::size_t count, std::chrono::seconds limit)
{
    return WaitForLogs([&](const std::string& logs) { return Occurrences(logs, text) >= count; }, limit);
}

int NetServer::WaitForAnyLog(const std::vector<std::string>& texts, std::chrono::seconds limit)
{
    int found = -1;
    WaitForLogs(
        [&](const std::string& logs)
        {
            for (std::size_t i = 0; i < texts.size() && found < 0; ++i)
                if (logs.find(texts[i]) != std::string::npos)
                    found = static_cast<int>(i);
            return found >= 0;
        },
        limit);
    return found;
}

bool NetServer::WaitForLogs(const std::function<bool(const std::string&)>& seen, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        if (seen(m_folder.Logs()))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace hestor_test
