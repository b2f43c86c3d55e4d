// A minimum quantity that is no number, typed over one and the row left,
// under the presenter in both builds: the box names the quantity, and the
// grid behind it keeps what was typed with its editor open, for people to
// look at.
#include <string>

#include <gtest/gtest.h>

#include "EditorWindowPresenter.h"
#include "pages/securities/SecuritiesPage.h"
#include "VclFixture.h"
#include "win32ui/testing/TestKit.h"

namespace scrivel::testing
{
namespace
{

using vcl::testing::Cp1251;

class TypedRefusalPresenterTest : public EditorWindowPresenterTest
{
};

TEST_F(TypedRefusalPresenterTest, AQuantityThatIsNoNumberIsRefusedAtTheRowMove)
{
    InBothBuilds(
        [&](const std::string& language)
        {
            RegisterEditorWindowClass<TformDealerEditor>();
            RecordingHost host;
            ServeW1(host, "[GENERAL]\r\n[MinOrderQuantityInSetTime]\r\nTQBR,GAZP=30\r\nTQBR,SBER=20\r\n", {"TQBR"});
            AnsiString path;
            bool held = false;
            TformDealerEditor* window = OpenW1(host, path, held);
            ASSERT_NE(window, nullptr);
            vcl::TStringGrid* grid = nullptr;
            RunWithSteps(
                [&] { return window->EditLibrary(path, "W1", 0, held, false) ? 1 : 0; },
                {[&](HWND)
                 {
                     auto* page = ShowPage<TSecuritiesPage>(*window, window->tabSecurs);
                     ASSERT_NE(page, nullptr);
                     grid = page->strGrdMinOrderQuantityInSetTime;
                     grid->SetFocus();
                     grid->FocusCell(2, 2);
                     grid->SetEditorMode(true);
                     grid->InplaceEditor()->SetText("x");
                     Pump();
                     // The click on the other row: the box comes up here.
                     grid->FocusCell(2, 1);
                     Pump();
                     EXPECT_EQ(grid->Row(), 2);
                     EXPECT_EQ(grid->Cells(2, 2), "x");
                     EXPECT_TRUE(grid->EditorMode());
                     Shot(window->Handle(), "scrivel-quantity-refused-grid-" + language);
                     window->bBtnCancel->Click();
                 },
                 [&](HWND box)
                 {
                     ASSERT_TRUE(win32ui::IsMessageBoxWindow(box));
                     Shot(box, "scrivel-quantity-refused-" + language);
                     EndDialog(box, IDOK);
                 }});
            const auto log = win32ui::MessageBoxLog();
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].text, language == "ru" ? Cp1251("Неверное значение количества x")
                                                    : std::string("Invalid quantity value x"));
            win32ui::ClearMessageBoxLog();
            DestroyEditorWindow();
            delete ErrorsOnLoadingWindow();
        });
}

} // namespace
} // namespace scrivel::testing
