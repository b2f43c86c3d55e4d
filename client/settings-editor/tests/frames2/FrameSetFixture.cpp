#include "FrameSetFixture.h"

namespace scrivel::testing
{
namespace
{

const vcl::FormRow kFrameSetTestFormRows[] = {
#include "FrameSetTestForm.def"
};

} // namespace

VCL_PUBLISH_BEGIN(TFrameSetTestForm)
#define TEST_FORM_FIELD(type, name) VCL_FIELD(name)
#include "FrameSetTestFormFields.def"
#undef TEST_FORM_FIELD
VCL_HANDLER_LIST
VCL_PUBLISH_END()

TFrameSetTestForm::TFrameSetTestForm(vcl::TComponent* owner) : vcl::TForm(owner)
{
    LoadForm(vcl::Definition("FrameSetTestForm.def", kFrameSetTestFormRows), Published());
}

} // namespace scrivel::testing
