// The settings reader over a file holds what it holds over the same text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "IniReference.h"
#include "TIniParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The process id keeps fuzzers that run side by side off each other's file, and each input
    // reuses the one path.
    static const std::string path = "/tmp/fuzz_dl_reader_file." + std::to_string(getpid()) + ".ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    // Closing flushes the buffered bytes; the reader opens the path next and could otherwise see a
    // short file.
    std::fclose(file);
    TIniParser fromFile(path.c_str(), TIniParser::SOURCE_FILE, ';', 1);
    std::remove(path.c_str());
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniReference::compare(fromFile, IniReference::parse(text));
    return 0;
}
