// The reports of the main database module on a seeded database, in this
// process: the messages report over 100,000 messages, the client-code
// export over 1,000,000 rows and the stop-order report in its wide layout
// over 100,000 stop orders, each against its anchor, the same rows read
// through the connector (for the messages and stop-order reports the same
// cells written by the spreadsheet writer as well). The aim is at most 1.5
// times the anchor.
// The transaction report over 100,000 and 200,000 transactions of ten
// fields, with its readers side by side and forced serial, against one
// plain statement over the same rows and the same cells written by the
// spreadsheet writer; the aim is at most 3 times the anchor, and a peak
// memory of the 200,000 run at most 1.2 times that of the 100,000 run.
// Each benchmark reports the process's peak resident memory while it ran.
//
// Needs the throwaway database cluster of the tests:
//   scripts/pgcluster.sh start build/bench-pg && scripts/pgcluster.sh load build/bench-pg
//   HESTOR_PG_INFO=build/bench-pg/cluster.env build/bench/bench_reports
//   scripts/pgcluster.sh stop build/bench-pg
#include "ExportReports.h"
#include "ProcMemory.h"
#include "ReportBranches.h"
#include "ReportFrame.h"
#include "TMIVODB.h"
#include "TestServerCallbacks.h"
#include "TransReport.h"
#include "VanmoorTestEnv.h"

#include "Conversions.h"
#include "workbook.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

using namespace vanmoortest;

