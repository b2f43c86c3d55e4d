// The cross the calendar panels' lists show in a column of every row, plain
// and hovered (the bitmaps of DlgCalendarsIds.h): a click on it hands the
// row's data to onClick.
#pragma once

#include "classes/DlgCalendarsIds.h"

#include "kit/RowvaneControl.h"

#include <functional>
#include <utility>

namespace korrin::calendars
{
inline void AddDeleteCross(RowvaneControl& list, int column, std::function<void(LONG_PTR data, int unused)> onClick)
{
    list.AddColumnImages(column + 1, {DlgCalendarsIds::BITMAP_DELETE, DlgCalendarsIds::BITMAP_DELETE_HOVER});
    CellAction remove;
    remove.plainImage = DlgCalendarsIds::BITMAP_DELETE;
    remove.hoverImage = DlgCalendarsIds::BITMAP_DELETE_HOVER;
    remove.onClick = std::move(onClick);
    list.SetCellAction(column, RowvaneControl::ACTION_DATA, std::move(remove));
}
} // namespace korrin::calendars
