// The transactions report dialog and the rights presence dialog on the
// window model, over a classes catalog filled from a table reply: the first
// opening, the refusals, the order number's cap, the user modes, the class
// choice through filtering and reopening, "Save As ...", and the rights
// presence lists with their filters, counters and stored parameters.
#include "tests/DialogStepsSupport.h"
#include "reports/DlgSelectTransaction.h"
#include "common/pickers/DlgSelectUserRightsAndClasses.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"
#include "reports/ReportParamDialogs.h"
#include "reports/tests/ReportDialogSteps.h"

#include "common/catalogs/CatalogMivoClass.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "plugin/PluginMivo.h"
#include "win32ui/testing/ProgramFileTurn.h"

#include <commctrl.h>
#include <rowvane.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using korrin::reportparams::Param;
using korrin::reportparams::ParamList;
using namespace report_steps;

namespace
{
namespace rd = korrin::reportdlg;
using Trans = CDlgSelectTransaction;
using Presence = CDlgSelectUserRightsAndClasses;

// The data rows' texts of one list column (the columns after the row
// header: 0 is "Selected"), in the order shown.
std::vector<std::string> Column(HWND list, int column)
{
    // Row 0 is the header, so reading starts at row 1, and a list with no data rows gives an empty
    // vector. Rows hidden by a filter are not in the result, which is what lets the tests compare
    // it with the filtered view.
    std::vector<std::string> texts;
    for (int row = 1; row < GetNRows(list); ++row)
    {
        // A fresh zeroed buffer for each row: a cell that writes nothing comes back as an empty
        // string, not as the text of the row before.
        char text[256] = {};
        GetCellText(list, row, column, text, sizeof text);
        texts.push_back(text);
    }
    return texts;
}

// The texts of the checked rows shown, one column.
std::vector<std::string> CheckedTexts(HWND list, int column)
{
    std::vector<std::string> texts;
    // Walks only the rows on display. A choice hidden by a filter is missing here although the
    // dialog still holds it, so the tests read the "Selected: N" counter while a filter is on and
    // use this helper on the unfiltered list.
    for (int row = 1; row < GetNRows(list); ++row)
        if (::IsChecked(list, row))
        {
            char text[256] = {};
            GetCellText(list, row, column, text, sizeof text);
            texts.push_back(text);
        }
    return texts;
}

// Builds a step that puts a time of day into a picker. The values are captured by copy because the
// step runs later, inside the modal loop, when this function has long returned. The date part
// stays today's; only hour, minute and second are replaced.
Step SetTime(int id, WORD hour, WORD minute, WORD second)
{
    return [=](HWND dialog)
    {
        SYSTEMTIME time = rd::Today();
        time.wHour = hour;
        time.wMinute = minute;
        time.wSecond = second;
        rd::SetPickerTime(dialog, id, time);
    };
}

// Moves the test clock instead of waiting. It has to follow typing into a filter field: the list
// is compared only after the dialog's own delay (SEARCH_DELAY_MS or FILTER_DELAY_MS) has passed.
Step Advance(std::uint64_t ms)
{
    return [ms](HWND) { AdvanceClock(ms); };
}

// Common ground for both dialogs: an offline plugin with three selectable classes, one disabled
// class and one user. The turn on "Pathes.ini" is a member, so it is held from the fixture's
// construction to its destruction and covers SetUp, the test body and TearDown.
class ReportDialogLists : public korrin_test::dialog_steps::OfflinePluginTest
{
    // The folders the dialogs remember go to "Pathes.ini" beside the test
    // programs, which the other test programs' export tests read and write.
    ProgramFileTurn m_pathesTurn{"Pathes.ini"};

protected:
    // The base SetUp comes first, since the global info and the catalogs are taken from the plugin
    // afterwards. A failed ASSERT here leaves SetUp, and GoogleTest then skips the test body but
    // still runs TearDown.
    void SetUp() override
    {
        OfflinePluginTest::SetUp();
        m_info = m_plugin.GetPluginGlobalInfo();
        auto* classes = new CCatalogMivoClass(m_info, false);
        refcat_test::Rows rows;
        // B before A in the catalog: the list sorts by code. OLD is disabled
        // and never offered.
        ClassRow(rows, 12, "B", "Bonds");
        ClassRow(rows, 11, "A", "Shares");
        ClassRow(rows, 13, "C", "Futures");
        ClassRow(rows, 14, "OLD", "Retired", "y");
        ASSERT_TRUE(refcat_test::Load(*classes, rows));
        // The catalog is handed over already filled, and the fixture does not delete it. Later
        // code reaches it through the plugin, as the apostrophe test does with
        // GetSecClassesCatalog.
        m_plugin.AddCatalog(classes);
        CCatalogMivoUsers* users = m_plugin.GetUsersCatalog(1);
        ASSERT_NE(users, nullptr);
        Mivo::CInfoUser user(77);
        std::strcpy(user.Person.Name.LastName, "Petrov");
        users->Store().Put(77, -1, user);
        // The user was put into the store by hand, with no table reply behind it, so the catalog
        // has to be marked as loaded explicitly.
        users->SetDataLoaded(true);
        // Replaces the user selection window with an answer of user 77 and "chosen", so a test
        // that presses the user button would not stop at a second window.
        rd::SetUserChooser(
            [](HWND, int32_t, int32_t& chosen)
            {
                chosen = 77;
                return true;
            });
    }
    void TearDown() override
    {
        // The chooser is set through a free function and would outlive this fixture, so it is
        // emptied here before the base class takes the plugin down.
        rd::SetUserChooser({});
        OfflinePluginTest::TearDown();
    }
    // Adds one class row to a table reply. Only the id, code, name and disabled flag vary; the
    // other columns are constants, and the name fills two columns. The values are positional and
    // typed (int, std::string, std::int64_t), so their order and types have to stay in step with
    // the columns the catalog reads.
    static void ClassRow(refcat_test::Rows& rows, int id, const std::string& code, const std::string& name,
                         const std::string& disabled = "n")
    {
        rows.Row(id, code, name, std::string("TAG"), 3, std::string("MOEX"), 0, disabled, name, 1, 0, std::int64_t{0},
                 std::int64_t{0});
    }
    // Opens the dialog without a parent and plays the steps in order while it is modal. Each list
    // in these tests ends with something that closes the dialog: an accepted OK, a completed "Save
    // As ...", or EndWith(IDCANCEL). Message boxes and file dialogs have to be announced before
    // this call, because they come up inside it.
    template <class Dialog>
    INT_PTR Run(Dialog& dialog, std::vector<Step> steps)
    {
        return RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
    }

