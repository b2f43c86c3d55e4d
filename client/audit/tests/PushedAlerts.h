// The replies the connection library pushes to the plug-in's test program
// (the answers of requests sent without waiting), handed to the plug-in as
// the program hands them.
#pragma once

#include "PluginAuditor.h"

#include "Alert.h"

#include <parlink/parlink.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace auditor_test
{
// The alerts the connection library pushes (the replies of requests sent
// without waiting), caught from Install on.
class PushedAlerts
{
public:
    static void Install() { MA_SetRecived(&OnPushed); }
    static void Uninstall() { MA_SetRecived(nullptr); }
    // Waits (bounded) for the reply with that number, handing every alert
    // that came to the plug-in as the program does; true when it came.
    static bool DeliverUntil(Maudit::CPluginAuditor& plugin, int number)
    {
        for (int look = 0; look < 2000; ++look)
        {
            std::vector<std::string> taken;
            {
                std::lock_guard<std::mutex> lock(Lock());
                taken.swap(Store());
            }
            bool seen = false;
            for (std::string& alert : taken)
            {
                CAlert header(alert.data(), static_cast<unsigned>(alert.size()));
                std::string target;
                std::string function;
                int replyNumber = 0;
                header >> target >> function >> replyNumber;
                seen = seen || replyNumber == number;
                plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
            }
            if (seen)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    static void OnPushed(void* data, std::int32_t size)
    {
        std::lock_guard<std::mutex> lock(Lock());
        Store().emplace_back(static_cast<const char*>(data), static_cast<std::size_t>(size));
    }
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::vector<std::string>& Store()
    {
        static std::vector<std::string> store;
        return store;
    }
};

} // namespace auditor_test
