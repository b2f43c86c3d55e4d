// The class library's event order on the window model: the exit chain,
// refusable and re-entrant cell selection, keys by reference, events of
// changes made in code, delegates, the grid's drawing steps, memo lines.
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SettingsForm.h"
#include "VclFixture.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/GridView.h"
#include "vcl/Spin.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Input.h"
#include "win32ui/Presenter.h"
#include "win32ui/SystemState.h"

using vcl::testing::Cp1251;
using vcltest::TSettingsForm;

namespace
{

class EventTest : public vcl::testing::FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        form = std::make_unique<TSettingsForm>(vcl::Application);
        form->Show();
        win32ui::testing::PumpMessages();
        form->log.clear();
    }
    void TearDown() override
    {
        form.reset();
        FormTest::TearDown();
    }
    // A person's click on the text of a tree node.
    void ClickNode(int index)
    {
        vcl::TTreeNode* node = form->Tree->Items().Item(index);
        RECT r{};
        TreeView_GetItemRect(form->Tree->Handle(), node->ItemId(), &r, TRUE);
        win32ui::input::ClickAt(form->Tree->Handle(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        win32ui::testing::PumpMessages();
    }
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log = form->log;
        form->log.clear();
        return log;
    }

    std::unique_ptr<TSettingsForm> form;
};

TEST_F(EventTest, FocusLeavingAPanelOnAPageRunsTheExitChainBeforeTheClick)
{
    form->NameEdit->SetFocus();
    TakeLog();
    ClickNode(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"NameEdit.OnExit", "EditPanel.OnExit", "GeneralSheet.OnExit",
                                                   "Tree.OnEnter", "Tree.OnClick"}));
    EXPECT_TRUE(form->Tree->Focused());
    // Back into the panel: nothing exits but the tree, and the page and
    // panel are entered again before the edit.
    form->NameEdit->SetFocus();
    EXPECT_TRUE(form->NameEdit->Focused());
}

// A click's handler finds the clicked node selected, whichever was before.
struct ClickedNode
{
    vcl::TTreeView* tree;
    std::vector<int> seen;
    void Click(vcl::TObject*) { seen.push_back(tree->Selected() ? tree->Selected()->AbsoluteIndex() : -1); }
};

TEST_F(EventTest, ATreeClickSeesTheClickedNodeSelected)
{
    ClickedNode clicked{form->Tree, {}};
    form->Tree->OnClick = vcl::TNotifyEvent(&clicked, &ClickedNode::Click);
    form->Tree->SetSelected(form->Tree->Items().Item(0));
    ClickNode(1);
    ClickNode(0);
    EXPECT_EQ(clicked.seen, (std::vector<int>{1, 0}));
}

TEST_F(EventTest, AnExitHandlerThatTakesTheFocusBackKeepsTheClickFromHappening)
{
    form->keepFocusInPanel = true;
    form->NameEdit->SetFocus();
    TakeLog();
    ClickNode(1);
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(log, (std::vector<std::string>{"NameEdit.OnExit", "EditPanel.OnExit"}));
    EXPECT_TRUE(form->NameEdit->Focused());
    EXPECT_NE(form->Tree->Selected(), form->Tree->Items().Item(1));
}

