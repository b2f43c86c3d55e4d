/*
 * Runs the card that shows and edits one user: a header, a tab control and child pages laid over
 * working copies of the user's sub-tables. SetInfo leads to FillFieldsByInfo, which copies the
 * chosen row into m_record and m_user and asks for the sub-tables; DispatchReply takes the answers
 * into working copies and, for the edited user, their Orig twins. IsChanged compares these pairs;
 * OnSave checks the input, writes the user row, then the sub-tables that differ. Class rights join
 * four tables before the editor is refilled. A new user holds EMPTY_ROW_ID until the server
 * answers with an identifier, and its sub-tables wait for that.
 */
#include "users/DlgUser.h"

// ---- common ----
#include "users/CommonPage.h"
#include "users/catalog/UserCardHelpers.h"
#include "users/DlgEditUserAndOrganization.h"
#include "common/pickers/DlgSelectUsers.h"
// (end of common)

#include "common/AuthorityUpdater.h"
#include "common/ReplyRows.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/panels/DlgCommonPerms.h"
#include "kit/Link.h"
#include "kit/Services.h"
#include "users/SecurityPage.h"
#include "kit/Text.h"
#include "users/UserCardRules.h"
#include "common/Vocabulary.h"
// ---- perms ----
#include "users/OperationsPage.h"
// (end of perms)

#include "velcore/catalog/Catalog.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h" // ---- common ----
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include "Alert.h"
#include "Domain/AlertForm.h"
#include "Domain/AlertVisitors.h"
#include "Domain/CInfoOrg.h"
#include "Protocol/RequestVocabulary.h"

#include <commctrl.h>
#include <rowvane.h> // ---- common ----
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

using namespace korrin::card;
using korrin::ItemText;

namespace
{
// DispatchReply starts from this value before it looks for the USER_ID key. It equals the
// identifier of an unsaved user, and ReadSendMsg and ReadMarketsPerm take no rows under it. A
// failed read also notes it, so that the table stops counting as loaded.
constexpr int NO_KEY_USER = korrin::EMPTY_ROW_ID;
constexpr int RIGHT_USERS = 101;
constexpr int RIGHT_NEWS = 151;
// One minute. SendRecvSync blocks its caller for up to this long while it waits for the server.
constexpr int SYNC_TIMEOUT_MS = 60000;
constexpr std::size_t TAB_TEXT_LIMIT = 99;
// Modules that are neither client nor technological modules of a user.
constexpr std::pair<int, int> HIDDEN_MODULES[] = {{1072, 1905}, {1076, 1607}};
// The four rights sub-tables of the class-rights join.
enum Ready : int
{
    // These values index m_ready, so they must stay inside that array. A flag is raised when its
    // reply has been read, or at once when the trade roles make the read unnecessary.
    READY_SP = 0,
    READY_SF = 1,
    READY_SC = 2,
    READY_ST = 3,
};
// A read none of them waits for.
constexpr int NO_READY = -1;

// The check boxes of the "Common rights" page that stand for one letter of
// the user's flags.
struct FlagBox
{
    int id;
    char letter;
};
// One row serves both directions: FillCommonPage checks the box from the letter, and PageProc
// writes the letter from the box. Two boxes must not share a letter, or clearing one would take
// away the flag of the other.
constexpr FlagBox FLAG_BOXES[] = {
    {IDC_BETA_TESTER, 'z'}, {IDC_ARCHIVES, 'h'}, {IDC_HIDE, '('}, {IDC_ACCESS_SERVER, 'W'}, {IDC_TERMINAL_API, 'P'},
    {IDC_TECHNOLOGICAL, '$'}, {IDC_RECEIVE_MESSAGES, 'r'}, {IDC_SEND_MESSAGES, 's'}, {IDC_VIEW_NEWS, 'n'},
};
// Hidden from a sub-broker administrator.
constexpr int SUBBROKER_HIDDEN[] = {IDC_BETA_TESTER,   IDC_HIDE,          IDC_TERMINAL_API,
                                    IDC_TECHNOLOGICAL, IDC_ACCESS_SERVER, 2276};

// Catalog rows travel as pointers whose value is the identifier itself: user 57 is passed as the
// address 57. Such a pointer must not be dereferenced; IdOf turns it back into the number, and
// null reads as 0, which the card treats as no row.
const void* IdRow(int id)
{
    return reinterpret_cast<const void*>(static_cast<std::intptr_t>(id));
}

int IdOf(const void* row)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(row));
}

// Cuts blanks and tabs from both ends and keeps those inside, so "  a b " becomes "a b".
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // A text of blanks alone has no first character to keep. Without this return, substr would get
    // npos as its start and throw.
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    // For "  ab " first is 2 and last is 3, so 3 - 2 + 1 = 2 characters are taken.
    return text.substr(first, last - first + 1);
}

// Keeps the raw bytes of an alert with their explicit length, so zero bytes inside survive.
// RebuildRights opens the stored bytes as an alert again.
std::string Image(const CAlert& alert)
{
    return std::string(alert.get_data(), alert.get_size());
}

// The date of a defined time (false for an undefined one).
bool ToDate(const FileTime& time, SYSTEMTIME& date)
{
    if (time.IsUndefined())
        return false;
    TIMESTAMP_STRUCT stamp{};
    time.ToDbTimeStamp(&stamp);
    // Cleared as a whole because the weekday and the milliseconds are not set below and would
    // otherwise keep what the caller had there.
    date = SYSTEMTIME{};
    date.wYear = static_cast<WORD>(stamp.year);
    date.wMonth = static_cast<WORD>(stamp.month);
    date.wDay = static_cast<WORD>(stamp.day);
    date.wHour = static_cast<WORD>(stamp.hour);
    date.wMinute = static_cast<WORD>(stamp.minute);
    date.wSecond = static_cast<WORD>(stamp.second);
    return true;
}

// The picker's date (false when it holds none).
bool PickerDate(HWND page, int id, SYSTEMTIME& date)
{
    HWND picker = page != nullptr ? ::GetDlgItem(page, id) : nullptr;
    if (picker == nullptr)
        return false;
    // A picker whose check box is off answers GDT_NONE, which gives false here; the caller must
    // not use the date then.
    return SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) == GDT_VALID;
}

// An undefined time switches the picker off instead of skipping it, so the date of the user shown
// before does not stay on the page.
void SetPickerDate(HWND page, int id, const FileTime& time)
{
    HWND picker = page != nullptr ? ::GetDlgItem(page, id) : nullptr;
    if (picker == nullptr)
        return;
    SYSTEMTIME date{};
    if (ToDate(time, date))
        SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
    else
        SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0);
}

// Packs the day into one number whose order is calendar order: 15 March 2024 becomes 2024 * 10000
// + 3 * 100 + 15 = 20240315. The time of day is left out. Use the numbers for comparing, not for
// subtracting, as they have gaps between months.
long DayNumber(const SYSTEMTIME& date)
{
    return static_cast<long>(date.wYear) * 10000 + date.wMonth * 100 + date.wDay;
}

bool Checked(HWND page, int id)
{
    return page != nullptr && IsDlgButtonChecked(page, id) == BST_CHECKED;
}

// The page procedure of the card's pages: the card is the creation
// parameter; the flag check boxes keep their letters in step.
INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtrA(page, GWLP_USERDATA, lparam);
        return 1;
    }
    auto* card = reinterpret_cast<CDlgUser*>(GetWindowLongPtrA(page, GWLP_USERDATA));
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no card is stored yet, and
    // DetachPages clears the pointer again before the card goes.
    if (card == nullptr)
        return 0;
    if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED)
    {
        const int id = LOWORD(wparam);
        for (const FlagBox& box : FLAG_BOXES)
            if (box.id == id)
            {
                // The letter goes into the record at the click. IsChanged and GetInfoFromFields do
                // not read these boxes later, so a click that skipped this step would not be
                // saved.
                card->SyncFlagLetter(page, id, box.letter);
                if (id == IDC_VIEW_NEWS)
                    card->ShowNewsCodes();
                // What is enabled depends on the box just clicked: control 3067 follows the state
                // of the news box.
                card->EnableControls(card->GetReqInfo() != nullptr ? card->GetReqInfo()->GetData() : nullptr);
            }
    }
    return 0;
}
} // namespace

// ------------------------------------------------------------ construction

CDlgUser::CDlgUser(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* info)
    : CDlgCatalog(catalog, request, IDD_USER_CARD, info), CPermsByClasses(info, this, 0)
{
}

CDlgUser::~CDlgUser()
{
    // The table's window may take the card's object before the card's
    // window goes: the pages must not reach it afterwards.
    DetachPages();
    // The brush exists only if a coloured label was painted, since SetColorForStaticControl makes
    // it on first use.
    if (m_faceBrush != nullptr)
        DeleteObject(m_faceBrush);
}

CCatalogMivoUsers* CDlgUser::Users() const
{
    // Null when the card's catalog is missing or of another kind, so callers test the result
    // before use.
    return dynamic_cast<CCatalogMivoUsers*>(m_catalog);
}

bool CDlgUser::Connected()
{
    return m_globalInfo != nullptr && m_globalInfo->Connected() != 0;
}

std::string CDlgUser::Database()
{
    return m_globalInfo != nullptr ? m_globalInfo->GetDataBaseName() : std::string(korrin::MAIN_DATABASE);
}

// The pointer leads into the card itself. It stays the same when another row is selected while the
// content changes, so a caller that needs the old user must copy it.
Mivo::CInfoUser* CDlgUser::EditedRecord()
{
    return m_hasRecord ? &m_record : nullptr;
}

const Mivo::CInfoUser* CDlgUser::GetEditedUser() const
{
    return m_hasRecord ? &m_record : nullptr;
}

int CDlgUser::EditedId() const
{
    return m_hasRecord ? m_record.UserId : -1;
}

// Insert mode is no separate flag but follows from the record's identifier. It therefore ends the
// moment SaveUser writes the server's number into m_record, and code that needs the earlier state
// must note it before saving.
bool CDlgUser::IsInsertMode(const void*)
{
    return m_hasRecord && m_record.UserId == korrin::EMPTY_ROW_ID;
}

bool CDlgUser::IsLoaded(int type) const
{
    // Looked up with find, because the index operator would create an entry for a table that was
    // never asked for. Such a table counts as not loaded.
    auto found = m_refresh.find(type);
    return found != m_refresh.end() && found->second.GetRefresh();
}

// Counterpart of the SetUID call in Query: that one notes whose rows were asked for, this one
// passes the user whose rows have arrived.
void CDlgUser::MarkLoaded(int type, int uid)
{
    m_refresh[type].SetRefreshByUid(uid);
}

// Replaces the saved copy only by rows of the edited user. When user 12 is edited and rights are
// imported from user 40, a reply keyed 40 returns early: the working copy has changed, the saved
// one has not, and the difference is what a later save sends.
template <class Kept>
void CDlgUser::KeepIfEdited(Kept& saved, const Kept& read, int type, int uid)
{
    if (uid != EditedId())
        return;
    saved = read;
    MarkLoaded(type, uid);
}

// An empty value means that PARENTS holds no master for the user. It is kept apart from a number
// because a ticked master box without a chosen user is a third state, held as -1.
TNullableValue<int> CDlgUser::GetMasterUidValue(int userId) const
{
    auto found = m_parents.find(userId);
    return found != m_parents.end() ? TNullableValue<int>(found->second) : TNullableValue<int>();
}

// Flattens the missing master to 0; callers that must tell "none" from a number use
// GetMasterUidValue.
int CDlgUser::GetMasterUid(int userId) const
{
    const TNullableValue<int> master = GetMasterUidValue(userId);
    return master.IsNull() ? 0 : master.GetValue();
}

// Asks again for one part of the edited user. The answer replaces the working copy, so unsaved
// edits of that part are given up. A type not listed does nothing.
void CDlgUser::ReloadPart(int type)
{
    const int id = EditedId();
    switch (type)
    {
    case TYPE_USER_EI: QueryUserExtra(id); break;
    case TYPE_USER_NA: QueryNewsPerm(id); break;
    case TYPE_USER_IP: QueryAddressIP(id); break;
    case TYPE_USER_2AUTH: QueryMivo2Auth(id); break;
    case TYPE_VERBA_KEY: QueryVerbaKeys(id); break;
    case TYPE_RSA_KEY: QueryRsaKeys(id); break;
    case TYPE_CRYPTO_KEY: QueryCryptoKeys(id); break;
    case TYPE_USER_MCP: QueryMarketsClientsPerm(id); break;
    case TYPE_MSG_GROUP: QueryMsgGroup(id); break;
    case TYPE_USER_MP: QueryMarketsPerm(id); break;
    case TYPE_MODULES: LoadModules(id); break;
    case TYPE_CLIENTS_OF: QuerySendMsg(id); break;
    case TYPE_TRADE_ROLES: QueryTradeRoles(id); break;
    case TYPE_PARENTS: QueryParents(); break;
    // These two types ask the server for nothing: the rights editor is refilled from the class
    // rights the card already holds.
    case 1:
    case 2: RebuildRights(); break;
    default: break;
    }
}

// Removes the user as a key from both collections. OnUserChanged tests the same two, so a later
// change of this user does not ask for PARENTS again until the user reappears in one of them.
void CDlgUser::ForgetUser(int userId)
{
    m_parents.erase(userId);
    m_noMasterUsers.erase(userId);
}

// ------------------------------------------------------------ opening

int CDlgUser::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // The list of classes is copied once at opening. Without the plug-in's services or the classes
    // catalog m_classes stays as it was and the card still opens.
    if (korrin::Services* plugin = korrin::TheServices())
        if (auto* classes = dynamic_cast<CCatalogMivoClass*>(plugin->SharedCatalog(CCatalogMivoClass::TABLE_NAME)))
            classes->GetClasses(&m_classes);
    // The pages come first because the calls below reach for their controls: QueryMsgGroupList
    // fills a combo box there, and EnableControls and QueryParents set which controls can be used.
    CreatePages();
    QueryMsgGroupList(-1);
    EnableControls(CurrentRow());
    QueryParents();
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

