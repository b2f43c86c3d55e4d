/*
 * Lists the trade roles, lets them be added, copied, edited and deleted, and finds out which
 * rights a set of roles gives together. The free functions in korrin::catalog hold the rules that
 * need no window: naming a copy, searching, and building, sending and reading the rights request;
 * the catalog calls them with its own role map and connection. Replies for the role panel are
 * passed to it before the base class sees them, and the conflict table goes into a store shared by
 * the whole process. Notices about changed roles or deleted users make the panel ask again for its
 * number of users.
 */
#include "common/catalogs/CatalogRolePerm.h"

#include "common/Vocabulary.h"
#include "common/panels/DlgRolePerm.h"
#include "kit/CatalogCommands.h"
#include "kit/KeyDelete.h"
#include "kit/Link.h"
#include "kit/ReferenceCatalog.h"
#include "kit/Services.h"

#include "Domain/AlertForm.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/rights/MyRolePerms.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
_COLUMN_PARAM g_columns[] = {
    {0, 0, 30, 1},
    {1, CCatalogRolePerm::TEXT_COLUMN_ID, 50, 1},
    {2, CCatalogRolePerm::TEXT_COLUMN_NAME, 200, 6},
    {3, CCatalogRolePerm::TEXT_COLUMN_DESCRIPTION, 600, 6},
};

// The menu items of the plug-in's texts (the core's table lacks Copy).
using korrin::catalog::MenuRow;
constexpr MenuRow MENU[] = {
    {CATALOG_COMMAND_ADD, 50127},
    {CCatalogRolePerm::COMMAND_COPY, CCatalogRolePerm::TEXT_COPY},
    {CATALOG_COMMAND_EDIT, 50143},
    {CATALOG_COMMAND_DELETE, 50128},
    {0, 0},
    {CATALOG_COMMAND_EXPORT, 50116},
};

constexpr const char* FILTER_ROLE_IDS = "TRADE_ROLES_IDS";
constexpr const char* ITEM_CONFLICT = "CONFLICT_EXISTS";
constexpr const char* ITEM_CLASSES = "USER_SP_SF_ST";
constexpr const char* ITEM_NEWS = "USER_NA";

// The store is a static member of the record class, so a change made through this reference is
// seen by every catalog and panel in the process.
Mivo::ConflictRolesInfo& Conflicts()
{
    return Mivo::CInfoRolePerm::m_conflictRolesInfo;
}

using korrin::refcat::CopyCell;
using korrin::refcat::Pair;

