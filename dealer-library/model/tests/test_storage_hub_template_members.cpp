// Client membership of templates and what every reader answers after it:
// each edit of a client list (add, remove, move, whole list) is followed by
// the hub's own answers, and those must be the answers of a hub freshly
// loaded from the text the edited hub saves. The look-ups are made before
// every edit, so a memo or cache the edit forgot to follow shows up as a
// difference.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HubSaved.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheClientComm.h"
#include "TIniSettingCacheMargin.h"

namespace
{
using DL::TStorageHub;

// Three templates of every kind, one of them empty, a commission-scale
// companion, limit-kind sections of margin templates (one listing more
// than its main section), a list with a space after a comma, a client with
// a section of its own and one template written in capitals (whose suffix
// a case-sensitive search does not find).
const char kLibrary[] = "[General]\n"
                        "LimitKinds=0,1\n"
                        "UseCommissionScale=1\n"
                        "[CommissionScale]\n"
                        "0=0.1\n"
                        "[clA_Client_Template]\n"
                        "Clients=C1,C2\n"
                        "TemplateDescription=client A\n"
                        "[clA_CommissionScale_Template]\n"
                        "Clients=C1,C2\n"
                        "0=0.3\n"
                        "[clB_Client_Template]\n"
                        "Clients=C3, C11\n"
                        "TemplateDescription=client B\n"
                        "[clZ_Client_Template]\n"
                        "Clients=\n"
                        "TemplateDescription=client Z\n"
                        "[CLW_CLIENT_TEMPLATE]\n"
                        "Clients=C9\n"
                        "TemplateDescription=client W\n"
                        "[clM1_Margin_Template]\n"
                        "Clients=C1,C4\n"
                        "TemplateDescription=margin M1\n"
                        "[clM1_Margin_Template_LimitKind_1]\n"
                        "Clients=C1,C4\n"
                        "[clM2_Margin_Template]\n"
                        "Clients=C5\n"
                        "TemplateDescription=margin M2\n"
                        "[clM2_Margin_Template_LimitKind_1]\n"
                        "Clients=C5,C12\n"
                        "[clZ_Margin_Template]\n"
                        "Clients=\n"
                        "TemplateDescription=margin Z\n"
                        "[clZ_Margin_Template_LimitKind_1]\n"
                        "Clients=\n"
                        "[clR1_Restriction_Template]\n"
                        "Clients=C1\n"
                        "TemplateDescription=restriction R1\n"
                        "[clR2_Restriction_Template]\n"
                        "Clients=C6\n"
                        "TemplateDescription=restriction R2\n"
                        "[clZ_Restriction_Template]\n"
                        "Clients=\n"
                        "TemplateDescription=restriction Z\n"
                        "[clC8]\n"
                        "MaxOrderValue=10\n";

const char* const kClients[] = {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C12"};

std::string Text(const char* text)
{
    return text == nullptr ? std::string("-") : std::string(text);
}

std::string Codes(const MDL_Array<char*>* list)
{
    std::string codes;
    for (uint64_t i = 0; list != nullptr && i < list->count; ++i)
        codes += std::string(list->items[i]) + ",";
    return codes;
}

// What a client context finds: its client, margin and restriction
// template, by the description of the record each cache hands out, and
// the rate of its commission scale.
std::string Records(TStorageHub& hub, DL::TClientSettingsData& context)
{
    std::string out;
    const DL::TClientCommSettings* commission =
        hub.ClientCommSettings(context, context.clientCode.c_str(), "TQBR", {"TQBR"}, false);
    out += " scale=" + (commission->m_commScale.scale.empty()
                            ? std::string("-")
                            : std::to_string(commission->m_commScale.scale.begin()->second));
    const DL::TClientMarginRestrictions* margin = hub.GetPClientMarginRestrictions(context);
    std::string description = "-";
    if (margin != nullptr)
        if (const auto body = margin->find(0); body != margin->end())
            description = body->second.m_templateDescription;
    out += " margin=" + description;
    out += " security=" + hub.GetPClientSecurityRestrictions(context)->m_templateDescription;
    const DL::TRestrictions* restrictions = hub.GetPRestrictionsOfContext(context);
    out += " restrictions=" + (restrictions == nullptr ? std::string("-") : restrictions->m_templateDescription);
    return out;
}

// Every answer of the readers that client lists decide.
std::string Readers(TStorageHub& hub)
{
    std::string out;
    for (const char* client : kClients)
    {
        out += client;
        char* name = nullptr;
        out += " template=" + (hub.GetClientTemplateNameByClientCode(client, &name) == MDL_OK ? Text(name) : "-");
        std::string section;
        out += " section=" + (hub.GetTemplateClientSectionName(-1, client, section) == MDL_OK ? section : "-");
        DL::TClientSettingsData context = hub.GetClientSettingsData(client, -1, std::nullopt, 0);
        out += Records(hub, context) + "\n";
    }
    for (const DL::TClientTemplateNames& entry : hub.GetClientTemplateNames())
        out += "names " + entry.clientCode + ">" + entry.templateName + "\n";
    using TList = int32_t (TStorageHub::*)(MDL_Array<char*>**);
    using TItems = int32_t (TStorageHub::*)(const char*, MDL_Array<char*>**);
    const std::pair<TList, TItems> kinds[] = {
        {&TStorageHub::GetListOfClientTemplates, &TStorageHub::GetItemsFromClientTemplateClients},
        {&TStorageHub::GetListOfMarginTemplates, &TStorageHub::GetItemsFromMarginTemplateClients},
        {&TStorageHub::GetListOfRestrictionTemplates, &TStorageHub::GetItemsFromRestrictionTemplateClients},
    };
    for (const auto& [listOf, itemsOf] : kinds)
    {
        MDL_Array<char*>* names = nullptr;
        EXPECT_EQ((hub.*listOf)(&names), MDL_OK);
        for (uint64_t i = 0; names != nullptr && i < names->count; ++i)
        {
            MDL_Array<char*>* items = nullptr;
            const int32_t code = (hub.*itemsOf)(names->items[i], &items);
            out += "list " + std::string(names->items[i]) + " " + std::to_string(code) + " " + Codes(items) + "\n";
        }
    }
    return out;
}

// Whether each client may join the empty template of each kind: the
// uniqueness check of a kind reads the lists as they stand. A client let
// in is taken out again at once.
std::string Joins(TStorageHub& hub)
{
    std::string out;
    for (const char* client : kClients)
    {
        out += client;
        out += " " + std::to_string(hub.AddItemToClientTemplateClients("Z", client));
        hub.RemoveItemFromClientTemplateClients("Z", client);
        out += " " + std::to_string(hub.AddItemToMarginTemplateClients("Z", client));
        hub.RemoveItemFromMarginTemplateClients("Z", client);
        out += " " + std::to_string(hub.AddItemToRestrictionTemplateClients("Z", client));
        hub.RemoveItemFromRestrictionTemplateClients("Z", client);
        out += "\n";
    }
    return out;
}

MDL_Array<char*> List(std::vector<std::string>& codes, std::vector<char*>& items)
{
    items.clear();
    for (std::string& code : codes)
        items.push_back(code.data());
    return MDL_Array<char*>{items.size(), items.data()};
}

struct Edit
{
    const char* what;
    int32_t (*apply)(TStorageHub& hub);
    int32_t code;
};

int32_t SetClients(TStorageHub& hub, DL::ETemplateType type, const char* name, std::vector<std::string> codes)
{
    std::vector<char*> items;
    const MDL_Array<char*> list = List(codes, items);
    return type == DL::ettClientTemplate   ? hub.SetItemsToClientTemplateClients(name, &list)
           : type == DL::ettMarginTemplate ? hub.SetItemsToMarginTemplateClients(name, &list)
                                           : hub.SetItemsToRestrictionTemplateClients(name, &list);
}

// One after another on one hub: each row starts from the state the rows
// before it left.
const Edit kEdits[] = {
    {"add to a client template", [](TStorageHub& hub) { return hub.AddItemToClientTemplateClients("A", "C7"); },
     MDL_OK},
    {"add a client another client template lists",
     [](TStorageHub& hub) { return hub.AddItemToClientTemplateClients("B", "C1"); }, MDL_ALREADY_EXISTS},
    {"add the client a capitalised template lists",
     [](TStorageHub& hub) { return hub.AddItemToClientTemplateClients("B", "C9"); }, MDL_OK},
    {"remove from a client template",
     [](TStorageHub& hub) { return hub.RemoveItemFromClientTemplateClients("A", "C1"); }, MDL_OK},
    {"remove a client the template does not list",
     [](TStorageHub& hub) { return hub.RemoveItemFromClientTemplateClients("A", "C1"); }, MDL_NOT_FOUND},
    {"move between client templates",
     [](TStorageHub& hub) { return hub.MoveItemBetweenClientTemplateClients("B", "A", "C3"); }, MDL_OK},
    {"move back", [](TStorageHub& hub) { return hub.MoveItemBetweenClientTemplateClients("A", "B", "C7"); }, MDL_OK},
    {"set a client template's list",
     [](TStorageHub& hub) {
         return SetClients(hub, DL::ettClientTemplate, "B", {"C1", "C8"});
     },
     MDL_OK},
    {"add to a missing client template, which makes it",
     [](TStorageHub& hub) { return hub.AddItemToClientTemplateClients("N", "C10"); }, MDL_OK},
    {"add a client another margin template lists",
     [](TStorageHub& hub) { return hub.AddItemToMarginTemplateClients("M2", "C1"); }, MDL_ALREADY_EXISTS},
    {"move between margin templates",
     [](TStorageHub& hub) { return hub.MoveItemBetweenMarginTemplateClients("M1", "M2", "C1"); }, MDL_OK},
    {"remove from a margin template",
     [](TStorageHub& hub) { return hub.RemoveItemFromMarginTemplateClients("M1", "C4"); }, MDL_OK},
    {"set a margin template's list",
     [](TStorageHub& hub) {
         return SetClients(hub, DL::ettMarginTemplate, "M1", {"C4", "C6"});
     },
     MDL_OK},
    {"add to a margin template", [](TStorageHub& hub) { return hub.AddItemToMarginTemplateClients("M2", "C7"); },
     MDL_OK},
    {"add to a restriction template",
     [](TStorageHub& hub) { return hub.AddItemToRestrictionTemplateClients("R2", "C2"); }, MDL_OK},
    {"move between restriction templates",
     [](TStorageHub& hub) { return hub.MoveItemBetweenRestrictionTemplateClients("R1", "R2", "C1"); }, MDL_OK},
    {"empty a restriction template's list",
     [](TStorageHub& hub) { return SetClients(hub, DL::ettRestrictionTemplate, "R2", {}); }, MDL_OK},
    {"refill it",
     [](TStorageHub& hub) {
         return SetClients(hub, DL::ettRestrictionTemplate, "R2", {"C6", "C1"});
     },
     MDL_OK},
};
} // namespace

TEST(StorageHubTemplateMembers, EveryReaderAfterAMembershipEditAnswersAsTheSavedTextLoadedAgain)
{
    TStorageHub hub{std::string(kLibrary)};
    // A twin that reads every section again after each edit: a user
    // section added is a section edit, which takes the whole refresh.
    TStorageHub refreshed{std::string(kLibrary)};
    {
        TStorageHub loaded{std::string(kLibrary)};
        ASSERT_EQ(Readers(hub), Readers(loaded));
    }
    int user = 100;
    for (const Edit& edit : kEdits)
    {
        // Every memo is filled before the edit.
        Readers(hub);
        Readers(refreshed);
        const std::string before = Saved(hub);
        EXPECT_EQ(edit.apply(hub), edit.code) << edit.what;
        if (edit.code != MDL_OK)
        {
            EXPECT_EQ(Saved(hub), before) << edit.what;
        }
        const std::string text = Saved(hub);
        TStorageHub loaded(text);
        EXPECT_EQ(Readers(hub), Readers(loaded)) << edit.what;
        EXPECT_EQ(Joins(hub), Joins(loaded)) << edit.what;
        // The trial joins leave nothing behind.
        EXPECT_EQ(Saved(hub), text) << edit.what;
        EXPECT_EQ(Saved(loaded), text) << edit.what;

        EXPECT_EQ(edit.apply(refreshed), edit.code) << edit.what;
        ASSERT_EQ(refreshed.AddUserSettings(user++), MDL_OK);
        EXPECT_EQ(Readers(hub), Readers(refreshed)) << edit.what;
    }
}

TEST(StorageHubTemplateMembers, TheListsEndAsTheEditsLeftThem)
{
    TStorageHub hub{std::string(kLibrary)};
    for (const Edit& edit : kEdits)
        edit.apply(hub);
    const std::string readers = Readers(hub);
    const char* const expected[] = {
        "C1 template=B section=B scale=0.100000 margin=margin M2 security=client B restrictions=restriction R2\n",
        "C2 template=A section=A scale=0.300000 margin= security=client A restrictions=-\n",
        "C3 template=A section=A scale=0.300000 margin= security=client A restrictions=-\n",
        "C4 template=- section=- scale=0.100000 margin=margin M1 security= restrictions=-\n",
        "C6 template=- section=- scale=0.100000 margin=margin M1 security= restrictions=restriction R2\n",
        "C7 template=- section=- scale=0.100000 margin=margin M2 security= restrictions=-\n",
        "C8 template=B section=B scale=0.100000 margin= security= restrictions=-\n",
        "C9 template=W section=W scale=0.100000 margin= security=client W restrictions=-\n",
        "C10 template=N section=N scale=0.100000 margin= security= restrictions=-\n",
        "list A 0 C2,C3,\n",
        "list B 0 C1,C8,\n",
        "list M1 0 C4,C6,\n",
        "list M2 0 C1,C5,C7,\n",
        "list R1 0 \n",
        "list R2 0 C1,C6,\n",
    };
    for (const char* line : expected)
        EXPECT_NE(readers.find(line), std::string::npos) << line << "\nin\n" << readers;
    // The companion commission-scale section takes the client template's
    // list.
    EXPECT_EQ(hub.GetOldParserPointer()->SectionOf("clA_CommissionScale_Template")->at("Clients"), "C2,C3");
    EXPECT_EQ(hub.GetOldParserPointer()->SectionOf("clM1_Margin_Template_LimitKind_1")->at("Clients"), "C4,C6");
}

TEST(StorageHubTemplateMembers, AContextKeepsTheRecordsItFoundBeforeAMove)
{
    TStorageHub hub{std::string(kLibrary)};
    DL::TClientSettingsData resolved = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    const std::string before = Records(hub, resolved);
    EXPECT_EQ(before, " scale=0.300000 margin=margin M1 security=client A restrictions=restriction R1");
    // A context made before the moves but asked only after them.
    DL::TClientSettingsData unresolved = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    ASSERT_EQ(hub.MoveItemBetweenClientTemplateClients("A", "B", "C1"), MDL_OK);
    ASSERT_EQ(hub.MoveItemBetweenMarginTemplateClients("M1", "M2", "C1"), MDL_OK);
    ASSERT_EQ(hub.MoveItemBetweenRestrictionTemplateClients("R1", "R2", "C1"), MDL_OK);
    // The records found stay; the commission scale is looked up at every
    // question, so it is the new one.
    EXPECT_EQ(Records(hub, resolved), " scale=0.100000 margin=margin M1 security=client A restrictions=restriction R1");
    const std::string after = " scale=0.100000 margin=margin M2 security=client B restrictions=restriction R2";
    EXPECT_EQ(Records(hub, unresolved), after);
    DL::TClientSettingsData fresh = hub.GetClientSettingsData("C1", -1, std::nullopt, 0);
    EXPECT_EQ(Records(hub, fresh), after);
    // The client the moves passed over keeps its templates.
    DL::TClientSettingsData other = hub.GetClientSettingsData("C2", -1, std::nullopt, 0);
    EXPECT_EQ(Records(hub, other), " scale=0.300000 margin= security=client A restrictions=-");
}
