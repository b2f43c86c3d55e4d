// The dealer-library module's own text of a library is read by the module
// as the library it wrote. Every library the project holds (the example
// firm, the module's case libraries, the editor's fixtures, the reader's
// fuzz seeds, libraries of 10,000 clients and a small library of each kind
// of line the rendering once wrote otherwise) is loaded, rendered as the
// module stores it and the rendering loaded again: the getters, the engine
// queries and the commission record of every client, template and class
// the library names answer as before, and the rendering rendered again
// gives the same bytes. The store of a text, the rendering of the library
// loaded from it and the text handed out as the full settings are one.
// A library the module does not load or store fails, but for the few its
// store refuses by design. A library changed through one command of each
// kind and stored is read as the library the command left, asked about the
// names before the command and after it; an owner renamed answers under
// its new name as it did under its old one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CrossLibraries.h"
#include "EngineQueryInvoker.h"
#include "FirmManager.h"
#include "TIniParser.h"
#include "TIniSettingCacheClientComm.h"
#include "tests/HubCaseText.h"
#include "tests/LibraryQuestions.h"

namespace
{
namespace fs = std::filesystem;

const char kFirm[] = "RENDER";
const fs::path kRoot = CROSS_ROOT;
const fs::path kCases = kRoot / "dealer-library/commands/tests";

using HubCaseText::Split;
using HubCaseText::Trimmed;
using namespace LibraryQuestions;

using crosscheck::ReadWhole;

std::vector<std::string> AnswersOfText(const std::string& text, const std::vector<Question>& questions,
                                       const Names& names)
{
    EXPECT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
    std::vector<std::string> answers = Answers(kFirm, questions, names);
    EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
    return answers;
}

// The text of the firm's library as the module renders it.
std::string Rendering()
{
    char* rendered = nullptr;
    if (MDL_SaveSettingsToMemory(kFirm, &rendered) != MDL_OK)
        return "(not rendered)";
    const std::string text = rendered;
    void* holder = rendered;
    MDL_FreeMemory(kFirm, &holder);
    return text;
}

std::string RenderingOfText(const std::string& text)
{
    EXPECT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
    std::string rendered = Rendering();
    EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
    return rendered;
}

// ---- The libraries

using crosscheck::Library;

void AddFiles(std::vector<Library>& libraries, const fs::path& folder, const std::string& extension)
{
    crosscheck::AddFiles(libraries, folder, extension, kRoot);
}

// A firm of that many clients, each with settings of its own, and their
// templates.
std::string ManyClients(int clients, bool withTemplates)
{
    std::string text = "[General]\nUseCommissionScale=1\nCommissionScaleJump=1\n[CommissionScale]\n0=0.1\n"
                       "1000000=0.05\n[Commission]\nBroker=0.07\n";
    if (withTemplates)
        text += "[clT1_Client_Template]\nClients=C1,C2,C3\nCommissionType=3\nTradeCommission=0.25\n"
                "[clM1_Margin_Template]\nClients=C4,C5\nBaseDiscCoeff=0.5\n";
    for (int i = 0; i < clients; ++i)
    {
        const std::string client = "C" + std::to_string(i);
        text += "[cl" + client + "]\nCommissionType=" + std::to_string(1 + i % 3) +
                "\nBroker=" + std::to_string(i % 97) + ".125\nTradeCommission=0." + std::to_string(i % 1000) +
                "\nClassesWithoutLimitKinds=TQBR,SPBFUT\n";
        if (i % 10 == 0)
            text += "TPName=TP" + std::to_string(i % 3) + "\n";
    }
    return text;
}

// The firms of 10,000 clients, made here rather than held as files.
struct Generated
{
    const char* name;
    bool withTemplates;
};
const Generated kGenerated[] = {{"10,000 clients", false}, {"10,000 clients and templates", true}};

// Their clients repeat the shapes of the first hundred (every kind of
// commission, a tariff plan a tenth of them, the templates' clients
// among them): the names of those are asked, the store and the rendering
// of every client compared as bytes.
constexpr int kClientsAsked = 100;

std::vector<Library> Libraries()
{
    std::vector<Library> libraries;
    AddFiles(libraries, kRoot / "Applications/Hestorwin/examples/dealerlibs", ".ini");
    AddFiles(libraries, kCases / "hub_fixtures", ".ini");
    AddFiles(libraries, kRoot / "client/settings-editor/tests/fixtures", ".ini");
    AddFiles(libraries, kRoot / "client/settings-editor/tests/fuzz/seeds/file", "");
    AddFiles(libraries, kRoot / "dealer-library/model/tests/fuzz/seeds/reader", "");
    AddFiles(libraries, CROSS_LIBRARIES, ".ini");
    AddFiles(libraries, MODULE_LIBRARIES, ".ini");
    for (const Generated& generated : kGenerated)
        libraries.push_back({generated.name, ManyClients(10000, generated.withTemplates)});
    return libraries;
}

Names NamesAsked(const Library& library)
{
    for (const Generated& generated : kGenerated)
        if (library.name == generated.name)
            return NamesOf(ManyClients(kClientsAsked, generated.withTemplates));
    return NamesOf(library.text);
}

// Why the module does not load a text, or "" when it does.
std::string LoadRefused(const std::string& text)
{
    std::string refused;
    try
    {
        if (MDL_LoadSettingsForFirmFromText(kFirm, text) != MDL_OK)
            refused = "the module does not load it";
    }
    catch (const std::exception& e)
    {
        refused = std::string("the module's load throws: ") + e.what();
    }
    catch (...)
    {
        refused = "the module's load throws";
    }
    MDL_FinishWorkWithFirm(kFirm);
    return refused;
}

// Why the module's store refuses a text, or "" when it stores it.
std::string StoreRefused(std::string& text)
{
    ESettingsTextFault fault = ESettingsTextFault::None;
    try
    {
        const int32_t code = MDL_NormaliseSettingsText(text, &fault);
        if (code == MDL_OK)
            return "";
        if (code == MDL_INVALID_ARGUMENT && fault == ESettingsTextFault::NoSection)
            return "the store refuses it: no section";
        if (code == MDL_INVALID_ARGUMENT && fault == ESettingsTextFault::NulByte)
            return "the store refuses it: a NUL byte";
        return "the store answers " + std::to_string(code);
    }
    catch (const std::exception& e)
    {
        return std::string("the store throws: ") + e.what();
    }
    catch (...)
    {
        return "the store throws";
    }
}

struct Refused
{
    const char* library;
    const char* refusal;
};
const Refused kRefused[] = {
#define REFUSED_LIBRARY(library, refusal) {library, refusal},
#include "RefusedLibraries.def"
#undef REFUSED_LIBRARY
};

// The refusal the table holds for the library, or "".
std::string RefusalExpected(const std::string& library)
{
    for (const Refused& row : kRefused)
        if (library == row.library)
            return row.refusal;
    return "";
}

// Every library the project holds is one the module loads and stores, but
// for the few the table holds, which its store refuses by design: a library
// it stops taking fails here rather than passing unasked. The rendering of
// each answers as the library did.
TEST(ModuleRendering, EveryLibraryRenderedIsReadAsTheLibraryItWasAndRendersAgainAsItself)
{
    std::size_t compared = 0, refused = 0, answers = 0, differing = 0;
    std::set<std::string> refusedAsListed;
    for (const Library& library : Libraries())
    {
        SCOPED_TRACE(library.name);
        if (const std::string refusal = LoadRefused(library.text); !refusal.empty())
        {
            ADD_FAILURE() << refusal;
            continue;
        }
        // The store of the text keeps the library's rendering.
        std::string stored = library.text;
        const std::string refusal = StoreRefused(stored);
        if (refusal != RefusalExpected(library.name))
        {
            ADD_FAILURE() << (refusal.empty() ? "the store takes a library the table says it refuses" : refusal);
            continue;
        }
        if (!refusal.empty())
        {
            refusedAsListed.insert(library.name);
            ++refused;
        }
        const Names names = NamesAsked(library);
        const std::vector<Question> questions = QuestionsOf(names, kCases);
        const std::vector<std::string> before = AnswersOfText(library.text, questions, names);
        const std::string rendered = RenderingOfText(library.text);
        if (refusal.empty())
        {
            EXPECT_EQ(stored, rendered) << "the store and the rendering are two texts";
        }
        const std::vector<std::string> after = AnswersOfText(rendered, questions, names);
        ASSERT_EQ(before.size(), after.size());
        const std::vector<std::string> differences = Differences(before, after, questions, names);
        for (const std::string& difference : differences)
            ADD_FAILURE() << "the rendering answers otherwise: " << difference;
        differing += differences.empty() ? 0 : 1;
        EXPECT_EQ(RenderingOfText(rendered), rendered) << "a second rendering gives other bytes";
        ++compared;
        answers += before.size();
    }
    for (const Refused& row : kRefused)
        EXPECT_EQ(refusedAsListed.count(row.library), 1u) << "no library the store refuses: " << row.library;
    std::printf("libraries loaded and rendered: %zu, of which the store refuses as listed: %zu; answers compared "
                "(each asked of a library and of its rendering): %zu; libraries whose rendering answers "
                "otherwise: %zu\n",
                compared, refused, answers, differing);
}

// ---- One command of each kind

struct Command
{
    std::string library;
    std::string call;
    std::vector<std::string> args;
};

// Every change of the module's case tables that its library takes (answer
// 0), one file of the tables a kind of settings.
std::vector<Command> Commands()
{
    std::vector<Command> commands;
    ForEachCaseRow(kCases,
                   [&commands](const std::vector<std::string>& fields)
                   {
                       if (fields[3] != "0" || fields[5] == "unchanged" || fields[1].rfind("Get", 0) == 0 ||
                           DL::IsEngineQuery(fields[1]))
                           return;
                       Command c{fields[0], fields[1], {}};
                       if (fields[2] != "-")
                           c.args = Split(fields[2], " ");
                       commands.push_back(c);
                   });
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.library + a.call < b.library + b.call; });
    return commands;
}

