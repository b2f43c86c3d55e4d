// The browser control's drawing peer (libqtwebpeer.so, built where Qt
// WebEngine is found; the presenter loads it from its own folder). It shows
// what the document model holds, runs the page's scripts with no host
// object handed to them, lets local pages load no remote address, and draws
// print jobs to PDF for the printer service.
//
// No Qt in this header: tests above platform/ look at a page through it.
#pragma once

#include <string>

#include "win32ui/windef.h"

namespace qtpresenter::web
{

// True when the peer library is loaded and running.
bool Available();
// Waits (running Qt's loop) until the peer of the browser window has
// loaded what the model holds now; false for a window without a peer or a
// page that did not load.
bool WaitForPage(HWND browser);
// Runs the script in the page the peer shows and answers its result as
// text (JSON for objects, "undefined" for none), after WaitForPage.
std::string EvaluateScript(HWND browser, const std::string& script);
// A person's right click on the page at a point of the browser window, as
// the engine reports it to the peer; false for a window without a peer.
bool RightClickPage(HWND browser, POINT at);

} // namespace qtpresenter::web
