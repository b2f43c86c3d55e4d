/*
 * Runs the list of client codes and the settings of the one selected. Rebuild gathers own clients,
 * templates and margins into a composite index and fills the code grid from it; selecting a row
 * sets currentIndex_ and currentCode_ and refills the controls. The control handlers store into
 * the selected entry's general client, and many then rebuild so that the screen follows the model.
 * An entry with generalLink 2 shows its template's values and is not edited here. filling_ keeps
 * handlers from storing while code fills the controls; rebuilding_ keeps the selection handler out
 * of a refill.
 */
#include "pages/clients/ClientsPage.h"

#include "pages/PageGrids.h"
#include "pages/PageMount.h"
#include "pages/PartnersBinding.h"
#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

#include "dialogs/ClassDialogs.h"
#include "dialogs/Dialogs.h"
#include "dialogs/Searching.h"
#include "frames/AddMultiCurrencyFrame.h"
#include "frames/classes/ClassListFrames.h"
#include "frames/classes/ClassValueFrames.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "frames/commission/CommissionCurrencyFrames.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/FrameSetHelpers.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "frames/commission/RepoCommissionFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/lists/TagFrames.h"
#include "frames/commission/VolumeBasedCommission.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "frames/PanelChecks.h"
#include "model/ClientIndex.h"
#include "model/ClientSections.h"
#include "model/CommissionScales.h"
#include "model/LimitKindModel.h"
#include "model/ListOrderings.h"
#include "model/margin/MarginLimitKinds.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/CommissionFrameBindings.h"
#include "pages/CommissionTypeGrid.h"
#include "pages/PageFrames.h"
#include "pages/PriceLimitGrid.h"
#include "pages/RadioMemoLists.h"
#include "pages/SecuritiesFamily.h"
#include "pages/VolumePageKeys.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/FilteredKey.h"
#include "frames/FrameChecks.h"
#include "grids/GridEditing.h"
#include "frames/ListMemoHelpers.h"
#include "grids/OptionControls.h"
#include "frames/PartnersHelpers.h"
#include "frames/RowAdders.h"

#define PAGE_CLASS TClientsPage
#define PAGE_ROWS "pages/clients/ClientsPage.def"
#define PAGE_HANDLERS "pages/clients/ClientsPageHandlers.def"
#define PAGE_FRAMES "pages/clients/ClientsPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// The longest client code. Typing stops at this length, and text that arrives another way, such as
// by pasting, is cut to it when the code is committed or added. The currency of the largest order
// value is cut to the same length.
constexpr int kCodeLength = 12;

AnsiString Count(int value)
{
    return AnsiString(std::to_string(value));
}

// A value shown when it is at least the bound, else empty.
AnsiString ShownAtLeast(double value, double bound)
{
    // With bound 0 a stored -1 gives a blank edit, while a stored 0 is shown as a number. That
    // keeps "not set" apart from a real zero.
    return value >= bound ? NumberText(value) : AnsiString();
}

bool ContainsCode(const TStringList* list, const AnsiString& code)
{
    // A template may have no client list at all; a null list counts as one without the code, so
    // callers can pass the pointer unchecked.
    if (list == nullptr)
        return false;
    for (int i = 0; i < list->Count(); ++i)
        if (list->Strings(i) == code)
            return true;
    return false;
}

void RemoveCode(TStringList& list, const AnsiString& code)
{
    // Goes from the end so that deleting an item does not shift one still to be looked at. Repeats
    // of the code are removed as well, not just the first.
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list.Strings(i) == code)
            list.Delete(i);
}

void AddCode(TStringList& list, const AnsiString& code)
{
    // A code already in the list is not added again, so linking the same client twice leaves one
    // entry.
    if (!ContainsCode(&list, code))
        list.Add(code);
}

// The texts of the commission types, index + 1 the stored type.
const TextId kCommissionTypes[] = {TextId::CommissionFixed1,    TextId::ClientsCommissionScale,
                                   TextId::CommissionTrade1,    TextId::CommissionTradeMax1,
                                   TextId::CommissionSecurity1, TextId::CommissionTradeLot1,
                                   TextId::CommissionTradeMaxSecurity1};

// The list in code order, as the grid shows it.
// Whether the entries already stand in code order: then sorting would
// change nothing, and the list, which follows the index, is still right.
bool InCodeOrder(const TFastDEClientComposite& index)
{
    // Compares each entry with the one before it, leaving out null items. Equal codes count as
    // ordered, and the first pair that stands the wrong way round ends the walk.
    const TDEClientCompositeItem* previous = nullptr;
    for (int i = 0; i < index.GetCount(); ++i)
    {
        const auto* entry = static_cast<const TDEClientCompositeItem*>(index.GetItem(i));
        if (entry == nullptr)
            continue;
        if (previous != nullptr && CompareEntryCodes(previous->code, entry->code) > 0)
            return false;
        previous = entry;
    }
    return true;
}

void SortComposite(TFastDEClientComposite& index)
{
    // Uses the same comparison as InCodeOrder, so an index sorted here passes that test
    // afterwards. If one of the two is changed, the other must follow.
    index.Sort([](const TObject* a, const TObject* b)
               {
                   return CompareEntryCodes(static_cast<const TDEClientCompositeItem*>(a)->code,
                                            static_cast<const TDEClientCompositeItem*>(b)->code);
               });
}

} // namespace

// Decides whether a text can be a client code at all; typing, adding and importing all rely on it.
// Empty text is refused, and so is one with a space, a control character, the given delimiter or
// one of the marks tested below. "AB12" passes, "AB 12" and "AB;12" do not. Whether the code is
// already in use is a separate check made by the callers.
bool AcceptableClientCode(const AnsiString& code, char delimiter)
{
    if (code.empty())
        return false;
    for (const char c : code)
    {
        // The cast keeps letters above 127 from counting as negative, which would put them below
        // the space and refuse them. A delimiter of 0 means there is none to look for.
        if (static_cast<unsigned char>(c) <= ' ' || (delimiter != 0 && c == delimiter))
            return false;
        if (c == ';' || c == '=' || c == ',' || c == '[' || c == ']')
            return false;
    }
    return true;
}

namespace
{

const TClientsPage::TSecurityList* SecurityLists()
{
    using P = TClientsPage;
    // The first value of a row is its number and must equal its place in the table:
    // EditedSecurityList indexes the table by that number, and SecurityListContext uses it to pick
    // the changed flag. The table is static, so the pointer handed out stays valid.
    static const P::TSecurityList lists[] = {
        {0, &P::pnlClientAllowedSec, &P::strGrdClientsAllowedSec, &P::bBtnClientsAllowedSecAdd,
         &P::bBtnClientsAllowedSecDel, &P::memClientAllowedSecurity, &TDEClient::Security, true, false, true},
        {1, &P::pnlClientRestSec, &P::strGrdClientsRestSec, &P::bBtnClientsRestSecAdd, &P::bBtnClientsRestSecDel,
         &P::memClientRestSecurity, &TDEClient::RestSecurity, true, false, true},
        {2, &P::pnlClientRestrictOpenSec, &P::strGrdClientsRestrictOpenSec, &P::bBtnClientsRestrictOpenSecAdd,
         &P::bBtnClientsRestrictOpenSecDel, &P::memClientRestrictOpenSecurity, &TDEClient::RestrictOpen, true, true,
         true},
        {3, &P::pnlClientTrdAcc, &P::strGrdClientsTrdAcc, &P::bBtnClientsTrdAccAdd, &P::bBtnClientsTrdAccDel,
         &P::memClientTrdAcc, &TDEClient::TrdAcc, false, false, false},
    };
    return lists;
}

// Must match the rows of the table in SecurityLists, since the loops and the binding in the
// constructor take their bound from here. The first four slots of securityChanged_ belong to these
// lists; 4 is the tags frame and 5 the two partners frames, so a fifth list would need the slots
// moved.
constexpr int kSecurityListCount = 4;

// The four price-limit lists: kind 0 general by class, 1 general by
// instrument, 2 and 3 the same for clients using credit.
const TRecordPriceSheet<TClientsPage> kPriceLimitPages[] = {
    {0, &TClientsPage::rGrpClientMiddle, &TClientsPage::frmMiddlePriceClientPriceLimit,
     &TClientsPage::tsClientPriceLimit, true, "frmMiddlePriceClientPriceLimit"},
    {1, &TClientsPage::rGrpClientSecMiddle, &TClientsPage::frmMiddlePriceClientSecPriceLimit,
     &TClientsPage::tsClientSecPriceLimit, false, "frmMiddlePriceClientSecPriceLimit"},
    {2, &TClientsPage::rGrpClientCreditMiddle, &TClientsPage::frmMiddlePriceClientCreditPriceLimit,
     &TClientsPage::tsClientCreditPriceLimit, true, "frmMiddlePriceClientCreditPriceLimit"},
    {3, &TClientsPage::rGrpClientCreditSecMiddle, &TClientsPage::frmMiddlePriceClientCreditSecPriceLimit,
     &TClientsPage::tsClientCreditSecPriceLimit, false, "frmMiddlePriceClientCreditSecPriceLimit"},
};

// The REPO and negotiated-deal codes of a client: "<ALL>" or a list each.
const TRadioMemoList<TClientsPage, TDEClient> kRepoLists[] = {
    {&TClientsPage::pnlClientAllowedSettleCodes, &TClientsPage::rGrpClientAllowedSettleCodes,
     &TClientsPage::memClientAllowedSettleCodes, &TDEClient::AllowedSettleCodes},
    {&TClientsPage::pnlClientProhibitedSettleCodes, &TClientsPage::rGrpClientProhibitedSettleCodes,
     &TClientsPage::memClientProhibitedSettleCodes, &TDEClient::ProhibitedSettleCodes},
    {&TClientsPage::pnlClientAllowedPartners, &TClientsPage::rGrpClientAllowedPartners,
     &TClientsPage::memClientAllowedPartners, &TDEClient::AllowedPartners},
    {&TClientsPage::pnlClientProhibitedPartners, &TClientsPage::rGrpClientProhibitedPartners,
     &TClientsPage::memClientProhibitedPartners, &TDEClient::ProhibitedPartners},
};

// A client's plain list of class codes shown in a one-column frame on its
// own panel.
struct TClassListPlace
{
    // The instance name, used twice in the constructor: to find the placed frame, and to find the
    // one-column binding whose caption goes on the label.
    const char* name;
    TPanel* TClientsPage::*panel;
    TLabel* TClientsPage::*label;
    TfrmTableClassesOneColumn* TClientsPage::*frame;
    // Points into the client's TClientLists. It is read through Lists() and written through
    // MutableLists(), so the same table row serves both filling and storing.
    TStringList TClientLists::*field;
};

// Filling and leaving the panels both walk this table, so a row here is enough to have a list
// shown and stored, given that a frame of that name is placed.
const TClassListPlace kClassListFrames[] = {
    {"frmClientTransferBoard", &TClientsPage::pnlClientTransferBoard, &TClientsPage::lblClientTransferBoard,
     &TClientsPage::frmClientTransferBoard, &TClientLists::TransferBoard},
    {"frmClientTransferMoneyBoard", &TClientsPage::pnlClientTransferMoneyBoard,
     &TClientsPage::lblClientTransferMoneyBoard, &TClientsPage::frmClientTransferMoneyBoard,
     &TClientLists::TransferMoneyBoard},
    {"frmClientBrokerQuoteBoard", &TClientsPage::pnlClientBrokerQuoteBoard, &TClientsPage::lblClientBrokerQuoteBoard,
     &TClientsPage::frmClientBrokerQuoteBoard, &TClientLists::BrokerQuoteBoard},
    {"frmClientCheckCFIBoard", &TClientsPage::pnlClientCheckCFIBoard, &TClientsPage::lblClientCheckCFIBoard,
     &TClientsPage::frmClientCheckCFIBoard, &TClientLists::CheckCFIBoard},
    {"frmClientIgnoreCheckLimits", &TClientsPage::pnlClientIgnoreCheckLimits, &TClientsPage::lblClientIgnoreCheckLimits,
     &TClientsPage::frmClientIgnoreCheckLimits, &TClientLists::IgnoreCheckLimits},
    {"frmClientProhibitStopOrders", &TClientsPage::pnlClientProhibitStopOrders,
     &TClientsPage::lblClientProhibitStopOrders, &TClientsPage::frmClientProhibitStopOrders,
     &TClientLists::ProhibitStopOrders},
};

TTreeView* WindowTree()
{
    // Gives null while there is no editing window. Callers then pass a null node on or leave the
    // node out.
    TformDealerEdit* window = TformDealerEdit::Instance();
    return window != nullptr ? window->treeOptions : nullptr;
}

} // namespace

