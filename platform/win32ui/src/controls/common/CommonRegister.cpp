// The common control classes are the model's own: registered once, before
// the first window of the process is made, so InitCommonControlsEx has
// nothing left to register and only checks its record as at home.
#include "controls/common/CommonSupport.h"
#include "internal/Registration.h"

namespace win32ui::internal
{

void RegisterCommonControlClasses()
{
    struct Row
    {
        const char* name;
        WNDPROC proc;
        UINT style;
    };
    static const Row rows[] = {
#define COMMON_CLASS(name, proc, classStyle) {name, comctl::proc, classStyle},
#include "controls/common/CommonClasses.def"
#undef COMMON_CLASS
    };
    for (const Row& row : rows)
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.style = row.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = row.proc;
        wc.cbWndExtra = sizeof(void*);
        wc.lpszClassName = row.name;
        RegisterClassExA(&wc);
    }
}

} // namespace win32ui::internal

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    return TRUE;
}

void InitCommonControls()
{
}
