// Commission settings of the storage hub over real library texts: what the
// case rows cannot show, such as whole sections as saved, a library read
// again after a save, and records with codes no text argument can carry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StorageHub.h"

namespace
{
using DL::TStorageHub;

std::string Saved(TStorageHub& hub)
{
    std::string text;
    std::string error;
    EXPECT_TRUE(hub.RenderLibrary(text, &error)) << error;
    return text;
}

// One section of a saved text, lines without CR; "-" when it is missing.
std::string SavedSection(TStorageHub& hub, const std::string& name)
{
    const std::string text = Saved(hub);
    const std::string header = "[" + name + "]\r\n";
    const std::size_t at = text.find(header);
    if (at == std::string::npos)
        return "-";
    const std::size_t end = text.find("\r\n\r\n", at);
    std::string lines;
    for (char c : text.substr(at + header.size(), end + 2 - at - header.size()))
        if (c != '\r')
            lines += c;
    return lines;
}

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

TEST(StorageHubCommissions, TheGlobalScaleIsWrittenFromItsRecordInHundredthsAndRemovedWithItsSection)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[CommissionScale]\nMinValue=10\n0=0.1\n"));
    MDL_ScaleCommExParams limits{150.25, 0, 0};
    ASSERT_EQ(hub.SetCommissionScaleRestrictionsToGlobal(&limits), 0);
    MDL_ScaleRate steps[] = {{0, 0.3}, {1000, 0.2}};
    MDL_ArrayOfScaleRates rates{2, steps};
    ASSERT_EQ(hub.SetCommissionScaleRatesToGlobal(&rates), 0);
    EXPECT_EQ(SavedSection(hub, "CommissionScale"), "MinValue=150.25\n0=0.3\n1000=0.2\n");

    // Saved, read again and saved: the same bytes and the same limits.
    const std::string first = Saved(hub);
    TStorageHub again(first);
    EXPECT_EQ(Saved(again), first);
    MDL_ScaleCommExParams* read = nullptr;
    ASSERT_EQ(again.GetCommissionScaleRestrictionsFromGlobal(&read), 0);
    EXPECT_DOUBLE_EQ(read->minValue, 150.25);

    ASSERT_EQ(hub.SetUseCommissionScaleToGlobal(true), 0);
    ASSERT_EQ(hub.RemoveCommissionScaleFromGlobal(nullptr), 0);
    EXPECT_EQ(SavedSection(hub, "CommissionScale"), "-");
    // The removed scale has no steps left to switch on.
    EXPECT_EQ(hub.SetUseCommissionScaleToGlobal(true), MDL_COMMISSION_SCALE_EMPTY);
    MDL_ArrayOfScaleRates* none = nullptr;
    EXPECT_EQ(hub.GetCommissionScaleRatesFromGlobal(&none), MDL_NOT_FOUND);
}

TEST(StorageHubCommissions, AStepListWithoutStepsIsRefusedAndChangesNothing)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[clC1]\nClients=X\n"));
    const std::string before = Saved(hub);
    MDL_ArrayOfScaleRates empty{0, nullptr};
    MDL_ArrayOfScaleRates nullItems{1, nullptr};
    for (MDL_ArrayOfScaleRates* rates : {&empty, &nullItems, static_cast<MDL_ArrayOfScaleRates*>(nullptr)})
    {
        EXPECT_EQ(hub.SetCommissionScaleRatesToGlobal(rates), MDL_INVALID_ARGUMENT);
        EXPECT_EQ(hub.SetCommissionScaleRatesToClientSettings("C1", rates), MDL_INVALID_ARGUMENT);
    }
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

