/*
 * Loads the administrative roles in a chain of table replies, shows them in a list and sends their
 * changes to the server. Each reply fills part of m_roles and asks for the next table; only the
 * end of the chain marks the data loaded, and Fill shows nothing before that. Saving goes the
 * other way: the role row first, then the replacements of its holders, classes and rights, keyed
 * by the role's number. The stored roles are not changed when a request is sent but when its reply
 * reaches OnModifyReply. The list is filled from m_roles, so its rows are cleared before the map
 * is.
 */
#include "rights/CatalogUsersRoles.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "kit/ReferenceCatalog.h"
#include "rights/DlgUsersRoles.h"
#include "common/Vocabulary.h"
#include "kit/Services.h"

#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace
{
// The first field is the column id that GetCellData answers to: 1 is the role's name, 2 its
// holders. Column 0 gets no text there.
_COLUMN_PARAM g_columns[] = {
    {0, 0, 30, 1},
    {1, CCatalogUsersRoles::TEXT_COLUMN_NAME, 250, 6},
    {2, CCatalogUsersRoles::TEXT_COLUMN_USERS, 500, 6},
};

constexpr const char* SEND_NULL_ROLE = "Invalid argument in CCatalogUsersRoles::SendAlert.";
constexpr const char* BAD_TABLE = "Invalid tableName parameter value in "
                                  "CCatalogUsersRoles::SendAdditionalAlert.";

// The open roles catalogs, which follow the modules other plug-ins register.
std::set<CCatalogUsersRoles*>& OpenCatalogs()
{
    static std::set<CCatalogUsersRoles*> open;
    return open;
}

using korrin::refcat::Pair;

// The count rows of a reply that link a role to something else (a role,
// then its holder or class): take(role, linked) for each row of a known
// role; a row of another role is passed over.
template <class Roles, class Take>
void ForEachRoleLink(CAlert& rows, int count, Roles& roles, Take take)
{
    // The row is taken off the reply before the role is looked up, so a passed-over row still
    // moves the reading on to the next one.
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        int roleId = 0;
        int linked = 0;
        row >> roleId >> linked;
        const auto role = roles.find(roleId);
        if (role != roles.end())
            take(role->second, linked);
    }
}

// The key of one role, shared by the update, the deletion and the three replacements, so that they
// all name the role in the same way.
CAlert KeyRow(int roleId)
{
    CAlert key;
    key << Pair("ROLE_ID", roleId);
    return key;
}

std::set<int> PluginModules(CGlobalInfo* globalInfo)
{
    const korrin::Services* plugin = korrin::ServicesOf(globalInfo);
    return plugin ? plugin->RegisteredModules() : std::set<int>();
}

korrin::Services* PluginOf(CGlobalInfo* globalInfo)
{
    return korrin::ServicesOf(globalInfo);
}

using korrin::refcat::CopyCell;
} // namespace

const CInfoUsersRole& CCatalogUsersRoles::EmptyRole()
{
    // Never freed: a list that outlives static destruction may still show it.
    static const CInfoUsersRole* const empty = new CInfoUsersRole(NEW_ROLE_ID);
    return *empty;
}

CCatalogUsersRoles::CCatalogUsersRoles(CGlobalInfo* globalInfo, bool queryNow)
    : CCatalogUsersRoles(globalInfo, PluginModules(globalInfo), queryNow)
{
}

// EmptyRole is static, so it can be handed to the base before any member of this class exists. The
// catalog joins the open ones only once its model is built, since UpdateOpenCatalogs goes straight
// to that model.
CCatalogUsersRoles::CCatalogUsersRoles(CGlobalInfo* globalInfo, const std::set<int>& moduleMarks, bool queryNow)
    : CCatalogPlugin<33>(globalInfo, &EmptyRole(), TABLE_ROLES, queryNow, nullptr), m_model(moduleMarks, globalInfo)
{
    OpenCatalogs().insert(this);
}

CCatalogUsersRoles::~CCatalogUsersRoles()
{
    // Leaves the set first, so that a change of modules no longer finds a catalog that is being
    // taken apart.
    OpenCatalogs().erase(this);
    // The panel goes first: it unsubscribes from the model, which goes next.
    DestroyDialogs();
    ClearListRows();
    m_roles.clear();
    delete m_chainRequest;
}

void CCatalogUsersRoles::UpdateModuleIds(const std::set<int>& modules)
{
    m_model.SetModuleMarks(modules);
}