TEST_F(EventTest, OnSelectCellMayRefuseAndMaySelectAnotherCellItself)
{
    form->refuseCol = 2;
    form->refuseRow = 1;
    form->Grid->SetCol(2);
    EXPECT_EQ(form->Grid->Col(), 1);
    EXPECT_EQ(form->Grid->Row(), 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Grid.OnSelectCell 2,1"}));
    // A click on the refused cell keeps the current one too.
    const vcl::TRect r = form->Grid->CellRect(2, 1);
    win32ui::input::ClickAt(form->Grid->Handle(), POINT{r.Left + 5, r.Top + 5});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(form->Grid->Col(), 1);
    TakeLog();
    // Selecting from inside the handler runs it again for that cell, and
    // that cell wins.
    form->redirectFromCol = 1;
    form->redirectFromRow = 4;
    form->redirectToCol = 2;
    form->redirectToRow = 5;
    form->Grid->SetRow(4);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Grid.OnSelectCell 1,4", "Grid.OnSelectCell 2,5"}));
    EXPECT_EQ(form->Grid->Col(), 2);
    EXPECT_EQ(form->Grid->Row(), 5);
}

TEST_F(EventTest, KeysGoByReference)
{
    win32ui::ClearBeepLog();
    // Digits pass, "," becomes ".", a letter is refused with a beep.
    win32ui::input::Type(form->NameEdit->Handle(), "1x,5");
    win32ui::testing::PumpMessages();
    EXPECT_EQ(form->NameEdit->Text(), "1.5");
    EXPECT_EQ(win32ui::BeepLog(), (std::vector<UINT>{MB_ICONWARNING}));
    // OnKeyDown may clear a key: Delete does nothing then.
    struct KeyEater
    {
        std::vector<std::pair<WORD, vcl::TShiftState>> seen;
        void KeyDown(vcl::TObject*, WORD& key, vcl::TShiftState shift)
        {
            seen.emplace_back(key, shift);
            if (key == VK_DELETE)
                key = 0;
        }
    } eater;
    form->NameEdit->OnKeyDown = vcl::TKeyEvent(&eater, &KeyEater::KeyDown);
    form->NameEdit->SetSelStart(0);
    win32ui::input::PressKey(form->NameEdit->Handle(), VK_DELETE);
    win32ui::input::PressKey(form->NameEdit->Handle(), VK_END, true);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(form->NameEdit->Text(), "1.5");
    EXPECT_NE(std::find(eater.seen.begin(), eater.seen.end(), std::pair<WORD, vcl::TShiftState>{VK_END, vcl::ssShift}),
              eater.seen.end());
    EXPECT_EQ(form->NameEdit->SelLength(), 3);
}

struct Counter
{
    int clicks = 0;
    int changes = 0;
    void Click(vcl::TObject*) { ++clicks; }
    void Change(vcl::TObject*) { ++changes; }
};

TEST_F(EventTest, ChangesMadeInCodeFireTheirEventsOnlyWhenTheValueChanges)
{
    auto* group = new vcl::TRadioGroup(form.get());
    group->SetParent(form.get());
    group->SetBounds(8, 8, 120, 80);
    group->Items().Add("a");
    group->Items().Add("b");
    auto* combo = new vcl::TComboBox(form.get());
    combo->SetParent(form.get());
    combo->Items().Add("x");
    combo->Items().Add("y");
    auto* memo = new vcl::TMemo(form.get());
    memo->SetParent(form.get());
    Counter counter;
    form->Repo->OnClick = vcl::TNotifyEvent(&counter, &Counter::Click);
    group->OnClick = vcl::TNotifyEvent(&counter, &Counter::Click);
    combo->OnChange = vcl::TNotifyEvent(&counter, &Counter::Change);
    form->NameEdit->OnChange = vcl::TNotifyEvent(&counter, &Counter::Change);
    memo->OnChange = vcl::TNotifyEvent(&counter, &Counter::Change);
    struct Case
    {
        const char* what;
        std::function<void()> set;
        int clicks;
        int changes;
    } cases[] = {
        {"Checked", [&] { form->Repo->SetChecked(true); }, 1, 0},
        {"Checked again", [&] { form->Repo->SetChecked(true); }, 0, 0},
        {"Checked off", [&] { form->Repo->SetChecked(false); }, 1, 0},
        {"radio ItemIndex", [&] { group->SetItemIndex(1); }, 1, 0},
        {"radio ItemIndex again", [&] { group->SetItemIndex(1); }, 0, 0},
        {"combo ItemIndex", [&] { combo->SetItemIndex(0); }, 0, 1},
        {"combo ItemIndex again", [&] { combo->SetItemIndex(0); }, 0, 0},
        {"edit Text", [&] { form->NameEdit->SetText("abc"); }, 0, 1},
        {"edit Text again", [&] { form->NameEdit->SetText("abc"); }, 0, 0},
        {"memo Text", [&] { memo->SetText("line"); }, 0, 1},
        {"memo Text again", [&] { memo->Lines().SetText("line"); }, 0, 0},
    };
    for (const Case& c : cases)
    {
        counter = Counter{};
        c.set();
        EXPECT_EQ(counter.clicks, c.clicks) << c.what;
        EXPECT_EQ(counter.changes, c.changes) << c.what;
    }
    // A person's click on a radio button of the group: its index and one click.
    counter = Counter{};
    win32ui::input::Click(group->Buttons(0)->Handle());
    win32ui::testing::PumpMessages();
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(group->Buttons(1)->Checked());
}

TEST_F(EventTest, DelegatesCompareClearAndComeBack)
{
    Counter a, b;
    vcl::TNotifyEvent first(&a, &Counter::Click);
    EXPECT_EQ(first, vcl::TNotifyEvent(&a, &Counter::Click));
    EXPECT_FALSE(first == vcl::TNotifyEvent(&b, &Counter::Click));
    EXPECT_FALSE(first == vcl::TNotifyEvent(&a, &Counter::Change));
    // A guard saves the handler, runs without it, and puts it back.
    form->CheckButton->OnClick = first;
    const vcl::TNotifyEvent saved = form->CheckButton->OnClick;
    form->CheckButton->OnClick = nullptr;
    EXPECT_TRUE(form->CheckButton->OnClick == nullptr);
    form->CheckButton->Click();
    EXPECT_EQ(a.clicks, 0);
    form->CheckButton->OnClick = saved;
    form->CheckButton->Click();
    EXPECT_EQ(a.clicks, 1);
}

TEST_F(EventTest, TheGridsReadViewHandsOutWhatOnDrawCellDrew)
{
    vcl::GridReader view(form->Grid->Handle());
    ASSERT_TRUE(view.Valid());
    EXPECT_EQ(view.RowCount(), 8);
    EXPECT_EQ(view.FixedRows(), 1);
    EXPECT_EQ(view.CellText(1, 3), "REPO");
    // Row 3 holds REPO: its cells are shaded grey over the default fill.
    const std::vector<vcl::TDrawStep> shaded = view.CellSteps(2, 3);
    ASSERT_EQ(shaded.size(), 4u);
    EXPECT_EQ(shaded[2].kind, vcl::TDrawStep::Kind::FillRect);
    EXPECT_EQ(shaded[2].brush, RGB(192, 192, 192));
    EXPECT_EQ(shaded[2].rect, view.CellRect(2, 3));
    EXPECT_EQ(shaded[3].kind, vcl::TDrawStep::Kind::TextRect);
    EXPECT_EQ(shaded[3].text, "15,5");
    EXPECT_EQ(shaded[3].font, GetSysColor(COLOR_GRAYTEXT));
    // Another row keeps the default steps: fill and text.
    const std::vector<vcl::TDrawStep> plain = view.CellSteps(2, 2);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].brush, GetSysColor(COLOR_WINDOW));
    // A fixed cell is in the button face.
    EXPECT_EQ(view.CellSteps(1, 0).at(0).brush, GetSysColor(COLOR_BTNFACE));
    // The canvas measures on the model's metrics.
    EXPECT_EQ(form->Grid->Canvas().TextWidth("REPO"), 24);
    EXPECT_EQ(form->Grid->Canvas().TextHeight("REPO"), 13);
}

