// The envelope read off a whole reply: the head fields, the body, and a
// reply too short to hold them.
#include "velcore/requests/ReplyEnvelope.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(ReplyEnvelopeTest, TheFourHeadFieldsAndTheBodyAreReadInOrder)
{
    CAlert inner;
    inner << "MIVO.USERS" << 1 << 42;
    CAlert reply;
    reply << "MIVO" << "CommandOnTable" << 17 << 1 << inner << "after";
    CAlert whole(reply.get_data(), reply.get_size());

    velcore::ReplyEnvelope envelope = velcore::ReadReply(whole);
    EXPECT_EQ(envelope.target, "MIVO");
    EXPECT_EQ(envelope.function, "CommandOnTable");
    EXPECT_EQ(envelope.number, 17);
    EXPECT_EQ(envelope.errorFlag, 1);
    std::string table;
    int success = 0;
    int count = 0;
    envelope.body >> table >> success >> count;
    EXPECT_EQ(table, "MIVO.USERS");
    EXPECT_EQ(success, 1);
    EXPECT_EQ(count, 42);
    // What follows the body is left for the caller.
    std::string rest;
    whole >> rest;
    EXPECT_EQ(rest, "after");
}

TEST(ReplyEnvelopeTest, AReplyWithoutItsBodyIsNotRead)
{
    CAlert reply;
    reply << "MIVO" << "CommandOnTable" << 17 << 0;
    CAlert whole(reply.get_data(), reply.get_size());
    EXPECT_THROW(velcore::ReadReply(whole), CAlertException);
}
} // namespace
