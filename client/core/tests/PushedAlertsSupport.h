// The alerts the connection library pushes to a plug-in's test program (the
// replies of requests sent without waiting among them), caught from Install
// on and handed to the plug-in as the program hands them.
#pragma once

#include "Alert.h"

#include "parlink/parlink.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pushed_test
{

class PushedAlerts
{
public:
    static void Install()
    {
        Clear();
        MA_SetRecived(&OnPushed);
    }
    static void Uninstall() { MA_SetRecived(nullptr); }
    static void Clear()
    {
        std::lock_guard<std::mutex> lock(Lock());
        Store().clear();
    }
    // Waits (bounded) until count alerts arrived and takes them.
    static std::vector<std::string> Take(std::size_t count)
    {
        return TakeUntil([count](const std::vector<std::string>& alerts) { return alerts.size() >= count; });
    }
    // Waits (bounded) until one alert is a reply of that function and takes
    // every alert that arrived.
    static std::vector<std::string> TakeReplyOf(const std::string& function)
    {
        return TakeUntil(
            [&function](const std::vector<std::string>& alerts)
            {
                for (const std::string& alert : alerts)
                    if (FunctionOf(alert) == function)
                        return true;
                return false;
            });
    }
    // The name of the function the alert answers.
    static std::string FunctionOf(const std::string& alert)
    {
        CAlert header(alert.data(), static_cast<unsigned>(alert.size()));
        std::string target;
        std::string name;
        header >> target >> name;
        return name;
    }
    // The number of the request the alert answers.
    static int NumberOf(const std::string& alert)
    {
        CAlert header(alert.data(), static_cast<unsigned>(alert.size()));
        std::string target;
        std::string function;
        int number = 0;
        header >> target >> function >> number;
        return number;
    }
    // The alerts until a reply of that function came, each handed to the
    // plug-in as the program hands them; answers the functions they answer,
    // in the order they came.
    template <class Plugin>
    static std::vector<std::string> DeliverTo(Plugin& plugin, const std::string& function)
    {
        std::vector<std::string> functions;
        for (std::string& alert : TakeReplyOf(function))
        {
            functions.push_back(FunctionOf(alert));
            plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
        }
        return functions;
    }
    // Waits (bounded) for the reply with that number, handing every alert to
    // the plug-in as it comes; true when it came.
    template <class Plugin>
    static bool DeliverUntil(Plugin& plugin, int number)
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
                seen = seen || NumberOf(alert) == number;
                plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
            }
            if (seen)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    static bool Has(const std::vector<std::string>& functions, const std::string& function)
    {
        return std::find(functions.begin(), functions.end(), function) != functions.end();
    }
    // DeliverTo; answers whether a reply of that function came.
    template <class Plugin>
    static bool Delivered(Plugin& plugin, const std::string& function)
    {
        return Has(DeliverTo(plugin, function), function);
    }
    template <class Done>
    static std::vector<std::string> TakeUntil(Done done)
    {
        for (int i = 0; i < 2000; ++i)
        {
            {
                std::lock_guard<std::mutex> lock(Lock());
                if (done(Store()))
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> lock(Lock());
        std::vector<std::string> taken;
        taken.swap(Store());
        return taken;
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

} // namespace pushed_test
