// Commission settings of the storage hub over real library texts: what the
// case rows cannot show, such as whole sections as saved, a library read
// again after a save, and records with codes no text argument can carry.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "HubSaved.h"
#include "Rounding.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"

namespace
{
using DL::TStorageHub;

// MdlInit runs first so the fields not named here hold their initial state. A rate of -1 stands
// for one that is not given: Rates(7, -1, 0.2) below is saved without a BrokerCommission key.
MDL_CommissionTypeAndRate Rates(int32_t type, double broker = -1, double trade = -1)
{
    MDL_CommissionTypeAndRate record;
    MdlInit(record);
    record.commissionType = type;
    record.brokerCommissionRate = broker;
    record.tradeCommissionRate = trade;
    return record;
}
} // namespace

// Follows the scale through its life: two setters fill it, the hub is saved and read again, then
// the scale is removed from the first hub. The order matters, since the last two checks hold only
// once the steps are gone.
TEST(StorageHubCommissions, TheGlobalScaleIsWrittenFromItsRecordInHundredthsAndRemovedWithItsSection)
{
    // The starting MinValue=10 and 0=0.1 differ from what is set below, so a setter that left the
    // old record in place would show up in the saved text.
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[CommissionScale]\nMinValue=10\n0=0.1\n"));
    MDL_ScaleCommExParams limits{150.25, 0, 0};
    ASSERT_EQ(hub.SetCommissionScaleRestrictionsToGlobal(&limits), 0);
    MDL_ScaleRate steps[] = {{0, 0.3}, {1000, 0.2}};
    MDL_ArrayOfScaleRates rates{2, steps};
    ASSERT_EQ(hub.SetCommissionScaleRatesToGlobal(&rates), 0);
    // Both setters write into one section, so the rates call must leave the minimum set just
    // before it alone. The third argument is what comes back when the saved text has no such
    // section, as after the removal below.
    EXPECT_EQ(SavedSection(hub, "CommissionScale", "-"), "MinValue=150.25\n0=0.3\n1000=0.2\n");

    // Saved, read again and saved: the same bytes and the same limits.
    const std::string first = Saved(hub);
    TStorageHub again(first);
    EXPECT_EQ(Saved(again), first);
    MDL_ScaleCommExParams* read = nullptr;
    ASSERT_EQ(again.GetCommissionScaleRestrictionsFromGlobal(&read), 0);
    EXPECT_DOUBLE_EQ(read->minValue, 150.25);

    // Switching on succeeds while the scale has steps. That makes the later
    // MDL_COMMISSION_SCALE_EMPTY a result of the removal and not of the switch itself.
    ASSERT_EQ(hub.SetUseCommissionScaleToGlobal(true), 0);
    ASSERT_EQ(hub.RemoveCommissionScaleFromGlobal(nullptr), 0);
    EXPECT_EQ(SavedSection(hub, "CommissionScale", "-"), "-");
    // The removed scale has no steps left to switch on.
    EXPECT_EQ(hub.SetUseCommissionScaleToGlobal(true), MDL_COMMISSION_SCALE_EMPTY);
    // A removed scale is reported as MDL_NOT_FOUND, not as success with an empty array, so callers
    // have to look at the code before they use the pointer.
    MDL_ArrayOfScaleRates* none = nullptr;
    EXPECT_EQ(hub.GetCommissionScaleRatesFromGlobal(&none), MDL_NOT_FOUND);
}

// Gathers the arguments that hold no usable steps and runs them against the global and the client
// setter. One comparison of the saved text covers all of these step lists, so a half-made section
// from any of them would be seen.
TEST(StorageHubCommissions, AStepListWithoutStepsIsRefusedAndChangesNothing)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[clC1]\nClients=X\n"));
    const std::string before = Saved(hub);
    MDL_ArrayOfScaleRates empty{0, nullptr};
    // The count says one step but there is no array. A setter that looked at the count alone would
    // read through the null pointer.
    MDL_ArrayOfScaleRates nullItems{1, nullptr};
    // The cast gives the bare null the same type as the two addresses. Without it the braced list
    // has no common element type and the loop does not compile.
    for (MDL_ArrayOfScaleRates* rates : {&empty, &nullItems, static_cast<MDL_ArrayOfScaleRates*>(nullptr)})
    {
        EXPECT_EQ(hub.SetCommissionScaleRatesToGlobal(rates), MDL_INVALID_ARGUMENT);
        EXPECT_EQ(hub.SetCommissionScaleRatesToClientSettings("C1", rates), MDL_INVALID_ARGUMENT);
    }
    // The lowest threshold is 10, so volumes from 0 up to 10 would have no rate. The same rate
    // with a threshold of 0 is what the other tests set with success.
    MDL_ScaleRate late{10, 0.1};
    MDL_ArrayOfScaleRates fromTen{1, &late};
    // A refused first threshold leaves no scale section behind.
    EXPECT_EQ(hub.SetCommissionScaleRatesToClientSettings("C1", &fromTen), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
    EXPECT_EQ(hub.SetCommissionScaleRestrictionsToGlobal(nullptr), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.GetCommissionScaleRestrictionsFromGlobal(nullptr), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.GetUseCommissionScaleFromGlobal(nullptr), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.GetCommissionScaleJumpFromGlobal(nullptr), MDL_INVALID_ARGUMENT);
}

// With the global scale off, type 1 is saved by leaving the CommissionType key out, and a section
// without the key reads back as 1. With the scale on the key is written out. Both forms have to
// give type 1 after a reload.
TEST(StorageHubCommissions, TypeOneReadsBackAsWrittenWhetherTheGlobalScaleIsOnOrOff)
{
    for (const bool scaleOn : {false, true})
    {
        // The client starts with type 3 and a trade commission. Neither may survive the setter:
        // the expected section holds just the broker rate and, with the scale on, the type line.
        TStorageHub hub(std::string("[General]\nUseCommissionScale=") + (scaleOn ? "1" : "0") +
                        "\n[CommissionScale]\n0=0.1\n[clC1]\nCommissionType=3\nTradeCommission=0.05\n");
        MDL_CommissionTypeAndRate rates = Rates(1, 0.1);
        ASSERT_EQ(hub.SetCommissionTypeAndSimpleRatesToClientSettings("C1", &rates), 0);
        EXPECT_EQ(SavedSection(hub, "clC1", "-"),
                  scaleOn ? "BrokerCommission=0.1\nCommissionType=1\n" : "BrokerCommission=0.1\n");
        // The values are read from a second hub built from the saved text, so the check covers the
        // writer and the reader together and not just the record kept in memory.
        TStorageHub again(Saved(hub));
        MDL_CommissionTypeAndRate* read = nullptr;
        ASSERT_EQ(again.GetCommissionTypeAndSimpleRatesFromClientSettings("C1", &read), 0);
        EXPECT_EQ(read->commissionType, 1) << scaleOn;
        EXPECT_DOUBLE_EQ(read->brokerCommissionRate, 0.1);
    }
}

