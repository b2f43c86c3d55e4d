// The payload of the table commands over a session: the record a session's
// command keeps for the next one, the request read in place in its alert
// and the reply written straight into it, and the bound on what a session
// keeps.
#include "CommandFirms.h"

#include "Alert.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace command_tests;

constexpr Seat kSeat{"tessary-command-payload", 7268, 81};

using CommandPayloads = SeatedOn<kSeat, CommandFirms>;

Texts Codes(const char* prefix, int count)
{
    Texts codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(prefix + std::to_string(i));
    return codes;
}

Texts Joined(Texts first, const Texts& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// An "MDealerAPI" request as the server hands it over: the name and the
// payload, read from the first field on.
CAlert Request(const std::string& name, const std::vector<unsigned char>& payload)
{
    CAlert alert;
    alert << name << payload;
    alert.set_begin();
    return alert;
}

// The reply image the dispatcher has always written: the name, the result
// and the payload.
std::string Image(const std::string& name, int result, const std::vector<unsigned char>& payload)
{
    CAlert alert;
    alert << name << result << payload;
    return std::string(alert.get_data(), alert.get_size());
}

std::string Image(const CAlert& alert)
{
    return std::string(alert.get_data(), alert.get_size());
}
} // namespace

// A getter appends what the library holds to what the request carried; the
// same session's next, shorter request of the same record gets its own
// items and the library's, nothing left over from the longer one, through
// the vector and through the alert alike.
TEST_F(CommandPayloads, ASessionsShorterCommandAfterALongerOneGetsItsOwnReplyWhole)
{
    const Texts partners = Codes("P", 3);
    auto set = List(partners);
    ASSERT_EQ(Run("SetAllowedPartnersToGlobal", set), 0);
    Lines();

    auto longer = List(Codes("LONGER-THAN-A-SHORT-STRING-", 2000));
    ASSERT_EQ(Run("GetAllowedPartnersFromGlobal", longer), 0);
    EXPECT_EQ(longer, List(Joined(Codes("LONGER-THAN-A-SHORT-STRING-", 2000), partners)));
    EXPECT_TRUE(ExecDealerAPI().KeepsRecord(kSeat.port, kSeat.editor));

    auto shorter = List({"X"});
    ASSERT_EQ(Run("GetAllowedPartnersFromGlobal", shorter), 0);
    EXPECT_EQ(Dump(shorter), Dump(List(Joined({"X"}, partners))));

    CAlert alert = Request("GetAllowedPartnersFromGlobal", List(Codes("A", 500)));
    ASSERT_EQ(ExecDealerAPI().ExecuteDealerAPI(alert, *state, kSeat.editor, 1, "h", kSeat.port), 0);
    EXPECT_EQ(Image(alert), Image("GetAllowedPartnersFromGlobal", 0, List(Joined(Codes("A", 500), partners))));

    alert = Request("GetAllowedPartnersFromGlobal", List({}));
    ASSERT_EQ(ExecDealerAPI().ExecuteDealerAPI(alert, *state, kSeat.editor, 1, "h", kSeat.port), 0);
    EXPECT_EQ(Image(alert), Image("GetAllowedPartnersFromGlobal", 0, List(partners)));
    EXPECT_EQ(Lines(), "");
}

// A changing command after a longer one of the same record sets and logs
// only its own list; one whose request lacks the list sets none.
TEST_F(CommandPayloads, ASessionsShorterChangeAfterALongerOneChangesOnlyWhatItCarries)
{
    auto longer = List(Codes("P", 50));
    ASSERT_EQ(Run("SetAllowedPartnersToGlobal", longer), 0);
    Lines();
    auto shorter = List({"Q1", "Q2"});
    ASSERT_EQ(Run("SetAllowedPartnersToGlobal", shorter), 0);
    EXPECT_EQ(Lines(), "SetAllowedPartnersToGlobal,main,,2[Q1,Q2]\r\n");
    auto got = List({});
    ASSERT_EQ(Run("GetAllowedPartnersFromGlobal", got), 0);
    EXPECT_EQ(got, List({"Q1", "Q2"}));

    // The firm alone: the list the command before carried is not taken for
    // this one's (an empty list is refused).
    auto none = P(TDL_StringAndArray{.firmCode = "F1"});
    EXPECT_EQ(Run("SetAllowedPartnersToGlobal", none), 1003);
    EXPECT_EQ(Lines(), "");
}