// The whole text as a decimal int; false for anything else (signs, spaces,
// trailing characters, values out of range).
bool WholeNumber(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    // Letting only digits and signs through keeps out leading spaces, which strtoll would skip
    // without complaint. Misplaced signs are caught afterwards by the end pointer: for "12-" it
    // stops at the sign, so the result is false.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+')
            return false;
    // Cleared first because strtoll sets errno on overflow but does not reset it on success; an
    // older error would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// The question's texts, with the name as an argument, never a format.
std::string DeleteQuestion(int id, const std::string& name)
{
    // The number is put in before the name, and the name last, so markers inside a name are not
    // searched for. A role with number 7 called "50%d" appears with its name unchanged. A marker
    // missing from the text is simply passed over.
    std::string text = korrin::Text(CCatalogRolePerm::TEXT_CONFIRM_DELETE);
    const std::string::size_type number = text.find("%d");
    if (number != std::string::npos)
        text.replace(number, 2, std::to_string(id));
    const std::string::size_type at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

// The rights panels ask the trade-roles catalog through this hook; the
// catalog's question does not depend on which catalog asks.
int PanelsRolesPermsRequest(const std::set<int>& ids, RolesPermsInfo& out)
{
    // Without services or connection object a null pointer is passed on, and RequestRolesPermsInfo
    // then reports no answer unless the set of identifiers is empty.
    korrin::Services* plugin = korrin::TheServices();
    CGlobalInfo* info = plugin != nullptr ? plugin->GetPluginGlobalInfo() : nullptr;
    return korrin::catalog::RequestRolesPermsInfo(info, ids, out).Packed();
}

void InstallPanelsRequest()
{
    // The constructor of each catalog comes through here, but only the first call touches the
    // hook.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Kept when someone installed one before us.
    korrin::rights::RolesPermsRequest previous = korrin::rights::SetRolesPermsRequest(&PanelsRolesPermsRequest);
    if (previous)
        korrin::rights::SetRolesPermsRequest(std::move(previous));
}
} // namespace

// ------------------------------------------------------------ free rules

namespace korrin::catalog
{
// Gives the source name followed by the smallest free number from 1 up. With "Trader", "Trader1",
// "Trader2" and "Trader4" present, a copy of "Trader" becomes "Trader3"; a copy of "Trader1" would
// become "Trader11".
std::string CopyName(const std::string& source, const std::map<int, Mivo::CInfoRolePerm>& roles)
{
    std::vector<long long> used;
    for (const auto& entry : roles)
    {
        const std::string& name = entry.second.Name;
        // A name no longer than the source has no suffix, so the source itself takes up no number.
        // The prefix is compared with regard to case.
        if (name.size() <= source.size() || name.compare(0, source.size(), source) != 0)
            continue;
        const std::string rest = name.substr(source.size());
        // Only a rest of digits alone is a suffix: "2a", "-1" or "+3" are not.
        if (!std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        long long value = 0;
        // A suffix of digits too long for the number type fails here and takes up no number.
        if (WholeNumber(rest, value))
            used.push_back(value);
    }
    // The search for a gap below relies on ascending order.
    std::sort(used.begin(), used.end());
    long long next = 1;
    for (long long value : used)
    {
        // Skips zero, since numbering starts at 1, and repeats such as "Trader1" beside
        // "Trader01". For 0, 1, 1, 3 the walk skips 0, moves on to 2 at the first 1, skips the
        // second and stops at 3, so 2 is free.
        if (value == 0 || value < next)
            continue;
        if (value != next)
            break;
        ++next;
    }
    return source + std::to_string(next);
}

// Mode 0 searches the identifiers, mode 1 the names, and mode 2 both by whole match; another mode
// finds nothing. Empty text is turned away first, because as a part of a name or number it would
// match every role.
std::set<int> FindRoles(const std::map<int, Mivo::CInfoRolePerm>& roles, const std::string& text, bool caseSensitive,
                        bool exact, int mode)
{
    std::set<int> found;
    if (text.empty())
        return found;
    auto byId = [&](bool whole)
    {
        if (!whole)
        {
            // Compares the decimal text, so "12" finds the roles 12, 112 and 120.
            for (const auto& entry : roles)
                if (std::to_string(entry.second.PermId).find(text) != std::string::npos)
                    found.insert(entry.second.PermId);
            return;
        }
        long long value = 0;
        // The range is checked before the narrowing cast, which could otherwise turn a large
        // number into the identifier of some other role. -1 is refused because it stands for a
        // role that has not been saved.
        if (!WholeNumber(text, value) || value < INT_MIN || value > INT_MAX || value == -1)
            return;
        const auto role = roles.find(static_cast<int>(value));
        if (role != roles.end())
            found.insert(role->second.PermId);
    };
    auto byName = [&](bool sensitive, bool whole)
    {
        // Without regard to case, both sides are lowered, the searched text once and each name in
        // turn.
        const std::string wanted = sensitive ? text : Lower(text);
        for (const auto& entry : roles)
        {
            const std::string name = sensitive ? entry.second.Name : Lower(entry.second.Name);
            if (whole ? name == wanted : name.find(wanted) != std::string::npos)
                found.insert(entry.second.PermId);
        }
    };
    switch (mode)
    {
    case 0:
        byId(exact);
        break;
    case 1:
        byName(caseSensitive, exact);
        break;
    case 2:
        // This mode ignores exact. The text "12" finds role 12 and a role named "12", but not role
        // 120; text that is not a number leaves only the name search.
        byId(true);
        byName(caseSensitive, true);
        break;
    default:
        break;
    }
    return found;
}

// Builds the message without sending it. The filter's name appears both beside the parameters and
// as the first field within them; for the roles 3 and 7 it is followed there by the counted list
// 2, 3, 7.
CAlert RolesPermsRequestAlert(const std::string& database, int number, const std::set<int>& roleIds)
{
    CAlert ids;
    ids << std::string(FILTER_ROLE_IDS);
    // The count and the identifiers in ascending order, as one counted list.
    DomainForm::WriteIntSet(ids, roleIds);
    CAlert params;
    params << ids;
    CAlert body;
    body << Pair(PARAM_TABLENAME, std::string(CCatalogRolePerm::TABLE_PERMS_INFO)) << Pair("FORCED", 1)
         << Pair("FILTER", std::string(FILTER_ROLE_IDS)) << Pair("FILTERPARAMS", params);
    CAlert alert;
    alert << database << std::string(Requests::GetTable) << number << body;
    return alert;
}

// Walks the items of the first row, each a key followed by its value, until the fields run out. An
// item replaces only its own parts of out, so a part whose item does not come keeps what the
// caller passed in.
RolesPermsAnswer ReadRolesPermsReply(CAlert& data, RolesPermsInfo& out)
{
    RolesPermsAnswer answer;
    std::string table;
    int first = 0;
    int count = 0;
    int second = 0;
    CAlert rows;
    data >> table >> first >> count >> second >> rows;
    CAlert items;
    rows >> items;
    while (items.get_fields_count() > 0)
    {
        std::string key;
        items >> key;
        // A conflict ends the walk with answered set and noConflict left unset. The caller must
        // look at both flags before using out.
        if (key == ITEM_CONFLICT)
        {
            answer.answered = true;
            return answer;
        }
        if (key == ITEM_CLASSES)
        {
            CAlert classes;
            items >> classes;
            out.perm.m_classPerms.clear();
            out.firm.m_firms.clear();
            out.tags.clear();
            int entries = 0;
            classes >> entries;
            for (int i = 0; i < entries; ++i)
            {
                CAlert entry;
                classes >> entry;
                int classId = 0;
                std::string letters;
                std::string firm;
                entry >> classId >> letters >> firm;
                Mivo::CInfoUserSeccTag tags;
                // The rest of an entry is pairs of tag and value: four fields left give two tags.
                // Asking for at least two keeps a single leftover field from being read as half a
                // pair.
                while (entry.get_fields_count() >= 2)
                {
                    Mivo::CInfoUserSeccTag::TagValue value;
                    entry >> value.TagId >> value.Value;
                    tags.Add(value);
                }
                // A class seen again keeps its first entry.
                out.perm.m_classPerms.emplace(classId, CLASS_PERMS(classId, letters));
                out.firm.m_firms.emplace(classId, CInfoUserSecFirm::CLASS_FIRMID_CLIENT_CODE(classId, firm, ""));
                out.tags.emplace(classId, std::move(tags));
            }
        }
        else if (key == ITEM_NEWS)
        {
            CAlert news;
            items >> news;
            out.news.m_agencies.clear();
            // The view setting stands before the count of agencies, so the reads have to stay in
            // this order.
            news >> out.newsView;
            // The agencies are one counted list: a count and the codes.
            unsigned agencies = 0;
            news.get_field(&agencies);
            for (unsigned i = 0; i < agencies; ++i)
            {
                std::string code;
                news.get_field(&code);
                out.news.m_agencies.insert(code);
            }
        }
        else
        {
            // An item of a later server: its value's shape is unknown, so
            // the walk ends with what was read.
            break;
        }
    }
    // A reply without any items also arrives here and counts as answered without conflict.
    answer.answered = true;
    answer.noConflict = true;
    return answer;
}

RolesPermsAnswer RequestRolesPermsInfo(CGlobalInfo* globalInfo, const std::set<int>& roleIds, RolesPermsInfo& out)
{
    if (roleIds.empty())
    {
        // No roles means no rights. The answer is given on the spot with out reset, even when
        // there is no connection.
        out = RolesPermsInfo();
        return {true, true};
    }
    if (globalInfo == nullptr || !globalInfo->Connected())
        return {};
    CRequestInfo request(CCatalogRolePerm::CATALOG_TYPE, korrin::MAIN_DATABASE, Requests::GetTable,
                         CCatalogRolePerm::TABLE_PERMS_INFO, nullptr);
    request.SetRequestID(GetUniqueRequestNumber());
    const CAlert alert = RolesPermsRequestAlert(korrin::MAIN_DATABASE, request.GetRequestID(), roleIds);
    void* reply = nullptr;
    std::int32_t size = 0;
    // A failed exchange does not by itself prove that reply is null, so the buffer is handed to
    // FreeReply on this path too.
    if (!link::SendRecv(alert, SEND_TIMEOUT_MS, &reply, &size) || reply == nullptr)
    {
        link::FreeReply(reply);
        return {};
    }
    RolesPermsAnswer answer;
    try
    {
        auto* plugin = dynamic_cast<CPluginZNT*>(globalInfo->GetPluginInfo());
        // The body is read when CheckAllertForError returns true or when there is no plug-in
        // object to ask. Otherwise the answer stays at its default, which means not answered.
        if (plugin == nullptr || plugin->CheckAllertForError(static_cast<char*>(reply), size))
        {
            CAlert data = CPluginZNT::ReplyBody(static_cast<const char*>(reply), size);
            answer = ReadRolesPermsReply(data, out);
        }
    }
    catch (const std::exception&)
    {
        // A reply that cannot be read is no answer; the caller says so.
        answer = {};
    }
    // Both the normal path and the catch block lead here, so the buffer is released once, after
    // its last use by the reader.
    link::FreeReply(reply);
    return answer;
}
} // namespace korrin::catalog

// ------------------------------------------------------------ the catalog

CCatalogRolePerm::CCatalogRolePerm(CGlobalInfo* globalInfo, bool queryNow)
    : TCatalogBase(globalInfo, CATALOG_TYPE, nullptr, queryNow, false),
      m_conflictsRequest(CATALOG_TYPE, "", "", "", nullptr)
{
    // Table name and origin are what OnGetTableReply later recognises the conflict reply by. Both
    // must be set before LoadConflicts sends the request at the end of this constructor.
    m_conflictsRequest.SetTableName(TABLE_CONFLICTS);
    m_conflictsRequest.SetFrom(Sender());
    m_rolesSubscription = Hub::Instance().Subscribe(HUB_TRADE_ROLES, this, &CCatalogRolePerm::OnTradeRolesChange);
    m_usersSubscription = Hub::Instance().Subscribe(HUB_USERS, this, &CCatalogRolePerm::OnUsersChange);
    InstallPanelsRequest();
    LoadConflicts();
}

CCatalogRolePerm::~CCatalogRolePerm()
{
    // The subscriptions were made with this object as the receiver; left in place, a later notice
    // would call a destroyed catalog.
    if (m_rolesSubscription)
        Hub::Instance().Unsubscribe(HUB_TRADE_ROLES, m_rolesSubscription);
    if (m_usersSubscription)
        Hub::Instance().Unsubscribe(HUB_USERS, m_usersSubscription);
    m_rolesSubscription = nullptr;
    m_usersSubscription = nullptr;
}

void CCatalogRolePerm::LoadConflicts()
{
    // Loaded once per process: a loaded store counts as asked, since its
    // reader clears the asked flag.
    Mivo::ConflictRolesInfo& store = Conflicts();
    if (store.IsQueried() || store.IsLoaded() || !m_globalInfo)
        return;
    store.Clear();
    // The asked flag is set only when the request went out, so after a failure the next
    // QueryCatalog tries again.
    if (m_globalInfo->QueryCatalog(&m_conflictsRequest, false, nullptr, 1))
        store.SetQueried();
}

void CCatalogRolePerm::QueryCatalog(bool forced)
{
    LoadConflicts();
    CCatalog::QueryCatalog(forced);
}

bool CCatalogRolePerm::IsCatalogType(int type)
{
    return type == 1 || type == 2 || type == 4 || type == 69;
}

bool CCatalogRolePerm::IsOwnRequest(const IRequestInfo* request)
{
    // The origin is tested for null before the comparison, so that a request without an origin is
    // not taken for the conflict request.
    if (request != nullptr && request->GetFrom() != nullptr && request->GetFrom() == m_conflictsRequest.GetFrom())
        return true;
    return TCatalogBase::IsOwnRequest(request);
}

void CCatalogRolePerm::OnModifyReply(const IRequestInfo* reply)
{
    TCatalogBase::OnModifyReply(reply);
    if (reply == nullptr || reply->GetFunction() != korrin::catalog::FUNCTION_DELETE)
        return;
    // The conflict store is loaded once and would go on naming the deleted role. Reply data that
    // is not a role record makes the cast give null and is passed over.
    if (const auto* role = dynamic_cast<const Mivo::CInfoRolePerm*>(static_cast<const IDomain*>(reply->GetData())))
        Conflicts().DeleteConflictInfoForRole(role->PermId);
}

// ---- rolerights: the role panel ----
CDlgCatalog* CCatalogRolePerm::GetDlgEdit()
{
    if (!m_dlgEdit && ListWindow())
        m_dlgEdit = new CDlgRolePerm(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}

bool CCatalogRolePerm::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr)
        return false;
    // The panel is compared twice because, with several base classes, the address of its CDlg part
    // can differ from that of the whole object, and the origin is a bare pointer that may hold
    // either.
    if (m_dlgEdit != nullptr && request->GetFrom() != nullptr &&
        (request->GetFrom() == static_cast<const void*>(m_dlgEdit) ||
         request->GetFrom() == static_cast<const CDlg*>(m_dlgEdit)))
        if (auto* panel = dynamic_cast<CDlgRolePerm*>(m_dlgEdit))
        {
            panel->OnRolePermsReply(request, count, rows);
            // Remembered for the next Fill: this reply brought nothing for the role list, so that
            // call has no rows to renew.
            m_panelAnswer = true;
            return true;
        }
    if (request->GetTableName() == TABLE_CONFLICTS)
    {
        // A conflict table asked for by another sender is left alone.
        if (request->GetFrom() != Sender())
            return false;
        CAlert conflicts;
        rows >> conflicts;
        Mivo::ConflictRolesInfo read;
        read.FromAlert(conflicts);
        // Read aside first: a reply that breaks off leaves the store whole.
        Conflicts() = std::move(read);
        // Returns false although the reply was used, since it changed no rows of this catalog.
        return false;
    }
    return TCatalogBase::OnGetTableReply(request, rows, count);
}

void CCatalogRolePerm::Fill()
{
    if (m_panelAnswer)
    {
        // The mark holds for one call only; left standing, it would keep the list from ever being
        // filled again.
        m_panelAnswer = false;
        return;
    }
    TCatalogBase::Fill();
}
// (end of rolerights)

void CCatalogRolePerm::OnTradeRolesChange(const ChangeNotification* notification)
{
    // Of the role notices only an update leads to a new count, and of the user notices below only
    // a deletion; the others are ignored.
    if (notification != nullptr && notification->GetActionType() == ChangeNotification::_UPDATE)
        RequeryUsersInRole();
}

void CCatalogRolePerm::OnUsersChange(const ChangeNotification* notification)
{
    if (notification != nullptr && notification->GetActionType() == ChangeNotification::_DELETE)
        RequeryUsersInRole();
}

void CCatalogRolePerm::RequeryUsersInRole()
{
    auto* panel = dynamic_cast<CDlgRolePerm*>(m_dlgEdit);
    // The cast gives null both when no panel has been made and when the dialog is of another type,
    // so this one test covers the two cases.
    if (panel == nullptr)
        return;
    const int roleId = panel->WorkingRecord().PermId;
    // A role with identifier -1 has not been saved yet, so there is no number to ask for.
    if (roleId != -1)
        CDlgRolePerm::QueryNumUsersInRole(panel, roleId);
}

int CCatalogRolePerm::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns)
        *columns = g_columns;
    return static_cast<int>(sizeof g_columns / sizeof g_columns[0]);
}

