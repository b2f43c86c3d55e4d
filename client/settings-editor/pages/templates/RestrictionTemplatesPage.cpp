/*
 * Edits restriction templates: a grid of codes and descriptions, and for the selected template its
 * clients, single values and the lists shown in frames. A refill rebuilds an index over the
 * model's templates, fills the grid and picks a row; ShowSelected then loads that template into
 * the controls and BindFrames points the frames at its lists. Edits go straight into the record,
 * so after templates are erased, renamed or sorted the page has to be refilled before its index is
 * used again. While filling_ is set the handlers ignore what the page itself writes, and while
 * refusing_ is set a refill is skipped so that a refused edit stays in view.
 */
#include "pages/templates/RestrictionTemplatesPage.h"

#include "pages/PageKeys.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "dialogs/Dialogs.h"
#include "dialogs/Searching.h"
#include "dialogs/SmallDialogs.h"
#include "frames/Instances.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/ListMemoHelpers.h"
#include "frames/classes/ClassInstrumentFrames.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/restrictions/MaxSettleDateByAssetType.h"
#include "frames/restrictions/RestrictionFrames.h"
#include "grids/EditorWindow.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "grids/OptionControls.h"
#include "host/HostServices.h"
#include "model/ClassDirectory.h"
#include "model/ClientIndex.h"
#include "model/ListOrderings.h"
#include "model/SectionRules.h"
#include "pages/PageFrames.h"
#include "pages/PageGrids.h"
#include "pages/PageMount.h"
#include "pages/SecuritiesFamily.h"
#include "pages/VolumePageKeys.h"
#include "pages/templates/TemplatesPage.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/TextUtils.h"

// All four names have to stand before the include of PageParts.h, which follows them.
#define PAGE_CLASS TRestrictionTemplatesPage
#define PAGE_ROWS "pages/templates/RestrictionTemplatesPage.def"
#define PAGE_HANDLERS "pages/templates/RestrictionTemplatesPageHandlers.def"
#define PAGE_FRAMES "pages/templates/RestrictionTemplatesPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

constexpr std::uint32_t kIndexBuckets = 300000;

// Copy, paste and cut, Backspace and Enter.
void RefuseKey(char& key)
{
    // A key set to 0 counts as handled, so the character never reaches the cell editor.
    key = 0;
    MessageBeep(MB_OK);
}

// A frame the page binds: its node kept; false (the flag cleared) when the
// frame's own failed check asked that its grid stay as the user left it
// while the window shows the page again.
bool TakeBinding(TGridFrame& frame)
{
    // The node is set even when the refill is skipped, so the frame knows its page in both cases.
    frame.OptionNode = WindowNode(TRestrictionTemplatesPage::kNode);
    if (frame.SkipRefill)
    {
        // The request holds for one binding only; left set, it would keep the frame on the old
        // template's list at the next selection.
        frame.SkipRefill = false;
        return false;
    }
    return true;
}

// The grid's current cell selected anew through its own handler, so that
// the frame shows the details of the row it stands on.
void ReselectCurrentCell(TStringGrid* grid)
{
    // The handler's answer is dropped, because the cell is already current and only the details it
    // shows are wanted.
    bool canSelect = true;
    if (grid != nullptr && grid->OnSelectCell)
        grid->OnSelectCell(grid, grid->Col(), grid->Row(), canSelect);
}

// The two overloads let RestrictionTemplateLists.def name plain lists and hard and soft pairs in
// the same way; a plain list has no use for the index.
template <class R>
TOwnedList<R>* ListOf(TOwnedList<R>& list, int)
{
    return &list;
}

template <class R>
TOwnedList<R>* ListOf(THardSoft<TOwnedList<R>>& lists, int index)
{
    // BindFrames uses the same indexes: 0 for the main list of a pair, 1 for the additional one.
    return lists.Ref(index, nullptr);
}

// The frames bound by their class's own data operations: how each takes
// the selected template's list.
template <class Frame>
Frame* Named(const std::map<std::string, TGridFrame*>& frames, const char* name)
{
    // Gives null both for a name that was not placed and for a frame of another class, so each
    // typed field has to be tested before use.
    const auto it = frames.find(name);
    return it == frames.end() ? nullptr : dynamic_cast<Frame*>(it->second);
}

// A container and what it holds, shown enabled or greyed.
void EnableWhole(TControl& control, bool enabled)
{
    SetControlEnabled(control, enabled, true);
    // The container's own state is set as well, because BindFrames reads Enabled of every parent
    // to decide whether a frame inside may be used.
    control.SetEnabled(enabled);
}

} // namespace

// ------------------------------------------------------ the list frames

// One of the six list frames: its events, on the selected template's list
// of the frame's row of RestrictionTemplateLists.def.
class TRestrictionTemplatesPage::TListBinding
{
public:
    // The family decides the type of the rows: Allowed and RepoSide work on a
    // TAllowedSecurityList, Restricted and SideTerm on a TSideTermList. It also chooses the helper
    // functions that show, store and check a row.
    enum TFamily
    {
        Allowed,
        RepoSide,
        Restricted,
        SideTerm,
    };

    // The events hold the address of this object, so it must not move or end while its frame can
    // still fire them; the page keeps each binding behind a unique_ptr for that. The list function
    // returns an untyped pointer because there are two list types, and Bind casts it back by
    // family, so the family given has to match the field's type.
    TListBinding(TRestrictionTemplatesPage& page, TClassesMemoFrame& frame, TFamily family, TPanel* panel,
                 TRadioGroup* side, std::function<void*(TDEClientRestriction&)> list, int codeLength, bool slash,
                 bool& changed)
        : page_(page), frame_(frame), family_(family), side_(side), list_(std::move(list)), codeLength_(codeLength),
          slash_(slash), changed_(changed)
    {
        TStringGrid& grid = *frame_.strGrdClasses;
        grid.OnKeyPress = TKeyPressEvent(this, &TListBinding::GridKeyPress);
        grid.OnSelectCell = TSelectCellEvent(this, &TListBinding::GridSelectCell);
        grid.OnSetEditText = TSetEditEvent(this, &TListBinding::GridSetEditText);
        frame_.bBtnClassAdd->OnClick = TNotifyEvent(this, &TListBinding::AddClick);
        frame_.bBtnClassDel->OnClick = TNotifyEvent(this, &TListBinding::DeleteClick);
        frame_.memSecurs->OnExit = TNotifyEvent(this, &TListBinding::MemoExit);
        frame_.memSecurs->OnKeyPress = TKeyPressEvent(&page_, &TRestrictionTemplatesPage::SemicolonKeyPress);
        // A RepoSide row stores nothing from this group, so the group gets no handlers there and
        // RadioExit has no branch for that family.
        if (frame_.rGrpSecType != nullptr && family_ != RepoSide)
        {
            frame_.rGrpSecType->OnClick = TNotifyEvent(this, &TListBinding::RadioClick);
            frame_.rGrpSecType->OnExit = TNotifyEvent(this, &TListBinding::RadioExit);
        }
        if (TRadioGroup* group = SideGroup())
            group->OnExit = TNotifyEvent(this, &TListBinding::SideExit);
        if (auto* term = TermFrame())
        {
            term->edtTerm->OnExit = TNotifyEvent(this, &TListBinding::TermExit);
            term->edtTerm->OnKeyPress = TKeyPressEvent(&page_, &TRestrictionTemplatesPage::SemicolonKeyPress);
        }
        if (panel != nullptr)
            panel->OnExit = TNotifyEvent(this, &TListBinding::PanelExit);
    }

