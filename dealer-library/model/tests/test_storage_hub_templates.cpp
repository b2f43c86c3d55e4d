// Templates of the storage hub over real library texts: what the case table
// cannot show — whole sections after an add, the caches and look-ups that
// must follow every edit, moves that a target refuses, identifiers, and the
// save-load-save identity after edits.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "HubSaved.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheClientComm.h"

namespace
{
using DL::TStorageHub;

// The library most of the template tests start from. M2 and 125 list no clients, so they can be
// the target of a move or of a whole list without a clash. A has a commission-scale companion, M1
// has a section for limit kind 1 but none for kind 2, and 125 is the one template with both a
// numeric name and a description. A and M1 carry leverages, one a client template and one a margin
// template, so the leverage indexes of the two kinds can be told apart.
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

// Looks a section up in the hub's parser by its full name, without brackets, and hands on the
// parser's own pointer, nullptr when there is no such section. The tests ask again after an edit
// instead of keeping the pointer, and those that dereference it directly do so for sections they
// expect to be there.
const DL::TSettingsSection* Section(TStorageHub& hub, const std::string& name)
{
    return hub.GetOldParserPointer()->SectionOf(name);
}

// Turns any code other than MDL_OK into "-", so a client without a template compares as plain
// text. The name is copied into a string here, which lets a test compare it after the hub has been
// asked something else.
std::string TemplateOf(TStorageHub& hub, const char* client)
{
    char* name = nullptr;
    return hub.GetClientTemplateNameByClientCode(client, &name) == MDL_OK ? std::string(name) : std::string("-");
}

// Copies the codes out of an answer in the order the hub gives them. A null list becomes an empty
// vector, so a caller that must tell "no list" from "empty list" has to check the return code of
// the getter itself.
std::vector<std::string> Codes(const MDL_Array<char*>* list)
{
    std::vector<std::string> codes;
    for (uint64_t i = 0; list != nullptr && i < list->count; ++i)
        codes.emplace_back(list->items[i]);
    return codes;
}

// What a client template's stores answer under a name: its volume-based
// commission, commission scale and rates, and what its client C1 takes
// from it.
std::string TemplateAnswers(TStorageHub& hub, const char* name)
{
    // The text puts the return code of each getter before its values. Two names with no data
    // therefore compare equal only when they fail in the same way, and a list that is there but
    // empty differs from one that is not found. The out pointers start as null and are read only
    // after MDL_OK, which is what the first condition of each loop is for.
    std::string text;
    MDL_Array<MDL_Array<char*>>* lists = nullptr;
    const int32_t listed = hub.GetClassListFromClientTemplateVolumeBasedCommission(name, &lists);
    text += "volume lists " + std::to_string(listed);
    for (uint64_t i = 0; listed == MDL_OK && i < lists->count; ++i)
        for (const std::string& code : Codes(&lists->items[i]))
            text += " " + code;
    MDL_Array<char*>* classes = nullptr;
    MDL_Array<MDL_VolumeBasedCommissionRates>* rates = nullptr;
    // The rates are asked for class EQOB alone, the class that the rename tests give to template
    // T1. A commission held for another class, such as CETS, can show in the list of classes above
    // but not in these rates.
    const int32_t settings =
        hub.GetClassSettingsFromClientTemplateVolumeBasedCommission(name, "EQOB", &classes, &rates);
    text += "; volume rates " + std::to_string(settings);
    for (uint64_t i = 0; settings == MDL_OK && i < rates->count; ++i)
        text += " " + std::to_string(rates->items[i].rate1);
    MDL_ArrayOfScaleRates* steps = nullptr;
    const int32_t scaled = hub.GetCommissionScaleRatesFromClientTemplate(name, &steps);
    text += "; scale " + std::to_string(scaled);
    // std::to_string prints six decimals, so 0.05 becomes "0.050000" and two rates that differ by
    // less than about a millionth would give the same text. The fixtures keep to values well above
    // that.
    for (uint64_t i = 0; scaled == MDL_OK && i < steps->count; ++i)
        text += " " + std::to_string(steps->items[i].volume) + ":" + std::to_string(steps->items[i].rate);
    MDL_CommissionTypeAndRate* type = nullptr;
    const int32_t typed = hub.GetCommissionTypeAndSimpleRatesFromClientTemplate(name, &type);
    text += "; type " + std::to_string(typed);
    if (typed == MDL_OK)
        text += " " + std::to_string(type->commissionType) + " " + std::to_string(type->tradeCommissionRate);
    return text;
}

// What a client takes from its template: the template's name and the
// commission record of a class the template's volume-based commission
// names, with the template's scale.
std::string ClientAnswers(TStorageHub& hub, const char* client)
{
    // Joins two views of one client: the template name from the look-up by client code, and the
    // commission record that a context finds. After a rename both must have moved, and a stale
    // index or a stale record changes the text in a different place.
    std::string text = "template " + TemplateOf(hub, client);
    for (const char* classCode : {"EQOB", "TQBR"})
    {
        // The context is made anew for each class and each call. A context keeps the template
        // records it has once found, so one made before an edit could go on answering with the old
        // template and hide what the hub now says.
        DL::TClientSettingsData context = hub.GetClientSettingsData(client, 1, std::nullopt, 0);
        // The record is dereferenced without a null check, also for a client whose class has no
        // volume-based commission. For such a class the record still carries the type and the
        // scale, and IsVolumeBasedCommForClass prints 0.
        const DL::TClientCommSettings* record = hub.ClientCommSettings(context, client, classCode, {classCode}, false);
        text += std::string("; ") + classCode + " type " + std::to_string(record->m_commissionType) + " trade " +
                std::to_string(record->m_tradeCommission) + " volume " +
                std::to_string(hub.IsVolumeBasedCommForClass(*record->m_volumeBasedCommission, classCode)) + " scale";
        for (const auto& [threshold, rate] : record->m_commScale.scale)
            text += " " + std::to_string(threshold) + ":" + std::to_string(rate);
    }
    return text;
}

// Saving must be a fixed point: the text of the edited hub, loaded into a second hub and saved
// again, gives the same text byte for byte. A setting that the first save drops would be absent
// from both texts and pass here, so the tests check the edited values separately and call this
// last.
void ExpectSaveLoadSave(TStorageHub& hub)
{
    const std::string first = Saved(hub);
    TStorageHub again(first);
    EXPECT_EQ(Saved(again), first);
}
} // namespace

