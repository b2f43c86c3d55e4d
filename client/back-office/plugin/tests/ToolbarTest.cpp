// The plug-in's toolbar: its buttons under the program's menu ids, their
// pictures, and the key menu on the keys button.
#include "tests/KorrinTestSupport.h"

#include <afxtoolbar.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace korrin_test;

namespace
{
// Used as a mask over the item state: a denied item must carry both flags, an allowed one neither.
constexpr UINT GREYED = MF_GRAYED | MF_DISABLED;
// The plug-in's own id of the keys button. The toolbar holds the program's id instead, so it has
// to be translated before a lookup.
constexpr int KEYS = 40073;

// A plug-in that may or may not be denied commands.
class ToolbarMivo : public TestMivo
{
public:
    // Drops every denial, including those set by Deny, so it has to come before any Deny a test
    // wants to keep.
    void AllowAll() { m_disabledCommands.clear(); }
};

class KorrinToolbar : public KorrinFolderTest
{
protected:
    KorrinToolbar() : KorrinFolderTest("korrin_toolbar") {}
    // A separator gives an empty string and so keeps its place in the list. Texts are cut at 63
    // characters.
    static std::vector<std::string> Texts(HMENU menu)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
        {
            char text[64] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            texts.emplace_back(text);
        }
        return texts;
    }
};

TEST_F(KorrinToolbar, ButtonsCarryTheProgramsIdsAndTheirPictures)
{
    ToolbarMivo plugin;
    plugin.StartOffline();
    plugin.AllowAll();
    CMFCToolBar toolbar;
    CMFCToolBarImages images;
    ASSERT_TRUE(plugin.LoadToolBar(&toolbar, &images));

    // In button order, with 0 for the separator: ten entries, but only nine pictures.
    const int commands[] = {40066, 0, 40009, 3920, 40064, 40073, 40042, 40041, 40022, 40060};
    ASSERT_EQ(toolbar.GetCount(), static_cast<int>(std::size(commands)));
    EXPECT_EQ(images.GetCount(), 9) << "one picture per button that is not a separator";
    for (int i = 0; i < toolbar.GetCount(); ++i)
    {
        const CMFCToolBarButton* button = toolbar.GetButton(i);
        ASSERT_NE(button, nullptr);
        if (commands[i] == 0)
        {
            EXPECT_TRUE(button->IsSeparator());
            EXPECT_EQ(button->m_nID, 0u);
            continue;
        }
        // The button carries the program's id, so it is mapped back before it is compared with the
        // plug-in's command.
        EXPECT_EQ(plugin.FindPluginMenuIdByAppMenuId(static_cast<int>(button->m_nID)), commands[i]) << i;
        EXPECT_EQ(button->m_nStyle & TBBS_DISABLED, 0u) << i;
        EXPECT_TRUE(button->IsVisible()) << i;
    }

    // A second load keeps the ids the program already knows.
    CMFCToolBar again;
    CMFCToolBarImages moreImages;
    ASSERT_TRUE(plugin.LoadToolBar(&again, &moreImages));
    for (int i = 0; i < toolbar.GetCount(); ++i)
        EXPECT_EQ(again.GetItemID(i), toolbar.GetItemID(i)) << i;
}

TEST_F(KorrinToolbar, PicturesFollowTheOnesAlreadyInTheList)
{
    ToolbarMivo plugin;
    plugin.StartOffline();
    CMFCToolBar first;
    CMFCToolBarImages images;
    ASSERT_TRUE(plugin.LoadToolBar(&first, &images));
    // Another toolbar loaded into the same list: its pictures are the
    // ones loaded after those already there.
    CMFCToolBarImages shared;
    // The size is set before loading, because the list divides the bitmap into pictures by it.
    shared.SetImageSize(SIZE{16, 16});
    ASSERT_TRUE(shared.Load(224, TestModule()));
    CMFCToolBar second;
    ASSERT_TRUE(plugin.LoadToolBar(&second, &shared));
    const int offset = shared.GetResourceOffset(224);
    EXPECT_EQ(offset, 9);
    // The pictures loaded first take indexes 0 to 8, so the second toolbar starts at 9. The count
    // moves on only for real buttons, since a separator uses up no picture.
    int expected = offset;
    for (int i = 0; i < second.GetCount(); ++i)
    {
        if (!second.GetButton(i)->IsSeparator())
        {
            EXPECT_EQ(second.GetButton(i)->GetImage(), expected++) << i;
        }
    }
}

