// The sending-messages catalog on the window model and the connection
// library's test peer: the pairs read from the parts of a large reply, the
// rows and cells, the removal and the saves as they go over the wire, the
// replies, the menu and "Exchange among all users".
#include "tests/ModuleCatalogsTestSupport.h"

#include "references/CatalogSendingMessages.h"


#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace modcat_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
void SeedOrganizations(const std::vector<int>& ids)
{
    // The server's reader layout: ORG_ID, ORG_CODE, ORG_NAME, ORG_JUR_ADDR,
    // ORG_EL_ADDR, one nested row each.
    Rows rows;
    for (int id : ids)
        rows.Row(id, id * 10, "Org " + std::to_string(id), std::string(), std::string());
    SetTable("MIVO.ORGANIZATIONS", rows);
    SetTable("ORGANIZATIONS", rows);
}

std::vector<int> Users(const std::vector<const CInfoSendMsg*>& records)
{
    std::vector<int> users;
    for (const CInfoSendMsg* record : records)
        users.push_back(record ? record->m_client : -100);
    return users;
}

class SendingMessages : public ModcatPeer
{
protected:
    CCatalogSendingMessages& Loaded()
    {
        SeedOrganizations({61, 62, 63});
        // Two parts; user 700 shares 61 with 600; organization 99 is not
        // held, so user 800 (only 99) is not listed.
        SetPartTable("CLIENTS_OF", {{{600, 61}, {600, 62}, {700, 61}}, {{700, 63}, {700, 62}, {800, 99}, {600, 99}}});
        return MakeRead<CCatalogSendingMessages>(false);
    }
};
} // namespace

TEST_F(SendingMessages, PairsFromThePartsGiveOneRowPerUserWithItsCount)
{
    auto& catalog = Loaded();
    EXPECT_TRUE(catalog.IsDataLoaded());
    const auto listed = ListedRecords<CInfoSendMsg>(catalog);
    ASSERT_EQ(Users(listed), (std::vector<int>{600, 700}));
    struct CellCase
    {
        int row;
        int column;
        const char* text;
        double sort;
    };
    const CellCase cases[] = {
        {0, 1, "600", 600}, {0, 3, "2", 2}, {1, 3, "3", 3}, {1, 1, "700", 700}, {1, 0, "", 0},
    };
    for (const CellCase& c : cases)
    {
        char buffer[32] = {};
        EXPECT_EQ(catalog.GetCellData(listed[c.row], c.column, buffer, sizeof buffer), c.sort) << c.column;
        EXPECT_STREQ(buffer, c.text) << c.row << " column " << c.column;
    }
    // A user the users store does not hold has no name; the empty row none.
    EXPECT_EQ(Cell(catalog, listed[0], 2), "");
    EXPECT_EQ(Cell(catalog, &CCatalogSendingMessages::EmptyRecord(), 1), "");
    EXPECT_EQ(catalog.GetCatalogTitle(), "Sending messages");
}

TEST_F(SendingMessages, AReplyWithoutPairsShowsNothingAndExchangeIsOff)
{
    GiveRights({"1=1", "102=3"});
    SeedOrganizations({61});
    SetPartTable("CLIENTS_OF", {{}});
    auto& catalog = MakeRead<CCatalogSendingMessages>(false);
    EXPECT_TRUE(ListedRecords<CInfoSendMsg>(catalog).empty());
    EXPECT_FALSE(catalog.CanExchangeAll());
}

TEST_F(SendingMessages, RemovingAUserReplacesHisRowsByNone)
{
    GiveRights({"1=1", "102=3"});
    auto& catalog = Loaded();
    ExpectMessageBox(IDNO, "Attention!");
    catalog.OnRowDelete(1);
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].text,
              "Do you really want remove the user's permission for sending messages \"\"?");
    EXPECT_TRUE(Exchange(0).empty());

    ExpectMessageBox(IDYES, "Attention!");
    catalog.OnRowDelete(1);
    const std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].function, "ReplaceTable");
    EXPECT_EQ(Describe(sent[0].data),
              "{KEYROW:{{CLIENT:600}}},{OPTIONS:{{BACK_RIGHTS:0}}},{TABLENAME:\"CLIENTS_OF\"},{NEWROW:{}}");
    // The reply takes the user out of the map and the list.
    EXPECT_EQ(catalog.Records().count(600), 0u);
    EXPECT_EQ(Users(ListedRecords<CInfoSendMsg>(catalog)), (std::vector<int>{700}));
}

TEST_F(SendingMessages, ASaveCarriesTheOrganizationsAndTheBackRights)
{
    auto& catalog = Loaded();
    CInfoSendMsg record(900);
    record.m_traderOrgs = {63, 61};
    record.m_backRights = 1;
    catalog.SendAlert(&record);
    const std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Describe(sent[0].data), "{KEYROW:{{CLIENT:900}}},{OPTIONS:{{BACK_RIGHTS:1}}},{TABLENAME:\"CLIENTS_OF\"},"
                                      "{NEWROW:{{TRADER_ORG:61},{TRADER_ORG:63}}}");
    // A new user with organizations joins the list.
    EXPECT_EQ(Users(ListedRecords<CInfoSendMsg>(catalog)), (std::vector<int>{600, 700, 900}));

    // A reply for a user not held and without organizations changes nothing.
    CInfoSendMsg none(901);
    CRequestInfo reply(34, "MIVO", "ReplaceTable", "CLIENTS_OF", nullptr);
    reply.SetData(&none);
    catalog.OnModifyReply(&reply);
    EXPECT_EQ(catalog.Records().size(), 3u);
    catalog.SendAlert(nullptr);
    EXPECT_TRUE(Exchange(0).empty());
}

TEST_F(SendingMessages, ExchangeAmongAllUsersNeedsTheEditRight)
{
    struct RightsCase
    {
        std::vector<std::string> rights;
        bool enabled;
    };
    const RightsCase cases[] = {{{"1=1", "102=1"}, false}, {{"1=1", "102=3"}, true}};
    for (const RightsCase& c : cases)
    {
        GiveRights(c.rights);
        auto& catalog = Loaded();
        MenuChooser chooser;
        catalog.OnListContextMenu(1, 0, 2);
        ASSERT_EQ(chooser.opened, 1);
        ASSERT_EQ(chooser.items.size(), 4u);
        EXPECT_EQ(chooser.items[3], std::string("Exchange among all users") + (c.enabled ? "" : " (grey)"));
    }

    // With it: Cancel sends nothing; OK sends the command and its reply
    // reads the table again.
    auto& catalog = Loaded();
    TakeAskedTables();
    ExpectMessageBox(IDCANCEL, "Attention!", "This operation may take long time");
    catalog.ExchangeAll();
    EXPECT_TRUE(Exchange(0).empty());
    ExpectMessageBox(IDOK, "Attention!");
    catalog.ExchangeAll();
    std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].function, "CommandOnTable");
    EXPECT_EQ(Describe(sent[0].data), "{TABLENAME:\"CLIENTS_OF\"},{COMMAND:\"EXCHANGE_ALL\"}");
    Exchange(1);
    const std::vector<std::string> asked = TakeAskedTables();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "CLIENTS_OF"), asked.end());
}
