// Reopening a catalog the program saved in its workspace: by catalog type
// through the creators the catalogs register, with a saved state that cannot
// be read left out so that the catalog opens as new.
#include "users/catalog/CatalogUserMivoModules.h"
#include "plugin/CommandSwitch.h"
#include "tests/KorrinTestSupport.h"
#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

using namespace korrin_test;

namespace
{
plugin_test::TestCatalog* g_made = nullptr;

CCatalog* MakeCatalog(CPluginMivo& plugin, int type, _SHOW_CATALOG_PARAMS&)
{
    g_made = new plugin_test::TestCatalog(plugin.GetPluginGlobalInfo(), type, "NEWS");
    return g_made;
}

// A saved state as a catalog writes it: version, title length, title.
std::vector<unsigned char> State(std::uint32_t version, const std::string& title, std::uint32_t length)
{
    std::vector<unsigned char> bytes(8 + title.size());
    std::memcpy(bytes.data(), &version, 4);
    std::memcpy(bytes.data() + 4, &length, 4);
    std::copy(title.begin(), title.end(), bytes.begin() + 8);
    return bytes;
}

// The show record of a window saved with that state (none when empty).
_SHOW_CATALOG_PARAMS SavedShow(const std::vector<unsigned char>& state)
{
    _SHOW_CATALOG_PARAMS params;
    params.savedState = state.empty() ? nullptr : state.data();
    params.savedStateLength = static_cast<int>(state.size());
    return params;
}

class KorrinSavedCatalog : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        g_made = nullptr;
        for (int type : {2, 3})
        {
            m_builtIn[type] = korrin::FindSavedCatalogCreator(type);
            korrin::RegisterSavedCatalogCreator(type, &MakeCatalog);
        }
    }
    void TearDown() override
    {
        // The plug-in's own catalogs of these types open again for the
        // tests that follow.
        for (const auto& [type, creator] : m_builtIn)
            korrin::RegisterSavedCatalogCreator(type, creator);
        KorrinModelTest::TearDown();
    }

private:
    std::map<int, korrin::SavedCatalogCreator> m_builtIn;
};

TEST_F(KorrinSavedCatalog, ACatalogOpensWithItsStateOrAsNewWhenTheStateCannotBeRead)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> state;
        bool restored;
    };
    const Case cases[] = {
        {"no state", {}, false},
        {"a readable state", State(1, "Firms #2", 8), true},
        {"three bytes", {1, 2, 3}, false},
        {"a title longer than the state", State(1, "Firms", 1000), false},
        {"a title length of all ones", State(1, "", 0xFFFFFFFFu), false},
    };
    for (const Case& c : cases)
    {
        TestMivo plugin;
        plugin.StartOffline();
        _SHOW_CATALOG_PARAMS params = SavedShow(c.state);
        EXPECT_EQ(plugin.LoadSavedCatalog(3, &params), 1) << c.what;
        ASSERT_NE(g_made, nullptr) << c.what;
        EXPECT_EQ(g_made->shown, 1) << c.what;
        EXPECT_EQ(params.restored, c.restored ? 1 : 0) << c.what;
        EXPECT_EQ(g_made->queried, 1) << c.what << ": news agencies ask for their rows at once";
        if (c.restored)
        {
            EXPECT_EQ(params.windowNumber, 2) << c.what;
        }
        g_made = nullptr;
    }
}

TEST_F(KorrinSavedCatalog, OnlyTheKindsThatDoAskForTheirRowsAtOnce)
{
    TestMivo plugin;
    plugin.StartOffline();
    _SHOW_CATALOG_PARAMS params;
    EXPECT_EQ(plugin.LoadSavedCatalog(2, &params), 1);
    ASSERT_NE(g_made, nullptr);
    EXPECT_EQ(g_made->queried, 0) << "markets wait for the window";
    for (int type : {1, 3, 4, 5, 18, 19, 34, 35, 70, 71, 73})
        EXPECT_TRUE(korrin::QueriesAtOnce(type)) << type;
    for (int type : {2, 6, 7, 8, 9, 20, 21, 30, 33, 56, 65})
        EXPECT_FALSE(korrin::QueriesAtOnce(type)) << type;
}

TEST_F(KorrinSavedCatalog, ATypeNothingCreatesOrNoParametersOpenNothing)
{
    TestMivo plugin;
    plugin.StartOffline();
    _SHOW_CATALOG_PARAMS params;
    EXPECT_EQ(plugin.LoadSavedCatalog(99, &params), 0);
    EXPECT_EQ(plugin.LoadSavedCatalog(3, nullptr), 0);
    EXPECT_EQ(plugin.LoadCatalog(nullptr), 0);
    params.catalogType = 99;
    EXPECT_EQ(plugin.LoadCatalog(&params), 0);
    EXPECT_EQ(g_made, nullptr);
}