    // Binds the template's list (none: the frame emptied and disabled).
    void Bind(TDEClientRestriction* restriction)
    {
        // Both pointers are cleared first, so that at most one of them is ever set and Bound and
        // Count can rely on it.
        allowed_ = nullptr;
        rows_ = nullptr;
        if (restriction != nullptr)
        {
            void* list = list_(*restriction);
            if (family_ == Allowed || family_ == RepoSide)
                allowed_ = static_cast<TAllowedSecurityList*>(list);
            else
                rows_ = static_cast<TSideTermList*>(list);
        }
        TStringGrid& grid = *frame_.strGrdClasses;
        // Filling the grid moves its selection; with moving_ set, GridSelectCell and RadioClick
        // take no notice.
        moving_ = true;
        // These empty lists stand in when no template is selected, so that the same code shows the
        // placeholder title.
        static TAllowedSecurityList noSecurities;
        static TSideTermList noRows;
        // The select helpers get this flag instead of changed_, so an edit made under the template
        // shown before has no effect on showing the new one.
        bool unchanged = false;
        // Read before the grid is refilled, to keep the user's place: row 7 with three records
        // becomes 3, row 0 becomes 1, and an empty list gives 0.
        const int row = Count() == 0 ? 0 : std::max(1, std::min(grid.Row(), Count()));
        if (family_ == Allowed || family_ == RepoSide)
        {
            TAllowedSecurityList& list = allowed_ != nullptr ? *allowed_ : noSecurities;
            FillInstrumentsGrid(grid, &list, nullptr);
            grid.SetCells(0, 0,
                          Text(list.empty()         ? TextId::NoClasses
                               : family_ == Allowed ? TextId::TitleInstruments
                                                    : TextId::TitleClasses));
            ClassesWithSecuritiesSelectRow(frame_, list, row, true, unchanged, side_);
        }
        else
        {
            TSideTermList& list = rows_ != nullptr ? *rows_ : noRows;
            FillInstrumentsGrid(grid, &list, nullptr);
            grid.SetCells(0, 0, Text(list.empty() ? TextId::NoClasses : TextId::TitleInstruments));
            if (family_ == Restricted)
                ClassesWithAllSecursSelectRow(frame_, list, row, true, unchanged, *side_);
            else
                ClassesSideTermSelectRow(*TermFrame(), list, row, true, unchanged);
        }
        // An empty list has no row to take the details, so everything that edits a row is
        // disabled. AddClick enables the groups again with the first row.
        if (Count() == 0)
        {
            frame_.memSecurs->Lines().Clear();
            frame_.memSecurs->SetEnabled(false);
            if (frame_.rGrpSecType != nullptr)
                frame_.rGrpSecType->SetEnabled(false);
            if (side_ != nullptr)
                side_->SetEnabled(false);
        }
        moving_ = false;
        changed_ = false;
    }

    TClassesMemoFrame& Frame() { return frame_; }
    TRadioGroup* Side() { return side_; }

private:
    int Count() const
    {
        if (allowed_ != nullptr)
            return static_cast<int>(allowed_->size());
        return rows_ != nullptr ? static_cast<int>(rows_->size()) : 0;
    }
    bool Bound() const { return allowed_ != nullptr || rows_ != nullptr; }
    // The data row current in the grid, -1 without one.
    int CurrentIndex() const
    {
        const TStringGrid& grid = *frame_.strGrdClasses;
        // Row 1 is index 0. The second test covers a grid that shows more rows than the list has
        // records.
        if (!DataRowCurrent(grid) || grid.Row() > Count())
            return -1;
        return grid.Row() - 1;
    }
    TfrmClassesSideTermWithAllSecurs* TermFrame()
    {
        // Null for the other families. The SideTerm branches use the result untested, so a list of
        // that family has to be given this frame class.
        return family_ == SideTerm ? dynamic_cast<TfrmClassesSideTermWithAllSecurs*>(&frame_) : nullptr;
    }
    TRadioGroup* SideGroup()
    {
        // The side-and-term frame brings its own side group; the others use the one given to the
        // constructor, which may be null.
        if (TfrmClassesSideTermWithAllSecurs* term = TermFrame())
            return term->rGrpSide;
        return side_;
    }
    // A failed check: the page's node selected again without rebinding,
    // so that the grid stays where the check put the user.
    void KeepPage()
    {
        // RefillRestrictionTemplates returns at once while this is set, so selecting the node
        // leaves grid and frames untouched.
        page_.refusing_ = true;
        SelectWindowNode(kNode);
        page_.refusing_ = false;
    }

    void GridKeyPress(TObject*, char& key)
    {
        TStringGrid& grid = *frame_.strGrdClasses;
        // TakeRowKey gets the key first, and a key it takes is not looked at again. Then come the
        // code characters, with "/" only for the lists that allow it, and last the control keys.
        if (!Bound() || TakeRowKey(grid, key, *frame_.bBtnClassDel))
            return;
        if (LatinLetterOrDigit(key) || (slash_ && key == '/'))
        {
            changed_ = true;
            return;
        }
        if (!PassingControlKey(key))
            RefuseKey(key);
    }

    void GridSelectCell(TObject*, int, int row, bool& canSelect)
    {
        if (!Bound() || moving_)
            return;
        // A helper may move the selection itself; the nested event then returns at the test above
        // instead of running the row change a second time.
        moving_ = true;
        switch (family_)
        {
        case Allowed:
        case RepoSide:
            ClassesWithSecuritiesSelectRow(frame_, *allowed_, row, canSelect, changed_, side_);
            break;
        case Restricted:
            ClassesWithAllSecursSelectRow(frame_, *rows_, row, canSelect, changed_, *side_);
            break;
        case SideTerm:
            ClassesSideTermSelectRow(*TermFrame(), *rows_, row, canSelect, changed_);
            break;
        }
        moving_ = false;
    }

    void GridSetEditText(TObject*, int, int row, const AnsiString& value)
    {
        // The title row has no record, and neither has a row past the end of the list.
        if (row < 1 || row > Count())
            return;
        // A pasted ";" would cut the saved line.
        const AnsiString code =
            StringReplace(value, ";", "", rfReplaceAll).substr(0, static_cast<std::size_t>(codeLength_));
        // The ";" is taken out before the cut, so it does not use up length: with a limit of 4,
        // "AB;CDE" is stored as "ABCD".
        if (allowed_ != nullptr)
            (*allowed_)[static_cast<std::size_t>(row - 1)]->classCode = code;
        else
            (*rows_)[static_cast<std::size_t>(row - 1)]->security = code;
    }

