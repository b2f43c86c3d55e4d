// The reference catalogs: one server table each, kept as a map of record
// copies keyed by the record's identifier (or, for the news agencies, its
// code), shown in the catalog window's list and changed one request at a
// time. Every member shares the shape written here once:
//   - the GetTable reply of its own request rebuilds the map (a reply of
//     another sender's request is refused); a repeated key keeps the first;
//   - the list is refilled from the map keeping the selected row;
//   - the placeholder record (EMPTY_ROW_ID, or an empty code) never shows
//     text and stands for the record being added;
//   - an insert or update goes out without waiting, its reply is applied to
//     the map by the member's insert rule; a delete asks first and sends the
//     keys set on the request object (integer keys, then text keys, each in
//     ascending name order);
//   - questions carry the record's text as an argument of the string-table
//     format, cut to QUESTION_BUFFER bytes, never as a format of its own.
// A member gives its fixed values as one MemberShape row and overrides the
// row reader, the request layout and the cells.
//
// Ownership: the list rows are the addresses of the map's records (a node
// map, so an address holds while its record stays); the catalog owns its
// request object and its subscription (CCatalogPlugin).
// Threads: the client program's window thread only; nothing here waits for
// a reply.
#pragma once

#include "kit/CatalogTemplate.h"
#include "kit/Vocabulary.h"

#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/RequestCounter.h"

#include "Alert.h"
#include "Domain/CInfoUser.h"

#include <cstddef>
#include <map>
#include <string>
#include <type_traits>

namespace korrin::refcat
{
// Texts every member uses.
inline constexpr unsigned TEXT_ATTENTION = 50125; // "Attention!"
inline constexpr unsigned TEXT_ERROR = 50130;     // "Error"
inline constexpr unsigned TEXT_INFORMATION = 50105;
inline constexpr unsigned TEXT_YES = 50184;
inline constexpr unsigned TEXT_NO = 50185;
// Questions and results are formatted into this many bytes (cut to one
// less).
inline constexpr std::size_t QUESTION_BUFFER = 512;
// Name parts of the records are 128-byte texts: at most 127 characters.
inline constexpr std::size_t NAME_PART = 128;

// The fixed values of one member of the family.
struct MemberShape
{
    const char* table;
    // The integer key of updates and deletes ("USER_ID", "ORG_ID", ...).
    const char* keyField;
    int permId;
    unsigned titleId;
    // The delete question (one %s: the record's text); 0 when the member
    // deletes nothing.
    unsigned deleteQuestion;
    // An insert reply stores the record under the server's new row
    // identifier (and only when that identifier is not held yet) instead of
    // under the record's own identifier.
    bool insertTakesNewRowId;
};

// The text of the string table formatted with up to two texts as
// arguments, cut to QUESTION_BUFFER - 1 bytes.
std::string FormatQuestion(unsigned textId, const std::string& first, const std::string& second = {});
// Yes and No in a warning box owned by the window; true on Yes.
bool AskYesNo(HWND owner, const std::string& question);
// The text cut into the buffer (size includes the terminating NUL);
// nothing for a null buffer or size 0.
void CopyCell(const std::string& text, char* buffer, unsigned size);
std::string YesNoText(bool yes);
// The next string field of a row cut into a 128-byte name part.
void ReadNamePart(CAlert& row, char (&part)[NAME_PART]);
// First, middle and last name, in this order.
void ReadName(CAlert& row, Mivo::CInfoName& name);
// A nested {name, value} pair.
template <class Value>
CAlert Pair(const char* name, const Value& value)
{
    CAlert pair;
    pair << std::string(name) << value;
    return pair;
}
// {"KEYROW", {{key, value}}}: a key row holding one nested pair.
CAlert KeyRow(const char* key, int value);
CAlert KeyRow(const char* key, const std::string& value);
} // namespace korrin::refcat

// The family shape over the record class and the key member: Record's map
// key is Record::*Key (an int identifier, or a text code).
template <class Record, int N, auto Key>
class TReferenceCatalog : public CCatalogPlugin<N>
{
public:
    using MemberShape = korrin::refcat::MemberShape;
    using KeyType = std::remove_cvref_t<decltype(std::declval<Record&>().*Key)>;
    using Records = std::map<KeyType, Record>;
    static constexpr bool TEXT_KEYS = std::is_same_v<KeyType, std::string>;

