// The hub calls' case tables (hub_cases*.txt) over the fixture libraries,
// run through the real MDL_ calls and again through the dlhub_probe
// program, and the fixtures' save-load-save identity.
#include "EngineQueryInvoker.h"
#include "FirmManager.h"
#include "HubCaseText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace
{
const std::filesystem::path kFixtures = HUB_FIXTURES_DIR;
const char kFirm[] = "CASES";

struct Case
{
    int line = 0;
    std::string library;
    std::string call;
    std::vector<std::string> args;
    int32_t code = 0;
    std::string out;
    std::string saved;
    std::string file = "hub_cases.txt";
};

using HubCaseText::Split;
using HubCaseText::Trimmed;

// The case files: hub_cases.txt, then one file a settings family
// (hub_cases_<family>.txt) in name order.
std::vector<std::filesystem::path> CaseFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures.parent_path()))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("hub_cases_", 0) == 0 && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    files.insert(files.begin(), kFixtures.parent_path() / "hub_cases.txt");
    return files;
}

void ReadCases(const std::filesystem::path& path, std::vector<Case>& cases)
{
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        ++number;
        if (Trimmed(line).empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = Split(line, "|");
        EXPECT_EQ(fields.size(), 6u) << path.filename().string() << " line " << number;
        if (fields.size() != 6)
            continue;
        Case c;
        c.line = number;
        c.library = fields[0];
        c.call = fields[1];
        if (fields[2] != "-")
            c.args = Split(fields[2], " ");
        c.code = std::stoi(fields[3]);
        c.out = fields[4] == "-" ? "" : fields[4];
        c.saved = fields[5];
        c.file = path.filename().string();
        cases.push_back(c);
    }
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const std::filesystem::path& path : CaseFiles())
        ReadCases(path, cases);
    return cases;
}

std::string Saved()
{
    char* text = nullptr;
    if (MDL_SaveSettingsToMemory(kFirm, &text) != MDL_OK)
        return "(no library)";
    const std::string copy = text;
    void* holder = text;
    MDL_FreeMemory(kFirm, &holder);
    return copy;
}

// The lines of a saved text, CR dropped.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void ExpectSaved(const Case& c, const std::string& before, const std::string& after)
{
    if (c.saved == "unchanged")
    {
        EXPECT_EQ(after, before);
        return;
    }
    const std::vector<std::string> lines = Lines(after);
    for (const std::string& expected : Split(c.saved, " ; "))
    {
        const bool absent = !expected.empty() && expected[0] == '!';
        const std::string wanted = absent ? expected.substr(1) : expected;
        const bool found = std::find(lines.begin(), lines.end(), wanted) != lines.end();
        EXPECT_EQ(found, !absent) << wanted << " in\n" << after;
    }
}

struct Answer
{
    int32_t code = -1;
    std::string out;
    bool operator==(const Answer&) const = default;
};

// An engine query of the storage asked as the case table's rows ask it:
// code 0 when it was asked, its answer as what it handed out; it hands out
// no block, so the registry holds as many as before.
Answer RunEngineQuery(const std::string& query, const std::vector<std::string>& args, bool* leaked)
{
    const std::size_t held = DL::HubRegisteredBlocks(kFirm);
    Answer answer;
    EXPECT_TRUE(DL::InvokeEngineQuery(query, kFirm, args, answer.out)) << query << " does not read its arguments";
    answer.code = MDL_OK;
    if (leaked != nullptr)
        *leaked = DL::HubRegisteredBlocks(kFirm) > held;
    return answer;
}

