// The transaction and order reports: their statement texts for both
// databases, the value preparation, and whole runs on a module object of
// this process and a seeded database, with every notification the user got
// (count, XML slices, end, workbook parts) taken apart in order.
#include "ReportModuleTest.h"
#include "ReportTestSupport.h"
#include "TMIVODB.h"
#include "TestServerCallbacks.h"
#include "TransReport.h"

#include "Domain/ChangeNotification.h"
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

using namespace vanmoortest;
using namespace reporttest;

namespace
{
// The port that the module of each fixture here is started with. The table name test writes the
// same number out, as it runs without a module.
constexpr int kPort = 7461;

// ------------------------------------------------------------ statements

TEST(TransStatements, SelectionTextsOfEveryCondition)
{
    // A field left at its default adds no condition: the untouched rest of the cases below gives a
    // bare " WHERE 1=1 ".
    TransParams p;
    p.user = 10;
    p.dayFrom = 20240305;
    // The upper bound is the midnight after the last day, compared with "<". For 31 March that is
    // '2024-04-01T00:00:00', so the step has to carry into the next month.
    p.dayTo = 20240331;
    // Times are numbers of the form HHMMSS without a leading zero: 93000 becomes '09:30:00'.
    p.timeFrom = 93000;
    // The last second counts whole, hence the upper bound '18:00:00.9999999' with "<=".
    p.timeTo = 180000;
    // The list mixes quoted and bare codes with stray blanks. Blanks and outer quotes are dropped
    // and a doubled quote becomes one, which gives TQBR, O'K and SPBFUT.
    p.classCodes = " 'TQBR' , 'O''K',SPBFUT ";
    // Only the star at the end is a wildcard. The four characters before it are compared by
    // LEFT(..., 4) = ?, not by LIKE, so "%" and "_" stand for themselves.
    p.clientCode = "AB%_*";
    p.orders = 1;
    // The status condition 'o' needs the order flag above as well; the last case of the table sets
    // success alone and gets no condition.
    p.success = 1;
    p.transId = 77;
    // An order number is looked for in two places: as the exchange's number in TS_NUMBER, or as
    // digits anywhere in the transaction text.
    p.orderNumber = 123;
    // The users the caller may see are joined to the other conditions with AND. User 10 asked for
    // above is not among them, so the limit is not widened by the request.
    const std::set<int> visible = {12, 14};
    // The second argument adds T.SERVER_TIME to the selected columns, as the cases below without
    // it show. The last one chooses PostgreSQL.
    const TransSelection sqlServer = BuildTransSelection(p, true, &visible, false);
    // Kept apart because each selection below reads from the same tables, whatever its conditions
    // are.
    const std::string tables =
        " FROM dbo.TRANS T WITH(NOLOCK)       JOIN dbo.TRANS_DESC TD WITH(NOLOCK)          ON T.TRANS_TYPE = "
        "TD.TRANS_ID                AND T.SESSION_ID = TD.sessionid              JOIN dbo.SECURITY_CLASS AS SC "
        "WITH(NOLOCK)       ON SC.SECURITY_CLASS_ID = TD.CLASS_ID ";
    EXPECT_EQ(sqlServer.selection,
              " SELECT T.TRANS_ID , T.USER_ID , T.SERVER_TIME " + tables +
                  " WHERE 1=1  AND T.USER_ID = 10 AND T.SERVER_TIME >= '2024-03-05T00:00:00' AND T.SERVER_TIME < "
                  "'2024-04-01T00:00:00' AND CAST(T.SERVER_TIME as time) >= '09:30:00' AND cast(T.SERVER_TIME as "
                  "time) <= '18:00:00.9999999' AND SC.SECURITY_CLASS_CODE IN (?, ?, ?)  AND LEFT(T.CLIENT_CODE, 4) = "
                  "?  AND T.TRANS_STATUS = 'o' AND T.TRANS_ID = 77 AND (T.TS_NUMBER = 123 OR T.TRANS_DATA LIKE "
                  "'%123%')  AND T.USER_ID IN (?, ?) ");
    // Request texts travel as values only.
    ASSERT_EQ(sqlServer.values.size(), 6u);
    // The values in the order of their question marks: three class codes, then the client code
    // prefix without its star. A different order would bind a code to the wrong condition.
    const char* texts[] = {"TQBR", "O'K", "SPBFUT", "AB%_"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sqlServer.values[static_cast<std::size_t>(i)].text, texts[i]);
    // The visible users come last, as numbers, in the ascending order of the set.
    EXPECT_EQ(sqlServer.values[4].number, 12);
    EXPECT_EQ(sqlServer.values[5].number, 14);
    // The count wraps the same selection, so it takes the same values in the same order and cannot
    // drift from the list of ids.
    EXPECT_EQ(sqlServer.Count(), "WITH TF AS ( " + sqlServer.selection + ")  SELECT count(*) from TF ");
    // Sorting by user first keeps the transactions of one user together, which the report needs to
    // write one block and one sheet per user, even across batches.
    EXPECT_EQ(sqlServer.OrderedIds(), sqlServer.selection + " ORDER BY USER_ID, T.TRANS_ID ");

    // PostgreSQL keeps six decimals of a time of day.
    EXPECT_NE(BuildTransSelection(p, true, &visible, true).selection.find("<= '18:00:00.999999' AND"),
              std::string::npos);

    // Each case gives the parameters and the text expected after the shared tables.
    const struct
    {
        TransParams params;
        std::string conditions;
    } cases[] = {
        // Days without times count whole; one day alone filters nothing.
        {[]
         {
             // The same day twice selects from its midnight to the next one, and no condition on
             // the time of day appears.
             TransParams t;
             t.dayFrom = 20240305;
             t.dayTo = 20240305;
             return t;
         }(),
         " WHERE 1=1  AND T.SERVER_TIME >= '2024-03-05T00:00:00' AND T.SERVER_TIME < '2024-03-06T00:00:00'"},
        {[]
         {
             // The end day is missing, so neither the day nor the time 100000 leaves a trace in
             // the text.
             TransParams t;
             t.dayFrom = 20240305;
             t.timeTo = 100000;
             return t;
         }(),
         " WHERE 1=1 "},
        {[]
         {
             // User 0 is a real filter and not the mark for "any user". A client code without a
             // star is compared whole with "=".
             TransParams t;
             t.user = 0;
             t.clientCode = "ABC";
             return t;
         }(),
         " WHERE 1=1  AND T.USER_ID = 0 AND T.CLIENT_CODE = ? "},
        {[]
         {
             // A star alone leaves a prefix of length 0. The condition and its value are still
             // written, so the statement keeps one question mark for one value.
             TransParams t;
             t.clientCode = "*";
             return t;
         }(),
         " WHERE 1=1  AND LEFT(T.CLIENT_CODE, 0) = ? "},
        {[]
         {
             // Thirteen characters before the star select nothing: the condition becomes 1 = 0 and
             // no value is bound for it.
             TransParams t;
             t.clientCode = "ABCDEFGHIJKLM*";
             return t;
         }(),
         " WHERE 1=1  AND 1 = 0 "},
        {[]
         {
             // The list was given but holds no code, just a blank and an empty quoted text. It
             // must select nothing, since dropping the filter would show all classes.
             TransParams t;
             t.classCodes = " , ''";
             return t;
         }(),
         " WHERE 1=1  AND 1 = 0 "},
        // "SUCCESS" counts for the order report only.
        {[]
         {
             TransParams t;
             t.success = 1;
             return t;
         }(),
         " WHERE 1=1 "},
    };
    // The null pointer in place of the set means that the caller's view is not limited to certain
    // users.
    for (const auto& c : cases)
        EXPECT_EQ(BuildTransSelection(c.params, false, nullptr, false).selection,
                  " SELECT T.TRANS_ID , T.USER_ID" + tables + c.conditions);
    // A sub-broker without users sees nothing.
    const std::set<int> none;
    EXPECT_NE(BuildTransSelection(TransParams(), false, &none, false).selection.find(" AND 1 = 0"), std::string::npos);
}

// On SQL Server a batch of ids travels through a global temporary table that the reader statements
// join; on PostgreSQL the ids stand in the statement as an array.
TEST(TransStatements, IdTableAndReaderTexts)
{
    // The leading "##" makes the table visible to other sessions of the server, so its name must
    // not clash with that of another run.
    const std::string table = TransIdTable::Name(10, 7461);
    EXPECT_EQ(table.rfind("##ReportTransCurrentIDs_10_7461_", 0), 0u) << table;
    // After user and port come 16 more characters, which differ from call to call.
    EXPECT_EQ(table.size(), std::string("##ReportTransCurrentIDs_10_7461_").size() + 16);
    // The same user and port must give a new name each time, or two reports of one user would
    // share and empty each other's table.
    EXPECT_NE(table, TransIdTable::Name(10, 7461));
    EXPECT_EQ(TransIdTable::Create("##T"), " CREATE TABLE ##T (TRANS_ID integer primary key); ");
    // One INSERT takes the rows of several SELECTs run by exec, so the ids 5, 7 and 11 go in with
    // a single statement.
    EXPECT_EQ(TransIdTable::Fill("##T", {5, 7, 11}), " insert into ##T exec('select 5 select 7 select 11')");
    // Emptying keeps the table itself, so it can be filled again with the next ids.
    EXPECT_EQ(TransIdTable::Empty("##T"), " TRUNCATE TABLE ##T;");
    EXPECT_EQ(TransIdTable::Drop("##T"), " DROP TABLE ##T");
    // The alias TF(TRANS_ID) is part of the contract: the join conditions of the readers name
    // TF.TRANS_ID.
    EXPECT_EQ(TransIdTable::Source("##T"), " (select TRANS_ID from ##T with(NOLOCK)) as TF(TRANS_ID) ");

    const std::string source = TransIdTable::Source("##T");
    // The answers are found by the ids of their parents, so the batch is joined on PARENT_TRANS_ID
    // and not on the answer's own id.
    EXPECT_EQ(TransReaderStatement(TransReader::RespondIds, source, false),
              "SELECT T.PARENT_TRANS_ID,                         T.TRANS_ID                         FROM TRANS T "
              "WITH(NOLOCK)  INNER JOIN " +
                  source + "                       ON TF.TRANS_ID = T.PARENT_TRANS_ID  ORDER BY T.PARENT_TRANS_ID");
    // On PostgreSQL the second argument is the bare list of ids and no join is written; "1, 2"
    // ends up as array[1, 2]::integer[].
    EXPECT_EQ(TransReaderStatement(TransReader::RespondIds, "1, 2", true),
              "SELECT T.PARENT_TRANS_ID,                         T.TRANS_ID                         FROM TRANS T "
              "WITH(NOLOCK)  where T.PARENT_TRANS_ID = any(  array[1, 2]::integer[]  )  ORDER BY T.PARENT_TRANS_ID");
    // Every reader's whole statement in both forms: its base text, then the
    // batch (the id array on PostgreSQL, the join over the id table on
    // Microsoft SQL Server), then its order.
    const struct
    {
        TransReader reader;
        const char* name;
        // Columns and tables shared by both forms. The blanks count too, since the text is
        // compared exactly.
        const char* base;
        // Opens the PostgreSQL condition up to the bracket of any(; the array and the closing
        // bracket are added in the check below.
        const char* any;
        const char* join;
        // Names the column that the batch selects by: the transaction's own id, or PARENT_TRANS_ID
        // for the two readers of responses.
        const char* on;
        // Rows must arrive in a fixed order to be put together with their transactions. The stored
        // data, for one, is sorted by id and then by PART, so that a split text can be joined
        // again.
        const char* order;
    } readers[] = {
        {TransReader::Trans, "GetTrans",
         " SELECT T.TRANS_ID                , T.USER_ID                                 , T.TRANS_TYPE                 "
         "             , T.SESSION_ID                              , SES.TradeDate                             , "
         "T.TRANS_STATUS                            , T.SERVER_TIME                             , T.REPLY_TIME         "
         "                     , T.TS_NUMBER                               , T.EXCHANGE_NUMBER                         "
         ", T.CLIENT_CODE                             , T.TRANS_DATA                              , T.PURE_TRANS_DATA  "
         "                       , T.PURE_TRANS_DATA1                        , T.TRANS_REPLY_DATA                      "
         "  , T.SCALE                                   , T.CO_SCALE                                , T.QTY_SCALE      "
         "                         , T.ONBEHALF_UID                            , TD.FIELDS_NUM                         "
         "    , TD.FLAGS                                  , TD.CLASS_ID                               , "
         "TD.TRANS_DESCRIPTION                      , TD.TRANS_DESCRIPTION_ENG                  , TD.TRANS_INFO        "
         "                     , TD.TRANS_INFO_EX                          , SC.SECURITY_CLASS_CODE                    "
         ", SC.FLAGS                                  , SC.TYPE                                   , "
         "SC.SPECIAL_BEHAVIOR                       , COALESCE(USPR.MODE, USPN.MODE)            , SC.INFO              "
         "                     , SC.INFO_ENG                               FROM dbo.TRANS AS T WITH(NOLOCK)            "
         "JOIN dbo.Sessions SES WITH(NOLOCK)          ON T.SESSION_ID = SES.SessionId             JOIN dbo.USERS U "
         "WITH(NOLOCK)               ON T.USER_ID = U.USER_ID                    JOIN dbo.TRANS_DESC TD WITH(NOLOCK)   "
         "      ON T.TRANS_TYPE = TD.TRANS_ID               AND T.SESSION_ID = TD.sessionid             JOIN "
         "dbo.SECURITY_CLASS SC WITH(NOLOCK)         ON SC.SECURITY_CLASS_ID = TD.CLASS_ID         LEFT JOIN "
         "dbo.USER_TRADEROLEGROUPS UTR with(NOLOCK)         ON UTR.GROUP_ID = u.GROUP_ID                LEFT JOIN "
         "dbo.USER_SECC_PERM USPN WITH(NOLOCK)         ON SC.SECURITY_CLASS_ID = USPN.SECURITY_CLASS_ID         AND "
         "USPN.USER_ID = T.USER_ID         LEFT JOIN dbo.USER_SECC_PERM USPR WITH(NOLOCK)         ON "
         "SC.SECURITY_CLASS_ID = USPR.SECURITY_CLASS_ID         AND USPR.USER_ID = utr.ROLE_ID ",
         " where T.TRANS_ID = any( ", " INNER JOIN ", "     ON T.TRANS_ID = TF.TRANS_ID", " ORDER BY T.TRANS_ID "},
        {TransReader::FieldDesc, "GetTransFieldDesc",
         "SELECT distinct TFD.FIELD_NO            , TFD.FIELD_NAME               , TFD.FIELD_DESC               , "
         "TFD.FIELD_SIZE               , TFD.FIELD_TYPE               , TFD.FLAGS                    , "
         "TFD.DEFAULT_VALUE            , TFD.ENUM_COUNT               , TFD.ENUM_VALUES              , "
         "TFD.FIELD_DESC_ENG           , TFD.ENUM_VALUES_ENG          , T.TRANS_TYPE,T.SESSION_ID, TD.CLASS_ID         "
         "FROM dbo.TRANS_FIELD_DESC TFD WITH(NOLOCK)         JOIN TRANS T WITH(NOLOCK)         ON TFD.TRANS_ID = "
         "T.TRANS_TYPE          AND TFD.sessionid = T.SESSION_ID         JOIN dbo.TRANS_DESC AS TD WITH(NOLOCK)        "
         " ON T.TRANS_TYPE = TD.TRANS_ID           AND T.SESSION_ID = TD.sessionid         AND TD.CLASS_ID = "
         "TFD.CLASS_ID ",
         " where T.TRANS_ID = any( ", " INNER JOIN ", "         ON T.TRANS_ID = TF.TRANS_ID ",
         " ORDER BY T.TRANS_TYPE,T.SESSION_ID, TD.CLASS_ID, TFD.FIELD_NO"},
        {TransReader::Data, "GetTransData",
         " SELECT TD.TRANS_ID                 , TD.TRANS_DATA1                        , TD.TRANS_DATA2                 "
         "       , TD.TRANS_DATA3                        , TD.TRANS_DATA4                        , TD.PURE_TRANS_DATA1 "
         "                  , TD.PURE_TRANS_DATA2                   , TD.PURE_TRANS_DATA3                   , "
         "TD.PURE_TRANS_DATA4                     FROM dbo.TRANS_DATA as TD WITH(NOLOCK) ",
         " where TD.TRANS_ID = any( ", " INNER JOIN ", "                   ON TD.TRANS_ID = TF.TRANS_ID ",
         " ORDER BY TD.TRANS_ID, PART"},
        {TransReader::RespondIds, "GetRespondTransIDs",
         "SELECT T.PARENT_TRANS_ID,                         T.TRANS_ID                         FROM TRANS T "
         "WITH(NOLOCK) ",
         " where T.PARENT_TRANS_ID = any( ", " INNER JOIN ",
         "                       ON TF.TRANS_ID = T.PARENT_TRANS_ID ", " ORDER BY T.PARENT_TRANS_ID"},
        {TransReader::Respond, "GetRespondTrans",
         " SELECT T.TRANS_ID                , T.TRANS_STATUS                            , T.SERVER_TIME                "
         "             , T.REPLY_TIME                              , T.TS_NUMBER                               , "
         "T.EXCHANGE_NUMBER                         , T.TRANS_DATA                              , T.PURE_TRANS_DATA    "
         "                     , T.PURE_TRANS_DATA1                        , T.TRANS_REPLY_DATA                        "
         ", T.TRANS_TYPE                              , T.SESSION_ID                              , TD.CLASS_ID        "
         "                       , TD.FLAGS                                  , TD.TRANS_INFO                           "
         "  FROM dbo.TRANS AS T WITH(NOLOCK)            JOIN dbo.TRANS_DESC TD WITH(NOLOCK)         ON T.TRANS_TYPE = "
         "TD.TRANS_ID               AND T.SESSION_ID = TD.sessionid ",
         " where T.PARENT_TRANS_ID = any( ", " JOIN ", " ON T.PARENT_TRANS_ID = TF.TRANS_ID ", " ORDER BY T.TRANS_ID "},
        {TransReader::OnBehalfNames, "GetOnBehalfNames",
         "SELECT T.ONBEHALF_UID         , P.PERSON_FIRST_NAME                   , P.PERSON_MIDDLE_NAME                 "
         " , P.PERSON_LAST_NAME                    FROM dbo.PERSON AS P WITH(NOLOCK)         INNER JOIN dbo.USERS AS U "
         "WITH(NOLOCK)         ON P.PERSON_ID = U.PERSON_ID            INNER JOIN TRANS T                      ON "
         "U.USER_ID = T.ONBEHALF_UID ",
         " where T.TRANS_ID = any( ", " INNER JOIN ", "         ON T.TRANS_ID = TF.TRANS_ID ",
         " ORDER BY T.ONBEHALF_UID"},

    };
    for (const auto& r : readers)
    {
        // Names the reader in each failure message, as the long statements look much alike.
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(TransReaderName(r.reader), r.name);
        // "##S" takes the place of the whole source text, which shows that the statement puts it
        // in unchanged.
        EXPECT_EQ(TransReaderStatement(r.reader, "##S", false), std::string(r.base) + r.join + "##S" + r.on + r.order);
        EXPECT_EQ(TransReaderStatement(r.reader, "5, 7", true),
                  std::string(r.base) + r.any + " array[5, 7]::integer[] " + " ) " + r.order);
    }

    // The PIN window: a week before the first day to the midnight after
    // the last.
    const std::string pins = TransPinsStatement("WITH TF AS ( x) ", 20240310, 20240315);
    // Seven days before 10 March is 3 March, and the day after 15 March begins on the 16th. The
    // third bound holds back settings made after the transaction itself. With the newest first,
    // the first row of a user is the one that counts.
    EXPECT_NE(pins.find(" AND M2UCH.actiontime >= '2024-03-03T00:00:00' AND M2UCH.actiontime <= "
                        "'2024-03-16T00:00:00' AND M2UCH.actiontime <= TF.SERVER_TIME  ORDER BY TF.USER_ID, "
                        "M2UCH.actiontime DESC "),
              std::string::npos)
        << pins;
    // The order is written on request only: with false the text has no ORDER BY at all.
    EXPECT_EQ(TransKeysStatement("", false).find("ORDER BY"), std::string::npos);
    // A key drops out only if it was both revoked before the transaction and disabled; the end of
    // the condition is checked together with the order by user.
    EXPECT_NE(TransKeysStatement("", true).find("(REVOKE_DATE < TF.SERVER_TIME) AND (KEY_DISABLED='y'))) "
                                                " ORDER BY TF.USER_ID "),
              std::string::npos);
}

// ------------------------------------------------------------ values

TEST(TransValues, PreparedValues)
{
    const struct
    {
        int type;
        // The name counts for numbers: VOLUME, Rate, STOPPRICE, STOP_CO_PRICE, ORDERVALUE and
        // VolumeMN take their decimals from different places.
        const char* name;
        // With 0x10000 a price gets a point even at scale 0, so "100" becomes "100.0"; a field
        // named OTHER without the flag keeps "1000" as it is.
        int flags;
        // With a count of 0 the list of values is ignored and the trimmed code is shown: "S "
        // gives "S" and not "Sell".
        int enumCount;
        // Pairs of code and text, split by "|" and "=". If a code is listed twice the last text
        // wins, so S gives "Short". An unknown code gives an empty text.
        const char* enumValues;
        // Flags of the transaction type. In the rows here 0x4 gives ORDERVALUE and 0x200 gives
        // VolumeMN two decimals in place of the incoming 5.
        int typeFlags;
        // For VOLUME, 51 means two decimals, so "0000012345" becomes "123.45", while 50 places no
        // point and leaves the scale at 9.
        int infoType;
        unsigned scaleIn;
        // STOPPRICE uses this scale for its text, "123456" with 4 giving "12.3456", yet the
        // incoming scale of 2 is handed back unchanged.
        unsigned priceScale;
        // The field's own decimals go first where they are set: STOP_CO_PRICE has a price scale of
        // 4 but a field scale of 3, so it shows "123.456" and hands back 3.
        unsigned fieldScale;
        const char* text;
        // Short numbers differ by type. An amount is filled up with zeros, "5" with two decimals
        // giving "0.05", while a price too short for its decimals stays as it is, "-5". Prices
        // also lose trailing zeros but keep one after the point: "001234500" gives "12345.0".
        const char* prepared;
        // The scale after the call. An amount that is all zeros or holds a letter leaves it
        // untouched, here at 0.
        unsigned scaleOut;
    } cases[] = {
        // Amounts: the info type names the decimals of known fields.
        {1, "VOLUME", 0, 0, "", 0, 51, 9, 0, 0, "0000012345", "123.45", 2},
        {1, "VOLUME", 0, 0, "", 0, 50, 9, 0, 0, "0000012345", "12345", 9},
        {1, "Rate", 0, 0, "", 0, 179, 0, 0, 0, "5", "0.000005", 6},
        {1, "QTY", 0, 0, "", 0, 0, 0, 0, 2, "5", "0.05", 2},
        {1, "QTY", 0, 0, "", 0, 0, 0, 0, 2, "0000", "", 0},
        {1, "QTY", 0, 0, "", 0, 0, 0, 0, 2, "-0150", "-1.50", 2},
        {1, "QTY", 0, 0, "", 0, 0, 0, 0, 2, "12a", "12a", 0},
        // Decimals.
        {2, "X", 0, 0, "", 0, 0, 0, 0, 0, "-5000", "-50.00", 2},
        {2, "X", 0, 0, "", 0, 0, 0, 0, 0, "-0012345", "-123.45", 2},
        {2, "X", 0, 0, "", 0, 0, 0, 0, 0, "", "", 0},
        {6, "X", 0, 0, "", 0, 0, 0, 0, 0, "1", "1", 6},
        {6, "X", 0, 0, "", 0, 0, 0, 0, 3, "  1500 ", "1.500", 3},
        // Prices.
        {3, "PRICE", 0x10000, 0, "", 0, 0, 2, 2, 0, "001234500", "12345.0", 2},
        {3, "PRICE", 0x10000, 0, "", 0, 0, 2, 2, 0, "-000150", "-1.5", 2},
        {3, "PRICE", 0x10000, 0, "", 0, 0, 4, 4, 0, "1234500", "123.45", 4},
        {3, "PRICE", 0x10000, 0, "", 0, 0, 0, 0, 0, "100", "100.0", 0},
        {3, "PRICE", 0x10000, 0, "", 0, 0, 2, 2, 0, "-5", "-5", 2},
        {3, "STOPPRICE", 0, 0, "", 0, 0, 2, 4, 0, "123456", "12.3456", 2},
        {3, "STOP_CO_PRICE", 0, 0, "", 0, 0, 2, 4, 3, "123456", "123.456", 3},
        {3, "ORDERVALUE", 0, 0, "", 0x4, 0, 5, 0, 0, "12345", "123.45", 2},
        {3, "VolumeMN", 0, 0, "", 0x200, 0, 5, 0, 0, "7", "7", 2},
        {3, "OTHER", 0, 0, "", 0, 64, 0, 0, 0, "1500000", "1.5", 6},
        // No point placed: the number keeps its zeros.
        {3, "OTHER", 0, 0, "", 0, 0, 0, 0, 0, "1000", "1000", 0},
        // Enumerations.
        {4, "OP", 0, 2, "B=Buy|S=Sell", 0, 0, 0, 0, 0, "S ", "Sell", 0},
        {4, "OP", 0, 2, "B=Buy|S=Sell|S=Short", 0, 0, 0, 0, 0, "S", "Short", 0},
        {4, "OP", 0, 2, "B=Buy|S=Sell", 0, 0, 0, 0, 0, "X", "", 0},
        {4, "OP", 0, 2, "B=Buy| S=Spaced", 0, 0, 0, 0, 0, " S", "Spaced", 0},
        {4, "OP", 0, 0, "B=Buy|S=Sell", 0, 0, 0, 0, 0, "S ", "S", 0},
        // Dates: the day is only checked against 31.
        {5, "D", 0, 0, "", 0, 0, 0, 0, 0, "20240230", "2024-02-30", 0},
        {5, "D", 0, 0, "", 0, 0, 0, 0, 0, "20240315", "2024-03-15", 0},
        {5, "D", 0, 0, "", 0, 0, 0, 0, 0, "20000101", "", 0},
        {5, "D", 0, 0, "", 0, 0, 0, 0, 0, "20241301", "", 0},
        {0, "T", 0, 0, "", 0, 0, 0, 0, 0, "  text ", "text", 0},
        {-1, "T", 0, 0, "", 0, 0, 0, 0, 0, "00100", "00100", 0},
    };
    for (const auto& c : cases)
    {
        TransactionRecords::Field field;
        field.type = c.type;
        field.name = c.name;
        field.flags = c.flags;
        field.enumCount = c.enumCount;
        field.enumValues = c.enumValues;
        TransactionRecords::TransactionField value;
        value.text = c.text;
        // A copy, because the call takes the scale by reference and may change it.
        unsigned scale = c.scaleIn;
        EXPECT_EQ(GetPreparedValue(field, value, c.typeFlags, c.infoType, scale, c.priceScale, c.fieldScale),
                  c.prepared)
            << c.type << " " << c.name << " '" << c.text << "'";
        // Enumerations, dates and plain texts have no decimals, and an empty text ends the work
        // early, so their scaleOut column is just a filler.
        if (c.type != 4 && c.type != 5 && c.type != 0 && c.type != -1 && c.text[0] != '\0')
        {
            EXPECT_EQ(scale, c.scaleOut) << c.type << " " << c.name << " '" << c.text << "'";
        }
    }
}

// The name is what follows "/CN=" up to the next slash or to a zero byte. A text without that mark
// is returned whole, and an empty one stays empty.
TEST(TransValues, SubstringName)
{
    const struct
    {
        // A std::string and not a char pointer, since one case holds a zero byte in the middle.
        // Its length of 12 is given so that the part after the zero is really passed in.
        std::string dn;
        const char* name;
    } cases[] = {
        {"/C=XX/O=Org/CN=Signer One/E=x", "Signer One"},
        {"/C=XX/CN=Signer", "Signer"},
        {"Signer", "Signer"},
        {std::string("/CN=Cut\0/E=x", 12), "Cut"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstringName(c.dn), c.name) << c.dn;
}

// ------------------------------------------------------------ whole runs

// What one run sent to the user, in order.
struct Sent
{
    // The numbers of the notifications with action 3. A complete run sends two: the count of
    // selected transactions, then 0 as the end notice.
    std::vector<int> counts;
    // (slice text, count at sending).
    std::vector<std::pair<std::string, int>> slices;
    // The workbook arrives in parts, which are joined here in the order they were sent.
    std::vector<unsigned char> workbook;
    // The actions in order.
    std::vector<int> actions;
};

// Takes apart the alerts recorded by the test server since the last Clear. A test with several
// runs has to clear in between, or the runs are mixed up here.
Sent SentToUser(const std::string& report)
{
    Sent sent;
    for (const testserver::UserAlert& alert : testserver::UserAlerts())
    {
        CAlert bytes(alert.bytes.data(), static_cast<unsigned>(alert.bytes.size()));
        ChangeNotification notice = ChangeNotification::ConvertFrom(bytes);
        // One run must not send notifications under another report's name.
        EXPECT_EQ(notice.GetTableName(), report);
        const int action = static_cast<int>(notice.GetActionType());
        CAlert data(notice.GetAlertData().get_data(), notice.GetAlertData().get_size());
        sent.actions.push_back(action);
        // The action decides how the payload is read: 3 carries one number, 2 a slice of XML and
        // then a count, 1 a piece of the workbook. The read order must match the order of sending.
        if (action == 3)
        {
            int count = -1;
            data >> count;
            sent.counts.push_back(count);
        }
        else if (action == 2)
        {
            std::string text;
            int count = -1;
            data >> text >> count;
            sent.slices.emplace_back(text, count);
        }
        else if (action == 1)
        {
            std::vector<unsigned char> part;
            data >> part;
            sent.workbook.insert(sent.workbook.end(), part.begin(), part.end());
        }
    }
    return sent;
}

// The sheet names of a workbook as openpyxl reads them, blank-separated.
std::string SheetNames(const TempFolder& folder, const std::vector<unsigned char>& xlsx)
{
    const std::string path = folder.File("names.xlsx");
    {
        // The inner block closes the stream, so the file is complete on disk before Python opens
        // it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(xlsx.data()), static_cast<std::streamsize>(xlsx.size()));
    }
    // Error output joins the normal output, so that a Python traceback shows up in the failure
    // message. The line break that print adds is the reason for the "\n" in the expected texts.
    const std::string command = "/usr/bin/python3 -c 'import openpyxl, sys; "
                                "print(\" \".join(openpyxl.load_workbook(sys.argv[1], read_only=True).sheetnames))' '" +
                                path + "' 2>&1";
    std::string text;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n = 0;
    // Reads to the end before closing the pipe; closing early could stop Python in the middle of
    // its output and spoil the exit code.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << text;
    return text;
}

// Seeds people, rights and the layouts of three transaction types, then starts the module. The
// transactions are left to each test, since their number and days differ.
class TransReports : public ReportModuleTest
{
protected:
    // options: text added to the instance's settings.
    explicit TransReports(const std::string& options = std::string())
    {
        // The "&" in the firm's name, like the one in a surname below, shows whether names are
        // escaped in the XML.
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm & Co'), "
                      "(2, 200, 'Branch')");
        // 2 reads the reports; 3 holds the module right only; 6 administers
        // the sub-broker of organisation 200; 10 and 12 trade; 20 is the
        // person 10 entered a transaction for; 30 trades without a person.
        AddPeople(database, {{2, "", 1, "F2", "M2", "Reader"},
                             {3, "", 1, "F3", "M3", "Module"},
                             {6, "", 2, "F6", "M6", "Broker"},
                             {10, "", 1, "Ann", "", "Smith & Sons"},
                             {12, "", 2, "Bob", "B.", "Jones"},
                             {20, "", 1, "On", "Be", "Half"}});
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE) VALUES (30, NULL, '')");
        // Users 2 and 3 share the first right only. The lack of the others makes the request of
        // user 3 fail in the rights test.
        database.GrantRights(2, {{1, 1}, {117, 1}, {115, 1}});
        database.GrantRights(3, {{1, 1}});
        // Returns settings text for the module, which therefore has to be handed to Start below
        // together with the options.
        const std::string brokers = AddSubBrokerAdministrator(database, folder, 6, 200, {1, 117});
        // The main reader joins the sessions with a plain JOIN, so a transaction without a row
        // here would drop out of the report.
        database.Exec("INSERT INTO dbo.Sessions (SessionId, TradeDate) VALUES (1, '2024-03-05')");
        database.Exec("INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, TYPE, "
                      "SPECIAL_BEHAVIOR) VALUES (1, 'TQBR', 'Акции', 'Shares', 1, 0)");
        // Type 1 an order, type 2 a type the order report leaves out, type
        // 3 a response.
        database.Exec("INSERT INTO dbo.TRANS_DESC (TRANS_ID, sessionid, CLASS_ID, FIELDS_NUM, FLAGS, "
                      "TRANS_DESCRIPTION, TRANS_DESCRIPTION_ENG, TRANS_INFO, TRANS_INFO_EX) VALUES "
                      "(1, 1, 1, 4, 4, 'Заявка', 'New order', 0, 0), (2, 1, 1, 4, 536870916, '', 'Odd', 0, 0), "
                      "(3, 1, 1, 1, 0, '', 'Answer', 0, 0)");
        // Types 1 and 2 share a layout of 4 + 6 + 3 + 1 characters. "ABCD001234005B" splits into
        // ABCD, 001234, 005 and B: at scale 2 a purchase of 5 at 12.34.
        for (int type : {1, 2})
            database.Exec("INSERT INTO dbo.TRANS_FIELD_DESC (TRANS_ID, sessionid, CLASS_ID, FIELD_NO, FIELD_NAME, "
                          "FIELD_DESC_ENG, FIELD_SIZE, FIELD_TYPE, FLAGS, ENUM_COUNT, ENUM_VALUES_ENG) VALUES (" +
                          std::to_string(type) + ", 1, 1, 0, 'SECCODE', 'Security', 4, 0, 1, 0, ''), (" +
                          std::to_string(type) + ", 1, 1, 1, 'PRICE', 'Price', 6, 3, 65536, 0, ''), (" +
                          std::to_string(type) + ", 1, 1, 2, 'QTY', 'Quantity', 3, 1, 131072, 0, ''), (" +
                          std::to_string(type) +
                          ", 1, 1, 3, 'OPERATION', 'Operation', 1, 4, 262144, 2, 'B=Buy|S=Sell')");
        // A response is one character long, and its code is looked up in the list: "2" stands for
        // Kill.
        database.Exec("INSERT INTO dbo.TRANS_FIELD_DESC (TRANS_ID, sessionid, CLASS_ID, FIELD_NO, FIELD_NAME, "
                      "FIELD_DESC_ENG, FIELD_SIZE, FIELD_TYPE, FLAGS, ENUM_COUNT, ENUM_VALUES_ENG) VALUES "
                      "(3, 1, 1, 0, 'ACTION', 'Action', 1, 4, 0, 2, '1=New|2=Kill')");
        // Comes last, when the rows above are in place. The users named here are those who send
        // requests in the tests.
        Start(kPort, brokers + options, {2, 3, 6});
    }

