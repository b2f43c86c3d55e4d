// The data sources catalog on the window model and the connection library's
// test peer: reading the table, the cells, the insert, update and delete
// requests as they go over the wire and their replies, and the full
// administrator's rule for adding, editing and deleting.
#include "tests/ModuleCatalogsTestSupport.h"

#include "references/CatalogDataSources.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace modcat_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
// Seventeen cells in the order of the BASE_LINK fields that the insert test spells out, so a value
// moved here lands in another field. The fixed ones are checked by position: 7 is read back as
// m_maxConn and "p4" as m_param4.
Rows& SourceRow(Rows& rows, int id, int enabled, const std::string& type, const std::string& password)
{
    return rows.Row(id, enabled, type, std::string("MySQL"), std::string("ODBC"), 7, std::string("login"),
                    std::string("dbuser"), password, 0, std::string("srv"), std::string("plugins"),
                    std::string("/var/x"), std::string("p1"), std::string("p2"), std::string("p3"), std::string("p4"));
}

class DataSources : public ModcatPeer
{
protected:
    // The rows are set before the catalog is made and read. Three rows go in but identifier 5
    // comes twice, so tests start from two records: 5 "second", enabled, and 9 "webMIVO",
    // disabled.
    CCatalogDataSources& Loaded()
    {
        Rows rows;
        SourceRow(rows, 5, 1, "first", "secret-one");
        SourceRow(rows, 9, 0, "webMIVO", "secret-two");
        SourceRow(rows, 5, 1, "second", "secret-three");
        SetTable("BASE_LINK", rows);
        return MakeRead<CCatalogDataSources>(false);
    }
};
} // namespace

TEST_F(DataSources, TheTableIsReadWithTheLaterOfTwoEqualIdentifiers)
{
    auto& catalog = Loaded();
    EXPECT_TRUE(catalog.IsDataLoaded());
    ASSERT_EQ(catalog.Records().size(), 2u);
    const CInfoDataSource& five = catalog.Records().at(5);
    EXPECT_EQ(five.m_dataType, "second");
    EXPECT_EQ(five.m_maxConn, 7);
    EXPECT_EQ(five.m_param4, "p4");
    EXPECT_EQ(five.m_password, "") << "the stored password is not kept";
    // The listed order is by identifier: listed[0] is source 5 and listed[1] is source 9, whose
    // enabled value of 0 shows as "No".
    const auto listed = ListedRecords<CInfoDataSource>(catalog);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(Cell(catalog, listed[0], 1), "second");
    EXPECT_EQ(Cell(catalog, listed[0], 2), "Yes");
    EXPECT_EQ(Cell(catalog, listed[1], 2), "No");
    EXPECT_EQ(Cell(catalog, listed[1], 3), "");
    // The row being added shows nothing.
    const CInfoDataSource fresh(CCatalogDataSources::NEW_SOURCE);
    EXPECT_EQ(Cell(catalog, &fresh, 1), "");
    EXPECT_EQ(Cell(catalog, &catalog.EmptyRecord(), 2), "");
    // A null pointer yields 0 columns; with somewhere to put the array the same call yields 3.
    EXPECT_EQ(catalog.GetColumnParams(nullptr), 0);
    _COLUMN_PARAM* columns = nullptr;
    EXPECT_EQ(catalog.GetColumnParams(&columns), 3);
    EXPECT_EQ(catalog.GetCatalogTitle(), "Data sources");

    // A reply to another sender's BASE_LINK request is refused yet owned.
    CRequestInfo foreign(56, "MIVO", "", "BASE_LINK", this);
    CAlert none;
    EXPECT_FALSE(catalog.OnGetTableReply(&foreign, none, 0));
    EXPECT_TRUE(catalog.IsOwnRequest(&foreign));
    EXPECT_EQ(catalog.Records().size(), 2u);
}

