// The second factor on the window model: a user's own delivery data
// (dialog 217) and the per-platform providers tool (dialog 3634) over a
// scripted catalog answer.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/DialogStepsSupport.h"
#include "common/keys/DlgMivo2Auth.h"
#include "users/SecurityDialogs.h"
#include "keys/DlgMivo2AuthProviders.h"
#include "tests/KorrinTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using korrin_test::dialog_steps::SetField;
using korrin_test::dialog_steps::Text;
using namespace win32ui::testing;

namespace
{
// Copies at most one byte less than each name array holds, so the last byte keeps what the
// constructor put there. An empty string stands for a missing part; a null pointer must not be
// passed, because strncpy reads it.
Mivo::CInfoPerson Person(const char* last, const char* first, const char* middle)
{
    Mivo::CInfoPerson person(7);
    std::strncpy(person.Name.LastName, last, sizeof person.Name.LastName - 1);
    std::strncpy(person.Name.FirstName, first, sizeof person.Name.FirstName - 1);
    std::strncpy(person.Name.MiddleName, middle, sizeof person.Name.MiddleName - 1);
    return person;
}

// The dialog edits the record through a pointer, so a test reads the outcome from the fixture once
// Run returns. Each test gets a new fixture, but several runs within one test share the same
// record.
class TwoFactorUser : public korrin_test::dialog_steps::OfflinePluginTest
{
protected:
    // All three values start non-empty, so an empty one after OK must have been written by the
    // dialog.
    void SetUp() override
    {
        OfflinePluginTest::SetUp();
        record.m_email = "old@mail";
        record.m_smsPhone = "+7 900";
        record.m_codeWord = "secret";
    }

    // The state of the three fields at opening, then the steps.
    struct Field
    {
        bool enabled;
        std::string text;
    };
    // Puts a recording step before the caller's steps and returns the dialog's result. The
    // caller's last step has to close the dialog. The states are appended as e-mail, phone, code
    // word, so a fresh vector is needed for indexes 0 to 2 to fit.
    INT_PTR Run(int kind, int platform, std::vector<Field>& opened, std::vector<Step> more)
    {
        // The first name is left empty on purpose: the name shown must be "Ivanov Petrovich" with
        // a single blank.
        CDlgMivo2Auth dialog(m_plugin.GetPluginGlobalInfo(), Person("Ivanov", "", "Petrovich"), &record, nullptr,
                             nullptr, kind, platform);
        // Runs before any step of the caller, so it sees the fields as the dialog filled them, not
        // as a test edited them. The captured references stay valid because RunModal returns
        // before Run does.
        std::vector<Step> steps{
            [&](HWND modal)
            {
                userName = Text(GetDlgItem(modal, korrin::mivo2auth::kUserName));
                focusOnEmail = GetFocus() == GetDlgItem(modal, korrin::mivo2auth::kEmail);
                for (int id : {korrin::mivo2auth::kEmail, korrin::mivo2auth::kPhone, korrin::mivo2auth::kCodeWord})
                    opened.push_back({IsWindowEnabled(GetDlgItem(modal, id)) != FALSE, Text(GetDlgItem(modal, id))});
            }};
        steps.insert(steps.end(), more.begin(), more.end());
        return RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
    }

    CInfoMivo2Auth record;
    // This and focusOnEmail are overwritten by every Run and describe the latest opening.
    std::string userName;
    bool focusOnEmail = false;
};

using namespace korrin::mivo2auth;

// A missing part takes its blank with it, so a lone first name has none on either side.
TEST(TwoFactorUserName, PresentPartsOneBlankApart)
{
    EXPECT_EQ(FullName(Person("Ivanov", "Ivan", "Petrovich").Name), "Ivanov Ivan Petrovich");
    EXPECT_EQ(FullName(Person("", "Ivan", "").Name), "Ivan");
    EXPECT_EQ(FullName(Person("", "", "").Name), "");
}

// Each case ends with Cancel, which is what lets all four share one record.
TEST_F(TwoFactorUser, FieldsFollowKindAndPlatform)
{
    struct Case
    {
        int kind, platform;
        bool phone, codeWord;
    } cases[] = {
        {2, 1, true, true},   // MIVO on the default platform: all three
        {2, 0, true, true},   // no platform selected stands for platform 1
        {4, 1, false, false}, // RADIUS: e-mail only
        {2, 6, true, false},  // platform 6 has no code word
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " platform " << c.platform);
        std::vector<Field> opened;
        EXPECT_EQ(Run(c.kind, c.platform, opened, {EndWith(IDCANCEL)}), IDCANCEL);
        // Must be an ASSERT: the lines below index the vector and would read past its end if a
        // state were missing.
        ASSERT_EQ(opened.size(), 3u);
        EXPECT_EQ(userName, "Ivanov Petrovich");
        EXPECT_TRUE(focusOnEmail);
        EXPECT_TRUE(opened[0].enabled);
        EXPECT_EQ(opened[0].text, "old@mail");
        EXPECT_EQ(opened[1].enabled, c.phone);
        // A field that does not apply opens blank although the record has a value. For kind 2 on
        // platform 6 the phone shows "+7 900", while the code word shows "" with "secret" still
        // stored.
        EXPECT_EQ(opened[1].text, c.phone ? "+7 900" : "");
        EXPECT_EQ(opened[2].enabled, c.codeWord);
        EXPECT_EQ(opened[2].text, c.codeWord ? "secret" : "");
        // Cancel leaves the record alone.
        EXPECT_EQ(record.m_codeWord, "secret");
    }
}

