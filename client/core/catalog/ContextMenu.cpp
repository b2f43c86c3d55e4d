#include "velcore/dialogs/WinApiHelper.h"

namespace velcore
{

int TrackMenuAtCursor(HMENU menu, HWND owner)
{
    POINT at{};
    GetCursorPos(&at);
    const int command =
        static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
    DestroyMenu(menu);
    return command;
}

} // namespace velcore
