// The small reads and writes of a dialog's items that the panels and the
// report dialogs share: a check box's state, an item's text read up to a
// limit, and a date picker's date. Window thread only.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace korrin::items
{
inline bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

inline void Check(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// At most limit characters of the item's text; empty for no item.
inline std::string ItemText(HWND dialog, int id, int limit)
{
    std::string text(static_cast<std::size_t>(limit) + 1, '\0');
    const int length = GetDlgItemTextA(dialog, id, text.data(), limit + 1);
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

// A date picker's date, and setting one.
inline SYSTEMTIME PickerTime(HWND dialog, int id)
{
    SYSTEMTIME time{};
    SendDlgItemMessageA(dialog, id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return time;
}

inline void SetPickerTime(HWND dialog, int id, const SYSTEMTIME& time)
{
    SendDlgItemMessageA(dialog, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

// Today (UTC) from the window model's clock.
inline SYSTEMTIME Today()
{
    SYSTEMTIME now{};
    GetSystemTime(&now);
    return now;
}
} // namespace korrin::items
