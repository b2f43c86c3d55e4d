// The reply router against the real server: routing_server_test.sh starts
// hestor on a database of the throwaway cluster and runs these as two
// clients, one process each; elsewhere they are skipped.
//   ROUTING_SERVER_PHASE=watch   the administrator opens catalogs on the
//                                firms and the organisations, closes one of
//                                each, says so in $ROUTING_SYNC/ready and
//                                routes the changes the second client makes
//   ROUTING_SERVER_PHASE=insert  the second administrator inserts a firm and
//                                an organisation
//   ROUTING_SERVER_PHASE=errors  the requests the server refuses, and the
//                                error box of each
#include "tests/KorrinServerSupport.h"
#include "tests/RoutingTestSupport.h"
#include "common/tests/ServerPhaseTest.h"

#include "Domain/CInfoFirm.h"

#include "ServerTestSupport.h"
#include "velcore/plugin/RequestCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace korrin_test;
using namespace routing_test;
using server_test::Env;

namespace
{
constexpr const char* ORGANIZATIONS = "MIVO.ORGANIZATIONS";
constexpr const char* WATCHED_ORGANIZATION = "Routing watch org";

CAlert Field(const std::string& name, const std::string& value)
{
    CAlert field;
    field << name << value;
    return field;
}

CAlert Field(const std::string& name, int value)
{
    CAlert field;
    field << name << value;
    return field;
}

// What a modify request got back: whether the router took the reply, the
// new row, and the reply's own texts.
struct Outcome
{
    bool sent = false;
    bool taken = false;
    int newRow = -1;
    std::string error;
    std::string databaseError;
};

class RoutingServer : public ServerPhaseTest<RoutingFixture<ServerMivo>>
{
protected:
    RoutingServer() : ServerPhaseTest("ROUTING_SERVER_PHASE", "routing_server_test.sh") {}

    void AfterLogOn() override
    {
        PushedAlerts::Install();
        ASSERT_NE(plugin.InitAs(ServerLaunch(41)), nullptr);
        plugin.OnConnect();
        info = plugin.GetPluginGlobalInfo();
        win32ui::ClearMessageBoxLog();
    }

    void BeforeLogOff() override
    {
        CloseAll();
        PushedAlerts::Uninstall();
    }

    // A modify request as the catalogs send it, waiting for the reply, which
    // goes through the plug-in's ParseAlert; the reply's error texts are
    // read off its bytes for the test to compare with.
    Outcome Modify(int type, const std::string& function, const std::string& table, const CAlert* keyRow,
                   const CAlert* newRow)
    {
        Outcome outcome;
        CRequestInfo request(type, "MIVO", function, table, &plugin);
        plugin.RegisterAlert(&request);
        CAlert parameters;
        parameters << Field("TABLENAME", table);
        if (keyRow != nullptr)
        {
            CAlert pair;
            pair << "KEYROW" << *keyRow;
            parameters << pair;
        }
        if (newRow != nullptr)
        {
            CAlert pair;
            pair << "NEWROW" << *newRow;
            parameters << pair;
        }
        CAlert alert;
        alert << std::string("MIVO") << function << request.GetRequestID() << parameters;
        void* reply = nullptr;
        std::int32_t size = 0;
        if (MA_SendRecv(alert.get_data(), static_cast<std::int32_t>(alert.get_size()), &reply, &size, 60000) != 1)
        {
            plugin.UnRegisterAlert(static_cast<unsigned>(request.GetRequestID()));
            return outcome;
        }
        outcome.sent = true;
        {
            CAlert whole(reply, static_cast<unsigned>(size));
            std::string target;
            std::string name;
            int number = 0;
            int errorFlag = 0;
            CAlert body;
            whole >> target >> name >> number >> errorFlag >> body;
            std::string replyTable;
            int success = 0;
            if (errorFlag == 0)
                body >> replyTable >> success >> outcome.error >> outcome.databaseError;
        }
        outcome.taken = plugin.ParseAlert(static_cast<char*>(reply), size, &outcome.newRow);
        MA_FreeRdata(reply);
        plugin.UnRegisterAlert(static_cast<unsigned>(request.GetRequestID()));
        return outcome;
    }
};

// The table of a pushed change, "" for another alert.
std::string ChangedTable(const std::string& alert)
{
    CAlert header(alert.data(), static_cast<unsigned>(alert.size()));
    std::string target;
    std::string function;
    header >> target >> function;
    if (function != "TableChanged")
        return {};
    header.ignore(2);
    std::string table;
    header >> table;
    return table;
}
} // namespace

