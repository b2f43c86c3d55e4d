// The plug-in the class tests run on: started without the server exchange
// and registered as the plug-in (the class catalogs find one another through
// its services), a host 900 pixels wide for the catalog windows and panels,
// and the catalogs a test makes on it, which leave it and go before it does.
#pragma once

#include "plugin/PluginMivo.h"
#include "tests/CatalogTemplateTestSupport.h"

namespace classes_test
{
class ClassesModel : public template_test::HostedPluginTest
{
protected:
    ClassesModel() : HostedPluginTest(900) {}

    void SetUp() override
    {
        HostedPluginTest::SetUp();
        m_info = plugin.GetPluginGlobalInfo();
        SetThePlugin(&plugin);
    }

    // After the test's own panels are gone.
    void TearDown() override
    {
        m_catalogs.Clear(plugin);
        SetThePlugin(nullptr);
        HostedPluginTest::TearDown();
    }

    // A catalog of the plug-in's, made without a first query.
    template <class Catalog>
    Catalog& Make()
    {
        return m_catalogs.Make<Catalog>(plugin, false);
    }

    CGlobalInfo* m_info = nullptr;
    template_test::PluginCatalogs m_catalogs;
};
} // namespace classes_test
