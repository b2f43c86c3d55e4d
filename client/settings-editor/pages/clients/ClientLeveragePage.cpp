/*
 * Shows and edits the margin records of clients, one limit kind at a time. RefillLeverageClients
 * rebuilds index_ from the model and the grid from index_; the row selection that follows sets
 * currentIndex_ and selectedCode_ and loads the controls. The change and exit handlers mostly take
 * their record from EditedMargin, which gives none while filling_ is set, so loading stores
 * nothing. Edits that can alter the list or other shown values end in another refill, after which
 * entries taken from the index earlier must not be used. The page has to be bound to a model
 * before it is filled.
 */
#include "pages/clients/ClientLeveragePage.h"

#include "pages/PageKeys.h"

#include <algorithm>
#include <cmath>

#include "dialogs/Dialogs.h"
#include "frames/MarginSecurity.h"
#include "dialogs/SmallDialogs.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/FrameSetHelpers.h"
#include "frames/lists/KeyToListFrames.h"
#include "frames/lists/LimitKindFrames.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/lists/TagFrames.h"
#include "grids/GridUtils.h"
#include "frames/PanelChecks.h"
#include "model/ClientIndex.h"
#include "model/LimitKindModel.h"
#include "model/LimitKinds.h"
#include "model/ListOrderings.h"
#include "model/margin/MarginLimitKinds.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/LossLimitPanel.h"
#include "pages/PageMount.h"
#include "pages/VolumePageKeys.h"
#include "pages/clients/ClientsPage.h"
#include "pages/CommissionTypeGrid.h"
#include "pages/PageFrames.h"
#include "pages/MarginListSheets.h"
#include "pages/MarginPriceEdits.h"
#include "pages/PageGrids.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "frames/FrameChecks.h"
#include "frames/RowAdders.h"
#include "grids/ListHelpers.h"
#include "pages/SecuritiesFamily.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "grids/OptionControls.h"

// These four macros are the parameters of pages/PageParts.h and so have to be defined before it is
// included.
#define PAGE_CLASS TClientLeveragePage
#define PAGE_ROWS "pages/clients/ClientLeveragePage.def"
#define PAGE_HANDLERS "pages/clients/ClientLeveragePageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/clients/ClientLeveragePageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// Longest client code the Add button takes; longer input is cut to this many characters.
constexpr int kCodeLength = 12;
// The code under which the model keeps the general entry. The grid shows a translated text for it,
// so a code has to be turned into that text before it is compared with a cell.
const char* const kGlobalCode = "<GENERAL>";

// One three-way combo of the margin record: its field, its encoding and
// whether it exists only in the base section.
struct TMarginSwitch
{
    // A pointer to member, so one constant table serves any page object; it is resolved with
    // this->*.
    TComboBox* TClientLeveragePage::*combo;
    // Of byteField and intField exactly one is set. Which one it is picks the storage width and
    // also the pair of combo conversions used for showing and storing.
    const TMarginField<std::uint8_t>* byteField;
    const TMarginField<std::int32_t>* intField;
    // True greys the combo while a limit kind other than 0 is shown.
    bool baseOnly;
};

// The form word of a row in the .def file is pasted onto MARGIN_SWITCH_, so a row has to say Byte
// or Integer, and the field it names must be of that type or the table does not compile.
#define MARGIN_SWITCH_Byte(combo, field, baseOnly)                                                                     \
    {&TClientLeveragePage::combo, &margin_field::field, nullptr, baseOnly},
#define MARGIN_SWITCH_Integer(combo, field, baseOnly)                                                                  \
    {&TClientLeveragePage::combo, nullptr, &margin_field::field, baseOnly},
const TMarginSwitch kMarginSwitches[] = {
#define MARGIN_SWITCH(label, combo, field, form, baseOnly) MARGIN_SWITCH_##form(combo, field, baseOnly)
#include "pages/clients/ClientLeverageSwitches.def"
};
#undef MARGIN_SWITCH_Byte
#undef MARGIN_SWITCH_Integer

AnsiString ShownFrom(double value, double lowest)
{
    // A value under the lowest one stands for "not set" and is shown as an empty edit. With lowest
    // 0, -1 gives an empty text and 0 a number; with lowest -200, -150 is still shown as a number.
    return value < lowest ? AnsiString() : NumberText(value);
}

void AddItems(TComboBox& combo, std::initializer_list<TextId> items)
{
    for (const TextId id : items)
        combo.Items().Add(Text(id));
}

void SortIndex(TFastDEClientComposite& index)
{
    // The casts are unchecked, so the index may hold nothing but TDEClientCompositeItem objects.
    // Sorting moves entries: a position such as currentIndex_ means something again once the grid
    // is refilled and its row found.
    index.Sort([](const TObject* a, const TObject* b)
               {
                   return CompareEntryCodes(static_cast<const TDEClientCompositeItem*>(a)->code,
                                            static_cast<const TDEClientCompositeItem*>(b)->code);
               });
}

bool IsGlobal(const TDEClientCompositeItem& entry)
{
    return entry.code == kGlobalCode;
}

} // namespace

// ------------------------------------------------------ short-check group

void ShowShortCheckMode(TRadioGroup& group, const TOptDealer& model)
{
    // Restricted wins when both flags are set: the group shows item 1, with Volume alone item 2,
    // with neither item 0.
    group.SetItemIndex(model.Restricted ? 1 : model.Volume ? 2 : 0);
}

void EnableShortCheckGroup(TRadioGroup& group, TOptDealer& model, bool clearWhenDisabled)
{
    // The group can be used when the model has a marginal or an asset list and is not on the money
    // limit alone. When it cannot, clearWhenDisabled decides whether the stored mode is dropped or
    // stays visible in the greyed group. The mode is shown last, so that it reflects flags cleared
    // just before.
    const bool marginal = !model.LimitAllowedSecurity.empty() || !model.AssetSecurities.empty();
    group.SetEnabled(marginal && !model.UseOnlyMoneyLimitForOldMargin);
    if (!group.Enabled() && clearWhenDisabled)
    {
        model.Restricted = false;
        model.Volume = false;
    }
    ShowShortCheckMode(group, model);
}

// ------------------------------------------------------ the record's lists

template <>
TDEClientMargin* TPageMarginListsHost<TClientLeveragePage>::EditedMargin()
{
    // Goes through the page's own guard, so the list sheets also store nothing during loading, and
    // a client without a record gets one at its first list edit.
    return page.EditedMargin();
}

// For reading: unlike EditedMargin it creates no record, so merely showing a client's lists leaves
// the model as it was.
template <>
TDEClientMargin* TPageMarginListsHost<TClientLeveragePage>::ShownMargin() const
{
    return page.ShownMargin();
}

template <>
const TOptDealer& TPageMarginListsHost<TClientLeveragePage>::Model() const
{
    return *page.model_;
}

template <>
int TPageMarginListsHost<TClientLeveragePage>::Node() const
{
    return TClientLeveragePage::kNode;
}

// A reference to the page's own flag, so the list sheets and the page see one state: raised by
// either, it stops the storing of both.
template <>
bool& TPageMarginListsHost<TClientLeveragePage>::Filling()
{
    return page.filling_;
}

template <>
int TPageMarginListsHost<TClientLeveragePage>::LimitKind() const
{
    return page.limitKind_;
}

// The kinds come from the model's own list, whichever record is passed.
template <>
AnsiString TPageMarginListsHost<TClientLeveragePage>::InstrumentLimitKinds(const TDEClientMargin&) const
{
    return page.model_->LimitKinds;
}

// A changed list can alter what the rest of the page shows, so everything is rebuilt and the same
// row number selected again.
template <>
void TPageMarginListsHost<TClientLeveragePage>::ReloadAfterList()
{
    page.RefillSameRow();
}

