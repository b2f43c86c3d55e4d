// The catalog cache over the real connection library and its test peer,
// which answers GetTable from per-table rows and counts what it was asked:
// the shared catalogs are asked once while loaded, found by table name,
// reused when a window has them open; the lookups, the one-call catalogs,
// the authority-validity getter, the settings pages and the export dialogs.
#include "tests/KorrinTestSupport.h"
#include "tests/TableReadSupport.h"

#include "common/catalogs/CatalogAuthorityValidity.h"
#include "plugin/CatalogCache.h"
#include "firms/CatalogFirms.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "tables/CatalogRows.h"
#include "export/DlgExportData.h"

#include "velcore/records/UserRecords.h"
#include "velcore/rights/MyRolePerms.h"

#include "Domain/AlertVisitors.h"
#include "Domain/CInfoFirm.h"

#include "common/tests/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

using namespace korrin_test;

namespace
{
// A row kept as its bytes: alerts are not copied.
std::string Bytes(const CAlert& alert)
{
    // The explicit length matters: a row holds binary fields, so zero bytes inside it must survive
    // in the string. TableAnswer later builds a CAlert again from exactly these bytes.
    return std::string(alert.get_data(), alert.get_size());
}

// What the peer answers and counts, shared with its worker threads.
struct PeerTables
{
    // The answers run on the peer's worker threads while a test sets rows or reads counts, so
    // Asked, SetRows and both answers take this lock. It is not recursive: a test that holds it
    // reads the fields directly and must not call Asked or SetRows.
    std::mutex lock;
    // Rows per table; a table without rows is answered with none.
    std::map<std::string, std::vector<std::string>> rows;
    // Tables answered for another database: the plug-in refuses the reply
    // and the query fails.
    std::set<std::string> failing;
    // Requests per table, counted before the reply is built, so a request whose reply is spoilt
    // through failing counts as well.
    std::map<std::string, int> asked;
    // One "table:filter" text per GetTable request in the order of arrival. The tests look at the
    // last entries, so another request sent in between would shift what they see.
    std::vector<std::string> filters;
    int commands = 0;

