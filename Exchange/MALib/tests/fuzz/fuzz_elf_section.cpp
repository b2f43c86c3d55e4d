// Reads arbitrary bytes as an ELF file and asks for its ".version" section.
// A module file on disk is outside input to the version reader: whatever it
// holds, the reader answers a text (or nothing) and never reads outside the
// file or allocates more than the file's size.
#include "Win32Linux.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace
{
std::string fuzzFile()
{
    static const std::string path = []
    {
        std::string p = "/tmp/malib_fuzz_elf_" + std::to_string(::getpid());
        return p;
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzzFile();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const std::string value = GetELFSectionValue(path, ".version");
    if (value.size() > size)
        std::abort();
    GetELFSectionValue(path, "");
    ::unlink(path.c_str());
    return 0;
}
