/*
 * Edits one administrator's record: which access servers the person may use, either all of them or
 * a list, and with which rights on each. FillFieldsByInfo copies the shown record into m_copy, the
 * controls and the list work on that copy, and GetInfoFromFields writes it out for saving.
 * m_selected names the server whose rights the check boxes show, and SelectServer and StoreRights
 * move those rights between the boxes and the copy. Saving first checks the administrator's
 * trading rights through the replaceable Services object, and may reset them before the base class
 * saves.
 */
#include "vendles/DlgVENDLE.h"

#include "common/PanelLists.h"
#include "common/DialogItems.h"
#include "common/catalogs/CatalogVENDLE.h"
#include "kit/PickerSearch.h"
#include "kit/DlgEditBase.h"
#include "kit/PanelList.h"
#include "kit/Services.h"
#include "common/UserFilterParams.h"
#include "common/Vocabulary.h"

#include "common/pickers/DlgSelectUsers.h"

#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include "Domain/CInfoUser.h"


#include <cstdio>
#include <iterator>

namespace
{
using korrin::items::Check;
using korrin::items::Checked;

// The control captions set from the string table when the panel opens.
struct CaptionRow
{
    int control;
    unsigned text;
};
// The rows come from the .def file, each VENDLE_CAPTION line expanding to one control and text
// pair, so a caption is added there and OnInitDialog picks it up without a change here.
constexpr CaptionRow CAPTIONS[] = {
#define VENDLE_CAPTION(control, text) {control, text},
#include "vendles/DlgVENDLE.def"
#undef VENDLE_CAPTION
};

// These numbers match the entries of g_columns below. The three rights columns must stay
// consecutive and in the order of RIGHT_BOXES, because ServerCellText derives the rights bit from
// the distance to COLUMN_VIEW.
constexpr int COLUMN_ID = 1;
constexpr int COLUMN_SERVER = 2;
constexpr int COLUMN_VIEW = 3;
constexpr int COLUMN_ADMINISTRATION = 4;
constexpr int COLUMN_BUSINESS = 5;

// Element 0 is the row header, no column.
_COLUMN_PARAM g_columns[] = {{0, 0, 30, LDT_INT32},    {1, 2181, 40, LDT_TEXT},  {2, 2183, 100, LDT_TEXT},
                             {3, 2150, 100, LDT_TEXT}, {4, 2152, 100, LDT_TEXT}, {5, 2154, 100, LDT_TEXT}};

// The rights bits and the check boxes that show them, in bit order.
constexpr int RIGHT_BOXES[] = {CDlgVENDLE::IDC_VIEW, CDlgVENDLE::IDC_ADMINISTRATION, CDlgVENDLE::IDC_BUSINESS};

// The user filter criterion of access servers (kind 7 of the filter).
constexpr int ACCESS_SERVER_CRITERION = 2;

// Builds the filter for both pickers: AddServer asks for users with the access server criterion
// true, PickAdministrator for those with it false.
korrin::UserFilterParams AccessServerFilter(std::uint8_t accessServers, std::vector<int> ids)
{
    korrin::UserFilterParams filter;
    filter.rights[ACCESS_SERVER_CRITERION] = accessServers;
    filter.userIds = std::move(ids);
    return filter;
}
} // namespace

// ------------------------------------------------------------- services

int CDlgVENDLE::Services::PickUser(HWND owner, const korrin::UserFilterParams& filter)
{
    korrin::Services* plugin = korrin::TheServices();
    if (plugin == nullptr)
        return -1;
    // The scope lives until the function returns, so it covers both the construction of the picker
    // and its modal loop. The picker is given the address of the filter, which the caller keeps
    // alive for as long.
    korrin::pickers::ResourceScope resources(korrin::PluginModule());
    CDlgSelectUsers picker(plugin->GetPluginGlobalInfo(), NO_ADMINISTRATOR, &filter);
    if (picker.DoModal(owner) != IDOK)
        return -1;
    return picker.GetUserId();
}

