// The reference catalogs' table readers and cells, on table replies built
// here: what each member keeps of its rows, the rows it refuses, and the
// texts its list shows.
#include "tests/RefCatTestSupport.h"

#include "common/catalogs/CatalogMivoClass.h"
#include "tables/CatalogRows.h"
#include "common/catalogs/CatalogVENDLE.h"

#include "velcore/rights/MyRolePerms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using refcat_test::Load;
using refcat_test::Rows;

namespace
{
// Feeds hand-built table replies to the reference catalogs and checks the records they keep, their
// look-ups, cell texts, filters and sort order. The fixture starts a plug-in offline and lends its
// global info to the catalogs, which are locals of the tests and so go before the plug-in does. A
// typical case builds Rows, passes them through Load, then reads the records back by identifier
// and their texts through Cell. The last test goes another way: it publishes change notifications
// and watches the catalog's map follow them.
class RefCatReader : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_plugin.StartOffline();
        m_info = m_plugin.GetPluginGlobalInfo();
    }

    template <class Catalog>
    static std::string Cell(Catalog& catalog, const void* record, int column, double* value = nullptr)
    {
        char buffer[256];
        // The filler makes a cell that writes nothing differ from one that writes an empty text,
        // so a comparison with "" proves the catalog ended the string itself.
        std::memset(buffer, 'x', sizeof buffer);
        // The call gives two results: the text in the buffer and a number as the return value,
        // which the numeric columns are checked by.
        const double number = catalog.GetCellData(record, column, buffer, sizeof buffer);
        if (value != nullptr)
            *value = number;
        return buffer;
    }

    korrin_test::TestMivo m_plugin;
    CGlobalInfo* m_info = nullptr;
};

// A class row: the seven base fields, then what the case adds.
template <class... Extra>
void ClassRow(Rows& rows, int id, const std::string& code, const Extra&... extra)
{
    // The order of the arguments is the order of the reply's columns. The extras follow the
    // seventh field: the DISABLED text, a second text, the type, the subtype and two 64-bit
    // values, and a row may stop before any of them.
    rows.Row(id, code, std::string("info ") + code, std::string("TAG"), 3, std::string("MOEX"), 0, extra...);
}
} // namespace