void CCatalogUsersRoles::UpdateOpenCatalogs(const std::set<int>& modules)
{
    // A copy: a catalog may close while it is told.
    const std::set<CCatalogUsersRoles*> open = OpenCatalogs();
    for (CCatalogUsersRoles* catalog : open)
        catalog->UpdateModuleIds(modules);
}

// Starts a fresh load. The data counts as not loaded until the chain ends, and the holders asked
// for earlier are forgotten, so they may be asked for once more. While the permissions are not yet
// initialized the query is sent all the same; the reply then decides what is shown.
void CCatalogUsersRoles::QueryCatalog(bool wait)
{
    SetDataLoaded(false);
    m_askedUsers.clear();
    if (MyRolePerms::Instance().IsInitialized() && !MyRolePerms::Instance().IsTarvel())
    {
        // The server refuses every table to an administrator it does not
        // count as a full one: asking would only raise its error box, and
        // the reply would be shown empty all the same.
        HWND list = ListWindow();
        ClearListRows();
        m_roles.clear();
        // Empty but loaded: Fill may run and shows no roles.
        SetDataLoaded(true);
        if (list)
            InvalidateRect(list, nullptr, TRUE);
        return;
    }
    CCatalog::QueryCatalog(wait);
}

// Keeps one chain request at a time: the previous one is deleted when the next table is asked for.
// The new one stays in m_chainRequest after the return, because its reply comes later; the
// destructor deletes the last.
void CCatalogUsersRoles::QueryNext(const char* table)
{
    if (!m_globalInfo)
        return;
    delete m_chainRequest;
    m_chainRequest = new CRequestInfo(m_request ? m_request->GetCatalogType() : CATALOG_TYPE,
                                      m_globalInfo->GetDataBaseName(), "", table, Sender());
    m_globalInfo->QueryCatalog(m_chainRequest, false, nullptr, 1);
}

// One step of the chain per call, chosen by the table's name: roles, holders, classes, rights. The
// order matters, since the later tables only add to roles already in m_roles. Drawing of a visible
// list is switched off at the first step and on again at the last one, or wherever the chain stops
// early.
bool CCatalogUsersRoles::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr)
        return false;
    // A copy of the name: QueryNext deletes the previous chain request, which may be the very one
    // this reply belongs to. The request must not be read after that call.
    const std::string table = request->GetTableName();
    HWND list = ListWindow();
    if (table == TABLE_ROLES)
    {
        if (list && IsWindowVisible(list))
            SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        ClearListRows();
        m_roles.clear();
        // Whatever rows came are left unread here, and the chain ends at once with an empty,
        // loaded catalog.
        if (!MyRolePerms::Instance().IsTarvel())
        {
            SetDataLoaded(true);
            if (list)
                SendMessageA(list, WM_SETREDRAW, TRUE, 0);
            return true;
        }
        for (int i = 0; i < count; ++i)
        {
            CAlert row;
            rows >> row;
            CInfoUsersRole role;
            row >> role.m_roleId >> role.m_roleName >> role.m_flags;
            // If an id comes twice, the later row wins.
            m_roles.insert_or_assign(role.m_roleId, role);
        }
        QueryNext(TABLE_USER_ROLES);
        return true;
    }
    if (table == TABLE_USER_ROLES)
    {
        korrin::Services* plugin = PluginOf(m_globalInfo);
        auto* users = plugin ? dynamic_cast<CCatalogMivoUsers*>(plugin->SharedUsersCatalog(1)) : nullptr;
        // Gives up the load: the list may draw again, but the data stays marked as not loaded, so
        // Fill does nothing until a new query succeeds.
        auto stop = [&]
        {
            if (list)
                SendMessageA(list, WM_SETREDRAW, TRUE, 0);
            return false;
        };
        if (users == nullptr || !users->IsDataLoaded())
            return stop();
        // A set, so a user who holds several roles is asked for once.
        std::set<int> holders;
        ForEachRoleLink(rows, count, m_roles,
                        [&](CInfoUsersRole& role, int userId)
                        {
                            role.m_users.insert(userId);
                            holders.insert(userId);
                        });
        if (!users->RequestMissingUsers(std::vector<int>(holders.begin(), holders.end())))
            return stop();
        // Holders the server did not return stay in their roles (a save
        // replaces all of a role's holders, so dropping them here would
        // drop them from the server); the holders text leaves them out.
        m_askedUsers.insert(holders.begin(), holders.end());
        QueryNext(TABLE_ROLE_CLASSES);
        return true;
    }
    if (table == TABLE_ROLE_CLASSES)
    {
        ForEachRoleLink(rows, count, m_roles,
                        [](CInfoUsersRole& role, int classId)
                        {
                            // The values -2 and -1 are not classes but a scope that stands in
                            // place of a list. The last kind of row decides: 5, 7, -1 leaves scope
                            // -1 and no classes, while -1, 5 leaves scope 0 and class 5.
                            // SendAdditionalAlert relies on this when it writes a nonzero scope
                            // instead of the classes.
                            if (classId == -2 || classId == -1)
                            {
                                role.m_classes.clear();
                                role.m_classScope = classId;
                            }
                            else
                            {
                                role.m_classScope = 0;
                                role.m_classes.insert(classId);
                            }
                        });
        QueryNext(TABLE_ROLE_PERMS);
        return true;
    }
    if (table == TABLE_ROLE_PERMS)
    {
        // Collects the rights of every role in the reply, known or not, for the model. The roles
        // in m_roles get their own copies in the same pass.
        AllRolesPerms all;
        for (int i = 0; i < count; ++i)
        {
            CAlert row;
            rows >> row;
            UserPerm perm;
            perm.FromAlert(row);
            all[perm.GetRoleId()].insert_or_assign(perm.GetPermId(), perm);
            const auto role = m_roles.find(perm.GetRoleId());
            if (role != m_roles.end())
                role->second.m_perms.insert_or_assign(
                    perm.GetPermId(), UserPermData(perm.GetRoleId(), perm.GetPermId(), perm.GetValue()));
        }
        // The model has its rights before the data is marked loaded, so whoever waits for that
        // mark finds both in step.
        m_model.SetAllPerms(all);
        if (list)
            SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        SetDataLoaded(true);
        return true;
    }
    // Another table changes nothing and still counts as taken.
    return true;
}