int CCatalogRolePerm::CompareRows(long first, long second, int, _SORTFIELD*)
{
    return korrin::catalog::CompareByUniqueKey<Mivo::CInfoRolePerm>(first, second);
}

double CCatalogRolePerm::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    const auto* role = static_cast<const Mivo::CInfoRolePerm*>(row);
    // The empty row kept for a new role has identifier -1; its cells stay blank instead of showing
    // that number.
    if (role == nullptr || role->PermId == -1)
        return 0;
    switch (columnId)
    {
    case 1:
        CopyCell(std::to_string(role->PermId), buffer, size);
        // The identifier is returned as a number as well as written as text; the text columns
        // return 0.
        return role->PermId;
    case 2:
        CopyCell(role->Name, buffer, size);
        return 0;
    case 3:
        CopyCell(role->Value, buffer, size);
        return 0;
    default:
        return 0;
    }
}

bool CCatalogRolePerm::IsEnableMenuItem(int command)
{
    if (command != COMMAND_COPY)
        return TCatalogBase::IsEnableMenuItem(command);
    if (!m_globalInfo || !m_globalInfo->Connected())
        return false;
    const void* selected = SelectedObject();
    // Copying needs a real selected role, so the empty row does not count, and in addition the
    // right to edit. The other commands are decided by the base class.
    return selected != nullptr && !IsEmptyRow(selected) && MyRolePerms::Instance().CanEdit(GetCatalogPermId(), true);
}

