/*
 * Shows a sorted list of class codes in a one-column grid and writes each add and delete straight
 * into the bound string list, after which the grid is filled again from it. Grid row 0 is the
 * title or the placeholder, so list index i is always row i + 1. The two frames differ in how they
 * treat the "<ALL>" marker: one keeps it beside the listed classes, the other puts it in their
 * place. Setting a radio control from code can run its click handler, so each frame holds a flag
 * (filling_, user_) that tells such clicks from the user's.
 */
#include "frames/classes/ClassListFrames.h"

#include "dialogs/Dialogs.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The exchange's classes the button adds.
const char kMoexClasses[] =
    "AUBB_BND,AUCT_BND,EQDB,EQDP_BND,EQEO,EQEU,EQGO,EQOB,EQQI,EQRD_BND,EQRE_BND,EQRP_BND,EQWD_BND,EQWE_BND,EQWP_BND,"
    "EQYO,FBCE,FBCU,FBOB,FBOX,PACY,PAEU,PAGB,PAUS,PSAU,PSBB,PSBE,PSBU,PSDB,PSEO,PSEU,PSGO,PSOB,PSQI_BND,PSRD_BND,"
    "PSRE_BND,PSRP_BND,PSYO,PTOB,PTOD,RPEO_BND,RPEU_BND,RPEY_BND,RPGO,RPMO,RPUO,TQDB,TQOB,TQOD,TQQD";

// Item indexes of rgrAll. Texts given to the group must keep the "all classes" choice first.
constexpr int kByList = 1;
constexpr int kAllClasses = 0;

} // namespace

TClassListFrame::TClassListFrame(TComponent* owner) : TGridFrame(owner)
{
}

// The fixed row is dropped before the row count changes and set again only when a class stands
// below it, since a grid needs at least one row that is not fixed. A null list is shown like an
// empty one: one row with the placeholder.
bool TClassListFrame::ShowList()
{
    TStringGrid& grid = *strGrdClasses;
    const int count = list_ == nullptr ? 0 : list_->Count();
    grid.SetFixedRows(0);
    grid.SetRowCount(count + 1);
    grid.SetCells(0, 0, Text(count > 0 ? TextId::FramesTitleClasses : TextId::FramesNoClasses));
    for (int i = 0; i < count; ++i)
        grid.SetCells(0, i + 1, list_->Strings(i));
    if (count > 0)
        grid.SetFixedRows(1);
    return count > 0;
}

// The grid follows enabled alone, so a read-only frame can still be browsed; the buttons also need
// ReadOnly to be off. Pass null for extra when the frame has no further button.
void TClassListFrame::SetControlsEnabled(bool enabled, TControl* extra)
{
    strGrdClasses->SetEnabled(enabled);
    bBtnClassAdd->SetEnabled(enabled && !ReadOnly);
    bBtnClassDel->SetEnabled(enabled && !ReadOnly);
    if (extra != nullptr)
        extra->SetEnabled(enabled && !ReadOnly);
}

// Find needs the list sorted. The position it leaves in at for an absent code is not used: the
// answer is then -1, as it is without a list.
int TClassListFrame::RowOf(const AnsiString& code) const
{
    if (list_ == nullptr)
        return -1;
    int at = 0;
    return list_->Find(code, at) ? at + 1 : -1;
}

void TClassListFrame::AddClass(bool tellRepeat)
{
    if (list_ == nullptr || ReadOnly)
        return;
    const AnsiString code = Trim(SelectClassCode());
    if (code.empty())
        return;
    // A listed class is only selected; the list is not touched and no change is marked.
    if (const int row = RowOf(code); row >= 1)
    {
        if (tellRepeat)
            ShowMessage(StringReplace(Text(TextId::FramesClassDuplicated), "%1", code, rfReplaceAll));
        WhileSelecting([&] { SelectGridCell(*strGrdClasses, 0, row); });
        return;
    }
    list_->Add(code);
    Refill();
    MarkChanged();
    WhileSelecting(
        [&]
        {
            // The sorted list decides where the new code goes, so its row is looked up after the
            // refill and not taken as the last one.
            SelectGridCell(*strGrdClasses, 0, RowOf(code));
            if (strGrdClasses->CanFocus())
                strGrdClasses->SetFocus();
        });
}