    // 100 (user 10, for 20, signed, answered by 103 on the next day), 101
    // (user 10, a type left out of orders, a code with "&"), 102 (user 12,
    // lower-case code, a stored part), 104 (user 30, no person), 105 (user
    // 12, a type without price or security code, whose layout the batch
    // reads for the response 103 too).
    void SeedSmall()
    {
        // The prices differ so that filters can tell the rows apart: 12.34 for 100, 5.00 for 101,
        // 9.00 for 102 and 1.00 for 104. Transaction 103 lies on 6 March, outside the day asked
        // for, so it can show up just as the answer to 100.
        database.Exec(
            "INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, TRANS_TYPE, SESSION_ID, TRANS_STATUS, SERVER_TIME, REPLY_TIME, "
            "TS_NUMBER, EXCHANGE_NUMBER, CLIENT_CODE, TRANS_DATA, PURE_TRANS_DATA, TRANS_REPLY_DATA, SCALE, CO_SCALE, "
            "QTY_SCALE, ONBEHALF_UID, PARENT_TRANS_ID) VALUES "
            "(100, 10, 1, 1, 'o', '2024-03-05 10:00:00', '2024-03-05 10:00:01.5', 555, 'X1', 'C&1', "
            "'ABCD001234005B', 'AB00CAFE', 'Done <ok>', 2, 0, 0, 20, NULL), "
            "(101, 10, 2, 1, 'r', '2024-03-05 11:00:00', NULL, 0, '', 'C2', 'X&Y 000500010S', '', '', 2, 0, 0, 0, "
            "NULL), "
            "(102, 12, 1, 1, 'q', '2024-03-05 12:00:00', NULL, 0, '', 'C3', 'abcd00090000', '', '', 2, 0, 0, 0, "
            "NULL), "
            "(103, 10, 3, 1, 'o', '2024-03-06 10:00:00', NULL, 0, '', '', '2', '', 'killed', 0, 0, 0, 0, 100), "
            "(104, 30, 1, 1, 'o', '2024-03-05 13:00:00', NULL, 0, '', '', 'EFGH000100001B', '', '', 2, 0, 0, 0, "
            "NULL), "
            "(105, 12, 3, 1, 'o', '2024-03-05 14:00:00', NULL, 0, '', '', '1', '', '', 0, 0, 0, 0, NULL)");
        // 102's stored part completes its text; a signature part names
        // 100's signer.
        database.Exec("INSERT INTO dbo.TRANS_DATA (TRANS_ID, PART, TRANS_DATA1) VALUES (102, 1, '2S')");
        // The signer's name is stored as hex after "##". The third value has a zero byte inside,
        // hence the explicit length of 9, which keeps the bytes behind it.
        database.Exec("INSERT INTO dbo.TRANS_DATA (TRANS_ID, PART, TRANS_DATA1, TRANS_DATA2, TRANS_DATA3) VALUES "
                      "(100, 2, '##" +
                      Hex("/C=XX/O=Org/CN=Signer One/E=x") + "', '" + Hex("/CN=Issuer") + "', '" +
                      Hex(std::string("1A2B\0junk", 9)) + "')");
    }

