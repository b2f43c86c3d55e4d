// Forms as data, modal runs driven by component name, message dialogs in
// the text language.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SettingsForm.h"
#include "VclFixture.h"
#include "vcl/Clipbrd.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Input.h"
#include "win32ui/Presenter.h"

using vcl::testing::Cp1251;
using vcltest::TSettingsForm;

namespace
{

// Checks that forms built from row tables come out with the right components, texts and handlers,
// and that faulty rows are refused by name; other tests build controls in code and send them
// input. Modal tests give RunModal a callable that shows the form and a list of steps, mixing
// input with lambdas that check the state in between. Replies for message boxes and file dialogs
// are queued before the call that opens them, and what was shown is read back from a log. The text
// language, the clock and those logs live outside any form.
class FormDataTest : public vcl::testing::FormTest
{
};

TEST_F(FormDataTest, ADefinitionMakesItsComponentsAndBindsFieldsAndHandlers)
{
    auto form = std::make_unique<TSettingsForm>(vcl::Application);
    ASSERT_NE(form->Grid, nullptr);
    ASSERT_NE(form->Tree, nullptr);
    // No language is set in this test, so the Russian text is what the fixture's starting language
    // gives.
    EXPECT_EQ(form->GetText(), Cp1251("Настройки библиотеки"));
    EXPECT_EQ(form->ClientWidth(), 520);
    EXPECT_EQ(form->ClientHeight(), 330);
    // Parents and places as the rows give them.
    EXPECT_EQ(form->NameEdit->Parent(), form->EditPanel);
    EXPECT_EQ(form->EditPanel->Parent(), form->GeneralSheet);
    EXPECT_EQ(form->GeneralSheet->PageControl(), form->Pages);
    // The rectangle is left, top, right, bottom within EditPanel, so the edit is 150 wide (250 -
    // 100) and 21 high (27 - 6).
    EXPECT_EQ(form->NameEdit->BoundsRect(), vcl::TRect(100, 6, 250, 27));
    // Pages whose tabs are hidden: no tab items, the first page shown.
    EXPECT_EQ(form->Pages->PageCount(), 2);
    EXPECT_EQ(form->Pages->TabCount(), 0);
    EXPECT_EQ(form->Pages->ActivePage(), form->GeneralSheet);
    // Pages and tabs are counted apart: showing this one tab takes TabCount from 0 to 1, as
    // GeneralSheet's tab stays hidden.
    form->OtherSheet->SetTabVisible(true);
    EXPECT_EQ(form->Pages->TabCount(), 1);
    // The tree's nodes by absolute index, each with its picture.
    ASSERT_EQ(form->Tree->Items().Count(), 3);
    EXPECT_EQ(form->Images->Count(), 2);
    EXPECT_EQ(form->Tree->Items().Item(0)->Text(), Cp1251("Рынки"));
    // Parents are compared by pointer, so Item must hand back the same node object each time it is
    // asked for the same index.
    EXPECT_EQ(form->Tree->Items().Item(2)->Parent(), form->Tree->Items().Item(0));
    EXPECT_EQ(form->Tree->Items().Item(2)->ImageIndex(), 1);
    EXPECT_TRUE(form->Tree->ReadOnly());
    EXPECT_TRUE(form->Tree->RowSelect());
    EXPECT_EQ(form->Tree->ChangeDelay(), 50);
    // Properties and handlers.
    EXPECT_EQ(form->Grid->ColCount(), 3);
    EXPECT_EQ(form->Grid->RowCount(), 8);
    EXPECT_TRUE(form->Grid->Options() & vcl::goEditing);
    EXPECT_TRUE(form->OkButton->Default());
    EXPECT_EQ(form->CancelButton->ModalResult(), vcl::mrCancel);
    // The expected event is built from this very form as well as the method, so a binding to some
    // other object would not match.
    EXPECT_EQ(form->Grid->OnSelectCell, vcl::TSelectCellEvent(form.get(), &TSettingsForm::GridSelectCell));
    // The whole log is compared: a logging handler that fired while the rows were loading, say for
    // a selection or an edit, would show up as an extra line.
    EXPECT_EQ(form->log, (std::vector<std::string>{"Form.OnCreate"}));
    // The component names show in the window tree.
    EXPECT_NE(win32ui::testing::WindowTree(form->Handle()).find("Edit name=NameEdit"), std::string::npos)
        << win32ui::testing::WindowTree(form->Handle());
}

TEST_F(FormDataTest, TheTextLanguageChoosesEachTextAsTheFormIsMade)
{
    // 1033 and 1049 are the Windows language ids of US English and Russian. The setting must come
    // before the form is constructed, since the constructor picks the texts.
    vcl::SetTextLanguage(1033);
    auto english = std::make_unique<TSettingsForm>(vcl::Application);
    EXPECT_EQ(english->GetText(), "Library settings");
    EXPECT_EQ(english->OkButton->Caption(), "Accept");
    EXPECT_EQ(english->GeneralSheet->Caption(), "General");
    EXPECT_EQ(english->Tree->Items().Item(1)->Text(), "Shares");
    vcl::SetTextLanguage(1049);
    // The English form stays alive across the switch, so the last check can tell texts fixed at
    // load time from texts looked up at each read.
    auto russian = std::make_unique<TSettingsForm>(vcl::Application);
    EXPECT_EQ(russian->OkButton->Caption(), Cp1251("Принять"));
    // A form made earlier keeps its texts.
    EXPECT_EQ(english->OkButton->Caption(), "Accept");
}

// A form class of a few fields, for definitions that go wrong.
class TSmallForm : public vcl::TForm
{
public:
    // The definition is a parameter so that each faulty one can be tried on the same class. When
    // LoadForm throws, the exception leaves this constructor: C++ then runs the destructor of the
    // TForm base but not that of TSmallForm, and the caller never gets an object.
    TSmallForm(vcl::TComponent* owner, const vcl::FormDefinition& definition) : vcl::TForm(owner)
    {
        LoadForm(definition, Published());
    }
    // Rows refer to fields and handlers by name, and this table is what LoadForm is given to
    // resolve them; a member left out of it cannot be reached from a row.
    static const vcl::PublishedTable& Published();
    vcl::TButton* OkButton = nullptr;
    vcl::TEdit* Value = nullptr;
    void OkClick(vcl::TObject*) {}
    // Published, but with a key handler's signature. This lets a row name a handler that exists
    // and still does not fit OnClick.
    void ValueKey(vcl::TObject*, char&) {}
};

VCL_PUBLISH_BEGIN(TSmallForm)
VCL_FIELD(OkButton)
VCL_FIELD(Value)
VCL_HANDLER_LIST
VCL_HANDLER(OkClick)
VCL_HANDLER(ValueKey)
VCL_PUBLISH_END()

TEST_F(FormDataTest, ARowNamingWhatTheClassDoesNotKnowFailsTheLoadWithItsName)
{
    // Each array below carries one mistake. Here the button and its field are fine, but the table
    // lists OkClick and no AcceptClick.
    const vcl::FormRow missingHandler[] = {VCL_FORM("Ф", "F", 200, 100, "", "") VCL_ROW(
        TButton, OkButton, Self, 8, 8, 75, 25, "ОК", "OK", "", "OnClick=AcceptClick")};
    const vcl::FormRow missingField[] = {VCL_ROW(TButton, ApplyButton, Self, 8, 8, 75, 25, "", "", "", "")};
    const vcl::FormRow unknownClass[] = {VCL_ROW(TFancyButton, OkButton, Self, 8, 8, 75, 25, "", "", "", "")};
    // The field OkButton is a TButton pointer while the row makes a TEdit; binding it would leave
    // a pointer of the wrong type, so the load has to stop.
    const vcl::FormRow wrongClass[] = {VCL_ROW(TEdit, OkButton, Self, 8, 8, 75, 25, "", "", "", "")};
    const vcl::FormRow wrongSignature[] = {
        VCL_ROW(TButton, OkButton, Self, 8, 8, 75, 25, "", "", "", "OnClick=ValueKey")};
    const vcl::FormRow unknownProperty[] = {VCL_ROW(TEdit, Value, Self, 8, 8, 75, 21, "", "", "Colour=clRed", "")};
    // The property exists this time and only its value cannot be read as a number, so the message
    // has to quote the value.
    const vcl::FormRow badValue[] = {VCL_ROW(TEdit, Value, Self, 8, 8, 75, 21, "", "", "MaxLength=ten", "")};
    const vcl::FormRow unknownParent[] = {VCL_ROW(TEdit, Value, Panel9, 8, 8, 75, 21, "", "", "", "")};
    // The parts are fragments that the error text must contain, besides the definition's own name.
    // For wrongSignature the message must hold "wrongSignature", "ValueKey" and "OnClick"; the
    // wording around them is left free.
    struct Case
    {
        vcl::FormDefinition definition;
        std::vector<std::string> parts;
    } cases[] = {
        {vcl::Definition("missingHandler", missingHandler), {"OkButton", "AcceptClick"}},
        {vcl::Definition("missingField", missingField), {"ApplyButton", "no published field"}},
        {vcl::Definition("unknownClass", unknownClass), {"TFancyButton"}},
        {vcl::Definition("wrongClass", wrongClass), {"OkButton", "another class"}},
        {vcl::Definition("wrongSignature", wrongSignature), {"ValueKey", "OnClick"}},
        {vcl::Definition("unknownProperty", unknownProperty), {"Value", "Colour"}},
        {vcl::Definition("badValue", badValue), {"Value", "ten"}},
        {vcl::Definition("unknownParent", unknownParent), {"Panel9"}},
    };
    for (const Case& c : cases)
    {
        try
        {
            TSmallForm form(vcl::Application, c.definition);
            // Reached only when the constructor did not throw. ADD_FAILURE records the failure
            // without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.definition.file << " loaded";
        }
        catch (const vcl::EFormDefinition& e)
        {
            const std::string text = e.Message();
            EXPECT_NE(text.find(c.definition.file), std::string::npos) << text;
            for (const std::string& part : c.parts)
                EXPECT_NE(text.find(part), std::string::npos) << c.definition.file << ": " << text;
        }
    }
    // Nothing of a failed form is left behind.
    EXPECT_EQ(vcl::Application->ComponentCount(), 0);
}

TEST_F(FormDataTest, AModalRunDrivenByComponentNames)
{
    auto form = std::make_unique<TSettingsForm>(vcl::Application);
    TSettingsForm& f = *form;
    std::size_t mark = 0;
    auto since = [&]
    {
        std::vector<std::string> lines(f.log.begin() + static_cast<std::ptrdiff_t>(mark), f.log.end());
        mark = f.log.size();
        return lines;
    };
    // Must be queued before the run, because the box opens inside the modal loop when CheckButton
    // is clicked and nobody is there to answer it. Only a fragment of the text is given; the full
    // text is checked from the log after the run.
    win32ui::testing::ExpectMessageBox(IDOK, "", Cp1251("проверены"));
    // The steps run in order while ShowModal is still waiting. The first one moves the mark past
    // whatever was logged while the form opened, so the later comparisons start from the click on
    // the grid.
    const INT_PTR result = win32ui::testing::RunModal(
        [&] { return static_cast<INT_PTR>(f.ShowModal()); },
        {
            [&](HWND) { mark = f.log.size(); },
            vcl::testing::ClickCell("Grid", 2, 3),
            [&](HWND)
            {
                EXPECT_EQ(f.Grid->Col(), 2);
                EXPECT_EQ(f.Grid->Row(), 3);
                EXPECT_FALSE(f.Grid->EditorMode());
            },
            vcl::testing::TypeInto("Grid", "12"),
            [&](HWND)
            {
                EXPECT_TRUE(f.Grid->EditorMode());
                EXPECT_EQ(f.Grid->Cells(2, 3), "12");
                // Nothing has called since() after the click, so its OnSelectCell line is
                // included. Typing replaces the cell's old text and reports after each character:
                // "1", then "12".
                EXPECT_EQ(since(), (std::vector<std::string>{"Grid.OnSelectCell 2,3", "Grid.OnSetEditText 2,3 1",
                                                             "Grid.OnSetEditText 2,3 12"}));
            },
            vcl::testing::TypeIntoEditor("Grid", "5"),
            [&](HWND) { EXPECT_EQ(f.Grid->Cells(2, 3), "125"); },
            // Esc in the editor takes the text back and closes it, not the form.
            vcl::testing::PressKey("Grid.InplaceEdit", VK_ESCAPE),
            [&](HWND)
            {
                EXPECT_FALSE(f.Grid->EditorMode());
                // Escape goes back to the text from before the editor opened, not to an earlier
                // stage of typing such as "12".
                EXPECT_EQ(f.Grid->Cells(2, 3), "15,5");
                EXPECT_TRUE(f.Grid->Focused());
            },
            vcl::testing::Click("CheckButton"),
            vcl::testing::SelectNode("Tree", 2),
            [&](HWND)
            {
                // The change waits for the tree's delay on the manual clock.
                win32ui::testing::Clock().Advance(49);
            },
            [&](HWND)
            {
                // This call also uses up the lines left by the earlier steps, so the next count
                // covers only what is logged after the fiftieth millisecond.
                std::vector<std::string> lines = since();
                EXPECT_EQ(std::count(lines.begin(), lines.end(), "Tree.OnChange 2"), 0);
                win32ui::testing::Clock().Advance(1);
            },
            [&](HWND)
            {
                std::vector<std::string> lines = since();
                EXPECT_EQ(std::count(lines.begin(), lines.end(), "Tree.OnChange 2"), 1);
            },
            vcl::testing::PressKey("Tree", VK_ESCAPE),
        });
    // With no cell editor open, Escape reaches the form and ends the run with the result carried
    // by CancelButton. The same key pressed in the editor earlier only closed the editor.
    EXPECT_EQ(result, vcl::mrCancel);
    // Ending the run hides the form but does not destroy it, which is why its handle can still be
    // used here.
    EXPECT_FALSE(IsWindowVisible(f.Handle()));
    const auto boxes = win32ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Cp1251("Настройки проверены"));
    // The box's button speaks the text language.
    EXPECT_EQ(boxes[0].buttons, (std::vector<std::string>{Cp1251("ОК")}));
}

