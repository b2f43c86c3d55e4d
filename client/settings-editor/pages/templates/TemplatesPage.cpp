/*
 * Edits one of two kinds of template, chosen in Bind: commission templates (kind 0, TDEClient
 * records with their scales) or leverage templates (kind 1, TDEClientMargin records per limit
 * kind). FillTemplatesPage rebuilds a composite index from the model, fills the code list and ends
 * in FillSelected, which empties the controls and fills them for one row. Handlers go the other
 * way: they fetch the record through General, Scale or Margin, store into it and often call
 * Reload. filling_ is set during fills so that change events store nothing, and Bind has to run
 * before the first fill.
 */
#include "pages/templates/TemplatesPage.h"

#include "pages/PageKeys.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "dialogs/ClassDialogs.h"
#include "dialogs/Dialogs.h"
#include "frames/MarginSecurity.h"
#include "dialogs/SmallDialogs.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/classes/ClassListFrames.h"
#include "frames/classes/ClassValueFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/AddMultiCurrencyFrame.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "frames/commission/CommissionCurrencyFrames.h"
#include "frames/commission/RepoCommissionFrames.h"
#include "frames/commission/VolumeBasedCommission.h"
#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "frames/lists/TagFrames.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "frames/PanelChecks.h"
#include "model/ClassDirectory.h"
#include "model/ClientIndex.h"
#include "model/ClientSections.h"
#include "model/CodeValidators.h"
#include "model/LimitKindModel.h"
#include "model/LimitKinds.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "model/margin/MarginLimitKinds.h"
#include "pages/CommissionTypeGrid.h"
#include "pages/LossLimitPanel.h"
#include "pages/MarginPriceEdits.h"
#include "pages/PageFrames.h"
#include "pages/PageGrids.h"
#include "pages/PageMount.h"
#include "pages/PartnersBinding.h"
#include "pages/PriceLimitGrid.h"
#include "pages/RadioMemoLists.h"
#include "pages/SecuritiesFamily.h"
#include "pages/VolumePageKeys.h"
#include "pages/templates/TemplatesOtherPage.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorDefs.h"
#include "text/DealerEditorUtils.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "frames/ListMemoHelpers.h"
#include "grids/OptionControls.h"
#include "frames/RowAdders.h"

// The names have to be defined before PageParts.h is included, since the shared header takes the
// page class and its .def files from them.
#define PAGE_CLASS TTemplatesPage
#define PAGE_ROWS "pages/templates/TemplatesPage.def"
#define PAGE_HANDLERS "pages/templates/TemplatesPageHandlers.def"
#define PAGE_FRAMES "pages/templates/TemplatesPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

constexpr std::uint32_t kIndexBuckets = 300000;

// The dealer library finds a template's client by its code as written, in
// every kind of template: a code in another letter case is another client.
bool ListHas(const TStringList* list, const AnsiString& code)
{
    // A template without a client list holds nobody. The loop compares with == and not through
    // IndexOf, so the result does not depend on how the list itself is set to compare.
    if (list == nullptr)
        return false;
    for (int i = 0; i < list->Count(); ++i)
        if (list->Strings(i) == code)
            return true;
    return false;
}

// The target is emptied first, so codes must not be the same list. A repeated code is taken once,
// at the place where it first appears.
void ReplaceList(TStringList& list, const TStrings& codes)
{
    list.Clear();
    for (int i = 0; i < codes.Count(); ++i)
        if (list.IndexOf(codes.Strings(i)) < 0)
            list.Add(codes.Strings(i));
}

// Visits the template's records in the limit-kind index; without an index or an entry nothing is
// called. Callers change the base record themselves and use this to carry the same value into the
// records of the kinds, which would otherwise disagree with it.
template <class F>
void ForEachKindRecord(TOptDealer& model, const AnsiString& code, F f)
{
    if (!model.FastTemplateMarginLimitKind)
        return;
    if (TMarginLimitKindEntry* entry = model.FastTemplateMarginLimitKind->Find(code, 2))
        for (int i = 0; i < entry->rows.Count(); ++i)
            f(*EntryRecord<TDEClientMargin>(*entry, i));
}

// The three-way switches: a byte holds 2 for the global setting, an
// integer -1.
void ShowByte(TComboBox& combo, std::uint8_t value)
{
    TriStateToComboItem(combo, value);
}

void ShowInteger(TComboBox& combo, std::int32_t value)
{
    TriStateToCombo(combo, value);
}

// The Show and Store functions come in pairs with the same ending, because the TEMPLATE_SWITCH
// macros paste the ending from the switch table into both names. A new form needs both functions.
void StoreByte(const TComboBox& combo, std::uint8_t& field)
{
    field = static_cast<std::uint8_t>(ComboItemToTriState(combo));
}

void StoreInteger(const TComboBox& combo, std::int32_t& field)
{
    field = ComboToTriState(combo);
}

// A value under the bound counts as not set and gives an empty text. With a bound of 0, a lot
// commission of -1 shows nothing while 0 is shown; with a bound of -200, a percent of -50 is still
// shown.
AnsiString ShownNumber(double value, double below)
{
    return value < below ? AnsiString() : NumberText(value);
}

// The MD+ minimum margin rate as the page shows it: empty when not set,
// else rounded to two decimals.
AnsiString CalcRateText(double rate)
{
    // The bound lies slightly under zero so that a zero with a rounding error still counts as set.
    // A rate of 0.126 becomes 12.6, rounds to 13 and shows as 0.13, while the record keeps 0.126.
    return rate < -1e-13 ? AnsiString() : NumberText(std::round(rate * 100) / 100);
}

// A choice stored as its item index - 1: -1 (and below) the first item, a
// value the combo has no item for shows none and stays as it is.
void ShowShifted(TComboBox& combo, std::int32_t value)
{
    // With four items, -1 gives item 0, 1 gives item 2, and -7 is raised to item 0. A value of 5
    // gives 6, which the combo does not have, so nothing is selected.
    const int item = std::max(0, value + 1);
    combo.SetItemIndex(item < combo.Items().Count() ? item : -1);
}

void StoreShifted(const TComboBox& combo, std::int32_t& field)
{
    // With nothing selected the field is left alone, so a value that ShowShifted had no item for
    // survives. Item 0 stores -1 and item 2 stores 1.
    if (combo.ItemIndex() >= 0)
        field = combo.ItemIndex() - 1;
}

// The order of the texts is part of the data: values are shown and stored by item index, so moving
// a text would change the meaning of what is already stored.
void AddItems(TComboBox& combo, std::initializer_list<TextId> ids)
{
    combo.Items().Clear();
    for (TextId id : ids)
        combo.Items().Add(Text(id));
}

bool AnyItems(const TOwnedList<TAllowedSecurity>& a, const TOwnedList<TAllowedSecurity>& b)
{
    return !a.empty() || !b.empty();
}

// Picked by name in FillMargin, where the last column of the switch table is pasted behind
// kBaseOnly_. A Base switch is greyed while a limit kind other than 0 is shown; an Any switch
// stays open.
constexpr bool kBaseOnly_Any = false;
constexpr bool kBaseOnly_Base = true;

} // namespace

// ------------------------------------------------------------ shared

bool IsStorableCode(const AnsiString& code, char delimiter)
{
    // Needed for the empty code, which would otherwise pass, as the loop below has no character to
    // refuse.
    if (Trim(code).empty())
        return false;
    for (char c : code)
    {
        // The cast keeps letters above 127 from counting as negative and being refused along with
        // the control characters. Blanks are refused at any place: "AB1" is accepted, "AB 1" is
        // not.
        if (static_cast<unsigned char>(c) <= ' ' || c == delimiter)
            return false;
        if (c == ';' || c == '=' || c == ',' || c == '[' || c == ']')
            return false;
    }
    return true;
}

// Checks a code typed over an existing one. Same means that nothing has to be done, Refused that a
// message was shown and the old code is back in the cell, Fresh that the caller may rename; the
// cell still shows the old code then, and the caller has to write the new one.
TTypedTemplateCode TakeTypedTemplateCode(TStringGrid& grid, int row, const AnsiString& old, bool numericCodes,
                                         bool marginNamesRefused, AnsiString& code)
{
    // The old code goes back before any check. A refusal then leaves the grid right, and the
    // search for a used code further down cannot find the typed text in its own row.
    grid.SetCells(0, row, old);
    if (numericCodes && !grid.Cells(1, row).empty())
    {
        // With numeric codes the number is written back in its plain form, so "007" becomes "7"
        // and is the same template as "7". Text that is no positive number goes on unchanged to
        // the checks below. A row without a description is left as typed.
        int number = 0;
        if (TryStrToInt(code, number) && number > 0)
            code = IntToStr(number);
    }
    if (code == old)
        return TTypedTemplateCode::Same;
    if (!IsStorableCode(code, QueryCharDelimiter()))
    {
        ShowMessage(Text(TextId::TplCodeDelimiter));
        return TTypedTemplateCode::Refused;
    }
    if (marginNamesRefused && TemplateCodeReadAsMargin(code))
    {
        ShowMessage(Text(TextId::TplCodeMargin));
        return TTypedTemplateCode::Refused;
    }
    if (FindGridRowText(&grid, 0, code) >= 1)
    {
        ShowMessage(Text(TextId::TplCodeUsed));
        return TTypedTemplateCode::Refused;
    }
    return TTypedTemplateCode::Fresh;
}

// The dialog and the checks that need no grid. False means either that the dialog was cancelled or
// that a message was already shown, so the caller just leaves. Whether the code is already used is
// not checked here; bBtnTemplateAddClick looks that up in its list.
bool InputStorableTemplate(bool numericCodes, bool marginNamesRefused, AnsiString& code, AnsiString& description)
{
    if (InputNewTemplate(numericCodes, code, description) != mrOk)
        return false;
    if (!IsStorableCode(code, QueryCharDelimiter()))
    {
        ShowMessage(Text(TextId::TplCodeDelimiter));
        return false;
    }
    if (marginNamesRefused && TemplateCodeReadAsMargin(code))
    {
        ShowMessage(Text(TextId::TplCodeMargin));
        return false;
    }
    // The description is checked after the dialog too, because a semicolon is not to be stored in
    // it. The grid's description column keeps the same rule in strGrdTemplatesSetEditText.
    if (description.find(';') != AnsiString::npos)
    {
        ShowMessage(Text(TextId::PageSemicolonNotStored));
        return false;
    }
    return true;
}

bool ClientHasPersonalSettings(const TOptDealer& model, const AnsiString& client, int kind)
{
    // For commission templates a client counts as having its own settings when either index knows
    // it, the general settings or the commission scale. For kind 1 any margin record is enough,
    // whatever its limit kind. Other kinds answer false.
    if (kind == 0)
        return (model.FastClientGeneral && model.FastClientGeneral->FindByCode(client) != nullptr) ||
               (model.FastClientComisScale && model.FastClientComisScale->FindByCode(client) != nullptr);
    if (kind == 1)
        return std::any_of(model.ClientMargins.begin(), model.ClientMargins.end(),
                           [&](const auto& m) { return AnsiString(m->Code.str()) == client; });
    return false;
}

bool ClientInOtherTemplate(const TOptDealer& model, const AnsiString& client, int kind, const AnsiString& templateCode)
{
    // The template being edited has to be left out, or every client it already lists would be
    // reported as taken. Template codes are compared without regard to case here, client codes
    // exactly.
    const auto other = [&](const AnsiString& code) { return !SameText(code, templateCode); };
    if (kind == 0)
    {
        // The index pointer is tested in the loop condition, so a missing index simply gives no
        // passes.
        for (int i = 0; model.FastTemplateGeneral && i < model.FastTemplateGeneral->GetCount(); ++i)
        {
            auto* t = static_cast<TDEClient*>(model.FastTemplateGeneral->GetItem(i));
            if (t != nullptr && other(t->Code.str()) && ListHas(t->Clients.get(), client))
                return true;
        }
        // The scale keeps a client list of its own beside the general record, so a client found
        // only there also counts as belonging to the other template.
        for (int i = 0; model.FastTemplateComisScale && i < model.FastTemplateComisScale->GetCount(); ++i)
        {
            auto* s = static_cast<TClientCommissionScale*>(model.FastTemplateComisScale->GetItem(i));
            if (s != nullptr && other(s->code.str()) && ListHas(&s->clients, client))
                return true;
        }
        return false;
    }
    if (kind == 1)
        return std::any_of(model.TemplateMargins.begin(), model.TemplateMargins.end(),
                           [&](const auto& m) { return other(m->Code.str()) && ListHas(&m->Clients(), client); });
    // Any kind other than 0 and 1 is looked up among the restriction templates, so callers for
    // those can use the same function.
    return std::any_of(model.RestrictionTemplates.begin(), model.RestrictionTemplates.end(),
                       [&](const auto& r) { return other(r->Code.str()) && ListHas(r->Clients.get(), client); });
}

void DeletePersonalSettings(TOptDealer& model, const AnsiString& client, int kind)
{
    if (kind == 0)
    {
        if (model.FastClientGeneral)
            if (TDEClient* own = model.FastClientGeneral->FindByCode(client))
            {
                // Remove only takes the entry out of the index; the object is freed by the delete
                // after it. Deleting first would leave the index with a pointer to a freed object.
                model.FastClientGeneral->Remove(own);
                delete own;
            }
        if (model.FastClientComisScale)
            if (TClientCommissionScale* own = model.FastClientComisScale->FindByCode(client))
            {
                model.FastClientComisScale->Remove(own);
                delete own;
            }
        return;
    }
    // Margin records go by client code for all limit kinds at once. Without the client margin
    // index nothing is deleted.
    if (kind == 1 && model.FastClientMarginLimitKind)
        DeleteMarginLimitKinds(model.ClientMargins, *model.FastClientMarginLimitKind, client, 1);
}

// -------------------------------------------------------------- page

