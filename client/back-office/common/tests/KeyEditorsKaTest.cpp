// "KA key" (dialog 222) run modally on the window model with typed input:
// the region's single zero taken back, the length limits, OK only for a
// changed key, the incomplete-fields box, and the key completed from the
// user after OK.
#include "tests/KorrinTestSupport.h"

#include "common/keys/DlgKeysKA.h"
#include "tests/DialogStepsSupport.h"
#include "tests/KeyPanelsTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
using namespace korrin::keys;
using namespace korrin_test::dialog_steps;

Mivo::CInfoUser User()
{
    return key_panels_test::IvanovOfAlphaBroker();
}

// The buffer starts zeroed, so an empty control gives an empty string. Text of 600 characters or
// more would be cut to 599 plus the terminator.
std::string Text(HWND dialog, int id)
{
    char text[600] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

class KeyEditorsKa : public korrin_test::KorrinModelTest
{
protected:
    korrin_test::TestMivo m_plugin;
    // The base fixture is set up first. The plugin is then started offline, before a test hands
    // its global info to a dialog.
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_plugin.StartOffline();
    }
};

TEST_F(KeyEditorsKa, ARegionOfZeroIsEmptiedAndLimitsHold)
{
    CDlgKeysKA dialog(m_plugin.GetPluginGlobalInfo(), User(), nullptr);
    std::string region, serial, device;
    // Starts as true so that a first step that did not run would fail the check below instead of
    // passing it.
    bool okAtStart = true;
    RunModal([&] { return dialog.DoModal(nullptr); },
             {[&](HWND d) { okAtStart = IsWindowEnabled(GetDlgItem(d, IDOK)) != FALSE; }, TypeInto(IDC_KA_REGION, "0"),
              [&](HWND d) { region = Text(d, IDC_KA_REGION); }, TypeInto(IDC_KA_SERIAL, "ABCDEFGH"),
              TypeInto(IDC_KA_DEVICE, "12345678901234"),
              [&](HWND d)
              {
                  // The fields are read while the window still exists, because the next step
                  // closes it.
                  serial = Text(d, IDC_KA_SERIAL);
                  device = Text(d, IDC_KA_DEVICE);
              },
              EndWith(IDCANCEL)});
    EXPECT_FALSE(okAtStart);
    EXPECT_EQ(region, "");
    // Eight letters were typed and six remain; of the fourteen device digits, twelve remain.
    EXPECT_EQ(serial, "ABCDEF");
    EXPECT_EQ(device, "123456789012");
    // The edited key holds the typed serial in m_subject although the dialog was cancelled, so a
    // caller has to look at the DoModal result before using EditedKey().
    EXPECT_EQ(dialog.EditedKey().m_subject, "ABCDEF");
    EXPECT_EQ(dialog.EditedKey().m_issuer, "");
}

TEST_F(KeyEditorsKa, IncompleteFieldsKeepTheDialogOpen)
{
    CDlgKeysKA dialog(m_plugin.GetPluginGlobalInfo(), User(), nullptr);
    // The box and its answer are registered before the dialog runs. The zero count of pending
    // answers at the end shows that the box really appeared.
    win32ui::testing::ExpectMessageBox(IDOK, "Attention!", "You have to full fill all fields!");
    // Three spaces count as an unfilled serial. Device and region are filled in, so the serial
    // alone brings up the box. A result of IDCANCEL shows that the OK click did not end the
    // dialog.
    const INT_PTR result = RunModal([&] { return dialog.DoModal(nullptr); },
                                    {TypeInto(IDC_KA_SERIAL, "   "), TypeInto(IDC_KA_DEVICE, "7"),
                                     TypeInto(IDC_KA_REGION, "77"), ClickControl(IDOK), EndWith(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(KeyEditorsKa, OkCompletesAChangedKeyFromTheUser)
{
    // Serial, device and region live in m_subject, m_number and m_issuer. The sign flag is set to
    // "y" so that its change to "n" at OK can be seen.
    CInfoCryptoKey stored(600);
    stored.m_subject = "A1";
    stored.m_number = "7";
    stored.m_issuer = "77";
    stored.m_sign = "y";
    CDlgKeysKA dialog(m_plugin.GetPluginGlobalInfo(), User(), &stored);
    bool okUnchanged = true;
    std::string shown;
    const INT_PTR result =
        RunModal([&] { return dialog.DoModal(nullptr); },
                 {[&](HWND d)
                  {
                      shown = Text(d, IDC_KA_SERIAL) + "/" + Text(d, IDC_KA_DEVICE) + "/" + Text(d, IDC_KA_REGION);
                      okUnchanged = IsWindowEnabled(GetDlgItem(d, IDOK)) != FALSE;
                  },
                  TypeInto(IDC_KA_SERIAL, "B"), ClickControl(IDOK)});
    EXPECT_EQ(shown, "A1/7/77");
    EXPECT_FALSE(okUnchanged);
    ASSERT_EQ(result, IDOK);
    const CInfoCryptoKey& key = dialog.EditedKey();
    // The focus selects the field's text, so the typed letter replaces it.
    EXPECT_EQ(key.m_subject, "B");
    EXPECT_EQ(key.m_cryptoType, CRYPTO_TYPE_KA);
    EXPECT_EQ(key.m_userId, 600);
    // The stored key was given no organisation or owner, so these values come from the user passed
    // to the dialog.
    EXPECT_EQ(key.m_orgCode, 7);
    EXPECT_EQ(key.m_orgName, "Alpha Broker");
    EXPECT_STREQ(key.m_owner.LastName, "Ivanov");
    EXPECT_EQ(key.m_sign, "n");
    EXPECT_FALSE(key.m_hashSum.empty());
}
} // namespace
