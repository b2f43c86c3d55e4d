// A firm's storage over real library texts: the typed model follows the
// template, flag and set edits the hub accepts and keeps what it refuses;
// a margin template's rename checks both names first and takes the
// template's sets along in the file and in the model; the engine queries
// give their neutral answers for missing codes, copies of the records the
// hub reuses and the base currency; the counterparty checks read the list
// in force and refuse what they cannot ask.
#include "FirmManager.h"

#include "DateTime.h"
#include "EmptyValues.h"
#include "SettingTypes.h"
#include "StorageHub.h"
#include "TCommScaleParser.h"
#include "TIniSettingCacheClientComm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
using DL::TClientSettingsData;
using DL::TInfoStorage;

const char kLibrary[] = "[General]\n"
                        "UseSetsForNonTemplateClients=1\n"
                        "ThresMarginCoeff=50\n"
                        "VolatilityChangeScenarios=,40\n"
                        "[SetOfInstruments_S2]\n"
                        "BaseIndicator=RTSI\n"
                        "[SetOfInstruments_S4]\n"
                        "BaseIndicator=VTBR\n"
                        "VolatilityChangeScenarios=,30\n"
                        "[clT1_Margin_Template]\n"
                        "Clients=C1\n"
                        "[clT1_SetOfInstruments_TS_Template]\n"
                        "BaseIndicator=SI\n"
                        "USD=RelativeRiskRate<0.75>,DependencyTrend<-1>\n"
                        "[clT2_Margin_Template]\n"
                        "Clients=C2\n";

std::string Saved(TInfoStorage& storage)
{
    char* text = nullptr;
    EXPECT_EQ(storage.SaveSettingsToMemory(&text), MDL_OK);
    const std::string saved = text == nullptr ? std::string() : std::string(text);
    EXPECT_EQ(storage.FreeMemory(reinterpret_cast<void**>(&text)), MDL_OK);
    return saved;
}

bool Holds(const std::string& saved, const std::string& line)
{
    return saved.find(line + "\r\n") != std::string::npos;
}

MDL_SetOfDependentInstruments Set(const char* name, const char* base)
{
    MDL_SetOfDependentInstruments set{};
    std::strncpy(set.name, name, sizeof set.name - 1);
    std::strncpy(set.baseAsset, base, sizeof set.baseAsset - 1);
    return set;
}

TClientSettingsData Context(TInfoStorage& storage, const char* client)
{
    return storage.Hub().GetClientSettingsData(client, 1, std::nullopt, 0);
}

// The model's sets of a template and the sets a client of it gets, as
// text, so that two storages can be compared.
std::string TemplateSets(TInfoStorage& storage, const std::string& templateName, const char* client)
{
    std::string text;
    for (const auto& [name, set] : storage.GetSetOfInstrumentsByTemplate(templateName))
        text += name + "<" + set.GetBaseIndicator() + ">";
    text += " |";
    for (const auto& [name, set] : storage.GetEffectiveSetOfInstrumentsByClient(client, -1, nullptr))
        text += " " + name;
    return text;
}
} // namespace

TEST(Facade, ASetComesAndGoesInTheFileAndTheModelTogether)
{
    TInfoStorage storage(std::string(kLibrary), true);
    MDL_SetOfDependentInstruments s1 = Set("S1", "SBER");
    ASSERT_EQ(storage.AddSetWithDependentPricesToGlobal(&s1), MDL_OK);
    EXPECT_TRUE(Holds(Saved(storage), "[SetOfInstruments_S1]"));
    ASSERT_NE(storage.GetSetOfInstruments("S1"), nullptr);
    EXPECT_EQ(storage.GetSetOfInstruments("S1")->GetBaseIndicator(), "SBER");

    // Refused because the set is there: the model keeps it as it was.
    MDL_SetOfDependentInstruments again = Set("S1", "VTBR");
    EXPECT_EQ(storage.AddSetWithDependentPricesToGlobal(&again), MDL_ALREADY_EXISTS);
    EXPECT_EQ(storage.GetSetOfInstruments("S1")->GetBaseIndicator(), "SBER");

    // A set only the model holds: the file has no section to remove, and
    // the model no longer holds it either.
    storage.AddSetOfInstruments("S9");
    ASSERT_NE(storage.GetSetOfInstruments("S9"), nullptr);
    const std::string before = Saved(storage);
    EXPECT_EQ(storage.RemoveSetWithDependentPricesFromGlobal("S9"), MDL_NOT_FOUND);
    EXPECT_EQ(storage.GetSetOfInstruments("S9"), nullptr);
    EXPECT_EQ(Saved(storage), before);
}

