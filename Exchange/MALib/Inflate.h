// The one rule for inflating a zlib stream whose inflated size somebody
// else states (a peer on the wire, a stored file, a part of a reply). Every
// place of the project that inflates calls InflateClaimed, through
// ZAlert::Inflate: the server's requests, the client library's replies and
// notifications, CThreadDeCompress's parts and the stored change
// notifications.
//
// A peer never makes the process allocate what it merely claims:
// - a claim above Wire::MaxInflatedSize, or above what the compressed bytes
//   can produce at all (MostInflatedFrom), is refused before anything is
//   allocated;
// - within that, the output grows as the stream yields it, never beyond
//   the claim, so a stream that breaks off or turns out damaged has cost
//   only what it produced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zlib
{

// deflate never shrinks data by more than about 1032:1: a run of one byte
// costs at least two bits (a one-bit length code and a one-bit distance
// code) for every 258 bytes it repeats, i.e. 1032 bytes per compressed byte.
constexpr std::uint64_t MaxInflateRatio = 1032;

// The most bytes that `compressed` bytes of a zlib stream can inflate to.
constexpr std::uint64_t MostInflatedFrom(std::uint64_t compressed) noexcept
{
    return compressed * MaxInflateRatio;
}

// Inflates the complete zlib stream of length bytes (header, deflate data,
// Adler-32) that claims to inflate to exactly `claimed` bytes. True, with
// out holding the claimed bytes, only when the stream ends intact within
// the claim having produced all of them; false, with out empty, for a claim
// refused by the bounds above (checked before any allocation), a damaged
// or cut stream, one that yields more or fewer bytes than it claims, or no
// memory. Bytes behind the end of the stream are not looked at.
bool InflateClaimed(const char* data, std::size_t length, std::size_t claimed, std::vector<char>& out);

} // namespace zlib