// Brings m_roles up to date from the role attached to the request. An insert adds it, a delete
// removes it, and an existing role is overwritten only by the reply to the class replacement,
// which carries the whole role with its holders and rights. Replies to the role's update and to
// the other two replacements change nothing here.
void CCatalogUsersRoles::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr)
        return;
    const auto* role = static_cast<const CInfoUsersRole*>(reply->GetData());
    if (role == nullptr)
        return;
    const std::string table = reply->GetTableName();
    const std::string function = reply->GetFunction();
    if (table == TABLE_ROLES && function == korrin::catalog::FUNCTION_INSERT)
    {
        CInfoUsersRole copy(*role);
        // The role was sent without a server number. The new one has to reach its rights as well,
        // since each of them carries the role's id.
        copy.SetRoleIdAndUpdateItInPerms(reply->GetNewRowID());
        // SendAlert reads this number to key the replacements that follow. Inserts by other
        // senders must not set it.
        if (IsOwnSender(reply->GetFrom()))
            m_insertedId = copy.m_roleId;
        // A role already stored under this number is kept as it is, and the list is told only of a
        // real addition.
        const auto inserted = m_roles.emplace(copy.m_roleId, copy);
        if (inserted.second)
            AfterUpdateInfo(reply, &inserted.first->second);
        return;
    }
    if (table == TABLE_ROLES && function == korrin::catalog::FUNCTION_DELETE)
    {
        EraseStored(m_roles, role->m_roleId, reply);
        return;
    }
    if (table == TABLE_ROLE_CLASSES && function == FUNCTION_REPLACE)
    {
        const auto found = m_roles.find(role->m_roleId);
        if (found == m_roles.end())
            return;
        found->second = *role;
        AfterUpdateInfo(reply, &found->second);
    }
}

void CCatalogUsersRoles::Fill()
{
    if (IsDataLoaded())
        FillList(m_roles, true, false);
}

void CCatalogUsersRoles::Clear()
{
    ClearListRows();
    CCatalog::Clear();
    m_roles.clear();
}

bool CCatalogUsersRoles::IsOwnRequest(const IRequestInfo* request)
{
    if (request == nullptr)
        return false;
    const std::string table = request->GetTableName();
    return table == TABLE_ROLES || table == TABLE_USER_ROLES || table == TABLE_ROLE_CLASSES ||
           table == TABLE_ROLE_PERMS;
}

