/*
 * Exports the audit log to an XML file on a thread of its own and provides the command exchange
 * that fetches the events. WorkTask::Start runs ExportLogToXml, which opens the file and lets
 * WritePages ask for one range of rows after another through RunLogCommand. While a reply is being
 * read, the command's record sink passes its events to WriteEventElement, which writes them
 * straight to the stream. The cancel flag is polled between exchanges, and the task's mutex guards
 * the status and message that the window's side may read meanwhile. The completion message is
 * posted last, once both are final.
 */
#include "WorkTask.h"

#include "AuditorVocabulary.h"
#include "CatalogLog.h"
#include "kit/Link.h"
#include "LogPaging.h"
#include "LogTextIds.h"
#include "PluginAuditor.h"

#include "velcore/helpers/TarvelException.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/requests/DomainRequestInfo.h"

#include "Alert.h"
#include "Domain/AlertVisitors.h"
#include "Domain/AuditCommands.h"

#include <algorithm>
#include <cstdio>

using Library::Utils::CTarvelException;
using namespace Library::XmlIo;

namespace Maudit
{
namespace
{
// Atomic, so that tasks made on different threads still get different numbers.
std::atomic<std::uint32_t> g_nextTaskNumber{1};

std::string Formatted(unsigned id, const std::string& value)
{
    const std::string format = AuditorText(id);
    std::string text;
    // The text behind the id must take one string and nothing else. The result is then no longer
    // than format and value together, so the length snprintf returns lies within the buffer and
    // the second resize only cuts the spare room. A formatting error gives an empty text.
    text.resize(format.size() + value.size() + 16);
    const int length = std::snprintf(text.data(), text.size(), format.c_str(), value.c_str());
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

void WriteAttribute(CWriter& writer, const char* name, const std::string& value)
{
    writer.Write(" ").Write(name).Write("=\"").WriteEscaped(value).Write("\"");
}

void WriteNumberAttribute(CWriter& writer, const char* name, long long value)
{
    writer.Write(" ").Write(name).Write("=\"").Write(std::to_string(value)).Write("\"");
}

void WriteTextElement(CWriter& writer, const char* name, const std::string& text)
{
    writer.StartElement(name, INLINE);
    writer.WriteEscaped(text);
    writer.EndElement(INLINE);
}

std::string NameOf(const std::map<unsigned, std::string>& names, unsigned index)
{
    const auto found = names.find(index);
    return found != names.end() ? found->second : std::string();
}
} // namespace

LogTransport ConnectionTransport()
{
    return [](const CAlert& request, int timeoutMs, CAlert& reply)
    {
        void* data = nullptr;
        std::int32_t size = 0;
        if (!korrin::link::SendRecv(request, timeoutMs, &data, &size))
            return false;
        reply = CAlert(static_cast<const char*>(data), static_cast<unsigned>(size));
        korrin::link::FreeReply(data);
        return true;
    };
}

namespace
{
// Whole groups of three bytes as four characters each, into out.
void EncodeBase64Groups(const unsigned char* bytes, std::size_t groups, char* out)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t group = 0; group < groups; ++group, bytes += 3, out += 4)
    {
        // Three bytes form one 24-bit number that is cut into four 6-bit indexes: "Man" is
        // 0x4D616E, which splits into 19, 22, 5 and 46 and gives "TWFu".
        const unsigned v = (unsigned{bytes[0]} << 16) | (unsigned{bytes[1]} << 8) | bytes[2];
        out[0] = alphabet[(v >> 18) & 63];
        out[1] = alphabet[(v >> 12) & 63];
        out[2] = alphabet[(v >> 6) & 63];
        out[3] = alphabet[v & 63];
    }
}

// The last one or two bytes as four characters, "=" padded.
void EncodeBase64Tail(const unsigned char* bytes, std::size_t count, char* out)
{
    // Missing bytes count as zero, and the characters that come only from them are overwritten
    // with "=". The single byte 0x4D encodes as "TQAA" and becomes "TQ==".
    const unsigned char last[3] = {bytes[0], count > 1 ? bytes[1] : static_cast<unsigned char>(0), 0};
    EncodeBase64Groups(last, 1, out);
    out[3] = '=';
    if (count == 1)
        out[2] = '=';
}

// The bytes in Base64, written to the writer in pieces as they are encoded.
// The alphabet holds no character that needs a reference, so the text goes
// out without the escape.
void WriteBase64(CWriter& writer, const std::vector<unsigned char>& bytes)
{
    char piece[4096];
    const std::size_t groups = bytes.size() / 3;
    for (std::size_t done = 0; done < groups;)
    {
        // A piece takes at most 1024 groups, 3072 bytes in and 4096 characters out. Cutting only
        // between whole groups keeps padding out of the middle: 4000 bytes go out as 1024 groups,
        // 309 groups and a tail of one byte.
        const std::size_t count = std::min(groups - done, sizeof piece / 4);
        EncodeBase64Groups(bytes.data() + done * 3, count, piece);
        writer.Write(piece, count * 4);
        done += count;
    }
    if (const std::size_t rest = bytes.size() - groups * 3; rest != 0)
    {
        EncodeBase64Tail(bytes.data() + groups * 3, rest, piece);
        writer.Write(piece, 4);
    }
}

// The event data as text for XML (ByteToCharEncode), escaped and written in
// pieces, without a copy of the whole text.
void WriteBlobText(CWriter& writer, const std::vector<unsigned char>& bytes)
{
    char piece[4096];
    for (std::size_t done = 0; done < bytes.size();)
    {
        const std::size_t count = std::min(bytes.size() - done, sizeof piece);
        // As many characters come out as bytes go in, so the data can be cut at any byte and piece
        // needs no extra room.
        ByteToCharEncode(bytes.data() + done, count, piece);
        writer.WriteEscaped(piece, count);
        done += count;
    }
}
} // namespace

