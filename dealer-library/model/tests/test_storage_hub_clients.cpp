// The storage hub's client-code settings over real library texts: the
// replacement of client codes and trade accounts, the futures client codes
// of base firms as the engine asks them, and the sub-broker tree with its
// chain walk, each also after the edited library is saved and read again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "HubSaved.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheMargin.h"

namespace
{
using DL::TStorageHub;

// The hub read again from what the hub saves.
std::unique_ptr<TStorageHub> Reloaded(const TStorageHub& hub)
{
    // The second hub is built from text alone, so a setting it answers must have been written by
    // the save. This separates an edit that reached the library from one that merely changed the
    // first hub's memory.
    return std::make_unique<TStorageHub>(Saved(hub));
}

// One row of the table: a library text, the direction asked, the input pair and the expected
// result. The two expected outputs are compared for refused rows too, so a refusal must state what
// it leaves behind.
struct ReplacementCase
{
    const char* library;
    // Set for the reverse question, from a replacement pair back to the pair it stands for.
    bool additional;
    const char* client;
    const char* account;
    // Upper bound on the length of the code written out. ABCD becomes YD, two characters, so a
    // limit of 1 refuses it, and the outputs then hold the input pair rather than the marker.
    std::size_t maxLength;
    bool applies;
    const char* outClient;
    const char* outAccount;
};

// Strict matching needs the whole client code, while prefix matching swaps the matched head and
// keeps the tail. In both, an entry naming a trade account answers for that account, and an entry
// without one leaves the account as given.
TEST(StorageHubClients, ClientCodesAreReplacedStrictlyOrByTheLongestPrefix)
{
    // A1 is listed with T1 alone, so A1 with T9 is refused. A2 has no account, so it answers T5
    // and hands T5 back, while A2X is refused because it merely begins with A2.
    const char* strict = "[General]\nChangeClientCodesStrict=1\n[ChangeClientCodes]\nA1,T1=B1,T2\nA2=B2\n";
    // AB and ABC both fit ABCD; ABC wins and D is kept, giving YD, while ABZ fits AB alone and
    // gives XZ. Q5 with T1 takes the entry with the account and becomes R5,T7; with T2 it falls to
    // Q=S and becomes S5,T2.
    const char* prefix = "[ChangeClientCodes]\nAB=X\nABC=Y\nQ,T1=R,T7\nQ=S\n";
    // "untouched" marks outputs the call must leave as they were.
    const ReplacementCase cases[] = {
        {strict, false, "A1", "T1", 12, true, "B1", "T2"},
        {strict, false, "A1", "T9", 12, false, "untouched", "untouched"},
        {strict, false, "A2", "T5", 12, true, "B2", "T5"},
        {strict, false, "A2X", "T5", 12, false, "untouched", "untouched"},
        {strict, true, "B1", "T2", 12, true, "A1", "T1"},
        {prefix, false, "ABCD", "T1", 12, true, "YD", "T1"},
        {prefix, false, "ABZ", "", 12, true, "XZ", ""},
        {prefix, false, "ABCD", "T1", 1, false, "ABCD", "T1"},
        {prefix, false, "Q5", "T1", 12, true, "R5", "T7"},
        {prefix, false, "Q5", "T2", 12, true, "S5", "T2"},
        {prefix, false, "Z1", "T1", 12, false, "untouched", "untouched"},
        {prefix, true, "R5", "T7", 12, true, "Q5", "T1"},
        {prefix, true, "YD", "T3", 12, true, "ABCD", "T3"},
    };
    for (const ReplacementCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.client) + "," + c.account + (c.additional ? " reverse" : ""));
        const TStorageHub hub{std::string(c.library)};
        // The marker is a non-empty text, so an output left alone can be told from one set to
        // empty, which the ABZ row expects for its account.
        std::string outClient = "untouched";
        std::string outAccount = "untouched";
        const bool applies =
            c.additional
                ? hub.GetAdditionalClientCodeAndTradeAccount(c.client, c.account, outClient, c.maxLength, outAccount)
                : hub.GetMainClientCodeAndTradeAccount(c.client, c.account, outClient, c.maxLength, outAccount);
        EXPECT_EQ(applies, c.applies);
        EXPECT_EQ(outClient, c.outClient);
        EXPECT_EQ(outAccount, c.outAccount);
    }
}

// AB1 is not listed itself and matches through its head AB, so the same question changes from yes
// to no when the strict switch goes on, without the hub being rebuilt.
TEST(StorageHubClients, TheStrictSwitchTakesEffectAtOnceAndIsSaved)
{
    TStorageHub hub{std::string("[ChangeClientCodes]\nAB=X\n")};
    std::string client;
    std::string account;
    EXPECT_TRUE(hub.GetMainClientCodeAndTradeAccount("AB1", "", client, 12, account));
    ASSERT_EQ(hub.SetChangeClientCodesStrictToGlobal(true), MDL_OK);
    EXPECT_FALSE(hub.GetMainClientCodeAndTradeAccount("AB1", "", client, 12, account));
    // The switch was absent from the first text, so a true value here can come just from what the
    // save wrote.
    const auto again = Reloaded(hub);
    bool strict = false;
    EXPECT_EQ(again->GetChangeClientCodesStrictFromGlobal(&strict), MDL_OK);
    EXPECT_TRUE(strict);
    EXPECT_EQ(again->GetChangeClientCodesStrictFromGlobal(nullptr), MDL_INVALID_ARGUMENT);
}

