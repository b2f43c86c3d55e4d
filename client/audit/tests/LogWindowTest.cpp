// The log window without a server: which pages it asks for, what its cells
// and the clipboard show, the count replies it takes and refuses; the XML
// export over a scripted exchange into real files; the details panel's
// rows and the filter pane's checks.
#include "AuditorTestSupport.h"
#include "ExportedEvent.h"
#include "LogShownSupport.h"
#include "MemoryStream.h"

#include "CatalogLog.h"
#include "DlgLogDetails.h"
#include "DlgLogFilter.h"
#include "LogPaging.h"
#include "WorkTask.h"

#include "Domain/AlertVisitors.h"
#include "Domain/AuditCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace auditor_test;
using namespace Maudit;

namespace
{
// TEST_F takes its suite name from a class, so this one only gives the window tests the set-up of
// AuditorModelTest under their own name.
class LogWindow : public AuditorModelTest
{
};

// The holder owns the request; the returned pointer is good only until the holder is filled again
// or destroyed. Both `from` and `number` matter: a reply is matched by the address of the asking
// catalog and by the number of the request.
const IRequestInfo* Request(std::unique_ptr<CDomainRequestInfo>& holder, const void* from, int number)
{
    holder =
        std::make_unique<CDomainRequestInfo>(CATALOG_LOG, "MIVO", "GetTable", CInfoAuditLogShort::TABLE_NAME, from);
    holder->SetRequestID(number);
    return holder.get();
}

// An alert as it arrives: read from its start.
CAlert Arrived(const CAlert& written)
{
    return CAlert(written.get_data(), written.get_size());
}

// The body of a count reply is a single integer. The value is not checked here, so a test can also
// send a total such as -1.
CAlert TotalRows(int total)
{
    CAlert rows;
    rows << total;
    return Arrived(rows);
}

FileTime Time(int year, int month, int day, int hour, int minute, int second)
{
    // The braces zero the fields not set below, so the milliseconds are 0 and two equal calls give
    // equal times.
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    return FileTime(st);
}

// The values are tied to the other helpers: ActionID 42 is the key LogExport::Args defines,
// parameter 1 is the one named there, and RowNum 1 puts the event in the first export page. The
// ampersand in "a&b" makes the XML tests exercise escaping.
CInfoAuditLog Event5()
{
    CInfoAuditLog event;
    event.ID = 5;
    event.RowNum = 1;
    event.UserUid = -1;
    event.AdminUid = 3;
    event.ActionTime = Time(2024, 1, 2, 3, 4, 5);
    event.ActionDetails = "msg";
    event.DbUser = "sa";
    event.Action = "SRV_X";
    event.ActionID = 42;
    event.Parameters[1] = "a&b";
    return event;
}

// A log window on an offline plug-in.
struct Window
{
    // Declared before the log because the log is built from plugin.Info(); members are destroyed
    // in reverse order, so the log goes first.
    TestAuditor plugin;
    std::unique_ptr<RecordingLog> log;
    Window()
    {
        plugin.StartOffline();
        log = std::make_unique<RecordingLog>(plugin.Info());
    }
    // Counting started from the pane's Request, then the reply with total.
    void Count(int total)
    {
        // The filter has to be applied first: it starts the count and sets the number that
        // PendingCount() returns, which the reply must carry. The log is cast to ICatalog before
        // it becomes a void pointer, since the address of a base part may differ from that of the
        // whole object.
        log->ApplyLogFilter(CInfoAuditLogFilter(), true);
        std::unique_ptr<CDomainRequestInfo> holder;
        CAlert rows = TotalRows(total);
        log->OnCountReply(Request(holder, static_cast<const ICatalog*>(log.get()), log->PendingCount()), rows);
    }
};
} // namespace

// A page is up to 10000 rows starting 5000 before the painted one: row 12000 gives 7000 to 16999.
// Near the start the page moves instead of shrinking, so row 100 gives 1 to 10000. Near the end it
// is cut at the total, so row 49990 gives 44990 to 50000. Loaded ranges cut it on either side: row
// 150 between 1-100 and 200-300 gives 101 to 199.
TEST(LogPaging, PagesAroundThePaintedRow)
{
    struct Case
    {
        int total;
        std::vector<std::pair<int, int>> loaded;
        int row;
        std::pair<int, int> page;
    } cases[] = {
        {50000, {}, 12000, {7000, 16999}},  {50000, {{7000, 16999}}, 3, {1, 6999}},
        {8000, {}, 5, {1, 8000}},           {50000, {}, 100, {1, 10000}},
        {50000, {}, 49990, {44990, 50000}}, {50000, {{1, 100}, {200, 300}}, 150, {101, 199}},
    };
    for (const Case& c : cases)
    {
        LoadedRanges ranges;
        for (const auto& [first, last] : c.loaded)
            ranges.Add(first, last);
        EXPECT_EQ(ranges.PageFor(c.row, c.total), c.page) << "total " << c.total << " row " << c.row;
    }
}