// A page control of 240 by 200 on the form with twelve sheets, more tabs
// than one row of its width holds.
vcl::TPageControl* TwelveSheetsIn(vcl::TForm& form, std::vector<vcl::TTabSheet*>& sheets)
{
    // The form is the owner of the page control and of the sheets, so the tests do not delete
    // these raw pointers; they go with the form.
    auto* pages = new vcl::TPageControl(&form);
    pages->SetParent(&form);
    pages->SetBounds(0, 0, 240, 200);
    for (int i = 0; i < 12; ++i)
    {
        auto* sheet = new vcl::TTabSheet(&form);
        // Sheets join in loop order, so sheets[i] belongs to tab i, from "Sheet number 0" to
        // "Sheet number 11". The tests rely on that match when they compare tab indexes with
        // pages.
        sheet->SetPageControl(pages);
        sheet->SetText(vcl::AnsiString("Sheet number ") + std::to_string(i).c_str());
        sheets.push_back(sheet);
    }
    return pages;
}

// A page control with more tabs than its width holds: in one row the last
// tabs lie past its edge (to be scrolled in, see below); multi-line, every
// tab is inside it, in rows, and the pages start below the last row.
TEST_F(FormDataTest, AMultiLinePageControlShowsEveryTabInsideItsWidth)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    std::vector<vcl::TTabSheet*> sheets;
    vcl::TPageControl* pages = TwelveSheetsIn(*form, sheets);
    RECT client{};
    GetClientRect(pages->Handle(), &client);
    // Asks the native tab control for the rectangle, in the page control's client coordinates. It
    // must be asked again after each change of layout, since the tabs move.
    auto tabRect = [&](int i)
    {
        RECT r{};
        EXPECT_TRUE(SendMessageA(pages->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)));
        return r;
    };
    EXPECT_FALSE(pages->MultiLine());
    EXPECT_GT(tabRect(11).right, client.right);

    // Sets the property by name and text, the form in which rows carry their properties, and the
    // result tells whether it was accepted.
    ASSERT_TRUE(pages->SetPropertyText("MultiLine", "1"));
    EXPECT_TRUE(pages->MultiLine());
    LONG lastBottom = 0;
    // The lowest edge is gathered over all the tabs, because a multi-line tab control may reorder
    // its rows and tab 11 need not be in the bottom one.
    for (int i = 0; i < 12; ++i)
    {
        const RECT r = tabRect(i);
        EXPECT_GE(r.left, client.left) << i;
        EXPECT_LE(r.right, client.right) << i;
        lastBottom = std::max(lastBottom, r.bottom);
    }
    EXPECT_GT(SendMessageA(pages->Handle(), TCM_GETROWCOUNT, 0, 0), 1);
    EXPECT_GE(sheets[0]->Top(), lastBottom);
    EXPECT_GT(sheets[0]->Height(), 0);

    pages->SetMultiLine(false);
    EXPECT_GT(tabRect(11).right, client.right);
    // lastBottom still holds the multi-line measure, so this shows that the pages moved back up
    // when the strip shrank to one row.
    EXPECT_LT(sheets[0]->Top(), lastBottom);
}

