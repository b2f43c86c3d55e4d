/*
 * Seeds the recording main window's shared group list with G1 before the form exists and clears it
 * again once the frames are gone.
 */
#include "CommissionFramesFixture.h"

namespace scrivel::testing
{
#define TEST_FORM TCommissionFramesTestForm
#define TEST_FORM_FIELDS "frames4/CommissionFramesTestFormFields.def"
#define TEST_FORM_ROWS "frames4/CommissionFramesTestForm.def"
#include "TestFormDefine.h"

void CommissionFramesTest::BeforeForm()
{
    TRecordingEditorWindow::Groups() = {"G1"};
}

void CommissionFramesTest::TearDown()
{
    frames.reset();
    TRecordingEditorWindow::Groups().clear();
    FramesFormTest::TearDown();
}

} // namespace scrivel::testing
