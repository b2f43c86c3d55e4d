// The C calls of rowvane.h: each finds its list, asks or changes the model,
// lets a presenter know, and sends the notices the change calls for.
#include <cstring>
#include <string>
#include <vector>

#include "Conditions.h"
#include "ListWindow.h"
#include "rowvane.h"

using rowvane::detail::AfterChange;
using rowvane::detail::Condition;
using rowvane::detail::Filter;
using rowvane::detail::FormatSettings;
using rowvane::detail::Formatting;
using rowvane::detail::ListModel;
using rowvane::detail::ListState;
using rowvane::detail::Lookup;
using rowvane::detail::Row;

namespace
{

// Runs body on the list's model and tells a presenter of what changed;
// failure when list is no live list of this thread.
template <typename Result, typename Body>
Result WithList(HWND list, Result failure, Body body)
{
    ListState* state = Lookup(list);
    if (!state)
        return failure;
    Result result = body(state->model);
    // The body may have sent a notice the list did not survive.
    if (Lookup(list) == state)
        AfterChange(state);
    return result;
}

bool KnownCondition(const Condition& condition)
{
    return condition.type >= ROWVANE_CONDITION_VALUE && condition.type <= ROWVANE_CONDITION_COLUMN_NUMBER &&
           rowvane::detail::IsKnownCompare(condition.compare);
}

bool KnownFilter(const Filter& filter)
{
    for (const Condition& condition : filter.conditions)
        if (!KnownCondition(condition))
            return false;
    return true;
}

bool KnownFormatting(const Formatting& formatting)
{
    for (const auto& rule : formatting.rules)
        if (!KnownCondition(rule.condition))
            return false;
    return true;
}

// Copies of the filters behind handles; false for a bad handle or an
// unknown condition.
bool CollectFilters(int count, const HLISTFILTER* filters, std::vector<Filter>& out)
{
    if (count < 0 || (count > 0 && !filters))
        return false;
    for (int i = 0; i < count; ++i)
    {
        const Filter* filter = rowvane::detail::FilterOf(filters[i]);
        if (!filter || !KnownFilter(*filter))
            return false;
        out.push_back(*filter);
    }
    return true;
}

bool CollectFormatting(int count, const HLISTFORMATTING* formatting, std::vector<Formatting>& out)
{
    if (count < 0 || (count > 0 && !formatting))
        return false;
    for (int i = 0; i < count; ++i)
    {
        const Formatting* entry = rowvane::detail::FormattingOf(formatting[i]);
        if (!entry || !KnownFormatting(*entry))
            return false;
        out.push_back(*entry);
    }
    return true;
}

// Writes up to count items into out (a null out answers the total);
// answers the number written.
template <typename T, typename Make>
int HandOut(const std::vector<T>& items, int count, Make make)
{
    if (count < 0)
        return -1;
    int n = static_cast<int>(items.size()) < count ? static_cast<int>(items.size()) : count;
    for (int i = 0; i < n; ++i)
        make(i, items[i]);
    return n;
}

} // namespace

namespace
{

template <typename Body>
BOOL WithSettings(HLISTFORMATSETTINGS settings, Body body)
{
    FormatSettings* s = rowvane::detail::SettingsOf(settings);
    if (!s)
        return FALSE;
    body(*s);
    return TRUE;
}

COLORREF ColourOf(HLISTFORMATSETTINGS settings, COLORREF FormatSettings::*field)
{
    const FormatSettings* s = rowvane::detail::SettingsOf(settings);
    return s ? s->*field : ROWVANE_COLOR_NONE;
}

} // namespace