// Ranges are inclusive, so 1-10 and 11-20 touch without overlapping. Adding 11-20 last closes the
// gap on both sides at once, and the three become 1-30.
TEST(LogPaging, TouchingRangesJoin)
{
    LoadedRanges ranges;
    ranges.Add(1, 10);
    ranges.Add(21, 30);
    ranges.Add(11, 20);
    ASSERT_EQ(ranges.Ranges().size(), 1u);
    EXPECT_EQ(ranges.Ranges().begin()->second, 30);
    // The first row lies after the last, so the range holds no row and must not become an entry.
    ranges.Add(40, 35);
    EXPECT_EQ(ranges.Ranges().size(), 1u) << "an empty range adds nothing";
}

// The mixed input shows that an existing CR LF pair is kept as one line end: with true it does not
// turn into two carriage returns, and only the lone LF gains one.
TEST(LogPaging, LineEnds)
{
    EXPECT_EQ(NormalizeLineEnds("a\r\nb\nc", false), "a\nb\nc");
    EXPECT_EQ(NormalizeLineEnds("a\r\nb\nc", true), "a\r\nb\r\nc");
    EXPECT_FALSE(IsRunningUnderWine());
}

TEST_F(LogWindow, PaintingAnUnloadedRowAsksItsPageOnce)
{
    Window w;
    w.Count(50000);
    ASSERT_EQ(w.log->GetLoadState(), CCatalogLog::STATE_COUNTED);
    EXPECT_EQ(w.log->GetTotal(), 50000);
    EXPECT_EQ(w.log->StatusText(), "Log: 50000 events matching the filter were found");
    // The first read is the count alone; no page is asked for until a cell needs one.
    ASSERT_EQ(w.log->reads.size(), 1u);
    EXPECT_EQ(w.log->reads[0].filter, CInfoAuditLogFilter::GET_LOG_COUNT_FILTER);

    // Starting from "x" lets the later comparisons tell a cell that was written, even with an
    // empty text, from a buffer left untouched.
    char cell[64] = "x";
    // The ID column shows the placeholder and asks nothing; nor does the
    // row number.
    EXPECT_EQ(w.log->GetCellData(w.log->RowAt(12000), CCatalogLog::COLUMN_ID, cell, sizeof cell), -1);
    EXPECT_STREQ(cell, "Loading...");
    EXPECT_EQ(w.log->GetCellData(w.log->RowAt(12000), CCatalogLog::COLUMN_ROW, cell, sizeof cell), 12000);
    EXPECT_EQ(w.log->reads.size(), 1u);

    // The message column needs the record, so this call both returns an empty text for now and
    // sends the page request for the rows around 12000.
    EXPECT_EQ(w.log->GetCellData(w.log->RowAt(12000), CCatalogLog::COLUMN_MESSAGE, cell, sizeof cell), 0);
    EXPECT_STREQ(cell, "");
    ASSERT_EQ(w.log->reads.size(), 2u);
    EXPECT_EQ(w.log->reads[1].filter, CInfoAuditLogFilter::GET_LOG_PAGE_FILTER);
    EXPECT_EQ(w.log->reads[1].first, 7000);
    EXPECT_EQ(w.log->reads[1].last, 16999);
    // One page at a time.
    w.log->GetCellData(w.log->RowAt(3), CCatalogLog::COLUMN_TIME, cell, sizeof cell);
    // Row 3 lies outside the requested page 7000 to 16999, yet no request goes out while that page
    // is still on its way; the row has to be painted again later.
    EXPECT_EQ(w.log->reads.size(), 2u);

    // The page arrives: the records attach to their rows.
    CAlert rows;
    int count = 0;
    // The step gives just three records, for rows 7000, 11999 and 16998, so the count passed with
    // the reply is 3 and not the 10000 rows asked for.
    for (int row = 7000; row <= 16999; row += 4999)
    {
        CInfoAuditLogShort record;
        record.ID = row * 10;
        record.RowNum = row;
        record.AdminUid = -1;
        record.UserUid = 8;
        record.ActionDetails = "event " + std::to_string(row);
        rows << AlertOf(record);
        ++count;
    }
    std::unique_ptr<CDomainRequestInfo> holder;
    CAlert page = Arrived(rows);
    EXPECT_TRUE(w.log->OnGetTableReply(Request(holder, static_cast<const ICatalog*>(w.log.get()), 101), page, count));
    EXPECT_FALSE(w.log->IsPageLoading());
    EXPECT_EQ(w.log->GetLoadedRanges().Ranges().begin()->first, 7000);
    // 7000 + 3 - 1 = 7002. The range comes from the count, while each record attaches by its own
    // RowNum, which is why row 11999 has data below although it lies outside the range.
    EXPECT_EQ(w.log->GetLoadedRanges().Ranges().begin()->second, 7002)
        << "the range runs from the first record over the count of records";
    EXPECT_EQ(w.log->GetCellData(w.log->RowAt(11999), CCatalogLog::COLUMN_ID, cell, sizeof cell), 119990);
    w.log->GetCellData(w.log->RowAt(11999), CCatalogLog::COLUMN_ADMIN, cell, sizeof cell);
    EXPECT_STREQ(cell, "") << "administrator -1 shows empty";
    w.log->GetCellData(w.log->RowAt(11999), CCatalogLog::COLUMN_USER, cell, sizeof cell);
    EXPECT_STREQ(cell, "8");
    // A cut cell stays terminated.
    char small[4];
    w.log->GetCellData(w.log->RowAt(11999), CCatalogLog::COLUMN_MESSAGE, small, sizeof small);
    // "event 11999" is cut to three characters because the fourth byte of the buffer holds the
    // terminating zero.
    EXPECT_STREQ(small, "eve");

    // Row 3 now asks for the gap below the loaded range.
    w.log->GetCellData(w.log->RowAt(3), CCatalogLog::COLUMN_TIME, cell, sizeof cell);
    // With no page pending any more, the same paint now sends a request. A page from row 1 would
    // run to 10000, but the range starting at 7000 ends it at 6999.
    ASSERT_EQ(w.log->reads.size(), 3u);
    EXPECT_EQ(w.log->reads[2].first, 1);
    EXPECT_EQ(w.log->reads[2].last, 6999);
}

