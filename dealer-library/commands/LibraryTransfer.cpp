// Whole-library transfer: the client's Init, the list of the port's
// libraries, fetching a library file (with or without the write hold) and
// storing an edited library back through the function layer's rendering.
#include "DealerLibraryModule.h"
#include "FirmManager.h"

#include "Alert.h"
#include "FileUtils.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace
{
constexpr const char* kModuleKey = "TESSARY";
constexpr const char* kDealerApiModule = "MDealerAPI";
constexpr int kNoRightCode = 2;
constexpr int kUnreadableCode = 255;
constexpr int kTextCannotOpen = 101;
constexpr int kTextNoRight = 102;

// A library text the settings reader cannot take whole is refused, never
// stored cut or empty: the refusal's code and its text in the user's
// language.
struct TextRefusal
{
    ESettingsTextFault fault;
    int code;
    int text;
};
constexpr TextRefusal kTextRefusals[] = {
    {ESettingsTextFault::NulByte, 3, 104},
    {ESettingsTextFault::NoSection, 4, 105},
};

// The named fields of a file request: every field a nested alert of a key
// and its value; other keys are skipped, missing ones keep their default.
struct FileRequest
{
    std::string firm;
    int readOnly = 0;
    int cancel = 0;
    std::string data;
};

// The image of a nested alert whose first field is the key "DATA" and whose
// second is a text: its count, the key's field and the text's head.
constexpr char kDataKeyField[] = {CAlert::FT_STRING, 4, 0, 0, 0, 'D', 'A', 'T', 'A', CAlert::FT_STRING};
constexpr unsigned kDataHead = 4 + sizeof kDataKeyField + 4;

[[noreturn]] void ThrowFieldCut()
{
    throw CAlertException("Invalid message element size");
}

// Takes the next field of a file request. A library text can be as large as
// the request: it goes from the request straight into text, where reading
// the field as an alert of its own first would hold a second copy of it
// beside the request and the string (answers true). Any other field comes
// into field, read as alert >> field reads it (answers false).
bool TakeField(CAlert& alert, CAlert& field, std::string& text)
{
    if (alert.get_field_type() != CAlert::FT_ALERT)
    {
        alert >> field;
        return false;
    }
    alert.set_fields_count(alert.get_fields_count() - 1);
    const unsigned size = alert.get_field(nullptr, CAlert::FT_ALERT);
    char head[kDataHead];
    const unsigned headSize = std::min(size, kDataHead);
    if (headSize > 0 && !alert.read(head, headSize))
        ThrowFieldCut();
    if (headSize == kDataHead && std::memcmp(head + 4, kDataKeyField, sizeof kDataKeyField) == 0)
    {
        std::uint32_t length = 0;
        std::memcpy(&length, head + kDataHead - 4, sizeof length);
        // A text claiming more than its field holds is refused as the
        // field's own reading refuses it.
        if (length > size - kDataHead)
            ThrowFieldCut();
        std::string().swap(text);
        text.resize(length);
        if (length > 0 && !alert.read(text.data(), length))
            ThrowFieldCut();
        const unsigned rest = size - kDataHead - length;
        if (rest > 0 && !alert.read(nullptr, rest))
            ThrowFieldCut();
        return true;
    }
    // Any other field becomes an alert of its own, as reading it as one
    // leaves it: its image, its count and the cursor after the count.
    std::vector<char> image(size);
    std::memcpy(image.data(), head, headSize);
    if (size > headSize && !alert.read(image.data() + headSize, size - headSize))
        ThrowFieldCut();
    field.SetData(std::move(image));
    return false;
}

FileRequest ReadFileRequest(CAlert& alert)
{
    FileRequest request;
    while (alert.get_fields_count() > 0)
    {
        CAlert field;
        if (TakeField(alert, field, request.data))
            continue;
        std::string key;
        field >> key;
        if (key == "FIRM")
            field >> request.firm;
        else if (key == "READONLY")
            field >> request.readOnly;
        else if (key == "CANCEL")
            field >> request.cancel;
        else if (key == "DATA")
            field >> request.data;
    }
    return request;
}

void WriteRefusal(CAlert& alert, tagDL_work& state, int user, const char* function, int code, int text)
{
    alert.clear();
    alert << std::string(kModuleKey) << std::string(function) << code << UserText(state, user, text);
}

void WriteNoRight(CAlert& alert, tagDL_work& state, int user, const char* function)
{
    WriteRefusal(alert, state, user, function, kNoRightCode, kTextNoRight);
}

const TextRefusal* RefusalOf(ESettingsTextFault fault)
{
    for (const TextRefusal& refusal : kTextRefusals)
        if (refusal.fault == fault)
            return &refusal;
    return nullptr;
}

bool MayWrite(const std::string& path)
{
    return !path.empty() && ::access(path.c_str(), W_OK) == 0;
}

// Releases the user's hold when the store ends, however it ends.
class HoldRelease
{
public:
    HoldRelease(tagDL_work& state, const std::string& path, int user, int port)
        : m_state(state), m_path(path), m_user(user), m_port(port)
    {
    }
    ~HoldRelease() { ReleaseLibrary(&m_state, m_path, m_user, m_port); }
    HoldRelease(const HoldRelease&) = delete;
    HoldRelease& operator=(const HoldRelease&) = delete;

private:
    tagDL_work& m_state;
    const std::string& m_path;
    int m_user;
    int m_port;
};

// A request text at least this large is worth handing the memory its
// handling freed back to the system for, stored or not.
constexpr std::size_t kLargeText = kLargeSettingsText;

// A store replaces and then drops whatever library the function layer holds
// under the library name, as loading the text under that name did.
void DropFirmLibrary(const std::string& name)
{
    MDL_FinishWorkWithFirm(name.c_str());
    SetLoadedFrom(name, std::string());
}
} // namespace

