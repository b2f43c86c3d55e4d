/*
 * Runs the modal list editor over the keys held in m_keys. OnInitDialog prepares the grid, Fill
 * makes a row for each entry, and the buttons, the grid's notices and the row hooks lead to Add,
 * Edit and Delete, after which EnableControls is run. Rows hold addresses of map entries, so a row
 * has to leave the grid before its entry leaves the map. m_listReady guards the grid from its
 * creation until OnDestroy.
 */
#include "users/DlgEditUserKeysRsa.h"

#include "common/keys/DlgCryptoKey.h"
#include "users/DlgEditUserKeys.h"
#include "common/keys/DlgUserRsaKey.h"
#include "common/keys/KeyFiles.h"
#include "common/keys/KeyPanelChecks.h"
#include "kit/Services.h"
#include "Domain/CInfoUser.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/ListHelpers.h"

#include <rowvane.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace korrin::keys;

namespace
{
// Element 0 is the row number's column; the others are the list's columns.
const _COLUMN_PARAM kRsaColumns[] = {
    {0, 25131, 30, LDT_INT32}, {1, 24521, 200, LDT_TEXT3}, {2, 25508, 70, LDT_TEXT3},
    {3, 25510, 70, LDT_TEXT3}, {4, 24532, 70, LDT_TEXT3},
};
// Counts the row number's column too: 5 here, of which 4 show key fields.
constexpr int kRsaColumnCount = static_cast<int>(std::size(kRsaColumns));

using Rsa = CInfoRsaKey;
// Cell i fills column i + 1, so the order here must follow kRsaColumns. The assertion below
// compares the counts (4 == 5 - 1) and would not notice two swapped cells.
constexpr KeyCell<Rsa> kRsaCells[] = {FieldCell<Rsa, &Rsa::m_rsaKeyId>, KeyDateCell<Rsa, &Rsa::m_assignDate>,
                                      KeyDateCell<Rsa, &Rsa::m_revokeDate>, YesNoCell<Rsa, &Rsa::m_keyDisabled>};
static_assert(std::size(kRsaCells) == kRsaColumnCount - 1);

// A row without a record may carry 0 or ROWVANE_NO_DATA; both become nullptr, so callers have one
// value to test.
const CInfoRsaKey* AsRsaKey(LONG_PTR datum)
{
    return datum == 0 || datum == ROWVANE_NO_DATA ? nullptr : reinterpret_cast<const CInfoRsaKey*>(datum);
}

// Prefers the name from the user record. A negative user id, absent services or an unknown user
// falls back to the name stored in the key.
std::string OwnerName(const CInfoRsaKey& key)
{
    korrin::Services* plugin = korrin::TheServices();
    const Mivo::CInfoUser* user =
        plugin != nullptr && key.m_userId >= 0 ? plugin->FindUser(key.m_userId, false) : nullptr;
    return user != nullptr ? user->Person.Name.GetFullName() : key.m_person.GetFullName();
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgEditUserRsaKeys, MivoResizableDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgEditUserRsaKeys::CDlgEditUserRsaKeys(CGlobalInfo* globalInfo, const std::map<std::string, CInfoRsaKey>& keys,
                                         const Mivo::CInfoUser& user, const CInfoRsaKey* selected,
                                         const std::string& folder, bool readOnly, CWnd* parent)
    : MivoResizableDialog(IDD_EDIT_USER_RSA_KEYS, globalInfo, parent), m_keys(ByEditorKeys(keys)), m_user(user),
      m_preselected(selected != nullptr ? *selected : CInfoRsaKey()), m_hasPreselected(selected != nullptr),
      m_folder(folder), m_readOnly(readOnly)
{
}

CDlgEditUserRsaKeys::~CDlgEditUserRsaKeys() = default;

std::string CDlgEditUserRsaKeys::GetSettingsDefaultPath()
{
    return "class CDlgEditUserRsaKeys";
}

void CDlgEditUserRsaKeys::InitResizing()
{
    // The list and the anchors are registered before the base's InitResizing runs. The list grows
    // both ways, the buttons stay in the lower right corner and the line stretches in width.
    EnableSaveRestoreList(IDC_RSA_KEYS_LIST, static_cast<unsigned>(kRsaColumnCount), LIST_TYPE_ROWVANE);
    AddAnchor(IDC_RSA_KEYS_LIST, TOP_LEFT, BOTTOM_RIGHT);
    // The element type is spelled out because the ids mix enum constants with the plain integers
    // IDOK and IDCANCEL, from which a bare braced list could not deduce one type.
    for (int id : std::initializer_list<int>{IDC_RSA_KEYS_ADD, IDC_RSA_KEYS_EDIT, IDC_RSA_KEYS_DELETE, IDOK, IDCANCEL})
        AddAnchor(id, BOTTOM_RIGHT);
    AddAnchor(IDC_RSA_KEYS_LINE, BOTTOM_LEFT, BOTTOM_RIGHT);
    MivoResizableDialog::InitResizing();
}

BOOL CDlgEditUserRsaKeys::OnInitDialog()
{
    m_list = ::GetDlgItem(m_hWnd, IDC_RSA_KEYS_LIST);
    const ZNT_FONT_SETTINGS* fonts = m_globalInfo != nullptr ? m_globalInfo->GetFontSettings() : nullptr;
    // A missing control or a failed grid set-up leaves m_listReady false; Fill, AddRow and
    // Selected then do nothing, while the dialog itself still opens.
    m_listReady = m_list != nullptr &&
                  InitRowvane(m_list, &KeyCellText<CInfoRsaKey, kRsaCells, kRsaColumnCount - 1>, kRsaColumns,
                              kRsaColumnCount, &KeyOrder<CInfoRsaKey, &CInfoRsaKey::m_rsaKeyId>, -1, 0, fonts) != 0;
    if (m_listReady)
        SetStripOptions(m_list, &kKeyListStrips);
    MivoResizableDialog::OnInitDialog();
    // Fill comes first because it sets the selection that EnableControls reads.
    Fill();
    EnableControls();
    return TRUE;
}

void CDlgEditUserRsaKeys::OnDestroy()
{
    if (m_listReady)
        DestroyRowvane(m_list);
    // Cleared once the grid is gone, so that a late notice or a call to Selected no longer touches
    // it.
    m_listReady = false;
    MivoResizableDialog::OnDestroy();
}

void CDlgEditUserRsaKeys::Fill()
{
    if (!m_listReady || m_keys.Edited().empty())
        return;
    DelLines(m_list, GetNFixedRows(m_list), -1);
    const CInfoRsaKey* preselected = nullptr;
    for (const auto& entry : m_keys.Edited())
    {
        // The row stores the entry's address, not a copy. This works because std::map keeps an
        // entry in place while others are inserted or erased.
        InsLineWithData(m_list, reinterpret_cast<LONG_PTR>(&entry.second));
        // Compared by value, since m_preselected is a copy of the caller's key and its address
        // matches no entry.
        if (m_hasPreselected && entry.second == m_preselected)
            preselected = &entry.second;
    }
    ::SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
    if (preselected != nullptr)
    {
        // The wish is used up once it is met, so a later fill would select the first row instead.
        m_hasPreselected = false;
        SetSelectionWithData(m_list, reinterpret_cast<LONG_PTR>(preselected), TRUE);
    }
    else
    {
        // Rows are counted from 0 with the fixed ones first, so the number of fixed rows is also
        // the index of the first key: with 1 fixed row, row 1.
        SetSelection(m_list, GetNFixedRows(m_list), TRUE);
    }
}

// The key must be an entry of the edited map, because the row keeps its address. Null is accepted,
// so the result of Find can be passed on unchecked.
void CDlgEditUserRsaKeys::AddRow(const CInfoRsaKey* key, bool select)
{
    if (!m_listReady || key == nullptr)
        return;
    InsLineWithData(m_list, reinterpret_cast<LONG_PTR>(key));
    ::SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
    if (select)
        SetSelectionWithData(m_list, reinterpret_cast<LONG_PTR>(key), TRUE);
}

const CInfoRsaKey* CDlgEditUserRsaKeys::Selected() const
{
    // An index below the fixed rows is a heading or no selection. With 1 fixed row, both 0 and -1
    // give nullptr.
    if (!m_listReady || GetSelection(m_list) < GetNFixedRows(m_list))
        return nullptr;
    return AsRsaKey(GetUserDataByCurrentRow(m_list, GetSelection(m_list)));
}

void CDlgEditUserRsaKeys::EnableControls()
{
    if (m_hWnd == nullptr)
        return;
    // The same condition as in OnOK; change the two together.
    EnableItem(IDOK, !m_readOnly && !m_keys.IsUnchanged() ? 1 : 0);
    const bool selected = Selected() != nullptr;
    EnableItem(IDC_RSA_KEYS_EDIT, selected);
    EnableItem(IDC_RSA_KEYS_DELETE, selected);
    if (selected)
        EnableItem(IDC_RSA_KEYS_ADD, TRUE);
}

// The callers pass local copies of the key and the folder, so a cancelled dialog leaves the map
// and m_folder as they were.
bool CDlgEditUserRsaKeys::RunKeyDialog(CInfoRsaKey& key, std::string& folder)
{
    CDlgUserRsaKey dialog(m_globalInfo, &key, &folder);
    if (dialog.DoModal(m_hWnd) != 1)
        return false;
    folder = dialog.Folder();
    return true;
}

bool CDlgEditUserRsaKeys::Add()
{
    CInfoRsaKey key;
    key.m_userId = m_user.UserId;
    key.m_orgCode = m_user.Person.OrgCode;
    key.m_orgName = m_user.Person.OrgName;
    std::string folder = m_folder;
    // A cancelled dialog or a key refused by the bit check ends here, before the folder is
    // remembered.
    if (!RunKeyDialog(key, folder) || !CheckRsaKeyBits(m_hWnd, key))
        return false;
    m_folder = folder;
    if (!m_keys.Insert(key))
        return false;
    // The local key dies with this call, so the row is given the address of the entry in the map.
    AddRow(m_keys.Find(MapKeyOf(key)), true);
    m_lastGenerationTime = key.m_keyTime;
    return true;
}

bool CDlgEditUserRsaKeys::Edit()
{
    const CInfoRsaKey* selected = Selected();
    if (selected == nullptr)
        return false;
    // Taken as a string now, because selected points into the entry that may be replaced further
    // down.
    const std::string oldKey = MapKeyOf(*selected);
    CInfoRsaKey copy = *selected;
    std::string folder = m_folder;
    if (!RunKeyDialog(copy, folder))
        return false;
    m_folder = folder;
    // With the identifier unchanged the entry is overwritten in place. Its address stays the same,
    // so the row needs a redraw and no new data.
    if (MapKeyOf(copy) == oldKey)
    {
        if (CInfoRsaKey* entry = m_keys.Find(oldKey))
        {
            *entry = copy;
            UpdateLineWithData(m_list, reinterpret_cast<LONG_PTR>(entry));
            ::SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
        }
        return true;
    }
    // A key moved onto another key's identifier keeps its place (the move
    // would drop one of them).
    if (m_keys.Find(MapKeyOf(copy)) != nullptr)
        return false;
    // The row goes before the entry is replaced; otherwise it would be left holding the address of
    // a dropped record.
    if (m_listReady)
        DelLineWithData(m_list, reinterpret_cast<LONG_PTR>(selected));
    ReplaceRsaKey(m_keys, oldKey, copy);
    AddRow(m_keys.Find(MapKeyOf(copy)), true);
    return true;
}

bool CDlgEditUserRsaKeys::Delete()
{
    const CInfoRsaKey* selected = Selected();
    if (selected == nullptr)
        return false;
    std::string question = FormatText(korrin::Text(TEXT_ASK_REMOVE_RSA_KEY), {OwnerName(*selected)});
    // Caps the question at 511 characters, so a very long name cuts off its end.
    if (question.size() > 511)
        question.resize(511);
    if (::MessageBoxA(m_hWnd, question.c_str(), korrin::Text(TEXT_ATTENTION).c_str(), MB_ICONWARNING | MB_YESNO) !=
        IDYES)
        return false;
    // Copied before the erase, because selected refers to the very entry that EraseKey removes.
    // The row is deleted first for the same reason.
    const std::string key = MapKeyOf(*selected);
    if (m_listReady)
    {
        DelLineWithData(m_list, reinterpret_cast<LONG_PTR>(selected));
        ::SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
    }
    m_keys.EraseKey(key);
    return true;
}

int CDlgEditUserRsaKeys::OnCommand(unsigned id, HWND control, unsigned code)
{
    // The three buttons count as handled even if the action was cancelled; the other commands go
    // to the base.
    if (code == BN_CLICKED && (id == IDC_RSA_KEYS_ADD || id == IDC_RSA_KEYS_EDIT || id == IDC_RSA_KEYS_DELETE))
    {
        if (id == IDC_RSA_KEYS_ADD)
            Add();
        else if (id == IDC_RSA_KEYS_EDIT)
            Edit();
        else
            Delete();
        EnableControls();
        return 1;
    }
    return MivoResizableDialog::OnCommand(id, control, code);
}

int CDlgEditUserRsaKeys::OnRowvaneNotify(unsigned code, long record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    if (m_listReady && notice != nullptr && RowvaneNotifyList(notice) == m_list)
    {
        if (code == ROWVANE_N_SELCHANGE)
        {
            EnableControls();
            return 1;
        }
        // Row 0 is skipped, so a double click on the heading opens no key.
        if (code == ROWVANE_N_DBLCLK && notice->row > 0)
        {
            Edit();
            EnableControls();
            return 1;
        }
    }
    return MivoResizableDialog::OnRowvaneNotify(code, record);
}

void CDlgEditUserRsaKeys::VKOnRowAdd(int)
{
    Add();
    EnableControls();
}

void CDlgEditUserRsaKeys::VKOnRowDelete(int)
{
    Delete();
    EnableControls();
}

void CDlgEditUserRsaKeys::OnOK()
{
    // Returning without the base call keeps the window open. Read-only mode is enforced here and
    // in EnableControls, not in Add, Edit or Delete, whose changes stay in the copy.
    if (m_readOnly || m_keys.IsUnchanged())
        return;
    MivoResizableDialog::OnOK();
}
