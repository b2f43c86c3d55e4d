/*
 * Names the form class and its two row files that TestFormDefine.h takes.
 */
#include "FrameSetFixture.h"

namespace scrivel::testing
{
#define TEST_FORM TFrameSetTestForm
#define TEST_FORM_FIELDS "frames2/FrameSetTestFormFields.def"
#define TEST_FORM_ROWS "frames2/FrameSetTestForm.def"
#include "TestFormDefine.h"

} // namespace scrivel::testing