bool ChangeLibrary(const Command& command)
{
    int32_t code = 0;
    std::string out;
    std::vector<void*> handed;
    const bool read = DL::InvokeHubCall(command.call, kFirm, command.args, code, out, &handed);
    for (void* block : handed)
    {
        void* holder = block;
        MDL_FreeMemory(kFirm, &holder);
    }
    return read && code == MDL_OK;
}

std::string Asked(const Command& command)
{
    std::string asked = command.library + " " + command.call;
    for (const std::string& arg : command.args)
        asked += " " + arg;
    return asked;
}

void PrintTo(const Command& command, std::ostream* out)
{
    *out << Asked(command);
}

// What a library changed by a command still answers otherwise live than
// as its stored text, by the command as the trace names it.
struct OpenDifference
{
    const char* command;
    const char* difference;
};
const std::vector<OpenDifference> kOpenDifferences = {
#define CHANGED_DIFFERENCE(command, difference) {command, difference},
#include "ChangedDifferences.def"
#undef CHANGED_DIFFERENCE
};

// What a renamed owner answers otherwise under its new name than under its
// old one before, as the rename test reports it.
const std::string kAsRenamed = "as renamed: ";

// The table's rows of the command: those of the rename test, which begin
// so, or the others.
std::set<std::string> OpenDifferences(const std::string& command, bool asRenamed)
{
    std::set<std::string> open;
    for (const OpenDifference& row : kOpenDifferences)
        if (command == row.command && (std::string(row.difference).rfind(kAsRenamed, 0) == 0) == asRenamed)
            open.insert(row.difference);
    return open;
}

