// The two templates every catalog window of the plug-in is built on, over
// the client core's catalog controller CCatalog:
//
//  - CCatalogPlugin<N>: a catalog of catalog type N. It owns its request
//    object, asks for its table when built, is subscribed to the change hub
//    under its table name while it lives, and sends the plain delete. The
//    catalogs that keep their rows in a structure of their own derive from
//    it directly. What does not depend on N is CCatalogPluginBase.
//  - TCatalogBase<T,N,M>: a catalog over the domain class T with the title
//    text M. It keeps the rows in a map by identifier, reads GetTable replies
//    into it, refills and filters the list, adds, edits, saves and deletes
//    rows through the edit panel and applies the modify replies.
//
// Beside them: RedrawLock, the scope guard that suspends a list's redrawing,
// and the change hub (Subscriber.h).
//
// Ownership: a catalog owns its request object and its subscription handle;
// the list rows are pointers to the objects of the catalog's own map, so
// every change of the map is followed by a refill or a row update.
// Threads: the client program's window thread only; a synchronous send
// blocks it for at most SEND_TIMEOUT_MS.
#pragma once

#include "kit/Subscriber.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/catalog/DlgCatalog.h"
#include "velcore/catalog/WndTable.h"
#include "velcore/dialogs/DlgFilters.h"
#include "velcore/plugin/PluginTypes.h"
#include "velcore/requests/DomainRequestInfo.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"
#include "Domain/AlertVisitors.h"
#include "Domain/ChangeNotification.h"
#include "Domain/DomainObject.h"
#include "Protocol/RequestVocabulary.h"

#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <rowvane.h>

namespace korrin::catalog
{
// Request functions the templates send and apply.
inline constexpr const char* FUNCTION_INSERT = Requests::InsertIntoTable;
inline constexpr const char* FUNCTION_UPDATE = Requests::UpdateTable;
inline constexpr const char* FUNCTION_DELETE = Requests::DeleteFromTable;
// Parameter names of a modify request.
inline constexpr const char* PARAM_TABLENAME = "TABLENAME";
inline constexpr const char* PARAM_NEWROW = "NEWROW";
inline constexpr const char* PARAM_KEYROW = "KEYROW";
// How long a synchronous send waits for its reply.
inline constexpr int SEND_TIMEOUT_MS = 60000;

// Texts of the plug-in's string table.
inline constexpr unsigned TEXT_SAVE_FAILED = 50151;       // "Error saving changes in catalog."
inline constexpr unsigned TEXT_CONFIRM_REMOVE = 50190;    // "Do you really want to remove %s?"
inline constexpr unsigned TEXT_ATTENTION = 50125;         // "Attention!"
inline constexpr unsigned TEXT_CHANGED_ELSEWHERE = 50181; // "Selected element has been changed by ..."
inline constexpr unsigned TEXT_DELETED_ELSEWHERE = 50182; // "Selected element has been deleted by ..."
// The plain filter bar of a catalog: a search text and "Clear".
inline constexpr unsigned long DIALOG_PLAIN_FILTERS = 50009;

// An empty cell text in the buffer (size includes the terminating NUL);
// nothing for a null buffer or size 0.
inline void ClearCell(char* buffer, unsigned size)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
}

// One item of a catalog's context menu: its command and text; command 0 is
// a separator.
struct MenuRow
{
    int command;
    unsigned textId;
};
// Shows the rows as a pop-up menu at the cursor over the list, each item
// greyed where enabled says no; answers the command chosen, 0 for none.
int TrackContextMenu(HWND list, std::span<const MenuRow> rows, const std::function<bool(int)>& enabled);

// Two rows of a catalog over T in the order of their unique keys, a missing
// row first. Compared, not subtracted: the difference of two keys (the empty
// row's is -1) can overflow.
template <class T>
int CompareByUniqueKey(long first, long second)
{
    const auto* a = reinterpret_cast<const T*>(first);
    const auto* b = reinterpret_cast<const T*>(second);
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    const int left = a->GetUniqueKey();
    const int right = b->GetUniqueKey();
    return left < right ? -1 : (right < left ? 1 : 0);
}

