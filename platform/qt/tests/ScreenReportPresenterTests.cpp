// What the screen report tells the walks about a window's input: a box
// takes a person's clicks only while it, every container it lies in and
// its top-level window are enabled; the window that owns its top-level
// window is none of these.
#include "PresenterFixture.h"
#include "qtpresenter/ScreenReport.h"

namespace qtpresenter::testing
{
namespace
{

// Builds a chain of four windows, owner_, top_, panel_ and box_, and asks TakesInput about the
// innermost while one link at a time is disabled. owner_ and top_ are tied by ownership, the rest
// by parenthood, and that difference decides the answers. TearDown also runs after a failed SetUp,
// so it checks each handle first.
class ScreenReportPresenterTest : public PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        RegisterWindowClass("ReportOwner", DefWindowProcA, FaceBrush());
        RegisterWindowClass("ReportTop", DefWindowProcA, FaceBrush());
        RegisterWindowClass("ReportPanel", DefWindowProcA, FaceBrush());
        owner_ = CreateWindowExA(0, "ReportOwner", "owner", WS_OVERLAPPEDWINDOW, 20, 20, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        top_ = CreateWindowExA(0, "ReportTop", "top", WS_POPUP | WS_CAPTION, 40, 40, 400, 300, owner_, nullptr, nullptr,
                               nullptr);
        panel_ = CreateWindowExA(0, "ReportPanel", "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 200, top_, nullptr, nullptr,
                                 nullptr);
        box_ = CreateWindowExA(0, "ReportPanel", "", WS_CHILD | WS_VISIBLE | WS_HSCROLL, 10, 10, 200, 100, panel_,
                               nullptr, nullptr, nullptr);
        // A WS_CHILD window cannot be made without a parent, so a non-null box_ shows that panel_
        // and top_ exist too.
        ASSERT_NE(box_, nullptr);
        ShowWindow(owner_, SW_SHOW);
        ShowWindow(top_, SW_SHOW);
        Pump();
    }
    void TearDown() override
    {
        if (IsWindow(top_))
            DestroyWindow(top_);
        if (IsWindow(owner_))
            DestroyWindow(owner_);
        Sync();
        PresenterTest::TearDown();
    }

public:
    // Public because the test body, a class derived from this one, forms pointers such as
    // &ScreenReportPresenterTest::box_, which C++ refuses for protected members.
    HWND owner_ = nullptr;
    HWND top_ = nullptr;
    HWND panel_ = nullptr;
    HWND box_ = nullptr;
};

TEST_F(ScreenReportPresenterTest, ABoxTakesInputOnlyWhileItsContainersAndItsWindowAreEnabled)
{
    struct Case
    {
        const char* disabled;
        // Which of the fixture's handles to disable; null disables nothing, the row that shows the
        // box takes input at all.
        HWND ScreenReportPresenterTest::*window;
        bool takes;
    };
    const Case cases[] = {
        {"nothing", nullptr, true},
        {"the box", &ScreenReportPresenterTest::box_, false},
        {"its container", &ScreenReportPresenterTest::panel_, false},
        {"its top-level window", &ScreenReportPresenterTest::top_, false},
        {"the owner of its top-level window", &ScreenReportPresenterTest::owner_, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.disabled);
        if (c.window != nullptr)
            EnableWindow(this->*c.window, FALSE);
        Pump();
        EXPECT_EQ(TakesInput(box_), c.takes);
        // Each row must start with every window enabled: a top_ left disabled would make the
        // owner's row answer false.
        if (c.window != nullptr)
            EnableWindow(this->*c.window, TRUE);
    }
    EXPECT_FALSE(TakesInput(nullptr));
}

} // namespace
} // namespace qtpresenter::testing