    // The request and the reply share one alert: GetReport puts its answer in place of the
    // request, and only then can it be read as a ReportReply.
    ReportReply Report(int user, const std::string& name, const std::string& params, bool& result)
    {
        CAlert alert = ReportRequestAlert(name, params);
        result = db.GetReport(alert, user);
        return ReportReply(alert);
    }

    // Returns those of the given ids that stand in the XML as transactions, in the order of ids
    // and not of the XML. The closing quote is part of the search, so 10 is not found inside 100.
    std::vector<int> Listed(const std::string& xml, const std::vector<int>& ids)
    {
        std::vector<int> listed;
        for (int id : ids)
            if (xml.find("<Trans TransNum=\"" + std::to_string(id) + "\"") != std::string::npos)
                listed.push_back(id);
        return listed;
    }
};

// A single whole day. The blank at the end lets a test append further parameters.
constexpr char kDay[] = "[\"DAYFROM\" 20240305] [\"DAYTO\" 20240305] ";

TEST_F(TransReports, ATransactionReportEndToEnd)
{
    ASSERT_TRUE(initialized);
    SeedSmall();
    bool result = false;
    // The current time is part of the request, so the report can be compared with a stored text on
    // any day.
    const ReportReply reply =
        Report(2, "TRANS", std::string(kDay) + "[\"CURRENT_TIME\" short:2024 short:3 short:6 short:9 short:0 short:0]",
               result);
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.name, "TRANS");
    EXPECT_EQ(reply.hasData, 1);
    // With transactions found, the workbook travels in notifications and the reply holds no copy.
    EXPECT_TRUE(reply.workbook.empty());
    const Sent sent = SentToUser("TRANS");
    // The count first, the end after the last slice, then the workbook.
    ASSERT_GE(sent.actions.size(), 3u);
    EXPECT_EQ(sent.actions[0], 3);
    // Five of the six seeded rows lie on the day; the 0 is the end notice.
    EXPECT_EQ(sent.counts, (std::vector<int>{5, 0}));
    EXPECT_EQ(sent.actions[1], 3);
    for (std::size_t i = 2; i < sent.actions.size(); ++i)
        EXPECT_EQ(sent.actions[i], 1);
    // This XML is short enough to go whole into the reply, so no slice is sent.
    EXPECT_TRUE(sent.slices.empty());
    // Compares the whole text with the stored one, which covers escaping, the answer 103 under 100
    // and the text of 102 put together from its parts.
    EXPECT_EQ(reply.xml, Golden("trans_report.xml", reply.xml));

    const std::string sheets = Openpyxl(folder, sent.workbook);
    EXPECT_EQ(Utf8(sheets), Golden("trans_report_sheets.txt", Utf8(sheets)));
    // One sheet per user; a user without a person gets the block of user 0.
    for (const char* part : {"sheet 10\n", "sheet 12\n", "sheet 0\n"})
        EXPECT_NE(sheets.find(part), std::string::npos) << part << sheets;

    // Readers run one after the other (for measurements): the same report.
    SetTransReadersSerial(true);
    const ReportReply serial =
        Report(2, "TRANS", std::string(kDay) + "[\"CURRENT_TIME\" short:2024 short:3 short:6 short:9 short:0 short:0]",
               result);
    // Reset before the checks, because a failing ASSERT leaves the test at once and the switch
    // would stay on for the tests after it.
    SetTransReadersSerial(false);
    ASSERT_TRUE(result);
    EXPECT_EQ(serial.xml, reply.xml);
}

