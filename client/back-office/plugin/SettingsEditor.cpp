#include "plugin/SettingsEditor.h"

#include "classes/DlgSelectSecClass.h"
#include "common/pickers/DlgSelectUsers.h"
#include "kit/Link.h"
#include "plugin/MenuIds.h"
#include "plugin/PluginMivo.h"
#include "kit/Text.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include "Alert.h"
#include "Domain/CInfoUser.h"
#include "velcore/records/ReferenceRecords.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <strings.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::int32_t SYNC_TIMEOUT_MS = 60000;
constexpr unsigned TEXT_NO_ANSWER = 2007;
constexpr unsigned TEXT_ATTENTION = 50125;
constexpr unsigned TEXT_ERROR_CAPTION = 50130;
using korrin::menus::COMMAND_EDITOR;
constexpr const char* TEMP_FOLDER = "temp";
constexpr const char* TEMP_FILE = "DLFile.tmp";
// What the save record's result code holds until a reply sets it.
constexpr std::int32_t NO_RESULT = -1;

// The plug-in's own pickers until someone sets others.
CPluginMivo::SelectionDialog g_classDialog = [](CPluginMivo& plugin, HWND owner, int preselected, int& chosen)
{ return korrin::pickers::SelectClassForEditor(plugin, owner, preselected, chosen); };
CPluginMivo::SelectionDialog g_userDialog = [](CPluginMivo& plugin, HWND owner, int preselected, int& chosen)
{ return SelectUserDialog(plugin.GetPluginGlobalInfo(), owner, preselected, chosen); };

// The registries of handed-out buffers, keyed by the address the editor gives
// FreeMemory: pointer-sized, as the addresses are. One a kind of buffer: the
// class records, the extended ones, the name lists and the name blocks the
// lists point into.
using Registry = std::map<std::uintptr_t, void*>;
enum RegistryKind : int
{
    CLASSES,
    CLASSES_EX,
    LISTS,
    NAME_BLOCKS,
    REGISTRY_KINDS
};
Registry& Handed(RegistryKind kind)
{
    static Registry registries[REGISTRY_KINDS];
    return registries[kind];
}

std::uintptr_t KeyOf(const void* address)
{
    return reinterpret_cast<std::uintptr_t>(address);
}

// Records a new buffer under the key. An earlier buffer under the same key
// was the caller's variable's previous content, which the new one replaces
// there: it can no longer be handed back, so it is freed now.
void Register(Registry& map, std::uintptr_t key, void* buffer)
{
    auto [entry, added] = map.emplace(key, buffer);
    if (!added)
    {
        std::free(entry->second);
        entry->second = buffer;
    }
}

bool Release(Registry& map, std::uintptr_t key)
{
    const auto found = map.find(key);
    if (found == map.end())
        return false;
    std::free(found->second);
    map.erase(found);
    return true;
}

// Copies at most maxChars characters of the text and the terminator into
// the array; never past it.
void CopyText(char* target, std::size_t size, const char* text, std::size_t maxChars)
{
    if (size == 0)
        return;
    const std::size_t limit = std::min(size - 1, maxChars);
    const std::size_t length = text != nullptr ? strnlen(text, limit) : 0;
    // memcpy takes no null source, not even for no bytes.
    if (length > 0)
        std::memcpy(target, text, length);
    target[length] = '\0';
}

template <std::size_t N>
void CopyText(char (&target)[N], const std::string& text)
{
    CopyText(target, N, text.c_str(), N - 1);
}

template <std::size_t N, std::size_t M>
void CopyText(char (&target)[N], const char (&text)[M], std::size_t maxChars)
{
    // The source array need not be terminated.
    const std::size_t length = strnlen(text, M);
    std::string bounded(text, length);
    CopyText(target, N, bounded.c_str(), maxChars);
}

int DateOf(const FileTime& time)
{
    const FILETIME file = FileTimeOfTicks(static_cast<unsigned long long>(time.ToInt64()));
    return ConvertDateFromFileTimeToInt(&file);
}

// Each line feed that is not already the end of a carriage return and line
// feed becomes one: the editor reads its file in the text form of its home
// platform, and a library the server normalised has both already.
std::string WithCarriageReturns(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

// Writes the text to the path, created or truncated, readable and writable
// by the owner only (also when it was there with looser permissions); a
// file that could not be written whole is removed.
bool WriteOwnerOnly(const std::string& path, const std::string& text)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    bool written = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    std::size_t done = 0;
    while (written && done < text.size())
    {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            written = false;
        else
            done += static_cast<std::size_t>(n);
    }
    if (close(fd) != 0)
        written = false;
    if (!written)
        unlink(path.c_str());
    return written;
}

