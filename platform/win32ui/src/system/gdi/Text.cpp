// Text on the fixed metrics: measuring, DrawText's layout (prefixes, tabs,
// line and word breaks, ellipses, alignment) and the backgrounds text
// output paints. There are no glyphs.
#include <cstring>
#include <string>

#include "system/base/SystemBase.h"
#include "system/gdi/Surface.h"
#include "win32ui/SystemState.h"

namespace win32ui::gdi
{
namespace
{

constexpr const char* kEllipsis = "...";

struct Measure
{
    // Every character is equally wide. MeasureFor replaces both defaults with values from the font
    // and the format.
    int ave = 6;
    int tabWidth = 48; // 0: a tab is one character
    // The width of a line drawn from its start.
    int Width(const std::string& s) const
    {
        int x = 0;
        for (char c : s)
        {
            // A tab moves to the next multiple of tabWidth, even from a position already on one:
            // with 48, x 6 goes to 48 and x 48 goes to 96.
            if (c == '\t' && tabWidth > 0)
                x = (x / tabWidth + 1) * tabWidth;
            else
                x += ave;
        }
        return x;
    }
    // The longest prefix of s[from, to) that fits in width when the line
    // starts at from.
    std::size_t Fit(const std::string& s, std::size_t from, std::size_t to, int width) const
    {
        // Tab stops are counted from the character at from, so the answer is right only when from
        // begins a line. The result is an index into s, and equals from when not even one
        // character fits.
        int x = 0;
        std::size_t i = from;
        for (; i < to; ++i)
        {
            int next = (s[i] == '\t' && tabWidth > 0) ? (x / tabWidth + 1) * tabWidth : x + ave;
            if (next > width)
                break;
            x = next;
        }
        return i;
    }
};

// '&' marks the next character as a prefix (underlined at home); "&&" is
// one '&'.
std::string StripPrefixes(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        // Skipping the mark and copying what follows handles both forms: "&File" gives "File" and
        // "A&&B" gives "A&B". A lone '&' at the end has nothing to mark and is kept.
        if (s[i] == '&' && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return out;
}

std::string TrimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The start of a line that fits with an ellipsis after it, cut after a
// whole word when wordOnly, and the ellipsis.
std::string CutWithEllipsis(const std::string& line, const Measure& m, int width, bool wordOnly)
{
    // With 6 per character and a width of 60, the ellipsis takes 18 and leaves 42, so "Hello
    // wonderful" keeps 7 characters and becomes "Hello w...". When there is no room at all, the
    // ellipsis alone is the result, even if it is wider than width.
    int room = width - m.Width(kEllipsis);
    std::size_t k = room > 0 ? m.Fit(line, 0, line.size(), room) : 0;
    if (wordOnly)
    {
        // Goes back to the last space only when the cut falls inside a word: "Hello w" becomes
        // "Hello". A first word that is itself too long has no space before the cut and is cut
        // between characters.
        std::size_t space = line.rfind(' ', k);
        if (space != std::string::npos && space > 0 && k < line.size() && line[k] != ' ')
            k = space;
    }
    return TrimRight(line.substr(0, k)) + kEllipsis;
}

std::string EndEllipsis(const std::string& line, const Measure& m, int width, bool wordOnly)
{
    return m.Width(line) <= width ? line : CutWithEllipsis(line, m, width, wordOnly);
}

std::string PathEllipsis(const std::string& line, const Measure& m, int width)
{
    if (m.Width(line) <= width)
        return line;
    // Keeps the last separator and what follows, and shortens the part before. With 6 per
    // character and a width of 80, "C:\dir\file.txt" has a tail of 54, which leaves 8 for the
    // front: "C...\file.txt".
    std::size_t sep = line.find_last_of("\\/");
    if (sep == std::string::npos)
        return EndEllipsis(line, m, width, false);
    std::string tail = line.substr(sep);
    int room = width - m.Width(kEllipsis) - m.Width(tail);
    // The tail does not fit even with nothing before it, so the ellipsis and tail together are cut
    // at the end like any other line.
    if (room < 0)
        return EndEllipsis(kEllipsis + tail, m, width, false);
    std::size_t k = m.Fit(line, 0, sep, room);
    return line.substr(0, k) + kEllipsis + tail;
}

// One paragraph broken into lines no wider than width where spaces allow:
// the spaces at a break are dropped; a word wider than a line is broken
// between characters in the edit control's manner, else left whole.
void Wrap(const std::string& p, const Measure& m, int width, bool editControl, std::vector<std::string>& lines)
{
    // An empty paragraph still takes up a line, so blank lines count in the height.
    if (p.empty())
    {
        lines.emplace_back();
        return;
    }
    std::size_t pos = 0;
    while (pos < p.size())
    {
        // With 6 per character and a width of 60, "one two three four" fits up to index 10, inside
        // "three". The break goes back to the space at 7 and gives "one two", then "three four".
        std::size_t e = m.Fit(p, pos, p.size(), width);
        if (e == p.size())
        {
            lines.push_back(p.substr(pos));
            return;
        }
        std::size_t end;
        std::size_t next;
        if (p[e] == ' ')
        {
            end = e;
            next = e;
        }
        else
        {
            // The search starts before e because p[e] is known not to be a space. A space at pos
            // itself is refused, as breaking there would give an empty line.
            std::size_t space = e > pos ? p.rfind(' ', e - 1) : std::string::npos;
            if (space != std::string::npos && space > pos)
            {
                end = space;
                next = space;
            }
            else if (editControl)
            {
                // Takes at least one character even when none fits; otherwise pos would stay put
                // and the loop would never end.
                end = std::max(e, pos + 1);
                next = end;
            }
            else
            {
                std::size_t space2 = p.find(' ', e);
                end = space2 == std::string::npos ? p.size() : space2;
                next = end;
            }
        }
        lines.push_back(TrimRight(p.substr(pos, end - pos)));
        // Spaces at the break belong to neither line. If they run to the end of the paragraph the
        // loop stops, and no empty line follows.
        while (next < p.size() && p[next] == ' ')
            ++next;
        pos = next;
    }
}

// The lines as they will be shown, after prefixes, breaks and ellipses; width is that of the
// widest one.
struct Layout
{
    std::vector<std::string> lines;
    int width = 0;
    int lineHeight = 13;
};

// The measure of a font's text as the format lays it out.
Measure MeasureFor(const FontMetrics& fm, UINT format, int tabChars)
{
    Measure m;
    m.ave = fm.aveCharWidth;
    // Tab stops are counted in average characters: 8 characters of width 6 give a stop every 48.
    // Without DT_EXPANDTABS the 0 makes Measure treat a tab as an ordinary character.
    m.tabWidth = (format & DT_EXPANDTABS) ? tabChars * fm.aveCharWidth : 0;
    return m;
}

// The order matters: prefixes go first so that a '&' is not measured, then the text is split and
// wrapped, then each line gets its ellipsis, and the widest line is taken last, from the text as
// shown.
Layout LayOut(const std::string& raw, const RECT& rect, UINT format, const FontMetrics& fm, int tabChars)
{
    Layout out;
    const Measure m = MeasureFor(fm, format, tabChars);
    out.lineHeight = fm.height;
    std::string text = (format & DT_NOPREFIX) ? raw : StripPrefixes(raw);
    int width = rect.right - rect.left;

    // Line ends are not looked for here; a '\r' or '\n' stays in the line and is measured as a
    // character.
    if (format & DT_SINGLELINE)
        out.lines.push_back(text);
    else
    {
        std::size_t start = 0;
        while (true)
        {
            // "\r\n" counts as one line end, and a lone '\r' or '\n' as one each. The last
            // paragraph is added even when empty, so "a\n" gives two lines and an empty text gives
            // one.
            std::size_t brk = text.find_first_of("\r\n", start);
            std::string paragraph = text.substr(start, brk == std::string::npos ? std::string::npos : brk - start);
            if (format & DT_WORDBREAK)
                Wrap(paragraph, m, width, (format & DT_EDITCONTROL) != 0, out.lines);
            else
                out.lines.push_back(paragraph);
            if (brk == std::string::npos)
                break;
            start = brk + 1;
            if (text[brk] == '\r' && start < text.size() && text[start] == '\n')
                ++start;
        }
    }

    UINT ellipsis = format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
    if (ellipsis)
        for (std::string& line : out.lines)
        {
            // DT_PATH_ELLIPSIS wins when several ellipsis flags are set.
            if (format & DT_PATH_ELLIPSIS)
                line = PathEllipsis(line, m, width);
            else
                line = EndEllipsis(line, m, width, (format & DT_WORD_ELLIPSIS) != 0);
        }
    // An edit control shows no partly visible last line; with an ellipsis
    // the last line it shows says that more follows.
    if ((format & DT_EDITCONTROL) && ellipsis && !(format & DT_CALCRECT) && !(format & DT_SINGLELINE))
    {
        // Whole lines only: a height of 30 with lines of 13 shows 2. At least one line is kept
        // however low the rectangle is. DT_CALCRECT skips this step, as it must measure all the
        // lines.
        int fit = std::max(1, static_cast<int>(rect.bottom - rect.top) / out.lineHeight);
        if (static_cast<int>(out.lines.size()) > fit)
        {
            out.lines.resize(static_cast<std::size_t>(fit));
            std::string& last = out.lines.back();
            last = m.Width(last + kEllipsis) <= width ? last + kEllipsis : CutWithEllipsis(last, m, width, false);
        }
    }
    for (const std::string& line : out.lines)
        out.width = std::max(out.width, m.Width(line));
    return out;
}

// The background of text in the opaque mode (text itself leaves no mark).
void PaintTextBackground(DcObject& dc, const RECT& logical, const RECT* clip)
{
    // The box and the clip are both in logical coordinates, so they are intersected before the
    // conversion to device coordinates.
    RECT r = logical;
    if (clip)
    {
        r.left = std::max(r.left, clip->left);
        r.top = std::max(r.top, clip->top);
        r.right = std::min(r.right, clip->right);
        r.bottom = std::min(r.bottom, clip->bottom);
    }
    FillDeviceColor(dc, ToDevice(dc, r), dc.state.bkColor);
}

// Shared by DrawTextA and DrawTextExA. It lays the text out inside the margins, places it
// vertically, writes back shortened text if asked, and then either reports the size (DT_CALCRECT)
// or paints the backgrounds. A negative count means the text ends at its null character.
int DrawTextCommon(HDC hdc, char* writable, const char* text, int count, LPRECT rect, UINT format, int tabChars,
                   int leftMargin, int rightMargin)
{
    if (!text || !rect)
        return 0;
    std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    if (format & DT_TABSTOP)
    {
        // The high byte of the low word is the tab size then, not flags.
        tabChars = static_cast<int>((format >> 8) & 0xFF);
        // The bits must be cleared before the format is used further: a tab size of 4 is 0x0400,
        // which would otherwise be read as DT_CALCRECT.
        format &= ~0xFF00u;
        if (tabChars == 0)
            tabChars = 8;
    }
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return 0;
    FontMetrics fm = DcMetrics(*dc);
    RECT area = *rect;
    area.left += leftMargin;
    area.right -= rightMargin;
    Layout layout = LayOut(std::string(text, length), area, format, fm, tabChars);
    int height = static_cast<int>(layout.lines.size()) * layout.lineHeight;
    int top = area.top;
    // DT_VCENTER and DT_BOTTOM work on single lines only; other text starts at the top.
    if (format & DT_SINGLELINE)
    {
        if (format & DT_VCENTER)
            top = area.top + (area.bottom - area.top - layout.lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = area.bottom - layout.lineHeight;
    }
    // For a line placed by DT_VCENTER or DT_BOTTOM the answer runs from the rectangle's top to the
    // bottom of the text: in a height of 33 a centred line of 13 starts at 10 and the answer is
    // 23.
    int answer = (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? top - area.top + height : height;

    if ((format & DT_MODIFYSTRING) && writable && layout.lines.size() == 1 &&
        (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)))
    {
        // The text shown replaces the caller's, within the caller's own
        // length: nothing is written past the text's end.
        const std::string& shown = layout.lines.front();
        if (shown != std::string(text, length))
        {
            std::size_t n = std::min(shown.size(), length);
            std::memcpy(writable, shown.data(), n);
            // With a counted text of full length there may be no room for a terminator, so none is
            // written. With a negative count, writable[length] is the terminator already there.
            if (n < length || count < 0)
                writable[n] = '\0';
        }
    }

    if (format & DT_CALCRECT)
    {
        // The left and top edges stay as they were. The margins are added back because the layout
        // was measured without them. Nothing is painted on this path.
        rect->right = rect->left + leftMargin + layout.width + rightMargin;
        rect->bottom = rect->top + height;
        return answer;
    }
    if (dc->state.bkMode == OPAQUE)
    {
        const Measure m = MeasureFor(fm, format, tabChars);
        int y = top;
        for (const std::string& line : layout.lines)
        {
            // The edit control's manner leaves out a line that would cross the bottom edge, but
            // the first line is painted even when it is too tall.
            if ((format & DT_EDITCONTROL) && y + layout.lineHeight > area.bottom && y != top)
                break;
            // Each line is measured separately, since centring and right alignment depend on its
            // own width.
            int w = m.Width(line);
            int x = area.left;
            if (format & DT_CENTER)
                x = area.left + (area.right - area.left - w) / 2;
            else if (format & DT_RIGHT)
                x = area.right - w;
            PaintTextBackground(*dc, RECT{x, y, x + w, y + layout.lineHeight}, (format & DT_NOCLIP) ? nullptr : &area);
            y += layout.lineHeight;
        }
    }
    return answer;
}

// Where text output starts, from the reference point and the alignment.
RECT TextBox(const DcObject& dc, int x, int y, int width, const FontMetrics& fm)
{
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the wider
    // values are compared in full and tested first. At x 100 a width of 40 starts at 80 when
    // centred and at 60 when right-aligned.
    UINT a = dc.state.textAlign;
    int left = x;
    if ((a & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (a & TA_RIGHT)
        left = x - width;
    int topY = y;
    if ((a & TA_BASELINE) == TA_BASELINE)
        topY = y - fm.ascent;
    else if (a & TA_BOTTOM)
        topY = y - fm.height;
    return RECT{left, topY, left + width, topY + fm.height};
}

} // namespace
} // namespace win32ui::gdi

using namespace win32ui::gdi;
using win32ui::FontMetrics;
using win32ui::TextWidth;

int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    // DT_MODIFYSTRING writes into the caller's text, which it passed as
    // writable at home.
    return DrawTextCommon(hdc, const_cast<char*>(text), text, count, rect, format, 8, 0, 0);
}

int DrawTextExA(HDC hdc, LPSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params)
{
    int tab = 8, left = 0, right = 0;
    if (params)
    {
        // A structure of another size is refused before any of its other fields is read or
        // written.
        if (params->cbSize != sizeof(DRAWTEXTPARAMS))
            return 0;
        // Counted in average characters, not pixels; 0 or less keeps 8. DT_TABSTOP in the format
        // overrides this later.
        if (params->iTabLength > 0)
            tab = params->iTabLength;
        left = params->iLeftMargin;
        right = params->iRightMargin;
        params->uiLengthDrawn = text ? static_cast<UINT>(count < 0 ? std::strlen(text) : count) : 0;
    }
    return DrawTextCommon(hdc, text, text, count, rect, format, tab, left, right);
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count)
{
    return ExtTextOutA(hdc, x, y, 0, nullptr, text, count < 0 ? 0u : static_cast<UINT>(count), nullptr);
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx)
{
    if (count && !text)
        return FALSE;
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return FALSE;
    FontMetrics fm = DcMetrics(*dc);
    int width = 0;
    // dx, when given, must hold count advances, which replace the font's width for each character.
    for (UINT i = 0; i < count; ++i)
        width += dx ? dx[i] : fm.aveCharWidth;
    bool updateCp = (dc->state.textAlign & TA_UPDATECP) != 0;
    if (updateCp)
    {
        // With TA_UPDATECP the caller's x and y are ignored: output starts at the DC's current
        // position, which moves on by the width at the end.
        x = dc->state.position.x;
        y = dc->state.position.y;
    }
    // Does not depend on count or the background mode, so a call with no text still fills the
    // rectangle.
    if ((options & ETO_OPAQUE) && rect)
        FillDeviceColor(*dc, ToDevice(*dc, *rect), dc->state.bkColor);
    if (count && dc->state.bkMode == OPAQUE)
        PaintTextBackground(*dc, TextBox(*dc, x, y, width, fm), (options & ETO_CLIPPED) ? rect : nullptr);
    if (updateCp)
        dc->state.position.x += width;
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA out)
{
    if (!out)
        return FALSE;
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return FALSE;
    FontMetrics fm = DcMetrics(*dc);
    // The reference stays good because dc keeps the font alive and the lock is held until the
    // return.
    const LOGFONTA& lf = dc->state.font ? dc->state.font->logFont : DefaultGuiLogFont();
    // Members not set below, such as tmOverhang, stay 0.
    std::memset(out, 0, sizeof(*out));
    out->tmHeight = fm.height;
    out->tmAscent = fm.ascent;
    out->tmDescent = fm.descent;
    out->tmInternalLeading = fm.internalLeading;
    out->tmExternalLeading = 0;
    out->tmAveCharWidth = fm.aveCharWidth;
    out->tmMaxCharWidth = fm.maxCharWidth;
    out->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    out->tmDigitizedAspectX = static_cast<LONG>(win32ui::GetDpi());
    out->tmDigitizedAspectY = static_cast<LONG>(win32ui::GetDpi());
    out->tmFirstChar = 0x20;
    out->tmLastChar = 0xFF;
    out->tmDefaultChar = 0x1F;
    out->tmBreakChar = 0x20;
    out->tmItalic = lf.lfItalic;
    out->tmUnderlined = lf.lfUnderline;
    out->tmStruckOut = lf.lfStrikeOut;
    // The low bit set means a variable pitch, as at home.
    bool fixed = (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH;
    // Keeps the family in the high four bits: 0x22 (variable) gives 0x27 and 0x31 (fixed) gives
    // 0x36. A pitch left at the default counts as variable.
    out->tmPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | 0x06 | (fixed ? 0 : 1));
    out->tmCharSet = lf.lfCharSet;
    return TRUE;
}

namespace
{

// The metrics of a context's font; false for a bad context.
bool MetricsOfDc(HDC hdc, FontMetrics& fm)
{
    // The lock is released on return, with the metrics copied out. Callers must not hold it
    // already, as a std::mutex cannot be taken twice by one thread.
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return false;
    fm = DcMetrics(*dc);
    return true;
}

} // namespace

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE out)
{
    FontMetrics fm;
    // The arguments are checked before the context is looked up, and out is left untouched on
    // failure.
    if (!out || count < 0 || (count > 0 && !text) || !MetricsOfDc(hdc, fm))
        return FALSE;
    // Only the number of characters counts; tabs and '&' are not treated specially as they are in
    // DrawText.
    out->cx = TextWidth(fm, static_cast<std::size_t>(count));
    out->cy = fm.height;
    return TRUE;
}

BOOL GetTextExtentPointA(HDC hdc, LPCSTR text, int count, LPSIZE out)
{
    return GetTextExtentPoint32A(hdc, text, count, out);
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE out)
{
    FontMetrics fm;
    if (!out || count < 0 || (count > 0 && !text) || !MetricsOfDc(hdc, fm))
        return FALSE;
    int fitting = 0;
    for (int i = 0; i < count; ++i)
    {
        // Widths run from the start of the text: with 6 per character and a maxExtent of 20 they
        // are 6, 12, 18, 24, and so fitting ends at 3. dx needs room for count entries, since
        // those past maxExtent are written too.
        int w = (i + 1) * fm.aveCharWidth;
        if (dx)
            dx[i] = w;
        if (w <= maxExtent)
            fitting = i + 1;
    }
    if (fit)
        *fit = fitting;
    out->cx = count * fm.aveCharWidth;
    out->cy = fm.height;
    return TRUE;
}

int GetTextFaceA(HDC hdc, int size, LPSTR out)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return 0;
    const LOGFONTA& lf = dc->state.font ? dc->state.font->logFont : DefaultGuiLogFont();
    // A description without a face gets the one face every size maps to.
    std::string face = lf.lfFaceName[0] ? std::string(lf.lfFaceName) : std::string("MS Shell Dlg");
    // A null buffer asks for the size needed, terminator included: 13 for "MS Shell Dlg".
    if (!out)
        return static_cast<int>(face.size()) + 1;
    if (size <= 0)
        return 0;
    return static_cast<int>(win32ui::internal::CopyCut(face, out, static_cast<std::size_t>(size))) + 1;
}
