// The browser object, its documents and the control window that holds them.
#include "webbrowser/Browser.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "PageText.h"
#include "commdlg.h"
#include "webbrowser/Printing.h"
#include "win32ui/Presenter.h"
#include "windows.h"
#include "winnls.h"

namespace webbrowser
{

namespace
{

// Posted to the control when a navigation completes; wParam: its number.
constexpr UINT kNavigated = WM_USER + 0x0601;

// A function-local static, so the trace exists before its first use no matter which caller comes
// first. SetCommandTrace replaces it; ExecWB and Document::Exec test it before calling, so an
// empty trace means no tracing.
CommandTrace& Trace()
{
    static CommandTrace trace;
    return trace;
}

// Takes the length from the BSTR itself, so embedded zero characters survive. A null BSTR counts
// as an empty string.
std::u16string TextOf(BSTR text)
{
    return text == nullptr ? std::u16string() : std::u16string(text, SysStringLen(text));
}

// The result is a new BSTR that its receiver has to free. Empty text gives a BSTR of length 0, not
// a null pointer.
BSTR NewText(const std::u16string& text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Files the engine shows as they are, not as an HTML document.
bool PlainAddress(const std::u16string& address)
{
    // An address that is not a local path is treated as HTML, whatever its extension.
    if (!LocalPath(address).has_value())
        return false;
    const std::size_t dot = address.rfind(u'.');
    const std::size_t slash = address.find_last_of(u"/\\");
    // A dot before the last slash belongs to a folder name. In "/a.b/readme" the dot is at 2 and
    // the slash at 4, so there is no extension and the file counts as HTML.
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash))
        return false;
    std::u16string ext = address.substr(dot + 1);
    // Lowers ASCII letters only, so "Report.PDF" yields "pdf" and matches without depending on the
    // locale.
    for (char16_t& c : ext)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    for (const char16_t* plain : {u"txt", u"log", u"csv", u"pdf", u"png", u"jpg", u"jpeg", u"gif", u"bmp"})
        if (ext == plain)
            return true;
    return false;
}

class Browser;

// A document of the browser. An HTML document answers IHTMLDocument2 and
// the command target; a plain file only IDispatch.
class Document final : public IHTMLDocument2, public IOleCommandTarget, public IPrintDestination
{
public:
    Document(Browser* owner, std::u16string address, bool html)
        : owner_(owner), address_(std::move(address)), html_(html)
    {
    }

