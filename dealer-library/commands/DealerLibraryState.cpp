// Per-port state, library sessions, the module's texts and the calls into
// the main database module.
#include "DealerLibraryModule.h"

#include "Alert.h"
#include "FileUtils.h"
#include "ModuleInterface.h"
#include "Protocol/RequestVocabulary.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace
{
// Defined in the order the module builds them: the main module's path,
// the version, the sizes, the port states.
const std::string& MainModulePath()
{
    // Worked out on the first call and kept for the life of the process; callers treat an empty
    // path as a missing module.
    static const std::string modName = Library::FileUtils::PrepareMivoModulePath("vanmoor", false);
    return modName;
}

std::string& VersionText()
{
    static std::string g_strVersion;
    return g_strVersion;
}

std::map<uint32_t, uint32_t>& MaxSizes()
{
    static std::map<uint32_t, uint32_t> mapMaxDeallibSize;
    return mapMaxDeallibSize;
}

std::map<std::string, std::string>& LoadedPaths()
{
    static std::map<std::string, std::string> paths;
    return paths;
}

// Counts the grants per path. TakeHold raises a count and a release leaves it alone, so a hold
// given up and taken again by the same user still shows as a new number, say 4 and then 5.
std::map<std::string, uint64_t>& HoldGenerations()
{
    static std::map<std::string, uint64_t> generations;
    return generations;
}

// The main database module's export of that name, or null when the module
// or the export is missing; looked up anew at every call so that the module
// may be absent at any time.
template <class F>
F MainModuleFunction(const char* name)
{
    // A null answer covers an empty path, an unloaded module and an absent export alike, so each
    // caller tests the pointer before calling through it.
    const std::string& path = MainModulePath();
    HMODULE module = path.empty() ? nullptr : GetModuleHandle(path.c_str());
    return module == nullptr ? nullptr : GetProcAddressAs<F>(module, name);
}

constexpr const char* kNoValue = "DBSTATUS_S_ISNULL";
constexpr int kAuditItems = 21;
constexpr int kEnglish = 1033;
constexpr int kRussian = 1049;
// The module right of the dealer libraries and the right that holds the
// library bits.
constexpr int kModuleRight = 2;
constexpr int kLibraryRight = 137;

struct ModuleText
{
    int id;
    const char* english;
    const char* russian;
};

// The table is filled by the included list: each MODULE_TEXT entry there becomes one row, which is
// why the macro must be defined just before the include.
const ModuleText kTexts[] = {
#define MODULE_TEXT(id, english, russian) {id, english, russian},
#include "ModuleTexts.def"
#undef MODULE_TEXT
};

// The value of "N=V" rows of the own-rights table: the decimal prefix of V.
int DecimalPrefix(const std::string& text)
{
    // Parsing stops at the first character that is no digit, so "12abc" gives 12, and a text
    // without a leading number gives 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// The library bits from the own-rights rows: none unless the module right
// may be read, then the value of the library right.
int RightsFromRows(const std::vector<std::string>& rows)
{
    // Rows "2=1" and "137=3" give 3, read and edit. With "2=0" the module right lacks its low bit
    // and the answer is 0 whatever row 137 says.
    std::map<int, int> rights;
    for (const std::string& row : rows)
    {
        const std::size_t equals = row.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        const int id = DecimalPrefix(row.substr(0, equals));
        // An id of 0 is what an unreadable number parses to, so such rows are dropped. For a
        // repeated id emplace keeps the first row's value.
        if (id != 0)
            rights.emplace(id, DecimalPrefix(row.substr(equals + 1)));
    }
    const auto module = rights.find(kModuleRight);
    if (module == rights.end() || (module->second & 1) == 0)
        return 0;
    const auto library = rights.find(kLibraryRight);
    // The mask leaves just the two library bits: a value of 6 becomes 2, edit without read.
    return library == rights.end() ? 0 : library->second & (DealLibRight::Read | DealLibRight::Edit);
}

// Asks the main database module for the user's own rights.
int AskRights(int user, int port, const std::string& host)
{
    CAlert name;
    name << std::string("TABLENAME") << std::string("MY_ROLE");
    CAlert request;
    request << name;
    // The main module reads the request from its first field.
    request.set_begin();
    if (!MainModuleExecute(Requests::GetTable, request, user, port, host))
        return 0;
    try
    {
        // The same alert now carries the reply, so it is rewound again before its fields are read.
        request.set_begin();
        int count = 0;
        CAlert rowsAlert = TableReplyRows(request, count);
        std::vector<std::string> rows;
        for (int i = 0; i < count; ++i)
        {
            std::string row;
            rowsAlert >> row;
            rows.push_back(row);
        }
        return RightsFromRows(rows);
    }
    catch (const CAlertException& e)
    {
        // A refusal or a reply of another layout: the user gets no library.
        devent(0, "User[%d], rights of the dealer libraries not read: %s", user, e.what());
        return 0;
    }
}
} // namespace

Library::Thread::Mutex g_Locker;

std::map<int, tagDL_work>& DLWorkMap()
{
    static std::map<int, tagDL_work> g_mapDL_work;
    return g_mapDL_work;
}

// The pointer stays valid while other ports are added, because std::map does not move its entries.
tagDL_work* FindDLWork(int port)
{
    auto& map = DLWorkMap();
    const auto found = map.find(port);
    return found == map.end() ? nullptr : &found->second;
}

uint32_t GetMaxDeallibSize(int port)
{
    Library::Thread::Lock lock(g_Locker);
    const auto found = MaxSizes().find(static_cast<uint32_t>(port));
    // A port without a set limit gets the largest 32-bit value, so SendDealLibAudit leaves texts
    // up to that size whole.
    return found == MaxSizes().end() ? 4294967295u : found->second;
}

void SetMaxDeallibSize(int port, uint32_t size)
{
    Library::Thread::Lock lock(g_Locker);
    MaxSizes()[static_cast<uint32_t>(port)] = size;
}

const std::string& ModuleVersion()
{
    return VersionText();
}

void SetModuleVersion(const std::string& version)
{
    VersionText() = version;
}

std::string LibraryPath(const tagDL_work& state, const std::string& name)
{
    const auto found = state.mapFirmFile.find(name);
    return found == state.mapFirmFile.end() ? std::string() : found->second;
}

std::pair<int, int> HolderOf(const tagDL_work& state, const std::string& path)
{
    const auto found = state.mapFileHolder.find(path);
    return found == state.mapFileHolder.end() ? std::pair<int, int>(0, 0) : found->second;
}

// Binary mode keeps line ends and zero bytes as they are in the file. An empty file is a success
// with an empty text; when the path is empty or the file does not open, text is left untouched.
bool ReadLibraryFile(const std::string& path, std::string& text)
{
    if (path.empty())
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool IsHeldByOther(const std::string& path, int port, int user)
{
    for (const auto& [statePort, state] : DLWorkMap())
    {
        const auto found = state.mapFileHolder.find(path);
        if (found == state.mapFileHolder.end() || found->second.second == 0)
            continue;
        // The same user id on another port counts as someone else: if user 7 holds the file on
        // port 1, asking for (1, 7) passes over that entry, but asking for (2, 7) answers true.
        if (statePort != port || found->second.first != user)
            return true;
    }
    return false;
}

bool IsHeldAnywhere(const std::string& path)
{
    for (const auto& entry : DLWorkMap())
    {
        const auto found = entry.second.mapFileHolder.find(path);
        // The busy flag decides, not the user id; an entry whose flag is 0 counts as free.
        if (found != entry.second.mapFileHolder.end() && found->second.second != 0)
            return true;
    }
    return false;
}

bool IsOpenedBy(const tagDL_work& state, int user, const std::string& firm)
{
    // Opened libraries are keyed by path, so the firm's name is first resolved through the port's
    // own list; a name the port does not offer is never open.
    const std::string path = LibraryPath(state, firm);
    if (path.empty())
        return false;
    const auto found = state.mapFileOpened.find(path);
    return found != state.mapFileOpened.end() && found->second.count(user) != 0;
}

bool HasOpenedAny(const tagDL_work& state, int user)
{
    for (const auto& entry : state.mapFileOpened)
        if (entry.second.count(user) != 0)
            return true;
    return false;
}

void ReleaseLibrary(tagDL_work* state, const std::string& path, int user, int port)
{
    if (state == nullptr || path.empty())
        return;
    Library::Thread::Lock lock(g_Locker);
    // The lookup adds a free entry for a path not yet listed. A hold that belongs to another user
    // is left in place.
    auto& holder = state->mapFileHolder[path];
    if (holder.first == user)
        holder = {0, 0};
    // Sent even when the user held nothing, and with g_Locker still held, so the mutex has to stay
    // recursive for calls that come back on this thread.
    NotifyDLUserConnected(user, port, -1);
}

void TakeHold(tagDL_work& state, const std::string& path, int user)
{
    // Overwrites whatever entry stands, without looking at it, so the caller must have checked for
    // another holder under the same lock.
    state.mapFileHolder[path] = {user, 1};
    ++HoldGenerations()[path];
}

uint64_t HoldGeneration(const std::string& path)
{
    // Uses find rather than the index operator so that asking adds no entry; a path never held
    // answers 0.
    const auto found = HoldGenerations().find(path);
    return found == HoldGenerations().end() ? 0 : found->second;
}

std::string LoadedFrom(const std::string& firm)
{
    const auto found = LoadedPaths().find(firm);
    return found == LoadedPaths().end() ? std::string() : found->second;
}

void SetLoadedFrom(const std::string& firm, const std::string& path)
{
    // An empty path removes the entry, which keeps "empty" in LoadedFrom meaning that nothing is
    // loaded.
    if (path.empty())
        LoadedPaths().erase(firm);
    else
        LoadedPaths()[firm] = path;
}

int LibraryRights(tagDL_work& state, int user, int kind, int port, const std::string& host)
{
    if (kind != DealLibUserKind::Admin && kind != DealLibUserKind::Usual)
        return 0;
    {
        Library::Thread::Lock lock(g_Locker);
        // The scope ends the lock before the main module is asked. A caller that already holds
        // g_Locker still holds it during that call, since this block gives back only its own
        // level.
        const auto found = state.mapUserRights.find(user);
        if (found != state.mapUserRights.end())
            return found->second;
    }
    // Asked without the module lock: the main module answers from its own
    // tables and may take its time.
    const int rights = AskRights(user, port, host);
    Library::Thread::Lock lock(g_Locker);
    // Two threads may both have missed the entry and asked; the later answer replaces the earlier
    // one. A 0 is kept like any other answer, so the user is not asked about again while the entry
    // stands.
    state.mapUserRights[user] = rights;
    return rights;
}

int MainModule::WhoIsIt(int user, int port)
{
    const auto call = MainModuleFunction<PFN_WhoIsIt>("WhoIsIt");
    return call == nullptr ? DealLibUserKind::None : call(user, port);
}

void NotifyDLUserConnected(int user, int port, int state)
{
    if (const auto call = MainModuleFunction<PFN_NotifyUserConnected>("NotifyUserConnected"))
        call(user, port, state);
}

std::vector<std::string> NewAuditItems()
{
    return std::vector<std::string>(kAuditItems, kNoValue);
}

int SendDealLibAudit(int port, int user, const std::string& action, std::vector<std::string> items)
{
    const std::string& path = MainModulePath();
    HMODULE module = path.empty() ? nullptr : GetModuleHandle(path.c_str());
    if (module == nullptr)
        return 0;
    const auto state = GetProcAddressAs<PFN_audit_State>(module, "audit_State");
    // Answered before the record is touched, so a port with auditing off costs no size check. A
    // missing audit_State export counts as auditing off.
    if (state == nullptr || state(port) == 0)
        return 1;
    const auto write = GetProcAddressAs<PFN_audit_DEALLIB_CHANGE>(module, "audit_DEALLIB_CHANGE");
    if (write == nullptr)
        return 0;
    // The last of the 21 items is index 20; a shorter list is passed on unchanged. With a limit of
    // 1000, a text of 1500 bytes is replaced by "DealLib size is: 1500", while one of exactly 1000
    // goes whole. The list is this function's own copy, so the caller's text survives.
    if (items.size() >= kAuditItems && items[20].size() > GetMaxDeallibSize(port))
        items[20] = "DealLib size is: " + std::to_string(static_cast<unsigned long>(items[20].size()));
    std::string name = action;
    return write(port, user, name, items);
}

CAlert TableReplyRows(CAlert& reply, int& count)
{
    std::string table;
    int forced = 0;
    int filter = 0;
    CAlert rows;
    // The fields must be taken in this order, from a reply standing at its first field. The table
    // name and two of the integers are read just to step past them.
    reply >> table >> forced >> count >> filter >> rows;
    return rows;
}

bool MainModuleExecute(const std::string& function, CAlert& alert, int user, int port, const std::string& host)
{
    const auto call = MainModuleFunction<PFN_Execute>("Execute");
    if (call == nullptr)
        return false;
    // The alert is both request and reply. True tells the caller that the call was made, not that
    // it succeeded.
    call(function, alert, user, port, host);
    return true;
}

std::string LoadResourseString(int id, int language)
{
    if (language == 0)
        language = kEnglish;
    for (const ModuleText& text : kTexts)
    {
        if (text.id != id)
            continue;
        if (language == kEnglish)
            return text.english;
        if (language == kRussian)
            return text.russian;
        // The id is known but the language is neither 1033 nor 1049; there is no fallback to
        // another language.
        return std::string();
    }
    return std::string();
}

std::string UserText(tagDL_work& state, int user, int id)
{
    int language = kRussian;
    {
        Library::Thread::Lock lock(g_Locker);
        // For a user without an entry, emplace stores 1049 and returns it; an existing choice is
        // left as it is. The lock covers just this map access, as the text table is constant.
        language = state.mapUserLanguage.emplace(user, kRussian).first->second;
    }
    return LoadResourseString(id, language);
}

std::string ThreadIdText()
{
    return std::to_string(static_cast<unsigned long>(GetCurrentThreadId()));
}