// In one row, the tabs that overflow scroll as the system's do: arrows at
// the strip's right end, the active page's tab brought into view and found
// there by a click, and the pages below the strip as before.
TEST_F(FormDataTest, AOneLinePageControlScrollsItsTabsIntoReach)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    std::vector<vcl::TTabSheet*> sheets;
    vcl::TPageControl* pages = TwelveSheetsIn(*form, sheets);
    // The native tab control scrolls by means of an up-down child window, so finding that child is
    // how the test gets at the arrows.
    HWND arrows = FindWindowExA(pages->Handle(), nullptr, UPDOWN_CLASSA, nullptr);
    ASSERT_NE(arrows, nullptr);
    EXPECT_NE(GetWindowLongA(arrows, GWL_STYLE) & WS_VISIBLE, 0);
    RECT at{};
    GetWindowRect(arrows, &at);
    // Two points are the two corners of the rectangle; the call turns them from screen into page
    // control coordinates, so they can be compared with tab rectangles.
    MapWindowPoints(nullptr, pages->Handle(), reinterpret_cast<POINT*>(&at), 2);
    auto tabRect = [&](int i)
    {
        RECT r{};
        SendMessageA(pages->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    };
    const int pagesTop = sheets[0]->Top();

    // The last page made active: its tab comes into view before the arrows.
    pages->SetActivePage(sheets[11]);
    const RECT last = tabRect(11);
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, at.left);
    // Takes the middle of the tab and asks the control which tab lies there, which proves that the
    // drawn place and the clickable place agree.
    TCHITTESTINFO hit{{(last.left + last.right) / 2, (last.top + last.bottom) / 2}, 0};
    EXPECT_EQ(SendMessageA(pages->Handle(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 11);

    // The left arrow brings the tab before the first shown in; a click on it
    // makes its page the active one.
    const RECT before = tabRect(10);
    // A quarter of the way across falls in the left half, on the left arrow: for arrows 40 wide, x
    // is 10.
    win32ui::input::ClickAt(arrows, POINT{(at.right - at.left) / 4, (at.bottom - at.top) / 2});
    win32ui::testing::PumpMessages();
    const RECT moved = tabRect(10);
    EXPECT_GT(moved.left, before.left);
    // Read after the scroll on purpose: a rectangle taken earlier would send the click to where
    // tab 9 used to be.
    const RECT shownNow = tabRect(9);
    win32ui::input::ClickAt(pages->Handle(),
                            POINT{(shownNow.left + shownNow.right) / 2, (shownNow.top + shownNow.bottom) / 2});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(pages->ActivePage(), sheets[9]);
    EXPECT_EQ(sheets[9]->Top(), pagesTop);
}

// A check box's caption wraps when its row asks for it: the window is a
// multi-line button, and back to one line when asked.
TEST_F(FormDataTest, ACheckBoxWrapsItsCaptionWhenAsked)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    auto* box = new vcl::TCheckBox(form.get());
    box->SetParent(form.get());
    EXPECT_FALSE(box->WordWrap());
    ASSERT_TRUE(box->SetPropertyText("WordWrap", "1"));
    EXPECT_TRUE(box->WordWrap());
    EXPECT_NE(GetWindowLongA(box->Handle(), GWL_STYLE) & BS_MULTILINE, 0);
    // The mark is set while the caption wraps, so the last check shows that it survives the change
    // of window style.
    box->SetChecked(true);
    EXPECT_TRUE(box->Checked());
    box->SetWordWrap(false);
    EXPECT_EQ(GetWindowLongA(box->Handle(), GWL_STYLE) & BS_MULTILINE, 0);
    EXPECT_TRUE(box->Checked());
}

