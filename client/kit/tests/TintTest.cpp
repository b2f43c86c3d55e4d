// The tint of a refused field: the colour rules over pixel buffers, and the
// painter over a control that prints itself into a memory bitmap.
#include "kit/InvalidPaint.h"

#include <commctrl.h>

#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using korrin::paint::PixelBuffer;
using korrin::paint::TintFieldPixel;
using korrin::paint::TintPixels;
using korrin::paint::TintRule;
using korrin::paint::TintRuleFor;

// Pins the colour rules that mark a refused field and the painter that applies them to a control.
// Each PixelCase sets one pixel of a 60 x 20 picture, runs TintPixels with its rule and window
// colour, and compares that pixel alone. The painter tests have a subclassed control print a known
// picture, take it once plain and once through PaintInvalidControl, and expect the second to equal
// the first after TintPixels. A changed rule therefore shows in the pixel cases, and a change in
// printing or in the treatment of visibility shows in the painter tests.
struct PixelCase
{
    const char* name;
    TintRule rule;
    COLORREF window; // the system window colour
    int x, y;        // in a 60 x 20 picture
    COLORREF before;
    COLORREF after;
};

class TintPixelTest : public ::testing::TestWithParam<PixelCase>
{
};

// Runs once per entry of the Rules list below; the entry's name becomes part of the test's name.
TEST_P(TintPixelTest, TintsOnePixel)
{
    const PixelCase& c = GetParam();
    PixelBuffer picture(60, 20, RGB(1, 2, 3));
    picture.At(c.x, c.y) = c.before;
    TintPixels(picture, c.rule, c.window);
    // On failure the colour found is printed in hex, where a COLORREF reads as blue, green, red:
    // kTinted appears as bbbbff.
    EXPECT_EQ(picture.At(c.x, c.y), c.after) << std::hex << picture.At(c.x, c.y);
}

constexpr COLORREF kWhite = RGB(255, 255, 255);
// From white, red stays 255 while green and blue drop by 68, from 255 to 187. The same drop takes
// a grey of 128 to 60.
constexpr COLORREF kTinted = RGB(255, 187, 187); // a white field's background
// All three parts differ, so a rule that compared a part with the wrong part of the window colour
// would be found. Green 100 is 120 below the window's 220 and becomes 187 - 120 = 67; red 150 is
// 50 below 200 and becomes 255 - 50 = 205.
constexpr COLORREF kPale = RGB(200, 220, 240);

