// The C calls of rowvane.h: each finds its list, asks or changes the model,
// lets a presenter know, and sends the notices the change calls for.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Conditions.h"
#include "ListWindow.h"
#include "rowvane.h"

using rowvane::detail::AfterChange;
using rowvane::detail::Condition;
using rowvane::detail::Filter;
using rowvane::detail::FormatRule;
using rowvane::detail::FormatSettings;
using rowvane::detail::Formatting;
using rowvane::detail::FreeHandle;
using rowvane::detail::ListModel;
using rowvane::detail::ListState;
using rowvane::detail::Live;
using rowvane::detail::Lookup;
using rowvane::detail::NewHandle;
using rowvane::detail::Row;

namespace
{

// Runs body on the list's model and tells a presenter of what changed;
// failure when list is no live list of this thread.
template <typename Result, typename Body>
Result WithList(HWND list, Result failure, Body body)
{
    // Result is deduced from failure, not from body, so the failure value fixes the return type:
    // the style getters pass a DWORD zero because a plain 0 would turn the answer into an int.
    // Without a live list the body never runs.
    ListState* state = Lookup(list);
    if (!state)
        return failure;
    // The answer is stored before the presenter is told, because state may be dangling by then.
    // The test that follows only compares the pointer with a fresh Lookup and does not read
    // through it. AfterChange also runs after bodies that only read or that failed, so reaching it
    // does not prove a change.
    Result result = body(state->model);
    // The body may have sent a notice the list did not survive.
    if (Lookup(list) == state)
        AfterChange(state);
    // Handed back even when the list did not survive the body, so the result must not point into
    // the model.
    return result;
}

// Runs body on the list's model; body answers whether cells moved on
// screen, or nothing when the call fails. A presenter is told, and the
// parent hears ROWVANE_N_VIEWMOVED when they moved.
template <typename Body>
BOOL MovingList(HWND list, Body body)
{
    // The optional has three outcomes: nullopt gives FALSE and tells nobody, false gives TRUE with
    // nothing moved, true gives TRUE and the move is reported. Setting a width of 80 on a column
    // already 80 wide is the second case, 100 the third.
    ListState* state = Lookup(list);
    if (!state)
        return FALSE;
    // Unlike WithList, there is no second Lookup after the body, and state is used again below. A
    // body passed here must therefore leave the list alive, which rules out sending a notice from
    // inside it.
    const std::optional<bool> moved = body(state->model);
    if (!moved)
        return FALSE;
    rowvane::detail::AfterMove(state, *moved);
    return TRUE;
}

// The data row carrying datum when the list shows it, else null.
Row* ShownRow(ListModel& m, LONG_PTR datum)
{
    // FindByDatum can answer a row the list holds but does not show at present; such a row has a
    // negative index. Selecting or scrolling by datum needs a row on show, so both go through this
    // function, while the calls that only read or mark a row use FindByDatum directly.
    Row* row = m.FindByDatum(datum);
    return row && m.RowIndexOf(row) >= 0 ? row : nullptr;
}

// One member of the value behind a handle: set (FALSE for a handle that is
// not live) or read (failure for one).
template <typename Handle, typename Value, typename Field>
BOOL SetMember(Handle handle, Field Value::*member, std::type_identity_t<Field> value)
{
    // The type_identity_t around the last parameter keeps it out of template deduction, so Field
    // comes from the member pointer alone and the argument converts to it. Without it, a literal
    // or a BOOL expression whose type differs from the member's would not compile.
    Value* target = Live(handle);
    if (!target)
        return FALSE;
    target->*member = value;
    return TRUE;
}

// The counterpart of SetMember. The failure value is converted to the member's type, and a caller
// cannot tell it from a member that really holds that value: IsFilterEnabled answers FALSE for a
// disabled filter and for a dead handle alike.
template <typename Handle, typename Value, typename Field>
Field GetMember(Handle handle, Field Value::*member, std::type_identity_t<Field> failure)
{
    const Value* source = Live(handle);
    return source ? source->*member : failure;
}

// Whether a list could apply a condition, and every condition of a filter
// or formatting entry.
bool Known(const Condition& condition)
{
    // The range test relies on the condition types being consecutive between these two constants;
    // a type added outside them would be refused. Only type and compare are judged here, not the
    // value or the source.
    return condition.type >= ROWVANE_CONDITION_VALUE && condition.type <= ROWVANE_CONDITION_COLUMN_NUMBER &&
           rowvane::detail::IsKnownCompare(condition.compare);
}

// This overload has to stand above AllKnown. The lambda there finds overloads of this unnamed
// namespace only if they are declared before the template, since argument-dependent lookup
// searches the namespaces of the argument's type instead.
bool Known(const FormatRule& rule)
{
    return Known(rule.condition);
}

// An empty vector passes, because all_of is true for no elements. A filter or formatting entry
// without conditions is therefore accepted.
template <typename Item>
bool AllKnown(const std::vector<Item>& items)
{
    return std::all_of(items.begin(), items.end(), [](const Item& item) { return Known(item); });
}

// Looks only at the conditions; the filter's type and field are not judged before the list gets
// them.
bool Known(const Filter& filter)
{
    return AllKnown(filter.conditions);
}

// A rule counts as known by its condition alone, so its colours and font do not matter here.
bool Known(const Formatting& formatting)
{
    return AllKnown(formatting.rules);
}

// An entry read from behind a handle (false for one that is not live) or
// from a fixed record.
template <typename Object, typename Value>
bool Read(Object* handle, Value& out)
{
    // Handles are pointers and match Object*, while fixed records are passed by reference and
    // match only the overloads below. That is how CopyEntries serves both kinds of array with one
    // call. The assignment makes a copy, so the entry no longer depends on the handle.
    const Value* value = Live(handle);
    if (!value)
        return false;
    out = *value;
    return true;
}

// A record has no liveness to check, so reading it always succeeds; what it holds is still tested
// by Known in CopyEntries. Like the other record overload, it must be declared before CopyEntries
// to be found there.
bool Read(const ROWVANE_FILTER& record, Filter& out)
{
    out = rowvane::detail::FromRecord(record);
    return true;
}

// Same contract as the filter record overload: converting cannot be refused here, but the
// conditions can be afterwards.
bool Read(const ROWVANE_FORMATTING& record, Formatting& out)
{
    out = rowvane::detail::FromRecord(record);
    return true;
}

// Copies of count entries (conditions, filters, formatting) from handles or
// fixed records; false for a bad array, a handle that is not live or a
// condition no list could apply.
template <typename Value, typename Source>
bool CopyEntries(int count, const Source* sources, std::vector<Value>& out)
{
    // A null array is fine when count is 0, which yields an empty result and is how a caller
    // removes all entries. A negative count or a null array with a positive count is refused
    // before anything is read.
    if (count < 0 || (count > 0 && !sources))
        return false;
    // On failure out may hold the entries read so far: with three sources and a dead second handle
    // it keeps one. Callers must discard it then, and both callers here do, since out is a local
    // of theirs.
    out.clear();
    for (int i = 0; i < count; ++i)
    {
        Value entry;
        // Liveness and conditions are checked entry by entry, before the target is touched, which
        // gives the callers their all-or-nothing behaviour.
        if (!Read(sources[i], entry) || !Known(entry))
            return false;
        out.push_back(std::move(entry));
    }
    return true;
}

// Replaces the list's filters or formatting (replace) with copies of count
// entries; FALSE, nothing changed, when CopyEntries refuses them.
template <typename Value, typename Source>
BOOL ReplaceEntries(HWND list, int count, const Source* sources, void (ListModel::*replace)(std::vector<Value>))
{
    // Value is deduced from the setter and Source from the array, so this one function serves
    // handles and records, filters and formatting. Copying comes before the list is looked up, so
    // a bad array fails even for a dead window.
    std::vector<Value> copies;
    if (!CopyEntries(count, sources, copies))
        return FALSE;
    // The copies are moved into the model, so the list shares nothing with the caller's handles.
    // Editing or freeing a handle afterwards leaves the list as it is; to apply an edit the caller
    // must set the entries again.
    return WithList(list, FALSE,
                    [&](ListModel& m)
                    {
                        (m.*replace)(std::move(copies));
                        return TRUE;
                    });
}

// Writes up to count items through write(i, item); without an array
// (toArray false) answers how many there are. Answers the number written,
// -1 for a negative count.
template <typename T, typename Write>
int HandOut(const std::vector<T>& items, bool toArray, int count, Write write)
{
    // The count is not looked at in this case, so even a negative one gets the size. Callers can
    // ask for the size first and then allocate an array.
    if (!toArray)
        return static_cast<int>(items.size());
    if (count < 0)
        return -1;
    // With 5 items and room for 3, three are written and 3 is answered; with room for 8, five are
    // written and 5 is answered. A full array does not say whether more items exist, only the call
    // without an array does. An array with count 0 gives 0.
    const int n = std::min(static_cast<int>(items.size()), count);
    for (int i = 0; i < n; ++i)
        write(i, items[i]);
    return n;
}

// The same for what a list keeps (its sort fields, filters or formatting).
template <typename T, typename Write>
int HandOutOfList(HWND list, const std::vector<T>& (ListModel::*items)() const, bool toArray, int count, Write write)
{
    // Here -1 has two causes: the window is no live list, or an array came with a negative count.
    // The member pointer picks which collection of the model is read, and write runs while the
    // model's vector is still in place, so it must not change the list.
    return WithList(list, -1, [&](ListModel& m) { return HandOut((m.*items)(), toArray, count, write); });
}

} // namespace