    void AddClick(TObject*)
    {
        if (!Bound())
            return;
        TStringGrid& grid = *frame_.strGrdClasses;
        // The helpers change list and grid together, so selection events in between would meet a
        // row whose record is not ready.
        moving_ = true;
        bool added = false;
        switch (family_)
        {
        case Allowed:
            added =
                AddSecurityToGridList(*allowed_, grid, *frame_.memSecurs, frame_.rGrpSecType, true, false, true) > 0;
            break;
        case RepoSide:
            added =
                AddSecurityToGridList(*allowed_, grid, *frame_.memSecurs, frame_.rGrpSecType, false, false, true) > 0;
            if (added)
            {
                side_->SetEnabled(true);
                // Item 0 is side 1, the same pairing SideExit uses.
                side_->SetItemIndex(0);
                // The row holds the side it shows, so that a row never
                // touched is not saved without one.
                if (const int index = CurrentIndex(); index >= 0)
                    (*allowed_)[static_cast<std::size_t>(index)]->side = 1;
            }
            break;
        case Restricted:
            added = ClassesWithAllSecursAdd(*rows_, grid, *frame_.memSecurs, *frame_.rGrpSecType, *side_) > 0;
            if (added)
            {
                // Bind disabled both groups if the list was empty, so the first row added has to
                // bring them back.
                side_->SetEnabled(true);
                frame_.rGrpSecType->SetEnabled(true);
            }
            break;
        case SideTerm:
            added = ClassesSideTermAdd(*rows_, *TermFrame());
            break;
        }
        moving_ = false;
        if (!added)
            return;
        changed_ = true;
        // The first row added replaces the placeholder title that Bind set for an empty list.
        if (Count() > 0)
            grid.SetCells(0, 0, Text(family_ == RepoSide ? TextId::TitleClasses : TextId::TitleInstruments));
    }

    void DeleteClick(TObject*)
    {
        if (!Bound())
            return;
        moving_ = true;
        bool deleted = false;
        if (allowed_ != nullptr)
            deleted = DeleteGridListItem(*allowed_, *frame_.strGrdClasses, frame_.bBtnClassDel) > 0;
        else if (family_ == Restricted)
            deleted = ClassesWithAllSecursDelete(*rows_, frame_);
        else
            deleted = ClassesSideTermDelete(*rows_, *TermFrame());
        moving_ = false;
        if (!deleted)
            return;
        changed_ = true;
        // The row now current shows its details.
        const bool was = changed_;
        // Bind clears changed_, which is then put back: a deletion has to count as an edit when
        // the panel is left. If the last row went, Bind also empties and disables the details.
        Bind(PageTemplate());
        changed_ = was;
    }

    TDEClientRestriction* PageTemplate() const { return page_.CurrentTemplate(); }

    void RadioClick(TObject*)
    {
        // Showing a row sets the group's item, and that fires a click too; with moving_ set it is
        // not taken for the user's choice.
        if (!Bound() || moving_)
            return;
        if (family_ == SideTerm)
            ClassesSideTermRadioClick(*TermFrame(), changed_);
        else
            ClassesWithSecuritiesRadioClick(frame_, changed_);
    }

    void RadioExit(TObject*)
    {
        if (!Bound())
            return;
        // Each family has its own way to store the group's choice in the row, so a new family
        // needs a branch here.
        if (family_ == Allowed)
            ClassesWithSecuritiesStoreRow(frame_, changed_, *allowed_);
        else if (family_ == Restricted)
            ClassesWithAllSecursStoreRadio(frame_, changed_, *rows_);
        else if (family_ == SideTerm)
            ClassesSideTermStoreRadio(frame_, changed_, *rows_);
    }

    void MemoExit(TObject*)
    {
        changed_ = true;
        const int index = CurrentIndex();
        if (index < 0)
            return;
        // The memo's text belongs to a different field in each list type: list in an allowed row,
        // classes in a side-and-term row.
        TakeShownList(*frame_.memSecurs, allowed_ != nullptr ? (*allowed_)[static_cast<std::size_t>(index)]->list
                                                             : (*rows_)[static_cast<std::size_t>(index)]->classes);
    }

    void SideExit(TObject*)
    {
        changed_ = true;
        const int index = CurrentIndex();
        TRadioGroup* group = SideGroup();
        if (index < 0 || group == nullptr)
            return;
        const int item = group->ItemIndex();
        // The two list types code the side differently. Allowed rows hold 1 for item 0 and 2 for
        // item 1. The others have three items: 0 is stored as a space for no side, 1 as 'B' and 2
        // as 'S'.
        if (allowed_ != nullptr)
            (*allowed_)[static_cast<std::size_t>(index)]->side = item == 0 ? 1 : 2; // buy, sell
        else
            (*rows_)[static_cast<std::size_t>(index)]->side = item == 1 ? 'B' : item == 2 ? 'S' : ' ';
    }

    // A term is a whole number of 0 to 32767 (empty: not set); anything
    // else is reported and the row keeps its term, so no wrapped 16-bit
    // value reaches the file.
    void TermExit(TObject*)
    {
        changed_ = true;
        TfrmClassesSideTermWithAllSecurs& f = *TermFrame();
        const int index = CurrentIndex();
        if (index < 0)
            return;
        TSecuritySideTermAndClassCodes& record = *(*rows_)[static_cast<std::size_t>(index)];
        const AnsiString text = f.edtTerm->Text();
        const AnsiString digits = Trim(text);
        if (digits.empty())
        {
            // The value -1 cannot clash with a typed term, since the smallest one accepted is 0.
            record.term = -1;
            return;
        }
        // A leading minus is stepped over so that "-5" still counts as a number and is refused for
        // its range; a lone "-" has no digits left and is refused as no number.
        const std::size_t first = digits[0] == '-' ? 1 : 0;
        int value = 0;
        // At most nine digits are let through, and 999999999 still fits in an int. "40000" passes
        // here but fails the range test below, so the record keeps its old term.
        const bool number = digits.size() > first && digits.size() - first <= 9 &&
                            digits.find_first_not_of("0123456789", first) == AnsiString::npos &&
                            TryStrToInt(digits, value);
        if (number && value >= 0 && value <= 32767)
        {
            record.term = static_cast<std::int16_t>(value);
            return;
        }
        ShowMessage(number ? Text(TextId::PageBadValue) + text + "\r\n" + Text(TextId::FrameSetOnlyNonNegative)
                           : Text(TextId::PageBadValue) + text);
        if (f.edtTerm->CanFocus())
            f.edtTerm->SetFocus();
    }

    void PanelExit(TObject*)
    {
        if (!Bound() || checking_)
            return;
        // A failed check shows messages and selects the node, which can move the focus and fire
        // this exit again; the flag stops a second check inside the first.
        checking_ = true;
        bool passed = true;
        switch (family_)
        {
        case Allowed:
            // The radio choice of the current row is stored before the check, so that the check
            // judges what the frame shows.
            ClassesWithSecuritiesStoreRow(frame_, changed_, *allowed_);
            passed = ClassesWithSecuritiesCheck(frame_, *allowed_, changed_, nullptr, true, kNode);
            break;
        case RepoSide:
            passed = ClassesWithSecuritiesCheckSecurities(frame_, *allowed_, changed_);
            break;
        case Restricted:
            passed = ClassesWithAllSecursCheck(frame_, *frame_.rGrpSecType, *rows_, changed_);
            break;
        case SideTerm:
            passed = ClassesSideTermCheck(frame_, *rows_, changed_);
            break;
        }
        if (!passed)
            KeepPage();
        checking_ = false;
    }