// Failure texts of SendAlert (not from the string table: programming errors).
inline constexpr const char* SEND_NULL_OBJECT = "Invalid argument in TCatalogBase::SendAlert call.";
inline constexpr const char* SEND_NULL_REQUEST = "GetCatalogReqInfo returned NULL in TCatalogBase::SendAlert call.";

// The request alert of a modify: {database, function, number, {{"TABLENAME",
// table}, {"NEWROW", row}[, {"KEYROW", key row}]}}. Null keyRow: no key row.
CAlert BuildModifyAlert(const std::string& database, const std::string& function, int number, const std::string& table,
                        const CAlert& newRow, const CAlert* keyRow);
// The delete by key columns: {database, "DeleteFromTable", number,
// {{"TABLENAME", table}, {"KEYROW", key columns}}}.
CAlert BuildKeyDeleteAlert(const std::string& database, int number, const std::string& table, const CAlert& keyColumns);

// The typed edit panel's operations the template catalog calls beyond
// CDlgCatalog's; the panels over a domain class implement it beside
// CDlgCatalog (run-time type test, so a plain panel needs nothing).
template <class T>
class TypedEditPanel
{
public:
    // A record to show; with insert set the panel treats it as new. False
    // when the panel keeps its current record.
    virtual bool SetInfo(const T* record, bool ask, bool insert) = 0;
    // The server's number for the record the panel just saved as new.
    virtual void SetRecordKey(int& key) = 0;

protected:
    ~TypedEditPanel() = default;
};

// A panel that can show a record changed by another instance of the
// program: it asks before dropping unsaved changes and keeps them on No.
class ChangedElsewherePanel
{
public:
    virtual bool SetInfoChangedElsewhere(const void* record) = 0;

protected:
    ~ChangedElsewherePanel() = default;
};
} // namespace korrin::catalog

// Suspends the redrawing of a visible window for its scope: WM_SETREDRAW off
// at the start; at the end WM_SETREDRAW on and one redraw that invalidates
// the window (and its children when made for them). An invisible or missing
// window is left alone.
class RedrawLock
{
public:
    explicit RedrawLock(HWND window, bool children = false);
    ~RedrawLock();
    RedrawLock(const RedrawLock&) = delete;
    RedrawLock& operator=(const RedrawLock&) = delete;

    bool IsLocked() const { return m_window != nullptr; }

private:
    HWND m_window;
    bool m_children;
};

// The part of CCatalogPlugin<N> that does not depend on N: the request
// object, the subscription, the plain delete, the list filling and the rule
// that brings one pushed change into the list.
class CCatalogPluginBase : public CCatalog
{
public:
    using Hub = Subscriber<const ChangeNotification>;

    // Unsubscribes under the request object's table name and deletes it.
    ~CCatalogPluginBase() override;

    // ICatalog
    IRequestInfo* GetCatalogReqInfo() override;
    // The catalog-type update (the plug-in's OnCatalogTypeUpdated): ignored.
    void UpdateDlgEditData(int type) override;
    bool IsOwnRequest(const IRequestInfo* request) override;
    void OnNotice(int first, int second) override;
    // Deletes the selected object by the request object's key columns
    // (SetKey first), without asking and without waiting.
    void OnRowDelete(int row) override;
    // ICatalogWindow: the primary OnRowDelete with the selected row.
    void OnRowDelete() override;
    // ICatalogWindow: the save from the edit panel, one course for every
    // catalog of the plug-in. The request object's function becomes
    // InsertIntoTable for a new record, else UpdateTable, and SendAlert
    // sends the record. How the save ends depends on whether the catalog's
    // sends wait for the server's answer (SaveAnswer):
    //  - they do not (the default): the client core's save; an error
    //    SendAlert raises is shown over the edit panel and the save goes
    //    on, and the empty row goes (quietly for a new record);
    //  - they do: SendAlert's errors pass to the caller, and an answer
    //    that is not a success raises TEXT_SAVE_FAILED with the empty row
    //    of a new record kept, so the panel keeps what was typed; after a
    //    success the empty row of a new record goes, quietly.
    void DlgOnSave(const void* row, bool insert) override;

