// Settings only templates carry, over real library texts: what the case rows
// cannot show, such as the answers of a library read again after an edit and
// a save, records whose codes fill their fields to the last byte, and the
// rendering of the multi-currency keys.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HubSaved.h"
#include "StorageHub.h"

namespace
{
using DL::TStorageHub;

const std::string kLibrary = "[General]\nLimitKinds=0\n"
                             "[clT1_Client_Template]\nClients=C1\nLinkedUserTemplate=T2\nUserTemplate=1\n"
                             "Currency_USD,EUR=0.100000\nCurrency_RUB,USD=0.300000\n"
                             "CommissionWriteOffCurrency_USD=TQBR,CETS\nWithinAvailableCurrencyBalance=1\n"
                             "[clT2_Client_Template]\nClients=C2\n"
                             "[clT3_Client_Template]\nClients=C3\nCurrency_Main=EUR\nCurrency_USD=0.5\n"
                             "[clM1_Margin_Template]\nClients=C4\nMDPlusDefaultNettingType=1\n"
                             "[clR1_Restriction_Template]\nClients=C5\nAllowedISINPrefix=RU,US\n";

std::string Codes(const MDL_Array<char*>* list)
{
    std::string text;
    for (uint64_t i = 0; list != nullptr && i < list->count; ++i)
        text += (i == 0 ? "" : ",") + std::string(list->items[i]);
    return text;
}

// Every read-back a template-scoped edit can change, as one text; a getter
// that refuses shows its code.
std::string Answers(TStorageHub& hub)
{
    std::string text;
    for (const char* name : {"T1", "T2", "T3"})
    {
        text += std::string(name) + ":";
        char* linked = nullptr;
        const int32_t link = hub.GetLinkedUserTemplateFromClientTemplate(name, &linked);
        text += link == 0 ? std::string(linked) : std::to_string(link);
        bool flag = false;
        text += hub.GetUserTemplateFromClientTemplate(name, &flag) == 0 ? (flag ? " user" : " -") : " ?";
        for (const char* main : {"USD", "RUB", "EUR"})
        {
            MDL_Array<MDL_CurrencyWithDiscount>* rates = nullptr;
            if (hub.GetCurrencyReplacementFromClientTemplate(name, main, &rates) != 0)
                continue;
            text += std::string(" ") + main + "(";
            for (uint64_t i = 0; i < rates->count; ++i)
                text += std::string(rates->items[i].currency) + "=" + std::to_string(rates->items[i].discount) + " ";
            text += ")";
        }
        MDL_Array<MDL_StringListToCurrency>* writeOff = nullptr;
        if (hub.GetCommissionWriteOffCurrencyFromClientTemplate(name, &writeOff) == 0)
            for (uint64_t i = 0; i < writeOff->count; ++i)
                text += std::string(" off ") + writeOff->items[i].currency + "=" + Codes(&writeOff->items[i].list);
        text += "\n";
    }
    int netting = 0;
    const int32_t nettingCode = hub.GetMDPlusDefaultNettingTypeFromMarginTemplate("M1", &netting);
    text += "M1:" + std::to_string(nettingCode) + " " + std::to_string(netting) + "\n";
    MDL_Array<char*>* prefixes = nullptr;
    const int32_t found = hub.GetAllowedISINPrefixFromRestrictionTemplate("R1", &prefixes);
    text += "R1:" + (found == 0 ? Codes(prefixes) : std::to_string(found)) + "\n";
    return text;
}

MDL_StringListToCurrency WriteOff(const char* currency, std::vector<char*>& classes)
{
    MDL_StringListToCurrency record;
    MdlInit(record);
    std::strncpy(record.currency, currency, sizeof record.currency);
    record.list.count = classes.size();
    record.list.items = classes.empty() ? nullptr : classes.data();
    return record;
}
} // namespace