    CGlobalInfo* m_info = nullptr;
};

// --------------------------------------------------------- transactions

TEST_F(ReportDialogLists, TheFirstOpeningAsksForTheUserAndChecksEveryClass)
{
    // An empty store stands for a user who has not run the report yet, so the checks below see the
    // dialog's defaults.
    TransReportStore store;
    Trans dialog(m_info, &store);
    const int32_t today = korrin::reportparams::DayNumber(rd::Today());
    ExpectMessageBox(IDOK, "Error", "Value of field \"User\" is not defined");
    Run(dialog, {Look(
                     [&](HWND d)
                     {
                         EXPECT_EQ(korrin::reportparams::DayNumber(rd::PickerTime(d, Trans::IDC_DAY_FROM)), today);
                         EXPECT_EQ(korrin::reportparams::DayNumber(rd::PickerTime(d, Trans::IDC_DAY_TO)), today);
                         // The default mode is "by one user" with no user filled in. That is why a
                         // plain OK is refused further down, with the focus put on the user field.
                         EXPECT_TRUE(ButtonChecked(d, Trans::IDC_ONE_USER));
                         EXPECT_EQ(Text(d, Trans::IDC_USER_FIELD), "");
                         EXPECT_TRUE(ButtonChecked(d, Trans::IDC_FOR_ALL));
                         EXPECT_FALSE(Enabled(d, Trans::IDC_TIME_FROM));
                         EXPECT_FALSE(Enabled(d, Trans::IDC_SUCCESS));
                         HWND list = GetDlgItem(d, Trans::IDC_CLASSES);
                         EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"A", "B", "C"}));
                         EXPECT_EQ(CheckedTexts(list, 1), (std::vector<std::string>{"A", "B", "C"}));
                         EXPECT_EQ(Text(d, Trans::IDC_COUNT), "Selected: 3");
                     }),
                 ClickControl(IDOK), Look([](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, Trans::IDC_USER_FIELD)); }),
                 EndWith(IDCANCEL)});
    // Neither the refused OK nor the cancel that follows may write anything to the store.
    EXPECT_TRUE(store.params.IsEmpty());
}

