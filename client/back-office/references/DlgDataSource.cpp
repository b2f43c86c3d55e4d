/*
 * Edits one data source record in a panel: the request's record fills the fields, and the fields
 * are read back into a record for saving. The lists show vocabulary texts while the record holds
 * fixed words, so both directions translate between them. The source type decides which access
 * types exist, and the access type decides whether a server name is wanted, so these rules run in
 * that order. Two pieces of state tie the methods together: m_filling silences notifications
 * caused by the panel itself, and m_modified records real edits. A typed password waits apart from
 * the fields until the record is read.
 */
#include "references/DlgDataSource.h"

#include "common/panels/DlgChangePassword.h"
#include "kit/Services.h"

#include "kit/DlgEditBase.h"
#include "kit/DlgEditBase.h"
#include "common/Vocabulary.h"

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/records/RecordShape.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace
{
// These words are stored in the record, whatever the lists display. Changing one would make
// existing records fail the comparisons below.
constexpr const char* SOURCE_MYSQL = "MySQL";
constexpr const char* ACCESS_ODBC = "ODBC";
constexpr const char* AUTH_LOGIN = "login";
constexpr const char* AUTH_DOMAIN = "domain";
constexpr std::size_t PLUGIN_TYPE_LIMIT = 127;

// Overwrites a secret before its memory is let go.
void Wipe(std::string& text)
{
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}
} // namespace

// False means cancelled or impossible, and the password argument is then untouched.
bool CDlgDataSource::PasswordEditor::Edit(HWND owner, bool newSource, std::string& password)
{
    // The user card's password dialog; without a running plug-in no
    // password can be typed, and the stored one stays.
    korrin::Services* plugin = korrin::TheServices();
    if (plugin == nullptr || plugin->GetPluginGlobalInfo() == nullptr)
        return false;
    CDlgChangePassword dialog(plugin->GetPluginGlobalInfo(), newSource);
    if (dialog.DoModal(owner) != IDOK)
        return false;
    password = dialog.GetPassword();
    return true;
}