TEST_F(EventTest, GridGeometryAndScrolling)
{
    vcl::TStringGrid* g = form->Grid;
    // 100 px columns and 20 px rows with 1 px lines.
    EXPECT_EQ(g->CellRect(1, 1), vcl::TRect(101, 21, 201, 41));
    const int visible = g->VisibleRowCount();
    EXPECT_EQ(visible, (g->ClientHeight() - 21) / 21);
    g->SetRowCount(40);
    g->SetRow(30);
    EXPECT_EQ(g->TopRow(), 30 - visible + 1);
    EXPECT_EQ(g->CellRect(1, 1), vcl::TRect());
    SendMessageA(g->Handle(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(g->TopRow(), 1);
    int col = 0, row = 0;
    ASSERT_TRUE(g->MouseToCell(150, 50, col, row));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);
    // A wheel turn moves the current row unless a handler takes it.
    struct Wheel
    {
        bool take = false;
        int turns = 0;
        void Down(vcl::TObject*, vcl::TShiftState, vcl::TPoint, bool& handled)
        {
            ++turns;
            handled = take;
        }
    } wheel;
    g->OnMouseWheelDown = vcl::TMouseWheelUpDownEvent(&wheel, &Wheel::Down);
    g->SetRow(5);
    const WPARAM down = MAKEWPARAM(0, static_cast<WORD>(-120));
    SendMessageA(g->Handle(), WM_MOUSEWHEEL, down, 0);
    EXPECT_EQ(g->Row(), 6);
    wheel.take = true;
    SendMessageA(g->Handle(), WM_MOUSEWHEEL, down, 0);
    EXPECT_EQ(g->Row(), 6);
    EXPECT_EQ(wheel.turns, 2);
}

// A cell keeps its text and its object apart, wherever it was set: past
// the row and column counts, at a negative place, through the row count
// made smaller and larger again; a place never set reads empty.
TEST_F(EventTest, AGridKeepsEachCellsTextAndObjectWhereverTheyWereSet)
{
    vcl::TStringGrid* g = form->Grid;
    g->SetRowCount(3);
    vcl::TObject objects[4];
    struct Place
    {
        int col;
        int row;
    };
    const Place places[] = {{0, 0}, {7, 2}, {2, 5000}, {-1, 4}, {1, -3}};
    for (std::size_t i = 0; i < std::size(places); ++i)
    {
        g->SetCells(places[i].col, places[i].row, "t" + std::to_string(i));
        if (i < std::size(objects))
            g->SetObjects(places[i].col, places[i].row, &objects[i]);
    }
    g->SetCells(0, 0, "again"); // the text changes, the object stays
    g->SetRowCount(2);
    g->SetRowCount(6000);
    for (std::size_t i = 0; i < std::size(places); ++i)
    {
        const Place& p = places[i];
        EXPECT_EQ(g->Cells(p.col, p.row), i == 0 ? "again" : "t" + std::to_string(i)) << i;
        EXPECT_EQ(g->Objects(p.col, p.row), i < std::size(objects) ? &objects[i] : nullptr) << i;
    }
    for (const Place& never : {Place{7, 1}, Place{7, 3}, Place{8, 0}, Place{2, 4999}, Place{-1, 3}, Place{-2, -2}})
    {
        EXPECT_EQ(g->Cells(never.col, never.row), "") << never.col << "," << never.row;
        EXPECT_EQ(g->Objects(never.col, never.row), nullptr) << never.col << "," << never.row;
    }
}

// A column's cells set at once are those set one by one: from the row
// given down, the rows above and the row count kept, past the row count
// and at a negative place too; the open editor of a cell among them shows
// its new text. The widest text counts only the rows there are.
TEST_F(EventTest, AColumnsCellsSetAtOnceAndItsWidestText)
{
    auto* g = new vcl::TStringGrid(form.get());
    g->SetParent(form.get());
    g->SetBounds(8, 8, 300, 200);
    g->SetOptions(g->Options() | vcl::goEditing);
    g->SetRowCount(5);
    g->SetCells(1, 0, "title");
    g->SetCells(1, 4, "old");
    ASSERT_TRUE(g->FocusCell(1, 2));
    g->SetEditorMode(true);
    ASSERT_TRUE(g->EditorMode());
    g->SetColumnCells(1, 1, {"a", "bbbbbb", "", "dd"});
    EXPECT_EQ(g->RowCount(), 5);
    const std::vector<vcl::AnsiString> column = {"title", "a", "bbbbbb", "", "dd"};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(g->Cells(1, row), column[static_cast<std::size_t>(row)]) << row;
    ASSERT_NE(g->InplaceEditor(), nullptr);
    EXPECT_EQ(g->InplaceEditor()->GetText(), "bbbbbb");
    g->SetEditorMode(false);

    g->SetColumnCells(1, 3, {"x"});
    EXPECT_EQ(g->Cells(1, 3), "x");
    EXPECT_EQ(g->Cells(1, 4), "dd");
    g->SetColumnCells(2, 4, {"p", "a text past the row count"});
    EXPECT_EQ(g->Cells(2, 4), "p");
    EXPECT_EQ(g->Cells(2, 5), "a text past the row count");
    EXPECT_EQ(g->Cells(2, 3), "");
    g->SetColumnCells(-1, 1, {"m", "n"});
    EXPECT_EQ(g->Cells(-1, 1), "m");
    EXPECT_EQ(g->Cells(-1, 2), "n");
    g->SetColumnCells(0, 0, {});
    EXPECT_EQ(g->Cells(0, 0), "");

    vcl::TCanvas& canvas = g->Canvas();
    EXPECT_EQ(g->WidestColumnText(1, canvas), canvas.TextWidth("bbbbbb"));
    EXPECT_EQ(g->WidestColumnText(2, canvas), canvas.TextWidth("p"));
    g->SetRowCount(6);
    EXPECT_EQ(g->WidestColumnText(2, canvas), canvas.TextWidth("a text past the row count"));
    EXPECT_EQ(g->WidestColumnText(0, canvas), 0);
    EXPECT_EQ(g->WidestColumnText(9, canvas), 0);
    EXPECT_EQ(g->WidestColumnText(-1, canvas), canvas.TextWidth("m"));
}

TEST_F(EventTest, AMemoWithWordWrapReadsTheWrappedLines)
{
    auto* memo = new vcl::TMemo(form.get());
    memo->SetParent(form.get());
    // 60 px less the 3D border leave 56 px, less the font's margins of 2 px
    // each side 52 px: eight characters of 6 px, so "aaaa bbbb" does not fit.
    memo->SetBounds(0, 0, 60, 60);
    memo->SetText("aaaa bbbb cccc");
    EXPECT_EQ(memo->Lines().Count(), 3);
    EXPECT_EQ(memo->Lines().Strings(1), "bbbb ");
    memo->SetWordWrap(false);
    EXPECT_EQ(memo->Lines().Count(), 1);
}

TEST_F(EventTest, ASpinEditKeepsItsNumberInRange)
{
    auto* spin = new vcl::TSpinEdit(form.get());
    spin->SetParent(form->EditPanel);
    spin->SetBounds(260, 6, 60, 21);
    spin->SetMinValue(1);
    spin->SetMaxValue(10);
    spin->SetValue(12);
    EXPECT_EQ(spin->Value(), 10);
    spin->SetFocus();
    win32ui::input::PressKey(spin->Handle(), VK_DOWN);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(spin->Text(), "9");
}

} // namespace