TEST(Facade, ARefusedRenameOfAMarginTemplateChangesNothing)
{
    struct Case
    {
        const char* from;
        const char* to;
        int32_t code;
    };
    const Case cases[] = {
        {"T1", "", MDL_INVALID_ARGUMENT},
        {"", "T3", MDL_INVALID_ARGUMENT},
        {nullptr, "T3", MDL_INVALID_ARGUMENT},
        {"T1", nullptr, MDL_INVALID_ARGUMENT},
        {"T1", "ABCDEFGHIJKLM", MDL_TEMPLATE_CODE_TOO_LONG},
        {"ABCDEFGHIJKLM", "T3", MDL_TEMPLATE_CODE_TOO_LONG},
        {"T1", "T2", MDL_ALREADY_EXISTS},
        {"NONE", "T3", MDL_TEMPLATE_MISSING},
        {"T1", "T;3", MDL_INVALID_ARGUMENT},
    };
    TInfoStorage storage(std::string(kLibrary), true);
    const std::string saved = Saved(storage);
    const std::string sets = TemplateSets(storage, "T1", "C1");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.from == nullptr ? "null" : c.from) + " to " + (c.to == nullptr ? "null" : c.to));
        EXPECT_EQ(storage.RenameMarginTemplate(c.from, c.to), c.code);
        EXPECT_EQ(Saved(storage), saved);
        EXPECT_EQ(TemplateSets(storage, "T1", "C1"), sets);
    }
    EXPECT_EQ(sets, "TS<SI> | TS");
    // The function layer of a firm without a library answers 2.
    EXPECT_EQ(MDL_RenameMarginTemplate("NO-SUCH-FIRM", "T1", "T3"), MDL_NO_FIRM_LIBRARY);
}

TEST(Facade, ARenamedMarginTemplateTakesItsSetsAlongInTheFileAndTheModel)
{
    // The second set has a base indicator too long for the model to read;
    // its section belongs to the template all the same.
    TInfoStorage storage(std::string(kLibrary) + "[clT1_SetOfInstruments_BAD_Template]\nBaseIndicator=ABCDEFGHIJKLMN\n",
                         true);
    ASSERT_EQ(storage.RenameMarginTemplate("T1", "T3"), MDL_OK);
    const std::string saved = Saved(storage);
    for (const char* line :
         {"[clT3_Margin_Template]", "[clT3_SetOfInstruments_TS_Template]", "[clT3_SetOfInstruments_BAD_Template]"})
        EXPECT_TRUE(Holds(saved, line)) << line << "\n" << saved;
    EXPECT_EQ(saved.find("clT1_"), std::string::npos) << saved;

    // The model answers under the new name at once, as a library read from
    // the saved text does.
    EXPECT_EQ(TemplateSets(storage, "T3", "C1"), "TS<SI> | TS");
    EXPECT_EQ(TemplateSets(storage, "T1", "C1"), " | TS");
    EXPECT_NE(storage.GetMarginTemplate("C1", -1, nullptr), nullptr);
    TInfoStorage reloaded(saved, true);
    EXPECT_EQ(TemplateSets(reloaded, "T3", "C1"), TemplateSets(storage, "T3", "C1"));
    EXPECT_EQ(Saved(reloaded), saved);
}

