// The envelope codec: requests, replies, failed replies, the service-reply
// test and the forced-disconnect command, byte for byte as the fields are
// written one after another.
#include "Protocol/Envelope.h"
#include "Protocol/WireProtocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

std::string Bytes(const CAlert& alert)
{
    return std::string(alert.get_data(), alert.get_size());
}

} // namespace

TEST(ProtocolEnvelope, RequestRoundTrip)
{
    Protocol::Envelope request;
    request.target = "MIVO";
    request.function = "GetData";
    request.requestNumber = 42;
    request.data << 7 << std::string("x");
    CAlert alert;
    Protocol::WriteRequest(alert, request);

    CAlert expected;
    CAlert data;
    data << 7 << std::string("x");
    expected << std::string("MIVO") << std::string("GetData") << 42 << data;
    EXPECT_EQ(Bytes(alert), Bytes(expected));

    Protocol::Envelope read;
    alert.set_begin();
    Protocol::ReadRequest(alert, read);
    EXPECT_EQ(read.target, "MIVO");
    EXPECT_EQ(read.function, "GetData");
    EXPECT_EQ(read.requestNumber, 42);
    int seven = 0;
    std::string x;
    read.data >> seven >> x;
    EXPECT_EQ(seven, 7);
    EXPECT_EQ(x, "x");
}

TEST(ProtocolEnvelope, ReplyRoundTripAndHeadFromACopy)
{
    Protocol::Envelope reply;
    reply.target = "MIVO";
    reply.function = "Init";
    reply.requestNumber = 3;
    reply.errorFlag = Protocol::ReplyFailed;
    reply.data << 1 << 0;
    CAlert alert;
    Protocol::WriteReply(alert, reply);

    CAlert expected;
    CAlert data;
    data << 1 << 0;
    expected << std::string("MIVO") << std::string("Init") << 3 << 1 << data;
    EXPECT_EQ(Bytes(alert), Bytes(expected));

    Protocol::Envelope head;
    ASSERT_TRUE(Protocol::ReadHead(static_cast<const CAlert&>(alert), head));
    EXPECT_EQ(head.target, "MIVO");
    EXPECT_EQ(head.requestNumber, 3);
    // Read from a copy: the alert is left as it was.
    EXPECT_EQ(Bytes(alert), Bytes(expected));

    Protocol::Envelope read;
    ASSERT_TRUE(Protocol::ReadReply(static_cast<const CAlert&>(alert), read));
    EXPECT_EQ(read.errorFlag, Protocol::ReplyFailed);
}

TEST(ProtocolEnvelope, UnreadableHeadsAnswerFalse)
{
    CAlert notAnEnvelope;
    notAnEnvelope << 1 << 2;
    Protocol::Envelope head;
    EXPECT_FALSE(Protocol::ReadHead(static_cast<const CAlert&>(notAnEnvelope), head));
    EXPECT_FALSE(Protocol::ReadReply(static_cast<const CAlert&>(notAnEnvelope), head));
    EXPECT_THROW(Protocol::ReadHead(notAnEnvelope, head), CAlertException);
}

TEST(ProtocolEnvelope, ErrorDataAndRefusal)
{
    CAlert data;
    data << 99;
    Protocol::WriteErrorData(data, "F", 4, "text");
    CAlert expected;
    expected << std::string("F") << std::string() << 4 << std::string("text");
    EXPECT_EQ(Bytes(data), Bytes(expected));

    CAlert request;
    CAlert requestData;
    request << std::string("MIVO") << std::string("F") << 5 << requestData;
    Protocol::RefuseRequest(request, 1, "refused");
    CAlert reply;
    CAlert replyData;
    replyData << std::string("F") << std::string() << 1 << std::string("refused");
    reply << std::string("MIVO") << std::string("F") << 5 << 1 << replyData;
    EXPECT_EQ(Bytes(request), Bytes(reply));

    // A broken envelope is answered with what could be read.
    CAlert broken;
    broken << std::string("MIVO");
    Protocol::RefuseRequest(broken, 1, "refused");
    Protocol::Envelope read;
    broken.set_begin();
    Protocol::ReadReply(broken, read);
    EXPECT_EQ(read.target, "MIVO");
    EXPECT_EQ(read.function, "");
    EXPECT_EQ(read.requestNumber, 0);
    EXPECT_EQ(read.errorFlag, 1);
}

TEST(ProtocolEnvelope, TargetStartsWithReadsOnlyTheHead)
{
    CAlert service;
    service << std::string("SERVICE_BASENAME") << std::string("F");
    EXPECT_TRUE(Protocol::TargetStartsWith(service, "SERVICE_BASENAME"));
    CAlert longer;
    longer << std::string("SERVICE_BASENAMES") << 1;
    EXPECT_TRUE(Protocol::TargetStartsWith(longer, "SERVICE_BASENAME"));
    CAlert shorter;
    shorter << std::string("SERVICE") << std::string("_BASENAME_AND_MORE");
    EXPECT_FALSE(Protocol::TargetStartsWith(shorter, "SERVICE_BASENAME"));
    CAlert number;
    number << 1 << std::string("SERVICE_BASENAME");
    EXPECT_FALSE(Protocol::TargetStartsWith(number, "SERVICE_BASENAME"));
    EXPECT_FALSE(Protocol::TargetStartsWith(CAlert(), "SERVICE_BASENAME"));
}

