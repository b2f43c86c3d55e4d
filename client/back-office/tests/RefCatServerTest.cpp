// The reference catalogs against the real server: refcat_server_test.sh
// starts hestor on a database of the throwaway cluster, runs these one phase
// at a time (REFCAT_SERVER_PHASE) and checks PostgreSQL between the phases.
// Elsewhere they are skipped.
#include "KorrinTestSupport.h"

#include "CatalogConnRestrict.h"
#include "CatalogMivoClass.h"
#include "CatalogMivoMarket.h"
#include "CatalogMivoNews.h"
#include "CatalogMivoOrganization.h"
#include "CatalogMivoPersons.h"
#include "CatalogVENDLE.h"

#include "velcore/PluginDescriptors.h"

#include "ServerTestSupport.h"

#include "CatalogTemplateTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using korrin_test::PushedAlerts;
using server_test::Env;
using win32ui::testing::ExpectMessageBox;

namespace
{
// Each test plays the program's part: a save sends its request to the server, PushedAlerts keeps
// the reply, and DeliverReplyOf hands it to the plug-in. A catalog therefore shows the result of a
// save only after that delivery.
class RefCatServer : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        // GTEST_SKIP leaves SetUp at once. The test body is then not run, but TearDown still is,
        // so it has to cope with a null m_host and an empty m_catalogs. The base SetUp has already
        // run by here, which pairs it with the base TearDown.
        if (Env("REFCAT_SERVER_PHASE").empty())
            GTEST_SKIP() << "runs under refcat_server_test.sh";
        ASSERT_TRUE(server_test::ConnectToServer());
        PushedAlerts::Install();
        // Must come before CreateWindowExA, which fails for a class name that is not yet
        // registered.
        template_test::RegisterWindowClasses();
        m_host = CreateWindowExA(0, "TemplateTestHost", template_test::HOST_TITLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                 0, 900, 600, nullptr, nullptr, korrin_test::TestModule(), nullptr);
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = korrin_test::RecordingProgram();
        _MODULE module;
        module.programHandle = 12;
        module.firstWindow = m_host;
        module.secondWindow = m_host;
        m_names.SetInternalDBName("MIVO");
        m_plugin.Init(&out, &program, &module, &m_names, true);
        m_plugin.OnConnect();
        m_info = m_plugin.GetPluginGlobalInfo();
    }

    void TearDown() override
    {
        // The plug-in keeps the raw pointers given to AddCatalog and deletes the catalogs still in
        // its list, so each one is taken out before m_catalogs deletes it. In the other order it
        // would be left with dangling pointers.
        for (auto& catalog : m_catalogs)
            m_plugin.RemoveCatalog(catalog.get());
        m_catalogs.clear();
        // The same condition as the skip in SetUp: a skipped run installed no recorder and opened
        // no connection, so it has none to undo.
        if (!Env("REFCAT_SERVER_PHASE").empty())
        {
            PushedAlerts::Uninstall();
            MA_Destroy();
        }
        if (m_host != nullptr)
            DestroyWindow(m_host);
        KorrinModelTest::TearDown();
    }

    // The match is exact and case-sensitive. A phase name that no test knows makes all of them
    // skip instead of fail.
    bool Phase(const char* name) const { return Env("REFCAT_SERVER_PHASE") == name; }

    // The fixture owns the catalog and the plug-in holds only a raw pointer. The returned
    // reference stays valid until TearDown, even when later calls make m_catalogs grow, because
    // only the owning pointers move. ReferenceInsertsTakeTheServersKeys relies on this when it
    // reads orgs after making persons.
    template <class Catalog>
    Catalog& Make()
    {
        auto catalog = std::make_unique<Catalog>(m_info, false);
        Catalog& made = *catalog;
        m_plugin.AddCatalog(catalog.get());
        m_catalogs.push_back(std::unique_ptr<ICatalog>(catalog.release()));
        return made;
    }

    bool Show(CCatalog& catalog)
    {
        _SHOW_CATALOG_PARAMS params;
        params.parent = m_host;
        params.title = template_test::HOST_TITLE;
        return catalog.ShowWndCatalog(&params, nullptr);
    }

    // The server's reply of the one request sent, handed to the plug-in as
    // the program does.
    void DeliverReplyOf(const std::string& function)
    {
        // A failed assertion here leaves only this helper; the calling test is marked failed but
        // carries on with its next line. Callers that then dereference a found record need their
        // own check first.
        std::vector<std::string> replies = PushedAlerts::TakeReplyOf(function);
        ASSERT_FALSE(replies.empty()) << "no reply of " << function;
        for (std::string& reply : replies)
            m_plugin.ParseAlert(reply.data(), static_cast<int>(reply.size()), nullptr);
    }

    korrin_test::TestMivo m_plugin;
    CZntPluginNameInfo m_names;
    CGlobalInfo* m_info = nullptr;
    HWND m_host = nullptr;
    std::vector<std::unique_ptr<ICatalog>> m_catalogs;
};

