// The system classes, registered once before the first window of the
// process is made (the dialog class by the window manager itself).
#pragma once

namespace win32ui::internal
{

// button, edit, static, combobox, listbox, scrollbar, the rich edit.
void RegisterBasicControlClasses();
// The common controls: progress, up-down, tooltips, date-time picker, tab,
// tree view, list view, header, toolbar, rebar, status bar.
void RegisterCommonControlClasses();

} // namespace win32ui::internal