// A partners-and-settle-codes frame of the selected own client; the two
// frames share one changed flag.
class TClientsPage::TPartnersBinding : public TPartnersFrameBinding
{
public:
    // Wraps one of the two partners frames; prohibited picks which of the client's two lists the
    // frame stands for. Only the page is kept, not a client, so the list is looked up anew for
    // whoever is selected at that moment.
    TPartnersBinding(TClientsPage& page, TfrmPartnersAndSettleCodes& frame, bool prohibited)
        : TPartnersFrameBinding(frame), page_(page), prohibited_(prohibited)
    {
    }

    void Fill(TDEClient* client)
    {
        // Takes the client as given, also one shown through a template link, so the frame can
        // display the template's list. List() below answers for editing instead and returns null
        // in that case. A null client passes a null list to the frame.
        TPartnersList* list = nullptr;
        if (client != nullptr)
            list = prohibited_ ? client->GetProhibitedPartnersAndSettleCodes_(0)
                               : &client->MutableDealLists().AllowedPartnersAndSettleCodes_;
        frame_.FillClassAndSettleCodes(list);
    }

protected:
    // The selected own client's list; null for none or a linked client.
    TPartnersList* List() const override
    {
        TDEClient* client = page_.EditableClient();
        if (client == nullptr)
            return nullptr;
        return prohibited_ ? client->GetProhibitedPartnersAndSettleCodes_(0)
                           : &client->MutableDealLists().AllowedPartnersAndSettleCodes_;
    }
    // Slot 5 lies outside the slots 0 to 4 that Rebuild clears.
    bool& Changed() override { return page_.securityChanged_[5]; }
    int Node() const override { return kNode; }
    bool Filling() const override { return page_.filling_; }
    void TermRefused() override { page_.SelectNodeAgain(); }

private:
    TClientsPage& page_;
    bool prohibited_;
};

TClientsPage::TClientsPage(TComponent* owner) : TNodePage(owner)
{
    // Comes first: everything after it works on the page's own controls through their pointers.
    LoadParts();
    securityLists_ = BindSecurityLists<TClientsPage>(*this, {SecurityLists(), kSecurityListCount}, *this);
    odClientTemplateImport = new TOpenDialog(this);
    odClientTemplateImport->Title = Text(TextId::ClientsImportTitle);
    for (const TextId id : kCommissionTypes)
        cBoxClientComisType->Items().Add(Text(id));
    bBtnClientTemplateImport->SetHint(Text(TextId::ClientsImportHint));
    // Collects the placed frames by name. A lookup of a name that was not placed yields null, the
    // dynamic_cast passes null on, and so does a frame of another class. That is why the frame
    // members are tested before use in the rest of the page.
    std::map<std::string, TGridFrame*> frames;
    PlacePageFrames(*this, kPageFramePlaces,
                    [&frames](const AnsiString& name, TGridFrame* frame) { frames[name] = frame; });
    for (const TRecordPriceSheet<TClientsPage>& p : kPriceLimitPages)
    {
        FillMiddlePriceChoices(*(this->*p.combo), p.classRows);
        auto* frame = dynamic_cast<TfrmMiddlePrice*>(frames[p.instance]);
        this->*p.frame = frame;
        if (frame != nullptr)
        {
            // The four price frames share these handlers; PriceSheetOf works out from the sender
            // which sheet is meant.
            frame->OnExit = TNotifyEvent(this, &TClientsPage::PriceFrameExit);
            frame->bBtnAdd->OnClick = TNotifyEvent(this, &TClientsPage::PriceFrameAddClick);
        }
    }
    pcClientPriceLimits->SetActivePage(tsClientPriceLimit);
    frmClientComisTypeOnClass = dynamic_cast<TfrmComisTypeOnClass*>(frames["frmClientComisTypeOnClass"]);
    frmClientAllowedPartnersAndSettleCodes =
        dynamic_cast<TfrmPartnersAndSettleCodes*>(frames["frmClientAllowedPartnersAndSettleCodes"]);
    frmClientProhibitedPartnersAndSettleCodes =
        dynamic_cast<TfrmPartnersAndSettleCodes*>(frames["frmClientProhibitedPartnersAndSettleCodes"]);
    // A binding holds a reference to its frame, so it is made only when the frame exists. Later
    // code tests the binding pointer instead of the frame.
    if (frmClientAllowedPartnersAndSettleCodes != nullptr)
        allowedPartners_ = std::make_unique<TPartnersBinding>(*this, *frmClientAllowedPartnersAndSettleCodes, false);
    if (frmClientProhibitedPartnersAndSettleCodes != nullptr)
        prohibitedPartners_ =
            std::make_unique<TPartnersBinding>(*this, *frmClientProhibitedPartnersAndSettleCodes, true);
    for (const TClassListPlace& f : kClassListFrames)
    {
        this->*f.frame = dynamic_cast<TfrmTableClassesOneColumn*>(frames[f.name]);
        // The label needs a carriage return with each line feed to break the caption into lines,
        // so "a\nb" becomes "a\r\nb".
        if (const TOneColumnBinding* binding = FindOneColumnBinding(f.name))
            (this->*f.label)->SetCaption(StringReplace(binding->Caption(), "\n", "\r\n", rfReplaceAll));
    }
    frmClientAddMultiCurrency = dynamic_cast<TfrmAddMultiCurrency*>(frames["frmClientAddMultiCurrency"]);
    frmClientsCommissionWriteOffCurrency =
        dynamic_cast<TfrmCommissionWriteOffCurrency*>(frames["frmClientsCommissionWriteOffCurrency"]);
    frmRepoPerDayCommissionClient = dynamic_cast<TfrmRepoPerDayCommission*>(frames["frmRepoPerDayCommissionClient"]);
    frmRepoCommissionScaleByClassesClient =
        dynamic_cast<TfrmRepoCommissionScaleByClasses*>(frames["frmRepoCommissionScaleByClassesClient"]);
    frmClassesWithoutTSCommissionClient =
        dynamic_cast<TFrameClassesTableWithAllRadioButton*>(frames["frmClassesWithoutTSCommissionClient"]);
    frmClientAddMultiCurrencyTags = dynamic_cast<TfrmTagWithMemo*>(frames["frmClientAddMultiCurrencyTags"]);
    // The context is asked for through a lambda at each use, since the selected client and the
    // permission to edit change with the row. One taken here would go on describing no client.
    if (TfrmTagWithMemo* tags = frmClientAddMultiCurrencyTags)
        tagBinding_ = std::make_unique<TTagFrameBinding>(*tags, [this] { return TagContext(); });
    frmClientFutComisOnBase = dynamic_cast<TfrmTableSecurityAndValue*>(frames["frmClientFutComisOnBase"]);
    if (frmClientFutComisOnBase != nullptr)
        frmClientFutComisOnBase->OnExit = TNotifyEvent(this, &TClientsPage::FutComisOnBaseExit);
    frmClientVolumeBasedCommission =
        dynamic_cast<TfrmVolumeBasedCommission*>(frames["frmClientVolumeBasedCommission"]);
    if (frmClientVolumeBasedCommission != nullptr)
    {
        volume_ = std::make_unique<TVolumeCommissionBinding>(*frmClientVolumeBasedCommission);
        frmClientVolumeBasedCommission->OnExit = TNotifyEvent(this, &TClientsPage::VolumeBasedCommissionExit);
    }
    frmClientMinOrderQuantity = dynamic_cast<TfrmTableClassAndValue*>(frames["frmClientMinOrderQuantity"]);
    frmClientMinOrderVolume = dynamic_cast<TfrmTableClassValueAndCurr*>(frames["frmClientMinOrderVolume"]);
    // Both frames get the same exit handler, which passes the sender on so that the right one is
    // stored.
    for (TGridFrame* frame : {static_cast<TGridFrame*>(frmClientMinOrderQuantity),
                              static_cast<TGridFrame*>(frmClientMinOrderVolume)})
        if (frame != nullptr)
            frame->OnExit = TNotifyEvent(this, &TClientsPage::MinOrderFrameExit);
    pcClientSomeSecurities->SetActivePage(tsClientAllowedSec);
}

// Defaulted here and not in the class, because TPartnersBinding is a complete type only in this
// file and its owning pointers need that to delete it.
TClientsPage::~TClientsPage() = default;

void TClientsPage::Bind(TOptDealer& model)
{
    // Forgets everything that belonged to the earlier model. The index entries point at clients
    // and scales of that model, so they must go together with the selection. The index object
    // itself stays, as others may hold it through SharedCompositeIndex.
    model_ = &model;
    currentIndex_ = -1;
    currentCode_.clear();
    inCodeOrder_ = false;
    if (index_)
        index_->Clear();
}

void TClientsPage::EnsureIndexes()
{
    EnsureClientIndexes(*model_);
}

TFastDEClientComposite& TClientsPage::CompositeIndex()
{
    // Made on first use and then kept for the life of the page; Rebuild empties and refills it
    // instead of making a new one, so that shared holders see the same list.
    if (!index_)
        index_ = std::make_shared<TFastDEClientComposite>(kClientIndexBuckets);
    return *index_;
}

std::shared_ptr<TFastDEClientComposite> TClientsPage::SharedCompositeIndex()
{
    // Called for its effect: the shared pointer would be null if no index had been made yet. The
    // order flag is dropped because a holder can change codes without this page knowing; the next
    // row selection then checks the order for itself.
    CompositeIndex();
    inCodeOrder_ = false;
    return index_;
}

char TClientsPage::Delimiter() const
{
    return QueryCharDelimiter();
}

TDEClientCompositeItem* TClientsPage::CurrentEntry() const
{
    // currentIndex_ is the grid row less one, so row 3 is item 2. It is -1 on the title row, and
    // it may lie past the end after the index has shrunk; both give null, which callers take as no
    // client selected.
    if (!index_ || currentIndex_ < 0 || currentIndex_ >= index_->GetCount())
        return nullptr;
    return index_->Items(currentIndex_);
}

void TClientsPage::FillClients()
{
    if (model_ == nullptr)
        return;
    Rebuild();
}

void TClientsPage::SelectNodeAgain()
{
    // Called where leaving a part of the page finds bad input. Selecting the node again brings the
    // person back to this page so the value can be put right.
    if (TformDealerEdit* window = TformDealerEdit::Instance(); window != nullptr && window->treeOptions != nullptr)
        SelectPageNode(window->treeOptions->Items().Item(kNode));
}

// ------------------------------------------------------------- rebuilding

void TClientsPage::Rebuild(const AnsiString& code)
{
    if (model_ == nullptr)
        return;
    // The sources below are read through these indexes, and the template combo dereferences one of
    // them, so they must exist before anything else is done.
    EnsureIndexes();
    TFastDEClientComposite& index = CompositeIndex();
    // The entries are built anew, so an entry pointer taken before a Rebuild must not be used
    // after it. Callers carry the code across instead and let SelectRowAfterRefill find its row.
    index.Clear();
    TCompositeSources sources;
    sources.clientGeneral = model_->FastClientGeneral.get();
    sources.clientScale = model_->FastClientComisScale.get();
    sources.templateGeneral = model_->FastTemplateGeneral.get();
    sources.templateScale = model_->FastTemplateComisScale.get();
    sources.clientMargins = &model_->ClientMargins;
    sources.templateMargins = &model_->TemplateMargins;
    // The margin indexes are not made by EnsureClientIndexes, so these two may be null; the margin
    // lists are handed over beside them.
    sources.clientMarginIndex = model_->FastClientMarginLimitKind.get();
    sources.templateMarginIndex = model_->FastTemplateMarginLimitKind.get();
    TCompositeMode mode;
    mode.useCommissionScale = model_->UseCommissionScale;
    mode.generalMode = true;
    mode.marginMode = true;
    BuildClientComposite(index, sources, mode);
    // Set before the grid is filled, so the row selection that follows does not compare or sort
    // the whole list again.
    inCodeOrder_ = true;
    FillTemplateCombo();
    SelectRowAfterRefill(code);
    // The partners frames keep their flag: they store on their own exits.
    for (int i = 0; i < 5; ++i)
        securityChanged_[i] = false;
}

