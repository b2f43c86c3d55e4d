// The libraries, requests and steps of the list commands' tables, shared by
// test_list_commands.cpp and the units that build the tables
// (list_families<part>.cpp), none of which holds them all.
#pragma once

#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <sstream>

// The commands whose cases this file runs, for the check that every row
// has its case.
std::set<std::string> ListRowCases();

namespace
{
using namespace command_tests;

// It is constexpr because the alias below takes it as a template argument, which has to be a
// constant expression.
constexpr Seat kSeat{"tessary-lists", 7265, 61, 62};
using ListCommands = SeatedOn<kSeat, CommandFirms>;

// The code lists of this file beside the shared ones: a code list after two
// parameters, for firm F1.
using command_tests::List;
// The using-declaration above makes this one more overload of the shared List. With the
// using-directive alone, this declaration would hide the shared ones from unqualified calls in
// this namespace.
inline std::vector<unsigned char> List(const char* param1, const char* param2, const Texts& items)
{
    return P(TDL_ThreeStringsAndArray{.firmCode = "F1", .strParam1 = param1, .strParam2 = param2, .lsStrings = items});
}
// The record has no firm field of its own here: the firm travels in strParam1, so the class and
// settle codes move to strParam2 and strParam3, one place later than a reader of List above would
// expect.
inline std::vector<unsigned char> UserList(int number, const char* classCode, const char* settleCode,
                                           const Texts& items, const char* firm = "F1")
{
    // Designated initialisers must follow the order in which the record declares its fields, which
    // is why the number stands between the first and the second string.
    return P(TDL_ThreeStringsAndIntAndArrayStrings{
        .strParam1 = firm, .intParam = number, .strParam2 = classCode, .strParam3 = settleCode, .lsStrings = items});
}
// One entry of a whole view as the Set requests carry it. The codes keep the order given, so an
// unsorted list reaches the request unsorted.
inline TDL_StringToArrayStrings CodeWith(const char* code, const Texts& codes)
{
    return TDL_StringToArrayStrings{.strCode = code, .lsStrings = codes};
}

// C1 belongs to client template T1 and also has a settings and a margin section of its own. C2 is
// listed in margin template M1 and C3 in restriction template R1, so each kind of template has
// exactly one client, and a different one.
const char kBase[] = "[General]\n"
                     "[clT1_Client_Template]\nClients=C1\n"
                     "[clM1_Margin_Template]\nClients=C2\n"
                     "[clR1_Restriction_Template]\nClients=C3\n"
                     "[clC1]\nPriceLimit_TQBR=5\n"
                     "[clC1_Margin]\nBaseDiscCoeff=0.5\n"
                     "[u5]\nCOMMISSION=1\n";

// The steps of one list family in one place: an entry by class and an entry
// by instrument, each read back by the code-list getters, then both whole
// views, each read back whole. The function layer keeps codes sorted.
template <class ByClass, class ByInstrument, class ClassView, class InstrumentView>
void AddViewSteps(std::vector<Step>& steps, const std::string& family, const std::string& place, const char* owner)
{
    // A null owner stands for the firm-wide place and becomes empty text here, since a std::string
    // must not be built from a null pointer. The expected line then has nothing between its
    // commas: "main, , 1, TQBR=SBER, GAZP".
    const std::string ownerText = owner == nullptr ? std::string() : owner;
    // Decides the shape of the getters' payloads below: firm-wide requests leave the owner
    // parameter out altogether instead of sending it empty.
    const bool global = owner == nullptr;
    auto names = [&](const char* head, const char* view) { return head + place + family + view; };
    // The lambda below hands out raw pointers into these strings, so they must outlive the call
    // and stay where they are. Static storage gives the first. A deque gives the second, as
    // push_back at its end leaves existing elements in place, while a growing vector could move
    // short strings together with their buffers.
    static std::deque<std::string> keep;
    auto name = [&](const std::string& text) -> const char*
    {
        keep.push_back(text);
        return keep.back().c_str();
    };
    // Builds the request and the expected reply alike, because both have one shape: the request
    // goes with an empty list, the reply is the same payload with the codes filled in.
    auto codes = [&](const char* code, const Texts& items)
    {
        if (global)
            return List(code, items);
        return List(owner, code, items);
    };
    auto codeList = [&](const Texts& items) { return global ? List(items) : List(owner, items); };
    auto view = [&](const std::vector<TDL_StringListToString>& entries)
    { return global ? KeyedLists(entries) : KeyedLists(owner, entries); };

    const std::string byClass = names("SetInstrListForClassTo", "ByClasses");
    steps.push_back({name(byClass),
                     Req<ByClass>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             r.classCode = "TQBR";
                             // Not in sorted order: the expected line repeats SBER, GAZP as sent,
                             // while the read in the next step expects GAZP, SBER. The 1 in that
                             // line counts the classes written, not their two securities.
                             r.lsInstruments = {"SBER", "GAZP"};
                         }),
                     0, name(byClass + ", main, " + ownerText + ", 1, TQBR=SBER, GAZP")});
    steps.push_back({name(names("GetInstrListForClassFrom", "ByClasses")), codes("TQBR", {}), 0, nullptr,
                     codes("TQBR", {"GAZP", "SBER"})});
    // Relies on the write by class above and must stay before the whole view is written, which
    // takes TQBR away again.
    steps.push_back({name(names("GetClassListFrom", "ByClasses")), codeList({}), 0, nullptr, codeList({"TQBR"})});

    const std::string byInstrument = names("SetClassListForInstrTo", "ByInstruments");
    steps.push_back({name(byInstrument),
                     Req<ByInstrument>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             r.secCode = "SBER";
                             // SBER is now entered by instrument under the same class TQBR that
                             // was entered by class above. The two views are written and read
                             // separately, each with its own getters.
                             r.lsClasses = {"TQBR", "SMAL"};
                         }),
                     0, name(byInstrument + ", main, " + ownerText + ", 1, SBER=TQBR, SMAL")});
    steps.push_back({name(names("GetClassListForInstrFrom", "ByInstruments")), codes("SBER", {}), 0, nullptr,
                     codes("SBER", {"SMAL", "TQBR"})});
    // The request already carries X in the list meant for the reply, and the expected reply is X,
    // SBER. Found codes are therefore added after what came in, neither replacing it nor being
    // sorted together with it, which would put SBER first.
    steps.push_back(
        {name(names("GetInstrListFrom", "ByInstruments")), codeList({"X"}), 0, nullptr, codeList({"X", "SBER"})});

    // The whole-view names put the family before the place, the reverse of what names() builds, so
    // they are put together by hand.
    const std::string classView = "Set" + family + "ByClassesTo" + place;
    steps.push_back({name(classView),
                     Req<ClassView>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             // The write replaces the whole view: the read that follows expects
                             // CLS1 and CLS2 and no longer TQBR. CLS2 has no securities but still
                             // counts, so the expected line says 2 and ends in "CLS2=".
                             r.lsSettings = {CodeWith("CLS1", {"SEC2", "SEC1"}), CodeWith("CLS2", {})};
                         }),
                     0, name(classView + ", main, " + ownerText + ", 2, CLS1=SEC2, SEC1, CLS2=")});
    // The firm-wide class without securities reads back as its stored line
    // "CLS2=" reads: one empty item (a margin section's line reads none).
    steps.push_back({name("Get" + family + "ByClassesFrom" + place), view({}), 0, nullptr,
                     view({Keyed("CLS1", {"SEC1", "SEC2"}), Keyed("CLS2", global ? Texts{""} : Texts{})})});
    const std::string instrumentView = "Set" + family + "ByInstrumentsTo" + place;
    steps.push_back({name(instrumentView),
                     Req<InstrumentView>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             r.lsSettings = {CodeWith("SEC1", {"CLS1"})};
                         }),
                     0, name(instrumentView + ", main, " + ownerText + ", 1, SEC1=CLS1")});
    // SBER from the single-entry write is gone from the expected view, so this setter replaces as
    // well.
    steps.push_back(
        {name("Get" + family + "ByInstrumentsFrom" + place), view({}), 0, nullptr, view({Keyed("SEC1", {"CLS1"})})});
    // A code its record field cannot hold whole never reaches the library.
    steps.push_back({name(classView),
                     Req<ClassView>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             // CLS1 was accepted above; the second code, with its 13 characters,
                             // is enough to have the request refused with 1009.
                             r.lsSettings = {CodeWith("CLS1", {"SEC1"}), CodeWith("CLASS00000013", {})};
                         }),
                     1009});
    steps.push_back({name(instrumentView),
                     Req<InstrumentView>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             // Also 13 characters, this time as the key of the instrument view,
                             // where the refusal is 1013 and not the 1009 of the class view.
                             r.lsSettings = {CodeWith("SECURITY00013", {"CLS1"})};
                         }),
                     1013});
    // Reads the view once more after the refusal: SEC1=CLS1 from the last accepted write must
    // still stand.
    steps.push_back(
        {name("Get" + family + "ByInstrumentsFrom" + place), view({}), 0, nullptr, view({Keyed("SEC1", {"CLS1"})})});
}

