// Request round trips per second through a running hestor on loopback
// (framing, Mrypto32 encryption both ways, the request pool and the test
// module's echo), against a bare TCP echo of the same frames on the same
// machine: the difference is what the server's road of a request costs.
//
// The server is a real process started from a throwaway copy of the test
// program folder; the client is the tests' client over the crypto wrapper.

#include "CryptoTestSupport.h"
#include "ServerProcess.h"
#include "TestClient.h"
#include "FrameCodec.h"
#include "WireProtocol.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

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

// One hestor with one instance and one known client key.
class Server
{
public:
    Server() : m_keys("hestor-bench")
    {
        m_port = FreePort();
        const crypto_test::ClientKey key = crypto_test::MakeClientKey(m_keys, "bench", "ed25519", "");
        m_keys.Write("client.ini", "[Mrypto32]\nKeyFile=" + key.file + "\n");
        m_folder.Write("instance.ini", "[connect]\nName=Bench\ncheck_tmo=30\n[TestKeys]\n" + key.keyIdHex +
                                           "=101,256," + Hex(key.publicDer) + ",n,n\n");
        m_folder.Write("hestor.ini",
                       "[General]\nDebugLevel=0\n[Instances]\n" + std::to_string(m_port) + "=instance.ini\n");
        ServerProcess::Options options;
        options.args = {"-debug"};
        m_process = std::make_unique<ServerProcess>(m_folder, options);
        if (!m_process->WaitForText("test module MIVO: InitDB [instance.ini]"))
            throw std::runtime_error("hestor did not start:\n" + m_process->AllText());
        m_drainer = std::thread([this] {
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

    std::unique_ptr<TestClient> Connect() const
    {
        TestClient::Options options;
        options.settingsPath = m_keys.File("client.ini");
        auto client = std::make_unique<TestClient>(m_port, options);
        if (client->Handshake() != 0)
            throw std::runtime_error("handshake failed: " + client->Error());
        return client;
    }

private:
    ProgramFolder m_folder;
    crypto_test::TempDir m_keys;
    int m_port = 0;
    std::unique_ptr<ServerProcess> m_process;
    std::thread m_drainer;
    std::atomic<bool> m_stop{false};
};

void HestorRoundTrip(benchmark::State& state)
{
    Server server;
    auto client = server.Connect();
    client->Raw().SetCapture(false);
    CAlert data;
    data << std::string(static_cast<std::size_t>(state.range(0)), 'p');
    int number = 0;
    for (auto _ : state)
    {
        ++number;
        if (!client->Request("MIVO", "Echo", number, data))
        {
            state.SkipWithError("send failed");
            break;
        }
        if (!client->ReadAlert())
        {
            state.SkipWithError("no reply");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// A bare echo of whole frames on one loopback connection.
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
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("echo server failed");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~EchoServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    int Port() const { return m_port; }

private:
    void Serve()
    {
        const int fd = ::accept(m_listener, nullptr, nullptr);
        if (fd < 0)
            return;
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
};

void BareTcpEcho(benchmark::State& state)
{
    EchoServer echo;
    RawConnection client(echo.Port());
    client.SetCapture(false);
    // The same bytes as the alert of the request above, unencrypted.
    CAlert request;
    CAlert data;
    data << std::string(static_cast<std::size_t>(state.range(0)), 'p');
    request << "MIVO" << "Echo" << 1 << data;
    const std::string payload(request.get_data(), request.get_size());
    for (auto _ : state)
    {
        if (!client.SendFrame(1, payload) || !client.ReadFrame())
        {
            state.SkipWithError("echo failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(HestorRoundTrip)->Arg(64)->Arg(4096)->Arg(65536)->UseRealTime();
BENCHMARK(BareTcpEcho)->Arg(64)->Arg(4096)->Arg(65536)->UseRealTime();

BENCHMARK_MAIN();
