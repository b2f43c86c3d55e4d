// The GDI wrappers: each owns its handle (deleted with the object) unless it
// is a temporary one from FromHandle.
#include "Internal.h"

#include <cstring>

// Wraps GDI handles and device contexts in objects tied to the thread's handle maps. Creation
// functions pass the fresh handle to Attach, which registers it in the map and then stores it;
// Detach undoes both, and DeleteObject and DeleteDC detach before they free. Because FromHandle
// looks in the same maps, a handle coming back from GDI leads to the object that already holds it,
// or to a temporary one. CDC sends drawing to m_hDC and reads attributes such as text colour from
// m_hAttribDC. The window-bound contexts acquire their handle in the constructor and give it back
// in the destructor, leaving nothing for ~CDC to delete.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

// ------------------------------------------------------------ CGdiObject
CGdiObject::~CGdiObject()
{
    DeleteObject();
}

// Returns the registered object of this thread if the handle has one, else a temporary wrapper
// that DeleteTemporaryObjects may destroy. Use the pointer at once and do not store it. A null
// handle gives null.
CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ handle)
{
    return mfc_internal::GdiMap().FromHandle(handle);
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    // A null handle means the creating call failed, so the creation functions can hand over their
    // result unchecked. An object that already holds a handle refuses a second one; delete or
    // detach first.
    if (handle == nullptr || m_hObject != nullptr)
    {
        return FALSE;
    }
    // The map is asked before m_hObject is set. If another object of this thread already holds the
    // handle, this one stays empty and its destructor will not free it.
    if (!mfc_internal::GdiMap().Add(handle, this))
    {
        return FALSE;
    }
    m_hObject = handle;
    return TRUE;
}

// Passes ownership to the caller: the map entry goes and m_hObject becomes null, so the destructor
// has nothing left to delete. Returns null when the object was empty.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    if (handle != nullptr)
    {
        mfc_internal::GdiMap().Remove(handle, this);
    }
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
    {
        return FALSE;
    }
    // Detach runs first, so the map entry is gone before the handle dies. The system may reuse
    // handle values, and a stale entry would make Add refuse the new owner.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int count, LPVOID out) const
{
    return ::GetObjectA(m_hObject, count, out);
}

UINT CGdiObject::GetObjectType() const
{
    return static_cast<UINT>(::GetObjectType(m_hObject));
}

BOOL CGdiObject::CreateStockObject(int index)
{
    // Stock handles are shared by the whole process, so a second object asking for the same index
    // on this thread gets FALSE while the first still holds it.
    return Attach(::GetStockObject(index));
}

// ----------------------------------------------------------------- CFont
CFont* PASCAL CFont::FromHandle(HFONT font)
{
    // The downcast relies on MakeGdi, which asks GetObjectType and builds a CFont for a font
    // handle. Pass only handles of the right kind.
    return static_cast<CFont*>(CGdiObject::FromHandle(font));
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* logFont)
{
    return Attach(::CreateFontIndirectA(logFont));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCSTR faceName)
{
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

// The size is in tenths of a point: 120 is 12 points, and at 96 pixels per inch it gives 120 * 96
// / 720 = 16, stored as -16. The minus sign asks for character height without internal leading.
BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc)
{
    LOGFONTA lf = {};
    HDC screen = dc != nullptr ? dc->m_hAttribDC : ::GetDC(nullptr);
    // Tenths of a point to pixels on the context's resolution.
    lf.lfHeight = -::MulDiv(pointSize, ::GetDeviceCaps(screen, LOGPIXELSY), 720);
    // Only the screen context borrowed above is released; a context passed in stays the caller's.
    if (dc == nullptr)
    {
        ::ReleaseDC(nullptr, screen);
    }
    lf.lfCharSet = DEFAULT_CHARSET;
    if (faceName != nullptr)
    {
        // Copies at most LF_FACESIZE - 1 characters and terminates the name, so a longer one is
        // cut. Without a name the zeroed field leaves the choice of face to the font mapper.
        lstrcpynA(lf.lfFaceName, faceName, LF_FACESIZE);
    }
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONTA* logFont) const
{
    return ::GetObjectA(m_hObject, sizeof(LOGFONTA), logFont);
}

