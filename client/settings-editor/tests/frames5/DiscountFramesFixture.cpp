/*
 * Loads a form from included rows and a field list, and gives its tests a filled page tree and a
 * helper that answers a modal prompt.
 */
#include "DiscountFramesFixture.h"

#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
namespace
{

const vcl::FormRow kDiscountFramesTestFormRows[] = {
#include "DiscountFramesTestForm.def"
};

} // namespace

VCL_PUBLISH_BEGIN(TDiscountFramesTestForm)
#define TEST_FORM_FIELD(type, name) VCL_FIELD(name)
#include "DiscountFramesTestFormFields.def"
#undef TEST_FORM_FIELD
VCL_HANDLER_LIST
VCL_PUBLISH_END()

TDiscountFramesTestForm::TDiscountFramesTestForm(vcl::TComponent* owner) : vcl::TForm(owner)
{
    LoadForm(vcl::Definition("DiscountFramesTestForm.def", kDiscountFramesTestFormRows), Published());
}

void DiscountFramesTest::BeforeForm()
{
    // The pages the currency replacement frames go back to are nodes 7, 12
    // and 17 of the main window's tree.
    vcl::TTreeNodes& nodes = TformDealerEdit::Instance()->treeOptions->Items();
    // Indexes start at 0, so index 17 needs 18 nodes; a tree already that long is left alone.
    while (nodes.Count() < 18)
        nodes.Add(nullptr, "N" + std::to_string(nodes.Count()));
}

void DiscountFramesTest::AddThroughPrompt(vcl::TButton& button, const std::string& code)
{
    // The click stays inside the prompt's modal loop, so the typing and the OK click are handed
    // over beforehand.
    RunModal(
        [&]
        {
            button.Click();
            return INT_PTR(0);
        },
        {vcl::testing::TypeInto("edtValue", code), vcl::testing::Click("btnOk")});
}

} // namespace scrivel::testing
