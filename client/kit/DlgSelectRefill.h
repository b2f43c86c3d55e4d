// The filtering step the check-list pickers share: the typing pause's timer
// stopped, the checked rows kept before the list is rebuilt, the rows whose
// text columns hold the search shown again, the kept ones checked, then the
// count refreshed.
// User-interface thread only.
#pragma once

#include "kit/PickerSearch.h"

#include <windows.h>

#include <rowvane.h>

#include <cstddef>
#include <string>
#include <utility>

namespace korrin::pickers
{
// The list and how its rows are searched: its records, its cell-text
// callback with the owner's context, the text columns first..last.
struct SearchedList
{
    HWND list;
    std::size_t records;
    ROWVANE_TEXTCALLBACK text;
    LONG_PTR context;
    int first;
    int last;
};

// keep() stores the checked rows before they go; kept(i) tells whether
// record i is to come back checked; count() refreshes the count label.
template <class Keep, class Kept, class Count>
void RefilterCheckedList(HWND dialog, UINT_PTR timer, const SearchedList& searched, std::string filter, Keep&& keep,
                         Kept&& kept, Count&& count)
{
    KillTimer(dialog, timer);
    const std::string search = UpperText(std::move(filter));
    keep();
    RefillCheckedList(
        searched.list, searched.records,
        [&](LONG_PTR datum)
        { return ColumnsHold(searched.text, searched.context, datum, searched.first, searched.last, search); },
        kept);
    count();
}
} // namespace korrin::pickers
