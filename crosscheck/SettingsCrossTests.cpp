// A library opened in the settings editor and accepted with no change is
// read by the dealer-library module as before. Every library the project
// holds (the editor's and the module's fixtures, the example library, the
// fuzz seeds) and a small library of each kind of line the two sides once
// read apart goes through the module's reader, the editor's reader and
// writer as an unchanged open and Accept run them, the module's store and
// the module's reader again. The module's dictionary and its answers are
// compared before and after: every getter and engine query over the
// clients, templates and classes the library names, the questions of its
// case tables and the commission record of each client by class. Each
// difference is one the table below expects, together with the load-error
// row that tells the person of it. What the module's store alone writes
// otherwise of a section it keeps as read is a difference too. A second
// open and Accept of the stored library stores the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CrossLibraries.h"
#include "EngineQueryInvoker.h"
#include "FirmManager.h"
#include "RecordingHost.h"
#include "TIniParser.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "reader/ReadOptDealer.h"
#include "resources/Texts.h"
#include "tests/HubCaseText.h"
#include "tests/LibraryQuestions.h"
#include "tests/LibraryReading.h"
#include "text/MemIniFile.h"
#include "text/MessageSink.h"
#include "writer/LinesAsRead.h"
#include "writer/WriteOptDealer.h"

namespace
{
namespace fs = std::filesystem;

const char kFirm[] = "CROSS";
const fs::path kRoot = CROSS_ROOT;
const fs::path kHubFixtures = kRoot / "dealer-library/commands/tests/hub_fixtures";

// The classes the back office hands the editor: those the libraries name.
const char* const kClasses[] = {"TQBR", "TQTF", "SPBFUT", "EQBR", "TQOB", "TQCB", "CETS", "SPBOPT", "EQNE",
                                "TQDE", "TQIF", "TQPI",   "TQUD", "FQBR", "RPMA", "RPMO", "PSOB",   "TQIR"};
const int kUsers[] = {1, 2, 5, 7, 12};

using crosscheck::ReadWhole;

using HubCaseText::Split;
using HubCaseText::Trimmed;

// ---- The module's side

// A question of the module asked in a case below: a getter or an engine
// query and its arguments.
struct Question
{
    std::string call;
    std::vector<std::string> args;
};

// The module's answer to a question of the library loaded as the firm's:
// the call's code and its output.
std::string Answer(const Question& q)
{
    return LibraryQuestions::Answer(kFirm, {DL::IsEngineQuery(q.call), q.call, q.args});
}

// What the module is asked of a library: every getter and engine query
// over the clients, templates and classes the library and its saves name,
// the read-only questions of the module's case tables, and the commission
// record of each of those clients and templates by class.
struct Asked
{
    LibraryQuestions::Names names;
    std::vector<LibraryQuestions::Question> questions;
};

Asked AskedOf(const std::vector<std::string>& texts)
{
    Asked asked;
    for (const std::string& text : texts)
        LibraryQuestions::AddNamesOf(asked.names, text);
    asked.questions = LibraryQuestions::QuestionsOf(asked.names, kHubFixtures.parent_path());
    return asked;
}

// What the module holds of a library text: its dictionary (section and
// key in upper case, the first value of each, as its getters find them)
// and its answers to the questions.
struct ModuleView
{
    std::map<std::pair<std::string, std::string>, std::string> dictionary;
    std::vector<std::string> answers;
};

ModuleView ModuleRead(const std::string& text, const Asked& asked)
{
    ModuleView view;
    TIniParser parser;
    parser.InitFromText(text, ';');
    for (const auto& [name, section] : parser.GetSections())
    {
        for (const auto& [key, value] : section)
        {
            view.dictionary.emplace(
                std::make_pair(LibraryReading::Upper(name), LibraryReading::Upper(std::string(key))),
                std::string(value));
        }
    }
    EXPECT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
    view.answers = LibraryQuestions::Answers(kFirm, asked.questions, asked.names);
    EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
    return view;
}

// The module's store of a text the editor hands it.
std::string Stored(std::string text)
{
    EXPECT_EQ(MDL_NormaliseSettingsText(text), MDL_OK);
    return text;
}

// ---- The editor's side

struct EditorSave
{
    std::string text;
    std::vector<std::string> rows;
};

// The library opened as the editor opens a file and accepted unchanged, or
// with the edit made to the model in between.
EditorSave EditorOpenAndAccept(const std::string& text, const std::function<void(scrivel::TOptDealer&)>& edit = {})
{
    using namespace scrivel;
    EditorSave save;
    TMemIniFileEx file("");
    file.ParseText(text);
    TOptDealer dealer;
    AnsiString limitKinds;
    for (const AnsiString& row : ReadOptDealer(file, dealer, limitKinds))
        save.rows.push_back(LoadErrorRowText(row));
    if (edit)
        edit(dealer);
    vcl::TStringList codes;
    for (const char* code : kClasses)
        codes.Add(code);
    TMemIniFileEx written("");
    WriteOptDealerOverFile(written, dealer, codes, text);
    vcl::TStringList lines;
    written.BuildLines(lines);
    save.text = lines.Text();
    return save;
}

class Host
{
public:
    Host()
    {
        int id = 1;
        for (const char* code : kClasses)
            host_.classesEx.push_back(scrivel::testing::ClassInfoEx(id++, code, code, code));
        for (const int user : kUsers)
            host_.users.push_back(scrivel::testing::UserInfo(user, "First", "Middle", "User" + std::to_string(user)));
        host_.RegisterAll();
        int rights = 0;
        EXPECT_TRUE(scrivel::ResolveHostCallbacks(rights));
        std::vector<scrivel::TDEClassRecord> list;
        scrivel::LoadClassList(list);
    }

private:
    scrivel::testing::RecordingHost host_;
};

// ---- The libraries

using crosscheck::Library;

void AddFiles(std::vector<Library>& libraries, const fs::path& folder, const std::string& extension)
{
    crosscheck::AddFiles(libraries, folder, extension, kRoot);
}

std::vector<Library> Libraries()
{
    std::vector<Library> libraries;
    AddFiles(libraries, kRoot / "client/settings-editor/tests/fixtures", ".ini");
    AddFiles(libraries, kRoot / "client/settings-editor/tests/fuzz/seeds/file", "");
    AddFiles(libraries, kHubFixtures, ".ini");
    AddFiles(libraries, kRoot / "dealer-library/model/tests/fuzz/seeds/reader", "");
    AddFiles(libraries, kRoot / "Applications/Hestorwin/examples/dealerlibs", ".ini");
    AddFiles(libraries, CROSS_LIBRARIES, ".ini");
    return libraries;
}

// ---- What may differ

// A difference the module shows after the save: the library's path, the
// difference's text and a part of the load-error row that told the person
// of it ("-" where none tells yet).
struct Expected
{
    const char* library;
    const char* difference;
    const char* row;
};

const std::vector<Expected> kExpected = {
#define CROSS_DIFFERENCE(library, difference, row) {library, difference, row},
#include "ExpectedDifferences.def"
#undef CROSS_DIFFERENCE
};

// A text on one line: its line ends and other control bytes as escapes.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
    {
        if (c == '\r')
            escaped += "\\r";
        else if (c == '\n')
            escaped += "\\n";
        else if (static_cast<unsigned char>(c) < 0x20)
            escaped += "\\x" + std::string(1, "0123456789abcdef"[(c >> 4) & 15]) + "0123456789abcdef"[c & 15];
        else
            escaped += c;
    }
    return escaped;
}

