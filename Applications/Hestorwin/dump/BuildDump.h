// Crash-dump writer of the Linux server: writes an ELF core file of the
// running process, without the kernel's help and without ending it, and packs
// it with copies of the mapped program and library files into one archive.
//
// A call starts a capture child that shares the process's memory, stops every
// thread by process tracing, writes "<path's last name>" into the folder
// "<path>.dump", copies the mapped files beside it, packs the folder into
// "<path>.tar" (or, when a compressor program was found at start-up,
// "<path>.7z.xz", "<path>.gzip.gz" or "<path>.bzip2.bz2"), removes the
// folder and resumes the threads. The calling thread waits for all of it.
//
// Threads: callable from any thread and from a signal handler (it takes no
// heap memory and no library lock). Calls are serialised: a second call waits
// until the running dump has ended; a call from inside a running dump on the
// same thread fails at once.
#pragma once

#include <cstddef>

extern "C"
{

    // Dumps the process to the core path (at most 255 characters).
    // mini: cut ordinary data down to 64 KiB slices; debug: write the writer's
    // own log to "<path>.log"; compress: run the compressor found at start-up.
    // Returns 0 when the archive was written completely; -1 for a missing or
    // empty path and for set-up failures, -2 for a path of 256 characters or
    // more, an error number when the capture child could not be started or
    // awaited, 14 when it was ended by a signal, 1 or 10 when it failed.
    int build_dump(const char* path, int mini, int debug, int compress);

    // As build_dump with compression on; on success copies the archive's file
    // name into name (at most size bytes, always terminated) when a compressor
    // was used. name is left untouched otherwise, and whenever size is 0.
    int build_compressed_dump(const char* path, char* name, size_t size, int mini, int debug);
}

namespace hestordump
{

// Receives one line for every dump that failed (why it failed). Set by the
// server to forward into its own log; the default writes the line to the
// standard error stream. Called on the thread that asked for the dump, after
// every thread runs again; must be safe in a signal handler when dumps are
// written from one. nullptr restores the default.
using dump_log_hook_t = void (*)(const char* line);
void set_dump_log_hook(dump_log_hook_t hook) noexcept;

} // namespace hestordump