    // The name of the operation the plug-in calls on open catalogs.
    void OnCatalogTypeUpdated(int type) { UpdateDlgEditData(type); }
    // A pushed change of the catalog's table; ignored here. Catalogs that
    // keep their rows current override it (action 1 and 2 carry an object,
    // 3 only the key) and finish with ApplyChangeToList.
    virtual void OnChangeNotification(const ChangeNotification* notification);

    CGlobalInfo* GetGlobalInfo() const { return m_globalInfo; }
    Hub::Handle GetSubscription() const { return m_subscription; }
    const std::string& GetTableName() const { return m_tableName; }

protected:
    // The request object of the type for the table with this catalog as
    // sender; with queryNow the first GetTable goes out at once (no wait,
    // the filter, forced 1); then the catalog subscribes under the table.
    CCatalogPluginBase(CGlobalInfo* globalInfo, const void* emptyRow, int catalogType, const std::string& tableName,
                       bool queryNow, const _CATALOG_FILTER* filter);

    // The address the catalog's requests carry as their sender.
    const void* Sender() const { return static_cast<const ICatalog*>(this); }
    // Where a catalog whose sends wait for the server's answer keeps the
    // last save's outcome (true: taken); null for a catalog whose sends do
    // not wait and so cannot know it. Read by DlgOnSave right after
    // SendAlert.
    virtual const bool* SaveAnswer() const { return nullptr; }
    // The sender is this catalog, its edit panel or its filter bar.
    bool IsOwnSender(const void* from) const;

    // Refills the list from a map of row objects (the rows are the values'
    // addresses, or the values themselves for a map of pointers): keeps the
    // selected row when asked, filters by the filter bar's text and record,
    // redraws once, then selects the kept row (else the first) and scrolls
    // it into view. With append the rows go to the end in map order.
    template <class Map>
    void FillList(const Map& map, bool keepSelection, bool append);
    // The list filter: the edit panel lets go of its record first (false
    // when it keeps it); a text or a filter record refills the list with
    // the objects that pass IsObjectInFilter and selects the object that
    // was selected (else scrolls to the first row); neither is a plain
    // Fill. True.
    template <class Map>
    bool FilterList(const char* text, INT_PTR parameter, const Map& map);

    // One pushed change of a stored object brought into the list (nothing
    // without a list): 1 inserts, 2 updates (and reloads the edit panel as
    // changed elsewhere when it is the selected object), 3 tells the
    // administrator when it is the selected object, clears the panel and
    // removes the row. The object must stay alive until the row is gone.
    void ApplyChangeToList(const void* object, int action);
    // The selected row's number and selecting one (with scrolling).
    int SelectedRow() const;
    void SelectRow(int row);

    // The operations both map-keeping families (TCatalogBase and the
    // reference catalogs) share; each differs only by the hooks it passes.
    //
    // Empties the list (nothing without one): done before its rows' map
    // goes or is swapped.
    void ClearListRows();
    // The plain filter bar, made on first use when there is a list.
    CDlgFilters* PlainFilters();
    // The count rows of a GetTable reply read aside into a fresh map
    // (read(row) answers one record, keyOf its key); a repeated key keeps
    // the first.
    template <class Map, class Read, class KeyOf>
    static Map ReadReplyRows(CAlert& rows, int count, Read read, KeyOf keyOf);
    // The selected record (of class Record) copied into the edit panel when
    // connected; with skipEmptyRow the empty row is left alone. Focus moves
    // to the panel's frame when asked and the panel took the record.
    template <class Record>
    void EditSelected(bool focus, bool skipEmptyRow);
    // A new record handed to the edit panel; once the panel took it, the
    // empty row is listed, the request holds a copy of the record and the
    // panel's frame has the focus. False without a panel or when it refused.
    template <class Record>
    bool AddThroughPanel(const Record& record);
    // The list order of two rows of class Record by keyOf: -1, 0, 1; a
    // missing row sorts after.
    template <class Record, class KeyOf>
    static int CompareRowKeys(long first, long second, KeyOf keyOf);
    // The delete reply applied: the stored record under key leaves the list
    // and the map, then AfterUpdateInfo runs. False when the key is not held.
    template <class Map, class Key>
    bool EraseStored(Map& map, const Key& key, const IRequestInfo* reply);

