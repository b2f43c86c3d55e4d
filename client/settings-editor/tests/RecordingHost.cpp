#include "RecordingHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>

#include "host/HostCallbacks.h"
#include "host/HostServices.h"

namespace scrivel::testing
{
namespace
{

RecordingHost*& TheHost()
{
    static RecordingHost* host = nullptr;
    return host;
}

RecordingHost& Host()
{
    RecordingHost* host = TheHost();
    if (host == nullptr)
    {
        ADD_FAILURE() << "a host callback ran with no recording host";
        throw std::logic_error("no recording host");
    }
    return *host;
}

template <std::size_t N>
void Put(char (&field)[N], const std::string& text)
{
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

std::string HexOf(const void* address)
{
    char text[32] = {};
    std::snprintf(text, sizeof text, "%p", address);
    return text;
}

const DL_USER_INFO* KnownUser(const RecordingHost& host, int id)
{
    for (const DL_USER_INFO& user : host.users)
    {
        if (user.userId == id)
        {
            return &user;
        }
    }
    return nullptr;
}

template <class Record>
int HandOutClasses(RecordingHost& host, Record** buffer, int* count, const std::vector<Record>& records)
{
    *count = static_cast<int>(records.size());
    if (host.nullClassArray)
    {
        *buffer = nullptr;
        return *count;
    }
    auto* block = new Record[records.size() == 0 ? 1 : records.size()];
    std::copy(records.begin(), records.end(), block);
    *buffer = block;
    host.HandOut(buffer, [block] { delete[] block; });
    return *count;
}

} // namespace

const std::vector<std::string>& HostCallbackNames()
{
    static const std::vector<std::string> names = {
#define SCRIVEL_CALLBACK_NAME(name, result, parameters) #name,
        DL_HOST_CALLBACKS(SCRIVEL_CALLBACK_NAME)
#undef SCRIVEL_CALLBACK_NAME
    };
    return names;
}

RecordingHost::RecordingHost() : previous_(TheHost())
{
    TheHost() = this;
    ClearHostCallbacks();
}

RecordingHost::~RecordingHost()
{
    for (auto& [variable, release] : handedOut_)
    {
        release();
    }
    if (TheHost() == this)
    {
        TheHost() = previous_;
        ClearHostCallbacks();
    }
}

RecordingHost* RecordingHost::Current()
{
    return TheHost();
}

void RecordingHost::AddClasses(std::initializer_list<const char*> codes)
{
    int id = static_cast<int>(classesEx.size()) + 1;
    for (const char* code : codes)
        classesEx.push_back(ClassInfoEx(id++, code, code, code));
}

bool RecordingHost::RegisterAndLoadClasses()
{
    RegisterAll();
    int rights = 0;
    if (!ResolveHostCallbacks(rights))
        return false;
    std::vector<TDEClassRecord> list;
    LoadClassList(list);
    return true;
}

void RecordingHost::RegisterAll(const std::set<std::string>& except)
{
    for (const std::string& name : HostCallbackNames())
    {
        if (except.count(name) == 0)
        {
            Register(CallbackOf(name), name.c_str());
        }
    }
}

int RecordingHost::Register(void* address, const char* name)
{
    return DL_RegisterCallback(address, name);
}

void* RecordingHost::CallbackOf(const std::string& name)
{
#define SCRIVEL_CALLBACK_ADDRESS(callback, result, parameters)                                                         \
    if (name == #callback)                                                                                             \
    {                                                                                                                  \
        return reinterpret_cast<void*>(static_cast<DL_##callback##_Callback>(&Recording##callback));                   \
    }
    DL_HOST_CALLBACKS(SCRIVEL_CALLBACK_ADDRESS)
#undef SCRIVEL_CALLBACK_ADDRESS
    return nullptr;
}

int RecordingHost::CallCount(const std::string& name) const
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&name](const std::string& call)
                                          { return call.compare(0, name.size() + 1, name + "(") == 0; }));
}