// Runs many filters over the same six rows and compares what is listed with what was announced, as
// these two can differ.
TEST_F(TransReports, OrdersFiltersAndRights)
{
    ASSERT_TRUE(initialized);
    SeedSmall();
    // Holds 103 as well, so that a response listed as a transaction of its own would be noticed.
    const std::vector<int> all = {100, 101, 102, 103, 104, 105};
    const struct
    {
        int user;
        const char* name;
        // Added after the day, so each filter narrows the same five rows. Price limits include
        // their ends: 12.34 as both minimum and maximum still finds 100. A minimum of 0.0000005
        // counts as no limit, so even 105, which has no price, stays.
        std::string params;
        std::vector<int> listed;
        // The count comes from the SQL selection, while security code, price and order type are
        // sorted out after reading. For the code "abcd" 5 are announced but 2 listed, and upper
        // and lower case count as the same.
        int count;
    } cases[] = {
        {2, "TRANS", "", {100, 101, 102, 104, 105}, 5},
        // A type without a security code or a price field goes once either
        // filter is set.
        {2, "TRANS", "[\"SECCODE\" \"abcd\"]", {100, 102}, 5},
        {2, "TRANS", "[\"SECCODE\" \"X&Y\"]", {101}, 5},
        {2, "TRANS", "[\"MINPRICE\" double:0.0000005]", {100, 101, 102, 104, 105}, 5},
        {2, "TRANS", "[\"MINPRICE\" double:10]", {100}, 5},
        {2, "TRANS", "[\"MINPRICE\" double:12.34] [\"MAXPRICE\" double:12.34]", {100}, 5},
        {2, "TRANS", "[\"MAXPRICE\" double:9]", {101, 102, 104}, 5},
        // The order report leaves out types of other flags; the name alone
        // makes it one.
        {2, "ORDERS", "", {100, 102, 104}, 5},
        {2, "TRANS", "[\"ORDERS\" 1]", {100, 102, 104}, 5},
        {2, "ORDERS", "[\"SUCCESS\" 1]", {100, 104}, 3},
        {2, "TRANS", "[\"USER\" 12]", {102, 105}, 2},
        {2, "TRANS", "[\"CLIENT_CODE\" \"C&1\"]", {100}, 1},
        {2, "TRANS", "[\"CLIENT_CODE\" \"C*\"]", {100, 101, 102}, 3},
        {2, "TRANS", "[\"CLIENT_CODE\" \"C' OR '1'='1\"]", {}, 0},
        {2, "TRANS", "[\"CLIENT_CODE\" \"C%*\"]", {}, 0},
        {2, "TRANS", "[\"CLASSCODES\" \"'TQBR'\"]", {100, 101, 102, 104, 105}, 5},
        {2, "TRANS", "[\"CLASSCODES\" \"'X'') OR (''1''=''1'\"]", {}, 0},
        {2, "TRANS", "[\"ORDERNUM\" i64:555]", {100}, 1},
        {2, "TRANS", "[\"TRANS_ID\" 102]", {102}, 1},
        // A sub-broker's administrator counts and sees his users only.
        {6, "TRANS", "", {102, 105}, 2},
    };
    for (const auto& c : cases)
    {
        // Notifications pile up over the loop, so the last case's have to go first.
        testserver::Clear();
        bool result = false;
        // The filters with quotes and brackets inside must come back as empty selections and not
        // as errors: their text is bound as a value and compared as it is.
        const ReportReply reply = Report(c.user, c.name, kDay + c.params, result);
        ASSERT_TRUE(result) << c.name << c.params;
        EXPECT_EQ(Listed(reply.xml, all), c.listed) << c.name << c.params;
        // Nothing selected: no notification at all; else the count first.
        const Sent sent = SentToUser(c.name);
        const std::vector<int> counts = c.count == 0 ? std::vector<int>() : std::vector<int>{c.count, 0};
        EXPECT_EQ(sent.counts, counts) << c.name << c.params;
        // Whether there is data depends on the transactions listed after all filters, not on the
        // count announced before.
        EXPECT_EQ(reply.hasData, c.listed.empty() ? 0 : 1) << c.name << c.params;
    }
    // All six rows are still there after the requests with quotes in their parameters.
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.TRANS"), "6");

    // The order part of an order.
    testserver::Clear();
    bool result = false;
    ReportReply reply = Report(2, "ORDERS", kDay, result);
    EXPECT_NE(reply.xml.find("<ROOT_ORDERS><Params"), std::string::npos);
    // Checks the fixed layout through to the output: 001234 at scale 2 becomes 12.34 and 005
    // becomes 5.
    EXPECT_NE(reply.xml.find("<OrderInfo SecCode=\"ABCD\" Price=\"12.34\" Qty=\"5\" Buy=\"B\" RepoValue=\"0.00\" "
                             "Comment=\"\" StatusDesc=\"o\" />"),
              std::string::npos)
        << reply.xml;
    const std::string sheets = Openpyxl(folder, SentToUser("ORDERS").workbook);
    for (const char* part : {"s 'Type of order'\ncell B", "s 'buy'\n", "s 'Price/Discount'\ncell B"})
        EXPECT_NE(sheets.find(part), std::string::npos) << part << sheets;

    // Without the report's right the request is refused.
    testserver::Clear();
    // User 3 holds the first right alone, which lets him reach the module but not this report.
    CAlert alert = ReportRequestAlert("TRANS", kDay);
    EXPECT_FALSE(db.GetReport(alert, 3));
    EXPECT_EQ(alerttext::Format(alert), ErrorReplyText("TRANS", 2, "sufficient permission to perform this operation"));
    // The refusal comes before anything is sent, so the user gets the error reply and no count.
    EXPECT_TRUE(testserver::UserAlerts().empty());
}

