// Request round trips per second through a running hestor on loopback
// (framing, Mrypto32 encryption both ways, the request pool and the test
// module's echo), against a bare TCP echo of the same frames on the same
// machine: the difference is what the server's road of a request costs.
//
// The server is a real process started from a throwaway copy of the test
// program folder; the client is the tests' client over the crypto wrapper.
//
// Measures:
// - one client: round trips with the median and the 99th percentile of
//   their times (counters p50_us, p99_us), hestor and the bare echo;
// - 16 clients at once, each with its own connection: requests per second
//   of all of them, hestor with pools of 4 and 16 threads (counter
//   server_cores: the server's processor time over the run's time) and the
//   bare echo (one thread per connection);
// - 16 clients of small requests while one more client receives 64 MiB
//   replies (uncompressed) over and over: the small requests' p99, against
//   the same run without the large client.

#include "CryptoTestSupport.h"
#include "FrameCodec.h"
#include "ServerProcess.h"
#include "TestClient.h"
#include "WireProtocol.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace hestor_test;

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

using Clock = std::chrono::steady_clock;

struct ServerOptions
{
    int users = 1;
    int poolSize = 4; // [DB] ConcurrentLinks
    bool compress = true;
};

// One hestor with one instance and one known client key per user.
class Server
{
public:
    explicit Server(const ServerOptions& options = ServerOptions()) : m_keys("hestor-bench")
    {
        m_port = FreePort();
        std::string keys;
        for (int i = 0; i < options.users; ++i)
        {
            const std::string name = "bench" + std::to_string(i);
            const crypto_test::ClientKey key = crypto_test::MakeClientKey(m_keys, name, "ed25519", "");
            m_keys.Write(name + ".ini", "[Mrypto32]\nKeyFile=" + key.file + "\n");
            keys += key.keyIdHex + "=" + std::to_string(101 + i) + ",256," + Hex(key.publicDer) + ",n,n\n";
        }
        m_folder.Write("instance.ini", "[connect]\nName=Bench\ncheck_tmo=30\n[DB]\nConcurrentLinks=" +
                                           std::to_string(options.poolSize) + "\n[TestKeys]\n" + keys);
        m_folder.Write("hestor.ini", "[General]\nDebugLevel=0\nCompress=" + std::string(options.compress ? "1" : "0") +
                                         "\n[Instances]\n" + std::to_string(m_port) + "=instance.ini\n");
        ServerProcess::Options run;
        run.args = {"-debug"};
        m_process = std::make_unique<ServerProcess>(m_folder, run);
        if (!m_process->WaitForText("test module MIVO: InitDB [instance.ini]"))
            throw std::runtime_error("hestor did not start:\n" + m_process->AllText());
        m_drainer = std::thread(
            [this]
            {
                while (!m_stop.load())
                    m_process->WaitForAny({std::string("\x01none\x02")}, std::chrono::milliseconds(200));
            });
    }

    ~Server()
    {
        m_stop.store(true);
        m_drainer.join();
        m_process->Signal(SIGTERM);
        m_process->WaitExit();
    }

    std::unique_ptr<TestClient> Connect(int user = 0) const
    {
        TestClient::Options options;
        options.settingsPath = m_keys.File("bench" + std::to_string(user) + ".ini");
        auto client = std::make_unique<TestClient>(m_port, options);
        if (client->Handshake() != 0)
            throw std::runtime_error("handshake failed: " + client->Error());
        return client;
    }

