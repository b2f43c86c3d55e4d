// The user card against the real server: card_server_test.sh starts hestor
// with user 42 (addresses "10.0.0.1,,10.0.0.2", contacts, send rights,
// news agency AK, rights on class 5, master user 43) and runs this with
// CARD_SERVER_PHASE=card; elsewhere it is skipped. Filling the card with 42
// reads every sub-table (their order is the peer test's) and loads each copy as the
// tables hold it; a save without changes sends nothing; new addresses go as
// one update (read back through the card), no addresses as a delete, and the
// cleared master user as the PARENTS replace (the script reads the tables).
#include "DlgUser.h"
#include "PanelServerSupport.h"
#include "UserCardRules.h"

#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace korrin_test;
using namespace korrin::card;
using server_test::Env;

namespace
{
// The requests the server logged, as "Function TableName".
std::vector<std::string> LoggedRequests()
{
    std::ifstream log(Env("KORRIN_HESTOR_LOG"));
    const std::string mark = "New Request. Function[";
    std::vector<std::string> requests;
    for (std::string line; std::getline(log, line);)
    {
        const auto at = line.find(mark);
        if (at == std::string::npos)
            continue;
        const auto function = at + mark.size();
        const auto functionEnd = line.find(']', function);
        const auto table = line.find("TableName[", functionEnd);
        if (functionEnd == std::string::npos || table == std::string::npos)
            continue;
        const auto tableEnd = line.find(']', table + 10);
        requests.push_back(line.substr(function, functionEnd - function) + " " +
                           line.substr(table + 10, tableEnd - table - 10));
    }
    return requests;
}

// The requests logged from `from` on, read again (bounded) until `done`
// holds for them: the log lands a moment after the reply, and the reads of
// the plug-in's catalogs keep landing among the card's.
template <class Done>
std::vector<std::string> WaitForRequests(std::size_t from, Done done)
{
    std::vector<std::string> since;
    for (int look = 0; look < 500; ++look)
    {
        const std::vector<std::string> requests = LoggedRequests();
        since = from >= requests.size() ? std::vector<std::string>()
                                        : std::vector<std::string>(requests.begin() + static_cast<long>(from),
                                                                   requests.end());
        if (done(since))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return since;
}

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
const std::vector<std::string> CARD_READS{"TRADE_ROLES", "USER_SC",    "USER_SP", "USER_ST",  "USER_SF",
                                          "USER_EI",     "USER_MP",    "USER_NA", "CLIENTS_OF", "USER_IP",
                                          "USER_2AUTH",  "USER_MCP",   "RSA_KEY", "CRYPTO_KEY", "VERBA_KEY"};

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

class UserCardServer : public PanelServerTest
{
protected:
    void SetUp() override
    {
        StartOnServer("CARD_SERVER_PHASE", "card_server_test.sh");
        if (Stopped())
            return;
        PushedAlerts::Install();
        users = new CCatalogMivoUsers(plugin.GetPluginGlobalInfo(), 0);
        ASSERT_TRUE(template_test::ShowInHost(*users, host));
        card = dynamic_cast<CDlgUser*>(users->GetDlgEdit());
        ASSERT_NE(card, nullptr);
        ASSERT_NE(users->FindUserById(42, true), nullptr);
    }
    void TearDown() override
    {
        PushedAlerts::Uninstall();
        if (users != nullptr)
        {
            plugin.RemoveCatalog(users);
            delete users;
        }
        PanelServerTest::TearDown();
    }

    // The pushed replies handed over as the program does, until the
    // condition holds or about twenty seconds passed.
    // The pushed replies handed over once a reply of each function came.
    void DeliverRepliesOf(const std::vector<std::string>& functions)
    {
        for (std::string& alert : PushedAlerts::TakeUntil(
                 [&functions](const std::vector<std::string>& got)
                 {
                     for (const std::string& function : functions)
                         if (std::none_of(got.begin(), got.end(),
                                          [&function](const std::string& alert)
                                          {
                                              CAlert header(alert.data(), static_cast<unsigned>(alert.size()));
                                              std::string target;
                                              std::string name;
                                              header >> target >> name;
                                              return name == function;
                                          }))
                             return false;
                     return true;
                 }))
            plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
        win32ui::testing::PumpMessages();
    }

    template <class Done>
    void DeliverUntil(Done done)
    {
        for (int turn = 0; turn < 200 && !done(); ++turn)
        {
            for (std::string& alert : PushedAlerts::TakeUntil([](const std::vector<std::string>& got)
                                                              { return !got.empty(); }))
                plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
            win32ui::testing::PumpMessages();
        }
    }

    CCatalogMivoUsers* users = nullptr;
    CDlgUser* card = nullptr;
};
} // namespace

TEST_F(UserCardServer, User42IsReadSavedAndCleared)
{
    const std::size_t before = LoggedRequests().size();
    ASSERT_TRUE(card->SetInfo(reinterpret_cast<const void*>(std::intptr_t{42}), false));
    DeliverUntil(
        [this]
        {
            for (int type : {TYPE_USER_IP, TYPE_USER_EI, TYPE_USER_NA, TYPE_CLIENTS_OF, TYPE_USER_MP})
                if (!card->IsLoaded(type))
                    return false;
            return true;
        });
    // The server takes requests on several threads, so its log may swap two
    // reads sent one after the other: here every read must come, the order
    // the card sends them in is the peer test's (one connection, in order).
    const std::vector<std::string> tables = ReadTables(WaitForRequests(before, &AllCardReads));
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
    EXPECT_EQ(ModifiesOf(WaitForRequests(mark, [](const std::vector<std::string>&) { return true; })),
              std::vector<std::string>());

    // A third address: one update, read back through the card once the
    // server answered it.
    card->WorkingAddressIP().AddString("10.0.0.3");
    mark = LoggedRequests().size();
    EXPECT_EQ(card->OnSave(), 1);
    std::vector<std::string> saved = ModifiesOf(WaitForRequests(
        mark, [](const std::vector<std::string>& got) { return !ModifiesOf(got).empty(); }));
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
    saved = ModifiesOf(WaitForRequests(mark,
                                       [](const std::vector<std::string>& got)
                                       {
                                           return Holds(got, "DeleteFromTable USER_IP") &&
                                                  Holds(got, "ReplaceTable PARENTS");
                                       }));
    EXPECT_TRUE(Holds(saved, "DeleteFromTable USER_IP")) << ::testing::PrintToString(saved);
    EXPECT_TRUE(Holds(saved, "ReplaceTable PARENTS")) << ::testing::PrintToString(saved);
    // The script reads the tables after the program ends: the two answered.
    DeliverRepliesOf({"DeleteFromTable", "ReplaceTable"});
}