TEST_F(FormDataTest, EnterOnTheFormClicksTheDefaultButton)
{
    auto form = std::make_unique<TSettingsForm>(vcl::Application);
    // The key goes to an edit, not to the button, so the form itself has to pass Enter on to its
    // default button.
    const INT_PTR result = win32ui::testing::RunModal([&] { return static_cast<INT_PTR>(form->ShowModal()); },
                                                      {vcl::testing::PressKey("NameEdit", VK_RETURN)});
    EXPECT_EQ(result, vcl::mrOk);
}

TEST_F(FormDataTest, MessageDialogsAnswerWithTheModelsResultsAndLabelTheirButtons)
{
    // The answer serves twice, as the reply queued for the box and as the value expected from
    // MessageDlg. The model's results therefore have to equal the Windows button ids.
    struct Case
    {
        LANGID language;
        vcl::TMsgDlgType type;
        vcl::TMsgDlgButtons buttons;
        int answer;
        const char* caption;
        std::vector<const char*> labels;
    } cases[] = {
        {1049, vcl::mtConfirmation, vcl::mbYesNo, IDYES, "Подтверждение", {"&Да", "&Нет"}},
        {1049, vcl::mtWarning, vcl::mbOKCancel, IDCANCEL, "Предупреждение", {"ОК", "Отмена"}},
        {1033, vcl::mtConfirmation, vcl::mbYesNoCancel, IDNO, "Confirm", {"&Yes", "&No", "Cancel"}},
        {1033, vcl::mtError, vcl::Buttons({vcl::mbOK}), IDOK, "Error", {"OK"}},
    };
    for (const Case& c : cases)
    {
        // Without clearing, the second case would find two boxes in the log and the size check
        // would fail.
        win32ui::ClearMessageBoxLog();
        vcl::SetTextLanguage(c.language);
        win32ui::testing::ExpectMessageBox(c.answer, Cp1251(c.caption));
        EXPECT_EQ(vcl::MessageDlg("?", c.type, c.buttons), c.answer);
        const auto boxes = win32ui::MessageBoxLog();
        ASSERT_EQ(boxes.size(), 1u);
        std::vector<std::string> labels;
        // The labels go through the same conversion as the captions; the English ones are plain
        // ASCII and come out unchanged.
        for (const char* l : c.labels)
            labels.push_back(Cp1251(l));
        EXPECT_EQ(boxes[0].buttons, labels) << c.caption;
    }
}