inline TDL_IntToArrayString Kind(int kind, const Texts& codes)
{
    return TDL_IntToArrayString{.intParam = kind, .lsStrings = codes};
}
// The arguments go pair by pair, old code before new: both client codes into pair1, then both
// accounts into pair2. All four are plain strings, so a swapped call would still compile.
inline TDL_PairOfStringPairs Replacement(const char* client, const char* newClient, const char* account,
                                         const char* newAccount)
{
    TDL_PairOfStringPairs e;
    e.pair1.str1 = client;
    e.pair1.str2 = newClient;
    e.pair2.str1 = account;
    e.pair2.str2 = newAccount;
    return e;
}
inline TDL_StringAndDouble Currency(const char* code, double discount)
{
    return TDL_StringAndDouble{.str = code, .value = discount};
}
inline TDL_TwoStringsAndArrayStrings Rest(const char* classCode, const char* settleCode, const Texts& securities)
{
    return TDL_TwoStringsAndArrayStrings{.strParam1 = classCode, .strParam2 = settleCode, .lsStrings = securities};
}

// The same entry, TQBR=SBER, stands in five places. The firm-wide one is a section of its own with
// the class as its key; in the other four the class is the tail of the key. AddCurrencyRiskSteps
// starts by reading SBER, so a place has to hold this entry before its steps run.
const char kCurrencyRisk[] = "[InstrumentsWithoutCurrencyRisk]\nTQBR=SBER\n"
                             "[clM1_Margin_Template]\nInstrumentsWithoutCurrencyRisk_TQBR=SBER\n"
                             "[clC1_Margin]\nInstrumentsWithoutCurrencyRisk_TQBR=SBER\n"
                             "[clT1_Client_Template]\nClients=C1\nInstrumentsWithoutCurrencyRisk_TQBR=SBER\n"
                             "[clC1]\nInstrumentsWithoutCurrencyRisk_TQBR=SBER\n";