    TRestrictionTemplatesPage& page_;
    TClassesMemoFrame& frame_;
    TFamily family_;
    TRadioGroup* side_;
    // Gives the address of the family's list inside a template; called at each binding, so it
    // always follows the template passed in.
    std::function<void*(TDEClientRestriction&)> list_;
    int codeLength_;
    bool slash_;
    // Refers to a flag kept outside the binding, so clearing it in Bind is seen by everyone who
    // reads that flag.
    bool& changed_;
    // These two point into the selected template: one is set while a template is bound, none
    // otherwise. They do not own the list and are invalid once the template is erased, until Bind
    // runs again.
    TAllowedSecurityList* allowed_ = nullptr;
    TSideTermList* rows_ = nullptr;
    bool moving_ = false;
    bool checking_ = false;
};

// -------------------------------------------------------------- page

TRestrictionTemplatesPage::TRestrictionTemplatesPage(TComponent* owner) : TNodePage(owner)
{
    // The frame classes are made by name: the window may be the first to
    // need them, before any dialog has registered them.
    RegisterFrameClasses();
    LoadParts();
    // Collects the placed frames by name for the lookups below; nothing reads the map once the
    // constructor is done.
    std::map<std::string, TGridFrame*> frames;
    PlacePageFrames(*this, kPageFramePlaces,
                    [&frames](const AnsiString& name, TGridFrame* frame) { frames[name] = frame; });
    using TFamily = TListBinding::TFamily;
// Each row of the .def file sets one frame field and makes its binding. A frame that was not
// placed gets no binding, so lists_ holds only usable ones. The lambda captures nothing and picks
// the list through the ListOf overload that fits the field.
#define RESTRICTION_LIST(frame, family, panel, side, field, index, codeLength, slash, flag)                            \
    frame = Named<TClassesMemoFrame>(frames, #frame);                                                                  \
    if (frame != nullptr)                                                                                              \
        lists_.push_back(std::make_unique<TListBinding>(                                                               \
            *this, *frame, TFamily::family, panel, dynamic_cast<TRadioGroup*>(FindComponent(side)),                    \
            [](TDEClientRestriction& r) -> void* { return ListOf(r.field, index); }, codeLength, slash, flag));
#include "pages/templates/RestrictionTemplateLists.def"
    frmTRPriceLimitByTime = Named<TfrmPriceLimitByTime>(frames, "frmTRPriceLimitByTime");
    frmTROrderMaxValue = Named<TfrmOrderMaxValue>(frames, "frmTROrderMaxValue");
    // Shares its class with the largest order value; the last argument of SetData in BindFrames
    // tells the two apart.
    frmTROrderMinValue = Named<TfrmOrderMaxValue>(frames, "frmTROrderMinValue");
    frmTRMaxPositionLimit = Named<TfrmMaxPositionLimit>(frames, "frmTRMaxPositionLimit");
    frmTRMaxOrderQuantity = Named<TfrmClassSecListWithValue>(frames, "frmTRMaxOrderQuantity");
    frmTRMinOrderQuantity = Named<TfrmClassSecListWithValue>(frames, "frmTRMinOrderQuantity");
    frmTRRestOrdVolumeByAvgTurnover = Named<TfrmTableClassTwoValuesAndClass>(frames, "frmTRRestOrdVolumeByAvgTurnover");
    frmTRAddRestOrdVolumeByAvgTurnover =
        Named<TfrmTableClassTwoValuesAndClass>(frames, "frmTRAddRestOrdVolumeByAvgTurnover");
    frmTemplateRestrictionsBySettlementCurrency =
        Named<TfrmRestrictionsBySettlementCurrency>(frames, "frmTemplateRestrictionsBySettlementCurrency");
    frmTemplateAddRestrictionsBySettlementCurrency =
        Named<TfrmRestrictionsBySettlementCurrency>(frames, "frmTemplateAddRestrictionsBySettlementCurrency");
    frmTemplateRestrictREPOOperationsBasedOnTerm =
        Named<TfrmRestrictREPOOperationsBasedOnTerm>(frames, "frmTemplateRestrictREPOOperationsBasedOnTerm");
    frmAddRestrictREPOOperationsBasedOnTerm =
        Named<TfrmRestrictREPOOperationsBasedOnTerm>(frames, "frmAddRestrictREPOOperationsBasedOnTerm");
    frmTemplateRestrictMaximumOrderValueForSettlementCurrency =
        Named<TfrmRestrictMaximumOrderValueForSettlementCurrency>(
            frames, "frmTemplateRestrictMaximumOrderValueForSettlementCurrency");
    frmTemplateAddRestrictMaximumOrderValueForSettlementCurrency =
        Named<TfrmRestrictMaximumOrderValueForSettlementCurrency>(
            frames, "frmTemplateAddRestrictMaximumOrderValueForSettlementCurrency");
    frmTemplateMaxSettleDateByAssetType =
        Named<TfrmMaxSettleDateByAssetType>(frames, "frmTemplateMaxSettleDateByAssetType");
    // The page stores this frame's values itself, in frmMaxPositionLimitTRExit.
    if (frmTRMaxPositionLimit != nullptr)
        frmTRMaxPositionLimit->OnExit = TNotifyEvent(this, &TRestrictionTemplatesPage::frmMaxPositionLimitTRExit);

    leverage_ = std::make_unique<TLeverageListEditor>(*edtIncludeClientWithLeverageRestrTempl, *UpDownLeverageRestTempl,
                                                      [this](const AnsiString& whole)
                                                      {
                                                          if (TDEClientRestriction* r = CurrentTemplate())
                                                          {
                                                              r->IncludeClientsWithLeverage = whole;
                                                              // An emptied list also clears the presence mark, and
                                                              // ShowSelected shows the list only when that mark is
                                                              // set.
                                                              r->HasIncludeClientsWithLeverage = !whole.empty();
                                                          }
                                                      });
    // Both conditions look at filling_, so the text ShowSelected puts into the edit is not taken
    // for the user's.
    leverage_->BindEvents([this] { return filling_; }, [this] { return CurrentTemplate() != nullptr && !filling_; });
    strGrdTemplateRestrictions->SetLeftCol(0);
    strGrdTemplateRestrictions->SetCol(0);
    pcTemplateRestrictSomeSecurities->SetActivePage(tsTRSecurityAllowed);
}

// Defined here because the bindings are held by unique_ptr and their class is complete only in
// this file.
TRestrictionTemplatesPage::~TRestrictionTemplatesPage() = default;

void TRestrictionTemplatesPage::Bind(TOptDealer& model)
{
    model_ = &model;
    // Forgets the selection made in the former model. CurrentTemplate is null from here until a
    // refill, so no handler reaches a record through the old index.
    currentIndex_ = -1;
    currentCode_.clear();
}

bool TRestrictionTemplatesPage::HasTemplates() const
{
    return index_ && index_->GetCount() > 0;
}

TDEClientRestriction* TRestrictionTemplatesPage::CurrentTemplate() const
{
    // Null without an index, without a selection or past the index's end. Handlers have to ask
    // again at each event, since a refill can leave another template selected.
    if (!index_ || currentIndex_ < 0 || currentIndex_ >= index_->GetCount())
        return nullptr;
    return index_->Items(currentIndex_)->restriction;
}

void TRestrictionTemplatesPage::RefillRestrictionTemplates(const AnsiString& code)
{
    // A refill in the middle of a refused edit would rebind the frames and lose the cell the user
    // was sent back to.
    if (model_ == nullptr || refusing_)
        return;
    if (!index_)
        index_ = std::make_unique<TFastDEClientComposite>(kIndexBuckets);
    // From here on the old entries are gone; a reference to one taken before the call must not be
    // used after it.
    index_->Clear();
    TCompositeSources sources;
    sources.restrictionTemplates = &model_->RestrictionTemplates;
    TCompositeMode mode;
    mode.restrictionMode = true;
    BuildTemplateComposite(*index_, sources, mode);
    SelectRestrictionTemplateRow(code);
}

void TRestrictionTemplatesPage::SelectRestrictionTemplateRow(const AnsiString& code)
{
    // An empty code keeps the template shown before, found by its code because its row may have
    // changed.
    const AnsiString wanted = code.empty() ? currentCode_ : code;
    TStringGrid& grid = *strGrdTemplateRestrictions;
    // Keeps the selection handler still while the grid is filled and focused; the chosen row is
    // shown once, by ShowSelected at the end.
    filling_ = true;
    FillTemplatesGrid(*index_, nullptr, grid, false, 2);
    SetGridTitles(grid, {Text(TextId::TplCode), Text(TextId::TplDescription)});
    UpdateGridEditOption(grid);
    int row = 0;
    if (HasTemplates())
    {
        // Row 1 is the fallback when the wanted code is not found. With templates A, B and C, a
        // wanted C is index 2 and gives row 3.
        row = 1;
        for (int i = 0; i < index_->GetCount(); ++i)
            if (!wanted.empty() && index_->Items(i)->code == wanted)
                row = i + 1;
        grid.FocusCell(0, row);
    }
    else
        grid.FocusCell(0, 0);
    filling_ = false;
    currentIndex_ = -1;
    ShowSelected(row);
}

// With a null template the frames are emptied and disabled by the same steps. The panels have to
// be set before the frames, as the frames' state is read from their parents.
void TRestrictionTemplatesPage::BindFrames(TDEClientRestriction* r)
{
    const bool selected = r != nullptr;
    // The model is read only when there is a template, so a page without one never reaches through
    // a null pointer.
    const bool soft = selected && model_->CheckSoftRestrictions;
    // The additional restrictions of three soft sheets apply only while
    // the library checks them: their panels first, the frames in them
    // follow.
    for (TControl* panel : {static_cast<TControl*>(pnlTRAddSecurityRestricted),
                            static_cast<TControl*>(pnlTRAddProhibitREPOByFirstPartSideAndTerm),
                            static_cast<TControl*>(pnlTRAddRestOrdVolumeByAvgTurnover)})
        EnableWhole(*panel, soft);
    // A frame is usable when a template is selected and no parent up to the page is disabled. With
    // soft checking off, pnlTRAddSecurityRestricted is greyed and a frame inside it stays greyed
    // too.
    const auto usable = [&](TControl& frame)
    {
        for (TControl* p = frame.Parent(); selected && p != nullptr && p != this; p = p->Parent())
            if (!p->Enabled())
                return false;
        return selected;
    };
    for (const auto& list : lists_)
    {
        // Enabled first: binding disables what an empty list leaves idle.
        EnableWhole(list->Frame(), usable(list->Frame()));
        list->Bind(r);
        // Enabling the frame does not reach a side group that lies outside it, so the group is set
        // here; a grid without a fixed title has no rows to give a side to.
        if (selected && list->Side() != nullptr)
            list->Side()->SetEnabled(list->Frame().strGrdClasses->FixedRows() > 0);
    }
    // Bound by their class's own operations; the grid's current row shows
    // its details once bound.
    const auto bindClassFrame = [&](auto* frame, auto bind, TStringGrid* grid)
    {
        // A frame that asked to stay as it is keeps its enabled state, its data and its selection.
        if (frame == nullptr || !TakeBinding(*frame))
            return;
        EnableWhole(*frame, usable(*frame));
        // The data has to be given before Refill, or the frame would show the template selected
        // before.
        bind(*frame);
        frame->Refill();
        if (selected)
            ReselectCurrentCell(grid);
    };
    bindClassFrame(
        frmTRPriceLimitByTime,
        [&](TfrmPriceLimitByTime& f)
        { f.SetData(selected ? &r->Life : nullptr, selected ? &r->PriceLimitByTime_ : nullptr); },
        frmTRPriceLimitByTime ? frmTRPriceLimitByTime->strGrdClasses : nullptr);
    // True is passed for the largest order value and false for the smallest; both frames are of
    // one class, so swapping the flags would mix up their meaning.
    bindClassFrame(
        frmTROrderMaxValue,
        [&](TfrmOrderMaxValue& f)
        { f.SetData(selected ? &r->Life : nullptr, selected ? &r->OrderMaxValue_ : nullptr, true); },
        frmTROrderMaxValue ? frmTROrderMaxValue->strGrdClasses : nullptr);
    bindClassFrame(
        frmTROrderMinValue,
        [&](TfrmOrderMaxValue& f)
        { f.SetData(selected ? &r->Life : nullptr, selected ? &r->OrderMinValue_ : nullptr, false); },
        frmTROrderMinValue ? frmTROrderMinValue->strGrdClasses : nullptr);
    bindClassFrame(
        frmTRMaxOrderQuantity,
        [&](TfrmClassSecListWithValue& f)
        { f.SetData(selected ? &r->Life : nullptr, selected ? &r->MaxOrderQuantity_ : nullptr, false); },
        frmTRMaxOrderQuantity ? frmTRMaxOrderQuantity->strGrdClasses : nullptr);
    bindClassFrame(
        frmTRMinOrderQuantity,
        [&](TfrmClassSecListWithValue& f)
        { f.SetData(selected ? &r->Life : nullptr, selected ? &r->MinOrderQuantity_ : nullptr, false); },
        frmTRMinOrderQuantity ? frmTRMinOrderQuantity->strGrdClasses : nullptr);
    // Takes list 0 of the pair; the next frame edits list 1, which lies on a panel enabled only
    // with soft checking.
    bindClassFrame(
        frmTRRestOrdVolumeByAvgTurnover,
        [&](TfrmTableClassTwoValuesAndClass& f) {
            f.SetData(selected ? &r->Life : nullptr,
                      selected ? r->RestOrdVolumeByAvgTurnover_.Ref(0, nullptr) : nullptr);
        },
        frmTRRestOrdVolumeByAvgTurnover ? frmTRRestOrdVolumeByAvgTurnover->strClasses : nullptr);
    bindClassFrame(
        frmTRAddRestOrdVolumeByAvgTurnover,
        [&](TfrmTableClassTwoValuesAndClass& f) {
            f.SetData(selected ? &r->Life : nullptr,
                      selected ? r->RestOrdVolumeByAvgTurnover_.Ref(1, nullptr) : nullptr);
        },
        frmTRAddRestOrdVolumeByAvgTurnover ? frmTRAddRestOrdVolumeByAvgTurnover->strClasses : nullptr);
    if (frmTRMaxPositionLimit != nullptr && TakeBinding(*frmTRMaxPositionLimit))
    {
        EnableWhole(*frmTRMaxPositionLimit, usable(*frmTRMaxPositionLimit));
        frmTRMaxPositionLimit->Fill(selected ? &r->MaxPositionLimit_ : nullptr);
    }
    // Self-bound: they keep the list they edit.
    const auto bindOwn = [&](auto* frame, auto* list)
    {
        if (frame == nullptr || !TakeBinding(*frame))
            return;
        EnableWhole(*frame, usable(*frame));
        if (selected)
            frame->SetDataAndRefill(&r->Life, list, WindowNode(TRestrictionTemplatesPage::kNode));
        else
            frame->ClearForm(false);
    };
    // Guards the null template in one place: the pair is reached only when one is selected,
    // otherwise bindOwn gets null and clears the frame.
    const auto ref = [&](auto member, int index) { return selected ? ((*r).*member).Ref(index, nullptr) : nullptr; };
    bindOwn(frmTemplateRestrictionsBySettlementCurrency,
            ref(&TDEClientRestriction::ProhibitedCPAndSettlementCurrency_, 0));
    bindOwn(frmTemplateAddRestrictionsBySettlementCurrency,
            ref(&TDEClientRestriction::ProhibitedCPAndSettlementCurrency_, 1));
    bindOwn(frmTemplateRestrictREPOOperationsBasedOnTerm,
            ref(&TDEClientRestriction::RestrictREPOWithCPBasedOnTerm_, 0));
    bindOwn(frmAddRestrictREPOOperationsBasedOnTerm, ref(&TDEClientRestriction::RestrictREPOWithCPBasedOnTerm_, 1));
    bindOwn(frmTemplateRestrictMaximumOrderValueForSettlementCurrency,
            ref(&TDEClientRestriction::RestrictMaxValueForSettlementCurrency_, 0));
    bindOwn(frmTemplateAddRestrictMaximumOrderValueForSettlementCurrency,
            ref(&TDEClientRestriction::RestrictMaxValueForSettlementCurrency_, 1));
    // Written out instead of using bindOwn, because this frame's SetDataAndRefill takes one
    // argument more.
    if (frmTemplateMaxSettleDateByAssetType != nullptr && TakeBinding(*frmTemplateMaxSettleDateByAssetType))
    {
        EnableWhole(*frmTemplateMaxSettleDateByAssetType, usable(*frmTemplateMaxSettleDateByAssetType));
        if (selected)
            frmTemplateMaxSettleDateByAssetType->SetDataAndRefill(&r->Life, &r->MaxSettleDateByAssetType_, false,
                                                                  WindowNode(TRestrictionTemplatesPage::kNode));
        else
            frmTemplateMaxSettleDateByAssetType->ClearForm(false);
    }
}

// Loads the template of a grid row into every control, or empties and disables them for the title
// row or a row past the index. The selection is recorded before the frames are bound, so an event
// they fire already finds the right template.
void TRestrictionTemplatesPage::ShowSelected(int row)
{
    const bool selected = row >= 1 && HasTemplates() && row <= index_->GetCount();
    filling_ = true;
    TDEClientRestriction* r = nullptr;
    if (selected)
    {
        currentIndex_ = row - 1;
        TDEClientCompositeItem& entry = *index_->Items(currentIndex_);
        currentCode_ = entry.code;
        r = entry.restriction;
    }
    else
    {
        currentIndex_ = -1;
        currentCode_.clear();
    }
    AnsiString clients;
    // Puts each client on a line of its own, so "A1" and "B2" become two lines. A template without
    // a client list gives an empty memo.
    for (int i = 0; r != nullptr && r->Clients && i < r->Clients->Count(); ++i)
        clients += (i ? "\r\n" : "") + r->Clients->Strings(i);
    memTemplateRestrictions->SetText(clients);
    memTemplateRestrictions->SetEnabled(selected);
    BindFrames(r);
    leverage_->SetList(r != nullptr && r->HasIncludeClientsWithLeverage ? r->IncludeClientsWithLeverage : AnsiString());
    UpDownLeverageRestTempl->SetPosition(0);
    edtIncludeClientWithLeverageRestrTempl->SetEnabled(selected);
    edtIncludeClientWithLeverageRestrTempl->SetTag(0);
    cBoxCValUnvestorsTemplate->SetChecked(r != nullptr && r->QualifiedInvestors);
    cBoxCValUnvestorsTemplate->SetEnabled(selected);
    edtAccessToComplexInstrumentsTemplate->SetText(r != nullptr ? r->AccessToComplexInstruments : AnsiString());
    edtAccessToComplexInstrumentsTemplate->SetEnabled(selected);
    // The box's click handler stores nothing while the row is shown.
    cBoxAllowPosClosingForInvalidISINPrefixTemplate->SetTag(1);
    cBoxAllowPosClosingForInvalidISINPrefixTemplate->SetChecked(r != nullptr && r->AllowPosClosingForInvalidISINPrefix);
    cBoxAllowPosClosingForInvalidISINPrefixTemplate->SetTag(0);
    edtAllowedISINPrefixTemplate->SetText(r != nullptr ? r->AllowedISINPrefix : AnsiString());
    EnableWhole(*pnlAllowedISINPrefixTemplate, selected);
    // Called directly, because enabling the whole panel has just enabled the check box too, and
    // setting an unchanged text need not fire the change event. Without it the box could stay
    // enabled beside an empty prefix.
    edtAllowedISINPrefixTemplateChange(edtAllowedISINPrefixTemplate);
    filling_ = false;
    // The change marks are cleared last, since filling the controls above may have set them.
    leverage_->ClearChanged();
    RestrictionFrameChanged = false;
    ProhibitREPOFrameChanged = false;
    AddProhibitREPOFrameChanged = false;
}

// ------------------------------------------------------- the template list

void TRestrictionTemplatesPage::strGrdTemplateRestrictionsEnter(TObject*)
{
    UpdateGridEditOption(*strGrdTemplateRestrictions);
}

void TRestrictionTemplatesPage::strGrdTemplateRestrictionsExit(TObject* sender)
{
    CommitGridEdit(*strGrdTemplateRestrictions, sender);
}

void TRestrictionTemplatesPage::strGrdTemplateRestrictionsKeyDown(TObject* sender, WORD& key, TShiftState shift)
{
    TStringGrid& grid = *strGrdTemplateRestrictions;
    // The keys below act on whole templates; in the description column they are left to the grid.
    if (grid.Col() != 0)
        return;
    // An open editor acts on Enter and Escape itself: the code column's
    // rules for them run here.
    if (RouteEditorKeyToKeyPress(grid, key, [&](char& c) { strGrdTemplateRestrictionsKeyPress(sender, c); }))
        return;
    // In an open editor Insert, Delete and Ctrl+S belong to the text being typed.
    if (grid.EditorMode())
        return;
    if (key == 'S' && (shift & ssCtrl) != 0)
    {
        key = 0;
        TformSearching* search = SearchingDialog();
        if (search == nullptr || !HasTemplates() || grid.Row() < 1)
            return;
        // Each match is shown, and the dialog comes back until it is closed.
        for (int found = search->SetupGridSearch(&grid, 0, "", Text(TextId::RtSearchTemplateCode)); found >= 1;
             found = search->SearchList())
            grid.FocusCell(0, found);
        return;
    }
    ClickInsertDeleteKey(key, *bBtnTemplateRestrictionsAdd, *bBtnTemplateRestrictionsDel);
}

void TRestrictionTemplatesPage::strGrdTemplateRestrictionsKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdTemplateRestrictions;
    const int row = grid.Row();
    if (row < 1 || !HasTemplates())
        return;
    TInplaceEdit* editor = grid.EditorMode() ? grid.InplaceEditor() : nullptr;
    // An open editor holds newer text than the cell, so it is asked first.
    const AnsiString text = editor != nullptr ? editor->Text() : grid.Cells(grid.Col(), row);
    if (grid.Col() == 1)
    {
        // The description goes into a line of the saved file as it is.
        RefuseSemicolon(key);
        return;
    }
    if (key == kEnter)
    {
        key = 0;
        if (!CommitTemplateCode(text))
            grid.SetEditorMode(false);
        return;
    }
    if (key == kEscape)
    {
        if (editor == nullptr)
            return;
        // Escape puts the stored code back. If the code had been cleared, as in a row the user
        // wanted to get rid of, the template is offered for deletion, which still asks first.
        key = 0;
        grid.SetEditorMode(false);
        grid.SetCells(0, row, currentCode_);
        if (Trim(text).empty())
            bBtnTemplateRestrictionsDelClick(bBtnTemplateRestrictionsDel);
        return;
    }
    // With client settings profiles in use, a template that has a description takes a number as
    // its code; any other takes the characters of a client code.
    const bool numeric = model_->UseClientSettingsProfiles && !grid.Cells(1, row).empty();
    // Typing over a selection replaces it: the bound would judge the old text.
    const bool selection = editor != nullptr && editor->SelLength() > 0;
    char filtered = numeric ? FilterIntegerKey(key, text, 1, selection ? kNoBound : 65535) : FilterClientCodeKey(key);
    // Holds the code to 12 characters while Backspace and control keys still pass. The comparison
    // is unsigned so that letters above 127 count as printable. With a selection the typed
    // character replaces text, so the length is not held against it.
    if (filtered != 0 && filtered != kBackspace && static_cast<unsigned char>(filtered) > ' ' && text.size() >= 12 &&
        !selection)
        filtered = 0;
    if (filtered == 0)
        MessageBeep(0);
    key = filtered;
}

