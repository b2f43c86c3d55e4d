// The audit plug-in's settings file, read when the plug-in starts: a
// damaged file leaves the filters as they were (or reads what it holds
// whole), and reading it changes no file.
#include "AuditorSettings.h"

#include "ClientFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = clientfuzz::WriteFile(CAuditorSettings::FILE_NAME, data, size);
    const std::string before = clientfuzz::ReadFile(path);
    CAuditorSettings settings;
    settings.Load(path);
    for (const auto& [number, filter] : settings.tabs)
        (void)settings.GetTabFilter(number);
    clientfuzz::Require(clientfuzz::ReadFile(path) == before, "the settings file changed by reading it");
    return 0;
}
