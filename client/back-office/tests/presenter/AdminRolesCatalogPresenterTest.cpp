// The administrative roles catalog window under the presenter: three roles
// with their holders' names in the "Users" column (five and "..." for the
// role of seven), each cell's peer showing the model's text; a right click
// on the sub-broker role's peer selects it and opens the catalog's context
// menu with "Remove" greyed, shown over the window in the screenshot for
// people to look at.
#include "CatalogTemplateTestSupport.h"
#include "KorrinTestSupport.h"
#include "PresenterFixture.h"

#include "CatalogMivoUsers.h"
#include "CatalogUsersRoles.h"

#include <rowvane.h>

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* FRAME_CLASS = "AfxKorrinAdminRolesFrame";
constexpr const char* FRAME_TITLE = "Administrative roles";

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A menu item's text and state, copied out so that the test can check them after the menu is gone.
// A separator is kept as an empty text that is not greyed.
struct ItemSeen
{
    std::string text;
    bool grayed;
};

// The popup the catalog opens, drawn as a Qt menu at the clicked point over
// the frame; the picture is written before the menu closes unchosen.
class MenuShot : public win32ui::ISystemDialogs
{
public:
    // Installs itself as the system dialogs for as long as it lives, and the destructor puts the
    // previous ones back. It has to be a scoped object, since the registration is a raw pointer to
    // it.
    MenuShot(HWND frame, std::string path) : m_frame(frame), m_path(std::move(path))
    {
        m_previous = win32ui::GetSystemDialogs();
        win32ui::SetSystemDialogs(this);
    }
    ~MenuShot() override { win32ui::SetSystemDialogs(m_previous); }

    bool ChooseFile(HWND, bool, const std::string&, const std::string&, DWORD&, std::string&, DWORD) override
    {
        return false;
    }
    bool ChooseFolder(HWND, const std::string&, const std::string&, std::string&) override { return false; }
    // Stands in for the native popup: it records the items, draws them and returns 0, so no
    // command is chosen. The point passed in is ignored in favour of clickInFrame, which the test
    // sets before it clicks.
    UINT ChooseMenuCommand(HWND owner, HMENU menu, POINT, UINT) override
    {
        // Recorded before anything can return early, so the test can tell a menu that never opened
        // from a picture that failed.
        owners.push_back(owner);
        QMenu popup;
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
        {
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            if (state & MF_SEPARATOR)
            {
                popup.addSeparator();
                items.push_back({"", false});
                continue;
            }
            char text[128] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            QAction* action = popup.addAction(QString::fromLocal8Bit(text));
            action->setEnabled((state & MF_GRAYED) == 0);
            items.push_back({text, (state & MF_GRAYED) != 0});
        }
        QWidget* frame = qtpresenter::PeerOf(m_frame);
        // With no peer there is nothing to draw on; the items are already recorded and saved stays
        // false.
        if (frame == nullptr)
            return 0;
        QWidget* top = frame->window();
        popup.popup(top->mapToGlobal(QPoint(clickInFrame.x, clickInFrame.y)));
        // popup() returns at once, so a few rounds of events let the menu lay itself out and paint
        // before it is grabbed.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // The menu is a top-level window of its own and is not part of this grab, so it is painted
        // in at its position. The inner block ends the painter before the picture is saved.
        QPixmap picture = top->grab();
        {
            QPainter painter(&picture);
            painter.drawPixmap(top->mapFromGlobal(popup.pos()), popup.grab());
        }
        saved = picture.save(QString::fromStdString(m_path), "PNG");
        popup.hide();
        return 0;
    }

    POINT clickInFrame{};
    std::vector<HWND> owners;
    std::vector<ItemSeen> items;
    bool saved = false;

private:
    HWND m_frame;
    std::string m_path;
    win32ui::ISystemDialogs* m_previous = nullptr;
};

// Gives the test a way to put roles straight into the catalog, with no reply from a server.
class RolesCatalog : public CCatalogUsersRoles
{
public:
    explicit RolesCatalog(CGlobalInfo* info) : CCatalogUsersRoles(info, std::set<int>{}, false) {}
    void Store(const std::vector<CInfoUsersRole>& roles)
    {
        // Clearing first makes a second call replace the roles, not add to them. Within one call
        // emplace keeps the first of two roles with the same id. The list is filled last, once the
        // roles are in place.
        m_roles.clear();
        for (const CInfoUsersRole& role : roles)
            m_roles.emplace(role.m_roleId, role);
        SetDataLoaded(true);
        Fill();
    }
};

