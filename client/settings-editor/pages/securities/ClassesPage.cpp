/*
 * Shows the class lists of the dealer model in memos, grids and embedded frames, and takes edits
 * back mostly as a memo, grid panel or frame is left. Two tables tie control names to model
 * members through member pointers; filling and storing walk the same tables, so a control reads
 * and writes one list. The constructor must have placed the frames before their typed pointers can
 * be looked up, and Bind must supply the model before FillClasses shows anything. The fill and the
 * storing handlers return early while no model is bound.
 */
#include "pages/securities/ClassesPage.h"

#include "pages/PageFrames.h"
#include "pages/PageGrids.h"

#include <algorithm>
#include <set>

#include "dialogs/Dialogs.h"
#include "frames/FrameChecks.h"
#include "frames/Instances.h"
#include "frames/ListMemoHelpers.h"
#include "frames/classes/ClassListFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/lists/LimitKindFrames.h"
#include "grids/EditorWindow.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "host/HostServices.h"
#include "model/SectionRules.h"
#include "pages/PageMount.h"
#include "text/TextUtils.h"

// PageParts.h is configured by these four macros, so they have to be defined before it is
// included.
#define PAGE_CLASS TClassesPage
#define PAGE_ROWS "pages/securities/ClassesPage.def"
#define PAGE_HANDLERS "pages/securities/ClassesPageHandlers.def"
#define PAGE_FRAMES "pages/securities/ClassesPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// How a memo shows and stores its list (ClassesPageLists.def).
enum class TMemoForm
{
    // The model holds one string, shown normalised; the two other forms belong to members that are
    // string lists.
    Text,
    // Shown as one comma-separated text.
    Items,
    // Shown one item to a line, trimmed, sorted and without duplicates.
    Lines,
};

// Exactly one of text and list is set, and form tells the readers which. A Text row must therefore
// name a string member and the other forms a list member; a mismatch would dereference a null
// member pointer.
struct TClassMemoRow
{
    const char* memo;
    TMemoForm form;
    AnsiString TOptDealer::*text;
    TStringList TOptDealer::*list;
};

// The two overloads let the CLASS_MEMO macro pass any field: the member's type picks the overload,
// which sets the other pointer to null.
TClassMemoRow MemoRow(const char* memo, TMemoForm form, AnsiString TOptDealer::*text)
{
    return {memo, form, text, nullptr};
}

TClassMemoRow MemoRow(const char* memo, TMemoForm form, TStringList TOptDealer::*list)
{
    return {memo, form, nullptr, list};
}

const std::vector<TClassMemoRow>& Memos()
{
    // Built at the first call and shared afterwards; each CLASS_MEMO line of the list file becomes
    // one row.
    static const std::vector<TClassMemoRow> rows = {
#define CLASS_MEMO(memo, field, form) MemoRow(#memo, TMemoForm::form, &TOptDealer::field),
#include "pages/securities/ClassesPageLists.def"
    };
    return rows;
}

struct TClassGridRow
{
    // Name of the embedded frame holding the grid, or "none" for the page's own grid.
    const char* frame;
    // Name of the panel whose exit stores the grid into the list.
    const char* panel;
    TStringList TOptDealer::*list;
    TClassGridRule rule;
};

const std::vector<TClassGridRow>& ClassGrids()
{
    static const std::vector<TClassGridRow> rows = {
#define CLASS_GRID(field, frame, panel, rule) {#frame, #panel, &TOptDealer::field, TClassGridRule::rule},
#include "pages/securities/ClassesPageLists.def"
    };
    return rows;
}

// The items of a list sorted, each once.
std::vector<AnsiString> SortedItems(const TStrings& list)
{
    // The set does both the sorting and the removal of duplicates. Items are trimmed before
    // insertion, so "B", " A", "B" and a blank give A, B.
    std::set<AnsiString> items;
    for (int i = 0; i < list.Count(); ++i)
    {
        const AnsiString item = Trim(list.Strings(i));
        if (!item.empty())
            items.insert(item);
    }
    return {items.begin(), items.end()};
}