TEST(StorageHubCommissions, ARefusedCommissionTypeKeepsTheKeys)
{
    const std::string text = "[clC1]\nCommissionType=3\nTradeCommission=0.05\n";
    TStorageHub hub(text);
    const std::string before = Saved(hub);
    // Type 4 with a trade rate and no one-second rate set is refused. Type 7 at the end of the
    // test carries both rates and is accepted.
    MDL_CommissionTypeAndRate four = Rates(4, -1, 0.1);
    EXPECT_EQ(hub.SetCommissionTypeAndSimpleRatesToClientSettings("C1", &four), MDL_INVALID_ARGUMENT);
    MDL_CommissionTypeAndRate unterminated = Rates(2);
    // Fills the whole name field, its last byte included, so the name has no closing zero. The
    // setter has to notice this within the field's size and not run on past it.
    std::memset(unterminated.TPName, 'A', sizeof unterminated.TPName);
    EXPECT_EQ(hub.SetCommissionTypeAndSimpleRatesToClientSettings("C1", &unterminated), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
    // After two refusals a valid record must still go through and replace type 3. The broker rate
    // of -1 gives no key, and the three saved keys stand in byte order, which puts the digit of
    // 1SecCommission first.
    MDL_CommissionTypeAndRate seven = Rates(7, -1, 0.2);
    seven.oneSecCommissionRate = 0.3;
    ASSERT_EQ(hub.SetCommissionTypeAndSimpleRatesToClientSettings("C1", &seven), 0);
    EXPECT_EQ(SavedSection(hub, "clC1", "-"), "1SecCommission=0.3\nCommissionType=7\nTradeCommission=0.2\n");
}

// Splits a key into class code and commission type by its ending. Several endings overlap, so the
// longest one that fits has to win, and letter case counts.
TEST(StorageHubCommissions, ClassCommissionKeysSplitByTheirSuffixWithCase)
{
    // The last two fields are compared only when split is true. The rows that expect no split
    // leave them blank and zero.
    struct Case
    {
        const char* key;
        bool split;
        const char* classCode;
        int32_t type;
    };
    // SPBFUT_TRADE_MAX_1SEC also ends in _1SEC. Matching the shorter ending first would give type
    // 4 and the class SPBFUT_TRADE_MAX in place of type 6 and SPBFUT. Of the refused rows, _FIXED
    // has no class before it, spbfut_fixed has a lower-case ending and VAT has no ending at all.
    const Case cases[] = {
        {"SPBFUT_TRADE_MAX_1SEC", true, "SPBFUT", 6},
        {"SPBFUT_1SEC", true, "SPBFUT", 4},
        {"EQBR_TRADE_MAX", true, "EQBR", 3},
        {"EQBR_TRADELOT", true, "EQBR", 5},
        {"EQBR_TRADE", true, "EQBR", 2},
        {"_FIXED", false, "", 0},
        {"spbfut_fixed", false, "", 0},
        {"VAT", false, "", 0},
    };
    for (const Case& c : cases)
    {
        std::string classCode;
        MDL_BrokCommTypeByClasses type{};
        EXPECT_EQ(TStorageHub::GetCommissionTypeForClasses(c.key, classCode, type), c.split) << c.key;
        if (c.split)
        {
            EXPECT_EQ(classCode, c.classCode) << c.key;
            EXPECT_EQ(type.brokCommType, c.type) << c.key;
        }
    }
    std::string suffix;
    // 0 lies just below and 7 just above the range of types in use, so both ends of the range are
    // checked for a refusal.
    EXPECT_FALSE(TStorageHub::ConvertClassCommissionTypeToString(0, suffix));
    EXPECT_FALSE(TStorageHub::ConvertClassCommissionTypeToString(7, suffix));
    MDL_BrokCommTypeByClasses type{};
    // This conversion takes the ending alone, with its leading underscore, while
    // GetCommissionTypeForClasses above takes the whole key.
    EXPECT_TRUE(TStorageHub::ConvertStringToClassCommissionType("_TRADE_MAX_1SEC", type));
    EXPECT_EQ(type.brokCommType, 6);
}

// These codes become keys of an INI text. There an equals sign ends the key, a semicolon can open
// a comment, a square bracket belongs to section headers, a line break ends the line, and an empty
// code leaves no key. Saving one of them would give a text that reads back differently.
TEST(StorageHubCommissions, ACodeTheReaderCannotReadBackIsRefused)
{
    TStorageHub hub(std::string("[Commission]\nVAT=20\n[clC1]\nX=1\n"));
    const std::string before = Saved(hub);
    for (const char* code : {"EQ=BR", "EQ[BR", "EQ;BR", "EQ\nBR", ""})
    {
        // The record is built anew for each code, with the same type and rate every time, so the
        // code is the one thing that differs between the passes.
        MDL_ClassCommissionType record;
        MdlInit(record);
        std::strcpy(record.classCode, code);
        record.brokCommType = 1;
        record.rate1 = 10;
        MDL_Array<MDL_ClassCommissionType> list{1, &record};
        EXPECT_EQ(hub.SetCommissionByClassesToClientSettings("C1", &list), MDL_INVALID_ARGUMENT) << code;
        EXPECT_EQ(hub.SetCommissionByClassesToGlobal(&list), MDL_INVALID_ARGUMENT) << code;
        MDL_BaseAssetCommissionRate rate;
        MdlInit(rate);
        std::strcpy(rate.baseAsset, code);
        MDL_Array<MDL_BaseAssetCommissionRate> rates{1, &rate};
        EXPECT_EQ(hub.SetFuturesCommissionToGlobal(&rates), MDL_INVALID_ARGUMENT) << code;
        EXPECT_EQ(hub.SetFuturesCommissionToClientSettings("C1", &rates), MDL_INVALID_ARGUMENT) << code;
    }
    // Twenty refused calls lie behind this line, five codes through four setters. The text must
    // still equal the one taken before the first of them.
    EXPECT_EQ(Saved(hub), before);
}

TEST(StorageHubCommissions, VolumeBasedSectionsAreWrittenFromTheStores)
{
    // The sections differ in how they are spelled and owned: group B has a rate line without a
    // side, group D has mixed-case key parts, and the last three carry an owner in front. Each one
    // takes its own way through reading and saving.
    TStorageHub hub(std::string("[VolumeBasedCommission_B]\nClasses=A,B\n0_TYPE_FIXED=1,1\n"
                                "[VolumeBasedCommission_D]\nClasses=D,E\n1000_SIDE_B_TYPE_FIXED=0.1,0.2\n"
                                "1000_Side_S_type_trade_max=0.3,0.4\n"
                                "[clABC_VolumeBasedCommission_SPBFUT]\nClasses=SPBFUT\n"
                                "[clT1_VolumeBasedCommission_EQOB_TEMPLATE]\nClasses=EQOB\n"
                                "[clABCDEFGHIJKLM_VolumeBasedCommission_X]\nClasses=X\n"));
    // Group B is not written back. Group D is, and its mixed-case key 1000_Side_S_type_trade_max
    // comes out in upper case, which shows that the lines are made from the store and not copied
    // from the text.
    EXPECT_EQ(SavedSection(hub, "VolumeBasedCommission_B", "-"), "-");
    EXPECT_EQ(SavedSection(hub, "VolumeBasedCommission_D", "-"),
              "1000_SIDE_B_TYPE_FIXED=0.1,0.2\n1000_SIDE_S_TYPE_TRADE_MAX=0.3,0.4\nClasses=D,E\n");
    // The client's use of its volume commissions is what its section of
    // them makes it: no section of the client is written for it.
    EXPECT_EQ(SavedSection(hub, "clABC", "-"), "-");
    EXPECT_EQ(SavedSection(hub, "clT1_VolumeBasedCommission_EQOB_Template", "-"), "Classes=EQOB\n");
    // An owner over 12 characters is no owner: its section stays as read.
    EXPECT_EQ(SavedSection(hub, "clABCDEFGHIJKLM_VolumeBasedCommission_X", "-"), "Classes=X\n");
    const std::string first = Saved(hub);
    TStorageHub again(first);
    EXPECT_EQ(Saved(again), first);
    // The renderer takes the store together with the text before and after the group name, and
    // builds the header from them. It puts Classes first and ends with a blank line, whereas the
    // saved section above has its keys in byte order, with 1000 before Classes.
    EXPECT_EQ(TStorageHub::SettingToStrVolumeBasedCommission(hub.GetVolumeBasedCommissionSettingsGlobal(),
                                                             "VolumeBasedCommission_", ""),
              "[VolumeBasedCommission_D]\nClasses=D,E\n1000_SIDE_B_TYPE_FIXED=0.1,0.2\n"
              "1000_SIDE_S_TYPE_TRADE_MAX=0.3,0.4\n\n");
}

TEST(StorageHubCommissions, VolumeBasedEditsRefuseWhatTheyCannotStoreAndChangeNothing)
{
    TStorageHub hub(std::string("[VolumeBasedCommission_TQBR]\nClasses=TQBR,TQTF\n"
                                "[VolumeBasedCommission_SPBFUT]\nClasses=SPBFUT\n"));
    const std::string before = Saved(hub);
    // A comma separates the codes of a Classes line. The single class EQ,OB would be read back as
    // two classes, EQ and OB, so it has to be refused.
    std::vector<std::string> codes = {"EQ,OB"};
    // The list borrows the characters of the string in codes, so that vector has to stay alive and
    // unchanged as long as the list is in use.
    std::vector<char*> items = {codes[0].data()};
    MDL_Array<char*> list{1, items.data()};
    MDL_Array<MDL_VolumeBasedCommissionRates> none{0, nullptr};
    EXPECT_EQ(hub.SetClassListSettingsToGlobalVolumeBasedCommission(&list, &none), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.SetClassListSettingsToClientSettingsVolumeBasedCommission("C1", &list, &none), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.AddClassToGlobalVolumeBasedCommission(nullptr, "EQ,OB"), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.RemoveClassSettingsFromClientSettingsVolumeBasedCommission(nullptr, "TQBR"), MDL_INVALID_ARGUMENT);
    // A refused client edit makes no client store and no client section.
    EXPECT_TRUE(hub.GetVolumeBasedCommissionSettingsClient().empty());
    EXPECT_EQ(Saved(hub), before);

    DL::TypeAndRate rate;
    // EQOB belongs to neither group. The rate lookup reports that with false, and
    // CalcMaxVolumeBasedCommission below answers 0, so a class without a group costs nothing here.
    // TQTF, second in its group's list, is still found.
    EXPECT_FALSE(TStorageHub::GetEffectiveVolumeBasedCommTypeAndRate(hub.GetVolumeBasedCommissionSettingsGlobal(),
                                                                     "EQOB", 10, DL::esBuy, rate));
    EXPECT_TRUE(TStorageHub::IsVolumeBasedCommForClass(hub.GetVolumeBasedCommissionSettingsGlobal(), "TQTF"));
    EXPECT_DOUBLE_EQ(TStorageHub::CalcMaxVolumeBasedCommission(hub.GetVolumeBasedCommissionSettingsGlobal(), "EQOB", 10,
                                                               DL::esBuy, 2),
                     0.0);
    // The iterator is there for the call to fill in. The call is refused, so it is not looked at
    // afterwards.
    std::map<std::string, TStorageHub::TVbcSet>::iterator store;
    EXPECT_EQ(hub.AddTemplateToVBCMapIfNeeded("T1", 3, store), MDL_NOT_ALLOWED);
}

// Sets the same list and middle price in the global section and in a client's section. Globally
// the keys stand alone, as in TQBR; in the client's section they take the prefix PriceLimit_,
// because other settings such as X=1 share it.
TEST(StorageHubCommissions, APriceLimitListIsWrittenWithItsMiddlePricesInEachTarget)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[clC1]\nX=1\n"));
    MDL_PriceLimit records[2];
    MdlInit(records[0]);
    MdlInit(records[1]);
    std::strcpy(records[0].activeCode, "TQBR");
    records[0].priceType = MDL_PRICE_LAST;
    records[0].deviationPercent = 10;
    // The second record repeats the class with 7 percent. The expected text and the list read back
    // hold one entry with 10, so the first of two records for a class is the one kept.
    records[1] = records[0];
    records[1].deviationPercent = 7;
    MDL_Array<MDL_PriceLimit> list{2, records};
    // The first argument 0 picks the plain price limits. The value 1 picks the ones written with
    // the prefix Soft_, as TemplateRenderersFollowTheSetters shows.
    ASSERT_EQ(hub.SetSettingListToGlobalPriceLimit(0, &list), 0);
    // This sets the MIDDLE line of the whole section. The class keeps its own price type from its
    // record, so TQBR_MIDDLE stays LAST beside MIDDLE=WAPRICE.
    ASSERT_EQ(hub.SetMiddlePriceToGlobalPriceLimit(0, MDL_PRICE_WAPRICE), 0);
    EXPECT_EQ(SavedSection(hub, "PriceLimit", "-"), "MIDDLE=WAPRICE\nTQBR=10\nTQBR_MIDDLE=LAST\n");
    ASSERT_EQ(hub.SetSettingListToClientSettingsPriceLimit(0, "C1", &list), 0);
    ASSERT_EQ(hub.SetMiddlePriceToClientSettingsPriceLimit(0, "C1", MDL_PRICE_WAPRICE), 0);
    EXPECT_EQ(SavedSection(hub, "clC1", "-"),
              "PriceLimit_MIDDLE=WAPRICE\nPriceLimit_TQBR=10\nPriceLimit_TQBR_MIDDLE=LAST\nX=1\n");
    const std::string first = Saved(hub);
    TStorageHub again(first);
    EXPECT_EQ(Saved(again), first);
    MDL_Array<MDL_PriceLimit>* read = nullptr;
    ASSERT_EQ(again.GetSettingListFromClientSettingsPriceLimit(0, "C1", &read), 0);
    ASSERT_EQ(read->count, 1u);
    EXPECT_DOUBLE_EQ(read->items[0].deviationPercent, 10);
}

// Combines a client's class limit, 5 percent on OPEN for TQBR, with global security limits on
// LAST, 3 percent for SBER and 9 for SBIG. The rows cover both limits, one of them, none, and
// codes that are refused.
TEST(StorageHubCommissions, ThePriceLimitInForceTakesTheSmallerPercentAndTheLastEntrysType)
{
    struct Case
    {
        const char* general;
        const char* classCode;
        const char* secCode;
        int32_t code;
        int32_t type;
        double percent;
    };
    // For SBIG the class gives 5 and the security 9: SecPricePrior=0 takes the smaller 5, and 1
    // takes the security's 9. SBER gives 3 either way. Where the class has a limit the type is
    // OPEN even if the percent came from the security; EQBR has none, so SBER answers there with
    // LAST.
    const Case cases[] = {
        {"SecPricePrior=0\n", "TQBR", "SBER", 0, MDL_PRICE_OPEN, 3},
        {"SecPricePrior=1\n", "TQBR", "SBER", 0, MDL_PRICE_OPEN, 3},
        {"SecPricePrior=0\n", "TQBR", "SBIG", 0, MDL_PRICE_OPEN, 5},
        {"SecPricePrior=1\n", "TQBR", "SBIG", 0, MDL_PRICE_OPEN, 9},
        {"", "TQBR", "GAZP", 0, MDL_PRICE_OPEN, 5},
        {"", "EQBR", "SBER", 0, MDL_PRICE_LAST, 3},
        {"", "EQBR", "GAZP", MDL_NOT_FOUND, 0, 0},
        {"", "ABCDEFGHIJKLM", "SBER", MDL_CLASS_CODE_TOO_LONG, 0, 0},
        {"", "TQBR", "ABCDEFGHIJKLM", MDL_SECURITY_CODE_TOO_LONG, 0, 0},
        {"", "", "SBER", MDL_INVALID_ARGUMENT, 0, 0},
    };
    for (const Case& c : cases)
    {
        TStorageHub hub(
            std::string("[General]\n") + c.general +
            "[SecPriceLimit]\nMIDDLE=LAST\nSBER=3\nSBIG=9\n[clC1]\nPriceLimit_TQBR=5\nPriceLimit_TQBR_MIDDLE=OPEN\n");
        const DL::TClientSettingsData context = hub.GetClientSettingsData("C1", 1, std::nullopt, 0);
        // Both fields start at -5, a value no row expects, so a field the call left unwritten
        // would fail the comparison.
        MDL_PriceTypeAndPercent out{-5, -5};
        EXPECT_EQ(hub.GetPriceLimit(&out, 0, context, c.classCode, c.secCode), c.code) << c.classCode << c.general;
        // When a limit is refused or not found the output is not compared. Callers should take the
        // two fields as filled only after a return of 0.
        if (c.code != 0)
            continue;
        EXPECT_EQ(out.priceType, c.type) << c.classCode << c.general;
        EXPECT_DOUBLE_EQ(out.percent, c.percent) << c.classCode << c.general;
    }
    // This client has a plain class limit and nothing else. Kind 1 finds no soft limit and answers
    // MDL_NOT_FOUND, while kind 2 is no known kind and answers MDL_NOT_ALLOWED.
    TStorageHub hub(std::string("[clC1]\nPriceLimit_TQBR=5\n"));
    const DL::TClientSettingsData context = hub.GetClientSettingsData("C1", 1, std::nullopt, 0);
    MDL_PriceTypeAndPercent out{};
    EXPECT_EQ(hub.GetPriceLimit(&out, 2, context, "TQBR", "SBER"), MDL_NOT_ALLOWED);
    EXPECT_EQ(hub.GetPriceLimit(&out, 1, context, "TQBR", "SBER"), MDL_NOT_FOUND);
    EXPECT_EQ(hub.GetPriceLimit(nullptr, 0, context, "TQBR", "SBER"), MDL_INVALID_ARGUMENT);
}

