#include "ExecDealerAPI.h"

#include "FirmManager.h"

#include "Alert.h"
#include "FileUtils.h"
#include "Protocol/RequestVocabulary.h"

#include <ravek/events.h>

#include <cerrno>

const char* const INVALID_VALUE = "INVALID_VALUE";

namespace
{
// True when some port's users still work with the library of that path.
bool InUseAnywhere(const std::string& path)
{
    for (const auto& entry : DLWorkMap())
    {
        const auto opened = entry.second.mapFileOpened.find(path);
        if (opened != entry.second.mapFileOpened.end() && !opened->second.empty())
            return true;
    }
    return IsHeldAnywhere(path);
}

// Names that change a library: refused without a library held for writing.
bool IsChangeCommand(const std::string& name)
{
    return name.compare(0, 3, "Add") == 0 || name.compare(0, 3, "Rem") == 0 || name.compare(0, 3, "Set") == 0;
}

// The firm a request over a firm's library file names; the request carries
// nothing else these calls read.
template <class R>
std::string RequestedFirm(const CommandPayload& payload)
{
    R record;
    payload.Load(record);
    return record.firmCode;
}

std::vector<std::string> AuditHead(const std::string& host, int user, const std::string& firm)
{
    auto items = NewAuditItems();
    items[0] = host;
    items[1] = std::to_string(user);
    items[2] = firm;
    items[3] = ThreadIdText();
    return items;
}
} // namespace

template <class Self>
void CExecDealerAPI::FillCommands()
{
    // A row takes its handler once the class declares it; until then an
    // instance of Pending of its own. The rows are a table of constants,
    // filed in their order (a later row of a name replaces an earlier one).
    struct Row
    {
        const char* name;
        Handler handler;
    };
    static constexpr Row rows[] = {
#define DL_COMMAND(name, handler)                                                                                      \
    {#name,                                                                                                            \
     []<class S>() -> Handler                                                                                          \
                      {                                                                                                \
                          if constexpr (requires { &S::handler; })                                                     \
                              return &S::handler;                                                                      \
                          else                                                                                         \
                              return &S::template Pending<__COUNTER__>;                                                \
                      }.template operator()<Self>()},
#include "DealerCommands.def"
#undef DL_COMMAND
    };
    for (const Row& row : rows)
        m_commands[row.name] = row.handler;
}

CExecDealerAPI::CExecDealerAPI()
{
    FillCommands<CExecDealerAPI>();
}

CExecDealerAPI::~CExecDealerAPI()
{
    m_commands.clear();
    m_ClassList.clear();
    m_DEALLIB_PACKET_CHANGE_map.clear();
}

const CExecDealerAPI::Handler* CExecDealerAPI::FindCommand(const std::string& name) const
{
    const auto found = m_commands.find(name);
    return found == m_commands.end() ? nullptr : &found->second;
}

int CExecDealerAPI::ExecuteDealerAPI(const std::string& name, std::vector<unsigned char>& payload, tagDL_work& state,
                                     int user, int kind, const std::string& host, int port)
{
    // The reply is written over the request, once it has been read whole.
    return Run(name, payload, state, user, kind, host, port,
               [&payload](int, const CommandPayload& command) { command.WriteReply(payload); });
}

int CExecDealerAPI::ExecuteDealerAPI(CAlert& alert, tagDL_work& state, int user, int kind, const std::string& host,
                                     int port)
{
    const AlertRequest request = ReadAlertRequest(alert);
    return Run(request.name, request.payload, state, user, kind, host, port,
               [&](int result, const CommandPayload& command) { WriteAlertReply(alert, request, result, command); });
}

