#include "common/panels/DlgMivoModules.h"

#include "common/PanelLists.h"
#include "kit/PanelList.h"
#include "kit/RowvaneControl.h"
#include "kit/Text.h"
#include "common/Vocabulary.h"

#include "afx.h"

#include <rowvane.h>

#include <cstdio>
#include <vector>

namespace korrin::modules
{
namespace
{
struct ModuleKind
{
    int type;
    unsigned textId;
};
constexpr ModuleKind MODULE_KINDS[] = {{1905, 25418}, {3001, 25419}, {1607, 25420}};
constexpr unsigned TEXT_UNKNOWN_KIND = 25421;

constexpr int COLUMN_PERMISSION = 2;
// The check marks stand in the first data column ("Available").
constexpr int CHECK_COLUMN = 1;
const _COLUMN_PARAM PERMISSION_COLUMNS[] = {
    {0, 0, 30, LDT_INT32}, {1, 25423, 30, LDT_TEXT3}, {2, 25422, 360, LDT_TEXT3}};

// The identifiers of the module's permissions, all or only the granted.
std::vector<LONG_PTR> PermissionKeys(const CInfoMivoModule& module, bool grantedOnly)
{
    std::vector<LONG_PTR> keys;
    for (const auto& [id, perm] : module.m_perms)
        if (!grantedOnly || perm.m_value != 0)
            keys.push_back(static_cast<LONG_PTR>(id));
    return keys;
}

void CheckKeys(HWND list, const std::vector<LONG_PTR>& keys)
{
    if (list)
        SetCheckedKeys(list, keys.empty() ? nullptr : keys.data(), static_cast<int>(keys.size()));
}
} // namespace

std::string ModuleKindName(int moduleType)
{
    for (const ModuleKind& kind : MODULE_KINDS)
        if (kind.type == moduleType)
            return korrin::Text(kind.textId);
    return korrin::Text(TEXT_UNKNOWN_KIND);
}
} // namespace korrin::modules

