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
VCL_FIELD(edtAway)
VCL_FIELD(frmGroupsOfInstrimentsGlobal)
VCL_FIELD(frmGroupsOfInstrimentsInTP)
VCL_FIELD(frmGlobalSetsOfInstruments)
VCL_FIELD(frmRTSClientCodes)
VCL_FIELD(frmComplexFIApprovedClientsGlobal)
VCL_FIELD(frmGlobalRestrictionsBySettlementCurrency)
VCL_FIELD(frmGlobalRestrictMaximumOrderValueForSettlementCurrency)
VCL_FIELD(frmGlobalRestrictREPOOperationsBasedOnTerm)
VCL_FIELD(frmMaxSettleDateByAssetTypeGlobal)
VCL_HANDLER_LIST
VCL_PUBLISH_END()

TFrameSetTestForm::TFrameSetTestForm(vcl::TComponent* owner) : vcl::TForm(owner)
{
    LoadForm(vcl::Definition("FrameSetTestForm.def", kFrameSetTestFormRows), Published());
}

} // namespace scrivel::testing