namespace
{

struct FormEvents
{
    std::vector<std::string> log;
    vcl::TCloseAction action = vcl::caHide;
    void Show(vcl::TObject*) { log.push_back("OnShow"); }
    void Activate(vcl::TObject*) { log.push_back("OnActivate"); }
    void Resize(vcl::TObject*) { log.push_back("OnResize"); }
    void Close(vcl::TObject*, vcl::TCloseAction& a)
    {
        log.push_back("OnClose");
        a = action;
    }
    void Move(vcl::TObject*, vcl::TShiftState, int x, int y)
    {
        log.push_back("OnMouseMove " + std::to_string(x) + "," + std::to_string(y));
    }
};

class FormEventTest : public vcl::testing::FormTest
{
};

// A form whose amount edit, in a panel, checks its value when the focus
// leaves it, as the settings pages do: the check shows a box and, when it
// refuses, may first show the place of the fault (another control takes the
// focus) and then takes the focus back.
struct CheckedForm
{
    enum class Check
    {
        Refuses,
        RefusesAfterShowingThePlace,
        Warns,
        WarnsAfterShowingThePlace
    };

    CheckedForm()
    {
        form = std::make_unique<vcl::TForm>(vcl::Application);
        form->SetClientWidth(320);
        form->SetClientHeight(120);
        panel = new vcl::TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(0, 0, 320, 40);
        amount = new vcl::TEdit(panel);
        amount->SetParent(panel);
        amount->SetBounds(10, 10, 100, 21);
        other = new vcl::TEdit(form.get());
        other->SetParent(form.get());
        other->SetBounds(10, 50, 100, 21);
        place = new vcl::TEdit(form.get());
        place->SetParent(form.get());
        place->SetBounds(10, 80, 100, 21);
        amount->OnExit = vcl::TNotifyEvent(this, &CheckedForm::AmountExit);
        panel->OnExit = vcl::TNotifyEvent(this, &CheckedForm::PanelExit);
        other->OnEnter = vcl::TNotifyEvent(this, &CheckedForm::OtherEnter);
        other->OnExit = vcl::TNotifyEvent(this, &CheckedForm::OtherExit);
        place->OnEnter = vcl::TNotifyEvent(this, &CheckedForm::PlaceEnter);
        place->OnExit = vcl::TNotifyEvent(this, &CheckedForm::PlaceExit);
    }