namespace
{

// The template's price-limit lists: 0 by class, 1 by instrument, 2 and 3
// the same for clients using credit, 4 and 5 the soft ones by class and by
// instrument.
const TRecordPriceSheet<TTemplatesPage> kTemplatePriceLimitPages[] = {
    {0, &TTemplatesPage::rGrpTemplateMiddle, &TTemplatesPage::frmMiddlePriceTemplatePriceLimit,
     &TTemplatesPage::tsTemplatePriceLimit, true, "frmMiddlePriceTemplatePriceLimit"},
    {1, &TTemplatesPage::rGrpTemplateSecMiddle, &TTemplatesPage::frmMiddlePriceTemplateSecPriceLimit,
     &TTemplatesPage::tsTemplateSecPriceLimit, false, "frmMiddlePriceTemplateSecPriceLimit"},
    {2, &TTemplatesPage::rGrpTemplateCreditMiddle, &TTemplatesPage::frmMiddlePriceTemplateCreditPriceLimit,
     &TTemplatesPage::tsTemplateCreditPriceLimit, true, "frmMiddlePriceTemplateCreditPriceLimit"},
    {3, &TTemplatesPage::rGrpTemplateCreditSecMiddle, &TTemplatesPage::frmMiddlePriceTemplateCreditSecPriceLimit,
     &TTemplatesPage::tsTemplateCreditSecPriceLimit, false, "frmMiddlePriceTemplateCreditSecPriceLimit"},
    {4, &TTemplatesPage::rGrpTemplateAddMiddle, &TTemplatesPage::frmMiddlePriceTemplateAddPriceLimit,
     &TTemplatesPage::tsTemplateAddPriceLimit, true, "frmMiddlePriceTemplateAddPriceLimit"},
    {5, &TTemplatesPage::rGrpTemplateAddSecMiddle, &TTemplatesPage::frmMiddlePriceTemplateAddSecPriceLimit,
     &TTemplatesPage::tsTemplateAddSecPriceLimit, false, "frmMiddlePriceTemplateAddSecPriceLimit"},
};

// Pointers to members instead of pointers to controls let one constant table describe the lists of
// any page object. The instance text is the key under which the constructor finds the frame.
struct TTemplateClassList
{
    TPanel* TTemplatesPage::*panel;
    TLabel* TTemplatesPage::*label;
    TfrmTableClassesOneColumn* TTemplatesPage::*frame;
    TStringList TClientLists::*field;
    const char* instance;
};

const TTemplateClassList kTemplateClassLists[] = {
#define TEMPLATE_CLASS_LIST(panel, label, frame, field, sheet, left, beside)                                           \
    {&TTemplatesPage::panel, &TTemplatesPage::label, &TTemplatesPage::frame, &TClientLists::field, #frame},
#include "pages/templates/TemplatesPageClassLists.def"
};

// A row's place in this table is also its number: EditedSecurityList uses the number as an index,
// and securityChanged_ is indexed by it as well. Rows therefore have to stay in the order of their
// numbers.
const TSecurityListRow<TTemplatesPage> kTemplateSecurityLists[] = {
#define TEMPLATE_SECURITY_LIST(number, panel, grid, add, del, memo, field, allAllowed, sheet, left, top)              \
    {number,          &TTemplatesPage::panel, &TTemplatesPage::grid, &TTemplatesPage::add, &TTemplatesPage::del,       \
     &TTemplatesPage::memo, &TDEClient::field, true, allAllowed, true},
#include "pages/templates/TemplatesPageSecurityLists.def"
};

// Each row ties a panel, its radio group and its memo to one text field of TDEClient. The click
// and exit handlers find their row through the sender.
const TRadioMemoList<TTemplatesPage, TDEClient> kTemplateRadioLists[] = {
#define TEMPLATE_RADIO_LIST(panel, radio, memo, field, left, russian, english, allRussian, allEnglish)                \
    {&TTemplatesPage::panel, &TTemplatesPage::radio, &TTemplatesPage::memo, &TDEClient::field},
#include "pages/templates/TemplatesPageRadioLists.def"
};

} // namespace

// A partners-and-settle-codes frame of the selected template: index 0 the
// prohibited list, 1 the soft one, -1 the allowed; the three frames share
// one changed flag.
class TTemplatesPage::TPartnersBinding : public TPartnersFrameBinding
{
public:
    TPartnersBinding(TTemplatesPage& page, TfrmPartnersAndSettleCodes& frame, int index)
        : TPartnersFrameBinding(frame), page_(page), index_(index)
    {
    }

    // Filling shows the lists of a user template as well, whereas List below gives null for one,
    // so nothing can be stored into them.
    void Fill(TDEClient* general) { frame_.FillClassAndSettleCodes(general != nullptr ? ListOf(*general) : nullptr); }

protected:
    TPartnersList* List() const override
    {
        // The record is asked for anew on each call instead of being kept, because the selection
        // and the composite index change while the binding lives on.
        TDEClient* general = page_.General();
        return general != nullptr && !general->UserTemplate ? ListOf(*general) : nullptr;
    }
    bool& Changed() override { return page_.partnersChanged_; }
    int Node() const override { return page_.TemplateNode(); }
    bool Filling() const override { return page_.filling_; }
    void TermRefused() override { SelectWindowNode(page_.TemplateNode()); }

private:
    TPartnersList* ListOf(TDEClient& general) const
    {
        // The negative index stands for the allowed list, which lives elsewhere in the record than
        // the two prohibited ones, numbered 0 and 1.
        return index_ < 0 ? &general.MutableDealLists().AllowedPartnersAndSettleCodes_
                          : general.GetProhibitedPartnersAndSettleCodes_(index_);
    }

    TTemplatesPage& page_;
    int index_;
};

// The order here is fixed in places: the controls are loaded before anything touches them, the
// leverage editor exists before a cell can be selected, and the frames are placed before the
// tables and bindings look them up by name. No model is bound yet, so nothing is filled.
TTemplatesPage::TTemplatesPage(TComponent* owner) : TSettingsPage(owner)
{
    LoadParts();
    securityLists_ = BindSecurityLists<TTemplatesPage>(*this, kTemplateSecurityLists, *this);
    // The leverage template's list sheets, under its values.
    TemplateOther = new TTemplatesOtherPage(this);
    TemplateOther->SetParent(this);
    TemplateOther->SetBounds(274, 304, 922, 334);
    TemplateOther->Bind(*this);
    // Before any cell is selected: a selection fills the editor.
    leverage_ = std::make_unique<TLeverageListEditor>(*edtTemplateIncludeClientsWithLeverage, *UpDownLeverageTemplates,
                                                      [this](const AnsiString& whole) { StoreLeverageList(whole); });
    // The items follow the commission types 1 to 7 in order, so item index + 1 is the type.
    // FillSelected and cBoxTemplateComisTypeChange both count on this.
    for (TextId id : {TextId::TplComisFixed, TextId::TplComisScale, TextId::TplComisTrade, TextId::TplComisTradeFixed,
                      TextId::TplComisSecurity, TextId::TplComisLot, TextId::TplComisTradeUnit})
        cBoxTemplateComisType->Items().Add(Text(id));
    cBoxTemplateLossLimitStyle->Items().Add(Text(TextId::TplLossPercent));
    cBoxTemplateLossLimitStyle->Items().Add(Text(TextId::TplLossFixed));
#define TEMPLATE_SWITCH(label, combo, field, form, base) \
    AddItems(*combo, {TextId::TplGlobalSetting, TextId::DiscYes, TextId::DiscNo});
#include "pages/templates/TemplatesPageSwitches.def"
    AddItems(*cBoxTemplateGrossLimit,
             {TextId::TplGlobalSetting, TextId::DiscNo, TextId::TplGrossNoRefund, TextId::TplGrossRefund});
    AddItems(*cBoxMDPlusDefaultNettingTypeTemplate,
             {TextId::TplGlobalSetting, TextId::TplHalfNetting, TextId::TplNetting});
    AddItems(*cBoxTemplatesNegativeMoneyToShort,
             {TextId::TplGlobalSetting, TextId::TplShortOff, TextId::TplShortMoney, TextId::TplShortMoneyAndSecurities});
    AddItems(*cBoxTemplateUseDiscountsType, {TextId::TplGlobalSetting, TextId::TplGivenValue});
    AddItems(*cBoxTemplateLimitKinds, {TextId::TplGlobalSetting, TextId::DiscYes, TextId::DiscNo});
    AddItems(*cBoxTemplateNegDealClasses, {TextId::TplGlobalSetting, TextId::TplGivenValue});
    // The label that ends the user-template caption follows the box's own
    // caption, however long it is in the build's language.
    {
        TCanvas canvas;
        canvas.Font().Assign(CBoxVoiceCommissionTemplate->Font());
        // The box, its caption and a blank before the rest of the caption.
        const int boxWidth = canvas.TextWidth(CBoxVoiceCommissionTemplate->Caption()) + 22 + canvas.TextWidth(" ");
        CBoxVoiceCommissionTemplate->SetWidth(boxWidth);
        lblVoiceCommissionTemplate->SetLeft(CBoxVoiceCommissionTemplate->Left() + boxWidth);
        lblVoiceCommissionTemplate->SetWidth(std::max(1, canvas.TextWidth(lblVoiceCommissionTemplate->Caption()) + 4));
    }
    // Collects the placed frames by name for the lookups below. A name without a frame gives null
    // through operator[], and dynamic_cast passes null on, as it does for a frame of another type.
    // Hence the tests before each frame is used.
    std::map<std::string, TGridFrame*> frames;
    PlacePageFrames(*this, kPageFramePlaces,
                    [&frames](const AnsiString& name, TGridFrame* frame) { frames[name] = frame; });
    for (const TRecordPriceSheet<TTemplatesPage>& p : kTemplatePriceLimitPages)
    {
        FillMiddlePriceChoices(*(this->*p.combo), p.classRows);
        auto* frame = dynamic_cast<TfrmMiddlePrice*>(frames[p.instance]);
        this->*p.frame = frame;
        if (frame != nullptr)
        {
            // The frames' own events are led to the page, which knows the record. One handler
            // serves all the price sheets and finds the sheet from the sender.
            frame->OnExit = TNotifyEvent(this, &TTemplatesPage::TemplatePriceFrameExit);
            frame->bBtnAdd->OnClick = TNotifyEvent(this, &TTemplatesPage::TemplatePriceFrameAddClick);
            frame->bBtnDel->OnClick = TNotifyEvent(this, &TTemplatesPage::TemplatePriceFrameDelClick);
        }
    }
    frmTemplateComisTypeOnClass = dynamic_cast<TfrmComisTypeOnClass*>(frames["frmTemplateComisTypeOnClass"]);
    // The four columns in a narrower frame, beside the write-off currency.
    if (TfrmComisTypeOnClass* f = frmTemplateComisTypeOnClass)
    {
        f->strGrdComisTypeOnClasses->SetWidth(f->Width());
        f->lblCaption->SetWidth(f->Width());
    }
    for (const TTemplateClassList& l : kTemplateClassLists)
    {
        this->*l.frame = dynamic_cast<TfrmTableClassesOneColumn*>(frames[l.instance]);
        // The label over each list is its placement's own caption.
        if (const TOneColumnBinding* binding = FindOneColumnBinding(l.instance))
        {
            AnsiString caption = binding->Caption();
            // A line feed becomes a carriage return and line feed. The search goes on two places
            // further to get past the pair just written: in "A\nB" the feed at 1 becomes a pair at
            // 1 and 2, and the next search starts at 3. Starting at 1 again would find the same
            // feed for ever.
            for (std::size_t at = caption.find('\n'); at != AnsiString::npos; at = caption.find('\n', at + 2))
                caption.replace(at, 1, "\r\n");
            (this->*l.label)->SetCaption(caption);
        }
    }
    const auto frame = [&frames](const char* name) { return frames[name]; };
    frmClassesWithoutTSCommissionTemplate =
        dynamic_cast<TFrameClassesTableWithAllRadioButton*>(frame("frmClassesWithoutTSCommissionTemplate"));
    frmTemplateCommissionWriteOffCurrency =
        dynamic_cast<TfrmCommissionWriteOffCurrency*>(frame("frmTemplateCommissionWriteOffCurrency"));
    frmTemplateMinOrderQuantity = dynamic_cast<TfrmTableClassAndValue*>(frame("frmTemplateMinOrderQuantity"));
    frmTemplateMinOrderVolume = dynamic_cast<TfrmTableClassValueAndCurr*>(frame("frmTemplateMinOrderVolume"));
    for (TGridFrame* f : {static_cast<TGridFrame*>(frmTemplateMinOrderQuantity),
                          static_cast<TGridFrame*>(frmTemplateMinOrderVolume)})
        if (f != nullptr)
            f->OnExit = TNotifyEvent(this, &TTemplatesPage::TemplateLeastOrderFrameExit);
    frmTemplateAddMultiCurrency = dynamic_cast<TfrmAddMultiCurrency*>(frame("frmTemplateAddMultiCurrency"));
    frmTemplateAddMultiCurrencyTags = dynamic_cast<TfrmTagWithMemo*>(frame("frmTemplateAddMultiCurrencyTags"));
    if (TfrmTagWithMemo* tags = frmTemplateAddMultiCurrencyTags)
        tagBinding_ = std::make_unique<TTagFrameBinding>(*tags, [this] { return TagContext(); });
    frmTemplateFutComisOnBase = dynamic_cast<TfrmTableSecurityAndValue*>(frame("frmTemplateFutComisOnBase"));
    if (frmTemplateFutComisOnBase != nullptr)
        frmTemplateFutComisOnBase->OnExit = TNotifyEvent(this, &TTemplatesPage::TemplateFutComisOnBaseExit);
    const std::pair<TfrmPartnersAndSettleCodes* TTemplatesPage::*, std::unique_ptr<TPartnersBinding> TTemplatesPage::*>
        partners[] = {{&TTemplatesPage::frmTemplateProhibitedPartnersAndSettleCodes, &TTemplatesPage::prohibitedPartners_},
                      {&TTemplatesPage::frmTemplateAllowedPartnersAndSettleCodes, &TTemplatesPage::allowedPartners_},
                      {&TTemplatesPage::frmTemplateAddProhibitedPartnersAndSettleCodes,
                       &TTemplatesPage::softProhibitedPartners_}};
    const char* partnerNames[] = {"frmTemplateProhibitedPartnersAndSettleCodes",
                                  "frmTemplateAllowedPartnersAndSettleCodes",
                                  "frmTemplateAddProhibitedPartnersAndSettleCodes"};
    // Three arrays run side by side: member pointers, frame names and list numbers. Their order is
    // prohibited (0), allowed (-1), soft prohibited (1); a change in one has to be made in all.
    const int partnerLists[] = {0, -1, 1};
    for (int i = 0; i < 3; ++i)
    {
        auto* f = dynamic_cast<TfrmPartnersAndSettleCodes*>(frame(partnerNames[i]));
        this->*partners[i].first = f;
        if (f != nullptr)
            this->*partners[i].second = std::make_unique<TPartnersBinding>(*this, *f, partnerLists[i]);
    }
    frmRepoPerDayCommissionTemplate =
        dynamic_cast<TfrmRepoPerDayCommission*>(frame("frmRepoPerDayCommissionTemplate"));
    frmRepoCommissionScaleByClassesTemplate =
        dynamic_cast<TfrmRepoCommissionScaleByClasses*>(frame("frmRepoCommissionScaleByClassesTemplate"));
    frmTemplateVolumeBasedCommission =
        dynamic_cast<TfrmVolumeBasedCommission*>(frame("frmTemplateVolumeBasedCommission"));
    if (frmTemplateVolumeBasedCommission != nullptr)
    {
        volume_ = std::make_unique<TVolumeCommissionBinding>(*frmTemplateVolumeBasedCommission);
        frmTemplateVolumeBasedCommission->OnExit =
            TNotifyEvent(this, &TTemplatesPage::TemplateVolumeBasedCommissionExit);
    }
    pcTemplatePriceLimits->SetActivePage(tsTemplatePriceLimit);
    pcTemplateAddPriceLimits->SetActivePage(tsTemplateAddPriceLimit);
    pcTemplateSpecialClasses->SetActivePage(tsTemplateBrokerQuoteBoard);
    pcTemplateSomeSecurities->SetActivePage(tsTemplateCAS);
    // The code column first in view.
    strGrdTemplates->SetLeftCol(0);
    strGrdTemplates->SetCol(0);
    // The editor asks the page through these two functions each time, so they follow the current
    // state: the first tells that a fill is running, the second that a template is selected and
    // its list may be stored.
    leverage_->BindEvents([this] { return filling_; }, [this] { return Entry() != nullptr && !filling_; });
}

TTemplatesPage::~TTemplatesPage() = default;

// Has to run before the page is filled. Forgets the selection and the limit kind of an earlier
// model, and takes any kind other than 1 as 0.
void TTemplatesPage::Bind(TOptDealer& model, int kind)
{
    model_ = &model;
    kind_ = kind == 1 ? 1 : 0;
    currentIndex_ = -1;
    currentCode_.clear();
    limitKindNumber_ = 0;
    // The indexes made here are dereferenced without a test further down, so they have to exist
    // even when the model came without them. The volume commissions and the sets of instruments
    // are not made here, and the code that uses those tests for null.
    if (!model.FastTemplateGeneral)
        model.FastTemplateGeneral = std::make_unique<TFastDEClientGeneral>(kIndexBuckets);
    if (!model.FastTemplateComisScale)
        model.FastTemplateComisScale = std::make_unique<TFastDEClientComisScale>(kIndexBuckets);
    if (!model.FastTemplateMarginLimitKind)
        model.FastTemplateMarginLimitKind = std::make_unique<TFastDEClientMarginLimitKind>(kIndexBuckets);
    if (!model.FastClientMarginLimitKind)
        model.FastClientMarginLimitKind = std::make_unique<TFastDEClientMarginLimitKind>(kIndexBuckets);
}

TDEClientCompositeItem* TTemplatesPage::Entry() const
{
    // The one place that turns the selection into an entry. An index that is missing, or a
    // position outside it, gives null, which handlers take as "no template selected". The pointer
    // is good only until the next FillTemplatesPage.
    if (!index_ || currentIndex_ < 0 || currentIndex_ >= index_->GetCount())
        return nullptr;
    return index_->Items(currentIndex_);
}

TDEClient* TTemplatesPage::General() const
{
    TDEClientCompositeItem* e = Entry();
    // Answers null on a leverage page, so handlers of commission controls need no test of the
    // kind. Scale and Margin work in the same way.
    return kind_ == 0 && e != nullptr ? e->general : nullptr;
}

TClientCommissionScale* TTemplatesPage::Scale() const
{
    TDEClientCompositeItem* e = Entry();
    return kind_ == 0 && e != nullptr ? e->commissionScale : nullptr;
}

TDEClientMargin* TTemplatesPage::Margin() const
{
    TDEClientCompositeItem* e = Entry();
    return kind_ == 1 && e != nullptr ? e->margin : nullptr;
}

// Client and leverage lists are kept for the template as a whole, under limit kind 0. When another
// kind is shown, its base record is looked up by code; the result can be null if there is none.
TDEClientMargin* TTemplatesPage::BaseMargin() const
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || m->LimitKind == 0)
        return m;
    return FindMarginIn(model_->TemplateMargins, m->Code.str(), 0);
}

