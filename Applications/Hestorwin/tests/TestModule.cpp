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
//   [TestUsers] <user name>=<password>,<user id>   log-on of the other providers
// A gate record value "fail" makes the gate's binding fail.
//
// Requests: every function echoes its data, except these (the data's first
// field, an integer n, steers them):
//   "Notify"      the reply is followed by n change notifications, rows
//                 {i} or, when the data has a second integer t, {i, t}; a
//                 third integer m makes it wait m milliseconds first
//   "Big"         the reply data is one binary field of n bytes
//   "Sleep"       waits n milliseconds, then echoes
//   "Disconnect"  disconnects the requesting user with reason n (G_DisconnectUser)
//   "ModuleValue" stores n as the connection's module value and answers
//                 {count of connection records, user ids..., the value read back}
//   "Push"        before answering, sends the requester the alert
//                 {"PUSH", "Pushed", 0, 0, n} (G_SendClientNotify) and every
//                 client of the port one change (G_SendClientsNotify)
//   "...Name"     (any function ending so) answers {the function as received}
//   "Logged"      writes "test module <key>: Execute2 Logged" to the log
//   "Fail"        answers 0 (a failed request)
//   "Throw"       throws a standard exception with the text "test failure"
//   "Hold"        the data is a path of a named pipe: writes
//                 "test module <key>: Execute2 Hold" to the log, then waits
//                 until it reads one byte from the pipe, and echoes
//   "HoldReset"   the data is such a path: the requesting user's next Reset
//                 waits so, once it has written its line to the log

#include "DisconnectEvent.h"
#include "ModuleInterface.h"
#include "PrivateProfile.h"
#include "ServerCallbacks.h"

#include <ravek/events.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifndef TEST_MODULE_KEY
#define TEST_MODULE_KEY "MIVO"
#endif

namespace
{

std::mutex g_lock;
// port -> the first InitDB argument (the instance file for the main module)
std::map<int, std::string> g_ports;

// user id -> the pipe his next Reset waits at
std::map<int, std::string> g_resetHolds;

// Waits until one byte can be read from the named pipe (or it fails): the
// test holds the pipe open for writing and writes a byte for each waiter it
// lets go.
void WaitAtPipe(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char byte = 0;
    while (::read(fd, &byte, 1) < 0 && errno == EINTR)
    {
    }
    ::close(fd);
}

std::string Profile(const char* section, const char* key, const std::string& file)
{
    char buffer[4096];
    lx_GetPrivateProfileString(section, key, "", buffer, sizeof(buffer), file.c_str());
    return buffer;
}

} // namespace

