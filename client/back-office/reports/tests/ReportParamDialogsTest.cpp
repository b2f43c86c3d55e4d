// The report parameter dialogs on the window model: what each stores and
// what its launcher sends, their refusals, the code inputs, the user
// choice and the reopening with the last values; and the request lists of
// the records.
#include "reports/ReportParamDialogs.h"
#include "common/tests/CalendarTime.h"
#include "reports/tests/ReportDialogSteps.h"
#include "tests/DialogStepsSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "plugin/PluginMivo.h"

#include "Alert.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using korrin::reportparams::Param;
using korrin::reportparams::ParamList;
using namespace report_steps;

namespace
{
namespace rd = korrin::reportdlg;

// The values are captured by copy because the step runs later, inside the modal loop. The step
// only sets the picker; the messages test sends the change notice itself, since the period of that
// dialog follows the notice.
Step SetDate(int id, WORD year, WORD month, WORD day, WORD hour = 12, WORD minute = 0, WORD second = 0)
{
    return [=](HWND dialog)
    { rd::SetPickerTime(dialog, id, korrin_test::SystemTimeAt(year, month, day, hour, minute, second)); };
}

// Gives each test an offline plugin with a single known user, 77, and a scripted user chooser in
// place of the real one, so no test has to drive a second modal window.
class ReportDialogs : public korrin_test::dialog_steps::OfflinePluginTest
{
protected:
    void SetUp() override
    {
        OfflinePluginTest::SetUp();
        m_info = m_plugin.GetPluginGlobalInfo();
        CCatalogMivoUsers* users = m_plugin.GetUsersCatalog(1);
        // An ASSERT, because the lines below use the pointer.
        ASSERT_NE(users, nullptr);
        Mivo::CInfoUser user(77);
        std::strcpy(user.Person.Name.LastName, "Petrov");
        std::strcpy(user.Person.Name.FirstName, "Ivan");
        users->Store().Put(77, -1, user);
        // The catalog is filled by hand and then marked as loaded, so the dialogs can turn 77 into
        // "Petrov Ivan".
        users->SetDataLoaded(true);
        // "..." picks user 77 (or the scripted one); 0 cancels.
        rd::SetUserChooser(
            [this](HWND, int32_t, int32_t& chosen)
            {
                if (m_pick == 0)
                    return false;
                chosen = m_pick;
                return true;
            });
        // This store is reached through a function and outlives any dialog, so a user kept by one
        // test would show up in the next without the reset.
        ProfilesReportStore() = {};
    }
    void TearDown() override
    {
        // The chooser captures this fixture, so it has to be taken out before the fixture is
        // destroyed.
        rd::SetUserChooser({});
        OfflinePluginTest::TearDown();
    }

    // Returns what DoModal returned, so a test can compare it with IDOK. A step list must end by
    // closing the dialog, either with an accepted OK or with EndWith, or the modal loop has
    // nothing to end it.
    template <class Dialog>
    INT_PTR Run(Dialog& dialog, std::vector<Step> steps)
    {
        return RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
    }

    CGlobalInfo* m_info = nullptr;
    // Read when the "..." button is clicked, not when the chooser is installed, so a test can
    // change it between two dialogs.
    int32_t m_pick = 77;
};

// ------------------------------------------------------------ positions

TEST_F(ReportDialogs, PositionsFirstOpeningShowsAllUsersTheFirstKindAndToday)
{
    // An empty record is what makes this a first opening; the dialog has nothing to restore and
    // shows its defaults.
    LoadLimitReportParams stored;
    CDlgSelectLoadLimit dialog(m_info, &stored);
    // Only day numbers are compared below, because the pickers' time of day need not equal the
    // moment taken here.
    const SYSTEMTIME today = rd::Today();
    Run(dialog, {Look(
                     [&](HWND d)
                     {
                         EXPECT_TRUE(ButtonChecked(d, rd::kAllUsers));
                         EXPECT_FALSE(ButtonChecked(d, rd::kOneUser));
                         EXPECT_TRUE(ButtonChecked(d, CDlgSelectLoadLimit::IDC_KIND1));
                         EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, rd::kUserButton)));
                         for (int id : {CDlgSelectLoadLimit::IDC_FROM, CDlgSelectLoadLimit::IDC_TILL})
                             EXPECT_EQ(korrin::reportparams::DayNumber(rd::PickerTime(d, id)),
                                       korrin::reportparams::DayNumber(today));
                     }),
                 EndWith(IDCANCEL)});
    // Cancel must leave the record empty, or the next opening would no longer count as the first.
    EXPECT_TRUE(stored.IsEmpty());
}

