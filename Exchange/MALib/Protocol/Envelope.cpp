#include "Envelope.h"

#include "WireProtocol.h"

#include <cstring>
#include <exception>

namespace Protocol
{

namespace
{
// Layout of an alert image's head: the 32-bit field count, then the first
// field's type byte and, for a text, its 32-bit length and bytes.
constexpr unsigned kFirstFieldType = 4;
constexpr unsigned kFirstTextLength = kFirstFieldType + 1;
constexpr unsigned kFirstTextBytes = kFirstTextLength + 4;

// Reads from a copy of the alert, which is left as it was; false when the
// copy cannot be read (what was read before stays in the envelope).
template <class Read>
bool ReadCopy(const CAlert& alert, Envelope& into, Read read)
{
    try
    {
        CAlert copy(alert.get_data(), alert.get_size());
        read(copy, into);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
// Requests from this size on are read where they lie (ReadRequest).
constexpr std::size_t kReadInPlace = std::size_t{1} << 20;

// The bytes of a reply's head (WriteReply) up to its data's image.
std::size_t ReplyHeadSize(const Envelope& head) noexcept
{
    constexpr std::size_t kCount = 4;
    constexpr std::size_t kSized = 5;
    constexpr std::size_t kInt = 5;
    return kCount + kSized + head.target.size() + kSized + head.function.size() + kInt + kInt + kSized;
}
} // namespace

void ReadHead(CAlert& alert, Envelope& head)
{
    alert >> head.target;
    alert >> head.function;
    alert >> head.requestNumber;
}

bool ReadHead(const CAlert& alert, Envelope& head)
{
    return ReadCopy(alert, head, [](CAlert& copy, Envelope& into) { ReadHead(copy, into); });
}

void ReadRequest(CAlert& alert, Envelope& request)
{
    ReadHead(alert, request);
    alert >> request.data;
}

void ReadRequest(CAlert& alert, Envelope& request, const std::shared_ptr<Library::BlockHome>& home)
{
    ReadHead(alert, request);
    // A large request (a changing command's, whose reply is mostly its
    // request) is read where it lies, the request's own head its room: the
    // reply's is a few bytes longer, which moves it along once in its warm
    // pages instead of copying it to another block.
    if (alert.get_size() >= kReadInPlace)
    {
        alert.take_last_in_place(request.data, home);
        return;
    }
    // The reply's head holds the request's, its error flag and the length
    // of its data; the target is written upper-cased, which keeps its
    // length.
    request.data.use_home(home, ReplyHeadSize(request));
    alert >> request.data;
}

void ReadReply(CAlert& alert, Envelope& reply)
{
    ReadHead(alert, reply);
    alert >> reply.errorFlag;
    alert >> reply.data;
}

bool ReadReply(const CAlert& alert, Envelope& reply)
{
    return ReadCopy(alert, reply, [](CAlert& copy, Envelope& into) { ReadReply(copy, into); });
}

void WriteRequest(CAlert& alert, const Envelope& request)
{
    alert.clear();
    alert << request.target << request.function << request.requestNumber << request.data;
}

void WriteReply(CAlert& alert, const Envelope& reply)
{
    alert.clear();
    alert << reply.target << reply.function << reply.requestNumber << reply.errorFlag << reply.data;
}

void WriteReply(CAlert& alert, Envelope& reply)
{
    // The head as WriteReply writes it, its data field's type and length
    // last and the count that of the whole reply.
    CAlert head;
    head << reply.target << reply.function << reply.requestNumber << reply.errorFlag;
    const std::uint32_t count = head.get_fields_count() + 1;
    const std::uint32_t length = reply.data.get_size();
    const char field = static_cast<char>(CAlert::FT_ALERT);
    head.write(&field, 1);
    head.write(&length, 4);
    head.set_fields_count(count);
    if (!reply.data.wrap(head.get_data(), head.get_size()))
    {
        WriteReply(alert, static_cast<const Envelope&>(reply));
        return;
    }
    alert = std::move(reply.data);
    reply.data.clear();
}

void WriteErrorData(CAlert& data, const std::string& function, int code, const std::string& text)
{
    data.clear();
    data << function << std::string() << code << text;
}

void RefuseRequest(CAlert& request, int code, const std::string& text)
{
    Envelope reply;
    // A broken envelope is answered with what could be read of it.
    ReadHead(static_cast<const CAlert&>(request), reply);
    reply.errorFlag = ReplyFailed;
    WriteErrorData(reply.data, reply.function, code, text);
    WriteReply(request, reply);
}

bool TargetStartsWith(const CAlert& alert, const std::string& prefix)
{
    const char* data = alert.get_data();
    const unsigned size = alert.get_size();
    if (size < kFirstTextBytes + prefix.size() ||
        static_cast<unsigned char>(data[kFirstFieldType]) != CAlert::FT_STRING)
        return false;
    std::uint32_t length = 0;
    std::memcpy(&length, data + kFirstTextLength, sizeof(length));
    return length >= prefix.size() && std::memcmp(data + kFirstTextBytes, prefix.data(), prefix.size()) == 0;
}

bool TargetIsAnyCase(const CAlert& alert, const std::string& name)
{
    const char* data = alert.get_data();
    const unsigned size = alert.get_size();
    if (size < kFirstTextBytes + name.size() || static_cast<unsigned char>(data[kFirstFieldType]) != CAlert::FT_STRING)
        return false;
    std::uint32_t length = 0;
    std::memcpy(&length, data + kFirstTextLength, sizeof(length));
    if (length != name.size())
        return false;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < name.size(); ++i)
        if (upper(data[kFirstTextBytes + i]) != upper(name[i]))
            return false;
    return true;
}

void WriteDisconnect(CAlert& alert, std::int32_t reason)
{
    alert.clear();
    alert << Wire::SysCmdTarget << Wire::DisconnectFunction << Wire::SERVICE_REQID << reason;
}

std::int32_t ReadDisconnectReason(CAlert& alert)
{
    std::int32_t reason = 0;
    alert >> reason;
    return reason;
}

bool IsServerCommand(const Envelope& head)
{
    return head.target == Wire::SysCmdTarget;
}

bool IsDisconnect(const Envelope& head)
{
    return IsServerCommand(head) && head.function == Wire::DisconnectFunction;
}

} // namespace Protocol
