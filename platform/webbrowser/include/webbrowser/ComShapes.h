// The COM shapes of the browser control, all in one place: the automation
// root (IDispatch), the one-dimensional variant arrays a document is written
// with, the command target and its command ids, the browser's automation
// interface, the HTML document, the host site's UI handler, and the ids of
// the browser events. Only the members this system calls are declared; the
// values are the ones the client code is written against.
#pragma once

#include "msxml/Automation.h"
#include "win32ui/windef.h"

// ------------------------------------------------------------- automation
typedef LONG DISPID;
typedef DWORD LCID;
typedef OLECHAR* LPOLESTR;

#define DISPID_UNKNOWN (-1)
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4

#ifndef DISP_E_MEMBERNOTFOUND
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#endif
#ifndef DISP_E_UNKNOWNNAME
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006L)
#endif
#ifndef E_NOINTERFACE
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#endif

// Variant arrays hold whole VARIANT records (the array's element kind).
inline constexpr VARTYPE VT_VARIANT = 12;

struct DISPPARAMS
{
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};
struct EXCEPINFO;
struct ITypeInfo;

struct IDispatch : IUnknown
{
    static constexpr IID iid = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, UINT* argError) = 0;

protected:
    ~IDispatch() = default;
};
inline constexpr IID IID_IDispatch = IDispatch::iid;

// One-dimensional arrays of VARIANT records, as IHTMLDocument2::write takes
// them. SafeArrayCreateVector makes count empty records from lower bound
// lbound (only VT_VARIANT elements: null for any other kind);
// SafeArrayAccessData hands out the records, SafeArrayDestroy clears them
// and frees the array (null is S_OK).
struct SAFEARRAYBOUND
{
    ULONG cElements;
    LONG lLbound;
};
struct SAFEARRAY
{
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lbound, ULONG count);
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
HRESULT SafeArrayDestroy(SAFEARRAY* array);

// ------------------------------------------------------------ commands
enum OLECMDID
{
    OLECMDID_OPEN = 1,
    OLECMDID_NEW = 2,
    OLECMDID_SAVE = 3,
    OLECMDID_SAVEAS = 4,
    OLECMDID_PRINT = 6,
    OLECMDID_PRINTPREVIEW = 7,
    OLECMDID_PAGESETUP = 8,
    OLECMDID_COPY = 12,
    OLECMDID_SELECTALL = 17,
    OLECMDID_CLEARSELECTION = 18,
};
enum OLECMDEXECOPT
{
    OLECMDEXECOPT_DODEFAULT = 0,
    OLECMDEXECOPT_PROMPTUSER = 1,
    OLECMDEXECOPT_DONTPROMPTUSER = 2,
    OLECMDEXECOPT_SHOWHELP = 3,
};
#define OLECMDERR_E_NOTSUPPORTED ((HRESULT)0x80040100L)
#define OLECMDERR_E_DISABLED ((HRESULT)0x80040101L)
#define OLECMDERR_E_CANCELED ((HRESULT)0x80040103L)
#define OLECMDERR_E_UNKNOWNGROUP ((HRESULT)0x80040104L)

