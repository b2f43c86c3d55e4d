// The cursor of packing and unpacking, the compact unsigned integers and the
// names of the packed storage format (see PayloadFormat.h).
//
// A cursor covers one range of bytes that its caller keeps alive. It only
// moves forward, and never past the end of its range: a move, read or write
// that does not fit is not made and reports failure. While unpacking it also
// carries what the unpacker found: whether the bytes were damaged (which ends
// the unpacking at once) or merely ended a section early, and how deep the
// sections nest.
// Threads: a cursor belongs to one pack or load.
#pragma once

#include "PayloadFormat.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace StorageNamed::InMemStorageSpace
{

class running_ptr
{
public:
    running_ptr(unsigned char* start, std::size_t size) noexcept : start(start), cur(start), size(start ? size : 0) {}
    virtual ~running_ptr() = default;

    // Bytes between the cursor and the end of the range.
    std::size_t left() const noexcept { return size - static_cast<std::size_t>(cur - start); }
    // Bytes passed since the start of the range.
    std::size_t offset() const noexcept { return static_cast<std::size_t>(cur - start); }
    const unsigned char* position() const noexcept { return cur; }

    // Each moves the cursor only when n bytes remain, and says so.
    bool skip(std::size_t n) noexcept;
    bool read(void* dst, std::size_t n) noexcept;
    bool write(const void* src, std::size_t n) noexcept;
    // The byte at the cursor, without moving; false at the end.
    bool peek(std::uint8_t* byte) const noexcept;

    // Damage: a count, length or name that the rest of the range cannot hold,
    // an element that takes no byte, or nesting too deep. Ends the unpacking.
    void mark_broken() noexcept { m_broken = true; }
    bool broken() const noexcept { return m_broken; }
    // A section that ended before its stated count (an unknown entry type).
    void mark_cut_short() noexcept { m_cutShort = true; }
    // Read from end to end with nothing damaged and nothing cut short.
    bool whole() const noexcept { return !m_broken && !m_cutShort; }

    // One level deeper into nested sections; false (and broken) past the
    // deepest level the format allows. Every successful enter() is paired
    // with a leave().
    bool enter() noexcept;
    void leave() noexcept { --m_depth; }
    // Whether enter() would succeed, without entering.
    bool can_enter() const noexcept { return m_depth < PayloadFormat::kMaxDepth; }

private:
    // n bytes from one place to the other, one of them the cursor, which
    // then moves past them; nothing when fewer than n remain.
    bool copy(void* to, const void* from, std::size_t n) noexcept;

    unsigned char* start;
    unsigned char* cur;
    std::size_t size;
    bool m_broken = false;
    bool m_cutShort = false;
    unsigned m_depth = 0;
};

// The first NUL among length bytes, or null. Names and codes are short, so
// the first bytes are looked at here, eight at a time, before the library
// search is called; nothing past the length is read.
inline const unsigned char* FindNul(const unsigned char* bytes, std::size_t length) noexcept
{
    constexpr std::size_t kShort = 64;
    const std::size_t head = length < kShort ? length : kShort;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little)
    {
        constexpr std::uint64_t kLow = 0x0101010101010101ULL;
        constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
        for (; i + 8 <= head; i += 8)
        {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            // The lowest byte flagged is the first zero byte.
            const std::uint64_t zero = (word - kLow) & ~word & kHigh;
            if (zero != 0)
            {
                return bytes + i + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
            }
        }
        if (i < head && head >= 8)
        {
            // The last bytes of the head in one word that overlaps bytes
            // already looked at: those hold no zero, so nothing borrows from
            // them, and the lowest byte flagged past them is the first zero.
            const std::size_t from = head - 8;
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + from, 8);
            const std::uint64_t zero = (word - kLow) & ~word & kHigh & (~std::uint64_t{0} << (8 * (i - from)));
            if (zero != 0)
            {
                return bytes + from + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
            }
            i = head;
        }
    }
    for (; i < head; ++i)
    {
        if (bytes[i] == 0)
        {
            return bytes + i;
        }
    }
    return length > head ? static_cast<const unsigned char*>(std::memchr(bytes + head, 0, length - head)) : nullptr;
}

// The width (1, 2, 4 or 8) of value as a compact unsigned integer.
std::size_t GetUnsignedCompactSize(std::uint64_t value) noexcept;
// Writes value at the cursor and moves past it; the width, or 0 when the
// range has no room or value is above 2^62 - 1 (nothing written then).
std::size_t PutUnsignedCompact(running_ptr& cursor, std::uint64_t value) noexcept;
// Sets *value to 0, then reads a compact integer at the cursor by the width
// of its tag; the width, or 0 when the range ends first (cursor unmoved).
std::size_t PopUnsignedCompact(running_ptr& cursor, std::uint64_t* value) noexcept;