TEST(Facade, MarginTemplatesAndTheirFlagsInTheModelFollowTheAcceptedEdits)
{
    TInfoStorage storage(std::string(kLibrary), true);
    DL::Storage& model = *storage.Model();
    ASSERT_EQ(storage.AddMarginTemplate("X"), MDL_OK);
    EXPECT_NE(model.GetMarginTemplateByName("X"), nullptr);
    EXPECT_EQ(storage.AddMarginTemplate("T1"), MDL_ALREADY_EXISTS);
    ASSERT_EQ(storage.RemoveMarginTemplate("X"), MDL_OK);
    EXPECT_EQ(model.GetMarginTemplateByName("X"), nullptr);
    EXPECT_EQ(storage.RemoveMarginTemplate("X"), MDL_TEMPLATE_MISSING);
    EXPECT_NE(model.GetMarginTemplateByName("T1"), nullptr);

    struct Flag
    {
        const char* name;
        std::function<int32_t(const char*, bool)> set;
        SettingTypeFlag flag;
    };
    const Flag flags[] = {
        {"HighRiskLevelClients",
         [&](const char* t, bool v) { return storage.SetHighRiskLevelClientsToMarginTemplate(t, v); },
         SettingTypeFlag::HighRiskLevelClients},
        {"UseGlobalSets",
         [&](const char* t, bool v) { return storage.SetUseGlobalSetsInMarginCalculationToMarginTemplate(t, v); },
         SettingTypeFlag::UseGlobalSets},
        {"FuturesDiscountFromCollateralAmount",
         [&](const char* t, bool v) { return storage.SetFuturesDiscountFromCollateralAmountToMarginTemplate(t, v); },
         SettingTypeFlag::TemplateFuturesDiscountFromCollateralAmount},
    };
    for (const Flag& f : flags)
    {
        SCOPED_TRACE(f.name);
        for (bool value : {true, false, true})
        {
            ASSERT_EQ(f.set("t1", value), MDL_OK);
            EXPECT_EQ(model.GetMarginTemplateByName("T1")->GetFlag(f.flag), value);
            // A library read from the saved text holds the same.
            TInfoStorage reloaded(Saved(storage), true);
            EXPECT_EQ(reloaded.Model()->GetMarginTemplateByName("T1")->GetFlag(f.flag), value);
        }
    }
    // The discount flag of a client of the template follows at once.
    EXPECT_TRUE(model.GetEffectiveFuturesDiscountFromCollateralAmount("C1", -1, nullptr));
    // Refused: the model keeps its flag.
    EXPECT_EQ(storage.SetFuturesDiscountFromCollateralAmountToMarginTemplate("", false), MDL_INVALID_ARGUMENT);
    EXPECT_TRUE(
        model.GetMarginTemplateByName("T1")->GetFlag(SettingTypeFlag::TemplateFuturesDiscountFromCollateralAmount));

    EXPECT_FALSE(model.GetEffectiveFuturesDiscountFromCollateralAmount("NOBODY", -1, nullptr));
    ASSERT_EQ(storage.SetFuturesDiscountFromCollateralAmountToGlobal(true), MDL_OK);
    EXPECT_TRUE(storage.GetGeneralSection().GetFlag(SettingTypeFlag::GeneralFuturesDiscountFromCollateralAmount));
    EXPECT_TRUE(model.GetEffectiveFuturesDiscountFromCollateralAmount("NOBODY", -1, nullptr));
    TInfoStorage reloaded(Saved(storage), true);
    EXPECT_TRUE(reloaded.GetGeneralSection().GetFlag(SettingTypeFlag::GeneralFuturesDiscountFromCollateralAmount));
}

TEST(Facade, TheSetsOfAClientTakeTheFirmWideValuesTheyLeaveOut)
{
    TInfoStorage storage(std::string(kLibrary) + "[SetOfInstruments_S5]\nBaseIndicator=GAZP\n"
                                                 "ThresMarginCoeff=20\nVolatilityChangeScenarios=,\n",
                         true);
    const auto sets = storage.GetEffectiveSetOfInstrumentsByClient("NOBODY", -1, nullptr);
    ASSERT_EQ(sets.count("S4"), 1u);
    // Coefficient -1 and scenarios (-1, 30).
    EXPECT_DOUBLE_EQ(sets.at("S4").GetThresMarginCoeff(), 50);
    EXPECT_EQ(sets.at("S4").GetVolatilityChangeScenariosSettings(), (std::pair<double, double>{100, 30}));
    // Scenarios (-1, -1): the firm-wide pair, which reads (100, 40); its
    // own coefficient stays.
    EXPECT_DOUBLE_EQ(sets.at("S5").GetThresMarginCoeff(), 20);
    EXPECT_EQ(sets.at("S5").GetVolatilityChangeScenariosSettings(), (std::pair<double, double>{100, 40}));
    // The model keeps its own values.
    EXPECT_DOUBLE_EQ(storage.GetSetOfInstruments("S4")->GetThresMarginCoeff(), -1);
}