TEST_F(ReportDialogLists, RefusalsKeepTheDialogOpenAndStoreNothing)
{
    // Each case brings the dialog into one invalid state and names the message that must answer
    // OK. The loop below appends the shared ending: OK, a look that the window is still there,
    // then cancel.
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        const char* text;
    };
    std::vector<Case> cases;
    // Both time filters are switched on, because the order of the two times matters only then:
    // 10:00:00 to 9:00:00 is refused. "All users" is clicked first so that the missing user does
    // not cause the refusal instead.
    cases.push_back({"time",
                     {ClickControl(Trans::IDC_ALL_USERS), ClickControl(Trans::IDC_TIME_FROM_ON),
                      ClickControl(Trans::IDC_TIME_TO_ON), SetTime(Trans::IDC_TIME_FROM, 10, 0, 0),
                      SetTime(Trans::IDC_TIME_TO, 9, 0, 0)},
                     "The time period is invalid. The start time must be less than or equal to the end time. Correct "
                     "time and try again."});
    // Only the minimum is typed, 5, and the maximum stays as it was on opening. That is enough for
    // the pair to be refused.
    cases.push_back({"price",
                     {ClickControl(Trans::IDC_ALL_USERS), TypeInto(Trans::IDC_MIN_PRICE, "5")},
                     "Minimum price must not exceed the maximum price."});
    cases.push_back({"classes",
                     {ClickControl(Trans::IDC_ALL_USERS), ClickControl(Trans::IDC_CLEAR_ALL)},
                     "The were not choosen the classes for the report"});
    // The client code mode is an alternative to "all users", so this case does not click the
    // latter. The field is left blank, and that alone brings the refusal.
    cases.push_back({"client code",
                     {ClickControl(Trans::IDC_CLIENT_CODE)},
                     "Value of field \"Clients code\" is not defined or equal space symbol(s)."});
    for (Case& c : cases)
    {
        // A new store and dialog for each case, so nothing carries over from the one before.
        TransReportStore store;
        Trans dialog(m_info, &store);
        ExpectMessageBox(IDOK, "", c.text);
        c.steps.push_back(ClickControl(IDOK));
        c.steps.push_back(Look([](HWND d) { EXPECT_TRUE(IsWindow(d)); }));
        c.steps.push_back(EndWith(IDCANCEL));
        // IDCANCEL as the result shows that the earlier OK did not end the dialog. The case name
        // is added to the failure text, as all cases share these lines.
        EXPECT_EQ(Run(dialog, c.steps), IDCANCEL) << c.name;
        EXPECT_TRUE(store.params.IsEmpty()) << c.name;
        EXPECT_TRUE(store.days.IsClear()) << c.name;
    }
}

TEST_F(ReportDialogLists, OneTimeFilterAloneIsAcceptedWhateverTheOtherPickerShows)
{
    TransReportStore store;
    Trans dialog(m_info, &store);
    EXPECT_EQ(Run(dialog,
                  {ClickControl(Trans::IDC_ALL_USERS), ClickControl(Trans::IDC_TIME_FROM_ON),
                   SetTime(Trans::IDC_TIME_FROM, 10, 0, 0), SetTime(Trans::IDC_TIME_TO, 9, 0, 0), ClickControl(IDOK)}),
              IDOK);
    // Times are packed as hour * 10000 + minute * 100 + second, so 10:00:00 gives 100000. The end
    // filter is off, so the 9:00:00 in its picker is ignored and the limit is the end of the day,
    // 235959. With both filters on, the same two times are refused.
    EXPECT_EQ(dialog.TimeFrom(), 100000);
    EXPECT_EQ(dialog.TimeTo(), 235959);
    EXPECT_EQ(store.params.timeFromOn, 1);
    EXPECT_EQ(store.params.timeToOn, 0);
}

