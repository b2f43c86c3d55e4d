// The names of the Windows versions and service packs the server knows, by
// the version numbers the system reports. The table is filled by static
// initialisation, before main runs, and only read afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hestor::win
{

struct WinVersionEntry
{
    const char* versionName = nullptr;
    const char* servicePackText = nullptr;
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t servicePack = 0;
    std::uint8_t valid = 0;
};

// Stores the five values and sets the valid flag.
void InitWinVersionEntry(WinVersionEntry& entry, const char* versionName, const char* servicePackText,
                         std::uint16_t major, std::uint16_t minor, std::uint16_t servicePack);

// The table, in its fixed order.
const WinVersionEntry* WinVersionTable(std::size_t& count);

// The entry of that version and service pack, or null.
const WinVersionEntry* FindWinVersion(std::uint16_t major, std::uint16_t minor, std::uint16_t servicePack);

} // namespace hestor::win