extern "C"
{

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

    int Execute2(const std::string& function, CAlert& data, int userId, int port, const std::string& /*address*/,
                 ChangeNotificationSet& changes)
    {
        {
            std::lock_guard<std::mutex> guard(g_lock);
            if (g_ports.count(port) == 0)
                return 0;
        }
        // Every other request: the reply is the request itself.
        changes.clear();
        const bool steered = function == "Notify" || function == "Big" || function == "Sleep" ||
                             function == "Disconnect" || function == "ModuleValue" || function == "Push";
        if (!steered)
        {
            if (function.size() >= 4 && function.compare(function.size() - 4, 4, "Name") == 0)
            {
                data.clear();
                data << function;
                return 1;
            }
            if (function == "Logged")
                devent(0, "test module %s: Execute2 Logged", TEST_MODULE_KEY);
            if (function == "Fail")
                return 0;
            if (function == "Throw")
                throw std::runtime_error("test failure");
            if (function == "Hold" || function == "HoldReset")
            {
                std::string path;
                data.get_field(&path);
                data.set_begin();
                if (function == "HoldReset")
                {
                    std::lock_guard<std::mutex> guard(g_lock);
                    g_resetHolds[userId] = path;
                    return 1;
                }
                devent(0, "test module %s: Execute2 Hold", TEST_MODULE_KEY);
                WaitAtPipe(path);
            }
            return 1;
        }
        int n = 0;
        data.get_field(&n);
        data.set_begin();
        if (function == "Notify")
        {
            const bool tagged = data.get_fields_count() >= 2;
            int tag = 0;
            int waitMs = 0;
            if (tagged)
            {
                data.get_field(&n);
                data.get_field(&tag);
                if (data.get_fields_count() >= 3)
                    data.get_field(&waitMs);
                data.set_begin();
            }
            if (waitMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
            for (int i = 0; i < n; ++i)
            {
                CAlert row;
                row << i;
                if (tagged)
                    row << tag;
                changes.emplace_back(TEST_MODULE_KEY, ChangeNotification::_UPDATE, "TEST.ROWS", std::move(row));
            }
        }
        else if (function == "Big")
        {
            const std::vector<unsigned char> blob(static_cast<std::size_t>(n), 0x5A);
            data.clear();
            data << blob;
        }
        else if (function == "Sleep")
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(n));
        }
        else if (function == "Disconnect")
        {
            const auto call = reinterpret_cast<PFN_G_DisconnectUser>(dlsym(RTLD_DEFAULT, "G_DisconnectUser"));
            if (call == nullptr || !call(port, userId, n))
                return 0;
        }
        else if (function == "Push")
        {
            const auto one = reinterpret_cast<PFN_G_SendClientNotify>(dlsym(RTLD_DEFAULT, "G_SendClientNotify"));
            const auto all = reinterpret_cast<PFN_G_SendClientsNotify>(dlsym(RTLD_DEFAULT, "G_SendClientsNotify"));
            if (one == nullptr || all == nullptr)
                return 0;
            CAlert pushed;
            pushed << "PUSH"
                   << "Pushed" << 0 << 0 << n;
            ChangeNotificationSet set;
            CAlert row;
            row << n;
            set.emplace_back(TEST_MODULE_KEY, ChangeNotification::_INSERT, "TEST.PUSHED", std::move(row));
            ChangeNotificationSet empty;
            if (!one(port, userId, &pushed) || !all(port, &set) || !all(port, &empty) || all(port, nullptr) ||
                one(port, userId, nullptr) || one(port + 1, userId, &pushed))
                return 0;
        }
        else if (function == "ModuleValue")
        {
            const auto ids = reinterpret_cast<PFN_G_GetActiveUserIDs>(dlsym(RTLD_DEFAULT, "G_GetActiveUserIDs"));
            const auto info = reinterpret_cast<PFN_G_GetActiveUserInfo>(dlsym(RTLD_DEFAULT, "G_GetActiveUserInfo"));
            if (ids == nullptr || info == nullptr)
                return 0;
            const std::uint64_t count = ids(port, nullptr, 0);
            std::vector<int> users(static_cast<std::size_t>(count));
            // One entry too few writes nothing.
            if (count > 0 && ids(port, users.data(), count - 1) != count)
                return 0;
            ids(port, users.data(), count);
            int value = n;
            info(port, userId, nullptr, 0, nullptr, &value, nullptr);
            int readBack = -1;
            char address[64] = {};
            unsigned remotePort = 0;
            if (!info(port, userId, address, sizeof(address), &remotePort, &readBack, nullptr))
                return 0;
            data.clear();
            data << static_cast<int>(count);
            for (int id : users)
                data << id;
            data << readBack << std::string(address);
        }
        return 1;
    }

    int Execute(const std::string& function, CAlert& data, int userId, int port, std::string address)
    {
        ChangeNotificationSet changes;
        return Execute2(function, data, userId, port, address, changes);
    }

#ifndef TEST_MODULE_NO_RESET
    int Reset(int userId, int port, std::string address)
    {
        // The user's cancel flag, as long work of a module would poll it: set
        // while the modules are told.
        const auto handler =
            reinterpret_cast<PFN_G_GetDisconnectHandler>(dlsym(RTLD_DEFAULT, "G_GetDisconnectHandler"));
        DisconnectEvent* registry = handler != nullptr ? handler(port) : nullptr;
        const int cancel = registry != nullptr ? (registry->GetEvent(userId, port)->load() ? 1 : 0) : -1;
        devent(0, "test module %s: Reset %d %d [%s] cancel %d", TEST_MODULE_KEY, userId, port, address.c_str(), cancel);
        std::string hold;
        {
            std::lock_guard<std::mutex> guard(g_lock);
            const auto found = g_resetHolds.find(userId);
            if (found != g_resetHolds.end())
            {
                hold = found->second;
                g_resetHolds.erase(found);
            }
        }
        if (!hold.empty())
            WaitAtPipe(hold);
        std::lock_guard<std::mutex> guard(g_lock);
        return g_ports.count(port) != 0 ? 1 : 0;
    }
#endif

    int mivo_CheckUserLoginInfo(int port, int kind, char* login, const char* password, int /*extra*/, int* userId)
    {
        if (userId != nullptr)
            *userId = -1;
        std::string instance;
        {
            std::lock_guard<std::mutex> guard(g_lock);
            const auto found = g_ports.find(port);
            if (found == g_ports.end() || login == nullptr || password == nullptr)
                return 0;
            instance = found->second;
        }
        const std::string value = Profile("TestUsers", login, instance);
        const auto comma = value.rfind(',');
        devent(0, "test module %s: CheckUserLoginInfo [%s] kind %d", TEST_MODULE_KEY, login, kind);
        if (comma == std::string::npos || value.substr(0, comma) != password)
            return 0;
        if (userId != nullptr)
            *userId = std::atoi(value.c_str() + comma + 1);
        return 1;
    }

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