    std::string NameOf(const vcl::TWinControl* c) const
    {
        return c == amount ? "amount" : c == other ? "other" : c == place ? "place" : c == nullptr ? "none" : "?";
    }
    void AmountExit(vcl::TObject*)
    {
        log.push_back("amount.OnExit, active " + NameOf(form->ActiveControl()) + ", focused " +
                      NameOf(form->FocusedControl()));
        // A model that runs the check again and again still ends the test.
        if (++checks > 3)
            return;
        vcl::ShowMessage("Bad amount");
        if (check == Check::Warns)
            return;
        if (check == Check::RefusesAfterShowingThePlace || check == Check::WarnsAfterShowingThePlace)
            place->SetFocus();
        if (check == Check::WarnsAfterShowingThePlace)
            other->SetFocus();
        else
            amount->SetFocus();
    }
    void PanelExit(vcl::TObject*) { log.push_back("panel.OnExit"); }
    void OtherEnter(vcl::TObject*) { log.push_back("other.OnEnter"); }
    void OtherExit(vcl::TObject*) { log.push_back("other.OnExit"); }
    void PlaceEnter(vcl::TObject*) { log.push_back("place.OnEnter"); }
    void PlaceExit(vcl::TObject*) { log.push_back("place.OnExit"); }

    std::unique_ptr<vcl::TForm> form;
    vcl::TPanel* panel = nullptr;
    vcl::TEdit* amount = nullptr;
    vcl::TEdit* other = nullptr;
    vcl::TEdit* place = nullptr;
    Check check = Check::Refuses;
    int checks = 0;
    std::vector<std::string> log;
};

// The control the focus goes to is the form's active control before the
// exit checks of the one left run: a box shown by a check hands the focus
// back to it, not to the control being checked, so the check is not run
// again by the focus coming back or by the next move of it.
TEST_F(FormEventTest, AnExitCheckShowingABoxRunsOnceWithTheControlTheFocusWentToActive)
{
    using Check = CheckedForm::Check;
    const std::string during = "amount.OnExit, active other, focused other";
    struct Case
    {
        const char* name;
        Check check;
        std::vector<std::string> log;
        const char* focusAfter;
    } cases[] = {
        {"refuses", Check::Refuses, {during}, "amount"},
        {"refuses after showing the place",
         Check::RefusesAfterShowingThePlace,
         {during, "panel.OnExit", "place.OnEnter", "place.OnExit"},
         "amount"},
        // A check that only warns lets the focus go where the person sent it.
        {"warns", Check::Warns, {during, "panel.OnExit", "other.OnEnter"}, "other"},
        // The focus reaching the control it went to once more, after another
        // one, runs the chains from where they are.
        {"warns after showing the place",
         Check::WarnsAfterShowingThePlace,
         {during, "panel.OnExit", "place.OnEnter", "place.OnExit", "other.OnEnter"},
         "other"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CheckedForm f;
        f.check = c.check;
        f.form->Show();
        f.amount->SetFocus();
        win32ui::testing::PumpMessages();
        f.log.clear();
        win32ui::ClearMessageBoxLog();
        win32ui::testing::ExpectMessageBox(IDOK, "", "Bad amount");
        win32ui::input::ClickAt(f.other->Handle(), POINT{5, 5});
        win32ui::testing::PumpMessages();
        EXPECT_EQ(f.checks, 1);
        EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
        EXPECT_EQ(f.log, c.log);
        EXPECT_EQ(f.NameOf(dynamic_cast<vcl::TWinControl*>(vcl::TControl::FromHandle(GetFocus()))), c.focusAfter);
        EXPECT_EQ(f.NameOf(f.form->ActiveControl()), c.focusAfter);
        // Coming back to the form gives the focus to where it was.
        win32ui::testing::ExpectMessageBox(IDOK, "", "Again");
        vcl::ShowMessage("Again");
        EXPECT_EQ(f.NameOf(dynamic_cast<vcl::TWinControl*>(vcl::TControl::FromHandle(GetFocus()))), c.focusAfter);
        EXPECT_EQ(f.checks, 1);
    }
}

// What a button's click and a grid's key handler saw.
struct CancelSide
{
    int clicks = 0;
    void Click(vcl::TObject*) { ++clicks; }
    // A grid's own Esc rule (a page's: the cell set to its default), the key
    // taken.
    void GridKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState)
    {
        auto* grid = static_cast<vcl::TStringGrid*>(sender);
        if (key == VK_ESCAPE && grid->EditorMode())
        {
            grid->SetCells(grid->Col(), grid->Row(), "");
            key = 0;
        }
    }
};

// The form's cancel button takes a click without the exit chain: no check
// of the control left holds a person who leaves by Cancel. The checks run,
// once, when the focus goes on from the button to another control.
TEST_F(FormEventTest, TheCancelButtonIsClickedWithNoExitCheckAndTheChecksRunWhenTheFocusGoesOn)
{
    CheckedForm f;
    auto* cancel = new vcl::TButton(f.form.get());
    cancel->SetParent(f.form.get());
    cancel->SetBounds(200, 80, 75, 25);
    cancel->SetCancel(true);
    CancelSide side;
    cancel->OnClick = vcl::TNotifyEvent(&side, &CancelSide::Click);
    f.form->Show();
    f.amount->SetFocus();
    win32ui::testing::PumpMessages();
    f.log.clear();
    win32ui::ClearMessageBoxLog();
    win32ui::input::ClickAt(cancel->Handle(), POINT{5, 5});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(side.clicks, 1);
    EXPECT_EQ(f.checks, 0);
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    win32ui::testing::ExpectMessageBox(IDOK, "", "Bad amount");
    win32ui::input::ClickAt(f.other->Handle(), POINT{5, 5});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(f.checks, 1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"amount.OnExit, active other, focused other"}));
    EXPECT_EQ(f.NameOf(f.form->ActiveControl()), "amount");
}

