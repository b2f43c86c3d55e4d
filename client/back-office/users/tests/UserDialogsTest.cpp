// The small user dialogs and the "Common rights" and "Trade roles" pages'
// rules: phones, letters, the news count, the uniqueness check's wire form
// and replies, the user and organisation dialog, the message-sending
// organisations dialog and the trade roles page over a stand-in card.
#include "tests/KorrinTestSupport.h"
#include "tests/NameDialogSupport.h"
#include "tests/RefCatTestSupport.h"
#include "users/CommonPage.h"
#include "users/DlgClientsOFEditList.h"
#include "users/DlgCopyClear.h"
#include "users/DlgEditUserAndOrganization.h"
#include "users/UserTradeRolesPage.h"

#include "tables/CatalogRows.h"

#include "velcore/records/ReferenceRecords.h"

#include <afxwin.h>
#include <rowvane.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using refcat_test::Load;
using refcat_test::Rows;
using namespace win32ui::testing;

namespace
{
// The buffer starts zeroed and the size passed includes the terminator, so at most 511 characters
// come back. An empty result can mean either an empty control or an id the dialog does not have.
std::string ItemText(HWND dialog, int id)
{
    char text[512] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// ------------------------------------------------------------ page rules

TEST(CommonPageRules, PhonesTakeDigitsBlanksParenthesesPlusAndHyphenSmsAlsoCommas)
{
    struct Case
    {
        const char* text;
        bool phone;
        bool sms;
    };
    // The comma is the one accepted character that separates the two checks: "7,1" fails as a
    // phone and passes as an SMS list. Empty text passes both, so a user may be kept without a
    // number, while letters and a slash fail both.
    const Case cases[] = {
        {"+7 (495) 123-45-67", true, true},
        {"", true, true},
        {"7,1", false, true},
        {"+7 495, 8 800", false, true},
        {"8 800 CALL", false, false},
        {"123/45", false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(korrin::common::IsValidPhone(c.text, korrin::common::PHONE_LIMIT), c.phone) << c.text;
        EXPECT_EQ(korrin::common::IsValidSmsPhones(c.text, korrin::common::SMS_LIMIT), c.sms) << c.text;
    }
    // The limit counts: 33 digits are one too many for a phone.
    EXPECT_FALSE(korrin::common::IsValidPhone(std::string(33, '1'), korrin::common::PHONE_LIMIT));
    // Together with the line above, this fixes the bound as inclusive: 32 characters pass and 33
    // do not.
    EXPECT_TRUE(korrin::common::IsValidPhone(std::string(32, '1'), korrin::common::PHONE_LIMIT));
}

TEST(CommonPageRules, ALetterIsAddedOnceRemovedAndAMissingOneLeftAlone)
{
    Mivo::CInfoUser user(42);
    std::snprintf(user.Mode, sizeof user.Mode, "rs");
    korrin::common::ApplyLetter(&user, 'z', true);
    // The repeated call must change nothing; a plain append would give "rszz" here.
    korrin::common::ApplyLetter(&user, 'z', true);
    EXPECT_STREQ(user.Mode, "rsz");
    korrin::common::ApplyLetter(&user, 'z', false);
    EXPECT_STREQ(user.Mode, "rs");
    // The letter 'h' was never in the mode, so the removal has to leave the text exactly as it was
    // rather than drop some other letter.
    korrin::common::ApplyLetter(&user, 'h', false);
    EXPECT_STREQ(user.Mode, "rs");
    korrin::common::ApplyLetter(&user, 'z', true);
    EXPECT_STREQ(user.Mode, "rsz");
    // Without a user nothing happens (and nothing breaks).
    korrin::common::ApplyLetter(nullptr, 'z', true);
    // A full mode takes no more letters.
    std::memset(user.Mode, 'a', sizeof user.Mode - 1);
    // The memset fills every byte but the last, so the terminator is set by hand. The mode is then
    // the longest string the array can hold, and the strchr below has an end to stop at.
    user.Mode[sizeof user.Mode - 1] = '\0';
    korrin::common::ApplyLetter(&user, 'q', true);
    EXPECT_EQ(std::strchr(user.Mode, 'q'), nullptr);
}

TEST(CommonPageRules, NewsCountGroupTrimAndModules)
{
    EXPECT_EQ(korrin::common::NewsText({"A", "B", "C"}), "A,B,C");
    // The number is that of the items, not of the commas: "A,B,C" has two commas and gives 3,
    // while empty text gives 0 and not 1.
    EXPECT_EQ(korrin::common::NewsCountSuffix("A,B,C"), " (3)");
    EXPECT_EQ(korrin::common::NewsCountSuffix(""), " (0)");
    EXPECT_EQ(korrin::common::TrimBlanks("  G1  "), "G1");
    EXPECT_EQ(korrin::common::TrimBlanks("   "), "");
    EXPECT_EQ(korrin::common::AttorneyCountText(2), "(2)");

    auto module = [](int id, int type, int kind)
    {
        CInfoMivoModule m;
        m.m_moduleId = id;
        m.m_moduleType = type;
        m.m_kind = kind;
        return m;
    };
    // The entries are given as id, type and kind. KeepModulesOfKind edits the set it is handed, so
    // both checks below work on their own copy of this one.
    const korrin::ModulesSet all{module(1072, 1905, 0), module(1076, 1607, 1), module(1072, 1, 0), module(5, 2, 1)};
    korrin::ModulesSet client = all;
    korrin::common::KeepModulesOfKind(client, 0);
    // Two entries have kind 0, the ones of type 1905 and type 1, yet one is left. Matching the
    // kind is therefore not enough to stay: the entry of type 1905 is dropped as well.
    ASSERT_EQ(client.size(), 1u);
    EXPECT_EQ(client.begin()->m_moduleType, 1);
    korrin::ModulesSet every = all;
    // No entry has kind -1, and still two of the four remain, so -1 stands for no choice by kind.
    // The other exclusion goes on working, otherwise all four would be left.
    korrin::common::KeepModulesOfKind(every, -1);
    EXPECT_EQ(every.size(), 2u);
}

TEST(CommonPageRules, TheDefaultEndDateTextReadsInBothForms)
{
    struct Case
    {
        const char* text;
        bool read;
        int year, month, day;
    };
    // The leap day is taken for 2024 and refused for 2025, so the day is checked against the real
    // length of the month. One trailing character, as in "2026-12-31x", refuses the whole text.
    // The zeros in the refused cases just fill the struct and are not compared.
    const Case cases[] = {
        {"2026-12-31", true, 2026, 12, 31}, {"31.12.2026", true, 2026, 12, 31}, {"2024-02-29", true, 2024, 2, 29},
        {"2025-02-29", false, 0, 0, 0},     {"2026-13-01", false, 0, 0, 0},     {"", false, 0, 0, 0},
        {"2026-12-31x", false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SYSTEMTIME date{};
        ASSERT_EQ(korrin::common::ParseDayText(c.text, date), c.read) << c.text;
        if (c.read)
        {
            // Comparing vectors checks the year, month and day in one assertion, and a failure
            // prints all three beside the text that caused it.
            EXPECT_EQ(std::vector<int>({date.wYear, date.wMonth, date.wDay}),
                      std::vector<int>({c.year, c.month, c.day}))
                << c.text;
        }
    }
}

// ------------------------------------------------------------ uniqueness

Mivo::CInfoUser Person(int id, const char* last, const char* first, const char* middle, int orgCode, const char* org)
{
    // The parameters run last, first, middle name, which is not the order in which the uniqueness
    // request sends them. Each snprintf is bounded by its own field, so an overlong argument is
    // cut and still terminated.
    Mivo::CInfoUser user(id);
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", last);
    std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "%s", first);
    std::snprintf(user.Person.Name.MiddleName, sizeof user.Person.Name.MiddleName, "%s", middle);
    user.Person.OrgCode = orgCode;
    // One argument fills both the organisation's code and its id. A test that needs the two to
    // differ has to set OrgId afterwards.
    user.Person.OrgId = orgCode;
    std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "%s", org);
    return user;
}

TEST(UserUniqueness, TheRequestCarriesTheNamesAndTheCodeAsValues)
{
    const Mivo::CInfoUser user = Person(42, "Ivanov", "Ivan", "Petrovich", 17, "Acme");
    const CAlert alert = korrin::useredit::UniquenessRequest("MIVO", 9, user.Person);
    // The filter values go out in a fixed order: first name, middle name, last name, organisation
    // code. The bytes are copied with their explicit size, so a zero byte inside the packed form
    // would not cut the text short.
    EXPECT_EQ(refcat_test::Describe(std::string(alert.get_data(), alert.get_size())),
              "\"MIVO\",\"GetTable\",9,{{TABLENAME:\"PERSONS\"},{FILTER:\"CheckUniqueness\"},"
              "{FILTERPARAMS:{\"Ivan\",\"Petrovich\",\"Ivanov\",17}}}");
}

// Builds the bytes of a whole reply. The body writes the answer into the data part, and a null
// body leaves that part empty, which is how a reply without an answer is made. The test before the
// call matters, because calling an empty std::function throws.
std::string ReplyBytes(int errorFlag, const std::function<void(CAlert&)>& body)
{
    CAlert data;
    if (body)
        body(data);
    return korrin_test::Reply("MIVO", "GetTable", 9, errorFlag, data);
}

TEST(UserUniqueness, RepliesReadAsUniqueDuplicateErrorOrNoReply)
{
    using korrin::useredit::Uniqueness;
    struct Case
    {
        std::string bytes;
        Uniqueness expected;
    };
    // The error flag outweighs the answer: the third case carries true and still reads as Error.
    // The last case is three bytes that do not form a reply, passed with their length.
    const Case cases[] = {
        {ReplyBytes(0, [](CAlert& d) { d << true; }), Uniqueness::Unique},
        {ReplyBytes(0, [](CAlert& d) { d << false; }), Uniqueness::Duplicate},
        {ReplyBytes(1, [](CAlert& d) { d << true; }), Uniqueness::Error},
        // A reply without the answer cannot be read: an error, not a crash.
        {ReplyBytes(0, nullptr), Uniqueness::Error},
        {std::string("\x01\x02\x03", 3), Uniqueness::Error},
    };
    for (const Case& c : cases)
        EXPECT_EQ(korrin::useredit::ReadUniquenessReply(c.bytes.data(), static_cast<int>(c.bytes.size())), c.expected);
    // Null with length 0 is told apart from bytes that cannot be read: NoReply here, Error above.
    // Code that handles the result must keep both cases.
    EXPECT_EQ(korrin::useredit::ReadUniquenessReply(nullptr, 0), Uniqueness::NoReply);
}

// Runs the dialogs over an offline plugin that knows three organisations, so anything that needs
// the server gets no reply. The application object is created before the plugin starts and is
// deleted in TearDown ahead of the base class's own clean-up.
class UserDialogs : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_app = new CWinApp("KorrinUserDialogs");
        m_app->SetCurrentHandles();
        // The profile name is a heap string that the application object releases with free, so the
        // old one is freed here and the new one must come from strdup. Pointing it into the test
        // folder keeps saved settings out of the user's real profile.
        std::free(const_cast<char*>(m_app->m_pszProfileName));
        m_app->m_pszProfileName = strdup((win32ui::testing::TestFolder() + "/profile.ini").c_str());
        m_plugin.StartOffline();
        m_info = m_plugin.GetPluginGlobalInfo();
        auto* organisations = new CCatalogMivoOrganization(m_info, false);
        // The columns start with id, code and name. The codes 10, 20 and 5 do not follow the ids
        // 1, 2 and 3, so a list sorted by code (Early, Acme, Bank) differs from one sorted by id
        // (Acme, Bank, Early).
        ASSERT_TRUE(Load(*organisations, Rows()
                                             .Row(1, 10, std::string("Acme"), std::string(), std::string())
                                             .Row(2, 20, std::string("Bank"), std::string(), std::string())
                                             .Row(3, 5, std::string("Early"), std::string(), std::string())));
        m_plugin.AddCatalog(organisations);
    }
    void TearDown() override
    {
        delete m_app;
        KorrinModelTest::TearDown();
    }

    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

