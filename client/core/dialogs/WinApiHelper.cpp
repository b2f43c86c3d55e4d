// Combo boxes with item data, two texts on one line, solid fills, date-time
// pickers, check boxes, list detection, and focus cycling between the panes
// of a window.
#include "velcore/dialogs/WinApiHelper.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"

#include "Times.h"
#include "commctrl.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace WinApiHelper
{

namespace
{

int AddItemWithData(HWND combo, const char* text, LPARAM data)
{
    // The returned index is used for the data because a sorted box may insert the item anywhere.
    // Negative results are the box's error codes and go to the caller unchanged.
    const auto index = static_cast<int>(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    if (index < 0)
        return index;
    if (SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), data) == CB_ERR)
    {
        // An item without its data would answer for another one later.
        SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
        return -1;
    }
    return index;
}

} // namespace

int ComboBox_AddItemWithData(HWND combo, const char* text, int data)
{
    return AddItemWithData(combo, text, static_cast<LPARAM>(data));
}

int ComboBox_AddItemWithData(HWND combo, const char* text, const std::string& data)
{
    // The item holds the string's address, not a copy, so the string must stay alive and in place
    // as long as the item may be read.
    return AddItemWithData(combo, text, reinterpret_cast<LPARAM>(&data));
}

// Gives -1 when nothing is selected, so an item whose own data is -1 can't be told from that.
LONG_PTR ComboBox_GetSelectedItemData(HWND combo)
{
    if (combo == nullptr)
        return -1;
    const LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (selected < 0)
        return -1;
    return SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
}

// Selects the first item with this data and returns its index. Without a match the earlier
// selection is cleared, not kept.
int ComboBox_SelectItemByData(HWND combo, int data)
{
    if (combo == nullptr)
        return -1;
    const auto count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        // The whole item data: a string's address never passes for a number.
        if (SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) != static_cast<LRESULT>(data))
            continue;
        if (SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0) != CB_ERR)
            return i;
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return -1;
}

void SplitTwoParts(const RECT& rect, int firstWidth, int secondWidth, RECT* firstPart, RECT* secondPart)
{
    // Counted from the rectangle's left edge, so a rectangle anywhere on the
    // line splits as one at 0 does.
    int split = rect.left + firstWidth;
    // When both texts don't fit, the second keeps its width and the first gives way. In 10 to 110
    // with widths 80 and 50 the split moves from 90 to 60. If the second alone is too wide, the
    // split stops at the left edge and the first part is empty.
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
    // A given format replaces these defaults entirely; it isn't added to them.
    const UINT flags = format != 0 ? format : DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    SetTextColor(dc, color);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    int result = 0;
    // The global scope is named because this namespace's own DrawTextA hides the system's. The
    // second text is drawn only after the first succeeded, so 0 means that either failed.
    if (::DrawTextA(dc, first.c_str(), static_cast<int>(first.size()), &left, flags) != 0)
        result = ::DrawTextA(dc, second.c_str(), static_cast<int>(second.size()), &right, flags);
    SetBkMode(dc, oldMode);
    return result;
}

int FillRect(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    const int result = ::FillRect(dc, &rect, brush);
    // The brush belongs to this call and would leak a GDI object at each fill if kept.
    DeleteObject(brush);
    return result;
}

// Converts the picker's local time by the system's current time zone. Every failure returns before
// out is assigned, so the caller's value survives.
bool GetUTC(HWND picker, FileTime& out)
{
    SYSTEMTIME local{};
    // A picker with its check box cleared answers GDT_NONE and gives no time.
    if (SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&local)) != GDT_VALID)
        return false;
    SYSTEMTIME utc{};
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc))
        return false;
    const FileTime converted(utc);
    if (converted.IsUndefined())
        return false;
    out = converted;
    return true;
}

bool IsMultiList(HWND window)
{
    if (window == nullptr)
        return false;
    char name[100] = {};
    if (GetClassNameA(window, name, sizeof(name)) <= 0)
        return false;
    // Window class names ignore case, so the comparison does too.
    return strcasecmp(name, "MultiList") == 0;
}

void SetDateTimeRegionalFormat(HWND picker)
{
    const LocaleSettings* locale = GetLocaleSettings();
    std::string format = std::string(locale->shortDate) + " " + locale->timeFormat;
    // The picker's format buffer holds 99 characters.
    format.resize(std::min<std::size_t>(format.size(), 99));
    SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(format.c_str()));
}

void Switch3StateStyle(HWND checkBox, bool threeState)
{
    const auto style = static_cast<DWORD>(GetWindowLongA(checkBox, GWL_STYLE));
    const DWORD type = threeState ? BS_AUTO3STATE : BS_AUTOCHECKBOX;
    // The button type is a number within the mask, not a set of flags, so the old one must be
    // cleared first: BS_AUTOCHECKBOX (3) combined with BS_AUTO3STATE (6) would make 7, a group
    // box.
    SendMessageA(checkBox, BM_SETSTYLE, (style & ~static_cast<DWORD>(BS_TYPEMASK)) | type, FALSE);
}

} // namespace WinApiHelper

// Finds the pane to enter when the focus leaves its own pane at the edge. Null means there is none
// to move to, also when the focused control's parent isn't one of the panes.
HWND FindNextTabPane(const HWND* panes, unsigned count, HWND focused, int backward)
{
    if (panes == nullptr || count == 0 || focused == nullptr)
        return nullptr;
    HWND pane = GetParent(focused);
    if (pane == nullptr)
        return nullptr;
    HWND edge = GetFirstDlgTabItem(pane, backward ? 0 : 1);
    // Another control at the edge means the focus still has room to move inside this pane.
    if (edge != nullptr && edge != focused)
        return nullptr;
    const HWND* found = std::find(panes, panes + count, pane);
    if (found == panes + count)
        return nullptr;
    const unsigned start = static_cast<unsigned>(found - panes);
    // Going back adds count before subtracting, since the index is unsigned: from 0 of 3 panes it
    // reaches 2. Null entries are skipped, and coming round to the start ends the search, so a
    // single pane gives null.
    for (unsigned i = backward ? (start + count - 1) % count : (start + 1) % count; i != start;
         i = backward ? (i + count - 1) % count : (i + 1) % count)
        if (panes[i] != nullptr)
            return panes[i];
    return nullptr;
}
