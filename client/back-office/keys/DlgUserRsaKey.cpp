#include "common/keys/DlgUserRsaKey.h"

#include "common/keys/DlgCryptoKey.h"
#include "keys/KeyListRows.h"
#include "keys/DlgRsaKey.h"
#include "common/pickers/DlgSelectUsers.h"
#include "common/keys/KeyPanelChecks.h"
#include "kit/Services.h"
#include "Domain/CInfoUser.h"
#include "keys/RsaKeyEntries.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/helpers/ListHelpers.h"

#include <rowvane.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace korrin::keys;

namespace
{
// Rows by user, then key identifier byte by byte.
int CALLBACK EntryOrder(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const RsaKeyEntry*>(first);
    const auto* b = reinterpret_cast<const RsaKeyEntry*>(second);
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    if (a->key.m_userId != b->key.m_userId)
        return a->key.m_userId < b->key.m_userId ? -1 : 1;
    const int order = a->key.m_rsaKeyId.compare(b->key.m_rsaKeyId);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

const Mivo::CInfoUser* LookUp(int userId)
{
    korrin::Services* plugin = korrin::TheServices();
    return plugin != nullptr && userId >= 0 && userId != kNewRsaKeyNumber ? plugin->FindUser(userId, false) : nullptr;
}
} // namespace

CDlgUserRsaKey::CDlgUserRsaKey(CGlobalInfo* globalInfo, CInfoRsaKey* key, const std::string* folder)
    : CDlg(IDD_RSA_KEY, globalInfo), m_key(key), m_folder(folder != nullptr ? *folder : std::string()),
      m_wrap(IDD_RSA_KEY, korrin::Text(TEXT_MIVO_KEYS), globalInfo)
{
}

CDlgUserRsaKey::~CDlgUserRsaKey() = default;

INT_PTR CDlgUserRsaKey::DoModal(HWND parent)
{
    m_wrap.SetParent(this);
    const INT_PTR result = m_wrap.DoModal(parent);
    return result == IDOK ? 1 : 2;
}

bool CDlgUserRsaKey::UserKnown() const
{
    return m_key != nullptr && LookUp(m_key->m_userId) != nullptr;
}

int CDlgUserRsaKey::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    ShowWindow(GetDlgItem(IDC_RSA_USER_PICK), SW_HIDE);
    RECT org{};
    RECT user{};
    if (GetWindowRect(GetDlgItem(IDC_RSA_ORG_ID), &org) && GetWindowRect(GetDlgItem(IDC_RSA_USER_ID), &user))
        SetWindowPos(GetDlgItem(IDC_RSA_USER_ID), nullptr, 0, 0, org.right - org.left, org.bottom - org.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_list = GetDlgItem(IDC_RSA_LIST);
    m_listReady = m_list != nullptr &&
                  InitRowvane(m_list, &RsaEntryText, kRsaEntryColumns, static_cast<int>(std::size(kRsaEntryColumns)),
                              &EntryOrder, -1, 0, &m_fonts) != 0;
    if (m_key != nullptr)
    {
        const Mivo::CInfoUser* owner = LookUp(m_key->m_userId);
        if (m_key->m_userId >= 0 && m_key->m_userId != kNewRsaKeyNumber)
        {
            SetDlgItemTextA(IDC_RSA_USER_ID, std::to_string(m_key->m_userId));
            if (owner != nullptr)
                SetDlgItemTextA(IDC_RSA_FULL_NAME, owner->Person.Name.GetFullName());
        }
        if (m_key->m_orgCode >= 0)
        {
            SetDlgItemTextA(IDC_RSA_ORG_ID, std::to_string(m_key->m_orgCode));
            SetDlgItemTextA(IDC_RSA_ORG_NAME, m_key->m_orgName);
        }
        if (!m_key->m_rsaKeyId.empty() && owner != nullptr)
        {
            m_entries.assign(1, RsaKeyEntry{*m_key, owner->Person.Name.GetFullName()});
            RefillList();
            if (m_listReady)
                SetSelection(m_list, GetNFixedRows(m_list), TRUE);
        }
        SetDlgItemTextA(IDC_RSA_ASSIGN, AssignDateText(m_key->m_assignDate));
        SetDlgItemTextA(IDC_RSA_REVOKE, AssignDateText(m_key->m_revokeDate));
        CheckDlgButton(m_hWnd, IDC_RSA_REVOKED, m_key->m_keyDisabled == "y" ? BST_CHECKED : BST_UNCHECKED);
    }
    EnableItem(IDC_RSA_SELECT, m_key == nullptr || m_key->m_rsaKeyId.empty());
    ClearNewOwner(m_hWnd);
    // The frame has its own OK and Cancel.
    ShowWindow(GetDlgItem(IDC_RSA_SAVE), SW_HIDE);
    ShowWindow(GetDlgItem(IDC_RSA_CANCEL), SW_HIDE);
    ShowEntry(SelectedEntry());
    EnableControls();
    return 1;
}

void CDlgUserRsaKey::OnDestroy()
{
    if (m_listReady)
        DestroyRowvane(m_list);
    m_listReady = false;
    CDlg::OnDestroy();
}

void CDlgUserRsaKey::EnableControls()
{
    if (m_hWnd == nullptr)
        return;
    SendDlgItemMessageA(IDC_RSA_USER_ID, EM_SETREADONLY, TRUE, 0);
    EnableItem(IDC_RSA_USER_PICK, FALSE);
    EnableOwnerChange(m_hWnd, m_key != nullptr && m_key->m_keyId >= 0);
    CDlg::EnableControls();
}

void CDlgUserRsaKey::RefillList()
{
    if (!m_listReady)
        return;
    RefillListRows(m_list, m_entries);
}

const RsaKeyEntry* CDlgUserRsaKey::SelectedEntry() const
{
    if (!m_listReady || GetSelection(m_list) < GetNFixedRows(m_list))
        return nullptr;
    const LONG_PTR datum = GetUserDataByCurrentRow(m_list, GetSelection(m_list));
    return datum == 0 || datum == ROWVANE_NO_DATA ? nullptr : reinterpret_cast<const RsaKeyEntry*>(datum);
}

void CDlgUserRsaKey::ShowEntry(const RsaKeyEntry* entry)
{
    SetDlgItemTextA(IDC_RSA_KEY_ID, entry ? entry->key.m_rsaKeyId : std::string());
    SetDlgItemTextA(IDC_RSA_BITS, entry && entry->key.m_keyBits > 0 ? std::to_string(entry->key.m_keyBits) : "");
    SetDlgItemTextA(IDC_RSA_CONTENT, entry ? entry->key.m_rsaKey : std::string());
    SetDlgItemTextA(IDC_RSA_CREATED, entry ? CreatedText(entry->key.m_keyTime) : std::string());
}

bool CDlgUserRsaKey::TakeKeyFile(const std::string& path)
{
    std::vector<RsaKeyEntry> read;
    if (!ReadRsaKeyFileOrTell(m_hWnd, path, read))
        return false;
    const bool insert = m_key == nullptr || m_key->m_rsaKeyId.empty();
    if (!insert)
        if (const Mivo::CInfoUser* owner = LookUp(m_key->m_userId))
            read.push_back(RsaKeyEntry{*m_key, owner->Person.Name.GetFullName()});
    m_entries = std::move(read);
    RefillList();
    if (m_listReady)
    {
        if (insert || m_entries.empty())
        {
            SetSelection(m_list, -1, TRUE);
            SetYScroll(m_list, 0);
        }
        else
        {
            SetSelection(m_list, GetNFixedRows(m_list), TRUE);
        }
    }
    ShowEntry(SelectedEntry());
    return true;
}

void CDlgUserRsaKey::ChooseKeyFile()
{
    std::string filter = korrin::Text(TEXT_RSA_FILTER);
    std::replace(filter.begin(), filter.end(), '|', '\0');
    char path[MAX_PATH] = {};
    int filterIndex = 0;
    if (!BrowseFile(m_hWnd, korrin::Text(TEXT_CHOOSE_FILE).c_str(), filter.c_str(), m_folder.c_str(), path, sizeof path,
                    &filterIndex, false))
        return;
    const std::string chosen = path;
    const std::size_t slash = chosen.find_last_of("\\/");
    if (slash != std::string::npos)
        m_folder = chosen.substr(0, slash);
    TakeKeyFile(chosen);
}

int CDlgUserRsaKey::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED && id == IDC_RSA_SELECT)
    {
        ChooseKeyFile();
        return 1;
    }
    if (TakeOwnerClick(m_hWnd, id, code, m_globalInfo, &LookUp))
    {
        EnableControls();
        return 1;
    }
    return CDlg::OnCommand(id, control, code);
}

