/*
 * Loads, shows and saves the values that decide which modules a user may use. QueryCatalog sends
 * the first of three requests, and OnGetTableReply sends the next one only after reading the reply
 * before it, because permissions and user values can be attached only to modules already in
 * m_modules. The list rows are addresses of records inside that set, so records are changed
 * through ChangeModule and the rows are dropped before the set is emptied. Edits leave through
 * SendAlert or SetAllShown, which both build the user's complete rows and send them as one
 * replacement. OnModifyReply then either updates the one record or starts the chain again.
 */
#include "common/catalogs/CatalogPluginModules.h"

#include "common/panels/DlgMivoModules.h"
#include "kit/CatalogCommands.h"
#include "kit/ReferenceCatalog.h"
#include "kit/RowvaneControl.h"
#include "kit/Text.h"

#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include <afx.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace
{
constexpr const char* FILTER_LANGUAGE = "LANG_ID";
constexpr const char* FILTER_USER = "USER";

// The first number of each entry is the column identifier that GetCellData switches on. Column 0
// has no text and no case there, so its cells stay blank.
_COLUMN_PARAM g_columns[] = {
    {0, 0, 30, 1},
    {1, CCatalogPluginModules::TEXT_TYPE, 100, 6},
    {2, CCatalogPluginModules::TEXT_DESCRIPTION, 300, 6},
    {3, CCatalogPluginModules::TEXT_AVAILABLE, 30, 6},
};

// The context menu in its order; command 0 is the separator.
using korrin::catalog::MenuRow;
constexpr MenuRow MENU_ROWS[] = {
    {CATALOG_COMMAND_EDIT, CCatalogPluginModules::TEXT_EDIT},
    {CCatalogPluginModules::COMMAND_ENABLE_ALL, CCatalogPluginModules::TEXT_ENABLE_ALL},
    {CCatalogPluginModules::COMMAND_DISABLE_ALL, CCatalogPluginModules::TEXT_DISABLE_ALL},
    {0, 0},
    {CATALOG_COMMAND_EXPORT, CCatalogPluginModules::TEXT_EXPORT},
};

// Both numbers must match as a pair: type 1905 with identifier 1076 is not particular. The three
// readers use this test to decide whether a change to m_modules may be repeated in m_particular.
bool IsParticular(int type, int id)
{
    return (type == 1905 && id == 1072) || (type == 1607 && id == 1076);
}

using korrin::refcat::Pair;

// The element of the set with that identifier and type changed in place:
// taken out and put back, so that its node (which the list points at) stays.
template <class Change>
bool ChangeModule(std::set<CInfoMivoModule>& modules, int id, int type, Change change)
{
    // Identifier and type are enough for the lookup, since the set is kept by that pair; the other
    // fields of the key stay at their defaults.
    CInfoMivoModule key;
    key.m_moduleId = id;
    key.m_moduleType = type;
    auto found = modules.find(key);
    if (found == modules.end())
        return false;
    // Elements of a std::set are const, so the value can be written only through a node handle.
    // Moving the node back allocates and copies nothing, and pointers to the record taken earlier
    // are valid again after the insertion.
    auto node = modules.extract(found);
    // The change must leave identifier and type as they are. A key equal to that of another record
    // would keep the node from going back in, and the record would be destroyed together with its
    // handle.
    change(node.value());
    modules.insert(std::move(node));
    return true;
}

void CopyCell(const std::string& text, char* buffer, unsigned size)
{
    if (buffer == nullptr || size == 0)
        return;
    // Longer text is cut to size - 1 characters and always terminated. The text is an argument and
    // not the format, so a percent sign in a description is shown as it is.
    std::snprintf(buffer, size, "%s", text.c_str());
}

// The module and every permission of it held by user.
void TakeForUser(CInfoMivoModule& module, int user)
{
    // Module and permissions are stamped separately because BuildUserRows tests the owner of each
    // on its own; a permission left with another owner would be missing from the saved rows.
    module.m_userId = user;
    for (auto& [id, perm] : module.m_perms)
        perm.m_userId = user;
}
} // namespace

CCatalogPluginModules::CCatalogPluginModules(CGlobalInfo* globalInfo, int userId, int spare)
    : CCatalogPlugin<30>(globalInfo, nullptr, TABLE_NAME, false, nullptr), m_userId(userId), m_spare(spare)
{
}