    korrin_test::TestMivo m_plugin;
    CGlobalInfo* m_info = nullptr;
    CWinApp* m_app = nullptr;
};

TEST(UserUniqueness, TheDuplicateMessageNamesTheUidOnlyForAStoredUser)
{
    // The expected texts are English, so the thread is set to US English before either of them is
    // built.
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    const Mivo::CInfoUser user = Person(42, "Ivanov", "Ivan", "Petrovich", 17, "Acme");
    EXPECT_EQ(korrin::useredit::DuplicateText(user, false),
              "User Ivanov Ivan Petrovich (UID=42) already exist. He is from company Acme. Do you want to continue "
              "Yes/No ?");
    // With the flag true, the "(UID=42)" part is left out even though the record holds the id 42:
    // the flag decides, not the id.
    EXPECT_EQ(korrin::useredit::DuplicateText(user, true),
              "User Ivanov Ivan Petrovich already exist. He is from company Acme. Do you want to continue Yes/No ?");
}

// ------------------------------------------------------------ dialog 225

TEST_F(UserDialogs, ACommentAloneIsTakenWithoutAnyRequest)
{
    Mivo::CInfoUser user = Person(42, "Petrov", "Ivan", "", 10, "Acme");
    CDlgEditUserAndOrganization dialog(m_info, false, &user);
    // Offline, any request would fail and show the time-out question: none
    // comes.
    const INT_PTR result = RunModal([&] { return dialog.DoModal(nullptr); },
                                    {[](HWND modal)
                                     {
                                         EXPECT_EQ(ItemText(modal, korrin::useredit::IDC_UID), "42");
                                         EXPECT_EQ(ItemText(modal, korrin::useredit::IDC_ORG_CODE), "10");
                                         EXPECT_TRUE(Enabled(modal, IDOK));
                                     },
                                     TypeInto(korrin::useredit::IDC_COMMENT, "new note"), ClickControl(IDOK)});
    EXPECT_EQ(result, IDOK);
    // The dialog was given the address of this user and writes into it on OK. The comment arrives
    // in Info, while the last name stays as it was.
    EXPECT_STREQ(user.Info, "new note");
    EXPECT_STREQ(user.Person.Name.LastName, "Petrov");
}