int UserInit(CAlert& alert, int user, int kind, tagDL_work& state, int port, const std::string& host)
{
    std::string clientVersion;
    int language = 0;
    CAlert modules;
    alert >> clientVersion >> language >> modules;
    {
        Library::Thread::Lock lock(g_Locker);
        state.mapUserLanguage[user] = language;
    }
    bool dealerApi = false;
    std::string lastName;
    std::string lastVersion;
    while (modules.get_fields_count() > 0)
    {
        CAlert module;
        modules >> module;
        std::string name;
        std::string version3;
        std::string version4;
        module >> name >> version3 >> version4;
        devent(0, "User[%d], module - %s[%s][%s]", user, name.c_str(), version3.c_str(), version4.c_str());
        if (name == kDealerApiModule)
            dealerApi = true;
        lastName = name;
        lastVersion = version3;
    }

    int accepted = 1;
    int known = 1;
    if (dealerApi)
    {
        if (kind == DealLibUserKind::Admin || kind == DealLibUserKind::Usual)
        {
            auto items = NewAuditItems();
            items[0] = host;
            items[1] = lastVersion;
            items[2] = std::to_string(user);
            items[3] = ThreadIdText();
            SendDealLibAudit(port, user, "SRV_USER_BO_LOGON", std::move(items));
            NotifyDLUserConnected(user, port, 1);
        }
        else
        {
            known = 0;
        }
    }
    else if (ModuleVersion() != clientVersion || ModuleVersion() != lastVersion)
    {
        accepted = 0;
        devent(0,
               "%s: Not supported version. Version of the executable: server: %s, client: %s. Version of module: "
               "server: %s, client: %s",
               lastName.c_str(), ModuleVersion().c_str(), clientVersion.c_str(), ModuleVersion().c_str(),
               lastVersion.c_str());
    }
    alert.clear();
    alert << accepted << known << user << std::string() << clientVersion << 0;
    return 1;
}