// Returns 1 when the user has trading rights, 0 when there are none and -1 when that is unknown.
// An answer of 0 counts as "none" only while connected; the same 0 without a connection becomes
// -1.
int CDlgVENDLE::Services::CheckTradeRights(int userId)
{
    korrin::Services* plugin = korrin::TheServices();
    if (plugin == nullptr)
        return -1;
    // 0 stands for both "none" and "not sent"; only a reply may say none.
    const int answer = plugin->SendUserRightsCommand("CHECK_TRADE_RIGHTS", userId);
    if (answer < 0)
        return -1;
    if (answer == 0)
    {
        CGlobalInfo* info = plugin->GetPluginGlobalInfo();
        return info != nullptr && info->Connected() ? 0 : -1;
    }
    return 1;
}

// Only a positive answer counts as success, so an answer of 0, which may mean that the command was
// not sent, is reported as a failure.
bool CDlgVENDLE::Services::ResetTradeRights(int userId)
{
    korrin::Services* plugin = korrin::TheServices();
    return plugin != nullptr && plugin->SendUserRightsCommand("RESET_TRADE_RIGHTS", userId) > 0;
}

// ---------------------------------------------------------------- panel

CDlgVENDLE::CDlgVENDLE(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCatalog(catalog, request, IDD, globalInfo)
{
}

// The list's callbacks get this panel as their context, so the list must not outlive it. OnDestroy
// releases the list too, so the release has to bear being repeated.
CDlgVENDLE::~CDlgVENDLE()
{
    ReleaseList();
}

// The pointer is kept as it is and not deleted here, so the caller must keep the object alive
// while the panel may use it. Passing nullptr brings back the default services.
void CDlgVENDLE::SetServices(Services* services)
{
    m_services = services;
}

CDlgVENDLE::Services& CDlgVENDLE::Ask()
{
    return m_services != nullptr ? *m_services : m_defaultServices;
}

void CDlgVENDLE::ReleaseList()
{
    korrin::wnd::ReleaseList(m_list);
}

// The record as it was before editing, in contrast to m_copy, which holds the edits. It is null
// when there is no request.
const Mivo::CInfoVendle* CDlgVENDLE::ShownRecord() const
{
    return m_request ? static_cast<const Mivo::CInfoVendle*>(m_request->GetData()) : nullptr;
}

int CDlgVENDLE::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    for (const CaptionRow& row : CAPTIONS)
        SetDlgItemTextA(row.control, korrin::Text(row.text));
    m_list = korrin::panels::OpenPanelList(m_hWnd, IDC_LIST, m_globalInfo, &CDlgVENDLE::ServerCellText, g_columns,
                                           &CDlgVENDLE::CompareServers, -1, this, &m_fonts);
    // Without the list the panel does not open: the base class handler is not run and 0 is
    // returned.
    if (m_list == nullptr)
        return 0;
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

void CDlgVENDLE::OnDestroy()
{
    ReleaseList();
    CDlgCatalog::OnDestroy();
}

bool CDlgVENDLE::SetInfo(const void* record, bool ask)
{
    // FillFieldsByInfo and EnableControls both read the role permissions, so they are requested
    // before the panel switches to another record.
    MyRolePerms::Instance().RequestServer();
    return SwitchEditedRecord<Mivo::CInfoVendle>(*this, static_cast<const Mivo::CInfoVendle*>(record), ask, false);
}

bool CDlgVENDLE::IsInsertMode(const void* record)
{
    return record != nullptr && static_cast<const Mivo::CInfoVendle*>(record)->AdminId == NO_ADMINISTRATOR;
}

// Compares whole records. A missing record on either side counts as no change.
bool CDlgVENDLE::IsChanged(const void* first, const void* second)
{
    const auto* a = static_cast<const Mivo::CInfoVendle*>(first);
    const auto* b = static_cast<const Mivo::CInfoVendle*>(second);
    return a != nullptr && b != nullptr && *a != *b;
}

bool CDlgVENDLE::AllServersChecked()
{
    return m_hWnd != nullptr && Checked(m_hWnd, IDC_ALL_SERVERS);
}

// From here on edits touch m_copy and not the record passed in. A null record gives an empty copy
// with the placeholder administrator, which is the state of a new record. The consent to reset
// trading rights is cleared, so it cannot carry over from one administrator to the next.
void CDlgVENDLE::FillFieldsByInfo(const void* record)
{
    const auto* shown = static_cast<const Mivo::CInfoVendle*>(record);
    m_copy = shown != nullptr ? *shown : Mivo::CInfoVendle(NO_ADMINISTRATOR);
    m_resetAsked = false;
    const bool all = m_copy.IsAllServersMode();
    Check(m_hWnd, IDC_ALL_SERVERS, all);
    Check(m_hWnd, IDC_LISTED_SERVERS, !all);
    SetDlgItemTextA(IDC_ADMIN_NAME, m_copy.GetAdminName());
    Check(m_hWnd, IDC_TARVEL, MyRolePerms::Instance().IsTarvel() && m_copy.Mode);
    FillList(all);
}

// Writes out the copy without the servers that do not fit the chosen mode. With entries for
// ALL_SERVERS, 12 and 15, the "all" mode keeps just ALL_SERVERS and the listed mode keeps 12 and
// 15. The pruning is done on the target alone, so m_copy still has both sets and switching the
// mode back and forth loses nothing.
void CDlgVENDLE::GetInfoFromFields(void* record)
{
    auto* target = static_cast<Mivo::CInfoVendle*>(record);
    if (target == nullptr)
        return;
    *target = m_copy;
    const bool all = AllServersChecked();
    for (auto it = target->Servers.begin(); it != target->Servers.end();)
        if ((it->first == ALL_SERVERS) != all)
            it = target->Servers.erase(it);
        else
            ++it;
}

// Rebuilds the rows from m_copy and selects the first one shown. Each row carries its server
// identifier as data, and the cell texts are looked up from it later. If no entry fits the mode,
// first stays NO_SERVER, and SelectServer then clears the rights boxes.
void CDlgVENDLE::FillList(bool allServers)
{
    if (m_list == nullptr)
        return;
    DelLines(m_list, 1, -1);
    int first = NO_SERVER;
    for (const auto& [id, server] : m_copy.Servers)
    {
        const bool wanted = allServers ? id == ALL_SERVERS : (id != ALL_SERVERS && id != NO_SERVER);
        if (!wanted)
            continue;
        InsLineWithData(m_list, static_cast<LONG_PTR>(id));
        if (first == NO_SERVER)
            first = id;
    }
    SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
    SelectServer(first, true);
}

// Makes a server current and shows its rights. An identifier absent from the copy turns into
// NO_SERVER, so found is dereferenced only when it points to an entry. Perms of 5, binary 101,
// checks the first and third boxes and clears the second. Callers reacting to the list's own
// selection pass selectRow as false, since the row is already selected.
void CDlgVENDLE::SelectServer(int serverId, bool selectRow)
{
    const auto found = m_copy.Servers.find(serverId);
    m_selected = found != m_copy.Servers.end() ? serverId : NO_SERVER;
    if (selectRow && m_list != nullptr && m_selected != NO_SERVER)
        SetSelectionWithData(m_list, static_cast<LONG_PTR>(m_selected), TRUE);
    const int rights = m_selected != NO_SERVER ? found->second.Perms : 0;
    for (std::size_t bit = 0; bit < std::size(RIGHT_BOXES); ++bit)
        Check(m_hWnd, RIGHT_BOXES[bit], (rights & (1 << bit)) != 0);
    EnableControls();
}

// The reverse of SelectServer: the rights are built anew from the boxes, so the first and third
// checked give 1 + 4 = 5. Without a selected server nothing is stored. The row is redrawn because
// its rights columns read the same Perms.
void CDlgVENDLE::StoreRights()
{
    auto found = m_copy.Servers.find(m_selected);
    if (found == m_copy.Servers.end())
        return;
    int rights = 0;
    for (std::size_t bit = 0; bit < std::size(RIGHT_BOXES); ++bit)
        if (Checked(m_hWnd, RIGHT_BOXES[bit]))
            rights |= 1 << bit;
    found->second.Perms = rights;
    if (m_list != nullptr)
        UpdateLineWithData(m_list, static_cast<LONG_PTR>(m_selected));
}

// The rules depend on the edited copy, not on the record handed in, so the argument is ignored.
void CDlgVENDLE::EnableControls(const void*)
{
    EnableControls();
}

void CDlgVENDLE::EnableControls()
{
    if (m_hWnd == nullptr)
        return;
    // The base goes first: until the panel was first live it switches every
    // child, which would undo the rules below.
    CDlgCatalog::EnableControls(static_cast<const void*>(&m_copy));
    const bool connected = m_globalInfo != nullptr && m_globalInfo->Connected();
    const MyRolePerms& perms = MyRolePerms::Instance();
    const bool listed = Checked(m_hWnd, IDC_LISTED_SERVERS);
    const bool selected = m_selected != NO_SERVER;
    // An administrator can be picked only while the record still has the placeholder; once one is
    // assigned, the button goes off and the choice stays.
    EnableItem(IDC_PICK_ADMIN, connected && m_copy.AdminId == NO_ADMINISTRATOR);
    EnableItem(IDC_TARVEL, connected && perms.IsTarvel());
    EnableItem(IDC_LIST, connected && perms.CanRead(PERMISSION));
    const bool editable = connected && perms.CanEdit(PERMISSION, !IsInsertMode(&m_copy));
    for (int id : {IDC_SERVERS_LABEL, IDC_ALL_SERVERS, IDC_LISTED_SERVERS, IDC_RIGHTS_GROUP})
        EnableItem(id, editable);
    EnableItem(IDC_ADD, editable && listed);
    EnableItem(IDC_REMOVE, editable && selected && listed);
    for (int id : {IDC_VIEW, IDC_ADMINISTRATION, IDC_BUSINESS, IDC_NO_PERMISSIONS, IDC_ALL_PERMISSIONS})
        EnableItem(id, editable && selected);
}

// The panel brings m_copy up to date first and then passes every command on to the base class,
// including those it has handled itself.
int CDlgVENDLE::OnCommand(unsigned id, HWND control, unsigned code)
{
    switch (id)
    {
    case IDC_ALL_SERVERS:
    case IDC_LISTED_SERVERS:
        if (code == BN_CLICKED)
        {
            const bool all = AllServersChecked();
            // The "all" mode needs an entry to hold its rights. It is created on the first switch
            // and found again on later ones, so rights already set for it are kept.
            if (all && m_copy.Servers.count(ALL_SERVERS) == 0)
            {
                Mivo::CInfoVendleServer everyone(ALL_SERVERS);
                m_copy.Servers.emplace(ALL_SERVERS, everyone);
            }
            FillList(all);
        }
        break;
    case IDC_PICK_ADMIN:
        if (code == BN_CLICKED && m_copy.AdminId == NO_ADMINISTRATOR)
            PickAdministrator();
        break;
    case IDC_NO_PERMISSIONS:
    case IDC_ALL_PERMISSIONS:
        if (code == BN_CLICKED)
        {
            for (int box : RIGHT_BOXES)
                Check(m_hWnd, box, id == IDC_ALL_PERMISSIONS);
            // Checking boxes from code sends no click commands, so the rights have to be stored
            // explicitly here.
            StoreRights();
        }
        break;
    case IDC_VIEW:
    case IDC_ADMINISTRATION:
    case IDC_BUSINESS:
        StoreRights();
        break;
    case IDC_REMOVE:
        if (code == BN_CLICKED)
            RemoveServer();
        break;
    case IDC_ADD:
        if (code == BN_CLICKED)
            AddServer();
        break;
    case IDC_TARVEL:
        m_copy.Mode = Checked(m_hWnd, IDC_TARVEL);
        break;
    default:
        break;
    }
    return CDlgCatalog::OnCommand(id, control, code);
}

// Gives the picker the administrators that already have records, then copies the chosen user into
// m_copy. A cancelled pick leaves the record as it was.
void CDlgVENDLE::PickAdministrator()
{
    std::vector<int> administrators;
    if (auto* vendle = dynamic_cast<CCatalogVENDLE*>(m_catalog))
        for (const auto& entry : vendle->GetRecords())
            administrators.push_back(entry.second.AdminId);
    const Mivo::CInfoUser* user = PickUser(korrin::CRITERION_FALSE, std::move(administrators));
    if (user == nullptr)
        return;
    m_copy.Assign(*user);
    SetDlgItemTextA(IDC_ADMIN_NAME, m_copy.GetAdminName());
    // The pick brings the user's own flag; the box must say what will be
    // saved.
    Check(m_hWnd, IDC_TARVEL, MyRolePerms::Instance().IsTarvel() && m_copy.Mode);
    EnableControls();
}

void CDlgVENDLE::AddServer()
{
    std::vector<int> servers;
    for (const auto& entry : m_copy.Servers)
        servers.push_back(entry.first);
    const Mivo::CInfoUser* user = PickUser(korrin::CRITERION_TRUE, std::move(servers));
    if (user == nullptr)
        return;
    Mivo::CInfoVendleServer server(*user);
    // A newly added server starts without any rights; the administrator grants them through the
    // boxes once the row is selected.
    server.Perms = 0;
    // If the server is already in the copy, emplace inserts nothing, and its existing rights and
    // row stay untouched.
    if (!m_copy.Servers.emplace(server.ServerId, server).second)
        return;
    if (m_list != nullptr)
        InsLineWithData(m_list, static_cast<LONG_PTR>(server.ServerId));
    SelectServer(server.ServerId, true);
}

// Returns null when the pick is cancelled or the plugin is absent. The user belongs to the
// plugin's data, so callers copy what they need from it at once.
const Mivo::CInfoUser* CDlgVENDLE::PickUser(std::uint8_t accessServers, std::vector<int> excluded)
{
    const int chosen = Ask().PickUser(m_hWnd, AccessServerFilter(accessServers, std::move(excluded)));
    if (chosen < 0)
        return nullptr;
    korrin::Services* plugin = korrin::TheServices();
    return plugin != nullptr ? plugin->FindUser(chosen, true) : nullptr;
}

void CDlgVENDLE::RemoveServer()
{
    if (m_selected == NO_SERVER)
        return;
    m_copy.Servers.erase(m_selected);
    if (m_list != nullptr)
        DelLineWithData(m_list, static_cast<LONG_PTR>(m_selected));
    // After the deletion the list is asked which row is selected now, so the boxes follow it. Data
    // rows count from 1; a lower number means that no server is left selected and the boxes are
    // cleared.
    int next = NO_SERVER;
    if (m_list != nullptr)
    {
        const int row = GetSelection(m_list);
        if (row >= 1)
            next = static_cast<int>(GetUserDataByCurrentRow(m_list, row));
    }
    SelectServer(next, false);
}

// A changed selection moves the boxes to that row's server, and a refill request rebuilds the rows
// from m_copy, so unsaved edits survive it. Both are answered here; other notifications go to the
// base class.
int CDlgVENDLE::OnRowvaneNotify(HWND list, unsigned code, LPARAM record)
{
    if (m_list != nullptr && code == ROWVANE_N_SELCHANGE)
    {
        const int row = GetSelection(m_list);
        SelectServer(row >= 1 ? static_cast<int>(GetUserDataByCurrentRow(m_list, row)) : NO_SERVER, false);
        return 0;
    }
    if (m_list != nullptr && code == ROWVANE_N_REFILL)
    {
        FillList(AllServersChecked());
        return 0;
    }
    return CDlgCatalog::OnRowvaneNotify(list, code, record);
}

// Returns 1 if saving may go on and 0 if it must stop. While OnSave has m_checked set, a repeated
// call passes at once, so the user is not asked the same question twice. Otherwise the consent is
// cleared and asked for anew.
int CDlgVENDLE::CheckInputFields(int show)
{
    if (m_checked)
        return 1;
    m_resetAsked = false;
    if (m_copy.AdminId == NO_ADMINISTRATOR)
    {
        if (show)
        {
            const std::string text = korrin::edit::FillIn(korrin::Text(TEXT_NOT_DEFINED),
                                                          GetDlgItemTextA(static_cast<int>(IDC_ADMIN_LABEL)));
            MessageBoxA(m_hWnd, text.c_str(), korrin::Text(TEXT_ERROR).c_str(), MB_ICONERROR);
            if (HWND pick = GetDlgItem(IDC_PICK_ADMIN))
                SetFocus(pick);
        }
        return 0;
    }
    const int trading = Ask().CheckTradeRights(m_copy.AdminId);
    if (trading < 0)
    {
        // A check that did not answer says nothing about the permissions:
        // saving would keep rights the administrator must not have.
        MessageBoxA(m_hWnd, korrin::Text(TEXT_CHECK_FAILED).c_str(), korrin::Text(TEXT_ERROR).c_str(), MB_ICONERROR);
        return 0;
    }
    if (trading == 0)
        return 1;
    const int answer = MessageBoxA(m_hWnd, korrin::Text(TEXT_REMOVE_TRADING).c_str(),
                                   korrin::Text(TEXT_ATTENTION).c_str(), MB_ICONWARNING | MB_YESNOCANCEL);
    if (answer == IDYES)
    {
        m_resetAsked = true;
        return 1;
    }
    if (answer == IDNO)
    {
        // A new record has nothing stored to fall back on: its placeholder
        // administrator must never be saved.
        const Mivo::CInfoVendle* shown = ShownRecord();
        if (shown == nullptr || IsInsertMode(shown))
            return 0;
        // "No" gives up the edits: the copy goes back to the shown record, and that is what the
        // save then works with.
        m_copy = *shown;
        return 1;
    }
    return 0;
}

int CDlgVENDLE::OnSave()
{
    if (!CheckInputFields(1))
        return 0;
    // The reset comes before the save, so if it fails nothing is saved and the administrator does
    // not get the new record while still holding trading rights.
    if (m_resetAsked)
    {
        m_resetAsked = false;
        if (!Ask().ResetTradeRights(m_copy.AdminId))
        {
            MessageBoxA(m_hWnd, korrin::Text(TEXT_RESET_FAILED).c_str(), korrin::Text(TEXT_ERROR).c_str(),
                        MB_ICONERROR);
            return 0;
        }
    }
    // The flag covers just the base class call and is cleared on the exception path as well; left
    // set, it would let the next save skip the checks.
    m_checked = true;
    int result = 0;
    try
    {
        result = CDlgCatalog::OnSave();
    }
    catch (...)
    {
        m_checked = false;
        throw;
    }
    m_checked = false;
    return result;
}

// The context is the panel given to OpenPanelList and the datum is the row's server identifier.
// The buffer is emptied first, so an unknown server or column shows as blank.
int CALLBACK CDlgVENDLE::ServerCellText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                        tagROWVANE_NUMBER*)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    const auto* panel = reinterpret_cast<const CDlgVENDLE*>(context);
    if (panel == nullptr)
        return 0;
    const auto found = panel->m_copy.Servers.find(static_cast<int>(datum));
    if (found == panel->m_copy.Servers.end())
        return 0;
    const Mivo::CInfoVendleServer& server = found->second;
    std::string text;
    switch (column)
    {
    case COLUMN_ID:
        text = server.ServerId == ALL_SERVERS ? korrin::Text(TEXT_ALL) : std::to_string(server.ServerId);
        break;
    case COLUMN_SERVER:
        text = server.ServerId == ALL_SERVERS ? korrin::Text(TEXT_ALL) : server.Name.GetFullName();
        break;
    case COLUMN_VIEW:
    case COLUMN_ADMINISTRATION:
    case COLUMN_BUSINESS:
        // The column number gives the bit: column 4 minus COLUMN_VIEW is 1, so the mask is 2, the
        // same bit as the second box of RIGHT_BOXES.
        text = korrin::Text((server.Perms & (1 << (column - COLUMN_VIEW))) != 0 ? TEXT_YES : TEXT_NO);
        break;
    default:
        return 1;
    }
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text.c_str());
    return 1;
}

// The order follows the server identifier whichever column is being sorted, since the column and
// the sort field are not used.
int CALLBACK CDlgVENDLE::CompareServers(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    // Compared, not subtracted: the difference of two identifiers can
    // overflow.
    const auto a = static_cast<int>(first);
    const auto b = static_cast<int>(second);
    return a < b ? -1 : (b < a ? 1 : 0);
}
