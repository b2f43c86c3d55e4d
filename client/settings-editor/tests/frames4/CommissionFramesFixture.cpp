#include "CommissionFramesFixture.h"

namespace scrivel::testing
{
namespace
{

const vcl::FormRow kCommissionFramesTestFormRows[] = {
#include "CommissionFramesTestForm.def"
};

} // namespace

VCL_PUBLISH_BEGIN(TCommissionFramesTestForm)
#define TEST_FORM_FIELD(type, name) VCL_FIELD(name)
#include "CommissionFramesTestFormFields.def"
#undef TEST_FORM_FIELD
VCL_HANDLER_LIST
VCL_PUBLISH_END()

TCommissionFramesTestForm::TCommissionFramesTestForm(vcl::TComponent* owner) : vcl::TForm(owner)
{
    LoadForm(vcl::Definition("CommissionFramesTestForm.def", kCommissionFramesTestFormRows), Published());
}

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