std::string Base64(const std::vector<unsigned char>& bytes)
{
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters, and no bytes give an
    // empty string.
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    const std::size_t groups = bytes.size() / 3;
    EncodeBase64Groups(bytes.data(), groups, out.data());
    if (const std::size_t rest = bytes.size() - groups * 3; rest != 0)
        EncodeBase64Tail(bytes.data() + groups * 3, rest, out.data() + groups * 4);
    return out;
}

void WriteEventElement(CWriter& writer, const CInfoAuditLog& event, const ActionDefs& definitions)
{
    CScopedElementAttrs element("Event", writer);
    WriteNumberAttribute(writer, "ID", event.GetID());
    // A uid of -1 stands for no user here, so the attribute is left out instead of being written
    // as -1. The same holds for the administrator below.
    if (event.GetUserUid() != -1)
        WriteNumberAttribute(writer, "UID", event.GetUserUid());
    if (event.GetAdminUid() != -1)
        WriteNumberAttribute(writer, "AdminID", event.GetAdminUid());
    WriteAttribute(writer, "DbLogin", event.GetDbUser());
    WriteAttribute(writer, "EventTime", FormatStoredTime(event.GetActionTime()));
    WriteAttribute(writer, "EventType", event.GetAction());
    // The attributes have to be written before this call, and child elements after it. The scoped
    // objects write the end tags when they go out of scope, the inner ones first.
    writer.CloseStartTag();

    // An event whose action has no definition is still exported, with this default record
    // supplying its description and names.
    static const CInfoAuditActionDef none;
    const auto found = definitions.find(event.GetActionID());
    const CInfoAuditActionDef& definition = found != definitions.end() ? found->second : none;
    WriteTextElement(writer, "EventDescription", definition.Description);
    WriteTextElement(writer, "EventText", event.GetActionDetails());
    CScopedElement data("EventData", writer);
    for (const auto& [index, value] : event.GetParameters())
    {
        CScopedElementAttrsNoChild field("Field", writer);
        WriteNumberAttribute(writer, "ID", index);
        WriteAttribute(writer, "Description", NameOf(definition.ParameterNames, index));
        WriteAttribute(writer, "Value", value);
    }
    // The event's binary data is written only when the definition names it, and then twice: as
    // readable text in Data and as the exact bytes in DataEncoded. With an empty blob both
    // elements are still there, without content.
    if (!definition.BlobName.empty())
    {
        CScopedElementAttrs field("Field", writer);
        WriteNumberAttribute(writer, "ID", 100);
        WriteAttribute(writer, "Description", definition.BlobName);
        WriteAttribute(writer, "Value", std::string());
        writer.CloseStartTag();
        writer.StartElement("Data", INLINE);
        WriteBlobText(writer, event.GetBlob());
        writer.EndElement(INLINE);
        writer.StartElement("DataEncoded", INLINE);
        WriteBase64(writer, event.GetBlob());
        writer.EndElement(INLINE);
    }
}