CDlgDataSource::CDlgDataSource(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCatalog(catalog, request, IDD, globalInfo)
{
}

CDlgDataSource::~CDlgDataSource()
{
    Wipe(m_newPassword);
}

void CDlgDataSource::ClearPassword()
{
    Wipe(m_newPassword);
}

// Null without a request, and possibly with one, so callers test the result.
const CInfoDataSource* CDlgDataSource::ShownRecord() const
{
    return m_request ? static_cast<const CInfoDataSource*>(m_request->GetData()) : nullptr;
}

int CDlgDataSource::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    ClearPassword();
    // Filling lists and setting limits can raise the same notifications as a user's edit; while
    // this is set, MarkModified ignores them.
    m_filling = true;
    SendDlgItemMessageA(IDC_PLUGIN_TYPE, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(IDC_PLUGIN_TYPE, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(korrin::Text(TEXT_PLUGIN_WEB).c_str()));
    SendDlgItemMessageA(IDC_SOURCE_TYPE, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(IDC_SOURCE_TYPE, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(korrin::Text(TEXT_MYSQL_BASE).c_str()));
    SendDlgItemMessageA(IDC_CONNECTIONS_SPIN, UDM_SETRANGE32, 0, INT_MAX);
    SendDlgItemMessageA(IDC_SERVER_NAME, EM_LIMITTEXT, NAME_LIMIT, 0);
    SendDlgItemMessageA(IDC_DATABASE_NAME, EM_LIMITTEXT, NAME_LIMIT, 0);
    SendDlgItemMessageA(IDC_FILE_PATH, EM_LIMITTEXT, PATH_LIMIT, 0);
    SendDlgItemMessageA(IDC_AUTH_TYPE, CB_RESETCONTENT, 0, 0);
    // The order matters: FillFieldsByInfo selects by position, 0 for login and 1 for domain.
    for (unsigned text : {TEXT_LOGIN, TEXT_DOMAIN})
        SendDlgItemMessageA(IDC_AUTH_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(korrin::Text(text).c_str()));
    SendDlgItemMessageA(IDC_AUTH_TYPE, CB_SETCURSEL, 0, 0);
    SendDlgItemMessageA(IDC_LOGIN, EM_LIMITTEXT, NAME_LIMIT, 0);
    m_filling = false;
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

bool CDlgDataSource::SetInfo(const void* record, bool ask)
{
    return SwitchEditedRecord<CInfoDataSource>(*this, static_cast<const CInfoDataSource*>(record), ask, false);
}

bool CDlgDataSource::IsInsertMode(const void* record)
{
    return record != nullptr && static_cast<const CInfoDataSource*>(record)->m_baseId == NEW_SOURCE;
}

// The records are not compared; the flag alone decides. Typing a value and then restoring it
// therefore still counts as a change, and so does a new password, which no field shows.
bool CDlgDataSource::IsChanged(const void*, const void*)
{
    return m_modified;
}

// Returns the list's selected text, or an empty string when nothing is selected, since
// CB_GETCURSEL then gives -1.
std::string CDlgDataSource::SelectedText(int id)
{
    const LRESULT index = SendDlgItemMessageA(id, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return {};
    const LRESULT length = SendDlgItemMessageA(id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return {};
    // CB_GETLBTEXTLEN leaves out the closing zero that CB_GETLBTEXT writes, so a text of 5
    // characters needs 6 bytes.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    SendDlgItemMessageA(id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return std::string(text.data());
}

void CDlgDataSource::FillFieldsByInfo(const void* record)
{
    m_modified = false;
    m_filling = true;
    // A password typed for the record shown before must not be sent with this one.
    ClearPassword();
    // Stands in for a null record, so the code below fills the fields from one source in both
    // cases.
    const CInfoDataSource empty(NEW_SOURCE);
    const auto* shown = record != nullptr ? static_cast<const CInfoDataSource*>(record) : &empty;

    // The -1 makes the search cover the whole list. CB_SELECTSTRING ignores case and accepts an
    // entry that merely begins with the text.
    const LRESULT found = SendDlgItemMessageA(IDC_PLUGIN_TYPE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(shown->m_dataType.c_str()));
    if (found == CB_ERR && !shown->m_dataType.empty())
    {
        // The value is the server's: it fills the text in, never shapes it.
        const std::string text = korrin::edit::FillIn(korrin::Text(TEXT_UNKNOWN_TYPE), shown->m_dataType);
        MessageBoxA(m_hWnd, text.c_str(), korrin::Text(TEXT_ERROR).c_str(), MB_ICONERROR);
    }
    // The list has a single entry at position 0; -1 clears the selection for any other stored
    // type.
    SendDlgItemMessageA(IDC_SOURCE_TYPE, CB_SETCURSEL, shown->m_baseType == SOURCE_MYSQL ? 0 : static_cast<WPARAM>(-1),
                        0);
    SetDlgItemTextA(IDC_CONNECTIONS, std::to_string(shown->m_maxConn));
    SetDlgItemTextA(IDC_SERVER_NAME, shown->m_serverName);
    SetDlgItemTextA(IDC_DATABASE_NAME, shown->m_baseName);
    SetDlgItemTextA(IDC_FILE_PATH, shown->m_filePath);
    if (shown->m_authType == AUTH_LOGIN)
        SendDlgItemMessageA(IDC_AUTH_TYPE, CB_SETCURSEL, 0, 0);
    else if (shown->m_authType == AUTH_DOMAIN)
        SendDlgItemMessageA(IDC_AUTH_TYPE, CB_SETCURSEL, 1, 0);
    SetDlgItemTextA(IDC_LOGIN, shown->m_login);
    CheckDlgButton(m_hWnd, IDC_ENCRYPT, shown->m_useCoding != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_ENABLED, shown->m_enabled != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Must follow the selection of the source type, which the rules read, and must come before
    // m_filling is cleared, because they write to edit fields.
    UpdateDependentControls();
    m_filling = false;
}

void CDlgDataSource::GetInfoFromFields(void* record)
{
    auto* target = static_cast<CInfoDataSource*>(record);
    if (target == nullptr)
        return;
    target->m_dataType = SelectedText(IDC_PLUGIN_TYPE).substr(0, PLUGIN_TYPE_LIMIT);
    // Any selection other than the MySQL entry, including none, is stored as an empty type.
    target->m_baseType = SelectedText(IDC_SOURCE_TYPE) == korrin::Text(TEXT_MYSQL_BASE) ? SOURCE_MYSQL : "";
    const std::string access = SelectedText(IDC_ACCESS_TYPE);
    target->m_connType = access == korrin::Text(TEXT_ODBC) ? std::string(ACCESS_ODBC) : access;
    // ApplyTypeRule empties this field for other source types, and an empty text reads as 0.
    target->m_maxConn =
        static_cast<int>(std::strtoul(GetDlgItemTextA(static_cast<int>(IDC_CONNECTIONS)).c_str(), nullptr, 10));
    target->m_serverName = GetDlgItemTextA(static_cast<int>(IDC_SERVER_NAME));
    target->m_baseName = GetDlgItemTextA(static_cast<int>(IDC_DATABASE_NAME));
    target->m_filePath = GetDlgItemTextA(static_cast<int>(IDC_FILE_PATH));
    std::string auth = SelectedText(IDC_AUTH_TYPE);
    // The two known texts become their stored words; anything else passes through as selected.
    if (auth == korrin::Text(TEXT_LOGIN))
        auth = AUTH_LOGIN;
    else if (auth == korrin::Text(TEXT_DOMAIN))
        auth = AUTH_DOMAIN;
    target->m_authType = auth;
    target->m_login = GetDlgItemTextA(static_cast<int>(IDC_LOGIN));
    // Empty unless a new password was typed since the record was shown.
    target->m_password = m_newPassword;
    target->m_useCoding = IsDlgButtonChecked(IDC_ENCRYPT) == BST_CHECKED ? 1 : 0;
    target->m_enabled = IsDlgButtonChecked(IDC_ENABLED) == BST_CHECKED ? 1 : 0;
}

// Rebuilds the access list for the selected source type, which drops the former selection.
// ApplyAccessRule has to run afterwards, since it reads the selection made here.
void CDlgDataSource::ApplyTypeRule()
{
    SendDlgItemMessageA(IDC_ACCESS_TYPE, CB_RESETCONTENT, 0, 0);
    const CInfoDataSource* shown = ShownRecord();
    if (SelectedText(IDC_SOURCE_TYPE) == korrin::Text(TEXT_MYSQL_BASE))
    {
        const std::string odbc = korrin::Text(TEXT_ODBC);
        SendDlgItemMessageA(IDC_ACCESS_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(odbc.c_str()));
        if (shown != nullptr)
        {
            // The stored word is translated to the list's text before searching; another stored
            // value is searched for as it is.
            const std::string access = shown->m_connType == ACCESS_ODBC ? odbc : shown->m_connType;
            SendDlgItemMessageA(IDC_ACCESS_TYPE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(access.c_str()));
        }
        EnableItem(IDC_CONNECTIONS, 1);
        EnableItem(IDC_CONNECTIONS_SPIN, 1);
        // The count comes from the request's record, not from the field: with m_maxConn at 20,
        // selecting MySQL writes 20. Without a record it is 0.
        SetDlgItemTextA(IDC_CONNECTIONS, std::to_string(shown != nullptr ? shown->m_maxConn : 0));
    }
    else
    {
        SetDlgItemTextA(IDC_CONNECTIONS, "");
        EnableItem(IDC_CONNECTIONS, 0);
        EnableItem(IDC_CONNECTIONS_SPIN, 0);
    }
    SetDlgItemTextA(IDC_FILE_PATH, "");
    EnableItem(IDC_FILE_PATH, 0);
}

// With ODBC selected the server name is emptied and locked, so GetInfoFromFields stores an empty
// name. Any other selection, or none, unlocks the field without filling it.
void CDlgDataSource::ApplyAccessRule()
{
    if (SelectedText(IDC_ACCESS_TYPE) == korrin::Text(TEXT_ODBC))
    {
        SetDlgItemTextA(IDC_SERVER_NAME, "");
        EnableItem(IDC_SERVER_NAME, 0);
    }
    else
        EnableItem(IDC_SERVER_NAME, 1);
}

void CDlgDataSource::UpdateDependentControls()
{
    ApplyTypeRule();
    ApplyAccessRule();
}

void CDlgDataSource::EnableControls(const void* record)
{
    // The base class goes first, so the rules below have the last word on the controls they touch.
    CDlgCatalog::EnableControls(record);
    if (m_hWnd == nullptr)
        return;
    // The earlier value is restored rather than set to false, because a call made during a fill
    // must not end that fill's silence.
    const bool wasFilling = m_filling;
    m_filling = true;
    UpdateDependentControls();
    m_filling = wasFilling;
}

// Returns 1 for any contents; no field is required here.
int CDlgDataSource::CheckInputFields(int)
{
    return 1;
}

// The flag only goes up here; FillFieldsByInfo lowers it when a record is shown.
void CDlgDataSource::MarkModified()
{
    if (!m_filling && !m_modified)
        m_modified = true;
}

int CDlgDataSource::OnCommand(unsigned id, HWND control, unsigned code)
{
    const bool list = id == IDC_PLUGIN_TYPE || id == IDC_SOURCE_TYPE || id == IDC_ACCESS_TYPE || id == IDC_AUTH_TYPE;
    const bool edit = id == IDC_CONNECTIONS || id == IDC_SERVER_NAME || id == IDC_DATABASE_NAME ||
                      id == IDC_FILE_PATH || id == IDC_LOGIN;
    if (list && code == CBN_SELCHANGE)
    {
        MarkModified();
        if (id == IDC_SOURCE_TYPE && !m_filling)
        {
            // The rules write to edit fields, and each write sends EN_CHANGE back into this method
            // before it returns. The user's own choice was already marked above.
            m_filling = true;
            ApplyTypeRule();
            ApplyAccessRule();
            m_filling = false;
        }
        else if (id == IDC_ACCESS_TYPE && !m_filling)
        {
            m_filling = true;
            // Only the access rule runs here. The type rule would rebuild the list and undo the
            // selection just made.
            ApplyAccessRule();
            m_filling = false;
        }
    }
    else if (edit && code == EN_CHANGE)
        MarkModified();
    else if ((id == IDC_ENCRYPT || id == IDC_ENABLED) && code == BN_CLICKED)
        MarkModified();
    else if (id == IDC_PASSWORD && code == BN_CLICKED)
    {
        // An editor set in m_passwordEditor takes precedence over the built-in dialog.
        PasswordEditor& editor = m_passwordEditor != nullptr ? *m_passwordEditor : m_defaultEditor;
        std::string typed;
        if (editor.Edit(m_hWnd, IsInsertMode(ShownRecord()), typed))
        {
            // The placeholder stands for "no new password" and is never
            // sent as one.
            if (typed == HIDDEN_PASSWORD_MARKER)
                Wipe(typed);
            // Emptied before the swap, so typed receives an empty string and not the previous
            // password.
            Wipe(m_newPassword);
            m_newPassword.swap(typed);
            // An empty result, or the placeholder, drops a password typed earlier but does not
            // count as an edit by itself.
            if (!m_newPassword.empty())
                MarkModified();
        }
        Wipe(typed);
    }
    return CDlgCatalog::OnCommand(id, control, code);
}
