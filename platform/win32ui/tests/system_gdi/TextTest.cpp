// Fonts and text on the fixed metrics: the default GUI font is 6 pixels a
// character and 13 a line.
#include <climits>
#include <cstring>
#include <string>

#include "Fixtures.h"
#include "internal/Gdi.h"

namespace
{

static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA keeps its home size");

// A memory DC with a font of the given LOGFONT height selected (0: the
// default GUI font).
struct FontDc
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
    explicit FontDc(int height = 0)
    {
        if (height)
            font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    }
    ~FontDc()
    {
        SelectObject(dc, old);
        if (font)
            DeleteObject(font);
        DeleteDC(dc);
    }
};

struct CalcCase
{
    const char* name;
    const char* text;
    RECT in;
    UINT format;
    RECT out;
    int answer;
    const char* shown; // with DT_MODIFYSTRING: the text afterwards
};

const CalcCase kCalcCases[] = {
    {"single line", "Hello", {0, 0, 100, 20}, DT_SINGLELINE, {0, 0, 30, 13}, 13, nullptr},
    {"single line keeps left and top", "Hi", {10, 5, 100, 50}, DT_SINGLELINE | DT_CENTER, {10, 5, 22, 18}, 13, nullptr},
    {"word break at spaces", "aaa bbb ccc", {0, 0, 40, 0}, DT_WORDBREAK, {0, 0, 18, 39}, 39, nullptr},
    {"spaces at a break are dropped", "aaaa  bbbb", {0, 0, 30, 0}, DT_WORDBREAK, {0, 0, 24, 26}, 26, nullptr},
    {"a long word widens the rectangle", "abcdefghij", {0, 0, 30, 0}, DT_WORDBREAK, {0, 0, 60, 13}, 13, nullptr},
    {"the edit control breaks a long word",
     "abcdefghij",
     {0, 0, 30, 0},
     DT_WORDBREAK | DT_EDITCONTROL,
     {0, 0, 30, 26},
     26,
     nullptr},
    {"no width: a word a line", "ab cd", {0, 0, 0, 0}, DT_WORDBREAK, {0, 0, 12, 26}, 26, nullptr},
    {"line ends without word break", "ab\r\ncd\nefg", {0, 0, 5, 0}, 0, {0, 0, 18, 39}, 39, nullptr},
    {"end ellipsis",
     "abcdefghij",
     {0, 0, 40, 13},
     DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING,
     {0, 0, 36, 13},
     13,
     "abc..."},
    {"a text that fits keeps its end",
     "abcdef",
     {0, 0, 36, 13},
     DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING,
     {0, 0, 36, 13},
     13,
     "abcdef"},
    {"path ellipsis keeps the file",
     "C:\\dir\\sub\\file.txt",
     {0, 0, 78, 13},
     DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING,
     {0, 0, 78, 13},
     13,
     "C...\\file.txt"},
    {"prefix marks take no room", "&File", {0, 0, 100, 0}, DT_SINGLELINE, {0, 0, 24, 13}, 13, nullptr},
    {"a doubled prefix is one character", "a&&b", {0, 0, 100, 0}, DT_SINGLELINE, {0, 0, 18, 13}, 13, nullptr},
    {"no prefix: the mark is text", "&File", {0, 0, 100, 0}, DT_SINGLELINE | DT_NOPREFIX, {0, 0, 30, 13}, 13, nullptr},
    {"tabs expand to eight characters",
     "a\tb",
     {0, 0, 100, 0},
     DT_SINGLELINE | DT_EXPANDTABS,
     {0, 0, 54, 13},
     13,
     nullptr},
    {"a tab unexpanded is one character", "a\tb", {0, 0, 100, 0}, DT_SINGLELINE, {0, 0, 18, 13}, 13, nullptr},
    {"an empty text is one empty line", "", {0, 0, 100, 0}, DT_SINGLELINE, {0, 0, 0, 13}, 13, nullptr},
    {"vertical centring answers the bottom",
     "ab",
     {0, 0, 100, 33},
     DT_SINGLELINE | DT_VCENTER,
     {0, 0, 12, 13},
     23,
     nullptr},
    {"bottom alignment answers the bottom",
     "ab",
     {0, 0, 100, 33},
     DT_SINGLELINE | DT_BOTTOM,
     {0, 0, 12, 13},
     33,
     nullptr},
};

