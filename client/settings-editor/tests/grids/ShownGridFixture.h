// The fixture of the grid cases: a shown form of 500 x 300 holding one grid
// at its top, 480 wide, as the pages hold theirs (no fixed column); the
// case's fixture says the grid's columns and height and may put more on
// the form before it is shown. The form goes at the case's end.
#pragma once

#include <memory>

#include "ScrivelFixture.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

namespace scrivel::testing
{

class ShownGridTest : public EditorTest
{
protected:
    void TearDown() override
    {
        form.reset();
        EditorTest::TearDown();
    }

    // The form made with its grid; the caller shows it.
    void MakeGridForm(int cols, int gridHeight)
    {
        form = std::make_unique<vcl::TForm>(vcl::Application);
        form->SetBounds(0, 0, 500, 300);
        grid = new vcl::TStringGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 480, gridHeight);
        grid->SetColCount(cols);
        grid->SetFixedCols(0);
    }

    std::unique_ptr<vcl::TForm> form;
    // Goes with the form.
    vcl::TStringGrid* grid = nullptr;
};

} // namespace scrivel::testing