TEST_F(UserDialogs, ANewUserHasTheAddingTitleNoUidAndNoAcceptWithoutOrganisation)
{
    // Id 0 and organisation code -1 describe a user who has neither yet. The dialog shows both as
    // empty fields instead of "0" and "-1", and OK stays disabled while no organisation is chosen.
    Mivo::CInfoUser user = Person(0, "", "", "", -1, "");
    CDlgEditUserAndOrganization dialog(m_info, true, &user);
    const INT_PTR result = RunModal([&] { return dialog.DoModal(nullptr); },
                                    {[](HWND modal)
                                     {
                                         char title[128] = {};
                                         GetWindowTextA(modal, title, sizeof title);
                                         EXPECT_STREQ(title, "Adding new user");
                                         EXPECT_EQ(ItemText(modal, korrin::useredit::IDC_UID), "");
                                         EXPECT_EQ(ItemText(modal, korrin::useredit::IDC_ORG_CODE), "");
                                         EXPECT_FALSE(Enabled(modal, IDOK));
                                     },
                                     ClickControl(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(UserDialogs, NoReplyAsksAndNoKeepsTheDialogOpenWithTheNamesUntaken)
{
    Mivo::CInfoUser user = Person(42, "Petrov", "Ivan", "", 10, "Acme");
    CDlgEditUserAndOrganization dialog(m_info, false, &user);
    // Offline: no reply comes; "No" returns to the names.
    ExpectMessageBox(IDNO, "Attention!",
                     "Error occurred when checking user uniqueness. Server response timeout exceeded. Do you want to "
                     "continue Yes/No ?");
    const INT_PTR result = korrin_test::name_dialog::TypeNamesAndGoBack(
        dialog, [](HWND modal) { SetDlgItemTextA(modal, korrin::useredit::IDC_LAST_NAME, "Ivanov"); });
    EXPECT_EQ(result, IDCANCEL);
    // The name typed before the "No" must not have reached the record: the dialog was left by
    // Cancel, so the user is still Petrov.
    EXPECT_STREQ(user.Person.Name.LastName, "Petrov");
    // "Yes" goes on and takes the new name.
    CDlgEditUserAndOrganization again(m_info, false, &user);
    // The expectation is queued before the dialog runs, because the box appears while RunModal is
    // still inside it. A fragment of the question is enough as the expected text; the first
    // expectation gives the same question in full.
    ExpectMessageBox(IDYES, "Attention!", "Server response timeout exceeded.");
    EXPECT_EQ(RunModal([&] { return again.DoModal(nullptr); },
                       {[](HWND modal) { SetDlgItemTextA(modal, korrin::useredit::IDC_LAST_NAME, "Ivanov"); },
                        ClickControl(IDOK)}),
              IDOK);
    EXPECT_STREQ(user.Person.Name.LastName, "Ivanov");
}

TEST_F(UserDialogs, PastedNamesAreCutAt127OnAccepting)
{
    Mivo::CInfoUser user = Person(42, "Petrov", "Ivan", "", 10, "Acme");
    CDlgEditUserAndOrganization dialog(m_info, false, &user);
    // The changed first name starts the uniqueness check, which gets no reply offline. Without
    // this "Yes" the dialog would not go on to take the names.
    ExpectMessageBox(IDYES, "Attention!");
    // Text set by SetDlgItemText is not held back by an edit control's typing limit, so all 200
    // characters can reach the control, and the cut has to happen when the name is taken.
    const std::string longName(200, 'x');
    EXPECT_EQ(RunModal([&] { return dialog.DoModal(nullptr); },
                       {[&](HWND modal) { SetDlgItemTextA(modal, korrin::useredit::IDC_FIRST_NAME, longName.c_str()); },
                        ClickControl(IDOK)}),
              IDOK);
    EXPECT_EQ(std::strlen(user.Person.Name.FirstName), 127u);
}

// ------------------------------------------------------------ dialog 215

// The organisation picker answers from a queue (the picker's own filter is
// checked by asking it which organisations it would offer).
class ScriptedClientsOf : public CDlgClientsOFEditList
{
public:
    using CDlgClientsOFEditList::CDlgClientsOFEditList;
    // Organisation ids to hand out, first in, first out. A test fills the queue before it runs the
    // dialog, and each choice uses up one entry.
    std::vector<int> answers;

protected:
    int ChooseOrganisation(int) override
    {
        if (answers.empty())
            return -1;
        // Copied before the erase, which would leave a reference to the front element dangling.
        const int next = answers.front();
        answers.erase(answers.begin());
        return next;
    }
};

// Sends the click's notification straight to the dialog and returns after it was handled. It does
// not toggle a check box, so a test sets the box's state first. The id is captured by value
// because the step runs after this function has returned.
Step Click(int id)
{
    return [id](HWND modal)
    { SendMessageA(modal, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(modal, id))); };
}

// OK follows the difference from the starting state, not the mere fact of a click. Starting from
// {1}, adding 2 enables it, removing 2 restores {1} and disables it, and then the receive box
// alone, changed from false to true, enables it again.
TEST_F(UserDialogs, AddingAndRemovingTheSameOrganisationLeavesOkDisabledTheReceiveBoxEnablesIt)
{
    CDlgClientsOFEditList::Organisations start;
    Mivo::CInfoOrg acme(1);
    // The record is created with nothing but its id, and the lookup fills in the rest from the
    // catalog loaded by the fixture.
    ASSERT_TRUE(m_plugin.FindOrganization(&acme));
    start.emplace(1, acme);
    ScriptedClientsOf dialog(m_info, &start, false, "Petrov Ivan", "Acme", false);
    dialog.answers = {2};
    const INT_PTR result = RunModal(
        [&] { return dialog.DoModal(nullptr); },
        {[](HWND modal)
         {
             EXPECT_FALSE(Enabled(modal, IDOK));
             EXPECT_TRUE(Enabled(modal, CDlgClientsOFEditList::IDC_CLEAR));
             EXPECT_EQ(ItemText(modal, CDlgClientsOFEditList::IDC_USER), "Petrov Ivan");
         },
         Click(CDlgClientsOFEditList::IDC_ADD),
         [&](HWND modal)
         {
             EXPECT_EQ(dialog.WorkingOrganisations().size(), 2u);
             EXPECT_TRUE(Enabled(modal, IDOK));
             // Rows by code: Acme (10), Bank (20); select Bank and remove it.
             HWND list = GetDlgItem(modal, CDlgClientsOFEditList::IDC_LIST);
             // Row 0 is the heading, so Acme is row 1 and Bank is row 2.
             SetSelection(list, 2, TRUE);
         },
         Click(CDlgClientsOFEditList::IDC_REMOVE),
         [&](HWND modal)
         {
             EXPECT_EQ(dialog.WorkingOrganisations().count(2), 0u);
             EXPECT_FALSE(Enabled(modal, IDOK));
             // The state is set here and the notification follows as the next step, so the handler
             // finds the box already checked.
             CheckDlgButton(modal, CDlgClientsOFEditList::IDC_RECEIVE, BST_CHECKED);
         },
         Click(CDlgClientsOFEditList::IDC_RECEIVE), [](HWND modal) { EXPECT_TRUE(Enabled(modal, IDOK)); },
         Click(CDlgClientsOFEditList::IDC_CLEAR),
         [](HWND modal) { EXPECT_FALSE(Enabled(modal, CDlgClientsOFEditList::IDC_CLEAR)); }, ClickControl(IDOK)});
    EXPECT_EQ(result, IDOK);
    // Clearing the list removes the organisations and leaves the receive choice alone, so both
    // halves of the result are checked.
    EXPECT_TRUE(dialog.WorkingReceive());
    EXPECT_TRUE(dialog.WorkingOrganisations().empty());
}

TEST_F(UserDialogs, ReadOnlyNeverEnablesOkAndAnAlreadyListedChoiceIsNotAddedTwice)
{
    // A null set of organisations is accepted and means an empty start. The last argument makes
    // the dialog read-only: the working list can still change below, but OK never becomes enabled.
    ScriptedClientsOf dialog(m_info, nullptr, false, "", "", true);
    // Both choices give organisation 3, so the second Add meets an entry already in the list, and
    // the size stays at 1.
    dialog.answers = {3, 3};
    RunModal([&] { return dialog.DoModal(nullptr); },
             {Click(CDlgClientsOFEditList::IDC_ADD_ALL),
              [&](HWND modal)
              {
                  EXPECT_EQ(dialog.WorkingOrganisations().size(), 3u);
                  EXPECT_FALSE(Enabled(modal, IDOK));
                  // Rows by organisation code.
                  HWND list = GetDlgItem(modal, CDlgClientsOFEditList::IDC_LIST);
                  std::vector<std::string> names;
                  // The row count includes the heading, so reading starts at row 1.
                  for (int row = 1; row < GetNRows(list); ++row)
                  {
                      char text[64] = {};
                      GetCellText(list, row, 1, text, sizeof text);
                      names.push_back(text);
                  }
                  EXPECT_EQ(names, (std::vector<std::string>{"Early", "Acme", "Bank"}));
              },
              Click(CDlgClientsOFEditList::IDC_CLEAR), Click(CDlgClientsOFEditList::IDC_ADD),
              Click(CDlgClientsOFEditList::IDC_ADD),
              [&](HWND modal)
              {
                  EXPECT_EQ(dialog.WorkingOrganisations().size(), 1u);
                  EXPECT_FALSE(Enabled(modal, IDOK));
              },
              ClickControl(IDCANCEL)});
}

// ------------------------------------------------------------ trade roles

class StandInCard : public korrin::card::TradeRolesCard
{
public:
    bool RolesConnected() override { return true; }
    void OnRolesChanged() override { ++changes; }
    // Keeps the number of classes in each delivery. The tests look at how many entries there are,
    // which is how often the page handed rights to the card.
    void TakeRoleRights(const RolesPermsInfo& rights) override { taken.push_back(rights.perm.m_classPerms.size()); }
    void ClearRoleRights() override { ++cleared; }
    void KeepRightsAsOwn() override { ++kept; }
    const CPermsByClasses* ClassNames() override { return nullptr; }

    int changes = 0;
    std::vector<std::size_t> taken;
    int cleared = 0;
    int kept = 0;
};

// Replaces the two questions the page would ask through dialogs. No role is ever picked here, so
// the tests call AddRole themselves, and the answer to the copy or clear question is whatever the
// test has set, Cancel by default.
class TestRolesPage : public korrin::card::CUserTradeRolesPage
{
public:
    int copyOrClear = IDCANCEL;

protected:
    int ChooseRole(HWND) override { return -1; }
    int AskCopyOrClear(HWND) override { return copyOrClear; }
};

// Drives the page with three known roles, 3, 7 and 9, and a scripted merge in place of the
// server's. A test can make the page meet a conflict in two separate ways: through the merge
// answer, by conflictRole, or through the shared conflict table, by ConflictBetween.
class TradeRolesPage : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        for (int id : {3, 7, 9})
        {
            Mivo::CInfoRolePerm role(id);
            role.Name = "Role" + std::to_string(id);
            m_roles.emplace(id, role);
        }
        // The card, the roles and the merge are all set before any test calls SetRoles, which uses
        // them at once: it filters by the map, merges, and hands the result to the card.
        m_page.Attach(nullptr, &m_card);
        m_page.SetRolesMap(&m_roles);
        m_page.SetMerge(
            [this](const std::set<int>& ids, RolesPermsInfo& out)
            {
                // Recorded before the answer is decided, so refused and unanswered merges are
                // counted too.
                merged.push_back(ids);
                korrin::catalog::RolesPermsAnswer answer;
                answer.answered = answerMerges;
                // The merge reports a conflict when the requested set contains conflictRole. With
                // 7 set, {3} merges well and {3, 7} does not.
                answer.noConflict = ids.count(conflictRole) == 0;
                out = RolesPermsInfo();
                return answer;
            });
        // The conflict table is a static member shared by the whole process. It is put aside and
        // emptied here and restored in TearDown, so a conflict made by one test does not reach the
        // next.
        saved = Mivo::CInfoRolePerm::m_conflictRolesInfo;
        Mivo::CInfoRolePerm::m_conflictRolesInfo.Clear();
    }
    void TearDown() override
    {
        Mivo::CInfoRolePerm::m_conflictRolesInfo = saved;
        KorrinModelTest::TearDown();
    }

    // Enters the pair into the shared table with one conflicting parameter in one class, which is
    // enough for the page to treat the two roles as incompatible.
    void ConflictBetween(int a, int b)
    {
        Mivo::RoleConflicts conflict(a, b);
        std::set<Mivo::ConflictClass::ConflictParam> params{
            Mivo::ConflictClass::ConflictParam(static_cast<Mivo::ConflictClass::ConflictParamID>(2))};
        conflict.AddConflictClass(5, std::move(params));
        Mivo::CInfoRolePerm::m_conflictRolesInfo.AddConflictRoles(std::move(conflict));
    }

    // The page is given the addresses of the roles and the card. Members are destroyed in reverse
    // order, so both must stay declared before m_page to outlive it.
    korrin::card::RolesMap m_roles;
    StandInCard m_card;
    TestRolesPage m_page;
    std::vector<std::set<int>> merged;
    bool answerMerges = true;
    // No test role has the id -100, so merges report no conflict until a test names one.
    int conflictRole = -100;
    Mivo::ConflictRolesInfo saved;
};

TEST_F(TradeRolesPage, UnknownRolesAreDroppedTheSummaryNamesTheRestInOrder)
{
    // Role 55 is not in the map and is dropped before the merge, as the recorded set {3, 7} shows.
    // The whole set is merged in one request, not role by role.
    m_page.SetRoles(42, {7, 3, 55});
    EXPECT_EQ(m_page.Roles(), (std::set<int>{3, 7}));
    EXPECT_EQ(m_page.SummaryText(), "Trade roles (2): Role3, Role7");
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged.back(), (std::set<int>{3, 7}));
    EXPECT_EQ(m_card.taken.size(), 1u);
    EXPECT_FALSE(m_page.Conflict());
}

