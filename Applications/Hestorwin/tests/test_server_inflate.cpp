// Compressed requests whose stated size is a lie: after log-on, a 26-byte
// cut zlib stream claiming 1,000,000,000 inflated bytes, a 100-byte one
// claiming 2^30, and a damaged 64 KiB stream claiming 64 MiB (within what
// 64 KiB could produce). Each is answered with the error reply of a damaged
// request, the server's peak memory hardly moves, and a handshake on
// another connection completes meanwhile; both connections go on.

#include "NetServer.h"
#include "TestClient.h"
#include "WireProtocol.h"
#include "ZAlert.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

using namespace hestor_test;
using namespace std::chrono_literals;

namespace
{

// The compressed form of an alert written by hand: the stated size, then
// the stream bytes.
CAlert CompressedForm(int statedSize, const std::string& stream)
{
    CAlert a;
    a << statedSize;
    a.set_field(stream.data(), CAlert::FT_ALERT, static_cast<unsigned>(stream.size()));
    a.set_fields_count(a.get_fields_count() + 1);
    return a;
}

std::string ZlibStream(const std::string& data)
{
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size());
    out.resize(size);
    return out;
}

// The process's peak resident memory (VmHWM), bytes.
long long PeakResident(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return -1;
}

void ExpectDamagedReply(TestClient& client, const char* what)
{
    auto received = client.ReadAlert(30s);
    ASSERT_TRUE(received) << what << ": " << client.Error();
    Reply reply = ReadEnvelope(received->alert);
    EXPECT_EQ(reply.target, "") << what;
    EXPECT_EQ(reply.number, 0) << what;
    EXPECT_EQ(reply.errorFlag, 1) << what;
    std::string function, empty, text;
    int code = 0;
    reply.data >> function >> empty >> code >> text;
    EXPECT_EQ(code, 4) << what;
    EXPECT_EQ(text, "Probably invalid protocol version [Inflate error!]") << what;
}

} // namespace

TEST(HestorInflate, ClaimedSizesAreNeverAllocatedAndStallNobody)
{
    NetServerOptions options;
    // The sender of the bombs and one more user for each round: a user who
    // comes back at once may find his last connection not closed yet while
    // the bombs keep the pool busy, and is refused as already connected.
    options.users = 4;
    options.tls = false;
    NetServer server(options);
    auto client = server.Connect(0);
    ASSERT_FALSE(HasFailure());
    {
        CAlert data;
        data << 1;
        ASSERT_TRUE(client->Request("MIVO", "Echo", 1, data));
        ASSERT_TRUE(client->ReadAlert());
    }

    const std::string zeros = ZlibStream(std::string(4u << 20, '\0'));
    // A zlib header, then 64 KiB that are no deflate data.
    std::string damaged = zeros.substr(0, 2) + std::string(64 * 1024, '\xff');
    const struct
    {
        const char* what;
        int statedSize;
        std::string stream;
    } bombs[] = {
        {"26 bytes claiming 1,000,000,000", 1000000000, zeros.substr(0, 26)},
        {"100 bytes claiming 2^30", 1 << 30, zeros.substr(0, 100)},
        {"a damaged 64 KiB claiming 64 MiB", 64 << 20, damaged},
    };

    const long long before = PeakResident(server.Pid());
    ASSERT_GT(before, 0);
    int round = 0;
    for (const auto& bomb : bombs)
    {
        ++round;
        // Four at once, as a hostile peer sends them...
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(client->SendAlert(CompressedForm(bomb.statedSize, bomb.stream), 1 | ZAlert::COMPRESSED))
                << bomb.what;
        // ...while another client connects.
        TestClient other(server.Port(), server.ClientOptions(round));
        // The handshake must complete while the bombs are in flight; how fast it
        // does under load is a benchmark's business, not a pass/fail line here.
        EXPECT_EQ(other.Handshake(30s), 0) << bomb.what << ": " << other.Error();
        for (int i = 0; i < 4; ++i)
            ExpectDamagedReply(*client, bomb.what);
        // Both connections go on.
        CAlert data;
        data << 2;
        ASSERT_TRUE(other.Request("MIVO", "Echo", 2, data));
        auto reply = other.ReadAlert();
        ASSERT_TRUE(reply) << other.Error();
        EXPECT_EQ(ReadEnvelope(reply->alert).errorFlag, 0);
    }
    const long long after = PeakResident(server.Pid());
    EXPECT_LT(after - before, 16ll << 20) << "peak resident memory before " << before << ", after " << after;

    CAlert data;
    data << 3;
    ASSERT_TRUE(client->Request("MIVO", "Echo", 3, data));
    auto reply = client->ReadAlert();
    ASSERT_TRUE(reply) << client->Error();
    Reply echoed = ReadEnvelope(reply->alert);
    EXPECT_EQ(echoed.number, 3);
    EXPECT_EQ(echoed.errorFlag, 0);
}
