#include "users/DlgEditUserKeys.h"

#include "common/keys/DlgCryptoKey.h"
#include "common/keys/DlgKeysKA.h"
#include "common/keys/KeyFiles.h"
#include "common/keys/KeyPanelShared.h"
#include "users/SecurityPage.h"
#include "common/Vocabulary.h"

#include "velcore/crypto/Crypto.h"
#include "velcore/export/ExportToFile.h"
#include "velcore/export/PathNames.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/helpers/ListHelpers.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace korrin::keys;

namespace
{
constexpr int kCryptoColumnCount = 11;
constexpr int kKaColumnCount = 7;
constexpr int kVerbaColumnCount = 3;

// Element 0 is the row number's column; the others are the list's columns.
const _COLUMN_PARAM kCryptoColumns[kCryptoColumnCount] = {
    {0, 25131, 30, LDT_INT32},  {1, 50017, 100, LDT_TEXT3}, {2, 50018, 150, LDT_TEXT3}, {3, 50016, 150, LDT_TEXT3},
    {4, 50019, 150, LDT_TEXT3}, {5, 50020, 150, LDT_TEXT3}, {6, 50014, 70, LDT_TEXT3},  {7, 50015, 70, LDT_TEXT3},
    {8, 25508, 70, LDT_TEXT3},  {9, 25510, 70, LDT_TEXT3},  {10, 24532, 70, LDT_TEXT3},
};
const _COLUMN_PARAM kKaColumns[kKaColumnCount] = {
    {0, 25131, 30, LDT_INT32}, {1, 2352, 110, LDT_TEXT3}, {2, 2355, 110, LDT_TEXT3}, {3, 2356, 50, LDT_TEXT3},
    {4, 25508, 70, LDT_TEXT3}, {5, 25510, 70, LDT_TEXT3}, {6, 24532, 70, LDT_TEXT3},
};
const _COLUMN_PARAM kVerbaColumns[kVerbaColumnCount] = {
    {0, 25131, 30, LDT_INT32},
    {1, 2035, 310, LDT_TEXT3},
    {2, 24532, 100, LDT_TEXT3},
};

bool IsZero(const FILETIME& time)
{
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

using velcore::paths::FileNameOf;
using velcore::paths::FolderOf;

bool AskYesNo(HWND owner, const std::string& text)
{
    return MessageBoxA(owner, text.c_str(), korrin::Text(TEXT_ATTENTION).c_str(), MB_ICONWARNING | MB_YESNO) == IDYES;
}

void ShowError(HWND owner, const std::string& text)
{
    MessageBoxA(owner, text.c_str(), korrin::Text(TEXT_ERROR_CAPTION).c_str(), MB_ICONERROR | MB_OK);
}

// Certificates and KA keys carry all three flags.
std::string* CryptoFlag(void* record, int box)
{
    auto* key = static_cast<CInfoCryptoKey*>(record);
    return box == IDC_USER_KEYS_SIGN ? &key->m_sign : box == IDC_USER_KEYS_ENCRYPT ? &key->m_cipher : &key->m_disabled;
}

// The cells of the lists, column by column after the row number's.
using Crypto = CInfoCryptoKey;
using Verba = CInfoVerbaKey;
constexpr KeyCell<Crypto> kCryptoCells[] = {
    FieldCell<Crypto, &Crypto::m_number>,
    FieldCell<Crypto, &Crypto::m_issuer>,
    FieldCell<Crypto, &Crypto::m_subject>,
    FieldCell<Crypto, &Crypto::m_certText1>, // the signature algorithm
    FieldCell<Crypto, &Crypto::m_certText2>, // the cipher algorithm
    CertificateDateCell<Crypto, &Crypto::m_beginDate>,
    CertificateDateCell<Crypto, &Crypto::m_endDate>,
    KeyDateCell<Crypto, &Crypto::m_assignDate>,
    KeyDateCell<Crypto, &Crypto::m_revokeDate>,
    YesNoCell<Crypto, &Crypto::m_disabled>,
};
// A KA key keeps its serial number in the owner field, its device number in
// the certificate number and its region in the authority.
constexpr KeyCell<Crypto> kKaCells[] = {
    FieldCell<Crypto, &Crypto::m_subject>,      FieldCell<Crypto, &Crypto::m_number>,
    FieldCell<Crypto, &Crypto::m_issuer>,       KeyDateCell<Crypto, &Crypto::m_assignDate>,
    KeyDateCell<Crypto, &Crypto::m_revokeDate>, YesNoCell<Crypto, &Crypto::m_disabled>,
};
constexpr KeyCell<Verba> kVerbaCells[] = {FieldCell<Verba, &Verba::m_verbaKeyId>, YesNoCell<Verba, &Verba::m_disabled>};
static_assert(std::size(kCryptoCells) == kCryptoColumnCount - 1 && std::size(kKaCells) == kKaColumnCount - 1 &&
              std::size(kVerbaCells) == kVerbaColumnCount - 1);

// Certificates and KA keys by user, then certificate (device) number.
const KeyListShape kCryptoShape{kCryptoColumns, kCryptoColumnCount,
                                &KeyCellText<CInfoCryptoKey, kCryptoCells, kCryptoColumnCount - 1>,
                                &KeyOrder<CInfoCryptoKey, &CInfoCryptoKey::m_number>, "class CDlgEditUserCryptoKeys"};
const KeyListShape kKaShape{kKaColumns, kKaColumnCount, &KeyCellText<CInfoCryptoKey, kKaCells, kKaColumnCount - 1>,
                            &KeyOrder<CInfoCryptoKey, &CInfoCryptoKey::m_number>, "class CDlgEditUserKAKeys"};
const KeyListShape kVerbaShape{kVerbaColumns, kVerbaColumnCount,
                               &KeyCellText<CInfoVerbaKey, kVerbaCells, kVerbaColumnCount - 1>,
                               &KeyOrder<CInfoVerbaKey, &CInfoVerbaKey::m_verbaKeyId>, "class CDlgEditUserVerbaKeys"};
} // namespace

// ------------------------------------------------------------ texts

std::string korrin::keys::YesNoText(const std::string& flag)
{
    return korrin::Text(!flag.empty() && flag[0] == 'y' ? TEXT_YES_CELL : TEXT_NO_CELL);
}

std::string korrin::keys::CertificateDateText(const FILETIME& time)
{
    if (IsZero(time))
        return {};
    char text[64] = {};
    FileTimeToLocaleDate(&time, text, sizeof text, false);
    return text;
}

std::string korrin::keys::KeyDateText(const FILETIME& time)
{
    SYSTEMTIME st{};
    if (IsZero(time) || !FileTimeToSystemTime(&time, &st) || (st.wYear == 1900 && st.wMonth == 1 && st.wDay == 1))
        return {};
    return CertificateDateText(time);
}

// ------------------------------------------------------------ base

CDlgEditUserCryptoKeysBase::CDlgEditUserCryptoKeysBase(CGlobalInfo* globalInfo, bool readOnly,
                                                       const KeyListShape& shape)
    : CResizableDlg(IDD_EDIT_USER_KEYS, globalInfo), m_shape(shape), m_readOnly(readOnly)
{
}

CDlgEditUserCryptoKeysBase::~CDlgEditUserCryptoKeysBase() = default;

void CDlgEditUserCryptoKeysBase::InitResizing()
{
    EnableSaveRestoreList(IDC_USER_KEYS_LIST, static_cast<unsigned>(m_shape.count), LIST_TYPE_ROWVANE);
    AddAnchor(IDC_USER_KEYS_LIST, TOP_LEFT, BOTTOM_RIGHT);
    for (int id :
         std::initializer_list<int>{IDC_USER_KEYS_ADD, IDC_USER_KEYS_EDIT, IDC_USER_KEYS_DELETE, IDOK, IDCANCEL})
        AddAnchor(id, BOTTOM_RIGHT);
    for (int id : {IDC_USER_KEYS_GROUP, IDC_USER_KEYS_SIGN, IDC_USER_KEYS_ENCRYPT, IDC_USER_KEYS_REVOKED})
        AddAnchor(id, BOTTOM_LEFT, BOTTOM_RIGHT);
    CResizableDlg::InitResizing();
}

int CDlgEditUserCryptoKeysBase::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    m_list = GetDlgItem(IDC_USER_KEYS_LIST);
    m_listReady = m_list != nullptr && InitRowvane(m_list, m_shape.text, m_shape.columns, m_shape.count, m_shape.order,
                                                   -1, 0, &m_fonts) != 0;
    if (m_listReady)
        SetStripOptions(m_list, &kKeyListStrips);
    const int result = CResizableDlg::OnInitDialog(wparam, lparam);
    Fill();
    EnableControls();
    return result;
}

