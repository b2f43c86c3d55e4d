// The hub's client queries over real library texts: the effective
// commission of a class and its independence of earlier questions, REPO
// commission rates by term, write-off currencies, order maximum values,
// allowed securities and trade accounts, multi-currency, and the
// partners-and-settle-codes checks of a deal.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StorageHub.h"
#include "TCommScaleParser.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheClientComm.h"
#include "TIniSettingCacheRepo.h"

namespace
{
using DL::TClientCommSettings;
using DL::TClientSettingsData;
using DL::TStorageHub;

// The context keeps the records found for the client, so a test that has to see an edit asks for
// another context after it. The three remaining arguments are the same throughout these tests.
TClientSettingsData Context(TStorageHub& hub, const char* client)
{
    return hub.GetClientSettingsData(client, 1, std::nullopt, 0);
}

// What the commission answer says about the class, in one line.
std::string Commission(const TClientCommSettings& record)
{
    // std::to_string writes a double with six decimals, so a rate of 0.2 reads "0.200000" in the
    // expected answers and a difference below that precision would not show. The parentheses
    // around the conditional are needed because + binds tighter than ?:.
    return "type " + std::to_string(record.m_commissionType) + " broker " + std::to_string(record.m_brokerCommission) +
           " trade " + std::to_string(record.m_tradeCommission) + " class " +
           std::to_string(record.m_hasClassCommissions) + " repo " + std::to_string(record.m_repoBrokerCommission) +
           (record.m_repoBrokerCommissionInherited ? " inherited" : "");
}

std::string Ask(TStorageHub& hub, const char* client, const char* classCode, bool flag = false)
{
    // The context is a local that lives until the answer has been turned into text, so the
    // returned string does not depend on the record the pointer leads to.
    TClientSettingsData context = Context(hub, client);
    // The class is passed twice, as the class asked about and as a list holding just that class.
    return Commission(*hub.ClientCommSettings(context, client, classCode, {classCode}, flag));
}
} // namespace

TEST(StorageHubClientQueries, TheCommissionOfAClassComesFromItsRowThenTheDefaultRowThenTheLibrary)
{
    struct Case
    {
        const char* library;
        const char* classCode;
        bool flag;
        const char* answer;
    };
    // Trade rates come out multiplied by 100 and fixed rates as written: TQBR_TRADE=0.1 reads back
    // as 10, TQBR_FIXED=0.2 as 0.2. The row used also decides the type, whatever CommissionType
    // says: 1 for a fixed row, 3 for a trade row, 4 for a combined one, where "0.1,50" gives trade
    // 10 and broker 50. Where neither the class, a default row nor the library names a broker
    // rate, the answer is 0.5.
    const Case cases[] = {
        // A class's fixed row wins over its trade row.
        {"[clC1]\nCommissionType=3\nTQBR_TRADE=0.1\nTQBR_FIXED=0.2\n", "TQBR", false,
         "type 1 broker 0.200000 trade 0.000000 class 1 repo 0.000000 inherited"},
        {"[clC1]\nCommissionType=3\nTQBR_TRADE=0.1\n", "TQBR", false,
         "type 3 broker 0.000000 trade 10.000000 class 1 repo 0.000000 inherited"},
        // The combined "DEFAULT" row wins over the fixed one; a used default
        // row with an inherited REPO rate does not count as a class row.
        {"[clC1]\nCommissionType=1\nDEFAULT_TRADE_MAX=0.1,50\nDEFAULT_FIXED=0.3\n", "EQBR", false,
         "type 4 broker 50.000000 trade 10.000000 class 0 repo 0.000000 inherited"},
        // With the flag and a REPO rate of its own the record's default rows
        // are passed over for the library's commission.
        {"[Commission]\nBroker=0.7\n[clC1]\nCommissionType=3\nRepoBroker=0.1\nDEFAULT_TRADE=0.2\n", "EQBR", true,
         "type 1 broker 0.700000 trade 0.000000 class 0 repo 0.100000"},
        {"[Commission]\nBroker=0.7\n[clC1]\nCommissionType=3\nRepoBroker=0.1\nDEFAULT_TRADE=0.2\n", "EQBR", false,
         "type 3 broker 0.000000 trade 20.000000 class 1 repo 0.100000"},
        // A record without a REPO rate takes the global one, marked.
        {"[Commission]\nRepoBroker=0.25\n[clC1]\nCommissionType=1\n", "EQBR", true,
         "type 1 broker 0.500000 trade 0.000000 class 0 repo 0.250000 inherited"},
        // A client without a section gets the global record as it stands.
        {"[Commission]\nBroker=0.4\nRepoBroker=0.25\nTQBR_FIXED=0.9\n", "EQBR", false,
         "type 1 broker 0.400000 trade 0.000000 class 0 repo 0.250000"},
        {"[Commission]\nBroker=0.4\nRepoBroker=0.25\nTQBR_FIXED=0.9\n", "TQBR", false,
         "type 1 broker 0.900000 trade 0.000000 class 1 repo 0.250000"},
    };
    for (const Case& c : cases)
    {
        // A hub for each case keeps records cached from one library text out of the answers for
        // the next.
        TStorageHub hub{std::string(c.library)};
        EXPECT_EQ(Ask(hub, "C1", c.classCode, c.flag), c.answer) << c.library << c.classCode;
    }
}