    IRequestInfo* m_request = nullptr;
    Hub::Handle m_subscription = nullptr;
    std::string m_tableName;

private:
    template <class Value>
    static const void* RowOf(const Value& value)
    {
        if constexpr (std::is_pointer_v<Value>)
            return value;
        else
            return &value;
    }
    void BeginFill(bool keepSelection, int& keptRow, std::string& text, const void*& parameter);
    void EndFill(int keptRow);
    void AddRow(const void* row, bool append);
};

template <int N>
class CCatalogPlugin : public CCatalogPluginBase
{
public:
    static constexpr int CATALOG_TYPE = N;

    CCatalogPlugin(CGlobalInfo* globalInfo, const void* emptyRow, const std::string& tableName, bool queryNow,
                   const _CATALOG_FILTER* filter)
        : CCatalogPluginBase(globalInfo, emptyRow, N, tableName, queryNow, filter)
    {
    }

    bool IsCatalogType(int type) override { return type == N; }

    // ---- adminroles ----
    // The text filter of a catalog over a map of its own (the roles, the
    // two-factor providers and the access servers): the list refilled with
    // the rows that pass, as FilterList does; false when the edit panel
    // keeps its record.
    template <class Map>
    bool Filter(const char* text, INT_PTR parameter, const Map& rows)
    {
        return this->FilterList(text, parameter, rows);
    }
    using CCatalogPluginBase::Filter;
    // (end of adminroles)
};

// A catalog of type N whose rows no list shows (it keeps them for lookups):
// every list and edit operation does nothing, the cells are empty, there
// are no columns and no title. It reads its replies itself.
template <int N>
class CListlessCatalog : public CCatalogPlugin<N>
{
public:
    using CCatalogPlugin<N>::CCatalogPlugin;

    void OnModifyReply(const IRequestInfo*) override {}
    void SendAlert(const void*) override {}
    int GetColumnParams(_COLUMN_PARAM** columns) override
    {
        if (columns != nullptr)
            *columns = nullptr;
        return 0;
    }
    void OnRowAdd() override {}
    void OnRowEdit(bool) override {}
    int CompareRows(long, long, int, _SORTFIELD*) override { return 0; }
    bool Filter(const char*, INT_PTR) override { return true; }
    double GetCellData(const void*, int, char* buffer, unsigned size) override
    {
        korrin::catalog::ClearCell(buffer, size);
        return 0;
    }
    std::string GetCatalogTitle() override { return {}; }
};

// The table name a catalog over T uses when its class names none.
template <class T>
concept HasTableName = requires
{
    T::TABLE_NAME;
};

template <class T, int N, unsigned M>
class TCatalogBase : public CCatalogPlugin<N>
{
    static_assert(std::is_base_of_v<IDomain, T>, "the rows of a template catalog are domain objects");

public:
    using Object = T;
    using ObjectMap = std::map<int, T>;
    static constexpr unsigned TITLE_TEXT = M;

    // Queries at once when queryNow is set and deferred is not. The table is
    // T's own table name.
    TCatalogBase(CGlobalInfo* globalInfo, int catalogType, const _CATALOG_FILTER* filter, bool queryNow,
                 bool deferred) requires HasTableName<T>
        : TCatalogBase(globalInfo, catalogType, filter, queryNow, deferred, T::TABLE_NAME)
    {
    }
    // For a catalog class whose table is not its record's.
    TCatalogBase(CGlobalInfo* globalInfo, int catalogType, const _CATALOG_FILTER* filter, bool queryNow, bool deferred,
                 const std::string& tableName);
    ~TCatalogBase() override;

