// The viewer window: the browser child over its whole client area, the
// site that answers the browser's questions, the process's external object
// and the report text written into every completed document.
#include "HtmlReportWnd.h"

#include <atomic>
#include <mutex>
#include <set>

#include "commctrl.h"
#include "objbase.h"

namespace
{

// The one interface an object answers besides IUnknown, and its count of
// references: the last Release deletes it.
template <class Interface, class Self>
class RefCounted : public Interface
{
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown && riid != Interface::iid)
            return E_NOINTERFACE;
        *object = static_cast<Interface*>(this);
        this->AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        const ULONG left = --refs_;
        if (left == 0)
            delete static_cast<Self*>(this);
        return left;
    }

protected:
    ~RefCounted() = default;

private:
    std::atomic<ULONG> refs_{1};
};

// ------------------------------------------------------- external object
// A plain automation object with one property, "xxyyzz" (12345), that
// reads "Wibble". The engine never hands it to page scripts.
constexpr DISPID kExternalId = 12345;

class ExternalObject final : public RefCounted<IDispatch, ExternalObject>
{
    friend RefCounted;

public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count != nullptr)
            *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (names == nullptr || ids == nullptr || count == 0)
            return E_INVALIDARG;
        static const char16_t kName[] = u"xxyyzz";
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i)
        {
            const bool known = names[i] != nullptr && std::u16string_view(names[i]) == kName;
            ids[i] = known ? kExternalId : DISPID_UNKNOWN;
            if (!known)
                hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        if (id == kExternalId && (flags & DISPATCH_PROPERTYGET) != 0 && result != nullptr)
        {
            VariantInit(result);
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocString(u"Wibble");
        }
        return S_OK;
    }

private:
    ~ExternalObject() = default;
};

// One per process; every new viewer makes it anew.
IDispatch*& External()
{
    static IDispatch* external = nullptr;
    return external;
}

void RenewExternal()
{
    IDispatch* old = External();
    External() = new ExternalObject;
    if (old != nullptr)
        old->Release();
}

// ------------------------------------------------------------ the site
class ControlSite final : public RefCounted<IDocHostUIHandler, ControlSite>
{
    friend RefCounted;

public:
    explicit ControlSite(CHtmlReportWnd* owner) : owner_(owner) {}
    void Orphan() { owner_ = nullptr; }

    // The right click goes to the viewer's parent as NM_RCLICK from id 1234;
    // a parent that answers non-zero showed its own menu.
    HRESULT ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override
    {
        if (owner_ == nullptr || owner_->GetSafeHwnd() == nullptr)
            return E_NOTIMPL;
        HWND self = owner_->GetSafeHwnd();
        NMHDR header;
        header.hwndFrom = self;
        header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(self));
        header.code = static_cast<UINT>(NM_RCLICK);
        const LRESULT answer = ::SendMessageA(::GetParent(self), WM_NOTIFY, static_cast<WPARAM>(header.idFrom),
                                              reinterpret_cast<LPARAM>(&header));
        return answer != 0 ? S_OK : E_NOTIMPL;
    }
    HRESULT GetHostInfo(DOCHOSTUIINFO* info) override
    {
        if (info == nullptr)
            return E_POINTER;
        info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
        info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
        return S_OK;
    }
    HRESULT ShowUI(DWORD, IUnknown*, IUnknown*, IUnknown*, IUnknown*) override { return S_OK; }
    HRESULT HideUI() override { return S_OK; }
    HRESULT UpdateUI() override { return S_OK; }
    HRESULT EnableModeless(BOOL) override { return E_NOTIMPL; }
    HRESULT OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
    HRESULT OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
    HRESULT ResizeBorder(LPCRECT, IUnknown*, BOOL) override { return E_NOTIMPL; }
    HRESULT TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    HRESULT GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
    HRESULT GetDropTarget(IUnknown*, IUnknown**) override { return E_NOTIMPL; }
    HRESULT GetExternal(IDispatch** external) override
    {
        if (external == nullptr)
            return E_POINTER;
        *external = External();
        if (*external == nullptr)
            return E_FAIL;
        (*external)->AddRef();
        return S_OK;
    }
    HRESULT TranslateUrl(DWORD, LPOLESTR, LPOLESTR* translated) override
    {
        if (translated != nullptr)
            *translated = nullptr;
        return E_NOTIMPL;
    }
    HRESULT FilterDataObject(IUnknown*, IUnknown** replacement) override
    {
        if (replacement != nullptr)
            *replacement = nullptr;
        return E_NOTIMPL;
    }

