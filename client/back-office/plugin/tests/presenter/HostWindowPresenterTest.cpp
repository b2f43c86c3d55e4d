// The plug-in as an administrator meets it in the host program: the
// "MIVO server" menu merged into the main window's menu bar and the
// plug-in's toolbar under it, each button labelled with its command's menu
// text; a click on a button's peer reaches the main window as the model's
// own WM_COMMAND with the program's menu id of the button's command.
#include "tests/KorrinTestSupport.h"
#include "PresenterFixture.h"

#include <afxtoolbar.h>
#include <commctrl.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int COMMAND_USERS = 40009;
constexpr int COMMAND_KEYS = 40073;

// The administrator may do everything the plug-in offers.
class HostMivo : public korrin_test::TestMivo
{
public:
    void AllowAll() { m_disabledCommands.clear(); }
};

// What the main window heard of its toolbar.
struct Heard
{
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct Host
{
    HWND frame = nullptr;
    HWND toolbar = nullptr;
    std::vector<Heard> commands;

    static Host& Instance()
    {
        static Host host;
        return host;
    }
};

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Host& host = Host::Instance();
    switch (msg)
    {
    case WM_COMMAND:
        host.commands.push_back({msg, wParam, lParam});
        return 0;
    case WM_SIZE:
        if (IsWindow(host.toolbar))
            SendMessageA(host.toolbar, TB_AUTOSIZE, 0, 0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The menu text of the command in the menu bar, without the trailing dots
// of a command that asks for more.
std::string MenuText(HMENU bar, UINT appId)
{
    char text[256] = {};
    if (GetMenuStringA(bar, appId, text, sizeof text, MF_BYCOMMAND) <= 0)
        return {};
    std::string label = text;
    while (!label.empty() && label.back() == '.')
        label.pop_back();
    return label;
}

class KorrinHostWindow : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        korrin_test::Notices().clear();
        host_ = &Host::Instance();
        *host_ = Host();
        plugin_ = std::make_unique<HostMivo>();
        plugin_->StartOffline();
        plugin_->AllowAll();

        RegisterWindowClass("AfxKorrinHostFrame", &FrameProc, FaceBrush());
        host_->frame = CreateWindowExA(0, "AfxKorrinHostFrame", "Tarvel - administrator", WS_OVERLAPPEDWINDOW, 40, 40,
                                       1180, 180, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(host_->frame, nullptr);

        // The program's own "File" menu, then the plug-in's menu under the
        // title the plug-in gives.
        bar_ = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 1, "Exit");
        AppendMenuA(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
        HMENU merged = CreatePopupMenu();
        char title[64] = {};
        ASSERT_EQ(plugin_->CreateMenu(merged, title, sizeof title), 1);
        plugin_->UpdateMenuStates(merged);
        AppendMenuA(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(merged), title);
        ASSERT_TRUE(SetMenu(host_->frame, bar_));

        ASSERT_TRUE(plugin_->LoadToolBar(&toolbar_, &images_));
        host_->toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_TOP, 0, 0,
                                         0, 0, host_->frame, nullptr, nullptr, nullptr);
        ASSERT_NE(host_->toolbar, nullptr);
        SendMessageA(host_->toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        SendMessageA(host_->toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
        // The host labels each button with its command's menu text; the
        // keys button, whose commands are in its drop-down menu, says so.
        labels_.reserve(static_cast<std::size_t>(toolbar_.GetCount()));
        std::vector<TBBUTTON> buttons;
        for (int i = 0; i < toolbar_.GetCount(); ++i)
        {
            CMFCToolBarButton* button = toolbar_.GetButton(i);
            TBBUTTON b{};
            b.idCommand = static_cast<int>(button->m_nID);
            b.iBitmap = button->GetImage();
            if (button->IsSeparator())
            {
                b.fsStyle = BTNS_SEP;
                buttons.push_back(b);
                continue;
            }
            const bool dropDown = dynamic_cast<CMFCToolBarMenuButton*>(button) != nullptr;
            labels_.push_back(dropDown ? std::string("Keys") : MenuText(bar_, button->m_nID));
            b.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | (dropDown ? BTNS_DROPDOWN : 0);
            const int command = plugin_->FindPluginMenuIdByAppMenuId(b.idCommand);
            b.fsState = plugin_->IsCommandEnabled(command) ? TBSTATE_ENABLED : 0;
            b.iString = reinterpret_cast<INT_PTR>(labels_.back().c_str());
            buttons.push_back(b);
        }
        SendMessageA(host_->toolbar, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
        SendMessageA(host_->toolbar, TB_AUTOSIZE, 0, 0);
        ShowWindow(host_->frame, SW_SHOW);
        UpdateWindow(host_->frame);
        Pump();
    }
    void TearDown() override
    {
        if (IsWindow(host_->frame))
            DestroyWindow(host_->frame);
        Pump();
        plugin_.reset();
        PresenterTest::TearDown();
    }

    QMenuBar* BarPeer()
    {
        qtpresenter::Sync();
        QWidget* frame = qtpresenter::PeerOf(host_->frame);
        return frame != nullptr ? frame->findChild<QMenuBar*>() : nullptr;
    }

    Host* host_ = nullptr;
    std::unique_ptr<HostMivo> plugin_;
    HMENU bar_ = nullptr;
    CMFCToolBar toolbar_;
    CMFCToolBarImages images_;
    std::vector<std::string> labels_;
};

TEST_F(KorrinHostWindow, TheMainWindowShowsTheMergedMenuAndTheToolbar)
{
    // The bar's peer names what the model's bar names, "MIVO server" among
    // them, and the merged menu's items are the model's.
    QMenuBar* bar = BarPeer();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> tops = bar->actions();
    ASSERT_EQ(tops.size(), GetMenuItemCount(bar_));
    QMenu* mivo = nullptr;
    for (int i = 0; i < GetMenuItemCount(bar_); ++i)
    {
        char text[64] = {};
        GetMenuStringA(bar_, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(tops[i]->text(), QString::fromUtf8(text));
        if (std::string(text) == "MIVO server")
            mivo = tops[i]->menu();
    }
    ASSERT_NE(mivo, nullptr) << "the plug-in's menu is not on the bar";
    emit mivo->aboutToShow();
    qtpresenter::Sync();
    HMENU merged = GetSubMenu(bar_, 1);
    const QList<QAction*> items = mivo->actions();
    ASSERT_EQ(items.size(), GetMenuItemCount(merged));
    for (int i = 0; i < GetMenuItemCount(merged); ++i)
    {
        char text[128] = {};
        GetMenuStringA(merged, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(items[i]->text(), QString::fromUtf8(text)) << "item " << i;
    }

    // The toolbar: ten buttons, the second a separator, the keys button
    // with the key menu; every button under the program's id of its
    // command.
    ASSERT_EQ(SendMessageA(host_->toolbar, TB_BUTTONCOUNT, 0, 0), 10);
    const int users = plugin_->FindAppMenuIdByPluginMenuId(COMMAND_USERS);
    ASSERT_NE(users, -1);
    EXPECT_EQ(SendMessageA(host_->toolbar, TB_COMMANDTOINDEX, users, 0), 2);
    char label[64] = {};
    SendMessageA(host_->toolbar, TB_GETBUTTONTEXTA, users, reinterpret_cast<LPARAM>(label));
    EXPECT_STREQ(label, "Users");
    const int keys = toolbar_.CommandToIndex(static_cast<UINT>(plugin_->FindAppMenuIdByPluginMenuId(COMMAND_KEYS)));
    ASSERT_NE(keys, -1);
    auto* keyButton = dynamic_cast<CMFCToolBarMenuButton*>(toolbar_.GetButton(keys));
    ASSERT_NE(keyButton, nullptr);
    ASSERT_NE(keyButton->GetMenu(), nullptr);
    char first[64] = {};
    GetMenuStringA(keyButton->GetMenu(), 0, first, sizeof first, MF_BYPOSITION);
    EXPECT_STREQ(first, "MIVO keys");
    EXPECT_NE(qtpresenter::PeerOf(host_->toolbar), nullptr);
    Shot(host_->frame, "korrin-host-window");
}

TEST_F(KorrinHostWindow, AClickOnAToolbarPeerReachesTheMainWindowAsTheCommand)
{
    QWidget* peer = qtpresenter::PeerOf(host_->toolbar);
    ASSERT_NE(peer, nullptr);
    const int users = plugin_->FindAppMenuIdByPluginMenuId(COMMAND_USERS);
    const auto index = static_cast<WPARAM>(SendMessageA(host_->toolbar, TB_COMMANDTOINDEX, users, 0));
    RECT rc{};
    ASSERT_TRUE(SendMessageA(host_->toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc)));
    host_->commands.clear();
    QTest::mouseClick(peer, Qt::LeftButton, {}, QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    Pump();
    ASSERT_EQ(host_->commands.size(), 1u);
    const Heard& heard = host_->commands.front();
    EXPECT_EQ(LOWORD(heard.wParam), users);
    EXPECT_EQ(HIWORD(heard.wParam), BN_CLICKED);
    EXPECT_EQ(reinterpret_cast<HWND>(heard.lParam), host_->toolbar);
    // The program hands the id back to the plug-in as its own command.
    EXPECT_EQ(plugin_->FindPluginMenuIdByAppMenuId(LOWORD(heard.wParam)), COMMAND_USERS);
}

} // namespace