// ---------------------------------------------------- brushes, pens, ...
CBrush::CBrush(COLORREF color)
{
    // A constructor has no result to return; after a failure m_hObject is simply still null.
    CreateSolidBrush(color);
}

CBrush* PASCAL CBrush::FromHandle(HBRUSH brush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(brush));
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateSysColorBrush(int index)
{
    return Attach(::GetSysColorBrush(index));
}

CPen::CPen(int style, int width, COLORREF color)
{
    CreatePen(style, width, color);
}

CPen* PASCAL CPen::FromHandle(HPEN pen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(pen));
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}

CBitmap* PASCAL CBitmap::FromHandle(HBITMAP bitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap));
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    // The number travels as a pointer value, so the overload below serves numbered and named
    // resources alike.
    return LoadBitmap(MAKEINTRESOURCE(id));
}

BOOL CBitmap::LoadBitmap(LPCSTR name)
{
    return Attach(::LoadBitmapA(AfxFindResourceHandle(name, RT_BITMAP), name));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc != nullptr ? dc->m_hDC : nullptr, width, height));
}

int CBitmap::GetBitmap(BITMAP* out) const
{
    return ::GetObjectA(m_hObject, sizeof(BITMAP), out);
}

CRgn* PASCAL CRgn::FromHandle(HRGN region)
{
    return static_cast<CRgn*>(CGdiObject::FromHandle(region));
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateRectRgnIndirect(rect));
}

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return Attach(::CreateRoundRectRgn(left, top, right, bottom, width, height));
}

// This region is the destination and must already hold a region handle, for example an empty one
// from CreateRectRgn; the call does not create it. The second source may be null for RGN_COPY.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    return ::CombineRgn(static_cast<HRGN>(m_hObject), a != nullptr ? static_cast<HRGN>(a->m_hObject) : nullptr,
                        b != nullptr ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
}

// ------------------------------------------------------------------- CDC
CDC::~CDC()
{
    // Contexts from CreateCompatibleDC reach this with their handle and are deleted. The
    // window-bound classes have detached by now, since theirs must be released instead.
    if (m_hDC != nullptr)
    {
        DeleteDC();
    }
}

CDC* PASCAL CDC::FromHandle(HDC dc)
{
    return mfc_internal::DcMap().FromHandle(dc);
}

BOOL CDC::Attach(HDC dc)
{
    if (dc == nullptr || m_hDC != nullptr || !mfc_internal::DcMap().Add(dc, this))
    {
        return FALSE;
    }
    // Output and attribute handles start out equal. Code that changes one of them must remember
    // that Detach clears both but returns only m_hDC.
    m_hDC = m_hAttribDC = dc;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    if (dc != nullptr)
    {
        mfc_internal::DcMap().Remove(dc, this);
    }
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    // Without a source the new memory context matches the screen. Select a bitmap into it before
    // drawing, as it starts with a single monochrome pixel.
    return Attach(::CreateCompatibleDC(dc != nullptr ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
    {
        return FALSE;
    }
    return ::DeleteDC(Detach());
}

int CDC::SaveDC()
{
    return ::SaveDC(m_hDC);
}

BOOL CDC::RestoreDC(int saved)
{
    return ::RestoreDC(m_hDC, saved);
}

int CDC::GetDeviceCaps(int index) const
{
    return ::GetDeviceCaps(m_hAttribDC, index);
}

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CFont* CDC::SelectObject(CFont* font)
{
    // Returns the previously selected font so that the caller can select it back. That pointer may
    // be a temporary wrapper, so restore it before control returns to idle processing. A null font
    // makes the call fail and gives null.
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font != nullptr ? font->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(
        static_cast<HBRUSH>(::SelectObject(m_hDC, brush != nullptr ? brush->m_hObject : nullptr)));
}

CPen* CDC::SelectObject(CPen* pen)
{
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen != nullptr ? pen->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return CBitmap::FromHandle(
        static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap != nullptr ? bitmap->m_hObject : nullptr)));
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object != nullptr ? object->m_hObject : nullptr));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    return ::SelectObject(m_hDC, object);
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    return ::SetTextColor(m_hDC, color);
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hAttribDC);
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    return ::SetBkColor(m_hDC, color);
}

COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hAttribDC);
}

int CDC::SetBkMode(int mode)
{
    return ::SetBkMode(m_hDC, mode);
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hAttribDC);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRICA out) const
{
    return ::GetTextMetricsA(m_hAttribDC, out);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    // Starts at zero so that a failed measurement yields an empty size, not stack garbage.
    SIZE size = {};
    ::GetTextExtentPoint32A(m_hAttribDC, text, count, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& text) const
{
    return GetTextExtent(text, text.GetLength());
}

// The rectangle is not const because DT_CALCRECT writes the measured size into it.
int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format)
{
    return ::DrawTextA(m_hDC, text, count, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return ::DrawTextA(m_hDC, text, text.GetLength(), rect, format);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count)
{
    return ::TextOutA(m_hDC, x, y, text, count);
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    return ::TextOutA(m_hDC, x, y, text, text.GetLength());
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    ::FillRect(m_hDC, rect, brush != nullptr ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    // Fills without creating a brush: ExtTextOut with ETO_OPAQUE and no characters paints the
    // rectangle in the background colour, which is then put back.
    const COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Converts a size to edges: x 10 and cx 30 give right 40, and the column at 40 itself is not
    // painted.
    const RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, color);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    ::FrameRect(m_hDC, rect, brush != nullptr ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    return ::Rectangle(m_hDC, left, top, right, bottom);
}

BOOL CDC::Rectangle(LPCRECT rect)
{
    return ::Rectangle(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old = {};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

BOOL CDC::LineTo(int x, int y)
{
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags)
{
    return ::DrawEdge(m_hDC, rect, edge, flags);
}

void CDC::DrawFocusRect(LPCRECT rect)
{
    ::DrawFocusRect(m_hDC, rect);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop)
{
    // A null source suits raster operations that read none, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, width, height, src != nullptr ? src->m_hDC : nullptr, srcX, srcY, rop);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}

int CDC::ExcludeClipRect(LPCRECT rect)
{
    return ::ExcludeClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}

int CDC::IntersectClipRect(LPCRECT rect)
{
    return ::IntersectClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::SelectClipRgn(CRgn* region)
{
    // A null region removes the clipping. GDI copies the region it is given, so the CRgn may be
    // deleted afterwards.
    return ::SelectClipRgn(m_hDC, region != nullptr ? static_cast<HRGN>(region->m_hObject) : nullptr);
}

int CDC::GetClipBox(LPRECT rect) const
{
    return ::GetClipBox(m_hDC, rect);
}

// ------------------------------------------------- window-bound contexts
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(AfxGetSafeHwnd(wnd))
{
    if (!Attach(::BeginPaint(m_hWnd, &m_ps)))
    {
        AfxThrowMemoryException();
    }
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already given the context back; clearing the handle keeps ~CDC from calling
    // DeleteDC on it.
    Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(AfxGetSafeHwnd(wnd))
{
    if (!Attach(::GetDC(m_hWnd)))
    {
        AfxThrowMemoryException();
    }
}

// Detach is evaluated as the argument, so the handle leaves the map and the object before it is
// released and ~CDC finds nothing.
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(AfxGetSafeHwnd(wnd))
{
    if (!Attach(::GetWindowDC(m_hWnd)))
    {
        AfxThrowMemoryException();
    }
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
