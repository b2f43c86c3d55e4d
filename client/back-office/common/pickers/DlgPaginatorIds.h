// The ids of the page navigation bar: its template and its controls, named
// here once for the bar's code and its rows in resources/userpicker.rc.def.
#pragma once

namespace korrin::paginator
{
inline constexpr unsigned long kDialogId = 1101;
inline constexpr int kFirstButton = 10012;
inline constexpr int kPrevButton = 10013;
inline constexpr int kNextButton = 10016;
inline constexpr int kLastButton = 10017;
inline constexpr int kStatusLine = 10018;
inline constexpr int kPageField = 10019;
inline constexpr int kPageCount = 10020;
// The hidden default button: Enter in the page field goes to the typed page.
inline constexpr int kGoButton = 1;
} // namespace korrin::paginator