// --------------------------------------------------------------- the page

TClientLeveragePage::TClientLeveragePage(TComponent* owner) : TNodePage(owner)
{
    // Has to come first: the code below already dereferences the page's controls.
    LoadParts();
    // The weights' sheet is narrower than the two discount frames: their
    // grids scroll, the coefficients go on a line of their own.
    if (TTFrameSecurityDiscounts* d = frmClientSecurityDiscounts)
    {
        const int width = d->Width();
        d->lblFrameSecurityDisc->SetWidth(width);
        d->lblBaseDiscCoeff->SetWidth(width);
        int left = 0;
        // Lays the three label and edit pairs out from left to right. With a label 40 wide and an
        // edit 50 wide at left 0, the edit starts at 42 and ends at 92, and the next label starts
        // at 104, which leaves a gap of 12.
        for (auto [label, edit] : {std::pair<TLabel*, TEdit*>{d->lblKLong, d->edtKLong}, {d->lblKShort, d->edtKShort},
                                   {d->lblKRel, d->edtKRel}})
        {
            label->SetBounds(left, 46, label->Width(), label->Height());
            edit->SetBounds(left + label->Width() + 2, 43, edit->Width(), edit->Height());
            left += label->Width() + edit->Width() + 14;
        }
        TStringGrid& grid = *d->strGrdSecurityDiscounts;
        // The grid ends at 70 + 196 = 266 and the buttons below it start at 272, so a change of
        // its top or height has to move them too.
        grid.SetBounds(0, 70, width, 196);
        d->bBtnSecurityDiscountsAdd->SetTop(272);
        d->bBtnSecurityDiscountsDel->SetTop(272);
    }
    // Each row of the .def file names a client and a template control for one field; this page's
    // macro takes the client one and ignores the other.
    TMarginListControls lists;
#define MARGIN_LIST_CONTROL(field, clientControl, templateControl) lists.field = clientControl;
#include "pages/MarginListControls.def"
#undef MARGIN_LIST_CONTROL
    // The sheets are built on the host, so the host has to exist first.
    listsHost_ = std::make_unique<TListsHost>(*this);
    lists_ = std::make_unique<TMarginListSheets>(lists, *listsHost_);
    pcClientTags->SetActivePage(tsClientBoardTag);
    pcCWeight->SetActivePage(tsCWeights);
    // The order of the items is part of the encoding: the handlers work with item numbers, not
    // with the texts, so an item may not be moved or inserted without changing them. Item 0 stands
    // for the global setting in these lists.
    for (const TMarginSwitch& s : kMarginSwitches)
        AddItems(*(this->*s.combo), {TextId::TplGlobalSetting, TextId::DiscYes, TextId::DiscNo});
    AddItems(*cBoxClientUseSecurityDiscounts, {TextId::TplGlobalSetting, TextId::DiscYes, TextId::DiscNo});
    AddItems(*cBoxClientLimitKinds, {TextId::TplGlobalSetting, TextId::DiscYes, TextId::DiscNo});
    AddItems(*cBoxClientNegativeMoneyToShort,
             {TextId::LevGlobalSettings, TextId::LevMoneyOff, TextId::LevMoneyOnly, TextId::LevMoneyWithSecurities});
    // The item number is the stored GrossLimit plus one: -1 global, 0 no, 1 without compensation,
    // 2 with compensation.
    AddItems(*cBoxClientGrossLimit, {TextId::TplGlobalSetting, TextId::DiscNo, TextId::LevWithoutCompensation,
                                     TextId::LevWithCompensation});
    AddItems(*cBoxClientUseDiscountsType, {TextId::TplGlobalSetting, TextId::LevDefinedValue});
    AddItems(*cBoxClientNegDealClasses, {TextId::LevGlobalSettings, TextId::LevDefinedValue});
    AddItems(*cBoxClientLossLimitStyle, {TextId::LevLossPercent, TextId::LevLossFixed});
}

TClientLeveragePage::~TClientLeveragePage() = default;

void TClientLeveragePage::Bind(TOptDealer& model)
{
    // Everything that refers to the model bound before is dropped along with the change, since the
    // index entries point at that model's margin records. The page starts again at limit kind 0
    // with no client selected, and shows the new model's clients once it is filled.
    model_ = &model;
    currentIndex_ = -1;
    selectedCode_.clear();
    limitKind_ = 0;
    if (index_)
        index_->Clear();
}

void TClientLeveragePage::FillClientLeveragePage()
{
    // A failing board-tag check selects the page's node again: the grid
    // keeps the rows it refused.
    if (model_ != nullptr && !lists_->CheckingTags())
        RefillLeverageClients();
}

TDEClientCompositeItem* TClientLeveragePage::CurrentEntry() const
{
    // currentIndex_ is -1 while no client is selected, and after a rebuild it can lie past the end
    // of a shorter index. Both give null, so callers have to test the result.
    if (!index_ || currentIndex_ < 0 || currentIndex_ >= index_->GetCount())
        return nullptr;
    return index_->Items(currentIndex_);
}

TTreeView* TClientLeveragePage::Tree() const
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    return window != nullptr ? window->treeOptions : nullptr;
}

TTreeNode* TClientLeveragePage::PageNode() const
{
    TTreeView* tree = Tree();
    return tree != nullptr ? tree->Items().Item(kNode) : nullptr;
}

void TClientLeveragePage::Refuse(TWinControl& control, const AnsiString& message)
{
    // The message comes before the focus moves. The node is marked without being clicked, so the
    // page is not refilled and the refused text stays for correction. CanFocus is asked because
    // the VCL raises an exception when a hidden or disabled control is focused.
    ShowMessage(message);
    MarkOwnNodeSelected();
    if (control.CanFocus())
        control.SetFocus();
}

void TClientLeveragePage::SyncKinds()
{
    // The two indexes are made on first use. Code that dereferences them, such as
    // DeleteClientEntry and the securities dialog, has to call SyncKinds first; so does code that
    // has changed a record's limit kinds, before the list is rebuilt from them.
    if (!model_->FastClientMarginLimitKind)
        model_->FastClientMarginLimitKind = std::make_unique<TFastDEClientMarginLimitKind>(1024);
    if (!model_->FastTemplateMarginLimitKind)
        model_->FastTemplateMarginLimitKind = std::make_unique<TFastDEClientMarginLimitKind>(1024);
    SyncLimitKinds(*model_);
}

// ------------------------------------------------------------- rebuilding

void TClientLeveragePage::RefillLeverageClients(const AnsiString& code)
{
    if (model_ == nullptr)
        return;
    if (!index_)
        index_ = std::make_unique<TFastDEClientComposite>(kClientIndexBuckets);
    // Entries taken from the index earlier must not be used from here on. Callers therefore pass
    // the code as a string of its own and not as a reference into an entry.
    index_->Clear();
    lists_->ClearTagMemoChanges();
    // A change event of the combo would otherwise reach cBoxClientLimitKindTypeChange, which
    // starts this same rebuild again.
    filling_ = true;
    FillLimitKindCombo(*cBoxClientLimitKindType, "T" + IntToStr(limitKind_), CollectLimitKinds(*model_));
    filling_ = false;
    // The kind is read back from the combo, because the one asked for may no longer be among the
    // collected kinds. "T2" gives 2; an empty text, a single character or a rest that is no number
    // gives 0.
    const AnsiString shown = cBoxClientLimitKindType->Text();
    limitKind_ = shown.size() > 1 ? StrToIntDef(shown.substr(1), 0) : 0;
    TCompositeSources sources;
    sources.clientMargins = &model_->ClientMargins;
    sources.templateMargins = &model_->TemplateMargins;
    sources.clientMarginIndex = model_->FastClientMarginLimitKind.get();
    sources.templateMarginIndex = model_->FastTemplateMarginLimitKind.get();
    TCompositeMode mode;
    mode.limitKind = limitKind_;
    mode.marginMode = true;
    BuildClientComposite(*index_, sources, mode);
    // Filled before the row is selected, because selecting looks the client's template up among
    // these items.
    FillMarginTemplateCombo();
    SelectLeverageClientRow(code);
}