// A value as the module's list readers take it: blanks next to a comma
// are not part of the items.
std::string ListText(const std::string& value)
{
    std::string text;
    for (const std::string& item : Split(value, ","))
        text += item + ",";
    return text;
}

std::vector<std::string> Differences(const ModuleView& before, const ModuleView& after, const Asked& asked)
{
    std::vector<std::string> found;
    std::set<std::pair<std::string, std::string>> keys;
    for (const auto& [key, value] : before.dictionary)
        keys.insert(key);
    for (const auto& [key, value] : after.dictionary)
        keys.insert(key);
    for (const auto& key : keys)
    {
        const auto was = before.dictionary.find(key);
        const auto is = after.dictionary.find(key);
        const std::string wasText = was == before.dictionary.end() ? "(none)" : was->second;
        const std::string isText = is == after.dictionary.end() ? "(none)" : is->second;
        if (ListText(wasText) != ListText(isText))
            found.push_back(Escaped("dictionary " + key.first + "|" + key.second + ": " + wasText + " -> " + isText));
    }
    for (std::size_t i = 0; i < before.answers.size() && i < after.answers.size(); ++i)
    {
        if (before.answers[i] == after.answers[i])
            continue;
        const std::string question = i < asked.questions.size() ? "question " : "";
        found.push_back(Escaped(question + LibraryQuestions::Label(asked.questions, asked.names, i) + ": " +
                                before.answers[i] + " -> " + after.answers[i]));
    }
    return found;
}

