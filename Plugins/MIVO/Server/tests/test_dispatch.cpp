// The vocabulary of the dispatch: function names without regard to case,
// the logical tables and the operations each one stands in.
#include "MHDX.h"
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
#include "MainTables.def"
#undef MIVO_TABLE
    return tables;
}

struct HandlerRow
{
    std::string suffix;
    Operation operation;
    std::string tableName;
    TMIVODB::TableHandler handler;
};

std::vector<HandlerRow> HandlerRows()
{
    std::vector<HandlerRow> rows;
#define TABLE_HANDLER(suffix, operation, handler)                                                                      \
    rows.push_back({#suffix, Operation::operation, Mivo::TBL_##suffix, &TMIVODB::handler});
#include "TableHandlers.def"
#undef TABLE_HANDLER
    return rows;
}

TEST(VanmoorDispatchTables, HandlerTablesAgreeWithTheLogicalTables)
{
    const std::map<std::string, TableRow> tables = LogicalTables();
    EXPECT_EQ(tables.size(), 50u);
    std::set<std::string> names;
    for (const auto& entry : tables)
        names.insert(entry.second.name);
    EXPECT_EQ(names.size(), tables.size());

    // Every row stands for an operation its logical table has, once.
    std::set<std::pair<std::string, char>> seen;
    for (const HandlerRow& row : HandlerRows())
    {
        const auto table = tables.find(row.suffix);
        ASSERT_NE(table, tables.end()) << row.suffix;
        EXPECT_EQ(table->second.name, row.tableName);
        const char letter = MHDX::OperationLetter(row.operation);
        EXPECT_NE(table->second.operations.find(letter), std::string::npos) << row.suffix << " " << letter;
        EXPECT_TRUE(seen.insert({row.suffix, letter}).second) << row.suffix << " " << letter;
    }

    // The dispatch finds exactly the rows' handlers; every other pair of a
    // logical table and an operation is unknown.
    TMIVODB db;
    const Operation operations[] = {Operation::GetTable, Operation::InsertIntoTable, Operation::UpdateTable,
                                    Operation::ReplaceTable, Operation::DeleteFromTable};
    for (const auto& entry : tables)
        for (Operation op : operations)
        {
            TMIVODB::TableHandler handler = nullptr;
            const bool found = db.GetQueryHandler(entry.second.name, handler, op);
            EXPECT_EQ(found, seen.count({entry.first, MHDX::OperationLetter(op)}) != 0)
                << entry.first << " " << MHDX::OperationLetter(op);
        }
    for (const HandlerRow& row : HandlerRows())
    {
        TMIVODB::TableHandler handler = nullptr;
        ASSERT_TRUE(db.GetQueryHandler(row.tableName, handler, row.operation)) << row.suffix;
        EXPECT_TRUE(handler == row.handler) << row.suffix;
    }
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

// The function table still resolves the report request by its member.
TEST(VanmoorDispatchTables, FunctionHandlersJoinOnceDeclared)
{
    EXPECT_TRUE(RESOLVE_MEMBER(Declares, DeclaresHandler, Present) == &Declares::Present);
    EXPECT_TRUE(RESOLVE_MEMBER(Declares, DeclaresHandler, Absent) == nullptr);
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
    EXPECT_FALSE(db.GetQueryHandler("CLASSES_LINKS", handler, Operation::DeleteFromTable));
    EXPECT_FALSE(db.IsReady());
}
} // namespace