int CCatalogRolePerm::ShowContextMenu(const void*)
{
    return korrin::catalog::TrackContextMenu(ListWindow(), MENU,
                                             [this](int command) { return IsEnableMenuItem(command); });
}

void CCatalogRolePerm::OnListContextMenu(int row, int, int code)
{
    const void* object = nullptr;
    const int command = korrin::catalog::ContextMenuCommand(*this, row, code, &EmptyRow(), object);
    if (command == COMMAND_COPY)
        CopyRole(static_cast<const Mivo::CInfoRolePerm*>(object));
    else
        korrin::catalog::RunCatalogCommand(*this, command, row);
}

void CCatalogRolePerm::OnRowAdd()
{
    Mivo::CInfoRolePerm record;
    auto* panel = dynamic_cast<CDlgRolePerm*>(GetDlgEdit());
    if (panel == nullptr)
        return;
    // The add dialog comes first and the empty row last, so that cancelling, or a panel that
    // refuses the record, leaves no stray row in the list.
    if (!panel->ShowAddRolePerm(record))
        return;
    if (!panel->SetInfo(&record, true, true))
        return;
    AddEmptyRow();
    if (panel->GetHwnd())
        SetFocus(GetParent(panel->GetHwnd()));
    // Done after the panel has taken the new record, so that the reset applies to the new role and
    // not to the one shown before.
    panel->ResetRolePerms();
}