TEST(StorageHubClientQueries, AClassAskedAfterAnotherGetsTheAnswerItGetsWhenAskedFirst)
{
    // The scale type of the record must survive a question whose class row
    // gives another type, and the global record is shared by every client.
    const std::string library = "[Commission]\nTQBR_TRADE=0.1\nRepoBroker=0.3\n"
                                "[clC1]\nCommissionType=2\nTQBR_TRADE=0.2\n";
    // C1 has a section and so a record of its own, while C2 has none and is answered from the
    // global record. Both ways of sharing a cached record are covered by the same steps.
    for (const char* client : {"C1", "C2"})
    {
        // This hub has been asked nothing before, so its EQBR answer is the reference for the hub
        // that is asked about TQBR first.
        TStorageHub fresh{library};
        const std::string first = Ask(fresh, client, "EQBR");

        TStorageHub hub{library};
        TClientSettingsData context = Context(hub, client);
        // The record is copied by value. A pointer or reference would follow later changes to the
        // cached record and the comparison at the end would compare it with itself.
        const TClientCommSettings before = *hub.GetPClientCommSettings(context);
        // TQBR has a trade row in both sections, so this question gives the answer a type and rate
        // that differ from what EQBR should get. If they were written into the cached record, the
        // next question would pick them up.
        const std::string trade = Commission(*hub.ClientCommSettings(context, client, "TQBR", {"TQBR"}, false));
        EXPECT_EQ(Commission(*hub.ClientCommSettings(context, client, "EQBR", {"EQBR"}, false)), first) << client;
        // C3 has no section either, so it reads the global record. A change left there by the
        // questions of C1 or C2 would show up here as a difference between the two hubs.
        EXPECT_EQ(Ask(hub, "C3", "EQBR"), Ask(fresh, "C3", "EQBR")) << client;
        // Asking TQBR a second time checks the opposite direction, that the EQBR question in
        // between left nothing behind.
        EXPECT_EQ(Commission(*hub.ClientCommSettings(context, client, "TQBR", {"TQBR"}, false)), trade) << client;

        // The cached record is what the text says, whatever was asked.
        const TClientCommSettings& after = *hub.GetPClientCommSettings(context);
        EXPECT_EQ(Commission(after), Commission(before)) << client;
        // The one-line text leaves out the flag and the scale board, so these two are compared
        // separately.
        EXPECT_EQ(after.m_commissionFlag, before.m_commissionFlag) << client;
        EXPECT_EQ(after.m_scaleBoard, before.m_scaleBoard) << client;
    }
}

TEST(StorageHubClientQueries, ACommissionCacheLetGoAtAnEditOfGeneralLivesOnlyWhileAContextHoldsItsRecords)
{
    TStorageHub hub{std::string("[General]\nUseCommissionScale=0\n[Commission]\nBroker=0.3\n"
                                "[clC1]\nCommissionType=3\nTQBR_TRADE=0.1\n")};
    // A context filled before the edits, held across them.
    std::optional<TClientSettingsData> held = Context(hub, "C1");
    const std::string before = Commission(*hub.ClientCommSettings(*held, "C1", "TQBR", {"TQBR"}, false));
    // A weak pointer watches the cache without keeping it alive. A shared one would itself be an
    // owner, and the expiry checks below could not succeed.
    const std::weak_ptr<const DL::TCacheOfClientSettings> first = held->commCache;
    ASSERT_FALSE(first.expired());
    // Each edit followed by a question on a context of its own, let go at once.
    std::vector<std::weak_ptr<const DL::TCacheOfClientSettings>> asked;
    // The edits set true, false and true, so no two in a row set the same value. After each one
    // the answer must equal the one from before the edits, as the library has the scale turned off
    // and the setting changed here plays no part in the trade row.
    for (int edit = 0; edit < 3; ++edit)
    {
        ASSERT_EQ(hub.SetCommissionScaleJumpToGlobal(edit % 2 == 0), MDL_OK);
        // This context ends with the loop body. After the loop, a cache recorded in the list can
        // only still be alive if the hub holds it.
        TClientSettingsData fresh = Context(hub, "C1");
        EXPECT_EQ(Commission(*hub.ClientCommSettings(fresh, "C1", "TQBR", {"TQBR"}, false)), before);
        asked.push_back(fresh.commCache);
    }
    // The held record is still there and answers; only the caches no
    // context holds are gone, the hub's current one aside.
    EXPECT_FALSE(first.expired());
    EXPECT_EQ(Commission(*hub.ClientCommSettings(*held, "C1", "TQBR", {"TQBR"}, false)), before);
    // The first two caches were each replaced by the following edit and had already lost their
    // context, so nothing owns them. The third is the one the hub still uses, as no edit came
    // after it.
    EXPECT_TRUE(asked[0].expired());
    EXPECT_TRUE(asked[1].expired());
    EXPECT_FALSE(asked[2].expired());
    // The held context was the last owner of the cache from before the edits. Its expiry right
    // after the reset shows that the hub keeps no list of old caches that would grow with every
    // edit.
    held.reset();
    EXPECT_TRUE(first.expired());
}

TEST(StorageHubClientQueries, AScaleRecordTakesTheScaleOfTheBoardAskedAndTheBoardsSharingIt)
{
    // The scale has two steps, starting at 0 and 1000, which is why two entries are expected in
    // the record. The user sections are written with 5 before 2 on purpose, to show the order of
    // the board list.
    TStorageHub hub{std::string("[General]\nUseCommissionScale=1\n[CommissionScale]\n0=0.1\n1000=0.05\n"
                                "[clC1]\nCommissionType=2\nRepoBroker=0.2\n[u5]\nCommission=1\n[u2]\nCommission=2\n")};
    TClientSettingsData context = Context(hub, "C1");
    const TClientCommSettings* record = hub.ClientCommSettings(context, "C1", "TQBR", {"TQBR"}, false);
    EXPECT_EQ(record->m_commissionType, 2);
    // The record remembers the board whose scale it was filled for, so a maintainer who reuses a
    // record for another board has to keep this field in step with the scale.
    EXPECT_EQ(record->m_scaleBoard, "TQBR");
    EXPECT_EQ(record->m_commScale.scale.size(), 2u);

    DL::TBoardListForIteration& boards = hub.CommissionScaleBoards(context, "TQBR", nullptr, "C1", true);
    EXPECT_TRUE(boards.m_secondFlag);
    // The list holds the numbers of the [u5] and [u2] sections in ascending order, not in the
    // order they are written.
    EXPECT_EQ(boards.m_list, (std::vector<int32_t>{2, 5}));

    // Without a scale the board list says so.
    TStorageHub plain{std::string("[clC1]\nCommissionType=1\n")};
    TClientSettingsData other = Context(plain, "C1");
    DL::TBoardListForIteration& none = plain.CommissionScaleBoards(other, "TQBR", nullptr, "C1", false);
    // Kind 0 with an empty list stands for no scale, and the second flag stays down. The call
    // still returns a reference to a list and not an error.
    EXPECT_EQ(none.m_kind, 0);
    EXPECT_FALSE(none.m_secondFlag);
    EXPECT_TRUE(none.m_list.empty());
}

