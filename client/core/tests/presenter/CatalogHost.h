// A small client program for the catalog presenter tests: a main window
// ("Tarvel" in its title, "Afx" in its class name, as the client core looks
// for the program's main window) holding one catalog host, a plug-in built
// on the client core whose services table lays the catalog out (filter bar
// above the table, edit form below) and records the window titles it is
// given, and the program's message filter: each message is offered to the
// catalog first, as the program does.
#pragma once

#include "win32ui/testing/ProgramFileTurn.h"
#include "NewsCatalog.h"
#include "PresenterFixture.h"

#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/PluginZNT.h"

#include "win32ui/Resources.h"

#include <map>
#include <string>

namespace news_test
{

// What the program was told, and what it lays out.
struct ProgramSide
{
    HWND frame = nullptr;
    HWND host = nullptr;
    _CREATE_CATALOG shown;
    int created = 0;
    std::map<HWND, std::string> titles;

    static ProgramSide& Instance()
    {
        static ProgramSide side;
        return side;
    }

    void Layout()
    {
        RECT area{};
        GetClientRect(host, &area);
        auto height = [](HWND window)
        {
            RECT rc{};
            return IsWindow(window) && GetWindowRect(window, &rc) ? static_cast<int>(rc.bottom - rc.top) : 0;
        };
        const int top = height(shown.filters);
        const int bottom = height(shown.editDialog);
        if (IsWindow(shown.filters))
            MoveWindow(shown.filters, 0, 0, area.right, top, TRUE);
        if (IsWindow(shown.editDialog))
            MoveWindow(shown.editDialog, 0, area.bottom - bottom, area.right, bottom, TRUE);
        if (IsWindow(shown.table))
            MoveWindow(shown.table, 0, top, area.right, area.bottom - top - bottom, TRUE);
    }
};

inline LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ProgramSide& side = ProgramSide::Instance();
    switch (msg)
    {
    case WM_MDIGETACTIVE:
        // The one catalog host is the active child.
        return reinterpret_cast<LRESULT>(side.host);
    case WM_SIZE:
        if (IsWindow(side.host))
            MoveWindow(side.host, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

inline LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE)
    {
        ProgramSide::Instance().Layout();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

inline long CreateCatalogService(void*, _CREATE_CATALOG* record)
{
    ProgramSide& side = ProgramSide::Instance();
    if (record == nullptr || !IsWindow(record->table))
        return -1;
    side.shown = *record;
    ++side.created;
    for (HWND dialog : {record->filters, record->editDialog})
        if (IsWindow(dialog))
        {
            SetParent(dialog, side.host);
            ShowWindow(dialog, SW_SHOW);
        }
    side.Layout();
    return 0;
}

// The program shows the catalog's title ("Edit (News agencies)") in its
// main window's caption.
inline void SetWindowTitleService(HWND window, const std::string& title)
{
    ProgramSide& side = ProgramSide::Instance();
    side.titles[window] = title;
    if (IsWindow(side.frame))
        SetWindowTextA(side.frame, ("Tarvel - " + title).c_str());
}

inline HINSTANCE TestModule()
{
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&TestModule));
}

class HostPlugin : public CPluginZNT
{
public:
    HostPlugin() : CPluginZNT(TestModule(), "MIVO") {}
    long LoadCatalog(_SHOW_CATALOG_PARAMS*) override { return 0; }
    void UpdateMenuState(long) override {}
    long OnPluginMenuCommand(HWND, int) override { return 0; }
    int GetMenuResourceID() override { return 0; }
    CGlobalInfo* CreateGlobalInfo() override { return new CGlobalInfo(this, nullptr); }
    const _CLIENT2PL_FUNC& Table() const { return m_pluginTable; }
};

// The fixture: the program's windows, the plug-in started and connected,
// and the news catalog shown with the rows given.
class CatalogHostTest : public qtpresenter::testing::PresenterTest
{
protected:
    // The find dialog keeps its place in "Tarvel.ini" of the program folder,
    // which the core's own tests beside take turns with.
    ProgramFileTurn tarvelIniTurn{"Tarvel.ini"};

    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        side_ = &ProgramSide::Instance();
        *side_ = ProgramSide();
        ASSERT_NE(RowvaneRegisterClass(nullptr), 0);
        // The program registers the table windows' class with the core's
        // procedure.
        RegisterWindowClass(g_szWndClassNameTable, &::WndProc, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        RegisterWindowClass("AfxPresenterFrame", &FrameProc, FaceBrush());
        RegisterWindowClass("PresenterCatalogHost", &HostProc, FaceBrush());
        side_->frame = CreateWindowExA(0, "AfxPresenterFrame", "Tarvel", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40,
                                       680, 440, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(side_->frame, nullptr);
        side_->host = CreateWindowExA(0, "PresenterCatalogHost", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10,
                                      10, side_->frame, nullptr, nullptr, nullptr);
        ASSERT_NE(side_->host, nullptr);

        _PL2CLIENT_FUNC program{};
        program.CLIENT_CreateCatalog = &CreateCatalogService;
        program.CLIENT_SetWindowTitle = &SetWindowTitleService;
        _MODULE module;
        module.firstWindow = side_->frame;
        module.secondWindow = side_->frame;
        std::snprintf(module.exeName, sizeof module.exeName, "%s", "tarvel");
        _CLIENT2PL_FUNC out{};
        plugin_ = std::make_unique<HostPlugin>();
        handle_ = plugin_->Init(&out, &program, &module, nullptr, true);
        ASSERT_NE(handle_, nullptr);
        plugin_->Table().EventNotify(handle_, EVENT_NOTIFY_CONNECT, 0, 0, 0);
    }
    void TearDown() override
    {
        // The table goes first, as a person closes the catalog: its end
        // destroys the catalog's dialogs beside it. (Inside the frame's own
        // destruction the window model refuses to destroy them early, and
        // the dialog objects would be gone before their windows.)
        if (side_ != nullptr && IsWindow(side_->shown.table))
            DestroyWindow(side_->shown.table);
        if (side_ != nullptr && IsWindow(side_->frame))
            DestroyWindow(side_->frame);
        Pump();
        // A closed catalog is out of the plug-in's list and the test's to
        // free; one still listed goes with the plug-in.
        if (owned_ != nullptr && plugin_->FindFirstCatalogByType(kNewsCatalogType) == owned_.get())
            owned_.release();
        owned_.reset();
        plugin_.reset();
        PresenterTest::TearDown();
    }

    // The catalog over the rows, shown in the host; the plug-in owns it.
    NewsCatalog* ShowCatalog(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        owned_ = std::make_unique<NewsCatalog>(plugin_->GetPluginGlobalInfo(), 0);
        NewsCatalog* catalog = owned_.get();
        catalog->SetRows(rows);
        _SHOW_CATALOG_PARAMS params;
        params.parent = side_->host;
        params.title = "News agencies";
        EXPECT_EQ(plugin_->AddAndShowCatalog(catalog, &params, nullptr), 1);
        ShowWindow(side_->frame, SW_SHOW);
        RECT rc{};
        GetClientRect(side_->frame, &rc);
        MoveWindow(side_->host, 0, 0, rc.right, rc.bottom, TRUE);
        HostPump(catalog);
        return catalog;
    }

    // The program's loop: the plug-in sees each message first (its dialogs
    // and catalogs), then a modeless dialog gets its keys.
    void HostPump(ICatalog*)
    {
        for (int round = 0; round < 4; ++round)
        {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                if (plugin_->DlgProcessMessage(&msg))
                    continue;
                HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
                char name[16] = {};
                if (root != nullptr && GetClassNameA(root, name, sizeof name) > 0 && std::string(name) == "#32770" &&
                    IsDialogMessageA(root, &msg))
                    continue;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Pump();
        }
    }

    ProgramSide* side_ = nullptr;
    std::unique_ptr<HostPlugin> plugin_;
    std::unique_ptr<NewsCatalog> owned_;
    void* handle_ = nullptr;
};

} // namespace news_test
