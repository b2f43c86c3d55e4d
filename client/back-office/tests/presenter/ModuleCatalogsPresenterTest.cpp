// The client modules catalog window as an administrator sees it under the
// presenter: four client modules (and a technological one it leaves out)
// in the table's list, each cell's peer showing the model's own text; a
// click on a row's peer reaches the model as the list's selection notice;
// and a screenshot of the window for people to look at.
#include "CatalogTemplateTestSupport.h"
#include "CatalogUserMivoModules.h"
#include "DlgMivoModules.h"
#include "KorrinTestSupport.h"
#include "PresenterFixture.h"

#include "velcore/RequestInfo.h"

#include <rowvane.h>

#include <QTableView>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
// Runs a CCatalogUserMivoModules in a frame window and checks its list against the QTableView that
// is the list's peer, then checks that a click reaches the edit panel. The fixture starts the
// plug-in, feeds the catalog three table replies in turn (modules, permissions, values), then
// places the edit panel at the bottom of the frame and the table above it. The tests read model
// rows at an offset of GetNFixedRows from the peer's rows. A selection gets from the table to the
// panel on a timer tick, which the second test sends by hand.
constexpr const char* FRAME_CLASS = "AfxKorrinModulesFrame";
constexpr const char* FRAME_TITLE = "Client modules";

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ModuleCatalogsPresenter : public qtpresenter::testing::PresenterTest
{
protected:
    // A failed ASSERT in this body skips the test but still runs TearDown, hence the checks there.
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        RegisterWindowClass(FRAME_CLASS, &FrameProc, FaceBrush());
        template_test::RegisterWindowClasses();
        frame_ = CreateWindowExA(0, FRAME_CLASS, FRAME_TITLE, WS_OVERLAPPEDWINDOW, 40, 40, 900, 520, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(frame_, nullptr);
        // Started before the catalog is made, because the catalog takes the plug-in's global info
        // in its constructor.
        plugin_ = std::make_unique<korrin_test::TestMivo>();
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = korrin_test::RecordingProgram();
        _MODULE module;
        module.programHandle = 12;
        module.firstWindow = frame_;
        module.secondWindow = frame_;
        plugin_->Init(&out, &program, &module, nullptr, true);
        plugin_->OnConnect();

        catalog_ = std::make_unique<CCatalogUserMivoModules>(plugin_->GetPluginGlobalInfo(), -1);
        plugin_->AddCatalog(catalog_.get());
        // The three replies of the chain, as they arrive.
        CAlert modules;
        AddRow(modules, 1905, 1072, 0, std::string("Terminal"), std::string("Trading terminal"));
        AddRow(modules, 3001, 7, 0, std::string("Charts"), std::string("Charts and indicators"));
        AddRow(modules, 3001, 8, 0, std::string("News"), std::string("News feed plugin"));
        AddRow(modules, 1607, 12, 0, std::string("Quotes"), std::string("Quotes component"));
        // The one row with 1 in its third field. The first test expects four rows from these five,
        // so this is the one the catalog leaves out.
        AddRow(modules, 1607, 9, 1, std::string("Gate"), std::string("Exchange gate"));
        Reply(30, "PLUGINS", modules, 5);
        CAlert perms;
        // Permission and value rows name a module with its two numbers the other way round: 7,
        // 3001 here is the Charts row, which begins 3001, 7 above. In the same way 1072, 1905
        // below is Terminal and 8, 3001 is News.
        AddRow(perms, 7, 3001, 2, std::string("Draw"));
        Reply(31, "PLUGIN_PERMS", perms, 1);
        CAlert values;
        AddRow(values, -1, 1072, 1905, 0, 2);
        AddRow(values, -1, 8, 3001, 0, 1);
        Reply(32, "USER_PP", values, 2);

        _SHOW_CATALOG_PARAMS params;
        params.parent = frame_;
        params.title = FRAME_TITLE;
        ASSERT_TRUE(catalog_->ShowWndCatalog(&params, nullptr));
        // The program lays the edit panel, at its own height, over the
        // tab's bottom and the table over the rest of the client area.
        RECT client{};
        GetClientRect(frame_, &client);
        int bottom = 0;
        if (CDlgCatalog* edit = catalog_->GetDlgEdit(); edit != nullptr && edit->GetHwnd())
        {
            RECT panel{};
            // Gives screen coordinates, so the panel's height is taken as a difference.
            GetWindowRect(edit->GetHwnd(), &panel);
            // Capped at the client height so that the table's height below cannot go negative: a
            // panel of 600 in a client area of 480 gives bottom 480 and a table of height 0.
            bottom = std::min<int>(panel.bottom - panel.top, client.bottom);
            if (GetParent(edit->GetHwnd()) != frame_)
                SetParent(edit->GetHwnd(), frame_);
            MoveWindow(edit->GetHwnd(), 0, client.bottom - bottom, client.right, bottom, TRUE);
            ShowWindow(edit->GetHwnd(), SW_SHOW);
        }
        // Without an edit panel bottom stays 0 and the table takes the whole client area.
        MoveWindow(catalog_->GetTable()->GetHwnd(), 0, 0, client.right, client.bottom - bottom, TRUE);
        catalog_->Fill();
        ShowWindow(frame_, SW_SHOW);
        UpdateWindow(frame_);
        Pump();
    }

    void TearDown() override
    {
        // The catalog leaves the plug-in's list before it is destroyed, and the plug-in itself
        // goes last, after the frame.
        if (catalog_ != nullptr)
            plugin_->RemoveCatalog(catalog_.get());
        catalog_.reset();
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        Pump();
        plugin_.reset();
        PresenterTest::TearDown();
    }

    // Packs the fields in argument order: AddRow(perms, 7, 3001, 2, name) becomes (((row << 7) <<
    // 3001) << 2) << name. Each argument's type picks the operator used, which is why callers wrap
    // literals in std::string.
    template <class... Fields>
    static void AddRow(CAlert& rows, const Fields&... fields)
    {
        CAlert row;
        (row << ... << fields);
        rows << row;
    }
    // Delivers one reply as if the catalog had asked for the table itself. The count has to match
    // the rows packed: 5, 1 and 2 for the three calls in SetUp.
    void Reply(int type, const char* table, const CAlert& rows, int count)
    {
        CRequestInfo request(type, "MIVO", "", table, static_cast<const ICatalog*>(catalog_.get()));
        // A fresh CAlert over the packed bytes, so reading begins at the first row.
        CAlert reply(rows.get_data(), rows.get_size());
        ASSERT_TRUE(catalog_->OnGetTableReply(&request, reply, count));
    }

    HWND List() const { return catalog_->GetTable()->GetListWnd(); }
    QTableView* ListPeer() { return PeerAs<QTableView>(List()); }

    HWND frame_ = nullptr;
    std::unique_ptr<korrin_test::TestMivo> plugin_;
    std::unique_ptr<CCatalogUserMivoModules> catalog_;
};
} // namespace

