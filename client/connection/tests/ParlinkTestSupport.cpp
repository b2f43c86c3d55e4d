/*
 * Gives the connection library's tests their shared machinery: it records what the callbacks
 * report, builds and reads request alerts, bounds the running time of test threads, and prepares
 * keys, settings and a server. The library calls Recorder's static functions, which store under
 * one mutex and wake a test waiting in WaitFor. StartServer has to come before Init when Init is
 * to find the server's port by itself. TearDown ends the client's connection object before the
 * server goes.
 */
#include "ParlinkTestSupport.h"

#include "Win32Linux.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace parlink_test
{

namespace
{
// Once the connection was ended, threads that merely waited on it are free
// within a wait slice; longer means they are deadlocked.
constexpr int kAfterUnblockMs = 30000;
} // namespace

Recorder& Recorder::Instance()
{
    static Recorder recorder;
    return recorder;
}

void Recorder::OnRecived(void* data, std::int32_t size)
{
    Recorder& r = Instance();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    // Copied, because the library's block is valid only while the callback runs.
    r.m_alerts.emplace_back(static_cast<const char*>(data), static_cast<std::size_t>(size));
    r.m_changed.notify_all();
}

void Recorder::OnStatus(std::int32_t status)
{
    Recorder& r = Instance();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    r.m_statuses.push_back(status);
    r.m_changed.notify_all();
}

// Forgets what was recorded but does not stop a live connection from adding more, so it belongs
// before the test's own Init.
void Recorder::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_alerts.clear();
    m_statuses.clear();
}

std::vector<std::string> Recorder::Alerts()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_alerts;
}

std::vector<int> Recorder::Statuses()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_statuses;
}

bool Recorder::WaitFor(const std::function<bool(const std::vector<std::string>&, const std::vector<int>&)>& cond,
                       int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // cond is tested before the first wait, so an event recorded earlier counts. It runs with
    // m_mutex held and must not call Alerts, Statuses or Reset, which would lock the same mutex
    // again.
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [&] { return cond(m_alerts, m_statuses); });
}

bool Recorder::WaitForStatus(int status, int milliseconds)
{
    // Looks through the whole history since Reset, not just the latest status: with 1 and then 0
    // recorded, waiting for 1 succeeds at once.
    return WaitFor(
        [status](const std::vector<std::string>&, const std::vector<int>& statuses)
        {
            for (int s : statuses)
                if (s == status)
                    return true;
            return false;
        },
        milliseconds);
}

std::string MakeRequest(const std::string& target, const std::string& function, std::int32_t number, const CAlert* data)
{
    CAlert alert;
    alert << target << function << number;
    if (data != nullptr)
        alert << *data;
    return std::string(alert.get_data(), alert.get_size());
}

Envelope ReadEnvelope(const void* data, std::size_t size)
{
    Envelope envelope;
    CAlert alert(data, static_cast<unsigned>(size));
    alert >> envelope.target >> envelope.function >> envelope.number;
    // A reply of {target, function, number, 0} gives errorFlag 0; when the fourth field is absent
    // or not an integer, errorFlag keeps its -1.
    if (alert.get_fields_count() > 0 && alert.get_field_type() == CAlert::FT_INT)
        alert >> envelope.errorFlag;
    return envelope;
}

std::string Cp1251(const std::string& utf8)
{
    return IconvConvert(utf8, false);
}

std::string TestProgramFolder()
{
    return crypto_test::ProgramFolder();
}

BoundedThreads::~BoundedThreads()
{
    // Join leaves the list empty, so after a normal end nothing is left to do here.
    if (m_threads.empty())
        return;
    // The test stopped early (a failed assertion) while threads still wait
    // on the connection: end their waits at once.
    EndEveryWait();
    JoinWithin(kAfterUnblockMs);
}

// m_threads is changed without the lock, so Start and Join belong to the one thread that owns the
// object. The job runs outside the lock and is counted only once it has returned.
void BoundedThreads::Start(std::function<void()> job)
{
    m_threads.emplace_back(
        [this, job = std::move(job)]
        {
            job();
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_finished;
            m_changed.notify_all();
        });
}

bool BoundedThreads::AllFinished(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [this] { return m_finished == static_cast<int>(m_threads.size()); });
}

