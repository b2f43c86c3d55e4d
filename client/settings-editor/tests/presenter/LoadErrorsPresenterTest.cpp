// The load-errors window under the presenter: two rows, the second long
// enough to wrap within its cell, the row grown to its lines.
#include <memory>

#include "PresenterFixture.h"
#include "VclFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorsOnLoading.h"
#include "resources/Texts.h"

namespace
{

using vcl::testing::Cp1251;

class EditorPresenterTest : public qtpresenter::testing::PresenterTest
{
protected:
    void TearDown() override
    {
        scrivel::EndLoadingMode();
        scrivel::SetBuildLanguage(scrivel::kRussian);
        vcl::SetTextLanguage(1049);
        PresenterTest::TearDown();
    }
};

TEST_F(EditorPresenterTest, TheLoadErrorsWindowWithAWrappedRow)
{
    auto window = std::make_unique<scrivel::TformErrorsOnLoading>(vcl::Application);
    scrivel::BeginLoadingMode();
    scrivel::ShowMessage(Cp1251("Ошибка при чтении секции GENERAL\r\nв строке: UseCorrelation=yes"));
    scrivel::ShowMessage(Cp1251("Ошибка при чтении секции cl10045_margin\r\nв строке: MarginalClasses=TQBR, "
                                "TQOB, EQOB, TQCB, TQTF, SPBXM, PSAU, TQIF, TQPI, TQTD, TQTE, SMAL, TQDE, TQIR, "
                                "TQFD, TQRD, EQRP, EQRD, PSRP, RPMO, RPEO, PTEQ, PSEQ\r\nНедопустимый класс: "
                                "SPBXM, SMAL, PSAU"));
    scrivel::EndLoadingMode();
    window->StringGridErrors->SetFixedRows(1);
    window->SetCaption(Cp1251("Некорректные данные в настройках фирмы MC0138200000"));
    window->Show();
    Pump();
    vcl::TStringGrid& grid = *window->StringGridErrors;
    // Drawing the cells grows the long row to its lines.
    for (int row = 1; row < grid.RowCount(); ++row)
        grid.DrawCell(1, row);
    Pump();
    EXPECT_EQ(grid.RowHeights(1), 2 * grid.DefaultRowHeight());
    EXPECT_GE(grid.RowHeights(2), 4 * grid.DefaultRowHeight());
    Shot(window->Handle(), "load-errors");
}

} // namespace
