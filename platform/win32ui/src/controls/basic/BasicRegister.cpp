// Registers the standard controls of user32 as global system classes, each
// with room for its state object in the window's extra bytes.
#include "controls/basic/ControlSupport.h"
#include "internal/Registration.h"
#include "richedit.h"
#include "win32ui/winsys.h"

namespace win32ui::internal
{
namespace
{

// A row holds what differs between the classes; RegisterBasicControlClasses fills in the fields
// they share.
struct ClassRow
{
    const char* name;
    WNDPROC proc;
    UINT style;
    LPCSTR cursor;
};

// CS_DBLCLKS stands in every row because without it a second quick press arrives as another
// WM_LBUTTONDOWN and never as WM_LBUTTONDBLCLK, which ButtonProc handles apart.
const ClassRow kClasses[] = {
    {WC_BUTTONA, controls::ButtonProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
    {WC_EDITA, controls::EditProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM},
    {WC_STATICA, controls::StaticProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
    {WC_LISTBOXA, controls::ListBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
    {WC_COMBOLBOXA, controls::ComboLBoxProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW},
    {WC_COMBOBOXA, controls::ComboBoxProc, CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW, IDC_ARROW},
    {WC_SCROLLBARA, controls::ScrollBarProc, CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW, IDC_ARROW},
    {RICHEDIT_CLASSA, controls::RichEditProc, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW, IDC_IBEAM},
};

} // namespace

void RegisterBasicControlClasses()
{
    for (const ClassRow& row : kClasses)
    {
        // Zeroed first, so the fields not set below, such as hIcon and hbrBackground, stay null.
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.style = row.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = row.proc;
        // One pointer's worth of bytes per window, 8 in a 64-bit build, so a larger state object
        // has to live elsewhere.
        wc.cbWndExtra = sizeof(void*);
        wc.hCursor = LoadCursorA(nullptr, row.cursor);
        wc.lpszClassName = row.name;
        RegisterClassExA(&wc);
    }
    controls::InstallScrollBarObserver();
}

} // namespace win32ui::internal