void BoundedThreads::JoinWithin(int milliseconds)
{
    if (!AllFinished(milliseconds))
    {
        // Deadlocked: nothing can be joined or cleaned up any more.
        std::fprintf(stderr, "threads still blocked after the connection was ended; the test program ends\n");
        std::fflush(stderr);
        std::fflush(stdout);
        // _Exit runs no destructors, which would end in std::terminate for threads still joinable.
        // It need not flush the streams either, hence the two calls before it.
        std::_Exit(1);
    }
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    // With the list empty and the count at zero, the object can take a new set of threads.
    m_finished = 0;
}

void BoundedThreads::Join(int milliseconds, const std::function<void()>& unblock)
{
    if (!AllFinished(milliseconds))
    {
        ADD_FAILURE() << "threads still blocked after " << milliseconds << " ms: the connection stopped moving";
        unblock();
    }
    JoinWithin(kAfterUnblockMs);
}

void BoundedThreads::EndEveryWait()
{
    // The callback goes first: one that keeps answering true would have MA_SendRecv wait on.
    G_SetCallbackAddr(nullptr, nullptr);
    MA_DisConnect();
}

void ParlinkTest::SetUp()
{
    // The recorder is shared by the whole process and may still hold what the previous test left.
    Recorder::Instance().Reset();
    m_pki = crypto_test::MakeServerPki(m_dir, "tls", "server-key-pass");
    m_key = crypto_test::MakeClientKey(m_dir, "alice", "ed25519", "client-pass-1");
}

void ParlinkTest::TearDown()
{
    MA_Destroy();
    G_SetCallbackAddr(nullptr, nullptr);
    m_server.reset();
}

std::string ParlinkTest::WriteSettings(const std::string& provider, const std::string& extra, const std::string& name)
{
    m_dir.Write(name, crypto_test::SettingsText(provider, m_pki, m_key, 0, extra));
    return m_dir.File(name);
}

TestServerOptions ParlinkTest::ServerOptions() const
{
    TestServerOptions options;
    options.settingsPath = m_dir.File("server.ini");
    m_dir.Write("server.ini", crypto_test::SettingsText("Mrypto32", m_pki, m_key));
    options.keyPassword = m_pki.keyPassword;
    // The password login and the key login of alice lead to the same id, 42, so the server treats
    // them as one user and refuses the second while the first is connected.
    options.users["alice"] = {"client-pass-1", 42};
    options.users["bob"] = {"bob-pass", 43};
    options.users[std::string(127, 'n')] = {"long-pass", 44};
    options.keys[m_key.keyIdHex] = {m_key.publicDer, 42};
    return options;
}

void ParlinkTest::StartServer(TestServerOptions options)
{
    m_server = std::make_unique<TestServer>(std::move(options));
}

int ParlinkTest::Init(const std::string& settingsPath, int language, std::uint16_t port, const std::string& address)
{
    MA_InitStructure2 init;
    std::snprintf(init.szIniPath, sizeof init.szIniPath, "%s", settingsPath.c_str());
    init.nLanguage = language;
    init.pfnRecived = &Recorder::OnRecived;
    init.pfnStatus = &Recorder::OnStatus;
    std::snprintf(init.szServerAddress, sizeof init.szServerAddress, "%s", address.c_str());
    // Port 0 stands for the running test server's port; without a server it stays 0.
    init.nServerPort = port != 0 ? port : (m_server ? m_server->Port() : 0);
    std::snprintf(init.szAuthName, sizeof init.szAuthName, "%s", "GVUV_JYUHIO");
    return MA_Init2(&init);
}

Envelope ParlinkTest::Call(const std::string& function, std::int32_t number, int timeout, const CAlert* data)
{
    std::string request = MakeRequest("MIVO", function, number, data);
    void* reply = nullptr;
    std::int32_t size = 0;
    Envelope envelope;
    // Marks failure: the default number 0 could also be that of a real reply.
    envelope.number = -1;
    if (MA_SendRecv(request.data(), static_cast<std::int32_t>(request.size()), &reply, &size, timeout) != 1)
        return envelope;
    envelope = ReadEnvelope(reply, static_cast<std::size_t>(size));
    // The envelope holds its own strings and numbers, so the buffer can go back before it is
    // returned.
    MA_FreeRdata(reply);
    return envelope;
}

} // namespace parlink_test
