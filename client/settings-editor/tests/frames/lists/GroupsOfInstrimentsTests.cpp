// The groups of instruments: adding with its refusals, renaming and
// deleting through the owner's check, the filters in the memos, the exit
// checks and the read-only layout.
#include <gtest/gtest.h>

#include "../GridFrameFixture.h"
#include "../FrameSetFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/EditIQ.h"
#include "text/TextUtils.h"
#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
namespace
{

// The record the lists the cases bind belong to.
const TRecordLife testOwner;

// Null and an empty string differ here. A null classes or instruments argument sets the matching
// "all" flag, while "" leaves the flag off with nothing listed. Group("G1", "", nullptr) is thus
// the group the exit check refuses with "Не задан список классов".
std::unique_ptr<TDEGroupsOfInstrumentsItem> Group(const char* code, const char* classes, const char* instruments)
{
    auto group = std::make_unique<TDEGroupsOfInstrumentsItem>();
    group->code = code;
    group->allClasses = classes == nullptr;
    group->allInstruments = instruments == nullptr;
    // The split must be skipped for null, which is no text at all; the flag set above already says
    // what null means.
    if (classes != nullptr)
        SplitToStringList(group->classes, classes, ",", true);
    if (instruments != nullptr)
        SplitToStringList(group->instruments, instruments, ",", true);
    return group;
}

// After a refusal the prompt opens again with the refused code still in its edit. This step
// empties the edit so that the code typed next stands alone.
Step ClearAnswer()
{
    return Inspect<TformInputQuery>([](TformInputQuery& form) { form.edtValue->SetText(""); });
}

// The frame works on the fixture's own list through a pointer, so a case can fill the list before
// or after binding and read the results straight from it.
class GroupsTest : public GridFrameTest<FrameSetTest, &TFrameSetTestForm::frmGroupsOfInstrimentsGlobal,
                                        &TfrmGroupsOfInstriments::strGrdGroups>
{
protected:
    // Binds the editable layout: the fourth argument is the read-only flag. The check is the
    // owner's say on a rename or delete; left empty, no owner is consulted.
    void Bind(TFrameChangeCheck check = {})
    {
        frame->SetDataAndRefill(Cp1251("Группа"), &testOwner, &list, false, check);
    }
    // Codes come in the list's stored order, so a comparison with the result checks the sorting as
    // well as the names.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& group : list)
            names.push_back(group->code);
        return names;
    }

    TGroupsOfInstruments list;
};