// Each difference found that the table does not hold fails, and each row
// of the table not found.
void CheckDifferences(const std::vector<std::string>& found, const std::set<std::string>& open, const char* what)
{
    std::set<std::string> seen;
    for (const std::string& difference : found)
    {
        seen.insert(difference);
        if (open.count(difference) == 0)
            ADD_FAILURE() << what << difference;
    }
    for (const std::string& difference : open)
        if (seen.count(difference) == 0)
            ADD_FAILURE() << "the library answers as it should now; drop the row: " << difference;
}

class ChangedLibrary : public testing::TestWithParam<Command>
{
};

// A library changed by a command and stored as a table store stores it
// is read back as the library the command left: every getter, engine
// query and commission record of the stored text answers as the live
// changed library did, so a question the command did not touch answers
// as before it. The live library is asked only after the command (the
// hub reads its caches of a client's records when first asked) and after
// it is stored: a few of the engine's calls among the questions set what
// they ask, on either library alike. The stored text, read, rendered and
// read again, answers as itself.
TEST_P(ChangedLibrary, IsStoredAsTheLibraryTheCommandLeft)
{
    const Command& command = GetParam();
    SCOPED_TRACE(Asked(command));
    const std::string text = ReadWhole(kCases / "hub_fixtures" / command.library);
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
    ASSERT_TRUE(ChangeLibrary(command));
    const std::string rendered = Rendering();
    // The names of the library before the command and after it, and those
    // its arguments give: an owner the command made, renamed or removed is
    // asked about under its old name and its new one.
    Names names = NamesOf(text);
    AddNamesOf(names, rendered);
    AddNamesAmong(names, command.args);
    const std::vector<Question> questions = QuestionsOf(names, kCases);
    const std::vector<std::string> changed = Answers(kFirm, questions, names);
    EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);

    const std::vector<std::string> stored = AnswersOfText(rendered, questions, names);
    CheckDifferences(Differences(changed, stored, questions, names), OpenDifferences(Asked(command), false),
                     "the stored library answers otherwise than the live one: ");

    const std::string again = RenderingOfText(rendered);
    EXPECT_EQ(again, rendered) << "the stored text renders as other bytes";
    const std::vector<std::string> readAgain = AnswersOfText(again, questions, names);
    for (const std::string& difference : Differences(stored, readAgain, questions, names))
        ADD_FAILURE() << "the stored text rendered answers otherwise: " << difference;
}

