// The firms catalog on the window model, without a server: the codes
// rotating over the fixed identifiers when a move's reply is applied, the
// numbering of an inserted firm, the cells, the row order and the columns.
// What goes over the wire is tested against hestor (FirmsCatalogServerTest).
#include "tests/CatalogTemplateTestSupport.h"

#include "firms/CatalogFirms.h"
#include "firms/DlgFirms.h"

#include "velcore/plugin/RequestCounter.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace template_test;

namespace
{
// The catalog with the move delta the test gives it, as a move sets it
// just before its reply is applied.
class Firms : public CCatalogFirms
{
public:
    explicit Firms(CGlobalInfo* info) : CCatalogFirms(info, false) {}

    void SetDelta(int delta) { m_moveDelta = delta; }
    void Store(const std::vector<Mivo::CInfoFirm>& firms)
    {
        m_objects.clear();
        for (const Mivo::CInfoFirm& firm : firms)
            m_objects.emplace(firm.FirmId, firm);
    }
    std::vector<std::string> Codes() const
    {
        std::vector<std::string> codes;
        for (const auto& [id, firm] : m_objects)
            codes.push_back(std::to_string(id) + firm.FirmName);
        return codes;
    }
};

std::unique_ptr<CDomainRequestInfo> Reply(const std::string& function, const Mivo::CInfoFirm& firm, const void* from)
{
    auto request = std::make_unique<CDomainRequestInfo>(69, "MIVO", function, "FIRMS", from);
    request->SetData(static_cast<const IDomain*>(&firm));
    request->SetSuccess(1);
    return request;
}

std::vector<Mivo::CInfoFirm> FiveFirms()
{
    return {Firm(1, "A"), Firm(2, "B"), Firm(3, "C"), Firm(4, "D"), Firm(5, "E")};
}

class FirmsCatalog : public template_test::HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        catalog = new Firms(plugin.GetPluginGlobalInfo());
        plugin.AddCatalog(catalog);
    }
    void TearDown() override
    {
        plugin.RemoveCatalog(catalog);
        delete catalog;
        HostedPluginTest::TearDown();
    }

    Firms* catalog = nullptr;
};

struct RotationCase
{
    const char* name;
    int movedId;
    int delta;
    std::vector<std::string> codes;
};

TEST_F(FirmsCatalog, AMoveReplyRotatesTheCodesOverTheFixedIdentifiers)
{
    const RotationCase cases[] = {
        {"the third to the top", 3, INT_MIN, {"1C", "2A", "3B", "4D", "5E"}},
        {"the fourth up two (a drop)", 4, -2, {"1A", "2D", "3B", "4C", "5E"}},
        {"the third up one", 3, -1, {"1A", "2C", "3B", "4D", "5E"}},
        {"the third down one", 3, 1, {"1A", "2B", "3D", "4C", "5E"}},
        {"the second to the bottom", 2, INT_MAX, {"1A", "2C", "3D", "4E", "5B"}},
        {"past the end stops at the last", 4, 3, {"1A", "2B", "3C", "4E", "5D"}},
        {"past the start stops at the first", 2, -4, {"1B", "2A", "3C", "4D", "5E"}},
        {"a save carries 0: nothing moves", 3, 0, {"1A", "2B", "3C", "4D", "5E"}},
        {"the first to the top stays", 1, INT_MIN, {"1A", "2B", "3C", "4D", "5E"}},
        {"the last to the bottom stays", 5, INT_MAX, {"1A", "2B", "3C", "4D", "5E"}},
    };
    for (const RotationCase& c : cases)
    {
        catalog->Store(FiveFirms());
        catalog->SetDelta(c.delta);
        const auto reply = Reply("UpdateTable", Firm(c.movedId, "ignored"), nullptr);
        catalog->OnModifyReply(reply.get());
        EXPECT_EQ(catalog->Codes(), c.codes) << c.name;
    }
}

TEST_F(FirmsCatalog, AnUpdateOfAnUnknownFirmIsStoredAsTheTemplateDoes)
{
    catalog->Store({Firm(1, "A")});
    catalog->SetDelta(INT_MIN);
    const auto reply = Reply("UpdateTable", Firm(4, "Q"), nullptr);
    catalog->OnModifyReply(reply.get());
    EXPECT_EQ(catalog->Codes(), (std::vector<std::string>{"1A", "4Q"}));
}

struct NumberCase
{
    const char* name;
    std::vector<Mivo::CInfoFirm> stored;
    std::string expectedLast;
};

