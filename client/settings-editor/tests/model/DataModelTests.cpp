/*
 * Pins the starting values and container rules of the settings model, on which the readers and
 * writers depend to tell a given value from one that was left out. The model is filled directly
 * through its fields, setters and lists, with no ini file involved. Several tests concern
 * ownership: records are created as raw pointers, handed to owning lists or indexes, and released
 * by Clear or taken out again. The rest cover index bounds, code lengths and the way each string
 * list sorts and treats repeats.
 */
#include <set>

#include "GeneralDefaults.h"
#include "ScrivelFixture.h"
#include "model/DealerEditorTypes.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class DataModelTest : public EditorTest
{
};

// SetDefaults gives the state of a file that has no keys. Defaults differ by field, so a flag
// missing from the file may still mean true, as with EmptyClientAllowed.
TEST_F(DataModelTest, DefaultsOfAFileWithoutKeys)
{
    TOptDealer options;
    options.SetDefaults();
    ExpectGeneralDefaults(options);
    EXPECT_EQ(options.CreditLag, 1);
    EXPECT_TRUE(options.EmptyClientAllowed);
    EXPECT_TRUE(options.CalcDerivativesPosPrice);
    EXPECT_FALSE(options.CalculateEmptyClient);
    EXPECT_FALSE(options.ComplexInstrAccessByBitmaskInLeverage);
    EXPECT_EQ(options.DetailedDebugLog, 0);
    EXPECT_DOUBLE_EQ(options.BaseDiscCoeff2, -1);
    EXPECT_DOUBLE_EQ(options.VolatilityChangeScenarios1, 100);
    EXPECT_TRUE(options.CreateEmptyMoneyLimit);
    EXPECT_EQ(options.PortfolioValueMode, 3);
}

TEST_F(DataModelTest, TheGeneralKeyTableHoldsEveryKeyOnceWithItsDefault)
{
    const auto& keys = GeneralKeys();
    std::set<std::string> names;
    int flagsOff = 0;
    int flagsOn = 0;
    for (const TGeneralKey& key : keys)
    {
        // Names are put in capitals before the insert, so two keys that differ in case alone count
        // as a repeat; insert then returns false in its second member.
        EXPECT_TRUE(names.insert(UpperCase(key.key)).second) << key.key;
        // The conditional picks one of the two counters and the increment applies to that one. A
        // flag with any fallback other than "1" counts as off.
        if (key.kind == TKeyKind::Flag)
        {
            (AnsiString(key.fallback) == "1" ? flagsOn : flagsOff)++;
        }
    }
    // These are exact totals over the table. Adding or removing a flag key, or changing its
    // default, means changing one of these numbers as well.
    EXPECT_EQ(flagsOff, 128);
    EXPECT_EQ(flagsOn, 18);
    // Returns a copy of the key. An unknown name gives a Text key with empty strings, so a missing
    // key fails the comparison instead of leaving the lambda without a result.
    const auto find = [&](const char* name)
    {
        for (const TGeneralKey& key : keys)
        {
            if (AnsiString(key.key) == name)
            {
                return key;
            }
        }
        return TGeneralKey{"", TKeyKind::Text, ""};
    };
    EXPECT_EQ(AnsiString(find("MDPlusMinMarginCalcRate").fallback), "0.5");
    EXPECT_EQ(find("MDPlusMinMarginCalcRate").kind, TKeyKind::Number);
    EXPECT_EQ(AnsiString(find("BaseCurrency").fallback), "RUB");
    EXPECT_EQ(find("UseDiscountsType").kind, TKeyKind::Integer);
}

