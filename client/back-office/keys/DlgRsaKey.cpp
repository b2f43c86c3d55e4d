#include "keys/DlgRsaKey.h"

#include "common/keys/DlgCryptoKey.h"
#include "kit/DlgEditBase.h"
#include "common/pickers/DlgSelectUsers.h"
#include "keys/DlgVerbaKey.h"
#include "kit/Services.h"
#include "Domain/CInfoUser.h"
#include "keys/RsaKeyEntries.h"
#include "common/Vocabulary.h"

#include "velcore/export/ExportToFile.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/GlobalInfo.h"

#include <rowvane.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

using namespace korrin::keys;

namespace
{
const Mivo::CInfoUser* LookUp(int userId)
{
    korrin::Services* plugin = korrin::TheServices();
    return plugin != nullptr && userId > 0 ? plugin->FindUser(userId, false) : nullptr;
}
} // namespace

std::string korrin::keys::CreatedText(const FILETIME& utc)
{
    const std::string date = LocalDateText(utc);
    return date.empty() ? date : date + " " + LocalTimeText(utc);
}

CDlgRsaKey::CDlgRsaKey(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : TKeyFilePanel(catalog, request, IDD_RSA_KEY, globalInfo)
{
}

CDlgRsaKey::~CDlgRsaKey() = default;

int CDlgRsaKey::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    ::SendDlgItemMessageA(m_hWnd, IDC_RSA_USER_ID, EM_LIMITTEXT, kUserIdLimit, 0);
    OpenList(IDC_RSA_LIST, &RsaEntryText, kRsaEntryColumns);
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

bool CDlgRsaKey::IsNewKey(const CInfoRsaKey& key) const
{
    return key.m_keyId == kNewRsaKeyNumber;
}

bool CDlgRsaKey::KeysDiffer(const CInfoRsaKey& a, const CInfoRsaKey& b) const
{
    return a.m_rsaKeyId != b.m_rsaKeyId || a.m_personId != b.m_personId || a.m_keyDisabled != b.m_keyDisabled;
}

void CDlgRsaKey::RefillList()
{
    ListRows(m_entries, [](const RsaKeyEntry& entry) { return &entry; });
}

const RsaKeyEntry* CDlgRsaKey::SelectedEntry() const
{
    return m_list.SelectedAs<RsaKeyEntry>();
}

void CDlgRsaKey::ShowEntry(const RsaKeyEntry* entry)
{
    SetDlgItemTextA(IDC_RSA_KEY_ID, entry ? entry->key.m_rsaKeyId : std::string());
    SetDlgItemTextA(IDC_RSA_CONTENT, entry ? entry->key.m_rsaKey : std::string());
    const bool shown = entry != nullptr && entry->key.m_keyId != kNewRsaKeyNumber;
    SetDlgItemTextA(IDC_RSA_BITS, shown ? std::to_string(entry->key.m_keyBits) : std::string());
    SetDlgItemTextA(IDC_RSA_CREATED, shown ? CreatedText(entry->key.m_keyTime) : std::string());
}

void CDlgRsaKey::FillFieldsByInfo(const void* row)
{
    const auto* key = static_cast<const CInfoRsaKey*>(row);
    const bool insert = IsInsertMode(row);
    SetDlgItemTextA(IDC_RSA_USER_ID,
                    key && !insert && key->m_userId >= 0 ? std::to_string(key->m_userId) : std::string());
    SetCtrlData(IDC_RSA_USER_ID, static_cast<ULONG_PTR>(key && !insert ? key->m_personId : -1), PERSONID_PROP);
    SetDlgItemTextA(IDC_RSA_FULL_NAME, key ? key->m_person.GetFullName() : std::string());
    SetDlgItemTextA(IDC_RSA_ORG_ID, key && key->m_orgCode >= 0 ? std::to_string(key->m_orgCode) : std::string());
    SetDlgItemTextA(IDC_RSA_ORG_NAME, key ? key->m_orgName : std::string());
    if (key != nullptr && !insert)
    {
        m_entries.assign(1, RsaKeyEntry{*key, key->m_person.GetFullName()});
        RefillList();
        m_list.Select(0);
        ShowEntry(&m_entries.front());
    }
    else
    {
        ShowEntry(nullptr);
    }
    SetDlgItemTextA(IDC_RSA_ASSIGN, key ? AssignDateText(key->m_assignDate) : std::string());
    SetDlgItemTextA(IDC_RSA_REVOKE, key ? AssignDateText(key->m_revokeDate) : std::string());
    EnableControls(row);
    CheckDlgButton(m_hWnd, IDC_RSA_REVOKED, key && key->m_keyDisabled == "y" ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgRsaKey::ClearFields()
{
    SetCtrlData(IDC_RSA_USER_ID, static_cast<ULONG_PTR>(-1), PERSONID_PROP);
    m_list.Clear();
    m_entries.clear();
    CheckDlgButton(m_hWnd, IDC_RSA_CHANGE_OWNER, BST_UNCHECKED);
    ClearNewOwner(m_hWnd);
    CDlgCatalog::ClearFields();
}

void CDlgRsaKey::EnableField(int id, const void* row)
{
    const bool editable = IsConnected() && IsInsertMode(row);
    if (id == IDC_RSA_USER_ID)
        ::SendDlgItemMessageA(m_hWnd, id, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
    else
        EnableItem(id, editable);
}

void CDlgRsaKey::EnableControls(const void* row)
{
    // The core's rule first: its first enabling must not undo ours.
    CDlgCatalog::EnableControls(row);
    for (int id : {IDC_RSA_USER_ID, IDC_RSA_USER_PICK, IDC_RSA_SELECT})
        EnableField(id, row);
    const bool connected = IsConnected();
    EnableItem(IDC_RSA_LIST, connected && row != nullptr);
    EnableOwnerChange(m_hWnd, connected && row != nullptr && !IsInsertMode(row));
    EnableItem(IDC_RSA_REVOKED, connected && row != nullptr);
}

bool CDlgRsaKey::TakeKeyFile(const std::string& path)
{
    std::vector<RsaKeyEntry> read;
    if (!ReadRsaKeyFileOrTell(m_hWnd, path, read))
        return false;
    const CInfoRsaKey* current = Current();
    const bool insert = current == nullptr || IsInsertMode(current);
    if (current != nullptr && !insert)
        read.push_back(RsaKeyEntry{*current, current->m_person.GetFullName()});
    m_entries = std::move(read);
    RefillList();
    if (!insert && !m_entries.empty())
        m_list.Select(static_cast<int>(m_entries.size()) - 1);
    ShowEntry(SelectedEntry());
    return true;
}

int CDlgRsaKey::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == IDC_RSA_USER_ID && code == EN_KILLFOCUS &&
        (GetWindowLongA(GetDlgItem(IDC_RSA_USER_ID), GWL_STYLE) & ES_READONLY) == 0)
        FillUserFieldsFromId(m_hWnd, IDC_RSA_USER_ID, IDC_RSA_FULL_NAME, IDC_RSA_ORG_ID, IDC_RSA_ORG_NAME);
    else if (code == BN_CLICKED && id == IDC_RSA_USER_PICK)
        PickUserIntoFields(m_hWnd, IDC_RSA_USER_ID, IDC_RSA_FULL_NAME, m_globalInfo, IDC_RSA_ORG_ID, IDC_RSA_ORG_NAME);
    else if (code == BN_CLICKED && id == IDC_RSA_SELECT)
        ChooseKeyFile(TEXT_RSA_FILTER, PATH_GROUP3);
    else if (TakeOwnerClick(m_hWnd, id, code, m_globalInfo, &LookUp))
        EnableControls(Current());
    return CDlgCatalog::OnCommand(id, control, code);
}

int CDlgRsaKey::CheckInputFields(int show)
{
    const bool changeOwner = IsDlgButtonChecked(m_hWnd, IDC_RSA_CHANGE_OWNER) == BST_CHECKED;
    const int newOwner = NewOwnerId(m_hWnd);
    return CheckRsaKeyInput(*this, show != 0, IsInsertMode(Current()), SelectedEntry(), changeOwner, newOwner) ? 1 : 0;
}

void CDlgRsaKey::GetInfoFromFields(void* row)
{
    auto* target = static_cast<CInfoRsaKey*>(row);
    const RsaKeyEntry* entry = SelectedEntry();
    if (target == nullptr || entry == nullptr)
        return;
    const bool insert = IsInsertMode(target);
    const std::string typed = Trimmed(GetDlgItemTextA(IDC_RSA_USER_ID));
    target->m_userId = typed.empty() ? -1 : std::atoi(typed.c_str());
    if (insert)
    {
        if (const Mivo::CInfoUser* user = LookUp(target->m_userId))
        {
            target->m_personId = user->Person.PersonId;
            target->m_person = user->Person.Name;
            target->m_orgCode = user->Person.OrgCode;
            target->m_orgName = user->Person.OrgName;
        }
    }
    target->m_keyId = entry->key.m_keyId;
    target->m_rsaKeyId = entry->key.m_rsaKeyId;
    target->m_rsaKey = entry->key.m_rsaKey;
    target->m_keyTime = entry->key.m_keyTime;
    target->m_keySecret = entry->key.m_keySecret;
    if (!insert)
    {
        const int newOwner = NewOwnerId(m_hWnd);
        if (IsDlgButtonChecked(m_hWnd, IDC_RSA_CHANGE_OWNER) == BST_CHECKED && newOwner >= 0)
        {
            const Mivo::CInfoUser* user = LookUp(newOwner);
            target->m_userId = newOwner;
            target->m_personId = user ? user->Person.PersonId : -1;
            target->m_person = user ? user->Person.Name : Mivo::CInfoName();
            target->m_orgCode = -1;
            target->m_orgName.clear();
        }
        else
        {
            target->m_personId = static_cast<int>(GetCtrlData(IDC_RSA_USER_ID, PERSONID_PROP));
        }
    }
    target->m_keyBits = entry->key.m_keyBits;
    target->m_keyDisabled = IsDlgButtonChecked(m_hWnd, IDC_RSA_REVOKED) == BST_CHECKED ? "y" : "n";
}

std::string CDlgRsaKey::ItemText(int id)
{
    return GetDlgItemTextA(id);
}

bool CDlgRsaKey::UserKnown(int userId)
{
    return LookUp(userId) != nullptr;
}

bool CDlgRsaKey::ServerHasKeyId(const std::string& keyId)
{
    const auto* keys = dynamic_cast<const IRsaKeyCatalog*>(m_catalog);
    return keys != nullptr && keys->HasRsaKeyId(keyId);
}

void CDlgRsaKey::ShowError(const std::string& text, int focusId)
{
    GetMSGBox(TEXT_ERROR_CAPTION, MB_ICONERROR | MB_OK, static_cast<unsigned>(focusId), text);
}