TEST_F(FirmsCatalog, AnInsertedFirmIsNumberedAfterTheLast)
{
    const NumberCase cases[] = {
        {"an empty catalog", {}, "1NEW"},
        {"five firms", FiveFirms(), "6NEW"},
        {"a gap: the largest counts", {Firm(1, "A"), Firm(7, "G")}, "8NEW"},
    };
    for (const NumberCase& c : cases)
    {
        catalog->Store(c.stored);
        const auto reply = Reply("InsertIntoTable", Firm(-1, "NEW"), nullptr);
        catalog->OnModifyReply(reply.get());
        ASSERT_FALSE(catalog->Codes().empty()) << c.name;
        EXPECT_EQ(catalog->Codes().back(), c.expectedLast) << c.name;
        EXPECT_EQ(catalog->Codes().size(), c.stored.size() + 1) << c.name;
    }
}

TEST_F(FirmsCatalog, CellsShowTheCodeOfAStoredFirmOnly)
{
    const Mivo::CInfoFirm stored = Firm(2, "LONGCODE");
    const Mivo::CInfoFirm fresh = Firm(-1, "TYPED");
    char buffer[16] = "junk";
    EXPECT_EQ(catalog->GetCellData(&stored, 1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "LONGCODE");
    // Cut to the buffer, terminated.
    char small[5] = "junk";
    catalog->GetCellData(&stored, 1, small, sizeof small);
    EXPECT_STREQ(small, "LONG");
    std::snprintf(buffer, sizeof buffer, "junk");
    catalog->GetCellData(&stored, 0, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    std::snprintf(buffer, sizeof buffer, "junk");
    catalog->GetCellData(&fresh, 1, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "") << "the unsaved new row shows nothing";
    std::snprintf(buffer, sizeof buffer, "junk");
    catalog->GetCellData(nullptr, 1, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    catalog->GetCellData(&stored, 1, nullptr, 0);
}

TEST_F(FirmsCatalog, RowsSortByIdentifierWithMissingRowsFirst)
{
    const Mivo::CInfoFirm a = Firm(2, "A");
    const Mivo::CInfoFirm b = Firm(5, "B");
    const Mivo::CInfoFirm fresh = Firm(-1, "");
    const auto row = [](const Mivo::CInfoFirm* firm) { return static_cast<long>(reinterpret_cast<intptr_t>(firm)); };
    EXPECT_LT(catalog->CompareRows(row(&a), row(&b), 1, nullptr), 0);
    EXPECT_GT(catalog->CompareRows(row(&b), row(&a), 1, nullptr), 0);
    EXPECT_EQ(catalog->CompareRows(row(&a), row(&a), 1, nullptr), 0);
    EXPECT_LT(catalog->CompareRows(row(&fresh), row(&a), 1, nullptr), 0);
    EXPECT_EQ(catalog->CompareRows(0, row(&a), 1, nullptr), -1);
    EXPECT_EQ(catalog->CompareRows(row(&a), 0, 1, nullptr), 1);
}

TEST_F(FirmsCatalog, ShowsTheCodeColumnUnderItsTitle)
{
    _COLUMN_PARAM* columns = nullptr;
    ASSERT_EQ(catalog->GetColumnParams(&columns), 2);
    EXPECT_EQ(columns[1].id, 1);
    EXPECT_EQ(columns[1].textId, 40601);
    EXPECT_EQ(columns[1].width, 200);
    EXPECT_EQ(catalog->GetCatalogTitle(), "Firms");
    EXPECT_EQ(catalog->GetCatalogPermId(), 128);
    EXPECT_TRUE(catalog->IsCatalogType(69));
    // Without a table window there is no panel.
    EXPECT_EQ(catalog->GetDlgEdit(), nullptr);
}

TEST_F(FirmsCatalog, SendingNoFirmSendsNothing)
{
    const int before = GetUniqueRequestNumber();
    catalog->SendAlert(nullptr);
    EXPECT_EQ(GetUniqueRequestNumber(), before + 1) << "no request number was drawn";
}
} // namespace

namespace
{
TEST_F(FirmsCatalog, ItsPanelIsTheFirmPanelMadeOnceWithTheWindow)
{
    ASSERT_TRUE(ShowInHost(*catalog, host));
    CDlgCatalog* panel = catalog->GetDlgEdit();
    ASSERT_NE(dynamic_cast<CDlgFirms*>(panel), nullptr);
    EXPECT_EQ(catalog->GetDlgEdit(), panel);
}
} // namespace