    // Called by Browser::ReplaceDocument before it gives up its reference. A client may hold the
    // document longer than that; from then on Exec and SetPrinter fail instead of reaching a
    // browser that may be gone.
    void Orphan() { owner_ = nullptr; }
    const std::u16string& Address() const { return address_; }
    bool Html() const { return html_; }
    bool Written() const { return written_; }
    const std::u16string& Text() const { return text_; }

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        // IUnknown and IDispatch are handed out through the same base each time, which keeps the
        // object's COM identity: two queries for IUnknown must compare equal. The interfaces
        // tested with html_ are refused for a plain file.
        if (riid == IID_IUnknown || riid == IID_IDispatch)
            *object = static_cast<IDispatch*>(static_cast<IHTMLDocument2*>(this));
        else if (html_ && riid == IID_IHTMLDocument2)
            *object = static_cast<IHTMLDocument2*>(this);
        else if (html_ && riid == IID_IOleCommandTarget)
            *object = static_cast<IOleCommandTarget*>(this);
        else if (riid == IPrintDestination::iid)
            *object = static_cast<IPrintDestination*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        // The count is kept in a local because refs_ no longer exists after the delete.
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: no members by name.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count != nullptr)
            *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override
    {
        for (UINT i = 0; ids != nullptr && i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

    // IHTMLDocument2
    HRESULT get_URL(BSTR* url) override
    {
        if (url == nullptr)
            return E_POINTER;
        *url = NewText(address_);
        return S_OK;
    }
    // Starts collecting new text in pending_ but leaves text_ and written_ alone, so ViewOf and
    // printing keep giving the previous content until close. Calling it again before close drops
    // what was collected. A null or empty url keeps the current address.
    HRESULT open(BSTR url, VARIANT, VARIANT, VARIANT, IDispatch** window) override
    {
        if (window != nullptr)
            *window = nullptr;
        open_ = true;
        pending_.clear();
        if (url != nullptr && SysStringLen(url) > 0)
            address_ = TextOf(url);
        return S_OK;
    }
    HRESULT write(SAFEARRAY* texts) override
    {
        if (texts == nullptr)
            return E_POINTER;
        // The loop below reads the elements as whole VARIANT records in a single dimension, so an
        // array of another shape has to be refused before pvData is touched.
        if (texts->cDims != 1 || texts->cbElements != sizeof(VARIANT))
            return E_INVALIDARG;
        // Writing into a closed document opens it anew, as at home.
        if (!open_)
            open(nullptr, {}, {}, {}, nullptr);
        auto* items = static_cast<VARIANT*>(texts->pvData);
        for (ULONG i = 0; i < texts->rgsabound[0].cElements; ++i)
        {
            if (items[i].vt == VT_BSTR)
            {
                pending_ += TextOf(items[i].bstrVal);
                continue;
            }
            // Other kinds are converted into a temporary, leaving the caller's array unchanged; a
            // VT_I4 of 7 adds "7". An element that cannot be converted adds nothing, and the call
            // still returns S_OK.
            VARIANT asText;
            VariantInit(&asText);
            if (SUCCEEDED(VariantChangeType(&asText, &items[i], 0, VT_BSTR)))
                pending_ += TextOf(asText.bstrVal);
            VariantClear(&asText);
        }
        return S_OK;
    }
    HRESULT close() override;

    // IOleCommandTarget
    HRESULT QueryStatus(const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT*) override
    {
        if (commands == nullptr)
            return E_POINTER;
        // Answers per command: 3 (supported and enabled) for a known one, 0 for the rest. The
        // state of the document or of the selection plays no part.
        for (ULONG i = 0; i < count; ++i)
            commands[i].cmdf = Known(group, commands[i].cmdID) ? OLECMDF_SUPPORTED | OLECMDF_ENABLED : 0;
        return S_OK;
    }
    HRESULT Exec(const GUID* group, DWORD id, DWORD option, VARIANT* in, VARIANT* out) override;

    // IPrintDestination
    HRESULT SetPrinter(LPCSTR name) override;

private:
    ~Document() = default;
    // The null group lists the same commands that Browser::Run carries out, and the CGID_MSHTML
    // group those that Exec handles. A command added there must be added here too, or QueryStatus
    // will report it as unsupported.
    static bool Known(const GUID* group, ULONG id)
    {
        if (group == nullptr)
            return id == OLECMDID_SAVEAS || id == OLECMDID_PRINT || id == OLECMDID_PRINTPREVIEW ||
                   id == OLECMDID_COPY || id == OLECMDID_SELECTALL || id == OLECMDID_CLEARSELECTION;
        return *group == CGID_MSHTML && (id == IDM_PRINT || id == IDM_PRINTPREVIEW);
    }

    // Starts at 1: that first reference belongs to the creator, which for a document is
    // Browser::doc_.
    std::atomic<ULONG> refs_{1};
    // A plain pointer without a reference. The browser holds a reference on the document, so a
    // counted pointer back would form a cycle and neither would be freed.
    Browser* owner_;
    std::u16string address_;
    bool html_;
    bool open_ = false;
    bool written_ = false;
    std::u16string pending_;
    std::u16string text_;
};

// The object behind the control window. The window and its clients hold separate references, so
// the object can outlive the window; Detach then leaves it without window, document, site and
// events, and Navigate and Run answer E_FAIL. Lifetime is by reference count alone, hence the
// private destructor.
class Browser final : public IWebBrowser2, public IPrintDestination
{
public:
    Browser(IUnknown* site, IBrowserEvents* events) : site_(site), events_(events)
    {
        if (site_ != nullptr)
        {
            site_->AddRef();
            // ui_ stays null when the site has no UI handler. When it has one, the query brings a
            // reference of its own, which Detach releases separately from the site's.
            site_->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&ui_));
        }
        if (events_ != nullptr)
            events_->AddRef();
    }

    // Runs during WM_NCCREATE. The host is asked for its flags this one time; an answer other than
    // S_OK leaves hostFlags_ at 0.
    void Attach(HWND hwnd)
    {
        hwnd_ = hwnd;
        if (ui_ != nullptr)
        {
            DOCHOSTUIINFO info{};
            info.cbSize = sizeof info;
            if (ui_->GetHostInfo(&info) == S_OK)
                hostFlags_ = info.dwFlags;
        }
    }