// The last argument of IsEqualCurrencies decides whether codes are first turned into their main
// code. With true, RUB equals SUR, and USX equals USD through the substitution section; with false
// the codes are compared as they stand.
TEST(StorageHubCommissions, CurrenciesCompareAsTheirMainCodeOnlyWhenAsked)
{
    TStorageHub hub(std::string("[SubstitutableCurrencies]\nUSD=USX\n[General]\nSupportMultiCurrency=0\n"));
    EXPECT_TRUE(hub.IsEqualCurrencies("RUB", "SUR", true));
    EXPECT_FALSE(hub.IsEqualCurrencies("RUB", "SUR", false));
    EXPECT_TRUE(hub.IsEqualCurrencies("USX", "USD", true));
    EXPECT_FALSE(hub.IsEqualCurrencies("USX", "USD", false));
    // The two codes have thirteen characters and differ in the last one. They compare as equal, so
    // the comparison stops after twelve.
    EXPECT_TRUE(hub.IsEqualCurrencies("ABCDEFGHIJKLX", "ABCDEFGHIJKLY", false));
    EXPECT_FALSE(hub.IsEqualCurrencies(nullptr, "SUR", true));
    // The replacement looks at letter case: rub comes back unchanged, while RUR becomes SUR.
    EXPECT_STREQ(hub.ReplaceRubRurToMainRubles("rub"), "rub");
    EXPECT_EQ(std::string(hub.ReplaceRubRurToMainRubles("RUR")), "SUR");
    std::vector<std::string> seen;
    // Returning false lets the iteration go on, so both other rouble codes arrive. The call still
    // answers true for RUB and false for USD, which tells whether the code was a rouble code at
    // all.
    const auto collect = [&seen](const std::string& code)
    {
        seen.push_back(code);
        return false;
    };
    EXPECT_FALSE(hub.IterateRublesEquivalents(std::string("USD"), collect));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(hub.IterateRublesEquivalents(std::string("RUB"), collect));
    EXPECT_EQ(seen, (std::vector<std::string>{"RUR", "SUR"}));
    EXPECT_FALSE(hub.DoesClientSupportMultiCurrency("C1"));
    EXPECT_FALSE(hub.DoesClientSupportMultiCurrency(nullptr));
    // RUB turns into SUR, which is already there, so the set shrinks from three codes to two. The
    // lower-case rur is not matched and stays.
    std::set<std::string> codes = {"RUB", "SUR", "rur"};
    TStorageHub::ReplaceRubRurToSurInSet(codes);
    EXPECT_EQ(codes, (std::set<std::string>{"SUR", "rur"}));
}

// A global replacement gets a section per source currency, with the target currencies as keys. A
// template is a single section, so the source currency moves into the key, giving
// Currency_USD,EUR=0.1.
TEST(StorageHubCommissions, CurrencyReplacementIsWrittenInSectionsAndInTemplateLines)
{
    TStorageHub hub(std::string("[clT1_Client_Template]\nClients=C1\n"));
    MDL_CurrencyWithDiscount pairs[2];
    MdlInit(pairs[0]);
    MdlInit(pairs[1]);
    std::strcpy(pairs[0].currency, "EUR");
    pairs[0].discount = 0.1;
    std::strcpy(pairs[1].currency, "GBP");
    pairs[1].discount = 0.2;
    MDL_Array<MDL_CurrencyWithDiscount> list{2, pairs};
    ASSERT_EQ(hub.SetCurrencyReplacementToGlobal("USD", &list), 0);
    ASSERT_EQ(hub.SetCurrencyReplacementToClientTemplate("T1", "USD", &list), 0);
    EXPECT_EQ(hub.SettingToStrGlobalCurrencyReplacement(), "[Currency_USD]\nEUR=0.1\nGBP=0.2\n");
    EXPECT_EQ(SavedSection(hub, "Currency_USD", "-"), "EUR=0.1\nGBP=0.2\n");
    EXPECT_EQ(SavedSection(hub, "clT1_Client_Template", "-"),
              "Clients=C1\nCurrency_USD,EUR=0.1\nCurrency_USD,GBP=0.2\n");
    // One output pointer serves both getters. The global values are therefore checked before the
    // template call replaces what it points to.
    TStorageHub again(Saved(hub));
    MDL_Array<MDL_CurrencyWithDiscount>* read = nullptr;
    ASSERT_EQ(again.GetCurrencyReplacementFromGlobal("USD", &read), 0);
    ASSERT_EQ(read->count, 2u);
    EXPECT_DOUBLE_EQ(read->items[1].discount, 0.2);
    ASSERT_EQ(again.GetCurrencyReplacementFromClientTemplate("T1", "USD", &read), 0);
    EXPECT_EQ(read->count, 2u);
}

TEST(StorageHubCommissions, CommissionSettingsCurrencyKeepsTheFirstCurrencyOfAClass)
{
    // The value <ALL> is no class code. It makes RUB the currency for classes without one of their
    // own, which a getter of its own returns, and the saved section keeps the mark as it was.
    TStorageHub all(std::string("[CommissionSettingsCurrency]\nRUB=<ALL>\nUSD=A,B\n"));
    EXPECT_EQ(all.GetCommissionSettingsAllCurrency(), "RUB");
    EXPECT_EQ(SavedSection(all, "CommissionSettingsCurrency", "-"), "RUB=<ALL>\nUSD=A,B\n");
    EXPECT_EQ(all.SettingToStrGlobalCommissionSettingsCurrency(),
              "[CommissionSettingsCurrency]\nRUB=<ALL>\nUSD=A,B\n\n");
    // Class A stands under RUB and under USD. The map holds one currency per class, so A keeps RUB
    // and just B goes to USD.
    TStorageHub shared(std::string("[CommissionSettingsCurrency]\nRUB=A\nUSD=A,B\n"));
    EXPECT_EQ(shared.GetCommissionSettingsCurrencyByClass(),
              (std::map<std::string, std::string>{{"A", "RUB"}, {"B", "USD"}}));
}

// Asks the lookups right after the setters, without a save in between, so a setter has to bring
// the lookup data up to date by itself. The reload at the end then checks that the text carries
// the same answers.
TEST(StorageHubCommissions, CommissionCurrencyLookupsFollowTheSetters)
{
    TStorageHub hub(std::string("[CommissionCurrency]\nUSD=TQBR\n[MOEXCommissionExportClasses]\nTQBR=EQBR,TQTF\n"
                                "[CurrBoardsCommission]\nCETS=\n[clT1_Client_Template]\nClients=C1\n"));
    EXPECT_STREQ(hub.GetCommissionCurrency("TQBR"), "USD");
    // The code has thirteen characters, more than a class code may have. The lookup answers null
    // where a currency text would otherwise come back, so callers have to check before reading it.
    EXPECT_EQ(hub.GetCommissionCurrency("ABCDEFGHIJKLM"), nullptr);
    std::string code = "TQBR";
    // The array points into the string code, which must outlive both lists built over it: the one
    // for the commission currency and the write-off list further down.
    char* classes[] = {code.data()};
    MDL_ClassListForCurrency record;
    MdlInit(record);
    std::strcpy(record.currency, "EUR");
    record.lsClasses = {1, classes};
    MDL_Array<MDL_ClassListForCurrency> list{1, &record};
    ASSERT_EQ(hub.SetCurrencyCommissionCalculationToGlobal(&list), 0);
    EXPECT_STREQ(hub.GetCommissionCurrency("TQBR"), "EUR");
    // The export section is looked up backwards. Its line TQBR=EQBR,TQTF makes TQBR the answer for
    // TQTF, while TQBR itself stands in no list and gives null.
    EXPECT_STREQ(hub.GetClassCodeForRates("TQTF"), "TQBR");
    EXPECT_EQ(hub.GetClassCodeForRates("TQBR"), nullptr);
    EXPECT_TRUE(hub.IsClassInCurrBoardsCommission("CETS"));

    // There are no individual rates for X in this text. Each part then answers -1 for both sides
    // and for their common rate, which keeps a missing rate apart from a real rate of 0.
    const DL::TThreeRatesWithSide rate = hub.GetIndividualCommRate("X");
    for (const DL::TRateWithSide& part : rate.rates)
    {
        EXPECT_DOUBLE_EQ(part.allRate, -1.0);
        EXPECT_DOUBLE_EQ(part.buyRate, -1.0);
        EXPECT_DOUBLE_EQ(part.sellRate, -1.0);
    }

    // A write-off currency set in lower case is kept and read back in
    // upper case, also after the library is saved and read again.
    MDL_Array<char*> writeOff{1, classes};
    ASSERT_EQ(hub.SetClassListForCurrencyToClientTemplateCommissionWriteOffCurrency("T1", "usd", &writeOff), 0);
    TStorageHub again(Saved(hub));
    MDL_Array<char*>* read = nullptr;
    ASSERT_EQ(again.GetClassListForCurrencyFromClientTemplateCommissionWriteOffCurrency("T1", "usd", &read), 0);
    ASSERT_EQ(read->count, 1u);
    EXPECT_STREQ(read->items[0], "TQBR");
    EXPECT_STREQ(again.GetCommissionCurrency("TQBR"), "EUR");
}