TEST_F(ReportDialogs, PositionsKindsSelectTheReportAndItsType)
{
    // One row per radio button. TYPE alone does not identify the report: kinds 1 and 3 both send
    // 1, kinds 2 and 4 both send 2, and only the report name tells the LOAD reports from the CORR
    // ones.
    struct Case
    {
        int button;
        int32_t kind;
        int32_t type;
        const char* report;
    };
    for (const Case& c : {Case{CDlgSelectLoadLimit::IDC_KIND1, 1, 1, "LOAD_LIMITS_DEPO"},
                          Case{CDlgSelectLoadLimit::IDC_KIND2, 2, 2, "LOAD_LIMITS_MONEY"},
                          Case{CDlgSelectLoadLimit::IDC_KIND3, 3, 1, "CORR_LIMITS_DEPO"},
                          Case{CDlgSelectLoadLimit::IDC_KIND4, 4, 2, "CORR_LIMITS_MONEY"}})
    {
        LoadLimitReportParams stored;
        CDlgSelectLoadLimit dialog(m_info, &stored);
        EXPECT_EQ(Run(dialog, {ClickControl(c.button), SetDate(CDlgSelectLoadLimit::IDC_FROM, 2026, 3, 1),
                               SetDate(CDlgSelectLoadLimit::IDC_TILL, 2026, 3, 31), ClickControl(IDOK)}),
                  IDOK);
        EXPECT_EQ(stored.kind, c.kind);
        const auto target = korrin::reportparams::LoadLimitTarget(stored.kind);
        EXPECT_EQ(target.reportName, c.report);
        EXPECT_EQ(target.fileName, std::string("Report_MIVO_") + c.report);
        // With all users chosen there is no USER pair at all, while the empty firm and client
        // codes still go out as empty strings. Days are sent as year * 10000 + month * 100 + day,
        // so 1 March 2026 is 20260301.
        EXPECT_EQ(korrin::reportparams::LoadLimitRequest(stored), (ParamList{{"FIRM", std::string()},
                                                                             {"TYPE", c.type},
                                                                             {"CLIENT_CODE", std::string()},
                                                                             {"DAYFROM", int32_t{20260301}},
                                                                             {"DAYTO", int32_t{20260331}}}))
            << c.kind;
    }
}

TEST_F(ReportDialogs, CodeFieldsDropSpacesAndRefuseAThirteenthCharacter)
{
    LoadLimitReportParams stored;
    CDlgSelectLoadLimit dialog(m_info, &stored);
    // The second text has exactly twelve characters and fills the field; the "M" typed after it is
    // the thirteenth and is dropped. The Look step comes before OK to show that the fields filter
    // while typing and not only when the values are stored.
    Run(dialog,
        {TypeInto(CDlgSelectLoadLimit::IDC_FIRM, "AB 12"), TypeInto(CDlgSelectLoadLimit::IDC_CLIENT, "ABCDEFGHIJKL"),
         TypeInto(CDlgSelectLoadLimit::IDC_CLIENT, "M"),
         Look(
             [](HWND d)
             {
                 EXPECT_EQ(Text(d, CDlgSelectLoadLimit::IDC_FIRM), "AB12");
                 EXPECT_EQ(Text(d, CDlgSelectLoadLimit::IDC_CLIENT), "ABCDEFGHIJKL");
             }),
         ClickControl(IDOK)});
    EXPECT_EQ(stored.firmCode, "AB12");
    EXPECT_EQ(stored.clientCode, "ABCDEFGHIJKL");
}

TEST_F(ReportDialogs, OneUserWithoutAUserIsRefusedAndNothingIsStored)
{
    LoadLimitReportParams stored;
    CDlgSelectLoadLimit dialog(m_info, &stored);
    // Announced before Run because the box appears inside the modal loop; IDOK is the answer it
    // gets.
    ExpectMessageBox(IDOK, "Error", "Value of field \"User\" is not defined or equal space symbol(s).");
    // The refusal keeps the dialog open with the focus on the user field, so the test has to end
    // it with Cancel.
    Run(dialog, {ClickControl(rd::kOneUser), ClickControl(IDOK),
                 Look([](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, rd::kUserField)); }), EndWith(IDCANCEL)});
    EXPECT_TRUE(stored.IsEmpty());
}

