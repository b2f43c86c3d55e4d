// Small drawing and focus helpers of the client's windows. User-interface
// thread only.
#pragma once

#include "velcore/RecordShape.h"

#include "windows.h"

#include <string>

namespace WinApiHelper
{

// The two parts of rect that DrawTextA uses: the first text keeps its width
// from the left edge unless both do not fit, when the second keeps its full
// width at the right end and the first gets the rest.
VELCORE_API void SplitTwoParts(const RECT& rect, int firstWidth, int secondWidth, RECT* firstPart, RECT* secondPart);

// Draws first and second on one line side by side in the device context's
// font, in color on a transparent background, with format (0: ellipsis,
// single line, vertically centred). The second is drawn only when the first
// was; the answer is the second draw's, 0 when none happened.
VELCORE_API int DrawTextA(HDC dc, COLORREF color, const RECT& rect, const std::string& first, const std::string& second,
                          unsigned format);

} // namespace WinApiHelper

// For Ctrl+Tab in a catalog window: from the edge control of a pane (its last
// tab stop going forward, its first going backward) the next non-null pane of
// the array, cyclically; null inside a pane, for a pane not in the array and
// when no other pane is there.
VELCORE_API HWND FindNextTabPane(const HWND* panes, unsigned count, HWND focused, int backward);