void TClientsPage::FillTemplateCombo()
{
    // Item 0 stands for "no template" and the templates follow it, so with two templates the items
    // are 0, 1 and 2. cBoxTemplateGeneralChange relies on that place of the first item. Codes are
    // put in trimmed, which is why lookups in this combo trim too.
    TStrings& items = cBoxTemplateGeneral->Items();
    items.Clear();
    items.Add(Text(TextId::ClientsNoTemplate));
    const TFastDEClientGeneral& templates = *model_->FastTemplateGeneral;
    for (int i = 0; i < templates.GetCount(); ++i)
        if (auto* t = static_cast<TDEClient*>(templates.GetItem(i)))
            items.Add(Trim(t->Code.str()));
    cBoxTemplateGeneral->SetItemIndex(-1);
    cBoxTemplateGeneral->SetVisible(true);
}

void TClientsPage::ShowTemplateOfClient(const AnsiString& name)
{
    // With filling_ up, cBoxTemplateGeneralChange returns at once; showing a link must not be
    // taken for the person choosing one, which would delete or replace the client's own data. An
    // unknown name gives IndexOf -1 and leaves the combo without a choice.
    filling_ = true;
    if (name.empty())
        cBoxTemplateGeneral->SetItemIndex(0);
    else
        cBoxTemplateGeneral->SetItemIndex(cBoxTemplateGeneral->Items().IndexOf(Trim(name)));
    filling_ = false;
}

void TClientsPage::SelectRowAfterRefill(const AnsiString& code)
{
    TStringGrid& grid = *strGrdClients;
    // An editor left open would stay over a cell whose row now shows another client.
    grid.SetEditorMode(false);
    FillClientCodesGrid(CompositeIndex(), grid, false);
    // With no entries there is no row to select. The handler is called directly, so the controls
    // are cleared whether or not the focus move raises a select event.
    if (CompositeIndex().GetCount() == 0)
    {
        grid.FocusCell(0, 0);
        bool can = true;
        strGrdClientsSelectCell(&grid, 0, 0, can);
        return;
    }
    // The code asked for comes first, then the one selected before the refill. If neither is in
    // the index, row 1 is taken.
    const AnsiString wanted = code.empty() ? currentCode_ : code;
    int row = 1;
    if (!wanted.empty())
    {
        // The rows show the index's entries in its order, so the entries
        // give the row without reading the grid's cells.
        const TFastDEClientComposite& index = CompositeIndex();
        // r counts only entries that exist, because a null item takes no grid row. For codes A, B,
        // C and wanted C it ends at 3, the row under the titles and two others.
        for (int i = 0, r = 1; i < index.GetCount(); ++i)
        {
            const auto* entry = static_cast<const TDEClientCompositeItem*>(index.GetItem(i));
            if (entry == nullptr)
                continue;
            if (entry->code == wanted)
            {
                row = r;
                break;
            }
            ++r;
        }
    }
    SelectGridRow(grid, row);
}

void TClientsPage::RebuildSameRow()
{
    // The row is read before the rebuild, which goes to the row of the current code. Where the two
    // differ, the focus is put back on the old row number, provided the refilled grid still has
    // it.
    const int row = strGrdClients->Row();
    Rebuild(currentCode_);
    if (row >= 1 && row < strGrdClients->RowCount() && strGrdClients->Row() != row)
        strGrdClients->FocusCell(0, row);
}

TDEClient* TClientsPage::SelectedClientToEdit()
{
    // filling_ is tested here so that an edit whose text is being set by code cannot write back
    // into the client. A null result tells the handlers to store nothing.
    if (model_ == nullptr || filling_ || currentIndex_ < 0)
        return nullptr;
    TDEClientCompositeItem* entry = CompletedSelectedEntry();
    return entry != nullptr ? entry->general : nullptr;
}

TDEClientCompositeItem* TClientsPage::CompletedSelectedEntry()
{
    // The entry comes from the grid's row object, not from currentIndex_; row 0 holds the titles
    // and has no entry.
    const int row = strGrdClients->Row();
    if (row < 1 || row >= strGrdClients->RowCount())
        return nullptr;
    auto* entry = dynamic_cast<TDEClientCompositeItem*>(strGrdClients->Objects(0, row));
    if (entry == nullptr)
        return nullptr;
    EnsureIndexes();
    // An entry may be listed without a general client or a commission scale. It is completed here,
    // before a setter writes through those pointers, and callers still test them for null.
    CompleteCompositeEntry(*entry, *model_->FastClientGeneral, *model_->FastClientComisScale, true,
                           model_->UseCommissionScale);
    return entry;
}

// -------------------------------------------------------- row selection

void TClientsPage::strGrdClientsSelectCell(TObject*, int, int row, bool& canSelect)
{
    // A refill moves the selection itself. Those moves are ignored, and whoever raised rebuilding_
    // must select a row afterwards so that the controls match the grid.
    if (rebuilding_ || model_ == nullptr)
        return;
    TStringGrid& grid = *strGrdClients;
    // Leaving a row with the editor open commits the typed code first. CommitClientCodeEdit leaves
    // the editor open when it refuses the code, so an editor still open afterwards means the row
    // may not be left.
    if (grid.EditorMode() && grid.Row() >= 1)
    {
        char enter = '\r';
        CommitClientCode(grid, enter, false);
        if (grid.EditorMode())
        {
            canSelect = false;
            return;
        }
    }
    for (int i = 0; i < kSecurityListCount; ++i)
    {
        const TSecurityList& l = SecurityLists()[i];
        (this->*l.grid)->SetEnabled(row != 0);
        (this->*l.add)->SetEnabled(row != 0);
        (this->*l.del)->SetEnabled(row != 0);
    }
    if (row > 0 && row < grid.RowCount())
    {
        // Remembered before any sorting, because the same row number may show another client
        // afterwards.
        TObject* shown = grid.Objects(0, row);
        // A rename may have put a code out of order; otherwise the list
        // already shows the index as sorting would leave it.
        if (!inCodeOrder_ && !InCodeOrder(CompositeIndex()))
        {
            SortComposite(CompositeIndex());
            // Refilling can raise this very handler; the flag makes that nested call return before
            // it touches the selection.
            rebuilding_ = true;
            FillClientCodesGrid(CompositeIndex(), grid, false);
            rebuilding_ = false;
        }
        inCodeOrder_ = true;
        // Say the code in row 1 was renamed from A1 to Z9 and row 3 was clicked. After the sort
        // the clicked client stands in row 2, so row 3 is refused and the focus goes to 2. The
        // select event of that move comes through here again, finds the list in order and fills
        // the controls.
        if (FollowMovedClient(grid, row, shown, canSelect))
            return;
        auto* entry = static_cast<TDEClientCompositeItem*>(shown);
        // Set before the controls are filled: TagContext finds its client through CurrentEntry, so
        // a late change would show the tags of the client selected before.
        currentIndex_ = row - 1;
        currentCode_ = entry->code;
        // A linked entry's general is the template's own record, so its Code is the template's
        // name and not the client's.
        const bool linked = entry->generalLink == 2 && entry->general != nullptr;
        const AnsiString templateName = linked ? AnsiString(entry->general->Code.str()) : AnsiString();
        lblClientInfoTitle->SetCaption(Text(TextId::ClientsDataFor) + entry->code);
        FillClientControls(entry, linked);
        ShowTemplateOfClient(templateName);
    }
    else if (row == 0)
    {
        // The title row means no client. The index is reset before the controls are cleared, for
        // the same reason as above.
        currentIndex_ = -1;
        currentCode_.clear();
        lblClientInfoTitle->SetCaption(Text(TextId::ClientsNotSelected));
        ClearClientControls();
        filling_ = true;
        cBoxTemplateGeneral->SetItemIndex(-1);
        filling_ = false;
    }
    cBoxTemplateGeneral->SetEnabled(row > 0);
}

void TClientsPage::FillClientControls(TDEClientCompositeItem* entry, bool linked)
{
    // filling_ covers all five parts, because setting a text, a check or an item can raise the
    // handler that stores it. Each part gets the entry and whether it is linked, and sets both the
    // values and what may be edited.
    filling_ = true;
    FillCommission(entry, linked);
    FillSecurities(entry, linked);
    FillPriceLimits(entry, linked);
    FillRepoAndClassLists(entry, linked);
    FillCommissionFrames(entry, linked);
    filling_ = false;
}

void TClientsPage::ClearClientControls()
{
    filling_ = true;
    // A null entry empties the values, and linked as true makes sure nothing is left open for
    // editing.
    FillCommission(nullptr, true);
    FillSecurities(nullptr, true);
    FillPriceLimits(nullptr, true);
    FillRepoAndClassLists(nullptr, true);
    FillCommissionFrames(nullptr, true);
    filling_ = false;
}

