/*
 * Stops the threads of the process that cloned it, has the core written, lets the threads go and
 * exits; it runs as a separate process inside the caller's memory. thread_reader is the main path:
 * it waits for the start token, makes a marker socket, installs fault handlers, attaches to the
 * tasks listed in /proc, calls make_core and then resume_all_threads. The thread list is mirrored
 * in the sig_ variables, so that signal_handler can release the threads if the child faults
 * midway; the two must be kept in step. The child leaves through ChildExit::now or the handler,
 * and its exit code becomes the caller's result.
 */
#include "CaptureChild.h"

#include "CoreWriter.h"
#include "DumpTreeWalk.h"
#include "PathSplit.h"
#include "RawSyscall.h"
#include "Runtime.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

// Return trampoline of the capture child's own signal handlers.
extern "C" void hestordump_sigreturn() noexcept;
// A handler set by the raw system call returns to the address given as its restorer, so the child
// brings its own. hlt is privileged and would fault should the system call ever come back.
asm(".text\n"
    ".globl hestordump_sigreturn\n"
    ".hidden hestordump_sigreturn\n"
    ".type hestordump_sigreturn,@function\n"
    "hestordump_sigreturn:\n"
    "    movq $15, %rax\n" // rt_sigreturn
    "    syscall\n"
    "    hlt\n"
    ".size hestordump_sigreturn,.-hestordump_sigreturn\n");

namespace hestordump
{

namespace
{

// Signals that stay deliverable while the threads are stopped.
const int kSyncSignals[7] = {SIGABRT, SIGILL, SIGFPE, SIGSEGV, SIGBUS, SIGXCPU, SIGXFSZ};

// Set by the capture child for its own signal handler only.
volatile int sig_marker = -1;
// Descriptor of the open task folder, -1 when there is none for the handler to close.
volatile int sig_proc = -1;
// List of the stopped threads; non-null tells the handler that it may have threads to release.
// These variables are volatile because the handler interrupts the very code that sets them.
int* volatile sig_pids = nullptr;
int* volatile sig_pend = nullptr;
// Number of filled slots in sig_pids. It is raised only after the id and its pending signal are
// stored, and must be 0 once the threads are resumed.
volatile int sig_num_threads = 0;
capture_args_t* volatile sig_record = nullptr;

// The layout the kernel expects on x86-64, which differs from the library's struct sigaction; the
// order of the fields must stay.
struct kernel_sigaction
{
    void (*handler)(int, siginfo_t*, void*);
    unsigned long flags;
    void (*restorer)();
    uint64_t mask;
};

// A failure comes back as a negative error number and not through errno, so callers negate the
// result.
long ptrace_call(long request, int tid, long addr, long data) noexcept
{
    return sys::call4(SYS_ptrace, request, tid, addr, data);
}

// Runs when the child itself gets one of kSyncSignals, and ends it. SIGABRT sends PTRACE_KILL to
// the stopped threads; the other signals let them run on, so that a failed dump does not leave the
// server frozen.
void signal_handler(int signal, siginfo_t*, void*) noexcept
{
    if (sig_pids)
    {
        if (signal == SIGABRT)
        {
            while (sig_num_threads > 0)
            {
                // Lowered before use, because the new value is the index of the last slot: with 3
                // threads the slots are 2, 1, 0.
                sig_num_threads = sig_num_threads - 1;
                sys::sched_yield();
                (void)ptrace_call(PTRACE_KILL, sig_pids[sig_num_threads], 0, 0);
            }
        }
        else if (sig_num_threads > 0)
        {
            resume_all_threads(sig_num_threads, sig_pids, sig_pend);
        }
    }
    sig_pids = nullptr;
    // The server shares this descriptor table, so what the child leaves open here would stay open
    // after its end.
    if (sig_marker >= 0)
        sys::close_once(sig_marker);
    if (sig_proc >= 0)
        sys::close_once(sig_proc);
    sig_marker = -1;
    sig_proc = -1;
    if (sig_record)
        sig_record->child_error = errno;
    sys::exit_task(signal == SIGABRT ? kExitAbort : kExitFault);
}

// The child's way out: closes what it opened in the shared descriptor table,
// logs and ends.
struct ChildExit
{
    capture_args_t* rec;
    int self;
    int parent;
    int marker = -1;
    int tasks = -1;
    // The thread list lives in the shared address space: it goes with the
    // child, or the server would keep it.
    void* list = nullptr;
    size_t list_bytes = 0;