// Through the alert: a changing command, a refusal and an unknown command
// answer the request's payload as it came, after the name and the result,
// and a request's fields past the payload are not answered.
TEST_F(CommandPayloads, AnAlertIsAnsweredWithTheNameTheResultAndThePayload)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> payload;
        int result;
    };
    const std::vector<Case> cases = {
        {"SetAllowedPartnersToGlobal", List(Codes("P", 40)), 0},
        {"SetAllowedPartnersToGlobal", List({}), 1003},
        {"SetAllowedPartnersToGlobal", List({"P1"}, "F2"), 11},
        {"NoSuchCommand", List({"P1"}), 1},
        {"GetAllowedPartnersFromGlobal", List({"X"}, "F2"), 1002},
        {"SetAllowedPartnersToGlobal", {}, 1003},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name + std::to_string(c.result));
        CAlert alert = Request(c.name, c.payload);
        EXPECT_EQ(ExecDealerAPI().ExecuteDealerAPI(alert, *state, kSeat.editor, 1, "h", kSeat.port), c.result);
        EXPECT_EQ(Image(alert), Image(c.name, c.result, c.payload));
        Lines();
    }

    CAlert alert;
    alert << std::string("GetAllowedPartnersFromGlobal") << List({"X"}) << std::string("more") << 5;
    EXPECT_EQ(ExecDealerAPI().ExecuteDealerAPI(alert, *state, kSeat.editor, 1, "h", kSeat.port), 0);
    // The library hands its partners out in the order of their codes.
    Texts partners = Codes("P", 40);
    std::sort(partners.begin(), partners.end());
    EXPECT_EQ(Image(alert), Image("GetAllowedPartnersFromGlobal", 0, List(Joined({"X"}, partners))));
}

// A request whose payload field is not there or runs past the image is
// refused as reading it would refuse it, before any command runs.
TEST_F(CommandPayloads, AnAlertWithoutAWholePayloadIsRefusedAsReadingItWould)
{
    CAlert noPayload;
    noPayload << std::string("GetAllowedPartnersFromGlobal") << 7;
    EXPECT_THROW(ExecDealerAPI().ExecuteDealerAPI(noPayload, *state, kSeat.editor, 1, "h", kSeat.port),
                 CAlertException);

    CAlert whole = Request("GetAllowedPartnersFromGlobal", List({"X"}));
    std::vector<char> cut(whole.get_data(), whole.get_data() + whole.get_size() - 3);
    CAlert shortened;
    shortened.SetData(std::move(cut));
    EXPECT_THROW(ExecDealerAPI().ExecuteDealerAPI(shortened, *state, kSeat.editor, 1, "h", kSeat.port),
                 CAlertException);
    EXPECT_EQ(Lines(), "");
}

// A session keeps the record of its last command only when the command was
// not too large, and none once it ends.
TEST_F(CommandPayloads, ASessionKeepsNoRecordOfAHugeCommandNorPastItsEnd)
{
    auto small = List({"X"});
    ASSERT_EQ(Run("GetAllowedPartnersFromGlobal", small), 0);
    EXPECT_TRUE(ExecDealerAPI().KeepsRecord(kSeat.port, kSeat.editor));

    // A request of a 32 MiB firm code: refused, its record not kept.
    auto huge = P(TDL_StringAndArray{.firmCode = std::string(CommandPayload::kKeptLimit, 'F')});
    const auto sent = huge;
    EXPECT_EQ(Run("GetAllowedPartnersFromGlobal", huge), 1002);
    EXPECT_EQ(huge, sent);
    EXPECT_FALSE(ExecDealerAPI().KeepsRecord(kSeat.port, kSeat.editor));

    small = List({"X"});
    ASSERT_EQ(Run("GetAllowedPartnersFromGlobal", small), 0);
    EXPECT_EQ(small, List({"X"}));
    EXPECT_TRUE(ExecDealerAPI().KeepsRecord(kSeat.port, kSeat.editor));

    Reset(kSeat.editor, kSeat.port, "h");
    EXPECT_FALSE(ExecDealerAPI().KeepsRecord(kSeat.port, kSeat.editor));
}
