// The packed form of a named in-memory storage: every constant of the wire
// format of dealer-library command payloads, in one place for the packer and
// the unpacker alike. Every width, tag and order here binds both ends.
//
// Layout: 8 bytes of magic, 1 version byte, then the root section packed as a
// section entry. Counts and lengths are compact unsigned integers; names are
// their bytes followed by one NUL; every number is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace StorageNamed::InMemStorageSpace::PayloadFormat
{

// The magic as it stands on the wire, and as two little-endian words.
inline constexpr std::uint8_t kMagic[8] = {0xA2, 0x49, 0x4D, 0xF3, 0xD9, 0x1E, 0x9F, 0x88};
inline constexpr std::uint64_t kMagicWord = 0x889F1ED9F34D49A2ULL;
inline constexpr std::uint32_t kMagicLow = 0xF34D49A2U;
inline constexpr std::uint32_t kMagicHigh = 0x889F1ED9U;

// The version the packer writes; the unpacker accepts every version up to it.
inline constexpr std::uint8_t kVersion = 1;

// Magic and version; the root section follows.
inline constexpr std::size_t kHeaderSize = 9;
// The shortest buffer the unpacker takes: the header and a root type byte.
inline constexpr std::size_t kMinBufferSize = 10;

// Entry type bytes: the first byte of every packed entry.
inline constexpr std::uint8_t kTypeSection = 1;
inline constexpr std::uint8_t kTypeValue = 2;
inline constexpr std::uint8_t kTypeSectionsArray = 3;
inline constexpr std::uint8_t kTypeValuesArray = 4;

// Value kind bytes as the field serialisers write them; the storage itself
// keeps any kind byte unchanged and no reader checks it.
inline constexpr std::uint8_t kKindNone = 0;
inline constexpr std::uint8_t kKindNative = 1;
inline constexpr std::uint8_t kKindText = 2;

// Compact unsigned integers: the two low bits of the first byte tell the
// width, the value is the little-endian word shifted right by two bits.
inline constexpr std::uint8_t kCompactTagMask = 0x03;
inline constexpr unsigned kCompactShift = 2;
inline constexpr std::uint8_t kCompactTag1 = 0; // 1 byte, 0 .. 63
inline constexpr std::uint8_t kCompactTag2 = 1; // 2 bytes, 64 .. 16,383
inline constexpr std::uint8_t kCompactTag4 = 2; // 4 bytes, 16,384 .. 2^30 - 1
inline constexpr std::uint8_t kCompactTag8 = 3; // 8 bytes, 2^30 .. 2^62 - 1
inline constexpr std::uint64_t kCompactMax1 = 63;
inline constexpr std::uint64_t kCompactMax2 = 16383;
inline constexpr std::uint64_t kCompactMax4 = (std::uint64_t{1} << 30) - 1;
inline constexpr std::uint64_t kCompactMax8 = (std::uint64_t{1} << 62) - 1;

// The least bytes one element can take, so that a count the rest of the
// buffer cannot hold is refused before anything is built for it: a named
// entry is at least its NUL and a two-byte section; an element section at
// least its type byte and count; a value element at least its length.
inline constexpr std::size_t kMinNamedEntrySize = 3;
inline constexpr std::size_t kMinSectionSize = 2;
inline constexpr std::size_t kMinValueElementSize = 1;

// Sections nested deeper than this end the unpacking: no record nests more
// than a few levels, and a deeper tree would only run the stack out.
inline constexpr unsigned kMaxDepth = 64;

// The key of each element of a text list.
inline constexpr char kTextListItemKey[] = "STL_string";

} // namespace StorageNamed::InMemStorageSpace::PayloadFormat
