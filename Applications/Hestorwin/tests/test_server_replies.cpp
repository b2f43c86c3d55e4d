// The server core's replies are written into the block its connection's
// last reply was sent from, which the core keeps for the connection: one
// block, none of 32 MiB or more, none after the connection closed. Run on
// the core itself with a connection of the test's own; "INACTIVE_PERIOD"
// answers its data as it came, whatever its size.
#include "Envelope.h"
#include "Hestorwin.h"
#include "ServerCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr int kUser = 17;
constexpr int kPort = 42017;

class Connection final : public hestor::RequestConnection
{
public:
    int UserId() const override { return kUser; }
    int Port() const override { return kPort; }
    const std::string& Address() const override { return m_address; }
    void CheckInactivePeriod(int, int) override {}
    void ProcessTwoFactor(CAlert&) override {}
    void RefuseLogOn() override {}
    bool GetConnectTime(SYSTEMTIME&) override { return false; }
    bool TakeConnectedUserData(ConnectedUser&&) override { return false; }

private:
    std::string m_address = "127.0.0.1";
};

// The request of "INACTIVE_PERIOD" with bytes of padding after its two
// numbers, and the reply the core must give it.
Protocol::Envelope Request(std::size_t bytes)
{
    Protocol::Envelope request;
    request.target = "inactive_period";
    request.function = "Check";
    request.requestNumber = 5;
    request.data << 0 << 0 << std::vector<unsigned char>(bytes, 0x61);
    return request;
}

std::string Expected(std::size_t bytes)
{
    Protocol::Envelope reply = Request(bytes);
    reply.target = "INACTIVE_PERIOD";
    CAlert alert;
    Protocol::WriteReply(alert, static_cast<const Protocol::Envelope&>(reply));
    return std::string(alert.get_data(), alert.get_size());
}

// One command as the connection runs it: the request received, answered,
// the reply sent and let go of.
void Command(CHestorwin& core, std::size_t bytes)
{
    CAlert alert;
    Protocol::WriteRequest(alert, Request(bytes));
    CAlert received(alert.get_data(), alert.get_size());
    Connection connection;
    ChangeNotificationSet changes;
    EXPECT_FALSE(core.Process(received, connection, changes));
    // Compared whole, not printed: the replies run to megabytes.
    const std::string reply(received.get_data(), received.get_size());
    const std::string expected = Expected(bytes);
    EXPECT_TRUE(reply == expected) << reply.size() << " bytes against " << expected.size();
}

} // namespace

TEST(HestorReplies, AConnectionKeepsOneBlockBelowTheLimitUntilItCloses)
{
    CHestorwin core("");
    EXPECT_EQ(core.KeptReplyBlock(kUser, kPort), 0u);

    // Small, then large enough to be read in place: the block of each
    // reply stays for the next.
    Command(core, 1000);
    EXPECT_GT(core.KeptReplyBlock(kUser, kPort), 1000u);
    EXPECT_LT(core.KeptReplyBlock(kUser, kPort), std::size_t{1} << 20);
    Command(core, std::size_t{3} << 20);
    const std::size_t kept = core.KeptReplyBlock(kUser, kPort);
    EXPECT_GT(kept, std::size_t{3} << 20);
    EXPECT_LT(kept, Protocol::KeptReplyLimit);
    // A reply of 32 MiB or more leaves no block that large behind, nor does
    // a small one after it: the block kept before stays the one kept.
    for (const std::size_t bytes : {Protocol::KeptReplyLimit, std::size_t{1000}})
    {
        SCOPED_TRACE(bytes);
        Command(core, bytes);
        EXPECT_EQ(core.KeptReplyBlock(kUser, kPort), kept);
    }
    // Another connection's block is its own.
    EXPECT_EQ(core.KeptReplyBlock(kUser + 1, kPort), 0u);

    core.CloseConnection(kUser, kPort, "127.0.0.1");
    EXPECT_EQ(core.KeptReplyBlock(kUser, kPort), 0u);
}
