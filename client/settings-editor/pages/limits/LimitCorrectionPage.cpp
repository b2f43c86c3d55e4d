/*
 * Shows three yes/no settings of the bound model as check boxes and writes each click straight
 * back to it. The fill and the click handlers share filling_, which keeps the handlers quiet while
 * the boxes are being set.
 */
#include "pages/limits/LimitCorrectionPage.h"

#include "pages/PageMount.h"

// The macros name the class and its row and handler lists for PageParts.h, so they must stand
// before that include.
#define PAGE_CLASS TLimitCorrectionPage
#define PAGE_ROWS "pages/limits/LimitCorrectionPage.def"
#define PAGE_HANDLERS "pages/limits/LimitCorrectionPageHandlers.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

TLimitCorrectionPage::TLimitCorrectionPage(TComponent* owner) : TNodePage(owner)
{
    LoadParts();
}

void TLimitCorrectionPage::FillLimitCorrectionPage()
{
    if (model_ == nullptr)
        return;
    // A click handler that runs while the boxes are being set returns early on this flag, so a
    // fill never writes to the model.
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
