// The one-column class lists: how Add obtains a code in each mode and
// refuses a repeat, the Delete question, the exit check of the codes and
// the write-back of a self-bound placement.
#include <gtest/gtest.h>

#include "ClassFramesFixture.h"
#include "dialogs/EditIQ.h"
#include "grids/ListHelpers.h"

namespace scrivel::testing
{
namespace
{

// Drives several placements of one grid frame through clicks, keys and focus changes, and compares
// the grid's rows, the message boxes and the bound list with literal expectations. A test binds a
// placement or fills its grid, sets host->classChoice as the class picker's answer and acts
// through Add, Delete or Leave. Edits stay in the grid: the bound list is rewritten when the focus
// leaves the frame and the codes pass the check. Expected boxes are announced before the action
// that raises them. In the row texts square brackets mark a fixed title and round ones a title
// standing alone.
class OneColumnTest : public ClassFramesTest
{
protected:
    // One click on Add, the modal dialogs it opens answered by the steps.
    static void Add(TfrmTableClassesOneColumn& frame, std::vector<win32ui::testing::Step> steps)
    {
        // No steps means that Add is expected to open no modal dialog: the code then comes
        // straight from host->classChoice, and a plain click is enough.
        if (steps.empty())
        {
            frame.bBtnClassesAdd->Click();
            // Messages posted by the click are handled here, so the caller sees the finished rows.
            win32ui::testing::PumpMessages();
            return;
        }
        RunModal(
            [&]
            {
                // The click does not return until the dialogs it opens are closed, so it runs
                // inside RunModal, which plays the steps meanwhile. The 0 returned below is a
                // dummy result that Add does not look at.
                frame.bBtnClassesAdd->Click();
                return INT_PTR(0);
            },
            std::move(steps));
    }
    // Marks a radio item and leaves the dialog open, so a Click("btnOk") has to follow it in the
    // steps. Items count from 0: in the REPO choice 0 leads to <ALL_REPO>, 2 to <ALL_NDM_REPO_CCP>
    // and 3 to the class picker.
    static win32ui::testing::Step Choose(int item)
    {
        return Inspect<TformRadioChoice>([item](TformRadioChoice& f) { f.rGrpChoice->SetItemIndex(item); });
    }
    // Writes the codes into the grid from outside, as the main window does, without going through
    // the frame's binding. The caller's list is overwritten with the same codes in the same order,
    // so it can later show whether the frame touched it.
    static std::vector<std::string> Fill(TfrmTableClassesOneColumn& frame, vcl::TStringList& list,
                                         std::initializer_list<const char*> codes)
    {
        list.Clear();
        for (const char* code : codes)
            list.Add(code);
        // This title differs from the "Класс" that the transfer board's grid carries in its hint.
        // A later title of "[Класс]" therefore shows that the frame has rebuilt the rows itself.
        FillStringsGrid(*frame.strGrdClasses, &list, Cp1251("Классы"));
        return Rows(*frame.strGrdClasses);
    }
};

// Follows one grid through C3, empty, C2 and then C1 with C2, while the bound list keeps C3 until
// Leave.
TEST_F(OneColumnTest, AnEmptySelfBoundListShowsItsTitleAloneUntilTheFirstCodeFixesIt)
{
    TfrmTableClassesOneColumn& frame = *frames->frmClassesWithAccDebtTags;
    vcl::TStringList list;
    list.Add("C3");
    BindOneColumnFrame(frame, &groups, &list);
    EXPECT_EQ(Rows(*frame.strGrdClasses), (std::vector<std::string>{Cp1251("[Классы]"), "C3"}));
    // The only code removed: the title alone, not fixed.
    frame.strGrdClasses->SetFocus();
    // The answer has to be waiting before the click, because the question appears inside it.
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс?"));
    frame.bBtnClassesDel->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Rows(*frame.strGrdClasses), (std::vector<std::string>{Cp1251("(Классы)")}));
    EXPECT_EQ(Joined(list), "C3") << "Delete writes nothing";

    // The first code after the empty state turns the round-bracket title back into a fixed one,
    // with C2 in row 1.
    host->classChoice = "C2";
    Add(frame, {});
    EXPECT_EQ(Rows(*frame.strGrdClasses), (std::vector<std::string>{Cp1251("[Классы]"), "C2"}));
    host->classChoice = "C1";
    Add(frame, {});
    EXPECT_EQ(Rows(*frame.strGrdClasses), (std::vector<std::string>{Cp1251("[Классы]"), "C1", "C2"}));
    // C1 sorts before C2, so it takes row 1 and pushes C2 to row 2. The selection follows the
    // added code, not the end of the list.
    EXPECT_EQ(frame.strGrdClasses->Row(), 1);
    EXPECT_FALSE(frame.strGrdClasses->EditorMode());

