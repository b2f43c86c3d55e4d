// The administrative roles catalog on the server fixture: the catalog of the
// test's class joins the plug-in, shows in the host, reads its four tables
// and hands on the answers of the three replacements a save sends.
#pragma once

#include "tests/PanelServerSupport.h"

#include "rights/CatalogUsersRoles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace korrin_test
{
template <class Catalog>
class RolesServerTest : public template_test::OneCatalogTest<PanelServerTest, Catalog>
{
protected:
    // The four reads, each sent without waiting and its reply handed to the
    // plug-in as the program hands it, which lets the catalog ask the next.
    bool Load()
    {
        PushedAlerts::Install();
        this->catalog->QueryCatalog(false);
        for (int i = 0; i < 8 && !this->catalog->IsDataLoaded(); ++i)
            PushedAlerts::DeliverTo(this->plugin, "GetTable");
        PushedAlerts::Uninstall();
        this->catalog->Fill();
        return this->catalog->IsDataLoaded();
    }

    // A role's save sends its three replacements without waiting: their
    // answers are handed to the plug-in as they arrive (from Install on);
    // answers how many came.
    int DeliverReplacements()
    {
        int replaced = 0;
        for (int i = 0; i < 6 && replaced < 3; ++i)
        {
            const std::vector<std::string> functions = PushedAlerts::DeliverTo(this->plugin, "ReplaceTable");
            replaced += static_cast<int>(std::count(functions.begin(), functions.end(), "ReplaceTable"));
        }
        PushedAlerts::Uninstall();
        return replaced;
    }
};
} // namespace korrin_test