TEST_F(RefCatReader, ClassRowsWithTheirOptionalParts)
{
    CCatalogMivoClass classes(m_info, false);
    Rows rows;
    // Seven base fields only.
    ClassRow(rows, 1, "BASE");
    // An empty DISABLED text.
    ClassRow(rows, 2, "EMPTYDIS", std::string());
    // A disabled class with every part.
    ClassRow(rows, 3, "OFF", std::string("y"), std::string("eng"), 1, 0, std::int64_t{0}, std::int64_t{0});
    // Type 15: the OMS bit joins the behaviour.
    ClassRow(rows, 4, "OMS", std::string("n"), std::string("eng"), 15, 0, std::int64_t{0x1}, std::int64_t{0});
    // Type 23 has no name in the list: column 4 shows "Unknown" for this row, yet the row is kept.
    ClassRow(rows, 5, "SVC", std::string("n"), std::string(), 23, 2, std::int64_t{0}, std::int64_t{0});
    ClassRow(rows, 6, "VLK", std::string("n"), std::string(), 10, 0, std::int64_t{0}, std::int64_t{0x4000});
    // Type 27 reads "Messaging" and subtype 4 "Direct chat"; with these two bits set, columns 7
    // and 9 say "Yes" while column 5 stays "No".
    ClassRow(rows, 7, "CHAT", std::string("n"), std::string(), 27, 4, std::int64_t{0x1000000 | 0x8}, std::int64_t{0});
    // A repeated identifier: the first row stays.
    ClassRow(rows, 1, "SECOND");
    ASSERT_TRUE(Load(classes, rows));
    EXPECT_TRUE(classes.IsDataLoaded());

    const CInfoSecClassInternal* base = classes.FindById(1);
    ASSERT_NE(base, nullptr);
    // The second row with identifier 1 carried the code SECOND, so BASE shows that it did not
    // overwrite the first.
    EXPECT_EQ(base->m_code, "BASE");
    EXPECT_EQ(base->m_disabled, "n");
    // The row ended after its seven base fields, so the type 1, the subtype 0 and the "n" above
    // are the reader's defaults.
    EXPECT_EQ(base->m_type, 1);
    EXPECT_EQ(base->m_subType, 0);
    EXPECT_EQ(base->m_behavior, 0);
    // The row sent 0x1; type 15 adds 0x8000000, which makes 0x8000001.
    EXPECT_EQ(classes.FindById(4)->m_behavior, 0x8000000 | 0x1);

    struct CellCase
    {
        int id;
        int column;
        const char* text;
    };
    // An empty DISABLED text (row 2) counts as enabled, just as a missing one (row 1) does. Column
    // 99 does not exist and gives an empty text rather than a failure.
    const CellCase cells[] = {
        {1, 1, "BASE"},      {1, 3, "MOEX"},         {1, 4, "Securities"}, {1, 10, "No"},
        {2, 10, "No"},       {3, 10, "Yes"},         {5, 4, "Unknown"},    {6, 4, "Investment units"},
        {7, 4, "Messaging"}, {7, 12, "Direct chat"}, {7, 7, "Yes"},        {7, 9, "Yes"},
        {7, 5, "No"},        {4, 4, "OMS orders"},   {4, 5, "Yes"},        {1, 12, ""},
        {1, 99, ""},
    };
    for (const CellCase& c : cells)
        EXPECT_EQ(Cell(classes, classes.FindById(c.id), c.column), c.text) << c.id << "/" << c.column;

    // The vector starts with a foreign class 99 to show that GetClasses replaces the contents
    // instead of appending to them.
    std::vector<CInfoSecClass> enabled{CInfoSecClass(99)};
    classes.GetClasses(&enabled);
    std::vector<std::string> codes;
    for (const CInfoSecClass& secClass : enabled)
        codes.push_back(secClass.m_code);
    // OFF is left out as disabled, and the others come in the order of their identifiers.
    EXPECT_EQ(codes, (std::vector<std::string>{"BASE", "EMPTYDIS", "OMS", "SVC", "VLK", "CHAT"}));
    // A null target is accepted; the check is that the call returns.
    classes.GetClasses(nullptr);
}

TEST_F(RefCatReader, ClassLookupsByCodeAndIdentifier)
{
    CCatalogMivoClass classes(m_info, false);
    // A failed look-up by code answers with a record whose m_id is -1, so callers test the
    // identifier and not a pointer.
    EXPECT_EQ(classes.FindClassByCode("SBR").m_id, -1) << "an empty catalog";
    Rows rows;
    ClassRow(rows, 12, "SBR");
    ClassRow(rows, 30, "\xc0\xc1\xc2"); // upper-case Cyrillic in code page 1251
    ASSERT_TRUE(Load(classes, rows));
    EXPECT_EQ(classes.FindClassByCode("sbr").m_id, 12);
    EXPECT_EQ(classes.FindClassByCode("sBr").m_code, "SBR");
    // These bytes are the stored ones plus 0x20 (0xc0 becomes 0xe0), the lower case of code page
    // 1251, which folding ASCII letters alone would not match.
    EXPECT_EQ(classes.FindClassByCode("\xe0\xe1\xe2").m_id, 30);
    // The whole code has to match: SBR is not found by a longer text that begins with it.
    EXPECT_EQ(classes.FindClassByCode("sbrx").m_id, -1);
    EXPECT_EQ(classes.GetClassById(30).m_code, "\xc0\xc1\xc2");
    EXPECT_EQ(classes.GetClassById(31).m_id, -1);
}

