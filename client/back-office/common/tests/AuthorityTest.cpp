// The market-client authorities' reply reader and replacement request, and
// the authority updater's life in the plug-in's catalog list as the reply
// routing drives it (scripted replies; the exchange with the real server is
// AuthorityServerTest.cpp).
#include "tests/AuthorityTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin;
using namespace korrin_test;

namespace
{
// One authority as plain literals, so a single value both builds the input and serves as the
// expectation. The members are bare pointers, so they must point at text that outlives the cases,
// as string literals do.
struct Authority
{
    int market;
    const char* code;
    const char* begin;
    const char* end;
};

// Packs each authority as a nested alert of five fields: user, market, code, begin, end. The user
// travels only inside the rows, so an empty list yields an alert that names no user at all; that
// is why the first reading case below expects 5 to stay and not 77.
CAlert ReplyRows(int user, const std::vector<Authority>& rows)
{
    CAlert alert;
    for (const Authority& a : rows)
    {
        CAlert row;
        row << user << a.market << std::string(a.code) << std::string(a.begin) << std::string(a.end);
        alert << row;
    }
    // Rewinds after the writes, so that the reader under test starts at the first row.
    alert.set_begin();
    return alert;
}

// Builds the client-side record with the user held once on the list and not in each entry, unlike
// the reply rows above. Entries keep the order of the given list, which the replacement test
// relies on.
CInfoMarketsClientsPerm Perms(int user, const std::vector<Authority>& list)
{
    CInfoMarketsClientsPerm perms;
    perms.m_userId = user;
    for (const Authority& a : list)
    {
        CMarketClientPerm perm(a.market);
        perm.m_clientCode = a.code;
        perm.m_beginDate = a.begin;
        perm.m_endDate = a.end;
        perms.AddMarketClientPerm(perm);
    }
    return perms;
}

// Takes the next text field and moves the alert's read position on, hence the non-const reference.
// Two calls on the same alert give two different fields: for a column, first its name and then its
// value.
std::string Text(CAlert& alert)
{
    std::string text;
    alert >> text;
    return text;
}
} // namespace