// The name is always "Gate", the same text that the hand-built rows carry in their fourth field
// and that the delete question quotes.
CInfoRestrictVENDLE Limit(int server, int maximum)
{
    CInfoRestrictVENDLE limit(server);
    limit.m_maxConnection = maximum;
    Mivo::SetFixedText(limit.m_name.LastName, std::string("Gate"));
    return limit;
}
} // namespace

// The phases build on each other through the database: the first stores limit 15 with maximum 3,
// the second raises it to 5, the third deletes it. The catalog object is new in each phase, so the
// later two first feed it the row as the phase before left it.
TEST_F(RefCatServer, ConnectionLimits)
{
    auto& limits = Make<CCatalogConnRestrictVENDLE>();
    ASSERT_TRUE(Show(limits));
    if (Phase("limit-insert"))
    {
        const CInfoRestrictVENDLE limit = Limit(15, 3);
        limits.DlgOnSave(&limit, true);
        DeliverReplyOf("InsertIntoTable");
        ASSERT_NE(limits.FindById(15), nullptr);
        EXPECT_EQ(limits.FindById(15)->m_maxConnection, 3);
        EXPECT_TRUE(limits.GetTable()->IsObjectInTable(limits.FindById(15))) << "the row is in the list";
    }
    else if (Phase("limit-update"))
    {
        // The catalog holds the limit as its list showed it.
        CAlert rows;
        CAlert row;
        // The maximum is 3 here, the value stored by the insert phase, so finding 5 after the
        // update proves that the reply was applied.
        row << 15 << std::string() << std::string() << std::string("Gate") << 3;
        rows << row;
        CAlert reply(rows.get_data(), rows.get_size());
        // The last argument is the number of rows in the reply and must agree with what was put
        // into it, here one.
        ASSERT_TRUE(limits.OnGetTableReply(limits.GetCatalogReqInfo(), reply, 1));
        const CInfoRestrictVENDLE limit = Limit(15, 5);
        limits.DlgOnSave(&limit, false);
        DeliverReplyOf("UpdateTable");
        EXPECT_EQ(limits.FindById(15)->m_maxConnection, 5);
    }
    else if (Phase("limit-delete"))
    {
        CAlert rows;
        CAlert row;
        row << 15 << std::string() << std::string() << std::string("Gate") << 5;
        rows << row;
        CAlert reply(rows.get_data(), rows.get_size());
        ASSERT_TRUE(limits.OnGetTableReply(limits.GetCatalogReqInfo(), reply, 1));
        // The list has to hold the row before it can be selected, and OnRowDelete works on the
        // selection.
        limits.Fill();
        limits.GetTable()->SetSelectedObject(limits.FindById(15), 1);
        // The answer is queued before the call because the question is asked inside OnRowDelete.
        // Only Yes lets the request go out, and without it DeliverReplyOf would find no reply.
        ExpectMessageBox(IDYES, "Attention!", "Do you really want remove the limit on \"Gate\"?");
        limits.OnRowDelete();
        DeliverReplyOf("DeleteFromTable");
        EXPECT_EQ(limits.FindById(15), nullptr);
    }
    else
        GTEST_SKIP() << "another phase";
}

