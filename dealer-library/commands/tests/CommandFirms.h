// The module as the command tables see it: two firms' libraries, "F1" and
// "F2", registered for a port, with an editor and a reader; F1 opened for
// editing. Commands run through the dispatcher, and the end of a test
// empties the change logs and forgets both firms again.
#pragma once

#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace command_tests
{
// A request payload of record R, filled by fill.
template <class R, class Fill>
std::vector<unsigned char> Req(Fill fill)
{
    R record{};
    fill(record);
    std::vector<unsigned char> payload;
    DLRecords::WritePayload(record, payload);
    return payload;
}

// The payload of a record as it stands.
template <class R>
std::vector<unsigned char> P(const R& record)
{
    std::vector<unsigned char> payload;
    DLRecords::WritePayload(record, payload);
    return payload;
}

// A library of the hub case table's fixtures. Defined in CommandFirms.cpp,
// the one source that names this clone's folder: the sources that include
// this header compile the same in every clone, and the compiler cache finds
// them.
std::string Fixture(const std::string& name);

// A payload as readable text, so that a failed comparison shows its keys.
inline std::string Dump(const std::vector<unsigned char>& payload)
{
    std::ostringstream out;
    DLRecords::DumpPayload(out, payload);
    return out.str();
}

using Texts = std::vector<std::string>;

// The generic code-list requests on F1 (or the firm given): the list
// alone, or after a parameter (an owner's code).
inline std::vector<unsigned char> List(const Texts& items, const char* firm = "F1")
{
    return P(TDL_StringAndArray{.firmCode = firm, .lsStrings = items});
}
inline std::vector<unsigned char> List(const char* param, const Texts& items, const char* firm = "F1")
{
    return P(TDL_TwoStringsAndArray{.firmCode = firm, .strParam = param, .lsStrings = items});
}
// The owner a request names under the key its record R has: a template's
// code or name, or a client's code; a record without one (the global
// settings) names none.
template <class R>
void SetOwner(R& r, const std::string& owner)
{
    static_assert(
        requires { r.templateCode; } + requires { r.templateName; } + requires { r.clientCode; } <= 1,
        "a request names one owner");
    if constexpr (requires { r.templateCode; })
        r.templateCode = owner;
    if constexpr (requires { r.templateName; })
        r.templateName = owner;
    if constexpr (requires { r.clientCode; })
        r.clientCode = owner;
}

// The keyed code lists: one entry, and the requests that carry them.
inline TDL_StringListToString Keyed(const std::string& key, const Texts& items)
{
    return TDL_StringListToString{.str = key, .lsStrings = items};
}
inline std::vector<unsigned char> KeyedLists(const std::vector<TDL_StringListToString>& entries,
                                             const char* firm = "F1")
{
    return P(TDL_StringAndArrayStringListToString{.firmCode = firm, .lsStringToArrayStrings = entries});
}
inline std::vector<unsigned char> KeyedLists(const char* param, const std::vector<TDL_StringListToString>& entries,
                                             const char* firm = "F1")
{
    return P(TDL_TwoStringsAndArrayStringListToString{
        .firmCode = firm, .strParam1 = param, .lsStringToArrayStrings = entries});
}

// The entries of a security's position restrictions, repo-discount
// variance and coefficients.
inline TDL_SecWithRestrictions Restriction(const char* security, double longRestriction, double shortRestriction)
{
    return TDL_SecWithRestrictions{
        .secCode = security, .longRestriction = longRestriction, .shortRestriction = shortRestriction};
}
inline TDL_SecWithVariance Variance(const char* security, double variance)
{
    return TDL_SecWithVariance{.secCode = security, .maxVariancePerscent = variance};
}
inline TDL_SecWithCoeffs Coeff(const char* security, double longCoeff, double shortCoeff)
{
    return TDL_SecWithCoeffs{.secCode = security, .longCoeff = longCoeff, .shortCoeff = shortCoeff};
}

// The line a row expects, or none; a line may hold any byte.
struct Line
{
    Line(std::nullptr_t = nullptr) {}
    Line(const char* line) : set(line != nullptr), text(line != nullptr ? line : "") {}
    Line(std::string line) : set(true), text(std::move(line)) {}
    bool set = false;
    std::string text;
};

// One case of a command table: the library (a text beginning with "[", a
// fixture's file name, or null for the library as the case before left
// it), the request, the answer, and the line logged or the whole reply. A
// refusal logs nothing and leaves the request bytes.
struct RowCase
{
    const char* library;
    const char* command;
    std::vector<unsigned char> request;
    int code;
    Line line;
    std::vector<unsigned char> reply;
};

// The rows of a file's command tables by the family whose test runs them,
// each family in the order of its rows. A file writes its rows in a .def
// file of rows, a row a case:
//   ROW_CHANGE(family, library, command, Request, (fill), code, line)
//       a changing command or a refusal (line nullptr): the request is a
//       Request record filled by the statements on r, no reply beyond it;
//   ROW_READ(family, library, command, Request, (fill), code, line, Reply, (fill))
//       a getter: the whole reply is a Reply record filled the same way;
//   ROW_BUILT(family, library, command, request, code, line, reply)
//       request and reply built by the file's own helpers.
// and includes that file in a function that takes the tables as rows. An
// includer that keeps its rows elsewhere redefines ROW_ADD(family, (row)).
using RowTables = std::map<std::string, std::vector<RowCase>>;

#define ROW_FILL(...) __VA_ARGS__
#define ROW_RECORD(Record, fill) command_tests::Req<Record>([]([[maybe_unused]] Record& r) { ROW_FILL fill; })
#define ROW_CHANGE(family, library, command, Request, fill, code, line)                                                \
    ROW_ADD(family, (command_tests::RowCase{library, command, ROW_RECORD(Request, fill), code, line, {}}))
#define ROW_READ(family, library, command, Request, fill, code, line, Reply, replyFill)                                \
    ROW_ADD(family, (command_tests::RowCase{library, command, ROW_RECORD(Request, fill), code, line,                   \
                                            ROW_RECORD(Reply, replyFill)}))
#define ROW_BUILT(family, library, command, request, code, line, reply)                                                \
    ROW_ADD(family, (command_tests::RowCase{library, command, request, code, line, reply}))
// Where a row goes unless the includer says otherwise: its family's table.
#define ROW_ADD(family, row) rows[#family].push_back(ROW_FILL row);

// The tables that Build writes, built once.
template <void (*Build)(RowTables&)>
const RowTables& TablesOf()
{
    static const RowTables tables = []
    {
        RowTables rows;
        Build(rows);
        return rows;
    }();
    return tables;
}

// One family's rows; a family without rows fails the test that asks.
template <void (*Build)(RowTables&)>
const std::vector<RowCase>& RowsOf(const std::string& family)
{
    static const std::vector<RowCase> none;
    const auto found = TablesOf<Build>().find(family);
    EXPECT_TRUE(found != TablesOf<Build>().end()) << "no rows for " << family;
    return found == TablesOf<Build>().end() ? none : found->second;
}

// A test of a family's rows: the test's name and the family it runs.
struct FamilyTest
{
    const char* test;
    const char* family;
};
inline std::string FamilyTestName(const ::testing::TestParamInfo<FamilyTest>& info)
{
    return info.param.test;
}
inline void PrintTo(const FamilyTest& t, std::ostream* out)
{
    *out << t.family;
}

// One test a family on Fixture, named by its row of tests: RunCases over
// rowsOf(the row's family).
#define COMMAND_ROW_TESTS(Fixture, rowsOf, tests)                                                                      \
    class Fixture##Rows : public Fixture, public ::testing::WithParamInterface<command_tests::FamilyTest>              \
    {                                                                                                                  \
    };                                                                                                                 \
    TEST_P(Fixture##Rows, Family)                                                                                      \
    {                                                                                                                  \
        RunCases(rowsOf(GetParam().family));                                                                           \
    }                                                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Fixture, Fixture##Rows, ::testing::ValuesIn(tests), command_tests::FamilyTestName)

// A file of one step table on one library: the commands its steps run,
// for the check that every row has its case, and the test that runs every
// step in order on the library.
#define COMMAND_STEP_TABLE(Fixture, rowCases, test, library, steps)                                                    \
    std::set<std::string> rowCases()                                                                                   \
    {                                                                                                                  \
        return command_tests::CommandsOf(steps);                                                                       \
    }                                                                                                                  \
    TEST_F(Fixture, test)                                                                                              \
    {                                                                                                                  \
        Load(library);                                                                                                 \
        RunSteps(steps);                                                                                               \
    }

// One step of a table run in order on one library: the request, the
// answer, and either the line logged (a changing command) or the whole
// reply (a getter). A step with neither is refused.
struct Step
{
    const char* command;
    std::vector<unsigned char> request;
    int code;
    Line line = nullptr;
    std::vector<unsigned char> reply = {};
};

// A family: the library its steps run on, in order.
struct Family
{
    const char* name;
    const char* library;
    std::vector<Step> steps;
};

// What a refused step must leave as it was besides the change log.
enum class Refusal
{
    LogsNothing,
    KeepsTheLibrary,
};

// Where a test file's firms stand: the folder they are written to, the
// port they are registered for, the editing user and the reading one (-1:
// the tests have no reading user). One row a file, so that no two files
// share a port.
struct Seat
{
    const char* dir;
    int port;
    int editor;
    int reader = -1;
};

// What the end of a test leaves on the port: no library opened, both
// firms' change logs emptied and the firms forgotten.
inline void ForgetFirms(tagDL_work& state)
{
    state.mapFileOpened.clear();
    for (const char* firm : {"F1", "F2"})
    {
        ExecDealerAPI().m_DEALLIB_PACKET_CHANGE_map_To_Str(firm);
        MDL_FinishWorkWithFirm(firm);
        SetLoadedFrom(firm, std::string());
    }
}

class CommandFirms : public ::testing::Test
{
protected:
    explicit CommandFirms(const Seat& seat) : CommandFirms(seat.dir, seat.port, seat.editor, seat.reader) {}
    // reader < 0: the tests have no reading user.
    CommandFirms(const char* dirName, int port, int editor, int reader = -1)
        : dir(dirName), m_port(port), m_editor(editor), m_reader(reader)
    {
        dir.Write("libs/f1.ini", "[General]\n");
        dir.Write("libs/f2.ini", "[General]\n");
        InitDB(dir.Write("dl.ini", "[dealer-library]\nF1=libs/f1.lib\nF2=libs/f2.lib\n"), dir.File("none.ini"), m_port);
        state = FindDLWork(m_port);
        state->mapUserRights[m_editor] = DealLibRight::Read | DealLibRight::Edit;
        if (m_reader >= 0)
            state->mapUserRights[m_reader] = DealLibRight::Read;
        EXPECT_EQ(Open("F1", 0), 0);
    }
    ~CommandFirms() override
    {
        Reset(m_editor, m_port, "h");
        if (m_reader >= 0)
            Reset(m_reader, m_port, "h");
        ForgetFirms(*state);
    }

    int Run(const std::string& name, std::vector<unsigned char>& payload) { return Run(name, payload, m_editor); }
    int Run(const std::string& name, std::vector<unsigned char>& payload, int user)
    {
        return ExecDealerAPI().ExecuteDealerAPI(name, payload, *state, user, 1, "127.0.0.1", m_port);
    }
    int Open(const std::string& firm, int mode) { return Open(firm, mode, m_editor); }
    int Open(const std::string& firm, int mode, int user)
    {
        auto payload = P(TDL_DLOpenFile{.firmCode = firm, .nMode = mode});
        return Run("DLOpenFile", payload, user);
    }
    // F1's change-log lines since the last call.
    static std::string Lines() { return ExecDealerAPI().m_DEALLIB_PACKET_CHANGE_map_To_Str("F1"); }
    // F1's library as it would be saved.
    static std::string Saved()
    {
        char* text = nullptr;
        EXPECT_EQ(MDL_SaveSettingsToMemory("F1", &text), 0);
        std::string saved = text != nullptr ? text : "";
        EXPECT_EQ(MDL_FreeMemory("F1", reinterpret_cast<void**>(&text)), 0);
        return saved;
    }
    // F1's library replaced by a text (one that begins with "[") or by a
    // fixture of that name, its change log emptied.
    void Load(const std::string& library)
    {
        const std::string text = library.compare(0, 1, "[") == 0 ? library : Fixture(library);
        ASSERT_EQ(MDL_LoadSettingsForFirmFromText("F1", text), 0) << library;
        Lines();
    }

    // One row of a table run as the editor and checked as it says: a
    // changing command (a row with a line) logs that line and replies with
    // the request; a getter (a row with a reply) logs nothing and replies as
    // the row's reply; a refusal logs nothing and leaves the request bytes
    // and, where the library before the call is given, the library too.
    template <class Row>
    void RunRow(const Row& row, const std::string* libraryBefore = nullptr)
    {
        const Line line = row.line;
        auto payload = row.request;
        EXPECT_EQ(Run(row.command, payload), row.code);
        if (line.set)
        {
            EXPECT_EQ(Lines(), line.text + "\r\n");
            EXPECT_EQ(payload, row.request) << "a changing command replies with the request";
        }
        else if (!row.reply.empty())
        {
            EXPECT_EQ(Lines(), "");
            EXPECT_EQ(Dump(payload), Dump(row.reply));
            EXPECT_EQ(payload, row.reply);
        }
        else
        {
            EXPECT_EQ(Lines(), "") << "a refused call logs nothing";
            EXPECT_EQ(payload, row.request);
            if (libraryBefore != nullptr)
            {
                EXPECT_EQ(Saved(), *libraryBefore) << "a refused call changes nothing";
            }
        }
    }
    // The steps in order on the library as it stands.
    void RunSteps(const std::vector<Step>& steps, Refusal refusal = Refusal::LogsNothing)
    {
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            SCOPED_TRACE("step " + std::to_string(i) + ": " + steps[i].command);
            if (refusal == Refusal::KeepsTheLibrary)
            {
                const std::string before = Saved();
                RunRow(steps[i], &before);
            }
            else
            {
                RunRow(steps[i]);
            }
        }
    }
    // A family's steps on its library.
    void RunFamily(const Family& family, Refusal refusal = Refusal::LogsNothing)
    {
        SCOPED_TRACE(family.name);
        Load(family.library);
        RunSteps(family.steps, refusal);
    }

    platform_test::TempDir dir;
    tagDL_work* state = nullptr;

private:
    int m_port;
    int m_editor;
    int m_reader;
};
// The firms with a table of cases run in order on F1.
class CommandTable : public CommandFirms
{
protected:
    using CommandFirms::CommandFirms;

    void RunCases(const std::vector<RowCase>& cases)
    {
        for (std::size_t i = 0; i < cases.size(); ++i)
        {
            const RowCase& c = cases[i];
            SCOPED_TRACE("case " + std::to_string(i) + ": " + c.command);
            if (c.library != nullptr)
                Load(c.library);
            RunRow(c);
        }
    }
};

// A file's fixture: Base on the file's seat.
template <const Seat& seat, class Base = CommandTable>
class SeatedOn : public Base
{
protected:
    SeatedOn() : Base(seat) {}
};

// The commands a file's steps or families run, for the check that every
// row has its case.
template <class Row>
std::set<std::string> CommandsOf(const std::vector<Row>& rows)
{
    std::set<std::string> names;
    for (const Row& row : rows)
        names.insert(row.command);
    return names;
}
template <class Row>
std::set<std::string> CommandsOf(const std::map<std::string, std::vector<Row>>& tables)
{
    std::set<std::string> names;
    for (const auto& table : tables)
        names.merge(CommandsOf(table.second));
    return names;
}
inline std::set<std::string> CommandsOf(const std::vector<const Family*>& families)
{
    std::set<std::string> names;
    for (const Family* family : families)
        names.merge(CommandsOf(family->steps));
    return names;
}
} // namespace command_tests
