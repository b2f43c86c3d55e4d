// rowvane: the list control of window class "MultiList" and the C calls
// the client libraries drive it with. A list is a grid: fixed rows at the
// top (the title row) and fixed columns at the left, then data rows that
// each carry one pointer-sized user datum. Cells show a text set with
// SetData or asked from a text callback (property 512) when they are drawn,
// sorted, filtered or searched; never when rows are added.
//
// Row numbers. Every call that takes or answers a "row" counts the rows the
// list shows (its filter may hide data rows) in their default order: fixed
// rows first, then the data rows in insertion order, or ordered by the
// default comparison of ListDefSortEnableEx when one is set. The sort
// fields of ListSetSortFields (or a click on a column title) order what the
// person sees; a "display row" counts rows in that order. Only
// GetUserDataByCurrentRow, GetCurrentIndex, GetItemRect, GetRowByPoint,
// GetYScroll/SetYScroll, message 2026 and rowvane/ListView.h use display
// rows. Without sort fields both orders are the same.
//
// Ownership and threads. The datum is the caller's: the list stores it,
// hands it back and compares it, and never dereferences it. Texts and
// records passed in are copied. Handles made by the Create... calls belong
// to the caller until its Free... call, also after they were handed to a
// Set... call (which copies them). Every call must be made on the thread
// that created the list, as its window procedure runs there; any other
// thread, and a window that is not a live list, get the failure answer
// (FALSE, -1, 0 or null as each call says).
//
// Notices. The list tells its parent what a person did with message
// ROWVANE_NOTIFY_MESSAGE, sent (not posted), wParam the code
// (rowvane/notices.def) and lParam a ROWVANE_NOTIFY record that lives for
// the call. The parent may call back into the list, and even destroy it,
// while it handles a notice.
#pragma once

#include <windows.h>

// ------------------------------------------------------------ the class

#define ROWVANE_CLASS "MultiList"

// ------------------------------------------------------------- messages

#define ROWVANE_NOTIFY_MESSAGE 0x0BD0     // WM_USER + 2000, to the parent
#define ROWVANE_MSG_CELLTOWINDOWTEXT 2026 // WM_USER + 1002: wParam display row, lParam column
#define ROWVANE_MSG_GETROWHEIGHT 0x07FC   // WM_USER + 1020: answers the data rows' height
#define ROWVANE_MSG_REFRESH 2083          // WM_USER + 1059: cells may have changed; answers 1

enum RowvaneNotice
{
#define ROWVANE_NOTICE(name, code) ROWVANE_N_##name = code,
#include "rowvane/notices.def"
#undef ROWVANE_NOTICE
};

// The record of a notice: eight 32-bit words. Rows are counted as the
// calls count them (see the top); -1 where there is none.
typedef struct tagROWVANE_NOTIFY
{
    LONG code;     // the notice code, as wParam
    LONG list;     // the list window's handle number (RowvaneNotifyList)
    LONG reserved; // 0
    LONG x;        // the mouse point in the list's client coordinates; for ROWVANE_N_KEY the virtual key
    LONG y;
    LONG row;      // the row the notice is about
    LONG column;   // the column the notice is about
    LONG rowCount; // GetNRows at the time of the notice
} ROWVANE_NOTIFY;

static_assert(sizeof(ROWVANE_NOTIFY) == 32, "eight 32-bit words");

// The list window a notice names.
inline HWND RowvaneNotifyList(const ROWVANE_NOTIFY* record)
{
    return record ? reinterpret_cast<HWND>(static_cast<UINT_PTR>(static_cast<DWORD>(record->list))) : nullptr;
}

// ------------------------------------------------------- properties

enum RowvaneProperty
{
#define ROWVANE_PROPERTY(name, code) ROWVANE_P_##name = code,
#include "rowvane/properties.def"
#undef ROWVANE_PROPERTY
};

#define ROWVANE_COLOR_NONE ((COLORREF)0xFFFFFFFF)
#define ROWVANE_NO_DATA ((LONG_PTR)0x7FFFFFFF) // a row without datum, or a bad row
#define ROWVANE_CELL_NO_DATA ((LONG_PTR)-2)    // a cell without data of its own
#define ROWVANE_NONE ((int)0x80000000)         // an argument left out

