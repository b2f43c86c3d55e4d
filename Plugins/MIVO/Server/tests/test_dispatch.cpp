// The vocabulary of the dispatch: function names without regard to case,
// the logical tables and the operations each one stands in.
#include "MemberResolve.h"
#include "MivoConstants.h"
#include "TMIVODB.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
struct TableRow
{
    std::string name;
    std::string operations;
};

std::map<std::string, TableRow> LogicalTables()
{
    std::map<std::string, TableRow> tables;
#define MIVO_TABLE(suffix, name, operations) tables[#suffix] = {name, operations};
#include "LogicalTables.def"
#undef MIVO_TABLE
    return tables;
}

struct HandlerRow
{
    std::string suffix;
    std::string handlers[5];
};

std::vector<HandlerRow> HandlerRows()
{
    std::vector<HandlerRow> rows;
#define TABLE_HANDLER(suffix, get, insert, update, replace, remove) \
    rows.push_back({#suffix, {#get, #insert, #update, #replace, #remove}});
#include "TableHandlers.def"
#undef TABLE_HANDLER
    return rows;
}

TEST(VanmoorDispatchTables, HandlerTablesAgreeWithTheLogicalTables)
{
    const std::map<std::string, TableRow> tables = LogicalTables();
    const std::vector<HandlerRow> rows = HandlerRows();
    const char letters[5] = {'G', 'I', 'U', 'R', 'D'};
    int perOperation[5] = {};
    std::set<std::string> names;
    for (const HandlerRow& row : rows)
    {
        const auto table = tables.find(row.suffix);
        ASSERT_NE(table, tables.end()) << row.suffix;
        names.insert(table->second.name);
        std::string operations;
        for (int op = 0; op < 5; ++op)
        {
            if (row.handlers[op] == "NONE")
                continue;
            operations += letters[op];
            ++perOperation[op];
        }
        EXPECT_EQ(operations, table->second.operations) << row.suffix;
    }
    EXPECT_EQ(names.size(), tables.size());
    EXPECT_EQ(names.size(), 50u);
    const int expected[5] = {49, 21, 23, 16, 25};
    for (int op = 0; op < 5; ++op)
        EXPECT_EQ(perOperation[op], expected[op]) << letters[op];
}

TEST(VanmoorDispatchTables, TableNamesKeepTheirSpelling)
{
    EXPECT_STREQ(Mivo::TBL_USERS_PARENTS, "PARENTS");
    EXPECT_STREQ(Mivo::TBL_MIVO_2AUTH_PROVIDERS, "MIVO.MIVO_2AUTH_PROVIDERS");
    EXPECT_STREQ(Mivo::TBL_ACTIVE_USERS, "MIVO.ACTIVE_USERS");
    EXPECT_STREQ(REPORT_PARAM_NEED_XML, "NEEDXML");
    EXPECT_STREQ(REPORT_PARAM_INACTIVE_USERS_PERIOD, "INACTIVE_PERIOD");
    int prefixed = 0;
    for (const auto& entry : LogicalTables())
        prefixed += entry.second.name.rfind("MIVO.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(prefixed, 6);
}

struct Declares
{
    bool Present(int) { return true; }
};
typedef bool (Declares::*DeclaresHandler)(int);

TEST(VanmoorDispatchTables, NamedHandlersJoinOnceDeclared)
{
    EXPECT_TRUE(RESOLVE_MEMBER(Declares, DeclaresHandler, Present) == &Declares::Present);
    EXPECT_TRUE(RESOLVE_MEMBER(Declares, DeclaresHandler, Absent) == nullptr);
    // A table answers its operation exactly when its handler is declared.
    TMIVODB db;
    TMIVODB::TableHandler handler = nullptr;
    EXPECT_EQ(db.GetQueryHandler(Mivo::TBL_MARKETS, handler, Operation::GetTable),
              RESOLVE_MEMBER(TMIVODB, TMIVODB::TableHandler, GetMARKETS) != nullptr);
}

TEST(VanmoorDispatchTables, FunctionsCompareWithoutRegardToCase)
{
    TMIVODB db;
    TMIVODB::FunctionHandler handler = nullptr;
    const std::pair<const char*, TMIVODB::FunctionHandler> functions[] = {
        {"Init", &TMIVODB::InitWrapper},
        {"CheckBase", &TMIVODB::CheckBaseWrapper},
        {"GetOptions", &TMIVODB::GetOptionsWrapper},
        {"GetTable", &TMIVODB::GetTableWrapper},
        {"InsertIntoTable", &TMIVODB::InsertIntoTableWrapper},
        {"UpdateTable", &TMIVODB::UpdateTableWrapper},
        {"ReplaceTable", &TMIVODB::ReplaceTableWrapper},
        {"DeleteFromTable", &TMIVODB::DeleteFromTableWrapper},
        {"CommandOnTable", &TMIVODB::CommandOnTableWrapper},
    };
    for (const auto& f : functions)
    {
        ASSERT_TRUE(db.GetFunctionHandler(f.first, handler)) << f.first;
        EXPECT_TRUE(handler == f.second) << f.first;
        std::string lower = f.first, upper = f.first;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(db.GetFunctionHandler(lower, handler) && handler == f.second) << lower;
        EXPECT_TRUE(db.GetFunctionHandler(upper, handler) && handler == f.second) << upper;
    }
    EXPECT_FALSE(db.GetFunctionHandler("Nope", handler));
    EXPECT_FALSE(db.GetFunctionHandler("", handler));
    EXPECT_FALSE(db.GetFunctionHandler("GetTable ", handler));
    // Only ASCII letters fold: a name with other bytes stays as it is.
    EXPECT_FALSE(db.GetFunctionHandler("G\xC5tTable", handler));
}

TEST(VanmoorDispatchTables, CommandOnTableTakesEveryTableName)
{
    TMIVODB db;
    TMIVODB::TableHandler handler = nullptr;
    for (const char* table : {"", "MARKETS", "markets", "ANYTHING"})
    {
        ASSERT_TRUE(db.GetQueryHandler(table, handler, Operation::CommandOnTable)) << table;
        EXPECT_TRUE(handler == &TMIVODB::CommandOnTable);
    }
    EXPECT_FALSE(db.GetQueryHandler("MARKETS", handler, Operation::None));
    EXPECT_FALSE(db.GetQueryHandler("MARKETS", handler, static_cast<Operation>(7)));
    EXPECT_FALSE(db.GetQueryHandler("MARKETS", handler, Operation::ReplaceTable));
    EXPECT_FALSE(db.GetQueryHandler("ROLE_PERM", handler, Operation::DeleteFromTable));
    EXPECT_FALSE(db.IsReady());
}
} // namespace