TEST_F(RefCatServer, ClassCreatedFromASourceClass)
{
    const bool allowed = Phase("class-copy");
    if (!allowed && !Phase("class-copy-refused"))
        GTEST_SKIP() << "another phase";
    auto& classes = Make<CCatalogMivoClass>();
    ASSERT_TRUE(Show(classes));
    // No DeliverReplyOf follows, so this query has to fill the catalog before it returns; the
    // lookups below depend on it.
    ASSERT_TRUE(m_info->QueryCatalog(classes.GetCatalogReqInfo(), true, nullptr, 1));
    // A missing class comes back as a record with identifier -1, not as a null pointer. The code
    // is stored as "SRC", as the message below shows, so finding it as "src" also checks that the
    // lookup ignores case.
    ASSERT_NE(classes.FindClassByCode("src").m_id, -1) << "the seeded source class";
    const int source = classes.FindClassByCode("SRC").m_id;
    // Set before the save, since it is what turns a plain insert into one that also copies the
    // rights of the source class.
    classes.SetRightsCopySource(source);
    CInfoSecClassInternal created;
    created.m_id = korrin::EMPTY_ROW_ID;
    created.m_code = "DST";
    created.m_info = "Copied";
    created.m_marketId = -1;
    if (allowed)
        ExpectMessageBox(IDOK, "Information",
                         "Copying user rights from class [SRC] to class [DST] completed successfully");
    else
        ExpectMessageBox(IDOK, "Error",
                         "Copying user rights from class [SRC] to class [DST] completed with error "
                         "[Insufficient privileges to copy class]");
    classes.DlgOnSave(&created, true);
    DeliverReplyOf("InsertIntoTable");
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    // Stored under the server's identifier; a refused copy stores nothing.
    EXPECT_EQ(classes.FindClassByCode("DST").m_id != -1, allowed);
    // The class's calendar links and a calendar's use, asked while waiting:
    // the seeded source has none, and no class uses calendar 999.
    Mivo::Links links;
    // A dummy entry goes in first. If Saved is empty afterwards, the request really cleared it and
    // did not merely leave an untouched list.
    links.Saved.emplace_back();
    EXPECT_TRUE(classes.RequestClassLinks(links, source));
    EXPECT_TRUE(links.Saved.empty());
    EXPECT_FALSE(classes.IsCalendarLinked(999));
    // The new class was saved under the placeholder identifier, and no record may remain under
    // that key.
    EXPECT_EQ(classes.GetRecords().count(korrin::EMPTY_ROW_ID), 0u);
}

TEST_F(RefCatServer, DisablingTheOnlyUsedClassOfAGroup)
{
    if (!Phase("class-disable"))
        GTEST_SKIP() << "another phase";
    auto& classes = Make<CCatalogMivoClass>();
    ASSERT_TRUE(Show(classes));
    ASSERT_TRUE(m_info->QueryCatalog(classes.GetCatalogReqInfo(), true, nullptr, 1));
    const CInfoSecClassInternal* only = classes.FindById(31);
    ASSERT_NE(only, nullptr);
    // The change is made on a copy, so the catalog still holds class 31 as enabled when it
    // receives the save.
    CInfoSecClassInternal disabled = *only;
    disabled.m_disabled = "y";
    const char* question =
        "Selecting the Disabled check box for this class will delete the class group G1 because it has no other used "
        "classes.";
    // Cancel comes first and the same save is then repeated. The question has to appear again, so
    // the cancelled save must not have marked the class as disabled.
    ExpectMessageBox(IDCANCEL, "Attention!", question);
    classes.DlgOnSave(&disabled, false);
    // OK: the class update goes out; its reply removes the class from G1,
    // which it leaves without a used class: G1 is deleted.
    ExpectMessageBox(IDOK, "Attention!", question);
    classes.DlgOnSave(&disabled, false);
    DeliverReplyOf("UpdateTable");
    // Zero means that both queued answers were used, so the question was asked once for each save.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(classes.FindById(31)->m_disabled, "y");
}

