// The printer service of the browser: the user's default print destination
// and the jobs a browser prints. The system's service renders the page to
// PDF with the page renderer the presenter installs (Qt WebEngine) and hands
// it to the named printer with `lp`, or keeps it as a PDF file in the
// user's documents folder when there is no printer at all. A test installs
// a recording service of its own.
#pragma once

#include <string>

#include "webbrowser/ComShapes.h"

namespace webbrowser
{

struct PrintJob
{
    HWND browser = nullptr;
    // The printer that receives the job; empty when the user has no
    // default destination (the job then becomes a PDF file).
    std::string printer;
    // The print template's address (IDM_PRINT's text input), or empty.
    std::u16string templateUrl;
    bool preview = false;
    // The person is asked first (OLECMDEXECOPT_PROMPTUSER / DODEFAULT).
    bool prompt = false;
    // The call returns once the job is done (PRINT_WAITFORCOMPLETION).
    bool waitForCompletion = false;
    // What is printed: the document's address and, when it was written,
    // its text.
    std::u16string address;
    bool written = false;
    std::u16string text;
};

class IPrintService
{
public:
    virtual ~IPrintService() = default;
    // The user's default print destination; false when there is none.
    virtual bool DefaultDestination(std::string& name) = 0;
    // S_OK when the job was accepted.
    virtual HRESULT Print(const PrintJob& job) = 0;
};

// The service in use (the system's unless one was set); null restores the
// system's.
IPrintService* PrintService();
void SetPrintService(IPrintService* service);

// The user's default destination as the system's service reads it: $LPDEST,
// else $PRINTER, else the "Default" line of ~/.cups/lpoptions, else of
// /etc/cups/lpoptions. A name with blanks or control characters is none.
bool ReadUserDefaultDestination(std::string& name);

// Draws a job as a PDF file; the presenter's drawing peer installs one.
class IPageRenderer
{
public:
    virtual ~IPageRenderer() = default;
    virtual bool RenderPdf(const PrintJob& job, const std::string& path) = 0;
};
void SetPageRenderer(IPageRenderer* renderer);

} // namespace webbrowser
