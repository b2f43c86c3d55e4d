// The storage hub's sets with dependent prices over real library texts:
// the typed model follows every edit (members, parameters, whole sets),
// the answers survive a save and a reload, and the sets that apply to a
// client take the firm-wide values where a set leaves them out.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HubSaved.h"
#include "StorageHub.h"

namespace
{
using DL::TStorageHub;

// The starting text for each test here, so its values are the numbers behind the expectations:
// firm-wide coefficient 50 and scenarios ",30" (first one left out), S1 with its own 20 and ",25",
// S2 with nothing but a base indicator, and template T1 holding client C1 and the set TS. Changing
// a value or adding a set shifts the expected counts and pairs further down. It has to end with a
// newline, because some tests append whole sections to it.
const char kLibrary[] = "[General]\n"
                        "UseSetsForNonTemplateClients=1\n"
                        "ThresMarginCoeff=50\n"
                        "VolatilityChangeScenarios=,30\n"
                        "[SetOfInstruments_S1]\n"
                        "BaseIndicator=IMOEX\n"
                        "GAZP=RelativeRiskRate<0.5>,DependencyTrend<1>\n"
                        "ThresMarginCoeff=20\n"
                        "VolatilityChangeScenarios=,25\n"
                        "[SetOfInstruments_S2]\n"
                        "BaseIndicator=RTSI\n"
                        "[clT1_Margin_Template]\n"
                        "Clients=C1\n"
                        "[clT1_SetOfInstruments_TS_Template]\n"
                        "BaseIndicator=SI\n"
                        "USD=RelativeRiskRate<0.75>,DependencyTrend<-1>\n";

// Zero-initialises the record and copies one byte less than the field holds, so the code is always
// terminated; a longer code would be cut without notice. A test that needs an unterminated code
// has to fill the field itself.
MDL_InstrumentOfDependentSet Instrument(const char* code, double risk, int32_t trend)
{
    MDL_InstrumentOfDependentSet instrument{};
    std::strncpy(instrument.name, code, sizeof instrument.name - 1);
    instrument.risk = risk;
    instrument.trend = trend;
    return instrument;
}

// The name is copied without room kept for a terminator: a short name ends at the zeroed bytes
// after it, while one as long as the field or longer fills it to the last byte. The test for
// overlong names relies on that. The base asset, by contrast, is always terminated.
MDL_SetOfDependentInstruments Set(const std::string& name, const char* base)
{
    MDL_SetOfDependentInstruments set{};
    std::memcpy(set.name, name.data(), std::min(name.size(), sizeof set.name));
    std::strncpy(set.baseAsset, base, sizeof set.baseAsset - 1);
    return set;
}

// Every answer of the set getters for the global sets and template T1, as
// text, so two hubs can be compared.
std::string Answers(TStorageHub& hub)
{
    std::string text;
    // S3 is not in the starting library. Asking for it anyway records the not-found answers too,
    // and makes an added S3 visible in the text.
    for (const char* name : {"S1", "S2", "S3"})
    {
        // Declared inside the loop so that a getter that fails leaves the defaults in the text and
        // not the values of the set before.
        bool flag = false;
        double coefficient = 0;
        MDL_VolatilityChangeScenarios scenarios{};
        MDL_Array<MDL_InstrumentOfDependentSet>* members = nullptr;
        text += std::string(name) + ":";
        // The return code goes into the text beside the value, so "not found" and a stored false
        // or zero give different texts.
        text += std::to_string(hub.GetDerivativesAutoInclusionFromSetWithDependentPricesGlobal(name, &flag)) +
                (flag ? "+" : "-");
        text += std::to_string(hub.GetThresMarginCoeffFromSetWithDependentPricesGlobal(name, &coefficient)) + "=" +
                std::to_string(coefficient) + ";";
        text += std::to_string(hub.GetVolatilityChangeScenariosFromSetWithDependentPricesGlobal(name, &scenarios)) +
                "=" + std::to_string(scenarios.scenario1) + "," + std::to_string(scenarios.scenario2) + ";";
        // The list is read and released only after MDL_OK; otherwise the pointer may still be
        // null. Members are written in the order returned, so a reload that reorders them counts
        // as a difference.
        if (hub.GetInstrumentListFromSetWithDependentPricesGlobal(name, &members) == MDL_OK)
        {
            for (uint64_t i = 0; i < members->count; ++i)
                text += std::string(members->items[i].name) + "/" + std::to_string(members->items[i].risk) + "/" +
                        std::to_string(members->items[i].trend) + ",";
            // FreeMemory takes the address of a void pointer, and the address of a typed pointer
            // does not convert to that, hence the extra variable. Each list obtained from the hub
            // is given back this way.
            void* holder = members;
            EXPECT_EQ(hub.FreeMemory(&holder), MDL_OK);
        }
        text += "\n";
    }
    MDL_Array<MDL_SetOfDependentInstruments>* sets = nullptr;
    // Only the name and base asset of the template's sets enter the text. An edit to the members
    // or parameters of TS does not change it and needs its own check.
    if (hub.GetSetWithDependentPricesListFromMarginTemplate("T1", &sets) == MDL_OK)
    {
        for (uint64_t i = 0; i < sets->count; ++i)
            text += std::string(sets->items[i].name) + "<" + sets->items[i].baseAsset + ">";
        void* holder = sets;
        EXPECT_EQ(hub.FreeMemory(&holder), MDL_OK);
    }
    return text;
}

// The answers of an edited hub hold the part, and a save and reload of
// the hub gives the same answers.
void ExpectAnswersReadBack(TStorageHub& hub, const std::string& part)
{
    const std::string answers = Answers(hub);
    // The search guards against a comparison that passes because the edit was lost on both sides.
    // The part must be spelled as Answers writes it, with six decimals for a rate.
    EXPECT_NE(answers.find(part), std::string::npos) << answers;
    TStorageHub reloaded{Saved(hub)};
    EXPECT_EQ(Answers(reloaded), answers);
}

TEST(StorageHubSets, AMemberRemovedAndAddedAgainIsTakenAndReadsBack)
{
    TStorageHub hub{std::string(kLibrary)};
    MDL_InstrumentOfDependentSet gazp = Instrument("GAZP", 0.3, -1);
    // GAZP is already in S1 with 0.5 and 1. The new record differs in both, yet the code alone
    // makes it a duplicate.
    EXPECT_EQ(hub.AddInstrumentToSetWithDependentPricesGlobal("S1", &gazp), MDL_ALREADY_EXISTS);
    ASSERT_EQ(hub.RemoveInstrumentFromSetWithDependentPricesGlobal("S1", "GAZP"), MDL_OK);
    EXPECT_EQ(hub.RemoveInstrumentFromSetWithDependentPricesGlobal("S1", "GAZP"), MDL_NOT_FOUND);
    EXPECT_EQ(hub.AddInstrumentToSetWithDependentPricesGlobal("S1", &gazp), MDL_OK);
    // The same again is a duplicate at once, without a reload.
    EXPECT_EQ(hub.AddInstrumentToSetWithDependentPricesGlobal("S1", &gazp), MDL_ALREADY_EXISTS);
    MDL_InstrumentOfDependentSet usd = Instrument("USD", 0.1, 1);
    ASSERT_EQ(hub.RemoveInstrumentFromSetWithDependentPricesMarginTemplate("T1", "TS", "USD"), MDL_OK);
    EXPECT_EQ(hub.AddInstrumentToSetWithDependentPricesMarginTemplate("T1", "TS", &usd), MDL_OK);
    // The old member would read "GAZP/0.500000/1", so finding this text shows that the new rate
    // and trend replaced it.
    ExpectAnswersReadBack(hub, "GAZP/0.300000/-1");
}

TEST(StorageHubSets, TheRateIsRoundedDownInTheFileTheModelAndTheCallersRecord)
{
    TStorageHub hub{std::string(kLibrary)};
    MDL_InstrumentOfDependentSet sber = Instrument("SBER", 0.123456789, -1);
    ASSERT_EQ(hub.AddInstrumentToSetWithDependentPricesGlobal("S1", &sber), MDL_OK);
    // The add writes the stored rate back through the pointer. Digits after the eighth decimal are
    // cut: 0.123456789 becomes 0.12345678, where rounding to nearest would give 0.12345679.
    EXPECT_DOUBLE_EQ(sber.risk, 0.12345678);
    EXPECT_NE(Saved(hub).find("SBER=RelativeRiskRate<0.12345678>,DependencyTrend<-1>"), std::string::npos);
    const auto* set = hub.SetModel().GetSetOfInstruments("S1");
    // An assertion and not an expectation, since the next line dereferences the pointer.
    ASSERT_NE(set, nullptr);
    const DLTypes::RiskAndTrend held = set->GetRiskAndTrendByInstrument("SBER");
    EXPECT_TRUE(held.found);
    EXPECT_DOUBLE_EQ(held.relativeRisk, 0.12345678);
    EXPECT_EQ(held.trend, trendOpposite);
    // A refused rate leaves the caller's record alone.
    MDL_InstrumentOfDependentSet tooHigh = Instrument("VTBR", 1.0000001, 1);
    EXPECT_EQ(hub.AddInstrumentToSetWithDependentPricesGlobal("S1", &tooHigh), MDL_INVALID_ARGUMENT);
    EXPECT_DOUBLE_EQ(tooHigh.risk, 1.0000001);
}

TEST(StorageHubSets, ParameterEditsReadBackAtOnceAndAfterAReload)
{
    TStorageHub hub{std::string(kLibrary)};
    ASSERT_EQ(hub.SetDerivativesAutoInclusionToSetWithDependentPricesGlobal("S1", true), MDL_OK);
    ASSERT_EQ(hub.SetDerivativesAutoInclusionToSetWithDependentPricesGlobal("S2", false), MDL_OK);
    bool flag = false;
    ASSERT_EQ(hub.GetDerivativesAutoInclusionFromSetWithDependentPricesGlobal("S1", &flag), MDL_OK);
    EXPECT_TRUE(flag);
    ASSERT_EQ(hub.SetThresMarginCoeffToSetWithDependentPricesGlobal("S2", 12.3456789), MDL_OK);
    // A coefficient of -1 takes the value out: S1 had 20, and the getter then reports not found.
    // It does not fall back to the firm-wide 50; only the effective sets of a client do that.
    ASSERT_EQ(hub.SetThresMarginCoeffToSetWithDependentPricesGlobal("S1", -1), MDL_OK);
    double coefficient = 0;
    EXPECT_EQ(hub.GetThresMarginCoeffFromSetWithDependentPricesGlobal("S1", &coefficient), MDL_NOT_FOUND);
    ASSERT_EQ(hub.GetThresMarginCoeffFromSetWithDependentPricesGlobal("S2", &coefficient), MDL_OK);
    // The value as the written text reads back.
    EXPECT_DOUBLE_EQ(coefficient, 12.3457);
    // Here -1 stands for a scenario left out. It is written as an empty place after the comma,
    // "150,", and reads back as -1.
    ASSERT_EQ(hub.SetVolatilityChangeScenariosToSetWithDependentPricesGlobal("S2", {150, -1}), MDL_OK);
    ASSERT_EQ(hub.RemoveVolatilityChangeScenariosFromSetWithDependentPricesGlobal("S1"), MDL_OK);
    MDL_VolatilityChangeScenarios scenarios{};
    EXPECT_EQ(hub.GetVolatilityChangeScenariosFromSetWithDependentPricesGlobal("S1", &scenarios), MDL_NOT_FOUND);
    ASSERT_EQ(hub.GetVolatilityChangeScenariosFromSetWithDependentPricesGlobal("S2", &scenarios), MDL_OK);
    EXPECT_DOUBLE_EQ(scenarios.scenario1, 150);
    EXPECT_DOUBLE_EQ(scenarios.scenario2, -1);
    const std::string saved = Saved(hub);
    // Setting false on S2 writes an explicit 0 and does not drop the key.
    EXPECT_NE(saved.find("DerivativesAutoInclusion=0"), std::string::npos);
    EXPECT_NE(saved.find("VolatilityChangeScenarios=150,\r\n"), std::string::npos) << saved;
    const std::string answers = Answers(hub);
    TStorageHub reloaded{saved};
    EXPECT_EQ(Answers(reloaded), answers);
    // Equal answers could still hide a drift in the text, so the second save must match the first
    // character for character.
    EXPECT_EQ(Saved(reloaded), saved);
}

TEST(StorageHubSets, SetsComeAndGoInTheFileAndTheModelTogether)
{
    TStorageHub hub{std::string(kLibrary)};
    MDL_SetOfDependentInstruments s3 = Set("S3", "SBER");
    ASSERT_EQ(hub.AddSetWithDependentPricesToGlobal(&s3), MDL_OK);
    const auto* added = hub.SetModel().GetSetOfInstruments("S3");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetBaseIndicator(), "SBER");
    EXPECT_NE(Saved(hub).find("[SetOfInstruments_S3]\r\nBaseIndicator=SBER\r\n"), std::string::npos);
    // Refused with 16: the model keeps the set as it was.
    MDL_SetOfDependentInstruments again = Set("S3", "VTBR");
    EXPECT_EQ(hub.AddSetWithDependentPricesToGlobal(&again), MDL_ALREADY_EXISTS);
    // The set is looked up afresh and the earlier pointer is not reused, as edits have been made
    // in between.
    EXPECT_EQ(hub.SetModel().GetSetOfInstruments("S3")->GetBaseIndicator(), "SBER");
    // A set only the model holds is dropped by the removal the file refuses.
    hub.SetModel().AddSetOfInstruments("S9");
    EXPECT_EQ(hub.RemoveSetWithDependentPricesFromGlobal("S9"), MDL_NOT_FOUND);
    EXPECT_EQ(hub.SetModel().GetSetOfInstruments("S9"), nullptr);
    ASSERT_EQ(hub.RemoveSetWithDependentPricesFromGlobal("S3"), MDL_OK);
    EXPECT_EQ(hub.SetModel().GetSetOfInstruments("S3"), nullptr);
    // A replaced set keeps only its base indicator, in the model as well.
    MDL_SetOfDependentInstruments replaced = Set("S1", "MOEX");
    // Replacing S1 drops GAZP and the coefficient 20 along with the old base, which the two
    // not-found answers below confirm.
    ASSERT_EQ(hub.SetGroupWithDependentPricesToGlobal(&replaced), MDL_OK);
    MDL_Array<MDL_InstrumentOfDependentSet>* members = nullptr;
    EXPECT_EQ(hub.GetInstrumentListFromSetWithDependentPricesGlobal("S1", &members), MDL_NOT_FOUND);
    double coefficient = 0;
    EXPECT_EQ(hub.GetThresMarginCoeffFromSetWithDependentPricesGlobal("S1", &coefficient), MDL_NOT_FOUND);
    MDL_SetOfDependentInstruments own = Set("S5", "EUR");
    ASSERT_EQ(hub.AddSetWithDependentPricesToMarginTemplate("T1", &own), MDL_OK);
    EXPECT_NE(hub.SetModel().GetSetOfInstrumentsByTemplate("T1", "S5"), nullptr);
    // The listing puts the added S5 ahead of TS, and the search depends on that order.
    ExpectAnswersReadBack(hub, "S5<EUR>TS<SI>");
}