TEST(StorageHubCommissions, TypeOneReadsBackAsWrittenWhetherTheGlobalScaleIsOnOrOff)
{
    for (const bool scaleOn : {false, true})
    {
        TStorageHub hub(std::string("[General]\nUseCommissionScale=") + (scaleOn ? "1" : "0") +
                        "\n[CommissionScale]\n0=0.1\n[clC1]\nCommissionType=3\nTradeCommission=0.05\n");
        MDL_CommissionTypeAndRate rates = Rates(1, 0.1);
        ASSERT_EQ(hub.SetCommissionTypeAndSimpleRatesToClientSettings("C1", &rates), 0);
        EXPECT_EQ(SavedSection(hub, "clC1"),
                  scaleOn ? "BrokerCommission=0.1\nCommissionType=1\n" : "BrokerCommission=0.1\n");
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
    MDL_CommissionTypeAndRate four = Rates(4, -1, 0.1);
    EXPECT_EQ(hub.SetCommissionTypeAndSimpleRatesToClientSettings("C1", &four), MDL_INVALID_ARGUMENT);
    MDL_CommissionTypeAndRate unterminated = Rates(2);
    std::memset(unterminated.TPName, 'A', sizeof unterminated.TPName);
    EXPECT_EQ(hub.SetCommissionTypeAndSimpleRatesToClientSettings("C1", &unterminated), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
    MDL_CommissionTypeAndRate seven = Rates(7, -1, 0.2);
    seven.oneSecCommissionRate = 0.3;
    ASSERT_EQ(hub.SetCommissionTypeAndSimpleRatesToClientSettings("C1", &seven), 0);
    EXPECT_EQ(SavedSection(hub, "clC1"), "1SecCommission=0.3\nCommissionType=7\nTradeCommission=0.2\n");
}

TEST(StorageHubCommissions, ClassCommissionKeysSplitByTheirSuffixWithCase)
{
    struct Case
    {
        const char* key;
        bool split;
        const char* classCode;
        int32_t type;
    };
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
    EXPECT_FALSE(TStorageHub::ConvertClassCommissionTypeToString(0, suffix));
    EXPECT_FALSE(TStorageHub::ConvertClassCommissionTypeToString(7, suffix));
    MDL_BrokCommTypeByClasses type{};
    EXPECT_TRUE(TStorageHub::ConvertStringToClassCommissionType("_TRADE_MAX_1SEC", type));
    EXPECT_EQ(type.brokCommType, 6);
}

TEST(StorageHubCommissions, ACodeTheReaderCannotReadBackIsRefused)
{
    TStorageHub hub(std::string("[Commission]\nVAT=20\n[clC1]\nX=1\n"));
    const std::string before = Saved(hub);
    for (const char* code : {"EQ=BR", "EQ[BR", "EQ;BR", "EQ\nBR", ""})
    {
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
    EXPECT_EQ(Saved(hub), before);
}

TEST(StorageHubCommissions, VolumeBasedSectionsAreWrittenFromTheStores)
{
    TStorageHub hub(std::string("[VolumeBasedCommission_B]\nClasses=A,B\n0_TYPE_FIXED=1,1\n"
                                "[VolumeBasedCommission_D]\nClasses=D,E\n1000_SIDE_B_TYPE_FIXED=0.1,0.2\n"
                                "1000_Side_S_type_trade_max=0.3,0.4\n"
                                "[clABC_VolumeBasedCommission_SPBFUT]\nClasses=SPBFUT\n"
                                "[clT1_VolumeBasedCommission_EQOB_TEMPLATE]\nClasses=EQOB\n"
                                "[clABCDEFGHIJKLM_VolumeBasedCommission_X]\nClasses=X\n"));
    EXPECT_EQ(SavedSection(hub, "VolumeBasedCommission_B"), "-");
    EXPECT_EQ(SavedSection(hub, "VolumeBasedCommission_D"),
              "1000_SIDE_B_TYPE_FIXED=0.1,0.2\n1000_SIDE_S_TYPE_TRADE_MAX=0.3,0.4\nClasses=D,E\n");
    EXPECT_EQ(SavedSection(hub, "clABC"), "UseVolumeBasedCommission=1\n");
    EXPECT_EQ(SavedSection(hub, "clT1_VolumeBasedCommission_EQOB_Template"), "Classes=EQOB\n");
    // An owner over 12 characters is no owner: its section stays as read.
    EXPECT_EQ(SavedSection(hub, "clABCDEFGHIJKLM_VolumeBasedCommission_X"), "Classes=X\n");
    const std::string first = Saved(hub);
    TStorageHub again(first);
    EXPECT_EQ(Saved(again), first);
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
    std::vector<std::string> codes = {"EQ,OB"};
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
    EXPECT_FALSE(TStorageHub::GetEffectiveVolumeBasedCommTypeAndRate(hub.GetVolumeBasedCommissionSettingsGlobal(),
                                                                     "EQOB", 10, DL::esBuy, rate));
    EXPECT_TRUE(TStorageHub::IsVolumeBasedCommForClass(hub.GetVolumeBasedCommissionSettingsGlobal(), "TQTF"));
    EXPECT_DOUBLE_EQ(TStorageHub::CalcMaxVolumeBasedCommission(hub.GetVolumeBasedCommissionSettingsGlobal(), "EQOB", 10,
                                                               DL::esBuy, 2),
                     0.0);
    std::map<std::string, TStorageHub::TVbcSet>::iterator store;
    EXPECT_EQ(hub.AddTemplateToVBCMapIfNeeded("T1", 3, store), MDL_NOT_ALLOWED);
}

TEST(StorageHubCommissions, APriceLimitListIsWrittenWithItsMiddlePricesInEachTarget)
{
    TStorageHub hub(std::string("[General]\nLimitKinds=0\n[clC1]\nX=1\n"));
    MDL_PriceLimit records[2];
    MdlInit(records[0]);
    MdlInit(records[1]);
    std::strcpy(records[0].activeCode, "TQBR");
    records[0].priceType = MDL_PRICE_LAST;
    records[0].deviationPercent = 10;
    records[1] = records[0];
    records[1].deviationPercent = 7;
    MDL_Array<MDL_PriceLimit> list{2, records};
    ASSERT_EQ(hub.SetSettingListToGlobalPriceLimit(0, &list), 0);
    ASSERT_EQ(hub.SetMiddlePriceToGlobalPriceLimit(0, MDL_PRICE_WAPRICE), 0);
    EXPECT_EQ(SavedSection(hub, "PriceLimit"), "MIDDLE=WAPRICE\nTQBR=10\nTQBR_MIDDLE=LAST\n");
    ASSERT_EQ(hub.SetSettingListToClientSettingsPriceLimit(0, "C1", &list), 0);
    ASSERT_EQ(hub.SetMiddlePriceToClientSettingsPriceLimit(0, "C1", MDL_PRICE_WAPRICE), 0);
    EXPECT_EQ(SavedSection(hub, "clC1"),
              "PriceLimit_MIDDLE=WAPRICE\nPriceLimit_TQBR=10\nPriceLimit_TQBR_MIDDLE=LAST\nX=1\n");
    const std::string first = Saved(hub);
    TStorageHub again(first);
    EXPECT_EQ(Saved(again), first);
    MDL_Array<MDL_PriceLimit>* read = nullptr;
    ASSERT_EQ(again.GetSettingListFromClientSettingsPriceLimit(0, "C1", &read), 0);
    ASSERT_EQ(read->count, 1u);
    EXPECT_DOUBLE_EQ(read->items[0].deviationPercent, 10);
}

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
        MDL_PriceTypeAndPercent out{-5, -5};
        EXPECT_EQ(hub.GetPriceLimit(&out, 0, context, c.classCode, c.secCode), c.code) << c.classCode << c.general;
        if (c.code != 0)
            continue;
        EXPECT_EQ(out.priceType, c.type) << c.classCode << c.general;
        EXPECT_DOUBLE_EQ(out.percent, c.percent) << c.classCode << c.general;
    }
    TStorageHub hub(std::string("[clC1]\nPriceLimit_TQBR=5\n"));
    const DL::TClientSettingsData context = hub.GetClientSettingsData("C1", 1, std::nullopt, 0);
    MDL_PriceTypeAndPercent out{};
    EXPECT_EQ(hub.GetPriceLimit(&out, 2, context, "TQBR", "SBER"), MDL_NOT_ALLOWED);
    EXPECT_EQ(hub.GetPriceLimit(&out, 1, context, "TQBR", "SBER"), MDL_NOT_FOUND);
    EXPECT_EQ(hub.GetPriceLimit(nullptr, 0, context, "TQBR", "SBER"), MDL_INVALID_ARGUMENT);
}

TEST(StorageHubCommissions, CurrenciesCompareAsTheirMainCodeOnlyWhenAsked)
{
    TStorageHub hub(std::string("[SubstitutableCurrencies]\nUSD=USX\n[General]\nSupportMultiCurrency=0\n"));
    EXPECT_TRUE(hub.IsEqualCurrencies("RUB", "SUR", true));
    EXPECT_FALSE(hub.IsEqualCurrencies("RUB", "SUR", false));
    EXPECT_TRUE(hub.IsEqualCurrencies("USX", "USD", true));
    EXPECT_FALSE(hub.IsEqualCurrencies("USX", "USD", false));
    EXPECT_TRUE(hub.IsEqualCurrencies("ABCDEFGHIJKLX", "ABCDEFGHIJKLY", false));
    EXPECT_FALSE(hub.IsEqualCurrencies(nullptr, "SUR", true));
    EXPECT_STREQ(hub.ReplaceRubRurToMainRubles("rub"), "rub");
    EXPECT_EQ(std::string(hub.ReplaceRubRurToMainRubles("RUR")), "SUR");
    std::vector<std::string> seen;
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
    std::set<std::string> codes = {"RUB", "SUR", "rur"};
    TStorageHub::ReplaceRubRurToSurInSet(codes);
    EXPECT_EQ(codes, (std::set<std::string>{"SUR", "rur"}));
}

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
    EXPECT_EQ(SavedSection(hub, "Currency_USD"), "EUR=0.1\nGBP=0.2\n");
    EXPECT_EQ(SavedSection(hub, "clT1_Client_Template"),
              "Clients=C1\nCurrency_USD,EUR=0.100000\nCurrency_USD,GBP=0.200000\n");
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
    TStorageHub all(std::string("[CommissionSettingsCurrency]\nRUB=<ALL>\nUSD=A,B\n"));
    EXPECT_EQ(all.GetCommissionSettingsAllCurrency(), "RUB");
    EXPECT_EQ(SavedSection(all, "CommissionSettingsCurrency"), "RUB=<ALL>\nUSD=A,B\n");
    EXPECT_EQ(all.SettingToStrGlobalCommissionSettingsCurrency(),
              "[CommissionSettingsCurrency]\nRUB=<ALL>\nUSD=A,B\n\n");
    TStorageHub shared(std::string("[CommissionSettingsCurrency]\nRUB=A\nUSD=A,B\n"));
    EXPECT_EQ(shared.GetCommissionSettingsCurrencyByClass(),
              (std::map<std::string, std::string>{{"A", "RUB"}, {"B", "USD"}}));
}

