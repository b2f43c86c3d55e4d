// The catalog driven by a row: a reference catalog (ReferenceCatalog.h)
// whose columns, reply reader, request pairs, delete question and edit
// panel are read from a table row (TableRow) instead of being written as a
// class. A plug-in describes each plain table once, as rows of its own
// definition file, and names the catalog TRowCatalog<Table>, where Table is
// a tag that gives the record class, the catalog type, the key member, the
// table name and the row:
//
//     struct Table
//     {
//         using Record = ...;
//         static constexpr int TYPE = ...;
//         static constexpr auto KEY = &Record::...;
//         static constexpr const char* TABLE_NAME = "...";
//         static korrin::rows::TableRow& Row();
//     };
//
// The row's functions take the record as an untyped address; the plug-in's
// rows make them for one record class each, so the engine never mixes two.
// Window thread only, as every catalog.
#pragma once

#include "kit/DlgReferencePanel.h"
#include "kit/ReferenceCatalog.h"

#include "velcore/catalog/DlgCatalog.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"
#include "Domain/CInfoUser.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include <strings.h>

namespace korrin::rows
{
// Which requests carry a NEWROW pair.
enum class When
{
    ALWAYS,
    INSERT,
    UPDATE,
};

// Where an update puts its KEYROW: after NEWROW or before it.
enum class KeyRowAt
{
    AFTER_NEWROW,
    BEFORE_NEWROW,
};

// One list column: its header row and the text of a stored record's cell
// (null: an empty cell); value is 0 unless the column sets it.
struct Column
{
    _COLUMN_PARAM param;
    std::string (*text)(const void* record, double& value);
};

// One pair of NEWROW: its name, when it goes and how the record's field is
// written as its value.
struct SendField
{
    const char* name;
    When when;
    void (*write)(CAlert& newRow, const char* name, const void* record);
};

// What a catalog offers the hooks of its row: a stored record by its
// integer key (null when none) and the list row of a record changed in
// place redrawn.
class IRowStore
{
public:
    virtual void* FindRecord(int key) = 0;
    virtual void RefreshRecord(const void* record) = 0;

protected:
    ~IRowStore() = default;
};

// When another catalog of that type tells a change of one of its records.
struct Follow
{
    int catalogType;
    void (*apply)(IRowStore& store, const void* changed);
};

// What a panel field asks of its trimmed text (RowPanel.h): nothing, a
// text, or a number above 0.
enum class Rule
{
    NONE,
    REQUIRED,
    POSITIVE,
};

// One edit field of a row panel: its control and the label that names it,
// its rule (for every record, or with insertChecksOnly for a record being
// added only), its look-up (null: none; true when another record holds the
// text) with the text that says so, and how the record's field is shown,
// read and compared.
struct PanelField
{
    int control;
    int label;
    Rule rule;
    bool insertChecksOnly;
    bool (*inUse)(CCatalog* owner, const std::string& text);
    unsigned inUseText;
    std::string (*show)(const void* record, bool isNew);
    void (*read)(void* record, const std::string& text);
    bool (*differ)(const void* first, const void* second);
};

// The whole description of one plain table.
struct TableRow
{
    // The menu command that opens it (0: none, the program asks for it).
    int command = 0;
    refcat::MemberShape shape{};
    KeyRowAt keyRow = KeyRowAt::AFTER_NEWROW;
    // The columns' header rows, in list order (the list reads them through
    // a pointer it may not keep const).
    std::vector<_COLUMN_PARAM> params;
    std::vector<Column> columns;
    // The fields of a GetTable reply row, in reply order.
    std::vector<void (*)(CAlert& row, void* record)> reads;
    std::vector<SendField> sends;
    // What the delete question names (null: nothing).
    std::string (*subject)(const void* record) = nullptr;
    // The edit panel (null: none).
    CDlgCatalog* (*panel)(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo) = nullptr;
    // The panel's dialog template when the panel is the row panel.
    unsigned long panelDialog = 0;
    // The panel's edit controls (their limits and locks), in order; the
    // row panel's fields among them.
    std::vector<refpanel::FieldRow> controls;
    std::vector<PanelField> fields;
    std::vector<Follow> follows;
    // Non-null: each save sends through a request object of its own on this
    // database, so a reply always finds the record it was sent with; null:
    // through the catalog's request object.
    const char* saveDatabase = nullptr;
    // The catalog types whose changes concern the edit panel (it refreshes
    // what it shows of them); when there are any, the catalog answers to
    // these types only, its own excluded.
    std::vector<int> panelTypes;
    // An update another window made is told to every open catalog (this
    // catalog's own updates are told by the save already).
    bool tellsOthersUpdates = false;
    // Text keys sorted without regard to ASCII letter case, the empty key
    // (the record being added) last.
    bool caselessOrder = false;
    // The catalog follows the server's change notifications of its table.
    bool followsNotices = false;
    // The context menu's items (empty: the catalog's own menu).
    std::vector<korrin::catalog::MenuRow> menu;
    // The window's Delete command deletes the selected record (false: only
    // the list's Delete key does).
    bool deleteCommand = true;
};

// A column added to the row: its header beside its text.
inline void AddColumn(TableRow& row, const Column& column)
{
    row.params.push_back(column.param);
    row.columns.push_back(column);
}

// The cell text of a field, with its value for the numbers.
template <class Field>
std::string CellOf(const Field& field, double& value)
{
    if constexpr (std::is_arithmetic_v<Field>)
    {
        value = static_cast<double>(field);
        return std::to_string(field);
    }
    else if constexpr (std::is_same_v<Field, Mivo::CInfoName>)
        return field.GetFullName();
    else
        return std::string(field);
}

// A field of a reply row read into the record: name parts are cut to
// their fixed size.
template <class Field>
void ReadField(CAlert& row, Field& field)
{
    if constexpr (std::is_same_v<Field, Mivo::CInfoName>)
        refcat::ReadName(row, field);
    else if constexpr (std::is_array_v<Field>)
        refcat::ReadNamePart(row, field);
    else
        row >> field;
}

// A field as the value of a request pair: fixed texts travel as texts.
template <class Field>
auto WireOf(const Field& field)
{
    if constexpr (std::is_array_v<Field>)
        return std::string(field);
    else
        return field;
}
// A record's field as its panel control shows it: a number unsigned, and
// nothing for a record being added.
template <class Field>
std::string ShownText(const Field& field, bool isNew)
{
    if constexpr (std::is_arithmetic_v<Field>)
        return isNew ? std::string() : std::to_string(static_cast<unsigned>(field));
    else
        return std::string(field);
}

// The control's text read into the field: a number from its leading
// digits, a fixed text cut to its size.
template <class Field>
void ReadText(Field& field, const std::string& text)
{
    if constexpr (std::is_arithmetic_v<Field>)
        field = static_cast<Field>(refpanel::ReadUnsigned(text));
    else if constexpr (std::is_array_v<Field>)
        refpanel::CopyPart(field, text);
    else
        field = text;
}

// Two records' fields differ (fixed texts by their contents).
template <class Field>
bool Differs(const Field& first, const Field& second)
{
    if constexpr (std::is_array_v<Field>)
        return std::string(first) != std::string(second);
    else
        return first != second;
}
} // namespace korrin::rows

