// The statement rules of commands, the cancel flags and the
// server-module base: everything of the data access layer that needs no
// database.
#include "Command.h"
#include "DisconnectEvent.h"
#include "SrvPluginBase.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

// A removed hint is overwritten with blanks instead of being cut out. WITH(NOLOCK) is 12
// characters, so together with the blank on either side of it 14 blanks stand between T and JOIN.
TEST(CommandText, NoLockHintsAreBlanked)
{
    struct Case
    {
        const char* input;
        // A newline between WITH and the bracket belongs to the hint and becomes a blank, while
        // the newline after the bracket stays. A plain list such as (ROWLOCK, NOLOCK) goes as a
        // whole, ROWLOCK included. A list with a nested bracket, INDEX(IX), is left as it was, and
        // so is a hint whose bracket never closes.
        const char* expected;
    } cases[] = {
        {"SELECT A FROM T WITH(NOLOCK) JOIN U WITH (NOLOCK) ON X",
         "SELECT A FROM T              JOIN U               ON X"},
        {"SELECT A FROM T WITH(NOLOCK)", "SELECT A FROM T             "},
        {"select a from t with ( nolock ) where b", "select a from t                 where b"},
        {"SELECT A FROM T WITH (NOLOCK, INDEX(IX))", "SELECT A FROM T WITH (NOLOCK, INDEX(IX))"},
        {"SELECT A FROM T WITH (ROWLOCK, NOLOCK)", "SELECT A FROM T                       "},
        {"SELECT A FROM T WITH\n(NOLOCK)\nWHERE B", "SELECT A FROM T              \nWHERE B"},
        // Never inside a longer word, a literal, a quoted name or a comment.
        {"SELECT A FROM T WHERE N = 'x WITH (NOLOCK)'", "SELECT A FROM T WHERE N = 'x WITH (NOLOCK)'"},
        {"SELECT 'it''s WITH (NOLOCK)' FROM T WITH (NOLOCK)", "SELECT 'it''s WITH (NOLOCK)' FROM T              "},
        {"SELECT \"WITH (NOLOCK)\" FROM T", "SELECT \"WITH (NOLOCK)\" FROM T"},
        {"SELECT [WITH (NOLOCK)] FROM T", "SELECT [WITH (NOLOCK)] FROM T"},
        {"SELECT A FROM T -- WITH (NOLOCK)\n", "SELECT A FROM T -- WITH (NOLOCK)\n"},
        {"SELECT A /* WITH (NOLOCK) */ FROM T", "SELECT A /* WITH (NOLOCK) */ FROM T"},
        {"SELECT A FROM STARTWITH(NOLOCK)", "SELECT A FROM STARTWITH(NOLOCK)"},
        {"SELECT A FROM T WITH (NOLOCKX)", "SELECT A FROM T WITH (NOLOCKX)"},
        {"WITH X AS (SELECT 1) SELECT * FROM X", "WITH X AS (SELECT 1) SELECT * FROM X"},
        {"SELECT WITH_NOLOCK(NOLOCK) FROM T", "SELECT WITH_NOLOCK(NOLOCK) FROM T"},
        {"SELECT A FROM T WITH (NOLOCK", "SELECT A FROM T WITH (NOLOCK"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        // BlankNoLockHints edits its argument in place, so each case works on its own copy and the
        // literal stays at hand for the comparison and the failure message.
        std::string text = c.input;
        CommandText::BlankNoLockHints(text);
        EXPECT_EQ(text, c.expected) << c.input;
        // Equal length means that text after a hint keeps its offset. This check also catches a
        // table row whose expected blanks were miscounted.
        EXPECT_EQ(text.size(), std::string(c.input).size());
    }
}

// The second argument of Prepare selects the treatment. When it is true the hints are blanked and
// the third argument has no effect on the result. When it is false the hints stay and the third
// argument decides whether SET NOCOUNT ON is put in front.
TEST(CommandText, PrefixOnlyForSqlServer)
{
    const std::string statement = "SELECT A FROM T WITH(NOLOCK) JOIN U WITH (NOLOCK) ON X";
    EXPECT_EQ(CommandText::Prepare(statement, false, true), "SET NOCOUNT ON; " + statement);
    EXPECT_EQ(CommandText::Prepare(statement, false, false), statement);
    EXPECT_EQ(CommandText::Prepare(statement, true, true), "SELECT A FROM T              JOIN U               ON X");
    EXPECT_EQ(CommandText::Prepare("SELECT 1", false, true), "SET NOCOUNT ON; SELECT 1");
    EXPECT_EQ(CommandText::Prepare("SELECT 1", true, true), "SELECT 1");
}

// The command is built on a null connection, so everything called here has to work from the
// command's own state.
TEST(CommandText, NewCommandDefaults)
{
    CCommandDynamic command(nullptr);
    EXPECT_TRUE(command.GetNoCount());
    EXPECT_EQ(command.GetLastReturnCode(), SQL_SUCCESS);
    EXPECT_EQ(command.GetError(), "");
    command.SetNoCount(false);
    EXPECT_FALSE(command.GetNoCount());
    // SQL_SUCCESS_WITH_INFO is a success code of ODBC: the call was carried out and merely left a
    // diagnostic message. Treating it as a failure would reject statements that did run.
    EXPECT_FALSE(command.QueryFailed(SQL_SUCCESS_WITH_INFO, "f.cpp", 1));
}

namespace rowtest
{
// A type of a module's own that binds itself, found by argument lookup.
struct OwnId
{
    int value = 0;
    // A fresh object counts as NULL until its owner clears the flag. Setting value alone does not
    // change that.
    bool isNull = true;
};
// The qualified call binds the plain int and so supplies the integer types and the size of 10.
// Only the null flag is added here. The entry keeps the addresses of value and isNull, so the
// object must stay in place for as long as the entry is used.
CODBC::ParamEntry Param(SQLUSMALLINT ordinal, OwnId& id)
{
    CODBC::ParamEntry entry = CODBC::Param(ordinal, id.value);
    entry.isNull = &id.isNull;
    return entry;
}

// One row gives the type, the member name, the start value and then any binding options. Row order
// is parameter order, so moving a row renumbers the parameters after it. The 9 rows make 11
// parameters, because Parts holds three texts: mode is 1, id 2, when 3, parts 4 to 6, bits 7, and
// rate ends up as 11.
#define ROWTEST_PARAMS(P)                                                                                              \
    P(CODBC::Text<31>, mode, "q")                                                                                      \
    P(int, id, -1, CODBC::InOut, CODBC::NullWhen{idNull})                                                              \
    P(SQL_TIMESTAMP_STRUCT, when, {}, CODBC::Digits{3}, CODBC::Size{23})                                               \
    P(Parts, parts, {}, CODBC::NullWhen{partsNull})                                                                    \
    P(short, bits, 7, CODBC::Size{2})                                                                                  \
    P(OwnId, other, {})                                                                                                \
    P(CODBC::Text<13>, crypto, {}, CODBC::LengthFrom{cryptoLength})                                                    \
    P(long long, big, 0)                                                                                               \
    P(double, rate, 0.5, CODBC::Out)
// The list is expanded twice in the accessor, once for the members and once for the position
// constants, so a constant such as nameColumn follows its row when rows are moved.
#define ROWTEST_COLUMNS(C)                                                                                             \
    C(int, userId, 0)                                                                                                  \
    C(CODBC::Text<129>, name, "none")                                                                                  \
    C(SQL_TIMESTAMP_STRUCT, since, {})

// The alias Parts has to stand before the parameter rows, since a row uses it as the type of a
// member. The flags and the length are ordinary members that the row options refer to by name.
struct RowsAccessor
{
    using Parts = CODBC::Texts<3, 5>;
    bool idNull = true;
    bool partsNull = false;
    // The entry for crypto points at this member for its length. The other parameters have a null
    // length pointer.
    SQLLEN cryptoLength = 0;
    CODBC_PARAM_ROWS(ROWTEST_PARAMS)
    CODBC_COLUMN_ROWS(ROWTEST_COLUMNS)
    CODBC_COLUMN_INDEXES(ROWTEST_COLUMNS)
};
} // namespace rowtest

// The text members are plain character arrays without any wrapper: Text<31> takes 31 bytes, and
// Texts<3, 5> takes 3 * 5 = 15 bytes in one block.
TEST(AccessorRows, MembersStartWithTheirRowValues)
{
    const rowtest::RowsAccessor rows;
    EXPECT_STREQ(rows.mode, "q");
    EXPECT_EQ(sizeof rows.mode, 31u);
    EXPECT_EQ(rows.id, -1);
    EXPECT_EQ(rows.bits, 7);
    EXPECT_EQ(rows.rate, 0.5);
    EXPECT_EQ(sizeof rows.parts, 15u);
    EXPECT_STREQ(rows.name, "none");
    // An empty pair of braces as start value zeroes the whole structure, so the year is 0 and not
    // some leftover.
    EXPECT_EQ(rows.since.year, 0);
}

// The entries are compared by address with the members of the very object that produced them. They
// point into that object, so it must neither move nor end while they are in use.
TEST(AccessorRows, ParametersBindInRowOrderWithTheirOptions)
{
    CODBC::CAccessor<rowtest::RowsAccessor> rows;
    const std::vector<CODBC::ParamEntry> entries = rows.GetParams();
    struct Expected
    {
        SQLSMALLINT direction;
        SQLSMALLINT valueType;
        SQLSMALLINT sqlType;
        // Without an option the size follows from the type: 10 digits for int, 19 for long long,
        // 15 for double and the array size for a text. Size replaces it, as with 23 for the
        // timestamp, which is 19 characters up to the seconds, a point and 3 digits of fraction.
        SQLULEN columnSize;
        SQLSMALLINT digits;
        const void* buffer;
        SQLLEN bufferLength;
        // Null where the row names no flag. The three texts of parts share one flag, so they
        // become NULL together.
        const bool* isNull;
        const SQLLEN* length;
    };
    const Expected expected[] = {
        {SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 31, 0, rows.mode, 31, nullptr, nullptr},
        {SQL_PARAM_INPUT_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0, &rows.id, sizeof(int), &rows.idNull, nullptr},
        {SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3, &rows.when, sizeof rows.when, nullptr,
         nullptr},
        {SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 5, 0, rows.parts[0], 5, &rows.partsNull, nullptr},
        {SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 5, 0, rows.parts[1], 5, &rows.partsNull, nullptr},
        {SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 5, 0, rows.parts[2], 5, &rows.partsNull, nullptr},
        {SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 2, 0, &rows.bits, sizeof(short), nullptr, nullptr},
        {SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0, &rows.other.value, sizeof(int), &rows.other.isNull, nullptr},
        {SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 13, 0, rows.crypto, 13, nullptr, &rows.cryptoLength},
        {SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &rows.big, sizeof(long long), nullptr, nullptr},
        {SQL_PARAM_OUTPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &rows.rate, sizeof(double), nullptr, nullptr},
    };
    // A fatal check, because the loop below indexes expected by the position in entries and would
    // run past its end if there were more entries.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(i);
        const CODBC::ParamEntry& entry = entries[i];
        EXPECT_EQ(entry.ordinal, i + 1);
        // Ordinals count from 1 as ODBC demands, while indicator slots count from 0. Every entry
        // has a slot of its own, so parts takes slots 3, 4 and 5.
        EXPECT_EQ(entry.indicator, i);
        EXPECT_EQ(entry.direction, expected[i].direction);
        EXPECT_EQ(entry.valueType, expected[i].valueType);
        EXPECT_EQ(entry.sqlType, expected[i].sqlType);
        EXPECT_EQ(entry.columnSize, expected[i].columnSize);
        EXPECT_EQ(entry.decimalDigits, expected[i].digits);
        EXPECT_EQ(entry.buffer, expected[i].buffer);
        EXPECT_EQ(entry.bufferLength, expected[i].bufferLength);
        EXPECT_EQ(entry.isNull, expected[i].isNull);
        EXPECT_EQ(entry.length, expected[i].length);
    }
}