TEST(StorageHubClientQueries, TheRepoCommissionOfAClassScalesItsFixedRateByTheTerm)
{
    // The value before the comma is the fixed rate and the one after it the trade rate, and either
    // may be left empty. R1 to R3 have one rate for every term, while R4 has steps that start at
    // terms 5 and 30000.
    TStorageHub hub{std::string("[clC1]\nCommissionType=1\n"
                                "RepoPerDayCommission_Classes_R1_RateType_RepoFixed=0.01,\n"
                                "RepoPerDayCommission_Classes_R2_RateType_RepoTrade=,0.2\n"
                                "RepoPerDayCommission_Classes_R3_RateType_RepoTrade_Max=0.5,0.3\n"
                                "RepoScale_Classes_R4_RepoTerm_5_RateType_RepoTrade=,0.1\n"
                                "RepoScale_Classes_R4_RepoTerm_30000_RateType_RepoTrade=,0.3\n")};
    struct Case
    {
        const char* classCode;
        int term;
        bool found;
        int32_t type;
        double first;
        double second;
    };
    // Only the fixed rate grows with the term: R1 at term 7 gives 0.01 * 7 = 0.07 and R3 at term 2
    // gives 0.5 * 2 = 1.0 beside an unchanged 0.3. Term 0 counts like a single day, so R1 gives
    // 0.01 and not 0. R4 at term 6 takes the step of 5. Cut to 16 bits, 70000 would become 4464
    // and wrongly land on that step too, giving 0.1 in place of 0.3.
    const Case cases[] = {
        {"R1", 0, true, 1, 0.01, 0},
        {"R1", 7, true, 1, 0.07, 0},
        {"R2", 7, true, 3, 0, 0.2},
        {"R3", 2, true, 4, 1.0, 0.3},
        {"R4", 6, true, 3, 0, 0.1},
        // A term past the 16 bits of the scale keeps its longest step.
        {"R4", 70000, true, 3, 0, 0.3},
        {"R9", 7, false, 42, -1, -1},
    };
    for (const Case& c : cases)
    {
        TClientSettingsData context = Context(hub, "C1");
        DL::TRepoCommRates out;
        // The output starts with values that no rate in the library produces. For R9, which has no
        // row, they must come back as they were: a failed lookup returns false and leaves the
        // output alone.
        out.m_type = DL::TREPOCommTypeEnum(int32_t{42});
        out.m_first = -1;
        out.m_second = -1;
        EXPECT_EQ(hub.GetRepoCommByClass(context, c.classCode, c.term, out), c.found) << c.classCode << c.term;
        EXPECT_EQ(out.m_type.code, c.type) << c.classCode << c.term;
        // The scaled rate is a product of doubles, and 0.01 has no exact binary form, so the rates
        // are compared with a small tolerance.
        EXPECT_NEAR(out.m_first, c.first, 1e-12) << c.classCode << c.term;
        EXPECT_NEAR(out.m_second, c.second, 1e-12) << c.classCode << c.term;
    }
    TClientSettingsData context = Context(hub, "C1");
    // Null pointers for the class and the output are refused with false and must not be
    // dereferenced.
    EXPECT_FALSE(hub.GetRepoPerDayCommissionSettings(context, nullptr, nullptr));
}

TEST(StorageHubClientQueries, MinimumOrderQuantitiesComeFromTheClientsCommissionRecord)
{
    // C2 has no section of its own and is reached through the Clients line of the template. C3 is
    // named nowhere.
    TStorageHub hub{std::string("[clC1]\nMinOrderQuantity_TQBR=15\nMinOrderQuantity_EQBR=\n"
                                "[clT1_Client_Template]\nClients=C2\nMinOrderQuantity_X=3\n")};
    TClientSettingsData c1 = Context(hub, "C1");
    TClientSettingsData c2 = Context(hub, "C2");
    TClientSettingsData c3 = Context(hub, "C3");
    // An entry without a value is kept as -1 and not dropped, so a caller can tell a class that is
    // listed without a quantity from one that is not listed.
    EXPECT_EQ(hub.GetMinOrderQuantityFromComissionTemplate(c1),
              (std::map<std::string, int32_t>{{"EQBR", -1}, {"TQBR", 15}}));
    EXPECT_EQ(hub.GetMinOrderQuantityFromComissionTemplate(c2), (std::map<std::string, int32_t>{{"X", 3}}));
    // A client with neither a section nor a template gets an empty map.
    EXPECT_TRUE(hub.GetMinOrderQuantityFromComissionTemplate(c3).empty());
}

TEST(StorageHubClientQueries, AllowedSecuritiesFollowTheListInForce)
{
    struct Case
    {
        const char* general;
        const char* client;
        const char* classCode;
        const char* secCode;
        bool allowed;
    };
    // With CheckClient=0 the library's list decides: TQBR admits SBER alone, and EQBR, which that
    // list does not name, is open. With CheckClient=1 the client's own lists decide. SI* admits
    // SIH5 and not RIH5, and the restricting X* refuses X1 while leaving ANY and Y1 open. C2 has
    // just a restricting list, so its other classes stay open, whereas C1 has a permitting list
    // and is closed for EQBR.
    const Case cases[] = {
        {"CheckClient=0\n", "C1", "EQBR", "SBER", true},
        {"CheckClient=0\n", "C1", "TQBR", "SBER", true},
        {"CheckClient=0\n", "C1", "TQBR", "GAZP", false},
        {"CheckClient=1\n", "C1", "SPBFUT", "SIH5", true},
        {"CheckClient=1\n", "C1", "SPBFUT", "RIH5", false},
        // The client's list does not name the class and nothing restricts it.
        {"CheckClient=1\n", "C1", "EQBR", "SBER", false},
        {"CheckClient=1\n", "C1", "RPMA", "ANY", true},
        {"CheckClient=1\n", "C1", "RPMA", "X1", false},
        {"CheckClient=1\n", "C2", "EQBR", "SBER", true},
        {"CheckClient=1\n", "C2", "RPMA", "X1", false},
        {"CheckClient=1\n", "C2", "RPMA", "Y1", true},
        {"CheckClient=1\n", "C1", nullptr, "SBER", false},
        {"CheckClient=1\n", "C2", "EQBR", nullptr, false},
    };
    for (const Case& c : cases)
    {
        TStorageHub hub{std::string("[General]\n") + c.general +
                        "[AllowedSecurity]\nTQBR=SBER\n"
                        "[clC1]\nSPBFUT_SECURITY=SI*\nRPMA_RESTSECURITY=X*\n"
                        "[clC2]\nRPMA_RESTSECURITY=X*\n"};
        TClientSettingsData context = Context(hub, c.client);
        // A null class or security is refused. The message replaces null with a word because
        // streaming a null character pointer is undefined behaviour.
        EXPECT_EQ(hub.IsSecurityAllowed(context, c.classCode, c.secCode), c.allowed)
            << c.general << c.client << (c.classCode ? c.classCode : "null") << (c.secCode ? c.secCode : "null");
    }
}

