// libombrel.so: the HTML report viewer, a child window with the browser
// control inside, driven through the MHTML calls below (C linkage).
//
// The handle the calls take is the viewer's window object; a null handle,
// or one that names no viewer of this process, leaves last error
// ERROR_INVALID_HANDLE and the calls with a result answer 0. Every call for
// a viewer comes on the thread that made it, which runs a message loop.
#pragma once

#include "webbrowser/ComShapes.h"
#include "windows.h"

typedef void* HMHTMLREP;

// The callbacks get the user data given at creation first.
typedef void (*MHTMLDocumentCompleteProc)(void* userData, IDispatch* browser, VARIANT* url);
typedef void (*MHTMLPrintTemplateProc)(void* userData, IDispatch* browser);

extern "C"
{
    // A viewer at the rectangle (the parent's client coordinates); null with
    // last error 6 for a parent that is no window, 87 for a null rectangle.
    HMHTMLREP MHTMLCreateRep(HWND parent, const RECT* rect, void* userData);
    BOOL MHTMLMoveRep(HMHTMLREP report, const RECT* rect);
    BOOL MHTMLDestroyRep(HMHTMLREP report);

    // Shows an address (URL or file path, code page 1251).
    BOOL MHTMLNavigate(HMHTMLREP report, LPCSTR address);
    // Keeps the HTML text (null: empty) as the report text: while it is not
    // empty every completed document shows it.
    BOOL MHTMLNavigateEx(HMHTMLREP report, LPCSTR html);

    BOOL MHTMLEventOnDocumentComplete(HMHTMLREP report, MHTMLDocumentCompleteProc callback);
    BOOL MHTMLOnPrintTemplateInstantiation(HMHTMLREP report, MHTMLPrintTemplateProc callback);
    BOOL MHTMLOnPrintTemplateTeardown(HMHTMLREP report, MHTMLPrintTemplateProc callback);

    // Writes the report text's bytes to path (null: asks for one); with no
    // report text the browser offers its own save dialog and the call
    // answers 1.
    BOOL MHTMLSaveToFile(HMHTMLREP report, LPCSTR path);
    void MHTMLSelectAll(HMHTMLREP report);
    void MHTMLClearSelection(HMHTMLREP report);
    void MHTMLCopyToClipboard(HMHTMLREP report);

    // Printing, each between the page set-up bracket; errorText (when not
    // null) is emptied first and receives nothing else.
    BOOL MHTMLPrint(HMHTMLREP report, BOOL preview, BOOL prompt, LPSTR errorText);
    // The given printer is used only together with a print template.
    BOOL MHTMLPrintEx(HMHTMLREP report, BOOL preview, BOOL prompt, LPSTR errorText, LPCSTR printTemplate,
                      LPCSTR printer);
    // Waits for the job; the given printer, else the user's default.
    BOOL MHTMLPrintEx2(HMHTMLREP report, BOOL preview, BOOL prompt, LPSTR errorText, LPCSTR printer);
    BOOL MHTMLGetDefaultPrinterName(LPSTR name);
    BOOL MHTMLSetDefaultPrinterName(LPCSTR name);
}
