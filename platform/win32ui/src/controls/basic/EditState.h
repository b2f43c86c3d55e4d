// The state of an edit control (and of the rich edit, which is an edit
// control with a few messages more).
#pragma once

#include <string>

#include "controls/basic/ControlSupport.h"
#include "controls/basic/EditText.h"
#include "richedit.h"

namespace win32ui::controls
{

struct EditState
{
    EditText text;
    UINT limit = 30000;
    char passwordChar = 0;
    bool modified = false;
    // Set once the dialog manager asked for the dialog code with a message:
    // the edit then acts on Tab, Enter and Escape as a dialog's control.
    bool dialogMode = false;
    // The edit part of a combo box: it sends no notice for WM_SETTEXT and
    // hands the list keys to the combo box.
    bool inCombo = false;
    bool tracking = false; // the mouse is selecting
    FontSlot font;
    std::size_t firstColumn = 0; // horizontal scroll, in characters
    std::size_t firstLine = 0;   // vertical scroll of a multi-line edit
    // The formatting margins inside the client area, in pixels.
    int leftMargin = 0;
    int rightMargin = 0;
    bool hasRect = false;
    RECT formatRect{};
    std::u16string cueBanner;
    bool cueSet = false;
    bool cueWhenFocused = false;

    // The rich edit's own state.
    bool rich = false;
    DWORD eventMask = ENM_NONE;
    DWORD typography = 0;
    PARAFORMAT2 para{};
};

// The edit procedure with the rich-edit flavour chosen by the caller.
LRESULT EditWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool rich);

} // namespace win32ui::controls