TStringList* TTemplatesPage::ClientsOf(TDEClientCompositeItem& entry) const
{
    if (kind_ == 0)
        return entry.general != nullptr ? entry.general->Clients.get() : nullptr;
    if (entry.margin == nullptr)
        return nullptr;
    // The list of the base record is preferred whichever kind is shown; the shown record's own
    // list is used only when the template has no base record. For a commission template the result
    // is null when it has no client list.
    TDEClientMargin* base = FindMarginIn(model_->TemplateMargins, entry.margin->Code.str(), 0);
    return base != nullptr ? &base->MutableClients() : &entry.margin->MutableClients();
}

// This member hides the free function of the same name that looks at a grid. Within the class a
// grid therefore has to be asked with scrivel::HasDataRows(grid).
bool TTemplatesPage::HasDataRows() const
{
    return index_ && index_->GetCount() > 0;
}

void TTemplatesPage::Reload()
{
    FillTemplatesPage(currentCode_);
}

// Rebuilds everything from the model and selects the given code, or the current one when it is
// empty. Entries got from Entry() before the call must not be used after it.
void TTemplatesPage::FillTemplatesPage(const AnsiString& code)
{
    // A failing board-tag check selects the page's node again: the sheet
    // keeps the rows it refused.
    if (model_ == nullptr || (TemplateOther != nullptr && TemplateOther->CheckingTags()))
        return;
    if (!index_)
        index_ = std::make_unique<TFastDEClientComposite>(kIndexBuckets);
    index_->Clear();
    // The limit kinds shown for leverage templates.
    const AnsiString kinds = CollectLimitKinds(*model_);
    // The kind is looked for by its item text, "T2" for number 2. The filling flag keeps
    // cBoxTemplateLimitKindTypeChange from answering the fill with another reload.
    const AnsiString current = "T" + IntToStr(limitKindNumber_);
    filling_ = true;
    FillLimitKindCombo(*cBoxTemplateLimitKindType, current, kinds);
    filling_ = false;
    // The kind shown before may be gone from the model, for instance after a list of kinds was
    // changed. The page then falls back to the base kind.
    if (cBoxTemplateLimitKindType->ItemIndex() < 0)
        limitKindNumber_ = 0;
    TCompositeSources sources;
    sources.templateGeneral = model_->FastTemplateGeneral.get();
    sources.templateScale = model_->FastTemplateComisScale.get();
    sources.templateMargins = &model_->TemplateMargins;
    sources.templateMarginIndex = model_->FastTemplateMarginLimitKind.get();
    TCompositeMode mode;
    mode.limitKind = limitKindNumber_;
    mode.useCommissionScale = model_->UseCommissionScale;
    mode.generalMode = kind_ == 0;
    mode.marginMode = kind_ == 1;
    BuildTemplateComposite(*index_, sources, mode);
    // Each kind shows its own panels.
    const bool commission = kind_ == 0;
    sBoxTemplateComisGeneral->SetVisible(commission);
    sBoxTemplateComisScale->SetVisible(commission);
    pcTemplateSomeSecurities->SetVisible(commission);
    pnlTemplateMargin->SetVisible(!commission);
    pnlTemplateMargin2->SetVisible(!commission);
    TemplateOther->SetVisible(!commission);
    Label78->SetVisible(!commission);
    cBoxTemplateLimitKindType->SetVisible(!commission);
    FillTemplatesList(code.empty() ? currentCode_ : code);
}

void TTemplatesPage::FillTemplatesList(const AnsiString& code)
{
    TStringGrid& grid = *strGrdTemplates;
    const int count = index_->GetCount();
    // Without templates the title row stands alone, not fixed.
    if (count == 0)
    {
        // A grid has to have more rows than fixed rows. The fixed row is therefore given up before
        // the count drops to one, and in the other branch the count grows before the title row is
        // fixed.
        grid.SetFixedRows(0);
        grid.SetRowCount(1);
    }
    else
    {
        grid.SetRowCount(count + 1);
        grid.SetFixedRows(1);
    }
    grid.SetCells(0, 0, Text(TextId::TplCode));
    grid.SetCells(1, 0, Text(TextId::TplDescription));
    // The first template is the fallback when the code is empty or not found; 0 means that there
    // is none. With three templates and the code of the second, select becomes 2.
    int select = count > 0 ? 1 : 0;
    for (int i = 0; i < count; ++i)
    {
        TDEClientCompositeItem* entry = index_->Items(i);
        AnsiString description;
        if (kind_ == 0 && entry->general != nullptr)
            description = entry->general->TemplateDescription;
        else if (kind_ == 1 && entry->margin != nullptr)
        {
            // The description belongs to the base record, so it is read from there even while the
            // composite entry shows another limit kind. strGrdTemplatesSetEditText stores it in
            // the same place.
            TDEClientMargin* base = FindMarginIn(model_->TemplateMargins, entry->code, 0);
            description = (base != nullptr ? base : entry->margin)->BaseSettings().TemplateDescription;
        }
        grid.SetCells(0, i + 1, entry->code);
        grid.SetCells(1, i + 1, description);
        if (!code.empty() && entry->code == code)
            select = i + 1;
    }
    UpdateGridEditOption(grid);
    if (select > 0 && grid.Row() != select)
        grid.SetRow(select);
    // Called even when the grid already stands on the row, since the model behind that row may
    // have changed.
    FillSelected(select);
}

// Opens just the amounts the type charges. Type 4, for example, opens the flat amount and the
// amount per trade, type 7 the amount per trade and per security, and type 2 the tariff plan
// together with the scale.
void TTemplatesPage::ShowCommissionTypeFields(int type)
{
    const auto show = [](TControl& label, TControl& edit, bool on)
    {
        SetControlEnabled(label, on, true);
        SetControlEnabled(edit, on, true);
    };
    show(*lblTemplateFlatComis, *edtTemplateFlatComis, type == 1 || type == 4);
    show(*lblTemplateComisOnTrade, *edtTemplateComisOnTrade, type == 3 || type == 4 || type == 7);
    show(*lblTemplateComisOnTradeLot, *edtTemplateComisOnTradeLot, type == 6);
    show(*lblTemplateComisOn1Sec, *edtTemplateComisOn1Sec, type == 5 || type == 7);
    show(*lblTemplateComisTPName, *cBoxTemplateComisTPName, type == 2);
    SetControlEnabled(*sBoxTemplateComisScale, type == 2, true);
}

// Puts every group of controls into its empty state, so that FillSelected only has to write what
// the new template holds and nothing of the previous one remains. Run it with filling_ set, or the
// emptied controls would be taken for edits of the selected record.
void TTemplatesPage::ClearSettings()
{
    for (TEdit* e : {edtTemplateFlatComis, edtTemplateComisOnTrade, edtTemplateComisOnTradeLot, edtTemplateComisOn1Sec,
                     edtTemplateRepoBrokerComis, edtTemplateOrderMaxValueOrder, edtTemplateOrderMaxValueOrderCurr,
                     edtTemplateLASMinMargin, edtTemplateLASPrevPricePercent, edtTemplateLASLastPricePercent,
                     edtTemplateLossLimitValue, edtTemplateLossLimitCurrency, edtTemplateComisScaleMinComis,
                     edtTemplateComisScaleMaxComis, edtTemplateComisScaleMinVolume, edtTemplateComisScaleTradeComis,
                     edtTemplateMDPlusMinMarginCalcRate, edtTemplateMinDiscRateLong, edtTemplateMinDiscRateShort,
                     edtTemplateUseDiscountsTypeValue, edtTemplateLimitKinds, edtTemplatesRestrNMBuy,
                     edtTemplateClassesWithIgnoreRstrTransfer, edtTemplatesNegativeMoneyToShortTags})
        e->SetText("");
    memTemplateClientList->SetText("");
    cBoxTemplateComisType->SetItemIndex(-1);
    cBoxTemplateLossLimitStyle->SetItemIndex(-1);
#define TEMPLATE_SWITCH(label, combo, field, form, base) combo->SetItemIndex(-1);
#include "pages/templates/TemplatesPageSwitches.def"
    for (TComboBox* c : {cBoxTemplatesNegativeMoneyToShort, cBoxTemplateUseDiscountsType, cBoxTemplateLimitKinds})
        c->SetItemIndex(-1);
    cBoxTemplateComisTPName->Items().Clear();
    SetCommissionScaleTitles(*strGrdTemplateComisScale);
    for (TCheckBox* c : {cBoxTemplateHighRiskLevelClients, cbTemplateUseGlobalSetsInMarginCalculation,
                         cBoxTemplateIgnoreLimitSecurity, cBoxTemplateIgnoreAssetSecurity,
                         cBoxTemplateIgnoreRestShortSecurity, cBoxTemplateIgnoreGlobalDiscounts})
        c->SetChecked(false);
    ListBoxLinkedUserTemplate->Items().Clear();
    for (TCheckBox* c : {cBoxTemplateIgnoreUserComis, CBoxVoiceCommissionTemplate, cBoxTemplateCommissionScaleFromPrice})
        c->SetChecked(false);
    // Grey is the "not set" state of these two boxes, stored as -1, so they are not simply
    // unticked like the ones above.
    for (TCheckBox* c : {cBoxTemplateComisScaleJump, cBoxTemplateRoundScaleCommissionOnDayValue})
        c->SetState(cbGrayed);
    leverage_->SetList("");
    accountsChanged_ = false;
    memTemplateCTA->SetText("");
    SetClassTrdAccTitles(*strGrdTemplateCTA, false);
    strGrdTemplateCTA->SetCells(0, 0, Text(TextId::NoAccounts));
    FillPriceLimits(nullptr);
    FillClassCommissions(nullptr);
    FillClassLists(nullptr);
    FillRadioLists(nullptr);
    FillSecurityLists(nullptr, false);
    ShowNegDealClasses(nullptr);
    FillCommissionFrames(nullptr);
}

// Shows the template of a grid row, counted from 1; row 0 or an empty index empties the page. It
// moves currentIndex_ and currentCode_, on which Entry and the handlers rest. Whatever the
// controls still hold for the old row has to be stored before the call.
void TTemplatesPage::FillSelected(int row)
{
    const bool selected = row >= 1 && HasDataRows();
    PanelVoiceCommission->SetVisible(kind_ == 0);
    for (TControl* c : {static_cast<TControl*>(sBoxTemplateComisGeneral), static_cast<TControl*>(sBoxTemplateComisScale),
                        static_cast<TControl*>(pnlTemplateMargin), static_cast<TControl*>(pnlTemplateMarginOptions),
                        static_cast<TControl*>(pcTemplateSomeSecurities), static_cast<TControl*>(pnlTemplateMargin2)})
        SetControlEnabled(*c, selected, true);
    // The client list can be edited only under the base kind, since it belongs to the template and
    // not to one limit kind.
    SetControlEnabled(*memTemplateClientList, selected && limitKindNumber_ == 0, true);
    // The scroll box is no container to SetControlEnabled: its controls one by one.
    for (int i = 0; i < sBoxTemplateMarginOptions->ControlCount(); ++i)
        SetControlEnabled(*sBoxTemplateMarginOptions->Controls(i), selected, true);
    // Set before the first control is emptied: currentIndex_ still names the previous template at
    // this point, and a change event would write the empty values into it.
    filling_ = true;
    ClearSettings();
    if (!selected)
    {
        currentIndex_ = -1;
        currentCode_.clear();
        TemplateOther->ShowTemplate(nullptr);
        filling_ = false;
        leverage_->ClearChanged();
        return;
    }
    currentIndex_ = row - 1;
    TDEClientCompositeItem& entry = *index_->Items(currentIndex_);
    currentCode_ = entry.code;
    if (TStringList* clients = ClientsOf(entry))
    {
        AnsiString text;
        for (int i = 0; i < clients->Count(); ++i)
            text += (i ? "\r\n" : "") + clients->Strings(i);
        memTemplateClientList->SetText(text);
    }
    if (TDEClient* g = General())
    {
        // Types 1 to 7 select items 0 to 6. Any other type selects nothing and stays in the record
        // until a person picks an item.
        cBoxTemplateComisType->SetItemIndex(g->CommissionType >= 1 && g->CommissionType <= 7 ? g->CommissionType - 1
                                                                                            : -1);
        // What a save keeps is shown: a blank edit left stores "not set".
        edtTemplateFlatComis->SetText(ShownUnlessNotSet(g->BrokerCommission));
        edtTemplateComisOnTrade->SetText(ShownUnlessNotSet(g->TradeCommission));
        edtTemplateComisOnTradeLot->SetText(ShownNumber(g->TradeLotCommission, 0));
        edtTemplateComisOn1Sec->SetText(ShownNumber(g->OneSecCommission, 0));
        edtTemplateRepoBrokerComis->SetText(ShownUnlessNotSet(g->RepoBroker));
        const AnsiString maxValue = ShownUnlessNotSet(g->OrderMaxValue);
        edtTemplateOrderMaxValueOrder->SetText(maxValue);
        // The currency is shown only beside a value; without a maximum both edits stay empty.
        edtTemplateOrderMaxValueOrderCurr->SetText(maxValue.empty() ? AnsiString() : g->OrderMaxValueCurrency.str());
        cBoxTemplateIgnoreUserComis->SetChecked(g->IgnoreUserCommission);
        // Below zero is grey (not set), 0 is unticked, anything else is ticked.
        // pnlTemplateComisScaleExit turns the three states back into -1, 0 and 1.
        const auto tri = [](int value) { return value < 0 ? cbGrayed : value ? cbChecked : cbUnchecked; };
        cBoxTemplateComisScaleJump->SetState(tri(g->CommissionScaleJump));
        cBoxTemplateRoundScaleCommissionOnDayValue->SetState(tri(g->RoundScaleCommissionOnDayValue));
        if (TClientCommissionScale* s = Scale())
            cBoxTemplateCommissionScaleFromPrice->SetChecked(s->settings.CommissionScaleFromPrice);
        CBoxVoiceCommissionTemplate->SetChecked(g->UserTemplate);
        if (!g->UserTemplate)
        {
            // The empty first item stands for "no linked template". User templates get no list at
            // all, as they cannot be linked to another one.
            ListBoxLinkedUserTemplate->Items().Add("");
            for (int i = 0; i < model_->FastTemplateGeneral->GetCount(); ++i)
            {
                auto* t = static_cast<TDEClient*>(model_->FastTemplateGeneral->GetItem(i));
                if (t != nullptr && t->UserTemplate)
                    ListBoxLinkedUserTemplate->Items().Add(t->Code.str());
            }
            ListBoxLinkedUserTemplate->SetItemIndex(ListBoxLinkedUserTemplate->Items().IndexOf(g->LinkedUserTemplate));
        }
        Label31->SetCaption(Text(g->UserTemplate ? TextId::TplListOfUsers : TextId::TplListOfClients));
        // The fills below apply the rule for user templates again to their own lists, because
        // filling a list also sets whether it can be edited.
        CBoxVoiceCommissionEnableTemplatesElements(g->UserTemplate);
        ShowCommissionTypeFields(g->CommissionType);
        FillCommissionScale(*g);
        SetLeverageList(g->IncludeClientsWithLeverage);
        FillAccounts(nullptr);
        FillSecurityLists(g, !g->UserTemplate);
        FillPriceLimits(g);
        FillClassCommissions(g);
        FillClassLists(g);
        FillRadioLists(g);
        FillCommissionFrames(g);
    }
    if (TDEClientMargin* m = Margin())
        FillMargin(*m);
    // Margin() is null for a commission template, which leaves these sheets empty and closed.
    TemplateOther->ShowTemplate(Margin());
    // Has to follow FillMargin: it unticks boxes that FillMargin has just ticked from the record,
    // where the template has a list of its own.
    EnableIgnoreGlobalLimits(selected ? row : 0);
    filling_ = false;
    // The fill above went through the leverage editor too; without this it would count as an edit
    // by the person.
    leverage_->ClearChanged();
}