    // The server process's processor time so far (user and system).
    std::chrono::duration<double> CpuTime() const
    {
        std::ifstream stat("/proc/" + std::to_string(m_process->Pid()) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // Fields after the command's closing parenthesis; utime and stime
        // are the 14th and 15th of the line.
        std::istringstream rest(text.substr(text.rfind(')') + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i)
        {
            if (i == 14)
                utime = std::stoull(field);
            if (i == 15)
                stime = std::stoull(field);
        }
        return std::chrono::duration<double>(static_cast<double>(utime + stime) / ::sysconf(_SC_CLK_TCK));
    }

private:
    ProgramFolder m_folder;
    crypto_test::TempDir m_keys;
    int m_port = 0;
    std::unique_ptr<ServerProcess> m_process;
    std::thread m_drainer;
    std::atomic<bool> m_stop{false};
};

// Times of single round trips in microseconds.
class Latencies
{
public:
    void Add(Clock::duration time) { m_times.push_back(std::chrono::duration<double, std::micro>(time).count()); }
    void Merge(const Latencies& other) { m_times.insert(m_times.end(), other.m_times.begin(), other.m_times.end()); }
    // The value below which the share q of the times lies.
    double Quantile(double q)
    {
        if (m_times.empty())
            return 0;
        const std::size_t at = std::min(m_times.size() - 1, static_cast<std::size_t>(q * m_times.size()));
        std::nth_element(m_times.begin(), m_times.begin() + static_cast<std::ptrdiff_t>(at), m_times.end());
        return m_times[at];
    }
    void Report(benchmark::State& state)
    {
        state.counters["p50_us"] = Quantile(0.50);
        state.counters["p99_us"] = Quantile(0.99);
    }

private:
    std::vector<double> m_times;
};

// One hestor round trip of the client with an echo request of data.
bool HestorOnce(TestClient& client, int number, const CAlert& data)
{
    return client.Request("MIVO", "Echo", number, data) && client.ReadAlert().has_value();
}

CAlert Filler(std::int64_t size)
{
    CAlert data;
    data << std::string(static_cast<std::size_t>(size), 'p');
    return data;
}

void HestorRoundTrip(benchmark::State& state)
{
    Server server;
    auto client = server.Connect();
    client->Raw().SetCapture(false);
    const CAlert data = Filler(state.range(0));
    int number = 0;
    Latencies latencies;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (!HestorOnce(*client, ++number, data))
        {
            state.SkipWithError("no reply");
            break;
        }
        latencies.Add(Clock::now() - start);
    }
    latencies.Report(state);
    state.SetItemsProcessed(state.iterations());
}

// A bare echo of whole frames on loopback, one thread per connection.
class EchoServer
{
public:
    EchoServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_listener, 64) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("echo server failed");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Accept(); });
    }
    ~EchoServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
        std::lock_guard<std::mutex> lock(m_lock);
        for (std::thread& thread : m_connections)
            thread.join();
    }
    int Port() const { return m_port; }

private:
    void Accept()
    {
        for (;;)
        {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                return;
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
            std::lock_guard<std::mutex> lock(m_lock);
            m_connections.emplace_back([fd] { Serve(fd); });
        }
    }

    static void Serve(int fd)
    {
        Protocol::FrameReader reader;
        char chunk[65536];
        for (;;)
        {
            const ssize_t got = ::recv(fd, chunk, sizeof(chunk), 0);
            if (got <= 0)
                break;
            reader.Append(chunk, static_cast<unsigned long>(got));
            Protocol::Frame frame;
            while (reader.Next(UINT32_MAX, frame) == Protocol::FrameReader::FrameReady)
            {
                const std::string bytes = Protocol::FrameBytes(frame.flags, frame.payload, frame.length);
                if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
                    break;
            }
        }
        ::close(fd);
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<std::thread> m_connections;
};

// The same bytes as the alert of a hestor echo request, unencrypted.
std::string EchoPayload(std::int64_t size)
{
    CAlert request;
    request << "MIVO"
            << "Echo" << 1 << Filler(size);
    return std::string(request.get_data(), request.get_size());
}

void BareTcpEcho(benchmark::State& state)
{
    EchoServer echo;
    RawConnection client(echo.Port());
    client.SetCapture(false);
    const std::string payload = EchoPayload(state.range(0));
    Latencies latencies;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (!client.SendFrame(1, payload) || !client.ReadFrame())
        {
            state.SkipWithError("echo failed");
            break;
        }
        latencies.Add(Clock::now() - start);
    }
    latencies.Report(state);
    state.SetItemsProcessed(state.iterations());
}

constexpr int kClients = 16;
constexpr int kRoundsPerClient = 400;

// Runs body(client index) on kClients threads at once; answers the wall
// time of the whole run. A failed body makes the run fail.
template <class Body>
bool RunClients(Body body, Clock::duration& elapsed)
{
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    const Clock::time_point start = Clock::now();
    for (int c = 0; c < kClients; ++c)
        threads.emplace_back(
            [&, c]
            {
                if (!body(c))
                    ok.store(false);
            });
    for (std::thread& thread : threads)
        thread.join();
    elapsed = Clock::now() - start;
    return ok.load();
}

