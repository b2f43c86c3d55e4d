// A plug-in of the program's end-to-end test built on the client core as
// the client plug-ins are: a CPluginZNT whose menu item "News agencies"
// opens a catalog over the server's table "NEWS" (one row per news agency:
// code and name, a filter bar above, an edit form below) in a tab of the
// program's main window.
#include "NewsCatalog.h"

#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/rights/MyRolePerms.h"

#include <afxwin.h>
#include <windows.h>

#include "win32ui/Resources.h"

#include <memory>
#include <vector>

namespace
{

constexpr int kMenu = 62000;
constexpr int kOpenNews = 62001;
constexpr int kNewsPermission = 130;

HINSTANCE PluginModule()
{
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&PluginModule));
}

class NewsPlugin : public CPluginZNT
{
public:
    NewsPlugin() : CPluginZNT(PluginModule(), "MIVO") {}

    long LoadCatalog(_SHOW_CATALOG_PARAMS*) override { return 0; }
    void UpdateMenuState(long) override {}
    int GetMenuResourceID() override { return kMenu; }
    CGlobalInfo* CreateGlobalInfo() override { return new CGlobalInfo(this, nullptr); }

    // A catalog whose window closed leaves the list; it is freed later (its
    // table window is still on its way out), at the next command or with
    // the plug-in.
    void DeleteCatalog(ICatalog* catalog) override
    {
        CPluginZNT::DeleteCatalog(catalog);
        if (catalog != nullptr)
            m_closed.emplace_back(catalog);
    }

    // The program's window for the command is the parent of the catalog
    // window the command opens (the program's host for it).
    long OnPluginMenuCommand(HWND window, int pluginMenuId) override
    {
        if (pluginMenuId != kOpenNews)
            return 0;
        m_closed.clear();
        // The form and the captions load from this library.
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        _SHOW_CATALOG_PARAMS params;
        params.parent = window != nullptr ? window : GetPluginModule().firstWindow;
        params.title = "News agencies";
        // One news catalog: a second choice shows the open one again.
        if (ICatalog* open = FindFirstCatalogByType(news_test::kNewsCatalogType))
            return static_cast<news_test::NewsCatalog*>(open)->ShowWndCatalog(&params, nullptr) ? 1 : 0;
        if (!MyRolePerms::Instance().IsInitialized())
            MyRolePerms::Instance().RequestServer();
        auto* catalog = new news_test::NewsCatalog(GetPluginGlobalInfo(), kNewsPermission);
        if (!AddAndShowCatalog(catalog, &params, nullptr))
        {
            RemoveCatalog(catalog);
            delete catalog;
            return 0;
        }
        catalog->QueryCatalog(true);
        return 1;
    }

private:
    std::vector<std::unique_ptr<ICatalog>> m_closed;
};

NewsPlugin g_plugin;

} // namespace

extern "C" __attribute__((visibility("default"))) void* PLUGIN_Init(_CLIENT2PL_FUNC* out,
                                                                    const _PL2CLIENT_FUNC* services, _MODULE* module,
                                                                    CZntPluginNameInfo* names)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return g_plugin.Init(out, services, module, names, false);
}