void TClientLeveragePage::SelectLeverageClientRow(const AnsiString& code)
{
    TStringGrid& grid = *strGrdClientLimitAllow;
    // Without a code the client selected last is looked for again. The general entry's code is
    // then turned into the text its cell shows.
    AnsiString wanted = code.empty() ? selectedCode_ : code;
    if (wanted == kGlobalCode)
        wanted = Text(TextId::GlobalEntry);
    grid.SetEditorMode(false);
    // While it is set the select handler ignores the grid's events: rows that are half filled must
    // not load the controls.
    rebuilding_ = true;
    FillClientCodesWithGlobalGrid(*index_, grid, false);
    rebuilding_ = false;
    // Row 0 means that there is no client, and selecting it clears the page. Otherwise row 1 is
    // taken when the wanted client is no longer listed, for instance because the limit kind
    // changed.
    int row = 0;
    if (index_->GetCount() > 0)
    {
        row = 1;
        for (int r = 1; !wanted.empty() && r < grid.RowCount(); ++r)
            if (grid.Cells(0, r) == wanted)
            {
                row = r;
                break;
            }
    }
    // rebuilding_ is down again here, so the select handler no longer ignores the selection and
    // can load the row.
    SelectGridRow(grid, row);
}

void TClientLeveragePage::FillMarginTemplateCombo()
{
    TStrings& items = cBoxTemplateMargin->Items();
    items.Clear();
    // Item 0 means no template, and the templates follow from item 1. Their names are trimmed
    // because ShowMarginTemplateOf looks up a trimmed name.
    items.Add(Text(TextId::ClientsNoTemplate));
    for (const auto& margin : model_->TemplateMargins)
        items.Add(Trim(margin->Code.str()));
    filling_ = true;
    cBoxTemplateMargin->SetItemIndex(-1);
    filling_ = false;
    cBoxTemplateMargin->SetVisible(true);
}

void TClientLeveragePage::ShowMarginTemplateOf(const AnsiString& name)
{
    // The select handler calls this with filling_ already raised. Putting the old value back,
    // instead of false, keeps the flag up for the rest of its loading. A name not among the items
    // gives -1 and leaves the combo blank.
    const bool wasFilling = filling_;
    filling_ = true;
    cBoxTemplateMargin->SetItemIndex(name.empty() ? 0 : cBoxTemplateMargin->Items().IndexOf(Trim(name)));
    filling_ = wasFilling;
}

void TClientLeveragePage::RefillSameRow()
{
    // Read before the rebuild, which moves the selection to the client's code. If that ends on
    // another row, the selection returns to this number, provided the new grid still has such a
    // row.
    const int row = strGrdClientLimitAllow->Row();
    RefillLeverageClients();
    TStringGrid& grid = *strGrdClientLimitAllow;
    if (row >= 1 && row < grid.RowCount() && grid.Row() != row)
        grid.FocusCell(0, row);
}

// --------------------------------------------------------- row selection

bool TClientLeveragePage::Linked() const
{
    const TDEClientCompositeItem* entry = CurrentEntry();
    // A marginLink of 2 means that the entry's margin is a template's record, 1 that it is the
    // client's own. The general entry never counts as linked.
    return entry != nullptr && entry->marginLink == 2 && !IsGlobal(*entry);
}

TDEClientMargin* TClientLeveragePage::ShownMargin() const
{
    const TDEClientCompositeItem* entry = CurrentEntry();
    return entry != nullptr ? entry->margin : nullptr;
}

TDEClientMargin* TClientLeveragePage::EditedMargin()
{
    // Null here is what keeps the handlers from storing while the page loads its controls, so a
    // handler has to test the result before it writes.
    if (filling_ || model_ == nullptr)
        return nullptr;
    TDEClientCompositeItem* entry = CurrentEntry();
    if (entry == nullptr || strGrdClientLimitAllow->Row() < 1)
        return nullptr;
    if (entry->margin == nullptr)
    {
        // The first edit of a client without a margin record creates one. The entry then takes it
        // from the back of ClientMargins, so EnsureClientMargin has to append it there. An
        // existing record is returned as it is; for a linked client that is the template's, and
        // EnableControls greys the editing controls for such a client.
        EnsureClientMargin(*entry, model_->ClientMargins, 0);
        entry->margin = model_->ClientMargins.back().get();
        entry->marginLink = 1;
    }
    return entry->margin;
}

void TClientLeveragePage::strGrdClientLimitAllowSelectCell(TObject*, int, int row, bool& canSelect)
{
    if (rebuilding_ || model_ == nullptr || !index_)
        return;
    TStringGrid& grid = *strGrdClientLimitAllow;
    // A code still being typed is committed before the row is left. The commit gets an Enter key
    // made up for it, with moveOn false because a move is already under way. An editor still open
    // afterwards means that the code was not taken, so the move is refused.
    if (grid.EditorMode() && grid.Row() >= 1)
    {
        char enter = kEnter;
        CommitClientCode(enter, false);
        if (grid.EditorMode())
        {
            canSelect = false;
            return;
        }
    }
    const bool data = HasDataRows(grid) && row >= 1 && row < grid.RowCount();
    if (data)
    {
        // Sorting can put another client on the clicked row, so the entry is remembered by its
        // object and not by its row. When FollowMovedClient reports that it dealt with a client
        // that moved, this event has nothing left to load.
        TObject* shown = grid.Objects(0, row);
        SortIndex(*index_);
        rebuilding_ = true;
        FillClientCodesWithGlobalGrid(*index_, grid, false);
        rebuilding_ = false;
        if (FollowMovedClient(grid, row, shown, canSelect))
            return;
    }
    auto* entry = data ? dynamic_cast<TDEClientCompositeItem*>(grid.Objects(0, row)) : nullptr;
    SetGridEditable(grid, entry == nullptr || IsGlobal(*entry));
    // Raised for the whole loading: without it the events of the controls set below would write
    // half-loaded values into the record just selected.
    filling_ = true;
    if (entry == nullptr)
    {
        // With no client the template combo ends at -1. ShowMarginTemplateOf alone would show item
        // 0, which says that a client has no template.
        currentIndex_ = -1;
        lblclientLASPrevPricePercent->SetCaption(Text(TextId::LevNotSelected));
        ShowMarginTemplateOf("");
        cBoxTemplateMargin->SetItemIndex(-1);
        ShowMargin(nullptr);
        EnableControls(false, false, false);
        ShowLists(nullptr);
        EnableLists(false, nullptr);
    }
    else
    {
        // Row 0 holds the title, so grid row r shows index item r - 1. That holds because the grid
        // was refilled from the index right after the sort.
        currentIndex_ = row - 1;
        selectedCode_ = entry->code;
        lblclientLASPrevPricePercent->SetCaption(Text(TextId::LevSettingsFor) + grid.Cells(0, row));
        const bool linked = entry->marginLink == 2 && !IsGlobal(*entry) && entry->margin != nullptr;
        ShowMarginTemplateOf(linked ? AnsiString(entry->margin->Code.str()) : AnsiString());
        // Shown before the controls are enabled: EnableControls reads the items of the combos just
        // set to decide which dependent edits can be used.
        ShowMargin(entry->margin);
        EnableControls(true, linked, IsGlobal(*entry));
        ShowLists(entry->margin);
        EnableLists(!linked, entry->margin);
    }
    // Runs after EnableControls, which has switched the controls of the options box as a block;
    // the narrower rules of the ignore boxes must have the last word.
    EnableClientIgnoreGlobalLimits(entry != nullptr ? row : 0);
    cBoxTemplateMargin->SetEnabled(entry != nullptr && !IsGlobal(*entry));
    btnEditClientMarginSecurities->SetEnabled(entry != nullptr);
    filling_ = false;
}