TEST_F(LogWindow, CountRepliesItDoesNotTake)
{
    Window w;
    w.Count(8000);
    // A null buffer of size 0 is accepted, and the cell still asks for its page. The total of 8000
    // is below the page size, so one request covers the whole log.
    w.log->GetCellData(w.log->RowAt(5), CCatalogLog::COLUMN_TIME, nullptr, 0);
    ASSERT_EQ(w.log->reads.size(), 2u);
    EXPECT_EQ(w.log->reads[1].first, 1);
    EXPECT_EQ(w.log->reads[1].last, 8000);

    // A reply to an older count changes nothing.
    w.log->ApplyLogFilter(CInfoAuditLogFilter(), true);
    // Kept for the rest of the test: the refused replies and the ignored filter below must leave
    // this count pending, so that the last reply still matches it.
    const int pending = w.log->PendingCount();
    std::unique_ptr<CDomainRequestInfo> holder;
    CAlert stale = TotalRows(3);
    // True means the reply was addressed to this window, not that it was used: the sender address
    // matches, the number is too old, and so the total of 3 is dropped.
    EXPECT_TRUE(w.log->OnCountReply(Request(holder, static_cast<const ICatalog*>(w.log.get()), pending - 5), stale));
    EXPECT_EQ(w.log->GetLoadState(), CCatalogLog::STATE_COUNTING);
    // Applying the filter has already cleared the earlier total of 8000, so the window shows no
    // old rows while it counts.
    EXPECT_EQ(w.log->GetTotal(), 0);
    // Another window's reply is not this one's.
    CAlert other = TotalRows(3);
    int someone = 0;
    // The number is the right one here, so only the foreign address can make the window decline.
    // False leaves the reply to another receiver.
    EXPECT_FALSE(w.log->OnCountReply(Request(holder, &someone, pending), other));
    // Applying a filter while counting is ignored.
    CInfoAuditLogFilter ignored;
    ignored.DbUser = "late";
    w.log->ApplyLogFilter(ignored, true);
    EXPECT_NE(w.log->GetFilter().DbUser, "late");

    // A total the window cannot mean is refused and the window is idle.
    CAlert negative = TotalRows(-1);
    EXPECT_THROW(w.log->OnCountReply(Request(holder, static_cast<const ICatalog*>(w.log.get()), pending), negative),
                 std::exception);
    // The state has to leave counting before the exception gets out; a window still counting would
    // ignore the next filter, as shown above.
    EXPECT_EQ(w.log->GetLoadState(), CCatalogLog::STATE_IDLE);
    EXPECT_EQ(w.log->RowAt(1), nullptr);
}

