// What a presenter needs of a "MultiList" window to draw it over a virtual
// table view, and the few actions only its own surfaces let a person make
// (dragging a column's edge, the filter and formatting editors). The list
// calls win32ui::NotifyChange(list, Change::State) after rows, selection,
// columns, scrolling or their looks changed (once per burst of changes, when
// its thread next pumps); the presenter then reads what it shows through
// ListReader.
//
// Everything here runs on the list's thread, like its calls.
#pragma once

#include <string>
#include <vector>

#include "rowvane.h"

namespace rowvane
{

// The display rows below the fixed rows that reach into the client area:
// [first, first + count).
struct VisibleRows
{
    int first = 0;
    int count = 0;
};

// How one cell looks, with everything that colours it resolved: striping,
// its properties, conditional formatting, selection and blinking.
// ROWVANE_COLOR_NONE leaves the presenter's own default.
struct CellLook
{
    COLORREF back = ROWVANE_COLOR_NONE;
    COLORREF fore = ROWVANE_COLOR_NONE;
    HFONT font = nullptr;       // property 128 in force, or the window's font
    bool hasFormatFont = false; // conditional formatting brings a font
    LOGFONTA formatFont{};
    LONG_PTR alignment = 0;  // property 32 in force
    DWORD style = 0;         // GetStyle
    DWORD exStyle = 0;       // GetStyleEx of kind 2
    HBITMAP image = nullptr; // property 2048
    bool selected = false;
    bool current = false;
    bool checkBox = false; // the column shows check boxes (data rows)
    bool checked = false;
};

// A read view of one list, valid for the call it is made in (the list may
// change as soon as its messages run). Valid() is false for a window that is
// not a live list of the calling thread; every read then answers nothing.
class ListReader
{
public:
    explicit ListReader(HWND list);

    bool Valid() const { return state_ != nullptr; }
    int RowCount() const;  // GetNRows
    int FixedRows() const; // fixed rows shown
    int FixedColumns() const;
    int ColumnCount() const;
    int ColumnWidth(int column) const;
    int ColumnType(int column) const;
    int RowHeight() const;
    int TitleHeight() const;
    int XScroll() const;
    VisibleRows Visible() const;
    int PageRows() const; // data rows that fit whole below the fixed rows
    // The cell's text; asks the text callback when the cell has one.
    std::string CellText(int displayRow, int column) const;
    CellLook Look(int displayRow, int column) const;
    int CurrentDisplayRow() const; // -1 when none
    std::vector<SORTFIELD> SortFields() const;
    STRIPOPTIONS Strip() const;
    bool StandardSchema() const;
    int SuspendedInvalidation() const;
    int Kind() const; // CreateListClientEx's kind

private:
    void* state_ = nullptr;
};

// A person dragged the edge of a column title: the width changes and the
// parent hears ROWVANE_N_VIEWMOVED.
BOOL PersonSetColumnWidth(HWND list, int column, int width);
// A person changed the filters (or the formatting) in the presenter's
// editor: they are replaced and the parent hears ROWVANE_N_FILTERCHANGED,
// then ROWVANE_N_ROWSCHANGED when that changed the rows shown
// (ROWVANE_N_FORMATCHANGED for formatting).
BOOL PersonSetFilters(HWND list, int count, const HLISTFILTER* filters);
BOOL PersonSetFormatting(HWND list, int count, const HLISTFORMATTING* formatting);

} // namespace rowvane
