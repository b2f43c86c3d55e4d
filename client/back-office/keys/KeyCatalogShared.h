// What the key catalog windows (certificate keys, product keys, Verba OW keys
// and the logins for another authorization system) have in common:
//
//  - the edit panels by dialog, which the key editors register;
//  - the cells (texts, numbers, times) and the server's key dates;
//  - TKeyCatalog<N>: a catalog window of type N with the plain filter bar,
//    no request of its own beyond its sender test, the edit panel of its
//    dialog, fixed columns, one permission area and a title text;
//  - TDatedKeyCatalog<N, Record>: a key catalog whose successful insert or
//    update reply carries the key's assignment and revocation times after
//    the six result fields; once the server took a key this catalog sent,
//    the owner's power of attorney moves by one rule of the
//    authority-validity settings.
// Threads: the client program's window thread only.
#pragma once

#include "kit/CatalogTemplate.h"
#include "kit/Vocabulary.h"
#include "common/RoutedCatalogs.h"

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <variant>

namespace korrin::keycats
{
// Makes the edit panel of a key catalog; the key editors register theirs by
// dialog. Without one a catalog has the plain panel that edits nothing.
using PanelMaker = std::function<CDlgCatalog*(CCatalog& catalog, IRequestInfo* request, CGlobalInfo* info)>;
void SetPanelMaker(int dialogId, PanelMaker maker);
CDlgCatalog* MakePanel(int dialogId, CCatalog& catalog, IRequestInfo* request, CGlobalInfo* info);

// The part of a time cell.
enum class TimePart
{
    DATE,
    TIME_OF_DAY,
};
// A time cell: the user's short date or regional time of day, and the time
// as its value. Empty, value -1, for time 0; with emptyAtMidnight also for
// the date 01.01.1900 (date part) or the time of day 00:00:00 (time part).
double TimeCell(const FILETIME& time, TimePart part, bool emptyAtMidnight, char* buffer, unsigned size);
// The regional time of day: hours (1-12 and the morning or afternoon text
// on a 12-hour clock), minutes and seconds joined by the time separator.
std::string RegionalTimeOfDay(const FILETIME& time);
// A text cell: the text into the buffer, 0 as its value.
double TextCell(const std::string& text, char* buffer, unsigned size);
// A number cell: the number's decimal text, the number as its value.
double NumberCell(int number, char* buffer, unsigned size);
// The four cells of a key's assignment and revocation, by part: 0 the
// assignment date, 1 its time of day, 2 and 3 the same of the revocation;
// empty for the server's "no time". Another part is an empty cell, value 0.
double AssignmentCell(int part, const FILETIME& assignDate, const FILETIME& revokeDate, char* buffer, unsigned size);

// A user number cell: the number as NumberCell gives it, but a negative
// number (a person without an active user) shows no text and keeps its value.
double UserNumberCell(int number, char* buffer, unsigned size);

// A column of a key catalog: its list parameters and how a record fills it.
template <class Record>
struct ColumnCell
{
    _COLUMN_PARAM param;
    double (*cell)(const Record& key, char* buffer, unsigned size);
};

// The columns of a key catalog, in list order, as its rows in a .def file
// name them (KORRIN_KEY_COLUMN_ROW below). Made at compile time and never
// torn down, so a list may ask for them to the very end.
template <class Record, std::size_t N>
class ColumnCells
{
public:
    constexpr explicit ColumnCells(const ColumnCell<Record> (&columns)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
        {
            m_params[i] = columns[i].param;
            m_cells[i] = columns[i].cell;
        }
    }

    // What the list shows of the columns.
    std::span<_COLUMN_PARAM> Params() { return m_params; }