TEST_F(TradeRolesPage, AnUnreadCatalogDropsNoRole)
{
    // No roles known at all (the catalog not read): the user's set stays,
    // or the card would save the user out of every role.
    const korrin::card::RolesMap none;
    m_page.SetRolesMap(&none);
    m_page.SetRoles(42, {3, 7});
    EXPECT_EQ(m_page.Roles(), (std::set<int>{3, 7}));
    // The count is still right, but no names are known: the text after the colon is two empty
    // names joined by ", ".
    EXPECT_EQ(m_page.SummaryText(), "Trade roles (2): , ");
}

TEST_F(TradeRolesPage, AMergeConflictIsShownAndTheRoleNotKept)
{
    m_page.SetRoles(42, {3});
    // Set after SetRoles, so role 3 merges cleanly first and the conflict arises from adding 7.
    conflictRole = 7;
    ExpectMessageBox(IDOK, "Error adding role",
                     "Cause error when merging trade roles. Possible reason: DB data corruption. To fix the problem "
                     "have to re-save trade role (#7) and try again.");
    m_page.AddRole(nullptr, 7);
    EXPECT_EQ(m_page.Roles(), std::set<int>{3});
    // The one delivery comes from SetRoles. A refused role must not send rights to the card, or
    // the card would show rights of a role the user does not hold.
    EXPECT_EQ(m_card.taken.size(), 1u);
    // The refused role is gone, so the set holds no conflict: adding stays
    // possible.
    EXPECT_FALSE(m_page.Conflict());
    // A merge without an answer shows nothing and keeps nothing either.
    answerMerges = false;
    // No message box is expected for this call, which is what sets an unanswered merge apart from
    // a conflict.
    m_page.AddRole(nullptr, 9);
    EXPECT_EQ(m_page.Roles(), std::set<int>{3});
    // A role held already changes nothing.
    const std::size_t merges = merged.size();
    m_page.AddRole(nullptr, 3);
    // The role already held is recognised before any merge is asked for, so the number of recorded
    // requests does not move.
    EXPECT_EQ(merged.size(), merges);
}