TEST_F(TransReports, AnEmptySelection)
{
    ASSERT_TRUE(initialized);
    SeedSmall();
    bool result = false;
    // No seeded transaction lies on 1 January, so the selection is empty although the request is
    // valid; the call still succeeds.
    ReportReply reply = Report(2, "TRANS", "[\"DAYFROM\" 20240101] [\"DAYTO\" 20240101]", result);
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.hasData, 0);
    EXPECT_EQ(reply.xml, "");
    EXPECT_TRUE(testserver::UserAlerts().empty());

    // With empty reports on: the empty workbook as a part and in the reply.
    folder.Write("hestor.ini", "[General]\nbuildxmlreport=1\nbuildemptyreport=1\n");
    // The same request again, without a restart of the module: the changed settings file is enough
    // to turn empty reports on.
    reply = Report(2, "TRANS", "[\"DAYFROM\" 20240101] [\"DAYTO\" 20240101]", result);
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.hasData, 1);
    EXPECT_NE(reply.xml.find("<Data><UserInfo></UserInfo></Data></ROOT_TRANS>"), std::string::npos) << reply.xml;
    // Unlike a report with rows, an empty one is in the reply too, and both copies must be equal.
    // The first run sent nothing, so no Clear is needed between them.
    EXPECT_EQ(SentToUser("TRANS").workbook, reply.workbook);
    EXPECT_NE(Openpyxl(folder, reply.workbook).find("s 'There are no records for this period.'"), std::string::npos);
}