TEST(AccessorRows, ColumnsBindInRowOrderAndNameTheirPositions)
{
    CODBC::CAccessor<rowtest::RowsAccessor> rows;
    const std::vector<CODBC::ColumnEntry> entries = rows.GetColumns();
    const struct
    {
        // The named position counts from 0, so it serves as an index into entries. The ordinal of
        // the same column is one higher: nameColumn is 1 and binds as column 2.
        std::size_t position;
        SQLSMALLINT valueType;
        const void* buffer;
        SQLLEN size;
    } expected[] = {{rowtest::RowsAccessor::userIdColumn, SQL_C_SLONG, &rows.userId, sizeof(int)},
                    {rowtest::RowsAccessor::nameColumn, SQL_C_CHAR, rows.name, 129},
                    {rowtest::RowsAccessor::sinceColumn, SQL_C_TYPE_TIMESTAMP, &rows.since, sizeof rows.since}};
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].position, i);
        EXPECT_EQ(entries[i].ordinal, i + 1);
        EXPECT_EQ(entries[i].valueType, expected[i].valueType);
        EXPECT_EQ(entries[i].buffer, expected[i].buffer);
        EXPECT_EQ(entries[i].bufferSize, expected[i].size);
    }
}

TEST(DisconnectEvent, NamesCarryProcessUserAndPort)
{
    EXPECT_EQ(DisconnectEvent::MakeUniqName(4711, 25, 7001), "USER_DISCONN_EVENT_4711_25_7001");
    // GetUniqName fills in the id of the calling process, so two processes get different names for
    // the same user and port.
    EXPECT_EQ(DisconnectEvent::GetUniqName(25, 7001), "USER_DISCONN_EVENT_" + std::to_string(::getpid()) + "_25_7001");
}

