// The connection-limit edit panels.
#include "references/DlgConnRestrictPanels.h"

#include "common/DialogItems.h"
#include "tables/CatalogRows.h"
#include "kit/DlgEditBase.h"
#include "kit/DlgReferencePanel.h"
#include "common/pickers/DlgSelectOrganization.h"
#include "common/pickers/DlgSelectUsers.h"
#include "kit/Services.h"
#include "kit/RowvaneControl.h"
#include "common/UserFilterParams.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/plugin/GlobalInfo.h"

#include <cstdlib>

namespace korrin::connlimit
{
// strtol skips leading blanks, accepts a sign and stops at the first character that is not a
// digit, so " 12ab" gives 12 and "ab" gives 0. A long has 32 bits on Windows, so 9999999999 ends
// at 2147483647 instead of wrapping.
int LeadingNumber(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}
} // namespace korrin::connlimit

namespace
{
namespace rp = korrin::refpanel;
using korrin::connlimit::kNewKey;
// Ten characters are enough for the largest int, 2147483647.
constexpr int kLimitLength = 10;
constexpr int kCodeLength = 10;
constexpr int kCodeReadLength = 99;
// OnCatalogUpdated casts its row to Mivo::CInfoOrg for this type alone, so the number must match
// the one that the organisations catalog reports.
constexpr _CATALOG_TYPE kOrganizationsType = 4;

std::string FieldText(HWND dialog, int id, int limit = 1023)
{
    return korrin::items::ItemText(dialog, id, limit);
}

// The refusal: the message and the focus only when the caller shows it.
int Refuse(int show, HWND dialog, unsigned format, int labelId, unsigned second, int focus)
{
    if (show != 0)
    {
        // The field's name in the message is read from its label on the panel, so the two cannot
        // drift apart.
        const std::string text = rp::FieldMessage(format, FieldText(dialog, labelId), second);
        MessageBoxA(dialog, text.c_str(), korrin::Text(rp::TEXT_ERROR).c_str(), MB_ICONERROR | MB_OK);
        SetFocus(GetDlgItem(dialog, focus));
    }
    // Zero is the refusing answer of CheckInputFields, which returns it straight on; 1 means
    // accepted.
    return 0;
}

// The third name part, then the first and the second.
std::string FullName(const Mivo::CInfoName& name)
{
    return name.GetFullName();
}

void SetButtonTexts(CDlgCatalog& panel)
{
    ::SetDlgItemTextA(panel.GetHwnd(), korrin::edit::IDC_SAVE, korrin::edit::Text(korrin::edit::TEXT_SAVE).c_str());
    ::SetDlgItemTextA(panel.GetHwnd(), korrin::edit::IDC_CANCEL, korrin::edit::Text(korrin::edit::TEXT_CANCEL).c_str());
}

// Both EnableControls methods ask this first, so without a connected CGlobalInfo neither the limit
// field nor the choose button is enabled.
bool Live(CGlobalInfo* info)
{
    return info != nullptr && info->Connected();
}
} // namespace

