// What the catalog windows' presenter tests share: a list peer checked cell
// by cell against the model, a column found by its caption, and a catalog
// window laid out in a test frame as the program lays it in a tab.
#pragma once

#include "PresenterFixture.h"
#include "PeerTextSupport.h"
#include "PluginFrameSupport.h"

#include "plugin/PluginMivo.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/MenuDialogsSupport.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/catalog/CatalogLayout.h"
#include "velcore/catalog/DlgCatalog.h"
#include "velcore/dialogs/DlgFilters.h"

#include <rowvane.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace korrin_presenter
{
// The peer's column with this caption, -1 without.
inline int ColumnCaptioned(QTableView* view, const QString& caption)
{
    for (int column = 0; column < view->model()->columnCount(); ++column)
        if (view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == caption)
            return column;
    return -1;
}

// The notices the table window heard of its list while a person clicked
// the list peer's cell (row, column) with the left button; the table's own
// window procedure handles each as before.
inline void ClickCellHeard(HWND table, QTableView* view, int row, int column, std::vector<ROWVANE_NOTIFY>& heard)
{
    struct Listener
    {
        std::vector<ROWVANE_NOTIFY>* notices = nullptr;
        WNDPROC next = nullptr;
    };
    static Listener listener;
    struct Listen
    {
        static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
        {
            if (msg == ROWVANE_NOTIFY_MESSAGE && listener.notices != nullptr && lParam != 0)
                listener.notices->push_back(*reinterpret_cast<const ROWVANE_NOTIFY*>(lParam));
            return CallWindowProcA(listener.next, hwnd, msg, wParam, lParam);
        }
    };
    ASSERT_NE(view, nullptr);
    const QRect cell = view->visualRect(view->model()->index(row, column));
    ASSERT_TRUE(cell.isValid());
    listener.notices = &heard;
    listener.next =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(table, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Listen::Proc)));
    ASSERT_NE(listener.next, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    // As the fixture pumps: the model's queue, then the presenter's.
    win32ui::testing::PumpMessages();
    qtpresenter::Sync();
    SetWindowLongPtrA(table, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listener.next));
    listener.notices = nullptr;
}

// A context menu a catalog opened, as the test saw it.
struct MenuItemShown
{
    std::string text; // empty for a separator
    int command;
    bool greyed;
};

// Stands in for the program's menu choice while it lives: the popup the
// catalog opens is drawn as a Qt menu at the clicked point over the frame,
// and the picture of the frame with the menu on it is written to
// screenshots/<name>.png before the menu closes without a choice.
class MenuShot : public korrin_test::MenuOnlyDialogs
{
public:
    MenuShot(HWND frame, const std::string& name) : m_frame(frame)
    {
        std::filesystem::create_directories(qtpresenter::testing::ScreenshotsFolder());
        path = qtpresenter::testing::ScreenshotsFolder();
        path.append("/").append(name).append(".png");
    }
    UINT ChooseMenuCommand(HWND owner, HMENU menu, POINT, UINT) override
    {
        owners.push_back(owner);
        QMenu popup;
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
        {
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            if (state & MF_SEPARATOR)
            {
                popup.addSeparator();
                items.push_back({"", 0, false});
                continue;
            }
            char text[128] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            QAction* action = popup.addAction(QString::fromLocal8Bit(text));
            action->setEnabled((state & MF_GRAYED) == 0);
            items.push_back({text, static_cast<int>(GetMenuItemID(menu, i)), (state & MF_GRAYED) != 0});
        }
        QWidget* frame = qtpresenter::PeerOf(m_frame);
        if (frame == nullptr)
            return 0;
        QWidget* top = frame->window();
        popup.popup(top->mapToGlobal(QPoint(m_click.x(), m_click.y())));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QPixmap picture = top->grab();
        {
            QPainter painter(&picture);
            painter.drawPixmap(top->mapFromGlobal(popup.pos()), popup.grab());
        }
        saved = picture.save(QString::fromStdString(path), "PNG");
        popup.hide();
        return 0;
    }

    // A right click on the list's cell, as a person makes it on the peer.
    void RightClick(QTableView* view, const QRect& cell)
    {
        QWidget* top = qtpresenter::PeerOf(m_frame)->window();
        m_click = view->viewport()->mapTo(top, cell.center());
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cell.center());
    }

    std::string path;
    std::vector<HWND> owners;
    std::vector<MenuItemShown> items;
    bool saved = false;

