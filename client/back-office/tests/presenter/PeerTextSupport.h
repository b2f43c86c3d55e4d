// What a presenter test compares a peer with: the model's own text of the
// window.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace korrin_presenter
{
// A window's whole text as the model holds it.
inline std::string ModelText(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}
} // namespace korrin_presenter