// Runs a call on the firm and hands every block it handed out back through
// MDL_FreeMemory; leaked, when given, is set when the registry then holds
// more blocks than before the call.
Answer RunCall(const std::string& call, const std::vector<std::string>& args, bool* leaked = nullptr)
{
    if (DL::IsEngineQuery(call))
        return RunEngineQuery(call, args, leaked);
    const std::size_t held = DL::HubRegisteredBlocks(kFirm);
    Answer answer;
    std::vector<void*> handed;
    EXPECT_TRUE(DL::InvokeHubCall(call, kFirm, args, answer.code, answer.out, &handed)) << call;
    for (void* block : handed)
    {
        void* holder = block;
        EXPECT_EQ(MDL_FreeMemory(kFirm, &holder), MDL_OK) << call << " hands out a block the registry does not hold";
        EXPECT_EQ(holder, nullptr);
    }
    if (leaked != nullptr)
        *leaked = DL::HubRegisteredBlocks(kFirm) > held;
    return answer;
}

// The setting a call reads or edits: its name without the verb and the
// prepositions, so "SetXToGlobal" and "GetXFromGlobal" share "XGlobal".
std::string Setting(const std::string& call)
{
    static const std::regex verb("^(Get|Set|Add|Remove|Move|Rename)");
    static const std::regex preposition("(To|From)(?=[A-Z])");
    return std::regex_replace(std::regex_replace(call, verb, ""), preposition, "");
}

bool IsReadBack(const Case& c)
{
    return c.library != "-" && c.call.rfind("Get", 0) == 0;
}

// The getters of the table that read back what an edit of the library
// changes: those of the same library and setting.
std::vector<const Case*> ReadBacksOf(const Case& edit, const std::vector<Case>& cases)
{
    std::vector<const Case*> getters;
    const std::string setting = Setting(edit.call);
    for (const Case& c : cases)
        if (IsReadBack(c) && c.library == edit.library && Setting(c.call) == setting)
            getters.push_back(&c);
    return getters;
}

std::vector<Answer> Answers(const std::vector<const Case*>& getters)
{
    std::vector<Answer> answers;
    for (const Case* getter : getters)
        answers.push_back(RunCall(getter->call, getter->args));
    return answers;
}

// The probe's whole output for a case.
std::string Probe(const Case& c, int& status)
{
    std::string command = std::string(DLHUB_PROBE) + " " + (kFixtures / c.library).string() + " " + c.call;
    for (const std::string& arg : c.args)
        command += " '" + arg + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    if (pipe == nullptr)
    {
        status = -1;
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), read);
    status = ::pclose(pipe);
    return output;
}
} // namespace

TEST(HubCases, EveryCaseThroughTheFunctionLayer)
{
    const std::vector<Case> cases = Cases();
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file + " line " + std::to_string(c.line) + ": " + c.call);
        if (c.library != "-")
        {
            ASSERT_EQ(MDL_LoadSettingsForFirm(kFirm, (kFixtures / c.library).c_str(), 1), MDL_OK);
        }
        const std::string before = Saved();
        const Answer answer = RunCall(c.call, c.args);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.out, c.out);
        const std::string after = Saved();
        ExpectSaved(c, before, after);
        // A refusal changes nothing.
        if (answer.code != MDL_OK)
        {
            EXPECT_EQ(after, before) << "refused with " << answer.code;
        }
        // The saved text of an edit comes back as saved.
        if (answer.code == MDL_OK && c.library != "-" && after != before)
        {
            ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, after), MDL_OK);
            EXPECT_EQ(Saved(), after) << "the saved text does not come back as saved";
        }
        if (c.library != "-")
        {
            EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
        }
    }
}

// What an edit leaves reads back the same from its saved text: the table's
// getters of the same library and setting answer as before save and reload.
TEST(HubCases, EditsReadBackTheSameAfterSaveAndReload)
{
    const std::vector<Case> cases = Cases();
    for (const Case& c : cases)
    {
        if (c.library == "-" || IsReadBack(c) || c.code != MDL_OK)
            continue;
        const std::vector<const Case*> getters = ReadBacksOf(c, cases);
        if (getters.empty())
            continue;
        SCOPED_TRACE(c.file + " line " + std::to_string(c.line) + ": " + c.call);
        ASSERT_EQ(MDL_LoadSettingsForFirm(kFirm, (kFixtures / c.library).c_str(), 1), MDL_OK);
        ASSERT_EQ(RunCall(c.call, c.args).code, MDL_OK);
        const std::vector<Answer> edited = Answers(getters);
        ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, Saved()), MDL_OK);
        const std::vector<Answer> reloaded = Answers(getters);
        for (std::size_t i = 0; i < getters.size(); ++i)
            EXPECT_EQ(reloaded[i], edited[i])
                << "after reload, " << getters[i]->file << " line " << getters[i]->line << ": " << getters[i]->call
                << " answers " << reloaded[i].code << " " << reloaded[i].out << " instead of " << edited[i].code << " "
                << edited[i].out;
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
    }
}