TEST(StorageHubClientQueries, TradeAccountPatternsOfTheClientAdmitTheirSecuritiesOnly)
{
    // The pattern ties accounts beginning with ACC to SBER. An account that matches no pattern,
    // such as XYZ, is not restricted, so GAZP passes there and fails on ACC1.
    TStorageHub hub{std::string("[General]\nCheckClient=1\n[clC1]\nACC*_TRDACC=SBER\n")};
    TClientSettingsData context = Context(hub, "C1");
    EXPECT_TRUE(hub.IsTemplateSecurityAllowedTrdAcc(context, "SBER", "ACC1"));
    EXPECT_FALSE(hub.IsTemplateSecurityAllowedTrdAcc(context, "GAZP", "ACC1"));
    EXPECT_TRUE(hub.IsTemplateSecurityAllowedTrdAcc(context, "GAZP", "XYZ"));
    EXPECT_TRUE(hub.IsSecurityAllowedTrdAcc(context, "SBER", "ACC1", 'B'));
    EXPECT_FALSE(hub.IsSecurityAllowedTrdAcc(context, "GAZP", "ACC1", 'B'));
    // The full check refuses when the security or the account is null, even though the client's
    // patterns would restrict nothing about an unknown account.
    EXPECT_FALSE(hub.IsSecurityAllowedTrdAcc(context, nullptr, "ACC1", 'B'));
    EXPECT_FALSE(hub.IsSecurityAllowedTrdAcc(context, "SBER", nullptr, 'B'));

    // The same client text with CheckClient=0 shows that the patterns are not applied at all when
    // client checking is off: GAZP now passes on ACC1.
    TStorageHub off{std::string("[General]\nCheckClient=0\n[clC1]\nACC*_TRDACC=SBER\n")};
    TClientSettingsData offContext = Context(off, "C1");
    EXPECT_TRUE(off.IsTemplateSecurityAllowedTrdAcc(offContext, "GAZP", "ACC1"));
}

TEST(StorageHubClientQueries, TheOrderMaximumValueIsTheFirstThatIsSet)
{
    // User 5 has a maximum of its own. User 6 has a section without one, so a question for it has
    // to go on to the next source.
    const std::string lists = "[OrderMaxValue]\nTQBR=5,USD\n[u5]\nOrderMaxValue=3,EUR\n[u6]\nCommission=1\n";
    struct Case
    {
        const char* general;
        int user;
        const char* classCode;
        double amount;
        const char* currency;
    };
    // The order is user, client, class, general, and amounts come out multiplied by 100, so
    // "3,EUR" reads as 300 EUR. User 6 falls through to the client's 1,GBP, but with CheckClient=0
    // the client is passed over for the class's 5,USD. With user -1 the client's value is passed
    // over too, even when CheckClient=1, and EQBR or a null class, having no class value, ends at
    // the general 7,CNY.
    const Case cases[] = {
        {"CheckClient=1\nOrderMaxValue=7,CNY\n", 5, "TQBR", 300, "EUR"},
        {"CheckClient=1\nOrderMaxValue=7,CNY\n", 6, "TQBR", 100, "GBP"},
        {"CheckClient=0\nOrderMaxValue=7,CNY\n", 6, "TQBR", 500, "USD"},
        {"CheckClient=1\nOrderMaxValue=7,CNY\n", -1, "TQBR", 500, "USD"},
        {"CheckClient=1\nOrderMaxValue=7,CNY\n", -1, "EQBR", 700, "CNY"},
        {"CheckClient=1\nOrderMaxValue=7,CNY\n", -1, nullptr, 700, "CNY"},
    };
    for (const Case& c : cases)
    {
        TStorageHub hub{std::string("[General]\n") + c.general + lists + "[clC1]\nOrderMaxValue=1,GBP\n"};
        TClientSettingsData context = Context(hub, "C1");
        const DL::TMaxOrderValue value = hub.GetMaxOrderValue(c.user, context, c.classCode);
        EXPECT_DOUBLE_EQ(value.m_amount, c.amount) << c.general << c.user;
        EXPECT_EQ(value.m_currency, c.currency) << c.general << c.user;
    }
    TStorageHub hub{std::string("[clC1]\nOrderMaxValue=1,GBP\n")};
    TClientSettingsData context = Context(hub, "C1");
    // The form that takes the context alone does answer with the client's own value, unlike the
    // call with user -1 above.
    EXPECT_EQ(hub.GetMaxOrderValue(context).m_currency, "GBP");
}

