/*
 * Runs one crash dump from the asking thread's side: it records that thread's registers, takes a
 * process-wide lock and clones a child that shares memory and descriptors and does the capturing.
 * The two sides talk through one record on the caller's stack, a start pipe and the child's exit
 * status, so this frame must stay alive until the wait returns. The order matters: block signals,
 * make the pipe, clone, restore the mask, name the child as tracer, send the token, wait, clean
 * up. Except for a missing path, a failed dump is also reported in one line through
 * report_outcome.
 */
#include "BuildDump.h"

#include "BuildDumpInternal.h"
#include "CaptureChild.h"
#include "Compressor.h"
#include "RawSyscall.h"
#include "Runtime.h"

#include <atomic>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <linux/futex.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>

namespace hestordump
{

namespace
{

constexpr size_t kMainStack = 8388608;
constexpr size_t kSignalStack = 16384;

// Left out of the mask built below: the child inherits that mask at clone, and its own fault
// handler can run only for signals that are not blocked.
const int kSyncSignals[7] = {SIGABRT, SIGILL, SIGFPE, SIGSEGV, SIGBUS, SIGXCPU, SIGXFSZ};

// The thread that runs a dump now (0: none). Dumps run one at a time; the
// same thread asking again from inside its own dump (a fault in a signal
// handler, say) gets a failure at once instead of waiting for itself.
std::atomic<int> g_dump_owner{0};

bool lock_dump(int tid) noexcept
{
    for (;;)
    {
        int expected = 0;
        // On failure the exchange writes the current owner into expected. With owner 812, a call
        // with tid 812 returns false at once, while a call with tid 900 goes on to wait for the
        // value 812 to change.
        if (g_dump_owner.compare_exchange_strong(expected, tid))
            return true;
        if (expected == tid)
            return false;
        // The futex sleeps only while the word still equals expected, so an unlock just before the
        // call is not missed. The timeout limits one sleep to a second; however it ends, the loop
        // tries the exchange again.
        timespec wait{1, 0};
        (void)sys::call4(SYS_futex, sys::arg(&g_dump_owner), FUTEX_WAIT_PRIVATE, expected, sys::arg(&wait));
    }
}

void unlock_dump() noexcept
{
    // The store must come before the wake, or a woken waiter would still find the old owner and
    // sleep again. INT_MAX wakes the waiters together; one wins the exchange and the others wait
    // on the new owner.
    g_dump_owner.store(0);
    (void)sys::call3(SYS_futex, sys::arg(&g_dump_owner), FUTEX_WAKE_PRIVATE, INT_MAX);
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __asan_unpoison_memory_region(void const volatile* addr, size_t size);
#endif

// Owns one mapping used as a stack by the capture child. When the destructor runs, addr must be
// null or a real mapping, and the child must have stopped using it.
struct Stack
{
    void* addr = nullptr;
    size_t size = 0;
    ~Stack()
    {
#if defined(__SANITIZE_ADDRESS__)
        // The child ended deep inside its frames; their guard marks must not
        // outlive the mapping, or the next mapping at this address would
        // inherit them.
        if (addr)
            __asan_unpoison_memory_region(addr, size);
#endif
        local_free(addr, size);
    }
};

long monotonic(timespec* ts) noexcept
{
    return sys::call2(SYS_clock_gettime, CLOCK_MONOTONIC, sys::arg(ts));
}

// Wording for the report line. A value without a case of its own is an error number from clone or
// from the wait.
const char* describe(int result) noexcept
{
    switch (result)
    {
    case -1:
        return "set-up failed";
    case -2:
        return "path too long";
    case 1:
        return "the threads of the process could not be listed";
    case 14:
        return "the capture child faulted";
    case 10:
        return "the capture child failed to write the core file or its archive";
    default:
        return "the capture child could not be started or awaited";
    }
}

} // namespace

// A child killed by a signal gives the same 14 as one whose handler left with kExitFault, so a
// fault reads alike whether or not the handler ran. Exit codes without a case here come out as 10.
int capture_result(int status) noexcept
{
    if (WIFSIGNALED(status))
        return 14;
    if (!WIFEXITED(status))
        return 10;
    switch (WEXITSTATUS(status))
    {
    case kExitDumped:
        return 0;
    case kExitFault:
        return 14;
    case kExitTasks:
        return 1;
    default:
        return 10;
    }
}

// Does the work of both exported functions. handshake is null in normal use; a given one replaces
// the start token or withholds it.
__attribute__((noinline)) int internal_build_dump(const char* path, char* name, size_t size, bool mini, bool debug,
                                                  bool compress, const DumpHandshake* handshake) noexcept
{
    // 1. The caller's registers first, before anything changes them; rip is
    // the instruction right after the snapshot.
    Frame frame;
    {
        i386_regs* r = &frame.regs;
        // Cleared because the asm fills the record only in part: segment registers are stored as
        // two bytes in slots of eight, and the slots at 120, 168 and 176 are not written at all.
        dmp_memset(r, 0, sizeof *r);
        // The offsets are those of the kernel's x86-64 user_regs_struct. rsp is stored before it
        // moves; it then steps 128 bytes down so that pushfq cannot overwrite the red zone, with
        // leaq because that leaves the flags unchanged. rax serves as scratch for rip only after
        // its own value is stored.
        asm volatile("movq %%r15, 0(%0)\n\t"
                     "movq %%r14, 8(%0)\n\t"
                     "movq %%r13, 16(%0)\n\t"
                     "movq %%r12, 24(%0)\n\t"
                     "movq %%rbp, 32(%0)\n\t"
                     "movq %%rbx, 40(%0)\n\t"
                     "movq %%r11, 48(%0)\n\t"
                     "movq %%r10, 56(%0)\n\t"
                     "movq %%r9, 64(%0)\n\t"
                     "movq %%r8, 72(%0)\n\t"
                     "movq %%rax, 80(%0)\n\t"
                     "movq %%rcx, 88(%0)\n\t"
                     "movq %%rdx, 96(%0)\n\t"
                     "movq %%rsi, 104(%0)\n\t"
                     "movq %%rdi, 112(%0)\n\t"
                     "movq %%rsp, 152(%0)\n\t"
                     "movw %%cs, 136(%0)\n\t"
                     "movw %%ss, 160(%0)\n\t"
                     "movw %%ds, 184(%0)\n\t"
                     "movw %%es, 192(%0)\n\t"
                     "movw %%fs, 200(%0)\n\t"
                     "movw %%gs, 208(%0)\n\t"
                     "leaq -128(%%rsp), %%rsp\n\t"
                     "pushfq\n\t"
                     "popq 144(%0)\n\t"
                     "leaq 128(%%rsp), %%rsp\n\t"
                     "leaq 1f(%%rip), %%rax\n\t"
                     "movq %%rax, 128(%0)\n"
                     "1:\n\t"
                     :
                     : "r"(r)
                     : "rax", "memory", "cc");
    }
    frame.saved_errno = errno;
    frame.tid = sys::gettid();
    if (frame.tid <= 0)
        frame.tid = sys::getpid();
    // 0 means "free" in g_dump_owner, so an unknown id becomes -1 and can still hold the lock.
    if (frame.tid <= 0)
        frame.tid = -1;
    // The child is cloned without CLONE_SETTLS and so uses the caller's thread-local storage,
    // errno included. The value saved at entry is therefore put back on each return.
    auto done = [&](int result)
    {
        errno = frame.saved_errno;
        return result;
    };

    // 2. A path is required.
    if (!path || !path[0])
        return done(-1);
    if (!lock_dump(frame.tid))
    {
        report_outcome("Crash dump '%s' not written: a dump of this thread is already running", path);
        return done(-1);
    }
    // Declared before the log and the stacks, so it is destroyed after them: the next dump cannot
    // start until this one has given up both.
    struct Unlock
    {
        ~Unlock() { unlock_dump(); }
    } unlock;

    // 3. The debug log.
    doorman_u log_fd;
    if (debug)
    {
        char log_path[512];
        local_sprintf(log_path, sizeof log_path, "%s.log", path);
        log_fd.reset(local_fopen(log_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    }
    const int log = log_fd.get();
    event(log, "Start debug");

    // 4-5. Stacks of the capture child, then the path's length.
    event(log, "Make main stack");
    Stack main_stack, signal_stack;
    main_stack.addr = local_alloc(kMainStack, &main_stack.size);
    if (!main_stack.addr || main_stack.addr == reinterpret_cast<void*>(-1L))
    {
        // Back to null, or ~Stack would take the failed address for a mapping.
        main_stack.addr = nullptr;
        report_outcome("Crash dump '%s' failed: %s (result %d)", path, "no memory for the capture child", -1);
        return done(-1);
    }
    event(log, "Made main stack");
    event(log, "Make signal stack");
    signal_stack.addr = local_alloc(kSignalStack, &signal_stack.size);
    if (!signal_stack.addr || signal_stack.addr == reinterpret_cast<void*>(-1L))
    {
        signal_stack.addr = nullptr;
        report_outcome("Crash dump '%s' failed: %s (result %d)", path, "no memory for the capture child", -1);
        return done(-1);
    }
    event(log, "Made signal stack");
    // The terminator counts: a path of 255 characters gives 256 and passes, one of 256 gives 257
    // and returns -2.
    if (dmp_strlen(path) + 1 > 256)
    {
        report_outcome("Crash dump '%s' failed: %s (result %d)", path, describe(-2), -2);
        return done(-2);
    }

    // 6-7. Compressor and capture record.
    compressor_t compressor;
    // Zeroed so that out_name stays empty unless something fills it; the copy into name near the
    // end tests its first byte.
    dmp_memset(&compressor, 0, sizeof compressor);
    bool have_compressor = false;
    if (compress)
    {
        event(log, "Init compressor");
        have_compressor = get_aval_compressor(&compressor);
    }
    timespec started{};
    (void)monotonic(&started);
    int start_pipe[2] = {-1, -1};
    capture_args_t rec;
    dmp_memset(&rec, 0, sizeof rec);
    rec.write_end_closed.store(0);
    rec.frame = &frame;
    rec.sig_stack = signal_stack.addr;
    rec.sig_stack_size = signal_stack.size;
    dmp_strlcpy(rec.core_path, path, sizeof rec.core_path);
    rec.log = log;
    rec.compressor = have_compressor ? &compressor : nullptr;
    rec.mini = mini;
    if (mini)
        event(log, "Set dump as minimized");

    // 8. Traceable for the child; the previous state comes back afterwards.
    long was_dumpable = sys::call2(SYS_prctl, PR_GET_DUMPABLE, 0);
    (void)sys::call2(SYS_prctl, PR_SET_DUMPABLE, 1);
    // Both failure returns below and the normal end call this. Nothing is put back when the state
    // was already 1 or the query failed with a negative value.
    auto restore_dumpable = [&]
    {
        if (was_dumpable >= 0 && was_dumpable != 1)
            (void)sys::call2(SYS_prctl, PR_SET_DUMPABLE, was_dumpable);
    };

    // 9. Only the synchronous signals stay deliverable to the child.
    uint64_t block = ~0ULL;
    // Bit s - 1 stands for signal s: SIGSEGV is 11, so bit 10 is cleared.
    for (int s : kSyncSignals)
        block &= ~(1ULL << (s - 1));
    uint64_t old_mask = 0;
    long mr = sys::call4(SYS_rt_sigprocmask, SIG_BLOCK, sys::arg(&block), sys::arg(&old_mask), 8);
    if (mr != 0)
    {
        event(log, "Exit build_dump, result %d", -1);
        restore_dumpable();
        report_outcome("Crash dump '%s' failed: %s (result %d)", path, "signals could not be blocked", -1);
        return done(-1);
    }

    // 10. Start pipe.
    if (sys::call2(SYS_pipe2, sys::arg(start_pipe), O_CLOEXEC) < 0)
    {
        (void)sys::call4(SYS_rt_sigprocmask, SIG_SETMASK, sys::arg(&old_mask), 0, 8);
        restore_dumpable();
        event(log, "Exit build_dump, result %d", -1);
        report_outcome("Crash dump '%s' failed: %s (result %d)", path, "no start pipe", -1);
        return done(-1);
    }
    rec.start_pipe = start_pipe;

    // 11-13. The capture child.
    event(log, "Start clone before args address 0x%lx", (uint64_t)(uintptr_t)&rec);
    // Stacks grow downwards on x86-64, so clone takes the address just past the mapping.
    char* top = static_cast<char*>(main_stack.addr) + main_stack.size;
    // Without CLONE_THREAD the child is a process of its own, which it must be to trace the
    // threads here. CLONE_FILES gives both sides one descriptor table: a descriptor closed by one
    // is gone for the other.
    int pid = clone(thread_reader, top, CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_UNTRACED, &rec);
    // errno is read only on failure, since a running child writes to the same variable.
    int clone_error = pid < 0 ? errno : 0;
    event(log, "Start clone after. PID %d rc %d", pid, clone_error);
    (void)sys::call4(SYS_rt_sigprocmask, SIG_SETMASK, sys::arg(&old_mask), 0, 8);

    int result;
    int child_code = -1;
    bool tracer_set = false;
    if (pid < 0)
    {
        char text[256];
        fill_error_message(clone_error, text, sizeof text);
        event(log, "Clone error %s", text);
        result = clone_error;
    }
    else
    {
        // 14. The child may trace this process even under a restrictive
        // tracing policy.
        event(log, "Set tracer. Clone pid %d rc %d", pid, 0);
        // Must come before the token, because the child starts attaching as soon as it has read
        // it.
        tracer_set = sys::call2(SYS_prctl, PR_SET_PTRACER, pid) == 0;

        // 15. Start token. When it cannot be sent, the write end goes, so
        // that the child's read ends at once.
        int32_t token = handshake ? handshake->token : kStartToken;
        bool send = handshake ? handshake->write : true;
        event(log, "Send start signal %d", token);
        int err = 0;
        if (!send || local_write(start_pipe[1], &token, sizeof token, &err) != (long)sizeof token)
        {
            if (send)
            {
                char text[256];
                fill_error_message(err, text, sizeof text);
                event(log, "Error while set start dump signal for %d process. Error is %s, number %d", pid, text, err);
            }
            // With the shared table this was the only write end, so the child reads end of file
            // and leaves without sitting out its time limit.
            sys::close_once(start_pipe[1]);
            start_pipe[1] = -1;
        }

        // 16-17. Wait for the child; it resumes every thread before it ends.
        event(log, "Wait clone %d", pid);
        int status = 0;
        // __WALL is needed: clone was given no termination signal, and a plain wait4 passes over
        // such a child.
        long wr = sys::retry([&] { return sys::call4(SYS_wait4, pid, sys::arg(&status), __WALL, 0); });
        event(log, "Wait clone %d result %d th result %d", pid, (int)wr, rec.child_error);
        timespec now{};
        (void)monotonic(&now);
        // The differences are added before dividing, so a negative nanosecond part does no harm:
        // from 5 s 900000000 ns to 7 s 100000000 ns is 2000000000 - 800000000, logged as 1200 ms.
        long elapsed_ns = (long)((now.tv_sec - started.tv_sec) * 1000000000L + (now.tv_nsec - started.tv_nsec));
        event(log, "Core make time: %ld ms", elapsed_ns / 1000000L);

        // 18. The result.
        if (wr < 0)
        {
            result = (int)-wr;
        }
        else
        {
            result = capture_result(status);
            // For the report only: an exit code as it is, or 128 plus the signal, so SIGSEGV shows
            // as 139.
            child_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (result == 0 && name && size != 0 && compress && compressor.out_name[0])
        {
            dmp_strlcpy(name, compressor.out_name, size);
            name[size - 1] = 0;
        }
    }

    // 19. Clean up: the write end only where the child did not close it in
    // the descriptor table both share.
    sys::close_once(start_pipe[0]);
    // Once the child has closed this number, another thread may have been given it for a new file,
    // and closing it here would close that file. -1 means it was closed above, when no token went
    // out.
    if (start_pipe[1] >= 0 && !rec.write_end_closed.load())
        sys::close_once(start_pipe[1]);
    if (tracer_set)
        (void)sys::call2(SYS_prctl, PR_SET_PTRACER, 0);
    restore_dumpable();
    event(log, "Exit build_dump, result %d", result);
    if (result != 0)
    {
        if (child_code >= 0)
            report_outcome("Crash dump '%s' failed: %s (result %d, capture child ended with %d)", path,
                           describe(result), result, child_code);
        else
            report_outcome("Crash dump '%s' failed: %s (result %d)", path, describe(result), result);
    }
    return done(result);
}

} // namespace hestordump

// Passes no name buffer, so the archive's name is not handed back even when compress is set.
extern "C" int build_dump(const char* path, int mini, int debug, int compress)
{
    return hestordump::internal_build_dump(path, nullptr, 0, mini != 0, debug != 0, compress != 0);
}

extern "C" int build_compressed_dump(const char* path, char* name, size_t size, int mini, int debug)
{
    return hestordump::internal_build_dump(path, name, size, mini != 0, debug != 0, true);
}