// Three places hold a list, each with other numbers, so a read from the wrong place shows. The
// sections of T1, C1 and u5 have no LimitKinds line. The firm's list is stored as 10,2,1, which is
// ascending neither as numbers nor as text.
const char kLimitKinds[] = "[General]\nLimitKinds=10,2,1\n"
                           "[clT1_Client_Template]\nClients=C1\n"
                           "[clM1_Margin_Template]\nClients=C2\nLimitKinds=1,2\n"
                           "[clC1]\nPriceLimit_TQBR=5\n"
                           "[clC1_Margin]\nLimitKinds=0,2,5\n"
                           "[u5]\nCOMMISSION=1\n";

// Allowed and prohibited partners and settle codes, in every owner.
template <class Item, class Listed, class Remove, class GetCP, class GetItem, class GetListed>
void AddPartnerSteps(std::vector<Step>& steps, const std::string& owner, const char* code, const std::string& kind)
{
    // The same lifetime rule as in AddViewSteps. The pointer is taken from the stored string that
    // emplace_back returns, not from the argument, which may be a temporary.
    static std::deque<std::string> keep;
    auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
    const std::string ownerCode = code == nullptr ? std::string() : code;
    // The part of the expected line that names the target: "CLS", without an owner, and
    // ("T1","CLS"), for an owner code T1. Both forms end in a comma, so the lines below append the
    // next part directly.
    const std::string target = code == nullptr ? "\"CLS\"," : "(\"" + ownerCode + "\",\"CLS\"),";
    // Generic because each request is a record type of its own, and they share these field names.
    // Steps that need other fields set them after calling it.
    auto fill = [&](auto& r)
    {
        r.firmCode = "F1";
        SetOwner(r, ownerCode);
        r.classCode = "CLS";
    };
    auto item = [&](const Texts& partners, const Texts& settles)
    {
        return Req<GetItem>(
            [&](auto& r)
            {
                fill(r);
                r.lsPartnerCodes = partners;
                r.lsSettleCodes = settles;
            });
    };
    // An empty list goes as null: the line shows null, and both empty is
    // refused.
    const std::string setItem = "SetItemTo" + owner + kind + "PartnersAndSettleCodes";
    steps.push_back({name(setItem),
                     Req<Item>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.lsPartnerCodes = {"P1", "P2"};
                         }),
                     0, name(setItem + ",\"main\"," + target + "(0,0),(\"P1,P2\",\"null),")});
    steps.push_back({name(setItem), Req<Item>([&](auto& r) { fill(r); }), 1003});
    // Leaves the state the later steps build on: partners P1 and P2 with settle code S1. It
    // overwrites the item written with partners alone, so it has to stay the last accepted write
    // to the main list before the reads.
    steps.push_back({name(setItem),
                     Req<Item>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.lsPartnerCodes = {"P1", "P2"};
                             r.lsSettleCodes = {"S1"};
                         }),
                     0, name(setItem + ",\"main\"," + target + "(0,0),(\"P1,P2\",\"S1),")});
    const std::string getItem = "GetItemFrom" + owner + kind + "PartnersAndSettleCodes";
    // For the prohibited kind the item is not read back here; its contents are checked through the
    // list getter further down.
    if (kind == "Allowed")
        steps.push_back({name(getItem), item({}, {}), 0, nullptr, item({"P1", "P2"}, {"S1"})});
    // A request that carries items in a reply list gives null for it, which
    // the function layer refuses.
    steps.push_back({name(getItem), item({"X"}, {}), 1003});
    // One carried code in either list is enough for the refusal. The lsCP list below behaves
    // differently: a carried X is kept there and the found codes follow it.
    steps.push_back({name(getItem), item({}, {"X"}), 1003});
    // A caller whose kind has no list commands passes void for Listed. The block is then discarded
    // at compile time, so no request is formed from void. The names inside say Prohibited outright
    // and do not use kind, so a caller that does pass a type must also pass that kind.
    if constexpr (!std::is_void_v<Listed>)
    {
        const std::string setListed = "SetPartnerAndSettleCodeListTo" + owner + "ProhibitedPartnersAndSettleCodes";
        const std::string getListed = "GetPartnerAndSettleCodeListFrom" + owner + "ProhibitedPartnersAndSettleCodes";
        auto listed = [&](int scope, const Texts& partners, const Texts& settles)
        {
            return Req<GetListed>(
                [&](auto& r)
                {
                    fill(r);
                    r.settingsScope = scope;
                    r.lsPartnerCodes = partners;
                    r.lsSettleCodes = settles;
                });
        };
        // Scope 0 is the main list: what SetItemTo wrote under "main" comes back through the list
        // getter.
        steps.push_back({name(getListed), listed(0, {}, {}), 0, nullptr, listed(0, {"P1", "P2"}, {"S1"})});
        // Client settings accept no additional list: the same write with scope 1 that succeeds for
        // the other owners is refused there with 1019.
        if (owner != "ClientSettings")
        {
            steps.push_back({name(setListed),
                             Req<Listed>(
                                 [&](auto& r)
                                 {
                                     fill(r);
                                     r.settingsScope = 1;
                                     r.lsPartnerCodes = {"P9"};
                                 }),
                             0, name(setListed + ",\"additional\"," + target + "(0,0),(\"P9\",\"null),")});
            // No settle code is every settle code, as the stored line reads.
            steps.push_back({name(getListed), listed(1, {}, {}), 0, nullptr, listed(1, {"P9"}, {"<ALL>"})});
        }
        else
            steps.push_back({name(setListed),
                             Req<Listed>(
                                 [&](auto& r)
                                 {
                                     fill(r);
                                     r.settingsScope = 1;
                                     r.lsPartnerCodes = {"P9"};
                                 }),
                             1019});
        // Scope 2 is refused for every owner, client settings included; the accepted steps use 0
        // and 1.
        steps.push_back({name(setListed),
                         Req<Listed>(
                             [&](auto& r)
                             {
                                 fill(r);
                                 r.settingsScope = 2;
                                 r.lsSettleCodes = {"S1"};
                             }),
                         1019});
    }
    const std::string getCP = "GetCPListFrom" + owner + kind + "PartnersAndSettleCodes";
    // The term is a long long so that a value too large for an int can be put into the request.
    // 4294967295 cut to 32 bits would become -1, the very term the accepted request uses, so a
    // silent cut would look like success.
    auto cp = [&](long long term, const Texts& found)
    {
        return Req<GetCP>(
            [&](auto& r)
            {
                fill(r);
                r.lsSettleCodes = {"S1"};
                r.operationSide = 1;
                r.maxTerm = term;
                r.lsCP = found;
            });
    };
    // X was carried in and stays in front. P9 is not expected even where the additional list was
    // given it above, so the answer comes from the main list.
    steps.push_back({name(getCP), cp(-1, {"X"}), 0, nullptr, cp(-1, {"X", "P1", "P2"})});
    // A term the call's int cannot hold is refused, not cut.
    steps.push_back({name(getCP), cp(4294967295LL, {}), 1003});
    const std::string remove = "RemoveCPListFrom" + owner + kind + "PartnersAndSettleCodes";
    auto removal = [&]
    {
        return Req<Remove>(
            [&](auto& r)
            {
                fill(r);
                r.lsSettleCodes = {"S1"};
                r.operationSide = 1;
                r.maxTerm = -1;
            });
    };
    steps.push_back({name(remove), removal(), 0, name(remove + ",\"main\",(\"CLS\";(\"S1\");1;-1),1,,")});
    // The same request again: the first one has removed what it matched, so this one finds nothing
    // and gets 1004. Both must come after the reads of P1 and P2.
    steps.push_back({name(remove), removal(), 1004});
}

