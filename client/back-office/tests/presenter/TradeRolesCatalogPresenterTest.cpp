// The trade-roles catalog window under the presenter: five roles in the
// list, each cell's peer showing the model's text; a right click on a row's
// peer reaches the list as the model's right button, selects that role and
// opens the catalog's context menu (Add, Copy, Edit, Remove, Export table),
// which is shown beside the window in the screenshot for people to look at.
#include "PresenterFixture.h"
#include "RoleRightsTestSupport.h"
#include "TradeRolesCatalogTestSupport.h"

#include "CatalogRolePerm.h"

#include <rowvane.h>

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Right-clicks a role in the peer of the trade-roles list and checks the context menu that the
// catalog opens for it. The fixture starts the plug-in over a frame, puts in a recording
// permissions editor, loads five roles through a table reply and leaves the list on show with the
// filter bar over it. MenuShot stands in for the system dialogs, so when the catalog asks for a
// menu choice it records the items, draws the menu over a picture of the frame and answers that
// nothing was chosen. The test then reads the record.
constexpr const char* FRAME_CLASS = "AfxKorrinTradeRolesFrame";
constexpr const char* FRAME_TITLE = "Trade roles";

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The popup the catalog opens, shown as a Qt menu at the clicked point over
// the frame; the picture of the frame with the menu on it is written before
// the menu closes without a choice.
class MenuShot : public win32ui::ISystemDialogs
{
public:
    // Takes over the system dialogs for as long as the object lives and remembers the ones before
    // it. Objects of this class must therefore end in the reverse order of their making.
    MenuShot(HWND frame, std::string path) : m_frame(frame), m_path(std::move(path))
    {
        m_previous = win32ui::GetSystemDialogs();
        win32ui::SetSystemDialogs(this);
    }
    ~MenuShot() override { win32ui::SetSystemDialogs(m_previous); }

    // Files and folders are not part of this test, so both choosers answer as if the user had
    // cancelled.
    bool ChooseFile(HWND, bool, const std::string&, const std::string&, DWORD&, std::string&, DWORD) override
    {
        return false;
    }
    bool ChooseFolder(HWND, const std::string&, const std::string&, std::string&) override { return false; }
    // Called while the catalog handles the right click, so the record is complete once the click
    // and the pump after it are done. Each call adds an owner, which lets the test count the menus
    // opened.
    UINT ChooseMenuCommand(HWND owner, HMENU menu, POINT, UINT) override
    {
        owners.push_back(owner);
        QMenu popup;
        // GetMenuItemCount gives -1 on failure, and then the loop does not run and the record
        // stays empty.
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
        {
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            if (state & MF_SEPARATOR)
            {
                popup.addSeparator();
                // A separator is kept as an item with empty text, which is the "" in the test's
                // list of expected texts.
                items.push_back({"", 0, false});
                continue;
            }
            char text[128] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            QAction* action = popup.addAction(QString::fromLocal8Bit(text));
            action->setEnabled((state & MF_GRAYED) == 0);
            items.push_back({text, static_cast<int>(GetMenuItemID(menu, i)), (state & MF_GRAYED) != 0});
        }
        // With no peer for the frame there is no picture: the items are still recorded, but saved
        // stays false.
        QWidget* frame = qtpresenter::PeerOf(m_frame);
        if (frame == nullptr)
            return 0;
        QWidget* top = frame->window();
        const QPoint local(clickInFrame.x, clickInFrame.y);
        // popup() returns at once, where exec() would wait for a choice that nobody makes.
        popup.popup(top->mapToGlobal(local));
        // Gives Qt a few rounds to lay out and paint the menu before it is grabbed.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // grab() renders this window and its children. The menu is a window of its own, so it is
        // missing from the picture and is painted on below.
        QPixmap picture = top->grab();
        {
            QPainter painter(&picture);
            // Uses where the menu really is, not the clicked point, because Qt moves a popup that
            // would not fit on the screen.
            painter.drawPixmap(top->mapFromGlobal(popup.pos()), popup.grab());
        }
        saved = picture.save(QString::fromStdString(m_path), "PNG");
        popup.hide();
        // 0 means that no command was chosen, so none of the menu's actions runs.
        return 0;
    }

    // The test sets this before the click, in the coordinates of the frame peer's top-level
    // window.
    POINT clickInFrame{};
    std::vector<HWND> owners;
    std::vector<rolescat_test::MenuItemSeen> items;
    bool saved = false;

private:
    HWND m_frame;
    std::string m_path;
    win32ui::ISystemDialogs* m_previous = nullptr;
};

// The description goes into Value, and RoleId is 1 for each role; the roles differ by the id given
// to the constructor.
Mivo::CInfoRolePerm Role(int id, const std::string& name, const std::string& description)
{
    Mivo::CInfoRolePerm role(id);
    role.RoleId = 1;
    role.Name = name;
    role.Value = description;
    return role;
}