void CDlgEditUserCryptoKeysBase::OnDestroy()
{
    if (m_listReady)
        DestroyRowvane(m_list);
    m_listReady = false;
    CResizableDlg::OnDestroy();
}

void CDlgEditUserCryptoKeysBase::Fill()
{
    const std::vector<const void*> records = Records();
    if (!m_listReady || records.empty())
        return;
    DelLines(m_list, GetNFixedRows(m_list), -1);
    for (const void* record : records)
        InsLineWithData(m_list, reinterpret_cast<LONG_PTR>(record));
    SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
    if (const void* preselected = TakePreselected())
        SetSelectionWithData(m_list, reinterpret_cast<LONG_PTR>(preselected), TRUE);
    else
        SelectFirst();
}

void CDlgEditUserCryptoKeysBase::AddRow(const void* record, bool select)
{
    if (!m_listReady)
        return;
    InsLineWithData(m_list, reinterpret_cast<LONG_PTR>(record));
    SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
    if (select)
        SetSelectionWithData(m_list, reinterpret_cast<LONG_PTR>(record), TRUE);
}

void CDlgEditUserCryptoKeysBase::RemoveRow(const void* record)
{
    if (!m_listReady)
        return;
    DelLineWithData(m_list, reinterpret_cast<LONG_PTR>(record));
    SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
}

