// The user filter presets file ("filters/filters.dat") is read when the
// filter dialog opens: a damaged file is refused or read as far as it
// holds, never read past its end, never changed by reading it; a spoilt
// file leaves no presets of its own, and a later program's file leaves the
// presets as they were.
#include "users/DlgUserFilters.h"

#include "ClientFuzz.h"

#include <cstddef>
#include <cstdint>

using namespace korrin::userfilters;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = clientfuzz::WriteFile("filters.dat", data, size);
    const std::string before = clientfuzz::ReadFile(path);
    PresetsFile presets;
    korrin::UserFilterParams kept;
    kept.presetName = "kept";
    kept.searchText = "kept";
    presets.presets["kept"] = kept;
    presets.currentName = "kept";
    const PresetsFile original = presets;
    const bool read = ReadPresetsFile(path, presets);
    // A spoilt file leaves nothing of itself and says so; any other refusal
    // (a later program's file) leaves the presets as they were.
    if (!read && presets.damaged)
        clientfuzz::Require(presets.presets.empty(), "a spoilt presets file left presets behind");
    else if (!read)
        clientfuzz::Require(presets.presets == original.presets && presets.currentName == original.currentName,
                            "a refused presets file changed the presets");
    clientfuzz::Require(clientfuzz::ReadFile(path) == before, "the presets file changed by reading it");
    if (read)
    {
        // What was read writes out again and reads back the same.
        PresetsFile again;
        clientfuzz::Require(ParsePresets(FormatPresets(presets.presets, presets.currentName), again),
                            "the presets written do not read again");
        clientfuzz::Require(again.presets == presets.presets, "the presets written read back otherwise");
    }
    return 0;
}
