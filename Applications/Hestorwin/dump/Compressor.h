// Outside compressor pipeline of the crash-dump writer.
//
// The writer does not compress by itself: it runs one of "7z", "gzip" or
// "bzip2" as a child whose standard input and output are pipes, feeds the
// tar stream into it and copies its output into the archive file, in one
// thread, polling both pipes.
//
// The program is looked up once, when the program starts, in the absolute
// folders of the search path of that moment, and later always run by that
// full path with an empty environment: a dump never depends on the search
// path or the environment of a possibly damaged process.
#pragma once

#include "BufferedIo.h"
#include "Runtime.h"

#include <cstddef>
#include <cstdint>

namespace hestordump
{

struct compressor_t
{
    char args[16][128]; // [0] full path of the program, then its arguments;
                        // the first empty slot ends the list
    char suffix[32];    // archive suffix, e.g. ".gzip.gz"
    char out_name[256]; // set by tar_create to the archive's file name
};

// Copies the compressor found at start-up into the record; false (record
// unchanged) when none was found.
bool get_aval_compressor(compressor_t* rec) noexcept;

// The table walk over a search-path value: the first program of the table
// ("7z", "gzip", "bzip2") found wins and fills the record. Relative folders
// of the value are passed over; an empty element ends the search.
bool choose_compressor(const char* search_path, compressor_t* rec) noexcept;

// "%s/%s" of the first folder of search_path where the process may execute
// the program.
bool find_zip_in_path(const char* search_path, const char* program, char* buf, size_t size) noexcept;

void fill_7z(const char* program, compressor_t* rec) noexcept;
void fill_gzip(const char* program, compressor_t* rec) noexcept;
void fill_bzip2(const char* program, compressor_t* rec) noexcept;

// Starts the program of the record with pipes on its standard input and
// output; true when it runs, and the state is then active.
bool init_compressor(compressor_t* rec, compressor_oi_t* state) noexcept;

// Start record handed to the compressor child.
struct zip_start_t
{
    compressor_t* rec;
    int fds[6]; // status r/w, input r/w, output r/w
    msys::SysCalls* err;
};
// The child's entry; returns (0) only when the program could not be started.
int zip_starter(void* start) noexcept;

// The system's largest pipe size from /proc/sys/fs/pipe-max-size.
bool get_max_pipe_size(long* out) noexcept;
// As above, from another file (the same one-line format).
bool get_max_pipe_size(const char* file, long* out) noexcept;

// Moves data: with w open, writes len bytes of data into w while copying
// everything that r delivers into out; returns len when all is written. With
// w = -1, drains r into out until r hangs up and returns 0. -1 with the error
// in *err on a failure, and after a minute in which neither pipe moved.
long local_read_write(int r, int w, const void* data, size_t len, int out, size_t chunk, int* err) noexcept;

// Waits (bounded) for the compressor process to end; true when it exited 0.
bool reap_compressor(int pid) noexcept;

} // namespace hestordump
