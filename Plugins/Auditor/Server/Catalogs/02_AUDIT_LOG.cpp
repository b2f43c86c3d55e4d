// The catalog of the audit log: see 02_AUDIT_LOG.h.
#include "Catalogs/02_AUDIT_LOG.h"

#include "OstrelPlugin.h"

#include "Domain/AlertVisitors.h"
#include "Protocol/RequestVocabulary.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

using Maudit::CInfoAuditLog;
using Maudit::CInfoAuditLogShort;

namespace
{
const char kSourceFile[] = "Plugins/Auditor/Server/Catalogs/02_AUDIT_LOG";
const char kNotFound[] = "Corresponding data not found in database";

// "(?,?,...)" with count markers.
std::string Markers(int count)
{
    // Markers(3) gives "(?,?,?)". The count has to equal the number of entries the matching
    // GetParamEntries returns.
    std::string text = "(";
    for (int i = 0; i < count; ++i)
        text += i == 0 ? "?" : ",?";
    return text + ")";
}

// The call texts of the audit functions.
const std::string kCountPostgres = "SELECT rows_count FROM audit.AUDIT_SELECT_LOG_COUNT_PROC" + Markers(28);
// The 28 markers are the language, two times, five fixed filter values and twenty parameters.
// These strings must stay defined above the accessors' command pointers: objects of one source
// file are initialised in order, and those pointers take c_str() of these.
const std::string kCountSqlServer = "{ CALL audit.AUDIT_SELECT_LOG_COUNT_PROC" + Markers(28) + " }";
// Two row bounds come before the 28 filter values, which makes 30.
const std::string kPagePostgres = "SELECT * FROM audit.AUDIT_SELECT_LOG_PROC" + Markers(30);
const std::string kPageSqlServer = "{ CALL audit.AUDIT_SELECT_LOG_PROC" + Markers(30) + " }";
// The PostgreSQL driver reads the rows of a procedure call all at once;
// those of a query it reads through a cursor, a block at a time.
const std::string kFullPostgres = "SELECT * FROM audit.AUDIT_SELECT_LOG_PROC_FULL" + Markers(32);
// Two row bounds, the language and two event ids make 5; the filter without its language adds 27,
// which makes 32.
const std::string kFullSqlServer = "{ CALL audit.AUDIT_SELECT_LOG_PROC_FULL" + Markers(32) + " }";

// A text bound whole: as long as it is, never cut to a buffer.
CODBC::ParamEntry TextParam(SQLUSMALLINT ordinal, std::string& text, const bool* isNull)
{
    // The entry points into the text and at the flag, so both must stay in place, unchanged, until
    // the statement has run. For "abc" the column size is 3 and the buffer length 4, with the
    // closing zero. An empty text is declared with size 1, because ODBC drivers may refuse a
    // varchar of size zero.
    CODBC::ParamEntry entry{ordinal,
                            SQL_PARAM_INPUT,
                            SQL_C_CHAR,
                            SQL_VARCHAR,
                            std::max<SQLULEN>(text.size(), 1),
                            0,
                            text.data(),
                            static_cast<SQLLEN>(text.size() + 1)};
    entry.isNull = isNull;
    return entry;
}

CODBC::ParamEntry NullableParam(SQLUSMALLINT ordinal, int& value, const bool* isNull)
{
    CODBC::ParamEntry entry = CODBC::Param(ordinal, value);
    // The flag is kept by address, so the caller's bool has to live as long as the entry.
    entry.isNull = isNull;
    return entry;
}

template <class T>
std::string ToStr(const T& value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// A whole failed fetch in the diagnostics the statement holds.
std::string FetchError(const CODBC::CCommandBase& command, SQLRETURN rc)
{
    // ODBC replaces a statement's diagnostics with its next call, so this has to run before
    // anything else uses the statement.
    const std::string diagnostics = command.GetStatementHandle().GetErrorText(", ");
    devent(0, "Error MoveNext: %d. %s", static_cast<int>(rc), diagnostics.c_str());
    return diagnostics;
}

// Rows of an export are read ahead by the driver in blocks of about this
// many bytes.
constexpr std::size_t kFetchBlockBytes = 4u << 20;

std::uint32_t ImageWord(const std::vector<char>& image, std::size_t offset)
{
    // The words lie at any offset of the byte image, so they are copied out with memcpy; reading
    // them through a cast pointer could be misaligned.
    std::uint32_t value = 0;
    std::memcpy(&value, image.data() + offset, sizeof value);
    return value;
}

void AddToImageWord(std::vector<char>& image, std::size_t offset, std::size_t add)
{
    // Adds to the word instead of setting it, since the head already holds the lengths and counts
    // it has without rows.
    const std::uint32_t value = ImageWord(image, offset) + static_cast<std::uint32_t>(add);
    std::memcpy(image.data() + offset, &value, sizeof value);
}

// The reply of an export, built in its final place: the reply the command
// makes without rows, then each row's fields as the row is read. The rows
// are the last fields of the command's inner alert, which is the last field
// of the command's alert, which is the last field of the reply; so the rows
// only lengthen those two alerts, add to the inner alert's field count and
// set its row count, the last field before them. Those four words are put
// right once the rows are in. The reply's bytes are the same as those of
// the command holding its rows, without holding the rows twice.
class ExportReply
{
public:
    ExportReply(const Maudit::CInfoAuditLogCommandExportToXml& command, const char* table)
    {
        CAlert head;
        Head(command, table, head);
        // The rows begin right at this offset. Finish relies on it, so the head it builds later
        // must have the same size as this one.
        const unsigned headSize = head.get_size();
        // Untouched room costs no memory, so the image is made as large as
        // an export at its limit from the start and never moves.
        m_image.reserve(headSize + static_cast<std::size_t>(Cat02_AUDIT_LOG::EXPORT_SIZE_LIMIT) + (8u << 20));
        m_image.assign(head.get_data(), head.get_data() + headSize);
    }

    // The fields of one row, in the alert the row makes.
    void Append(const CAlert& row)
    {
        // An alert starts with its own field count of 4 bytes, which is dropped here because the
        // inner alert keeps one count for all rows. A row alert of 100 bytes with 12 fields adds
        // 96 bytes to the image and 12 to m_rowFields.
        m_image.insert(m_image.end(), row.get_data() + kCountBytes, row.get_data() + row.get_size());
        m_rowFields += row.get_fields_count();
    }

    // The head again with the command's final values, the four words, and
    // the image handed to the reply with its cursor after the last field.
    void Finish(const Maudit::CInfoAuditLogCommandExportToXml& command, const char* table, int rows, CAlert& reply)
    {
        // The head is built a second time because the command has changed since the constructor:
        // ExportToXml sets MaxRow once it knows how many rows were read.
        CAlert head;
        CAlert result = Head(command, table, head);
        const std::size_t headSize = head.get_size();
        // The copy below writes headSize bytes over the start of the image, which without rows is
        // no longer than the first head. The exception becomes an error reply in
        // CommandOnTableImpl.
        if (headSize > m_image.size())
            throw std::runtime_error("export reply head grew");
        std::memcpy(m_image.data(), head.get_data(), headSize);
        // Whatever lies behind the head is row fields.
        const std::size_t rowBytes = m_image.size() - headSize;
        // The command's alert, and the inner alert at its end.
        const std::size_t resultLength = headSize - result.get_size() - kCountBytes;
        // An alert field is a 4-byte length followed by its bytes, and both alerts end where the
        // head ends, so their length words are found by counting back. With a head of 200 bytes, a
        // command alert of 150 and an inner alert of 60, the words lie at 46 and 136.
        const std::size_t innerLength = headSize - InnerSize(result) - kCountBytes;
        AddToImageWord(m_image, resultLength, rowBytes);
        AddToImageWord(m_image, innerLength, rowBytes);
        // The inner alert's field count is its first word, directly behind its length: offset 140
        // in the same example.
        AddToImageWord(m_image, innerLength + kCountBytes, m_rowFields);
        // The row count is the inner alert's last field before the rows.
        const std::uint32_t count = static_cast<std::uint32_t>(rows);
        // The last four bytes of the head. They are overwritten, not added to, as the count in the
        // head stands for no rows.
        std::memcpy(m_image.data() + headSize - sizeof count, &count, sizeof count);
        // The image is moved out, so no row can be appended after this.
        reply.SetData(std::move(m_image));
        reply.ignore(reply.get_fields_count());
    }

private:
    // Serves both as the width of an alert's field count and as the width of the length word in
    // front of a nested alert.
    static constexpr std::size_t kCountBytes = 4;

    // The reply of the command without rows into head; answers the
    // command's alert.
    static CAlert Head(const Maudit::CInfoAuditLogCommandExportToXml& command, const char* table, CAlert& head)
    {
        // The command's alert is built apart and returned as well, because Finish needs its size
        // to find where it starts inside the head.
        CAlert result = AlertOf(command);
        ICatalog::CreateSuccessfulModifyResult(head, table, &result);
        return result;
    }

    // The size of the inner alert, the last field of the command's alert.
    static std::size_t InnerSize(CAlert& result)
    {
        // Moves the cursor of the alert to its last field, which is why it is taken by non-const
        // reference. With no buffer to fill, get_field serves here just for the size it returns.
        result.set_begin();
        result.ignore(result.get_fields_count() - 1);
        return result.get_field(nullptr, CAlert::FT_ALERT);
    }

    std::vector<char> m_image;
    // The sum of the field counts of the appended rows; Finish adds it to the inner alert's count
    // in one step.
    std::size_t m_rowFields = 0;
};

// The estimated memory of a text of a row: its allocation, or the
// string's own inline room.
std::size_t TextSize(const std::string& text)
{
    return text.capacity();
}
} // namespace

// ------------------------------------------------------------ parameters

AuditFilterParams::AuditFilterParams(const Maudit::CInfoAuditLogFilter& filter, int language, bool fullRow)
    : Language(language), BeginText(filter.BeginTime.ToDataBaseTime()), EndText(filter.EndTime.ToDataBaseTime()),
      Actions(Cat02_AUDIT_LOG::ActionList(filter.Actions)), DbUser(filter.DbUser), DbUserNull(filter.DbUser.empty()),
      UserUid(filter.UserUid), UserUidNull(filter.UserUid == -1), AdminUid(filter.AdminUid),
      AdminUidNull(filter.AdminUid == -1), SearchText(fullRow ? "'" + filter.SearchText + "'" : filter.SearchText),
      SearchTextNull(filter.SearchText.empty())
{
    // Both forms of each time are kept: Append binds the texts for the count and page calls and
    // the timestamps for the full-row call. The search text is quoted for the full-row call, so
    // its null flag comes from the filter's own text; the quoted form of an empty text is two
    // characters long and would not look empty.
    filter.BeginTime.ToDbTimeStamp(&BeginTime);
    filter.EndTime.ToDbTimeStamp(&EndTime);
    for (const auto& [index, text] : filter.Parameters)
    {
        // An index past the last parameter is skipped, as it would write outside both arrays.
        if (index >= static_cast<unsigned>(PARAMETER_COUNT))
            continue;
        // In the count and page calls an empty value that is present in the filter is sent as an
        // empty text, not as null.
        Parameters[index] = text;
        // The full-row function takes an empty value as no value.
        ParameterNull[index] = fullRow && text.empty();
    }
}

// Adds 27 entries, or 28 with the language, numbered upward from ordinal, in the order the audit
// functions take them. The entries point into this object, so it must be the one that stays with
// the command until the statement has run; a copy has other addresses.
void AuditFilterParams::Append(std::vector<CODBC::ParamEntry>& entries, SQLUSMALLINT ordinal, bool withLanguage,
                               bool timesAsText)
{
    if (withLanguage)
        entries.push_back(CODBC::Param(ordinal++, Language));
    if (timesAsText)
    {
        entries.push_back(TextParam(ordinal++, BeginText, nullptr));
        entries.push_back(TextParam(ordinal++, EndText, nullptr));
    }
    else
    {
        entries.push_back(CODBC::Param(ordinal++, BeginTime, 6));
        entries.push_back(CODBC::Param(ordinal++, EndTime, 6));
    }
    // The times and the action list carry no null flag and are sent as values even when the list
    // is empty.
    entries.push_back(TextParam(ordinal++, Actions, nullptr));
    // The flags turn an unset filter value into a null: an empty user name or search text, or a
    // uid of -1.
    entries.push_back(TextParam(ordinal++, DbUser, &DbUserNull));
    entries.push_back(NullableParam(ordinal++, UserUid, &UserUidNull));
    entries.push_back(NullableParam(ordinal++, AdminUid, &AdminUidNull));
    entries.push_back(TextParam(ordinal++, SearchText, &SearchTextNull));
    for (int i = 0; i < PARAMETER_COUNT; ++i)
        entries.push_back(TextParam(ordinal++, Parameters[i], &ParameterNull[i]));
}

// ------------------------------------------------------------- accessors

const char* const CLogCountAccessor::PostgresCommand = kCountPostgres.c_str();
// Points into the string defined at the top of the file, which lives until the program ends.
const char* const CLogCountAccessor::SqlServerCommand = kCountSqlServer.c_str();

std::vector<CODBC::ParamEntry> CLogCountAccessor::GetParamEntries()
{
    std::vector<CODBC::ParamEntry> entries;
    // Ordinals 1 to 28, the language first and the times as text.
    Filter.Append(entries, 1, true, true);
    return entries;
}

const char* const CLogPageAccessor::PostgresCommand = kPagePostgres.c_str();
const char* const CLogPageAccessor::SqlServerCommand = kPageSqlServer.c_str();

std::vector<CODBC::ParamEntry> CLogPageAccessor::GetParamEntries()
{
    // The row bounds take ordinals 1 and 2, so the filter starts at 3 and ends at 30.
    std::vector<CODBC::ParamEntry> entries = {CODBC::Param(1, MinRow), CODBC::Param(2, MaxRow)};
    Filter.Append(entries, 3, true, true);
    return entries;
}

const char* const Cget_AuditLogFullAccessor::PostgresCommand = kFullPostgres.c_str();
const char* const Cget_AuditLogFullAccessor::SqlServerCommand = kFullSqlServer.c_str();

std::vector<CODBC::ParamEntry> Cget_AuditLogFullAccessor::GetParamEntries()
{
    std::vector<CODBC::ParamEntry> entries = {CODBC::Param(1, MinRow), CODBC::Param(2, MaxRow),
                                              CODBC::Param(3, Language), CODBC::Param(4, EventId),
                                              CODBC::Param(5, PrevEventId)};
    // The language is already bound as ordinal 3, so the filter leaves it out and fills 6 to 32,
    // with the times as timestamps.
    Filter.Append(entries, 6, false, false);
    return entries;
}

std::vector<CODBC::ColumnEntry> Cget_AuditLogFullAccessor::GetColumnEntries()
{
    std::vector<CODBC::ColumnEntry> columns = {CODBC::Column(1, RowNum),     CODBC::Column(2, ActionID),
                                               CODBC::Column(3, Action),     CODBC::Column(4, ID),
                                               CODBC::Column(5, ActionTime), CODBC::Column(6, DbUser),
                                               CODBC::Column(7, AdminUid),   CODBC::Column(8, UserUid)};
    // Ordinals 9 to 28 for the twenty parameters; the details follow at 29.
    for (int i = 0; i < PARAMETER_COUNT; ++i)
        columns.push_back(CODBC::Column(static_cast<SQLUSMALLINT>(9 + i), Parameters[i]));
    columns.push_back(CODBC::Column(29, ActionDetails));
    // Only the length of the blob is bound. The bytes have no fixed size, so ExtractFullRowInfo
    // reads them with SQLGetData once it knows the length.
    columns.push_back({30, SQL_C_ULONG, &BlobLength, sizeof BlobLength});
    return columns;
}

const char* const CGetAccessor_AuditSelectLogPrevDeallibOpen::PostgresCommand =
    "{ CALL audit.AUDIT_SELECT_LOG_PREV_DEALLIB_OPEN(?) }";
const char* const CGetAccessor_AuditSelectLogPrevDeallibOpen::SqlServerCommand =
    CGetAccessor_AuditSelectLogPrevDeallibOpen::PostgresCommand;

std::vector<CODBC::ParamEntry> CGetAccessor_AuditSelectLogPrevDeallibOpen::GetParamEntries()
{
    return {CODBC::Param(1, Time)};
}

std::vector<CODBC::ColumnEntry> CGetAccessor_AuditSelectLogPrevDeallibOpen::GetColumnEntries()
{
    // This result has far fewer columns than the full row, and its blob length is column 3 where
    // the full row has 30. ExtractFullRowInfo asks by the full-row numbers, so the accessor's
    // EntryOf has to translate them.
    return {CODBC::Column(1, ActionID), CODBC::Column(2, ActionTime), {3, SQL_C_ULONG, &BlobLength, sizeof BlobLength}};
}

// A null reads as 0, so each fetch writes all flag buffers and none keeps the value of the row
// before. The order of the select list is the order of the flags: twenty parameters, then the
// blob.
const char* const Cget_AuditActionDefenitionsNotNullParamsAccessor::SqlServerCommand =
    "SELECT ID, coalesce(parameter0_name, 0), coalesce(parameter1_name, 0), coalesce(parameter2_name, 0), "
    "coalesce(parameter3_name, 0), coalesce(parameter4_name, 0), coalesce(parameter5_name, 0), "
    "coalesce(parameter6_name, 0), coalesce(parameter7_name, 0), coalesce(parameter8_name, 0), "
    "coalesce(parameter9_name, 0), coalesce(parameter10_name, 0), coalesce(parameter11_name, 0), "
    "coalesce(parameter12_name, 0), coalesce(parameter13_name, 0), coalesce(parameter14_name, 0), "
    "coalesce(parameter15_name, 0), coalesce(parameter16_name, 0), coalesce(parameter17_name, 0), "
    "coalesce(parameter18_name, 0), coalesce(parameter19_name, 0), coalesce(parameter_blob_name, 0) "
    "FROM audit.AUDIT_ACTION_DEFINITIONS_2 WITH (NOLOCK)";
const char* const Cget_AuditActionDefenitionsNotNullParamsAccessor::PostgresCommand =
    Cget_AuditActionDefenitionsNotNullParamsAccessor::SqlServerCommand;

std::vector<CODBC::ColumnEntry> Cget_AuditActionDefenitionsNotNullParamsAccessor::GetColumnEntries()
{
    std::vector<CODBC::ColumnEntry> columns = {CODBC::Column(1, ID)};
    // Flag i is column 2 + i, so the flags take columns 2 to 22 and the last of them is the
    // blob's.
    for (int i = 0; i < Cat02_AUDIT_LOG::FLAG_COUNT; ++i)
        columns.push_back(CODBC::Column(static_cast<SQLUSMALLINT>(2 + i), Flags[i]));
    return columns;
}

// ------------------------------------------------------- not-null flags

std::mutex Cat02_AUDIT_LOG::m_NotNullLock;
// One table shared by all instances and guarded by m_NotNullLock. The key is the action ID alone,
// so the connection that fills it first serves the later ones too.
std::map<int, std::array<bool, Cat02_AUDIT_LOG::FLAG_COUNT>> Cat02_AUDIT_LOG::m_NotNullParams;
// The answer for an action the table does not know: all 21 columns count as in use, so none of its
// values is hidden.
const bool Cat02_AUDIT_LOG::m_Default_NotNullParams[FLAG_COUNT] = {true, true, true, true, true, true, true,
                                                                   true, true, true, true, true, true, true,
                                                                   true, true, true, true, true, true, true};

// Loads the table on first use and answers FLAG_COUNT flags the caller must not free. If the query
// cannot be opened, the caller is not told: it gets the defaults, and the next call tries again.
// Callers about to open a statement first pass -1 and ignore the answer, just to have the table
// loaded.
const bool* Cat02_AUDIT_LOG::GetNotNullParams(int actionId, const std::string& connectionName)
{
    // Filling and looking up never overlap: a reader sees the table empty
    // or whole. Entries are never removed, so the answer stays valid.
    std::lock_guard<std::mutex> guard(m_NotNullLock);
    if (m_NotNullParams.empty())
    {
        CCommand<Cget_AuditActionDefenitionsNotNullParamsAccessor> command(m_plugin->GetConnector());
        std::string error;
        if (command.QueryFailed(command.Open(connectionName), error, kSourceFile, __LINE__))
        {
            devent(25, "Select [audit].[AUDIT_ACTION_DEFINITIONS_2] error: %s", error.c_str());
        }
        else
        {
            std::map<int, std::array<bool, FLAG_COUNT>> read;
            SQLRETURN rc;
            while (SQL_SUCCEEDED(rc = SQLFetch(command.GetStatement())))
            {
                // Creates the entry on first sight of the ID; a second row with the same ID would
                // overwrite its flags.
                std::array<bool, FLAG_COUNT>& flags = read[command.ID];
                for (int i = 0; i < FLAG_COUNT; ++i)
                    flags[static_cast<std::size_t>(i)] = command.Flags[i] != 0;
            }
            if (rc != SQL_NO_DATA)
                FetchError(command, rc);
            m_NotNullParams = std::move(read);
        }
    }
    const auto found = m_NotNullParams.find(actionId);
    return found == m_NotNullParams.end() ? m_Default_NotNullParams : found->second.data();
}

// ------------------------------------------------------------- the rows

std::string Cat02_AUDIT_LOG::ActionList(const std::set<int>& actions)
{
    // The set is sorted and free of duplicates, so 7, 3 and 7 give "3,7". An empty set gives an
    // empty text.
    std::string list;
    for (int action : actions)
        list += list.empty() ? ToStr<int>(action) : Format(",%d", action);
    return list;
}

// Reads the current row of a page column by column from the statement, not from bound buffers.
// Column numbers are those of the full row, up to the details at 29; there is no blob here.
void Cat02_AUDIT_LOG::ExtractShortRowInfo(SQLHSTMT statement, Maudit::CInfoAuditLogBase* row,
                                          const std::string& connectionName)
{
    // Columns are read in ascending order, as every driver allows.
    row->RowNum = 0;
    // Numbers are set to 0 before they are read, so a read that stores nothing leaves a defined
    // value.
    CommandDetail::ReadColumn(statement, 1, row->RowNum);
    row->ActionID = 0;
    CommandDetail::ReadColumn(statement, 2, row->ActionID);
    row->Action = CommandDetail::ReadString(statement, 3);
    row->ID = 0;
    CommandDetail::ReadColumn(statement, 4, row->ID);
    SQL_TIMESTAMP_STRUCT time = {};
    CommandDetail::ReadColumn(statement, 5, time);
    row->ActionTime.DbTimeToFileTime(&time);
    row->DbUser = CommandDetail::ReadString(statement, 6);
    int value = 0;
    // The uid is assigned only after a successful read; otherwise the row keeps the value it was
    // constructed with.
    if (CommandDetail::ReadColumn(statement, 7, value))
        row->AdminUid = value;
    if (CommandDetail::ReadColumn(statement, 8, value))
        row->UserUid = value;
    // The flags depend on the action, so column 2 must have been read by now.
    const bool* flags = GetNotNullParams(row->ActionID, connectionName);
    for (int i = 0; i < AuditFilterParams::PARAMETER_COUNT; ++i)
    {
        // A parameter the action does not use is not fetched at all. Skipping a column keeps the
        // ascending order.
        if (!flags[i])
            continue;
        bool isNull = true;
        std::string text = CommandDetail::ReadString(statement, 9 + i, &isNull);
        // A null is left out of the map while an empty text is stored, so the two stay distinct
        // for the client.
        if (!isNull)
            row->Parameters[static_cast<unsigned>(i)] = std::move(text);
    }
    row->ActionDetails = CommandDetail::ReadString(statement, 29);
}

// Shared by the full-row accessor and the shorter one of GetDeallibEvent; columns are named by
// their full-row numbers. False means the blob could not be read whole, and the caller then
// answers with an error. The optional size receives an estimate of the row's memory.
template <class A>
bool Cat02_AUDIT_LOG::ExtractFullRowInfo(CCommand<A>& command, CInfoAuditLog* row, const std::string& connectionName,
                                         int* size)
{
    auto isNull = [&command](int column)
    {
        // A negative entry means the accessor has no such column, which is then treated like a
        // null.
        const int entry = A::EntryOf(column);
        return entry < 0 || command.IsColumnNull(static_cast<std::size_t>(entry));
    };
    auto text = [&isNull](const char* buffer, int column)
    { return isNull(column) ? std::string() : std::string(buffer); };
    row->ID = isNull(4) ? 0 : command.ID;
    if (!isNull(5))
        row->ActionTime.DbTimeToFileTime(&command.ActionTime);
    row->DbUser = text(command.DbUser, 6);
    // -1 stands for no uid, the same value the filter turns into a null parameter.
    row->AdminUid = isNull(7) ? -1 : command.AdminUid;
    row->UserUid = isNull(8) ? -1 : command.UserUid;
    row->Action = text(command.Action, 3);
    row->ActionID = isNull(2) ? 0 : command.ActionID;
    row->ActionDetails = text(command.ActionDetails, 29);
    // Needs row->ActionID, so it comes after the fixed columns.
    const bool* flags = GetNotNullParams(row->ActionID, connectionName);
    for (int i = 0; i < AuditLogFullAccessorBase::PARAMETER_COUNT; ++i)
    {
        const unsigned index = static_cast<unsigned>(i);
        // An unused or null parameter is removed, not stored empty, so a row object that is filled
        // again keeps nothing of its former content.
        if (isNull(9 + i) || !flags[i])
            row->Parameters.erase(index);
        else
            row->Parameters[index] = command.Parameters[i];
    }
    row->Blob.clear();
    // The blob is read only when the row reports a length above zero and the action uses one;
    // otherwise it stays empty and the row still counts as good.
    if (!isNull(30) && command.BlobLength != 0 && flags[BLOB_FLAG])
    {
        row->Blob.resize(command.BlobLength);
        SQLLEN indicator = 0;
        // SQL_SUCCESS_WITH_INFO is refused too, since it is how the driver reports a value cut to
        // the buffer. A shorter value shows in the indicator: with a reported length of 500 and an
        // indicator of 480 the row fails.
        const SQLRETURN rc =
            SQLGetData(command.GetStatement(), static_cast<SQLUSMALLINT>(command.BlobColumn), SQL_C_BINARY,
                       row->Blob.data(), static_cast<SQLLEN>(row->Blob.size()), &indicator);
        // A blob that is not read whole is not the event's blob.
        if (rc != SQL_SUCCESS || indicator != static_cast<SQLLEN>(row->Blob.size()))
            return false;
    }
    if (size != nullptr)
    {
        // With texts of capacity 15, 15 and 100, no parameters and a blob of 10000 bytes the
        // estimate is 224 + 130 + 10000 = 10354.
        std::size_t estimate = 224 + TextSize(row->Action) + TextSize(row->DbUser) + TextSize(row->ActionDetails);
        for (const auto& [index, value] : row->Parameters)
            estimate += TextSize(value) + 4;
        // The cap below keeps the result within an int, and a single row that reaches it is enough
        // to end the export loop.
        estimate += row->Blob.size();
        *size = static_cast<int>(std::min<std::size_t>(estimate, EXPORT_SIZE_LIMIT));
    }
    return true;
}

// --------------------------------------------------------------- GetTable

bool Cat02_AUDIT_LOG::GetTableImpl(CAlert& reply, const std::string& connectionName, int forced,
                                   const std::string& filterName, CAlert& filterParams)
{
    // The filter name selects the query, compared with exact letter case. An unknown name is
    // answered with an error that repeats it.
    if (filterName == Maudit::CInfoAuditLogByIdFilter::TABLE_NAME)
        return GetLogEvent(reply, connectionName, forced, filterParams);
    if (filterName == Maudit::CInfoAuditLogFilter::GET_LOG_PAGE_FILTER)
        return GetLogPage(reply, connectionName, forced, filterParams);
    if (filterName == Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER)
        return GetLogCount(reply, connectionName, forced, filterParams);
    CreateCommonError(reply, Format("%s %s with filter '%s'", Requests::GetTable, CInfoAuditLogShort::TABLE_NAME,
                                    filterName.c_str()));
    return false;
}

bool Cat02_AUDIT_LOG::GetLogCount(CAlert& reply, const std::string& connectionName, int forced, CAlert& filterParams)
{
    const char* table = CInfoAuditLogShort::TABLE_NAME;
    devent(100, "GetTable %s. Determining the number of audit records that match the filter.", table);
    reply.clear();
    Maudit::CInfoAuditLogFilter filter;
    CFromAlertDomainVisitor reader(&filterParams);
    filter.Accept(&reader);
    // Without actions no query runs. The answer is an error here, while GetLogPage answers the
    // same filter with an empty page.
    if (filter.Actions.empty())
    {
        OstrelPlugin::CreateCommonError(reply, table, "GetLogCount", std::string(), 255);
        return false;
    }
    CCommand<CLogCountAccessor> command(m_plugin->GetConnector());
    // The filter has to be in place before Open, since the parameter entries point into it.
    command.Filter = AuditFilterParams(filter, filter.Language, false);
    std::string error;
    if (command.QueryFailed(command.Open(connectionName, std::string(), true), error, kSourceFile, __LINE__))
    {
        OstrelPlugin::CreateCommonError(reply, table, "GetLogCount", error, 255);
        return false;
    }
    int count = 0;
    // One row is expected. If there is none the count stays 0 and the reply is still a success.
    const SQLRETURN rc = SQLFetch(command.GetStatement());
    if (SQL_SUCCEEDED(rc))
        CommandDetail::ReadColumn(command.GetStatement(), 1, count);
    else if (rc != SQL_NO_DATA)
    {
        OstrelPlugin::CreateCommonError(reply, table, "GetLogCount", FetchError(command, rc), 255);
        return false;
    }
    CAlert result;
    result << count;
    // The number travels like a table with one row: 1 stands where the other replies have their
    // row count, and the alert holds the count itself.
    reply << std::string(table) << forced << 1 << 1 << result;
    return true;
}

bool Cat02_AUDIT_LOG::GetLogPage(CAlert& reply, const std::string& connectionName, int forced, CAlert& filterParams)
{
    const char* table = CInfoAuditLogShort::TABLE_NAME;
    reply.clear();
    Maudit::CInfoAuditLogFilter filter;
    CFromAlertDomainVisitor reader(&filterParams);
    filter.Accept(&reader);
    // Both bounds are inclusive: rows 1 to 50 are logged as a total of 50.
    devent(100, "GetTable %s. MinRow=%d, MaxRow=%d, Total=%d", table, filter.MinRow, filter.MaxRow,
           filter.MaxRow - filter.MinRow + 1);
    CAlert rows;
    int count = 0;
    if (!filter.Actions.empty())
    {
        // The flags are read before the page's statement is open, so that
        // the connection runs one statement at a time.
        GetNotNullParams(-1, connectionName);
        CCommand<CLogPageAccessor> command(m_plugin->GetConnector());
        command.MinRow = filter.MinRow;
        command.MaxRow = filter.MaxRow;
        command.Filter = AuditFilterParams(filter, filter.Language, false);
        std::string error;
        if (command.QueryFailed(command.Open(connectionName), error, kSourceFile, __LINE__))
        {
            OstrelPlugin::CreateCommonError(reply, table, "GetLogPage", error, 255);
            return false;
        }
        SQLRETURN rc;
        while (SQL_SUCCEEDED(rc = SQLFetch(command.GetStatement())))
        {
            // A new row object per fetch, because null and unused columns are skipped and would
            // otherwise show the values of the previous row.
            CInfoAuditLogShort row;
            ExtractShortRowInfo(command.GetStatement(), &row, connectionName);
            rows << AlertOf(row);
            ++count;
        }
        // Part of a page is not the page: the client would number the rows
        // wrong.
        if (rc != SQL_NO_DATA)
        {
            OstrelPlugin::CreateCommonError(reply, table, "GetLogPage", FetchError(command, rc), 255);
            return false;
        }
    }
    // An empty set of actions arrives here without a query, with count 0 and no rows.
    reply << std::string(table) << forced << count << 1 << rows << CAlert();
    return true;
}

bool Cat02_AUDIT_LOG::GetLogEvent(CAlert& reply, const std::string& connectionName, int forced, CAlert& filterParams)
{
    const char* table = CInfoAuditLog::TABLE_NAME;
    reply.clear();
    Maudit::CInfoAuditLogByIdFilter byId;
    CFromAlertDomainVisitor reader(&filterParams);
    byId.Accept(&reader);
    devent(100, "GetTable %s. Loading one record by %s %d.", table, byId.ByPrevEventId ? "previous event id" : "id",
           byId.ID);

    // The function takes a whole filter even when one event is looked up by id, so an otherwise
    // default one with both times set to now fills those parameters.
    Maudit::CInfoAuditLogFilter filter;
    filter.BeginTime.CurrentTime();
    filter.EndTime.CurrentTime();
    CCommand<Cget_AuditLogFullAccessor> command(m_plugin->GetConnector());
    command.Language = byId.Language;
    // One of the two ids is set and the other is -1. For ID 42 by previous event, EventId is -1
    // and PrevEventId is 42.
    command.EventId = byId.ByPrevEventId ? -1 : byId.ID;
    command.PrevEventId = byId.ByPrevEventId ? byId.ID : -1;
    command.MinRow = 1;
    command.MaxRow = 1;
    command.Filter = AuditFilterParams(filter, byId.Language, true);
    GetNotNullParams(-1, connectionName);
    std::string error;
    if (command.QueryFailed(command.Open(connectionName), error, kSourceFile, __LINE__))
    {
        OstrelPlugin::CreateCommonError(reply, table, "GetLogEvent", error, 255);
        return false;
    }
    CAlert rows;
    int count = 0;
    // An id without a row is no error: the reply then has count 0.
    const SQLRETURN rc = SQLFetch(command.GetStatement());
    if (SQL_SUCCEEDED(rc))
    {
        CInfoAuditLog row;
        // The fetch itself succeeded, so a failure here comes from reading the blob, and
        // FetchError picks up what that read left in the statement.
        if (!ExtractFullRowInfo(command, &row, connectionName, nullptr))
        {
            OstrelPlugin::CreateCommonError(reply, table, "GetLogEvent", FetchError(command, rc), 255);
            return false;
        }
        rows << AlertOf(row);
        ++count;
    }
    else if (rc != SQL_NO_DATA)
    {
        OstrelPlugin::CreateCommonError(reply, table, "GetLogEvent", FetchError(command, rc), 255);
        return false;
    }
    reply << std::string(table) << forced << count << 1 << rows << CAlert();
    return true;
}

// --------------------------------------------------------------- commands

bool Cat02_AUDIT_LOG::CommandOnTableImpl(const std::string& commandName, const std::string& connectionName,
                                         CAlert& request, CAlert& reply)
{
    // Turns exceptions from reading the request or running the command into an error reply, among
    // them the one ExportReply::Finish throws. A name that matches neither command falls through
    // to the error at the end.
    try
    {
        if (commandName == Maudit::CInfoAuditLogCommandExportToXml::COMMAND_NAME)
        {
            auto command = std::make_unique<Maudit::CInfoAuditLogCommandExportToXml>();
            CFromAlertDomainVisitor reader(&request);
            command->Accept(&reader);
            return ExportToXml(command.get(), connectionName, reply);
        }
        if (commandName == Maudit::CCommandGetDeallibOpen::COMMAND_NAME)
        {
            auto command = std::make_unique<Maudit::CCommandGetDeallibOpen>();
            CFromAlertDomainVisitor reader(&request);
            command->Accept(&reader);
            return GetDeallibEvent(command.get(), connectionName, reply);
        }
    }
    catch (const std::exception& e)
    {
        OstrelPlugin::CreateCommonError(reply, CInfoAuditLogShort::TABLE_NAME, commandName, e.what(), 255);
        return false;
    }
    CreateCommonError(reply, commandName);
    return false;
}

bool Cat02_AUDIT_LOG::ExportToXml(Maudit::CInfoAuditLogCommandExportToXml* command, const std::string& connectionName,
                                  CAlert& reply)
{
    const char* table = CInfoAuditLogShort::TABLE_NAME;
    const char* function = Maudit::CInfoAuditLogCommandExportToXml::COMMAND_NAME;
    // An ID of -1 means a range of rows; another value exports that one event. The same -1 is
    // passed on below as the EventId.
    if (command->ID == -1)
        devent(100, "CommandOnTable %s: ExportToXml MinRow=%d MaxRow=%d FileName=%s", CInfoAuditLog::TABLE_NAME,
               command->MinRow, command->MaxRow, command->FileName.c_str());
    else
        devent(100, "CommandOnTable %s: ExportToXml ID=%d FileName=%s", CInfoAuditLog::TABLE_NAME, command->ID,
               command->FileName.c_str());

    const Maudit::CInfoAuditLogFilter& filter = command->getLogFilter();
    IConnector* connector = m_plugin->GetConnector();
    GetNotNullParams(-1, connectionName);
    // The connection is taken here and not inside Open, because the block size has to be set on it
    // before the statement is opened.
    IConnector::Connection& connection = connector->GetConnection(connectionName);
    // The driver reads ahead only a few megabytes of the export: one row
    // first, then as many as the rows read so far say fit.
    CFetchBlock block(connection, connector->IsPostgres());
    block.SetRows(1);
    CCommand<Cget_AuditLogFullAccessor> statement(connector);
    statement.Language = filter.Language;
    statement.EventId = command->ID;
    statement.PrevEventId = -1;
    statement.MinRow = command->MinRow;
    statement.MaxRow = command->MaxRow;
    statement.Filter = AuditFilterParams(filter, filter.Language, true);
    std::string error;
    if (statement.QueryFailed(statement.Open(connection), error, kSourceFile, __LINE__))
    {
        OstrelPlugin::CreateCommonError(reply, table, function, error, 255);
        return false;
    }
    // Created only after the query has opened, so a failed query does not reserve the large image.
    ExportReply image(*command, table);
    // The sum stays within its limit plus one row, which is capped there.
    int total = 0;
    int count = 0;
    // Reaching the limit ends the loop without an error. The reply then holds fewer rows than
    // asked for, and the MaxRow set below tells the client where it stopped.
    while (total < EXPORT_SIZE_LIMIT)
    {
        const SQLRETURN rc = SQLFetch(statement.GetStatement());
        if (rc == SQL_NO_DATA)
            break;
        int size = 0;
        {
            CInfoAuditLog row;
            // The order of the tests matters: the buffers may be read only after a successful
            // fetch. Either failure gives up the whole export.
            if (!SQL_SUCCEEDED(rc) || !ExtractFullRowInfo(statement, &row, connectionName, &size))
            {
                // No export of part of the rows.
                OstrelPlugin::CreateCommonError(reply, table, function, FetchError(statement, rc), 255);
                return false;
            }
            // Once its fields are in the image the row is released at the end of this block, so
            // just one decoded row is held at a time.
            image.Append(AlertOf(row));
        }
        total += size;
        ++count;
        // Divides the block by the average row so far. Three rows with 30000 bytes in total
        // average 10000, so 4194304 / 10001 gives 419 rows. The added 1 keeps the divisor above
        // zero.
        block.SetRows(kFetchBlockBytes / (static_cast<std::size_t>(total) / static_cast<std::size_t>(count) + 1));
    }
    statement.Close();
    // The last row actually exported: MinRow 101 with 40 rows gives 140. Without rows it is MinRow
    // - 1, here 100. It must be set before Finish, which writes the command into the head again.
    command->MaxRow = command->MinRow - 1 + count;
    image.Finish(*command, table, count, reply);
    return true;
}

bool Cat02_AUDIT_LOG::GetDeallibEvent(Maudit::CCommandGetDeallibOpen* command, const std::string& connectionName,
                                      CAlert& reply)
{
    const char* table = CInfoAuditLogShort::TABLE_NAME;
    const char* function = Maudit::CCommandGetDeallibOpen::COMMAND_NAME;
    devent(100, "Command %s on table %s for ActionTime %s", function, table,
           command->getChangeActionTime().ToString("%04hu-%02hu-%02huT%02hu:%02hu:%02hu").c_str());
    auto row = std::make_unique<CInfoAuditLog>();
    CCommand<CGetAccessor_AuditSelectLogPrevDeallibOpen> statement(m_plugin->GetConnector());
    // The time is the statement's only parameter and has to be set before Open.
    command->getChangeActionTime().ToDbTimeStamp(&statement.Time);
    GetNotNullParams(-1, connectionName);
    std::string error;
    if (statement.QueryFailed(statement.Open(connectionName), error, kSourceFile, __LINE__))
    {
        OstrelPlugin::CreateCommonError(reply, table, function, error, 255);
        return false;
    }
    const SQLRETURN rc = SQLFetch(statement.GetStatement());
    // Unlike in GetLogEvent, finding no row is an error here, with its own text.
    if (rc == SQL_NO_DATA)
    {
        OstrelPlugin::CreateCommonError(reply, table, function, kNotFound, 255);
        return false;
    }
    // The statement has no columns for the user, the texts or the parameters, so the row comes
    // back with those empty or -1 and only the action, its time and the blob filled.
    if (!SQL_SUCCEEDED(rc) || !ExtractFullRowInfo(statement, row.get(), connectionName, nullptr))
    {
        OstrelPlugin::CreateCommonError(reply, table, function, FetchError(statement, rc), 255);
        return false;
    }
    statement.Close();
    // release() gives up the row, so from here the command has to own it. The alert is made
    // afterwards because it must contain this result.
    command->setResult(row.release());
    const CAlert result = AlertOf(*command);
    CreateSuccessfulModifyResult(reply, table, &result);
    return true;
}