private:
    HWND m_frame;
    QPoint m_click;
};

// A catalog window in a frame of its own. The test makes the frame, the
// plug-in and the catalog; the fixture lays the catalog's windows out and
// takes everything down in the right order.
template <class Plugin, class Catalog>
class CatalogFramePresenter : public FramePresenter<Plugin>
{
protected:
    using Frame = FramePresenter<Plugin>;
    using Frame::frame_;
    using Frame::MakeFrame;
    using Frame::plugin_;
    using Frame::Pump;
    using Frame::ShowFrame;

    // The frame in the window's language and size, after the table window's
    // class is registered as the program registers it.
    void OpenFrame(const char* windowClass, const char* title)
    {
        SetThreadLocale(MAKELCID(language_, SORT_DEFAULT));
        template_test::RegisterWindowClasses();
        ASSERT_NE(MakeFrame(windowClass, title, width_, height_), nullptr);
    }

    // The catalog reads the rows as a table reply, from its start, as a
    // reply arrives.
    void LoadRows(const CAlert& rows, int count)
    {
        CAlert reply(rows.get_data(), rows.get_size());
        ASSERT_TRUE(catalog_->OnGetTableReply(catalog_->GetCatalogReqInfo(), reply, count));
    }

    // The plug-in connected, with the frame as the program's windows.
    void ConnectPlugin()
    {
        plugin_ = std::make_unique<Plugin>();
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = korrin_test::RecordingProgram();
        _MODULE module;
        module.programHandle = 12;
        module.firstWindow = frame_;
        module.secondWindow = frame_;
        plugin_->Init(&out, &program, &module, nullptr, true);
        plugin_->OnConnect();
    }

    // The catalog's window in the frame, under that title.
    bool ShowCatalog(const char* title)
    {
        _SHOW_CATALOG_PARAMS params;
        params.parent = frame_;
        params.title = title;
        return catalog_->ShowWndCatalog(&params, nullptr);
    }

    // The rows read as the table's reply, the catalog's window in the frame
    // under that title with its filter bar over the list, and the frame shown.
    void ShowRows(const CAlert& rows, int count, const char* title)
    {
        ASSERT_NO_FATAL_FAILURE(LoadRows(rows, count));
        ASSERT_TRUE(ShowCatalog(title));
        LayListUnderFilters(false);
        ShowFrame();
    }

    // The catalog's windows in the frame as the program lays them in a tab:
    // the filter bar over the top, the edit panel at the foot, the table
    // between (velcore::LayOutCatalog); with hidePanel the edit panel is
    // hidden so the list has the frame to itself.
    void LayListUnderFilters(bool hidePanel)
    {
        CDlgCatalog* panel = catalog_->GetDlgEdit();
        HWND form = panel != nullptr ? panel->GetHwnd() : nullptr;
        if (hidePanel && form != nullptr)
            ShowWindow(form, SW_HIDE);
        LayOut(hidePanel ? nullptr : form);
    }

    // The same with the edit panel shown.
    void LayPanelUnderList()
    {
        CDlgCatalog* panel = catalog_->GetDlgEdit();
        HWND form = panel != nullptr ? panel->GetHwnd() : nullptr;
        if (form != nullptr)
            ShowWindow(form, SW_SHOW);
        LayOut(form);
    }

    // The bar and the panel are made inside the table window; the program
    // gives them places of their own beside the table, in the tab.
    void LayOut(HWND form)
    {
        velcore::CatalogWindows windows;
        windows.table = catalog_->GetTable()->GetHwnd();
        if (CDlgFilters* filters = catalog_->GetDlgFilters(); filters != nullptr && filters->GetHwnd())
        {
            windows.filters = filters->GetHwnd();
            if (GetParent(windows.filters) != frame_)
                SetParent(windows.filters, frame_);
        }
        if (form != nullptr)
        {
            windows.form = form;
            char parentClass[64] = {};
            GetClassNameA(GetParent(form), parentClass, sizeof parentClass);
            if (GetParent(form) != frame_ && std::string(parentClass) != velcore::kFormPaneClass)
                SetParent(form, frame_);
        }
        velcore::LayOutCatalog(frame_, windows);
    }