    int Asked(const std::string& table)
    {
        // Indexing adds a zero entry for a table that was not asked yet, so the answer is then 0
        // and needs no separate check.
        std::lock_guard<std::mutex> guard(lock);
        return asked[table];
    }
    void SetRows(const std::string& table, std::vector<std::string> tableRows)
    {
        // The new rows replace the earlier ones and take effect with the next request. A catalog
        // that has already been loaded keeps what it read, and the counts go on from where they
        // were.
        std::lock_guard<std::mutex> guard(lock);
        rows[table] = std::move(tableRows);
    }
};

// One object for the whole test program, because the scripted answers reach it without being
// handed a fixture. What a test leaves here would reach the next one, so SetUp empties every
// field.
PeerTables g_tables;

parlink_test::ScriptedAnswer TableAnswer()
{
    return [](const std::string& target, std::int32_t number, CAlert& data)
    {
        // The request is decoded before the lock is taken. From there on the lock is held to the
        // end of the answer, so a count, its filter entry and the rows sent belong to one state of
        // the tables.
        const korrin_test::TableRead read = korrin_test::ReadOfTable(data);
        const std::string& table = read.table;
        const std::string& filter = read.filter;
        std::lock_guard<std::mutex> guard(g_tables.lock);
        ++g_tables.asked[table];
        g_tables.filters.push_back(table + ":" + filter);
        CAlert list;
        int count = 0;
        // The check by count keeps operator[] from adding an empty entry for a table that has no
        // rows set.
        if (g_tables.rows.count(table) != 0)
            for (const std::string& bytes : g_tables.rows[table])
            {
                // The own-role rows are texts; the others nested rows.
                if (table == "MY_ROLE")
                {
                    list << bytes;
                    ++count;
                    continue;
                }
                // Each stored row becomes an alert nested in the list, and count grows with it,
                // because the body states the number of rows ahead of the list itself.
                CAlert row(bytes.data(), static_cast<unsigned>(bytes.size()));
                list << row;
                ++count;
            }
        // This page takes the place of whatever list was built above, so rows set for this table
        // would not reach the plug-in.
        if (table == "MIVO.USERS")
        {
            // An empty page of the paged user list.
            CAlert ids;
            ids << 0u;
            list = CAlert();
            list << std::string("USER_FIND_BY_FILTER") << 0 << 0 << ids;
        }
        CAlert body;
        body << table << 0 << count << 0 << list;
        // A failure is made by the address alone: the body is complete, but it goes to "NOBODY"
        // instead of the asking target. The rows of a failing table can therefore stay set and
        // come through once the name is taken out of the set.
        const bool fails = g_tables.failing.count(table) != 0;
        return Reply(fails ? std::string("NOBODY") : target, "GetTable", number, 0, body);
    };
}

parlink_test::ScriptedAnswer CommandAnswer()
{
    return [](const std::string& target, std::int32_t number, CAlert&)
    {
        {
            // The inner block lets go of the lock before the reply is put together, which uses
            // nothing shared.
            std::lock_guard<std::mutex> guard(g_tables.lock);
            ++g_tables.commands;
        }
        CAlert rule;
        rule << 1 << 0 << 30;
        CAlert data;
        data << std::string("2030-01-01") << rule << rule;
        CAlert body;
        body << std::string("OPTION_EXPIRE_DATE") << 1 << ""
             << "" << -1 << -1 << data;
        return Reply(target, "CommandOnTable", number, 0, body);
    };
}

// The row is written by the record's own visitor, so the order of its fields follows Accept and is
// not repeated here. The fields not set keep what a new CInfoFirm holds.
std::string FirmRow(int id, const std::string& name)
{
    Mivo::CInfoFirm firm;
    firm.FirmId = id;
    firm.FirmName = name;
    CAlert row;
    CToAlertDomainVisitor writer(&row);
    firm.Accept(&writer);
    return Bytes(row);
}

// The last field is the text "y" for a disabled class and "n" for a usable one. The description is
// made from the code, so "ABC" gives "class ABC".
std::string ClassRow(int id, const std::string& code, const std::string& disabled)
{
    CAlert row;
    row << id << code << ("class " + code) << "SUR" << 1 << "Market" << 0 << disabled;
    return Bytes(row);
}

std::string MarketRow(int id, const std::string& name)
{
    CAlert row;
    row << id << name << "";
    return Bytes(row);
}

// Another catalog class on the firms' table, as a window of some other
// part of the plug-in could be.
class OtherFirmsCatalog : public TCatalogBase<Mivo::CInfoFirm, 69, 40600>
{
public:
    // It has the table of CCatalogFirms but is a different C++ class. A search by table name finds
    // it, while a getter that must hand out a CCatalogFirms cannot use it.
    explicit OtherFirmsCatalog(CGlobalInfo* info) : TCatalogBase(info, 69, nullptr, false, false) {}
};

// Opens the plug-in's own list to the tests: they compare its length, put a null entry into it,
// and TearDown empties it.
class CacheMivo : public TestMivo
{
public:
    std::vector<ICatalog*>& Catalogs() { return m_catalogs; }
};

class CatalogCachePeer : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        {
            // The tables are emptied before the connection is made, so the counts of a test start
            // at zero and hold nothing from the test before.
            std::lock_guard<std::mutex> guard(g_tables.lock);
            g_tables.rows.clear();
            g_tables.failing.clear();
            g_tables.asked.clear();
            g_tables.filters.clear();
            g_tables.commands = 0;
        }
        std::map<std::string, parlink_test::ScriptedAnswer> script{{"GetTable", TableAnswer()},
                                                                   {"CommandOnTable", CommandAnswer()}};
        script["CheckBase"] = korrin_test::CheckBaseAnswer(1);
        ASSERT_TRUE(m_peer.Connect(std::move(script)));
        m_plugin = std::make_unique<CacheMivo>();
        m_plugin->StartOffline();
    }

    // What is still listed here is deleted here. A test that lists a catalog held by a unique_ptr
    // must therefore take it off the list before it ends, or the catalog would be deleted twice;
    // one made with plain new can stay listed.
    void TearDown() override
    {
        // The plug-in's catalogs go before the connection they were read over.
        for (ICatalog* catalog : std::vector<ICatalog*>(m_plugin->Catalogs()))
        {
            // The loop walks a copy of the list, because RemoveCatalog changes the list itself and
            // would upset an iteration over it. A null entry does no harm, since deleting null
            // does nothing.
            m_plugin->RemoveCatalog(catalog);
            delete catalog;
        }
        m_plugin.reset();
        m_peer.Close();
        KorrinModelTest::TearDown();
    }

    // Declared ahead of m_plugin, so that even without TearDown the members go in the right order:
    // the plug-in first, then its peer.
    ScriptedPeer m_peer{"korrin-cache"};
    std::unique_ptr<CacheMivo> m_plugin;
};
} // namespace

