// Colours, fonts and the canvas of the VCL surface, on the window model's
// GDI. A colour is a COLORREF, or a system colour (0x80000000 | COLOR_*),
// which ColorToRGB resolves through GetSysColor.
//
// The canvas measures text on the model's fixed metrics
// (GetTextExtentPoint32A: 6 px a character, 13 px a line for the GUI font).
// While it records (a grid painting its cells), every brush, pen and font
// colour in force and every FillRect, TextRect, TextOut and Rectangle is
// kept as a drawing step, which the grid's read view hands to a presenter
// to replay: the model itself has no pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "windows.h"

namespace vcl
{

using TColor = std::int32_t;

inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor SystemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
inline constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
inline constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
inline constexpr TColor clMenu = SystemColor(COLOR_MENU);
inline constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
inline constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
inline constexpr TColor clMenuText = SystemColor(COLOR_MENUTEXT);
inline constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
inline constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
inline constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
inline constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
inline constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
inline constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
inline constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
inline constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);
inline constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);

// The colour as red, green and blue (a system colour resolved now).
COLORREF ColorToRGB(TColor color);

// A rectangle in pixels; Right and Bottom lie outside it.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    TRect() = default;
    TRect(int left, int top, int right, int bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}
    explicit TRect(const RECT& r) : Left(r.left), Top(r.top), Right(r.right), Bottom(r.bottom) {}
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    RECT ToRECT() const { return RECT{Left, Top, Right, Bottom}; }
    bool operator==(const TRect&) const = default;
};

struct TPoint
{
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

TRect Rect(int left, int top, int right, int bottom);

enum TFontStyle
{
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using TFontStyles = unsigned;

class TFont : public TPersistent
{
public:
    TFont() = default;
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Height() const { return height_; } // character height in pixels; 0: the GUI font
    void SetHeight(int height);
    int Size() const; // points at 96 DPI
    void SetSize(int points);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& name);
    void Assign(const TPersistent& source) override;
    // The model's font of these attributes (made once per change, owned here).
    HFONT Handle() const;
    ~TFont() override;

    // Called after every change (the control owning the font redraws).
    std::function<void()> OnChange;

private:
    void Changed();

    TColor color_ = clWindowText;
    int height_ = 0;
    TFontStyles style_ = 0;
    AnsiString name_ = "MS Sans Serif";
    mutable HFONT handle_ = nullptr;
};

class TBrush : public TPersistent
{
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

private:
    TColor color_ = clWhite;
};

class TPen : public TPersistent
{
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width; }

private:
    TColor color_ = clBlack;
    int width_ = 1;
};

// One thing a canvas drew while recording, with the colours in force.
struct TDrawStep
{
    enum class Kind
    {
        FillRect,  // rect in the brush colour
        Rectangle, // rect framed in the pen colour, filled in the brush colour
        TextRect,  // text clipped to rect, starting at (x, y), in the font colour
        TextOut,   // text at (x, y), in the font colour
    } kind = Kind::FillRect;
    TRect rect;
    int x = 0;
    int y = 0;
    AnsiString text;
    COLORREF brush = 0;
    COLORREF pen = 0;
    COLORREF font = 0;
    TFontStyles fontStyle = 0;
};

class TCanvas : public TPersistent
{
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush& Brush() { return brush_; }
    TPen& Pen() { return pen_; }
    TFont& Font() { return font_; }

    // On the model's metrics of the canvas's font.
    int TextWidth(const AnsiString& text);
    int TextHeight(const AnsiString& text);

    void FillRect(const TRect& rect);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void TextRect(const TRect& rect, int x, int y, const AnsiString& text);
    void TextOut(int x, int y, const AnsiString& text);

    // Recording: each drawing call adds a step to steps.
    void StartRecording(std::vector<TDrawStep>* steps) { steps_ = steps; }
    void StopRecording() { steps_ = nullptr; }

private:
    void Record(TDrawStep step);

    TBrush brush_;
    TPen pen_;
    TFont font_;
    std::vector<TDrawStep>* steps_ = nullptr;
};

} // namespace vcl