TEST(ProtocolEnvelope, TargetIsAnyCaseWantsTheWholeName)
{
    struct Case
    {
        const char* target;
        bool same;
    };
    const Case cases[] = {
        {"2FA", true},
        {"2fa", true},
        {"2fA", true},
        {"2FAX", false},
        {"2F", false},
        {"", false},
        {"3FA", false},
        // Only ASCII letters fold: a byte above 127 is never one of them.
        {"2F\xC1", false},
    };
    for (const Case& c : cases)
    {
        CAlert alert;
        alert << std::string(c.target) << std::string("Code") << 1;
        EXPECT_EQ(Protocol::TargetIsAnyCase(alert, "2FA"), c.same) << c.target;
    }
    CAlert number;
    number << 2 << std::string("2FA");
    EXPECT_FALSE(Protocol::TargetIsAnyCase(number, "2FA"));
    EXPECT_FALSE(Protocol::TargetIsAnyCase(CAlert(), "2FA"));
    // A text that claims more bytes than the image holds.
    CAlert cut;
    cut << std::string("2FA");
    EXPECT_FALSE(Protocol::TargetIsAnyCase(CAlert(cut.get_data(), cut.get_size() - 1), "2FA"));
}

TEST(ProtocolEnvelope, Disconnect)
{
    CAlert alert;
    Protocol::WriteDisconnect(alert, 64);
    CAlert expected;
    expected << std::string(Wire::SysCmdTarget) << std::string(Wire::DisconnectFunction) << Wire::SERVICE_REQID << 64;
    EXPECT_EQ(Bytes(alert), Bytes(expected));

    Protocol::Envelope head;
    alert.set_begin();
    Protocol::ReadHead(alert, head);
    EXPECT_TRUE(Protocol::IsServerCommand(head));
    EXPECT_TRUE(Protocol::IsDisconnect(head));
    EXPECT_EQ(Protocol::ReadDisconnectReason(alert), 64);

    Protocol::Envelope other;
    other.target = "MIVO";
    other.function = Wire::DisconnectFunction;
    EXPECT_FALSE(Protocol::IsDisconnect(other));
}

// A request read with the connection's home and its reply sent from where
// it was written give the bytes of reading and writing them with copies:
// a small request (its data read into the home's block) and a large one
// (read where it lies), answered as it came or rewritten in place as a
// module answers, with a reply larger than its request.
TEST(ProtocolEnvelope, RepliesSentFromWhereTheyWereWritten)
{
    struct Case
    {
        const char* name;
        std::size_t payload;
        std::size_t reply;
    };
    const Case cases[] = {
        {"small, as it came", 100, 0},
        {"small, a large reply", 100, 3000000},
        {"large, as it came", 2000000, 0},
        {"large, a small reply", 2000000, 10},
    };
    const auto home = std::make_shared<Library::BlockHome>(Protocol::KeptReplyLimit);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Protocol::Envelope request;
        request.target = "tessary";
        request.function = "MDealerAPI";
        request.requestNumber = 9;
        request.data << std::string("GetList") << std::vector<unsigned char>(c.payload, 0x33);
        CAlert image;
        Protocol::WriteRequest(image, request);

        std::string replies[2];
        for (int homed = 0; homed < 2; ++homed)
        {
            CAlert alert(image.get_data(), image.get_size());
            Protocol::Envelope read;
            if (homed)
                Protocol::ReadRequest(alert, read, home);
            else
                Protocol::ReadRequest(alert, read);
            alert.clear();
            if (c.reply != 0)
            {
                // The module's answer: the name kept, the rest written anew.
                read.data.set_begin();
                std::string name;
                read.data >> name;
                read.data.resize(read.data.get_size() - static_cast<unsigned>(5 + c.payload));
                read.data << 0 << std::vector<unsigned char>(c.reply, 0x44);
                read.data.set_fields_count(3);
            }
            read.target = "TESSARY";
            read.errorFlag = Protocol::ReplySucceeded;
            if (homed)
                Protocol::WriteReply(alert, read);
            else
                Protocol::WriteReply(alert, static_cast<const Protocol::Envelope&>(read));
            replies[homed] = Bytes(alert);
        }
        // Compared whole, not printed: the replies run to megabytes.
        EXPECT_TRUE(replies[1] == replies[0]) << replies[1].size() << " bytes against " << replies[0].size();
        Protocol::Envelope reply;
        CAlert sent(replies[1].data(), static_cast<unsigned>(replies[1].size()));
        Protocol::ReadReply(sent, reply);
        EXPECT_EQ(reply.target, "TESSARY");
        EXPECT_EQ(reply.requestNumber, 9);
    }
    // The last reply's block stays for the connection's next one.
    EXPECT_GT(home->Kept(), 2000000u);
    EXPECT_LT(home->Kept(), Protocol::KeptReplyLimit);
}
