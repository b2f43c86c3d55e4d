/*
 * Passes calls on to the plug-in interface given at construction, so that holders of this object
 * reach the plug-in's module, catalogs and requests through it. The plug-in pointer is borrowed
 * and, but for the two getters that merely hand it out, used without a null test; it must outlive
 * this object. The request creator is owned and goes with it.
 */
#include "velcore/plugin/GlobalInfo.h"

#include "velcore/requests/RequestInfo.h"

CGlobalInfo::CGlobalInfo(CPluginInterface* plugin, IRequestCreator* creator) : m_plugin(plugin), m_creator(creator)
{
}

CGlobalInfo::~CGlobalInfo()
{
    delete m_creator;
}

bool CGlobalInfo::GetConnectEmulation()
{
    return false;
}

void* CGlobalInfo::GetPluginHandle() const
{
    // The void pointer is made from a CPluginInterface pointer, so whoever casts it back must go
    // through that type first, as CPluginZNT::PluginCallback does.
    return m_plugin;
}

CPluginInterface* CGlobalInfo::GetPluginInfo() const
{
    return m_plugin;
}

IRequestInfo* CGlobalInfo::CreateRequest(_CATALOG_TYPE type)
{
    // Without a creator no request can be made and the caller gets null; otherwise the creator is
    // given the plug-in's database name along with the catalog type.
    if (!m_creator)
        return nullptr;
    return m_creator->CreateRequestInfo(type, GetDataBaseName());
}

_MODULE& CGlobalInfo::GetPluginModule()
{
    return m_plugin->GetPluginModule();
}

const _MODULE& CGlobalInfo::GetPluginModule() const
{
    return m_plugin->GetPluginModule();
}

ZNT_FONT_SETTINGS* CGlobalInfo::GetFontSettings()
{
    return m_plugin->GetFontSettings();
}

HINSTANCE CGlobalInfo::GetHInst()
{
    return m_plugin->GetHInst();
}

int CGlobalInfo::Connected()
{
    return m_plugin->Connected();
}

void CGlobalInfo::DeleteDialog(void* dialog)
{
    m_plugin->DeleteDialog(dialog);
}

void CGlobalInfo::AddCatalog(ICatalog* catalog)
{
    m_plugin->AddCatalog(catalog);
}

void CGlobalInfo::DeleteCatalog(ICatalog* catalog)
{
    m_plugin->DeleteCatalog(catalog);
}

void CGlobalInfo::RemoveCatalog(ICatalog* catalog)
{
    m_plugin->RemoveCatalog(catalog);
}

void CGlobalInfo::OnDestroy()
{
    m_plugin->OnDestroy();
}

void CGlobalInfo::OnCatalogUpdated(_CATALOG_TYPE type, const void* data)
{
    m_plugin->OnCatalogUpdated(type, data);
}

bool CGlobalInfo::QueryCatalog(IRequestInfo* request, bool synchronous, const _CATALOG_FILTER* filter, int forced)
{
    return m_plugin->QueryCatalog(request, synchronous, filter, forced);
}

std::string CGlobalInfo::GetDataBaseName()
{
    return m_plugin->GetDataBaseName();
}

void CGlobalInfo::RegisterAlert(const IRequestInfo* request)
{
    m_plugin->RegisterAlert(request);
}

void CGlobalInfo::UnRegisterAlert(unsigned number)
{
    m_plugin->UnRegisterAlert(number);
}

long CGlobalInfo::OnCreateCatalog(void* handle, _CREATE_CATALOG* record)
{
    return m_plugin->OnCreateCatalogImpl(handle, record);
}

HWND CGlobalInfo::GetMdiActive()
{
    return m_plugin->GetMdiActive();
}

void CGlobalInfo::ProcessPluginError(const char* text, HWND owner)
{
    m_plugin->ProcessPluginError(text, owner);
}
