// A server module for the tests of the server program: it binds any port
// once, echoes every request and can hand out keys, without a database.
//
// Built as libvanmoor.so (key "MIVO") and, with other keys, as the other
// module files. Every call the server makes is written to the events log
// ("test module <key>: ..."), so tests can follow the server's calls.
//
// Instance files may steer it:
//   [TestModule] InitDB=0   the binding of this instance fails
//   [TestKeys] <16 hex digits of a key id>=<user id>,<bits>,<key hex>,<secret>,<disabled>
// A gate record value "fail" makes the gate's binding fail.

#include "ModuleInterface.h"
#include "PrivateProfile.h"

#include <ravek/events.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#ifndef TEST_MODULE_KEY
#define TEST_MODULE_KEY "MIVO"
#endif

namespace
{

std::mutex g_lock;
// port -> the first InitDB argument (the instance file for the main module)
std::map<int, std::string> g_ports;

std::string Profile(const char* section, const char* key, const std::string& file)
{
    char buffer[4096];
    lx_GetPrivateProfileString(section, key, "", buffer, sizeof(buffer), file.c_str());
    return buffer;
}

} // namespace

extern "C" {

int ModuleInit(std::string& key, int* flag)
{
    key = TEST_MODULE_KEY;
    if (flag != nullptr)
        *flag = 0;
    devent(0, "test module %s: ModuleInit", TEST_MODULE_KEY);
    return 1;
}

int ModuleUnInit()
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_ports.clear();
    devent(0, "test module %s: ModuleUnInit", TEST_MODULE_KEY);
    return 1;
}

int InitDB(const std::string& first, const std::string& second, int port)
{
    std::lock_guard<std::mutex> guard(g_lock);
    int result = 1;
    if (g_ports.count(port) != 0 || first == "fail" ||
        lx_GetPrivateProfileInt("TestModule", "InitDB", 1, first.c_str()) == 0)
        result = 0;
    else
        g_ports[port] = first;
    devent(0, "test module %s: InitDB [%s] [%s] %d -> %d", TEST_MODULE_KEY, first.c_str(), second.c_str(), port,
           result);
    return result;
}

int Execute2(const std::string& /*function*/, CAlert& /*data*/, int /*userId*/, int port,
             const std::string& /*address*/, ChangeNotificationSet& changes)
{
    // The reply is the request itself.
    changes.clear();
    std::lock_guard<std::mutex> guard(g_lock);
    return g_ports.count(port) != 0 ? 1 : 0;
}

int Execute(const std::string& function, CAlert& data, int userId, int port, std::string address)
{
    ChangeNotificationSet changes;
    return Execute2(function, data, userId, port, address, changes);
}

#ifndef TEST_MODULE_NO_RESET
int Reset(int userId, int port, std::string address)
{
    devent(0, "test module %s: Reset %d %d [%s]", TEST_MODULE_KEY, userId, port, address.c_str());
    std::lock_guard<std::mutex> guard(g_lock);
    return g_ports.count(port) != 0 ? 1 : 0;
}
#endif

int RSA_KeyData(int* keyId, int* userId, std::string& keyIdText, std::string& secret, int* bits,
                MODULE_TIMESTAMP* time, std::string& keyText, std::string& disabled, int port)
{
    std::string instance;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        const auto found = g_ports.find(port);
        if (found == g_ports.end())
            return 0;
        instance = found->second;
    }
    const std::string value = Profile("TestKeys", keyIdText.c_str(), instance);
    if (value.empty())
        return 0;
    std::vector<std::string> parts;
    std::stringstream stream(value);
    for (std::string part; std::getline(stream, part, ',');)
        parts.push_back(part);
    if (parts.size() != 5)
        return 0;
    if (keyId != nullptr)
        *keyId = 1;
    if (userId != nullptr)
        *userId = std::atoi(parts[0].c_str());
    if (bits != nullptr)
        *bits = std::atoi(parts[1].c_str());
    keyText = parts[2];
    secret = parts[3];
    disabled = parts[4];
    if (time != nullptr)
        *time = MODULE_TIMESTAMP{};
    return 1;
}

} // extern "C"
