/*
 * Shows and edits the rights of a trade role on a panel with two tabs, common rights and rights by
 * security class. FillFieldsByInfo takes the role, and LoadRights asks for its user count, its
 * news rights and three class sets, which come back through OnRolePermsReply. The editor is
 * refilled once the three class sets are in, and each set is held twice, as last stored and as
 * edited. On a save BeforSave collects the edits, and AfterSave sends the class rights if they
 * differ from the stored ones, then the news rights.
 */
#include "common/panels/DlgRolePerm.h"

#include "common/TypedText.h"
#include "tables/CatalogRows.h"
#include "common/catalogs/CatalogRolePerm.h"
#include "rights/DlgAddRolePerm.h"
#include "common/pickers/DlgSelectUsers.h"
#include "common/panels/DlgShowError.h"
#include "kit/ReferenceCatalog.h"
#include "common/Vocabulary.h"
#include "kit/Services.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/requests/ReplyEnvelope.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace
{
using korrin::Text;
using namespace korrin::rights;

constexpr unsigned TEXT_COMMON_RIGHTS = 24003;
constexpr unsigned TEXT_CLASSES_RIGHTS = 2023;
constexpr unsigned TEXT_UID = 40534;
constexpr unsigned TEXT_ROLE = 2138;
constexpr unsigned TEXT_EDIT = 40535;
constexpr unsigned TEXT_ROLE_USERS = 40536;
constexpr unsigned TEXT_IMPORT = 40537;
constexpr unsigned TEXT_IMPORT_FAILED = 40550;
constexpr unsigned TEXT_ERROR = 40430;
constexpr unsigned TEXT_IN_USE = 50293;

// The tab numbers are both the positions in the tab strip and the index ShowPage takes, so the
// strip has to be filled in this order.
constexpr int TAB_COMMON = 0;
constexpr int TAB_CLASSES = 1;
constexpr int TAB_WIDTH = 120;
constexpr int TAB_HEIGHT = 20;
constexpr int PAGE_LEFT = 10;

using korrin::refcat::Pair;

// The import function lives in a local static, built on the first call, so it can be registered at
// any point of start-up. It is empty until then, which ImportUserRights tests before calling it.
RolesPermsRequest& RolesRequest()
{
    static RolesPermsRequest request;
    return request;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}
} // namespace