TEST_F(TransReports, UsersWithoutDetailsGetBlocksOfTheirOwn)
{
    ASSERT_TRUE(initialized);
    // 11 and 30 have no person; 12 between them has one.
    database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE) VALUES (11, NULL, '')");
    // One transaction for each user on a day of its own. Sorted by user they come as 11, 12, 30,
    // so the two users without a person are parted by one who has one.
    database.Exec("INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, TRANS_TYPE, SESSION_ID, TRANS_STATUS, SERVER_TIME, "
                  "TRANS_DATA, SCALE) VALUES (1, 11, 1, 1, 'o', '2024-03-07 10:00:00', 'AAAA', 2), "
                  "(2, 12, 1, 1, 'o', '2024-03-07 10:00:00', 'BBBB', 2), "
                  "(3, 30, 1, 1, 'o', '2024-03-07 10:00:00', 'CCCC', 2)");
    bool result = false;
    const ReportReply reply = Report(2, "TRANS", "[\"DAYFROM\" 20240307] [\"DAYTO\" 20240307]", result);
    ASSERT_TRUE(result);
    // Each block is closed before the next opens; the sheet names differ.
    const std::size_t first = reply.xml.find("<UserInfo  UID=\"0\"");
    // Searching for the closing tag together with the next opening one proves that no block is
    // nested in another.
    const std::size_t middle = reply.xml.find("</UserInfo><UserInfo  UID=\"12\"");
    // Cannot hit the first block, which has no closed block before it, so this is the one of user
    // 30.
    const std::size_t last = reply.xml.find("</UserInfo><UserInfo  UID=\"0\"");
    EXPECT_LT(first, middle);
    EXPECT_LT(middle, last);
    // Needed besides the comparison above: a missing block gives npos, the largest value, and
    // would pass as "later".
    EXPECT_NE(last, std::string::npos) << reply.xml;
    // Users 11 and 30 both appear as 0, but sheet names in a workbook must be unique, so the
    // second one becomes "0_2".
    EXPECT_EQ(SheetNames(folder, SentToUser("TRANS").workbook), "0 12 0_2\n");
}