    // Does not return (see exit_task).
    void now(int code) noexcept
    {
        // The handler's variables are cleared first, so that a fault during the clean-up cannot
        // make it use the freed list or close a descriptor again. Nothing is resumed here: a
        // caller that holds stopped threads must release them before calling now.
        sig_pids = nullptr;
        sig_pend = nullptr;
        sig_marker = -1;
        sig_proc = -1;
        sys::close_once(marker);
        sys::close_once(tasks);
        local_free(list, list_bytes);
        event(rec->log, "Exit clone pid %d parent pid %d. Exit code %d. Error number %d", self, parent, code, errno);
        rec->child_error = errno;
        sys::exit_task(code);
    }
};

// Changes the child's handlers only, since clone was called without CLONE_SIGHAND; the server
// keeps its own.
bool install_handlers(capture_args_t* rec) noexcept
{
    stack_t ss{};
    // A separate stack lets the handler run even when the fault was an overflow of the main one.
    ss.ss_sp = rec->sig_stack;
    ss.ss_size = rec->sig_stack_size;
    ss.ss_flags = 0;
    (void)sys::call2(SYS_sigaltstack, sys::arg(&ss), 0);
    kernel_sigaction act{};
    act.handler = signal_handler;
    // SA_RESETHAND restores the default action once the handler is entered, so a second fault of
    // the same kind ends the child instead of entering the handler again.
    act.flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | 0x04000000 /* SA_RESTORER */;
    act.restorer = hestordump_sigreturn;
    act.mask = ~0ULL;
    bool ok = true;
    // The call stands to the left of &&, so the remaining signals are still tried after one has
    // failed.
    for (int s : kSyncSignals)
        ok = sys::call4(SYS_rt_sigaction, s, sys::arg(&act), 0, 8) == 0 && ok;
    // The compressor is a child of this process: its exit status must stay
    // collectable whatever the server did with SIGCHLD.
    kernel_sigaction dfl{};
    dfl.handler = nullptr; // SIG_DFL
    dfl.flags = 0x04000000;
    dfl.restorer = hestordump_sigreturn;
    (void)sys::call4(SYS_rt_sigaction, SIGCHLD, sys::arg(&dfl), 0, 8);
    return ok;
}

bool read_number(const char* p, int* out) noexcept
{
    bool digits = false;
    *out = (int)read_decimal(p, &digits);
    return digits;
}

} // namespace

// Detaches from the last slot to the first and hands pending[i] to the thread as the signal to
// deliver; 0, or a null pending, delivers none. SIGCONT is sent even after a failed detach, so
// that a stop left over from the attach does not hold the thread. True when at least one detach
// worked, so a count of 0 gives false.
bool resume_all_threads(int count, const int* ids, const int* pending) noexcept
{
    bool any = false;
    for (int i = count - 1; i >= 0; --i)
    {
        sys::sched_yield();
        long sig = pending ? pending[i] : 0;
        if (ptrace_call(PTRACE_DETACH, ids[i], 0, sig) == 0)
            any = true;
        (void)sys::call2(SYS_kill, ids[i], SIGCONT);
    }
    return any;
}

// Entry point given to clone. arg is the record on the caller's stack, which stays valid because
// the caller waits for this child.
int thread_reader(void* arg) noexcept
{
    capture_args_t* rec = static_cast<capture_args_t*>(arg);
    int self = sys::gettid();
    if (self <= 0)
        self = sys::getpid();
    int parent = sys::getppid();
    const int log = rec->log;
    ChildExit out{rec, self, parent};
    sig_record = rec;

    event(log, "Enter clone pid %d parent pid %d arg address 0x%lx", self, parent, (uint64_t)(uintptr_t)rec);
    event(log, "Core file name '%s'", rec->core_path);
    event(log, "Enter clone pid %d parent pid %d", self, parent);
    event(log, "Wait start dump signal");

    // 2. The start token, waited for within a bound.
    int pipe_r = rec->start_pipe[0];
    long fl = sys::retry([&] { return sys::call3(SYS_fcntl, pipe_r, F_GETFL, 0); });
    if (fl >= 0)
        (void)sys::retry([&] { return sys::call3(SYS_fcntl, pipe_r, F_SETFL, fl & ~O_NONBLOCK); });
    int32_t token = 0;
    long got = -1;
    pollfd pfd{pipe_r, POLLIN, 0};
    // The time limit is needed because the child holds the write end too, through the shared
    // table: if the caller died before sending the token, end of file would never come.
    long pr = sys::retry([&] { return sys::call3(SYS_poll, sys::arg(&pfd), 1, kStartWaitMs); });
    if (pr > 0)
    {
        int err = 0;
        got = local_read(pipe_r, &token, sizeof token, &err);
    }
    else
    {
        errno = pr == 0 ? ETIMEDOUT : (int)-pr;
    }
    if (got != (long)sizeof token)
    {
        // A read of 0 bytes, from a write end closed without a token, or a short read sets no
        // error number, so EPIPE is supplied for the log.
        if (got >= 0 && pr > 0)
            errno = EPIPE;
        errvent(log, "Can't read start signal from ppid %d", parent);
        out.now(kExitStart);
    }
    event(log, "Got start dump signal %d", token);
    if (token != kStartToken)
    {
        event(log, "Incorret start signal from ppid %d", parent);
        out.now(kExitStart);
    }
    sys::close_once(rec->start_pipe[1]);
    // The caller reads this after the child has ended and then leaves the descriptor number alone.
    rec->write_end_closed.store(1);

    // 3-5. The marker and the paranoid check.
    long m = sys::call3(SYS_socket, AF_UNIX, SOCK_DGRAM, 0);
    if (m < 0)
    {
        event(log, "Can't create marker. Error %d", (int)-m);
        out.now(kExitFault);
    }
    // The marker identifies the process: a task that shares the descriptor table shows the same
    // socket under the same number in /proc. It is stored in out at once, so that each exit from
    // here on closes it.
    out.marker = (int)m;
    event(log, "Marker fd is %d", out.marker);
    long cr = sys::call3(SYS_fcntl, out.marker, F_SETFD, FD_CLOEXEC);
    if (cr < 0)
    {
        event(log, "Can't set marker properties. Error %d", (int)-cr);
        out.now(kExitFault);
    }
    char task_dir[128], marker_path[128];
    local_sprintf(task_dir, sizeof task_dir, "/proc/%d/task/", parent);
    local_sprintf(marker_path, sizeof marker_path, "/proc/%d/fd/%d", parent, out.marker);
    event(log, "proc_paths_with_pid - %s", task_dir);
    event(log, "proc_marker_path - %s", marker_path);
    event(log, "Get marker stat for %s", marker_path);
    struct stat marker_st;
    long fr = sys::call2(SYS_fstat, out.marker, sys::arg(&marker_st));
    if (fr < 0)
    {
        errno = (int)-fr;
        event(log, "Can't get fstat for %s", marker_path);
        out.now(kExitStart);
    }
    long uid = sys::call0(SYS_getuid);
    long gid = sys::call0(SYS_getgid);
    event(log, "UID=%d GID=%d", (int)uid, (int)gid);
    event(log, "Marker stat uid %ld, gid %ld, mode %ld", (long)marker_st.st_uid, (long)marker_st.st_gid,
          (long)marker_st.st_mode);
    // A new socket belongs to the effective ids, while uid and gid are the real ones. Real user 0
    // with a marker owned by 1000 gives false, and the comparison in the walk is skipped.
    bool paranoid = (long)marker_st.st_uid == uid && (long)marker_st.st_gid == gid;
    event(log, paranoid ? "Paranoid check is ON" : "Paranoid check is OFF");

    // 6. Trace capability.
    if (uid == 0)
    {
        event(log, "Try set trace abilities");
        if (!local_set_tcap())
        {
            event(log, "Can't set trace ability. Error %d", errno);
            // Fatal only together with differing ids; with equal ids the child goes on with the
            // rights it has.
            if (!paranoid)
            {
                event(log, "Paranoid check will be failed. Exit");
                out.now(kExitCore);
            }
        }
        else
        {
            event(log, "Try set trace abilities. Success");
        }
    }

    // 7. Own handlers for own faults.
    sig_marker = out.marker;
    sig_proc = -1;
    install_handlers(rec);

    // 8. Stop every thread.
    size_t capacity = 0;
    int* ids = nullptr;
    int* pend = nullptr;
    size_t ids_bytes = 0;
    int count = 0;
    bool finished = false;
    // One pass is enough unless the list fills up; then the threads are released and a new pass
    // starts with more room.
    while (!finished)
    {
        event(log, "Open task dir %s", task_dir);
        int td = local_fopen(task_dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (td < 0)
        {
            errvent(log, "Can't get information for proc folder '%s'", task_dir);
            out.now(kExitTasks);
        }
        out.tasks = td;
        sig_proc = td;
        struct stat td_st;
        if (sys::call2(SYS_fstat, td, sys::arg(&td_st)) < 0)
            out.now(kExitTasks);
        size_t want = (size_t)td_st.st_size + 100;
        // Capacity never shrinks: a folder of size 0 gives 100, and after one overflow the 200 is
        // kept although want is 100 again.
        if (want > capacity)
            capacity = want;
        if (ids)
        {
            // The handler must lose sight of the list before its memory goes.
            sig_pids = nullptr;
            sig_pend = nullptr;
            local_free(ids, ids_bytes);
            ids = pend = nullptr;
            out.list = nullptr;
        }
        // One mapping holds both arrays. With a capacity of 100 it asks for 800 bytes, and pend
        // starts 100 ints after ids.
        void* room = local_alloc(capacity * 2 * sizeof(int), &ids_bytes);
        if (!room || room == reinterpret_cast<void*>(-1L))
            out.now(kExitTasks);
        ids = static_cast<int*>(room);
        pend = ids + capacity;
        out.list = room;
        out.list_bytes = ids_bytes;
        count = 0;
        // Zero before sig_pids points at the new list, or a fault in between could resume slots
        // that are not filled yet.
        sig_num_threads = 0;
        sig_pids = ids;
        sig_pend = pend;

        bool reread = false;
        int walked = for_each_entry(
            td,
            [&](const char* name, unsigned)
            {
                event(log, "Check dir %s. Step 1.", name);
                const char* p = name;
                // One leading dot is skipped, so ".812" counts as 812, while "." and ".." fail the
                // digit test below.
                if (*p == '.')
                    ++p;
                if (*p < '0' || *p > '9')
                    return true;
                event(log, "Check dir %s. Step 2.", name);
                int tid = 0;
                // The child's own id is passed over because a tracer cannot attach to itself.
                if (!read_number(p, &tid) || tid == 0 || tid == self)
                    return true;
                if (paranoid)
                {
                    char fd_path[256];
                    local_sprintf(fd_path, sizeof fd_path, "/proc/%d/task/%d/fd/%d", parent, tid, out.marker);
                    event(log, "Start check task %s", fd_path);
                    struct stat st;
                    long sr = sys::call2(SYS_stat, sys::arg(fd_path), sys::arg(&st));
                    if (sr == -ENOENT || sr == -ESRCH)
                    {
                        // The thread ended since the folder was read: it is simply
                        // not in the dump, as a thread that ends before its attach.
                        event(log, "Get fstat for %s failed. Error %d", fd_path, (int)-sr);
                        return true;
                    }
                    if (sr < 0)
                    {
                        event(log, "Get fstat for %s failed. Error %d", fd_path, (int)-sr);
                        errno = (int)-sr;
                        // now does not resume threads, so those stopped so far are let go here;
                        // the count then goes to 0 to keep the handler from doing it again.
                        resume_all_threads(count, ids, pend);
                        sig_num_threads = 0;
                        out.now(kExitStart);
                    }
                    event(log, "TMP stat uid %ld, gid %ld, mode %ld", (long)st.st_uid, (long)st.st_gid,
                          (long)st.st_mode);
                    // Another file behind the same number means that this task does not share the
                    // server's descriptors, so it is left running and out of the dump.
                    if (st.st_ino != marker_st.st_ino || st.st_dev != marker_st.st_dev)
                        return true;
                }
                // A folder read while threads come and go may name an id twice; one slot for each
                // thread means one detach for each.
                for (int k = 0; k < count; ++k)
                    if (ids[k] == tid)
                        return true;
                // Tested before the attach, so that no thread is stopped without a slot to release
                // it from.
                if ((size_t)count >= capacity)
                {
                    reread = true;
                    return false;
                }
                event(log, "Try attach to th_id %d", tid);
                long ar = ptrace_call(PTRACE_ATTACH, tid, 0, 0);
                if (ar < 0)
                {
                    char text[256];
                    fill_error_message((int)-ar, text, sizeof text);
                    event(log, "Attach failed, th_id %d, error %s, number %d", tid, text, (int)-ar);
                    return true;
                }
                event(log, "Try attach to th_id %d success", tid);
                int status = 0;
                // PTRACE_ATTACH only requests the stop; the thread's registers can be read once
                // this wait has reported it.
                long wr = sys::retry([&] { return sys::call4(SYS_wait4, tid, sys::arg(&status), __WALL, 0); });
                if (wr < 0 || !WIFSTOPPED(status))
                {
                    // Only a failed wait may leave a thread attached, so it is detached and
                    // continued; a thread that has ended needs neither.
                    if (wr < 0)
                    {
                        errno = (int)-wr;
                        errvent(log, "Sys wait error for t_id %d", tid);
                        sys::sched_yield();
                        (void)ptrace_call(PTRACE_DETACH, tid, 0, 0);
                        (void)sys::call2(SYS_kill, tid, SIGCONT);
                    }
                    // A thread that ended meanwhile is simply not in the dump.
                    return true;
                }
                event(log, "Thread id %d freezed.", tid);
                // A signal that arrived before the tracer's stop is handed back
                // when the thread is let go.
                int sig = WSTOPSIG(status);
                // The SIGSTOP of the attach itself is dropped. If SIGTERM stopped the thread
                // first, 15 is kept and delivered at the detach.
                pend[count] = sig == SIGSTOP ? 0 : sig;
                ids[count++] = tid;
                sig_num_threads = count;
                event(log, "Thread id %d added, num_threads %d", tid, count);
                if (tid == parent)
                    event(log, "Parent found!");
                return true;
            });
        event(log, "Step on realloc_threads. realloc_threads %d.", 0);
        // After a failed read the list may be incomplete, so no core is written from it.
        if (walked < 0)
        {
            resume_all_threads(count, ids, pend);
            sig_num_threads = 0;
            out.now(kExitTasks);
        }
        if (reread)
        {
            event(log, "Step on realloc_threads. realloc_threads %d.", 1);
            // The next pass throws this list away, and threads still stopped could then not be
            // found again.
            resume_all_threads(count, ids, pend);
            sig_num_threads = 0;
            sig_pids = nullptr;
            count = 0;
            sys::close_once(out.tasks);
            out.tasks = -1;
            sig_proc = -1;
            capacity += 100;
            continue;
        }
        event(log, "Proc tasks iterate finished. Start make core dump.");
        finished = true;
    }
    event(log, "Before make_core, threads_read_finished %d, num_threads %d.", (int)finished, count);
    if (count == 0)
    {
        // Nothing was stopped, so nothing can be dumped: that is a failure.
        out.now(kExitNoThreads);
    }

    // 9. Write as the owner of the process's files.
    if (uid == 0 && (marker_st.st_uid != 0 || (long)marker_st.st_gid != gid))
    {
        if (!local_set_sudcap())
            event(log, "Can't set uid capabilities. Error %d", errno);
        event(log, "Set effective user %ld, group id %ld", (long)marker_st.st_uid, (long)marker_st.st_gid);
        // The group goes first: once the user is no longer root, the group
        // could not be changed any more.
        long r = sys::call1(SYS_setgid, marker_st.st_gid);
        if (r < 0)
            event(log, "Can't set new group id %ld. Error %d", (long)marker_st.st_gid, (int)-r);
        // Raw calls change the ids of this child alone; the server keeps its own. A failure is
        // only logged, and the dump goes on under the ids it has.
        r = sys::call1(SYS_setuid, marker_st.st_uid);
        if (r < 0)
            event(log, "Can't set new user id %ld. Error %d", (long)marker_st.st_uid, (int)-r);
    }

    // 10-12. Write, resume, end.
    char core_path[512];
    // Stays -1 when the path cannot be normalized; the child then skips make_core and ends with
    // kExitCore.
    int result = -1;
    if (normalize_path(rec->core_path, core_path, sizeof core_path))
        result = make_core(log, rec->frame, core_path, ids, (size_t)count, rec->compressor, rec->mini);
    event(log, "make_core result %d", result == 0 ? 0 : 1);
    // Reached on success and failure alike, and placed before now, which frees ids and pend.
    resume_all_threads(count, ids, pend);
    sig_num_threads = 0;
    out.now(result == 0 ? kExitDumped : kExitCore);
    return 0;
}

} // namespace hestordump