TEST_F(ReportDialogLists, AnOrderNumberAboveTheLargestSignedValueIsCapped)
{
    // Without a store the dialog still works; the result is then read from the dialog object.
    Trans dialog(m_info, nullptr);
    // The typed number, nineteen nines, fits an unsigned 64-bit value but not a signed one. The
    // field itself is corrected to 2^63 - 1 before OK is pressed.
    Run(dialog, {TypeInto(Trans::IDC_ORDER_NUMBER, "9999999999999999999"),
                 Look([](HWND d) { EXPECT_EQ(Text(d, Trans::IDC_ORDER_NUMBER), "9223372036854775807"); }),
                 ClickControl(Trans::IDC_ALL_USERS), ClickControl(IDOK)});
    EXPECT_EQ(dialog.Params().orderNumber, 9223372036854775807ULL);
    // The request is built after the window has closed, so the dialog object has to keep the
    // chosen values itself. The parameter carries a signed int64_t while Params() is compared as
    // unsigned; the cap makes the number valid as both.
    const ParamList request = korrin::reportparams::TransRequest(dialog.RequestInput());
    EXPECT_NE(std::find(request.begin(), request.end(), Param{"ORDERNUM", int64_t{9223372036854775807LL}}),
              request.end());
}

TEST_F(ReportDialogLists, ByClientCodeSendsUserMinusTwoAndTheCode)
{
    TransReportStore store;
    Trans dialog(m_info, &store);
    // The user name and the client code share one edit field. Switching the mode swaps the label
    // beside it and disables the user button, and the typed text then means a client code.
    Run(dialog, {ClickControl(Trans::IDC_CLIENT_CODE),
                 Look(
                     [](HWND d)
                     {
                         EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, Trans::IDC_USER_LABEL)));
                         EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, Trans::IDC_CLIENT_LABEL)));
                         EXPECT_FALSE(Enabled(d, Trans::IDC_USER_BUTTON));
                     }),
                 TypeInto(Trans::IDC_USER_FIELD, "ABC"), ClickControl(IDOK)});
    // In this mode USER still goes out, as -2, and the code travels in a parameter of its own. The
    // expected values spell out their types, int32_t and std::string.
    const ParamList request = korrin::reportparams::TransRequest(dialog.RequestInput());
    EXPECT_NE(std::find(request.begin(), request.end(), Param{"USER", int32_t{-2}}), request.end());
    EXPECT_NE(std::find(request.begin(), request.end(), Param{"CLIENT_CODE", std::string("ABC")}), request.end());
    // Reopened: the client code is back in its mode.
    Trans again(m_info, &store);
    Run(again, {Look(
                    [](HWND d)
                    {
                        EXPECT_TRUE(ButtonChecked(d, Trans::IDC_CLIENT_CODE));
                        EXPECT_EQ(Text(d, Trans::IDC_USER_FIELD), "ABC");
                    }),
                EndWith(IDCANCEL)});
}

TEST_F(ReportDialogLists, ChosenClassesSurviveFilteringAndReopeningAndAllClassesSendNone)
{
    // One store serves three dialogs in a row, so each starts from what the previous one left. The
    // inner scopes end each dialog before the next is created.
    TransReportStore store;
    {
        Trans dialog(m_info, &store);
        Run(dialog, {ClickControl(Trans::IDC_ALL_USERS), ClickControl(IDOK)});
        // Every class checked is stored as an empty text, and the request leaves CLASSCODES out
        // altogether instead of listing A, B and C.
        EXPECT_EQ(store.params.classCodes, "");
        const ParamList request = korrin::reportparams::TransRequest(dialog.RequestInput());
        for (const Param& param : request)
            EXPECT_NE(param.key, "CLASSCODES");
    }
    {
        // C unchecked, then A and B filtered out of view: still sent. The
        // stored record of an all-users run with every class is empty, so
        // the dialog opens on "by one user" again.
        Trans dialog(m_info, &store);
        // ToggleRow unchecks C, as all classes start checked, and the counter falls from 3 to 2.
        // "FUT" then matches the name "Futures" whatever the letter case, so the only row left in
        // view is the unchecked C, while the counter still reports the hidden A and B.
        Run(dialog, {ClickControl(Trans::IDC_ALL_USERS), ToggleRow(Trans::IDC_CLASSES, 1, "C"),
                     Look([](HWND d) { EXPECT_EQ(Text(d, Trans::IDC_COUNT), "Selected: 2"); }),
                     TypeInto(Trans::IDC_SEARCH, "FUT"), Advance(Trans::SEARCH_DELAY_MS),
                     Look(
                         [](HWND d)
                         {
                             HWND list = GetDlgItem(d, Trans::IDC_CLASSES);
                             EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"C"}));
                             EXPECT_EQ(Text(d, Trans::IDC_COUNT), "Selected: 2");
                         }),
                     ClickControl(IDOK)});
        // The codes come from the whole choice, not from the rows in view: each one in
        // apostrophes, joined by commas.
        EXPECT_EQ(store.params.classCodes, "'A','B'");
        const ParamList request = korrin::reportparams::TransRequest(dialog.RequestInput());
        EXPECT_NE(std::find(request.begin(), request.end(), Param{"CLASSCODES", std::string("'A','B'")}),
                  request.end());
    }
    Trans dialog(m_info, &store);
    // The third dialog opens without a filter, so the checked rows can be read directly. This time
    // the stored record is not empty, and "all users" comes back with the classes.
    Run(dialog, {Look(
                     [](HWND d)
                     {
                         HWND list = GetDlgItem(d, Trans::IDC_CLASSES);
                         EXPECT_EQ(CheckedTexts(list, 1), (std::vector<std::string>{"A", "B"}));
                         EXPECT_TRUE(ButtonChecked(d, Trans::IDC_ALL_USERS));
                     }),
                 EndWith(IDCANCEL)});
}