namespace korrin::connlimit
{
template <class Ids, class Record, auto Key>
TLimitPanel<Ids, Record, Key>::TLimitPanel(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCatalog(catalog, request, Ids::IDD, globalInfo)
{
}

template <class Ids, class Record, auto Key>
int TLimitPanel<Ids, Record, Key>::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // EM_LIMITTEXT restrains typing and pasting only; text set by the panel itself is not cut.
    SendDlgItemMessageA(Ids::IDC_LIMIT, EM_LIMITTEXT, kLimitLength, 0);
    SetButtonTexts(*this);
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

template <class Ids, class Record, auto Key>
bool TLimitPanel<Ids, Record, Key>::SetInfo(const void* row, bool ask)
{
    return SwitchEditedRecord<Record>(*this, korrin::edit::Typed<Record>(row), ask, false);
}

// A null row is not new, so callers may pass the request's data without testing it first. The key
// -1 is not new either: only kNewKey is.
template <class Ids, class Record, auto Key>
bool TLimitPanel<Ids, Record, Key>::IsInsertMode(const void* row)
{
    const auto* record = korrin::edit::Typed<Record>(row);
    return record != nullptr && record->*Key == kNewKey;
}

// A new server or organisation alone does not count as a change: with the limit at 5 in both
// records the answer is false, and it turns true once one of them holds 8. A null on either side
// also means unchanged.
template <class Ids, class Record, auto Key>
bool TLimitPanel<Ids, Record, Key>::IsChanged(const void* first, const void* second)
{
    const auto* a = korrin::edit::Typed<Record>(first);
    const auto* b = korrin::edit::Typed<Record>(second);
    return a != nullptr && b != nullptr && a->m_maxConnection != b->m_maxConnection;
}

// The member bodies of the template stand in this source file, so each set of arguments must be
// instantiated here. A further panel without its own line would fail to link.
template class TLimitPanel<DlgConnRestrictVendleIds, CInfoRestrictVENDLE, &CInfoRestrictVENDLE::m_userId>;
template class TLimitPanel<DlgConnRestrictOrganizationIds, CInfoRestrictOrg, &CInfoRestrictOrg::m_orgId>;
} // namespace korrin::connlimit

// ------------------------------------------------------- access servers

int CDlgConnRestrictVENDLE::ChosenServer()
{
    // The key lives in a window property of the name field, not in its text. The cast through
    // LONG_PTR mirrors the one used when storing, so a negative key such as -1 comes back as -1 in
    // 64-bit builds too.
    return static_cast<int>(static_cast<LONG_PTR>(GetCtrlData(IDC_SERVER, USER_PROP)));
}

void CDlgConnRestrictVENDLE::FillFieldsByInfo(const void* row)
{
    const auto* record = korrin::edit::Typed<CInfoRestrictVENDLE>(row);
    if (record == nullptr)
    {
        SetDlgItemTextA(IDC_SERVER, "");
        SetDlgItemTextA(IDC_LIMIT, "");
        // The property must be reset together with the text; otherwise ChosenServer would still
        // return the server of the row shown before.
        SetCtrlData(IDC_SERVER, static_cast<ULONG_PTR>(kNewKey), USER_PROP);
        return;
    }
    SetDlgItemTextA(IDC_SERVER, FullName(record->m_name));
    SetDlgItemTextA(IDC_LIMIT, std::to_string(static_cast<unsigned>(record->m_maxConnection)));
    SetCtrlData(IDC_SERVER, static_cast<ULONG_PTR>(static_cast<LONG_PTR>(record->m_userId)), USER_PROP);
}

// Builds the record from the panel: the key comes from the property, the name from the users
// catalog and the limit from its field. The name field is display only and is not read back.
void CDlgConnRestrictVENDLE::GetInfoFromFields(void* row)
{
    auto* record = const_cast<CInfoRestrictVENDLE*>(korrin::edit::Typed<CInfoRestrictVENDLE>(row));
    if (record == nullptr)
        return;
    // The key has to be stored first, because the lookup below searches by it.
    record->m_userId = ChosenServer();
    korrin::Services* plugin = korrin::TheServices();
    // When the user is not found, the record keeps the name it came with.
    if (const Mivo::CInfoUser* user = plugin != nullptr ? plugin->FindUser(record->m_userId, false) : nullptr)
        record->m_name = user->Person.Name;
    record->m_maxConnection = korrin::connlimit::LeadingNumber(FieldText(m_hWnd, IDC_LIMIT));
}

void CDlgConnRestrictVENDLE::EnableControls(const void* row)
{
    const bool live = Live(m_globalInfo) && row != nullptr;
    // The server may be chosen only while the row is new; for a stored row the limit is the one
    // field left to edit.
    EnableItem(IDC_CHOOSE, live && IsInsertMode(row));
    EnableItem(IDC_LIMIT, live);
    CDlgCatalog::EnableControls(row);
}

bool CDlgConnRestrictVENDLE::PickServer(int current, int& picked)
{
    korrin::UserFilterParams filter;
    // Only access servers are offered.
    filter.rights[2] = korrin::CRITERION_TRUE;
    // Declared before the dialog, so it is destroyed after it and spans the whole modal run.
    korrin::wnd::ResourceHandleScope scope;
    CDlgSelectUsers select(m_globalInfo, current, &filter);
    if (select.DoModal(m_hWnd) != IDOK)
        return false;
    // The output is written only after OK; on cancel the caller's value stays as it was.
    picked = select.GetUserId();
    return true;
}

// Handles the choose button, then passes the command on to the base class in every case. Text and
// key are set as a pair, since the user sees the first and the checks and the saving use the
// second.
int CDlgConnRestrictVENDLE::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == IDC_CHOOSE && code == BN_CLICKED)
    {
        int picked = -1;
        if (PickServer(ChosenServer(), picked))
        {
            korrin::Services* plugin = korrin::TheServices();
            const Mivo::CInfoUser* user = plugin != nullptr ? plugin->FindUser(picked, false) : nullptr;
            // A server the users catalog cannot find keeps the new-row key,
            // so that the check refuses it rather than saving key -1.
            SetDlgItemTextA(IDC_SERVER, user != nullptr ? FullName(user->Person.Name) : std::string());
            SetCtrlData(IDC_SERVER, static_cast<ULONG_PTR>(user != nullptr ? picked : kNewKey), USER_PROP);
        }
    }
    return CDlgCatalog::OnCommand(id, control, code);
}