int CExecDealerAPI::Run(const std::string& name, std::span<const unsigned char> request, tagDL_work& state, int user,
                        int kind, const std::string& host, int port, const Finish& finish)
{
    using FileCommand = int (CExecDealerAPI::*)(CommandPayload&, tagDL_work&, int, int, const std::string&, int);
    FileCommand fileCommand = nullptr;
    if (name == "DLGetClassList")
        fileCommand = &CExecDealerAPI::MA_DLGetClassList;
    else if (name == "DLGetFirmList")
        fileCommand = &CExecDealerAPI::MA_DLGetFirmList;
    else if (name == "DLOpenFile")
        fileCommand = &CExecDealerAPI::MA_DLOpenFile;
    else if (name == "DLUpdateFile")
        fileCommand = &CExecDealerAPI::MA_DLUpdateFile;
    else if (name == "DLCloseFile")
        fileCommand = &CExecDealerAPI::MA_DLCloseFile;
    if (fileCommand != nullptr)
    {
        CommandPayload payload(request, nullptr);
        const int result = (this->*fileCommand)(payload, state, user, kind, host, port);
        finish(result, payload);
        return result;
    }

    std::string firm;
    {
        Library::Thread::Lock lock(g_Locker);
        for (const auto& [path, holder] : state.mapFileHolder)
        {
            if (holder.first != user || holder.second != 1)
                continue;
            for (const auto& [library, libraryPath] : state.mapFirmFile)
                if (libraryPath == path)
                    firm = library;
            break;
        }
    }
    const auto refuse = [&](int result)
    {
        CommandPayload payload(request, nullptr);
        finish(result, payload);
        return result;
    };
    const Handler* handler = FindCommand(name);
    if (handler == nullptr)
        return refuse(NO_COMMAND);
    devent(10, "executeMDealerAPI %s", name.c_str());
    if (firm.empty() && IsChangeCommand(name))
        return refuse(NO_SESSION);
    // Table commands work on a library the caller opened on this port; a
    // library fetched whole or opened by others is not his to change. The
    // handler checks that for the firm its request names, after the firm
    // check of a changing command.
    int result = 0;
    {
        Library::Thread::Lock lock(g_Locker);
        m_requestState = &state;
        m_requestUser = user;
        // The session's record serves one command at a time; a command run
        // while another of the session's is (the lock is recursive) reads
        // into a record of its own.
        Session& session = m_sessions[{port, user}];
        const bool keeps = !session.busy;
        CommandPayload payload(request, keeps ? &session.record : nullptr);
        struct Forget
        {
            CExecDealerAPI& self;
            Session& session;
            bool keeps;
            ~Forget()
            {
                self.m_requestState = nullptr;
                if (keeps)
                    session.busy = false;
            }
        } forget{*this, session, keeps};
        session.busy = true;
        result = (this->*(*handler))(payload, firm);
        finish(result, payload);
        payload.TrimKept();
    }
    devent(10, "resultMDealerAPI %d", result);
    return result;
}

void CExecDealerAPI::ForgetSession(int port, int user)
{
    Library::Thread::Lock lock(g_Locker);
    const auto found = m_sessions.find({port, user});
    if (found != m_sessions.end() && !found->second.busy)
        m_sessions.erase(found);
}

bool CExecDealerAPI::KeepsRecord(int port, int user)
{
    Library::Thread::Lock lock(g_Locker);
    const auto found = m_sessions.find({port, user});
    return found != m_sessions.end() && found->second.record.Holds();
}

bool CExecDealerAPI::RequestFirmOpened(const std::string& firm) const
{
    return m_requestState != nullptr && IsOpenedBy(*m_requestState, m_requestUser, firm);
}

std::string CExecDealerAPI::m_DEALLIB_PACKET_CHANGE_map_To_Str(const std::string& firm)
{
    Library::Thread::Lock lock(g_Locker);
    std::string text;
    const auto found = m_DEALLIB_PACKET_CHANGE_map.find(firm);
    if (found == m_DEALLIB_PACKET_CHANGE_map.end())
        return text;
    for (const std::string& line : found->second)
    {
        text += line;
        text += "\r\n";
    }
    found->second.clear();
    return text;
}

void CExecDealerAPI::AddChangeLogLine(const std::string& firm, const std::string& line)
{
    Library::Thread::Lock lock(g_Locker);
    m_DEALLIB_PACKET_CHANGE_map[firm].push_back(line);
}

std::size_t CExecDealerAPI::ChangeLogSize(const std::string& firm)
{
    Library::Thread::Lock lock(g_Locker);
    const auto found = m_DEALLIB_PACKET_CHANGE_map.find(firm);
    return found == m_DEALLIB_PACKET_CHANGE_map.end() ? 0 : found->second.size();
}