TEST_F(CatalogCachePeer, FindCatalogByTableTakesTheFirstAddedAndWholeNames)
{
    auto first = std::make_unique<CCatalogFirms>(m_plugin->Info(), false);
    auto second = std::make_unique<CCatalogFirms>(m_plugin->Info(), false);
    // A null entry is put in before the two catalogs, so the search has to step over it rather
    // than call through it.
    m_plugin->Catalogs().push_back(nullptr);
    m_plugin->AddCatalog(first.get());
    m_plugin->AddCatalog(second.get());
    // Both catalogs have the table FIRMS, so the first row shows that the earlier one wins. The
    // others come close without matching: a shorter name, a trailing space, small letters and the
    // empty text.
    const std::pair<const char*, ICatalog*> cases[] = {
        {"FIRMS", first.get()}, {"FIRM", nullptr}, {"FIRMS ", nullptr}, {"firms", nullptr}, {"", nullptr}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(m_plugin->FindCatalogByTable(name), expected) << '"' << name << '"';
    m_plugin->RemoveCatalog(nullptr);
    // Both are owned by the unique_ptrs above and must leave the list before those delete them.
    m_plugin->RemoveCatalog(first.get());
    m_plugin->RemoveCatalog(second.get());
}

TEST_F(CatalogCachePeer, SharedCatalogIsAskedOnlyWhileItHoldsNoRows)
{
    // Sent as 3 and then 1, while the map is ordered by identifier: its first entry below is
    // therefore firm 1, "First".
    g_tables.SetRows("FIRMS", {FirmRow(3, "Third"), FirmRow(1, "First")});
    CCatalogFirms* firms = m_plugin->GetFirmsCatalog();
    ASSERT_NE(firms, nullptr);
    EXPECT_EQ(m_plugin->GetFirmsCatalog(), firms);
    EXPECT_EQ(g_tables.Asked("FIRMS"), 1);
    EXPECT_TRUE(firms->IsDataLoaded());
    const korrin::FirmsMap& map = m_plugin->GetFirmsMap();
    // Equal addresses show that the getter hands out the catalog's own map and not a copy, so a
    // caller sees later changes and must not keep the reference beyond the catalog.
    EXPECT_EQ(&map, &firms->GetObjectsMap());
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->second.FirmName, "First");

    // Cleared (as on a lost connection), it is asked again on next use.
    firms->Clear();
    EXPECT_EQ(m_plugin->GetFirmsCatalog(), firms);
    EXPECT_EQ(g_tables.Asked("FIRMS"), 2);
    // The catalog was made without a window and sent nothing itself.
    EXPECT_EQ(firms->GetWndTable(), nullptr);
}

TEST_F(CatalogCachePeer, FailedQueryIsAskedAgainAndLookupsFindNothing)
{
    {
        // The failure and the row are set under one lock. The row is there from the start, so the
        // lookups below miss because of the refused reply and not for want of data.
        std::lock_guard<std::mutex> guard(g_tables.lock);
        g_tables.failing.insert("SECCLASSES");
        g_tables.rows["SECCLASSES"] = {ClassRow(7, "ABC", "n")};
    }
    CInfoSecClass found;
    EXPECT_FALSE(m_plugin->FindSecClassById(7, &found));
    EXPECT_FALSE(m_plugin->FindSecClassByCode("ABC", &found));
    // A failed query leaves the catalog without rows, so each lookup tries again: two lookups make
    // two requests here, and the one after the failure is lifted makes the third.
    EXPECT_EQ(g_tables.Asked("SECCLASSES"), 2);
    {
        std::lock_guard<std::mutex> guard(g_tables.lock);
        g_tables.failing.clear();
    }
    EXPECT_TRUE(m_plugin->FindSecClassById(7, &found));
    EXPECT_EQ(found.m_code, "ABC");
    EXPECT_EQ(g_tables.Asked("SECCLASSES"), 3);
}

TEST_F(CatalogCachePeer, ClassCodeIgnoresLetterCaseAndSkipsDisabledClasses)
{
    g_tables.SetRows("SECCLASSES", {ClassRow(7, "ABC", "n"), ClassRow(8, "OFF", "y"), ClassRow(9, "abd", "n")});
    struct Case
    {
        const char* code;
        bool found;
        int id;
    };
    // "AbD" finds the class stored as "abd", so letter case is ignored on both sides. "AB" begins
    // two of the codes and still finds nothing, as whole codes are compared. After a miss the
    // record shows the identifier -1.
    const Case cases[] = {{"abc", true, 7},   {"ABC", true, 7},  {"AbD", true, 9},
                          {"off", false, -1}, {"AB", false, -1}, {"", false, -1}};
    for (const Case& c : cases)
    {
        CInfoSecClass secClass;
        EXPECT_EQ(m_plugin->FindSecClassByCode(c.code, &secClass), c.found) << c.code;
        EXPECT_EQ(secClass.m_id, c.id) << c.code;
    }
    // By code, a null record is refused although the class exists. By identifier, in the next
    // line, null is allowed and the call simply tells whether the class is there.
    EXPECT_FALSE(m_plugin->FindSecClassByCode("abc", nullptr));
    EXPECT_TRUE(m_plugin->FindSecClassById(8, nullptr)) << "by identifier the disabled class is there";
    EXPECT_FALSE(m_plugin->FindSecClassById(10, nullptr));
    // Entry 99 stands for stale content: the getter empties the vector before filling it. Of the
    // three rows, 8 is disabled and left out, so 7 and 9 remain.
    std::vector<CInfoSecClass> classes{CInfoSecClass(99)};
    m_plugin->GetSecClassesCatalog(&classes);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].m_id, 7);
    EXPECT_EQ(classes[1].m_id, 9);
    // All the lookups above, hits and misses alike, were served by the single load.
    EXPECT_EQ(g_tables.Asked("SECCLASSES"), 1);
}