TEST_F(RefCatReader, RepliesOfAnotherSenderAreRefused)
{
    CCatalogConnRestrictVENDLE limits(m_info, false);
    ASSERT_TRUE(Load(limits, Rows().Row(15, std::string("A"), std::string(), std::string("Server"), 3)));
    std::unique_ptr<IRequestInfo> other(m_info->CreateRequest(8));
    // The table name is the right one, so the refusal below comes from the request's number 8 and
    // not from the table.
    other->SetTableName(CCatalogConnRestrictVENDLE::TABLE_NAME);
    CAlert rows = Rows().Row(16, std::string(), std::string(), std::string("Other"), 9).Take();
    EXPECT_FALSE(limits.OnGetTableReply(other.get(), rows, 1));
    EXPECT_FALSE(limits.OnGetTableReply(nullptr, rows, 1));
    // Row 16 would have made a second record; one record, still 15, shows that neither refused
    // reply changed the map.
    ASSERT_EQ(limits.GetRecords().size(), 1u);
    EXPECT_NE(limits.FindById(15), nullptr);

    // An empty reply empties the catalog and still marks it received.
    limits.SetDataLoaded(false);
    // The flag was cleared just before, so finding it set afterwards is the work of this empty
    // reply.
    EXPECT_TRUE(Load(limits, Rows()));
    EXPECT_TRUE(limits.GetRecords().empty());
    EXPECT_TRUE(limits.IsDataLoaded());
}

TEST_F(RefCatReader, ConnectionLimitCellsAndNameParts)
{
    CCatalogConnRestrictVENDLE servers(m_info, false);
    const std::string longName(200, 'q');
    // The fields are the identifier, first name, patronymic, last name and limit; a server's own
    // name travels in the last-name field.
    ASSERT_TRUE(Load(servers, Rows()
                                  .Row(15, std::string(), std::string(), std::string("Gate"), 3)
                                  .Row(16, std::string("Anna"), std::string(), std::string(), 4)
                                  .Row(17, std::string("Ivan"), std::string("P"), longName, 5)));
    double value = -1;
    EXPECT_EQ(Cell(servers, servers.FindById(15), 2), "Gate");
    EXPECT_EQ(Cell(servers, servers.FindById(16), 2), " Anna") << "no last name: a leading blank";
    // The cut applies to the last name and not to the joined text: 127 of its 200 letters stay,
    // and the first name and patronymic still follow.
    EXPECT_EQ(Cell(servers, servers.FindById(17), 2), std::string(127, 'q') + " Ivan P");
    EXPECT_EQ(Cell(servers, servers.FindById(15), 1, &value), "15");
    EXPECT_EQ(value, 15);
    EXPECT_EQ(Cell(servers, servers.FindById(15), 3, &value), "3");
    EXPECT_EQ(value, 3);
    // The placeholder and a missing record show nothing.
    EXPECT_EQ(Cell(servers, &CCatalogConnRestrictVENDLE::EmptyRecord(), 2, &value), "");
    // value held 3 from the call before, so the 0 is what this call returned.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Cell(servers, nullptr, 1), "");

    CCatalogConnRestrictOrg orgs(m_info, false);
    ASSERT_TRUE(Load(orgs, Rows().Row(4, 40, std::string("Bank"), 7)));
    // Column 1 shows the organisation's code 40, not the record's key 4.
    EXPECT_EQ(Cell(orgs, orgs.FindById(4), 1, &value), "40");
    EXPECT_EQ(value, 40);
    EXPECT_EQ(Cell(orgs, orgs.FindById(4), 2), "Bank");
    EXPECT_EQ(Cell(orgs, orgs.FindById(4), 3), "7");

    // A renamed organisation renames its limit, nothing else does.
    Mivo::CInfoOrg renamed(4);
    renamed.OrgCode = 41;
    renamed.OrgName = "Bank two";
    orgs.OnCatalogUpdated(4, &renamed);
    EXPECT_EQ(orgs.FindById(4)->m_orgName, "Bank two");
    EXPECT_EQ(orgs.FindById(4)->m_orgCode, 41);
    Mivo::CInfoOrg other(4);
    other.OrgName = "wrong type";
    // The record again has identifier 4, so it is the first argument, 5 in place of 4, that makes
    // the catalog ignore it. The null record on the next line is ignored too.
    orgs.OnCatalogUpdated(5, &other);
    orgs.OnCatalogUpdated(4, nullptr);
    EXPECT_EQ(orgs.FindById(4)->m_orgName, "Bank two");
}