TEST_F(DataSources, InsertAndUpdateCarryTheSeventeenFieldsAndOnlyTheUpdateAKey)
{
    GiveRights({"Admin=1"});
    auto& catalog = Loaded();
    CInfoDataSource source(CCatalogDataSources::NEW_SOURCE);
    source.m_dataType = "webMIVO";
    source.m_password = "typed";
    // The second argument chooses the request: true sends InsertIntoTable, false sends UpdateTable
    // with a key row.
    catalog.DlgOnSave(&source, true);
    std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].function, "InsertIntoTable");
    // ENABLED 1 and MAX_CONN 5 are not set above, so they pin what a new source starts with.
    // BASE_ID still carries the NEW_SOURCE placeholder.
    const std::string fields = "{BASE_ID:" + std::to_string(CCatalogDataSources::NEW_SOURCE) +
                               "},{ENABLED:1},{DATA_TYPE:\"webMIVO\"},{BASE_TYPE:\"\"},{CONN_TYPE:\"\"},{MAX_CONN:5},"
                               "{AUTH_TYPE:\"\"},{LOGIN:\"\"},{PASSWORD:\"typed\"},{USECODING:0},{SERVER_NAME:\"\"},"
                               "{BASE_NAME:\"\"},{FILE_PATH:\"\"},{PARAM1:\"\"},{PARAM2:\"\"},{PARAM3:\"\"},"
                               "{PARAM4:\"\"}";
    EXPECT_EQ(Describe(sent[0].data), "{TABLENAME:\"BASE_LINK\"},{NEWROW:{" + fields + "}}");
    // The reply stores it under the server's number, once.
    ASSERT_EQ(catalog.Records().size(), 3u);
    // The map is ordered by identifier, so its last key is the new source as long as the number
    // given in the reply is above 9.
    const int stored = catalog.Records().rbegin()->first;
    EXPECT_EQ(catalog.Records().at(stored).m_dataType, "webMIVO");
    // The password "typed" went out in the request, yet the stored record drops it, as a read
    // does.
    EXPECT_EQ(catalog.Records().at(stored).m_password, "");

    // A copy is edited, so the stored source can only change through the save and its reply, which
    // the last check relies on.
    CInfoDataSource changed = catalog.Records().at(9);
    changed.m_param2 = "only a parameter";
    catalog.DlgOnSave(&changed, false);
    sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].function, "UpdateTable");
    const std::string data = Describe(sent[0].data);
    EXPECT_NE(data.find("{KEYROW:{{BASE_ID:9}}}"), std::string::npos) << data;
    EXPECT_NE(data.find("{PARAM2:\"only a parameter\"}"), std::string::npos) << data;
    // A change of a parameter alone reaches the stored source.
    EXPECT_EQ(catalog.Records().at(9).m_param2, "only a parameter");
}

TEST_F(DataSources, DeleteAsksOnceWithTheTypeCutToTheBuffer)
{
    GiveRights({"Admin=1"});
    auto& catalog = Loaded();
    // Rows count from 1 in the listed order: row 1 is source 5, row 2 is source 9.
    catalog.GetTable()->SetSelectedRow(2, 1);
    // The request's keys are described before the question so that the same description after a No
    // can be compared with it.
    const std::string before = [&]
    {
        CAlert keys;
        catalog.GetCatalogReqInfo()->KeysToAlert(keys);
        return Describe(keys);
    }();
    // The answer has to be prepared before the call, because OnRowDelete asks while it runs.
    ExpectMessageBox(IDNO, "Attention!");
    catalog.OnRowDelete(2);
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].text, "Do you really want remove the data source \"webMIVO\"?");
    EXPECT_TRUE(Exchange(0).empty());
    CAlert keys;
    catalog.GetCatalogReqInfo()->KeysToAlert(keys);
    EXPECT_EQ(Describe(keys), before) << "No leaves the key alone";

    // Yes on row 1 while row 2 is selected: row 1's source goes.
    ExpectMessageBox(IDYES, "Attention!");
    catalog.OnRowDelete(1);
    const std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].function, "DeleteFromTable");
    EXPECT_EQ(Describe(sent[0].data), "{TABLENAME:\"BASE_LINK\"},{KEYROW:{{BASE_ID:5}}}");
    EXPECT_EQ(catalog.Records().count(5), 0u);
    EXPECT_EQ(catalog.Records().count(9), 1u);
    ASSERT_EQ(ListedRecords<CInfoDataSource>(catalog).size(), 1u);

    CInfoDataSource longType(3);
    longType.m_dataType = std::string(600, 'T');
    // Uncut, the text would have 43 characters before the type, 600 of type and 2 after it, 645 in
    // all. The result stops at 511; only its length and beginning are checked, not how it ends.
    const std::string question = CCatalogDataSources::DeleteQuestion(longType);
    EXPECT_EQ(question.size(), 511u);
    EXPECT_EQ(question.rfind("Do you really want remove the data source \"TTT", 0), 0u);
}

TEST_F(DataSources, OnlyAFullAdministratorAddsEditsAndDeletes)
{
    struct RightsCase
    {
        const char* name;
        std::vector<std::string> rights;
        bool enabled;
    };
    // The first case holds several rights at 3 but no Admin entry, which shows that they do not
    // add up to a full administrator.
    const RightsCase cases[] = {
        {"an administrator with every listed right", {"1=3", "101=3", "102=3", "131=3"}, false},
        {"a full administrator", {"Admin=1"}, true},
    };
    for (const RightsCase& c : cases)
    {
        // Rights are given before the catalog is made, in each pass.
        GiveRights(c.rights);
        auto& catalog = Loaded();
        // With a row selected, a disabled command can only come from the rights, not from a
        // missing selection.
        catalog.GetTable()->SetSelectedRow(1, 1);
        for (int command : {50095, 50096, 50097})
            EXPECT_EQ(catalog.IsEnableMenuItem(command), c.enabled) << c.name << " " << command;
        // The log is emptied so that the check below counts boxes of this pass alone.
        win32ui::ClearMessageBoxLog();
        // Only the refused case goes on: with full rights OnRowDelete would ask its question, and
        // no answer is prepared here.
        if (!c.enabled)
        {
            // Nor do the list's keys, which ask no menu.
            catalog.ListVKey(VK_INSERT);
            // Refusal is silent: no question and no error box, and the list keeps its two rows,
            // with none added by the insert key.
            catalog.OnRowDelete(1);
            EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << c.name;
            EXPECT_EQ(ListedRecords<CInfoDataSource>(catalog).size(), 2u) << c.name;
        }
    }
}
