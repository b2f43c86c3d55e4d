// What the dialogs with check lists of rights and classes share: the text of
// a list cell and the keys of the checked rows. Window thread only.
#pragma once

#include <rowvane.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace korrin::checklists
{
// The cell text into the list's buffer (size includes the terminating NUL),
// cut to fit: 1, the answer of a cell that has a text; 0 for no buffer.
inline int CopyCell(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return 1;
}

// The keys of the list's checked rows; none for no list.
inline std::vector<LONG_PTR> CheckedKeys(HWND list)
{
    if (list == nullptr)
        return {};
    const int count = GetCheckedKeys(list, nullptr, 0);
    std::vector<LONG_PTR> keys(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0)
        keys.resize(static_cast<std::size_t>(GetCheckedKeys(list, keys.data(), count)));
    return keys;
}
} // namespace korrin::checklists