// Column types of AddColumn: texts, and numbers the text callback hands
// back in ROWVANE_NUMBER (sorting and filtering compare them as numbers).
#define ROWVANE_TYPE_INT32 1
#define ROWVANE_TYPE_DOUBLE 2
#define ROWVANE_TYPE_TEXT 3
#define ROWVANE_TYPE_INT64 4
#define ROWVANE_TYPE_TEXT2 5
#define ROWVANE_TYPE_TEXT3 6
#define ROWVANE_TYPE_INT64_A 7
#define ROWVANE_TYPE_INT64_B 8
#define ROWVANE_TYPE_INT64_C 9

typedef struct tagROWVANE_COLUMNTYPE
{
    WORD type;     // ROWVANE_TYPE_...; any other value is a text column
    WORD reserved; // 0
    DWORD flags;   // kept for the presenter
} ROWVANE_COLUMNTYPE;

// The extended style bit (kind 2, column record) that gives a column check
// boxes: a click in it, or Space on the current row, toggles the row's
// check mark.
#define ROWVANE_EXSTYLE_CHECKBOXES 0x02000000
#define ROWVANE_EXSTYLE_KIND 2

// The number a text callback may hand back for a number column: asInt for
// type 1, asDouble for type 2, asInt64 for types 4 and 7-9. The list zeroes
// it before each call.
typedef union tagROWVANE_NUMBER
{
    LONG asInt;
    LONGLONG asInt64;
    double asDouble;
} ROWVANE_NUMBER;

// A cell's text: write at most size bytes (NUL included) into buffer, and
// the number for a number column; answer nonzero when the cell was filled.
// context is the one given to ListSortEnable (or ListFilteringEnable /
// ListFormattingEnable for their own questions), or for drawing the list's
// property 1024; row is counted as the calls count it (see the top), or -1
// while the list is still ordering its rows. A callback may call the list;
// while the list orders its rows it finds it empty.
typedef int(CALLBACK* ROWVANE_TEXTCALLBACK)(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer,
                                            int size, ROWVANE_NUMBER* number);

// A sort field: the column and its direction (0 ascending, 1 descending).
typedef struct _SORTFIELD
{
    LONG column;
    LONG direction;
} SORTFIELD;

static_assert(sizeof(SORTFIELD) == 8, "two 32-bit words");

#define ROWVANE_SORT_ASCENDING 0
#define ROWVANE_SORT_DESCENDING 1

// The default order of the data rows: negative when first comes before
// second, 0 when they are equal (insertion order then holds), positive
// otherwise. The list calls it with count 0 and no fields; it must not
// change the list.
typedef int(CALLBACK* ROWVANE_COMPARECALLBACK)(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                               const SORTFIELD* fields);

// Row striping of SetStripOptions: every period data rows alternate with
// period rows in colour (period 0: no striping). The other fields are kept
// for the presenter.
typedef struct tagSTRIPOPTIONS
{
    int intensity;
    int period;
    COLORREF colour;
    int offset;
    int flags;
} STRIPOPTIONS;

// ------------------------------------------------ filters and formatting

enum RowvaneCompare
{
#define ROWVANE_COMPARE(name, code) ROWVANE_CMP_##name = code,
#include "rowvane/compares.def"
#undef ROWVANE_COMPARE
};

// How a filter or formatting compares values: by the field column's type,
// always as texts, or always as numbers.
#define ROWVANE_VALUES_BY_COLUMN 0
#define ROWVANE_VALUES_AS_TEXT 1
#define ROWVANE_VALUES_AS_NUMBER 2

// What a condition compares the field's value with: its own value text, or
// another column (its source) of the same row, as texts or as numbers.
#define ROWVANE_CONDITION_VALUE 0
#define ROWVANE_CONDITION_COLUMN_TEXT 1
#define ROWVANE_CONDITION_COLUMN_NUMBER 2

#define ROWVANE_VALUE_SIZE 256

typedef struct ROWVANE_FILTER_OBJECT* HLISTFILTER;
typedef struct ROWVANE_CONDITION_OBJECT* HLISTCONDITION;
typedef struct ROWVANE_FORMATTING_OBJECT* HLISTFORMATTING;
typedef struct ROWVANE_FORMATSETTINGS_OBJECT* HLISTFORMATSETTINGS;