// Key ids as of the transactions' time, and PIN codes.
class TransReportsWithKeys : public TransReports
{
protected:
    // Switches on key ids and PIN codes, which the plain fixture leaves at their defaults.
    TransReportsWithKeys() : TransReports("[MivoOptions]\nRSAKeysInTransReport=2\nPINCodesInTransReport=1\n") {}
};

TEST_F(TransReportsWithKeys, KeysAndPinCodesOfTheUsers)
{
    ASSERT_TRUE(initialized);
    SeedSmall();
    // Person 10: K1 assigned before, K2 revoked and disabled before, K3
    // without an assignment date, K4 assigned after both transactions.
    database.Exec("INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_DISABLED, ASSIGN_DATE, REVOKE_DATE) VALUES "
                  "(10, 'K1', 'n', '2024-01-01', NULL), (10, 'K2', 'y', '2024-01-01', '2024-02-01'), "
                  "(10, 'K3', 'n', NULL, NULL), (10, 'K4', 'n', '2024-03-05 12:00:00', NULL)");
    // User 10: the later confirmed setting before his last transaction
    // counts; one after it, an unconfirmed one and one before the window
    // do not. User 12: a setting without a PIN.
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_USERS_CFG_HISTORY (UID, userpassword, actiontime, CONFIRMED) VALUES "
                  "(10, 'PIN1', '2024-03-01 08:00:00', 2), (10, 'PIN2', '2024-03-04 08:00:00', 2), "
                  "(10, 'PIN3', '2024-03-05 12:00:00', 2), (10, 'PIN4', '2024-03-05 09:00:00', 1), "
                  "(10, 'PIN0', '2024-02-20 08:00:00', 2), (12, NULL, '2024-03-05 08:00:00', 2)");
    bool result = false;
    ReportReply reply = Report(2, "TRANS", kDay, result);
    ASSERT_TRUE(result);
    // The report is sorted by user, so the text between transactions 100 and 102 holds just those
    // of user 10.
    const std::size_t first = reply.xml.find("<Trans TransNum=\"100\"");
    const std::size_t second = reply.xml.find("<Trans TransNum=\"102\"");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    const std::string user10 = reply.xml.substr(first, second - first);
    // Either order is right, because the key statement sorts by user and not by key.
    const bool keys = user10.find("<UsedKey>K1, K3</UsedKey>") != std::string::npos ||
                      user10.find("<UsedKey>K3, K1</UsedKey>") != std::string::npos;
    EXPECT_TRUE(keys) << user10;
    // The window starts a week before 5 March, on 27 February, so PIN0 is too old. PIN3 was set at
    // 12:00, after the last transaction at 11:00, and PIN4 is not confirmed. Of PIN1 and PIN2 the
    // later one counts.
    EXPECT_NE(user10.find("<UsedPIN>PIN2</UsedPIN>"), std::string::npos) << user10;
    const std::string user12 = reply.xml.substr(second);
    // User 12 has no key, and his setting holds a null PIN: both elements are still written, but
    // empty.
    EXPECT_NE(user12.find("<UsedKey></UsedKey><UsedPIN></UsedPIN>"), std::string::npos);
    const std::string sheets = Openpyxl(folder, SentToUser("TRANS").workbook);
    EXPECT_NE(sheets.find("s 'PIN code'\ncell B"), std::string::npos) << sheets;
    EXPECT_NE(sheets.find("s 'PIN2'\n"), std::string::npos) << sheets;
    // Secrets never reach the log.
    const std::string events = log.Read();
    EXPECT_EQ(events.find("PIN2"), std::string::npos);
    EXPECT_EQ(events.find("'K1'"), std::string::npos);

    // Without a period there is no window: no PIN codes.
    testserver::Clear();
    // The request names a transaction but no days, so the bounds of the PIN window cannot be
    // worked out.
    reply = Report(2, "TRANS", "[\"TRANS_ID\" 100]", result);
    ASSERT_TRUE(result);
    EXPECT_NE(reply.xml.find("<UsedPIN></UsedPIN>"), std::string::npos) << reply.xml;
    // Keys are judged by the time of the transaction itself and need no period, so they are still
    // listed.
    EXPECT_NE(reply.xml.find("<UsedKey>K"), std::string::npos) << reply.xml;
}

