// The modal frame: Yes and Cancel around a child without buttons, the
// frame's size, and closing only when the child answers the pressed id.
#include "DlgTestSupport.h"

#include "velcore/dialogs/DlgModalWrap.h"

using namespace dlg_test;
using win32ui::testing::ClickControl;
using win32ui::testing::EndWith;
using win32ui::testing::RunModal;
using win32ui::testing::Step;

namespace
{

// The child: accepts or refuses what the frame forwards.
class InnerDlg : public CDlg
{
public:
    using CDlg::CDlg;

    // Notes the request and then answers it. With answer at 0 the child refuses and the frame
    // stays open; any other value goes through ReturnValue and is what the frame compares with the
    // pressed id.
    int OnOK() override
    {
        asked.push_back(IDOK);
        return answer != 0 ? ReturnValue(answer) : 0;
    }
    int OnCancel() override
    {
        asked.push_back(IDCANCEL);
        return answer != 0 ? ReturnValue(answer) : 0;
    }

    int answer = 0;
    // The ids in the order the frame forwarded them, so a test can see that each click reached the
    // child once and through the right handler.
    std::vector<int> asked;
};

// A copy of what the frame looked like while it was open. The windows are gone once DoModal
// returns, so the checks work on these values.
struct FrameGeometry
{
    HWND yes = nullptr;
    HWND cancel = nullptr;
    RECT client{};
    RECT yesRect{};
    RECT cancelRect{};
    RECT inner{};
    std::string caption;
    std::string yesText;
    std::string cancelText;
    // Starts as a pointer that is not null because the test expects null; a measurement that never
    // ran would fail instead of passing by chance.
    CDlg* current = reinterpret_cast<CDlg*>(1);
};

// The frame as it stands in the modal loop, in its client coordinates.
FrameGeometry Measure(HWND frame, HWND innerWindow)
{
    FrameGeometry g;
    g.yes = GetDlgItem(frame, IDOK);
    g.cancel = GetDlgItem(frame, IDCANCEL);
    GetClientRect(frame, &g.client);
    // Turns a window's screen rectangle into the frame's client coordinates. A missing window
    // leaves the rectangle at zeros.
    const auto inFrame = [&](HWND control, RECT& out)
    {
        if (control == nullptr)
            return;
        GetWindowRect(control, &out);
        POINT corners[2] = {{out.left, out.top}, {out.right, out.bottom}};
        MapWindowPoints(nullptr, frame, corners, 2);
        out = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    };
    inFrame(g.yes, g.yesRect);
    inFrame(g.cancel, g.cancelRect);
    inFrame(innerWindow, g.inner);
    // One buffer serves all three texts, so each is copied into its string before the next read
    // overwrites it.
    char text[128] = {};
    GetWindowTextA(frame, text, sizeof(text));
    g.caption = text;
    if (g.yes != nullptr)
    {
        GetWindowTextA(g.yes, text, sizeof(text));
        g.yesText = text;
    }
    if (g.cancel != nullptr)
    {
        GetWindowTextA(g.cancel, text, sizeof(text));
        g.cancelText = text;
    }
    g.current = CDlg::CurrModalDlg();
    return g;
}

struct GeometryCase
{
    unsigned long templateId;
    // At 6 pixels to 4 dialog units, 100 units make 150 pixels and 200 make 300.
    int innerWidth;  // pixels: 100 or 200 dialog units
    // The larger of the child's width and the 178 pixels the button row needs: a child of 150
    // gives 178, one of 300 stays 300.
    int clientWidth; // of the frame
    int yesLeft;
};

class ModalWrapFrame : public DialogTest, public ::testing::WithParamInterface<GeometryCase>
{
};

// A fixture of its own, because a parameterised one cannot be used with TEST_F.
class ModalWrap : public DialogTest
{
};

} // namespace

TEST_P(ModalWrapFrame, YesAndCancelStandBelowAChildWithoutButtons)
{
    const GeometryCase& c = GetParam();
    InnerDlg inner(c.templateId, &info);
    CDlgModalWrap frame(c.templateId, "Choose a market", &info);
    frame.SetParent(&inner);
    FrameGeometry g;
    const INT_PTR result =
        RunModal([&] { return frame.DoModal(nullptr); }, {[&](HWND modal)
                                                          {
                                                              // The step receives the frame's window as modal,
                                                              // while converting the frame object to HWND gives
                                                              // the child's window. That is why the object is
                                                              // passed as the inner window.
                                                              g = Measure(modal, static_cast<HWND>(frame));
                                                              // Ends the loop past both buttons, with a value
                                                              // neither of them returns, so the result also shows
                                                              // that DoModal hands the end value through.
                                                              EndDialog(modal, 42);
                                                          }});
    EXPECT_EQ(result, 42);
    ASSERT_NE(g.yes, nullptr);
    ASSERT_NE(g.cancel, nullptr);
    // 40 dialog units at 13 pixels to 8 units: 520 / 8 = 65.
    const int innerHeight = MulDiv(40, 13, 8);
    EXPECT_EQ(g.inner.left, 0);
    EXPECT_EQ(g.inner.top, 0);
    EXPECT_EQ(g.inner.right - g.inner.left, c.innerWidth);
    EXPECT_EQ(g.inner.bottom - g.inner.top, innerHeight);
    EXPECT_EQ(g.client.right, c.clientWidth);
    // Below the child come 10 pixels of space, the 23 of the buttons and 10 more: 65 + 43 = 108.
    EXPECT_EQ(g.client.bottom, innerHeight + 43);
    EXPECT_EQ(g.yesRect.left, c.yesLeft);
    // A button of 75 and a gap of 8. Yes at 0 puts Cancel at 83; Yes at (300 - 178) / 2 = 61 puts
    // it at 144.
    EXPECT_EQ(g.cancelRect.left, c.yesLeft + 83);
    for (const RECT& button : {g.yesRect, g.cancelRect})
    {
        EXPECT_EQ(button.top, innerHeight + 10);
        EXPECT_EQ(button.right - button.left, 75);
        EXPECT_EQ(button.bottom - button.top, 23);
    }
    EXPECT_EQ(g.caption, "Choose a market");
    EXPECT_EQ(g.yesText, "Yes");
    EXPECT_EQ(g.cancelText, "Cancel");
    EXPECT_EQ(g.current, nullptr) << "the frame is no current modal dialog";
}

