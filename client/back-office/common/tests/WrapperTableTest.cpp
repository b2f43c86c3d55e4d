// The drag wrapper taken over a catalog's own table window: the list of a
// firms catalog shown in its host, rows dragged by mouse input posted to
// that list, the targets selected through the table.
#include "common/Vocabulary.h"
#include "kit/RowvaneControl.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/ListMouseSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace template_test;

namespace
{
// Puts a firms catalog with five rows on screen and gives the tests its table and the list window
// inside it. The catalog is filled first, then shown, and only then asked for its table. Of the
// members, only the wrapper is owned here.
class WrapperTable : public TemplateModelTest
{
protected:
    void SetUp() override
    {
        TemplateModelTest::SetUp();
        catalog = Make();
        ASSERT_TRUE(Reply(catalog, Numbered(5)));
        ASSERT_TRUE(Show(catalog));
        table = catalog->GetTable();
        ASSERT_NE(nullptr, table);
        list = table->GetListWnd();
        ASSERT_NE(nullptr, list);
        // Five firms and the header, which is display row 0; the firms are therefore rows 1 to 5.
        ASSERT_EQ(6, GetNRows(list));
    }
    void TearDown() override
    {
        // The wrapper goes first, so that it lets go of the list before the base class takes down
        // the rest.
        control.reset();
        TemplateModelTest::TearDown();
    }

    POINT CellPoint(int displayRow) const { return korrin_test::CellPoint(list, displayRow); }
    void Mouse(UINT message, WPARAM keys, POINT client) { korrin_test::Mouse(list, message, keys, client); }

    FirmCatalog* catalog = nullptr;
    CWndTable* table = nullptr;
    HWND list = nullptr;
    std::unique_ptr<DNDRowvaneControl> control;
};

// A list carries one wrapper at a time, marked by a window property that holds the wrapper's
// pointer.
TEST_F(WrapperTable, AttachTakesTheTablesListOnce)
{
    control = std::make_unique<DNDRowvaneControl>(korrin::PluginModule(), 552, 553);
    ASSERT_TRUE(control->Attach(table));
    EXPECT_EQ(list, control->GetListWnd());
    // The property is compared with the base-class pointer, hence the cast: a derived pointer
    // turned straight into a handle need not have the same address.
    EXPECT_EQ(static_cast<RowvaneControl*>(control.get()), GetPropA(list, RowvaneControl::WND_PROP));
    DNDRowvaneControl second(korrin::PluginModule(), 552, 553);
    // The list already carries the first wrapper's property, so a second one is turned away.
    EXPECT_FALSE(second.Attach(table));

    // Let go, the table's list works on its own again.
    control.reset();
    EXPECT_EQ(nullptr, GetPropA(list, RowvaneControl::WND_PROP));
    EXPECT_TRUE(IsWindow(list));
}

// Drags row 4 onto row 2 and expects one drop, reported as source and target in display rows.
TEST_F(WrapperTable, ADragOverTheTableSelectsTheTargetAndDropsThere)
{
    control = std::make_unique<DNDRowvaneControl>(korrin::PluginModule(), 552, 553);
    ASSERT_TRUE(control->Attach(table));
    std::vector<std::pair<int, int>> drops;
    control->SetDropHandler([&](int source, int target) { drops.emplace_back(source, target); });

    const POINT from = CellPoint(4);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
    // Five pixels sideways stay on the same row but are far enough from the press to start the
    // drag.
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, POINT{from.x + 5, from.y});
    ASSERT_TRUE(control->IsDragging());
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, CellPoint(2));
    // The row under the mouse is selected through the table, so the table's own idea of the
    // selection has to follow too.
    EXPECT_EQ(2, table->GetSelectedRow());
    EXPECT_EQ(2, control->GetDropTarget());
    EXPECT_EQ(control->AllowedCursor(), GetCursor());
    Mouse(WM_LBUTTONUP, 0, CellPoint(2));

    EXPECT_FALSE(control->IsDragging());
    ASSERT_EQ(1u, drops.size());
    EXPECT_EQ(std::make_pair(4, 2), drops[0]);
}
} // namespace