bool ReadWhole(const char* path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// A nested {key, value} pair of the file requests.
template <class Value>
CAlert Pair(const char* key, const Value& value)
{
    CAlert pair;
    pair << key << value;
    return pair;
}

// The save or unlock of a library: the record's result code, -1 when no
// reply set it.
std::int32_t SaveOrRelease(CPluginMivo& plugin, const char* library, int cancel, std::string data)
{
    DL_FILE_DATA record;
    record.libraryFlag = cancel;
    record.libraryName = library != nullptr ? library : "";
    record.data = std::move(data);
    CBRLRequestInfo request(korrin::CATALOG_DL_SAVE);
    request.SetData(&record);
    plugin.SaveDLFile(&request);
    return record.requestFlag;
}
} // namespace

// ------------------------------------------------------------ the request

CBRLRequestInfo::CBRLRequestInfo(_CATALOG_TYPE type) : CRequestInfo(type, korrin::DEALER_LIBRARY, "", "", nullptr)
{
}

CBRLRequestInfo::CBRLRequestInfo(const CBRLRequestInfo& other) : CRequestInfo(other)
{
    // The base's copy asked its own SetData, which holds nothing of these
    // types; the lent record is shared instead.
    m_pData = other.m_pData;
}

CBRLRequestInfo::~CBRLRequestInfo()
{
    m_pData = nullptr;
}

bool CBRLRequestInfo::SetData(const void* record)
{
    m_pData = const_cast<void*>(record);
    return true;
}

void CBRLRequestInfo::FreeData()
{
    m_pData = nullptr;
}

IRequestInfo* CBRLRequestInfo::CreateCopy() const
{
    return new CBRLRequestInfo(*this);
}

bool CBRLRequestInfo::ReadReply(const std::string& function, CAlert& data)
{
    if (m_pData == nullptr)
        return false;
    const char* name = function.c_str();
    if (strcasecmp(name, "GetDLList") == 0 && m_catalogType == korrin::CATALOG_DL_LIST)
    {
        auto& names = *static_cast<std::vector<std::string>*>(m_pData);
        names.clear();
        while (data.get_fields_count() > 0)
        {
            std::string text;
            data >> text;
            names.push_back(std::move(text));
        }
        return true;
    }
    if (strcasecmp(name, "GetDLFile") == 0 && m_catalogType == korrin::CATALOG_DL_FILE)
    {
        auto& record = *static_cast<DL_FILE_DATA*>(m_pData);
        data >> record.libraryFlag >> record.libraryName >> record.data;
        return true;
    }
    if (strcasecmp(name, "SaveDLFile") == 0 && m_catalogType == korrin::CATALOG_DL_SAVE)
    {
        auto& record = *static_cast<DL_FILE_DATA*>(m_pData);
        data >> record.requestFlag >> record.name;
        return true;
    }
    return false;
}

bool CBRLRequestInfo::ReadReplyInto(IRequestInfo* request, const std::string& function, CAlert& data)
{
    auto* own = dynamic_cast<CBRLRequestInfo*>(request);
    return own != nullptr && own->ReadReply(function, data);
}

// ------------------------------------------------------------ the binding