// What a call hands out comes back whole through MDL_FreeMemory: no block
// stays registered after the call's own are handed back, so a call keeps no
// working copy and a record's nested lists go back with it.
TEST(HubCases, EveryHandedBlockGoesBackThroughFreeMemory)
{
    std::set<std::string> leaking;
    for (const Case& c : Cases())
    {
        if (c.library == "-")
            continue;
        SCOPED_TRACE(c.file + " line " + std::to_string(c.line) + ": " + c.call);
        ASSERT_EQ(MDL_LoadSettingsForFirm(kFirm, (kFixtures / c.library).c_str(), 1), MDL_OK);
        bool leaked = false;
        RunCall(c.call, c.args, &leaked);
        if (leaked)
            leaking.insert(c.call);
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
    }
    std::string names;
    for (const std::string& name : leaking)
        names += "  " + name + "\n";
    EXPECT_TRUE(leaking.empty()) << "calls that leave blocks registered:\n" << names;
}

// Every call of the function layer is named by a row of the case table.
TEST(HubCases, EveryCallHasACase)
{
    std::set<std::string> named;
    for (const Case& c : Cases())
        named.insert(c.call);
    std::string missing;
    for (const std::string& name : DL::HubCallNames())
        if (!named.contains(name))
            missing += "  " + name + "\n";
    EXPECT_TRUE(missing.empty()) << "calls that no case row names:\n" << missing;
}

// Every engine query of the storage (each overload by its parameter
// count) is named by a row of the case table.
TEST(HubCases, EveryEngineQueryHasACase)
{
    std::set<std::pair<std::string, std::size_t>> named;
    for (const Case& c : Cases())
        named.emplace(c.call, c.args.size());
    std::string missing;
    for (const auto& [name, count] : DL::EngineQueryRows())
        if (!named.contains({name, count}))
            missing += "  " + name + " (" + std::to_string(count) + " arguments)\n";
    EXPECT_TRUE(missing.empty()) << "engine queries that no case row names:\n" << missing;
}

// An engine query is asked only with arguments it can read: an unknown
// name, a count no overload takes, a text where a number belongs or a firm
// without a library asks nothing.
TEST(HubCases, AnEngineQueryIsNotAskedWithWhatItCannotRead)
{
    struct Refused
    {
        const char* query;
        std::vector<std::string> args;
    };
    const std::vector<Refused> refused = {
        {"NoSuchQuery", {}},
        {"GetClientCodeFromFutTrdAcc", {"F1", "A1", "X"}},
        {"IsLastLimitKind", {"C1", "two"}},
        {"GetClientTemplateLeverage", {"C1", "0", "1.5x"}},
        {"IsSecurityTimeTrdaccRestrictedForUnitTests", {"CLS1", "SEC1", "ACC1", "25:00"}},
        {"ClientLimitKinds", {"C1/x"}},
    };
    std::string answer;
    EXPECT_FALSE(DL::InvokeEngineQuery("IsEDPSectionsExists", kFirm, {}, answer)) << "no library is filed";
    ASSERT_EQ(MDL_LoadSettingsForFirm(kFirm, (kFixtures / "engine-queries.ini").c_str(), 1), MDL_OK);
    for (const Refused& r : refused)
        EXPECT_FALSE(DL::InvokeEngineQuery(r.query, kFirm, r.args, answer)) << r.query;
    // Each overload is reached by its own count.
    ASSERT_TRUE(DL::InvokeEngineQuery("GetClientCodeFromFutTrdAcc", kFirm, {"A1"}, answer));
    EXPECT_EQ(answer, "C1");
    ASSERT_TRUE(DL::InvokeEngineQuery("GetClientCodeFromFutTrdAcc", kFirm, {"F1", "A1"}, answer));
    EXPECT_EQ(answer, "C1");
    EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
}

