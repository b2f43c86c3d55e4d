// The statement rules of commands, the cancel flags and the
// server-module base: everything of the data access layer that needs no
// database.
#include "Command.h"
#include "DisconnectEvent.h"
#include "SrvPluginBase.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <dlfcn.h>
#include <unistd.h>

TEST(CommandText, NoLockHintsAreBlanked)
{
    struct Case
    {
        const char* input;
        const char* expected;
    } cases[] = {
        {"SELECT A FROM T WITH(NOLOCK) JOIN U WITH (NOLOCK) ON X",
         "SELECT A FROM T              JOIN U               ON X"},
        {"SELECT A FROM T WITH(NOLOCK)", "SELECT A FROM T             "},
        {"select a from t with ( nolock ) where b", "select a from t                 where b"},
        {"SELECT A FROM T WITH (NOLOCK, INDEX(IX))", "SELECT A FROM T WITH (NOLOCK, INDEX(IX))"},
        {"SELECT A FROM T WITH (ROWLOCK, NOLOCK)", "SELECT A FROM T                       "},
        {"SELECT A FROM T WITH\n(NOLOCK)\nWHERE B", "SELECT A FROM T              \nWHERE B"},
        // Never inside a longer word, a literal, a quoted name or a comment.
        {"SELECT A FROM T WHERE N = 'x WITH (NOLOCK)'", "SELECT A FROM T WHERE N = 'x WITH (NOLOCK)'"},
        {"SELECT 'it''s WITH (NOLOCK)' FROM T WITH (NOLOCK)", "SELECT 'it''s WITH (NOLOCK)' FROM T              "},
        {"SELECT \"WITH (NOLOCK)\" FROM T", "SELECT \"WITH (NOLOCK)\" FROM T"},
        {"SELECT [WITH (NOLOCK)] FROM T", "SELECT [WITH (NOLOCK)] FROM T"},
        {"SELECT A FROM T -- WITH (NOLOCK)\n", "SELECT A FROM T -- WITH (NOLOCK)\n"},
        {"SELECT A /* WITH (NOLOCK) */ FROM T", "SELECT A /* WITH (NOLOCK) */ FROM T"},
        {"SELECT A FROM STARTWITH(NOLOCK)", "SELECT A FROM STARTWITH(NOLOCK)"},
        {"SELECT A FROM T WITH (NOLOCKX)", "SELECT A FROM T WITH (NOLOCKX)"},
        {"WITH X AS (SELECT 1) SELECT * FROM X", "WITH X AS (SELECT 1) SELECT * FROM X"},
        {"SELECT WITH_NOLOCK(NOLOCK) FROM T", "SELECT WITH_NOLOCK(NOLOCK) FROM T"},
        {"SELECT A FROM T WITH (NOLOCK", "SELECT A FROM T WITH (NOLOCK"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        std::string text = c.input;
        CommandText::BlankNoLockHints(text);
        EXPECT_EQ(text, c.expected) << c.input;
        EXPECT_EQ(text.size(), std::string(c.input).size());
    }
}

TEST(CommandText, PrefixOnlyForSqlServer)
{
    const std::string statement = "SELECT A FROM T WITH(NOLOCK) JOIN U WITH (NOLOCK) ON X";
    EXPECT_EQ(CommandText::Prepare(statement, false, true), "SET NOCOUNT ON; " + statement);
    EXPECT_EQ(CommandText::Prepare(statement, false, false), statement);
    EXPECT_EQ(CommandText::Prepare(statement, true, true), "SELECT A FROM T              JOIN U               ON X");
    EXPECT_EQ(CommandText::Prepare("SELECT 1", false, true), "SET NOCOUNT ON; SELECT 1");
    EXPECT_EQ(CommandText::Prepare("SELECT 1", true, true), "SELECT 1");
}

TEST(CommandText, NewCommandDefaults)
{
    CCommandDynamic command(nullptr);
    EXPECT_TRUE(command.GetNoCount());
    EXPECT_EQ(command.GetLastReturnCode(), SQL_SUCCESS);
    EXPECT_EQ(command.GetError(), "");
    command.SetNoCount(false);
    EXPECT_FALSE(command.GetNoCount());
    EXPECT_FALSE(command.QueryFailed(SQL_SUCCESS_WITH_INFO, "f.cpp", 1));
}

TEST(DisconnectEvent, NamesCarryProcessUserAndPort)
{
    EXPECT_EQ(DisconnectEvent::MakeUniqName(4711, 25, 7001), "USER_DISCONN_EVENT_4711_25_7001");
    EXPECT_EQ(DisconnectEvent::GetUniqName(25, 7001),
              "USER_DISCONN_EVENT_" + std::to_string(::getpid()) + "_25_7001");
}

TEST(DisconnectEvent, FlagsPerUserAndPort)
{
    DisconnectEvent& registry = DisconnectEvent::Get();
    EXPECT_EQ(&registry, &DisconnectEvent::Get());
    DisconnectEvent::Flag a = registry.GetEvent(25, 7001);
    DisconnectEvent::Flag b = registry.GetEvent(25, 7001);
    DisconnectEvent::Flag other = registry.GetEvent(25, 7002);
    ASSERT_TRUE(a && other);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    EXPECT_FALSE(a->load());
}

TEST(DisconnectEvent, CloseCancelsHoldersAndForgetsFlag)
{
    DisconnectEvent registry;
    DisconnectEvent::Flag held = registry.GetEvent(25, 7001);
    DisconnectEvent::Flag neighbour = registry.GetEvent(26, 7001);
    DisconnectEvent::Flag server = held;
    registry.Close(server);
    EXPECT_TRUE(held->load());
    EXPECT_FALSE(neighbour->load());
    DisconnectEvent::Flag next = registry.GetEvent(25, 7001);
    EXPECT_NE(next, held);
    EXPECT_FALSE(next->load());
    EXPECT_EQ(registry.GetEvent(26, 7001), neighbour);

    DisconnectEvent::Flag empty;
    registry.Close(empty);
    EXPECT_FALSE(empty);
    EXPECT_EQ(registry.GetEvent(25, 7001), next);
    EXPECT_FALSE(next->load());
}

TEST(DisconnectEvent, FlagOutlivesRegistry)
{
    DisconnectEvent::Flag kept;
    {
        DisconnectEvent registry;
        kept = registry.GetEvent(1, 2);
    }
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->load());
}

