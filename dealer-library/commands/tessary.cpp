// The entry points of the dealer-library module: the server loads the
// module once, binds each of its ports to the port's firm libraries with
// InitDB, sends the requests of the target "TESSARY" through Execute, and
// tells it through Reset when a connection closes. The main database module
// asks GetDLInUse which library a user holds.
#include "DealerLibraryModule.h"
#include "ExecDealerAPI.h"

#include "FileUtils.h"
#include "IniFile.h"
#include "ModuleInterface.h"
#include "Protocol/RequestVocabulary.h"
#include "ServerCallbacks.h"
#include "Utils/StringUtils.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <type_traits>

namespace
{
constexpr uint32_t kDefaultMaxDeallibSize = 10485760;
constexpr int kUnknownPortCode = 5;

// The folder of the dealer-library settings file, with its last '/'; empty
// when the path has none.
std::string BaseFolder(std::string libraryIni)
{
    if (libraryIni.compare(0, 2, "./") == 0 || libraryIni.compare(0, 2, ".\\") == 0)
        libraryIni.erase(0, 2);
    const std::string full = Library::FileUtils::GetFullPath(libraryIni);
    const std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

// A configured file name as this system writes paths: converted from the
// Cyrillic code page unless it already is UTF-8, with '/' separators.
std::string LocalPath(const std::string& path)
{
    std::string local = IsUTF8(path.c_str()) ? path : IconvConvert(path, true);
    for (char& c : local)
        if (c == '\\')
            c = '/';
    return local;
}

// The request is read where it lies in the alert, and the reply is written
// into the same alert (ExecuteDealerAPI over an alert).
int DealerApi(CAlert& alert, int user, int kind, tagDL_work& state, int port, const std::string& host)
{
    const int result = ExecDealerAPI().ExecuteDealerAPI(alert, state, user, kind, host, port);
    return result == 0 ? 1 : 0;
}
} // namespace

extern "C"
{

    HESTOR_MODULE_EXPORT int ModuleInit(std::string& name, int* flag)
    {
        name = ModuleKeys::TESSARY;
        if (flag != nullptr)
            *flag = 1;
        const std::string program = Library::FileUtils::GetFullPath(Library::FileUtils::GetFullModuleName());
        std::string version = Library::FileUtils::GetFileVersion(program, Library::FileUtils::VERSION_NUMBER_4);
        // Clients compare three numbers.
        const std::size_t point = version.rfind('.');
        if (point != std::string::npos)
            version.erase(point);
        SetModuleVersion(version);
        return 1;
    }

    HESTOR_MODULE_EXPORT int InitDB(const std::string& libraryIni, const std::string& serverIni, int port)
    {
        const Library::Ini::CIniFile library(libraryIni);
        const auto records = library.GetRecords("dealer-library");

        const Library::Ini::CIniFile server(serverIni);
        uint32_t size = server.GetValue("General", "MaxDeallibSize_" + std::to_string(port), 0u);
        if (size == 0)
            size = server.GetValue("General", "MaxDeallibSize", kDefaultMaxDeallibSize);
        SetMaxDeallibSize(port, size);

        Library::Thread::Lock lock(g_Locker);
        tagDL_work& state = DLWorkMap()[port];
        state.port = port;
        if (records.empty())
        {
            devent(0, "Section \"dealer-library\" in file[%s] for port[%d] is empty.", libraryIni.c_str(), port);
            return 0;
        }
        const std::string base = BaseFolder(libraryIni);
        for (const auto& record : records)
        {
            const std::string& value = record.m_value;
            const std::string stem = value.size() < 4 ? value : value.substr(0, value.size() - 4);
            std::string mainPath = LocalPath(stem + ".ini");
            std::string softPath = LocalPath(stem + ".soft.ini");
            if (!Library::FileUtils::IsFullPath(mainPath))
                mainPath = base + mainPath;
            if (!Library::FileUtils::IsFullPath(softPath))
                softPath = base + softPath;
            state.mapFirmFile[record.m_key] = mainPath;
            state.mapFileHolder[mainPath] = {0, 0};
            if (Library::FileUtils::IsFileExist(softPath))
            {
                state.mapFirmFile[record.m_key + ".soft"] = softPath;
                state.mapFileHolder[softPath] = {0, 0};
            }
        }
        devent(0, "DealerLib for [%d] count [%d]", port, static_cast<int>(state.mapFirmFile.size()));
        return 1;
    }

    HESTOR_MODULE_EXPORT int Execute(const std::string& function, CAlert& alert, int user, int port, std::string host)
    {
        tagDL_work* state = FindDLWork(port);
        if (state == nullptr)
        {
            alert.clear();
            alert << std::string("Error") << function << kUnknownPortCode << std::string("unknown connection port");
            return 0;
        }
        const int kind = MainModule::WhoIsIt(user, port);
        using Library::Utils::StringNoCaseEq;
        if (StringNoCaseEq(function, Requests::Init))
            return UserInit(alert, user, kind, *state, port, host);
        if (StringNoCaseEq(function, "GetDLList"))
            return GetDLList(alert, user, *state);
        if (StringNoCaseEq(function, "GetDLFile"))
            return GetDLFile(alert, user, kind, *state, port, host);
        if (StringNoCaseEq(function, "SaveDLFile"))
            return SaveDLFile(alert, user, kind, *state, port, host);
        if (StringNoCaseEq(function, "MDealerAPI"))
            return DealerApi(alert, user, kind, *state, port, host);
        return 0;
    }

    HESTOR_MODULE_EXPORT int Reset(int user, int port, std::string)
    {
        tagDL_work* state = FindDLWork(port);
        if (state == nullptr)
            return 0;
        Library::Thread::Lock lock(g_Locker);
        for (auto& entry : state->mapFileHolder)
            if (entry.second.first == user)
                entry.second = {0, 0};
        state->mapUserLanguage.erase(user);
        // The record his last command kept goes with the session.
        ExecDealerAPI().ForgetSession(port, user);
        // Rights are asked anew on the next connection.
        state->mapUserRights.erase(user);
        return 1;
    }

    HESTOR_CALLBACK_EXPORT void GetDLInUse(std::string& result, int user, int port)
    {
        result.clear();
        Library::Thread::Lock lock(g_Locker);
        const tagDL_work* state = FindDLWork(port);
        if (state == nullptr)
            return;
        for (const auto& [path, holder] : state->mapFileHolder)
        {
            if (holder.first != user)
                continue;
            for (const auto& [name, namePath] : state->mapFirmFile)
                if (namePath == path)
                {
                    result = name;
                    return;
                }
            return;
        }
    }

} // extern "C"

// The server and the main database module call these through their types.
static_assert(std::is_same_v<decltype(&ModuleInit), PFN_ModuleInit>);
static_assert(std::is_same_v<decltype(&InitDB), PFN_InitDB>);
static_assert(std::is_same_v<decltype(&Execute), PFN_Execute>);
static_assert(std::is_same_v<decltype(&Reset), PFN_Reset>);
static_assert(std::is_same_v<decltype(&GetDLInUse), PFN_GetDLInUse>);
