// The log-on record that a TLS client sends inside the channel once the
// TLS handshake is done: "LOGN", the handshake scheme (uint32), the user
// name (uint16 length, bytes) and the password (uint16 length, bytes), all
// little-endian. The record arrives in pieces; these read it from the bytes
// collected so far and never look past them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace secprov
{
constexpr uint8_t kLogonMagic[4] = {'L', 'O', 'G', 'N'};

struct LogonFields
{
    uint32_t scheme = 0;
    const uint8_t* name = nullptr;
    std::size_t nameSize = 0;
    const uint8_t* password = nullptr;
    std::size_t passwordSize = 0;
};

// True once the size bytes hold a whole record; needed is then its length
// (the bytes may go on beyond it).
inline bool LogonRecordComplete(const uint8_t* bytes, std::size_t size, std::size_t& needed)
{
    if (size < 10)
        return false;
    const std::size_t nameSize = std::size_t(bytes[8]) | std::size_t(bytes[9]) << 8;
    if (size < 10 + nameSize + 2)
        return false;
    const std::size_t at = 10 + nameSize;
    const std::size_t passwordSize = std::size_t(bytes[at]) | std::size_t(bytes[at + 1]) << 8;
    needed = 10 + nameSize + 2 + passwordSize;
    return size >= needed;
}

// The fields of a whole record of exactly size bytes (as LogonRecordComplete
// measured it); false when it is not one or does not begin with "LOGN".
inline bool ReadLogonRecord(const uint8_t* bytes, std::size_t size, LogonFields& fields)
{
    std::size_t needed = 0;
    if (!LogonRecordComplete(bytes, size, needed) || needed != size || std::memcmp(bytes, kLogonMagic, 4) != 0)
        return false;
    fields.scheme = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    fields.nameSize = std::size_t(bytes[8]) | std::size_t(bytes[9]) << 8;
    fields.name = bytes + 10;
    fields.passwordSize = std::size_t(bytes[10 + fields.nameSize]) | std::size_t(bytes[11 + fields.nameSize]) << 8;
    fields.password = bytes + 12 + fields.nameSize;
    return true;
}
} // namespace secprov