void TRestrictionTemplatesPage::strGrdTemplateRestrictionsSelectCell(TObject*, int, int row, bool& canSelect)
{
    canSelect = true;
    // A move between the columns of the same row keeps the template, so nothing is loaded again.
    if (filling_ || row == currentIndex_ + 1)
        return;
    // A typed code belongs to the template currentIndex_ names, so it has to be committed before
    // ShowSelected changes that index.
    if (strGrdTemplateRestrictions->EditorMode() && strGrdTemplateRestrictions->Col() == 0)
        CommitGridEdit(*strGrdTemplateRestrictions, strGrdTemplateRestrictions);
    ShowSelected(row);
}

void TRestrictionTemplatesPage::strGrdTemplateRestrictionsSetEditText(TObject*, int col, int row,
                                                                      const AnsiString& value)
{
    // Only the description is stored as it is typed. A code is a rename and goes through
    // CommitTemplateCode, where it is checked as a whole.
    if (row < 1 || col != 1 || filling_ || !HasTemplates() || row > index_->GetCount())
        return;
    if (TDEClientRestriction* r = index_->Items(row - 1)->restriction)
        r->TemplateDescription = StringReplace(value, ";", "", rfReplaceAll);
}

// True when the code was stored or is the same as before, false when no template is selected or
// the code was not taken.
bool TRestrictionTemplatesPage::CommitTemplateCode(const AnsiString& text)
{
    TStringGrid& grid = *strGrdTemplateRestrictions;
    if (CurrentTemplate() == nullptr)
        return false;
    TDEClientCompositeItem& entry = *index_->Items(currentIndex_);
    const int row = currentIndex_ + 1;
    // Spaces go before the cut, so they do not use up any of the 12 characters.
    AnsiString code = Trim(text).substr(0, 12);
    const TTypedTemplateCode typed =
        TakeTypedTemplateCode(grid, row, entry.code, model_->UseClientSettingsProfiles, true, code);
    if (typed != TTypedTemplateCode::Fresh)
        return typed == TTypedTemplateCode::Same;
    TRenameTargets targets;
    targets.restrictionTemplates = &model_->RestrictionTemplates;
    // Has to run before the rename, while the entry still carries its old code.
    NoteReadCodesBeforeRename(*model_, entry, true);
    RenameClientOrTemplate(entry, code, cgRestriction, targets);
    SortRecords(model_->RestrictionTemplates, CompareRestrictionByCode);
    // The refill destroys the entry referred to above, so the new code is passed from the local
    // copy and nothing touches the entry afterwards.
    RefillRestrictionTemplates(code);
    return true;
}