    void TearDown() override
    {
        if (catalog_ != nullptr)
            plugin_->RemoveCatalog(catalog_.get());
        catalog_.reset();
        Frame::TearDown();
    }

    HWND List() const { return catalog_->GetTable()->GetListWnd(); }
    QTableView* ListPeer() const { return qtpresenter::testing::PresenterTest::PeerAs<QTableView>(List()); }
    // A person's click on a cell of the list's peer (row and column of the
    // peer's model), its messages handled; false when the cell is not shown.
    bool ClickCellPeer(int row, int column)
    {
        QTableView* view = ListPeer();
        if (view == nullptr)
            return false;
        const QRect cell = view->visualRect(view->model()->index(row, column));
        if (!cell.isValid())
            return false;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        Pump();
        return true;
    }
    // A person's click on the peer's cell (row, column) reaches the table
    // as the list's selection notice of that row.
    void ExpectClickSelectsRow(QTableView* view, int row, int column)
    {
        std::vector<ROWVANE_NOTIFY> heard;
        ASSERT_NO_FATAL_FAILURE(ClickCellHeard(catalog_->GetTable()->GetHwnd(), view, row, column, heard));
        auto selection = std::find_if(heard.begin(), heard.end(),
                                      [](const ROWVANE_NOTIFY& n) { return n.code == ROWVANE_N_SELCHANGE; });
        ASSERT_NE(selection, heard.end()) << "no selection notice reached the table";
        EXPECT_EQ(selection->row, GetNFixedRows(List()) + row);
        EXPECT_EQ(RowvaneNotifyList(&*selection), List());
    }

    std::unique_ptr<Catalog> catalog_;
    // The window's language and size (the layout cases vary them).
    LANGID language_ = 1033;
    int width_ = 1000;
    int height_ = 300;
};
// A catalog window as a person first meets it: in either language, at the
// program's starting size and at the smallest screen it is meant for.
struct WindowCase
{
    LANGID language;
    int width;
    int height;
};

inline const auto kWindowCases = ::testing::Values(WindowCase{1033, 1024, 700}, WindowCase{1049, 1024, 700},
                                                   WindowCase{1033, 992, 647}, WindowCase{1049, 992, 647});

inline std::string CaseName(const WindowCase& shown, const std::string& separator)
{
    return std::to_string(shown.language) + separator + std::to_string(shown.width) + "x" +
           std::to_string(shown.height);
}

inline std::string CaseTestName(const ::testing::TestParamInfo<WindowCase>& info)
{
    return CaseName(info.param, "_");
}

inline void PrintTo(const WindowCase& shown, std::ostream* out)
{
    *out << shown.language << " at " << shown.width << "x" << shown.height;
}
// A catalog fixture's window with its edit form under the list, in either
// language at the sizes a person starts with: every text fits and the list
// keeps its rows (the picture's layout check says so).
template <class Fixture>
class LayoutCases : public Fixture, public ::testing::WithParamInterface<WindowCase>
{
protected:
    void SetUp() override
    {
        this->language_ = this->GetParam().language;
        this->width_ = this->GetParam().width;
        this->height_ = this->GetParam().height;
        Fixture::SetUp();
    }
    void ShowWithFormUnderList(const std::string& picture)
    {
        this->LayPanelUnderList();
        this->Pump();
        ASSERT_NE(this->ListPeer(), nullptr);
        this->Shot(this->frame_, picture + "-" + CaseName(this->GetParam(), "-"));
    }
};
} // namespace korrin_presenter

// The layout cases of one catalog fixture, under FixtureLayout.
#define KORRIN_LAYOUT_CASES(Fixture, picture)                                                                    \
    class Fixture##Layout : public korrin_presenter::LayoutCases<Fixture>                                        \
    {                                                                                                            \
    };                                                                                                           \
    TEST_P(Fixture##Layout, EveryTextFitsAndTheListShowsItsRows)                                                 \
    {                                                                                                            \
        ShowWithFormUnderList(picture);                                                                          \
    }                                                                                                            \
    INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, Fixture##Layout, korrin_presenter::kWindowCases,                \
                             korrin_presenter::CaseTestName)

