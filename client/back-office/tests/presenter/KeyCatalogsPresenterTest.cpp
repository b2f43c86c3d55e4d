// The CryptoPro keys catalog window as an administrator sees it under the
// presenter: three keys of two users in the table's list, each cell's peer
// showing the model's own text (assign dates and times included); a click
// on a row's peer reaches the table as the list's selection notice and
// selects that key in the model; and a screenshot of the window for people
// to look at.
#include "CatalogCryptoKeys.h"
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
// Drives a CCatalogCryptoKeysCryptoPro in a frame window and compares the model's list, read with
// GetCellText and GetSelectedObject, with the QTableView that is its peer. The fixture starts the
// plug-in over the frame, hands the catalog one table reply, shows it and lays out its windows, so
// both tests begin from the same three rows. The model counts its fixed rows first and the peer
// does not, so a peer row is the model row less GetNFixedRows. The click test puts its own window
// procedure over the table window and collects the list's notices through g_heard.
constexpr const char* FRAME_CLASS = "AfxKorrinCryptoKeysFrame";
constexpr const char* FRAME_TITLE = "CryptoPro keys";

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// What the table window heard of its list.
struct Heard
{
    // Copies, since the message only lends a pointer to the sender's structure, which need not
    // outlive the call.
    std::vector<ROWVANE_NOTIFY> notices;
    // The table's own procedure: it gets every message after the listener has looked at it, and
    // goes back in place once the click is done.
    WNDPROC next = nullptr;
};
// A window procedure has no parameter for the test's state, so it finds the test's local Heard
// here.
Heard* g_heard = nullptr;

LRESULT CALLBACK ListenToList(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == ROWVANE_NOTIFY_MESSAGE && g_heard != nullptr && lParam != 0)
        g_heard->notices.push_back(*reinterpret_cast<const ROWVANE_NOTIFY*>(lParam));
    return CallWindowProcA(g_heard->next, hwnd, msg, wParam, lParam);
}

// One CRYPTO_KEY row as the server's reader lays it out.
void AddKey(CAlert& rows, int user, const std::string& first, const std::string& last, const std::string& subject,
            const std::string& hash, char disabled, const std::string& assign, const std::string& revoke)
{
    // The fields carry no names, so their order and types are the layout. The hash goes in twice:
    // for "a1f3" the row holds "40 11 a1f3" after the subject and the bare "a1f3" after the CA's
    // name. The validity dates are the same for each key; the assign and revoke times come from
    // the caller.
    CAlert row;
    row << user << first << std::string() << last << subject << ("40 11 " + hash) << std::string("Test CA Ltd") << hash
        << disabled << std::string("cryptopro") << 'n' << 'y' << 7201 << std::string("North Broker")
        << std::string("2026-01-15T00:00:00") << std::string("2028-01-15T00:00:00") << assign << revoke;
    rows << row;
}

class KeyCatalogsPresenter : public qtpresenter::testing::PresenterTest
{
protected:
    // A failed ASSERT here skips the test's body but not TearDown, which therefore has to cope
    // with a half-built fixture.
    void SetUp() override
    {
        PresenterTest::SetUp();
        // US English, so that text formatted by the thread's locale does not change with the
        // machine's settings.
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        RegisterWindowClass(FRAME_CLASS, &FrameProc, FaceBrush());
        template_test::RegisterWindowClasses();
        frame_ = CreateWindowExA(0, FRAME_CLASS, FRAME_TITLE, WS_OVERLAPPEDWINDOW, 40, 40, 1500, 300, nullptr, nullptr,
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

        // The catalog is built on the plug-in's global info, so the plug-in has to exist first and
        // go last.
        catalog_ = std::make_unique<CCatalogCryptoKeysCryptoPro>(plugin_->GetPluginGlobalInfo(), false);
        plugin_->AddCatalog(catalog_.get());
        CAlert rows;
        // User 5001 has two keys: the disabled one is revoked at 09:14, a minute before the other
        // is assigned at 09:15. An empty revoke string stands for a key not revoked.
        AddKey(rows, 5001, "Ivan", "Petrov", "CN=Ivan Petrov, O=North Broker", "a1f3", 'n', "2026-01-20T09:15:00", "");
        AddKey(rows, 5001, "Ivan", "Petrov", "CN=Ivan Petrov (old)", "77c0", 'y', "2025-03-02T11:00:00",
               "2026-01-20T09:14:00");
        AddKey(rows, 5002, "Anna", "Sidorova", "CN=Anna Sidorova, O=North Broker", "b2e9", 'n', "2026-02-01T14:30:45",
               "");
        // Built from the packed bytes, so reading begins at the first row. The 3 passed below is
        // the number of AddKey calls above and has to change with them.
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
            // Screen coordinates, so just the difference of bottom and top is of use: the bar's
            // height.
            GetWindowRect(filters->GetHwnd(), &bar);
            top = bar.bottom - bar.top;
            SetParent(filters->GetHwnd(), frame_);
            MoveWindow(filters->GetHwnd(), 0, 0, client.right, top, TRUE);
        }
        // With no filter bar, top is still 0 and the table fills the whole client area.
        MoveWindow(catalog_->GetTable()->GetHwnd(), 0, top, client.right, client.bottom - top, TRUE);
        ShowWindow(frame_, SW_SHOW);
        UpdateWindow(frame_);
        Pump();
    }