void TClientsPage::FillCommission(TDEClientCompositeItem* entry, bool linked)
{
    TDEClient* client = entry != nullptr ? entry->general : nullptr;
    // An entry without a general client shows the type it would start with: 2 when commission
    // scales are in use, else 1.
    const int type = client != nullptr ? client->CommissionType : (model_->UseCommissionScale ? 2 : 1);
    // The combo index is one less than the stored type, so type 2 is item 1. A type outside 1 to 7
    // shows no choice.
    cBoxClientComisType->SetItemIndex(entry != nullptr && type >= 1 && type <= 7 ? type - 1 : -1);
    if (client != nullptr)
    {
        // What a save keeps is shown: a blank edit left stores "not set".
        edtClientBrokerComis->SetText(ShownUnlessNotSet(client->BrokerCommission));
        edtClientBrokerComisOnTrade->SetText(ShownUnlessNotSet(client->TradeCommission));
        edtClientBrokerComisOnTradeLot->SetText(ShownAtLeast(client->TradeLotCommission, 0));
        edtClientBrokerComisOn1Sec->SetText(ShownAtLeast(client->OneSecCommission, 0));
        edtClientRepoBroker->SetText(ShownUnlessNotSet(client->RepoBroker));
        const AnsiString maxValue = ShownUnlessNotSet(client->OrderMaxValue);
        // The currency is shown only next to a value. With the value not set, both edits are
        // blank, even if the client has a currency stored.
        edtOrderMaxValueOrder->SetText(maxValue);
        edtOrderMaxValueOrderCurr->SetText(maxValue.empty() ? AnsiString()
                                                            : AnsiString(client->OrderMaxValueCurrency.str()));
        cBoxClientIgnoreUserComis->SetChecked(client->IgnoreUserCommission);
        cBoxClientBrokerComisTPName->Items().Clear();
        // Only type 2 charges by a tariff plan, so for the others the plan combo stays empty and
        // the jump box grey. Plan names are compared without regard to case.
        if (type == 2)
        {
            const TTariffPlan* current = nullptr;
            for (const auto& plan : model_->CommissionScaleBoardsGroups)
                if (AnsiUpperCase(plan->name) == AnsiUpperCase(client->TPName))
                    current = plan.get();
            FillBrokerCommissionCombo(*cBoxClientBrokerComisTPName, model_->CommissionScaleBoardsGroups, current);
            // The box has three states to match the stored -1, 0 and 1; pnlClientComisScaleExit
            // turns grey back into -1.
            SetCheckBoxTriState(*cBoxClientComisScaleJump, client->CommissionScaleJump);
        }
        else
        {
            cBoxClientBrokerComisTPName->SetItemIndex(-1);
            cBoxClientComisScaleJump->SetState(cbGrayed);
        }
        SetCheckBoxTriState(*cBoxClientRoundScaleCommissionOnDayValue, client->RoundScaleCommissionOnDayValue);
    }
    else
    {
        for (TEdit* e : {edtClientBrokerComis, edtClientBrokerComisOnTrade, edtClientBrokerComisOnTradeLot,
                         edtClientBrokerComisOn1Sec, edtClientRepoBroker, edtOrderMaxValueOrder,
                         edtOrderMaxValueOrderCurr})
            e->SetText("");
        cBoxClientIgnoreUserComis->SetChecked(false);
        cBoxClientBrokerComisTPName->Items().Clear();
        cBoxClientComisScaleJump->SetState(cbGrayed);
        cBoxClientRoundScaleCommissionOnDayValue->SetState(cbGrayed);
    }
    // The scale is kept apart from the client record and may be missing while the client exists;
    // then just the titles are set.
    TClientCommissionScale* scale = entry != nullptr ? entry->commissionScale : nullptr;
    if (scale != nullptr)
        FillCommissionScaleGrid(scale->rows, *strGrdClientComisScale);
    else
        SetCommissionScaleTitles(*strGrdClientComisScale);
    strGrdClientComisScale->SetLeftCol(0);
    ShowCommissionScaleSettings(scale != nullptr ? &scale->settings : nullptr, *edtClientComisScaleMinComis,
                                *edtClientComisScaleMaxComis, nullptr, *cBoxClientCommissionScaleFromPrice,
                                *edtClientComisScaleTradeComis, *edtClientComisScaleMinVolume);

    TClientTypeControls controls;
    controls.brokerLabel = lblClientBrokerComis;
    controls.brokerEdit = edtClientBrokerComis;
    controls.tradeLabel = lblClientBrokerComisOnTrade;
    controls.tradeEdit = edtClientBrokerComisOnTrade;
    controls.lotLabel = lblClientBrokerComisOnTradeLot;
    controls.lotEdit = edtClientBrokerComisOnTradeLot;
    controls.oneSecLabel = lblClientBrokerComisOn1Sec;
    controls.oneSecEdit = edtClientBrokerComisOn1Sec;
    controls.planLabel = lblClientBrokerComisTPName;
    controls.planCombo = cBoxClientBrokerComisTPName;
    controls.scalePanel = pnlClientComisScale;
    controls.repoLabel = lblClientRepoBroker;
    controls.repoEdit = edtClientRepoBroker;
    controls.maxValueLabel = lblOrderMaxValueOrder;
    controls.maxValueEdit = edtOrderMaxValueOrder;
    controls.ignoreUserCommission = cBoxClientIgnoreUserComis;
    controls.otherLabel = lblOrderMaxValueOrderCurr;
    controls.otherEdit = edtOrderMaxValueOrderCurr;
    // A template's values may be looked at here but not changed, since a change would reach every
    // client linked to it.
    const bool readOnly = entry == nullptr || linked;
    if (frmClientComisTypeOnClass != nullptr)
    {
        // An empty list stands in when there is no client, so the grid is filled all the same and
        // the rows of the client shown before disappear.
        static const TOwnedList<TClassCommissionRate> none;
        FillComisTypeGrid(*frmClientComisTypeOnClass->strGrdComisTypeOnClasses,
                          client != nullptr ? client->ClassCommissions : none, 1);
    }
    SetControlEnabled(*pnlClientComisTypeOnClass, client != nullptr && !linked, true);
    pnlClientComisTypeOnClass->SetEnabled(client != nullptr && !linked);
    ShowClientTypeControls(controls, readOnly, type);
    for (TControl* c : std::initializer_list<TControl*>{cBoxClientComisType, cBoxClientComisScaleJump,
                                                        cBoxClientRoundScaleCommissionOnDayValue})
        SetControlEnabled(*c, !readOnly, true);
}

void TClientsPage::FillSecurities(TDEClientCompositeItem* entry, bool linked)
{
    TDEClient* client = entry != nullptr ? entry->general : nullptr;
    for (int i = 0; i < kSecurityListCount; ++i)
    {
        const TSecurityList& l = SecurityLists()[i];
        // A null list stands for no client. The last argument opens the list for editing, and a
        // linked client does not get that.
        FillSecurityList(l.Controls(*this), client != nullptr ? &(client->*l.field) : nullptr,
                         client != nullptr && !linked);
    }
}

// --------------------------------------------------------- list editing

void TClientsPage::strGrdClientsEnter(TObject*)
{
    SetGridEditable(*strGrdClients, !HasDataRows(*strGrdClients));
}

void TClientsPage::strGrdClientsExit(TObject*)
{
    if (strGrdClients->EditorMode())
    {
        // The commit takes its key by reference, so a return character stands in for Enter. moveOn
        // is false because the person is already going elsewhere and the focus must not jump to
        // the next row.
        char enter = '\r';
        CommitClientCode(*strGrdClients, enter, false);
    }
}

void TClientsPage::strGrdClientsKeyPress(TObject*, char& key)
{
    ClientCodeListKeyPress(CodeListKeys(), routedKey_, key);
}

void TClientsPage::strGrdClientsKeyDown(TObject*, WORD& key, TShiftState shift)
{
    ClientCodeListKeyDown(CodeListKeys(), routedKey_, key, shift);
}

TClientCodeListKeys TClientsPage::CodeListKeys()
{
    // Made afresh for each key: it refers to the grid and its buttons, captures this page for the
    // commit, and asks for the delimiter anew, so a changed delimiter counts from the next key on.
    return {*strGrdClients, *bBtnClientsAdd, *bBtnClientsDel, Delimiter(), true, false,
            [this](char& key, bool moveOn) { CommitClientCode(*strGrdClients, key, moveOn); }};
}

bool ClientCodeSearchKey(TStringGrid& grid, WORD& key, TShiftState shift, bool alsoCtrlF)
{
    // The result tells the caller whether the key was taken. Ctrl+S is always the search key;
    // Ctrl+F is one only for lists that ask for it, and otherwise goes on untouched with a false
    // result.
    if ((key != 'S' && (key != 'F' || !alsoCtrlF)) || (shift & ssCtrl) == 0)
        return false;
    // Cleared before the conditions below are looked at, so the combination does nothing else even
    // when no search can start, for example while a code is being typed.
    key = 0;
    TformSearching* search = SearchingDialog();
    if (search == nullptr || grid.EditorMode() || !HasDataRows(grid) || grid.Row() < 1 || grid.Col() != 0)
        return true;
    // The list shows the index's codes in its order: a row found is the
    // entry of that code.
    const int found = search->SetupGridSearch(&grid, 0, "", Text(TextId::ClientsSearchCode));
    // A result below 1 means no data row was found, and the focus stays where it was.
    if (found >= 1)
        grid.FocusCell(0, found);
    return true;
}

void ClientCodeListKeyPress(const TClientCodeListKeys& list, char& routedKey, char& key)
{
    // One key press gives a key-down event and then a character. With an open editor, Enter is
    // committed at key-down and '\r' noted in routedKey; when the '\r' arrives it is dropped here.
    // Without this the commit would run twice and the focus could move on two rows. The note is
    // used up by the first match.
    if (routedKey != 0 && key == routedKey)
    {
        // The key-down event acted on this key already.
        routedKey = 0;
        key = 0;
        return;
    }
    ClientCodeListKey(list, key);
}

void ClientCodeListKey(const TClientCodeListKeys& list, char& key)
{
    TStringGrid& grid = list.grid;
    // Lists that do not want Tab as input drop it before the other keys are looked at.
    if (key == '\t' && list.dropTab)
    {
        key = 0;
        return;
    }
    if (key == '\r')
    {
        // moveOn is true here: Enter accepts the code and goes to the row below. If the code is
        // refused the editor stays open and the focus does not move.
        list.commit(key, true);
        key = 0;
        return;
    }
    if (key == 27)
    {
        // With no editor open Esc is left alone, so the window can act on it.
        if (!grid.EditorMode() || grid.Row() < 1)
            return;
        key = 0;
        auto* entry = dynamic_cast<TDEClientCompositeItem*>(grid.Objects(0, grid.Row()));
        if (Trim(EditedText(grid)).empty())
        {
            // Esc in an emptied cell asks to delete the client through the button. After a Yes the
            // entry may be gone, so the pointer is only compared with what the grid now holds at
            // this row, and is read just when the two are the same.
            const int row = grid.Row();
            list.del.Click();
            // Kept after No: the cell shows its code again.
            if (row < grid.RowCount() && grid.Objects(0, row) == entry && entry != nullptr)
            {
                grid.SetEditorMode(false);
                grid.SetCells(0, row, entry->code);
            }
            return;
        }
        // Esc on a cell with text gives up the typing: the entry still has the old code, and the
        // cell gets it back. The focus then goes down one row and stays put on the last: with 5
        // rows, from row 4, min(5, 4) is 4.
        grid.SetEditorMode(false);
        if (entry != nullptr)
            grid.SetCells(0, grid.Row(), entry->code);
        grid.FocusCell(0, std::min(grid.Row() + 1, grid.RowCount() - 1));
        return;
    }
    if (!grid.EditorMode())
        return;
    // A 0 from the filter means the character is refused. The length test applies to characters
    // above the space only, so Backspace still works once the code has its full 12 characters. The
    // filter may also return a changed character, which then replaces the typed one.
    const char filtered = FilterClientCodeKey(key, list.delimiter);
    if (filtered == 0 ||
        (static_cast<unsigned char>(key) > ' ' && EditedText(grid).size() >= static_cast<std::size_t>(kCodeLength)))
    {
        key = 0;
        MessageBeep(MB_OK);
        return;
    }
    key = filtered;
}

void ClientCodeListKeyDown(const TClientCodeListKeys& list, char& routedKey, WORD& key, TShiftState shift)
{
    TStringGrid& grid = list.grid;
    // Dropped at every key-down, so a note whose character never came cannot swallow a later key.
    routedKey = 0;
    if (grid.EditorMode() && (key == VK_RETURN || key == VK_ESCAPE))
    {
        // The open editor would act on these itself; the character the key
        // makes, which may come while a question is open, is dropped.
        char c = key == VK_RETURN ? '\r' : char(27);
        // Noted before the key is acted on, not after: the action may open a question, and the
        // character can arrive while that is on the screen.
        routedKey = c;
        ClientCodeListKey(list, c);
        key = 0;
        return;
    }
    if (ClientCodeSearchKey(grid, key, shift, list.alsoCtrlF))
        return;
    if (key == VK_UP || key == VK_DOWN)
    {
        // The code is committed before the arrow moves the row. The key itself is left as it is,
        // so the grid still makes the move, unless the commit refused the code and the editor is
        // still open to take it.
        if (grid.EditorMode())
        {
            char none = 0;
            list.commit(none, false);
        }
        return;
    }
    TakeInsertDeleteKeyWhileTyping(grid, key, list.add, list.del);
}

void TClientsPage::CommitClientCode(TStringGrid& grid, char& key, bool moveOn)
{
    // A rename changes the entry's code where it stands.
    inCodeOrder_ = false;
    // The null stands for no reserved code: on this page every code may be renamed. currentCode_
    // goes in as the selected code and is updated there when the selected client is renamed.
    // Emptied codes come back through the lambda, which deletes the entry.
    CommitClientCodeEdit({grid, nullptr, [this](TDEClientCompositeItem& entry, int row) { DeleteClientEntry(entry, row); },
                          *model_, currentCode_},
                         key, moveOn);
}

bool FollowMovedClient(TStringGrid& grid, int row, TObject* shown, bool& canSelect)
{
    // False means the wanted client still stands in the row, and the selection may go on. True
    // means the selection was refused; the caller must return, because the focus move has already
    // led to the selection of the right row. If the client is in no row, the selection is refused
    // and the focus left alone.
    if (row < grid.RowCount() && grid.Objects(0, row) == shown)
        return false;
    canSelect = false;
    for (int r = 1; r < grid.RowCount(); ++r)
        if (grid.Objects(0, r) == shown)
        {
            grid.FocusCell(0, r);
            break;
        }
    return true;
}

