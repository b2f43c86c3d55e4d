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
// the classes it names and a few securities.
struct Names
{
    std::vector<std::string> owners;
    std::vector<std::string> classes;
    std::vector<std::string> all;
};

inline void AddOnce(std::vector<std::string>& list, const std::string& name, std::size_t cap)
{
    if (!name.empty() && list.size() < cap && std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

inline Names NamesOf(const std::string& text)
{
    Names names;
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
            AddOnce(names.owners, clientCode, 8);
            AddOnce(names.owners, templateName, 8);
        }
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

inline void AddQuestions(std::vector<Question>& out, bool engine, const std::string& call,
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
inline void AddGetterQuestions(std::vector<Question>& out, const Names& names)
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

inline const std::vector<EngineShape>& EngineShapes(const char* firm)
{
    // Found once, on an empty library of the first firm asked.
    static const std::vector<EngineShape> shapes = [firm]
    {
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

inline void AddEngineQuestions(std::vector<Question>& out, const Names& names, const char* firm)
{
    for (const EngineShape& shape : EngineShapes(firm))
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

inline std::vector<Question> QuestionsOf(const std::string& text, const char* firm,
                                         const std::filesystem::path& caseFolder)
{
    const Names names = NamesOf(text);
    std::vector<Question> questions;
    AddCaseQuestions(questions, caseFolder);
    AddGetterQuestions(questions, names);
    AddEngineQuestions(questions, names, firm);
    return questions;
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

// The answers of the library loaded from the firm's text.
inline std::vector<std::string> Answers(const char* firm, const std::vector<Question>& questions, const Names& names)
{
    std::vector<std::string> answers;
    answers.reserve(questions.size() + names.owners.size() * names.classes.size());
    for (const Question& q : questions)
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
        answers.push_back(std::to_string(code) + " " + out);
    }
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