// Calls name a row in one of three ways, which must not be mixed: a row number (RowAt), the
// caller's datum (FindByDatum) or a display row (DisplayRowAt). The parameter is called row, datum
// or displayRow accordingly. C linkage rules out overloads, hence the separate names ending in
// WithData, Ex or Ex2.
extern "C"
{

    // --------------------------------------------------- class and window

    ATOM RowvaneRegisterClass(HINSTANCE instance)
    {
        // Calling this first is optional for users of CreateListClientEx, which ensures the class
        // itself.
        return rowvane::detail::EnsureClass(instance);
    }

    HWND CreateListClientEx(HINSTANCE instance, HWND parent, int kind)
    {
        // The parent is tested first, so a bad parent fails without registering the class.
        if (!parent || !IsWindow(parent) || !rowvane::detail::EnsureClass(instance))
            return nullptr;
        // The new list fills the parent's client area as it is now. The size is taken once, so
        // following later resizes of the parent is up to the caller.
        RECT client{};
        GetClientRect(parent, &client);
        // For a child window the menu argument is its control ID, so lists made here have ID 0.
        // The window is created visible and can be reached with Tab in a dialog.
        HWND list =
            CreateWindowExA(0, ROWVANE_CLASS, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, client.right - client.left,
                            client.bottom - client.top, parent, nullptr, instance, nullptr);
        // The kind is stored only after CreateWindowExA returns, so messages handled during
        // creation still see the model's initial kind. When creation failed, the null handle is
        // passed on to the caller.
        if (ListState* state = Lookup(list))
            state->model.kind = kind;
        return list;
    }

    // ------------------------------------------------------------ columns

    int AddColumn(HWND list, int width, const ROWVANE_COLUMNTYPE* type)
    {
        // A width of 0 is let through to the model; only negative ones are refused here. The
        // failure answer is 0, not the -1 used by the row calls.
        if (!type || width < 0)
            return 0;
        return WithList(list, 0, [&](ListModel& m) { return m.AddColumn(width, *type); });
    }

    int GetNColumns(HWND list)
    {
        // An answer of 0 means no columns or no live list, without a way to tell them apart.
        return WithList(list, 0, [](ListModel& m) { return m.ColumnCount(); });
    }

    int GetColumnWidth(HWND list, int column)
    {
        return WithList(list, -1, [&](ListModel& m) { return m.ColumnWidth(column); });
    }

    BOOL SetColumnWidth(HWND list, int column, int width)
    {
        return MovingList(list,
                          [&](ListModel& m) -> std::optional<bool>
                          {
                              // The old width has to be read before the change, since afterwards
                              // the model answers the new one and no move would ever be seen. A
                              // change from 80 to 120 succeeds and reports a move; 80 to 80
                              // succeeds silently; a refused column or width gives FALSE.
                              const int before = m.ColumnWidth(column);
                              if (!m.SetColumnWidth(column, width))
                                  return std::nullopt;
                              return before != width;
                          });
    }

    BOOL SetFixed(HWND list, int rows, int columns)
    {
        return WithList(list, FALSE, [&](ListModel& m) { return m.SetFixed(rows, columns) ? TRUE : FALSE; });
    }

    BOOL GetFixed(HWND list, int* rows, int* columns)
    {
        // Either pointer may be null when the caller wants one number only. Both are left
        // unwritten when list is no live list, so the return value must be checked before they are
        // read.
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            // This is the number asked for with SetFixed. GetNFixedRows answers
                            // the number of fixed rows shown, which is the one to use for display
                            // positions.
                            if (rows)
                                *rows = m.FixedRowsSetting();
                            if (columns)
                                *columns = m.FixedColumns();
                            return TRUE;
                        });
    }

    int GetNFixedRows(HWND list)
    {
        return WithList(list, 0, [](ListModel& m) { return m.FixedRowsShown(); });
    }

    // --------------------------------------------------------------- rows

    int InsLine(HWND list, int position)
    {
        // The row is inserted without a datum, so the calls ending in WithData have no key to find
        // it by, and GetUserDataByCurrentRow answers ROWVANE_NO_DATA for it.
        return WithList(list, -1, [&](ListModel& m) { return m.InsertRow(position, false, 0); });
    }

    int InsLineWithData(HWND list, LONG_PTR datum)
    {
        // No position is taken: the row is appended with its datum, and the index answered comes
        // from the model, so use that rather than assuming the last row.
        return WithList(list, -1, [&](ListModel& m) { return m.AppendRow(true, datum); });
    }

    int PushBackWithData(HWND list, LONG_PTR datum)
    {
        // Both calls append; the default comparison, when set, places the row.
        return InsLineWithData(list, datum);
    }

    int UpdateLineWithData(HWND list, LONG_PTR datum)
    {
        return WithList(list, -1, [&](ListModel& m) { return m.UpdateRow(datum); });
    }

    BOOL DelLineWithData(HWND list, LONG_PTR datum)
    {
        return WithList(list, FALSE, [&](ListModel& m) { return m.DeleteByDatum(datum) ? TRUE : FALSE; });
    }

    int DelLines(HWND list, int first, int last)
    {
        return WithList(list, -1, [&](ListModel& m) { return m.DeleteRows(first, last); });
    }

    int GetNRows(HWND list)
    {
        return WithList(list, 0, [](ListModel& m) { return m.RowCount(); });
    }

    int GetDefaultIndex(HWND list, LONG_PTR datum)
    {
        // Answers the row number that calls such as GetCellText take. A row the list holds but
        // does not show has a negative index, so a negative answer does not prove that the datum
        // is unknown; HasLineWithData settles that.
        return WithList(list, -1, [&](ListModel& m) { return m.RowIndexOf(m.FindByDatum(datum)); });
    }

    BOOL HasLineWithData(HWND list, LONG_PTR datum)
    {
        // TRUE for a row that is held, shown or not. It is therefore no promise that
        // SetSelectionWithData or ScrollInWithData will accept the same datum.
        return WithList(list, FALSE, [&](ListModel& m) { return m.FindByDatum(datum) != nullptr ? TRUE : FALSE; });
    }

    LONG_PTR GetUserDataByCurrentRow(HWND list, int displayRow)
    {
        return WithList(list, ROWVANE_NO_DATA,
                        [&](ListModel& m)
                        {
                            // ROWVANE_NO_DATA covers three cases: no such display row, a row
                            // inserted without a datum, and a window that is no live list.
                            Row* row = m.DisplayRowAt(displayRow);
                            return row && row->hasDatum ? row->datum : ROWVANE_NO_DATA;
                        });
    }

    int GetCurrentIndex(HWND list, LONG_PTR datum)
    {
        // The display position, as taken by GetItemRect and SetYScroll, in contrast to the row
        // number from GetDefaultIndex.
        return WithList(list, -1, [&](ListModel& m) { return m.DisplayIndexOf(m.FindByDatum(datum)); });
    }

    // -------------------------------------------------------------- cells

    BOOL SetData(HWND list, int row, int column, LPCSTR text)
    {
        // Null text is turned into an empty string first, because building a std::string from a
        // null pointer is undefined.
        return WithList(list, FALSE,
                        [&](ListModel& m) { return m.SetText(row, column, text ? std::string(text) : std::string()); });
    }

    int GetCellText(HWND list, int row, int column, LPSTR buffer, int size)
    {
        // The buffer is emptied before anything can fail, so a caller that ignores the return
        // value reads an empty string rather than old contents. This also covers a dead window and
        // a missing row.
        if (buffer && size > 0)
            buffer[0] = '\0';
        if (!buffer || size <= 0)
            return 0;
        return WithList(list, 0,
                        [&](ListModel& m)
                        {
                            Row* r = m.RowAt(row);
                            if (!r)
                                return 0;
                            // Text comes from the model's CellText, which may ask the list's text
                            // callback, so this read can run the caller's own code.
                            rowvane::detail::CopyToField(m.CellText(r, row, column), buffer,
                                                         static_cast<std::size_t>(size));
                            // Measured in the buffer after copying, so it is the length that
                            // arrived, without the terminator. It does not reveal whether the
                            // cell's text was longer than the buffer.
                            return static_cast<int>(std::strlen(buffer));
                        });
    }

    BOOL SetProperty(HWND list, int row, int column, int code, LONG_PTR value)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m) { return m.SetProperty(row, column, code, value) ? TRUE : FALSE; });
    }

    LONG_PTR GetProperty(HWND list, int row, int column, int code)
    {
        // ROWVANE_NO_DATA rather than 0 marks a dead window, as 0 can be a real property value.
        return WithList(list, ROWVANE_NO_DATA, [&](ListModel& m) { return m.GetProperty(row, column, code); });
    }

    BOOL SetPropertyWithData(HWND list, LONG_PTR datum, int column, int code, LONG_PTR value)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            // The row only has to be held, not shown, so a property can be set on
                            // a row that a filter hides at the moment.
                            Row* row = m.FindByDatum(datum);
                            return row && m.SetRowProperty(row, column, code, value) ? TRUE : FALSE;
                        });
    }

    // -------------------------------------------------------------- styles

    BOOL SetStyle(HWND list, int row, int column, DWORD mask, DWORD value)
    {
        return WithList(list, FALSE, [&](ListModel& m) { return m.SetStyle(row, column, mask, value) ? TRUE : FALSE; });
    }

    DWORD GetStyle(HWND list, int row, int column)
    {
        // The cast keeps Result a DWORD, the type of the style bits. No bits set and no live list
        // both answer 0.
        return WithList(list, static_cast<DWORD>(0), [&](ListModel& m) { return m.GetStyle(row, column); });
    }

    // Mind the argument order: the Ex calls take column before row, while SetStyle and GetStyle
    // take row before column. Both are plain ints, so the compiler accepts them swapped.
    BOOL SetStyleEx(HWND list, int column, int row, int part, int kind, DWORD bits, int column2, int row2, int part2,
                    int kind2, DWORD bits2)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            // The first record is applied before the second is looked at, so after
                            // a FALSE caused by the second, the first remains in force. The second
                            // is skipped, and the call still succeeds, unless column2, row2 and
                            // kind2 are all given. A part2 of ROWVANE_NONE alone does not skip it
                            // but is passed on as -1.
                            if (!m.SetStyleEx(column, row, part, kind, bits, true))
                                return FALSE;
                            // The second record of the ten-argument form.
                            if (column2 != ROWVANE_NONE && row2 != ROWVANE_NONE && kind2 != ROWVANE_NONE &&
                                !m.SetStyleEx(column2, row2, part2 == ROWVANE_NONE ? -1 : part2, kind2, bits2, true))
                                return FALSE;
                            return TRUE;
                        });
    }

    BOOL ResetStyleEx(HWND list, int column, int row, int part, int kind, DWORD bits)
    {
        // Shares the model's SetStyleEx with the setter; the final false clears the given bits
        // where true sets them. It handles one record per call.
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        { return m.SetStyleEx(column, row, part, kind, bits, false) ? TRUE : FALSE; });
    }

    DWORD GetStyleEx(HWND list, int column, int row, int kind)
    {
        return WithList(list, static_cast<DWORD>(0), [&](ListModel& m) { return m.GetStyleEx(column, row, kind); });
    }

    BOOL SetStandardSchema(HWND list)
    {
        return WithList(list, FALSE,
                        [](ListModel& m)
                        {
                            // The flag is only ever turned on by this call, and repeating it does
                            // no more than the first time.
                            m.standardSchema = true;
                            return TRUE;
                        });
    }

    BOOL SetStripOptions(HWND list, const STRIPOPTIONS* options)
    {
        // A negative period is refused before the list is looked up, so the model is never given
        // one from here. Zero is let through.
        if (!options || options->period < 0)
            return FALSE;
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            // The whole structure is copied, so the caller's may be a local.
                            // Fields left out by the caller are not merged with the former
                            // options.
                            m.strip = *options;
                            return TRUE;
                        });
    }

    BOOL SetLineHeight(HWND list, int rowHeight, int titleHeight)
    {
        return MovingList(list,
                          [&](ListModel& m) -> std::optional<bool>
                          {
                              // Compared before the change, as the getters answer the new heights
                              // afterwards. From 18 and 22 to 20 and 22 counts as a move because
                              // one differs; setting 18 and 22 again succeeds without one.
                              const bool moved = rowHeight != m.RowHeight() || titleHeight != m.TitleHeight();
                              if (!m.SetLineHeights(rowHeight, titleHeight))
                                  return std::nullopt;
                              return moved;
                          });
    }

    BOOL SetSuspendedInvalidation(HWND list, int flags)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            // Replaces the former flags rather than adding to them, so a caller
                            // that wants to keep some must pass them again.
                            m.suspendedInvalidation = flags;
                            return TRUE;
                        });
    }

    // ----------------------------------------------------------- callbacks

    BOOL ListSortEnable(HWND list, ROWVANE_TEXTCALLBACK callback, LONG_PTR context)
    {
        // The callback and its context go to the model as given, a null callback included, and
        // TRUE only says that the list was found. The filtering and formatting calls below work
        // alike.
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            m.SetSortFeature(callback, context);
                            return TRUE;
                        });
    }

    BOOL ListFilteringEnable(HWND list, ROWVANE_TEXTCALLBACK callback, LONG_PTR context)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            m.SetFilterFeature(callback, context);
                            return TRUE;
                        });
    }

    BOOL ListFormattingEnable(HWND list, ROWVANE_TEXTCALLBACK callback, LONG_PTR context)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            m.SetFormatFeature(callback, context);
                            return TRUE;
                        });
    }

    BOOL ListDefSortEnableEx(HWND list, ROWVANE_COMPARECALLBACK compare, LONG_PTR context, int option1, int option2)
    {
        // Once a comparison is set, the place of a row added by datum depends on it, so callers
        // should go by the index the adding calls answer.
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            m.SetDefaultCompare(compare, context, option1, option2);
                            return TRUE;
                        });
    }

    // ----------------------------------------------------------- selection

    int GetSelection(HWND list)
    {
        return WithList(list, -1, [](ListModel& m) { return m.SelectionRow(); });
    }

    BOOL SetSelection(HWND list, int row, BOOL quiet)
    {
        // Select works on the window's state rather than on the model, so the selection setters
        // look the list up themselves instead of going through WithList.
        ListState* state = Lookup(list);
        if (!state)
            return FALSE;
        // A target left null means select nothing, which is what row -1 asks for. Other numbers
        // must name an existing row that is not fixed, or the selection stays as it was.
        Row* target = nullptr;
        if (row != -1)
        {
            target = state->model.RowAt(row);
            if (!target || target->fixed)
                return FALSE;
        }
        // Notices go out unless quiet is set, and a handler may destroy the list. Code added after
        // this line must not use state or target without a new Lookup. The last argument is a
        // column, -1 for none; SearchString passes the column of its hit there.
        rowvane::detail::Select(state, target, !quiet, 0, 0, -1);
        return TRUE;
    }

    BOOL SetSelectionWithData(HWND list, LONG_PTR datum, BOOL quiet)
    {
        ListState* state = Lookup(list);
        if (!state)
            return FALSE;
        // A row held but not shown is refused, and the former selection stays. There is no datum
        // for clearing the selection; SetSelection with -1 does that.
        Row* target = ShownRow(state->model, datum);
        if (!target)
            return FALSE;
        rowvane::detail::Select(state, target, !quiet, 0, 0, -1);
        return TRUE;
    }

    int GetSelectedCount(HWND list)
    {
        return WithList(list, 0, [](ListModel& m) { return m.SelectedCount(); });
    }

    int GetSelectedItems(HWND list, int* rows, int count)
    {
        // With rows null the answer is the number of selected rows and the count is ignored, so
        // the inner lambda never writes through a null pointer.
        return WithList(
            list, -1,
            [&](ListModel& m)
            { return HandOut(m.SelectedRows(), rows != nullptr, count, [&](int i, int value) { rows[i] = value; }); });
    }

    // ---------------------------------------------------- scroll and geometry

    BOOL ScrollIn(HWND list, int row)
    {
        // TRUE says that the row exists, not that anything scrolled: the answer of ScrollToShow
        // only decides whether a move is reported.
        return MovingList(list,
                          [&](ListModel& m) -> std::optional<bool>
                          {
                              Row* target = m.RowAt(row);
                              if (!target)
                                  return std::nullopt;
                              return m.ScrollToShow(target);
                          });
    }

    BOOL ScrollInWithData(HWND list, LONG_PTR datum)
    {
        return MovingList(list,
                          [&](ListModel& m) -> std::optional<bool>
                          {
                              // Hidden rows have no place to scroll to, hence ShownRow and not
                              // FindByDatum; the call gives FALSE for them.
                              Row* target = ShownRow(m, datum);
                              if (!target)
                                  return std::nullopt;
                              return m.ScrollToShow(target);
                          });
    }

    int GetYScroll(HWND list)
    {
        return WithList(list, -1, [](ListModel& m) { return m.VisibleFirst(); });
    }

    BOOL SetYScroll(HWND list, int displayRow)
    {
        // SetTopRow counts from the first row below the fixed ones, so the fixed rows shown are
        // taken off: with 2 of them, display row 7 becomes top row 5. A display row among the
        // fixed rows gives a negative number, which is left to the model. The body never answers
        // nullopt, so the call is TRUE for any live list, moved or not.
        return MovingList(
            list, [&](ListModel& m) -> std::optional<bool> { return m.SetTopRow(displayRow - m.FixedRowsShown()); });
    }

    // The offset is answered twice, as the result and through the pointer, and both output
    // pointers may be null. On -1 neither is written.
    int GetXScroll(HWND list, int* firstColumn, int* offset)
    {
        return WithList(list, -1,
                        [&](ListModel& m)
                        {
                            if (firstColumn)
                                *firstColumn = m.FirstScrolledColumn();
                            if (offset)
                                *offset = m.XOffset();
                            return m.XOffset();
                        });
    }

    int GetRowByPoint(HWND list, int y, RECT* rect)
    {
        return WithList(list, -1, [&](ListModel& m) { return m.RowAtY(y, rect); });
    }

    int GetColumnByPoint(HWND list, int x, RECT* rect)
    {
        return WithList(list, -1, [&](ListModel& m) { return m.ColumnAtX(x, rect); });
    }

    BOOL GetItemRect(HWND list, int displayRow, int column, RECT* rect)
    {
        // Checked here because the model takes the rectangle by reference and a null pointer must
        // not be dereferenced to make one.
        if (!rect)
            return FALSE;
        return WithList(list, FALSE,
                        [&](ListModel& m) { return m.ItemRect(displayRow, column, *rect) ? TRUE : FALSE; });
    }

    // ------------------------------------------------------- colours, blink

    BOOL BlinkWithData(HWND list, LONG_PTR datum, COLORREF back, COLORREF fore, int intervalMs, int times)
    {
        // Both must be positive: a blink without an interval or without repetitions has nothing to
        // run, and it is refused before a row is touched.
        if (intervalMs <= 0 || times <= 0)
            return FALSE;
        ListState* state = Lookup(list);
        if (!state)
            return FALSE;
        // The row need not be shown. The timer is started only once StartBlink has accepted the
        // row, so a refused blink does not disturb the interval in force for other rows.
        Row* row = state->model.FindByDatum(datum);
        if (!row || !state->model.StartBlink(row, back, fore, times))
            return FALSE;
        // One interval for the list: the last asked for.
        if (!rowvane::detail::StartBlinkTimer(state, intervalMs))
            return FALSE;
        // Needed explicitly, because this call uses the window's state for its timer and so does
        // not pass through WithList.
        AfterChange(state);
        return TRUE;
    }

    // ---------------------------------------------------------- check marks

    BOOL IsChecked(HWND list, int row)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            // FALSE means unchecked, no such row or no live list. The conditional
                            // covers the whole and-expression, so a null row is never read.
                            Row* r = m.RowAt(row);
                            return r && r->checked ? TRUE : FALSE;
                        });
    }

    BOOL IsCheckedWithData(HWND list, LONG_PTR datum)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            // Works for rows that are held but not shown, unlike the variant that
                            // takes a row number.
                            Row* r = m.FindByDatum(datum);
                            return r && r->checked ? TRUE : FALSE;
                        });
    }

    BOOL SetCheckedKeys(HWND list, const LONG_PTR* keys, int count)
    {
        // The same rule as in CopyEntries: null keys are allowed only together with count 0.
        if (count < 0 || (count > 0 && !keys))
            return FALSE;
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            m.SetCheckedKeys(keys, count);
                            return TRUE;
                        });
    }

    int GetCheckedKeys(HWND list, LONG_PTR* keys, int count)
    {
        // To read all keys, call with null keys to get the number, then with an array of that
        // size; a smaller array gets the first ones.
        return WithList(
            list, -1,
            [&](ListModel& m)
            { return HandOut(m.CheckedKeys(), keys != nullptr, count, [&](int i, LONG_PTR key) { keys[i] = key; }); });
    }

    int GetCheckedCount(HWND list)
    {
        return WithList(list, 0, [](ListModel& m) { return m.CheckedCount(); });
    }

    // --------------------------------------------------------- sort fields

    int ListGetSortFields(HWND list, int count, SORTFIELD* fields)
    {
        // The pointer is turned into a flag here because HandOut knows nothing of the array; the
        // lambda indexes it only when the flag is true.
        return HandOutOfList(list, &ListModel::SortFields, fields != nullptr, count,
                             [&](int i, const SORTFIELD& f) { fields[i] = f; });
    }

    BOOL ListSetSortFields(HWND list, int count, const SORTFIELD* fields)
    {
        // This must come before the vector is built, as a negative count would make a range that
        // ends before it starts. A null pointer with count 0 gives an empty vector, that is, a
        // request for no sort fields.
        if (count < 0 || (count > 0 && !fields))
            return FALSE;
        std::vector<SORTFIELD> sort(fields, fields + count);
        // The fields are handed over as one set and the model may refuse it, in which case the
        // call answers FALSE.
        return WithList(list, FALSE, [&](ListModel& m) { return m.SetSortFields(sort) ? TRUE : FALSE; });
    }

    // ------------------------------------------------------------- filters

    HLISTFILTER CreateFilter(int type)
    {
        // The type is stored unchecked and the filter starts without conditions. The handle
        // belongs to the caller, who releases it with FreeFilter; giving the filter to a list does
        // not pass ownership.
        Filter filter;
        filter.type = type;
        return NewHandle(filter);
    }

    BOOL FreeFilter(HLISTFILTER filter)
    {
        return FreeHandle(filter) ? TRUE : FALSE;
    }

    BOOL SetFilterField(HLISTFILTER filter, int column)
    {
        // A filter handle belongs to no list, so the column cannot be checked against one here.
        return SetMember(filter, &Filter::field, column);
    }

    BOOL SetFilterEnabled(HLISTFILTER filter, BOOL enabled)
    {
        return SetMember(filter, &Filter::enabled, enabled != 0);
    }

    BOOL FilterUseOrLogic(HLISTFILTER filter, BOOL useOr)
    {
        return SetMember(filter, &Filter::useOr, useOr != 0);
    }

    BOOL FilterSetConditions(HLISTFILTER filter, const HLISTCONDITION* conditions, int count)
    {
        // The conditions are collected in a local first, so one dead or unusable entry leaves the
        // filter with its former ones. Success replaces them all, and count 0 removes them.
        Filter* f = Live(filter);
        std::vector<Condition> copies;
        if (!f || !CopyEntries(count, conditions, copies))
            return FALSE;
        // The filter now holds copies, so the condition handles remain the caller's and may be
        // freed straight away.
        f->conditions = std::move(copies);
        return TRUE;
    }

    int GetFilterType(HLISTFILTER filter)
    {
        return GetMember(filter, &Filter::type, -1);
    }

    int GetFilterField(HLISTFILTER filter)
    {
        return GetMember(filter, &Filter::field, -1);
    }

    BOOL IsFilterEnabled(HLISTFILTER filter)
    {
        // A caller that must tell a disabled filter from a dead handle can ask GetFilterType,
        // which answers -1 for the latter unless that type was stored.
        return GetMember(filter, &Filter::enabled, false) ? TRUE : FALSE;
    }

    BOOL IsFilterUseOrLogic(HLISTFILTER filter)
    {
        return GetMember(filter, &Filter::useOr, false) ? TRUE : FALSE;
    }

    int FilterGetConditions(HLISTFILTER filter, int count, HLISTCONDITION* conditions)
    {
        const Filter* f = Live(filter);
        if (!f)
            return -1;
        // Each element written is a new handle that the caller must release with FreeCondition: 3
        // conditions and room for 2 make two handles. Asking for the number with a null array
        // makes none.
        return HandOut(f->conditions, conditions != nullptr, count,
                       [&](int i, const Condition& c) { conditions[i] = NewHandle(c); });
    }

    HLISTCONDITION CreateCondition(int type, int compare, const char* value, int source)
    {
        Condition condition;
        condition.type = type;
        condition.compare = compare;
        condition.value = rowvane::detail::BoundedValue(value);
        condition.source = source;
        // Checked before NewHandle, so a refused condition leaves nothing to free. No call here
        // alters a condition once it is made; a different one needs a new handle.
        if (!Known(condition))
            return nullptr;
        return NewHandle(condition);
    }

    BOOL FreeCondition(HLISTCONDITION condition)
    {
        return FreeHandle(condition) ? TRUE : FALSE;
    }

    int GetConditionType(HLISTCONDITION condition)
    {
        return GetMember(condition, &Condition::type, -1);
    }

    int GetConditionCompare(HLISTCONDITION condition)
    {
        return GetMember(condition, &Condition::compare, -1);
    }

    int GetConditionSource(HLISTCONDITION condition)
    {
        return GetMember(condition, &Condition::source, -1);
    }

    int GetConditionValue(HLISTCONDITION condition, char* buffer, int size)
    {
        // Same contract as GetCellText: the buffer is emptied first, and the answer is the length
        // that arrived in it. An empty value and a dead handle both give 0.
        if (buffer && size > 0)
            buffer[0] = '\0';
        const Condition* c = Live(condition);
        if (!c || !buffer || size <= 0)
            return 0;
        rowvane::detail::CopyToField(c->value, buffer, static_cast<std::size_t>(size));
        return static_cast<int>(std::strlen(buffer));
    }

    int ListGetFiltersEx2(HWND list, int count, HLISTFILTER* filters)
    {
        // The handles are new on each call, and the caller frees each with FreeFilter. Changing
        // one has no effect on the list until it is passed to ListSetFiltersEx2.
        return HandOutOfList(list, &ListModel::Filters, filters != nullptr, count,
                             [&](int i, const Filter& f) { filters[i] = NewHandle(f); });
    }

    BOOL ListSetFiltersEx2(HWND list, int count, const HLISTFILTER* filters)
    {
        // All or nothing: a single dead handle or unusable condition leaves the former filters in
        // force. A count of 0 removes them all.
        return ReplaceEntries(list, count, filters, &ListModel::SetFilters);
    }

    int ListGetFilters(HWND list, int count, ROWVANE_FILTER* filters)
    {
        // Writes into the caller's records and creates no handles, so nothing has to be freed, in
        // contrast to the Ex2 variant.
        return HandOutOfList(list, &ListModel::Filters, filters != nullptr, count,
                             [&](int i, const Filter& f) { rowvane::detail::ToRecord(f, filters[i]); });
    }

    BOOL ListSetFilters(HWND list, int count, const ROWVANE_FILTER* filters)
    {
        // Shares its path with the handle variant; only the Read overload differs. The records are
        // converted to the same Filter values, and their conditions pass the same check.
        return ReplaceEntries(list, count, filters, &ListModel::SetFilters);
    }

    // ----------------------------------------------------------- formatting

    HLISTFORMATTING CreateFormatting(int type)
    {
        Formatting formatting;
        formatting.type = type;
        return NewHandle(formatting);
    }

    BOOL FreeFormatting(HLISTFORMATTING formatting)
    {
        return FreeHandle(formatting) ? TRUE : FALSE;
    }

    BOOL SetFormattingField(HLISTFORMATTING formatting, int column)
    {
        return SetMember(formatting, &Formatting::field, column);
    }

    BOOL SetFormattingEnabled(HLISTFORMATTING formatting, BOOL enabled)
    {
        return SetMember(formatting, &Formatting::enabled, enabled != 0);
    }

    BOOL FormattingSetConditions(HLISTFORMATTING formatting, const HLISTCONDITION* conditions,
                                 const HLISTFORMATSETTINGS* settings, int count)
    {
        // Both arrays are needed when count is positive, as conditions[i] and settings[i] together
        // make rule i.
        Formatting* f = Live(formatting);
        if (!f || count < 0 || (count > 0 && (!conditions || !settings)))
            return FALSE;
        std::vector<FormatRule> rules;
        for (int i = 0; i < count; ++i)
        {
            const Condition* c = Live(conditions[i]);
            const FormatSettings* s = Live(settings[i]);
            // Half a pair is no rule, so either handle being dead refuses the whole call. The
            // rules gathered so far are dropped with the local vector, and the entry keeps its
            // former ones.
            if (!c || !s)
                return FALSE;
            // Condition and settings are both copied, so one settings handle can serve several
            // rules, and later changes to it do not reach them.
            rules.push_back(FormatRule{*c, *s});
        }
        f->rules = std::move(rules);
        return TRUE;
    }

    int GetFormattingType(HLISTFORMATTING formatting)
    {
        return GetMember(formatting, &Formatting::type, -1);
    }

    int GetFormattingField(HLISTFORMATTING formatting)
    {
        return GetMember(formatting, &Formatting::field, -1);
    }

    BOOL IsFormattingEnabled(HLISTFORMATTING formatting)
    {
        return GetMember(formatting, &Formatting::enabled, false) ? TRUE : FALSE;
    }

    int FormattingGetConditions(HLISTFORMATTING formatting, int count, HLISTCONDITION* conditions,
                                HLISTFORMATSETTINGS* settings)
    {
        const Formatting* f = Live(formatting);
        if (!f)
            return -1;
        // Only when both arrays are null is the number of rules answered. A caller may pass just
        // one array, and the lambda then makes handles for that one alone.
        return HandOut(f->rules, conditions || settings, count,
                       [&](int i, const FormatRule& rule)
                       {
                           // Two rules with both arrays given make four handles: two to release
                           // with FreeCondition and two with FreeFormatSettings. Matching indexes
                           // belong to the same rule.
                           if (conditions)
                               conditions[i] = NewHandle(rule.condition);
                           if (settings)
                               settings[i] = NewHandle(rule.settings);
                       });
    }

    HLISTFORMATSETTINGS CreateFormatSettings(HLISTFORMATSETTINGS from)
    {
        // Null asks for default settings, while a handle that is not live gives null below.
        // Passing on a dead handle thus fails visibly instead of yielding defaults.
        if (!from)
            return NewHandle(FormatSettings{});
        const FormatSettings* source = Live(from);
        return source ? NewHandle(*source) : nullptr;
    }

    BOOL FreeFormatSettings(HLISTFORMATSETTINGS settings)
    {
        return FreeHandle(settings) ? TRUE : FALSE;
    }

    BOOL SetFormattingBackColor(HLISTFORMATSETTINGS settings, COLORREF colour)
    {
        // Colours are stored as given. ROWVANE_COLOR_NONE is a valid argument and takes a colour
        // back.
        return SetMember(settings, &FormatSettings::back, colour);
    }

    BOOL SetFormattingForeColor(HLISTFORMATSETTINGS settings, COLORREF colour)
    {
        return SetMember(settings, &FormatSettings::fore, colour);
    }

    BOOL SetFormattingSelBackColor(HLISTFORMATSETTINGS settings, COLORREF colour)
    {
        return SetMember(settings, &FormatSettings::selBack, colour);
    }

    BOOL SetFormattingSelForeColor(HLISTFORMATSETTINGS settings, COLORREF colour)
    {
        return SetMember(settings, &FormatSettings::selFore, colour);
    }

    BOOL SetFormattingFont(HLISTFORMATSETTINGS settings, const LOGFONTA* font)
    {
        FormatSettings* s = Live(settings);
        if (!s)
            return FALSE;
        // Null removes the font. The flag decides whether there is one, because a zeroed LOGFONTA
        // alone could not be told from a font someone set.
        s->hasFont = font != nullptr;
        s->font = font ? *font : LOGFONTA{};
        // The face name is a fixed array of LF_FACESIZE (32) characters that a caller may have
        // filled completely. Ending it at index 31 keeps later string reads inside the array, at
        // the price of cutting a name of 32 characters to 31.
        s->font.lfFaceName[LF_FACESIZE - 1] = '\0';
        return TRUE;
    }

    BOOL FormattingApplyToRow(HLISTFORMATSETTINGS settings, BOOL wholeRow)
    {
        return SetMember(settings, &FormatSettings::applyToRow, wholeRow != 0);
    }

    COLORREF GetFormattingBackColor(HLISTFORMATSETTINGS settings)
    {
        // ROWVANE_COLOR_NONE stands for a colour that is not set as well as for a dead handle; the
        // other colour getters do the same.
        return GetMember(settings, &FormatSettings::back, ROWVANE_COLOR_NONE);
    }

    COLORREF GetFormattingForeColor(HLISTFORMATSETTINGS settings)
    {
        return GetMember(settings, &FormatSettings::fore, ROWVANE_COLOR_NONE);
    }

    COLORREF GetFormattingSelBackColor(HLISTFORMATSETTINGS settings)
    {
        return GetMember(settings, &FormatSettings::selBack, ROWVANE_COLOR_NONE);
    }

    COLORREF GetFormattingSelForeColor(HLISTFORMATSETTINGS settings)
    {
        return GetMember(settings, &FormatSettings::selFore, ROWVANE_COLOR_NONE);
    }

    BOOL GetFormattingFont(HLISTFORMATSETTINGS settings, LOGFONTA* font)
    {
        // The caller's LOGFONTA is written only on TRUE, so it keeps its contents when the
        // settings carry no font.
        const FormatSettings* s = Live(settings);
        if (!s || !s->hasFont || !font)
            return FALSE;
        *font = s->font;
        return TRUE;
    }

    BOOL IsFormattingAppliedToRow(HLISTFORMATSETTINGS settings)
    {
        return GetMember(settings, &FormatSettings::applyToRow, false) ? TRUE : FALSE;
    }

    int ListGetFormattingEx2(HWND list, int count, HLISTFORMATTING* formatting)
    {
        // As with filters, the caller owns the new handles and frees each with FreeFormatting.
        return HandOutOfList(list, &ListModel::Formattings, formatting != nullptr, count,
                             [&](int i, const Formatting& f) { formatting[i] = NewHandle(f); });
    }

    BOOL ListSetFormattingEx2(HWND list, int count, const HLISTFORMATTING* formatting)
    {
        // Conditions are judged here rather than in FormattingSetConditions, which checks only
        // that handles are live. A refusal leaves the list's formatting unchanged.
        return ReplaceEntries(list, count, formatting, &ListModel::SetFormattings);
    }

    int ListGetFormatting(HWND list, int count, ROWVANE_FORMATTING* formatting)
    {
        return HandOutOfList(list, &ListModel::Formattings, formatting != nullptr, count,
                             [&](int i, const Formatting& f) { rowvane::detail::ToRecord(f, formatting[i]); });
    }

    BOOL ListSetFormatting(HWND list, int count, const ROWVANE_FORMATTING* formatting)
    {
        return ReplaceEntries(list, count, formatting, &ListModel::SetFormattings);
    }

    // -------------------------------------------------------------- search

    BOOL SearchString(HWND list, BOOL restart, LPCSTR text, BOOL caseSensitive, int /*reserved*/, BOOL down, BOOL first)
    {
        ListState* state = Lookup(list);
        if (!state || !text)
            return FALSE;
        ListModel& m = state->model;
        // The text is copied into a string for the model. When nothing is found the call ends
        // here: no selection change, no notice and no word to the presenter.
        if (!m.Search(restart != 0, std::string(text), caseSensitive != 0, down != 0, first != 0))
            return FALSE;
        int row = -1;
        int column = -1;
        m.SearchResult(row, column);
        // A hit can lie in a fixed row, which cannot be selected. It still counts as found, but
        // only the presenter is told, and GetSearchResultInfo gives its position. For a data row,
        // Select sends the notices and gets the column of the hit.
        Row* hit = m.RowAt(row);
        if (hit && !hit->fixed)
            rowvane::detail::Select(state, hit, true, 0, 0, column);
        else if (Lookup(list) == state)
            AfterChange(state);
        // TRUE reports the match itself, even if a handler of the selection notice destroyed the
        // list.
        return TRUE;
    }

    BOOL GetSearchResultInfo(HWND list, int* row, int* column)
    {
        // Locals start at -1 and are copied out whatever the outcome, so for a dead window the
        // caller reads -1 and -1 instead of leftovers. Either pointer may be null.
        int r = -1;
        int c = -1;
        BOOL found = WithList(list, FALSE, [&](ListModel& m) { return m.SearchResult(r, c) ? TRUE : FALSE; });
        if (row)
            *row = r;
        if (column)
            *column = c;
        return found;
    }

} // extern "C"