    void TearDown() override
    {
        // Null when SetUp stopped before making the catalog. Otherwise the plug-in lets go of the
        // catalog before it is destroyed.
        if (catalog_ != nullptr)
            plugin_->RemoveCatalog(catalog_.get());
        catalog_.reset();
        // IsWindow is false for a null handle too, so this also covers a frame that was never
        // created.
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        Pump();
        plugin_.reset();
        PresenterTest::TearDown();
    }

    HWND List() const { return catalog_->GetTable()->GetListWnd(); }
    // Finds a column by its header, so the tests do not depend on the column order. Gives -1 when
    // no header matches, which callers check before using the index.
    static int ColumnCaptioned(QTableView* view, const QString& caption)
    {
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == caption)
                return column;
        return -1;
    }
    QTableView* ListPeer() { return PeerAs<QTableView>(List()); }

    HWND frame_ = nullptr;
    std::unique_ptr<korrin_test::TestMivo> plugin_;
    std::unique_ptr<CCatalogCryptoKeysCryptoPro> catalog_;
};

TEST_F(KeyCatalogsPresenter, TheWindowShowsTheThreeKeysAsTheModelDoes)
{
    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    const int fixed = GetNFixedRows(List());
    ASSERT_EQ(GetNRows(List()) - fixed, 3);
    ASSERT_EQ(view->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column)
        {
            char text[256] = {};
            GetCellText(List(), fixed + row, column, text, sizeof text);
            EXPECT_EQ(view->model()->index(row, column).data(Qt::DisplayRole).toString(), QString::fromLocal8Bit(text))
                << row << "/" << column;
        }
    const int owner = ColumnCaptioned(view, "Certificate owner");
    ASSERT_GE(owner, 0) << "no \"Certificate owner\" column";
    std::vector<std::string> owners;
    for (int row = 0; row < 3; ++row)
        owners.push_back(view->model()->index(row, owner).data(Qt::DisplayRole).toString().toStdString());
    // The list's own order is not under test, so the owners are compared sorted. "CN=Ivan Petrov
    // (old)" comes before "CN=Ivan Petrov, O=North Broker" because a space sorts before a comma.
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (std::vector<std::string>{"CN=Anna Sidorova, O=North Broker", "CN=Ivan Petrov (old)",
                                                "CN=Ivan Petrov, O=North Broker"}));
    const int assignTime = ColumnCaptioned(view, "Assign time");
    ASSERT_GE(assignTime, 0);
    EXPECT_GE(ColumnCaptioned(view, "Revoke date"), 0);
    Shot(frame_, "cryptopro-keys-catalog");
}

TEST_F(KeyCatalogsPresenter, AClickOnARowPeerSelectsThatKey)
{
    Heard heard;
    g_heard = &heard;
    HWND table = catalog_->GetTable()->GetHwnd();
    heard.next =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(table, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListenToList)));
    ASSERT_NE(heard.next, nullptr);

    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    const int owner = ColumnCaptioned(view, "Certificate owner");
    ASSERT_GE(owner, 0);
    // Peer row 2 is the third key; the model knows the same row as fixed + 2.
    const QRect cell = view->visualRect(view->model()->index(2, owner));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    Pump();
    // The table's own procedure returns before the local Heard goes out of scope, so no later
    // message, such as those of TearDown, reaches the listener.
    SetWindowLongPtrA(table, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(heard.next));
    g_heard = nullptr;

    const int fixed = GetNFixedRows(List());
    // Other notices may come with the click; the first selection change is the one checked.
    auto selection = std::find_if(heard.notices.begin(), heard.notices.end(),
                                  [](const ROWVANE_NOTIFY& n) { return n.code == ROWVANE_N_SELCHANGE; });
    ASSERT_NE(selection, heard.notices.end()) << "no selection notice reached the table";
    EXPECT_EQ(selection->row, fixed + 2);
    const auto* selected = static_cast<const CInfoCryptoKey*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    // Ties the three views together: the object the model selected has the subject shown in the
    // clicked peer cell.
    EXPECT_EQ(QString::fromStdString(selected->m_subject),
              view->model()->index(2, owner).data(Qt::DisplayRole).toString());
    Shot(frame_, "cryptopro-keys-catalog-selected");
}
} // namespace