// ------------------------------------------------------- the template list

void TTemplatesPage::strGrdTemplatesEnter(TObject*)
{
    UpdateGridEditOption(*strGrdTemplates);
}

void TTemplatesPage::strGrdTemplatesExit(TObject* sender)
{
    CommitGridEdit(*strGrdTemplates, sender);
}

void TTemplatesPage::strGrdTemplatesKeyDown(TObject*, WORD& key, TShiftState)
{
    // While a cell is being edited, Insert and Delete belong to the text. They press the buttons
    // only in the code column with the editor closed.
    if (strGrdTemplates->EditorMode() || strGrdTemplates->Col() != 0)
        return;
    ClickInsertDeleteKey(key, *bBtnTemplateAdd, *bBtnTemplateDel);
}

// The keys of both columns. The description only refuses a semicolon; the code column takes Enter
// as rename, Esc as undo, and filters the rest by the kind of code in use.
void TTemplatesPage::strGrdTemplatesKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdTemplates;
    const int row = grid.Row();
    if (row < 1 || !HasDataRows())
        return;
    const AnsiString text = grid.EditorMode() && grid.InplaceEditor() ? grid.InplaceEditor()->Text()
                                                                      : grid.Cells(grid.Col(), row);
    if (grid.Col() == 1)
    {
        // The description goes into a line of the saved file as it is.
        RefuseSemicolon(key);
        return;
    }
    if (key == kEnter)
    {
        key = 0;
        // A refused code closes the editor; the cell has already been given the old code by
        // TakeTypedTemplateCode.
        if (!CommitTemplateCode(grid, text))
            grid.SetEditorMode(false);
        return;
    }
    if (key == kEscape)
    {
        // Esc on an emptied code is taken as a wish to delete the template. The code is put back
        // first, so that the row is right if the question is answered No. Esc on any other text
        // just brings the code back.
        if (Trim(text).empty())
        {
            key = 0;
            grid.SetEditorMode(false);
            grid.SetCells(0, row, currentCode_);
            bBtnTemplateDelClick(bBtnTemplateDel);
        }
        else
            grid.SetCells(0, row, currentCode_);
        return;
    }
    // The same condition as in TakeTypedTemplateCode: codes are numbers only with client settings
    // profiles, and only for a row that has a description.
    const bool numeric = model_->UseClientSettingsProfiles && !grid.Cells(1, row).empty();
    char filtered = numeric ? FilterIntegerKey(key, text, 1, 65535) : FilterClientCodeKey(key);
    // A code has at most 12 characters. Text that is pasted does not pass here, which is why
    // CommitTemplateCode cuts it to the same length.
    if (filtered != 0 && filtered != kBackspace && text.size() >= 12)
        filtered = 0;
    if (filtered == 0)
        MessageBeep(0);
    key = filtered;
}

void TTemplatesPage::strGrdTemplatesSelectCell(TObject*, int, int row, bool& canSelect)
{
    canSelect = true;
    // A move between the two columns of the selected row is no new selection; refilling there
    // would throw away what the controls hold.
    if (filling_ || row == currentIndex_ + 1)
        return;
    // A code still being typed is committed before FillSelected moves currentIndex_, because the
    // rename works on Entry(), the row being left.
    if (strGrdTemplates->EditorMode() && strGrdTemplates->Col() == 0)
        CommitGridEdit(*strGrdTemplates, strGrdTemplates);
    FillSelected(row);
}

// Stores the description at every change of the text. The code column is left out, as a code may
// be stored only after the checks of CommitTemplateCode.
void TTemplatesPage::strGrdTemplatesSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    if (row < 1 || col != 1 || filling_ || !HasDataRows())
        return;
    // A typed or pasted ";" would cut the saved line.
    if (value.find(';') != AnsiString::npos)
    {
        ShowMessage(Text(TextId::PageSemicolonNotStored));
        AnsiString kept = value;
        kept.erase(std::remove(kept.begin(), kept.end(), ';'), kept.end());
        strGrdTemplates->SetCells(1, row, kept);
        if (strGrdTemplates->InplaceEditor())
            strGrdTemplates->InplaceEditor()->SetText(kept);
        // Runs once more with the cleaned text, which holds no semicolon, so the second pass goes
        // straight to storing. "a;b" is stored as "ab".
        return strGrdTemplatesSetEditText(nullptr, col, row, kept);
    }
    TDEClientCompositeItem* entry = index_->Items(row - 1);
    if (kind_ == 0 && entry->general != nullptr)
        entry->general->TemplateDescription = value;
    else if (kind_ == 1 && entry->margin != nullptr)
    {
        TDEClientMargin* base = FindMarginIn(model_->TemplateMargins, entry->code, 0);
        (base != nullptr ? base : entry->margin)->MutableBaseSettings().TemplateDescription = value;
    }
}

// Renames the selected template in everything that refers to it by code, then rebuilds the page.
// True also covers an unchanged code; false means that no template is selected or that the code
// was refused.
bool TTemplatesPage::CommitTemplateCode(TStringGrid& grid, const AnsiString& text)
{
    TDEClientCompositeItem* entry = Entry();
    if (entry == nullptr)
        return false;
    const int row = currentIndex_ + 1;
    AnsiString code = text.substr(0, 12);
    // Copied, because the rename below changes the entry while the old code is still needed to
    // find the other data.
    const AnsiString old = entry->code;
    const TTypedTemplateCode typed =
        TakeTypedTemplateCode(grid, row, old, model_->UseClientSettingsProfiles, kind_ == 0, code);
    if (typed == TTypedTemplateCode::Same)
        return true;
    if (typed == TTypedTemplateCode::Refused)
    {
        grid.SetFocus();
        return false;
    }
    grid.SetCells(0, row, code);
    // Volume commissions and sets of instruments are kept in indexes of their own under the
    // template's code. Without these renames they would stay behind under the old code and be lost
    // to the template.
    if (model_->FastTemplateVolumeBasedComm)
        model_->FastTemplateVolumeBasedComm->Rename(old, code);
    if (model_->FastTemplateSetsOfInstruments)
        model_->FastTemplateSetsOfInstruments->Rename(old, code);
    TRenameTargets targets;
    // Only the indexes of the page's own kind are handed over, so a leverage template with the
    // same code is not touched when a commission template is renamed.
    targets.composite = index_.get();
    if (kind_ == 0)
    {
        targets.generalIndex = model_->FastTemplateGeneral.get();
        targets.scaleIndex = model_->FastTemplateComisScale.get();
    }
    else
    {
        targets.margins = &model_->TemplateMargins;
        targets.templateMarginIndex = model_->FastTemplateMarginLimitKind.get();
    }
    // Has to come before the rename, while the entry still carries the code it was read with.
    NoteReadCodesBeforeRename(*model_, *entry, true);
    RenameClientOrTemplate(*entry, code, kind_ == 0 ? cgGeneral : cgMargin, targets);
    FillTemplatesPage(code);
    return true;
}

// Makes an empty template and selects it. A code already in the list moves the selection to its
// row instead, so the person sees the template in the way.
void TTemplatesPage::bBtnTemplateAddClick(TObject*)
{
    AnsiString code;
    AnsiString description;
    if (!InputStorableTemplate(model_->UseClientSettingsProfiles, kind_ == 0, code, description))
        return;
    const int found = FindGridRowText(strGrdTemplates, 0, code);
    if (found >= 1 && HasDataRows())
    {
        strGrdTemplates->SetRow(found);
        ShowMessage(Text(TextId::TplCodeUsed));
        return;
    }
    if (kind_ == 0)
    {
        TDEClient* general = NewGeneralClient(code, model_->UseCommissionScale);
        general->TemplateDescription = description;
        model_->FastTemplateGeneral->Add(general);
        // The new record is added at the end and then sorted in. General settings, scales and
        // margin records are kept in the order of codes, so a new template does not stay last.
        model_->FastTemplateGeneral->Sort(
            [](const TObject* a, const TObject* b)
            {
                return CompareEntryCodes(static_cast<const TDEClient*>(a)->Code.str(),
                                         static_cast<const TDEClient*>(b)->Code.str());
            });
        // A commission template always gets a scale entry beside its general record;
        // pnlTemplateComisScaleExit has nowhere to store the scale without one.
        model_->FastTemplateComisScale->AddSorted(NewCommissionScaleEntry(code));
    }
    else
    {
        TDEClientMargin* margin = NewClientMargin(code, 0);
        margin->MutableBaseSettings().TemplateDescription = description;
        model_->TemplateMargins.emplace_back(margin);
        std::stable_sort(model_->TemplateMargins.begin(), model_->TemplateMargins.end(),
                         [](const auto& a, const auto& b) { return CompareEntryCodes(a->Code.str(), b->Code.str()) < 0; });
        // The limit-kind data has to be brought in step with the new record before the page is
        // filled, since the fill reads the margin index too.
        SyncLimitKinds(*model_);
    }
    FillTemplatesPage(code);
}

// Deletes the template's data in the model only. The composite index still points to the freed
// records afterwards, so the caller has to refill the page before anything uses Entry() again.
void TTemplatesPage::DeleteTemplate(int row)
{
    TDEClientCompositeItem* entry = index_->Items(row - 1);
    // A copy, because the code is still needed after the records it came from are gone.
    const AnsiString code = entry->code;
    if (model_->FastTemplateVolumeBasedComm)
        model_->FastTemplateVolumeBasedComm->Delete(code);
    if (model_->FastTemplateSetsOfInstruments)
        model_->FastTemplateSetsOfInstruments->Delete(code);
    if (kind_ == 0)
    {
        if (TDEClient* g = model_->FastTemplateGeneral->FindByCode(code))
        {
            model_->FastTemplateGeneral->Remove(g);
            delete g;
        }
        if (TClientCommissionScale* s = model_->FastTemplateComisScale->FindByCode(code))
        {
            model_->FastTemplateComisScale->Remove(s);
            delete s;
        }
    }
    else
        DeleteMarginLimitKinds(model_->TemplateMargins, *model_->FastTemplateMarginLimitKind, code, 2);
}

void TTemplatesPage::bBtnTemplateDelClick(TObject*)
{
    const int row = currentIndex_ + 1;
    if (row < 1 || ConfirmYesNo(Text(TextId::TplDeleteQuestion)) != IDYES)
        return;
    DeleteTemplate(row);
    // The row above the deleted one is selected next: deleting row 3 selects row 2. Deleting row 1
    // gives 0, which is raised to 1, the template that moved up.
    const int above = row - 1;
    // The code is forgotten first; otherwise the refill would search for the deleted template, as
    // an empty argument means the current code.
    currentCode_.clear();
    currentIndex_ = -1;
    FillTemplatesPage("");
    if (HasDataRows())
    {
        const int select = std::max(1, std::min(above, index_->GetCount()));
        strGrdTemplates->SetRow(select);
        FillSelected(select);
    }
    else
        strGrdTemplates->SetEditorMode(false);
    if (strGrdTemplates->CanFocus())
        strGrdTemplates->SetFocus();
}