TEST(StorageHubSets, NamesThatFillTheirFieldsAreTooLong)
{
    TStorageHub hub{std::string(kLibrary)};
    const std::string longName(256, 'A');
    MDL_SetOfDependentInstruments set = Set(longName, "SBER");
    EXPECT_EQ(hub.AddSetWithDependentPricesToGlobal(&set), MDL_NAME_TOO_LONG);
    EXPECT_EQ(hub.RemoveSetWithDependentPricesFromGlobal(longName.c_str()), MDL_NAME_TOO_LONG);
    EXPECT_EQ(hub.SetDerivativesAutoInclusionToSetWithDependentPricesGlobal(longName.c_str(), true), MDL_NAME_TOO_LONG);
    // An underscore is refused by the members that check set names, not by
    // the automatic inclusion, which finds no such section.
    EXPECT_EQ(hub.RemoveSetWithDependentPricesFromGlobal("S_1"), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.SetDerivativesAutoInclusionToSetWithDependentPricesGlobal("S_1", true), MDL_NOT_FOUND);
    MDL_InstrumentOfDependentSet unterminated{};
    // Fills the whole field so that no terminator is left, which Instrument would not do. The rate
    // and trend are valid, so the code is the only ground for refusal.
    std::memset(unterminated.name, 'A', sizeof unterminated.name);
    unterminated.risk = 0.5;
    unterminated.trend = 1;
    EXPECT_EQ(hub.AddInstrumentToSetWithDependentPricesGlobal("S1", &unterminated), MDL_SECURITY_CODE_TOO_LONG);
    // A refused list must leave the file untouched. S1 still holds GAZP here, and clearing the old
    // members before checking the new ones would show up as a changed text.
    const std::string before = Saved(hub);
    MDL_Array<MDL_InstrumentOfDependentSet> list{1, &unterminated};
    EXPECT_EQ(hub.SetInstrumentListToSetWithDependentPricesGlobal("S1", &list), MDL_SECURITY_CODE_TOO_LONG);
    EXPECT_EQ(Saved(hub), before);
}