// A field pixel changes only if each part lies within 127 of the window colour: against white, 128
// is tinted and 127 is not. The margin leaves x from 2 to 57 and y from 2 to 17. A picker with a
// drop-down also loses the button's columns 28 to 59 and the two before them, so 25 is its last
// tinted column. A result above 255 is capped: green 100 over a window part of 0 gives 187 + 100 =
// 287, stored as 255. The lambda turns each name into a test name, so names must be unique and
// without spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, TintPixelTest,
    ::testing::Values(
        // Buttons: a sum of the parts below 576 gets full red, anywhere.
        PixelCase{"ButtonDark", TintRule::Button, kWhite, 0, 0, RGB(10, 20, 30), RGB(255, 20, 30)},
        PixelCase{"ButtonSumJustBelow", TintRule::Button, kWhite, 30, 10, RGB(200, 200, 175), RGB(255, 200, 175)},
        PixelCase{"ButtonSumAtLimit", TintRule::Button, kWhite, 30, 10, RGB(200, 200, 176), RGB(200, 200, 176)},
        PixelCase{"ButtonFace", TintRule::Button, kWhite, 59, 19, RGB(240, 240, 240), RGB(240, 240, 240)},
        // Fields on a white window colour.
        PixelCase{"FieldBackground", TintRule::Field, kWhite, 2, 2, kWhite, kTinted},
        PixelCase{"FieldWithin127", TintRule::Field, kWhite, 30, 10, RGB(128, 128, 128), RGB(128, 60, 60)},
        PixelCase{"FieldRedOff128", TintRule::Field, kWhite, 30, 10, RGB(127, 255, 255), RGB(127, 255, 255)},
        PixelCase{"FieldGreenOff128", TintRule::Field, kWhite, 30, 10, RGB(255, 127, 255), RGB(255, 127, 255)},
        PixelCase{"FieldBlueOff128", TintRule::Field, kWhite, 30, 10, RGB(255, 255, 127), RGB(255, 255, 127)},
        PixelCase{"FieldLastInside", TintRule::Field, kWhite, 57, 17, kWhite, kTinted},
        // The 2-pixel margin stays.
        PixelCase{"FieldMarginLeft", TintRule::Field, kWhite, 1, 10, kWhite, kWhite},
        PixelCase{"FieldMarginTop", TintRule::Field, kWhite, 30, 1, kWhite, kWhite},
        PixelCase{"FieldMarginRight", TintRule::Field, kWhite, 58, 10, kWhite, kWhite},
        PixelCase{"FieldMarginBottom", TintRule::Field, kWhite, 30, 18, kWhite, kWhite},
        // A window colour that is not white: blue and green go to 187 minus
        // what the colour lacks; red is full when the pixel is redder, else
        // it wraps as a byte.
        PixelCase{"PaleRedderPixel", TintRule::Field, kPale, 30, 10, RGB(250, 220, 240), RGB(255, 187, 187)},
        PixelCase{"PaleLessRedPixel", TintRule::Field, kPale, 30, 10, RGB(150, 220, 240), RGB(205, 187, 187)},
        PixelCase{"PaleEqualRed", TintRule::Field, kPale, 30, 10, RGB(200, 100, 120), RGB(255, 67, 67)},
        PixelCase{"DarkWindowCapsAt255", TintRule::Field, RGB(100, 0, 0), 30, 10, RGB(50, 100, 100),
                  RGB(205, 255, 255)},
        // A picker with a drop-down button keeps the button's 32 pixels
        // and the margin left of it.
        PixelCase{"PickerBeforeButton", TintRule::PickerWithDropDown, kWhite, 25, 10, kWhite, kTinted},
        PixelCase{"PickerButtonArea", TintRule::PickerWithDropDown, kWhite, 28, 10, kWhite, kWhite},
        PixelCase{"PickerButtonRightEdge", TintRule::PickerWithDropDown, kWhite, 59, 10, kWhite, kWhite},
        PixelCase{"UpDownPickerIsAField", TintRule::Field, kWhite, 40, 10, kWhite, kTinted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TintRules, AFieldPixelFarFromTheWindowColourStays)
{
    // Black is 255 away from white in every part, twice the permitted 127.
    EXPECT_EQ(TintFieldPixel(RGB(0, 0, 0), kWhite), RGB(0, 0, 0));
    EXPECT_EQ(TintFieldPixel(kWhite, kWhite), kTinted);
}

TEST(TintRules, PicturesTooSmallForTheMarginOrBrokenStayWhole)
{
    // With two pixels kept on each side, a 4 x 4 picture has no inside left, so all 16 pixels stay
    // white.
    PixelBuffer tiny(4, 4, kWhite);
    TintPixels(tiny, TintRule::Field, kWhite);
    EXPECT_EQ(tiny.pixels, std::vector<COLORREF>(16, kWhite));
    // A width of 30 is less than the 32 pixels kept for the button alone, so the area to tint is
    // empty and its bounds must not run backwards.
    PixelBuffer narrowPicker(30, 10, kWhite);
    TintPixels(narrowPicker, TintRule::PickerWithDropDown, kWhite);
    EXPECT_EQ(narrowPicker.pixels, std::vector<COLORREF>(300, kWhite));
    PixelBuffer broken(10, 10, kWhite);
    // The size still says 10 x 10 while only 5 pixels remain; walking by the size would read and
    // write past the end of the vector.
    broken.pixels.resize(5);
    TintPixels(broken, TintRule::Button, kWhite); // fewer pixels than its size: left alone
    EXPECT_EQ(broken.pixels, std::vector<COLORREF>(5, kWhite));
    PixelBuffer empty;
    // There is nothing to compare here: the call only has to return for a picture without any
    // pixels.
    TintPixels(empty, TintRule::Field, kWhite);
}

// ---------------------------------------------------------------- the painter

class TintPaintTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The parent is visible because a child counts as visible only when its parents are;
        // WS_VISIBLE on the child alone then decides between the tinted and the untinted case.
        top_ = CreateWindowExA(0, WC_STATICA, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(top_, nullptr);
        // Serves as the model for the memory bitmaps in Picture and as a valid target in the
        // bad-argument test. TearDown gives it back.
        screen_ = GetDC(nullptr);
    }
    void TearDown() override
    {
        ReleaseDC(nullptr, screen_);
        DestroyWindow(top_);
        ModelTest::TearDown();
    }

    // Controls are made without WS_VISIBLE unless the caller passes it. They are children of top_
    // and are destroyed with it.
    HWND Make(const char* cls, DWORD style, int w = 80, int h = 24)
    {
        return CreateWindowExA(0, cls, "", WS_CHILD | style, 10, 10, w, h, top_, nullptr, nullptr, nullptr);
    }

    // The model's own controls leave their looks to the presenter and print
    // no pixels; this one prints as a field does at home: the window colour,
    // a dark frame, and one dark pixel of text.
    HWND MakePrinting(const char* cls, DWORD style)
    {
        HWND control = Make(cls, style);
        auto previous = SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PrintingProc));
        // The previous procedure travels with the window as a property, since PrintingProc is
        // static and serves several controls. It is set straight after the subclassing, because
        // PrintingProc looks it up for each message it passes on.
        SetPropA(control, "TintTestOldProc", reinterpret_cast<HANDLE>(previous));
        return control;
    }

    // Answers WM_PRINTCLIENT with a fixed picture and passes everything else on. A WM_PRINT sent
    // to the control still reaches the old procedure, whose default handling asks for the client
    // area through WM_PRINTCLIENT.
    static LRESULT CALLBACK PrintingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto previous = reinterpret_cast<WNDPROC>(GetPropA(hwnd, "TintTestOldProc"));
        if (msg == WM_PRINTCLIENT)
        {
            HDC dc = reinterpret_cast<HDC>(wParam);
            RECT r{};
            GetClientRect(hwnd, &r);
            // A system colour index plus one may stand in for a brush handle; such a brush is not
            // deleted, unlike the frame's brush below.
            FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
            HBRUSH frame = CreateSolidBrush(RGB(64, 64, 64));
            FrameRect(dc, &r, frame);
            DeleteObject(frame);
            SetPixel(dc, 20, 10, RGB(0, 0, 0));
            // Returns without calling the old procedure, which could otherwise draw over the known
            // picture.
            return 0;
        }
        // WM_NCDESTROY is the last message a window gets. The old procedure was read from the
        // property above, so it can still be called after the property is gone.
        if (msg == WM_NCDESTROY)
            RemovePropA(hwnd, "TintTestOldProc");
        return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
    }

    // What the control paints into a memory bitmap of its client size,
    // through the painter or as it prints itself.
    PixelBuffer Picture(HWND control, bool tinted)
    {
        RECT r{};
        GetClientRect(control, &r);
        HDC dc = CreateCompatibleDC(screen_);
        // Made from the screen's DC: a fresh memory DC holds a monochrome bitmap, and a bitmap
        // compatible with that one would have no colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen_, r.right, r.bottom);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, r.right, r.bottom};
        // Fills the bitmap with a colour none of the tests expect, so a pixel nobody painted
        // stands out from a white or black one.
        HBRUSH marker = CreateSolidBrush(RGB(9, 9, 9));
        FillRect(dc, &all, marker);
        DeleteObject(marker);
        if (tinted)
            PaintInvalidControl(control, dc);
        else
            SendMessageA(control, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN);
        PixelBuffer picture(r.right, r.bottom);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                picture.At(x, y) = GetPixel(dc, x, y);
        // A bitmap can't be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return picture;
    }

    HWND top_ = nullptr;
    HDC screen_ = nullptr;
};

