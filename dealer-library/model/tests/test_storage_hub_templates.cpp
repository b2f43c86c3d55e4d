// Templates of the storage hub over real library texts: what the case table
// cannot show — whole sections after an add, the caches and look-ups that
// must follow every edit, moves that a target refuses, identifiers, and the
// save-load-save identity after edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StorageHub.h"
#include "TIniSettingCache.h"

namespace
{
using DL::TStorageHub;

const char kLibrary[] = "[General]\n"
                        "LimitKinds=0,1,2\n"
                        "[clA_Client_Template]\n"
                        "Clients=C1,C2\n"
                        "IncludeClientsWithLeverage=2.5\n"
                        "[clA_CommissionScale_Template]\n"
                        "Clients=C1,C2\n"
                        "[clB_Client_Template]\n"
                        "Clients=C3\n"
                        "[cl125_Client_Template]\n"
                        "Clients=\n"
                        "TemplateDescription=Profile one\n"
                        "[clM1_Margin_Template]\n"
                        "Clients=C5\n"
                        "IncludeClientsWithLeverage=3\n"
                        "[clM1_Margin_Template_LimitKind_1]\n"
                        "Clients=C5\n"
                        "IncludeClientsWithLeverage=3\n"
                        "[clM2_Margin_Template]\n"
                        "Clients=\n";

std::string Saved(TStorageHub& hub)
{
    std::string text;
    std::string error;
    EXPECT_TRUE(hub.RenderLibrary(text, &error)) << error;
    return text;
}

const DL::TSettingsSection* Section(TStorageHub& hub, const std::string& name)
{
    return hub.GetOldParserPointer()->SectionOf(name);
}

std::string TemplateOf(TStorageHub& hub, const char* client)
{
    char* name = nullptr;
    return hub.GetClientTemplateNameByClientCode(client, &name) == MDL_OK ? std::string(name) : std::string("-");
}

std::vector<std::string> Codes(const MDL_Array<char*>* list)
{
    std::vector<std::string> codes;
    for (uint64_t i = 0; list != nullptr && i < list->count; ++i)
        codes.emplace_back(list->items[i]);
    return codes;
}

void ExpectSaveLoadSave(TStorageHub& hub)
{
    const std::string first = Saved(hub);
    TStorageHub again(first);
    EXPECT_EQ(Saved(again), first);
}
} // namespace