TEST(StorageHubSets, TheSetsOfAClientTakeTheFirmWideValuesTheyLeaveOut)
{
    const std::string text = std::string(kLibrary) + "[SetOfInstruments_S4]\nBaseIndicator=VTBR\n"
                                                     "VolatilityChangeScenarios=,30\n";
    TStorageHub hub(text);
    const auto sets = hub.GetEffectiveSetOfInstrumentsByClient("NOBODY", -1, nullptr);
    // NOBODY belongs to no template and the general flag is 1, so the global sets S1, S2 and S4
    // apply. The size is asserted first because at() throws for a missing key.
    ASSERT_EQ(sets.size(), 3u);
    // S1 has its own coefficient and one scenario of its own.
    EXPECT_DOUBLE_EQ(sets.at("S1").GetThresMarginCoeff(), 20);
    // S1 gives ",25" and the firm-wide pair is ",30", so neither has a first scenario and 100
    // takes its place. The set's own 25 wins over 30: each half of the pair is filled separately.
    EXPECT_EQ(sets.at("S1").GetVolatilityChangeScenariosSettings(), (std::pair<double, double>{100, 25}));
    // S2 leaves everything out: the firm-wide coefficient and pair.
    EXPECT_DOUBLE_EQ(sets.at("S2").GetThresMarginCoeff(), 50);
    EXPECT_EQ(sets.at("S2").GetVolatilityChangeScenariosSettings(), (std::pair<double, double>{100, 30}));
    // S4: coefficient -1 and scenarios (-1, 30).
    EXPECT_DOUBLE_EQ(sets.at("S4").GetThresMarginCoeff(), 50);
    EXPECT_EQ(sets.at("S4").GetVolatilityChangeScenariosSettings(), (std::pair<double, double>{100, 30}));
    // The model itself keeps its values.
    EXPECT_DOUBLE_EQ(hub.SetModel().GetSetOfInstruments("S4")->GetThresMarginCoeff(), -1);
    // A client of template T1 gets the template's sets.
    const auto own = hub.GetEffectiveSetOfInstrumentsByClient("C1", -1, nullptr);
    // The global sets are not mixed in: one entry, keyed by the set's name without the template's.
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own.begin()->first, "TS");
}