// Class alone isn't enough: a date picker with DTS_UPDOWN has arrows in place of the drop-down
// button, so its whole inside is tinted like a field's.
TEST_F(TintPaintTest, RulesFollowClassAndStyle)
{
    EXPECT_EQ(TintRuleFor(Make(WC_BUTTONA, BS_PUSHBUTTON)), TintRule::Button);
    EXPECT_EQ(TintRuleFor(Make(WC_EDITA, 0)), TintRule::Field);
    EXPECT_EQ(TintRuleFor(Make(WC_COMBOBOXA, CBS_DROPDOWNLIST)), TintRule::Field);
    EXPECT_EQ(TintRuleFor(Make(DATETIMEPICK_CLASSA, 0)), TintRule::PickerWithDropDown);
    EXPECT_EQ(TintRuleFor(Make(DATETIMEPICK_CLASSA, DTS_UPDOWN)), TintRule::Field);
}

TEST_F(TintPaintTest, AVisibleFieldIsPaintedWithItsBackgroundTinted)
{
    // The expected colours assume a white window colour; on another one the test stops here and
    // doesn't report misleading pixel differences.
    ASSERT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
    HWND edit = MakePrinting(WC_EDITA, WS_VISIBLE);
    const PixelBuffer plain = Picture(edit, false);
    const PixelBuffer tinted = Picture(edit, true);
    ASSERT_EQ(plain.width, 80);
    ASSERT_EQ(plain.At(40, 12), kWhite);
    // The expected picture is the plain print put through the rule itself, so this test covers the
    // painter's work and leaves the numbers to the pixel cases.
    PixelBuffer expected = plain;
    TintPixels(expected, TintRule::Field, kWhite);
    EXPECT_EQ(tinted.pixels, expected.pixels);
    EXPECT_EQ(tinted.At(40, 12), kTinted);
    EXPECT_EQ(tinted.At(1, 1), kWhite);          // the margin
    EXPECT_EQ(tinted.At(0, 0), RGB(64, 64, 64)); // the frame
    EXPECT_EQ(tinted.At(20, 10), RGB(0, 0, 0));  // the text
}

