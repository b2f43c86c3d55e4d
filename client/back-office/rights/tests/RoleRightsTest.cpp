// The trade-role rights on the window model: the error list of a refused
// rights save as a table of cases, the rights tables by class and by market
// (filter, "With permissions", default orders, the filter timer, the
// question when an edited row would be hidden), and the role panel offline
// over a stand-in of the rights editor (the reads' answers, the request
// data of both saves, the name check, the add dialog's OK).
#include "tests/RoleRightsTestSupport.h"

#include "common/catalogs/CatalogRolePerm.h"
#include "rights/DlgAddRolePerm.h"
#include "common/panels/DlgCommonPerms.h"
#include "common/panels/DlgRolePerm.h"
#include "common/panels/DlgShowError.h"
#include "Domain/CInfoOrg.h"
#include "common/panels/PermsByClasses.h"
#include "common/panels/UserPermsTable.h"

#include "tests/DialogStepsSupport.h"
#include "velcore/requests/RequestInfo.h"

#include <rowvane.h>
#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace korrin_test;
using namespace korrin::rights;
using namespace korrin_test::dialog_steps;

namespace
{
// ------------------------------------------------------------ error list

using Param = Mivo::ConflictClass::ConflictParam;

// Describes a conflict between the roles a and b. Each listed class gets a set with a single
// parameter; the result is handed out as const because several error records may share it.
std::shared_ptr<const Mivo::RoleConflicts> Pair(int a, int b, const std::vector<std::pair<int, Param>>& classes)
{
    auto pair = std::make_shared<Mivo::RoleConflicts>(a, b);
    for (const auto& [classId, param] : classes)
        pair->AddConflictClass(classId, std::set<Param>{param});
    return pair;
}

// The cast lets a case use a number that the text builder has no name for, such as 9, which is
// expected to appear as "<Error>".
Param Kind(int kind, int value = 0)
{
    return Param(static_cast<Mivo::ConflictClass::ConflictParamID>(kind), value);
}

Mivo::GroupError Group(int id, std::vector<int> users, std::set<int> roles, std::set<int> noFirms = {})
{
    Mivo::GroupError group(id);
    // Counted before the next line moves the vector away; in the other order the count would be
    // taken from a moved-from vector.
    group.UsersCount = static_cast<int>(users.size());
    group.UserIDs = std::move(users);
    group.ConflictRoleIDs = std::move(roles);
    group.UncoveredFirmIDs = std::move(noFirms);
    return group;
}

// One refused save: the role being saved, its conflicts with other roles, the user groups
// affected, and the whole text expected for them.
struct ErrorCase
{
    const char* name;
    int role;
    std::vector<std::shared_ptr<const Mivo::RoleConflicts>> pairs;
    std::vector<Mivo::GroupError> groups;
    std::string text;
};

class RoleRightsErrors : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        // Class codes come from the rights tables' entries.
        tqbr.SetID(3);
        tqbr.SetCode("TQBR");
        spbfut.SetID(4);
        spbfut.SetCode("SPBFUT");
        // Only a source of class codes here: the table is never shown. It is handed the addresses
        // of tqbr and spbfut, which are declared ahead of it and so are destroyed after it.
        names = std::make_unique<CPermsByClasses>(nullptr, nullptr, 1);
        names->Editor().Panel().AddClassPerm(&tqbr);
        names->Editor().Panel().AddClassPerm(&spbfut);
    }
    PERM_DESC tqbr;
    PERM_DESC spbfut;
    std::unique_ptr<CPermsByClasses> names;
};

