// The log-on of a program that a server script started: the script starts
// hestor and passes its facts in the environment (VELCORE_SERVER_PORT,
// _SETTINGS, _LOGIN, _PASSWORD_FILE); the server tests and the benchmarks
// against the real server log on through it.
#pragma once

#include "parlink/parlink.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace server_test
{

// The fact named, or "" when the script did not set it.
inline std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The status of a refusal because the user already has a connection.
constexpr std::int32_t kStatusAlreadyConnected = 2;

// Whether the server refused the log-on under way as already connected
// (the library reports the connection's close after the refusal, so the
// refusal is kept, not the last status).
inline std::atomic<bool>& RefusedAsConnected()
{
    static std::atomic<bool> refused{false};
    return refused;
}

// Sets the connection library up from the script's settings and logs on as
// the script's login, with the password from the first line of its file;
// false with the reason in error otherwise.
// The tests log the same administrator on one after another: the server
// refuses a log-on while it has not yet seen the previous connection end
// (the refusal's status is "already connected"), so that refusal is asked
// again for a while before it counts as a failure.
inline bool LogOnAsTheScriptsLogin(std::string& error)
{
    std::ifstream file(Env("VELCORE_SERVER_PASSWORD_FILE"));
    std::string password;
    std::getline(file, password);
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (;;)
    {
        MA_InitStructure2 init;
        std::snprintf(init.szIniPath, sizeof init.szIniPath, "%s", Env("VELCORE_SERVER_SETTINGS").c_str());
        init.nLanguage = 1033;
        std::snprintf(init.szServerAddress, sizeof init.szServerAddress, "%s", "127.0.0.1");
        init.nServerPort = static_cast<std::uint16_t>(std::atoi(Env("VELCORE_SERVER_PORT").c_str()));
        std::snprintf(init.szAuthName, sizeof init.szAuthName, "%s", "GVUV_JYUHIO");
        init.pfnStatus = [](std::int32_t status)
        {
            if (status == kStatusAlreadyConnected)
                RefusedAsConnected().store(true);
        };
        RefusedAsConnected().store(false);
        if (MA_Init2(&init) != 1)
        {
            error = std::string("MA_Init2: ") + MA_GetError();
            return false;
        }
        const bool connected = MA_Connect(Env("VELCORE_SERVER_LOGIN").c_str(), password.c_str()) == 1;
        MA_SetConnectionStatus(nullptr);
        if (connected)
            return true;
        const bool refused = RefusedAsConnected().load();
        if (!refused || std::chrono::steady_clock::now() >= patience)
        {
            error = std::string("MA_Connect: ") + MA_GetError() + (refused ? " (already connected)" : "");
            return false;
        }
        MA_Destroy();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace server_test