// The separator goes before each item but the first: A and B with ", " give "A, B", and no items
// give an empty text.
AnsiString Joined(const std::vector<AnsiString>& items, const char* separator)
{
    AnsiString text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? separator : "") + items[i];
    return text;
}

// The normalised items of a memo's text, in their order.
void NormalizedItemsInto(const AnsiString& text, TStringList& list)
{
    // Splitting goes into a local list first, so an exception there leaves the target as it was.
    // The target is then cleared because Add appends.
    TStringList items;
    SplitToStringList(items, NormalizeList(text, false), ",", true);
    list.Clear();
    for (int i = 0; i < items.Count(); ++i)
        list.Add(items.Strings(i));
}

} // namespace

TClassesPage::TClassesPage(TComponent* owner) : TNodePage(owner)
{
    // The order matters: the parts are loaded, then placing the frames fills frames_ through the
    // callback, and the lookups by name below depend on that map.
    LoadParts();
    // The embedded frames, each from its instance row.
    PlacePageFrames(*this, kPageFramePlaces,
                    [this](const AnsiString& name, TGridFrame* frame) { frames_[name] = frame; });
    struct FamilyRow
    {
        const char* instance;
        TfrmClassesWithAllSecurs* TClassesPage::*field;
        TextId question;
        int exitNode;
    };
    static const FamilyRow families[] = {
        {"frmProhibitMarketSellBoardShort", &TClassesPage::frmProhibitMarketSellBoardShort, TextId::FrameSetDeleteItem,
         kNode},
        {"frmAllowMarketSellBoardShort", &TClassesPage::frmAllowMarketSellBoardShort, TextId::FrameSetDeleteItem,
         kNode},
        {"frmGrossLimitNoRefundClasses", &TClassesPage::frmGrossLimitNoRefundClasses, TextId::FramesDeleteClass, -1},
    };
    for (const FamilyRow& f : families)
    {
        auto* frame = dynamic_cast<TfrmClassesWithAllSecurs*>(FrameNamed(f.instance));
        // The cast gives null for a missing frame or one of another type. No binding is then made,
        // so Family returns null for that name and Bind and FillClasses pass it over.
        this->*f.field = frame;
        if (frame != nullptr)
            families_[f.instance] = std::make_unique<TSecuritiesFamilyBinding>(*frame, f.question, f.exitNode);
    }
    frmSettleCodeToLimitKind =
        dynamic_cast<TfrmLimitKindAndClassesAndSettleCodes*>(FrameNamed("frmSettleCodeToLimitKind"));
    if (frmSettleCodeToLimitKind != nullptr)
        frmSettleCodeToLimitKind->OnExit = TNotifyEvent(this, &TClassesPage::frmSettleCodeToLimitKindExit);
    frmClassesWithDifferentCurrencies =
        dynamic_cast<TFrameClassesWithDifferentCurrencies*>(FrameNamed("frmClassesWithDifferentCurrencies"));
    // The main window's instance names the predefined classes the button adds.
    if (frmClassesWithDifferentCurrencies != nullptr)
        frmClassesWithDifferentCurrencies->bBtnAddMOEXClasses->SetCaption(Text(TextId::ClassesAddPredefinedMoex));
    pcClassesSomeGroup->SetActivePage(tsAddMainMarginClasses);
}

// Defined here, where the binding type held by unique_ptr in families_ is complete.
TClassesPage::~TClassesPage() = default;

