/*
 * Runs one modal search dialog over either a field of the records in a list or a column of a grid.
 * A setup method stores the target, resets the dialog and makes the first search; calling
 * SearchList again continues from the last match, and passes to SearchGrid when the target is a
 * grid. The answer is the index found, or -1 when the dialog is closed or there is no target. The
 * target is kept by pointer, so it must outlive these repeated calls.
 */
#include "dialogs/Searching.h"

#include "dialogs/Dialogs.h"
#include "resources/Texts.h"
#include "grids/ClassRows.h"
#include "grids/GridEditing.h"

using namespace vcl;

namespace scrivel
{
namespace
{

TformSearching* instance = nullptr;

enum TDirection
{
    // The values are item indexes of rGrpDirection, so they have to follow the order of its items.
    dirForward = 0,
    dirBackward = 1,
};

} // namespace

TformSearching* SearchingDialog()
{
    return instance;
}

#define FORM_CLASS TformSearching
#define FORM_FIELDS "dialogs/SearchingFields.def"
#define ROWS_FILE "dialogs/Searching.def"
#include "dialogs/FormPublished.h"

TformSearching::TformSearching(TComponent* owner) : TForm(owner)
{
    LoadForm(ClassRows<TformSearching>(), Published());
    instance = this;
}

TformSearching::~TformSearching()
{
    // Leaves a dialog made later registered when an earlier one is destroyed.
    if (instance == this)
        instance = nullptr;
}

void TformSearching::FormCreate(TObject*)
{
    bBtnSearch->SetHint(Text(TextId::SearchButtonHint));
    bBtnClose->SetHint(Text(TextId::SearchCloseHint));
}

void TformSearching::FormShow(TObject*)
{
    // Focusing a control that cannot take the focus raises an error in the class library.
    if (edtValue->CanFocus())
        edtValue->SetFocus();
}

void TformSearching::Prepare(const AnsiString& title)
{
    // Stands before the first record, so that a forward search includes record 0.
    position_ = -1;
    bBtnSearch->SetCaption(Text(TextId::SearchStart));
    rGrpDirection->SetItemIndex(dirForward);
    SetCaption(title.empty() ? Text(TextId::SearchValue) : Text(TextId::SearchByTitle) + "\"" + title + "\"");
}

int TformSearching::SetupListSearch(TList& list, const TRecordField& field, const TSearchValue& start,
                                    const AnsiString& title)
{
    // Refused before any member changes, so an earlier target remains usable.
    if (!field)
    {
        ShowMessage(Text(TextId::SearchNoField));
        return -1;
    }
    list_ = &list;
    field_ = field;
    // The kind of value held here, text or integer, decides how SearchList reads the edit on every
    // later call.
    value_ = start;
    grid_ = nullptr;
    Prepare(title);
    if (const auto* text = std::get_if<AnsiString>(&value_))
    {
        // An empty start brings back the text last searched for; a given one takes precedence.
        edtValue->SetText(text->empty() ? lastText_ : *text);
        rGrpSearchType->SetEnabled(true);
        rGrpSearchType->SetItemIndex(stSubstring);
    }
    else
    {
        // Zero counts as nothing remembered and leaves the edit empty.
        edtValue->SetText(lastInteger_ == 0 ? AnsiString() : IntToStr(lastInteger_));
        rGrpSearchType->SetItemIndex(stExact);
        rGrpSearchType->SetEnabled(false);
    }
    return SearchList();
}

int TformSearching::SearchList()
{
    if (grid_ != nullptr)
        return SearchGrid();
    if (list_ == nullptr || !field_)
        return -1;
    for (;;)
    {
        if (ShowModal() != mrOk)
            return -1;
        // Changed before the search runs, so the button offers the next search even after a miss.
        bBtnSearch->SetCaption(Text(TextId::SearchNext));
        AnsiString value;
        int type = stExact;
        if (std::holds_alternative<AnsiString>(value_))
        {
            value = edtValue->Text();
            lastText_ = value;
            value_ = value;
            // An index of -1 means that no type is selected and falls back to a substring search.
            // Integers keep the exact type set above.
            type = rGrpSearchType->ItemIndex() < 0 ? stSubstring : rGrpSearchType->ItemIndex();
        }
        else
        {
            // A text that is no integer, an empty one included, is searched for as 0.
            lastInteger_ = StrToIntDef(Trim(edtValue->Text()), 0);
            value_ = lastInteger_;
            value = IntToStr(lastInteger_);
        }
        const bool forward = rGrpDirection->ItemIndex() != dirBackward;
        // A backward search that has no match yet starts one past the last record: with 5 records,
        // at 5.
        if (position_ == -1 && !forward)
            position_ = list_->Count();
        const int found = forward ? SearchListByField(*list_, field_, value, position_, list_->Count() - 1, type,
                                                      false, true)
                                  : SearchListByField(*list_, field_, value, position_, 0, type, false, false);
        if (found < 0)
        {
            ShowMessage(Text(TextId::SearchNotFound));
            continue;
        }
        // Kept for the next call, which goes on from this match in whichever direction is then
        // chosen.
        position_ = found;
        return found;
    }
}

int TformSearching::SetupGridSearch(TStringGrid* grid, int col, const AnsiString& start, const AnsiString& title)
{
    if (grid == nullptr)
    {
        ShowMessage(Text(TextId::SearchNoGrid));
        return -1;
    }
    // Dropping the list target leaves the grid as the only one, just as SetupListSearch clears the
    // grid.
    list_ = nullptr;
    field_ = nullptr;
    grid_ = grid;
    col_ = col;
    // Unlike in the list search, an empty start also replaces the remembered text.
    lastText_ = start;
    Prepare(title);
    // Has to follow Prepare, which sets -1. With one fixed row this gives 0, so a forward search
    // begins below the titles.
    position_ = grid->FixedRows() - 1;
    matched_ = false;
    edtValue->SetText(start);
    rGrpSearchType->SetItemIndex(stSubstring);
    rGrpSearchType->SetEnabled(false);
    return SearchGrid();
}

int TformSearching::SearchGrid()
{
    for (;;)
    {
        if (ShowModal() != mrOk)
            return -1;
        bBtnSearch->SetCaption(Text(TextId::SearchNext));
        const AnsiString text = edtValue->Text();
        lastText_ = text;
        const bool forward = rGrpDirection->ItemIndex() != dirBackward;
        // A backward search before any match starts below the last row,
        // also when the position stands on a fixed row.
        if (!matched_ && !forward)
            position_ = grid_->RowCount();
        const int found = forward ? SearchGridColumn(*grid_, col_, text, position_, grid_->RowCount() - 1, false, true)
                                  : SearchGridColumn(*grid_, col_, text, position_, 0, false, false);
        if (found < 0)
        {
            ShowMessage(Text(TextId::SearchNotFound));
            continue;
        }
        position_ = found;
        // From now on a backward search starts at the match: after a hit in row 7 it goes up from
        // there, not from the bottom.
        matched_ = true;
        return found;
    }
}

} // namespace scrivel
