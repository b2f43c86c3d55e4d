// What the catalog-template tests share: a firms catalog over the template
// with one text column and an edit panel that records what it is handed,
// the same catalog keeping its rows current from pushed changes, and the
// plug-in with a host window for the catalog's table window.
#pragma once

#include "kit/CatalogTemplate.h"
#include "FirmsOnTemplate.h"
#include "KorrinTestSupport.h"

#include "Domain/CInfoFirm.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace template_test
{
using korrin_test::FIRMS_TITLE;
using korrin_test::FIRMS_TYPE;
inline constexpr const char* HOST_TITLE = "Firms #1";

inline Mivo::CInfoFirm Firm(int id, const std::string& name)
{
    Mivo::CInfoFirm firm;
    firm.FirmId = id;
    firm.FirmName = name;
    return firm;
}

// The rows of a GetTable reply: one nested alert per firm, to be read from
// the start as the plug-in hands them over.
inline CAlert Rows(const std::vector<Mivo::CInfoFirm>& firms)
{
    CAlert rows;
    for (const Mivo::CInfoFirm& firm : firms)
        rows << AlertOf(firm);
    return CAlert(rows.get_data(), rows.get_size());
}

// The plain panel, recording every record it is handed; it accepts or
// refuses as the test says.
class RecordingPanel : public CDlgEditNull
{
public:
    using CDlgEditNull::CDlgEditNull;

    bool SetInfo(const void* row, bool ask) override
    {
        const auto* firm = static_cast<const Mivo::CInfoFirm*>(row);
        handed.push_back(firm ? firm->FirmName : std::string("<none>"));
        asked.push_back(ask);
        return accept;
    }

    std::vector<std::string> handed;
    std::vector<bool> asked;
    bool accept = true;
};

class FirmCatalog : public korrin_test::FirmsOnTemplate
{
public:
    using FirmsOnTemplate::FirmsOnTemplate;

    // The catalog class's own panel, made the way the template makes its
    // plain one.
    CDlgCatalog* GetDlgEdit() override
    {
        if (!m_dlgEdit && ListWindow())
            m_dlgEdit = new RecordingPanel(this, m_request, m_globalInfo);
        return CCatalog::GetDlgEdit();
    }

    RecordingPanel* Panel() { return dynamic_cast<RecordingPanel*>(m_dlgEdit); }
    int SavedRow() const { return m_savedRow; }
    bool LastSendResult() const { return m_lastSendResult; }
    void SetLastSendResult(bool value) { m_lastSendResult = value; }
    const void* Selected() const { return SelectedObject(); }

    // The shown firms in display order.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        HWND list = ListWindow();
        if (!list)
            return names;
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            const auto* firm = reinterpret_cast<const Mivo::CInfoFirm*>(GetUserDataByCurrentRow(list, row));
            names.push_back(firm == &EmptyRow() ? std::string("<empty>") : firm ? firm->FirmName : "<no datum>");
        }
        return names;
    }
    // The selected firm's name, "" for none.
    std::string SelectedName() const
    {
        const auto* firm = static_cast<const Mivo::CInfoFirm*>(SelectedObject());
        return firm ? firm->FirmName : std::string();
    }
    void Select(int row) { m_wndTable->SetSelectedRow(row, 1); }

    int notices = 0;
};

// The firms catalog of a class that keeps its rows current from pushed
// changes, as the catalogs that do so are written: its own store first,
// then the list by the template's rule.
class FollowingFirmCatalog : public FirmCatalog
{
public:
    using FirmCatalog::FirmCatalog;

    void OnChangeNotification(const ChangeNotification* notification) override
    {
        ++notices;
        if (notification == nullptr)
            return;
        const int action = notification->GetActionType();
        if (action == ChangeNotification::_DELETE)
        {
            auto found = m_objects.find(notification->GetKey());
            if (found == m_objects.end())
                return;
            ApplyChangeToList(&found->second, action);
            m_objects.erase(found);
            return;
        }
        std::unique_ptr<IDomain> copy(notification->GetDomainObjectCopy());
        const auto* firm = dynamic_cast<const Mivo::CInfoFirm*>(copy.get());
        if (firm == nullptr)
            return;
        const auto stored = m_objects.insert_or_assign(firm->GetUniqueKey(), *firm).first;
        ApplyChangeToList(&stored->second, action);
    }
};

// A host window that names itself the active catalog window.
inline LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_MDIGETACTIVE)
        return reinterpret_cast<LRESULT>(hwnd);
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

inline void RegisterWindowClasses()
{
    WNDCLASSA wc{};
    if (!GetClassInfoA(korrin_test::TestModule(), g_szWndClassNameTable, &wc))
    {
        wc.lpfnWndProc = &WndProc;
        wc.hInstance = korrin_test::TestModule();
        wc.lpszClassName = g_szWndClassNameTable;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassA(&wc);
    }
    WNDCLASSA host{};
    if (!GetClassInfoA(korrin_test::TestModule(), "TemplateTestHost", &host))
    {
        host.lpfnWndProc = &HostProc;
        host.hInstance = korrin_test::TestModule();
        host.lpszClassName = "TemplateTestHost";
        RegisterClassA(&host);
    }
}

// The visible host window of the catalogs (the classes registered first),
// width pixels wide and 600 high.
inline HWND CreateHost(int width)
{
    RegisterWindowClasses();
    return CreateWindowExA(0, "TemplateTestHost", HOST_TITLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width, 600,
                           nullptr, nullptr, korrin_test::TestModule(), nullptr);
}

// The catalog's window shown in the host under HOST_TITLE.
inline bool ShowInHost(CCatalog& catalog, HWND host)
{
    _SHOW_CATALOG_PARAMS params;
    params.parent = host;
    params.title = HOST_TITLE;
    return catalog.ShowWndCatalog(&params, nullptr);
}

