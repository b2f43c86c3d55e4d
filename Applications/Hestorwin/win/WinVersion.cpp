#include "WinVersion.h"

namespace hestor::win
{
namespace
{

constexpr std::size_t kVersionCount = 0
#define WIN_VERSION(name, pack, major, minor, servicePack) +1
#include "WinVersions.def"
#undef WIN_VERSION
    ;

WinVersionEntry g_versions[kVersionCount];

// Fills the table before main.
[[maybe_unused]] const bool g_filled = []
{
    std::size_t at = 0;
#define WIN_VERSION(name, pack, major, minor, servicePack)                                                             \
    InitWinVersionEntry(g_versions[at++], name, pack, major, minor, servicePack);
#include "WinVersions.def"
#undef WIN_VERSION
    return true;
}();

} // namespace

void InitWinVersionEntry(WinVersionEntry& entry, const char* versionName, const char* servicePackText,
                         std::uint16_t major, std::uint16_t minor, std::uint16_t servicePack)
{
    entry.versionName = versionName;
    entry.servicePackText = servicePackText;
    entry.major = major;
    entry.minor = minor;
    entry.servicePack = servicePack;
    entry.valid = 1;
}

const WinVersionEntry* WinVersionTable(std::size_t& count)
{
    count = kVersionCount;
    return g_versions;
}

const WinVersionEntry* FindWinVersion(std::uint16_t major, std::uint16_t minor, std::uint16_t servicePack)
{
    for (const WinVersionEntry& entry : g_versions)
        if (entry.valid && entry.major == major && entry.minor == minor && entry.servicePack == servicePack)
            return &entry;
    return nullptr;
}

} // namespace hestor::win