    ~TReferenceCatalog() override;

    // ICatalog and ICatalogWindow: the kit's catalog hooks, the clearing
    // and the right.
    using CCatalogPlugin<N>::GetDlgFilters;
    using CCatalogPlugin<N>::OnRowDelete;
#define KIT_CATALOG_HOOK(result, name, parameters) result name parameters override;
#include "kit/CatalogHooks.def"
#undef KIT_CATALOG_HOOK
    void Clear() override;
    int GetCatalogPermId() override;

    // The stored record with that key, or null.
    const Record* FindById(const KeyType& key) const;
    // The records. Each GetTable reply rebuilds the map: keep no pointer
    // across one.
    const Records& GetRecords() const { return m_records; }
    const MemberShape& Shape() const { return m_shape; }
    // The placeholder of this catalog class: the key EMPTY_ROW_ID (an empty
    // code for text keys), every other field default; kept for the life of
    // the process.
    static const Record& EmptyRecord();
    static bool IsEmptyRecord(const Record& record);

protected:
    TReferenceCatalog(CGlobalInfo* globalInfo, const MemberShape& shape, _COLUMN_PARAM* columns, int columnCount,
                      bool queryNow);

    // One row of the GetTable reply into a default record.
    virtual void ReadRow(CAlert& row, Record& record) = 0;
    // The pairs after {"TABLENAME", table} of an insert or update of the
    // record with the request object's function, in the member's order.
    virtual void WriteModify(CAlert& data, const Record& record, const std::string& function) = 0;
    // The cell text of a stored record (never the placeholder); value is 0
    // unless the member sets it.
    virtual std::string CellText(const Record& record, int columnId, double& value) = 0;
    // What the delete question names.
    virtual std::string DeleteSubject(const Record& record) const;
    // The key the delete request carries.
    virtual void SetDeleteKey(IRequestInfo& request, const Record& record);
    // After a reply changed the map (the stored record, or null after a
    // delete) and AfterUpdateInfo ran.
    virtual void AfterReplyApplied(const IRequestInfo& reply, const Record* stored);

    // The request alert {database, function, number, {{"TABLENAME", table},
    // the member's pairs}} for the record, sent without waiting under the
    // request's own number with a copy of the record; the request is
    // registered first and unregistered when the send fails. An unsent
    // request throws std::runtime_error with "Error saving changes in
    // catalog.", which the save shows in its error box.
    void SendModify(IRequestInfo& request, const Record& record);
    // The stored record changed in place, or inserted; answers it (null when
    // an insert met a key already held and the member keeps the old record).
    const Record* Store(const IRequestInfo& reply, const Record& record);
    Record* FindStored(const KeyType& key);
    bool IsOwnReply(const IRequestInfo& reply) const { return this->IsOwnSender(reply.GetFrom()); }

    MemberShape m_shape;
    _COLUMN_PARAM* m_columnTable;
    int m_columnCount;
    Records m_records;
};

// ------------------------------------------------------------------ bodies

template <class Record, int N, auto Key>
TReferenceCatalog<Record, N, Key>::TReferenceCatalog(CGlobalInfo* globalInfo, const MemberShape& shape,
                                                     _COLUMN_PARAM* columns, int columnCount, bool queryNow)
    : CCatalogPlugin<N>(globalInfo, &EmptyRecord(), shape.table, queryNow, nullptr), m_shape(shape),
      m_columnTable(columns), m_columnCount(columnCount)
{
}

template <class Record, int N, auto Key>
TReferenceCatalog<Record, N, Key>::~TReferenceCatalog()
{
    // The list must not point into the map once it is gone.
    this->ClearListRows();
    m_records.clear();
}

template <class Record, int N, auto Key>
const Record& TReferenceCatalog<Record, N, Key>::EmptyRecord()
{
    // Never freed: a list that outlives static destruction may still show it.
    static const Record* const row = []
    {
        auto* record = new Record();
        if constexpr (!TEXT_KEYS)
            record->*Key = static_cast<KeyType>(korrin::EMPTY_ROW_ID);
        return record;
    }();
    return *row;
}

