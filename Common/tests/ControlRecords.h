#pragma once
// Reading what the control-library stand-in recorded: a sequence of
// entries, each a 16-byte header ("ZVD1", source, type, size, all 32-bit
// little-endian) followed by the record.

#include <cstdint>
#include <string>
#include <vector>

namespace ravek_test
{

struct ControlEntry
{
    std::int32_t source = 0;
    std::int32_t type = 0;
    std::string record;

    std::uint16_t U16(std::size_t at) const
    {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(record.at(at)) |
                                          static_cast<unsigned char>(record.at(at + 1)) << 8);
    }
    std::uint32_t U32(std::size_t at) const
    {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(record.at(at + i));
        return value;
    }
};

// Empty when the file is missing; a malformed file gives the entries up to
// the fault and sets malformed.
inline std::vector<ControlEntry> ReadControlEntries(const std::string& bytes, bool* malformed = nullptr)
{
    std::vector<ControlEntry> entries;
    std::size_t at = 0;
    auto u32 = [&](std::size_t from)
    {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes[from + i]);
        return value;
    };
    if (malformed)
        *malformed = false;
    while (at < bytes.size())
    {
        if (bytes.size() - at < 16 || bytes.compare(at, 4, "ZVD1") != 0)
        {
            if (malformed)
                *malformed = true;
            break;
        }
        ControlEntry entry;
        entry.source = static_cast<std::int32_t>(u32(at + 4));
        entry.type = static_cast<std::int32_t>(u32(at + 8));
        const std::uint32_t size = u32(at + 12);
        if (bytes.size() - at - 16 < size)
        {
            if (malformed)
                *malformed = true;
            break;
        }
        entry.record = bytes.substr(at + 16, size);
        entries.push_back(entry);
        at += 16 + size;
    }
    return entries;
}

} // namespace ravek_test