    // Leaving runs the check and the write-back in one go: the list jumps from C3 to C1,C2.
    Leave();
    // The one message is the Delete question, so neither Add nor the exit has raised another.
    EXPECT_EQ(MessageCount(), 1u);
    EXPECT_EQ(Joined(list), "C1,C2");

    // A new binding without a list shows the title alone.
    BindOneColumnFrame(frame, &groups, nullptr);
    EXPECT_EQ(Rows(*frame.strGrdClasses), (std::vector<std::string>{Cp1251("(Классы)")}));
}

// The row found by the placement's name decides who owns the data, what the title is and whether
// groups may stand. The same call therefore keeps the list for one placement and drops it for
// another.
TEST_F(OneColumnTest, APlacementIsBoundByItsRow)
{
    vcl::TStringList list;
    list.Add("C1");
    // Host-bound: the main window fills and reads the grid; the frame keeps no list.
    BindOneColumnFrame(*frames->frmTransferBoard, &groups, &list);
    // A list was passed in, yet none is kept: for this placement the binding row outweighs the
    // argument.
    EXPECT_EQ(frames->frmTransferBoard->BoundList(), nullptr);
    EXPECT_EQ(frames->frmTransferBoard->strGrdClasses->Hint(), Cp1251("Класс"));
    Fill(*frames->frmTransferBoard, list, {"C2"});
    frames->frmTransferBoard->strGrdClasses->SetFocus();
    Leave();
    EXPECT_EQ(Joined(list), "C2") << "a host-bound placement writes nothing";

    // Groups allowed: its own title.
    vcl::TStringList boards;
    BindOneColumnFrame(*frames->frmCurrBoardsCommission, &groups, &boards);
    EXPECT_EQ(frames->frmCurrBoardsCommission->BoundList(), &boards);
    EXPECT_EQ(Rows(*frames->frmCurrBoardsCommission->strGrdClasses),
              (std::vector<std::string>{Cp1251("(Классы/Группы)")}));

    // Every placement has its row, and the two tables agree on the groups.
    for (const TOneColumnBinding& binding : OneColumnBindings())
    {
        // This loop goes from the bindings to the instances and the next one goes back. Together
        // they catch a row missing on either side, which one direction alone would let through.
        const TFrameInstance* placed = FindFrameInstance(binding.name);
        ASSERT_NE(placed, nullptr) << binding.name;
        EXPECT_STREQ(placed->className, "TfrmTableClassesOneColumn");
    }
    for (const TFrameInstance& instance : FrameInstances())
    {
        // The name is wrapped in std::string so that the texts are compared and not two pointers.
        if (std::string(instance.className) != "TfrmTableClassesOneColumn")
            continue;
        const TOneColumnBinding* binding = FindOneColumnBinding(instance.name);
        ASSERT_NE(binding, nullptr) << instance.name;
        // Three marks have to agree: the binding's groups, the instance's groupsAllowed and the
        // tag, where 2 stands for groups allowed. Changing one of them alone fails here with the
        // instance's name.
        EXPECT_EQ(binding->groups, instance.groupsAllowed) << instance.name;
        EXPECT_EQ(binding->groups, instance.tag == 2) << instance.name;
        EXPECT_FALSE(binding->Caption().empty()) << instance.name;
    }
    const TOneColumnBinding* period = FindOneColumnBinding("frmIgnoreShortPriceCheckPeriod");
    ASSERT_NE(period, nullptr);
    EXPECT_TRUE(period->ownHandlers);
    EXPECT_EQ(period->Caption(), Cp1251("Периоды торгов без\nпроверки отклонения"));
    // The same binding pointer gives the English text after the switch, so Caption() follows the
    // language at the time of the call and must not be cached across a change.
    UseLanguage(kEnglish);
    EXPECT_EQ(period->Caption(), "Trading periods w/o\nthe check of deviat.");
}

// Runs every way of getting a code twice with the same answers. The first Add has to put the code
// in and the second has to be refused with the rows unchanged, or, where nothing was picked, both
// have to leave the title alone.
TEST_F(OneColumnTest, AddObtainsTheCodeByTheModeAndRefusesARepeat)
{
    struct Case
    {
        const char* name;
        TfrmTableClassesOneColumn* frame;
        const char* classChoice;
        std::vector<win32ui::testing::Step> steps;
        std::vector<std::string> rows; // after two Adds
        const char* message;           // of the second Add; null: none
        int selected;
    };
    // The first click answers the class-or-group question with the group, the second accepts the
    // group the picker offers, which gives G1.
    const auto groupPicked = std::vector<win32ui::testing::Step>{Click("btnChoice1"), Click("bBtnSelect")};
    std::vector<Case> cases;
    cases.push_back({"a class from the picker",
                     frames->frmTransferBoard,
                     "C1",
                     {},
                     {"[Класс]", "C1"},
                     "Дублирование класса: C1",
                     1});
    cases.push_back({"all REPO classes",
                     frames->frmRepoClassesRestIfRecDateInTerm,
                     "",
                     {Choose(0), Click("btnOk")},
                     {"[Класс]", "<ALL_REPO>"},
                     "Дублирование класса: <ALL_REPO>",
                     1});
    cases.push_back({"REPO with a central counterparty",
                     frames->frmRepoClassesRestIfRecDateInTerm,
                     "",
                     {Choose(2), Click("btnOk")},
                     {"[Класс]", "<ALL_NDM_REPO_CCP>"},
                     "Дублирование класса: <ALL_NDM_REPO_CCP>",
                     1});
    // Item 3 hands over to the class picker, so host->classChoice matters here, while for items 0
    // and 2 it stays empty.
    cases.push_back({"a class chosen among the REPO sets",
                     frames->frmRepoClassesRestIfRecDateInTerm,
                     "C2",
                     {Choose(3), Click("btnOk")},
                     {"[Класс]", "C2"},
                     "Дублирование класса: C2",
                     1});
    // The picker would answer C2, but cancelling the radio dialog ends Add before that answer is
    // used, so row 0 stays selected.
    cases.push_back({"the REPO choice cancelled",
                     frames->frmRepoClassesRestIfRecDateInTerm,
                     "C2",
                     {Click("btnCancel")},
                     {"(Класс)"},
                     nullptr,
                     0});
    // The refusal for a group has its own wording, without the colon that the class message has.
    cases.push_back(
        {"a group", frames->frmCurrBoardsCommission, "", groupPicked, {"[Класс]", "G1"}, "Дублирование группы G1", 1});
    cases.push_back({"a class beside groups",
                     frames->frmCurrBoardsCommission,
                     "C3",
                     {Click("btnChoice0")},
                     {"[Класс]", "C3"},
                     "Дублирование класса: C3",
                     1});
    // An empty classChoice plays a picker closed without a class: no row and no message.
    cases.push_back({"nothing picked", frames->frmTransferBoard, "", {}, {"(Класс)"}, nullptr, 0});
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No list is bound, so nothing can be written back, and the groups go to the one placement
        // here that may hold them.
        c.frame->SetDataAndRefill(c.frame == frames->frmCurrBoardsCommission ? &groups : nullptr, nullptr,
                                  Cp1251("Класс"));
        host->classChoice = c.classChoice;
        // LastMessage would otherwise still return the previous case's text and fail the cases
        // that expect none.
        ClearMessages();
        Add(*c.frame, c.steps);
        // Announced between the two calls, since the first Add must not raise it. The steps are
        // passed by value, so both calls play the same ones.
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Add(*c.frame, c.steps);
        std::vector<std::string> rows;
        for (const std::string& r : c.rows)
            rows.push_back(Cp1251(r.c_str()));
        EXPECT_EQ(Rows(*c.frame->strGrdClasses), rows);
        EXPECT_EQ(LastMessage(), c.message != nullptr ? Cp1251(c.message) : std::string());
        EXPECT_EQ(c.frame->strGrdClasses->Row(), c.selected);
        // Several cases share a placement, so its codes are cleared before the next one starts.
        c.frame->SetDataAndRefill(nullptr, nullptr);
    }
}

