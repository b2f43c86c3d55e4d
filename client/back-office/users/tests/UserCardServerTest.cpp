// The user card against the real server: card_server_test.sh starts hestor
// with user 42 (addresses "10.0.0.1,,10.0.0.2", contacts, send rights,
// news agency AK, rights on class 5, master user 43) and runs this with
// CARD_SERVER_PHASE=card; elsewhere it is skipped. Filling the card with 42
// reads every sub-table (their order is the peer test's) and loads each copy as the
// tables hold it; a save without changes sends nothing; new addresses go as
// one update (read back through the card), no addresses as a delete, and the
// cleared master user as the PARENTS replace (the script reads the tables).
// On user 45 "Select..." finds master user 43 through the server's search
// and "Import..." takes over the rights of user 44 "Orlov" (news agency AN,
// mode "vt" with firm F1 on class 920); the save writes them under 45.
#include "tests/CardServerSupport.h"
#include "users/DlgUser.h"
#include "users/UserCardRules.h"
#include "tests/UserCardSelectSupport.h"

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
// The requests that change a table: a late read is none of a save's.
std::vector<std::string> ModifiesOf(const std::vector<std::string>& requests)
{
    std::vector<std::string> modifies;
    for (const std::string& request : requests)
        if (request.rfind("GetTable ", 0) != 0)
            modifies.push_back(request);
    return modifies;
}

bool Holds(const std::vector<std::string>& requests, const std::string& request)
{
    return std::find(requests.begin(), requests.end(), request) != requests.end();
}

// The card's reads, among the plug-in's catalogs' (the tables of the
// "GetTable" requests).
const std::vector<std::string> CARD_READS{"TRADE_ROLES", "USER_SC",  "USER_SP", "USER_ST",    "USER_SF",
                                          "USER_EI",     "USER_MP",  "USER_NA", "CLIENTS_OF", "USER_IP",
                                          "USER_2AUTH",  "USER_MCP", "RSA_KEY", "CRYPTO_KEY", "VERBA_KEY"};

std::vector<std::string> ReadTables(const std::vector<std::string>& requests)
{
    std::vector<std::string> tables;
    for (const std::string& request : requests)
        if (request.rfind("GetTable ", 0) == 0)
            tables.push_back(request.substr(9));
    return tables;
}

// Every card read was logged, in whatever order.
bool AllCardReads(const std::vector<std::string>& requests)
{
    const std::vector<std::string> tables = ReadTables(requests);
    for (const std::string& table : CARD_READS)
        if (!Holds(tables, table))
            return false;
    return true;
}

class UserCardServer : public CardServerTest
{
protected:
    void SetUp() override { StartCard("CARD_SERVER_PHASE", "card_server_test.sh"); }

    // The card turned to the user, with the replies of its reads that go
    // without waiting handed over.
    bool Fill(int userId)
    {
        if (!card->SetInfo(reinterpret_cast<const void*>(static_cast<std::intptr_t>(userId)), false))
            return false;
        DeliverUntil(
            [this]
            {
                for (int type : {TYPE_USER_IP, TYPE_USER_EI, TYPE_USER_NA, TYPE_CLIENTS_OF, TYPE_USER_MP})
                    if (!card->IsLoaded(type))
                        return false;
                return true;
            });
        return true;
    }
};
} // namespace