TEST(StorageHubSets, TheFirmWideCoefficientSectionIsWrittenOnlyWhereItIsRead)
{
    TStorageHub without{std::string(kLibrary)};
    EXPECT_EQ(Saved(without).find("[ThresMarginCoeff]"), std::string::npos);
    // The section starts with 70 while [General] says 50, and the save writes 50 into it, so
    // [General] decides. The section [Z] after it checks that the rewrite leaves what follows
    // intact.
    TStorageHub with{std::string(kLibrary) + "[ThresMarginCoeff]\nThresMarginCoeff=70\n[Z]\nA=1\n"};
    const std::string saved = Saved(with);
    EXPECT_NE(saved.find("[ThresMarginCoeff]\r\nThresMarginCoeff=50\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[Z]\r\nA=1\r\n"), std::string::npos) << saved;
    ASSERT_EQ(with.SetThresMarginCoeffToGlobal(12.5), MDL_OK);
    TStorageHub reloaded{Saved(with)};
    double coefficient = 0;
    ASSERT_EQ(reloaded.GetThresMarginCoeffFromGlobal(&coefficient), MDL_OK);
    EXPECT_DOUBLE_EQ(coefficient, 12.5);
    EXPECT_EQ(Saved(reloaded), Saved(with));
}

TEST(StorageHubSets, AnAttachedModelIsTheOneKeptInStep)
{
    TStorageHub hub{std::string(kLibrary)};
    DL::Storage model(hub.GetOldParserPointer());
    // The hub receives the address of a local object and so cannot own it; the model has to stay
    // alive for as long as the hub is used to edit or query sets.
    hub.AttachSetModel(&model);
    ASSERT_EQ(hub.SetDerivativesAutoInclusionToSetWithDependentPricesMarginTemplate("T1", "TS", true), MDL_OK);
    EXPECT_TRUE(model.GetSetOfInstrumentsByTemplate("T1", "TS")->GetDerivativesAutoInclusion());
    bool flag = false;
    ASSERT_EQ(hub.GetDerivativesAutoInclusionFromSetWithDependentPricesMarginTemplate("T1", "TS", &flag), MDL_OK);
    EXPECT_TRUE(flag);
    // This call takes the set name first and the template second, the reverse of the other
    // template calls here. Both are plain strings, so the compiler does not catch a swap.
    ASSERT_EQ(hub.SetVolatilityChangeScenariosToSetWithDependentPricesMarginTemplate("TS", "T1", {-1, 20}), MDL_OK);
    EXPECT_EQ(model.GetSetOfInstrumentsByTemplate("T1", "TS")->GetVolatilityChangeScenariosSettings(),
              (std::pair<double, double>{-1, 20}));
    ASSERT_EQ(hub.RemoveSetWithDependentPricesFromMarginTemplate("T1", "TS"), MDL_OK);
    EXPECT_EQ(model.GetSetOfInstrumentsByTemplate("T1", "TS"), nullptr);
    // The set a client of the template uses goes with it.
    EXPECT_TRUE(hub.GetEffectiveSetOfInstrumentsByClient("C1", -1, nullptr).empty());
}

