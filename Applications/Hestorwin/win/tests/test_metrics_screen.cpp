// The on-screen indicator on a virtual X screen: the box appears at (0, 30),
// 128 pixels wide and 44 high, black with white text, and nothing around it
// is drawn over.
#include "MetricsIndicator.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

namespace
{

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

COLORREF Pixel(HDC screen, int x, int y)
{
    return GetPixel(screen, x, y) & 0xFFFFFF;
}

TEST(MetricsScreen, TheBoxIsDrawnAtItsPlaceAndSize)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    // A white ground around the box's place, so that every pixel the box
    // draws shows.
    ASSERT_TRUE(PatBlt(screen, 0, 0, 200, 120, WHITENESS));
    ASSERT_EQ(Pixel(screen, 0, 30), kWhite);

    std::thread(hestor::metrics::MetricsIndicatorGuiThreadProc).detach();
    // The first box comes after half a second; wait for it (bounded).
    bool drawn = false;
    for (int i = 0; i < 200 && !drawn; ++i)
    {
        Sleep(50);
        drawn = Pixel(screen, 0, 30) == kBlack && Pixel(screen, 127, 73) == kBlack;
    }
    ASSERT_TRUE(drawn);

    // The corners and edges of the box are its outline and fill.
    for (const POINT inside : {POINT{0, 30}, POINT{127, 30}, POINT{0, 73}, POINT{127, 73}, POINT{64, 31}, POINT{1, 72}})
        EXPECT_EQ(Pixel(screen, inside.x, inside.y), kBlack) << inside.x << "," << inside.y;
    // Just outside it the ground is untouched.
    for (const POINT outside :
         {POINT{128, 30}, POINT{0, 29}, POINT{127, 29}, POINT{0, 74}, POINT{127, 74}, POINT{128, 73}, POINT{150, 50}})
        EXPECT_EQ(Pixel(screen, outside.x, outside.y), kWhite) << outside.x << "," << outside.y;
    // The text is white, below the box's top 7 pixels.
    int white = 0;
    for (int y = 30; y < 74; ++y)
        for (int x = 0; x < 128; ++x)
            if (Pixel(screen, x, y) == kWhite)
            {
                ++white;
                EXPECT_GE(y, 30 + 7) << x << "," << y;
            }
    EXPECT_GT(white, 20);
    ReleaseDC(nullptr, screen);
}

} // namespace