    // The window goes: let go of everything it held.
    void Detach()
    {
        hwnd_ = nullptr;
        // Makes the number of a navigation still under way stale, so Completed would ignore it.
        ++navigation_;
        ReplaceDocument(nullptr);
        if (ui_ != nullptr)
            ui_->Release();
        if (site_ != nullptr)
            site_->Release();
        if (events_ != nullptr)
            events_->Release();
        ui_ = nullptr;
        site_ = nullptr;
        events_ = nullptr;
    }

    HWND Window() const { return hwnd_; }
    Document* CurrentDocument() const { return doc_; }
    DWORD HostFlags() const { return hostFlags_; }
    unsigned Generation() const { return generation_; }
    IDocHostUIHandler* Host() const { return ui_; }

    // Marks the shown content as new. The raised generation_ lets a reader of ViewOf tell that its
    // copy is old, and the selection is dropped because it referred to the previous content.
    void Changed()
    {
        ++generation_;
        selected_ = false;
        if (hwnd_ != nullptr)
            win32ui::NotifyChange(hwnd_, win32ui::Change::State);
    }

    void Completed(WPARAM number)
    {
        // Lets only the latest navigation finish. After Navigate(A) and Navigate(B) the messages
        // carry 1 and 2 while navigation_ is 2: message 1 is dropped, and message 2 loads B, the
        // address then in pendingAddress_.
        if (hwnd_ == nullptr || number != navigation_)
            return;
        // The new document's first reference passes to doc_. The document is in place and the
        // change announced before the event fires, so a handler that calls get_Document gets the
        // new one.
        ReplaceDocument(new Document(this, pendingAddress_, !PlainAddress(pendingAddress_)));
        Changed();
        Fire(DISPID_DOCUMENTCOMPLETE, pendingAddress_);
    }

    void Fire(DISPID id, const std::u16string& address = {})
    {
        if (events_ == nullptr)
            return;
        // The handler may destroy the window, and with it our references.
        IBrowserEvents* events = events_;
        events->AddRef();
        AddRef();
        VARIANT url;
        VariantInit(&url);
        url.vt = VT_BSTR;
        // The handler gets a copy of the address. It may call Navigate and overwrite
        // pendingAddress_, which Completed passes in by reference.
        url.bstrVal = NewText(address);
        events->OnBrowserEvent(id, static_cast<IWebBrowser2*>(this), id == DISPID_DOCUMENTCOMPLETE ? &url : nullptr);
        VariantClear(&url);
        Release();
        // Goes through the local pointer, since after the Release above this object and its
        // events_ may no longer exist.
        events->Release();
    }