TEST_F(CatalogCachePeer, OpenMarketsWindowIsUsedAndNothingIsSent)
{
    g_tables.SetRows("MARKETS", {MarketRow(5, "Five"), MarketRow(2, "Two")});
    // As the command switch opens it: listed, then asked for its rows.
    auto* window = new CCatalogMivoMarket(m_plugin->Info(), false);
    // The window is made with plain new and stays listed, so TearDown deletes it.
    m_plugin->AddCatalog(window);
    window->QueryCatalog(true);
    ASSERT_TRUE(window->IsDataLoaded());
    ASSERT_EQ(g_tables.Asked("MARKETS"), 1);

    // Both containers start with a stale entry 77, which must be gone afterwards: the getter
    // replaces their content and does not add to it.
    std::vector<CInfoMarket> markets{CInfoMarket(77)};
    korrin::MarketsMap map{{77, CInfoMarket(77)}};
    m_plugin->GetMarketsCatalog(&markets, &map);
    EXPECT_EQ(g_tables.Asked("MARKETS"), 1);
    ASSERT_EQ(markets.size(), 2u);
    // The rows were sent as 5 and 2, yet the vector comes in the order of identifiers, so market 2
    // is first.
    EXPECT_EQ(markets[0].m_id, 2);
    EXPECT_EQ(markets[1].m_name, "Five");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.count(77), 0u);
    CInfoMarket market;
    EXPECT_TRUE(m_plugin->FindMarket(5, &market));
    EXPECT_EQ(market.m_name, "Five");
    EXPECT_FALSE(m_plugin->FindMarket(6, &market));
    EXPECT_FALSE(m_plugin->FindMarket(5, nullptr));
    // Still one catalog of this type: the lookups used the open window and made no second catalog
    // beside it.
    EXPECT_EQ(m_plugin->CountOfType(2), 1);
}

TEST_F(CatalogCachePeer, FirmsHeldByAnotherClassGiveTheOneEmptyMap)
{
    auto other = std::make_unique<OtherFirmsCatalog>(m_plugin->Info());
    m_plugin->AddCatalog(other.get());
    // The table is already held, so no second catalog is made for it. The holder is of another
    // class, so the answer is null, and callers of this getter must be ready for that.
    EXPECT_EQ(m_plugin->GetFirmsCatalog(), nullptr);
    const korrin::FirmsMap& first = m_plugin->GetFirmsMap();
    const korrin::FirmsMap& second = m_plugin->GetFirmsMap();
    EXPECT_TRUE(first.empty());
    // The map is returned by reference even without a catalog, so the empty one has to outlive the
    // call. The same address twice shows that it is one lasting object and not a temporary.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(g_tables.Asked("FIRMS"), 0);
    m_plugin->RemoveCatalog(other.get());
}

TEST_F(CatalogCachePeer, FindUserGivesThePlaceholderAndNullForIdsUpToZero)
{
    // The placeholder has an identifier of its own and is compared by address. Zero and negative
    // identifiers give null, and so does 1001, because the peer's page of users is empty.
    const std::pair<int, const Mivo::CInfoUser*> cases[] = {
        {2147482647, &CCatalogMivoUsers::Placeholder()}, {0, nullptr}, {-5, nullptr}, {1001, nullptr}};
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(m_plugin->FindUser(id, false), expected) << id;
    EXPECT_EQ(CCatalogMivoUsers::Placeholder().UserId, 2147482647);
    // One users catalog, loaded by its own page request when made.
    EXPECT_EQ(m_plugin->CountOfType(9), 1);
    EXPECT_EQ(g_tables.Asked("MIVO.USERS"), 1);
    ASSERT_NE(m_plugin->GetUsersCatalog(1), nullptr);
    EXPECT_TRUE(m_plugin->GetUsersCatalog(1)->IsDataLoaded());
}

TEST_F(CatalogCachePeer, UserExtraInfoIsReadThroughACatalogOfTheCall)
{
    // The length of the list is taken first and compared after the read: the catalog used for the
    // call must not stay among the listed ones.
    const std::size_t listed = m_plugin->Catalogs().size();
    CInfoUserExtra record;
    record.m_email = "untouched";
    // A negative user or a null record is refused before anything is sent, and the caller's record
    // keeps its content.
    EXPECT_FALSE(m_plugin->GetUserExtraInfo(-1, &record));
    EXPECT_FALSE(m_plugin->GetUserExtraInfo(1001, nullptr));
    EXPECT_EQ(g_tables.Asked("USER_EI"), 0);
    EXPECT_EQ(record.m_email, "untouched");

    CAlert first;
    first << 1001 << "+1 555"
          << "+1 556"
          << "one@example.org";
    CAlert second;
    second << 1001 << ""
           << ""
           << "two@example.org";
    g_tables.SetRows("USER_EI", {Bytes(first), Bytes(second)});
    ASSERT_TRUE(m_plugin->GetUserExtraInfo(1001, &record));
    EXPECT_EQ(record.m_userId, 1001);
    EXPECT_EQ(record.m_email, "one@example.org");
    EXPECT_EQ(m_plugin->Catalogs().size(), listed);

    // No rows is still a good reply: the call succeeds and the record is reset to identifier -1
    // and empty texts. This differs from the refused arguments above, which leave the record as it
    // was.
    g_tables.SetRows("USER_EI", {});
    ASSERT_TRUE(m_plugin->GetUserExtraInfo(1002, &record)) << "a user without a row has an empty record";
    EXPECT_EQ(record.m_userId, -1);
    EXPECT_EQ(record.m_email, "");
    {
        std::lock_guard<std::mutex> guard(g_tables.lock);
        EXPECT_EQ(g_tables.filters.back(), "USER_EI:USER");
    }
}