// Seeds count transactions of type 1 for users 10 (the first split) and
// 12 (the rest) with one INSERT.
void SeedMany(ModuleDatabase& database, int count, int split)
{
    // Ids run from 1 to count, and the lower ones go to the lower user. Sorting by user and id is
    // then the same as sorting by id, which the check of the order relies on.
    database.Exec("INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, TRANS_TYPE, SESSION_ID, TRANS_STATUS, SERVER_TIME, "
                  "TRANS_DATA, SCALE) SELECT g, CASE WHEN g <= " +
                  std::to_string(split) +
                  " THEN 10 ELSE 12 END, 1, 1, 'o', '2024-03-05 10:00:00', 'ABCD001234005B', 2 FROM "
                  "generate_series(1, " +
                  std::to_string(count) + ") g");
}

TEST_F(TransReports, TwoBatchesInSlicesOnAFewSessions)
{
    ASSERT_TRUE(initialized);
    // One more than a batch holds. User 12 has the ids from 30001 on: 20000 of them fall into the
    // first batch and the last one into the second.
    SeedMany(database, 50001, 30000);
    // The client sessions of the database: an autovacuum worker visiting
    // the rows just seeded is none of the run's.
    const std::string sessions = "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                 "backend_type = 'client backend'";
    // Measured before the run, so that sessions already open, such as the test's own, are taken
    // off the peak.
    const int before = std::stoi(database.Query(sessions));
    // Atomic because two threads use it: this one sets it while the watcher reads it.
    std::atomic<bool> done{false};
    // Written by the watcher while the report runs and read here after join, so it needs no lock.
    int most = before;
    std::thread watcher(
        [&]
        {
            while (!done)
                most = std::max(most, std::stoi(database.Query(sessions)));
        });
    bool result = false;
    const ReportReply reply = Report(2, "TRANS", kDay, result);
    // Stop and join come before the first ASSERT. A failing ASSERT returns at once, and destroying
    // a thread that is still joinable ends the whole program.
    done = true;
    watcher.join();
    ASSERT_TRUE(result);
    // Reading in parallel must not open more than eight sessions beyond those already there.
    EXPECT_LE(most - before, 8);
    // Proves that the watcher saw the run at all; without it the limit above could pass on an
    // empty measurement.
    EXPECT_GT(most, before);

    const Sent sent = SentToUser("TRANS");
    EXPECT_EQ(sent.counts, (std::vector<int>{50001, 0}));
    ASSERT_FALSE(sent.slices.empty());
    // count, slices, end, workbook parts.
    EXPECT_EQ(sent.actions.front(), 3);
    // Walks the actions once: past the count, over the slices to the end notice, then through the
    // workbook parts.
    std::size_t i = 1;
    while (i < sent.actions.size() && sent.actions[i] == 2)
        ++i;
    ASSERT_LT(i, sent.actions.size());
    EXPECT_EQ(sent.actions[i], 3);
    for (++i; i < sent.actions.size(); ++i)
        EXPECT_EQ(sent.actions[i], 1);
    std::string joined;
    int lastCount = 0;
    for (const auto& slice : sent.slices)
    {
        // A slice may pass its nominal size a little, as the text is not cut at an exact length;
        // 4096 is the slack allowed here.
        EXPECT_LE(slice.first.size(), kTransXmlSliceSize + 4096);
        // The number sent with a slice shows progress, so it may stand still but not go back.
        EXPECT_GE(slice.second, lastCount);
        lastCount = slice.second;
        joined += slice.first;
    }
    // The last piece of the XML comes in the reply and not as a slice, so a client has to append
    // it to get the whole text.
    joined += reply.xml;
    // The header must stand at the very start: rfind with position 0 looks nowhere else.
    EXPECT_EQ(joined.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?><ROOT_TRANS><Params", 0), 0u);
    const std::string end = "</UserInfo></Data></ROOT_TRANS>";
    ASSERT_GT(joined.size(), end.size());
    EXPECT_EQ(joined.substr(joined.size() - end.size()), end);
    // Every transaction once and in order; one block per user, although
    // user 12 spans both batches.
    std::size_t at = 0;
    // Each search starts where the last one ended, so a transaction out of order is not found, and
    // the long text is read through just once.
    for (int id = 1; id <= 50001; ++id)
    {
        const std::size_t next = joined.find("<Trans TransNum=\"" + std::to_string(id) + "\"", at);
        ASSERT_NE(next, std::string::npos) << id;
        at = next;
    }
    std::size_t blocks = 0;
    for (std::size_t p = joined.find("<UserInfo "); p != std::string::npos; p = joined.find("<UserInfo ", p + 1))
        ++blocks;
    // A second block for user 12 at the start of the second batch would make this three.
    EXPECT_EQ(blocks, 2u);
    EXPECT_EQ(joined.find("<UserInfo UID=\"12\""), joined.rfind("<UserInfo UID=\"12\""));

    // One sheet per user, as openpyxl reads the workbook.
    EXPECT_EQ(SheetNames(folder, sent.workbook), "10 12\n");
}

TEST_F(TransReports, ExactlyOneBatchWithoutXml)
{
    ASSERT_TRUE(initialized);
    // The limit case: all rows fill one batch to the last place and none is left for a second.
    SeedMany(database, static_cast<int>(kTransBatchSize), 100);
    // Turns the XML off; the workbook and the notifications are still made.
    folder.Write("hestor.ini", "[General]\nbuildxmlreport=0\n");
    bool result = false;
    const ReportReply reply = Report(2, "TRANS", kDay, result);
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.hasData, 1);
    EXPECT_EQ(reply.xml, "");
    const Sent sent = SentToUser("TRANS");
    EXPECT_EQ(sent.counts, (std::vector<int>{50000, 0}));
    // Even without XML the batch is reported by a slice, with an empty text and the count of
    // 50000, so the client still sees progress.
    ASSERT_EQ(sent.slices.size(), 1u);
    EXPECT_EQ(sent.slices[0].first, "");
    EXPECT_EQ(sent.slices[0].second, 50000);

    // A slice that could not be sent ends the run with the error reply:
    // the client cannot join a text with a gap. No end notice follows.
    testserver::Clear();
    // From the second alert on, sending fails: the count gets through and the slice after it does
    // not.
    testserver::FailUserAlertsFrom(2);
    CAlert alert = ReportRequestAlert("TRANS", kDay);
    // The call itself still returns true. The failure shows in the reply alone, which says there
    // is no data and carries neither XML nor workbook.
    EXPECT_TRUE(db.GetReport(alert, 2));
    EXPECT_EQ(alerttext::Format(alert), "1: text \"TRANS\"\n2: alert [3]\n  1: int 0\n  2: text \"\"\n  3: binary \n");
    // Only the count arrived: neither the end notice nor workbook parts.
    EXPECT_EQ(SentToUser("TRANS").actions, (std::vector<int>{3}));
    // The log names the failed report, as the reply gives no reason.
    EXPECT_NE(log.Read().find("Report TRANS ends with error"), std::string::npos);
}
} // namespace