void TClientLeveragePage::ShowLimitKinds(TDEClientMargin* margin)
{
    // An empty list shows the global setting when there is a record and a blank combo when there
    // is none.
    const AnsiString kinds = margin != nullptr ? margin->LimitKinds : AnsiString();
    if (Trim(kinds).empty())
    {
        cBoxClientLimitKinds->SetItemIndex(margin != nullptr ? 0 : -1);
        edtClientLimitKinds->SetText("");
        return;
    }
    edtClientLimitKinds->SetText(FormatLimitKindList(kinds));
    TStringList items;
    CommaItems(kinds, items);
    // Tells a list that names further kinds from one with just the record's own. For a record of
    // kind 2, "1,2" shows item 1 and "2" shows item 2. An item that is no number is read as -1 and
    // so differs from an ordinary kind as well.
    bool other = false;
    for (int i = 0; i < items.Count(); ++i)
        other = other || StrToIntDef(Trim(items.Strings(i)), -1) != margin->LimitKind;
    cBoxClientLimitKinds->SetItemIndex(other ? 1 : 2);
}

void TClientLeveragePage::ShowMargin(TDEClientMargin* m)
{
    ShowLimitKinds(m);
    for (const TMarginSwitch& s : kMarginSwitches)
    {
        TComboBox& combo = *(this->*s.combo);
        if (m == nullptr)
            combo.SetItemIndex(-1);
        else if (s.byteField != nullptr)
            TriStateToComboItem(combo, s.byteField->Of(*m));
        else
            TriStateToCombo(combo, s.intField->Of(*m));
    }
    // Everything below is emptied before the test for a missing record, so a client without one
    // does not go on showing the values of the client selected before.
    for (TEdit* e : {edtClientNegativeMoneyToShortTags, edtClientUseDiscountsTypeValue, edtClientLASMinMargin,
                     edtClientLASMDPlusMinMarginCalcRate, edtClientMinDiscRateLong, edtClientMinDiscRateShort,
                     edtClientLASPrevPricePercent, edtClientLASLastPricePercent, edtClientClassesWithIgnoreRstrTransfer,
                     edtClientRestrNMBuy, edtClientLossLimitValue, edtClientLossLimitCurrency})
        e->SetText("");
    memClientNegDealClasses->SetText("");
    for (TComboBox* c : {cBoxClientUseSecurityDiscounts, cBoxClientNegativeMoneyToShort, cBoxClientGrossLimit,
                         cBoxClientUseDiscountsType,
                         cBoxClientNegDealClasses, cBoxClientLossLimitStyle})
        c->SetItemIndex(-1);
    for (TCheckBox* c : {cBoxClientIgnoreLimitSecurity, cBoxClientIgnoreAssetSecurity, cBoxClientIgnoreRestShortSecurity,
                         cBoxClientIgnoreGlobalDiscounts})
        c->SetChecked(false);
    if (m == nullptr)
        return;
    TriStateToComboItem(*cBoxClientUseSecurityDiscounts, m->UseSecurityDiscounts);
    // Not set below -1 is shown as the global setting.
    const int negative = std::max(-1, m->NegativeMoneyToShort);
    // The item is the value plus one: 0 gives item 1 and 2 gives item 3. A larger value stays at
    // item 3, and both -2 and -1 end at item 0.
    cBoxClientNegativeMoneyToShort->SetItemIndex(std::min(negative + 1, 3));
    if (negative >= 1)
        edtClientNegativeMoneyToShortTags->SetText(m->NegativeMoneyToShortClasses);
    // A value outside -1 to 2 has no item, so the combo is left blank instead of showing a wrong
    // choice.
    cBoxClientGrossLimit->SetItemIndex(m->GrossLimit >= -1 && m->GrossLimit <= 2 ? m->GrossLimit + 1 : -1);
    NumberToComboEdit(m->UseDiscountsType, *cBoxClientUseDiscountsType, *edtClientUseDiscountsTypeValue);
    edtClientLASMinMargin->SetText(NumberText(m->MinMargin));
    // The two percents are blank from different points down: the previous price's below 0, the
    // last price's below -200, so a negative last price percent remains visible.
    edtClientLASPrevPricePercent->SetText(ShownFrom(m->PrevPricePercent, 0));
    edtClientLASLastPricePercent->SetText(ShownFrom(m->LastPricePercent, -200));
    edtClientLASMDPlusMinMarginCalcRate->SetText(
        m->MDPlusMinMarginCalcRate < 0 ? AnsiString() : NumberText(TruncToDecimals(2, m->MDPlusMinMarginCalcRate)));
    edtClientMinDiscRateLong->SetText(MinDiscRateText(m->MinDiscRateLong));
    edtClientMinDiscRateShort->SetText(MinDiscRateText(m->MinDiscRateShort));
    edtClientClassesWithIgnoreRstrTransfer->SetText(m->ClassesWithIgnoreRstrTransfer);
    edtClientRestrNMBuy->SetText(m->BaseSettings().ClassesWithIgnoreRstrNMBuy);
    // The flag keeps a list that is not given (item 0) apart from one that is given but empty
    // (item 1 with an empty memo).
    cBoxClientNegDealClasses->SetItemIndex(m->Lists().NegDealClassesAbsent ? 0 : 1);
    if (!m->Lists().NegDealClassesAbsent)
        memClientNegDealClasses->SetText(JoinedList(m->Lists().NegDealClasses, ","));
    ShowValueWithUnit(m->LossLimitUnit, *edtClientLossLimitValue, *edtClientLossLimitCurrency,
                      *cBoxClientLossLimitStyle, m->LossLimit);
    cBoxClientIgnoreLimitSecurity->SetChecked(m->IgnoreLimitSecurity);
    cBoxClientIgnoreAssetSecurity->SetChecked(m->IgnoreAssetSecurity);
    cBoxClientIgnoreRestShortSecurity->SetChecked(m->IgnoreRestShortSecurity);
    cBoxClientIgnoreGlobalDiscounts->SetChecked(m->DoNotUseGlobalDiscounts);
}

void TClientLeveragePage::EnableControls(bool selected, bool linked, bool global)
{
    (void)global;
    // First every control of the options box is switched the same way, then the lines below narrow
    // that for single ones, so the order matters. With limit kind 2 and an editable client, the
    // loop enables a base-only combo and the switch table greys it again.
    const bool editable = selected && !linked;
    const bool base = limitKind_ == 0;
    // The scroll box is no container to SetControlEnabled: its controls one by one.
    for (int i = 0; i < sBoxClientMarginOptions->ControlCount(); ++i)
        SetControlEnabled(*sBoxClientMarginOptions->Controls(i), editable, true);
    for (const TMarginSwitch& s : kMarginSwitches)
        SetControlEnabled(*(this->*s.combo), editable && (base || !s.baseOnly), true);
    SetControlEnabled(*pnlClientNegDealClasses, editable && base, true);
    // The memo needs more than its panel: item 1 has to be chosen too. The class edit, the
    // discounts type value, the loss limit currency and the limit kinds edit likewise follow the
    // item of their combo.
    SetControlEnabled(*memClientNegDealClasses,
                      editable && base && cBoxClientNegDealClasses->ItemIndex() == 1, true);
    // The client's percent can be edited only while the model's own percent is something other
    // than -1. The small tolerance compares doubles without asking for exact equality; the last
    // price below follows the same rule.
    SetControlEnabled(*edtClientLASPrevPricePercent, editable && std::fabs(model_->PrevPricePercent + 1) > 1e-13,
                      true);
    SetControlEnabled(*edtClientLASLastPricePercent, editable && std::fabs(model_->LastPricePercent + 1) > 1e-13,
                      true);
    SetControlEnabled(*edtClientNegativeMoneyToShortTags,
                      editable && cBoxClientNegativeMoneyToShort->ItemIndex() > 1, true);
    SetControlEnabled(*edtClientUseDiscountsTypeValue, editable && cBoxClientUseDiscountsType->ItemIndex() == 1,
                      true);
    SetControlEnabled(*edtClientLossLimitCurrency, editable && cBoxClientLossLimitStyle->ItemIndex() == 1, true);
    SetControlEnabled(*lblClientLossLimitCurrency, editable && cBoxClientLossLimitStyle->ItemIndex() == 1, true);
    SetControlEnabled(*cBoxClientLimitKinds, editable, true);
    SetControlEnabled(*edtClientLimitKinds, editable && cBoxClientLimitKinds->ItemIndex() == 1, true);
}