void CCatalogRolePerm::CopyRole(const Mivo::CInfoRolePerm* source)
{
    if (source == nullptr || IsEmptyRow(source))
        return;
    Mivo::CInfoRolePerm copy(*source);
    // The key -1 turns the duplicate into a new role; with the old key it would still be the
    // source role.
    copy.SetUniqueKey(-1);
    copy.Name = korrin::catalog::CopyName(source->Name, m_objects);
    auto* panel = dynamic_cast<CDlgRolePerm*>(GetDlgEdit());
    if (panel == nullptr || !panel->ShowAddRolePerm(copy))
        return;
    RolesPermsInfo rights;
    // The rights must be read out before SetInfo gives the panel the new record, and they are put
    // back at the end.
    panel->GetRolesPermsInfo(rights);
    if (!panel->SetInfo(&copy, true, true))
        return;
    AddEmptyRow();
    if (panel->GetHwnd())
        SetFocus(GetParent(panel->GetHwnd()));
    // Rights records carry the role's identifier as their user identifier, so both parts get -1 to
    // match the copy's own key.
    rights.perm.m_userId = -1;
    rights.firm.m_userId = -1;
    panel->SetRolesPermsInfo(rights, true);
}

void CCatalogRolePerm::OnRowDelete(int row)
{
    if (!m_wndTable)
        return;
    const auto* role = static_cast<const Mivo::CInfoRolePerm*>(m_wndTable->GetObjectA(row));
    // A row without a record and the empty row are passed over before any question is asked.
    if (role == nullptr || IsEmptyRow(role))
        return;
    const std::string text = DeleteQuestion(role->PermId, role->Name);
    if (MessageBoxA(HWnd(), text.c_str(), korrin::Text(korrin::catalog::TEXT_ATTENTION).c_str(),
                    MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    DeleteRole(*role);
}

void CCatalogRolePerm::DeleteRole(const Mivo::CInfoRolePerm& role)
{
    if (!m_request || !m_globalInfo)
        return;
    // The row's own role, for the keys and for the reply that removes it.
    m_request->SetFrom(Sender());
    // The role's identifier travels under USER_ID, and IS_TRADE_ROLE 1 goes with it to say that
    // the number is a role's; the two keys belong together.
    m_request->SetKey("USER_ID", role.PermId);
    m_request->SetKey("IS_TRADE_ROLE", 1);
    korrin::catalog::SendKeyDelete(*m_globalInfo, *m_request, &role, TABLE_NAME);
}

void CCatalogRolePerm::FindRoles(std::set<int>& result, const std::string& text, bool caseSensitive, bool exact,
                                 int mode) const
{
    // The result is replaced, not added to, so whatever the caller's set held before is gone.
    result = korrin::catalog::FindRoles(m_objects, text, caseSensitive, exact, mode);
}

korrin::catalog::RolesPermsAnswer CCatalogRolePerm::RequestRolesPermsInfo(const std::set<int>& roleIds,
                                                                          RolesPermsInfo& out)
{
    return korrin::catalog::RequestRolesPermsInfo(m_globalInfo, roleIds, out);
}
