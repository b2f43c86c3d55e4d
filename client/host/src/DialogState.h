// The state a dialog procedure works on: handed over with WM_INITDIALOG and
// kept in the dialog's user slot for every later message.
#pragma once

#include "windows.h"

namespace tarvel
{

// The dialog's state; null for the messages that come before WM_INITDIALOG.
template <typename State>
State* DialogState(HWND dialog, UINT msg, LPARAM lParam)
{
    if (msg == WM_INITDIALOG)
    {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return reinterpret_cast<State*>(lParam);
    }
    return reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

} // namespace tarvel