    // The cell of the column of that id for a list row; empty, value 0, for
    // no row, the placeholder row or a column without one.
    double Cell(const Record* key, bool (*isPlaceholder)(const Record&), int columnId, char* buffer,
                unsigned size) const
    {
        catalog::ClearCell(buffer, size);
        if (key == nullptr || isPlaceholder(*key))
            return 0;
        for (std::size_t i = 0; i < N; ++i)
            if (m_params[i].id == columnId)
                return m_cells[i](*key, buffer, size);
        return 0;
    }

private:
    std::array<_COLUMN_PARAM, N> m_params{};
    std::array<double (*)(const Record&, char*, unsigned), N> m_cells{};
};

// The two time texts after the result fields of a key reply ({{name, assign
// time}, {name, revoke time}}) into the record's dates; an empty text gives
// 0. False when the reply holds no such row (the record is left).
bool ReadReplyDates(CAlert& reply, FILETIME& assignDate, FILETIME& revokeDate);
// The database time text of a record field, 0 for an empty text.
FILETIME TimeOfText(const std::string& text);
// The wire form of a key's mark: "y" for 'y', else "n".
std::string MarkText(const std::string& mark);

// Whether a request of the catalog type is one whose reply carries the key
// dates: an insert, an update or a table replacement.
bool IsDatedModify(const IRequestInfo& request, int catalogType);

// The rule of the authority-validity settings a key moves the power of
// attorney by.
enum class AuthorityRule
{
    CERTIFICATE,
    PRODUCT_KEY,
};
// Moves the user's power of attorney from the time when the rule is on;
// nothing without the settings catalog.
void ExtendAuthority(CGlobalInfo* globalInfo, AuthorityRule rule, const FILETIME& from, int userId);

// A key catalog's empty row: the record of number EMPTY_ROW_ID. Never
// freed: a list that outlives static destruction may still show it.
template <class Record>
const Record& PlaceholderRow()
{
    static const Record* const row = new Record(korrin::EMPTY_ROW_ID);
    return *row;
}

// A key column of a delete request and its value.
using KeyColumn = std::pair<const char*, std::variant<int, std::string>>;
// The delete of record from the table by its key columns, sent through the
// catalog's request with a new number and sender as its sender. Nothing
// without the request or the global info.
void SendKeyDelete(CGlobalInfo* globalInfo, IRequestInfo* request, const void* sender, const void* record,
                   const char* table, std::initializer_list<KeyColumn> keys);
// The request's insert or update of record, data its body (the table name
// and the new and key rows), sent with a new number and sender as its
// sender. Throws the save-failed text when it was not sent.
void SendRowModify(CGlobalInfo* globalInfo, IRequestInfo& request, const void* sender, const CAlert& data,
                   const void* record);
// A key catalog's keys as the list takes them: a map as it is; a set as
// its keys' addresses in set order.
template <class Key, class Record>
const std::map<Key, Record>& ListRows(const std::map<Key, Record>& keys)
{
    return keys;
}
template <class Record>
std::map<std::size_t, const Record*> ListRows(const std::set<Record>& keys)
{
    std::map<std::size_t, const Record*> rows;
    for (const Record& key : keys)
        rows.emplace(rows.size(), &key);
    return rows;
}
} // namespace korrin::keycats

template <int N>
class TKeyCatalog : public CCatalogPlugin<N>
{
public:
    // The edit panel's dialog, the list's columns, the permission area and
    // the title text of one key catalog.
    struct Shape
    {
        int dialog;
        std::span<_COLUMN_PARAM> columns;
        int permId;
        unsigned titleText;
    };

    // ICatalog
    // The list lets go of its rows, then the rows go (DropRows).
    void Clear() override
    {
        CCatalog::Clear();
        this->ClearListRows();
        DropRows();
    }
    CDlgCatalog* GetDlgEdit() override
    {
        if (!this->m_dlgEdit && this->ListWindow())
            this->m_dlgEdit = korrin::keycats::MakePanel(m_shape.dialog, *this, this->m_request, this->m_globalInfo);
        return CCatalog::GetDlgEdit();
    }
    using CCatalogPlugin<N>::GetDlgFilters;
    CDlgFilters* GetDlgFilters() override { return this->PlainFilters(); }
    int GetColumnParams(_COLUMN_PARAM** columns) override
    {
        if (columns == nullptr)
            return 0;
        *columns = m_shape.columns.data();
        return static_cast<int>(m_shape.columns.size());
    }
    bool IsOwnRequest(const IRequestInfo*) override { return false; }

    // ICatalogWindow
    int GetCatalogPermId() override { return m_shape.permId; }
    std::string GetCatalogTitle() override { return korrin::catalog::Text(m_shape.titleText); }

protected:
    TKeyCatalog(CGlobalInfo* globalInfo, const void* emptyRow, const std::string& tableName, bool queryNow,
                const _CATALOG_FILTER* filter, const Shape& shape)
        : CCatalogPlugin<N>(globalInfo, emptyRow, tableName, queryNow, filter), m_shape(shape)
    {
    }

    // The catalog's rows dropped; the list no longer shows them.
    virtual void DropRows() = 0;

    // The count rows of a table reply read aside by readRow(row, keys),
    // then put in place of the keys: a reply that breaks off half-way
    // leaves the keys, and the list that points into them, as they were.
    // The catalog is loaded then. True.
    template <class Keys, class ReadRow>
    bool TakeRows(CAlert& rows, int count, Keys& keys, ReadRow readRow)
    {
        Keys read;
        for (int i = 0; i < count; ++i)
        {
            CAlert row;
            rows >> row;
            readRow(row, read);
        }
        this->ClearListRows();
        keys.swap(read);
        this->SetDataLoaded(true);
        return true;
    }

private:
    Shape m_shape;
};

template <int N, class Record>
class TDatedKeyCatalog : public TKeyCatalog<N>, public korrin::IReplyReader
{
public:
    // The server's assignment and revocation times of a successful modify
    // reply into the request's copy of the key (for a key of this catalog).
    bool ReadKeyDates(const IRequestInfo* request, CAlert& reply)
    {
        if (request == nullptr)
            return false;
        auto* record = static_cast<Record*>(request->GetData());
        if (record == nullptr || !IsCatalogKey(*record))
            return false;
        korrin::keycats::ReadReplyDates(reply, record->m_assignDate, record->m_revokeDate);
        return true;
    }