// A count of zero is a finished count, distinct from idle: the status text reports it, while
// export is disabled for lack of rows.
TEST_F(LogWindow, ZeroEventsAndDisconnection)
{
    Window w;
    w.Count(0);
    EXPECT_EQ(w.log->GetLoadState(), CCatalogLog::STATE_COUNTED);
    EXPECT_EQ(w.log->StatusText(), "Log: 0 events matching the filter were found");
    EXPECT_FALSE(w.log->IsEnableMenuItem(CATALOG_COMMAND_EXPORT));
    EXPECT_FALSE(w.log->IsEnableMenuItem(CATALOG_COMMAND_ADD));

    w.Count(10);
    // The argument 0 reports a lost connection and 1 a restored one. Losing it discards the
    // counted rows, and RowAt then returns null even for a row that existed a moment before.
    w.log->OnConnectionEvent(0);
    EXPECT_EQ(w.log->GetLoadState(), CCatalogLog::STATE_DISCONNECTED);
    EXPECT_EQ(w.log->RowAt(1), nullptr);
    w.log->OnConnectionEvent(1);
    EXPECT_EQ(w.log->GetLoadState(), CCatalogLog::STATE_IDLE) << "after a disconnection the log is asked again";
}

// The text is a heading line and a value line separated by CR LF, with a tab after each cell, the
// last included, and no line end at the close. A user of -1 is written as it is, unlike the
// administrator of -1 that a window cell leaves empty.
TEST_F(LogWindow, CopiedRowIsTheStoredEventAsUnicodeText)
{
    const CInfoAuditLog event = Event5();
    EXPECT_EQ(FormatRowText(event),
              "ID\tDate/time\tAdministrator\tUser\tMessage\t\r\n5\t02.01.2024, 03:04:05\t3\t-1\tmsg\t");

    Window w;
    w.log->CopyRowToClipboard(event);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle belongs to the clipboard: it is locked to be read and unlocked, never freed, and
    // must not be used after CloseClipboard.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    // CF_UNICODETEXT is UTF-16, and char16_t has that width on every platform, which wchar_t does
    // not.
    const auto* text = static_cast<const char16_t*>(GlobalLock(data));
    EXPECT_EQ(std::u16string(text),
              u"ID\tDate/time\tAdministrator\tUser\tMessage\t\r\n5\t02.01.2024, 03:04:05\t3\t-1\tmsg\t");
    GlobalUnlock(data);
    CloseClipboard();
}

// ------------------------------------------------------------ export

namespace
{
// Answers every export page with the events whose row lies in the page.
struct ScriptedServer
{
    std::vector<CInfoAuditLog> events;
    // The row limits of each request in the order they came, recorded before the answer is built,
    // so a test can check the paging even when no event matches.
    std::vector<std::pair<int, int>> pages;
    // The function name put into the reply whatever the request said; changing it makes the reply
    // one the export must refuse.
    std::string function = "CommandOnTable";
    bool silent = false;