CDlgMivoModules::CDlgMivoModules(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCatalog(catalog, request, DIALOG_ID, globalInfo)
{
}

CDlgMivoModules::~CDlgMivoModules()
{
    ReleaseList();
}

void CDlgMivoModules::ReleaseList()
{
    korrin::wnd::ReleaseList(m_list);
}

const CInfoMivoModule* CDlgMivoModules::RequestRecord() const
{
    return m_request ? static_cast<const CInfoMivoModule*>(m_request->GetData()) : nullptr;
}

int CDlgMivoModules::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    m_list = korrin::panels::OpenPanelList(m_hWnd, IDC_PERMISSIONS, m_globalInfo, &CDlgMivoModules::PermissionText,
                                           korrin::modules::PERMISSION_COLUMNS, &CDlgMivoModules::ComparePermissions,
                                           korrin::modules::CHECK_COLUMN, this, &m_fonts);
    if (m_list == nullptr)
        return 0;
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

void CDlgMivoModules::OnDestroy()
{
    ReleaseList();
    CDlgCatalog::OnDestroy();
}

bool CDlgMivoModules::SetInfo(const void* record, bool ask)
{
    return SwitchEditedRecord<CInfoMivoModule>(*this, static_cast<const CInfoMivoModule*>(record), ask, false);
}

void CDlgMivoModules::FillFieldsByInfo(const void* record)
{
    const auto* module = static_cast<const CInfoMivoModule*>(record);
    const std::string text = module ? korrin::FormatText(" %s (%s)", korrin::Bounded(module->GetDesc()).c_str(),
                                                         korrin::modules::ModuleKindName(module->m_moduleType).c_str())
                                    : std::string();
    SetDlgItemTextA(IDC_MODULE, text);
    CheckDlgButton(m_hWnd, IDC_AVAILABLE, module != nullptr && module->m_value != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (module == nullptr || m_list == nullptr)
        return;
    for (const auto& entry : module->m_perms)
        InsLineWithData(m_list, static_cast<LONG_PTR>(entry.first));
    if (GetNRows(m_list) > GetNFixedRows(m_list))
        ScrollIn(m_list, GetNFixedRows(m_list));
    korrin::modules::CheckKeys(m_list, korrin::modules::PermissionKeys(*module, true));
}

void CDlgMivoModules::ClearFields()
{
    if (m_list != nullptr)
        DelLines(m_list, 1, -1);
}

void CDlgMivoModules::GetInfoFromFields(void* record)
{
    auto* target = static_cast<CInfoMivoModule*>(record);
    if (target == nullptr)
        return;
    target->m_value = IsDlgButtonChecked(IDC_AVAILABLE) == BST_CHECKED ? 1 : 0;
    if (const CInfoMivoModule* shown = RequestRecord())
        if (shown != target)
            target->m_perms = shown->m_perms;
    for (auto& [id, perm] : target->m_perms)
        perm.m_value = m_list != nullptr && IsCheckedWithData(m_list, static_cast<LONG_PTR>(id)) ? 1 : 0;
}

bool CDlgMivoModules::IsChanged(const void* first, const void* second)
{
    const auto* a = static_cast<const CInfoMivoModule*>(first);
    const auto* b = static_cast<const CInfoMivoModule*>(second);
    if (a == nullptr || b == nullptr)
        return false;
    if (a->m_value != b->m_value || a->m_perms.size() != b->m_perms.size())
        return true;
    for (const auto& [id, perm] : a->m_perms)
    {
        auto found = b->m_perms.find(id);
        if (found == b->m_perms.end() || found->second.m_value != perm.m_value)
            return true;
    }
    return false;
}

void CDlgMivoModules::EnableControls(const void* record)
{
    CDlgCatalog::EnableControls(record);
    const bool live = record != nullptr && m_globalInfo != nullptr && m_globalInfo->Connected();
    EnableItem(IDC_AVAILABLE, live ? 1 : 0);
    EnableItem(IDC_ENABLE_ALL, live ? 1 : 0);
    EnableItem(IDC_DISABLE_ALL, live ? 1 : 0);
    EnableItem(IDC_PERMISSIONS, live && IsDlgButtonChecked(IDC_AVAILABLE) == BST_CHECKED ? 1 : 0);
}

int CDlgMivoModules::OnCommand(unsigned id, HWND control, unsigned code)
{
    const CInfoMivoModule* shown = RequestRecord();
    if (id == IDC_AVAILABLE)
        EnableControls(static_cast<const void*>(shown));
    else if (id == IDC_ENABLE_ALL && code == BN_CLICKED)
        korrin::modules::CheckKeys(m_list,
                                   shown ? korrin::modules::PermissionKeys(*shown, false) : std::vector<LONG_PTR>());
    else if (id == IDC_DISABLE_ALL && code == BN_CLICKED)
        korrin::modules::CheckKeys(m_list, {});
    return CDlgCatalog::OnCommand(id, control, code);
}

int CDlgMivoModules::OnRowvaneNotify(HWND list, unsigned code, LPARAM record)
{
    // The list keeps its lines on a refill request: they go first, or every
    // F5 would add the permissions once more.
    if (code == ROWVANE_N_REFILL)
    {
        ClearFields();
        FillFieldsByInfo(RequestRecord());
    }
    return CDlgCatalog::OnRowvaneNotify(list, code, record);
}

int CALLBACK CDlgMivoModules::PermissionText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                             tagROWVANE_NUMBER*)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    const auto* panel = reinterpret_cast<const CDlgMivoModules*>(context);
    const CInfoMivoModule* module = panel ? panel->RequestRecord() : nullptr;
    if (module == nullptr)
        return 0;
    auto found = module->m_perms.find(static_cast<int>(datum));
    if (found == module->m_perms.end())
        return 0;
    if (column == korrin::modules::COLUMN_PERMISSION && buffer != nullptr && size > 0)
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", found->second.m_desc.c_str());
    return 1;
}

int CALLBACK CDlgMivoModules::ComparePermissions(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    // Compared, not subtracted: the line data are 32-bit identifiers whose
    // difference can overflow.
    const auto a = static_cast<int>(first);
    const auto b = static_cast<int>(second);
    return a < b ? -1 : (b < a ? 1 : 0);
}