TEST(SrvPluginBase, WithoutModuleHandle)
{
    SrvPluginBase base;
    EXPECT_EQ(base.GetModuleName(), "");
    EXPECT_EQ(base.GetModuleVersion(), "");
    ASSERT_NE(base.GetConnector(), nullptr);
    EXPECT_FALSE(base.IsDBPostGres());
    EXPECT_TRUE(base.GetConnector()->GetConnection("x").IsEmpty());
}

TEST(SrvPluginBase, ModuleHandleIsSetOnce)
{
    void* first = ::dlopen(MALIB_FIXTURE_v16251811, RTLD_NOW);
    ASSERT_NE(first, nullptr);
    SrvPluginBase::SetCurrentDllModule(first);
    try
    {
        SrvPluginBase::SetCurrentDllModule(reinterpret_cast<void*>(0x1));
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Current DLL module handler already set.");
    }
    EXPECT_EQ(SrvPluginBase::GetCurrentDllModule(), first);

    SrvPluginBase base;
    const std::string path = MALIB_FIXTURE_v16251811;
    EXPECT_EQ(base.GetModuleName(), path.substr(path.rfind('/') + 1));
    EXPECT_EQ(base.GetModuleVersion(), "16.2.5");
    EXPECT_EQ(std::string(SrvPluginBase::IDS_CANT_CHECK_DB_VERSION),
              "Most likely the [%s] database version is not supported by the plugin[%s] of version[%s]");
}
