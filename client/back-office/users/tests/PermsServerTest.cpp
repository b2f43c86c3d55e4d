// The rights by classes of the user card against the real server:
// perms_server_test.sh starts hestor with user 42 (mode "vpb", firm F1 on
// class 910 of market 910, which also holds class 911) and a template file,
// and runs this with PERMS_SERVER_PHASE=perms; elsewhere it is skipped. The
// card lists the server's templates, builds the editor's rows from the four
// rights tables, sends nothing while nothing changed, and saves the mode
// "vbC" as one USER_SP_SF_ST replace (the script reads the table back); a
// replace the server refuses leaves the card with its edits.
#include "tests/CardServerSupport.h"
#include "users/DlgUser.h"
#include "users/PermsEditor.h"

#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace korrin_test;
using namespace korrin::card;

namespace
{
// The reads are none of a save's.
const std::vector<std::string> READS{"GetTable", "CommandOnTable"};

std::vector<std::string> LoggedModifies()
{
    return LoggedRequests(READS);
}

template <class Done>
std::vector<std::string> ModifiesSince(std::size_t from, Done done)
{
    return RequestsSince(from, done, READS);
}

class PermsServer : public CardServerTest
{
protected:
    void SetUp() override { StartCard("PERMS_SERVER_PHASE", "perms_server_test.sh"); }
};
} // namespace

TEST_F(PermsServer, TemplatesAreListedAndAModeIsSavedWithItsLettersSorted)
{
    // Read when the card opened: both templates of the file, in full.
    ASSERT_EQ(card->Templates().size(), 2u);
    ASSERT_EQ(card->Templates().count("Trader"), 1u);
    const CInfoTemplate& trader = card->Templates().at("Trader");
    ASSERT_NE(trader.FindClass("RSHARES"), nullptr);
    EXPECT_EQ(trader.FindClass("RSHARES")->m_perms, "vbC");
    EXPECT_EQ(trader.m_mode, 1);
    EXPECT_EQ(trader.m_days, 400);
    ASSERT_EQ(card->Templates().count("Viewer"), 1u);
    EXPECT_EQ(card->Templates().at("Viewer").m_text2, "r");
    ASSERT_NE(card->Templates().at("Viewer").FindMarket(910), nullptr);

    ASSERT_TRUE(card->SetInfo(reinterpret_cast<const void*>(std::intptr_t{42}), false));
    DeliverUntil([this] { return card->RightsRebuilds() >= 1; });
    ASSERT_GE(card->RightsRebuilds(), 1);
    CPermsEditor* editor = korrin::perms::EditorOf(*card);
    ASSERT_NE(editor, nullptr);
    PERM_DESC* row = editor->FindClassRow(910);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetMode(), "vpb");
    EXPECT_EQ(row->GetFirmCode(), "F1");
    ASSERT_NE(editor->FindClassRow(911), nullptr);
    EXPECT_EQ(editor->FindClassRow(911)->GetMode(), "");

    // Nothing changed: nothing goes out.
    std::size_t mark = LoggedModifies().size();
    EXPECT_FALSE(card->IsChanged(nullptr, nullptr));
    EXPECT_EQ(card->OnSave(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ModifiesSince(mark, [](const std::vector<std::string>&) { return true; }), std::vector<std::string>());

    // The mode "vbC": one replace of the rights and firms, and none of the
    // codes or tags (they did not change).
    row->SetMode("vbC");
    editor->SetModified(true);
    mark = LoggedModifies().size();
    EXPECT_EQ(card->OnSave(), 1);
    const std::vector<std::string> saved =
        ModifiesSince(mark, [](const std::vector<std::string>& got) { return !got.empty(); });
    EXPECT_EQ(saved, std::vector<std::string>{"ReplaceTable USER_SP_SF_ST"});
    EXPECT_FALSE(editor->IsModified());
    // The card reads the rights again once they were answered.
    DeliverUntil([this] { return card->RightsRebuilds() >= 2; });
    EXPECT_EQ(card->LoadedSecPerm().m_classPerms.count(910), 1u);

    // A firm code longer than the table takes: the server refuses the
    // replace, the plug-in says so, and the card keeps its edits for a
    // second "Save".
    row = editor->FindClassRow(911);
    ASSERT_NE(row, nullptr);
    row->SetMode("v");
    row->SetFirmCode("FIRMCODETOOLONG12345");
    editor->SetModified(true);
    win32ui::testing::ExpectMessageBox(IDOK);
    EXPECT_EQ(card->OnSave(), 0);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(card->IsChanged(nullptr, nullptr));
    ASSERT_NE(editor->FindClassRow(911), nullptr);
    EXPECT_EQ(editor->FindClassRow(911)->GetFirmCode(), "FIRMCODETOOLONG12345");
}