    LogTransport Transport()
    {
        // The lambda keeps a pointer to this server, so the server must outlive the arguments and
        // any export thread started with them.
        return [this](const CAlert& sent, int, CAlert& reply)
        {
            if (silent)
                return false;
            // Copied to be read from its start; the sent alert is const, and extracting fields
            // moves the read position.
            CAlert request(sent.get_data(), sent.get_size());
            std::string target;
            std::string sentFunction;
            int number = 0;
            CAlert commandAlert;
            request >> target >> sentFunction >> number >> commandAlert;
            CInfoAuditLogCommandExportToXml command;
            // The visitor reads the command's fields out of the inner alert, which is how MinRow
            // and MaxRow become known here.
            CFromAlertDomainVisitor reader(&commandAlert);
            command.Accept(&reader);
            pages.emplace_back(command.MinRow, command.MaxRow);
            auto* page = new std::vector<CInfoAuditLog>;
            for (const CInfoAuditLog& event : events)
                if (event.RowNum >= command.MinRow && event.RowNum <= command.MaxRow)
                    page->push_back(event);
            command.setResult(page);
            CAlert body;
            // Fields carry no names in an alert, so their order is the format: the table name, the
            // plain values, then the command with its result as the last item.
            body << std::string(CInfoAuditLogShort::TABLE_NAME) << 0 << std::string() << std::string() << -1 << -1
                 << AlertOf(command);
            CAlert whole;
            // The target and the number are echoed from the request; only the function can differ,
            // through the field above.
            whole << target << function << number << 0 << body;
            reply = CAlert(whole.get_data(), whole.get_size());
            return true;
        };
    }
};

// Binary mode keeps the CR LF pairs the expected documents contain. A file that cannot be opened
// gives an empty string, so a missing export shows up as a failed comparison.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogExport : public AuditorModelTest
{
protected:
    // Gives arguments for a run without notification; the thread test sets the target window
    // itself. `rows` is the number of rows the export has to cover, independent of how many events
    // the server holds.
    ExportArgs Args(ScriptedServer& server, const std::string& file, int rows)
    {
        ExportArgs args;
        args.info = plugin.Info();
        args.fileName = file;
        args.rows = rows;
        args.send = server.Transport();
        CInfoAuditActionDef definition;
        definition.ID = 42;
        definition.Description = "Desc";
        definition.ParameterNames[1] = "P1";
        args.definitions[42] = definition;
        return args;
    }
    // The base set-up runs first, and the plug-in must be started before Args() takes its Info().
    void SetUp() override
    {
        AuditorModelTest::SetUp();
        plugin.StartOffline();
    }
    TestAuditor plugin;
};
} // namespace

TEST_F(LogExport, OneEventAsTheDocument)
{
    ScriptedServer server;
    server.events.push_back(Event5());
    const auto file = m_folder / "one.xml";
    WorkTask task;
    ExportLogToXml(task, Args(server, file.string(), 1));
    // Status 1 means success and 0 failure; the message accompanies both.
    EXPECT_EQ(task.GetStatus(), 1);
    EXPECT_EQ(task.GetMessage(), "The export of audit log file \"" + file.string() + "\" completed");
    EXPECT_EQ(ReadFile(file), audittest::ONE_EVENT_EXPORT);
}

// One or two bytes left over are padded with equal signs to a group of four characters. The blob
// "k=1" is exactly three bytes, so its encoding "az0x" has no padding.
TEST_F(LogExport, BlobFieldAndBase64)
{
    EXPECT_EQ(Base64({}), "");
    EXPECT_EQ(Base64({'f'}), "Zg==");
    EXPECT_EQ(Base64({'f', 'o'}), "Zm8=");
    EXPECT_EQ(Base64({'f', 'o', 'o'}), "Zm9v");
    CInfoAuditLog event = Event5();
    event.Blob = {'k', '=', '1'};
    // Only the blob gets a name, so parameter 1 must still be written, with an empty description.
    ActionDefs definitions;
    definitions[42].BlobName = "Library";
    std::ostringstream out;
    audittest::MemoryStream stream;
    Library::XmlIo::CWriter writer(stream);
    WriteEventElement(writer, event, definitions);
    EXPECT_NE(stream.text.find("<Field ID=\"1\" Description=\"\" Value=\"a&amp;b\"/>"), std::string::npos)
        << "a parameter the definition does not name has an empty description\n"
        << stream.text;
    EXPECT_NE(stream.text.find("<Field ID=\"100\" Description=\"Library\" Value=\"\">\n"
                               "      <Data>k=1</Data>\n      <DataEncoded>az0x</DataEncoded>\n    </Field>"),
              std::string::npos)
        << stream.text;
}

