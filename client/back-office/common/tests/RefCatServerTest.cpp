// The reference catalogs against the real server: refcat_server_test.sh
// starts hestor on a database of the throwaway cluster, runs these one phase
// at a time (REFCAT_SERVER_PHASE) and checks PostgreSQL between the phases;
// two phases run at once as two clients, one process each, that meet
// through the files in $REFCAT_SYNC. Elsewhere they are skipped.
#include "tests/KorrinTestSupport.h"

#include "common/catalogs/CatalogMivoClass.h"
#include "tables/CatalogRows.h"
#include "common/catalogs/CatalogVENDLE.h"

#include "velcore/plugin/PluginDescriptors.h"

#include "ServerTestSupport.h"

#include "tests/CatalogServerSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/RefCatTestSupport.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using korrin_test::PushedAlerts;
using server_test::Env;
using win32ui::testing::ExpectMessageBox;

namespace
{
class RefCatServer : public korrin_test::CatalogServerTest
{
protected:
    RefCatServer() : CatalogServerTest("REFCAT_SERVER_PHASE", "refcat_server_test.sh") {}

    // The server's reply of the one request sent, handed to the plug-in as
    // the program does.
    void DeliverReplyOf(const std::string& function)
    {
        ASSERT_FALSE(PushedAlerts::DeliverTo(m_plugin, function).empty()) << "no reply of " << function;
    }