namespace
{
constexpr int kPort = 7460;
constexpr int kMessages = 100000;
// Also the number of persons and users seeded. The messages, transactions and stop orders refer to
// users 1 to 100, so it must not fall below 100, or the inner joins of the anchors would lose
// rows.
constexpr int kExportUsers = 1000;
constexpr int kCodesPerUser = 1000;
// Both days are included. The anchor asks for the same span as a half-open range, from 1 March up
// to but not including 1 April.
constexpr char kMessagesParams[] = "[\"TYPE\" 1] [\"DAYFROM\" 20240301] [\"DAYTO\" 20240331]";
// 100,000 transactions a day on 5 and 6 March, of 100 users.
constexpr int kTransPerDay = 100000;
// Ten fields: name, type, size, flags, enumeration.
constexpr struct
{
    const char* name;
    int type;
    // Width in characters of the field inside TRANS_DATA. The ten widths add up to 77, which is
    // the length of the string the seeding builds for each transaction; a change here needs the
    // same change there.
    int size;
    int flags;
    // Choices separated by a bar, or empty. The seeding writes an ENUM_COUNT of 2 for every text
    // that is not empty, so a field with another number of choices needs that line changed too.
    const char* enumValues;
} kTransFields[] = {
    {"SECCODE", 0, 4, 1, ""},   {"PRICE", 3, 8, 0x10000, ""},
    {"QTY", 1, 6, 0x20000, ""}, {"OPERATION", 4, 1, 0x40000, "B=Buy|S=Sell"},
    {"ACCOUNT", 0, 10, 0, ""},  {"CLIENT", 0, 10, 0, ""},
    {"SETTLE", 5, 8, 0, ""},    {"VALUE", 2, 10, 0, ""},
    {"COMMENT", 0, 12, 0, ""},  {"BROKERREF", 0, 8, 0, ""},
};
constexpr int kStopOrders = 100000;
constexpr int kStopOrderUsers = 100;
// SUBTYPE 8 asks for the wide layout.
constexpr char kStopOrdersParams[] = "[\"DAYFROM\" 20240301] [\"DAYTO\" 20240331] [\"SUBTYPE\" 8]";

// A module object on a database of 100,000 messages between 100 users,
// 1,000,000 pairs of a trading client code and a user, and 100,000 stop
// orders of 100 users, most with the transaction they generated.
class Environment
{
public:
    // The rows go in from the referenced to the referring: organization, persons, users, and only
    // then what belongs to users. The module is started last, on a database that is already full.
    // Any failure throws, and since main calls Env outside a try block, the program then ends
    // before anything is measured.
    Environment() : database(folder)
    {
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm')");
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, "
                      "PERSON_LAST_NAME) SELECT i, 1, 'First' || i, 'Middle' || i, 'Last' || i "
                      "FROM generate_series(1, " +
                      std::to_string(kExportUsers) + ") AS i");
        // User i is person i, so the user number in a row leads straight to the names First i,
        // Middle i and Last i.
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, END_DATE) SELECT i, i, '', '2999-01-01' "
                      "FROM generate_series(1, " +
                      std::to_string(kExportUsers) + ") AS i");
        // User 1 is the one in whose name Report runs every report, so the rights go to that user
        // alone.
        database.GrantRights(1, {{1, 1}, {117, 1}, {119, 1}, {123, 1}, {135, 1}});
        // One message every 20 seconds: the last, number 100,000, is sent 2,000,000 seconds after
        // the start, on 24 March at 03:33:20, so all of them fall within the days asked for.
        // Sender and receiver both stay within 1 to 100; message 1 goes from user 2 to user 8.
        database.Exec("INSERT INTO dbo.MSSG (MSSG_ID, SEND_TIME, DELIV_TIME, MSSG, FLAGS, FROM_USER, TO_USER) "
                      "SELECT i, timestamp '2024-03-01' + i * interval '20 seconds', "
                      "timestamp '2024-03-01' + i * interval '20 seconds' + interval '1 second', "
                      "'message text number ' || i, 256, 1 + i % 100, 1 + (i * 7) % 100 "
                      "FROM generate_series(1, " +
                      std::to_string(kMessages) + ") AS i");
        // Class 1 is referred to by the permissions below and by the transaction description,
        // whose CLASS_ID the transaction anchor joins on.
        database.Exec("INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, TYPE) VALUES "
                      "(1, 'TQBR', 1)");
        database.Exec("INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) "
                      "SELECT i, 1, 'vC' FROM generate_series(1, " +
                      std::to_string(kExportUsers) + ") AS i");
        database.Exec("INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) "
                      "SELECT i, 1, 'F1', '' FROM generate_series(1, " +
                      std::to_string(kExportUsers) + ") AS i");
        // Each user gets 1,000 different codes, and the remainder makes users share them: user 1
        // starts at K1001, and user 251 does too, as 251001 % 250000 is 1001. The 1,000,000 rows
        // hold 250,000 distinct codes, each held by four users.
        database.Exec("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) "
                      "SELECT u, 1, 'K' || ((u * " +
                      std::to_string(kCodesPerUser) +
                      " + c) % 250000) "
                      "FROM generate_series(1, " +
                      std::to_string(kExportUsers) +
                      ") AS u, "
                      "generate_series(1, " +
                      std::to_string(kCodesPerUser) + ") AS c");
        // Transactions of ten fields for the transaction report.
        database.Exec("INSERT INTO dbo.Sessions (SessionId, TradeDate) VALUES (1, '2024-03-05')");
        // The 10 given as FIELDS_NUM is a literal and must equal the number of entries in
        // kTransFields. Type 1 in session 1 is what every transaction of the report refers to.
        database.Exec("INSERT INTO dbo.TRANS_DESC (TRANS_ID, sessionid, CLASS_ID, FIELDS_NUM, FLAGS, "
                      "TRANS_DESCRIPTION_ENG, TRANS_INFO, TRANS_INFO_EX) VALUES (1, 1, 1, 10, 4, 'New order', 0, 0)");
        // The index becomes FIELD_NO, so the order of kTransFields is the order in which the
        // fields lie in TRANS_DATA.
        for (std::size_t i = 0; i < std::size(kTransFields); ++i)
            database.Exec("INSERT INTO dbo.TRANS_FIELD_DESC (TRANS_ID, sessionid, CLASS_ID, FIELD_NO, FIELD_NAME, "
                          "FIELD_DESC_ENG, FIELD_SIZE, FIELD_TYPE, FLAGS, ENUM_COUNT, ENUM_VALUES_ENG) VALUES (1, 1, "
                          "1, " +
                          std::to_string(i) + ", '" + kTransFields[i].name + "', 'Field " + kTransFields[i].name +
                          "', " + std::to_string(kTransFields[i].size) + ", " + std::to_string(kTransFields[i].type) +
                          ", " + std::to_string(kTransFields[i].flags) + ", " +
                          (kTransFields[i].enumValues[0] != '\0' ? "2" : "0") + ", '" + kTransFields[i].enumValues +
                          "')");
        // The integer division by 100,001 gives 0 for g up to 100,000 and 1 for the rest, so
        // exactly 100,000 transactions fall on each day. The seconds stay below 80,000, short of
        // the 86,400 of a day, so none slips into the next one. The data string has to follow the
        // widths in kTransFields: SBER fills the 4 of SECCODE, the padded number the 8 of PRICE,
        // and so on.
        database.Exec("INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, TRANS_TYPE, SESSION_ID, TRANS_STATUS, SERVER_TIME, "
                      "REPLY_TIME, TS_NUMBER, EXCHANGE_NUMBER, CLIENT_CODE, TRANS_DATA, SCALE, CO_SCALE, QTY_SCALE, "
                      "ONBEHALF_UID) SELECT g, 1 + g % 100, 1, 1, 'o', timestamp '2024-03-05' + (g / " +
                      std::to_string(kTransPerDay + 1) +
                      ") * interval '1 day' + (g % 80000) * interval '1 second', "
                      "NULL, g, 'X' || g, 'C' || (g % 1000), 'SBER' || lpad((g % 100000)::text, 8, '0') || '000010' "
                      "|| 'B' || 'ACC0000001' || 'CLI0000001' || '20240305' || '0000012345' || 'comment text' || "
                      "'REF00001', 2, 0, 0, 0 FROM generate_series(1, " +
                      std::to_string(2 * kTransPerDay) + ") AS g");
        // The stop orders' transactions keep clear of the transaction report's
        // ids and days.
        const std::string stopOrders = std::to_string(kStopOrders);
        // Their ids start at 1,000,001, above the 200,000 used so far, and their times lie a year
        // earlier. Every tenth is left out, so 90,000 rows are written and some stop orders name a
        // transaction that does not exist.
        database.Exec("INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, TRANS_STATUS, SERVER_TIME) SELECT 1000000 + i, 1, "
                      "substr('cvkjro', 1 + i % 6, 1), timestamp '2023-03-01' + i * interval '20 seconds' "
                      "FROM generate_series(1, " +
                      stopOrders + ") AS i WHERE i % 10 <> 0");
        // The remainders of i spread the cases: a run time on every third order, a kill time on
        // every seventh, an expiry date on every second, and fourteen status letters in turn.
        // GENERATED_TRANS_ID is 0 on every fourth order; of the others, those with i divisible by
        // ten point to no row, which leaves 70,000 orders with a transaction to be found. Set
        // times end on 24 March, within the days asked for.
        database.Exec(
            "INSERT INTO dbo.STOP_ORDERS (STOP_ORDER_ID, USER_ID, SET_TIME, RUN_TIME, KILL_TIME, expiry_date, STATUS, "
            "TRANS_ID, stop_type, TRADE_TIME, TRADE_ID, ACTIVATE_TIME, ACTIVE_FROM_TIME, ACTIVE_TO_TIME, "
            "CANCELLED_USER_ID, REPLY_DATA, condition, SCALE, CO_SCALE, co_class_code, co_security_code, "
            "so_order_flags, STOP_PRICE, STOP_PRICE2, \"offset\", SPREAD, co_order_price, linked_order, order_flags, "
            "co_order_volume, user_class_perms, CLASS_CODE, SEC_CODE, OPERATION, PRICE, VOLUME, TRDACC_ID, FIRM_ID, "
            "BROKERREF, client_code, GENERATED_TRANS_ID, RESULT_ORDER_NUM) "
            "SELECT i, 1 + i % " +
            std::to_string(kStopOrderUsers) +
            ", "
            "timestamp '2024-03-01' + i * interval '20 seconds', "
            "CASE WHEN i % 3 = 0 THEN timestamp '2024-03-01' + i * interval '20 seconds' + interval '5 minutes' END, "
            "CASE WHEN i % 7 = 0 THEN timestamp '2024-03-01' + i * interval '20 seconds' + interval '1 hour' END, "
            "CASE WHEN i % 2 = 0 THEN date '2024-04-01' END, substr('NRDJTOALMIPFZE', 1 + i % 14, 1), "
            "1000000 + i, 1 + i % 10, timestamp '2024-03-01' + i * interval '20 seconds' + interval '10 minutes', "
            "CASE WHEN i % 3 = 0 THEN 9000000 + i ELSE 0 END, "
            "timestamp '2024-03-01' + i * interval '20 seconds' + interval '2 minutes', 100000, 183000, "
            "CASE WHEN i % 7 = 0 THEN 1 + i % 100 ELSE 0 END, 'reply of the trading system ' || i, "
            "substr('<>', 1 + i % 2, 1), 2, CASE WHEN i % 5 = 0 THEN 4 ELSE 0 END, 'TQBR', 'SBER', i % 32, "
            "25000 + i % 1000, 26000 + i % 1000, 150, 25, 25100 + i % 1000, 7000000 + i, 0, 10, 0, "
            "'TQBR', 'GAZP', substr('BS', 1 + i % 2, 1), 25050 + i % 1000, 1 + i % 100, 'L01-00000F00', 'MC0001', "
            "'ref ' || i, 'C' || (i % 5000), CASE WHEN i % 4 = 0 THEN 0 ELSE 1000000 + i END, 8000000 + i "
            "FROM generate_series(1, " +
            stopOrders + ") AS i");
        // Fresh statistics after the bulk inserts let the planner choose its plans by the real
        // table sizes. Without them the timings of report and anchor could depend on when the
        // server gathers statistics by itself.
        database.Exec("ANALYZE");
        vanmoorINITIALIZE record(database.WriteInstance("instance.ini"), folder.Write("hestor.ini", "[General]\n"));
        // The connection is checked only once the module has started, as the second call is
        // skipped when the first fails. The same login is used later by ReadThroughConnector to
        // pick the connection.
        if (!db.Initialize(record, kPort) || !db.CheckConnection(1, login, true))
            throw std::runtime_error("the module could not start");
        db.SetUserLocale(1, 1033);
    }

    // Wraps the report's name and parameters into one alert, hands it to the module as user 1 and
    // returns that same alert object. The name is quoted here, but params is inserted as it
    // stands, so it must already be written as bracketed key and value pairs; an empty string
    // gives an empty list.
    CAlert Report(const std::string& name, const std::string& params)
    {
        CAlert alert =
            alerttext::Parse("[\"REPORTNAME\" " + alerttext::Quote(name) + "] [\"REPORTPARAMS\" [" + params + "]]");
        alert.set_begin();
        // A refused report throws, so that its short running time cannot pass for a result.
        if (!db.GetReport(alert, 1))
            throw std::runtime_error("the report " + name + " was refused");
        return alert;
    }

    // The order of these members matters. The database is constructed from the folder and the
    // module is started on the database, and destruction runs the other way: the module goes
    // first, then the database, then the folder.
    TempFolder folder;
    ModuleDatabase database;
    TMIVODB db;
    std::string login;
};