// The program reopens a saved window through the plug-in's entry point
// with the type it saved beside the state.
TEST_F(KorrinSavedCatalog, TheProgramReopensByTheTypeInTheShowRecord)
{
    TestMivo plugin;
    plugin.StartOffline();
    const std::vector<unsigned char> state = State(1, "News #3", 7);
    _SHOW_CATALOG_PARAMS params = SavedShow(state);
    params.catalogType = 3;
    EXPECT_EQ(plugin.LoadCatalog(&params), 1);
    ASSERT_NE(g_made, nullptr);
    EXPECT_EQ(g_made->request.GetCatalogType(), 3);
    EXPECT_EQ(params.restored, 1);
    EXPECT_EQ(params.windowNumber, 3);
}
} // namespace

// The users window is one window: a saved layout's " #n" is cut from its
// title, every other byte of the state kept.
TEST(KorrinSavedState, TheTitleNumberIsCutAndTheRestKept)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> state;
        std::string title; // empty: nothing to rewrite
    };
    std::vector<unsigned char> withTail = State(7, "Users #2", 8);
    withTail.insert(withTail.end(), {0xAA, 0xBB, 0xCC});
    const Case cases[] = {
        {"a numbered title", State(7, "Users #2", 8), "Users"},
        {"the first of two marks", State(7, "A #1 #2", 7), "A"},
        {"no number", State(7, "Users", 5), ""},
        {"a title that cannot be read", State(7, "Users #2", 99), ""},
        {"too short", {1, 2, 3}, ""},
    };
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> cut =
            korrin::WithoutTitleNumber(c.state.data(), static_cast<int>(c.state.size()));
        if (c.title.empty())
        {
            EXPECT_TRUE(cut.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(cut, State(7, c.title, static_cast<std::uint32_t>(c.title.size()))) << c.what;
    }
    std::vector<unsigned char> expected = State(7, "Users", 5);
    expected.insert(expected.end(), {0xAA, 0xBB, 0xCC});
    EXPECT_EQ(korrin::WithoutTitleNumber(withTail.data(), static_cast<int>(withTail.size())), expected)
        << "what follows the title stays";
}

// The modules window keeps its kind (0 client, 1 technological) ahead of its
// title; the menu gives the kind alone as four bytes. Either way the kind
// picks the catalog, for every user; a state that cannot be read opens none.
TEST_F(KorrinSavedCatalog, TheModulesWindowOpensByItsKind)
{
    auto withKind = [](std::int32_t kind, const std::string& title)
    {
        std::vector<unsigned char> state = State(3, title, static_cast<std::uint32_t>(title.size()));
        state.insert(state.begin() + 4, reinterpret_cast<const unsigned char*>(&kind),
                     reinterpret_cast<const unsigned char*>(&kind) + sizeof kind);
        return state;
    };
    auto fourBytes = [](std::int32_t kind)
    {
        std::vector<unsigned char> state(sizeof kind);
        std::memcpy(state.data(), &kind, sizeof kind);
        return state;
    };
    struct Case
    {
        const char* what;
        std::vector<unsigned char> state;
        int kind; // -1: nothing opens
    };
    const Case cases[] = {
        {"the menu's client kind", fourBytes(0), 0},
        {"the menu's technological kind", fourBytes(1), 1},
        {"a saved technological window", withKind(1, "Technological modules #2"), 1},
        {"a saved client window", withKind(0, "Client modules"), 0},
        {"an unknown kind", fourBytes(7), -1},
        {"a state cut short", {1, 0, 0, 0, 1, 0}, -1},
        {"no state", {}, -1},
    };
    for (const Case& c : cases)
    {
        TestMivo plugin;
        plugin.StartOffline();
        _SHOW_CATALOG_PARAMS params = SavedShow(c.state);
        plugin.LoadSavedCatalog(30, &params);
        auto* made =
            dynamic_cast<CCatalogPluginModules*>(plugin.FindCatalogByTable(CCatalogPluginModules::TABLE_NAME));
        if (c.kind < 0)
        {
            EXPECT_EQ(made, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(made, nullptr) << c.what;
        EXPECT_EQ(made->GetModuleClass(), c.kind) << c.what;
        EXPECT_EQ(made->GetCatalogReqInfo()->GetCatalogType(), 30) << c.what;
        if (c.state.size() == 4)
        {
            EXPECT_EQ(params.savedState, nullptr) << c.what << ": the kind is taken out of the state";
        }
    }
}
