// The class-group panel as an administrator sees it under the presenter: a
// stored group of two classes out of four, the check marks in the list, the
// counter, the embedded calendar links with one link and the footer (the
// panel is taller than the screen: two shots, its top and its bottom); a click
// on a check-mark cell's peer reaches the model and joins the class to the
// group; and a screenshot of the panel for people to look at.
#include "PresenterFixture.h"
#include "classes/CatalogCalendars.h"
#include "classes/CatalogGroupClasses.h"
#include "classes/DlgGroupClasses.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "kit/RowvaneControl.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/presenter/PeerTextSupport.h"
#include "tests/presenter/PluginFrameSupport.h"
#include "velcore/catalog/CatalogLayout.h"

#include <rowvane.h>

#include <QScrollBar>

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <memory>
#include <set>
#include <string>

namespace
{
constexpr const char* FRAME_CLASS = "AfxKorrinClassGroupFrame";

void AddClass(CAlert& rows, int id, const std::string& code, const std::string& name, const std::string& market)
{
    CAlert row;
    row << id << code << name << std::string() << 3 << market << 0 << std::string("n") << name << 1 << 0
        << std::int64_t{0} << std::int64_t{0};
    rows << row;
}

class ClassGroupsPresenter : public korrin_presenter::PluginFramePresenter
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        template_test::RegisterWindowClasses();
        StartInFrame(FRAME_CLASS, "Class group", 640, 900);
        if (HasFatalFailure())
            return;

        classes_ = std::make_unique<CCatalogMivoClass>(plugin_->GetPluginGlobalInfo(), false);
        plugin_->AddCatalog(classes_.get());
        CAlert rows;
        AddClass(rows, 10, "TQBR", "Shares of the first level", "Exchange");
        AddClass(rows, 11, "SPBFUT", "Futures", "Derivatives");
        AddClass(rows, 12, "EQOB", "Corporate bonds", "Exchange");
        AddClass(rows, 13, "CETS", "Currency", "Currency market");
        CAlert reply(rows.get_data(), rows.get_size());
        ASSERT_TRUE(classes_->OnGetTableReply(classes_->GetCatalogReqInfo(), reply, 4));
        groups_ = std::make_unique<CCatalogGroupClasses>(plugin_->GetPluginGlobalInfo(), false);
        plugin_->AddCatalog(groups_.get());

        korrin::wnd::ResourceHandleScope scope;
        panel_ = std::make_unique<CDlgGroupClasses>(groups_.get(), groups_->GetCatalogReqInfo(),
                                                    plugin_->GetPluginGlobalInfo());
        ASSERT_NE(panel_->CreateDlg(frame_, SW_SHOW), nullptr);
        group_.GroupClassesId = 4;
        group_.GroupClassesName = "Equities";
        group_.Members = {10, 12};
        ASSERT_TRUE(panel_->SetInfo(&group_, false, false));

        // The panel at the foot of a frame of 700 px, as the program lays a
        // catalog's edit panel: taller than the room, it scrolls in its pane.
        RECT panel{};
        GetWindowRect(panel_->GetHwnd(), &panel);
        MoveWindow(frame_, 20, 20, panel.right - panel.left + 40, 700, TRUE);
        velcore::CatalogWindows windows;
        windows.form = panel_->GetHwnd();
        velcore::LayOutCatalog(frame_, windows);
        ShowWindow(frame_, SW_SHOW);
        UpdateWindow(frame_);
        Pump();
    }

    void TearDown() override
    {
        panel_.reset();
        if (groups_)
            plugin_->RemoveCatalog(groups_.get());
        if (classes_)
            plugin_->RemoveCatalog(classes_.get());
        groups_.reset();
        classes_.reset();
        PluginFramePresenter::TearDown();
    }

    std::unique_ptr<CCatalogMivoClass> classes_;
    std::unique_ptr<CCatalogGroupClasses> groups_;
    Mivo::CInfoGroupClasses group_;
    std::unique_ptr<CDlgGroupClasses> panel_;
};

TEST_F(ClassGroupsPresenter, TheGroupWithItsClassesLinksAndFooter)
{
    HWND list = panel_->ListWindow();
    auto* view = PeerAs<QTableView>(list);
    ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(view, list, 4, 1));
    auto* name = PeerAs<QLineEdit>(panel_->ItemHandle(CDlgGroupClasses::IDC_NAME));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Equities");
    auto* count = PeerAs<QLabel>(panel_->ItemHandle(CDlgGroupClasses::IDC_COUNT));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "Classes selected: 2");

    // A link in the embedded panel to a calendar the calendars catalog
    // holds, as the group's calendars show.
    CCatalogCalendars* calendars = plugin_->GetCalendarsCatalog();
    ASSERT_NE(calendars, nullptr);
    Mivo::CInfoCalendar exchange;
    exchange.CalendarId = 1;
    exchange.CalendarName = "Exchange holidays";
    calendars->GetObjectsMap()[1] = exchange;
    Mivo::Link link;
    link.CalendarId = 1;
    link.LinkPriority = 10;
    link.CurrencyCode = "RUB";
    panel_->LinksPanel().GetLinks()->Saved.push_back(link);
    panel_->LinksPanel().Refill();
    Pump();
    HWND links = panel_->LinksPanel().ListWindow();
    bool named = false;
    for (int column = 0; column < GetNColumns(links); ++column)
    {
        char cell[128] = {};
        GetCellText(links, panel_->LinksPanel().List().GetHeaderRow(), column, cell, sizeof cell);
        named = named || std::string(cell) == "Exchange holidays";
    }
    EXPECT_TRUE(named) << "the link names its calendar";
    // The panel is taller than the frame: the frame shows its top, then,
    // scrolled to the end by the pane's bar, its bottom with the footer.
    Shot(frame_, "class-group-panel");
    HWND pane = GetParent(panel_->GetHwnd());
    ASSERT_TRUE(GetWindowLongA(pane, GWL_STYLE) & WS_VSCROLL) << "the pane scrolls the panel";
    auto* bar = qtpresenter::PeerOf(pane)->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    Pump();
    HWND save = panel_->ItemHandle(korrin::edit::IDC_SAVE);
    EXPECT_TRUE(IsWindowVisible(save));
    RECT button{}, room{};
    GetWindowRect(save, &button);
    GetClientRect(pane, &room);
    MapWindowPoints(pane, nullptr, reinterpret_cast<POINT*>(&room), 2);
    EXPECT_GE(button.top, room.top);
    EXPECT_LE(button.bottom, room.bottom) << "Save is on screen at the end of the scroll";
    EXPECT_EQ(bar->value(), bar->maximum()) << "the bar shows the end of the scroll";
    Shot(frame_, "class-group-panel-footer");
}

TEST_F(ClassGroupsPresenter, AClickOnAMarkPeerJoinsTheClass)
{
    HWND list = panel_->ListWindow();
    auto* view = PeerAs<QTableView>(list);
    ASSERT_NE(view, nullptr);
    const int row = GetCurrentIndex(list, 11) - GetNFixedRows(list);
    ASSERT_GE(row, 0);
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    Pump();
    EXPECT_TRUE(IsCheckedWithData(list, 11));
    EXPECT_EQ(panel_->WorkingRecord().Members, (std::set<int>{10, 11, 12}));
    EXPECT_EQ(korrin::edit::WindowText(panel_->ItemHandle(CDlgGroupClasses::IDC_COUNT)), "Classes selected: 3");
}
} // namespace
