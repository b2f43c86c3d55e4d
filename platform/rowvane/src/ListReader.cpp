/*
 * Gives a presenter read access to a list and carries out the changes a person makes through it. A
 * ListReader finds the list's state once, when it is made, and its questions then go through
 * ModelOf to the model; without a list the answers are neutral values such as 0, -1 or an empty
 * string. Look works out one cell's appearance by laying settings over each other. The Person
 * functions call the list's public functions, and those for filters and formatting then send the
 * parent the notices that follow.
 */
#include "rowvane/ListView.h"

#include <unordered_set>

#include "ListWindow.h"

namespace rowvane
{

using detail::ListModel;
using detail::ListState;
using detail::Row;

namespace
{

ListModel* ModelOf(void* state)
{
    return state ? &static_cast<ListState*>(state)->model : nullptr;
}

} // namespace

// The state is looked up here and not again, so a reader must not be used after its list is
// destroyed. Lookup gives null for a window that is no list and for a list of another thread; the
// reader then answers as if empty.
ListReader::ListReader(HWND list) : state_(detail::Lookup(list))
{
}

int ListReader::RowCount() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->RowCount() : 0;
}

int ListReader::FixedRows() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->FixedRowsShown() : 0;
}

int ListReader::FixedColumns() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->FixedColumns() : 0;
}

int ListReader::ColumnCount() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->ColumnCount() : 0;
}

int ListReader::ColumnWidth(int column) const
{
    ListModel* m = ModelOf(state_);
    return m ? m->ColumnWidth(column) : -1;
}

int ListReader::ColumnType(int column) const
{
    ListModel* m = ModelOf(state_);
    return m ? m->ColumnType(column) : -1;
}

int ListReader::RowHeight() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->RowHeight() : 0;
}

int ListReader::TitleHeight() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->TitleHeight() : 0;
}

int ListReader::XScroll() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->XOffset() : 0;
}

VisibleRows ListReader::Visible() const
{
    ListModel* m = ModelOf(state_);
    if (!m)
        return {};
    return VisibleRows{m->VisibleFirst(), m->VisibleCount()};
}

int ListReader::PageRows() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->PageRows() : 0;
}

// displayRow counts rows as seen, but the model is handed the row's index in the default order.
// With three rows shown in reverse, display row 0 passes rowIndex 2.
std::string ListReader::CellText(int displayRow, int column) const
{
    ListModel* m = ModelOf(state_);
    Row* row = m ? m->DisplayRowAt(displayRow) : nullptr;
    return row ? m->CellText(row, row->rowIndex, column) : std::string();
}

CellLook ListReader::Look(int displayRow, int column) const
{
    CellLook look;
    ListModel* m = ModelOf(state_);
    if (!m)
        return look;
    // The formatting callback may delete the row: it stays readable.
    ListModel::Hold hold(*m);
    Row* row = m->DisplayRowAt(displayRow);
    if (!row || column < 0 || column >= m->ColumnCount())
        return look;
    look.style = m->ResolveStyle(row, column);
    look.exStyle = m->ResolveExStyle(row, column, ROWVANE_EXSTYLE_KIND);
    if (const LONG_PTR* p = m->ResolveProperty(row, column, ROWVANE_P_ALIGNMENT))
        look.alignment = *p;
    const LONG_PTR* font = m->ResolveProperty(row, column, ROWVANE_P_FONT);
    look.font = font ? reinterpret_cast<HFONT>(*font) : m->windowFont;
    if (const LONG_PTR* p = m->ResolveProperty(row, column, ROWVANE_P_IMAGE))
        look.image = reinterpret_cast<HBITMAP>(*p);
    look.selected = row->selected;
    look.current = row == m->Current();
    look.checkBox = !row->fixed && m->IsCheckBoxColumn(column);
    look.checked = row->checked;

    // Colours, weakest first: striping, the cell's properties, conditional
    // formatting (its selection colours on a selected row), blinking.
    if (!row->fixed && m->strip.period > 0)
    {
        // Counted from the first data row, not from the top of the view, so the stripes stay with
        // the rows while scrolling. With one fixed row and a period of 2, display rows 1 and 2
        // give 0 / 2 and 1 / 2, both 0 and plain; rows 3 and 4 give 1 and take the colour.
        int position = displayRow - m->FixedRowsShown();
        if ((position / m->strip.period) % 2 == 1)
            look.back = m->strip.colour;
    }
    if (const LONG_PTR* p = m->ResolveProperty(row, column, ROWVANE_P_BACKCOLOR))
        look.back = static_cast<COLORREF>(*p);
    if (const LONG_PTR* p = m->ResolveProperty(row, column, ROWVANE_P_TEXTCOLOR))
        look.fore = static_cast<COLORREF>(*p);
    if (!row->fixed)
    {
        detail::FormatSettings merged;
        // The dead flag is read after the call, because the callback run inside it may have
        // deleted the row; formatting is then left out.
        if (m->FormatFor(row, column, merged) && !row->dead)
        {
            // Each selection colour falls back on its own: a selected row with selBack set and
            // selFore at ROWVANE_COLOR_NONE gets selBack behind the ordinary fore.
            COLORREF back = row->selected && merged.selBack != ROWVANE_COLOR_NONE ? merged.selBack : merged.back;
            COLORREF fore = row->selected && merged.selFore != ROWVANE_COLOR_NONE ? merged.selFore : merged.fore;
            if (back != ROWVANE_COLOR_NONE)
                look.back = back;
            if (fore != ROWVANE_COLOR_NONE)
                look.fore = fore;
            if (merged.hasFont)
            {
                look.hasFormatFont = true;
                look.formatFont = merged.font;
            }
        }
    }
    if (row->blinkOn)
    {
        if (row->blinkBack != ROWVANE_COLOR_NONE)
            look.back = row->blinkBack;
        if (row->blinkFore != ROWVANE_COLOR_NONE)
            look.fore = row->blinkFore;
    }
    return look;
}