TEST(DisconnectEvent, FlagsPerUserAndPort)
{
    // This is the registry shared by the whole process, and the flags requested here stay in it
    // after the test. The later tests build registries of their own and are not affected.
    DisconnectEvent& registry = DisconnectEvent::Get();
    EXPECT_EQ(&registry, &DisconnectEvent::Get());
    DisconnectEvent::Flag a = registry.GetEvent(25, 7001);
    DisconnectEvent::Flag b = registry.GetEvent(25, 7001);
    DisconnectEvent::Flag other = registry.GetEvent(25, 7002);
    // Fatal, since a flag is dereferenced further down.
    ASSERT_TRUE(a && other);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    EXPECT_FALSE(a->load());
}

TEST(DisconnectEvent, CloseCancelsHoldersAndForgetsFlag)
{
    DisconnectEvent registry;
    DisconnectEvent::Flag held = registry.GetEvent(25, 7001);
    DisconnectEvent::Flag neighbour = registry.GetEvent(26, 7001);
    // A second holder of the same flag. Passing this one to Close leaves held available for the
    // checks that follow.
    DisconnectEvent::Flag server = held;
    registry.Close(server);
    EXPECT_TRUE(held->load());
    EXPECT_FALSE(neighbour->load());
    // After Close the same user and port get a new, unset flag. If the old one were handed out
    // again, work started after a reconnect would be cancelled at once.
    DisconnectEvent::Flag next = registry.GetEvent(25, 7001);
    EXPECT_NE(next, held);
    EXPECT_FALSE(next->load());
    EXPECT_EQ(registry.GetEvent(26, 7001), neighbour);

    // Closing an empty flag must change nothing: it stays empty, and the flag registered for user
    // 25 is neither set nor replaced.
    DisconnectEvent::Flag empty;
    registry.Close(empty);
    EXPECT_FALSE(empty);
    EXPECT_EQ(registry.GetEvent(25, 7001), next);
    EXPECT_FALSE(next->load());
}