TEST_F(DataModelTest, HardSoftPropertiesAndTheMiddlePriceSetter)
{
    TOptDealer options;
    options.SetDefaults();
    struct Case
    {
        int set;
        int stored;
    };
    // This setter does not store every value as given: 5 is read back as 6 and 7 as 8, while 0 and
    // 4 stay. Slot 0 must remain 0 throughout, as the writes go to slot 1.
    for (const Case& c : {Case{4, 4}, Case{5, 6}, Case{7, 8}, Case{0, 0}})
    {
        options.SetSecPriceLimit_MIDDLE(1, c.set);
        EXPECT_EQ(options.GetSecPriceLimit_MIDDLE(1, -9), c.stored) << c.set;
        EXPECT_EQ(options.GetSecPriceLimit_MIDDLE(0, -9), 0);
    }
    // The setter without "Sec" in its name stores 5 unchanged. Slots 0 and 1 exist; for slot 2 the
    // getter returns the caller's fallback, and the setter leaves slot 1 as it was.
    options.SetPriceLimit_MIDDLE(0, 5);
    EXPECT_EQ(options.GetPriceLimit_MIDDLE(0, -9), 5);
    EXPECT_EQ(options.GetPriceLimit_MIDDLE(2, -9), -9);
    options.SetPriceLimit_MIDDLE(2, 7);
    EXPECT_EQ(options.GetPriceLimit_MIDDLE(1, -9), 0);
    int fallback = 42;
    // For a slot out of range the caller gets its own pointer back, so a write through it would
    // change the local fallback. For a valid slot the pointer leads into the model, and the write
    // of 3 shows up in the getter. GetPriceLimit instead returns nullptr, which callers must
    // check.
    EXPECT_EQ(options.GetPriceLimit_MIDDLERef(2, &fallback), &fallback);
    *options.GetPriceLimit_MIDDLERef(1, &fallback) = 3;
    EXPECT_EQ(options.GetPriceLimit_MIDDLE(1, -9), 3);
    EXPECT_EQ(options.GetPriceLimit(2), nullptr);
    options.GetPriceLimit(1)->push_back({"TQBR", 5, -1});
    EXPECT_EQ(options.GetPriceLimit(0)->size(), 0u);
    EXPECT_EQ(options.GetPriceLimit(1)->at(0).code, "TQBR");

    TDEClient client;
    // The client record shifts values in the same way, 5 becoming 6, and also answers a negative
    // slot with the fallback.
    client.SetSecPriceLimit_MIDDLE(0, 5);
    EXPECT_EQ(client.GetSecPriceLimit_MIDDLE(0, -1), 6);
    EXPECT_EQ(client.GetSecPriceLimit_MIDDLE(-1, -1), -1);
}

TEST_F(DataModelTest, RecordsStartAtTheirNotSetMarkers)
{
    // The factory returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<TDEClient> client(NewGeneralClient());
    EXPECT_EQ(client->Code, "");
    EXPECT_EQ(client->Clients, nullptr);
    EXPECT_DOUBLE_EQ(client->BrokerCommission, -1);
    EXPECT_EQ(client->CommissionScaleJump, -1);
    // Assigning a longer code cuts it to 12 characters without an error: 16 letters go in and 12
    // remain. Two codes that differ only after the twelfth character thus become equal.
    client->Code = "ABCDEFGHIJKLMNOP";
    EXPECT_EQ(client->Code, "ABCDEFGHIJKL");
    std::unique_ptr<TDEClientRestriction> restriction(NewClientRestriction());
    EXPECT_EQ(restriction->Clients, nullptr);
    TUserDE user;
    EXPECT_DOUBLE_EQ(user.Commission, -1);
    EXPECT_EQ(user.FloodControl, -1);
}

// Fills members of different kinds, then calls Clear once. Lists survive as empty lists, whereas
// the two indexes checked become null and must be created again before use.
TEST_F(DataModelTest, ClearReleasesWhatTheModelOwns)
{
    TOptDealer options;
    options.FastClientGeneral = std::make_unique<TFastDEClientGeneral>(100);
    TDEClient* client = NewGeneralClient();
    client->Code = "C1";
    client->Clients = std::make_unique<TStringList>();
    options.FastClientGeneral->Add(client);
    options.FastTemplateVolumeBasedComm = std::make_unique<TFastDEClientVolumeBasedComm>(100);
    options.FastTemplateVolumeBasedComm->FindOrAdd("T1")->rows.Add(new TObject());
    AddRecord(options.RestrictionTemplates, NewClientRestriction());
    options.Users.emplace_back();
    options.DefaultUser.UserId = 7;
    options.IncludeAccruedInt.Add("<ALL>");
    AddRecord(options.SecurityWeight, new TSecurityWeight());
    AddRecord(options.CommissionWriteOffCurrency.items, new TDECommissionWriteOffCurrencyItem());
    options.MultiCurrInstrClasses.Add("TQBR");
    options.CheckPriceBoard.Add("A=1");
    AddRecord(*options.SecurityRestricted.Ref(1, nullptr), new TSecuritySideTermAndClassCodes());
    AddRecord(options.ClientMargins, new TDEClientMargin());
    options.Clear();
    EXPECT_TRUE(options.SecurityWeight.empty());
    EXPECT_TRUE(options.CommissionWriteOffCurrency.items.empty());
    EXPECT_EQ(options.MultiCurrInstrClasses.Count(), 0);
    EXPECT_EQ(options.CheckPriceBoard.Count(), 0);
    // The per-slot list itself is still reachable after Clear; just its records are gone.
    EXPECT_TRUE(options.SecurityRestricted.Ref(1, nullptr)->empty());
    EXPECT_TRUE(options.ClientMargins.empty());
    EXPECT_EQ(options.DefaultUser.UserId, 0);
    EXPECT_EQ(options.FastClientGeneral, nullptr);
    EXPECT_EQ(options.FastTemplateVolumeBasedComm, nullptr);
    EXPECT_TRUE(options.RestrictionTemplates.empty());
    EXPECT_TRUE(options.Users.empty());
    EXPECT_EQ(options.IncludeAccruedInt.Count(), 0);
}