TEST(StorageHubCommissions, CommissionEngineQueriesAnswerFromTheSettingsAndRefuseANullCode)
{
    // The two IGNORE keys work as exceptions: a class counts as included unless it is listed. So
    // TQBR, which neither of them names, answers true below, and SPBFUT and EQOB answer false.
    TStorageHub hub(std::string("[General]\nUSETSCOMMFORTRADE=1\nIGNORETSCOMMFORTRADE=SPBFUT\n"
                                "IGNOREMINTSCOMMFORCLASSES=EQOB\nAuctionClasses=AUCT\n"
                                "[CommissionTags]\nBROKER_T1=TQ*,SPBFUT\n[Commission]\nINCLUDEACCRUEDINT=abc, def\n"));
    EXPECT_TRUE(hub.IsUseTSCommForTrade("TQBR"));
    EXPECT_FALSE(hub.IsUseTSCommForTrade("SPBFUT"));
    EXPECT_TRUE(hub.IsBoardInMinTSCommClasses("TQBR"));
    EXPECT_FALSE(hub.IsBoardInMinTSCommClasses("EQOB"));
    // RPMA and RPMO are recognised although the settings do not name them. RPM shows that the
    // beginning they share is not enough for a match.
    EXPECT_TRUE(hub.IsBoardInBuySellREPOTSCommClasses("RPMA"));
    EXPECT_TRUE(hub.IsBoardInBuySellREPOTSCommClasses("RPMO"));
    EXPECT_FALSE(hub.IsBoardInBuySellREPOTSCommClasses("RPM"));
    // The tag's list holds a prefix and a whole code. TQBR fits TQ* and SPBFUT fits exactly;
    // SPBOPT shares just its first letters with SPBFUT and fits neither.
    EXPECT_TRUE(hub.IsClassInBrokerCommissionTag("T1", "TQBR"));
    EXPECT_TRUE(hub.IsClassInBrokerCommissionTag("T1", "SPBFUT"));
    EXPECT_FALSE(hub.IsClassInBrokerCommissionTag("T1", "SPBOPT"));
    EXPECT_TRUE(TStorageHub::IsClassWithTSCommConvertedInSUR("PSYO"));
    EXPECT_FALSE(TStorageHub::IsClassWithTSCommConvertedInSUR("OCAR"));
    EXPECT_TRUE(TStorageHub::IsClassWithMinTSCommConvertedFromSUR("OCAR"));
    // The list is read from lower-case text but held in upper case, with the blank after the comma
    // dropped. The code asked for is not converted, so abc is not found while ABC is.
    EXPECT_TRUE(hub.IsIncludeAccruedInt("ABC"));
    EXPECT_FALSE(hub.IsIncludeAccruedInt("abc"));
    EXPECT_TRUE(hub.IsAuctionClass("AUCT"));
    // The loop runs once, with a typed null pointer. The check matters most for lists of
    // exceptions: IsBoardInMinTSCommClasses answers true for a code it does not find, so a null
    // has to be turned away before the lookup.
    for (const char* code : {static_cast<const char*>(nullptr)})
    {
        EXPECT_FALSE(hub.IsBoardInMinTSCommClasses(code));
        EXPECT_FALSE(hub.IsBoardInBuySellREPOTSCommClasses(code));
        EXPECT_FALSE(hub.DoReservePerevorotGO(code));
        EXPECT_FALSE(TStorageHub::IsClassWithTSCommConvertedInSUR(code));
        EXPECT_FALSE(hub.IsBrokerCommissionTag(code));
        EXPECT_FALSE(hub.IsClassInBrokerCommissionTag("T1", code));
        EXPECT_FALSE(hub.IsIncludeAccruedInt(code));
        EXPECT_FALSE(hub.IsClassWithMultiCurrInstruments(code));
        EXPECT_FALSE(hub.IsAuctionClass(code));
        EXPECT_FALSE(hub.IsClassWithTradeCurrency(code));
        EXPECT_FALSE(hub.IsQuantityNotInLotsClasses(code));
        EXPECT_FALSE(hub.IsClassInUseOpenFXRateClasses(code));
        EXPECT_FALSE(hub.IsClassInIgnoreDelayedUSTrades(code));
    }
}

// A client list set through the client template must also reach the scale template of the same
// name, or the two would name different clients. The step 0=0.1 beside the list stays as it was,
// and an empty template name is refused.
TEST(StorageHubCommissions, AClientTemplateAndItsScaleTemplateKeepOneClientList)
{
    TStorageHub hub(
        std::string("[clT1_Client_Template]\nClients=C1\n[clT1_CommissionScale_Template]\nClients=C1\n0=0.1\n"));
    EXPECT_EQ(hub.SetParamToAllLimitKindsInClientAndCommissionScaleTemplates(DL::ettClientTemplate, "T1",
                                                                             TIniParser::ipcClients, "C1,C2"),
              0);
    EXPECT_EQ(SavedSection(hub, "clT1_Client_Template", "-"), "Clients=C1,C2\n");
    EXPECT_EQ(SavedSection(hub, "clT1_CommissionScale_Template", "-"), "Clients=C1,C2\n0=0.1\n");
    EXPECT_EQ(hub.SetParamToAllLimitKindsInClientAndCommissionScaleTemplates(DL::ettClientTemplate, "",
                                                                             TIniParser::ipcClients, "C1"),
              MDL_INVALID_ARGUMENT);
}

TEST(StorageHubCommissions, AMultiCurrencyTagFillingItsFieldIsTooLong)
{
    TStorageHub hub(std::string("[clC1]\nX=1\n"));
    const std::string before = Saved(hub);
    std::string code = "USD";
    char* codes[] = {code.data()};
    MDL_StringListToTag item;
    MdlInit(item);
    // Copies as many bytes as the field has, so the tag has no closing zero. A strcpy would write
    // that zero beyond the end of the field.
    std::memcpy(item.tag, "TAGSX", sizeof item.tag);
    item.list = {1, codes};
    MDL_Array<MDL_StringListToTag> list{1, &item};
    EXPECT_EQ(hub.SetAddMultiCurrencyToGlobal(&list), MDL_TAG_TOO_LONG);
    EXPECT_EQ(hub.SetAddMultiCurrencyToClientSettings("C1", &list), MDL_TAG_TOO_LONG);
    // A missing list has a different answer from a tag that does not fit. As with the refusals
    // before it, the saved text must stay the same.
    EXPECT_EQ(hub.SetAddMultiCurrencyToClientSettings("C1", nullptr), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
}

namespace
{
// A class group of a tariff plan over caller-owned codes and steps.
MDL_ClassGroupWithScale Group(std::vector<char*>& codes, std::vector<MDL_ScaleRate>& steps, double minValue = 0)
{
    MDL_ClassGroupWithScale group;
    MdlInit(group);
    // The record takes pointers and counts out of the vectors. If a vector grows after this, the
    // pointer can go stale, so the vectors must be complete before the call.
    group.lsClassCodes.count = codes.size();
    group.lsClassCodes.items = codes.data();
    group.scaleParams.minValue = minValue;
    group.scale.count = steps.size();
    // The pointer an empty vector returns from data() need not be null, so a group without steps
    // gets an explicit null.
    group.scale.items = steps.empty() ? nullptr : steps.data();
    return group;
}

// Turns a plan into one line that tests can compare. Each group gives its codes, its minimum and
// its steps as volume:rate, and ends with a semicolon: one group of SPBFUT with the rate 0.2 from
// volume 0 becomes "SPBFUT/0/0:0.2 ;".
std::string PlanText(TStorageHub& hub, const char* plan)
{
    MDL_Array<char*> classes{0, nullptr};
    MDL_Array<MDL_ClassGroupWithScale>* groups = nullptr;
    const int32_t code = hub.GetTPSettings(plan, &classes, &groups);
    // On failure the code itself becomes the text, so a plan the hub does not have compares as
    // "4". Returning here also keeps the loop from reading groups, which starts as null.
    if (code != 0)
        return std::to_string(code);
    std::string text;
    for (uint64_t g = 0; g < groups->count; ++g)
    {
        const MDL_ClassGroupWithScale& group = groups->items[g];
        for (uint64_t i = 0; i < group.lsClassCodes.count; ++i)
            text += std::string(i == 0 ? "" : ",") + group.lsClassCodes.items[i];
        text += "/" + DL::DoubleToString(group.scaleParams.minValue, 13) + "/";
        for (uint64_t i = 0; i < group.scale.count; ++i)
            text += DL::DoubleToString(group.scale.items[i].volume, 13) + ":" +
                    DL::DoubleToString(group.scale.items[i].rate, 13) + " ";
        text += ";";
    }
    return text;
}
} // namespace

// Adds plan TP3 to a library that already holds TP1, then checks the plan, its boards section and
// its scale sections, and reads the saved text again. Both plans must give the same answers in the
// reloaded hub.
TEST(StorageHubCommissions, ATariffPlanSetIsWrittenFromTheCachesAndReadBackTheSame)
{
    // In a section name _bd stands between a plan and a class, as in tpTP1_bdEQBR. The clients ABD
    // and A_BD have names that come close to this pattern, so their scale sections would show a
    // reader that looks for the letters alone.
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[CommissionScaleBoards_TP1]\nEQBR=\n"
                                "[tpTP1_bdEQBR_CommissionScale]\n0=0.1\n"
                                "[clABD_CommissionScale]\n0=0.5\n[clABD]\nClients=X\n"
                                "[clA_BD_CommissionScale]\n0=0.7\n"));
    char tqbr[] = "TQBR", tqtf[] = "TQTF", spbfut[] = "SPBFUT";
    std::vector<char*> first = {tqbr, tqtf};
    std::vector<char*> second = {spbfut};
    // Steps given out of order are kept as a library read back holds them.
    std::vector<MDL_ScaleRate> steps = {{1000, 0.05}, {0, 0.1}};
    std::vector<MDL_ScaleRate> flat = {{0, 0.2}};
    std::vector<MDL_ClassGroupWithScale> records = {Group(first, steps, 150.25), Group(second, flat)};
    MDL_Array<MDL_ClassGroupWithScale> groups{records.size(), records.data()};
    // The known classes hold just TQBR, yet the groups with TQTF and SPBFUT are accepted. The list
    // must not be empty or null, as the next test shows, but it need not cover the codes of the
    // groups.
    char* knownList[] = {tqbr};
    MDL_Array<char*> classes{1, knownList};
    ASSERT_EQ(hub.SetTPSettings("TP3", &groups, &classes), 0);

    // The groups come in the order of their keys in the boards section.
    EXPECT_EQ(PlanText(hub, "TP3"), "SPBFUT/0/0:0.2 ;TQBR,TQTF/150.25/0:0.1 1000:0.05 ;");
    // A group of several classes is one key here, its codes joined by a comma and a blank. SPBFUT
    // sorts before "TQBR, TQTF", so the groups come back in the opposite order to the one they
    // were set in.
    EXPECT_EQ(SavedSection(hub, "CommissionScaleBoards_TP3", "-"), "SPBFUT=\nTQBR, TQTF=\n");
    // A plan gets no scale for a class it has none for: its clients take
    // the global scale there.
    EXPECT_EQ(SavedSection(hub, "tpTP1_bdTQTF_CommissionScale", "-"), "-");
    EXPECT_EQ(SavedSection(hub, "tpTP3_bdTQBR_CommissionScale", "-"), "MinValue=150.25\n0=0.1\n1000=0.05\n");
    EXPECT_EQ(SavedSection(hub, "tpTP3_bdSPBFUT_CommissionScale", "-"), "0=0.2\n");
    // A client's own scale section is no section of a plan.
    EXPECT_EQ(SavedSection(hub, "clABD_CommissionScale", "-"), "0=0.5\n");
    EXPECT_EQ(SavedSection(hub, "clA_BD_CommissionScale", "-"), "0=0.7\n");
    EXPECT_EQ(Saved(hub).find("[tpA_"), std::string::npos);

    const std::string saved = Saved(hub);
    TStorageHub again(saved);
    EXPECT_EQ(Saved(again), saved);
    EXPECT_EQ(PlanText(again, "TP3"), PlanText(hub, "TP3"));
    EXPECT_EQ(PlanText(again, "TP1"), PlanText(hub, "TP1"));

    // An empty group list removes the plan.
    MDL_Array<MDL_ClassGroupWithScale> none{0, nullptr};
    // The removal is done on the reloaded hub, so it also shows that a plan read from text can be
    // dropped like one that was just set.
    ASSERT_EQ(again.SetTPSettings("TP3", &none, &classes), 0);
    EXPECT_EQ(PlanText(again, "TP3"), "4");
}

