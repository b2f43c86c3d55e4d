/*
 * Builds length-prefixed frames for sending and cuts a received byte stream back into them.
 * FrameReader gathers bytes through Append, while Next alternates between waiting for a header and
 * waiting for its payload. A payload is handed out as a pointer into the buffer, so Consume drops
 * its bytes at the start of the following call.
 */
#include "FrameCodec.h"

namespace Protocol
{

void AppendFrame(Library::TBuffer& out, std::uint8_t flags, const void* payload, std::uint32_t length)
{
    std::uint8_t header[Wire::FrameHeaderSize];
    Wire::PutFrameHeader(header, flags, length);
    out.append(header, sizeof(header));
    if (length > 0)
        out.append(payload, length);
}

std::string FrameBytes(std::uint8_t flags, const void* payload, std::uint32_t length)
{
    std::string frame(Wire::FrameHeaderSize, '\0');
    Wire::PutFrameHeader(reinterpret_cast<std::uint8_t*>(frame.data()), flags, length);
    if (length > 0)
        frame.append(static_cast<const char*>(payload), length);
    return frame;
}

std::string FrameBytes(std::uint8_t flags, const std::string& payload)
{
    return FrameBytes(flags, payload.data(), static_cast<std::uint32_t>(payload.size()));
}

void FrameReader::Consume()
{
    // Zeroing the count makes a repeated call skip nothing.
    m_buffer.skip(m_handedOut);
    m_handedOut = 0;
}

void FrameReader::Append(const void* data, unsigned long length)
{
    Consume();
    m_buffer.append(data, length);
}

FrameReader::Status FrameReader::Next(std::uint32_t limit, Frame& frame)
{
    Consume();
    if (!m_headerRead)
    {
        if (m_buffer.size() < Wire::FrameHeaderSize)
            return NeedMore;
        const auto* header = reinterpret_cast<const std::uint8_t*>(m_buffer.data());
        const std::uint32_t length = Wire::FrameLength(header);
        // A refused header stays in the buffer, so calling again with the same limit gives
        // TooLarge again.
        if (length > limit)
        {
            frame.flags = header[0];
            frame.payload = nullptr;
            frame.length = length;
            return TooLarge;
        }
        m_flags = header[0];
        m_expected = length;
        // This state outlasts the call: if a header claims 10 bytes and 4 have come, later calls
        // go straight to the size check and don't test limit again.
        m_headerRead = true;
        m_headerSeen = true;
        m_buffer.skip(Wire::FrameHeaderSize);
    }
    if (m_buffer.size() < m_expected)
        return NeedMore;
    frame.flags = m_flags;
    frame.payload = m_buffer.data();
    frame.length = m_expected;
    m_handedOut = m_expected;
    m_headerRead = false;
    m_expected = 0;
    return FrameReady;
}

Library::TBuffer& FrameReader::Unread()
{
    Consume();
    return m_buffer;
}

void FrameReader::Compact(unsigned long threshold)
{
    // Must precede the size test, or a payload already handed out would count as unread.
    Consume();
    if (m_buffer.size() == 0)
        m_buffer.clear();
    else if (m_buffer.pos() > threshold)
        m_buffer = Library::TBuffer(m_buffer.data(), m_buffer.size());
}

void FrameReader::Clear()
{
    m_buffer.clear();
    m_handedOut = 0;
    m_expected = 0;
    m_flags = 0;
    m_headerRead = false;
    m_headerSeen = false;
}

} // namespace Protocol
