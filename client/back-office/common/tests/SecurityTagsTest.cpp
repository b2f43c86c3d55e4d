// The additional-rights catalog on the window model and the connection
// library's test peer: the cells by locale and type, the one-item menu, the
// Delete key against the window's Delete command, and a save the server
// refuses.
#include "tests/ModuleCatalogsTestSupport.h"

#include "tables/CatalogRows.h"

#include "Domain/AlertVisitors.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace modcat_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
Mivo::CInfoSecurityTag Tag(int id, const std::string& ru, const std::string& en, char type)
{
    Mivo::CInfoSecurityTag tag;
    tag.TagId = id;
    tag.NameRu = ru;
    tag.NameEn = en;
    tag.ValueType = type;
    return tag;
}

CAlert AlertOf(const Mivo::CInfoSecurityTag& tag)
{
    CAlert written;
    CToAlertDomainVisitor writer(&written);
    tag.Accept(&writer);
    return CAlert(written.get_data(), written.get_size());
}

class SecurityTags : public ModcatPeer
{
protected:
    Mivo::CCatalogSecurityTags& Loaded()
    {
        Rows rows;
        for (const auto& tag :
             {Tag(3, "Плечо", "Leverage", 'E'), Tag(1, "Маржа", "Margin", 'B'), Tag(2, "Прочее", "Other", 'X')})
            rows.RowAlert(AlertOf(tag));
        SetTable("SECURITY_TAGS", rows);
        auto& catalog = Make<Mivo::CCatalogSecurityTags>(false);
        EXPECT_TRUE(Show(catalog));
        EXPECT_TRUE(catalog.Requery(catalog.GetObjectsMap()));
        catalog.Fill();
        return catalog;
    }
};
} // namespace

TEST_F(SecurityTags, CellsFollowTheLocaleAndTheType)
{
    auto& catalog = Loaded();
    const auto listed = ListedRecords<Mivo::CInfoSecurityTag>(catalog);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0]->TagId, 1);
    struct CellCase
    {
        unsigned locale;
        int id;
        int column;
        const char* text;
    };
    const CellCase cases[] = {
        {1049, 1, 1, "first name"}, {1033, 1, 1, "Margin"}, {1049, 3, 1, "first name"}, {1033, 3, 2, "List"},
        {1033, 1, 2, "Logical"},    {1033, 2, 2, ""},       {1033, 3, 0, "3"},          {1033, 3, 7, ""},
    };
    for (const CellCase& c : cases)
    {
        SetThreadLocale(MAKELCID(c.locale, SORT_DEFAULT));
        const Mivo::CInfoSecurityTag& tag = catalog.GetObjectsMap().at(c.id);
        // The name column: the first name in Russian, the second otherwise.
        const std::string expected = c.column != 1 ? std::string(c.text) : (c.locale == 1049 ? tag.NameRu : tag.NameEn);
        EXPECT_EQ(Cell(catalog, &tag, c.column), expected) << c.id << " column " << c.column << " locale " << c.locale;
    }
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    // The identifier is a text only: its sort value stays 0.
    char buffer[16] = {};
    EXPECT_EQ(catalog.GetCellData(&catalog.GetObjectsMap().at(3), 0, buffer, sizeof buffer), 0);
    EXPECT_EQ(catalog.GetCatalogPermId(), 222);
    EXPECT_EQ(catalog.GetCatalogTitle(), "Additional rights");
}

TEST_F(SecurityTags, TheMenuOnlyExportsAndOnlyTheDeleteKeyDeletes)
{
    GiveRights({"1=1", "222=3"});
    auto& catalog = Loaded();
    {
        MenuChooser chooser;
        catalog.OnListContextMenu(1, 0, 2);
        ASSERT_EQ(chooser.opened, 1);
        EXPECT_EQ(chooser.items, (std::vector<std::string>{"Export table"}));
    }
    catalog.GetTable()->SetSelectedRow(1, 1);
    // The plug-in's Delete command does nothing here.
    catalog.OnRowDelete();
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    EXPECT_TRUE(Exchange(0).empty());

    // The Delete key asks 50190 with the tag's name; No sends nothing.
    ExpectMessageBox(IDNO, "Attention!", "Do you really want to remove");
    catalog.ListVKey(VK_DELETE);
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_NE(win32ui::MessageBoxLog()[0].text.find(catalog.GetObjectsMap().at(1).NameRu), std::string::npos);
    EXPECT_TRUE(Exchange(0).empty());
}

TEST_F(SecurityTags, ASaveTheServerRefusesShowsItsErrorAndChangesNothing)
{
    GiveRights({"1=1", "222=3"});
    auto& catalog = Loaded();
    Mivo::CInfoSecurityTag changed = catalog.GetObjectsMap().at(1);
    changed.NameEn = "Changed";
    // The server has no writer for the table: its reply carries its general
    // text for an unknown catalog and no database detail, and the routing
    // names the table after its own first line.
    refcat_test::RefuseNext() = "Requested catalog type is unknown";
    const std::string shown = "Error saving changes in catalog.\nSECURITY_TAGS";
    ExpectMessageBox(IDOK, "", shown);
    EXPECT_THROW(catalog.DlgOnSave(&changed, false), std::runtime_error);
    ASSERT_FALSE(win32ui::MessageBoxLog().empty());
    EXPECT_EQ(win32ui::MessageBoxLog()[0].text, shown);
    EXPECT_EQ(catalog.GetObjectsMap().at(1).NameEn, "Margin");
    const std::vector<Sent> sent = Exchange(0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].function, "UpdateTable");
}