TEST_F(CatalogCachePeer, FirstFailingReadOfTheAuthoritiesIsReportedAndDropped)
{
    // With the plug-in told that it is disconnected the read fails before a command goes out,
    // which is why the peer's count stays 0 below.
    m_plugin->OnDisconnect();
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Couldn't read data from server!");
    EXPECT_EQ(m_plugin->GetAuthorityValidityCatalog(false), nullptr);
    // The catalog made for this call is not kept after its first read fails, so the list holds no
    // empty one that a later call would take for loaded.
    EXPECT_EQ(m_plugin->CountOfType(CCatalogAuthorityValidity::CATALOG_TYPE), 0);
    EXPECT_EQ(g_tables.commands, 0);
}

TEST_F(CatalogCachePeer, OpenAuthoritiesCatalogIsAnsweredAndReadAgainOnReload)
{
    CCatalogAuthorityValidity* catalog = m_plugin->GetAuthorityValidityCatalog(false);
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(g_tables.commands, 1);
    EXPECT_EQ(m_plugin->GetAuthorityValidityCatalog(false), catalog);
    EXPECT_EQ(g_tables.commands, 1) << "without reload nothing is sent";
    EXPECT_EQ(m_plugin->GetAuthorityValidityCatalog(true), catalog);
    EXPECT_EQ(g_tables.commands, 2);

    m_plugin->OnDisconnect();
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Couldn't read data from server!");
    // A failing reload differs from a failing first read: the user sees the same message, but the
    // catalog that was already open stays listed and is returned.
    EXPECT_EQ(m_plugin->GetAuthorityValidityCatalog(true), catalog);
    EXPECT_EQ(m_plugin->CountOfType(CCatalogAuthorityValidity::CATALOG_TYPE), 1);
}

TEST_F(CatalogCachePeer, SettingsPagesFollowRight150)
{
    struct Case
    {
        const char* right;
        std::vector<std::string> titles;
    };
    const Case cases[] = {{"150=1", {"Power of attorney validity period", "Cryptoproviders"}},
                          {"150=0", {"Cryptoproviders"}}};
    // Static, so that the maker below can use it without capturing anything. It outlives a round
    // of the loop, hence the clear before each call.
    static std::vector<int> made;
    korrin::SetSettingsPageMaker([](korrin::Services&, HWND, int text, DLGSETTINGS_PARAMS&) { made.push_back(text); });
    for (const Case& c : cases)
    {
        // Every module right, so that only right 150 decides.
        std::vector<std::string> rights{c.right};
        for (int module = 1; module <= 11; ++module)
            rights.push_back(std::to_string(module) + "=1");
        g_tables.SetRows("MY_ROLE", rights);
        // The rights sit in one shared object and not in the plug-in, so they must be requested
        // again in each round before the peer's new rows count.
        MyRolePerms::Instance().RequestServer();
        made.clear();
        DLGSETTINGS_PARAMS* pages = nullptr;
        unsigned count = 0;
        EXPECT_EQ(m_plugin->GetDlgSettingsParams(nullptr, &pages, &count), 1) << c.right;
        ASSERT_EQ(count, c.titles.size()) << c.right;
        for (unsigned i = 0; i < count; ++i)
        {
            EXPECT_EQ(std::string(pages[i].title), c.titles[i]) << c.right;
            EXPECT_EQ(pages[i].flags, -65536);
        }
        // The maker ran once for each page handed out, so a page that the right withholds is not
        // made either.
        EXPECT_EQ(made.size(), count);
    }
    // The maker is set for the whole program and not for this plug-in, so it is taken back before
    // other tests run.
    korrin::SetSettingsPageMaker(nullptr);
    unsigned count = 0;
    EXPECT_EQ(m_plugin->GetDlgSettingsParams(nullptr, nullptr, &count), 0);
}