Environment& Env()
{
    // Built on the first call and shared by all benchmarks, so the seeding is paid for once. It is
    // destroyed after main returns.
    static Environment environment;
    return environment;
}

using benchmem::ResetPeak;

// VmHWM is the highest resident size the kernel has noted for the process, and it does not fall
// when memory is freed. Each benchmark therefore calls ResetPeak before its loop. The result is in
// units of 1024 * 1024 bytes, while the reply and workbook counters divide by 1,000,000.
double PeakMegabytes()
{
    return benchmem::StatusBytes("/proc/self/status", "VmHWM") / (1024.0 * 1024.0);
}

// The statement run through the connector on the module's connection,
// every column read as the report reads it; the number of rows.
template <typename ReadRow>
long long ReadThroughConnector(const std::string& sql, const std::vector<ReportValue>& values, ReadRow readRow)
{
    // Runs on the connection the module itself uses for the login, so an anchor pays the same
    // connection costs as its report.
    CCommandDynamic command(Env().db.GetConnector());
    CODBC::CConnection& connection = Env().db.GetConnector()->GetConnection(Env().login);
    // SQL_SUCCEEDED accepts success with information as well, so a mere notice from the driver
    // does not stop the benchmark.
    if (!SQL_SUCCEEDED(ExecuteReportQuery(connection, command, sql, values, true)))
        throw std::runtime_error("the anchor's statement failed: " + command.GetError());
    long long rows = 0;
    // readRow sees one row at a time and has to take what it needs before the next MoveNext. The
    // count goes back to the callers, which compare it with the number of seeded rows.
    while (command.MoveNext())
    {
        readRow(command);
        ++rows;
    }
    return rows;
}