TEST_F(RefCatReader, ServerManagementPairsAndServerTexts)
{
    CCatalogVENDLE vendle(m_info, false);
    Rows rows;
    // Writes one server and administrator pair in the reply's thirteen columns: five for the
    // server, five for the administrator, then the organisation, the rights and the mode as a
    // short.
    auto pair = [&rows](int server, const std::string& serverName, int admin, const std::string& adminName, int perms,
                        bool mode)
    {
        rows.Row(server, std::string(), std::string(), serverName, 1, admin, std::string(), std::string(), adminName, 2,
                 std::string("Org"), perms, static_cast<short>(mode ? 1 : 0));
    };
    // One administrator of all servers among others.
    pair(5, "S5", 100, "Admin", 1, true);
    // Server 0 stands for all servers. Placed between 5 and 7, it must drop the server already
    // collected and keep the later one from being added, which leaves the single key 0.
    pair(0, "", 100, "Changed", 1, false);
    pair(7, "S7", 100, "Admin", 1, true);
    // Seven servers.
    for (int server = 1; server <= 7; ++server)
        pair(server, "S" + std::to_string(server), 101, "Seven", 1, false);
    // None.
    pair(-1, "", 102, "Nobody", 0, false);
    ASSERT_TRUE(Load(vendle, rows));

    const Mivo::CInfoVendle* all = vendle.FindById(100);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->Servers.size(), 1u);
    EXPECT_EQ(all->Servers.begin()->first, 0);
    EXPECT_EQ(all->GetAdminName(), "Admin") << "a later row changes none of the administrator's fields";
    // The second and third rows are merged into the first: the second sent the mode as false, and
    // the true of the first row remains.
    EXPECT_TRUE(all->Mode);
    EXPECT_EQ(CCatalogVENDLE::ServerIdsText(all), "All");
    EXPECT_EQ(CCatalogVENDLE::ServerNamesText(all), "All");
    // Seven servers are held; the text names the first five and ends with dots.
    EXPECT_EQ(CCatalogVENDLE::ServerIdsText(vendle.FindById(101)), "1, 2, 3, 4, 5, ...");
    EXPECT_EQ(CCatalogVENDLE::ServerNamesText(vendle.FindById(101)), "S1, S2, S3, S4, S5, ...");
    // Server -1 marks an administrator without servers: the record exists and its server map is
    // empty.
    EXPECT_EQ(CCatalogVENDLE::ServerIdsText(vendle.FindById(102)), "");
    EXPECT_TRUE(vendle.FindById(102)->Servers.empty());
    EXPECT_EQ(CCatalogVENDLE::ServerIdsText(nullptr), "");

    // The filter's three states.
    const int everyone = CCatalogVENDLE::FILTER_EVERYONE;
    const int flagged = CCatalogVENDLE::FILTER_WITH_FLAG;
    const int unflagged = CCatalogVENDLE::FILTER_WITHOUT_FLAG;
    // Administrator 100 has Mode set and 101 has it clear, so between them they cover both sides
    // of the flag filter.
    EXPECT_TRUE(vendle.IsObjectInFilter(all, "", &everyone));
    EXPECT_TRUE(vendle.IsObjectInFilter(vendle.FindById(101), "", &everyone));
    EXPECT_TRUE(vendle.IsObjectInFilter(all, "", &flagged));
    EXPECT_FALSE(vendle.IsObjectInFilter(vendle.FindById(101), "", &flagged));
    EXPECT_FALSE(vendle.IsObjectInFilter(all, "", &unflagged));
    // No filter value at all lets the record through, as FILTER_EVERYONE does; a null record,
    // checked next, is refused.
    EXPECT_TRUE(vendle.IsObjectInFilter(vendle.FindById(101), "", nullptr));
    EXPECT_FALSE(vendle.IsObjectInFilter(nullptr, "", &everyone));

    // The administration column shows only to an administrator of the
    // administration server.
    ASSERT_FALSE(MyRolePerms::Instance().IsTarvel());
    EXPECT_EQ(Cell(vendle, all, 3), "");
    EXPECT_EQ(Cell(vendle, all, 2), "Admin");
    EXPECT_EQ(Cell(vendle, all, 1), "Org");
    EXPECT_EQ(Cell(vendle, vendle.FindById(101), 4), "1, 2, 3, 4, 5, ...");
}

