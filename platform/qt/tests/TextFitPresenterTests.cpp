// Texts the model laid out at its fixed 6 px a character, drawn in the
// platform's wider font: a wrapping static keeps every word inside its
// rectangle (a Russian message box showed only its first word).
#include "PresenterFixture.h"

#include <QLabel>

namespace qtpresenter::testing
{
namespace
{

class TextFitPresenterTest : public PresenterTest
{
};

// The text's height and width at the label's font and width fit its box.
bool WholeTextShown(const QLabel* label)
{
    const QRect need =
        QFontMetrics(label->font())
            .boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, label->text());
    return need.height() <= label->height() && need.width() <= label->width();
}

TEST_F(TextFitPresenterTest, AMessageBoxInRussianShowsItsWholeText)
{
    // "Удалить агентство «Интерфакс»?" in code page 1251, as the client holds it.
    const char* text = "\xd3\xe4\xe0\xeb\xe8\xf2\xfc \xe0\xe3\xe5\xed\xf2\xf1\xf2\xe2\xee \xab\xc8\xed\xf2\xe5\xf0"
                       "\xf4\xe0\xea\xf1\xbb?";
    RunWithSteps([text] { return static_cast<INT_PTR>(MessageBoxA(nullptr, text, "Tarvel", MB_OKCANCEL)); },
                 {[](HWND box)
                  {
                      HWND line = win32ui::testing::FindControl(box, 0xFFFF);
                      ASSERT_NE(line, nullptr) << win32ui::testing::WindowTree(box);
                      auto* label = PeerAs<QLabel>(line);
                      ASSERT_NE(label, nullptr);
                      EXPECT_EQ(label->text(), QString::fromUtf8("Удалить агентство «Интерфакс»?"));
                      EXPECT_TRUE(WholeTextShown(label)) << "the text runs out of its rectangle";
                      Shot(box, "message-box-ru");
                      EndDialog(box, IDCANCEL);
                  }});
}

TEST_F(TextFitPresenterTest, ATextThatFitsKeepsTheModelsFont)
{
    RegisterWindowClass("PresenterFitTop", DefWindowProcA, FaceBrush());
    HWND top = CreateWindowExA(0, "PresenterFitTop", "Tarvel", WS_OVERLAPPEDWINDOW, 40, 40, 300, 120, nullptr, nullptr,
                               nullptr, nullptr);
    HWND line = CreateWindowExA(0, "Static", "News agencies", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 200, 13, top,
                                nullptr, nullptr, nullptr);
    ShowWindow(top, SW_SHOW);
    Pump();
    auto* label = PeerAs<QLabel>(line);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font().pixelSize(), 11);
    EXPECT_TRUE(WholeTextShown(label));
    DestroyWindow(top);
    Sync();
}

} // namespace
} // namespace qtpresenter::testing