TEST_F(ReportDialogs, AChosenUserIsSentAndAllUsersDropsIt)
{
    // One record is shared by the three dialogs below, so each opens with what the one before it
    // stored.
    LoadLimitReportParams stored;
    {
        CDlgSelectLoadLimit dialog(m_info, &stored);
        Run(dialog, {ClickControl(rd::kOneUser), ClickControl(rd::kUserButton),
                     Look([](HWND d) { EXPECT_EQ(Text(d, rd::kUserField), "Petrov Ivan"); }), ClickControl(IDOK)});
        EXPECT_EQ(stored.user, 77);
        // When a user is set, the USER pair leads the list; the next block checks that FIRM takes
        // the first place when it is not.
        EXPECT_EQ(korrin::reportparams::LoadLimitRequest(stored).front(), (Param{"USER", int32_t{77}}));
    }
    {
        // Reopened: the user is back; "by all users" empties the field.
        CDlgSelectLoadLimit dialog(m_info, &stored);
        Run(dialog, {Look(
                         [](HWND d)
                         {
                             EXPECT_TRUE(ButtonChecked(d, rd::kOneUser));
                             EXPECT_EQ(Text(d, rd::kUserField), "Petrov Ivan");
                         }),
                     ClickControl(rd::kAllUsers), Look([](HWND d) { EXPECT_EQ(Text(d, rd::kUserField), ""); }),
                     ClickControl(IDOK)});
        // In this record -1 stands for all users, and the request then leaves the USER pair out.
        // The profiles report does it differently: it stores 0 and still sends the pair.
        EXPECT_EQ(stored.user, -1);
        EXPECT_EQ(korrin::reportparams::LoadLimitRequest(stored).front().key, "FIRM");
    }
    {
        // A user the catalog cannot find leaves the choice as it was.
        m_pick = 4040;
        // The chooser reports success here, but only user 77 was put into the catalog. This is the
        // failed lookup, not a cancelled choice, and the user field stays empty.
        CDlgSelectLoadLimit dialog(m_info, &stored);
        Run(dialog, {ClickControl(rd::kOneUser), ClickControl(rd::kUserButton),
                     Look([](HWND d) { EXPECT_EQ(Text(d, rd::kUserField), ""); }), EndWith(IDCANCEL)});
    }
}

TEST_F(ReportDialogs, ALaterStartIsRefusedAndReopeningShowsTheLastAcceptedValues)
{
    LoadLimitReportParams stored;
    {
        CDlgSelectLoadLimit dialog(m_info, &stored);
        // Only one box is announced: the first OK, with 2 May to 1 May, is refused, and the
        // second, after the end moves to 9 May, is accepted.
        ExpectMessageBox(IDOK, "Attention", "The date period is invalid");
        Run(dialog,
            {SetDate(CDlgSelectLoadLimit::IDC_FROM, 2026, 5, 2), SetDate(CDlgSelectLoadLimit::IDC_TILL, 2026, 5, 1),
             ClickControl(IDOK), Look([](HWND d) { EXPECT_TRUE(IsWindow(d)); }),
             SetDate(CDlgSelectLoadLimit::IDC_TILL, 2026, 5, 9), TypeInto(CDlgSelectLoadLimit::IDC_FIRM, "F1"),
             ClickControl(CDlgSelectLoadLimit::IDC_KIND4), ClickControl(IDOK)});
    }
    // The first dialog is already destroyed, so the values seen here can only come from the stored
    // record.
    CDlgSelectLoadLimit dialog(m_info, &stored);
    Run(dialog,
        {Look(
             [](HWND d)
             {
                 // Kind 4 is on and kind 1, the default of a first opening, is off, so the stored
                 // kind replaces the default instead of adding to it.
                 EXPECT_TRUE(ButtonChecked(d, CDlgSelectLoadLimit::IDC_KIND4));
                 EXPECT_FALSE(ButtonChecked(d, CDlgSelectLoadLimit::IDC_KIND1));
                 EXPECT_EQ(Text(d, CDlgSelectLoadLimit::IDC_FIRM), "F1");
                 EXPECT_EQ(korrin::reportparams::DayNumber(rd::PickerTime(d, CDlgSelectLoadLimit::IDC_FROM)), 20260502);
                 EXPECT_EQ(korrin::reportparams::DayNumber(rd::PickerTime(d, CDlgSelectLoadLimit::IDC_TILL)), 20260509);
             }),
         EndWith(IDCANCEL)});
}

