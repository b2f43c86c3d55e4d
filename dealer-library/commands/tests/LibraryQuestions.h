// The questions a library of the dealer-library module is asked, for the
// programs that compare two readings of a library: every reading hub call
// and engine query (up to 7 arguments) over the clients, templates and
// classes the library names, the read-only questions of the hub's case
// tables, and the commission record the hub resolves for each client and
// class. Two libraries that give the same answers read as one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EngineQueryInvoker.h"
#include "FirmManager.h"
#include "HubCaseText.h"
#include "TIniParser.h"
#include "TIniSettingCacheClientComm.h"

namespace LibraryQuestions
{
using HubCaseText::Split;
using HubCaseText::Trimmed;

// The argument shapes of every hub call, as its row lists them.
struct HubCallRow
{
    const char* name;
    const char* shapes;
};
inline const HubCallRow kHubCalls[] = {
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

inline std::string Text(const Question& q)
{
    std::string text = q.call;
    for (const std::string& arg : q.args)
        text += " " + arg;
    return text;
}

// The names a library's questions ask about: its clients and templates,
// every class it names and a few classes and securities besides. Every
// owner is asked: a cap would leave out the one a command made or renamed.
struct Names
{
    std::vector<std::string> owners;
    std::vector<std::string> classes;
    // The owners, the classes and the securities: what a text argument of
    // a question takes.
    std::vector<std::string> all;
};

inline void AddOnce(std::vector<std::string>& list, const std::string& name)
{
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

// The classes and securities every library is asked about, and a client.
inline void MakeAll(Names& names)
{
    for (const char* code : {"TQBR", "SPBFUT", "CETS", "EQBR"})
        AddOnce(names.classes, code);
    names.all = names.owners;
    for (const std::string& code : names.classes)
        AddOnce(names.all, code);
    for (const char* code : {"SBER", "SI", "C1"})
        AddOnce(names.all, code);
}

// Adds the owners and classes the text names.
inline void AddNamesOf(Names& names, const std::string& text)
{
    TIniParser parser;
    parser.InitFromText(text, ';');
    for (const auto& [name, section] : parser.GetSections())
    {
        // The owners of client and template sections, as the reader names
        // them: a global section whose name starts alike names none.
        std::string globalName, clientCode, templateName;
        int32_t number = 0;
        TIniParser::ESectSubType subType = TIniParser::esstNone;
        const TIniParser::ESectType type =
            TIniParser::ClassifySectionName(name, globalName, clientCode, templateName, number, subType);
        if (type != TIniParser::estGlobal && type != TIniParser::estNone)
        {
            AddOnce(names.owners, clientCode);
            AddOnce(names.owners, templateName);
        }
        if (name.rfind("tp", 0) == 0)
            AddOnce(names.owners, name.substr(2, name.find('_') - 2));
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
                    AddOnce(names.owners, item);
            if (upper == "CLASSES")
                for (const std::string& item : Split(std::string(value), ","))
                    if (item.find('<') == std::string::npos)
                        AddOnce(names.classes, item);
        }
    }
    MakeAll(names);
}

// Adds the names among a command's arguments (each item of a list of
// them): a word of letters, digits and underscores may be the owner or
// class the command made, renamed or removed.
inline void AddNamesAmong(Names& names, const std::vector<std::string>& args)
{
    for (const std::string& arg : args)
        for (const std::string& item : Split(arg, ","))
            if (!item.empty() && item != "null" &&
                std::all_of(item.begin(), item.end(),
                            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
                AddOnce(names.owners, item);
    MakeAll(names);
}

inline Names NamesOf(const std::string& text)
{
    Names names;
    AddNamesOf(names, text);
    return names;
}

// One position of a question's arguments: the values it takes, and
// whether they are the library's names.
struct Pool
{
    std::vector<std::string> values;
    bool names = false;
};

// At most this many argument lists a call spread over all of its lists,
// besides those that ask every name.
constexpr std::size_t kListsACall = 12;

// The argument lists of a call: a few spread over every position, and
// every name at each position that takes names; where two positions take
// names, every pair of them (an owner and its class, a template and its
// set).
inline void AddQuestions(std::vector<Question>& out, bool engine, const std::string& call,
                         const std::vector<Pool>& pools)
{
    std::size_t total = 1;
    for (const Pool& pool : pools)
        total *= pool.values.size();
    std::set<std::vector<std::string>> asked;
    const auto ask = [&](std::vector<std::string> args)
    {
        if (asked.insert(args).second)
            out.push_back(Question{engine, call, std::move(args)});
    };
    // The list of that index among all of them.
    const auto spread = [&](std::size_t index)
    {
        std::vector<std::string> args;
        for (const Pool& pool : pools)
        {
            args.push_back(pool.values[index % pool.values.size()]);
            index /= pool.values.size();
        }
        return args;
    };
    // Steps of a prime through the lists, so that every position varies
    // among the lists asked.
    for (std::size_t i = 0; i < std::min(total, kListsACall); ++i)
        ask(spread((i * 7919) % total));
    std::vector<std::size_t> named;
    for (std::size_t p = 0; p < pools.size(); ++p)
        if (pools[p].names)
            named.push_back(p);
    if (named.size() == 2)
    {
        const std::vector<std::string>& first = pools[named[0]].values;
        const std::vector<std::string>& second = pools[named[1]].values;
        std::size_t i = 0;
        for (const std::string& a : first)
            for (const std::string& b : second)
            {
                std::vector<std::string> args = spread(i++);
                args[named[0]] = a;
                args[named[1]] = b;
                ask(std::move(args));
            }
        return;
    }
    std::size_t i = 0;
    for (const std::size_t p : named)
        for (const std::string& name : pools[p].values)
        {
            std::vector<std::string> args = spread(i++);
            args[p] = name;
            ask(std::move(args));
        }
}

// The getters: every hub call that reads ("Get", "Is"), its plain inputs
// taken from the names, its outputs real.
inline void AddGetterQuestions(std::vector<Question>& out, const Names& names)
{
    for (const HubCallRow& row : kHubCalls)
    {
        const std::string name = row.name;
        if (name.rfind("Get", 0) != 0 && name.rfind("Is", 0) != 0)
            continue;
        std::vector<Pool> pools;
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
                pools.push_back({names.all, true});
            else if (shape == "InInt")
                pools.push_back({{"0", "1", "2"}});
            else if (shape == "InBool")
                pools.push_back({{"0", "1"}});
            else if (shape == "InDouble")
                pools.push_back({{"0", "1"}});
            else if (shape == "InChar")
                pools.push_back({{"A"}});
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

inline const std::vector<EngineShape>& EngineShapes()
{
    // Found once, on an empty library of a firm of their own: the firm
    // asked may hold a library changed by a command when its questions
    // are first made.
    static const std::vector<EngineShape> shapes = []
    {
        const char* const firm = "SHAPES";
        std::vector<EngineShape> found;
        EXPECT_EQ(MDL_LoadSettingsForFirmFromText(firm, "[General]\nA=1\n"), MDL_OK);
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
                read = DL::InvokeEngineQuery(name, firm, args, answer);
            }
            if (!read)
                continue;
            EngineShape shape{name, args, std::vector<bool>(count), std::vector<bool>(count)};
            for (std::size_t i = 0; i < count; ++i)
            {
                std::vector<std::string> probe = args;
                probe[i] = "TQBR";
                shape.named[i] = DL::InvokeEngineQuery(name, firm, probe, answer);
                probe[i] = "2";
                shape.numeric[i] = !shape.named[i] && DL::InvokeEngineQuery(name, firm, probe, answer);
            }
            found.push_back(shape);
        }
        EXPECT_EQ(MDL_FinishWorkWithFirm(firm), MDL_OK);
        return found;
    }();
    return shapes;
}

inline void AddEngineQuestions(std::vector<Question>& out, const Names& names)
{
    for (const EngineShape& shape : EngineShapes())
    {
        std::vector<Pool> pools;
        for (std::size_t i = 0; i < shape.base.size(); ++i)
        {
            if (shape.named[i])
                pools.push_back({names.all, true});
            else if (shape.numeric[i])
                pools.push_back({{shape.base[i], "0", "2"}});
            else
                pools.push_back({{shape.base[i]}});
        }
        AddQuestions(out, true, shape.name, pools);
    }
}

// Every row of the module's case tables (hub_cases*.txt in the folder) of
// a library, its six fields trimmed.
template <class Row>
void ForEachCaseRow(const std::filesystem::path& caseFolder, Row&& row)
{
    for (const auto& entry : std::filesystem::directory_iterator(caseFolder))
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
            if (fields.size() == 6 && fields[0] != "-")
                row(fields);
        }
    }
}

// The read-only questions of the module's case tables, each once.
inline void AddCaseQuestions(std::vector<Question>& out, const std::filesystem::path& caseFolder)
{
    std::set<std::string> seen;
    ForEachCaseRow(caseFolder,
                   [&](const std::vector<std::string>& fields)
                   {
                       Question q{DL::IsEngineQuery(fields[1]), fields[1], {}};
                       if (fields[2] != "-")
                           q.args = Split(fields[2], " ");
                       if (std::find(q.args.begin(), q.args.end(), "null") != q.args.end())
                           return;
                       if ((q.call.rfind("Get", 0) == 0 || q.engine) && seen.insert(Text(q)).second)
                           out.push_back(q);
                   });
}

// The questions whose call the module's case tables show changing the
// library (a row of it whose library after it is not "unchanged": a few of
// the engine's calls set what they ask) go last, in their order. Every
// other question asks the library as read, so that a difference of two
// libraries is not hidden by what such a question set on both.
inline std::vector<Question> WritersLast(std::vector<Question> questions, const std::filesystem::path& caseFolder)
{
    std::set<std::string> writing;
    ForEachCaseRow(caseFolder,
                   [&writing](const std::vector<std::string>& fields)
                   {
                       if (fields[5] != "unchanged")
                           writing.insert(fields[1]);
                   });
    std::stable_partition(questions.begin(), questions.end(),
                          [&writing](const Question& q) { return writing.count(q.call) == 0; });
    return questions;
}

inline std::vector<Question> QuestionsOf(const Names& names, const std::filesystem::path& caseFolder)
{
    std::vector<Question> questions;
    AddCaseQuestions(questions, caseFolder);
    AddGetterQuestions(questions, names);
    AddEngineQuestions(questions, names);
    return WritersLast(std::move(questions), caseFolder);
}

inline std::vector<Question> QuestionsOf(const std::string& text, const std::filesystem::path& caseFolder)
{
    return QuestionsOf(NamesOf(text), caseFolder);
}

// The questions about the names alone (the getters and engine queries over
// them): the names renamed give the same questions, each name asked where
// the other was.
inline std::vector<Question> QuestionsAbout(const Names& names, const std::filesystem::path& caseFolder)
{
    std::vector<Question> questions;
    AddGetterQuestions(questions, names);
    AddEngineQuestions(questions, names);
    return WritersLast(std::move(questions), caseFolder);
}

// The text with every word (a run of letters, digits and underscores) that
// is one of the two names turned into the other.
inline std::string Swapped(const std::string& text, const std::string& one, const std::string& other)
{
    std::string swapped;
    std::size_t at = 0;
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (at < text.size())
    {
        if (!isWord(text[at]))
        {
            swapped += text[at++];
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && isWord(text[end]))
            ++end;
        const std::string word = text.substr(at, end - at);
        swapped += word == one ? other : word == other ? one : word;
        at = end;
    }
    return swapped;
}

// The items of a list's text in order, from at to the closing bracket (or
// the end): the items between semicolons, each a list between commas,
// each item's bracketed parts in order too.
inline std::string ItemsInOrder(const std::string& text, std::size_t& at, char close)
{
    std::vector<std::vector<std::string>> groups(1);
    std::string item;
    while (at < text.size() && text[at] != close)
    {
        const char c = text[at++];
        if (c == '(' || c == '[' || c == '{')
        {
            const char end = c == '(' ? ')' : c == '[' ? ']' : '}';
            item += c;
            item += ItemsInOrder(text, at, end);
            if (at < text.size())
                item += text[at++];
        }
        else if (c == ',' || c == ';')
        {
            groups.back().push_back(std::move(item));
            item.clear();
            if (c == ';')
                groups.emplace_back();
        }
        else
        {
            item += c;
        }
    }
    groups.back().push_back(std::move(item));
    std::vector<std::string> joined;
    for (std::vector<std::string>& group : groups)
    {
        std::sort(group.begin(), group.end());
        std::string list;
        for (const std::string& each : group)
            list += (list.empty() ? "" : ",") + each;
        joined.push_back(list);
    }
    std::sort(joined.begin(), joined.end());
    std::string all;
    for (const std::string& each : joined)
        all += (all.empty() ? "" : ";") + each;
    return all;
}

// An answer ("code output") with the items of its lists in order: an owner
// renamed may take another place in a list in the order of the names.
inline std::string ItemsInOrder(const std::string& answer)
{
    std::size_t at = answer.find(' ');
    if (at == std::string::npos)
        return answer;
    std::string inOrder = answer.substr(0, ++at);
    return inOrder + ItemsInOrder(answer, at, '\0');
}

// The names with the two swapped.
inline Names Swapped(Names names, const std::string& one, const std::string& other)
{
    for (std::vector<std::string>* list : {&names.owners, &names.classes, &names.all})
        for (std::string& name : *list)
            name = name == one ? other : name == other ? one : name;
    return names;
}

inline std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

template <class Map>
inline std::string Rates(const Map& map)
{
    std::string text = "{";
    for (const auto& [key, value] : map)
        text += key + "=" + Number(value) + ",";
    return text + "}";
}

// The commission record the hub resolves for a client on a class.
inline std::string CommissionRecord(const char* firm, const std::string& client, const std::string& classCode)
{
    DL::TInfoStorage* storage = m_firmManager.GetInfoStorage(firm);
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

// The answer of the library loaded as the firm's to one question: the
// call's code and its output.
inline std::string Answer(const char* firm, const Question& q)
{
    int32_t code = 0;
    std::string out;
    if (q.engine)
    {
        if (!DL::InvokeEngineQuery(q.call, firm, q.args, out))
            out = "(does not read)";
    }
    else
    {
        std::vector<void*> handed;
        if (!DL::InvokeHubCall(q.call, firm, q.args, code, out, &handed))
            out = "(does not read)";
        for (void* block : handed)
        {
            void* holder = block;
            MDL_FreeMemory(firm, &holder);
        }
    }
    return std::to_string(code) + " " + out;
}

// The answers of the library loaded from the firm's text.
inline std::vector<std::string> Answers(const char* firm, const std::vector<Question>& questions, const Names& names)
{
    std::vector<std::string> answers;
    answers.reserve(questions.size() + names.owners.size() * names.classes.size());
    for (const Question& q : questions)
        answers.push_back(Answer(firm, q));
    std::vector<std::string> owners = names.owners;
    owners.push_back("C1");
    for (const std::string& client : owners)
        for (const std::string& classCode : names.classes)
            answers.push_back(CommissionRecord(firm, client, classCode));
    return answers;
}

inline std::string Label(const std::vector<Question>& questions, const Names& names, std::size_t i)
{
    if (i < questions.size())
        return Text(questions[i]);
    i -= questions.size();
    std::vector<std::string> owners = names.owners;
    owners.push_back("C1");
    return "commission record " + owners[i / names.classes.size()] + " " + names.classes[i % names.classes.size()];
}

inline std::vector<std::string> Differences(const std::vector<std::string>& before,
                                            const std::vector<std::string>& after,
                                            const std::vector<Question>& questions, const Names& names)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i])
            found.push_back(Label(questions, names, i) + ": " + before[i] + " -> " + after[i]);
    return found;
}
} // namespace LibraryQuestions
