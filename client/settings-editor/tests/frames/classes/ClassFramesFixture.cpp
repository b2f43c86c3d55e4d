/*
 * Loads the classes and the group before the form is made, then gives each grid frame on the form
 * its placement's row while the form is still hidden. The box log is cleared last, so a case
 * counts from zero. Show binds a frame by hand.
 */
#include "ClassFramesFixture.h"

#include "win32ui/Input.h"

namespace scrivel::testing
{
#define TEST_FORM TClassFramesTestForm
#define TEST_FORM_FIELDS "frames/classes/ClassFramesTestFormFields.def"
#define TEST_FORM_ROWS "frames/classes/ClassFramesTestForm.def"
#include "TestFormDefine.h"

void ClassFramesTest::SetUp()
{
    FramesFormTest::SetUp();
    ClearMessages();
}

void ClassFramesTest::BeforeForm()
{
    // C3 has to be on the host before LoadClassList runs.
    host->classesEx.push_back(ClassInfoEx(4, "C3", "C3", "C3"));
    std::vector<TDEClassRecord> classes;
    LoadClassList(classes);
    TRecordingEditorWindow::Groups().insert("G1");
    groups.push_back(std::make_unique<TDEGroupsOfInstrumentsItem>());
    groups.back()->code = "G1";
}

void ClassFramesTest::AfterForm()
{
    for (int i = 0; i < frames->ComponentCount(); ++i)
        if (auto* frame = dynamic_cast<TGridFrame*>(frames->Components(i)))
        {
            const TFrameInstance* row = FindFrameInstance(frame->Name());
            ASSERT_NE(row, nullptr) << frame->Name();
            ApplyFrameInstance(*frame, *row);
        }
}

void ClassFramesTest::TearDown()
{
    // The form goes before the groups; the reset in the base then finds it null.
    frames.reset();
    TRecordingEditorWindow::Groups().clear();
    FramesFormTest::TearDown();
}

std::string ClassFramesTest::LastMessage()
{
    const auto log = win32ui::MessageBoxLog();
    return log.empty() ? std::string() : log.back().text;
}

void ClassFramesTest::ClearMessages()
{
    win32ui::ClearMessageBoxLog();
}

std::size_t ClassFramesTest::MessageCount()
{
    return win32ui::MessageBoxLog().size();
}

void ClassFramesTest::Show(TClassInstrumentFrame& frame)
{
    frame.Refill();
    vcl::TStringGrid& grid = *frame.Grid();
    bool canSelect = true;
    // A grid with no row below its first gets row 0 selected.
    grid.OnSelectCell(&grid, 0, grid.RowCount() > 1 ? 1 : 0, canSelect);
    win32ui::testing::PumpMessages();
}

} // namespace scrivel::testing