CCatalogPluginModules::~CCatalogPluginModules()
{
    ClearListRows();
}

bool CCatalogPluginModules::Send(int type, const char* table, _CATALOG_FILTER& filter)
{
    if (m_globalInfo == nullptr)
        return false;
    // Sender() as the origin is what IsOwnRequest and OnGetTableReply compare later, and the type
    // tells them which step of the chain a reply belongs to.
    CRequestInfo request(type, "MIVO", "", table, Sender());
    return m_globalInfo->QueryCatalog(&request, m_wait, &filter, 1);
}

namespace
{
// Builds a filter with a single key and value. For the default user the last step of the chain
// gets the filter USER with USER_ID = -1.
_CATALOG_FILTER OneValueFilter(const char* name, const char* key, int value)
{
    _CATALOG_FILTER filter;
    filter.name = name;
    CAlert params;
    params << Pair(key, value);
    filter.params = std::move(params);
    return filter;
}
} // namespace

void CCatalogPluginModules::QueryCatalog(bool wait)
{
    // Kept in a member because the second and third requests are sent from OnGetTableReply, which
    // is not told whether the caller waits.
    m_wait = wait;
    _CATALOG_FILTER filter = OneValueFilter(FILTER_LANGUAGE, "LANG_ID", static_cast<int>(GetThreadLocale()));
    Send(CATALOG_TYPE, TABLE_MODULES, filter);
}

bool CCatalogPluginModules::IsOwnRequest(const IRequestInfo* request)
{
    if (request == nullptr)
        return false;
    const int type = request->GetCatalogType();
    // The type alone would not be enough: both module windows ask with the same three types, so
    // the origin has to match as well.
    return (type == CATALOG_TYPE || type == TYPE_PERMISSIONS || type == TYPE_USER_VALUES) &&
           request->GetFrom() == Sender();
}

bool CCatalogPluginModules::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    switch (request->GetCatalogType())
    {
    case CATALOG_TYPE:
    {
        ReadModules(rows, count);
        _CATALOG_FILTER filter = OneValueFilter(FILTER_LANGUAGE, "LANG_ID", static_cast<int>(GetThreadLocale()));
        Send(TYPE_PERMISSIONS, TABLE_PERMISSIONS, filter);
        break;
    }
    case TYPE_PERMISSIONS:
    {
        ReadPermissions(rows, count);
        _CATALOG_FILTER filter = OneValueFilter(FILTER_USER, "USER_ID", m_userId);
        Send(TYPE_USER_VALUES, TABLE_NAME, filter);
        break;
    }
    case TYPE_USER_VALUES:
        ReadUserValues(rows, count);
        // Reached only at the third reply. A chain that stops earlier, for example because Send
        // had no connection object, does not set the flag here.
        SetDataLoaded(true);
        break;
    default:
        break;
    }
    return true;
}

void CCatalogPluginModules::ReadModules(CAlert& rows, int count)
{
    // The list points into the sets: it lets go first.
    ClearListRows();
    // The edit panel is given a null record before the sets are emptied, so that it does not go on
    // working with a record that is about to be destroyed.
    if (m_dlgEdit)
        m_dlgEdit->SetInfo(nullptr, false);
    m_modules.clear();
    m_particular.clear();
    // The rows are collected in local sets and swapped in at the end. If reading ended in an
    // exception, the members would be empty rather than half filled.
    ModuleSet modules;
    ModuleSet particular;
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        CInfoMivoModule module;
        std::string description;
        // The type comes before the identifier in these rows; in the permission and user value
        // rows the identifier comes first. The order of extraction has to follow each table.
        row >> module.m_moduleType >> module.m_moduleId >> module.m_kind >> module.m_name >> description;
        module.SetDesc(description);
        // A repeated pair of type and identifier keeps its first row. A first row with type 1905
        // and identifier 1072 goes into both sets; a second one with the same pair is dropped from
        // both.
        if (modules.insert(module).second && IsParticular(module.m_moduleType, module.m_moduleId))
            particular.insert(module);
    }
    m_modules.swap(modules);
    m_particular.swap(particular);
}