void RecordingHost::HandOut(void* variable, std::function<void()> release)
{
    ++handedOutCount_;
    auto [entry, added] = handedOut_.emplace(variable, release);
    if (!added)
    {
        // The variable held a buffer before and was overwritten: that one
        // can never come back.
        ADD_FAILURE() << "a second buffer handed out under " << HexOf(variable) << " before the first came back";
        entry->second();
        entry->second = std::move(release);
    }
}

int RecordingHost::Free(void* variable)
{
    const auto found = handedOut_.find(variable);
    if (found == handedOut_.end())
    {
        badFrees.push_back(variable);
        return 0;
    }
    found->second();
    handedOut_.erase(found);
    return 1;
}

// ------------------------------------------------------------ the records

DL_CLASS_INFO ClassInfo(int id, const std::string& code, const std::string& name, const std::string& text)
{
    DL_CLASS_INFO record{};
    record.classId = id;
    Put(record.code, code);
    Put(record.name, name);
    Put(record.tag, text);
    return record;
}

DL_CLASS_INFO_EX ClassInfoEx(int id, const std::string& code, const std::string& nameRus, const std::string& nameEng,
                             const std::string& text)
{
    DL_CLASS_INFO_EX record{};
    record.classId = id;
    Put(record.code, code);
    Put(record.nameRus, nameRus);
    Put(record.nameEng, nameEng);
    Put(record.tag, text);
    return record;
}

DL_USER_INFO UserInfo(int id, const std::string& first, const std::string& middle, const std::string& last)
{
    DL_USER_INFO record{};
    record.userId = id;
    record.personId = 1000 + id;
    Put(record.firstName, first);
    Put(record.middleName, middle);
    Put(record.lastName, last);
    return record;
}

// --------------------------------------------------------- the callbacks

