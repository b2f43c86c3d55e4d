// A gate sub-module of type "SAMPLE": see ../README.md.
#include "gatebo/gatebo.h"

#include "Alert.h"
#include "IniFile.h"
#include "Protocol/RequestVocabulary.h"
#include "Utils/StringUtils.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace
{
struct Identity
{
    std::string server;
    std::string base;
};

std::mutex g_lock;
std::map<std::pair<std::string, unsigned short>, Identity> g_instances;

// Server and database names compare without regard to case.
Identity IdentityOf(const std::string& server, const std::string& base)
{
    return {Library::Utils::LowcaseConvert(server), Library::Utils::LowcaseConvert(base)};
}
} // namespace

extern "C"
{

    __attribute__((visibility("default"))) int ModuleInit(std::string& typeName)
    {
        typeName = "SAMPLE";
        return 1;
    }

    __attribute__((visibility("default"))) int ModuleType()
    {
        return 1;
    }

    __attribute__((visibility("default"))) int ModuleUnInit()
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_instances.clear();
        return 1;
    }

    __attribute__((visibility("default"))) int InitDB(const std::string& moduleName, unsigned short port,
                                                      const std::string& settingsPath)
    {
        const Library::Ini::CIniFile ini(settingsPath);
        const std::string server = ini.GetValue("DB", "Server", std::string());
        const std::string base = ini.GetValue("DB", "Base", std::string());
        // No database without its name and a login to it.
        if (base.empty() || ini.GetValue("DB", "User", std::string()).empty())
            return 0;
        std::lock_guard<std::mutex> guard(g_lock);
        g_instances[{moduleName, port}] = IdentityOf(server, base);
        return 1;
    }

    __attribute__((visibility("default"))) int Execute(const std::string& moduleName, unsigned short port,
                                                       const std::string& function, CAlert& alert, int)
    {
        {
            std::lock_guard<std::mutex> guard(g_lock);
            if (g_instances.count({moduleName, port}) == 0)
                return 0;
        }
        if (Library::Utils::StringNoCaseEq(function, Requests::CheckBase))
        {
            alert.clear();
            alert << 1 << std::string() << 1 << std::string();
        }
        // Any other command comes back as it was sent.
        return 1;
    }

#ifndef GATEBO_WITHOUT_RESET
    __attribute__((visibility("default"))) int Reset(const std::string&, unsigned short, int)
    {
        return 1;
    }
#endif

    __attribute__((visibility("default"))) int GetUnique(const std::string& moduleName, unsigned short port,
                                                         std::string& first, std::string& second, int& value)
    {
        std::lock_guard<std::mutex> guard(g_lock);
        const auto found = g_instances.find({moduleName, port});
        if (found == g_instances.end())
            return 0;
        first = found->second.server;
        second = found->second.base;
        value = 0;
        return 1;
    }

    __attribute__((visibility("default"))) int CheckUnique(const std::string& moduleName, unsigned short port,
                                                           const std::string& first, const std::string& second, int)
    {
        std::lock_guard<std::mutex> guard(g_lock);
        const auto found = g_instances.find({moduleName, port});
        if (found == g_instances.end())
            return 0;
        const Identity asked = IdentityOf(first, second);
        return found->second.server == asked.server && found->second.base == asked.base ? 1 : 0;
    }

} // extern "C"
