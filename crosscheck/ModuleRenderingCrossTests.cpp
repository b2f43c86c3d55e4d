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
// A library changed through one command of each kind and rendered then
// answers every question the command left alone as before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EngineQueryInvoker.h"
#include "FirmManager.h"
#include "TIniParser.h"
#include "TIniSettingCacheClientComm.h"
#include "tests/HubCaseText.h"

namespace
{
namespace fs = std::filesystem;

const char kFirm[] = "RENDER";
const fs::path kRoot = CROSS_ROOT;
const fs::path kCases = kRoot / "dealer-library/commands/tests";

using HubCaseText::Split;
using HubCaseText::Trimmed;

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- The questions

// The argument shapes of every hub call, as its row lists them.
struct HubCallRow
{
    const char* name;
    const char* shapes;
};
const HubCallRow kHubCalls[] = {
#define HUB_CALL(name, ...) {#name, #__VA_ARGS__},
#define HUB_CALL_SWAPPED(name, s1, s2) HUB_CALL(name, s2, s1)
#include "HubCalls.def"
#undef HUB_CALL_SWAPPED
#undef HUB_CALL
};

struct Question
{
    bool engine = false;
    std::string call;
    std::vector<std::string> args;
};

std::string Text(const Question& q)
{
    std::string text = q.call;
    for (const std::string& arg : q.args)
        text += " " + arg;
    return text;
}

// The names a library's questions ask about: its clients and templates,
// the classes it names and a few securities.
struct Names
{
    std::vector<std::string> owners;
    std::vector<std::string> classes;
    std::vector<std::string> all;
};

void AddOnce(std::vector<std::string>& list, const std::string& name, std::size_t cap)
{
    if (!name.empty() && list.size() < cap && std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

Names NamesOf(const std::string& text)
{
    Names names;
    TIniParser parser;
    parser.InitFromText(text, ';');
    for (const auto& [name, section] : parser.GetSections())
    {
        if (name.size() > 2 && (name[0] == 'c' || name[0] == 'C') && (name[1] == 'l' || name[1] == 'L'))
            AddOnce(names.owners, name.substr(2, name.find('_') - 2), 8);
        if (name.rfind("tp", 0) == 0)
            AddOnce(names.owners, name.substr(2, name.find('_') - 2), 8);
        for (const auto& [key, value] : section)
        {
            const std::string upper = [](std::string k)
            {
                for (char& c : k)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                return k;
            }(std::string(key));
            if (upper == "CLIENTS" || upper == "TPNAME")
                for (const std::string& item : Split(std::string(value), ","))
                    AddOnce(names.owners, item, 8);
            if (upper == "CLASSES")
                for (const std::string& item : Split(std::string(value), ","))
                    if (item.find('<') == std::string::npos)
                        AddOnce(names.classes, item, 4);
        }
    }
    for (const char* code : {"TQBR", "SPBFUT", "CETS", "EQBR"})
        AddOnce(names.classes, code, 8);
    names.all = names.owners;
    for (const std::string& code : names.classes)
        AddOnce(names.all, code, 16);
    for (const char* code : {"SBER", "SI"})
        AddOnce(names.all, code, 18);
    AddOnce(names.all, "C1", 19);
    return names;
}

// At most this many argument lists a call, spread over all of its lists.
constexpr std::size_t kListsACall = 12;

void AddQuestions(std::vector<Question>& out, bool engine, const std::string& call,
                  const std::vector<std::vector<std::string>>& pools)
{
    std::size_t total = 1;
    for (const auto& pool : pools)
        total *= pool.size();
    const std::size_t asked = std::min(total, kListsACall);
    for (std::size_t i = 0; i < asked; ++i)
    {
        // Steps of a prime through the lists, so that every position
        // varies among the lists asked.
        std::size_t index = (i * 7919) % total;
        Question q{engine, call, {}};
        for (const auto& pool : pools)
        {
            q.args.push_back(pool[index % pool.size()]);
            index /= pool.size();
        }
        out.push_back(q);
    }
}

// The getters: every hub call that reads ("Get", "Is"), its plain inputs
// taken from the names, its outputs real.
void AddGetterQuestions(std::vector<Question>& out, const Names& names)
{
    for (const HubCallRow& row : kHubCalls)
    {
        const std::string name = row.name;
        if (name.rfind("Get", 0) != 0 && name.rfind("Is", 0) != 0)
            continue;
        std::vector<std::vector<std::string>> pools;
        bool plain = true;
        bool outputs = false;
        for (const std::string& shape : Split(row.shapes, ","))
        {
            if (shape.rfind("Out", 0) == 0)
            {
                outputs = true;
                continue;
            }
            // An input after an output: not a shape this table takes.
            if (outputs)
                plain = false;
            if (shape == "InText")
                pools.push_back(names.all);
            else if (shape == "InInt")
                pools.push_back({"0", "1", "2"});
            else if (shape == "InBool")
                pools.push_back({"0", "1"});
            else if (shape == "InDouble")
                pools.push_back({"0", "1"});
            else if (shape == "InChar")
                pools.push_back({"A"});
            else if (!shape.empty())
                plain = false;
        }
        if (plain)
            AddQuestions(out, false, name, pools);
    }
}

// What each position of an engine query reads: found once, on an empty
// library, by the tokens that read there.
struct EngineShape
{
    std::string name;
    std::vector<std::string> base;
    std::vector<bool> named;
    std::vector<bool> numeric;
};

const std::vector<EngineShape>& EngineShapes()
{
    static const std::vector<EngineShape> shapes = []
    {
        std::vector<EngineShape> found;
        EXPECT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, "[General]\nA=1\n"), MDL_OK);
        const std::vector<std::string> tokens = {"1", "none", "null", "1,2,3,4"};
        for (const auto& [name, count] : DL::EngineQueryRows())
        {
            if (count > 7)
                continue;
            std::string answer;
            std::vector<std::string> args(count);
            bool read = false;
            std::size_t combos = 1;
            for (std::size_t i = 0; i < count; ++i)
                combos *= tokens.size();
            // Every combination of the tokens in order: the first that
            // reads takes "1" wherever it can.
            for (std::size_t c = 0; c < combos && !read; ++c)
            {
                std::size_t index = c;
                for (std::size_t i = count; i-- > 0;)
                {
                    args[i] = tokens[index % tokens.size()];
                    index /= tokens.size();
                }
                read = DL::InvokeEngineQuery(name, kFirm, args, answer);
            }
            if (!read)
                continue;
            EngineShape shape{name, args, std::vector<bool>(count), std::vector<bool>(count)};
            for (std::size_t i = 0; i < count; ++i)
            {
                std::vector<std::string> probe = args;
                probe[i] = "TQBR";
                shape.named[i] = DL::InvokeEngineQuery(name, kFirm, probe, answer);
                probe[i] = "2";
                shape.numeric[i] = !shape.named[i] && DL::InvokeEngineQuery(name, kFirm, probe, answer);
            }
            found.push_back(shape);
        }
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
        return found;
    }();
    return shapes;
}

void AddEngineQuestions(std::vector<Question>& out, const Names& names)
{
    for (const EngineShape& shape : EngineShapes())
    {
        std::vector<std::vector<std::string>> pools;
        for (std::size_t i = 0; i < shape.base.size(); ++i)
        {
            if (shape.named[i])
                pools.push_back(names.all);
            else if (shape.numeric[i])
                pools.push_back({shape.base[i], "0", "2"});
            else
                pools.push_back({shape.base[i]});
        }
        AddQuestions(out, true, shape.name, pools);
    }
}

// The read-only questions of the module's case tables, each once.
void AddCaseQuestions(std::vector<Question>& out)
{
    std::set<std::string> seen;
    for (const auto& entry : fs::directory_iterator(kCases))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("hub_cases", 0) != 0 || entry.path().extension() != ".txt")
            continue;
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line))
        {
            if (Trimmed(line).empty() || line[0] == '#')
                continue;
            const std::vector<std::string> fields = Split(line, "|");
            if (fields.size() != 6 || fields[0] == "-")
                continue;
            Question q{DL::IsEngineQuery(fields[1]), fields[1], {}};
            if (fields[2] != "-")
                q.args = Split(fields[2], " ");
            if (std::find(q.args.begin(), q.args.end(), "null") != q.args.end())
                continue;
            if ((q.call.rfind("Get", 0) == 0 || q.engine) && seen.insert(Text(q)).second)
                out.push_back(q);
        }
    }
}