int GetDLList(CAlert& alert, int user, tagDL_work& state)
{
    alert.clear();
    int count = 0;
    {
        Library::Thread::Lock lock(g_Locker);
        for (const auto& entry : state.mapFirmFile)
        {
            alert << entry.first;
            ++count;
        }
    }
    devent(0, "User[%d], call GetDLList for port[%d], library count[%d].", user, state.port, count);
    return 1;
}

int GetDLFile(CAlert& alert, int user, int kind, tagDL_work& state, int port, const std::string& host)
{
    const int rights = LibraryRights(state, user, kind, port, host);
    if ((rights & DealLibRight::Read) == 0)
    {
        WriteNoRight(alert, state, user, "GetDLFile");
        return 0;
    }
    const FileRequest request = ReadFileRequest(alert);
    alert.clear();
    int readOnly = request.readOnly != 0 ? 1 : 0;
    std::string path;
    {
        Library::Thread::Lock lock(g_Locker);
        path = LibraryPath(state, request.firm);
    }
    if ((rights & DealLibRight::Edit) == 0 || !MayWrite(path))
        readOnly = 1;

    std::string text;
    if (!ReadLibraryFile(path, text))
    {
        alert << std::string("GetDLFile") << std::string() << kUnreadableCode
              << UserText(state, user, kTextCannotOpen) + " " + request.firm;
        return 0;
    }

    std::pair<int, int> holder;
    {
        Library::Thread::Lock lock(g_Locker);
        if (readOnly == 0)
        {
            if (IsHeldAnywhere(path))
            {
                readOnly = 1;
            }
            else
            {
                TakeHold(state, path, user);
                auto items = NewAuditItems();
                items[0] = host;
                items[1] = std::to_string(user);
                items[2] = request.firm;
                items[3] = ThreadIdText();
                items[20] = text;
                SendDealLibAudit(port, user, "SRV_USER_BO_DEALLIB_OPEN", std::move(items));
            }
        }
        holder = HolderOf(state, path);
    }
    alert << readOnly << request.firm << text;
    devent(0, "User[%d], call GetDLFile for port[%d], library name[%s]readonly[%d]size[%d]user[%d]busy[%d].", user,
           port, request.firm.c_str(), readOnly, static_cast<int>(text.size()), holder.first, holder.second);
    NotifyDLUserConnected(user, port, -1);
    return 1;
}