TEST(StorageHubSets, ClientsWithoutATemplateFollowTheGeneralFlagAtOnce)
{
    TStorageHub hub{std::string(kLibrary)};
    EXPECT_EQ(hub.GetEffectiveSetOfInstrumentsByClient("NOBODY", -1, nullptr).size(), 2u);
    ASSERT_EQ(hub.SetUseSetsForNonTemplateClientsToGlobal(false), MDL_OK);
    EXPECT_TRUE(hub.GetEffectiveSetOfInstrumentsByClient("NOBODY", -1, nullptr).empty());
    // Starts as true so that the false read below must come from the call.
    bool flag = true;
    ASSERT_EQ(hub.GetUseSetsForNonTemplateClientsFromGlobal(&flag), MDL_OK);
    EXPECT_FALSE(flag);
    TStorageHub reloaded{Saved(hub)};
    EXPECT_TRUE(reloaded.GetEffectiveSetOfInstrumentsByClient("NOBODY", -1, nullptr).empty());
    ASSERT_EQ(hub.SetUseSetsForNonTemplateClientsToGlobal(true), MDL_OK);
    // Both sets return, so switching the flag off only hid them and removed nothing.
    EXPECT_EQ(hub.GetEffectiveSetOfInstrumentsByClient("NOBODY", -1, nullptr).size(), 2u);
}
} // namespace
