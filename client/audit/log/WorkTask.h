// The XML export of the log: one task per running export, a thread that asks
// the audit module for the events in pages of EXPORT_PAGE_ROWS rows and
// writes each page into the file as it arrives, so the whole log never sits
// in memory. The thread reads only what it was handed (a copy of the filter
// and of the action definitions); it posts MSG_EXPORT_FINISHED with the
// task's number (never reused in the process) when it ends, whatever way it
// ends.
#pragma once

#include "XmlIo.h"

#include "Domain/CInfoAuditActionDef.h"
#include "Domain/CInfoAuditLog.h"
#include "Domain/CInfoAuditLogFilter.h"

#include "windows.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CAlert;
class IMACommand;
class IRequestInfo;

namespace Maudit
{
class CAuditorPluginInfo;
class WorkTask;

inline constexpr int EXPORT_PAGE_ROWS = 100000;
inline constexpr int EXPORT_REPLY_TIMEOUT_MS = 5000;
inline constexpr int DEALLIB_REPLY_TIMEOUT_MS = 60000;

// One synchronous exchange with the server: true and the reply's bytes, or
// false when no reply came in time. The plug-in's connection library by
// default.
using LogTransport = std::function<bool(const CAlert& request, int timeoutMs, CAlert& reply)>;
LogTransport ConnectionTransport();

// The definitions the export looks the events' types up in.
using ActionDefs = std::map<int, CInfoAuditActionDef>;

// The bytes in Base64 (the standard alphabet, "=" padding, no line breaks).
std::string Base64(const std::vector<unsigned char>& bytes);

// One "Event" element of the export for the event.
void WriteEventElement(Library::XmlIo::CWriter& writer, const CInfoAuditLog& event, const ActionDefs& definitions);

// A command on "AUDIT:AUDIT_LOG_SHORT" sent and its reply read back into
// the command. Throws the client exception: 50199 without a reply, the
// server's text for an error reply, the plug-in's for a failed command, and
// "hestor returned invalid Function = %s" (TableName, CommandName) for a
// reply of another kind.
void RunLogCommand(CAuditorPluginInfo* info, const LogTransport& send, IRequestInfo& request, IMACommand& command,
                   int timeoutMs);

// What an export thread is handed, copied when it starts.
struct ExportArgs
{
    CAuditorPluginInfo* info = nullptr;
    const void* window = nullptr;
    std::string fileName;
    CInfoAuditLogFilter filter;
    int eventId = -1;
    int rows = 0;
    ActionDefs definitions;
    // The language of the texts the task ends with: the window thread's.
    LCID locale = GetThreadLocale();
    // Where the completion message goes (null: nowhere).
    HWND notify = nullptr;
    LogTransport send;
};

class WorkTask
{
public:
    WorkTask();
    // Cancels and waits for the thread.
    ~WorkTask();
    WorkTask(const WorkTask&) = delete;
    WorkTask& operator=(const WorkTask&) = delete;

    // Starts the thread with ExportLogToXml; false when one was started
    // before.
    bool Start(ExportArgs args);
    void Cancel() { m_cancel.exchange(1); }
    // Waits until the thread has ended.
    void Wait();
    bool IsCancelled() const { return m_cancel.load() != 0; }
    // Throws the client exception 50245 when cancelled.
    void ThrowIfCancelled() const;

    void SetStatus(int status);
    int GetStatus() const;
    void SetMessage(const std::string& message);
    std::string GetMessage() const;
    // The task's number in the completion message; never reused.
    std::uint32_t Number() const { return m_number; }

private:
    std::unique_ptr<std::thread> m_thread;
    int m_status = 0;
    std::string m_message;
    mutable std::mutex m_mutex;
    std::atomic<int> m_cancel{0};
    std::uint32_t m_number;
};

// The thread's work: the document, page after page, then the task's status
// and message; every failure becomes the task's message (50244 for one that
// is not a client exception), and the file then ends as a complete document
// with the events written so far. Posts the completion message at the end.
void ExportLogToXml(WorkTask& task, const ExportArgs& args);
} // namespace Maudit