TEST_F(ReportDialogLists, ExposedOrdersSwitchToTheOrdersReportAndDisableSaveAs)
{
    TransReportStore store;
    Trans dialog(m_info, &store);
    // Choosing the orders report turns "Save As ..." off and the success box on; on the first
    // opening that box is disabled, so it can be clicked only after this switch.
    Run(dialog, {ClickControl(Trans::IDC_ALL_USERS), ClickControl(Trans::IDC_ORDERS),
                 Look(
                     [](HWND d)
                     {
                         EXPECT_FALSE(Enabled(d, Trans::IDC_SAVE_AS));
                         EXPECT_TRUE(Enabled(d, Trans::IDC_SUCCESS));
                     }),
                 ClickControl(Trans::IDC_SUCCESS), ClickControl(IDOK)});
    EXPECT_EQ(store.params.orders, 1);
    EXPECT_EQ(store.params.success, 1);
    // The same parameters also decide the target: with orders set to 1, both the report name and
    // the file name change to the orders ones.
    const auto target = korrin::reportparams::TransTarget(dialog.Params());
    EXPECT_EQ(target.reportName, "ORDERS");
    EXPECT_EQ(target.fileName, "Report_MIVO_ORDERS");
}

TEST_F(ReportDialogLists, SaveAsRefusesAnExistingFileAndThenRunsTheReportWithXml)
{
    const std::string folder = win32ui::testing::TestFolder();
    std::filesystem::create_directories(folder);
    const std::string taken = folder + "/Taken.xml";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on disk before the dialog checks for it.
    std::ofstream(taken) << "kept";
    const std::string fresh = folder + "/Fresh.xml";
    // A file left by an earlier run would make the second name count as taken too. Removing a file
    // that does not exist is no error.
    std::filesystem::remove(fresh);
    // The expectations follow the order of events: the taken name, the refusal, then the fresh
    // name. One click on "Save As ..." goes through all three, as the dialog asks for a name again
    // after the refusal.
    ExpectFileDialog(taken);
    ExpectMessageBox(IDOK, "Attention", "A file with this name already exists. Choose another name.");
    ExpectFileDialog(fresh);
    TransReportStore store;
    Trans dialog(m_info, &store);
    // There is no OK click in the steps: a successful "Save As ..." ends the dialog with IDOK by
    // itself.
    EXPECT_EQ(Run(dialog, {ClickControl(Trans::IDC_ALL_USERS), ClickControl(Trans::IDC_SAVE_AS)}), IDOK);
    EXPECT_EQ(dialog.SavePath(), fresh);
    EXPECT_EQ(dialog.SaveFileName(), "Fresh.xml");
    EXPECT_TRUE(dialog.RequestInput().needXml);
    // Reads the existing file back to show that the refused attempt left its content alone.
    std::ifstream in(taken);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept");
    const auto calls = win32ui::testing::SystemDialogCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().kind, win32ui::testing::SystemDialogCall::Kind::SaveFile);
    // The filter holds null characters between its entries, so the length is given explicitly;
    // without it the string would end after the first "*.txt". Four entries of five characters
    // plus a null each make 24.
    EXPECT_EQ(calls.front().filter, std::string("*.txt\0*.txt\0*.xml\0*.xml\0", 24));
}