// Creates the pages, picks the window procedure and creation parameter of each, then stacks
// header, tabs and pages from the top down. The index in m_pages is the page number used
// everywhere else in the card, and a page that failed to open stays null there.
void CDlgUser::CreatePages()
{
    m_tabs = GetDlgItem(IDC_TABS);
    for (int page = 0; page < PAGE_COUNT; ++page)
    {
        DLGPROC proc = &PageProc;
        // ---- security ----
        if (page == PAGE_SECURITY)
            proc = &korrin::card::CSecurityPage::PageProc;
        // (end of security)
        // ---- perms ----
        if (page == PAGE_OPERATIONS)
            proc = &korrin::perms::OperationsPageProc;
        // (end of perms)
        // ---- common ----
        LPARAM parameter = reinterpret_cast<LPARAM>(this);
        if (page == PAGE_COMMON)
            proc = &korrin::common::CommonPageProc;
        else if (page == PAGE_TRADE_ROLES)
        {
            // Attached before the page is created, because the dialog gets WM_INITDIALOG during
            // its creation and the roles object has to know its card by then.
            m_tradeRoles.Attach(m_globalInfo, this);
            proc = &korrin::card::CUserTradeRolesPage::PageProc;
            // This procedure receives the roles object, not the card. The parameter travels as a
            // bare number, so the procedure and the object chosen for it must be changed together.
            parameter = reinterpret_cast<LPARAM>(&m_tradeRoles);
        }
        // (end of common)
        if (page == PAGE_CLASSES)
            proc = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> INT_PTR
            {
                // Stored before the pointer is read back two lines below, so that WM_INITDIALOG
                // itself already finds the card.
                if (message == WM_INITDIALOG)
                    SetWindowLongPtrA(window, GWLP_USERDATA, lparam);
                auto* card = reinterpret_cast<CDlgUser*>(GetWindowLongPtrA(window, GWLP_USERDATA));
                if (card == nullptr)
                    return 0;
                const Mivo::CInfoUser* user = card->GetEditedUser();
                // The editor takes the user by reference, so an empty one stands in while the card
                // holds no record.
                const Mivo::CInfoUser none;
                switch (message)
                {
                case WM_INITDIALOG:
                    // The editor's window is set before the first message is passed on to the
                    // editor.
                    card->SetRightsWindow(window);
                    card->Editor().OnPageMessage(window, message, wparam, lparam, user ? *user : none);
                    return 1;
                case WM_COMMAND:
                case WM_TIMER:
                case korrin::rights::PAGE_LIST_MESSAGE:
                    card->Editor().OnPageMessage(window, message, wparam, lparam, user ? *user : none);
                    break;
                case WM_CTLCOLORSTATIC:
                    // Static controls ask their parent for colours, and for this page the parent
                    // is the page, not the card. The question is therefore handed on to the card.
                    return reinterpret_cast<INT_PTR>(card->OnCtlColorStatic(
                        window, message, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam)));
                default:
                    break;
                }
                return 0;
            };
        m_pages[page] = CreateDialogParamLang(korrin::PluginModule(), static_cast<int>(PAGE_DIALOGS[page]), m_hWnd,
                                              proc, parameter);
    }
    // The hidden box marks the header's height; it goes, the tabs sit under
    // the header and the pages under the tabs.
    RECT header{};
    if (HWND box = GetDlgItem(IDC_HEADER_BOX))
    {
        GetWindowRect(box, &header);
        // Passing two points converts both corners of the rectangle from screen to client
        // coordinates. This has to happen before the box is destroyed.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&header), 2);
        ::DestroyWindow(box);
    }
    m_headerHeight = header.bottom - header.top;
    RECT tabs{};
    if (m_tabs != nullptr)
    {
        GetWindowRect(m_tabs, &tabs);
        SetWindowPos(m_tabs, nullptr, 0, m_headerHeight, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // With a header of 90 pixels and a tab control of 24, the pages start at 114. A missing box or
    // tab control counts as height 0.
    const int top = m_headerHeight + (tabs.bottom - tabs.top);
    for (HWND page : m_pages)
        if (page != nullptr)
        {
            SetWindowPos(page, nullptr, 0, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ShowWindow(page, SW_HIDE);
        }
    if (m_pages[PAGE_COMMON] != nullptr)
        ShowWindow(m_pages[PAGE_COMMON], SW_SHOW);
    if (m_tabs != nullptr)
    {
        SendMessageA(m_tabs, TCM_DELETEALLITEMS, 0, 0);
        // The Operations tab is left out for those who may not edit users. It is inserted last, so
        // its absence does not shift the position of the other tabs.
        const bool operations = MyRolePerms::Instance().CanEdit(RIGHT_USERS, IsInsertMode(nullptr));
        for (int page = 0; page < PAGE_COUNT; ++page)
            if (page != PAGE_OPERATIONS || operations)
                InsertTab(page, page);
    }
    // What the Operations page asks for when it opens: the rights templates
    // (the Security page asked for the two-factor providers itself). The
    // templates are read waiting, as PARENTS is: a command answered later
    // would arrive among the users catalog's own filter and search commands,
    // and whoever waits for "the" command reply there would take the card's
    // instead.
    if (m_globalInfo != nullptr)
    {
        // ---- perms ----
        RequestTemplates();
        // (end of perms)
    }
    // Save and Cancel after the last page, so that no page covers them.
    HWND after = m_pages[PAGE_OPERATIONS];
    // Each button is placed behind the one before it. This order in the stack of windows is also
    // the order of the Tab key, so Save is reached before Cancel.
    for (int id : {IDC_CATALOG_SAVE, IDC_CATALOG_CANCEL_CHANGES})
        if (HWND button = GetDlgItem(id); button != nullptr && after != nullptr)
        {
            SetWindowPos(button, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            after = button;
        }
}

// The tab carries the window of its page as its parameter. OnNotify finds the page by that window,
// so it does not depend on the tab's position.
void CDlgUser::InsertTab(int position, int page)
{
    if (m_tabs == nullptr)
        return;
    std::string text = korrin::Text(PAGE_TITLES[page]);
    if (text.size() > TAB_TEXT_LIMIT)
        text.resize(TAB_TEXT_LIMIT);
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    // The control copies the text during TCM_INSERTITEM, so the local string may go away
    // afterwards.
    item.pszText = text.data();
    item.lParam = reinterpret_cast<LPARAM>(m_pages[page]);
    SendMessageA(m_tabs, TCM_INSERTITEMA, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
}

int CDlgUser::TabCount() const
{
    return m_tabs != nullptr ? static_cast<int>(SendMessageA(m_tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
}

int CDlgUser::CurrentTab() const
{
    return m_tabs != nullptr ? static_cast<int>(SendMessageA(m_tabs, TCM_GETCURSEL, 0, 0)) : -1;
}

// IsWindowVisible also looks at the parent windows, so a hidden card gives -1 even though one of
// its pages is marked as shown.
int CDlgUser::ShownPage() const
{
    for (int page = 0; page < PAGE_COUNT; ++page)
        if (m_pages[page] != nullptr && IsWindowVisible(m_pages[page]))
            return page;
    return -1;
}

// Hides all the other pages in the same pass, so two pages do not lie on top of each other.
void CDlgUser::ShowPage(int page)
{
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (m_pages[i] != nullptr)
            ShowWindow(m_pages[i], i == page ? SW_SHOW : SW_HIDE);
}

// Selecting a tab from code sends no TCN_SELCHANGE, so the page has to be shown here by hand. The
// index serves as tab position and page number at once, which holds because tabs are added and
// removed only at the end of the row.
void CDlgUser::SelectPage(int index)
{
    if (m_tabs != nullptr && index < TabCount())
        SendMessageA(m_tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowPage(index);
}

int CDlgUser::OnNotify(int id, NMHDR* header)
{
    if (id != IDC_TABS || header == nullptr)
        return CDlgCatalog::OnNotify(id, header);
    if (header->code == TCN_SELCHANGING)
    {
        // At this moment the old tab is still the selected one. It is remembered so that the
        // change can be undone below; returning 0 lets the change go on.
        m_previousTab = CurrentTab();
        return 0;
    }
    if (header->code != TCN_SELCHANGE)
        return CDlgCatalog::OnNotify(id, header);
    // With no user on the card there is nothing to show on another page, so the selection jumps
    // back to the remembered tab.
    if (!m_hasRecord)
    {
        SendMessageA(m_tabs, TCM_SETCURSEL, static_cast<WPARAM>(m_previousTab), 0);
        return 0;
    }
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    SendMessageA(m_tabs, TCM_GETITEMA, static_cast<WPARAM>(CurrentTab()), reinterpret_cast<LPARAM>(&item));
    const HWND shown = reinterpret_cast<HWND>(item.lParam);
    for (int page = 0; page < PAGE_COUNT; ++page)
    {
        bool show = m_pages[page] == shown;
        // These three pages stay hidden for a user with administrator access while connected.
        // UpdateTabs removes their tabs too, and this test covers the time before it has run.
        if (show && (page == PAGE_TRADE_ROLES || page == PAGE_CLASSES || page == PAGE_OPERATIONS))
            show = !Connected() || !m_isAdmin;
        if (m_pages[page] != nullptr)
            ShowWindow(m_pages[page], show ? SW_SHOW : SW_HIDE);
    }
    return 0;
}

// Brings the row of tabs in line with the shown user, reading the present state from the number of
// tabs: 2 for an administrator, 4 without Operations, 5 with it. Offline or without a user the
// tabs stay as they are.
void CDlgUser::UpdateTabs()
{
    if (!Connected() || !m_hasRecord || m_tabs == nullptr)
        return;
    const int tab = CurrentTab();
    if (m_isAdmin)
    {
        if (TabCount() >= 4)
        {
            // The selection leaves a tab that is about to be removed; otherwise its page would
            // stay visible without a tab.
            if (tab >= 2)
                SelectPage(0);
            // Deleted from the highest index down, because removing a tab moves those behind it
            // one place forward. Starting at 2 would turn the former 3 into 2 and the loop would
            // miss it.
            for (int index : {4, 3, 2})
                if (index < TabCount())
                    SendMessageA(m_tabs, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
        }
        return;
    }
    // Coming from an administrator, the two middle tabs return first. The count is then 4, which
    // is the condition for adding Operations just below.
    if (TabCount() == 2)
    {
        InsertTab(2, PAGE_TRADE_ROLES);
        InsertTab(3, PAGE_CLASSES);
    }
    if (MyRolePerms::Instance().CanEdit(RIGHT_USERS, IsInsertMode(nullptr)))
    {
        if (TabCount() == 4)
            InsertTab(4, PAGE_OPERATIONS);
    }
    else if (TabCount() == 5)
    {
        // Moves to the classes tab before the Operations tab goes, for the same reason as with an
        // administrator.
        if (tab == 4)
            SelectPage(3);
        SendMessageA(m_tabs, TCM_DELETEITEM, 4, 0);
    }
}

// Cuts the links from the pages back to the card without destroying the page windows. OnDestroy
// and the destructor both come here; the handles are set to null, so the second pass skips the
// pages.
void CDlgUser::DetachPages()
{
    // ---- security ----
    if (m_security != nullptr)
        m_security->Detach();
    // (end of security)
    // ---- common ----
    // The modules list reads its cells from the card: not once it is gone.
    if (m_pages[PAGE_COMMON] != nullptr && IsWindow(m_pages[PAGE_COMMON]))
        if (HWND list = ::GetDlgItem(m_pages[PAGE_COMMON], IDC_CLIENT_MODULES))
            DestroyRowvane(list);
    // (end of common)
    for (HWND& page : m_pages)
    {
        // The page window may be gone already, hence the IsWindow test. With the pointer cleared,
        // the page procedures find no card and ignore late messages.
        if (page != nullptr && IsWindow(page))
            SetWindowLongPtrA(page, GWLP_USERDATA, 0);
        page = nullptr;
    }
}

void CDlgUser::OnDestroy()
{
    // The rights part and the roles window are released first, while the page handles are still
    // known; DetachPages clears those handles.
    CPermsByClasses::OnDestroy();
    m_tradeRoles.ReleaseWindow(); // ---- common ----
    // The pages go after the card's window and find no card then.
    DetachPages();
    m_tabs = nullptr;
    if (m_request != nullptr)
        m_request->SetData(nullptr);
    CDlgCatalog::OnDestroy();
}

void CDlgUser::OnConnectionEvent(int connected)
{
    CDlgCatalog::OnConnectionEvent(connected);
    // Being connected is part of most enabling rules, so they are all applied again when the
    // connection comes or goes.
    EnableControls(CurrentRow());
}

LRESULT CDlgUser::SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control)
{
    // Gives a few labels their own text colour and leaves the rest to the base class.
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(control));
    COLORREF colour = 0;
    bool own = true;
    if (id == 3410 || id == IDC_TRADE_ROLES_LABEL)
        colour = RGB(32, 64, 128);
    else if (id == IDC_BLOCKED_ON || id == IDC_NO_PERMISSIONS)
        colour = RGB(176, 0, 0);
    else
        own = false;
    if (!own)
        return CDlgCatalog::SetColorForStaticControl(window, message, dc, control);
    SetTextColor(reinterpret_cast<HDC>(dc), colour);
    SetBkColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_BTNFACE));
    // Windows paints with the returned brush after this call, so it must live on. One brush is
    // made, kept in the card and deleted by the destructor.
    if (m_faceBrush == nullptr)
        m_faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(m_faceBrush);
}

// ------------------------------------------------------------ filling

void CDlgUser::FillHeader(const Mivo::CInfoUser* user)
{
    // A null user blanks the header. A new user shows its other fields but no number, because
    // EMPTY_ROW_ID is only a mark and not an identifier.
    const bool insert = user != nullptr && user->UserId == korrin::EMPTY_ROW_ID;
    SetDlgItemTextA(IDC_FULL_NAME, user != nullptr ? user->Person.Name.GetFullName() : std::string());
    SetDlgItemTextA(IDC_UID, user != nullptr && !insert ? std::to_string(user->UserId) : std::string());
    SetDlgItemTextA(IDC_ORG_NAME, user != nullptr ? std::string(user->Person.OrgName) : std::string());
    SetDlgItemTextA(IDC_ORG_CODE, user != nullptr ? std::to_string(user->Person.OrgCode) : std::string());
    SetDlgItemTextA(IDC_COMMENT, user != nullptr ? std::string(user->Info) : std::string());
    // The master comes from the PARENTS list, not from the record, so QueryParents shows it again
    // once that list has been read.
    ShowMasterUser(user != nullptr ? GetMasterUidValue(user->UserId) : TNullableValue<int>());
    // The letter 'l' among the user's flags is the blocked state. OnCommand, GetInfoFromFields and
    // ImportRights use the same letter.
    SetDlgItemCheck(IDC_BLOCKED, user != nullptr && HasLetter(*user, 'l') ? BST_CHECKED : BST_UNCHECKED);
    ShowBlockedLabels();
}

void CDlgUser::ShowBlockedLabels()
{
    // Exactly one of the two labels is visible, and the choice follows the check box on screen
    // instead of the record.
    const bool blocked = IsDlgButtonChecked(IDC_BLOCKED) == BST_CHECKED;
    if (HWND on = GetDlgItem(IDC_BLOCKED_ON))
        ShowWindow(on, blocked ? SW_SHOW : SW_HIDE);
    if (HWND off = GetDlgItem(IDC_BLOCKED_OFF))
    {
        ShowWindow(off, blocked ? SW_HIDE : SW_SHOW);
        InvalidateRect(off, nullptr, TRUE);
    }
}

// Draws the page from the record and the working copies. It runs at loading and again when phone
// data or modules arrive. Text typed into the phone, SMS and e-mail boxes is replaced unless
// ReadCommonPage took it over first.
void CDlgUser::FillCommonPage()
{
    HWND page = m_pages[PAGE_COMMON];
    if (page == nullptr)
        return;
    const Mivo::CInfoUser* user = GetEditedUser();
    for (const FlagBox& box : FLAG_BOXES)
        CheckDlgButton(page, box.id, user != nullptr && HasLetter(*user, box.letter) ? BST_CHECKED : BST_UNCHECKED);
    // Without the right to read news the box is shown empty, but the letter in the record is left
    // alone, so merely looking at the user changes nothing.
    if (user != nullptr && !MyRolePerms::Instance().CanRead(RIGHT_NEWS))
        CheckDlgButton(page, IDC_VIEW_NEWS, BST_UNCHECKED);
    SetPickerDate(page, IDC_EFFECTIVE_DATE, user != nullptr ? user->BeginDate : FileTime());
    SetPickerDate(page, IDC_EXPIRATION_DATE, user != nullptr ? user->EndDate : FileTime());
    // ---- common ----
    // A user without dates shows today and the default end of the
    // authorities-validity catalog (or today again without it).
    m_defaultDates = user != nullptr && (user->BeginDate.IsUndefined() || user->EndDate.IsUndefined());
    if (user != nullptr)
    {
        SYSTEMTIME begin{};
        // The picker is asked instead of the record, so that begin holds the start date in either
        // case: the user's own, or today filled in here.
        if (!PickerDate(page, IDC_EFFECTIVE_DATE, begin))
        {
            GetLocalTime(&begin);
            ::SendDlgItemMessageA(page, IDC_EFFECTIVE_DATE, DTM_SETSYSTEMTIME, GDT_VALID,
                                  reinterpret_cast<LPARAM>(&begin));
        }
        SYSTEMTIME end{};
        // Comes after the start date because the default end is worked out from it. The record
        // itself is not touched; m_defaultDates tells GetInfoFromFields that the shown days are
        // only a proposal.
        if (user->EndDate.IsUndefined())
        {
            korrin::common::DefaultEndDate(m_globalInfo, begin, end);
            ::SendDlgItemMessageA(page, IDC_EXPIRATION_DATE, DTM_SETSYSTEMTIME, GDT_VALID,
                                  reinterpret_cast<LPARAM>(&end));
        }
    }
    ShowAttorneyCount();
    // (end of common)
    SetDlgItemTextA(page, IDC_PHONE, m_userExtra.m_phone.c_str());
    SetDlgItemTextA(page, IDC_SMS, m_userExtra.m_sms.c_str());
    SetDlgItemTextA(page, IDC_EMAIL, m_userExtra.m_email.c_str());
    ShowNewsCodes();
    ShowClientModules(); // ---- common ----
}

// The page's edits into the working copies (the page's own model is later
// work; until then the card reads the few fields it checks and saves).
void CDlgUser::ReadCommonPage()
{
    HWND page = m_pages[PAGE_COMMON];
    if (page == nullptr || !m_hasRecord)
        return;
    m_userExtra.m_phone = ItemText(page, IDC_PHONE);
    m_userExtra.m_sms = ItemText(page, IDC_SMS);
    m_userExtra.m_email = ItemText(page, IDC_EMAIL);
    // Trimmed so that a group of blanks counts as no group; CheckMessageGroup goes by the empty
    // text.
    m_msgGroup = Trim(ItemText(page, IDC_MSG_GROUP));
}

// Shows the given row, or blanks the card when the row is null or the catalog no longer has the
// user. It is also called after a save for the same user, and then it keeps the working copies
// instead of reading everything again.
void CDlgUser::FillFieldsByInfo(const void* row)
{
    CCatalogMivoUsers* users = Users();
    const int id = row != nullptr ? IdOf(row) : 0;
    const Mivo::CInfoUser* stored = users != nullptr && id != 0 ? users->FindUserById(id, false) : nullptr;
    if (stored == nullptr)
    {
        m_hasRecord = false;
        m_user = Mivo::CInfoUser();
        FillHeader(nullptr);
        LoadSubTables(0);
        SecurityPage().Fill(); // security
        return;
    }
    // Two cases skip the reading. One is a stored user that is shown again. The other is the first
    // display after an insert: m_user still has EMPTY_ROW_ID, the catalog row already has its
    // number and m_justInserted is set. A still unsaved row matches neither and is loaded.
    bool load = true;
    if (stored->UserId != korrin::EMPTY_ROW_ID && stored->UserId == m_user.UserId)
        load = false;
    else if (stored->UserId != m_user.UserId && m_user.UserId == korrin::EMPTY_ROW_ID && m_justInserted)
        load = false;
    // Copied, not referenced: edits go into m_record, m_user keeps the state to compare with, and
    // the catalog's own row stays untouched until the server confirms a change.
    m_record = *stored;
    m_hasRecord = true;
    FillHeader(&m_record);
    m_user = m_record;
    m_masterUidOrig = GetMasterUidValue(m_record.UserId);
    if (load)
        LoadSubTables(m_record.UserId);
    else
        FillCommonPage();
    SecurityPage().Fill(); // security
}

void CDlgUser::GetInfoFromFields(void*)
{
    if (!m_hasRecord)
        return;
    // Repeats what the click handler does, so the record is right even if the box was set from
    // code without a click.
    if (IsDlgButtonChecked(IDC_BLOCKED) == BST_CHECKED)
        AddLetter(m_record, 'l');
    else
        RemoveLetter(m_record, 'l');
    // Only a login that was read is taken over: a failed read must not
    // blank the record's login.
    if (m_loginOrig.m_userId != EMPTY_ROW_KEY)
        std::snprintf(m_record.Login, sizeof m_record.Login, "%s", m_login.m_rsaUserName.c_str());
    const std::string master = GetDlgItemTextA(IDC_MASTER_UID);
    // An empty number leaves m_masterUid as it is. CheckInputFields has already refused a ticked
    // box without a number, so an empty one here belongs to a cleared box.
    if (!master.empty())
    {
        if (IsDlgButtonChecked(IDC_MASTER_CHECK) == BST_CHECKED)
            m_masterUid = TNullableValue<int>(std::atoi(master.c_str()));
        else
            m_masterUid.clear();
    }
    // The pickers show days: a day the record already holds keeps the
    // record's time of day, so reading the fields changes nothing unasked.
    HWND page = m_pages[PAGE_COMMON];
    // If the record ends on 15 March at 14:30 and the picker shows 15 March, both give the same
    // day number and 14:30 stays. Choosing 16 March replaces the whole time by the picker's value.
    for (const auto& [picker, time] : {std::pair<int, FileTime*>{IDC_EFFECTIVE_DATE, &m_record.BeginDate},
                                       std::pair<int, FileTime*>{IDC_EXPIRATION_DATE, &m_record.EndDate}})
    {
        SYSTEMTIME date{};
        SYSTEMTIME held{};
        // ---- common ---- (a shown default is no date of the user)
        if (m_defaultDates && time->IsUndefined())
            continue;
        // (end of common)
        if (PickerDate(page, picker, date) && (!ToDate(*time, held) || DayNumber(held) != DayNumber(date)))
            *time = FileTime(date);
    }
    ReadCommonPage();
}

void CDlgUser::ShowMasterUser(const TNullableValue<int>& master)
{
    // Three states are told apart: no master clears both controls, a positive number is shown
    // beside the ticked box, and zero or less ticks the box but leaves the number blank.
    SetDlgItemTextA(IDC_MASTER_UID,
                    !master.IsNull() && master.GetValue() > 0 ? std::to_string(master.GetValue()) : std::string());
    SetDlgItemCheck(IDC_MASTER_CHECK, master.IsNull() ? BST_UNCHECKED : BST_CHECKED);
}

void CDlgUser::ShowNewsCodes()
{
    if (m_pages[PAGE_COMMON] != nullptr)
        SetDlgItemTextA(m_pages[PAGE_COMMON], IDC_NEWS_CODES, korrin::common::NewsText(m_newsPerm.m_agencies).c_str());
}

// Selects the group in the list and tells whether it was there. A missing group falls back to
// entry 0, and the false result lets ReadMsgGroup add the group and try again.
bool CDlgUser::SelectMsgGroup(const std::string& group)
{
    HWND combo = m_pages[PAGE_COMMON] != nullptr ? ::GetDlgItem(m_pages[PAGE_COMMON], IDC_MSG_GROUP) : nullptr;
    if (combo == nullptr)
        return false;
    // The start of -1 makes the search cover the whole list. The comparison is of the full text
    // but ignores case.
    const LRESULT found = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(group.c_str()));
    SendMessageA(combo, CB_SETCURSEL, found == CB_ERR ? 0 : static_cast<WPARAM>(found), 0);
    return found != CB_ERR;
}

void CDlgUser::FillMsgGroupChoices()
{
    HWND combo = m_pages[PAGE_COMMON] != nullptr ? ::GetDlgItem(m_pages[PAGE_COMMON], IDC_MSG_GROUP) : nullptr;
    if (combo == nullptr)
        return;
    // Clearing the list drops the selection as well, so the user's group has to be selected again
    // afterwards.
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& group : m_msgGroups)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group.c_str()));
}