// Esc in a grid's in-place editor closes the editor even when the grid's
// own handler takes the key; the next Esc is the form's and clicks its
// cancel button.
TEST_F(FormEventTest, AGridsEscClosesItsEditorAndTheNextEscIsTheCancelButtons)
{
    for (const bool handled : {false, true})
    {
        SCOPED_TRACE(handled ? "the grid's handler takes Esc" : "the grid takes the edit back");
        auto form = std::make_unique<vcl::TForm>(vcl::Application);
        form->SetBounds(0, 0, 400, 300);
        auto* grid = new vcl::TStringGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(8, 8, 300, 200);
        grid->SetOptions(grid->Options() | vcl::goEditing);
        grid->SetColCount(2);
        grid->SetRowCount(3);
        grid->SetCells(1, 1, "5000");
        auto* cancel = new vcl::TButton(form.get());
        cancel->SetParent(form.get());
        cancel->SetBounds(8, 240, 75, 25);
        cancel->SetCancel(true);
        CancelSide side;
        cancel->OnClick = vcl::TNotifyEvent(&side, &CancelSide::Click);
        if (handled)
            grid->OnKeyDown = vcl::TKeyEvent(&side, &CancelSide::GridKeyDown);
        form->Show();
        grid->SetFocus();
        ASSERT_TRUE(grid->FocusCell(1, 1));
        grid->SetEditorMode(true);
        ASSERT_TRUE(grid->EditorMode());
        win32ui::input::PressKey(GetFocus(), VK_ESCAPE);
        win32ui::testing::PumpMessages();
        EXPECT_FALSE(grid->EditorMode());
        EXPECT_EQ(grid->Cells(1, 1), handled ? "" : "5000");
        EXPECT_EQ(side.clicks, 0);
        win32ui::input::PressKey(GetFocus(), VK_ESCAPE);
        win32ui::testing::PumpMessages();
        EXPECT_EQ(side.clicks, 1);
    }
}