TEST_F(KorrinToolbar, KeyMenuFollowsTheProviderSwitchesAndTheRights)
{
    struct Case
    {
        const char* settings;
        bool cryptoPro;
    };
    // The setting decides whether the CryptoPro item exists at all: with 0 it is left out of the
    // menu, not greyed.
    for (const Case& c : {Case{"[MIVO]\nCryptoPro=0\n", false}, Case{"[MIVO]\nCryptoPro=5\n", true}})
    {
        ToolbarMivo plugin;
        plugin.StartOffline(Settings(c.settings));
        plugin.AllowAll();
        // Denied after AllowAll, which would wipe it, and before LoadToolBar, which builds the key
        // menu.
        plugin.Deny(40032);
        CMFCToolBar toolbar;
        CMFCToolBarImages images;
        ASSERT_TRUE(plugin.LoadToolBar(&toolbar, &images));
        const int index = toolbar.CommandToIndex(static_cast<UINT>(plugin.FindAppMenuIdByPluginMenuId(KEYS)));
        ASSERT_NE(index, -1);
        // Only a menu button has a menu to read; a plain button in this place gives null and ends
        // the test.
        auto* keys = dynamic_cast<CMFCToolBarMenuButton*>(toolbar.GetButton(index));
        ASSERT_NE(keys, nullptr) << c.settings;
        HMENU menu = keys->GetMenu();
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> expected = {"MIVO keys",   "", "CryptoPro keys", "SignalCom keys", "CSP SSPI keys",
                                             "OpenSSL keys"};
        // Index 2 is the CryptoPro item, after "MIVO keys" and the separator; the rest moves up by
        // one.
        if (!c.cryptoPro)
            expected.erase(expected.begin() + 2);
        EXPECT_EQ(Texts(menu), expected) << c.settings;
        // Each item under the program's id; the denied one greyed.
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
        {
            // Separators are skipped, as they have no command to translate.
            const UINT id = GetMenuItemID(menu, i);
            if (expected[static_cast<std::size_t>(i)].empty())
                continue;
            const int command = plugin.FindPluginMenuIdByAppMenuId(static_cast<int>(id));
            ASSERT_NE(command, -1) << expected[static_cast<std::size_t>(i)];
            EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & GREYED, command == 40032 ? GREYED : 0u)
                << expected[static_cast<std::size_t>(i)];
        }
    }
}

TEST_F(KorrinToolbar, NullArgumentsOrAMissingResourceLoadNothing)
{
    ToolbarMivo plugin;
    plugin.StartOffline();
    CMFCToolBar toolbar;
    CMFCToolBarImages images;
    EXPECT_FALSE(plugin.LoadToolBar(nullptr, &images));
    EXPECT_FALSE(plugin.LoadToolBar(&toolbar, nullptr));
    // The second call had a valid toolbar but no picture list, and it must not leave buttons
    // behind either.
    EXPECT_EQ(toolbar.GetCount(), 0);

    // A plug-in whose module has no toolbar: the program shows none.
    class Bare : public CPluginMivo
    {
    public:
        // The module is found from the address of a windowing function rather than from the
        // plug-in's own code, so the toolbar resource isn't in it.
        Bare() : CPluginMivo(win32ui::ModuleOf(reinterpret_cast<const void*>(&CreateWindowExA))) {}
    } bare;
    EXPECT_FALSE(bare.LoadToolBar(&toolbar, &images));
    EXPECT_EQ(toolbar.GetCount(), 0);
}
} // namespace