// The panel is made on the first call and kept for later ones. Without a list window there is
// none, so callers must expect null.
CDlgCatalog* CCatalogUsersRoles::GetDlgEdit()
{
    if (!ListWindow())
        return nullptr;
    if (!m_dlgEdit)
        m_dlgEdit = new CDlgUsersRoles(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}

CDlgFilters* CCatalogUsersRoles::GetDlgFilters()
{
    return PlainFilters();
}

void CCatalogUsersRoles::OnRowDelete(int row)
{
    if (!m_wndTable)
        return;
    const auto* role = static_cast<const CInfoUsersRole*>(m_wndTable->GetObjectA(row));
    // The empty new row stands for no role on the server, so there is nothing to delete.
    if (role == nullptr || IsEmptyRow(role))
        return;
    // The name is an argument of the text, never a format.
    std::string text = korrin::Text(TEXT_CONFIRM_DELETE);
    // Only the first %s is replaced, and a text without one is shown unchanged. A role called
    // "50%s" therefore appears just so.
    const std::string::size_type at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, role->m_roleName);
    if (text.size() > 511)
        text.resize(511);
    if (MessageBoxA(ListWindow(), text.c_str(), korrin::Text(korrin::catalog::TEXT_ATTENTION).c_str(),
                    MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    CInfoUsersRole copy(*role);
    // The deletion is keyed by the role's number alone, so the holders and classes need not travel
    // with the copy.
    copy.m_users.clear();
    copy.m_classes.clear();
    if (!m_globalInfo || !m_request)
        return;
    const std::string database = m_globalInfo->GetDataBaseName();
    CRequestInfo request(CATALOG_TYPE, database, korrin::catalog::FUNCTION_DELETE, TABLE_ROLES, Sender());
    request.SetData(&copy);
    const CAlert alert =
        korrin::catalog::BuildKeyDeleteAlert(database, request.GetRequestID(), TABLE_ROLES, KeyRow(copy.m_roleId));
    // The role stays in m_roles for now; it goes when the reply to this deletion reaches
    // OnModifyReply.
    korrin::catalog::SendModifyRequest(m_globalInfo, request, alert, false, nullptr);
}

// Saves a role in up to four requests: its own row, then the holders, classes and rights. The
// replacements need the role's number, which for a new role is known only from the first reply, so
// the role row must be answered before they are sent.
void CCatalogUsersRoles::SendAlert(const void* row)
{
    if (row == nullptr)
        throw std::runtime_error(SEND_NULL_ROLE);
    // Cleared first, so that every early return below reads as a save that was not taken.
    m_lastSaved = false;
    if (!m_globalInfo || !m_request)
        return;
    const auto& role = *static_cast<const CInfoUsersRole*>(row);
    const std::string function = m_request->GetFunction();
    const std::string database = m_globalInfo->GetDataBaseName();
    CRequestInfo request(CATALOG_TYPE, database, function, TABLE_ROLES, Sender());
    request.SetData(&role);
    const CAlert alert = BuildRoleAlert(database, function, request.GetRequestID(), role);
    // Reset before sending, because OnModifyReply fills it in from the reply. A number left from
    // an earlier insert would send this role's holders to that other role.
    m_insertedId = NEW_ROLE_ID;
    bool parsed = false;
    if (!korrin::catalog::SendModifyRequest(m_globalInfo, request, alert, true, &parsed) || !parsed)
        return;
    if (function != korrin::catalog::FUNCTION_INSERT && function != korrin::catalog::FUNCTION_UPDATE)
        return;
    // The caller's role is const, so the new number goes into a copy, which the replacements use
    // as their key.
    CInfoUsersRole copy(role);
    if (function == korrin::catalog::FUNCTION_INSERT && m_insertedId != NEW_ROLE_ID)
        copy.SetRoleIdAndUpdateItInPerms(m_insertedId);
    // Stops at the first failure: if the holders are refused, neither the classes nor the rights
    // are sent.
    m_lastSaved = SendAdditionalAlert(TABLE_USER_ROLES, copy) && SendAdditionalAlert(TABLE_ROLE_CLASSES, copy) &&
                  SendAdditionalAlert(TABLE_ROLE_PERMS, copy);
}

CAlert CCatalogUsersRoles::BuildRoleAlert(const std::string& database, const std::string& function, int number,
                                          const CInfoUsersRole& role)
{
    CAlert newRow;
    newRow << Pair("ROLE_NAME", role.m_roleName) << Pair("FLAGS", role.m_flags);
    CAlert parameters;
    parameters << Pair(korrin::catalog::PARAM_NEWROW, newRow);
    // Only an update names an existing role. An insert goes without a key, and its number comes
    // back in the reply.
    if (function == korrin::catalog::FUNCTION_UPDATE)
        parameters << Pair(korrin::catalog::PARAM_KEYROW, KeyRow(role.m_roleId));
    parameters << Pair(korrin::catalog::PARAM_TABLENAME, std::string(TABLE_ROLES));
    CAlert alert;
    alert << database << function << number << parameters;
    return alert;
}

// Builds the full set of rows for one table and sends it as a replacement, so a row left out here
// is a row removed. A role without holders sends an empty set.
bool CCatalogUsersRoles::SendAdditionalAlert(const std::string& table, const CInfoUsersRole& role)
{
    CAlert rows;
    if (table == TABLE_USER_ROLES)
    {
        for (int user : role.m_users)
            rows << Pair("USER_ID", user);
    }
    else if (table == TABLE_ROLE_CLASSES)
    {
        // The reverse of the loading step: scope -1 gives the single row -1, while scope 0 with
        // classes 5 and 7 gives two rows.
        if (role.m_classScope != 0)
            rows << Pair("SECURITY_CLASS_ID", role.m_classScope);
        else
            for (int classId : role.m_classes)
                rows << Pair("SECURITY_CLASS_ID", classId);
    }
    else if (table == TABLE_ROLE_PERMS)
    {
        for (const auto& [right, perm] : role.m_perms)
        {
            CAlert one;
            // The number is taken from the role and the right from the map's key, not from the
            // stored data, so the rights of a newly numbered role go out under its new number.
            UserPerm(role.m_roleId, right, perm.m_value).ToAlert(one);
            rows << one;
        }
    }
    else
        throw std::invalid_argument(BAD_TABLE);
    if (!m_globalInfo)
        return false;
    const std::string database = m_globalInfo->GetDataBaseName();
    CRequestInfo request(CATALOG_TYPE, database, FUNCTION_REPLACE, table, Sender());
    // OnModifyReply gets this role back with the reply and stores it when the classes were
    // replaced.
    request.SetData(&role);
    CAlert parameters;
    parameters << Pair(korrin::catalog::PARAM_KEYROW, KeyRow(role.m_roleId))
               << Pair(korrin::catalog::PARAM_NEWROW, rows) << Pair(korrin::catalog::PARAM_TABLENAME, table);
    CAlert alert;
    alert << database << std::string(FUNCTION_REPLACE) << request.GetRequestID() << parameters;
    return korrin::catalog::SendModifyRequest(m_globalInfo, request, alert, false, nullptr);
}

// Works in two passes: first it finds the holders neither known nor yet asked for and fetches them
// in one request, then it writes the text from the user store. Drawing a cell or searching the
// list can therefore send a request.
std::string CCatalogUsersRoles::GetUsersText(const CInfoUsersRole& role, int limit)
{
    korrin::Services* plugin = PluginOf(m_globalInfo);
    auto* users = plugin ? dynamic_cast<CCatalogMivoUsers*>(plugin->SharedUsersCatalog(1)) : nullptr;
    if (users == nullptr || !users->IsDataLoaded())
        return {};
    std::vector<int> unasked;
    for (int id : role.m_users)
        if (m_askedUsers.count(id) == 0 && users->FindUserById(id, false) == nullptr)
            unasked.push_back(id);
    if (!unasked.empty())
    {
        if (!users->RequestMissingUsers(unasked))
            return {};
        // Marked only after the fetch succeeded, so after a failed one the next call tries again.
        m_askedUsers.insert(unasked.begin(), unasked.end());
    }
    std::string text;
    int written = 0;
    for (int id : role.m_users)
    {
        const Mivo::CInfoUser* user = users->FindUserById(id, false);
        if (user == nullptr)
            continue;
        // Checked only at a holder who is known, so unknown ones neither count nor bring the dots.
        // With limit 5, seven known holders give five entries and "...", and exactly five give no
        // dots.
        if (written == limit)
            return text + "...";
        if (written > 0)
            text += ", ";
        const Mivo::CInfoName& name = user->Person.Name;
        text += std::to_string(id) + " [" + name.LastName;
        if (name.FirstName[0] != '\0')
            text += std::string(" ") + name.FirstName;
        if (name.MiddleName[0] != '\0')
            text += std::string(" ") + name.MiddleName;
        text += "]";
        ++written;
    }
    return text;
}

// Finds a role by its holders as well as by what the base searches. Only the holders' text is
// raised to upper case here, so a pattern with lower-case letters finds none of them.
bool CCatalogUsersRoles::IsObjectInFilter(const void* row, const char* pattern, const void* filter)
{
    if (row == nullptr)
        return false;
    if (pattern == nullptr || *pattern == '\0')
        return CCatalog::IsObjectInFilter(row, pattern, filter);
    std::string users = GetUsersText(*static_cast<const CInfoUsersRole*>(row), USERS_IN_SEARCH);
    if (!users.empty())
        CharUpperBuffA(users.data(), static_cast<DWORD>(users.size()));
    if (users.find(pattern) != std::string::npos)
        return true;
    return CCatalog::IsObjectInFilter(row, pattern, filter);
}

int CCatalogUsersRoles::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns)
        *columns = g_columns;
    return static_cast<int>(sizeof g_columns / sizeof g_columns[0]);
}