// -1 also stands for a current row that is hidden at the moment.
int ListReader::CurrentDisplayRow() const
{
    ListModel* m = ModelOf(state_);
    return m && m->Current() ? m->DisplayIndexOf(m->Current()) : -1;
}

std::vector<SORTFIELD> ListReader::SortFields() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->SortFields() : std::vector<SORTFIELD>();
}

STRIPOPTIONS ListReader::Strip() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->strip : STRIPOPTIONS{};
}

bool ListReader::StandardSchema() const
{
    ListModel* m = ModelOf(state_);
    return m && m->standardSchema;
}

int ListReader::SuspendedInvalidation() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->suspendedInvalidation : 0;
}

int ListReader::Kind() const
{
    ListModel* m = ModelOf(state_);
    return m ? m->kind : 0;
}

BOOL PersonSetColumnWidth(HWND list, int column, int width)
{
    return SetColumnWidth(list, column, width);
}

namespace
{

// What a person's change of the filters is measured by: the rows shown and
// the rows selected, before and after.
struct ShownRows
{
    // Compared as a sequence, so a changed order counts as a change too; the selected rows are a
    // set, where order plays no part.
    std::vector<Row*> rows;
    std::unordered_set<Row*> selected;
};

ShownRows Snapshot(ListModel& m)
{
    ShownRows shown;
    int count = m.RowCount();
    for (int i = 0; i < count; ++i)
    {
        // A callback that keeps changing the list may leave fewer rows.
        Row* row = m.RowAt(i);
        if (!row)
            break;
        shown.rows.push_back(row);
        if (row->selected)
            shown.selected.insert(row);
    }
    return shown;
}

} // namespace

// Sends up to three notices in a fixed order: filters, rows, selection. If a filter hides the
// selected B of A, B and C, the snapshots differ in both parts and all three go out; if it hides
// C, the selection notice stays away. Once the filters are set the answer is TRUE, even when the
// parent destroys the list during a notice.
BOOL PersonSetFilters(HWND list, int count, const HLISTFILTER* filters)
{
    ListState* state = detail::Lookup(list);
    if (!state)
        return FALSE;
    ShownRows before = Snapshot(state->model);
    if (!ListSetFiltersEx2(list, count, filters))
        return FALSE;
    ShownRows after = Snapshot(state->model);
    // Only addresses are compared: rows gone in between are not touched.
    const bool rowsChanged = before.rows != after.rows;
    const bool selectionChanged = before.selected != after.selected;
    // False means the list is gone, and state with it, so no further notice may use it.
    if (!detail::SendNotice(state, ROWVANE_N_FILTERCHANGED, 0, 0, -1, -1))
        return TRUE;
    if (rowsChanged && !detail::SendNotice(state, ROWVANE_N_ROWSCHANGED, 0, 0, -1, -1))
        return TRUE;
    if (selectionChanged)
        detail::SendNotice(state, ROWVANE_N_SELCHANGE, 0, 0, state->model.SelectionRow(), -1);
    return TRUE;
}

BOOL PersonSetFormatting(HWND list, int count, const HLISTFORMATTING* formatting)
{
    if (!ListSetFormattingEx2(list, count, formatting))
        return FALSE;
    ListState* state = detail::Lookup(list);
    if (state)
        detail::SendNotice(state, ROWVANE_N_FORMATCHANGED, 0, 0, -1, -1);
    return TRUE;
}

} // namespace rowvane
