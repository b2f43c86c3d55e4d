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

#include <cstddef>
#include <cstdint>
#include <string>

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

private:
    unsigned char* start;
    unsigned char* cur;
    std::size_t size;
    bool m_broken = false;
    bool m_cutShort = false;
    unsigned m_depth = 0;
};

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

} // namespace StorageNamed::InMemStorageSpace