void CDlgUser::SetEditViewCaption(HWND window, int control, bool edit)
{
    if (HWND item = window != nullptr ? ::GetDlgItem(window, control) : nullptr)
        SetWindowTextA(item, korrin::Text(edit ? TEXT_EDIT : TEXT_VIEW).c_str());
}

// Copies the state of one box into the letter of the record and returns that state. Without a
// record it returns the state and writes nothing.
bool CDlgUser::SyncFlagLetter(HWND window, int checkBox, char letter)
{
    const bool checked = Checked(window, checkBox);
    if (!m_hasRecord)
        return checked;
    if (checked)
        AddLetter(m_record, letter);
    else
        RemoveLetter(m_record, letter);
    return checked;
}

void CDlgUser::ShowTradeRolesLabel()
{
    if (HWND label = GetDlgItem(IDC_TRADE_ROLES_LABEL))
    {
        const bool show = InTradeRoles();
        if (show)
            SetWindowTextA(label, m_tradeRoles.SummaryText().c_str());
        ShowWindow(label, show ? SW_SHOW : SW_HIDE);
    }
    ShowRoles();
}

void CDlgUser::ShowRoles()
{
    // ---- common ----
    m_tradeRoles.ShowRows(m_hasRecord ? m_record.UserId : -1);
    // (end of common)
}

void CDlgUser::ShowAddresses()
{
    SecurityPage().FillAddressList(); // security
}

// Shows a warning when no permission period covers today. One period is enough to keep it away:
// the user's own dates, a client permission or a market permission. It runs at loading and again
// when the market rows arrive, since those may come later than the first call.
void CDlgUser::ShowPermissionWarning()
{
    if (!m_hasRecord || IsInsertMode(nullptr))
        return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const long today = DayNumber(now);
    // Both end days count. With today 20240331, a period from 20240301 to 20240331 still holds.
    auto within = [today](const SYSTEMTIME& begin, const SYSTEMTIME& end)
    { return DayNumber(begin) <= today && today <= DayNumber(end); };
    SYSTEMTIME begin{};
    SYSTEMTIME end{};
    bool active = ToDate(m_record.BeginDate, begin) && ToDate(m_record.EndDate, end) && within(begin, end);
    auto periodHolds = [&](const std::string& from, const std::string& to)
    {
        // A period with a missing end is not open-ended here; it simply does not count.
        if (from.empty() || to.empty())
            return false;
        SYSTEMTIME a{};
        SYSTEMTIME b{};
        ConvertStringToSystemTime(from.c_str(), &a);
        ConvertStringToSystemTime(to.c_str(), &b);
        return within(a, b);
    };
    // Once active is true the right side is no longer evaluated, so the remaining dates are not
    // converted.
    for (const CMarketClientPerm& perm : m_marketsClientsPerm.m_clientPerms)
        active = active || periodHolds(perm.m_beginDate, perm.m_endDate);
    for (const CMarketPerm& perm : m_marketsPerm.m_markets)
        active = active || periodHolds(perm.m_beginDate, perm.m_endDate);
    if (HWND label = GetDlgItem(IDC_NO_PERMISSIONS))
    {
        SetWindowTextA(label, active ? "" : korrin::Text(TEXT_NO_PERMISSIONS).c_str());
        ShowWindow(label, active ? SW_HIDE : SW_SHOW);
        ::EnableWindow(label, active ? FALSE : TRUE);
    }
}

// ------------------------------------------------------------ enabling

void CDlgUser::EnableControls(const void* row)
{
    // The rules are applied in layers, from whole pages to single controls, and a later call
    // overrides an earlier one. Moving a block changes the outcome: a page enabled after the
    // single rules would enable the controls those rules had switched off.
    const Mivo::CInfoUser* user = GetEditedUser();
    const MyRolePerms& rights = MyRolePerms::Instance();
    const bool insert = IsInsertMode(nullptr);
    const bool canEdit = rights.CanEdit(RIGHT_USERS, insert);
    const bool live = user != nullptr && Connected();
    EnableFrame(user);
    if (HWND common = m_pages[PAGE_COMMON])
        EnableWindow_WithChildren(common, live ? 1 : 0);
    for (int page : {PAGE_SECURITY, PAGE_TRADE_ROLES, PAGE_OPERATIONS})
        if (m_pages[page] != nullptr)
            EnableWindow_WithChildren(m_pages[page], live ? 1 : 0);
    if (rights.IsSubbroker())
    {
        // A sub-broker administrator without the right to edit sees the pages greyed out. This
        // comes after the general enabling, which would undo it.
        if (!canEdit)
            for (int page : {PAGE_COMMON, PAGE_OPERATIONS, PAGE_TRADE_ROLES})
                if (m_pages[page] != nullptr)
                    EnableWindow_WithChildren(m_pages[page], 0);
        // These boxes are hidden, not greyed, so they stay out of sight whatever the enabling
        // below does.
        for (int id : SUBBROKER_HIDDEN)
            if (HWND box = m_pages[PAGE_COMMON] != nullptr ? ::GetDlgItem(m_pages[PAGE_COMMON], id) : nullptr)
                ShowWindow(box, SW_HIDE);
    }
    if (HWND common = m_pages[PAGE_COMMON])
    {
        // The news box can be changed only with the right to edit news and only for a user outside
        // the trade roles, because inside them the roles decide about news.
        EnableDlgItem(common, IDC_VIEW_NEWS, rights.CanEdit(RIGHT_NEWS, false) && !InTradeRoles() && live ? 1 : 0);
        EnableDlgItem(common, 3067, rights.CanRead(RIGHT_NEWS) && Checked(common, IDC_VIEW_NEWS) && live ? 1 : 0);
        // Depends on the right to read alone, so the codes can still be looked at when the rest of
        // the page is disabled.
        EnableDlgItem(common, IDC_NEWS_CODES, rights.CanRead(RIGHT_NEWS) ? 1 : 0);
    }
    CDlgCatalog::EnableControls(row);
    // The base enables all children the first time; the frame's rules win.
    EnableFrame(user);
    SecurityPage().Enable(); // security
    // ---- perms ----
    EnableOperationsPage(m_pages[PAGE_OPERATIONS]);
    // (end of perms)
    // ---- common ---- (the role buttons follow the page's own rule)
    if (m_pages[PAGE_TRADE_ROLES] != nullptr && live)
        m_tradeRoles.EnableButtons(user->UserId);
    // (end of common)
}

