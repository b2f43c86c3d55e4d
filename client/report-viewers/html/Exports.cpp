// The MHTML calls: the viewer's life, its texts and commands, and printing
// between the page set-up bracket.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "HtmlReportWnd.h"
#include "commdlg.h"
#include "webbrowser/Printing.h"
#include "winreg.h"

namespace
{

// The library's own application object: the framework starts it when the
// library first asks for its module state.
class COmbrelApp : public CWinApp
{
public:
    COmbrelApp() : CWinApp("ombrel") {}
};
COmbrelApp theApp;

// Makes this library's MFC module state current until the end of the enclosing scope, then puts
// the caller's back. It comes first in the calls that reach a viewer, because MFC would otherwise
// work with the state of the host program.
#define OMBREL_STATE() AFX_MANAGE_STATE(AfxGetStaticModuleState())

// Turns a caller's handle into a viewer through the lookup and never by a bare cast. Last error is
// touched only when the lookup finds nothing.
CHtmlReportWnd* Report(HMHTMLREP handle)
{
    CHtmlReportWnd* report = FindReport(handle);
    if (report == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return report;
}

// Whole bytes to a file, under a temporary name first: a failure leaves
// any older file as it was and no half-written one.
bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    if (path.empty())
        return false;
    // The temporary file sits beside the target so that the rename below stays within one file
    // system. mkstemp fills in the X's in place, which needs a writable buffer.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = true;
    // A short write is carried on from where it stopped: of 10 bytes, an answer of 4 leaves done
    // at 4 and 6 bytes for the next turn. An answer of 0 counts as failure, so the loop cannot
    // spin.
    for (std::size_t done = 0; ok && done < bytes.size();)
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // umask can be read only by setting it, so it is set and put straight back. A mask of 022
    // gives 0666 & ~022 = 0644, the mode an ordinarily created file would get instead of mkstemp's
    // 0600.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    // close stands on the left of && so that it runs even after a failed write; its own error also
    // counts as a failed save.
    ok = ::close(fd) == 0 && ok;
    // Skipped after any earlier failure, so an older file is replaced only by complete contents.
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

// ------------------------------------------------------ page set-up
// The user's page set-up values "header" and "footer", blanked for the
// time of printing and then given back exactly as they were (an absent
// value is absent again).
class PageSetupBracket
{
public:
    PageSetupBracket()
    {
        // If the key does not open, key_ stays null, the bracket does nothing, and printing goes
        // on with the user's own header and footer.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\PageSetup", 0, KEY_ALL_ACCESS,
                          &key_) != ERROR_SUCCESS)
        {
            key_ = nullptr;
            return;
        }
        // Both values are read before either is blanked, since Restore has only these copies to
        // work from.
        Read(footer_);
        Read(header_);
        Blank(footer_);
        Blank(header_);
    }
    ~PageSetupBracket()
    {
        Restore();
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    // A copy would close the same key a second time and write the values back twice.
    PageSetupBracket(const PageSetupBracket&) = delete;
    PageSetupBracket& operator=(const PageSetupBracket&) = delete;

    // Writes the values back now (also done when the bracket ends).
    void Restore()
    {
        // Works once only. A later call, such as the one in the destructor, would otherwise
        // overwrite values that had been changed since the first.
        if (key_ == nullptr || restored_)
            return;
        restored_ = true;
        Put(footer_);
        Put(header_);
    }

private:
    // Keeps the registry type next to the raw bytes, so the value goes back with the type it had.
    // present tells an empty value from an absent one.
    struct Value
    {
        explicit Value(const char* n) : name(n) {}
        const char* name;
        bool present = false;
        DWORD type = REG_SZ;
        std::vector<BYTE> bytes;
    };

    void Read(Value& v)
    {
        DWORD size = 0;
        // The first query only asks for the size. An absent value ends here, with present still
        // false.
        if (RegQueryValueExA(key_, v.name, nullptr, &v.type, nullptr, &size) != ERROR_SUCCESS)
            return;
        v.bytes.resize(size);
        if (RegQueryValueExA(key_, v.name, nullptr, &v.type, v.bytes.data(), &size) != ERROR_SUCCESS)
            return;
        // The second query reports how many bytes it really delivered, so the buffer is cut to
        // that.
        v.bytes.resize(size);
        v.present = true;
    }
    void Blank(const Value& v)
    {
        // An empty registry string is a single terminating NUL, hence one byte and not none.
        static const BYTE empty[1] = {0};
        RegSetValueExA(key_, v.name, 0, REG_SZ, empty, 1);
    }
    void Put(const Value& v)
    {
        // Blank creates the value even where there was none, so an absent one has to be deleted
        // again.
        if (v.present)
            RegSetValueExA(key_, v.name, 0, v.type, v.bytes.data(), static_cast<DWORD>(v.bytes.size()));
        else
            RegDeleteValueA(key_, v.name);
    }

    HKEY key_ = nullptr;
    bool restored_ = false;
    Value footer_{"footer"};
    Value header_{"header"};
};

// The user's default print destination into a buffer of at least 250
// bytes; 0 when there is none or the name is too long.
BOOL ReadDefaultPrinterName(LPSTR buffer)
{
    std::string name;
    // The limit leaves room for the terminator: a name of 249 characters fills the 250 bytes
    // exactly, and one of 250 is refused.
    if (!webbrowser::PrintService()->DefaultDestination(name) || name.empty() || name.size() >= 250)
        return FALSE;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return TRUE;
}

// Treats a null pointer and an empty string alike, so callers of the print functions may pass
// either for "none".
bool Given(LPCSTR text)
{
    return text != nullptr && *text != '\0';
}

// The print or preview command sent to the current document's command
// target, to the printer chosen for the call.
BOOL PrintThroughDocument(CHtmlReportWnd* report, BOOL preview, BOOL prompt, const char* printer, VARIANT* in)
{
    // Opened before the first check, so that each early return below also gives the page set-up
    // back.
    PageSetupBracket bracket;
    char defaultPrinter[260] = "";
    // Looked up even when the caller names a printer, so the call needs a default printer in
    // either case.
    if (!ReadDefaultPrinterName(defaultPrinter))
        return FALSE;
    const char* target = printer != nullptr ? printer : defaultPrinter;
    // The printer buffer of a call holds 259 characters.
    if (std::strlen(target) > 259)
        return FALSE;
    // Up to four interface pointers are collected from here on, and each holds a reference that
    // must be released on every way out.
    IDispatch* document = report->Browser().GetDocument();
    IHTMLDocument2* html = nullptr;
    IOleCommandTarget* commands = nullptr;
    if (document != nullptr &&
        SUCCEEDED(document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html))) && html != nullptr)
        html->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&commands));
    // Also covers a missing document or one that is not HTML, because commands is then never
    // filled. Only the pointers that were obtained are released.
    if (commands == nullptr)
    {
        if (html != nullptr)
            html->Release();
        if (document != nullptr)
            document->Release();
        return FALSE;
    }
    webbrowser::IPrintDestination* destination = nullptr;
    // This interface is optional. Without it the command still goes out, only with no printer
    // chosen through it.
    html->QueryInterface(webbrowser::IPrintDestination::iid, reinterpret_cast<void**>(&destination));
    if (destination != nullptr)
        destination->SetPrinter(target);
    // The command's own answer is not looked at, as the caller only learns
    // whether the command went out.
    if (preview)
        commands->Exec(&CGID_MSHTML, IDM_PRINTPREVIEW, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    else
        commands->Exec(&CGID_MSHTML, IDM_PRINT, prompt ? OLECMDEXECOPT_PROMPTUSER : OLECMDEXECOPT_DONTPROMPTUSER, in,
                       nullptr);
    if (destination != nullptr)
    {
        destination->SetPrinter("");
        destination->Release();
    }
    // Given back as soon as the command returns. The destructor then finds the work done and only
    // closes the key.
    bracket.Restore();
    commands->Release();
    html->Release();
    document->Release();
    return TRUE;
}