TEST_F(UserCardServer, User42IsReadSavedAndCleared)
{
    const std::size_t before = LoggedRequests().size();
    ASSERT_TRUE(Fill(42));
    // The server takes requests on several threads, so its log may swap two
    // reads sent one after the other: here every read must come, the order
    // the card sends them in is the peer test's (one connection, in order).
    const std::vector<std::string> tables = ReadTables(RequestsSince(before, &AllCardReads));
    for (const std::string& table : CARD_READS)
        EXPECT_TRUE(Holds(tables, table)) << table << " missing: " << ::testing::PrintToString(tables);
    EXPECT_EQ(JoinAddresses(card->LoadedAddressIP()), "10.0.0.1,10.0.0.2");
    EXPECT_EQ(card->WorkingAddressIP(), card->LoadedAddressIP());
    EXPECT_EQ(card->LoadedUserExtra().m_email, "petrov@north.example");
    EXPECT_EQ(card->WorkingNewsPerm().m_agencies, (std::set<std::string>{"AK"}));
    EXPECT_EQ(card->WorkingSendMsg().m_traderOrgs, (std::set<int>{1}));
    EXPECT_EQ(card->WorkingMasterUid(), TNullableValue<int>(43));
    EXPECT_EQ(card->RightsRebuilds(), 1);
    EXPECT_FALSE(card->IsChanged(nullptr, nullptr));

    // Nothing changed: nothing goes out.
    std::size_t mark = LoggedRequests().size();
    EXPECT_EQ(card->OnSave(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ModifiesOf(RequestsSince(mark, [](const std::vector<std::string>&) { return true; })),
              std::vector<std::string>());

    // A third address: one update, read back through the card once the
    // server answered it.
    card->WorkingAddressIP().AddString("10.0.0.3");
    mark = LoggedRequests().size();
    EXPECT_EQ(card->OnSave(), 1);
    std::vector<std::string> saved =
        ModifiesOf(RequestsSince(mark, [](const std::vector<std::string>& got) { return !ModifiesOf(got).empty(); }));
    EXPECT_EQ(saved, std::vector<std::string>{"UpdateTable USER_IP"});
    DeliverRepliesOf({"UpdateTable"});
    card->QueryAddressIP(42);
    card->WorkingAddressIP().ClearMap();
    DeliverUntil([this] { return !card->WorkingAddressIP().GetMapAddressIP().empty(); });
    EXPECT_EQ(JoinAddresses(card->LoadedAddressIP()), "10.0.0.1,10.0.0.2,10.0.0.3");

    // None: a delete; and the master user cleared.
    card->WorkingAddressIP().ClearMap();
    CheckDlgButton(card->GetHwnd(), IDC_MASTER_CHECK, BST_UNCHECKED);
    SendMessageA(card->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_MASTER_CHECK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(card->GetHwnd(), IDC_MASTER_CHECK)));
    mark = LoggedRequests().size();
    EXPECT_EQ(card->OnSave(), 1);
    saved = ModifiesOf(
        RequestsSince(mark, [](const std::vector<std::string>& got)
                      { return Holds(got, "DeleteFromTable USER_IP") && Holds(got, "ReplaceTable PARENTS"); }));
    EXPECT_TRUE(Holds(saved, "DeleteFromTable USER_IP")) << ::testing::PrintToString(saved);
    EXPECT_TRUE(Holds(saved, "ReplaceTable PARENTS")) << ::testing::PrintToString(saved);
    // The script reads the tables after the program ends: the two answered.
    DeliverRepliesOf({"DeleteFromTable", "ReplaceTable"});
}

TEST_F(UserCardServer, SelectAndImportTakeOtherUsersFoundOnTheServer)
{
    ASSERT_NE(users->FindUserById(45, true), nullptr);
    ASSERT_TRUE(Fill(45));
    ASSERT_TRUE(card->WorkingMasterUid().IsNull());
    CheckDlgButton(card->GetHwnd(), IDC_MASTER_CHECK, BST_CHECKED);
    SendMessageA(card->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_MASTER_CHECK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(card->GetHwnd(), IDC_MASTER_CHECK)));
    ClickModal(*card, IDC_SELECT_MASTER,
               {[](HWND modal)
                {
                    ShownSelection();
                    SelectRow(modal, 43);
                },
                win32ui::testing::ClickControl(IDOK)});
    EXPECT_EQ(card->WorkingMasterUid(), TNullableValue<int>(43));

    win32ui::testing::ExpectMessageBox(IDYES, "Attention!", "\"Orlov Oleg Ivanovich  [44]\"");
    ClickModal(*card, IDC_IMPORT,
               {[](HWND modal)
                {
                    ShownSelection();
                    SelectRow(modal, 44);
                },
                win32ui::testing::ClickControl(IDOK)});
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    DeliverUntil([this] { return card->WorkingNewsPerm().NewsPermExist("AN"); });
    EXPECT_EQ(card->WorkingNewsPerm().m_agencies, (std::set<std::string>{"AN"}));
    ASSERT_NE(card->WorkingSecPerm().GetClassPerm(920), nullptr);
    EXPECT_EQ(card->WorkingSecPerm().GetClassPerm(920)->m_perms, "vt");
    EXPECT_TRUE(card->IsChanged(nullptr, nullptr));

    const std::size_t mark = LoggedRequests().size();
    EXPECT_EQ(card->OnSave(), 1);
    const std::vector<std::string> saved =
        ModifiesOf(RequestsSince(mark, [](const std::vector<std::string>& got)
                                 { return Holds(got, "ReplaceTable PARENTS") && Holds(got, "ReplaceTable USER_NA"); }));
    EXPECT_TRUE(Holds(saved, "ReplaceTable PARENTS")) << ::testing::PrintToString(saved);
    EXPECT_TRUE(Holds(saved, "ReplaceTable USER_SP_SF_ST")) << ::testing::PrintToString(saved);
    // The script reads the tables after the program ends.
    DeliverRepliesOf({"ReplaceTable"});
}
