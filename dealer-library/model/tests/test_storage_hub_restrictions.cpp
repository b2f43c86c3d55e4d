// The restriction-set settings of the storage hub over real library texts:
// edit sequences that one call of the case table cannot show, what loads
// marked, and that every edit survives a save and a reload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StorageHub.h"
#include "TIniSettingCache.h"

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

bool Holds(const std::string& saved, const std::string& line)
{
    return saved.find("\n" + line + "\r\n") != std::string::npos || saved.rfind(line + "\r\n", 0) == 0;
}

// A list handed in, over strings the caller keeps.
struct Codes
{
    explicit Codes(std::vector<std::string> items) : texts(std::move(items))
    {
        for (std::string& text : texts)
            pointers.push_back(text.data());
        list.count = pointers.size();
        list.items = pointers.data();
    }
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    MDL_Array<char*> list{0, nullptr};
};

// The codes a getter hands out, freed again.
std::vector<std::string> Taken(TStorageHub& hub, MDL_Array<char*>* codes)
{
    std::vector<std::string> out;
    if (codes == nullptr)
        return out;
    for (uint64_t i = 0; i < codes->count; ++i)
        out.emplace_back(codes->items[i]);
    void* holder = codes;
    EXPECT_EQ(hub.FreeMemory(&holder), MDL_OK);
    return out;
}

using Strings = std::vector<std::string>;
const char kLibrary[] = "[SecurityRestricted]\n"
                        "SBER=TQBR\n"
                        "MARK=0ABC,<ALL>\n"
                        "[clT1_Restriction_Template]\n"
                        "Clients=C1\n"
                        "SecurityAllowed_SBER=TQBR\n";
} // namespace

TEST(HubRestrictedSecurities, MarkAddedAndRemovedTwice)
{
    TStorageHub hub{std::string(kLibrary)};
    EXPECT_EQ(hub.AddClassToGlobalSecurityRestricted(0, "SBER", 0, ' ', "<ALL>"), MDL_OK);
    EXPECT_EQ(hub.AddClassToGlobalSecurityRestricted(0, "SBER", 0, ' ', "<ALL>"), MDL_ALREADY_EXISTS);
    // A marked list is never narrowed by a code added to it.
    EXPECT_EQ(hub.AddClassToGlobalSecurityRestricted(0, "SBER", 0, ' ', "EQBR"), MDL_ALREADY_EXISTS);
    MDL_Array<char*>* out = nullptr;
    ASSERT_EQ(hub.GetItemFromGlobalSecurityRestricted("SBER", 0, ' ', &out), MDL_OK);
    EXPECT_EQ(Taken(hub, out), Strings{"<ALL>"});
    EXPECT_TRUE(Holds(Saved(hub), "SBER=<ALL>"));

    EXPECT_EQ(hub.RemoveClassFromGlobalSecurityRestricted(0, "SBER", 0, ' ', "<ALL>"), MDL_OK);
    EXPECT_EQ(hub.RemoveClassFromGlobalSecurityRestricted(0, "SBER", 0, ' ', "<ALL>"), MDL_NOT_FOUND);
    // The mark took the codes with it: the list is empty and writes nothing.
    ASSERT_EQ(hub.GetItemFromGlobalSecurityRestricted("SBER", 0, ' ', &out), MDL_OK);
    EXPECT_TRUE(Taken(hub, out).empty());
    EXPECT_EQ(Saved(hub).find("\nSBER="), std::string::npos);
}

TEST(HubRestrictedSecurities, AllAnywhereInAValueLoadsMarked)
{
    TStorageHub hub{std::string(kLibrary)};
    MDL_Array<char*>* out = nullptr;
    ASSERT_EQ(hub.GetItemFromGlobalSecurityRestricted("MARK", 0, ' ', &out), MDL_OK);
    EXPECT_EQ(Taken(hub, out), Strings{"<ALL>"});
}

