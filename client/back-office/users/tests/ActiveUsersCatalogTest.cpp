// The active-users catalog on the window model, over a users store of the
// test's own: columns and cells, the GetTable answer, the pushed changes of
// connecting, changing and leaving users, the search, the commands of an
// administrator who is not a full one, the disconnect question and its
// reply, and the rows going with the connection.
#include "tests/CatalogPanelSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/TradeRolesCatalogTestSupport.h"
#include "users/tests/ActiveUsersTestSupport.h"

#include "users/catalog/CatalogActiveUsers.h"
#include "users/catalog/DlgActiveUsers.h"

#include "Domain/CInfoUser.h"
#include "Domain/ChangeNotification.h"

#include "velcore/requests/RequestInfo.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace korrin_test;
using namespace rolescat_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
Mivo::CInfoUser User(int id, const char* last, const char* first, const char* middle)
{
    Mivo::CInfoUser user;
    user.UserId = id;
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", last);
    std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "%s", first);
    std::snprintf(user.Person.Name.MiddleName, sizeof user.Person.Name.MiddleName, "%s", middle);
    return user;
}

Mivo::CInfoActiveUser Connection(int id, int kind, const std::string& address, long ticks = 0)
{
    Mivo::CInfoActiveUser user(id);
    user.State = kind;
    user.Address = address;
    user.ConnectTime = FileTime(ticks);
    return user;
}

// 2024-03-01 10:20:30 UTC in file-time ticks.
constexpr long MARCH_FIRST = 133537620300000000L;

// The catalog over the test's users store; what it asked the store to
// fetch is recorded.
class StoreCatalog : public CCatalogActiveUsers
{
public:
    StoreCatalog(CGlobalInfo* info, bool queryNow) : CCatalogActiveUsers(info, queryNow) {}

    std::map<int, Mivo::CInfoUser> users;
    std::vector<std::vector<int>> fetched;
    int lookUpsWithRequest = 0;

    HWND List() const { return ListWindow(); }
    const void* Selected() const { return SelectedObject(); }

protected:
    const Mivo::CInfoUser* LookUpUser(int userId, bool request) override
    {
        lookUpsWithRequest += request ? 1 : 0;
        const auto found = users.find(userId);
        return found != users.end() ? &found->second : nullptr;
    }
    void FetchMissingUsers(const std::vector<int>& ids) override { fetched.push_back(ids); }
};

// A panel that counts the records it is handed.
class CountingPanel : public CDlgActiveUsers
{
public:
    using CDlgActiveUsers::CDlgActiveUsers;
    bool SetInfo(const void* row, bool ask) override
    {
        ++handed;
        return CDlgActiveUsers::SetInfo(row, ask);
    }
    int handed = 0;
};

using PanelCatalog = template_test::CatalogWithPanel<StoreCatalog, CountingPanel>;

class ActiveUsersCatalog : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        DropStaleFindDialog();
        host = template_test::CreateHost(1400);
        TestMivo::Launch launch;
        launch.window = host;
        plugin.StartAs(launch);
        catalog = new PanelCatalog(plugin.GetPluginGlobalInfo(), false);
        catalog->users = {{1002, User(1002, "Petrov", "Ivan", "Ilyich")}, {600, User(600, "Sidorova", "Anna", "")}};
        plugin.AddCatalog(catalog);
        ASSERT_TRUE(template_test::ShowInHost(*catalog, host));
    }
    void TearDown() override
    {
        plugin.RemoveCatalog(catalog);
        delete catalog;
        DestroyWindow(host);
        KorrinModelTest::TearDown();
    }

    void Answer(const std::vector<Mivo::CInfoActiveUser>& rows)
    {
        CAlert alert = FromStart(Rows(rows));
        ASSERT_TRUE(catalog->OnGetTableReply(catalog->GetCatalogReqInfo(), alert, static_cast<int>(rows.size())));
        catalog->Fill();
    }
    std::vector<int> Shown() { return ShownActiveUsers(catalog->List()); }
    int RowOf(int id)
    {
        HWND list = catalog->List();
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            const auto* user = reinterpret_cast<const Mivo::CInfoActiveUser*>(GetUserDataByCurrentRow(list, row));
            if (user != nullptr && user->UserId == id)
                return row;
        }
        return -1;
    }
    std::string Cell(int id, int column, double* value = nullptr)
    {
        char buffer[128] = "junk";
        const void* row = id == CCatalogActiveUsers::EMPTY_ROW_ID
                              ? static_cast<const void*>(&CCatalogActiveUsers::EmptyRow())
                              : static_cast<const void*>(&catalog->Rows().at(id));
        const double sort = catalog->GetCellData(row, column, buffer, sizeof buffer);
        if (value)
            *value = sort;
        return buffer;
    }
    void Push(int action, int key, const IDomain* object)
    {
        ChangeNotification notification("MIVO", static_cast<ChangeNotification::_ActionType>(action),
                                        CCatalogActiveUsers::TABLE_NAME, key, object);
        CCatalogPluginBase::Hub::Instance().Notify(CCatalogActiveUsers::TABLE_NAME, &notification);
    }

    TestMivo plugin;
    HWND host = nullptr;
    PanelCatalog* catalog = nullptr;
};