// No margin applies to a button: its frame at (0, 0) sums to 3 * 64 = 192, below 576, and gets
// full red. The white background sums to 765 and stays.
TEST_F(TintPaintTest, AButtonGetsItsOwnRule)
{
    HWND button = MakePrinting(WC_BUTTONA, WS_VISIBLE | BS_PUSHBUTTON);
    const PixelBuffer tinted = Picture(button, true);
    PixelBuffer expected = Picture(button, false);
    TintPixels(expected, TintRule::Button, kWhite);
    EXPECT_EQ(tinted.pixels, expected.pixels);
    EXPECT_EQ(tinted.At(40, 12), kWhite);
    EXPECT_EQ(tinted.At(0, 0), RGB(255, 64, 64));
    EXPECT_EQ(tinted.At(20, 10), RGB(255, 0, 0));
}

// Without WS_VISIBLE the painter still has to copy the control's picture. Had it skipped the
// control, the marker colour would be left in place of the white.
TEST_F(TintPaintTest, AHiddenControlIsCopiedUntinted)
{
    HWND edit = MakePrinting(WC_EDITA, 0);
    const PixelBuffer copied = Picture(edit, true);
    EXPECT_EQ(copied.pixels, Picture(edit, false).pixels);
    EXPECT_EQ(copied.At(40, 12), kWhite);
}

// Covers a null DC, a null control and a control with an empty client area. Passing means that
// each call returns.
TEST_F(TintPaintTest, BadArgumentsPaintNothing)
{
    HWND edit = Make(WC_EDITA, WS_VISIBLE);
    PaintInvalidControl(edit, nullptr);
    PaintInvalidControl(nullptr, screen_);
    HWND empty = Make(WC_EDITA, WS_VISIBLE, 0, 0);
    PaintInvalidControl(empty, screen_);
}
} // namespace