namespace korrin::rights
{
// Orders the right letters by byte value, so that "WR" and "RW" are both sent as "RW". The
// comparison goes through unsigned char because a plain char may be signed, and a byte such as
// 0xC0 would then sort before "A".
std::string SortedLetters(std::string letters)
{
    std::stable_sort(letters.begin(), letters.end(),
                     [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
    return letters;
}

// Walks both maps in step, which works because equal maps list their keys in the same order. The
// size test has to come first: it keeps y from running past the end of the second map. Letters are
// compared as stored, so "RW" and "WR" count as different here.
bool SameLetters(const CInfoUserSecPerm& a, const CInfoUserSecPerm& b)
{
    if (a.m_classPerms.size() != b.m_classPerms.size())
        return false;
    for (auto x = a.m_classPerms.begin(), y = b.m_classPerms.begin(); x != a.m_classPerms.end(); ++x, ++y)
        if (x->first != y->first || x->second.m_perms != y->second.m_perms)
            return false;
    return true;
}

// Compares class by class the firm and the client code, again in step after the size test. The
// owner's id is not part of the comparison, so sets read for different users or roles can be
// equal.
bool SameFirms(const CInfoUserSecFirm& a, const CInfoUserSecFirm& b)
{
    if (a.m_firms.size() != b.m_firms.size())
        return false;
    for (auto x = a.m_firms.begin(), y = b.m_firms.begin(); x != a.m_firms.end(); ++x, ++y)
        if (x->first != y->first || x->second.m_firmId != y->second.m_firmId ||
            x->second.m_clientCode != y->second.m_clientCode)
            return false;
    return true;
}

// Builds the table that replaces the role's class rights: one row for each class with letters,
// under a key that names the role. The role's id travels in the USER_ID field, and IS_TRADE_ROLE
// in the key marks it as a role's id.
CAlert ClassRightsData(int roleId, const CInfoUserSecPerm& perm, const CInfoUserSecFirm& firm, const ClassTags& tags)
{
    CAlert rows;
    for (const auto& [classId, letters] : perm.m_classPerms)
    {
        // A class without letters gets no row, even if it has a firm or tags. A role whose letters
        // were all taken away therefore sends an empty row list together with its key.
        if (letters.m_perms.empty())
            continue;
        const auto firmEntry = firm.m_firms.find(classId);
        CAlert row;
        row << Pair("USER_ID", roleId) << Pair("SECURITY_CLASS_ID", classId)
            << Pair("MODE", SortedLetters(letters.m_perms))
            << Pair("FIRM_ID", firmEntry != firm.m_firms.end() ? firmEntry->second.m_firmId : std::string())
            << Pair("CLIENT_CODE", firmEntry != firm.m_firms.end() ? firmEntry->second.m_clientCode : std::string());
        const auto tagEntry = tags.find(classId);
        if (tagEntry != tags.end())
        {
            // The tags go into the row as one nested list, the word TAGS followed by id and value
            // in turn: tags 7 with "a" and 9 with "b" become TAGS, 7, a, 9, b. A class missing
            // from the tag map gets no such list.
            CAlert values;
            values << std::string("TAGS");
            for (const auto& value : tagEntry->second.Tags())
                values << value.TagId << value.Value;
            row << values;
        }
        rows << row;
    }
    CAlert key;
    key << Pair("USER_ID", roleId) << Pair("IS_TRADE_ROLE", 1);
    CAlert data;
    data << Pair(korrin::catalog::PARAM_TABLENAME, std::string(TABLE_RIGHTS_SAVE))
         << Pair(korrin::catalog::PARAM_NEWROW, rows) << Pair(korrin::catalog::PARAM_KEYROW, key);
    return data;
}

// Swaps in the function that fetches a user's rights and hands back the former one, so that a
// caller can restore it later. An empty function is allowed and makes the import report failure.
RolesPermsRequest SetRolesPermsRequest(RolesPermsRequest request)
{
    RolesPermsRequest previous = std::move(RolesRequest());
    RolesRequest() = std::move(request);
    return previous;
}
} // namespace korrin::rights

// ------------------------------------------------------------ construction

CDlgRolePerm::CDlgRolePerm(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : TDlgEditBaseEx<Mivo::CInfoRolePerm>(catalog, request, IDD, globalInfo), CPermsByClasses(globalInfo, this, 1),
      m_commonPage(std::make_unique<CDlgCommonPerms>(globalInfo, this))
{
}

CDlgRolePerm::~CDlgRolePerm() = default;

int CDlgRolePerm::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    FillOrganizations();
    // This has to be read before a page is shown. Its bottom is the height of the part above the
    // pages: both pages are placed there, and ShowPage, which changes the panel's height, adds the
    // page's height to it.
    GetClientRect(m_hWnd, &m_pageArea);
    SetMessageLabel(ItemHandle(korrin::edit::IDC_MESSAGE_LABEL));
    ClearInvalidFields();

    m_tabs = GetDlgItem(IDC_TABS);
    if (m_tabs)
    {
        SendMessageA(m_tabs, TCM_DELETEALLITEMS, 0, 0);
        // Sizes are given for 96 dpi and scaled to the window's own: at 144 dpi a tab becomes 120
        // * 144 / 96 = 180 wide and 20 * 144 / 96 = 30 high.
        const int dpi = static_cast<int>(GetDpiForWindow(m_tabs));
        SendMessageA(m_tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(MulDiv(TAB_WIDTH, dpi, 96), MulDiv(TAB_HEIGHT, dpi, 96)));
    }
    if (HWND common = m_commonPage->CreateDlg(m_hWnd, SW_HIDE))
    {
        SetWindowPos(common, nullptr, PAGE_LEFT, m_pageArea.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(common, SW_HIDE);
        GetClientRect(common, &m_commonRect);
    }
    // The page handles WM_INITDIALOG inside this call, so SetRightsWindow and the editor's own
    // start are done before it returns. The panel's address goes along as the parameter that
    // ClassesPageProc stores.
    HWND classes = CreateDialogParamLang(korrin::PluginModule(), static_cast<int>(IDD_CLASSES_PAGE), m_hWnd,
                                         &ClassesPageProc, reinterpret_cast<LPARAM>(this));
    if (classes)
    {
        SetWindowPos(classes, nullptr, PAGE_LEFT, m_pageArea.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(classes, SW_HIDE);
        GetClientRect(classes, &m_classesRect);
    }
    if (m_tabs)
    {
        const std::pair<int, unsigned> tabs[] = {{TAB_COMMON, TEXT_COMMON_RIGHTS}, {TAB_CLASSES, TEXT_CLASSES_RIGHTS}};
        for (const auto& [index, textId] : tabs)
        {
            if (SendMessageA(m_tabs, TCM_GETITEMCOUNT, 0, 0) > index)
                continue;
            std::string text = Text(textId);
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text.data();
            SendMessageA(m_tabs, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        }
    }
    if (m_tabs)
        SendMessageA(m_tabs, TCM_SETCURSEL, TAB_COMMON, 0);
    // Selecting a tab by message sends no TCN_SELCHANGE, so the first page has to be shown by
    // hand.
    ShowPage(TAB_COMMON, true);
    // The dialog font, LoadTexts and the controls disabled until a record.
    return TDlgEditBaseEx<Mivo::CInfoRolePerm>::OnInitDialog(wparam, lparam);
}

// Passes the classes page's messages to the rights editor, together with the user data of the role
// shown. The panel is found through the page's user data, which WM_INITDIALOG sets before anything
// else is done.
INT_PTR CALLBACK CDlgRolePerm::ClassesPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(page, GWLP_USERDATA, lparam);
    auto* panel = reinterpret_cast<CDlgRolePerm*>(GetWindowLongPtrA(page, GWLP_USERDATA));
    // Windows sends a dialog some messages, WM_SETFONT among them, before WM_INITDIALOG. No panel
    // is stored at that point.
    if (panel == nullptr)
        return 0;
    switch (message)
    {
    case WM_INITDIALOG:
        panel->SetRightsWindow(page);
        panel->Editor().OnPageMessage(page, message, wparam, lparam, panel->m_user);
        break;
    case WM_COMMAND:
    case WM_TIMER:
    case korrin::rights::PAGE_LIST_MESSAGE:
        panel->Editor().OnPageMessage(page, message, wparam, lparam, panel->m_user);
        break;
    case WM_CTLCOLORSTATIC:
        // For the colour messages a dialog procedure returns the brush itself as its result, not
        // through DWLP_MSGRESULT.
        return reinterpret_cast<INT_PTR>(
            panel->OnCtlColorStatic(page, message, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam)));
    default:
        break;
    }
    return 0;
}

// Replaces the panel's own copy of the organizations. Without the services the map stays empty,
// and names can no longer be looked up in it.
void CDlgRolePerm::FillOrganizations()
{
    m_organizations.clear();
    if (korrin::Services* plugin = korrin::TheServices())
        plugin->CopyOrganizations(&m_organizations);
}

// ------------------------------------------------------------ the edit base

int CDlgRolePerm::OnCancel()
{
    // The change marks are dropped and the edited sets go back to the stored ones before the
    // catalog hears of the cancel, so nothing it does in answer meets edits that still count as
    // unsaved.
    ClearInvalidFields();
    Editor().SetChanged(false);
    m_commonPage->OnCancel();
    m_perm = m_savedPerm;
    m_firm = m_savedFirm;
    m_tags = m_savedTags;
    if (m_catalog)
        m_catalog->DlgOnCancel(IsInsertMode(m_request ? m_request->GetData() : nullptr));
    return 1;
}

int CDlgRolePerm::OnNotify(int id, NMHDR* header)
{
    if (id == IDC_TABS && header != nullptr && m_tabs != nullptr)
    {
        // The selection is read for both notifications: during TCN_SELCHANGING it is still the tab
        // being left, which is hidden, and at TCN_SELCHANGE it is the new one, which is shown.
        // Returning 0 to the first lets the change go ahead.
        const int selected = static_cast<int>(SendMessageA(m_tabs, TCM_GETCURSEL, 0, 0));
        if (header->code == static_cast<UINT>(TCN_SELCHANGING))
        {
            ShowPage(selected, false);
            return 0;
        }
        if (header->code == static_cast<UINT>(TCN_SELCHANGE))
        {
            ShowPage(selected, true);
            return 0;
        }
    }
    return TDlgEditBaseEx<Mivo::CInfoRolePerm>::OnNotify(id, header);
}

void CDlgRolePerm::ShowPage(int index, bool show)
{
    HWND page = index == TAB_COMMON ? m_commonPage->GetHwnd() : (index == TAB_CLASSES ? RightsWindow() : nullptr);
    if (!page)
        return;
    ShowWindow(page, show ? SW_SHOWNORMAL : SW_HIDE);
    // The panel is as tall as the page it shows, so that the list of the
    // window hosting it takes the room a short page leaves.
    if (!show)
        return;
    // With a page area bottom of 90 and a page 260 high the panel becomes 350 high. The width and
    // the position stay as they are.
    RECT now{};
    GetWindowRect(m_hWnd, &now);
    SetWindowPos(m_hWnd, nullptr, 0, 0, now.right - now.left,
                 m_pageArea.bottom + Height(index == TAB_COMMON ? m_commonRect : m_classesRect),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CDlgRolePerm::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED && id == static_cast<unsigned>(IDC_EDIT))
        EditNameAndOrganization();
    else if (code == BN_CLICKED && id == static_cast<unsigned>(IDC_IMPORT))
        ImportUserRights();
    return TDlgEditBaseEx<Mivo::CInfoRolePerm>::OnCommand(id, control, code);
}

void CDlgRolePerm::OnDestroy()
{
    CPermsByClasses::OnDestroy();
    CDlgCatalog::OnDestroy();
}

LRESULT CDlgRolePerm::SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control)
{
    if (reinterpret_cast<HWND>(control) == GetDlgItem(IDC_USERS_LABEL))
    {
        HDC context = reinterpret_cast<HDC>(dc);
        SetTextColor(context, USERS_LABEL_COLOUR);
        // The text is drawn without a background of its own, so the returned button-face brush
        // shows through behind the letters.
        SetBkMode(context, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return TDlgEditBaseEx<Mivo::CInfoRolePerm>::SetColorForStaticControl(window, message, dc, control);
}

// While OnSave runs, the question about unsaved edits is held back whatever the caller asks for,
// because a save can lead to the panel being given a record again.
bool CDlgRolePerm::SetInfo(const void* record, bool ask)
{
    return TDlgEditBaseEx<Mivo::CInfoRolePerm>::SetInfo(record, ask && !m_saving);
}

void CDlgRolePerm::OnCatalogUpdated(_CATALOG_TYPE type, const void*)
{
    UpdateData(type);
}

// Collecting has to come before refilling in the first case, since the refill rebuilds the editor
// from these same sets. A changed organization list or firm list leaves the edited sets alone.
void CDlgRolePerm::UpdateData(int type)
{
    switch (type)
    {
    case 1:
    case 2:
    {
        // The edits survive the new class and market lists.
        Editor().CollectPerms(m_client, m_firm, m_perm, m_tags);
        Editor().Refill(m_client, m_firm, m_perm, m_tags, m_user, 0);
        break;
    }
    case 4:
        FillOrganizations();
        break;
    case 69:
        Editor().RefreshFirms();
        break;
    default:
        break;
    }
}

void CDlgRolePerm::FillFieldsByInfo(const void* record)
{
    const auto* role = korrin::edit::AsRecord<Mivo::CInfoRolePerm>(record);
    if (role == nullptr)
        return;
    // The caller may pass the panel's own record, in which case there is nothing to copy.
    if (role != &m_record)
        m_record = *role;
    DataToControls();
    // Rights are requested for a stored role without pending edits. With edits pending the answers
    // would replace the edited sets, because every class set that arrives is taken as both stored
    // and edited.
    if (m_record.IsPermanent() && !IsChanged(nullptr, nullptr))
        LoadRights();
}

// Brings m_record up to date from the controls first and then copies it out. A null record is
// allowed and leaves just the first half.
void CDlgRolePerm::GetInfoFromFields(void* record)
{
    ControlsToData();
    auto* role = korrin::edit::AsRecord<Mivo::CInfoRolePerm>(record);
    if (role != nullptr && role != &m_record)
        *role = m_record;
}

void CDlgRolePerm::EnableControls(const void* record)
{
    HWND classes = RightsWindow();
    // Redrawing is suspended only for a visible page: switching WM_SETREDRAW back on makes a
    // window visible, so a hidden classes page would appear over the other tab. The state is kept
    // in a variable so that both halves agree.
    const bool suspend = classes != nullptr && IsWindowVisible(classes);
    if (suspend)
        SendMessageA(classes, WM_SETREDRAW, FALSE, 0);
    TDlgEditBaseEx<Mivo::CInfoRolePerm>::EnableControls(record);
    if (record != nullptr)
    {
        Editor().RefreshActiveTable();
        m_commonPage->EnableAgencies(m_record.Mode && IsWindowEnabled(m_hWnd));
    }
    if (suspend)
    {
        SendMessageA(classes, WM_SETREDRAW, TRUE, 0);
        // What changed while drawing was off has not been painted, child controls included, so the
        // whole page is invalidated.
        RedrawWindow(classes, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

bool CDlgRolePerm::IsChanged(const void* first, const void* second)
{
    // The class editor and the common page are asked first and need no records, which is why
    // FillFieldsByInfo can call this with two null pointers.
    if (Editor().IsChanged() || m_commonPage->IsChanged())
        return true;
    return TDlgEditBaseEx<Mivo::CInfoRolePerm>::IsChanged(first, second);
}

void CDlgRolePerm::ClearFields()
{
    m_record = Mivo::CInfoRolePerm();
    DataToControls();
}

int CDlgRolePerm::CheckInputFields(int show)
{
    ClearInvalidFields();
    ControlsToData();
    // The panel may have been opened with another catalog or none. The shared roles catalog then
    // stands in, and without either the name is not compared with other roles.
    CCatalogRolePerm* roles = dynamic_cast<CCatalogRolePerm*>(m_catalog);
    if (roles == nullptr)
        if (korrin::Services* plugin = korrin::TheServices())
            roles = dynamic_cast<CCatalogRolePerm*>(plugin->SharedCatalog(CCatalogRolePerm::TABLE_NAME));
    if (roles != nullptr)
    {
        // The name can be compared only with loaded roles, so they are fetched here if need be,
        // under a wait cursor. A role with the same name but another key marks the name label as
        // invalid, while the role's own entry does not count.
        if (!roles->IsDataLoaded())
        {
            HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            roles->Requery(roles->GetObjectsMap());
            SetCursor(previous);
        }
        if (korrin::TakenByAnother(roles->GetObjectsMap(), m_record.GetUniqueKey(),
                                   [this](const auto& role) { return role.Name == m_record.Name; }))
            MarkInvalid(IDC_NAME_LABEL, IDC_NAME_LABEL, TEXT_IN_USE);
    }
    if (ShowFirstMessage())
        return 0;
    return CDlgCatalog::CheckInputFields(show);
}

int CDlgRolePerm::OnSave()
{
    // Cleared on every way out, an escaping error included.
    struct Saving
    {
        bool& flag;
        explicit Saving(bool& f) : flag(f) { flag = true; }
        ~Saving() { flag = false; }
    } saving(m_saving);
    return TDlgEditBaseEx<Mivo::CInfoRolePerm>::OnSave();
}

void CDlgRolePerm::BeforSave()
{
    // The editor hands out client codes along with the other sets. They land in a local and are
    // dropped, so m_client keeps its value, while the firms, letters and tags go on to
    // SaveClassRights.
    CInfoUserSecClient codes;
    Editor().CollectPerms(codes, m_firm, m_perm, m_tags);
}

// Both saves go by m_record.PermId, so it must hold the stored role's id by now. If the class
// rights fail, the error leaves here at once and the news rights are not sent. If the news rights
// fail, the open dialogs are still updated before the error is raised, because the role itself has
// been stored.
void CDlgRolePerm::AfterSave()
{
    SaveClassRights();
    const bool newsSaved = m_commonPage->SavePerms(m_record.PermId);
    if (korrin::Services* plugin = korrin::TheServices())
        plugin->UpdateCatalogDialogs(CATALOG_TYPE_TRADE_ROLES);
    if (!newsSaved)
        throw korrin::edit::ReportedError(ERROR_NEWS_RIGHTS);
}

void CDlgRolePerm::LoadTexts()
{
    SetItemText(IDC_UID_LABEL, Text(TEXT_UID) + ":");
    SetItemText(IDC_NAME_LABEL, Text(TEXT_ROLE) + ":");
    SetItemText(IDC_EDIT, Text(TEXT_EDIT));
    SetItemText(IDC_IMPORT, Text(TEXT_IMPORT));
    TDlgEditBaseEx<Mivo::CInfoRolePerm>::LoadTexts();
}

// Without a window this returns early, and the role ids at the end are not set either. A PermId of
// -1 stands for a role not stored yet and is shown as an empty field.
void CDlgRolePerm::DataToControls()
{
    if (m_hWnd == nullptr)
        return;
    SetDlgItemTextA(IDC_UID, m_record.PermId == -1 ? std::string() : std::to_string(m_record.PermId));
    SetDlgItemTextA(IDC_NAME, m_record.Name);
    SetDlgItemTextA(IDC_DESCRIPTION, m_record.Value);
    ShowUsersCount();
    m_commonPage->SetNewsView(m_record.Mode);
    m_client.m_userId = m_record.PermId;
    m_user.UserId = m_record.PermId;
}

// The news view box is the one value read back from a control. Name and description change through
// the dialog that EditNameAndOrganization opens, which writes into m_record directly.
void CDlgRolePerm::ControlsToData()
{
    if (m_commonPage->GetHwnd())
        m_record.Mode = m_commonPage->IsNewsViewChecked();
}

void CDlgRolePerm::ShowUsersCount()
{
    std::string text = Text(TEXT_ROLE_USERS) + " ";
    // The number is shown only if it was counted for the role on display: a count received for
    // role 12 leaves the label without a number once role 14 is shown.
    if (m_record.PermId != -1 && m_countRoleId != -1 && m_countRoleId == m_record.PermId)
        text += std::to_string(m_countValue);
    SetDlgItemTextA(IDC_USERS_LABEL, text);
}

// ------------------------------------------------------------ the reads

bool CDlgRolePerm::QueryNumUsersInRole(CDlgRolePerm* panel, int roleId)
{
    if (panel == nullptr)
        return false;
    CAlert params;
    params << 1 << roleId;
    return QueryRoleTable(panel->m_globalInfo, CATALOG_TYPE_USERS_IN_ROLE, TABLE_USERS_IN_ROLE, roleId, panel,
                          "ReqType", std::move(params));
}

bool CDlgRolePerm::QueryRights(int catalogType, const char* table, int roleId)
{
    return QueryRoleRights(m_globalInfo, catalogType, table, roleId, this);
}

// Each flag is lowered before its query goes out. Done the other way round, an answer taken in the
// meantime would be forgotten and the refill would wait for it in vain.
void CDlgRolePerm::LoadRights()
{
    const int roleId = m_record.PermId;
    QueryNumUsersInRole(this, roleId);
    m_commonPage->RequestPerms(roleId);
    m_spReceived = false;
    QueryRights(CATALOG_TYPE_CLASS_PERMS, TABLE_CLASS_PERMS, roleId);
    m_sfReceived = false;
    QueryRights(CATALOG_TYPE_CLASS_FIRMS, TABLE_CLASS_FIRMS, roleId);
    m_stReceived = false;
    QueryRights(CATALOG_TYPE_CLASS_TAGS, TABLE_CLASS_TAGS, roleId);
}

void CDlgRolePerm::OnRolePermsReply(const IRequestInfo* request, int rowCount, CAlert& reply)
{
    if (request == nullptr)
        return;
    int roleId = -1;
    if (!request->GetKey("USER_ID", roleId))
        roleId = -1;
    // An answer can arrive after the panel has moved on. One for role 12 is dropped while role 14
    // is shown, so it cannot overwrite the rights of the wrong role.
    if (roleId != m_record.PermId)
        return;
    // A reply that breaks off half-way is dropped whole: the sets are read
    // aside and taken only when complete.
    try
    {
        ReadRolePermsReply(request->GetCatalogType(), roleId, rowCount, reply);
    }
    catch (const CAlertException&)
    {
    }
}

void CDlgRolePerm::ReadRolePermsReply(int catalogType, int roleId, int rowCount, CAlert& reply)
{
    // One of the three class sets read whole: it is the saved and the edited
    // set, and the editor refills once all three came.
    const auto take = [this](const auto& read, auto& saved, auto& edited, bool& received)
    {
        saved = read;
        received = true;
        edited = saved;
        RefillAfterAllAnswers();
    };
    switch (catalogType)
    {
    case CATALOG_TYPE_CLASS_PERMS:
    {
        CInfoUserSecPerm read;
        korrin::rights::ReadClassPermRows(reply, rowCount, read);
        read.m_userId = roleId;
        take(read, m_savedPerm, m_perm, m_spReceived);
        break;
    }
    case CATALOG_TYPE_CLASS_FIRMS:
    {
        CInfoUserSecFirm read;
        korrin::rights::ReadClassFirmRows(reply, rowCount, read, false);
        read.m_userId = roleId;
        take(read, m_savedFirm, m_firm, m_sfReceived);
        break;
    }
    case CATALOG_TYPE_CLASS_TAGS:
    {
        ClassTags read;
        // The tags are read until the reply reports field type 0, and rowCount plays no part. A
        // class that comes twice keeps its last tags.
        while (reply.get_field_type() != 0)
        {
            int classId = 0;
            CAlert values;
            reply >> classId >> values;
            read[classId] = Mivo::CInfoUserSeccTag(values);
        }
        take(read, m_savedTags, m_tags, m_stReceived);
        break;
    }
    case CATALOG_TYPE_NEWS_PERMS:
        m_commonPage->OnPermsReply(rowCount, reply);
        break;
    case CATALOG_TYPE_USERS_IN_ROLE:
        if (rowCount == 1)
        {
            CAlert row;
            reply >> row;
            int count = 0;
            row >> count;
            m_countRoleId = roleId;
            m_countValue = count;
        }
        else
            m_countRoleId = -1;
        ShowUsersCount();
        break;
    default:
        break;
    }
}

void CDlgRolePerm::RefillAfterAllAnswers()
{
    // The three answers may come in any order. With letters and tags in but the firms still out
    // nothing happens, and the last one to arrive starts the refill. Lowering the flags afterwards
    // makes the next load wait for three new answers.
    if (!(m_spReceived && m_sfReceived && m_stReceived))
        return;
    Editor().Refill(m_client, m_savedFirm, m_savedPerm, m_savedTags, m_user, 0);
    m_spReceived = m_sfReceived = m_stReceived = false;
}

// ------------------------------------------------------------ the catalog's operations

bool CDlgRolePerm::ShowAddRolePerm(Mivo::CInfoRolePerm& record)
{
    CDlgAddRolePerm dialog(m_globalInfo, m_organizations, record);
    return dialog.DoModal(m_hWnd) == IDOK;
}

// Empties the stored sets along with the edited ones, so that RightsEqualSaved holds afterwards
// and a save sends no class rights.
void CDlgRolePerm::ResetRolePerms()
{
    m_perm.Clear();
    m_savedPerm.Clear();
    m_firm.Clear();
    m_savedFirm.Clear();
    m_tags.clear();
    m_savedTags.clear();
    Editor().Refill(m_client, m_firm, m_perm, m_tags, m_user, 0);
}

// Hands out the class rights and news as last stored, without pending edits in the class editor.
void CDlgRolePerm::GetRolesPermsInfo(RolesPermsInfo& info) const
{
    info.newsView = m_record.Mode;
    info.news = m_commonPage->SavedNews();
    info.perm = m_savedPerm;
    info.firm = m_savedFirm;
    info.tags = m_savedTags;
}

void CDlgRolePerm::SetRolesPermsInfo(const RolesPermsInfo& info, bool clearSaved)
{
    m_record.Mode = info.newsView;
    m_commonPage->SetNewsView(info.newsView);
    m_commonPage->SetNewsPerms(info.news);
    // The comparison must come before the stored sets are cleared, or it would be made against
    // empty ones.
    const bool changed =
        !SameLetters(m_savedPerm, info.perm) || !SameFirms(m_savedFirm, info.firm) || m_savedTags != info.tags;
    if (clearSaved)
    {
        m_savedPerm.Clear();
        m_savedFirm.Clear();
        m_savedTags.clear();
    }
    m_perm = info.perm;
    m_firm = info.firm;
    m_tags = info.tags;
    Editor().Refill(m_client, m_firm, m_perm, m_tags, m_user, 0);
    // The mark is set after the refill, so it stands whatever the refill does to the editor's
    // state.
    if (changed)
        Editor().SetChanged(true);
    m_spReceived = m_sfReceived = m_stReceived = false;
}

void CDlgRolePerm::EditNameAndOrganization()
{
    // The dialog writes into m_record itself, so the old name has to be copied beforehand. The
    // invalid mark on the name goes away only if the name really changed.
    const std::string previous = m_record.Name;
    if (!ShowAddRolePerm(m_record))
        return;
    if (m_record.Name != previous)
        RemoveInvalidField(ItemHandle(IDC_NAME_LABEL));
    DataToControls();
}

void CDlgRolePerm::ImportUserRights()
{
    CDlgSelectUsers dialog(m_globalInfo, -1, nullptr);
    if (dialog.DoModal(m_hWnd) != IDOK)
        return;
    const int userId = dialog.GetSelectedUser().UserId;
    if (userId == -1)
        return;
    RolesPermsInfo info;
    const int answer = RolesRequest() ? RolesRequest()({userId}, info) : 0;
    // The two lowest bytes of the answer must both be 1: 0x0101 is a success, while 0x0001 and
    // 0x0201 are not. A missing import function gives 0 and ends in the same message. The stored
    // sets are kept, so the imported rights count as edits until they are saved.
    if ((answer & 0xFF) == 1 && ((answer >> 8) & 0xFF) == 1)
        SetRolesPermsInfo(info, false);
    else
        MessageBoxA(m_hWnd, Text(TEXT_IMPORT_FAILED).c_str(), Text(TEXT_ERROR).c_str(), MB_ICONERROR | MB_OK);
}

// ------------------------------------------------------------ the save

bool CDlgRolePerm::RightsEqualSaved() const
{
    return SameLetters(m_perm, m_savedPerm) && SameFirms(m_firm, m_savedFirm) && m_tags == m_savedTags;
}

void CDlgRolePerm::SaveClassRights()
{
    if (RightsEqualSaved())
    {
        // The editor can be marked as changed although its letters, firms and tags ended up as
        // stored, for instance after an edit was undone by hand. Nothing is sent then; the mark is
        // taken off and the stored sets are shown again.
        if (Editor().IsChanged())
        {
            Editor().SetChanged(false);
            Editor().Refill(m_client, m_savedFirm, m_savedPerm, m_savedTags, m_user, 0);
        }
        return;
    }
    const int roleId = m_record.PermId;
    std::string replyBytes;
    if (!SendReplaceTable(m_globalInfo, CATALOG_TYPE_RIGHTS_SAVE, TABLE_RIGHTS_SAVE,
                          ClassRightsData(roleId, m_perm, m_firm, m_tags), &replyBytes))
        throw korrin::edit::ReportedError(ERROR_CLASS_RIGHTS);
    CRequestInfo result(CATALOG_TYPE_RIGHTS_SAVE, korrin::MAIN_DATABASE, FUNCTION_REPLACE, TABLE_RIGHTS_SAVE, nullptr);
    CAlert body;
    try
    {
        CAlert answer(replyBytes.data(), static_cast<unsigned>(replyBytes.size()));
        body = velcore::ReadReply(answer).body;
        CPluginZNT::ExtractRequestData(body, &result);
    }
    catch (const CAlertException&)
    {
        throw korrin::edit::ReportedError(ERROR_CLASS_RIGHTS);
    }
    // On success the edited sets become the stored ones, so a second save finds no difference. On
    // failure the stored sets stay as they were and the next save sends the rights again.
    if (result.GetSuccess() > 0)
    {
        Mivo::ConflictRolesInfo conflicts;
        try
        {
            conflicts.FromAlert(body);
        }
        catch (const CAlertException&)
        {
            // A reply without the conflicts part records none.
        }
        Mivo::CInfoRolePerm::m_conflictRolesInfo.ReplaceConflictRoles(roleId, conflicts);
        m_savedPerm = m_perm;
        m_savedFirm = m_firm;
        m_savedTags = m_tags;
        Editor().SetChanged(false);
        return;
    }
    Mivo::ErrorSaveRoleInfo errors;
    try
    {
        errors.FromAlert(body);
    }
    catch (const CAlertException&)
    {
        // If the details of the failure cannot be read, the error dialog still opens, with an
        // error record made from the role's id alone.
        errors = Mivo::ErrorSaveRoleInfo(roleId);
    }
    CDlgShowError dialog(m_globalInfo, this, errors);
    dialog.DoModal(m_hWnd);
    throw korrin::edit::ReportedError(ERROR_SECC_PERM_FIRM);
}