    // Offers the menu to the host first. S_OK means the host dealt with it; any other answer
    // brings up the built-in menu, unless the window was destroyed during the call. The point is
    // in screen coordinates.
    void ContextMenu(POINT at)
    {
        if (ui_ != nullptr)
        {
            // A plain file has no command target to hand out, matching what its QueryInterface
            // answers.
            IOleCommandTarget* target =
                doc_ != nullptr && doc_->Html() ? static_cast<IOleCommandTarget*>(doc_) : nullptr;
            IDispatch* object = doc_ != nullptr ? static_cast<IHTMLDocument2*>(doc_) : nullptr;
            AddRef();
            const HRESULT hr =
                ui_ != nullptr ? ui_->ShowContextMenu(CONTEXT_MENU_DEFAULT, &at, target, object) : E_FAIL;
            // Read while the extra reference still holds the object; after Release the member
            // might not be there to read.
            const bool gone = hwnd_ == nullptr;
            Release();
            if (hr == S_OK || gone)
                return;
        }
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, kMenuSelectAll, "Select &all");
        AppendMenuA(menu, MF_STRING, kMenuCopy, "&Copy");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, kMenuPrint, "&Print...");
        // TPM_RETURNCMD makes the call return the chosen item's id, or 0 when the menu is
        // dismissed. That id is passed on unchanged as an OLECMDID, so the kMenu constants must be
        // command ids that Run knows.
        const UINT command = static_cast<UINT>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, hwnd_, nullptr));
        DestroyMenu(menu);
        if (command != 0)
            ExecWB(static_cast<OLECMDID>(command), OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    }

    HRESULT Run(DWORD id, DWORD option, const VARIANT* in);
    HRESULT Print(bool preview, bool prompt, const std::u16string& templateUrl, bool wait);

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IWebBrowser2)
            *object = static_cast<IWebBrowser2*>(this);
        else if (riid == IPrintDestination::iid)
            *object = static_cast<IPrintDestination*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count != nullptr)
            *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override
    {
        for (UINT i = 0; ids != nullptr && i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

    // IWebBrowser2
    HRESULT Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override
    {
        if (hwnd_ == nullptr)
            return E_FAIL;
        pendingAddress_ = TextOf(url);
        if (pendingAddress_.empty())
            pendingAddress_ = u"about:blank";
        // Nothing is loaded yet: the address is stored and a numbered message posted, so
        // get_Document still gives the old document when this returns. The replacement and the
        // completion event come later, when the window handles the message.
        ++navigation_;
        return PostMessageA(hwnd_, kNavigated, navigation_, 0) ? S_OK : E_FAIL;
    }
    HRESULT get_Document(IDispatch** document) override
    {
        if (document == nullptr)
            return E_POINTER;
        *document = nullptr;
        // Before the first navigation completes there is no document. S_FALSE passes a SUCCEEDED
        // test, so callers must check the pointer as well.
        if (doc_ == nullptr)
            return S_FALSE;
        *document = static_cast<IHTMLDocument2*>(doc_);
        doc_->AddRef();
        return S_OK;
    }
    HRESULT get_LocationURL(BSTR* url) override
    {
        if (url == nullptr)
            return E_POINTER;
        *url = NewText(doc_ != nullptr ? doc_->Address() : std::u16string());
        return S_OK;
    }
    HRESULT ExecWB(OLECMDID id, OLECMDEXECOPT option, VARIANT* in, VARIANT*) override
    {
        // Traced with a null group, before Run can refuse the command. Document::Exec does its own
        // tracing and calls Run directly, so a command is not traced twice.
        if (Trace())
            Trace()(hwnd_, nullptr, id, option, in);
        return Run(id, option, in);
    }

    // IPrintDestination
    HRESULT SetPrinter(LPCSTR name) override
    {
        // Kept for later jobs in this browser, across navigations. Null or an empty name goes back
        // to the default destination, which Print looks up for each job.
        printer_ = name != nullptr ? name : "";
        return S_OK;
    }

private:
    ~Browser() { ReplaceDocument(nullptr); }

    // Takes over the caller's reference to the new document. The old one is orphaned before it is
    // released, because a client's reference may keep it alive with a pointer back to this
    // browser.
    void ReplaceDocument(Document* doc)
    {
        if (doc_ != nullptr)
        {
            doc_->Orphan();
            doc_->Release();
        }
        doc_ = doc;
    }

    HRESULT SaveAs();
    HRESULT CopySelection();

    std::atomic<ULONG> refs_{1};
    HWND hwnd_ = nullptr;
    IUnknown* site_;
    IDocHostUIHandler* ui_ = nullptr;
    IBrowserEvents* events_;
    Document* doc_ = nullptr;
    std::u16string pendingAddress_;
    WPARAM navigation_ = 0;
    unsigned generation_ = 0;
    DWORD hostFlags_ = 0;
    std::string printer_;
    bool selected_ = false;
};

HRESULT Document::close()
{
    // Without a preceding open or write there is nothing to take over, so the content stays and no
    // change is announced.
    if (!open_)
        return S_OK;
    open_ = false;
    written_ = true;
    // The collected text becomes visible in one step. The clear afterwards is needed because a
    // moved-from string has unspecified content. An open followed directly by close gives a
    // written document with empty text.
    text_ = std::move(pending_);
    pending_.clear();
    // A document that has been replaced may still be written by a client that holds it, but that
    // must not refresh the window.
    if (owner_ != nullptr && owner_->CurrentDocument() == this)
        owner_->Changed();
    return S_OK;
}

HRESULT Document::Exec(const GUID* group, DWORD id, DWORD option, VARIANT* in, VARIANT*)
{
    if (Trace())
        Trace()(owner_ != nullptr ? owner_->Window() : nullptr, group, id, option, in);
    // Commands act on what the browser shows now, so a document that was replaced refuses them
    // rather than printing or saving its successor.
    if (owner_ == nullptr || owner_->CurrentDocument() != this)
        return E_FAIL;
    if (group == nullptr)
        return owner_->Run(id, option, in);
    if (*group != CGID_MSHTML)
        return OLECMDERR_E_UNKNOWNGROUP;
    // Only option 2 suppresses the question; 0, 1 and 3 all prompt.
    const bool prompt = option != OLECMDEXECOPT_DONTPROMPTUSER;
    switch (id)
    {
    case IDM_PRINTPREVIEW:
        return owner_->Print(true, prompt, {}, false);
    case IDM_PRINT:
    {
        std::u16string templateUrl;
        bool wait = false;
        // The kind of the input decides its meaning: text is the template's address, an integer
        // holds flags. An iVal of 3 has bit 2 set and waits, an iVal of 1 does not. Other kinds,
        // or null, print with no template and without waiting.
        if (in != nullptr && in->vt == VT_BSTR)
            templateUrl = TextOf(in->bstrVal);
        else if (in != nullptr && in->vt == VT_I2)
            wait = (in->iVal & PRINT_WAITFORCOMPLETION) != 0;
        else if (in != nullptr && in->vt == VT_I4)
            wait = (in->lVal & PRINT_WAITFORCOMPLETION) != 0;
        return owner_->Print(false, prompt, templateUrl, wait);
    }
    default:
        return OLECMDERR_E_NOTSUPPORTED;
    }
}

HRESULT Document::SetPrinter(LPCSTR name)
{
    return owner_ != nullptr ? owner_->SetPrinter(name) : E_FAIL;
}

// Shared by ExecWB and the document's null command group. The check for a document here is what
// lets SaveAs and CopySelection use doc_ without testing it again.
HRESULT Browser::Run(DWORD id, DWORD option, const VARIANT*)
{
    if (hwnd_ == nullptr)
        return E_FAIL;
    if (doc_ == nullptr)
        return OLECMDERR_E_DISABLED;
    switch (id)
    {
    case OLECMDID_SAVEAS:
        return SaveAs();
    case OLECMDID_PRINT:
        return Print(false, option != OLECMDEXECOPT_DONTPROMPTUSER, {}, false);
    case OLECMDID_PRINTPREVIEW:
        return Print(true, option != OLECMDEXECOPT_DONTPROMPTUSER, {}, false);
    case OLECMDID_SELECTALL:
        // Selection is all or nothing: a single flag for the whole page. The window is told to
        // redraw, but generation_ stays, since the content is the same.
        selected_ = true;
        win32ui::NotifyChange(hwnd_, win32ui::Change::State);
        return S_OK;
    case OLECMDID_CLEARSELECTION:
        selected_ = false;
        win32ui::NotifyChange(hwnd_, win32ui::Change::State);
        return S_OK;
    case OLECMDID_COPY:
        return CopySelection();
    default:
        return OLECMDERR_E_NOTSUPPORTED;
    }
}

// Fills the job completely before the first event fires. The handler may navigate or destroy the
// window, and the job's own copies of address and text keep what is printed unaffected.
HRESULT Browser::Print(bool preview, bool prompt, const std::u16string& templateUrl, bool wait)
{
    if (doc_ == nullptr)
        return OLECMDERR_E_DISABLED;
    IPrintService* service = PrintService();
    PrintJob job;
    job.browser = hwnd_;
    job.printer = printer_;
    // A printer set through SetPrinter wins; the service is asked only when there is none. The
    // clear discards anything the service may have put in the name while reporting no default.
    if (job.printer.empty() && !service->DefaultDestination(job.printer))
        job.printer.clear();
    job.templateUrl = templateUrl;
    job.preview = preview;
    job.prompt = prompt;
    job.waitForCompletion = wait;
    job.address = doc_->Address();
    job.written = doc_->Written();
    job.text = doc_->Text();
    // Holds the object across both events and the service call, as a handler may release the last
    // outside reference.
    AddRef();
    Fire(DISPID_PRINTTEMPLATEINSTANTIATION);
    const HRESULT hr = service->Print(job);
    // Fired whether or not the job was accepted, so a handler can pair it with the instantiation
    // event. If the window was destroyed in between, events_ is null and nothing is sent.
    Fire(DISPID_PRINTTEMPLATETEARDOWN);
    Release();
    return hr;
}

HRESULT Browser::CopySelection()
{
    // With nothing selected the clipboard keeps its content and the command still succeeds.
    if (!selected_)
        return S_OK;
    std::string source;
    if (!DocumentSource(doc_->Address(), doc_->Written(), doc_->Text(), source))
        return E_FAIL;
    const std::string text = ToAnsi(Utf8ToUtf16(PageTextOf(source)));
    // One byte more than the text, because CF_TEXT data ends with a zero; c_str() supplies it in
    // the copy below.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (block == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(hwnd_))
    {
        GlobalFree(block);
        return E_FAIL;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(CF_TEXT, block) != nullptr;
    CloseClipboard();
    // After a successful SetClipboardData the system owns the block and it must not be freed here.
    // On failure it is still ours.
    if (!put)
        GlobalFree(block);
    return put ? S_OK : E_FAIL;
}

HRESULT Browser::SaveAs()
{
    std::string source;
    // Fetched before the dialog opens. The dialog runs a message loop in which a navigation can
    // complete and replace doc_, so nothing after it reads the members.
    if (!DocumentSource(doc_->Address(), doc_->Written(), doc_->Text(), source))
        return E_FAIL;
    // Must start out empty: the dialog takes the buffer's content as the proposed file name.
    char path[MAX_PATH] = "";
    OPENFILENAMEA ofn;
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetAncestor(hwnd_, GA_ROOT);
    // Pairs of label and pattern, each ended by a zero. The list itself ends with a second zero,
    // which the literal's own terminator provides.
    ofn.lpstrFilter = "Web Page (*.htm;*.html)\0*.htm;*.html\0Text File (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrDefExt = "htm";
    ofn.lpstrTitle = "Save Web Page";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    if (!GetSaveFileNameA(&ofn))
        return OLECMDERR_E_CANCELED;
    // The index counts from 1, so 2 is the text filter: the page's text is saved in the ANSI code
    // page. With the other filters the source is written as it is.
    if (ofn.nFilterIndex == 2)
        source = ToAnsi(Utf8ToUtf16(PageTextOf(source)));
    return WriteWhole(path, source) ? S_OK : E_FAIL;
}

// The window's extra bytes at offset 0 hold its Browser. They are null before WM_NCCREATE and
// after WM_NCDESTROY, and messages can arrive at those times, which is why each case tests the
// pointer.
LRESULT CALLBACK BrowserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* browser = reinterpret_cast<Browser*>(GetWindowLongPtrA(hwnd, 0));
    switch (message)
    {
    case WM_NCCREATE:
    {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        browser = static_cast<Browser*>(cs->lpCreateParams);
        if (browser == nullptr)
            return FALSE;
        // The window's own reference, given back in WM_NCDESTROY. It keeps the object alive even
        // when the client releases its own first.
        browser->AddRef();
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(browser));
        browser->Attach(hwnd);
        break;
    }
    case WM_NCDESTROY:
        if (browser != nullptr)
        {
            // The slot is emptied first, so a message or an ObjectOf call made while Detach lets
            // go of things finds no object. Release comes last because it may delete the browser.
            SetWindowLongPtrA(hwnd, 0, 0);
            browser->Detach();
            browser->Release();
        }
        break;
    case kNavigated:
        if (browser != nullptr)
            browser->Completed(wParam);
        return 0;
    case WM_CONTEXTMENU:
        if (browser != nullptr)
        {
            // Screen coordinates can be negative on a monitor left of or above the primary one.
            // The cast to short keeps the sign: a low word of 0xFFF6 becomes -10, not 65526.
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (lParam == -1)
            {
                // From the keyboard: the control's top left corner.
                at = POINT{0, 0};
                ClientToScreen(hwnd, &at);
            }
            browser->ContextMenu(at);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool RegisterBrowserClass()
{
    // The class is registered once per process, on the first call. Later calls return the stored
    // result, a failure included.
    static const bool registered = []
    {
        WNDCLASSEXA wc;
        std::memset(&wc, 0, sizeof wc);
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = &BrowserProc;
        // Room for the one pointer that BrowserProc keeps at offset 0.
        wc.cbWndExtra = sizeof(void*);
        wc.lpszClassName = kBrowserClass;
        return RegisterClassExA(&wc) != 0;
    }();
    return registered;
}

// The class name is checked before the slot is read, because offset 0 of another class's window
// would hold something else. The result is a borrowed pointer and may be null.
Browser* ObjectOf(HWND window)
{
    char name[64] = "";
    if (window == nullptr || !IsWindow(window) || GetClassNameA(window, name, sizeof name) == 0 ||
        std::strcmp(name, kBrowserClass) != 0)
        return nullptr;
    return reinterpret_cast<Browser*>(GetWindowLongPtrA(window, 0));
}

} // namespace

// On success the caller owns one reference to the browser, and the window holds another. Both out
// parameters are null on every failure after the pointer check.
HRESULT CreateBrowser(REFCLSID clsid, HWND parent, DWORD style, const RECT& rect, UINT id, IUnknown* site,
                      IBrowserEvents* events, IWebBrowser2** browser, HWND* window)
{
    if (browser == nullptr || window == nullptr)
        return E_POINTER;
    *browser = nullptr;
    *window = nullptr;
    if (clsid != CLSID_WebBrowser)
        return REGDB_E_CLASSNOTREG;
    if (!RegisterBrowserClass())
        return E_FAIL;
    auto* object = new Browser(site, events);
    // BrowserProc turns the last argument from void* straight into a Browser*, so IWebBrowser2 has
    // to stay the first base of Browser. The id travels in the menu parameter, as Windows expects
    // for a child window.
    HWND hwnd = CreateWindowExA(0, kBrowserClass, "", style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                nullptr, static_cast<IWebBrowser2*>(object));
    if (hwnd == nullptr)
    {
        // Read before Release, which can run code that changes the last error. An error of 5, for
        // example, is returned as 0x80070005.
        const DWORD error = GetLastError();
        object->Release();
        return error != 0 ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }
    *browser = object;
    *window = hwnd;
    return S_OK;
}

// Adds no reference: a caller that keeps the pointer beyond the window's life must call AddRef
// itself.
IWebBrowser2* BrowserOf(HWND window)
{
    return ObjectOf(window);
}

HWND WindowOf(IWebBrowser2* browser)
{
    if (browser == nullptr)
        return nullptr;
    // Only our own objects stand behind the interface.
    return static_cast<Browser*>(browser)->Window();
}

// Copies the state out, so the view stays valid when the document is replaced later. A browser
// without a document still gives true, with just the generation and host flags filled in.
bool ViewOf(HWND window, DocumentView& view)
{
    Browser* browser = ObjectOf(window);
    if (browser == nullptr)
        return false;
    view = DocumentView{};
    view.generation = browser->Generation();
    view.hostFlags = browser->HostFlags();
    if (Document* doc = browser->CurrentDocument())
    {
        view.address = doc->Address();
        view.written = doc->Written();
        view.text = doc->Text();
        view.html = doc->Html();
    }
    return true;
}

IDispatch* ExternalOf(HWND window)
{
    Browser* browser = ObjectOf(window);
    if (browser == nullptr || browser->Host() == nullptr)
        return nullptr;
    IDispatch* external = nullptr;
    // Any answer but S_OK, S_FALSE included, counts as no object. Otherwise the pointer is passed
    // on with the reference the host gave it, which the caller then has to release.
    if (browser->Host()->GetExternal(&external) != S_OK)
        return nullptr;
    return external;
}

void SetCommandTrace(CommandTrace trace)
{
    Trace() = std::move(trace);
}

std::u16string FromAnsi(const std::string& text)
{
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    if (text.empty())
        return {};
    // The first call only measures and the second one fills. Because the length is given
    // explicitly, no terminating zero is counted or written. A failed measurement gives an empty
    // string.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(n > 0 ? n : 0), u'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(out.data()),
                            n);
    return out;
}

// Measures and fills like FromAnsi. Characters the ANSI code page lacks are replaced by its
// default character, so the result may not convert back to the same text.
std::string ToAnsi(const std::u16string& text)
{
    if (text.empty())
        return {};
    auto* wide = reinterpret_cast<LPCWSTR>(text.data());
    const int n = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

} // namespace webbrowser