// Data longer than the pieces the export writes it in, with every byte value,
// comes out as the whole texts would.
TEST_F(LogExport, LongBlobAsItsWholeTexts)
{
    EXPECT_EQ(Base64({'f', 'o', 'o', 'b', 'a'}), "Zm9vYmE=");
    EXPECT_EQ(Base64({'f', 'o', 'o', 'b', 'a', 'r'}), "Zm9vYmFy");
    // The sizes leave every remainder by three: 3072 leaves 0, 4096 and 10000 leave 1, and 10001
    // leaves 2. A piece whose length is not a multiple of three would put padding in the middle of
    // the encoded text.
    for (const std::size_t size : {std::size_t{3072}, std::size_t{4096}, std::size_t{10000}, std::size_t{10001}})
    {
        CInfoAuditLog event = Event5();
        event.Blob.resize(size);
        // Seven has no common factor with 256, so any 256 bytes in a row hold every value once,
        // including those that need escaping.
        for (std::size_t i = 0; i < size; ++i)
            event.Blob[i] = static_cast<unsigned char>(i * 7);
        ActionDefs definitions;
        definitions[42].BlobName = "Library";
        audittest::MemoryStream stream;
        Library::XmlIo::CWriter writer(stream);
        WriteEventElement(writer, event, definitions);
        const std::string text = Library::XmlIo::CWriter::Escape(event.GetBlobTextForXml());
        EXPECT_NE(stream.text.find("      <Data>" + text + "</Data>\n"), std::string::npos) << size;
        const std::string encoded = Base64(event.Blob);
        // Each started group of three bytes takes four characters: for 10000 bytes (10000 + 2) / 3
        // is 3334, which makes 13336.
        EXPECT_EQ(encoded.size(), (size + 2) / 3 * 4);
        EXPECT_NE(stream.text.find("      <DataEncoded>" + encoded + "</DataEncoded>\n"), std::string::npos) << size;
    }
}

// The pages follow from the row count alone, as the server has no events. Zero rows still ask for
// one page, exactly 100000 rows do not ask for a second, and 250000 rows end with a full page to
// 300000 that is not cut at the total.
TEST_F(LogExport, PagesUntilTheRowsAreCovered)
{
    struct Case
    {
        int rows;
        std::vector<std::pair<int, int>> pages;
    } cases[] = {
        {0, {{1, 100000}}},
        {100000, {{1, 100000}}},
        {250000, {{1, 100000}, {100001, 200000}, {200001, 300000}}},
    };
    for (const Case& c : cases)
    {
        ScriptedServer server;
        WorkTask task;
        const auto file = m_folder / ("rows" + std::to_string(c.rows) + ".xml");
        ExportLogToXml(task, Args(server, file.string(), c.rows));
        EXPECT_EQ(server.pages, c.pages) << c.rows << " rows";
        EXPECT_EQ(task.GetStatus(), 1);
    }
    // An empty log is an empty root.
    EXPECT_EQ(ReadFile(m_folder / "rows0.xml"), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                                "<Audit xmlns=\"url:mivo:audit-events\">\r\n</Audit>\r\n");
}

TEST_F(LogExport, FailuresBecomeTheTasksMessage)
{
    // Each case breaks one thing. /dev/full opens normally and fails on writing, while a file in a
    // folder that does not exist fails on opening; both end in the same general message.
    struct Case
    {
        const char* name;
        std::string file;
        bool silent;
        bool cancelled;
        std::string function;
        std::string message;
    } cases[] = {
        {"no reply", (m_folder / "silent.xml").string(), true, false, "CommandOnTable",
         "Failed to receive response from the server."},
        {"interrupted", (m_folder / "cancel.xml").string(), false, true, "CommandOnTable",
         "The operation was interrupted"},
        {"another function", (m_folder / "other.xml").string(), false, false, "GetTable",
         "hestor returned invalid Function = GetTable"},
        {"full disk", "/dev/full", false, false, "CommandOnTable", "Unknown error"},
        {"no folder", (m_folder / "none" / "x.xml").string(), false, false, "CommandOnTable", "Unknown error"},
    };
    for (const Case& c : cases)
    {
        ScriptedServer server;
        server.events.push_back(Event5());
        server.silent = c.silent;
        server.function = c.function;
        WorkTask task;
        // Cancelled before the start, so the export finds the mark in place and the result does
        // not depend on timing.
        if (c.cancelled)
            task.Cancel();
        ExportLogToXml(task, Args(server, c.file, 1));
        // ExportLogToXml must not let an exception out, whatever fails: the outcome is read only
        // from the task's status and message.
        EXPECT_EQ(task.GetStatus(), 0) << c.name;
        EXPECT_EQ(task.GetMessage(), c.message) << c.name;
    }
    // A failure after the file was opened leaves a complete document.
    EXPECT_EQ(ReadFile(m_folder / "silent.xml"), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                                 "<Audit xmlns=\"url:mivo:audit-events\">\r\n</Audit>\r\n");
}