class TradeRolesCatalogPresenter : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        // Swapped before the catalog exists and put back after it is gone, so an editor asked for
        // in between is a recording one. It also comes before the first ASSERT, so TearDown has a
        // factory to restore even if SetUp stops early.
        previousFactory_ = korrin::rights::SetPermsEditorFactory(
            [](CGlobalInfo* globalInfo, int) { return std::make_unique<korrin_test::RecordingEditor>(globalInfo); });
        RegisterWindowClass(FRAME_CLASS, &FrameProc, FaceBrush());
        template_test::RegisterWindowClasses();
        frame_ = CreateWindowExA(0, FRAME_CLASS, FRAME_TITLE, WS_OVERLAPPEDWINDOW, 40, 40, 900, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(frame_, nullptr);
        plugin_ = std::make_unique<korrin_test::TestMivo>();
        korrin_test::TestMivo::Launch launch;
        launch.window = frame_;
        plugin_->StartAs(launch);
        // Makes this plug-in the one found globally; TearDown clears that pointer before the
        // object is destroyed.
        SetThePlugin(plugin_.get());
        catalog_ = std::make_unique<korrin_test::RoleCatalogForTest>(plugin_->GetPluginGlobalInfo());
        plugin_->AddCatalog(catalog_.get());
        // Five roles with distinct names, so the name alone tells which one the click selected.
        const std::vector<Mivo::CInfoRolePerm> roles = {
            Role(5, "Broker", "Brokerage desk: client orders on the main board"),
            Role(6, "Broker1", "Brokerage desk, second shift"),
            Role(12, "Dealers", "Own-account trading of the dealing desk"),
            Role(17, "Night desk", "Evening session orders"),
            Role(21, "Auditors", "Read-only access for the internal audit"),
        };
        CAlert rows = rolescat_test::Rows(roles);
        // Read from its start, as a reply arrives.
        CAlert reply(rows.get_data(), rows.get_size());
        // The count comes from the vector, so adding a role needs no change here, though the test
        // itself expects five.
        ASSERT_TRUE(catalog_->OnGetTableReply(catalog_->GetCatalogReqInfo(), reply, static_cast<int>(roles.size())));
        ASSERT_TRUE(template_test::ShowInHost(*catalog_, frame_));
        catalog_->Fill();
        // The program lays the panel beside the list; here the list has the
        // frame to itself.
        if (CDlgCatalog* panel = catalog_->GetDlgEdit(); panel != nullptr && panel->GetHwnd())
            ShowWindow(panel->GetHwnd(), SW_HIDE);
        RECT client{};
        GetClientRect(frame_, &client);
        int top = 0;
        if (CDlgFilters* filters = catalog_->GetDlgFilters(); filters != nullptr && filters->GetHwnd())
        {
            RECT bar{};
            GetWindowRect(filters->GetHwnd(), &bar);
            // The bar's height, from screen coordinates. The table starts at this height, or at 0
            // when there is no filter bar.
            top = bar.bottom - bar.top;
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
        if (catalog_ != nullptr)
            plugin_->RemoveCatalog(catalog_.get());
        catalog_.reset();
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        // Lets messages left over from closing the windows run while the plug-in still exists.
        Pump();
        SetThePlugin(nullptr);
        plugin_.reset();
        korrin::rights::SetPermsEditorFactory(previousFactory_);
        PresenterTest::TearDown();
    }

    HWND List() const { return catalog_->GetTable()->GetListWnd(); }

    korrin::rights::PermsEditorFactory previousFactory_;
    HWND frame_ = nullptr;
    std::unique_ptr<korrin_test::TestMivo> plugin_;
    std::unique_ptr<korrin_test::RoleCatalogForTest> catalog_;
};

TEST_F(TradeRolesCatalogPresenter, ARightClickOnARowPeerOpensTheContextMenu)
{
    auto* view = PeerAs<QTableView>(List());
    ASSERT_NE(view, nullptr);
    const int fixed = GetNFixedRows(List());
    ASSERT_EQ(GetNRows(List()) - fixed, 5);
    ASSERT_EQ(view->model()->rowCount(), 5);
    // Every cell's peer shows the model's text.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column)
        {
            char text[256] = {};
            GetCellText(List(), fixed + row, column, text, sizeof text);
            EXPECT_EQ(view->model()->index(row, column).data(Qt::DisplayRole).toString(), QString::fromLocal8Bit(text))
                << row << "/" << column;
        }

    // The name column of the third row.
    int nameColumn = -1;
    // The column is found by its header, so it may move; nameColumn stays -1 if there is none
    // called "Name".
    for (int column = 0; column < view->model()->columnCount(); ++column)
        if (view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == "Name")
            nameColumn = column;
    ASSERT_GE(nameColumn, 0);
    const QRect cell = view->visualRect(view->model()->index(2, nameColumn));
    ASSERT_TRUE(cell.isValid());
    // Read before the click, so the check at the end compares against what the user would have
    // clicked on.
    const QString clickedName = view->model()->index(2, nameColumn).data(Qt::DisplayRole).toString();

    std::string path = QTPRESENTER_SCREENSHOTS;
    path.append("/trade-roles-context-menu.png");
    // Has to exist before the click, since its constructor is what puts it in place of the system
    // dialogs.
    MenuShot shot(frame_, path);
    QWidget* top = qtpresenter::PeerOf(frame_)->window();
    // Turns a point of the list's viewport into one of the top-level window: with the viewport at
    // 0, 60 in that window, a cell centre at 80, 50 becomes 80, 110.
    const QPoint inFrame = view->viewport()->mapTo(top, cell.center());
    shot.clickInFrame = {inFrame.x(), inFrame.y()};
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cell.center());
    Pump();

    // Fatal, because the next line reads the first owner.
    ASSERT_EQ(shot.owners.size(), 1u) << "no context menu opened";
    EXPECT_EQ(shot.owners[0], List());
    std::vector<std::string> texts;
    for (const auto& item : shot.items)
        texts.push_back(item.text);
    // Checks texts and order, with the separator as the empty string. Ids and greyed states are
    // recorded but not compared.
    EXPECT_EQ(texts, (std::vector<std::string>{"Add", "Copy", "Edit", "Remove", "", "Export table"}));
    EXPECT_TRUE(shot.saved) << path;
    // The role under the click is the one the model selected.
    const auto* selected = static_cast<const Mivo::CInfoRolePerm*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(QString::fromStdString(selected->Name), clickedName);
}
} // namespace