// The checks run from the key to the limit and stop at the first refusal, so at most one message
// appears.
int CDlgConnRestrictVENDLE::CheckInputFields(int show)
{
    const int server = ChosenServer();
    if (server == kNewKey)
        return Refuse(show, m_hWnd, rp::TEXT_NOT_DEFINED, IDC_SERVER_LABEL, 0, IDC_SERVER);
    auto* catalog = dynamic_cast<CCatalogConnRestrictVENDLE*>(m_catalog);
    const void* shown = m_request != nullptr ? m_request->GetData() : nullptr;
    // Only a new row is tested for a duplicate. A stored row would find its own entry in the
    // catalog and could never be saved again.
    if (IsInsertMode(shown) && catalog != nullptr && catalog->FindById(server) != nullptr)
        return Refuse(show, m_hWnd, rp::TEXT_INCORRECT, IDC_SERVER_LABEL, TEXT_SERVER_HAS_LIMIT, IDC_CHOOSE);
    if (rp::Trim(FieldText(m_hWnd, IDC_LIMIT)).empty())
        return Refuse(show, m_hWnd, rp::TEXT_NOT_DEFINED, IDC_LIMIT_LABEL, 0, IDC_LIMIT);
    return 1;
}

// --------------------------------------------------------- organisations

int CDlgConnRestrictOrganization::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SendDlgItemMessageA(IDC_CODE, EM_LIMITTEXT, kCodeLength, 0);
    return TLimitPanel::OnInitDialog(wparam, lparam);
}

void CDlgConnRestrictOrganization::FillFieldsByInfo(const void* row)
{
    const auto* record = korrin::edit::Typed<CInfoRestrictOrg>(row);
    if (record == nullptr)
    {
        for (int id : {IDC_CODE, IDC_NAME, IDC_LIMIT})
            SetDlgItemTextA(id, "");
        return;
    }
    // A new row shows an empty code instead of the number in its record, so that CheckInputFields
    // can tell that no code has been typed.
    SetDlgItemTextA(IDC_CODE,
                    IsInsertMode(row) ? std::string() : std::to_string(static_cast<unsigned>(record->m_orgCode)));
    SetDlgItemTextA(IDC_NAME, record->m_orgName);
    SetDlgItemTextA(IDC_LIMIT, std::to_string(static_cast<unsigned>(record->m_maxConnection)));
}