// Takes the client list in three stages: check every code against the other templates, ask about
// clients with personal settings, then delete and store. Nothing in the model changes before the
// last stage, so a refusal in the first one leaves everything as it was.
void TTemplatesPage::memTemplateClientListExit(TObject*)
{
    TDEClientCompositeItem* entry = Entry();
    if (entry == nullptr || filling_)
        return;
    // A question below takes the release of a press on OK that left the
    // list: the click is given back once the list is taken.
    TPressedButton pressed(*memTemplateClientList);
    TStringList codes;
    CommaTextToStrings(memTemplateClientList->Text(), codes, false);
    // The list of a user template names users and not clients, so it is not compared with the
    // other templates.
    const bool userTemplate = kind_ == 0 && entry->general != nullptr && entry->general->UserTemplate;
    // Every code is checked against the other templates before any
    // question, so that a refused list deletes nothing.
    if (!userTemplate)
        for (int i = 0; i < codes.Count(); ++i)
            if (ClientInOtherTemplate(*model_, codes.Strings(i), kind_, currentCode_))
            {
                RefuseAt(*memTemplateClientList,
                         Text(TextId::TplClientPrefix) + codes.Strings(i) + Text(TextId::TplInOtherTemplate));
                return;
            }
    // The question is about a client the person puts into the template: one
    // the list already held keeps its own settings beside it, as read. Codes
    // are the dealer library's, compared as written. Yes: its own settings
    // go; No: it keeps them and stays out of the template.
    const TStringList* held = ClientsOf(*entry);
    std::vector<AnsiString> personal;
    std::vector<AnsiString> declined;
    const auto among = [](const std::vector<AnsiString>& codes, const AnsiString& code)
    { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    // The step is missing on purpose: the index moves by hand, because removing a code brings the
    // next one into its place.
    for (int i = 0; i < codes.Count();)
    {
        const AnsiString code = codes.Strings(i);
        // A code listed twice is asked about once. With "A, B, A" and No for A, the first A is
        // removed, B is looked at, and the second A goes without a question.
        if (among(declined, code))
        {
            codes.Delete(i);
            continue;
        }
        ++i;
        if (ListHas(held, code) || among(personal, code) || !ClientHasPersonalSettings(*model_, code, kind_))
            continue;
        if (ConfirmYesNo(Text(TextId::TplClientPrefix) + code + Text(TextId::TplHasPersonal)) == IDYES)
            personal.push_back(code);
        else
        {
            declined.push_back(code);
            // The index was already moved on above, so it steps back to the declined code, removes
            // it and stays there for the code that follows.
            codes.Delete(--i);
        }
    }
    for (const AnsiString& code : personal)
        DeletePersonalSettings(*model_, code, kind_);
    if (kind_ == 0)
    {
        // An empty list is no list: the file gets no empty key.
        if (codes.Count() == 0)
            entry->general->Clients.reset();
        else
            ReplaceList(ClientListOf(*entry->general), codes);
        // The scale has a client list of its own, which ClientInOtherTemplate reads as well, so
        // both have to hold the same codes.
        if (entry->commissionScale != nullptr)
            ReplaceList(entry->commissionScale->clients, codes);
    }
    else if (TDEClientMargin* base = BaseMargin())
    {
        ReplaceList(base->MutableClients(), codes);
        // The records of the other limit kinds carry copies of the list and have to follow the
        // base record.
        ForEachKindRecord(*model_, base->Code.str(),
                          [&](TDEClientMargin& m) { ReplaceList(m.MutableClients(), codes); });
    }
    if (personal.empty() && declined.empty())
        return;
    // The list as taken, a client answered No left out.
    if (!declined.empty())
        memTemplateClientList->SetText(JoinStringsWith(codes, "\r\n"));
    pressed.Click();
}

void TTemplatesPage::cBoxTemplateLimitKindTypeChange(TObject*)
{
    if (filling_)
        return;
    const AnsiString item = cBoxTemplateLimitKindType->Text();
    // The number stands behind the leading letter: "T2" gives 2. A text that is empty or has no
    // number gives the base kind 0.
    limitKindNumber_ = item.size() > 1 ? StrToIntDef(item.substr(1), 0) : 0;
    SyncLimitKinds(*model_);
    Reload();
}

// ------------------------------------------------ the leverage-list editor

void TTemplatesPage::SetLeverageList(const AnsiString& list)
{
    leverage_->SetList(list);
}

void TTemplatesPage::ShowLeverageWindow(int start, bool forward)
{
    leverage_->ShowWindow(start, forward);
}

void TTemplatesPage::PageLeverageWindow(bool forward)
{
    leverage_->Page(forward);
}

// Called by the leverage editor with the whole list, not only the part in view. For a leverage
// template the list goes into the base record and every record of its kinds, as it applies to the
// template as a whole.
void TTemplatesPage::StoreLeverageList(const AnsiString& whole)
{
    if (TDEClient* g = General())
    {
        g->IncludeClientsWithLeverage = whole;
        // The flag and the text go together: an empty list clears the flag, so that "no list" and
        // "empty list" are not told apart.
        g->HasIncludeClientsWithLeverage = !whole.empty();
    }
    else if (TDEClientMargin* base = BaseMargin())
    {
        const auto store = [&](TDEClientMargin& m)
        {
            m.IncludeClientsWithLeverage = whole;
            m.HasIncludeClientsWithLeverage = !whole.empty();
        };
        store(*base);
        ForEachKindRecord(*model_, base->Code.str(), store);
    }
}

// ---------------------------------------------------- commission templates

void TTemplatesPage::cBoxTemplateComisTypeChange(TObject*)
{
    TDEClient* g = General();
    if (g == nullptr || filling_)
        return;
    // Item 0 is type 1, the reverse of the subtraction in FillSelected.
    g->CommissionType = cBoxTemplateComisType->ItemIndex() + 1;
    // The amounts of the old type would be kept by a save and charged by the
    // dealer library: they go, and their edits show it.
    ClearUnchargedCommissions(*g);
    FillSelected(currentIndex_ + 1);
    ShowCommissionTypeFields(g->CommissionType);
}

void TTemplatesPage::TemplateNumberEditKeyPress(TObject* sender, char& key)
{
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (edit == nullptr)
        return;
    TakeFilteredKey(key, CheckFloatKey(key, edit->Text()));
}

void TTemplatesPage::TemplateNumberEditExit(TObject* sender)
{
    TDEClient* g = General();
    if (g == nullptr || filling_)
        return;
    // The table is built on each call because it holds pointers to this page's edits. It ties each
    // edit to its field and message, and the sender decides which row is used.
    const TCommissionNumberEdit edits[] = {
#define COMMISSION_NUMBER_EDIT(field, clientEdit, clientMessage, templateEdit, templateMessage)                       \
    {templateEdit, &TDEClient::field, TextId::templateMessage},
#include "pages/CommissionNumberEdits.def"
#undef COMMISSION_NUMBER_EDIT
    };
    // A blank edit stores -1.
    const auto read = [](const TEdit& edit, double& value) { return EditNumber(edit, -1, value); };
    TakeCommissionNumberEdit(sender, edits, read, [this, g](double TDEClient::*field, double value) {
        g->*field = value;
        // Runs after a value was taken, so that the edit shows the number in the form in which it
        // is stored.
        Reload();
    });
}

void TTemplatesPage::edtTemplateOrderMaxValueOrderCurrKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterCode12Key(key, edtTemplateOrderMaxValueOrderCurr->Text()));
}

void TTemplatesPage::edtTemplateOrderMaxValueOrderCurrExit(TObject*)
{
    if (TDEClient* g = General(); g != nullptr && !filling_)
        g->OrderMaxValueCurrency = Trim(edtTemplateOrderMaxValueOrderCurr->Text()).substr(0, 12);
}

void TTemplatesPage::cBoxTemplateIgnoreUserComisExit(TObject*)
{
    if (TDEClient* g = General(); g != nullptr && !filling_)
        g->IgnoreUserCommission = cBoxTemplateIgnoreUserComis->Checked();
}

// Opens or greys what depends on the template being a user template. Everything but the
// linked-template choice also needs a selected template, and the soft price limits need the soft
// restrictions to be switched on in the model.
void TTemplatesPage::CBoxVoiceCommissionEnableTemplatesElements(bool userTemplate)
{
    SetControlEnabled(*lblLinkedUserTemplate, !userTemplate, true);
    SetControlEnabled(*ListBoxLinkedUserTemplate, !userTemplate, true);
    const bool selected = Entry() != nullptr;
    SetControlEnabled(*pnlTemplateMarginOptions, !userTemplate && selected, true);
    // What a user template does not hold: its accounts and price limits.
    SetControlEnabled(*pnlTemplateCTA, !userTemplate && selected, true);
    for (const TSecurityList& l : kTemplateSecurityLists)
    {
        SetControlEnabled(*(this->*l.panel), !userTemplate && selected, true);
        (this->*l.panel)->SetEnabled(!userTemplate && selected);
    }
    SetControlEnabled(*pcTemplatePriceLimits, !userTemplate && selected, true);
    SetControlEnabled(*tsTemplateTransfer, !userTemplate && selected, true);
    SetControlEnabled(*tsTemplateSpecialClasses, !userTemplate && selected, true);
    EnableRadioLists(!userTemplate && selected);
    SetControlEnabled(*pcTemplateAddPriceLimits,
                      !userTemplate && selected && model_ != nullptr && model_->CheckSoftRestrictions, true);
    EnableListFrames(!userTemplate && selected);
}

void TTemplatesPage::CBoxVoiceCommissionTemplateClick(TObject*)
{
    if (kind_ != 0)
        return;
    // The controls follow the box before the filling test, so they are also right when a fill
    // ticks it. Only the storing below is held back during a fill.
    const bool user = CBoxVoiceCommissionTemplate->Checked();
    CBoxVoiceCommissionEnableTemplatesElements(user);
    TDEClient* g = General();
    if (g == nullptr || filling_)
        return;
    g->UserTemplate = user;
    Label31->SetCaption(Text(user ? TextId::TplListOfUsers : TextId::TplListOfClients));
    // A user template cannot be linked to another user template, so the link is dropped with the
    // change.
    if (user)
        g->LinkedUserTemplate.clear();
}

void TTemplatesPage::lblVoiceCommissionTemplateClick(TObject*)
{
    // The label continues the caption of the box, so a click on it has to act like a click on the
    // box.
    CBoxVoiceCommissionTemplate->SetChecked(!CBoxVoiceCommissionTemplate->Checked());
}

void TTemplatesPage::ListBoxLinkedUserTemplateChange(TObject*)
{
    if (TDEClient* g = General(); g != nullptr && !filling_)
        g->LinkedUserTemplate = ListBoxLinkedUserTemplate->Text();
}

// ------------------------------------------------------- commission scale

void TTemplatesPage::FillCommissionScale(const TDEClient& general)
{
    TClientCommissionScale* scale = Scale();
    cBoxTemplateComisTPName->Items().Clear();
    if (general.CommissionType == 2)
    {
        // Stays null when no plan has the name, and the combo is then filled without a current
        // plan. Names are compared without regard to case; among equal names the last one wins.
        const TTariffPlan* current = nullptr;
        for (const auto& plan : model_->CommissionScaleBoardsGroups)
            if (SameText(plan->name, general.TPName))
                current = plan.get();
        FillBrokerCommissionCombo(*cBoxTemplateComisTPName, model_->CommissionScaleBoardsGroups, current);
    }
    // The tag is 1 while the rows are changed from code and goes back to 0 once they are in place.
    // bBtnTemplateComisScaleAddClick does the same.
    strGrdTemplateComisScale->SetTag(1);
    if (scale != nullptr)
        FillCommissionScaleGrid(scale->rows, *strGrdTemplateComisScale);
    else
        SetCommissionScaleTitles(*strGrdTemplateComisScale);
    strGrdTemplateComisScale->SetTag(0);
    ShowCommissionScaleSettings(scale != nullptr ? &scale->settings : nullptr, *edtTemplateComisScaleMinComis,
                                *edtTemplateComisScaleMaxComis, nullptr, *cBoxTemplateCommissionScaleFromPrice,
                                *edtTemplateComisScaleTradeComis, *edtTemplateComisScaleMinVolume);
}

void TTemplatesPage::cBoxTemplateComisTPNameChange(TObject*)
{
    TDEClient* g = General();
    const int item = cBoxTemplateComisTPName->ItemIndex();
    // A combo without a selection changes nothing. An item without a plan object is the choice "no
    // plan" and clears the name below.
    if (g == nullptr || filling_ || item < 0)
        return;
    if (auto* plan = static_cast<TTariffPlan*>(cBoxTemplateComisTPName->Items().Objects(item)))
    {
        // A tariff plan replaces the template's own scale.
        g->TPName = plan->name;
        if (TClientCommissionScale* scale = Scale())
        {
            scale->rows.clear();
            // The amounts become -1, "not set", along with the removal of the rows, since plan and
            // own scale exclude each other.
            scale->settings.MinValue = -1;
            scale->settings.MaxValue = -1;
            scale->settings.MinVolume = -1;
            scale->settings.TradeCommission = -1;
        }
    }
    else
        g->TPName.clear();
    Reload();
}

// The other side of that rule: editing the template's own scale gives up the tariff plan. It does
// nothing when item 0 or no item is selected.
void TTemplatesPage::DropTariffPlan()
{
    if (cBoxTemplateComisTPName->ItemIndex() > 0)
    {
        // The grid keeps the rows being edited: no reload here.
        const bool wasFilling = filling_;
        // Without the flag, selecting item 0 could run cBoxTemplateComisTPNameChange, whose reload
        // would wipe the rows being edited. The earlier value is restored, not just false, in case
        // a fill is already running.
        filling_ = true;
        cBoxTemplateComisTPName->SetItemIndex(0);
        filling_ = wasFilling;
        if (TDEClient* g = General())
            g->TPName.clear();
    }
}

void TTemplatesPage::strGrdTemplateComisScaleEnter(TObject*)
{
    SetGridEditable(*strGrdTemplateComisScale, !scrivel::HasDataRows(*strGrdTemplateComisScale));
}

void TTemplatesPage::strGrdTemplateComisScaleKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdTemplateComisScale;
    if (key == '\t')
    {
        // Tab is swallowed so that it does not end up as a character in the cell.
        key = 0;
        return;
    }
    if (!grid.EditorMode() || grid.Row() < 1)
        return;
    if (key == kEnter)
    {
        // From the amount to its rate, from the rate to the next amount.
        key = 0;
        MoveToNextScaleCell(grid);
        return;
    }
    const AnsiString text = grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Text() : grid.Cells(grid.Col(), grid.Row());
    if (key == kEscape)
    {
        // On a row with its key Esc is the grid's: the cell gets back what
        // it held when the editor opened.
        const AnsiString amount = grid.Col() == 0 ? text : grid.Cells(0, grid.Row());
        // Esc on a row without an amount removes the row at once, with no question, since such a
        // row holds nothing to keep. In the rate column the amount is read from the cell beside
        // it, in the amount column from the open editor.
        if (Trim(amount).empty())
        {
            key = 0;
            grid.SetEditorMode(false);
            DeleteGridRow(grid, grid.Row());
        }
        return;
    }
    // Amounts take whole numbers without a minus; rates take a decimal number.
    TakeFilteredKey(key, grid.Col() == 0 ? FilterIntegerKeyNoMinus(key, static_cast<int>(text.size()), false)
                                         : CheckFloatKey(key, text));
}

void TTemplatesPage::strGrdTemplateComisScaleKeyDown(TObject* sender, WORD& key, TShiftState)
{
    TakeEditedGridKeyDown(*strGrdTemplateComisScale, key, *bBtnTemplateComisScaleAdd, *bBtnTemplateComisScaleDel,
                          [&](char& c) { strGrdTemplateComisScaleKeyPress(sender, c); });
}

void TTemplatesPage::strGrdTemplateComisScaleSelectCell(TObject*, int col, int row, bool& canSelect)
{
    ScaleGridSelectCell(*strGrdTemplateComisScale, col, row, canSelect);
}

void TTemplatesPage::bBtnTemplateComisScaleAddClick(TObject*)
{
    TStringGrid& grid = *strGrdTemplateComisScale;
    if (General() == nullptr)
        return;
    // A new row is added only when the present ones are good, so that faulty rows do not pile up
    // and the person is led to the first one at fault.
    if (scrivel::HasDataRows(grid) && !ScaleGridGood(grid))
        return;
    DropTariffPlan();
    // The new row goes to the end: a title and two rows make a RowCount of 3, so the row gets
    // index 3 and the count becomes 4. Without data it takes index 1, right under the title.
    const int row = scrivel::HasDataRows(grid) ? grid.RowCount() : 1;
    grid.SetTag(1);
    grid.SetRowCount(row + 1);
    grid.SetFixedRows(1);
    SetGridTitles(grid, {Text(TextId::TitleScaleFrom), Text(TextId::TitleScaleRate)});
    grid.SetCells(0, row, "");
    grid.SetCells(1, row, "0");
    FocusGridCell(grid, 0, row);
    grid.SetTag(0);
}

