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
// A library changed through one command of each kind and stored is read
// as the library the command left.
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

// A firm of 10,000 clients, each with settings of its own, and their
// templates.
std::string ManyClients(bool withTemplates)
{
    std::string text = "[General]\nUseCommissionScale=1\nCommissionScaleJump=1\n[CommissionScale]\n0=0.1\n"
                       "1000000=0.05\n[Commission]\nBroker=0.07\n";
    if (withTemplates)
        text += "[clT1_Client_Template]\nClients=C1,C2,C3\nCommissionType=3\nTradeCommission=0.25\n"
                "[clM1_Margin_Template]\nClients=C4,C5\nBaseDiscCoeff=0.5\n";
    for (int i = 0; i < 10000; ++i)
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
    libraries.push_back({"10,000 clients", ManyClients(false)});
    libraries.push_back({"10,000 clients and templates", ManyClients(true)});
    return libraries;
}

// A text the module can load: the store refuses the others, and the
// rendering of a library never made is not asked for.
bool Loads(const std::string& text)
{
    try
    {
        const bool loaded = MDL_LoadSettingsForFirmFromText(kFirm, text) == MDL_OK;
        MDL_FinishWorkWithFirm(kFirm);
        return loaded;
    }
    catch (...)
    {
        MDL_FinishWorkWithFirm(kFirm);
        return false;
    }
}

TEST(ModuleRendering, EveryLibraryRenderedIsReadAsTheLibraryItWasAndRendersAgainAsItself)
{
    std::size_t differing = 0;
    for (const Library& library : Libraries())
    {
        SCOPED_TRACE(library.name);
        if (!Loads(library.text))
            continue;
        const Names names = NamesOf(library.text);
        const std::vector<Question> questions = QuestionsOf(library.text, kFirm, kCases);
        const std::vector<std::string> before = AnswersOfText(library.text, questions, names);
        const std::string rendered = RenderingOfText(library.text);
        const std::vector<std::string> after = AnswersOfText(rendered, questions, names);
        const std::vector<std::string> differences = Differences(before, after, questions, names);
        for (const std::string& difference : differences)
            ADD_FAILURE() << "the rendering answers otherwise: " << difference;
        differing += differences.empty() ? 0 : 1;
        EXPECT_EQ(RenderingOfText(rendered), rendered) << "a second rendering gives other bytes";
        // The store of the text keeps the library's rendering; a text the
        // store refuses (one it can read no section of) is stored by none.
        std::string stored = library.text;
        if (MDL_NormaliseSettingsText(stored) == MDL_OK)
        {
            EXPECT_EQ(stored, rendered) << "the store and the rendering are two texts";
        }
    }
    std::printf("libraries whose rendering answers otherwise: %zu\n", differing);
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

std::set<std::string> OpenDifferences(const std::string& command)
{
    std::set<std::string> open;
    for (const OpenDifference& row : kOpenDifferences)
        if (command == row.command)
            open.insert(row.difference);
    return open;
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
    const Names names = NamesOf(text);
    const std::vector<Question> questions = QuestionsOf(text, kFirm, kCases);
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
    ASSERT_TRUE(ChangeLibrary(command));
    const std::string rendered = Rendering();
    const std::vector<std::string> changed = Answers(kFirm, questions, names);
    EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);

    const std::vector<std::string> stored = AnswersOfText(rendered, questions, names);
    const std::set<std::string> open = OpenDifferences(Asked(command));
    std::set<std::string> seen;
    for (const std::string& difference : Differences(changed, stored, questions, names))
    {
        seen.insert(difference);
        if (open.count(difference) == 0)
            ADD_FAILURE() << "the stored library answers otherwise than the live one: " << difference;
    }
    for (const std::string& difference : open)
        if (seen.count(difference) == 0)
            ADD_FAILURE() << "the live library answers as its stored text now; drop the row: " << difference;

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

} // namespace
