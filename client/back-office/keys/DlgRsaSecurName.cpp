#include "keys/DlgRsaSecurName.h"

#include "keys/CatalogCryptoKeys.h"
#include "keys/CatalogRsaSecurNameMivoModuleKind.h"
#include "common/keys/DlgCryptoKey.h"
#include "kit/DlgEditBase.h"
#include "common/catalogs/FileStorage.h"
#include "keys/KeyCatalogShared.h"
#include "common/keys/KeyPanelChecks.h"
#include "kit/Services.h"
#include "Domain/CInfoUser.h"
#include "common/Vocabulary.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <exception>

using namespace korrin::keys;
using korrin::CInfoAnotherSystemLogin;

namespace korrin::keys
{
void RegisterLoginPanel()
{
    keycats::SetPanelMaker(keycats::DIALOG_RSA_SECUR_NAME,
                           [](CCatalog& catalog, IRequestInfo* request, CGlobalInfo* info) -> CDlgCatalog*
                           { return new CDlgRsaSecurName(&catalog, request, info); });
}
} // namespace korrin::keys

namespace
{
int IndexOf(const void* row)
{
    return CCatalogRsaSecurNameMivoModuleKind::IndexOfRow(row);
}

// The stored record of a row; the blank record for -1.
CInfoAnotherSystemLogin* StoredOf(const void* row)
{
    if (row == nullptr)
        return nullptr;
    // The store keeps its records put; the dialog writes the one it shows.
    return const_cast<CInfoAnotherSystemLogin*>(CCatalogRsaSecurNameMivoModuleKind::GetLoginByIndex(IndexOf(row)));
}

// A stored text up to its first zero byte: the blank record's texts are
// zero-filled.
std::string StoredText(const korrin::TextLocation& location)
{
    std::string text = korrin::LoginsStorage().ReadBytes(location);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// A typed user id; -1 for none.
int UserIdOf(const std::string& typed)
{
    const std::string trimmed = Trimmed(typed);
    if (trimmed.empty())
        return -1;
    return std::atoi(trimmed.c_str());
}

std::string FullNameOf(int userId)
{
    korrin::Services* plugin = korrin::TheServices();
    const Mivo::CInfoUser* user = plugin != nullptr && userId > 0 ? plugin->FindUser(userId, false) : nullptr;
    return user != nullptr ? user->Person.Name.GetFullName() : std::string();
}
} // namespace

CDlgRsaSecurName::CDlgRsaSecurName(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCatalog(catalog, request, IDD_RSA_SECUR_NAME, globalInfo)
{
}

CDlgRsaSecurName::~CDlgRsaSecurName() = default;

bool CDlgRsaSecurName::IsConnected() const
{
    return m_globalInfo != nullptr && m_globalInfo->Connected();
}

bool CDlgRsaSecurName::IsReadOnly(int id)
{
    return (GetWindowLongA(GetDlgItem(id), GWL_STYLE) & ES_READONLY) != 0;
}

int CDlgRsaSecurName::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    ::SendDlgItemMessageA(m_hWnd, IDC_LOGIN_USER_ID, EM_LIMITTEXT, kUserIdLimit, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_LOGIN, EM_LIMITTEXT, kLoginLimit, 0);
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

bool CDlgRsaSecurName::SetInfo(const void* row, bool ask)
{
    m_switching = ask;
    bool switched = false;
    try
    {
        switched = SwitchRecord(row, ask);
    }
    catch (...)
    {
        m_switching = false;
        throw;
    }
    m_switching = false;
    return switched;
}

// The save-or-discard rule of the row dialogs over store indices: the
// fields are read into LoginFields and compared with the login shown.
bool CDlgRsaSecurName::SwitchRecord(const void* row, bool ask)
{
    const void* shown = m_request != nullptr ? m_request->GetData() : nullptr;
    if (shown != nullptr && ask && IsConnected())
    {
        LoginFields scratch;
        GetInfoFromFields(&scratch);
        const bool insert = IsInsertMode(shown);
        const bool changed = IsChanged(&scratch, shown);
        if (insert || changed)
        {
            const std::string title = m_catalog != nullptr ? m_catalog->GetCurrentTitle() : std::string();
            const bool canEdit =
                m_catalog != nullptr && MyRolePerms::Instance().CanEdit(m_catalog->GetCatalogPermId(), insert);
            const std::string text = korrin::edit::FillIn(
                korrin::edit::Text(canEdit ? korrin::edit::TEXT_ASK_SAVE : korrin::edit::TEXT_NOT_SAVED_NO_RIGHT),
                title);
            const int answer =
                MessageBoxA(m_hWnd, text.c_str(), korrin::edit::Text(korrin::edit::TEXT_ATTENTION).c_str(),
                            MB_ICONWARNING | (canEdit ? MB_YESNOCANCEL : MB_OK));
            bool keep = canEdit && answer == IDCANCEL;
            if (canEdit && answer == IDYES)
            {
                int saved = 0;
                try
                {
                    saved = OnSave();
                }
                catch (const korrin::edit::ReportedError&)
                {
                    saved = 0;
                }
                catch (const std::exception& error)
                {
                    korrin::edit::ShowError(m_hWnd, error.what());
                    saved = 0;
                }
                if (saved == 0)
                    keep = true;
                else if (m_catalog != nullptr && IsInsertMode(m_request->GetData()))
                    m_catalog->DelEmptyRow();
            }
            else if (!keep)
                OnCancel();
            if (keep)
            {
                if (m_catalog != nullptr && m_request->GetData() != nullptr)
                    m_catalog->SetSelectedObject(m_request->GetData(), 1);
                if (m_hWnd)
                    SetFocus(m_hWnd);
                return false;
            }
        }
    }
    ClearFields();
    // A new login starts from a blank record: the one added before kept
    // its user and texts there until the server answered.
    if (row != nullptr && IndexOf(row) == -1)
    {
        korrin::CLoginsStorage& store = korrin::LoginsStorage();
        if (CInfoAnotherSystemLogin* blank = StoredOf(row))
            store.CopyRecord(*blank, store.GetScratch());
    }
    if (m_request != nullptr)
    {
        m_request->SetData(row);
        FillFieldsByInfo(m_request->GetData());
        EnableControls(m_request->GetData());
    }
    else
    {
        FillFieldsByInfo(row);
        EnableControls(row);
    }
    return true;
}

bool CDlgRsaSecurName::IsInsertMode(const void* row)
{
    const CInfoAnotherSystemLogin* stored = StoredOf(row);
    return stored != nullptr && stored->identifier == -1;
}

bool CDlgRsaSecurName::IsChanged(const void* first, const void* second)
{
    const auto* fields = static_cast<const LoginFields*>(first);
    const CInfoAnotherSystemLogin* stored = StoredOf(second);
    if (fields == nullptr || stored == nullptr)
        return false;
    return fields->userId != stored->identifier || fields->login != StoredText(stored->second);
}

void CDlgRsaSecurName::FillFieldsByInfo(const void* row)
{
    const CInfoAnotherSystemLogin* stored = StoredOf(row);
    const bool insert = IsInsertMode(row);
    SetDlgItemTextA(IDC_LOGIN_USER_ID, stored != nullptr && !insert ? std::to_string(stored->identifier) : "");
    SetDlgItemTextA(IDC_LOGIN_USER_NAME, stored != nullptr ? StoredText(stored->first) : std::string());
    const std::string login = stored != nullptr ? StoredText(stored->second) : std::string();
    const bool useUid = stored != nullptr && !login.empty() && login == std::to_string(stored->identifier);
    CheckDlgButton(m_hWnd, IDC_LOGIN_USE_UID, useUid ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(IDC_LOGIN, login);
}

void CDlgRsaSecurName::ClearFields()
{
    for (int id : {IDC_LOGIN_USER_ID, IDC_LOGIN_USER_NAME, IDC_LOGIN})
        SetDlgItemTextA(id, "");
    CheckDlgButton(m_hWnd, IDC_LOGIN_USE_UID, BST_UNCHECKED);
    CDlgCatalog::ClearFields();
}

void CDlgRsaSecurName::EnableControls(const void* row)
{
    CDlgCatalog::EnableControls(row);
    const bool live = IsConnected() && row != nullptr && StoredOf(row) != nullptr;
    const bool insert = live && IsInsertMode(row);
    ::SendDlgItemMessageA(m_hWnd, IDC_LOGIN_USER_ID, EM_SETREADONLY, insert ? FALSE : TRUE, 0);
    EnableItem(IDC_LOGIN_USER_PICK, insert);
    EnableItem(IDC_LOGIN_USE_UID, live);
    const bool useUid = IsDlgButtonChecked(m_hWnd, IDC_LOGIN_USE_UID) == BST_CHECKED;
    ::SendDlgItemMessageA(m_hWnd, IDC_LOGIN, EM_SETREADONLY, live && !useUid ? FALSE : TRUE, 0);
}

void CDlgRsaSecurName::GetInfoFromFields(void* row)
{
    const int userId = UserIdOf(GetDlgItemTextA(IDC_LOGIN_USER_ID));
    const std::string name = FullNameOf(userId);
    const std::string login = GetDlgItemTextA(IDC_LOGIN);
    if (m_switching)
    {
        auto* fields = static_cast<LoginFields*>(row);
        if (fields == nullptr)
            return;
        fields->userId = userId;
        fields->userName = name;
        fields->login = login;
        return;
    }
    CInfoAnotherSystemLogin* stored = StoredOf(row);
    if (stored == nullptr)
        return;
    korrin::CLoginsStorage& store = korrin::LoginsStorage();
    stored->identifier = userId;
    // Only a user the store knows gives his name; another keeps the one
    // written before.
    if (!name.empty())
        store.WriteText(stored->first, name);
    store.WriteText(stored->second, login);
}

int CDlgRsaSecurName::CheckInputFields(int show)
{
    std::string error;
    int focus = 0;
    const auto fail = [&](std::string text, int control)
    {
        error = std::move(text);
        focus = control;
    };
    const std::string userGroup = GetDlgItemTextA(IDC_LOGIN_USER_GROUP);
    if (IsInsertMode(CurrentRow()))
    {
        const std::string typed = Trimmed(GetDlgItemTextA(IDC_LOGIN_USER_ID));
        korrin::Services* plugin = korrin::TheServices();
        const int userId = UserIdOf(typed);
        if (typed.empty())
            fail(FormatText(korrin::Text(TEXT_FIELD_EMPTY), {userGroup}), IDC_LOGIN_USER_ID);
        else if (plugin == nullptr || userId <= 0 || plugin->FindUser(userId, false) == nullptr)
            fail(FormatText(korrin::Text(TEXT_FIELD_INCORRECT), {userGroup}), IDC_LOGIN_USER_ID);
        else if (const CInfoAnotherSystemLogin* held = CCatalogRsaSecurNameMivoModuleKind::GetLoginByIndex(userId);
                 held != nullptr && held->identifier == userId)
            fail(FormatText(korrin::Text(TEXT_DUPLICATE_KEY), {korrin::Text(TEXT_LOGINS_CATALOG), userGroup}),
                 IDC_LOGIN_USER_ID);
    }
    if (error.empty() && Trimmed(GetDlgItemTextA(IDC_LOGIN)).empty())
        fail(FormatText(korrin::Text(TEXT_FIELD_EMPTY), {GetDlgItemTextA(IDC_LOGIN_GROUP)}), IDC_LOGIN);
    if (error.empty())
        return 1;
    if (show != 0)
        GetMSGBox(TEXT_ERROR_CAPTION, MB_ICONERROR | MB_OK, static_cast<unsigned>(focus), error);
    return 0;
}

int CDlgRsaSecurName::OnSave()
{
    m_switching = false;
    return CDlgCatalog::OnSave();
}

void CDlgRsaSecurName::CopyUserIdToLogin()
{
    if (IsDlgButtonChecked(m_hWnd, IDC_LOGIN_USE_UID) == BST_CHECKED)
        SetDlgItemTextA(IDC_LOGIN, GetDlgItemTextA(IDC_LOGIN_USER_ID));
}

int CDlgRsaSecurName::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == IDC_LOGIN_USER_PICK && code == BN_CLICKED)
    {
        PickUserIntoFields(m_hWnd, IDC_LOGIN_USER_ID, IDC_LOGIN_USER_NAME, m_globalInfo, -1, -1);
        CopyUserIdToLogin();
    }
    else if (id == IDC_LOGIN_USE_UID && code == BN_CLICKED)
    {
        EnableControls(CurrentRow());
        CopyUserIdToLogin();
    }
    else if (id == IDC_LOGIN_USER_ID && code == EN_KILLFOCUS && !IsReadOnly(IDC_LOGIN_USER_ID))
    {
        FillUserFieldsFromId(m_hWnd, IDC_LOGIN_USER_ID, IDC_LOGIN_USER_NAME, -1, -1);
        CopyUserIdToLogin();
    }
    return CDlgCatalog::OnCommand(id, control, code);
}