// What "<all>" in another spelling than "<ALL>" is to the module in the
// firm-wide currency and class lists, as the editor's reading of them
// takes it: the commission settings take "<ALL>" as written for every
// class and "<all>" for one code (the editor tells the line); the
// commission currencies read their classes in capitals, "<ALL>" one class
// and no mark; the exchange's commission classes and the interchangeable
// instruments and currencies read codes as written, with no mark of every
// code (the editor holds "<all>" as written).
TEST(SettingsCross, TheModuleReadsAnAllOfTheFirmWideCurrencyAndClassListsAsTheEditorTakesIt)
{
    const struct
    {
        const char* text;
        const char* query;
        std::vector<std::string> args;
        const char* answer; // an in-out argument's value follows " / "
    } cases[] = {
        {"[CommissionSettingsCurrency]\nUSD=<ALL>\n", "GetEffectiveCommSettingsCurrency", {"TQBR", "X"}, "USD"},
        {"[CommissionSettingsCurrency]\nUSD=<all>\n", "GetEffectiveCommSettingsCurrency", {"TQBR", "X"}, "null"},
        {"[CommissionSettingsCurrency]\nUSD=<All>\n", "GetEffectiveCommSettingsCurrency", {"<All>", "X"}, "USD"},
        {"[CommissionCurrency]\nSUR=<all>\n", "GetCommissionCurrency", {"<ALL>"}, "SUR"},
        {"[CommissionCurrency]\nSUR=<All>\n", "GetCommissionCurrency", {"TQBR"}, "null"},
        {"[CommissionCurrency]\nSUR=<ALL>\n", "GetCommissionCurrency", {"TQBR"}, "null"},
        {"[MOEXCommissionExportClasses]\nTQBR=<all>\n", "GetClassCodeForRates", {"<all>"}, "TQBR"},
        {"[MOEXCommissionExportClasses]\nTQBR=<All>\n", "GetClassCodeForRates", {"<ALL>"}, "null"},
        {"[MOEXCommissionExportClasses]\nTQBR=<ALL>\n", "GetClassCodeForRates", {"TQTF"}, "null"},
        {"[ReplaceableInstruments]\nSBER=<all>\n",
         "GetMainInstrumetnByReplaceableInstruments",
         {"<all>"},
         "SBER / <all>"},
        {"[ReplaceableInstruments]\nSBER=<All>\n",
         "GetMainInstrumetnByReplaceableInstruments",
         {"<ALL>"},
         "<ALL> / <ALL>"},
        {"[ReplaceableInstruments]\nSBER=<ALL>\n",
         "GetMainInstrumetnByReplaceableInstruments",
         {"GAZP"},
         "GAZP / GAZP"},
        {"[SubstitutableCurrencies]\nUSD=<all>\n", "GetMainSubstituteCurrency", {"<all>"}, "USD"},
        {"[SubstitutableCurrencies]\nUSD=<All>\n", "GetMainSubstituteCurrency", {"<ALL>"}, "null"},
        {"[SubstitutableCurrencies]\nUSD=<ALL>\n", "GetMainSubstituteCurrency", {"EUR"}, "null"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " " + c.query + " " + c.args[0]);
        ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, c.text), MDL_OK);
        std::string answer;
        EXPECT_TRUE(DL::InvokeEngineQuery(c.query, kFirm, c.args, answer));
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
    }
}

// Whether a difference is one of the reader's dictionary in a section of
// the module's own settings.
bool InModuleSection(const std::string& difference)
{
    const std::string lead = "dictionary ";
    if (difference.rfind(lead, 0) != 0)
        return false;
    const std::size_t bar = difference.find('|', lead.size());
    return bar != std::string::npos &&
           LibraryReading::IsModuleSection(difference.substr(lead.size(), bar - lead.size()));
}

