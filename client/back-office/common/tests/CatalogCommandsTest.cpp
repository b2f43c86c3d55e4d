// The kit's right click on a catalog's list, over the template catalog on
// the window model: which clicks open the menu, the row they select, no
// menu while a new row is being typed, and which of the core's commands
// each chosen item runs.
#include "tests/CatalogTemplateTestSupport.h"

#include "kit/CatalogCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace template_test;

namespace
{
// The menu answers the command the test chose; the commands record what
// they were asked.
class MenuCatalog : public FirmCatalog
{
public:
    using FirmCatalog::FirmCatalog;

    // Stands in for the real menu: it notes the row and answers at once, so no test waits for a
    // user's choice.
    int ShowContextMenu(const void* row) override
    {
        shownFor.push_back(row);
        return chosen;
    }
    void OnRowAdd() override { ran.push_back("add"); }
    // Writes the flag into the text, so a test can tell which value of focus the command passed.
    void OnRowEdit(bool focus) override { ran.push_back(focus ? "edit with focus" : "edit"); }
    using FirmCatalog::OnRowDelete;
    // The using-declaration above keeps the base's other overloads of this name visible, which
    // this override alone would hide.
    void OnRowDelete(int row) override { ran.push_back("delete " + std::to_string(row)); }
    void OnExport() override { ran.push_back("export"); }

    int chosen = 0;
    std::vector<const void*> shownFor;
    std::vector<std::string> ran;
};

class CatalogCommands : public TemplateModelTest
{
protected:
    // Returns a value, so it cannot use the ASSERT macros, which need a void function. Callers
    // therefore check HasFailure() before they touch the list.
    MenuCatalog* Listed()
    {
        auto* catalog = Make<MenuCatalog>();
        EXPECT_TRUE(Show(catalog));
        EXPECT_TRUE(Reply(catalog, {Firm(1, "one"), Firm(2, "two"), Firm(3, "three")}));
        return catalog;
    }
};

TEST_F(CatalogCommands, ARightClickSelectsTheRowAndShowsTheMenuForIt)
{
    MenuCatalog* catalog = Listed();
    ASSERT_FALSE(HasFailure());
    // Selects a different row first; otherwise the selection asserted after the click could have
    // been there all along.
    catalog->GetTable()->SetSelectedRow(1, 1);
    const void* clicked = catalog->GetTable()->GetObjectA(2);
    ASSERT_NE(clicked, nullptr);
    ASSERT_NE(catalog->Selected(), clicked);
    catalog->chosen = 4242;
    const void* object = nullptr;
    // The second 2 marks the right click; the next test passes 1 there and gets no menu. The
    // chosen command is only returned, not run, so ran stays empty.
    EXPECT_EQ(korrin::catalog::ContextMenuCommand(*catalog, 2, 2, nullptr, object), 4242);
    EXPECT_EQ(object, clicked);
    EXPECT_EQ(catalog->Selected(), clicked);
    EXPECT_EQ(catalog->shownFor, std::vector<const void*>{clicked});
    EXPECT_TRUE(catalog->ran.empty());
}

TEST_F(CatalogCommands, NoMenuForOtherClicksOrWhileANewRowIsTyped)
{
    MenuCatalog* catalog = Listed();
    ASSERT_FALSE(HasFailure());
    // With a real command ready as the answer, a result of 0 can come only from the click being
    // turned down.
    catalog->chosen = CATALOG_COMMAND_ADD;
    const void* object = nullptr;
    EXPECT_EQ(korrin::catalog::ContextMenuCommand(*catalog, 1, 1, nullptr, object), 0) << "not a right click";
    EXPECT_EQ(object, nullptr);

    catalog->AddEmptyRow();
    const void* newRow = &MenuCatalog::EmptyRow();
    EXPECT_EQ(korrin::catalog::ContextMenuCommand(*catalog, 1, 2, newRow, object), 0) << "a new row is listed";
    EXPECT_TRUE(catalog->shownFor.empty());
    catalog->DelEmptyRow();
    // Repeats the refused call with the same arguments, which shows that the listed empty row was
    // the sole reason for the refusal.
    EXPECT_EQ(korrin::catalog::ContextMenuCommand(*catalog, 1, 2, newRow, object), CATALOG_COMMAND_ADD)
        << "the new row gone";
}

TEST_F(CatalogCommands, EachOfTheCoresCommandsRunsItsOperation)
{
    struct Case
    {
        const char* name;
        int command;
        bool ran;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"add", CATALOG_COMMAND_ADD, true, {"add"}},
        {"edit", CATALOG_COMMAND_EDIT, true, {"edit with focus"}},
        {"delete", CATALOG_COMMAND_DELETE, true, {"delete 2"}},
        {"export", CATALOG_COMMAND_EXPORT, true, {"export"}},
        {"a catalog's own command", 4242, false, {}},
        {"nothing chosen", 0, false, {}},
    };
    MenuCatalog* catalog = Listed();
    ASSERT_FALSE(HasFailure());
    for (const Case& c : cases)
    {
        // One catalog serves all the cases, so the record of the previous one has to go first.
        catalog->ran.clear();
        // The result tells whether the command was one of the core's: 4242 and 0 give false and
        // run nothing. The row 2 shows up only in the delete.
        EXPECT_EQ(korrin::catalog::RunCatalogCommand(*catalog, c.command, 2), c.ran) << c.name;
        EXPECT_EQ(catalog->ran, c.expected) << c.name;
    }
}
} // namespace
