// The authority updater and the market-client authorities against the real
// server: authority_server_test.sh starts hestor on a database of the
// throwaway cluster with users 1001 (an end date to move, an old authority)
// and 1002 (an old authority), runs these and then checks the rows in
// PostgreSQL; elsewhere they are skipped.
#include "tests/AuthorityTest.h"
#include "common/tests/ServerPhaseTest.h"

#include "ServerTestSupport.h"

#include "Times.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace korrin;
using namespace korrin_test;
using server_test::Env;

namespace
{
// The moved end date the script looks for: noon, so that no reading of the
// time in another zone changes the day.
constexpr SYSTEMTIME MOVED_END = {2030, 6, 0, 14, 12, 0, 0, 0};
constexpr int MISSING_USER = 999999;

// A user card as far as the authorities go: it queries them and reads the
// reply that comes back to it.
class AuthoritiesCard : public CWindowlessCatalog
{
public:
    explicit AuthoritiesCard(CGlobalInfo* globalInfo)
        : m_request(globalInfo->CreateRequest(AUTHORITY_MCP_TYPE)), m_globalInfo(globalInfo)
    {
    }
    IRequestInfo* GetCatalogReqInfo() override { return m_request.get(); }
    bool IsOwnRequest(const IRequestInfo* request) override { return request != nullptr && request->GetFrom() == this; }
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override
    {
        if (!IsOwnRequest(request))
            return false;
        ReadUserMarketClientPerms(count, rows, perms);
        ++replies;
        return true;
    }
    bool Query(int user) { return QueryUserMarketClientPerms(user, this, m_globalInfo); }

    CInfoMarketsClientsPerm perms;
    int replies = 0;

private:
    std::unique_ptr<IRequestInfo> m_request;
    CGlobalInfo* m_globalInfo;
};

class KorrinAuthorityServer : public ServerPhaseTest<KorrinModelTest>
{
protected:
    KorrinAuthorityServer() : ServerPhaseTest("KORRIN_AUTHORITY_PHASE", "authority_server_test.sh") {}

    void AfterLogOn() override
    {
        PushedAlerts::Install();
        plugin = std::make_unique<AuthorityMivo>();
        plugin->StartWithDatabase();
    }

    void BeforeLogOff() override
    {
        PushedAlerts::Uninstall();
        plugin.reset();
    }

    // Hands the pushed replies to the plug-in, as the program does, until
    // one of that function came; answers the functions handed on.
    std::vector<std::string> DeliverUntil(const std::string& function)
    {
        return PushedAlerts::DeliverTo(*plugin, function);
    }
    static bool Has(const std::vector<std::string>& functions, const std::string& function)
    {
        return PushedAlerts::Has(functions, function);
    }

    CGlobalInfo* Info() { return plugin->GetPluginGlobalInfo(); }

    std::unique_ptr<AuthorityMivo> plugin;
};

FILETIME Moved()
{
    return FileTimeOfTicks(static_cast<unsigned long long>(FileTime(MOVED_END).ToInt64()));
}
} // namespace

// A key of user 1001 was saved and its rule moved the end date: the updater
// reads the user, sends the update, and leaves the list; the script finds the
// moved date in dbo.USERS.
TEST_F(KorrinAuthorityServer, AKeyRuleMovesTheEndDateOfTheUser)
{
    auto* updater = new CAuthorityValidityUpdater(1001, Moved(), Info());
    ASSERT_TRUE(updater->Start());
    ASSERT_TRUE(plugin->Lists(updater));

    EXPECT_TRUE(Has(DeliverUntil("GetTable"), "GetTable"));
    EXPECT_FALSE(plugin->Lists(updater));
    const int update = updater->GetUpdateRequestNumber();
    ASSERT_NE(update, 0) << "no update was sent";
    // Its update is awaited: the updater is kept for that reply.
    EXPECT_EQ(plugin->RetiredCount(), 1u);
    EXPECT_NE(plugin->FindRegisteredAlert(update), nullptr);

    EXPECT_TRUE(Has(DeliverUntil("UpdateTable"), "UpdateTable"));
    EXPECT_EQ(plugin->FindRegisteredAlert(update), nullptr);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << win32ui::MessageBoxLog().front().text;

    // The next updater's start deletes the answered one.
    auto* second = new CAuthorityValidityUpdater(MISSING_USER, Moved(), Info());
    ASSERT_TRUE(second->Start());
    EXPECT_EQ(plugin->RetiredCount(), 0u);
    DeliverUntil("GetTable");
}

// A user the server has no row of: the reply holds none, nothing is sent.
TEST_F(KorrinAuthorityServer, AUserWithoutARowSendsNoUpdate)
{
    auto* updater = new CAuthorityValidityUpdater(MISSING_USER, Moved(), Info());
    ASSERT_TRUE(updater->Start());
    EXPECT_TRUE(Has(DeliverUntil("GetTable"), "GetTable"));
    EXPECT_FALSE(plugin->Lists(updater));
    EXPECT_EQ(updater->GetUpdateRequestNumber(), 0);
    EXPECT_TRUE(plugin->PendingNumbers().empty());
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << win32ui::MessageBoxLog().front().text;
}

// User 1001's old authority is replaced by two; user 1002's by none. The
// card's query reads back what the server keeps; the script counts the rows.
TEST_F(KorrinAuthorityServer, ReplacingLeavesExactlyTheGivenAuthorities)
{
    const int market = std::atoi(Env("KORRIN_AUTHORITY_MARKET").c_str());
    CInfoMarketsClientsPerm two;
    two.m_userId = 1001;
    for (const char* code : {"NEW1", "NEW2"})
    {
        CMarketClientPerm perm(market);
        perm.m_clientCode = code;
        perm.m_beginDate = "01.02.2026";
        perm.m_endDate = "31.12.2026";
        two.AddMarketClientPerm(perm);
    }
    EXPECT_TRUE(ReplaceUserMarketClientPerms(two, Info()));
    CInfoMarketsClientsPerm none;
    none.m_userId = 1002;
    EXPECT_TRUE(ReplaceUserMarketClientPerms(none, Info()));
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << win32ui::MessageBoxLog().front().text;
    EXPECT_TRUE(plugin->PendingNumbers().empty());

    auto* card = new AuthoritiesCard(Info());
    plugin->AddCatalog(card);
    ASSERT_TRUE(card->Query(1001));
    DeliverUntil("GetTable");
    ASSERT_EQ(card->replies, 1);
    EXPECT_EQ(card->perms.m_userId, 1001);
    ASSERT_EQ(card->perms.m_clientPerms.size(), 2u);
    std::vector<std::string> codes;
    for (const CMarketClientPerm& perm : card->perms.m_clientPerms)
    {
        codes.push_back(perm.m_clientCode);
        EXPECT_EQ(perm.m_marketId, market);
        EXPECT_EQ(perm.m_beginDate, "01.02.2026");
        EXPECT_EQ(perm.m_endDate, "31.12.2026");
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"NEW1", "NEW2"}));

    // No row left for 1002: the list empties, the record's user stays what
    // it was.
    card->perms.m_userId = 4242;
    ASSERT_TRUE(card->Query(1002));
    DeliverUntil("GetTable");
    ASSERT_EQ(card->replies, 2);
    EXPECT_TRUE(card->perms.m_clientPerms.empty());
    EXPECT_EQ(card->perms.m_userId, 4242);
}