// Separates three fates of a line: held in the table, kept as text without entering the table, or
// dropped. C1=C2,A2 and C5,A1,X=C6,A2,Y are dropped, while the 15-character code and the line with
// an empty replacement client stay as text.
TEST(StorageHubClients, ReplacementLinesTheTablesCannotHoldAreKeptAsRead)
{
    const TStorageHub hub{std::string("[ChangeClientCodes]\nC1,A1=C2,A2\nC1=C2,A2\nC5,A1,X=C6,A2,Y\n"
                                      "C12345678901234=Z1\nC7=C8\nC9,A1=,A2\n")};
    using Pair = TStorageHub::TClientAccount;
    // A line without accounts is held with empty account strings on both sides, as C7=C8 shows.
    const std::map<Pair, Pair> expected{{{"C1", "A1"}, {"C2", "A2"}}, {{"C7", ""}, {"C8", ""}}};
    EXPECT_EQ(hub.GetReplacingCustomerCodes(), expected);
    // The over-long code is neither cut into another client's code nor
    // lost; the malformed lines are dropped.
    std::string client;
    std::string account;
    // This 13-character code is the head of the 15-character one. Had the long code been cut to 12
    // or 13 characters, it would match here by prefix and rename a different client.
    EXPECT_FALSE(hub.GetMainClientCodeAndTradeAccount("C123456789012", "", client, 12, account));
    const std::string text = Saved(hub);
    EXPECT_NE(text.find("\r\nC12345678901234=Z1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nC9,A1=,A2\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("C1=C2,A2"), std::string::npos) << text;
    EXPECT_EQ(text.find("C5,A1,X"), std::string::npos) << text;
    // Saving a second time gives the same text, so the lines kept as read are neither lost nor
    // doubled by another round.
    EXPECT_EQ(Saved(*Reloaded(hub)), text);
}

// Built with two overlaps on purpose: A1 is listed by both K1 and K3 inside F1, and K1 is listed
// by both F1 and F2. The blank after the comma in K1's list matters to the length and removal
// checks.
const char* const kFutCodes = "[ChangeFutClientCodes_F1]\nK1=A1, A2\nK2=B1\nK3=A1\n"
                              "[ChangeFutClientCodes_F2]\nK1=D1\n";

// Covers the lookups in both directions, with a firm given and without. When no firm is given, the
// first firm holding the code answers, so K1 gives F1's list rather than D1.
TEST(StorageHubClients, FuturesClientCodesAnswerTheEngineByFirmOrder)
{
    const TStorageHub hub{std::string(kFutCodes)};
    EXPECT_TRUE(hub.IsFirmExistsInChangeFutClientCodes("F1"));
    EXPECT_FALSE(hub.IsFirmExistsInChangeFutClientCodes(""));
    EXPECT_FALSE(hub.IsFirmExistsInChangeFutClientCodes(nullptr));
    EXPECT_STREQ(hub.GetFutTrdAccFromClientCode("F2", "K1"), "D1");
    // The list comes back as it was written, with the blank after the comma.
    EXPECT_STREQ(hub.GetFutTrdAccFromClientCode("K1"), "A1, A2");
    EXPECT_EQ(hub.GetFutTrdAccFromClientCode("F3", "K1"), nullptr);
    EXPECT_EQ(hub.GetFutTrdAccFromClientCode(nullptr), nullptr);
    // Room for 12 characters and the terminator. The starting "x" makes sure the compared text was
    // written by the call.
    char account[13] = "x";
    char firm[13] = "x";
    ASSERT_TRUE(hub.GetFutTrdAccAndBaseFirmByClientCode("K1", account, firm));
    EXPECT_STREQ(account, "A1, A2");
    EXPECT_STREQ(firm, "F1");
    // Starts at a value the call could not leave by chance, so the sum checked below must have
    // been stored by it.
    unsigned long total = 99;
    const std::vector<const char*> lists = hub.GetAllFutTrdAccsFromClientCode("K1", &total);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_STREQ(lists[1], "D1");
    // The total is the summed length of the lists: "A1, A2" has 6 characters and "D1" has 2,
    // giving 8.
    EXPECT_EQ(total, 8u);
    EXPECT_TRUE(hub.GetAllFutTrdAccsFromClientCode("", &total).empty());
    // An empty client code returns no lists and leaves the total at its earlier 8 instead of
    // clearing it.
    EXPECT_EQ(total, 8u);
    // An account already taken keeps its first client.
    EXPECT_STREQ(hub.GetClientCodeFromFutTrdAcc("F1", "A1"), "K1");
    EXPECT_STREQ(hub.GetClientCodeFromFutTrdAcc("D1"), "K1");
    // An account that no client lists gives a null pointer, not an empty string, so a caller has
    // to test for null before reading it.
    EXPECT_EQ(hub.GetClientCodeFromFutTrdAcc("Z9"), nullptr);
    char client[13] = "x";
    ASSERT_TRUE(hub.GetClientCodeAndBaseFirmByFutTrdAcc("D1", client, firm));
    EXPECT_STREQ(client, "K1");
    EXPECT_STREQ(firm, "F2");
    EXPECT_FALSE(hub.GetClientCodeAndBaseFirmByFutTrdAcc("Z9", client, firm));
    // K1 is listed by both firms: both firms' accounts carry the mark.
    EXPECT_EQ(hub.GetFutClientCodePairNumber("A2"), 1);
    EXPECT_EQ(hub.GetFutClientCodePairNumber("D1"), 1);
    // B1 belongs to K2, which F1 alone lists, so it carries no mark.
    EXPECT_EQ(hub.GetFutClientCodePairNumber("B1"), 0);
    EXPECT_EQ(hub.GetFutClientCodePairNumber(nullptr), 0);
    std::vector<std::string> firms;
    // The comma expression stores the firm and then returns true, which lets the visit go on. A1
    // is written just in F1's section, yet F2 is visited as well.
    hub.ForEachChangeFutClientCodesFirms(
        "A1", [&firms](const char* code) { return firms.emplace_back(code), true; }, [] {});
    EXPECT_EQ(firms, (std::vector<std::string>{"F1", "F2"}));
    int actions = 0;
    // The visitor answers true for F1 and false for F2, and over the two firms the action runs a
    // single time.
    hub.ForEachChangeFutClientCodesFirms(
        "A1", [](const char* code) { return std::strcmp(code, "F2") != 0; }, [&actions] { ++actions; });
    EXPECT_EQ(actions, 1);
}

// Edits have to keep several things in step: the list by firm, the reverse table by account and
// the mark for clients listed by two firms. Each is checked after the edit and then compared with
// a reloaded hub.
TEST(StorageHubClients, FuturesClientCodeEditsReachTheEngineAndTheSavedLibrary)
{
    TStorageHub hub{std::string(kFutCodes)};
    // A client a second firm now lists is marked in both firms.
    EXPECT_EQ(hub.GetFutClientCodePairNumber("B1"), 0);
    // The record has char* members, so the literals need the cast; writing through these pointers
    // would be undefined behaviour.
    MDL_StringToString added{const_cast<char*>("K2"), const_cast<char*>("E1 , E2")};
    ASSERT_EQ(hub.AddCorrespToGlobalChangeFutClientCodes("F2", &added), MDL_OK);
    // B1 sits in F1, which the call did not name. Adding K2 to F2 must therefore also refresh the
    // marks of the firm that already listed K2.
    EXPECT_EQ(hub.GetFutClientCodePairNumber("B1"), 1);
    EXPECT_EQ(hub.GetFutClientCodePairNumber("E2"), 1);
    // An added list is stored without the blanks around its commas, so "E1 , E2" becomes "E1,E2",
    // unlike a list read from the library, which keeps its blanks.
    EXPECT_STREQ(hub.GetFutTrdAccFromClientCode("F2", "K2"), "E1,E2");
    // Removing K3 leaves A1, which K1 holds, to K1.
    ASSERT_EQ(hub.RemoveCorrespFromGlobalChangeFutClientCodesByClientCode("F1", "K3"), MDL_OK);
    // A1 was listed by both clients, so the removal must drop K3's claim without erasing the
    // reverse entry that belongs to K1.
    EXPECT_STREQ(hub.GetClientCodeFromFutTrdAcc("F1", "A1"), "K1");
    // Removing an account written with blanks around it.
    ASSERT_EQ(hub.RemoveCorrespFromGlobalChangeFutClientCodesByTrdAcc("F1", "A2"), MDL_OK);
    EXPECT_STREQ(hub.GetFutTrdAccFromClientCode("F1", "K1"), "A1");
    // The account left the list with the first call, so a repeat reports that nothing was found.
    EXPECT_EQ(hub.RemoveCorrespFromGlobalChangeFutClientCodesByTrdAcc("F1", "A2"), MDL_NOT_FOUND);
    ASSERT_EQ(hub.RemoveCorrespFromGlobalChangeFutClientCodesByClientCode("F1", "K1"), MDL_OK);
    // K3 went earlier and K1 goes here, so no client is left that lists A1 and the reverse lookup
    // must give null.
    EXPECT_EQ(hub.GetClientCodeFromFutTrdAcc("F1", "A1"), nullptr);
    EXPECT_EQ(hub.RemoveAllCorrespsFromGlobalChangeFutClientCodes("F2"), MDL_OK);
    // Once emptied, the firm counts as not found; a second clearing is not answered with success.
    EXPECT_EQ(hub.RemoveAllCorrespsFromGlobalChangeFutClientCodes("F2"), MDL_NOT_FOUND);

    const auto again = Reloaded(hub);
    // Both tables are compared, since the one by account is derived from the one by firm and could
    // differ after a reload even when the lists match.
    EXPECT_EQ(again->GetChangeFutClientCodesByFirm(), hub.GetChangeFutClientCodesByFirm());
    EXPECT_EQ(again->GetChangeFutClientCodesByTrdAcc(), hub.GetChangeFutClientCodesByTrdAcc());
    // F2's K2 went with the clearing of that firm, so the question without a firm finds F1's B1.
    EXPECT_STREQ(again->GetFutTrdAccFromClientCode("K2"), "B1");
    EXPECT_EQ(Saved(*again), Saved(hub));
}

// The section without a suffix takes its firm from the FIRM key. On saving it becomes the section
// named after that firm, and the FIRM key is no longer written.
TEST(StorageHubClients, AFirmOfThePlainSectionIsSavedUnderItsOwnName)
{
    const TStorageHub hub{std::string("[ChangeFutClientCodes]\nFIRM=F3\nK1=E1\nK2=\n"
                                      "[ChangeFutClientCodes_F3]\nK9=Z9\n")};
    const std::string text = Saved(hub);
    // K2 has an empty list and is still written, so an empty entry survives the round.
    EXPECT_NE(text.find("[ChangeFutClientCodes_F3]\r\nK1=E1\r\nK2=\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("FIRM="), std::string::npos) << text;
    // Both sections describe F3. The codes of the plain section are the ones saved, and K9 from
    // the suffixed section does not get mixed in.
    EXPECT_EQ(text.find("K9"), std::string::npos) << text;
    EXPECT_EQ(Saved(*Reloaded(hub)), text);
}

// SB1 and SB2 list each other, which makes a loop in the text that the reader has to break. The
// two have different limits and opposite global-limit sections, so a chain element shows which
// sub-broker its values came from.
const char* const kSubBrokers = "[General]\nSubBrokerGenerateClient=1\n"
                                "[SubBrokers]\nSB1=C1,C2,SB2\nSB2=C3,SB1\nSB=X\n"
                                "[SubBrokerGlobals]\nSB1=G1\nSB2=G2\n"
                                "[SubBrokerNoGlobals]\nSB1=\n"
                                "[SubBrokerYesGlobals]\nSB2=\n";

// One row: extra lines for the General section, the client asked about and the sub-broker
// expected, where null means that none is found.
struct DerivationCase
{
    const char* general;
    const char* client;
    const char* subBroker;
};

// A client listed under a sub-broker is answered from the list, as C1 gives SB1. Otherwise the
// part before the last delimiter must name a known sub-broker. The underscore counts once
// generation is on; the slash needs one of the two further keys.
TEST(StorageHubClients, TheSubBrokerOfAClientIsDerivedFromItsDelimiters)
{
    const DerivationCase cases[] = {
        {"SubBrokerGenerateClient=1\n", "SB_01", "SB"},
        {"SubBrokerGenerateClient=1\n", "SB/01", nullptr},
        {"SubBrokerGenerateClient=1\nExtendedSubClient=1\n", "SB/01", "SB"},
        {"SubBrokerGenerateClient=1\nAddSubClientDelimiter=/\n", "SB/01", "SB"},
        {"SubBrokerGenerateClient=1\n", "_01", nullptr},
        // The last delimiter decides, even when it names no sub-broker.
        {"SubBrokerGenerateClient=1\n", "SB_01_2", nullptr},
        {"", "SB_01", nullptr},
        {"SubBrokerGenerateClient=1\n", "C1", "SB1"},
    };
    for (const DerivationCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.general) + c.client);
        // The row's text is placed between two section headers, so each non-empty row must end in
        // a line break or the next header would run into its last key.
        const TStorageHub hub{std::string("[General]\n") + c.general +
                              "[SubBrokers]\nSB=X\nSB1=C1\n[SubBrokerGlobals]\nSB1=G\n"};
        // The answer is used within this pass of the loop, while the hub that gave it is still
        // alive.
        const char* found = hub.GetSubBroker(c.client);
        if (c.subBroker == nullptr)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_STREQ(found, c.subBroker);
    }
}

// A plain copy of one chain element, so expected chains can be written as literals and compared
// field by field.
struct ChainElement
{
    std::string code;
    // The limit of the sub-broker standing above this element, not the element's own. In C3's
    // chain, C3 carries G2 of SB2, SB2 carries G1 of SB1, and SB1 at the top carries none.
    std::string globalLimit;
    // Taken from flag1: 1 on the client that starts the chain and 0 on the sub-brokers after it.
    int32_t first;
    // Taken from flag2. C3 under SB2 has 1 and C1 under SB1 has 0, following the opposite
    // global-limit sections of those two sub-brokers.
    int32_t mainClient;
};

// Runs the walk and copies its elements out before the wrappers are destroyed. The hub is not
// const because asking for a chain can enter a derived client into the tree, so some tests call
// this for that effect.
std::vector<ChainElement> Chain(TStorageHub& hub, const std::string& client, int32_t expectedCode = MDL_OK)
{
    std::vector<DL::TDataWrapper<DL::TSubBrokerData>> chain;
    // A fatal ASSERT cannot be used in a function that returns a value, so a wrong code is
    // recorded and the chain is still returned.
    EXPECT_EQ(hub.GetSubBrokersList(client, chain), expectedCode);
    std::vector<ChainElement> elements;
    for (const auto& element : chain)
        elements.push_back(
            {element.data->subBroker, element.data->globalLimit, element.data->flag1, element.data->flag2});
    return elements;
}

void ExpectChain(const std::vector<ChainElement>& chain, const std::vector<ChainElement>& expected)
{
    // The loop indexes both vectors by the length of the first, so unequal lengths must stop here.
    // The ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_EQ(chain.size(), expected.size());
    for (std::size_t i = 0; i < chain.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(chain[i].code, expected[i].code);
        EXPECT_EQ(chain[i].globalLimit, expected[i].globalLimit);
        EXPECT_EQ(chain[i].first, expected[i].first);
        EXPECT_EQ(chain[i].mainClient, expected[i].mainClient);
    }
}

// Follows clients upwards from the listed sub-broker to the top, with unknown, empty, over-long
// and derived codes among them. A client without a sub-broker still gives a chain of one element.
TEST(StorageHubClients, TheChainOfAClientRunsUpTheSubBrokerTree)
{
    TStorageHub hub{std::string(kSubBrokers)};
    // SB2 drops SB1, which lists it: no loop is read.
    EXPECT_EQ(hub.GetSubBrokers().at("SB2").subClients, (std::set<std::string>{"C3"}));
    EXPECT_EQ(hub.GetSubBrokers().at("SB2").parent, "SB1");
    // C1's sub-broker SB1 does not count C1 as its main client; SB1 has no
    // sub-broker above it and does not count against the global limit.
    ExpectChain(Chain(hub, "C1"), {{"C1", "G1", 1, 0}, {"SB1", "", 0, 0}});
    ExpectChain(Chain(hub, "C3"), {{"C3", "G2", 1, 1}, {"SB2", "G1", 0, 0}, {"SB1", "", 0, 0}});
    ExpectChain(Chain(hub, "Z1"), {{"Z1", "", 1, 1}});
    ExpectChain(Chain(hub, ""), {{"", "", 1, 1}});
    // The 15-character code is cut to its first 12 characters in the chain instead of being
    // refused.
    ExpectChain(Chain(hub, "C12345678901234"), {{"C12345678901", "", 1, 1}});
    // A derived client is entered with its sub-broker by the walk.
    ExpectChain(Chain(hub, "SB2_7"), {{"SB2_7", "G2", 1, 1}, {"SB2", "G1", 0, 0}, {"SB1", "", 0, 0}});
    // Depends on the walk just before it: SB2_7 is in no list of the library and was entered under
    // SB2 by that walk, so SB can no longer take it.
    EXPECT_EQ(hub.AddSubClientToGlobal("SB", "SB2_7"), MDL_ALREADY_EXISTS);
}

// Removing SB1 has to undo links in three places: its listed clients, the derived client entered
// by a walk, and the parent recorded in SB2.
TEST(StorageHubClients, RemovingASubBrokerClearsEveryReferenceToIt)
{
    TStorageHub hub{std::string(kSubBrokers)};
    // The returned chain is not needed. The call enters SB1_5 under SB1, so the removal also has a
    // derived link to clear.
    Chain(hub, "SB1_5");
    ASSERT_EQ(hub.RemoveSubBrokerFromGlobal("SB1"), MDL_OK);
    // SB2 is now the top of the chain, so it loses the limit G1 that it carried while SB1 stood
    // above it.
    ExpectChain(Chain(hub, "C3"), {{"C3", "G2", 1, 1}, {"SB2", "", 0, 1}});
    // A sub-broker of that code made anew starts without the old links.
    ASSERT_EQ(hub.SetSubBrokerSettingsToGlobal("SB1", 0, 0, ""), MDL_OK);
    // C1 has no delimiter and was tied to SB1 by the list alone, so it stays without a sub-broker
    // even though the code SB1 exists again.
    EXPECT_EQ(hub.GetSubBroker("C1"), nullptr);
    // SB1_5 finds SB1 again through its underscore, not through an old link; the list checked next
    // is still empty after this answer.
    EXPECT_STREQ(hub.GetSubBroker("SB1_5"), "SB1");
    EXPECT_TRUE(hub.GetSubBrokers().at("SB1").subClients.empty());
    EXPECT_EQ(hub.GetSubBrokers().at("SB2").parent, "");
    // Accepted because the removal freed C1; a link left behind would make this report that the
    // client already exists.
    EXPECT_EQ(hub.AddSubClientToGlobal("SB1", "C1"), MDL_OK);
}

// A list is taken whole or refused whole, and the loop check looks through several levels, not
// just at direct parents.
TEST(StorageHubClients, SubClientListsSetParentsAndRefuseLoops)
{
    TStorageHub hub{std::string(kSubBrokers)};
    // The returned array borrows the vector's storage, so each vector is a named variable that
    // outlives the call using it.
    const auto list = [](std::vector<const char*>& codes)
    {
        MDL_Array<char*> array{};
        array.count = codes.size();
        array.items = const_cast<char**>(codes.data());
        return array;
    };
    // SB1 already contains SB2, so taking SB1 in would close a loop. C9 is harmless by itself and
    // is placed first to show that nothing of a refused list is stored.
    std::vector<const char*> loop{"C9", "SB1"};
    MDL_Array<char*> loopList = list(loop);
    EXPECT_EQ(hub.SetSubClientListToGlobal("SB2", &loopList), MDL_SUB_BROKER_LOOP);
    EXPECT_EQ(hub.GetSubBrokers().at("SB2").subClients, (std::set<std::string>{"C3"}));
    // The second code has 14 characters. It follows a valid one, so a call that stored codes as it
    // checked them would leave C9 behind.
    std::vector<const char*> tooLong{"C9", "C1234567890123"};
    MDL_Array<char*> tooLongList = list(tooLong);
    EXPECT_EQ(hub.SetSubClientListToGlobal("SB2", &tooLongList), MDL_CLIENT_CODE_TOO_LONG);
    EXPECT_EQ(hub.GetSubBrokers().at("SB2").subClients, (std::set<std::string>{"C3"}));
    // SB9 takes SB1 in: the walk of C1 now reaches SB9.
    std::vector<const char*> above{"SB1"};
    MDL_Array<char*> aboveList = list(above);
    // SB9 is not in the library text; setting its list creates it.
    ASSERT_EQ(hub.SetSubClientListToGlobal("SB9", &aboveList), MDL_OK);
    ExpectChain(Chain(hub, "C1"), {{"C1", "G1", 1, 0}, {"SB1", "", 0, 0}, {"SB9", "", 0, 1}});
    // SB9 now stands above SB1, which stands above SB2. Giving SB9 to SB2 closes a loop two steps
    // long, which a look at the direct parent alone would miss.
    std::vector<const char*> back{"SB9"};
    MDL_Array<char*> backList = list(back);
    EXPECT_EQ(hub.SetSubClientListToGlobal("SB2", &backList), MDL_SUB_BROKER_LOOP);
    // The call that adds a single client must refuse the same loop as the one that sets a list.
    EXPECT_EQ(hub.AddSubClientToGlobal("SB2", "SB9"), MDL_SUB_BROKER_LOOP);
    // The tree reads back the same.
    const auto again = Reloaded(hub);
    ExpectChain(Chain(*again, "C3"), {{"C3", "G2", 1, 1}, {"SB2", "G1", 0, 0}, {"SB1", "", 0, 0}, {"SB9", "", 0, 1}});
    EXPECT_EQ(Saved(*again), Saved(hub));
}

// SB2 starts in the YesGlobals section with limit G2. The call reverses both flags and clears the
// limit, so a value left over from the library would show.
TEST(StorageHubClients, SubBrokerSettingsReadBackAsSet)
{
    TStorageHub hub{std::string(kSubBrokers)};
    ASSERT_EQ(hub.SetSubBrokerSettingsToGlobal("SB2", 1, 0, ""), MDL_OK);
    // Starting values of -1 are neither 0 nor 1, so both flags must have been written by the call.
    int notAffected = -1;
    int affected = -1;
    char* globalLimit = nullptr;
    ASSERT_EQ(hub.GetSubBrokerSettingsFromGlobal("SB2", &notAffected, &affected, &globalLimit), MDL_OK);
    EXPECT_EQ(notAffected, 1);
    EXPECT_EQ(affected, 0);
    EXPECT_STREQ(globalLimit, "");
    // FreeMemory takes the address of a void pointer, and a char** does not convert to void**,
    // hence the separate variable.
    void* holder = globalLimit;
    EXPECT_EQ(hub.FreeMemory(&holder), MDL_OK);
    // A limit holding a semicolon is refused, although the sub-broker itself exists.
    EXPECT_EQ(hub.SetSubBrokerSettingsToGlobal("SB2", 0, 0, "G;1"), MDL_INVALID_ARGUMENT);
    // A code that differs from SB2 just in case is treated as a clash with it, neither as the same
    // sub-broker nor as a new one.
    EXPECT_EQ(hub.SetSubBrokerSettingsToGlobal("sb2", 0, 0, "G1"), MDL_ALREADY_EXISTS);
    const auto again = Reloaded(hub);
    EXPECT_TRUE(again->GetSubBrokers().at("SB2").flagNotAffectedOnGlobalLimit);
    EXPECT_FALSE(again->GetSubBrokers().at("SB2").flagAffectedOnGlobalLimit);
    EXPECT_STREQ(again->GetSubBrokers().at("SB2").globalLimit, "");
}

// One firm-wide section, one template with clients, and one section without clients that is
// reached both as a template and as a base asset.
const char* const kRisk = "[PortfolioRiskConfig]\nKGO=1.5\n"
                          "[PortfolioRiskConfig_TPL1]\nClients=C1\nMainAsset=BA1\n"
                          "[PortfolioRiskConfig_BA2]\nPriceScanRange=10\n";

// Each value set through the calls must appear in the computed configurations that the engine
// reads, not just in the library text.
TEST(StorageHubClients, RiskSettingsSetThroughTheCallsReachTheConfigurations)
{
    TStorageHub hub{std::string(kRisk)};
    MDL_PortfolioRiskConfigSettings record{};
    // The record is initialised first and then filled. Each value counts with its own "is" flag,
    // so a field is given by setting both.
    MdlInit(record);
    record.expMatDateTerm = 12;
    record.isExpMatDateTerm = true;
    record.KGO = 2;
    record.isKGO = true;
    ASSERT_EQ(hub.SetCommonSettingsToPortfolioRiskConfigGlobal(&record), MDL_OK);
    const DL::TRiskConfig& global = hub.GetPortRiskConfigs().at("PortfolioRiskConfig").common;
    EXPECT_DOUBLE_EQ(global.expirationMatDateTerm, 12);
    EXPECT_DOUBLE_EQ(global.kgo, 2);
    // A trade account's own value, and the common one where it gives none.
    MDL_PortfolioRiskConfigSettings own{};
    MdlInit(own);
    own.orderKGO = 3;
    own.isOrderKGO = true;
    // The record gives orderKGO alone. The account's configuration combines it with the common
    // values, so kgo comes out as the 2 set above and not as the 1.5 of the library.
    ASSERT_EQ(hub.SetIndividualSettingsToPortfolioRiskConfigGlobal("ACC1", &own), MDL_OK);
    const DL::TRiskConfig& account = hub.GetPortRiskConfigs().at("PortfolioRiskConfig").byTradeAccount.at("ACC1");
    EXPECT_DOUBLE_EQ(account.orderKgo, 3);
    EXPECT_DOUBLE_EQ(account.kgo, 2);
    // Spread tiers set through the calls are the configuration's.
    MDL_SpreadTier tiers[2]{};
    std::strcpy(tiers[0].tierName, "T1");
    tiers[0].tierTerm = 0;
    std::strcpy(tiers[1].tierName, "T2");
    tiers[1].tierTerm = 30;
    // The array points at the local tiers and carries their count, so the tiers must stay alive
    // until the call returns.
    const MDL_Array<MDL_SpreadTier> list{2, tiers};
    ASSERT_EQ(hub.SetSpreadTiersToPortfolioRiskConfigGlobal(&list), MDL_OK);
    EXPECT_EQ(hub.GetPortRiskConfigs().at("PortfolioRiskConfig").common.spreadTiers,
              (std::map<std::string, int32_t>{{"T1", 0}, {"T2", 30}}));
    const auto again = Reloaded(hub);
    EXPECT_DOUBLE_EQ(again->GetPortRiskConfigs().at("PortfolioRiskConfig").byTradeAccount.at("ACC1").orderKgo, 3);
    EXPECT_EQ(Saved(*again), Saved(hub));
}

// Template BA2 and base asset BA2 both stand for the section PortfolioRiskConfig_BA2, so what one
// family of calls writes the other reads.
TEST(StorageHubClients, TemplateAndBaseAssetCallsOfOneNameReachOneSection)
{
    TStorageHub hub{std::string(kRisk)};
    MDL_PortfolioRiskConfigSettings record{};
    MdlInit(record);
    record.volatility = 25;
    record.isVolatility = true;
    ASSERT_EQ(hub.SetCommonSettingsToPortfolioRiskConfigTemplate("BA2", &record), MDL_OK);
    MDL_PortfolioRiskConfigSettings* read = nullptr;
    ASSERT_EQ(hub.GetCommonSettingsFromPortfolioRiskConfigOnBaseAsset("BA2", &read), MDL_OK);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isVolatility);
    EXPECT_DOUBLE_EQ(read->volatility, 25);
    // The record replaces the common parameters: what it leaves absent goes.
    EXPECT_FALSE(read->isPriceScanRange);
    void* holder = read;
    EXPECT_EQ(hub.FreeMemory(&holder), MDL_OK);
    // The base asset has 13 characters, one more than the 12 that codes are held to elsewhere in
    // these tests, and the call refuses it.
    EXPECT_EQ(hub.GetCommonSettingsFromPortfolioRiskConfigOnBaseAsset("BA1234567890X", &read), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.GetCommonSettingsFromPortfolioRiskConfigTemplate("", &read), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.GetCommonSettingsFromPortfolioRiskConfigTemplate(nullptr, &read), MDL_INVALID_ARGUMENT);
    // A spread whose base asset would not read back is refused whole.
    MDL_InterSpread spread{};
    std::strcpy(spread.baseAsset, "B=1");
    std::strcpy(spread.spreadRatio.firstTier, "T1");
    std::strcpy(spread.spreadRatio.secondTier, "T2");
    record.interSpread = {1, &spread};
    // The record still carries volatility 25 next to the bad spread. Comparing the whole text
    // shows that the valid part was not written to TPL1 either.
    const std::string before = Saved(hub);
    EXPECT_EQ(hub.SetCommonSettingsToPortfolioRiskConfigTemplate("TPL1", &record), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
}

// The spot parameters are kept by client. Global settings stand under DEFAULT and a template's
// settings under each of its clients, so editing either the spots or the clients must rebuild
// them.
TEST(StorageHubClients, SpotListsFollowTheirEditsAndARefusedListMakesNoSection)
{
    TStorageHub hub{std::string("[BaseAssets_Template_T1]\nClients=C1\n")};
    MDL_AdditionalSpotActive spots[2]{};
    std::strcpy(spots[0].spotCode, "S1");
    std::strcpy(spots[1].spotCode, "S2");
    // The array points at the spots instead of copying them. While their ratios are zero the list
    // is refused; filling in the ratios further down makes this same array acceptable.
    const MDL_Array<MDL_AdditionalSpotActive> zeros{2, spots};
    EXPECT_EQ(hub.SetSettingsToBaseAssetsGlobal("BA1", &zeros), MDL_INVALID_ARGUMENT);
    MDL_Array<char*>* assets = nullptr;
    // The refused call left no base asset behind, so the list of the global section is not found
    // rather than empty.
    EXPECT_EQ(hub.GetBaseAssetsListFromBaseAssetsGlobal(&assets), MDL_NOT_FOUND);
    spots[0].lotRatio = 0.5;
    spots[1].lotRatio = 2;
    ASSERT_EQ(hub.SetSettingsToBaseAssetsGlobal("BA1", &zeros), MDL_OK);
    EXPECT_DOUBLE_EQ(hub.GetSpotParams().at("DEFAULT").at("S2").lotRatio, 2);
    ASSERT_EQ(hub.SetSettingsToBaseAssetsTemplate("T1", "BA2", &zeros), MDL_OK);
    EXPECT_EQ(hub.GetSpotParams().at("C1").at("S1").baseAsset, "BA2");
    ASSERT_EQ(hub.AddClientToBaseAssetsTemplate("T1", "C2"), MDL_OK);
    // C2 joined after the spots were set and still receives them from the template.
    EXPECT_EQ(hub.GetSpotParams().count("C2"), 1u);
    const auto again = Reloaded(hub);
    EXPECT_DOUBLE_EQ(again->GetSpotParams().at("C2").at("S2").lotRatio, 2);
    EXPECT_EQ(Saved(*again), Saved(hub));
}

// One row: the client, the category of the instrument and the expected answer. Null and empty are
// separate inputs and give different answers.
struct PermissionCase
{
    const char* client;
    const char* category;
    bool permitted;
};

// Categories compare without regard to case, so cat1 answers CAT1 and open answers OPEN. Q1 passes
// for an unlisted category through its ClientCval entry, while A1 passes for cat1 but not for
// cat2.
TEST(StorageHubClients, TheComplexityPermissionFollowsItsRulesInOrder)
{
    // The <EMPTY> entry stands for the client with an empty code, which therefore gets CAT2. A
    // null client does not match it and is refused.
    const TStorageHub hub{std::string("[General]\nComplexInstrumentsAccessControl=1\nClientCval=1\n"
                                      "ComplexInstrumentsTypesWithoutRestrictions=open\n"
                                      "[ClientCval]\nQ1=1\n"
                                      "[ComplexFIApprovedClients]\nA1=cat1\n<EMPTY>=cat2\n")};
    const DL::TClientSettingsData context(std::nullopt, 1.0, "", 0);
    const PermissionCase cases[] = {
        {"A1", "CAT1", true}, {"A1", "cat2", false}, {"A1", "", true},   {"A1", nullptr, true},    {"Z1", "OPEN", true},
        {"Q1", "CAT9", true}, {"Z1", "CAT1", false}, {"", "CAT2", true}, {nullptr, "CAT1", false}, {nullptr, "", false},
    };
    for (const PermissionCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.client == nullptr ? "(null)" : c.client) + "/" +
                     (c.category == nullptr ? "(null)" : c.category));
        EXPECT_EQ(hub.CheckInstrumentComplexityPermission(context, c.client, c.category), c.permitted);
    }
    // Without the access control switch in General nothing is checked: even a null client with an
    // unlisted category is permitted.
    const TStorageHub open{std::string("[ComplexFIApprovedClients]\nA1=cat1\n")};
    EXPECT_TRUE(open.CheckInstrumentComplexityPermission(context, nullptr, "CAT9"));
}