TEST(StorageHubClientQueries, WriteOffCurrenciesComeFromTheClientFirstAndTheGlobalSettingsAfter)
{
    TStorageHub hub{std::string("[CommissionWriteOffCurrency]\nCommissionWriteOffCurrency_EUR=TQBR\n"
                                "WithinAvailableCurrencyBalance=1\n"
                                "[clC1]\nTSCommission_USD=TQBR\nAllowPositionClosing=1\n")};
    struct Case
    {
        const char* client;
        const char* classCode;
        bool buffers;
        const char* broker;
        const char* ts;
        bool brokerFound;
        bool tsFound;
        bool within;
        bool closing;
    };
    // The two currencies are looked up separately, so C1 gets USD from its own row and EUR from
    // the global one. The two settings flags are not mixed like that: once the client has a row
    // for the class, both come from the client, and the global WithinAvailableCurrencyBalance=1 is
    // not seen. For EQBR, which C1 has no row for, they come from the global settings. A class
    // code of 13 characters is turned down, and all four flags end up false.
    const Case cases[] = {
        {"C1", "TQBR", true, "EUR", "USD", true, true, false, true},
        // The global settings alone: the broker currency serves both.
        {"C2", "TQBR", true, "EUR", "EUR", true, true, true, false},
        {"C1", "TQBR", false, "", "", false, false, false, true},
        {"C1", "EQBR", true, "", "", false, false, true, false},
        {"C1", "ABCDEFGHIJKLM", true, "", "", false, false, false, false},
    };
    for (const Case& c : cases)
    {
        TClientSettingsData context = Context(hub, c.client);
        // The buffers hold 12 characters and the terminating zero. They start empty, so a currency
        // that is not found must leave an empty string.
        char broker[13] = "";
        char ts[13] = "";
        // The flags start as true so that each false expected below has to be written by the call.
        // Without buffers no currency counts as found, yet the settings flags are still filled in.
        DL::TCommWriteOffCurrencyFlags flags{true, true, true, true, true};
        hub.GetCommissionWriteOffCurrency(context, c.classCode, "SBER", c.buffers ? broker : nullptr,
                                          c.buffers ? ts : nullptr, &flags);
        EXPECT_STREQ(broker, c.broker) << c.client << c.classCode;
        EXPECT_STREQ(ts, c.ts) << c.client << c.classCode;
        EXPECT_EQ(flags.flag1, c.brokerFound) << c.client << c.classCode;
        EXPECT_EQ(flags.flag2, c.tsFound) << c.client << c.classCode;
        EXPECT_EQ(flags.withinAvailableCurrencyBalance, c.within) << c.client << c.classCode;
        EXPECT_EQ(flags.allowPositionClosing, c.closing) << c.client << c.classCode;
    }
    TClientSettingsData context = Context(hub, "C1");
    // Nothing is compared here. The step passes if the call gets through with no place to write
    // to.
    hub.GetCommissionWriteOffCurrency(context, "TQBR", "SBER", nullptr, nullptr, nullptr);
}

TEST(StorageHubClientQueries, BoardListsOfTheClientOrTheLibrary)
{
    // C1 has its own CURRBOARDS list and C2 has none. The library writes TQBR before CETS, which
    // is not alphabetical, so a binary search over this list as it stands could miss an entry.
    TStorageHub hub{std::string("[CURRBOARDS]\nTQBR=\nCETS=\n"
                                "[clC1]\nCURRBOARDS=TQOB,EQBR\nClassesWithoutTSCommission=TQBR\n"
                                "[clC2]\nClassesWithoutTSCommission=<ALL>\nIGNORECHECKLIMITS=A,B\n")};
    TClientSettingsData c1 = Context(hub, "C1");
    TClientSettingsData c2 = Context(hub, "C2");
    EXPECT_TRUE(hub.IsInCurrBoards(c1, "EQBR"));
    // The client's list replaces the library's and is not added to it: TQBR is in the library's
    // list, but C1 does not get it.
    EXPECT_FALSE(hub.IsInCurrBoards(c1, "TQBR"));
    // The library's list stands in its written order.
    EXPECT_TRUE(hub.IsInCurrBoards(c2, "CETS"));
    EXPECT_TRUE(hub.IsInCurrBoards(c2, "TQBR"));
    EXPECT_FALSE(hub.IsInCurrBoards(c2, nullptr));
    EXPECT_TRUE(hub.IsClassWithoutTSCommission(c1, "TQBR"));
    EXPECT_FALSE(hub.IsClassWithoutTSCommission(c1, "EQBR"));
    EXPECT_TRUE(hub.IsClassWithoutTSCommission(c2, "EQBR"));
    // <ALL> covers EQBR but not a class code of 13 characters or an empty one. Such codes are
    // turned down before the list counts.
    EXPECT_FALSE(hub.IsClassWithoutTSCommission(c2, "ABCDEFGHIJKLM"));
    EXPECT_FALSE(hub.IsClassWithoutTSCommission(c2, ""));
    EXPECT_EQ(hub.GetIgnoreCheckLimits(c2), (std::vector<std::string>{"A", "B"}));
}

TEST(StorageHubClientQueries, MainCurrenciesAndDiscountsFollowTheRatesInForce)
{
    const std::string client = "[clC1]\nCURRENCY_MAIN=SUR\nCURRENCY_USD=95.5\nAddMultiCurrency_G=RUB,USD\n";
    struct Case
    {
        const char* general;
        const char* currency;
        const char* main;
        double discount;
    };
    // The discount is the written rate for USD and 1 for the main currency itself. A currency
    // without a rate, such as CNY, has no main currency but still a discount of 1, so multiplying
    // by it changes nothing. An empty currency, multi-currency turned off, or a client listed as
    // having none gives 0 instead, and a caller has to tell that apart from a rate.
    const Case cases[] = {
        {"SupportMultiCurrency=1\n", "USD", "SUR", 95.5},
        {"SupportMultiCurrency=1\n", "SUR", "SUR", 1.0},
        {"SupportMultiCurrency=1\n", "CNY", nullptr, 1.0},
        {"SupportMultiCurrency=1\n", "", nullptr, 0},
        {"SupportMultiCurrency=0\n", "USD", nullptr, 0},
        {"SupportMultiCurrency=1\n[CLIENTSNOMULTICURRENCY]\nC1=\n", "USD", nullptr, 0},
    };
    for (const Case& c : cases)
    {
        TStorageHub hub{std::string("[General]\n") + c.general + client};
        TClientSettingsData context = Context(hub, "C1");
        const char* main = hub.GetMainCurrency("C1", context, c.currency);
        // EXPECT_STREQ accepts null on both sides and treats two nulls as equal, so the cases
        // without a main currency need no branch of their own.
        EXPECT_STREQ(main, c.main) << c.general << c.currency;
        EXPECT_DOUBLE_EQ(hub.GetCurrencyDiscount(context, "C1", c.currency), c.discount) << c.general << c.currency;
    }

    TStorageHub hub{std::string("[General]\nSupportMultiCurrency=1\n[AddMultiCurrency]\nH=EUR\n") + client};
    TClientSettingsData c1 = Context(hub, "C1");
    TClientSettingsData c2 = Context(hub, "C2");
    // RUB is stored as SUR, so the set holds SUR although the text says RUB. The question further
    // down may still use RUB, which is matched under the same name.
    EXPECT_EQ(hub.AddMultiCurrency("G", c1), (std::set<std::string>{"SUR", "USD"}));
    // C1 has a list of its own and gets nothing from the library's, so H is empty for it while C2,
    // without a section, finds EUR.
    EXPECT_TRUE(hub.AddMultiCurrency("H", c1).empty());
    EXPECT_TRUE(hub.AddMultiCurrency(nullptr, c1).empty());
    EXPECT_EQ(hub.AddMultiCurrency("H", c2), (std::set<std::string>{"EUR"}));
    EXPECT_TRUE(hub.DoesSupportMultiCurrency(c1, "G", "RUB", "USD"));
    EXPECT_FALSE(hub.DoesSupportMultiCurrency(c1, "G", "USD", "EUR"));
    EXPECT_FALSE(hub.DoesSupportMultiCurrency(c1, "H", "EUR", "EUR"));
    EXPECT_FALSE(hub.DoesSupportMultiCurrency(c1, "G", nullptr, "USD"));
    // Without a class the question is about the library's section, which is filled here. The hub
    // below lacks that section, so null and an empty class give false there even for C1, whose own
    // list is filled.
    EXPECT_TRUE(hub.IsAddMultiCurrencyFilled(nullptr, c1));

    TStorageHub own{std::string("[General]\nSupportMultiCurrency=1\n") + client};
    TClientSettingsData ownC1 = Context(own, "C1");
    TClientSettingsData ownC2 = Context(own, "C2");
    EXPECT_FALSE(own.IsAddMultiCurrencyFilled(nullptr, ownC1));
    EXPECT_FALSE(own.IsAddMultiCurrencyFilled("", ownC1));
    EXPECT_TRUE(own.IsAddMultiCurrencyFilled("G", ownC1));
    EXPECT_FALSE(own.IsAddMultiCurrencyFilled("G", ownC2));
}