void CCatalogPluginModules::ReadPermissions(CAlert& rows, int count)
{
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        int id = 0;
        int type = 0;
        int permId = 0;
        std::string name;
        row >> id >> type >> permId >> name;
        auto named = [&](CInfoMivoModule& module)
        {
            // The index operator creates the permission when the module does not have it yet. Its
            // value starts at 0 and stays so unless the third reply brings a row for it.
            PLUGIN_PERM& perm = module.m_perms[permId];
            perm.m_desc = name;
            perm.m_value = 0;
        };
        // A permission of a module that is not in the module list finds nothing to change and is
        // dropped, and the second copy is then not looked up either.
        if (ChangeModule(m_modules, id, type, named) && IsParticular(type, id))
            ChangeModule(m_particular, id, type, named);
    }
}

void CCatalogPluginModules::ReadUserValues(CAlert& rows, int count)
{
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        int user = 0;
        int id = 0;
        int type = 0;
        int permId = 0;
        int value = 0;
        row >> user >> id >> type >> permId >> value;
        const bool found = ChangeModule(m_modules, id, type,
                                        [&](CInfoMivoModule& module)
                                        {
                                            // Permission identifier 0 means the module's own row,
                                            // and BuildUserRows writes it the same way. A row with
                                            // user 5, identifier 1072, type 1905, permission 0 and
                                            // value 1 sets the module's own value to 1; with
                                            // permission 3 it would set only that permission.
                                            if (permId == 0)
                                                module.SetUserIDAndValue(user, value);
                                            else
                                            {
                                                PLUGIN_PERM& perm = module.m_perms[permId];
                                                perm.m_userId = user;
                                                perm.m_value = value;
                                            }
                                        });
        // The second copies follow the module's own value only; values of single permissions are
        // kept in m_modules.
        if (found && permId == 0 && IsParticular(type, id))
            ChangeModule(m_particular, id, type,
                         [&](CInfoMivoModule& module) { module.SetUserIDAndValue(user, value); });
    }
}

void CCatalogPluginModules::Clear()
{
    CCatalog::Clear();
    ClearListRows();
    m_modules.clear();
    m_particular.clear();
}

// Hands over the modules of both kinds; narrowing them to the kind of this window is the work of
// IsObjectInFilter.
void CCatalogPluginModules::Fill()
{
    // The set's records by address: the list keeps pointers to the nodes.
    std::vector<std::pair<int, const CInfoMivoModule*>> rows;
    rows.reserve(m_modules.size());
    for (const CInfoMivoModule& module : m_modules)
        rows.emplace_back(0, &module);
    FillList(rows, true, false);
}

bool CCatalogPluginModules::Filter(const char* text, INT_PTR parameter)
{
    // The candidates come from the whole set again and not from the rows now shown, so that a
    // shorter search text can bring modules back.
    std::vector<std::pair<int, const CInfoMivoModule*>> rows;
    rows.reserve(m_modules.size());
    for (const CInfoMivoModule& module : m_modules)
        rows.emplace_back(0, &module);
    return FilterList(text, parameter, rows);
}

bool CCatalogPluginModules::IsObjectInFilter(const void* row, const char* pattern, const void* info)
{
    const auto* module = static_cast<const CInfoMivoModule*>(row);
    // The kind is tested before the text. In the technological window, where GetModuleClass gives
    // 1, a module of kind 0 is refused even if its description matches the pattern.
    if (module == nullptr || module->m_kind != GetModuleClass())
        return false;
    return CCatalog::IsObjectInFilter(row, pattern, info);
}

// Walks the modules of both kinds, not just those shown, because the save replaces everything the
// user has and a module left out would lose its row. For user 5, a module of his with permission 2
// held by him and permission 3 held by user 9 gives two rows: permission 0 with the module's
// value, and permission 2.
CAlert CCatalogPluginModules::BuildUserRows(int user, const CInfoMivoModule* inPlace) const
{
    CAlert rows;
    auto rowOf = [](int id, int type, int perm, int value)
    {
        CAlert row;
        row << Pair("MODULE_ID", id) << Pair("MODULE_TYPE", type) << Pair("PERM_ID", perm) << Pair("VALUE", value);
        return row;
    };
    for (const CInfoMivoModule& stored : m_modules)
    {
        // The replacement is matched by key while walking the stored modules, so a record in place
        // whose module is not in the set adds no rows.
        const bool replaced = inPlace != nullptr && inPlace->m_moduleId == stored.m_moduleId &&
                              inPlace->m_moduleType == stored.m_moduleType;
        const CInfoMivoModule& module = replaced ? *inPlace : stored;
        if (module.m_userId == user || module.m_userId == UNSAVED_USER)
            rows << rowOf(module.m_moduleId, module.m_moduleType, 0, module.m_value);
        for (const auto& [permId, perm] : module.m_perms)
            if (perm.m_userId == user || perm.m_userId == UNSAVED_USER)
                rows << rowOf(module.m_moduleId, module.m_moduleType, permId, perm.m_value);
    }
    return rows;
}