template <class Record, int N, auto Key>
bool TReferenceCatalog<Record, N, Key>::IsEmptyRecord(const Record& record)
{
    if constexpr (TEXT_KEYS)
        return (record.*Key).empty();
    else
        return record.*Key == static_cast<KeyType>(korrin::EMPTY_ROW_ID);
}

template <class Record, int N, auto Key>
bool TReferenceCatalog<Record, N, Key>::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || !this->IsOwnSender(request->GetFrom()))
        return false;
    // The rows are read aside first: a reply that breaks off half-way
    // leaves the map, and the list that points into it, as they were.
    Records read = this->template ReadReplyRows<Records>(
        rows, count,
        [this](CAlert& row)
        {
            Record record;
            ReadRow(row, record);
            return record;
        },
        [](const Record& record) { return record.*Key; });
    this->ClearListRows();
    m_records.swap(read);
    this->SetDataLoaded(true);
    return true;
}

template <class Record, int N, auto Key>
void TReferenceCatalog<Record, N, Key>::UpdateDlgEditData(int)
{
}

template <class Record, int N, auto Key>
Record* TReferenceCatalog<Record, N, Key>::FindStored(const KeyType& key)
{
    auto found = m_records.find(key);
    return found == m_records.end() ? nullptr : &found->second;
}

template <class Record, int N, auto Key>
const Record* TReferenceCatalog<Record, N, Key>::FindById(const KeyType& key) const
{
    auto found = m_records.find(key);
    return found == m_records.end() ? nullptr : &found->second;
}

template <class Record, int N, auto Key>
const Record* TReferenceCatalog<Record, N, Key>::Store(const IRequestInfo& reply, const Record& record)
{
    if (!m_shape.insertTakesNewRowId)
    {
        // Assignment keeps the stored record's address, which the list holds.
        auto stored = m_records.insert_or_assign(record.*Key, record).first;
        return &stored->second;
    }
    Record copy(record);
    if constexpr (!TEXT_KEYS)
        copy.*Key = static_cast<KeyType>(reply.GetNewRowID());
    auto [stored, inserted] = m_records.emplace(copy.*Key, copy);
    return inserted ? &stored->second : nullptr;
}

template <class Record, int N, auto Key>
void TReferenceCatalog<Record, N, Key>::OnModifyReply(const IRequestInfo* reply)
{
    // The record a request holds is of its catalog type's class: a reply of
    // another type that names this table carries something else.
    if (reply == nullptr || reply->GetCatalogType() != N)
        return;
    const auto* record = static_cast<const Record*>(reply->GetData());
    if (record == nullptr)
        return;
    const std::string function = reply->GetFunction();
    if (function == korrin::catalog::FUNCTION_UPDATE)
    {
        Record* stored = FindStored(record->*Key);
        if (stored == nullptr)
            return;
        *stored = *record;
        this->AfterUpdateInfo(reply, stored);
        AfterReplyApplied(*reply, stored);
        return;
    }
    if (function == korrin::catalog::FUNCTION_INSERT)
    {
        const Record* stored = Store(*reply, *record);
        if (stored == nullptr)
            return;
        this->AfterUpdateInfo(reply, stored);
        AfterReplyApplied(*reply, stored);
        return;
    }
    if (function == korrin::catalog::FUNCTION_DELETE && this->EraseStored(m_records, record->*Key, reply))
        AfterReplyApplied(*reply, nullptr);
}

template <class Record, int N, auto Key>
void TReferenceCatalog<Record, N, Key>::AfterReplyApplied(const IRequestInfo&, const Record*)
{
}

template <class Record, int N, auto Key>
void TReferenceCatalog<Record, N, Key>::Fill()
{
    this->FillList(m_records, true, false);
}

template <class Record, int N, auto Key>
void TReferenceCatalog<Record, N, Key>::Clear()
{
    CCatalog::Clear();
    this->ClearListRows();
    m_records.clear();
}

template <class Record, int N, auto Key>
bool TReferenceCatalog<Record, N, Key>::IsOwnRequest(const IRequestInfo*)
{
    return false;
}

template <class Record, int N, auto Key>
CDlgFilters* TReferenceCatalog<Record, N, Key>::GetDlgFilters()
{
    return this->PlainFilters();
}

template <class Record, int N, auto Key>
std::string TReferenceCatalog<Record, N, Key>::DeleteSubject(const Record&) const
{
    return {};
}