    // ICatalog and ICatalogWindow: the kit's catalog hooks, and the edit
    // panel.
    using CCatalogPlugin<N>::GetDlgFilters;
    using CCatalogPlugin<N>::OnRowDelete;
#define KIT_CATALOG_HOOK(result, name, parameters) result name parameters override;
#include "kit/CatalogHooks.def"
#undef KIT_CATALOG_HOOK
    CDlgCatalog* GetDlgEdit() override;

    // A synchronous GetTable; on success the map is copied into out (unless
    // out is the catalog's own map). The loaded flag follows the result.
    virtual bool Requery(ObjectMap& out);

    // The rows. Each GetTable reply rebuilds the map: keep no reference
    // across one.
    ObjectMap& GetObjectsMap() { return m_objects; }
    const ObjectMap& GetObjectsMap() const { return m_objects; }
    // The one empty-row object of this catalog class (a default T, made on
    // first use and kept for the life of the process).
    static const T& EmptyRow();

    // The add-row command with the caller's record (which stays the
    // caller's): a typed panel gets it as a new record, any other panel as
    // a plain one; only when the panel took it the empty row is added and
    // the focus moves to the panel's frame. No connection test: the panel
    // decides. A null record or no panel: nothing.
    void OnAddRow(const T* record);
    // The edit-row command: while connected, a copy of the selected row to
    // the panel; the focus moves to the panel's frame when asked and the
    // panel took it.
    void OnEditRow(bool focus);

protected:
    // The modify request for object (null: an empty row) with function,
    // drawn under a new number with this catalog as sender. Waiting: the
    // reply goes through the plug-in's ParseAlert before this returns and
    // its answer lands in resultCell (which is set to false first, so a
    // send without reply fails); the request is unregistered either way.
    // Answers whether a reply came (waiting) or the send went out.
    bool ModifySend(const T* object, const std::string& function, bool wait, bool* resultCell, bool withKeyRow);

    int m_catalogType;
    const _CATALOG_FILTER* m_filter;
    int m_savedRow = -1;
    ObjectMap m_objects;
    // The saves of this family wait for the answer: SendAlert leaves it here.
    const bool* SaveAnswer() const override { return &m_lastSendResult; }

    bool m_lastSendResult = false;
};

// ------------------------------------------------------------------ bodies

namespace korrin::catalog
{
// Shared by the template bodies (CatalogTemplate.cpp).
std::string Text(unsigned id);
// "Do you really want to remove <name>?" under "Attention!", Yes and No:
// true on Yes.
bool AskRemove(HWND owner, const std::string& displayName);
// The modify request through the plug-in: registers the request (a copy),
// sends, and with wait hands the reply to ParseAlert and writes its answer
// into resultCell (false first). Answers whether a reply came or the alert
// went out.
bool SendModifyRequest(CGlobalInfo* globalInfo, IRequestInfo& request, const CAlert& alert, bool wait,
                       bool* resultCell);
} // namespace korrin::catalog

template <class Map>
void CCatalogPluginBase::FillList(const Map& map, bool keepSelection, bool append)
{
    if (!ListWindow())
        return;
    int keptRow = -1;
    std::string text;
    const void* parameter = nullptr;
    BeginFill(keepSelection, keptRow, text, parameter);
    {
        RedrawLock lock(ListWindow());
        DelLines(ListWindow(), 1, -1);
        for (const auto& entry : map)
        {
            const void* row = RowOf(entry.second);
            if (row != nullptr && IsObjectInFilter(row, text.c_str(), parameter))
                AddRow(row, append);
        }
    }
    EndFill(keptRow);
}