// A step on the viewer of the handle: TRUE once done, FALSE (with
// ERROR_INVALID_HANDLE) for a bad handle.
template <typename Step>
BOOL OnReport(HMHTMLREP handle, Step step)
{
    CHtmlReportWnd* report = Report(handle);
    if (report == nullptr)
        return FALSE;
    // The step's own result is dropped, so TRUE says that the handle was good and the step ran,
    // not that it succeeded. The viewer is not touched afterwards, which lets MHTMLDestroyRep
    // delete it inside its step.
    step(*report);
    return TRUE;
}

// One of the viewer's callbacks, set or (null) cleared.
template <typename Proc>
BOOL SetHook(HMHTMLREP handle, Proc CHtmlReportWnd::*hook, Proc callback)
{
    // The pointer to member picks which callback is written, so the three registration calls share
    // this one body.
    return OnReport(handle, [&](CHtmlReportWnd& report) { report.*hook = callback; });
}

// A browser command on the viewer's page; a bad handle does nothing.
void ExecOnReport(HMHTMLREP handle, OLECMDID command, OLECMDEXECOPT option)
{
    // There is no result to return; a caller can learn of a bad handle only from last error.
    if (CHtmlReportWnd* report = Report(handle))
        report->Browser().ExecWB(command, option);
}

