// The fixture of a catalog test against the real server its script started
// and runs one phase at a time (the phase in the script's variable): the
// plug-in on the server's connection with a host window; the catalogs the
// test makes join the plug-in and leave it (and are deleted) at the end.
// Outside its script the test is skipped.
#pragma once

#include "CatalogTemplateTestSupport.h"
#include "KorrinTestSupport.h"
#include "ServerTestSupport.h"

#include "velcore/plugin/PluginDescriptors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korrin_test
{
class CatalogServerTest : public KorrinModelTest
{
protected:
    CatalogServerTest(const char* phaseVariable, const char* script) : m_phaseVariable(phaseVariable), m_script(script)
    {
    }

    void SetUp() override
    {
        KorrinModelTest::SetUp();
        if (server_test::Env(m_phaseVariable).empty())
            GTEST_SKIP() << "runs under " << m_script;
        ASSERT_TRUE(server_test::ConnectToServer());
        PushedAlerts::Install();
        m_host = template_test::CreateHost(900);
        m_names.SetInternalDBName("MIVO");
        TestMivo::Launch launch;
        launch.window = m_host;
        launch.names = &m_names;
        m_plugin.StartAs(launch);
        m_info = m_plugin.GetPluginGlobalInfo();
    }

    void TearDown() override
    {
        m_catalogs.Clear(m_plugin);
        if (!server_test::Env(m_phaseVariable).empty())
        {
            PushedAlerts::Uninstall();
            MA_Destroy();
        }
        if (m_host != nullptr)
            DestroyWindow(m_host);
        KorrinModelTest::TearDown();
    }

    bool Phase(const char* name) const { return server_test::Env(m_phaseVariable) == name; }

    template <class Catalog>
    Catalog& Make()
    {
        return m_catalogs.Make<Catalog>(m_plugin, false);
    }

    bool Show(CCatalog& catalog) { return template_test::ShowInHost(catalog, m_host); }

    // A catalog made, shown and read at once, its rows in the list.
    template <class Catalog>
    Catalog& Loaded()
    {
        Catalog& made = Make<Catalog>();
        EXPECT_TRUE(Show(made));
        made.QueryCatalog(true);
        made.Fill();
        return made;
    }

    const char* m_phaseVariable;
    const char* m_script;
    TestMivo m_plugin;
    CZntPluginNameInfo m_names;
    CGlobalInfo* m_info = nullptr;
    HWND m_host = nullptr;
    template_test::PluginCatalogs m_catalogs;
};
} // namespace korrin_test