void TTemplatesPage::bBtnTemplateComisScaleDelClick(TObject*)
{
    TStringGrid& grid = *strGrdTemplateComisScale;
    if (General() == nullptr)
        return;
    DropTariffPlan();
    if (!scrivel::HasDataRows(grid) || grid.Row() < 1)
        return;
    DeleteCurrentRowAsked(grid, Text(TextId::PageDeleteScaleRow));
}

void TTemplatesPage::edtTemplateComisScaleTradeComisKeyPress(TObject* sender, char& key)
{
    TemplateNumberEditKeyPress(sender, key);
}

// Stores the scale panel in two parts, first the single settings with the boxes, then the rows. A
// failure leads back to the page and leaves the part at fault as it was in the record.
void TTemplatesPage::pnlTemplateComisScaleExit(TObject*)
{
    TDEClient* g = General();
    TClientCommissionScale* scale = Scale();
    if (g == nullptr || scale == nullptr || filling_)
        return;
    TStringGrid& grid = *strGrdTemplateComisScale;
    // Closes the cell editor first, so that a number still being typed is in the cell when the
    // rows are read.
    grid.SetEditorMode(false);
    // Read into a copy: if one edit is wrong, the record keeps all its settings and does not end
    // up with some of them.
    TCommissionScaleSettings settings = scale->settings;
    if (TEdit* bad = ReadCommissionScaleSettings(settings, *edtTemplateComisScaleMinComis, *edtTemplateComisScaleMaxComis,
                                                 nullptr, *cBoxTemplateCommissionScaleFromPrice,
                                                 *edtTemplateComisScaleTradeComis, *edtTemplateComisScaleMinVolume))
    {
        SelectWindowNode(TemplateNode());
        if (bad->CanFocus())
            bad->SetFocus();
        return;
    }
    const auto tri = [](const TCheckBox& box) { return box.State() == cbGrayed ? -1 : box.Checked() ? 1 : 0; };
    // A scale taken from the price leaves no choice about rounding on the day value. The box turns
    // grey before it is read, so -1 is stored for it.
    if (cBoxTemplateCommissionScaleFromPrice->Checked())
        cBoxTemplateRoundScaleCommissionOnDayValue->SetState(cbGrayed);
    g->CommissionScaleJump = tri(*cBoxTemplateComisScaleJump);
    g->RoundScaleCommissionOnDayValue = tri(*cBoxTemplateRoundScaleCommissionOnDayValue);
    // The box a person sees and ticks here is the template's setting.
    settings.CommissionScaleFromPrice = cBoxTemplateCommissionScaleFromPrice->Checked();
    scale->settings = settings;
    const bool rows = scrivel::HasDataRows(grid);
    // The settings are already stored at this point; bad rows hold back only the rows.
    if (rows && !ScaleGridGood(grid))
    {
        SelectWindowNode(TemplateNode());
        return;
    }
    // The rows are gathered aside and take the place of the old ones only after all of them could
    // be read. A number that fails half way leaves the stored scale whole.
    TOwnedList<TCommissionScaleRow> read;
    for (int r = 1; rows && r < grid.RowCount(); ++r)
    {
        // A row without an amount is dropped silently, even if it has a rate.
        if (Trim(grid.Cells(0, r)).empty())
            continue;
        auto item = std::make_unique<TCommissionScaleRow>();
        if (!TryStrToFloat(Trim(grid.Cells(0, r)), item->threshold) ||
            !TryStrToFloat(Trim(grid.Cells(1, r)), item->rate))
        {
            ShowMessage(Text(TextId::PageIncorrectData));
            SelectWindowNode(TemplateNode());
            FocusGridCell(grid, 0, r);
            return;
        }
        read.push_back(std::move(item));
    }
    scale->rows = std::move(read);
    // Rows may be typed in any order; the stored scale is put in order before the reload shows it.
    SortCommissionScale(scale->rows);
    Reload();
}

// ------------------------------------------------------ leverage templates

void TTemplatesPage::FillMargin(const TDEClientMargin& m)
{
    // The base kind's own settings show the shown kind's values, greyed
    // while another kind is shown.
    const bool other = limitKindNumber_ != 0;
// Each row of the switch table shows its field through the Show function of its form and sets the
// state of label and combo. With limit kind 2 shown, a row marked Base gives !(true && true) and
// is greyed, while one marked Any stays open.
#define TEMPLATE_SWITCH(label, combo, field, form, base)                                                               \
    Show##form(*combo, margin_field::field.Of(m));                                                                     \
    SetControlEnabled(*label, !(kBaseOnly_##base && other), true);                                                     \
    SetControlEnabled(*combo, !(kBaseOnly_##base && other), true);
#include "pages/templates/TemplatesPageSwitches.def"
    for (TControl* c : std::initializer_list<TControl*>{lblTemplateMDPlusMinMarginCalcRate, edtTemplateMDPlusMinMarginCalcRate,
                                                        lblTemplatesRestrNMBuyClasses, edtTemplatesRestrNMBuy,
                                                        cBoxTemplateHighRiskLevelClients,
                                                        cbTemplateUseGlobalSetsInMarginCalculation})
        SetControlEnabled(*c, !other, true);
    // Each rate has its own bound for "not set". A percent of -5 leaves the previous-price edit
    // empty but is shown in the last-price edit, where negative values down to -200 are real ones.
    // The minimum margin is always shown.
    edtTemplateLASMinMargin->SetText(NumberText(m.MinMargin));
    edtTemplateLASPrevPricePercent->SetText(ShownNumber(m.PrevPricePercent, -1e-13));
    edtTemplateLASLastPricePercent->SetText(ShownNumber(m.LastPricePercent, -200));
    edtTemplateMDPlusMinMarginCalcRate->SetText(CalcRateText(m.MDPlusMinMarginCalcRate));
    edtTemplateMinDiscRateLong->SetText(MinDiscRateText(m.MinDiscRateLong));
    edtTemplateMinDiscRateShort->SetText(MinDiscRateText(m.MinDiscRateShort));
    ShowValueWithUnit(m.LossLimitUnit, *edtTemplateLossLimitValue, *edtTemplateLossLimitCurrency,
                      *cBoxTemplateLossLimitStyle, m.LossLimit);
    EnableLossLimitEdit(*lblTemplateLossLimitCurrency, *edtTemplateLossLimitCurrency, *cBoxTemplateLossLimitStyle);
    edtTemplatesRestrNMBuy->SetText(m.BaseSettings().ClassesWithIgnoreRstrNMBuy);
    edtTemplateClassesWithIgnoreRstrTransfer->SetText(m.ClassesWithIgnoreRstrTransfer);
    // The choices stored as the item index - 1, the tags edit only for a
    // choice above "off".
    ShowShifted(*cBoxTemplatesNegativeMoneyToShort, m.NegativeMoneyToShort);
    edtTemplatesNegativeMoneyToShortTags->SetText(m.NegativeMoneyToShort > 0 ? m.NegativeMoneyToShortClasses
                                                                              : AnsiString());
    SetControlEnabled(*edtTemplatesNegativeMoneyToShortTags, m.NegativeMoneyToShort > 0, true);
    NumberToComboEdit(m.UseDiscountsType, *cBoxTemplateUseDiscountsType, *edtTemplateUseDiscountsTypeValue);
    SetControlEnabled(*edtTemplateUseDiscountsTypeValue, cBoxTemplateUseDiscountsType->ItemIndex() == 1, true);
    // The limit kinds: a list of its own shown, "yes" when it names a kind
    // other than the record's own.
    bool others = false;
    // Three cases: no list of its own selects the global setting, a list that names another kind
    // selects "yes", and a list with just the record's own kind selects "no". The variable others
    // means something only when the call returns true.
    if (HasOtherLimitKinds(m.LimitKind, m.LimitKinds, others))
    {
        cBoxTemplateLimitKinds->SetItemIndex(others ? 1 : 2);
        edtTemplateLimitKinds->SetText(FormatLimitKindList(m.LimitKinds));
    }
    else
    {
        cBoxTemplateLimitKinds->SetItemIndex(0);
        edtTemplateLimitKinds->SetText("");
    }
    SetControlEnabled(*edtTemplateLimitKinds, cBoxTemplateLimitKinds->ItemIndex() == 1, true);
    cBoxTemplateHighRiskLevelClients->SetChecked(m.HighRiskLevelClients);
    cbTemplateUseGlobalSetsInMarginCalculation->SetChecked(m.BaseSettings().UseGlobalSets);
    cBoxTemplateIgnoreLimitSecurity->SetChecked(m.IgnoreLimitSecurity);
    cBoxTemplateIgnoreAssetSecurity->SetChecked(m.IgnoreAssetSecurity);
    cBoxTemplateIgnoreRestShortSecurity->SetChecked(m.IgnoreRestShortSecurity);
    cBoxTemplateIgnoreGlobalDiscounts->SetChecked(m.DoNotUseGlobalDiscounts);
    SetLeverageList(m.IncludeClientsWithLeverage);
    ShowNegDealClasses(&m);
}

// Decides for each "ignore the global list" box whether it can be used. It also changes the
// record: where the template has a list of its own, the stored flag is cleared, and this happens
// as soon as the template is shown.
void TTemplatesPage::EnableIgnoreGlobalLimits(int row)
{
    TDEClientMargin* m = row >= 1 ? Margin() : nullptr;
    const bool group = m != nullptr && gBoxTemplateIgnoreGlobalLimits->Enabled();
    const TOptDealer& d = *model_;
    const bool margins = AnyItems(d.LimitAllowedSecurity, d.LimitAllowedSecurityBySecurity);
    struct Box
    {
        TCheckBox* box;
        bool global;
        bool own;
        bool TDEClientMargin::*field;
    };
    // The assets box also counts the margin limits as a global list, so it opens when only those
    // are filled. The other two boxes look at one pair of lists each, by class and by instrument.
    const Box boxes[] = {
        {cBoxTemplateIgnoreLimitSecurity, margins,
         m != nullptr && AnyItems(m->Lists().classValues, m->Lists().securityValues),
         &TDEClientMargin::IgnoreLimitSecurity},
        {cBoxTemplateIgnoreAssetSecurity, margins || AnyItems(d.AssetSecurities, d.AssetSecuritiesBySecurity),
         m != nullptr && AnyItems(m->Lists().classAssets, m->Lists().securityAssets),
         &TDEClientMargin::IgnoreAssetSecurity},
        {cBoxTemplateIgnoreRestShortSecurity, AnyItems(d.RestShortSecurities, d.RestShortSecuritiesBySecurity),
         m != nullptr && AnyItems(m->Lists().classRestShort, m->Lists().securityRestShort),
         &TDEClientMargin::IgnoreRestShortSecurity},
    };
    // FillSelected calls this in the middle of its own fill, so the earlier value is put back at
    // the end. Setting false instead would end the outer fill too early.
    const bool wasFilling = filling_;
    filling_ = true;
    for (const Box& b : boxes)
    {
        // Usable only if there is a global list to ignore and no own list in its place. With
        // global rates and no own ones the box is open; one own rate closes and unticks it.
        b.box->SetEnabled(group && b.global && !b.own);
        // A template with a list of its own does not ignore the global one.
        if (m != nullptr && b.own)
        {
            b.box->SetChecked(false);
            m->*b.field = false;
        }
    }
    // The discounts box has no own-list test; it needs global discounts and the base limit kind.
    cBoxTemplateIgnoreGlobalDiscounts->SetEnabled(group && !d.SecurityDiscounts.empty() && limitKindNumber_ == 0);
    filling_ = wasFilling;
}

void TTemplatesPage::TemplateMarginBoxClick(TObject* sender)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_)
        return;
    // The fields are reached through descriptors and not plain member pointers, as some of them,
    // such as UseGlobalSets, are kept in the record's base settings.
    const std::pair<TCheckBox*, const TMarginField<bool>*> boxes[] = {
        {cBoxTemplateHighRiskLevelClients, &margin_field::HighRiskLevelClients},
        {cbTemplateUseGlobalSetsInMarginCalculation, &margin_field::UseGlobalSets},
        {cBoxTemplateIgnoreLimitSecurity, &margin_field::IgnoreLimitSecurity},
        {cBoxTemplateIgnoreAssetSecurity, &margin_field::IgnoreAssetSecurity},
        {cBoxTemplateIgnoreRestShortSecurity, &margin_field::IgnoreRestShortSecurity},
        {cBoxTemplateIgnoreGlobalDiscounts, &margin_field::DoNotUseGlobalDiscounts},
    };
    for (const auto& [box, field] : boxes)
        if (box == sender)
            field->Mutable(*m) = box->Checked();
}

void TTemplatesPage::btnTemplateMarginSecuritiesClick(TObject*)
{
    if (Margin() == nullptr)
        return;
    // The dialog works on the records of clients and templates together, so both lists and both
    // indexes are handed over. If it reports no change, the page stays as it is.
    if (!EditMarginSecurities(model_->ClientMargins, *model_->FastClientMarginLimitKind, model_->TemplateMargins,
                              *model_->FastTemplateMarginLimitKind, CollectLimitKinds(*model_)))
        return;
    Reload();
}

void TTemplatesPage::cBoxTemplatesNegativeMoneyToShortChange(TObject*)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_ || cBoxTemplatesNegativeMoneyToShort->ItemIndex() < 0)
        return;
    // Item 0 stores -1, item 1 stores 0, and the later ones store 1 and up. The tags edit is
    // opened only for the latter, the same test as in FillMargin.
    StoreShifted(*cBoxTemplatesNegativeMoneyToShort, m->NegativeMoneyToShort);
    const bool tags = m->NegativeMoneyToShort > 0;
    if (!tags)
        edtTemplatesNegativeMoneyToShortTags->SetText("");
    SetControlEnabled(*edtTemplatesNegativeMoneyToShortTags, tags, true);
}

void TTemplatesPage::edtTemplatesNegativeMoneyToShortTagsChange(TObject*)
{
    if (TDEClientMargin* m = Margin(); m != nullptr && !filling_)
        m->NegativeMoneyToShortClasses = Trim(edtTemplatesNegativeMoneyToShortTags->Text());
}

void TTemplatesPage::edtTemplatesRestrNMBuyChange(TObject*)
{
    if (TDEClientMargin* m = Margin(); m != nullptr && !filling_)
        m->MutableBaseSettings().ClassesWithIgnoreRstrNMBuy = Trim(edtTemplatesRestrNMBuy->Text());
}

void TTemplatesPage::edtTemplateClassesWithIgnoreRstrTransferChange(TObject*)
{
    if (TDEClientMargin* m = Margin(); m != nullptr && !filling_)
        m->ClassesWithIgnoreRstrTransfer = Trim(edtTemplateClassesWithIgnoreRstrTransfer->Text());
}

void TTemplatesPage::cBoxTemplateUseDiscountsTypeChange(TObject*)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_)
        return;
    const bool given = cBoxTemplateUseDiscountsType->ItemIndex() == 1;
    if (!given)
        edtTemplateUseDiscountsTypeValue->SetText("");
    SetControlEnabled(*edtTemplateUseDiscountsTypeValue, given, true);
    int value = -1;
    // The value counts only while "given value" is chosen. The empty edit of a fresh choice is no
    // number, so -1, "not set", is kept until one is typed.
    if (TryStrToInt(Trim(edtTemplateUseDiscountsTypeValue->Text()), value) && given)
        m->UseDiscountsType = value;
    else
        m->UseDiscountsType = -1;
}