void BM_MessagesReport(benchmark::State& state)
{
    // Makes sure the environment stands before the peak is reset; otherwise the memory used for
    // seeding would count towards the report.
    Env();
    ResetPeak();
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        // The reply is destroyed at the end of each pass, so releasing it is timed as well, and
        // two replies are never held at once by this loop.
        const CAlert reply = Env().Report("MESSAGES", kMessagesParams);
        bytes = reply.get_size();
    }
    state.counters["reply_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_RSS_MB"] = PeakMegabytes();
}

// The messages report's statement read through the connector, and its
// label and value cells (ten rows a message) written by the spreadsheet
// writer into a workbook kept in memory.
void BM_MessagesAnchor(benchmark::State& state)
{
    Env();
    ResetPeak();
    // Columns 1 to 5 are the message, 6 to 11 the sender and 12 to 17 the receiver; the callback
    // below reads them by these positions, so a change of the column list must be carried over to
    // it.
    const std::string sql =
        "SELECT M.MSSG_ID, M.SEND_TIME, M.DELIV_TIME, M.MSSG, M.FLAGS, US.USER_ID, PS.PERSON_FIRST_NAME, "
        "PS.PERSON_MIDDLE_NAME, PS.PERSON_LAST_NAME, OSD.ORG_CODE, OSD.ORG_NAME, UR.USER_ID, PR.PERSON_FIRST_NAME, "
        "PR.PERSON_MIDDLE_NAME, PR.PERSON_LAST_NAME, ORV.ORG_CODE, ORV.ORG_NAME FROM dbo.MSSG AS M "
        "INNER JOIN dbo.USERS AS US ON M.FROM_USER = US.USER_ID INNER JOIN dbo.USERS AS UR ON M.TO_USER = "
        "UR.USER_ID INNER JOIN dbo.PERSON AS PS ON US.PERSON_ID = PS.PERSON_ID INNER JOIN dbo.PERSON AS PR ON "
        "UR.PERSON_ID = PR.PERSON_ID INNER JOIN dbo.ORGANIZATION AS OSD ON PS.ORG_ID = OSD.ORG_ID INNER JOIN "
        "dbo.ORGANIZATION AS ORV ON PR.ORG_ID = ORV.ORG_ID WHERE M.DELIV_TIME >= ? AND M.DELIV_TIME < ? "
        "ORDER BY UR.USER_ID, M.MSSG_ID";
    // The upper bound is the day after the last one wanted, because the statement compares with
    // less than: a message delivered late on 31 March is still in, one at midnight of 1 April is
    // out.
    const std::vector<ReportValue> values = {ReportValue::Day(20240301), ReportValue::Day(20240401)};
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        sxl::workbook book;
        sxl::worksheet sheet = book.get_worksheets().add_sheet("sheet1");
        // Lives outside the callback and is captured by reference, so each message continues below
        // the one before it.
        std::uint32_t row = 3;
        const long long rows = ReadThroughConnector(sql, values,
                                                    [&](CCommandDynamic& command)
                                                    {
                                                        int id = 0;
                                                        int flags = 0;
                                                        TIMESTAMP_STRUCT sent = {};
                                                        TIMESTAMP_STRUCT delivered = {};
                                                        command.GetValue(id, 1);
                                                        command.GetValue(sent, 2);
                                                        command.GetValue(delivered, 3);
                                                        const std::string text = command.GetString(4);
                                                        command.GetValue(flags, 5);
                                                        // Column 6 lands in user[0] and column 17 in
                                                        // user[11]. Entries 0 to 5 are the sender's id,
                                                        // first, middle and last name, organization code and
                                                        // name; 6 to 11 are the same for the receiver.
                                                        std::string user[12];
                                                        for (int column = 6; column <= 17; ++column)
                                                            user[column - 6] = command.GetString(column);
                                                        // Names are put together as last, first and middle,
                                                        // one to a line: for message 1, sent by user 2, the
                                                        // sender cell holds Last2, First2 and Middle2.
                                                        const std::string cells[][2] = {
                                                            {"Message number", std::to_string(id)},
                                                            {"Sent", DBTimeStampToStr(sent, 2)},
                                                            {"Delivered", DBTimeStampToStr(delivered, 2)},
                                                            {"Sender", user[3] + "\n" + user[1] + "\n" + user[2]},
                                                            {"User ID", user[0]},
                                                            {"Organization code", user[4]},
                                                            {"Organization name", user[5]},
                                                            {"Message text", text},
                                                            {"Receiver", user[9] + "\n" + user[7] + "\n" + user[8]},
                                                            {"User ID", user[6]},
                                                        };
                                                        for (const auto& cell : cells)
                                                        {
                                                            sheet.set_value(row, 1, cell[0]);
                                                            sheet.set_value(row, 2, cell[1]);
                                                            ++row;
                                                        }
                                                        // Leaves an empty row between messages, so that one
                                                        // takes eleven rows in all: the first fills rows 3
                                                        // to 12 and the second starts at row 14.
                                                        ++row;
                                                    });
        std::vector<unsigned char> xlsx;
        // The workbook is saved only if all rows arrived. A shortfall marks the benchmark as
        // failed, since an anchor that did less work would make the report look slow.
        if (rows != kMessages || !book.save(xlsx))
            state.SkipWithError("the anchor read or wrote less than the report");
        bytes = xlsx.size();
    }
    state.counters["workbook_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_RSS_MB"] = PeakMegabytes();
}