template <class Map>
bool CCatalogPluginBase::FilterList(const char* text, INT_PTR parameter, const Map& map)
{
    if (m_dlgEdit && !m_dlgEdit->SetInfo(nullptr, true))
        return false;
    const bool hasText = text != nullptr && *text != '\0';
    if (!hasText && parameter == 0)
    {
        Fill();
        return true;
    }
    HWND list = ListWindow();
    if (!list)
        return true;
    const void* selected = SelectedObject();
    {
        RedrawLock lock(list);
        DelLines(list, 1, -1);
        const void* info = reinterpret_cast<const void*>(parameter);
        for (const auto& entry : map)
        {
            const void* row = RowOf(entry.second);
            if (row != nullptr && IsObjectInFilter(row, hasText ? text : "", info))
                AddRow(row, false);
        }
    }
    if (selected && m_wndTable->IsObjectInTable(selected))
    {
        m_wndTable->SetSelectedObject(selected, 1);
        ScrollInWithData(list, reinterpret_cast<LONG_PTR>(selected));
    }
    else if (GetNRows(list) > GetNFixedRows(list))
        ScrollIn(list, GetNFixedRows(list));
    m_wndTable->SetSearchDirty();
    return true;
}

template <class Map, class Read, class KeyOf>
Map CCatalogPluginBase::ReadReplyRows(CAlert& rows, int count, Read read, KeyOf keyOf)
{
    Map map;
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        auto record = read(row);
        auto key = keyOf(record);
        map.emplace(std::move(key), std::move(record));
    }
    return map;
}

template <class Record>
void CCatalogPluginBase::EditSelected(bool focus, bool skipEmptyRow)
{
    if (!m_globalInfo || !m_globalInfo->Connected())
        return;
    const auto* selected = static_cast<const Record*>(SelectedObject());
    if (selected == nullptr || (skipEmptyRow && IsEmptyRow(selected)))
        return;
    CDlgCatalog* panel = GetDlgEdit();
    if (panel == nullptr)
        return;
    const Record copy(*selected);
    if (panel->SetInfo(&copy, true) && focus && panel->GetHwnd())
        SetFocus(GetParent(panel->GetHwnd()));
}

template <class Record>
bool CCatalogPluginBase::AddThroughPanel(const Record& record)
{
    CDlgCatalog* panel = GetDlgEdit();
    if (panel == nullptr || !panel->SetInfo(&record, true))
        return false;
    AddEmptyRow();
    if (m_request)
        m_request->SetData(&record);
    if (panel->GetHwnd())
        SetFocus(GetParent(panel->GetHwnd()));
    return true;
}

template <class Record, class KeyOf>
int CCatalogPluginBase::CompareRowKeys(long first, long second, KeyOf keyOf)
{
    const auto* a = reinterpret_cast<const Record*>(first);
    const auto* b = reinterpret_cast<const Record*>(second);
    if (a == nullptr || b == nullptr)
        return 1;
    // Compared, not subtracted: a difference of two identifiers can overflow.
    const auto& left = keyOf(*a);
    const auto& right = keyOf(*b);
    return left < right ? -1 : (right < left ? 1 : 0);
}

template <class Map, class Key>
bool CCatalogPluginBase::EraseStored(Map& map, const Key& key, const IRequestInfo* reply)
{
    auto found = map.find(key);
    if (found == map.end())
        return false;
    UpdateObject(&found->second, UPDATE_OPERATION_DELETE);
    map.erase(found);
    AfterUpdateInfo(reply, nullptr);
    return true;
}

template <class T, int N, unsigned M>
TCatalogBase<T, N, M>::TCatalogBase(CGlobalInfo* globalInfo, int catalogType, const _CATALOG_FILTER* filter,
                                    bool queryNow, bool deferred, const std::string& tableName)
    : CCatalogPlugin<N>(globalInfo, &EmptyRow(), tableName, queryNow && !deferred, filter), m_catalogType(catalogType),
      m_filter(filter)
{
}

template <class T, int N, unsigned M>
TCatalogBase<T, N, M>::~TCatalogBase()
{
    // The list must not point into the map once it is gone.
    this->ClearListRows();
    m_objects.clear();
}

template <class T, int N, unsigned M>
const T& TCatalogBase<T, N, M>::EmptyRow()
{
    // Never freed: the lists of catalogs that outlive static destruction
    // may still show it.
    static const T* const prototype = new T();
    return *prototype;
}

