#include "common/keys/DlgCryptoKey.h"

#include "kit/DlgEditBase.h"
#include "common/pickers/DlgSelectUsers.h"
#include "common/Vocabulary.h"
#include "kit/Services.h"

#include "velcore/crypto/Crypto.h"
#include "velcore/export/ExportToFile.h"
#include "velcore/export/PathNames.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/records/UserRecords.h"

#include <rowvane.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace korrin::keys
{
namespace
{
const Mivo::CInfoUser* LookUpUser(int userId)
{
    korrin::Services* plugin = korrin::TheServices();
    return plugin != nullptr && userId > 0 ? plugin->FindUser(userId, false) : nullptr;
}

std::string ItemTextOf(HWND window, int id)
{
    char text[512] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

void SetItem(HWND window, int id, const std::string& text)
{
    if (id != -1)
        ::SetDlgItemTextA(window, id, text.c_str());
}

// The user's name and organisation into the edits; an unknown user empties
// them.
void ShowUser(HWND window, const Mivo::CInfoUser* user, int idEdit, int nameEdit, int orgIdEdit, int orgNameEdit)
{
    if (idEdit != -1)
        SetItem(window, idEdit, user ? std::to_string(user->UserId) : std::string());
    SetItem(window, nameEdit, user ? user->Person.Name.GetFullName() : std::string());
    SetItem(window, orgIdEdit,
            user && user->Person.OrgCode >= 0 ? std::to_string(user->Person.OrgCode) : std::string());
    SetItem(window, orgNameEdit, user ? std::string(user->Person.OrgName) : std::string());
}

bool IsEmptyDate(const FILETIME& time)
{
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

std::string ShortDate(const FILETIME& time)
{
    if (IsEmptyDate(time))
        return {};
    char text[64] = {};
    FileTimeToLocaleDate(&time, text, sizeof text, false);
    return text;
}

using velcore::paths::FileNameOf;
using velcore::paths::FolderOf;
} // namespace

std::string AssignDateText(const FILETIME& time)
{
    SYSTEMTIME st{};
    if (IsEmptyDate(time) || !FileTimeToSystemTime(&time, &st))
        return {};
    if (st.wYear == 1900 && st.wMonth == 1 && st.wDay == 1)
        return {};
    char text[64] = {};
    if (st.wHour == 0 && st.wMinute == 0 && st.wSecond == 0)
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", st.wDay, st.wMonth, st.wYear);
    else
        std::snprintf(text, sizeof text, "%02hu.%02hu.%04hu, %02hu:%02hu:%02hu", st.wDay, st.wMonth, st.wYear, st.wHour,
                      st.wMinute, st.wSecond);
    return text;
}

void PickUserIntoFields(HWND window, int idEdit, int nameEdit, CGlobalInfo* globalInfo, int orgIdEdit, int orgNameEdit)
{
    const std::string typed = Trimmed(ItemTextOf(window, idEdit));
    CDlgSelectUsers picker(globalInfo, typed.empty() ? -1 : std::atoi(typed.c_str()), nullptr);
    if (picker.DoModal(window) != IDOK)
        return;
    const Mivo::CInfoUser* user = LookUpUser(picker.GetUserId());
    ShowUser(window, user, idEdit, nameEdit, orgIdEdit, orgNameEdit);
}

void FillUserFieldsFromId(HWND window, int idEdit, int nameEdit, int orgIdEdit, int orgNameEdit)
{
    const std::string typed = Trimmed(ItemTextOf(window, idEdit));
    const Mivo::CInfoUser* user = typed.empty() ? nullptr : LookUpUser(std::atoi(typed.c_str()));
    ShowUser(window, user, -1, nameEdit, orgIdEdit, orgNameEdit);
}
} // namespace korrin::keys

using namespace korrin::keys;

// ------------------------------------------------------------- the base

CDlgCryptoKey::CDlgCryptoKey(CCatalog* catalog, IRequestInfo* request, unsigned long templateId,
                             CGlobalInfo* globalInfo)
    : CDlgKeyPanel(catalog, request, templateId, globalInfo)
{
}

CDlgCryptoKey::~CDlgCryptoKey() = default;

void CDlgCryptoKey::SetReadOnly(int id, bool readOnly)
{
    ::SendDlgItemMessageA(m_hWnd, id, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

int CDlgCryptoKey::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    ::SendDlgItemMessageA(m_hWnd, IDC_KEY_USER_ID, EM_LIMITTEXT, kUserIdLimit, 0);
    SetReadOnly(IDC_KEY_USER_ID, true);
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

bool CDlgCryptoKey::IsInsertMode(const void* row)
{
    const auto* key = static_cast<const CInfoCryptoKey*>(row);
    return key != nullptr && key->m_userId == kNewKeyUserId;
}

void CDlgCryptoKey::FillFieldsByInfo(const void* row)
{
    const auto* key = static_cast<const CInfoCryptoKey*>(row);
    const bool insert = IsInsertMode(row);
    SetDlgItemTextA(IDC_KEY_USER_ID, key && !insert ? std::to_string(key->m_userId) : std::string());
    SetDlgItemTextA(IDC_KEY_FULL_NAME, key ? key->m_owner.GetFullName() : std::string());
    SetDlgItemTextA(IDC_KEY_ORG_ID, key && key->m_orgCode >= 0 ? std::to_string(key->m_orgCode) : std::string());
    SetDlgItemTextA(IDC_KEY_ORG_NAME, key ? key->m_orgName : std::string());
    SetDlgItemTextA(IDC_KEY_VALID_FROM, "");
    SetDlgItemTextA(IDC_KEY_VALID_TILL, "");
    EnableControls(row);
    CheckDlgButton(m_hWnd, IDC_KEY_ENCRYPT, key && key->m_cipher == "y" ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_KEY_SIGN, key && key->m_sign == "y" ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_KEY_REVOKED, key && key->m_disabled == "y" ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgCryptoKey::EnableControls(const void* row)
{
    // The core's rule first: the first time a record and a connection meet it
    // enables every control, which must not undo what the panel disables.
    CDlgCatalog::EnableControls(row);
    const auto* key = static_cast<const CInfoCryptoKey*>(row);
    const bool connected = IsConnected();
    const bool newRecord = connected && IsInsertMode(row);
    SetReadOnly(IDC_KEY_USER_ID, !newRecord);
    EnableItem(IDC_KEY_USER_PICK, newRecord);
    SetDlgItemTextA(IDC_KEY_ASSIGN_DATE, key ? AssignDateText(key->m_assignDate) : std::string());
    SetDlgItemTextA(IDC_KEY_REVOKE_DATE, key ? AssignDateText(key->m_revokeDate) : std::string());
    for (int id : {IDC_KEY_SIGN, IDC_KEY_ENCRYPT, IDC_KEY_REVOKED})
        EnableItem(id, connected && key != nullptr);
}

void CDlgCryptoKey::GetInfoFromFields(void* row)
{
    auto* target = static_cast<CInfoCryptoKey*>(row);
    if (target == nullptr)
        return;
    // A new record keeps its marker until a user is typed.
    const std::string typed = Trimmed(GetDlgItemTextA(IDC_KEY_USER_ID));
    if (!typed.empty())
        target->m_userId = std::atoi(typed.c_str());
    if (const Mivo::CInfoUser* user = LookUpUser(target->m_userId))
    {
        target->m_orgCode = user->Person.OrgCode;
        target->m_orgName = user->Person.OrgName;
        target->m_owner = user->Person.Name;
    }
    CopyKeyFields(*target);
    std::string error;
    target->m_hashSum = MakeHashSumm(target, &error);
    target->m_cipher = IsDlgButtonChecked(m_hWnd, IDC_KEY_ENCRYPT) == BST_CHECKED ? "y" : "n";
    target->m_sign = IsDlgButtonChecked(m_hWnd, IDC_KEY_SIGN) == BST_CHECKED ? "y" : "n";
    target->m_disabled = IsDlgButtonChecked(m_hWnd, IDC_KEY_REVOKED) == BST_CHECKED ? "y" : "n";
}

bool CDlgCryptoKey::IsChanged(const void* first, const void* second)
{
    const auto* a = static_cast<const CInfoCryptoKey*>(first);
    const auto* b = static_cast<const CInfoCryptoKey*>(second);
    if (a == nullptr || b == nullptr)
        return false;
    return a->m_subject != b->m_subject || a->m_number != b->m_number || a->m_issuer != b->m_issuer ||
           a->m_cipher != b->m_cipher || a->m_sign != b->m_sign || a->m_disabled != b->m_disabled;
}

int CDlgCryptoKey::CheckInputFields(int show)
{
    const CInfoCryptoKey* current = Current();
    return CheckKeyInput(*this, show != 0, IsInsertMode(current), current,
                         [this](bool showMessages, const CInfoCryptoKey* record, CInfoCryptoKey& scratch)
                         { return ReadKeyFields(showMessages, record, scratch); })
               ? 1
               : 0;
}

bool CDlgCryptoKey::ReadKeyFields(bool, const CInfoCryptoKey*, CInfoCryptoKey&)
{
    return true;
}

void CDlgCryptoKey::CopyKeyFields(CInfoCryptoKey& target)
{
    target.m_subject = GetDlgItemTextA(IDC_KEY_OWNER);
    target.m_number = GetDlgItemTextA(IDC_KEY_NUMBER);
    target.m_issuer = GetDlgItemTextA(IDC_KEY_AUTHORITY);
}

int CDlgCryptoKey::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == IDC_KEY_USER_ID && code == EN_KILLFOCUS &&
        (GetWindowLongA(GetDlgItem(IDC_KEY_USER_ID), GWL_STYLE) & ES_READONLY) == 0)
        FillUserFieldsFromId(m_hWnd, IDC_KEY_USER_ID, IDC_KEY_FULL_NAME, IDC_KEY_ORG_ID, IDC_KEY_ORG_NAME);
    else if (id == IDC_KEY_USER_PICK && code == BN_CLICKED)
        PickUserIntoFields(m_hWnd, IDC_KEY_USER_ID, IDC_KEY_FULL_NAME, m_globalInfo, IDC_KEY_ORG_ID, IDC_KEY_ORG_NAME);
    return CDlgCatalog::OnCommand(id, control, code);
}

std::string CDlgCryptoKey::ItemText(int id)
{
    return GetDlgItemTextA(id);
}

bool CDlgCryptoKey::IsItemChecked(int id)
{
    return IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED;
}

bool CDlgCryptoKey::UserKnown(int userId)
{
    return LookUpUser(userId) != nullptr;
}

std::string CDlgCryptoKey::UserEmail(int userId)
{
    korrin::Services* plugin = korrin::TheServices();
    CInfoUserExtra extra;
    if (plugin == nullptr || !plugin->GetUserExtraInfo(userId, &extra))
        return {};
    return extra.m_email;
}

bool CDlgCryptoKey::CatalogHasKey(int userId, const std::string& hashSum)
{
    const auto* keys = dynamic_cast<const IKeyCatalog*>(m_catalog);
    return keys != nullptr && keys->FindKey(userId, hashSum);
}

std::string CDlgCryptoKey::HashSum(CInfoCryptoKey& key, std::string& error)
{
    return MakeHashSumm(&key, &error);
}

void CDlgCryptoKey::ShowError(const std::string& text, int focusId)
{
    GetMSGBox(TEXT_ERROR_CAPTION, MB_ICONERROR | MB_OK, static_cast<unsigned>(focusId), text);
}

bool CDlgCryptoKey::AskYesNo(const std::string& text)
{
    return MessageBoxA(m_hWnd, text.c_str(), korrin::Text(TEXT_ATTENTION).c_str(), MB_ICONWARNING | MB_YESNO) == IDYES;
}

// ------------------------------------------------------------ KA keys

CDlgCryptoKeyKA::CDlgCryptoKeyKA(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCryptoKey(catalog, request, IDD_CRYPTO_KEY_KA, globalInfo)
{
}

int CDlgCryptoKeyKA::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    ::SendDlgItemMessageA(m_hWnd, IDC_KEY_OWNER, EM_LIMITTEXT, kKaSerialLimit, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_KEY_NUMBER, EM_LIMITTEXT, kKaDeviceLimit, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_KEY_AUTHORITY, EM_LIMITTEXT, kKaRegionLimit, 0);
    return CDlgCryptoKey::OnInitDialog(wparam, lparam);
}

void CDlgCryptoKeyKA::FillFieldsByInfo(const void* row)
{
    CDlgCryptoKey::FillFieldsByInfo(row);
    const auto* key = static_cast<const CInfoCryptoKey*>(row);
    SetDlgItemTextA(IDC_KEY_OWNER, key ? key->m_subject : std::string());
    SetDlgItemTextA(IDC_KEY_NUMBER, key ? key->m_number : std::string());
    SetDlgItemTextA(IDC_KEY_AUTHORITY, key ? key->m_issuer : std::string());
}

void CDlgCryptoKeyKA::EnableControls(const void* row)
{
    CDlgCryptoKey::EnableControls(row);
    const bool editable = IsConnected() && row != nullptr;
    for (int id : {IDC_KEY_OWNER, IDC_KEY_NUMBER, IDC_KEY_AUTHORITY})
        SetReadOnly(id, !editable);
    EnableItem(IDC_KEY_VALID_FROM_LABEL, FALSE);
    EnableItem(IDC_KEY_VALID_TILL_LABEL, FALSE);
}

bool CDlgCryptoKeyKA::ReadKeyFields(bool show, const CInfoCryptoKey* current, CInfoCryptoKey& scratch)
{
    return ReadKaKeyFields(*this, show, current, scratch);
}

// ------------------------------------------------- certificate providers

CDlgCryptoKeyCommonCrypto::CDlgCryptoKeyCommonCrypto(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCryptoKey(catalog, request, IDD_CRYPTO_KEY, globalInfo)
{
}

int CDlgCryptoKeyCommonCrypto::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    for (int id : {IDC_KEY_OWNER, IDC_KEY_NUMBER, IDC_KEY_AUTHORITY})
        ::SendDlgItemMessageA(m_hWnd, id, EM_LIMITTEXT, 0, 0);
    m_list.Open(GetDlgItem(IDC_KEY_LIST),
                [this](HWND list) { return InitListMryptoKeys(list, m_globalInfo, &m_fonts) != 0; });
    return CDlgCryptoKey::OnInitDialog(wparam, lparam);
}

void CDlgCryptoKeyCommonCrypto::OnDestroy()
{
    m_list.Close();
    m_availableKeys.clear();
    CDlgCryptoKey::OnDestroy();
}

void CDlgCryptoKeyCommonCrypto::ClearFields()
{
    m_list.Clear();
    CDlgCryptoKey::ClearFields();
}

void CDlgCryptoKeyCommonCrypto::FillFieldsByInfo(const void* row)
{
    if (row == nullptr)
    {
        ClearFields();
        return;
    }
    CDlgCryptoKey::FillFieldsByInfo(row);
    const auto* key = static_cast<const CInfoCryptoKey*>(row);
    SetDlgItemTextA(IDC_KEY_OWNER, key->m_subject);
    SetDlgItemTextA(IDC_KEY_NUMBER, key->m_number);
    SetDlgItemTextA(IDC_KEY_AUTHORITY, key->m_issuer);
    RefillList();
    if (!IsInsertMode(row))
        m_list.Select(0);
}

void CDlgCryptoKeyCommonCrypto::EnableControls(const void* row)
{
    CDlgCryptoKey::EnableControls(row);
    const bool connected = IsConnected();
    EnableItem(IDC_KEY_LIST, connected && row != nullptr);
    EnableItem(IDC_KEY_SELECT, connected && IsInsertMode(row));
}

void CDlgCryptoKeyCommonCrypto::RefillList()
{
    m_list.Clear();
    // The rows point at the record shown and at our own certificates, which
    // stay put while they are listed.
    const CInfoCryptoKey* current = Current();
    if (current != nullptr && !IsInsertMode(current))
        m_list.Add(current);
    for (const CInfoCryptoKey& key : m_availableKeys)
        m_list.Add(&key);
    m_list.Refresh();
}

const CInfoCryptoKey* CDlgCryptoKeyCommonCrypto::SelectedCertificate() const
{
    return m_list.SelectedAs<CInfoCryptoKey>();
}

void CDlgCryptoKeyCommonCrypto::ShowSelectedDetails()
{
    const CInfoCryptoKey* selected = SelectedCertificate();
    SetDlgItemTextA(IDC_KEY_OWNER, selected ? selected->m_subject : std::string());
    SetDlgItemTextA(IDC_KEY_NUMBER, selected ? selected->m_number : std::string());
    SetDlgItemTextA(IDC_KEY_AUTHORITY, selected ? selected->m_issuer : std::string());
    SetDlgItemTextA(IDC_KEY_VALID_FROM, selected ? ShortDate(selected->m_beginDate) : std::string());
    SetDlgItemTextA(IDC_KEY_VALID_TILL, selected ? ShortDate(selected->m_endDate) : std::string());
}

void CDlgCryptoKeyCommonCrypto::TakeCertificates(std::vector<CInfoCryptoKey> keys, const std::string& fileName)
{
    m_availableKeys = std::move(keys);
    m_fileName = fileName;
    RefillList();
    if (!m_list.Ready())
        return;
    const CInfoCryptoKey* current = Current();
    const bool listsCurrent = current != nullptr && !IsInsertMode(current);
    if (!m_availableKeys.empty())
        m_list.Select(listsCurrent ? 1 : 0);
    else if (listsCurrent)
        m_list.Select(0);
    ShowSelectedDetails();
}

void CDlgCryptoKeyCommonCrypto::SelectKey()
{
    const CInfoCryptoKey* current = Current();
    if (current == nullptr)
        return;
    std::unique_ptr<CCrypto> provider = GetMryptoByType(static_cast<_CRYPTO_TYPE>(current->m_cryptoType));
    if (!provider)
        return;
    HCURSOR before = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    std::string folder;
    CCommonPathes::GetStringByType(PATH_GROUP2, folder);
    char chosen[MAX_PATH] = {};
    std::vector<CInfoCryptoKey> keys;
    std::string error;
    if (CCrypto::GetCertificateInfoEx(folder, m_hWnd, chosen, provider->GetCryptoType(), keys, error))
    {
        TakeCertificates(std::move(keys), FileNameOf(chosen));
        CCommonPathes::SetStringByType(PATH_GROUP2, FolderOf(chosen));
    }
    else if (!error.empty())
    {
        MessageBoxA(m_hWnd, (korrin::Text(TEXT_CERTIFICATES_FAILED) + "\n" + error).c_str(),
                    korrin::Text(TEXT_ERROR_CAPTION).c_str(), MB_ICONERROR | MB_OK);
    }
    SetCursor(before);
}

int CDlgCryptoKeyCommonCrypto::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == IDC_KEY_SELECT && code == BN_CLICKED)
        SelectKey();
    return CDlgCryptoKey::OnCommand(id, control, code);
}

int CDlgCryptoKeyCommonCrypto::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    m_list.Dispatch(
        code, record, [this] { ShowSelectedDetails(); }, [this] { RefillList(); });
    return CDlgCryptoKey::OnRowvaneNotify(dialog, code, record);
}

bool CDlgCryptoKeyCommonCrypto::ReadKeyFields(bool show, const CInfoCryptoKey* current, CInfoCryptoKey& scratch)
{
    return ReadCertificateKeyFields(*this, show, current, SelectedCertificate(), m_fileName, scratch);
}

void CDlgCryptoKeyCommonCrypto::CopyKeyFields(CInfoCryptoKey& target)
{
    CDlgCryptoKey::CopyKeyFields(target);
    const CInfoCryptoKey* selected = SelectedCertificate();
    target.m_beginDate = selected ? selected->m_beginDate : FILETIME{};
    target.m_endDate = selected ? selected->m_endDate : FILETIME{};
}