// Orders by the role's number whichever column is asked for.
int CCatalogUsersRoles::CompareRows(long first, long second, int, _SORTFIELD*)
{
    return CompareRowKeys<CInfoUsersRole>(first, second, [](const CInfoUsersRole& role) { return role.m_roleId; });
}

bool CCatalogUsersRoles::Filter(const char* text, INT_PTR parameter)
{
    return CCatalogPlugin<33>::Filter(text, parameter, m_roles);
}

double CCatalogUsersRoles::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    // Cleared before any return, so the empty row and unknown columns show nothing instead of old
    // text.
    korrin::catalog::ClearCell(buffer, size);
    const auto* role = static_cast<const CInfoUsersRole*>(row);
    if (role == nullptr || role->m_roleId == NEW_ROLE_ID)
        return 0;
    if (columnId == 1)
        CopyCell(role->m_roleName, buffer, size);
    else if (columnId == 2)
        CopyCell(GetUsersText(*role, USERS_IN_CELL), buffer, size);
    return 0;
}

bool CCatalogUsersRoles::IsEnableMenuItem(int command)
{
    // A subbroker role cannot be deleted from the menu. The empty row and all other commands are
    // left to the base.
    if (command == COMMAND_DELETE)
        if (const auto* role = static_cast<const CInfoUsersRole*>(SelectedObject()))
            if (!IsEmptyRow(role) && role->IsSubbroker())
                return false;
    return CCatalog::IsEnableMenuItem(command);
}

