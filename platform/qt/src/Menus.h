// The model's menus as Qt's.
#pragma once

#include "Peers.h"

namespace qtpresenter
{

// The items of a model menu as actions on target (a menu bar or a menu);
// bar: the menus of a window's menu bar, filled as they open.
void AddMenuItems(QWidget* target, HWND owner, HMENU source, bool bar);
// A menu of a bar filled anew from the model's menu.
void FillMenu(QMenu* menu, HWND owner, HMENU source);
// The bar of owner takes no person's input while owner is disabled.
void GuardBar(QMenuBar* bar, HWND owner);

} // namespace qtpresenter