extern "C"
{
    int RecordingGetClasses(DL_CLASS_INFO** buffer, int* count)
    {
        RecordingHost& host = Host();
        host.Record("GetClasses(" + HexOf(buffer) + ")");
        return HandOutClasses(host, buffer, count, host.classes);
    }

    int RecordingGetClassesEx(DL_CLASS_INFO_EX** buffer, int* count)
    {
        RecordingHost& host = Host();
        host.Record("GetClassesEx(" + HexOf(buffer) + ")");
        return HandOutClasses(host, buffer, count, host.classesEx);
    }

    int RecordingSelectClass(HWND owner, char* code)
    {
        RecordingHost& host = Host();
        host.Record("SelectClass(" + std::string(code) + ")");
        host.pickerOwners.push_back(owner);
        if (!host.classChoice)
        {
            return 0;
        }
        // The host writes the code and its NUL into the editor's buffer.
        std::memcpy(code, host.classChoice->c_str(), std::min<std::size_t>(host.classChoice->size() + 1, 2049));
        return 1;
    }

    int RecordingSelectUser(HWND owner, DL_USER_INFO* user)
    {
        RecordingHost& host = Host();
        host.Record("SelectUser(" + std::to_string(user->userId) + ")");
        host.pickerOwners.push_back(owner);
        const DL_USER_INFO* known = host.userChoice ? KnownUser(host, *host.userChoice) : nullptr;
        if (known == nullptr)
        {
            return 0;
        }
        *user = *known;
        return 1;
    }

    int RecordingFindUser(int userId, DL_USER_INFO* user)
    {
        RecordingHost& host = Host();
        host.Record("FindUser(" + std::to_string(userId) + ")");
        const DL_USER_INFO* known = KnownUser(host, userId);
        if (known == nullptr)
        {
            return 0;
        }
        *user = *known;
        return 1;
    }

    int RecordingFindUserEx(int count, const int* userIds, DL_USER_INFO** users)
    {
        RecordingHost& host = Host();
        std::string ids;
        for (int i = 0; i < count; ++i)
        {
            ids += (i ? "," : "") + std::to_string(userIds[i]);
        }
        host.Record("FindUserEx(" + ids + ")");
        if (host.findUserExAnswer == 0)
        {
            return 0;
        }
        for (int i = 0; i < count; ++i)
        {
            const DL_USER_INFO* known = KnownUser(host, userIds[i]);
            if (known == nullptr)
            {
                users[i] = nullptr;
            }
            else if (users[i] != nullptr)
            {
                *users[i] = *known;
            }
        }
        return host.findUserExAnswer;
    }

    int RecordingGetDLList(char*** list, int* count)
    {
        RecordingHost& host = Host();
        host.Record("GetDLList(" + HexOf(list) + ")");
        if (host.getDLListThrows)
        {
            throw std::runtime_error(*host.getDLListThrows);
        }
        *count = static_cast<int>(host.libraries.size());
        // A refusal hands nothing out.
        if (host.getDLListAnswer == 0)
        {
            return 0;
        }
        if (host.nullLibraryArray)
        {
            *list = nullptr;
            return host.getDLListAnswer;
        }
        const std::size_t n = host.libraries.size();
        auto** pointers = new char*[n == 0 ? 1 : n];
        auto* block = new char[(n == 0 ? 1 : n) * DL_NAME_CELL]();
        for (std::size_t i = 0; i < n; ++i)
        {
            pointers[i] = block + DL_NAME_CELL * i;
            std::memcpy(pointers[i], host.libraries[i].data(), std::min(host.libraries[i].size(), DL_NAME_CELL - 1));
            if (static_cast<int>(i) == host.nullLibraryAt)
            {
                pointers[i] = nullptr;
            }
        }
        *list = pointers;
        host.HandOut(list,
                     [pointers, block]
                     {
                         delete[] pointers;
                         delete[] block;
                     });
        return host.getDLListAnswer;
    }

    int RecordingFindDL(const char* library, char* path, int* readOnly)
    {
        RecordingHost& host = Host();
        const std::string name = library;
        host.Record("FindDL(" + name + "," + std::to_string(*readOnly) + ")");
        if (host.findDLThrows)
        {
            throw std::runtime_error(*host.findDLThrows);
        }
        std::string file;
        if (host.reportedPath)
        {
            file = *host.reportedPath;
        }
        else
        {
            const auto content = host.libraryFiles.find(name);
            if (content == host.libraryFiles.end())
            {
                return 0;
            }
            file = host.fileFolder + "/DLFile.tmp";
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << content->second;
        }
        const bool another = host.heldByOther.count(name) != 0;
        if (*readOnly == 0 && !another)
        {
            host.held.insert(name);
        }
        else
        {
            *readOnly = 1;
        }
        std::memcpy(path, file.c_str(), std::min<std::size_t>(file.size() + 1, DL_PATH_BUFFER));
        path[DL_PATH_BUFFER - 1] = '\0';
        return 1;
    }

    int RecordingSaveDL(const char* library, const char* path)
    {
        RecordingHost& host = Host();
        host.Record("SaveDL(" + std::string(library) + "," + path + ")");
        std::ifstream in(path, std::ios::binary);
        host.saved[library] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        host.held.erase(library);
        return host.saveAnswer;
    }

    int RecordingUnlockDL(const char* library)
    {
        RecordingHost& host = Host();
        host.Record("UnlockDL(" + std::string(library) + ")");
        if (host.unlockThrows)
        {
            throw std::runtime_error(*host.unlockThrows);
        }
        host.held.erase(library);
        return 1;
    }

    char RecordingGetCharDelimiter()
    {
        RecordingHost& host = Host();
        host.Record("GetCharDelimiter()");
        return host.delimiter;
    }

    const char* RecordingGetMainFortsID()
    {
        RecordingHost& host = Host();
        host.Record("GetMainFortsID()");
        return host.mainFirm.c_str();
    }

    int RecordingFreeMemory(void* variable)
    {
        RecordingHost& host = Host();
        host.Record("FreeMemory(" + HexOf(variable) + ")");
        return host.Free(variable);
    }

    int RecordingGetRights(int* rights)
    {
        RecordingHost& host = Host();
        host.Record("GetRights()");
        if (host.rights)
        {
            *rights = *host.rights;
        }
        return 1;
    }
}

} // namespace scrivel::testing