void CDlgUser::EnableFrame(const Mivo::CInfoUser* user)
{
    const MyRolePerms& rights = MyRolePerms::Instance();
    // Treating the user as absent is a short way to switch off the whole frame for a sub-broker
    // administrator who may not edit.
    if (rights.IsSubbroker() && !rights.CanEdit(RIGHT_USERS, IsInsertMode(nullptr)))
        user = nullptr;
    const bool live = user != nullptr && Connected();
    EnableItem(IDC_EDIT_USER, live ? 1 : 0);
    EnableItem(IDC_BLOCKED, live ? 1 : 0);
    EnableItem(IDC_IMPORT, live ? 1 : 0);
    // Users listed in m_noMasterUsers cannot be given a master. SaveMasterUid puts a freshly
    // chosen master there, so that user's own box is closed from then on.
    const bool masterAllowed = live && m_noMasterUsers.count(user->UserId) == 0;
    EnableItem(IDC_MASTER_CHECK, masterAllowed ? 1 : 0);
    EnableItem(IDC_SELECT_MASTER, live && IsDlgButtonChecked(IDC_MASTER_CHECK) == BST_CHECKED ? 1 : 0);
}

// ------------------------------------------------------------ commands

int CDlgUser::OnCommand(unsigned id, HWND control, unsigned code)
{
    // The card's own buttons work only with a user shown, but every command still reaches the base
    // class at the end, which handles the rest.
    if (m_hasRecord && code == BN_CLICKED)
    {
        switch (id)
        {
        case IDC_BLOCKED:
            ShowBlockedLabels();
            if (IsDlgButtonChecked(IDC_BLOCKED) == BST_CHECKED)
                AddLetter(m_record, 'l');
            else
                RemoveLetter(m_record, 'l');
            EnableItem(IDC_BLOCKED, 1);
            EnableControls(CurrentRow());
            break;
        case IDC_BLOCKED_ON:
        case IDC_BLOCKED_OFF:
        {
            // The labels can be clicked even while the box itself is disabled, so the right is
            // tested here once more.
            const MyRolePerms& rights = MyRolePerms::Instance();
            if (rights.IsSubbroker() && !rights.CanEdit(RIGHT_USERS, IsInsertMode(nullptr)))
                break;
            SetDlgItemCheck(IDC_BLOCKED,
                            IsDlgButtonChecked(IDC_BLOCKED) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            // Setting a box from code sends no click. The message is sent by hand so that the
            // label takes the same path as the box: labels, letter, enabling.
            SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(DlgUserIds::IDC_BLOCKED, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(IDC_BLOCKED)));
            break;
        }
        case IDC_MASTER_CHECK:
            // The value -1 means "has a master, not chosen yet". It differs from the empty value,
            // so the tick already counts as a change, and the number blanked below makes
            // CheckInputFields refuse the save until a user is chosen.
            if (IsDlgButtonChecked(IDC_MASTER_CHECK) == BST_CHECKED)
                m_masterUid = TNullableValue<int>(-1);
            else
                m_masterUid.clear();
            SetDlgItemTextA(IDC_MASTER_UID, "");
            EnableControls(CurrentRow());
            break;
        case IDC_IMPORT:
            ImportRights();
            break;
        // ---- common ----
        case IDC_EDIT_USER:
            EditUserAndOrganization();
            break;
        case IDC_SELECT_MASTER:
            SelectMasterUser();
            break;
        // (end of common)
        default:
            break;
        }
    }
    return CDlgCatalog::OnCommand(id, control, code);
}