// The fixed records of ListGetFilters / ListSetFilters and
// ListGetFormatting / ListSetFormatting: two value conditions per filter,
// three per formatting entry.
typedef struct tagROWVANE_FILTER
{
    LONG field;
    LONG type;
    LONG enabled;
    LONG useOrLogic;
    char value1[ROWVANE_VALUE_SIZE];
    LONG compare1;
    char value2[ROWVANE_VALUE_SIZE];
    LONG compare2;
} ROWVANE_FILTER;

typedef struct tagROWVANE_FORMATSETTINGS
{
    COLORREF foreColor;
    COLORREF backColor;
    COLORREF selForeColor;
    COLORREF selBackColor;
    LOGFONTA font; // used when its face name or height is set
    BYTE applyToRow;
} ROWVANE_FORMATSETTINGS;

typedef struct tagROWVANE_FORMATCONDITION
{
    char value[ROWVANE_VALUE_SIZE];
    LONG compare;
    ROWVANE_FORMATSETTINGS settings;
} ROWVANE_FORMATCONDITION;

typedef struct tagROWVANE_FORMATTING
{
    LONG field;
    LONG type;
    LONG enabled;
    ROWVANE_FORMATCONDITION conditions[3];
} ROWVANE_FORMATTING;

extern "C"
{

    // --------------------------------------------------- class and window

    // Registers "MultiList" as a global class (loading the library already
    // did; again is harmless). Answers the class atom, 0 on failure.
    ATOM RowvaneRegisterClass(HINSTANCE instance);
    // A visible child list filling the parent's client area; kind is kept for
    // the presenter. Null on failure.
    HWND CreateListClientEx(HINSTANCE instance, HWND parent, int kind);

    // ------------------------------------------------------------ columns

    // Appends a column width pixels wide; answers the new column count, 0 on
    // failure (no type record, negative width).
    int AddColumn(HWND list, int width, const ROWVANE_COLUMNTYPE* type);
    int GetNColumns(HWND list);
    int GetColumnWidth(HWND list, int column); // -1 for a bad column
    BOOL SetColumnWidth(HWND list, int column, int width);
    // The first rows rows and columns columns stay in place when the list
    // scrolls; fixed rows are neither sorted nor filtered.
    BOOL SetFixed(HWND list, int rows, int columns);
    BOOL GetFixed(HWND list, int* rows, int* columns);
    int GetNFixedRows(HWND list);

    // --------------------------------------------------------------- rows

    // Inserts a row without datum before row position (appended when position
    // is past the end); answers its place in insertion order, -1 on failure.
    int InsLine(HWND list, int position);
    // Appends a row carrying datum (both calls append); answers its place in
    // insertion order (its row while no default order, filter or fixed-row
    // change moves it), -1 on failure. No cell text is asked.
    int InsLineWithData(HWND list, LONG_PTR datum);
    int PushBackWithData(HWND list, LONG_PTR datum);
    // The row carrying datum changed: its place in the default order, the
    // filter and the sort are looked at again. Answers its row, -1 when no
    // row carries datum or the list's filter hides it.
    int UpdateLineWithData(HWND list, LONG_PTR datum);
    // Deletes the first data row carrying datum. FALSE when none does.
    BOOL DelLineWithData(HWND list, LONG_PTR datum);
    // Deletes rows first..last (last -1: to the end). A range reaching the end
    // from the first data row deletes the rows the filter hides as well.
    // Answers the number of rows deleted, -1 on failure.
    int DelLines(HWND list, int first, int last);
    int GetNRows(HWND list); // the rows shown, fixed rows included
    // The row of the first data row carrying datum, -1 when none is shown.
    int GetDefaultIndex(HWND list, LONG_PTR datum);
    // TRUE when a data row carries datum, shown or hidden by the filter.
    BOOL HasLineWithData(HWND list, LONG_PTR datum);
    // The datum of a display row; ROWVANE_NO_DATA when it has none or there is
    // no such row.
    LONG_PTR GetUserDataByCurrentRow(HWND list, int displayRow);
    // The display row of the row carrying datum, -1 when none is shown.
    int GetCurrentIndex(HWND list, LONG_PTR datum);

    // -------------------------------------------------------------- cells

    BOOL SetData(HWND list, int row, int column, LPCSTR text);
    // The cell's text as the list shows it, cut to size bytes (NUL included);
    // answers its length, 0 with an empty buffer on failure.
    int GetCellText(HWND list, int row, int column, LPSTR buffer, int size);
    // Properties (rowvane/properties.def): row -1 means every row, column -1
    // every column. GetProperty answers the value in force for the cell (for
    // 1024 with a row and column -1 the row's datum, ROWVANE_NO_DATA for a row
    // without one or a bad row; with a column the cell's data or
    // ROWVANE_CELL_NO_DATA), 0 when none is set, and ROWVANE_NO_DATA for a bad
    // row or column.
    BOOL SetProperty(HWND list, int row, int column, int code, LONG_PTR value);
    LONG_PTR GetProperty(HWND list, int row, int column, int code);
    BOOL SetPropertyWithData(HWND list, LONG_PTR datum, int column, int code, LONG_PTR value);

    // -------------------------------------------------------------- styles

    // Style bits of a cell, row (column -1), column (row -1) or the list:
    // the bits of mask take their value from value. GetStyle answers the bits
    // in force for the cell (the most specific setting of each bit).
    BOOL SetStyle(HWND list, int row, int column, DWORD mask, DWORD value);
    DWORD GetStyle(HWND list, int row, int column);
    // Extended style records {column, row, part, kind, bits}: SetStyleEx sets
    // the bits, ResetStyleEx clears them; the ten-argument form sets a second
    // record as well. part is kept as given. GetStyleEx answers the bits in
    // force for the cell.
    BOOL SetStyleEx(HWND list, int column, int row, int part, int kind, DWORD bits, int column2 = ROWVANE_NONE,
                    int row2 = ROWVANE_NONE, int part2 = ROWVANE_NONE, int kind2 = ROWVANE_NONE, DWORD bits2 = 0);
    BOOL ResetStyleEx(HWND list, int column, int row, int part, int kind, DWORD bits);
    DWORD GetStyleEx(HWND list, int column, int row, int kind);
    BOOL SetStandardSchema(HWND list);
    BOOL SetStripOptions(HWND list, const STRIPOPTIONS* options);
    // Heights of the data rows and of the fixed rows, in pixels (at least 1).
    BOOL SetLineHeight(HWND list, int rowHeight, int titleHeight);
    // Kept for the presenter (which change kinds it may defer).
    BOOL SetSuspendedInvalidation(HWND list, int flags);

    // ----------------------------------------------------------- callbacks

    // The callback and context for sort values (and the person's sorting by a
    // click on a column title), for filter values and for formatting values.
    BOOL ListSortEnable(HWND list, ROWVANE_TEXTCALLBACK callback, LONG_PTR context);
    BOOL ListFilteringEnable(HWND list, ROWVANE_TEXTCALLBACK callback, LONG_PTR context);
    BOOL ListFormattingEnable(HWND list, ROWVANE_TEXTCALLBACK callback, LONG_PTR context);
    // The default order of the data rows; a null compare goes back to
    // insertion order. The last two arguments are kept as given.
    BOOL ListDefSortEnableEx(HWND list, ROWVANE_COMPARECALLBACK compare, LONG_PTR context, int option1, int option2);

    // ----------------------------------------------------------- selection

    // The selected row (the current one when it is selected), -1 when none.
    int GetSelection(HWND list);
    // Selects row alone (-1 clears the selection), makes it the current row
    // and scrolls it into view; a data row only. Sends ROWVANE_N_SELCHANGE to
    // the parent when the selection changed and quiet is FALSE.
    BOOL SetSelection(HWND list, int row, BOOL quiet);
    BOOL SetSelectionWithData(HWND list, LONG_PTR datum, BOOL quiet);
    int GetSelectedCount(HWND list);
    // The selected rows in row order into rows[0..count); a null array answers
    // how many there are. Answers the number written.
    int GetSelectedItems(HWND list, int* rows, int count);

    // ---------------------------------------------------- scroll and geometry

    BOOL ScrollIn(HWND list, int row);
    BOOL ScrollInWithData(HWND list, LONG_PTR datum);
    // The first display row below the fixed rows; SetYScroll makes it so
    // (within the list's range).
    int GetYScroll(HWND list);
    BOOL SetYScroll(HWND list, int displayRow);
    // The horizontal scroll offset in pixels (also into *offset) and the first
    // scrollable column in view (into *firstColumn); -1 on failure.
    int GetXScroll(HWND list, int* firstColumn, int* offset);
    // The display row at client y (-1 when there is none) and its rectangle.
    int GetRowByPoint(HWND list, int y, RECT* rect);
    // The column at client x (-1 when there is none) and its rectangle.
    int GetColumnByPoint(HWND list, int x, RECT* rect);
    // A cell's rectangle in client coordinates, clipped to where the cell can
    // be seen (empty when it is scrolled out of view).
    BOOL GetItemRect(HWND list, int displayRow, int column, RECT* rect);

    // ------------------------------------------------------- colours, blink

    // The row carrying datum alternates times times between back/fore and its
    // own colours, every intervalMs milliseconds (the window's timer).
    BOOL BlinkWithData(HWND list, LONG_PTR datum, COLORREF back, COLORREF fore, int intervalMs, int times);

    // ---------------------------------------------------------- check marks

    BOOL IsChecked(HWND list, int row);
    BOOL IsCheckedWithData(HWND list, LONG_PTR datum);
    // Exactly the data rows carrying one of keys[0..count) are checked.
    BOOL SetCheckedKeys(HWND list, const LONG_PTR* keys, int count);
    // The data of the checked rows (hidden ones included) in insertion order
    // into keys[0..count); a null array answers how many there are.
    int GetCheckedKeys(HWND list, LONG_PTR* keys, int count);
    int GetCheckedCount(HWND list);

    // --------------------------------------------------------- sort fields

    // Sort fields in force into fields[0..count); a null array answers their
    // number. Answers the number written, -1 on failure.
    int ListGetSortFields(HWND list, int count, SORTFIELD* fields);
    // Replaces the sort fields (count 0 clears them); FALSE, nothing changed,
    // for a bad column or direction.
    BOOL ListSetSortFields(HWND list, int count, const SORTFIELD* fields);

    // ------------------------------------------------------------- filters

    HLISTFILTER CreateFilter(int type);
    BOOL FreeFilter(HLISTFILTER filter);
    BOOL SetFilterField(HLISTFILTER filter, int column);
    BOOL SetFilterEnabled(HLISTFILTER filter, BOOL enabled);
    BOOL FilterUseOrLogic(HLISTFILTER filter, BOOL useOr);
    // Copies count conditions into the filter (replacing its own).
    BOOL FilterSetConditions(HLISTFILTER filter, const HLISTCONDITION* conditions, int count);
    int GetFilterType(HLISTFILTER filter);  // -1 for a bad handle
    int GetFilterField(HLISTFILTER filter); // -1 for a bad handle
    BOOL IsFilterEnabled(HLISTFILTER filter);
    BOOL IsFilterUseOrLogic(HLISTFILTER filter);
    // New copies of the filter's conditions (the caller frees them); a null
    // array answers their number. Answers the number written, -1 on failure.
    int FilterGetConditions(HLISTFILTER filter, int count, HLISTCONDITION* conditions);

    // value: ROWVANE_VALUE_SIZE bytes at most are read, up to a NUL; null is
    // empty. source: the column of conditions of types 1 and 2.
    HLISTCONDITION CreateCondition(int type, int compare, const char* value, int source);
    BOOL FreeCondition(HLISTCONDITION condition);
    int GetConditionType(HLISTCONDITION condition);
    int GetConditionCompare(HLISTCONDITION condition);
    int GetConditionSource(HLISTCONDITION condition);
    // The value into buffer (cut to size, NUL included); answers its length.
    int GetConditionValue(HLISTCONDITION condition, char* buffer, int size);

    // New copies of the list's filters; a null array answers their number.
    int ListGetFiltersEx2(HWND list, int count, HLISTFILTER* filters);
    // Replaces the list's filters with copies (count 0 clears them).
    BOOL ListSetFiltersEx2(HWND list, int count, const HLISTFILTER* filters);
    // The same in fixed records: only value conditions go in, two per filter.
    int ListGetFilters(HWND list, int count, ROWVANE_FILTER* filters);
    BOOL ListSetFilters(HWND list, int count, const ROWVANE_FILTER* filters);

    // ----------------------------------------------------------- formatting

    HLISTFORMATTING CreateFormatting(int type);
    BOOL FreeFormatting(HLISTFORMATTING formatting);
    BOOL SetFormattingField(HLISTFORMATTING formatting, int column);
    BOOL SetFormattingEnabled(HLISTFORMATTING formatting, BOOL enabled);
    // Copies count pairs of a condition and the settings it brings.
    BOOL FormattingSetConditions(HLISTFORMATTING formatting, const HLISTCONDITION* conditions,
                                 const HLISTFORMATSETTINGS* settings, int count);
    int GetFormattingType(HLISTFORMATTING formatting);
    int GetFormattingField(HLISTFORMATTING formatting);
    BOOL IsFormattingEnabled(HLISTFORMATTING formatting);
    // New copies of the pairs (either array may be null to skip it; both null
    // answers their number). Answers the number of pairs, -1 on failure.
    int FormattingGetConditions(HLISTFORMATTING formatting, int count, HLISTCONDITION* conditions,
                                HLISTFORMATSETTINGS* settings);

    // New settings: a copy of from, or no colours, no font, the cell only.
    HLISTFORMATSETTINGS CreateFormatSettings(HLISTFORMATSETTINGS from);
    BOOL FreeFormatSettings(HLISTFORMATSETTINGS settings);
    BOOL SetFormattingBackColor(HLISTFORMATSETTINGS settings, COLORREF colour);
    BOOL SetFormattingForeColor(HLISTFORMATSETTINGS settings, COLORREF colour);
    BOOL SetFormattingSelBackColor(HLISTFORMATSETTINGS settings, COLORREF colour);
    BOOL SetFormattingSelForeColor(HLISTFORMATSETTINGS settings, COLORREF colour);
    BOOL SetFormattingFont(HLISTFORMATSETTINGS settings, const LOGFONTA* font); // null: no font
    BOOL FormattingApplyToRow(HLISTFORMATSETTINGS settings, BOOL wholeRow);
    COLORREF GetFormattingBackColor(HLISTFORMATSETTINGS settings); // ROWVANE_COLOR_NONE when unset
    COLORREF GetFormattingForeColor(HLISTFORMATSETTINGS settings);
    COLORREF GetFormattingSelBackColor(HLISTFORMATSETTINGS settings);
    COLORREF GetFormattingSelForeColor(HLISTFORMATSETTINGS settings);
    BOOL GetFormattingFont(HLISTFORMATSETTINGS settings, LOGFONTA* font); // FALSE when it has none
    BOOL IsFormattingAppliedToRow(HLISTFORMATSETTINGS settings);

    int ListGetFormattingEx2(HWND list, int count, HLISTFORMATTING* formatting);
    BOOL ListSetFormattingEx2(HWND list, int count, const HLISTFORMATTING* formatting);
    // The same in fixed records: only value conditions go in, three per entry.
    int ListGetFormatting(HWND list, int count, ROWVANE_FORMATTING* formatting);
    BOOL ListSetFormatting(HWND list, int count, const ROWVANE_FORMATTING* formatting);

    // -------------------------------------------------------------- search

    // Looks for text in the cells, row by row in display order and left to
    // right (the fixed rows included): restart starts over from the first cell
    // (the last when going up); otherwise the search goes on past the last hit,
    // and with first 0 it wraps around to the other end. caseSensitive 0
    // compares without regard to case (code page 1251). A hit in a data row
    // selects that row (ROWVANE_N_SELCHANGE) and scrolls it into view. Answers
    // TRUE when found.
    BOOL SearchString(HWND list, BOOL restart, LPCSTR text, BOOL caseSensitive, int reserved, BOOL down, BOOL first);
    // The row and column of the last hit; -1 in both when there is none.
    BOOL GetSearchResultInfo(HWND list, int* row, int* column);

} // extern "C"
