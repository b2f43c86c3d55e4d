// The four report parameter dialogs on the window model: typed values,
// clicked buttons, the refusals and where the focus goes, and what the
// holders keep for the next run.
#include "kit/DlgEditBase.h"
#include "reports/ReportKinds.h"
#include "reports/tests/ReportDialogSteps.h"
#include "tests/ReportsTestSupport.h"

#include "commctrl.h"

using namespace reports_test;
using namespace report_steps;
using korrin::edit::WindowText;

namespace
{
// The text is captured by value because the step runs later, inside the modal loop, when the
// caller's argument is gone.
Step SetText(int id, std::string text)
{
    return [id, text](HWND modal) { SetDlgItemTextA(modal, id, text.c_str()); };
}

// The step keeps its own copy of the time. SendMessage returns only after the control has handled
// the message, so passing the address of that copy is enough.
Step SetPicker(int id, SYSTEMTIME time)
{
    return [id, time](HWND modal)
    { SendMessageA(GetDlgItem(modal, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)); };
}

// The control is looked up when the step runs, so this belongs directly after the click that is
// expected to move the focus.
Step ExpectFocus(int id)
{
    return [id](HWND modal) { EXPECT_EQ(GetFocus(), GetDlgItem(modal, id)) << "focus should be on " << id; };
}

// Keeps the date and the day of the week and replaces the time of day. Milliseconds are set to
// zero so that two times differ only by the seconds asked for.
SYSTEMTIME At(const SYSTEMTIME& day, int hour, int minute, int second)
{
    SYSTEMTIME time = day;
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    time.wMilliseconds = 0;
    return time;
}

class ReportKindDialogs : public ReportsTest
{
};

// A fresh holder shows 45. OK is enabled for 45, disabled for 0 and enabled again for 400,
// although 400 is above the limit of 366; that value is refused only when OK is clicked.
TEST_F(ReportKindDialogs, InactivityKeepsItsRange)
{
    CZntReportInactiveUsersData holder;
    CDlgReportParamsInactiveUsers dialog(m_plugin.Info(), &holder);
    std::vector<bool> okEnabled;
    // Used as a step three times, each run adding one entry, so the order of the vector is the
    // order of the typed values.
    const auto okState = [&](HWND modal) { okEnabled.push_back(IsWindowEnabled(GetDlgItem(modal, IDOK)) != FALSE); };
    ExpectMessageBox(IDOK, {}, "The value in the field \"Inactivity, in days\" must be in the range from 1 to 366.");
    // A refusal leaves the dialog open with the focus in the number field, so a last step has to
    // end it with IDCANCEL.
    const INT_PTR result = RunModal([&] { return dialog.DoModal(nullptr); },
                                    {[&](HWND modal)
                                     {
                                         EXPECT_EQ(WindowText(modal), "Inactive users");
                                         EXPECT_EQ(WindowText(GetDlgItem(modal, 3663)), "Inactivity, in days");
                                         EXPECT_EQ(WindowText(GetDlgItem(modal, 3838)), "45");
                                     },
                                     okState, SetText(3838, "0"), okState, SetText(3838, "400"), okState,
                                     ClickControl(IDOK), ExpectFocus(3838), EndWith(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(okEnabled, (std::vector<bool>{true, false, true}));
    // The number stays stored even though it was refused.
    EXPECT_EQ(holder.days, 400);

    // A second dialog on the same holder, which still has 400 in it; typing 30 and clicking OK
    // replaces that number.
    CDlgReportParamsInactiveUsers again(m_plugin.Info(), &holder);
    RunModal([&] { return again.DoModal(nullptr); }, {SetText(3838, "30"), ClickControl(IDOK)});
    EXPECT_EQ(holder.days, 30);
    EXPECT_EQ(korrin::reports::InactiveUsersRequest(holder),
              (korrin::reportparams::ParamList{{"INACTIVE_PERIOD", 30}}));
}

// Whichever part of the period is wrong, the same message appears; only the field that gets the
// focus differs.
TEST_F(ReportKindDialogs, TwoFactorRefusesAPeriodThatEndsBeforeItStarts)
{
    SYSTEMTIME today{};
    GetSystemTime(&today);
    SYSTEMTIME yesterday = today;
    // A day back through the file time, so that month ends are right.
    FILETIME file{};
    SystemTimeToFileTime(&today, &file);
    // The two halves are joined into one 64-bit number so that a borrow can pass from the low half
    // to the high one.
    std::uint64_t ticks = (static_cast<std::uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
    // File time counts steps of 100 nanoseconds, so one day is 24 * 3600 * 10,000,000 =
    // 864,000,000,000 steps.
    ticks -= 864000000000ULL;
    file.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    file.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    FileTimeToSystemTime(&file, &yesterday);

    // With the same day, 10:00:00 to 09:59:59 is wrong by its times and the focus goes to the
    // first time. With yesterday as the end, days and times are both reversed, and the first day
    // gets the focus, so the days are judged first.
    struct Case
    {
        const char* name;
        SYSTEMTIME endDay;
        int focus;
    } cases[] = {
        {"times", today, CDlgReportSelectUser2Auth::IDC_FIRST_TIME},
        {"days", yesterday, CDlgReportSelectUser2Auth::IDC_FIRST_DAY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CZntReportUser2AuthData holder;
        // A copy taken before the dialog runs. A refused period must leave the holder as it was,
        // unlike the refused number of days in the inactivity dialog.
        const PERIOD_IN_SYSTIME before = holder.period;
        CDlgReportSelectUser2Auth dialog(m_plugin.Info(), &holder);
        ExpectMessageBox(IDOK, "Attention!", "The date period is invalid.");
        RunModal([&] { return dialog.DoModal(nullptr); },
                 {SetPicker(2302, At(today, 0, 0, 0)), SetPicker(3540, At(today, 10, 0, 0)),
                  SetPicker(3539, At(c.endDay, 0, 0, 0)), SetPicker(3541, At(today, 9, 59, 59)), ClickControl(IDOK),
                  ExpectFocus(c.focus), EndWith(IDCANCEL)});
        EXPECT_TRUE(holder.period == before);
    }
}

// The day pickers are not touched, so the dialog's own default has to give today for both ends.
TEST_F(ReportKindDialogs, TwoFactorSendsTheTimesOfItsPeriod)
{
    SYSTEMTIME today{};
    GetSystemTime(&today);
    CZntReportUser2AuthData holder;
    CDlgReportSelectUser2Auth dialog(m_plugin.Info(), &holder);
    const INT_PTR result =
        RunModal([&] { return dialog.DoModal(nullptr); },
                 {SetPicker(3540, At(today, 8, 30, 0)), SetPicker(3541, At(today, 17, 0, 5)), ClickControl(IDOK)});
    // The request below is built from the dialog object after its window has closed, which makes
    // sense only if OK was accepted.
    ASSERT_EQ(result, IDOK);
    const int day = korrin::reports::DayOf(today);
    // Times travel as whole numbers in the form hhmmss: 8:30:00 becomes 83000, without a leading
    // zero, and 17:00:05 becomes 170005. With no user chosen, USER is -1.
    EXPECT_EQ(korrin::reports::User2AuthRequest(dialog, holder.user),
              (korrin::reportparams::ParamList{
                  {"USER", -1}, {"DAYFROM", day}, {"DAYTO", day}, {"TIMEFROM", 83000}, {"TIMETO", 170005}}));
}

// The stored user 55 is not in the catalog, so the dialog opens with 3535 checked and the name
// field disabled. Clicking 3536 enables the field, and OK with it empty is refused with the focus
// there. Going back to 3535 lets OK through.
TEST_F(ReportKindDialogs, OneUserWithoutAUserIsRefused)
{
    CZntReportM2AUsersData holder;
    holder.user = 55;
    CDlgReportSelectM2AUsers dialog(m_plugin.Info(), &holder);
    ExpectMessageBox(IDOK, "Error", "Value of field \"User\" is not defined or equal space symbol(s).");
    std::vector<bool> nameEnabled;
    RunModal([&] { return dialog.DoModal(nullptr); },
             {[&](HWND modal)
              {
                  // A user the catalog does not know is not shown.
                  EXPECT_EQ(IsDlgButtonChecked(modal, 3535), BST_CHECKED);
                  nameEnabled.push_back(IsWindowEnabled(GetDlgItem(modal, 3140)) != FALSE);
              },
              ClickControl(3536),
              [&](HWND modal)
              {
                  EXPECT_EQ(IsDlgButtonChecked(modal, 3535), BST_UNCHECKED);
                  nameEnabled.push_back(IsWindowEnabled(GetDlgItem(modal, 3140)) != FALSE);
              },
              ClickControl(IDOK), ExpectFocus(3140), ClickControl(3535), ClickControl(IDOK)});
    EXPECT_EQ(nameEnabled, (std::vector<bool>{false, true}));
    // Back to all users: -1 is sent.
    EXPECT_EQ(holder.user, -1);
    EXPECT_EQ(korrin::reports::M2AUsersRequest(holder), (korrin::reportparams::ParamList{{"USER", -1}}));
}

// User 12 is not found either: the field is empty, and -1 is both sent and stored in place of 12.
TEST_F(ReportKindDialogs, StopOrdersTrimTheCodeAndRememberTheView)
{
    SYSTEMTIME day{};
    GetSystemTime(&day);
    CZntReportStopOrdersData holder;
    holder.user = 12;
    CDlgReportStopOrderSelectPeriod dialog(m_plugin.Info(), &holder);
    RunModal([&] { return dialog.DoModal(nullptr); },
             {[&](HWND modal)
              {
                  EXPECT_EQ(IsDlgButtonChecked(modal, 3580), BST_CHECKED);
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 3140)), "");
              },
              TypeInto(3034, "  X1 "), ClickControl(3581), ClickControl(IDOK)});
    const int today = korrin::reports::DayOf(day);
    // The code "  X1 " is sent as "X1", and the click on 3581 is sent as SUBTYPE 8.
    EXPECT_EQ(korrin::reports::StopOrdersRequest(dialog),
              (korrin::reportparams::ParamList{
                  {"USER", -1}, {"DAYFROM", today}, {"DAYTO", today}, {"CLIENT_CODE", "X1"}, {"SUBTYPE", 8}}));
    EXPECT_EQ(holder.view, 8);
    EXPECT_EQ(holder.user, -1);

    // The new dialog shares only the holder with the first one, so the checked 3581 must come from
    // the stored view 8.
    CDlgReportStopOrderSelectPeriod again(m_plugin.Info(), &holder);
    RunModal([&] { return again.DoModal(nullptr); }, {[&](HWND modal)
                                                      {
                                                          EXPECT_EQ(IsDlgButtonChecked(modal, 3581), BST_CHECKED);
                                                          EXPECT_EQ(IsDlgButtonChecked(modal, 3580), BST_UNCHECKED);
                                                      },
                                                      TypeInto(3034, "   "), ClickControl(IDOK)});
    // Index 3 is the client code in the order of the pairs above. A code made only of spaces is
    // trimmed to nothing, yet its pair is still sent.
    EXPECT_EQ(korrin::reports::StopOrdersRequest(again)[3], (korrin::reportparams::Param{"CLIENT_CODE", ""}));
}

// The text is cut after the last colon, then a space and the number follow: "a:b: old" with 0
// gives "a:b: 0". Without a colon nothing is kept, and "no colon" with 5 becomes " 5", leading
// space included.
TEST(ReportDialogHelpers, CountReplacesWhatFollowsTheLastColon)
{
    struct Case
    {
        const char* before;
        unsigned number;
        const char* after;
    } cases[] = {
        {"Chosen: 3", 12, "Chosen: 12"},
        {"a:b: old", 0, "a:b: 0"},
        {"no colon", 5, " 5"},
    };
    // This test has no fixture, so it resets the window model itself.
    win32ui::testing::ResetModel();
    HWND label = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(label);
    // For a child window the menu argument carries the control id, and 77 is the id
    // SetDlgItemCount is given below.
    HWND child =
        CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 50, 10, parent, reinterpret_cast<HMENU>(77), nullptr, nullptr);
    for (const Case& c : cases)
    {
        SetWindowTextA(child, c.before);
        korrin::reports::SetDlgItemCount(parent, 77, c.number);
        EXPECT_EQ(WindowText(child), c.after);
    }
    // Destroying the parent destroys the child with it.
    DestroyWindow(parent);
}
} // namespace
