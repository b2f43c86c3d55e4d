// The list a panel makes itself over a control of its dialog: taken from the
// dialog and set up while the plug-in's resources are current, so that the
// column titles load from them. kit/PanelList.h lets go of it again.
// Window thread only.
#pragma once

#include "kit/RowvaneControl.h"

#include "velcore/helpers/ListHelpers.h"

#include <windows.h>

#include <cstddef>

class CGlobalInfo;

namespace korrin::panels
{
// The list control of the id with the columns (element 0 the header), the
// cell texts, the order, the marked column (-1 none) and the panel as the
// callbacks' context; null when the dialog has no such control or the list
// refuses the set-up.
template <std::size_t N>
HWND OpenPanelList(HWND dialog, int id, CGlobalInfo* globalInfo, ListTextCallback text,
                   const _COLUMN_PARAM (&columns)[N], ListCompareCallback compare, int marked, const void* panel,
                   const ZNT_FONT_SETTINGS* fonts)
{
    HWND list = GetDlgItem(dialog, id);
    if (list == nullptr)
        return nullptr;
    korrin::wnd::ResourceHandleScope resources;
    return InitRowvane(globalInfo, list, text, columns, static_cast<int>(N), compare, marked,
                       reinterpret_cast<long>(panel), fonts) != 0
               ? list
               : nullptr;
}
} // namespace korrin::panels
