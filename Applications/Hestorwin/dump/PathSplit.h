// Textual path handling of the crash-dump writer.
//
// The writer builds paths from slices it reads from the system (library
// paths from the mapping list with their padding spaces, link targets, names
// inside the dump folder, archive member names). They often lie below a
// folder that does not mirror the real files, or do not exist yet, so they
// are resolved as text, never through the file system. Caller buffers only.
#pragma once

#include <cstddef>

namespace hestordump
{

// A path split into its folder and its last component, each at most 127
// characters.
struct s_path_split
{
    char dir[128];
    char name[128];
};

// Joins base and path and removes ".", ".." and repeated slashes. An absolute
// path ignores the base; a relative base stays relative. Leading spaces of the
// path, spaces right after a slash and one space right before a slash are
// dropped; a slash at the end is kept. False when an argument is missing, the
// path climbs above the root, or the result and its terminator do not fit
// into size bytes (the buffer is then not to be used).
bool normalize_path(const char* base, const char* path, char* out, size_t size) noexcept;
// The same with the process's working directory (/proc/self/cwd) as base.
bool normalize_path(const char* path, char* out, size_t size) noexcept;

// Splits at the last slash before the last non-space character, not looking
// at the first character: "/opt/srv/core" gives "/opt/srv" and "core",
// "a/b/" gives "a" and "b/", "/core" and "core" give two empty parts.
void split_path(const char* path, s_path_split* out) noexcept;

} // namespace hestordump
