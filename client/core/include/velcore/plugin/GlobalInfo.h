// The per-plug-in object that catalogs, windows, dialogs and report objects
// are given: they reach their plug-in through it without knowing its class.
// The plug-in base owns its one global info from Init on and destroys it
// after its catalogs and reports; the others keep plain pointers.
#pragma once

#include "velcore/plugin/PluginInterface.h"

#include <string>

class VELCORE_API CGlobalInfo
{
public:
    // Keeps the plug-in (not owned; it outlives this object) and takes the
    // creator (deleted with this object; may be null).
    CGlobalInfo(CPluginInterface* plugin, IRequestCreator* creator);
    CGlobalInfo(const CGlobalInfo&) = delete;
    CGlobalInfo& operator=(const CGlobalInfo&) = delete;
    virtual ~CGlobalInfo();
    // An emulated connection of a plug-in that works without a server.
    virtual bool GetConnectEmulation();

    // Both the plug-in object; the handle is PluginCallback's first argument.
    void* GetPluginHandle() const;
    CPluginInterface* GetPluginInfo() const;

    // A new request object of the type for the plug-in's current database
    // name, owned by the caller; null without a creator.
    IRequestInfo* CreateRequest(_CATALOG_TYPE type);

    _MODULE& GetPluginModule();
    const _MODULE& GetPluginModule() const;
    ZNT_FONT_SETTINGS* GetFontSettings();
    HINSTANCE GetHInst();
    int Connected();
    void DeleteDialog(void* dialog);
    void AddCatalog(ICatalog* catalog);
    void DeleteCatalog(ICatalog* catalog);
    void RemoveCatalog(ICatalog* catalog);
    void OnDestroy();
    void OnCatalogUpdated(_CATALOG_TYPE type, const void* data);
    bool QueryCatalog(IRequestInfo* request, bool synchronous, const _CATALOG_FILTER* filter, int forced);
    std::string GetDataBaseName();
    void RegisterAlert(const IRequestInfo* request);
    void UnRegisterAlert(unsigned number);
    long OnCreateCatalog(void* handle, _CREATE_CATALOG* record);
    HWND GetMdiActive();
    void ProcessPluginError(const char* text, HWND owner);

private:
    CPluginInterface* m_plugin;
    IRequestCreator* m_creator;
};