// Writes the typed code into the given organisation and lets the lookup complete it, so on false
// its other members must not be relied on. "12a" searches for code 12.
bool CDlgConnRestrictOrganization::FindByCode(Mivo::CInfoOrg& organization)
{
    const std::string code = FieldText(m_hWnd, IDC_CODE, kCodeReadLength);
    korrin::Services* plugin = korrin::TheServices();
    // An empty field must stop here, because LeadingNumber would turn it into code 0 and search
    // for that.
    if (code.empty() || plugin == nullptr)
        return false;
    organization.OrgCode = korrin::connlimit::LeadingNumber(code);
    return plugin->FindOrganizationByLink(&organization);
}

void CDlgConnRestrictOrganization::GetInfoFromFields(void* row)
{
    auto* record = const_cast<CInfoRestrictOrg*>(korrin::edit::Typed<CInfoRestrictOrg>(row));
    if (record == nullptr)
        return;
    record->m_orgCode = korrin::connlimit::LeadingNumber(FieldText(m_hWnd, IDC_CODE));
    // Insert mode is judged by m_orgId, so it must be asked before that member is overwritten. A
    // stored row keeps its key and needs no lookup.
    if (IsInsertMode(row))
    {
        Mivo::CInfoOrg organization;
        // An unknown code gives -1, which differs from kNewKey: after this line IsInsertMode
        // answers false for the record, found or not.
        record->m_orgId = FindByCode(organization) ? organization.OrgId : -1;
    }
    record->m_orgName = FieldText(m_hWnd, IDC_NAME);
    record->m_maxConnection = korrin::connlimit::LeadingNumber(FieldText(m_hWnd, IDC_LIMIT));
}

void CDlgConnRestrictOrganization::EnableControls(const void* row)
{
    const bool live = Live(m_globalInfo) && row != nullptr;
    const bool insert = live && IsInsertMode(row);
    // Read-only rather than disabled, and OnCommand depends on this style: it looks names up only
    // while the code can be edited.
    SendDlgItemMessageA(IDC_CODE, EM_SETREADONLY, insert ? FALSE : TRUE, 0);
    EnableItem(IDC_CHOOSE, insert);
    EnableItem(IDC_LIMIT, live);
    CDlgCatalog::EnableControls(row);
}

// An unknown or empty code empties the name, so the name of an earlier code never stays beside a
// new one.
void CDlgConnRestrictOrganization::ShowNameOfCode()
{
    Mivo::CInfoOrg organization;
    SetDlgItemTextA(IDC_NAME, FindByCode(organization) ? organization.OrgName : std::string());
}

bool CDlgConnRestrictOrganization::PickOrganization(int current, int& picked)
{
    korrin::wnd::ResourceHandleScope scope;
    CDlgSelectOrganization select(m_globalInfo, current, nullptr, nullptr);
    if (select.DoModal(m_hWnd) != IDOK)
        return false;
    picked = select.GetSelected();
    return true;
}

