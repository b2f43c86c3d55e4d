// The dump folder's file tree: copies of the mapped files under their
// absolute paths (so a debugger can take the folder as its system root), the
// links by which the program names its libraries, a link named after the
// program, and removal of the folder once it has been packed.
//
// Every operation logs its steps through event (file-open failures through
// errvent) to the log descriptor given first. Paths live in fixed stack
// buffers; no heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hestordump
{

// Folders the writer creates: readable by the owner's group, never by others.
constexpr int kDumpDirMode = 0750;

// A list of library names: the names by which the loader holds the libraries
// (which may be links), or the examined ELF files that were copied (their
// path and file name; the first one is the program itself).
struct so_link_entry
{
    char path[128];
    char name[32];
};
struct _so_link_list
{
    so_link_entry entries[128];
    uint32_t count;
};

// Creates every folder level of path below root; true when they all exist.
bool io_make_tree(int log, const char* root, const char* path) noexcept;
// Copies the file to root + its absolute path (0600, synchronous writes).
// True when the copy is complete; a copy that could not be completed is
// removed again, so the tree never holds a cut library.
bool io_copy_file(int log, const char* source, const char* root) noexcept;
// The final file that path leads to after following links (at most 40).
bool io_get_target(int log, const char* path, char* buf, size_t size) noexcept;
// Recreates, as relative links inside root, the loader's names that are links
// or have no copy of their own.
bool io_put_symlinks(int log, const char* root, const _so_link_list* loaded, const _so_link_list* elf) noexcept;
// A link named after the program in root that leads to its copy.
bool io_make_link_target_bin(int log, const char* root, const _so_link_list* elf) noexcept;
// Removes the folder and everything in it (links themselves, never their
// targets).
bool remove_directory(int log, const char* path) noexcept;
bool remove_directory(int log, int parent, const char* name) noexcept;

// Reads a directory's entries in batches and calls f(name, type) for each
// entry other than "." and names beginning with "..", with the type taken
// from the listing or, where the file system gives none, from the entry's
// own status (DT_* values). f returns false to stop the walk at once.
// Returns -1 when reading failed, 0 at the end of the listing, 1 when f
// stopped the walk.
template <typename F>
int for_each_entry(int dirfd, F&& f) noexcept;

} // namespace hestordump

#include "DumpTreeWalk.h"