void TTemplatesPage::edtTemplateUseDiscountsTypeValueKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterIntegerKeyNoMinus(key, edtTemplateUseDiscountsTypeValue->SelStart(), false));
}

void TTemplatesPage::edtTemplateUseDiscountsTypeValueExit(TObject*)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_ || cBoxTemplateUseDiscountsType->ItemIndex() != 1)
        return;
    const AnsiString text = Trim(edtTemplateUseDiscountsTypeValue->Text());
    int value = -1;
    // An empty edit is allowed and stores -1. "abc" and "-3" are both refused, the second because
    // a negative number would be read as "not set".
    if (!text.empty() && (!TryStrToInt(text, value) || value < 0))
        return RefuseAt(*edtTemplateUseDiscountsTypeValue, Text(TextId::TplBadMarketRiskRate));
    m->UseDiscountsType = value;
}

void TTemplatesPage::edtTemplateLASLastPricePercentKeyPress(TObject*, char& key)
{
    TEdit& edit = *edtTemplateLASLastPricePercent;
    // The limit of six characters does not hold while text is selected, since the key replaces the
    // selection and does not lengthen the text. Backspace and Enter pass as well.
    char filtered = FilterEditNumberKey(key, edit.Text(), edit.SelStart(), edit.SelLength(), 2, false, true);
    // Six characters at most.
    if (filtered != 0 && filtered != kBackspace && filtered != kEnter && edit.SelLength() == 0 &&
        edit.Text().size() >= 6)
        filtered = 0;
    if (filtered == 0 && key != 0)
        MessageBeep(0);
    key = filtered;
}

void TTemplatesPage::edtTemplateMDPlusMinMarginCalcRateExit(TObject*)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_)
        return;
    // A rate the file gave, passed through, asks nothing and stays as read.
    if (ShowsHeld(*edtTemplateMDPlusMinMarginCalcRate, CalcRateText(m->MDPlusMinMarginCalcRate)))
        return;
    double value = m->MDPlusMinMarginCalcRate;
    if (!CheckRateEdit(*edtTemplateMDPlusMinMarginCalcRate, false, value))
        return;
    m->MDPlusMinMarginCalcRate = value;
    Reload();
}

void TTemplatesPage::TemplateDiscRateExit(TObject* sender)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_)
        return;
    // One handler serves both edits. Any sender other than the short edit is taken as the long
    // one.
    TEdit* edit = sender == edtTemplateMinDiscRateShort ? edtTemplateMinDiscRateShort : edtTemplateMinDiscRateLong;
    // An empty edit leaves the rate not given: the base or global rate applies.
    double& rate = edit == edtTemplateMinDiscRateShort ? m->MinDiscRateShort : m->MinDiscRateLong;
    double value = rate;
    if (!TakeMinDiscRate(*edit, rate, value))
        return RefuseAt(*edit, Text(TextId::TplBadMinDiscRate));
    // An unchanged rate ends here, which saves a reload each time the person merely passes through
    // the edit.
    if (value == rate)
        return;
    rate = value;
    Reload();
}

void TTemplatesPage::cBoxTemplateLimitKindsChange(TObject*)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_)
        return;
    ApplyComboNumberEdit(*cBoxTemplateLimitKinds, *edtTemplateLimitKinds, m->LimitKind);
    // Remembered before the exit handler below, which can reload the page and with it reset the
    // combo. For the same reason Margin() is asked again afterwards and m is no longer used.
    const bool own = cBoxTemplateLimitKinds->ItemIndex() == 1;
    // The list is stored through the edit's own exit handler, so a choice in the combo meets the
    // same checks as typed text.
    edtTemplateLimitKindsExit(edtTemplateLimitKinds);
    // "Yes" stays chosen, open for the list, though the reload showed the
    // record's own kind alone as "no".
    if (own && cBoxTemplateLimitKinds->ItemIndex() != 1 && Margin() != nullptr)
    {
        filling_ = true;
        cBoxTemplateLimitKinds->SetItemIndex(1);
        filling_ = false;
        SetControlEnabled(*edtTemplateLimitKinds, true, true);
    }
}

void TTemplatesPage::edtTemplateLimitKindsKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterLimitKindKey(key));
}

void TTemplatesPage::edtTemplateLimitKindsExit(TObject*)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_)
        return;
    // A list the file gave, passed through, stays as read.
    if (ShowsHeld(*edtTemplateLimitKinds, FormatLimitKindList(m->LimitKinds)))
        return;
    const AnsiString text = Trim(edtTemplateLimitKinds->Text());
    if (!IsValidLimitKindList(text, 1000))
        return RefuseAt(*edtTemplateLimitKinds, Text(TextId::TplBadLimitKinds));
    m->LimitKinds = NormalizeLimitKindList(text);
    // The new list can bring in kinds that have no records yet or drop some, so the model is
    // brought in step before the reload collects the kinds again.
    SyncLimitKinds(*model_);
    Reload();
}

void TTemplatesPage::TemplateMarginPriceExit(TObject* sender)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_)
        return;
    const TMarginPriceEdit edits[] = {
#define MARGIN_PRICE_EDIT(field, notSet, largest, keep, shownFrom, clientEdit, clientMessage, templateEdit,            \
                          templateMessage)                                                                             \
    {templateEdit, &TDEClientMargin::field, notSet, largest, TMarginKeep::keep, shownFrom, TextId::templateMessage},
#include "pages/MarginPriceEdits.def"
#undef MARGIN_PRICE_EDIT
    };
    // The shared helper finds the row by its sender and uses RefuseAt for a value out of range.
    // The page is reloaded only when it reports that something was taken.
    if (TakeMarginPriceEdit(sender, edits, TMarginUnsetBy::NotSetValue, *m, RefuseAt))
        Reload();
}

void TTemplatesPage::cBoxTemplateLossLimitStyleChange(TObject*)
{
    EnableLossLimitEdit(*lblTemplateLossLimitCurrency, *edtTemplateLossLimitCurrency, *cBoxTemplateLossLimitStyle);
}

void TTemplatesPage::edtTemplateLossLimitCurrencyKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterCode12Key(key, edtTemplateLossLimitCurrency->Text()));
}

void TTemplatesPage::pnlTemplateLossLimitExit(TObject*)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_)
        return;
    TextId message{};
    // The panel is taken as a whole when it is left, because value, unit and currency depend on
    // one another. A null result means that all was stored; otherwise it is the edit at fault,
    // with its message.
    if (TEdit* bad =
            StoreLossLimit({*edtTemplateLossLimitValue, *cBoxTemplateLossLimitStyle, *edtTemplateLossLimitCurrency,
                            TextId::TplBadLossLimit, TextId::TplNoCurrency, false},
                           *m, message))
        RefuseAt(*bad, Text(message));
}

void TTemplatesPage::TemplateSwitchChange(TObject* sender)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_)
        return;
// Expands to one separate test for each switch, of which the one with the sending combo stores its
// field. A switch added to the table needs no code here.
#define TEMPLATE_SWITCH(label, combo, field, form, base)                                                               \
    if (sender == combo)                                                                                               \
        Store##form(*combo, margin_field::field.Mutable(*m));
#include "pages/templates/TemplatesPageSwitches.def"
    // The correlation panel and the common accounts follow their switch.
    if (sender == cBoxTemplatesUseCorrelation || sender == cBoxTemplatesUseCommonTrdAcc)
        TemplateOther->EnableByUse();
}

// ---------------------------------------------- securities by class

// The rows are numbered in their order.
TAllowedSecurityList* TTemplatesPage::EditedSecurityList(int number)
{
    // The number has to be a valid index into the table. Null comes back when no commission
    // template is selected, and on a leverage page always.
    TDEClient* g = kind_ == 0 && model_ != nullptr ? General() : nullptr;
    return g != nullptr ? &(g->*kTemplateSecurityLists[number].field) : nullptr;
}

// Gathers what the shared security-list code needs for one list. It dereferences model and
// indexes, so it may be called only after Bind.
TSecurityListContext TTemplatesPage::SecurityListContext(int number, TAllowedSecurityList& items)
{
    TTreeNode* node = WindowNode(TemplateNode());
    return {*model_->FastTemplateGeneral, *model_->FastTemplateComisScale, model_->UseCommissionScale, Entry(),
            items, securityChanged_[number], filling_, node};
}

// Clears the changed mark of each list as it is filled, as the grid and the record agree from then
// on. Without a record the lists are emptied and closed, whatever enabled says.
void TTemplatesPage::FillSecurityLists(TDEClient* general, bool enabled)
{
    for (const TSecurityList& l : kTemplateSecurityLists)
    {
        securityChanged_[l.number] = false;
        FillSecurityList(l.Controls(*this), general != nullptr ? &(general->*l.field) : nullptr,
                         general != nullptr && enabled);
    }
}

// ------------------------------------------------------ trading accounts

void TTemplatesPage::TitleAccounts()
{
    TDEClient* g = General();
    strGrdTemplateCTA->SetCells(0, 0, Text(g != nullptr && !g->TrdAcc.empty() ? TextId::TplAccountsTitle
                                                                               : TextId::NoAccounts));
}

// Fills the account grid and then the memo for its current row. follow names the account to stay
// on: the new one after adding, the one above after deleting, null for a plain fill.
void TTemplatesPage::FillAccounts(const TAllowedSecurity* follow)
{
    TDEClient* g = General();
    if (g == nullptr)
        return;
    StoreAllowedSecurity(*model_->FastTemplateGeneral, *model_->FastTemplateComisScale, follow, Entry(),
                         *strGrdTemplateCTA, g->TrdAcc, model_->UseCommissionScale, 0);
    TitleAccounts();
    bool canSelect = true;
    // A local flag, so that selecting the row from code does not touch accountsChanged_, which
    // stands for edits by the person.
    bool changed = false;
    AllowedSecuritiesGridSelect(*strGrdTemplateCTA, *memTemplateCTA, Entry(), changed, *model_->FastTemplateGeneral,
                                *model_->FastTemplateComisScale, model_->UseCommissionScale, strGrdTemplateCTA->Row(),
                                g->TrdAcc, canSelect, 0);
    // The memo edits the list of one account and is closed while there is none.
    memTemplateCTA->SetEnabled(!g->TrdAcc.empty());
}

void TTemplatesPage::strGrdTemplateCTASelectCell(TObject*, int, int row, bool& canSelect)
{
    TDEClient* g = General();
    if (g == nullptr || filling_)
        return;
    AllowedSecuritiesGridSelect(*strGrdTemplateCTA, *memTemplateCTA, Entry(), accountsChanged_,
                                *model_->FastTemplateGeneral, *model_->FastTemplateComisScale,
                                model_->UseCommissionScale, row, g->TrdAcc, canSelect, 0);
    TitleAccounts();
}

void TTemplatesPage::strGrdTemplateCTAExit(TObject*)
{
    TDEClient* g = General();
    if (g == nullptr || filling_)
        return;
    AllowedSecuritiesGridExit(*strGrdTemplateCTA, *memTemplateCTA, accountsChanged_, Entry(),
                              *model_->FastTemplateGeneral, *model_->FastTemplateComisScale,
                              model_->UseCommissionScale, g->TrdAcc, 0);
    TitleAccounts();
}

void TTemplatesPage::strGrdTemplateCTAKeyPress(TObject*, char& key)
{
    // Enter and Backspace go to the grid unfiltered and do not mark the accounts as changed here.
    // An erased character is noted by strGrdTemplateCTASetEditText instead.
    if (key == kEnter || key == kBackspace)
        return;
    const char filtered = FilterTrdAccKey(key);
    if (filtered == 0)
        MessageBeep(0);
    else
        accountsChanged_ = true;
    key = filtered;
}

void TTemplatesPage::strGrdTemplateCTASetEditText(TObject*, int, int row, const AnsiString& value)
{
    TDEClient* g = General();
    // Grid row 1 is the account at index 0. The upper bound is needed because an empty grid still
    // has a row that belongs to no account.
    if (g == nullptr || filling_ || row < 1 || row > static_cast<int>(g->TrdAcc.size()))
        return;
    g->TrdAcc[static_cast<std::size_t>(row - 1)]->classCode = value.substr(0, 20);
    accountsChanged_ = true;
}

void TTemplatesPage::bBtnTemplateCTAAddClick(TObject*)
{
    TDEClient* g = General();
    if (g == nullptr)
        return;
    AnsiString code;
    const TKeyFilter filter = [](char& key)
    {
        if (key != kBackspace && key != kEnter)
            key = FilterTrdAccKey(key);
    };
    // The filter lets Backspace and Enter through by itself, because the account filter is meant
    // for the characters of a code. Input ends at 20 characters, the length that the grid's own
    // editor keeps too.
    if (!InputQueryIQ(Text(TextId::FramesAddingNewElement), Text(TextId::TplNewAccount), code, filter, 20))
        return;
    code = Trim(code);
    if (code.empty())
        return;
    auto account = std::make_unique<TAllowedSecurity>();
    account->classCode = code;
    // The plain pointer is taken before the account moves into the list. It stays good afterwards,
    // as the list holds pointers and the object itself does not move.
    const TAllowedSecurity* added = account.get();
    g->TrdAcc.push_back(std::move(account));
    FillAccounts(added);
    memTemplateCTA->SetText("");
    memTemplateCTA->SetEnabled(true);
    if (memTemplateCTA->CanFocus())
        memTemplateCTA->SetFocus();
}

void TTemplatesPage::bBtnTemplateCTADelClick(TObject*)
{
    TDEClient* g = General();
    const int row = strGrdTemplateCTA->Row();
    if (g == nullptr || g->TrdAcc.empty() || row < 1 || row > static_cast<int>(g->TrdAcc.size()))
        return;
    if (ConfirmYesNo(Text(TextId::TplDeleteAccount)) != IDYES)
        return;
    g->TrdAcc.erase(g->TrdAcc.begin() + (row - 1));
    // Deleting row 3 leads to row 2, index 1; deleting row 1 stays at row 1, index 0, which is the
    // account that moved up. With no account left, null is passed.
    const int above = std::max(1, row - 1);
    FillAccounts(g->TrdAcc.empty() ? nullptr : g->TrdAcc[static_cast<std::size_t>(above - 1)].get());
}

void TTemplatesPage::memTemplateCTAExit(TObject*)
{
    TDEClient* g = General();
    const int row = strGrdTemplateCTA->Row();
    if (g == nullptr || filling_ || row < 1 || row > static_cast<int>(g->TrdAcc.size()))
        return;
    // The text goes to the account of the row the grid stands on, so it has to be stored before
    // the grid moves to another row.
    g->TrdAcc[static_cast<std::size_t>(row - 1)]->list = NormalizeList(memTemplateCTA->Text(), false);
    accountsChanged_ = true;
}