void CDlgEditUserCryptoKeysBase::RedrawRow(const void* record)
{
    if (!m_listReady)
        return;
    UpdateLineWithData(m_list, reinterpret_cast<LONG_PTR>(record));
    SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
}

void CDlgEditUserCryptoKeysBase::SelectFirst()
{
    if (m_listReady && GetNRows(m_list) > GetNFixedRows(m_list))
        SetSelection(m_list, GetNFixedRows(m_list), TRUE);
}

void* CDlgEditUserCryptoKeysBase::Selected() const
{
    if (!m_listReady)
        return nullptr;
    const int row = GetSelection(m_list);
    if (row < GetNFixedRows(m_list))
        return nullptr;
    const LONG_PTR datum = GetUserDataByCurrentRow(m_list, row);
    return datum == 0 || datum == ROWVANE_NO_DATA ? nullptr : reinterpret_cast<void*>(datum);
}

void CDlgEditUserCryptoKeysBase::EnableControls()
{
    if (m_hWnd == nullptr)
        return;
    EnableItem(IDOK, !m_readOnly && !Unchanged() ? 1 : 0);
    void* selected = Selected();
    EnableItem(IDC_USER_KEYS_DELETE, selected != nullptr);
    EnableItem(IDC_USER_KEYS_EDIT, HasEdit() && selected != nullptr);
    if (selected != nullptr)
        EnableItem(IDC_USER_KEYS_ADD, TRUE);
    for (int box : {IDC_USER_KEYS_SIGN, IDC_USER_KEYS_ENCRYPT, IDC_USER_KEYS_REVOKED})
    {
        const std::string* flag = selected != nullptr ? Flag(selected, box) : nullptr;
        const bool offered = box == IDC_USER_KEYS_REVOKED || HasUseFlags();
        EnableItem(box, offered && flag != nullptr);
        CheckDlgButton(m_hWnd, box,
                       flag != nullptr && !flag->empty() && (*flag)[0] == 'y' ? BST_CHECKED : BST_UNCHECKED);
    }
}

