// The lists of the key dialogs that show a container of records: each list
// row carries its record's address, so the container must outlive the rows.
// Window thread only.
#pragma once

#include <rowvane.h>
#include <windows.h>

namespace korrin::keys
{
// The list's rows below the fixed ones replaced by one row per record of
// rows, in their order, then the list redrawn.
template <class Rows>
void RefillListRows(HWND list, const Rows& rows)
{
    DelLines(list, GetNFixedRows(list), -1);
    for (const auto& record : rows)
        InsLineWithData(list, reinterpret_cast<LONG_PTR>(&record));
    SendMessageA(list, ROWVANE_MSG_REFRESH, 0, 0);
}
} // namespace korrin::keys