bool CCatalogPluginModules::SaveUserValues(const CInfoMivoModule& record, const CAlert& rows)
{
    if (m_globalInfo == nullptr || m_request == nullptr)
        return false;
    m_request->SetRequestID(GetUniqueRequestNumber());
    m_request->SetFunction(FUNCTION_REPLACE);
    m_request->SetFrom(Sender());
    // The record travels with the request and is what OnModifyReply looks at to choose between
    // updating one module and reading everything again.
    m_request->SetData(&record);
    CAlert key;
    // The key names only the user and no module. The replacement therefore covers all his rows,
    // and the rows sent must be complete.
    key << Pair("USER_ID", record.m_userId);
    CAlert parameters;
    parameters << Pair(korrin::catalog::PARAM_KEYROW, key)
               << Pair(korrin::catalog::PARAM_TABLENAME, std::string(TABLE_NAME))
               << Pair(korrin::catalog::PARAM_NEWROW, rows);
    CAlert alert;
    alert << m_request->GetDatabaseName() << std::string(FUNCTION_REPLACE) << m_request->GetRequestID() << parameters;
    return korrin::catalog::SendModifyRequest(m_globalInfo, *m_request, alert, false, nullptr);
}

void CCatalogPluginModules::SendAlert(const void* row)
{
    if (row == nullptr)
        return;
    // What the administrator set is this catalog's user's, also for a
    // module (or permission) he held no row of yet: saved under the empty
    // identifier it would replace another user's rows, or be left out.
    CInfoMivoModule record(*static_cast<const CInfoMivoModule*>(row));
    TakeForUser(record, m_userId);
    // The edited copy takes part only in building the rows. The stored record keeps its old values
    // until OnModifyReply brings the new ones in.
    SaveUserValues(record, BuildUserRows(m_userId, &record));
}

void CCatalogPluginModules::SetAllShown(int value)
{
    if (!m_wndTable)
        return;
    // The keys are gathered before anything changes, since ChangeModule takes nodes out of the set
    // and would invalidate the iterator of a running walk.
    std::vector<std::pair<int, int>> shown;
    for (const CInfoMivoModule& module : m_modules)
        if (m_wndTable->IsObjectInTable(&module))
            shown.emplace_back(module.m_moduleId, module.m_moduleType);
    for (const auto& [id, type] : shown)
        ChangeModule(m_modules, id, type,
                     [&](CInfoMivoModule& module)
                     {
                         // Unlike a single edit, this changes the stored records before the save,
                         // because BuildUserRows is then called without a record in place and
                         // reads the set itself. Disabling a module with two permissions gives
                         // three rows with value 0.
                         TakeForUser(module, m_userId);
                         module.m_value = value;
                         for (auto& [permId, perm] : module.m_perms)
                             perm.m_value = value;
                     });
    // The empty record tells the reply to read the whole chain again.
    CInfoMivoModule bulk;
    bulk.m_userId = m_userId;
    SaveUserValues(bulk, BuildUserRows(m_userId, nullptr));
}

void CCatalogPluginModules::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr || reply->GetFunction() != FUNCTION_REPLACE)
        return;
    const auto* record = static_cast<const CInfoMivoModule*>(reply->GetData());
    // Both module windows (and the user card's loader) keep "USER_PP": a
    // save for another user must not put his values into this one's set.
    if (record == nullptr || record->m_userId != m_userId)
        return;
    // Identifier -1 with type 0 is the mark of the record sent by SetAllShown. It names no single
    // module to update, so the whole chain is read again.
    if (record->m_moduleId == -1 && record->m_moduleType == 0)
    {
        QueryCatalog(false);
        return;
    }
    const CInfoMivoModule copy(*record);
    const CInfoMivoModule* stored = nullptr;
    ChangeModule(m_modules, copy.m_moduleId, copy.m_moduleType,
                 [&](CInfoMivoModule& module)
                 {
                     module = copy;
                     // The address stays good after ChangeModule returns, because the node goes
                     // back into the set without being copied.
                     stored = &module;
                 });
    if (stored != nullptr)
        AfterUpdateInfo(reply, stored);
}

