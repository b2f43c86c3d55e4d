// Files a test writes for the code under test and reads back from it,
// whole and as bytes: no line ending or code page is touched on the way.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace win32ui::testing
{
// The file's bytes; empty where it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The bytes as the whole file, its folder made first where it is missing.
inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
} // namespace win32ui::testing