template <class Record, int N, auto Key>
void TReferenceCatalog<Record, N, Key>::SetDeleteKey(IRequestInfo& request, const Record& record)
{
    request.SetKey(m_shape.keyField, record.*Key);
}

template <class Record, int N, auto Key>
void TReferenceCatalog<Record, N, Key>::OnRowDelete(int row)
{
    if (m_shape.deleteQuestion == 0 || !this->m_wndTable || !this->m_request)
        return;
    const auto* record = static_cast<const Record*>(this->m_wndTable->GetObjectA(row));
    if (record == nullptr || IsEmptyRecord(*record))
        return;
    const std::string question = korrin::refcat::FormatQuestion(m_shape.deleteQuestion, DeleteSubject(*record));
    if (!korrin::refcat::AskYesNo(this->m_wndTable->GetHwnd(), question))
        return;
    SetDeleteKey(*this->m_request, *record);
    CCatalogPluginBase::OnRowDelete(row);
}

template <class Record, int N, auto Key>
void TReferenceCatalog<Record, N, Key>::SendModify(IRequestInfo& request, const Record& record)
{
    CAlert data;
    data << korrin::refcat::Pair(korrin::catalog::PARAM_TABLENAME, m_shape.table);
    const std::string function = request.GetFunction();
    WriteModify(data, record, function);
    // The plug-in's database, whatever the request object was made with.
    const std::string database = this->m_globalInfo != nullptr ? this->m_globalInfo->GetDataBaseName() : std::string();
    CAlert alert;
    alert << database << function << request.GetRequestID() << data;
    request.SetData(&record);
    if (!korrin::catalog::SendModifyRequest(this->m_globalInfo, request, alert, false, nullptr))
        throw std::runtime_error(korrin::catalog::Text(korrin::catalog::TEXT_SAVE_FAILED));
}

template <class Record, int N, auto Key>
void TReferenceCatalog<Record, N, Key>::SendAlert(const void* row)
{
    if (row == nullptr || this->m_request == nullptr)
        return;
    this->m_request->SetFrom(this->Sender());
    this->m_request->SetRequestID(GetUniqueRequestNumber());
    SendModify(*this->m_request, *static_cast<const Record*>(row));
}

template <class Record, int N, auto Key>
int TReferenceCatalog<Record, N, Key>::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns == nullptr)
        return 0;
    *columns = m_columnTable;
    return m_columnCount;
}

template <class Record, int N, auto Key>
void TReferenceCatalog<Record, N, Key>::OnRowAdd()
{
    Record record(EmptyRecord());
    CDlgCatalog* panel = this->GetDlgEdit();
    if (panel == nullptr || !panel->SetInfo(&record, true))
        return;
    this->AddEmptyRow();
    if (this->m_request)
        this->m_request->SetData(&record);
    if (panel->GetHwnd())
        SetFocus(GetParent(panel->GetHwnd()));
}

template <class Record, int N, auto Key>
void TReferenceCatalog<Record, N, Key>::OnRowEdit(bool focus)
{
    // The placeholder stands for the record being added: nothing to edit.
    this->template EditSelected<Record>(focus, true);
}

template <class Record, int N, auto Key>
int TReferenceCatalog<Record, N, Key>::CompareRows(long first, long second, int, _SORTFIELD*)
{
    return this->template CompareRowKeys<Record>(first, second,
                                                 [](const Record& row) -> const KeyType& { return row.*Key; });
}

template <class Record, int N, auto Key>
bool TReferenceCatalog<Record, N, Key>::Filter(const char* text, INT_PTR parameter)
{
    return this->FilterList(text, parameter, m_records);
}

template <class Record, int N, auto Key>
double TReferenceCatalog<Record, N, Key>::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    const auto* record = static_cast<const Record*>(row);
    if (record == nullptr || IsEmptyRecord(*record))
        return 0;
    double value = 0;
    korrin::refcat::CopyCell(CellText(*record, columnId, value), buffer, size);
    return value;
}

template <class Record, int N, auto Key>
int TReferenceCatalog<Record, N, Key>::GetCatalogPermId()
{
    return m_shape.permId;
}

template <class Record, int N, auto Key>
std::string TReferenceCatalog<Record, N, Key>::GetCatalogTitle()
{
    return korrin::catalog::Text(m_shape.titleId);
}