// ------------------------------------------------------------- messages

TEST_F(ReportDialogs, MessagesSendDirectionAndGroupingAndKeepARefusedPeriodStored)
{
    // Shared by both dialogs: the first fills it through OK, the second shows that it changes even
    // when the dialog ends with Cancel.
    MessagesReportParams stored;
    {
        CDlgSelectMessageType dialog(m_info, &stored);
        EXPECT_EQ(Run(dialog, {ClickControl(CDlgSelectMessageType::IDC_SENT),
                               ClickControl(CDlgSelectMessageType::IDC_BY_MESSAGES), ClickControl(IDOK)}),
                  IDOK);
        EXPECT_EQ(stored.direction, 2);
        EXPECT_EQ(stored.grouping, 2);
        const ParamList request = korrin::reportparams::MessagesRequest(stored);
        // An ASSERT, because the next lines index into the list.
        ASSERT_EQ(request.size(), 4u);
        EXPECT_EQ(request[0], (Param{"TYPE", int32_t{2}}));
        EXPECT_EQ(request[1], (Param{"GROUP_TYPE", int32_t{2}}));
        EXPECT_EQ(request[2].key, "DAYFROM");
    }
    // The period follows the pickers' change notices. The record is stored
    // before the period check, so Cancel after a refusal keeps the refused
    // period (the messages report remembers what was last entered).
    CDlgSelectMessageType dialog(m_info, &stored);
    // Builds a step that moves a picker to a day of April 2026 and then tells the dialog about it,
    // as the control does when a person changes the date.
    auto change = [](int id, WORD day)
    {
        return [id, day](HWND d)
        {
            rd::SetPickerTime(d, id, korrin_test::SystemTimeAt(2026, 4, day));
            NMDATETIMECHANGE notice{};
            notice.nmhdr.hwndFrom = GetDlgItem(d, id);
            notice.nmhdr.idFrom = static_cast<UINT_PTR>(id);
            notice.nmhdr.code = DTN_DATETIMECHANGE;
            // SendMessage returns only after the dialog has handled the notice, so passing the
            // address of a local is enough.
            SendMessageA(d, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&notice));
        };
    };
    ExpectMessageBox(IDOK, "Attention", "The date period is invalid");
    Run(dialog, {Look([](HWND d) { EXPECT_TRUE(ButtonChecked(d, CDlgSelectMessageType::IDC_SENT)); }),
                 change(CDlgSelectMessageType::IDC_FROM, 20), change(CDlgSelectMessageType::IDC_TILL, 10),
                 ClickControl(IDOK), EndWith(IDCANCEL)});
    // The start, 20 April, is later than the end, 10 April: the refused pair itself is in the
    // record. The statistics dialog further down keeps its old period in the same situation.
    EXPECT_EQ(stored.firstDay, 20260420);
    EXPECT_EQ(stored.lastDay, 20260410);
}

// ------------------------------------------------------------- profiles

