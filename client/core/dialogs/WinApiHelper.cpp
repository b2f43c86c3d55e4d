// Two texts on one line, and focus cycling between the panes of a window.
#include "velcore/WinApiHelper.h"
#include "velcore/Helpers.h"

#include <algorithm>

namespace WinApiHelper
{

void SplitTwoParts(const RECT& rect, int firstWidth, int secondWidth, RECT* firstPart, RECT* secondPart)
{
    // Counted from the rectangle's left edge, so a rectangle anywhere on the
    // line splits as one at 0 does.
    int split = rect.left + firstWidth;
    if (rect.right < rect.left + firstWidth + secondWidth)
        split = std::max(static_cast<int>(rect.left), static_cast<int>(rect.right) - secondWidth);
    if (firstPart != nullptr)
        *firstPart = RECT{rect.left, rect.top, split, rect.bottom};
    if (secondPart != nullptr)
        *secondPart = RECT{split, rect.top, rect.right, rect.bottom};
}

int DrawTextA(HDC dc, COLORREF color, const RECT& rect, const std::string& first, const std::string& second,
              unsigned format)
{
    SIZE firstSize{};
    SIZE secondSize{};
    GetTextExtentPoint32A(dc, first.c_str(), static_cast<int>(first.size()), &firstSize);
    GetTextExtentPoint32A(dc, second.c_str(), static_cast<int>(second.size()), &secondSize);
    RECT left{};
    RECT right{};
    SplitTwoParts(rect, firstSize.cx, secondSize.cx, &left, &right);
    const UINT flags = format != 0 ? format : DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    SetTextColor(dc, color);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    int result = 0;
    if (::DrawTextA(dc, first.c_str(), static_cast<int>(first.size()), &left, flags) != 0)
        result = ::DrawTextA(dc, second.c_str(), static_cast<int>(second.size()), &right, flags);
    SetBkMode(dc, oldMode);
    return result;
}

} // namespace WinApiHelper

HWND FindNextTabPane(const HWND* panes, unsigned count, HWND focused, int backward)
{
    if (panes == nullptr || count == 0 || focused == nullptr)
        return nullptr;
    HWND pane = GetParent(focused);
    if (pane == nullptr)
        return nullptr;
    HWND edge = GetFirstDlgTabItem(pane, backward ? 0 : 1);
    if (edge != nullptr && edge != focused)
        return nullptr;
    const HWND* found = std::find(panes, panes + count, pane);
    if (found == panes + count)
        return nullptr;
    const unsigned start = static_cast<unsigned>(found - panes);
    for (unsigned i = backward ? (start + count - 1) % count : (start + 1) % count; i != start;
         i = backward ? (i + count - 1) % count : (i + 1) % count)
        if (panes[i] != nullptr)
            return panes[i];
    return nullptr;
}