std::string CCatalogUsersRoles::GetCatalogTitle()
{
    return korrin::Text(TEXT_TITLE);
}

// Goes through the roles by number, so of two with the same name the lower number is found. The
// pointer holds until that role is erased or the roles are cleared or reloaded.
const CInfoUsersRole* CCatalogUsersRoles::FindRoleByName(const std::string& name) const
{
    for (const auto& entry : m_roles)
        if (entry.second.m_roleName == name)
            return &entry.second;
    return nullptr;
}

void CCatalogUsersRoles::AddRow()
{
    CInfoUsersRole* role = new CInfoUsersRole(NEW_ROLE_ID);
    CDlgCatalog* panel = GetDlgEdit();
    if (panel != nullptr && panel->SetInfo(role, true))
    {
        AddEmptyRow();
        if (m_request)
            m_request->SetData(role);
        if (panel->GetHwnd())
            SetFocus(GetParent(panel->GetHwnd()));
    }
    // The role remains this method's own and is deleted whether or not the panel took it.
    delete role;
}

int CCatalogUsersRoles::EditRow(bool focus)
{
    if (!m_globalInfo || !m_globalInfo->Connected())
        return 0;
    const auto* selected = static_cast<const CInfoUsersRole*>(SelectedObject());
    if (selected == nullptr)
        return 0;
    // The panel gets a copy, so the stored role does not change while it is being edited.
    CInfoUsersRole* copy = new CInfoUsersRole(*selected);
    CDlgCatalog* panel = GetDlgEdit();
    if (panel != nullptr && panel->SetInfo(copy, true) && focus && panel->GetHwnd())
        SetFocus(GetParent(panel->GetHwnd()));
    delete copy;
    return 0;
}
