// The frame reader takes its bytes from any peer, in chunks of any size.
// Whatever they are, it hands out exactly the frames the stream holds, in
// order and whole, stops at the first header that claims more than the
// bound, and holds no more memory than the bytes it was given: a claimed
// length never makes it allocate.
//
// Input: byte 0 picks the bound (before or after the handshake, or a small
// one so that refusals are reached often), byte 1 the chunk sizes; the rest
// is the stream.
#include "FrameCodec.h"
#include "WireProtocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint32_t bounds[] = {Wire::MaxFrame(false), Wire::MaxFrame(true), 64};
    const std::uint32_t limit = bounds[data[0] % 3];
    const std::size_t chunk = 1 + data[1] % 64;
    const std::uint8_t* stream = data + 2;
    const std::size_t length = size - 2;

    Protocol::FrameReader reader;
    std::size_t fed = 0;
    // Where the next frame of the stream starts, as the format reads it.
    std::size_t next = 0;
    bool ended = false;
    while (!ended && fed < length)
    {
        const std::size_t n = std::min(chunk, length - fed);
        reader.Append(stream + fed, n);
        fed += n;
        for (;;)
        {
            Protocol::Frame frame;
            const Protocol::FrameReader::Status status = reader.Next(limit, frame);
            if (status == Protocol::FrameReader::NeedMore)
            {
                // Only a header or payload still cut short waits.
                Check(next + Wire::FrameHeaderSize > fed ||
                      next + Wire::FrameHeaderSize + Wire::FrameLength(stream + next) > fed);
                break;
            }
            Check(next + Wire::FrameHeaderSize <= fed);
            const std::uint32_t claimed = Wire::FrameLength(stream + next);
            Check(frame.flags == stream[next]);
            Check(frame.length == claimed);
            if (status == Protocol::FrameReader::TooLarge)
            {
                Check(claimed > limit);
                ended = true;
                break;
            }
            Check(status == Protocol::FrameReader::FrameReady);
            Check(claimed <= limit);
            Check(next + Wire::FrameHeaderSize + claimed <= fed);
            Check(claimed == 0 || std::memcmp(frame.payload, stream + next + Wire::FrameHeaderSize, claimed) == 0);
            next += Wire::FrameHeaderSize + claimed;
        }
        if (ended)
            break;
        // The buffer holds the unread bytes (less a header taken already)
        // and its growth step, never a claimed length.
        const std::size_t unread = reader.Unread().size();
        Check(unread == fed - next || unread + Wire::FrameHeaderSize == fed - next);
        Check(reader.Unread().capacity() <= 2 * (fed + 8192));
        reader.Compact(1024);
    }
    return 0;
}
