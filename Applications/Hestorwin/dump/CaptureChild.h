// The capture child: a clone of the dumping process (same memory, descriptor
// table and file-system context, its own process id and signal handlers)
// that waits for the caller's start token, stops every thread of the caller
// by process tracing, has the core file written, resumes the threads and
// ends with an exit code that tells the caller how it went.
#pragma once

#include "ProcState.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace hestordump
{

struct compressor_t;

// The start token the caller writes into the start pipe.
constexpr int32_t kStartToken = 42;
// How long the child waits for the token before it gives up: a start that
// went wrong must end, never leave the caller waiting for ever.
constexpr int kStartWaitMs = 10000;

// Exit codes of the capture child.
constexpr int kExitDumped = 0;    // archive written, threads resumed
constexpr int kExitAbort = 1;     // the child received SIGABRT
constexpr int kExitFault = 2;     // marker failure, or another crash signal of the child
constexpr int kExitTasks = 3;     // the task folder could not be read
constexpr int kExitCore = 4;      // the core writer failed, or no trace capability
constexpr int kExitNoThreads = 5; // not a single thread could be stopped
constexpr int kExitStart = 255;   // no start token, marker status or task fd unreadable

// What the caller hands to the capture child.
struct capture_args_t
{
    Frame* frame;
    void* sig_stack;
    size_t sig_stack_size;
    char core_path[256];
    int32_t child_error;      // the child's errno when it ended
    int32_t log;              // debug log, -1 for none
    int* start_pipe;          // read end, write end
    compressor_t* compressor; // or null
    bool mini;
    // Set by the child once it has closed the start pipe's write end (the
    // descriptor table is shared, so the caller must not close it again).
    std::atomic<int32_t> write_end_closed;
};

// The capture child's entry; ends through the exit system call.
int thread_reader(void* record) noexcept;

// Detaches and continues the listed threads, from the last to the first;
// pending[i] (when given) is a signal that stopped thread i instead of the
// tracer's stop and is handed back to it. True when at least one detach
// succeeded.
bool resume_all_threads(int count, const int* ids, const int* pending) noexcept;

} // namespace hestordump