// The catalogs a test makes on a plug-in: each is made with the plug-in's
// global info and joins its list at once (replies reach it); Clear takes
// them out of the list and deletes them, before the plug-in goes.
class PluginCatalogs
{
public:
    template <class Catalog, class Plugin, class... Args>
    Catalog& Make(Plugin& plugin, Args&&... args)
    {
        return Adopt(plugin, new Catalog(plugin.GetPluginGlobalInfo(), std::forward<Args>(args)...));
    }
    // A catalog made elsewhere (a factory's), from here on as one made here.
    template <class Catalog, class Plugin>
    Catalog& Adopt(Plugin& plugin, Catalog* catalog)
    {
        plugin.AddCatalog(catalog);
        m_catalogs.push_back(std::unique_ptr<ICatalog>(catalog));
        return *catalog;
    }
    template <class Plugin>
    void Clear(Plugin& plugin)
    {
        for (auto& catalog : m_catalogs)
            plugin.RemoveCatalog(catalog.get());
        m_catalogs.clear();
    }

private:
    std::vector<std::unique_ptr<ICatalog>> m_catalogs;
};

// The plug-in, started without the server exchange and connected, with a
// visible host window hostWidth pixels wide for its catalogs and panels.
class HostedPluginTest : public korrin_test::KorrinModelTest
{
protected:
    explicit HostedPluginTest(int hostWidth = 800) : m_hostWidth(hostWidth) {}

    void SetUp() override
    {
        KorrinModelTest::SetUp();
        host = CreateHost(m_hostWidth);
        korrin_test::TestMivo::Launch launch;
        launch.window = host;
        plugin.StartAs(launch);
    }

    // After the test's own catalogs and panels are gone.
    void TearDown() override
    {
        DestroyWindow(host);
        KorrinModelTest::TearDown();
    }

    korrin_test::TestMivo plugin;
    HWND host = nullptr;

private:
    int m_hostWidth;
};

// The hosted plug-in standing as the process's plug-in (the panels reach
// it, as in the program), with the catalogs the test makes on it: they go
// before the plug-in does, which then gives the place back.
class ProcessPluginTest : public HostedPluginTest
{
protected:
    using HostedPluginTest::HostedPluginTest;

    void SetUp() override
    {
        HostedPluginTest::SetUp();
        m_previousPlugin = ThePlugin();
        SetThePlugin(&plugin);
    }
    void TearDown() override
    {
        m_catalogs.Clear(plugin);
        SetThePlugin(m_previousPlugin);
        HostedPluginTest::TearDown();
    }

    // A catalog made on the plug-in (not read yet), shown in the host.
    template <class Catalog>
    Catalog& Open()
    {
        Catalog& made = m_catalogs.Make<Catalog>(plugin, false);
        EXPECT_TRUE(ShowInHost(made, host));
        return made;
    }

    CPluginMivo* m_previousPlugin = nullptr;
    PluginCatalogs m_catalogs;
};

// One catalog of the test's class on a fixture with a plug-in and a host
// window (Base): OpenCatalog makes it with the plug-in's global info and the
// arguments given, joins it to the plug-in and shows it in the host; it
// leaves the plug-in and goes before the fixture does.
template <class Base, class Catalog>
class OneCatalogTest : public Base
{
protected:
    using Base::Base;

    template <class... Args>
    bool OpenCatalog(Args&&... args)
    {
        catalog = new Catalog(this->plugin.GetPluginGlobalInfo(), std::forward<Args>(args)...);
        this->plugin.AddCatalog(catalog);
        return ShowInHost(*catalog, this->host);
    }

    void TearDown() override
    {
        if (catalog)
        {
            this->plugin.RemoveCatalog(catalog);
            delete catalog;
            catalog = nullptr;
        }
        Base::TearDown();
    }

    Catalog* catalog = nullptr;
};

// The plug-in with a host window; catalogs made here join the plug-in's
// list and leave it before they are deleted.
class TemplateModelTest : public HostedPluginTest
{
protected:
    void TearDown() override
    {
        while (!catalogs.empty())
            Close(catalogs.back());
        HostedPluginTest::TearDown();
    }

    template <class Catalog = FirmCatalog>
    Catalog* Make(bool queryNow = false)
    {
        auto* catalog = new Catalog(plugin.GetPluginGlobalInfo(), queryNow);
        plugin.AddCatalog(catalog);
        catalogs.push_back(catalog);
        return catalog;
    }

    void Close(FirmCatalog* catalog)
    {
        plugin.RemoveCatalog(catalog);
        delete catalog;
        catalogs.erase(std::remove(catalogs.begin(), catalogs.end(), catalog), catalogs.end());
    }

    bool Show(FirmCatalog* catalog) { return ShowInHost(*catalog, host); }

    // A GetTable reply to the catalog's own request, as the plug-in hands
    // it over: read, then refilled.
    static bool Reply(FirmCatalog* catalog, const std::vector<Mivo::CInfoFirm>& firms)
    {
        CAlert rows = Rows(firms);
        if (!catalog->OnGetTableReply(catalog->GetCatalogReqInfo(), rows, static_cast<int>(firms.size())))
            return false;
        catalog->Fill();
        return true;
    }

    static std::vector<Mivo::CInfoFirm> Numbered(int count)
    {
        std::vector<Mivo::CInfoFirm> firms;
        for (int i = 1; i <= count; ++i)
            firms.push_back(Firm(i, "F" + std::to_string(i)));
        return firms;
    }

    std::vector<FirmCatalog*> catalogs;
};
} // namespace template_test