int CDlgUserRsaKey::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    if (m_listReady && RowvaneNotifyList(notice) == m_list)
    {
        if (code == ROWVANE_N_SELCHANGE)
            ShowEntry(SelectedEntry());
        else if (code == ROWVANE_N_REFILL)
            RefillList();
    }
    return CDlg::OnRowvaneNotify(dialog, code, record);
}

void CDlgUserRsaKey::Fail(unsigned textId, int labelId, int focusId)
{
    const std::string text = FormatText(korrin::Text(textId), {GetDlgItemTextA(labelId)});
    MessageBoxA(m_hWnd, text.c_str(), korrin::Text(TEXT_ERROR_CAPTION).c_str(), MB_ICONERROR | MB_OK);
    if (HWND focus = GetDlgItem(focusId))
        SetFocus(focus);
    ReturnValue(0);
}

int CDlgUserRsaKey::OnOK()
{
    const RsaKeyEntry* entry = SelectedEntry();
    if (entry == nullptr)
    {
        Fail(TEXT_LIST_NOT_CHOSEN, IDC_RSA_LIST_GROUP, IDC_RSA_SELECT);
        return 1;
    }
    const bool changeOwner = IsDlgButtonChecked(IDC_RSA_CHANGE_OWNER) == BST_CHECKED;
    const int newOwner = NewOwnerId(m_hWnd);
    if (changeOwner && newOwner < 0)
    {
        Fail(TEXT_FIELD_EMPTY, IDC_RSA_CHANGE_OWNER, IDC_RSA_NEW_OWNER_PICK);
        return 1;
    }
    if (m_key != nullptr)
    {
        // The entry is copied first: it may be the record itself.
        const CInfoRsaKey chosen = entry->key;
        m_key->m_rsaKeyId = chosen.m_rsaKeyId;
        m_key->m_rsaKey = chosen.m_rsaKey;
        m_key->m_keyTime = chosen.m_keyTime;
        if (changeOwner)
            m_key->m_userId = newOwner;
        const Mivo::CInfoUser* owner = LookUp(m_key->m_userId);
        m_key->m_personId = owner ? owner->Person.PersonId : -1;
        m_key->m_person = owner ? owner->Person.Name : Mivo::CInfoName();
        m_key->m_orgCode = owner ? owner->Person.OrgCode : -1;
        m_key->m_orgName = owner ? owner->Person.OrgName : std::string();
        m_key->m_keyBits = chosen.m_keyBits;
        m_key->m_keyDisabled = IsDlgButtonChecked(IDC_RSA_REVOKED) == BST_CHECKED ? 'y' : 'n';
    }
    ReturnValue(IDOK);
    return 1;
}

int CDlgUserRsaKey::OnCancel()
{
    ReturnValue(IDCANCEL);
    return 1;
}