private:
    ~ControlSite() = default;
    CHtmlReportWnd* owner_;
};

// ------------------------------------------------------- the event sink
// The browser events the viewer binds, by dispatch id.
class EventSink final : public RefCounted<webbrowser::IBrowserEvents, EventSink>
{
    friend RefCounted;

public:
    explicit EventSink(CHtmlReportWnd* owner) : owner_(owner) {}
    void Orphan() { owner_ = nullptr; }

    void OnBrowserEvent(DISPID id, IDispatch* sender, VARIANT* url) override
    {
        struct Entry
        {
            DISPID id;
            void (CHtmlReportWnd::*handler)(IDispatch*, VARIANT*);
        };
        static const Entry sinkMap[] = {
            {DISPID_DOCUMENTCOMPLETE, &CHtmlReportWnd::OnDocumentComplete},
            {DISPID_PRINTTEMPLATEINSTANTIATION, &CHtmlReportWnd::OnPrintTemplateInstantiation},
            {DISPID_PRINTTEMPLATETEARDOWN, &CHtmlReportWnd::OnPrintTemplateTeardown},
        };
        if (owner_ == nullptr)
            return;
        for (const Entry& e : sinkMap)
            if (e.id == id)
                (owner_->*e.handler)(sender, url);
    }

private:
    ~EventSink() = default;
    CHtmlReportWnd* owner_;
};

std::set<CHtmlReportWnd*>& Reports()
{
    static std::set<CHtmlReportWnd*> reports;
    return reports;
}

// OLE once per thread that makes a viewer, kept for the thread's life.
void EnsureOle()
{
    thread_local bool done = false;
    if (!done)
    {
        CoInitialize(nullptr);
        done = true;
    }
}

} // namespace

CHtmlReportWnd* FindReport(HMHTMLREP handle)
{
    auto* report = static_cast<CHtmlReportWnd*>(handle);
    return handle != nullptr && Reports().count(report) != 0 ? report : nullptr;
}

void KeepReport(CHtmlReportWnd* report)
{
    Reports().insert(report);
}

void ForgetReport(CHtmlReportWnd* report)
{
    Reports().erase(report);
}

// ---------------------------------------------------------- CWebBrowser2
CWebBrowser2::~CWebBrowser2()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (browser_ != nullptr)
        browser_->Release();
}

BOOL CWebBrowser2::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, IUnknown* site,
                          webbrowser::IBrowserEvents* events)
{
    HWND window = nullptr;
    IWebBrowser2* browser = nullptr;
    const HRESULT hr = webbrowser::CreateBrowser(CLSID_WebBrowser, AfxGetSafeHwnd(parent), style, rect, id, site,
                                                 events, &browser, &window);
    if (FAILED(hr))
        return FALSE;
    if (!SubclassWindow(window))
    {
        ::DestroyWindow(window);
        browser->Release();
        return FALSE;
    }
    browser_ = browser;
    return TRUE;
}

void CWebBrowser2::PostNcDestroy()
{
    if (browser_ != nullptr)
    {
        browser_->Release();
        browser_ = nullptr;
    }
}

HRESULT CWebBrowser2::Navigate(LPCSTR address)
{
    if (browser_ == nullptr)
        return E_FAIL;
    const std::u16string wide = webbrowser::FromAnsi(address != nullptr ? address : "");
    BSTR url = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    VARIANT flags, empty1, empty2, empty3;
    VariantInit(&flags);
    flags.vt = VT_I4;
    flags.lVal = 0;
    for (VARIANT* v : {&empty1, &empty2, &empty3})
    {
        VariantInit(v);
        v->vt = VT_BSTR;
        v->bstrVal = SysAllocString(u"");
    }
    const HRESULT hr = browser_->Navigate(url, &flags, &empty1, &empty2, &empty3);
    for (VARIANT* v : {&empty1, &empty2, &empty3})
        VariantClear(v);
    SysFreeString(url);
    return hr;
}