TEST_F(RoleRightsErrors, TheTextOfTheRefusedSaveFollowsItsCases)
{
    // Seven conflicts over the same class and the same kind of right fold into one line. That line
    // names the first five roles and then gives the total, hence "1, 2, 3, 4, 5... (7)".
    std::vector<std::shared_ptr<const Mivo::RoleConflicts>> sevenRoles;
    for (int other = 1; other <= 7; ++other)
        sevenRoles.push_back(Pair(100, other, {{3, Kind(2)}}));
    // Six different classes cannot fold, so each makes a line of its own; five are written and
    // "... (6)" stands for the whole. The classes 11 to 16 are not in the names table and appear
    // as numbers.
    std::vector<std::shared_ptr<const Mivo::RoleConflicts>> sixLines;
    for (int classId = 11; classId <= 16; ++classId)
        sixLines.push_back(Pair(100, 200 + classId, {{classId, Kind(3)}}));
    const std::string sep = "\r\n    ";
    // The users of a line come from the groups that list the other role: 3 and 4 users of two
    // groups are joined to 7, of which five are shown. Without a group the list stays empty, but
    // its label remains. Classes without firms come from a set, so {4, 3} is written in the order
    // 3, 4, as "TQBR, SPBFUT". The two parts are separated by an empty line, and a part without
    // content leaves out its heading too.
    const ErrorCase cases[] = {
        {"conflict and no firm",
         10,
         {Pair(10, 20, {{3, Kind(2, 0)}})},
         {Group(1, {101, 102, 103}, {20}, {4})},
         "- Classes with conflicts of rights:" + sep +
             "Class: TQBR; Perm: Firm code; Roles: 20; Users: 101, 102, 103\r\n\r\n- Classes with no firms:" + sep +
             "SPBFUT"},
        {"seven roles",
         100,
         sevenRoles,
         {},
         "- Classes with conflicts of rights:" + sep +
             "Class: TQBR; Perm: Firm code; Roles: 1, 2, 3, 4, 5... (7); Users: "},
        {"users of two groups",
         10,
         {Pair(10, 20, {{3, Kind(2)}})},
         {Group(1, {101, 102, 103}, {20}), Group(2, {104, 105, 106, 107}, {20})},
         "- Classes with conflicts of rights:" + sep +
             "Class: TQBR; Perm: Firm code; Roles: 20; Users: 101, 102, 103, 104, 105... (7)"},
        {"six lines",
         100,
         sixLines,
         {},
         "- Classes with conflicts of rights:" + sep + "Class: 11; Perm: Firm's client; Roles: 211; Users: " + sep +
             "Class: 12; Perm: Firm's client; Roles: 212; Users: " + sep +
             "Class: 13; Perm: Firm's client; Roles: 213; Users: " + sep +
             "Class: 14; Perm: Firm's client; Roles: 214; Users: " + sep +
             "Class: 15; Perm: Firm's client; Roles: 215; Users: " + sep + "... (6)"},
        {"unknown kind",
         10,
         {Pair(10, 20, {{3, Kind(9)}})},
         {},
         "- Classes with conflicts of rights:" + sep + "Class: TQBR; Perm: <Error>; Roles: 20; Users: "},
        {"only classes without firms",
         10,
         {},
         {Group(1, {101}, {}, {4, 3})},
         "- Classes with no firms:" + sep + "TQBR, SPBFUT"},
        {"nothing", 10, {}, {}, ""},
    };
    for (const ErrorCase& c : cases)
    {
        Mivo::ErrorSaveRoleInfo errors(c.role);
        for (const auto& pair : c.pairs)
            errors.AddConflictRole(pair);
        // Taken by value, because the cases are const and the copy is moved into the error record.
        for (Mivo::GroupError group : c.groups)
            errors.AddConflictGroup(std::move(group));
        EXPECT_EQ(CDlgShowError::ErrorText(errors, names.get()), c.text) << c.name;
    }
}

