#include "FrameSetFixture.h"

#include "win32ui/Input.h"

namespace scrivel::testing
{
namespace
{

const vcl::FormRow kFrameSetTestFormRows[] = {
#include "FrameSetTestForm.def"
};

} // namespace

VCL_PUBLISH_BEGIN(TFrameSetTestForm)
VCL_FIELD(edtAway)
VCL_FIELD(frmGroupsOfInstrimentsGlobal)
VCL_FIELD(frmGroupsOfInstrimentsInTP)
VCL_FIELD(frmGlobalSetsOfInstruments)
VCL_FIELD(frmRTSClientCodes)
VCL_FIELD(frmComplexFIApprovedClientsGlobal)
VCL_FIELD(frmGlobalRestrictionsBySettlementCurrency)
VCL_FIELD(frmGlobalRestrictMaximumOrderValueForSettlementCurrency)
VCL_FIELD(frmGlobalRestrictREPOOperationsBasedOnTerm)
VCL_HANDLER_LIST
VCL_PUBLISH_END()

TFrameSetTestForm::TFrameSetTestForm(vcl::TComponent* owner) : vcl::TForm(owner)
{
    LoadForm(vcl::Definition("FrameSetTestForm.def", kFrameSetTestFormRows), Published());
}

void FrameSetTest::SetUp()
{
    FrameTest::SetUp();
    sets = std::make_unique<TFrameSetTestForm>(vcl::Application);
    sets->Show();
    sets->edtAway->SetFocus();
    win32ui::testing::PumpMessages();
}

void FrameSetTest::TearDown()
{
    sets.reset();
    FrameTest::TearDown();
}

void FrameSetTest::Leave()
{
    sets->edtAway->SetFocus();
    win32ui::testing::PumpMessages();
}

void FrameSetTest::ClickOn(vcl::TWinControl& control)
{
    win32ui::input::Click(control.Handle());
    win32ui::testing::PumpMessages();
}

} // namespace scrivel::testing