bool CPluginMivo::BindSettingsEditor(const std::string& fileName)
{
    if (m_editorLibrary == nullptr)
    {
        // Only ever the editor beside the plug-in: a name that reaches into
        // another folder is not loaded, and without a folder of the plug-in
        // the system's search would pick any library of that name.
        const std::string folder = PluginFolder();
        if (!folder.empty() && !fileName.empty() && fileName.find('/') == std::string::npos && fileName != "." &&
            fileName != "..")
            m_editorLibrary = dlopen((folder + fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    auto registerCallback =
        m_editorLibrary != nullptr
            ? reinterpret_cast<DL_RegisterCallback_Function>(dlsym(m_editorLibrary, DL_REGISTER_CALLBACK_EXPORT))
            : nullptr;
    m_editorExports = registerCallback != nullptr && dlsym(m_editorLibrary, DL_SHOW_EDITOR_EXPORT) != nullptr;
    if (!m_editorExports)
        m_disabledCommands.insert(COMMAND_EDITOR);
    if (registerCallback == nullptr)
        return false;
#define KORRIN_REGISTER_CALLBACK(name, result, parameters)                                                             \
    registerCallback(reinterpret_cast<void*>(static_cast<DL_##name##_Callback>(&korrin::editor::name)), #name);
    DL_HOST_CALLBACKS(KORRIN_REGISTER_CALLBACK)
#undef KORRIN_REGISTER_CALLBACK
    return true;
}

bool CPluginMivo::HasSettingsEditor() const
{
    return m_editorLibrary != nullptr && m_editorExports;
}

void CPluginMivo::ShowSettingsEditor()
{
    if (m_editorLibrary == nullptr)
        return;
    auto show = reinterpret_cast<DL_ShowEditor_Function>(dlsym(m_editorLibrary, DL_SHOW_EDITOR_EXPORT));
    if (show == nullptr)
        return;
    struct RemoveOnReturn
    {
        std::string path;
        ~RemoveOnReturn()
        {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    } temporary{SettingsEditorTempFile()};
    show();
}

std::string CPluginMivo::SettingsEditorTempFile() const
{
    return PluginFolder() + TEMP_FOLDER + "/" + TEMP_FILE;
}

void CPluginMivo::StoreMainFortsId()
{
    CopyText(m_mainFortsText, m_mainForts);
}

void CPluginMivo::SetSelectionDialogs(SelectionDialog classes, SelectionDialog users)
{
    g_classDialog = classes;
    g_userDialog = users;
}

CPluginMivo::SelectionDialog CPluginMivo::ClassSelectionDialog()
{
    return g_classDialog;
}

CPluginMivo::SelectionDialog CPluginMivo::UserSelectionDialog()
{
    return g_userDialog;
}

// ------------------------------------------------------- the file requests

bool CPluginMivo::SendDealerLibraryRequest(CBRLRequestInfo& request, const char* function, const CAlert& parameters,
                                           bool warnWithoutReply, bool& parsed)
{
    parsed = false;
    const int number = GetUniqueRequestNumber();
    request.SetRequestID(number);
    request.SetFunction(function);
    CAlert alert;
    alert << request.GetDatabaseName() << function << number << parameters;
    RegisterAlert(&request);
    void* reply = nullptr;
    std::int32_t replySize = 0;
    const bool answered = korrin::link::SendRecv(alert, SYNC_TIMEOUT_MS, &reply, &replySize);
    if (answered)
    {
        try
        {
            parsed = ParseAlert(static_cast<char*>(reply), replySize, nullptr);
        }
        catch (...)
        {
            korrin::link::FreeReply(reply);
            UnRegisterAlert(static_cast<unsigned>(number));
            throw;
        }
        korrin::link::FreeReply(reply);
    }
    else if (warnWithoutReply)
    {
        const std::string text = korrin::Text(TEXT_NO_ANSWER);
        const std::string caption = korrin::Text(TEXT_ATTENTION);
        MessageBoxA(m_module->firstWindow, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
    }
    UnRegisterAlert(static_cast<unsigned>(number));
    return answered;
}

bool CPluginMivo::GetDLList(CBRLRequestInfo* request)
{
    if (request == nullptr || !Connected())
        return false;
    bool parsed = false;
    return SendDealerLibraryRequest(*request, "GetDLList", CAlert(), true, parsed);
}

bool CPluginMivo::GetDLFile(CBRLRequestInfo* request)
{
    if (request == nullptr || !Connected() || request->GetData() == nullptr)
        return false;
    const auto& record = *static_cast<const DL_FILE_DATA*>(request->GetData());
    CAlert parameters;
    parameters << Pair("FIRM", record.name) << Pair("READONLY", static_cast<int>(record.requestFlag));
    bool parsed = false;
    return SendDealerLibraryRequest(*request, "GetDLFile", parameters, true, parsed) && parsed;
}

void CPluginMivo::SaveDLFile(CBRLRequestInfo* request)
{
    if (request == nullptr || request->GetData() == nullptr)
        return;
    auto& record = *static_cast<DL_FILE_DATA*>(request->GetData());
    // A save that gets no reply, or a refusal, must not pass for stored.
    record.requestFlag = NO_RESULT;
    if (!Connected())
        return;
    CAlert parameters;
    parameters << Pair("FIRM", record.libraryName) << Pair("CANCEL", static_cast<int>(record.libraryFlag))
               << Pair("DATA", record.data);
    bool parsed = false;
    SendDealerLibraryRequest(*request, "SaveDLFile", parameters, false, parsed);
}

// ------------------------------------------------------------- the records

namespace korrin::editor
{
void FillClassInfo(const CInfoSecClass& source, DL_CLASS_INFO& record)
{
    record.classId = source.m_id;
    record.flags = source.m_flags;
    record.marketId = source.m_marketId;
    CopyText(record.code, source.m_code);
    CopyText(record.name, source.GetClassInfoLang());
    CopyText(record.tag, source.m_curTag);
}

void FillClassInfoEx(const CInfoSecClass& source, DL_CLASS_INFO_EX& record)
{
    record.classId = source.m_id;
    record.flags = source.m_flags;
    record.type = source.m_type;
    record.subType = source.m_subType;
    record.behavior = source.m_behavior;
    record.specialBehavior = source.m_specialBehavior;
    record.marketId = source.m_marketId;
    CopyText(record.code, source.m_code);
    CopyText(record.nameRus, source.m_info);
    CopyText(record.nameEng, source.m_infoEng);
    CopyText(record.tag, source.m_curTag);
}

void FillUserInfo(const Mivo::CInfoUser& user, DL_USER_INFO& record, const std::string* orgName)
{
    record.personId = user.Person.PersonId;
    record.orgId = user.Person.OrgId;
    record.orgCode = user.Person.OrgCode;
    record.userId = user.UserId;
    record.provider2FAId = user.Provider2FAId;
    record.beginDate = DateOf(user.BeginDate);
    record.endDate = DateOf(user.EndDate);
    CopyText(record.firstName, user.Person.Name.FirstName, 127);
    CopyText(record.middleName, user.Person.Name.MiddleName, 127);
    CopyText(record.lastName, user.Person.Name.LastName, 127);
    if (orgName != nullptr)
        CopyText(record.orgName, sizeof record.orgName, orgName->c_str(), 127);
    else
        CopyText(record.orgName, user.Person.OrgName, 127);
    CopyText(record.mode, user.Mode, 29);
    CopyText(record.cryptoType, user.CryptoType, 12);
}

void ReportCallbackError(const char* what) noexcept
{
    try
    {
        CPluginMivo* plugin = ThePlugin();
        const std::string caption = korrin::Text(TEXT_ERROR_CAPTION);
        MessageBoxA(plugin != nullptr ? plugin->GetPluginModule().firstWindow : nullptr,
                    korrin::Bounded(what != nullptr ? what : "").c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    }
    catch (...)
    {
    }
}

void RegisterClassBuffer(DL_CLASS_INFO** variable, void* buffer)
{
    Register(Handed(CLASSES), KeyOf(variable), buffer);
}

void RegisterClassBufferEx(DL_CLASS_INFO_EX** variable, void* buffer)
{
    Register(Handed(CLASSES_EX), KeyOf(variable), buffer);
}

RegistrySizes GetRegistrySizes()
{
    RegistrySizes sizes;
    sizes.classes = Handed(CLASSES).size();
    sizes.classesEx = Handed(CLASSES_EX).size();
    sizes.lists = Handed(LISTS).size();
    sizes.nameBlocks = Handed(NAME_BLOCKS).size();
    return sizes;
}

// ------------------------------------------------------------ the callbacks

static int GetDLListUnguarded(char*** list, int* count)
{
    CPluginMivo* plugin = ThePlugin();
    if (plugin == nullptr || list == nullptr || count == nullptr)
        return 0;
    std::vector<std::string> names;
    CBRLRequestInfo request(CATALOG_DL_LIST);
    request.SetData(&names);
    if (!plugin->GetDLList(&request))
        return 0;
    *count = static_cast<int>(names.size());
    if (names.empty())
        return 0;
    auto** pointers = static_cast<char**>(std::calloc(names.size(), sizeof(char*)));
    auto* block = static_cast<char*>(std::calloc(names.size(), DL_NAME_CELL));
    if (pointers == nullptr || block == nullptr)
    {
        std::free(pointers);
        std::free(block);
        return 0;
    }
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        pointers[i] = block + DL_NAME_CELL * i;
        CopyText(pointers[i], DL_NAME_CELL, names[i].c_str(), DL_NAME_CELL - 1);
    }
    // A list handed out before under the same variable goes with its block.
    const auto earlier = Handed(LISTS).find(KeyOf(list));
    if (earlier != Handed(LISTS).end())
    {
        Release(Handed(NAME_BLOCKS), KeyOf(earlier->second));
        Release(Handed(LISTS), earlier->first);
    }
    *list = pointers;
    Register(Handed(LISTS), KeyOf(list), pointers);
    Register(Handed(NAME_BLOCKS), KeyOf(pointers), block);
    return 1;
}

static int FindDLUnguarded(const char* library, char* path, int* readOnly)
{
    CPluginMivo* plugin = ThePlugin();
    if (plugin == nullptr || library == nullptr || path == nullptr || readOnly == nullptr)
        return 0;
    DL_FILE_DATA record;
    record.name = library;
    record.requestFlag = *readOnly;
    CBRLRequestInfo request(CATALOG_DL_FILE);
    request.SetData(&record);
    if (!plugin->GetDLFile(&request))
        return 0;
    *readOnly = record.libraryFlag;
    const std::string file = plugin->SettingsEditorTempFile();
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    bool written = file.size() <= DL_PATH_BUFFER - 1;
    if (written)
    {
        std::filesystem::create_directories(folder, error);
        written = !error && std::filesystem::is_directory(folder, error) &&
                  WriteOwnerOnly(file, WithCarriageReturns(record.data));
    }
    if (!written)
    {
        // The editor gets no file to edit, so it will never end the
        // editing: the lock the server just gave goes back at once.
        if (record.libraryFlag == 0)
            SaveOrRelease(*plugin, library, 1, std::string());
        return 0;
    }
    CopyText(path, DL_PATH_BUFFER, file.c_str(), DL_PATH_BUFFER - 1);
    return 1;
}

static int SaveDLUnguarded(const char* library, const char* path)
{
    CPluginMivo* plugin = ThePlugin();
    if (plugin == nullptr || library == nullptr || path == nullptr)
        return 0;
    std::string text;
    if (!ReadWhole(path, text))
        return 0;
    // The server answers 0 for a stored library.
    return SaveOrRelease(*plugin, library, 0, std::move(text)) == 0 ? 1 : 0;
}

static int UnlockDLUnguarded(const char* library)
{
    CPluginMivo* plugin = ThePlugin();
    if (plugin == nullptr || library == nullptr)
        return 0;
    // The server ends the caller's hold on every save it answers, and
    // answers a release with the cancel flag itself; only a missing reply
    // or a refusal leaves the hold in doubt.
    return SaveOrRelease(*plugin, library, 1, std::string()) != NO_RESULT ? 1 : 0;
}

char GetCharDelimiter()
{
    CPluginMivo* plugin = ThePlugin();
    return plugin != nullptr ? plugin->GetClientCodeDelimiter() : '/';
}

const char* GetMainFortsID()
{
    CPluginMivo* plugin = ThePlugin();
    return plugin != nullptr ? plugin->MainFortsIdText() : "";
}

int FreeMemory(void* variable)
{
    const std::uintptr_t key = KeyOf(variable);
    if (Release(Handed(CLASSES), key))
        return 1;
    if (Release(Handed(CLASSES_EX), key))
        return 1;
    const auto list = Handed(LISTS).find(key);
    if (list == Handed(LISTS).end())
        return 0;
    Release(Handed(NAME_BLOCKS), KeyOf(list->second));
    Release(Handed(LISTS), key);
    return 1;
}

int GetRights(int* rights)
{
    if (rights == nullptr)
        return 0;
    *rights = MyRolePerms::Instance().GetBrlRights();
    return 1;
}

// Nothing may leave the host into the editor.
int GetDLList(char*** list, int* count)
{
    return Guarded<int>(0, [&] { return GetDLListUnguarded(list, count); });
}

int FindDL(const char* library, char* path, int* readOnly)
{
    return Guarded<int>(0, [&] { return FindDLUnguarded(library, path, readOnly); });
}

int SaveDL(const char* library, const char* path)
{
    return Guarded<int>(0, [&] { return SaveDLUnguarded(library, path); });
}

int UnlockDL(const char* library)
{
    return Guarded<int>(0, [&] { return UnlockDLUnguarded(library); });
}
} // namespace korrin::editor
