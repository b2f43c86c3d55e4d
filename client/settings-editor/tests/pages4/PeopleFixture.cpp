/*
 * Gives each test a dealer model with defaults and a shown form with tabs for three pages, mounts
 * a page on its tab when asked, and turns the model into the text lines the writer makes of one
 * section. SetUp has to come first, since the Mount methods use both the model and the form. The
 * first call of a Mount method creates its page; a later call keeps that page and refills it,
 * which is how a change made to the model in between reaches the screen.
 */
#include "PeopleFixture.h"

#include "PageSteps.h"
#include "frames/Instances.h"
#include "model/MemIniFile.h"
#include "shell/EditorWindow.h"
#include "shell/HostCallbacks.h"
#include "shell/HostServices.h"
#include "win32ui/Input.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{

namespace
{

const vcl::FormRow kPeopleTestFormRows[] = {
#include "PeopleTestForm.def"
};

} // namespace

VCL_PUBLISH_BEGIN(TPeopleTestForm)
#define TEST_FORM_FIELD(type, name) VCL_FIELD(name)
#include "PeopleTestFormFields.def"
#undef TEST_FORM_FIELD
VCL_HANDLER_LIST
VCL_PUBLISH_END()

TPeopleTestForm::TPeopleTestForm(vcl::TComponent* owner) : vcl::TForm(owner)
{
    LoadForm(vcl::Definition("PeopleTestForm.def", kPeopleTestFormRows), Published());
}

void PeopleTest::SetUp()
{
    PageFormTest::SetUp();
    host->delimiter = '|';
    // A failed start leaves SetUp here with no model or form, and GoogleTest then skips the test
    // body.
    ASSERT_TRUE(StartPageHost(*host, {"TQBR", "SPBFUT"}));
    // Nodes count from zero, so a tree that holds node kNode needs kNode + 1 of them.
    GrowOptionTree(TSubBrokersPage::kNode + 1);
    model = std::make_unique<TOptDealer>();
    model->SetDefaults();
    ShowForm();
}

void PeopleTest::MountSubst()
{
    if (subst == nullptr)
        subst = MountClientSubstPage(form->tsSubst, *model);
    else
        subst->FillClientSubstPage();
    form->pcPages->SetActivePage(form->tsSubst);
    win32ui::testing::PumpMessages();
}

void PeopleTest::MountSubBrokers()
{
    if (subBrokers == nullptr)
        subBrokers = MountSubBrokersPage(form->tsSubBrokers, *model);
    else
        subBrokers->FillSubBrokersPage();
    form->pcPages->SetActivePage(form->tsSubBrokers);
    win32ui::testing::PumpMessages();
}

void PeopleTest::MountUsers()
{
    if (users == nullptr)
        users = MountUsersPage(form->tsUsers, *model);
    else
        users->FillUsersPage();
    form->pcPages->SetActivePage(form->tsUsers);
    win32ui::testing::PumpMessages();
}

void PeopleTest::SetRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows)
{
    // One row more than the data, for the titles: two data rows give a count of 3, and rows[0]
    // lands in grid row 1. With no data a single row is left, and it is not fixed, because a grid
    // needs at least one row that is not. Cells beyond the end of a short data row are not
    // written.
    grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    grid.SetFixedRows(rows.empty() ? 0 : 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid.SetCells(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
}

std::string PeopleTest::Saved(const std::string& section) const
{
    // The file is new on each call, so the lines show the model as it is now and nothing of an
    // earlier save.
    TMemIniFileEx file("");
    vcl::TStringList none;
    WriteOptDealer(file, *model, none);
    vcl::TStringList lines;
    file.ReadSectionValues(section, lines);
    return Lines(lines);
}

} // namespace scrivel::testing
