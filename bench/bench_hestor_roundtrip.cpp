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
//   bare echo (one thread per connection), with the processor time of its
//   clients and threads together per request (counter cpu_us);
// - one connection with 16 requests under way at all times, pools of 4 and
//   16 threads;
// - 16 clients of small requests while one more client receives 64 MiB
//   replies (uncompressed) over and over: the small requests' p99, against
//   the same run without the large client;
// - the same round trips through the client library libparlink.so as the
//   client program uses it (loaded from the program folder beside bench/,
//   or from the file HESTOR_BENCH_PARLINK names): one client with the
//   median, the 99th percentile and the library's processor time per
//   request (counter client_cpu_us); the same one client in turn with the
//   bare echo's (a process of its own, its client one send and one read a
//   round trip), round by round, with the median of the rounds' ratios of
//   the library's round trip to the echo's (counter ratio), both on one
//   fixed layout of two processors kept from idling, and both on one
//   processor; 16 client processes, each with its own connection, against
//   pools of 4 and 16, with the clients' processor time per request, the
//   server's per request (server_cpu_us) and its cores (server_cores); the
//   same 16 processes in turn with 16 client processes of the bare echo,
//   round by round, with the median of the rounds' ratios (counter ratio),
//   and with the echo's clients and threads in this program (counter
//   ratio_echo_threads); with HESTOR_BENCH_PARLINK_BESIDE naming another
//   build of the library, 16 more processes through that one take their
//   turns in the same rounds (counters ratio_beside, beside_per_s,
//   beside_client_cpu_us), so that two builds are set side by side under
//   the same load; 16 threads of one process on its one connection, with
//   the library's processor time per request.

#include "CryptoTestSupport.h"
#include "FrameCodec.h"
#include "ServerProcess.h"
#include "TestClient.h"
#include "WireProtocol.h"

#include <benchmark/benchmark.h>

// The client library is loaded at run time, so one program measures any
// build of it; only its declarations are taken here.
#include "../client/connection/include/parlink/parlink.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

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