void TRestrictionTemplatesPage::bBtnTemplateRestrictionsAddClick(TObject*)
{
    if (model_ == nullptr)
        return;
    AnsiString code;
    AnsiString description;
    if (!InputStorableTemplate(model_->UseClientSettingsProfiles, true, code, description))
        return;
    const int found = FindGridRowText(strGrdTemplateRestrictions, 0, code);
    // The placeholder grid of an empty list also has text in it, so a match counts only when there
    // are templates. The existing template is selected to show the user where the code is used.
    if (found >= 1 && HasTemplates())
    {
        strGrdTemplateRestrictions->FocusCell(0, found);
        ShowMessage(Text(TextId::TplCodeUsed));
        return;
    }
    TDEClientRestriction* restriction = NewClientRestriction(code);
    restriction->TemplateDescription = description;
    AddRecord(model_->RestrictionTemplates, restriction);
    SortRecords(model_->RestrictionTemplates, CompareRestrictionByCode);
    // Passing the new code selects the new template wherever the sort has put it.
    RefillRestrictionTemplates(code);
}

void TRestrictionTemplatesPage::bBtnTemplateRestrictionsDelClick(TObject*)
{
    TDEClientRestriction* r = CurrentTemplate();
    // Taken now, because the refill below selects another row and changes currentIndex_.
    const int row = currentIndex_ + 1;
    if (r == nullptr || ConfirmYesNo(Text(TextId::TplDeleteQuestion)) != IDYES)
        return;
    const int at = IndexOfRecord(model_->RestrictionTemplates, r);
    if (at >= 0)
        model_->RestrictionTemplates.erase(model_->RestrictionTemplates.begin() + at);
    // The erased template must not be looked up or reached again: with code and index cleared, the
    // refill starts from row 1 and CurrentTemplate gives null until then.
    currentCode_.clear();
    currentIndex_ = -1;
    RefillRestrictionTemplates("");
    TStringGrid& grid = *strGrdTemplateRestrictions;
    if (HasTemplates())
    {
        // Selects the row above the deleted one: row 4 of 5 gives 3, row 5 of 5 gives min(4, 4) =
        // 4, and row 1 stays 1.
        const int select = row >= 2 ? std::min(row - 1, index_->GetCount()) : 1;
        filling_ = true;
        grid.FocusCell(0, select);
        filling_ = false;
        ShowSelected(select);
    }
    else
        grid.SetEditorMode(false);
    if (grid.CanFocus())
        grid.SetFocus();
}