TEST_F(RoutingServer, ChangesOfTheSecondClientReachTheOpenCatalogs)
{
    if (Env("ROUTING_SERVER_PHASE") != "watch")
        GTEST_SKIP() << "the watching client";
    auto firmsOne = std::make_shared<Record>();
    auto firmsTwo = std::make_shared<Record>();
    auto firmsClosed = std::make_shared<Record>();
    auto orgsOne = std::make_shared<Record>();
    auto orgsTwo = std::make_shared<Record>();
    auto orgsClosed = std::make_shared<Record>();
    Open<RecordingCatalog<69>>("FIRMS", firmsOne);
    Open<RecordingCatalog<69>>("FIRMS", firmsTwo);
    Open<RecordingCatalog<4>>(ORGANIZATIONS, orgsOne);
    Open<RecordingCatalog<4>>(ORGANIZATIONS, orgsTwo);
    // Opened and closed again before anything changed.
    delete new RecordingCatalog<69>(info, "FIRMS", firmsClosed);
    delete new RecordingCatalog<4>(info, ORGANIZATIONS, orgsClosed);
    PushedAlerts::Clear();
    std::ofstream(std::filesystem::path(Env("ROUTING_SYNC")) / "ready") << "ready\n";

    // The organisation comes after the firm: once its change is here, the
    // firm's would be too.
    std::vector<std::string> pushed;
    for (int round = 0; round < 6; ++round)
    {
        for (std::string& alert : PushedAlerts::TakeUntil(
                 [](const std::vector<std::string>& alerts)
                 {
                     for (const std::string& alert : alerts)
                         if (ChangedTable(alert) == ORGANIZATIONS)
                             return true;
                     return false;
                 }))
            pushed.push_back(std::move(alert));
        if (std::any_of(pushed.begin(), pushed.end(),
                        [](const std::string& alert) { return ChangedTable(alert) == ORGANIZATIONS; }))
            break;
    }
    int firmChanges = 0;
    int organisationChanges = 0;
    for (std::string& alert : pushed)
    {
        const std::string table = ChangedTable(alert);
        if (table.empty())
            continue;
        firmChanges += table == "FIRMS";
        organisationChanges += table == ORGANIZATIONS;
        EXPECT_TRUE(plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr)) << table;
    }
    ASSERT_EQ(organisationChanges, 1) << "the second client's organisation";
    for (const auto& record : {orgsOne, orgsTwo})
    {
        ASSERT_EQ(record->notices.size(), 1u);
        EXPECT_EQ(record->notices[0].first, ORGANIZATIONS);
        std::printf("organisation change key %d\n", record->notices[0].second);
    }
    EXPECT_TRUE(orgsClosed->notices.empty());
    for (const auto& record : {firmsOne, firmsTwo})
        EXPECT_EQ(static_cast<int>(record->notices.size()), firmChanges);
    EXPECT_TRUE(firmsClosed->notices.empty());
    std::printf("firm changes %d\n", firmChanges);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(RoutingServer, TheSecondClientInserts)
{
    if (Env("ROUTING_SERVER_PHASE") != "insert")
        GTEST_SKIP() << "the inserting client";
    Mivo::CInfoFirm firm;
    firm.FirmId = -1;
    firm.FirmName = "RTFIRM";
    CAlert firmRow;
    firm.ToAlert(&firmRow);
    const Outcome firmInsert = Modify(69, "InsertIntoTable", "FIRMS", nullptr, &firmRow);
    ASSERT_TRUE(firmInsert.sent);
    EXPECT_TRUE(firmInsert.taken) << firmInsert.error;

    CAlert organisation;
    organisation << Field("ORG_CODE", 77) << Field("ORG_NAME", WATCHED_ORGANIZATION);
    const Outcome organisationInsert = Modify(4, "InsertIntoTable", ORGANIZATIONS, nullptr, &organisation);
    ASSERT_TRUE(organisationInsert.sent);
    EXPECT_TRUE(organisationInsert.taken) << organisationInsert.error << organisationInsert.databaseError;
    EXPECT_GT(organisationInsert.newRow, 0);
    std::printf("new organisation id %d\n", organisationInsert.newRow);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(RoutingServer, RefusedRequestsShowTheirErrorText)
{
    if (Env("ROUTING_SERVER_PHASE") != "errors")
        GTEST_SKIP() << "the refused requests";
    // A trade role of a role group stays: the server answers the word the
    // router turns into its own text, and nothing else is shown.
    CAlert role;
    role << Field("USER_ID", std::atoi(Env("ROUTING_GROUPED_ROLE").c_str()));
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Cannot delete this role");
    const Outcome grouped = Modify(35, "DeleteFromTable", "ROLE_PERM", &role, nullptr);
    ASSERT_TRUE(grouped.sent);
    EXPECT_FALSE(grouped.taken);
    EXPECT_EQ(grouped.error, "DELETE IMPOSSIBLE");
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Error|Cannot delete this role because it is used in the Users dictionary."});

    // A news agency's name longer than its column.
    win32ui::ClearMessageBoxLog();
    CAlert agency;
    agency << Field("NEWS_AGENCY_CODE", "RT");
    CAlert name;
    name << Field("NEWS_AGENCY_NAME", std::string(300, 'n'));
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Error saving changes in catalog.");
    const Outcome news = Modify(3, "UpdateTable", "NEWS", &agency, &name);
    ASSERT_TRUE(news.sent);
    EXPECT_FALSE(news.taken);
    EXPECT_FALSE(news.databaseError.empty());
    EXPECT_FALSE(news.error.empty()) << "the server's own text, which the box leaves out";
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Error|Error saving changes in catalog.\nNEWS: " + news.databaseError});

    // A Verba key the user holds already: the database refuses the row.
    win32ui::ClearMessageBoxLog();
    CAlert key;
    key << Field("USER_ID", std::atoi(Env("ROUTING_ADMIN_ID").c_str())) << Field("VERBA_KEY_ID", "RTKEY")
        << Field("DISABLED", "n");
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Error while saving data of DS.");
    const Outcome verba = Modify(18, "InsertIntoTable", "VERBA_KEY", nullptr, &key);
    ASSERT_TRUE(verba.sent);
    EXPECT_FALSE(verba.taken);
    EXPECT_FALSE(verba.databaseError.empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error|Error while saving data of DS." + verba.databaseError});
}
