/*
 * Keeps the load-errors window, which registers itself so that other code finds it through
 * ErrorsOnLoadingWindow. Rows arrive singly through AddRow or together through SetRows;
 * AcceptLoadErrors then fixes the title row, shows the window modally and tells whether to go on.
 * Wrapping happens during painting: a memo breaks the text into lines, and the row's height
 * follows from their number. Arrange derives the layout from the client size.
 */
#include "dialogs/ErrorsOnLoading.h"

#include <algorithm>
#include <cmath>

#include "dialogs/Dialogs.h"
#include "resources/Texts.h"
#include "grids/ClassRows.h"
#include "grids/GridEditing.h"
#include "text/MessageSink.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Not an owner: the constructor sets it and the destructor clears it.
TformErrorsOnLoading* window = nullptr;

constexpr int kMinimumWidth = 450;
constexpr int kMinimumHeight = 250;

// The memo breaks its lines at CR LF only.
AnsiString MemoText(const AnsiString& text)
{
    AnsiString memo;
    for (const char c : text)
    {
        // "a\nb" becomes "a\r\nb". The grid's texts have had their own carriage returns turned
        // into blanks, so none is doubled.
        if (c == '\n')
            memo += '\r';
        memo += c;
    }
    return memo;
}

} // namespace

TformErrorsOnLoading* ErrorsOnLoadingWindow()
{
    return window;
}

// The tables generated here have to precede the constructor, which hands both of them to LoadForm.
#define FORM_CLASS TformErrorsOnLoading
#define FORM_FIELDS "dialogs/ErrorsOnLoadingFields.def"
#define ROWS_FILE "dialogs/ErrorsOnLoading.def"
#include "dialogs/FormPublished.h"

TformErrorsOnLoading::TformErrorsOnLoading(TComponent* owner) : TForm(owner)
{
    LoadForm(ClassRows<TformErrorsOnLoading>(), Published());
    // Set after LoadForm: if that throws, no destructor runs, and a pointer set earlier would be
    // left dangling.
    window = this;
}

TformErrorsOnLoading::~TformErrorsOnLoading()
{
    // The test matters when a newer window has registered itself: destroying the older one must
    // not clear its entry.
    if (window == this)
        window = nullptr;
}

void TformErrorsOnLoading::FormCreate(TObject*)
{
    SetBounds(Left(), Top(), 748, 604);
    // No fixed column: the number column is the first one shown.
    StringGridErrors->SetLeftCol(0);
    StringGridErrors->SetCells(0, 0, Text(TextId::LoadErrorsNumber));
    StringGridErrors->SetCells(1, 0, Text(TextId::LoadErrorsError));
    bBtnCopyToCPB->SetCaption(Text(TextId::LoadErrorsCopy));
    bBtnClose->SetCaption(Text(TextId::DialogOk));
    bBtnAbort->SetCaption(Text(TextId::DialogCancel));
    Arrange();
}

void TformErrorsOnLoading::FormShow(TObject*)
{
    Arrange();
    // Also the height of one wrapped line in the draw handler. A text height of 13 gives 15.6,
    // rounded to 16, plus 2, so 18 pixels.
    const int height = static_cast<int>(std::lround(Canvas().TextHeight("TEST") * 1.2)) + 2;
    StringGridErrors->SetDefaultRowHeight(height);
}

void TformErrorsOnLoading::FormResize(TObject*)
{
    // The window is no smaller than 450 by 250 pixels.
    if (Width() < kMinimumWidth || Height() < kMinimumHeight)
    {
        // The new size brings another resize event, which passes the test and does the layout,
        // hence the return without Arrange.
        SetBounds(Left(), Top(), std::max(Width(), kMinimumWidth), std::max(Height(), kMinimumHeight));
        return;
    }
    // The class library keeps the buttons on their edges by anchors; here
    // the layout follows the size itself.
    Arrange();
}

void TformErrorsOnLoading::Arrange()
{
    const int width = ClientWidth();
    const int height = ClientHeight();
    bBtnCopyToCPB->SetLeft(width - bBtnCopyToCPB->Width() - 4);
    const int buttonsTop = height - bBtnClose->Height() - 4;
    bBtnClose->SetTop(buttonsTop);
    // Mirrors the other button: its gap to the right edge equals bBtnClose's gap to the left. With
    // a width of 700, a left of 8 and a button 75 wide, it starts at 617 and ends at 692.
    bBtnAbort->SetBounds(width - bBtnClose->Left() - bBtnAbort->Width(), buttonsTop, bBtnAbort->Width(),
                         bBtnAbort->Height());
    const int gridTop = StringGridErrors->Top();
    // The grid ends 4 pixels above the buttons; the lower bound of 0 keeps a very low window from
    // giving a negative height.
    StringGridErrors->SetBounds(StringGridErrors->Left(), gridTop, width - 2, std::max(buttonsTop - 4 - gridTop, 0));
    // The message column takes what the number column leaves, less 15 pixels, but at least 20.
    StringGridErrors->SetColWidths(
        1, std::max(width - StringGridErrors->Left() - StringGridErrors->ColWidths(0) - 15, 20));
}