int SaveDLFile(CAlert& alert, int user, int kind, tagDL_work& state, int port, const std::string& host)
{
    FileRequest request = ReadFileRequest(alert);
    alert.clear();
    std::string path;
    {
        Library::Thread::Lock lock(g_Locker);
        path = LibraryPath(state, request.firm);
    }
    // Released at the end of every path below, errors of the function layer
    // included.
    HoldRelease release(state, path, user, port);

    const int rights = LibraryRights(state, user, kind, port, host);
    if ((rights & DealLibRight::Edit) == 0)
    {
        devent(0,
               "Failed to save the file DL-library [%s] UserID[%d] Port[%d]: Sufficient permission to perform this "
               "operation",
               path.c_str(), user, port);
        WriteNoRight(alert, state, user, "SaveDLFile");
        return 0;
    }
    devent(0, "User[%d], call in SaveDLFile for port[%d], library name[%s]cancel[%d]size[%d].", user, port,
           request.firm.c_str(), request.cancel, static_cast<int>(request.data.size()));
    // The request's copies on its way here (its frame, its plain text, its
    // alert) are freed by now but still held by the allocator: given back
    // before the text is read, they do not add to what the reading holds.
    if (request.data.size() >= kLargeText)
        MDL_GiveBackFreedMemory();

    int result = request.cancel;
    // The text's length as the closing log line gives it: the stored text's
    // once it is normalised, else the one sent.
    std::size_t size = request.data.size();
    const std::size_t sent = size;
    const TextRefusal* refused = nullptr;
    bool stored = false;
    bool storing = false;
    uint64_t hold = 0;
    std::pair<int, int> holder;
    {
        Library::Thread::Lock lock(g_Locker);
        if (!MayWrite(path))
        {
            result = 1;
            devent(0, "Can not open file for write [%s][%d]", path.c_str(), errno);
        }
        else if (HolderOf(state, path).first != user || HolderOf(state, path).second == 0)
        {
            result = 1;
            devent(0, "Library use by another user [%s][%d][%d]", path.c_str(), HolderOf(state, path).first, user);
        }
        else if (request.cancel == 0)
        {
            storing = true;
            hold = HoldGeneration(path);
        }
        holder = HolderOf(state, path);
    }
    if (storing)
    {
        // Normalising a 10 MiB text and writing it to disk take long, so
        // both run without the module lock: the text is normalised in a
        // library of its own and written beside the file. Under the lock
        // again, the new file goes in place with one rename, and only when
        // the user still has the hold he began with; two stores of one
        // holder land one after the other, each file whole.
        const auto stillHeld = [&]
        {
            const std::pair<int, int> now = HolderOf(state, path);
            return now.first == user && now.second != 0 && HoldGeneration(path) == hold;
        };
        int code = 0;
        ESettingsTextFault fault = ESettingsTextFault::None;
        try
        {
            code = MDL_NormaliseSettingsText(request.data, &fault);
        }
        catch (...)
        {
            Library::Thread::Lock lock(g_Locker);
            if (stillHeld())
                DropFirmLibrary(request.firm);
            throw;
        }
        refused = RefusalOf(fault);
        if (code == 0)
            size = request.data.size();
        Library::FileUtils::CStagedFileContent staged;
        const bool written = code == 0 && staged.Stage(path, request.data);
        int error = errno;
        {
            Library::Thread::Lock lock(g_Locker);
            if (!stillHeld())
            {
                result = 1;
                refused = nullptr;
                devent(0, "Library use by another user [%s][%d][%d]", path.c_str(), HolderOf(state, path).first, user);
            }
            else if (refused != nullptr)
            {
                // Nothing was loaded from the text: whatever library the
                // function layer holds under the name stays, as the file
                // does.
                result = 1;
                devent(0, "Refused the text of DL-library [%s][%d]: %s", path.c_str(), user,
                       refused->fault == ESettingsTextFault::NulByte ? "a NUL byte" : "no section");
            }
            else
            {
                DropFirmLibrary(request.firm);
                if (code != 0)
                {
                    result = 1;
                    devent(0, "Failed to ordered DlLib in memory[%d]", code);
                }
                else if (!written || !staged.Commit())
                {
                    if (written)
                        error = errno;
                    result = 1;
                    devent(0, "Failed to save the new file DL-library [%s][%d][%d][%d]", path.c_str(), user, 0, error);
                }
                else
                {
                    stored = true;
                }
            }
            holder = HolderOf(state, path);
        }
        // Flushing the folder waits for the disk, so it too runs without
        // the lock.
        staged.SyncFolder();
    }
    if (stored)
    {
        auto items = NewAuditItems();
        items[0] = host;
        items[1] = std::to_string(user);
        items[2] = request.firm;
        items[3] = ThreadIdText();
        // The stored text is needed no more here: handed over, not copied.
        items[20] = std::move(request.data);
        SendDealLibAudit(port, user, "SRV_USER_BO_DEALLIB_CHANGE", std::move(items));
    }
    std::string().swap(request.data);
    if (sent >= kLargeText)
        MDL_GiveBackFreedMemory();
    devent(0, "User[%d], call out SaveDLFile for port[%d], library name[%s]cancel[%d]size[%d]user[%d]busy[%d].", user,
           port, request.firm.c_str(), result, static_cast<int>(size), holder.first, holder.second);
    if (refused != nullptr)
    {
        WriteRefusal(alert, state, user, "SaveDLFile", refused->code, refused->text);
        return 0;
    }
    alert << result << request.firm;
    return 1;
}