TEST(Facade, MissingCodesGetTheNeutralAnswerWithoutTheHub)
{
    TInfoStorage storage(std::string("[AddMultiCurrency]\nMC1=USD,EUR\n[AddREPOBoards]\nT1=R1,K1\n"
                                     "[AddLockedBoards]\nT1=L1\n[AddNonMarginalBoard]\nTQBR=EQNL,EQ*\n"),
                         true);
    TClientSettingsData context = Context(storage, "C1");
    const std::set<std::string> multi{"EUR", "USD"};
    EXPECT_EQ(storage.AddMultiCurrency("C1", "MC1", context), multi);
    // The first code is only looked at.
    EXPECT_EQ(&storage.AddMultiCurrency(nullptr, "MC1", context), &DL::emptySgSet);
    EXPECT_EQ(&storage.AddMultiCurrency("C1", "", context), &DL::emptySgSet);
    EXPECT_EQ(&storage.AddMultiCurrency("C1", nullptr, context), &DL::emptySgSet);

    EXPECT_EQ(storage.GetAddREPOBoards("T1"), (std::set<std::string>{"K1", "R1"}));
    EXPECT_EQ(storage.GetAddLockedBoards("T1"), (std::set<std::string>{"L1"}));
    for (const char* board : {static_cast<const char*>(nullptr), "", "T9"})
    {
        SCOPED_TRACE(board == nullptr ? "null" : board);
        EXPECT_TRUE(storage.GetAddREPOBoards(board).empty());
        EXPECT_TRUE(storage.GetAddLockedBoards(board).empty());
        EXPECT_TRUE(storage.GetAddZadolgBoards(board).empty());
        EXPECT_FALSE(storage.IsAddREPOBoards(board, "R1"));
        EXPECT_FALSE(storage.IsAddREPOBoards("T1", board));
        EXPECT_FALSE(storage.IsInCurrBoards(context, board));
        EXPECT_FALSE(storage.IsClassWithTradeCurrency(board));
        EXPECT_EQ(storage.GetSubBroker(board), nullptr);
        EXPECT_EQ(storage.GetAddNonMarginalBoard(board), nullptr);
    }
    EXPECT_TRUE(storage.IsAddREPOBoards("T1", "R1"));
    ASSERT_NE(storage.GetAddNonMarginalBoard("TQBR"), nullptr);
    EXPECT_EQ(*storage.GetAddNonMarginalBoard("TQBR"), (std::set<std::string>{"EQNL"}));
}

TEST(Facade, TheAnswersTheHubKeepsInOneRecordAreCopiesALaterCallLeavesAlone)
{
    const std::string library = "[General]\nUseCommissionScale=1\n[CommissionScale]\n0=0.1\n1000=0.05\n"
                                "[clC1]\nCommissionType=3\nRepoBroker=0.2\nEQBR_FIXED=0.3\n"
                                "[u5]\nCommission=1\n[u2]\nCommission=2\n";
    const auto commission = [](const DL::TClientCommSettings& record)
    {
        return std::to_string(record.m_commissionType) + " " + std::to_string(record.m_brokerCommission) + " " +
               std::to_string(record.m_hasClassCommissions) + " " + record.m_scaleBoard;
    };
    TInfoStorage fresh(library, true);
    TClientSettingsData freshContext = Context(fresh, "C1");
    const std::string asked = commission(fresh.ClientCommSettings(freshContext, "C1", "EQBR", {"EQBR"}, false));

    TInfoStorage storage(library, true);
    TClientSettingsData context = Context(storage, "C1");
    const DL::TBoardListForIteration boards = storage.CommissionScaleBoards(context, "TQBR", nullptr, "C1");
    EXPECT_TRUE(boards.m_secondFlag);
    EXPECT_EQ(boards.m_list, (std::vector<int32_t>{2, 5}));
    const int32_t kind = boards.m_kind;
    EXPECT_NE(kind, 0);
    const DL::TClientCommSettings fixed = storage.ClientCommSettings(context, "C1", "EQBR", {"EQBR"}, false);
    const DL::TClientCommSettings other = storage.ClientCommSettings(context, "C1", "TQBR", {"TQBR"}, false);
    // The two questions have different answers, and the first copy still
    // holds what the first question answered.
    EXPECT_NE(commission(other), commission(fixed));
    EXPECT_EQ(commission(fixed), asked);
    TClientSettingsData elsewhere = Context(storage, "C9");
    const DL::TBoardListForIteration none = storage.CommissionScaleBoards(elsewhere, "SMAL", "NONE", "C9");
    // A client without a REPO commission of its own.
    EXPECT_FALSE(none.m_secondFlag);
    EXPECT_TRUE(boards.m_secondFlag);
    EXPECT_EQ(boards.m_kind, kind);
}