CInfoUsersRole Role(int id, const std::string& name, int flags, std::set<int> users)
{
    CInfoUsersRole role(id);
    role.m_roleName = name;
    role.m_flags = flags;
    role.m_users = std::move(users);
    return role;
}

class AdminRolesCatalogPresenter : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        RegisterWindowClass(FRAME_CLASS, &FrameProc, FaceBrush());
        template_test::RegisterWindowClasses();
        frame_ = CreateWindowExA(0, FRAME_CLASS, FRAME_TITLE, WS_OVERLAPPEDWINDOW, 40, 40, 1000, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(frame_, nullptr);
        plugin_ = std::make_unique<korrin_test::TestMivo>();
        korrin_test::TestMivo::Launch launch;
        launch.window = frame_;
        plugin_->StartAs(launch);
        SetThePlugin(plugin_.get());

        // The holders in the local user store, as a first page left them.
        CCatalogMivoUsers* users = plugin_->GetUsersCatalog(1);
        ASSERT_NE(users, nullptr);
        const char* const names[][3] = {
            {"Petrov", "Ivan", "Ilyich"}, {"Sidorova", "Anna", ""}, {"Orlov", "Oleg", ""},   {"Smirnova", "Maria", ""},
            {"Kuznetsov", "Pavel", ""},   {"Popova", "Olga", ""},   {"Vasiliev", "Oleg", ""}};
        for (int i = 0; i < 7; ++i)
        {
            // Ids run from 5001 to 5007, and the roles below refer to their holders by them.
            Mivo::CInfoUser user(5001 + i);
            std::strcpy(user.Person.Name.LastName, names[i][0]);
            std::strcpy(user.Person.Name.FirstName, names[i][1]);
            std::strcpy(user.Person.Name.MiddleName, names[i][2]);
            users->Store().Put(user.UserId, i, user);
        }
        users->SetDataLoaded(true);

        catalog_ = std::make_unique<RolesCatalog>(plugin_->GetPluginGlobalInfo());
        // The plug-in gets a raw pointer while catalog_ keeps ownership, which is why TearDown
        // removes the catalog before freeing it.
        plugin_->AddCatalog(catalog_.get());
        ASSERT_TRUE(template_test::ShowInHost(*catalog_, frame_));
        // Role 11 has seven holders, two more than the column names. Role 14 alone has flags 1,
        // and it is the one whose "Remove" the test expects greyed.
        catalog_->Store({Role(11, "Back-office operators", 0, {5001, 5002, 5003, 5004, 5005, 5006, 5007}),
                         Role(12, "Auditors", 0, {5004}), Role(14, "Sub-broker desk", 1, {5006, 5007})});
        // The program lays the panel beside the list; here the list has the
        // frame to itself.
        if (CDlgCatalog* panel = catalog_->GetDlgEdit(); panel != nullptr && panel->GetHwnd())
            ShowWindow(panel->GetHwnd(), SW_HIDE);
        RECT client{};
        GetClientRect(frame_, &client);
        // Stays 0 when there is no filter bar, and the list then fills the whole client area. With
        // a bar 30 high and a client area of 260, the list starts at 30 and is 230 high.
        int top = 0;
        if (CDlgFilters* filters = catalog_->GetDlgFilters(); filters != nullptr && filters->GetHwnd())
        {
            RECT bar{};
            GetWindowRect(filters->GetHwnd(), &bar);
            top = bar.bottom - bar.top;
            // The new parent comes first because MoveWindow places a child in its parent's client
            // coordinates.
            SetParent(filters->GetHwnd(), frame_);
            MoveWindow(filters->GetHwnd(), 0, 0, client.right, top, TRUE);
        }
        MoveWindow(catalog_->GetTable()->GetHwnd(), 0, top, client.right, client.bottom - top, TRUE);
        ShowWindow(frame_, SW_SHOW);
        UpdateWindow(frame_);
        Pump();
    }

    void TearDown() override
    {
        // The catalog is null if SetUp stopped early; otherwise it has to leave the plug-in while
        // both still exist.
        if (catalog_ != nullptr)
            plugin_->RemoveCatalog(catalog_.get());
        catalog_.reset();
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        Pump();
        SetThePlugin(nullptr);
        plugin_.reset();
        PresenterTest::TearDown();
    }

    HWND List() const { return catalog_->GetTable()->GetListWnd(); }
    // Returns the first column with exactly this caption, or -1 if there is none, which the caller
    // must check before using it as an index.
    static int ColumnCaptioned(QTableView* view, const QString& caption)
    {
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == caption)
                return column;
        return -1;
    }

    HWND frame_ = nullptr;
    std::unique_ptr<korrin_test::TestMivo> plugin_;
    std::unique_ptr<RolesCatalog> catalog_;
};

