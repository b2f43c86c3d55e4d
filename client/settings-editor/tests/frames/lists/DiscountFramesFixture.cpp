#include "DiscountFramesFixture.h"

#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
#define TEST_FORM TDiscountFramesTestForm
#define TEST_FORM_FIELDS "frames/lists/DiscountFramesTestFormFields.def"
#define TEST_FORM_ROWS "frames/lists/DiscountFramesTestForm.def"
#include "TestFormDefine.h"

void DiscountFramesTest::BeforeForm()
{
    // The pages the currency replacement frames go back to are nodes 7, 12
    // and 17 of the main window's tree.
    vcl::TTreeNodes& nodes = TformDealerEdit::Instance()->treeOptions->Items();
    while (nodes.Count() < 18)
        nodes.Add(nullptr, "N" + std::to_string(nodes.Count()));
}

void DiscountFramesTest::AddThroughPrompt(vcl::TButton& button, const std::string& code)
{
    AnswerPrompt([&] { button.Click(); }, code);
}

} // namespace scrivel::testing
