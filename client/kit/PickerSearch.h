// What the pickers' search fields share: the typing pause, the field's
// length, the upper-casing of texts in the one-byte code page and the order
// of two numbers; and the way a picker's rows carry their records.
// User-interface thread only.
#pragma once

#include "kit/RowvaneControl.h"

#include <windows.h>

#include <rowvane.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace korrin::pickers
{
// A change of a search field restarts this timer; the list is filtered when
// it fires, so that typing a word filters once, not once a key.
inline constexpr UINT_PTR SEARCH_TIMER_ID = 21;
inline constexpr UINT SEARCH_PAUSE_MS = 750;
inline constexpr int SEARCH_TEXT_LIMIT = 255;
// The message a list answers after its rows were rebuilt.
inline constexpr UINT LIST_REFRESH = 2083;

// The text upper-cased by the rules of code page 1251, Cyrillic included.
inline std::string UpperText(std::string text)
{
    if (!text.empty())
        CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Whether the cell, upper-cased, holds the (upper-cased) search text.
inline bool CellHolds(std::string cell, const std::string& upperSearch)
{
    return UpperText(std::move(cell)).find(upperSearch) != std::string::npos;
}

// -1, 0 or 1: a difference of two identifiers would overflow at the ends of
// their range and turn the order round.
inline int Order(long long first, long long second)
{
    return first < second ? -1 : (first > second ? 1 : 0);
}

// A picker keeps its records in a vector and gives each row the record's
// place plus one: datum 0 is the title row's.
inline LONG_PTR DatumOf(std::size_t index)
{
    return static_cast<LONG_PTR>(index) + 1;
}
template <class Vector>
auto* EntryOf(Vector& entries, LONG_PTR datum)
{
    using Element = std::remove_reference_t<decltype(entries[0])>;
    if (datum < 1 || static_cast<std::size_t>(datum) > entries.size())
        return static_cast<Element*>(nullptr);
    return &entries[static_cast<std::size_t>(datum) - 1];
}

// The record of a row of a list whose owner (the list's context) keeps the
// records in its vector member entries; null without an owner or a record.
template <class Owner, class Entries>
auto* OwnedEntry(LONG_PTR context, const Entries Owner::*entries, LONG_PTR datum)
{
    const auto* owner = reinterpret_cast<const Owner*>(context);
    using Element = std::remove_reference_t<decltype((owner->*entries)[0])>;
    return owner != nullptr ? EntryOf(owner->*entries, datum) : static_cast<Element*>(nullptr);
}

// The order of two rows of such a list: a row without a record before
// every row with one, two records in the order compare gives them.
template <class Owner, class Entries, class Compare>
int CompareEntries(LONG_PTR context, const Entries Owner::*entries, LONG_PTR first, LONG_PTR second,
                   Compare&& compare)
{
    if (context == 0)
        return 0;
    const auto* a = OwnedEntry(context, entries, first);
    const auto* b = OwnedEntry(context, entries, second);
    if (a == nullptr || b == nullptr)
        return Order(a != nullptr, b != nullptr);
    return compare(*a, *b);
}

// Whether one of the row's text columns first..last holds the upper-cased
// search text; an empty cell never does. text is the list's cell-text
// callback, context its owner's context.
inline bool ColumnsHold(ROWVANE_TEXTCALLBACK text, LONG_PTR context, LONG_PTR datum, int first, int last, const std::string& upperSearch)
{
    for (int column = first; column <= last; ++column)
    {
        char cell[1024] = {};
        text(context, 0, datum, column, cell, sizeof cell, nullptr);
        const std::string upper = UpperText(cell);
        if (!upper.empty() && upper.find(upperSearch) != std::string::npos)
            return true;
    }
    return false;
}

// Rebuilds a check-box list under its title row with the rows of count
// records that match (called with the row's datum); the rows whose record
// is kept (called with its place) come back checked.
template <class Matches, class Kept>
void RefillCheckedList(HWND list, std::size_t count, Matches&& matches, Kept&& kept)
{
    DelLines(list, 1, -1);
    std::vector<LONG_PTR> keys;
    for (std::size_t i = 0; i < count; ++i)
    {
        const LONG_PTR datum = DatumOf(i);
        if (!matches(datum))
            continue;
        InsLineWithData(list, datum);
        if (kept(i))
            keys.push_back(datum);
    }
    SetCheckedKeys(list, keys.data(), static_cast<int>(keys.size()));
    ScrollIn(list, 1);
    SendMessageA(list, ROWVANE_MSG_REFRESH, 0, 0);
}

// The search field's commands: a change restarts the typing pause, "Clear"
// empties the field and shows every row at once (filter called with the
// empty text). True when the command was the search's; result is then the
// dialog's answer.
template <class Filter>
bool OnSearchCommand(HWND dialog, int searchId, int clearId, unsigned id, unsigned code, Filter&& filter, int& result)
{
    if (static_cast<int>(id) == searchId && code == EN_CHANGE)
    {
        SetTimer(dialog, SEARCH_TIMER_ID, SEARCH_PAUSE_MS, nullptr);
        result = 0;
        return true;
    }
    if (static_cast<int>(id) == clearId && code == BN_CLICKED)
    {
        SetDlgItemTextA(dialog, searchId, "");
        filter(std::string());
        result = 1;
        return true;
    }
    return false;
}

// After a picker refilled its list: the row of the remembered datum selected
// again, else (datum 0) the first row in the list's default order; then the
// list repaints.
void SelectAfterRefill(HWND list, LONG_PTR remembered);

// The plug-in's resource module is the class library's current one while a
// picker runs, so that its templates and texts are found; the previous one
// comes back when the scope ends.
using ResourceScope = korrin::wnd::ResourceHandleScope;
} // namespace korrin::pickers