void RunLogCommand(CAuditorPluginInfo* info, const LogTransport& send, IRequestInfo& request, IMACommand& command,
                   int timeoutMs)
{
    CAlert alert;
    // The command serves both ways: its present fields, such as the row range, go into the
    // request, and the reply is read back into the same object at the end.
    alert << request.GetDatabaseName() << std::string(FUNCTION_COMMAND) << request.GetRequestID() << AlertOf(command);
    CAlert reply;
    // An empty transport is treated like a missing reply.
    if (!send || !send(alert, timeoutMs, reply))
        throw CTarvelException(AuditorText(TEXT_NO_SERVER_REPLY));
    std::string target;
    std::string function;
    int number = 0;
    int errorFlag = 0;
    CAlert body;
    reply >> target >> function >> number >> errorFlag;
    // A page of the export is large: each nested image takes over the
    // storage of the one it lies in, so it is neither copied nor held twice.
    reply.take_last(body);
    if (errorFlag != 0)
    {
        std::string requestName;
        std::string table;
        int code = 0;
        std::string text;
        // The first three values are read only to get to the text, which follows them in the
        // stream.
        body >> requestName >> table >> code >> text;
        throw CTarvelException(text);
    }
    if (function != FUNCTION_COMMAND)
        throw CTarvelException("hestor returned invalid Function = " + function);
    // Fills the request from the reply's body, so it has to come before IsError, which is asked
    // about this same request. Without a plug-in object that check is skipped.
    CPluginZNT::ExtractRequestData(body, &request);
    std::string error;
    CPluginAuditor* plugin = AuditorOf(info);
    if (plugin != nullptr && plugin->IsError(&request, error))
        throw CTarvelException(error);
    CAlert result;
    body.take_last(result);
    std::string table;
    std::string commandName;
    result >> table >> commandName;
    // Both names are compared before any record is read, so a reply to some other command is
    // refused and not parsed as this one.
    if (table != command.getTableName())
        throw CTarvelException("hestor returned invalid TableName = " + table);
    if (commandName != command.getCommandName())
        throw CTarvelException("hestor returned invalid CommandName = " + commandName);
    // Reading the two names moved the position forward. The visitor reads the result from its
    // beginning, so it is rewound first.
    result.set_begin();
    CFromAlertDomainVisitor reader(&result);
    command.Accept(&reader);
}

// ------------------------------------------------------------ the task

WorkTask::WorkTask() : m_number(g_nextTaskNumber.fetch_add(1))
{
}

WorkTask::~WorkTask()
{
    // The flag has to be set before waiting, or the wait would last for the whole export. The
    // thread looks at it only between steps, so destruction can still take as long as the exchange
    // and page in progress. Joining is required, as destroying a joinable std::thread ends the
    // process.
    Cancel();
    Wait();
}

bool WorkTask::Start(ExportArgs args)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The thread object is kept after it has ended, so a task runs one export at most and another
    // export needs a new task.
    if (m_thread)
        return false;
    // The closure owns the arguments, so the caller's copy may go as soon as Start returns. The
    // raw reference to the task stays valid because the destructor joins the thread.
    m_thread = std::make_unique<std::thread>(
        [this, args = std::move(args)]
        {
            // A new thread starts in the system's language; the messages
            // speak the administrator's.
            SetThreadLocale(args.locale);
            ExportLogToXml(*this, args);
        });
    return true;
}

void WorkTask::Wait()
{
    std::thread* thread = nullptr;
    {
        // The lock covers only the reading of the pointer. Joining under it would deadlock,
        // because the export thread takes the same mutex in SetStatus and SetMessage before it
        // ends.
        std::lock_guard<std::mutex> lock(m_mutex);
        thread = m_thread.get();
    }
    if (thread != nullptr && thread->joinable())
        thread->join();
}