TEST_F(RefCatServer, ServerManagementReplacesTheServers)
{
    if (!Phase("vendle-replace"))
        GTEST_SKIP() << "another phase";
    auto& vendle = Make<CCatalogVENDLE>();
    Mivo::CInfoVendle admin(4040);
    admin.Servers[7].ServerId = 7;
    admin.Servers[7].Perms = 1;
    admin.Servers[3].ServerId = 3;
    admin.Servers[3].Perms = 2;
    vendle.DlgOnSave(&admin, false);
    DeliverReplyOf("ReplaceTable");
    // This catalog was neither shown nor queried, so the record can only come from the delivered
    // reply. Server 7 was entered before 3, yet the text reads "3, 7": the order follows the
    // identifiers, not the entry.
    ASSERT_NE(vendle.FindById(4040), nullptr);
    EXPECT_EQ(CCatalogVENDLE::ServerIdsText(vendle.FindById(4040)), "3, 7");
}

TEST_F(RefCatServer, ReferenceInsertsTakeTheServersKeys)
{
    if (!Phase("reference-inserts"))
        GTEST_SKIP() << "another phase";
    auto& markets = Make<CCatalogMivoMarket>();
    CInfoMarket market(korrin::EMPTY_ROW_ID);
    market.m_name = "Bonds";
    markets.DlgOnSave(&market, true);
    DeliverReplyOf("InsertIntoTable");
    ASSERT_EQ(markets.GetRecords().size(), 1u);
    // The key in the map and the identifier inside the record must both have been replaced by the
    // server's; a record filed under one and carrying the other would fail the next check.
    EXPECT_NE(markets.GetRecords().begin()->first, korrin::EMPTY_ROW_ID);
    EXPECT_EQ(markets.GetRecords().begin()->second.m_id, markets.GetRecords().begin()->first);

    // The server keeps organisation codes unique (the reader's test holds
    // two of one code): the new one is found by its code under the
    // server's identifier.
    auto& orgs = Make<CCatalogMivoOrganization>();
    Mivo::CInfoOrg org(korrin::EMPTY_ROW_ID);
    org.OrgCode = 5;
    org.OrgName = "First";
    orgs.DlgOnSave(&org, true);
    DeliverReplyOf("InsertIntoTable");
    ASSERT_EQ(orgs.GetRecords().size(), 1u);
    ASSERT_NE(orgs.FindByLink(5), nullptr);
    EXPECT_EQ(orgs.FindByLink(5)->OrgId, orgs.GetRecords().begin()->first);
    EXPECT_NE(orgs.FindByLink(5)->OrgId, korrin::EMPTY_ROW_ID);

    // Two new persons: both kept, each under the server's identifier.
    auto& persons = Make<CCatalogMivoPersons>();
    for (const char* last : {"Smith", "Jones"})
    {
        Mivo::CInfoPerson person(korrin::EMPTY_ROW_ID);
        // Uses the identifier the server gave the organisation above, so that insert has to be
        // delivered first.
        person.OrgId = orgs.GetRecords().begin()->first;
        Mivo::SetFixedText(person.Name.LastName, std::string(last));
        persons.DlgOnSave(&person, true);
        DeliverReplyOf("InsertIntoTable");
    }
    // Both persons started with the same placeholder identifier. Had they been filed under it, the
    // second would have replaced the first and the count would be 1.
    ASSERT_EQ(persons.GetRecords().size(), 2u);
    EXPECT_EQ(persons.GetRecords().count(korrin::EMPTY_ROW_ID), 0u);

    // "ab" and "AB" are two agencies; the update names its agency by code.
    auto& news = Make<CCatalogMivoNews>();
    for (const auto& [code, name] : {std::pair<const char*, const char*>{"ab", "Small"}, {"AB", "Capital"}})
    {
        // An agency has no numeric identifier: its code is the key, and here, unlike with the
        // classes, case matters.
        CInfoNews agency;
        agency.m_code = code;
        agency.m_name = name;
        news.DlgOnSave(&agency, true);
        DeliverReplyOf("InsertIntoTable");
    }
    CInfoNews renamed;
    renamed.m_code = "AB";
    renamed.m_name = "Renamed";
    news.DlgOnSave(&renamed, false);
    DeliverReplyOf("UpdateTable");
    // Still two records: the update changed "AB" in place and neither added a third nor merged it
    // with "ab".
    ASSERT_EQ(news.GetRecords().size(), 2u);
    EXPECT_EQ(news.FindById("AB")->m_name, "Renamed");
}
