/*
 * Defines the commission test form from .def lists, puts G1 into the shared groups before the form
 * exists, and clears them after the frames are destroyed.
 */
#include "CommissionFramesFixture.h"

namespace scrivel::testing
{
#define TEST_FORM TCommissionFramesTestForm
#define TEST_FORM_FIELDS "frames/commission/CommissionFramesTestFormFields.def"
#define TEST_FORM_ROWS "frames/commission/CommissionFramesTestForm.def"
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
