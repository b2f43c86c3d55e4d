// The two-factor providers tool against the real server: keys_server_test.sh
// seeds platforms 1, 3, 4, 6 and 9 in "MIVO_2AUTH_PROVIDERS". Phase "full"
// may edit them (152): it changes platform 4 to "Not used" and platform 9 to
// RADIUS at trading, saves, and a second open dialog reloads; the script
// then finds the table as saved. Phase "reader" may only read them.
#include "keys/DlgMivo2AuthProviders.h"
#include "tests/DialogStepsSupport.h"
#include "tests/PanelServerSupport.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace korrin_test;
using namespace korrin::providers;
using win32ui::testing::PumpMessages;

namespace
{
using korrin_test::dialog_steps::ComboTexts;

std::string Text(HWND window)
{
    // Texts longer than 255 characters are cut. The buffer starts zeroed, so a window without a
    // text, or a failed call, gives an empty string.
    char buffer[256] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

class TwoFactorProvidersServer : public PanelServerTest
{
protected:
    void SetUp() override { StartOnServer("KEYS_SERVER_PHASE", "keys_server_test.sh"); }
    void TearDown() override
    {
        // Windows are destroyed before the dialog objects that serve them, and both before the
        // base class takes down what they use. A dialog whose window was never created, or is
        // already gone, is passed over.
        for (auto& dialog : dialogs)
            if (dialog->GetHwnd())
                dialog->DestroyWindow();
        dialogs.clear();
        PanelServerTest::TearDown();
    }

    CDlgMivo2AuthProviders& Open()
    {
        // The vector holds pointers, so a reference returned earlier stays valid when another
        // dialog is added and the vector moves its elements.
        dialogs.push_back(std::make_unique<CDlgMivo2AuthProviders>(plugin.GetPluginGlobalInfo()));
        EXPECT_NE(dialogs.back()->CreateDlg(host, 1), nullptr);
        return *dialogs.back();
    }
    // Makes the row of the platform current, as a click on it does.
    static void Pick(CDlgMivo2AuthProviders& dialog, int platform)
    {
        HWND list = GetDlgItem(dialog.GetHwnd(), kList);
        const auto found = dialog.Edited().find(platform);
        ASSERT_NE(found, dialog.Edited().end());
        // The rows of the list carry the address of their entry in Edited(), so the search needs
        // the address of that very entry; a copy with equal values would not be found.
        ASSERT_TRUE(SetSelectionWithData(list, reinterpret_cast<LONG_PTR>(&found->second), FALSE));
        PumpMessages();
    }
    static void Choose(CDlgMivo2AuthProviders& dialog, int combo, const std::string& text)
    {
        HWND box = GetDlgItem(dialog.GetHwnd(), combo);
        // The search for the exact text starts at the top because of the -1. A text that is not
        // offered gives a negative result, which the check below turns into a failure naming the
        // text.
        const LRESULT item =
            SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
        ASSERT_GE(item, 0) << text;
        // Setting the selection by message does not notify the parent, so CBN_SELCHANGE is sent by
        // hand. Without it the combo box would show the new text while the edited record kept the
        // old value.
        SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        SendMessageA(dialog.GetHwnd(), WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    }
    static bool Enabled(CDlgMivo2AuthProviders& dialog, int id)
    {
        return IsWindowEnabled(GetDlgItem(dialog.GetHwnd(), id)) != FALSE;
    }
    static std::string Selected(CDlgMivo2AuthProviders& dialog, int combo)
    {
        return korrin_test::dialog_steps::ComboSelection(GetDlgItem(dialog.GetHwnd(), combo));
    }

    std::vector<std::unique_ptr<CDlgMivo2AuthProviders>> dialogs;
};

// For the kinds checked below, the stored number equals the position here: "Not used" is 0, "MIVO"
// 2 and "RADIUS" 4. This does not hold for the scenarios, where "Trading authentication" is second
// in the list and stored as 2.
const std::vector<std::string> kAllKinds = {"Not used", "RSA SecurID", "MIVO", "Active Directory", "RADIUS"};
const std::vector<std::string> kBothScenarios = {"Authentication for logging in", "Trading authentication"};

TEST_F(TwoFactorProvidersServer, OffersPerPlatformAndSaveReloadsEveryDialog)
{
    if (Stopped() || phase != "full")
        GTEST_SKIP() << "the editing administrator's phase";
    CDlgMivo2AuthProviders& first = Open();
    ASSERT_TRUE(first.Loaded());
    ASSERT_EQ(first.Saved().size(), 5u);
    EXPECT_TRUE(Enabled(first, IDOK));

    // The platform decides what is offered: 3 has a single kind and a single scenario, 4 has three
    // kinds, 9 has them all. Picking them in turn also shows that the boxes are refilled and keep
    // nothing from the row before.
    struct Offer
    {
        int platform;
        std::vector<std::string> kinds, scenarios;
    } offers[] = {
        {3, {"Not used"}, {"Trading authentication"}},
        {4, {"Not used", "MIVO", "RADIUS"}, kBothScenarios},
        {9, kAllKinds, kBothScenarios},
    };
    for (const Offer& offer : offers)
    {
        SCOPED_TRACE(offer.platform);
        Pick(first, offer.platform);
        EXPECT_EQ(ComboTexts(GetDlgItem(first.GetHwnd(), kKinds)), offer.kinds);
        EXPECT_EQ(ComboTexts(GetDlgItem(first.GetHwnd(), kScenarios)), offer.scenarios);
        EXPECT_EQ(Text(GetDlgItem(first.GetHwnd(), kCaption)), DisplayName(first.Saved().at(offer.platform)));
    }

    // Platform 4 stored MIVO at trading: "Not used" clears and disables the
    // scenario, which keeps its stored value.
    Pick(first, 4);
    EXPECT_EQ(Selected(first, kKinds), "MIVO");
    EXPECT_EQ(Selected(first, kScenarios), "Trading authentication");
    Choose(first, kKinds, "Not used");
    EXPECT_EQ(Selected(first, kScenarios), "<none>");
    EXPECT_FALSE(Enabled(first, kScenarios));
    EXPECT_EQ(first.Edited().at(4).Provider.AuthId, 0);
    EXPECT_EQ(first.Edited().at(4).Provider.AuthScenario, 2);

    // Moving to another row must not lose the change made to platform 4; the save below has to
    // store both.
    Pick(first, 9);
    Choose(first, kKinds, "RADIUS");
    // The stored kind may have left the scenario disabled, so it is checked before a scenario is
    // chosen.
    EXPECT_TRUE(Enabled(first, kScenarios));
    Choose(first, kScenarios, "Trading authentication");

    // A second dialog holds the rows as stored; the first one's save makes
    // it read them again.
    CDlgMivo2AuthProviders& second = Open();
    ASSERT_TRUE(second.Loaded());
    // The first dialog already holds 0 for this platform, but only in Edited(); the stored value
    // is still 2 until the save.
    EXPECT_EQ(second.Saved().at(4).Provider.AuthId, 2);
    SendMessageA(first.GetHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // Waiting messages are handled here, before either dialog is looked at.
    PumpMessages();
    EXPECT_TRUE(IsWindow(first.GetHwnd())) << "Save keeps the dialog open";
    EXPECT_EQ(first.Saved().at(4).Provider.AuthId, 0);
    EXPECT_EQ(first.Saved().at(9).Provider.AuthId, 4);
    EXPECT_EQ(first.Saved().at(9).Provider.AuthScenario, 2);
    // Nothing was clicked in the second dialog, so the new values can only come from its own
    // reload.
    EXPECT_EQ(second.Saved().at(4).Provider.AuthId, 0);
    EXPECT_EQ(second.Saved().at(9).Provider.AuthId, 4);
    // Comparing all the rows also covers the platforms that were not edited.
    EXPECT_EQ(second.Saved(), first.Saved());
}

TEST_F(TwoFactorProvidersServer, ReaderSeesValuesWithEverythingDisabled)
{
    if (Stopped() || phase != "reader")
        GTEST_SKIP() << "the reading administrator's phase";
    CDlgMivo2AuthProviders& dialog = Open();
    ASSERT_TRUE(dialog.Loaded());
    ASSERT_FALSE(dialog.Saved().empty());
    Pick(dialog, 9);
    EXPECT_EQ(ComboTexts(GetDlgItem(dialog.GetHwnd(), kKinds)), kAllKinds);
    // The stored kind is displayed although it cannot be changed; disabling the box does not clear
    // it.
    EXPECT_NE(Selected(dialog, kKinds), "<none>");
    // The braces turn the identifiers into int, because the elements of such a list must share one
    // type.
    for (int id : {IDOK, int{kKinds}, int{kScenarios}})
        EXPECT_FALSE(Enabled(dialog, id)) << id;
}
} // namespace