int CDlgEditUserCryptoKeysBase::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code != BN_CLICKED)
        return CResizableDlg::OnCommand(id, control, code);
    switch (id)
    {
    case IDC_USER_KEYS_ADD:
        Add();
        break;
    case IDC_USER_KEYS_EDIT:
        Edit();
        break;
    case IDC_USER_KEYS_DELETE:
        Delete();
        break;
    case IDC_USER_KEYS_SIGN:
    case IDC_USER_KEYS_ENCRYPT:
    case IDC_USER_KEYS_REVOKED:
        if (void* selected = Selected())
            if (std::string* flag = Flag(selected, static_cast<int>(id)))
            {
                *flag = IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED ? 'y' : 'n';
                RedrawRow(selected);
            }
        break;
    default:
        return CResizableDlg::OnCommand(id, control, code);
    }
    EnableControls();
    return 1;
}

int CDlgEditUserCryptoKeysBase::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    if (m_listReady && RowvaneNotifyList(notice) == m_list)
    {
        if (code == ROWVANE_N_SELCHANGE)
            EnableControls();
        else if (code == ROWVANE_N_DBLCLK && HasEdit() && notice->row >= GetNFixedRows(m_list))
        {
            Edit();
            EnableControls();
        }
    }
    // The list's double click is Edit's here, never the selection dialog's OK.
    if (code == ROWVANE_N_DBLCLK)
        return CDlg::OnRowvaneNotify(dialog, code, record);
    return CResizableDlg::OnRowvaneNotify(dialog, code, record);
}

void CDlgEditUserCryptoKeysBase::VKOnRowAdd(int)
{
    Add();
    EnableControls();
}

void CDlgEditUserCryptoKeysBase::VKOnRowDelete(int)
{
    Delete();
    EnableControls();
}

// ------------------------------------------------------------ certificates

CDlgEditUserCryptoKeys::CDlgEditUserCryptoKeys(CGlobalInfo* globalInfo, const Map& keys, int providerType,
                                               const Mivo::CInfoUser& user, const CInfoCryptoKey* selected,
                                               const std::string& userEmail, bool readOnly)
    : TUserKeysEditor(globalInfo, keys, user, selected, readOnly, kCryptoShape), m_providerType(providerType),
      m_userEmail(userEmail)
{
}

std::string* CDlgEditUserCryptoKeys::Flag(void* record, int box)
{
    return CryptoFlag(record, box);
}

bool CDlgEditUserCryptoKeys::Add()
{
    std::unique_ptr<CCrypto> provider = GetMryptoByType(static_cast<_CRYPTO_TYPE>(m_providerType));
    if (!provider)
        return false;
    std::string folder;
    CCommonPathes::GetStringByType(PATH_GROUP2, folder);
    char chosen[MAX_PATH] = {};
    std::vector<CInfoCryptoKey> certificates;
    std::string error;
    if (!CCrypto::GetCertificateInfoEx(folder, m_hWnd, chosen, provider->GetCryptoType(), certificates, error))
    {
        if (!error.empty())
            ShowError(m_hWnd, korrin::Text(TEXT_CERTIFICATES_FAILED) + "\n" + error);
        return false;
    }
    CCommonPathes::SetStringByType(PATH_GROUP2, FolderOf(chosen));
    return TakeCertificates(certificates, FileNameOf(chosen));
}

bool CDlgEditUserCryptoKeys::TakeCertificates(const std::vector<CInfoCryptoKey>& certificates,
                                              const std::string& fileName)
{
    const AddedCertificates added = AddCertificates(
        m_keys, m_user, m_userEmail, m_providerType, certificates, fileName,
        [this](const std::string& question) { return AskYesNo(m_hWnd, question); },
        ReadDefaultFlags(korrin::card::GetCryptoProviderKey(m_providerType)));
    if (!IsZero(added.lastExpiration))
        m_lastExpiration = added.lastExpiration;
    if (added.lastAdded)
    {
        m_lastAddedKey = added.lastAdded;
        if (const CInfoCryptoKey* key = m_keys.Find(*added.lastAdded))
            AddRow(key, true);
    }
    else if (certificates.size() > 1)
    {
        Fill();
    }
    EnableControls();
    return !added.inserted.empty();
}

int CDlgEditUserCryptoKeys::OnOK()
{
    if (m_readOnly || m_keys.IsUnchanged())
        return 0;
    // Only a key that is still there when OK is pressed was the
    // administrator's choice of flags; one deleted again leaves the defaults.
    if (const std::optional<std::string> flags = DefaultFlagsAtOk(m_keys, m_lastAddedKey))
        if (const CInfoCryptoKey* key = m_keys.Find(*m_lastAddedKey))
            WriteDefaultFlags(korrin::card::GetCryptoProviderKey(m_providerType), *key);
    EndDialog(IDOK);
    return 1;
}

