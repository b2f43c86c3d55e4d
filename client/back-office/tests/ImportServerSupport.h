// The server tests that import_server_test.sh runs: each starts on the
// script's server and catches the replies pushed to the plug-in, from an
// empty store, until it ends.
#pragma once

#include "PanelServerSupport.h"

namespace korrin_test
{
class ImportServerTest : public PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("IMPORT_SERVER_PHASE", "import_server_test.sh"))
            return;
        PushedAlerts::Install();
        PushedAlerts::Clear();
    }
    void TearDown() override
    {
        PushedAlerts::Uninstall();
        PanelServerTest::TearDown();
    }
};
} // namespace korrin_test
