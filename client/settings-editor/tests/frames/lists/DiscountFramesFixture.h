// The fixture of the tests of the security discounts, currency replacement
// and class-to-list frames: the frames' fixture (recording host with
// classes C1, C2 and EQBR, the recording main window with its option tree
// grown to the pages these frames name, scripted message boxes) and a form
// holding one frame of each class beside an edit, shown, so that leaving a
// frame runs its exit check.
#pragma once

#include <memory>
#include <string>

#include "../FrameFixture.h"
#include "frames/AddMultiCurrencyFrame.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "frames/lists/StringToStringListFrame.h"

namespace scrivel::testing
{

#define TEST_FORM TDiscountFramesTestForm
#define TEST_FORM_FIELDS "frames/lists/DiscountFramesTestFormFields.def"
#include "TestFormDeclare.h"

class DiscountFramesTest : public FramesFormTest<TDiscountFramesTestForm>
{
protected:
    void BeforeForm() override;

    // Clicks the button and answers the code prompt it opens with the code.
    static void AddThroughPrompt(vcl::TButton& button, const std::string& code);
};

} // namespace scrivel::testing