TEST_F(OneColumnTest, TheRepoChoiceOffersItsFourItemsInTheBuildsLanguage)
{
    struct Case
    {
        LANGID language;
        const char* caption;
        const char* prompt;
        std::vector<const char*> items;
    };
    const Case cases[] = {
        {kRussian,
         "Добавление нового элемента",
         "Выберите тип добавляемого элемента",
         {"Все классы РЕПО", "Все классы безадресного РЕПО с ЦК", "Все классы адресного РЕПО с ЦК",
          "Выбор класса из списка"}},
        {kEnglish,
         "Adding a new element",
         "Select the type of item to add",
         {"All REPO classes", "All REPO with CCP classes", "All REPO with CCP Negdeal classes",
          "Select class from list"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caption);
        UseLanguage(c.language);
        TfrmTableClassesOneColumn& frame = *frames->frmRepoClassesRestIfRecDateInTerm;
        // Empties the frame for each language. Otherwise the second round would find the
        // <ALL_REPO> of the first and refuse it as a repeat.
        frame.SetDataAndRefill(nullptr, nullptr);
        Add(frame, {Inspect<TformRadioChoice>(
                        [&](TformRadioChoice& f)
                        {
                            EXPECT_EQ(f.Caption(), Cp1251(c.caption));
                            EXPECT_EQ(f.rGrpChoice->Caption(), Cp1251(c.prompt));
                            // A failed ASSERT leaves this lambda alone, not the test. It guards
                            // the loop below from reading an item that is not there.
                            ASSERT_EQ(f.rGrpChoice->Items().Count(), 4);
                            for (int i = 0; i < 4; ++i)
                                EXPECT_EQ(f.rGrpChoice->Items().Strings(i),
                                          Cp1251(c.items[static_cast<std::size_t>(i)]));
                            // The first item is marked when the dialog opens, so OK without a
                            // choice yields <ALL_REPO>.
                            EXPECT_EQ(f.rGrpChoice->ItemIndex(), 0);
                        }),
                    Click("btnOk")});
        // The stored code is the same in both languages, only the texts offered differ.
        EXPECT_EQ(frame.strGrdClasses->Cells(0, 1), "<ALL_REPO>");
    }
}

TEST_F(OneColumnTest, ACodeIsAddedAtItsSortedPlace)
{
    TfrmTableClassesOneColumn& frame = *frames->frmTransferBoard;
    vcl::TStringList list;
    Fill(frame, list, {"C1", "C3"});
    host->classChoice = "C2";
    Add(frame, {});
    // The title the main window wrote gives way to the grid's own.
    EXPECT_EQ(Rows(*frame.strGrdClasses), (std::vector<std::string>{Cp1251("[Класс]"), "C1", "C2", "C3"}));
    // C2 goes between C1 and C3, and the selection lands on its row 2, counted with the title as
    // row 0.
    EXPECT_EQ(frame.strGrdClasses->Row(), 2);
}

// Deletes row 2, G1, under both wordings. Where groups may stand the question names the code,
// elsewhere it is a general one.
TEST_F(OneColumnTest, TheDeleteQuestionNamesTheRowWhereGroupsMayStand)
{
    struct Case
    {
        const char* name;
        TfrmTableClassesOneColumn* frame;
        int answer;
        const char* question;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"groups: named, yes", frames->frmCurrBoardsCommission, IDYES, "Удалить класс/группу G1?", {"[Классы]", "C1"}},
        {"groups: named, no",
         frames->frmCurrBoardsCommission,
         IDNO,
         "Удалить класс/группу G1?",
         {"[Классы]", "C1", "G1"}},
        {"classes only",
         frames->frmTransferBoard,
         IDYES,
         "Вы действительно хотите удалить данный класс?",
         {"[Классы]", "C1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vcl::TStringList list;
        c.frame->SetDataAndRefill(&groups, nullptr);
        // The class-only placement is bound again without groups, and the later binding is the one
        // that counts.
        if (c.frame == frames->frmTransferBoard)
            c.frame->SetDataAndRefill(nullptr, nullptr);
        Fill(*c.frame, list, {"C1", "G1"});
        c.frame->strGrdClasses->SetFocus();
        // Arguments are column, then row: row 0 is the title, row 1 is C1 and row 2 is G1.
        c.frame->strGrdClasses->FocusCell(0, 2);
        ExpectMessageBox(c.answer, "", Cp1251(c.question));
        c.frame->bBtnClassesDel->Click();
        win32ui::testing::PumpMessages();
        EXPECT_EQ(LastMessage(), Cp1251(c.question));
        std::vector<std::string> rows;
        for (const std::string& r : c.rows)
            rows.push_back(Cp1251(r.c_str()));
        EXPECT_EQ(Rows(*c.frame->strGrdClasses), rows);
        EXPECT_EQ(Joined(list), "C1,G1") << "Delete writes nothing";
        // Emptied before Leave, so that the exit finds no code to complain about and raises a box
        // nobody announced.
        Fill(*c.frame, list, {});
        Leave();
    }
}

// Fills the grid, leaves the frame and looks at three things: the message, the row selected after
// a refusal and the bound list. The check stops at the first bad code: in C2, G2, ZZ it names G2
// in row 2 and never gets to ZZ.
TEST_F(OneColumnTest, LeavingChecksEveryCodeByTheMode)
{
    struct Case
    {
        const char* name;
        TfrmTableClassesOneColumn* frame;
        std::vector<const char*> codes;
        const char* message; // null: passes
        int row;
    };
    const Case cases[] = {
        {"a REPO set where only classes stand",
         frames->frmClassesWithAccDebtTags,
         {"<ALL_REPO>", "C1"},
         "Недопустимый код класса <ALL_REPO>",
         1},
        {"REPO sets in the REPO mode",
         frames->frmRepoClassesRestIfRecDateInTerm,
         {"<ALL_NDM_REPO_CCP>", "<ALL_REPO>", "<ALL_REPO_CCP>", "C1"},
         nullptr,
         0},
        {"a set misspelt",
         frames->frmRepoClassesRestIfRecDateInTerm,
         {"<ALL_REPO>", "<ALL_REP>"},
         "Недопустимый код класса <ALL_REP>",
         2},
        {"a known group", frames->frmCurrBoardsCommission, {"C2", "G1"}, nullptr, 0},
        {"an unknown group", frames->frmCurrBoardsCommission, {"C2", "G2", "ZZ"}, "Недопустимый код класса G2", 2},
        {"a group where only classes stand",
         frames->frmClassesWithAccDebtTags,
         {"C1", "G1"},
         "Недопустимый код класса G1",
         2},
        {"classes in another case", frames->frmClassesWithAccDebtTags, {"c1", "C3"}, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vcl::TStringList list;
        for (const char* code : c.codes)
            list.Add(code);
        vcl::TStringList bound;
        // OLD occurs in no case, so the list shows plainly whether the exit wrote to it.
        bound.Add("OLD");
        c.frame->SetDataAndRefill(&groups, &bound);
        // Replaces the OLD row that the binding has just shown by the codes of the case, past the
        // frame's own Add.
        FillStringsGrid(*c.frame->strGrdClasses, &list, "T");
        // The exit check needs an exit, so the focus has to be inside the frame first.
        c.frame->strGrdClasses->SetFocus();
        win32ui::testing::PumpMessages();
        ClearMessages();
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave();
        EXPECT_EQ(LastMessage(), c.message != nullptr ? Cp1251(c.message) : std::string());
        if (c.message != nullptr)
        {
            EXPECT_EQ(c.frame->strGrdClasses->Row(), c.row);
            EXPECT_EQ(Joined(bound), "OLD") << "a failed check writes nothing";
        }
        else
        {
            // The codes are written as they stand: c1 passes for the class C1 and is stored as c1.
            EXPECT_EQ(Joined(bound), Joined(list));
        }
        // With the grid empty the second Leave has no bad code to be refused for, so the next case
        // starts with the focus outside.
        c.frame->SetDataAndRefill(nullptr, nullptr);
        Leave();
    }
}

// Typing into a cell would bring in codes past the picker and the repeat check, so the frame keeps
// the grid's editing off and the Insert key takes the same way as the Add button.
TEST_F(OneColumnTest, CodesAreNeverTypedAndInsertIsAdd)
{
    TfrmTableClassesOneColumn& frame = *frames->frmTransferBoard;
    vcl::TStringList list;
    Fill(frame, list, {"C1", "C2"});
    frame.strGrdClasses->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(frame.strGrdClasses->Options() & vcl::goEditing, 0) << "entering switches editing off";
    Type(*frame.strGrdClasses, "X");
    EXPECT_EQ(Rows(*frame.strGrdClasses), (std::vector<std::string>{Cp1251("[Классы]"), "C1", "C2"}));
    host->classChoice = "C3";
    // The title changes from "[Классы]" to "[Класс]" because Insert makes the frame rebuild the
    // rows, and C3 sorts to row 3.
    Press(*frame.strGrdClasses, VK_INSERT);
    EXPECT_EQ(Rows(*frame.strGrdClasses), (std::vector<std::string>{Cp1251("[Класс]"), "C1", "C2", "C3"}));
    EXPECT_EQ(frame.strGrdClasses->Row(), 3);
}

} // namespace
} // namespace scrivel::testing