void TClientLeveragePage::EnableClientIgnoreGlobalLimits(int row)
{
    // A linked client's boxes stay greyed, since the record shown for it is the template's.
    const bool group = row >= 1 && CurrentEntry() != nullptr && !Linked();
    gBoxClientIgnoreGlobalMargin->SetEnabled(group);
    struct TIgnoreBox
    {
        TCheckBox* box;
        bool libraryList;
        bool ownList;
    };
    TDEClientMargin* m = ShownMargin();
    // A list of classes or of securities is enough to count as a list of the client's own; these
    // flags take the lists of the shown record, so without a record all three are false.
    const bool ownMarginal = m != nullptr && (!m->Lists().classValues.empty() || !m->Lists().securityValues.empty());
    const bool ownAssets = m != nullptr && (!m->Lists().classAssets.empty() || !m->Lists().securityAssets.empty());
    const bool ownShort = m != nullptr && (!m->Lists().classRestShort.empty() || !m->Lists().securityRestShort.empty());
    // Pairs each box with the model's list it ignores and with the client's own lists that rule it
    // out. The asset box can be used with either of two model lists, the other boxes depend on
    // one.
    const TIgnoreBox boxes[] = {
        {cBoxClientIgnoreLimitSecurity, !model_->LimitAllowedSecurity.empty(), ownMarginal},
        {cBoxClientIgnoreAssetSecurity, !model_->LimitAllowedSecurity.empty() || !model_->AssetSecurities.empty(),
         ownAssets},
        {cBoxClientIgnoreRestShortSecurity, !model_->RestShortSecurities.empty(), ownShort},
    };
    for (const TIgnoreBox& b : boxes)
    {
        // A box can be used when the model has something to ignore and the client has no list of
        // its own. With a model list and one class of the client's own, it is greyed, and a tick
        // it still had is removed and stored as false below.
        SetControlEnabled(*b.box, group && b.libraryList && !b.ownList, true);
        if (group && b.ownList && b.box->Checked())
        {
            // A client with a list of its own cannot ignore the library's.
            const bool wasFilling = filling_;
            // Lowered for a moment because EditedMargin gives no record while it is set, and the
            // cleared flag has to reach the model. The click handler is called directly, so
            // storing does not depend on SetChecked raising an event. The old value then returns
            // for the loading that is still running.
            filling_ = false;
            b.box->SetChecked(false);
            ClientIgnoreBoxClick(b.box);
            filling_ = wasFilling;
        }
    }
    // This box also needs the first limit kind of the combo, or none chosen.
    SetControlEnabled(*cBoxClientIgnoreGlobalDiscounts,
                      group && !model_->SecurityDiscounts.empty() && cBoxClientLimitKindType->ItemIndex() <= 0, true);
}

// --------------------------------------------------------- list editing

void TClientLeveragePage::strGrdClientLimitAllowEnter(TObject*)
{
    SetGridEditable(*strGrdClientLimitAllow, true);
}

void TClientLeveragePage::strGrdClientLimitAllowExit(TObject*)
{
    TStringGrid& grid = *strGrdClientLimitAllow;
    if (grid.EditorMode())
    {
        // Leaving the list counts as Enter on the code being typed. The commit takes the key by
        // reference, hence the variable. Sorting is skipped in this case.
        char enter = kEnter;
        CommitClientCode(enter, false);
        return;
    }
    if (!index_)
        return;
    // The selected entry is remembered by its object, because the sort may move it to another row;
    // the loop below then brings the focus to wherever it went.
    TObject* shown = grid.Row() >= 1 && HasDataRows(grid) ? grid.Objects(0, grid.Row()) : nullptr;
    SortIndex(*index_);
    rebuilding_ = true;
    FillClientCodesWithGlobalGrid(*index_, grid, false);
    rebuilding_ = false;
    for (int r = 1; shown != nullptr && r < grid.RowCount(); ++r)
        if (grid.Objects(0, r) == shown && grid.Row() != r)
            grid.FocusCell(0, r);
}

void TClientLeveragePage::pnlClientLimitAllowExit(TObject*)
{
    TStringGrid& grid = *strGrdClientLimitAllow;
    if (!HasDataRows(grid))
        return;
    // The result is a row number, and anything not above 0 means that no code is repeated. The
    // repeated cell gets the focus back, so the user lands on the code to change.
    const int repeated = FindDuplicateInGridColumn(grid, 0);
    if (repeated > 0)
    {
        ShowMessage(Text(TextId::PageDuplicateValue) + grid.Cells(0, repeated));
        MarkOwnNodeSelected();
        FocusGridCell(grid, 0, repeated);
    }
}

void TClientLeveragePage::strGrdClientLimitAllowKeyPress(TObject*, char& key)
{
    ClientCodeListKeyPress(CodeListKeys(), routedKey_, key);
}

void TClientLeveragePage::strGrdClientLimitAllowKeyDown(TObject*, WORD& key, TShiftState shift)
{
    ClientCodeListKeyDown(CodeListKeys(), routedKey_, key, shift);
}

TClientCodeListKeys TClientLeveragePage::CodeListKeys()
{
    // Put together anew for each key event, so the delimiter is asked for each time. The function
    // at the end leads the shared key rules back to this page's own commit.
    return {*strGrdClientLimitAllow, *bBtnClientLimitAllowAdd, *bBtnClientLimitAllowDel, QueryCharDelimiter(), false,
            true, [this](char& key, bool moveOn) { CommitClientCode(key, moveOn); }};
}

void TClientLeveragePage::CommitClientCode(char& key, bool moveOn)
{
    // Handles the end of a code edit for Enter as well as for callers without a real key, which
    // pass an Enter of their own. A deletion that the shared routine decides on comes back through
    // DeleteClientEntry, so it cleans up the same data as the Delete button.
    CommitClientCodeEdit({*strGrdClientLimitAllow, kGlobalCode,
                          [this](TDEClientCompositeItem& entry, int row) { DeleteClientEntry(entry, row); }, *model_,
                          selectedCode_},
                         key, moveOn);
}

