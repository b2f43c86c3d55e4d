#include "users/catalog/DlgActiveUsers.h"

#include "kit/DlgEditBase.h"
#include "common/pickers/DlgSelectUsers.h"
#include "kit/Services.h"
#include "Domain/CInfoUser.h"
#include "common/Vocabulary.h"

#include "velcore/catalog/Catalog.h"

namespace
{
// The labels of the panel and their texts.
struct LabelRow
{
    int label;
    unsigned text;
};
constexpr LabelRow LABELS[] = {
    {CDlgActiveUsers::IDC_USER_ID_LABEL, 40350},      {CDlgActiveUsers::IDC_FULL_NAME_LABEL, 40351},
    {CDlgActiveUsers::IDC_ADDRESS_LABEL, 40352},      {CDlgActiveUsers::IDC_DATE_LABEL, 40353},
    {CDlgActiveUsers::IDC_TIME_LABEL, 40354},         {CDlgActiveUsers::IDC_KIND_LABEL, 40381},
    {CDlgActiveUsers::IDC_LIBRARY_LABEL, 42500},      {CDlgActiveUsers::IDC_LIBRARY_DATE_LABEL, 42502},
    {CDlgActiveUsers::IDC_LIBRARY_TIME_LABEL, 42503},
};
constexpr int FIELDS[] = {
    CDlgActiveUsers::IDC_USER_ID, CDlgActiveUsers::IDC_FULL_NAME,    CDlgActiveUsers::IDC_ADDRESS,
    CDlgActiveUsers::IDC_DATE,    CDlgActiveUsers::IDC_TIME,         CDlgActiveUsers::IDC_KIND,
    CDlgActiveUsers::IDC_LIBRARY, CDlgActiveUsers::IDC_LIBRARY_DATE, CDlgActiveUsers::IDC_LIBRARY_TIME,
};

std::string Upper(std::string text)
{
    if (!text.empty())
        CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

korrin::Services* PluginOf(CGlobalInfo* globalInfo)
{
    return korrin::ServicesOf(globalInfo);
}
} // namespace

// ------------------------------------------------------------ the panel

CDlgActiveUsers::CDlgActiveUsers(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCatalog(catalog, request, IDD, globalInfo)
{
}

std::string CDlgActiveUsers::KindText(int kind)
{
    switch (kind)
    {
    case 0:
        return "Tarvel";
    case 1:
        return "MDealerAPI";
    default:
        return "Undefined";
    }
}

int CDlgActiveUsers::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    for (const LabelRow& row : LABELS)
        ::SetDlgItemTextA(m_hWnd, row.label, korrin::Text(row.text).c_str());
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

void CDlgActiveUsers::ClearFields()
{
    if (m_hWnd == nullptr)
        return;
    for (int field : FIELDS)
        ::SetDlgItemTextA(m_hWnd, field, "");
}

std::string CDlgActiveUsers::FullName(int userId) const
{
    korrin::Services* plugin = PluginOf(m_globalInfo);
    const Mivo::CInfoUser* user = plugin ? plugin->FindUser(userId, true) : nullptr;
    return user ? user->Person.Name.GetFullName() : std::string();
}

void CDlgActiveUsers::FillFieldsByInfo(const void* row)
{
    const auto* user = korrin::edit::AsRecord<Mivo::CInfoActiveUser>(row);
    if (user == nullptr || m_hWnd == nullptr)
        return;
    ::SetDlgItemTextA(m_hWnd, IDC_USER_ID, std::to_string(user->UserId).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_FULL_NAME, FullName(user->UserId).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_ADDRESS, user->Address.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_DATE, user->ConnectTime.ToDateString().c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_TIME, user->ConnectTime.ToTimeString().c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_KIND, KindText(user->State).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_LIBRARY, user->DealerLibrary.c_str());
    if (!user->DealerLibraryOpenTime.IsUndefined())
    {
        ::SetDlgItemTextA(m_hWnd, IDC_LIBRARY_DATE, user->DealerLibraryOpenTime.ToDateString().c_str());
        ::SetDlgItemTextA(m_hWnd, IDC_LIBRARY_TIME, user->DealerLibraryOpenTime.ToTimeString().c_str());
    }
}

bool CDlgActiveUsers::IsInsertMode(const void*)
{
    return false;
}

bool CDlgActiveUsers::SetInfo(const void* row, bool ask)
{
    return SwitchEditedRecord<Mivo::CInfoActiveUser>(*this, korrin::edit::AsRecord<Mivo::CInfoActiveUser>(row), ask,
                                                     false);
}

// ------------------------------------------------------------ the filter

CDlgActiveUsersFilter::CDlgActiveUsersFilter(ICatalogWindow* catalog, CGlobalInfo* globalInfo)
    : CDlgFilters(catalog, globalInfo, IDD)
{
}

int CDlgActiveUsersFilter::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    ::SetDlgItemTextA(m_hWnd, IDC_SUBSTRING_GROUP, korrin::Text(40355).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_PARAMETERS_GROUP, korrin::Text(40356).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_USER_LABEL, korrin::Text(40357).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_CLEAR, korrin::Text(40358).c_str());
    return CDlgFilters::OnInitDialog(wparam, lparam);
}

bool CDlgActiveUsersFilter::ChooseUser(int preselected, int& chosen)
{
    CDlgSelectUsers select(m_globalInfo, preselected, nullptr);
    if (select.DoModal(m_hWnd) != IDOK)
        return false;
    chosen = select.GetSelectedUser().UserId;
    return true;
}

bool CDlgActiveUsersFilter::FindLocalUser(int userId, std::string& fullName) const
{
    korrin::Services* plugin = PluginOf(m_globalInfo);
    const Mivo::CInfoUser* user = plugin ? plugin->FindUser(userId, false) : nullptr;
    if (user == nullptr)
        return false;
    fullName = user->Person.Name.GetFullName();
    return true;
}

int CDlgActiveUsersFilter::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED && (id == IDC_CLEAR || id == IDC_CHOOSE || id == IDC_NO_USER))
    {
        if (id == IDC_CLEAR)
        {
            ::SetDlgItemTextA(m_hWnd, IDC_FILTER_TEXT, "");
            m_userId = -1;
            ::SetDlgItemTextA(m_hWnd, IDC_USER, "");
        }
        else if (id == IDC_CHOOSE)
        {
            int chosen = -1;
            std::string name;
            if (ChooseUser(m_userId, chosen) && FindLocalUser(chosen, name))
            {
                m_userId = chosen;
                const std::string text = "(UID " + std::to_string(chosen) + ") " + name;
                ::SetDlgItemTextA(m_hWnd, IDC_USER, text.c_str());
            }
        }
        else
        {
            m_userId = -1;
            ::SetDlgItemTextA(m_hWnd, IDC_USER, "");
        }
        SetListRefillTimer(REFILL_MS);
    }
    return CDlgFilters::OnCommand(id, control, code);
}

void CDlgActiveUsersFilter::OnConnectionEvent(int connected)
{
    if (m_hWnd == nullptr)
        return;
    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        ::EnableWindow(child, connected != 0);
}

bool CDlgActiveUsersFilter::Passes(int filterUser, const std::string& upperText, const Mivo::CInfoActiveUser& row,
                                   const std::string& fullName)
{
    if (filterUser >= 0 && filterUser != row.UserId)
        return false;
    if (upperText.empty())
        return true;
    const std::string texts[] = {
        std::to_string(row.UserId),
        fullName,
        row.Address,
        row.ConnectTime.ToDateString(),
        row.ConnectTime.ToTimeString(),
        CDlgActiveUsers::KindText(row.State),
        row.DealerLibrary,
    };
    for (const std::string& text : texts)
        if (Upper(text).find(upperText) != std::string::npos)
            return true;
    return false;
}
