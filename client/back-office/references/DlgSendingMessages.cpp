#include "references/DlgSendingMessages.h"

#include "common/TypedText.h"
#include "kit/DlgEditBase.h"
#include "common/PanelLists.h"
#include "common/pickers/DlgSelectOrganization.h"
#include "common/pickers/DlgSelectUsers.h"
#include "kit/PanelList.h"
#include "kit/PickerSearch.h"
#include "kit/DlgEditBase.h"
#include "kit/Services.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/GlobalInfo.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace
{
constexpr int COLUMN_CODE = 1;
constexpr int COLUMN_NAME = 2;

// The first element is the table's header, no column.
_COLUMN_PARAM g_columns[] = {{0, 0, 0, 0}, {1, 24507, 50, LDT_INT32}, {2, 24506, 250, LDT_TEXT3}};

// Only organizations the panel does not hold yet are offered.
int NotTaken(void* data, const Mivo::CInfoOrg* organization)
{
    const auto* taken = static_cast<const std::map<int, Mivo::CInfoOrg>*>(data);
    return organization != nullptr && taken != nullptr && taken->count(organization->OrgId) == 0 ? 1 : 0;
}

std::string FullName(const Mivo::CInfoUser* user)
{
    return user != nullptr ? user->Person.Name.GetFullName() : std::string();
}

std::string Trimmed(const std::string& text)
{
    return korrin::TrimmedOf(text, " \t");
}
} // namespace

int CDlgSendingMessages::Pickers::PickUser(HWND owner, int preselected)
{
    korrin::Services* plugin = korrin::TheServices();
    int chosen = -1;
    if (plugin == nullptr || !SelectUserDialog(plugin->GetPluginGlobalInfo(), owner, preselected, chosen))
        return -1;
    return chosen;
}

int CDlgSendingMessages::Pickers::PickOrganization(HWND owner, int preselected,
                                                   const std::map<int, Mivo::CInfoOrg>& taken)
{
    korrin::Services* plugin = korrin::TheServices();
    if (plugin == nullptr)
        return -1;
    korrin::pickers::ResourceScope resources(korrin::PluginModule());
    CDlgSelectOrganization picker(plugin->GetPluginGlobalInfo(), preselected, &NotTaken,
                                  const_cast<std::map<int, Mivo::CInfoOrg>*>(&taken));
    if (picker.DoModal(owner) != IDOK)
        return -1;
    return picker.GetSelected();
}