// The restricted securities of a client template or of client settings.
template <class Set, class Classes, class Instruments>
void AddRestrictedSteps(std::vector<Step>& steps, const std::string& place, const std::string& owner)
{
    // Each instantiation of a function template has its own copy of this static, so the strings of
    // different request types are kept apart.
    static std::deque<std::string> keep;
    auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
    auto fill = [&](auto& r)
    {
        r.firmCode = "F1";
        SetOwner(r, owner);
    };
    const std::string setter = "SetInstrListForClassTo" + place + "RestrictedSecurity";
    steps.push_back({name(setter),
                     Req<Set>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                             r.lsInstruments = {"SBER"};
                         }),
                     0, name(setter + ",\"main\",(\"" + owner + "\",\"TQBR\"),1,(\"SBER\"),")});
    steps.push_back({name("GetListOfClassesFrom" + place + "RestrictedSecurity"),
                     Req<Classes>([&](auto& r) { fill(r); }), 0, nullptr,
                     Req<Classes>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.lsClasses = {"TQBR"};
                         })});
    // Needs the write above, which leaves SBER as the only security of TQBR.
    steps.push_back({name("GetListOfInstrumentsForClassFrom" + place + "RestrictedSecurity"),
                     Req<Instruments>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                         }),
                     0, nullptr,
                     Req<Instruments>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                             r.lsInstruments = {"SBER"};
                         })});
    // No securities are set, so the list goes empty and the expected line shows a count of 0 and
    // empty brackets. The request succeeds: an empty list is a valid write here.
    steps.push_back({name(setter),
                     Req<Set>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                         }),
                     0, name(setter + ",\"main\",(\"" + owner + "\",\"TQBR\"),0,(),")});
    // The empty write has removed the class itself, so the read that found SBER before now gets
    // 1004 and not an empty list. In the views of AddViewSteps a class without securities stays.
    steps.push_back({name("GetListOfInstrumentsForClassFrom" + place + "RestrictedSecurity"),
                     Req<Instruments>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                         }),
                     1004});
}