TEST_F(ModuleCatalogsPresenter, TheWindowShowsTheClientModulesAsTheModelDoes)
{
    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    const int fixed = GetNFixedRows(List());
    ASSERT_EQ(GetNRows(List()) - fixed, 4) << "the technological module is left out";
    ASSERT_EQ(view->model()->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column)
        {
            char text[256] = {};
            GetCellText(List(), fixed + row, column, text, sizeof text);
            EXPECT_EQ(view->model()->index(row, column).data(Qt::DisplayRole).toString(), QString::fromLocal8Bit(text))
                << row << "/" << column;
        }
    // Collected as a list so that a missing header is reported together with those that are there.
    // Their order is not checked.
    QStringList headers;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        headers << view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_TRUE(headers.contains("Type")) << headers.join(",").toStdString();
    EXPECT_TRUE(headers.contains("Description")) << headers.join(",").toStdString();
    EXPECT_TRUE(headers.contains("Available")) << headers.join(",").toStdString();
    Shot(frame_, "client-modules-catalog");
}

TEST_F(ModuleCatalogsPresenter, AClickOnARowPeerSelectsThatModule)
{
    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    // Row 2 is the third module in the list's own order; column 1 is the text compared again after
    // the click.
    const QRect cell = view->visualRect(view->model()->index(2, 1));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    Pump();
    const int fixed = GetNFixedRows(List());
    // The table counts the fixed rows as well, so peer row 2 is its row fixed + 2.
    EXPECT_EQ(catalog_->GetTable()->GetSelectedRow(), fixed + 2);
    const auto* selected = static_cast<const CInfoMivoModule*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    char text[256] = {};
    GetCellText(List(), fixed + 2, 1, text, sizeof text);
    // The click may select the row but must not change what it shows, in the model or in the peer.
    EXPECT_EQ(view->model()->index(2, 1).data(Qt::DisplayRole).toString(), QString::fromLocal8Bit(text));

    // A click on the charts plug-in shows it in the edit panel with its one
    // permission.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    // The click has to be handled before the timer tick below, or there would be no new selection
    // to hand on.
    Pump();
    // The table hands a selection change on when its timer fires; the test
    // delivers the tick itself instead of waiting for it.
    SendMessageA(catalog_->GetTable()->GetHwnd(), WM_TIMER, TABLE_SELCHANGE_TIMER, 0);
    Pump();
    // Peer row 0 is the first row after the fixed ones.
    EXPECT_EQ(catalog_->GetTable()->GetSelectedRow(), fixed);
    CDlgCatalog* edit = catalog_->GetDlgEdit();
    ASSERT_NE(edit, nullptr);
    char module[256] = {};
    GetDlgItemTextA(edit->GetHwnd(), CDlgMivoModules::IDC_MODULE, module, sizeof module);
    // The panel shows the module's description, not its name "Charts", with a leading space and
    // the kind in brackets.
    EXPECT_STREQ(module, " Charts and indicators (Plugin)");
    Shot(frame_, "client-modules-catalog-selected");
}