TEST_F(GroupsTest, TheExitCheckRefusesOverlappingFiltersAndDuplicateOrBadNames)
{
    struct Case
    {
        const char* name;
        // Each inner vector holds exactly three entries, read by index below. Null and "" carry
        // the meanings they have in Group.
        std::vector<std::vector<const char*>> groups; // name, classes (null: all), instruments (null: all)
        const char* message;                          // UTF-8, null: passes
        // Read for refused cases alone; a passing case leaves it at 0. Grid row 0 holds the
        // titles, so the first group is on row 1.
        int row;
    };
    // An overlap needs a class and an instrument in common. A1 and B1 share C2 and SBER and are
    // refused on row 1, the earlier of the two, while C9 lists another class and stays out of it.
    // <ALL> meets <ALL> but not a listed class, so G1 with all classes may stand beside G2 with
    // C1. Group names are compared without case, instruments with it. ABCDEFGHIJKLM has 13
    // characters, one over the limit.
    const Case cases[] = {
        {"all and all twice",
         {{"G1", nullptr, nullptr}, {"G2", nullptr, nullptr}},
         "Значения <ALL> и <ALL> дублируются в группах: G1, G2",
         1},
        {"all classes beside a listed class", {{"G1", nullptr, nullptr}, {"G2", "C1", nullptr}}, nullptr, 0},
        {"a shared class and instrument",
         {{"A1", "C1,C2", "SBER,GAZP"}, {"B1", "C2", "LKOH,SBER"}, {"C9", "EQBR", nullptr}},
         "Значения C2 и SBER дублируются в группах: A1, B1",
         1},
        {"instruments differ by case", {{"A1", "C1", "sber"}, {"B1", "C1", "SBER"}}, nullptr, 0},
        {"names equal but for case", {{"G1", nullptr, nullptr}, {"g1", "C1", nullptr}}, "Дублирование группы g1", 2},
        {"a class code as name", {{"C2", nullptr, nullptr}}, "Код группы не должен совпадать с кодом класса", 1},
        {"a pasted long name",
         {{"ABCDEFGHIJKLM", nullptr, nullptr}},
         "Наименование группы ABCDEFGHIJKLM не соответствует формату. Наименование может состоять только из "
         "латинских букв и цифр и не должно превышать 12 символов",
         1},
        {"an empty class list", {{"G1", "", nullptr}}, "Не задан список классов", 1},
        {"an empty instrument list", {{"G1", nullptr, ""}}, "Не задан список инструментов", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The groups the person gives the list bound empty: groups bound as
        // they stand are kept as read.
        list.clear();
        // Bound while still empty and filled behind the frame's back, so the grid shows the groups
        // after the Refill below and not before.
        Bind();
        for (const auto& g : c.groups)
            list.push_back(Group(g[0], g[1], g[2]));
        frame->Refill();
        LeaveExpecting(*grid, c.message);
        if (c.message != nullptr)
        {
            // The refusal also moves the selection to the offending row. For G1 and g1 that is row
            // 2, the later of the two names.
            EXPECT_EQ(grid->Row(), c.row);
        }
        // Neither a refusal nor a pass may drop a group from the list.
        EXPECT_EQ(list.size(), c.groups.size());
        // With no list bound there is nothing to refuse, so the Leave that follows goes through
        // without a message box and the next case starts outside the frame.
        frame->SetDataAndRefill("", &testOwner, nullptr, false, {});
        Leave();
    }
}

// One modal run covers both attempts: c1 is refused as a class code, the prompt comes back, and g1
// is accepted.
TEST_F(GroupsTest, AddRefusesAClassCodeAsksAgainAndCreatesAGroupOfEverything)
{
    Bind();
    // The answer has to be queued before RunModal, because the box appears while the modal steps
    // are still running.
    ExpectMessageBox(IDOK, "", Cp1251("Код группы не должен совпадать с кодом класса"));
    // The comma expression runs the click and then yields the INT_PTR that RunModal takes as the
    // call's result.
    RunModal([&] { return frame->bBtnAdd->Click(), INT_PTR(0); },
             {Inspect<TformInputQuery>([](TformInputQuery& f)
                                       { EXPECT_EQ(f.Caption(), Cp1251("Добавление нового элемента")); }),
              TypeInto("edtValue", "c1"), Click("btnOk"),
              Inspect<TformInputQuery>([](TformInputQuery& f) { EXPECT_EQ(f.edtValue->Text(), "C1"); }), ClearAnswer(),
              TypeInto("edtValue", "g1"), Click("btnOk")});
    ASSERT_EQ(Names(), (std::vector<std::string>{"G1"}));
    // A new group starts with both filters open, so the radio groups stand at index 0 and the
    // class memo is disabled until "by list" is chosen.
    EXPECT_TRUE(list[0]->allClasses);
    EXPECT_TRUE(list[0]->allInstruments);
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{Cp1251("[Группа]"), "G1"}));
    EXPECT_EQ(frame->rGrpClasses->ItemIndex(), 0);
    EXPECT_EQ(frame->rGrpInstruments->ItemIndex(), 0);
    EXPECT_FALSE(frame->memClasses->Enabled());
}