TEST_F(RoleRightsErrors, AnUnknownClassIsNamedByItsIdentifierAndTheDialogShowsTheText)
{
    // Any identifier that the table does not hold is answered as its decimal text, negative ones
    // included, so a message never lacks a class.
    EXPECT_EQ(names->GetClassCode(-5), "-5");
    EXPECT_EQ(names->GetClassCode(3), "TQBR");
    Mivo::ErrorSaveRoleInfo errors(10);
    errors.AddConflictRole(Pair(10, 20, {{77, Kind(4)}}));
    TestMivo plugin;
    plugin.StartOffline();
    CDlgShowError dialog(plugin.GetPluginGlobalInfo(), names.get(), errors);
    // DoModal does not return while the dialog is open, so the checks are passed as steps that run
    // inside it. The last step has to close the dialog, or the call would not come back.
    RunModal([&] { return dialog.DoModal(nullptr); },
             {[](HWND modal)
              {
                  EXPECT_EQ(korrin::edit::WindowText(modal), "Error");
                  EXPECT_EQ(korrin::edit::WindowText(GetDlgItem(modal, CDlgShowError::IDC_CAPTION_LABEL)),
                            "Cannot save due to the following reasons:");
                  EXPECT_EQ(korrin::edit::WindowText(GetDlgItem(modal, CDlgShowError::IDC_TEXT)),
                            "- Classes with conflicts of rights:\r\n    Class: 77; Perm: Subadministrator; Roles: 20; "
                            "Users: ");
              },
              EndWith(IDOK)});
}

// ------------------------------------------------------------ rights tables

class RoleRightsTables : public RightsPageTest
{
protected:
    // The data is chosen so that the orders can be told apart: sorted by code, the classes stand
    // neither in the order of their identifiers nor of their names. Three markets share a name to
    // bring out the second sort key, and market 5 has only the per-market text.
    void SetUp() override
    {
        RightsPageTest::SetUp();
        AddClass(1, "X12", "Shares", 1, "c");
        AddClass(2, "AAA", "Options", 12, "O");
        AddClass(3, "BBB", "Funds", 11, "c");
        AddClass(4, "CCC", "Bonds", 1, "ts");
        AddMarket(112, "Moscow", "");
        AddMarket(5, "Zurich", "", "s");
        AddMarket(6, "Zurich", "");
        AddMarket(7, "Zurich", "x");
        panel->RefillClassTable();
    }
};

TEST_F(RoleRightsTables, FilterTextRightsAndOrdersDecideTheRows)
{
    // The classes' filter looks at code and name without regard to case: "12" finds X12 but not
    // AAA, whose type is 12, and "bON" finds CCC through "Bonds". For markets the identifier is
    // searched as well, so "12" finds 112. Under "With permissions" the classes 1 and 2 drop out
    // because their letters were emptied for their types, while the same "c" survives in class 3
    // of type 11.
    const struct
    {
        const char* filter;
        bool all;
        int table;
        std::vector<std::string> rows;
    } cases[] = {
        {"", true, IDC_SHOW_CLASSES, {"AAA", "BBB", "CCC", "X12"}},
        // Storing emptied "c" of a type-1 class and "O" of a type-12 one.
        {"", false, IDC_SHOW_CLASSES, {"BBB", "CCC"}},
        {"12", true, IDC_SHOW_CLASSES, {"X12"}},
        {"bON", true, IDC_SHOW_CLASSES, {"CCC"}},
        {"12", true, IDC_SHOW_MARKETS, {"112"}},
        // Equal names: the larger identifier first.
        {"", true, IDC_SHOW_MARKETS, {"112", "7", "6", "5"}},
        // A market with only a per-market text stays.
        {"", false, IDC_SHOW_MARKETS, {"7", "5"}},
    };
    for (const auto& c : cases)
    {
        SetDlgItemTextA(page, IDC_PERMS_FILTER, c.filter);
        // Setting the radio buttons this way sends no click to the page, so the refill has to be
        // called below. Calling it directly also spares the wait for the filter timer that a
        // change of the text starts.
        CheckRadioButton(page, IDC_WITH_PERMS, IDC_ALL, c.all ? IDC_ALL : IDC_WITH_PERMS);
        if (c.table == IDC_SHOW_CLASSES)
            panel->ShowClasses();
        else
            panel->ShowMarkets();
        // Works on the table chosen just before, so the switch between classes and markets must
        // come first.
        panel->RefillActiveTable();
        EXPECT_EQ(Rows(panel->ActiveList(), c.table == IDC_SHOW_CLASSES ? 1 : 2), c.rows)
            << c.filter << (c.all ? " all " : " with ") << c.table;
        EXPECT_TRUE(IsWindowVisible(panel->ActiveList()));
        EXPECT_FALSE(
            IsWindowVisible(c.table == IDC_SHOW_CLASSES ? panel->MarketTable()->List() : panel->ClassTable()->List()));
    }
    // The letter "c" given to class 1 is gone from the stored entry itself, not merely hidden in
    // the list.
    EXPECT_EQ(panel->ClassPerms().at(1)->GetMode(), "");
    EXPECT_EQ(panel->ClassPerms().at(3)->GetMode(), "c");
}