template <class T, int N, unsigned M>
bool TCatalogBase<T, N, M>::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || request->GetFrom() != this->Sender())
        return false;
    m_savedRow = this->SelectedRow();
    // The rows are read aside first: a reply that breaks off half-way leaves
    // the map, and the list that points into it, as they were.
    ObjectMap read = this->template ReadReplyRows<ObjectMap>(
        rows, count,
        [](CAlert& row)
        {
            T object;
            CFromAlertDomainVisitor reader(&row);
            object.Accept(&reader);
            return object;
        },
        [](const T& object) { return object.GetUniqueKey(); });
    m_objects.swap(read);
    // The list still shows the old objects until the refill that follows.
    this->ClearListRows();
    this->SetDataLoaded(true);
    return true;
}

template <class T, int N, unsigned M>
void TCatalogBase<T, N, M>::UpdateDlgEditData(int type)
{
    if (this->m_dlgEdit)
        this->m_dlgEdit->OnCatalogUpdated(type, nullptr);
}

template <class T, int N, unsigned M>
void TCatalogBase<T, N, M>::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr)
        return;
    const std::string function = reply->GetFunction();
    T* object = dynamic_cast<T*>(static_cast<IDomain*>(reply->GetData()));
    if (object == nullptr)
        return;
    if (function == korrin::catalog::FUNCTION_INSERT || function == korrin::catalog::FUNCTION_UPDATE)
    {
        if (function == korrin::catalog::FUNCTION_INSERT)
        {
            int key = reply->GetNewRowID();
            object->SetUniqueKey(key);
            if (this->IsOwnSender(reply->GetFrom()))
                if (auto* typed = dynamic_cast<korrin::catalog::TypedEditPanel<T>*>(this->m_dlgEdit))
                    typed->SetRecordKey(key);
        }
        // Assignment keeps the stored object's address, which the list holds.
        const auto stored = m_objects.insert_or_assign(object->GetUniqueKey(), *object).first;
        this->AfterUpdateInfo(reply, &stored->second);
        return;
    }
    if (function == korrin::catalog::FUNCTION_DELETE)
        this->EraseStored(m_objects, object->GetUniqueKey(), reply);
}

template <class T, int N, unsigned M>
void TCatalogBase<T, N, M>::Fill()
{
    this->FillList(m_objects, m_savedRow == -1, false);
    if (m_savedRow != -1)
        this->SelectRow(m_savedRow);
}

template <class T, int N, unsigned M>
bool TCatalogBase<T, N, M>::IsOwnRequest(const IRequestInfo* request)
{
    if (request == nullptr)
        return false;
    if (const void* from = request->GetFrom())
        return this->IsOwnSender(from);
    return request->GetTableName() == this->m_tableName;
}

template <class T, int N, unsigned M>
CDlgCatalog* TCatalogBase<T, N, M>::GetDlgEdit()
{
    if (!this->m_dlgEdit && this->ListWindow())
        this->m_dlgEdit = new CDlgEditNull(this, this->m_request, this->m_globalInfo);
    return CCatalog::GetDlgEdit();
}

template <class T, int N, unsigned M>
CDlgFilters* TCatalogBase<T, N, M>::GetDlgFilters()
{
    return this->PlainFilters();
}

template <class T, int N, unsigned M>
void TCatalogBase<T, N, M>::OnRowDelete(int row)
{
    if (!this->m_wndTable)
        return;
    const T* object = static_cast<const T*>(this->m_wndTable->GetObjectA(row));
    if (object == nullptr || this->IsEmptyRow(object))
        return;
    CDisplayNameVisitor name;
    object->Accept(&name);
    if (!korrin::catalog::AskRemove(this->HWnd(), name.m_displayName))
        return;
    ModifySend(object, korrin::catalog::FUNCTION_DELETE, true, nullptr, false);
}

template <class T, int N, unsigned M>
void TCatalogBase<T, N, M>::SendAlert(const void* row)
{
    if (row == nullptr)
        throw std::invalid_argument(korrin::catalog::SEND_NULL_OBJECT);
    IRequestInfo* request = this->GetCatalogReqInfo();
    if (request == nullptr)
        throw std::runtime_error(korrin::catalog::SEND_NULL_REQUEST);
    ModifySend(static_cast<const T*>(row), request->GetFunction(), true, &m_lastSendResult, false);
}