void WorkTask::ThrowIfCancelled() const
{
    if (IsCancelled())
        throw CTarvelException(AuditorText(TEXT_INTERRUPTED));
}

void WorkTask::SetStatus(int status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status = status;
}

int WorkTask::GetStatus() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

void WorkTask::SetMessage(const std::string& message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_message = message;
}

std::string WorkTask::GetMessage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_message;
}

// ------------------------------------------------------------ the export

namespace
{
void WritePages(WorkTask& task, const ExportArgs& args, CFileOutputStream& stream)
{
    // One request and one command object serve all the pages; only the row range changes between
    // them.
    CDomainRequestInfo request(CATALOG_LOG, args.info != nullptr ? args.info->GetDataBaseName() : std::string(),
                               FUNCTION_COMMAND, CInfoAuditLogShort::TABLE_NAME, args.window);
    CInfoAuditLogCommandExportToXml command(args.fileName, &args.filter, args.eventId);
    command.MinRow = 1;
    command.MaxRow = EXPORT_PAGE_ROWS;
    CWriter writer(stream);
    // Each event is written as it is read out of the reply, so a page of
    // the export is never held as records.
    command.setRecordSink([&writer, &args](const CInfoAuditLog& event)
                          { WriteEventElement(writer, event, args.definitions); });
    // From here on the destructors write the closing tags, root before document, also when an
    // exception leaves the loop. The stream belongs to the caller and outlives them.
    CScopedDocument document(writer, "1.0", "windows-1251");
    CScopedElementAttrs root("Audit", writer);
    writer.Write(" xmlns=\"url:mivo:audit-events\"");
    writer.CloseStartTag();
    // The first page is asked for even when args.rows is 0. With 250000 rows the ranges are 1 to
    // 100000, 100001 to 200000 and 200001 to 300000; then MinRow is 300001 and the loop ends. A
    // command whose ID is not -1 ends after its first page.
    do
    {
        task.ThrowIfCancelled();
        RunLogCommand(args.info, args.send, request, command, EXPORT_REPLY_TIMEOUT_MS);
        // Checked again because the exchange may have waited for up to EXPORT_REPLY_TIMEOUT_MS,
        // and a cancellation may have come in meanwhile.
        task.ThrowIfCancelled();
        // A page the disk did not take ends the export as a failure.
        if (!stream.Flush())
            throw std::runtime_error("write failed");
        // MinRow is taken from the old MaxRow, so it has to be set before MaxRow moves on.
        command.MinRow = command.MaxRow + 1;
        command.MaxRow += EXPORT_PAGE_ROWS;
    } while (command.ID == -1 && command.MinRow <= args.rows);
}
} // namespace

void ExportLogToXml(WorkTask& task, const ExportArgs& args)
{
    task.SetStatus(0);
    try
    {
        {
            // The inner block destroys the stream before the status is set or a handler runs, so
            // the file is no longer held by it when the completion message goes out.
            CFileOutputStream stream(args.fileName);
            WritePages(task, args, stream);
            // WritePages has returned, so the closing tags are already in the stream. Closing
            // explicitly lets a failure of the last write be reported, where a destructor could
            // not.
            if (!stream.Close())
                throw std::runtime_error("write failed");
        }
        // Status 1 is set only here, after a successful close; a failed or cancelled export stays
        // at 0.
        task.SetStatus(1);
        task.SetMessage(Formatted(TEXT_EXPORT_DONE, args.fileName));
    }
    catch (const CTarvelException& error)
    {
        // Cancellation arrives here too, as ThrowIfCancelled throws this type, and its text
        // becomes the message.
        task.SetMessage(error.what());
    }
    catch (...)
    {
        // The "write failed" exceptions end here, so the user sees the general text and not those
        // words.
        task.SetMessage(AuditorText(TEXT_UNKNOWN_ERROR));
    }
    // Posted after status and message are set, so a receiver that reads them finds the final
    // values. It carries the task's number and not a pointer, which would dangle if the task were
    // gone by the time the message is handled.
    if (args.notify != nullptr)
        PostMessageA(args.notify, MSG_EXPORT_FINISHED, reinterpret_cast<WPARAM>(args.window),
                     static_cast<LPARAM>(task.Number()));
}
} // namespace Maudit
