// The loaded objects of the dumped process: while its threads are stopped,
// every file mapped from its start is copied into the dump folder, the names
// and link-map addresses of the loaded objects are recorded (the segment
// selection keeps the memory that holds them), and the loader's names of the
// libraries are recreated as links in the folder.
//
// The process may be damaged: every read of its memory here goes through
// safe_copy, so a broken pointer in a loader structure is skipped instead of
// faulting the capture child.
#pragma once

#include "DumpTree.h"

#include <cstddef>
#include <cstdint>

namespace hestordump
{

struct needed_stat_t
{
    char names[128][128];
    uint64_t name_count;
    uint64_t lmo[128];
    uint64_t lmo_count;
};

// Records the path (the target of the path when it is itself a link), once;
// nothing for null or empty paths or when all 128 places are used.
void add_so(needed_stat_t* rec, const char* path) noexcept;
// Records the address once; nothing when all 128 places are used.
void add_lmo(needed_stat_t* rec, uint64_t address) noexcept;

// Examines one ELF image in memory at header: its dynamic section, the
// loader's chain of link maps, the names it needs. first: the image is the
// first line of the mapping list.
void fill_needed(int log, bool first, uint64_t header, needed_stat_t* rec, const char* name, _so_link_list* loaded,
                 _so_link_list* elf) noexcept;

// The collection pass over the first n mappings of /proc/self/maps: examines
// and copies into folder (when not empty) every file mapped from offset 0,
// makes sure the loader at ld_base is examined, then creates the links.
void collect_needed(int log, size_t n, uint64_t ld_base, const char* folder, needed_stat_t* rec, _so_link_list* loaded,
                    _so_link_list* elf) noexcept;

} // namespace hestordump