void TClientLeveragePage::bBtnClientLimitAllowAddClick(TObject*)
{
    if (model_ == nullptr)
        return;
    // The general entry is offered in the dialog only while the list has none yet.
    bool global = false;
    for (int i = 0; index_ && i < index_->GetCount(); ++i)
        global = global || IsGlobal(*index_->Items(i));
    AnsiString code;
    if (!InputClientCodeWithGlobalOption(code, !global, QueryCharDelimiter()))
        return;
    // The general code is kept whole; others are cut, so "ABCDEFGHIJKLMN" becomes "ABCDEFGHIJKL".
    // The cut comes before the search for an existing client, so two codes that differ only after
    // the twelfth character count as the same.
    code = Cut(Trim(code), code == kGlobalCode ? code.size() : kCodeLength);
    if (code.empty())
        return;
    // The general code is exempt from the character test that typed codes have to pass; a code
    // that fails is dropped with a beep and nothing is added.
    if (code != kGlobalCode && !AcceptableClientCode(code, QueryCharDelimiter()))
    {
        MessageBeep(MB_OK);
        return;
    }
    TStringGrid& grid = *strGrdClientLimitAllow;
    const AnsiString shown = code == kGlobalCode ? Text(TextId::GlobalEntry) : code;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
        if (grid.Cells(0, r) == shown)
        {
            ShowMessage(WithArgument(Text(TextId::FrameSetClientExists), code));
            return;
        }
    // The record has to be in the model before the limit kinds are synchronized, and both before
    // the rebuild, which finds the new client by its code and selects it.
    model_->ClientMargins.push_back(std::unique_ptr<TDEClientMargin>(NewClientMargin(code, 0)));
    SyncKinds();
    RefillLeverageClients(code);
}

void TClientLeveragePage::bBtnClientLimitAllowDelClick(TObject*)
{
    int row = 0;
    // Null means that nothing is to be deleted. Otherwise row has been filled in and later decides
    // which client is selected next.
    if (TDEClientCompositeItem* entry = ConfirmClientRowDeletion(*strGrdClientLimitAllow, row))
        DeleteClientEntry(*entry, row);
}

void TClientLeveragePage::DeleteOwnGeneral(const AnsiString& code)
{
    // The client's commission data go with its leverage data.
    RemoveCodeFromTemplateLists(*model_, code, true, false, true);
    if (model_->FastClientVolumeBasedComm)
        model_->FastClientVolumeBasedComm->Delete(code);
    if (model_->FastClientComisScale)
        if (TClientCommissionScale* scale = model_->FastClientComisScale->FindByCode(code))
        {
            // Taken out of the index before it is freed, so the index does not keep a pointer to a
            // freed object. The general record below follows the same order.
            model_->FastClientComisScale->Remove(scale);
            model_->FastClientComisScale->FreeItem(scale);
        }
    if (model_->FastClientGeneral)
        if (TDEClient* client = model_->FastClientGeneral->FindByCode(code))
        {
            model_->FastClientGeneral->Remove(client);
            model_->FastClientGeneral->FreeItem(client);
        }
}

void TClientLeveragePage::DeleteClientEntry(TDEClientCompositeItem& entry, int row)
{
    // Copied first, because the refill at the end clears the index that the entry comes from.
    const AnsiString code = entry.code;
    const int marginLink = entry.marginLink;
    if (!IsGlobal(entry))
        DeleteOwnGeneral(code);
    // Either link takes the client out of the templates' margin lists. With link 1 the client's
    // own records are deleted as well; with link 2 the record belongs to the template and stays.
    if (marginLink == 1 || marginLink == 2)
    {
        RemoveCodeFromTemplateLists(*model_, code, false, true, false);
        if (marginLink == 1)
        {
            SyncKinds();
            DeleteMarginLimitKinds(model_->ClientMargins, *model_->FastClientMarginLimitKind, code, 1);
        }
    }
    entry.marginLink = 0;
    // Forgotten so that the refill does not look for the deleted client.
    if (selectedCode_ == code)
        selectedCode_.clear();
    RefillAfterDeletion(row);
}

void TClientLeveragePage::RefillAfterDeletion(int row)
{
    if (model_ == nullptr)
        return;
    // Reset before the rebuild, so that CurrentEntry gives null and not whichever entry now has
    // the old position.
    currentIndex_ = -1;
    RefillLeverageClients();
    SelectAfterDeletion(row);
}

void TClientLeveragePage::SelectAfterDeletion(int row)
{
    TStringGrid& grid = *strGrdClientLimitAllow;
    // An empty list has no row to select, so the select handler is called directly with row 0 to
    // blank and grey the controls. Otherwise the row above is taken: deleting row 4 selects row 3,
    // and deleting row 1 selects the new row 1, never past the last row.
    if (!HasDataRows(grid))
    {
        SetGridEditable(grid, true);
        bool can = true;
        strGrdClientLimitAllowSelectCell(&grid, 0, 0, can);
    }
    else
        SelectGridRow(grid, std::min(row >= 2 ? row - 1 : 1, grid.RowCount() - 1));
    if (grid.CanFocus())
        grid.SetFocus();
}

// ---------------------------------------------- template and limit kinds

void TClientLeveragePage::cBoxTemplateMarginChange(TObject*)
{
    if (filling_ || model_ == nullptr)
        return;
    TDEClientCompositeItem* entry = CurrentEntry();
    const int item = cBoxTemplateMargin->ItemIndex();
    if (entry == nullptr || item < 0 || IsGlobal(*entry))
        return;
    // An empty name stands for "no template" and undoes the link. The two tests below end early
    // when the choice changes nothing: a client without a link that stays without one, or the same
    // template chosen again.
    const AnsiString chosen = item == 0 ? AnsiString() : cBoxTemplateMargin->Items().Strings(item);
    if (entry->marginLink <= 1 && item == 0)
        return;
    if (entry->marginLink == 2 && entry->margin != nullptr && chosen == Trim(entry->margin->Code.str()))
        return;
    SyncKinds();
    // A copy, because the refill clears the index while the code is still needed to find the
    // client again.
    const AnsiString code = entry->code;
    SetClientMarginTemplate(code, chosen, *entry, *model_);
    RefillLeverageClients(code);
}

void TClientLeveragePage::cBoxClientLimitKindTypeChange(TObject*)
{
    if (filling_ || model_ == nullptr)
        return;
    // A text that does not come out as a single number falls back to kind 0.
    const AnsiString kind = NormalizeLimitKindList(cBoxClientLimitKindType->Text());
    limitKind_ = StrToIntDef(kind, 0);
    SyncKinds();
    const TDEClientCompositeItem* entry = CurrentEntry();
    // The conditional yields a copy of the code, not a reference into the entry, so it survives
    // the clearing of the index.
    RefillLeverageClients(entry != nullptr ? entry->code : AnsiString());
}

void TClientLeveragePage::cBoxClientLimitKindsChange(TObject*)
{
    if (filling_ || CurrentEntry() == nullptr)
        return;
    TDEClientMargin* m = EditedMargin();
    if (m == nullptr)
        return;
    // Read before anything is stored: the exit handler called below may rebuild the page, which
    // sets this combo again from the record.
    const int item = cBoxClientLimitKinds->ItemIndex();
    ApplyComboNumberEdit(*cBoxClientLimitKinds, *edtClientLimitKinds, m->LimitKind);
    edtClientLimitKindsExit(edtClientLimitKinds);
    // After a rebuild a list that still holds just the record's own kind shows item 2, as
    // ShowLimitKinds decides. Item 1 is put back and the edit enabled, so that the user who chose
    // it can type the further kinds.
    if (item == 1)
    {
        filling_ = true;
        cBoxClientLimitKinds->SetItemIndex(1);
        filling_ = false;
        SetControlEnabled(*edtClientLimitKinds, true, true);
    }
}

void TClientLeveragePage::edtClientLimitKindsKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterLimitKindKey(key));
}

void TClientLeveragePage::edtClientLimitKindsExit(TObject*)
{
    TDEClientMargin* m = EditedMargin();
    if (m == nullptr)
        return;
    // A list the file gave, passed through, stays as read.
    if (ShowsHeld(*edtClientLimitKinds,
                  Trim(m->LimitKinds).empty() ? AnsiString() : FormatLimitKindList(m->LimitKinds)))
        return;
    const AnsiString text = Trim(edtClientLimitKinds->Text());
    // A list that fails the test is not stored; the message is shown and the text stays for
    // correction.
    if (!IsValidLimitKindList(text, 1000))
        return Refuse(*edtClientLimitKinds, Text(TextId::PageBadLimitKinds));
    // Compared in normal form, so a text that differs merely in how it is written causes neither a
    // store nor a rebuild.
    const AnsiString normal = NormalizeLimitKindList(text);
    if (normal == m->LimitKinds)
        return;
    m->LimitKinds = normal;
    SyncKinds();
    RefillLeverageClients(m->Code.str());
}