void TClassListFrame::strGrdClassesKeyPress(TObject*, char& key)
{
    WhileSelecting([&] { GridKeyPressCommon(*strGrdClasses, key, {}); });
}

void TClassListFrame::bBtnClassDelClick(TObject*)
{
    const int row = strGrdClasses->Row();
    // Row 0 is the title or the placeholder and cannot be deleted.
    if (list_ == nullptr || row < 1 || row > list_->Count() || strGrdClasses->RowCount() < 2)
        return;
    // The code is read before the deletion because the question names it. A final "?" is cut and
    // put back after the code: "Delete?" with TQOB is asked as "Delete (TQOB)?".
    const AnsiString code = list_->Strings(row - 1);
    AnsiString question = Text(TextId::FramesDeleteClass);
    if (!question.empty() && question.back() == '?')
        question.pop_back();
    if (ConfirmYesNo(question + " (" + code + ")?") != IDYES)
        return;
    list_->Delete(row - 1);
    Refill();
    MarkChanged();
}

// ------------------------------------------- classes in different currencies

#define FRAME_CLASS TFrameClassesWithDifferentCurrencies
#define FRAME_ROWS "frames/classes/ClassesWithDifferentCurrencies.def"
#include "frames/FrameOutline.h"

TFrameClassesWithDifferentCurrencies::TFrameClassesWithDifferentCurrencies(TComponent* owner)
    : TClassListFrame(owner)
{
    // The rows come first: the control pointers are null until the layout is loaded, and
    // BindControls takes them.
    LoadRows(this);
    BindControls(strGrdClasses, bBtnClassAdd, bBtnClassDel);
}

void TFrameClassesWithDifferentCurrencies::FillClassTable(TStringList* list)
{
    list_ = list;
    if (!ShowList())
    {
        // With no entries the buttons must be usable, or no first class could be added.
        SetControlsEnabled(true, bBtnAddMOEXClasses);
        return;
    }
    // Keeps the radio handlers from asking a question or changing the list while the buttons are
    // set to match it.
    filling_ = true;
    int at = 0;
    if (list_->Find(kAll, at))
    {
        RB_ALL->SetChecked(true);
        WhileSelecting([&] { strGrdClasses->FocusCell(0, 1); });
        SetControlsEnabled(false, bBtnAddMOEXClasses);
    }
    else
    {
        RB_ByList->SetChecked(true);
        SetControlsEnabled(true, bBtnAddMOEXClasses);
    }
    filling_ = false;
}

void TFrameClassesWithDifferentCurrencies::RB_ALLClick(TObject*)
{
    if (filling_ || list_ == nullptr || !RB_ALL->Checked())
        return;
    if (ConfirmAllClasses())
    {
        // The marker joins the listed classes and does not replace them, so going back to the list
        // choice brings them back.
        list_->Add(kAll);
        Refill();
        MarkChanged();
        return;
    }
    RB_ByList->SetChecked(true);
}

void TFrameClassesWithDifferentCurrencies::RB_ByListClick(TObject*)
{
    if (filling_ || list_ == nullptr || !RB_ByList->Checked())
        return;
    const int at = list_->IndexOf(kAll);
    // Only the marker is removed, and a change is marked only if it was there. The refill runs
    // either way and enables the controls again.
    if (at >= 0)
    {
        list_->Delete(at);
        MarkChanged();
    }
    Refill();
}

void TFrameClassesWithDifferentCurrencies::FrameEnter(TObject*)
{
    filling_ = false;
}

void TFrameClassesWithDifferentCurrencies::bBtnClassAddClick(TObject*)
{
    AddClass(false);
}