std::vector<Question> QuestionsOf(const std::string& text)
{
    const Names names = NamesOf(text);
    std::vector<Question> questions;
    AddCaseQuestions(questions);
    AddGetterQuestions(questions, names);
    AddEngineQuestions(questions, names);
    return questions;
}

// ---- The answers

std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

template <class Map>
std::string Rates(const Map& map)
{
    std::string text = "{";
    for (const auto& [key, value] : map)
        text += key + "=" + Number(value) + ",";
    return text + "}";
}

// The commission record the hub resolves for a client on a class.
std::string CommissionRecord(const std::string& client, const std::string& classCode)
{
    DL::TInfoStorage* storage = m_firmManager.GetInfoStorage(kFirm);
    if (storage == nullptr)
        return "no library";
    DL::TClientSettingsData context({}, -1, client.c_str(), 0);
    const DL::TClientCommSettings r =
        storage->ClientCommSettings(context, client.c_str(), classCode.c_str(), {}, false);
    std::string text =
        "type " + std::to_string(r.m_commissionType) + " classes " + std::to_string(r.m_hasClassCommissions) + " tp " +
        r.m_tpName + " board " + r.m_scaleBoard + " jump " + std::to_string(r.m_commScaleJump) + " scale " +
        Number(r.m_commScale.minVolume) + "," + Number(r.m_commScale.minValue) + "," + Number(r.m_commScale.maxValue) +
        "," + Number(r.m_commScale.tradeCommission) + "," + std::to_string(r.m_commScale.considerRepoTerm) + " steps";
    for (const auto& [volume, rate] : r.m_commScale.scale)
        text += " " + Number(volume) + ":" + Number(rate);
    text += " flags " + std::to_string(r.m_ignoreUserCommission) + std::to_string(r.m_roundScaleCommissionOnDayValue) +
            std::to_string(r.m_commissionFlag) + std::to_string(r.m_repoBrokerCommissionInherited) +
            std::to_string(r.m_tpScaleSectionExists) + " broker " + Number(r.m_brokerCommission) + " repo " +
            Number(r.m_repoBrokerCommission) + " trade " + Number(r.m_tradeCommission) + " one " +
            Number(r.m_oneSecCommission) + " lot " + Number(r.m_tradeLotCommission) + " fixed " +
            Rates(r.m_boardComm.fixed) + " bytrade " + Rates(r.m_boardComm.trade) + " byone " +
            Rates(r.m_boardComm.oneSec) + " bylot " + Rates(r.m_boardComm.tradeLot) + " min";
    for (const auto& [code, quantity] : r.m_minOrderQuantities)
        text += " " + code + "=" + std::to_string(quantity);
    text += " volume " + std::to_string(r.m_volumeBasedCommission == nullptr ? 0 : r.m_volumeBasedCommission->size());
    return text;
}