void CommitClientCodeEdit(const TClientCodeCommit& list, char& key, bool moveOn)
{
    TStringGrid& grid = list.grid;
    // Enter is used up even when there is nothing to commit, so the grid does not act on it as
    // well.
    if (key == '\r')
        key = 0;
    const int row = grid.Row();
    if (!grid.EditorMode() || row < 1 || !HasDataRows(grid))
        return;
    auto* entry = dynamic_cast<TDEClientCompositeItem*>(grid.Objects(0, row));
    // A list may have a reserved code. Its entry cannot be renamed, and the check further down
    // keeps other entries from taking that code.
    if (entry == nullptr || (list.reserved != nullptr && entry->code == list.reserved))
        return;
    // Trimmed first and cut after, so leading spaces do not use up the length: of fourteen letters
    // the first twelve remain.
    const AnsiString code = Cut(Trim(EditedText(grid)), kCodeLength);
    if (code.empty())
    {
        // An emptied code asks for the client to be removed. The editor is closed first, and the
        // method returns right after, since the entry may no longer exist.
        grid.SetEditorMode(false);
        list.remove(*entry, row);
        return;
    }
    // Both refusals below return with the editor open. Callers depend on that:
    // strGrdClientsSelectCell tests EditorMode after the commit and keeps the person on the row.
    if (!AcceptableClientCode(code, QueryCharDelimiter()) || (list.reserved != nullptr && code == list.reserved))
    {
        MessageBeep(MB_OK);
        return;
    }
    if (FindGridDuplicate(grid, row, code))
    {
        ShowMessage(WithArgument(Text(TextId::ClientsCodeExists), code));
        return;
    }
    grid.SetEditorMode(false);
    grid.SetCells(0, row, code);
    // Copied before the rename, which overwrites entry->code; the comparison with the selected
    // code needs the old one. Without the update below, the next refill would look for a code that
    // no longer exists and fall back to row 1.
    const AnsiString oldCode = entry->code;
    RenameClientCode(list.model, *entry, code);
    if (list.selectedCode == oldCode)
        list.selectedCode = entry->code;
    if (moveOn)
        grid.FocusCell(0, std::min(row + 1, grid.RowCount() - 1));
}

void TClientsPage::pnlClientsExit(TObject*)
{
    TStringGrid& grid = *strGrdClients;
    // The typed code is taken over first, so the duplicate check and the rebuild see it.
    if (grid.EditorMode())
    {
        char enter = '\r';
        CommitClientCode(grid, enter, false);
    }
    if (HasDataRows(grid))
    {
        // A result above 0 is the row of a repeated code. The page is selected again before the
        // cell is focused, as a cell on a page that is not shown cannot take the focus.
        const int repeated = FindDuplicateInGridColumn(grid, 0);
        if (repeated > 0)
        {
            ShowMessage(Text(TextId::PageDuplicateValue) + grid.Cells(0, repeated));
            SelectNodeAgain();
            FocusGridCell(grid, 0, repeated);
            return;
        }
    }
    // Read from the grid, because the commit above may have changed the code. On the title row it
    // is empty, and SelectRowAfterRefill then falls back to currentCode_.
    const AnsiString code = grid.Row() >= 1 ? grid.Cells(0, grid.Row()) : AnsiString();
    Rebuild(code);
}

void TClientsPage::bBtnClientsAddClick(TObject*)
{
    if (model_ == nullptr)
        return;
    AnsiString code;
    InputClientCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewClientPrompt), "", Delimiter(),
                    code);
    // Blank input, as when the question is given up, ends here without a message; a code with
    // characters that are not allowed gets a beep.
    code = Cut(Trim(code), kCodeLength);
    if (code.empty())
        return;
    if (!AcceptableClientCode(code, Delimiter()))
    {
        MessageBeep(MB_OK);
        return;
    }
    // Row 0 holds the titles and is not compared. The comparison is exact, so codes that differ
    // only in case are two clients.
    for (int r = 1; HasDataRows(*strGrdClients) && r < strGrdClients->RowCount(); ++r)
        if (strGrdClients->Cells(0, r) == code)
        {
            ShowMessage(WithArgument(Text(TextId::FrameSetClientExists), code));
            return;
        }
    EnsureIndexes();
    // Only the general client is added to the model. The rebuild makes the list entry from it, and
    // passing the code selects the new row.
    model_->FastClientGeneral->Add(NewGeneralClient(code, model_->UseCommissionScale));
    Rebuild(code);
}

void TClientsPage::bBtnClientsDelClick(TObject*)
{
    int row = 0;
    if (TDEClientCompositeItem* entry = ConfirmClientRowDeletion(*strGrdClients, row))
        DeleteClientEntry(*entry, row);
}

void TClientsPage::DeleteOwnGeneral(TDEClientCompositeItem& entry)
{
    // Removes what the model stores for an own client, apart from margins: the volume-based
    // commission, the scale and the general record. DeleteClientEntry deals with margins itself,
    // as a client may have the one without the other.
    const AnsiString code = entry.code;
    model_->FastClientVolumeBasedComm->Delete(code);
    if (TClientCommissionScale* scale = model_->FastClientComisScale->FindByCode(code))
    {
        // Taken out of the index first and freed after, so the index at no time refers to a freed
        // scale. The client below is handled the same way.
        model_->FastClientComisScale->Remove(scale);
        model_->FastClientComisScale->FreeItem(scale);
    }
    if (TDEClient* client = model_->FastClientGeneral->FindByCode(code))
    {
        model_->FastClientGeneral->Remove(client);
        model_->FastClientGeneral->FreeItem(client);
    }
    // Both records are freed by now; the entry lives on until the next rebuild and must not point
    // at them.
    entry.general = nullptr;
    entry.commissionScale = nullptr;
}

void TClientsPage::DeleteClientEntry(TDEClientCompositeItem& entry, int row)
{
    EnsureIndexes();
    // The code and both links are copied, since the links are set to 0 on the way and the rebuild
    // at the end replaces the entry itself.
    const AnsiString code = entry.code;
    const int generalLink = entry.generalLink;
    const int marginLink = entry.marginLink;
    // Link 1 means the client has its own record, 2 that it uses a template. Either way the code
    // leaves the template lists, but only an own record is deleted; a template stays for its other
    // clients.
    if (generalLink == 1 || generalLink == 2)
    {
        UnlinkFromTemplates(entry, *model_->FastTemplateGeneral, *model_->FastTemplateComisScale, false, true,
                            nullptr, nullptr);
        if (generalLink == 1)
            DeleteOwnGeneral(entry);
        entry.generalLink = 0;
    }
    if (marginLink == 1 || marginLink == 2)
    {
        // The same call as above with the flags turned round: this time the margin side is
        // unlinked, which needs the margin index and the template margin list.
        UnlinkFromTemplates(entry, *model_->FastTemplateGeneral, *model_->FastTemplateComisScale, true, false,
                            model_->FastTemplateMarginLimitKind.get(), &model_->TemplateMargins);
        if (marginLink == 1)
        {
            // Without an index the margin list is searched directly. erase gives the next
            // position, so the iterator is moved on only when nothing was erased, and several
            // records of one code are all removed.
            if (model_->FastClientMarginLimitKind)
                DeleteMarginLimitKinds(model_->ClientMargins, *model_->FastClientMarginLimitKind, code, 1);
            else
                for (auto it = model_->ClientMargins.begin(); it != model_->ClientMargins.end();)
                    it = (*it)->Code.str() == code ? model_->ClientMargins.erase(it) : it + 1;
        }
        entry.marginLink = 0;
    }
    if (currentCode_ == code)
        currentCode_.clear();
    // The rebuild would go to row 1, as the code is gone; with the flag up the selection handler
    // ignores that, and the row is chosen below.
    rebuilding_ = true;
    Rebuild(code);
    rebuilding_ = false;
    TStringGrid& grid = *strGrdClients;
    if (!HasDataRows(grid))
    {
        grid.SetOptions(grid.Options() - goEditing);
        bool can = true;
        // The rebuild also made this call for an empty list, but rebuilding_ made it return at
        // once. It is repeated now so that the controls are cleared.
        strGrdClientsSelectCell(&grid, 0, 0, can);
    }
    else
    {
        // The row above the deleted one is selected: after deleting row 4 it is 3, after row 1 or
        // 2 it is 1.
        const int target = row >= 2 ? row - 1 : 1;
        // Focusing a cell that already has the focus need not raise a select event, so the handler
        // is called directly; otherwise the controls would still show the deleted client.
        if (grid.Row() == target)
        {
            bool can = true;
            strGrdClientsSelectCell(&grid, 0, target, can);
        }
        else
            grid.FocusCell(0, std::min(target, grid.RowCount() - 1));
    }
    if (grid.CanFocus())
        grid.SetFocus();
    // Another view that lists clients by their margins is told through this callback, if one is
    // set, and only when a margin link was really taken away.
    if ((marginLink == 1 || marginLink == 2) && RefillLeverageClients)
        RefillLeverageClients(row);
}

// ---------------------------------------------------------- template link

void TClientsPage::UnlinkCodeFromTemplates(const AnsiString& code)
{
    RemoveCodeFromTemplateLists(*model_, code, true, false, true);
}

void TClientsPage::LinkToTemplate(TDEClientCompositeItem& entry, const AnsiString& templateCode)
{
    // Makes the client a user of the template: its own records go, the code is taken out of other
    // templates, and the entry then points at the template's general record and scale. Both are
    // found or added, so the entry does not end with a null pointer. The caller rebuilds
    // afterwards to show the result.
    const AnsiString code = entry.code;
    model_->FastClientVolumeBasedComm->Delete(code);
    if (entry.generalLink == 1)
        DeleteOwnGeneral(entry);
    else if (TDEClient* own = model_->FastClientGeneral->FindByCode(code))
    {
        // An own entry the index had not linked yet.
        (void)own;
        DeleteOwnGeneral(entry);
    }
    // Must come before the two AddCode calls below; the other way round it would take the code out
    // of the list it was just put into.
    UnlinkCodeFromTemplates(code);
    TDEClient* general = FindOrAddGeneralClient(*model_->FastTemplateGeneral, templateCode, false);
    TClientCommissionScale* scale = FindOrAddCommissionScale(*model_->FastTemplateComisScale, templateCode);
    LinkGeneral(entry, general, true);
    LinkCommissionScale(entry, scale, true);
    // The code is kept in two lists, that of the template's general record and that of its scale,
    // and the two must name the same clients.
    AddCode(ClientListOf(*general), code);
    AddCode(scale->clients, code);
}

void TClientsPage::cBoxTemplateGeneralChange(TObject*)
{
    if (filling_ || model_ == nullptr)
        return;
    TDEClientCompositeItem* entry = CurrentEntry();
    const int item = cBoxTemplateGeneral->ItemIndex();
    if (entry == nullptr || item < 0)
        return;
    EnsureIndexes();
    // A linked entry is compared by its template's name, and an own one counts as item 0.
    const bool linked = entry->generalLink == 2 && entry->general != nullptr;
    const AnsiString chosen = cBoxTemplateGeneral->Items().Strings(item);
    // Choosing what is already set does nothing. Without this, picking "no template" again for an
    // own client would replace its record with a new one and lose its settings.
    if ((!linked && item == 0) || (linked && item > 0 && chosen == Trim(entry->general->Code.str())))
        return;
    const AnsiString code = entry->code;
    if (item == 0)
    {
        UnlinkCodeFromTemplates(code);
        // Leaving a template gives the client a new record and a new scale. The template's values
        // are not passed to them, so the client starts from what NewGeneralClient and
        // NewCommissionScaleEntry set.
        TDEClient* client = NewGeneralClient(code, model_->UseCommissionScale);
        TClientCommissionScale* scale = NewCommissionScaleEntry(code);
        model_->FastClientGeneral->Add(client);
        model_->FastClientComisScale->AddSorted(scale);
        LinkGeneral(*entry, client, false);
        LinkCommissionScale(*entry, scale, false);
    }
    else
        LinkToTemplate(*entry, chosen);
    Rebuild(code);
}

// ------------------------------------------------------------------ import