// Each list keeps its items by its own rule: "b", "A", "a", "b" added.
TEST_F(DataModelTest, ListsKeepTheirItemsByTheirRule)
{
    TOptDealer options;
    TDEGroupsOfInstrumentsItem group;
    TDEClient client;
    TDEClientMargin margin;
    struct Case
    {
        const char* name;
        TStringList* list;
        const char* expected;
    };
    // Three rules appear. "A|b" is sorted without regard to case, so "a" repeats "A" and is
    // dropped, the first spelling staying. "a|A|b" is sorted but tells case apart, so only the
    // second "b" goes. "b|A|a|b" keeps every item in the order added. The list named "in capitals"
    // does not change case on Add, since "b" stays small.
    for (const Case& c :
         {Case{"GENERAL sorted", &options.ClassesWithVarMarginCalc, "A|b"},
          Case{"GENERAL in capitals", &options.MultiCurrInstrClasses, "A|b"},
          Case{"GENERAL plain", &options.IgnoreTSCommForTrade, "b|A|a|b"},
          Case{"firm key", &options.TrdAccsWithCashSettlementOnly, "A|b"},
          Case{"section keys", &options.ClientsPifProhibited, "A|b"},
          Case{"section lines", &options.CheckPriceBoard, "b|A|a|b"}, Case{"group classes", &group.classes, "A|b"},
          Case{"group instruments", &group.instruments, "a|A|b"},
          Case{"client sorted", &client.MutableLists().ClassesWithoutTSCommission, "A|b"},
          Case{"client plain", &client.MutableLists().TransferBoard, "b|A|a|b"},
          Case{"margin clients", &margin.MutableClients(), "a|A|b"}})
    {
        for (const char* item : {"b", "A", "a", "b"})
        {
            c.list->Add(item);
        }
        EXPECT_EQ(Lines(*c.list), c.expected) << c.name;
    }
}

// The marker for "not set" differs from field to field: 2, -1, -2 or -500. A check for -1 alone
// would take an unset NegativeMoneyToShort for a given value, because there -1 is a real setting.
TEST_F(DataModelTest, MarginAndRecordDefaultsAreTheirNotSetMarkers)
{
    TDEClientMargin margin;
    EXPECT_EQ(margin.RstrNMBuy, 2);
    EXPECT_EQ(margin.UseSecurityDiscounts, 2);
    EXPECT_EQ(margin.GrossLimit, -1);
    EXPECT_EQ(margin.BaseSettings().MDPlusDefaultNettingType, -1);
    EXPECT_DOUBLE_EQ(margin.CurrPricePercent, -500);
    EXPECT_DOUBLE_EQ(margin.PrevPricePercent, -1);
    EXPECT_DOUBLE_EQ(margin.MinDiscRateShort, kRateNotGiven);
    EXPECT_EQ(margin.NegativeMoneyToShort, -2);
    EXPECT_TRUE(margin.Lists().NegDealClassesAbsent);
    EXPECT_FALSE(margin.BaseSettings().UseGlobalSets);
    EXPECT_DOUBLE_EQ(margin.BaseDiscCoeff3, -1);
    TSecurityWeight weight;
    EXPECT_DOUBLE_EQ(weight.longWeight, 1);
    EXPECT_DOUBLE_EQ(weight.discountDeviation, -1);
    TPartnersAndSettleCodes partners;
    EXPECT_EQ(partners.term, -1);
    TCommissionScaleSettings settings;
    EXPECT_DOUBLE_EQ(settings.MinVolume, -1);
    EXPECT_FALSE(settings.ConsiderRepoTerm);
}

// The owning lists sort stably and keep each record where it is in memory.
TEST_F(DataModelTest, RecordListsSortStablyAndKeepAddresses)
{
    TOwnedList<TClientValue> list;
    TClientValue* second = AddRecord(list, new TClientValue{"B", 1});
    TClientValue* firstA = AddRecord(list, new TClientValue{"A", 2});
    TClientValue* secondA = AddRecord(list, new TClientValue{"A", 3});
    // The two "A" records compare equal, so a stable sort must leave value 2 ahead of value 3. The
    // pointers taken before the sort stay usable because the list moves its owning pointers and
    // not the records.
    SortRecords(list,
                [](const TClientValue* a, const TClientValue* b) { return CompareStr(a->code.str(), b->code.str()); });
    EXPECT_EQ(list[0].get(), firstA);
    EXPECT_EQ(list[1].get(), secondA);
    EXPECT_EQ(list[2].get(), second);
    EXPECT_EQ(IndexOfRecord(list, second), 2);
    // Extraction hands ownership to the caller and shortens the list from three to two. The record
    // would leak if the result were not kept.
    std::unique_ptr<TClientValue> taken(ExtractRecord(list, 0));
    EXPECT_EQ(taken.get(), firstA);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->code, "A");
}

} // namespace
} // namespace scrivel::testing