TEST(Facade, TheBaseCurrencyIsTheMainCurrencyOfTheModelsGeneralSection)
{
    struct Case
    {
        const char* library;
        const char* base;
    };
    const Case cases[] = {
        {"[General]\nBaseCurrency=USD\n", "USD"},
        // The default "RUB" and "RUR" are the main rouble code.
        {"[General]\n", "SUR"},
        {"[General]\nBaseCurrency=RUR\n", "SUR"},
        // A substitute currency gives way to its main one.
        {"[General]\nBaseCurrency=RUB2\n[SubstitutableCurrencies]\nSUR=RUB2,RUB3\n", "SUR"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.library);
        TInfoStorage storage(std::string(c.library), true);
        EXPECT_EQ(storage.GetBaseCurrWithSubstCurr(), c.base);
    }
    TInfoStorage storage(std::string("[SubstitutableCurrencies]\nUSD=USD1\n"), true);
    EXPECT_EQ(storage.GetMainCurrWithSubstCurr("USD1"), "USD");
    EXPECT_EQ(storage.GetMainCurrWithSubstCurr("RUB"), "SUR");
    EXPECT_EQ(storage.GetMainCurrWithSubstCurr("EUR"), "EUR");
}

TEST(Facade, ACounterpartyAndSettlementCurrencyProhibitionIsReadFromTheListInForce)
{
    TInfoStorage storage(
        std::string("[ProhibitedCPAndSettlementCurrency]\n"
                    "CP_CP1_SettlementCurrency_USD_ClassList_TQBR=SBER\n"
                    "CP_CP2_SettlementCurrency_EUR_ClassList_EQBR,TQBR=\n"
                    "[Soft_ProhibitedCPAndSettlementCurrency]\n"
                    "CP_CP3_SettlementCurrency_USD_ClassList_TQBR=\n"
                    "[clT1_Restriction_Template]\nClients=C1\n"
                    "[clT2_Restriction_Template]\nClients=C2\n"
                    "ProhibitedCPAndSettlementCurrency_CP_CP9_SettlementCurrency_USD_ClassList_TQBR=\n"),
        true);
    struct Case
    {
        const char* client;
        const char* classCode;
        const char* secCode;
        const char* currency;
        const char* partner;
        int scope;
        bool prohibited;
    };
    const Case cases[] = {
        {"NOBODY", "TQBR", "SBER", "USD", "CP1", 0, true},
        {"NOBODY", "TQBR", "GAZP", "USD", "CP1", 0, false},
        {"NOBODY", "TQBR", "SBER", "EUR", "CP1", 0, false},
        // An entry without instruments holds for every security.
        {"NOBODY", "EQBR", "ANY", "EUR", "CP2", 0, true},
        {"NOBODY", "TQBR", "SBER", "USD", "CP1", 1, false},
        {"NOBODY", "TQBR", "GAZP", "USD", "CP3", 1, true},
        // A template without a list of its own: the firm-wide list.
        {"C1", "TQBR", "SBER", "USD", "CP1", 0, true},
        // A template's own list replaces the firm-wide one for its scope.
        {"C2", "TQBR", "SBER", "USD", "CP1", 0, false},
        {"C2", "TQBR", "SBER", "USD", "CP9", 0, true},
        {"C2", "TQBR", "GAZP", "USD", "CP3", 1, true},
        // An empty code matches no entry.
        {"NOBODY", "TQBR", "SBER", "USD", "", 0, false},
        // A question that cannot be asked is refused.
        {"NOBODY", nullptr, "SBER", "USD", "CP1", 0, true},
        {"NOBODY", "TQBR", nullptr, "USD", "CP1", 0, true},
        {"NOBODY", "TQBR", "GAZP", nullptr, "CP1", 0, true},
        {"NOBODY", "TQBR", "GAZP", "USD", nullptr, 0, true},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(row++);
        TClientSettingsData context = Context(storage, c.client);
        EXPECT_EQ(storage.Hub().CheckProhibitedCPAndSettlementCurrencySettings(context, c.classCode, c.secCode,
                                                                               c.currency, c.partner, c.scope),
                  c.prohibited);
    }
}