TEST_F(ReportDialogs, ProfilesTakeTheirTextsFromTheTableAndKeepAChosenUserEvenOnCancel)
{
    // This dialog gets no record from its caller; it works on the store that ProfilesReportStore
    // returns.
    CDlgSelectClientSettingsProfilesLoaded dialog(m_info);
    Run(dialog, {Look(
                     [](HWND d)
                     {
                         char caption[128] = {};
                         GetWindowTextA(d, caption, sizeof caption);
                         EXPECT_STREQ(caption, "Report on profiles");
                         EXPECT_EQ(Text(d, rd::kAllUsers), "by all users");
                         EXPECT_EQ(Text(d, CDlgSelectClientSettingsProfilesLoaded::IDC_PERIOD),
                                   "Report for the period");
                         EXPECT_EQ(Text(d, IDCANCEL), "Cancel");
                     }),
                 ClickControl(rd::kOneUser), ClickControl(rd::kUserButton), EndWith(IDCANCEL)});
    // The user reaches the store when it is chosen, so Cancel does not take it back.
    EXPECT_EQ(ProfilesReportStore().user, 77);

    // A second dialog object, so "one user" can only be checked because the store kept user 77
    // from the cancelled run.
    CDlgSelectClientSettingsProfilesLoaded again(m_info);
    EXPECT_EQ(
        Run(again, {Look([](HWND d) { EXPECT_TRUE(ButtonChecked(d, rd::kOneUser)); }), ClickControl(rd::kAllUsers),
                    TypeInto(CDlgSelectClientSettingsProfilesLoaded::IDC_FIRM, "FIRM 1"), ClickControl(IDOK)}),
        IDOK);
    const ProfilesReportParams& store = ProfilesReportStore();
    // All users is 0 here, and the pair still goes out as USER 0, unlike the positions report,
    // where it is left out.
    EXPECT_EQ(store.user, 0);
    EXPECT_EQ(store.firmCode, "FIRM1");
    EXPECT_EQ(korrin::reportparams::ProfilesRequest(store).front(), (Param{"USER", int32_t{0}}));
}

// -------------------------------------------------------- common rights

TEST_F(ReportDialogs, CommonRightsClientCodeLosesItsQuotesAndTheBoxesSendTheirThreeStates)
{
    // Pairs the state of each check box with the flag it sends: checked gives 1, unchecked 2 and
    // indeterminate 0.
    struct Case
    {
        UINT firmClient;
        UINT subadmin;
        int32_t firmFlag;
        int32_t subadminFlag;
    };
    // The three rows are shifted against each other, so each box passes through each state, and no
    // row has both boxes in the same state; swapped flags would show at once.
    for (const Case& c : {Case{BST_CHECKED, BST_UNCHECKED, 1, 2}, Case{BST_INDETERMINATE, BST_CHECKED, 0, 1},
                          Case{BST_UNCHECKED, BST_INDETERMINATE, 2, 0}})
    {
        CommonRightsReportParams stored;
        CDlgSelectCommonRights dialog(m_info, &stored);
        // «ABC» in code page 1251.
        Run(dialog, {Look(
                         [](HWND d)
                         {
                             EXPECT_TRUE(ButtonChecked(d, CDlgSelectCommonRights::IDC_BEGINNING));
                             EXPECT_EQ(IsDlgButtonChecked(d, CDlgSelectCommonRights::IDC_FIRM_CLIENT),
                                       static_cast<UINT>(BST_INDETERMINATE));
                         }),
                     TypeInto(CDlgSelectCommonRights::IDC_CLIENT, "\xab"
                                                                  "ABC\xbb"),
                     ClickControl(CDlgSelectCommonRights::IDC_MIDDLE),
                     [&](HWND d)
                     {
                         // The state is set directly, so a row does not depend on how many clicks
                         // lead from the initial indeterminate state to the wanted one.
                         CheckDlgButton(d, CDlgSelectCommonRights::IDC_FIRM_CLIENT, c.firmClient);
                         CheckDlgButton(d, CDlgSelectCommonRights::IDC_SUBADMIN, c.subadmin);
                     },
                     ClickControl(IDOK)});
        // A flag of 0 is sent like the others and not left out. TYPE_CLIENT_CODE is 2 because the
        // "middle" button was clicked; the dialog opens with "beginning".
        EXPECT_EQ(korrin::reportparams::CommonRightsRequest(stored),
                  (ParamList{{"CLIENT_CODE", std::string("ABC")},
                             {"TYPE_CLIENT_CODE", int32_t{2}},
                             {"NEED_CLIENT_RIGHT", c.firmFlag},
                             {"NEED_SUBADMIN_RIGHT", c.subadminFlag}}));
    }
}