// The instruments without currency risk in one place: read, replaced for a
// class, read again.
template <class Classes, class Instruments, class Set>
void AddCurrencyRiskSteps(std::vector<Step>& steps, const std::string& place, const std::string& owner,
                          const std::string& lineHead)
{
    static std::deque<std::string> keep;
    auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
    auto fill = [&](auto& r)
    {
        r.firmCode = "F1";
        SetOwner(r, owner);
    };
    // The shared tail of the three command names; the setter and both getters differ in what
    // stands before it.
    const std::string W = "InstrumentsWithoutCurrencyRisk" + place;
    steps.push_back({name("GetClassListFrom" + W), Req<Classes>([&](auto& r) { fill(r); }), 0, nullptr,
                     Req<Classes>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.lsClasses = {"TQBR"};
                         })});
    auto instruments = [&](const Texts& codes)
    {
        return Req<Instruments>(
            [&](auto& r)
            {
                fill(r);
                r.classCode = "TQBR";
                r.lsInstruments = codes;
            });
    };
    // SBER comes from the library text the steps start on, not from an earlier step, so this read
    // must stay ahead of the write.
    steps.push_back({name("GetInstrumentListForClassFrom" + W), instruments({}), 0, nullptr, instruments({"SBER"})});
    const std::string setter = "SetInstrumentListForClassTo" + W;
    // lineHead goes into the expected line directly before the class, so it has to bring its own
    // comma. With "C1", the line has ("C1","TQBR",[GAZP,LKOH]), and with empty text it has
    // ("TQBR",[GAZP,LKOH]).
    steps.push_back({name(setter),
                     Req<Set>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                             r.lsInstruments = {"GAZP", "LKOH"};
                         }),
                     0, name(setter + ",\"main\",,(" + lineHead + "\"TQBR\",[GAZP,LKOH]),")});
    // SBER is no longer expected: the write replaces the securities of the class and does not add
    // to them.
    steps.push_back(
        {name("GetInstrumentListForClassFrom" + W), instruments({}), 0, nullptr, instruments({"GAZP", "LKOH"})});
    steps.push_back({name("GetInstrumentListForClassFrom" + W),
                     Req<Instruments>(
                         [&](auto& r)
                         {
                             fill(r);
                             // Has to follow fill, which sets F1. The class and the rest of the
                             // request are those that succeeded for F1, so the result 11 comes
                             // from the firm code alone.
                             r.firmCode = "F2";
                             r.classCode = "TQBR";
                         }),
                     11});
}