CDlgCatalog* CCatalogPluginModules::GetDlgEdit()
{
    // The panel is made at the first call for which a list window exists and is reused afterwards.
    if (!m_dlgEdit && ListWindow())
        m_dlgEdit = new CDlgMivoModules(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}

void CCatalogPluginModules::OnRowEdit(bool focus)
{
    EditSelected<CInfoMivoModule>(focus, false);
}

// Both numbers are record addresses. The column and the sort field are ignored, so the order is
// always by identifier and then by type: 1072 with type 1905 comes before 1076 with type 1607.
int CCatalogPluginModules::CompareRows(long first, long second, int, _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const CInfoMivoModule*>(first);
    const auto* b = reinterpret_cast<const CInfoMivoModule*>(second);
    if (a == nullptr || b == nullptr)
        return 1;
    // Compared, not subtracted: a difference of two identifiers can overflow.
    if (a->m_moduleId != b->m_moduleId)
        return a->m_moduleId < b->m_moduleId ? -1 : 1;
    if (a->m_moduleType != b->m_moduleType)
        return a->m_moduleType < b->m_moduleType ? -1 : 1;
    return 0;
}

double CCatalogPluginModules::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    // Clearing first leaves the cell blank for a null row and for columns without a case.
    korrin::catalog::ClearCell(buffer, size);
    const auto* module = static_cast<const CInfoMivoModule*>(row);
    if (module == nullptr)
        return 0;
    switch (columnId)
    {
    case 1:
        CopyCell(korrin::modules::ModuleKindName(module->m_moduleType), buffer, size);
        break;
    case 2:
        CopyCell(module->GetDesc(), buffer, size);
        break;
    case 3:
        // Any value other than 0 is shown as available, not just 1.
        CopyCell(korrin::Text(module->m_value != 0 ? TEXT_YES : TEXT_NO), buffer, size);
        break;
    default:
        break;
    }
    return 0;
}

int CCatalogPluginModules::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns)
        *columns = g_columns;
    return static_cast<int>(sizeof g_columns / sizeof g_columns[0]);
}

void CCatalogPluginModules::GetData(CArchive& archive)
{
    // A loading archive is left untouched here, so the code that restores a window has to read the
    // class number itself before it can choose the catalog.
    if (!archive.IsStoring())
        return;
    archive << static_cast<int>(GetModuleClass());
    CCatalog::GetData(archive);
}

bool CCatalogPluginModules::ListIsEmpty() const
{
    HWND list = ListWindow();
    // The fixed rows are part of the row count: a list with one fixed row and a total of one is
    // empty.
    return list == nullptr || GetNRows(list) <= GetNFixedRows(list);
}

bool CCatalogPluginModules::IsEnableMenuItem(int command)
{
    switch (command)
    {
    case COMMAND_ENABLE_ALL:
    case COMMAND_DISABLE_ALL:
        // The bulk commands need the right to edit, a live connection and at least one row. The
        // pointer is tested before Connected() is called on it.
        return MyRolePerms::Instance().CanEdit(GetCatalogPermId(), false) && m_globalInfo &&
               m_globalInfo->Connected() && !ListIsEmpty();
    case CATALOG_COMMAND_EXPORT:
        return !ListIsEmpty();
    default:
        return CCatalog::IsEnableMenuItem(command);
    }
}

int CCatalogPluginModules::ShowContextMenu(const void*)
{
    korrin::wnd::ResourceHandleScope resources;
    return korrin::catalog::TrackContextMenu(ListWindow(), MENU_ROWS,
                                             [this](int command) { return IsEnableMenuItem(command); });
}

void CCatalogPluginModules::OnListContextMenu(int row, int, int code)
{
    const void* object = nullptr;
    const int command = korrin::catalog::ContextMenuCommand(*this, row, code, nullptr, object);
    if (command == COMMAND_ENABLE_ALL || command == COMMAND_DISABLE_ALL)
        SetAllShown(command == COMMAND_ENABLE_ALL ? 1 : 0);
    else
        korrin::catalog::RunCatalogCommand(*this, command, row);
}

std::string CCatalogTechMivoModules::GetCatalogTitle()
{
    return korrin::Text(TEXT_TITLE);
}
