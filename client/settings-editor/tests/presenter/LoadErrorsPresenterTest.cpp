// The load-errors window under the presenter: two reports, the first on one
// line, the second long enough to wrap within its cell, the row grown to its
// lines.
#include <memory>

#include "PresenterFixture.h"
#include "VclFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorsOnLoading.h"
#include "model/SectionRules.h"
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
    scrivel::ReportSectionError("GENERAL", "UseCorrelation=yes");
    scrivel::ReportSectionError("cl10045_margin",
                                "MarginalClasses=TQBR, TQOB, EQOB, TQCB, TQTF, SPBXM, PSAU, TQIF, TQPI, TQTD, TQTE, "
                                "SMAL, TQDE, TQIR, TQFD, TQRD, EQRP, EQRD, PSRP, RPMO, RPEO, PTEQ, PSEQ",
                                Cp1251("Недопустимый класс: SPBXM, SMAL, PSAU"));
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
    // A report reads on one line: its parts are joined by blanks.
    EXPECT_EQ(grid.RowHeights(1), grid.DefaultRowHeight());
    EXPECT_GE(grid.RowHeights(2), 2 * grid.DefaultRowHeight());
    Shot(window->Handle(), "load-errors");
}

} // namespace