class DrawTextCalc : public ::testing::TestWithParam<CalcCase>
{
};

TEST_P(DrawTextCalc, MeasuresAsAtHome)
{
    const CalcCase& c = GetParam();
    FontDc f;
    char buffer[64];
    std::strcpy(buffer, c.text);
    RECT r = c.in;
    int answer = DrawTextA(f.dc, buffer, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.right, c.out.right);
    EXPECT_EQ(r.bottom, c.out.bottom);
    if (c.shown)
    {
        EXPECT_STREQ(buffer, c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawTextCalc, ::testing::ValuesIn(kCalcCases),
                         [](const ::testing::TestParamInfo<CalcCase>& info)
                         {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(DrawText, ModifiedTextNeverGrowsPastTheCallersText)
{
    // "ab" in a rectangle too narrow even for the ellipsis: what is shown
    // ("...") is longer than the text, and only the text's own bytes change.
    FontDc f;
    char buffer[8] = {'a', 'b', '\0', 'X', 'X', 'X', 'X', '\0'};
    RECT r{0, 0, 6, 13};
    DrawTextA(f.dc, buffer, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
    EXPECT_STREQ(buffer, "..");
    EXPECT_EQ(std::string(buffer + 3, 4), "XXXX");
}

TEST(DrawText, TwoPartTextNumbersOfTheClientCore)
{
    // Texts of 40 and 30 pixels (a font 5 pixels a character): in 0..100
    // both fit at their widths; in 0..50 the first gets 0..20 and shows
    // with an ellipsis, the second keeps its 30 pixels at the right end.
    FontDc f(-10);
    SIZE first{}, second{};
    ASSERT_TRUE(GetTextExtentPoint32A(f.dc, "abcdefgh", 8, &first));
    ASSERT_TRUE(GetTextExtentPoint32A(f.dc, "abcdef", 6, &second));
    EXPECT_EQ(first.cx, 40);
    EXPECT_EQ(second.cx, 30);

    const UINT format = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    char text[16] = "abcdefgh";
    RECT wide{0, 0, 40, 20};
    DrawTextA(f.dc, text, -1, &wide, format | DT_CALCRECT | DT_MODIFYSTRING);
    EXPECT_EQ(wide.right, 40);
    EXPECT_STREQ(text, "abcdefgh");

    RECT narrow{0, 0, 50 - second.cx, 20};
    DrawTextA(f.dc, text, -1, &narrow, format | DT_CALCRECT | DT_MODIFYSTRING);
    EXPECT_EQ(narrow.right, 20);
    EXPECT_STREQ(text, "a...");

    char rest[16] = "abcdef";
    RECT right{20, 0, 50, 20};
    DrawTextA(f.dc, rest, -1, &right, format | DT_CALCRECT | DT_MODIFYSTRING);
    EXPECT_EQ(right.right, 50);
    EXPECT_STREQ(rest, "abcdef");
}

TEST(DrawText, TuningAMultiLineEditMeasuresItsText)
{
    // Word-wrapped in the edit control's manner within the edit's width:
    // the height says whether a vertical scroll bar is needed.
    FontDc f;
    RECT r{0, 0, 60, 0};
    int h = DrawTextA(f.dc, "one two three four five six ", -1, &r, DT_EDITCONTROL | DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 3 * 13);
    EXPECT_LE(r.right, 60);
}

TEST(DrawText, BadArgumentsAnswerZero)
{
    FontDc f;
    RECT r{0, 0, 10, 10};
    EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
    EXPECT_EQ(DrawTextA(f.dc, "x", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(f.dc, nullptr, -1, &r, 0), 0);
}

TEST(Fonts, LogFontRoundTripsThroughTheHandle)
{
    LOGFONTA lf{};
    lf.lfHeight = -13;
    lf.lfWidth = 4;
    lf.lfEscapement = 10;
    lf.lfOrientation = 20;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfOutPrecision = OUT_STRING_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = FIXED_PITCH;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectA(font, 0, nullptr), 60);
    LOGFONTA back{};
    EXPECT_EQ(GetObjectA(font, sizeof(back), &back), 60);
    EXPECT_EQ(std::memcmp(&lf, &back, sizeof(lf)), 0);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(win32ui::internal::FontCharHeight(font), 13);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectA(font, sizeof(back), &back), 0);
    EXPECT_FALSE(DeleteObject(font));
}

TEST(Fonts, MetricsFollowTheHeight)
{
    struct Row
    {
        int logHeight;
        LONG height, ave;
    } rows[] = {{-11, 13, 6}, {11, 11, 5}, {-10, 12, 5}, {16, 16, 7}, {0, 13, 6}};
    for (const Row& r : rows)
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HFONT font = CreateFontA(r.logHeight, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "");
        SelectObject(dc, font);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(dc, &tm));
        EXPECT_EQ(tm.tmHeight, r.height) << r.logHeight;
        EXPECT_EQ(tm.tmAveCharWidth, r.ave) << r.logHeight;
        SIZE s{};
        GetTextExtentPoint32A(dc, "abcd", 4, &s);
        EXPECT_EQ(s.cx, 4 * r.ave);
        EXPECT_EQ(s.cy, r.height);
        DeleteDC(dc);
        DeleteObject(font);
    }
}

TEST(Fonts, ANewDcHasTheSystemFont)
{
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    char face[LF_FACESIZE];
    EXPECT_EQ(GetTextFaceA(dc, sizeof(face), face), 7);
    EXPECT_STREQ(face, "System");
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    DeleteDC(dc);
}

TEST(Fonts, TheClientsDefaultFontFollowsTheDpi)
{
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), -11);
    win32ui::SetDpi(120);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
    EXPECT_EQ(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), -13);
    win32ui::SetDpi(0);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1920);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 1080);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    ReleaseDC(nullptr, screen);
}