// The HTML document's own command group and the two print commands of it.
inline constexpr GUID CGID_MSHTML = {0xDE4BA900, 0x59CA, 0x11CF, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
#define IDM_PRINT 27
#define IDM_PRINTPREVIEW 2003
// IDM_PRINT's optional input, a 2-byte integer of these flags.
#define PRINT_DONTBOTHERUSER 0x0001
#define PRINT_WAITFORCOMPLETION 0x0002

struct OLECMD
{
    ULONG cmdID;
    DWORD cmdf;
};
struct OLECMDTEXT;
#define OLECMDF_SUPPORTED 0x1
#define OLECMDF_ENABLED 0x2

struct IOleCommandTarget : IUnknown
{
    static constexpr IID iid = {0xB722BCCB, 0x4E68, 0x101B, {0xA2, 0xBC, 0x00, 0xAA, 0x00, 0x40, 0x47, 0x70}};

    virtual HRESULT QueryStatus(const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT* text) = 0;
    virtual HRESULT Exec(const GUID* group, DWORD id, DWORD option, VARIANT* in, VARIANT* out) = 0;

protected:
    ~IOleCommandTarget() = default;
};
inline constexpr IID IID_IOleCommandTarget = IOleCommandTarget::iid;

// ------------------------------------------------------------ the document
// The members of the HTML document the client calls (open, write, close)
// and the address it shows.
struct IHTMLDocument2 : IDispatch
{
    static constexpr IID iid = {0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};

    virtual HRESULT get_URL(BSTR* url) = 0;
    virtual HRESULT write(SAFEARRAY* texts) = 0;
    virtual HRESULT open(BSTR url, VARIANT name, VARIANT features, VARIANT replace, IDispatch** window) = 0;
    virtual HRESULT close() = 0;

protected:
    ~IHTMLDocument2() = default;
};
inline constexpr IID IID_IHTMLDocument2 = IHTMLDocument2::iid;

// ------------------------------------------------------------ the browser
inline constexpr CLSID CLSID_WebBrowser = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

#define DISPID_NAVIGATE 104
#define DISPID_DOCUMENT 203
#define DISPID_EXECWB 502

struct IWebBrowser2 : IDispatch
{
    static constexpr IID iid = {0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};

    virtual HRESULT Navigate(BSTR url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData, VARIANT* headers) = 0;
    virtual HRESULT get_Document(IDispatch** document) = 0;
    virtual HRESULT get_LocationURL(BSTR* url) = 0;
    virtual HRESULT ExecWB(OLECMDID id, OLECMDEXECOPT option, VARIANT* in, VARIANT* out) = 0;

protected:
    ~IWebBrowser2() = default;
};
inline constexpr IID IID_IWebBrowser2 = IWebBrowser2::iid;

// The browser events the client binds, by dispatch id.
#define DISPID_PRINTTEMPLATEINSTANTIATION 225
#define DISPID_PRINTTEMPLATETEARDOWN 226
#define DISPID_DOCUMENTCOMPLETE 259

// ------------------------------------------------------------ the host site
struct DOCHOSTUIINFO
{
    ULONG cbSize;
    DWORD dwFlags;
    DWORD dwDoubleClick;
    OLECHAR* pchHostCss;
    OLECHAR* pchHostNS;
};
#define DOCHOSTUIFLAG_DIALOG 0x00000001
#define DOCHOSTUIFLAG_DISABLE_HELP_MENU 0x00000002
#define DOCHOSTUIFLAG_NO3DBORDER 0x00000004
#define DOCHOSTUIFLAG_SCROLL_NO 0x00000008
#define DOCHOSTUIDBLCLK_DEFAULT 0
#define DOCHOSTUIDBLCLK_SHOWPROPERTIES 1
#define DOCHOSTUIDBLCLK_SHOWCODE 2
#define CONTEXT_MENU_DEFAULT 0

// What the browser asks the site it is placed in. The objects of the
// in-place machinery the home control hands over (active object, frames,
// drop targets, data objects) are plain IUnknown references here.
struct IDocHostUIHandler : IUnknown
{
    static constexpr IID iid = {0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};

    virtual HRESULT ShowContextMenu(DWORD id, POINT* at, IUnknown* commandTarget, IDispatch* object) = 0;
    virtual HRESULT GetHostInfo(DOCHOSTUIINFO* info) = 0;
    virtual HRESULT ShowUI(DWORD id, IUnknown* activeObject, IUnknown* commandTarget, IUnknown* frame,
                           IUnknown* document) = 0;
    virtual HRESULT HideUI() = 0;
    virtual HRESULT UpdateUI() = 0;
    virtual HRESULT EnableModeless(BOOL enable) = 0;
    virtual HRESULT OnDocWindowActivate(BOOL activate) = 0;
    virtual HRESULT OnFrameWindowActivate(BOOL activate) = 0;
    virtual HRESULT ResizeBorder(LPCRECT border, IUnknown* frame, BOOL frameWindow) = 0;
    virtual HRESULT TranslateAccelerator(LPMSG msg, const GUID* group, DWORD commandId) = 0;
    virtual HRESULT GetOptionKeyPath(LPOLESTR* key, DWORD reserved) = 0;
    virtual HRESULT GetDropTarget(IUnknown* dropTarget, IUnknown** replacement) = 0;
    virtual HRESULT GetExternal(IDispatch** external) = 0;
    virtual HRESULT TranslateUrl(DWORD translate, LPOLESTR url, LPOLESTR* translated) = 0;
    virtual HRESULT FilterDataObject(IUnknown* object, IUnknown** replacement) = 0;

protected:
    ~IDocHostUIHandler() = default;
};
inline constexpr IID IID_IDocHostUIHandler = IDocHostUIHandler::iid;