TEST_F(ReportDialogs, TrimmingTakesEveryMarkOffBothEndsInItsOrder)
{
    // Typed text and what must remain of it. Marks go from both ends only, also when different
    // ones are nested, as in the double and single quotes around A.
    struct Case
    {
        const char* typed;
        const char* kept;
    };
    // Inner characters stay: "AB C" keeps its space, unlike the firm code fields, and the quote in
    // A"B survives. A text made only of marks becomes empty. The typed text is printed on failure
    // to name the row.
    for (const Case& c : {Case{"  AB C  ", "AB C"}, Case{"\"'A'\"", "A"}, Case{"%<A>%", "A"}, Case{"\x93X\x94", "X"},
                          Case{"`\x8bQ\x9b`", "Q"}, Case{"\"\"", ""}, Case{"A\"B", "A\"B"}})
        EXPECT_EQ(CDlgSelectCommonRights::TrimClientCode(c.typed), c.kept) << c.typed;
}

// ------------------------------------------------------- period, stats

TEST_F(ReportDialogs, ThePeriodDialogSetsItsCaptionAndRestoresItsDates)
{
    // Only the start is filled in. The dialog must show it, and show today for the end that was
    // never set.
    PERIOD_IN_SYSTIME stored;
    stored.m_start = korrin_test::SystemTimeAt(2025, 12, 1);
    // The caption is handed in by the caller, so one dialog can serve several reports; the text
    // with this id is the one checked below.
    CDlgSelectDatePeriod dialog(m_info, &stored, korrin::Text(50168));
    const SYSTEMTIME today = rd::Today();
    EXPECT_EQ(Run(dialog,
                  {Look(
                       [&](HWND d)
                       {
                           char caption[128] = {};
                           GetWindowTextA(d, caption, sizeof caption);
                           EXPECT_STREQ(caption, "Report on user activity");
                           EXPECT_EQ(korrin::reportparams::DayNumber(rd::PickerTime(d, CDlgSelectDatePeriod::IDC_FROM)),
                                     20251201);
                           EXPECT_EQ(korrin::reportparams::DayNumber(rd::PickerTime(d, CDlgSelectDatePeriod::IDC_TILL)),
                                     korrin::reportparams::DayNumber(today));
                       }),
                   ClickControl(IDOK)}),
              IDOK);
    // OK without touching the pickers has to give back the restored start unchanged.
    EXPECT_EQ(dialog.FirstDay(), 20251201);
    EXPECT_EQ(korrin::reportparams::DatePeriodRequest(stored).front(), (Param{"DAYFROM", int32_t{20251201}}));
}

TEST_F(ReportDialogs, StatisticsAcceptAnEndEqualToTheStartAndSendGroupByTwo)
{
    TransStatReportParams stored;
    CDlgSelectTransStatReportParam dialog(m_info, &stored);
    // Both pickers get the same moment, 3 February 2026 at 00:00:00, the shortest period the
    // dialog takes.
    EXPECT_EQ(Run(dialog, {SetDate(CDlgSelectTransStatReportParam::IDC_FROM, 2026, 2, 3, 0, 0, 0),
                           SetDate(CDlgSelectTransStatReportParam::IDC_TILL, 2026, 2, 3, 0, 0, 0),
                           ClickControl(CDlgSelectTransStatReportParam::IDC_GROUP_BY_USERS),
                           ClickControl(CDlgSelectTransStatReportParam::IDC_LICENSED), ClickControl(IDOK)}),
              IDOK);
    // The stored end is one second after the equal start. The day number ignores the time, so
    // DAYFROM and DAYTO are both still 20260203.
    EXPECT_EQ(stored.period.m_end.wSecond, 1);
    EXPECT_EQ(korrin::reportparams::TransStatRequest(stored), (ParamList{{"DAYFROM", int32_t{20260203}},
                                                                         {"DAYTO", int32_t{20260203}},
                                                                         {"LICENSED", int32_t{1}},
                                                                         {"GROUPBY", int32_t{2}}}));

    // A copy made before the refused run, to compare the period with afterwards.
    TransStatReportParams untouched = stored;
    CDlgSelectTransStatReportParam refused(m_info, &stored);
    ExpectMessageBox(IDOK, "Attention", "The date period is invalid");
    // Moving only the start to 4 February puts it after the stored end of 3 February, so OK is
    // refused. The first step also checks that grouping and the licensed box were restored.
    Run(refused, {Look(
                      [](HWND d)
                      {
                          EXPECT_TRUE(ButtonChecked(d, CDlgSelectTransStatReportParam::IDC_GROUP_BY_USERS));
                          EXPECT_TRUE(ButtonChecked(d, CDlgSelectTransStatReportParam::IDC_LICENSED));
                      }),
                  SetDate(CDlgSelectTransStatReportParam::IDC_FROM, 2026, 2, 4, 0, 0, 0), ClickControl(IDOK),
                  EndWith(IDCANCEL)});
    // Neither the refused OK nor the Cancel after it may change the stored period.
    EXPECT_EQ(stored.period, untouched.period);
}

