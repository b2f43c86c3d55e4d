/*
 * Builds the frame-set test form by including the shared definition with its macros set.
 */
#include "FrameSetFixture.h"

namespace scrivel::testing
{
#define TEST_FORM TFrameSetTestForm
#define TEST_FORM_FIELDS "frames/FrameSetTestFormFields.def"
#define TEST_FORM_ROWS "frames/FrameSetTestForm.def"
#include "TestFormDefine.h"

} // namespace scrivel::testing