void BM_ExportClientCodes(benchmark::State& state)
{
    Env();
    ResetPeak();
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        const CAlert reply = Env().Report("EXPORT_CLIENT_CODES", "");
        bytes = reply.get_size();
    }
    state.counters["reply_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_RSS_MB"] = PeakMegabytes();
}

// The export's statement read through the connector, its columns read as
// the export reads them.
void BM_ExportClientCodesAnchor(benchmark::State& state)
{
    Env();
    ResetPeak();
    // Built once, ahead of the loop, by the function the export's header provides, so composing
    // the text is not timed.
    const std::string sql = ExportClientCodesStatement(false, GetCurrentDate());
    for (auto _ : state)
    {
        const long long rows = ReadThroughConnector(sql, {},
                                                    [](CCommandDynamic& command)
                                                    {
                                                        std::string code = command.GetString(1);
                                                        int user = 0;
                                                        command.GetValue(user, 2);
                                                        std::string count = command.GetString(3);
                                                        // Nothing else uses the strings, so this keeps the
                                                        // compiler from dropping the work of making them.
                                                        benchmark::DoNotOptimize(code);
                                                        benchmark::DoNotOptimize(count);
                                                    });
        // The cast comes before the multiplication, so the product is worked out in the wider
        // type. It counts pairs of user and code, 1,000 times 1,000, not distinct codes.
        if (rows != static_cast<long long>(kExportUsers) * kCodesPerUser)
            state.SkipWithError("the anchor read another number of rows");
    }
    state.counters["peak_RSS_MB"] = PeakMegabytes();
}