// The probe's cases in shards of consecutive cases, each shard a test of its
// own, so that the test runner spreads them over the machine beside the
// other tests; together the shards run every case of the table.
constexpr int kProbeShards = 16;

class EveryCaseThroughTheProbe : public testing::TestWithParam<int>
{
};

TEST_P(EveryCaseThroughTheProbe, Shard)
{
    std::vector<Case> all = Cases();
    std::erase_if(all, [](const Case& c) { return c.library == "-"; });
    const std::size_t shard = static_cast<std::size_t>(GetParam());
    const std::vector<Case> cases(all.begin() + static_cast<std::ptrdiff_t>(all.size() * shard / kProbeShards),
                                  all.begin() + static_cast<std::ptrdiff_t>(all.size() * (shard + 1) / kProbeShards));
    // Each case is a process of its own, so they run side by side; the
    // answers are judged afterwards in the table's order.
    struct Answer
    {
        int status = -1;
        std::string output;
    };
    std::vector<Answer> answers(cases.size());
    std::atomic<std::size_t> next{0};
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back(
            [&]
            {
                for (std::size_t i = next++; i < cases.size(); i = next++)
                    answers[i].output = Probe(cases[i], answers[i].status);
            });
    for (std::thread& t : pool)
        t.join();
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file + " line " + std::to_string(c.line) + ": " + c.call);
        const int status = answers[i].status;
        const std::string& output = answers[i].output;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        const std::string head = "code=" + std::to_string(c.code) + "\nout=" + c.out + "\nsaved:";
        ASSERT_EQ(output.compare(0, head.size(), head), 0) << output;
        if (c.saved == "unchanged" || c.code != MDL_OK)
            EXPECT_EQ(output.substr(head.size()), " unchanged\n");
        else
            ExpectSaved(c, "", output.substr(head.size()));
    }
}
INSTANTIATE_TEST_SUITE_P(HubCases, EveryCaseThroughTheProbe, testing::Range(0, kProbeShards));

TEST(HubCases, TheProbeRefusesWhatItCannotRun)
{
    const Case unknown{0, "empty.ini", "NoSuchCall", {}, 0, "", ""};
    int status = -1;
    Probe(unknown, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    const Case unreadable{0, "empty.ini", "SetSecPricePriorityToGlobal", {"x"}, 0, "", ""};
    Probe(unreadable, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    const Case missing{0, "no-such.ini", "GetSecPricePriorityFromGlobal", {}, 0, "", ""};
    Probe(missing, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

TEST(HubCases, EveryFixtureSavesReloadsAndSavesToTheSameBytes)
{
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures))
    {
        SCOPED_TRACE(entry.path().filename().string());
        ++seen;
        ASSERT_EQ(MDL_LoadSettingsForFirm(kFirm, entry.path().c_str(), 1), MDL_OK);
        const std::string first = Saved();
        ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, first), MDL_OK);
        EXPECT_EQ(Saved(), first);
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
    }
    EXPECT_GT(seen, 0);
}