TEST_F(RoleRightsTables, TypingRefillsOnceTheTimeAfterTheLastKey)
{
    HWND field = GetDlgItem(page, IDC_PERMS_FILTER);
    // The fills made while the page was set up are not to be counted, so the counter starts here.
    refreshes = 0;
    SetFocus(field);
    win32ui::input::Type(field, "X1");
    PumpMessages();
    AdvanceClock(PERMS_FILTER_DELAY_MS - 50);
    EXPECT_EQ(refreshes, 0);
    win32ui::input::Type(field, "2");
    PumpMessages();
    AdvanceClock(PERMS_FILTER_DELAY_MS - 50);
    EXPECT_EQ(refreshes, 0) << "each key starts the wait again";
    // The second key was typed 50 ms before the delay ran out, and another delay less 50 ms has
    // passed since. These 60 ms bring the wait after the last key to 10 ms over the delay, and the
    // one refill happens.
    AdvanceClock(60);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Rows(panel->ActiveList(), 1), std::vector<std::string>{"X12"});
    // Five more delays without a key bring no further refill: the timer fires once for each pause
    // in typing.
    AdvanceClock(5 * PERMS_FILTER_DELAY_MS);
    EXPECT_EQ(refreshes, 1);
    // The same text in other letters refills nothing.
    SetWindowTextA(field, "x12");
    AdvanceClock(PERMS_FILTER_DELAY_MS + 10);
    EXPECT_EQ(refreshes, 1);
    // Clear empties the field and refills at once.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_PERMS_FILTER_CLEAR, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_PERMS_FILTER_CLEAR)));
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(korrin::edit::WindowText(field), "");
    // Emptying the field is itself a change of its text. The count staying at 2 shows that Clear
    // leaves no timer behind that would refill a second time.
    AdvanceClock(PERMS_FILTER_DELAY_MS + 10);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(RoleRightsTables, FilterTextLongerThanTheLimitIsUndone)
{
    HWND field = GetDlgItem(page, IDC_PERMS_FILTER);
    // A text of exactly the limit is allowed. The caret is then put at its end, so the typed
    // letter makes the text one character too long and the field has to return to what it held.
    SetWindowTextA(field, std::string(PERMS_FILTER_LIMIT, 'a').c_str());
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, PERMS_FILTER_LIMIT, PERMS_FILTER_LIMIT);
    win32ui::input::Type(field, "b");
    PumpMessages();
    EXPECT_EQ(korrin::edit::WindowText(field), std::string(PERMS_FILTER_LIMIT, 'a'));
}