void TRestrictionTemplatesPage::memTemplateRestrictionsExit(TObject*)
{
    TDEClientRestriction* r = CurrentTemplate();
    if (r == nullptr || filling_)
        return;
    TStringList codes;
    CommaTextToStrings(StringReplace(memTemplateRestrictions->Text(), ";", ",", rfReplaceAll), codes, false);
    // Every code is checked before any is stored, so one client that belongs to another template
    // leaves the whole list as it was.
    for (int i = 0; i < codes.Count(); ++i)
        if (ClientInOtherTemplate(*model_, codes.Strings(i), 2, currentCode_))
        {
            RefuseAt(*memTemplateRestrictions,
                     StringReplace(Text(TextId::RtClientInOtherTemplate), "%1", codes.Strings(i), rfReplaceAll));
            return;
        }
    // The client list may be null until the first one is stored; ShowSelected allows for that.
    if (!r->Clients)
    {
        r->Clients = std::make_unique<TStringList>();
        SetupStrings(*r->Clients, TStringsRule::Sorted);
    }
    r->Clients->Clear();
    // A client entered twice is stored once: "A1;B2,A1" leaves A1 and B2.
    for (int i = 0; i < codes.Count(); ++i)
        if (r->Clients->IndexOf(codes.Strings(i)) < 0)
            r->Clients->Add(codes.Strings(i));
}