TEST(Facade, ARepoTermWithAPartnerIsCheckedAgainstTheListInForce)
{
    TInfoStorage storage(
        std::string("[RestrictREPOWithCPBasedOnTerm]\n"
                    "CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=30\n"
                    "CP_CP1_SettlementCurrency_USD_FaceValueCurrency_USD_ClassList_EQRP=7\n"
                    "[clT2_Restriction_Template]\nClients=C2\n"
                    "RestrictREPOWithCPBasedOnTerm_CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_"
                    "ClassList_EQRP=3\n"),
        true);
    struct Case
    {
        const char* client;
        const char* classCode;
        const char* faceValue;
        short term;
        const char* currency;
        const char* partner;
        bool withOut;
        bool restricted;
        short maxTerm;
    };
    constexpr short kUntouched = 999;
    const Case cases[] = {
        {"NOBODY", "EQRP", "SUR", 31, "SUR", "CP1", true, true, 30},
        {"NOBODY", "EQRP", "SUR", 30, "SUR", "CP1", true, false, kUntouched},
        {"NOBODY", "EQRP", "USD", 8, "USD", "CP1", true, true, 7},
        {"NOBODY", "EQRP", "SUR", 31, "SUR", "CP2", true, false, kUntouched},
        {"C2", "EQRP", "SUR", 4, "SUR", "CP1", true, true, 3},
        {"C2", "EQRP", "USD", 8, "USD", "CP1", true, false, kUntouched},
        // A null settlement currency is an empty one: no entry matches.
        {"NOBODY", "EQRP", "SUR", 31, nullptr, "CP1", true, false, kUntouched},
        // Questions that cannot be asked are refused, the out untouched.
        {"NOBODY", "EQRP", "SUR", -1, "SUR", "CP1", true, true, kUntouched},
        {"NOBODY", nullptr, "SUR", 31, "SUR", "CP1", true, true, kUntouched},
        {"NOBODY", "EQRP", nullptr, 31, "SUR", "CP1", true, true, kUntouched},
        {"NOBODY", "EQRP", "SUR", 31, "SUR", nullptr, true, true, kUntouched},
        {"NOBODY", "EQRP", "SUR", 31, "SUR", "CP1", false, true, kUntouched},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(row++);
        TClientSettingsData context = Context(storage, c.client);
        short maxTerm = kUntouched;
        EXPECT_EQ(storage.Hub().CheckRestrictREPOWithCPBasedOnTermSettings(context, c.classCode, c.faceValue, c.term,
                                                                           c.currency, c.partner, 0,
                                                                           c.withOut ? &maxTerm : nullptr),
                  c.restricted);
        EXPECT_EQ(maxTerm, c.maxTerm);
    }
}

TEST(Facade, TheSecondPartOfARepoIsTheFreeFunctionsValue)
{
    TInfoStorage storage(std::string("[General]\n"), true);
    DL::TRepoParams params{};
    params.rate = 10;
    params.basis = 4;
    params.term = 30;
    EXPECT_DOUBLE_EQ(storage.CalcSecondPartRepoValue(1000, params), DL::CalcSecondPartRepoValue(1000, params));
}

TEST(Facade, AStorageWithoutAModelAnswersFromTheModelTheHubKeepsForItsSets)
{
    TInfoStorage storage(std::string(kLibrary), false);
    ASSERT_EQ(storage.Model(), nullptr);
    ASSERT_EQ(storage.AddMarginTemplate("X"), MDL_OK);
    MDL_SetOfDependentInstruments own = Set("S7", "EUR");
    ASSERT_EQ(storage.AddSetWithDependentPricesToMarginTemplate("X", &own), MDL_OK);
    EXPECT_NE(storage.GetSetOfInstrumentsByTemplate("X", "S7"), nullptr);
    ASSERT_EQ(storage.RenameMarginTemplate("X", "Y"), MDL_OK);
    EXPECT_EQ(storage.GetSetOfInstrumentsByTemplate("X", "S7"), nullptr);
    EXPECT_NE(storage.GetSetOfInstrumentsByTemplate("Y", "S7"), nullptr);
    EXPECT_TRUE(Holds(Saved(storage), "[clY_SetOfInstruments_S7_Template]"));
}