TEST(SettingsCross, AnUnchangedOpenAndAcceptChangesNothingTheModuleReadsUntold)
{
    Host host;
    std::set<const Expected*> met;
    std::size_t compared = 0, answers = 0;
    for (const Library& library : Libraries())
    {
        SCOPED_TRACE(library.name);
        const EditorSave first = EditorOpenAndAccept(library.text);
        const std::string stored = Stored(first.text);
        // What the module's store changes of the library by itself, with no
        // editor at all, is told apart: it is the module's to mend.
        // A text the store refuses (one the module holds no section of) is
        // stored by none.
        std::string alone = library.text;
        if (MDL_NormaliseSettingsText(alone) != MDL_OK)
            alone = library.text;
        // Each reading is asked alike, about every name any of them gives.
        const Asked asked = AskedOf({library.text, stored, alone});
        const ModuleView before = ModuleRead(library.text, asked);
        const ModuleView after = ModuleRead(stored, asked);
        ASSERT_EQ(before.answers.size(), after.answers.size());
        std::vector<std::string> differences = Differences(before, after, asked);
        ++compared;
        answers += before.answers.size();
        // The store writes the module's own sections from what the module
        // read of them, in its normal form, not the lines as read: a line
        // of those that the store alone writes so is its form, read to the
        // same answers (the store's tests and the rendering cross test ask
        // every getter over every owner of every library), and no
        // difference of the editor's. Every other section the store keeps
        // as read: what the store alone changes there stays in sight.
        const std::vector<std::string> byTheStore = Differences(before, ModuleRead(alone, asked), asked);
        std::erase_if(differences,
                      [&byTheStore](const std::string& difference)
                      {
                          return InModuleSection(difference) &&
                                 std::find(byTheStore.begin(), byTheStore.end(), difference) != byTheStore.end();
                      });
        for (std::string& difference : differences)
        {
            if (std::find(byTheStore.begin(), byTheStore.end(), difference) != byTheStore.end())
                difference = "the module's store alone: " + difference;
        }
        // The stored library opened and accepted again stores the same bytes.
        if (Stored(EditorOpenAndAccept(stored).text) != stored)
            differences.push_back("a second open and Accept stores other bytes");
        for (const std::string& difference : differences)
        {
            const Expected* matched = nullptr;
            for (const Expected& expected : kExpected)
            {
                if (library.name == expected.library && difference == expected.difference)
                {
                    matched = &expected;
                    break;
                }
            }
            if (matched == nullptr)
            {
                ADD_FAILURE() << "the module reads differently after the save: " << difference;
                continue;
            }
            met.insert(matched);
            if (std::string(matched->row) != "-")
            {
                const bool told =
                    std::any_of(first.rows.begin(), first.rows.end(),
                                [&](const std::string& row) { return row.find(matched->row) != std::string::npos; });
                EXPECT_TRUE(told) << difference << " is not told by a row holding \"" << matched->row << "\"";
            }
        }
    }
    for (const Expected& expected : kExpected)
        EXPECT_TRUE(met.count(&expected) != 0)
            << "no longer differs: " << expected.library << " " << expected.difference;
    std::printf("libraries opened, accepted and stored: %zu; answers compared (each asked of a library and of "
                "its save): %zu\n",
                compared, answers);
}