void TClientsPage::bBtnClientTemplateImportClick(TObject*)
{
    if (model_ == nullptr)
        return;
    if (!odClientTemplateImport->Execute())
        return;
    // The whole file first: a file that cannot be read changes nothing.
    std::vector<std::pair<AnsiString, AnsiString>> lines;
    {
        TStringList text;
        try
        {
            text.LoadFromFile(odClientTemplateImport->FileName);
        }
        catch (const Exception& e)
        {
            ShowMessage(e.Message());
            return;
        }
        for (int i = 0; i < text.Count(); ++i)
        {
            const AnsiString& line = text.Strings(i);
            // A line reads client=template: "C100 = Base" gives C100 and Base. Lines with no "="
            // or with nothing before it are passed over and do not count as handled. The name is
            // cut to 100 characters.
            const std::size_t eq = line.find('=');
            if (eq == AnsiString::npos || eq < 1)
                continue;
            lines.emplace_back(Trim(line.substr(0, eq)), Trim(Cut(line.substr(eq + 1), 100)));
        }
    }
    EnsureIndexes();
    TFastDEClientGeneral& templates = *model_->FastTemplateGeneral;
    const bool deleteFirst = cDeleteClientCodeBeforeImport->Checked();
    const char delimiter = Delimiter();
    // With the option to delete first, this takes the codes that were in some template before.
    // Each code the file names again is taken out, so what is left at the end are the clients that
    // lost their template.
    std::set<AnsiString> previous;
    if (deleteFirst)
    {
        // At least one line must be usable before any list is emptied. A wrong file would
        // otherwise strip every template of its clients and put nothing back.
        bool any = false;
        for (const auto& [client, name] : lines)
            any = any || (AcceptableClientCode(client, delimiter) && templates.FindByCode(name) != nullptr);
        if (!any)
        {
            ShowMessage(Text(TextId::ClientsImportNoData));
            return;
        }
        for (int i = 0; i < templates.GetCount(); ++i)
            if (auto* t = static_cast<TDEClient*>(templates.GetItem(i)); t && t->Clients)
            {
                for (int c = 0; c < t->Clients->Count(); ++c)
                    previous.insert(t->Clients->Strings(c));
                t->Clients->Clear();
            }
        // The scales keep their own client lists, which must be emptied along with the general
        // ones.
        for (int i = 0; i < model_->FastTemplateComisScale->GetCount(); ++i)
            if (auto* s = static_cast<TClientCommissionScale*>(model_->FastTemplateComisScale->GetItem(i)))
                s->clients.Clear();
    }
    // The selection is kept by code, since the import can add rows and move others.
    const AnsiString remembered = currentCode_;
    // "Transferred" counts codes taken from another commission template.
    const auto templateOf = [&templates](const AnsiString& code) -> TDEClient*
    {
        for (int i = 0; i < templates.GetCount(); ++i)
            if (auto* t = static_cast<TDEClient*>(templates.GetItem(i)); t && ContainsCode(t->Clients.get(), code))
                return t;
        return nullptr;
    };
    int handled = 0, included = 0, transferred = 0, skipped = 0;
    AnsiString skippedList;
    TFastDEClientComposite& index = CompositeIndex();
    for (const auto& [client, name] : lines)
    {
        ++handled;
        TDEClient* target = AcceptableClientCode(client, delimiter) ? templates.FindByCode(name) : nullptr;
        if (target == nullptr)
        {
            ++skipped;
            // The first 19 skipped codes are listed, the twentieth adds ", ..." and later ones are
            // just counted. With 25 skipped the report has 19 codes, the dots and the number 25.
            if (skipped <= 19)
                skippedList += (skipped > 1 ? ", " : "") + client;
            else if (skipped == 20)
                skippedList += ", ...";
            continue;
        }
        // A code the list does not have yet gets an entry here, so the file can name clients that
        // were not entered before.
        TDEClientCompositeItem* entry = FindOrAddComposite(index, client, false);
        // Looked up before LinkToTemplate, which moves the code. No template before counts as
        // included, another one as transferred, and the same one as neither.
        TDEClient* before = templateOf(entry->code);
        if (before == nullptr)
            ++included;
        else if (before != target)
            ++transferred;
        LinkToTemplate(*entry, name);
        // After the lists were emptied, templateOf finds nothing and the code was just counted as
        // included; if it had a template before, the count is moved over. With A and B linked
        // before and a file naming A and C, the report gives 1 included (C), 1 transferred (A) and
        // 1 deleted (B).
        if (deleteFirst && previous.erase(entry->code) > 0)
        {
            --included;
            ++transferred;
        }
    }
    Rebuild(remembered);
    AnsiString report = WithArgument(Text(TextId::ClientsImportHandled), Count(handled)) +
                        WithArgument(Text(TextId::ClientsImportIncluded), Count(included)) +
                        WithArgument(Text(TextId::ClientsImportTransferred), Count(transferred));
    if (skipped > 0)
        report += WithArgument(Text(TextId::ClientsImportSkipped), Count(skipped)) +
                  Text(TextId::ClientsImportSkippedList) + skippedList;
    if (deleteFirst)
        report += WithArgument(Text(TextId::ClientsImportDeleted), Count(static_cast<int>(previous.size())));
    ShowMessage(report);
}

// -------------------------------------------------------------- commission

void TClientsPage::ClientFloatKeyPress(TObject* sender, char& key)
{
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (edit == nullptr)
        return;
    // Shared by several number edits; the sender supplies the text against which the new character
    // is judged.
    TakeFilteredKey(key, CheckFloatKey(key, edit->Text()));
}

void TClientsPage::ClientValueEditExit(TObject* sender)
{
    if (model_ == nullptr || filling_)
        return;
    // Built by including the list of number edits with a macro that takes the client's edit and
    // message and leaves out the template's, which the same list also holds. A new amount is added
    // in the list, not here.
    const TCommissionNumberEdit edits[] = {
#define COMMISSION_NUMBER_EDIT(field, clientEdit, clientMessage, templateEdit, templateMessage)                       \
    {clientEdit, &TDEClient::field, TextId::clientMessage},
#include "pages/CommissionNumberEdits.def"
#undef COMMISSION_NUMBER_EDIT
    };
    // A blank edit stores -1; a number may have a comma for its point.
    const auto read = [](const TEdit& edit, double& value) {
        const AnsiString text = Trim(edit.Text());
        return text.empty() || ParseNumber(text, value);
    };
    // The value is stored only if a client is selected and nothing is being filled. The rebuild
    // then shows the number in the form the model gives it.
    TakeCommissionNumberEdit(sender, edits, read, [this](double TDEClient::*field, double value) {
        if (TDEClient* client = SelectedClientToEdit())
        {
            client->*field = value;
            RebuildSameRow();
        }
    });
}

void TClientsPage::edtOrderMaxValueOrderCurrKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterCode12Key(key, edtOrderMaxValueOrderCurr->Text()));
}

void TClientsPage::edtOrderMaxValueOrderCurrExit(TObject*)
{
    TDEClient* client = SelectedClientToEdit();
    if (client == nullptr)
        return;
    client->OrderMaxValueCurrency = Cut(Trim(edtOrderMaxValueOrderCurr->Text()), kCodeLength);
    RebuildSameRow();
}

void TClientsPage::cBoxClientComisTypeChange(TObject*)
{
    TDEClient* client = cBoxClientComisType->ItemIndex() >= 0 ? SelectedClientToEdit() : nullptr;
    if (client == nullptr)
        return;
    client->CommissionType = cBoxClientComisType->ItemIndex() + 1;
    // The amounts of the old type would be kept by a save and charged by the
    // dealer library: they go, and their edits show it.
    ClearUnchargedCommissions(*client);
    // The row is selected again by a direct call, which refills the controls for the new type
    // without rebuilding the list. The limit is the number of entries, which is also the last data
    // row.
    const int row = std::min(strGrdClients->Row(), CompositeIndex().GetCount());
    bool can = true;
    strGrdClientsSelectCell(strGrdClients, 0, row, can);
}

void TClientsPage::cBoxClientIgnoreUserComisExit(TObject*)
{
    TDEClient* client = SelectedClientToEdit();
    if (client == nullptr)
        return;
    client->IgnoreUserCommission = cBoxClientIgnoreUserComis->Checked();
    Rebuild(currentCode_);
}

void TClientsPage::cBoxClientBrokerComisTPNameChange(TObject*)
{
    if (model_ == nullptr || filling_ || currentIndex_ < 0)
        return;
    const int item = cBoxClientBrokerComisTPName->ItemIndex();
    if (item < 0)
        return;
    TDEClientCompositeItem* entry = CompletedSelectedEntry();
    if (entry == nullptr || entry->general == nullptr)
        return;
    // The combo keeps the plan as the object of its item. An item without one means no plan and
    // clears the name.
    auto* plan = static_cast<TTariffPlan*>(cBoxClientBrokerComisTPName->Items().Objects(item));
    if (plan != nullptr)
    {
        entry->general->TPName = plan->name;
        if (TClientCommissionScale* scale = entry->commissionScale)
        {
            // A plan takes the place of the client's own scale, so choosing one sets the scale's
            // amounts to "not set" and empties its rows. The reverse is done by ResetTariffPlan
            // when the rows of the scale are edited.
            scale->settings.MinValue = -1;
            scale->settings.MaxValue = -1;
            scale->settings.MinVolume = -1;
            scale->settings.TradeCommission = -1;
            scale->rows.clear();
        }
    }
    else
        entry->general->TPName.clear();
    Rebuild(currentCode_);
}

void TClientsPage::ResetTariffPlan()
{
    if (cBoxClientBrokerComisTPName->ItemIndex() > 0)
    {
        // Setting the index from code does not raise the combo's change event, so the handler is
        // called here to clear the plan name in the model. An index of 0 or less means no plan is
        // chosen, and nothing is done.
        cBoxClientBrokerComisTPName->SetItemIndex(0);
        cBoxClientBrokerComisTPNameChange(cBoxClientBrokerComisTPName);
    }
}

void TClientsPage::strGrdClientComisScaleEnter(TObject*)
{
    SetGridEditable(*strGrdClientComisScale, !HasDataRows(*strGrdClientComisScale));
}

void TClientsPage::strGrdClientComisScaleKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdClientComisScale;
    if (key == '\t')
    {
        key = 0;
        return;
    }
    if (key == '\r')
    {
        key = 0;
        if (!grid.EditorMode())
            return;
        MoveToNextScaleCell(grid);
        return;
    }
    if (key == 27)
    {
        if (!grid.EditorMode() || grid.Row() < 1)
            return;
        // On a row with its threshold Esc is the grid's: the cell gets back
        // what it held when the editor opened.
        const AnsiString threshold = grid.Col() == 0 ? EditedText(grid) : grid.Cells(0, grid.Row());
        if (Trim(threshold).empty())
        {
            key = 0;
            grid.SetEditorMode(false);
            DeleteGridRow(grid, grid.Row());
        }
        return;
    }
    if (!grid.EditorMode())
        return;
    const AnsiString text = EditedText(grid);
    // Column 0 holds thresholds and takes whole numbers without a minus; the rate column takes a
    // number with a fraction.
    TakeFilteredKey(key, grid.Col() == 0 ? FilterIntegerKeyNoMinus(key, static_cast<int>(text.size()), false)
                                         : CheckFloatKey(key, text));
}

void TClientsPage::strGrdClientComisScaleKeyDown(TObject* sender, WORD& key, TShiftState)
{
    TakeEditedGridKeyDown(*strGrdClientComisScale, key, *bBtnClientComisScaleAdd, *bBtnClientComisScaleDel,
                          [&](char& c) { strGrdClientComisScaleKeyPress(sender, c); });
}

void TClientsPage::strGrdClientComisScaleSelectCell(TObject*, int col, int row, bool& canSelect)
{
    ScaleGridSelectCell(*strGrdClientComisScale, col, row, canSelect);
}

void TClientsPage::bBtnClientComisScaleAddClick(TObject*)
{
    TStringGrid& grid = *strGrdClientComisScale;
    if (currentIndex_ < 0)
        return;
    // The rows already there must be good before another is added, so a bad one is met at once and
    // not only when the panel is left.
    if (HasDataRows(grid) && !ScaleGridGood(grid))
        return;
    // Comes before the new row: dropping the plan rebuilds the page and refills this grid, which
    // would wipe out a row appended earlier.
    ResetTariffPlan();
    AppendScaleRow(grid);
}

void TClientsPage::bBtnClientComisScaleDelClick(TObject*)
{
    TStringGrid& grid = *strGrdClientComisScale;
    // Also first, as its rebuild can change the rows, and the check below must look at the grid as
    // it then is.
    ResetTariffPlan();
    if (!HasDataRows(grid) || grid.Row() < 1)
        return;
    DeleteCurrentRowAsked(grid, Text(TextId::PageDeleteScaleRow));
}

