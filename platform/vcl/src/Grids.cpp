// The string grid, its in-place editor and its read view.
#include "vcl/Grids.h"

#include <algorithm>

#include "VisualInternal.h"
#include "vcl/GridView.h"
#include "win32ui/Presenter.h"

namespace vcl
{
namespace
{

// Holds a grid of texts and objects, moves a current cell through it, edits that cell in a child
// edit control and records how each cell is drawn. Keys, clicks and the wheel end in FocusCell,
// which asks OnSelectCell, closes the editor, scrolls the cell into view and announces the change.
// The editor offers its keys to the grid and hands over its text at each change, so closing it has
// nothing left to save. Handlers may destroy the grid, so code that goes on after an event checks
// AliveToken first. GridReader gives read access to a grid found by its window handle.
constexpr const char* kGridClass = "TStringGrid";

// Runs while the base constructor's arguments are built, so the window class is registered before
// a window of it can be created. CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, on which
// the editor opens.
TCreateParams GridParams()
{
    RegisterLibraryClass(kGridClass, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TCreateParams{kGridClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE,
                         clWindow};
}

} // namespace

// -------------------------------------------------------- in-place edit

TInplaceEdit::TInplaceEdit(TStringGrid& grid)
    : TCustomEdit(&grid, TCreateParams{"Edit", WS_CHILD | ES_AUTOHSCROLL, 0, clWindow}), grid_(grid)
{
}

LRESULT TInplaceEdit::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Claims all keys, so that Tab, Enter, Esc and the arrows reach the editor and not the
    // dialog's keyboard handling. EditorKeyDown then decides what each does.
    if (msg == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
    return TCustomEdit::WndProc(msg, wParam, lParam);
}

// The edit's own handlers see the key first and the grid only if they let it pass. False means the
// key is used up. Since key is a reference, the grid sees it as the edit's handlers left it.
bool TInplaceEdit::DoKeyDown(WORD& key, TShiftState shift)
{
    return TCustomEdit::DoKeyDown(key, shift) && grid_.EditorKeyDown(key, shift);
}

bool TInplaceEdit::DoKeyPress(char& key)
{
    return TCustomEdit::DoKeyPress(key) && grid_.EditorKeyPress(key);
}

void TInplaceEdit::Change()
{
    TCustomEdit::Change();
    grid_.EditorChanged(GetText());
}

// ----------------------------------------------------------------- grid

TStringGrid::TStringGrid(TComponent* owner) : TCustomControl(owner, GridParams())
{
    UpdateScrollBars();
}

TStringGrid::~TStringGrid()
{
    // The editor is a child: the container frees it.
    editor_ = nullptr;
}

// Tells watchers of the window that its state changed; without a window there is nobody to tell.
void TStringGrid::Changed()
{
    if (Handle() != nullptr)
        win32ui::NotifyChange(Handle(), win32ui::Change::State);
}

// Keeps at least one row below the fixed ones: with one fixed row, a count of 0 becomes 2. The
// current and top rows are pulled back inside without asking OnSelectCell. Stored texts are not
// erased, so rows cut off here show their old texts if the count grows again.
void TStringGrid::SetRowCount(int count)
{
    rowCount_ = std::max(count, fixedRows_ + 1);
    if (row_ >= rowCount_)
        row_ = rowCount_ - 1;
    if (topRow_ >= rowCount_)
        topRow_ = std::max(fixedRows_, rowCount_ - 1);
    UpdateScrollBars();
    Changed();
}

// Same rules as SetRowCount, for columns.
void TStringGrid::SetColCount(int count)
{
    colCount_ = std::max(count, fixedCols_ + 1);
    if (col_ >= colCount_)
        col_ = colCount_ - 1;
    if (leftCol_ >= colCount_)
        leftCol_ = std::max(fixedCols_, colCount_ - 1);
    UpdateScrollBars();
    Changed();
}

void TStringGrid::SetFixedRows(int count)
{
    // The count must leave a scrollable row, so 5 rows accept 0 to 4 fixed ones. When both numbers
    // grow, set the row count first or this throws.
    if (count < 0 || count >= rowCount_)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    fixedRows_ = count;
    // The current cell and the top row never lie among the fixed rows; both move down if the fixed
    // part now covers them.
    row_ = std::max(row_, fixedRows_);
    topRow_ = std::max(topRow_, fixedRows_);
    UpdateScrollBars();
    Changed();
}

void TStringGrid::SetFixedCols(int count)
{
    if (count < 0 || count >= colCount_)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    fixedCols_ = count;
    col_ = std::max(col_, fixedCols_);
    leftCol_ = std::max(leftCol_, fixedCols_);
    UpdateScrollBars();
    Changed();
}

// Looks a cell up without creating it; nullptr means it was never stored. Negative positions live
// in a map of their own because they cannot index the vectors.
const TStringGrid::Cell* TStringGrid::FindCell(int col, int row) const
{
    if (col < 0 || row < 0)
    {
        auto it = outside_.find({col, row});
        return it == outside_.end() ? nullptr : &it->second;
    }
    if (static_cast<std::size_t>(col) >= columns_.size())
        return nullptr;
    const std::vector<Cell>& column = columns_[static_cast<std::size_t>(col)];
    return static_cast<std::size_t>(row) < column.size() ? &column[static_cast<std::size_t>(row)] : nullptr;
}

// Creates the cell if needed, growing only the column concerned. The counts are not checked, so a
// cell past the last row or column is stored but not shown. The reference is good only until that
// column grows again.
TStringGrid::Cell& TStringGrid::CellAt(int col, int row)
{
    if (col < 0 || row < 0)
        return outside_[{col, row}];
    if (static_cast<std::size_t>(col) >= columns_.size())
        columns_.resize(static_cast<std::size_t>(col) + 1);
    std::vector<Cell>& column = columns_[static_cast<std::size_t>(col)];
    if (static_cast<std::size_t>(row) >= column.size())
        column.resize(static_cast<std::size_t>(row) + 1);
    return column[static_cast<std::size_t>(row)];
}

AnsiString TStringGrid::Cells(int col, int row) const
{
    const Cell* cell = FindCell(col, row);
    return cell == nullptr ? AnsiString() : cell->text;
}

void TStringGrid::SetCells(int col, int row, const AnsiString& text)
{
    CellAt(col, row).text = text;
    // The open editor of that cell shows the new text.
    if (editorShown_ && editor_ != nullptr && col == col_ && row == row_ && editor_->GetText() != text)
    {
        // Setting the edit's text raises its change event. The flag makes EditorChanged ignore it,
        // so OnSetEditText is not raised for a text set by the program.
        placingEditor_ = true;
        SetWindowTextA(editor_->Handle(), text.c_str());
        placingEditor_ = false;
    }
    Changed();
}

TObject* TStringGrid::Objects(int col, int row) const
{
    const Cell* cell = FindCell(col, row);
    return cell == nullptr ? nullptr : cell->object;
}

// Keeps the object beside the cell's text, growing the storage as SetCells does, but sends no
// change notice.
void TStringGrid::SetObjects(int col, int row, TObject* object)
{
    CellAt(col, row).object = object;
}

// Fills a run of cells downwards with one resize and one change notice, where SetCells would send
// a notice per cell. Three texts from row 1 need a column of 4 cells and fill rows 1 to 3. The row
// count is not raised.
void TStringGrid::SetColumnCells(int col, int fromRow, std::vector<AnsiString> texts)
{
    if (texts.empty())
        return;
    if (col < 0 || fromRow < 0)
    {
        // A negative position belongs to the separate map, so these go one by one; a run from row
        // -1 crosses from the map into the column.
        for (std::size_t i = 0; i < texts.size(); ++i)
            SetCells(col, fromRow + static_cast<int>(i), texts[i]);
        return;
    }
    if (static_cast<std::size_t>(col) >= columns_.size())
        columns_.resize(static_cast<std::size_t>(col) + 1);
    std::vector<Cell>& column = columns_[static_cast<std::size_t>(col)];
    const std::size_t from = static_cast<std::size_t>(fromRow);
    if (column.size() < from + texts.size())
        column.resize(from + texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        column[from + i].text = std::move(texts[i]);
    // The open editor of a cell among them shows its new text.
    if (editorShown_ && editor_ != nullptr && col == col_ && row_ >= fromRow &&
        static_cast<std::size_t>(row_) < from + texts.size())
    {
        const AnsiString& text = column[static_cast<std::size_t>(row_)].text;
        if (editor_->GetText() != text)
        {
            placingEditor_ = true;
            SetWindowTextA(editor_->Handle(), text.c_str());
            placingEditor_ = false;
        }
    }
    Changed();
}

// Measures all rows, fixed ones included, with one device context rather than one per text as
// TextWidth would take. The result is bare text width without a margin, and 0 for an empty column.
int TStringGrid::WidestColumnText(int col, TCanvas& canvas) const
{
    int widest = 0;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, canvas.Font().Handle());
    for (int r = 0; r < rowCount_; ++r)
    {
        const Cell* cell = FindCell(col, r);
        if (cell == nullptr || cell->text.empty())
            continue;
        SIZE size{};
        GetTextExtentPoint32A(dc, cell->text.c_str(), static_cast<int>(cell->text.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return widest;
}

std::vector<AnsiString> TStringGrid::RowTexts(int row) const
{
    std::vector<AnsiString> texts;
    for (int c = 0; c < colCount_; ++c)
        texts.push_back(Cells(c, row));
    return texts;
}

// Makes a cell current after clamping it into the scrollable part. False means that the handler
// refused, chose another cell itself or destroyed the grid. True is also returned when the cell
// was current already.
bool TStringGrid::FocusCell(int col, int row)
{
    // clamp needs its lower bound not above the upper one; SetColCount and SetFixedCols, like
    // their row counterparts, keep the fixed count below the total.
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    // A FocusCell called from inside the handler raises the serial again. If this call took 5 and
    // the nested one 6, the test after the event fails and the nested choice is kept.
    const unsigned serial = ++selectSerial_;
    bool can = true;
    if (OnSelectCell)
    {
        auto alive = AliveToken();
        OnSelectCell(this, col, row, can);
        if (!*alive)
            return false;
        // The handler selected another cell itself: that choice stands.
        if (serial != selectSerial_)
            return false;
    }
    if (!can)
        return false;
    const bool moved = col != col_ || row != row_;
    // Closed while col_ and row_ still name the old cell, because the editor always writes to the
    // current cell.
    if (moved && editorShown_)
        HideEditor();
    col_ = col;
    row_ = row;
    ScrollIntoView(col, row);
    // Only a grid that has the focus reopens the editor, as ShowEditor takes the focus and would
    // otherwise pull it from another control.
    if (options_ & goAlwaysShowEditor && options_ & goEditing && Focused())
        ShowEditor(nullptr);
    Changed();
    return true;
}

// With goRowSelect the selection spans the scrollable columns of the current row; otherwise it is
// the current cell alone. The right and bottom edges are inclusive.
TGridRect TStringGrid::Selection() const
{
    if (options_ & goRowSelect)
        return TGridRect{fixedCols_, row_, colCount_ - 1, row_};
    return TGridRect{col_, row_, col_, row_};
}

void TStringGrid::SetOptions(TGridOptions options)
{
    options_ = options;
    if (!(options_ & goEditing) && editorShown_)
        HideEditor();
    Changed();
}

bool TStringGrid::EditorMode() const
{
    return editorShown_;
}

// Opening needs goEditing and is refused with goRowSelect, where no single cell is selected.
// Closing is always allowed.
void TStringGrid::SetEditorMode(bool on)
{
    if (on && (options_ & goEditing) && !(options_ & goRowSelect))
        ShowEditor(nullptr);
    else if (!on && editorShown_)
        HideEditor();
}

// Opens the editor on the current cell, creating it at first use and reusing it later. A given
// initial text replaces the cell's and is stored as if it had been typed.
void TStringGrid::ShowEditor(const AnsiString* initial)
{
    if (editor_ == nullptr)
    {
        editor_ = new TInplaceEdit(*this);
        editor_->SetName("InplaceEdit");
        editor_->SetVisible(false);
        editor_->SetParent(this);
    }
    AnsiString text = Cells(col_, row_);
    if (OnGetEditText)
    {
        auto alive = AliveToken();
        OnGetEditText(this, col_, row_, text);
        if (!*alive)
            return;
    }
    // Esc restores what the cell holds, not what OnGetEditText put in the editor: the handler may
    // show a different form of the text.
    editorOriginal_ = Cells(col_, row_);
    placingEditor_ = true;
    SetWindowTextA(editor_->Handle(), (initial != nullptr ? *initial : text).c_str());
    placingEditor_ = false;
    editorShown_ = true;
    PlaceEditor();
    editor_->SetVisible(true);
    // Selects the whole text, so the first character typed replaces it.
    SendMessageA(editor_->Handle(), EM_SETSEL, 0, -1);
    // Moving the focus can run exit and enter handlers, and one of them may destroy the grid.
    auto alive = AliveToken();
    editor_->SetFocus();
    if (!*alive)
        return;
    if (initial != nullptr)
        EditorChanged(*initial);
    Changed();
}

void TStringGrid::HideEditor()
{
    if (!editorShown_)
        return;
    // Cleared first, so that a nested call returns at once and late change events of the edit are
    // ignored.
    editorShown_ = false;
    // Must be read before the editor is hidden, while it can still have the focus; afterwards the
    // grid would not know to take the focus back.
    const bool hadFocus = editor_ != nullptr && editor_->Focused();
    if (editor_ != nullptr)
        editor_->SetVisible(false);
    if (hadFocus)
        SetFocus();
    Changed();
}

// CellRect is empty for a cell scrolled out of view, so the editor shrinks to nothing but stays
// open, and gets its size back when the cell returns.
void TStringGrid::PlaceEditor()
{
    if (editor_ == nullptr)
        return;
    TRect r = CellRect(col_, row_);
    editor_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

// Stores each change of the edit in the cell at once and then raises OnSetEditText. Texts set by
// the program are skipped through placingEditor_.
void TStringGrid::EditorChanged(const AnsiString& text)
{
    if (placingEditor_ || !editorShown_)
        return;
    // Copied first, so the event names the cell that was written even if the current cell moves in
    // between.
    const int col = col_, row = row_;
    CellAt(col, row).text = text;
    Changed();
    OnSetEditText(this, col, row, text);
}

// Offers a key of the editor to the grid's key handlers, then handles those that end editing or
// move the cell. False means the key is used up; true leaves it to the edit.
bool TStringGrid::EditorKeyDown(WORD& key, TShiftState shift)
{
    // Noted before the handler runs, since a handler may change key through the reference.
    const bool escape = key == VK_ESCAPE;
    auto alive = AliveToken();
    if (!DoKeyDown(key, shift))
    {
        // Esc taken by the grid's own handler (which chose what the cell
        // holds) still closes the editor: the next Esc is the form's, and
        // cancels it.
        if (escape && *alive && editorShown_)
            HideEditor();
        return false;
    }
    switch (key)
    {
    case VK_ESCAPE:
    {
        // Back to the text the cell had when the editor opened.
        const AnsiString original = editorOriginal_;
        // The restored text is set with events off; OnSetEditText is then raised by hand, and only
        // if the cell really differed from the original.
        placingEditor_ = true;
        SetWindowTextA(editor_->Handle(), original.c_str());
        placingEditor_ = false;
        if (Cells(col_, row_) != original)
        {
            CellAt(col_, row_).text = original;
            OnSetEditText(this, col_, row_, original);
        }
        if (*alive)
            HideEditor();
        return false;
    }
    case VK_RETURN:
        // The cell already has the text from EditorChanged, so closing is enough.
        HideEditor();
        return false;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        // The move closes the editor and gives the grid the focus back. With goAlwaysShowEditor,
        // FocusCell therefore opens it again on the new cell.
        MoveBy(0, key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -VisibleRowCount() : VisibleRowCount());
        return false;
    case VK_TAB:
        if (options_ & goTabs)
        {
            MoveBy((shift & ssShift) ? -1 : 1, 0);
            return false;
        }
        {
            // Without goTabs Tab is the form's, as on the grid itself: the
            // editor closes on the text typed (the cell has it already) and
            // the focus goes on to the next control. The editor wants every
            // key, so the grid passes it once the editor has given the focus
            // back.
            auto alive = AliveToken();
            HideEditor();
            if (*alive)
                PassDialogKey(key, 0);
            return false;
        }
    default:
        // Left, Right, Home, End and the rest stay with the edit, where they move the caret.
        return true;
    }
}

bool TStringGrid::EditorKeyPress(char& key)
{
    // The handler may replace the character, so the test below reads key after the call.
    if (!DoKeyPress(key))
        return false;
    // Enter and Esc were handled as keys; the edit would only beep.
    return key != '\r' && key != 27;
}

// FocusCell clamps the target, so a move past an edge stops at the edge. Tab in the last column
// stays there and does not go on to the next row.
void TStringGrid::MoveBy(int dcol, int drow)
{
    FocusCell(col_ + dcol, row_ + drow);
}

// The map holds only columns with a width of their own; the others follow the default.
int TStringGrid::ColWidths(int col) const
{
    auto it = colWidths_.find(col);
    return it == colWidths_.end() ? defaultColWidth_ : it->second;
}

void TStringGrid::SetColWidths(int col, int width)
{
    // Width 0 is allowed and hides the column: its rectangle is empty, so DrawCell records
    // nothing. Its grid line still counts in ColLeft.
    colWidths_[col] = std::max(0, width);
    UpdateScrollBars();
    if (editorShown_)
        PlaceEditor();
    Changed();
}

int TStringGrid::RowHeights(int row) const
{
    auto it = rowHeights_.find(row);
    return it == rowHeights_.end() ? defaultRowHeight_ : it->second;
}

void TStringGrid::SetRowHeights(int row, int height)
{
    rowHeights_[row] = std::max(0, height);
    UpdateScrollBars();
    if (editorShown_)
        PlaceEditor();
    Changed();
}

// Also discards the widths set for single columns, so set the default first and the exceptions
// after it.
void TStringGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = width;
    colWidths_.clear();
    UpdateScrollBars();
    Changed();
}

// Discards the heights of single rows in the same way.
void TStringGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    rowHeights_.clear();
    UpdateScrollBars();
    Changed();
}

void TStringGrid::SetGridLineWidth(int width)
{
    gridLineWidth_ = std::max(0, width);
    Changed();
}

// x of a column's left edge: the fixed columns, then the scrolled ones.
int TStringGrid::ColLeft(int col) const
{
    int x = 0;
    if (col < fixedCols_)
    {
        for (int c = 0; c < col; ++c)
            x += ColWidths(c) + gridLineWidth_;
        return x;
    }
    for (int c = 0; c < fixedCols_; ++c)
        x += ColWidths(c) + gridLineWidth_;
    // A column scrolled away to the left has no place; CellRect takes the -1 as not visible.
    if (col < leftCol_)
        return -1;
    // With one fixed column of 64, lines of 1 and leftCol_ 3, column 3 starts at 65; if it is 50
    // wide, column 4 starts at 65 + 51 = 116.
    for (int c = leftCol_; c < col; ++c)
        x += ColWidths(c) + gridLineWidth_;
    return x;
}

// Works for rows as ColLeft does for columns, with -1 for a row scrolled off the top.
int TStringGrid::RowTop(int row) const
{
    int y = 0;
    if (row < fixedRows_)
    {
        for (int r = 0; r < row; ++r)
            y += RowHeights(r) + gridLineWidth_;
        return y;
    }
    for (int r = 0; r < fixedRows_; ++r)
        y += RowHeights(r) + gridLineWidth_;
    if (row < topRow_)
        return -1;
    for (int r = topRow_; r < row; ++r)
        y += RowHeights(r) + gridLineWidth_;
    return y;
}

// Gives the cell's rectangle without its grid line, cut at the client area's right and bottom
// edges. It is empty for a position outside the counts, scrolled away or beyond the client area.
TRect TStringGrid::CellRect(int col, int row) const
{
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
        return TRect();
    const int x = ColLeft(col), y = RowTop(row);
    const TRect client = ClientRect();
    if (x < 0 || y < 0 || x >= client.Right || y >= client.Bottom)
        return TRect();
    return TRect(x, y, std::min(x + ColWidths(col), client.Right), std::min(y + RowHeights(row), client.Bottom));
}

// Finds the column first and then the row. On a miss it returns false, but one of col and row may
// still be set, so callers must check the result.
bool TStringGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    col = row = -1;
    for (int c = 0; c < colCount_; ++c)
    {
        // A column's rectangle needs a row that is in view, or it comes back empty: row 0 serves
        // fixed columns, the top scrolled row the others.
        const TRect r = CellRect(c, c < fixedCols_ ? 0 : std::max(fixedRows_, topRow_));
        // Uses the full width plus the line, so a click on a grid line counts for the cell to its
        // left; for rows, the line counts for the cell above.
        if (r.Width() > 0 && x >= r.Left && x < r.Left + ColWidths(c) + gridLineWidth_)
        {
            col = c;
            break;
        }
    }
    for (int rr = 0; rr < rowCount_; ++rr)
    {
        const TRect r = CellRect(col < 0 ? 0 : col, rr);
        if (r.Height() > 0 && y >= r.Top && y < r.Top + RowHeights(rr) + gridLineWidth_)
        {
            row = rr;
            break;
        }
    }
    return col >= 0 && row >= 0;
}

// Counts rows that fit completely from the top row on. The line below the last one need not fit:
// rows of 24 with lines of 1 and a height of 100 give 4, as they take 99. It can be 0 if the first
// row is too tall, so callers that need a step use at least 1.
int TStringGrid::VisibleRowCount() const
{
    const int height = ClientHeight();
    int y = 0;
    for (int r = 0; r < fixedRows_; ++r)
        y += RowHeights(r) + gridLineWidth_;
    int n = 0;
    for (int r = topRow_; r < rowCount_; ++r)
    {
        y += RowHeights(r);
        if (y > height)
            break;
        y += gridLineWidth_;
        ++n;
    }
    return n;
}

// Same count for columns, from the left column on.
int TStringGrid::VisibleColCount() const
{
    const int width = ClientWidth();
    int x = 0;
    for (int c = 0; c < fixedCols_; ++c)
        x += ColWidths(c) + gridLineWidth_;
    int n = 0;
    for (int c = leftCol_; c < colCount_; ++c)
    {
        x += ColWidths(c);
        if (x > width)
            break;
        x += gridLineWidth_;
        ++n;
    }
    return n;
}

namespace
{

// Set while the code moves the top row or left column on purpose: that
// place stays until the grid's size or its rows and columns change, as in
// the class library.
thread_local bool t_movingTopLeft = false;

// Setting a bar can show or hide it, which resizes the client area and brings WM_SIZE and a nested
// UpdateScrollBars. The flag stops both calls from pulling the place back, and the destructor
// clears it on every way out.
struct MovingTopLeft
{
    MovingTopLeft() { t_movingTopLeft = true; }
    ~MovingTopLeft() { t_movingTopLeft = false; }
};

} // namespace

void TStringGrid::SetTopRow(int row)
{
    // Allows any scrollable row up to the very last, further than the scroll bar goes, since
    // OnScroll applies its own limit.
    row = std::clamp(row, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    if (row == topRow_)
        return;
    topRow_ = row;
    {
        // The scope ends before the editor is placed and the event is raised, so a handler that
        // changes the counts gets the usual correction.
        const MovingTopLeft moving;
        UpdateScrollBars();
    }
    if (editorShown_)
        PlaceEditor();
    Changed();
    OnTopLeftChanged(this);
}

void TStringGrid::SetLeftCol(int col)
{
    col = std::clamp(col, fixedCols_, std::max(fixedCols_, colCount_ - 1));
    if (col == leftCol_)
        return;
    leftCol_ = col;
    {
        const MovingTopLeft moving;
        UpdateScrollBars();
    }
    if (editorShown_)
        PlaceEditor();
    Changed();
    OnTopLeftChanged(this);
}

// Scrolls by the least needed. A cell before the first visible one becomes the first; one past the
// end becomes the last.
void TStringGrid::ScrollIntoView(int col, int row)
{
    if (row < topRow_)
        SetTopRow(row);
    else
    {
        const int visible = std::max(1, VisibleRowCount());
        // With top row 5 and 4 visible rows, row 12 gives top row 9, which shows 9 to 12. If no
        // row fits completely, the minimum of 1 makes the wanted row the top one.
        if (row >= topRow_ + visible)
            SetTopRow(row - visible + 1);
    }
    if (col < leftCol_)
        SetLeftCol(col);
    else
    {
        const int visible = std::max(1, VisibleColCount());
        if (col >= leftCol_ + visible)
            SetLeftCol(col - visible + 1);
    }
}

namespace
{

// The last top row and left column that still fill the client area with the
// rows or columns up to the end: scrolled further, the grid would hide rows
// or columns that fit.
int MaxTopRow(const TStringGrid& g)
{
    int room = g.ClientHeight();
    for (int r = 0; r < g.FixedRows(); ++r)
        room -= g.RowHeights(r) + g.GridLineWidth();
    int row = g.RowCount();
    // Takes rows from the end while they fit. Height 100, one fixed row and 10 rows of 24 with
    // lines of 1: the room goes 75, 50, 25, 0, so rows 7, 8 and 9 fit and the answer is 7.
    while (row > g.FixedRows() && room >= g.RowHeights(row - 1))
    {
        room -= g.RowHeights(row - 1) + g.GridLineWidth();
        --row;
    }
    // If not even the last row fits, the loop leaves row at the row count, one past the end; this
    // brings it back to the last row.
    return std::min(std::max(g.FixedRows(), row), std::max(g.FixedRows(), g.RowCount() - 1));
}

// The column counterpart of MaxTopRow, by widths.
int MaxLeftCol(const TStringGrid& g)
{
    int room = g.ClientWidth();
    for (int c = 0; c < g.FixedCols(); ++c)
        room -= g.ColWidths(c) + g.GridLineWidth();
    int col = g.ColCount();
    while (col > g.FixedCols() && room >= g.ColWidths(col - 1))
    {
        room -= g.ColWidths(col - 1) + g.GridLineWidth();
        --col;
    }
    return std::min(std::max(g.FixedCols(), col), std::max(g.FixedCols(), g.ColCount() - 1));
}

// The bar counts in rows or columns, not pixels, so its position is the top row or left column
// itself. Windows hides the bar when the page covers the range: 10 rows with 1 fixed give 1 to 9,
// which a page of 9 covers.
void SetBarInfo(const TStringGrid& g, int bar)
{
    const bool vertical = bar == SB_VERT;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = vertical ? g.FixedRows() : g.FixedCols();
    si.nMax = (vertical ? g.RowCount() : g.ColCount()) - 1;
    si.nPage = static_cast<UINT>(std::max(1, vertical ? g.VisibleRowCount() : g.VisibleColCount()));
    si.nPos = vertical ? g.TopRow() : g.LeftCol();
    SetScrollInfo(g.Handle(), bar, &si, TRUE);
}

} // namespace

void TStringGrid::UpdateScrollBars()
{
    if (Handle() == nullptr)
        return;
    // Each bar shown or hidden changes the room of the other: the first is
    // set again when the second changed the client area.
    SetBarInfo(*this, SB_VERT);
    const TRect between = ClientRect();
    SetBarInfo(*this, SB_HORZ);
    if (ClientRect() != between)
        SetBarInfo(*this, SB_VERT);
    // Rows and columns that fit are not left scrolled away (a grid filled or
    // sized after its current cell was brought into view).
    if (t_movingTopLeft)
        return;
    // The minimum only pulls the place back towards the start, never forward: top row 8 with a
    // maximum of 5 becomes 5, while 3 stays 3.
    const int top = std::min(topRow_, MaxTopRow(*this)), left = std::min(leftCol_, MaxLeftCol(*this));
    if (top == topRow_ && left == leftCol_)
        return;
    // Set directly, as SetTopRow and SetLeftCol would each call back into this method and raise
    // the event twice.
    topRow_ = top;
    leftCol_ = left;
    // The visible counts are taken from the new place and may differ, so both bars are set again.
    SetBarInfo(*this, SB_VERT);
    SetBarInfo(*this, SB_HORZ);
    if (editorShown_)
        PlaceEditor();
    Changed();
    OnTopLeftChanged(this);
}

// Turns a scroll code into a target row or column. Targets before the start need no care here,
// because SetTopRow and SetLeftCol clamp them.
void TStringGrid::OnScroll(int bar, WORD code)
{
    const bool vertical = bar == SB_VERT;
    const int current = vertical ? topRow_ : leftCol_;
    const int page = std::max(1, vertical ? VisibleRowCount() : VisibleColCount());
    int next = current;
    switch (code)
    {
    case SB_LINEUP:
        next = current - 1;
        break;
    case SB_LINEDOWN:
        next = current + 1;
        break;
    case SB_PAGEUP:
        next = current - page;
        break;
    case SB_PAGEDOWN:
        next = current + page;
        break;
    case SB_TOP:
        next = 0;
        break;
    case SB_BOTTOM:
        // One past the end on purpose; the limit below cuts it to the last full page.
        next = vertical ? rowCount_ : colCount_;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
    {
        // The message carries only 16 bits of the thumb's position, so the full value is asked for
        // here.
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(Handle(), bar, &si);
        next = si.nTrackPos;
        break;
    }
    default:
        return;
    }
    // No scrolling past the place that shows the last rows or columns, as
    // many as fit: what fits there is not the page of the current place
    // when their sizes differ.
    next = std::min(next, vertical ? MaxTopRow(*this) : MaxLeftCol(*this));
    if (vertical)
        SetTopRow(next);
    else
        SetLeftCol(next);
}

// Records the steps that draw one cell in its current state and returns them; a cell out of view
// gives none. OnDrawCell runs as part of this, after the default drawing, so its steps lie on top.
std::vector<TDrawStep> TStringGrid::DrawCell(int col, int row)
{
    std::vector<TDrawStep> steps;
    const TRect rect = CellRect(col, row);
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return steps;
    TGridDrawState state = 0;
    const bool fixed = col < fixedCols_ || row < fixedRows_;
    if (fixed)
        state |= gdFixed;
    const TGridRect sel = Selection();
    if (!fixed && col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom)
    {
        state |= gdSelected;
        // The current cell keeps the normal colours so that it stands out: with goRowSelect the
        // other cells of the row are highlighted and this one is not.
        if (col == col_ && row == row_)
            state |= gdFocused;
    }
    // The canvas writes into a local vector, so the recording has to stop before the normal
    // return.
    canvas_.StartRecording(&steps);
    canvas_.Brush().SetColor(fixed                                            ? clBtnFace
                             : ((state & gdSelected) && !(state & gdFocused)) ? clHighlight
                                                                              : Color());
    canvas_.Font().SetColor(((state & gdSelected) && !(state & gdFocused)) ? clHighlightText : Font().Color());
    if (defaultDrawing_)
    {
        canvas_.FillRect(rect);
        canvas_.TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    }
    if (OnDrawCell)
    {
        auto alive = AliveToken();
        OnDrawCell(this, col, row, rect, state);
        // The canvas went with the grid, so it must not be touched; the steps are local and can
        // still be returned.
        if (!*alive)
            return steps;
    }
    canvas_.StopRecording();
    return steps;
}

LRESULT TStringGrid::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_GETDLGCODE:
        // Tab is claimed only with goTabs; otherwise it stays with the form and moves the focus.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | ((options_ & goTabs) ? DLGC_WANTTAB : 0);
    case WM_LBUTTONDOWN:
    {
        auto alive = AliveToken();
        LRESULT r = TCustomControl::WndProc(msg, wParam, lParam);
        // The base class may have run handlers. The alive test comes first because Handle() needs
        // a living grid; a grid that did not get the focus leaves its selection alone.
        if (!*alive || GetFocus() != Handle())
            return r;
        int col = 0, row = 0;
        if (MouseToCell(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), col, row) && col >= fixedCols_ && row >= fixedRows_)
        {
            // Compared before FocusCell, which would make the two equal.
            const bool same = col == col_ && row == row_;
            if (!FocusCell(col, row) || !*alive)
                return r;
            // A second click on the current cell opens its editor.
            if (same && (options_ & goEditing) && !(options_ & goRowSelect))
                ShowEditor(nullptr);
        }
        return r;
    }
    case WM_LBUTTONDBLCLK:
    {
        auto alive = AliveToken();
        LRESULT r = TCustomControl::WndProc(msg, wParam, lParam);
        // The first click of the pair has already selected the cell, so this only opens the
        // editor.
        if (*alive && (options_ & goEditing) && !(options_ & goRowSelect))
            ShowEditor(nullptr);
        return r;
    }
    case WM_KEYDOWN:
    {
        WORD key = static_cast<WORD>(wParam);
        // Handlers may use up the key or change it; the switch works on what they leave.
        if (!DoKeyDown(key, KeyShiftState()))
            return 0;
        switch (key)
        {
        case VK_UP:
            MoveBy(0, -1);
            return 0;
        case VK_DOWN:
            MoveBy(0, 1);
            return 0;
        case VK_LEFT:
            // With goRowSelect the row is the unit, so Left and Right are taken but do nothing.
            if (!(options_ & goRowSelect))
                MoveBy(-1, 0);
            return 0;
        case VK_RIGHT:
            if (!(options_ & goRowSelect))
                MoveBy(1, 0);
            return 0;
        case VK_PRIOR:
            MoveBy(0, -std::max(1, VisibleRowCount()));
            return 0;
        case VK_NEXT:
            MoveBy(0, std::max(1, VisibleRowCount()));
            return 0;
        case VK_HOME:
            // Home and End stay in the current row and go to its first or last scrollable column.
            FocusCell(fixedCols_, row_);
            return 0;
        case VK_END:
            FocusCell(colCount_ - 1, row_);
            return 0;
        case VK_F2:
            SetEditorMode(true);
            return 0;
        case VK_RETURN:
            if (options_ & goEditing)
            {
                SetEditorMode(true);
                return 0;
            }
            // Without editing, Enter belongs to the form; if the form does not take it, it goes on
            // to the base class.
            if (PassDialogKey(key, lParam))
                return 0;
            break;
        case VK_ESCAPE:
        case VK_TAB:
            if (key == VK_TAB && (options_ & goTabs))
            {
                MoveBy((KeyShiftState() & ssShift) ? -1 : 1, 0);
                return 0;
            }
            if (PassDialogKey(key, lParam))
                return 0;
            break;
        default:
            break;
        }
        return TControl::WndProc(WM_KEYDOWN, key, lParam);
    }
    case WM_CHAR:
    {
        char key = static_cast<char>(wParam);
        if (!DoKeyPress(key))
            return 0;
        // Made unsigned because char may be signed: a Cyrillic letter such as 0xC0 would be -64
        // and fail the test against 0x20, which is there to keep control characters out.
        const auto c = static_cast<unsigned char>(key);
        // A character typed on the grid opens the editor with it.
        if (c >= 0x20 && (options_ & goEditing) && !(options_ & goRowSelect))
        {
            AnsiString text(1, key);
            ShowEditor(nullptr);
            if (editorShown_ && editor_ != nullptr)
            {
                // The typed character takes the cell's place.
                placingEditor_ = true;
                SetWindowTextA(editor_->Handle(), "");
                placingEditor_ = false;
                // Sent as a message rather than set as text, so the edit's key press handlers see
                // it and its change event stores it in the cell.
                SendMessageA(editor_->Handle(), WM_CHAR, c, lParam);
            }
        }
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        // Zero means the grid's own bars; otherwise lParam is the handle of a scroll bar control.
        if (lParam == 0)
        {
            OnScroll(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
            return 0;
        }
        break;
    case WM_MOUSEWHEEL:
    {
        auto alive = AliveToken();
        // A turn no handler took moves the current row, as the class
        // library's grid does.
        if (!DoMouseWheel(wParam, lParam) && *alive)
            MoveBy(0, static_cast<short>(HIWORD(wParam)) > 0 ? -1 : 1);
        return 0;
    }
    case WM_SIZE:
    {
        LRESULT r = TCustomControl::WndProc(msg, wParam, lParam);
        // Needs the new client size, so the base class handles the message first; the editor is
        // placed last because the top row may have changed.
        UpdateScrollBars();
        if (editorShown_)
            PlaceEditor();
        Changed();
        return r;
    }
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        // Draws nothing, but BeginPaint marks the window as painted; without it Windows would keep
        // sending WM_PAINT. The cells' look comes from DrawCell.
        BeginPaint(Handle(), &ps);
        EndPaint(Handle(), &ps);
        return 0;
    }
    default:
        break;
    }
    return TCustomControl::WndProc(msg, wParam, lParam);
}

// Sets a property from its name and text; names unknown here go to the base class. Numbers pass
// through the usual setters, so their limits and exceptions apply, and the row count has to come
// before a fixed count that needs it.
bool TStringGrid::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    // The position in this list is the option's bit, so the order must match the go... constants.
    static const char* const kOptions[] = {"goFixedVertLine", "goFixedHorzLine",     "goVertLine",     "goHorzLine",
                                           "goRangeSelect",   "goDrawFocusSelected", "goRowSizing",    "goColSizing",
                                           "goRowMoving",     "goColMoving",         "goEditing",      "goTabs",
                                           "goRowSelect",     "goAlwaysShowEditor",  "goThumbTracking"};
    if (name == "RowCount")
        SetRowCount(StrToInt(value));
    else if (name == "ColCount")
        SetColCount(StrToInt(value));
    else if (name == "FixedRows")
        SetFixedRows(StrToInt(value));
    else if (name == "FixedCols")
        SetFixedCols(StrToInt(value));
    else if (name == "DefaultColWidth")
        SetDefaultColWidth(StrToInt(value));
    else if (name == "DefaultRowHeight")
        SetDefaultRowHeight(StrToInt(value));
    else if (name == "DefaultDrawing")
        SetDefaultDrawing(internal::BoolValue(value));
    else if (name == "Options")
    {
        // Options named with "+" between them: "goEditing+goTabs".
        TGridOptions options = 0;
        std::size_t start = 0;
        for (;;)
        {
            std::size_t plus = value.find('+', start);
            AnsiString one = Trim(value.substr(start, plus == AnsiString::npos ? AnsiString::npos : plus - start));
            bool known = false;
            for (std::size_t i = 0; i < std::size(kOptions); ++i)
                if (one == kOptions[i])
                {
                    // goEditing is entry 10 and goTabs entry 11, so "goEditing+goTabs" gives 0x400
                    // | 0x800 = 0xC00.
                    options |= 1u << i;
                    known = true;
                }
            // Names must match in letter case, and an empty part is an error too. The options are
            // applied only after the whole text is read, so a bad name leaves the old ones in
            // force.
            if (!known)
                throw EConvertError("'" + one + "' is not a grid option");
            if (plus == AnsiString::npos)
                break;
            start = plus + 1;
        }
        SetOptions(options);
    }
    else
        return TCustomControl::SetPropertyText(name, value);
    return true;
}

// ------------------------------------------------------------ read view

GridReader::GridReader(HWND grid)
{
    // A class name too long for the buffer is cut, and then cannot equal the grid's shorter name.
    char cls[32] = {};
    // The window must exist and have exactly the grid's class before its object is looked up.
    // Anything else leaves the reader without a grid, and its methods then return neutral values.
    // The reader keeps a plain pointer, so it must not be used after the grid is gone.
    if (grid != nullptr && IsWindow(grid) && GetClassNameA(grid, cls, sizeof cls) > 0 && lstrcmpA(cls, kGridClass) == 0)
        grid_ = dynamic_cast<TStringGrid*>(TControl::FromHandle(grid));
}

int GridReader::RowCount() const
{
    return grid_ ? grid_->RowCount() : 0;
}
int GridReader::ColCount() const
{
    return grid_ ? grid_->ColCount() : 0;
}
int GridReader::FixedRows() const
{
    return grid_ ? grid_->FixedRows() : 0;
}
int GridReader::FixedCols() const
{
    return grid_ ? grid_->FixedCols() : 0;
}
int GridReader::ColWidth(int col) const
{
    return grid_ ? grid_->ColWidths(col) : 0;
}
int GridReader::RowHeight(int row) const
{
    return grid_ ? grid_->RowHeights(row) : 0;
}
int GridReader::GridLineWidth() const
{
    return grid_ ? grid_->GridLineWidth() : 0;
}
int GridReader::TopRow() const
{
    return grid_ ? grid_->TopRow() : 0;
}
int GridReader::LeftCol() const
{
    return grid_ ? grid_->LeftCol() : 0;
}
int GridReader::VisibleRowCount() const
{
    return grid_ ? grid_->VisibleRowCount() : 0;
}
int GridReader::VisibleColCount() const
{
    return grid_ ? grid_->VisibleColCount() : 0;
}
std::string GridReader::CellText(int col, int row) const
{
    return grid_ ? grid_->Cells(col, row) : std::string();
}
TRect GridReader::CellRect(int col, int row) const
{
    return grid_ ? grid_->CellRect(col, row) : TRect();
}
// Without a grid the answer is -1, since 0 is a valid row; Col does the same.
int GridReader::Row() const
{
    return grid_ ? grid_->Row() : -1;
}
int GridReader::Col() const
{
    return grid_ ? grid_->Col() : -1;
}
bool GridReader::RowSelect() const
{
    return grid_ && (grid_->Options() & goRowSelect) != 0;
}
bool GridReader::EditorMode() const
{
    return grid_ && grid_->EditorMode();
}
// Not a passive read: DrawCell runs the grid's OnDrawCell handler on each call.
std::vector<TDrawStep> GridReader::CellSteps(int col, int row) const
{
    return grid_ ? grid_->DrawCell(col, row) : std::vector<TDrawStep>();
}

} // namespace vcl
