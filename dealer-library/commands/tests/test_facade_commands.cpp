// The command rows over the calls the firm's storage serves itself, through
// the dispatcher on the real function layer: the change-log line of an
// accepted call, the unchanged request, and the refusals that log nothing.
#include "CommandFirms.h"

#include <set>
#include <string>

// The commands whose cases this file runs, for the check that every row
// has its case.
std::set<std::string> FacadeRowCases();

namespace
{
using namespace command_tests;

constexpr Seat kSeat{"tessary-facade", 7266, 71};

using FacadeCommands = SeatedOn<kSeat, CommandFirms>;

std::vector<unsigned char> Rename(const std::string& from, const std::string& to, const std::string& firm = "F1")
{
    return P(TDL_ThreeStrings{.firmCode = firm, .strParam1 = from, .strParam2 = to});
}
} // namespace

std::set<std::string> FacadeRowCases()
{
    return {"RenameMarginTemplate"};
}

TEST_F(FacadeCommands, ARenamedMarginTemplateIsLoggedWithBothNames)
{
    Load("sets-template.ini");
    auto payload = Rename("T1", "T3");
    const auto sent = payload;
    ASSERT_EQ(Run("RenameMarginTemplate", payload), 0);
    EXPECT_EQ(Lines(), "RenameMarginTemplate, T1, , T3\r\n");
    EXPECT_EQ(payload, sent);
    const std::string saved = Saved();
    EXPECT_NE(saved.find("[clT3_SetOfInstruments_TS_Template]\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("[clT1_"), std::string::npos) << saved;
}

TEST_F(FacadeCommands, ARefusedRenameLogsNothing)
{
    struct Case
    {
        const char* from;
        const char* to;
        const char* firm;
        int code;
    };
    const Case cases[] = {
        {"T1", "", "F1", 1003},
        {"T1", "ABCDEFGHIJKLM", "F1", 1021},
        {"T1", "T2", "F1", 1016},
        {"NONE", "T3", "F1", 1015},
        {"T1", "T\r3", "F1", 1003},
        // Another firm than the one opened.
        {"T1", "T3", "F2", 11},
    };
    Load("sets-template.ini");
    const std::string saved = Saved();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to + " of " + c.firm);
        auto payload = Rename(c.from, c.to, c.firm);
        const auto sent = payload;
        EXPECT_EQ(Run("RenameMarginTemplate", payload), c.code);
        EXPECT_EQ(Lines(), "");
        EXPECT_EQ(payload, sent);
        EXPECT_EQ(Saved(), saved);
    }
}
