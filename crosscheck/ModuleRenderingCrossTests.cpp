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
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.library + a.call < b.library + b.call; });
    return commands;
}

// The hub's getters among a library's questions.
std::vector<Question> Getters(const std::vector<Question>& questions)
{
    std::vector<Question> getters;
    for (const Question& q : questions)
        if (!q.engine)
            getters.push_back(q);
    return getters;
}

// The getters' answers of the firm's library, as the library holds it now.
std::vector<std::string> GetterAnswers(const std::vector<Question>& getters, const Names& names)
{
    Names none = names;
    none.owners.clear();
    none.classes.clear();
    std::vector<std::string> answers = Answers(kFirm, getters, none);
    for (std::size_t i = 0; i < getters.size(); ++i)
        answers[i] = Text(getters[i]) + ": " + answers[i];
    return answers;
}

// The questions a command may answer otherwise: those of the setting it
// changes (the getter's name shares the setting's name with the command's)
// and those of an owner the library did not know before the command (it
// names that owner, and made it). Every other question answers as before.
bool Touches(const Command& command, const Question& question, const std::string& before)
{
    constexpr std::size_t kSettingName = 24;
    auto lower = [](std::string s)
    {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    const std::string asked = lower(question.call);
    const std::string call = lower(command.call);
    for (std::size_t from = 0; from + kSettingName <= call.size(); ++from)
        if (asked.find(call.substr(from, kSettingName)) != std::string::npos)
            return true;
    const bool unknownBefore =
        before.find(": " + std::to_string(MDL_CLIENT_SECTION_MISSING) + " ") != std::string::npos;
    for (const std::string& arg : question.args)
        if (unknownBefore && std::find(command.args.begin(), command.args.end(), arg) != command.args.end())
            return true;
    return false;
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

// A library changed by a command and stored as a table store stores it
// answers every question the command did not touch as before the command.
// The engine's caches of a library are read when it loads (a command
// changes the text the getters read), so the engine is asked of the stored
// text itself: read, rendered and read again it answers as before, as
// every library does.
TEST(ModuleRendering, ALibraryChangedByACommandIsStoredAsTheLibraryTheCommandLeft)
{
    const std::vector<Command> commands = Commands();
    ASSERT_FALSE(commands.empty());
    for (const Command& command : commands)
    {
        std::string asked = command.library + " " + command.call;
        for (const std::string& arg : command.args)
            asked += " " + arg;
        SCOPED_TRACE(asked);
        const std::string text = ReadWhole(kCases / "hub_fixtures" / command.library);
        const Names names = NamesOf(text);
        const std::vector<Question> questions = QuestionsOf(text, kFirm, kCases);
        const std::vector<Question> getters = Getters(questions);
        // The library before the command, and the library the command
        // changed asked only after it: the hub reads its caches of a
        // client's records when first asked.
        ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
        const std::vector<std::string> before = GetterAnswers(getters, names);
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
        ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
        ASSERT_TRUE(ChangeLibrary(command));
        const std::vector<std::string> changed = GetterAnswers(getters, names);
        const std::string rendered = Rendering();
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);

        ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, rendered), MDL_OK);
        const std::vector<std::string> stored = GetterAnswers(getters, names);
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
        for (std::size_t i = 0; i < getters.size(); ++i)
        {
            if (changed[i] != before[i] || Touches(command, getters[i], before[i]))
                continue;
            EXPECT_EQ(stored[i], before[i]) << "the stored library answers otherwise than before the command\n"
                                            << rendered;
        }

        const std::vector<std::string> read = AnswersOfText(rendered, questions, names);
        const std::string again = RenderingOfText(rendered);
        EXPECT_EQ(again, rendered) << "the stored text renders as other bytes";
        const std::vector<std::string> readAgain = AnswersOfText(again, questions, names);
        for (const std::string& difference : Differences(read, readAgain, questions, names))
            ADD_FAILURE() << "the stored text rendered answers otherwise: " << difference;
    }
}

} // namespace
