// The two halves of a file path as the file dialogs hand it back: either
// slash separates them, since a chosen path may come with either.
#pragma once

#include <string>

namespace velcore::paths
{
// What follows the last slash; the whole path when it has none.
inline std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What comes before the last slash, without it; empty when there is none.
inline std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
} // namespace velcore::paths
