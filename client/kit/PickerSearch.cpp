#include "kit/PickerSearch.h"

namespace korrin::pickers
{
void SelectAfterRefill(HWND list, LONG_PTR remembered)
{
    if (remembered != 0)
        SetSelectionWithData(list, remembered, FALSE);
    else if (GetNRows(list) > 1)
        SetSelection(list, korrin::wnd::DefaultIndexByCurrentRow(1, list), FALSE);
    SendMessageA(list, LIST_REFRESH, 0, 0);
}
} // namespace korrin::pickers
