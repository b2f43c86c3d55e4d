// The browser control on the window model: a child window of class
// "BrowserControl" that holds a browser object (IWebBrowser2) and its
// current document (IHTMLDocument2 for HTML pages).
//
// Navigating is asynchronous as at home: Navigate posts to the control's
// window and returns; when the thread's loop takes the message the new
// document stands and DocumentComplete (259) goes to the event sink. Only
// the latest navigation completes. Writing a document (open, write, close)
// replaces what it shows and fires nothing. The model never fetches a
// remote address itself: the presenter's drawing peer shows the page and
// runs its scripts; the model keeps the address and any written text.
//
// Commands (ExecWB and the document's command target): save as (the
// system's save dialog), print and preview (through the print service of
// Printing.h, with print template events 225 and 226 around each job),
// select all, clear selection and copy (the page's text as CF_TEXT).
// A right click asks the site's IDocHostUIHandler::ShowContextMenu; when
// it does not answer S_OK the browser shows its own menu.
//
// Everything runs on the thread that made the control.
#pragma once

#include <functional>
#include <string>

#include "webbrowser/ComShapes.h"

namespace webbrowser
{

// Where the browser reports its events: the dispatch id, the browser (or
// frame) object and, for DocumentComplete, the address as a text variant.
struct IBrowserEvents : IUnknown
{
    static constexpr IID iid = {0x6C1B7A40, 0x2E5D, 0x4F0B, {0x9A, 0x41, 0x3D, 0x52, 0x0E, 0x77, 0x18, 0xC4}};

    virtual void OnBrowserEvent(DISPID id, IDispatch* sender, VARIANT* url) = 0;

protected:
    ~IBrowserEvents() = default;
};

// The destination of the browser's next print jobs: a printer name, or
// empty for the user's default destination. The browser and its documents
// answer it; the engine prints to that printer directly.
struct IPrintDestination : IUnknown
{
    static constexpr IID iid = {0x2F7B5D10, 0x8C3A, 0x4E61, {0xB2, 0x07, 0x51, 0xAA, 0x4C, 0x90, 0x3E, 0x12}};

    virtual HRESULT SetPrinter(LPCSTR name) = 0;

protected:
    ~IPrintDestination() = default;
};

inline constexpr const char* kBrowserClass = "BrowserControl";

// Makes the control of class clsid (only CLSID_WebBrowser is known:
// REGDB_E_CLASSNOTREG otherwise) as a child of parent with the given style,
// rectangle and id. site may answer IDocHostUIHandler; events may be null.
// The browser keeps a reference to both until its window goes. On success
// *browser holds a reference of the caller's and *window the control.
HRESULT CreateBrowser(REFCLSID clsid, HWND parent, DWORD style, const RECT& rect, UINT id, IUnknown* site,
                      IBrowserEvents* events, IWebBrowser2** browser, HWND* window);
// The browser object of a control window, without a reference; null for
// any other window.
IWebBrowser2* BrowserOf(HWND window);
// The control window of a browser object; null once it is gone.
HWND WindowOf(IWebBrowser2* browser);

// What the control shows now, for the presenter and for tests.
struct DocumentView
{
    // Grows with every new or rewritten document.
    unsigned generation = 0;
    // The address as navigated ("about:blank", a URL or a file path).
    std::u16string address;
    // True when the document was written (open, write, close): text holds
    // the page then.
    bool written = false;
    std::u16string text;
    // An HTML document (IHTMLDocument2); false for a plain file.
    bool html = true;
    // The site's GetHostInfo flags.
    DWORD hostFlags = 0;
};
bool ViewOf(HWND window, DocumentView& view);

// The site's external object for a control (GetExternal), with a
// reference of the caller's; null when the site gives none. Pages never
// reach it.
IDispatch* ExternalOf(HWND window);

// Every command a browser or document of this thread is asked to run, for
// tests: the window, the group (null for the browser's own), the id, the
// option and the input (null for none). Null stops the tracing.
using CommandTrace = std::function<void(HWND window, const GUID* group, DWORD id, DWORD option, const VARIANT* in)>;
void SetCommandTrace(CommandTrace trace);

// The browser's own context menu's commands (its menu item ids are the
// OLECMDIDs they run).
inline constexpr UINT kMenuSelectAll = OLECMDID_SELECTALL;
inline constexpr UINT kMenuCopy = OLECMDID_COPY;
inline constexpr UINT kMenuPrint = OLECMDID_PRINT;

// UTF-16 to code page 1251 and back, for the model's texts.
std::u16string FromAnsi(const std::string& text);
std::string ToAnsi(const std::u16string& text);

} // namespace webbrowser
