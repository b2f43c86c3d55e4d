// The Qt side of the presenter, for the programs and tests under platform/
// that look at the peers themselves (nothing above platform/ includes Qt).
#pragma once

#include <QWidget>

#include "win32ui/windef.h"

namespace qtpresenter
{

// The widget that shows hwnd, null for none. For a top-level window it is
// the Qt window; its children sit in ClientOf(hwnd).
QWidget* PeerOf(HWND hwnd);
QWidget* ClientOf(HWND hwnd);
// The window a peer widget (or a widget inside one) shows, null for none.
HWND WindowOf(const QWidget* widget);

// Texts between the model (code page 1251) and Qt, through iconv.
QString FromAnsi(const std::string& text);
std::string ToAnsi(const QString& text);

} // namespace qtpresenter