// A holder shares ownership of the flag. The end of the registry neither frees the flag nor sets
// it, so a holder can go on polling it.
TEST(DisconnectEvent, FlagOutlivesRegistry)
{
    DisconnectEvent::Flag kept;
    {
        DisconnectEvent registry;
        kept = registry.GetEvent(1, 2);
    }
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->load());
}

// This test depends on no handle having been set yet in the process. The handle is static and can
// be set once, so the test must run before ModuleHandleIsSetOnce, which is the order in which they
// are defined.
TEST(SrvPluginBase, WithoutModuleHandle)
{
    SrvPluginBase base;
    EXPECT_EQ(base.GetModuleName(), "");
    EXPECT_EQ(base.GetModuleVersion(), "");
    ASSERT_NE(base.GetConnector(), nullptr);
    EXPECT_FALSE(base.IsDBPostGres());
    EXPECT_TRUE(base.GetConnector()->GetConnection("x").IsEmpty());
}

TEST(SrvPluginBase, ModuleHandleIsSetOnce)
{
    // RTLD_NOW resolves all function symbols at load time, so a missing one shows here as a null
    // handle and not later at a call.
    void* first = ::dlopen(MALIB_FIXTURE_v16251811, RTLD_NOW);
    ASSERT_NE(first, nullptr);
    // The static handle refers to this library from now on, so closing the library here would
    // leave later version and name lookups with a dead handle.
    SrvPluginBase::SetCurrentDllModule(first);
    try
    {
        // The made-up address must be refused before it is stored. The check after the catch block
        // confirms that the first handle is still in force.
        SrvPluginBase::SetCurrentDllModule(reinterpret_cast<void*>(0x1));
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Current DLL module handler already set.");
    }
    EXPECT_EQ(SrvPluginBase::GetCurrentDllModule(), first);

    SrvPluginBase base;
    const std::string path = MALIB_FIXTURE_v16251811;
    // The module name is the part after the last slash. For a path without a slash, rfind yields
    // npos, adding 1 wraps to 0, and the whole path is expected.
    EXPECT_EQ(base.GetModuleName(), path.substr(path.rfind('/') + 1));
    EXPECT_EQ(base.GetModuleVersion(), "16.2.5");
    // The text takes three strings in a fixed order: database, plugin, version. Changing their
    // number or order would break the code that formats it.
    EXPECT_EQ(std::string(SrvPluginBase::IDS_CANT_CHECK_DB_VERSION),
              "Most likely the [%s] database version is not supported by the plugin[%s] of version[%s]");
}
