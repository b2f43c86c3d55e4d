// The small reads and writes of a dialog's items that the panels and the
// report dialogs share: a check box's state, and an item's text read up to
// a limit. Window thread only.
#pragma once

#include <windows.h>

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
} // namespace korrin::items