// -------------------------------------------------------- request lists

TEST(ReportParams, TheTransactionsRequestSendsOnlyWhatWasSet)
{
    // The first half sets only the period. A start time of 0 is midnight and so a real value that
    // is sent, and ORDERS goes out as 0 as well; user, codes, order number, prices and NEEDXML do
    // not appear.
    korrin::reportparams::TransRequestInput input;
    input.dayFrom = 20260101;
    input.dayTo = 20260102;
    input.timeFrom = 0;
    input.timeTo = 235959;
    EXPECT_EQ(korrin::reportparams::TransRequest(input), (ParamList{{"DAYFROM", int32_t{20260101}},
                                                                    {"DAYTO", int32_t{20260102}},
                                                                    {"TIMEFROM", int32_t{0}},
                                                                    {"TIMETO", int32_t{235959}},
                                                                    {"ORDERS", int32_t{0}}}));
    // Now the optional values are set too. The negative user goes out as it is, and the quoted
    // class list is passed on as one string.
    input.params.user = -2;
    input.params.clientCode = "ABC";
    input.params.orders = 1;
    input.params.success = 1;
    input.params.classCodes = "'A','B'";
    input.params.instrumentCode = "SBER";
    // This is 2^63 - 1, the largest value that fits the signed 64-bit pair it is sent in; the
    // record takes it as an unsigned number.
    input.params.orderNumber = 9223372036854775807ULL;
    input.params.maxPrice = 10.5;
    input.params.minPrice = 1;
    input.needXml = true;
    // The lists are compared pair by pair, so this also fixes the order: USER and CLIENT_CODE come
    // between the times and ORDERS, and NEEDXML is last. MINPRICE was set from the integer 1 and
    // must be sent as a double.
    EXPECT_EQ(korrin::reportparams::TransRequest(input), (ParamList{{"DAYFROM", int32_t{20260101}},
                                                                    {"DAYTO", int32_t{20260102}},
                                                                    {"TIMEFROM", int32_t{0}},
                                                                    {"TIMETO", int32_t{235959}},
                                                                    {"USER", int32_t{-2}},
                                                                    {"CLIENT_CODE", std::string("ABC")},
                                                                    {"ORDERS", int32_t{1}},
                                                                    {"SUCCESS", int32_t{1}},
                                                                    {"CLASSCODES", std::string("'A','B'")},
                                                                    {"SECCODE", std::string("SBER")},
                                                                    {"ORDERNUM", int64_t{9223372036854775807LL}},
                                                                    {"MAXPRICE", 10.5},
                                                                    {"MINPRICE", 1.0},
                                                                    {"NEEDXML", int32_t{1}}}));
    // With orders set to 1 the target changes from transactions to orders, in the report name and
    // in the file name built from it.
    EXPECT_EQ(korrin::reportparams::TransTarget(input.params).reportName, "ORDERS");
    EXPECT_EQ(korrin::reportparams::TransTarget(input.params).fileName, "Report_MIVO_ORDERS");
}

TEST(ReportParams, ParametersGoOutAsNestedPairsOfTheirTypes)
{
    // One parameter of each kind the lists use for text and whole numbers: a string, a 32-bit and
    // a 64-bit integer.
    CAlert parameters;
    korrin::reportparams::AppendParams(
        parameters, {{"RIGHTS", std::string("Tt")}, {"SUBTYPE", int32_t{5}}, {"ORDERNUM", int64_t{7}}});
    // Rebuilt from the raw bytes, so the check sees what a receiver reads and not the state of the
    // object that was written to.
    CAlert received(parameters.get_data(), parameters.get_size());
    // Each parameter is a nested pair of its own. The L after 7 marks the 64-bit value, so an
    // ORDERNUM narrowed to 32 bits would fail here although the number is the same.
    EXPECT_EQ(refcat_test::Describe(received), "{RIGHTS:\"Tt\"},{SUBTYPE:5},{ORDERNUM:7L}");
}
} // namespace