// TRANS over one day (100,000) or two (200,000); serial readers with the
// second argument.
void BM_TransReport(benchmark::State& state)
{
    Env();
    // The setting outlives this call, which is why it is put back to false after the loop: the
    // next benchmark would otherwise inherit serial readers.
    SetTransReadersSerial(state.range(1) != 0);
    // The first argument is a number of days: 1 asks for 5 March alone, 2 for 5 and 6 March, which
    // gives 100,000 or 200,000 transactions.
    const std::string params =
        "[\"DAYFROM\" 20240305] [\"DAYTO\" " + std::string(state.range(0) == 1 ? "20240305" : "20240306") + "]";
    // Comes before the reset of the peak, so that parts kept from an earlier report do not weigh
    // on this one's memory figure.
    testserver::Clear();
    ResetPeak();
    for (auto _ : state)
    {
        const CAlert reply = Env().Report("TRANS", params);
        benchmark::DoNotOptimize(reply.get_size());
        // The parts the module sent are kept by the test callbacks.
        testserver::Clear();
    }
    SetTransReadersSerial(false);
    state.counters["peak_RSS_MB"] = PeakMegabytes();
}

// One plain statement over the same transactions and the same cells (two a
// row, 27 rows a transaction) written by the spreadsheet writer into a
// workbook file.
void BM_TransAnchor(benchmark::State& state)
{
    Env();
    ResetPeak();
    // Sixteen columns, read by position below; the twelfth is TRANS_DATA. The inner joins need a
    // session, a description and a class for each transaction, all seeded with number 1. The stop
    // orders' transactions stay out, being dated 2023.
    const std::string sql =
        "SELECT T.TRANS_ID, T.USER_ID, T.TRANS_TYPE, T.SESSION_ID, SES.TradeDate, T.TRANS_STATUS, T.SERVER_TIME, "
        "T.REPLY_TIME, T.TS_NUMBER, T.EXCHANGE_NUMBER, T.CLIENT_CODE, T.TRANS_DATA, T.PURE_TRANS_DATA, "
        "T.TRANS_REPLY_DATA, TD.TRANS_DESCRIPTION_ENG, SC.INFO_ENG FROM dbo.TRANS T JOIN dbo.Sessions SES ON "
        "T.SESSION_ID = SES.SessionId JOIN dbo.TRANS_DESC TD ON T.TRANS_TYPE = TD.TRANS_ID AND T.SESSION_ID = "
        "TD.sessionid JOIN dbo.SECURITY_CLASS SC ON SC.SECURITY_CLASS_ID = TD.CLASS_ID WHERE T.SERVER_TIME >= ? AND "
        "T.SERVER_TIME < ? ORDER BY T.USER_ID, T.TRANS_ID";
    // The end is exclusive again: one day runs up to 6 March, two days up to 7 March.
    const std::vector<ReportValue> values = {ReportValue::Day(20240305),
                                             ReportValue::Day(state.range(0) == 1 ? 20240306 : 20240307)};
    for (auto _ : state)
    {
        sxl::workbook book(Env().folder.File("anchor.xlsx"));
        sxl::worksheet sheet = book.get_worksheets().add_sheet("1");
        std::uint32_t row = 3;
        const long long rows = ReadThroughConnector(
            sql, values,
            [&](CCommandDynamic& command)
            {
                std::string texts[16];
                for (int column = 1; column <= 16; ++column)
                    texts[column - 1] = command.GetString(column);
                // Writes one label and value pair and moves down a row, so the order of the calls
                // is the order on the sheet.
                auto cell = [&](const std::string& label, const std::string& value)
                {
                    sheet.set_value(row, 1, label);
                    sheet.set_value(row, 2, value);
                    ++row;
                };
                cell("Transaction information", texts[0]);
                // Fifteen labels for texts[1] to texts[15], each one place lower in this array;
                // texts[0] has its label in the call above. The order must follow the column list
                // of the statement.
                const char* labels[] = {"User ID",  "Type",       "Session",      "Trade date",    "Status",
                                        "Received", "Registered", "Order number", "Exchange code", "Client code",
                                        "Content",  "Signature",  "Reply",        "Description",   "Class name"};
                for (int i = 1; i < 16; ++i)
                    cell(labels[i - 1], texts[i]);
                std::size_t offset = 0;
                const std::string& data = texts[11];
                cell("Transaction decoding", "");
                for (const auto& field : kTransFields)
                {
                    // The fields carry no separators and are cut by width alone. For the first
                    // transaction SECCODE takes SBER from offset 0, PRICE takes 00000001 from
                    // offset 4 and QTY takes 000010 from offset 12. The test on the offset matters
                    // because substr throws when it starts beyond the end; data that is too short
                    // gives a cut or empty text instead.
                    cell(field.name, offset < data.size() ? data.substr(offset, static_cast<std::size_t>(field.size))
                                                          : std::string());
                    offset += static_cast<std::size_t>(field.size);
                }
                // One transaction takes 1 + 15 + 1 + 10 = 27 rows, and this adds the empty one
                // between two of them.
                ++row;
            });
        std::vector<unsigned char> xlsx;
        if (rows != state.range(0) * kTransPerDay || !book.save(std::string()))
            state.SkipWithError("the anchor read or wrote less than the report");
    }
    state.counters["peak_RSS_MB"] = PeakMegabytes();
}

