/*
 * Puts the three client pages on the tests' form and gives the tests direct ways to fill a grid
 * and to read back what would be saved. The first mount of a page creates it from the model, and
 * later calls refill that same object, so a test can change the model and mount again to see the
 * change. Saved renders the model, not the controls, so an edit shows there once the page has
 * stored it.
 */
#include "PeopleFixture.h"

#include "PageSteps.h"
#include "WrittenFile.h"
#include "frames/Instances.h"
#include "text/MemIniFile.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "win32ui/Input.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{

#define TEST_FORM TPeopleTestForm
#define TEST_FORM_FIELDS "pages/clients/PeopleTestFormFields.def"
#define TEST_FORM_ROWS "pages/clients/PeopleTestForm.def"
#include "TestFormDefine.h"

namespace
{

// The page mounted on its sheet the first time, filled again from the model
// after that; the sheet then shown.
template <class Page>
void MountOnce(Page*& page, vcl::TPageControl& pages, vcl::TTabSheet* sheet, TOptDealer& model,
               Page* (*mount)(vcl::TWinControl*, TOptDealer&), void (Page::*fill)())
{
    if (page == nullptr)
        page = mount(sheet, model);
    else
        (page->*fill)();
    // The messages are pumped after the sheet is shown, so the test goes on with pending window
    // messages handled.
    pages.SetActivePage(sheet);
    win32ui::testing::PumpMessages();
}

} // namespace

void PeopleTest::MountSubst()
{
    MountOnce(subst, *form->pcPages, form->tsSubst, *model, &MountClientSubstPage, &TClientSubstPage::FillClientSubstPage);
}

void PeopleTest::MountSubBrokers()
{
    MountOnce(subBrokers, *form->pcPages, form->tsSubBrokers, *model, &MountSubBrokersPage,
              &TSubBrokersPage::FillSubBrokersPage);
}

void PeopleTest::MountUsers()
{
    MountOnce(users, *form->pcPages, form->tsUsers, *model, &MountUsersPage, &TUsersPage::FillUsersPage);
}

void PeopleTest::SetRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows)
{
    // Row 0 is left for the titles: three data rows give a row count of 4 and fill rows 1 to 3.
    // With no data the one remaining row cannot be fixed, since a grid needs a row that is not.
    grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    grid.SetFixedRows(rows.empty() ? 0 : 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid.SetCells(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
}

std::string PeopleTest::Saved(const std::string& section) const
{
    return WrittenSection(*model, section);
}

} // namespace scrivel::testing
