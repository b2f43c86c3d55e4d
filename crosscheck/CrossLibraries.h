// The library files both cross checks read: each file of a folder, whole
// and as its bytes, in the order of its name.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace crosscheck
{

struct Library
{
    std::string name; // the file's path from the project's root
    std::string text;
};

inline std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adds the folder's files of that extension (every file for an empty one),
// named by their path from root.
inline void AddFiles(std::vector<Library>& libraries, const std::filesystem::path& folder, const std::string& extension,
                     const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const std::filesystem::path& path : paths)
        libraries.push_back({std::filesystem::relative(path, root).string(), ReadWhole(path)});
}

} // namespace crosscheck
