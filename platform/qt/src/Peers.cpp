// What the peers read of the model, and the helpers they share.
#include "Peers.h"

#include <algorithm>
#include <cstring>

#include "qtpresenter/Peers.h"

namespace qtpresenter
{

std::string ClassOf(HWND hwnd)
{
    char buffer[256] = {};
    GetClassNameA(hwnd, buffer, sizeof buffer);
    return buffer;
}

std::string TextOf(HWND hwnd)
{
    const int n = GetWindowTextLengthA(hwnd);
    if (n <= 0)
        return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    const int got = GetWindowTextA(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

DWORD ExStyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
}

QString PlainLabel(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '&')
        {
            if (i + 1 < text.size() && text[i + 1] == '&')
                out += '&', ++i;
            continue;
        }
        out += text[i];
    }
    return FromAnsi(out);
}

QFont DefaultFont()
{
    // The model's default GUI font: 8 points at 96 DPI, 11 px characters.
    // The model lays dialogs out on base units of 6 px a character, as the
    // home dialog font's average width gives them; PT Sans at 11 px has that
    // average (5.8 px over the Latin letters, 6.3 over the Cyrillic ones,
    // where DejaVu Sans has 6.8 and 7.6), so texts laid out by the model fit
    // when drawn. Without its files fontconfig falls back to another sans.
    QFont f(QStringLiteral("PT Sans"));
    f.setPixelSize(11);
    return f;
}

QFont FontOf(HWND hwnd)
{
    auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    LOGFONTA lf{};
    if (font == nullptr || GetObjectA(font, sizeof lf, &lf) != static_cast<int>(sizeof lf))
        return DefaultFont();
    QFont f = DefaultFont();
    const std::string face(lf.lfFaceName);
    // The faces the Parts name have no files here: the fixed-pitch ones map
    // to the mono face, every other one to the sans face.
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || face.find("Courier") != std::string::npos ||
        face.find("Consol") != std::string::npos || face.find("Mono") != std::string::npos)
        f.setFamily(QStringLiteral("DejaVu Sans Mono"));
    // A negative height is the character height, a positive one the cell's.
    int px = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight * 85 / 100;
    if (px > 0)
        f.setPixelSize(px);
    if (lf.lfWeight >= FW_SEMIBOLD)
        f.setBold(true);
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

QColor ColorOf(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

CtlColors AskColors(HWND hwnd, UINT message)
{
    CtlColors out;
    HWND parent = message == WM_CTLCOLORDLG ? hwnd : GetParent(hwnd);
    if (parent == nullptr)
        return out;
    HDC dc = GetDC(hwnd);
    if (dc == nullptr)
        return out;
    const COLORREF textBefore = GetTextColor(dc);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    const COLORREF text = GetTextColor(dc);
    ReleaseDC(hwnd, dc);
    if (text != textBefore && text != GetSysColor(COLOR_WINDOWTEXT) && text != GetSysColor(COLOR_BTNTEXT))
        out.text = ColorOf(text);
    LOGBRUSH lb{};
    if (brush != nullptr && GetObjectA(brush, sizeof lb, &lb) == static_cast<int>(sizeof lb) && lb.lbStyle == BS_SOLID)
    {
        // The system's own face and window colours are the platform look.
        if (lb.lbColor != GetSysColor(COLOR_BTNFACE) && lb.lbColor != GetSysColor(COLOR_WINDOW))
            out.back = ColorOf(lb.lbColor);
    }
    return out;
}

QPoint ClientOffset(HWND hwnd)
{
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return QPoint(origin.x - wr.left, origin.y - wr.top);
}

QRect ToQt(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void ApplyColors(QWidget* w, const CtlColors& c, QPalette::ColorRole backRole)
{
    QPalette p = w->palette();
    const QPalette base = QApplication::palette(w);
    // The platform's colours are kept group by group, so that a control
    // turned off still shows its text greyed; so is an answered text colour
    // for a control turned off, as the system draws it.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    {
        const bool own = c.text.isValid() && group != QPalette::Disabled;
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, own ? c.text : base.color(group, role));
        p.setColor(group, backRole, c.back.isValid() ? c.back : base.color(group, backRole));
    }
    w->setPalette(p);
    w->setAutoFillBackground(c.back.isValid() || backRole == QPalette::Base);
}

// What an owner-drawn control draws for itself: WM_DRAWITEM to its parent
// on a memory bitmap of its size, read back as a picture.
QImage DrawOwnerItem(HWND hwnd, UINT ctlType, UINT itemState)
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0)
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    QImage image;
    if (dc != nullptr && bitmap != nullptr && bits != nullptr)
    {
        HGDIOBJ old = SelectObject(dc, bitmap);
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ctlType;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = itemState;
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = rc;
        SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        image = QImage(static_cast<const uchar*>(bits), w, h, w * 4, QImage::Format_RGB32).copy();
        SelectObject(dc, old);
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    if (dc != nullptr)
        DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return image;
}

QImage BitmapImage(HBITMAP bitmap)
{
    BITMAP bm{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    QImage image(bm.bmWidth, bm.bmHeight, QImage::Format_RGB32);
    HDC screen = GetDC(nullptr);
    const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), image.bits(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return lines > 0 ? image : QImage();
}

std::string TabItemText(HWND tab, int index)
{
    char text[256] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    TabCtrl_GetItem(tab, index, &item);
    return text;
}

std::string HeaderItemText(HWND header, int index, HDITEMA& item)
{
    char text[256] = {};
    item = HDITEMA{};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    Header_GetItem(header, index, &item);
    item.pszText = nullptr;
    return text;
}

} // namespace qtpresenter