// The processor time of a process of this user so far (user and system).
double ProcessCpuSecondsOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    // Fields after the command's closing parenthesis; utime and stime are
    // the 14th and 15th of the line.
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
    {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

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

    int Port() const { return m_port; }
    // The client settings file of the user (its key).
    std::string Settings(int user) const { return m_keys.File("bench" + std::to_string(user) + ".ini"); }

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
        return std::chrono::duration<double>(ProcessCpuSecondsOf(m_process->Pid()));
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

// The calling thread's processors for the life of the object: Pin() moves
// the thread to one processor (threads and processes it starts meanwhile
// inherit it), and the end gives back the set it had. The processors are
// the first and the second of that set, so `taskset -c 12,13` chooses them.
class ThreadPlacement
{
public:
    ThreadPlacement() { m_kept = ::pthread_getaffinity_np(::pthread_self(), sizeof(m_start), &m_start) == 0; }
    ~ThreadPlacement()
    {
        if (m_kept)
            ::pthread_setaffinity_np(::pthread_self(), sizeof(m_start), &m_start);
    }
    ThreadPlacement(const ThreadPlacement&) = delete;
    ThreadPlacement& operator=(const ThreadPlacement&) = delete;

    // The n-th processor of the starting set (the last one when it has
    // fewer); -1 when the set is unknown.
    int Processor(int n) const
    {
        int found = -1;
        for (int cpu = 0; m_kept && cpu < CPU_SETSIZE && n >= 0; ++cpu)
            if (CPU_ISSET(cpu, &m_start))
            {
                found = cpu;
                --n;
            }
        return found;
    }
    // False when the thread stays where it was.
    bool Pin(int cpu) const
    {
        if (cpu < 0)
            return false;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return ::pthread_setaffinity_np(::pthread_self(), sizeof(one), &one) == 0;
    }

private:
    cpu_set_t m_start{};
    bool m_kept = false;
};

// The processor time of this process so far (every thread).
double ProcessCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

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

// One connection with 16 requests under way at all times (a new one sent
// as each reply comes), driven by one thread: what the server's road of
// one connection's requests takes, without a client library in it. The
// pool size is the argument.
void HestorSixteenInFlight(benchmark::State& state)
{
    ServerOptions options;
    options.poolSize = static_cast<int>(state.range(0));
    Server server(options);
    auto client = server.Connect();
    client->Raw().SetCapture(false);
    const CAlert data = Filler(64);
    const int total = kClients * kRoundsPerClient;
    int number = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        int sent = 0;
        int replies = 0;
        bool ok = true;
        for (; sent < kClients && ok; ++sent)
            ok = client->Request("MIVO", "Echo", ++number, data);
        while (ok && replies < total)
        {
            ok = client->ReadAlert().has_value();
            ++replies;
            if (ok && sent < total)
            {
                ok = client->Request("MIVO", "Echo", ++number, data);
                ++sent;
            }
        }
        if (!ok)
        {
            state.SkipWithError("no reply");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["requests_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * total, benchmark::Counter::kIsRate);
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
    const double cpuBefore = ProcessCpuSeconds();
    RunIterations(state,
                  [&](int c)
                  {
                      for (int n = 0; n < kRoundsPerClient; ++n)
                          if (!clients[c]->SendFrame(1, payload) || !clients[c]->ReadFrame())
                              return false;
                      return true;
                  });
    // Clients and echo threads both live in this process: its time per
    // request is what a round trip costs the machine, to set beside the
    // clients' and the server's time of the runs through hestor.
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const double requests = static_cast<double>(state.iterations()) * kClients * kRoundsPerClient;
    state.counters["cpu_us"] = requests > 0 ? cpu * 1e6 / requests : 0.0;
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

// ---------------------------------------------------------------- parlink

// The record of MA_Init2 as plain data: the library's own type has a
// constructor that lives in the library.
struct InitRecord2
{
    char szIniPath[260];
    std::int32_t nLanguage;
    MA_RECIVED_CALLBACK pfnRecived;
    MA_STATUS_CALLBACK pfnStatus;
    char szServerAddress[260];
    std::uint16_t nServerPort;
    char szAuthName[260];
};
static_assert(sizeof(InitRecord2) == sizeof(MA_InitStructure2), "MA_InitStructure2 has another shape");

std::string ParlinkPath()
{
    if (const char* path = std::getenv("HESTOR_BENCH_PARLINK"))
        return path;
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string dir = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../bin/libparlink.so";
}

// The library's calls, loaded once per process.
struct Parlink
{
    int (*init2)(MA_InitStructure2*) = nullptr;
    int (*destroy)() = nullptr;
    int (*connect)(const char*, const char*) = nullptr;
    const char* (*error)() = nullptr;
    int (*sendRecv)(const void*, std::int32_t, void**, std::int32_t*, std::int32_t) = nullptr;
    int (*freeRdata)(void*) = nullptr;

    static const Parlink& Get()
    {
        static const Parlink calls = []
        {
            Parlink p;
            void* lib = ::dlopen(ParlinkPath().c_str(), RTLD_NOW | RTLD_GLOBAL);
            if (lib == nullptr)
                throw std::runtime_error(std::string("cannot load libparlink.so: ") + ::dlerror());
            p.init2 = reinterpret_cast<decltype(p.init2)>(::dlsym(lib, "MA_Init2"));
            p.destroy = reinterpret_cast<decltype(p.destroy)>(::dlsym(lib, "MA_Destroy"));
            p.connect = reinterpret_cast<decltype(p.connect)>(::dlsym(lib, "MA_Connect"));
            p.error = reinterpret_cast<decltype(p.error)>(::dlsym(lib, "MA_GetError"));
            p.sendRecv = reinterpret_cast<decltype(p.sendRecv)>(::dlsym(lib, "MA_SendRecv"));
            p.freeRdata = reinterpret_cast<decltype(p.freeRdata)>(::dlsym(lib, "MA_FreeRdata"));
            if (!p.init2 || !p.destroy || !p.connect || !p.error || !p.sendRecv || !p.freeRdata)
                throw std::runtime_error("libparlink.so lacks a call");
            return p;
        }();
        return calls;
    }

    // The process's one connection, logged on with the settings' key.
    void Open(const std::string& settings, int port) const
    {
        InitRecord2 record{};
        std::snprintf(record.szIniPath, sizeof(record.szIniPath), "%s", settings.c_str());
        record.nLanguage = 1033;
        std::snprintf(record.szServerAddress, sizeof(record.szServerAddress), "127.0.0.1");
        record.nServerPort = static_cast<std::uint16_t>(port);
        if (init2(reinterpret_cast<MA_InitStructure2*>(&record)) != 1)
            throw std::runtime_error("MA_Init2 failed");
        if (connect("bench", "") != 1)
            throw std::runtime_error(std::string("MA_Connect failed: ") + error());
    }

    // One echo round trip of the request bytes (its number already in them).
    bool Once(const std::string& request) const
    {
        void* reply = nullptr;
        std::int32_t size = 0;
        if (sendRecv(request.data(), static_cast<std::int32_t>(request.size()), &reply, &size, 60000) != 1)
            return false;
        freeRdata(reply);
        return true;
    }
};

std::string ParlinkRequest(std::int32_t number, std::int64_t size)
{
    CAlert request;
    request << "MIVO"
            << "Echo" << number << Filler(size);
    return std::string(request.get_data(), request.get_size());
}

// The median of the values (empty: 0).
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void ParlinkRoundTrip(benchmark::State& state)
{
    Server server;
    const Parlink& parlink = Parlink::Get();
    parlink.Open(server.Settings(0), server.Port());
    std::int32_t number = 1;
    Latencies latencies;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state)
    {
        const std::string request = ParlinkRequest(++number, state.range(0));
        const Clock::time_point start = Clock::now();
        if (!parlink.Once(request))
        {
            state.SkipWithError("no reply");
            break;
        }
        latencies.Add(Clock::now() - start);
    }
    // Apart from the client library, this process runs only the loop above
    // and a drainer of the server's output that sleeps.
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    parlink.destroy();
    latencies.Report(state);
    state.counters["client_cpu_us"] =
        state.iterations() > 0 ? cpu * 1e6 / static_cast<double>(state.iterations()) : 0.0;
    state.SetItemsProcessed(state.iterations());
}

// 16 threads of this process on its one connection.
void ParlinkSixteenThreads(benchmark::State& state)
{
    ServerOptions options;
    options.poolSize = static_cast<int>(state.range(0));
    Server server(options);
    const Parlink& parlink = Parlink::Get();
    parlink.Open(server.Settings(0), server.Port());
    std::atomic<std::int32_t> number{1};
    const double cpuBefore = ProcessCpuSeconds();
    RunIterations(state,
                  [&](int)
                  {
                      for (int n = 0; n < kRoundsPerClient; ++n)
                          if (!parlink.Once(ParlinkRequest(++number, 64)))
                              return false;
                      return true;
                  });
    // The callers' threads do nothing but call the library: the process's
    // time is the library's.
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const double requests = static_cast<double>(state.iterations()) * kClients * kRoundsPerClient;
    state.counters["client_cpu_us"] = requests > 0 ? cpu * 1e6 / requests : 0.0;
    parlink.destroy();
}

// A client process's side of its talk with the parent: "ready" once, then
// for each "g" on its input the rounds of once(n) and "done" with their
// processor time in microseconds (the parent reports the time per request
// of all its children), or "fail"; it ends with its input.
template <class Once>
void ServeRounds(int rounds, Once once)
{
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
    {
        char go = 0;
        if (::read(STDIN_FILENO, &go, 1) != 1 || go != 'g')
            break;
        bool ok = true;
        const double cpuBefore = ProcessCpuSeconds();
        for (int n = 0; n < rounds && ok; ++n)
            ok = once(n);
        if (ok)
            std::printf("done %.0f\n", (ProcessCpuSeconds() - cpuBefore) * 1e6);
        else
            std::printf("fail\n");
        std::fflush(stdout);
    }
}

// One client process of ParlinkSixteenProcesses: this program started with
// --parlink-child <settings> <port> <rounds> [<library>]. It says "ready"
// once connected, runs its rounds when a byte arrives on its input and says
// "done" with the rounds' processor time in microseconds after them.
int ParlinkChild(const std::string& settings, int port, int rounds, const char* library)
{
    try
    {
        if (library != nullptr)
            ::setenv("HESTOR_BENCH_PARLINK", library, 1);
        const Parlink& parlink = Parlink::Get();
        parlink.Open(settings, port);
        ServeRounds(rounds, [&](int n) { return parlink.Once(ParlinkRequest(n + 2, 64)); });
        parlink.destroy();
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

// A child process with a pipe each way.
struct Child
{
    pid_t pid = -1;
    int in = -1;  // its input
    int out = -1; // its output

    bool ReadLine(std::string& line) const
    {
        line.clear();
        char c = 0;
        while (::read(out, &c, 1) == 1)
        {
            if (c == '\n')
                return true;
            line.push_back(c);
        }
        return false;
    }
};

// This program started again with the arguments after its name.
Child StartProcess(const std::vector<std::string>& args)
{
    int toChild[2], fromChild[2];
    // Close-on-exec: a later child must not hold the pipes of an earlier one
    // (its input would never end).
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<char*> argv = {const_cast<char*>("/proc/self/exe")};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    Child child;
    if (::posix_spawn(&child.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("spawn failed");
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    child.in = toChild[1];
    child.out = fromChild[0];
    return child;
}

// library: the client library the child loads (empty: the one this
// process would load).
Child StartChild(const std::string& settings, int port, int rounds, const std::string& library = std::string())
{
    std::vector<std::string> args = {"--parlink-child", settings, std::to_string(port), std::to_string(rounds)};
    if (!library.empty())
        args.push_back(library);
    return StartProcess(args);
}

// Closes the child's pipes and waits for its end.
void EndChild(Child& child)
{
    ::close(child.in);
    ::close(child.out);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
}

// The bare echo's client: one send of the request's frame and blocking
// reads until its echo is whole, the fewest calls a client of the echo can
// make (the library's client makes one send and one read too).
class BareEchoClient
{
public:
    explicit BareEchoClient(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        const int on = 1;
        if (m_fd < 0 || ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) != 0 ||
            ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        {
            if (m_fd >= 0)
                ::close(m_fd);
            throw std::runtime_error("cannot connect to the echo");
        }
    }
    ~BareEchoClient() { ::close(m_fd); }
    BareEchoClient(const BareEchoClient&) = delete;
    BareEchoClient& operator=(const BareEchoClient&) = delete;

    // One round trip of the frame's bytes.
    bool Once(const std::string& frame)
    {
        if (::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
            return false;
        Protocol::Frame echoed;
        while (m_reader.Next(UINT32_MAX, echoed) != Protocol::FrameReader::FrameReady)
        {
            const ssize_t got = ::recv(m_fd, m_chunk, sizeof(m_chunk), 0);
            if (got <= 0)
                return false;
            m_reader.Append(m_chunk, static_cast<unsigned long>(got));
        }
        return true;
    }

private:
    int m_fd = -1;
    Protocol::FrameReader m_reader;
    char m_chunk[65536];
};

// One client process of the bare echo: this program started with
// --echo-child <port> <rounds>; talks with its parent as a client process
// of the library does.
int EchoChild(int port, int rounds)
{
    try
    {
        BareEchoClient client(port);
        const std::string frame = Protocol::FrameBytes(1, EchoPayload(64));
        ServeRounds(rounds, [&](int) { return client.Once(frame); });
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

// The bare echo as a process of its own: this program started with
// --echo-server; says its port and serves until its input ends.
int EchoServerProcess()
{
    try
    {
        EchoServer echo;
        std::printf("%d\n", echo.Port());
        std::fflush(stdout);
        char rest = 0;
        while (::read(STDIN_FILENO, &rest, 1) == 1)
        {
        }
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

// The bare echo in a process of its own, as hestor is: a switch between a
// client and it changes the address space as one to hestor does.
class EchoProcess
{
public:
    EchoProcess() : m_child(StartProcess({"--echo-server"}))
    {
        std::string line;
        if (!m_child.ReadLine(line) || (m_port = std::atoi(line.c_str())) <= 0)
        {
            EndChild(m_child);
            throw std::runtime_error("the echo did not start");
        }
    }
    // Its connections' threads end as their clients close: those go first.
    ~EchoProcess() { EndChild(m_child); }
    EchoProcess(const EchoProcess&) = delete;
    EchoProcess& operator=(const EchoProcess&) = delete;

    int Port() const { return m_port; }
    double CpuSeconds() const { return ProcessCpuSecondsOf(m_child.pid); }

private:
    Child m_child;
    int m_port = 0;
};

// Keeps the processor it is started on from idling while it lives, at the
// lowest priority: any thread that becomes ready there runs at once.
class ProcessorKeeper
{
public:
    ProcessorKeeper(const ThreadPlacement& placement, int cpu)
        : m_thread(
              [this, &placement, cpu]
              {
                  placement.Pin(cpu);
                  sched_param none{};
                  ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &none);
                  while (!m_stop.load(std::memory_order_relaxed))
                  {
                  }
              })
    {
    }
    ~ProcessorKeeper()
    {
        m_stop.store(true);
        m_thread.join();
    }
    ProcessorKeeper(const ProcessorKeeper&) = delete;
    ProcessorKeeper& operator=(const ProcessorKeeper&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// ParlinkRoundTrip and BareTcpEcho in one program, a round of each in turn
// (which goes first changes every iteration), so that what the rest of the
// machine does between them moves both: reports the median of the rounds'
// ratios of the library's round trip to the echo's (ratio; 1.5 means the
// library's takes half as long again), with the medians of both round
// trips' times. The first argument is the request's size.
//
// Both sides run on one fixed layout, the second argument:
// - 2: the client (this thread, with whatever threads the library starts)
//   on the first processor this program may use, the server side (the
//   whole hestor process, or the echo's threads) on the second, and both
//   processors kept from idling by a thread of the lowest priority;
// - 1: the client and the server side on the first processor, so that a
//   round trip is the processor work of both ends and their switches.
// Left to the scheduler, an echo round trip takes 20 us when it puts both
// ends on one processor and 50 us when not, and hestor's threads land
// elsewhere than the echo's: a round's ratio then tells the placement
// rather than the road. On two processors that idle, a wake-up takes as
// long as the virtual machine's host needs to run the halted processor
// again; kept busy, both processors wake their threads the same way for
// both sides in every round. How fast the host delivers a wake-up between
// two processors can still change from one run to the next (an echo round
// trip of about 23 us or of 50-60 us), and the ratio with it: the layout
// on one processor, which involves no wake-up across processors, is the
// figure that stays put.
void ParlinkRoundTripBesideEcho(benchmark::State& state)
{
    constexpr int kRoundTrips = 2000;
    const bool twoProcessors = state.range(1) == 2;
    const ThreadPlacement placement;
    const int clientCpu = placement.Processor(0), serverCpu = twoProcessors ? placement.Processor(1) : clientCpu;
    placement.Pin(serverCpu);
    Server server;
    EchoProcess echo;
    placement.Pin(clientCpu);
    const Parlink& parlink = Parlink::Get();
    parlink.Open(server.Settings(0), server.Port());
    BareEchoClient echoClient(echo.Port());
    std::vector<std::unique_ptr<ProcessorKeeper>> keepers;
    if (twoProcessors)
        for (int cpu : {clientCpu, serverCpu})
            keepers.push_back(std::make_unique<ProcessorKeeper>(placement, cpu));
    const std::string echoFrame = Protocol::FrameBytes(1, EchoPayload(state.range(0)));
    std::vector<std::string> requests;
    for (int n = 0; n < kRoundTrips; ++n)
        requests.push_back(ParlinkRequest(n + 2, state.range(0)));

    const auto parlinkRound = [&]
    {
        const Clock::time_point start = Clock::now();
        for (const std::string& request : requests)
            if (!parlink.Once(request))
                return -1.0;
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    const auto echoRound = [&]
    {
        const Clock::time_point start = Clock::now();
        for (int n = 0; n < kRoundTrips; ++n)
            if (!echoClient.Once(echoFrame))
                return -1.0;
        return std::chrono::duration<double>(Clock::now() - start).count();
    };

    std::vector<double> ratios, parlinkTimes, echoTimes;
    bool parlinkFirst = true;
    for (auto _ : state)
    {
        double parlinkSeconds = 0, echoSeconds = 0;
        if (parlinkFirst)
        {
            parlinkSeconds = parlinkRound();
            echoSeconds = echoRound();
        }
        else
        {
            echoSeconds = echoRound();
            parlinkSeconds = parlinkRound();
        }
        parlinkFirst = !parlinkFirst;
        if (parlinkSeconds <= 0 || echoSeconds <= 0)
        {
            state.SkipWithError("a round trip failed");
            break;
        }
        state.SetIterationTime(parlinkSeconds + echoSeconds);
        ratios.push_back(parlinkSeconds / echoSeconds);
        parlinkTimes.push_back(parlinkSeconds * 1e6 / kRoundTrips);
        echoTimes.push_back(echoSeconds * 1e6 / kRoundTrips);
    }
    keepers.clear();
    parlink.destroy();
    state.counters["ratio"] = Median(ratios);
    state.counters["parlink_us"] = Median(parlinkTimes);
    state.counters["echo_us"] = Median(echoTimes);
    state.counters["client_cpu"] = clientCpu;
    state.counters["server_cpu"] = serverCpu;
}

// 16 client processes, each with its own connection, doing 64-byte round
// trips at once; the pool size is the argument.
void ParlinkSixteenProcesses(benchmark::State& state)
{
    ServerOptions options;
    options.users = kClients;
    options.poolSize = static_cast<int>(state.range(0));
    Server server(options);
    std::vector<Child> children;
    bool ready = true;
    for (int c = 0; c < kClients; ++c)
        children.push_back(StartChild(server.Settings(c), server.Port(), kRoundsPerClient));
    std::string line;
    for (const Child& child : children)
        ready = child.ReadLine(line) && line == "ready" && ready;
    if (!ready)
        state.SkipWithError("a client process did not connect");
    double cpuMicroseconds = 0;
    double wall = 0;
    const auto serverBefore = server.CpuTime();
    for (auto _ : state)
    {
        if (!ready)
            break;
        const Clock::time_point start = Clock::now();
        for (const Child& child : children)
            ready = ::write(child.in, "g", 1) == 1 && ready;
        for (const Child& child : children)
        {
            ready = child.ReadLine(line) && line.rfind("done ", 0) == 0 && ready;
            if (ready)
                cpuMicroseconds += std::atof(line.c_str() + 5);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
        if (!ready)
            state.SkipWithError("a client process failed");
    }
    // Between the runs the server idles: its time is all theirs.
    const double serverCpu = (server.CpuTime() - serverBefore).count();
    state.counters["server_cores"] = wall > 0 ? serverCpu / wall : 0;
    const double requests = static_cast<double>(state.iterations()) * kClients * kRoundsPerClient;
    state.counters["requests_per_s"] = benchmark::Counter(requests, benchmark::Counter::kIsRate);
    state.counters["client_cpu_us"] = requests > 0 ? cpuMicroseconds / requests : 0.0;
    state.counters["server_cpu_us"] = requests > 0 ? serverCpu * 1e6 / requests : 0.0;
    for (Child& child : children)
        EndChild(child);
}

// The 16 client processes of ParlinkSixteenProcesses and the bare echo's
// 16 client processes, each with its own connection to the echo in a
// process of its own, in one program, a round of each in turn (which goes
// first changes every iteration): each round of the library's processes is
// set against the echo's round beside it, so that what the rest of the
// machine does between them moves both. Both sides so have the same
// layout: 16 client processes and a server process, every switch between a
// client and its server changing the address space. Reports the median of
// those ratios (ratio), the medians of both rates, and the processor time
// per request of the client processes, of the server and of the echo (its
// clients and its process together). The earlier anchor, the echo's
// clients and threads all in this process (BareTcpEchoSixteenClients),
// takes its turn too (counters ratio_echo_threads, echo_threads_per_s,
// echo_threads_cpu_us). The pool size is the argument.
void ParlinkSixteenProcessesBesideEcho(benchmark::State& state)
{
    const char* beside = std::getenv("HESTOR_BENCH_PARLINK_BESIDE");
    ServerOptions options;
    options.users = beside != nullptr ? 2 * kClients : kClients;
    options.poolSize = static_cast<int>(state.range(0));
    Server server(options);
    EchoProcess echo;
    std::vector<Child> children, besideChildren, echoChildren;
    for (int c = 0; c < kClients; ++c)
        children.push_back(StartChild(server.Settings(c), server.Port(), kRoundsPerClient));
    if (beside != nullptr)
        for (int c = 0; c < kClients; ++c)
            besideChildren.push_back(
                StartChild(server.Settings(kClients + c), server.Port(), kRoundsPerClient, beside));
    for (int c = 0; c < kClients; ++c)
        echoChildren.push_back(
            StartProcess({"--echo-child", std::to_string(echo.Port()), std::to_string(kRoundsPerClient)}));
    bool ready = true;
    std::string line;
    for (const std::vector<Child>* processes : {&children, &besideChildren, &echoChildren})
        for (const Child& child : *processes)
            ready = child.ReadLine(line) && line == "ready" && ready;
    EchoServer echoThreads;
    std::vector<std::unique_ptr<RawConnection>> echoClients;
    for (int c = 0; c < kClients; ++c)
    {
        echoClients.push_back(std::make_unique<RawConnection>(echoThreads.Port()));
        echoClients.back()->SetCapture(false);
    }
    const std::string payload = EchoPayload(64);
    const double requestsPerRound = static_cast<double>(kClients) * kRoundsPerClient;

    // One round of the processes; answers its seconds, or a negative
    // number when one failed.
    const auto processRound = [&](const std::vector<Child>& processes, double& cpuMicroseconds)
    {
        const Clock::time_point start = Clock::now();
        bool ok = true;
        for (const Child& child : processes)
            ok = ::write(child.in, "g", 1) == 1 && ok;
        for (const Child& child : processes)
        {
            ok = child.ReadLine(line) && line.rfind("done ", 0) == 0 && ok;
            if (ok)
                cpuMicroseconds += std::atof(line.c_str() + 5);
        }
        return ok ? std::chrono::duration<double>(Clock::now() - start).count() : -1.0;
    };
    const auto echoThreadsRound = [&]
    {
        Clock::duration elapsed{};
        const bool ok = RunClients(
            [&](int c)
            {
                for (int n = 0; n < kRoundsPerClient; ++n)
                    if (!echoClients[c]->SendFrame(1, payload) || !echoClients[c]->ReadFrame())
                        return false;
                return true;
            },
            elapsed);
        return ok ? std::chrono::duration<double>(elapsed).count() : -1.0;
    };

    if (!ready)
        state.SkipWithError("a client process did not connect");
    std::vector<double> ratios, parlinkRates, echoRates, threadsRatios, threadsRates, besideRatios, besideRates;
    double clientCpu = 0, echoCpu = 0, threadsCpu = 0, serverCpu = 0, besideCpu = 0;
    // The turns of a round: the library's processes (0), the echo's
    // processes (1), the echo's threads (2) and the other library's
    // processes (3); which goes first moves on every round.
    const int turns = beside != nullptr ? 4 : 3;
    int first = 0;
    for (auto _ : state)
    {
        if (!ready)
            break;
        double parlinkSeconds = 0, echoSeconds = 0, threadsSeconds = 0, besideSeconds = 1;
        for (int turn = 0; turn < turns; ++turn)
        {
            const int which = (first + turn) % turns;
            if (which == 0)
            {
                const auto serverBefore = server.CpuTime();
                parlinkSeconds = processRound(children, clientCpu);
                serverCpu += (server.CpuTime() - serverBefore).count();
            }
            else if (which == 1)
            {
                const double before = echo.CpuSeconds();
                echoSeconds = processRound(echoChildren, echoCpu);
                echoCpu += (echo.CpuSeconds() - before) * 1e6;
            }
            else if (which == 2)
            {
                // Only the echo's clients and threads work in this process
                // meanwhile.
                const double before = ProcessCpuSeconds();
                threadsSeconds = echoThreadsRound();
                threadsCpu += ProcessCpuSeconds() - before;
            }
            else
                besideSeconds = processRound(besideChildren, besideCpu);
        }
        first = (first + 1) % turns;
        if (parlinkSeconds <= 0 || echoSeconds <= 0 || threadsSeconds <= 0 || besideSeconds <= 0)
        {
            ready = false;
            state.SkipWithError("a client failed");
            break;
        }
        state.SetIterationTime(parlinkSeconds + echoSeconds);
        parlinkRates.push_back(requestsPerRound / parlinkSeconds);
        echoRates.push_back(requestsPerRound / echoSeconds);
        ratios.push_back(echoSeconds / parlinkSeconds);
        threadsRates.push_back(requestsPerRound / threadsSeconds);
        threadsRatios.push_back(threadsSeconds / parlinkSeconds);
        if (beside != nullptr)
        {
            besideRates.push_back(requestsPerRound / besideSeconds);
            besideRatios.push_back(echoSeconds / besideSeconds);
        }
    }
    const double requests = static_cast<double>(ratios.size()) * requestsPerRound;
    state.counters["ratio"] = Median(ratios);
    state.counters["parlink_per_s"] = Median(parlinkRates);
    state.counters["echo_per_s"] = Median(echoRates);
    state.counters["client_cpu_us"] = requests > 0 ? clientCpu / requests : 0.0;
    state.counters["server_cpu_us"] = requests > 0 ? serverCpu * 1e6 / requests : 0.0;
    state.counters["echo_cpu_us"] = requests > 0 ? echoCpu / requests : 0.0;
    state.counters["ratio_echo_threads"] = Median(threadsRatios);
    state.counters["echo_threads_per_s"] = Median(threadsRates);
    state.counters["echo_threads_cpu_us"] = requests > 0 ? threadsCpu * 1e6 / requests : 0.0;
    if (beside != nullptr)
    {
        state.counters["ratio_beside"] = Median(besideRatios);
        state.counters["beside_per_s"] = Median(besideRates);
        state.counters["beside_client_cpu_us"] = requests > 0 ? besideCpu / requests : 0.0;
    }
    echoClients.clear();
    for (std::vector<Child>* processes : {&children, &besideChildren, &echoChildren})
        for (Child& child : *processes)
            EndChild(child);
}

} // namespace

BENCHMARK(ParlinkRoundTrip)->Arg(64)->UseRealTime();
BENCHMARK(ParlinkRoundTripBesideEcho)->Args({64, 2})->Args({64, 1})->UseManualTime()->Iterations(30);
BENCHMARK(ParlinkSixteenProcesses)->Arg(4)->Arg(16)->UseManualTime()->Iterations(20);
BENCHMARK(ParlinkSixteenProcessesBesideEcho)->Arg(4)->Arg(16)->UseManualTime()->Iterations(30);
BENCHMARK(ParlinkSixteenThreads)->Arg(4)->Arg(16)->UseManualTime()->Iterations(20);
BENCHMARK(HestorRoundTrip)->Arg(64)->Arg(4096)->Arg(65536)->UseRealTime();
BENCHMARK(BareTcpEcho)->Arg(64)->Arg(4096)->Arg(65536)->UseRealTime();
// Twenty runs of every client each: a figure of a few runs swings with
// whatever else the machine does, and the large client of
// HestorSmallBesideLarge overlaps the small ones only for a few replies.
BENCHMARK(HestorSixteenClients)->Arg(4)->Arg(16)->UseManualTime()->Iterations(20);
BENCHMARK(BareTcpEchoSixteenClients)->UseManualTime()->Iterations(20);
BENCHMARK(HestorSixteenInFlight)->Arg(4)->Arg(16)->UseManualTime()->Iterations(20);
BENCHMARK(HestorSmallBesideLarge)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20);

int main(int argc, char** argv)
{
    if ((argc == 5 || argc == 6) && std::string(argv[1]) == "--parlink-child")
        return ParlinkChild(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc == 6 ? argv[5] : nullptr);
    if (argc == 4 && std::string(argv[1]) == "--echo-child")
        return EchoChild(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 2 && std::string(argv[1]) == "--echo-server")
        return EchoServerProcess();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Caught here so that the stack unwinds: a server a benchmark started
    // (one whose library could not be loaded, say) is stopped by its own
    // destructor instead of being left running.
    try
    {
        benchmark::RunSpecifiedBenchmarks();
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