TEST_F(TradeRolesPage, ConflictTableRefusesTheCandidateAndTheSave)
{
    ConflictBetween(3, 7);
    m_page.SetRoles(42, {3});
    ExpectMessageBox(IDOK, "Error adding role");
    // The merge would report no conflict here, so the refusal comes from the table alone. Role 9
    // has no entry against 3 and passes without a message.
    EXPECT_FALSE(m_page.CheckCandidate(nullptr, 7));
    EXPECT_TRUE(m_page.CheckCandidate(nullptr, 9));
    EXPECT_TRUE(m_page.CheckConflicts(nullptr));
    // SetRoles takes the pair as it is, unlike the check of a single candidate, so a conflicting
    // set can be present and has to be caught by CheckConflicts when the user is saved.
    m_page.SetRoles({3, 7});
    ExpectMessageBox(IDOK, "Error save user", "Detected trade role 3 conflicts:");
    EXPECT_FALSE(m_page.CheckConflicts(nullptr));
}

TEST_F(TradeRolesPage, CopyKeepsTheRightsClearAndDeletingTheLastRoleEmptyThem)
{
    m_page.SetRoles(42, {3, 7});
    m_page.copyOrClear = IDCANCEL;
    // Cancel leaves both roles in place.
    m_page.OnDeleteAll(nullptr);
    EXPECT_EQ(m_page.Roles().size(), 2u);
    m_page.copyOrClear = CDlgCopyClear::IDC_COPY;
    m_page.OnDeleteAll(nullptr);
    EXPECT_TRUE(m_page.Roles().empty());
    // Copy removes the roles but tells the card to keep the merged rights as the user's own, so
    // the clearing call must not come as well.
    EXPECT_EQ(m_card.kept, 1);
    EXPECT_EQ(m_card.cleared, 0);
    m_page.SetRoles(42, {9});
    m_page.copyOrClear = CDlgCopyClear::IDC_CLEAR;
    m_page.OnDeleteAll(nullptr);
    // Still exactly one call after both rounds: it belongs to Clear, and neither Copy nor the new
    // SetRoles added another.
    EXPECT_EQ(m_card.cleared, 1);
}
} // namespace