// The answers of the library loaded from the firm's text.
std::vector<std::string> Answers(const std::vector<Question>& questions, const Names& names)
{
    std::vector<std::string> answers;
    answers.reserve(questions.size() + names.owners.size() * names.classes.size());
    for (const Question& q : questions)
    {
        int32_t code = 0;
        std::string out;
        if (q.engine)
        {
            if (!DL::InvokeEngineQuery(q.call, kFirm, q.args, out))
                out = "(does not read)";
        }
        else
        {
            std::vector<void*> handed;
            if (!DL::InvokeHubCall(q.call, kFirm, q.args, code, out, &handed))
                out = "(does not read)";
            for (void* block : handed)
            {
                void* holder = block;
                MDL_FreeMemory(kFirm, &holder);
            }
        }
        answers.push_back(std::to_string(code) + " " + out);
    }
    std::vector<std::string> owners = names.owners;
    owners.push_back("C1");
    for (const std::string& client : owners)
        for (const std::string& classCode : names.classes)
            answers.push_back(CommissionRecord(client, classCode));
    return answers;
}

std::vector<std::string> AnswersOfText(const std::string& text, const std::vector<Question>& questions,
                                       const Names& names)
{
    EXPECT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
    std::vector<std::string> answers = Answers(questions, names);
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

std::string Label(const std::vector<Question>& questions, const Names& names, std::size_t i)
{
    if (i < questions.size())
        return Text(questions[i]);
    i -= questions.size();
    std::vector<std::string> owners = names.owners;
    owners.push_back("C1");
    return "commission record " + owners[i / names.classes.size()] + " " + names.classes[i % names.classes.size()];
}

// ---- The libraries

struct Library
{
    std::string name;
    std::string text;
};

void AddFiles(std::vector<Library>& libraries, const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths)
        libraries.push_back({fs::relative(path, kRoot).string(), ReadWhole(path)});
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

std::vector<std::string> Differences(const std::vector<std::string>& before, const std::vector<std::string>& after,
                                     const std::vector<Question>& questions, const Names& names)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i])
            found.push_back(Label(questions, names, i) + ": " + before[i] + " -> " + after[i]);
    return found;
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
        const std::vector<Question> questions = QuestionsOf(library.text);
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
            EXPECT_EQ(stored, rendered) << "the store and the rendering are two texts";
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
    for (const auto& entry : fs::directory_iterator(kCases))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("hub_cases", 0) != 0 || entry.path().extension() != ".txt")
            continue;
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line))
        {
            if (Trimmed(line).empty() || line[0] == '#')
                continue;
            const std::vector<std::string> fields = Split(line, "|");
            if (fields.size() != 6 || fields[0] == "-" || fields[3] != "0" || fields[5] == "unchanged")
                continue;
            if (fields[1].rfind("Get", 0) == 0 || DL::IsEngineQuery(fields[1]))
                continue;
            Command c{fields[0], fields[1], {}};
            if (fields[2] != "-")
                c.args = Split(fields[2], " ");
            commands.push_back(c);
        }
    }
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.library + a.call < b.library + b.call; });
    return commands;
}

TEST(ModuleRendering, ALibraryChangedByACommandAnswersAsBeforeWhereTheCommandLeftIt)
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
        const std::vector<Question> questions = QuestionsOf(text);
        ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
        const std::vector<std::string> before = Answers(questions, names);
        int32_t code = 0;
        std::string out;
        std::vector<void*> handed;
        ASSERT_TRUE(DL::InvokeHubCall(command.call, kFirm, command.args, code, out, &handed));
        for (void* block : handed)
        {
            void* holder = block;
            MDL_FreeMemory(kFirm, &holder);
        }
        ASSERT_EQ(code, MDL_OK);
        const std::vector<std::string> changed = Answers(questions, names);
        const std::string rendered = Rendering();
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
        const std::vector<std::string> stored = AnswersOfText(rendered, questions, names);
        for (std::size_t i = 0; i < before.size(); ++i)
        {
            // What the command changed answers as the changed library does.
            if (changed[i] != before[i])
                continue;
            EXPECT_EQ(stored[i], before[i]) << Label(questions, names, i) << " was not changed by the command\n"
                                            << rendered;
        }
    }
}

} // namespace