void TTemplatesPage::pnlTemplateCTAExit(TObject*)
{
    TDEClient* g = General();
    if (g == nullptr || filling_)
        return;
    // The accounts panel checks repeats only.
    for (std::size_t i = 0; i < g->TrdAcc.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (SameText(g->TrdAcc[i]->classCode, g->TrdAcc[j]->classCode))
            {
                // The later of the two equal accounts is shown: with "A", "B", "a" the cell in row
                // 3 gets the focus. The codes were stored while they were typed; this only leads
                // the person back.
                ShowMessage(Text(TextId::DuplicateValue) + g->TrdAcc[i]->classCode);
                FocusGridCell(*strGrdTemplateCTA, 0, static_cast<int>(i) + 1);
                return;
            }
}

// ------------------------------------------------------------ price limits

void TTemplatesPage::FillPriceLimits(TDEClient* general)
{
    const TDEClient* shown = general;
    // Null empties the choices and the grids, which is how ClearSettings uses it. The sheet's kind
    // selects the list in the record, and classRows tells whether its rows are classes or
    // instruments.
    for (const TRecordPriceSheet<TTemplatesPage>& p : kTemplatePriceLimitPages)
    {
        ShowRecordMiddlePrice(*(this->*p.combo), general, p.kind);
        if (TfrmMiddlePrice* frame = this->*p.frame)
            FillPriceLimitGrid(*frame->strGrid, RecordPriceLimitList(shown, p.kind), p.classRows);
    }
}

void TTemplatesPage::TemplateMiddleComboChange(TObject* sender)
{
    TDEClient* g = General();
    if (g == nullptr || filling_)
        return;
    // Looks for the sheet whose combo is the sender. The lambda names the control to compare, so
    // the same search also serves frames and buttons.
    const auto* p =
        PriceSheetOf(*this, kTemplatePriceLimitPages, sender, [](auto& page, auto& s) { return page.*s.combo; });
    if (p != nullptr && (this->*p->combo)->ItemIndex() >= 0)
        StoreRecordMiddlePrice(*g, p->kind, (this->*p->combo)->ItemIndex());
}

void TTemplatesPage::TemplatePriceFrameExit(TObject* sender)
{
    TDEClient* g = General();
    if (g == nullptr || filling_)
        return;
    const auto* p =
        PriceSheetOf(*this, kTemplatePriceLimitPages, sender, [](auto& page, auto& s) { return page.*s.frame; });
    // Without a matching sheet the list stays null and nothing is collected. The sheet is passed
    // along with the grid, so that a bad row can be brought into view on its tab.
    if (TPriceLimitList* list = p != nullptr ? RecordPriceLimitList(g, p->kind) : nullptr)
        CollectPriceLimitGrid(*(this->*p->frame)->strGrid, this->*p->sheet, *list, p->classRows);
}

void TTemplatesPage::TemplatePriceFrameAddClick(TObject* sender)
{
    const auto* p =
        PriceSheetOf(*this, kTemplatePriceLimitPages, sender,
                     [](auto& page, auto& s) { return page.*s.frame != nullptr ? (page.*s.frame)->bBtnAdd : nullptr; });
    if (p != nullptr && General() != nullptr)
        AddPriceLimitRow(*(this->*p->frame), p->classRows, sender);
}

void TTemplatesPage::TemplatePriceFrameDelClick(TObject* sender)
{
    const auto* p =
        PriceSheetOf(*this, kTemplatePriceLimitPages, sender,
                     [](auto& page, auto& s) { return page.*s.frame != nullptr ? (page.*s.frame)->bBtnDel : nullptr; });
    if (p == nullptr)
        return;
    TfrmMiddlePrice& frame = *(this->*p->frame);
    // The question is asked only when there is a row to delete; the title row does not count.
    if (General() == nullptr || !scrivel::HasDataRows(*frame.strGrid) || frame.strGrid->Row() < 1)
        return;
    if (ConfirmYesNo(Text(p->classRows ? TextId::PriceDeleteClass : TextId::PriceDeleteSecurity)) == IDYES)
        frame.bBtnDelClick(sender);
}

// ------------------------------------------------------------ class lists

void TTemplatesPage::FillClassLists(const TDEClient* general)
{
    for (const TTemplateClassList& l : kTemplateClassLists)
        if (TfrmTableClassesOneColumn* frame = this->*l.frame)
            FillHostClassGrid(*frame->strGrdClasses, general != nullptr ? &(general->Lists().*l.field) : nullptr,
                              Text(TextId::FramesTitleClasses));
}

void TTemplatesPage::TemplateClassListExit(TObject* sender)
{
    TDEClient* g = General();
    if (g == nullptr || filling_)
        return;
    for (const TTemplateClassList& l : kTemplateClassLists)
    {
        // The sender is the panel around the frame and not the frame itself, so the row is found
        // through its panel. The loop ends at the first match.
        TfrmTableClassesOneColumn* frame = this->*l.frame;
        if (this->*l.panel != sender || frame == nullptr)
            continue;
        // A repeated class is shown in its cell and nothing is stored.
        if (!TakeClassGrid(*frame->strGrdClasses, g->MutableLists().*l.field, TClassGridRule::C2))
            SelectWindowNode(TemplateNode());
        return;
    }
}

// ------------------------------------------- settle codes and partners

void TTemplatesPage::FillRadioLists(const TDEClient* general)
{
    for (const auto& l : kTemplateRadioLists)
        ShowAllOrListInMemo(general != nullptr ? general->*l.field : AnsiString(), *(this->*l.radio),
                            *(this->*l.memo));
    // Comes after the texts, because whether a memo is open depends on the radio button that the
    // fill has just set.
    EnableRadioLists(general != nullptr && !general->UserTemplate);
}

void TTemplatesPage::EnableRadioLists(bool enabled)
{
    for (const auto& l : kTemplateRadioLists)
    {
        // The whole panel is opened first, then RadioMemoEnable sets the memo according to the
        // radio choice. For a closed panel the second step is left out, as it could open the memo
        // again.
        SetControlEnabled(*(this->*l.panel), enabled, true);
        if (enabled)
            RadioMemoEnable(*(this->*l.radio), *(this->*l.memo));
    }
}

void TTemplatesPage::TemplateRadioListClick(TObject* sender)
{
    RadioMemoListClicked(*this, kTemplateRadioLists, sender);
}

void TTemplatesPage::TemplateRadioListExit(TObject* sender)
{
    // Passing null during a fill keeps the shared code from storing a half-filled memo.
    RadioMemoListLeft(*this, kTemplateRadioLists, sender, filling_ ? nullptr : General());
}

void TTemplatesPage::TemplateRadioListMemoKeyPress(TObject*, char& key)
{
    // The file would cut the line at a semicolon.
    RefuseSemicolon(key);
}

// ------------------------------------------------- commission by class

void TTemplatesPage::FillClassCommissions(const TDEClient* general)
{
    if (frmTemplateComisTypeOnClass == nullptr)
        return;
    // An empty list that lives as long as the program, so that a reference can be passed when no
    // template is selected.
    static const TOwnedList<TClassCommissionRate> none;
    FillComisTypeGrid(*frmTemplateComisTypeOnClass->strGrdComisTypeOnClasses,
                      general != nullptr ? general->ClassCommissions : none, 1);
}

void TTemplatesPage::pnlTemplateComisTypeOnClassExit(TObject*)
{
    TDEClient* g = General();
    if (g == nullptr || filling_ || frmTemplateComisTypeOnClass == nullptr)
        return;
    TStringGrid& grid = *frmTemplateComisTypeOnClass->strGrdComisTypeOnClasses;
    // The editor is closed first, so that a text still being typed is in its cell when the grid is
    // read.
    grid.SetEditorMode(false);
    if (!StoreComisTypeGrid(grid, tsTemplateComisOnClass, g->ClassCommissions, 1))
        SelectWindowNode(TemplateNode());
}

void TTemplatesPage::bBtnTemplateComisTypeOnClassAddClick(TObject*)
{
    if (General() == nullptr || frmTemplateComisTypeOnClass == nullptr)
        return;
    AddComisTypeRow(*frmTemplateComisTypeOnClass->strGrdComisTypeOnClasses,
                    *frmTemplateComisTypeOnClass->cBoxComisTypeOnClass, model_->GroupsOfInstrumentsAndClasses);
}

void TTemplatesPage::bBtnTemplateComisTypeOnClassDelClick(TObject*)
{
    if (General() == nullptr || frmTemplateComisTypeOnClass == nullptr)
        return;
    TStringGrid& grid = *frmTemplateComisTypeOnClass->strGrdComisTypeOnClasses;
    if (!scrivel::HasDataRows(grid) || grid.Row() < 1)
        return;
    // A No leaves the grid alone. After a deletion the titles are set again, but only while rows
    // remain.
    if (!DeleteCurrentRowAsked(grid, Text(TextId::FramesDeleteClass)))
        return;
    if (scrivel::HasDataRows(grid))
        SetComisTypeGridTitles(grid, 1);
}

// ------------------------------------------------- commission frames

void TTemplatesPage::EnableListFrames(bool own)
{
    // The multi-currency money position, the commission by base asset and
    // the counterparties by class; the currency replacements and the soft
    // counterparties only with their library settings.
    for (TWinControl* c : {static_cast<TWinControl*>(frmTemplateAddMultiCurrencyTags),
                           static_cast<TWinControl*>(frmTemplateFutComisOnBase),
                           static_cast<TWinControl*>(frmTemplateProhibitedPartnersAndSettleCodes),
                           static_cast<TWinControl*>(frmTemplateAllowedPartnersAndSettleCodes)})
        if (c != nullptr)
        {
            SetControlEnabled(*c, own, true);
            c->SetEnabled(own);
        }
    // The memo shows the tags of one grid row, so it stays closed while the grid has none. This
    // has to follow the loop above, which opens the frame as a whole.
    if (frmTemplateAddMultiCurrencyTags != nullptr)
        frmTemplateAddMultiCurrencyTags->memParam->SetEnabled(
            own && scrivel::HasDataRows(*frmTemplateAddMultiCurrencyTags->strGrdTagBoards));
    const bool currencies = own && model_ != nullptr && model_->SupportMultiCurrency;
    const bool soft = own && model_ != nullptr && model_->CheckSoftRestrictions;
    for (const auto& [c, on] : {std::pair{static_cast<TWinControl*>(frmTemplateAddMultiCurrency), currencies},
                                std::pair{static_cast<TWinControl*>(frmTemplateAddProhibitedPartnersAndSettleCodes),
                                          soft}})
        if (c != nullptr)
        {
            SetControlEnabled(*c, on, true);
            c->SetEnabled(on);
        }
}

// The node is found by its position in the window's tree. Null is returned when there is no window
// or tree yet, or when the tree has too few nodes, so the page can also be filled without the
// window.
TTreeNode* TTemplatesPage::TemplateTreeNode() const
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    TTreeView* tree = window != nullptr ? window->treeOptions : nullptr;
    return tree != nullptr && tree->Items().Count() > TemplateNode() ? tree->Items().Item(TemplateNode()) : nullptr;
}

void TTemplatesPage::FillCommissionFrames(TDEClient* general)
{
    // A user template holds none of the lists but the commission ones.
    const bool own = general != nullptr && !general->UserTemplate;
    // Names this page's frames for the filling code it shares. Frames that were not placed are
    // handed over as null.
    TCommissionFrameSet set;
    set.multiCurrency = frmTemplateAddMultiCurrency;
    set.withoutTSCommission = frmClassesWithoutTSCommissionTemplate;
    set.baseAsset = frmTemplateFutComisOnBase;
    set.writeOffCurrency = frmTemplateCommissionWriteOffCurrency;
    set.repoPerDay = frmRepoPerDayCommissionTemplate;
    set.repoScale = frmRepoCommissionScaleByClassesTemplate;
    FillCommissionFrameSet(set, general, true, TemplateTreeNode(), model_ != nullptr && model_->SupportMultiCurrency);
    FillLeastOrderFrames(frmTemplateMinOrderQuantity, frmTemplateMinOrderVolume, general, own);
    ShowCurrBoards(*memTemplateCurrBoards, general != nullptr ? &general->Lists().CurrBoards : nullptr);
    if (frmTemplateAddMultiCurrencyTags != nullptr)
        FillTagFrame(TagContext());
    // The frames have just been filled from the record, so nothing counts as changed any more. The
    // partner frames share one flag, cleared once for the three of them.
    tagsChanged_ = false;
    partnersChanged_ = false;
    for (TPartnersBinding* binding : {prohibitedPartners_.get(), allowedPartners_.get(), softProhibitedPartners_.get()})
        if (binding != nullptr)
            binding->Fill(general);
    if (volume_)
    {
        // The index is made when the first template is shown and not in Bind; other code has to
        // test it for null.
        if (general != nullptr && !model_->FastTemplateVolumeBasedComm)
            model_->FastTemplateVolumeBasedComm = std::make_unique<TFastDEClientVolumeBasedComm>(1024);
        volume_->Fill(general != nullptr ? model_->FastTemplateVolumeBasedComm.get() : nullptr, currentCode_, false,
                      TemplateTreeNode());
    }
    // What a user template greys follows the fill.
    if (general != nullptr)
        EnableListFrames(own);
}

void TTemplatesPage::TemplateLeastOrderFrameExit(TObject* sender)
{
    // The sender tells which of the two frames was left, and the record is passed by reference, so
    // the call is made only with a template selected.
    if (TDEClient* g = General(); g != nullptr && !filling_)
        LeastOrderFrameExit(sender, frmTemplateMinOrderQuantity, frmTemplateMinOrderVolume, *g, TemplateNode());
}

void TTemplatesPage::memTemplateCurrBoardsExit(TObject*)
{
    if (TDEClient* g = General(); g != nullptr && !filling_)
        StoreCurrBoards(*memTemplateCurrBoards, g->MutableLists().CurrBoards);
}

// Made anew for each use, so it follows the selection. A user template may be shown but not
// edited. The frame is dereferenced, so callers have to know that it was placed.
TTagFrameContext TTemplatesPage::TagContext()
{
    TDEClient* g = General();
    return {*frmTemplateAddMultiCurrencyTags, g != nullptr ? &g->AddMultiCurrency : nullptr,
            g != nullptr && !g->UserTemplate, tagsChanged_, filling_};
}

void TTemplatesPage::TemplateFutComisOnBaseExit(TObject*)
{
    TDEClient* g = General();
    // A user template holds no commission by base asset, so nothing is stored for it even if its
    // frame is left.
    if (g == nullptr || filling_ || g->UserTemplate || frmTemplateFutComisOnBase == nullptr)
        return;
    StoreBaseAssetCommission(*frmTemplateFutComisOnBase, g->FuturesComission,
                             [this] { SelectWindowNode(TemplateNode()); });
}

void TTemplatesPage::TemplateVolumeBasedCommissionExit(TObject* sender)
{
    // The binding does its own exit work first and can stop the storing by returning false.
    if (!volume_ || !volume_->Exit(sender))
        return;
    // Stored only if the frame still shows the selected template. Comparing the codes keeps the
    // rows of a template shown earlier from being written after the selection has moved on.
    if (General() != nullptr && !volume_->Code().empty() && volume_->Code() == currentCode_ &&
        model_->FastTemplateVolumeBasedComm)
        volume_->Store(*model_->FastTemplateVolumeBasedComm);
}

TTemplatesPage* MountTemplatesPage(TWinControl* sheet, TOptDealer& model, int kind)
{
    // The empty code selects the first template, since a page that was just bound has no current
    // one.
    return MountPage<TTemplatesPage>(sheet, [](TTemplatesPage& page) { page.FillTemplatesPage(""); }, model, kind);
}

} // namespace scrivel
