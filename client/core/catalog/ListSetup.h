// The pieces of a rowvane list's set-up that the plug-ins' lists and the
// catalog's table share: the column kinds, widths and line heights.
#pragma once

#include <windows.h>

#include <rowvane.h>

namespace listsetup
{

// Style bits of number cells; the alignments of text, number and title
// cells; every kind of invalidation held back while a list is filled.
inline constexpr DWORD kNumberStyleMask = 0x788;
inline constexpr DWORD kNumberStyleValue = 0x508;
inline constexpr LONG_PTR kAlignText = 5;
inline constexpr LONG_PTR kAlignNumber = -2;
inline constexpr LONG_PTR kAlignTitle = 0;
inline constexpr int kSuspendAll = 15;

// The list's column descriptor of a column data type (LDT_...).
ROWVANE_COLUMNTYPE ColumnType(int type);

// A width given at 96 dots per inch, at the dots per inch of window.
int ScaledWidth(HWND window, int width);

// Appends a column of the data type, to be `column` of the list: number
// columns styled and aligned as numbers, the others as text. False when the
// list would not add it.
bool AddDataColumn(HWND list, int column, int type, int width);

// Widens every column of the list whose caption (its title row's text) is
// wider than the column, so that no caption is cut: the caption's width in
// the list's font, with room for a real font wider than the average in some
// letters and for the title's margins. Columns of no width stay hidden.
void FitCaptions(HWND list);

// The height of a line of font (null: the default GUI font) on the list.
int FontHeight(HWND list, HFONT font);

} // namespace listsetup