TEST(HubRestrictedSecurities, ARefusedReplacementStoresNothing)
{
    TStorageHub hub{std::string(kLibrary)};
    const std::string before = Saved(hub);
    Codes tooLong({"EQBR", "ABCDEFGHIJKLM"});
    EXPECT_EQ(hub.SetItemToGlobalSecurityRestricted("SBER", 0, ' ', &tooLong.list), MDL_CLASS_CODE_TOO_LONG);
    Codes blanks({" ", "\t"});
    EXPECT_EQ(hub.SetItemToGlobalSecurityRestricted("SBER", 0, ' ', &blanks.list), MDL_INVALID_ARGUMENT);
    Codes control({"EQ\nBR"});
    EXPECT_EQ(hub.SetItemToGlobalSecurityRestricted("SBER", 0, ' ', &control.list), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.SetItemToRestrictionTemplateSecurityAllowed("T1", "SBER", &tooLong.list), MDL_CLASS_CODE_TOO_LONG);
    EXPECT_EQ(Saved(hub), before);
    MDL_Array<char*>* out = nullptr;
    ASSERT_EQ(hub.GetItemFromGlobalSecurityRestricted("SBER", 0, ' ', &out), MDL_OK);
    EXPECT_EQ(Taken(hub, out), Strings{"TQBR"});

    // Blank items are passed over and the others trimmed.
    Codes spaced({" EQBR ", "  ", "SMAL"});
    EXPECT_EQ(hub.SetItemToGlobalSecurityRestricted("SBER", 0, ' ', &spaced.list), MDL_OK);
    ASSERT_EQ(hub.GetItemFromGlobalSecurityRestricted("SBER", 0, ' ', &out), MDL_OK);
    EXPECT_EQ(Taken(hub, out), (Strings{"EQBR", "SMAL"}));
}

TEST(HubRestrictedSecurities, EditsSurviveSaveAndReload)
{
    TStorageHub hub{std::string(kLibrary)};
    EXPECT_EQ(hub.AddClassToGlobalSecurityRestricted(1, "GAZP", 1, 'S', "TQBR"), MDL_OK);
    EXPECT_EQ(hub.AddClassToRestrictionTemplateSecurityRestricted(0, "T1", "SBER", 1, 'B', "EQBR"), MDL_OK);
    EXPECT_EQ(hub.AddClassToRestrictionTemplateSecurityRestricted(1, "T1", "LKOH", 0, ' ', "<ALL>"), MDL_OK);
    EXPECT_EQ(hub.AddItemToRestrictionTemplateSecurityAllowed("T1", "SBER", "SMAL"), MDL_OK);
    const std::string saved = Saved(hub);
    EXPECT_TRUE(Holds(saved, "GAZP,S=TQBR")) << saved;
    EXPECT_TRUE(Holds(saved, "SecurityRestricted_SBER,B=EQBR")) << saved;
    EXPECT_TRUE(Holds(saved, "Soft_SecurityRestricted_LKOH=<ALL>")) << saved;
    EXPECT_TRUE(Holds(saved, "SecurityAllowed_SBER=SMAL,TQBR")) << saved;

    TStorageHub again{saved};
    EXPECT_EQ(Saved(again), saved);
    MDL_Array<char*>* out = nullptr;
    ASSERT_EQ(again.GetClassListFromRestrictionTemplateSecurityRestricted(1, "T1", "LKOH", 0, ' ', &out), MDL_OK);
    EXPECT_EQ(Taken(again, out), Strings{"<ALL>"});
    ASSERT_EQ(again.GetClassListFromGlobalSecurityRestricted(1, "GAZP", 1, 'S', &out), MDL_OK);
    EXPECT_EQ(Taken(again, out), Strings{"TQBR"});
}

TEST(HubRestrictedSecurities, RenderersWriteByTypeAndSide)
{
    TStorageHub hub{std::string(kLibrary)};
    DL::TRestrictions set;
    set.m_securityRestricted["SBER"].m_bySide[DL::ersBuy].rows = {"TQBR", "SMAL"};
    set.m_securityRestricted["SBER"].m_bySide[DL::ersAny].isAll = true;
    set.m_securityRestricted["SBER"].m_bySide[DL::ersAny].rows = {"EQBR"};
    set.m_securityRestricted["GAZP"];
    std::string text = "old";
    hub.SettingToStrSecurityRestricted(&text, TIniParser::estGlobal, nullptr, &set, false);
    EXPECT_EQ(text, "SBER=<ALL>\nSBER,B=SMAL,TQBR\n");
    hub.SettingToStrSecurityRestricted(&text, TIniParser::estRestrictionTemplate, nullptr, &set, false);
    EXPECT_EQ(text, "SecurityRestricted_SBER=<ALL>\nSecurityRestricted_SBER,B=SMAL,TQBR\n");
    hub.SettingToStrSecurityRestricted(&text, TIniParser::estClient, nullptr, &set, false);
    EXPECT_EQ(text, "");
}
