// The gates module's registry: see GatesCompPlugin.h.
#include "GatesCompPlugin.h"

#include "Alert.h"
#include "DirWalk.h"
#include "FileUtils.h"
#include "IniFile.h"
#include "Utils/StringUtils.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace
{
// The system's code for an executable-format error.
constexpr DWORD kExecFormatError = 8;

bool EndsNoCase(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && Library::Utils::StringNoCaseEq(text.substr(text.size() - end.size()), end);
}

// Only what the server's own user (or root) owns and nobody else may
// change is loaded into the server: a library, or its folder, writable by
// the group or others, or owned by another user, could carry anyone's code.
bool SafeToLoad(const std::string& path, bool folder)
{
    struct stat info = {};
    const bool kindOk = ::lstat(path.c_str(), &info) == 0 && (folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode));
    if (kindOk && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (info.st_uid == ::geteuid() || info.st_uid == 0))
        return true;
    devent(0,
           "ERROR: %s [%s] is skipped: it must be a %s that only its owner (the server's user or root) can "
           "change.",
           folder ? "Folder" : "Module", path.c_str(), folder ? "folder" : "regular file");
    return false;
}

bool LookUp(HMODULE library, GateModuleFunc& entry)
{
    void* found[8] = {};
    for (int i = 0; i < 8; ++i)
    {
        found[i] = GetProcAddress(library, gatebo::FunctionNames[i]);
        if (found[i] == nullptr)
            return false;
    }
    entry.ModuleInit = reinterpret_cast<PFN_GateModuleInit>(found[0]);
    entry.ModuleType = reinterpret_cast<PFN_GateModuleType>(found[1]);
    entry.ModuleUnInit = reinterpret_cast<PFN_GateModuleUnInit>(found[2]);
    entry.InitDB = reinterpret_cast<PFN_GateInitDB>(found[3]);
    entry.Execute = reinterpret_cast<PFN_GateExecute>(found[4]);
    entry.Reset = reinterpret_cast<PFN_GateReset>(found[5]);
    entry.GetUnique = reinterpret_cast<PFN_GateGetUnique>(found[6]);
    entry.CheckUnique = reinterpret_cast<PFN_GateCheckUnique>(found[7]);
    return true;
}

// {key, value} as one nested alert of two texts.
CAlert NamePair(const std::string& key, const std::string& value)
{
    CAlert pair;
    pair << key << value;
    return pair;
}
} // namespace

CGatesCompPlugin::CGatesCompPlugin()
    : m_programFolder(Library::FileWalk::GetBaseDir(Library::FileUtils::GetFullModuleName()))
{
    Scan();
}

void CGatesCompPlugin::Scan()
{
    const std::string folder = m_programFolder + "/" + GATES_FOLDER;
    struct stat info = {};
    if (::stat(folder.c_str(), &info) != 0 || !SafeToLoad(folder.substr(0, folder.size() - 1), true))
        return;
    // Every entry: the name rules compare without regard to case, which a
    // name mask would not.
    Library::FileWalk::DoWorkOnDir(
        folder,
        [&](const char* entry)
        {
            const std::string name = entry;
            if (name.size() <= 8 || !Library::Utils::StringNoCaseEq(name.substr(0, 5), GATE_DLL_PREFIX) ||
                !EndsNoCase(name, GATE_DLL_SUFFIX))
                return true;
            const std::string path = folder + name;
            if (!SafeToLoad(path, false))
                return true;
            HMODULE library = LoadLibrary(path.c_str());
            if (library == nullptr)
            {
                if (GetLastError() == kExecFormatError)
                    devent(0, "ERROR: Module [%s] has an incompatible architecture.", name.c_str());
                return true;
            }
            GateModuleFunc entryPoints;
            if (!LookUp(library, entryPoints))
            {
                FreeLibrary(library);
                return true;
            }
            // Complete libraries stay loaded for the life of the process.
            std::string type(261, '\0');
            entryPoints.ModuleInit(type);
            type.resize(std::strlen(type.c_str()));
            const auto registered = m_moduleTypes.find(type);
            if (registered != m_moduleTypes.end() &&
                Library::FileUtils::CheckFileVersionLess(path, m_programFolder + "/" + registered->second))
                return true;
            m_moduleTypes[type] = std::string(GATES_FOLDER) + name;
            return true;
        });
}

std::map<std::string, std::string> CGatesCompPlugin::ModuleTypes() const
{
    std::shared_lock<std::shared_mutex> guard(m_lock);
    return m_moduleTypes;
}