void TClientLeveragePage::btnEditClientMarginSecuritiesClick(TObject*)
{
    if (model_ == nullptr)
        return;
    // Makes sure that both indexes exist, since they are dereferenced for the dialog just below.
    SyncKinds();
    if (!EditMarginSecurities(model_->ClientMargins, *model_->FastClientMarginLimitKind, model_->TemplateMargins,
                              *model_->FastTemplateMarginLimitKind, CollectLimitKinds(*model_)))
        return;
    RefillSameRow();
}

// ------------------------------------------------------- single settings

void TClientLeveragePage::ClientMarginSwitchChange(TObject* sender)
{
    TDEClientMargin* m = EditedMargin();
    if (m == nullptr)
        return;
    // One handler serves the combos of the table, and the sender picks the row. The test of the
    // field matches the one in ShowMargin, so a value is stored by the counterpart of the
    // conversion that showed it.
    for (const TMarginSwitch& s : kMarginSwitches)
        if (sender == this->*s.combo)
        {
            if (s.byteField != nullptr)
                s.byteField->Mutable(*m) = static_cast<std::uint8_t>(ComboItemToTriState(*(this->*s.combo)));
            else
                s.intField->Mutable(*m) = ComboToTriState(*(this->*s.combo));
        }
    // The correlation panel and the common accounts follow their switch.
    if (sender == cBoxClientUseCorrelation || sender == cBoxClientUseCommonTrdAcc)
        EnableLists(!Linked(), m);
}

void TClientLeveragePage::cBoxClientUseSecurityDiscountsChange(TObject*)
{
    if (TDEClientMargin* m = EditedMargin())
        m->UseSecurityDiscounts = static_cast<std::uint8_t>(ComboItemToTriState(*cBoxClientUseSecurityDiscounts));
}

void TClientLeveragePage::cBoxClientNegativeMoneyToShortChange(TObject*)
{
    // Items map to stored values as 0 to -2, 1 to 0, 2 to 1 and 3 to 2; a blank combo is stored
    // like item 0. The class edit has a meaning from item 2 on, so it is emptied below that, but
    // not during loading.
    const int item = cBoxClientNegativeMoneyToShort->ItemIndex();
    if (!filling_ && item <= 1)
        edtClientNegativeMoneyToShortTags->SetText("");
    SetControlEnabled(*edtClientNegativeMoneyToShortTags, cBoxClientNegativeMoneyToShort->Enabled() && item > 1,
                      true);
    // The model's not-set is below -1: a written -1 is a value of its own.
    if (TDEClientMargin* m = EditedMargin())
        m->NegativeMoneyToShort = item <= 0 ? -2 : item - 1;
}

void TClientLeveragePage::edtClientNegativeMoneyToShortTagsChange(TObject*)
{
    if (TDEClientMargin* m = EditedMargin())
        m->NegativeMoneyToShortClasses = Trim(edtClientNegativeMoneyToShortTags->Text());
}

void TClientLeveragePage::cBoxClientGrossLimitChange(TObject*)
{
    if (TDEClientMargin* m = EditedMargin())
        m->GrossLimit = cBoxClientGrossLimit->ItemIndex() - 1;
}

void TClientLeveragePage::cBoxClientUseDiscountsTypeChange(TObject*)
{
    // The value belongs to item 1 alone, so a different choice empties it.
    if (cBoxClientUseDiscountsType->ItemIndex() != 1)
        edtClientUseDiscountsTypeValue->SetText("");
    SetControlEnabled(*edtClientUseDiscountsTypeValue,
                      cBoxClientUseDiscountsType->Enabled() && cBoxClientUseDiscountsType->ItemIndex() == 1, true);
    // Choosing item 1 stores at once, before a value has been typed; the edit's exit handler
    // stores the typed one and reports a missing one.
    if (TDEClientMargin* m = EditedMargin())
        m->UseDiscountsType = ComboEditToNumber(*cBoxClientUseDiscountsType, *edtClientUseDiscountsTypeValue);
}

void TClientLeveragePage::edtClientUseDiscountsTypeValueKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterIntegerKeyNoMinus(key, edtClientUseDiscountsTypeValue->SelStart(), false));
}

void TClientLeveragePage::edtClientUseDiscountsTypeValueExit(TObject*)
{
    TDEClientMargin* m = EditedMargin();
    if (m == nullptr)
        return;
    int value = -1;
    try
    {
        // A text that is no number raises EConvertError, and the handler then returns before
        // storing, so the record keeps its old value.
        value = ComboEditToNumber(*cBoxClientUseDiscountsType, *edtClientUseDiscountsTypeValue);
    }
    catch (const EConvertError&)
    {
        return Refuse(*edtClientUseDiscountsTypeValue, Text(TextId::LevBadDiscountsType));
    }
    // Stored all the same: item 1 with an empty edit keeps -1.
    m->UseDiscountsType = value;
    if (value < 0 && cBoxClientUseDiscountsType->ItemIndex() == 1)
        Refuse(*edtClientUseDiscountsTypeValue, Text(TextId::LevBadDiscountsType));
}

void TClientLeveragePage::MarginPriceEditExit(TObject* sender)
{
    TDEClientMargin* m = EditedMargin();
    if (m == nullptr)
        return;
    // The rows tie an edit to its field, its not-set value, its largest value and its message. The
    // template columns of the .def file are not used here. The sender picks the row, a refusal
    // comes back through Refuse, and a true result rebuilds the page.
    const TMarginPriceEdit edits[] = {
#define MARGIN_PRICE_EDIT(field, notSet, largest, keep, shownFrom, clientEdit, clientMessage, templateEdit,            \
                          templateMessage)                                                                             \
    {clientEdit, &TDEClientMargin::field, notSet, largest, TMarginKeep::keep, shownFrom, TextId::clientMessage},
#include "pages/MarginPriceEdits.def"
#undef MARGIN_PRICE_EDIT
    };
    if (TakeMarginPriceEdit(sender, edits, TMarginUnsetBy::EmptyEdit, *m,
                            [this](TWinControl& edit, const AnsiString& message) { Refuse(edit, message); }))
        RefillSameRow();
}

void TClientLeveragePage::edtClientLASMDPlusMinMarginCalcRateExit(TObject*)
{
    TDEClientMargin* m = EditedMargin();
    if (m == nullptr)
        return;
    double value = m->MDPlusMinMarginCalcRate;
    // Leaving the edit again with the value already taken asks nothing:
    // the question is about a change.
    double typed = 0;
    // The typed number is cut to two decimals before the comparison: 1.259 typed over a stored
    // 1.25 counts as unchanged. A negative stored value means not set, so there the check below
    // runs in any case.
    if (value >= 0 && TryStrToFloat(Trim(edtClientLASMDPlusMinMarginCalcRate->Text()), typed) &&
        std::fabs(TruncToDecimals(2, typed) - value) < 1e-9)
        return;
    // The record is written only after the check succeeds. On failure the node and the focus are
    // put back and no further message is added here.
    if (!CheckRateEdit(*edtClientLASMDPlusMinMarginCalcRate, false, value))
    {
        MarkOwnNodeSelected();
        if (edtClientLASMDPlusMinMarginCalcRate->CanFocus())
            edtClientLASMDPlusMinMarginCalcRate->SetFocus();
        return;
    }
    m->MDPlusMinMarginCalcRate = value;
    RefillSameRow();
}

