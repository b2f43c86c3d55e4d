// The fixture of the grid helpers' cases: the dialog fixture's, and a grid
// of 400 x 300 on a form of its own that the case's end frees.
#pragma once

#include <memory>

#include "../dialogs/DialogFixture.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

namespace scrivel::testing
{

class GridFormTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        form = std::make_unique<vcl::TForm>(nullptr);
        grid = new vcl::TStringGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 400, 300);
    }
    void TearDown() override
    {
        form.reset();
        DialogTest::TearDown();
    }

    std::unique_ptr<vcl::TForm> form;
    // Goes with the form.
    vcl::TStringGrid* grid = nullptr;
};

} // namespace scrivel::testing