std::vector<std::string> CExecDealerAPI::ClassList(int port)
{
    Library::Thread::Lock lock(g_Locker);
    const auto found = m_ClassList.find(port);
    return found == m_ClassList.end() ? std::vector<std::string>() : found->second;
}

std::vector<std::string> CExecDealerAPI::RequestClassList()
{
    Library::Thread::Lock lock(g_Locker);
    return m_requestState != nullptr ? ClassList(m_requestState->port) : std::vector<std::string>();
}

int CExecDealerAPI::MA_DLGetClassList(CommandPayload& payload, tagDL_work&, int user, int, const std::string& host,
                                      int port)
{
    // The payload is the request of a table read of the main database
    // module, not a packed record.
    CAlert alert(payload.Request().data(), static_cast<unsigned>(payload.Request().size()));
    if (!MainModuleExecute(Requests::GetTable, alert, user, port, host))
        return NO_COMMAND;
    alert.set_begin();
    int count = 0;
    CAlert rows = TableReplyRows(alert, count);
    // Read whole before the list changes: a reply of another layout leaves
    // the port's list as it was.
    std::vector<std::string> classes;
    while (rows.get_fields_count() > 0)
    {
        CAlert row;
        rows >> row;
        int id = 0;
        std::string code;
        row >> id >> code;
        classes.push_back(code);
    }
    Library::Thread::Lock lock(g_Locker);
    m_ClassList[port].swap(classes);
    return OK;
}

int CExecDealerAPI::MA_DLGetFirmList(CommandPayload& payload, tagDL_work& state, int, int, const std::string&, int)
{
    auto& record = payload.Record<TDL_DLGetFirmList>();
    payload.Load(record);
    {
        Library::Thread::Lock lock(g_Locker);
        for (const auto& entry : state.mapFirmFile)
            record.lsFirmList.push_back(entry.first);
    }
    payload.Reply(record);
    return OK;
}

int CExecDealerAPI::MA_DLOpenFile(CommandPayload& payload, tagDL_work& state, int user, int kind,
                                  const std::string& host, int port)
{
    TDL_DLOpenFile record;
    payload.Load(record);
    const std::string& firm = record.firmCode;
    const int rights = LibraryRights(state, user, kind, port, host);

    Library::Thread::Lock lock(g_Locker);
    const std::string path = LibraryPath(state, firm);
    if (path.empty())
        return NO_LIBRARY;
    const bool writing = record.nMode == 0;
    if ((rights & DealLibRight::Read) == 0 || (writing && (rights & DealLibRight::Edit) == 0))
        return OTHER_FIRM_OR_HOLDER;
    if (writing && IsHeldByOther(path, port, user))
        return OTHER_FIRM_OR_HOLDER;
    // The function layer keeps one library per name: one loaded from
    // another file and still in use is not replaced.
    const std::string loaded = LoadedFrom(firm);
    if (!loaded.empty() && loaded != path && InUseAnywhere(loaded))
        return OTHER_FIRM_OR_HOLDER;

    int code = 0;
    std::size_t size = 0;
    if (!writing && loaded == path && IsHeldByOther(path, port, user))
    {
        // A reader joins the library its holder is editing rather than
        // replacing it (and the holder's changes) from the file.
        state.mapFileOpened[path].insert(user);
    }
    else
    {
        std::string text;
        if (!ReadLibraryFile(path, text))
            return CANNOT_READ;
        size = text.size();
        // Changes not stored yet (their lines wait in the firm's change log,
        // also after their author disconnected) stay in the loaded library
        // for whoever opens it next: reloading the file would drop them
        // while the log still told of them, and the next store would audit
        // lines its text no longer holds.
        const bool unsaved = loaded == path && ChangeLogSize(firm) != 0;
        if (!unsaved)
        {
            code = MDL_LoadSettingsForFirmFromText(firm.c_str(), text);
            if (code == 0)
            {
                SetLoadedFrom(firm, path);
                // Lines of a library that was replaced no longer describe it.
                m_DEALLIB_PACKET_CHANGE_map.erase(firm);
            }
        }
        if (code == 0)
        {
            state.mapFileOpened[path].insert(user);
            if (writing)
            {
                TakeHold(state, path, user);
                auto items = AuditHead(host, user, firm);
                items[20] = std::move(text);
                SendDealLibAudit(port, user, "SRV_USER_BO_DEALLIB_OPEN", std::move(items));
            }
        }
    }
    const auto holder = HolderOf(state, path);
    devent(0, "User[%d], call MA_DLOpenFile for port[%d], library name[%s]size[%d]user[%d]busy[%d].", user, port,
           firm.c_str(), static_cast<int>(size), holder.first, holder.second);
    return code == 0 ? OK : FUNCTION_LAYER + code;
}