TEST(StorageHubTemplates, AMarginTemplateGetsASectionForEveryLimitKindHoldingOnlyClients)
{
    // The General list is 0,1,2. Kind 0 is held by the section without a suffix, and kinds 1 and 2
    // get a section with their number, so three sections are expected and none called LimitKind_0.
    TStorageHub hub{std::string(kLibrary)};
    ASSERT_EQ(hub.AddMarginTemplate("X"), MDL_OK);
    // Whole sections are compared, not one key, so a default value written along with the empty
    // client list would fail the test.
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
    // The steps build on one another on a single hub: C4 joins A, moves to B, a new template
    // appears, B gets a leverage and is then renamed to C. A change in the order changes which
    // template the later look-ups must name.
    TStorageHub hub{std::string(kLibrary)};
    // Asking before the add matters: if the hub remembered the answer "no template" for C4, the
    // next look-up would still give "-" instead of A.
    EXPECT_EQ(TemplateOf(hub, "C4"), "-");
    ASSERT_EQ(hub.AddItemToClientTemplateClients("A", "C4"), MDL_OK);
    EXPECT_EQ(TemplateOf(hub, "C4"), "A");
    // The commission-scale companion carries the same list.
    EXPECT_EQ(Section(hub, "clA_CommissionScale_Template")->at("Clients"), "C1,C2,C4");

    ASSERT_EQ(hub.MoveItemBetweenClientTemplateClients("A", "B", "C4"), MDL_OK);
    EXPECT_EQ(TemplateOf(hub, "C4"), "B");

    // No template NEW exists in the library. Adding a client to it makes the template, and the
    // look-up by client has to know the new one without a reload.
    ASSERT_EQ(hub.AddItemToClientTemplateClients("NEW", "C9"), MDL_OK);
    EXPECT_EQ(TemplateOf(hub, "C9"), "NEW");

    // MDL_Array holds a pointer to non-const items, which is why the cast is needed for a constant
    // array. The array has to outlive the setter call, as the list only refers to it.
    const double leverages[] = {7};
    const MDL_Array<double> list{1, const_cast<double*>(leverages)};
    ASSERT_EQ(hub.SetIncludeClientsWithLeverageToClientTemplate("B", &list), MDL_OK);
    char* name = nullptr;
    ASSERT_EQ(hub.GetClientTemplateNameByLeverage(7, &name), MDL_OK);
    EXPECT_STREQ(name, "B");

    // The rename has to carry two indexes at once, clients to template and leverage to template.
    // C3 stands for the first, the leverage 7 set just above for the second. An index left behind
    // would still answer B, a name that no longer has a section.
    ASSERT_EQ(hub.RenameClientTemplate("B", "C"), MDL_OK);
    EXPECT_EQ(TemplateOf(hub, "C3"), "C");
    ASSERT_EQ(hub.GetClientTemplateNameByLeverage(7, &name), MDL_OK);
    EXPECT_STREQ(name, "C");

    // The margin templates' index by client follows a move as well.
    ASSERT_EQ(hub.MoveItemBetweenMarginTemplateClients("M1", "M2", "C5"), MDL_OK);
    // An entry of this index leads to a template's own entry, whose first part is the name and
    // which carries the settings. A move therefore has to redirect the entry of C5 from M1 to M2.
    // The count is asserted first because at() throws for a code that is not there.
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
    // After this call both A and 125 list C1. That is the one state in which a move out of A can
    // be refused on account of a third template, B itself being free of C1.
    ASSERT_EQ(hub.SetItemsToClientTemplateClients("125", &codes), MDL_OK);
    const std::string before = Saved(hub);
    // The source does not count as a clash, or no move could succeed; here the clash is with 125.
    // The check has to come before the client is taken out of A: a move that removed first and was
    // then refused would leave C1 in 125 alone and change the saved text.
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
    // The flag true asks for a template, where false asks for a client's own settings. This first
    // call gives the address of the parsed record, kept below as the mark to compare with after
    // the refusals.
    ASSERT_EQ(hub.GetClientTemplateSettings("125", true, record), MDL_OK);
    const DL::TClientSecurityRestrictions* parsed = record;
    const std::string before = Saved(hub);

    EXPECT_EQ(hub.RemoveClientTemplate("NONE"), MDL_TEMPLATE_MISSING);
    EXPECT_EQ(hub.RenameClientTemplate("125", "A"), MDL_ALREADY_EXISTS);
    // The name "a" clashes with template A, so template names are compared without regard to case.
    // The call before it is the same clash in the exact spelling.
    EXPECT_EQ(hub.RenameClientTemplate("125", "a"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(hub.RemoveMarginTemplate("NONE"), MDL_TEMPLATE_MISSING);
    EXPECT_EQ(Saved(hub), before);
    ASSERT_EQ(hub.GetClientTemplateSettings("125", true, record), MDL_OK);
    // The same address is expected, not just equal contents: a refused edit must not throw away
    // the parsed record and build another, since callers may still hold the old pointer.
    EXPECT_EQ(record, parsed);
    ASSERT_EQ(hub.GetTemplateDescriptionFromClientTemplate("125", &description), MDL_OK);
    EXPECT_STREQ(description, "Profile one");

    // A rename that goes through carries the record and its description.
    ASSERT_EQ(hub.RenameClientTemplate("125", "126"), MDL_OK);
    ASSERT_EQ(hub.GetTemplateDescriptionFromClientTemplate("126", &description), MDL_OK);
    EXPECT_STREQ(description, "Profile one");
    // The rename moves the template and does not copy it. The old name answers as one that was
    // never there, while the description is found under 126.
    EXPECT_EQ(hub.GetTemplateDescriptionFromClientTemplate("125", &description), MDL_TEMPLATE_MISSING);
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubTemplates, AnEmptyLeverageListLeavesEveryLimitKindSection)
{
    TStorageHub hub{std::string(kLibrary)};
    // A list of no items with a null pointer is valid input and means "take the setting away". The
    // key itself goes from the section, which the zero counts below check, and no empty value is
    // left in its place.
    const MDL_Array<double> none{0, nullptr};
    ASSERT_EQ(hub.SetIncludeClientsWithLeverageToMarginTemplate("M1", &none), MDL_OK);
    EXPECT_EQ(Section(hub, "clM1_Margin_Template")->count("IncludeClientsWithLeverage"), 0u);
    // The setter is called once for M1 and has to reach the section of limit kind 1 as well. If
    // the key stayed there, a reload would find the leverage again although the main section no
    // longer has it.
    EXPECT_EQ(Section(hub, "clM1_Margin_Template_LimitKind_1")->count("IncludeClientsWithLeverage"), 0u);
    // M1 is the one margin template of the library with a leverage, so the index must end up
    // empty. The 2.5 of template A does not count here, because A is a client template.
    EXPECT_TRUE(hub.GetOldParserPointer()->GetMarginTemplateWithLeverageSettings().empty());
}

TEST(StorageHubTemplates, DescribedTemplatesWithNumericNamesHaveIdentifiers)
{
    TStorageHub hub{std::string(kLibrary)};
    std::string name;
    std::string description;
    // The identifier is the template's name read as a number, so 125 leads to the section
    // cl125_Client_Template. Templates A and B have neither a numeric name nor a description.
    ASSERT_TRUE(hub.GetTemplateInfoByTemplateID(DL::ettClientTemplate, 125, name, description));
    EXPECT_EQ(name, "125");
    EXPECT_EQ(description, "Profile one");
    // The buffer has room for one identifier and count says so. One is enough, since 125 is the
    // sole client template that qualifies, and the call would have to report a buffer too small if
    // A or B were counted too.
    uint16_t ids[1] = {0};
    uint64_t count = 1;
    bool tooSmall = false;
    bool none = false;
    EXPECT_TRUE(hub.GetTemplateIDsByTemplateType(DL::ettClientTemplate, ids, &count, &tooSmall, &none));
    EXPECT_EQ(ids[0], 125);
    // For margin templates the answer is false with the last flag set, which tells "there are
    // none" from a failure over the size of the buffer. M1 and M2 are not numeric names.
    EXPECT_FALSE(hub.GetTemplateIDsByTemplateType(DL::ettMarginTemplate, ids, &count, &tooSmall, &none));
    EXPECT_TRUE(none);

    // A description given later makes a numeric template an identified one.
    ASSERT_EQ(hub.AddClientTemplate("7"), MDL_OK);
    ASSERT_EQ(hub.SetTemplateDescriptionToClientTemplate("7", "Seven"), MDL_OK);
    ASSERT_TRUE(hub.GetTemplateInfoByTemplateID(DL::ettClientTemplate, 7, name, description));
    EXPECT_EQ(description, "Seven");
    std::string body;
    ASSERT_TRUE(hub.GetClientTemplateSectionBody(DL::ettClientTemplate, 7, body));
    // The body is given with its header and plain line feeds, unlike the stored text, whose lines
    // end in a carriage return and a line feed. The empty client list that the add wrote is part
    // of it.
    EXPECT_EQ(body, "[cl7_Client_Template]\nClients=\nTemplateDescription=Seven\n");
}

TEST(StorageHubTemplates, AMarginTemplateRenameTakesItsSetsAlong)
{
    // The set of instruments belongs to M1 through its section name, which holds both the template
    // name and the set name S1. The caller names the sets that are to go along with the template.
    TStorageHub hub{std::string(kLibrary) + "[clM1_SetOfInstruments_S1_Template]\nSBER=1\n"};
    // M2 exists already, so this rename is refused. The next one works from the name M1 again and
    // succeeds, which it could not do if the refused call had moved some of the sections.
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
// The kinds are picked for their place in the list 0,2,5: 3 lies between two entries, 7 is past
// the last, and 0 is the first. C1 has its own list and its own classes, C2 has classes but no
// list, and the global sections assign one class, one security and one pair of class and settle
// code.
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

// Collects the chain of limit kinds for one operation and checks on the way that the query for a
// single kind gives the first kind of that chain. It relies on the chain holding at least one
// kind, which is so even for a context without a list, where the chain is kind 0 alone.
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
    // An assigned kind need not be in the list. The chain starts at the first listed kind that is
    // not below it: for TQOB the assigned 3 skips 0 and 2 and leaves {5}. When none is large
    // enough, as with 7 for TQTF, the last kind of the list is taken, so the chain is not empty.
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
    // The codes are printed with a failure because the rows share one check, and an expected chain
    // such as {5} occurs in several of them.
    for (const Row& row : rows)
        EXPECT_EQ(Chain(hub, row.client, row.security, row.classCode, row.settleCode), row.chain)
            << row.client << " " << row.security << " " << row.classCode << " " << row.settleCode;
    const DL::TClientSettingsData context = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    EXPECT_TRUE(hub.IsLastLimitKind(context, 5));
    EXPECT_FALSE(hub.IsLastLimitKind(context, 2));
    // This query gives the kind as it was assigned, 3, without fitting it to the list 0,2,5. The
    // fitting belongs to the chain, which turns the same 3 into 5. A null class is taken as
    // "nothing assigned" and gives 0.
    EXPECT_EQ(hub.ClassToLimitKind(context, "tqob"), 3);
    EXPECT_EQ(hub.ClassToLimitKind(context, nullptr), 0);
}

TEST(StorageHubLimitKinds, AContextWithoutAListTakesKindZero)
{
    // The class is assigned kind 3, but neither the client nor a General section gives a list of
    // kinds to start from. The assigned kind is then not used, and the chain is {0} rather than
    // {3}.
    TStorageHub hub{std::string("[clC1_Margin]\nClassToLimitKind_3=TQOB\n")};
    EXPECT_EQ(Chain(hub, "C1", "", "TQOB", ""), std::vector<int>{0});
}

TEST(StorageHubLimitKinds, AnEditedListIsTheOneAContextReads)
{
    TStorageHub hub{std::string(kLimitKinds)};
    const int kinds[] = {0, 5};
    const MDL_Array<int> list{2, const_cast<int*>(kinds)};
    ASSERT_EQ(hub.SetClientSettingsLimitKinds("C1", 0, &list), MDL_OK);
    // TQBR is assigned kind 0, so its chain is the client's whole list and shows at once whether
    // the edit arrived. Kind 2 has to be gone from it.
    EXPECT_EQ(Chain(hub, "C1", "", "TQBR", ""), (std::vector<int>{0, 5}));
    const MDL_Array<int> none{0, nullptr};
    // An empty list takes the client's own key away instead of storing a list of nothing. Only
    // then can the body fall back on the three global kinds.
    ASSERT_EQ(hub.SetClientSettingsLimitKinds("C1", 0, &none), MDL_OK);
    // Without a list of its own the client's body takes the global one.
    EXPECT_EQ(Chain(hub, "C1", "", "TQBR", ""), (std::vector<int>{0, 2, 5}));
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubMarginFlags, TheParsedBodyFollowsAnEditedSwitchOrCoefficient)
{
    TStorageHub hub{std::string("[clC1_Margin]\nRstrDerivatives=0\n[clM1_Margin_Template]\nClients=\n")};
    DL::TClientMarginRestrictionsBody* body = nullptr;
    // The flag false asks for a client's own margin settings, true for those of a margin template.
    // The pointer is fetched again after each edit, because an edit may replace the parsed body.
    ASSERT_EQ(hub.GetMarginTemplateSettings("C1", false, body), MDL_OK);
    EXPECT_EQ(body->m_rstrDerivativesRaw, 0);
    ASSERT_EQ(hub.SetRestrictDerivativesToClientSettings("C1", 1), MDL_OK);
    ASSERT_EQ(hub.GetMarginTemplateSettings("C1", false, body), MDL_OK);
    EXPECT_EQ(body->m_rstrDerivativesRaw, 1);

    // The three coefficients are stored together, with -1 for one that is unset. The parsed body
    // is checked at positions 0 and 2, and the getter gives the unset middle one back as -1, so it
    // has not turned into 0.
    ASSERT_EQ(hub.SetBaseDiscCoeffToMarginTemplate("M1", MDL_BaseDiscCoeff{12.5, -1, 30}), MDL_OK);
    ASSERT_EQ(hub.GetMarginTemplateSettings("M1", true, body), MDL_OK);
    EXPECT_DOUBLE_EQ(body->m_discountParams.m_baseDiscCoeff[0], 12.5);
    EXPECT_DOUBLE_EQ(body->m_discountParams.m_baseDiscCoeff[2], 30);
    MDL_BaseDiscCoeff coeffs{};
    ASSERT_EQ(hub.GetBaseDiscCoeffFromMarginTemplate("M1", &coeffs), MDL_OK);
    EXPECT_DOUBLE_EQ(coeffs.coeff2, -1);
    ASSERT_EQ(hub.RemoveBaseDiscCoeffFromMarginTemplate("M1"), MDL_OK);
    EXPECT_EQ(hub.GetBaseDiscCoeffFromMarginTemplate("M1", &coeffs), MDL_NOT_FOUND);

    // The global coefficients pass through the same cycle of set, remove and "not found" as those
    // of the template. A removed setting must answer MDL_NOT_FOUND and not a record of three unset
    // numbers.
    ASSERT_EQ(hub.SetBaseDiscCoeffToGlobal(MDL_BaseDiscCoeff{2, 3, -1}), MDL_OK);
    EXPECT_EQ(hub.RemoveBaseDiscCoeffFromGlobal(), MDL_OK);
    EXPECT_EQ(hub.GetBaseDiscCoeffFromGlobal(&coeffs), MDL_NOT_FOUND);
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubMarginFlags, EngineQueriesReadTheContextsBody)
{
    // C1 has the restriction switched on with one class exempt, C2 has it written as 0 and leaves
    // RestrictMarginalBuys out. The two clients show a switch that is on, one that is off and one
    // that is not given.
    TStorageHub hub{std::string("[clC1_Margin]\nRstrNMBuy=1\nClassesWithIgnoreRstrNMBuy=TQBR\n"
                                "RestrictMarginalBuys=1\n[clC2_Margin]\nRstrNMBuy=0\n")};
    const DL::TClientSettingsData c1 = hub.GetClientSettingsData("C1", -1, std::nullopt, 3);
    // The exemption list wins over the switch: RstrNMBuy is 1 for the client, yet TQBR is named in
    // the list of ignored classes and is not restricted, while EQBR is.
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
    // A key beginning with SECURITY_ is keyed by instrument and lists classes; other keys are
    // classes and list instruments. The section header is in capitals, and BB has an empty field
    // between two commas that has to survive.
    TStorageHub hub{std::string("[LIMITALLOWEDSECURITY]\nSECURITY_AA=C1\nZZ=S1\nBB=S2,,S3\n")};
    std::string text;
    hub.SettingToStrGlobalLimitAllowedSecurity(nullptr, &text);
    // Two orders exist side by side. This text puts the class keys first, BB and ZZ, and then the
    // instrument key. The stored file sorts all keys together, so SECURITY_AA comes between BB and
    // ZZ there.
    EXPECT_EQ(text, "BB=S2,,S3\nZZ=S1\nSECURITY_AA=C1\n");
    // The stored file keeps every line, in the order of the normaliser.
    const std::string saved = Saved(hub);
    EXPECT_NE(saved.find("[LimitAllowedSecurity]\r\nBB=S2,,S3\r\nSECURITY_AA=C1\r\nZZ=S1\r\n"), std::string::npos)
        << saved;
    ExpectSaveLoadSave(hub);

    // Each remover touches one keying. Once the classes are gone a second call finds nothing,
    // although the instrument line is still in the section; the section header leaves the stored
    // text when both are removed.
    EXPECT_EQ(hub.RemoveLimitAllowedSecurityByClassesFromGlobal(), MDL_OK);
    EXPECT_EQ(hub.RemoveLimitAllowedSecurityByClassesFromGlobal(), MDL_NOT_FOUND);
    EXPECT_EQ(hub.RemoveLimitAllowedSecurityByInstrumentsFromGlobal(), MDL_OK);
    EXPECT_EQ(Saved(hub).find("LimitAllowedSecurity"), std::string::npos);
    // The string still holds the three lines from the first call. Expecting it to be empty now
    // shows that the function sets its output and neither appends to it nor leaves it alone when
    // there is nothing to write.
    hub.SettingToStrGlobalLimitAllowedSecurity(nullptr, &text);
    EXPECT_EQ(text, "");
}

// Each global remover empties its one keying for good: the saved library
// loads back without it, the other keying and the other settings as they
// were, and a second removal finds nothing.
TEST(StorageHubSecurityLists, GlobalRemovalsLastThroughSaveAndReload)
{
    using Remove = int32_t (TStorageHub::*)();
    using Codes_ = int32_t (TStorageHub::*)(MDL_Array<char*>**);
    // One row per remover. The getter for the removed keying must find nothing, while the getter
    // for the other keying of the same section must still give its code. The row names both
    // getters, since removers of classes and of instruments swap their roles.
    struct Case
    {
        const char* name;
        Remove remove;
        Codes_ removed;
        Codes_ kept;
        std::vector<std::string> keptCodes;
    };
    // The expected codes are the keys that remain, not the values in their lists. Removing the
    // classes of the first section leaves SECURITY_SBER=TQBR, so the instrument list is {"SBER"};
    // removing the instruments leaves TQBR=SBER, so the class list is {"TQBR"}.
    const Case cases[] = {
        {"limit-allowed by classes",
         &TStorageHub::RemoveLimitAllowedSecurityByClassesFromGlobal,
         &TStorageHub::GetClassListFromGlobalLimitAllowedSecurityByClasses,
         &TStorageHub::GetInstrListFromGlobalLimitAllowedSecurityByInstruments,
         {"SBER"}},
        {"limit-allowed by instruments",
         &TStorageHub::RemoveLimitAllowedSecurityByInstrumentsFromGlobal,
         &TStorageHub::GetInstrListFromGlobalLimitAllowedSecurityByInstruments,
         &TStorageHub::GetClassListFromGlobalLimitAllowedSecurityByClasses,
         {"TQBR"}},
        {"asset by classes",
         &TStorageHub::RemoveAssetSecuritiesByClassesFromGlobal,
         &TStorageHub::GetClassListFromGlobalAssetSecuritiesByClasses,
         &TStorageHub::GetInstrListFromGlobalAssetSecuritiesByInstruments,
         {"GAZP"}},
        {"asset by instruments",
         &TStorageHub::RemoveAssetSecuritiesByInstrumentsFromGlobal,
         &TStorageHub::GetInstrListFromGlobalAssetSecuritiesByInstruments,
         &TStorageHub::GetClassListFromGlobalAssetSecuritiesByClasses,
         {"EQBR"}},
        {"rest-short by classes",
         &TStorageHub::RemoveRestShortSecuritiesByClassesFromGlobal,
         &TStorageHub::GetClassListFromGlobalRestShortSecuritiesByClasses,
         &TStorageHub::GetInstrListFromGlobalRestShortSecuritiesByInstruments,
         {"LKOH"}},
        {"rest-short by instruments",
         &TStorageHub::RemoveRestShortSecuritiesByInstrumentsFromGlobal,
         &TStorageHub::GetInstrListFromGlobalRestShortSecuritiesByInstruments,
         &TStorageHub::GetClassListFromGlobalRestShortSecuritiesByClasses,
         {"SMAL"}},
    };
    // The section of client C1 repeats the line TQBR=SBER of the first global section on purpose:
    // a remover that searched by key and not by section would take it away too, which the last
    // check of the loop would show.
    const std::string library = "[LimitAllowedSecurity]\nTQBR=SBER\nSECURITY_SBER=TQBR\n"
                                "[AssetSecurities]\nEQBR=GAZP\nSECURITY_GAZP=TQBR\n"
                                "[RestShortSecurities]\nSMAL=LKOH\nSECURITY_LKOH=SMAL\n"
                                "[clC1_Margin]\nTQBR=SBER\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TStorageHub hub{library};
        ASSERT_EQ((hub.*c.remove)(), MDL_OK);
        // The questions go to a hub loaded from the saved text and not to the edited one. A
        // removal that cleared the parsed lists but left the key in the text would look right on
        // the live hub and come back here.
        TStorageHub again(Saved(hub));
        EXPECT_EQ(Saved(again), Saved(hub));
        MDL_Array<char*>* list = nullptr;
        EXPECT_EQ((again.*c.removed)(&list), MDL_NOT_FOUND);
        list = nullptr;
        ASSERT_EQ((again.*c.kept)(&list), MDL_OK);
        EXPECT_EQ(Codes(list), c.keptCodes);
        EXPECT_EQ((again.*c.remove)(), MDL_NOT_FOUND);
        EXPECT_NE(Saved(again).find("[clC1_Margin]\r\nTQBR=SBER\r\n"), std::string::npos) << Saved(again);
    }
}

TEST(StorageHubSecurityLists, AListWithAllLoadsBackMarked)
{
    TStorageHub hub{std::string("[clM1_Margin_Template]\nClients=\n")};
    char all[] = "<ALL>";
    char other[] = "TQBR";
    char* items[] = {other, all};
    // The list holds an ordinary code and the mark for all, with the mark in second place. It is
    // used twice, once as the classes of an instrument and once as the instruments of a class.
    const MDL_Array<char*> list{2, items};
    ASSERT_EQ(hub.SetClassListForInstrToGlobalRestShortSecuritiesByInstruments("SBER", &list), MDL_OK);
    ASSERT_EQ(hub.SetInstrListForClassToMarginTemplateAssetSecuritiesByClasses("M1", "TQBR", &list), MDL_OK);
    TStorageHub again(Saved(hub));
    MDL_Array<char*>* classes = nullptr;
    ASSERT_EQ(again.GetClassListForInstrFromGlobalRestShortSecuritiesByInstruments("SBER", &classes), MDL_OK);
    // The mark swallows the ordinary code next to it: TQBR is not read back, as a list that holds
    // all has no need of single entries. In the parsed body the same thing shows as the flag
    // m_all.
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
    // The margin section of the client decides, not the section clC1 that is there. The refusal
    // has to come before the text is touched; a key written first would make a margin section
    // appear in the saved text although the call reported an error.
    EXPECT_EQ(hub.SetInstrListForClassToClientSettingsLimitAllowedSecurityByClasses("C1", "TQBR", &list),
              MDL_CLIENT_SECTION_MISSING);
    EXPECT_EQ(Saved(hub), before);
}

TEST(StorageHubWeights, ReadsFollowEveryEditOfAWeight)
{
    // SBER_COEF has two fields where a weight has more, MaxValue is an unrelated setting, and the
    // template has no valid weight at the start. That gives the first read its "not found".
    TStorageHub hub{std::string("[clM1_Margin_Template]\nClients=C1\nSBER_COEF=1,1\nMaxValue=5\n")};
    MDL_Array<MDL_SecWithWeightAndRestrictions>* weights = nullptr;
    // A value of two fields is not a weight, and a setter refuses to build on it.
    EXPECT_EQ(hub.GetSecurityWeightFromMarginTemplate("M1", 0, &weights), MDL_NOT_FOUND);
    MDL_SecWithCoeffs coeffs{"SBER", 0.5, 1.25};
    // The coefficients are put into an existing weight so that its other fields are kept. A value
    // that cannot be read as a weight gives nothing to keep, so the call is refused and does not
    // overwrite the line.
    EXPECT_EQ(hub.SetInstrumentCoefficientsToMarginTemplateSecurityWeight("M1", 0, &coeffs), MDL_INVALID_ARGUMENT);

    MDL_SecWithCoeffs gazp{"GAZP", 0.5, 1.25};
    ASSERT_EQ(hub.SetInstrumentCoefficientsToMarginTemplateSecurityWeight("M1", 0, &gazp), MDL_OK);
    ASSERT_EQ(hub.GetSecurityWeightFromMarginTemplate("M1", 0, &weights), MDL_OK);
    // The malformed SBER line is left out of the list and does not make the call fail, so GAZP is
    // the single entry. Its restrictions were never given and read as 0.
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

    // Both sides are checked after the removal: the getter that lists the weights and the parsed
    // body. A body that was not brought up to date would still hold a coefficient for GAZP.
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
    // Builds a weight with both coefficients given and no restrictions, so that the coefficients
    // alone decide the result.
    const auto weight = [](double longCoeff, double shortCoeff)
    { return MDL_SecWithWeightAndRestrictions{"S", longCoeff, shortCoeff, 0, 0, 0}; };
    EXPECT_FALSE(TStorageHub::IsSecurityWeightIncorrect(weight(1, 1)));
    // A coefficient off 1 by 0.00000005 still passes, one off by 0.01 does not. The tolerance
    // therefore lies between the two, and it is applied to the long and to the short coefficient,
    // as the last two checks show.
    EXPECT_FALSE(TStorageHub::IsSecurityWeightIncorrect(weight(1.00000005, 1)));
    EXPECT_TRUE(TStorageHub::IsSecurityWeightIncorrect(weight(1.01, 1)));
    EXPECT_TRUE(TStorageHub::IsSecurityWeightIncorrect(weight(1, 0.99)));
}

TEST(StorageHubClientLags, SchemesFollowEveryEditAndTheDefaultStays)
{
    // CREDITLAG is the answer for a client that no scheme covers. C1 is an exact code, and AB*
    // covers codes that begin with AB, so ABX gets 4 until the mask is removed and then falls back
    // to 2.
    TStorageHub hub{std::string("[General]\nCREDITLAG=2\n[CLIENTLAG]\nC1=3\nAB*=4\n")};
    EXPECT_EQ(hub.CreditLag("ABX"), 4);
    EXPECT_EQ(hub.RemoveClientMarginSchemeFromGlobal("AB*"), MDL_OK);
    EXPECT_EQ(hub.CreditLag("ABX"), 2);
    const MDL_Array<MDL_ClientLag> none{0, nullptr};
    // An empty list clears all schemes, so C1 drops from 3 to the default 2. The default itself is
    // kept in General and is not touched by the list.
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

namespace
{
// A discount value is six numbers split by commas, then optionally a currency and two flags split
// by bars. GAZP has all the parts, SBER the numbers alone. The kinds are 0 and 3, and M1 has no
// section for kind 3, which the test of a new body needs.
const char kDiscounts[] = "[General]\n"
                          "LimitKinds=0,3\n"
                          "[SecurityDiscounts]\n"
                          "GAZP=0.5,0.5,0.3,0.4,,|USD|1|\n"
                          "[clC1_Margin]\n"
                          "SBER_DISC=1,1,0.25,0.5,,\n"
                          "[clM1_Margin_Template]\n"
                          "Clients=C5\n"
                          "FuturesDiscountFromCollateralAmount=1\n";

// Fills a record in which -1 stands for "not set", with the last two numbers unset throughout. The
// currency has two empty forms that mean different things to the setters: a null pointer keeps the
// stored currency and flags, an empty string clears them.
MDL_Discounts Discounts(double kLong, double kShort, double dLong, double dShort, const char* currency = nullptr)
{
    return MDL_Discounts{kLong, kShort, dLong, dShort, -1, -1, const_cast<char*>(currency), false, false};
}

// Finds an entry in the parsed bodies, as the hub's own look-up does, and not in the text of the
// section. The result is nullptr in three cases: no such template, no body for the limit kind, or
// no discount for the code. Masks are allowed, so SBERP can be found through SBER*.
const DL::TSecurityDiscounts* TemplateEntry(TStorageHub& hub, const char* name, int limitKind, const char* code)
{
    DL::TClientMarginRestrictions* record = nullptr;
    if (hub.GetMarginSettingsByCode(name, true, record) != MDL_OK || record->find(limitKind) == record->end())
        return nullptr;
    const DL::TClientMarginRestrictionsBody& body = record->find(limitKind)->second;
    return TStorageHub::FindSecurityDiscountsWithPrefix(body.m_securityDiscounts, body.m_securityDiscountsByPrefix,
                                                        true, code);
}
} // namespace

TEST(StorageHubDiscounts, TheBodiesTheEngineReadsFollowEveryEdit)
{
    TStorageHub hub{std::string(kDiscounts)};
    const MDL_Discounts prefix = Discounts(-1, -1, 0.2, -1);
    ASSERT_EQ(hub.SetSecurityDiscountsToMarginTemplate("M1", 0, "SBER*", &prefix), MDL_OK);
    const DL::TSecurityDiscounts* entry = TemplateEntry(hub, "M1", 0, "SBERP");
    ASSERT_NE(entry, nullptr);
    EXPECT_DOUBLE_EQ(entry->DLong, 0.2);
    // Unset numbers are written as empty fields, and the commas stay so that the third field
    // remains the third. The star is part of the key.
    EXPECT_EQ(Section(hub, "clM1_Margin_Template")->at("SBER*_DISC"), ",,0.2,,,");

    // A limit kind without a body gets one that holds the new entry.
    const MDL_Discounts third = Discounts(-1, -1, 0.4, -1);
    // Kind 3 gets a body of its own that holds LKOH. The mask set for kind 0 is not copied into
    // it, hence no entry for SBERP under kind 3.
    ASSERT_EQ(hub.SetSecurityDiscountsToMarginTemplate("M1", 3, "LKOH", &third), MDL_OK);
    ASSERT_NE(TemplateEntry(hub, "M1", 3, "LKOH"), nullptr);
    EXPECT_EQ(TemplateEntry(hub, "M1", 3, "SBERP"), nullptr);

    ASSERT_EQ(hub.RemoveSecurityDiscountsFromMarginTemplate("M1", 0, "SBER*"), MDL_OK);
    EXPECT_EQ(TemplateEntry(hub, "M1", 0, "SBERP"), nullptr);
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubDiscounts, AnUpdateWithoutACurrencyKeepsTheCurrencyAndFlags)
{
    TStorageHub hub{std::string(kDiscounts)};
    // KLong changes from 0.5 to 0.6 and the other three numbers are repeated. With the null
    // currency the rest of the line, "USD" and the collateral flag, must come through although the
    // record itself has both flags false.
    const MDL_Discounts update = Discounts(0.6, 0.5, 0.3, 0.4);
    ASSERT_EQ(hub.SetSecurityDiscountsToGlobal("GAZP", &update), MDL_OK);
    MDL_Discounts read{};
    ASSERT_EQ(hub.GetSecurityDiscountsFromGlobal("GAZP", &read), MDL_OK);
    EXPECT_DOUBLE_EQ(read.KLong, 0.6);
    EXPECT_STREQ(read.riskCurrency, "USD");
    EXPECT_TRUE(read.isCollateral);
    EXPECT_FALSE(read.isShortPosAllowed);
    EXPECT_EQ(Section(hub, "SecurityDiscounts")->at("GAZP"), "0.6,0.5,0.3,0.4,,|USD|1|");

    // A record whose numbers are all unset and without currency or flags
    // writes no line, and the reader has no entry for it either.
    const MDL_Discounts none = Discounts(-1, -1, -1, -1, "");
    ASSERT_EQ(hub.SetSecurityDiscountsToGlobal("GAZP", &none), MDL_OK);
    EXPECT_EQ(Section(hub, "SecurityDiscounts")->count("GAZP"), 0u);
    EXPECT_EQ(hub.GetSecurityDiscountsFromGlobal("GAZP", &read), MDL_NOT_FOUND);
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubDiscounts, TheHomeCurrencyEntryIsWrittenOnceItWasSet)
{
    TStorageHub hub{std::string(kDiscounts)};
    // The home currency always has an entry, which the text does not hold.
    MDL_Discounts read{};
    ASSERT_EQ(hub.GetSecurityDiscountsFromGlobal("SUR", &read), MDL_OK);
    // An entry that exists in memory alone must not leak into the stored text, or loading and
    // saving an untouched library would add a line to it. Only the edit below makes the entry part
    // of the text.
    EXPECT_EQ(Saved(hub).find("SUR="), std::string::npos);
    const MDL_Discounts own = Discounts(-1, -1, 0.1, -1);
    ASSERT_EQ(hub.SetSecurityDiscountsToGlobal("SUR", &own), MDL_OK);
    // The entry keeps the currency and flags it had: the home currency is
    // collateral and may be short.
    EXPECT_NE(Saved(hub).find("SUR=,,0.1,,,||1|1\r\n"), std::string::npos);
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubDiscounts, TheDiscountCurves)
{
    struct Case
    {
        double rate, own, exponent;
        bool ownWithoutCoeff;
        double dLong, dShort;
    };
    // With the rate 0.3 and the exponent 2 the expected values are 1 - 0.7 * 0.7 = 0.51 for long
    // and 1.3 * 1.3 - 1 = 0.69 for short. When the flag is set, the own discount is a lower bound:
    // 0.6 replaces 0.51 but not 0.69, and 0.2 changes nothing. For the huge rate the long discount
    // stops at 1 and the short one is 1e50.
    const Case cases[] = {
        {0.3, 0.2, 2, false, 0.51, 0.69},
        {0.3, 0.2, 2, true, 0.51, 0.69},
        {0.3, 0.6, 2, true, 0.6, 0.69},
        {1e30, 0, 1, false, 1, 1e50},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(TStorageHub::GetEffectiveDLong(c.rate, c.own, c.exponent, c.ownWithoutCoeff), c.dLong, 1e-12)
            << c.rate << " " << c.own;
        // The tolerance is relative here. At 1e50 neighbouring doubles lie much further apart than
        // 1e-12, so the absolute tolerance of the long check would amount to asking for exact
        // equality.
        EXPECT_NEAR(TStorageHub::GetEffectiveDShort(c.rate, c.own, c.exponent, c.ownWithoutCoeff), c.dShort,
                    c.dShort * 1e-12)
            << c.rate << " " << c.own;
    }
}

TEST(StorageHubDiscounts, EffectiveLongAndShortDiscounts)
{
    TStorageHub plain{std::string("[General]\n")};
    // Two flags choose the source of the discount: the first the library's own values, the second
    // the clearing house's rate. The same out record is used by all the calls, so each check
    // depends on the call just before it having written its field.
    DL::TEffectiveDiscounts own;
    own.DLong = 0.3;
    own.KLong = 2;
    own.flags[0] = true; // the library's own discounts apply
    DL::TDiscountsEx out;
    // A rate of 100 % is no rate: the own discount.
    plain.GetEffectiveDiscountsLong(1, own, false, 100, MDepoCount(), false, out);
    // The rate is a percentage, and 100 is treated as no rate, so the own 0.3 is taken. The
    // coefficient KLong of 2 leaves it as it is. With the flag switched off there is no source
    // left, and the long discount is the full 1.
    EXPECT_DOUBLE_EQ(out.DLong, 0.3);
    own.flags[0] = false;
    plain.GetEffectiveDiscountsLong(1, own, false, 100, MDepoCount(), false, out);
    EXPECT_DOUBLE_EQ(out.DLong, 1);

    DL::TEffectiveDiscounts clearing;
    clearing.flags[1] = true; // the clearing house's rates apply
    plain.GetEffectiveDiscountsLong(1, clearing, false, 150, MDepoCount(), false, out);
    // A rate of 150 % is held down to 1 when the third argument is false and passes as 1.5 when it
    // is true. Below the limit the rate is just divided by 100, as 30 gives 0.3 for the short
    // side.
    EXPECT_DOUBLE_EQ(out.DLong, 1);
    plain.GetEffectiveDiscountsLong(1, clearing, true, 150, MDepoCount(), false, out);
    EXPECT_DOUBLE_EQ(out.DLong, 1.5);
    plain.GetEffectiveDiscountsShort(1, clearing, false, 30, MDepoCount(), false, out);
    EXPECT_DOUBLE_EQ(out.DShort, 0.3);
    plain.GetEffectiveDiscountsShort(1, DL::TEffectiveDiscounts(), false, 30, MDepoCount(), false, out);
    // With neither flag set the rate of 30 is ignored. The short discount is then 1e50, where the
    // long side answers 1 in the same situation.
    EXPECT_DOUBLE_EQ(out.DShort, 1e50);

    // A depository quantity decides only with "DISCOUNTTRDACC" set.
    TStorageHub depo{std::string("[General]\nDISCOUNTTRDACC=DEPO1\n")};
    // A quantity of 250 gives 0.25 in place of the rate's 0.3, a thousandth of the quantity, and
    // 1500 is held down to 1. Without a quantity the rate counts again, and a negative quantity
    // gives the short side 1e50. The hub without the setting gives 0.3 for the same 250.
    depo.GetEffectiveDiscountsLong(1, clearing, false, 30, MDepoCount(250.0), false, out);
    EXPECT_DOUBLE_EQ(out.DLong, 0.25);
    depo.GetEffectiveDiscountsLong(1, clearing, false, 30, MDepoCount(1500.0), false, out);
    EXPECT_DOUBLE_EQ(out.DLong, 1);
    depo.GetEffectiveDiscountsLong(1, clearing, false, 30, MDepoCount(), false, out);
    EXPECT_DOUBLE_EQ(out.DLong, 0.3);
    depo.GetEffectiveDiscountsShort(1, clearing, false, 30, MDepoCount(-1.0), false, out);
    EXPECT_DOUBLE_EQ(out.DShort, 1e50);
    plain.GetEffectiveDiscountsLong(1, clearing, false, 30, MDepoCount(250.0), false, out);
    EXPECT_DOUBLE_EQ(out.DLong, 0.3);
}

TEST(StorageHubDiscounts, MinimumDiscounts)
{
    DL::TEffectiveDiscounts settings;
    DL::TDiscountsEx out;
    out.DLong = 1.00000005;
    // The minimum undoes the curve with exponent 2: for 0.36 it is 1 - sqrt(1 - 0.36) = 0.2. A
    // discount slightly above 1 has to be caught first, as the root of a negative number would
    // give no number at all; it answers 1.
    TStorageHub::GetEffectiveDiscountsLongMin(settings, out);
    EXPECT_DOUBLE_EQ(out.longValue2, 1);
    out.DLong = 0.36;
    TStorageHub::GetEffectiveDiscountsLongMin(settings, out);
    EXPECT_NEAR(out.longValue2, 0.2, 1e-12);
    out.DShort = 0.44;
    // On the short side the inverse is sqrt(1 + 0.44) - 1 = 0.2. The value 1e50 is passed through
    // unchanged; the root would turn it into about 1e25, which would no longer be recognised as
    // the same answer.
    TStorageHub::GetEffectiveDiscountsShortMin(settings, out);
    EXPECT_NEAR(out.shortValue2, 0.2, 1e-12);
    out.DShort = 1e50;
    TStorageHub::GetEffectiveDiscountsShortMin(settings, out);
    EXPECT_DOUBLE_EQ(out.shortValue2, 1e50);
}

TEST(StorageHubDiscounts, TheFuturesFlagOfAClientComesFromItsTemplateElseGeneral)
{
    TStorageHub hub{std::string(kDiscounts)};
    // C5 is a client of the template, which sets the flag.
    EXPECT_TRUE(
        hub.GetEffectiveFuturesDiscountFromCollateralAmount(hub.GetClientSettingsData("C5", -1, std::nullopt, 0)));
    // The template now says false in its own right, and C5 follows it with a context made after
    // the edit. NOBODY has no template and no section, and General says nothing yet, so its answer
    // is false as well until the global setter is called.
    ASSERT_EQ(hub.SetFuturesDiscountFromCollateralAmountToMarginTemplate("M1", false), MDL_OK);
    EXPECT_FALSE(
        hub.GetEffectiveFuturesDiscountFromCollateralAmount(hub.GetClientSettingsData("C5", -1, std::nullopt, 0)));
    EXPECT_FALSE(
        hub.GetEffectiveFuturesDiscountFromCollateralAmount(hub.GetClientSettingsData("NOBODY", -1, std::nullopt, 0)));
    ASSERT_EQ(hub.SetFuturesDiscountFromCollateralAmountToGlobal(true), MDL_OK);
    EXPECT_TRUE(
        hub.GetEffectiveFuturesDiscountFromCollateralAmount(hub.GetClientSettingsData("NOBODY", -1, std::nullopt, 0)));
    // The client's own sections inherit the General value.
    EXPECT_TRUE(
        hub.GetEffectiveFuturesDiscountFromCollateralAmount(hub.GetClientSettingsData("C1", -1, std::nullopt, 0)));
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubDiscounts, TheLongestPrefixOfACodeCutTo11CharactersWins)
{
    // The masks are stored without their star, apart from the exact codes. The lambda below refers
    // to both maps, so the entry that is added to the exact codes near the end is seen by the
    // later calls.
    std::map<std::string, DL::TSecurityDiscounts> exact;
    std::map<std::string, DL::TSecurityDiscounts> prefixes;
    prefixes["AB"].DLong = 0.1;
    prefixes["ABC"].DLong = 0.2;
    prefixes["ABCDEFGHIJKL"].DLong = 0.3;
    const auto dLong = [&](const char* code)
    {
        const DL::TSecurityDiscounts* found = TStorageHub::FindSecurityDiscountsWithPrefix(exact, prefixes, true, code);
        // A code without an entry answers -9, a number that none of the entries has, so "not
        // found" cannot be mistaken for a discount.
        return found == nullptr ? -9.0 : found->DLong;
    };
    // ABCD begins with both AB and ABC, and the longer one gives 0.2; ABX fits AB alone. A star at
    // the end of the asked code does not disturb the search.
    EXPECT_DOUBLE_EQ(dLong("ABCD"), 0.2);
    EXPECT_DOUBLE_EQ(dLong("ABX"), 0.1);
    EXPECT_DOUBLE_EQ(dLong("ABCD*"), 0.2);
    // Twelve characters are cut to eleven, so a twelve-character prefix is
    // never found.
    EXPECT_DOUBLE_EQ(dLong("ABCDEFGHIJKL"), 0.2);
    EXPECT_DOUBLE_EQ(dLong("X"), -9.0);
    // With the flag false the masks are not consulted, so ABCD has no entry. Once it has an exact
    // one, that entry's 0.5 wins over the mask ABC.
    EXPECT_EQ(TStorageHub::FindSecurityDiscountsWithPrefix(exact, prefixes, false, "ABCD"), nullptr);
    exact["ABCD"].DLong = 0.5;
    EXPECT_DOUBLE_EQ(dLong("ABCD"), 0.5);
}

TEST(StorageHubDiscounts, QueriesOfAClientContext)
{
    TStorageHub hub{std::string("[General]\n"
                                "CREDITLAG=5\n"
                                "[SecurityDiscounts]\n"
                                "GAZP=0.5,0.5,0.3,0.4,,\n"
                                "[clC1_Margin]\n"
                                "BaseDiscCoeff=0.7,,\n"
                                "SBER_DISC=,,0.25,0.5,,\n"
                                "AB*_DISC=,,0.1,,,\n"
                                "DiscountsTypeByClasses_2=TQBR\n"
                                "[clC2_Margin]\n"
                                "DoNotUseGlobalDiscounts=1\n"
                                "LKOH_DISC=,,0.4,,,\n")};
    // C1 has a base coefficient, an entry with unset coefficients, a mask and a class with its own
    // discount type. C2 refuses the global discounts. Both contexts are read with no edit in
    // between, so they can be kept for the whole test.
    const DL::TClientSettingsData c1 = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    // The class is compared in upper case, and the number at the end of the key
    // DiscountsTypeByClasses_2 is the answer. An empty class is in no list and gets the type 3.
    EXPECT_EQ(hub.GetDiscountType("tqbr", c1), 2);
    EXPECT_EQ(hub.GetDiscountType("", c1), 3);

    // Scheme 5 with a base coefficient: an unset coefficient takes it.
    const DL::TEffectiveDiscounts sber = hub.GetActualEffectiveDiscountsSettings("C1", "SBER", "TQBR", 0, true, c1);
    // The first field of SBER_DISC is empty, so KLong comes from the first field of BaseDiscCoeff,
    // 0.7. DLong is written in the entry and stays 0.25.
    EXPECT_EQ(sber.secCode, "SBER");
    EXPECT_DOUBLE_EQ(sber.KLong, 0.7);
    EXPECT_DOUBLE_EQ(sber.DLong, 0.25);
    // A security the client has no discount for reads the global one.
    EXPECT_DOUBLE_EQ(hub.GetActualEffectiveDiscountsSettings("C1", "GAZP", "TQBR", 0, true, c1).DLong, 0.3);

    const DL::TClientSettingsData c2 = hub.GetClientSettingsData("C2", -1, std::nullopt, 0);
    // C2 has a discount for LKOH only and does not use the global ones, so nothing is found for
    // GAZP. The result is returned by value, and an empty security code is the sign that it holds
    // no discount.
    EXPECT_TRUE(hub.GetActualEffectiveDiscountsSettings("C2", "GAZP", "TQBR", 0, true, c2).secCode.empty());

    // The set joins the client's own codes with the global ones. A mask is listed with its star,
    // so a caller must not take every element for a full security code.
    const std::unordered_set<std::string>& codes = hub.GetSecCodesWithDiscounts(c1);
    EXPECT_EQ(codes.count("AB*"), 1u);
    EXPECT_EQ(codes.count("SBER"), 1u);
    EXPECT_EQ(codes.count("GAZP"), 1u);

    // Scheme 5 with a client code: the minimums are the widest.
    DL::TDiscountsEx out;
    EXPECT_EQ(hub.GetEffectiveDiscountsEx2(sber, "SUR", "C1", false, false, -1, -1, MDepoCount(), MDepoCount(), out),
              1);
    EXPECT_DOUBLE_EQ(out.longValue2, 1);
    EXPECT_DOUBLE_EQ(out.shortValue2, 1e50);
}

TEST(StorageHubDiscounts, MainMarginClassesComeFirstInTheirTextOrder)
{
    std::vector<int> list;
    int count = -1;
    // The text "X,W" puts X (1) before W (0), against the order of both the names and the numbers,
    // and Y, which the text does not name, follows them. The count is 2, the length of the leading
    // part, so a caller can tell where the main classes end.
    TStorageHub::MakeMainMarginClassesIDs(list, count, "X,W", {{"W", 0}, {"X", 1}, {"Y", 2}});
    EXPECT_EQ(list, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(count, 2);
    // The list still holds three numbers from the first call and must be cleared. X is in the text
    // but has no number in the empty map, so it is left out and not counted.
    TStorageHub::MakeMainMarginClassesIDs(list, count, "X", {});
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(count, 0);
}

TEST(StorageHubDiscounts, TheSecurityParamsCacheMissesOnceAfterItWasMarkedInvalid)
{
    TStorageHub hub{std::string("[General]\n[clC1_Margin]\nSBER_DISC=,,0.25,,,\n")};
    const DL::TClientSettingsData c1 = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    DL::TSecurityMarginParams params;
    params.m_values[0] = 7;
    hub.AddSecurityParamsInCache(c1, "SBER", "TQBR", params);
    DL::TSecurityMarginParams read;
    ASSERT_TRUE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));
    EXPECT_DOUBLE_EQ(read.m_values[0], 7);
    // The flag is switched off directly in the record of limit kind 0 that the context leads to,
    // to stand for a change of the settings the cached values were worked out from.
    hub.GetPClientMarginRestrictions(c1)->find(0)->second.m_securityParamsCacheValid = false;
    // The second miss is the telling one. If the first look-up merely noticed the flag and set it
    // back, the old entry with its value 7 would be found again; two misses show that the entries
    // themselves were dropped. A new entry is then found as usual.
    EXPECT_FALSE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));
    EXPECT_FALSE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));
    hub.AddSecurityParamsInCache(c1, "SBER", "TQBR", params);
    EXPECT_TRUE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));
    hub.ClearSecurityParamsCache(c1, "SBER");
    EXPECT_FALSE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));
}