// The calls whose member bears another name or takes its arguments in
// another order keep the function layer's own names and argument types.
TEST(HubCases, TheIrregularCallsKeepTheirOwnTypes)
{
    int32_t (*const setDiscount)(const char*, const char*, bool) =
        &MDL_SetFuturesDiscountFromCollateralAmountToMarginTemplate;
    int32_t (*const removeTypes)(const char*) = &MDL_RemoveComplexInstrumentsTypeWithoutRestrictionsFromGlobal;
    int32_t (*const removeRepo)(const char*, int, const char*) =
        &MDL_RemoveAllFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate;
    int32_t (*const addClient)(const char*, const char*, const char*) = &MDL_AddClientToClientTemplate;
    int32_t (*const moveClient)(const char*, const char*, const char*, const char*) =
        &MDL_MoveClientBetweenClientTemplates;
    int32_t (*const clientsOf)(const char*, const char*, MDL_Array<char*>**) = &MDL_GetClientsListOfClientTemplate;

    EXPECT_EQ(setDiscount("NOFIRM", "M1", true), MDL_NO_FIRM_LIBRARY);
    EXPECT_EQ(removeTypes("NOFIRM"), MDL_NO_FIRM_LIBRARY);
    EXPECT_EQ(removeRepo("NOFIRM", 0, "T1"), MDL_NO_FIRM_LIBRARY);
    EXPECT_EQ(removeRepo(nullptr, 0, "T1"), MDL_NO_FIRM_LIBRARY);

    // The scope comes first and reaches the member as its second argument.
    ASSERT_EQ(MDL_LoadSettingsForFirm(kFirm, (kFixtures / "restrictions-repo.ini").c_str(), 1), MDL_OK);
    EXPECT_EQ(removeRepo(kFirm, 0, "NOPE"), 15);
    int32_t code = -1;
    std::string out;
    ASSERT_TRUE(DL::InvokeHubCall("AddClassToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm", kFirm,
                                  {"1", "T1", "SBER", "1", "S", "1", "5", "<ALL>"}, code, out));
    ASSERT_EQ(code, MDL_OK);
    EXPECT_EQ(removeRepo(kFirm, 1, "T1"), MDL_OK);
    EXPECT_EQ(Saved().find("Soft_ProhibitREPOByFirstPartSideAndTerm_SBER,S,5=<ALL>"), std::string::npos);
    EXPECT_NE(Saved().find("ProhibitREPOByFirstPartSideAndTerm_LKOH,B,10=EQBR"), std::string::npos);
    EXPECT_EQ(removeRepo(kFirm, 0, "T1"), MDL_OK);
    EXPECT_EQ(Saved().find("ProhibitREPOByFirstPartSideAndTerm_LKOH,B,10=EQBR"), std::string::npos);
    EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);

    // The template's client list is one list, whichever name edits it.
    ASSERT_EQ(MDL_LoadSettingsForFirm(kFirm, (kFixtures / "templates-base.ini").c_str(), 1), MDL_OK);
    ASSERT_EQ(addClient(kFirm, "A", "C4"), MDL_OK);
    ASSERT_EQ(moveClient(kFirm, "A", "B", "C1"), MDL_OK);
    MDL_Array<char*>* byCall = nullptr;
    MDL_Array<char*>* byMember = nullptr;
    ASSERT_EQ(clientsOf(kFirm, "A", &byCall), MDL_OK);
    ASSERT_EQ(MDL_GetItemsFromClientTemplateClients(kFirm, "A", &byMember), MDL_OK);
    ASSERT_NE(byCall, nullptr);
    ASSERT_NE(byMember, nullptr);
    std::vector<std::string> seenByCall;
    std::vector<std::string> seenByMember;
    for (uint64_t i = 0; i < byCall->count; ++i)
        seenByCall.emplace_back(byCall->items[i]);
    for (uint64_t i = 0; i < byMember->count; ++i)
        seenByMember.emplace_back(byMember->items[i]);
    EXPECT_EQ(seenByCall, (std::vector<std::string>{"C2", "C4"}));
    EXPECT_EQ(seenByCall, seenByMember);
    void* holder = byCall;
    EXPECT_EQ(MDL_FreeMemory(kFirm, &holder), MDL_OK);
    holder = byMember;
    EXPECT_EQ(MDL_FreeMemory(kFirm, &holder), MDL_OK);
    EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
}
