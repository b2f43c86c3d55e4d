// The user card against the real server its script started: the users
// catalog shown in the host with the card of user 42 at hand, the pushed
// replies handed over as the program hands them, and the requests the
// server logged (KORRIN_HESTOR_LOG) for the checks of what a save sent.
#pragma once

#include "users/DlgUser.h"
#include "PanelServerSupport.h"

#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace korrin_test
{
// The requests the server logged, as "Function TableName", but those of
// the functions in `skipped` (the reads, when only the changes count).
inline std::vector<std::string> LoggedRequests(const std::vector<std::string>& skipped = {})
{
    std::ifstream log(server_test::Env("KORRIN_HESTOR_LOG"));
    const std::string mark = "New Request. Function[";
    std::vector<std::string> requests;
    for (std::string line; std::getline(log, line);)
    {
        const auto at = line.find(mark);
        if (at == std::string::npos)
            continue;
        const auto function = at + mark.size();
        const auto functionEnd = line.find(']', function);
        const auto table = line.find("TableName[", functionEnd);
        if (functionEnd == std::string::npos || table == std::string::npos)
            continue;
        const auto tableEnd = line.find(']', table + 10);
        const std::string name = line.substr(function, functionEnd - function);
        if (std::find(skipped.begin(), skipped.end(), name) == skipped.end())
            requests.push_back(name + " " + line.substr(table + 10, tableEnd - table - 10));
    }
    return requests;
}

// The requests logged from `from` on (as LoggedRequests(skipped) lists
// them), read again (bounded) until `done` holds for them: the log lands a
// moment after the reply.
template <class Done>
std::vector<std::string> RequestsSince(std::size_t from, Done done, const std::vector<std::string>& skipped = {})
{
    std::vector<std::string> since;
    for (int look = 0; look < 500; ++look)
    {
        const std::vector<std::string> all = LoggedRequests(skipped);
        since = from >= all.size() ? std::vector<std::string>()
                                   : std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
        if (done(since))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return since;
}

// The card of the users catalog on the server fixture: OpenCard (after
// StartOnServer) shows the catalog in the host and finds user 42; the
// catalog goes before the fixture does.
class CardServerTest : public PanelServerTest
{
protected:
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
                                                               {
                                                                   CAlert header(alert.data(),
                                                                                 static_cast<unsigned>(alert.size()));
                                                                   std::string target;
                                                                   std::string name;
                                                                   header >> target >> name;
                                                                   return name == function;
                                                               });
                                        });
                 }))
            plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
        win32ui::testing::PumpMessages();
    }

    CCatalogMivoUsers* users = nullptr;
    CDlgUser* card = nullptr;
};

} // namespace korrin_test