void TClientsPage::pnlClientComisScaleExit(TObject*)
{
    if (model_ == nullptr || currentIndex_ < 0)
        return;
    TDEClientCompositeItem* current = CurrentEntry();
    // A linked client's scale belongs to the template and is not stored from this page.
    if (current == nullptr || (current->generalLink == 2))
        return;
    TStringGrid& grid = *strGrdClientComisScale;
    grid.SetEditorMode(false);
    TCommissionScaleSettings settings;
    // Starts from the stored settings, so anything the reader does not set keeps its value.
    if (current->commissionScale != nullptr)
        settings = current->commissionScale->settings;
    const bool fromPrice = settings.CommissionScaleFromPrice;
    const bool repoTerm = settings.ConsiderRepoTerm;
    if (TEdit* bad = ReadCommissionScaleSettings(settings, *edtClientComisScaleMinComis, *edtClientComisScaleMaxComis,
                                                 nullptr, *cBoxClientCommissionScaleFromPrice,
                                                 *edtClientComisScaleTradeComis, *edtClientComisScaleMinVolume))
    {
        // The reader has shown which value is bad.
        SelectNodeAgain();
        if (bad->CanFocus())
            bad->SetFocus();
        return;
    }
    // The client's scale keeps these two as they were: the page shows
    // neither.
    settings.CommissionScaleFromPrice = fromPrice;
    settings.ConsiderRepoTerm = repoTerm;
    if (HasDataRows(grid) && !ScaleGridGood(grid))
    {
        SelectNodeAgain();
        return;
    }
    // The rows are read into a list of their own, and the model is touched only when every one has
    // been read. A bad number in row 3 therefore leaves the stored scale as it was. Rows without a
    // threshold are left out.
    TOwnedList<TCommissionScaleRow> rows;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        if (Trim(grid.Cells(0, r)).empty())
            continue;
        auto row = std::make_unique<TCommissionScaleRow>();
        if (!ParseNumber(grid.Cells(0, r), row->threshold) || !ParseNumber(grid.Cells(1, r), row->rate))
        {
            ShowMessage(Text(TextId::PageIncorrectData));
            grid.FocusCell(0, r);
            SelectNodeAgain();
            return;
        }
        rows.push_back(std::move(row));
    }
    TDEClientCompositeItem* entry = CompletedSelectedEntry();
    if (entry == nullptr || entry->general == nullptr)
        return;
    // Grey is stored as -1 for "not set", checked as 1 and unchecked as 0.
    entry->general->CommissionScaleJump =
        cBoxClientComisScaleJump->State() == cbGrayed ? -1 : (cBoxClientComisScaleJump->Checked() ? 1 : 0);
    // A scale taken from the price has no rounding on the day's value, so the box is greyed. This
    // has to happen before its state is read in the next statement.
    if (cBoxClientCommissionScaleFromPrice->Checked())
        cBoxClientRoundScaleCommissionOnDayValue->SetState(cbGrayed);
    entry->general->RoundScaleCommissionOnDayValue =
        cBoxClientRoundScaleCommissionOnDayValue->State() == cbGrayed
            ? -1
            : (cBoxClientRoundScaleCommissionOnDayValue->Checked() ? 1 : 0);
    if (entry->commissionScale != nullptr)
    {
        entry->commissionScale->settings = settings;
        entry->commissionScale->rows = std::move(rows);
        // Sorted after the move, since the person may have entered the thresholds in a different
        // order.
        SortCommissionScale(entry->commissionScale->rows);
    }
    RebuildSameRow();
}

// ------------------------------------------------------ securities lists

// The rows are numbered in their order.
TAllowedSecurityList* TClientsPage::EditedSecurityList(int number)
{
    // Gives the list that the numbered grid may change, or null when there is nothing to edit: no
    // model, no selected entry, no general client, or a link to a template. The number is the
    // place in the SecurityLists table.
    TDEClientCompositeItem* entry = model_ != nullptr ? CurrentEntry() : nullptr;
    if (entry == nullptr || entry->general == nullptr || entry->generalLink == 2)
        return nullptr;
    return &(entry->general->*SecurityLists()[number].field);
}

TSecurityListContext TClientsPage::SecurityListContext(int number, TAllowedSecurityList& items)
{
    TTreeView* tree = WindowTree();
    // Passes the changed flag and filling_ of this page along with the list, so the shared list
    // code works on the page's own state. It is made for one call and describes the entry selected
    // at that moment.
    return {*model_->FastClientGeneral, *model_->FastClientComisScale, model_->UseCommissionScale, CurrentEntry(),
            items, securityChanged_[number], filling_, tree != nullptr ? tree->Items().Item(kNode) : nullptr};
}

// ------------------------------------------------- commission by class

void TClientsPage::pnlClientComisTypeOnClassExit(TObject*)
{
    if (model_ == nullptr || frmClientComisTypeOnClass == nullptr)
        return;
    TDEClientCompositeItem* entry = CurrentEntry();
    if (entry == nullptr || entry->general == nullptr || entry->generalLink == 2)
        return;
    TStringGrid& grid = *frmClientComisTypeOnClass->strGrdComisTypeOnClasses;
    grid.SetEditorMode(false);
    // False means the grid was not taken over; the page is selected again so the person can
    // correct it.
    if (!StoreComisTypeGrid(grid, tsClientComisOnClass, entry->general->ClassCommissions, 1))
        SelectNodeAgain();
}

void TClientsPage::bBtnClientComisTypeOnClassAddClick(TObject*)
{
    if (model_ == nullptr || frmClientComisTypeOnClass == nullptr || CurrentEntry() == nullptr)
        return;
    AddComisTypeRow(*frmClientComisTypeOnClass->strGrdComisTypeOnClasses,
                    *frmClientComisTypeOnClass->cBoxComisTypeOnClass, model_->GroupsOfInstrumentsAndClasses);
}

void TClientsPage::bBtnClientComisTypeOnClassDelClick(TObject*)
{
    if (frmClientComisTypeOnClass == nullptr)
        return;
    TStringGrid& grid = *frmClientComisTypeOnClass->strGrdComisTypeOnClasses;
    if (!HasDataRows(grid) || grid.Row() < 1)
        return;
    if (!DeleteCurrentRowAsked(grid, Text(TextId::FramesDeleteClass)))
        return;
    if (HasDataRows(grid))
        SetComisTypeGridTitles(grid, 1);
}

// ------------------------------------------------------------ price limits

void TClientsPage::FillPriceLimits(TDEClientCompositeItem* entry, bool linked)
{
    TDEClient* client = entry != nullptr ? entry->general : nullptr;
    const TDEClient* shown = client;
    const bool enabled = client != nullptr && !linked;
    // All four sheets are filled, including those on tabs not in front. A sheet passed over would
    // keep the rows of the client shown before, and leaving its frame would store them in the one
    // now selected.
    for (const TRecordPriceSheet<TClientsPage>& p : kPriceLimitPages)
    {
        ShowRecordMiddlePrice(*(this->*p.combo), client, p.kind);
        if (TfrmMiddlePrice* frame = this->*p.frame)
            FillPriceLimitGrid(*frame->strGrid, RecordPriceLimitList(shown, p.kind), p.classRows);
    }
    SetControlEnabled(*pcClientPriceLimits, enabled, true);
    pcClientPriceLimits->SetEnabled(enabled);
}

void TClientsPage::MiddleComboChange(TObject* sender)
{
    if (model_ == nullptr || filling_)
        return;
    TDEClientCompositeItem* entry = CurrentEntry();
    if (entry == nullptr || entry->general == nullptr || entry->generalLink == 2)
        return;
    // Finds the table row whose combo is the sender. An index of -1 means nothing is chosen and
    // stores nothing.
    const auto* p = PriceSheetOf(*this, kPriceLimitPages, sender, [](auto& page, auto& s) { return page.*s.combo; });
    if (p != nullptr && (this->*p->combo)->ItemIndex() >= 0)
        StoreRecordMiddlePrice(*entry->general, p->kind, (this->*p->combo)->ItemIndex());
}

void TClientsPage::PriceFrameExit(TObject* sender)
{
    if (model_ == nullptr)
        return;
    TDEClientCompositeItem* entry = CurrentEntry();
    if (entry == nullptr || entry->general == nullptr || entry->generalLink == 2)
        return;
    const auto* p = PriceSheetOf(*this, kPriceLimitPages, sender, [](auto& page, auto& s) { return page.*s.frame; });
    // The list is chosen by the sheet's kind, and stays null when the sender is none of the
    // frames. The node in the hooks is where the collecting code goes when it meets a bad row.
    if (TPriceLimitList* list = p != nullptr ? RecordPriceLimitList(entry->general, p->kind) : nullptr)
    {
        TPriceLimitCollectHooks hooks;
        hooks.failureNode = kNode;
        CollectPriceLimitGrid(*(this->*p->frame)->strGrid, this->*p->sheet, *list, p->classRows, hooks);
    }
}

void TClientsPage::PriceFrameAddClick(TObject* sender)
{
    // Here the sender is the add button inside a frame, so the lambda compares buttons and gives
    // null for a sheet whose frame was not placed.
    const auto* p =
        PriceSheetOf(*this, kPriceLimitPages, sender,
                     [](auto& page, auto& s) { return page.*s.frame != nullptr ? (page.*s.frame)->bBtnAdd : nullptr; });
    if (p != nullptr && CurrentEntry() != nullptr)
        AddPriceLimitRow(*(this->*p->frame), p->classRows, sender);
}

// ------------------------------------ REPO codes and plain class lists

TDEClient* TClientsPage::EditableClient() const
{
    // The common test before a value is stored: null unless the selected entry has its own general
    // client. It differs from SelectedClientToEdit in that it goes by currentIndex_, does not
    // complete the entry and does not look at filling_.
    TDEClientCompositeItem* entry = CurrentEntry();
    if (model_ == nullptr || entry == nullptr || entry->general == nullptr || entry->generalLink == 2)
        return nullptr;
    return entry->general;
}

void TClientsPage::FillRepoAndClassLists(TDEClientCompositeItem* entry, bool linked)
{
    TDEClient* client = entry != nullptr ? entry->general : nullptr;
    const bool enabled = client != nullptr && !linked;
    for (const auto& r : kRepoLists)
    {
        TPanel& panel = *(this->*r.panel);
        SetControlEnabled(panel, enabled, true);
        panel.SetEnabled(enabled);
        TRadioGroup& radio = *(this->*r.radio);
        TMemo& memo = *(this->*r.memo);
        if (client != nullptr)
            ShowAllOrListInMemo(client->*r.field, radio, memo);
        else
        {
            radio.SetItemIndex(-1);
            memo.Lines().Clear();
        }
        // Comes after the list has been shown, so the memo of a linked client ends up disabled
        // whatever showing the list did to it.
        if (!enabled)
            memo.SetEnabled(false);
    }
    for (const TClassListPlace& f : kClassListFrames)
    {
        TPanel& panel = *(this->*f.panel);
        SetControlEnabled(panel, enabled, true);
        panel.SetEnabled(enabled);
        // A frame that was not placed is passed over. With no client the null list lets the grid
        // be emptied of the earlier client's classes.
        if (TfrmTableClassesOneColumn* frame = this->*f.frame)
            FillHostClassGrid(*frame->strGrdClasses, client != nullptr ? &(client->Lists().*f.field) : nullptr,
                              Text(TextId::FramesTitleClasses));
    }
    // Filled for a linked client as well, with the template's lists; whether they can be changed
    // is settled by the enabling below.
    for (TPartnersBinding* binding : {allowedPartners_.get(), prohibitedPartners_.get()})
        if (binding != nullptr)
            binding->Fill(client);
    for (TFrame* frame : {static_cast<TFrame*>(frmClientAllowedPartnersAndSettleCodes),
                          static_cast<TFrame*>(frmClientProhibitedPartnersAndSettleCodes)})
        if (frame != nullptr)
        {
            SetControlEnabled(*frame, enabled, true);
            frame->SetEnabled(enabled);
        }
    FillLeastOrderFrames(frmClientMinOrderQuantity, frmClientMinOrderVolume, client, !linked);
    SetControlEnabled(*pnlClientCurrBoards, enabled, true);
    pnlClientCurrBoards->SetEnabled(enabled);
    ShowCurrBoards(*memClientCurrBoards, client != nullptr ? &client->Lists().CurrBoards : nullptr);
}