// ------------------------------------------------------------ KA keys

CDlgEditUserKAKeys::CDlgEditUserKAKeys(CGlobalInfo* globalInfo, const Map& keys, const Mivo::CInfoUser& user,
                                       const CInfoCryptoKey* selected, bool readOnly)
    : TUserKeysEditor(globalInfo, keys, user, selected, readOnly, kKaShape)
{
}

std::string* CDlgEditUserKAKeys::Flag(void* record, int box)
{
    return CryptoFlag(record, box);
}

bool CDlgEditUserKAKeys::RunKeyDialog(const CInfoCryptoKey* key, CInfoCryptoKey& result)
{
    CDlgKeysKA dialog(m_globalInfo, m_user, key);
    if (dialog.DoModal(m_hWnd) != IDOK)
        return false;
    result = dialog.EditedKey();
    return true;
}

bool CDlgEditUserKAKeys::TakeKey(const CInfoCryptoKey& key, const CInfoCryptoKey* old)
{
    const std::string newKey = MapKeyOf(key);
    if (old != nullptr)
    {
        const std::string oldKey = MapKeyOf(*old);
        // An edit that would land on another key's place keeps the old key
        // rather than dropping both it and the edit.
        if (newKey != oldKey && m_keys.Find(newKey) != nullptr)
            return false;
        if (const CInfoCryptoKey* entry = m_keys.Find(oldKey))
            RemoveRow(entry);
        m_keys.EraseKey(oldKey);
    }
    if (!m_keys.Insert(key))
        return old != nullptr;
    AddRow(m_keys.Find(newKey), true);
    return true;
}

bool CDlgEditUserKAKeys::Add()
{
    CInfoCryptoKey result;
    if (!RunKeyDialog(nullptr, result))
        return false;
    const bool changed = TakeKey(result, nullptr);
    EnableControls();
    return changed;
}

bool CDlgEditUserKAKeys::Edit()
{
    const auto* selected = static_cast<const CInfoCryptoKey*>(Selected());
    if (selected == nullptr)
        return false;
    const CInfoCryptoKey old = *selected;
    CInfoCryptoKey result;
    if (!RunKeyDialog(&old, result))
        return false;
    const bool changed = TakeKey(result, &old);
    EnableControls();
    return changed;
}

void CDlgEditUserKAKeys::EraseRecord(const CInfoCryptoKey& record)
{
    m_keys.EraseKey(MapKeyOf(record));
}

// ------------------------------------------------------------ Verba keys

CDlgEditUserVerbaKeys::CDlgEditUserVerbaKeys(CGlobalInfo* globalInfo, const Map& keys, const Mivo::CInfoUser& user,
                                             const CInfoVerbaKey* selected, bool readOnly)
    : TUserKeysEditor(globalInfo, keys, user, selected, readOnly, kVerbaShape)
{
}

std::string* CDlgEditUserVerbaKeys::Flag(void* record, int box)
{
    return box == IDC_USER_KEYS_REVOKED ? &static_cast<CInfoVerbaKey*>(record)->m_disabled : nullptr;
}

bool CDlgEditUserVerbaKeys::Add()
{
    std::string chosen;
    if (!ChooseKeyFile(m_hWnd, TEXT_KEY_FILE_FILTER, PATH_GROUP2, chosen))
        return false;
    return TakeKeyFile(chosen);
}

bool CDlgEditUserVerbaKeys::TakeKeyFile(const std::string& path)
{
    std::string word;
    // A file without a word holds no key: it is as unreadable as a missing
    // one, rather than a key with an empty identifier.
    if (!ReadVerbaKeyWord(path, word) || word.empty())
    {
        ShowError(m_hWnd, korrin::Text(TEXT_CERTIFICATES_FAILED));
        return false;
    }
    const CInfoVerbaKey key = MakeVerbaKey(m_user, word);
    if (!m_keys.Insert(key))
        return false;
    AddRow(m_keys.Find(MapKeyOf(key)), true);
    EnableControls();
    return true;
}