TEST_F(RefCatReader, MarketsPersonsOrganisationsAndNews)
{
    CCatalogMivoMarket markets(m_info, false);
    ASSERT_TRUE(Load(
        markets,
        Rows().Row(2, std::string("Stocks"), std::string("MB0001")).Row(2, std::string("Again"), std::string("X"))));
    // Both rows have identifier 2, and the first one wins here as well.
    EXPECT_EQ(markets.FindById(2)->m_name, "Stocks");
    EXPECT_EQ(Cell(markets, markets.FindById(2), 2), "MB0001");
    EXPECT_TRUE(markets.IsCatalogType(69));
    EXPECT_FALSE(markets.IsCatalogType(2));

    CCatalogMivoPersons persons(m_info, false);
    ASSERT_TRUE(Load(
        persons, Rows().Row(8, std::string("Anna"), std::string(), std::string("Smith"), 4, 40, std::string("Bank"))));
    const Mivo::CInfoPerson* person = persons.FindById(8);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->OrgId, 4);
    double value = 0;
    // The reply gives the first name before the last name, while the list shows the last name
    // first; column 4 shows the organisation's code 40 and not its identifier 4.
    const std::vector<std::string> cells{Cell(persons, person, 1), Cell(persons, person, 2), Cell(persons, person, 3),
                                         Cell(persons, person, 4, &value), Cell(persons, person, 5)};
    EXPECT_EQ(cells, (std::vector<std::string>{"Smith", "Anna", "", "40", "Bank"}));
    EXPECT_EQ(value, 40);
    EXPECT_EQ(persons.GetCatalogPermId(), 0);

    CCatalogMivoOrganization orgs(m_info, false);
    ASSERT_TRUE(Load(orgs, Rows()
                               .Row(9, 5, std::string("Late"), std::string(), std::string())
                               .Row(3, 5, std::string("Early"), std::string("addr"), std::string("mail"))
                               .Row(4, 6, std::string("Other"), std::string(), std::string())));
    ASSERT_NE(orgs.FindFirst(&Mivo::CInfoOrg::OrgCode, 5), nullptr);
    // Organisations 9 and 3 share the code 5. Row 9 arrived first, yet 3 is found, because the
    // search goes by identifier and not by arrival.
    EXPECT_EQ(orgs.FindFirst(&Mivo::CInfoOrg::OrgCode, 5)->OrgId, 3);
    EXPECT_EQ(orgs.FindFirst(&Mivo::CInfoOrg::OrgCode, 7), nullptr);
    EXPECT_EQ(orgs.FindById(3)->OrgElAddr, "mail");

    CCatalogMivoNews news(m_info, false);
    ASSERT_TRUE(Load(news, Rows()
                               .Row(std::string("ab"), std::string("small"))
                               .Row(std::string("AB"), std::string("capital"))
                               .Row(std::string("b"), std::string("bee"))
                               .Row(std::string("ab"), std::string("repeated"))));
    ASSERT_EQ(news.GetRecords().size(), 3u) << "ab and AB are two agencies";
    EXPECT_EQ(news.FindById("ab")->m_name, "small");
    const auto* ab = news.FindById("ab");
    const auto* AB = news.FindById("AB");
    const auto* b = news.FindById("b");
    const auto* empty = &CCatalogMivoNews::EmptyRecord();
    // CompareRows takes its records as integers, the form in which a list control's sort callback
    // passes item data.
    auto compare = [&news](const CInfoNews* x, const CInfoNews* y)
    { return news.CompareRows(reinterpret_cast<long>(x), reinterpret_cast<long>(y), 0, nullptr); };
    // A result of 0 does not mean the same record: the map keeps ab and AB apart by exact text,
    // while the sort ignores case.
    EXPECT_EQ(compare(ab, AB), 0) << "letter case does not separate them in the list";
    EXPECT_LT(compare(AB, b), 0);
    EXPECT_EQ(compare(ab, ab), 0);
    // The placeholder, and a null record likewise, sorts after a real agency; swapping the
    // arguments turns the sign round.
    EXPECT_EQ(compare(empty, ab), 1);
    EXPECT_EQ(compare(ab, empty), -1);
    EXPECT_EQ(compare(nullptr, ab), 1);
    EXPECT_EQ(Cell(news, empty, 1), "");
    EXPECT_EQ(Cell(news, AB, 2), "capital");

    // The foreign entry zz must be gone after the copy, which shows that CopyRecords replaces the
    // target map.
    CCatalogMivoNews::Records copy{{"zz", CInfoNews()}};
    news.CopyRecords(&copy);
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy.count("zz"), 0u);
    news.CopyRecords(nullptr);
}