template <class Table>
class TRowCatalog : public TReferenceCatalog<typename Table::Record, Table::TYPE, Table::KEY>,
                    public korrin::rows::IRowStore
{
    using Base = TReferenceCatalog<typename Table::Record, Table::TYPE, Table::KEY>;

public:
    using Record = typename Table::Record;
    static constexpr const char* TABLE_NAME = Table::TABLE_NAME;

    explicit TRowCatalog(CGlobalInfo* globalInfo, bool queryNow = true)
        : Base(globalInfo, Table::Row().shape, Table::Row().params.data(), static_cast<int>(Table::Row().params.size()),
               queryNow)
    {
    }

    // The row's edit panel, made once the catalog has its list window (a
    // catalog without a window edits nothing).
    CDlgCatalog* GetDlgEdit() override
    {
        if (!this->m_dlgEdit && this->ListWindow() && Table::Row().panel != nullptr)
            this->m_dlgEdit = Table::Row().panel(this, this->m_request, this->m_globalInfo);
        return CCatalog::GetDlgEdit();
    }

    // A change another catalog tells: the row's follow rule of that type,
    // if any; other types are ignored.
    void OnCatalogUpdated(_CATALOG_TYPE type, const void* data) override
    {
        if (data == nullptr)
            return;
        for (const korrin::rows::Follow& follow : Table::Row().follows)
            if (follow.catalogType == type)
                follow.apply(*this, data);
    }

    bool IsCatalogType(int type) override
    {
        const std::vector<int>& types = Table::Row().panelTypes;
        if (types.empty())
            return Base::IsCatalogType(type);
        return std::find(types.begin(), types.end(), type) != types.end();
    }

    // A change of a type the panel follows: the edit panel (made when the
    // window has none yet) refreshes what it shows of it.
    void UpdateDlgEditData(int type) override
    {
        if (Table::Row().panelTypes.empty())
            return;
        if (CDlgCatalog* panel = GetDlgEdit())
            panel->UpdateData(type);
    }

    void SendAlert(const void* row) override
    {
        const char* database = Table::Row().saveDatabase;
        if (database == nullptr)
        {
            Base::SendAlert(row);
            return;
        }
        if (row == nullptr || this->m_request == nullptr)
            return;
        CRequestInfo request(Table::TYPE, database, this->m_request->GetFunction(), TABLE_NAME, this->Sender());
        this->SendModify(request, *static_cast<const Record*>(row));
    }

    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override
    {
        if constexpr (Base::TEXT_KEYS)
            if (Table::Row().caselessOrder)
                return CompareCaseless(reinterpret_cast<const Record*>(first), reinterpret_cast<const Record*>(second));
        return Base::CompareRows(first, second, column, sort);
    }

    // The first record in key order whose field holds the value, or null.
    template <class Value>
    const Record* FindFirst(Value Record::*field, const Value& value) const
    {
        for (const auto& [key, record] : this->m_records)
            if (record.*field == value)
                return &record;
        return nullptr;
    }

    // With the row's rule: actions 1 and 2 store or refresh the notified
    // record (an equal one changes nothing), 3 removes it; the list follows.
    void OnChangeNotification(const ChangeNotification* notification) override
    {
        if constexpr (std::is_base_of_v<IDomain, Record> && !Base::TEXT_KEYS)
            if (Table::Row().followsNotices && notification != nullptr)
                FollowNotice(*notification);
    }

    // Replaces the map's contents with a copy of the records; nothing for
    // null or the catalog's own map.
    void CopyRecords(typename Base::Records* map) const
    {
        if (map != nullptr && map != &this->m_records)
            *map = this->m_records;
    }

    // IRowStore
    void* FindRecord(int key) override
    {
        if constexpr (Base::TEXT_KEYS)
            return nullptr;
        else
            return this->FindStored(key);
    }
    void RefreshRecord(const void* record) override { this->UpdateObject(record, UPDATE_OPERATION_UPDATE); }

protected:
    void AfterReplyApplied(const IRequestInfo& reply, const Record* stored) override
    {
        // The catalog's own update has told every catalog already (through
        // AfterUpdateInfo); another window's update is told here, so what
        // holds the record follows it either way, once.
        if (Table::Row().tellsOthersUpdates && stored != nullptr &&
            reply.GetFunction() == korrin::catalog::FUNCTION_UPDATE && !this->IsOwnReply(reply) &&
            this->m_globalInfo != nullptr)
            this->m_globalInfo->OnCatalogUpdated(Table::TYPE, stored);
    }

    void ReadRow(CAlert& row, Record& record) override
    {
        for (auto read : Table::Row().reads)
            read(row, &record);
    }

    void WriteModify(CAlert& data, const Record& record, const std::string& function) override
    {
        using korrin::rows::When;
        const korrin::rows::TableRow& row = Table::Row();
        const bool update = function == korrin::catalog::FUNCTION_UPDATE;
        const bool insert = function == korrin::catalog::FUNCTION_INSERT;
        if (update && row.keyRow == korrin::rows::KeyRowAt::BEFORE_NEWROW)
            data << korrin::refcat::KeyRow(row.shape.keyField, record.*Table::KEY);
        CAlert newRow;
        for (const korrin::rows::SendField& field : row.sends)
            if (field.when == When::ALWAYS || (field.when == When::INSERT && insert) ||
                (field.when == When::UPDATE && update))
                field.write(newRow, field.name, &record);
        data << korrin::refcat::Pair(korrin::catalog::PARAM_NEWROW, newRow);
        if (update && row.keyRow == korrin::rows::KeyRowAt::AFTER_NEWROW)
            data << korrin::refcat::KeyRow(row.shape.keyField, record.*Table::KEY);
    }

    std::string CellText(const Record& record, int columnId, double& value) override
    {
        for (const korrin::rows::Column& column : Table::Row().columns)
            if (column.param.id == columnId)
                return column.text != nullptr ? column.text(&record, value) : std::string();
        return {};
    }

    std::string DeleteSubject(const Record& record) const override
    {
        const auto subject = Table::Row().subject;
        return subject != nullptr ? subject(&record) : std::string();
    }

private:
    void FollowNotice(const ChangeNotification& notification)
    {
        const int action = notification.GetActionType();
        if (action == ChangeNotification::_INSERT || action == ChangeNotification::_UPDATE)
        {
            const auto* notified = dynamic_cast<const Record*>(notification.GetDomainObject());
            if (notified == nullptr)
                return;
            Record* stored = this->FindStored(notification.GetKey());
            if (stored == nullptr)
            {
                auto inserted = this->m_records.emplace(notified->*Table::KEY, *notified);
                this->ApplyChangeToList(&inserted.first->second, action);
                return;
            }
            if (*stored == *notified)
                return;
            *stored = *notified;
            this->ApplyChangeToList(stored, action);
            return;
        }
        if (action == ChangeNotification::_DELETE)
        {
            auto found = this->m_records.find(notification.GetKey());
            if (found == this->m_records.end())
                return;
            // The row goes first: it points at the record.
            this->ApplyChangeToList(&found->second, action);
            this->m_records.erase(found);
        }
    }

    static int CompareCaseless(const Record* a, const Record* b)
    {
        if (a == nullptr || b == nullptr)
            return 1;
        if (a == b)
            return 0;
        const std::string& left = a->*Table::KEY;
        const std::string& right = b->*Table::KEY;
        if (left.empty())
            return 1;
        if (right.empty())
            return -1;
        return strcasecmp(left.c_str(), right.c_str());
    }
};