TEST_F(FormDataTest, TheOpenDialogAndTheClipboard)
{
    vcl::TOpenDialog dialog(nullptr);
    dialog.Filter = "Settings|*.ini|All files|*.*";
    dialog.Options |= vcl::ofFileMustExist;
    win32ui::testing::ExpectFileDialog("/tmp/dealer.ini", 1);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/tmp/dealer.ini");
    const auto calls = win32ui::testing::SystemDialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    // The bars become zero bytes between names and patterns. The length is given because a plain
    // literal would stop at the first zero: 9 + 6 + 10 + 4 = 29, each part counted with its own
    // zero.
    EXPECT_EQ(calls[0].filter, std::string("Settings\0*.ini\0All files\0*.*\0", 29));
    win32ui::testing::ExpectCancelledDialog();
    EXPECT_FALSE(dialog.Execute());

    vcl::Clipboard()->SetAsText(Cp1251("Ставка 5,5"));
    EXPECT_EQ(vcl::Clipboard()->AsText(), Cp1251("Ставка 5,5"));
    // The text went in as code page 1251 bytes, yet programs that ask for Unicode text must find
    // it too.
    EXPECT_TRUE(vcl::Clipboard()->HasFormat(CF_UNICODETEXT));
}

// An event takes any object with a fitting method, so this need not be a component. The object has
// to live for as long as the event may fire.
struct Raiser
{
    void Raise(vcl::TObject*) { throw vcl::Exception("raised"); }
};

