// What the two product-key dialogs share: the cells of the "Available keys"
// list, and the owner change of a stored key, run in the user card's key
// dialog (152 in its frame): the "Change owner" box, its "..." and the new
// owner's field as OK reads them. The users picker is answered by Cancel; a
// chosen owner is put on the field as the picker leaves it.
#include "keys/DlgRsaKey.h"
#include "common/keys/DlgUserRsaKey.h"
#include "tests/KeyPanelsTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "keys/RsaKeyEntries.h"
#include "tests/DialogStepsSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace korrin::keys;
using namespace korrin_test::dialog_steps;
using win32ui::testing::FindControl;

Mivo::CInfoUser User(int id, const char* lastName, int personId, int orgCode, const char* orgName)
{
    Mivo::CInfoUser user(id);
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", lastName);
    user.Person.PersonId = personId;
    user.Person.OrgCode = orgCode;
    std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "%s", orgName);
    return user;
}

// The dialog inside the frame the steps are handed.
HWND KeyDialog(HWND frame)
{
    return GetParent(FindControl(frame, IDC_RSA_CHANGE_OWNER));
}

// The dialog as a picker closed on user 601 leaves it: the box checked, the
// user on the field and "..." enabled.
Step ChosenOwner601()
{
    return [](HWND frame)
    {
        HWND dialog = KeyDialog(frame);
        CheckDlgButton(dialog, IDC_RSA_CHANGE_OWNER, BST_CHECKED);
        EnableWindow(GetDlgItem(dialog, IDC_RSA_NEW_OWNER_PICK), TRUE);
        SetDlgItemTextA(dialog, IDC_RSA_NEW_OWNER, "Petrova");
        SetPropA(GetDlgItem(dialog, IDC_RSA_NEW_OWNER), USERID_PROP, reinterpret_cast<HANDLE>(ULONG_PTR{601}));
    };
}

Step CancelPicker()
{
    return [](HWND picker) { EndDialog(picker, IDCANCEL); };
}

class RsaKeyOwnerChange : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_plugin.StartOffline();
        m_previous = ThePlugin();
        SetThePlugin(&m_plugin);
        key_panels_test::StoreUser(m_plugin, User(600, "Ivanov", 6000, 7, "Alpha Broker"));
        key_panels_test::StoreUser(m_plugin, User(601, "Petrova", 6010, 9, "Beta Capital"));
    }
    void TearDown() override
    {
        SetThePlugin(m_previous);
        KorrinModelTest::TearDown();
    }

    static CInfoRsaKey StoredKey()
    {
        CInfoRsaKey key;
        key.m_userId = 600;
        key.m_keyId = 7;
        key.m_personId = 6000;
        key.m_orgCode = 7;
        key.m_orgName = "Alpha Broker";
        key.m_rsaKeyId = "K1";
        key.m_rsaKey = "AAAA";
        key.m_keyBits = 128;
        return key;
    }

    korrin_test::TestMivo m_plugin;
    CPluginMivo* m_previous = nullptr;
};

TEST_F(RsaKeyOwnerChange, TheBoxThePickerAndTheFieldAsOkReadsThem)
{
    // What the dialog shows before OK and what OK writes into the key.
    struct Outcome
    {
        bool boxChecked;
        bool pickEnabled;
        const char* field;
        int ownerId;
        int personId;
        const char* orgName;
    };
    const Outcome stays{false, false, "", 600, 6000, "Alpha Broker"};
    const Outcome moves{true, true, "Petrova", 601, 6010, "Beta Capital"};
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        const Outcome& outcome;
    };
    const Case cases[] = {
        // A picker cancelled from the box takes the box back.
        {"cancelled from the box", {ClickControl(IDC_RSA_CHANGE_OWNER), CancelPicker()}, stays},
        // A picker cancelled from "..." keeps the owner chosen before.
        {"cancelled from the button", {ChosenOwner601(), ClickControl(IDC_RSA_NEW_OWNER_PICK), CancelPicker()}, moves},
        // Unchecking drops the chosen owner: the key stays with its user.
        {"unchecked", {ChosenOwner601(), ClickControl(IDC_RSA_CHANGE_OWNER)}, stays},
        {"chosen", {ChosenOwner601()}, moves},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CInfoRsaKey key = StoredKey();
        CDlgUserRsaKey dialog(m_plugin.GetPluginGlobalInfo(), &key, nullptr);
        bool checked = false;
        bool pickEnabled = false;
        std::string field;
        std::vector<Step> steps = c.steps;
        steps.push_back(
            [&](HWND frame)
            {
                HWND keyDialog = KeyDialog(frame);
                checked = IsDlgButtonChecked(keyDialog, IDC_RSA_CHANGE_OWNER) == BST_CHECKED;
                pickEnabled = IsWindowEnabled(GetDlgItem(keyDialog, IDC_RSA_NEW_OWNER_PICK)) != FALSE;
                char text[64] = {};
                GetDlgItemTextA(keyDialog, IDC_RSA_NEW_OWNER, text, sizeof text);
                field = text;
            });
        steps.push_back(ClickControl(IDOK));
        EXPECT_EQ(RunModal([&] { return dialog.DoModal(nullptr); }, steps), 1);
        EXPECT_EQ(checked, c.outcome.boxChecked);
        EXPECT_EQ(pickEnabled, c.outcome.pickEnabled);
        EXPECT_EQ(field, c.outcome.field);
        EXPECT_EQ(key.m_userId, c.outcome.ownerId);
        EXPECT_EQ(key.m_personId, c.outcome.personId);
        EXPECT_EQ(key.m_orgName, c.outcome.orgName);
        EXPECT_EQ(key.m_rsaKeyId, "K1");
    }
}
TEST(RsaKeyEntryCells, TheListShowsTheEntryAndNothingForARowWithoutOne)
{
    RsaKeyEntry entry;
    entry.name = "Main key";
    entry.key.m_rsaKeyId = "K1";
    entry.key.m_keyBits = 128;
    const LONG_PTR datum = reinterpret_cast<LONG_PTR>(&entry);
    struct Case
    {
        int column;
        int size;
        const char* text;
    };
    // A zero creation time shows no date and no time.
    const Case cases[] = {{1, 64, "Main key"}, {1, 5, "Main"}, {2, 64, "K1"}, {3, 64, ""}, {4, 64, ""}, {5, 64, "128"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.column);
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        ROWVANE_NUMBER value{};
        EXPECT_EQ(RsaEntryText(0, 0, datum, c.column, buffer, c.size, &value), 1);
        EXPECT_STREQ(buffer, c.text);
        if (c.column == 5)
        {
            EXPECT_EQ(value.asInt64, 128);
        }
    }
    char buffer[16] = "untouched";
    EXPECT_EQ(RsaEntryText(0, 0, ROWVANE_NO_DATA, 1, buffer, sizeof buffer, nullptr), 0);
    EXPECT_EQ(RsaEntryText(0, 0, 0, 1, buffer, sizeof buffer, nullptr), 0);
    EXPECT_EQ(RsaEntryText(0, 0, datum, 1, buffer, 0, nullptr), 0);
    EXPECT_STREQ(buffer, "untouched");
}
} // namespace
