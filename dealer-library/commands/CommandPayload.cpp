#include "CommandPayload.h"

#include "Alert.h"

#include <cstdint>
#include <cstring>

namespace
{
const char kInvalidSize[] = "Invalid message element size";

// Where the fields of an "MDealerAPI" request lie in the alert's image: the
// count, the name (type, length, bytes), the payload (type, length, bytes).
constexpr std::size_t kCountSize = 4;
constexpr std::size_t kHeadSize = 5;

} // namespace

std::size_t CommandPayload::ReplySize() const
{
    if (m_reply == nullptr)
        return 0;
    if (m_replySize == 0)
        m_replySize = DLRecords::PayloadSize(m_reply, *m_layout);
    return m_replySize;
}

std::size_t CommandPayload::PackReply(unsigned char* out, std::size_t size) const
{
    return m_reply != nullptr ? DLRecords::PackPayload(m_reply, *m_layout, out, size) : 0;
}

void CommandPayload::WriteReply(std::vector<unsigned char>& payload) const
{
    if (m_reply != nullptr)
        DLRecords::WritePayload(m_reply, *m_layout, payload);
}

void CommandPayload::TrimKept() const
{
    if (m_request.size() >= kKeptLimit || ReplySize() >= kKeptLimit)
        m_kept->Drop();
}

AlertRequest ReadAlertRequest(CAlert& alert)
{
    AlertRequest request;
    // The fields are found from the image's start, where the name is the
    // first one.
    alert.set_begin();
    alert >> request.name;
    const std::size_t at = kCountSize + kHeadSize + request.name.size() + kHeadSize;
    const unsigned length = alert.get_field(nullptr, CAlert::FT_BINARY);
    if (at > alert.get_size() || length > alert.get_size() - at)
        throw CAlertException(kInvalidSize);
    request.payload = {reinterpret_cast<const unsigned char*>(alert.get_data()) + at, length};
    return request;
}

void WriteAlertReply(CAlert& alert, const AlertRequest& request, int result, const CommandPayload& payload)
{
    const std::size_t nameEnd = kCountSize + kHeadSize + request.name.size();
    if (!payload.Replies())
    {
        // The request's payload goes back as it came: the image is cut after
        // it and the result goes in before it, the payload moved along in
        // its own storage rather than copied out and back.
        const std::size_t payloadEnd = nameEnd + kHeadSize + request.payload.size();
        alert.resize(static_cast<unsigned>(payloadEnd));
        alert.set_begin();
        std::string name;
        alert >> name;
        char field[kHeadSize];
        field[0] = static_cast<char>(CAlert::FT_INT);
        const std::int32_t value = result;
        std::memcpy(field + 1, &value, 4);
        alert.write(field, kHeadSize);
        alert.set_fields_count(3);
        return;
    }
    const std::size_t size = payload.ReplySize();
    if (size > UINT32_MAX)
        throw CAlertException(kInvalidSize);
    // Everything after the name goes; the name stays where it is. The
    // reply is packed where it is sent from, straight after its field's
    // head, each byte written once.
    alert.resize(static_cast<unsigned>(nameEnd));
    alert << result;
    auto* at = reinterpret_cast<unsigned char*>(alert.room_at_end(kHeadSize + size));
    at[0] = static_cast<unsigned char>(CAlert::FT_BINARY);
    const std::uint32_t length = static_cast<std::uint32_t>(size);
    std::memcpy(at + 1, &length, 4);
    if (payload.PackReply(at + kHeadSize, size) != size)
        throw CAlertException(kInvalidSize);
    alert.commit_room(kHeadSize + size);
    alert.set_fields_count(3);
}