TEST(MulDiv, RoundsHalfAwayFromZero)
{
    struct Row
    {
        int a, b, c, want;
    } rows[] = {
        {8, 96, 72, 11}, {5, 1, 2, 3},        {-5, 1, 2, -3},           {7, -3, 2, -11}, {1, 1, 0, -1},
        {0, 5, 3, 0},    {INT_MAX, 2, 1, -1}, {INT_MAX, 2, 2, INT_MAX}, {-4, 1, -2, 2},  {INT_MIN, 1, 1, INT_MIN}};
    for (const Row& r : rows)
        EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.want) << r.a << "*" << r.b << "/" << r.c;
}

TEST(StockObjects, AreNeverDeleted)
{
    for (int index : {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, DEFAULT_GUI_FONT, SYSTEM_FONT, ANSI_VAR_FONT})
    {
        HGDIOBJ o = GetStockObject(index);
        ASSERT_NE(o, nullptr) << index;
        EXPECT_TRUE(DeleteObject(o));
        EXPECT_EQ(GetStockObject(index), o);
        EXPECT_NE(GetObjectType(o), 0u);
    }
    EXPECT_EQ(GetStockObject(9), nullptr);
    LOGBRUSH lb{};
    GetObjectA(GetStockObject(NULL_BRUSH), sizeof(lb), &lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
}

TEST(SystemColors, HaveTheClassicDefaults)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xF0F0F0u);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0u);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), static_cast<DWORD>(RGB(0, 120, 215)));
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    LOGBRUSH lb{};
    GetObjectA(face, sizeof(lb), &lb);
    EXPECT_EQ(lb.lbColor, 0xF0F0F0u);
    EXPECT_TRUE(DeleteObject(face));
    EXPECT_EQ(GetObjectA(face, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(GetSysColorBrush(25), nullptr);
}

} // namespace