// The viewer a print call goes to, its error text emptied first (also for a
// bad handle).
CHtmlReportWnd* PrintTarget(HMHTMLREP handle, LPSTR errorText)
{
    // Emptied before the handle is looked up, so the caller's buffer holds a valid string whatever
    // follows. Only its first byte is written.
    if (errorText != nullptr)
        errorText[0] = '\0';
    return Report(handle);
}

} // namespace

extern "C"
{

    __attribute__((visibility("default"))) HMHTMLREP MHTMLCreateRep(HWND parent, const RECT* rect, void* userData)
    {
        OMBREL_STATE();
        // The parent is tested before the rectangle, so a call with both wrong reports the invalid
        // handle.
        if (parent == nullptr || !::IsWindow(parent))
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (rect == nullptr)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto* report = new CHtmlReportWnd(userData);
        if (!report->CreateReport(parent, *rect))
        {
            // Saved because deleting the viewer may itself change last error, and the caller
            // should see why the creation failed.
            const DWORD error = GetLastError();
            delete report;
            SetLastError(error);
            return nullptr;
        }
        // Recorded only once the window stands, so a handle that resolves belongs to a viewer that
        // was fully created.
        KeepReport(report);
        return report;
    }

    __attribute__((visibility("default"))) BOOL MHTMLMoveRep(HMHTMLREP handle, const RECT* rect)
    {
        OMBREL_STATE();
        CHtmlReportWnd* report = Report(handle);
        if (report == nullptr)
            return FALSE;
        if (rect == nullptr)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // MoveWindow takes a width and height where the caller gives edges: {10, 20, 110, 70}
        // becomes 100 by 50 at 10, 20. If the window is already gone the call still answers TRUE.
        if (report->GetSafeHwnd() != nullptr)
            report->MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
        return TRUE;
    }

    __attribute__((visibility("default"))) BOOL MHTMLDestroyRep(HMHTMLREP handle)
    {
        OMBREL_STATE();
        return OnReport(handle,
                        [](CHtmlReportWnd& report)
                        {
                            // Forgotten first, so the handle no longer resolves for code that runs
                            // while the window is being destroyed.
                            ForgetReport(&report);
                            // The window may have gone already, for instance along with its
                            // parent; then only the object is left to free.
                            if (report.GetSafeHwnd() != nullptr && ::IsWindow(report.GetSafeHwnd()))
                                report.DestroyWindow();
                            delete &report;
                        });
    }

    __attribute__((visibility("default"))) BOOL MHTMLNavigate(HMHTMLREP handle, LPCSTR address)
    {
        OMBREL_STATE();
        // Leaves the report text alone. Text kept from an earlier MHTMLNavigateEx is therefore
        // still in force when this address completes.
        return OnReport(handle, [&](CHtmlReportWnd& report) { report.Browser().Navigate(address); });
    }

    __attribute__((visibility("default"))) BOOL MHTMLNavigateEx(HMHTMLREP handle, LPCSTR html)
    {
        OMBREL_STATE();
        return OnReport(handle,
                        [&](CHtmlReportWnd& report)
                        {
                            // The text must be in place before the navigation starts, because it
                            // is shown when a document completes. Going to the blank page is what
                            // brings that completion about.
                            report.SetReportText(html != nullptr ? html : "");
                            report.Browser().Navigate("about:blank");
                        });
    }

    __attribute__((visibility("default"))) BOOL MHTMLEventOnDocumentComplete(HMHTMLREP handle,
                                                                             MHTMLDocumentCompleteProc callback)
    {
        OMBREL_STATE();
        return SetHook(handle, &CHtmlReportWnd::onDocumentComplete, callback);
    }

    __attribute__((visibility("default"))) BOOL MHTMLOnPrintTemplateInstantiation(HMHTMLREP handle,
                                                                                  MHTMLPrintTemplateProc callback)
    {
        OMBREL_STATE();
        return SetHook(handle, &CHtmlReportWnd::onPrintTemplateInstantiation, callback);
    }

    __attribute__((visibility("default"))) BOOL MHTMLOnPrintTemplateTeardown(HMHTMLREP handle,
                                                                             MHTMLPrintTemplateProc callback)
    {
        OMBREL_STATE();
        return SetHook(handle, &CHtmlReportWnd::onPrintTemplateTeardown, callback);
    }

    __attribute__((visibility("default"))) BOOL MHTMLSaveToFile(HMHTMLREP handle, LPCSTR path)
    {
        OMBREL_STATE();
        CHtmlReportWnd* report = Report(handle);
        if (report == nullptr)
            return FALSE;
        // With no report text there is nothing of our own to write, so path is ignored on this
        // way.
        if (report->ReportText().empty())
        {
            // The browser's own save, whatever becomes of it.
            report->Browser().ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DODEFAULT);
            return TRUE;
        }
        // Only a null path opens the dialog. An empty one goes on to WriteFileBytes, which refuses
        // it, and the call answers FALSE.
        std::string target = path != nullptr ? path : "";
        if (path == nullptr)
        {
            static const char kFilter[] =
                "Web Page (*.htm;*.html)|*.htm;*.html|Excel (*.xls)|*.xls|All Files (*.*)|*.*||";
            // Built with an explicit length, then each bar is turned into a NUL. "All Files
            // (*.*)|*.*||" thus ends in the double NUL that closes the dialog's list.
            std::string filter(kFilter, sizeof kFilter - 1);
            for (char& c : filter)
                if (c == '|')
                    c = '\0';
            char chosen[MAX_PATH] = "";
            OPENFILENAMEA ofn;
            std::memset(&ofn, 0, sizeof ofn);
            ofn.lStructSize = sizeof ofn;
            ofn.hwndOwner = report->GetSafeHwnd();
            ofn.lpstrFilter = filter.c_str();
            ofn.lpstrFile = chosen;
            ofn.nMaxFile = sizeof chosen;
            ofn.lpstrDefExt = "";
            ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
            // A cancelled dialog gives the same FALSE as a failed write.
            if (!GetSaveFileNameA(&ofn))
                return FALSE;
            target = chosen;
        }
        // Writes the text as the caller gave it, not the page as the browser holds it now.
        return WriteFileBytes(target, report->ReportText()) ? TRUE : FALSE;
    }

    __attribute__((visibility("default"))) void MHTMLSelectAll(HMHTMLREP handle)
    {
        OMBREL_STATE();
        ExecOnReport(handle, OLECMDID_SELECTALL, OLECMDEXECOPT_DODEFAULT);
    }

    __attribute__((visibility("default"))) void MHTMLClearSelection(HMHTMLREP handle)
    {
        OMBREL_STATE();
        ExecOnReport(handle, OLECMDID_CLEARSELECTION, OLECMDEXECOPT_DODEFAULT);
    }

    __attribute__((visibility("default"))) void MHTMLCopyToClipboard(HMHTMLREP handle)
    {
        OMBREL_STATE();
        ExecOnReport(handle, OLECMDID_COPY, OLECMDEXECOPT_DONTPROMPTUSER);
    }

    __attribute__((visibility("default"))) BOOL MHTMLPrint(HMHTMLREP handle, BOOL preview, BOOL prompt, LPSTR errorText)
    {
        OMBREL_STATE();
        CHtmlReportWnd* report = PrintTarget(handle, errorText);
        if (report == nullptr)
            return FALSE;
        // Lives until the return, so the header and footer are blank while the browser carries out
        // the command.
        PageSetupBracket bracket;
        HRESULT hr;
        if (preview)
            hr = report->Browser().ExecWB(OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_DODEFAULT);
        else
            hr = report->Browser().ExecWB(OLECMDID_PRINT,
                                          prompt ? OLECMDEXECOPT_DODEFAULT : OLECMDEXECOPT_DONTPROMPTUSER);
        // Here the browser's answer decides the result, unlike the two calls below, which report
        // only whether the command was sent.
        return SUCCEEDED(hr) ? TRUE : FALSE;
    }

    __attribute__((visibility("default"))) BOOL MHTMLPrintEx(HMHTMLREP handle, BOOL preview, BOOL prompt,
                                                             LPSTR errorText, LPCSTR printTemplate, LPCSTR printer)
    {
        OMBREL_STATE();
        CHtmlReportWnd* report = PrintTarget(handle, errorText);
        if (report == nullptr)
            return FALSE;
        // The printer is taken only together with a template; the template
        // then goes with the command.
        const bool both = Given(printTemplate) && Given(printer);
        VARIANT in;
        // Leaves a valid empty variant, so the VariantClear below is correct even when no template
        // was put in.
        VariantInit(&in);
        if (both)
        {
            // A BSTR holds UTF-16, so the ANSI template path is converted first.
            const std::u16string wide = webbrowser::FromAnsi(printTemplate);
            in.vt = VT_BSTR;
            in.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        }
        const BOOL done = PrintThroughDocument(report, preview, prompt, both ? printer : nullptr, both ? &in : nullptr);
        // Frees the string, and so has to wait until the command that reads it has returned.
        VariantClear(&in);
        return done;
    }

    __attribute__((visibility("default"))) BOOL MHTMLPrintEx2(HMHTMLREP handle, BOOL preview, BOOL prompt,
                                                              LPSTR errorText, LPCSTR printer)
    {
        OMBREL_STATE();
        CHtmlReportWnd* report = PrintTarget(handle, errorText);
        if (report == nullptr)
            return FALSE;
        VARIANT in;
        VariantInit(&in);
        // The argument asks the print command to wait for the job. A preview does not receive it.
        // A plain number owns no memory, so no VariantClear is needed here.
        in.vt = VT_I2;
        in.iVal = PRINT_WAITFORCOMPLETION;
        return PrintThroughDocument(report, preview, prompt, Given(printer) ? printer : nullptr, &in);
    }

    __attribute__((visibility("default"))) BOOL MHTMLGetDefaultPrinterName(LPSTR)
    {
        return TRUE;
    }

    __attribute__((visibility("default"))) BOOL MHTMLSetDefaultPrinterName(LPCSTR)
    {
        return TRUE;
    }

} // extern "C"