TEST_F(RoleRightsTables, AnEditedRowTheListWouldHideAsksAndCancelRestoresTheKeptCopy)
{
    HWND list = panel->ActiveList();
    // The list's own filter (on its fifth column, the firm code) shows no
    // row whose firm code is "HIDE".
    HLISTFILTER filter = CreateFilter(1);
    // Fields are counted from 0, so 4 is the fifth column.
    SetFilterField(filter, 4);
    HLISTCONDITION condition = CreateCondition(0, 2, "HIDE", 0);
    FilterSetConditions(filter, &condition, 1);
    SetFilterEnabled(filter, TRUE);
    ListSetFiltersEx2(list, 1, &filter);
    PERM_DESC* entry = panel->ClassPerms().at(4);
    // The row starts with a firm code that the filter lets through, so it is visible when it is
    // selected.
    entry->SetFirmCode("F1");
    panel->SelectPerm(entry);
    // Takes the copy that Cancel goes back to. It has to be taken before the edit below;
    // afterwards it would hold "HIDE" as well and there would be nothing to restore.
    panel->KeepSelection();
    EXPECT_EQ(panel->KeptKind(), 1);
    entry->SetFirmCode("HIDE");

    int revert = 0;
    // The answer is queued ahead of the call that raises the box, since that call does not return
    // until the box is answered.
    ExpectMessageBox(IDCANCEL, "Please note", "Selected row will be hidden due to filtration settings. Continue?");
    panel->UpdateSelectedRow(entry, panel->KeptEntry(), revert, false);
    // Cancel is reported through revert. The entry has its old firm code again, the row stays
    // selected, and the editor hears of no change of selection.
    EXPECT_EQ(revert, 1);
    EXPECT_EQ(entry->GetFirmCode(), "F1");
    EXPECT_EQ(panel->GetSelectedPerm(list), entry);
    EXPECT_EQ(selectionNotices, 0);

    // The same edit again, from the same starting point, because the kept copy still holds F1.
    // With OK the new value stays and revert remains 0.
    entry->SetFirmCode("HIDE");
    revert = 0;
    ExpectMessageBox(IDOK, "Please note");
    panel->UpdateSelectedRow(entry, panel->KeptEntry(), revert, false);
    EXPECT_EQ(revert, 0);
    EXPECT_EQ(entry->GetFirmCode(), "HIDE");
    EXPECT_EQ(selectionNotices, 1) << "OK is a change of selection for the editor";
    // Both queued answers were used, so the question was asked once in each run.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    // The filter is taken off the list before the condition and the filter are freed, so the list
    // is not left with a handle that no longer exists.
    ListSetFiltersEx2(list, 0, nullptr);
    FreeCondition(condition);
    FreeFilter(filter);
}