// Every call in the table is refused before anything is stored. The hub is shared by all rows, so
// a change made by one would also be seen by the checks of those after it.
TEST(StorageHubCommissions, ATariffPlanTheTextCannotHoldIsRefusedAndChangesNothing)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[CommissionScaleBoards_TP1]\nEQBR=\n"
                                "[tpTP1_bdEQBR_CommissionScale]\n0=0.1\n"));
    const std::string before = Saved(hub);
    char tqbr[] = "TQBR", lower[] = "tqbr", longCode[] = "ABCDEFGHIJKLM", bracket[] = "TQ]BR", blank[] = "TQ BR",
         empty[] = "";
    char* knownList[] = {tqbr};
    MDL_Array<char*> classes{1, knownList};
    MDL_Array<char*> noClasses{0, nullptr};
    std::vector<MDL_ScaleRate> steps = {{0, 0.1}};
    // The two thresholds differ just by a fraction, 1000 against 1000.2, and count as the same
    // volume. Two steps for one volume would leave the rate open.
    std::vector<MDL_ScaleRate> sameVolume = {{1000, 0.1}, {1000.2, 0.2}};
    // The outer vector holds the groups and the inner ones their codes. The cases are not const
    // because Group takes its vectors by plain reference.
    struct Case
    {
        std::vector<std::vector<char*>> codes;
        std::vector<MDL_ScaleRate>* steps;
        double minValue;
        const char* plan;
        MDL_Array<char*>* classes;
        int32_t answer;
    };
    // The first two rows name a class twice, once in two groups with different case and once
    // within a group. The row with empty inner braces is a single group without codes, which
    // differs from an empty group list. The plan name X_bdY holds the mark between plan and class,
    // so its sections could be read as those of plan X.
    std::vector<Case> cases = {
        {{{tqbr}, {lower}}, &steps, 0, "TP3", &classes, MDL_NOT_ALLOWED},
        {{{tqbr, tqbr}}, &steps, 0, "TP3", &classes, MDL_NOT_ALLOWED},
        {{{longCode}}, &steps, 0, "TP3", &classes, MDL_CLASS_CODE_TOO_LONG},
        {{{empty}}, &steps, 0, "TP3", &classes, MDL_INVALID_ARGUMENT},
        {{{bracket}}, &steps, 0, "TP3", &classes, MDL_INVALID_ARGUMENT},
        {{{blank}}, &steps, 0, "TP3", &classes, MDL_INVALID_ARGUMENT},
        {{{}}, &steps, 0, "TP3", &classes, MDL_INVALID_ARGUMENT},
        {{{tqbr}}, &sameVolume, 0, "TP3", &classes, MDL_INVALID_ARGUMENT},
        {{{tqbr}}, &steps, -1, "TP3", &classes, MDL_INVALID_ARGUMENT},
        {{{tqbr}}, &steps, 0, "TP3", &noClasses, MDL_INVALID_ARGUMENT},
        {{{tqbr}}, &steps, 0, "TP3", nullptr, MDL_INVALID_ARGUMENT},
        {{{tqbr}}, &steps, 0, "", &classes, MDL_INVALID_ARGUMENT},
        {{{tqbr}}, &steps, 0, "X_bdY", &classes, MDL_INVALID_ARGUMENT},
        {{{tqbr}}, &steps, 0, "TP[3", &classes, MDL_INVALID_ARGUMENT},
    };
    for (Case& c : cases)
    {
        std::vector<MDL_ClassGroupWithScale> records;
        for (std::vector<char*>& codes : c.codes)
            records.push_back(Group(codes, *c.steps, c.minValue));
        MDL_Array<MDL_ClassGroupWithScale> groups{records.size(), records.data()};
        EXPECT_EQ(hub.SetTPSettings(c.plan, &groups, c.classes), c.answer) << c.plan << " " << c.codes.size();
        // The plan the call would have replaced is kept as it was.
        EXPECT_EQ(PlanText(hub, "TP1"), "EQBR/0/0:0.1 ;");
        EXPECT_EQ(PlanText(hub, "TP3"), "4");
    }
    // A null group list is an error, unlike an empty one, which removes the plan. TP1 exists here,
    // so mixing the two up would lose it.
    EXPECT_EQ(hub.SetTPSettings("TP1", nullptr, &classes), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
}

// The client C1 names the plan in its TPName line. Removing the plan has to drop that line too,
// besides the boards section and the scale, or the client would point to a plan that is gone.
TEST(StorageHubCommissions, ARemovedTariffPlanLeavesTheLibraryWithItsScales)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[CommissionScaleBoards_TP1]\nTQBR=\n"
                                "[tpTP1_bdTQBR_CommissionScale]\n0=0.1\n[CommissionScaleBoards_TP2]\nEQBR=\n"
                                "[tpTP2_bdEQBR_CommissionScale]\n0=0.3\n"
                                "[clC1]\nCommissionType=2\nTPName=TP1\n"));
    MDL_Array<char*> classes{0, nullptr};
    ASSERT_EQ(hub.RemoveTPSettings("TP1", &classes), 0);
    const std::string saved = Saved(hub);
    // Searches the whole text for the name, which covers section headers, keys and values in one
    // check. This works because no other name in the library contains TP1.
    EXPECT_EQ(saved.find("TP1"), std::string::npos) << saved;
    EXPECT_EQ(SavedSection(hub, "tpTP2_bdEQBR_CommissionScale", "-"), "0=0.3\n");
    TStorageHub again(saved);
    EXPECT_EQ(Saved(again), saved);
    EXPECT_EQ(PlanText(again, "TP1"), "4");
}

namespace
{
using TRenderer = TStorageHub::TClientTemplateRenderer;

// The family's renderers of client sections and templates with the lines
// of each.
const std::vector<std::pair<TRenderer, std::string>>& TemplateRenderers()
{
    // Each text is what its renderer alone must write. Multi-currency and write-off codes come out
    // sorted, while the board lists keep their order and even the repeated B in B,A,B. The soft
    // security limit is empty because the source lines have none.
    static const std::vector<std::pair<TRenderer, std::string>> renderers = {
        {&TStorageHub::SettingToStrClassPriceLimit, "PriceLimit_MIDDLE=WAPRICE\nPriceLimit_TQBR=10\n"
                                                    "PriceLimit_TQBR_MIDDLE=LAST\n"},
        {&TStorageHub::SettingToStrSecPriceLimit, "SecPriceLimit_SBER=3\n"},
        {&TStorageHub::SettingToStrSoftClassPriceLimit, "Soft_PriceLimit_EQBR=2.5\n"},
        {&TStorageHub::SettingToStrSoftSecPriceLimit, ""},
        {&TStorageHub::SettingToStrAddMultiCurrency, "AddMultiCurrency_T1=EUR,USD\n"},
        {&TStorageHub::SettingToStrCommissionWriteOffCurrency,
         "WithinAvailableCurrencyBalance=1\nDoNotCheckForDiffSettlCurr=1\nCommissionWriteOffCurrency_USD=A,B\n"
         "TSCommission_EUR=C\nBrokerCommission_GBP=D\n"},
        {&TStorageHub::SettingToStrCurrencyReplacementClientTemplate, "Currency_USD,EUR=0.1\n"
                                                                      "Currency_USD,GBP=0.2\n"},
        {&TStorageHub::SettingToStrBrokerQuoteBoardToClientTemplate, "BrokerQuoteBoard=B2,B1\n"},
        {&TStorageHub::SettingToStrTransferBoard, "TransferBoard=B,A,B\n"},
    };
    return renderers;
}

std::string Rendered(const TStorageHub& hub, TRenderer renderer, TIniParser::ESectType type,
                     const DL::TClientSecurityRestrictions* record)
{
    // The text starts out filled, so a renderer that appended to it, or returned early without
    // clearing it, would leave the word behind and fail the comparison.
    std::string text = "stale";
    (hub.*renderer)(&text, type, record, record, false);
    return text;
}
} // namespace

TEST(StorageHubCommissions, TemplateSettingsAreWrittenFromTheRecordAsTheReaderReadsThemBack)
{
    // The lines stand in another order than the renderers write them, and USD,EUR and B,A are
    // unsorted. A renderer that copied its input would not match the expected texts.
    const std::string lines = "PriceLimit_TQBR=10\nPriceLimit_TQBR_MIDDLE=LAST\nPriceLimit_MIDDLE=WAPRICE\n"
                              "SecPriceLimit_SBER=3\nSoft_PriceLimit_EQBR=2.5\nAddMultiCurrency_T1=USD,EUR\n"
                              "WithinAvailableCurrencyBalance=1\nDoNotCheckForDiffSettlCurr=1\n"
                              "CommissionWriteOffCurrency_USD=B,A\nTSCommission_EUR=C\nBrokerCommission_GBP=D\n"
                              "Currency_USD,EUR=0.1\nCurrency_USD,GBP=0.2\nBrokerQuoteBoard=B2,B1\n"
                              "TransferBoard=B,A,B\n";
    // The template and the client get the same lines, so both passes of the loop can share one
    // table of expected texts.
    TStorageHub hub("[General]\nLimitKinds=0\n[clT1_Client_Template]\nClients=C1\n" + lines + "[clC1]\n" + lines);
    for (const bool isTemplate : {true, false})
    {
        DL::TClientSecurityRestrictions* record = nullptr;
        ASSERT_EQ(hub.GetClientTemplateSettings(isTemplate ? "T1" : "C1", isTemplate, record), 0);
        // The section type has to fit the record it is passed with. A renderer writes nothing for
        // a margin section even when the record is filled.
        const auto type = isTemplate ? TIniParser::estClientTemplate : TIniParser::estClient;
        std::string all;
        for (const auto& [renderer, expected] : TemplateRenderers())
        {
            EXPECT_EQ(Rendered(hub, renderer, type, record), expected);
            all += expected;
            // No record, or a margin section, writes nothing.
            EXPECT_EQ(Rendered(hub, renderer, TIniParser::estMargin, record), "");
            EXPECT_EQ(Rendered(hub, renderer, type, nullptr), "");
        }
        // The lines written read back as the same record.
        TStorageHub again("[General]\nLimitKinds=0\n[clT1_Client_Template]\nClients=C1\n" + all);
        DL::TClientSecurityRestrictions* reread = nullptr;
        ASSERT_EQ(again.GetClientTemplateSettings("T1", true, reread), 0);
        for (const auto& [renderer, expected] : TemplateRenderers())
            EXPECT_EQ(Rendered(again, renderer, TIniParser::estClientTemplate, reread), expected);
    }
}