TEST(KorrinAuthority, ReadingTheReplyReplacesTheList)
{
    struct Case
    {
        const char* name;
        int rowsUser;
        std::vector<Authority> rows;
        int expectedUser;
    };
    const Case cases[] = {
        {"no row empties the list and keeps the user", 77, {}, 5},
        {"two rows in reply order, the user from the rows",
         77,
         {{1, "C1", "01.01.2026", "31.12.2026"}, {2, "C2", "02.02.2026", "03.03.2027"}},
         77},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts from user 5 and one old entry, so leftovers show: with two rows the size must
        // become 2, where appending would give 3.
        CInfoMarketsClientsPerm perms = Perms(5, {{9, "OLD", "01.01.2020", "01.01.2021"}});
        CAlert rows = ReplyRows(c.rowsUser, c.rows);
        ReadUserMarketClientPerms(static_cast<int>(c.rows.size()), rows, perms);
        EXPECT_EQ(perms.m_userId, c.expectedUser);
        // The size check has to stop the test, since the loop below indexes the list by the number
        // of expected rows.
        ASSERT_EQ(perms.m_clientPerms.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
        {
            EXPECT_EQ(perms.m_clientPerms[i].m_marketId, c.rows[i].market);
            EXPECT_EQ(perms.m_clientPerms[i].m_clientCode, c.rows[i].code);
            EXPECT_EQ(perms.m_clientPerms[i].m_beginDate, c.rows[i].begin);
            EXPECT_EQ(perms.m_clientPerms[i].m_endDate, c.rows[i].end);
        }
    }
}

TEST(KorrinAuthority, AMalformedRowThrowsTheAlertError)
{
    // The announced count of 1 matches the one row sent, so the exception can come only from the
    // row itself, which ends after three of its five fields.
    CAlert rows;
    CAlert row;
    row << 5 << 1 << std::string("C1"); // no dates
    rows << row;
    rows.set_begin();
    CInfoMarketsClientsPerm perms;
    EXPECT_THROW(ReadUserMarketClientPerms(1, rows, perms), CAlertException);
    // More rows announced than sent.
    CAlert fewer = ReplyRows(5, {{1, "C1", "01.01.2026", "31.12.2026"}});
    // The single row is complete; it is the second read, asked for by the count of 2, that finds
    // nothing and must throw.
    EXPECT_THROW(ReadUserMarketClientPerms(2, fewer, perms), CAlertException);
}

TEST(KorrinAuthority, TheReplacementCarriesTheListAndTheUserKey)
{
    struct Case
    {
        const char* name;
        std::vector<Authority> list;
    };
    const Case cases[] = {
        {"none: an empty NEWROW", {}},
        {"two in list order", {{4, "B2", "01.02.2026", "28.02.2026"}, {3, "A1", "01.01.2026", "31.01.2026"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The user 1001 and the request number 812 differ from every market in the cases, so a
        // value put in the wrong place cannot pass unnoticed.
        CAlert alert = BuildMarketClientPermsReplace(Perms(1001, c.list), 812);
        alert.set_begin();
        std::string database;
        std::string function;
        int number = 0;
        CAlert parameters;
        alert >> database >> function >> number >> parameters;
        EXPECT_EQ(database, "MIVO");
        EXPECT_EQ(function, "ReplaceTable");
        EXPECT_EQ(number, 812);
        // Stops here on a wrong count, because the next extraction takes exactly three nested
        // alerts.
        ASSERT_EQ(parameters.get_fields_count(), 3u);
        CAlert table;
        CAlert newRow;
        CAlert keyRow;
        parameters >> table >> newRow >> keyRow;
        EXPECT_EQ(Text(table), "TABLENAME");
        EXPECT_EQ(Text(table), "USER_MCP");
        EXPECT_EQ(Text(newRow), "NEWROW");
        CAlert rows;
        newRow >> rows;
        ASSERT_EQ(rows.get_fields_count(), c.list.size());
        // Walks the rows in the order of the list. The second case puts market 4 before market 3,
        // so a request sorted by market would fail.
        for (const Authority& a : c.list)
        {
            CAlert row;
            rows >> row;
            CAlert market;
            CAlert code;
            CAlert begin;
            CAlert end;
            // Every column is itself a small alert holding a name and then a value. The name must
            // be read first, or the value read would return the name instead.
            row >> market >> code >> begin >> end;
            int marketId = 0;
            EXPECT_EQ(Text(market), "MARKET_ID");
            market >> marketId;
            EXPECT_EQ(marketId, a.market);
            EXPECT_EQ(Text(code), "CLIENT_CODE");
            EXPECT_EQ(Text(code), a.code);
            EXPECT_EQ(Text(begin), "BEGIN_DATE");
            EXPECT_EQ(Text(begin), a.begin);
            EXPECT_EQ(Text(end), "END_DATE");
            EXPECT_EQ(Text(end), a.end);
        }
        EXPECT_EQ(Text(keyRow), "KEYROW");
        CAlert key;
        keyRow >> key;
        CAlert pair;
        // The key has the same nesting as a data row: the label, then an alert of columns, then
        // the name and value of one column.
        key >> pair;
        EXPECT_EQ(Text(pair), "USER_ID");
        int user = 0;
        pair >> user;
        EXPECT_EQ(user, 1001);
    }
}

// ---- the updater in the catalog list ----

namespace
{
class KorrinAuthorityUpdater : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        // Comes after the base set-up; the tests below start from a connected plug-in, and the one
        // that needs it otherwise disconnects it itself.
        plugin.StartWithDatabase();
    }

    // The GetTable reply to the pending request number with these rows.
    std::string UsersReply(int number, const CAlert& rows)
    {
        // The count in the header is the number of top-level fields in rows, not of users: 0 for
        // an empty alert, but 2 for what UserRows builds (the label and the user list), even when
        // that list is empty.
        CAlert body;
        body << std::string("MIVO.USERS") << 0 << static_cast<int>(rows.get_fields_count()) << 0 << rows;
        return Reply("MIVO", "GetTable", number, 0, body);
    }
    // Takes the reply by value because ParseAlert is handed a pointer to writable bytes.
    bool Deliver(std::string reply) { return plugin.ParseAlert(reply.data(), static_cast<int>(reply.size()), nullptr); }

    AuthorityMivo plugin;
};

// Without a user the label is still sent, followed by an empty list. This is a different reply
// from an empty alert, and the updater must end on both.
CAlert UserRows(bool withUser)
{
    CAlert users;
    if (withUser)
    {
        Mivo::CInfoUser user(1001);
        CAlert row;
        CToAlertDomainVisitor writer(&row);
        user.Accept(&writer);
        users << row;
    }
    CAlert rows;
    rows << std::string("USER_REQ_BY_USERID") << users;
    return rows;
}
} // namespace

TEST_F(KorrinAuthorityUpdater, NotConnectedItDoesNotJoinTheList)
{
    plugin.Disconnected();
    // Held by a unique_ptr because a refused Start leaves the updater out of the list, so the test
    // remains its owner. The tests where Start succeeds use a bare pointer and leave deletion to
    // the plug-in.
    auto updater = std::make_unique<CAuthorityValidityUpdater>(1001, FILETIME{}, plugin.GetPluginGlobalInfo());
    EXPECT_FALSE(updater->Start());
    EXPECT_FALSE(plugin.Lists(updater.get()));
    EXPECT_TRUE(plugin.PendingNumbers().empty());
}

// The reply router goes on with the catalog after it read the reply (Fill):
// the updater must still exist then, and leave the list.
TEST_F(KorrinAuthorityUpdater, AReplyWithoutRowsEndsItWithoutAnUpdate)
{
    struct Case
    {
        const char* name;
        bool emptyData;
    };
    for (const Case c : {Case{"no field at all", true}, Case{"no user row", false}})
    {
        SCOPED_TRACE(c.name);
        auto* updater = new CAuthorityValidityUpdater(1001, FILETIME{}, plugin.GetPluginGlobalInfo());
        ASSERT_TRUE(updater->Start());
        ASSERT_TRUE(plugin.Lists(updater));
        const std::vector<int> pending = plugin.PendingNumbers();
        // Guards the pending[0] below; the one pending request is the updater's query for its
        // user.
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_TRUE(Deliver(UsersReply(pending[0], c.emptyData ? CAlert() : UserRows(false))));
        EXPECT_FALSE(plugin.Lists(updater));
        // The updater can still be read after leaving the list, because it is only retired at this
        // point and deleted by the sweep further down. The 0 says that no update request went out.
        EXPECT_EQ(updater->GetUpdateRequestNumber(), 0);
        EXPECT_TRUE(plugin.PendingNumbers().empty());
        EXPECT_EQ(plugin.RetiredCount(), 1u);
        // Nothing of it is awaited: the next start deletes it.
        plugin.SweepAuthorityUpdaters();
        EXPECT_EQ(plugin.RetiredCount(), 0u);
    }
}

TEST_F(KorrinAuthorityUpdater, AnotherRequestsReplyIsNotItsOwn)
{
    auto* updater = new CAuthorityValidityUpdater(1001, FILETIME{}, plugin.GetPluginGlobalInfo());
    ASSERT_TRUE(updater->Start());
    // Has the same database, function and table as the updater's own query, so only the request's
    // identity can tell the two apart.
    CRequestInfo other(9, "MIVO", "GetTable", "MIVO.USERS", &plugin);
    CAlert rows = UserRows(true);
    // The rows do contain the user, so the refusal cannot be put down to an empty reply. The
    // updater stays listed, still waiting for its own.
    EXPECT_FALSE(updater->OnGetTableReply(&other, rows, 1));
    EXPECT_TRUE(plugin.Lists(updater));
}