TEST_F(ReportDialogLists, AClassCodeWithAnApostropheGoesDoubledAndIsFoundAgain)
{
    auto* classes = m_plugin.GetSecClassesCatalog(nullptr);
    refcat_test::Rows rows;
    ClassRow(rows, 12, "B", "Bonds");
    ClassRow(rows, 11, "A", "Shares");
    ClassRow(rows, 15, "O'K", "Quoted");
    // Loading again replaces the fixture's rows: C is gone, which is why the stored text below
    // holds only B and O'K.
    ASSERT_TRUE(refcat_test::Load(*classes, rows));
    TransReportStore store;
    {
        Trans dialog(m_info, &store);
        // A is unchecked on purpose. With every class checked the stored text would be empty and
        // would show nothing about the apostrophe.
        Run(dialog, {ClickControl(Trans::IDC_ALL_USERS), ToggleRow(Trans::IDC_CLASSES, 1, "A"), ClickControl(IDOK)});
        // The apostrophe inside the code is doubled so that it cannot be taken for the closing
        // one: O'K becomes 'O''K'. Reopening has to undo this to find the row again.
        EXPECT_EQ(store.params.classCodes, "'B','O''K'");
    }
    Trans dialog(m_info, &store);
    Run(dialog,
        {Look(
             [](HWND d) {
                 EXPECT_EQ(CheckedTexts(GetDlgItem(d, Trans::IDC_CLASSES), 1), (std::vector<std::string>{"B", "O'K"}));
             }),
         EndWith(IDCANCEL)});
}

// ------------------------------------------------------ rights presence

TEST_F(ReportDialogLists, RightsPresenceSendsTheLettersInSetOrderAndTheClassesInApostrophes)
{
    RightsPresenceReportParams params;
    {
        Presence dialog(m_info, &params);
        // Here the lists start with nothing checked, so a toggle selects. The classes are toggled
        // B first, then A, yet the request lists them as 'A','B': the order of clicks does not
        // matter.
        EXPECT_EQ(Run(dialog,
                      {ToggleRow(Presence::IDC_RIGHTS, 1, "Trades"), ToggleRow(Presence::IDC_RIGHTS, 1, "Stop orders"),
                       ToggleRow(Presence::IDC_CLASSES, 1, "B"), ToggleRow(Presence::IDC_CLASSES, 1, "A"),
                       Look(
                           [](HWND d)
                           {
                               EXPECT_EQ(Text(d, Presence::IDC_RIGHTS_COUNT), "Selected: 2");
                               EXPECT_EQ(Text(d, Presence::IDC_CLASSES_COUNT), "Selected: 2");
                           }),
                       ClickControl(IDOK)}),
                  IDOK);
        // The whole list is compared, so an extra parameter or another order fails as well. The
        // letters are in character order, capitals first: "Trades" is t and "Stop orders" is T,
        // giving "Tt" although "Trades" was clicked first. The full view is sent as SUBTYPE 5.
        EXPECT_EQ(
            dialog.Request(),
            (ParamList{{"RIGHTS", std::string("Tt")}, {"CLASSES", std::string("'A','B'")}, {"SUBTYPE", int32_t{5}}}));
    }
    // Reopened: the same rights, classes and view; "Short" sends 6.
    Presence dialog(m_info, &params);
    Run(dialog,
        {Look(
             [](HWND d)
             {
                 EXPECT_EQ(CheckedTexts(GetDlgItem(d, Presence::IDC_RIGHTS), 1),
                           (std::vector<std::string>{"Trades", "Stop orders"}));
                 EXPECT_EQ(CheckedTexts(GetDlgItem(d, Presence::IDC_CLASSES), 1), (std::vector<std::string>{"A", "B"}));
                 EXPECT_TRUE(ButtonChecked(d, Presence::IDC_FULL));
             }),
         ClickControl(Presence::IDC_SHORT), ClickControl(IDOK)});
    // The new view is both reported by the dialog and written back to the parameters, in place of
    // the 5 from the first run.
    EXPECT_EQ(dialog.ViewKind(), 6);
    EXPECT_EQ(params.viewKind, 6);
}

