// The dealer-library command layer: the dispatcher of "MDealerAPI"
// requests, its five file and list commands, the change log of every firm
// and the command table.
//
// The module holds one object (g_ExecDealerAPI), shared by all ports and
// request threads. The table is filled by the constructor and only read
// afterwards, without a lock; everything else is guarded by g_Locker, which
// the dispatcher holds while a handler runs.
#pragma once

#include "CommandPayload.h"
#include "DealerLibraryModule.h"
#include "MdlTypes.h"
#include "Records.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CExecDealerAPI
{
public:
    // A table command's handler: the payload (request in, reply out) and the
    // session firm (empty when the user holds no library for writing).
    using Handler = int (CExecDealerAPI::*)(CommandPayload& payload, std::string& firm);
    using CommandTable = std::map<std::string, Handler>;

    // Result codes of the command layer.
    enum Result : int
    {
        OK = 0,
        NO_COMMAND = 1,
        NO_LIBRARY = 9,
        OTHER_FIRM_OR_HOLDER = 11,
        NO_SESSION = 12,
        NOT_STORED = 13,
        CANNOT_READ = 1001,
        NOT_OPENED = 1002,
        FUNCTION_LAYER = 1000,
    };

    CExecDealerAPI();
    virtual ~CExecDealerAPI();
    CExecDealerAPI(const CExecDealerAPI&) = delete;
    CExecDealerAPI& operator=(const CExecDealerAPI&) = delete;

    // Runs one command for the user on the port; returns its result code.
    // The reply replaces the payload.
    int ExecuteDealerAPI(const std::string& name, std::vector<unsigned char>& payload, tagDL_work& state, int user,
                         int kind, const std::string& host, int port);
    // The same for the request of an "MDealerAPI" alert (ReadAlertRequest),
    // which becomes the reply (WriteAlertReply).
    int ExecuteDealerAPI(CAlert& alert, tagDL_work& state, int user, int kind, const std::string& host, int port);
    // Frees what the command layer keeps for the user's session on the port
    // (the record of his last command); for Reset.
    void ForgetSession(int port, int user);
    // Whether it keeps a record for that session. For tests.
    bool KeepsRecord(int port, int user);

    // The firm's change-log lines, each followed by CR LF; the log is empty
    // afterwards. Callers hold g_Locker.
    std::string m_DEALLIB_PACKET_CHANGE_map_To_Str(const std::string& firm);
    // Files one line for the firm (the setters, after a successful change).
    void AddChangeLogLine(const std::string& firm, const std::string& line);
    // The number of lines the firm's log holds.
    std::size_t ChangeLogSize(const std::string& firm);
    // The class codes the last "DLGetClassList" of the port read.
    std::vector<std::string> ClassList(int port);
    // A copy of the class codes of the port whose request a handler serves,
    // taken under g_Locker so that a "DLGetClassList" never replaces them
    // half way; empty outside a request or before the port read any.
    std::vector<std::string> RequestClassList();

    // The table entry of the name, or null. For the dispatcher and tests.
    const Handler* FindCommand(const std::string& name) const;
    const CommandTable& Commands() const { return m_commands; }

    // The payload readers and writers of the records, for the handlers.
    template <class R>
    static bool LoadDataForMDeallibAPI(R& record, std::vector<unsigned char>& payload)
    {
        return CDealerAPIPayload::LoadDataForMDeallibAPI(record, payload);
    }
    template <class R>
    static void StoreDataForMDealerAPI(R& record, std::vector<unsigned char>& payload)
    {
        CDealerAPIPayload::StoreDataForMDealerAPI(record, payload);
    }

    // Audit texts of two records of the function layer.
    static std::string MDL_Discounts_To_Audit(const MDL_Discounts& discounts);
    static std::string MDL_RestrictOptionOrders_To_Audit(const MDL_RestrictOptionOrders& restriction);

protected:
    // For handlers while they run (g_Locker held): whether the calling user
    // opened the firm's library of the port.
    bool RequestFirmOpened(const std::string& firm) const;

private:
    // The table commands and the five file and list commands; finish writes
    // the reply while the command's record lives.
    using Finish = std::function<void(int result, const CommandPayload& payload)>;
    int Run(const std::string& name, std::span<const unsigned char> request, tagDL_work& state, int user, int kind,
            const std::string& host, int port, const Finish& finish);

    int MA_DLGetClassList(CommandPayload& payload, tagDL_work& state, int user, int kind,
                          const std::string& host, int port);
    int MA_DLGetFirmList(CommandPayload& payload, tagDL_work& state, int user, int kind,
                         const std::string& host, int port);
    int MA_DLOpenFile(CommandPayload& payload, tagDL_work& state, int user, int kind,
                      const std::string& host, int port);
    int MA_DLUpdateFile(CommandPayload& payload, tagDL_work& state, int user, int kind,
                        const std::string& host, int port);
    int MA_DLCloseFile(CommandPayload& payload, tagDL_work& state, int user, int kind,
                       const std::string& host, int port);

    // The answer of a table command whose handler has not joined yet; each
    // row gets an instance of its own. A caller who opened no library on
    // the port gets 1002, as from every joined handler.
    template <int Row>
    int Pending(CommandPayload&, std::string&)
    {
        return m_requestState != nullptr && !HasOpenedAny(*m_requestState, m_requestUser) ? NOT_OPENED : NO_COMMAND;
    }

    // The handlers of the command rows in handlers/ (HandlerFrame.h).
#define DL_ROW_HANDLER(name, ...) int MA_##name(CommandPayload& payload, std::string& firm);
#define DL_ADAPTER DL_ROW_HANDLER
#define DL_CHANGE DL_ROW_HANDLER
#define DL_GET DL_ROW_HANDLER
#define DL_GET_CHECKED DL_ROW_HANDLER
#include "handlers/CommandRows.inc"
#undef DL_ADAPTER
#undef DL_CHANGE
#undef DL_GET
#undef DL_GET_CHECKED
#undef DL_ROW_HANDLER
    template <class R, class Firm, class Call>
    int RunChange(std::string_view command, std::string_view line, Firm firmOf, Call call,
                  CommandPayload& payload, const std::string& firm);
    template <class Adapter, class Function>
    int RunAdapter(std::string_view command, Function function, CommandPayload& payload, const std::string& firm);
    template <class R, class Firm, class Call>
    int RunGet(bool checked, Firm firmOf, Call call, CommandPayload& payload, const std::string& firm);
    template <class Self>
    void FillCommands();

    // Firm name to its change-log lines in filing order.
    std::map<std::string, std::vector<std::string>> m_DEALLIB_PACKET_CHANGE_map;
    // Port to the class codes of its last "DLGetClassList".
    std::map<int, std::vector<std::string>> m_ClassList;
    // (port, user) to the record of the session's last table command, and
    // whether a command of the session is using it right now.
    struct Session
    {
        KeptRecord record;
        bool busy = false;
    };
    std::map<std::pair<int, int>, Session> m_sessions;
    CommandTable m_commands;

    // The request a handler serves, set while it runs.
    const tagDL_work* m_requestState = nullptr;
    int m_requestUser = 0;
};

// The text constant of the security discount handlers.
extern const char* const INVALID_VALUE;

// The module's one command layer.
CExecDealerAPI& ExecDealerAPI();