// The light load replaces the approvals instead of merging them, and the saved text must follow,
// otherwise OLD would return at the next load.
TEST(StorageHubClients, TheLightLoadTakesOverTheApprovals)
{
    TStorageHub hub{std::string("[ComplexFIApprovedClients]\nOLD=cat1\n")};
    ASSERT_EQ(hub.InitLite("[ComplexFIApprovedClients]\nNEW=cat2\n"), MDL_OK);
    // Categories are stored in upper case, so cat2 is held and later saved as CAT2.
    EXPECT_EQ(hub.GetComplexFIApprovedClients(), (std::map<std::string, std::set<std::string>>{{"NEW", {"CAT2"}}}));
    const std::string text = Saved(hub);
    EXPECT_NE(text.find("[ComplexFIApprovedClients]\r\nNEW=CAT2\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("OLD"), std::string::npos) << text;
}

// A class whose last instrument is removed must not turn into a class exempt as a whole. GAZP,
// which was never listed, is the probe for that before and after the removal.
TEST(StorageHubClients, NoRemovalMakesAWholeClassFreeOfCurrencyRisk)
{
    TStorageHub hub{std::string("[InstrumentsWithoutCurrencyRisk]\nTQBR=SBER\n")};
    EXPECT_TRUE(hub.GetInstrumentsWithoutCurrencyRisk().IsInSettings("TQBR", "SBER"));
    EXPECT_FALSE(hub.GetInstrumentsWithoutCurrencyRisk().IsInSettings("TQBR", "GAZP"));
    ASSERT_EQ(hub.RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskGlobal("TQBR", "SBER"), MDL_OK);
    EXPECT_FALSE(hub.GetInstrumentsWithoutCurrencyRisk().IsInSettings("TQBR", "GAZP"));
    // The same question goes to the saved library, where an empty list for the class could be read
    // back as covering it entirely.
    EXPECT_FALSE(Reloaded(hub)->GetInstrumentsWithoutCurrencyRisk().IsInSettings("TQBR", "GAZP"));
    // A class added now takes instruments at once, and exempts only them.
    ASSERT_EQ(hub.AddClassToInstrumentsWithoutCurrencyRiskGlobal("TQTF"), MDL_OK);
    EXPECT_FALSE(hub.GetInstrumentsWithoutCurrencyRisk().IsInSettings("TQTF", "FXUS"));
    ASSERT_EQ(hub.AddInstrumentForClassToInstrumentsWithoutCurrencyRiskGlobal("TQTF", "FXGD"), MDL_OK);
    const auto again = Reloaded(hub);
    // The edited hub and its reloaded copy must give the same answers, so both pass through the
    // same checks.
    for (const TStorageHub* one : {&hub, again.get()})
    {
        EXPECT_TRUE(one->GetInstrumentsWithoutCurrencyRisk().IsInSettings("TQTF", "FXGD"));
        EXPECT_FALSE(one->GetInstrumentsWithoutCurrencyRisk().IsInSettings("TQTF", "FXUS"));
    }
    EXPECT_EQ(Saved(*again), Saved(hub));
}

// Trade accounts start from the common values of the section and replace just what they give
// themselves. ACC1 gives KGO=2 and takes the term 7 from the section, while ACC2 gives its own
// term 9.
TEST(StorageHubClients, RiskSectionsReadTheOlderTermKeyAndLendTheirOwnSettingsToTradeAccounts)
{
    const TStorageHub hub{std::string("[PortfolioRiskConfig]\nExpMatDateTerm=7\nACC1_KGO=2\n"
                                      "OptionLiquidationValueByTheoreticalPrice=1\nUseFullPortfolioValue=1\n"
                                      "PortfolioValueMode=1\nACC2_ExpMatDateTerm=9\n"
                                      "[PortfolioRiskConfig_T1]\nClients=C1\nMainSec=SEC1234567890X\n"
                                      "[PortfolioRiskConfig_T2]\nClients=C2\nMainSec=SEC1\nMainAsset=BA1\n")};
    const auto& global = hub.GetPortRiskConfigs().at("PortfolioRiskConfig");
    EXPECT_DOUBLE_EQ(global.common.expirationMatDateTerm, 7);
    const DL::TRiskConfig& account = global.byTradeAccount.at("ACC1");
    EXPECT_DOUBLE_EQ(account.kgo, 2);
    EXPECT_DOUBLE_EQ(account.expirationMatDateTerm, 7);
    EXPECT_TRUE(account.optionLiquidationValueByTheoreticalPrice);
    EXPECT_TRUE(account.useFullPortfolioValue);
    // The mode is split into bits: the value 1 sets the low bit and leaves the next one clear.
    EXPECT_TRUE(account.portfolioValueModeBit0);
    EXPECT_FALSE(account.portfolioValueModeBit1);
    EXPECT_DOUBLE_EQ(global.byTradeAccount.at("ACC2").expirationMatDateTerm, 9);
    // An over-long main security links no base asset: T1 stands without one.
    EXPECT_STREQ(hub.GetPortRiskConfigs().at("PortfolioRiskConfig_T1").common.baseAsset, "");
    // T2 gives both a main security and a main asset, and the main security SEC1 becomes its base
    // asset.
    EXPECT_STREQ(hub.GetPortRiskConfigs().at("PortfolioRiskConfig_T2").common.baseAsset, "SEC1");
    EXPECT_EQ(hub.GetChildToParentBaseAssets().count("SEC1234567890X"), 0u);
}

// Two keys differ just in case, and asking for RIH5 gives the value of its own line, not OTHER. A
// derivative that is not listed gives an empty string.
TEST(StorageHubClients, TheEffectiveBaseAssetOfADerivativeFollowsTheTable)
{
    TStorageHub hub{std::string("[DerivativesBaseAssets]\nRIH5=RTSI\nrih5=OTHER\n")};
    EXPECT_EQ(hub.GetEffectiveDerivativesBaseAssets("RIH5"), "RTSI");
    EXPECT_EQ(hub.GetEffectiveDerivativesBaseAssets("SiH5"), "");
    MDL_DerivativesBaseAsset pair{const_cast<char*>("SiH5"), const_cast<char*>("USD")};
    const MDL_Array<MDL_DerivativesBaseAsset> pairs{1, &pair};
    ASSERT_EQ(hub.SetDerivativesBaseAssetsToGlobal(&pairs), MDL_OK);
    // Setting the table replaces it whole, so the pair read from the library is gone although the
    // call did not mention it.
    EXPECT_EQ(hub.GetEffectiveDerivativesBaseAssets("RIH5"), "");
    EXPECT_EQ(Reloaded(hub)->GetEffectiveDerivativesBaseAssets("SiH5"), "USD");
}

// Each section's "KGO" tells which configuration answered.
const char* const kRiskLookup = "[PortfolioRiskConfig]\nKGO=1\nAC*_KGO=9\nACC1_KGO=10\n"
                                "[PortfolioRiskConfig_TAB]\nClients=AB*\nKGO=2\n"
                                "[PortfolioRiskConfig_TABC]\nClients=ABC*\nKGO=3\n"
                                "[PortfolioRiskConfig_GAB]\nClients=AB*\nMainAsset=SI\nKGO=4\n"
                                "[PortfolioRiskConfig_GABC]\nClients=ABC*\nMainAsset=SI\nKGO=5\n"
                                "[PortfolioRiskConfig_TP]\nClients=T1\nMainSec=P\nMainAsset=CH\nKGO=6\n"
                                "[PortfolioRiskConfig_Q]\nMainSec=Q,QS\nMainAsset=CQ\nKGO=7\n"
                                "[PortfolioRiskConfig_TQ]\nClients=T1\nMainSec=Q\nKGO=8\n";

// One row: the base asset, the trade account and the KGO that identifies the expected section.
struct RiskLookupCase
{
    const char* baseAsset;
    const char* tradeAccount;
    double kgo;
};

// The base asset and the account lead to one configuration through parent links, then client
// groups, then the firm-wide index. Without a match the global section answers, so the result is a
// usable pointer for null arguments too.
TEST(StorageHubClients, TheRiskConfigurationOfABaseAssetAndTradeAccountFollowsItsLinksGroupsAndIndex)
{
    TStorageHub hub{std::string(kRiskLookup)};
    // ABC12 begins with both AB and ABC. For RTS the index gives section TAB with KGO 2, while for
    // SI the group gives section GABC with KGO 5.
    const RiskLookupCase cases[] = {
        // No parent and no group: the firm-wide index.
        {"RTS", "", 1},
        {nullptr, nullptr, 1},
        {"", "XYZ", 1},
        // The index takes the shortest matching prefix, a group the longest.
        {"RTS", "ABC12", 2},
        {"SI", "ABC12", 5},
        {"SI", "AB7", 4},
        {"SI", "ZZ", 1},
        // A child whose first tier sends T1 to P takes P's template for T1.
        {"CH", "T1", 6},
        {"CH", "T2", 1},
        // A parent chosen for every account answers its own section even
        // where its group lists the trade account.
        {"CQ", "T1", 7},
        {"CQ", "", 7},
        {"Q", "T1", 8},
        {"Q", "", 7},
        // Inside a configuration: the exact override, else the prefix one.
        {"RTS", "ACC1", 10},
        {"RTS", "ACC2", 9},
    };
    for (const RiskLookupCase& c : cases)
    {
        const DL::TRiskConfig* config = hub.PortfolioRiskConfig(c.baseAsset, c.tradeAccount);
        // The next line reads through the pointer, so a null result has to end the test here.
        ASSERT_NE(config, nullptr);
        EXPECT_DOUBLE_EQ(config->kgo, c.kgo)
            << (c.baseAsset ? c.baseAsset : "null") << " / " << (c.tradeAccount ? c.tradeAccount : "null");
    }
    // Section Q names two main securities, and they come back as the two parts of the pair. A
    // single main asset leaves the second part empty, and a base asset without links gives two
    // empty strings.
    EXPECT_EQ(hub.GetMainSec("CQ", ""), (std::pair<std::string, std::string>{"Q", "QS"}));
    EXPECT_EQ(hub.GetMainAsset("CQ", ""), (std::pair<std::string, std::string>{"CQ", ""}));
    EXPECT_EQ(hub.GetMainSec("RTS", ""), (std::pair<std::string, std::string>{}));

    // An edit of a template's clients reaches the lookup at once, and the
    // saved library answers alike.
    ASSERT_EQ(hub.AddClientToPortfolioRiskConfigTemplate("TABC", "XYZ"), MDL_OK);
    // XYZ had the global KGO 1 in the table above. Joining TABC gives it that section's 3, though
    // it does not fit the mask ABC*.
    EXPECT_DOUBLE_EQ(hub.PortfolioRiskConfig("RTS", "XYZ")->kgo, 3);
    const auto again = Reloaded(hub);
    // The copy is compared with the edited hub and not with the expected column, because the row
    // for XYZ was written for the library before XYZ joined TABC.
    for (const RiskLookupCase& c : cases)
        EXPECT_DOUBLE_EQ(again->PortfolioRiskConfig(c.baseAsset, c.tradeAccount)->kgo,
                         hub.PortfolioRiskConfig(c.baseAsset, c.tradeAccount)->kgo);
    EXPECT_DOUBLE_EQ(again->PortfolioRiskConfig("RTS", "XYZ")->kgo, 3);
}

TEST(StorageHubClients, ALibraryWithoutRiskSectionsStillAnswersTheGlobalDefaults)
{
    const TStorageHub hub{std::string("[General]\n")};
    const DL::TRiskConfig* config = hub.PortfolioRiskConfig("SI", "ACC1");
    // Compares addresses: the answer is the common record itself, not a copy with equal values.
    ASSERT_EQ(config, &hub.GetPortRiskConfigs().at("PortfolioRiskConfig").common);
    EXPECT_DOUBLE_EQ(config->kgo, 1);
    EXPECT_STREQ(config->boardTag, "EQTV");
}

// A template or client holds its own UsePGO value, which decides for its margin settings, while
// the General switch remains a separate value.
TEST(StorageHubClients, UsePgoOfATemplateOrClientReachesItsMarginSettingsAndLeavesTheGlobalFlag)
{
    TStorageHub hub{
        std::string("[General]\nUsePGO=1\n[clM1_Margin_Template]\nBaseDiscCoeff=0.5\n[clC1_Margin]\nUsePGO=0\n")};
    // Fetches the computed margin settings of a template or a client, so the checks look at what
    // the engine would use and not at the stored key.
    const auto bodyOf = [](const TStorageHub& h, const char* code, bool isTemplate)
    {
        DL::TClientMarginRestrictionsBody* body = nullptr;
        EXPECT_EQ(h.GetMarginTemplateSettings(code, isTemplate, body), MDL_OK);
        return body;
    };
    // The client's own 0 outweighs the 1 of the General section. This is checked first so that the
    // later change to 1 is visible.
    ASSERT_FALSE(bodyOf(hub, "C1", false)->m_usePgo);
    ASSERT_EQ(hub.SetUsePGOToMarginTemplate("M1", 0), MDL_OK);
    EXPECT_FALSE(bodyOf(hub, "M1", true)->m_usePgo);
    ASSERT_EQ(hub.SetUsePGOToClientSettings("C1", 1), MDL_OK);
    EXPECT_TRUE(bodyOf(hub, "C1", false)->m_usePgo);
    // Starts at a value that is neither 0 nor 1, so the result must come from the call.
    int value = 5;
    EXPECT_EQ(hub.GetUsePGOFromClientSettings("C1", &value), MDL_OK);
    EXPECT_EQ(value, 1);
    // A refused value changes nothing.
    const std::string before = Saved(hub);
    EXPECT_EQ(hub.SetUsePGOToMarginTemplate("M1", 3), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
    // The firm-wide switch stays the General one, whatever a template says.
    EXPECT_TRUE(hub.DoUsePGO());
    const auto again = Reloaded(hub);
    EXPECT_EQ(again->GetUsePGOFromMarginTemplate("M1", &value), MDL_OK);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(bodyOf(*again, "M1", true)->m_usePgo);
    EXPECT_TRUE(bodyOf(*again, "C1", false)->m_usePgo);
    EXPECT_EQ(Saved(*again), Saved(hub));
}

// Copies the rows into strings and then hands the list back to the hub. The order matters because
// the template codes are read through pointers held by the list.
std::vector<std::string> RiskTemplates(TStorageHub& hub)
{
    MDL_Array<MDL_PortfolioRiskConfigTemplateIdentifier>* list = nullptr;
    EXPECT_EQ(hub.GetPortfolioRiskConfigTemplatesList(&list), MDL_OK);
    std::vector<std::string> rows;
    for (uint64_t i = 0; list != nullptr && i < list->count; ++i)
        rows.push_back(std::string(list->items[i].templateCode) + "=" + list->items[i].mainAsset);
    void* holder = list;
    EXPECT_EQ(hub.FreeMemory(&holder), MDL_OK);
    return rows;
}

// Of the four sections just A qualifies: LONG has a main asset of 15 characters, NOCLIENTS has no
// clients, and RTS has neither clients nor a main asset.
TEST(StorageHubClients, TheRiskTemplateListHoldsTemplatesWithClientsAndAStorableMainAsset)
{
    TStorageHub hub{std::string("[PortfolioRiskConfig_A]\nClients=C1\nMainAsset=SI\n"
                                "[PortfolioRiskConfig_LONG]\nClients=C2\nMainAsset=SI1234567890123\n"
                                "[PortfolioRiskConfig_NOCLIENTS]\nMainAsset=RTS\n"
                                "[PortfolioRiskConfig_RTS]\nKGO=2\n")};
    EXPECT_EQ(RiskTemplates(hub), (std::vector<std::string>{"A=SI"}));
    MDL_PortfolioRiskConfigTemplateIdentifier added{};
    // The record points into this string instead of holding a copy, so the string must outlive the
    // calls that use the record.
    std::string code = "A VERY LONG TEMPLATE NAME";
    added.templateCode = code.data();
    std::strcpy(added.mainAsset, "MX");
    ASSERT_EQ(hub.AddPortfolioRiskConfigTemplate(&added), MDL_OK);
    EXPECT_EQ(hub.AddPortfolioRiskConfigTemplate(&added), MDL_ALREADY_EXISTS);
    // The new template takes clients at once, and its clients reach the
    // lookup by base asset.
    ASSERT_EQ(hub.AddClientToPortfolioRiskConfigTemplate(code.c_str(), "C7"), MDL_OK);
    EXPECT_EQ(std::string(hub.PortfolioRiskConfig("MX", "C7")->baseAsset), "MX");
    const auto again = Reloaded(hub);
    const std::vector<std::string> expected{"A=SI", "A VERY LONG TEMPLATE NAME=MX"};
    // The rows are sorted before comparing, so the test does not depend on the order in which the
    // list gives the templates.
    std::vector<std::string> rows = RiskTemplates(*again);
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(rows, sorted);
    EXPECT_EQ(Saved(*again), Saved(hub));
}

// Each spot can be followed by its lot factor, and one without a factor counts as 1. In
// SI=USDRUB,1000,EURRUB the 1000 belongs to USDRUB alone.
TEST(StorageHubClients, SpotLotFactorsAndBaseAssetsAnswerByTemplate)
{
    TStorageHub hub{std::string("[BaseAssets]\nSI=USDRUB,1000,EURRUB\nRTS=INDX,abc\n"
                                "[BaseAssets_Template_T1]\nClients=C1\nBR=OIL,10\n")};
    struct Case
    {
        const char* spot;
        const char* templateName;
        double factor;
        const char* base;
    };
    const Case cases[] = {
        {"USDRUB", nullptr, 1000, "SI"},
        {"USDRUB", "", 1000, "SI"},
        {"EURRUB", "", 1, "SI"},
        {"EURRUB", "T9", 1, "SI"},
        // A lot factor that is no number counts as none given.
        {"INDX", nullptr, 1, "RTS"},
        // A template the table holds answers alone, without the default.
        {"USDRUB", "T1", 1, nullptr},
        {"OIL", "T1", 10, "BR"},
        {"oil", "T1", 1, "BR"},
        {"NONE", nullptr, 1, nullptr},
        {nullptr, nullptr, 1, nullptr},
    };
    // A null, empty or unknown template name falls back to the default table, so T9 gives EURRUB
    // its SI, while the known T1 does not find USDRUB.
    for (const Case& c : cases)
    {
        const std::string label =
            std::string(c.spot ? c.spot : "null") + " / " + (c.templateName ? c.templateName : "null");
        // The two lookups differ on case: "oil" does not find the factor 10 and gets 1, yet its
        // base asset BR is found.
        EXPECT_DOUBLE_EQ(hub.LotFactorForSpot(c.spot, c.templateName), c.factor) << label;
        const char* base = hub.DerivativesForSpot(c.spot, c.templateName);
        // A null result is turned into the word "null" because a std::string cannot be built from
        // a null pointer.
        EXPECT_EQ(base == nullptr ? std::string("null") : std::string(base),
                  c.base == nullptr ? std::string("null") : std::string(c.base))
            << label;
    }
    // The lists follow an edit of a template's spots.
    MDL_AdditionalSpotActive spot{};
    std::strcpy(spot.spotCode, "GAS");
    spot.lotRatio = 5;
    const MDL_Array<MDL_AdditionalSpotActive> spots{1, &spot};
    ASSERT_EQ(hub.SetSettingsToBaseAssetsTemplate("T1", "NG", &spots), MDL_OK);
    EXPECT_DOUBLE_EQ(hub.LotFactorForSpot("GAS", "T1"), 5);
    EXPECT_STREQ(hub.DerivativesForSpot("gas", "T1"), "NG");
    EXPECT_DOUBLE_EQ(Reloaded(hub)->LotFactorForSpot("GAS", "T1"), 5);
}

// The exemptions are stored as lists by class and reach the margin settings as a map by class. A
// class without instruments must be missing from that map, so it cannot be taken for a class
// exempt as a whole.
TEST(StorageHubClients, CurrencyRiskExemptionsOfTemplatesAndClientsReachTheirMarginSettings)
{
    TStorageHub hub{std::string("[clM1_Margin_Template]\nBaseDiscCoeff=0.5\n"
                                "[clC1_Margin]\nBaseDiscCoeff=0.5\nInstrumentsWithoutCurrencyRisk_EQBR=FXUS\n")};
    // Copies the exemptions into plain standard containers, so they can be compared with a
    // literal. A missing body gives an empty map, and the failed code is reported by the check
    // before it.
    const auto exempt = [](const TStorageHub& h, const char* code, bool isTemplate)
    {
        DL::TClientMarginRestrictionsBody* body = nullptr;
        EXPECT_EQ(h.GetMarginTemplateSettings(code, isTemplate, body), MDL_OK);
        std::map<std::string, std::set<std::string>> classes;
        if (body != nullptr)
            for (const auto& [classCode, instruments] : body->m_instrumentsWithoutCurrencyRiskByClass)
                classes.emplace(classCode, instruments);
        return classes;
    };
    using Classes = std::map<std::string, std::set<std::string>>;
    ASSERT_EQ(exempt(hub, "C1", false), (Classes{{"EQBR", {"FXUS"}}}));
    // The last instrument leaves with its class: the class is not exempt,
    // now and after a reload.
    ASSERT_EQ(hub.RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskClientSettings("C1", "EQBR", "FXUS"),
              MDL_OK);
    EXPECT_EQ(exempt(hub, "C1", false), Classes{});
    EXPECT_EQ(exempt(*Reloaded(hub), "C1", false), Classes{});
    // A class added now is listed, exempts nothing yet and takes
    // instruments at once.
    ASSERT_EQ(hub.AddClassToInstrumentsWithoutCurrencyRiskClientTemplate("M1", "TQBR"), MDL_OK);
    EXPECT_EQ(exempt(hub, "M1", true), Classes{});
    ASSERT_EQ(hub.AddInstrumentForClassToInstrumentsWithoutCurrencyRiskClientTemplate("M1", "TQBR", "SBER"), MDL_OK);
    EXPECT_EQ(exempt(hub, "M1", true), (Classes{{"TQBR", {"SBER"}}}));
    // Adding it again keeps its instruments.
    const std::string before = Saved(hub);
    // The refusal must come before any write; otherwise the repeated class would replace the entry
    // that holds SBER.
    EXPECT_EQ(hub.AddClassToInstrumentsWithoutCurrencyRiskClientTemplate("M1", "TQBR"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(Saved(hub), before);
    const auto again = Reloaded(hub);
    EXPECT_EQ(exempt(*again, "M1", true), (Classes{{"TQBR", {"SBER"}}}));
    EXPECT_EQ(Saved(*again), Saved(hub));
}

TEST(StorageHubClients, RestrictionTemplateAccessToComplexInstrumentsReachesItsSetAndTheSavedText)
{
    TStorageHub hub{std::string("[clR_Restriction_Template]\nClients=C7\nAccessToComplexInstruments=cat2\n")};
    // A missing template gives the set {"none"}, so it cannot be mistaken for a template whose set
    // is empty.
    const auto access = [](const TStorageHub& h)
    {
        const DL::TRestrictions* record = h.RestrictionsCache().GetTemplateSettings("R");
        return record == nullptr ? std::set<std::string>{"none"} : record->m_accessToComplexInstruments;
    };
    ASSERT_EQ(access(hub), (std::set<std::string>{"CAT2"}));
    // The list holds pointers to writable characters, so the codes are local arrays and not
    // literals.
    char b[] = "b";
    char a[] = "a";
    char* items[] = {b, a};
    const MDL_Array<char*> list{2, items};
    ASSERT_EQ(hub.SetAccessToComplexInstrumentsToRestrictionTemplate("R", &list), MDL_OK);
    // The codes were given as b, a and come back in upper case; the set puts them in order.
    EXPECT_EQ(access(hub), (std::set<std::string>{"A", "B"}));
    EXPECT_EQ(access(*Reloaded(hub)), (std::set<std::string>{"A", "B"}));
    // An empty list opens nothing, also after a reload (no empty category).
    const MDL_Array<char*> none{0, nullptr};
    ASSERT_EQ(hub.SetAccessToComplexInstrumentsToRestrictionTemplate("R", &none), MDL_OK);
    EXPECT_EQ(access(hub), std::set<std::string>{});
    const auto again = Reloaded(hub);
    EXPECT_EQ(access(*again), std::set<std::string>{});
    MDL_Array<char*>* out = nullptr;
    // An emptied list reads back as not found, not as a list of zero entries.
    EXPECT_EQ(again->GetAccessToComplexInstrumentsFromRestrictionTemplate("R", &out), MDL_NOT_FOUND);
    EXPECT_EQ(Saved(*again), Saved(hub));
}

// Covers the main risk settings in both directions: how unusual library values are read, and
// whether a filled record survives saving and reloading.
TEST(StorageHubClients, MainRiskSettingsReadBackAsSetAndAreHandedBackToTheRegistry)
{
    TStorageHub hub{std::string("[PortfolioRiskConfig]\nBoardTag=EQTVXY\nPortfolioValueMode=9\n")};
    MDL_MainSettingsOfPortfolioRiskConfigGlobal* read = nullptr;
    ASSERT_EQ(hub.GetMainSettingsFromPortfolioRiskConfigGlobal(&read), MDL_OK);
    ASSERT_NE(read, nullptr);
    // The tag is held to four characters; a mode out of range is no mode.
    EXPECT_STREQ(read->boardTag, "EQTV");
    EXPECT_FALSE(read->isPortfolioValueMode);
    // The library has no limit kind, which is shown by the cleared flag together with the value
    // -1.
    EXPECT_FALSE(read->isLimitKind);
    EXPECT_EQ(read->limitKind, -1);
    void* holder = read;
    ASSERT_EQ(hub.FreeMemory(&holder), MDL_OK);

    MDL_MainSettingsOfPortfolioRiskConfigGlobal set{};
    MdlInit(set);
    std::strcpy(set.boardTag, "TQBR");
    std::strcpy(set.currency, "USD");
    set.isLimitKind = true;
    // Zero is a real limit kind, so the flag set above is what tells it from an absent one.
    set.limitKind = 0;
    set.isPortfolioValueMode = true;
    set.portfolioValueMode = 2;
    set.useFullPortfolioValue = 1;
    ASSERT_EQ(hub.SetMainSettingsToPortfolioRiskConfigGlobal(&set), MDL_OK);
    const auto again = Reloaded(hub);
    ASSERT_EQ(again->GetMainSettingsFromPortfolioRiskConfigGlobal(&read), MDL_OK);
    EXPECT_STREQ(read->boardTag, "TQBR");
    EXPECT_STREQ(read->currency, "USD");
    EXPECT_TRUE(read->isLimitKind);
    EXPECT_EQ(read->limitKind, 0);
    EXPECT_TRUE(read->isPortfolioValueMode);
    EXPECT_EQ(read->portfolioValueMode, 2);
    EXPECT_EQ(read->useFullPortfolioValue, 1);
    holder = read;
    // The record came from the reloaded hub, so it is given back to that hub and not to the first
    // one.
    EXPECT_EQ(again->FreeMemory(&holder), MDL_OK);
    EXPECT_EQ(again->GetMainSettingsFromPortfolioRiskConfigGlobal(nullptr), MDL_INVALID_ARGUMENT);
}
} // namespace

// A restriction template's qualified-investor mark reads back what its
// setter left, from the saved and reloaded library too, and the engine's
// check of a template client agrees with it.
TEST(StorageHubClients, TheQualifiedInvestorMarkOfARestrictionTemplateSurvivesSaveAndReload)
{
    // Setting true goes to E, which starts without the mark, and false goes to Q, which starts
    // with it, so both passes change a stored value.
    for (const bool value : {true, false})
    {
        SCOPED_TRACE(value);
        TStorageHub hub{std::string("[General]\r\nClientCval=1\r\n"
                                    "[clQ_Restriction_Template]\r\nClients=C1\r\nQualifiedInvestors=1\r\n"
                                    "[clE_Restriction_Template]\r\nClients=C2\r\n")};
        const char* name = value ? "E" : "Q";
        ASSERT_EQ(hub.SetQualifiedInvestorsToRestrictionTemplate(name, value), MDL_OK);
        // Starts as the opposite of the expected value, so a getter that returns success without
        // writing cannot pass.
        bool read = !value;
        ASSERT_EQ(hub.GetQualifiedInvestorsFromRestrictionTemplate(name, &read), MDL_OK);
        EXPECT_EQ(read, value);
        const std::unique_ptr<TStorageHub> again = Reloaded(hub);
        read = !value;
        EXPECT_EQ(again->GetQualifiedInvestorsFromRestrictionTemplate(name, &read), MDL_OK);
        EXPECT_EQ(read, value);
        const char* client = value ? "C2" : "C1";
        DL::TClientSettingsData context = again->GetClientSettingsData(client, 1.0, std::nullopt, 0);
        // Makes sure the client's restrictions were found. Without them a negative answer from the
        // next check could mean a missing record instead of a cleared mark.
        ASSERT_NE(again->GetPRestrictionsOfContext(context), nullptr);
        EXPECT_EQ(again->IsQualClient(client, context), value);
        // The other template keeps its own mark.
        const char* other = value ? "Q" : "E";
        read = !value;
        EXPECT_EQ(again->GetQualifiedInvestorsFromRestrictionTemplate(other, &read), MDL_OK);
        // Q was loaded with the mark and E without it, so the template that was not edited must
        // still read true for Q and false for E.
        EXPECT_EQ(read, other[0] == 'Q');
    }
}

// Emptying the instrument groups drops their section from the saved library
// and the reloaded library finds no group for any instrument, while the
// complexity groups kept in the same form stay whole.
TEST(StorageHubClients, RemovingEveryInstrumentGroupSurvivesSaveAndReload)
{
    TStorageHub hub{
        std::string("[ComplexInstruments]\r\nC1_Classes_TQBR=SBER\r\n"
                    "[GroupsOfInstrumentsAndClasses]\r\nG1_CLASSES_TQBR=SBER\r\nG0_CLASSES_<ALL>=<ALL>\r\n")};
    // A precondition: the entry naming SBER wins over the catch-all G0, which proves that the
    // groups were in use before they are removed.
    ASSERT_STREQ(hub.GetGroupsOfInstrumentsAndClasses().GetEffectiveGroup("TQBR", "SBER"), "G1");
    ASSERT_EQ(hub.RemoveAllGroupsOfInstrumentsAndClassesFromGlobal(), MDL_OK);
    // G0 covers any class and instrument, so an empty answer shows that the catch-all went too.
    EXPECT_STREQ(hub.GetGroupsOfInstrumentsAndClasses().GetEffectiveGroup("TQBR", "SBER"), "");
    const std::string saved = Saved(hub);
    EXPECT_EQ(saved.find("GroupsOfInstrumentsAndClasses"), std::string::npos) << saved;
    const std::unique_ptr<TStorageHub> again = Reloaded(hub);
    MDL_Array<MDL_GroupOfInstrumentsAndClasses>* groups = nullptr;
    // Asking without a group name succeeds with an empty list that still has to be freed, whereas
    // asking for G1 by name further down reports that it is not found.
    ASSERT_EQ(again->GetGroupsOfInstrumentsAndClassesFromGlobal(nullptr, &groups), MDL_OK);
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->count, 0u);
    EXPECT_EQ(again->FreeMemory(reinterpret_cast<void**>(&groups)), MDL_OK);
    EXPECT_EQ(again->GetGroupsOfInstrumentsAndClassesFromGlobal("G1", &groups), MDL_NOT_FOUND);
    // This pair was covered by the catch-all alone, so a G0 surviving in the saved text would show
    // here.
    EXPECT_STREQ(again->GetGroupsOfInstrumentsAndClasses().GetEffectiveGroup("EQBR", "GAZP"), "");
    EXPECT_STREQ(again->GetComplexInstruments().GetEffectiveGroup("TQBR", "SBER"), "C1");
    EXPECT_EQ(Saved(*again), saved);
    // Nothing left to remove is no refusal.
    EXPECT_EQ(again->RemoveAllGroupsOfInstrumentsAndClassesFromGlobal(), MDL_OK);
    EXPECT_EQ(Saved(*again), saved);
}