// What the editor's reading of template client lists and of a user's list
// keys stands on: the module compares a template's client codes as
// written, in every kind of template, so that a code in another letter
// case is another client; and it takes a user's list key by its marker in
// capitals only.
TEST(SettingsCross, TheModuleReadsTemplateClientsAndUserListKeysAsWritten)
{
    struct Case
    {
        const char* name;
        std::string library;
        Question question;
        const char* answer;
    };
    const std::string leverage = "[GENERAL]\n[clT1_Margin_Template]\nClients=C1\nRestrictMarginalBuys=1\n"
                                 "[clT2_Margin_Template]\nClients=c1\n";
    const std::string commission =
        "[GENERAL]\n[clT1_Client_Template]\nClients=C1\n[clT2_Client_Template]\nClients=c1\n";
    const std::string restriction =
        "[GENERAL]\nComplexInstrumentsAccessControl=1\n[clR1_Restriction_Template]\n"
        "Clients=C2\nAccessToComplexInstruments=CAT2\n[clR2_Restriction_Template]\nClients=c2\n";
    const Case cases[] = {
        {"a leverage template's client", leverage, {"IsRestrictMarginalBuys", {"C1"}}, "0 1"},
        {"the other leverage template's client", leverage, {"IsRestrictMarginalBuys", {"c1"}}, "0 0"},
        {"a leverage template's clients in two cases",
         "[GENERAL]\n[clT1_Margin_Template]\nClients=C1,c1\n",
         {"GetItemsFromMarginTemplateClients", {"T1"}},
         "0 C1,c1"},
        {"a commission template's client", commission, {"GetClientTemplateNameByClientCode", {"C1"}}, "0 T1"},
        {"the other commission template's client", commission, {"GetClientTemplateNameByClientCode", {"c1"}}, "0 T2"},
        {"a restriction template's client",
         restriction,
         {"CheckInstrumentComplexityPermission", {"C2", "C2", "CAT2"}},
         "0 1"},
        {"the other restriction template's client",
         restriction,
         {"CheckInstrumentComplexityPermission", {"c2", "c2", "CAT2"}},
         "0 0"},
        {"a user's list key",
         "[GENERAL]\n[u5]\nCommission=1\nTQBR_SECURITY=SBER\n",
         {"GetUserInfo", {"5"}},
         "0 (1,0,0,0,(-100,\"\"),0,{},{},{TQBR={SBER}})"},
        {"a user's key with the marker in small letters",
         "[GENERAL]\n[u5]\nCommission=1\nTQBR_security=SBER\n",
         {"GetUserInfo", {"5"}},
         "0 (1,0,0,0,(-100,\"\"),0,{},{},{})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, c.library), MDL_OK);
        EXPECT_EQ(Answer(c.question), c.answer);
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
    }
}

// The libraries of restriction lines whose keys the editor writes alike,
// one a storage (firm-wide, soft and a template's).
std::vector<Library> FoldedLibraries()
{
    std::vector<Library> libraries;
    AddFiles(libraries, CROSS_LIBRARIES, ".ini");
    std::erase_if(libraries, [](const Library& library)
                  { return fs::path(library.name).filename().string().rfind("family-10-folded-", 0) != 0; });
    return libraries;
}

// Two restriction lines whose keys the editor writes alike (classes in
// another order, a blank before a code, a letter's case after it) are two
// settings of the module, in every storage: firm-wide, soft and a
// template's. An unchanged open and Accept gives each back once as read, no
// third line in the editor's spelling: stored by the module, the save
// answers every question as the library does once the module has stored it
// itself (whatever its own store makes of such a pair), and it holds each of
// the library's lines once.
TEST(SettingsCross, RestrictionLinesTheEditorWritesAlikeReadInTheModuleAsTheLibraryDoes)
{
    Host host;
    const std::vector<Library> libraries = FoldedLibraries();
    ASSERT_EQ(libraries.size(), 4u);
    for (const auto& library : libraries)
    {
        SCOPED_TRACE(library.name);
        const EditorSave save = EditorOpenAndAccept(library.text);
        const std::string storedAsRead = Stored(library.text);
        const std::string storedSave = Stored(save.text);
        const Asked asked = AskedOf({storedAsRead, storedSave});
        EXPECT_EQ(Differences(ModuleRead(storedAsRead, asked), ModuleRead(storedSave, asked), asked),
                  std::vector<std::string>{});
        std::vector<std::string> read;
        std::vector<std::string> saved;
        for (const std::string& line : Split(library.text, "\n"))
            if (line.find('=') != std::string::npos)
                read.push_back(line);
        for (std::string line : Split(save.text, "\n"))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.find('=') != std::string::npos)
                saved.push_back(line);
        }
        std::sort(read.begin(), read.end());
        std::sort(saved.begin(), saved.end());
        EXPECT_EQ(saved, read);
    }
}

