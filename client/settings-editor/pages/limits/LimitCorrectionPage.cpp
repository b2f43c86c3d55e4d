#include "pages/limits/LimitCorrectionPage.h"

#include "pages/PageMount.h"

using namespace vcl;

namespace scrivel
{

namespace
{

const FormRow kLimitCorrectionPageRows[] = {
#include "pages/limits/LimitCorrectionPage.def"
};

} // namespace

VCL_PUBLISH_BEGIN(TLimitCorrectionPage)
#include "pages/PageRowsAsPublished.h"
#include "pages/limits/LimitCorrectionPage.def"
#include "pages/PageRowsEnd.h"
VCL_HANDLER_LIST
#include "pages/PageHandlersAsPublished.h"
#include "pages/limits/LimitCorrectionPageHandlers.def"
#include "pages/PageHandlersEnd.h"
VCL_PUBLISH_END()

TLimitCorrectionPage::TLimitCorrectionPage(TComponent* owner) : TFrame(owner)
{
    LoadFrame(Definition("LimitCorrectionPage.def", kLimitCorrectionPageRows), Published());
}

void TLimitCorrectionPage::FillLimitCorrectionPage()
{
    if (model_ == nullptr)
        return;
    filling_ = true;
    cBoxCreateEmptyMoneyLimit->SetChecked(model_->CreateEmptyMoneyLimit);
    cBoxCreateEmptyDepoLimit->SetChecked(model_->CreateEmptyDepoLimit);
    cBoxCheckLimitCorrection->SetChecked(model_->CheckLimitCorrection);
    filling_ = false;
}

void TLimitCorrectionPage::cBoxCreateEmptyMoneyLimitClick(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->CreateEmptyMoneyLimit = cBoxCreateEmptyMoneyLimit->Checked();
}

void TLimitCorrectionPage::cBoxCreateEmptyDepoLimitClick(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->CreateEmptyDepoLimit = cBoxCreateEmptyDepoLimit->Checked();
}

void TLimitCorrectionPage::cBoxCheckLimitCorrectionClick(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->CheckLimitCorrection = cBoxCheckLimitCorrection->Checked();
}

TLimitCorrectionPage* MountLimitCorrectionPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TLimitCorrectionPage>(sheet, &TLimitCorrectionPage::FillLimitCorrectionPage, model);
}

} // namespace scrivel