// --------------------------------------------------------- single values

void TRestrictionTemplatesPage::cBoxCValUnvestorsTemplateExit(TObject*)
{
    if (TDEClientRestriction* r = CurrentTemplate(); r != nullptr && !filling_)
        r->QualifiedInvestors = cBoxCValUnvestorsTemplate->Checked();
}

void TRestrictionTemplatesPage::edtAccessToComplexInstrumentsTemplateKeyPress(TObject*, char& key)
{
    if (key == kBackspace || key < ' ')
        return;
    const char filtered = FilterCodeListKey(key, true);
    if (filtered == 0)
        MessageBeep(0);
    key = filtered;
}

void TRestrictionTemplatesPage::edtAccessToComplexInstrumentsTemplateExit(TObject*)
{
    TDEClientRestriction* r = CurrentTemplate();
    if (r == nullptr || filling_)
        return;
    TEdit& edit = *edtAccessToComplexInstrumentsTemplate;
    // The groups the edit still shows as the file gave them stay so (their
    // order, repeats and case), unchecked.
    if (ShowsHeld(edit, r->AccessToComplexInstruments))
        return;
    const AnsiString text = UpperCase(StringReplace(edit.Text(), ";", ",", rfReplaceAll));
    TStringList items;
    // Sorted order makes the stored text independent of the order typed: "b,,A" becomes "A, B",
    // with the empty item dropped.
    SetupStrings(items, TStringsRule::Sorted);
    std::size_t start = 0;
    // The bound includes the text's size so that the last item is taken; start then becomes size +
    // 1 and the loop ends.
    while (start <= text.size())
    {
        std::size_t end = text.find(',', start);
        if (end == AnsiString::npos)
            end = text.size();
        const AnsiString item = Trim(text.substr(start, end - start));
        if (!item.empty() && items.IndexOf(item) < 0)
            items.Add(item);
        start = end + 1;
    }
    for (int i = 0; i < items.Count(); ++i)
    {
        const AnsiString item = items.Strings(i);
        if (IsValidGroupCode(item))
            continue;
        // The first faulty group stops the exit before anything is stored, so the record keeps its
        // former groups.
        RefuseAt(edit, StringReplace(Text(TextId::FrameSetGroupFormat), "%1", item, rfReplaceAll));
        // The items are in upper case, so the edit's text is searched in upper case too; the
        // positions are the same, and the faulty group is selected for correction.
        const std::size_t at = UpperCase(edit.Text()).find(item);
        if (at != AnsiString::npos)
        {
            edit.SetSelStart(static_cast<int>(at));
            edit.SetSelLength(static_cast<int>(item.size()));
        }
        return;
    }
    AnsiString joined;
    for (int i = 0; i < items.Count(); ++i)
        joined += (i ? ", " : "") + items.Strings(i);
    r->AccessToComplexInstruments = joined;
    edit.SetText(joined);
}

void TRestrictionTemplatesPage::edtAllowedISINPrefixTemplateChange(TObject*)
{
    const bool filled = !Trim(edtAllowedISINPrefixTemplate->Text()).empty();
    // The permission says something only about a given prefix, so box and label are disabled
    // without one. The box keeps its check mark, and typing a prefix makes it available again.
    cBoxAllowPosClosingForInvalidISINPrefixTemplate->SetEnabled(filled);
    lblAllowPosClosingForInvalidISINPrefixTemplate->SetEnabled(filled);
}

void TRestrictionTemplatesPage::edtAllowedISINPrefixTemplateExit(TObject*)
{
    TDEClientRestriction* r = CurrentTemplate();
    if (r == nullptr || filling_)
        return;
    const AnsiString text = StringReplace(edtAllowedISINPrefixTemplate->Text(), ";", ",", rfReplaceAll);
    if (text != edtAllowedISINPrefixTemplate->Text())
        edtAllowedISINPrefixTemplate->SetText(text);
    AnsiString stored;
    // When the check fails the record keeps its former prefixes.
    if (CheckIsinPrefixes(*edtAllowedISINPrefixTemplate, stored))
        r->AllowedISINPrefix = stored;
}

void TRestrictionTemplatesPage::cBoxAllowPosClosingForInvalidISINPrefixTemplateClick(TObject*)
{
    TDEClientRestriction* r = CurrentTemplate();
    if (r == nullptr || cBoxAllowPosClosingForInvalidISINPrefixTemplate->Tag() != 0)
        return;
    r->AllowPosClosingForInvalidISINPrefix = cBoxAllowPosClosingForInvalidISINPrefixTemplate->Checked();
}

void TRestrictionTemplatesPage::lblAllowPosClosingForInvalidISINPrefixTemplateClick(TObject*)
{
    TCheckBox& box = *cBoxAllowPosClosingForInvalidISINPrefixTemplate;
    // A click on the label acts like one on the box: changing the check mark fires the box's click
    // handler, which stores the value.
    if (box.Enabled())
        box.SetChecked(!box.Checked());
}

void TRestrictionTemplatesPage::SemicolonKeyPress(TObject*, char& key)
{
    // Shared by the memos and term edits of the list frames, whose constructor binds it.
    RefuseSemicolon(key);
}

void TRestrictionTemplatesPage::frmMaxPositionLimitTRExit(TObject*)
{
    TDEClientRestriction* r = CurrentTemplate();
    if (r == nullptr || frmTRMaxPositionLimit == nullptr)
        return;
    TakeMaxPositionLimits(*frmTRMaxPositionLimit, r->MaxPositionLimit_, [] { SelectWindowNode(kNode); });
}

TRestrictionTemplatesPage* MountRestrictionTemplatesPage(TWinControl* sheet, TOptDealer& model)
{
    // Wrapped in a lambda because the loader takes a code. With an empty one and no template shown
    // before, the first template is selected.
    return MountPage<TRestrictionTemplatesPage>(
        sheet, [](TRestrictionTemplatesPage& page) { page.RefillRestrictionTemplates(""); }, model);
}

} // namespace scrivel