TEST(StorageHubCommissions, CommissionCurrencyLookupsFollowTheSetters)
{
    TStorageHub hub(std::string("[CommissionCurrency]\nUSD=TQBR\n[MOEXCommissionExportClasses]\nTQBR=EQBR,TQTF\n"
                                "[CurrBoardsCommission]\nCETS=\n[clT1_Client_Template]\nClients=C1\n"));
    EXPECT_STREQ(hub.GetCommissionCurrency("TQBR"), "USD");
    EXPECT_EQ(hub.GetCommissionCurrency("ABCDEFGHIJKLM"), nullptr);
    std::string code = "TQBR";
    char* classes[] = {code.data()};
    MDL_ClassListForCurrency record;
    MdlInit(record);
    std::strcpy(record.currency, "EUR");
    record.lsClasses = {1, classes};
    MDL_Array<MDL_ClassListForCurrency> list{1, &record};
    ASSERT_EQ(hub.SetCurrencyCommissionCalculationToGlobal(&list), 0);
    EXPECT_STREQ(hub.GetCommissionCurrency("TQBR"), "EUR");
    EXPECT_STREQ(hub.GetClassCodeForRates("TQTF"), "TQBR");
    EXPECT_EQ(hub.GetClassCodeForRates("TQBR"), nullptr);
    EXPECT_TRUE(hub.IsClassInCurrBoardsCommission("CETS"));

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
    TStorageHub hub(std::string("[General]\nUSETSCOMMFORTRADE=1\nIGNORETSCOMMFORTRADE=SPBFUT\n"
                                "IGNOREMINTSCOMMFORCLASSES=EQOB\nAuctionClasses=AUCT\n"
                                "[CommissionTags]\nBROKER_T1=TQ*,SPBFUT\n[Commission]\nINCLUDEACCRUEDINT=abc, def\n"));
    EXPECT_TRUE(hub.IsUseTSCommForTrade("TQBR"));
    EXPECT_FALSE(hub.IsUseTSCommForTrade("SPBFUT"));
    EXPECT_TRUE(hub.IsBoardInMinTSCommClasses("TQBR"));
    EXPECT_FALSE(hub.IsBoardInMinTSCommClasses("EQOB"));
    EXPECT_TRUE(hub.IsBoardInBuySellREPOTSCommClasses("RPMA"));
    EXPECT_TRUE(hub.IsBoardInBuySellREPOTSCommClasses("RPMO"));
    EXPECT_FALSE(hub.IsBoardInBuySellREPOTSCommClasses("RPM"));
    EXPECT_TRUE(hub.IsClassInBrokerCommissionTag("T1", "TQBR"));
    EXPECT_TRUE(hub.IsClassInBrokerCommissionTag("T1", "SPBFUT"));
    EXPECT_FALSE(hub.IsClassInBrokerCommissionTag("T1", "SPBOPT"));
    EXPECT_TRUE(TStorageHub::IsClassWithTSCommConvertedInSUR("PSYO"));
    EXPECT_FALSE(TStorageHub::IsClassWithTSCommConvertedInSUR("OCAR"));
    EXPECT_TRUE(TStorageHub::IsClassWithMinTSCommConvertedFromSUR("OCAR"));
    EXPECT_TRUE(hub.IsIncludeAccruedInt("ABC"));
    EXPECT_FALSE(hub.IsIncludeAccruedInt("abc"));
    EXPECT_TRUE(hub.IsAuctionClass("AUCT"));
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

TEST(StorageHubCommissions, AClientTemplateAndItsScaleTemplateKeepOneClientList)
{
    TStorageHub hub(
        std::string("[clT1_Client_Template]\nClients=C1\n[clT1_CommissionScale_Template]\nClients=C1\n0=0.1\n"));
    EXPECT_EQ(hub.SetParamToAllLimitKindsInClientAndCommissionScaleTemplates(DL::ettClientTemplate, "T1",
                                                                             TIniParser::ipcClients, "C1,C2"),
              0);
    EXPECT_EQ(SavedSection(hub, "clT1_Client_Template"), "Clients=C1,C2\n");
    EXPECT_EQ(SavedSection(hub, "clT1_CommissionScale_Template"), "Clients=C1,C2\n0=0.1\n");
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
    std::memcpy(item.tag, "TAGSX", sizeof item.tag);
    item.list = {1, codes};
    MDL_Array<MDL_StringListToTag> list{1, &item};
    EXPECT_EQ(hub.SetAddMultiCurrencyToGlobal(&list), MDL_TAG_TOO_LONG);
    EXPECT_EQ(hub.SetAddMultiCurrencyToClientSettings("C1", &list), MDL_TAG_TOO_LONG);
    EXPECT_EQ(hub.SetAddMultiCurrencyToClientSettings("C1", nullptr), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
}