// OK writes all three fields, not just the enabled one: "+7 900" and "secret" both turn into "".
TEST_F(TwoFactorUser, RadiusUserSavesTheEmailAlone)
{
    std::vector<Field> opened;
    const INT_PTR result = Run(4, 1, opened, {SetField(kEmail, "new@mail"), ClickControl(IDOK)});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(record.m_email, "new@mail");
    // Disabled fields save empty, so a stale phone or code word is not kept.
    EXPECT_EQ(record.m_smsPhone, "");
    EXPECT_EQ(record.m_codeWord, "");
}

// Only the phone is typed. The e-mail comes back unchanged from its field, and the code word is
// lost because its field is disabled on this platform.
TEST_F(TwoFactorUser, PlatformSixKeepsAnEmptyCodeWord)
{
    std::vector<Field> opened;
    EXPECT_EQ(Run(2, 6, opened, {SetField(kPhone, "123"), ClickControl(IDOK)}), IDOK);
    EXPECT_EQ(record.m_email, "old@mail");
    EXPECT_EQ(record.m_smsPhone, "123");
    EXPECT_EQ(record.m_codeWord, "");
}

// The check goes by what the fields show, not by the record. For kind 4 the phone and code word
// are already blank, so clearing the e-mail leaves nothing, although the record still holds all
// three values.
TEST_F(TwoFactorUser, AllEmptyNamesTheThreeLabelsAndStays)
{
    std::vector<Field> opened;
    // The answer has to be queued before the run, as the box appears inside the modal loop when OK
    // is clicked.
    ExpectMessageBox(IDOK, "Error", "At least one field must be specified:\nE-mail\nPhone number\nCode word");
    const INT_PTR result = Run(4, 1, opened,
                               {SetField(kEmail, ""), ClickControl(IDOK),
                                [](HWND modal) { EXPECT_TRUE(IsWindowVisible(modal)); }, EndWith(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    // An answer left in the queue would mean that the box never appeared.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    // The record was not touched by the refused OK.
    EXPECT_EQ(record.m_email, "old@mail");
    EXPECT_EQ(record.m_codeWord, "secret");
}

TEST_F(TwoFactorUser, FieldLimits)
{
    std::vector<Field> opened;
    // The code word is emptied first, so the count starts at zero: 25 characters typed, 20 kept.
    // Typing matters because an edit control's limit holds for user input and not for text set by
    // WM_SETTEXT. OK is accepted with an empty e-mail since other fields are filled.
    Run(2, 1, opened,
        {SetField(kEmail, ""), SetField(kCodeWord, ""), win32ui::testing::TypeInto(kCodeWord, std::string(25, 'w')),
         [](HWND modal) { EXPECT_EQ(Text(GetDlgItem(modal, kCodeWord)), std::string(20, 'w')); },
         [](HWND modal)
         {
             EXPECT_EQ(SendDlgItemMessageA(modal, kEmail, EM_GETLIMITTEXT, 0, 0), 200);
             EXPECT_EQ(SendDlgItemMessageA(modal, kPhone, EM_GETLIMITTEXT, 0, 0), 40);
         },
         ClickControl(IDOK)});
    EXPECT_EQ(record.m_codeWord, std::string(20, 'w'));
    EXPECT_EQ(record.m_email, "");
}

// ------------------------------------------------------------ dialog 3634

TEST(TwoFactorOffers, PerPlatform)
{
    using korrin::providers::OfferFor;
    struct Case
    {
        int platform;
        // Compared as whole vectors, so the order of the entries counts too. Platforms 9 and -1
        // show the answer for numbers without a row of their own: all five kinds and both
        // scenarios.
        std::vector<int> kinds, scenarios;
    } cases[] = {
        {1, {0, 1, 2, 3, 4}, {1}},
        {2, {0, 2}, {2}},
        {3, {0}, {2}},
        {4, {0, 2, 4}, {1, 2}},
        {5, {0, 2}, {1, 2}},
        {6, {0, 2, 3}, {1}},
        {9, {0, 1, 2, 3, 4}, {1, 2}},
        {-1, {0, 1, 2, 3, 4}, {1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.platform);
        const korrin::providers::Offer offer = OfferFor(c.platform);
        EXPECT_EQ(offer.kinds, c.kinds);
        EXPECT_EQ(offer.scenarios, c.scenarios);
    }
}

// The thread's language picks the name, and an empty one gives way to the other: 1033 without an
// English name shows the Russian one.
TEST(TwoFactorOffers, DisplayNameFollowsTheThreadLanguage)
{
    Mivo::CInfoMivo2AuthProvider row(1);
    row.Provider.Description = "Терминал";
    row.Provider.DescriptionEng = "Terminal";
    // The locale belongs to the thread and would leak into later tests. The loop uses EXPECT only,
    // so a mismatch still reaches the restoring call at the end.
    const LCID before = GetThreadLocale();
    struct Case
    {
        LANGID language;
        const char* russian;
        const char* english;
        const char* shown;
    } cases[] = {
        {1049, "Терминал", "Terminal", "Терминал"},
        {1049, "", "Terminal", "Terminal"},
        {1033, "Терминал", "Terminal", "Terminal"},
        {1033, "Терминал", "", "Терминал"},
    };
    for (const Case& c : cases)
    {
        SetThreadLocale(MAKELCID(c.language, SORT_DEFAULT));
        row.Provider.Description = c.russian;
        row.Provider.DescriptionEng = c.english;
        EXPECT_EQ(korrin::providers::DisplayName(row), c.shown) << c.language;
    }
    SetThreadLocale(before);
}

class TwoFactorProvidersOffline : public korrin_test::dialog_steps::OfflinePluginTest
{
};

TEST_F(TwoFactorProvidersOffline, NoServerNoRowsEverythingDisabled)
{
    using namespace korrin::providers;
    // Counted before, during and after the dialog's life. The inner scope ends that life, so the
    // last count proves that the catalog left with its dialog.
    const int catalogsBefore = m_plugin.CountOfType(kCatalogType);
    {
        CDlgMivo2AuthProviders dialog(m_plugin.GetPluginGlobalInfo());
        EXPECT_EQ(dialog.GetTitle(), "Two-factor authentication");
        EXPECT_EQ(dialog.GetPermId(), 152);
        // The catalog is registered by the constructor, before any window exists.
        EXPECT_EQ(m_plugin.CountOfType(kCatalogType), catalogsBefore + 1);
        HWND host = template_test::CreateHost(800);
        ASSERT_NE(dialog.CreateDlg(host, 1), nullptr);
        HWND window = dialog.GetHwnd();
        EXPECT_FALSE(dialog.Loaded());
        EXPECT_TRUE(dialog.Edited().empty());
        EXPECT_EQ(Text(GetDlgItem(window, kCaption)), "<= Select platform from list");
        EXPECT_EQ(Text(GetDlgItem(window, kKindLabel)), "Authentication type");
        EXPECT_EQ(Text(GetDlgItem(window, IDOK)), "Save");
        // The int{} conversions give the braced list one element type, which the loop needs to
        // deduce it.
        for (int id : {IDOK, int{kKinds}, int{kScenarios}})
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, id))) << id;
        EXPECT_EQ(SendDlgItemMessageA(window, kKinds, CB_GETCOUNT, 0, 0), 0);
        // Cancel refills and keeps the dialog.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_TRUE(IsWindow(window));
        // The dialog's window is destroyed before the host it was created on.
        dialog.DestroyWindow();
        DestroyWindow(host);
    }
    EXPECT_EQ(m_plugin.CountOfType(kCatalogType), catalogsBefore);
}
} // namespace