// The packed size of a name: its bytes up to the first NUL, plus the NUL.
std::size_t GetPackedNameEntrySize(const std::string& name) noexcept;
// Writes the name and its NUL; the bytes written, or 0 when out of room.
std::size_t PackNameEntry(const std::string& name, running_ptr& cursor) noexcept;
// Reads the text up to the next NUL into name and moves past the NUL; the
// bytes consumed, or 0 with name and cursor unchanged when no NUL comes
// before the end of the range.
std::size_t UnPackNameEntry(std::string& name, running_ptr& cursor);
// The same, with name pointing into the range instead of holding a copy.
inline std::size_t UnPackNameEntry(std::string_view& name, running_ptr& cursor) noexcept;

// The cursor's moves and the compact integers run once per entry or element
// of every payload, so they are defined here, where callers inline them.

inline bool running_ptr::skip(std::size_t n) noexcept
{
    if (n > left())
    {
        return false;
    }
    cur += n;
    return true;
}

inline bool running_ptr::read(void* dst, std::size_t n) noexcept
{
    return copy(dst, cur, n);
}

inline bool running_ptr::write(const void* src, std::size_t n) noexcept
{
    return copy(cur, src, n);
}

inline bool running_ptr::copy(void* to, const void* from, std::size_t n) noexcept
{
    if (n > left())
    {
        return false;
    }
    if (n)
    {
        std::memcpy(to, from, n);
    }
    cur += n;
    return true;
}

inline bool running_ptr::peek(std::uint8_t* byte) const noexcept
{
    if (left() == 0)
    {
        return false;
    }
    *byte = *cur;
    return true;
}

inline bool running_ptr::enter() noexcept
{
    if (m_depth >= PayloadFormat::kMaxDepth)
    {
        m_broken = true;
        return false;
    }
    ++m_depth;
    return true;
}

inline std::size_t GetUnsignedCompactSize(std::uint64_t value) noexcept
{
    if (value <= PayloadFormat::kCompactMax1)
    {
        return 1;
    }
    if (value <= PayloadFormat::kCompactMax2)
    {
        return 2;
    }
    if (value <= PayloadFormat::kCompactMax4)
    {
        return 4;
    }
    return 8;
}

inline std::size_t PutUnsignedCompact(running_ptr& cursor, std::uint64_t value) noexcept
{
    if (value > PayloadFormat::kCompactMax8)
    {
        return 0;
    }
    const std::size_t width = GetUnsignedCompactSize(value);
    const std::uint8_t tag = width == 1   ? PayloadFormat::kCompactTag1
                             : width == 2 ? PayloadFormat::kCompactTag2
                             : width == 4 ? PayloadFormat::kCompactTag4
                                          : PayloadFormat::kCompactTag8;
    std::uint64_t word = (value << PayloadFormat::kCompactShift) | tag;
    unsigned char bytes[8];
    for (std::size_t i = 0; i < width; ++i)
    {
        bytes[i] = static_cast<unsigned char>(word & 0xFF);
        word >>= 8;
    }
    return cursor.write(bytes, width) ? width : 0;
}

inline std::size_t PopUnsignedCompact(running_ptr& cursor, std::uint64_t* value) noexcept
{
    *value = 0;
    std::uint8_t first = 0;
    if (!cursor.peek(&first))
    {
        return 0;
    }
    if ((first & PayloadFormat::kCompactTagMask) == PayloadFormat::kCompactTag1)
    {
        // Most counts and lengths fit one byte.
        cursor.skip(1);
        *value = first >> PayloadFormat::kCompactShift;
        return 1;
    }
    static constexpr std::size_t kWidthOfTag[4] = {1, 2, 4, 8};
    const std::size_t width = kWidthOfTag[first & PayloadFormat::kCompactTagMask];
    unsigned char bytes[8];
    if (!cursor.read(bytes, width))
    {
        return 0;
    }
    std::uint64_t word = 0;
    for (std::size_t i = width; i-- > 0;)
    {
        word = (word << 8) | bytes[i];
    }
    *value = word >> PayloadFormat::kCompactShift;
    return width;
}

inline std::size_t UnPackNameEntry(std::string_view& name, running_ptr& cursor) noexcept
{
    if (cursor.left() == 0)
    {
        return 0;
    }
    const unsigned char* begin = cursor.position();
    const unsigned char* nul = FindNul(begin, cursor.left());
    if (nul == nullptr)
    {
        return 0;
    }
    const std::size_t length = static_cast<std::size_t>(nul - begin);
    name = std::string_view(reinterpret_cast<const char*>(begin), length);
    cursor.skip(length + 1);
    return length + 1;
}

} // namespace StorageNamed::InMemStorageSpace