INSTANTIATE_TEST_SUITE_P(Widths, ModalWrapFrame,
                         ::testing::Values(GeometryCase{IDD_CHILD_NARROW, 150, 178, 0},
                                           GeometryCase{IDD_CHILD_WIDE, 300, 300, (300 - 178) / 2}));

// Three clicks on Yes: the first meets answer 0, the second the wrong id, the third IDOK. Only the
// last one closes the frame, yet the child is asked each time.
TEST_F(ModalWrap, YesClosesTheFrameOnlyOnceTheChildAnswersOne)
{
    InnerDlg inner(IDD_CHILD_NARROW, &info);
    CDlgModalWrap frame(IDD_CHILD_NARROW, "Frame", &info);
    frame.SetParent(&inner);
    bool openAfterRefusal = false;
    const INT_PTR result = RunModal([&] { return frame.DoModal(nullptr); },
                                    {ClickControl(IDOK),
                                     [&](HWND modal)
                                     {
                                         // Has to be read inside the modal loop, since the window
                                         // no longer exists when RunModal returns.
                                         openAfterRefusal = IsWindowVisible(modal) != 0;
                                         inner.answer = IDCANCEL; // the wrong answer keeps it open too
                                     },
                                     ClickControl(IDOK), [&](HWND) { inner.answer = IDOK; }, ClickControl(IDOK)});
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(inner.asked, (std::vector<int>{IDOK, IDOK, IDOK}));
}

TEST_F(ModalWrap, CancelClosesTheFrameOnceTheChildAnswersTwo)
{
    InnerDlg inner(IDD_CHILD_NARROW, &info);
    // Set before the dialog opens, so the very first click on Cancel is accepted.
    inner.answer = IDCANCEL;
    CDlgModalWrap frame(IDD_CHILD_NARROW, "Frame", &info);
    frame.SetParent(&inner);
    const INT_PTR result = RunModal([&] { return frame.DoModal(nullptr); }, {ClickControl(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(inner.asked, (std::vector<int>{IDCANCEL}));
    EXPECT_EQ(inner.GetHwnd(), nullptr) << "the child went with the frame";
}

TEST_F(ModalWrap, AChildWithButtonsOfItsOwnGetsNoneAdded)
{
    InnerDlg inner(IDD_BASE, &info);
    CDlgModalWrap frame(IDD_BASE, "Frame", &info);
    frame.SetParent(&inner);
    FrameGeometry g;
    RECT innerClient{};
    RunModal([&] { return frame.DoModal(nullptr); }, {[&](HWND modal)
                                                      {
                                                          g = Measure(modal, static_cast<HWND>(frame));
                                                          GetClientRect(static_cast<HWND>(frame), &innerClient);
                                                      },
                                                      EndWith(IDCANCEL)});
    // GetDlgItem looks at direct children only. The child's own buttons sit one level deeper and
    // are not found here, so null means that the frame added none.
    EXPECT_EQ(g.yes, nullptr);
    EXPECT_EQ(g.cancel, nullptr);
    EXPECT_EQ(g.client.right, innerClient.right);
    EXPECT_EQ(g.client.bottom, innerClient.bottom);
}

// No child window is created for this template number, so the frame consists of its button row
// alone. Its Yes has nobody to answer it, and the last step must end the loop itself.
TEST_F(ModalWrap, AMissingChildTemplateLeavesTheButtonsAlone)
{
    CDlgModalWrap frame(63999, "Frame", &info);
    InnerDlg inner(63999, &info);
    frame.SetParent(&inner);
    FrameGeometry g;
    const INT_PTR result =
        RunModal([&] { return frame.DoModal(nullptr); },
                 {[&](HWND modal) { g = Measure(modal, nullptr); }, ClickControl(IDOK), EndWith(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL) << "Yes without a child to answer keeps the frame";
    EXPECT_NE(g.yes, nullptr);
    // The minimum width for the buttons, and 0 for the child's height plus 43 for the row.
    EXPECT_EQ(g.client.right, 178);
    EXPECT_EQ(g.client.bottom, 43);
    EXPECT_EQ(static_cast<HWND>(frame), nullptr);
}