// The entries of a restriction storage as the module's getter hands them
// out, sorted.
std::vector<std::string> StorageEntries(const std::string& text, const Question& getter)
{
    EXPECT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
    const std::string answer = Answer(getter);
    EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
    EXPECT_EQ(answer.rfind("0 ", 0), 0u) << answer;
    std::vector<std::string> entries = Split(answer.substr(std::min<std::size_t>(2, answer.size())), " ");
    std::erase(entries, "");
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Items of one sorted list the other does not hold, each as often as it
// stands there more often.
std::vector<std::string> Missing(const std::vector<std::string>& from, const std::vector<std::string>& in)
{
    std::vector<std::string> missing;
    std::set_difference(from.begin(), from.end(), in.begin(), in.end(), std::back_inserter(missing));
    return missing;
}

// The entry at index of a storage's list edited, when there is one; the
// list's length.
template <class List, class Edit>
std::function<std::size_t(scrivel::TOptDealer&, std::size_t)> EntryEdit(List list, Edit edit)
{
    return [list, edit](scrivel::TOptDealer& dealer, std::size_t index)
    {
        auto& entries = list(dealer);
        if (index < entries.size())
            edit(*entries[index]);
        return entries.size();
    };
}

// A storage of those libraries edited in the editor: one entry of a pair
// the editor writes alike, or of any other key, changed, and the library
// saved. The module reads every other entry of the storage as before, and
// the edited one as edited: no entry of one written key is lost to
// another.
TEST(SettingsCross, AnEditOfARestrictionStorageKeepsEveryOtherEntryTheModuleHolds)
{
    using namespace scrivel;
    Host host;
    struct Storage
    {
        const char* library;
        Question getter;
        std::function<std::size_t(TOptDealer&, std::size_t)> edit;
        // A part of the edited entry as the getter hands it out.
        const char* edited;
    };
    std::vector<Storage> storages;
    // A family of hard and soft storages, firm-wide and in the template T1;
    // the getters take the soft flag last.
    const auto hardAndSoft = [&storages](const char* library, const char* global, const char* inTemplate,
                                         auto firmLists, auto templateLists, auto edit, const char* edited)
    {
        for (const int soft : {0, 1})
        {
            const std::string flag = std::to_string(soft);
            storages.push_back({library,
                                {global, {flag}},
                                EntryEdit(
                                    [=](TOptDealer & d) -> auto& { return *(d.*firmLists).Ref(soft, nullptr); }, edit),
                                edited});
            storages.push_back({library,
                                {inTemplate, {"T1", flag}},
                                EntryEdit(
                                    [=](TOptDealer & d) -> auto& {
                                        return *(d.RestrictionTemplates[0].get()->*templateLists).Ref(soft, nullptr);
                                    },
                                    edit),
                                edited});
        }
    };
    hardAndSoft(
        "family-10-folded-counterparty.ini", "GetProhibitedCPAndSettlementCurrencyFromGlobal",
        "GetProhibitedCPAndSettlementCurrencyFromRestrictionTemplate", &TOptDealer::ProhibitedCPAndSettlementCurrency,
        &TDEClientRestriction::ProhibitedCPAndSettlementCurrency_,
        [](TProhibitedCPAndSettlementCurrency& entry) { entry.values.Add("LKOH"); }, "LKOH");
    hardAndSoft(
        "family-10-folded-repo-term.ini", "GetRestrictREPOWithCPBasedOnTermFromGlobal",
        "GetRestrictREPOWithCPBasedOnTermFromRestrictionTemplate", &TOptDealer::RestrictREPOWithCPBasedOnTerm,
        &TDEClientRestriction::RestrictREPOWithCPBasedOnTerm_,
        [](TRestrictREPOOperationsBasedOnTerm& entry) { entry.term = 99; }, "/99");
    hardAndSoft(
        "family-10-folded-max-value.ini", "GetRestrictMaxValueForSettlementCurrencyFromGlobal",
        "GetRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate",
        &TOptDealer::RestrictMaxValueForSettlementCurrency,
        &TDEClientRestriction::RestrictMaxValueForSettlementCurrency_,
        [](TRestrictMaxValueForSettlementCurrency& entry) { entry.value = "777"; }, "/777");
    // The settle dates: one storage firm-wide and one in the template.
    const auto days = [](TMaxSettleDateByAssetType& entry) { entry.days = 99; };
    storages.push_back({"family-10-folded-settle-date.ini",
                        {"GetMaxSettleDateByAssetTypeFromGlobal", {}},
                        EntryEdit(
                            [](TOptDealer & d) -> auto& { return d.MaxSettleDateByAssetType; }, days),
                        "/99"});
    storages.push_back(
        {"family-10-folded-settle-date.ini",
         {"GetMaxSettleDateByAssetTypeFromRestrictionTemplate", {"T1"}},
         EntryEdit(
             [](TOptDealer & d) -> auto& { return d.RestrictionTemplates[0]->MaxSettleDateByAssetType_; }, days),
         "/99"});
    std::map<std::string, std::string> texts;
    for (const Library& library : FoldedLibraries())
        texts[fs::path(library.name).filename().string()] = library.text;
    for (const auto& storage : storages)
    {
        const std::string& text = texts[storage.library];
        const std::vector<std::string> before = StorageEntries(text, storage.getter);
        for (std::size_t index = 0;; ++index)
        {
            SCOPED_TRACE(std::string(storage.library) + " " + storage.getter.call + " " +
                         (storage.getter.args.empty() ? "" : storage.getter.args.back()) + ", entry " +
                         std::to_string(index));
            std::size_t count = 0;
            const EditorSave save =
                EditorOpenAndAccept(text, [&](TOptDealer& dealer) { count = storage.edit(dealer, index); });
            if (index >= count)
            {
                // Each storage holds a pair the editor writes alike.
                EXPECT_GE(count, 2u);
                break;
            }
            const std::string stored = Stored(save.text);
            const std::vector<std::string> after = StorageEntries(stored, storage.getter);
            EXPECT_EQ(after.size(), before.size()) << save.text;
            const std::vector<std::string> gone = Missing(before, after);
            const std::vector<std::string> made = Missing(after, before);
            EXPECT_EQ(gone.size(), 1u) << save.text;
            EXPECT_EQ(made.size(), 1u) << save.text;
            if (made.size() == 1)
            {
                EXPECT_NE(made[0].find(storage.edited), std::string::npos) << made[0];
            }
            // The save stored and opened and accepted again stores the same bytes.
            EXPECT_EQ(Stored(EditorOpenAndAccept(stored).text), stored);
        }
    }
}

// The names and keys the module reads otherwise than the editor shows
// them, each told by a load-error row whose words say what the module does:
// a template whose name holds "_Margin" is a leverage template named by the
// text before it, and its own settings do not apply; a user's list key with
// text after its marker gives no list; a volume-based commission section
// whose least class is not its name's class (letter case counting) gives no
// commission. The module is asked, and the editor tells a row quoting the
// section or line exactly where the module reads otherwise.
TEST(SettingsCross, TheRowsOfNamesAndKeysTheModuleReadsOtherwiseTellWhatItDoes)
{
    Host host;
    struct Case
    {
        const char* name;
        std::string library;
        Question question;
        const char* answer;
        // A part of the row that tells it, as the row quotes the section or
        // line, and the words it tells it in; none where the module reads
        // what the editor shows.
        const char* told;
        scrivel::TextId words = scrivel::TextId::ReaderUserListKeyNotRead;
    };
    const std::string complex = "[GENERAL]\nComplexInstrumentsAccessControl=1\n";
    const Case cases[] = {
        {"a restriction template",
         complex + "[clR1_Restriction_Template]\nClients=C2\nAccessToComplexInstruments=CAT2\n",
         {"CheckInstrumentComplexityPermission", {"C2", "C2", "CAT2"}},
         "0 1",
         nullptr},
        {"a restriction template whose name holds _Margin: its restriction does not apply",
         complex + "[clR1_Margin_Restriction_Template]\nClients=C2\nAccessToComplexInstruments=CAT2\n",
         {"CheckInstrumentComplexityPermission", {"C2", "C2", "CAT2"}},
         "0 0",
         "clR1_Margin_Restriction_Template",
         scrivel::TextId::ReaderMarginInRestrictionTemplateName},
        {"the same, its lines taken as its clients' leverage settings",
         "[GENERAL]\n[clR1_Margin_Restriction_Template]\nClients=C2\nRestrictMarginalBuys=1\n",
         {"IsRestrictMarginalBuys", {"C2"}},
         "0 1",
         "clR1_Margin_Restriction_Template",
         scrivel::TextId::ReaderMarginInRestrictionTemplateName},
        {"a commission template's leverage key",
         "[GENERAL]\n[clT1_Client_Template]\nClients=C1\nRestrictMarginalBuys=1\n",
         {"IsRestrictMarginalBuys", {"C1"}},
         "0 0",
         nullptr},
        {"a commission template whose name holds _margin in small letters: its lines are leverage settings too",
         "[GENERAL]\n[clT1_margin_Client_Template]\nClients=C1\nRestrictMarginalBuys=1\n",
         {"IsRestrictMarginalBuys", {"C1"}},
         "0 1",
         "clT1_margin_Client_Template",
         scrivel::TextId::ReaderMarginInCommissionTemplateName},
        {"the same, still the clients' commission template",
         "[GENERAL]\n[clT1_margin_Client_Template]\nClients=C1\nRestrictMarginalBuys=1\n",
         {"GetClientTemplateNameByClientCode", {"C1"}},
         "0 T1_margin",
         "clT1_margin_Client_Template",
         scrivel::TextId::ReaderMarginInCommissionTemplateName},
        {"a leverage template whose name holds _Margin, read as named",
         "[GENERAL]\n[clX_Margin_Margin_Template]\nClients=C1\nRestrictMarginalBuys=1\n",
         {"GetClientsListOfMarginTemplate", {"X_Margin"}},
         "0 C1",
         nullptr},
        {"a user's list key",
         "[GENERAL]\n[u5]\nCommission=1\nTQBR_SECURITY=SBER\n",
         {"GetUserInfo", {"5"}},
         "0 (1,0,0,0,(-100,\"\"),0,{},{},{TQBR={SBER}})",
         nullptr},
        {"a user's list key with an account after its marker",
         "[GENERAL]\n[u5]\nCommission=1\nTQBR_SECURITY_ACC1=SBER\n",
         {"GetUserInfo", {"5"}},
         "0 (1,0,0,0,(-100,\"\"),0,{},{},{})",
         "TQBR_SECURITY_ACC1=SBER",
         scrivel::TextId::ReaderUserListKeyNotRead},
        {"a user's rest-securities key with a settle code",
         "[GENERAL]\n[u5]\nCommission=1\nTQBR_RESTSECURITY_ACC1=SBER\n",
         {"GetInstrListForClassWithSettleCodeFromUserSettingsRestSecurities", {"5", "TQBR", "ACC1"}},
         "0 SBER",
         nullptr},
        {"a user's rest-securities key with text right after its marker",
         "[GENERAL]\n[u5]\nCommission=1\nTQBR_RESTSECURITYX=SBER\n",
         {"GetInstrListForClassWithSettleCodeFromUserSettingsRestSecurities", {"5", "TQBRX", "\"\""}},
         "4 ",
         "TQBR_RESTSECURITYX=SBER",
         scrivel::TextId::ReaderUserListKeyNotRead},
        {"a firm-wide volume-based commission section",
         "[VolumeBasedCommission_TQBR]\nClasses=TQBR\n0=0.1\n",
         {"GetClassListsFromGlobalVolumeBasedCommission", {}},
         "0 TQBR",
         nullptr},
        {"a firm-wide volume-based commission section whose class is in small letters",
         "[VolumeBasedCommission_TQBR]\nClasses=tqbr\n0=0.1\n",
         {"GetClassListsFromGlobalVolumeBasedCommission", {}},
         "0 {}",
         "Classes=tqbr",
         scrivel::TextId::ReaderVolumeSectionNotTaken},
        {"a client's volume-based commission section whose least class is another",
         "[clC1]\nUseVolumeBasedCommission=1\n[clC1_VolumeBasedCommission_TQBR]\nClasses=TQBR,EQBR\n0=0.1\n",
         {"GetClassListFromClientSettingsVolumeBasedCommission", {"C1"}},
         "0 {}",
         "Classes=TQBR,EQBR",
         scrivel::TextId::ReaderVolumeSectionNotTaken},
        {"a template's volume-based commission section",
         "[clT1_Client_Template]\nClients=C1\n[clT1_VolumeBasedCommission_EQBR_Template]\nClasses=TQBR,EQBR\n0=0.1\n",
         {"GetClassListFromClientTemplateVolumeBasedCommission", {"T1"}},
         "0 EQBR,TQBR",
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, c.library), MDL_OK);
        EXPECT_EQ(Answer(c.question), c.answer);
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
        const EditorSave save = EditorOpenAndAccept(c.library);
        std::string rows;
        for (const std::string& row : save.rows)
            rows += row + "\n";
        if (c.told == nullptr)
        {
            EXPECT_EQ(rows, "");
            continue;
        }
        const std::string words = scrivel::LoadErrorRowText(scrivel::Text(c.words));
        EXPECT_TRUE(std::any_of(save.rows.begin(), save.rows.end(),
                                [&](const std::string& row) {
                                    return row.find(c.told) != std::string::npos &&
                                           row.find(words) != std::string::npos;
                                }))
            << rows;
    }
}

} // namespace
