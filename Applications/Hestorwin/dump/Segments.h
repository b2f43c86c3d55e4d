// Memory segment selection of the crash-dump writer: decides mapping by
// mapping what goes into the core file, from the mapping list and the
// attributes the kernel publishes in /proc/self/smaps (the capture child
// shares the dumped process's memory, so these describe the dumped process),
// cuts leading all-zero pages off a mapping, and turns permissions into ELF
// segment flags.
#pragma once

#include "BufferedIo.h"

#include <cstddef>
#include <cstdint>

namespace hestordump
{

struct needed_stat_t;

// Permission bits of a mapping.
constexpr uint32_t kPermRead = 1, kPermWrite = 2, kPermExec = 4, kPermPrivate = 8, kPermShared = 16;

// One line of the mapping list.
struct mapstring_t
{
    uint64_t start;
    uint64_t end;
    uint32_t perms;
    uint64_t offset;
    uint64_t major;
    uint64_t minor;
    int64_t inode;
    char name[128];
};

// One memory range that goes into the core file.
struct map_segment_t
{
    uint64_t start;
    uint64_t end; // exclusive
    uint64_t offset;
    uint64_t write_size;
    uint32_t flags; // ELF: read 4, write 2, execute 1
    bool uncut;     // the minimized dump keeps it whole
};

// Reads one line of the maps format; true when every field was read. The
// record is zeroed first. log: -1 for none.
bool parse_map_string(int log, _iot_t* reader, mapstring_t* rec) noexcept;
// Value of up to 16 hexadecimal digits (the last 16 of a longer text); 0 when
// any of them is not a hexadecimal digit.
uint64_t get_hex(const char* text) noexcept;
// The signed decimal number after key in text; 0 when there is none.
int64_t get_number(const char* text, const char* key) noexcept;
// The text after leading spaces and tabs; nullptr when nothing else is left.
const char* skip_spaces(const char* text) noexcept;
void convert_flags_from_mfps_attr(uint32_t* out, uint32_t bits) noexcept;

// Builds the segment list from /proc/self/smaps (or /proc/self/maps) over the
// first n mappings. False when neither file or the loopback pipe could be
// opened.
bool fill_map_segments(int log, size_t n, const needed_stat_t* needed, map_segment_t* segs, size_t capacity,
                       size_t* count) noexcept;
// The same over given files in those formats (maps_file is the fallback).
bool fill_map_segments_from(int log, const char* smaps_file, const char* maps_file, size_t n,
                            const needed_stat_t* needed, map_segment_t* segs, size_t capacity, size_t* count) noexcept;

// Number of lines of the file (lines of up to 512 bytes); -1 when it cannot
// be opened.
long count_lines(const char* file) noexcept;

} // namespace hestordump