int CGatesCompPlugin::InitDB(const std::string& settingsPath, const std::string& moduleName, int port)
{
    const Library::Ini::CIniFile ini(settingsPath);
    const std::string type = ini.GetValue("General", "ModuleType", std::string());
    if (type.empty())
    {
        devent(0, "ERROR: File %s don't contain module type.", settingsPath.c_str());
        return 0;
    }
    std::unique_lock<std::shared_mutex> guard(m_lock);
    const std::pair<std::string, int> key(moduleName, port);
    // Before anything is loaded or any database is taken: a second record
    // of the same instance must not touch the first one's database.
    if (m_instances.count(key) != 0)
    {
        devent(0, "WARNING: Module with name %s on port %d already exist. Skip.", moduleName.c_str(), port);
        return 0;
    }
    const auto registered = m_moduleTypes.find(type);
    if (registered == m_moduleTypes.end())
    {
        devent(0, "ERROR: No appropriate plugin for support %s module type.", moduleName.c_str());
        return 0;
    }
    const std::string path = m_programFolder + "/" + registered->second;
    devent(0, "Module [%s] init. Version [%s]", type.c_str(),
           Library::FileUtils::GetFileVersion(path, Library::FileUtils::VERSION_NUMBER_4).c_str());
    HMODULE library = LoadLibrary(path.c_str());
    if (library == nullptr)
    {
        devent(0, "ERROR: Can't load plugin %s.", registered->second.c_str());
        return 0;
    }
    GateModuleFunc entry;
    if (!LookUp(library, entry))
    {
        devent(0, "ERROR: No appropriate plugin for support %s module type.", moduleName.c_str());
        return 0;
    }
    entry.NameEng = ini.GetValue("General", "NameEng", std::string());
    entry.NameRus = ini.GetValue("General", "NameRus", std::string());

    const std::pair<std::string, std::string> database(ini.GetValue("DB", "Server", std::string()),
                                                       ini.GetValue("DB", "Base", std::string()));
    const auto used = m_databases.find(database);
    if (used != m_databases.end())
    {
        devent(0, "ERROR: connection to the database [%s][%s] is already in use [%s].", database.first.c_str(),
               database.second.c_str(), used->second.c_str());
        return 0;
    }
    m_databases[database] = moduleName;
    // A failed bind leaves the database free for another instance.
    auto fail = [&]()
    {
        m_databases.erase(database);
        return 0;
    };
    if (entry.InitDB(moduleName, static_cast<unsigned short>(port), settingsPath) == 0)
    {
        devent(0, "ERROR: Can't init database for module %s.", moduleName.c_str());
        return fail();
    }
    std::string first;
    std::string second;
    int value = 0;
    entry.GetUnique(moduleName, static_cast<unsigned short>(port), first, second, value);
    for (const auto& [other, otherEntry] : m_instances)
    {
        if (entry.CheckUnique(other.first, static_cast<unsigned short>(other.second), first, second, value) != 0)
        {
            devent(0,
                   "ERROR: Can't connect to the same database twice through different modules. Module [%s] and "
                   "Module [%s].",
                   other.first.c_str(), moduleName.c_str());
            return fail();
        }
    }
    m_instances.emplace(key, entry);
    return 1;
}

int CGatesCompPlugin::Execute(const std::string& name, CAlert& alert, int userId, int port)
{
    const std::size_t split = name.rfind('\\');
    if (split == std::string::npos)
        return 0;
    const std::string moduleName = name.substr(0, split);
    const std::string function = name.substr(split + 1);
    GateModuleFunc entry;
    {
        std::shared_lock<std::shared_mutex> guard(m_lock);
        const auto found = m_instances.find({moduleName, port});
        if (found == m_instances.end())
        {
            devent(0, "ERROR: No module [%s]. Skip command.", moduleName.c_str());
            return 0;
        }
        entry = found->second;
    }
    const int result = entry.Execute(moduleName, static_cast<unsigned short>(port), function, alert, userId);
    if (Library::Utils::StringNoCaseEq(function, "CheckBase"))
    {
        CAlert names;
        names << NamePair("RUS_LOCALE_NAME", IconvConvert(entry.NameRus, false))
              << NamePair("ENG_LOCALE_NAME", IconvConvert(entry.NameEng, false));
        alert << names;
    }
    return result;
}

void CGatesCompPlugin::UnInit()
{
    std::unique_lock<std::shared_mutex> guard(m_lock);
    for (const auto& [key, entry] : m_instances)
        entry.ModuleUnInit();
    m_instances.clear();
    m_databases.clear();
}