IDispatch* CWebBrowser2::GetDocument() const
{
    IDispatch* document = nullptr;
    if (browser_ == nullptr || FAILED(browser_->get_Document(&document)))
        return nullptr;
    return document;
}

HRESULT CWebBrowser2::ExecWB(OLECMDID id, OLECMDEXECOPT option, VARIANT* in, VARIANT* out)
{
    return browser_ != nullptr ? browser_->ExecWB(id, option, in, out) : E_FAIL;
}

// -------------------------------------------------------- CHtmlReportWnd
BEGIN_MESSAGE_MAP(CHtmlReportWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CHtmlReportWnd::CHtmlReportWnd(void* userData) : userData_(userData)
{
}

CHtmlReportWnd::~CHtmlReportWnd()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (site_ != nullptr)
    {
        static_cast<ControlSite*>(static_cast<IDocHostUIHandler*>(site_))->Orphan();
        site_->Release();
    }
    if (events_ != nullptr)
    {
        static_cast<EventSink*>(events_)->Orphan();
        events_->Release();
    }
}

BOOL CHtmlReportWnd::CreateReport(HWND parent, const RECT& rect)
{
    LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
    return CreateEx(0, className, kReportWindowName, WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kReportWindowId)));
}

int CHtmlReportWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    EnsureOle();
    RenewExternal();
    if (site_ == nullptr)
        site_ = new ControlSite(this);
    if (events_ == nullptr)
        events_ = new EventSink(this);
    RECT client;
    GetClientRect(&client);
    if (!browser_.Create(WS_CHILD | WS_VISIBLE, client, this, kBrowserId, site_, events_))
        return -1;
    return 0;
}

void CHtmlReportWnd::OnDestroy()
{
    if (browser_.GetSafeHwnd() != nullptr)
        browser_.DestroyWindow();
    CWnd::OnDestroy();
}

void CHtmlReportWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (browser_.GetSafeHwnd() != nullptr)
        browser_.MoveWindow(0, 0, cx, cy, TRUE);
}

void CHtmlReportWnd::OnContextMenu(CWnd*, CPoint)
{
    // Neither acted on nor passed on: the page's right click reaches the
    // parent through the site as NM_RCLICK.
}

void CHtmlReportWnd::OnDocumentComplete(IDispatch* sender, VARIANT* url)
{
    IDispatch* document = browser_.GetDocument();
    if (document != nullptr && !reportText_.empty())
    {
        IHTMLDocument2* html = nullptr;
        if (SUCCEEDED(document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html))) && html != nullptr)
        {
            VARIANT none;
            VariantInit(&none);
            BSTR blank = SysAllocString(u"about:blank");
            IDispatch* window = nullptr;
            html->open(blank, none, none, none, &window);
            if (window != nullptr)
                window->Release();
            SysFreeString(blank);
            if (SAFEARRAY* texts = SafeArrayCreateVector(VT_VARIANT, 0, 1))
            {
                VARIANT* items = nullptr;
                if (SUCCEEDED(SafeArrayAccessData(texts, reinterpret_cast<void**>(&items))))
                {
                    const std::u16string wide = webbrowser::FromAnsi(reportText_);
                    items[0].vt = VT_BSTR;
                    items[0].bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
                    SafeArrayUnaccessData(texts);
                    html->write(texts);
                }
                SafeArrayDestroy(texts);
            }
            html->close();
            html->Release();
        }
    }
    if (document != nullptr)
        document->Release();
    if (onDocumentComplete != nullptr)
        onDocumentComplete(userData_, sender, url);
}

void CHtmlReportWnd::OnPrintTemplateInstantiation(IDispatch* sender, VARIANT*)
{
    if (onPrintTemplateInstantiation != nullptr)
        onPrintTemplateInstantiation(userData_, sender);
}

void CHtmlReportWnd::OnPrintTemplateTeardown(IDispatch* sender, VARIANT*)
{
    if (onPrintTemplateTeardown != nullptr)
        onPrintTemplateTeardown(userData_, sender);
}