inline TDL_AdditionalSpotActive SpotOf(const char* code, double ratio)
{
    return TDL_AdditionalSpotActive{.spotCode = code, .lotRatio = ratio};
}

// BA1 with spot code S1 has the ratio 0.5 firm-wide and 1 in template T1, so the number tells
// which place a read came from. The template's clients are stored as C2,C1, not in sorted order.
const char kBaseAssets[] = "[BaseAssets]\nBA1=S1,0.5\n"
                           "[BaseAssets_Template_T1]\nClients=C2,C1\nBA1=S1,1\n"
                           "[RestrictOptionOrders]\n";

// Passes its values on unchecked, because the refusal steps below need a type of 8 and a deviation
// of -1 to go out as given.
inline TDL_PriceLimit Limit(const char* code, int type, double deviation)
{
    return TDL_PriceLimit{.activeCode = code, .priceType = type, .deviationPercent = deviation};
}

// A price-limit list in one place: written, read back, and left as it was
// by the requests the library cannot take whole.
template <class Set, class Get>
void AddPriceLimitSteps(std::vector<Step>& steps, const std::string& kind, const std::string& place,
                        const std::string& owner)
{
    static std::deque<std::string> keep;
    auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
    const std::string setter = "SetSettingListTo" + place + kind;
    const std::string getter = "GetSettingListFrom" + place + kind;
    // Without an owner a lone comma remains, so the expected line reads "main",,2 there, and
    // "main","T1",2 for an owner T1.
    const std::string target = owner.empty() ? "," : "\"" + owner + "\",";
    auto set = [&](int scope, const std::vector<TDL_PriceLimit>& limits)
    {
        return Req<Set>(
            [&](auto& r)
            {
                r.firmCode = "F1";
                r.settingsScope = scope;
                SetOwner(r, owner);
                r.priceLimitList = limits;
            });
    };
    // Sets no scope, unlike set above. The lists expected from it are those written with scope 0.
    auto get = [&](const std::vector<TDL_PriceLimit>& limits)
    {
        return Req<Get>(
            [&](auto& r)
            {
                r.firmCode = "F1";
                SetOwner(r, owner);
                r.priceLimitList = limits;
            });
    };
    // The expected line keeps the order sent and writes deviations with six decimals, so 2.5 shows
    // as 2.500000 and 0.1234567 as 0.123457. The rounding belongs to the line alone: the reads
    // below expect 0.1234567 in full.
    steps.push_back(
        {name(setter), set(0, {Limit("CLS2", 7, 2.5), Limit("CLS1", 1, 0.1234567)}), 0,
         name(setter + ",\"main\"," + target + "2,((\"CLS2\",\"7\",\"2.500000\")(\"CLS1\",\"1\",\"0.123457\")),")});
    // The carried X stays first and the stored limits follow it, now sorted: CLS1 before CLS2,
    // though they were sent the other way round.
    steps.push_back({name(getter), get({Limit("X", 0, 1)}), 0, nullptr,
                     get({Limit("X", 0, 1), Limit("CLS1", 1, 0.1234567), Limit("CLS2", 7, 2.5)})});
    // Entries the library would leave out are refused: nothing changes.
    steps.push_back({name(setter), set(0, {Limit("CLS3", 8, 1)}), 1003});
    steps.push_back({name(setter), set(0, {Limit("CLS3", 1, -1)}), 1003});
    steps.push_back({name(setter), set(0, {Limit("CLASS00000013", 1, 1)}), 1013});
    // The list is empty, so if scope 2 were taken for the main list, the next read would find
    // nothing.
    steps.push_back({name(setter), set(2, {}), 1019});
    // Four refused writes lie between this read and the last accepted one, and both limits must
    // still be there unchanged.
    steps.push_back({name(getter), get({}), 0, nullptr, get({Limit("CLS1", 1, 0.1234567), Limit("CLS2", 7, 2.5)})});
    if (place == "ClientSettings")
        steps.push_back({name(setter), set(1, {}), 1019});
    else
        steps.push_back({name(setter), set(1, {}), 0, name(setter + ",\"additional\"," + target + "0,(),")});
    // An empty list is a valid write that clears the main list. It has to come after the read
    // above, which still needs the two limits.
    steps.push_back({name(setter), set(0, {}), 0, name(setter + ",\"main\"," + target + "0,(),")});
    // A cleared list reads as an empty one with result 0, unlike a removed class of restricted
    // securities, whose read gets 1004.
    steps.push_back({name(getter), get({}), 0, nullptr, get({})});
}