TEST_F(LogExport, ThreadPostsItsNumberAndTasksAreNotReused)
{
    WorkTask first;
    WorkTask second;
    EXPECT_NE(first.Number(), second.Number());
    ScriptedServer server;
    // A posted message goes to the queue of the thread that created the window, so the window is
    // made on the test's own thread, which later looks for the message.
    HWND target = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ExportArgs args = Args(server, (m_folder / "thread.xml").string(), 1);
    args.notify = target;
    EXPECT_TRUE(first.Start(args));
    EXPECT_FALSE(first.Start(args)) << "a task runs one thread";
    // Waiting comes before the peek, since the message may not have been posted until the thread
    // ends. It also keeps the server and the window alive while the thread uses them.
    first.Wait();
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, target, MSG_EXPORT_FINISHED, MSG_EXPORT_FINISHED, PM_REMOVE));
    // The message carries the task's number, which lets a window with several exports tell which
    // one has finished.
    EXPECT_EQ(static_cast<std::uint32_t>(message.lParam), first.Number());
    EXPECT_EQ(first.GetStatus(), 1);
    DestroyWindow(target);
}

// ------------------------------------------------------------ details

TEST(LogDetailsRows, ClassFlagsOfAction112)
{
    // The expected texts are the English ones, so the thread's locale is set to US English, 1033,
    // instead of relying on the machine's.
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    CInfoAuditActionDef definition;
    definition.ParameterNames = {{6, "Kind"}, {7, "Subtype"}, {8, "Flags"}, {9, "More flags"}};
    CInfoAuditLogShort entry;
    entry.ID = 1;
    entry.ActionID = 112;
    // The value 5 is binary 101, two bits set, so exactly two of the flags below show a plus.
    // Parameter 7 has no value and still gets its row, whereas the flags of parameter 9 are left
    // out.
    entry.Parameters = {{6, "3"}, {8, "5"}};
    const std::vector<DetailsRow> rows = BuildParameterRows(definition, entry, nullptr, false);
    ASSERT_EQ(rows.size(), 2u + 1u + 19u) << "kind, subtype, the flags' name row and 19 flags; no parameter 9";
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"Kind", "Futures"}));
    EXPECT_EQ(rows[1].cells[0], "Subtype");
    EXPECT_EQ(rows[2].cells, (std::vector<std::string>{"Flags", ""}));
    for (std::size_t i = 3; i < rows.size(); ++i)
    {
        const std::string& name = rows[i].cells[0];
        ASSERT_EQ(name.substr(0, 4), "    ");
        const bool set = name == "    Permissions by parameters" || name == "    FX class";
        EXPECT_EQ(rows[i].cells[1], set ? "+" : "-") << name;
    }
}

// A number or text without a known name is shown as it came. The subtype is looked up within its
// kind: "1" is "Iceberg" under kind 16 and stays "1" under 19.
TEST(LogDetailsRows, KindsAndSubtypes)
{
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    struct Case
    {
        std::string kind, subtype, kindText, subtypeText;
    } cases[] = {
        {"3", "0", "Futures", ""},
        {"99", "2", "99", "2"},
        {"x", "2", "x", "2"},
        {"16", "1", "Algorithmic orders", "Iceberg"},
        {"16", "77", "Algorithmic orders", "77"},
        {"19", "1", "19", "1"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(KindText(c.kind), c.kindText) << c.kind;
        EXPECT_EQ(SubtypeText(c.kind, c.subtype), c.subtypeText) << c.kind << "/" << c.subtype;
    }
}

TEST_F(LogWindow, TheBoldFontIsTheTextFontAtWeight700)
{
    // With no text font the bold one is derived from the stock GUI font, so its face and height
    // are read here instead of being assumed.
    LOGFONTA fallback{};
    ASSERT_NE(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof fallback, &fallback), 0);
    struct Case
    {
        const char* face; // null: no text font
        LONG height;
        LONG weight;
        BYTE italic;
    } cases[] = {{"Tahoma", -12, FW_NORMAL, FALSE}, {"Arial", 16, FW_BOLD, TRUE}, {nullptr, 0, 0, FALSE}};
    for (const Case& c : cases)
    {
        HFONT text = nullptr;
        if (c.face != nullptr)
        {
            LOGFONTA wanted{};
            wanted.lfHeight = c.height;
            wanted.lfWeight = c.weight;
            wanted.lfItalic = c.italic;
            std::snprintf(wanted.lfFaceName, sizeof wanted.lfFaceName, "%s", c.face);
            text = CreateFontIndirectA(&wanted);
            ASSERT_NE(text, nullptr);
        }
        // The result is a separate font that the caller deletes; the text font stays the caller's
        // as well, so both are released below.
        HFONT bold = MakeBoldFont(text);
        ASSERT_NE(bold, nullptr);
        LOGFONTA made{};
        ASSERT_NE(GetObjectA(bold, sizeof made, &made), 0);
        EXPECT_EQ(made.lfWeight, FW_BOLD);
        EXPECT_STREQ(made.lfFaceName, c.face != nullptr ? c.face : fallback.lfFaceName);
        EXPECT_EQ(made.lfHeight, c.face != nullptr ? c.height : fallback.lfHeight);
        EXPECT_EQ(made.lfItalic, c.italic) << "only the weight changes";
        DeleteObject(bold);
        if (text != nullptr)
            DeleteObject(text);
    }
}