int CExecDealerAPI::MA_DLUpdateFile(CommandPayload& payload, tagDL_work& state, int user, int,
                                    const std::string& host, int port)
{
    const std::string firm = RequestedFirm<TDL_DLUpdateFile>(payload);

    Library::Thread::Lock lock(g_Locker);
    const std::string path = LibraryPath(state, firm);
    if (path.empty())
        return NO_LIBRARY;
    const auto holder = HolderOf(state, path);
    if (holder.second == 0 || holder.first != user)
        return NOT_STORED;
    char* rendered = nullptr;
    const int code = MDL_SaveSettingsToMemory(firm.c_str(), &rendered);
    if (code != 0)
    {
        devent(0, "User[%d], call MA_DLUpdateFile for port[%d], error save library [%s][%d].", user, port, firm.c_str(),
               code);
        return FUNCTION_LAYER + code;
    }
    std::string text = rendered;
    MDL_FreeMemory(firm.c_str(), reinterpret_cast<void**>(&rendered));
    if (!Library::FileUtils::ReplaceFileContent(path, text))
    {
        devent(0, "User[%d], call MA_DLUpdateFile for port[%d], error save library [%s][%d].", user, port, firm.c_str(),
               errno);
        return NOT_STORED;
    }
    auto packet = AuditHead(host, user, firm);
    packet[4] = std::to_string(ChangeLogSize(firm));
    packet[20] = m_DEALLIB_PACKET_CHANGE_map_To_Str(firm);
    SendDealLibAudit(port, user, "SRV_USER_BO_DEALLIB_PACKET_CHANGE", std::move(packet));
    auto change = AuditHead(host, user, firm);
    change[20] = text;
    SendDealLibAudit(port, user, "SRV_USER_BO_DEALLIB_CHANGE", std::move(change));
    state.mapFileHolder[path] = {user, 1};
    devent(0, "User[%d], call MA_DLUpdateFile for port[%d], library name[%s]size[%d]user[%d]busy[%d].", user, port,
           firm.c_str(), static_cast<int>(text.size()), user, 1);
    return OK;
}

int CExecDealerAPI::MA_DLCloseFile(CommandPayload& payload, tagDL_work& state, int user, int,
                                   const std::string&, int port)
{
    const std::string firm = RequestedFirm<TDL_DLCloseFile>(payload);

    Library::Thread::Lock lock(g_Locker);
    const std::string path = LibraryPath(state, firm);
    if (path.empty())
        return NO_LIBRARY;
    auto opened = state.mapFileOpened.find(path);
    if (opened == state.mapFileOpened.end() || opened->second.count(user) == 0)
        return NOT_OPENED;
    opened->second.erase(user);
    int code = 0;
    auto& holder = state.mapFileHolder[path];
    if (holder.first == user && holder.second == 1)
    {
        code = MDL_FinishWorkWithFirm(firm.c_str());
        if (code == 0)
        {
            holder = {0, 0};
            m_DEALLIB_PACKET_CHANGE_map.erase(firm);
            SetLoadedFrom(firm, std::string());
        }
    }
    devent(0, "User[%d], call MA_DLCloseFile for port[%d], library name[%s][%d][%d].", user, port, firm.c_str(),
           holder.first, holder.second);
    return code == 0 ? OK : FUNCTION_LAYER + code;
}

namespace
{
// Built when the module is loaded, before its first request.
CExecDealerAPI g_ExecDealerAPI;
} // namespace

CExecDealerAPI& ExecDealerAPI()
{
    return g_ExecDealerAPI;
}