// Keeps the name in step with the code in both directions: typing a code looks up the name, and
// picking an organisation fills in both fields. The key is not kept on the panel;
// GetInfoFromFields finds it again from the code.
int CDlgConnRestrictOrganization::OnCommand(unsigned id, HWND control, unsigned code)
{
    // The style set by EnableControls tells whether the row takes a code. For a read-only field
    // the notifications start no lookup.
    const bool editable = (GetWindowLongA(GetDlgItem(IDC_CODE), GWL_STYLE) & ES_READONLY) == 0;
    if (id == IDC_CODE && editable)
    {
        if (FieldText(m_hWnd, IDC_CODE).empty())
            SetDlgItemTextA(IDC_NAME, "");
        else if (code == EN_CHANGE)
        {
            // This comes before the lookup, so ShowNameOfCode reads the field as the input check
            // leaves it.
            CheckInput(GetDlgItem(IDC_CODE), static_cast<WORD>(code), 0, kCodeLength, 0);
            ShowNameOfCode();
        }
        else if (code == EN_KILLFOCUS)
            ShowNameOfCode();
    }
    else if (id == IDC_CHOOSE && code == BN_CLICKED)
    {
        Mivo::CInfoOrg current;
        // The picker opens on the organisation already typed, or gets -1 when the code names none.
        const int selection = FindByCode(current) ? current.OrgId : -1;
        int picked = -1;
        Mivo::CInfoOrg organization(picked);
        if (PickOrganization(selection, picked))
        {
            organization.OrgId = picked;
            korrin::Services* plugin = korrin::TheServices();
            // The picker yields only a key, so the record is fetched for its code and name. If
            // that fails, both fields keep their former contents.
            if (plugin != nullptr && plugin->FindOrganization(&organization))
            {
                SetDlgItemTextA(IDC_CODE, std::to_string(organization.OrgCode));
                SetDlgItemTextA(IDC_NAME, organization.OrgName);
            }
        }
    }
    return CDlgCatalog::OnCommand(id, control, code);
}

// Follows a change to the organisation on show: if it is renamed while its limit is being edited,
// the new name appears at once. A limit typed but not yet saved is left alone.
void CDlgConnRestrictOrganization::OnCatalogUpdated(_CATALOG_TYPE type, const void* row)
{
    if (type == kOrganizationsType && row != nullptr && m_request != nullptr)
    {
        // The organisations catalog hands its record as it is.
        const auto* changed = static_cast<const Mivo::CInfoOrg*>(row);
        auto* shown = static_cast<CInfoRestrictOrg*>(m_request->GetData());
        if (changed != nullptr && shown != nullptr && shown->m_orgId == changed->OrgId)
        {
            // The request's record is updated along with the fields, so that both carry the same
            // code and name.
            shown->m_orgCode = changed->OrgCode;
            shown->m_orgName = changed->OrgName;
            SetDlgItemTextA(IDC_CODE, std::to_string(changed->OrgCode));
            SetDlgItemTextA(IDC_NAME, changed->OrgName);
        }
    }
    CDlgCatalog::OnCatalogUpdated(type, row);
}

// A new row needs a known organisation without a limit, while a stored row needs one that still
// has its limit. If another user's deletion has removed it from the catalog, saving the stored row
// is refused with TEXT_NO_LIMIT.
int CDlgConnRestrictOrganization::CheckInputFields(int show)
{
    if (FieldText(m_hWnd, IDC_CODE).empty())
        return Refuse(show, m_hWnd, rp::TEXT_NOT_DEFINED, IDC_CODE_LABEL, 0, IDC_CODE);
    Mivo::CInfoOrg organization;
    const bool found = FindByCode(organization);
    auto* catalog = dynamic_cast<CCatalogConnRestrictOrg*>(m_catalog);
    // False also when the code is unknown, so the unknown code has to be tested first to get its
    // own message.
    const bool hasLimit = found && catalog != nullptr && catalog->FindById(organization.OrgId) != nullptr;
    const bool insert = IsInsertMode(m_request != nullptr ? m_request->GetData() : nullptr);
    if (insert && !found)
        return Refuse(show, m_hWnd, rp::TEXT_INCORRECT, IDC_CODE_LABEL, TEXT_NO_ORG, IDC_CODE);
    if (insert && hasLimit)
        return Refuse(show, m_hWnd, rp::TEXT_INCORRECT, IDC_CODE_LABEL, TEXT_ORG_HAS_LIMIT, IDC_CODE);
    if (!insert && !hasLimit)
        return Refuse(show, m_hWnd, rp::TEXT_INCORRECT, IDC_CODE_LABEL, TEXT_NO_LIMIT, IDC_CODE);
    if (FieldText(m_hWnd, IDC_LIMIT).empty())
        return Refuse(show, m_hWnd, rp::TEXT_NOT_DEFINED, IDC_LIMIT_LABEL, 0, IDC_LIMIT);
    return 1;
}