TEST(StorageHubDiscounts, ACurrencyAndFlagsAreWrittenAfterTheNumbers)
{
    TStorageHub hub{std::string(kDiscounts)};
    MDL_Discounts euro = Discounts(-1, -1, -1, -1, "EUR");
    euro.isCollateral = true;
    ASSERT_EQ(hub.SetSecurityDiscountsToMarginTemplate("M1", 0, "EURX", &euro), MDL_OK);
    // All six numbers are unset, yet the line is written, because the currency and a flag are
    // worth keeping. A flag that is false is an empty field after the last bar and not a 0.
    EXPECT_EQ(Section(hub, "clM1_Margin_Template")->at("EURX_DISC"), ",,,,,|EUR|1|");
    // A currency the line could not hold back is refused, nothing written.
    const std::string before = Saved(hub);
    // The bar divides the fields of the stored line, so "A|B" would be read back as the currency A
    // with B in the place of a flag. The refusal leaves the earlier EUR line as it was, though the
    // number 0.1 alone would have been valid.
    const MDL_Discounts bar = Discounts(-1, -1, 0.1, -1, "A|B");
    EXPECT_EQ(hub.SetSecurityDiscountsToMarginTemplate("M1", 0, "EURX", &bar), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubTemplates, TheSettingsOfAClientFollowItsMoveToAnotherTemplate)
{
    TStorageHub hub{std::string("[General]\n"
                                "[clM1_Margin_Template]\n"
                                "Clients=C5\n"
                                "FuturesDiscountFromCollateralAmount=1\n"
                                "[clM2_Margin_Template]\n"
                                "Clients=\n")};
    EXPECT_TRUE(
        hub.GetEffectiveFuturesDiscountFromCollateralAmount(hub.GetClientSettingsData("C5", -1, std::nullopt, 0)));
    ASSERT_EQ(hub.MoveItemBetweenMarginTemplateClients("M1", "M2", "C5"), MDL_OK);
    DL::TClientMarginRestrictions* m2 = nullptr;
    ASSERT_EQ(hub.GetMarginSettingsByCode("M2", true, m2), MDL_OK);
    // The addresses are compared: the context must lead to the record of M2 itself. Equal settings
    // would not be enough, as later edits of M2 have to reach the client too.
    EXPECT_EQ(hub.GetPClientMarginRestrictions(hub.GetClientSettingsData("C5", -1, std::nullopt, 0)), m2);
    EXPECT_FALSE(
        hub.GetEffectiveFuturesDiscountFromCollateralAmount(hub.GetClientSettingsData("C5", -1, std::nullopt, 0)));
    // M1 has lost its last client but keeps its settings. A client added to it now takes the flag
    // at once, and C6 was in no template before.
    ASSERT_EQ(hub.AddItemToMarginTemplateClients("M1", "C6"), MDL_OK);
    EXPECT_TRUE(
        hub.GetEffectiveFuturesDiscountFromCollateralAmount(hub.GetClientSettingsData("C6", -1, std::nullopt, 0)));
}

TEST(StorageHubLimitKinds, ListsAssignedToKindsAreReadBackAndUsedAtOnce)
{
    TStorageHub hub{std::string("[General]\n"
                                "LimitKinds=0,2,5\n"
                                "[ClassToLimitKind]\n"
                                "3=TQBR\n"
                                "[clC1_Margin]\n"
                                "LimitKinds=0,2,5\n"
                                "ClassToLimitKind_2=TQCB\n")};
    // This context is used before the edit, and the one after the edit is made anew. TQCB is asked
    // first so that an answer remembered from the old list would be noticed.
    const DL::TClientSettingsData c1 = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    EXPECT_EQ(hub.ClassToLimitKind(c1, "TQCB"), 2);
    char tqob[] = "tqob";
    char* classes[] = {tqob};
    const MDL_ClassToLimitKind records[] = {{5, MDL_Array<char*>{1, classes}}};
    const MDL_Array<MDL_ClassToLimitKind> list{1, const_cast<MDL_ClassToLimitKind*>(records)};
    // The list replaces what the client had and does not add to it: TQCB loses kind 2 and answers
    // 0, as no global line names it. The class given as "tqob" is stored in upper case, and the
    // getter returns it that way.
    ASSERT_EQ(hub.SetClassToLimitKindToClientSettings("C1", &list), MDL_OK);
    const DL::TClientSettingsData again = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    EXPECT_EQ(hub.ClassToLimitKind(again, "TQCB"), 0);
    EXPECT_EQ(hub.ClassToLimitKind(again, "TQOB"), 5);
    MDL_Array<MDL_ClassToLimitKind>* read = nullptr;
    ASSERT_EQ(hub.GetClassToLimitKindFromClientSettings("C1", &read), MDL_OK);
    ASSERT_EQ(read->count, 1u);
    EXPECT_EQ(read->items[0].limitKind, 5);
    EXPECT_EQ(Codes(&read->items[0].lsClasses), (std::vector<std::string>{"TQOB"}));

    ASSERT_EQ(hub.SetClassToLimitKindToGlobal(&list), MDL_OK);
    ASSERT_EQ(hub.GetClassToLimitKindFromGlobal(&read), MDL_OK);
    EXPECT_EQ(read->items[0].limitKind, 5);
    EXPECT_EQ(Codes(&read->items[0].lsClasses), (std::vector<std::string>{"TQOB"}));
    ExpectSaveLoadSave(hub);
}

namespace
{
// One record of settle codes by limit kind over texts the test keeps.
struct SettleRow
{
    // The record refers to the two vectors of this object and owns nothing. The vectors are filled
    // by the initialisers before the body takes their addresses. A row has to stay alive, and its
    // vectors unchanged, for as long as a list made from its record is in use; a copied row would
    // still refer to the vectors of the first.
    SettleRow(int kind, std::vector<const char*> classCodes, std::vector<const char*> settleCodes)
        : classes(std::move(classCodes)), settles(std::move(settleCodes))
    {
        record.limitKind = kind;
        record.lsClasses = MDL_Array<char*>{classes.size(), const_cast<char**>(classes.data())};
        record.lsSettleCodes = MDL_Array<char*>{settles.size(), const_cast<char**>(settles.data())};
    }
    std::vector<const char*> classes;
    std::vector<const char*> settles;
    MDL_LimitKindToSettleCodeListToClassList record{};
};

// A key joins the kind and the class, as in 1,TQBR, and the value is the settle code. One line is
// global and one belongs to C1, so a look-up for C1 shows that its own line does not shut out the
// global one for another class.
const char kSettleLibrary[] = "[General]\n"
                              "LimitKinds=0,1,2\n"
                              "[SettleCodeToLimitKind]\n"
                              "1,TQBR=Y0\n"
                              "[clC1_Margin]\n"
                              "LimitKinds=0,1,2\n"
                              "SettleCodeToLimitKind_2,TQOB=Y2\n";
} // namespace

TEST(StorageHubLimitKinds, SettleCodeListsAreCheckedWholeThenUsedAtOnce)
{
    TStorageHub hub{std::string(kSettleLibrary)};
    // Asks with a new context and no security, so the kind comes from the class and settle code as
    // they are set now. The answer 0 is what a pair without a line gives.
    const auto kindOf = [&hub](const char* classCode, const char* settleCode)
    {
        const DL::TClientSettingsData context = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
        return hub.GetLimitKindForOperationFromIni(context, nullptr, classCode, settleCode);
    };
    EXPECT_EQ(kindOf("TQBR", "Y0"), 1);
    EXPECT_EQ(kindOf("TQOB", "Y2"), 2);

    // A null code in a later record refuses the whole list before the old
    // rows go.
    SettleRow good(2, {"TQTF"}, {"Y3"});
    SettleRow bad(1, {"TQBR", nullptr}, {"Y0"});
    // The valid record stands first. A setter that wrote while it checked would have removed the
    // old lines and stored TQTF before it met the null class. Copying the records is harmless,
    // since they go on referring to the vectors of good and bad.
    const std::vector<MDL_LimitKindToSettleCodeListToClassList> refused{good.record, bad.record};
    const MDL_Array<MDL_LimitKindToSettleCodeListToClassList> refusedList{
        refused.size(), const_cast<MDL_LimitKindToSettleCodeListToClassList*>(refused.data())};
    const std::string before = Saved(hub);
    EXPECT_EQ(hub.SetSettleCodeToLimitKindToGlobal(&refusedList), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.SetSettleCodeToLimitKindToClientSettings("C1", &refusedList), MDL_INVALID_ARGUMENT);
    SettleRow nullSettle(1, {"TQBR"}, {nullptr});
    const MDL_Array<MDL_LimitKindToSettleCodeListToClassList> nullSettleList{1, &nullSettle.record};
    EXPECT_EQ(hub.SetSettleCodeToLimitKindToGlobal(&nullSettleList), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
    EXPECT_EQ(kindOf("TQBR", "Y0"), 1);

    // The lookup the engine reads follows an edit of either scope at once.
    SettleRow global(2, {"tqbr"}, {"Y0"});
    const MDL_Array<MDL_LimitKindToSettleCodeListToClassList> globalList{1, &global.record};
    // The global pair TQBR and Y0 moves from kind 1 to kind 2, with the class given in lower case.
    // The new line stands in place of the old one; two lines for the same pair would leave the
    // answer open.
    ASSERT_EQ(hub.SetSettleCodeToLimitKindToGlobal(&globalList), MDL_OK);
    EXPECT_EQ(kindOf("TQBR", "Y0"), 2);
    SettleRow client(1, {"TQCB"}, {"Y9"});
    const MDL_Array<MDL_LimitKindToSettleCodeListToClassList> clientList{1, &client.record};
    ASSERT_EQ(hub.SetSettleCodeToLimitKindToClientSettings("C1", &clientList), MDL_OK);
    // The client's old line is gone and no global line has this pair, so the answer is 0. The
    // client's edit does not touch the global line, which the reloaded hub still answers with 2.
    EXPECT_EQ(kindOf("TQOB", "Y2"), 0);
    EXPECT_EQ(kindOf("TQCB", "Y9"), 1);

    // What was written loads back to the same rows and lookups.
    TStorageHub again(Saved(hub));
    const DL::TClientSettingsData context = again.GetClientSettingsData("C1", -1, std::nullopt, 0);
    EXPECT_EQ(again.GetLimitKindForOperationFromIni(context, nullptr, "TQBR", "Y0"), 2);
    EXPECT_EQ(again.GetLimitKindForOperationFromIni(context, nullptr, "TQCB", "Y9"), 1);
    MDL_Array<MDL_LimitKindToSettleCodeListToClassList>* rows = nullptr;
    ASSERT_EQ(again.GetSettleCodeToLimitKindFromGlobal(&rows), MDL_OK);
    ASSERT_EQ(rows->count, 1u);
    EXPECT_EQ(Codes(&rows->items[0].lsClasses), (std::vector<std::string>{"TQBR"}));
    EXPECT_EQ(Codes(&rows->items[0].lsSettleCodes), (std::vector<std::string>{"Y0"}));
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubMarginFlags, NegotiatedClassesAndTagsFollowEditsAndLoadBack)
{
    TStorageHub hub{std::string("[clC1_Margin]\n"
                                "NegDealClasses=PSOB\n"
                                "NegDealClassesOld=PTOB\n"
                                "T1_TAG=TQBR\n"
                                "x_TAG=\n"
                                "ClassToLimitKind_2=TQCB\n")};
    // Fetches the body anew at each use, because the setters may replace it, and gives null when
    // the client has no margin settings.
    const auto body = [&hub]() -> const DL::TClientMarginRestrictionsBody*
    {
        DL::TClientMarginRestrictionsBody* found = nullptr;
        return hub.GetMarginTemplateSettings("C1", false, found) == MDL_OK ? found : nullptr;
    };
    ASSERT_NE(body(), nullptr);
    // The two keys are read into one set. The setter writes the new list and has to remove both,
    // or PTOB would come back from NegDealClassesOld at the next load.
    EXPECT_EQ(body()->m_negDealClasses, (std::set<std::string>{"PSOB", "PTOB"}));

    // Every key the reader folds into the classes goes, so none comes back.
    const char* classes[] = {"eqbr"};
    const MDL_Array<char*> list{1, const_cast<char**>(classes)};
    ASSERT_EQ(hub.SetNegDealClassesToClientSettings("C1", &list), MDL_OK);
    EXPECT_EQ(body()->m_negDealClasses, (std::set<std::string>{"EQBR"}));

    // A tag of the whole 5-byte field is taken in the client's section.
    MDL_StringListToTag tags[2]{};
    // Five bytes fill the tag field with no room for a closing zero, so the setter has to go by
    // the size of the field and not search for the end. The second tag is copied with its zero,
    // and being "t2" it also shows that tags are put in upper case.
    std::memcpy(tags[0].tag, "ABCDE", 5);
    const char* tagged[] = {"SMAL", "TQBR"};
    tags[0].list = MDL_Array<char*>{2, const_cast<char**>(tagged)};
    std::memcpy(tags[1].tag, "t2", 3);
    // This list uses the same array with a count of 1, so the tag T2 gets SMAL and not TQBR.
    tags[1].list = MDL_Array<char*>{1, const_cast<char**>(tagged)};
    MDL_Array<MDL_StringListToTag> tagList{2, tags};
    ASSERT_EQ(hub.SetTagForTradingModeClientSettings("C1", &tagList), MDL_OK);
    ASSERT_NE(body(), nullptr);
    EXPECT_EQ(body()->m_boardTags.count("T1"), 0u);
    EXPECT_EQ(body()->m_boardTags.at("ABCDE"), (std::set<std::string>{"SMAL", "TQBR"}));
    EXPECT_EQ(body()->m_boardTags.at("T2"), (std::set<std::string>{"SMAL"}));

    const std::string saved = Saved(hub);
    TStorageHub again(saved);
    DL::TClientMarginRestrictionsBody* reloaded = nullptr;
    ASSERT_EQ(again.GetMarginTemplateSettings("C1", false, reloaded), MDL_OK);
    EXPECT_EQ(reloaded->m_negDealClasses, (std::set<std::string>{"EQBR"}));
    // Two tags are expected, those just set. T1 was replaced along with the old list, and x_TAG,
    // although its line is still in the text, does not count as a tag.
    EXPECT_EQ(reloaded->m_boardTags.size(), 2u);
    // The line the reader does not take as a tag stays as it was read.
    EXPECT_NE(saved.find("x_TAG=\r\n"), std::string::npos) << saved;
    ExpectSaveLoadSave(hub);
}

TEST(StorageHubWeights, TheGlobalCoefficientsTheEngineReadsFollowAnEdit)
{
    TStorageHub hub{std::string("[SecurityWeight]\n"
                                "SBER=0.5,1.25,,,\n")};
    // One context serves the whole test. C1 has no section here, so its coefficients are the
    // global ones, and they are looked up in the hub at each question, which is why the edits
    // below show through it.
    const DL::TClientSettingsData context = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    ASSERT_NE(hub.GetMarginSecurityCoef(context, "SBER"), nullptr);
    EXPECT_DOUBLE_EQ(hub.GetMarginSecurityCoef(context, "SBER")->m_coef[0], 0.5);

    const MDL_SecWithCoeffs coeffs{"SBER", 0.25, 2};
    ASSERT_EQ(hub.SetInstrumentCoefficientsToGlobalSecurityWeight(&coeffs), MDL_OK);
    ASSERT_NE(hub.GetMarginSecurityCoef(context, "SBER"), nullptr);
    EXPECT_DOUBLE_EQ(hub.GetMarginSecurityCoef(context, "SBER")->m_coef[0], 0.25);
    EXPECT_DOUBLE_EQ(hub.GetMarginSecurityCoef(context, "SBER")->m_coef[1], 2);

    // A refused list keeps every weight; an accepted one replaces them.
    const MDL_SecWithRestrictions restrictions[] = {{"GAZP", 1, 2}, {"ABCDEFGHIJKL", 3, 4}};
    MDL_SecWithRestrictions tooLong{};
    // The whole code field is filled with letters and has no closing zero, so it is one character
    // longer than a code may be. The code of twelve characters in the list above still fits.
    std::memset(tooLong.secCode, 'A', sizeof tooLong.secCode);
    const MDL_SecWithRestrictions refused[] = {restrictions[0], tooLong};
    const MDL_Array<MDL_SecWithRestrictions> refusedList{2, const_cast<MDL_SecWithRestrictions*>(refused)};
    // The bad record comes second, so the whole list must be checked before the old weights go.
    // The refusal is reported as MDL_NOT_FOUND, and SBER keeps its coefficient.
    EXPECT_EQ(hub.SetInstrumentListWithPositionRestrictionToGlobalSecurityWeight(&refusedList), MDL_NOT_FOUND);
    EXPECT_NE(hub.GetMarginSecurityCoef(context, "SBER"), nullptr);
    const MDL_Array<MDL_SecWithRestrictions> list{2, const_cast<MDL_SecWithRestrictions*>(restrictions)};
    ASSERT_EQ(hub.SetInstrumentListWithPositionRestrictionToGlobalSecurityWeight(&list), MDL_OK);
    // The accepted list replaces the section: SBER was not in it and has no coefficient any more.
    // The records come back in order of their codes, so ABCDEFGHIJKL is first and the short
    // restriction 2 at the second place belongs to GAZP.
    EXPECT_EQ(hub.GetMarginSecurityCoef(context, "SBER"), nullptr);
    MDL_Array<MDL_SecWithRestrictions>* read = nullptr;
    ASSERT_EQ(hub.GetInstrumentListWithPositionRestrictionFromGlobalSecurityWeight(&read), MDL_OK);
    ASSERT_EQ(read->count, 2u);
    EXPECT_STREQ(read->items[0].secCode, "ABCDEFGHIJKL");
    EXPECT_DOUBLE_EQ(read->items[1].shortRestriction, 2);
    ExpectSaveLoadSave(hub);
}

// Removing every global weight removes what the engine reads, for a client
// of its own section and one without, just as the library loaded again
// from the stored text answers.
TEST(StorageHubWeights, RemovingAllGlobalWeightsRemovesTheCoefficientsTheEngineReads)
{
    TStorageHub hub{std::string("[SecurityWeight]\n"
                                "SBER=0.5,1.25,,,\n"
                                "GAZP=1,1,,,\n"
                                "[clC1_Margin]\n"
                                "MaxValue=5\n")};
    const char* clients[] = {"C1", "NOBODY"};
    // Both clients are asked before the removal, so that whatever the hub keeps for them is
    // already filled. C1 has a margin section without weights, NOBODY has none, and the two may
    // reach the global weights by different ways.
    for (const char* client : clients)
        ASSERT_NE(hub.GetMarginSecurityCoef(hub.GetClientSettingsData(client, -1, std::nullopt, 0), "SBER"), nullptr)
            << client;
    ASSERT_EQ(hub.RemoveAllSecurityWeightFromGlobal(), MDL_OK);
    TStorageHub again(Saved(hub));
    // The live hub and the reloaded one go through the same questions. A weight left in the parsed
    // data fails as "live", one left in the text as "stored".
    for (TStorageHub* library : {&hub, &again})
        for (const char* client : clients)
            for (const char* security : {"SBER", "GAZP"})
                EXPECT_EQ(library->GetMarginSecurityCoef(library->GetClientSettingsData(client, -1, std::nullopt, 0),
                                                         security),
                          nullptr)
                    << (library == &hub ? "live " : "stored ") << client << " " << security;
    EXPECT_EQ(hub.RemoveAllSecurityWeightFromGlobal(), MDL_NOT_FOUND);
}

TEST(StorageHubSecurityLists, TheEnginesQuestionsFollowTheirSettingsRules)
{
    // The three firm-wide and client scopes are set against each other: a limit list that serves
    // as a substitute for asset lists, short lists keyed by class and by instrument, a client with
    // its own asset list, one that ignores both kinds, and one that restricts a whole class.
    TStorageHub hub{std::string("[LimitAllowedSecurity]\n"
                                "TQBR=SBER\n"
                                "[RestShortSecurities]\n"
                                "TQBR=GAZP\n"
                                "SECURITY_LKOH=TQBR\n"
                                "[clC1_Margin]\n"
                                "TQOB_ASSET=SU26\n"
                                "[clC2_Margin]\n"
                                "IGNOREASSETSECURITY=1\n"
                                "IGNORERESTSHORTSECURITY=1\n"
                                "[clC3_Margin]\n"
                                "TQBR_RESTSHORT=<ALL>\n")};
    struct Case
    {
        const char* client;
        const char* classCode;
        const char* secCode;
        bool asseted;
        bool shortRestricted;
    };
    // The flags are the answers to two separate questions. SBER in TQBR shows the substitution:
    // for C4 the limit list counts and the answer is true, while for C1, which has an asset list
    // for TQOB, the limit list is out of play and the answer is false.
    const Case cases[] = {
        // C1 has asset lists of its own, and the firm-wide short lists.
        {"C1", "TQOB", "SU26", true, false},
        {"C1", "TQBR", "SBER", false, false},
        {"C1", "tqbr", "GAZP", false, true},
        {"C1", "tqbr", "LKOH", false, true},
        {"C1", "TQBR", "MTSS", false, false},
        // C2 ignores both lists.
        {"C2", "TQOB", "XXXX", true, false},
        {"C2", "TQBR", "GAZP", true, false},
        // C4 has no section: no asset list anywhere falls back on the
        // limit lists.
        {"C4", "TQBR", "SBER", true, false},
        {"C4", "TQBR", "GAZP", false, true},
        // C3 restricts short sales of every security of its class.
        {"C3", "TQBR", "MTSS", false, true},
        // A code missing answers the closed way.
        {"C1", nullptr, "SBER", false, true},
        {"C1", "TQBR", nullptr, false, true},
    };
    for (const Case& c : cases)
    {
        DL::TClientSettingsData context = hub.GetClientSettingsData(c.client, -1, std::nullopt, 0);
        // A null code is replaced by a word before it is joined to the text, because building a
        // string from a null pointer is not allowed. The null itself still goes to the hub in the
        // calls below.
        SCOPED_TRACE(std::string(c.client) + " " + (c.classCode ? c.classCode : "null") + " " +
                     (c.secCode ? c.secCode : "null"));
        EXPECT_EQ(hub.IsSecurityAsseted(context, c.classCode, c.secCode, 0), c.asseted);
        EXPECT_EQ(hub.IsSecurityShortRestricted(context, c.classCode, c.secCode, 0), c.shortRestricted);
    }
}

TEST(StorageHubMarginFlags, GlobalTradingModeTagsAreMeasuredAndReadAtOnce)
{
    TStorageHub hub{std::string("[BoardTag]\n"
                                "T1=TQBR\n")};
    MDL_StringListToTag tag{};
    // The same tag of five bytes is accepted for a client's section. The global setter refuses it
    // with a code of its own, before the old tag T1 is removed.
    std::memcpy(tag.tag, "ABCDE", 5);
    const char* classes[] = {"TQOB", "SM*"};
    tag.list = MDL_Array<char*>{2, const_cast<char**>(classes)};
    MDL_Array<MDL_StringListToTag> list{1, &tag};
    const std::string before = Saved(hub);
    EXPECT_EQ(hub.SetTagForTradingModeToGlobal(&list), MDL_TAG_TOO_LONG);
    EXPECT_EQ(Saved(hub), before);

    // Three bytes are written, the two characters and the closing zero. The D and E of the earlier
    // tag remain behind the zero and must not be read as part of the new tag.
    std::memcpy(tag.tag, "T9", 3);
    ASSERT_EQ(hub.SetTagForTradingModeToGlobal(&list), MDL_OK);
    // The global body the engine reads, the lists by section and the
    // getter follow at once, as after a reload; the old tag is gone.
    const DL::TClientSettingsData context = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    const DL::TClientMarginRestrictionsBody* global = hub.GetPClientMarginRestrictionsBody(context);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->m_boardTags.count("T1"), 0u);
    EXPECT_EQ(global->m_boardTags.at("T9"), (std::set<std::string>{"SM*", "TQOB"}));
    // The two views differ on purpose: the parsed body keeps the mask SM* next to TQOB, while the
    // lists by section hold the full class code alone. C1 has no section, so the body compared
    // here is the global one.
    EXPECT_EQ(hub.GetTagListsBySection().at("BoardTag").at("T9"), (std::set<std::string>{"TQOB"}));
    MDL_Array<MDL_StringListToTag>* read = nullptr;
    ASSERT_EQ(hub.GetTagForTradingModeFromGlobal(&read), MDL_OK);
    ASSERT_EQ(read->count, 1u);
    EXPECT_STREQ(read->items[0].tag, "T9");
    EXPECT_EQ(Codes(&read->items[0].list), (std::vector<std::string>{"SM*", "TQOB"}));
    TStorageHub again(Saved(hub));
    const DL::TClientSettingsData reloaded = again.GetClientSettingsData("C1", -1, std::nullopt, 0);
    EXPECT_EQ(again.GetPClientMarginRestrictionsBody(reloaded)->m_boardTags, global->m_boardTags);
    ExpectSaveLoadSave(hub);
}

// The switches of a margin template go only to a template the library
// holds: one it does not hold is refused and nothing is written, so neither
// the library now nor the one loaded from its text holds the template.
TEST(StorageHubTemplates, AMarginTemplateSwitchOfAnUnknownTemplateWritesNothing)
{
    using TSetter = int32_t (TStorageHub::*)(const char*, bool);
    using TGetter = int32_t (TStorageHub::*)(const char*, bool*);
    // The two switches share one signature for setting and one for reading, so pointers to the
    // methods let both run through the same steps. The key is there to name the row in a failure.
    const struct
    {
        const char* key;
        TSetter set;
        TGetter get;
    } switches[] = {
        {"HighRiskLevelClients", &TStorageHub::SetHighRiskLevelClientsToMarginTemplate,
         &TStorageHub::GetHighRiskLevelClientsFromMarginTemplate},
        {"UseGlobalSets", &TStorageHub::SetUseGlobalSetsInMarginCalculationToMarginTemplate,
         &TStorageHub::GetUseGlobalSetsInMarginCalculationFromMarginTemplate},
    };
    for (const auto& row : switches)
    {
        SCOPED_TRACE(row.key);
        TStorageHub hub{std::string(kLibrary)};
        const std::string before = Saved(hub);
        // Both values are tried, as switching off could be taken for "nothing to do" and answered
        // with success. The template NEWM must not come into being through either call.
        EXPECT_EQ((hub.*row.set)("NEWM", true), MDL_TEMPLATE_MISSING);
        EXPECT_EQ((hub.*row.set)("NEWM", false), MDL_TEMPLATE_MISSING);
        EXPECT_EQ(Saved(hub), before);
        TStorageHub again(Saved(hub));
        DL::TClientMarginRestrictionsBody* body = nullptr;
        EXPECT_EQ(again.GetMarginTemplateSettings("NEWM", true, body), MDL_TEMPLATE_MISSING);

        // A template the library holds takes the switch, in a spelling of
        // its own too; one of limit-kind sections only gets its base
        // section, read at once as it is after a reload.
        const struct
        {
            const char* library;
            const char* name;
            const char* read;
        } accepted[] = {
            {kLibrary, "m2", "M2"},
            {"[General]\nLimitKinds=0,1\n[clL_Margin_Template_LimitKind_1]\nClients=C9\n", "L", "L"},
        };
        for (const auto& c : accepted)
        {
            SCOPED_TRACE(c.name);
            TStorageHub live{std::string(c.library)};
            ASSERT_EQ((live.*row.set)(c.name, true), MDL_OK);
            TStorageHub stored(Saved(live));
            for (TStorageHub* library : {&live, &stored})
            {
                SCOPED_TRACE(library == &live ? "live" : "stored");
                // The flag starts as false, so a true after the call can only come from the
                // getter. The same holds for the stored hub, where it shows that the switch
                // reached the text.
                bool read = false;
                EXPECT_EQ((library->*row.get)(c.read, &read), MDL_OK);
                EXPECT_TRUE(read);
                EXPECT_EQ(library->GetMarginTemplateSettings(c.read, true, body), MDL_OK);
            }
        }
    }
}

// The switch of the global sets for clients without a margin template reads
// back what its setter left, also from the saved and reloaded library; a
// value the setter never writes is no answer and leaves the caller's flag.
TEST(StorageHubTemplates, TheGlobalSetsSwitchReadsBackThroughSaveAndReload)
{
    for (const bool value : {true, false})
    {
        SCOPED_TRACE(value);
        TStorageHub hub{std::string("[General]\r\nUseSetsForNonTemplateClients=1\r\nCheckClient=1\r\n")};
        ASSERT_EQ(hub.SetUseSetsForNonTemplateClientsToGlobal(value), MDL_OK);
        // The flag starts as the opposite of the expected value, so a getter that returned MDL_OK
        // without writing it would be caught. The library itself starts with 1, which the run with
        // false has to change.
        bool read = !value;
        ASSERT_EQ(hub.GetUseSetsForNonTemplateClientsFromGlobal(&read), MDL_OK);
        EXPECT_EQ(read, value);
        TStorageHub again{Saved(hub)};
        read = !value;
        EXPECT_EQ(again.GetUseSetsForNonTemplateClientsFromGlobal(&read), MDL_OK);
        EXPECT_EQ(read, value);
    }

    // A 0 written by hand is in the key but is not a value the setter leaves, and it is answered
    // with MDL_NOT_COMPLETED, apart from MDL_NOT_FOUND for a library without the key. Both
    // starting values are tried to show that the flag stays as it was.
    TStorageHub hand{std::string("[General]\r\nUseSetsForNonTemplateClients=0\r\n")};
    for (const bool before : {true, false})
    {
        bool read = before;
        EXPECT_EQ(hand.GetUseSetsForNonTemplateClientsFromGlobal(&read), MDL_NOT_COMPLETED);
        EXPECT_EQ(read, before);
    }
    TStorageHub none{std::string("[ProhibitOrders]\r\nClients=C1\r\n")};
    bool read = true;
    EXPECT_EQ(none.GetUseSetsForNonTemplateClientsFromGlobal(&read), MDL_NOT_FOUND);
    EXPECT_TRUE(read);
    // The setter gives the library a General section of its own.
    ASSERT_EQ(none.SetUseSetsForNonTemplateClientsToGlobal(true), MDL_OK);
    EXPECT_EQ(none.GetUseSetsForNonTemplateClientsFromGlobal(&read), MDL_OK);
    EXPECT_TRUE(read);
}

// Every store of a client template follows its new name: its section and
// its commission-scale section with their limit kinds, its volume-based
// commission, and what its clients take from it, live and after the store.
TEST(StorageHubTemplates, ARenamedClientTemplateTakesEveryStoreOfItToTheNewName)
{
    // Template T1 has something in four sections: the client section, its limit kind 2, the
    // commission scale and the volume-based commission. A rename that forgets one leaves a header
    // with the old name in the saved text and changes one part of the answers.
    const std::string library = "[General]\nLimitKinds=0,2\nUseCommissionScale=1\n"
                                "[clT1_Client_Template]\nClients=C1,C2\nCommissionType=2\n"
                                "[clT1_Client_Template_LimitKind_2]\nClients=C1,C2\n"
                                "[clT1_CommissionScale_Template]\nClients=C1,C2\n0=0.1\n1000=0.05\n"
                                "[clT1_VolumeBasedCommission_EQOB_Template]\nClasses=EQOB\n0_TYPE_FIXED=0.3,0\n";
    TStorageHub hub{library};
    const std::string held = TemplateAnswers(hub, "T1");
    // The answers for a name the library does not hold are the yardstick for what T1 must say
    // after the rename. They are required to differ from those of T1, since otherwise the later
    // comparisons would prove nothing.
    const std::string none = TemplateAnswers(hub, "RT1");
    ASSERT_NE(held, none);
    // C1 is asked before the rename, C2 only after it.
    const std::string client = ClientAnswers(hub, "C1");
    ASSERT_EQ(client,
              "template T1; EQOB type 2 trade 0.000000 volume 1 scale 0.000000:0.100000 100000.000000:0.050000; "
              "TQBR type 2 trade 0.000000 volume 0 scale 0.000000:0.100000 100000.000000:0.050000");
    // Only the template name at the front may change. The rest, from the first semicolon on, is
    // taken over from the answer before the rename, so C1 and C2 must keep the same commission to
    // the last digit.
    const std::string renamed = "template RT1" + client.substr(client.find(';'));

    ASSERT_EQ(hub.RenameClientTemplate("T1", "RT1"), MDL_OK);
    EXPECT_EQ(TemplateAnswers(hub, "RT1"), held);
    EXPECT_EQ(TemplateAnswers(hub, "T1"), none);
    EXPECT_EQ(ClientAnswers(hub, "C1"), renamed);
    EXPECT_EQ(ClientAnswers(hub, "C2"), renamed);

    const std::string saved = Saved(hub);
    // The search is for the whole header with its opening bracket. The new names also contain
    // "T1_Client_Template", so a search for the bare template name would find the renamed
    // sections.
    for (const char* section : {"clT1_Client_Template", "clT1_Client_Template_LimitKind_2",
                                "clT1_CommissionScale_Template", "clT1_VolumeBasedCommission_EQOB_Template"})
        EXPECT_EQ(saved.find(std::string("[") + section + "]"), std::string::npos) << section << "\n" << saved;
    TStorageHub stored{saved};
    EXPECT_EQ(TemplateAnswers(stored, "RT1"), held) << saved;
    EXPECT_EQ(TemplateAnswers(stored, "T1"), none) << saved;
    EXPECT_EQ(ClientAnswers(stored, "C1"), renamed) << saved;
    EXPECT_EQ(ClientAnswers(stored, "C2"), renamed) << saved;
    EXPECT_EQ(Saved(stored), saved);
}

// A name whose volume-based commission is held already refuses the rename,
// as any section of the new name does, and nothing changes.
TEST(StorageHubTemplates, ARenameToANameHoldingAVolumeBasedCommissionIsRefused)
{
    TStorageHub hub{std::string("[clT1_Client_Template]\nClients=C1\n"
                                "[clT1_VolumeBasedCommission_EQOB_Template]\nClasses=EQOB\n0_TYPE_FIXED=0.3,0\n"
                                "[clRT1_VolumeBasedCommission_CETS_Template]\nClasses=CETS\n0_TYPE_FIXED=0.4,0\n")};
    const std::string before = Saved(hub);
    const std::string held = TemplateAnswers(hub, "T1");
    const std::string taken = TemplateAnswers(hub, "RT1");
    // RT1 has no client section at all, just a commission for CETS. Checking the client sections
    // alone would let the rename through, and the commissions of EQOB and CETS would end up mixed
    // under one name.
    EXPECT_EQ(hub.RenameClientTemplate("T1", "RT1"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(Saved(hub), before);
    EXPECT_EQ(TemplateAnswers(hub, "T1"), held);
    EXPECT_EQ(TemplateAnswers(hub, "RT1"), taken);
}

// The store a removed template left behind, emptied, takes the renamed
// template's entries; the old name answers as its stored text does.
TEST(StorageHubTemplates, ARenameOntoTheEmptiedStoreOfARemovedTemplateLeavesNothingUnderTheOldName)
{
    TStorageHub hub{std::string("[clT1_Client_Template]\nClients=C1\n"
                                "[clT1_VolumeBasedCommission_EQOB_Template]\nClasses=EQOB\n0_TYPE_FIXED=0.3,0\n"
                                "[clRT1_Client_Template]\nClients=C2\n"
                                "[clRT1_VolumeBasedCommission_CETS_Template]\nClasses=CETS\n0_TYPE_FIXED=0.4,0\n")};
    const std::string held = TemplateAnswers(hub, "T1");
    // The commission is removed first and the template after it. What is left for RT1 is an empty
    // store, which must neither refuse the rename, as the filled one in the test above does, nor
    // answer differently from a name that never existed.
    ASSERT_EQ(hub.RemoveClassSettingsFromClientTemplateVolumeBasedCommission("RT1", "CETS"), MDL_OK);
    ASSERT_EQ(hub.RemoveClientTemplate("RT1"), MDL_OK);
    const std::string none = TemplateAnswers(hub, "RT1");
    EXPECT_EQ(none, TemplateAnswers(hub, "NONE"));

    ASSERT_EQ(hub.RenameClientTemplate("T1", "RT1"), MDL_OK);
    EXPECT_EQ(TemplateAnswers(hub, "RT1"), held);
    // The entries must move out of T1, not change places with the empty store of RT1 in a way that
    // shows: the old name has to give the same codes as a name without any store, on the live hub
    // and on the one loaded from its text.
    EXPECT_EQ(TemplateAnswers(hub, "T1"), none);
    const std::string saved = Saved(hub);
    TStorageHub stored{saved};
    EXPECT_EQ(TemplateAnswers(stored, "RT1"), held) << saved;
    EXPECT_EQ(TemplateAnswers(stored, "T1"), none) << saved;
}