// ---- Partners and settle codes ----

namespace
{
constexpr unsigned long REPO_CCP = 0x40;
constexpr unsigned long REPO = 0x80;
constexpr unsigned long NDM = 0x100;
// This value includes the REPO bit: 0x1080 is 0x1000 + 0x80. A test for REPO therefore also holds
// for such a deal, whereas REPO_CCP is a separate bit and does not pass it.
constexpr unsigned long REPO_ORCB = 0x1080;

// A deal asked about: whose, on which board, with which partner, term,
// settle code and kind bits.
struct DealAsked
{
    const char* client;
    const char* classCode;
    const char* partner;
    long long term;
    const char* settle;
    unsigned long bits;
};

// The base is an aggregate too, so in C++17 a deal can be written as one flat list: the six values
// of the question, then the expected answer. A field added to the base shifts the answer in every
// list.
struct Deal : DealAsked
{
    bool admitted;
};

void CheckDeals(const std::string& library, const std::vector<Deal>& deals)
{
    // One hub answers the whole list, so a deal that changed a shared record would spoil the
    // answers after it.
    TStorageHub hub{library};
    for (const Deal& deal : deals)
    {
        TClientSettingsData context = Context(hub, deal.client);
        EXPECT_EQ(hub.CheckPartnersAndSettleCodes(context, deal.classCode, deal.partner, 'B', deal.term, deal.settle,
                                                  deal.bits),
                  deal.admitted)
            << library << " / " << deal.client << " " << (deal.classCode ? deal.classCode : "null") << " "
            << (deal.partner ? deal.partner : "null") << " " << deal.term << " " << deal.bits;
    }
}
} // namespace

TEST(StorageHubClientQueries, DealsOfClassesOutsideTheCheckedFamiliesAreAdmittedWithoutLooking)
{
    // EQRP prohibits everyone, so a deal that is admitted here was not looked up. That happens for
    // REPO_CCP, even with the <ALL_REPO_CCP> row present, and for no bits at all. The REPO and NDM
    // bits bring the list in. Unreadable questions are refused, which includes a term of -2,
    // though -1 is a valid term.
    CheckDeals("[ProhibitedPartnersAndSettleCodes]\nEQRP=<ALL>\n<ALL_REPO_CCP>=<ALL>\n",
               {
                   {"C1", "EQRP", "P1", 1, "SC1", REPO_CCP, true},
                   {"C1", "EQRP", "P1", 1, "SC1", 0, true},
                   {"C1", "EQRP", "P1", 1, "SC1", REPO, false},
                   {"C1", "EQRP", "P1", 1, "SC1", NDM, false},
                   // A question that cannot be read is refused.
                   {"C1", "EQRP", nullptr, 1, "SC1", REPO, false},
                   {"C1", "", "P1", 1, "SC1", REPO, false},
                   {"C1", "EQRP", "P1", -2, "SC1", REPO, false},
                   {"C1", "EQRP", "P1", 1, nullptr, REPO, false},
               });
}