// The user card's Security page opens this dialog through its dialog set:
// OK hands the edited parameters back, Cancel leaves them as they were.
TEST_F(TwoFactorUser, TheCardsDialogSetEditsTheParametersOnlyOnOk)
{
    korrin::card::ISecurityDialogs& dialogs = korrin::card::SecurityDialogs(m_plugin.GetPluginGlobalInfo());
    std::string shownName;
    // The call answers yes or no; mapping that to IDOK or IDCANCEL lets RunModal hand it back like
    // a dialog result.
    const INT_PTR saved = RunModal(
        [&] { return dialogs.EditTwoFactorParams(nullptr, "Petrov Ivan", record, 4, 1) ? IDOK : IDCANCEL; },
        {[&](HWND modal) { shownName = Text(GetDlgItem(modal, kUserName)); }, SetField(kEmail, "card@mail"),
         ClickControl(IDOK)});
    EXPECT_EQ(saved, IDOK);
    EXPECT_EQ(shownName, "Petrov Ivan");
    EXPECT_EQ(record.m_email, "card@mail");

    // Starts from the record the first run saved, so "card@mail" must survive the typed
    // "other@mail".
    const INT_PTR cancelled =
        RunModal([&] { return dialogs.EditTwoFactorParams(nullptr, "Petrov Ivan", record, 4, 1) ? IDOK : IDCANCEL; },
                 {SetField(kEmail, "other@mail"), EndWith(IDCANCEL)});
    EXPECT_EQ(cancelled, IDCANCEL);
    EXPECT_EQ(record.m_email, "card@mail");
}