void TClientLeveragePage::ClientMinDiscRateExit(TObject* sender)
{
    TDEClientMargin* m = EditedMargin();
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (m == nullptr || edit == nullptr)
        return;
    // An empty edit leaves the rate not given: the base or global rate applies.
    double& rate = edit == edtClientMinDiscRateLong ? m->MinDiscRateLong : m->MinDiscRateShort;
    // Starts as the stored rate, so a check that leaves it alone is seen as no change and the
    // refill is skipped. rate is a reference into the record; assigning to it is what stores the
    // value.
    double value = rate;
    if (!TakeMinDiscRate(*edit, rate, value))
        return Refuse(*edit, Text(TextId::LevBadMinDiscRate));
    if (value == rate)
        return;
    rate = value;
    RefillSameRow();
}

void TClientLeveragePage::ClientClassListChange(TObject* sender)
{
    TDEClientMargin* m = EditedMargin();
    if (m == nullptr)
        return;
    const bool transfer = sender == edtClientClassesWithIgnoreRstrTransfer;
    // A pasted ";" is turned into a comma before the list is normalized, because the settings file
    // ends a value at ";".
    const AnsiString text = NormalizeSortedList(StringReplace((transfer ? edtClientClassesWithIgnoreRstrTransfer
                                                                        : edtClientRestrNMBuy)
                                                                  ->Text(),
                                                              ";", ",", rfReplaceAll),
                                                false);
    (transfer ? m->ClassesWithIgnoreRstrTransfer : m->MutableBaseSettings().ClassesWithIgnoreRstrNMBuy) = text;
}

void TClientLeveragePage::cBoxClientNegDealClassesChange(TObject*)
{
    // Only the controls change here; the choice and the memo are stored together when the panel is
    // left.
    const bool set = cBoxClientNegDealClasses->ItemIndex() == 1;
    if (!set)
        memClientNegDealClasses->SetText("");
    SetControlEnabled(*memClientNegDealClasses, set && cBoxClientNegDealClasses->Enabled(), true);
}

void TClientLeveragePage::pnlClientNegDealClassesExit(TObject*)
{
    TDEClientMargin* m = EditedMargin();
    if (m == nullptr)
        return;
    TMarginRecordLists& lists = m->MutableLists();
    // The stored list is rebuilt from scratch: "A;B" is read as "A,B" and gives two items. Item 1
    // with an empty memo stores a list that is given but empty, any other item one that is absent.
    lists.NegDealClassesAbsent = cBoxClientNegDealClasses->ItemIndex() != 1;
    lists.NegDealClasses.Clear();
    if (!lists.NegDealClassesAbsent)
        CommaItems(StringReplace(memClientNegDealClasses->Text(), ";", ",", rfReplaceAll), lists.NegDealClasses);
}

void TClientLeveragePage::edtClientLossLimitValueKeyPress(TObject*, char& key)
{
    const TEdit& e = *edtClientLossLimitValue;
    TakeFilteredKey(key, FilterEditNumberKey(key, e.Text(), e.SelStart(), e.SelLength(), 2, false, false));
}

void TClientLeveragePage::edtClientLossLimitCurrencyKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterCode12Key(key, edtClientLossLimitCurrency->Text()));
}

void TClientLeveragePage::cBoxClientLossLimitStyleChange(TObject*)
{
    EnableLossLimitEdit(*lblClientLossLimitCurrency, *edtClientLossLimitCurrency, *cBoxClientLossLimitStyle);
}

void TClientLeveragePage::pnlClientLossLimitExit(TObject*)
{
    if (filling_ || CurrentEntry() == nullptr)
        return;
    TDEClientMargin* m = EditedMargin();
    if (m == nullptr)
        return;
    TextId message{};
    // Returns the edit that failed, or null when there is nothing to complain about; message is
    // then the text to show for that edit.
    if (TEdit* bad = StoreLossLimit({*edtClientLossLimitValue, *cBoxClientLossLimitStyle, *edtClientLossLimitCurrency,
                                     TextId::LevBadLossLimit, TextId::LevNoCurrency, true},
                                    *m, message))
        Refuse(*bad, Text(message));
}

void TClientLeveragePage::ClientIgnoreBoxClick(TObject* sender)
{
    // The null result during loading keeps the ticks set by ShowMargin from being stored again.
    // EnableClientIgnoreGlobalLimits also calls this handler directly and lowers filling_ for
    // that.
    TDEClientMargin* m = EditedMargin();
    auto* box = dynamic_cast<TCheckBox*>(sender);
    if (m == nullptr || box == nullptr)
        return;
    if (box == cBoxClientIgnoreLimitSecurity)
        m->IgnoreLimitSecurity = box->Checked();
    else if (box == cBoxClientIgnoreAssetSecurity)
        m->IgnoreAssetSecurity = box->Checked();
    else if (box == cBoxClientIgnoreRestShortSecurity)
        m->IgnoreRestShortSecurity = box->Checked();
    else if (box == cBoxClientIgnoreGlobalDiscounts)
        m->DoNotUseGlobalDiscounts = box->Checked();
}

void TClientLeveragePage::ClientTextKeyPress(TObject*, char& key)
{
    // The result is not needed, because no further key rule follows here.
    RefuseSemicolon(key);
}

void TClientLeveragePage::ClientFloatKeyPress(TObject* sender, char& key)
{
    if (auto* edit = dynamic_cast<TEdit*>(sender))
        TakeFilteredKey(key, CheckFloatKey(key, edit->Text()));
}

void TClientLeveragePage::ClientSignedKeyPress(TObject* sender, char& key)
{
    if (auto* edit = dynamic_cast<TEdit*>(sender))
        TakeFilteredKey(key,
                        FilterEditNumberKey(key, edit->Text(), edit->SelStart(), edit->SelLength(), 6, false, true));
}

void TClientLeveragePage::ClientRateKeyPress(TObject* sender, char& key)
{
    if (auto* edit = dynamic_cast<TEdit*>(sender))
        TakeFilteredKey(key,
                        FilterEditNumberKey(key, edit->Text(), edit->SelStart(), edit->SelLength(), 2, false, false));
}

void TClientLeveragePage::ShowLists(TDEClientMargin* m)
{
    lists_->Show(m);
}

void TClientLeveragePage::EnableLists(bool editable, TDEClientMargin* m)
{
    // The two tab controls are switched as a whole first; the list sheets then apply their own,
    // narrower rules.
    SetControlEnabled(*pcClientTags, editable, true);
    SetControlEnabled(*pcCWeight, editable, true);
    lists_->Enable(editable, m);
}

bool TClientLeveragePage::NoCurrencyRiskChanged() const
{
    return lists_->NoCurrencyRiskChanged();
}

void TClientLeveragePage::memMainMarginClassesClientExit(TObject*)
{
    // Takes the entry directly and not through EditedMargin, so leaving the memo creates no record
    // for a client without one. A linked client is turned away because its record is the
    // template's.
    TDEClientCompositeItem* entry = CurrentEntry();
    if (entry == nullptr || entry->margin == nullptr || Linked())
        return;
    // A list the memo still shows as the page filled it stays as the file
    // gave it (its blanks).
    if (ShowsHeld(*memMainMarginClassesClient, entry->margin->BaseSettings().MainMarginClasses))
        return;
    entry->margin->MutableBaseSettings().MainMarginClasses =
        NormalizeList(StringReplace(memMainMarginClassesClient->Text(), ";", ",", rfReplaceAll), false);
}

TClientLeveragePage* MountClientLeveragePage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TClientLeveragePage>(sheet, &TClientLeveragePage::FillClientLeveragePage, model);
}

} // namespace scrivel
