// Tab and Shift+Tab on a form: the controls in the order they were made
// unless a tab order is set, each container's own after it, only shown and
// enabled tab stops taken, round the end; the focus of a form first shown
// on the first of them. Tab in a grid cell being edited.
#include <memory>
#include <string>
#include <vector>

#include "VclFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Input.h"

namespace
{

class TTabForm : public vcl::TForm
{
public:
    explicit TTabForm(vcl::TComponent* owner) : vcl::TForm(owner)
    {
        static const vcl::FormRow rows[] = {
#include "TabForm.def"
        };
        LoadForm(vcl::Definition("TabForm.def", rows), Published());
        InnerOff->SetEnabled(false);
    }
    static const vcl::PublishedTable& Published();

    vcl::TEdit* First = nullptr;
    vcl::TPanel* Holder = nullptr;
    vcl::TEdit* Inner = nullptr;
    vcl::TEdit* InnerOff = nullptr;
    vcl::TEdit* Hidden = nullptr;
    vcl::TButton* Next = nullptr;
    vcl::TEdit* Leading = nullptr;
};

VCL_PUBLISH_BEGIN(TTabForm)
VCL_FIELD(First)
VCL_FIELD(Holder)
VCL_FIELD(Inner)
VCL_FIELD(InnerOff)
VCL_FIELD(Hidden)
VCL_FIELD(Next)
VCL_FIELD(Leading)
VCL_HANDLER_LIST
VCL_PUBLISH_END()

class TabOrderTest : public vcl::testing::FormTest
{
protected:
    // The name of the control that has the focus after each key, Tab or
    // (backward) Shift+Tab, pressed where the focus is.
    static std::vector<std::string> Walk(int keys, bool backward)
    {
        std::vector<std::string> names;
        for (int i = 0; i < keys; ++i)
        {
            win32ui::input::PressKey(GetFocus(), VK_TAB, backward);
            win32ui::testing::PumpMessages();
            vcl::TControl* focused = vcl::TControl::FromHandle(GetFocus());
            names.push_back(focused != nullptr ? std::string(focused->Name().c_str()) : "?");
        }
        return names;
    }
};

TEST_F(TabOrderTest, TabGoesInTheOrderTheControlsWereMadeIntoContainersAndRoundTheEnd)
{
    auto form = std::make_unique<TTabForm>(vcl::Application);
    EXPECT_EQ(form->First->TabOrder(), 1);
    EXPECT_EQ(form->Leading->TabOrder(), 0);
    EXPECT_EQ(form->Inner->TabOrder(), 0);
    EXPECT_EQ(form->InnerOff->TabOrder(), 1);
    form->Show();
    win32ui::testing::PumpMessages();
    // The first tab stop takes the focus of a form first shown.
    ASSERT_TRUE(form->Leading->Focused()) << win32ui::testing::WindowTree(form->Handle());
    EXPECT_EQ(Walk(5, false), (std::vector<std::string>{"First", "Inner", "Next", "Leading", "First"}));
    EXPECT_EQ(Walk(4, true), (std::vector<std::string>{"Leading", "Next", "Inner", "First"}));
}

TEST_F(TabOrderTest, ATabOrderSetLaterAndAControlShownAgainCount)
{
    auto form = std::make_unique<TTabForm>(vcl::Application);
    form->Show();
    form->Hidden->Show();
    form->InnerOff->SetEnabled(true);
    // Out of range: the end.
    form->First->SetTabOrder(99);
    EXPECT_EQ(form->First->TabOrder(), 4);
    form->Leading->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Walk(6, false), (std::vector<std::string>{"Inner", "InnerOff", "Hidden", "Next", "First", "Leading"}));
    // A control in a disabled container takes no focus.
    form->Holder->SetEnabled(false);
    EXPECT_EQ(Walk(2, false), (std::vector<std::string>{"Hidden", "Next"}));
}

// Tab typed into a cell being edited: a grid that moves between cells by
// Tab goes to the next cell; one that does not leaves Tab to the form, as
// on the grid itself: the editor closes on the text typed and the focus
// goes on to the next control, so what is typed next is not added to the
// cell.
TEST_F(TabOrderTest, TabInACellBeingEditedMovesToTheNextCellOnlyInAGridThatTakesTabs)
{
    struct Case
    {
        bool tabs;
        std::string focused;
        int col;
        bool editing;
    };
    for (const Case& c : {Case{false, "Leading", 1, false}, Case{true, "Cells", 2, false}})
    {
        auto form = std::make_unique<TTabForm>(vcl::Application);
        auto* grid = new vcl::TStringGrid(form.get());
        grid->SetName("Cells");
        grid->SetParent(form.get());
        grid->SetBounds(8, 170, 300, 100);
        grid->SetColCount(3);
        grid->SetRowCount(2);
        grid->SetOptions(grid->Options() | vcl::goEditing | (c.tabs ? vcl::goTabs : 0));
        form->Show();
        win32ui::testing::PumpMessages();
        grid->SetFocus();
        ASSERT_TRUE(grid->FocusCell(1, 1));
        grid->SetEditorMode(true);
        ASSERT_TRUE(grid->EditorMode());
        win32ui::input::Type(GetFocus(), "12");
        win32ui::testing::PumpMessages();
        // The grid is the last control made: past it the form goes round
        // to the first tab stop.
        EXPECT_EQ(Walk(1, false), std::vector<std::string>{c.focused}) << c.tabs;
        EXPECT_EQ(grid->Col(), c.col) << c.tabs;
        EXPECT_EQ(grid->EditorMode(), c.editing) << c.tabs;
        EXPECT_EQ(grid->Cells(1, 1), "12") << c.tabs;
        win32ui::input::Type(GetFocus(), "3");
        win32ui::testing::PumpMessages();
        EXPECT_EQ(grid->Cells(1, 1), "12") << c.tabs;
    }
}

// Tab into a one-line edit selects its text, as the system's dialogs do, so
// that what a person types replaces the value instead of going before it;
// a memo keeps its lines and the caret where they were.
TEST_F(TabOrderTest, TabIntoAnEditSelectsItsTextSoTypingReplacesIt)
{
    auto form = std::make_unique<TTabForm>(vcl::Application);
    auto* memo = new vcl::TMemo(form.get());
    memo->SetName("Notes");
    memo->SetParent(form.get());
    memo->SetBounds(8, 170, 200, 60);
    form->Show();
    win32ui::testing::PumpMessages();
    form->First->SetText("12");
    memo->SetText("A1, B2");
    form->Leading->SetFocus();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(Walk(1, false), std::vector<std::string>{"First"});
    win32ui::input::Type(GetFocus(), "7");
    win32ui::testing::PumpMessages();
    EXPECT_EQ(form->First->Text(), "7");
    // The memo is the last control made.
    form->Next->SetFocus();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(Walk(1, false), std::vector<std::string>{"Notes"});
    win32ui::input::Type(GetFocus(), "C3");
    win32ui::testing::PumpMessages();
    EXPECT_NE(memo->Text().find("A1, B2"), std::string::npos) << memo->Text();
}

} // namespace