TEST_F(ActiveUsersCatalog, ListsTenColumnsWithNamesFromTheUsersStore)
{
    _COLUMN_PARAM* columns = nullptr;
    ASSERT_EQ(catalog->GetColumnParams(&columns), 10);
    const int widths[] = {30, 50, 150, 150, 150, 120, 180, 80, 100, 180};
    const int kinds[] = {1, 6, 6, 6, 6, 6, 9, 6, 6, 9};
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(columns[i].id, i);
        EXPECT_EQ(columns[i].width, widths[i]) << i;
        EXPECT_EQ(static_cast<int>(columns[i].type), kinds[i]) << i;
    }
    Mivo::CInfoActiveUser petrov = Connection(1002, 0, "127.0.0.1", MARCH_FIRST);
    petrov.DealerLibrary = "limits";
    petrov.DealerLibraryOpenTime = FileTime(MARCH_FIRST + 600000000L);
    Answer({petrov, Connection(600, 1, "10.0.0.5"), Connection(77, 7, "10.0.0.9")});
    EXPECT_EQ(Shown(), (std::vector<int>{77, 600, 1002}));

    double value = 0;
    EXPECT_EQ(Cell(1002, 1, &value), "1002");
    EXPECT_EQ(value, 1002);
    EXPECT_EQ(Cell(1002, 2), "Petrov");
    EXPECT_EQ(Cell(1002, 3), "Ivan");
    EXPECT_EQ(Cell(1002, 4), "Ilyich");
    EXPECT_EQ(Cell(1002, 5), "127.0.0.1");
    EXPECT_EQ(Cell(1002, 6, &value), "01.03.2024 10:20:30");
    EXPECT_EQ(value, static_cast<double>(MARCH_FIRST));
    EXPECT_EQ(Cell(1002, 7), "Tarvel");
    EXPECT_EQ(Cell(1002, 8), "limits");
    EXPECT_EQ(Cell(1002, 9), "01.03.2024 10:21:30");
    EXPECT_EQ(Cell(1002, 0), "");
    EXPECT_EQ(Cell(600, 7), "MDealerAPI");
    EXPECT_EQ(Cell(600, 9, &value), "");
    EXPECT_EQ(value, 0);
    // A user the store does not know: every cell is empty.
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(Cell(77, column), "") << column;
    EXPECT_EQ(Cell(CCatalogActiveUsers::EMPTY_ROW_ID, 1), "");
    // The cells never ask the server.
    EXPECT_EQ(catalog->lookUpsWithRequest, 0);
    EXPECT_EQ(catalog->GetCatalogTitle(), "Active users");
    EXPECT_EQ(catalog->GetCatalogPermId(), 218);
    EXPECT_TRUE(catalog->IsCatalogType(5));
    EXPECT_FALSE(catalog->IsCatalogType(65));
}