// The prompt closes on a taken name, unlike on a class code. G1 is the second group, hence row 2
// under the title row.
TEST_F(GroupsTest, AddingAPresentNameShowsTheDuplicateAndSelectsItsRow)
{
    list.push_back(Group("A1", nullptr, nullptr));
    list.push_back(Group("G1", nullptr, nullptr));
    Bind();
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование группы G1"));
    RunModal([&] { return frame->bBtnAdd->Click(), INT_PTR(0); }, {TypeInto("edtValue", "G1"), Click("btnOk")});
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GroupsTest, RenamingSortsAndAnEmptiedNameGoesToTheOwnersDeleteQuestion)
{
    list.push_back(Group("A1", nullptr, nullptr));
    list.push_back(Group("B1", "C1", nullptr));
    // Logs the owner's calls as "old>new", with "-" for a delete, which arrives as an empty
    // optional.
    std::vector<std::string> calls;
    Bind(
        [&](const AnsiString& key, const std::optional<AnsiString>& newKey, AnsiString& message)
        {
            calls.push_back(key + ">" + (newKey ? *newKey : AnsiString("-")));
            message = newKey ? "" : "Group is used";
            // Renames are allowed and deletes objected to. An objection does not forbid the
            // delete: its message is put in front of the question the person answers.
            return newKey.has_value();
        });
    Edit(*grid, 0, 1);
    grid->InplaceEditor()->SetText("");
    Type(*grid, "z1");
    Press(*grid, VK_RETURN);
    // A1 became Z1 and now sorts after B1, and the selection follows the renamed group to row 2.
    EXPECT_EQ(Names(), (std::vector<std::string>{"B1", "Z1"}));
    EXPECT_EQ(grid->Row(), 2);

    // Row 1 now holds B1, because the rename moved the other group down.
    Edit(*grid, 0, 1);
    grid->InplaceEditor()->SetText("");
    win32ui::testing::PumpMessages();
    ExpectMessageBox(IDNO, "", Cp1251("Group is used\rВы действительно хотите удалить данный элемент? (B1)"));
    Press(*grid, VK_RETURN);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B1", "Z1"}));
    // Answering No puts the old name back into the emptied cell as well as keeping the group.
    EXPECT_EQ(grid->Cells(0, 1), "B1");

    Edit(*grid, 0, 1);
    grid->InplaceEditor()->SetText("");
    win32ui::testing::PumpMessages();
    ExpectMessageBox(IDYES);
    Press(*grid, VK_RETURN);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Z1"}));
    // B1 appears twice because the owner is asked afresh on each attempt; the earlier No is not
    // remembered.
    EXPECT_EQ(calls, (std::vector<std::string>{"A1>Z1", "B1>-", "B1>-"}));
}

TEST_F(GroupsTest, TheMemosStoreNormalisedListsAndTheRadioGroupsTheAllFlags)
{
    list.push_back(Group("G1", "C1", "SBER"));
    Bind();
    frame->memClasses->SetFocus();
    // Class codes are trimmed, raised to upper case, sorted and stripped of empty entries and
    // repeats. The four pieces " c2", " c1 ", "" and "C2" end as C1 and C2.
    frame->memClasses->SetText(" c2, c1 ,,C2");
    Leave();
    EXPECT_EQ(frame->memClasses->Text(), "C1, C2");
    EXPECT_EQ(list[0]->classes.CommaText(), "C1,C2");

    frame->memInstruments->SetFocus();
    // Instrument codes keep their case, so sber and SBER count as two and the list holds three
    // entries.
    frame->memInstruments->SetText("sber, SBER,gazp");
    Leave();
    EXPECT_EQ(list[0]->instruments.Count(), 3);
    EXPECT_EQ(list[0]->instruments.IndexOf("sber") >= 0, true);

    ClickOn(*frame->rGrpClasses->Buttons(0));
    EXPECT_TRUE(list[0]->allClasses);
    EXPECT_FALSE(frame->memClasses->Enabled());
    EXPECT_EQ(list[0]->classes.Count(), 2); // the list is kept for a return to "by list"
}

TEST_F(GroupsTest, AReadOnlyInstanceHidesItsButtonsAndStretchesTheGrid)
{
    TfrmGroupsOfInstriments& view = *frames->frmGroupsOfInstrimentsInTP;
    list.push_back(Group("G1", "C1", nullptr));
    view.SetDataAndRefill(Cp1251("Группа"), &testOwner, &list, true, {});
    EXPECT_FALSE(view.bBtnAdd->Visible());
    EXPECT_FALSE(view.bBtnDel->Visible());
    // The grid's bottom edge comes down to the bottom of the hidden Delete button and takes over
    // the room the buttons held.
    EXPECT_EQ(view.strGrdGroups->Top() + view.strGrdGroups->Height(), view.bBtnDel->Top() + view.bBtnDel->Height());
    EXPECT_EQ(view.strGrdGroups->Options() & vcl::goEditing, 0u);
    // A listed filter can be read, not changed.
    EXPECT_TRUE(view.memClasses->Enabled());
    // The handler is called directly with a key by reference. Setting it to '\0' is how a VCL key
    // press handler swallows a character, so the memo stays enabled for reading and scrolling but
    // takes no typing.
    char key = 'X';
    view.memClassesKeyPress(view.memClasses, key);
    EXPECT_EQ(key, '\0');

    Bind();
    EXPECT_TRUE(frame->bBtnAdd->Visible());
    // The editable instance keeps its buttons, so its grid ends 12 above the Add button.
    EXPECT_EQ(frame->strGrdGroups->Top() + frame->strGrdGroups->Height(), frame->bBtnAdd->Top() - 12);
}

} // namespace
} // namespace scrivel::testing