TEST_F(ReportDialogLists, RightsPresenceWithoutARightStaysOpenButStoresWhatWasChosen)
{
    RightsPresenceReportParams params;
    Presence dialog(m_info, &params);
    ExpectMessageBox(IDOK, "Attention", "You have to choose one or some items of rights to build the report!");
    Run(dialog, {ToggleRow(Presence::IDC_CLASSES, 1, "C"), ClickControl(IDOK),
                 Look([](HWND d) { EXPECT_TRUE(IsWindow(d)); }), EndWith(IDCANCEL)});
    // Unlike the transactions dialog, this one writes its choices to the parameters even when OK
    // is refused, and the cancel afterwards does not take them back.
    EXPECT_EQ(params.classesText, "'C'");
    EXPECT_TRUE(params.rights.empty());
}

TEST_F(ReportDialogLists, TheRightsFilterKeepsHiddenChoicesCountedAndChosen)
{
    RightsPresenceReportParams params;
    Presence dialog(m_info, &params);
    // Two rights are checked before the filter hides both. The filter ignores letter case, so
    // "trade" finds "Trades". Checking that row raises the counter from 2 to 3, which shows that
    // hidden choices stay in the total. After the clear button no clock step is needed: the full
    // list is back at once.
    Run(dialog,
        {ToggleRow(Presence::IDC_RIGHTS, 1, "Trading subadministrator"), ToggleRow(Presence::IDC_RIGHTS, 1, "Quotes"),
         TypeInto(Presence::IDC_RIGHTS_FILTER, "trade"), Advance(Presence::FILTER_DELAY_MS),
         Look(
             [](HWND d)
             {
                 HWND list = GetDlgItem(d, Presence::IDC_RIGHTS);
                 // By text id: 25451 before 25453; 25472 holds "Trading", not "trade".
                 EXPECT_EQ(Column(list, 1),
                           (std::vector<std::string>{"Trades", "Viewing orders and trades for the broker's firm"}));
                 EXPECT_EQ(Text(d, Presence::IDC_RIGHTS_COUNT), "Selected: 2");
             }),
         ToggleRow(Presence::IDC_RIGHTS, 1, "Trades"),
         Look([](HWND d) { EXPECT_EQ(Text(d, Presence::IDC_RIGHTS_COUNT), "Selected: 3"); }),
         ClickControl(Presence::IDC_RIGHTS_FILTER_CLEAR),
         Look(
             [](HWND d)
             {
                 EXPECT_EQ(CheckedTexts(GetDlgItem(d, Presence::IDC_RIGHTS), 1),
                           (std::vector<std::string>{"Quotes", "Trades", "Trading subadministrator"}));
                 EXPECT_EQ(Text(d, Presence::IDC_RIGHTS_COUNT), "Selected: 3");
             }),
         ClickControl(IDOK)});
    // One letter for each of the three rights, in character order, so the capital comes first. The
    // order of the rows and of the clicks plays no part.
    EXPECT_EQ(dialog.RightsText(), "Obt");
}

TEST_F(ReportDialogLists, SelectAllAndClearAllMarkTheShownRows)
{
    Presence dialog(m_info, nullptr);
    // No filter is typed here, so the shown rows are all the rows: three classes, as the disabled
    // one is not offered, and thirty rights.
    Run(dialog,
        {ClickControl(Presence::IDC_CLASSES_SELECT_ALL),
         Look([](HWND d) { EXPECT_EQ(Text(d, Presence::IDC_CLASSES_COUNT), "Selected: 3"); }),
         ClickControl(Presence::IDC_CLASSES_CLEAR_ALL),
         Look([](HWND d) { EXPECT_EQ(Text(d, Presence::IDC_CLASSES_COUNT), "Selected: 0"); }),
         ClickControl(Presence::IDC_RIGHTS_SELECT_ALL),
         Look([](HWND d) { EXPECT_EQ(Text(d, Presence::IDC_RIGHTS_COUNT), "Selected: 30"); }), ClickControl(IDOK)});
    // After "clear all" the class text is empty and OK is still accepted: the dialog insists on a
    // right, not on a class.
    EXPECT_EQ(dialog.ClassesText(), "");
    EXPECT_EQ(dialog.RightsText().size(), 30u);
    // Two rights share the letter c, and both are kept. The text therefore has one letter for each
    // checked right, thirty in all, and repeated letters must not be merged.
    EXPECT_EQ(std::count(dialog.RightsText().begin(), dialog.RightsText().end(), 'c'), 2);
}
} // namespace