TEST(StorageHubClientQueries, TermsBoundAllowedItemsFromAboveAndProhibitedItemsFromBelow)
{
    // A prohibited item with term 30 begins to apply at 31, so 30 is still admitted. The NDMA item
    // also says 30, but at term 5 it already refuses P1, as its term plays no part.
    CheckDeals("[ProhibitedPartnersAndSettleCodes]\nEQRP_TERM_30=<ALL>\nNDMA_TERM_30=P1\n",
               {
                   {"C1", "EQRP", "P1", 30, "SC1", REPO, true},
                   {"C1", "EQRP", "P1", 31, "SC1", REPO, false},
                   {"C1", "EQRP", "P1", -1, "SC1", REPO, true},
                   // For the NDM family terms are not compared.
                   {"C1", "NDMA", "P1", 5, "SC1", NDM, false},
                   {"C1", "NDMA", "P2", 5, "SC1", NDM, true},
               });
    // The -1 in the second item means that it has no upper bound: P2 is found at term 1000. It is
    // tied to the settle code SC2, so P2 with SC1 is not found even at term 10.
    TStorageHub hub{std::string("[AllowedPartnersAndSettleCodes]\nEQRP_TERM_30=P1\nEQRP,SC2_TERM_-1=P2\n")};
    TClientSettingsData context = Context(hub, "C1");
    // The reference leads into the record the context holds, so the context has to stay in scope
    // as long as the list is used.
    const DL::TPartnersAndSettleCodes& allowed =
        hub.GetPClientSecurityRestrictions(context)->m_allowedPartnersAndSettleCodes;
    struct Case
    {
        const char* partner;
        long long term;
        const char* settle;
        bool prohibited;
        unsigned long bits;
        bool holds;
    };
    // The same list is read in both senses. As an allowed list, P1 is found at 30 and not at 31.
    // With the prohibited flag the result is reversed. Under NDM it is found at 90, well past its
    // 30.
    const Case cases[] = {
        {"P1", 30, "SC1", false, REPO, true},  {"P1", 31, "SC1", false, REPO, false},
        {"P1", 31, "SC1", true, REPO, true},   {"P1", 30, "SC1", true, REPO, false},
        {"P1", 90, "SC1", false, NDM, true},   {"P2", 1000, "SC2", false, REPO, true},
        {"P2", 10, "SC1", false, REPO, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TStorageHub::IsPartnersAndSettleCodesInList(allowed, "EQRP", c.partner, 'S', c.term, c.settle,
                                                              c.prohibited, c.bits),
                  c.holds)
            << c.partner << " " << c.term << " " << c.prohibited << " " << c.bits;
}

TEST(StorageHubClientQueries, TheFamilyMapDecidesFirstAndTheClassItemsAfter)
{
    TStorageHub hub{std::string("[AllowedPartnersAndSettleCodes]\n<ALL_REPO>=P1\nEQRP=P2\nNOFAM=P3\n")};
    TClientSettingsData context = Context(hub, "C1");
    const DL::TPartnersAndSettleCodes& allowed =
        hub.GetPClientSecurityRestrictions(context)->m_allowedPartnersAndSettleCodes;
    const auto holds = [&](const char* classCode, const char* partner, unsigned long bits)
    { return TStorageHub::IsPartnersAndSettleCodesInList(allowed, classCode, partner, 'B', 1, "SC", false, bits); };
    // P1 is found through the family map of <ALL_REPO> and P2 through the items of EQRP. The
    // second lookup shows that a family map without the partner does not end the search.
    EXPECT_TRUE(holds("EQRP", "P1", REPO_ORCB));
    EXPECT_TRUE(holds("EQRP", "P2", REPO_ORCB));
    EXPECT_FALSE(holds("EQRP", "P3", REPO_ORCB));
    // With no bits there is no family, so just the items of the class count, and the P1 of
    // <ALL_REPO> is not found for NOFAM.
    EXPECT_TRUE(holds("NOFAM", "P3", 0));
    EXPECT_FALSE(holds("NOFAM", "P1", 0));
    // The NDM family has no map: the class items stand in for it.
    EXPECT_TRUE(holds("EQRP", "P2", NDM));
    EXPECT_FALSE(holds("EQRP", "P1", NDM));

    TStorageHub::TPartnersSideMap chosen;
    // The bits are reduced to the family that was recognised: 0x1080 comes back as 0x80, with the
    // family map as the chosen one.
    EXPECT_EQ(TStorageHub::PartnersAndSettleCodes_CheckClassMode("EQRP", REPO_ORCB, allowed, chosen), REPO);
    EXPECT_EQ(chosen, allowed.m_allRepo);
    EXPECT_EQ(TStorageHub::PartnersAndSettleCodes_CheckClassMode("EQRP", NDM, allowed, chosen), NDM);
    EXPECT_EQ(chosen, allowed.m_byClass.at("EQRP"));
    // The chosen map still holds the items of EQRP from the call before. For a class without items
    // and no bits it must be emptied, or the caller would check against another class's partners.
    EXPECT_EQ(TStorageHub::PartnersAndSettleCodes_CheckClassMode("OTHER", 0, allowed, chosen), 0u);
    EXPECT_TRUE(chosen.empty());

    // The checks only read the record: no class or side entry appears.
    TClientSettingsData other = Context(hub, "C2");
    hub.CheckPartnersAndSettleCodes(other, "OTHER", "P1", 'S', 1, "SC", REPO);
    hub.CheckPartnersAndSettleCodes(other, "EQRP", "P1", 'S', 1, "SC", REPO);
    EXPECT_EQ(allowed.m_byClass.size(), 2u);
    EXPECT_EQ(allowed.m_byClass.at("EQRP").size(), 1u);
    EXPECT_EQ(allowed.m_allRepo.size(), 1u);
}

TEST(StorageHubClientQueries, AClientsOwnSettingsAnswerBeforeTheGlobalOnes)
{
    // P1 passes for C1 because the client's allowed item is met before the global <ALL>. P2 is not
    // named by the client, so the global prohibition reaches it. P9 is allowed globally for settle
    // code SC9 and refused with SC1. TQRP is prohibited for C1 alone.
    CheckDeals("[ProhibitedPartnersAndSettleCodes]\nEQRP=<ALL>\n"
               "[AllowedPartnersAndSettleCodes]\nEQRP,SC9=P9\n"
               "[clC1]\nAllowedPartnersAndSettleCodes_EQRP=P1\nProhibitedPartnersAndSettleCodes_TQRP=P1\n",
               {
                   {"C1", "EQRP", "P1", 1, "SC1", REPO, true},
                   {"C1", "EQRP", "P2", 1, "SC1", REPO, false},
                   {"C2", "EQRP", "P1", 1, "SC1", REPO, false},
                   // A global allowed item admits what the global list prohibits.
                   {"C2", "EQRP", "P9", 1, "SC9", REPO, true},
                   {"C2", "EQRP", "P9", 1, "SC1", REPO, false},
                   {"C1", "TQRP", "P1", 1, "SC1", REPO, false},
                   {"C2", "TQRP", "P1", 1, "SC1", REPO, true},
               });
}

TEST(StorageHubClientQueries, TheSoftProhibitionIsAnErrorNumberWithAnAnswer)
{
    // Here the client's list adds to the global one: C1 is softly prohibited from both P1 and P2,
    // while C2 has only the global P1.
    TStorageHub hub{std::string("[Soft_ProhibitedPartnersAndSettleCodes]\nEQRP=P1\n"
                                "[clC1]\nSoft_ProhibitedPartnersAndSettleCodes_EQRP=P2\n")};
    struct Case : DealAsked
    {
        int32_t code;
        bool soft;
    };
    // Code 0 means that the question was answered and the output holds the answer. Code 3 means
    // that it could not be read, because of an empty or null class, a null partner or settle code,
    // or a term of -2. REPO_CCP is answered with false although P1 is listed.
    const Case cases[] = {
        {"C1", "EQRP", "P1", 1, "SC", REPO, 0, true},    {"C1", "EQRP", "P2", 1, "SC", REPO, 0, true},
        {"C2", "EQRP", "P2", 1, "SC", REPO, 0, false},   {"C1", "EQRP", "P1", 1, "SC", REPO_CCP, 0, false},
        {"C1", "", "P1", 1, "SC", REPO, 3, true},        {"C1", nullptr, "P1", 1, "SC", REPO, 3, true},
        {"C1", "EQRP", nullptr, 1, "SC", REPO, 3, true}, {"C1", "EQRP", "P1", 1, nullptr, REPO, 3, true},
        {"C1", "EQRP", "P1", -2, "SC", REPO, 3, true},
    };
    for (const Case& c : cases)
    {
        TClientSettingsData context = Context(hub, c.client);
        // Starting from true means that an expected false must have been written by the call. It
        // also shows that a refusal with code 3 does not reset the output to false.
        bool out = true;
        EXPECT_EQ(hub.IsSoftProhibitedPartnersAndSettleCodes(&out, context, c.classCode, 0, 0, c.bits, 0, c.partner,
                                                             'B', c.term, c.settle),
                  c.code)
            << c.client << " " << (c.partner ? c.partner : "null") << " " << c.term;
        EXPECT_EQ(out, c.soft) << c.client << " " << (c.partner ? c.partner : "null") << " " << c.term;
    }
    TClientSettingsData context = Context(hub, "C1");
    // With nowhere to put the answer, the call reports the same code 3 as for a question it cannot
    // read.
    EXPECT_EQ(hub.IsSoftProhibitedPartnersAndSettleCodes(nullptr, context, "EQRP", 0, 0, REPO, 0, "P1", 'B', 1, "SC"),
              3);
}

TEST(StorageHubClientQueries, CommissionAnswersFollowAnEditOfTheCommissionSettings)
{
    TStorageHub hub{std::string("[Commission]\nRepoBroker=0.3\n[clC1]\nCommissionType=1\nRepoBroker=0.1\n")};
    TClientSettingsData before = Context(hub, "C1");
    // Exact comparison is fine here, because the rate is only read from text and no arithmetic is
    // done on it.
    EXPECT_EQ(hub.ClientCommSettings(before, "C1", "TQBR", {"TQBR"}, true)->m_repoBrokerCommission, 0.1);
    ASSERT_EQ(hub.SetRepoBrokerRateToClientSettings("C1", 0.4), 0);
    TClientSettingsData after = Context(hub, "C1");
    EXPECT_EQ(hub.ClientCommSettings(after, "C1", "TQBR", {"TQBR"}, true)->m_repoBrokerCommission, 0.4);
    // A context filled before the edit keeps the record it found.
    EXPECT_EQ(hub.ClientCommSettings(before, "C1", "TQBR", {"TQBR"}, true)->m_repoBrokerCommission, 0.1);
    // Setting 0 removes the client's own rate and does not make the commission free: the next
    // context finds the global 0.3, marked as inherited.
    ASSERT_EQ(hub.SetRepoBrokerRateToClientSettings("C1", 0), 0);
    TClientSettingsData cleared = Context(hub, "C1");
    const TClientCommSettings* record = hub.ClientCommSettings(cleared, "C1", "TQBR", {"TQBR"}, true);
    EXPECT_EQ(record->m_repoBrokerCommission, 0.3);
    EXPECT_TRUE(record->m_repoBrokerCommissionInherited);
}

TEST(StorageHubClientQueries, ASecurityIsPermittedOnlyWhenEveryCheckAgrees)
{
    // The two lists disagree about GAZP on purpose. The class list admits SBER and GAZP, while
    // accounts beginning with ACC are tied to SBER.
    TStorageHub hub{std::string("[General]\nCheckClient=1\n[clC1]\nTQBR_SECURITY=SBER,GAZP\nACC*_TRDACC=SBER\n")};
    TClientSettingsData context = Context(hub, "C1");
    EXPECT_TRUE(hub.CheckSecurityPermission(-1, context, "ACC1", "TQBR", "", "SBER", 'B'));
    // Allowed in the class but not for the trade account.
    EXPECT_FALSE(hub.CheckSecurityPermission(-1, context, "ACC1", "TQBR", "", "GAZP", 'B'));
    // XYZ matches no account pattern, so the class list alone decides: GAZP passes, and LKOH fails
    // because TQBR does not list it.
    EXPECT_TRUE(hub.CheckSecurityPermission(-1, context, "XYZ", "TQBR", "", "GAZP", 'B'));
    EXPECT_FALSE(hub.CheckSecurityPermission(-1, context, "XYZ", "TQBR", "", "LKOH", 'B'));
}

TEST(StorageHubClientQueries, AClientOfATemplateHasTheTemplatesSecurityRestrictions)
{
    TStorageHub hub{std::string("[PriceLimit]\nTQBR=9\n[clT1_Client_Template]\nClients=C2\nPriceLimit_TQBR=4\n"
                                "[clC1]\nPriceLimit_TQBR=5\n")};
    struct Case
    {
        const char* client;
        double percent;
    };
    // Each client takes its limit from a different place: C1 from its section, C2 from the
    // template that names it, and C3 from the library's 9.
    for (const Case& c : {Case{"C1", 5}, Case{"C2", 4}, Case{"C3", 9}})
    {
        TClientSettingsData context = Context(hub, c.client);
        MDL_PriceTypeAndPercent out{};
        ASSERT_EQ(hub.GetPriceLimit(&out, 0, context, "TQBR", "SBER"), 0) << c.client;
        EXPECT_DOUBLE_EQ(out.percent, c.percent) << c.client;
        // The pointers are compared, not the contents: the call has to give back the record the
        // context already holds.
        EXPECT_EQ(hub.GetPClientSecurityRestrictions(context), context.securityRestrictions) << c.client;
    }
    TClientSettingsData c3 = Context(hub, "C3");
    // A client with neither a section nor a template shares the global record itself and gets no
    // copy, so a change to that record would reach all such clients.
    EXPECT_EQ(hub.GetPClientSecurityRestrictions(c3), hub.SecurityRestrictionsCache().GetGlobalSettings());
}