TEST(StorageHubCommissions, TemplateRenderersFollowTheSetters)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[clT1_Client_Template]\nClients=C1\nTransferBoard=A\n"));
    char a[] = "X1", b[] = "X2";
    // The boards are given as X2, X1. Both board lines must keep that order, so it matters that
    // they are not in sorted order here.
    char* boards[] = {b, a};
    MDL_Array<char*> list{2, boards};
    ASSERT_EQ(hub.SetTransferBoardToClientTemplate("T1", &list), 0);
    ASSERT_EQ(hub.SetClassesWithoutCalculationAndControlLimitsToClientTemplate("T1", &list), 0);
    MDL_PriceLimit limit;
    MdlInit(limit);
    std::strcpy(limit.activeCode, "TQBR");
    limit.deviationPercent = 5;
    // With a price type of 0 the soft limit is written without a _MIDDLE line. The plain price
    // limit at the end stays empty, so setting soft limits does not touch the plain ones.
    limit.priceType = 0;
    MDL_Array<MDL_PriceLimit> limits{1, &limit};
    ASSERT_EQ(hub.SetSettingListToClientTemplatePriceLimit(1, "T1", &limits), 0);
    // The record is fetched after the last setter, and the renderers then read nothing but this
    // record. It has to hold what the setters stored.
    DL::TClientSecurityRestrictions* record = nullptr;
    ASSERT_EQ(hub.GetClientTemplateSettings("T1", true, record), 0);
    const auto type = TIniParser::estClientTemplate;
    EXPECT_EQ(Rendered(hub, &TStorageHub::SettingToStrTransferBoard, type, record), "TransferBoard=X2,X1\n");
    EXPECT_EQ(Rendered(hub, &TStorageHub::SettingToStrBrokerQuoteBoardToClientTemplate, type, record),
              "BrokerQuoteBoard=X2,X1\n");
    EXPECT_EQ(Rendered(hub, &TStorageHub::SettingToStrSoftClassPriceLimit, type, record), "Soft_PriceLimit_TQBR=5\n");
    EXPECT_EQ(Rendered(hub, &TStorageHub::SettingToStrClassPriceLimit, type, record), "");
}

// Just two of the five keys are numbers, so the list has two steps. The others must not turn into
// a step at volume 0, which would clash with the real one, and must not get lost on save either.
TEST(StorageHubCommissions, AGlobalScaleKeyWithoutANumberIsNoStepAndIsKeptOnSave)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[CommissionScale]\n0=0.1\n1000=0.05\nabc=1\n"
                                "Clients=X\nTradeCommission=0.5\n"));
    MDL_ArrayOfScaleRates* rates = nullptr;
    ASSERT_EQ(hub.GetCommissionScaleRatesFromGlobal(&rates), 0);
    ASSERT_EQ(rates->count, 2u);
    EXPECT_DOUBLE_EQ(rates->items[0].volume, 0);
    EXPECT_DOUBLE_EQ(rates->items[0].rate, 0.1);
    // The trade commission and the keys the scale does not hold stay.
    EXPECT_EQ(SavedSection(hub, "CommissionScale", "-"), "TradeCommission=0.5\n0=0.1\n1000=0.05\nClients=X\nabc=1\n");
    ExpectSavedStable(hub);
}

TEST(StorageHubCommissions, CommissionSettingsOfInstrumentGroupsAndUserRatesAnswerTheEngine)
{
    // SBER of TQBR is in both groups, but only G2 has a currency and a place among the currency
    // boards. So the search has to go on past G1 to find USD, and EQBR, which is in no group,
    // falls back to the RUB of <ALL>.
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[GroupsOfInstrumentsAndClasses]\nG1_CLASSES_TQBR=SBER\n"
                                "G2_CLASSES_TQBR=SBER,GAZP\n[CurrBoardsCommission]\nG2=\n"
                                "[CommissionSettingsCurrency]\nRUB=<ALL>\nUSD=G2\n"
                                "[u7]\nCOMMISSION=0.1\nTradeOblCommission=0.4\nClassesWithoutOrderCheck=<ALL>\n"
                                "[u8]\nClassesWithoutOrderCheck=TQBR\n"));
    EXPECT_TRUE(hub.IsClassInCurrBoardsCommission("TQBR", "GAZP"));
    EXPECT_FALSE(hub.IsClassInCurrBoardsCommission("TQBR", "LKOH"));
    EXPECT_FALSE(hub.IsClassInCurrBoardsCommission(nullptr, "GAZP"));
    // The first group with a currency, else the currency of all classes.
    ASSERT_NE(hub.GetEffectiveCommSettingsCurrency("TQBR", "SBER"), nullptr);
    EXPECT_EQ(*hub.GetEffectiveCommSettingsCurrency("TQBR", "SBER"), "USD");
    ASSERT_NE(hub.GetEffectiveCommSettingsCurrency("EQBR", "SBER"), nullptr);
    EXPECT_EQ(*hub.GetEffectiveCommSettingsCurrency("EQBR", "SBER"), "RUB");

    // User 7 has no key for the second rate and user 9 has no section at all. Both cases give 0,
    // so a missing user cannot be told from one with zero rates.
    const TStorageHub::TUserCommRates rates = hub.GetUserIDCommRates(7);
    EXPECT_DOUBLE_EQ(rates.commission, 0.1);
    EXPECT_DOUBLE_EQ(rates.oblCommission, 0);
    EXPECT_DOUBLE_EQ(rates.tradeOblCommission, 0.4);
    EXPECT_DOUBLE_EQ(hub.GetUserIDCommRates(9).commission, 0);
    EXPECT_TRUE(hub.IsClassWithoutOrderCheck(7, "ANY"));
    // The mark <ALL> covers every class code, but an empty code is still no class and answers
    // false.
    EXPECT_FALSE(hub.IsClassWithoutOrderCheck(7, ""));
    EXPECT_TRUE(hub.IsClassWithoutOrderCheck(8, "TQBR"));
    EXPECT_FALSE(hub.IsClassWithoutOrderCheck(8, "EQBR"));
    EXPECT_FALSE(hub.IsClassWithoutOrderCheck(9, "TQBR"));

    EXPECT_NE(hub.GetMoexCurrencyCommission(), nullptr);
    // Asking twice gives the same address, so the object is kept and not made anew for each call.
    // The line below checks that two getters share one object in the same way.
    EXPECT_EQ(hub.GetMoexCurrencyCommission(), hub.GetMoexCurrencyCommission());
    EXPECT_EQ(&hub.GetIndBoardCommRate(), &hub.GetIndividualCommRates());
}

TEST(StorageHubCommissions, MarginBasedChecksReadTheClientsOwnSettingsBeforeTheGlobalOnes)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0,2\nMainMarginClasses=TQBR\nRstrTransfer=0\n"
                                "[SecToBoard]\nEQBR=GAZP\n"
                                "[clC1_Margin]\nRstrTransfer=1\nClassesWithIgnoreRstrTransfer=tqbr\n"
                                "SECTOBOARD_TQBR=sber\nMainMarginClasses=SPBFUT\n"));
    // The context carries the client's own settings where there are any. C9 has none, so its
    // answers show the global values for comparison.
    const DL::TClientSettingsData own = hub.GetClientSettingsData("C1", -1, std::nullopt, 2);
    const DL::TClientSettingsData other = hub.GetClientSettingsData("C9", -1, std::nullopt, 0);
    EXPECT_TRUE(hub.RestrictTransferOperations(own, "SPBFUT"));
    // The client's section lists the class as tqbr, and it is found as TqBr, so case does not
    // matter here. A null class counts as not restricted, although the client's switch is on.
    EXPECT_FALSE(hub.RestrictTransferOperations(own, "TqBr"));
    EXPECT_FALSE(hub.RestrictTransferOperations(own, nullptr));
    EXPECT_FALSE(hub.RestrictTransferOperations(other, "SPBFUT"));

    // A security mapped only globally is no board of a client with its own
    // settings; limit kind 2 without a body of its own falls back to 0.
    ASSERT_NE(hub.GetSecToBoard("X", own, 2, "Sber"), nullptr);
    EXPECT_STREQ(hub.GetSecToBoard("X", own, 2, "Sber"), "TQBR");
    EXPECT_EQ(hub.GetSecToBoard("X", own, 0, "GAZP"), nullptr);
    ASSERT_NE(hub.GetSecToBoard("X", other, 0, "gazp"), nullptr);
    EXPECT_STREQ(hub.GetSecToBoard("X", other, 0, "gazp"), "EQBR");
    EXPECT_EQ(hub.GetSecToBoard("", other, 0, "GAZP"), nullptr);
    // This query takes in more than GetSecToBoard. For C1 it accepts the client's board TQBR and
    // also the global EQBR, though the global security GAZP gave no board to that client above. C9
    // has no TQBR at all.
    EXPECT_TRUE(hub.IsSecToBoardApplicable(own, "tqbr", 0));
    EXPECT_TRUE(hub.IsSecToBoardApplicable(own, "EQBR", 0));
    EXPECT_FALSE(hub.IsSecToBoardApplicable(other, "TQBR", 0));

    // A client's own main margin classes replace the global ones.
    EXPECT_TRUE(hub.IsBoardInMainMarginClasses(own, "SPBFUT"));
    EXPECT_FALSE(hub.IsBoardInMainMarginClasses(own, "TQBR"));
    EXPECT_TRUE(hub.IsBoardInMainMarginClasses(other, "TQBR"));
    EXPECT_FALSE(hub.IsBoardInMainMarginClasses(other, "SPBFUT"));
    EXPECT_FALSE(hub.IsBoardInMainMarginClasses(other, nullptr));
}

// The two sources stay apart: the client's limits hold CLS2 from its template and do not take in
// the global CLS1. A caller that wants both has to ask both getters.
TEST(StorageHubCommissions, PriceLimitsByTimeComeFromTheGlobalSectionAndTheClientsRestrictionTemplate)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[PriceLimitByTime]\nCLS1=5\n"
                                "[clR1_Restriction_Template]\nClients=C1\nPriceLimitByTime_CLS2=7\n"));
    // The pointer is checked before it is used, because the getter for a client below answers null
    // when no template names that client.
    ASSERT_NE(hub.GetPriceLimitByTimeGlobal(), nullptr);
    EXPECT_EQ(hub.GetPriceLimitByTimeGlobal()->m_byClass.at("CLS1").deviation, 5);
    const DL::TClientSettingsData own = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    const DL::TPriceLimitToClassListAndSecListAndTime* limits = hub.GetPriceLimitByTimeFromTemplate(own);
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->m_byClass.count("CLS1"), 0u);
    EXPECT_EQ(limits->m_byClass.at("CLS2").deviation, 7);
    // A client no template names has only the global limits.
    EXPECT_EQ(hub.GetPriceLimitByTimeFromTemplate(hub.GetClientSettingsData("C9", -1, std::nullopt, 0)), nullptr);
}

TEST(StorageHubCommissions, InstrumentsWithoutCurrencyRiskComeFromTheClientsMarginBodyElseTheGlobalSection)
{
    // C1 names an instrument of its own, C2 has margin settings without one, and C9 has no
    // section. The trade currency section repeats SPBXM with a value, for the check of the saved
    // text at the end.
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[InstrumentsWithoutCurrencyRisk]\nTQBR=SBER\n"
                                "[clC1_Margin]\nInstrumentsWithoutCurrencyRisk_CETS=USD000UTSTOM\n"
                                "[clC2_Margin]\nRstrTransfer=0\n"
                                "[ClassesWithTradeCurrency]\nSPBXM=\nCETS=\nSPBXM=1\n"));
    const DL::TClientSettingsData own = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    const DL::TClientSettingsData plain = hub.GetClientSettingsData("C2", -1, std::nullopt, 0);
    const DL::TClientSettingsData none = hub.GetClientSettingsData("C9", -1, std::nullopt, 0);
    EXPECT_TRUE(hub.IsInstrumentWithoutCurrencyRisk("CETS", "USD000UTSTOM", own));
    // An own list replaces the global one and is not added to it. C1 names just an instrument of
    // CETS, so the global SBER of TQBR does not count for it.
    EXPECT_FALSE(hub.IsInstrumentWithoutCurrencyRisk("TQBR", "SBER", own));
    // Own settings that name no instrument, and no own settings, answer
    // from the global section.
    EXPECT_TRUE(hub.IsInstrumentWithoutCurrencyRisk("TQBR", "SBER", plain));
    EXPECT_TRUE(hub.IsInstrumentWithoutCurrencyRisk("TQBR", "SBER", none));
    EXPECT_FALSE(hub.IsInstrumentWithoutCurrencyRisk("TQBR", "GAZP", none));
    EXPECT_FALSE(hub.IsInstrumentWithoutCurrencyRisk(nullptr, "SBER", none));

    // The repeated SPBXM is merged into one line, and its value 1 is dropped. Just the keys count
    // in this section, and they come out sorted.
    EXPECT_EQ(SavedSection(hub, "ClassesWithTradeCurrency", "-"), "CETS=\nSPBXM=\n");
}