// ---- common ----
// "Import...": the chosen user's rights become the edited user's, after a
// confirmation; "Blocked" keeps the edited user's state.
void CDlgUser::ImportRights()
{
    CDlgSelectUsers dialog(m_globalInfo, -1, nullptr);
    dialog.SetUserCheck(
        [this](const Mivo::CInfoUser& chosen)
        {
            std::string name;
            // The parts of the name are fixed-size arrays. strnlen stops at their size, so a part
            // that fills its array without a closing zero is not read past the end.
            for (const char* part :
                 {chosen.Person.Name.LastName, chosen.Person.Name.FirstName, chosen.Person.Name.MiddleName})
                name += std::string(part, strnlen(part, Mivo::CInfoName::PartSize)) + " ";
            name += " [" + std::to_string(chosen.UserId) + "]";
            char text[1024] = {};
            // A long name is cut at the size of the buffer, 1023 characters and the closing zero.
            std::snprintf(text, sizeof text, korrin::Text(TEXT_ASK_IMPORT).c_str(), name.c_str());
            return MessageBoxA(m_hWnd, text, korrin::Text(TEXT_ATTENTION).c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
        });
    // The record is tested again after the dialog, because messages handled while it was open may
    // have taken the user off the card.
    if (dialog.DoModal(m_hWnd) != IDOK || !m_hasRecord)
    {
        EnableControls(CurrentRow());
        return;
    }
    korrin::Services* plugin = korrin::TheServices();
    const Mivo::CInfoUser* source = plugin != nullptr ? plugin->FindUser(dialog.GetUserId(), false) : nullptr;
    if (source == nullptr || source->UserId <= 0)
    {
        EnableControls(CurrentRow());
        return;
    }
    // A copy, because the reads below may let the catalog renew its rows while the source is still
    // needed.
    const Mivo::CInfoUser from = *source;
    m_record.BeginDate = from.BeginDate;
    m_record.EndDate = from.EndDate;
    std::memcpy(m_record.CryptoType, from.CryptoType, sizeof m_record.CryptoType);
    // Noted before the whole flag field is overwritten. If the edited user is blocked and the
    // source is not, the copy loses the letter and the next lines put it back; in the opposite
    // case they remove it.
    const bool blocked = HasLetter(m_record, 'l');
    std::memcpy(m_record.Mode, from.Mode, sizeof m_record.Mode);
    if (blocked)
        AddLetter(m_record, 'l');
    else
        RemoveLetter(m_record, 'l');
    const int id = from.UserId;
    // The reads go out with the source's identifier, but the results become working data of the
    // edited user. Replies keyed by the source leave the Orig copies alone through KeepIfEdited,
    // which is what makes the imported parts differ and be saved.
    QueryMarketsPerm(id);
    QueryTradeRoles(id);
    FillCommonPage();
    LoadModules(id);
    QueryMsgGroup(id);
    QuerySendMsg(id);
    QueryMarketsClientsPerm(id);
    QueryNewsPerm(id);
    QuerySecPerm(id);
    QuerySecClient(id);
    QuerySecTable(id);
    QuerySecFirm(id);
    // The rights editor is what a save takes the class rights from: it
    // shows the source's rights and counts as changed, or the save would
    // send the edited user's own rights back.
    RebuildRights();
    Editor().SetChanged(true);
    m_rightsChanged = true;
    EnableControls(CurrentRow());
}

void CDlgUser::EditUserAndOrganization()
{
    if (!m_hasRecord)
        return;
    // The dialog works on the address of m_record, so an accepted edit is in the record at once.
    // Nothing is sent here; SaveUser and SavePerson do that on saving.
    CDlgEditUserAndOrganization dialog(m_globalInfo, IsInsertMode(nullptr), &m_record);
    if (dialog.DoModal(m_hWnd) != IDOK)
        return;
    FillHeader(&m_record);
    EnableControls(CurrentRow());
}

void CDlgUser::SelectMasterUser()
{
    if (!m_hasRecord)
        return;
    // Captured as a number, so the check in the dialog keeps comparing with the user it was opened
    // for.
    const int edited = m_record.UserId;
    CDlgSelectUsers dialog(m_globalInfo,
                           !m_masterUid.IsNull() && m_masterUid.GetValue() > 0 ? m_masterUid.GetValue() : -1, nullptr);
    // The edited user cannot be its own master.
    dialog.SetUserCheck([edited](const Mivo::CInfoUser& chosen) { return chosen.UserId != edited; });
    if (dialog.DoModal(m_hWnd) == IDOK && dialog.GetUserId() > 0 && dialog.GetUserId() != edited)
    {
        m_masterUid = TNullableValue<int>(dialog.GetUserId());
        SetDlgItemTextA(IDC_MASTER_UID, std::to_string(dialog.GetUserId()));
    }
    EnableControls(CurrentRow());
}

bool CDlgUser::LoadModuleList(korrin::ModulesSet& modules, int kind)
{
    korrin::Services* plugin = korrin::TheServices();
    // The call fills two sets; the second is not needed for a plain list and is dropped.
    korrin::ModulesSet particular;
    if (plugin == nullptr || !plugin->GetUserMivoModules(-1, &modules, &particular))
        return false;
    korrin::common::KeepModulesOfKind(modules, kind);
    return true;
}

void CDlgUser::RefreshOrgCache()
{
    if (!m_hasRecord)
        return;
    // Emptied before the services are looked up, so without them the cache is empty and does not
    // hold organisations of an earlier selection. One that is not found is left out.
    m_sendOrgs.clear();
    korrin::Services* plugin = korrin::TheServices();
    if (plugin == nullptr)
        return;
    for (int id : m_sendMsg.m_traderOrgs)
    {
        Mivo::CInfoOrg organisation(id);
        if (plugin->FindOrganization(&organisation))
            m_sendOrgs.emplace(id, organisation);
    }
}

void CDlgUser::ShowAttorneyCount()
{
    if (m_pages[PAGE_COMMON] == nullptr)
        return;
    const std::size_t entries = m_marketsPerm.m_markets.size() + m_marketsClientsPerm.m_clientPerms.size();
    SetDlgItemTextA(m_pages[PAGE_COMMON], korrin::common::IDC_ATTORNEY_COUNT,
                    korrin::common::AttorneyCountText(entries).c_str());
}

void CDlgUser::ShowClientModules()
{
    HWND list = m_pages[PAGE_COMMON] != nullptr ? ::GetDlgItem(m_pages[PAGE_COMMON], IDC_CLIENT_MODULES) : nullptr;
    if (list == nullptr)
        return;
    // The rows go before the modules they point at.
    DelLines(list, 1, -1);
    // The list stores an index into this vector for each row. Modules without name and description
    // are skipped, so the index is that of the shown row, not of the set: when the second of three
    // modules has neither, rows 0 and 1 stand for the first and the third.
    m_clientModuleRows.clear();
    for (const CInfoMivoModule& module : m_clientModules)
    {
        if (module.GetDesc().empty() && module.m_name.empty())
            continue;
        m_clientModuleRows.push_back(module);
        InsLineWithData(list, static_cast<LONG_PTR>(m_clientModuleRows.size() - 1));
    }
    SendMessageA(list, ROWVANE_MSG_REFRESH, 0, 0);
}

// Replaces the working rights by those the trade roles give. The saved copies stay, so IsChanged
// can still compare with what the server had.
void CDlgUser::TakeRoleRights(const RolesPermsInfo& rights)
{
    ShowTradeRolesLabel();
    if (!m_hasRecord)
        return;
    m_secPerm = rights.perm;
    m_secPerm.m_userId = EditedId();
    // The client codes of the working firms join the roles' firms.
    CInfoUserSecFirm firms = rights.firm;
    // A client code is a property of the user, not of a role. If class 5 is in both records, its
    // code is carried over; a class the roles do not have is not brought back.
    for (const auto& [classId, entry] : m_secFirm.m_firms)
    {
        const auto found = firms.m_firms.find(classId);
        if (found != firms.m_firms.end() && !entry.m_clientCode.empty())
            found->second.m_clientCode = entry.m_clientCode;
    }
    m_secFirm = firms;
    m_secFirm.m_userId = EditedId();
    // The tags are turned into the same byte form in which server replies are kept, so
    // RebuildRights needs one way of reading for both.
    m_secTable.clear();
    for (const auto& [key, tag] : rights.tags)
    {
        CAlert image;
        tag.ToAlert(image);
        m_secTable[key] = Image(image);
    }
    RebuildRights();
    // The user's own news letter goes while the box still shows what the roles allow. Inside the
    // roles the box is a display and not a flag of the user.
    RemoveLetter(m_record, 'n');
    HWND common = m_pages[PAGE_COMMON];
    if (common != nullptr)
        CheckDlgButton(common, IDC_VIEW_NEWS,
                       MyRolePerms::Instance().CanRead(RIGHT_NEWS) && rights.newsView ? BST_CHECKED : BST_UNCHECKED);
    m_newsPerm.m_agencies = rights.news.m_agencies;
    ShowNewsCodes();
    EnableControls(CurrentRow());
}

// Empties all class rights and the news of a user taken out of the roles. The owner is written
// again into each fresh record, because a default one does not name the edited user.
void CDlgUser::ClearRoleRights()
{
    ShowTradeRolesLabel();
    if (!m_hasRecord)
        return;
    const int id = EditedId();
    m_secPerm = CInfoUserSecPerm();
    m_secPerm.m_userId = id;
    m_secFirm = CInfoUserSecFirm();
    m_secFirm.m_userId = id;
    m_secClient = CInfoUserSecClient();
    m_secClient.m_userId = id;
    m_secTable.clear();
    RebuildRights();
    m_newsPerm.m_agencies.clear();
    ShowNewsCodes();
    if (HWND common = m_pages[PAGE_COMMON])
        CheckDlgButton(common, IDC_VIEW_NEWS, BST_UNCHECKED);
    RemoveLetter(m_record, 'n');
    // An emptied set of rights must also be saved, so the change is flagged by hand instead of
    // being left to the editor.
    m_rightsChanged = true;
    EnableControls(CurrentRow());
}

void CDlgUser::KeepRightsAsOwn()
{
    ShowTradeRolesLabel();
    if (!m_hasRecord)
        return;
    // The rights shown stay; out of the roles they are saved as the user's.
    RebuildRights();
    m_rightsChanged = true;
    EnableControls(CurrentRow());
}
// (end of common)

// ------------------------------------------------------------ loading

bool CDlgUser::Query(const QueryShape& shape, int userId)
{
    // Sends one sub-table read described by its shape. The reply comes back through DispatchReply,
    // either during this call for a waiting read or later; a true result only says that the
    // request was accepted.
    if (m_globalInfo == nullptr)
        return false;
    // A shape marked forArgument asks for the user given by the caller, as the import needs it.
    // Otherwise the edited user is asked for, whatever was passed.
    const int filterUser = shape.forArgument ? userId : EditedId();
    CRequestInfo request(shape.type, std::string(), std::string(), std::string(), nullptr);
    request.SetTableName(shape.table);
    request.SetFrom(this);
    if (shape.keyed)
        request.SetKey("USER_ID", filterUser);
    _CATALOG_FILTER filter;
    const bool filtered = shape.filter[0] != '\0';
    if (filtered)
    {
        filter.name = shape.filter;
        filter.params << Pair("USER_ID", filterUser);
    }
    // Noted before sending, because a waiting read can be answered before QueryCatalog returns.
    // The list of message groups belongs to no user and uses -1, the same value ReadMsgGroups
    // marks it with.
    m_refresh[shape.type].SetUID(shape.type == TYPE_MSG_GROUPS ? -1 : filterUser);
    return m_globalInfo->QueryCatalog(&request, shape.waits, filtered ? &filter : nullptr, 1);
}

namespace
{
struct NamedShape
{
    const char* name;
    CDlgUser::QueryShape shape;
};
// Built from the same list that generates the read methods below, with the method name as the key.
// A new table is one more row there, and both places follow.
constexpr NamedShape SHAPES[] = {
#define USER_CARD_QUERY(operation, table, type, keyed, filter, waits, forArgument, read, ready)                       \
    {#operation, {table, type, keyed, filter, waits, forArgument}},
#include "users/UserCardTables.def"
#undef USER_CARD_QUERY
};

// A name without a row is a mistake in the program, not in the data, so it throws instead of
// returning a default that would read the wrong table.
const NamedShape& ShapeOf(const char* name)
{
    for (const NamedShape& shape : SHAPES)
        if (std::strcmp(shape.name, name) == 0)
            return shape;
    throw std::logic_error(std::string("no sub-table read ") + name);
}
} // namespace

// Each read: the rules of its own beyond the row of UserCardTables.def come
// first, then the common request.
#define CARD_SHAPE(operation) ShapeOf(#operation).shape

// Common start of the generated reads. It returns true without sending when there is nothing to
// ask for, so callers do not take a skipped read for a failure.
bool CDlgUser::ReadSubTable(const QueryShape& shape, int userId, bool needsRecord, int ready, bool rolesHold)
{
    if (needsRecord && !m_hasRecord)
        return true;
    // Inside the trade roles the rights come from the roles. The flag is raised as if the reply
    // had arrived, or the join would wait for it without end. A read with rolesHold must therefore
    // have a real flag, not NO_READY, which would index outside the array.
    if (rolesHold && InTradeRoles())
    {
        m_ready[ready] = true;
        return true;
    }
    // Lowered before sending, so an answer from an earlier round does not count for this one.
    if (ready != NO_READY)
        m_ready[ready] = false;
    return Query(shape, userId);
}

// Turns one row of the table into a method. The row's read column picks one of the variants below,
// which differ in whether a record is needed and whether the trade roles replace the read.
#define CARD_READ(operation, ready, needsRecord, rolesHold)                                                            \
    bool CDlgUser::operation(int userId)                                                                               \
    {                                                                                                                  \
        return ReadSubTable(CARD_SHAPE(operation), userId, needsRecord, ready, rolesHold);                             \
    }
#define CARD_READ_ANY(operation, ready) CARD_READ(operation, ready, false, false)
#define CARD_READ_RECORD(operation, ready) CARD_READ(operation, ready, true, false)
#define CARD_READ_ROLES(operation, ready) CARD_READ(operation, ready, true, true)
// Expands to nothing: reads of this kind have rules of their own and are written out by hand
// below.
#define CARD_READ_OWN(operation, ready)
#define USER_CARD_QUERY(operation, table, type, keyed, filter, waits, forArgument, read, ready)                       \
    CARD_READ_##read(operation, ready)
#include "users/UserCardTables.def"
#undef USER_CARD_QUERY
#undef CARD_READ_OWN
#undef CARD_READ_ROLES
#undef CARD_READ_RECORD
#undef CARD_READ_ANY
#undef CARD_READ

bool CDlgUser::QueryNewsPerm(int userId)
{
    if (!m_hasRecord)
        return true;
    if (InTradeRoles())
    {
        // With the saved copy empty, and SaveNewsPerm emptying the working one for users in roles,
        // the two compare equal and no news rows are sent.
        m_newsPermOrig = CInfoUserPermNews();
        return true;
    }
    return Query(CARD_SHAPE(QueryNewsPerm), userId);
}

bool CDlgUser::QueryMarketsClientsPerm(int userId)
{
    if (!m_hasRecord)
        return true;
    const bool sent = korrin::QueryUserMarketClientPerms(userId, this, m_globalInfo);
    // This read does not go through Query, so the asked user is noted here.
    if (sent)
        m_refresh[TYPE_USER_MCP].SetUID(userId);
    return sent;
}

bool CDlgUser::QueryVerbaKeys(int userId)
{
    // A sub-broker administrator does not ask for these keys, and a new card has no user to ask
    // for. Both count as success.
    if (!m_hasRecord || MyRolePerms::Instance().IsSubbroker())
        return true;
    return Query(CARD_SHAPE(QueryVerbaKeys), userId);
}

// Renews the list of masters and with it the master of the shown user. The lines below read
// m_parents directly, so the table has to be read before they run. An unsaved choice of master is
// replaced.
bool CDlgUser::QueryParents()
{
    if (!QueryParentsTable(-1))
        return false;
    if (m_hasRecord)
        m_masterUidOrig = GetMasterUidValue(m_record.UserId);
    else
        m_masterUidOrig.clear();
    ShowMasterUser(m_masterUidOrig);
    m_masterUid = m_masterUidOrig;
    EnableControls(CurrentRow());
    return true;
}

bool CDlgUser::QueryAdminAccess()
{
    korrin::Services* plugin = korrin::TheServices();
    // The tests stand before the server call, so a new user or a lost connection gives false
    // without asking.
    m_isAdmin = plugin != nullptr && m_hasRecord && !IsInsertMode(nullptr) && Connected() &&
                plugin->CheckAdminAccess(m_record.UserId);
    return m_isAdmin;
}

bool CDlgUser::LoadRsaSecurName(int userId)
{
    // Both copies start out equal, so a login that could not be read does not look like an edited
    // one.
    m_login = CInfoRsaSecurName();
    m_login.m_kind = static_cast<MODULE_KIND>(1);
    m_loginOrig = m_login;
    if (IsInsertMode(nullptr))
        return true;
    korrin::Services* plugin = korrin::TheServices();
    CInfoRsaSecurName read;
    if (plugin == nullptr || !plugin->GetRsaSecurName(userId, &read, nullptr))
        return false;
    // ---- security ----
    // A reply without a row leaves the reader's record with the asked user;
    // the server sends a set time with every row it has. Without one the
    // login was never stored, and saving it must insert it: an update would
    // change no row and the new login would be lost.
    if (read.m_setTime.empty())
        read.m_userId = EMPTY_ROW_KEY;
    // (end of security)
    m_login = read;
    m_loginOrig = read;
    return true;
}

// Loads the modules of a user as those of the edited user. With the edited user's own number it is
// a normal load; with another number, as in the import, the owner is rewritten and the saved
// copies stay for the comparison.
bool CDlgUser::LoadModules(int userId)
{
    const int edited = EditedId();
    m_refresh[TYPE_MODULES].SetUID(edited);
    m_moduleRights3.clear();
    korrin::Services* plugin = korrin::TheServices();
    korrin::ModulesSet modules;
    if (plugin == nullptr || !plugin->GetUserMivoModules(userId, &modules, &m_moduleRights3))
        return false;
    // Elements of a set cannot be changed in place, since the owner may be part of their order.
    // The set is rebuilt and swapped in. Entries with owner -1 keep it.
    if (userId != edited)
    {
        korrin::ModulesSet moved;
        for (CInfoMivoModule module : m_moduleRights3)
        {
            if (module.m_userId != -1)
            {
                module.m_userId = edited;
                for (auto& perm : module.m_perms)
                    perm.second.m_userId = edited;
            }
            moved.insert(module);
        }
        m_moduleRights3.swap(moved);
    }
    if (userId == edited)
    {
        m_clientModulesOrig.clear();
        m_techModulesOrig.clear();
    }
    m_clientModules.clear();
    m_techModules.clear();
    for (CInfoMivoModule module : modules)
    {
        bool hidden = false;
        for (const auto& [id, type] : HIDDEN_MODULES)
            hidden = hidden || (module.m_moduleId == id && module.m_moduleType == type);
        // Kind 0 goes to the client modules and kind 1 to the technological ones; other kinds are
        // not shown on the card.
        if (hidden || (module.m_kind != 0 && module.m_kind != 1))
            continue;
        if (module.m_userId == userId)
            module.m_userId = edited;
        else
        {
            // A module that belongs to someone else is still listed when one of its permissions is
            // the user's own. Without such a permission it is skipped.
            bool owned = false;
            for (auto& perm : module.m_perms)
                if (perm.second.m_userId == userId)
                {
                    perm.second.m_userId = edited;
                    owned = true;
                    break;
                }
            if (!owned)
                continue;
        }
        (module.m_kind == 0 ? m_clientModules : m_techModules).insert(module);
    }
    // Asks for the list under -1, which fills m_allModuleRights. The set is reused because its
    // first content has been sorted into the two lists already.
    if (!plugin->GetUserMivoModules(-1, &modules, &m_allModuleRights))
        return false;
    // Only a load of the edited user sets the comparison copies. After an import they keep the old
    // modules, so SaveModules finds a difference.
    if (userId == edited)
    {
        m_clientModulesOrig = m_clientModules;
        m_techModulesOrig = m_techModules;
        m_moduleRights3Orig = m_moduleRights3;
        MarkLoaded(TYPE_MODULES, edited);
    }
    FillCommonPage();
    return true;
}

// Starts all reads for a user. With 0, or a user the catalog does not know, it does nothing and
// returns 0, which is how a blanked card calls it.
int CDlgUser::LoadSubTables(int userId)
{
    CCatalogMivoUsers* users = Users();
    if (users == nullptr || userId == 0 || users->FindUserById(userId, false) == nullptr)
        return 0;
    // The roles are asked for first because the reads of class rights and news look at
    // InTradeRoles to decide whether to ask at all.
    QueryTradeRoles(userId);
    LoadRsaSecurName(userId);
    // The page is filled right away from the record, so it is not empty while the answers are on
    // their way. The phone data and the modules fill it again.
    FillCommonPage();
    QuerySecClient(userId);
    QuerySecPerm(userId);
    QuerySecTable(userId);
    QuerySecFirm(userId);
    QueryUserExtra(userId);
    QueryMarketsPerm(userId);
    QueryNewsPerm(userId);
    QuerySendMsg(userId);
    QueryAddressIP(userId);
    QueryMivo2Auth(userId);
    QueryMarketsClientsPerm(userId);
    QueryRsaKeys(userId);
    QueryCryptoKeys(userId);
    QueryVerbaKeys(userId);
    QueryMsgGroup(userId);
    LoadModules(userId);
    // ---- security ----
    // The user's own two-factor entries, filtered as the server's reader
    // reads its filter ("userId").
    m_refresh[TYPE_USER_2AUTH_PROVIDERS].SetUID(EditedId());
    SecurityPage().QueryUserEntries();
    // (end of security)
    QueryAdminAccess();
    ShowAddresses();
    const bool edit = MyRolePerms::Instance().CanEdit(RIGHT_USERS, IsInsertMode(nullptr));
    SetEditViewCaption(m_hWnd, IDC_EDIT_USER, edit);
    SetEditViewCaption(m_pages[PAGE_COMMON], 3085, edit);
    SecurityPage().SetEditButtonTexts(edit); // security
    SecurityPage().FillLastLoginText();      // security
    // Follows m_masterUidOrig, which FillFieldsByInfo took from the PARENTS list before coming
    // here.
    m_masterUid = m_masterUidOrig;
    // Needs the result of QueryAdminAccess above, because m_isAdmin decides which tabs exist.
    UpdateTabs();
    ShowPermissionWarning();
    return 1;
}

void CDlgUser::OnUserChanged(int userId)
{
    // PARENTS is read again only when the changed user appears in it; other users cannot have
    // altered the master relations known here.
    if (m_noMasterUsers.count(userId) != 0 || m_parents.count(userId) != 0)
        QueryParents();
}

void CDlgUser::OnCatalogUpdated(_CATALOG_TYPE type, const void*)
{
    UpdateData(type);
}

// Reacts to changes reported from elsewhere by asking again for what they touch. Types not listed
// are ignored.
void CDlgUser::UpdateData(int type)
{
    switch (type)
    {
    case TYPE_TRADE_ROLES_CHANGED:
        QueryTradeRoles(m_hasRecord ? m_record.UserId : -1);
        break;
    case 59:
        if (m_hasRecord)
            if (CCatalogMivoUsers* users = Users())
                users->Refresh();
        break;
    case TYPE_CLASS_RIGHTS_CHANGED:
        if (m_hasRecord)
        {
            // USER_ST is not asked again: its join flag is set here, so the
            // rights are rebuilt once the other three replies are in.
            m_ready[READY_ST] = true;
            QuerySecClient(m_record.UserId);
            QuerySecPerm(m_record.UserId);
            QuerySecFirm(m_record.UserId);
        }
        break;
    case TYPE_FIRMS_CHANGED:
        Editor().RefreshFirms();
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------ replies

bool CDlgUser::DispatchReply(const IRequestInfo* request, CAlert& rows)
{
    return DispatchReply(request, static_cast<int>(rows.get_fields_count()), rows);
}

// Sends a reply to the method that reads its table. The result tells whether the reply was the
// card's own: false leaves it to others, and an unreadable one still counts as taken.
bool CDlgUser::DispatchReply(const IRequestInfo* request, int count, CAlert& rows)
{
    if (request == nullptr)
        return false;
    const int type = request->GetCatalogType();
    // A reply that does not read leaves its sub-table as it was loaded
    // before: the working copy is read into a scratch state first only for
    // the simple tables, so the whole read is guarded and the table is
    // marked not loaded when it fails.
    try
    {
        // This type and the next two belong to no single user, so they are read even when the card
        // is empty. Everything after the m_hasRecord test needs a user.
        if (type == TYPE_MSG_GROUPS)
        {
            ReadMsgGroups(rows, count);
            return true;
        }
        if (type == TYPE_PARENTS)
        {
            ReadParents(rows);
            return true;
        }
        if (type == TYPE_2AUTH_PROVIDERS)
        {
            SecurityPage().OnProvidersReply(rows, count); // security
            return true;
        }
        if (!m_hasRecord)
            return false;
        // Stays at this value when the request has no such key, and then the reply is not stored
        // as the saved state unless the edited user is itself the unsaved one.
        int uid = NO_KEY_USER;
        request->GetKey("USER_ID", uid);
        switch (type)
        {
        case TYPE_USER_SP: ReadSecPerm(rows, count, uid); break;
        case TYPE_USER_SF: ReadSecFirm(rows, count, uid); break;
        case TYPE_USER_SC: ReadSecClient(rows, count, uid); break;
        case TYPE_USER_EI:
            ReadUserExtra(rows, count);
            FillCommonPage();
            break;
        case TYPE_USER_NA: ReadNewsPerm(rows, count, uid); break;
        case TYPE_USER_IP:
            ReadAddressIP(rows, count);
            ShowAddresses();
            break;
        case TYPE_USER_2AUTH: ReadMivo2Auth(rows, count); break;
        case TYPE_VERBA_KEY: ReadVerbaKeys(rows, count); break;
        case TYPE_RSA_KEY: ReadRsaKeys(rows, count); break;
        case TYPE_CRYPTO_KEY: ReadCryptoKeys(rows, count); break;
        case TYPE_USER_MCP: ReadMarketsClientsPerm(rows, count, uid); break;
        case TYPE_MSG_GROUP: ReadMsgGroup(rows, count, uid); break;
        case TYPE_USER_MP: ReadMarketsPerm(rows, count, uid); break;
        case TYPE_CLIENTS_OF: ReadSendMsg(rows, count, uid); break;
        case TYPE_USER_2AUTH_PROVIDERS:
            // ---- security ----
            MarkLoaded(TYPE_USER_2AUTH_PROVIDERS, EditedId());
            SecurityPage().OnUserEntriesReply(rows, count);
            // (end of security)
            break;
        case TYPE_TRADE_ROLES: ReadTradeRoles(rows, uid); break;
        case TYPE_USER_ST: ReadSecTable(rows, uid); break;
        default: return false;
        }
        return true;
    }
    catch (const CAlertException& error)
    {
        // Moves the table to "not loaded". IsChanged then leaves it out, so half-read data is not
        // offered for saving.
        m_refresh[type].SetUID(NO_KEY_USER);
        ShowError(korrin::FormatTextId(TEXT_UNREADABLE_REPLY, request->GetTableName().c_str(), error.what()));
        return true;
    }
}

void CDlgUser::ShowError(const std::string& text)
{
    MessageBoxA(m_hWnd, text.c_str(), korrin::Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
}

// Splits the address texts at commas, brings each piece into a common form and collects the
// results. With no rows the list is empty and its owner is -1.
void CDlgUser::ReadAddressIP(CAlert& rows, int count)
{
    CInfoAddressIP read;
    int userId = -1;
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        std::string text;
        row >> userId >> text;
        std::size_t start = 0;
        while (start <= text.size())
        {
            // The missing comma is clipped to the length of the text, which ends the loop. For
            // "a,b" the pieces start at 0 and 2; the next start is 4, past the length of 3.
            // Without the clipping, comma + 1 would wrap round to 0.
            const std::size_t comma = std::min(text.find(',', start), text.size());
            std::string piece = text.substr(start, comma - start);
            start = comma + 1;
            // Longer pieces are no address at all: dropped, as the 99-byte
            // buffer of the normaliser cannot hold them.
            if (piece.size() > 99)
                continue;
            // The normaliser takes a plain character buffer, so the piece is copied and closed
            // with a zero byte.
            std::vector<char> buffer(piece.begin(), piece.end());
            buffer.push_back('\0');
            const std::string address = CorrectAddressIP(buffer.data());
            if (!address.empty())
                read.AddString(address);
        }
    }
    read.m_userId = userId;
    m_addressIP = read;
    m_addressIPOrig = m_addressIP;
    MarkLoaded(TYPE_USER_IP, EditedId());
}

void CDlgUser::ReadSendMsg(CAlert& rows, int count, int uid)
{
    CInfoSendMsg read(EditedId());
    // The rows are one nested alert of number pairs, and the second number of each pair is the
    // organisation. A request without a user key yields an empty set.
    if (uid != NO_KEY_USER && count > 0)
    {
        CAlert pairs;
        rows >> pairs;
        while (pairs.get_fields_count() > 0)
        {
            int first = 0;
            int org = 0;
            pairs >> first >> org;
            read.m_traderOrgs.insert(org);
        }
    }
    m_sendMsg = read;
    KeepIfEdited(m_sendMsgOrig, m_sendMsg, TYPE_CLIENTS_OF, uid);
    // The organisations are looked up again after each reply, because the names come from the
    // plug-in and not from the rows. Identifiers it does not know are left out of the cache.
    m_sendOrgs.clear();
    if (korrin::Services* plugin = korrin::TheServices())
        for (int id : m_sendMsg.m_traderOrgs)
        {
            Mivo::CInfoOrg org;
            org.OrgId = id;
            if (plugin->FindOrganization(&org))
                m_sendOrgs[id] = org;
        }
}

void CDlgUser::ReadMarketsPerm(CAlert& rows, int count, int uid)
{
    CInfoMarketsPerm read;
    if (uid != NO_KEY_USER)
        for (int i = 0; i < count; ++i)
        {
            CAlert row;
            rows >> row;
            CMarketPerm market;
            row >> read.m_userId >> market.m_marketId >> market.m_beginDate >> market.m_endDate;
            read.m_markets.push_back(market);
        }
    // The rows name the user they were read for. Overwriting it makes imported markets belong to
    // the edited user.
    read.m_userId = EditedId();
    m_marketsPerm = read;
    KeepIfEdited(m_marketsPermOrig, m_marketsPerm, TYPE_USER_MP, uid);
    ShowPermissionWarning();
}

void CDlgUser::ReadMarketsClientsPerm(CAlert& rows, int count, int uid)
{
    CInfoMarketsClientsPerm read;
    korrin::ReadUserMarketClientPerms(count, rows, read);
    read.m_userId = EditedId();
    m_marketsClientsPerm = read;
    KeepIfEdited(m_marketsClientsPermOrig, m_marketsClientsPerm, TYPE_USER_MCP, uid);
}

void CDlgUser::ReadMsgGroup(CAlert& rows, int count, int uid)
{
    std::string group;
    // The loop keeps the last row, and no rows mean the empty group.
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        int unused = 0;
        row >> unused >> group;
    }
    m_msgGroup = group;
    KeepIfEdited(m_msgGroupOrig, m_msgGroup, TYPE_MSG_GROUP, uid);
    // The user's group can arrive before the list of groups, or be missing from it. It is then
    // added, the combo box is filled again and the selection repeated, now with success.
    if (!SelectMsgGroup(m_msgGroup))
    {
        m_msgGroups.insert(m_msgGroup);
        FillMsgGroupChoices();
        SelectMsgGroup(m_msgGroup);
    }
    EnableControls(CurrentRow());
}

void CDlgUser::ReadMsgGroups(CAlert& rows, int count)
{
    // The empty group is always offered.
    std::set<std::string> groups = korrin::TextsAfterKey(rows, count);
    groups.insert(std::string());
    m_msgGroups = groups;
    MarkLoaded(TYPE_MSG_GROUPS, -1);
    FillMsgGroupChoices();
    // Filling the list has just dropped the selection. If the user's group came earlier it is
    // selected again here; if not, ReadMsgGroup will do it.
    if (IsLoaded(TYPE_MSG_GROUP))
        SelectMsgGroup(m_msgGroupOrig);
}

void CDlgUser::ReadNewsPerm(CAlert& rows, int count, int uid)
{
    CInfoUserPermNews read;
    read.m_agencies = korrin::TextsAfterKey(rows, count);
    m_newsPerm = read;
    ShowNewsCodes();
    if (m_hasRecord)
        KeepIfEdited(m_newsPermOrig, m_newsPerm, TYPE_USER_NA, uid);
}

void CDlgUser::ReadMivo2Auth(CAlert& rows, int count)
{
    CInfoMivo2Auth read;
    // One row at most is used, and no row leaves the default settings. The fields are taken in the
    // order the server sends them, so the chain below must not be reordered.
    if (count > 0)
    {
        CAlert row;
        rows >> row;
        row >> read.m_uid >> read.m_methodId >> read.m_expireDays >> read.m_email >> read.m_smsPhone >>
            read.m_codeWord;
    }
    m_mivo2Auth = read;
    m_mivo2AuthOrig = m_mivo2Auth;
    MarkLoaded(TYPE_USER_2AUTH, EditedId());
    SecurityPage().UpdateTwoFactorParamsText(); // security
    SecurityPage().RefreshTwoFactor();          // security
}

// ---- security ----
// The key rows become the records the Security page lists and the saving
// compares.
void CDlgUser::ReadRsaKeys(CAlert& rows, int count)
{
    m_cardKeys.ReadRsaKeys(rows, count);
    MarkLoaded(TYPE_RSA_KEY, EditedId());
    SecurityPage().FillRsaKeys();
}

void CDlgUser::ReadCryptoKeys(CAlert& rows, int count)
{
    m_cardKeys.ReadCryptoKeys(rows, count);
    MarkLoaded(TYPE_CRYPTO_KEY, EditedId());
    SecurityPage().FillSignatureKeys();
}

void CDlgUser::ReadVerbaKeys(CAlert& rows, int count)
{
    m_cardKeys.ReadVerbaKeys(rows, count);
    MarkLoaded(TYPE_VERBA_KEY, EditedId());
    SecurityPage().FillSignatureKeys();
}
// (end of security)

void CDlgUser::ReadTradeRoles(CAlert& rows, int uid)
{
    // The server's counted list of role identifiers.
    std::set<int> roles;
    if (rows.get_fields_count() > 0)
        DomainForm::ReadIntSet(rows, roles);
    // The roles are handed over before the label is drawn, since its text is a summary made from
    // them. The saved copy is set from the same reply.
    m_tradeRoles.SetRoles(roles);
    KeepIfEdited(m_tradeRolesOrig, roles, TYPE_TRADE_ROLES, uid);
    ShowTradeRolesLabel();
}

void CDlgUser::ReadUserExtra(CAlert& rows, int count)
{
    CInfoUserExtra read;
    // A new user has no stored contact data, so rows are not read and the copies start empty.
    if (!IsInsertMode(nullptr))
        for (int i = 0; i < count; ++i)
        {
            CAlert row;
            rows >> row;
            row >> read.m_userId >> read.m_phone >> read.m_sms >> read.m_email;
        }
    m_userExtra = read;
    m_userExtraOrig = m_userExtra;
    MarkLoaded(TYPE_USER_EI, EditedId());
}

// Reads the two lists into local collections and swaps them in at the end. If reading throws
// half-way, the old lists stay complete.
void CDlgUser::ReadParents(CAlert& rows)
{
    // Two counted lists: (user, master) pairs, then the users that cannot
    // be given a master.
    std::map<int, int> parents;
    std::set<int> noMaster;
    if (rows.get_fields_count() > 0)
    {
        unsigned count = 0;
        rows.get_field(&count);
        // Each pair takes more than one byte, so a count above the size of the reply cannot be
        // true. Checked before the loop, which would otherwise run as far as the count says.
        if (count > static_cast<unsigned>(rows.get_size()))
            throw CAlertException("PARENTS: the count exceeds the reply");
        for (unsigned i = 0; i < count; ++i)
        {
            int user = 0;
            int master = 0;
            rows.get_field(&user);
            rows.get_field(&master);
            parents[user] = master;
        }
        // The counted list was read piece by piece but stands as one field in the reply. It is
        // counted off by hand, so that the next test sees whether the second list follows.
        rows.set_fields_count(rows.get_fields_count() - 1);
    }
    if (rows.get_fields_count() > 0)
        DomainForm::ReadIntSet(rows, noMaster);
    m_parents.swap(parents);
    m_noMasterUsers.swap(noMaster);
}

// Common end of three of the four class-rights reads. The owner is set before the saved copy is
// made, or the two would differ by their owner alone; the flag is raised before the join is
// tested, or the last reply would not complete it.
template <class Rights>
void CDlgUser::TakeRights(Rights& working, Rights& saved, const Rights& read, int ready, int type, int uid)
{
    working = read;
    m_ready[ready] = true;
    working.m_userId = EditedId();
    KeepIfEdited(saved, working, type, uid);
    RebuildRightsIfReady();
}

void CDlgUser::ReadSecClient(CAlert& rows, int count, int uid)
{
    CInfoUserSecClient read;
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        int classId = 0;
        row >> classId;
        std::set<std::string> codes;
        while (row.get_fields_count() > 0)
        {
            // A row holds the class and then its codes in either of two forms: single text fields,
            // or a count followed by that many texts. A class with codes A and B comes as "A", "B"
            // or as 2, "A", "B". The set merges repeated codes in both cases.
            if (row.get_field_type() == CAlert::FT_INT)
            {
                // The server's counted list of codes.
                unsigned listed = 0;
                row.get_field(&listed);
                if (listed > row.get_size())
                    throw CAlertException("USER_SC: the count exceeds the row");
                for (unsigned k = 0; k < listed; ++k)
                {
                    std::string code;
                    row.get_field(&code);
                    codes.insert(code);
                }
                // As with the masters, the whole counted list is one field and is taken off the
                // count by hand.
                row.set_fields_count(row.get_fields_count() - 1);
                continue;
            }
            std::string code;
            row >> code;
            codes.insert(code);
        }
        read.m_clientCodes.AddClientCodes(classId, std::move(codes));
    }
    TakeRights(m_secClient, m_secClientOrig, read, READY_SC, TYPE_USER_SC, uid);
}

void CDlgUser::ReadSecFirm(CAlert& rows, int count, int uid)
{
    CInfoUserSecFirm read;
    // Inside the roles the read continues from the firms already held instead of an empty record,
    // so what the roles supplied is there for the rows to join.
    if (InTradeRoles())
        read = m_secFirm;
    korrin::rights::ReadClassFirmRows(rows, count, read, InTradeRoles());
    TakeRights(m_secFirm, m_secFirmOrig, read, READY_SF, TYPE_USER_SF, uid);
}

void CDlgUser::ReadSecPerm(CAlert& rows, int count, int uid)
{
    CInfoUserSecPerm read;
    korrin::rights::ReadClassPermRows(rows, count, read);
    TakeRights(m_secPerm, m_secPermOrig, read, READY_SP, TYPE_USER_SP, uid);
}

void CDlgUser::ReadSecTable(CAlert& rows, int uid)
{
    SecTable read;
    // The reply is a flat run of key and nested alert. The nested part is kept as bytes and parsed
    // only by RebuildRights; a repeated key keeps its last value.
    while (rows.get_fields_count() > 0)
    {
        int key = 0;
        CAlert entry;
        rows >> key >> entry;
        read[key] = Image(entry);
    }
    m_secTable = read;
    m_ready[READY_ST] = true;
    if (m_hasRecord)
        KeepIfEdited(m_secTableOrig, m_secTable, TYPE_USER_ST, uid);
    RebuildRightsIfReady();
}

// The four replies arrive in any order, and the one that completes the set triggers the refill.
// Before that the editor would mix rights of two users.
void CDlgUser::RebuildRightsIfReady()
{
    if (!m_hasRecord || !std::all_of(m_ready.begin(), m_ready.end(), [](bool ready) { return ready; }))
        return;
    RebuildRights();
    // The next round has to collect all four flags again.
    m_ready.fill(false);
}

// Hands the working rights to the editor as one whole. It can be called at any time, also outside
// the join, as the import and the role methods do.
void CDlgUser::RebuildRights()
{
    korrin::rights::ClassTags tags;
    for (const auto& [key, image] : m_secTable)
    {
        // Opens the stored bytes as an alert again, from which the tag reads itself.
        CAlert entry(image.data(), static_cast<unsigned>(image.size()));
        tags.emplace(key, Mivo::CInfoUserSeccTag(entry));
    }
    Editor().Refill(m_secClient, m_secFirm, m_secPerm, tags, m_record, InTradeRoles() ? 1 : 0);
    // Counts the refills of the editor.
    ++m_rightsRebuilds;
}

bool CDlgUser::OnUsersReply(const IRequestInfo* request, CAlert&)
{
    if (request == nullptr || !m_hasRecord)
        return false;
    // Only the comparison copy is renewed when the server reports the shown user. Edits in
    // m_record stay, and IsChanged measures them against the new state.
    if (request->GetCatalogType() == TYPE_USERS && !IsInsertMode(nullptr) && m_record.UserId == m_user.UserId)
        if (const auto* user = static_cast<const Mivo::CInfoUser*>(request->GetData()))
            if (user->UserId == m_user.UserId)
                m_user = *user;
    return request->GetCatalogType() == TYPE_USERS;
}

// ------------------------------------------------------------ change detection

bool CDlgUser::IsChanged(const void*, const void*)
{
    if (!m_hasRecord)
        return false;
    // A new user counts as changed even when nothing was typed, so leaving it leads to a question.
    if (IsInsertMode(nullptr) || !(m_record == m_user))
        return true;
    // Typed text reaches the working copies only here and on saving, so it has to be read before
    // they are compared.
    ReadCommonPage();
    // A table without an answer has nothing valid to compare with. It is skipped, so a slow or
    // failed read does not look like an edit.
    auto loaded = [this](int type) { return IsLoaded(type); };
    if ((loaded(TYPE_USER_MP) && m_marketsPerm != m_marketsPermOrig) ||
        (loaded(TYPE_USER_MCP) && m_marketsClientsPerm != m_marketsClientsPermOrig))
        return true;
    if (loaded(TYPE_USER_IP) && m_addressIP != m_addressIPOrig)
        return true;
    if (loaded(TYPE_USER_EI) && m_userExtra != m_userExtraOrig)
        return true;
    if (loaded(TYPE_USER_2AUTH) && m_mivo2Auth != m_mivo2AuthOrig)
        return true;
    if (loaded(TYPE_MODULES) && (m_clientModules != m_clientModulesOrig || m_techModules != m_techModulesOrig ||
                                 m_moduleRights3 != m_moduleRights3Orig))
        return true;
    if (loaded(TYPE_CLIENTS_OF) && m_sendMsg != m_sendMsgOrig)
        return true;
    if ((loaded(TYPE_MSG_GROUP) && m_msgGroup != m_msgGroupOrig) || m_rightsChanged || Editor().IsChanged())
        return true;
    // News of a user in trade roles belongs to the roles, so a difference there is no change of
    // the user.
    if (loaded(TYPE_USER_NA) && !InTradeRoles() && m_newsPerm != m_newsPermOrig)
        return true;
    // ---- security ----
    if (loaded(TYPE_RSA_KEY) && m_cardKeys.RsaKeysChanged())
        return true;
    if ((loaded(TYPE_CRYPTO_KEY) || loaded(TYPE_VERBA_KEY)) && m_cardKeys.KeyListsChanged())
        return true;
    if (SecurityPage().Signature() != SecurityPage().LoadedSignature() || m_login != m_loginOrig)
        return true;
    if (loaded(TYPE_USER_2AUTH_PROVIDERS) && SecurityPage().TwoFactor().Changed())
        return true;
    // (end of security)
    if (loaded(TYPE_TRADE_ROLES) && m_tradeRoles.Roles() != m_tradeRolesOrig)
        return true;
    return m_masterUid != m_masterUidOrig;
}

// ------------------------------------------------------------ checks

bool CDlgUser::Fail(int page, int focus, const std::string& text, int show)
{
    // Brings the page with the wrong field to the front, even when no message is wanted. It
    // returns false in every case, so a check can report and end in one statement.
    SelectPage(page);
    if (show != 0)
    {
        MessageBoxA(m_hWnd, text.c_str(), korrin::Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
        // The field may lie in the header or on the page, so the card is searched first and then
        // the page.
        HWND control = GetDlgItem(focus);
        if (control == nullptr && m_pages[page] != nullptr)
            control = ::GetDlgItem(m_pages[page], focus);
        if (control != nullptr)
            SetFocus(control);
    }
    return false;
}

std::vector<std::string> CDlgUser::CollectBadEmails() const
{
    return korrin::card::CollectBadEmails(m_userExtra.m_email);
}

// Checks the fields in turn and stops at the first that is wrong. The result is 1 when all are in
// order; the false of Fail becomes 0.
int CDlgUser::CheckInputFields(int show)
{
    if (IsDlgButtonChecked(IDC_MASTER_CHECK) == BST_CHECKED && GetDlgItemTextA(IDC_MASTER_UID).empty())
        return Fail(PAGE_COMMON, IDC_SELECT_MASTER,
                    korrin::FormatTextId(TEXT_NOT_DEFINED, korrin::Text(TEXT_MASTER_UID).c_str()), show);
    for (const auto& [field, label] : {std::pair<int, int>{IDC_FULL_NAME, IDC_USER_LABEL},
                                       std::pair<int, int>{IDC_ORG_NAME, IDC_COMPANY_LABEL}})
        if (Trim(GetDlgItemTextA(field)).empty())
        {
            std::string name = GetDlgItemTextA(label);
            return Fail(PAGE_COMMON, IDC_EDIT_USER, korrin::FormatTextId(TEXT_BLANK_FIELD, name.c_str()), show);
        }
    SYSTEMTIME begin{};
    SYSTEMTIME end{};
    HWND common = m_pages[PAGE_COMMON];
    // Compared only when both pickers hold a date. A period of a single day, with equal dates, is
    // allowed.
    if (PickerDate(common, IDC_EFFECTIVE_DATE, begin) && PickerDate(common, IDC_EXPIRATION_DATE, end) &&
        DayNumber(begin) > DayNumber(end))
        return Fail(PAGE_COMMON, IDC_EFFECTIVE_DATE, korrin::Text(TEXT_PERIOD), show);
    // ---- security ----
    {
        int control = 0;
        std::string text;
        if (SecurityPage().CheckTwoFactor(control, text) == 0)
            return Fail(PAGE_SECURITY, control, text, show);
    }
    // (end of security)
    ReadCommonPage();
    // Addresses are checked only when the text was changed, so an old entry that would not pass
    // does not block saving other parts of the user.
    if (m_userExtra.m_email != m_userExtraOrig.m_email)
    {
        const std::vector<std::string> bad = CollectBadEmails();
        if (!bad.empty())
        {
            std::string joined;
            for (const std::string& address : bad)
                joined += (joined.empty() ? "" : ", ") + address;
            return Fail(PAGE_COMMON, IDC_EMAIL, korrin::Text(TEXT_BAD_EMAILS) + joined, show);
        }
    }
    return 1;
}

bool CDlgUser::CheckMessageGroup()
{
    ReadCommonPage();
    // A message group makes sense only for a user who receives messages, which is the letter 'r'.
    // No group, or the letter set, passes.
    if (m_msgGroup.empty() || (m_hasRecord && HasLetter(m_record, 'r')))
        return true;
    return Fail(PAGE_COMMON, IDC_RECEIVE_MESSAGES, korrin::Text(TEXT_RECEIVE_FOR_GROUP), 1);
}

// ------------------------------------------------------------ saving

int CDlgUser::OnSave()
{
    // Saves the card and returns 1, or returns 0 when there was nothing to save or the save was
    // refused. SetInfo relies on the 0 to stay on the user.
    if (!IsChanged(nullptr, nullptr))
        return 0;
    if (!CheckInputFields(1) || !CheckMessageGroup())
        return 0;
    // ---- common ---- (conflicting trade roles: shown, nothing sent)
    if (!m_tradeRoles.CheckConflicts(m_hWnd))
        return 0;
    // (end of common)
    GetInfoFromFields(&m_record);
    // ---- perms ----
    if (!CheckClassRights())
        return 0;
    // (end of perms)
    try
    {
        // Noted before SaveUser, which ends insert mode by writing the new number into the record.
        const bool insert = IsInsertMode(nullptr);
        SaveUser();
        if (insert)
        {
            // The server refused the new user: nothing was sent beside it,
            // and the card keeps its edits in insert mode.
            if (IsInsertMode(nullptr))
                return 0;
            m_justInserted = false;
            return 1;
        }
        // For a new user SaveUser has sent the sub-tables itself, because they need the new
        // identifier. Only an existing user has them sent from here.
        if (!m_justInserted)
            return SaveSubTables();
        m_justInserted = false;
        return 1;
    }
    catch (const std::exception&)
    {
        // An exception ends the save as a refused one, so the card keeps its user and the edits.
        return 0;
    }
}

// Sends a request and waits for its answer. The new row's number goes to newRow, which is -1 after
// a failure; the calling thread stands still meanwhile.
bool CDlgUser::SendRecvSync(CAlert& alert, IRequestInfo& request, int* newRow)
{
    if (newRow != nullptr)
        *newRow = -1;
    if (m_globalInfo == nullptr)
        return false;
    const unsigned number = static_cast<unsigned>(request.GetRequestID());
    // Registered before sending, so that the answer can be matched to its request while it is
    // parsed.
    m_globalInfo->RegisterAlert(&request);
    void* reply = nullptr;
    std::int32_t size = 0;
    bool answered = korrin::link::SendRecv(alert, SYNC_TIMEOUT_MS, &reply, &size);
    if (answered)
    {
        int row = -1;
        CPluginInterface* plugin = m_globalInfo->GetPluginInfo();
        // The waiting call returns raw bytes. ParseAlert puts them through the plug-in's normal
        // handling, and the buffer is freed only after that.
        answered = plugin != nullptr && plugin->ParseAlert(static_cast<char*>(reply), size, &row);
        if (newRow != nullptr)
            *newRow = row;
        korrin::link::FreeReply(reply);
    }
    m_globalInfo->UnRegisterAlert(number);
    return answered;
}

// Writes the user row. An existing user gets an update; a new one gets an insert, takes over the
// server's number and then has its sub-tables sent from here.
void CDlgUser::SaveUser()
{
    if (!m_hasRecord)
        throw std::runtime_error("Program error: GetInfoUser() return NULL.");
    const bool insert = IsInsertMode(nullptr);
    // ---- security ----
    // The Security page's signature setting goes into the record first.
    {
        const korrin::card::SignatureSetting& signature = SecurityPage().Signature();
        if (signature != SecurityPage().LoadedSignature())
        {
            if (signature.required)
                AddLetter(m_record, korrin::card::SIGNATURE_LETTER);
            else
                RemoveLetter(m_record, korrin::card::SIGNATURE_LETTER);
            // The provider name is cut to 15 characters, and the size of the field limits the
            // write as well.
            std::snprintf(m_record.CryptoType, sizeof m_record.CryptoType, "%.15s", signature.provider.c_str());
        }
    }
    // (end of security)
    if (!insert)
    {
        if (!m_justInserted)
            SavePerson();
        // The person and the sub-tables are sent separately, so an unchanged user row needs no
        // request.
        if (m_record == m_user && m_masterUid == m_masterUidOrig)
            return;
    }
    const char* function = insert ? Requests::InsertIntoTable : Requests::UpdateTable;
    CRequestInfo request(TYPE_USERS, Database(), function, korrin::TABLE_USERS, this);
    request.SetData(&m_record);
    CAlert row = AlertOf(m_record);
    CAlert params;
    params << Pair("TABLENAME", std::string(korrin::TABLE_USERS)) << Pair("NEWROW", row);
    // The key row tells an update which user to change; an insert has none to name.
    if (!insert)
    {
        CAlert key;
        key << Pair("USER_ID", m_record.UserId);
        params << Pair("KEYROW", key);
    }
    CAlert alert;
    alert << Database() << std::string(function) << request.GetRequestID() << params;
    int newRow = -1;
    const bool answered = SendRecvSync(alert, request, &newRow);
    if (!insert)
        return;
    // A new user continues only under the identifier the server gave it.
    if (!answered || newRow <= 0 || newRow == korrin::EMPTY_ROW_ID)
        return;
    m_justInserted = true;
    // From here on EditedId gives the new number and insert mode is over. All copies that still
    // carry the empty identifier are renumbered before SaveSubTables sends them.
    m_record.UserId = newRow;
    m_sendMsg.m_client = newRow;
    for (auto* modules : {&m_clientModules, &m_techModules})
    {
        // Rebuilt for the same reason as in LoadModules: the owner of an element in a set cannot
        // be changed in place.
        korrin::ModulesSet moved;
        for (CInfoMivoModule module : *modules)
        {
            module.m_userId = newRow;
            moved.insert(module);
        }
        modules->swap(moved);
    }
    m_marketsClientsPerm.m_userId = newRow;
    if (m_request != nullptr)
        m_request->SetData(IdRow(newRow));
    // The row has just been stored, so it becomes the state to compare with, and the user no
    // longer counts as changed.
    m_user = m_record;
    FillHeader(&m_record);
    SaveSubTables();
    if (m_catalog != nullptr)
        m_catalog->DelEmptyRow();
}

namespace
{
// An asynchronous step: registered, sent, unregistered when refused.
bool SendAsync(CGlobalInfo* info, IRequestInfo& request, const CAlert& alert)
{
    if (info == nullptr)
        return false;
    // Registered first, so that an answer arriving at once finds its request. If sending is
    // refused no answer will come, and the entry is taken out again.
    info->RegisterAlert(&request);
    if (korrin::link::SendAlert(alert))
        return true;
    info->UnRegisterAlert(static_cast<unsigned>(request.GetRequestID()));
    return false;
}
} // namespace

// Sends the sub-tables one after the other. Each step compares its working copy with the saved one
// and returns without a request when they agree, so calling them all costs little.
int CDlgUser::SaveSubTables()
{
    // ---- security ----
    if (m_login != m_loginOrig)
        SaveRsaSecurName();
    // (end of security)
    LoadRsaSecurName(EditedId());
    SaveUserExtra();
    SaveSendMsg();
    SaveNewsPerm();
    SaveAddressIP();
    SaveMivo2Auth();
    SaveMarketsPerm();
    SaveMarketsClientsPerm();
    SaveMsgGroup();
    // ---- security ----
    SaveRsaKeys();
    SaveKeyLists();
    // (end of security)
    SaveModules();
    // ---- security ----
    // A refused two-factor save fails the whole save once the other steps
    // ran; an error the server sent was shown by the plug-in already.
    bool twoFactorSaved = SecurityPage().SaveTwoFactor();
    if (!twoFactorSaved)
        if (const std::string error = korrin::link::LastError(); !error.empty())
            ShowError(error);
    // (end of security)
    SaveTradeRoles();
    SaveMasterUid();
    // ---- perms ----
    if (SaveClassRights() == 0)
        return 0;
    // (end of perms)
    if (m_request != nullptr)
        m_request->SetData(IdRow(m_user.UserId));
    // The saved copy is renewed here because FillFieldsByInfo does not read the sub-tables again
    // for a user that is already shown.
    m_userExtraOrig = m_userExtra;
    FillFieldsByInfo(CurrentRow());
    EnableControls(CurrentRow());
    if (m_catalog != nullptr)
        m_catalog->DelEmptyRow();
    return twoFactorSaved ? 1 : 0; // security
}

void CDlgUser::SaveUserExtra()
{
    if (IsInsertMode(nullptr) || m_userExtra == m_userExtraOrig)
        return;
    m_userExtra.m_userId = EditedId();
    CRequestInfo request(TYPE_USER_EI, Database(), Requests::UpdateTable, "USER_EI", nullptr);
    if (!SendAsync(m_globalInfo, request,
                   UserExtraAlert(Database(), request.GetRequestID(), m_userExtra, m_userExtra.m_userId)))
        ShowError(korrin::link::LastError());
}

void CDlgUser::SaveSendMsg()
{
    if (m_sendMsg == m_sendMsgOrig)
        return;
    m_sendMsg.m_client = EditedId();
    CRequestInfo request(TYPE_CLIENTS_OF, Database(), Requests::ReplaceTable, "CLIENTS_OF", this);
    request.SetData(&m_sendMsg);
    if (!SendAsync(m_globalInfo, request, SendMsgAlert(Database(), request.GetRequestID(), m_sendMsg)))
        ShowError(korrin::link::LastError());
    // Reset after sending, so the next save of this table starts from 0 again.
    m_sendMsg.m_backRights = 0;
}

void CDlgUser::SaveNewsPerm()
{
    if (InTradeRoles())
        m_newsPerm = CInfoUserPermNews();
    if (m_newsPerm == m_newsPermOrig)
        return;
    CRequestInfo request(TYPE_USER_NA, Database(), Requests::ReplaceTable, "USER_NA", nullptr);
    if (!SendAsync(m_globalInfo, request, NewsPermAlert(Database(), request.GetRequestID(), m_newsPerm, EditedId())))
        MessageBoxA(m_hWnd, korrin::Text(TEXT_NEWS_SAVE_FAILED).c_str(), korrin::Text(TEXT_ERROR).c_str(),
                    MB_OK | MB_ICONERROR);
}

void CDlgUser::SaveAddressIP()
{
    if (m_addressIP == m_addressIPOrig)
        return;
    std::string function;
    // The function to call depends on the difference between old and new addresses and is known
    // only once the alert is built, while the alert needs the number of a request made with that
    // function. It is therefore built twice, first with the number 0.
    CAlert alert = AddressIpAlert(Database(), 0, m_addressIPOrig, m_addressIP, EditedId(), function);
    CRequestInfo request(TYPE_USER_IP, Database(), function, "USER_IP", nullptr);
    alert = AddressIpAlert(Database(), request.GetRequestID(), m_addressIPOrig, m_addressIP, EditedId(), function);
    if (SendAsync(m_globalInfo, request, alert))
        m_addressIPOrig = m_addressIP;
    else
        ShowError(korrin::link::LastError());
}

void CDlgUser::SaveMivo2Auth()
{
    if (m_mivo2Auth == m_mivo2AuthOrig)
        return;
    std::string function;
    // Called for the function name alone, as with the addresses; the alert it returns is not used.
    Mivo2AuthAlert(Database(), 0, m_mivo2AuthOrig, m_mivo2Auth, EditedId(), function);
    CRequestInfo request(TYPE_USER_2AUTH, Database(), function, "USER_2AUTH", nullptr);
    if (!SendAsync(m_globalInfo, request,
                   Mivo2AuthAlert(Database(), request.GetRequestID(), m_mivo2AuthOrig, m_mivo2Auth, EditedId(),
                                  function)))
        ShowError(korrin::link::LastError());
}

void CDlgUser::SaveMarketsPerm()
{
    if (m_marketsPerm == m_marketsPermOrig)
        return;
    CRequestInfo request(TYPE_USER_MP, Database(), Requests::ReplaceTable, "USER_MP", nullptr);
    if (!SendAsync(m_globalInfo, request,
                   MarketsPermAlert(Database(), request.GetRequestID(), m_marketsPerm, EditedId())))
        ShowError(korrin::link::LastError());
}

void CDlgUser::SaveMarketsClientsPerm()
{
    if (m_marketsClientsPerm == m_marketsClientsPermOrig)
        return;
    m_marketsClientsPerm.m_userId = EditedId();
    if (!korrin::ReplaceUserMarketClientPerms(m_marketsClientsPerm, m_globalInfo))
        ShowError(korrin::link::LastError());
}

void CDlgUser::SaveMsgGroup()
{
    if (m_msgGroup == m_msgGroupOrig)
        return;
    CRequestInfo request(TYPE_MSG_GROUP, Database(), Requests::UpdateTable, "MSG_GROUP", nullptr);
    if (!SendAsync(m_globalInfo, request, MsgGroupAlert(Database(), request.GetRequestID(), m_msgGroup, EditedId())))
        ShowError(korrin::link::LastError());
}

// Replaces the module rows of the user as a whole, so all modules are written out again as soon as
// one of the three sets differs.
void CDlgUser::SaveModules()
{
    if (m_clientModules == m_clientModulesOrig && m_techModules == m_techModulesOrig &&
        m_moduleRights3 == m_moduleRights3Orig)
        return;
    const int user = EditedId();
    // Modules and permissions of another owner are not the user's own and must not be stored under
    // this user. Those with the empty identifier belong to the card's user as well.
    auto owned = [user](int owner) { return owner == user || owner == korrin::EMPTY_ROW_ID; };
    CAlert rows;
    for (const korrin::ModulesSet* modules : {&m_clientModules, &m_techModules, &m_moduleRights3})
        for (const CInfoMivoModule& module : *modules)
        {
            if (!owned(module.m_userId))
                continue;
            CAlert row;
            // The module itself goes out as permission 0, followed by one row for each permission
            // the user owns. A module with own permissions 4 and 9 gives three rows: 0, 4 and 9.
            row << Pair("MODULE_ID", module.m_moduleId) << Pair("MODULE_TYPE", module.m_moduleType)
                << Pair("PERM_ID", 0) << Pair("VALUE", module.m_value);
            rows << row;
            for (const auto& [permId, perm] : module.m_perms)
            {
                if (!owned(perm.m_userId))
                    continue;
                CAlert permRow;
                permRow << Pair("MODULE_ID", module.m_moduleId) << Pair("MODULE_TYPE", module.m_moduleType)
                        << Pair("PERM_ID", permId) << Pair("VALUE", perm.m_value);
                rows << permRow;
            }
        }
    CRequestInfo request(TYPE_MODULES, Database(), Requests::ReplaceTable, "USER_PP", this);
    CAlert key;
    key << Pair("USER_ID", user);
    CAlert params;
    params << Pair("KEYROW", key) << Pair("TABLENAME", std::string("USER_PP")) << Pair("NEWROW", rows);
    CAlert alert;
    alert << Database() << std::string(Requests::ReplaceTable) << request.GetRequestID() << params;
    SendRecvSync(alert, request);
}

void CDlgUser::SaveTradeRoles()
{
    if (m_tradeRoles.Roles() == m_tradeRolesOrig)
        return;
    CRequestInfo request(TYPE_TRADE_ROLES, Database(), Requests::ReplaceTable, "TRADE_ROLES", nullptr);
    if (!SendAsync(m_globalInfo, request,
                   TradeRolesAlert(Database(), request.GetRequestID(), m_tradeRoles.Roles(), EditedId())))
        ShowError(korrin::link::LastError());
}

void CDlgUser::SaveMasterUid()
{
    if (m_masterUid == m_masterUidOrig)
        return;
    CRequestInfo request(TYPE_PARENTS, Database(), Requests::ReplaceTable, "PARENTS", nullptr);
    if (SendAsync(m_globalInfo, request, MasterUidAlert(Database(), request.GetRequestID(), m_masterUid, EditedId())))
    {
        // The two collections are brought up to date here without reading PARENTS again: the user
        // gets the master, and the master joins those who cannot be given one.
        if (!m_masterUid.IsNull())
        {
            m_parents[EditedId()] = m_masterUid.GetValue();
            m_noMasterUsers.insert(m_masterUid.GetValue());
        }
    }
    else
        ShowError(korrin::link::LastError());
}

// Name and organisation are kept in a table of persons with a key of its own, so they are sent
// apart from the user row and only when they differ.
void CDlgUser::SavePerson()
{
    if (m_record.Person == m_user.Person)
        return;
    const Mivo::CInfoPerson& person = m_record.Person;
    CRequestInfo request(5, Database(), Requests::UpdateTable, "PERSONS", this);
    CAlert row;
    row << Pair("ORG_ID", person.OrgId) << Pair("PERSON_LAST_NAME", std::string(person.Name.LastName))
        << Pair("PERSON_FIRST_NAME", std::string(person.Name.FirstName))
        << Pair("PERSON_MIDDLE_NAME", std::string(person.Name.MiddleName));
    CAlert key;
    key << Pair("PERSON_ID", person.PersonId);
    CAlert params;
    params << Pair("TABLENAME", std::string("PERSONS")) << Pair("NEWROW", row) << Pair("KEYROW", key);
    CAlert alert;
    alert << Database() << std::string(Requests::UpdateTable) << request.GetRequestID() << params;
    if (!SendAsync(m_globalInfo, request, alert))
        ShowError(korrin::link::LastError());
}

// ------------------------------------------------------------ cancel, switching

int CDlgUser::OnCancel()
{
    // Noted first, because the record is dropped below and the catalog has to know whether a new
    // row is being given up.
    const bool insert = IsInsertMode(nullptr);
    if (m_hasRecord && !insert)
        m_record = m_user;
    if (m_request != nullptr)
        m_request->SetData(nullptr);
    if (m_catalog != nullptr)
        m_catalog->DlgOnCancel(insert);
    m_hasRecord = false;
    m_user = Mivo::CInfoUser();
    FillHeader(nullptr);
    LoadSubTables(0);
    EnableControls(nullptr);
    // Reset last, so that the blank card does not count as changed when the next row is chosen.
    m_rightsChanged = false;
    Editor().SetChanged(false);
    return 1;
}

// Moves the card to another row. With unsaved changes it asks first, and false means that the card
// stayed where it was.
bool CDlgUser::SetInfo(const void* row, bool ask)
{
    if (m_hasRecord && ask && Connected() && (IsInsertMode(nullptr) || IsChanged(nullptr, nullptr)))
    {
        std::string title = m_catalog != nullptr ? m_catalog->GetCatalogTitle() : std::string();
        const int right = m_catalog != nullptr ? m_catalog->GetCatalogPermId() : RIGHT_USERS;
        const bool mayEdit = MyRolePerms::Instance().CanEdit(right, IsInsertMode(nullptr));
        // This default is the answer for someone without the right to modify: a message is shown,
        // and the edits are dropped as with "No".
        int answer = IDOK;
        if (mayEdit)
            answer = MessageBoxA(m_hWnd, korrin::FormatTextId(TEXT_ASK_SAVE, title.c_str()).c_str(),
                                 korrin::Text(TEXT_ATTENTION).c_str(), MB_YESNOCANCEL | MB_ICONWARNING);
        else
            MessageBoxA(m_hWnd, korrin::FormatTextId(TEXT_NO_MODIFY_RIGHT, title.c_str()).c_str(),
                        korrin::Text(TEXT_ATTENTION).c_str(), MB_OK | MB_ICONWARNING);
        bool keep = false;
        if (answer == IDOK || answer == IDNO)
            OnCancel();
        else if (answer == IDYES)
        {
            // Noted before saving, since a successful save ends insert mode; the placeholder row
            // then has to be removed from the catalog.
            const bool wasNew = IsInsertMode(nullptr);
            if (OnSave() != 0)
            {
                if (wasNew && m_catalog != nullptr)
                    m_catalog->DelEmptyRow();
            }
            else
                keep = true;
        }
        else
            keep = true;
        if (keep)
        {
            // The list already stands on the new row, so its selection is put back to the user
            // that is still being edited.
            if (m_catalog != nullptr && m_hasRecord)
                m_catalog->SetSelectedObject(IdRow(m_record.UserId), 0);
            SetFocus(m_hWnd);
            return false;
        }
    }
    ClearFields();
    // The request takes the new row before the card is filled, so code that asks for the current
    // row meanwhile gets the new one.
    if (m_request != nullptr)
        m_request->SetData(row);
    FillFieldsByInfo(row);
    EnableControls(row);
    return true;
}

// ---- security ----
korrin::card::CSecurityPage& CDlgUser::SecurityPage()
{
    // Created on first use, so callers always get an object. DetachPages tests the member itself
    // instead, to avoid creating the page just to detach it.
    if (m_security == nullptr)
        m_security = std::make_unique<korrin::card::CSecurityPage>(*this);
    return *m_security;
}

bool CDlgUser::SendKeyAlert(IRequestInfo& request, const CAlert& alert)
{
    return SendAsync(m_globalInfo, request, alert);
}

void CDlgUser::SaveRsaSecurName()
{
    // The function is learnt on a copy: the real build gives a new login
    // its user.
    std::string function;
    CInfoRsaSecurName probe = m_login;
    korrin::card::RsaSecurNameAlert(Database(), 0, probe, EditedId(), function);
    CRequestInfo request(60, Database(), function, "RSA_SECUR_NAME", this);
    CAlert alert = korrin::card::RsaSecurNameAlert(Database(), request.GetRequestID(), m_login, EditedId(), function);
    // Waits for the answer, because SaveSubTables reads the login again right afterwards and
    // should find the stored one.
    SendRecvSync(alert, request);
}

void CDlgUser::SaveRsaKeys()
{
    if (!m_hasRecord)
        return;
    // The key object builds the requests and compares the lists, while sending goes through the
    // card, so that registering and unregistering stay in one place.
    m_cardKeys.SaveRsaKeys(Database(), m_record, this,
                           [this](IRequestInfo& request, const CAlert& alert) { return SendKeyAlert(request, alert); });
}

void CDlgUser::SaveKeyLists()
{
    m_cardKeys.SaveKeyLists(Database(), EditedId(), this,
                            [this](IRequestInfo& request, const CAlert& alert)
                            { return SendKeyAlert(request, alert); });
}
// (end of security)