TEST(LogDetailsRows, FollowingEntryMarksTheDifferences)
{
    CInfoAuditActionDef definition;
    definition.ParameterNames = {{1, "A"}, {2, "B"}};
    CInfoAuditLogShort entry;
    entry.ActionID = 5;
    entry.Parameters = {{1, "x"}, {2, "same"}};
    CInfoAuditLog following;
    following.Parameters = {{1, "y"}, {2, "same"}};
    // With a following entry each row has a third cell for its value, and a row is bold when the
    // two values differ.
    std::vector<DetailsRow> rows = BuildParameterRows(definition, entry, &following, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"A", "x", "y"}));
    EXPECT_TRUE(rows[0].bold);
    EXPECT_FALSE(rows[1].bold);
    rows = BuildParameterRows(definition, entry, &following, true);
    ASSERT_EQ(rows.size(), 1u) << "only the differing rows";
    // Now both parameters agree, so the view of differences has nothing to show and no row
    // remains.
    following.Parameters[1] = "x";
    EXPECT_TRUE(BuildParameterRows(definition, entry, &following, true).empty());
}

// ------------------------------------------------------------ filter pane

TEST(LogFilterChecks, ValidationMessages)
{
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    const FileTime begin = Time(2024, 1, 2, 3, 4, 5);
    const FileTime later = Time(2024, 1, 2, 3, 4, 6);
    // FILETIME holds the 64-bit tick count as two halves: the mask keeps the low 32 bits and the
    // shift brings down the high ones.
    auto ft = [](const FileTime& t)
    {
        const auto ticks = static_cast<unsigned long long>(t.ToInt64());
        return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    };
    // All problems are gathered in one message. Dates that were not given are reported as such and
    // are not compared with each other.
    EXPECT_EQ(ValidateFilterInput(false, {}, false, {}, false),
              "Not valid parameter values:\nStart date;\nEnd date;\nYou must select at least one action type;");
    EXPECT_EQ(ValidateFilterInput(true, ft(begin), true, ft(begin), true), "") << "begin equal to end passes";
    EXPECT_EQ(ValidateFilterInput(true, ft(later), true, ft(begin), true),
              "Not valid parameter values:\nThe begin date of the filtering period should not exceed the end one;");
}

TEST(LogFilterChecks, ConditionsOnlyWithOneType)
{
    CLogFilterState state;
    CInfoAuditActionDef definition;
    definition.ID = 7;
    definition.ParameterNames = {{0, "a"}, {2, "b"}, {5, "c"}};
    state.definitions[7] = definition;
    state.definitions[8] = CInfoAuditActionDef();
    state.filter.Actions = {7};
    // There is one row for each named parameter in the order of its number, so rows[2] is
    // parameter 5 and not parameter 2. It stays a reference, so ticking it changes the state that
    // ResultFilter() reads.
    std::vector<CLogFilterParamRow>& rows = state.RowsOf(7);
    ASSERT_EQ(rows.size(), 3u);
    rows[2].ticked = true;
    rows[2].value = "x";
    state.userKey = 12;
    CInfoAuditLogFilter result = state.ResultFilter();
    EXPECT_EQ(result.Parameters, (std::map<unsigned, std::string>{{5, "x"}}));
    EXPECT_EQ(result.UserUid, 12);
    // Parameter numbers have a meaning only within one action type, so with two types chosen the
    // conditions are left out of the result but not erased.
    state.filter.Actions = {7, 8};
    EXPECT_TRUE(state.ResultFilter().Parameters.empty());
    state.filter.Actions = {7};
    EXPECT_EQ(state.ResultFilter().Parameters.size(), 1u) << "the rows keep their ticks";
    EXPECT_EQ(UserText(12, "Ann"), "(UID 12) Ann");
    // A UID of -1 means no user, so the text is empty even though a name was passed.
    EXPECT_EQ(UserText(-1, "Ann"), "");
}
