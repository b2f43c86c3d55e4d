// "Tarvel.ini" beside the program is the first thing the program reads: any
// file reads as settings (a damaged line is skipped), the port is a port or
// none, every plug-in named is a file name beside the program, never a
// path, and reading changes no file.
#include "Settings.h"

#include "ClientFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = clientfuzz::WriteFile("Tarvel.ini", data, size);
    const std::string before = clientfuzz::ReadFile(path);
    const tarvel::Settings settings = tarvel::ReadSettings(path);
    clientfuzz::Require(settings.port >= 0 && settings.port <= 65535, "a port out of range");
    clientfuzz::Require(settings.language == 1049 || settings.language == 1033, "a language the program has no texts of");
    for (const std::string& name : settings.plugins)
        clientfuzz::Require(!name.empty() && name.find('/') == std::string::npos && name != "..",
                            "a plug-in named by a path");
    clientfuzz::Require(clientfuzz::ReadFile(path) == before, "the settings file changed by reading it");
    return 0;
}