void TFrameClassesWithDifferentCurrencies::bBtnAddMOEXClassesClick(TObject*)
{
    if (list_ == nullptr || ReadOnly)
        return;
    TStringList codes;
    codes.SetSorted(true);
    codes.SetDuplicates(dupIgnore);
    const AnsiString text = kMoexClasses;
    for (std::size_t from = 0;;)
    {
        // The first comma is at 8, so the first piece is "AUBB_BND" and the next search starts at
        // 9. After the last comma find gives npos: the rest of the text is taken and the loop
        // ends.
        const std::size_t comma = text.find(',', from);
        const AnsiString piece = UpperCase(Trim(text.substr(from, comma == AnsiString::npos ? AnsiString::npos
                                                                                             : comma - from)));
        if (!piece.empty())
            codes.Add(piece);
        if (comma == AnsiString::npos)
            break;
        from = comma + 1;
    }
    // Codes already in the list are ignored by it, so pressing the button again adds no repeats.
    for (int i = 0; i < codes.Count(); ++i)
        list_->Add(codes.Strings(i));
    Refill();
    MarkChanged();
}

// ----------------------------------------------- class list with a radio group

#define FRAME_CLASS TFrameClassesTableWithAllRadioButton
#define FRAME_ROWS "frames/classes/ClassListWithAll.def"
#include "frames/FrameOutline.h"

TFrameClassesTableWithAllRadioButton::TFrameClassesTableWithAllRadioButton(TComponent* owner)
    : TClassListFrame(owner)
{
    LoadRows(this);
    BindCaption(LabelFrameCaption);
    BindControls(strGrdClasses, bBtnClassAdd, bBtnClassDel);
    user_ = false;
    rgrAll->SetItemIndex(kByList);
    user_ = true;
}

void TFrameClassesTableWithAllRadioButton::SetInstanceRadioTexts(const AnsiString& texts)
{
    ApplyRadioTexts(*rgrAll, texts);
}

// The marker counts only as the first entry. While user_ is false, rgrAllClick applies the choice
// without asking for confirmation.
void TFrameClassesTableWithAllRadioButton::FillClassTable(TStringList* list, bool apply)
{
    user_ = false;
    list_ = list;
    if (ShowList())
        rgrAll->SetItemIndex(list_->Strings(0) == kAll ? kAllClasses : kByList);
    else
        rgrAll->SetItemIndex(kByList);
    if (apply)
        rgrAllClick(rgrAll);
    user_ = true;
}

void TFrameClassesTableWithAllRadioButton::rgrAllClick(TObject*)
{
    if (rgrAll->ItemIndex() == kByList)
    {
        SetControlsEnabled(true, nullptr);
        // The marker is removed by clearing the list, so the user starts from an empty one; a list
        // of ordinary classes is left as it is.
        if (list_ != nullptr && list_->Count() > 0 && list_->Strings(0) == kAll)
        {
            list_->Clear();
            MarkChanged();
            FillClassTable(list_, false);
        }
        return;
    }
    if (rgrAll->ItemIndex() != kAllClasses)
        return;
    if (user_ && !ConfirmAllClasses())
    {
        rgrAll->SetItemIndex(kByList);
        return;
    }
    // A list holding just the marker is already right and marks no change. "<ALL>" with TQOB
    // beside it is cut down to "<ALL>", and the separate classes are not kept for a later return
    // to the list.
    if (list_ != nullptr && !(list_->Count() == 1 && list_->Strings(0) == kAll))
    {
        list_->Clear();
        list_->Add(kAll);
        MarkChanged();
        // FillClassTable ends by setting user_ to true. The earlier value is put back so that an
        // outer fill still in progress does not begin to ask questions.
        const bool was = user_;
        FillClassTable(list_, false);
        user_ = was;
    }
    SetControlsEnabled(false, nullptr);
}

void TFrameClassesTableWithAllRadioButton::bBtnClassAddClick(TObject*)
{
    AddClass(true);
}

} // namespace scrivel
