// The security classes catalog window as an administrator sees it under the
// presenter: three classes in the table's list, each cell's peer showing the
// model's own text; a click on a row's peer reaches the table as the list's
// selection notice and selects that class in the model; and a screenshot of
// the window for people to look at.
#include "CatalogMivoClass.h"
#include "CatalogTemplateTestSupport.h"
#include "KorrinTestSupport.h"
#include "PresenterFixture.h"

#include <rowvane.h>

#include <QTableView>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* FRAME_CLASS = "AfxKorrinClassesFrame";
constexpr const char* FRAME_TITLE = "Security classes";

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// What the table window heard of its list.
struct Heard
{
    std::vector<ROWVANE_NOTIFY> notices;
    WNDPROC next = nullptr;
};
Heard* g_heard = nullptr;

LRESULT CALLBACK ListenToList(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == ROWVANE_NOTIFY_MESSAGE && g_heard != nullptr && lParam != 0)
        g_heard->notices.push_back(*reinterpret_cast<const ROWVANE_NOTIFY*>(lParam));
    return CallWindowProcA(g_heard->next, hwnd, msg, wParam, lParam);
}

// One class row of the table reply, with every part.
void AddClass(CAlert& rows, int id, const std::string& code, const std::string& name, int type, std::int64_t behavior,
              const std::string& disabled)
{
    CAlert row;
    row << id << code << name << std::string() << 3 << std::string("MOEX") << 0 << disabled << name << type << 0
        << behavior << std::int64_t{0};
    rows << row;
}

class ClassesCatalogPresenter : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        RegisterWindowClass(FRAME_CLASS, &FrameProc, FaceBrush());
        // The table window's class, as the program registers it.
        template_test::RegisterWindowClasses();
        frame_ = CreateWindowExA(0, FRAME_CLASS, FRAME_TITLE, WS_OVERLAPPEDWINDOW, 40, 40, 1300, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(frame_, nullptr);
        plugin_ = std::make_unique<korrin_test::TestMivo>();
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = korrin_test::RecordingProgram();
        _MODULE module;
        module.programHandle = 12;
        module.firstWindow = frame_;
        module.secondWindow = frame_;
        plugin_->Init(&out, &program, &module, nullptr, true);
        plugin_->OnConnect();

        catalog_ = std::make_unique<CCatalogMivoClass>(plugin_->GetPluginGlobalInfo(), false);
        plugin_->AddCatalog(catalog_.get());
        CAlert rows;
        AddClass(rows, 12, "SBR", "Shares of the first level", 1, 0x1, "n");
        AddClass(rows, 14, "FUT", "Futures", 3, 0x8 | 0x10, "n");
        AddClass(rows, 27, "OLD", "Retired bonds", 2, 0, "y");
        // Read from its start, as a reply arrives.
        CAlert reply(rows.get_data(), rows.get_size());
        ASSERT_TRUE(catalog_->OnGetTableReply(catalog_->GetCatalogReqInfo(), reply, 3));

        _SHOW_CATALOG_PARAMS params;
        params.parent = frame_;
        params.title = FRAME_TITLE;
        ASSERT_TRUE(catalog_->ShowWndCatalog(&params, nullptr));
        // The program lays the filter bar over the tab's top and the table
        // under it, over the rest of the client area.
        RECT client{};
        GetClientRect(frame_, &client);
        int top = 0;
        if (CDlgFilters* filters = catalog_->GetDlgFilters(); filters != nullptr && filters->GetHwnd())
        {
            RECT bar{};
            GetWindowRect(filters->GetHwnd(), &bar);
            top = bar.bottom - bar.top;
            // The bar is made inside the table window; the program gives it
            // a place of its own beside the table.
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
        Pump();
        plugin_.reset();
        PresenterTest::TearDown();
    }

    HWND List() const { return catalog_->GetTable()->GetListWnd(); }
    // The peer's column captioned "Class code", -1 when none is.
    static int CodeColumn(QTableView* view)
    {
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == "Class code")
                return column;
        return -1;
    }
    QTableView* ListPeer() { return PeerAs<QTableView>(List()); }

    HWND frame_ = nullptr;
    std::unique_ptr<korrin_test::TestMivo> plugin_;
    std::unique_ptr<CCatalogMivoClass> catalog_;
};

TEST_F(ClassesCatalogPresenter, TheWindowShowsTheThreeClassesAsTheModelDoes)
{
    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    const int fixed = GetNFixedRows(List());
    ASSERT_EQ(GetNRows(List()) - fixed, 3);
    ASSERT_EQ(view->model()->rowCount(), 3);
    // Every cell's peer shows the model's text, captions included.
    const int codeColumn = CodeColumn(view);
    ASSERT_GE(codeColumn, 0) << "no \"Class code\" column";
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column)
        {
            char text[256] = {};
            GetCellText(List(), fixed + row, column, text, sizeof text);
            EXPECT_EQ(view->model()->index(row, column).data(Qt::DisplayRole).toString(), QString::fromLocal8Bit(text))
                << row << "/" << column;
        }
    std::vector<std::string> codes;
    for (int row = 0; row < 3; ++row)
    {
        char cell[32] = {};
        GetCellText(List(), fixed + row, codeColumn, cell, sizeof cell);
        codes.push_back(cell);
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"FUT", "OLD", "SBR"}));
    Shot(frame_, "security-classes-catalog");
}

TEST_F(ClassesCatalogPresenter, AClickOnARowPeerSelectsThatClass)
{
    Heard heard;
    g_heard = &heard;
    HWND table = catalog_->GetTable()->GetHwnd();
    heard.next =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(table, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListenToList)));
    ASSERT_NE(heard.next, nullptr);

    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    const int codeColumn = CodeColumn(view);
    ASSERT_GE(codeColumn, 0);
    const QRect cell = view->visualRect(view->model()->index(2, codeColumn));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    Pump();
    SetWindowLongPtrA(table, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(heard.next));
    g_heard = nullptr;

    const int fixed = GetNFixedRows(List());
    auto selection = std::find_if(heard.notices.begin(), heard.notices.end(),
                                  [](const ROWVANE_NOTIFY& n) { return n.code == ROWVANE_N_SELCHANGE; });
    ASSERT_NE(selection, heard.notices.end()) << "no selection notice reached the table";
    EXPECT_EQ(selection->row, fixed + 2);
    EXPECT_EQ(RowvaneNotifyList(&*selection), List());
    // The model selected the class of the clicked row: its code is the
    // peer's text of that row.
    const auto* selected = static_cast<const CInfoSecClassInternal*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(QString::fromStdString(selected->m_code),
              view->model()->index(2, codeColumn).data(Qt::DisplayRole).toString());
    Shot(frame_, "security-classes-catalog-selected");
}
} // namespace