TEST_F(FormEventTest, ShowingResizingAndClosingAForm)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    FormEvents events;
    form->OnShow = vcl::TNotifyEvent(&events, &FormEvents::Show);
    form->OnActivate = vcl::TNotifyEvent(&events, &FormEvents::Activate);
    form->OnResize = vcl::TNotifyEvent(&events, &FormEvents::Resize);
    form->OnClose = vcl::TCloseEvent(&events, &FormEvents::Close);
    form->OnMouseMove = vcl::TMouseMoveEvent(&events, &FormEvents::Move);
    form->Show();
    EXPECT_EQ(events.log, (std::vector<std::string>{"OnShow", "OnActivate"}));
    EXPECT_EQ(GetWindow(form->Handle(), GW_OWNER), vcl::Application->Handle());
    events.log.clear();
    form->SetClientWidth(300);
    win32ui::input::MoveMouse(form->Handle(), POINT{10, 20});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(events.log, (std::vector<std::string>{"OnResize", "OnMouseMove 10,20"}));
    EXPECT_EQ(form->ClientWidth(), 300);
    // caNone keeps the form; caHide hides it.
    events.log.clear();
    events.action = vcl::caNone;
    SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    events.action = vcl::caHide;
    form->Close();
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(events.log, (std::vector<std::string>{"OnClose", "OnClose"}));
}

TEST_F(FormEventTest, AControlsColoursReachItsParentsCtlColorAnswer)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    auto* edit = new vcl::TEdit(form.get());
    edit->SetParent(form.get());
    auto* plain = new vcl::TEdit(form.get());
    plain->SetParent(form.get());
    edit->SetColor(vcl::clInfoBk);
    edit->Font().SetColor(vcl::clRed);
    HDC dc = GetDC(edit->Handle());
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(form->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(edit->Handle())));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_INFOBK));
    ReleaseDC(edit->Handle(), dc);
    // A control in its class's own colours gets the system's answer.
    HDC other = GetDC(plain->Handle());
    const auto wp = reinterpret_cast<WPARAM>(other);
    const auto lp = reinterpret_cast<LPARAM>(plain->Handle());
    EXPECT_EQ(SendMessageA(form->Handle(), WM_CTLCOLOREDIT, wp, lp),
              DefWindowProcA(form->Handle(), WM_CTLCOLOREDIT, wp, lp));
    ReleaseDC(plain->Handle(), other);
}

TEST_F(FormEventTest, AListViewKeepsItsItemsData)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    auto* view = new vcl::TListView(form.get());
    view->SetParent(form.get());
    view->SetBounds(0, 0, 200, 100);
    view->AddColumn("Code", 80);
    view->AddColumn("Name", 100);
    int first = 1, second = 2;
    vcl::TListItem* a = view->AddItem("SBER", &first);
    view->AddItem("GAZP", &second)->SetSubItem(0, "Gazprom");
    a->SetSubItem(0, "Sberbank");
    view->SetItemIndex(1);
    EXPECT_EQ(view->ItemIndex(), 1);
    EXPECT_EQ(view->Selected()->Data(), &second);
    char text[32] = {};
    LVITEMA item{};
    item.iSubItem = 1;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(view->Handle(), LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "Sberbank");
}

} // namespace

namespace
{

class PickerTest : public vcl::testing::FormTest
{
};

TEST_F(PickerTest, ADateTimePickerKeepsItsValueAndTellsChangesOnce)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    auto* picker = new vcl::TDateTimePicker(form.get());
    picker->SetParent(form.get());
    Counter counter;
    picker->OnChange = vcl::TNotifyEvent(&counter, &Counter::Change);
    const vcl::TDateTime value = vcl::EncodeDate(2026, 12, 28) + vcl::EncodeTime(14, 30, 5, 0);
    picker->SetDateTime(value);
    EXPECT_DOUBLE_EQ(picker->DateTime(), value);
    EXPECT_DOUBLE_EQ(picker->Date(), vcl::EncodeDate(2026, 12, 28));
    picker->SetDateTime(value);
    EXPECT_EQ(counter.changes, 1);
}

} // namespace

namespace
{

class ControlStateTest : public vcl::testing::FormTest
{
};

TEST_F(ControlStateTest, CombosCarryAnObjectPerItemAndCheckBoxesAGreyedState)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    auto* combo = new vcl::TComboBox(form.get());
    combo->SetParent(form.get());
    combo->SetStyle(vcl::csDropDownList);
    vcl::TObject first, second;
    combo->Items().AddObject("REPO", &first);
    combo->Items().AddObject("SPOT", &second);
    combo->SetText("SPOT");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Items().Objects(combo->ItemIndex()), &second);
    combo->Items().SetStrings(1, "SWAP");
    EXPECT_EQ(combo->Items().Objects(1), &second);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "SWAP");

    auto* box = new vcl::TCheckBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(8, 40, 120, 17);
    box->SetAllowGrayed(true);
    box->SetState(vcl::cbGrayed);
    EXPECT_EQ(box->State(), vcl::cbGrayed);
    EXPECT_FALSE(box->Checked());
    // A person's clicks go round the three states.
    form->Show();
    win32ui::input::Click(box->Handle());
    win32ui::testing::PumpMessages();
    EXPECT_EQ(box->State(), vcl::cbUnchecked);
}