TEST_F(CatalogCachePeer, ExportDialogIsOnePerKind)
{
    CDlgExportData* codes = m_plugin->GetExportDataDialog(0);
    CDlgExportData* news = m_plugin->GetExportDataDialog(1);
    ASSERT_NE(codes, nullptr);
    ASSERT_NE(news, nullptr);
    EXPECT_NE(codes, news);
    // Asking for a kind again gives the same dialog, while the two kinds have separate ones.
    EXPECT_EQ(m_plugin->GetExportDataDialog(0), codes);
    EXPECT_EQ(codes->GetKind(), 0);
    EXPECT_EQ(news->GetKind(), 1);
}

TEST_F(CatalogCachePeer, ServicesAnswerOnlyListedCatalogsAndDialogs)
{
    auto listed = std::make_unique<CCatalogFirms>(m_plugin->Info(), false);
    auto unlisted = std::make_unique<CCatalogFirms>(m_plugin->Info(), false);
    m_plugin->AddCatalog(listed.get());
    void* data = nullptr;
    int size = 0;
    // The unlisted catalog is a real one of the same class and table. Being on the plug-in's list
    // is what decides, and the caller's pointer stays null on refusal.
    EXPECT_EQ(m_plugin->GetCatalogData(unlisted.get(), &data, &size), 0);
    EXPECT_EQ(data, nullptr);
    // No object lives at this address, so the dialog has to be looked up by comparing pointers,
    // without reading through the one given.
    EXPECT_EQ(m_plugin->GetDialogData(reinterpret_cast<void*>(0x10), &data, &size), 0);
    m_plugin->RemoveCatalog(listed.get());
}

TEST_F(CatalogCachePeer, UserModulesComeFromTheThreeTables)
{
    auto row = [](auto... fields)
    {
        CAlert alert;
        (alert << ... << fields);
        return Bytes(alert);
    };
    g_tables.SetRows("PLUGINS", {row(3001, 5, 0, std::string("Plugin five"), std::string("")),
                                 row(1905, 1072, 0, std::string("Application"), std::string("The application"))});
    g_tables.SetRows("PLUGIN_PERMS",
                     {row(5, 3001, 11, std::string("Reading")), row(99, 3001, 12, std::string("Lost"))});
    // Traced for user 1001: the row with 0 in its fourth field gives module 5 its own value 1, and
    // the row with 13 adds permission 13, which PLUGIN_PERMS does not name. Permission 11 comes
    // from PLUGIN_PERMS as "Reading". The row for module 99 there matches no module and adds none.
    g_tables.SetRows("USER_PP", {row(1001, 5, 3001, 0, 1), row(1001, 5, 3001, 13, 1), row(1001, 1072, 1905, 0, 1)});
    const std::size_t listed = m_plugin->Catalogs().size();
    korrin::ModulesSet modules;
    korrin::ModulesSet particular;
    ASSERT_TRUE(m_plugin->GetUserMivoModules(1001, &modules, &particular));
    EXPECT_EQ(m_plugin->Catalogs().size(), listed);
    ASSERT_EQ(modules.size(), 2u);
    // Both modules are counted in the first set, while 1072 alone appears in the second.
    ASSERT_EQ(particular.size(), 1u);
    EXPECT_EQ(particular.begin()->m_moduleId, 1072);
    EXPECT_EQ(particular.begin()->m_value, 1);
    for (const CInfoMivoModule& module : modules)
    {
        if (module.m_moduleId != 5)
            continue;
        EXPECT_EQ(module.m_userId, 1001);
        EXPECT_EQ(module.m_value, 1);
        ASSERT_EQ(module.m_perms.size(), 2u) << "a permission the list did not name is made, without a name";
        EXPECT_EQ(module.m_perms.at(11).m_desc, "Reading");
        EXPECT_EQ(module.m_perms.at(13).m_desc, "");
        EXPECT_EQ(module.m_perms.at(13).m_value, 1);
    }
    EXPECT_FALSE(m_plugin->GetUserMivoModules(1001, nullptr, nullptr));
    {
        std::lock_guard<std::mutex> guard(g_tables.lock);
        // The first two tables still answer well, so the call gets as far as the user's own rows
        // before it fails.
        g_tables.failing.insert("USER_PP");
    }
    EXPECT_FALSE(m_plugin->GetUserMivoModules(1001, &modules, nullptr)) << "the chain broke off at its last step";
}