namespace
{
// A tag with its codes over caller-owned texts.
MDL_StringListToTag TagList(const char* tag, std::vector<char*>& codes)
{
    MDL_StringListToTag item;
    MdlInit(item);
    // Copies one byte less than the field holds, so the last byte stays as MdlInit left it. A
    // longer tag would be cut.
    std::strncpy(item.tag, tag, sizeof item.tag - 1);
    item.list.count = codes.size();
    item.list.items = codes.empty() ? nullptr : codes.data();
    return item;
}
} // namespace

TEST(StorageHubCommissions, TheGlobalMultiCurrencyListsGoOutAsReadUntilASetterReplacesThem)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[AddMultiCurrency]\nmc1=usd, rur\nMC2=EUR\n"));
    // The engine's map is upper-cased with the rouble codes replaced; the
    // saved lines keep the library's own spelling (in byte order).
    EXPECT_EQ(hub.GetAddMultiCurrency().at("MC1"), (std::set<std::string>{"SUR", "USD"}));
    EXPECT_EQ(SavedSection(hub, "AddMultiCurrency", "-"), "MC2=EUR\nmc1=usd, rur\n");

    std::string eur = "eur";
    std::string rub = "rub";
    std::vector<char*> codes = {eur.data(), rub.data()};
    MDL_StringListToTag item = TagList("mc3", codes);
    MDL_Array<MDL_StringListToTag> list{1, &item};
    // The setter replaces the whole section, so mc1 and MC2 are gone. What it stores is in upper
    // case with the rouble code replaced, and since there is no spelling from the library to keep,
    // the saved line shows MC3=EUR,SUR.
    ASSERT_EQ(hub.SetAddMultiCurrencyToGlobal(&list), MDL_OK);
    EXPECT_EQ(SavedSection(hub, "AddMultiCurrency", "-"), "MC3=EUR,SUR\n");
    EXPECT_EQ(hub.GetAddMultiCurrency().count("MC1"), 0u);

    const std::string saved = Saved(hub);
    TStorageHub again(saved);
    EXPECT_EQ(Saved(again), saved);
    EXPECT_EQ(again.GetAddMultiCurrency(), hub.GetAddMultiCurrency());

    // An empty list leaves no section behind, in this hub or a reloaded one.
    MDL_Array<MDL_StringListToTag> none{0, nullptr};
    ASSERT_EQ(again.SetAddMultiCurrencyToGlobal(&none), MDL_OK);
    EXPECT_EQ(SavedSection(again, "AddMultiCurrency", "-"), "-");
    TStorageHub cleared(Saved(again));
    EXPECT_TRUE(cleared.GetAddMultiCurrency().empty());
    EXPECT_EQ(SavedSection(cleared, "AddMultiCurrency", "-"), "-");
}

// There is no section to replace here, so the setter has to create it. The last check makes sure
// that the hub built from the saved text also knows that it has such lists.
TEST(StorageHubCommissions, AGlobalMultiCurrencyListSetInALibraryWithoutOneIsSavedAndReadBack)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n"));
    std::string usd = "USD";
    std::vector<char*> codes = {usd.data()};
    MDL_StringListToTag item = TagList("T1", codes);
    MDL_Array<MDL_StringListToTag> list{1, &item};
    ASSERT_EQ(hub.SetAddMultiCurrencyToGlobal(&list), MDL_OK);
    EXPECT_EQ(SavedSection(hub, "AddMultiCurrency", "-"), "T1=USD\n");
    TStorageHub again(Saved(hub));
    EXPECT_EQ(again.GetAddMultiCurrency().at("T1"), (std::set<std::string>{"USD"}));
    EXPECT_TRUE(again.IsAddMultiCurrencyFilled());
}

