/*
 * Checks how ini section names are sorted into groups and how those groups stay right through
 * reads, edits and lookups. A name is classified into a type with client, template and limit kind;
 * the reader then enters the section into the maps and indexes of that type, which point back into
 * its dictionary. The dictionary ignores case while the groups compare bytes, and many cases turn
 * on that difference. TIniLogicParser works on top of a reader to answer which section applies to
 * a client, and the edit tests change sections through the reader and look at the groups again.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TIniLogicParser.h"
#include "TIniParser.h"
#include "fuzz/IniReference.h"

namespace
{
// The reader lives on the heap and is handed over by pointer, because its groups hold pointers to
// sections inside it.
std::unique_ptr<TIniParser> fromText(const std::string& text)
{
    auto reader = std::make_unique<TIniParser>();
    reader->InitFromText(text, ';');
    return reader;
}
} // namespace

// One name with everything the classifier should hand out for it. A number of -1 means no limit
// kind was read, and 0 a margin name without the limit kind part.
struct NameCase
{
    std::string name;
    TIniParser::ESectType type;
    std::string global;
    std::string client;
    std::string templ;
    int32_t number;
    TIniParser::ESectSubType subType;
};

TEST(IniGroups, ClassificationTable)
{
    using T = TIniParser;
    // A plain client code may have 12 characters. With 13 the name falls to the global type,
    // though the client text is still filled. That is why "clK_MarginX" is a client with 9
    // characters, but "clT_Client_TemplateX" with 18 is global.
    const NameCase cases[] = {
        {"cl" + std::string(12, 'C'), T::estClient, "", std::string(12, 'C'), "", -1, T::esstNone},
        {"cl" + std::string(13, 'C'), T::estGlobal, "cl" + std::string(13, 'C'), std::string(13, 'C'), "", -1,
         T::esstNone},
        {"clT_Client_Template", T::estClientTemplate, "", "", "T", -1, T::esstNone},
        {"clR_Restriction_Template", T::estRestrictionTemplate, "", "", "R", -1, T::esstNone},
        {"cl<GENERAL>_Margin", T::estMargin, "", "<GENERAL>", "", 0, T::esstGeneral},
        {"cl<general>_margin_limitkind_2", T::estMargin, "", "<general>", "", 2, T::esstGeneral},
        {"clAB*_Margin", T::estMargin, "", "AB", "", 0, T::esstPrefix},
        {"clK_Margin_LimitKind_1", T::estMargin, "", "K", "", 1, T::esstClient},
        {"clK_Margin_LimitKind_-3", T::estNone, "", "K", "", -3, T::esstNone},
        {"clM_Margin_Template", T::estMarginTemplate, "", "", "M", 0, T::esstNone},
        {"clM_Margin_Template_LimitKind_3", T::estMarginTemplate, "", "", "M", 3, T::esstNone},
        {"clM_Margin_Template_LimitKind_-1", T::estNone, "", "", "M", -1, T::esstNone},
        {"clM_Margin_TemplateX", T::estNone, "", "", "M", -1, T::esstNone},
        {"GENERAL", T::estGlobal, "General", "", "", -1, T::esstNone},
        {"changefutclientcodes_7", T::estGlobal, "ChangeFutClientCodes_7", "", "", -1, T::esstNone},
        {"clientlag", T::estGlobal, "ClientLag", "", "", -1, T::esstNone},
        {"CommissionScaleBoards_X", T::estCommissionScaleBoards, "CommissionScaleBoards_X", "", "", -1, T::esstNone},
        {"tp1_bdTQBR_CommissionScale", T::estCommissionScaleBoards, "tp1_bdTQBR_CommissionScale", "", "", -1,
         T::esstNone},
        {"clX_VolumeBasedCommission_1", T::estVolumeBasedCommission, "clX_VolumeBasedCommission_1", "", "", -1,
         T::esstNone},
        {"clX_SetOfInstruments_S", T::estSetOfInstruments, "clX_SetOfInstruments_S", "", "", -1, T::esstNone},
        // Keywords written in another case, and keywords that only begin
        // a longer name.
        {"CLIENTCVAL", T::estGlobal, "ClientCval", "", "", -1, T::esstNone},
        {"ClientLagX", T::estClient, "", "ientLagX", "", -1, T::esstNone},
        {"GeneralX", T::estGlobal, "GeneralX", "", "", -1, T::esstNone},
        {"CHANGEFUTCLIENTCODES", T::estGlobal, "ChangeFutClientCodes", "", "", -1, T::esstNone},
        {"commissionscaleboards", T::estCommissionScaleBoards, "commissionscaleboards", "", "", -1, T::esstNone},
        {"CommissionScaleBoard", T::estGlobal, "CommissionScaleBoard", "", "", -1, T::esstNone},
        {"tp_BD_commissionscale", T::estCommissionScaleBoards, "tp_BD_commissionscale", "", "", -1, T::esstNone},
        // Only the first "_CommissionScale" counts, and it must end the name.
        {"xbd_CommissionScale_CommissionScale", T::estGlobal, "xbd_CommissionScale_CommissionScale", "", "", -1,
         T::esstNone},
        {"CLK", T::estClient, "", "K", "", -1, T::esstNone},
        {"clr_restriction_template", T::estRestrictionTemplate, "", "", "r", -1, T::esstNone},
        {"clT_Restriction_Template_Client_Template", T::estClientTemplate, "", "", "T_Restriction_Template", -1,
         T::esstNone},
        {"clT_Client_TemplateX", T::estGlobal, "clT_Client_TemplateX", "T_Client_TemplateX", "", -1, T::esstNone},
        {"clK_MarginX", T::estClient, "", "K_MarginX", "", -1, T::esstNone},
        {"CLm_MARGIN_template", T::estMarginTemplate, "", "", "m", 0, T::esstNone},
        {"clK*_margin_LimitKind_2", T::estMargin, "", "K", "", 2, T::esstPrefix},
        {"Cl<General>X_Margin", T::estMargin, "", "<General>X", "", 0, T::esstClient},
        {"Anything", T::estGlobal, "Anything", "", "", -1, T::esstNone},
    };
    for (const NameCase& c : cases)
    {
        // Fresh outputs for each name, so that a value from the case before cannot pass for one
        // the classifier did not write.
        std::string global, client, templ;
        int32_t number = -1;
        TIniParser::ESectSubType subType = TIniParser::esstNone;
        EXPECT_EQ(TIniParser::ClassifySectionName(c.name, global, client, templ, number, subType), c.type) << c.name;
        // Well-known names come back in their fixed spelling, "GENERAL" as "General" and
        // "changefutclientcodes_7" as "ChangeFutClientCodes_7". Other global names keep the
        // spelling of the text.
        EXPECT_EQ(global, c.global) << c.name;
        EXPECT_EQ(client, c.client) << c.name;
        EXPECT_EQ(templ, c.templ) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
        EXPECT_EQ(subType, c.subType) << c.name;
    }
}

TEST(IniGroups, GroupsAndIndexes)
{
    auto owned = fromText("[cl100_Client_Template]\nTemplateDescription=d\nIncludeClientsWithLeverage=1, 2.5,-1\n"
                          "[clAB_Client_Template]\nIncludeClientsWithLeverage=2.5\nTemplateDescription=x\n"
                          "[clM_Margin_Template]\nClients=K1,K2\nIncludeClientsWithLeverage=3\n"
                          "[clM_Margin_Template_LimitKind_2]\nx=1\n"
                          "[clK_Margin_LimitKind_1]\nx=1\n[clAB*_Margin]\nx=1\n[cl<GENERAL>_Margin]\nx=1\n"
                          "[cl12345]\nx=1\n[General]\nx=1\n[clX_VolumeBasedCommission_1]\nx=1\n");
    TIniParser& reader = *owned;
    EXPECT_EQ(reader.GetClientSettings().count("12345"), 1u);
    // A template whose name is a number is also indexed by that number. "AB" is none, so the index
    // has a single entry.
    EXPECT_EQ(reader.GetClientTemplateSettingsByTemplateID().at(100)->first, "100");
    EXPECT_EQ(reader.GetClientTemplateSettingsByTemplateID().size(), 1u);
    // The template added first owns a leverage both list.
    EXPECT_EQ(reader.GetClientTemplateWithLeverageSettings().at(250)->first, "100");
    EXPECT_EQ(reader.GetClientTemplateWithLeverageSettings().count(100), 1u);
    // Keys are hundredths: 1 gives 100 and 2.5 gives 250. The -1 in the list makes no entry, and
    // the second 2.5 does not add one.
    EXPECT_EQ(reader.GetClientTemplateWithLeverageSettings().size(), 2u);
    // Both sections of template M share one entry, keyed inside by limit kinds 0 and 2.
    EXPECT_EQ(reader.GetMarginTemplateSettings().at("M").size(), 2u);
    EXPECT_EQ(reader.GetMarginTemplateWithClientCodeSettings().at("K2")->first, "M");
    EXPECT_EQ(reader.GetMarginTemplateWithLeverageSettings().count(300), 1u);
    EXPECT_EQ(reader.GetMarginClientSettings().at("K").count(1), 1u);
    // The prefix is held without its asterisk.
    EXPECT_EQ(reader.GetMarginPrefixClientSettings().count("AB"), 1u);
    EXPECT_EQ(reader.GetMarginGlobalSettings().count(0), 1u);
    EXPECT_NE(reader.FindIniSection(DL::iscGeneral, TIniParser::estGlobal), nullptr);

    // Removing one of two limit kinds keeps the indexes; the last takes them.
    reader.RemoveIniSection("clm_margin_template_limitkind_2");
    EXPECT_EQ(reader.GetMarginTemplateWithClientCodeSettings().size(), 2u);
    reader.RemoveIniSection("clM_Margin_Template");
    EXPECT_TRUE(reader.GetMarginTemplateSettings().empty());
    EXPECT_TRUE(reader.GetMarginTemplateWithClientCodeSettings().empty());
    EXPECT_TRUE(reader.GetMarginTemplateWithLeverageSettings().empty());

    // Removing the second template leaves the leverage the first owns.
    reader.RemoveIniSection("clAB_Client_Template");
    EXPECT_EQ(reader.GetClientTemplateWithLeverageSettings().at(250)->first, "100");

    // A well-known section that leaves the text is held as absent again.
    reader.RemoveIniSection("General");
    ASSERT_EQ(reader.GetGlobalSettings().count("General"), 1u);
    // The key stays and its pointer is null, so finding the key does not prove that the section
    // exists; the pointer must be tested before use.
    EXPECT_EQ(reader.GetGlobalSettings().at("General"), nullptr);
}

TEST(IniGroups, NamesWhoseCaseOrdersThemOtherwiseReachTheirGroups)
{
    // The dictionary orders names with cases folded, the groups byte by
    // byte: here the two orders differ, and a client comes back after
    // another one.
    auto owned = fromText("[cla_Margin_LimitKind_1]\nx=1\n[clA_Margin_LimitKind_2]\nx=2\n"
                          "[cla_Margin_LimitKind_3]\nx=3\n[clb]\nx=4\n[clA]\nx=5\n[cl_b]\nx=6\n"
                          "[Zeta]\nx=7\n[alpha]\nx=8\n[general]\nx=9\n"
                          "[clt_Client_Template]\nx=10\n[clT_Margin_Template]\nx=11\n"
                          "[clt_Margin_Template_LimitKind_1]\nx=12\n[clT_Margin_Template_LimitKind_2]\nx=13\n");
    const TIniParser& reader = *owned;
    // Reads x through the group's pointer, which shows that the entry leads to the right section
    // and not merely that the key is there.
    const auto value = [](const DL::TSettingsSection* section) { return section->at("x").str(); };

    const auto& margin = reader.GetMarginClientSettings();
    // Clients "a" and "A" take turns in the dictionary: kinds 1 and 3 belong to "a", kind 2 to
    // "A". Coming back to "a" must extend its entry instead of starting a new one.
    ASSERT_EQ(margin.size(), 2u);
    EXPECT_EQ(value(margin.at("a").at(1)), "1");
    EXPECT_EQ(value(margin.at("a").at(3)), "3");
    EXPECT_EQ(margin.at("a").size(), 2u);
    EXPECT_EQ(value(margin.at("A").at(2)), "2");
    EXPECT_EQ(margin.at("A").size(), 1u);

    const auto& clients = reader.GetClientSettings();
    // The underscore lies between the capital and the small letters, so by bytes the order is A,
    // _b, b. Folding case either way gives another order.
    ASSERT_EQ(clients.size(), 3u);
    EXPECT_EQ(value(clients.at("b")), "4");
    EXPECT_EQ(value(clients.at("A")), "5");
    EXPECT_EQ(value(clients.at("_b")), "6");

    const auto& global = reader.GetGlobalSettings();
    EXPECT_EQ(value(global.at("Zeta")), "7");
    EXPECT_EQ(value(global.at("alpha")), "8");
    // The section is written "[general]", but the group holds it only under the well-known
    // spelling.
    EXPECT_EQ(value(global.at("General")), "9");
    EXPECT_EQ(global.count("general"), 0u);

    EXPECT_EQ(value(reader.GetClientTemplateSettings().at("t")), "10");
    // Kinds 0 and 2 go to "T" and kind 1 to "t", although the dictionary treats the two letters as
    // equal.
    const auto& templates = reader.GetMarginTemplateSettings();
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(value(templates.at("T").at(0)), "11");
    EXPECT_EQ(value(templates.at("T").at(2)), "13");
    EXPECT_EQ(value(templates.at("t").at(1)), "12");
}

namespace
{
// Sections of 40 clients in order, around which the cases below put
// sections out of place.
std::string clientsInOrder()
{
    // Numbers from 10 to 49 all have two digits, so their text order is their numeric order.
    std::string text;
    for (int c = 10; c < 50; ++c)
    {
        text += "[clC" + std::to_string(c) + "]\nx=" + std::to_string(c) + "\n";
    }
    return text;
}

// Names in the dictionary's own order, the yardstick for the order a read hands out.
std::vector<std::string> namesOf(const DL::TIniSections& sections)
{
    std::vector<std::string> names;
    for (const auto& [name, section] : sections)
    {
        names.push_back(name);
    }
    return names;
}
} // namespace

// A read hands the grouping the sections in the order it made them,
// merged into the dictionary's order when a few came out of place; the
// groups are those a walk of the dictionary makes, whichever way it went.
TEST(IniGroups, AReadGroupsSectionsAsAWalkOfTheDictionaryDoes)
{
    const std::string clients = clientsInOrder();
    // When ordered is true the read must hand out a complete order; when false it may leave the
    // order empty.
    struct Case
    {
        const char* what;
        std::string text;
        bool ordered;
    };
    // A section met again, such as "[clC20]", or one that differs only in case, such as "[CLC15]",
    // joins the section already there. It must appear in the order once, or the sizes checked
    // below would differ.
    const std::vector<Case> cases = {
        {"in order", clients + "[General]\nx=1\n", true},
        {"general first", "[General]\nx=1\n" + clients, true},
        {"out of place in the middle", "[clC30_Margin]\nx=1\n" + clients + "[clA]\nx=2\n", true},
        // The alias met first in the text comes after the other in the
        // dictionary: the other takes the group's entry.
        {"aliases out of order", "[clK_Margin_LimitKind_0]\nx=1\n" + clients + "[clK_Margin]\nx=2\n", true},
        {"a section met again", clients + "[clC20]\ny=2\n[clZ]\nx=3\n", true},
        {"names differing in case", clients + "[CLC15]\ny=1\n[clc99]\nx=2\n", true},
        {"client values first", "[ClientCval]\nA=1\n" + clients, true},
        {"reversed", "[clE]\nx=1\n[clD]\nx=1\n[clC]\nx=1\n[clB]\nx=1\n[clA]\nx=1\n", false},
        {"interleaved halves", "[clA]\nx=1\n[clC]\nx=1\n[clE]\nx=1\n[clB]\nx=1\n[clD]\nx=1\n", false},
        {"one section", "[clA]\nx=1\n", true},
        {"nothing", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DL::TIniSections sections;
        // Parsed directly first, because a finished reader shows its groups but not the order they
        // were made from.
        DL::TClientCvalSection cval;
        DL::TSectionOrder order;
        DL::ParseSettings_T(c.text, ';', &sections, cval, &order);
        if (c.ordered)
        {
            ASSERT_EQ(order.size(), sections.size());
        }
        // An empty order is accepted for the two badly mixed texts. An order that is given must
        // match the dictionary from start to end, also for them.
        if (!order.empty())
        {
            std::vector<std::string> visited;
            for (const auto it : order)
            {
                visited.push_back(it->first);
            }
            EXPECT_EQ(visited, namesOf(sections));
        }

        auto reader = fromText(c.text);
        // The groups of the read are kept as text before DivideSectionsIntoGroups rebuilds them
        // from the dictionary, since both results live in the same reader.
        const std::string read = IniReference::groups(*reader);
        reader->DivideSectionsIntoGroups();
        EXPECT_EQ(IniReference::groups(*reader), read);
    }

    auto aliases = fromText("[clK_Margin_LimitKind_0]\nx=1\n" + clients + "[clK_Margin]\nx=2\n");
    // Both names mean client K with limit kind 0. "clK_Margin" comes first in the dictionary, so
    // the group holds its 2, although the text has the other one first.
    EXPECT_EQ(aliases->GetMarginClientSettings().at("K").at(0)->at("x"), "2");

    // Into a dictionary that holds sections already, no order is given.
    DL::TIniSections sections;
    DL::TClientCvalSection cval;
    DL::TSectionOrder order;
    DL::ParseSettings_T("[clA]\nx=1\n", ';', &sections, cval, &order);
    // The order still describes the first text at this point, so the second call has to empty it.
    DL::ParseSettings_T("[clB]\nx=1\n", ';', &sections, cval, &order);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(sections.size(), 2u);
}

TEST(IniGroups, TheClientGroupIsSortedByBytesHoweverItsKeysCome)
{
    // Walks the group as it is stored, so that one string shows both the order and the surviving
    // values.
    const auto dump = [](const DL::TFlatByName<int>& group)
    {
        std::string out;
        for (const auto& [key, value] : group)
        {
            out += key + ":" + std::to_string(value) + ",";
        }
        return out;
    };
    // Out of order, with keys met twice and one differing only in case.
    const std::vector<std::pair<std::string, int>> entries = {{"b", 1}, {"a", 2}, {"b", 3},
                                                              {"B", 4}, {"c", 5}, {"a", 6}};
    // One at a time, as edits add them: the first entry of a key stays.
    DL::TFlatByName<int> edited;
    for (const auto& [key, value] : entries)
    {
        edited.try_emplace(key, value);
    }
    // Of the doubled keys b keeps 1 and a keeps 2; the later 3 and 6 are dropped. "B" is a key of
    // its own and sorts before the small letters.
    EXPECT_EQ(dump(edited), "B:4,a:2,b:1,c:5,");
    EXPECT_EQ(edited.at("a"), 2);
    // Lookups compare bytes as well: "a" is there, "A" is not.
    EXPECT_THROW(edited.at("A"), std::out_of_range);
    EXPECT_EQ(edited.count("C"), 0u);
    edited.erase(edited.find("a"));
    EXPECT_EQ(edited.find("a"), edited.end());
    EXPECT_EQ(dump(edited), "B:4,b:1,c:5,");

    // Filled in one go, out of order, with a key met twice: the same group.
    DL::TFlatByName<int> filled;
    // Between StartFill and EndFill the entries may come in any order. EndFill has to leave the
    // keys sorted and the first entry of each key in place, otherwise b would hold 3 instead of 1.
    filled.StartFill(64);
    for (const auto& [key, value] : entries)
    {
        filled.try_emplace(key, value);
    }
    filled.EndFill();
    EXPECT_EQ(dump(filled), "B:4,a:2,b:1,c:5,");
    // After the fill a single entry still goes to its sorted place, here the very front.
    filled.try_emplace("A", 7);
    EXPECT_EQ(dump(filled), "A:7,B:4,a:2,b:1,c:5,");

    // Client codes whose byte order is not the dictionary's: the dictionary
    // puts every "x" code before every "Y" one, the bytes the other way.
    std::string text;
    // Even numbers get an "x" code and odd ones a "Y" code, 40 of each, so neighbours in the text
    // always belong to different halves.
    for (int c = 10; c < 90; ++c)
    {
        text += std::string("[cl") + (c % 2 == 0 ? "x" : "Y") + std::to_string(c) + "]\nv=" + std::to_string(c) + "\n";
    }
    auto reader = fromText(text);
    const auto& clients = reader->GetClientSettings();
    ASSERT_EQ(clients.size(), 80u);
    // std::next needs a client to step over, which the size asserted above ensures. Strictly
    // rising neighbours rule out doubled keys too.
    for (auto it = clients.begin(); std::next(it) != clients.end(); ++it)
    {
        EXPECT_LT(it->first, std::next(it)->first);
    }
    for (int c = 10; c < 90; ++c)
    {
        const std::string code = (c % 2 == 0 ? "x" : "Y") + std::to_string(c);
        ASSERT_EQ(clients.count(code), 1u) << code;
        EXPECT_EQ(clients.at(code)->at("v"), std::to_string(c));
    }
}

TEST(IniGroups, AnAliasOfAGroupKeyDoesNotTakeTheOthersEntry)
{
    auto owned = fromText("[clK_Margin]\nx=1\n");
    TIniParser& reader = *owned;
    // This name means the same client and limit kind as "clK_Margin", which already holds the
    // entry. Removing it again must not clear an entry that belongs to the other section.
    reader.AddIniSection("clK_Margin_LimitKind_0", {{"y", "2"}});
    reader.RemoveIniSection("clK_Margin_LimitKind_0");
    ASSERT_EQ(reader.GetMarginClientSettings().count("K"), 1u);
    // Compares addresses, so a copy or a pointer to another section with the same content would
    // not pass.
    EXPECT_EQ(reader.GetMarginClientSettings().at("K").at(0), &reader.FindIniSection("clK_Margin")->second);
}

TEST(IniGroups, TemplateClientListsAreExact)
{
    auto owned = fromText("[clT_Client_Template]\nClients= K1 , K2\n");
    TIniParser& reader = *owned;
    EXPECT_TRUE(reader.FindTemplateString("clT_Client_Template", "K1"));
    EXPECT_TRUE(reader.FindTemplateString("clT_Client_Template", "K2"));
    // Blanks around the items are dropped, but case counts: "k1" is not K1.
    EXPECT_FALSE(reader.FindTemplateString("clT_Client_Template", "k1"));
    EXPECT_FALSE(reader.FindTemplateString("missing", "K1"));
}

TEST(IniNames, BuildersAndScans)
{
    std::string name;
    // Limit kind 0 adds nothing to the name, other kinds add "_LimitKind_" and the number. This
    // agrees with the classifier, which reads a bare margin name as kind 0.
    TIniParser::GetMarginClientSettingsSectionCode(&name, "C", 0);
    EXPECT_EQ(name, "clC_Margin");
    TIniParser::GetMarginTemplateSectionCode(&name, "M", 2);
    EXPECT_EQ(name, "clM_Margin_Template_LimitKind_2");
    TIniParser::GetRestrictionTemplateSectionCode(&name, "R");
    EXPECT_EQ(name, "clR_Restriction_Template");
    EXPECT_EQ(TIniParser::GetTPScaleSectionName("P", "B"), "TPP_BDB_COMMISSIONSCALE");
    // Without a first part its "TP" piece and the underscore vanish together. These names come in
    // capitals, which the case-blind dictionary finds all the same.
    EXPECT_EQ(TIniParser::GetTPScaleSectionName("", "B"), "BDB_COMMISSIONSCALE");
    TIniParser::GetSectionHeader(&name, DL::iscGeneral);
    EXPECT_EQ(name, "[General]");

    auto owned = fromText("[clA_Margin]\nx=1\n[cl<GENERAL>_Margin]\nx=1\n[General]\nx=1\n");
    const TIniParser& reader = *owned;
    std::vector<const DL::TSettingsSection*> found;
    // The text may stand anywhere in the name and in any case, so both margin sections are found.
    EXPECT_EQ(reader.GetSectionFromParser(&found, "MARGIN", true), MDL_OK);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(reader.GetSectionFromParser(&found, "nothing", true), MDL_NOT_FOUND);
    // Both margin names fit the start and the end; the one with "<" comes first in the dictionary.
    // The name is returned in capitals.
    EXPECT_EQ(reader.DoesSectionExist("cl", "_margin"), "CL<GENERAL>_MARGIN");
    EXPECT_EQ(reader.DoesSectionExist("general", ""), "GENERAL");
    // With an empty ending the start must be the whole name: "gen" does not find General.
    EXPECT_EQ(reader.DoesSectionExist("gen", ""), "");
}

TEST(IniLogic, LeverageIdentifierPersonalAndPrefixLookups)
{
    auto owned = fromText("[clT_Client_Template]\nIncludeClientsWithLeverage=2.00\nClients=K\n"
                          "[clS_Client_Template]\nClients=K,Z\nTemplateDescription=d\n"
                          "[cl7_Client_Template]\nTemplateDescription=seven\n"
                          "[clAB*]\nx=1\n[cl*]\nx=1\n[clABC]\nx=1\n");
    TIniParser& reader = *owned;
    TIniLogicParser logic(reader);
    std::string out;
    // Leverage is rounded to hundredths: 2.004 becomes 200 and matches the 2.00 of the text, 2.006
    // becomes 201 and does not.
    EXPECT_TRUE(logic.GetClientTemplateSectionNameByLeverage(2.004, &out));
    EXPECT_EQ(out, "clT_Client_Template");
    EXPECT_FALSE(logic.GetClientTemplateSectionNameByLeverage(2.006, &out));
    EXPECT_FALSE(logic.GetClientTemplateSectionNameByLeverage(-0.5, &out));
    EXPECT_FALSE(logic.GetClientTemplateSectionNameByLeverage(2.0, nullptr));
    EXPECT_TRUE(logic.GetClientTemplateSectionNameByTemplateID(7, &out));
    EXPECT_EQ(out, "cl7_Client_Template");
    EXPECT_FALSE(logic.GetClientTemplateSectionNameByTemplateID(0, &out));
    // The reader hands out the bare template name, the logic parser above the full section name.
    EXPECT_TRUE(reader.GetTemplateClientSectionByLeverage(2.0, &out));
    EXPECT_EQ(out, "T");

    for (const auto& [mode, expected] : {std::pair{1, "clAB*"}, {2, "cl*"}, {3, ""}})
    {
        // A new parser for each mode, so that no lookup depends on an earlier one. For ABC mode 1
        // gives the longer prefix, mode 2 the bare "cl*" and mode 3 nothing.
        TIniLogicParser fresh(reader);
        EXPECT_EQ(fresh.PrefixClientSection("ABC", "cl", "", mode), expected) << mode;
    }
    EXPECT_EQ(logic.PersonalClientSection("abc", "CL", ""), "CLabc");
    reader.RemoveIniSection("clABC");
    // The same parser gives the same answer after the section is gone, so a name it returns does
    // not prove that the section still exists.
    EXPECT_EQ(logic.PersonalClientSection("abc", "CL", ""), "CLabc");
    // Both templates name K: the first by written name wins.
    EXPECT_EQ(logic.TemplateClientSectionEx("K", "cl", "_Client_Template"), "clS_Client_Template");
    EXPECT_EQ(logic.TemplateClientSection("nobody", "cl", "_Client_Template"), "");

    const auto names = logic.GetClientTemplateNames("cl", "_client_template");
    // One item for each pair of template and client: S with K, S with Z, T with K. Template 7
    // lists no clients and gives none.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].templateName, "S");
    EXPECT_EQ(names[1].clientCode, "Z");
    EXPECT_EQ(names[2].templateName, "T");
}

TEST(IniLogic, RestrictionTemplatesByLeverage)
{
    auto owned = fromText("[clB_Restriction_Template]\nIncludeClientsWithLeverage=3\n"
                          "[clA_Restriction_Template]\nIncludeClientsWithLeverage=3, 4\n");
    TIniLogicParser logic(*owned);
    // The leverage is passed in hundredths, so 300 stands for the 3 in both lists. A wins although
    // B is first in the text, and the result is put together from the caller's start and ending.
    EXPECT_EQ(logic.TemplateRestrictionSectionByLeverage(300, "CL", "_RESTRICTION_TEMPLATE"),
              "CLA_RESTRICTION_TEMPLATE");
    EXPECT_EQ(logic.TemplateRestrictionSectionByLeverage(500, "CL", "_RESTRICTION_TEMPLATE"), "");
    EXPECT_EQ(logic.TemplateRestrictionSectionByLeverage(-1, "CL", "_RESTRICTION_TEMPLATE"), "");

    auto none = fromText("[clA_Restriction_Template]\nx=1\n");
    // No template lists a leverage here, so there is nothing to choose from.
    TIniLogicParser empty(*none);
    EXPECT_EQ(empty.TemplateRestrictionSectionByLeverage(100, "CL", "_RESTRICTION_TEMPLATE"), "");
}

TEST(IniLogic, OrderMaxValueItems)
{
    TIniParser reader;
    TIniLogicParser logic(reader);
    struct Case
    {
        const char* text;
        double amount;
        const char* currency;
    };
    // Amounts are in hundredths and rounded: 12.345 gives 1235. An empty text or one with three
    // parts gives -100, which is -1 in hundredths, while a single word gives 0.
    const Case cases[] = {{"12.345", 1235, "keep"},
                          {"5,ABC", 500, "ABC"},
                          {"1,2,3", -100, "keep"},
                          {"", -100, "keep"},
                          {"word", 0, "keep"}};
    for (const Case& c : cases)
    {
        DL::TMaxOrderValue value;
        // A value set beforehand shows that only a text with a currency part changes the currency.
        value.m_currency = "keep";
        logic.ParseOrderMaxValueItem(value, c.text);
        EXPECT_DOUBLE_EQ(value.m_amount, c.amount) << c.text;
        EXPECT_EQ(value.m_currency, c.currency) << c.text;
    }
}

TEST(IniEdits, ListValues)
{
    struct Case
    {
        std::string current;
        std::string added;
        bool replace;
        bool keepOrder;
        std::string expected;
    };
    // Without keepOrder the items become a sorted set: "Y,X" with "Z, X" gives "X,Y,Z". With it
    // they are appended as they come, so X appears twice. The empty item in "X,,Y" survives and
    // sorts to the front.
    const Case cases[] = {
        {"Y,X", "Z, X", false, false, "X,Y,Z"},
        {"Y,X", "Z, X", true, false, "X,Z"},
        {"Y,X", "Z, X", false, true, "Y,X,Z,X"},
        {"X,,Y", "", false, false, ",X,Y"},
        {"Y", "", true, false, ""},
    };
    for (const Case& c : cases)
    {
        DL::TSettingsSection section = {{"List", c.current}};
        // The key is given as "LIST" but stored as "List": the existing entry must be changed and
        // keep its spelling.
        TIniParser::ChangeIniParamValueListByKey(&section, "LIST", c.added, c.replace, c.keepOrder);
        EXPECT_EQ(section.at("List"), c.expected) << c.current << " + " << c.added;
    }
    DL::TSettingsSection section;
    // A missing key is added, and its items are sorted as well.
    TIniParser::ChangeIniParamValueListByKey(&section, "New", "B,A", false, false);
    EXPECT_EQ(section.at("New"), "A,B");
}

TEST(IniEdits, RowsOfSections)
{
    std::string out = "x";
    // A template row has a Clients line even when the section has none. The key is matched
    // whatever its case, so "CLIENTS" below fills that line and is not written a second time.
    TIniParser::GetRowFromTemplateSection(&out, "name", {{"Limit", "1"}});
    EXPECT_EQ(out, "[name]\nClients=\nLimit=1\n");
    TIniParser::GetRowFromTemplateSection(&out, "name", {{"CLIENTS", "X"}});
    EXPECT_EQ(out, "[name]\nClients=X\n");
    // An empty section gives no header either, and the former text of out is cleared.
    TIniParser::GetRowFromSection(&out, "name", {});
    EXPECT_EQ(out, "");
    TIniParser::SettingIntValueToStr(&out, TIniParser::ipcLimitKinds, -3);
    EXPECT_EQ(out, "LimitKinds=-3");
}

TEST(IniEdits, RenamesRemovesAndAdds)
{
    auto owned = fromText("[clABC_Client_Template]\nIncludeClientsWithLeverage=2\n[clOther]\nx=1\n");
    TIniParser& reader = *owned;
    // The new name differs only in case, so the dictionary already finds a section under it. That
    // section is the one being renamed and must not count as a conflict.
    EXPECT_EQ(reader.RenameIniSection("clABC_Client_Template", "CLABC_CLIENT_TEMPLATE"), MDL_OK);
    EXPECT_EQ(reader.FindIniSection("clabc_client_template")->first, "CLABC_CLIENT_TEMPLATE");
    // Here the name belongs to another section, and a refused rename has to leave the source with
    // its content.
    EXPECT_EQ(reader.RenameIniSection("clOther", "clabc_client_template"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(reader.FindIniSection("clOther")->second.at("x"), "1");
    EXPECT_EQ(reader.RenameIniSection("missing", "x"), MDL_TEMPLATE_MISSING);

    reader.AddIniSection("clN_Client_Template", {{"Clients", "K"}});
    EXPECT_EQ(reader.RenameClientTemplate("ABC", "N"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(reader.RenameClientTemplate("none", "Q"), MDL_TEMPLATE_MISSING);
    EXPECT_EQ(reader.RenameClientTemplate("ABC", "Q"), MDL_OK);
    // The leverage index must follow the rename: 2 in hundredths is 200, and its entry now names
    // Q.
    EXPECT_EQ(reader.GetClientTemplateWithLeverageSettings().at(200)->first, "Q");

    // New sections enter the groups at once, the name scans at the reload.
    TIniLogicParser logic(reader);
    EXPECT_EQ(logic.TemplateClientSectionEx("K", "cl", "_Client_Template"), "");
    EXPECT_EQ(reader.GetClientTemplateSettings().count("N"), 1u);

    // The text has no General section, yet renaming it to its own name succeeds, while a real
    // change of name fails.
    EXPECT_TRUE(reader.RenameGlobalSection("General", "General"));
    EXPECT_FALSE(reader.RenameGlobalSection("General", "ProhibitOrders"));
    EXPECT_FALSE(reader.RenameGlobalSection("none", "x"));

    auto it = reader.FindOrCreateIniSection("clNew");
    EXPECT_TRUE(it->second.empty());
    EXPECT_EQ(reader.GetClientSettings().count("New"), 1u);
    // The same section is found whatever the case, and no second one is made.
    EXPECT_EQ(reader.FindOrCreateIniSection("CLNEW"), it);
}

TEST(IniEdits, TemplateParamIntoEveryLimitKind)
{
    auto owned = fromText("[clT_Client_Template]\nx=1\n[clT_Client_Template_LimitKind_1]\nx=1\n"
                          "[clT_Client_Template_LimitKind_2]\nx=1\n[clT_Client_TemplateX]\nx=1\n");
    TIniParser& reader = *owned;
    // The value goes into the base section and into each section that adds a limit kind to its
    // name. "clT_Client_TemplateX" begins alike but is not one of them, so it must stay untouched.
    EXPECT_EQ(reader.SetTemplateParamToAllLimitKinds(DL::ettClientTemplate, "T", TIniParser::ipcLimitKinds, "5"),
              MDL_OK);
    for (const char* name :
         {"clT_Client_Template", "clT_Client_Template_LimitKind_1", "clT_Client_Template_LimitKind_2"})
    {
        EXPECT_EQ(reader.FindIniSectionRef(name).at("LimitKinds"), "5") << name;
    }
    EXPECT_EQ(reader.FindIniSectionRef("clT_Client_TemplateX").count("LimitKinds"), 0u);
    EXPECT_EQ(
        reader.SetTemplateParamToAllLimitKinds(static_cast<DL::ETemplateType>(5), "T", TIniParser::ipcLimitKinds, "5"),
        MDL_TEMPLATE_MISSING);
    // An empty template name is a bad argument, whereas an unknown template type above counts as a
    // missing template.
    EXPECT_EQ(reader.SetTemplateParamToAllLimitKinds(DL::ettClientTemplate, "", TIniParser::ipcLimitKinds, "5"),
              MDL_INVALID_ARGUMENT);
}

TEST(IniEdits, ReloadRestrictionTemplates)
{
    auto owned = fromText("[clA_Restriction_Template]\nx=1\n[clK]\nx=1\n");
    TIniParser& reader = *owned;
    auto source = fromText("[clB_Restriction_Template]\ny=2\nTemplateDescription=d\n[clC]\nz=1\n");
    // All restriction templates are exchanged for those of the source: A goes and B comes with its
    // keys. Sections of other types are not taken over, so clC stays out.
    reader.ReloadRestrictionsTemplates(source.get());
    EXPECT_FALSE(reader.IsSectionExist("clA_Restriction_Template"));
    EXPECT_EQ(reader.FindIniSectionRef("clB_Restriction_Template").at("y"), "2");
    EXPECT_FALSE(reader.IsSectionExist("clC"));
    EXPECT_EQ(reader.GetRestrictionTemplateSettings().size(), 1u);
    // The section holds y and a description and still counts as empty, so true here does not mean
    // that it has no keys.
    EXPECT_TRUE(reader.DoesSectionEmpty("CLB_RESTRICTION_TEMPLATE"));

    auto nothing = fromText("");
    // A source without templates removes the ones the reader has; it does not mean "leave as is".
    reader.ReloadRestrictionsTemplates(nothing.get());
    EXPECT_TRUE(reader.GetRestrictionTemplateSettings().empty());
    EXPECT_FALSE(reader.IsSectionExist("clB_Restriction_Template"));
}