CDlgSendingMessages::CDlgSendingMessages(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCatalog(catalog, request, IDD, globalInfo)
{
}

CDlgSendingMessages::~CDlgSendingMessages()
{
    if (m_list != nullptr && IsWindow(m_list))
        DestroyRowvane(m_list);
}

const CInfoSendMsg* CDlgSendingMessages::ShownRecord() const
{
    return m_request ? static_cast<const CInfoSendMsg*>(m_request->GetData()) : nullptr;
}

int CDlgSendingMessages::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SendDlgItemMessageA(IDC_USER_ID, EM_LIMITTEXT, USER_ID_LIMIT, 0);
    m_list = korrin::panels::OpenPanelList(m_hWnd, IDC_LIST, m_globalInfo, &CDlgSendingMessages::OrganizationCellText,
                                           g_columns, &CDlgSendingMessages::CompareOrganizations, -1, this, &m_fonts);
    if (m_list == nullptr)
        return 0;
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

void CDlgSendingMessages::OnDestroy()
{
    korrin::wnd::ReleaseList(m_list);
    CDlgCatalog::OnDestroy();
}

bool CDlgSendingMessages::SetInfo(const void* record, bool ask)
{
    return SwitchEditedRecord<CInfoSendMsg>(*this, static_cast<const CInfoSendMsg*>(record), ask, false);
}

bool CDlgSendingMessages::IsInsertMode(const void* record)
{
    return record != nullptr && static_cast<const CInfoSendMsg*>(record)->m_client == NEW_ROW_USER;
}

void CDlgSendingMessages::ClearList()
{
    if (m_list != nullptr)
        DelLines(m_list, 1, -1);
}

void CDlgSendingMessages::ClearFields()
{
    ClearList();
}

void CDlgSendingMessages::FillList()
{
    if (m_list == nullptr)
        return;
    ClearList();
    for (const auto& entry : m_orgs)
        InsLineWithData(m_list, static_cast<LONG_PTR>(entry.first));
    if (GetNRows(m_list) > GetNFixedRows(m_list))
        ScrollIn(m_list, GetNFixedRows(m_list));
}

void CDlgSendingMessages::ShowUserName(int userId)
{
    korrin::Services* plugin = korrin::TheServices();
    SetDlgItemTextA(IDC_USER_NAME, FullName(plugin != nullptr ? plugin->FindUser(userId, false) : nullptr));
}

void CDlgSendingMessages::FillFieldsByInfo(const void* record)
{
    const auto* shown = static_cast<const CInfoSendMsg*>(record);
    if (shown == nullptr || IsInsertMode(shown))
        SetDlgItemTextA(IDC_USER_ID, "");
    else
        SetDlgItemTextA(IDC_USER_ID, std::to_string(static_cast<unsigned>(shown->m_client)));
    if (shown != nullptr)
        ShowUserName(shown->m_client);
    else
        SetDlgItemTextA(IDC_USER_NAME, "");
    ClearList();
    m_orgs.clear();
    if (shown != nullptr)
    {
        korrin::Services* plugin = korrin::TheServices();
        for (int key : shown->m_traderOrgs)
        {
            Mivo::CInfoOrg organization(key);
            if (plugin != nullptr && plugin->FindOrganization(&organization))
                m_orgs.emplace(key, organization);
        }
        FillList();
    }
    CheckDlgButton(m_hWnd, IDC_BACK_RIGHTS, BST_UNCHECKED);
}

bool CDlgSendingMessages::TypedUser(int& userId)
{
    const std::string text = Trimmed(GetDlgItemTextA(static_cast<int>(IDC_USER_ID)));
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    if (end == nullptr || *end != '\0' || value > 0xffffffffUL)
        return false;
    userId = static_cast<int>(static_cast<unsigned>(value));
    return true;
}

void CDlgSendingMessages::GetInfoFromFields(void* record)
{
    auto* target = static_cast<CInfoSendMsg*>(record);
    if (target == nullptr)
        return;
    if (IsInsertMode(target))
    {
        int userId = 0;
        if (TypedUser(userId))
            target->m_client = userId;
    }
    target->m_traderOrgs.clear();
    for (const auto& entry : m_orgs)
        target->m_traderOrgs.insert(entry.first);
    target->m_backRights = IsDlgButtonChecked(IDC_BACK_RIGHTS) == BST_CHECKED ? 1 : 0;
}

bool CDlgSendingMessages::IsChanged(const void* first, const void* second)
{
    const auto* a = static_cast<const CInfoSendMsg*>(first);
    const auto* b = static_cast<const CInfoSendMsg*>(second);
    if (a == nullptr || b == nullptr)
        return false;
    return a->m_traderOrgs != b->m_traderOrgs || IsDlgButtonChecked(IDC_BACK_RIGHTS) == BST_CHECKED;
}

int CDlgSendingMessages::SelectedOrganization()
{
    if (m_list == nullptr)
        return -1;
    const int row = GetSelection(m_list);
    if (row < GetNFixedRows(m_list))
        return -1;
    const LONG_PTR datum = GetUserDataByCurrentRow(m_list, row);
    return m_orgs.count(static_cast<int>(datum)) != 0 ? static_cast<int>(datum) : -1;
}

void CDlgSendingMessages::EnableControls(const void* record)
{
    CDlgCatalog::EnableControls(record);
    if (m_hWnd == nullptr)
        return;
    const bool active = record != nullptr && m_globalInfo != nullptr && m_globalInfo->Connected();
    const bool insert = active && IsInsertMode(record);
    SetReadOnly(IDC_USER_ID, insert ? 0 : 1);
    EnableItem(IDC_PICK_USER, insert);
    for (int id : {IDC_ADD, IDC_ADD_ALL, IDC_LIST, IDC_BACK_RIGHTS})
        EnableItem(id, active);
    EnableItem(IDC_REMOVE, active && SelectedOrganization() >= 0);
    EnableItem(IDC_CLEAR, active && !m_orgs.empty());
}

void CDlgSendingMessages::Refuse(int show, unsigned text, int label, int focus)
{
    if (!show)
        return;
    const std::string message = korrin::edit::FillIn(korrin::Text(text), GetDlgItemTextA(label));
    MessageBoxA(m_hWnd, message.substr(0, 1023).c_str(), korrin::Text(TEXT_ERROR).c_str(), MB_ICONERROR);
    if (HWND field = GetDlgItem(focus))
        SetFocus(field);
}

int CDlgSendingMessages::CheckInputFields(int show)
{
    if (IsInsertMode(ShownRecord()))
    {
        if (Trimmed(GetDlgItemTextA(static_cast<int>(IDC_USER_ID))).empty())
        {
            Refuse(show, TEXT_NOT_DEFINED, IDC_USER_GROUP, IDC_USER_ID);
            return 0;
        }
        int userId = 0;
        korrin::Services* plugin = korrin::TheServices();
        if (!TypedUser(userId) || plugin == nullptr || plugin->FindUser(userId, false) == nullptr)
        {
            Refuse(show, TEXT_INCORRECT, IDC_USER_GROUP, IDC_USER_ID);
            return 0;
        }
    }
    if (m_orgs.empty())
    {
        Refuse(show, TEXT_NOT_DEFINED, IDC_ORGS_GROUP, IDC_ADD);
        return 0;
    }
    return 1;
}

int CDlgSendingMessages::OnCommand(unsigned id, HWND control, unsigned code)
{
    bool listChanged = false;
    switch (id)
    {
    case IDC_USER_ID:
        if (code == EN_KILLFOCUS && (GetWindowLongA(GetDlgItem(IDC_USER_ID), GWL_STYLE) & ES_READONLY) == 0)
        {
            int userId = 0;
            if (TypedUser(userId))
                ShowUserName(userId);
            else
                SetDlgItemTextA(IDC_USER_NAME, "");
        }
        break;
    case IDC_PICK_USER:
        if (code == BN_CLICKED)
        {
            int typed = -1;
            if (!TypedUser(typed))
                typed = -1;
            const int chosen = Pick().PickUser(m_hWnd, typed);
            if (chosen >= 0)
            {
                SetDlgItemTextA(IDC_USER_ID, std::to_string(chosen));
                ShowUserName(chosen);
            }
        }
        break;
    case IDC_ADD:
        if (code == BN_CLICKED)
        {
            const int chosen = Pick().PickOrganization(m_hWnd, SelectedOrganization(), m_orgs);
            Mivo::CInfoOrg organization(chosen);
            korrin::Services* plugin = korrin::TheServices();
            if (chosen >= 0 && m_orgs.count(chosen) == 0 && plugin != nullptr &&
                plugin->FindOrganization(&organization))
            {
                m_orgs.emplace(chosen, organization);
                if (m_list != nullptr)
                    InsLineWithData(m_list, static_cast<LONG_PTR>(chosen));
            }
            listChanged = true;
        }
        break;
    case IDC_REMOVE:
        if (code == BN_CLICKED)
        {
            const int selected = SelectedOrganization();
            if (selected >= 0)
            {
                if (m_list != nullptr)
                    DelLineWithData(m_list, static_cast<LONG_PTR>(selected));
                m_orgs.erase(selected);
            }
            listChanged = true;
        }
        break;
    case IDC_ADD_ALL:
        if (code == BN_CLICKED)
        {
            ClearList();
            m_orgs.clear();
            if (korrin::Services* plugin = korrin::TheServices())
                plugin->CopyOrganizations(&m_orgs);
            FillList();
            listChanged = true;
        }
        break;
    case IDC_CLEAR:
        if (code == BN_CLICKED)
        {
            ClearList();
            m_orgs.clear();
            listChanged = true;
        }
        break;
    default:
        break;
    }
    if (listChanged)
        EnableControls(static_cast<const void*>(ShownRecord()));
    return CDlgCatalog::OnCommand(id, control, code);
}

int CDlgSendingMessages::OnRowvaneNotify(HWND list, unsigned code, LPARAM record)
{
    if (m_list != nullptr && code == ROWVANE_N_SELCHANGE)
        EnableControls(static_cast<const void*>(ShownRecord()));
    else if (m_list != nullptr && code == ROWVANE_N_REFILL)
        FillList();
    return CDlg::OnRowvaneNotify(list, code, record);
}

int CALLBACK CDlgSendingMessages::OrganizationCellText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer,
                                                       int size, tagROWVANE_NUMBER*)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    const auto* panel = reinterpret_cast<const CDlgSendingMessages*>(context);
    if (panel == nullptr)
        return 0;
    const auto found = panel->m_orgs.find(static_cast<int>(datum));
    if (found == panel->m_orgs.end())
        return 0;
    if (column == COLUMN_CODE)
        std::snprintf(buffer, static_cast<std::size_t>(size), "%d", found->second.OrgCode);
    else if (column == COLUMN_NAME)
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", found->second.OrgName.c_str());
    return 1;
}

int CALLBACK CDlgSendingMessages::CompareOrganizations(LONG_PTR context, LONG_PTR first, LONG_PTR second, int,
                                                       const _SORTFIELD*)
{
    const auto* panel = reinterpret_cast<const CDlgSendingMessages*>(context);
    if (panel == nullptr)
        return 0;
    const auto a = panel->m_orgs.find(static_cast<int>(first));
    const auto b = panel->m_orgs.find(static_cast<int>(second));
    const int codeA = a != panel->m_orgs.end() ? a->second.OrgCode : 0;
    const int codeB = b != panel->m_orgs.end() ? b->second.OrgCode : 0;
    return codeA < codeB ? -1 : (codeB < codeA ? 1 : 0);
}