// The pairs are days and serial readers, so {2, 1} is 200,000 transactions read serially. With a
// single pass the peak memory is that of one report, which is what the comparison of the two sizes
// needs.
BENCHMARK(BM_TransReport)
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Takes the days only, as the anchor has a single reader.
BENCHMARK(BM_TransAnchor)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
// The workbook goes to the server's callbacks in parts; the reply itself
// is a few bytes.
void BM_StopOrdersReport(benchmark::State& state)
{
    Env();
    ResetPeak();
    for (auto _ : state)
        benchmark::DoNotOptimize(Env().Report("STOP_ORDERS", kStopOrdersParams));
    state.counters["peak_RSS_MB"] = PeakMegabytes();
}

// The stop-order report's statement read through the connector, every
// column as the report reads it, and the cells of the wide layout (a block
// of nine rows and up to twelve columns an order, labels and values, with
// borders) written by the spreadsheet writer into a workbook kept in
// memory, a sheet for each 1,000 orders as the report has one for each
// user's.
void BM_StopOrdersAnchor(benchmark::State& state)
{
    Env();
    ResetPeak();
    // The text comes from the function in the report's own header, so the column numbers used
    // below depend on that function: a column added in its middle shifts all that follow.
    const std::string sql = StopOrdersStatement("", -1, nullptr);
    const std::vector<ReportValue> values = {ReportValue::Day(20240301), ReportValue::Day(20240401)};
    // Turns a whole number of the smallest units into a decimal text: 25001 with 2 decimals is
    // divided by 100 and printed as 250.01. Text that is not a number counts as 0, because atof
    // returns 0 for it.
    const auto scaled = [](const std::string& value, int decimals)
    { return DoubleToStr(std::atof(value.c_str()) / std::pow(10.0, decimals), decimals); };
    const auto time = [](CCommandDynamic& command, int column)
    {
        // Starts out zeroed, so the text is never made from uninitialized memory.
        TIMESTAMP_STRUCT stamp = {};
        command.GetValue(stamp, column);
        return DBTimeStampToStr(stamp, 2);
    };
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        sxl::workbook book;
        sxl::worksheets sheets = book.get_worksheets();
        unsigned styles[9];
        // Even kinds have a thin left edge and odd ones none; kinds 0 to 3 have a dotted lower
        // edge and 4 to 8 a thin one. The border is registered first because the style refers to
        // it by id.
        for (unsigned kind = 0; kind < 9; ++kind)
        {
            sxl::worksheets::BorderSetting border;
            border.left = kind % 2 == 0 ? sxl::worksheets::BorderSetting::THIN : sxl::worksheets::BorderSetting::NONE;
            border.bottom = kind < 4 ? sxl::worksheets::BorderSetting::DOTTED : sxl::worksheets::BorderSetting::THIN;
            sxl::worksheets::StyleSetting style;
            style.borderId = sheets.AddBorderSetting(border);
            style.horizontal = sxl::worksheets::StyleSetting::LEFT;
            style.vertical = sxl::worksheets::StyleSetting::CENTER;
            styles[kind] = sheets.AddStyleSetting(style);
        }
        sxl::worksheet sheet = sheets.add_sheet();
        std::uint32_t row = 2;
        long long orders = 0;
        const long long rows = ReadThroughConnector(
            sql, values,
            [&](CCommandDynamic& command)
            {
                // The counter is tested before it is raised, so orders 0, 1000, 2000 and so on
                // each open a sheet and start again at row 2. The 100,000 orders are spread over
                // 100 such sheets.
                if (orders++ % 1000 == 0)
                {
                    sheet = sheets.add_sheet();
                    row = 2;
                }
                // Has 49 entries so that the column number serves as the index directly; entry 0
                // is unused and columns not read here stay empty.
                std::string text[49];
                for (int column : {1,  6,  10, 14, 15, 16, 19, 20, 22, 23, 24, 25, 26, 27, 31,
                                   32, 33, 34, 35, 36, 37, 38, 39, 40, 42, 44, 45, 46, 48})
                    text[column] = command.GetString(column);
                int number[49] = {};
                for (int column : {7, 8, 12, 13, 17, 18, 21, 28, 30, 41, 43, 47})
                    command.GetValue(number[column], column);
                const int scale = number[17];
                // A zero in column 18 means that it sets no scale of its own: with 2 and 0 both
                // prices use 2 decimals, with 2 and 4 the first group uses 4 and the order's own
                // price keeps 2.
                const int coScale = number[18] != 0 ? number[18] : scale;
                // Nine lines of twelve cells. Columns 0 and 3 stand alone; the others form pairs
                // of a label and its value at 1 and 2, 4 and 5, 6 and 7, 8 and 9, and 10 and 11.
                // Empty texts are still written as cells, with their style, unless the loop below
                // skips them.
                const std::string cells[9][12] = {
                    {text[1], "Set:", time(command, 2), text[6], "Type of order:", std::to_string(number[8] % 256),
                     "Direction:", text[33], "Price:", scaled(text[26], coScale), "Trade time:", time(command, 9)},
                    {"", "Run:", time(command, 3), "", "Condition:", text[16] + scaled(text[22], coScale),
                     "Price:", scaled(text[34], scale), "Linked:", text[27], "Trade:", text[10]},
                    {"", "Expires:", time(command, 5), "", "Price 2:", scaled(text[23], coScale), "Quantity:", text[35],
                     "", "", "", ""},
                    {"", "Active from:", std::to_string(number[12]), "", "Class:", text[19], "Class:", text[31], "", "",
                     "", ""},
                    {"", "Active to:", std::to_string(number[13]), "", "Security:", text[20], "Security:", text[32], "",
                     "", "", ""},
                    {"", "Transaction:", std::to_string(number[7]), "", "Offset:", scaled(text[24], 2) + "%",
                     "Account:", text[36], "", "", "", ""},
                    {"", "Cancelled by:", text[14], "", "Spread:", scaled(text[25], 2) + "%", "Status:", text[38], "",
                     "", "", ""},
                    {"", "", "", "", "", "", "Generated:", std::to_string(number[41]), "", "", "", ""},
                    {"", "", "", "", "", "", "Order:", text[42], "", "", "", ""},
                };
                for (int line = 0; line < 9; ++line)
                {
                    for (int column = 0; column < 12; ++column)
                    {
                        // The first and fourth columns span rows 2 to 9, the
                        // pairs left of the seventh rows 8 and 9, as in the
                        // report.
                        if ((line >= 2 && (column == 0 || column == 3)) || (line == 8 && column < 6))
                            continue;
                        // The number of further rows a cell covers: 7 from the second line reaches
                        // the ninth, 1 from the eighth line also ends there. These spans must
                        // match the cells skipped above, or a cell would be written inside
                        // another's area. An order comes to 90 cells written out of 108.
                        const std::uint32_t down = line == 1 && (column == 0 || column == 3) ? 7
                                                   : line == 7 && column < 6                 ? 1
                                                                                             : 0;
                        // Sheet columns count from 1 and the array from 0. The style moves on by
                        // one with each column and each line, so all nine are in use within every
                        // order.
                        sheet.set_value(row, static_cast<std::uint32_t>(column + 1), cells[line][column],
                                        styles[(line + column) % 9], down);
                    }
                    ++row;
                }
                // With the nine lines this makes ten rows an order: the first on a sheet fills
                // rows 2 to 10 and the second starts at row 12.
                ++row;
            });
        std::vector<unsigned char> xlsx;
        // Saving belongs to the timed work, since the report has to produce its workbook too. It
        // is reached only when all 100,000 orders were read.
        if (rows != kStopOrders || !book.save(xlsx))
            state.SkipWithError("the anchor read or wrote less than the report");
        bytes = xlsx.size();
    }
    state.counters["workbook_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_RSS_MB"] = PeakMegabytes();
}

// Each of these six runs exactly three passes. The time shown is the mean of a pass, while the
// peak memory is the highest over all three.
BENCHMARK(BM_MessagesReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MessagesAnchor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportClientCodes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportClientCodesAnchor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StopOrdersReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StopOrdersAnchor)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    // Takes the library's own options out of argv before the seeding starts.
    benchmark::Initialize(&argc, argv);
    // The database is seeded before anything is measured.
    Env();
    // A filter on the command line takes effect only here, so even a run of one benchmark seeds
    // the whole database first.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
