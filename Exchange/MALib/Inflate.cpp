#include "Inflate.h"

#include "WireLimits.h"

#include <algorithm>
#include <climits>
#include <new>

#include <zlib.h>

namespace zlib
{

namespace
{

// The output's first size: a few times the stream, at least 64 KiB, at
// most the claim; it doubles from there as the stream fills it.
constexpr std::size_t kFirstRoom = 64 * 1024;
constexpr std::size_t kFirstRoomPerByte = 4;

// Ends the z_stream however the function is left.
struct InflateGuard
{
    z_stream* stream;
    ~InflateGuard() { inflateEnd(stream); }
};

} // namespace

bool InflateClaimed(const char* data, std::size_t length, std::size_t claimed, std::vector<char>& out)
{
    out.clear();
    // The claim is bounded before anything is allocated for it.
    if (claimed > Wire::MaxInflatedSize || claimed > MostInflatedFrom(length))
        return false;

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    InflateGuard guard{&zs};

    try
    {
        out.resize(std::min(claimed, std::max(kFirstRoom, length * kFirstRoomPerByte)));
        std::size_t fed = 0;
        unsigned char spare = 0;
        for (;;)
        {
            // Feed the input in slices zlib's 32-bit counters can hold.
            if (zs.avail_in == 0 && fed < length)
            {
                const std::size_t slice = std::min<std::size_t>(length - fed, UINT_MAX);
                zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data + fed));
                zs.avail_in = static_cast<uInt>(slice);
                fed += slice;
            }
            const std::size_t produced = zs.total_out;
            // Full: more room, up to the claim, as the stream yields.
            if (produced == out.size() && out.size() < claimed)
                out.resize(std::min(claimed, out.size() * 2));
            const bool atClaim = produced == claimed;
            if (atClaim)
            {
                // One byte past the claim tells a stream that yields more.
                zs.next_out = &spare;
                zs.avail_out = 1;
            }
            else
            {
                zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
                zs.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, UINT_MAX));
            }

            const int rc = inflate(&zs, Z_NO_FLUSH);
            if (atClaim && zs.avail_out == 0)
                break; // more than claimed
            if (rc == Z_STREAM_END)
            {
                if (zs.total_out == claimed)
                    return true;
                break; // fewer than claimed
            }
            // Z_OK means progress; anything else (a damaged stream, or no
            // progress possible because the input ran out) ends it.
            if (rc != Z_OK)
                break;
        }
    }
    catch (const std::bad_alloc&)
    {
    }
    out.clear();
    out.shrink_to_fit();
    return false;
}

} // namespace zlib