extern "C"
{

    // --------------------------------------------------- class and window

    ATOM RowvaneRegisterClass(HINSTANCE instance)
    {
        return rowvane::detail::EnsureClass(instance);
    }

    HWND CreateListClientEx(HINSTANCE instance, HWND parent, int kind)
    {
        if (!parent || !IsWindow(parent) || !rowvane::detail::EnsureClass(instance))
            return nullptr;
        RECT client{};
        GetClientRect(parent, &client);
        HWND list =
            CreateWindowExA(0, ROWVANE_CLASS, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, client.right - client.left,
                            client.bottom - client.top, parent, nullptr, instance, nullptr);
        if (ListState* state = Lookup(list))
            state->model.kind = kind;
        return list;
    }

    // ------------------------------------------------------------ columns

    int AddColumn(HWND list, int width, const ROWVANE_COLUMNTYPE* type)
    {
        if (!type || width < 0)
            return 0;
        return WithList(list, 0, [&](ListModel& m) { return m.AddColumn(width, *type); });
    }

    int GetNColumns(HWND list)
    {
        return WithList(list, 0, [](ListModel& m) { return m.ColumnCount(); });
    }

    int GetColumnWidth(HWND list, int column)
    {
        return WithList(list, -1, [&](ListModel& m) { return m.ColumnWidth(column); });
    }

    BOOL SetColumnWidth(HWND list, int column, int width)
    {
        ListState* state = Lookup(list);
        if (!state)
            return FALSE;
        int before = state->model.ColumnWidth(column);
        if (!state->model.SetColumnWidth(column, width))
            return FALSE;
        AfterChange(state);
        if (before != width)
            rowvane::detail::TellMoved(state, true);
        return TRUE;
    }

    BOOL SetFixed(HWND list, int rows, int columns)
    {
        return WithList(list, FALSE, [&](ListModel& m) { return m.SetFixed(rows, columns) ? TRUE : FALSE; });
    }

    BOOL GetFixed(HWND list, int* rows, int* columns)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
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
        return WithList(list, -1, [&](ListModel& m) { return m.InsertRow(position, false, 0); });
    }

    int InsLineWithData(HWND list, LONG_PTR datum)
    {
        return WithList(list, -1, [&](ListModel& m) { return m.AppendRow(true, datum); });
    }

    int PushBackWithData(HWND list, LONG_PTR datum)
    {
        return WithList(list, -1, [&](ListModel& m) { return m.AppendRow(true, datum); });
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
        return WithList(list, -1, [&](ListModel& m) { return m.RowIndexOf(m.FindByDatum(datum)); });
    }

    LONG_PTR GetUserDataByCurrentRow(HWND list, int displayRow)
    {
        return WithList(list, ROWVANE_NO_DATA,
                        [&](ListModel& m)
                        {
                            Row* row = m.DisplayRowAt(displayRow);
                            return row && row->hasDatum ? row->datum : ROWVANE_NO_DATA;
                        });
    }

    int GetCurrentIndex(HWND list, LONG_PTR datum)
    {
        return WithList(list, -1, [&](ListModel& m) { return m.DisplayIndexOf(m.FindByDatum(datum)); });
    }

    // -------------------------------------------------------------- cells

    BOOL SetData(HWND list, int row, int column, LPCSTR text)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m) { return m.SetText(row, column, text ? std::string(text) : std::string()); });
    }

    int GetCellText(HWND list, int row, int column, LPSTR buffer, int size)
    {
        if (buffer && size > 0)
            buffer[0] = '\0';
        if (!buffer || size <= 0)
            return 0;
        return WithList(list, 0,
                        [&](ListModel& m)
                        {
                            Row* r = m.RowAt(row);
                            if (!r || column < 0 || column >= m.ColumnCount())
                                return 0;
                            std::string text = m.CellText(r, row, column);
                            rowvane::detail::CopyToField(text, buffer, static_cast<std::size_t>(size));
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
        return WithList(list, ROWVANE_NO_DATA, [&](ListModel& m) { return m.GetProperty(row, column, code); });
    }

    BOOL SetPropertyWithData(HWND list, LONG_PTR datum, int column, int code, LONG_PTR value)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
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
        return WithList(list, static_cast<DWORD>(0), [&](ListModel& m) { return m.GetStyle(row, column); });
    }

    BOOL SetStyleEx(HWND list, int column, int row, int part, int kind, DWORD bits, int column2, int row2, int part2,
                    int kind2, DWORD bits2)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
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
                            m.standardSchema = true;
                            return TRUE;
                        });
    }

    BOOL SetStripOptions(HWND list, const STRIPOPTIONS* options)
    {
        if (!options || options->period < 0)
            return FALSE;
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            m.strip = *options;
                            return TRUE;
                        });
    }

    BOOL SetLineHeight(HWND list, int rowHeight, int titleHeight)
    {
        ListState* state = Lookup(list);
        if (!state)
            return FALSE;
        bool moved = rowHeight != state->model.RowHeight() || titleHeight != state->model.TitleHeight();
        if (!state->model.SetLineHeights(rowHeight, titleHeight))
            return FALSE;
        AfterChange(state);
        rowvane::detail::TellMoved(state, moved);
        return TRUE;
    }

    BOOL SetSuspendedInvalidation(HWND list, int flags)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            m.suspendedInvalidation = flags;
                            return TRUE;
                        });
    }

    // ----------------------------------------------------------- callbacks

    BOOL ListSortEnable(HWND list, ROWVANE_TEXTCALLBACK callback, LONG_PTR context)
    {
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
        ListState* state = Lookup(list);
        if (!state)
            return FALSE;
        Row* target = nullptr;
        if (row != -1)
        {
            target = state->model.RowAt(row);
            if (!target || target->fixed)
                return FALSE;
        }
        rowvane::detail::Select(state, target, !quiet, 0, 0, -1);
        return TRUE;
    }

    BOOL SetSelectionWithData(HWND list, LONG_PTR datum, BOOL quiet)
    {
        ListState* state = Lookup(list);
        if (!state)
            return FALSE;
        Row* target = state->model.FindByDatum(datum);
        if (!target || state->model.RowIndexOf(target) < 0)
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
        return WithList(list, -1,
                        [&](ListModel& m)
                        {
                            std::vector<int> selected = m.SelectedRows();
                            if (!rows)
                                return static_cast<int>(selected.size());
                            return HandOut(selected, count, [&](int i, int value) { rows[i] = value; });
                        });
    }

    // ---------------------------------------------------- scroll and geometry

    BOOL ScrollIn(HWND list, int row)
    {
        ListState* state = Lookup(list);
        if (!state)
            return FALSE;
        Row* target = state->model.RowAt(row);
        if (!target)
            return FALSE;
        bool moved = state->model.ScrollToShow(target);
        AfterChange(state);
        rowvane::detail::TellMoved(state, moved);
        return TRUE;
    }

    BOOL ScrollInWithData(HWND list, LONG_PTR datum)
    {
        ListState* state = Lookup(list);
        if (!state)
            return FALSE;
        Row* target = state->model.FindByDatum(datum);
        if (!target || state->model.RowIndexOf(target) < 0)
            return FALSE;
        bool moved = state->model.ScrollToShow(target);
        AfterChange(state);
        rowvane::detail::TellMoved(state, moved);
        return TRUE;
    }

    int GetYScroll(HWND list)
    {
        return WithList(list, -1, [](ListModel& m) { return m.VisibleFirst(); });
    }

    BOOL SetYScroll(HWND list, int displayRow)
    {
        ListState* state = Lookup(list);
        if (!state)
            return FALSE;
        bool moved = state->model.SetTopRow(displayRow - state->model.FixedRowsShown());
        AfterChange(state);
        rowvane::detail::TellMoved(state, moved);
        return TRUE;
    }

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
        if (!rect)
            return FALSE;
        return WithList(list, FALSE,
                        [&](ListModel& m) { return m.ItemRect(displayRow, column, *rect) ? TRUE : FALSE; });
    }

    // ------------------------------------------------------- colours, blink

    BOOL BlinkWithData(HWND list, LONG_PTR datum, COLORREF back, COLORREF fore, int intervalMs, int times)
    {
        if (intervalMs <= 0 || times <= 0)
            return FALSE;
        ListState* state = Lookup(list);
        if (!state)
            return FALSE;
        Row* row = state->model.FindByDatum(datum);
        if (!row || !state->model.StartBlink(row, back, fore, times))
            return FALSE;
        // One interval for the list: the last asked for.
        if (!rowvane::detail::StartBlinkTimer(state, intervalMs))
            return FALSE;
        AfterChange(state);
        return TRUE;
    }

    // ---------------------------------------------------------- check marks

    BOOL IsChecked(HWND list, int row)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            Row* r = m.RowAt(row);
                            return r && r->checked ? TRUE : FALSE;
                        });
    }

    BOOL IsCheckedWithData(HWND list, LONG_PTR datum)
    {
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            Row* r = m.FindByDatum(datum);
                            return r && r->checked ? TRUE : FALSE;
                        });
    }

    BOOL SetCheckedKeys(HWND list, const LONG_PTR* keys, int count)
    {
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
        return WithList(list, -1,
                        [&](ListModel& m)
                        {
                            std::vector<LONG_PTR> checked = m.CheckedKeys();
                            if (!keys)
                                return static_cast<int>(checked.size());
                            return HandOut(checked, count, [&](int i, LONG_PTR key) { keys[i] = key; });
                        });
    }

    int GetCheckedCount(HWND list)
    {
        return WithList(list, 0, [](ListModel& m) { return m.CheckedCount(); });
    }

    // --------------------------------------------------------- sort fields

    int ListGetSortFields(HWND list, int count, SORTFIELD* fields)
    {
        return WithList(list, -1,
                        [&](ListModel& m)
                        {
                            const std::vector<SORTFIELD>& sort = m.SortFields();
                            if (!fields)
                                return static_cast<int>(sort.size());
                            return HandOut(sort, count, [&](int i, const SORTFIELD& f) { fields[i] = f; });
                        });
    }

    BOOL ListSetSortFields(HWND list, int count, const SORTFIELD* fields)
    {
        if (count < 0 || (count > 0 && !fields))
            return FALSE;
        std::vector<SORTFIELD> sort(fields, fields + count);
        return WithList(list, FALSE, [&](ListModel& m) { return m.SetSortFields(sort) ? TRUE : FALSE; });
    }

    // ------------------------------------------------------------- filters

    HLISTFILTER CreateFilter(int type)
    {
        Filter filter;
        filter.type = type;
        return rowvane::detail::NewFilter(filter);
    }

    BOOL FreeFilter(HLISTFILTER filter)
    {
        return rowvane::detail::FreeHandle(filter) ? TRUE : FALSE;
    }

    BOOL SetFilterField(HLISTFILTER filter, int column)
    {
        Filter* f = rowvane::detail::FilterOf(filter);
        if (!f)
            return FALSE;
        f->field = column;
        return TRUE;
    }

    BOOL SetFilterEnabled(HLISTFILTER filter, BOOL enabled)
    {
        Filter* f = rowvane::detail::FilterOf(filter);
        if (!f)
            return FALSE;
        f->enabled = enabled != 0;
        return TRUE;
    }

    BOOL FilterUseOrLogic(HLISTFILTER filter, BOOL useOr)
    {
        Filter* f = rowvane::detail::FilterOf(filter);
        if (!f)
            return FALSE;
        f->useOr = useOr != 0;
        return TRUE;
    }

    BOOL FilterSetConditions(HLISTFILTER filter, const HLISTCONDITION* conditions, int count)
    {
        Filter* f = rowvane::detail::FilterOf(filter);
        if (!f || count < 0 || (count > 0 && !conditions))
            return FALSE;
        std::vector<Condition> copies;
        for (int i = 0; i < count; ++i)
        {
            const Condition* c = rowvane::detail::ConditionOf(conditions[i]);
            if (!c)
                return FALSE;
            copies.push_back(*c);
        }
        f->conditions = std::move(copies);
        return TRUE;
    }

    int GetFilterType(HLISTFILTER filter)
    {
        const Filter* f = rowvane::detail::FilterOf(filter);
        return f ? f->type : -1;
    }

    int GetFilterField(HLISTFILTER filter)
    {
        const Filter* f = rowvane::detail::FilterOf(filter);
        return f ? f->field : -1;
    }

    BOOL IsFilterEnabled(HLISTFILTER filter)
    {
        const Filter* f = rowvane::detail::FilterOf(filter);
        return f && f->enabled ? TRUE : FALSE;
    }

    BOOL IsFilterUseOrLogic(HLISTFILTER filter)
    {
        const Filter* f = rowvane::detail::FilterOf(filter);
        return f && f->useOr ? TRUE : FALSE;
    }

    int FilterGetConditions(HLISTFILTER filter, int count, HLISTCONDITION* conditions)
    {
        const Filter* f = rowvane::detail::FilterOf(filter);
        if (!f)
            return -1;
        if (!conditions)
            return static_cast<int>(f->conditions.size());
        return HandOut(f->conditions, count,
                       [&](int i, const Condition& c) { conditions[i] = rowvane::detail::NewCondition(c); });
    }

    HLISTCONDITION CreateCondition(int type, int compare, const char* value, int source)
    {
        Condition condition;
        condition.type = type;
        condition.compare = compare;
        condition.value = rowvane::detail::BoundedValue(value);
        condition.source = source;
        if (!KnownCondition(condition))
            return nullptr;
        return rowvane::detail::NewCondition(condition);
    }

    BOOL FreeCondition(HLISTCONDITION condition)
    {
        return rowvane::detail::FreeHandle(condition) ? TRUE : FALSE;
    }

    int GetConditionType(HLISTCONDITION condition)
    {
        const Condition* c = rowvane::detail::ConditionOf(condition);
        return c ? c->type : -1;
    }

    int GetConditionCompare(HLISTCONDITION condition)
    {
        const Condition* c = rowvane::detail::ConditionOf(condition);
        return c ? c->compare : -1;
    }

    int GetConditionSource(HLISTCONDITION condition)
    {
        const Condition* c = rowvane::detail::ConditionOf(condition);
        return c ? c->source : -1;
    }

    int GetConditionValue(HLISTCONDITION condition, char* buffer, int size)
    {
        if (buffer && size > 0)
            buffer[0] = '\0';
        const Condition* c = rowvane::detail::ConditionOf(condition);
        if (!c || !buffer || size <= 0)
            return 0;
        rowvane::detail::CopyToField(c->value, buffer, static_cast<std::size_t>(size));
        return static_cast<int>(std::strlen(buffer));
    }

    int ListGetFiltersEx2(HWND list, int count, HLISTFILTER* filters)
    {
        return WithList(list, -1,
                        [&](ListModel& m)
                        {
                            if (!filters)
                                return static_cast<int>(m.Filters().size());
                            return HandOut(m.Filters(), count,
                                           [&](int i, const Filter& f) { filters[i] = rowvane::detail::NewFilter(f); });
                        });
    }

    BOOL ListSetFiltersEx2(HWND list, int count, const HLISTFILTER* filters)
    {
        std::vector<Filter> copies;
        if (!CollectFilters(count, filters, copies))
            return FALSE;
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            m.SetFilters(std::move(copies));
                            return TRUE;
                        });
    }

    int ListGetFilters(HWND list, int count, ROWVANE_FILTER* filters)
    {
        return WithList(list, -1,
                        [&](ListModel& m)
                        {
                            if (!filters)
                                return static_cast<int>(m.Filters().size());
                            return HandOut(m.Filters(), count,
                                           [&](int i, const Filter& f) { rowvane::detail::ToRecord(f, filters[i]); });
                        });
    }

    BOOL ListSetFilters(HWND list, int count, const ROWVANE_FILTER* filters)
    {
        if (count < 0 || (count > 0 && !filters))
            return FALSE;
        std::vector<Filter> copies;
        for (int i = 0; i < count; ++i)
        {
            Filter filter = rowvane::detail::FromRecord(filters[i]);
            if (!KnownFilter(filter))
                return FALSE;
            copies.push_back(std::move(filter));
        }
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            m.SetFilters(std::move(copies));
                            return TRUE;
                        });
    }

    // ----------------------------------------------------------- formatting

    HLISTFORMATTING CreateFormatting(int type)
    {
        Formatting formatting;
        formatting.type = type;
        return rowvane::detail::NewFormatting(formatting);
    }

    BOOL FreeFormatting(HLISTFORMATTING formatting)
    {
        return rowvane::detail::FreeHandle(formatting) ? TRUE : FALSE;
    }

    BOOL SetFormattingField(HLISTFORMATTING formatting, int column)
    {
        Formatting* f = rowvane::detail::FormattingOf(formatting);
        if (!f)
            return FALSE;
        f->field = column;
        return TRUE;
    }

    BOOL SetFormattingEnabled(HLISTFORMATTING formatting, BOOL enabled)
    {
        Formatting* f = rowvane::detail::FormattingOf(formatting);
        if (!f)
            return FALSE;
        f->enabled = enabled != 0;
        return TRUE;
    }

    BOOL FormattingSetConditions(HLISTFORMATTING formatting, const HLISTCONDITION* conditions,
                                 const HLISTFORMATSETTINGS* settings, int count)
    {
        Formatting* f = rowvane::detail::FormattingOf(formatting);
        if (!f || count < 0 || (count > 0 && (!conditions || !settings)))
            return FALSE;
        std::vector<rowvane::detail::FormatRule> rules;
        for (int i = 0; i < count; ++i)
        {
            const Condition* c = rowvane::detail::ConditionOf(conditions[i]);
            const FormatSettings* s = rowvane::detail::SettingsOf(settings[i]);
            if (!c || !s)
                return FALSE;
            rules.push_back(rowvane::detail::FormatRule{*c, *s});
        }
        f->rules = std::move(rules);
        return TRUE;
    }

    int GetFormattingType(HLISTFORMATTING formatting)
    {
        const Formatting* f = rowvane::detail::FormattingOf(formatting);
        return f ? f->type : -1;
    }

    int GetFormattingField(HLISTFORMATTING formatting)
    {
        const Formatting* f = rowvane::detail::FormattingOf(formatting);
        return f ? f->field : -1;
    }

    BOOL IsFormattingEnabled(HLISTFORMATTING formatting)
    {
        const Formatting* f = rowvane::detail::FormattingOf(formatting);
        return f && f->enabled ? TRUE : FALSE;
    }

    int FormattingGetConditions(HLISTFORMATTING formatting, int count, HLISTCONDITION* conditions,
                                HLISTFORMATSETTINGS* settings)
    {
        const Formatting* f = rowvane::detail::FormattingOf(formatting);
        if (!f)
            return -1;
        if (!conditions && !settings)
            return static_cast<int>(f->rules.size());
        return HandOut(f->rules, count,
                       [&](int i, const rowvane::detail::FormatRule& rule)
                       {
                           if (conditions)
                               conditions[i] = rowvane::detail::NewCondition(rule.condition);
                           if (settings)
                               settings[i] = rowvane::detail::NewSettings(rule.settings);
                       });
    }

    HLISTFORMATSETTINGS CreateFormatSettings(HLISTFORMATSETTINGS from)
    {
        if (!from)
            return rowvane::detail::NewSettings(FormatSettings{});
        const FormatSettings* source = rowvane::detail::SettingsOf(from);
        return source ? rowvane::detail::NewSettings(*source) : nullptr;
    }

    BOOL FreeFormatSettings(HLISTFORMATSETTINGS settings)
    {
        return rowvane::detail::FreeHandle(settings) ? TRUE : FALSE;
    }

    BOOL SetFormattingBackColor(HLISTFORMATSETTINGS settings, COLORREF colour)
    {
        return WithSettings(settings, [&](FormatSettings& s) { s.back = colour; });
    }

    BOOL SetFormattingForeColor(HLISTFORMATSETTINGS settings, COLORREF colour)
    {
        return WithSettings(settings, [&](FormatSettings& s) { s.fore = colour; });
    }

    BOOL SetFormattingSelBackColor(HLISTFORMATSETTINGS settings, COLORREF colour)
    {
        return WithSettings(settings, [&](FormatSettings& s) { s.selBack = colour; });
    }

    BOOL SetFormattingSelForeColor(HLISTFORMATSETTINGS settings, COLORREF colour)
    {
        return WithSettings(settings, [&](FormatSettings& s) { s.selFore = colour; });
    }

    BOOL SetFormattingFont(HLISTFORMATSETTINGS settings, const LOGFONTA* font)
    {
        return WithSettings(settings,
                            [&](FormatSettings& s)
                            {
                                s.hasFont = font != nullptr;
                                s.font = font ? *font : LOGFONTA{};
                                s.font.lfFaceName[LF_FACESIZE - 1] = '\0';
                            });
    }

    BOOL FormattingApplyToRow(HLISTFORMATSETTINGS settings, BOOL wholeRow)
    {
        return WithSettings(settings, [&](FormatSettings& s) { s.applyToRow = wholeRow != 0; });
    }

    COLORREF GetFormattingBackColor(HLISTFORMATSETTINGS settings)
    {
        return ColourOf(settings, &FormatSettings::back);
    }

    COLORREF GetFormattingForeColor(HLISTFORMATSETTINGS settings)
    {
        return ColourOf(settings, &FormatSettings::fore);
    }

    COLORREF GetFormattingSelBackColor(HLISTFORMATSETTINGS settings)
    {
        return ColourOf(settings, &FormatSettings::selBack);
    }

    COLORREF GetFormattingSelForeColor(HLISTFORMATSETTINGS settings)
    {
        return ColourOf(settings, &FormatSettings::selFore);
    }

    BOOL GetFormattingFont(HLISTFORMATSETTINGS settings, LOGFONTA* font)
    {
        const FormatSettings* s = rowvane::detail::SettingsOf(settings);
        if (!s || !s->hasFont || !font)
            return FALSE;
        *font = s->font;
        return TRUE;
    }

    BOOL IsFormattingAppliedToRow(HLISTFORMATSETTINGS settings)
    {
        const FormatSettings* s = rowvane::detail::SettingsOf(settings);
        return s && s->applyToRow ? TRUE : FALSE;
    }

    int ListGetFormattingEx2(HWND list, int count, HLISTFORMATTING* formatting)
    {
        return WithList(list, -1,
                        [&](ListModel& m)
                        {
                            if (!formatting)
                                return static_cast<int>(m.Formattings().size());
                            return HandOut(m.Formattings(), count,
                                           [&](int i, const Formatting& f)
                                           { formatting[i] = rowvane::detail::NewFormatting(f); });
                        });
    }

    BOOL ListSetFormattingEx2(HWND list, int count, const HLISTFORMATTING* formatting)
    {
        std::vector<Formatting> copies;
        if (!CollectFormatting(count, formatting, copies))
            return FALSE;
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            m.SetFormattings(std::move(copies));
                            return TRUE;
                        });
    }

    int ListGetFormatting(HWND list, int count, ROWVANE_FORMATTING* formatting)
    {
        return WithList(list, -1,
                        [&](ListModel& m)
                        {
                            if (!formatting)
                                return static_cast<int>(m.Formattings().size());
                            return HandOut(m.Formattings(), count,
                                           [&](int i, const Formatting& f)
                                           { rowvane::detail::ToRecord(f, formatting[i]); });
                        });
    }

    BOOL ListSetFormatting(HWND list, int count, const ROWVANE_FORMATTING* formatting)
    {
        if (count < 0 || (count > 0 && !formatting))
            return FALSE;
        std::vector<Formatting> copies;
        for (int i = 0; i < count; ++i)
        {
            Formatting entry = rowvane::detail::FromRecord(formatting[i]);
            if (!KnownFormatting(entry))
                return FALSE;
            copies.push_back(std::move(entry));
        }
        return WithList(list, FALSE,
                        [&](ListModel& m)
                        {
                            m.SetFormattings(std::move(copies));
                            return TRUE;
                        });
    }

    // -------------------------------------------------------------- search

    BOOL SearchString(HWND list, BOOL restart, LPCSTR text, BOOL caseSensitive, int /*reserved*/, BOOL down, BOOL first)
    {
        ListState* state = Lookup(list);
        if (!state || !text)
            return FALSE;
        ListModel& m = state->model;
        if (!m.Search(restart != 0, std::string(text), caseSensitive != 0, down != 0, first != 0))
            return FALSE;
        int row = -1;
        int column = -1;
        m.SearchResult(row, column);
        Row* hit = m.RowAt(row);
        if (hit && !hit->fixed)
            rowvane::detail::Select(state, hit, true, 0, 0, column);
        else if (Lookup(list) == state)
            AfterChange(state);
        return TRUE;
    }

    BOOL GetSearchResultInfo(HWND list, int* row, int* column)
    {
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