TEST(StorageHubTemplates, AMarginTemplateGetsASectionForEveryLimitKindHoldingOnlyClients)
{
    TStorageHub hub{std::string(kLibrary)};
    ASSERT_EQ(hub.AddMarginTemplate("X"), MDL_OK);
    const DL::TSettingsSection onlyClients{{"Clients", ""}};
    for (const char* name :
         {"clX_Margin_Template", "clX_Margin_Template_LimitKind_1", "clX_Margin_Template_LimitKind_2"})
    {
        const DL::TSettingsSection* section = Section(hub, name);
        ASSERT_NE(section, nullptr) << name;
        EXPECT_EQ(*section, onlyClients) << name;
    }
    EXPECT_EQ(Section(hub, "clX_Margin_Template_LimitKind_0"), nullptr);
    // The new template is one of the reader's margin templates at once.
    EXPECT_EQ(hub.GetOldParserPointer()->GetMarginTemplateSettings().count("X"), 1u);
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubTemplates, LookUpsFollowClientAndLeverageEdits)
{
    TStorageHub hub{std::string(kLibrary)};
    EXPECT_EQ(TemplateOf(hub, "C4"), "-");
    ASSERT_EQ(hub.AddItemToClientTemplateClients("A", "C4"), MDL_OK);
    EXPECT_EQ(TemplateOf(hub, "C4"), "A");
    // The commission-scale companion carries the same list.
    EXPECT_EQ(Section(hub, "clA_CommissionScale_Template")->at("Clients"), "C1,C2,C4");

    ASSERT_EQ(hub.MoveItemBetweenClientTemplateClients("A", "B", "C4"), MDL_OK);
    EXPECT_EQ(TemplateOf(hub, "C4"), "B");

    ASSERT_EQ(hub.AddItemToClientTemplateClients("NEW", "C9"), MDL_OK);
    EXPECT_EQ(TemplateOf(hub, "C9"), "NEW");

    const double leverages[] = {7};
    const MDL_Array<double> list{1, const_cast<double*>(leverages)};
    ASSERT_EQ(hub.SetIncludeClientsWithLeverageToClientTemplate("B", &list), MDL_OK);
    char* name = nullptr;
    ASSERT_EQ(hub.GetClientTemplateNameByLeverage(7, &name), MDL_OK);
    EXPECT_STREQ(name, "B");

    ASSERT_EQ(hub.RenameClientTemplate("B", "C"), MDL_OK);
    EXPECT_EQ(TemplateOf(hub, "C3"), "C");
    ASSERT_EQ(hub.GetClientTemplateNameByLeverage(7, &name), MDL_OK);
    EXPECT_STREQ(name, "C");

    // The margin templates' index by client follows a move as well.
    ASSERT_EQ(hub.MoveItemBetweenMarginTemplateClients("M1", "M2", "C5"), MDL_OK);
    const auto& byClient = hub.GetOldParserPointer()->GetMarginTemplateWithClientCodeSettings();
    ASSERT_EQ(byClient.count("C5"), 1u);
    EXPECT_EQ(byClient.at("C5")->first, "M2");
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubTemplates, AMoveTheTargetRefusesLeavesTheClientInTheSource)
{
    TStorageHub hub{std::string(kLibrary)};
    // A list replaced as a whole is not checked against the other templates,
    // so C1 is now listed twice.
    char c1[] = "C1";
    char* items[] = {c1};
    const MDL_Array<char*> codes{1, items};
    ASSERT_EQ(hub.SetItemsToClientTemplateClients("125", &codes), MDL_OK);
    const std::string before = Saved(hub);
    EXPECT_EQ(hub.MoveItemBetweenClientTemplateClients("A", "B", "C1"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(Saved(hub), before);
    MDL_Array<char*>* list = nullptr;
    ASSERT_EQ(hub.GetItemsFromClientTemplateClients("A", &list), MDL_OK);
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"C1", "C2"}));
}

