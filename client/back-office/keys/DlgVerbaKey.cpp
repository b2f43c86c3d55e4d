#include "keys/DlgVerbaKey.h"

#include "common/keys/DlgCryptoKey.h"
#include "kit/DlgEditBase.h"
#include "common/keys/KeyFiles.h"
#include "kit/Services.h"
#include "Domain/CInfoUser.h"
#include "common/keys/UserKeySets.h"
#include "common/pickers/CheckListCells.h"
#include "common/Vocabulary.h"

#include "velcore/export/ExportToFile.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include <rowvane.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

using namespace korrin::keys;

namespace
{
int CALLBACK VerbaKeyText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size, ROWVANE_NUMBER*)
{
    const auto* key = reinterpret_cast<const CInfoVerbaKey*>(datum);
    if (key == nullptr)
        return 0;
    return korrin::checklists::CopyCell(column == 1 ? key->m_verbaKeyId : std::string(), buffer, size);
}

const _COLUMN_PARAM kVerbaColumns[] = {
    {0, 0, 30, LDT_INT32},
    {1, static_cast<int>(TEXT_VERBA_COLUMN), 530, LDT_TEXT3},
};
} // namespace

CDlgVerbaKey::CDlgVerbaKey(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : TKeyFilePanel(catalog, request, IDD_VERBA_KEY, globalInfo)
{
}

CDlgVerbaKey::~CDlgVerbaKey() = default;

bool CDlgVerbaKey::IsReadOnly(int id)
{
    return (GetWindowLongA(GetDlgItem(id), GWL_STYLE) & ES_READONLY) != 0;
}

int CDlgVerbaKey::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    ::SendDlgItemMessageA(m_hWnd, IDC_VERBA_USER_ID, EM_LIMITTEXT, kUserIdLimit, 0);
    OpenList(IDC_VERBA_LIST, &VerbaKeyText, kVerbaColumns);
    ::SendDlgItemMessageA(m_hWnd, IDC_VERBA_USER_ID, EM_SETREADONLY, TRUE, 0);
    for (int id : std::initializer_list<int>{IDC_VERBA_USER_PICK, IDC_VERBA_LIST, IDC_VERBA_SELECT, IDC_CATALOG_SAVE,
                                             IDC_CATALOG_CANCEL_CHANGES, IDC_VERBA_REVOKED})
        EnableItem(id, FALSE);
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

bool CDlgVerbaKey::IsNewKey(const CInfoVerbaKey& key) const
{
    return key.m_userId == kNewKeyUserId;
}

bool CDlgVerbaKey::KeysDiffer(const CInfoVerbaKey& a, const CInfoVerbaKey& b) const
{
    return a.m_verbaKeyId != b.m_verbaKeyId || a.m_userId != b.m_userId || a.m_disabled != b.m_disabled;
}

void CDlgVerbaKey::RefillList()
{
    // The rows point into the entry map, which keeps its one entry put.
    ListRows(m_entries, [](const auto& entry) { return &entry.second; });
}

void CDlgVerbaKey::FillFieldsByInfo(const void* row)
{
    const auto* key = static_cast<const CInfoVerbaKey*>(row);
    const bool insert = IsInsertMode(row);
    SetDlgItemTextA(IDC_VERBA_USER_ID,
                    key && !insert && key->m_userId >= 0 ? std::to_string(key->m_userId) : std::string());
    SetCtrlData(IDC_VERBA_USER_ID, static_cast<ULONG_PTR>(key && !insert ? key->m_userId : -1), PERSONID_PROP);
    SetDlgItemTextA(IDC_VERBA_FULL_NAME, key ? key->m_owner.GetFullName() : std::string());
    SetDlgItemTextA(IDC_VERBA_ORG_ID, key && key->m_orgCode >= 0 ? std::to_string(key->m_orgCode) : std::string());
    SetDlgItemTextA(IDC_VERBA_ORG_NAME, key ? key->m_orgName : std::string());
    SetDlgItemTextA(IDC_VERBA_KEY_ID, key ? key->m_verbaKeyId : std::string());
    if (key != nullptr)
    {
        m_entries.clear();
        m_entries.emplace(MapKeyOf(*key), *key);
    }
    if (key == nullptr || insert)
    {
        m_list.Clear();
    }
    else
    {
        RefillList();
        m_list.Select(0);
    }
    CheckDlgButton(m_hWnd, IDC_VERBA_REVOKED, key && key->m_disabled == "y" ? BST_CHECKED : BST_UNCHECKED);
    EnableControls(row);
}

void CDlgVerbaKey::ClearFields()
{
    SetCtrlData(IDC_VERBA_USER_ID, static_cast<ULONG_PTR>(-1), PERSONID_PROP);
    for (int id : {IDC_VERBA_FULL_NAME, IDC_VERBA_ORG_ID, IDC_VERBA_ORG_NAME, IDC_VERBA_KEY_ID})
        SetDlgItemTextA(id, "");
    CheckDlgButton(m_hWnd, IDC_VERBA_REVOKED, BST_UNCHECKED);
    m_list.Clear();
    m_entries.clear();
    CDlgCatalog::ClearFields();
}

void CDlgVerbaKey::EnableControls(const void* row)
{
    CDlgCatalog::EnableControls(row);
    const bool insert = IsInsertMode(row);
    const bool named = !Trimmed(GetDlgItemTextA(IDC_VERBA_FULL_NAME)).empty();
    ::SendDlgItemMessageA(m_hWnd, IDC_VERBA_USER_ID, EM_SETREADONLY, insert ? FALSE : TRUE, 0);
    EnableItem(IDC_VERBA_USER_PICK, insert);
    EnableItem(IDC_VERBA_LIST, row != nullptr);
    EnableItem(IDC_VERBA_REVOKED, row != nullptr);
    const bool noKeyYet =
        (m_entries.empty() && row != nullptr) || (!m_entries.empty() && m_entries.begin()->second.m_verbaKeyId.empty());
    EnableItem(IDC_VERBA_SELECT, named && noKeyYet);
    if (!named)
        EnableItem(IDC_CATALOG_SAVE, FALSE);
}

void CDlgVerbaKey::RefreshEditingState()
{
    const CInfoVerbaKey* key = Current();
    if (key != nullptr && key->m_userId != 0 && key->m_verbaKeyId.empty())
        m_userChoice = true;
    const bool named = !Trimmed(GetDlgItemTextA(IDC_VERBA_FULL_NAME)).empty();
    ::SendDlgItemMessageA(m_hWnd, IDC_VERBA_USER_ID, EM_SETREADONLY, m_userChoice ? FALSE : TRUE, 0);
    EnableItem(IDC_VERBA_USER_PICK, m_userChoice);
    EnableItem(IDC_VERBA_SELECT, named);
    const bool mayEdit =
        m_catalog != nullptr && MyRolePerms::Instance().CanEdit(m_catalog->GetCatalogPermId(), IsInsertMode(key));
    EnableItem(IDC_CATALOG_SAVE, named && mayEdit);
    EnableItem(IDC_CATALOG_CANCEL_CHANGES, key != nullptr);
}

bool CDlgVerbaKey::TakeKeyFile(const std::string& path)
{
    if (Current() == nullptr)
        return false;
    // Key files are opened for reading only: a read-only file is a good one.
    std::string word;
    ReadVerbaKeyWord(path, word);
    const std::string typed = Trimmed(GetDlgItemTextA(IDC_VERBA_USER_ID));
    Mivo::CInfoUser user(typed.empty() ? -1 : std::atoi(typed.c_str()));
    korrin::Services* plugin = korrin::TheServices();
    if (const Mivo::CInfoUser* found = plugin ? plugin->FindUser(user.UserId, false) : nullptr)
        user = *found;
    CInfoVerbaKey key = MakeVerbaKey(user, word);
    key.m_disabled = IsDlgButtonChecked(m_hWnd, IDC_VERBA_REVOKED) == BST_CHECKED ? "y" : "n";
    FillFieldsByInfo(&key);
    RefillList();
    m_list.Select(0);
    ShowSelection();
    return true;
}

void CDlgVerbaKey::ShowSelection()
{
    const CInfoVerbaKey* selected = m_list.SelectedAs<CInfoVerbaKey>();
    SetDlgItemTextA(IDC_VERBA_KEY_ID, selected ? selected->m_verbaKeyId : std::string());
    CheckDlgButton(m_hWnd, IDC_VERBA_REVOKED, selected && selected->m_disabled == "y" ? BST_CHECKED : BST_UNCHECKED);
}

int CDlgVerbaKey::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == IDC_VERBA_USER_PICK && code == BN_CLICKED)
        PickUserIntoFields(m_hWnd, IDC_VERBA_USER_ID, IDC_VERBA_FULL_NAME, m_globalInfo, IDC_VERBA_ORG_ID,
                           IDC_VERBA_ORG_NAME);
    else if (id == IDC_VERBA_SELECT && code == BN_CLICKED)
    {
        // Without a shown record there is no user to give the key to.
        if (Current() != nullptr)
            ChooseKeyFile(TEXT_VERBA_FILTER, PATH_GROUP2);
    }
    else if (code == EN_CHANGE && id == IDC_VERBA_USER_ID && !IsReadOnly(IDC_VERBA_USER_ID))
        FillUserFieldsFromId(m_hWnd, IDC_VERBA_USER_ID, IDC_VERBA_FULL_NAME, IDC_VERBA_ORG_ID, IDC_VERBA_ORG_NAME);
    else if (code == EN_CHANGE && IsReadOnly(static_cast<int>(id)))
        RefreshEditingState();
    return CDlgCatalog::OnCommand(id, control, code);
}

