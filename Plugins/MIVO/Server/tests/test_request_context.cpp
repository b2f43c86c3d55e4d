// The request context: parsing of table requests, the three reply forms,
// the request description in the log, and the SQL text helpers.
#include "LargeReply.h"
#include "MHDX.h"
#include "TMIVODB.h"
#include "VanmoorTestEnv.h"

#include "ZAlert.h"

#include <gtest/gtest.h>

using namespace vanmoortest;

namespace
{
// The alert is rewound so that the MHDX constructor starts reading at the first field. The tests
// keep the result in a named variable because the context empties that same alert while parsing
// and later writes its reply into it, so the variable has to outlive the context.
CAlert Request(const std::string& text)
{
    CAlert alert = alerttext::Parse(text);
    alert.set_begin();
    return alert;
}

TEST(VanmoorRequestContext, GetTableParsesItsKeysAndConsumesThePayload)
{
    // TABLENAME comes twice and the later value replaces "A", UNKNOWN is skipped without an error,
    // and COMMAND is dropped because the operation is a read.
    CAlert alert = Request(R"(["FILTER" "USER"] ["TABLENAME" "A"] ["UNKNOWN" 17] ["FORCED" 5]
                              ["FILTERPARAMS" [["USER_ID" 7]]] ["TABLENAME" "MARKETS"] ["DATA" [1 2]]
                              ["COMMAND" "ignored for reads"])");
    MHDX request(nullptr, Operation::GetTable, alert, 3, nullptr);
    EXPECT_EQ(request.tableName, "MARKETS");
    EXPECT_EQ(request.forced, 5);
    EXPECT_EQ(request.filter, "USER");
    EXPECT_EQ(request.command, "");
    EXPECT_EQ(request.filterParams.get_fields_count(), 1u);
    EXPECT_EQ(request.data.get_fields_count(), 2u);
    EXPECT_EQ(alert.get_fields_count(), 0u);
    ASSERT_NE(request.changes, nullptr);

    // No handler runs here, so the row count is set by hand. The reply then holds, in order, the
    // table name, the forced value, the row count and the empty-filter flag, which is 0 because
    // the filter is "USER".
    request.rowCount = 2;
    request.CreateGetDataReply();
    Fields reply(alert);
    EXPECT_EQ(reply.Text(), "MARKETS");
    EXPECT_EQ(reply.Int(), 5);
    EXPECT_EQ(reply.Int(), 2);
    EXPECT_EQ(reply.Int(), 0);
}

TEST(VanmoorRequestContext, ReadReplyTellsWhetherTheFilterWasEmpty)
{
    // A missing FILTER key and an empty FILTER value must give the same flag.
    for (const char* payload : {R"(["TABLENAME" "X"])", R"(["TABLENAME" "X"] ["FILTER" ""])"})
    {
        CAlert alert = Request(payload);
        MHDX request(nullptr, Operation::GetTable, alert, 1, nullptr);
        request.CreateGetDataReply();
        Fields reply(alert);
        // Fields are read in sequence, so the name, the forced value and the count have to be
        // taken first to reach the flag.
        reply.Text();
        reply.Int();
        reply.Int();
        EXPECT_EQ(reply.Int(), 1) << payload;
    }
    // A request without any fields is accepted and leaves the table name empty instead of
    // throwing.
    CAlert empty;
    MHDX request(nullptr, Operation::GetTable, empty, 1, nullptr);
    EXPECT_EQ(request.tableName, "");
}

TEST(VanmoorRequestContext, ModifyingRequestsShareOneParser)
{
    for (Operation op : {Operation::InsertIntoTable, Operation::UpdateTable, Operation::ReplaceTable,
                         Operation::DeleteFromTable, Operation::CommandOnTable})
    {
        // OPTIONS brings one element and DATA three, so a count of 3 below shows replacement;
        // appending would give 4. Unlike a read, these operations keep COMMAND and skip FILTER.
        CAlert alert = Request(R"(["TABLENAME" "T"] ["OPTIONS" [1]] ["NEWROW" [2 3]] ["KEYROW" [4]]
                                  ["COMMAND" "CLIENT_CODES"] ["DATA" [5 6 7]] ["FILTER" "skipped"]
                                  ["SESSIONOPTIONS" [["KEEPALIVE" true]]])");
        MHDX request(nullptr, op, alert, 9, nullptr);
        EXPECT_EQ(request.tableName, "T");
        EXPECT_EQ(request.command, "CLIENT_CODES");
        EXPECT_EQ(request.filter, "");
        // "OPTIONS" and "DATA" fill one member; the later one wins.
        EXPECT_EQ(request.data.get_fields_count(), 3u);
        EXPECT_EQ(request.newRow.get_fields_count(), 2u);
        EXPECT_EQ(request.keyRow.get_fields_count(), 1u);
        EXPECT_EQ(request.sessionOptions.get_fields_count(), 1u);
    }
}

TEST(VanmoorRequestContext, AValueOfTheWrongTypeLeavesAsAnAlertError)
{
    CAlert alert = Request(R"(["TABLENAME" 5])");
    EXPECT_THROW(MHDX(nullptr, Operation::GetTable, alert, 1, nullptr), CAlertException);
    // Here the top-level field is a bare text instead of a nested key and value pair, which fails
    // in the same way as a number given for the table name.
    CAlert notNested = Request(R"("TABLENAME")");
    EXPECT_THROW(MHDX(nullptr, Operation::UpdateTable, notNested, 1, nullptr), CAlertException);
}

TEST(VanmoorRequestContext, ModifyAndErrorReplies)
{
    CAlert alert = Request(R"(["TABLENAME" "MARKETS"])");
    MHDX request(nullptr, Operation::UpdateTable, alert, 1, nullptr);
    request.errorText = "text";
    request.errorDetail = "detail";
    // The values 42 and -1 differ so that their places show: the last argument is written as field
    // 5, ahead of 42 in field 6.
    request.CreateModifyDataReply(true, 1, 42, -1);
    EXPECT_EQ(alerttext::Format(alert), "1: text \"MARKETS\"\n2: int 1\n3: text \"text\"\n4: text \"detail\"\n"
                                        "5: int -1\n6: int 42\n");
    // The numbering starts at 1 again, so the error reply replaces the earlier reply in the alert.
    // Text and detail are joined by a colon into one field.
    request.CreateErrorReply(1005);
    EXPECT_EQ(alerttext::Format(alert),
              "1: text \"UpdateTable\"\n2: text \"MARKETS\"\n3: int 1005\n4: text \"text: detail\"\n");
    // With no detail the separator goes too, leaving "text" rather than "text: ".
    request.errorDetail.clear();
    request.CreateErrorReply(3);
    EXPECT_EQ(alerttext::Format(alert), "1: text \"UpdateTable\"\n2: text \"MARKETS\"\n3: int 3\n4: text \"text\"\n");
}

TEST(VanmoorRequestContext, FunctionNamesOfTheOperations)
{
    EXPECT_EQ(MHDX::GetFunction(Operation::GetTable), "GetTable");
    EXPECT_EQ(MHDX::GetFunction(Operation::InsertIntoTable), "InsertIntoTable");
    EXPECT_EQ(MHDX::GetFunction(Operation::UpdateTable), "UpdateTable");
    EXPECT_EQ(MHDX::GetFunction(Operation::ReplaceTable), "ReplaceTable");
    EXPECT_EQ(MHDX::GetFunction(Operation::DeleteFromTable), "DeleteFromTable");
    EXPECT_EQ(MHDX::GetFunction(Operation::CommandOnTable), "CommandOnTable");
    EXPECT_EQ(MHDX::GetFunction(Operation::None), "");
    // A value cast from a plain number gets the empty name, just as None does.
    EXPECT_EQ(MHDX::GetFunction(static_cast<Operation>(9)), "");
}

TEST(VanmoorRequestContext, RequestDescriptionIsLoggedAsPlainText)
{
    TempFolder folder;
    EventsLog log(folder);
    // The table name carries printf conversions. They must reach the description and the log
    // unchanged, which would fail if the text were ever used as a format string.
    CAlert command = Request(R"(["TABLENAME" "T%s%d"] ["COMMAND" "CLIENT_CODES"])");
    MHDX commandRequest(nullptr, Operation::CommandOnTable, command, 12, nullptr);
    EXPECT_EQ(commandRequest.GetRequestParameters(),
              "Function[CommandOnTable], Command[CLIENT_CODES], TableName[T%s%d], UserId[12].");
    commandRequest.AddExtra("more");
    EXPECT_EQ(commandRequest.GetExtra(), "more");
    commandRequest.LogEvent(10, "New Request");
    commandRequest.LogError(10, "Catalog type is unknown");

    // The command of a read is not kept, so the description has no Command part.
    CAlert read = Request(R"(["TABLENAME" "X"] ["COMMAND" "C"])");
    MHDX readRequest(nullptr, Operation::GetTable, read, 1, nullptr);
    EXPECT_EQ(readRequest.GetRequestParameters(), "Function[GetTable], TableName[X], UserId[1].");

    const std::string text = log.Read();
    EXPECT_NE(text.find("New Request. Function[CommandOnTable], Command[CLIENT_CODES], TableName[T%s%d], "
                        "UserId[12]., Extra: [more]."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Error: Catalog type is unknown. Function[CommandOnTable]"), std::string::npos) << text;
}

TEST(VanmoorRequestContext, CancelFlagStopsLongHandlers)
{
    CAlert alert;
    MHDX request(nullptr, Operation::GetTable, alert, 1, nullptr);
    EXPECT_FALSE(request.IsDisconnected());
    EXPECT_NO_THROW(request.TestCancelExecution());
    // The flag is a shared atomic, so its owner can set it from another thread while a handler
    // polls it.
    request.cancelFlag = std::make_shared<std::atomic<bool>>(true);
    EXPECT_TRUE(request.IsDisconnected());
    // The exception is caught by hand because its message is checked as well as its type. FAIL
    // returns from the test without throwing, so it cannot land in the handler below.
    try
    {
        request.TestCancelExecution();
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "User has been disconnected");
    }
}

TEST(VanmoorRequestContext, LargeRepliesTravelInCompressedParts)
{
    CAlert alert;
    MHDX request(nullptr, Operation::GetTable, alert, 1, nullptr);
    {
        // Fifty rows hold 5000 characters of text alone, enough to need more than one part with
        // the argument 1000.
        LargeReplyRows rows(request, 1000);
        for (int i = 0; i < 50; ++i)
        {
            CAlert row;
            // The letter repeats after 26 rows, so row 26 has the text of row 0 and only the
            // number tells them apart. A run of one letter also compresses well.
            row << i << std::string(100, static_cast<char>('a' + i % 26));
            rows.Add(row);
        }
        rows.Finish();
    }
    EXPECT_EQ(request.rowCount, 50);

    // Flags and part, in order; every row comes back.
    CAlert parts(request.rows.get_data(), request.rows.get_size());
    int next = 0;
    int partCount = 0;
    int compressed = 0;
    // Field type 0 marks the end of the alert.
    while (parts.get_field_type() != 0)
    {
        unsigned char flags = 0;
        CAlert part;
        parts >> flags >> part;
        ++partCount;
        compressed += (flags & ZAlert::COMPRESSED) != 0 ? 1 : 0;
        // Inflate is called for compressed and plain parts alike; the flags tell it which one it
        // has.
        ZAlert::Inflate(part, flags);
        // A part holds one nested alert per row. The expected number runs on across parts, so a
        // row lost, doubled or moved at a boundary is noticed.
        while (part.get_field_type() != 0)
        {
            CAlert nested;
            part >> nested;
            Fields row(nested);
            EXPECT_EQ(row.Int(), next);
            EXPECT_EQ(row.Text(), std::string(100, static_cast<char>('a' + next % 26)));
            ++next;
        }
    }
    EXPECT_EQ(next, 50);
    EXPECT_GT(partCount, 1);
    EXPECT_GT(compressed, 0);
}

TEST(VanmoorRequestContext, SqlTextHelpers)
{
    std::string one = "O'Brien", two = "a''b", none = "plain";
    EXPECT_EQ(TMIVODB::ScreenApostrophe(one), "O''Brien");
    // Each apostrophe is doubled without regard to its neighbours, so text that is already escaped
    // grows from two to four.
    EXPECT_EQ(TMIVODB::ScreenApostrophe(two), "a''''b");
    EXPECT_EQ(TMIVODB::ScreenApostrophe(none), "plain");
    // The length is given because the leading zero byte would otherwise end the string at once.
    EXPECT_EQ(TMIVODB::binToHex(std::string("\x00\xAB", 2)), "00AB");
    EXPECT_EQ(TMIVODB::hexToBin("00AB"), std::string("\x00\xAB", 2));
    // An odd number of hex digits gives an empty result, not a partial one.
    EXPECT_EQ(TMIVODB::hexToBin("ABC"), "");
    // Empty text counts as digits, so a caller that needs a number has to test for emptiness
    // itself.
    EXPECT_TRUE(TMIVODB::IsDigit(""));
    EXPECT_TRUE(TMIVODB::IsDigit("0123456789"));
    EXPECT_FALSE(TMIVODB::IsDigit("12a"));
}
} // namespace