    // IReplyReader: the key dates of an insert or update reply, then the
    // power of attorney of a key this catalog sent.
    bool ReadModifyReply(const IRequestInfo& request, CAlert& body) override
    {
        if (!korrin::keycats::IsDatedModify(request, N))
            return false;
        try
        {
            // The six result fields come first.
            body.ignore(6);
            if (!ReadKeyDates(&request, body))
                return false;
        }
        catch (const CAlertException&)
        {
            return false;
        }
        // The server took the key: only now its owner's power of attorney
        // moves, and only once, by the catalog that sent it.
        if (this->IsOwnSender(request.GetFrom()))
            if (const auto* record = static_cast<const Record*>(request.GetData()))
                ExtendAuthority(*record);
        return true;
    }

protected:
    using TKeyCatalog<N>::TKeyCatalog;

    // Whether the request's key is one of this catalog's.
    virtual bool IsCatalogKey(const Record&) const { return true; }
    // Moves the owner's power of attorney for a key the server took.
    virtual void ExtendAuthority(const Record& key) = 0;
};

// A key catalog that keeps its keys itself, in Keys (a map of Record by
// its key, or a set of Record), the list rows pointing into them; Base is
// the TKeyCatalog<N> or TDatedKeyCatalog<N, Record> it stands on.
template <class Base, class Record, class KeysOf>
class TKeyRows : public Base
{
public:
    using Keys = KeysOf;

    ~TKeyRows() override
    {
        // The list must not point into the keys once they are gone.
        this->ClearListRows();
        m_keys.clear();
    }

    // The placeholder: the record of number EMPTY_ROW_ID.
    static const Record& EmptyRecord() { return korrin::keycats::PlaceholderRow<Record>(); }
    const Keys& GetRecords() const { return m_keys; }

    // ICatalog
    void Fill() override { this->FillList(korrin::keycats::ListRows(m_keys), true, false); }

    // ICatalogWindow
    void OnRowEdit(bool focus) override { this->template EditSelected<Record>(focus, true); }
    using Base::Filter;
    bool Filter(const char* text, INT_PTR parameter) override
    {
        return this->FilterList(text, parameter, korrin::keycats::ListRows(m_keys));
    }

protected:
    using Base::Base;

    void DropRows() override { m_keys.clear(); }

    // The stored record of that map key, or null.
    template <class Key>
    Record* FindStored(const Key& key)
    {
        auto found = m_keys.find(key);
        return found == m_keys.end() ? nullptr : &found->second;
    }
    template <class Key>
    const Record* FindStored(const Key& key) const
    {
        auto found = m_keys.find(key);
        return found == m_keys.end() ? nullptr : &found->second;
    }

    Keys m_keys;
};

// One column row of a key catalog's .def file: (record, id, caption text,
// width, list type, cell), the cell one of the kinds below over the
// record's fields (the yes and no texts are kit/ReferenceCatalog.h's).
#define KORRIN_KEY_COLUMN_ROW(Record, id, title, width, type, cell)                                                    \
    korrin::keycats::ColumnCell<Record>                                                                                \
    {                                                                                                                  \
        {id, title, width, type},                                                                                      \
            []([[maybe_unused]] const Record& key, [[maybe_unused]] char* buffer,                                      \
               [[maybe_unused]] unsigned size) -> double { return KORRIN_KEY_CELL_##cell; }                            \
    }
// No cell (the narrow leading column).
#define KORRIN_KEY_CELL_NONE 0
#define KORRIN_KEY_CELL_NUMBER(field) korrin::keycats::NumberCell(key.field, buffer, size)
#define KORRIN_KEY_CELL_USER_NUMBER(field) korrin::keycats::UserNumberCell(key.field, buffer, size)
#define KORRIN_KEY_CELL_TEXT(field) korrin::keycats::TextCell(key.field, buffer, size)
// A mark "y" as the yes text, another as the no text.
#define KORRIN_KEY_CELL_YES_NO(field)                                                                                  \
    korrin::keycats::TextCell(korrin::refcat::YesNoText(key.field == "y"), buffer, size)
// A mark "y" as the yes text; another shows nothing.
#define KORRIN_KEY_CELL_YES_ONLY(field)                                                                                \
    korrin::keycats::TextCell(key.field == "y" ? korrin::refcat::YesNoText(true) : std::string(), buffer, size)
#define KORRIN_KEY_CELL_DATE(field, emptyAtMidnight)                                                                   \
    korrin::keycats::TimeCell(key.field, korrin::keycats::TimePart::DATE, emptyAtMidnight, buffer, size)
#define KORRIN_KEY_CELL_TIME_OF_DAY(field, emptyAtMidnight)                                                            \
    korrin::keycats::TimeCell(key.field, korrin::keycats::TimePart::TIME_OF_DAY, emptyAtMidnight, buffer, size)
// The assignment and revocation cells by part (see AssignmentCell).
#define KORRIN_KEY_CELL_ASSIGNMENT(part)                                                                               \
    korrin::keycats::AssignmentCell(part, key.m_assignDate, key.m_revokeDate, buffer, size)