TEST_F(ActiveUsersCatalog, AnAnswerReplacesTheRowsAndFetchesTheirUsersOnce)
{
    Answer({Connection(600, 0, "a"), Connection(1002, 0, "b"), Connection(600, 0, "c")});
    EXPECT_EQ(Shown(), (std::vector<int>{600, 1002}));
    // The first of a repeated user stays.
    EXPECT_EQ(catalog->Rows().at(600).Address, "a");
    ASSERT_EQ(catalog->fetched.size(), 1u);
    EXPECT_EQ(catalog->fetched[0], (std::vector<int>{600, 1002}));

    Answer({Connection(1002, 0, "d")});
    EXPECT_EQ(Shown(), (std::vector<int>{1002}));
    EXPECT_EQ(catalog->Rows().size(), 1u);

    // Another catalog's answer is not read.
    CRequestInfo foreign(65, "", "GetTable", CCatalogActiveUsers::TABLE_NAME, &plugin);
    CAlert rows = FromStart(Rows(std::vector<Mivo::CInfoActiveUser>{Connection(600, 0, "e")}));
    EXPECT_FALSE(catalog->OnGetTableReply(&foreign, rows, 1));
    EXPECT_EQ(catalog->Rows().size(), 1u);
}

TEST_F(ActiveUsersCatalog, PushedChangesKeepTheRowsCurrent)
{
    Answer({Connection(600, 0, "10.0.0.5")});
    CountingPanel* panel = catalog->Panel();
    ASSERT_NE(panel, nullptr);
    int handed = panel->handed;

    // A user connects.
    const Mivo::CInfoActiveUser petrov = Connection(1002, 0, "127.0.0.1");
    Push(1, 1002, &petrov);
    EXPECT_EQ(Shown(), (std::vector<int>{600, 1002}));
    EXPECT_GT(panel->handed, handed);
    // The same again changes nothing.
    const Mivo::CInfoActiveUser* stored = &catalog->Rows().at(1002);
    Push(1, 1002, &petrov);
    EXPECT_EQ(Shown(), (std::vector<int>{600, 1002}));
    EXPECT_EQ(&catalog->Rows().at(1002), stored);
    // Its connection data change in place.
    Mivo::CInfoActiveUser moved = petrov;
    moved.Address = "10.1.1.1";
    Push(2, 1002, &moved);
    EXPECT_EQ(&catalog->Rows().at(1002), stored);
    EXPECT_EQ(Cell(1002, 5), "10.1.1.1");

    // Another object, or none, is not a connection.
    const Mivo::CInfoUser notConnection = User(5, "X", "", "");
    Push(1, 5, &notConnection);
    Push(2, 5, nullptr);
    catalog->OnChangeNotification(nullptr);
    EXPECT_EQ(Shown(), (std::vector<int>{600, 1002}));

    // The user leaves: the row goes, and a later Fill does not bring it back.
    Push(3, 1002, nullptr);
    EXPECT_EQ(Shown(), (std::vector<int>{600}));
    EXPECT_EQ(catalog->Rows().count(1002), 0u);
    catalog->Fill();
    EXPECT_EQ(Shown(), (std::vector<int>{600}));

    // A user not listed leaving changes nothing and leaves the panel alone.
    handed = panel->handed;
    Push(3, 4242, nullptr);
    EXPECT_EQ(Shown(), (std::vector<int>{600}));
    EXPECT_EQ(panel->handed, handed);
}