TEST(StorageHubCommissions, LotBoardsAreReadByExactKeyAndTheSectionGoesOutAsRead)
{
    // The lines are already in the order in which they are saved, so the same text can serve as
    // input and as the expected output.
    const std::string lines = "GAZP=\nLKOH=TQBR,,EQBR\nSBER=TQBR, SMAL\n";
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[SecLotBoard]\n") + lines);
    // SMAL loses the blank before it, and the empty entry between the two commas of LKOH does not
    // count as a board.
    const struct
    {
        const char* code;
        std::set<std::string> boards;
    } cases[] = {
        {"SBER", {"SMAL", "TQBR"}},
        {"LKOH", {"EQBR", "TQBR"}},
        // A line without codes, another case and an unknown code give none.
        {"GAZP", {}},
        {"sber", {}},
        {"VTBR", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hub.GetBaseCursString(c.code), c.boards) << c.code;

    // Nothing edits the section: its lines, the empty one too, are kept.
    EXPECT_EQ(SavedSection(hub, "SecLotBoard", "-"), lines);
    const std::string saved = Saved(hub);
    TStorageHub again(saved);
    EXPECT_EQ(Saved(again), saved);
    EXPECT_EQ(again.GetBaseCursString("LKOH"), (std::set<std::string>{"EQBR", "TQBR"}));

    std::string rendered;
    // The renderer writes from the sets and not from the lines read: the codes are sorted, the
    // empty entry is gone, and GAZP, which has no codes, gets no line. The saved section above
    // keeps all of that as it was.
    hub.SettingToStrSecLotBoard(nullptr, &rendered);
    EXPECT_EQ(rendered, "LKOH=EQBR,TQBR\nSBER=SMAL,TQBR\n");
    TStorageHub empty(std::string("[General]\nLimitKinds=0\n"));
    EXPECT_TRUE(empty.GetBaseCursString("SBER").empty());
}

TEST(StorageHubCommissions, NonMarginalAndMarketBoardsComeFromTheirSectionsAndAreKeptOnSave)
{
    // Boards that can be asked for come from three places here: a _TAG key in a margin template, a
    // SECTOBOARD_ key and a _TAG key in a client's margin section. Two of the names are not in
    // upper case.
    const std::string text = "[General]\nLimitKinds=0\n[AddNonMarginalBoard]\nTQBR=EQNL,EQ*\n"
                             "[clM1_Margin_Template]\nLimitKinds=0\nSmal_TAG=SMAL,TQBR\nSECTOBOARD_fqbr=SBER\n"
                             "[clC1_Margin]\nCETS_TAG=CETS\n";
    TStorageHub hub(text);
    const DL::TFastStrAndPrefixList* boards = hub.GetAddNonMarginalBoard("TQBR");
    ASSERT_NE(boards, nullptr);
    EXPECT_TRUE(boards->IsStrInList("EQNL"));
    EXPECT_TRUE(boards->IsStrInList("EQXX"));
    EXPECT_FALSE(boards->IsStrInList("SMAL"));
    // Here the board is looked up by its exact spelling, while IsMarketBoardApplicable below finds
    // smal as well as SMAL. The two lookups follow different rules for case.
    EXPECT_EQ(hub.GetAddNonMarginalBoard("tqbr"), nullptr);
    EXPECT_EQ(hub.GetAddNonMarginalBoard("SMAL"), nullptr);
    EXPECT_EQ(hub.GetAddNonMarginalBoard(nullptr), nullptr);

    const struct
    {
        const char* board;
        bool applicable;
    } cases[] = {
        {"SMAL", true},  // a board list's tag of a margin template
        {"FQBR", true},  // a security-to-board tag
        {"CETS", true},  // a board list's tag of a client's margin section
        {"smal", true},  // the map compares its boards without regard to case
        {"TQBR", false}, // only listed as a board, never a tag
        {"EQNL", false}, {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hub.IsMarketBoardApplicable(c.board), c.applicable) << (c.board == nullptr ? "null" : c.board);

    const std::string saved = Saved(hub);
    EXPECT_EQ(SavedSection(hub, "AddNonMarginalBoard", "-"), "TQBR=EQNL,EQ*\n");
    // A margin section's board tags are written from its record, in the
    // upper case the reader keeps them in.
    EXPECT_NE(saved.find("SMAL_TAG=SMAL,TQBR\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("CETS_TAG=CETS\r\n"), std::string::npos) << saved;
    TStorageHub again(saved);
    EXPECT_EQ(Saved(again), saved);
    EXPECT_TRUE(again.IsMarketBoardApplicable("FQBR"));
    ASSERT_NE(again.GetAddNonMarginalBoard("TQBR"), nullptr);
    // Without a margin section that names it, SMAL is no market board. So the answers above come
    // from the library and not from a built-in list.
    EXPECT_FALSE(TStorageHub(std::string("[General]\nLimitKinds=0\n")).IsMarketBoardApplicable("SMAL"));
}

// An edit has to reach three places: the saved text, the set of all tags and the restriction
// record. The test changes the global list, then a client's, then empties the global one, and
// compares them along the way.
TEST(StorageHubCommissions, MultiCurrencyEditsReachTheLibrarysTagsAndTheGlobalRestrictionRecord)
{
    TStorageHub hub(
        std::string("[General]\nLimitKinds=0\n[AddMultiCurrency]\nMC1=USD\n[clC1]\nAddMultiCurrency_CT=EUR\n"));
    // "EQTV" is the board tag of the built-in portfolio-risk settings.
    ASSERT_EQ(hub.GetAllTags(), (std::set<std::string>{"CT", "EQTV", "MC1"}));
    // The reference is taken once and read again after each setter, so the setters have to update
    // this record in place. Replacing the object would leave the reference dangling.
    const DL::TClientSecurityRestrictions& global = *hub.SecurityRestrictionsCache().GetGlobalSettings();
    using TLists = std::map<std::string, std::set<std::string>>;
    ASSERT_EQ(global.m_addMultiCurrency, (TLists{{"MC1", {"USD"}}}));

    std::string eur = "EUR";
    std::vector<char*> codes = {eur.data()};
    MDL_StringListToTag globalItem = TagList("MC3", codes);
    MDL_Array<MDL_StringListToTag> globalList{1, &globalItem};
    ASSERT_EQ(hub.SetAddMultiCurrencyToGlobal(&globalList), MDL_OK);
    EXPECT_EQ(hub.GetAllTags(), (std::set<std::string>{"CT", "EQTV", "MC3"}));
    EXPECT_TRUE(global.m_hasAddMultiCurrency);
    EXPECT_EQ(global.m_addMultiCurrency, (TLists{{"MC3", {"EUR"}}}));

    MDL_StringListToTag clientItem = TagList("T2", codes);
    MDL_Array<MDL_StringListToTag> clientList{1, &clientItem};
    ASSERT_EQ(hub.SetAddMultiCurrencyToClientSettings("C1", &clientList), MDL_OK);
    // The client's new list replaces its old one, so CT leaves the tags when T2 comes in. MC3 from
    // the global list stays, as the set is drawn from all the places that name tags.
    EXPECT_EQ(hub.GetAllTags(), (std::set<std::string>{"EQTV", "MC3", "T2"}));

    // The edited hub answers as the library it saves, read again.
    const std::string saved = Saved(hub);
    TStorageHub again(saved);
    EXPECT_EQ(Saved(again), saved);
    EXPECT_EQ(again.GetAllTags(), hub.GetAllTags());
    EXPECT_EQ(again.SecurityRestrictionsCache().GetGlobalSettings()->m_addMultiCurrency, global.m_addMultiCurrency);
    EXPECT_EQ(again.SecurityRestrictionsCache().GetClientSettings("C1")->m_addMultiCurrency,
              hub.SecurityRestrictionsCache().GetClientSettings("C1")->m_addMultiCurrency);

    MDL_Array<MDL_StringListToTag> none{0, nullptr};
    ASSERT_EQ(hub.SetAddMultiCurrencyToGlobal(&none), MDL_OK);
    // The flag has to be cleared along with the map, because a hub reloaded from the saved text
    // finds no section and has the flag off.
    EXPECT_FALSE(global.m_hasAddMultiCurrency);
    EXPECT_TRUE(global.m_addMultiCurrency.empty());
    EXPECT_EQ(hub.GetAllTags(), (std::set<std::string>{"EQTV", "T2"}));
    TStorageHub cleared(Saved(hub));
    EXPECT_FALSE(cleared.SecurityRestrictionsCache().GetGlobalSettings()->m_hasAddMultiCurrency);
    EXPECT_EQ(cleared.GetAllTags(), hub.GetAllTags());
}

TEST(StorageHubCommissions, MarketBoardsFollowTheMarginTemplatesThatNameThem)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n"
                                "[clM1_Margin_Template]\nLimitKinds=0\nSmal_TAG=SMAL\nSECTOBOARD_FQBR=SBER\n"
                                "[clM2_Margin_Template]\nLimitKinds=0\nCETS_TAG=CETS\n"));
    // C9 reaches the boards of M1 only by being on the template's client list. Removing the
    // template must therefore also take away this client's board for SBER, which is checked before
    // and after.
    ASSERT_EQ(hub.AddItemToMarginTemplateClients("M1", "C9"), MDL_OK);
    const DL::TClientSettingsData before = hub.GetClientSettingsData("C9", -1, std::nullopt, 0);
    ASSERT_NE(hub.GetSecToBoard("X", before, 0, "SBER"), nullptr);
    EXPECT_STREQ(hub.GetSecToBoard("X", before, 0, "SBER"), "FQBR");
    ASSERT_TRUE(hub.IsMarketBoardApplicable("SMAL"));
    ASSERT_TRUE(hub.IsMarketBoardApplicable("FQBR"));

    ASSERT_EQ(hub.RemoveMarginTemplate("M1"), MDL_OK);
    const struct
    {
        const char* board;
        bool applicable;
    } cases[] = {
        {"SMAL", false}, // gone with the template that named it
        {"FQBR", false},
        {"CETS", true}, // another template's tag stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(hub.IsMarketBoardApplicable(c.board), c.applicable) << c.board;
    EXPECT_EQ(hub.GetTagBoards().count("M1"), 0u);
    EXPECT_EQ(hub.GetAllTags(), (std::set<std::string>{"CETS", "EQTV"}));
    // The context is asked for again after the removal. The one made before was built while the
    // template was still there, so it is not used for this check.
    const DL::TClientSettingsData after = hub.GetClientSettingsData("C9", -1, std::nullopt, 0);
    EXPECT_EQ(hub.GetSecToBoard("X", after, 0, "SBER"), nullptr);

    // A template added again under the name names no board.
    ASSERT_EQ(hub.AddMarginTemplate("M1"), MDL_OK);
    EXPECT_FALSE(hub.IsMarketBoardApplicable("SMAL"));
    const std::string saved = Saved(hub);
    TStorageHub again(saved);
    EXPECT_EQ(Saved(again), saved);
    EXPECT_EQ(again.GetTagBoards(), hub.GetTagBoards());
    EXPECT_EQ(again.GetAllTags(), hub.GetAllTags());
    for (const auto& c : cases)
        EXPECT_EQ(again.IsMarketBoardApplicable(c.board), c.applicable) << c.board;
}

// The exclusion list has no effect while the switch is off, as nobody has multi-currency then. It
// starts to matter when the switch goes on: C1 stays out and C2 gets in.
TEST(StorageHubCommissions, ClientsKeptOutOfMultiCurrencyStayOutWhenTheSwitchIsTurnedOn)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\nSupportMultiCurrency=0\n[ClientsNoMultiCurrency]\nC1=\n"));
    EXPECT_FALSE(hub.DoesClientSupportMultiCurrency("C2"));
    ASSERT_EQ(hub.SetSupportMultiCurrencyToGlobal(true), MDL_OK);
    const std::string saved = Saved(hub);
    TStorageHub again(saved);
    EXPECT_EQ(Saved(again), saved);
    // Runs the same checks on the edited hub and on the one read from its text, so a setter that
    // changed memory but not the library, or the other way round, would fail.
    for (TStorageHub* h : {&hub, &again})
    {
        EXPECT_FALSE(h->DoesClientSupportMultiCurrency("C1"));
        EXPECT_TRUE(h->DoesClientSupportMultiCurrency("C2"));
    }
    ASSERT_EQ(hub.SetSupportMultiCurrencyToGlobal(false), MDL_OK);
    EXPECT_FALSE(hub.DoesClientSupportMultiCurrency("C2"));
}

// The firm's limit kinds are the kinds of the general section and of the templates taken together,
// sorted and without repeats. Both setters have to bring this list up to date.
TEST(StorageHubCommissions, TheLibrarysLimitKindsFollowTheLimitKindSetters)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0,2\n[clT_Margin_Template]\nLimitKinds=0,2\n"));
    ASSERT_EQ(hub.GetAllFirmLimitKinds(), (std::vector<int>{0, 2}));
    ASSERT_FALSE(hub.IsSpecialLimitKindsListSetInTemplates());

    int templateKinds[] = {0, 1, 2};
    MDL_Array<int> forTemplate{3, templateKinds};
    // The general section still has 0 and 2, so kind 1 now comes from the template alone. That
    // also makes the template's list a special one, which turns the flag on.
    ASSERT_EQ(hub.SetMarginTemplateLimitKinds("T", 0, &forTemplate), MDL_OK);
    EXPECT_EQ(hub.GetAllFirmLimitKinds(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(hub.IsSpecialLimitKindsListSetInTemplates());

    int generalKinds[] = {0, 3};
    MDL_Array<int> forGeneral{2, generalKinds};
    ASSERT_EQ(hub.SetGlobalLimitKinds(&forGeneral), MDL_OK);
    // The general list is now 0 and 3 and the template still has 0, 1 and 2, which gives 0, 1, 2,
    // 3. Kind 2 stays because the template keeps it, although the general list has dropped it.
    EXPECT_EQ(hub.GetAllFirmLimitKinds(), (std::vector<int>{0, 1, 2, 3}));

    const std::string saved = Saved(hub);
    TStorageHub again(saved);
    EXPECT_EQ(Saved(again), saved);
    EXPECT_EQ(again.GetAllFirmLimitKinds(), hub.GetAllFirmLimitKinds());
    EXPECT_EQ(again.IsTxLimitKindEqualForAllTemplates(), hub.IsTxLimitKindEqualForAllTemplates());
    EXPECT_EQ(again.IsSpecialLimitKindsListSetInTemplates(), hub.IsSpecialLimitKindsListSetInTemplates());
}

// The classes whose settle currency is considered: a replaced set is what
// the engine asks, what the library saves and what a reload reads; a
// missing list keeps the set, and a refused list changes nothing.
TEST(StorageHubCommissions, TheClassesWithConsiderationOfSettleCurrencySurviveSaveAndReload)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[ClassesWithTradeCurrency]\nCETS=\n"));
    // A null list is accepted here and leaves the set alone, while the multi-currency and scale
    // setters refuse one. To empty the set a caller has to pass a list with a count of 0.
    ASSERT_EQ(hub.SetClassesWithConsiderationOfSettleCurrencyToGlobal(nullptr), MDL_OK);
    EXPECT_TRUE(hub.IsClassWithTradeCurrency("CETS"));

    std::string tooLong = "ABCDEFGHIJKLM";
    std::string spbfut = "SPBFUT";
    // The good code comes before the one that is too long. A setter that stored codes as it went
    // would already have taken in SPBFUT when it met the bad one.
    std::vector<char*> refused = {spbfut.data(), tooLong.data()};
    const MDL_Array<char*> refusedList{refused.size(), refused.data()};
    EXPECT_EQ(hub.SetClassesWithConsiderationOfSettleCurrencyToGlobal(&refusedList), MDL_CLASS_CODE_TOO_LONG);
    // Two spellings of one class would be read back as one key.
    std::string lower = "spbfut";
    std::vector<char*> spellings = {spbfut.data(), lower.data()};
    const MDL_Array<char*> spellingList{spellings.size(), spellings.data()};
    EXPECT_EQ(hub.SetClassesWithConsiderationOfSettleCurrencyToGlobal(&spellingList), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(SavedSection(hub, "ClassesWithTradeCurrency", "-"), "CETS=\n");

    std::string eqbr = "EQBR";
    std::vector<char*> codes = {spbfut.data(), eqbr.data()};
    const MDL_Array<char*> list{codes.size(), codes.data()};
    ASSERT_EQ(hub.SetClassesWithConsiderationOfSettleCurrencyToGlobal(&list), MDL_OK);
    EXPECT_FALSE(hub.IsClassWithTradeCurrency("CETS"));
    EXPECT_TRUE(hub.IsClassWithTradeCurrency("SPBFUT"));
    EXPECT_EQ(SavedSection(hub, "ClassesWithTradeCurrency", "-"), "EQBR=\nSPBFUT=\n");

    const std::string saved = Saved(hub);
    TStorageHub again(saved);
    EXPECT_EQ(Saved(again), saved);
    EXPECT_TRUE(again.IsClassWithTradeCurrency("EQBR"));
    MDL_Array<char*>* read = nullptr;
    ASSERT_EQ(again.GetClassesWithConsiderationOfSettleCurrencyFromGlobal(&read), MDL_OK);
    ASSERT_EQ(read->count, 2u);
    // The list was set as SPBFUT, EQBR and comes back sorted, so callers cannot rely on the order
    // in which they passed the codes.
    EXPECT_STREQ(read->items[0], "EQBR");
    EXPECT_STREQ(read->items[1], "SPBFUT");

    // An empty list empties the set; the reloaded library has none.
    const MDL_Array<char*> none{0, nullptr};
    ASSERT_EQ(again.SetClassesWithConsiderationOfSettleCurrencyToGlobal(&none), MDL_OK);
    TStorageHub cleared(Saved(again));
    EXPECT_FALSE(cleared.IsClassWithTradeCurrency("EQBR"));
    MDL_Array<char*>* empty = nullptr;
    // A set without classes is reported as MDL_NOT_FOUND and not as an empty list, the same answer
    // a library without the section gives.
    EXPECT_EQ(cleared.GetClassesWithConsiderationOfSettleCurrencyFromGlobal(&empty), MDL_NOT_FOUND);
    TStorageHub reread(Saved(cleared));
    EXPECT_EQ(Saved(reread), Saved(cleared));
}