// The benchmark's iterations, each one run of body on every client;
// reports the requests per second of all of them (kRoundsPerClient each)
// and answers the seconds the runs took together.
template <class Body>
double RunIterations(benchmark::State& state, Body body)
{
    double wall = 0;
    for (auto _ : state)
    {
        Clock::duration elapsed{};
        if (!RunClients(body, elapsed))
        {
            state.SkipWithError("a client failed");
            break;
        }
        const double seconds = std::chrono::duration<double>(elapsed).count();
        state.SetIterationTime(seconds);
        wall += seconds;
    }
    state.counters["requests_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kClients * kRoundsPerClient, benchmark::Counter::kIsRate);
    return wall;
}

// 16 hestor clients doing 64-byte round trips at once; the pool size is
// the argument.
void HestorSixteenClients(benchmark::State& state)
{
    ServerOptions options;
    options.users = kClients;
    options.poolSize = static_cast<int>(state.range(0));
    Server server(options);
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int c = 0; c < kClients; ++c)
    {
        clients.push_back(server.Connect(c));
        clients.back()->Raw().SetCapture(false);
    }
    const CAlert data = Filler(64);
    const auto cpuBefore = server.CpuTime();
    const double wall = RunIterations(state,
                                      [&](int c)
                                      {
                                          for (int n = 0; n < kRoundsPerClient; ++n)
                                              if (!HestorOnce(*clients[c], n, data))
                                                  return false;
                                          return true;
                                      });
    // Between the runs the server idles: its time is all theirs.
    const double cpu = (server.CpuTime() - cpuBefore).count();
    state.counters["server_cores"] = wall > 0 ? cpu / wall : 0;
}

void BareTcpEchoSixteenClients(benchmark::State& state)
{
    EchoServer echo;
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int c = 0; c < kClients; ++c)
    {
        clients.push_back(std::make_unique<RawConnection>(echo.Port()));
        clients.back()->SetCapture(false);
    }
    const std::string payload = EchoPayload(64);
    RunIterations(state,
                  [&](int c)
                  {
                      for (int n = 0; n < kRoundsPerClient; ++n)
                          if (!clients[c]->SendFrame(1, payload) || !clients[c]->ReadFrame())
                              return false;
                      return true;
                  });
}

// 16 clients of 64-byte round trips; with the argument 1, one more client
// asks for 64 MiB replies (uncompressed) all the while. Reports the small
// round trips' p50 and p99.
void HestorSmallBesideLarge(benchmark::State& state)
{
    const bool large = state.range(0) != 0;
    ServerOptions options;
    options.users = kClients + 1;
    options.poolSize = 16;
    options.compress = false;
    Server server(options);
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int c = 0; c < kClients; ++c)
    {
        clients.push_back(server.Connect(c));
        clients.back()->Raw().SetCapture(false);
    }
    std::unique_ptr<TestClient> big = server.Connect(kClients);
    big->Raw().SetCapture(false);
    std::atomic<bool> stop{false};
    std::atomic<long> bigReplies{0};
    std::thread bigThread;
    if (large)
        bigThread = std::thread(
            [&]
            {
                CAlert size;
                size << (64 << 20);
                for (int n = 0; !stop.load(); ++n)
                {
                    if (!big->Request("MIVO", "Big", n, size) || !big->ReadAlert(std::chrono::seconds(120)))
                        return;
                    ++bigReplies;
                }
            });

    const CAlert data = Filler(64);
    std::vector<Latencies> latencies(kClients);
    RunIterations(state,
                  [&](int c)
                  {
                      for (int n = 0; n < kRoundsPerClient; ++n)
                      {
                          const Clock::time_point start = Clock::now();
                          if (!HestorOnce(*clients[c], n, data))
                              return false;
                          latencies[c].Add(Clock::now() - start);
                      }
                      return true;
                  });
    stop.store(true);
    if (bigThread.joinable())
        bigThread.join();
    Latencies all;
    for (const Latencies& one : latencies)
        all.Merge(one);
    all.Report(state);
    state.counters["large_replies"] = static_cast<double>(bigReplies.load());
}

} // namespace

BENCHMARK(HestorRoundTrip)->Arg(64)->Arg(4096)->Arg(65536)->UseRealTime();
BENCHMARK(BareTcpEcho)->Arg(64)->Arg(4096)->Arg(65536)->UseRealTime();
// Twenty runs of every client each: a figure of a few runs swings with
// whatever else the machine does, and the large client of
// HestorSmallBesideLarge overlaps the small ones only for a few replies.
BENCHMARK(HestorSixteenClients)->Arg(4)->Arg(16)->UseManualTime()->Iterations(20);
BENCHMARK(BareTcpEchoSixteenClients)->UseManualTime()->Iterations(20);
BENCHMARK(HestorSmallBesideLarge)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20);

BENCHMARK_MAIN();