    // The organisations shown and read, the one of that identifier selected
    // in the list and handed to the panel.
    void ShowSelected(refcat_test::PanelledOrganizations& orgs, int id)
    {
        ASSERT_TRUE(Show(orgs));
        ASSERT_TRUE(m_info->QueryCatalog(orgs.GetCatalogReqInfo(), true, nullptr, 1));
        orgs.Fill();
        ASSERT_NE(orgs.FindById(id), nullptr);
        orgs.GetTable()->SetSelectedObject(orgs.FindById(id), 1);
        ASSERT_NE(orgs.Panel(), nullptr);
    }
};

CInfoRestrictVENDLE Limit(int server, int maximum)
{
    CInfoRestrictVENDLE limit(server);
    limit.m_maxConnection = maximum;
    Mivo::SetFixedText(limit.m_name.LastName, std::string("Gate"));
    return limit;
}

// The catalog's one-row GetTable reply of the limit of server 15 on "Gate"
// with that maximum, as its list showed it.
bool HoldGateLimit(CCatalogConnRestrictVENDLE& limits, int maximum)
{
    CAlert rows;
    CAlert row;
    row << 15 << std::string() << std::string() << std::string("Gate") << maximum;
    rows << row;
    CAlert reply(rows.get_data(), rows.get_size());
    return limits.OnGetTableReply(limits.GetCatalogReqInfo(), reply, 1);
}
} // namespace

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
        ASSERT_TRUE(HoldGateLimit(limits, 3));
        const CInfoRestrictVENDLE limit = Limit(15, 5);
        limits.DlgOnSave(&limit, false);
        DeliverReplyOf("UpdateTable");
        EXPECT_EQ(limits.FindById(15)->m_maxConnection, 5);
    }
    else if (Phase("limit-delete"))
    {
        ASSERT_TRUE(HoldGateLimit(limits, 5));
        limits.Fill();
        limits.GetTable()->SetSelectedObject(limits.FindById(15), 1);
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
    ASSERT_TRUE(m_info->QueryCatalog(classes.GetCatalogReqInfo(), true, nullptr, 1));
    ASSERT_NE(classes.FindClassByCode("src").m_id, -1) << "the seeded source class";
    const int source = classes.FindClassByCode("SRC").m_id;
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
    links.Saved.emplace_back();
    EXPECT_TRUE(classes.RequestClassLinks(links, source));
    EXPECT_TRUE(links.Saved.empty());
    EXPECT_FALSE(classes.IsCalendarLinked(999));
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
    CInfoSecClassInternal disabled = *only;
    disabled.m_disabled = "y";
    const char* question =
        "Selecting the Disabled check box for this class will delete the class group G1 because it has no other used "
        "classes.";
    ExpectMessageBox(IDCANCEL, "Attention!", question);
    classes.DlgOnSave(&disabled, false);
    // OK: the class update goes out; its reply removes the class from G1,
    // which it leaves without a used class: G1 is deleted.
    ExpectMessageBox(IDOK, "Attention!", question);
    classes.DlgOnSave(&disabled, false);
    DeliverReplyOf("UpdateTable");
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
    ASSERT_NE(orgs.FindFirst(&Mivo::CInfoOrg::OrgCode, 5), nullptr);
    EXPECT_EQ(orgs.FindFirst(&Mivo::CInfoOrg::OrgCode, 5)->OrgId, orgs.GetRecords().begin()->first);
    EXPECT_NE(orgs.FindFirst(&Mivo::CInfoOrg::OrgCode, 5)->OrgId, korrin::EMPTY_ROW_ID);

    // Two new persons: both kept, each under the server's identifier.
    auto& persons = Make<CCatalogMivoPersons>();
    for (const char* last : {"Smith", "Jones"})
    {
        Mivo::CInfoPerson person(korrin::EMPTY_ROW_ID);
        person.OrgId = orgs.GetRecords().begin()->first;
        Mivo::SetFixedText(person.Name.LastName, std::string(last));
        persons.DlgOnSave(&person, true);
        DeliverReplyOf("InsertIntoTable");
    }
    ASSERT_EQ(persons.GetRecords().size(), 2u);
    EXPECT_EQ(persons.GetRecords().count(korrin::EMPTY_ROW_ID), 0u);

    // "ab" and "AB" are two agencies; the update names its agency by code.
    auto& news = Make<CCatalogMivoNews>();
    for (const auto& [code, name] : {std::pair<const char*, const char*>{"ab", "Small"}, {"AB", "Capital"}})
    {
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
    ASSERT_EQ(news.GetRecords().size(), 2u);
    EXPECT_EQ(news.FindById("AB")->m_name, "Renamed");
}

namespace
{
// What refcat_server_test.sh seeds for the market and the two clients: a
// market with one class, a class of another market, and an organisation
// no person belongs to.
constexpr int RENAMED_MARKET = 41;
constexpr int MARKET_CLASS = 33;
constexpr int OTHER_MARKET_CLASS = 34;
constexpr int SHOWN_ORGANIZATION = 51;
constexpr const char* DELETED_ELSEWHERE = "Selected element has been deleted by another application instance.";

// The table, action and key of a pushed change; an empty table for any
// other alert.
struct PushedChange
{
    std::string table;
    int action = 0;
    int key = -1;
};

PushedChange ChangeOf(const std::string& alert)
{
    PushedChange change;
    CAlert header(alert.data(), static_cast<unsigned>(alert.size()));
    std::string target;
    std::string function;
    header >> target >> function;
    if (function != ChangeNotification::FunctionName)
        return change;
    header.ignore(2);
    int kind = 0;
    header >> change.table >> change.action >> kind;
    if (kind == 0)
        header >> change.key;
    return change;
}

bool IsReplyOf(const std::string& alert, const std::string& function)
{
    CAlert header(alert.data(), static_cast<unsigned>(alert.size()));
    std::string target;
    std::string name;
    header >> target >> name;
    return name == function;
}

bool IsDeleteOfTheShownOrganization(const std::string& alert)
{
    const PushedChange change = ChangeOf(alert);
    return change.table == CCatalogMivoOrganization::TABLE_NAME && change.action == ChangeNotification::_DELETE &&
           change.key == SHOWN_ORGANIZATION;
}

// The alerts pushed until one satisfies done, waiting a few bounded rounds.
template <class Done>
std::vector<std::string> PushedUntil(Done done)
{
    std::vector<std::string> pushed;
    for (int round = 0; round < 6 && std::none_of(pushed.begin(), pushed.end(), done); ++round)
        for (std::string& alert : PushedAlerts::TakeUntil([&done](const std::vector<std::string>& alerts)
                                                          { return std::any_of(alerts.begin(), alerts.end(), done); }))
            pushed.push_back(std::move(alert));
    return pushed;
}

std::size_t ListedRows(CCatalog& catalog)
{
    HWND list = catalog.GetTable() != nullptr ? catalog.GetTable()->GetListWnd() : nullptr;
    return list != nullptr ? static_cast<std::size_t>(GetNRows(list) - GetNFixedRows(list)) : 0;
}

std::vector<std::string> BoxTexts()
{
    std::vector<std::string> texts;
    for (const win32ui::MessageBoxRecord& box : win32ui::MessageBoxLog())
        texts.push_back(box.text);
    return texts;
}
} // namespace

TEST_F(RefCatServer, MarketRenameReachesTheHeldClasses)
{
    if (!Phase("market-rename"))
        GTEST_SKIP() << "another phase";
    auto& markets = Make<CCatalogMivoMarket>();
    auto& classes = Make<CCatalogMivoClass>();
    ASSERT_TRUE(Show(classes));
    ASSERT_TRUE(m_info->QueryCatalog(markets.GetCatalogReqInfo(), true, nullptr, 1));
    ASSERT_TRUE(m_info->QueryCatalog(classes.GetCatalogReqInfo(), true, nullptr, 1));
    ASSERT_NE(markets.FindById(RENAMED_MARKET), nullptr);
    ASSERT_NE(classes.FindById(MARKET_CLASS), nullptr);
    ASSERT_NE(classes.FindById(OTHER_MARKET_CLASS), nullptr);
    EXPECT_EQ(classes.FindById(MARKET_CLASS)->m_marketName, "Old market");

    CInfoMarket renamed = *markets.FindById(RENAMED_MARKET);
    renamed.m_name = "Renamed market";
    markets.DlgOnSave(&renamed, false);
    DeliverReplyOf("UpdateTable");
    EXPECT_EQ(markets.FindById(RENAMED_MARKET)->m_name, "Renamed market");
    EXPECT_EQ(classes.FindById(MARKET_CLASS)->m_marketName, "Renamed market");
    EXPECT_EQ(classes.FindById(OTHER_MARKET_CLASS)->m_marketName, "Other market");
    // The server's own reading of the classes agrees.
    ASSERT_TRUE(m_info->QueryCatalog(classes.GetCatalogReqInfo(), true, nullptr, 1));
    EXPECT_EQ(classes.FindById(MARKET_CLASS)->m_marketName, "Renamed market");
    EXPECT_TRUE(BoxTexts().empty());
}

// The first of two clients: it shows the organisation in the panel and
// holds the classes, says so in $REFCAT_SYNC/ready, and routes what the
// server pushes of the second client's changes (the market renamed, then
// the organisation deleted).
TEST_F(RefCatServer, OrganisationDeletedByAnotherClientEmptiesThePanel)
{
    if (!Phase("watch-elsewhere"))
        GTEST_SKIP() << "the watching client";
    auto& orgs = Make<refcat_test::PanelledOrganizations>();
    ASSERT_NO_FATAL_FAILURE(ShowSelected(orgs, SHOWN_ORGANIZATION));
    orgs.Panel()->handed.clear();
    const std::size_t listed = ListedRows(orgs);
    ASSERT_GE(listed, 1u);
    auto& classes = Make<CCatalogMivoClass>();
    ASSERT_TRUE(m_info->QueryCatalog(classes.GetCatalogReqInfo(), true, nullptr, 1));
    ASSERT_NE(classes.FindById(MARKET_CLASS), nullptr);
    const std::string heldMarket = classes.FindById(MARKET_CLASS)->m_marketName;
    win32ui::ClearMessageBoxLog();
    PushedAlerts::Clear();
    std::ofstream(std::filesystem::path(Env("REFCAT_SYNC")) / "ready") << "ready\n";

    // The second client renames the market before it deletes: once the
    // deletion is here, a change of the market would be too.
    const std::vector<std::string> pushed = PushedUntil(IsDeleteOfTheShownOrganization);
    ExpectMessageBox(IDOK, "", DELETED_ELSEWHERE);
    int marketChanges = 0;
    int deletions = 0;
    for (const std::string& alert : pushed)
    {
        const PushedChange change = ChangeOf(alert);
        if (change.table.empty())
            continue;
        marketChanges += change.table == CCatalogMivoMarket::TABLE_NAME;
        deletions += IsDeleteOfTheShownOrganization(alert);
        std::string bytes = alert;
        m_plugin.ParseAlert(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    }
    std::printf("market changes %d\n", marketChanges);
    ASSERT_EQ(deletions, 1) << "the second client's deletion";
    EXPECT_EQ(orgs.Panel()->handed, std::vector<std::string>{"<none>"});
    EXPECT_EQ(orgs.FindById(SHOWN_ORGANIZATION), nullptr);
    EXPECT_EQ(ListedRows(orgs), listed - 1);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{DELETED_ELSEWHERE});
    // The server pushes no change of the markets: the classes this client
    // holds keep the market name it read until it reads them again.
    EXPECT_EQ(marketChanges, 0);
    EXPECT_EQ(classes.FindById(MARKET_CLASS)->m_marketName, heldMarket);
}

// The second client: it renames the market, then deletes the organisation
// the first one shows.
TEST_F(RefCatServer, TheSecondClientRenamesAndDeletes)
{
    if (!Phase("change-elsewhere"))
        GTEST_SKIP() << "the changing client";
    auto& markets = Make<CCatalogMivoMarket>();
    ASSERT_TRUE(m_info->QueryCatalog(markets.GetCatalogReqInfo(), true, nullptr, 1));
    ASSERT_NE(markets.FindById(RENAMED_MARKET), nullptr);
    CInfoMarket renamed = *markets.FindById(RENAMED_MARKET);
    renamed.m_name = "Elsewhere market";
    markets.DlgOnSave(&renamed, false);
    DeliverReplyOf("UpdateTable");
    EXPECT_EQ(markets.FindById(RENAMED_MARKET)->m_name, "Elsewhere market");

    auto& orgs = Make<refcat_test::PanelledOrganizations>();
    ASSERT_NO_FATAL_FAILURE(ShowSelected(orgs, SHOWN_ORGANIZATION));
    win32ui::ClearMessageBoxLog();
    const std::string question = "Do you really want remove the organization \"Shown org\"?";
    ExpectMessageBox(IDYES, "Attention!", question);
    orgs.OnRowDelete();
    // The reply, then the server's notice of the same deletion, which this
    // client, having deleted it itself, takes without a word.
    std::vector<std::string> pushed =
        PushedUntil([](const std::string& alert) { return IsReplyOf(alert, "DeleteFromTable"); });
    if (std::none_of(pushed.begin(), pushed.end(), IsDeleteOfTheShownOrganization))
        for (std::string& alert : PushedUntil(IsDeleteOfTheShownOrganization))
            pushed.push_back(std::move(alert));
    ASSERT_TRUE(std::any_of(pushed.begin(), pushed.end(),
                            [](const std::string& alert) { return IsReplyOf(alert, "DeleteFromTable"); }));
    for (std::string& alert : pushed)
        m_plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
    EXPECT_EQ(orgs.FindById(SHOWN_ORGANIZATION), nullptr);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{question});
}