int CDlgVerbaKey::CheckInputFields(int show)
{
    const auto fail = [this](bool showIt, unsigned labelId, int focusId)
    {
        if (showIt)
        {
            const std::string text =
                FormatText(korrin::Text(TEXT_FIELD_EMPTY), {GetDlgItemTextA(static_cast<int>(labelId))});
            if (focusId < 0)
                MessageBoxA(m_hWnd, text.c_str(), korrin::Text(TEXT_ERROR_CAPTION).c_str(), MB_ICONERROR | MB_OK);
            else
                GetMSGBox(TEXT_ERROR_CAPTION, MB_ICONERROR | MB_OK, static_cast<unsigned>(focusId), text);
        }
        return 0;
    };
    if (IsInsertMode(Current()) && Trimmed(GetDlgItemTextA(IDC_VERBA_FULL_NAME)).empty())
        return fail(show != 0, IDC_VERBA_USER_LABEL, IDC_VERBA_USER_ID);
    if (!m_list.HasSelection())
        return fail(show != 0, IDC_VERBA_LIST_GROUP, IDC_VERBA_SELECT);
    // Shown whatever show says: nothing else tells why an empty key fails.
    if (m_entries.empty() || Trimmed(GetDlgItemTextA(IDC_VERBA_KEY_ID)).empty())
        return fail(true, IDC_VERBA_KEY_LABEL, -1);
    return 1;
}

