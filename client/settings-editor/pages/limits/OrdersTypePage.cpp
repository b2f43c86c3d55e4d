#include "pages/limits/OrdersTypePage.h"

#include "frames/Instances.h"
#include "frames/lists/TagFrames.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "resources/Texts.h"

#define PAGE_CLASS TOrdersTypePage
#define PAGE_ROWS "pages/limits/OrdersTypePage.def"
#define PAGE_HANDLERS "pages/limits/OrdersTypePageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/limits/OrdersTypePageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// The flag as the radio buttons show it: the listed clients allowed, or
// every client but them.
void ShowClientList(TfrmClientBWList& frame, bool listedAllowed, const TStrings& clients)
{
    frame.rBtnWhite->SetChecked(listedAllowed);
    frame.rBtnBlack->SetChecked(!listedAllowed);
    AnsiString joined;
    for (int i = 0; i < clients.Count(); ++i)
        joined += (i ? ", " : "") + clients.Strings(i);
    frame.memClientList->SetText(NormalizeSortedList(joined, true));
}

void TakeClientList(const TfrmClientBWList& frame, TStringList& clients)
{
    const AnsiString normalized = NormalizeSortedList(SemicolonsAsCommas(frame.memClientList->Text()), true);
    clients.Clear();
    CommaItems(normalized, clients);
}

} // namespace

TOrdersTypePage::TOrdersTypePage(TComponent* owner) : TSettingsPage(owner)
{
    // The frame classes are known before the first page makes its frames.
    RegisterFrameClasses();
    LoadParts();
    if (auto* f = frmProhibitIcebergOrders)
    {
        f->rBtnWhite->OnClick = TNotifyEvent(this, &TOrdersTypePage::rBtnIcebergClick);
        f->rBtnBlack->OnClick = TNotifyEvent(this, &TOrdersTypePage::rBtnIcebergClick);
        f->memClientList->OnExit = TNotifyEvent(this, &TOrdersTypePage::memIcebergExit);
        guards_.Guard(*f->memClientList);
    }
    if (auto* f = frmProhibitAuctionOrders)
    {
        f->rBtnWhite->OnClick = TNotifyEvent(this, &TOrdersTypePage::rBtnAuctionClick);
        f->rBtnBlack->OnClick = TNotifyEvent(this, &TOrdersTypePage::rBtnAuctionClick);
        f->memClientList->OnExit = TNotifyEvent(this, &TOrdersTypePage::memAuctionExit);
        guards_.Guard(*f->memClientList);
    }
    if (auto* f = frmClientBuyMarketOrderInstruments)
    {
        marketBuy_ = std::make_unique<TSecuritiesFamilyBinding>(*f, TextId::FrameSetDeleteItem, kNode);
        guards_.Guard(*f->strGrdClasses);
        guards_.Guard(*f->memSecurs);
    }
}

TOrdersTypePage::~TOrdersTypePage() = default;

void TOrdersTypePage::Bind(TOptDealer& model)
{
    model_ = &model;
    if (marketBuy_ != nullptr)
        marketBuy_->Bind(model.ClientBuyMarketOrderInstruments);
}

void TOrdersTypePage::FillOrdersTypePage()
{
    if (model_ == nullptr)
        return;
    if (frmProhibitIcebergOrders != nullptr)
        ShowClientList(*frmProhibitIcebergOrders, model_->ProhibitIcebergOrdersMakeClientsAllowed,
                       model_->ProhibitIcebergOrders);
    if (frmProhibitAuctionOrders != nullptr)
        ShowClientList(*frmProhibitAuctionOrders, model_->ProhibitAuctionOrdersMakeClientsAllowed,
                       model_->ProhibitAuctionOrders);
    if (marketBuy_ != nullptr)
        marketBuy_->Fill();
}

void TOrdersTypePage::rBtnIcebergClick(TObject* sender)
{
    if (model_ != nullptr && frmProhibitIcebergOrders != nullptr)
        model_->ProhibitIcebergOrdersMakeClientsAllowed = sender == frmProhibitIcebergOrders->rBtnWhite;
}

void TOrdersTypePage::memIcebergExit(TObject*)
{
    if (model_ != nullptr && frmProhibitIcebergOrders != nullptr)
        TakeClientList(*frmProhibitIcebergOrders, model_->ProhibitIcebergOrders);
}

void TOrdersTypePage::rBtnAuctionClick(TObject* sender)
{
    if (model_ != nullptr && frmProhibitAuctionOrders != nullptr)
        model_->ProhibitAuctionOrdersMakeClientsAllowed = sender == frmProhibitAuctionOrders->rBtnWhite;
}

void TOrdersTypePage::memAuctionExit(TObject*)
{
    if (model_ != nullptr && frmProhibitAuctionOrders != nullptr)
        TakeClientList(*frmProhibitAuctionOrders, model_->ProhibitAuctionOrders);
}

TOrdersTypePage* MountOrdersTypePage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TOrdersTypePage>(sheet, &TOrdersTypePage::FillOrdersTypePage, model);
}

} // namespace scrivel