// Each edit answers 0; what the hub answers after it is what a library read
// from its saved text answers, and that library saves to the same bytes.
TEST(StorageHubTemplateScoped, EveryEditReadsBackTheSameAfterSaveAndReload)
{
    char tqbr[] = "TQBR";
    char spbfut[] = "SPBFUT";
    const std::vector<std::pair<std::string, std::function<int32_t(TStorageHub&)>>> edits = {
        {"link T2 to T3", [](TStorageHub& hub) { return hub.SetLinkedUserTemplateToClientTemplate("T2", "t3"); }},
        {"unlink T1", [](TStorageHub& hub) { return hub.RemoveLinkedUserTemplateFromClientTemplate("T1"); }},
        {"T1 no user template", [](TStorageHub& hub) { return hub.SetUserTemplateToClientTemplate("T1", false); }},
        {"T2 user template", [](TStorageHub& hub) { return hub.SetUserTemplateToClientTemplate("T2", true); }},
        {"T1 no replacements", [](TStorageHub& hub) { return hub.RemoveCurrencyReplacementFromClientTemplate("T1"); }},
        {"T1 no USD replacements",
         [](TStorageHub& hub) { return hub.RemoveCurrencyReplacementByMainCurrCodeFromClientTemplate("T1", "USD"); }},
        {"T3 no EUR replacements",
         [](TStorageHub& hub) { return hub.RemoveCurrencyReplacementByMainCurrCodeFromClientTemplate("T3", "EUR"); }},
        {"T1 write-off replaced",
         [&](TStorageHub& hub)
         {
             std::vector<char*> first = {spbfut, tqbr};
             std::vector<char*> none;
             std::vector<char*> second = {tqbr};
             MDL_StringListToCurrency records[] = {WriteOff("gbp", first), WriteOff("RUB", none),
                                                   WriteOff("GBP", second)};
             MDL_Array<MDL_StringListToCurrency> list{3, records};
             return hub.SetCommissionWriteOffCurrencyToClientTemplate("T1", &list);
         }},
        {"T1 write-off removed",
         [](TStorageHub& hub) { return hub.RemoveCommissionWriteOffCurrencyFromClientTemplate("T1"); }},
        {"M1 netting 0", [](TStorageHub& hub) { return hub.SetMDPlusDefaultNettingTypeToMarginTemplate("M1", 0); }},
        {"M1 netting cleared",
         [](TStorageHub& hub) { return hub.SetMDPlusDefaultNettingTypeToMarginTemplate("M1", -1); }},
        {"R1 prefix added", [](TStorageHub& hub) { return hub.AddAllowedISINPrefixToRestrictionTemplate("R1", "XS"); }},
        {"R1 prefixes removed",
         [](TStorageHub& hub)
         {
             const int32_t first = hub.RemoveAllowedISINPrefixFromRestrictionTemplate("R1", "RU");
             return first != 0 ? first : hub.RemoveAllowedISINPrefixFromRestrictionTemplate("R1", "US");
         }},
    };
    for (const auto& [label, edit] : edits)
    {
        SCOPED_TRACE(label);
        TStorageHub hub(kLibrary);
        const std::string before = Answers(hub);
        ASSERT_EQ(edit(hub), 0);
        const std::string after = Answers(hub);
        EXPECT_NE(after, before);
        const std::string saved = Saved(hub);
        TStorageHub again(saved);
        EXPECT_EQ(Answers(again), after);
        EXPECT_EQ(Saved(again), saved);
    }
}

TEST(StorageHubTemplateScoped, AWriteOffRecordRefusedLeavesTheOldListsInPlace)
{
    TStorageHub hub(kLibrary);
    const std::string before = Saved(hub);
    char tqbr[] = "TQBR";
    char tooLong[] = "ABCDEFGHIJKLM";
    std::vector<char*> good = {tqbr};
    std::vector<char*> bad = {tqbr, tooLong};
    MDL_StringListToCurrency records[] = {WriteOff("EUR", good), WriteOff("USD", bad)};
    MDL_Array<MDL_StringListToCurrency> list{2, records};
    EXPECT_EQ(hub.SetCommissionWriteOffCurrencyToClientTemplate("T1", &list), MDL_CLASS_CODE_TOO_LONG);

    // A currency that fills its 13-byte field leaves no room for its end.
    MDL_StringListToCurrency full = WriteOff("", good);
    std::memset(full.currency, 'A', sizeof full.currency);
    MDL_Array<MDL_StringListToCurrency> fullList{1, &full};
    EXPECT_EQ(hub.SetCommissionWriteOffCurrencyToClientTemplate("T1", &fullList), MDL_CURRENCY_CODE_TOO_LONG);
    EXPECT_EQ(hub.SetCommissionWriteOffCurrencyToClientTemplate("T1", nullptr), MDL_INVALID_ARGUMENT);

    EXPECT_EQ(Saved(hub), before);
    MDL_Array<MDL_StringListToCurrency>* kept = nullptr;
    ASSERT_EQ(hub.GetCommissionWriteOffCurrencyFromClientTemplate("T1", &kept), 0);
    ASSERT_EQ(kept->count, 1u);
    EXPECT_STREQ(kept->items[0].currency, "USD");
    EXPECT_EQ(Codes(&kept->items[0].list), "CETS,TQBR");
}

TEST(StorageHubTemplateScoped, TheMultiCurrencyKeysAreOneLinePerTagInAscendingOrder)
{
    std::string text = "left over";
    TStorageHub::SettingToStrAddMultiCurrencyTemplate(&text, {}, "AddMultiCurrency");
    EXPECT_EQ(text, "");
    const std::map<std::string, std::set<std::string>> lists = {{"T2", {"RUB"}}, {"T1", {"USD", "EUR"}}};
    TStorageHub::SettingToStrAddMultiCurrencyTemplate(&text, lists, "AddMultiCurrency");
    EXPECT_EQ(text, "AddMultiCurrency_T1=EUR,USD\nAddMultiCurrency_T2=RUB\n");
}

TEST(StorageHubTemplateScoped, AMarginTemplateFlagTakesOnlyMinusOneToOne)
{
    TStorageHub hub(kLibrary);
    const std::string before = Saved(hub);
    EXPECT_EQ(hub.SetCalcNegDealToMarginTemplate("M1", 2), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
    ASSERT_EQ(hub.SetCalcNegDealToMarginTemplate("M1", 1), 0);
    ASSERT_EQ(hub.SetCalcNegDealToMarginTemplate("M1", -1), 0);
    int value = 0;
    ASSERT_EQ(hub.GetCalcNegDealFromMarginTemplate("M1", &value), 0);
    EXPECT_EQ(value, -1);
}