// One case a command, so that the commands run apart and side by side;
// the name keeps the row's place among the commands of its library.
std::string CommandName(const testing::TestParamInfo<Command>& info)
{
    std::string name = std::to_string(info.index) + "_" + info.param.library + "_" + info.param.call;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, ChangedLibrary, testing::ValuesIn(Commands()), CommandName);

// ---- A rename

// The commands that give an owner another name: the old name and the new
// one their arguments.
std::vector<Command> Renames()
{
    std::vector<Command> renames;
    for (const Command& command : Commands())
        if (command.call.rfind("Rename", 0) == 0 && command.args.size() == 2)
            renames.push_back(command);
    return renames;
}

class RenamedOwner : public testing::TestWithParam<Command>
{
};

// An owner renamed and stored is the owner it was under its new name: the
// stored library answers each question about the new name as the library
// before the rename answered it about the old one (the owner's name in an
// answer read as the other), a question about the old name as one about
// the new name before (a name it did not hold), and every other question
// as before. What the owner's records hold under its name (its volume
// commissions, its sets, its scale) goes with the name or is seen here.
TEST_P(RenamedOwner, AnswersUnderItsNewNameAsUnderItsOldOne)
{
    const Command& command = GetParam();
    SCOPED_TRACE(Asked(command));
    const std::string& from = command.args[0];
    const std::string& to = command.args[1];
    const std::string text = ReadWhole(kCases / "hub_fixtures" / command.library);
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
    ASSERT_TRUE(ChangeLibrary(command));
    const std::string rendered = Rendering();
    EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);

    Names names = NamesOf(text);
    AddNamesOf(names, rendered);
    AddNamesAmong(names, command.args);
    const Names renamed = Swapped(names, from, to);
    const std::vector<Question> questions = QuestionsAbout(names, kCases);
    const std::vector<Question> renamedQuestions = QuestionsAbout(renamed, kCases);
    ASSERT_EQ(questions.size(), renamedQuestions.size());
    const std::vector<std::string> before = AnswersOfText(text, questions, names);
    const std::vector<std::string> after = AnswersOfText(rendered, renamedQuestions, renamed);
    ASSERT_EQ(before.size(), after.size());
    // A name of digits is also a number in an answer (a limit, a rate),
    // which the rename leaves: there the answer as it was stands too.
    const auto digits = [](const std::string& name) {
        return std::all_of(name.begin(), name.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    const bool numbers = digits(from) || digits(to);
    std::vector<std::string> found;
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        // The renamed owner takes its place among names in order.
        const std::string expected = Swapped(before[i], from, to);
        if (ItemsInOrder(after[i]) != ItemsInOrder(expected) && !(numbers && after[i] == before[i]))
            found.push_back(kAsRenamed + Label(renamedQuestions, renamed, i) + ": " + expected + " -> " + after[i]);
    }
    CheckDifferences(found, OpenDifferences(Asked(command), true),
                     "the renamed library answers otherwise than the library before it: ");
}

INSTANTIATE_TEST_SUITE_P(EveryRename, RenamedOwner, testing::ValuesIn(Renames()), CommandName);

} // namespace