void TformErrorsOnLoading::StringGridErrorsDrawCell(TObject*, int col, int row, TRect rect, TGridDrawState)
{
    // The title row and the number column keep the grid's own drawing.
    if (col != 1 || row < 1)
        return;
    TStringGrid& grid = *StringGridErrors;
    TCanvas& canvas = grid.Canvas();
    rect = TRect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
    canvas.Brush().SetColor(clWindow);
    canvas.Font().SetColor(clWindowText);
    canvas.FillRect(rect);
    // The memo serves as the line breaker: its width is set before its text is read back as lines,
    // and must stay positive.
    MemoForWordWrap->SetWidth(std::max(rect.Width() - 5, 1));
    MemoForWordWrap->SetText(MemoText(grid.Cells(col, row)));
    TStrings& lines = MemoForWordWrap->Lines();
    const int lineHeight = grid.DefaultRowHeight();
    const int height = std::max(lines.Count(), 1) * lineHeight;
    // Changing a height makes the grid paint again, so an unconditional call here would repaint
    // without end. Three lines of 18 pixels give 54; an empty text still counts as one line.
    if (grid.RowHeights(row) != height)
        grid.SetRowHeights(row, height);
    for (int i = 0; i < lines.Count(); ++i)
        canvas.TextOut(rect.Left, rect.Top + i * lineHeight, lines.Strings(i));
}

void TformErrorsOnLoading::StringGridErrorsMouseWheelDown(TObject*, TShiftState, TPoint, bool& handled)
{
    TStringGrid& grid = *StringGridErrors;
    if (grid.TopRow() + 1 < grid.RowCount())
        grid.SetTopRow(grid.TopRow() + 1);
    // Set at the ends of the list as well, so that the grid's default wheel scrolling does not run
    // on top of this one-row step.
    handled = true;
}

void TformErrorsOnLoading::StringGridErrorsMouseWheelUp(TObject*, TShiftState, TPoint, bool& handled)
{
    TStringGrid& grid = *StringGridErrors;
    if (grid.TopRow() > grid.FixedRows())
        grid.SetTopRow(grid.TopRow() - 1);
    handled = true;
}

void TformErrorsOnLoading::bBtnCopyToCPBClick(TObject*)
{
    CopyGridToClipboard(*StringGridErrors, false);
}

void TformErrorsOnLoading::ResetRows()
{
    // Comes first because AcceptLoadErrors may have fixed the title row, and a grid needs more
    // rows than it has fixed ones.
    StringGridErrors->SetFixedRows(0);
    StringGridErrors->SetRowCount(1);
}

void TformErrorsOnLoading::AddRow(const AnsiString& text)
{
    TStringGrid& grid = *StringGridErrors;
    // With the titles in row 0, the old row count is both the new row's index and its number: the
    // first message gets row 1 and "1".
    const int row = grid.RowCount();
    grid.SetRowCount(row + 1);
    grid.SetCells(0, row, IntToStr(row));
    grid.SetCells(1, row, LoadErrorRowText(text));
}

void TformErrorsOnLoading::SetRows(std::vector<AnsiString> rows)
{
    ResetRows();
    if (rows.empty())
        return;
    TStringGrid& grid = *StringGridErrors;
    // The grid is sized once, then both columns are filled from row 1 down. The texts are
    // converted in place and moved, so the vector holds nothing useful afterwards.
    grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    std::vector<AnsiString> numbers;
    numbers.reserve(rows.size());
    for (std::size_t row = 1; row <= rows.size(); ++row)
        numbers.push_back(IntToStr(static_cast<int>(row)));
    for (AnsiString& text : rows)
        MakeLoadErrorRowText(text);
    grid.SetColumnCells(0, 1, std::move(numbers));
    grid.SetColumnCells(1, 1, std::move(rows));
}

bool AcceptLoadErrors(const AnsiString& library)
{
    TformErrorsOnLoading* errors = ErrorsOnLoadingWindow();
    // A single row is the title alone, so there is nothing to show. Past this test there are at
    // least two rows, which fixing one requires.
    if (errors == nullptr || errors->StringGridErrors->RowCount() < 2)
        return true;
    errors->StringGridErrors->SetFixedRows(1);
    errors->SetCaption(StringReplace(Text(TextId::LoadErrorsCaption), "%1", library, rfReplaceAll));
    FitGridColumnWidths(*errors->StringGridErrors, 1);
    // mrCancel is 2, the answer for going on, although the button that gives it is captioned OK.
    return errors->ShowModal() == mrCancel;
}

bool AcceptLoadErrors(const AnsiString& library, std::vector<AnsiString> rows)
{
    TformErrorsOnLoading* errors = ErrorsOnLoadingWindow();
    try
    {
        if (errors == nullptr)
        {
            for (const AnsiString& row : rows)
                ShowMessage(row);
            return true;
        }
        errors->SetRows(std::move(rows));
        return AcceptLoadErrors(library);
    }
    catch (...)
    {
        // Also catches what the modal window throws. The answer is true, so a failure to show the
        // messages does not stop the load.
        ShowMessage(Text(TextId::SectionReadError));
        return true;
    }
}

} // namespace scrivel