void TClientsPage::FillCommissionFrames(TDEClientCompositeItem* entry, bool linked)
{
    TDEClient* client = entry != nullptr ? entry->general : nullptr;
    TTreeView* tree = WindowTree();
    // The count is compared first because Item(kNode) needs more than kNode nodes in the tree. A
    // null node is passed on when the tree is missing or not yet filled that far.
    TTreeNode* node = tree != nullptr && tree->Items().Count() > kNode ? tree->Items().Item(kNode) : nullptr;
    TCommissionFrameSet set;
    set.multiCurrency = frmClientAddMultiCurrency;
    set.withoutTSCommission = frmClassesWithoutTSCommissionClient;
    set.baseAsset = frmClientFutComisOnBase;
    set.writeOffCurrency = frmClientsCommissionWriteOffCurrency;
    set.repoPerDay = frmRepoPerDayCommissionClient;
    set.repoScale = frmRepoCommissionScaleByClassesClient;
    // A linked client shows its template's values, which this page does
    // not change.
    FillCommissionFrameSet(set, client, !linked, node, model_->SupportMultiCurrency);
    if (frmClientAddMultiCurrencyTags != nullptr)
        FillTagFrame(TagContext());
    FillVolumeBasedCommission(entry, linked);
}

void TClientsPage::RepoRadioClick(TObject* sender)
{
    // The radio groups share this handler, and the table tells which list the sender belongs to.
    RadioMemoListClicked(*this, kRepoLists, sender);
}

void TClientsPage::RepoPanelExit(TObject* sender)
{
    RadioMemoListLeft(*this, kRepoLists, sender, EditableClient());
}

void TClientsPage::RepoMemoKeyPress(TObject*, char& key)
{
    // A ";" would cut the saved line short.
    RefuseSemicolon(key);
}

void TClientsPage::ClassListPanelExit(TObject* sender)
{
    // One handler serves the panels of all six class lists: the loop finds the row whose panel is
    // the sender, stores that list and returns. For a linked client nothing is stored.
    TDEClient* client = EditableClient();
    if (client == nullptr)
        return;
    for (const TClassListPlace& f : kClassListFrames)
    {
        TfrmTableClassesOneColumn* frame = this->*f.frame;
        if (this->*f.panel != sender || frame == nullptr)
            continue;
        TStringGrid& grid = *frame->strGrdClasses;
        grid.SetEditorMode(false);
        std::vector<AnsiString> codes;
        // Collects the codes and gives the row of a repeated one, or less than 1 when there is
        // none. The list itself is changed only after that, so a refused grid leaves the stored
        // codes as they were.
        if (const int row = RepeatedGridCode(grid, client->Lists().*f.field, codes); row >= 1)
        {
            ShowMessage(Text(TextId::PageDuplicateValue) + Trim(grid.Cells(0, row)));
            SelectNodeAgain();
            FocusGridCell(grid, 0, row);
            return;
        }
        TStringList& list = client->MutableLists().*f.field;
        list.Clear();
        for (const AnsiString& code : codes)
            list.Add(code);
        return;
    }
}

void TClientsPage::MinOrderFrameExit(TObject* sender)
{
    // The sender tells LeastOrderFrameExit which of the two frames was left; a linked client is
    // passed over.
    if (TDEClient* client = EditableClient())
        LeastOrderFrameExit(sender, frmClientMinOrderQuantity, frmClientMinOrderVolume, *client, kNode);
}

void TClientsPage::memClientCurrBoardsExit(TObject*)
{
    if (TDEClient* client = EditableClient())
        StoreCurrBoards(*memClientCurrBoards, client->MutableLists().CurrBoards);
}

// ------------------------------------------- commission tags by class

TTagFrameContext TClientsPage::TagContext()
{
    // The list and the right to edit it are given apart: a linked client shows its template's
    // tags, but the flag is false. With no client the list is null. Slot 4 of the changed flags
    // belongs to this frame.
    TDEClient* client = CurrentEntry() != nullptr ? CurrentEntry()->general : nullptr;
    return {*frmClientAddMultiCurrencyTags, client != nullptr ? &client->AddMultiCurrency : nullptr,
            EditableClient() != nullptr, securityChanged_[4], filling_};
}

// ------------------------------------------ commission by base asset

void TClientsPage::FutComisOnBaseExit(TObject*)
{
    // The lambda is called when a row is refused, to bring the person back to this page.
    if (TDEClient* client = EditableClient(); client != nullptr && frmClientFutComisOnBase != nullptr)
        StoreBaseAssetCommission(*frmClientFutComisOnBase, client->FuturesComission, [this] { SelectNodeAgain(); });
}

// ------------------------------------------ volume-based commission

void TClientsPage::FillVolumeBasedCommission(TDEClientCompositeItem* entry, bool linked)
{
    if (!volume_)
        return;
    TFastDEClientVolumeBasedComm* index = nullptr;
    AnsiString code;
    // Picks the index and the code to look up in it: a linked client is found under its template's
    // code in the template index, an own one under its own code in the client index. With no
    // client both stay empty.
    if (entry != nullptr && entry->general != nullptr)
    {
        if (linked)
        {
            // EnsureClientIndexes does not make this index, so it is made here the first time a
            // linked client is shown.
            if (!model_->FastTemplateVolumeBasedComm)
                model_->FastTemplateVolumeBasedComm = std::make_unique<TFastDEClientVolumeBasedComm>(1024);
            index = model_->FastTemplateVolumeBasedComm.get();
            code = Trim(entry->general->Code.str());
        }
        else
        {
            index = model_->FastClientVolumeBasedComm.get();
            code = entry->code;
        }
    }
    TTreeView* tree = WindowTree();
    volume_->Fill(index, code, linked,
                  tree != nullptr && tree->Items().Count() > kNode ? tree->Items().Item(kNode) : nullptr);
}

void TClientsPage::VolumeBasedCommissionExit(TObject* sender)
{
    // Exit returns false when the frame's content is not to be stored, and the model then stays as
    // it is.
    if (!volume_ || !volume_->Exit(sender))
        return;
    TDEClient* client = EditableClient();
    // The binding remembers the code it was filled for. If the selection has changed since, the
    // codes differ and nothing is stored; otherwise one client's table could be written while
    // another is selected.
    if (client != nullptr && volume_->Code() == CurrentEntry()->code)
        volume_->Store(*model_->FastClientVolumeBasedComm);
}

TClientsPage* MountClientsPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TClientsPage>(sheet, &TClientsPage::FillClients, model);
}

void EnsureClientIndexes(TOptDealer& model)
{
    // Each index is made only if it is missing and is otherwise left with its content, so this can
    // be called before any use. The margin indexes and the template's volume index are not made
    // here; code that uses those tests for null.
    if (!model.FastClientGeneral)
        model.FastClientGeneral = std::make_unique<TFastDEClientGeneral>(1024);
    if (!model.FastTemplateGeneral)
        model.FastTemplateGeneral = std::make_unique<TFastDEClientGeneral>(1024);
    if (!model.FastClientComisScale)
        model.FastClientComisScale = std::make_unique<TFastDEClientComisScale>(1024);
    if (!model.FastTemplateComisScale)
        model.FastTemplateComisScale = std::make_unique<TFastDEClientComisScale>(1024);
    if (!model.FastClientVolumeBasedComm)
        model.FastClientVolumeBasedComm = std::make_unique<TFastDEClientVolumeBasedComm>(1024);
}

TDEClientCompositeItem* ConfirmClientRowDeletion(TStringGrid& grid, int& row)
{
    // The row is given back even when the result is null, so callers must go by the entry. The
    // editor is closed only after a Yes; after a No it stays as it was, and ClientCodeListKey puts
    // the code back itself.
    row = grid.Row();
    if (!HasDataRows(grid) || row < 1)
        return nullptr;
    auto* entry = dynamic_cast<TDEClientCompositeItem*>(grid.Objects(0, row));
    if (entry == nullptr)
        return nullptr;
    if (ConfirmYesNo(Text(TextId::ClientsDeleteClient)) != IDYES)
        return nullptr;
    grid.SetEditorMode(false);
    return entry;
}

void RenameClientCode(TOptDealer& model, TDEClientCompositeItem& entry, const AnsiString& newCode)
{
    // Changes a client's code wherever the model keeps it: the volume commission, the client lists
    // of the templates, the entry, and the client's own records. Both codes are needed to the end,
    // so the old one is copied before entry.code is overwritten. The caller must have checked that
    // the new code is free.
    const AnsiString oldCode = entry.code;
    if (oldCode == newCode)
        return;
    EnsureClientIndexes(model);
    // Has to run while the entry still has the code that was read.
    NoteReadCodesBeforeRename(model, entry, false);
    model.FastClientVolumeBasedComm->Rename(oldCode, newCode);
    // The code in every template's client list, of all three kinds; no
    // template entry is re-filed under it.
    for (const auto& margin : model.TemplateMargins)
        if (margin->Clients().IndexOf(oldCode) >= 0)
        {
            TStringList& clients = margin->MutableClients();
            // Replaced by deleting and adding, so the new code stands at the end of the list and
            // not in the old place.
            clients.Delete(clients.IndexOf(oldCode));
            clients.Add(newCode);
        }
    if (model.FastTemplateMarginLimitKind)
    {
        TFastDEClientMarginLimitKind& kinds = *model.FastTemplateMarginLimitKind;
        // The index may hold records that the list above holds too. Those no longer contain the
        // old code, so the second pass leaves them alone and does not add the new code twice.
        for (int i = 0; i < kinds.GetCount(); ++i)
            if (auto* e = dynamic_cast<TMarginLimitKindEntry*>(kinds.GetItem(i)))
                for (int r = 0; r < e->rows.Count(); ++r)
                    if (auto* m = static_cast<TDEClientMargin*>(e->rows.Items(r));
                        m && m->Clients().IndexOf(oldCode) >= 0)
                    {
                        TStringList& clients = m->MutableClients();
                        clients.Delete(clients.IndexOf(oldCode));
                        clients.Add(newCode);
                    }
    }
    for (int i = 0; i < model.FastTemplateGeneral->GetCount(); ++i)
        if (auto* t = static_cast<TDEClient*>(model.FastTemplateGeneral->GetItem(i)); t && t->Clients)
            if (ContainsCode(t->Clients.get(), oldCode))
            {
                // RemoveCode takes out repeats as well, and AddCode does not add a code the list
                // already has, so the client ends up in it once.
                RemoveCode(*t->Clients, oldCode);
                AddCode(*t->Clients, newCode);
            }
    for (int i = 0; i < model.FastTemplateComisScale->GetCount(); ++i)
        if (auto* s = static_cast<TClientCommissionScale*>(model.FastTemplateComisScale->GetItem(i)))
            if (s->clients.IndexOf(oldCode) >= 0)
            {
                s->clients.Delete(s->clients.IndexOf(oldCode));
                s->clients.Add(newCode);
            }
    // Restriction templates keep client lists of their own and are not reached by the loops above.
    for (auto& restriction : model.RestrictionTemplates)
        if (restriction->Clients && ContainsCode(restriction->Clients.get(), oldCode))
        {
            RemoveCode(*restriction->Clients, oldCode);
            AddCode(*restriction->Clients, newCode);
        }
    entry.code = EntryCode(newCode);
    // The new code comes before the old one in this call, the other way round from Rename.
    RenameCodeInLists(*model.FastClientGeneral, *model.FastClientComisScale, model.ClientMargins, newCode,
                      oldCode);
    // The client's own margin records of every limit kind.
    if (model.FastClientMarginLimitKind)
    {
        TFastDEClientMarginLimitKind& kinds = *model.FastClientMarginLimitKind;
        // Looked up under the old code, so this has to come before the index itself is renamed
        // below. The records in the entry get the new code first, and then the entry is filed
        // under it, so both agree.
        if (TMarginLimitKindEntry* own = kinds.Find(oldCode, 1))
        {
            for (int r = 0; r < own->rows.Count(); ++r)
                if (auto* m = static_cast<TDEClientMargin*>(own->rows.Items(r)))
                    m->Code = newCode;
            kinds.Rename(oldCode, 1, newCode);
        }
    }
}

} // namespace scrivel