void CDlgVerbaKey::GetInfoFromFields(void* row)
{
    auto* target = static_cast<CInfoVerbaKey*>(row);
    if (target == nullptr)
        return;
    const std::string typed = Trimmed(GetDlgItemTextA(IDC_VERBA_USER_ID));
    const bool insert = IsInsertMode(target);
    target->m_userId = typed.empty() ? -1 : std::atoi(typed.c_str());
    korrin::Services* plugin = korrin::TheServices();
    if (insert && plugin != nullptr)
    {
        if (const Mivo::CInfoUser* user = plugin->FindUser(target->m_userId, false))
        {
            target->m_owner = user->Person.Name;
            target->m_orgCode = user->Person.OrgCode;
            target->m_orgName = user->Person.OrgName;
        }
    }
    target->m_verbaKeyId = Trimmed(GetDlgItemTextA(IDC_VERBA_KEY_ID));
    target->m_disabled = IsDlgButtonChecked(m_hWnd, IDC_VERBA_REVOKED) == BST_CHECKED ? "y" : "n";
}

int CDlgVerbaKey::OnSave()
{
    m_userChoice = false;
    return CDlgCatalog::OnSave();
}

int CDlgVerbaKey::OnCancel()
{
    m_userChoice = false;
    return CDlgCatalog::OnCancel();
}