TEST_F(AdminRolesCatalogPresenter, TheHoldersShowAndDeleteIsGreyedInTheSubbrokerRolesMenu)
{
    auto* view = PeerAs<QTableView>(List());
    ASSERT_NE(view, nullptr);
    // The peer's rows leave out the fixed ones, so peer row r is model row fixed + r. With one
    // heading row, peer row 0 is compared with model row 1.
    const int fixed = GetNFixedRows(List());
    ASSERT_EQ(GetNRows(List()) - fixed, 3);
    ASSERT_EQ(view->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column)
        {
            char text[1024] = {};
            GetCellText(List(), fixed + row, column, text, sizeof text);
            EXPECT_EQ(view->model()->index(row, column).data(Qt::DisplayRole).toString(), QString::fromLocal8Bit(text))
                << row << "/" << column;
        }
    const int nameColumn = ColumnCaptioned(view, "Name");
    const int usersColumn = ColumnCaptioned(view, "Users");
    ASSERT_GE(nameColumn, 0);
    ASSERT_GE(usersColumn, 0);
    // Row 0 is role 11. Its first five holders are named in order of id, and "..." replaces 5006
    // and 5007. A holder without a middle name leaves no blank before the bracket.
    EXPECT_EQ(view->model()->index(0, usersColumn).data(Qt::DisplayRole).toString().toStdString(),
              "5001 [Petrov Ivan Ilyich], 5002 [Sidorova Anna], 5003 [Orlov Oleg], 5004 [Smirnova Maria], "
              "5005 [Kuznetsov Pavel]...");

    // A right click on the sub-broker role.
    int subbroker = -1;
    // Finds the row by name, so the click does not depend on where the list sorts the role.
    for (int row = 0; row < 3; ++row)
        if (view->model()->index(row, nameColumn).data(Qt::DisplayRole).toString() == "Sub-broker desk")
            subbroker = row;
    ASSERT_GE(subbroker, 0);
    // The rectangle is in the viewport's coordinates, so the click below goes to the viewport and
    // not to the view around it.
    const QRect cell = view->visualRect(view->model()->index(subbroker, nameColumn));
    ASSERT_TRUE(cell.isValid());
    // Saving a picture does not create its folder; a folder that already exists is no error here.
    std::filesystem::create_directories(QTPRESENTER_SCREENSHOTS);
    std::string path = QTPRESENTER_SCREENSHOTS;
    path.append("/admin-roles-context-menu.png");
    // Has to be in place before the click, which is what opens the menu, and it stays installed to
    // the end of the test.
    MenuShot shot(frame_, path);
    QWidget* top = qtpresenter::PeerOf(frame_)->window();
    // The same point in the top window's coordinates, which is what MenuShot maps to the screen to
    // place the menu.
    const QPoint inFrame = view->viewport()->mapTo(top, cell.center());
    shot.clickInFrame = {inFrame.x(), inFrame.y()};
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cell.center());
    Pump();

    ASSERT_EQ(shot.owners.size(), 1u) << "no context menu opened";
    EXPECT_TRUE(shot.saved) << path;
    // The cast is unchecked and relies on this list's rows being roles.
    const auto* selected = static_cast<const CInfoUsersRole*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->m_roleName, "Sub-broker desk");
    bool sawDelete = false;
    std::string texts;
    // All the texts are gathered first, so a failure can show the whole menu.
    for (const ItemSeen& item : shot.items)
        texts += "[" + item.text + (item.grayed ? " (grey)]" : "]");
    for (const ItemSeen& item : shot.items)
        if (item.text == "Remove")
        {
            sawDelete = true;
            EXPECT_TRUE(item.grayed) << "Remove (50097) of a sub-broker role";
        }
    // Without this check a menu lacking "Remove" would pass, since the loop above would then
    // compare nothing.
    EXPECT_TRUE(sawDelete) << "no \"Remove\" in the menu: " << texts;
}
} // namespace