// A person's click on a combo box drops its list, and the list shows as
// many items as the combo box's drop-down count allows, however tall the
// field was made: a list of one row with a scroll bar hides the choices.
TEST_F(ControlStateTest, AClickDropsAComboListOfItsDropDownCount)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetBounds(0, 0, 300, 200);
    struct Case
    {
        vcl::TComboBoxStyle style;
        int items;
        int dropDownCount;
        int rowsShown;
    } cases[] = {
        {vcl::csDropDownList, 2, 8, 2}, {vcl::csDropDownList, 20, 8, 8}, {vcl::csDropDownList, 20, 3, 3},
        {vcl::csDropDown, 5, 8, 5},     {vcl::csDropDownList, 0, 8, 1},
    };
    form->Show();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", " << c.items << " items, count "
                                        << c.dropDownCount);
        auto* combo = new vcl::TComboBox(form.get());
        combo->SetParent(form.get());
        combo->SetStyle(c.style);
        combo->SetBounds(8, 8, 140, 21);
        combo->SetDropDownCount(c.dropDownCount);
        for (int i = 0; i < c.items; ++i)
            combo->Items().Add(("item " + std::to_string(i)).c_str());
        // The style set after the window was made: a drop-down list has no
        // edit of its own to take the focus and the keys.
        EXPECT_EQ(FindWindowExA(combo->Handle(), nullptr, "Edit", nullptr) != nullptr, c.style != vcl::csDropDownList);
        RECT field{};
        GetClientRect(combo->Handle(), &field);
        // On the drop button: an editable combo box drops there only.
        win32ui::input::ClickAt(combo->Handle(), POINT{field.right - 4, field.bottom / 2});
        win32ui::testing::PumpMessages();
        EXPECT_TRUE(combo->DroppedDown());
        HWND list = FindWindowExA(nullptr, nullptr, "ComboLBox", nullptr);
        while (list != nullptr && !IsWindowVisible(list))
            list = FindWindowExA(nullptr, list, "ComboLBox", nullptr);
        ASSERT_NE(list, nullptr);
        const int row = static_cast<int>(SendMessageA(combo->Handle(), CB_GETITEMHEIGHT, 0, 0));
        RECT inside{};
        GetClientRect(list, &inside);
        EXPECT_GE(inside.bottom, c.rowsShown * row);
        EXPECT_LT(inside.bottom, (c.rowsShown + 1) * row);
        combo->SetDroppedDown(false);
        delete combo;
    }
}

TEST_F(ControlStateTest, TabMovesToTheNextControlAndTheApplicationsBoxIsTheModels)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    auto* a = new vcl::TEdit(form.get());
    a->SetParent(form.get());
    a->SetBounds(8, 8, 100, 21);
    auto* panel = new vcl::TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(8, 40, 200, 40);
    auto* b = new vcl::TEdit(form.get());
    b->SetParent(panel);
    b->SetBounds(8, 8, 100, 21);
    form->Show();
    a->SetFocus();
    win32ui::input::PressKey(a->Handle(), VK_TAB);
    win32ui::testing::PumpMessages();
    EXPECT_TRUE(b->Focused());

    win32ui::testing::ExpectMessageBox(IDNO, "Export", "Replace");
    EXPECT_EQ(vcl::Application->MessageBox("Replace the file?", "Export", MB_YESNO), IDNO);
}

} // namespace

// An up-down's changing event tells which arrow was pressed before the
// position moves.
struct UpDownSteps
{
    vcl::TUpDown* upDown;
    std::vector<std::pair<int, int>> seen; // delta, position
    void Changing(vcl::TObject*) { seen.emplace_back(upDown->ChangingDelta(), upDown->Position()); }
};

TEST_F(EventTest, AnUpDownTellsTheStepOfTheArrowPressed)
{
    auto* upDown = new vcl::TUpDown(form.get());
    upDown->SetParent(form.get());
    upDown->SetBounds(300, 300, 20, 40);
    upDown->SetMin(-10);
    upDown->SetMax(10);
    UpDownSteps steps{upDown, {}};
    upDown->OnChangingPosition = vcl::TNotifyEvent(&steps, &UpDownSteps::Changing);
    win32ui::testing::PumpMessages();
    win32ui::input::ClickAt(upDown->Handle(), POINT{10, 5});
    win32ui::testing::PumpMessages();
    win32ui::input::ClickAt(upDown->Handle(), POINT{10, 35});
    win32ui::testing::PumpMessages();
    win32ui::input::ClickAt(upDown->Handle(), POINT{10, 35});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(steps.seen, (std::vector<std::pair<int, int>>{{1, 0}, {-1, 1}, {-1, 0}}));
    EXPECT_EQ(upDown->Position(), -1);
}