TEST(StorageHubTemplates, RefusedRemovalsAndRenamesChangeNothing)
{
    TStorageHub hub{std::string(kLibrary)};
    char* description = nullptr;
    ASSERT_EQ(hub.GetTemplateDescriptionFromClientTemplate("125", &description), MDL_OK);
    DL::TClientSecurityRestrictions* record = nullptr;
    ASSERT_EQ(hub.GetClientTemplateSettings("125", true, record), MDL_OK);
    const DL::TClientSecurityRestrictions* parsed = record;
    const std::string before = Saved(hub);

    EXPECT_EQ(hub.RemoveClientTemplate("NONE"), MDL_TEMPLATE_MISSING);
    EXPECT_EQ(hub.RenameClientTemplate("125", "A"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(hub.RenameClientTemplate("125", "a"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(hub.RemoveMarginTemplate("NONE"), MDL_TEMPLATE_MISSING);
    EXPECT_EQ(Saved(hub), before);
    ASSERT_EQ(hub.GetClientTemplateSettings("125", true, record), MDL_OK);
    EXPECT_EQ(record, parsed);
    ASSERT_EQ(hub.GetTemplateDescriptionFromClientTemplate("125", &description), MDL_OK);
    EXPECT_STREQ(description, "Profile one");

    // A rename that goes through carries the record and its description.
    ASSERT_EQ(hub.RenameClientTemplate("125", "126"), MDL_OK);
    ASSERT_EQ(hub.GetTemplateDescriptionFromClientTemplate("126", &description), MDL_OK);
    EXPECT_STREQ(description, "Profile one");
    EXPECT_EQ(hub.GetTemplateDescriptionFromClientTemplate("125", &description), MDL_TEMPLATE_MISSING);
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubTemplates, AnEmptyLeverageListLeavesEveryLimitKindSection)
{
    TStorageHub hub{std::string(kLibrary)};
    const MDL_Array<double> none{0, nullptr};
    ASSERT_EQ(hub.SetIncludeClientsWithLeverageToMarginTemplate("M1", &none), MDL_OK);
    EXPECT_EQ(Section(hub, "clM1_Margin_Template")->count("IncludeClientsWithLeverage"), 0u);
    EXPECT_EQ(Section(hub, "clM1_Margin_Template_LimitKind_1")->count("IncludeClientsWithLeverage"), 0u);
    EXPECT_TRUE(hub.GetOldParserPointer()->GetMarginTemplateWithLeverageSettings().empty());
}

TEST(StorageHubTemplates, DescribedTemplatesWithNumericNamesHaveIdentifiers)
{
    TStorageHub hub{std::string(kLibrary)};
    std::string name;
    std::string description;
    ASSERT_TRUE(hub.GetTemplateInfoByTemplateID(DL::ettClientTemplate, 125, name, description));
    EXPECT_EQ(name, "125");
    EXPECT_EQ(description, "Profile one");
    uint16_t ids[1] = {0};
    uint64_t count = 1;
    bool tooSmall = false;
    bool none = false;
    EXPECT_TRUE(hub.GetTemplateIDsByTemplateType(DL::ettClientTemplate, ids, &count, &tooSmall, &none));
    EXPECT_EQ(ids[0], 125);
    EXPECT_FALSE(hub.GetTemplateIDsByTemplateType(DL::ettMarginTemplate, ids, &count, &tooSmall, &none));
    EXPECT_TRUE(none);

    // A description given later makes a numeric template an identified one.
    ASSERT_EQ(hub.AddClientTemplate("7"), MDL_OK);
    ASSERT_EQ(hub.SetTemplateDescriptionToClientTemplate("7", "Seven"), MDL_OK);
    ASSERT_TRUE(hub.GetTemplateInfoByTemplateID(DL::ettClientTemplate, 7, name, description));
    EXPECT_EQ(description, "Seven");
    std::string body;
    ASSERT_TRUE(hub.GetClientTemplateSectionBody(DL::ettClientTemplate, 7, body));
    EXPECT_EQ(body, "[cl7_Client_Template]\nClients=\nTemplateDescription=Seven\n");
}

TEST(StorageHubTemplates, AMarginTemplateRenameTakesItsSetsAlong)
{
    TStorageHub hub{std::string(kLibrary) + "[clM1_SetOfInstruments_S1_Template]\nSBER=1\n"};
    EXPECT_EQ(hub.RenameMarginTemplate({"S1"}, "M1", "M2"), MDL_ALREADY_EXISTS);
    ASSERT_EQ(hub.RenameMarginTemplate({"S1"}, "M1", "M3"), MDL_OK);
    EXPECT_NE(Section(hub, "clM3_SetOfInstruments_S1_Template"), nullptr);
    EXPECT_NE(Section(hub, "clM3_Margin_Template_LimitKind_1"), nullptr);
    EXPECT_EQ(Section(hub, "clM1_Margin_Template"), nullptr);
    EXPECT_EQ(hub.GetOldParserPointer()->GetMarginTemplateSettings().count("M3"), 1u);
    ExpectSaveLoadSave(hub);
}

namespace
{
const char kLimitKinds[] = "[General]\n"
                           "LimitKinds=0,2,5\n"
                           "[ClassToLimitKind]\n"
                           "7=TQTF\n"
                           "[SecurityToLimitKind]\n"
                           "2=SBER\n"
                           "[SettleCodeToLimitKind]\n"
                           "5,TQOD=Y2\n"
                           "[clC1_Margin]\n"
                           "LimitKinds=0,2,5\n"
                           "ClassToLimitKind_3=TQOB,TQNO\n"
                           "ClassToLimitKind_0=TQBR\n"
                           "[clC2_Margin]\n"
                           "ClassToLimitKind_2=TQOB\n"
                           "[CLASSESWITHOUTLIMITKINDS]\n"
                           "TQNO=\n";

std::vector<int> Chain(TStorageHub& hub, const char* client, const char* security, const char* classCode,
                       const char* settleCode)
{
    const DL::TClientSettingsData context = hub.GetClientSettingsData(client, -1, std::nullopt, 0);
    std::vector<int> chain;
    hub.GetChainLimitKindsForOperation(&chain, security, classCode, settleCode, context);
    EXPECT_EQ(hub.GetLimitKindForOperation(context, security, classCode, settleCode), chain.front());
    return chain;
}
} // namespace

TEST(StorageHubLimitKinds, AnOperationTakesTheChainFromItsKind)
{
    TStorageHub hub{std::string(kLimitKinds)};
    struct Row
    {
        const char* client;
        const char* security;
        const char* classCode;
        const char* settleCode;
        std::vector<int> chain;
    };
    const Row rows[] = {
        {"C1", "", "TQOB", "", {5}},        // kind 3 lies between 2 and 5
        {"C1", "", "tqob", "", {5}},        // classes compare in upper case
        {"C1", "", "TQNO", "", {5}},        // a class without limit kinds keeps only its start
        {"C1", "", "TQBR", "", {0, 2, 5}},  // kind 0 starts at the front
        {"C1", "", "TQTF", "", {5}},        // the global kind 7 is past the end
        {"C1", "SBER", "TQOB", "", {2, 5}}, // the security wins over the class
        {"C1", "", "TQOD", "Y2", {5}},      // class and settle code together
        {"C1", "", "", "Y2", {0, 2, 5}},    // a settle code without a class is not looked up
        {"C1", "", "", "", {0, 2, 5}},      // nothing assigned
        {"C2", "", "TQOB", "", {2, 5}},     // the body inherits the global list
        {"NOBODY", "SBER", "", "", {2, 5}}, // the global settings alone
    };
    for (const Row& row : rows)
        EXPECT_EQ(Chain(hub, row.client, row.security, row.classCode, row.settleCode), row.chain)
            << row.client << " " << row.security << " " << row.classCode << " " << row.settleCode;
    const DL::TClientSettingsData context = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    EXPECT_TRUE(hub.IsLastLimitKind(context, 5));
    EXPECT_FALSE(hub.IsLastLimitKind(context, 2));
    EXPECT_EQ(hub.ClassToLimitKind(context, "tqob"), 3);
    EXPECT_EQ(hub.ClassToLimitKind(context, nullptr), 0);
}

TEST(StorageHubLimitKinds, AContextWithoutAListTakesKindZero)
{
    TStorageHub hub{std::string("[clC1_Margin]\nClassToLimitKind_3=TQOB\n")};
    EXPECT_EQ(Chain(hub, "C1", "", "TQOB", ""), std::vector<int>{0});
}

TEST(StorageHubLimitKinds, AnEditedListIsTheOneAContextReads)
{
    TStorageHub hub{std::string(kLimitKinds)};
    const int kinds[] = {0, 5};
    const MDL_Array<int> list{2, const_cast<int*>(kinds)};
    ASSERT_EQ(hub.SetClientSettingsLimitKinds("C1", 0, &list), MDL_OK);
    EXPECT_EQ(Chain(hub, "C1", "", "TQBR", ""), (std::vector<int>{0, 5}));
    const MDL_Array<int> none{0, nullptr};
    ASSERT_EQ(hub.SetClientSettingsLimitKinds("C1", 0, &none), MDL_OK);
    // Without a list of its own the client's body takes the global one.
    EXPECT_EQ(Chain(hub, "C1", "", "TQBR", ""), (std::vector<int>{0, 2, 5}));
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubMarginFlags, TheParsedBodyFollowsAnEditedSwitchOrCoefficient)
{
    TStorageHub hub{std::string("[clC1_Margin]\nRstrDerivatives=0\n[clM1_Margin_Template]\nClients=\n")};
    DL::TClientMarginRestrictionsBody* body = nullptr;
    ASSERT_EQ(hub.GetMarginTemplateSettings("C1", false, body), MDL_OK);
    EXPECT_EQ(body->m_rstrDerivativesRaw, 0);
    ASSERT_EQ(hub.SetRestrictDerivativesToClientSettings("C1", 1), MDL_OK);
    ASSERT_EQ(hub.GetMarginTemplateSettings("C1", false, body), MDL_OK);
    EXPECT_EQ(body->m_rstrDerivativesRaw, 1);

    ASSERT_EQ(hub.SetBaseDiscCoeffToMarginTemplate("M1", MDL_BaseDiscCoeff{12.5, -1, 30}), MDL_OK);
    ASSERT_EQ(hub.GetMarginTemplateSettings("M1", true, body), MDL_OK);
    EXPECT_DOUBLE_EQ(body->m_discountParams.m_baseDiscCoeff[0], 12.5);
    EXPECT_DOUBLE_EQ(body->m_discountParams.m_baseDiscCoeff[2], 30);
    MDL_BaseDiscCoeff coeffs{};
    ASSERT_EQ(hub.GetBaseDiscCoeffFromMarginTemplate("M1", &coeffs), MDL_OK);
    EXPECT_DOUBLE_EQ(coeffs.coeff2, -1);
    ASSERT_EQ(hub.RemoveBaseDiscCoeffFromMarginTemplate("M1"), MDL_OK);
    EXPECT_EQ(hub.GetBaseDiscCoeffFromMarginTemplate("M1", &coeffs), MDL_NOT_FOUND);

    ASSERT_EQ(hub.SetBaseDiscCoeffToGlobal(MDL_BaseDiscCoeff{2, 3, -1}), MDL_OK);
    EXPECT_EQ(hub.RemoveBaseDiscCoeffFromGlobal(), MDL_OK);
    EXPECT_EQ(hub.GetBaseDiscCoeffFromGlobal(&coeffs), MDL_NOT_FOUND);
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubMarginFlags, EngineQueriesReadTheContextsBody)
{
    TStorageHub hub{std::string("[clC1_Margin]\nRstrNMBuy=1\nClassesWithIgnoreRstrNMBuy=TQBR\n"
                                "RestrictMarginalBuys=1\n[clC2_Margin]\nRstrNMBuy=0\n")};
    const DL::TClientSettingsData c1 = hub.GetClientSettingsData("C1", -1, std::nullopt, 3);
    EXPECT_FALSE(hub.RstrNMBuy(c1, "TQBR"));
    EXPECT_TRUE(hub.RstrNMBuy(c1, "EQBR"));
    EXPECT_TRUE(hub.IsRestrictMarginalBuys(c1));
    const DL::TClientSettingsData c2 = hub.GetClientSettingsData("C2", -1, std::nullopt, 0);
    EXPECT_FALSE(hub.RstrNMBuy(c2, "EQBR"));
    EXPECT_FALSE(hub.IsRestrictMarginalBuys(c2));

    // The firm-wide flag is kept in the registry and the global body alike.
    bool on = false;
    ASSERT_EQ(hub.SetRestrictDerivativesToGlobal(false), MDL_OK);
    ASSERT_EQ(hub.GetRestrictDerivativesFromGlobal(&on), MDL_OK);
    EXPECT_FALSE(on);
    TStorageHub again(Saved(hub));
    ASSERT_EQ(again.GetRestrictDerivativesFromGlobal(&on), MDL_OK);
    EXPECT_FALSE(on);
}

TEST(StorageHubSecurityLists, GlobalSectionsAreWrittenByClassesFirstAndNotAtAllWhenEmpty)
{
    TStorageHub hub{std::string("[LIMITALLOWEDSECURITY]\nSECURITY_AA=C1\nZZ=S1\nBB=S2,,S3\n")};
    std::string text;
    hub.SettingToStrGlobalLimitAllowedSecurity(nullptr, &text);
    EXPECT_EQ(text, "BB=S2,,S3\nZZ=S1\nSECURITY_AA=C1\n");
    // The stored file keeps every line, in the order of the normaliser.
    const std::string saved = Saved(hub);
    EXPECT_NE(saved.find("[LimitAllowedSecurity]\r\nBB=S2,,S3\r\nSECURITY_AA=C1\r\nZZ=S1\r\n"), std::string::npos)
        << saved;
    ExpectSaveLoadSave(hub);

    EXPECT_EQ(hub.RemoveLimitAllowedSecurityByClassesFromGlobal(), MDL_OK);
    EXPECT_EQ(hub.RemoveLimitAllowedSecurityByClassesFromGlobal(), MDL_NOT_FOUND);
    EXPECT_EQ(hub.RemoveLimitAllowedSecurityByInstrumentsFromGlobal(), MDL_OK);
    EXPECT_EQ(Saved(hub).find("LimitAllowedSecurity"), std::string::npos);
    hub.SettingToStrGlobalLimitAllowedSecurity(nullptr, &text);
    EXPECT_EQ(text, "");
}

TEST(StorageHubSecurityLists, AListWithAllLoadsBackMarked)
{
    TStorageHub hub{std::string("[clM1_Margin_Template]\nClients=\n")};
    char all[] = "<ALL>";
    char other[] = "TQBR";
    char* items[] = {other, all};
    const MDL_Array<char*> list{2, items};
    ASSERT_EQ(hub.SetClassListForInstrToGlobalRestShortSecuritiesByInstruments("SBER", &list), MDL_OK);
    ASSERT_EQ(hub.SetInstrListForClassToMarginTemplateAssetSecuritiesByClasses("M1", "TQBR", &list), MDL_OK);
    TStorageHub again(Saved(hub));
    MDL_Array<char*>* classes = nullptr;
    ASSERT_EQ(again.GetClassListForInstrFromGlobalRestShortSecuritiesByInstruments("SBER", &classes), MDL_OK);
    EXPECT_EQ(Codes(classes), std::vector<std::string>{"<ALL>"});
    DL::TClientMarginRestrictionsBody* body = nullptr;
    ASSERT_EQ(again.GetMarginTemplateSettings("M1", true, body), MDL_OK);
    ASSERT_EQ(body->m_assetSecuritiesByClass.count("TQBR"), 1u);
    EXPECT_TRUE(body->m_assetSecuritiesByClass.at("TQBR").m_all);
    // The body of the edited template follows at once, too.
    ASSERT_EQ(hub.GetMarginTemplateSettings("M1", true, body), MDL_OK);
    EXPECT_TRUE(body->m_assetSecuritiesByClass.at("TQBR").m_all);
}

TEST(StorageHubSecurityLists, AMissingBodyIsRefusedBeforeAnyKeyIsWritten)
{
    // The client section exists, but the margin section does not.
    TStorageHub hub{std::string("[clC1]\nRestrictOpenSecurity=SBER\n")};
    const std::string before = Saved(hub);
    char code[] = "SBER";
    char* items[] = {code};
    const MDL_Array<char*> list{1, items};
    EXPECT_EQ(hub.SetInstrListForClassToClientSettingsLimitAllowedSecurityByClasses("C1", "TQBR", &list),
              MDL_CLIENT_SECTION_MISSING);
    EXPECT_EQ(Saved(hub), before);
}

TEST(StorageHubWeights, ReadsFollowEveryEditOfAWeight)
{
    TStorageHub hub{std::string("[clM1_Margin_Template]\nClients=C1\nSBER_COEF=1,1\nMaxValue=5\n")};
    MDL_Array<MDL_SecWithWeightAndRestrictions>* weights = nullptr;
    // A value of two fields is not a weight, and a setter refuses to build on it.
    EXPECT_EQ(hub.GetSecurityWeightFromMarginTemplate("M1", 0, &weights), MDL_NOT_FOUND);
    MDL_SecWithCoeffs coeffs{"SBER", 0.5, 1.25};
    EXPECT_EQ(hub.SetInstrumentCoefficientsToMarginTemplateSecurityWeight("M1", 0, &coeffs), MDL_INVALID_ARGUMENT);

    MDL_SecWithCoeffs gazp{"GAZP", 0.5, 1.25};
    ASSERT_EQ(hub.SetInstrumentCoefficientsToMarginTemplateSecurityWeight("M1", 0, &gazp), MDL_OK);
    ASSERT_EQ(hub.GetSecurityWeightFromMarginTemplate("M1", 0, &weights), MDL_OK);
    ASSERT_EQ(weights->count, 1u);
    EXPECT_STREQ(weights->items[0].secCode, "GAZP");
    EXPECT_DOUBLE_EQ(weights->items[0].longCoeff, 0.5);
    EXPECT_DOUBLE_EQ(weights->items[0].shortCoeff, 1.25);
    EXPECT_DOUBLE_EQ(weights->items[0].longRestriction, 0);
    // The template's parsed body has the weight at once.
    DL::TClientMarginRestrictionsBody* body = nullptr;
    ASSERT_EQ(hub.GetMarginTemplateSettings("M1", true, body), MDL_OK);
    ASSERT_EQ(body->m_securityCoefs.count("GAZP"), 1u);
    EXPECT_DOUBLE_EQ(body->m_securityCoefs.at("GAZP").m_coef[0], 0.5);

    ASSERT_EQ(hub.RemoveAllSecurityWeightFromMarginTemplate("M1", 0), MDL_OK);
    EXPECT_EQ(hub.GetSecurityWeightFromMarginTemplate("M1", 0, &weights), MDL_NOT_FOUND);
    ASSERT_EQ(hub.GetMarginTemplateSettings("M1", true, body), MDL_OK);
    EXPECT_EQ(body->m_securityCoefs.count("GAZP"), 0u);
    // Keys of other settings stay.
    EXPECT_EQ(Section(hub, "clM1_Margin_Template")->count("MaxValue"), 1u);
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubWeights, TheValidityTestUsesTheTolerance)
{
    const auto weight = [](double longCoeff, double shortCoeff)
    { return MDL_SecWithWeightAndRestrictions{"S", longCoeff, shortCoeff, 0, 0, 0}; };
    EXPECT_FALSE(TStorageHub::IsSecurityWeightIncorrect(weight(1, 1)));
    EXPECT_FALSE(TStorageHub::IsSecurityWeightIncorrect(weight(1.00000005, 1)));
    EXPECT_TRUE(TStorageHub::IsSecurityWeightIncorrect(weight(1.01, 1)));
    EXPECT_TRUE(TStorageHub::IsSecurityWeightIncorrect(weight(1, 0.99)));
}

TEST(StorageHubClientLags, SchemesFollowEveryEditAndTheDefaultStays)
{
    TStorageHub hub{std::string("[General]\nCREDITLAG=2\n[CLIENTLAG]\nC1=3\nAB*=4\n")};
    EXPECT_EQ(hub.CreditLag("ABX"), 4);
    EXPECT_EQ(hub.RemoveClientMarginSchemeFromGlobal("AB*"), MDL_OK);
    EXPECT_EQ(hub.CreditLag("ABX"), 2);
    const MDL_Array<MDL_ClientLag> none{0, nullptr};
    ASSERT_EQ(hub.SetClientMarginSchemeListToGlobal(&none), MDL_OK);
    EXPECT_EQ(hub.CreditLag("C1"), 2);
    // A later list is taken although the section is gone.
    MDL_ClientLag records[] = {{"ABC*", 5}, {"C9", 1}};
    const MDL_Array<MDL_ClientLag> list{2, records};
    ASSERT_EQ(hub.SetClientMarginSchemeListToGlobal(&list), MDL_OK);
    EXPECT_EQ(hub.CreditLag("ABCD"), 5);
    EXPECT_EQ(hub.CreditLag("C9"), 1);
    EXPECT_EQ(hub.CreditLag("OTHER"), 2);
    ExpectSaveLoadSave(hub);
}
