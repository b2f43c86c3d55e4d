// The two-column client-code grids: both columns valid client codes for the
// host's delimiter, no value repeated in either.
#include <memory>

#include "HostFixture.h"
#include "grids/GridEditing.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class UniqueKeysTest : public HostTest
{
protected:
    // The assertion ends this method early when no host resolves, leaving form empty and grid
    // null. TearDown still runs then, and resetting an empty pointer does nothing.
    void SetUp() override
    {
        HostTest::SetUp();
        ASSERT_TRUE(ResolveHost());
        // Made without an owner, so form alone deletes it; the grid is owned by the form and goes
        // with it.
        form = std::make_unique<TForm>(nullptr);
        grid = new TStringGrid(form.get());
        grid->SetParent(form.get());
        grid->SetFixedCols(0);
        grid->SetColCount(2);
    }
    void TearDown() override
    {
        // The form goes before the host fixture is taken down, and grid must not be used after
        // this.
        form.reset();
        HostTest::TearDown();
    }
    void Rows(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        // The fixed row is lifted while the count changes and put back after, since a grid needs
        // more rows than fixed ones. Two pairs give three rows, the heading included.
        grid->SetFixedRows(0);
        grid->SetRowCount(static_cast<int>(rows.size()) + 1);
        grid->SetFixedRows(1);
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            grid->SetCells(0, static_cast<int>(r) + 1, rows[r].first);
            grid->SetCells(1, static_cast<int>(r) + 1, rows[r].second);
        }
    }

    std::unique_ptr<TForm> form;
    TStringGrid* grid = nullptr;
};

TEST_F(UniqueKeysTest, ACodeWithTheDelimiterOrARepeatStopsOnItsCell)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> rows;
        const char* message; // UTF-8, null when the grid passes
        // A grid position counted with the heading, so a fault in rows[1] is expected at row 2.
        int col;
        int row;
    };
    const Case cases[] = {
        {{{"C1", "C2"}, {" C3 ", "C4"}}, nullptr, 0, 0},
        {{{"C1", "C2"}, {"C/3", "C4"}}, "Код клиента не должен содержать разделителей", 0, 2},
        {{{"C1", ""}, {"C3", "C4"}}, "Код клиента не может быть пустым", 1, 1},
        {{{"C1", "C2"}, {"C3", "C2"}}, "Повторение значения: C2", 1, 2},
        {{{"C1", "C2"}, {"C1", "C4"}}, "Повторение значения: C1", 0, 2},
    };
    for (const Case& c : cases)
    {
        Rows(c.rows);
        // Set before the check, because the box comes up inside that call.
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        EXPECT_EQ(CheckGridUniqueKeys(*grid), c.message == nullptr) << c.rows[1].first;
        if (c.message == nullptr)
            continue;
        EXPECT_EQ(grid->Col(), c.col) << c.message;
        EXPECT_EQ(grid->Row(), c.row) << c.message;
        EXPECT_TRUE(grid->EditorMode()) << c.message;
    }
}

} // namespace
} // namespace scrivel::testing
