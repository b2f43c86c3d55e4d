// The one frame reader and writer of the wire (see WireProtocol.h for the
// frame): the server's listener, the client connection library and the
// test peers frame and unframe their bytes only through these.
//
// Threads: a reader belongs to one connection and has no lock.
#pragma once

#include "Buffer.h"
#include "WireProtocol.h"

#include <climits>
#include <cstdint>
#include <string>

namespace Protocol
{

// Appends one frame (header and payload) to out; throws as TBuffer::append.
void AppendFrame(Library::TBuffer& out, std::uint8_t flags, const void* payload, std::uint32_t length);
// One frame as bytes.
std::string FrameBytes(std::uint8_t flags, const void* payload, std::uint32_t length);
std::string FrameBytes(std::uint8_t flags, const std::string& payload);

// A whole frame handed out by the reader: its payload stays valid until the
// next call of Next, Append, Compact or Clear.
struct Frame
{
    std::uint8_t flags = 0;
    const char* payload = nullptr;
    std::uint32_t length = 0;
};

// Collects received bytes and hands out whole frames, one at a time, in
// the order they came.
class FrameReader
{
public:
    enum Status
    {
        FrameReady, // frame holds the next whole frame
        NeedMore,   // no whole frame yet
        TooLarge    // the next frame claims more than the limit (frame.length
                    // holds the claim); the connection is to be ended
    };

    // Adds received bytes; throws std::runtime_error "Bad alloc" when
    // memory runs out (the reader is then unchanged).
    void Append(const void* data, unsigned long length);
    // The next whole frame. limit bounds the payload length a header may
    // claim; it is checked when the header is read.
    Status Next(std::uint32_t limit, Frame& frame);

    // The received bytes not yet taken into a frame (the server reads its
    // proxy line from them before the first frame).
    Library::TBuffer& Unread();
    // True once a frame header was read.
    bool HeaderSeen() const { return m_headerSeen; }
    // Empties a buffer that was read to its end (capacity back to 8,192);
    // once more than threshold bytes were read in front of the unread rest,
    // moves the rest to a fresh buffer, so a peer that never lets it run
    // empty cannot make it grow without end.
    void Compact(unsigned long threshold = ULONG_MAX);
    // Forgets everything (a connection ended).
    void Clear();

private:
    void Consume();

    Library::TBuffer m_buffer;
    std::uint32_t m_handedOut = 0; // payload of the last frame, skipped at the next call
    std::uint32_t m_expected = 0;  // payload length of the frame whose header was read
    std::uint8_t m_flags = 0;      // flags of that frame
    bool m_headerRead = false;
    bool m_headerSeen = false;
};

} // namespace Protocol
