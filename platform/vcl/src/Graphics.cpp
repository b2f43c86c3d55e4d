// Colours, fonts and the canvas.
#include "vcl/Graphics.h"

#include <cstdlib>

#include "VisualInternal.h"

namespace vcl
{

// Turns symbolic colours into RGB values, keeps a GDI font in step with its properties, and
// records canvas calls as drawing steps instead of painting them. A font builds its HFONT when
// first asked and drops it when a property that shapes it changes. The canvas calls fill a step
// each and pass it to Record, which adds the current colours and font style. The functions at the
// end turn property texts into values and read or set window style bits.
COLORREF ColorToRGB(TColor color)
{
    // A negative value has the top bit set and names a system colour by its low byte: 0x80000005
    // asks GetSysColor for index 5, COLOR_WINDOW. Other values are RGB already, and the mask drops
    // the top byte.
    if (color < 0)
        return GetSysColor(static_cast<int>(static_cast<std::uint32_t>(color) & 0xFF));
    return static_cast<COLORREF>(color) & 0xFFFFFF;
}

TRect Rect(int left, int top, int right, int bottom)
{
    return TRect(left, top, right, bottom);
}

// ------------------------------------------------------------------ font

TFont::~TFont()
{
    if (handle_ != nullptr)
        DeleteObject(handle_);
}

// Drops the cached HFONT before telling the listener, so a listener that calls Handle() gets a
// font built from the new properties.
void TFont::Changed()
{
    if (handle_ != nullptr)
    {
        DeleteObject(handle_);
        handle_ = nullptr;
    }
    if (OnChange)
        OnChange();
}

// The colour is not part of the LOGFONT, so the cached handle stays and only the listener is told.
void TFont::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    if (OnChange)
        OnChange();
}

void TFont::SetHeight(int height)
{
    height_ = height;
    Changed();
}

int TFont::Size() const
{
    // 96 pixels an inch, 72 points: 8 points are 11 pixels.
    return height_ == 0 ? 8 : (std::abs(height_) * 72 + 48) / 96;
}

void TFont::SetSize(int points)
{
    // A negative height means character height without the internal leading. The 36 rounds to the
    // nearest pixel: 8 points give -(768 + 36) / 72 = -11, and Size() turns 11 back into (792 +
    // 48) / 96 = 8.
    SetHeight(-(points * 96 + 36) / 72);
}

void TFont::SetStyle(TFontStyles style)
{
    style_ = style;
    Changed();
}

void TFont::SetName(const AnsiString& name)
{
    name_ = name;
    Changed();
}

// Copies the properties but not the handle: each font deletes its own, so a shared one would be
// deleted twice. One Changed() at the end covers all four fields. A source that is not a font goes
// to the base class.
void TFont::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TFont*>(&source);
    if (other == nullptr)
    {
        TPersistent::Assign(source);
        return;
    }
    color_ = other->color_;
    height_ = other->height_;
    style_ = other->style_;
    name_ = other->name_;
    Changed();
}