template <class T, int N, unsigned M>
int TCatalogBase<T, N, M>::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns)
        *columns = nullptr;
    return 0;
}

template <class T, int N, unsigned M>
void TCatalogBase<T, N, M>::OnRowAdd()
{
    // A copy of the empty row, so that the panel's edits never reach the
    // shared prototype.
    const T record;
    OnAddRow(&record);
}

template <class T, int N, unsigned M>
void TCatalogBase<T, N, M>::OnRowEdit(bool focus)
{
    OnEditRow(focus);
}

template <class T, int N, unsigned M>
void TCatalogBase<T, N, M>::OnAddRow(const T* record)
{
    if (record == nullptr)
        return;
    CDlgCatalog* panel = GetDlgEdit();
    if (panel == nullptr)
        return;
    bool accepted = false;
    if (auto* typed = dynamic_cast<korrin::catalog::TypedEditPanel<T>*>(panel))
        accepted = typed->SetInfo(record, true, true);
    else
        accepted = panel->SetInfo(record, true);
    if (!accepted)
        return;
    this->AddEmptyRow();
    if (panel->GetHwnd())
        SetFocus(GetParent(panel->GetHwnd()));
}

template <class T, int N, unsigned M>
void TCatalogBase<T, N, M>::OnEditRow(bool focus)
{
    this->template EditSelected<T>(focus, false);
}

template <class T, int N, unsigned M>
int TCatalogBase<T, N, M>::CompareRows(long first, long second, int, _SORTFIELD*)
{
    return this->template CompareRowKeys<T>(first, second, [](const T& row) { return row.GetUniqueKey(); });
}

template <class T, int N, unsigned M>
bool TCatalogBase<T, N, M>::Filter(const char* text, INT_PTR parameter)
{
    return this->FilterList(text, parameter, m_objects);
}

template <class T, int N, unsigned M>
double TCatalogBase<T, N, M>::GetCellData(const void*, int, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    return 0;
}

template <class T, int N, unsigned M>
std::string TCatalogBase<T, N, M>::GetCatalogTitle()
{
    return korrin::catalog::Text(M);
}

template <class T, int N, unsigned M>
bool TCatalogBase<T, N, M>::Requery(ObjectMap& out)
{
    if (!this->m_globalInfo)
        return false;
    bool loaded = false;
    {
        CCursorWait wait;
        loaded = this->m_globalInfo->QueryCatalog(this->m_request, true, m_filter, 1);
        this->SetDataLoaded(loaded);
    }
    if (!loaded)
        return false;
    if (&out != &m_objects)
        out = m_objects;
    return true;
}

template <class T, int N, unsigned M>
bool TCatalogBase<T, N, M>::ModifySend(const T* object, const std::string& function, bool wait, bool* resultCell,
                                       bool withKeyRow)
{
    if (!this->m_globalInfo)
        return false;
    const std::string database = this->m_globalInfo->GetDataBaseName();
    const std::string table = object ? object->TableName() : this->m_tableName;
    CDomainRequestInfo request(m_catalogType, database, function, table, this->Sender());
    CAlert newRow;
    if (object)
    {
        CToAlertDomainVisitor writer(&newRow);
        object->Accept(&writer);
    }
    CAlert keyRow;
    const CAlert* key = nullptr;
    if (withKeyRow && this->m_request)
    {
        if (const auto* data = static_cast<const IDomain*>(this->m_request->GetData()))
        {
            CToAlertDomainVisitor keyWriter(&keyRow);
            data->Accept(&keyWriter);
        }
        key = &keyRow;
    }
    const CAlert alert =
        korrin::catalog::BuildModifyAlert(database, function, request.GetRequestID(), table, newRow, key);
    request.SetData(object);
    return korrin::catalog::SendModifyRequest(this->m_globalInfo, request, alert, wait, resultCell);
}