TEST(RoleRightsSort, TheDirectionOfAChosenColumn)
{
    // The answer is 0 in one situation only: the chosen column is the one already sorted and its
    // direction is 1, so choosing it again turns the order round. An unsorted list, another
    // column, or the same column with direction 0 gives 1; {true, 3, 1, 2} shows that the
    // direction of the old column is not carried over to a new one.
    const struct
    {
        bool sorted;
        int sortColumn;
        int direction;
        int column;
        int defaultColumn;
        int expected;
    } cases[] = {
        {false, 0, 0, 2, 0, 1}, {true, 0, 0, -1, 0, 1}, {true, 0, 0, 0, 0, 1},
        {true, 0, 1, 0, 0, 0},  {true, 2, 0, 0, 0, 1},  {true, 2, 0, 2, 0, 1},
        {true, 2, 1, 2, 0, 0},  {true, 1, 0, 1, 1, 1},  {true, 3, 1, 2, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUserPermsTable::SortDirection(c.sorted, c.sortColumn, c.direction, c.column, c.defaultColumn),
                  c.expected)
            << c.sorted << " " << c.sortColumn << " " << c.direction << " " << c.column << " " << c.defaultColumn;
}

// ------------------------------------------------------------ the role panel

TEST(RoleRightsData, TheClassRightsSaveCarriesSortedLettersFirmAndTags)
{
    // Three classes for three outcomes: class 3 has letters, a firm and a tag and gets a full row
    // with "ts" sorted to "st"; class 4 has no letters and gets no row; class 8 has letters only,
    // so its firm and client code are sent empty and the TAGS field is left out.
    CInfoUserSecPerm perm;
    perm.AddInfoSecPerm(3, "ts");
    perm.AddInfoSecPerm(4, "");
    perm.AddInfoSecPerm(8, "C");
    CInfoUserSecFirm firm;
    firm.AddInfoFirmIdClientCode(3, "F1", "C1");
    ClassTags tags;
    tags[3].Add({5, 1});
    EXPECT_EQ(AlertText(ClassRightsData(7, perm, firm, tags)),
              "[[\"TABLENAME\" \"USER_SP_SF_ST\"] [\"NEWROW\" [[[\"USER_ID\" 7] [\"SECURITY_CLASS_ID\" 3] [\"MODE\" "
              "\"st\"] [\"FIRM_ID\" \"F1\"] [\"CLIENT_CODE\" \"C1\"] [\"TAGS\" 5 1]] [[\"USER_ID\" 7] "
              "[\"SECURITY_CLASS_ID\" 8] [\"MODE\" \"C\"] [\"FIRM_ID\" \"\"] [\"CLIENT_CODE\" \"\"]]]] [\"KEYROW\" "
              "[[\"USER_ID\" 7] [\"IS_TRADE_ROLE\" 1]]]]");
    // Rows follow the letters alone: the firm and tag of class 3 do not produce one without them.
    // The request still carries an empty NEWROW together with the key of the role.
    EXPECT_EQ(AlertText(ClassRightsData(7, CInfoUserSecPerm(), firm, tags)),
              "[[\"TABLENAME\" \"USER_SP_SF_ST\"] [\"NEWROW\" []] [\"KEYROW\" [[\"USER_ID\" 7] [\"IS_TRADE_ROLE\" "
              "1]]]]");
    // Sorted by character value, so capitals come before small letters.
    EXPECT_EQ(SortedLetters("tsCa"), "Cast");
}

TEST(RoleRightsData, TheAgenciesSaveAndTheirLabel)
{
    CInfoUserPermNews news;
    // The agencies are held in a set, so the request lists AK before BL whatever the order here.
    news.m_agencies = {"BL", "AK"};
    EXPECT_EQ(AlertText(CDlgCommonPerms::SaveData(7, news)),
              "[[\"TABLENAME\" \"USER_NA\"] [\"NEWROW\" [[\"NEWS_AGENCY_CODE\" \"AK\"] [\"NEWS_AGENCY_CODE\" "
              "\"BL\"]]] [\"KEYROW\" [[\"USER_ID\" 7]]]]");
    const struct
    {
        std::set<std::string> codes;
        std::string label;
    } cases[] = {{{"AK", "BL"}, "AK, BL (2)"}, {{}, " (0)"}, {{"A", "B", "C"}, "A, B, C (3)"}};
    // The number is worked out from the joined text, not from the set. An empty text has to count
    // as 0 codes and not as one empty code.
    for (const auto& c : cases)
        EXPECT_EQ(JoinCodes(c.codes) + CountSuffix(JoinCodes(c.codes)), c.label);
}

class RoleRightsPanel : public RolePanelTest
{
};

TEST_F(RoleRightsPanel, TheThreeRightsAnswersRefillTheEditorOnceAndAnotherRolesAnswerChangesNothing)
{
    ShowRole(Role(7, "Desk", 3));
    // Showing the role may refill the editor by itself, so the test counts from the state after
    // it.
    const int refills = editor->refills;
    Answer(7, CATALOG_TYPE_CLASS_PERMS, 1, Rows(Row(7, 3, "ts")));
    Answer(7, CATALOG_TYPE_CLASS_FIRMS, 1, Rows(FirmRow(7, 3, "F1", "C1")));
    EXPECT_EQ(editor->refills, refills) << "not before the last of the three";
    CAlert tags;
    CAlert values;
    values << 5 << 1;
    tags << 3 << values;
    // The third of the answers for letters, firms and tags completes the set, and only now are all
    // three handed to the editor in a single refill.
    Answer(7, CATALOG_TYPE_CLASS_TAGS, 0, tags);
    EXPECT_EQ(editor->refills, refills + 1);
    EXPECT_EQ(editor->perm.m_classPerms.at(3).m_perms, "ts");
    EXPECT_EQ(editor->firm.m_firms.at(3).m_firmId, "F1");
    ASSERT_EQ(editor->tags.at(3).Tags().size(), 1u);
    EXPECT_EQ(editor->tags.at(3).Tags()[0].TagId, 5);

    Answer(7, CATALOG_TYPE_USERS_IN_ROLE, 1, Rows(Ints({4})));
    EXPECT_EQ(UsersLabel(), "Role users: 4");
    // Role 8's answers change nothing of role 7.
    Answer(8, CATALOG_TYPE_USERS_IN_ROLE, 1, Rows(Ints({9})));
    Answer(8, CATALOG_TYPE_CLASS_PERMS, 1, Rows(Row(8, 3, "X")));
    EXPECT_EQ(UsersLabel(), "Role users: 4");
    EXPECT_EQ(panel->SavedPerm().m_classPerms.at(3).m_perms, "ts");
    // Another row count shows no number.
    Answer(7, CATALOG_TYPE_USERS_IN_ROLE, 0, CAlert());
    EXPECT_EQ(UsersLabel(), "Role users: ");
    // A reply that breaks off half-way is dropped whole.
    Answer(7, CATALOG_TYPE_CLASS_PERMS, 2, Rows(Row(7, 5, "X")));
    EXPECT_EQ(panel->SavedPerm().m_classPerms.count(5), 0u);
    EXPECT_EQ(panel->SavedPerm().m_classPerms.at(3).m_perms, "ts");
    CAlert agency;
    agency << 7 << std::string("AK");
    Answer(7, CATALOG_TYPE_NEWS_PERMS, 1, Rows(agency));
    EXPECT_EQ(CommonLabel(), "AK");
    Answer(7, CATALOG_TYPE_NEWS_PERMS, 2, Rows(agency));
    EXPECT_EQ(panel->CommonPage()->SavedNews().m_agencies, std::set<std::string>{"AK"});
}

TEST_F(RoleRightsPanel, TakenOverRightsDifferFromTheEmptySavedStateAndCancelDropsThem)
{
    ShowRole(Role(7, "Desk", 3));
    RolesPermsInfo info;
    // The role has no saved rights here, so whatever is taken over counts as an edit, both in the
    // class editor and on the common page.
    info.newsView = true;
    info.news.m_agencies = {"AK"};
    info.perm.AddInfoSecPerm(3, "s");
    panel->SetRolesPermsInfo(info, true);
    EXPECT_TRUE(editor->changed);
    EXPECT_TRUE(panel->IsChanged(nullptr, nullptr));
    EXPECT_TRUE(panel->CommonPage()->IsChanged());
    EXPECT_EQ(CommonLabel(), "AK");
    RolesPermsInfo back;
    // The class letters come from the saved state, which is still empty, while newsView comes back
    // as it was taken over.
    panel->GetRolesPermsInfo(back);
    EXPECT_TRUE(back.perm.m_classPerms.empty()) << "the saved state, not the edits";
    EXPECT_TRUE(back.newsView);

    // Taking over a user without agencies still marks them to be sent.
    panel->SetRolesPermsInfo(RolesPermsInfo(), false);
    EXPECT_TRUE(panel->CommonPage()->IsChanged());

    // Both parts have to forget their edits: the class editor and the common page with the
    // agencies.
    panel->OnCancel();
    EXPECT_FALSE(editor->changed);
    EXPECT_FALSE(panel->CommonPage()->IsChanged());
}

TEST_F(RoleRightsPanel, ASecondRoleWithExactlyTheSameNameIsMarked)
{
    // The existing role is put straight into the catalog's map under the identifier 1, and the
    // catalog is then marked as loaded, as if the server had answered.
    catalog->GetObjectsMap()[1] = Role(1, "Desk", 3);
    catalog->SetDataLoaded(true);
    // Names are compared exactly: another letter case or a trailing blank makes a different name
    // and is let through.
    const struct
    {
        const char* name;
        std::string message;
    } cases[] = {{"Desk", "This value is already in use."}, {"desk", ""}, {"Desk ", ""}};
    for (const auto& c : cases)
    {
        // The identifier -1 marks a role not yet stored, so it cannot be taken for the catalog's
        // role 1.
        Mivo::CInfoRolePerm fresh = Role(-1, c.name, 3);
        ASSERT_TRUE(panel->SetInfo(&fresh, false));
        // CheckInputFields answers 0 exactly when a message is shown, so the result and the label
        // are checked against each other.
        EXPECT_EQ(panel->CheckInputFields(1) == 0, !c.message.empty()) << c.name;
        EXPECT_EQ(MessageLabel(), c.message) << c.name;
    }
    // The role itself is no other role.
    Mivo::CInfoRolePerm same = Role(1, "Desk", 3);
    ASSERT_TRUE(panel->SetInfo(&same, false));
    panel->CheckInputFields(1);
    EXPECT_EQ(MessageLabel(), "");
}

TEST_F(RoleRightsPanel, TheAddDialogOffersOkOnlyWithNameOrganizationAndConnection)
{
    // Organization 3 is the only one known. The identifier 9 is shown as "<Error>" but does not
    // keep OK from being offered, whereas -1 means that none was chosen and does.
    korrin::OrganizationsMap organizations;
    organizations[3].OrgName = "Broker A";
    const struct
    {
        const char* name;
        int organization;
        bool connected;
        bool ok;
        std::string shown;
    } cases[] = {
        {"", 3, true, false, "Broker A"},      {"Desk", -1, true, false, ""},      {"Desk", 3, true, true, "Broker A"},
        {"Desk", 3, false, false, "Broker A"}, {"Desk", 9, true, true, "<Error>"},
    };
    for (const auto& c : cases)
    {
        Mivo::CInfoRolePerm role = Role(-1, c.name, c.organization);
        CDlgAddRolePerm dialog(info, organizations, role);
        RunModal([&] { return dialog.DoModal(nullptr); },
                 {[&](HWND modal)
                  {
                      EXPECT_EQ(korrin::edit::WindowText(modal), "Add the new trading role");
                      // The connection is dropped while the dialog is open, since it is the event
                      // that disables the controls. The name field goes with OK, so it can be used
                      // only while connected.
                      if (!c.connected)
                          dialog.OnConnectionEvent(0);
                      EXPECT_EQ(IsWindowEnabled(GetDlgItem(modal, IDOK)) != FALSE, c.ok) << c.name << c.organization;
                      EXPECT_EQ(IsWindowEnabled(GetDlgItem(modal, CDlgAddRolePerm::IDC_NAME)) != FALSE, c.connected);
                      EXPECT_EQ(korrin::edit::WindowText(GetDlgItem(modal, CDlgAddRolePerm::IDC_ORGANIZATION)),
                                c.shown);
                  },
                  EndWith(IDCANCEL)});
    }
    // Typing the name offers OK; OK writes the fields into the record.
    Mivo::CInfoRolePerm role = Role(-1, "", 3);
    CDlgAddRolePerm dialog(info, organizations, role);
    const INT_PTR result = RunModal([&] { return dialog.DoModal(nullptr); },
                                    {TypeInto(CDlgAddRolePerm::IDC_NAME, "Night desk"),
                                     [](HWND modal) { EXPECT_TRUE(IsWindowEnabled(GetDlgItem(modal, IDOK))); },
                                     TypeInto(CDlgAddRolePerm::IDC_DESCRIPTION, "Late orders"),
                                     [](HWND modal) { SendMessageA(modal, WM_COMMAND, IDOK, 0); }});
    // The dialog writes into the record it was given: the name goes to Name and the description to
    // Value. RoleId holds the 3 passed as the third argument of Role, not the identifier -1, and
    // the dialog leaves it as it was.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(role.Name, "Night desk");
    EXPECT_EQ(role.Value, "Late orders");
    EXPECT_EQ(role.RoleId, 3);
}
} // namespace
