// The user card against the real server its script started: the users
// catalog shown in the host with the card of user 42 at hand, the pushed
// replies handed over as the program hands them, and the requests the
// server logged (KORRIN_HESTOR_LOG) for the checks of what a save sent.
#pragma once

#include "PanelServerSupport.h"
#include "ServerLogSupport.h"
#include "users/DlgUser.h"

#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace korrin_test
{
// The card of the users catalog on the server fixture: OpenCard (after
// StartOnServer) shows the catalog in the host and finds user 42; the
// catalog goes before the fixture does.
class CardServerTest : public PanelServerTest
{
protected:
    // The SetUp of a card test: the script's server, then `ready` (what
    // the card is to find in place when it opens), then the card.
    void StartCard(const char* phaseVariable, const char* script, const std::function<void()>& ready = {})
    {
        if (!Started(phaseVariable, script))
            return;
        if (ready)
            ready();
        OpenCard();
    }
    void OpenCard()
    {
        PushedAlerts::Install();
        users = new CCatalogMivoUsers(plugin.GetPluginGlobalInfo(), 0);
        ASSERT_TRUE(template_test::ShowInHost(*users, host));
        card = dynamic_cast<CDlgUser*>(users->GetDlgEdit());
        ASSERT_NE(card, nullptr);
        ASSERT_NE(users->FindUserById(42, true), nullptr);
    }
    // The catalog and the card gone, the server fixture still up.
    void CloseCard()
    {
        if (users == nullptr)
            return;
        PushedAlerts::Uninstall();
        plugin.RemoveCatalog(users);
        delete users;
        users = nullptr;
        card = nullptr;
    }
    void TearDown() override
    {
        CloseCard();
        PanelServerTest::TearDown();
    }

    // The pushed replies handed over as they come until `done` holds (a
    // bounded number of turns).
    template <class Done>
    void DeliverUntil(Done done)
    {
        for (int turn = 0; turn < 200 && !done(); ++turn)
        {
            for (std::string& alert :
                 PushedAlerts::TakeUntil([](const std::vector<std::string>& got) { return !got.empty(); }))
                plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
            win32ui::testing::PumpMessages();
        }
    }

    // The pushed replies handed over once a reply of each function came.
    void DeliverRepliesOf(const std::vector<std::string>& functions)
    {
        for (std::string& alert : PushedAlerts::TakeUntil(
                 [&functions](const std::vector<std::string>& got)
                 {
                     return std::all_of(functions.begin(), functions.end(),
                                        [&got](const std::string& function)
                                        {
                                            return std::any_of(got.begin(), got.end(),
                                                               [&function](const std::string& alert)
                                                               { return PushedAlerts::FunctionOf(alert) == function; });
                                        });
                 }))
            plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
        win32ui::testing::PumpMessages();
    }

    CCatalogMivoUsers* users = nullptr;
    CDlgUser* card = nullptr;
};

} // namespace korrin_test