TGridFrame* TClassesPage::FrameNamed(const std::string& name) const
{
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

// The binding stays owned by families_; callers get a borrowed pointer, or null for an unknown
// name.
TSecuritiesFamilyBinding* TClassesPage::Family(const std::string& name) const
{
    const auto it = families_.find(name);
    return it == families_.end() ? nullptr : it->second.get();
}

// Keeps the model's address without owning it, so the model must outlive its use by the page.
// Nothing is shown yet; that is left to FillClasses.
void TClassesPage::Bind(TOptDealer& model)
{
    model_ = &model;
    if (auto* f = Family("frmProhibitMarketSellBoardShort"))
        f->Bind(model.ProhibitMarketSellBoardShort);
    if (auto* f = Family("frmAllowMarketSellBoardShort"))
        f->Bind(model.AllowMarketSellBoardShort);
    if (auto* f = Family("frmGrossLimitNoRefundClasses"))
        f->Bind(model.GrossLimitNoRefundClasses);
}

TStringGrid* TClassesPage::GridOf(const char* frame) const
{
    // Wrapping the name in AnsiString makes this a comparison of text and not of pointers.
    if (AnsiString(frame) == "none")
        return strGrdProhibitMarketSellBoard;
    TGridFrame* made = FrameNamed(frame);
    return made != nullptr ? made->Grid() : nullptr;
}

// Overwrites what the controls show with the model's values. It may run again on a page already
// filled, as ClassGridPanelExit does.
void TClassesPage::FillClasses()
{
    if (model_ == nullptr)
        return;
    for (const TClassGridRow& row : ClassGrids())
    {
        if (TStringGrid* grid = GridOf(row.frame))
            FillHostClassGrid(*grid, &(model_->*row.list), Text(TextId::FramesTitleClasses));
    }
    // No null check is needed here, since the constructor adds an entry only for a frame it found.
    for (auto& [name, family] : families_)
        family->Fill();
    if (frmSettleCodeToLimitKind != nullptr)
        FillLimitKindClassesGrid(model_->SettleCodeToLimitKind, *frmSettleCodeToLimitKind->strGrid);
    if (frmClassesWithDifferentCurrencies != nullptr)
        frmClassesWithDifferentCurrencies->FillClassTable(&model_->MultiCurrInstrClasses);
    FillMemos();
    cBoxSkipOnDefaultSettleCode->SetChecked(model_->SkipOnDefaultSettleCode);
    memSkipOnDefaultSettleCodeClasses->SetText(model_->SkipOnDefaultSettleCodeClasses);
    memSkipOnDefaultSettleCodeClasses->SetEnabled(model_->SkipOnDefaultSettleCode);
    // The marker "<ALL>" is carried by the check box and never shown in the memo: it gives a
    // ticked box with an empty, disabled memo, while "A,B" gives a clear box and an enabled memo
    // showing A,B.
    const bool all = model_->StopOrdersCalcLimitClassesFilter == "<ALL>";
    cBoxStopOrdersCalcLimitClassesFilter->SetChecked(all);
    memStopOrdersCalcLimitClassesFilter->SetText(all ? AnsiString() : model_->StopOrdersCalcLimitClassesFilter);
    memStopOrdersCalcLimitClassesFilter->SetEnabled(!all);
    // The panel is usable only while limits are not kept in lots.
    SetControlEnabled(*pnlQuantityNotInLotsClasses, !model_->LimitsInLots, false);
}

// ------------------------------------------------------------------ memos

void TClassesPage::FillMemos()
{
    for (const TClassMemoRow& row : Memos())
    {
        // Memos are found by component name; a row whose name matches no memo is skipped.
        auto* memo = dynamic_cast<TMemo*>(FindComponent(row.memo));
        if (memo == nullptr)
            continue;
        if (row.form == TMemoForm::Text)
        {
            // ClassMemoExit compares the memo with this same expression to tell an untouched text,
            // so the two calls must stay alike.
            memo->SetText(NormalizeList(model_->*row.text, true));
            continue;
        }
        const TStringList& list = model_->*row.list;
        if (row.form == TMemoForm::Lines)
        {
            memo->Lines().Clear();
            for (const AnsiString& item : SortedItems(list))
                memo->Lines().Add(item);
            continue;
        }
        std::vector<AnsiString> items;
        for (int i = 0; i < list.Count(); ++i)
            items.push_back(list.Strings(i));
        AnsiString shown;
        NormalizeCommaList(Joined(items, ", "), true, true, shown);
        memo->SetText(shown);
    }
}

// One handler serves all memos of the table: the sender's name finds the row, and the row tells
// where and how to store.
void TClassesPage::ClassMemoExit(TObject* sender)
{
    auto* memo = dynamic_cast<TMemo*>(sender);
    if (memo == nullptr || model_ == nullptr)
        return;
    for (const TClassMemoRow& row : Memos())
    {
        if (memo->Name() != row.memo)
            continue;
        // A text the memo still shows as the page filled it stays as the
        // file gave it (its own blanks and spelling), unchecked.
        if (row.form == TMemoForm::Text && ShowsHeld(*memo, NormalizeList(model_->*row.text, true)))
            return;
        // Returning before the assignments keeps the model's earlier value when the text is
        // refused.
        if (RefuseUnstorableText(memo->Text(), *memo))
            return;
        if (row.form == TMemoForm::Text)
            model_->*row.text = NormalizeList(memo->Text(), true);
        else
            NormalizedItemsInto(memo->Text(), model_->*row.list);
        return;
    }
}

void TClassesPage::cBoxSkipOnDefaultSettleCodeClick(TObject*)
{
    if (model_ == nullptr)
        return;
    // The switch is stored at once. Clearing it disables the memo but leaves both its text and the
    // stored classes in place.
    model_->SkipOnDefaultSettleCode = cBoxSkipOnDefaultSettleCode->Checked();
    memSkipOnDefaultSettleCodeClasses->SetEnabled(model_->SkipOnDefaultSettleCode);
}

// The stop-order memo shares this handler: leaving it stores the other
// memo's text again, which changes nothing; its own list is stored by its
// panel.
void TClassesPage::memSkipOnDefaultSettleCodeClassesExit(TObject* sender)
{
    if (model_ == nullptr || ShowsHeld(*memSkipOnDefaultSettleCodeClasses, model_->SkipOnDefaultSettleCodeClasses))
        return;
    // The refusal check runs only when this memo itself is left, so leaving the other memo does
    // not raise it for a control the user was not in.
    if (sender == memSkipOnDefaultSettleCodeClasses &&
        RefuseUnstorableText(memSkipOnDefaultSettleCodeClasses->Text(), *memSkipOnDefaultSettleCodeClasses))
        return;
    // This test applies to either sender: a text such as "A;B" stays in the memo while the model
    // keeps its earlier classes.
    if (memSkipOnDefaultSettleCodeClasses->Text().find(';') != AnsiString::npos)
        return;
    model_->SkipOnDefaultSettleCodeClasses = NormalizeList(memSkipOnDefaultSettleCodeClasses->Text(), true);
}

void TClassesPage::pnlStopOrdersCalcLimitClassesFilterExit(TObject*)
{
    if (model_ == nullptr)
        return;
    // The box is looked at before the memo, because ticking it empties the memo and that blank
    // text must not be stored as the list.
    if (cBoxStopOrdersCalcLimitClassesFilter->Checked())
    {
        model_->StopOrdersCalcLimitClassesFilter = "<ALL>";
        return;
    }
    if (ShowsHeld(*memStopOrdersCalcLimitClassesFilter, model_->StopOrdersCalcLimitClassesFilter))
        return;
    if (RefuseUnstorableText(memStopOrdersCalcLimitClassesFilter->Text(), *memStopOrdersCalcLimitClassesFilter))
        return;
    model_->StopOrdersCalcLimitClassesFilter = NormalizeList(memStopOrdersCalcLimitClassesFilter->Text(), true);
}

// Changes the controls alone; the model follows when the panel is left. Ticking discards the typed
// classes, so clearing the box again offers an empty memo.
void TClassesPage::cBoxStopOrdersCalcLimitClassesFilterClick(TObject*)
{
    const bool all = cBoxStopOrdersCalcLimitClassesFilter->Checked();
    if (all)
        memStopOrdersCalcLimitClassesFilter->Lines().Clear();
    memStopOrdersCalcLimitClassesFilter->SetEnabled(!all);
}

// ------------------------------------------------------------ class grids

void TClassesPage::ClassGridPanelExit(TObject* sender)
{
    if (model_ == nullptr)
        return;
    // The debt-tags page's frame stores its own list; leaving its panel
    // takes the REPO-accounting grid over again.
    if (sender == pnlClassesWithAccDebtTags)
        sender = pnlNegRepoSecPartAccountClasses;
    for (const TClassGridRow& row : ClassGrids())
    {
        // The panel is compared by identity, and the first matching row ends the search.
        if (FindComponent(row.panel) != sender)
            continue;
        TStringGrid* grid = GridOf(row.frame);
        if (grid == nullptr)
            return;
        // For a C1 row, a true result fills the whole page again from the model; grids under other
        // rules are taken over without a refill.
        if (TakeClassGrid(*grid, model_->*row.list, row.rule) && row.rule == TClassGridRule::C1)
            FillClasses();
        return;
    }
}

void TClassesPage::strGrdProhibitMarketSellBoardEnter(TObject*)
{
    SetGridEditable(*strGrdProhibitMarketSellBoard, true);
    SetGridEditable(*strGrdProhibitMarketSellBoard, false);
}

void TClassesPage::strGrdProhibitMarketSellBoardKeyDown(TObject* sender, WORD& key, TShiftState)
{
    // Characters are passed on to the page's own key-press handler, so they get the same treatment
    // as those arriving through the grid's event.
    TakeEditedGridKeyDownWhileTyping(*strGrdProhibitMarketSellBoard, key, *bBtnProhibitMarketSellBoardAdd,
                                     *bBtnProhibitMarketSellBoardDel,
                                     [&](char& c) { strGrdProhibitMarketSellBoardKeyPress(sender, c); });
}

void TClassesPage::strGrdProhibitMarketSellBoardKeyPress(TObject*, char& key)
{
    GridKeyPressCommon(*strGrdProhibitMarketSellBoard, key, {});
}

void TClassesPage::bBtnProhibitMarketSellBoardAddClick(TObject*)
{
    // A blank code leaves the grid unchanged.
    const AnsiString code = Trim(SelectClassCode());
    if (code.empty())
        return;
    TStringGrid& grid = *strGrdProhibitMarketSellBoard;
    // The insertion returns the row to focus below, as a sorted insert need not put the code last.
    const int row = InsertGridRowSorted(grid, code, 0);
    if (HasDataRows(grid))
        grid.SetCells(0, 0, Text(TextId::TitleClass));
    grid.FocusCell(0, row);
    if (grid.CanFocus())
        grid.SetFocus();
}

void TClassesPage::bBtnProhibitMarketSellBoardDelClick(TObject*)
{
    TStringGrid& grid = *strGrdProhibitMarketSellBoard;
    // Row 0 holds the title, so deletion needs a selected row of 1 or more.
    if (!HasDataRows(grid) || grid.Row() < 1)
        return;
    DeleteCurrentRowAsked(grid, Text(TextId::FramesDeleteClass));
}

void TClassesPage::frmSettleCodeToLimitKindExit(TObject*)
{
    if (model_ == nullptr || frmSettleCodeToLimitKind == nullptr)
        return;
    TformDealerEdit* window = TformDealerEdit::Instance();
    // The tree is taken from the editor window if there is one; otherwise the check receives null
    // in its place.
    LimitKindClassesSettleCodesFrameCheck(*frmSettleCodeToLimitKind, model_->SettleCodeToLimitKind,
                                          window != nullptr ? window->treeOptions : nullptr, kNode);
}

TClassesPage* MountClassesPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TClassesPage>(sheet, &TClassesPage::FillClasses, model);
}

} // namespace scrivel
