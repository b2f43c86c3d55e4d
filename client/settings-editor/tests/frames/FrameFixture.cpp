/*
 * Builds the surroundings of a frame test, a recording host with three classes, the editor window
 * and a form with the frames, and takes them down in reverse order. The helpers drive a grid by
 * focus, keys and clicks and then pump messages, so that a test sees the grid after its handlers
 * have run. Keys go to the in-place editor while it is open and to the grid otherwise.
 */
#include "FrameFixture.h"

#include "PageSteps.h"

namespace scrivel::testing
{
// These names are the input of TestFormDefine.h and must be defined before it is included.
#define TEST_FORM TFrameTestForm
#define TEST_FORM_FIELDS "frames/FrameTestFormFields.def"
#define TEST_FORM_ROWS "frames/FrameTestForm.def"
#include "TestFormDefine.h"

void FrameTest::SetUp()
{
    DialogTest::SetUp();
    UsePointSeparator();
    // Installed before CreateEditorWindow is called, so that the window made there can be the
    // recording one.
    TRecordingEditorWindow::Install();
    RegisterFrameClasses();
    host = std::make_unique<RecordingHost>();
    host->AddClasses({"C1", "C2", "EQBR"});
    ASSERT_TRUE(host->RegisterAndLoadClasses());
    ASSERT_NE(CreateEditorWindow(vcl::Application), nullptr);
    form = std::make_unique<TFrameTestForm>(vcl::Application);
    form->Show();
    win32ui::testing::PumpMessages();
}

void FrameTest::TearDown()
{
    form.reset();
    DestroyEditorWindow();
    // A queued answer left over fails the test here, so ExpectMessageBox also checks that the box
    // was really shown.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "message boxes expected but not shown";
    host.reset();
    DialogTest::TearDown();
}

std::vector<std::string> FrameTest::Rows(const vcl::TStringGrid& grid)
{
    return GridRowTexts(grid);
}

namespace
{

HWND KeyTarget(vcl::TStringGrid& grid)
{
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        return grid.InplaceEditor()->Handle();
    return grid.Handle();
}

} // namespace

void FrameTest::Press(vcl::TStringGrid& grid, UINT vk)
{
    win32ui::input::PressKey(KeyTarget(grid), vk);
    win32ui::testing::PumpMessages();
}

void FrameTest::Type(vcl::TStringGrid& grid, const std::string& text)
{
    // The target is chosen once, before the first character, and gets the whole text.
    win32ui::input::Type(KeyTarget(grid), text);
    win32ui::testing::PumpMessages();
}

void FrameTest::Edit(vcl::TStringGrid& grid, int col, int row)
{
    if (grid.CanFocus())
        grid.SetFocus();
    grid.FocusCell(col, row);
    grid.SetEditorMode(true);
    win32ui::testing::PumpMessages();
}

std::string FrameTest::EditorText(const vcl::TStringGrid& grid)
{
    // The marker tells a closed editor from an open one with empty text.
    return grid.EditorMode() && grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Text() : "<closed>";
}

void FrameTest::Select(vcl::TStringGrid& grid, int col, int row)
{
    // Like Edit, but leaves the editor mode as it is.
    if (grid.CanFocus())
        grid.SetFocus();
    grid.FocusCell(col, row);
    win32ui::testing::PumpMessages();
}

void FrameTest::Put(vcl::TStringGrid& grid, int col, int row, const std::string& text)
{
    Edit(grid, col, row);
    // Writes straight into the editor, past any key filter; if no editor exists, nothing is
    // written.
    if (grid.InplaceEditor() != nullptr)
        grid.InplaceEditor()->SetText(text);
    win32ui::testing::PumpMessages();
}

void FrameTest::ClickOn(vcl::TWinControl& control)
{
    win32ui::input::Click(control.Handle());
    win32ui::testing::PumpMessages();
}

void FrameTest::FillRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows)
{
    PutGridRows(grid, rows);
}

vcl::TTreeNode* FrameTest::Node(int i)
{
    // Needs the editor window made in SetUp; i is the node's index in the option tree.
    return TformDealerEdit::Instance()->treeOptions->Items().Item(i);
}

} // namespace scrivel::testing
