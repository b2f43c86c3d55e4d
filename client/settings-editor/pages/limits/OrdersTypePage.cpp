#include "pages/limits/OrdersTypePage.h"

#include "frames/Instances.h"
#include "frames/lists/TagFrames.h"
#include "grids/OptionControls.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "resources/Texts.h"
#include "text/DealerEditorDefs.h"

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
    frame.memClientList->SetText(NormalizeSortedList(JoinStringsWith(clients, ", "), true));
}

void TakeClientList(const TfrmClientBWList& frame, TStringList& clients)
{
    // The clients the file gave, passed through, stay as read: a client it
    // gave twice or out of order is not the person's change.
    if (ShowsHeldList(*frame.memClientList, JoinStringsWith(clients, ", ")))
        return;
    const AnsiString normalized = NormalizeSortedList(SemicolonsAsCommas(frame.memClientList->Text()), true);
    clients.Clear();
    CommaItems(normalized, clients);
}

// The two client lists, each a black or a white list: its frame, its flag
// (the listed clients allowed) and its clients.
struct TClientListRow
{
    TfrmClientBWList* TOrdersTypePage::*frame;
    bool TOptDealer::*listedAllowed;
    TStringList TOptDealer::*clients;
};

const TClientListRow kClientLists[] = {
    {&TOrdersTypePage::frmProhibitIcebergOrders, &TOptDealer::ProhibitIcebergOrdersMakeClientsAllowed,
     &TOptDealer::ProhibitIcebergOrders},
    {&TOrdersTypePage::frmProhibitAuctionOrders, &TOptDealer::ProhibitAuctionOrdersMakeClientsAllowed,
     &TOptDealer::ProhibitAuctionOrders},
};

} // namespace

TOrdersTypePage::TOrdersTypePage(TComponent* owner) : TNodePage(owner)
{
    // The frame classes are known before the first page makes its frames.
    RegisterFrameClasses();
    LoadParts();
    for (const TClientListRow& l : kClientLists)
        if (TfrmClientBWList* f = this->*l.frame)
        {
            f->rBtnWhite->OnClick = TNotifyEvent(this, &TOrdersTypePage::ClientListKindClick);
            f->rBtnBlack->OnClick = TNotifyEvent(this, &TOrdersTypePage::ClientListKindClick);
            f->memClientList->OnExit = TNotifyEvent(this, &TOrdersTypePage::ClientListMemoExit);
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
    for (const TClientListRow& l : kClientLists)
        if (TfrmClientBWList* f = this->*l.frame)
            ShowClientList(*f, model_->*l.listedAllowed, model_->*l.clients);
    if (marketBuy_ != nullptr)
        marketBuy_->Fill();
}

void TOrdersTypePage::ClientListKindClick(TObject* sender)
{
    for (const TClientListRow& l : kClientLists)
    {
        TfrmClientBWList* f = this->*l.frame;
        if (model_ != nullptr && f != nullptr && (sender == f->rBtnWhite || sender == f->rBtnBlack))
            model_->*l.listedAllowed = sender == f->rBtnWhite;
    }
}

void TOrdersTypePage::ClientListMemoExit(TObject* sender)
{
    for (const TClientListRow& l : kClientLists)
    {
        TfrmClientBWList* f = this->*l.frame;
        if (model_ != nullptr && f != nullptr && sender == f->memClientList)
            TakeClientList(*f, model_->*l.clients);
    }
}

TOrdersTypePage* MountOrdersTypePage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TOrdersTypePage>(sheet, &TOrdersTypePage::FillOrdersTypePage, model);
}

} // namespace scrivel