TEST_F(RefCatReader, OrganisationNotificationsKeepTheMapCurrent)
{
    CCatalogMivoOrganization orgs(m_info, false);
    ASSERT_TRUE(Load(orgs, Rows().Row(3, 5, std::string("Early"), std::string(), std::string())));
    // Kept for the last check, which compares addresses and not contents.
    const Mivo::CInfoOrg* stored = orgs.FindById(3);

    struct Step
    {
        ChangeNotification::_ActionType action;
        int id;
        const char* name;
        std::vector<std::string> expected;
    };
    // The steps build on one another, so their order matters. An update for the unknown identifier
    // 8 adds the record, and deleting 8 a second time changes nothing.
    const Step steps[] = {
        {ChangeNotification::_UPDATE, 3, "Early", {"3:Early"}},
        {ChangeNotification::_UPDATE, 3, "Renamed", {"3:Renamed"}},
        {ChangeNotification::_UPDATE, 8, "Unknown yet", {"3:Renamed", "8:Unknown yet"}},
        {ChangeNotification::_INSERT, 9, "New", {"3:Renamed", "8:Unknown yet", "9:New"}},
        {ChangeNotification::_DELETE, 8, nullptr, {"3:Renamed", "9:New"}},
        {ChangeNotification::_DELETE, 8, nullptr, {"3:Renamed", "9:New"}},
    };
    for (const Step& step : steps)
    {
        std::unique_ptr<ChangeNotification> notice;
        // A step without a name is a deletion, which is announced by table name and identifier
        // with no record.
        if (step.name != nullptr)
        {
            Mivo::CInfoOrg org(step.id);
            org.OrgCode = 5;
            org.OrgName = step.name;
            notice = std::make_unique<ChangeNotification>("MIVO", step.action, &org);
        }
        else
            notice = std::make_unique<ChangeNotification>("MIVO", step.action, CCatalogMivoOrganization::TABLE_NAME,
                                                          step.id, nullptr);
        // The notice is published under the table's name and orgs is not mentioned: the catalog
        // receives it through its own subscription.
        Subscriber<const ChangeNotification>::Instance().Notify(CCatalogMivoOrganization::TABLE_NAME, notice.get());
        std::vector<std::string> held;
        for (const auto& [id, org] : orgs.GetRecords())
            held.push_back(std::to_string(id) + ":" + org.OrgName);
        EXPECT_EQ(held, step.expected) << step.action << " " << step.id;
    }
    // After two updates record 3 must still be the same object, since a list row holding its
    // pointer would otherwise be left with a stale one.
    EXPECT_EQ(orgs.FindById(3), stored) << "an update keeps the record where the list points";
}