TEST_F(CatalogCachePeer, WebLoginIsCheckedAgainstOtherUsersIgnoringCase)
{
    CAlert other;
    // The row belongs to user 1002, while the calls below ask for 1001, so the login in it is
    // someone else's. The casts choose the width in which each number is written, and a plain 0
    // would go out as an int.
    other << 1002 << "Ann"
          << ""
          << "Other"
          << "Shared.Login" << 1 << 0 << "2024-01-01 00:00:00" << 0 << 0 << static_cast<short>(0)
          << static_cast<unsigned short>(0) << static_cast<unsigned short>(0) << static_cast<unsigned short>(0)
          << static_cast<unsigned short>(0) << static_cast<unsigned short>(0);
    struct Case
    {
        std::vector<std::string> rows;
        const char* login;
        bool answer;
    };
    // Traced: "shared.login" equals the other user's "Shared.Login" but for letter case, so it is
    // refused. A login nobody has is accepted. With a null login there is nothing to compare, so
    // the same row no longer leads to a refusal.
    const Case cases[] = {{{Bytes(other)}, "shared.login", false},
                          {{}, "free.login", true},
                          {{Bytes(other)}, nullptr, true},
                          {{}, "", true}};
    for (const Case& c : cases)
    {
        g_tables.SetRows("RSA_SECUR_NAME", c.rows);
        CInfoRsaSecurName record;
        EXPECT_EQ(m_plugin->GetRsaSecurName(1001, &record, c.login), c.answer) << (c.login ? c.login : "(none)");
        // The record is filled from the reply whatever the answer about the login is: in the first
        // case the call returns false and the name is still there.
        EXPECT_EQ(record.m_rsaUserName, c.rows.empty() ? "" : "Shared.Login");
    }
    {
        std::lock_guard<std::mutex> guard(g_tables.lock);
        EXPECT_EQ(g_tables.filters.back(), "RSA_SECUR_NAME:USERKIND");
        g_tables.failing.insert("RSA_SECUR_NAME");
    }
    EXPECT_FALSE(m_plugin->GetRsaSecurName(1001, nullptr, "x")) << "no reply";
}

TEST_F(CatalogCachePeer, ProductKeysOfOnePersonOrOfAll)
{
    CAlert key;
    key << 1001 << 40 << "Ann"
        << ""
        << "Key" << 7 << "Org" << 55 << "AB12" << 'n' << 256 << "2024-01-01 00:00:00"
        << "KEYTEXT" << 'n' << ""
        << "";
    g_tables.SetRows("RSA_KEY", {Bytes(key)});
    korrin::RsaKeysMap keys;
    EXPECT_TRUE(m_plugin->GetRsaKeys(40, &keys));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.at(55).m_personId, 40);
    EXPECT_EQ(keys.at(55).m_rsaKeyId, "AB12");
    // The map may be null: the request is sent and its success reported all the same.
    EXPECT_TRUE(m_plugin->GetRsaKeys(-1, nullptr));
    // Taken after the calls and not before: the answer needs this lock on a worker thread, so
    // holding it during GetRsaKeys would keep the reply from being made.
    std::lock_guard<std::mutex> guard(g_tables.lock);
    ASSERT_GE(g_tables.filters.size(), 2u);
    EXPECT_EQ(g_tables.filters[g_tables.filters.size() - 2], "RSA_KEY:PERSON");
    EXPECT_EQ(g_tables.filters.back(), "RSA_KEY:") << "a negative person asks for every key";
}

TEST_F(CatalogCachePeer, NewsAndOrganisationsAreFoundByTheirKeys)
{
    auto row = [](auto... fields)
    {
        CAlert alert;
        (alert << ... << fields);
        return Bytes(alert);
    };
    g_tables.SetRows("NEWS",
                     {row(std::string("RTR"), std::string("Reuters")), row(std::string("IFX"), std::string("Ifx"))});
    // Organisations 11 and 12 share the link 500, and the search by link must give "Eleven", the
    // one with the lower identifier, which is also the earlier row.
    g_tables.SetRows("MIVO.ORGANIZATIONS", {row(10, 501, std::string("Ten"), std::string(""), std::string("")),
                                            row(11, 500, std::string("Eleven"), std::string(""), std::string("")),
                                            row(12, 500, std::string("Twelve"), std::string(""), std::string(""))});
    // Agency codes are compared with letter case, unlike class codes: "rtr" does not find "RTR",
    // and the name in the record stays empty.
    const std::pair<const char*, const char*> news[] = {{"RTR", "Reuters"}, {"IFX", "Ifx"}, {"rtr", nullptr}};
    for (const auto& [code, name] : news)
    {
        CInfoNews agency;
        agency.m_code = code;
        EXPECT_EQ(m_plugin->FindNews(&agency), name != nullptr) << code;
        EXPECT_EQ(agency.m_name, name != nullptr ? name : "") << code;
    }
    EXPECT_FALSE(m_plugin->FindNews(nullptr));

    struct OrgCase
    {
        bool byLink;
        int key;
        const char* name;
    };
    const OrgCase organisations[] = {
        {false, 11, "Eleven"}, {false, 13, nullptr}, {true, 501, "Ten"}, {true, 500, "Eleven"}, {true, 502, nullptr}};
    for (const OrgCase& c : organisations)
    {
        // The record is both question and answer: the conditional picks the field that carries the
        // key, and the search fills in the rest.
        Mivo::CInfoOrg organisation;
        (c.byLink ? organisation.OrgCode : organisation.OrgId) = c.key;
        const bool found =
            c.byLink ? m_plugin->FindOrganizationByLink(&organisation) : m_plugin->FindOrganization(&organisation);
        EXPECT_EQ(found, c.name != nullptr) << c.key;
        EXPECT_EQ(organisation.OrgName, c.name != nullptr ? c.name : "") << c.key;
    }
    EXPECT_FALSE(m_plugin->FindOrganization(nullptr));

    korrin::NewsMap copy{{"OLD", CInfoNews()}};
    CCatalogMivoNews* catalog = m_plugin->GetNewsCatalog(&copy);
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.count("OLD"), 0u);
    // The lookups and the copying getter all used one load per table.
    EXPECT_EQ(g_tables.Asked("NEWS"), 1);
    EXPECT_EQ(g_tables.Asked("MIVO.ORGANIZATIONS"), 1);
}