TEST_F(ActiveUsersCatalog, TheSearchLooksAtTheUserTheNamesTheAddressTheTimeAndTheKind)
{
    Answer({Connection(1002, 0, "127.0.0.1", MARCH_FIRST), Connection(600, 1, "10.0.0.5"),
            Connection(7712, 7, "192.168.1.1")});
    const auto& rows = catalog->Rows();
    const int everyone = -1;
    const int petrovOnly = 1002;
    struct Case
    {
        const char* text;
        const int* user;
        std::vector<int> passes;
    } cases[] = {
        {"", nullptr, {600, 1002, 7712}},
        {"", &everyone, {600, 1002, 7712}},
        {"", &petrovOnly, {1002}},
        {"IVAN", nullptr, {1002}},
        {"SIDOROVA", nullptr, {600}},
        {"ILYICH", &petrovOnly, {1002}},
        {"ANNA", &petrovOnly, {}},
        // A substring of the identifier even when the store lacks the user.
        {"771", nullptr, {7712}},
        {"100", nullptr, {1002}},
        {"10.0.0", nullptr, {600}},
        {"01.03.2024", nullptr, {1002}},
        {"MDEALER", nullptr, {600}},
        {"UNDEFINED", nullptr, {7712}},
        {"TARVEL", nullptr, {1002}},
        {"NOBODY", nullptr, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> passing;
        for (const auto& [id, row] : rows)
            if (catalog->IsObjectInFilter(&row, c.text, c.user))
                passing.push_back(id);
        EXPECT_EQ(passing, c.passes) << c.text;
    }
    EXPECT_FALSE(catalog->IsObjectInFilter(nullptr, "", nullptr));
}

TEST_F(ActiveUsersCatalog, AnAdministratorWhoIsNotAFullOneHasNoCommand)
{
    Answer({Connection(1002, 0, "127.0.0.1")});
    catalog->GetTable()->SetSelectedRow(RowOf(1002), 1);
    for (int command : {50095, 50096, 50097, 50116})
        EXPECT_FALSE(catalog->IsEnableMenuItem(command)) << command;
    catalog->AddEmptyRow();
    EXPECT_FALSE(catalog->IsEnableMenuItem(50097));
    catalog->DelEmptyRow();

    RecordingMenus menus;
    catalog->OnListContextMenu(RowOf(1002), 1, 2);
    ASSERT_EQ(menus.opened.size(), 1u);
    EXPECT_EQ(menus.opened[0], (std::vector<MenuItemSeen>{{"Disconnect", 50097, true}}));
    // The Delete key asks nothing when the command is off.
    catalog->ListVKey(VK_DELETE);
}

TEST_F(ActiveUsersCatalog, DisconnectingAsksAboutTheRowsUserAndItsReplyRemovesTheRow)
{
    Answer({Connection(1002, 0, "127.0.0.1"), Connection(77, 0, "10.0.0.9"), Connection(600, 0, "10.0.0.5")});
    // No user record: nothing is asked.
    catalog->OnRowDelete(RowOf(77));
    catalog->GetTable()->SetSelectedRow(RowOf(600), 1);
    ExpectMessageBox(IDNO, "Attention!", "Disconnect user (1002) \"Petrov Ivan Ilyich\" ?");
    catalog->OnRowDelete(RowOf(1002));
    EXPECT_NE(catalog->GetCatalogReqInfo()->GetFunction(), "DeleteFromTable");
    ExpectMessageBox(IDYES, "Attention!", "Disconnect user (1002) \"Petrov Ivan Ilyich\" ?");
    catalog->OnRowDelete(RowOf(1002));
    IRequestInfo* request = catalog->GetCatalogReqInfo();
    EXPECT_EQ(request->GetFunction(), "DeleteFromTable");
    const auto* record = static_cast<const Mivo::CInfoActiveUser*>(request->GetData());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->UserId, 1002);

    // Another function's reply changes nothing; the delete's removes the row.
    CRequestInfo update(65, "MIVO", "UpdateTable", CCatalogActiveUsers::TABLE_NAME, nullptr);
    update.SetData(record);
    catalog->OnModifyReply(&update);
    EXPECT_EQ(Shown(), (std::vector<int>{77, 600, 1002}));
    CRequestInfo reply(*static_cast<CRequestInfo*>(request));
    catalog->OnModifyReply(&reply);
    EXPECT_EQ(Shown(), (std::vector<int>{77, 600}));
    EXPECT_EQ(catalog->Rows().count(1002), 0u);
    // The pushed leaving that follows finds it gone.
    Push(3, 1002, nullptr);
    EXPECT_EQ(Shown(), (std::vector<int>{77, 600}));
}

TEST_F(ActiveUsersCatalog, TheRowsGoWithTheConnectionAndTheFilterIsDisabled)
{
    CDlgFilters* filters = catalog->GetDlgFilters();
    ASSERT_NE(filters, nullptr);
    ASSERT_NE(dynamic_cast<CDlgActiveUsersFilter*>(filters), nullptr);
    Answer({Connection(1002, 0, "127.0.0.1")});
    catalog->OnConnectionEvent(0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(catalog->Rows().empty());
    if (HWND bar = filters->GetHwnd())
    {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, CDlgActiveUsersFilter::IDC_CHOOSE)));
    }
    std::vector<int> users{1};
    EXPECT_FALSE(catalog->GetRoleUsers(users));
    EXPECT_TRUE(users.empty());
}
} // namespace
