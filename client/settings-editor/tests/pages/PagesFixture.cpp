/*
 * Prepares the host, model and form for tests that use the other-options and classes pages
 * together. SetUp mounts no page, so a test can fill the model before it calls Mount. The helpers
 * pump messages after each action, so its effects are in place on return.
 */
#include "PagesFixture.h"

#include "PageSteps.h"
#include "frames/Instances.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{

#define TEST_FORM TPagesTestForm
#define TEST_FORM_FIELDS "pages/PagesTestFormFields.def"
#define TEST_FORM_ROWS "pages/PagesTestForm.def"
#include "TestFormDefine.h"

void PagesTest::SetUp()
{
    PageFormTest::SetUp();
    ASSERT_TRUE(StartPageHost(*host, {"C1", "C2", "EQBR", "SPBFUT"}));
    // The recording window's tree reaches the classes node, as the editing
    // window's does.
    GrowOptionTree(TClassesPage::kNode + 1);
    model = std::make_unique<TOptDealer>();
    ShowForm();
}

void PagesTest::Mount()
{
    // A repeated Mount rebuilds both pages from the current model, so the old ones must leave
    // their sheets first.
    delete others;
    delete classes;
    others = MountOtherOptionsPage(form->tsOthers, *model);
    classes = MountClassesPage(form->tsClasses, *model);
    win32ui::testing::PumpMessages();
}

void PagesTest::ShowOthers()
{
    form->pcPages->SetActivePage(form->tsOthers);
    win32ui::testing::PumpMessages();
}

void PagesTest::ShowClasses()
{
    form->pcPages->SetActivePage(form->tsClasses);
    win32ui::testing::PumpMessages();
}

void PagesTest::TypeAndLeave(vcl::TMemo& memo, const std::string& text)
{
    // The memo needs the focus first, or moving to edtOther would not be an exit from it.
    memo.SetFocus();
    memo.SetText(text);
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
}

void PagesTest::ClickOn(vcl::TWinControl& control)
{
    win32ui::input::Click(control.Handle());
    win32ui::testing::PumpMessages();
}

void PagesTest::SetRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows)
{
    // Row 0 is the heading, so three data rows need a count of 4. A grid must have more rows than
    // fixed ones, hence no fixed row is set when there is no data.
    grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    if (!rows.empty())
        grid.SetFixedRows(1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid.SetCells(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
}

} // namespace scrivel::testing