// The features reach the cache through the plug-in's services: a shared
// catalog by its table name, the same one the plug-in's own getter gives.
TEST_F(CatalogCachePeer, TheServicesGiveTheSharedCatalogsByTheirTables)
{
    g_tables.SetRows("FIRMS", {FirmRow(3, "Third")});
    korrin::Services& services = *m_plugin;
    ICatalog* firms = services.SharedCatalog(CCatalogFirms::TABLE_NAME);
    ASSERT_NE(firms, nullptr);
    // The service call comes first and makes the catalog. The plug-in's getter must then find that
    // same object, so the order here decides which of the two sends the request.
    EXPECT_EQ(firms, m_plugin->GetFirmsCatalog());
    EXPECT_EQ(g_tables.Asked("FIRMS"), 1) << "asked once, by the first of the two";
    EXPECT_EQ(services.SharedCatalog(CCatalogMivoOrganization::TABLE_NAME), m_plugin->GetOrganizationsCatalog());
    for (const char* table : {"firms", "FIRMS ", "NO_SUCH_TABLE", ""})
        EXPECT_EQ(services.SharedCatalog(table), nullptr) << '"' << table << '"';

    // The organisations are handed out as a copy, the map emptied first.
    korrin::OrganizationsMap organizations{{7, Mivo::CInfoOrg(7)}};
    // No rows were set for this table, so the copy is empty, and entry 7 is gone because the map
    // was emptied and not merely added to.
    services.CopyOrganizations(&organizations);
    EXPECT_TRUE(organizations.empty());

    // Found by the global info the plug-in gives, and registered with it.
    EXPECT_EQ(korrin::ServicesOf(m_plugin->Info()), &services);
    EXPECT_EQ(korrin::ServicesOf(nullptr), nullptr);
    // The registered plug-in is remembered and put back below, because this fixture's plug-in is
    // deleted in TearDown and the global pointer would be left dangling.
    CPluginMivo* before = ThePlugin();
    SetThePlugin(m_plugin.get());
    EXPECT_EQ(korrin::TheServices(), &services);
    SetThePlugin(before);
    EXPECT_EQ(korrin::TheServices(), static_cast<korrin::Services*>(before));
}

// A feature asks for a shared catalog as its class (SharedCatalogOf): the
// one the plug-in's getter gives, and null where another class holds the
// table, which the open-catalog look-up finds without making one.
TEST_F(CatalogCachePeer, TheServicesGiveTheSharedCatalogsAsTheirClasses)
{
    g_tables.SetRows("SECCLASSES", {ClassRow(7, "ABC", "n")});
    korrin::Services& services = *m_plugin;
    // Looking up an open catalog and asking for a shared one differ: the first gives null while
    // nobody has opened the table, the second makes and loads the catalog, after which the look-up
    // finds it too.
    EXPECT_EQ(services.FindCatalogByTable(CCatalogMivoClass::TABLE_NAME), nullptr);
    EXPECT_EQ(g_tables.Asked("SECCLASSES"), 0) << "the look-up makes no catalog";
    CCatalogMivoClass* classes = korrin::SharedCatalogOf<CCatalogMivoClass>(&services);
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(classes, m_plugin->GetSecClassesCatalog());
    EXPECT_EQ(services.FindCatalogByTable(CCatalogMivoClass::TABLE_NAME), classes);
    EXPECT_EQ(g_tables.Asked("SECCLASSES"), 1);
    EXPECT_EQ(korrin::SharedCatalogOf<CCatalogMivoClass>(nullptr), nullptr);

    auto other = std::make_unique<OtherFirmsCatalog>(m_plugin->Info());
    m_plugin->AddCatalog(other.get());
    // The table is held by another class, so the typed request gives null, while the look-up by
    // name in the next line still returns the holder. Neither sends a request.
    EXPECT_EQ(korrin::SharedCatalogOf<CCatalogFirms>(&services), nullptr);
    EXPECT_EQ(services.FindCatalogByTable(CCatalogFirms::TABLE_NAME), other.get());
    EXPECT_EQ(g_tables.Asked("FIRMS"), 0);
    m_plugin->RemoveCatalog(other.get());

    // The client core's plug-in base is the plug-in itself.
    EXPECT_EQ(&services.PluginBase(), static_cast<CPluginZNT*>(m_plugin.get()));
}