TEST_F(FormDataTest, AHandlerThatRaisesEndsTheModalRunWithTheOtherWindowsBack)
{
    auto other = std::make_unique<vcl::TForm>(vcl::Application);
    other->Show();
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    auto* button = new vcl::TButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(8, 8, 75, 25);
    Raiser raiser;
    button->OnClick = vcl::TNotifyEvent(&raiser, &Raiser::Raise);
    bool raised = false;
    try
    {
        // The exception has to travel from the click handler out through ShowModal and RunModal to
        // reach the catch below.
        win32ui::testing::RunModal([&] { return form->ShowModal(); },
                                   {[&](HWND) { win32ui::input::Click(button->Handle()); }});
    }
    catch (const vcl::Exception& error)
    {
        raised = error.Message() == "raised";
    }
    EXPECT_TRUE(raised);
    // ShowModal was left by an exception here, so the windows must be enabled again on that path
    // and not just after a normal close.
    EXPECT_TRUE(IsWindowEnabled(other->Handle())) << "the run disabled it and must give it back";
}

// A form made hidden before a modal run and shown modally from inside it
// takes its clicks: the run disables the shown windows only.
TEST_F(FormDataTest, AWindowHiddenWhenAModalRunStartsWorksWhenShownModallyInsideIt)
{
    auto shown = std::make_unique<vcl::TForm>(vcl::Application);
    shown->Show();
    auto later = std::make_unique<vcl::TForm>(vcl::Application);
    auto* laterButton = new vcl::TButton(later.get());
    laterButton->SetParent(later.get());
    laterButton->SetBounds(8, 8, 75, 25);
    // The button has no handler; its modal result alone ends the inner run.
    laterButton->SetModalResult(vcl::mrOk);
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    auto* opener = new vcl::TButton(form.get());
    opener->SetParent(form.get());
    opener->SetBounds(8, 8, 75, 25);
    int laterResult = vcl::mrNone;
    struct Opener
    {
        vcl::TForm* later;
        vcl::TForm* form;
        int* result;
        // The inner ShowModal returns only when its form is closed. Setting the outer form's
        // result after that ends the outer run too, which has no other step to close it.
        void Open(vcl::TObject*)
        {
            *result = later->ShowModal();
            form->SetModalResult(vcl::mrCancel);
        }
    } handler{later.get(), form.get(), &laterResult};
    opener->OnClick = vcl::TNotifyEvent(&handler, &Opener::Open);
    // The second step runs while Open is still waiting in the inner ShowModal, so the steps have
    // to go on inside a nested modal loop.
    win32ui::testing::RunModal([&] { return form->ShowModal(); },
                               {[&](HWND)
                                {
                                    EXPECT_FALSE(IsWindowEnabled(shown->Handle()));
                                    EXPECT_TRUE(IsWindowEnabled(later->Handle()));
                                    win32ui::input::Click(opener->Handle());
                                },
                                [&](HWND) { win32ui::input::Click(laterButton->Handle()); }});
    EXPECT_EQ(laterResult, vcl::mrOk);
    EXPECT_TRUE(IsWindowEnabled(shown->Handle()));
}

struct DoubleClicks
{
    int count = 0;
    void Count(vcl::TObject*) { ++count; }
};

TEST_F(FormDataTest, ADoubleClickOnAListOrATreeFiresOnce)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    auto* list = new vcl::TListBox(form.get());
    list->SetParent(form.get());
    list->SetBounds(8, 8, 120, 80);
    list->Items().Add("A");
    auto* tree = new vcl::TTreeView(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(140, 8, 120, 80);
    tree->Items().Add(nullptr, "Root");
    form->Show();
    DoubleClicks onList;
    DoubleClicks onTree;
    list->OnDblClick = vcl::TNotifyEvent(&onList, &DoubleClicks::Count);
    tree->OnDblClick = vcl::TNotifyEvent(&onTree, &DoubleClicks::Count);
    // A double click can show up both as a mouse message to the control and as the control's own
    // notification to its parent; only one of the two may reach OnDblClick.
    win32ui::input::DoubleClickAt(list->Handle(), POINT{10, 6});
    win32ui::input::DoubleClickAt(tree->Handle(), POINT{30, 8});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(onList.count, 1);
    EXPECT_EQ(onTree.count, 1);
}

} // namespace