// Builds the font at first use and keeps it. The font object owns the handle: callers must not
// delete it, nor keep it past a change of height, style or name.
HFONT TFont::Handle() const
{
    if (handle_ == nullptr)
    {
        LOGFONTA lf{};
        lf.lfHeight = height_;
        lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style_ & fsItalic) ? 1 : 0;
        lf.lfUnderline = (style_ & fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = (style_ & fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = RUSSIAN_CHARSET;
        // Copies at most LF_FACESIZE - 1 characters and ends the name with a zero; a longer name
        // is cut.
        lstrcpynA(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
        handle_ = CreateFontIndirectA(&lf);
    }
    return handle_;
}

// ---------------------------------------------------------------- canvas

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

namespace
{
// Measures on the screen's device context, so no window is needed. The old font is selected back
// before the release, which leaves the caller's font free to be deleted later.
SIZE Extent(TFont& font, const AnsiString& text)
{
    SIZE size{};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.Handle());
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}
} // namespace

int TCanvas::TextWidth(const AnsiString& text)
{
    return Extent(font_, text).cx;
}

int TCanvas::TextHeight(const AnsiString& text)
{
    return Extent(font_, text).cy;
}

// Without a recording under way the step is dropped. Colours are resolved to RGB here, so later
// changes to the brush, pen or font do not alter steps already recorded.
void TCanvas::Record(TDrawStep step)
{
    if (steps_ == nullptr)
        return;
    step.brush = ColorToRGB(brush_.Color());
    step.pen = ColorToRGB(pen_.Color());
    step.font = ColorToRGB(font_.Color());
    step.fontStyle = font_.Style();
    steps_->push_back(std::move(step));
}

void TCanvas::FillRect(const TRect& rect)
{
    TDrawStep s;
    s.kind = TDrawStep::Kind::FillRect;
    s.rect = rect;
    Record(std::move(s));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    TDrawStep s;
    s.kind = TDrawStep::Kind::Rectangle;
    s.rect = TRect(left, top, right, bottom);
    Record(std::move(s));
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const AnsiString& text)
{
    TDrawStep s;
    s.kind = TDrawStep::Kind::TextRect;
    s.rect = rect;
    s.x = x;
    s.y = y;
    s.text = text;
    Record(std::move(s));
}

void TCanvas::TextOut(int x, int y, const AnsiString& text)
{
    TDrawStep s;
    s.kind = TDrawStep::Kind::TextOut;
    s.x = x;
    s.y = y;
    s.text = text;
    // The caller gives only a point, so the rectangle is measured from the text in the current
    // font.
    s.rect = TRect(x, y, x + TextWidth(text), y + TextHeight(text));
    Record(std::move(s));
}

// ----------------------------------------------------- property texts

namespace internal
{

// Takes 1, 0, or True and False in any letter case; other text throws EConvertError.
bool BoolValue(const AnsiString& text)
{
    if (text == "1" || lstrcmpiA(text.c_str(), "True") == 0)
        return true;
    if (text == "0" || lstrcmpiA(text.c_str(), "False") == 0)
        return false;
    throw EConvertError("'" + text + "' is not a valid boolean value");
}

TColor ColorValue(const AnsiString& text)
{
    static const struct
    {
        const char* name;
        TColor color;
    } kNames[] = {
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clMoneyGreen", clMoneyGreen},
        {"clCream", clCream},
        {"clWindow", clWindow},
        {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace},
        {"clBtnText", clBtnText},
        {"clBtnShadow", clBtnShadow},
        {"clGrayText", clGrayText},
        {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
        {"clInfoBk", clInfoBk},
        {"clInfoText", clInfoText},
        {"clMenu", clMenu},
        {"clNone", clNone},
    };
    for (const auto& n : kNames)
        if (lstrcmpiA(text.c_str(), n.name) == 0)
            return n.color;
    // Text that is no known name is read as a number. The 64-bit read has room for system colours
    // written unsigned: 2147483653 (0x80000005) is too large for a signed 32-bit int.
    return static_cast<TColor>(StrToInt64(text));
}

// The result is the position in names, so the caller must list them in the order of the enum's
// values. Letter case is ignored.
int EnumValue(const AnsiString& text, std::initializer_list<const char*> names)
{
    int i = 0;
    for (const char* n : names)
    {
        if (lstrcmpiA(text.c_str(), n) == 0)
            return i;
        ++i;
    }
    throw EConvertError("'" + text + "' is not a valid value");
}

// Empty parts are kept: "a||b" gives three items, "a|" gives two, and an empty text gives one
// empty item.
std::vector<AnsiString> SplitItems(const AnsiString& text)
{
    std::vector<AnsiString> items;
    std::size_t start = 0;
    for (;;)
    {
        std::size_t bar = text.find('|', start);
        items.push_back(text.substr(start, bar == AnsiString::npos ? AnsiString::npos : bar - start));
        if (bar == AnsiString::npos)
            return items;
        start = bar + 1;
    }
}

void AddItems(TStrings& list, const AnsiString& text)
{
    for (const AnsiString& item : SplitItems(text))
        list.Add(item);
}

// Changes the given bits in the style word and leaves the others as they are. A null window is
// ignored, so it may be called before the window exists.
void SetStyleBit(HWND window, DWORD bit, bool on)
{
    if (window == nullptr)
        return;
    LONG style = GetWindowLongA(window, GWL_STYLE);
    SetWindowLongA(window, GWL_STYLE, on ? (style | static_cast<LONG>(bit)) : (style & ~static_cast<LONG>(bit)));
}

// With a mask of several bits, one that is set is enough for true.
bool HasStyle(HWND window, DWORD bit)
{
    return window != nullptr && (static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & bit) != 0;
}

} // namespace internal
} // namespace vcl
