// Placeholder bodies of the catalog controller: the controller's state and
// its layout versions are real, the window parts answer "nothing shown"
// until the catalog windows land.
#include "velcore/Catalog.h"

#include "velcore/PluginZNT.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace
{
// The layout version of each catalog's saved state, read and written from
// any thread; a catalog without an entry reads as 101. Made at load.
struct CatalogVersions
{
    std::mutex mutex;
    std::map<const CCatalog*, unsigned> versions;
};
CatalogVersions g_catalogVersions;
constexpr unsigned DEFAULT_CATALOG_VERSION = 101;
} // namespace

ICatalog::~ICatalog() = default;

CCatalog::CCatalog(CGlobalInfo* globalInfo, const void* emptyRow)
    : m_globalInfo(globalInfo), m_pluginHandle(globalInfo ? globalInfo->GetPluginHandle() : nullptr),
      m_pluginCallback(&CPluginZNT::PluginCallback), m_emptyRow(emptyRow)
{
}

CCatalog::~CCatalog()
{
    std::lock_guard<std::mutex> lock(g_catalogVersions.mutex);
    g_catalogVersions.versions.erase(this);
}

void CCatalog::QueryCatalog(bool forced)
{
    if (m_globalInfo)
        m_globalInfo->QueryCatalog(GetCatalogReqInfo(), forced, nullptr, 1);
}

void CCatalog::Fill()
{
}

void CCatalog::Clear()
{
    m_dataLoaded = false;
}

bool CCatalog::IsOwnRequest(const IRequestInfo*)
{
    return false;
}

void CCatalog::OnNotice(int, int)
{
}

CDlgCatalog* CCatalog::GetDlgEdit()
{
    return nullptr;
}

CDlg* CCatalog::GetDlgTemplates()
{
    return nullptr;
}

CDlgFilters* CCatalog::GetDlgFilters(int, bool)
{
    return GetDlgFilters();
}

CDlgFilters* CCatalog::GetDlgFilters()
{
    return nullptr;
}

void CCatalog::OnListContextMenu(int, int, int)
{
}

void CCatalog::SetResourcesByLocale()
{
}

void CCatalog::OnRowDelete(int)
{
}

void CCatalog::OnConnectionEvent(int)
{
}

void CCatalog::OnCatalogUpdated(_CATALOG_TYPE, const void*)
{
}

bool CCatalog::ProcessMessage(MSG*)
{
    return false;
}

void CCatalog::AddEmptyRow()
{
}

int CCatalog::OnCloseApp()
{
    return 0;
}

bool CCatalog::IsObjectInFilter(const void* row, const char* pattern, const void*)
{
    return row && (!pattern || !*pattern);
}

int CCatalog::ShowContextMenu(const void*)
{
    return 0;
}

void CCatalog::AfterUpdateInfo(const IRequestInfo*, const void*)
{
}

void CCatalog::GetData(CArchive&)
{
}

void* const& CCatalog::GetPluginHandle()
{
    return m_pluginHandle;
}

HWND CCatalog::GetWndTable()
{
    return nullptr;
}

void CCatalog::WndTableDestroy()
{
}

void CCatalog::DestroyDialogs()
{
}

bool CCatalog::CanClose()
{
    return true;
}

void CCatalog::OnRowSelect()
{
}

void CCatalog::OnRowDelete()
{
}

void CCatalog::OnExport()
{
}

void CCatalog::ListContextMenu(int row, int column, int code)
{
    OnListContextMenu(row, column, code);
}

void CCatalog::ListVKey(unsigned short)
{
}

int CCatalog::GetColumnID(unsigned)
{
    return -1;
}

ListDataTypes CCatalog::GetColumnType(unsigned)
{
    return static_cast<ListDataTypes>(0);
}

void CCatalog::UnLockUI()
{
}

_COLUMN_PARAM* CCatalog::Columns()
{
    return m_columns;
}

void CCatalog::DlgOnSave(const void*, bool)
{
}

void CCatalog::DlgOnCancel(bool)
{
}

void CCatalog::SetSelectedObject(const void*, int)
{
}

void CCatalog::DelEmptyRow()
{
}

int CCatalog::GetCatalogPermId()
{
    return 0;
}

bool CCatalog::IsEnableMenuItem(int)
{
    return false;
}

std::string CCatalog::GetCurrentTitle()
{
    return std::string();
}

bool CCatalog::ShowWndCatalog(_SHOW_CATALOG_PARAMS*, CArchive*)
{
    return false;
}

HWND CCatalog::HWnd()
{
    return nullptr;
}

void CCatalog::SetFontSettings(const ZNT_FONT_SETTINGS&)
{
}

long CCatalog::GetCatalogData(void** data, int* size)
{
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    return 0;
}

unsigned CCatalog::GetVersion()
{
    std::lock_guard<std::mutex> lock(g_catalogVersions.mutex);
    auto found = g_catalogVersions.versions.find(this);
    return found == g_catalogVersions.versions.end() ? DEFAULT_CATALOG_VERSION : found->second;
}

void CCatalog::SetVersion(unsigned version)
{
    std::lock_guard<std::mutex> lock(g_catalogVersions.mutex);
    g_catalogVersions.versions[this] = version;
}

void CCatalog::SetDataLoaded(bool loaded)
{
    m_dataLoaded = loaded;
}

bool CCatalog::IsDataLoaded() const
{
    return m_dataLoaded;
}
