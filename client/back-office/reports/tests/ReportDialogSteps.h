// What the report tests do at the report dialogs and windows on the window
// model: the steps they run a modal dialog with, and what a window copied
// to the clipboard.
#pragma once

#include "tests/DialogStepsSupport.h"

#include <win32ui/testing/TestKit.h>

#include <windows.h>

#include <string>

namespace report_steps
{
using namespace korrin_test::dialog_steps;

// The clipboard's text, "<no clipboard>" when it cannot be opened.
inline std::string ClipboardText()
{
    if (!OpenClipboard(nullptr))
        return "<no clipboard>";
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT))
        if (const char* bytes = static_cast<const char*>(GlobalLock(data)))
        {
            text = bytes;
            GlobalUnlock(data);
        }
    CloseClipboard();
    return text;
}
} // namespace report_steps