inline TDL_SpreadTier TierOf(const char* name, int term)
{
    return TDL_SpreadTier{.tierName = name, .tierTerm = term};
}

// Three section names share one beginning: the bare one is firm-wide, TPL1 lists clients and BA1
// holds a scan range, so the ending and the keys tell them apart. KGO stands twice in the first,
// as 1.5 and with the prefix ACC1_ as 2. BA3,BA2 is stored unsorted.
const char kPortfolioRisk[] = "[PortfolioRiskConfig]\nKGO=1.5\nACC1_KGO=2\n"
                              "[PortfolioRiskConfig_TPL1]\nClients=C1,C2\nMainAsset=BA1\nAddBaseAssets=BA3,BA2\n"
                              "[PortfolioRiskConfig_BA1]\nPriceScanRange=10\n";

inline TDL_RestrictMaxValue MaxValueOf(const Texts& classes, int side, double value)
{
    return TDL_RestrictMaxValue{.lsClassCodes = classes, .side = side, .maxValue = value};
}
inline TDL_ProhibitedSettlementCurrency ProhibitedOf(const char* currency, const Texts& classes,
                                                     const Texts& instruments)
{
    return TDL_ProhibitedSettlementCurrency{
        .settlementCurrency = currency, .lsClassCodes = classes, .lsInstrumentCodes = instruments};
}

} // namespace

// The tables of the list families, each built in one of the parts.
namespace list_families
{
// Declared in a named namespace because the definitions are in other units than the callers. The
// helpers above are in an unnamed one, so every including unit has its own copy of them and of
// their static strings. Each function returns a reference, so its definition must bind it to a
// table that outlives the call.
const command_tests::Family& CodeListFamily();
const command_tests::Family& TemplateClientListFamily();
const command_tests::Family& KeyedListFamily();
const command_tests::Family& SecurityViewFamily();
const command_tests::Family& TradeAccountFamily();
const command_tests::Family& LimitKindFamily();
const command_tests::Family& PartnerFamily();
const command_tests::Family& RestrictionFamily();
const command_tests::Family& RemovalFamily();
const command_tests::Family& CommissionClassFamily();
const command_tests::Family& CurrencyRiskFamily();
const command_tests::Family& BaseAssetFamily();
const command_tests::Family& StoredCodeListFamily();
const command_tests::Family& PriceLimitFamily();
const command_tests::Family& PortfolioRiskFamily();
const command_tests::Family& SettlementCurrencyFamily();
} // namespace list_families
