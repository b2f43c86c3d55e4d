// Small helpers of the client's windows: combo boxes with item data, two
// texts on one line, solid fills, date-time pickers, check boxes, list
// detection, focus between panes and context menus. User-interface thread
// only.
#pragma once

#include "velcore/records/RecordShape.h"

#include "windows.h"

#include <string>

class FileTime;

namespace WinApiHelper
{

// Adds text to the combo box and gives the new item data. The index of the
// new item; the add's own negative answer when the box took no item, -1
// (and no item left behind) when the data could not be stored.
VELCORE_API int ComboBox_AddItemWithData(HWND combo, const char* text, int data);
// The same with the address of data as the item's data: the caller keeps
// the string alive while the box holds the item.
VELCORE_API int ComboBox_AddItemWithData(HWND combo, const char* text, const std::string& data);
// The selected item's data, pointer-wide so that a string's address comes
// back whole; -1 without a window or a selection.
VELCORE_API LONG_PTR ComboBox_GetSelectedItemData(HWND combo);
// Selects the first item carrying data and answers its index; with none
// the selection is cleared and the answer is -1 (also for a null window).
VELCORE_API int ComboBox_SelectItemByData(HWND combo, int data);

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

// Fills rect with a solid brush of color (the brush is deleted again); the
// answer is FillRect's.
VELCORE_API int FillRect(HDC dc, const RECT& rect, COLORREF color);

// The picker's time, taken as local time of the current time zone, in UTC.
// False, out unchanged, when the picker holds no valid time or it does not
// convert.
VELCORE_API bool GetUTC(HWND picker, FileTime& out);

// Whether the window is a list control of the client (class "MultiList" in
// any letter case); false for a null window.
VELCORE_API bool IsMultiList(HWND window);

// The picker shows the user's short date, a blank and the user's time
// format (the [intl] patterns of GetLocaleSettings).
VELCORE_API void SetDateTimeRegionalFormat(HWND picker);

// Makes the check box a three-state one (BS_AUTO3STATE) or a two-state one
// (BS_AUTOCHECKBOX), keeping its other style bits; no redraw.
VELCORE_API void Switch3StateStyle(HWND checkBox, bool threeState);

} // namespace WinApiHelper

// For Ctrl+Tab in a catalog window: from the edge control of a pane (its last
// tab stop going forward, its first going backward) the next non-null pane of
// the array, cyclically; null inside a pane, for a pane not in the array and
// when no other pane is there.
VELCORE_API HWND FindNextTabPane(const HWND* panes, unsigned count, HWND focused, int backward);

namespace velcore
{
// Shows the menu at the mouse cursor for the owner window and waits for
// the choice (right button too); answers the chosen command, 0 for none.
// The menu is destroyed either way.
VELCORE_API int TrackMenuAtCursor(HMENU menu, HWND owner);
} // namespace velcore
