/*
 * Finds an outside compressor while the program loads and later runs it as a piped child for a
 * dump. A static object stores the search result, get_aval_compressor copies it, and
 * init_compressor clones zip_starter to turn that record into a running program. The state it
 * fills holds the two pipe ends that local_read_write pumps, first with input and then with w = -1
 * to drain the rest, before reap_compressor collects the exit status. System calls go through
 * wrappers that return a negative error number, which the code tests directly instead of errno.
 */
#include "Compressor.h"

#include "RawSyscall.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hestordump
{

namespace
{

// Longest time a pipe may stay without progress before the dump gives the
// compressor up: a stuck compressor must not keep the server's threads
// stopped forever.
constexpr int kStallMs = 60000;
// How long io_finish waits for a compressor that has closed its output.
constexpr int kReapMs = 30000;

using filler_t = void (*)(const char*, compressor_t*);

// Ties a program name to its archive suffix and to the function that writes its command line. The
// filler must make the program read standard input and write standard output, since zip_starter
// connects nothing else.
struct CompressorRow
{
    const char* program;
    const char* suffix;
    filler_t fill;
};

const CompressorRow kCompressors[] = {
    {"7z", ".7z.xz", fill_7z},
    {"gzip", ".gzip.gz", fill_gzip},
    {"bzip2", ".bzip2.bz2", fill_bzip2},
};

// Builds the argument list that zip_starter later turns into argv. For gzip, slot 0 is the full
// path, slot 1 is "-cf" and slot 2 is the empty end mark.
void fill_args(const char* program, compressor_t* rec, const char* const* args, int count) noexcept
{
    dmp_strlcpy(rec->args[0], program, sizeof rec->args[0]);
    int i = 0;
    // Slot 0 is taken by the program, so at most 15 arguments fit.
    for (; i < count && i + 1 < 16; ++i)
        dmp_strlcpy(rec->args[i + 1], args[i], sizeof rec->args[i + 1]);
    // A completely full list gets no end mark; zip_starter stops at 16 slots by its own bound.
    if (i + 1 < 16)
        rec->args[i + 1][0] = 0;
}

// The compressor found when the program started.
compressor_t g_start_compressor;
bool g_start_found = false;

struct StartupSearch
{
    // Runs during static initialisation, so the environment is read long before a crash handler
    // could need the result.
    StartupSearch() noexcept
    {
        dmp_memset(&g_start_compressor, 0, sizeof g_start_compressor);
        g_start_found = choose_compressor(getenv("PATH"), &g_start_compressor);
    }
};
StartupSearch g_startup_search;

// Uses the monotonic clock, so setting the system time neither shortens nor stretches a deadline.
long now_ms() noexcept
{
    timespec ts{};
    (void)sys::call2(SYS_clock_gettime, CLOCK_MONOTONIC, sys::arg(&ts));
    // 12 s and 345678901 ns give 12345.
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

} // namespace

void fill_7z(const char* program, compressor_t* rec) noexcept
{
    // "-si" and "-so" select the standard streams, "-an" drops the archive name that 7z would
    // otherwise expect, and "-mx=1" prefers speed. The count passed below must match this list.
    static const char* const args[] = {"a", "-an", "-txz", "-bd", "-si", "-so", "-mx=1", "-mmt=on"};
    if (program && rec)
        fill_args(program, rec, args, 8);
}

void fill_gzip(const char* program, compressor_t* rec) noexcept
{
    static const char* const args[] = {"-cf"};
    if (program && rec)
        fill_args(program, rec, args, 1);
}

void fill_bzip2(const char* program, compressor_t* rec) noexcept
{
    // bzip2 understands the same "-cf", so the gzip list serves both.
    fill_gzip(program, rec);
}

bool find_zip_in_path(const char* search_path, const char* program, char* buf, size_t size) noexcept
{
    if (!search_path || !program || !buf || size == 0)
        return false;
    const char* p = search_path;
    while (*p)
    {
        const char* start = p;
        while (*p && *p != ':')
            ++p;
        size_t n = (size_t)(p - start);
        // An empty element means the working directory. With "/usr/bin::/bin" only /usr/bin is
        // searched.
        if (n == 0)
            return false;
        // The colon is skipped before the relative-folder test, so that its continue starts at the
        // next element.
        if (*p == ':')
            ++p;
        // A relative folder names a different place in every working
        // directory: a program found there is not the system's.
        if (start[0] != '/')
            continue;
        char dir[256];
        size_t k = n < 255 ? n : 255;
        dmp_memcpy(dir, start, k);
        dir[k] = 0;
        local_sprintf(buf, size, "%s/%s", dir, program);
        struct stat st;
        // Folders usually carry the execute bit too, so the access test alone would accept a
        // folder of that name.
        if (sys::call2(SYS_stat, sys::arg(buf), sys::arg(&st)) == 0 && S_ISREG(st.st_mode) &&
            sys::call2(SYS_access, sys::arg(buf), X_OK) == 0)
            return true;
    }
    return false;
}

bool choose_compressor(const char* search_path, compressor_t* rec) noexcept
{
    if (!rec)
        return false;
    for (const CompressorRow& row : kCompressors)
    {
        // The path is built in a local buffer, which leaves the record untouched when no program
        // is found.
        char path[256];
        if (find_zip_in_path(search_path, row.program, path, sizeof path))
        {
            dmp_strlcpy(rec->suffix, row.suffix, sizeof rec->suffix);
            row.fill(path, rec);
            return true;
        }
    }
    return false;
}

bool get_aval_compressor(compressor_t* rec) noexcept
{
    if (!rec || !g_start_found)
        return false;
    dmp_memcpy(rec, &g_start_compressor, sizeof *rec);
    rec->out_name[0] = 0;
    return true;
}

bool get_max_pipe_size(const char* file, long* out) noexcept
{
    if (!out)
        return false;
    *out = 0;
    int fd = local_fopen(file, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    char line[32];
    int err = 0;
    long n = local_read(fd, line, sizeof line - 1, &err);
    local_fclose(fd);
    if (n <= 0)
        return false;
    // The read was limited to one byte less than the buffer, so the terminator has room.
    line[n] = 0;
    // An empty line counts as a failure, not as a size of 0.
    if (line[0] == '\n')
        return false;
    *out = (long)read_decimal(line);
    return true;
}

bool get_max_pipe_size(long* out) noexcept
{
    return get_max_pipe_size("/proc/sys/fs/pipe-max-size", out);
}

namespace
{

long set_flags(int fd, int add) noexcept
{
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and kept.
    long fl = sys::call3(SYS_fcntl, fd, F_GETFL, 0);
    if (fl < 0)
        return fl;
    return sys::call3(SYS_fcntl, fd, F_SETFL, fl | add);
}

// Moves a descriptor to a number of 10 or more, so that installing the
// standard input and output cannot overwrite it.
int lift(int fd, bool cloexec) noexcept
{
    if (fd >= 10)
        return fd;
    long r = sys::call3(SYS_fcntl, fd, cloexec ? F_DUPFD_CLOEXEC : F_DUPFD, 10);
    // Without a new number the old descriptor is still open and stays in use.
    if (r < 0)
        return fd;
    sys::close_once(fd);
    return (int)r;
}

} // namespace

__attribute__((no_sanitize("address", "undefined"))) int zip_starter(void* start) noexcept
{
    // The child shares memory with its parent, including the thread's errno, so errors go into the
    // separate record behind e.
    zip_start_t* s = static_cast<zip_start_t*>(start);
    msys::SysCalls* e = s->err;
    int st_r = s->fds[0], st_w = s->fds[1], in_r = s->fds[2], in_w = s->fds[3];
    int out_r = s->fds[4], out_w = s->fds[5];
    int err = 0;

    sys::close_once(in_w);
    sys::close_once(out_r);
    sys::close_once(st_r);
    // If standard input was closed in the server, out_w may have the number 0, and the first dup2
    // would replace it. Lifting all three beforehand prevents this.
    st_w = lift(st_w, true);
    in_r = lift(in_r, false);
    out_w = lift(out_w, false);
    // dup2 clears close-on-exec on its target, so 0 and 1 survive execve.
    long r = sys::retry([&] { return sys::call2(SYS_dup2, in_r, 0); });
    if (r >= 0)
        r = sys::retry([&] { return sys::call2(SYS_dup2, out_w, 1); });
    if (r < 0 && e)
        e->last_error = (int)-r;
    (void)sys::call3(SYS_fcntl, st_w, F_SETFD, FD_CLOEXEC);
    sys::close_once(in_r);
    sys::close_once(out_w);
    // The program gets the standard streams only: none of the server's
    // sockets or files stays open in it.
    (void)sys::call3(SYS_close_range, 3, ~0U, CLOSE_RANGE_CLOEXEC);

    if (r >= 0)
    {
        // One slot more than the record has, for the closing null.
        char* argv[17];
        int n = 0;
        for (; n < 16 && s->rec->args[n][0]; ++n)
            argv[n] = s->rec->args[n];
        argv[n] = nullptr;
        char* envp[1] = {nullptr};
        // Sent before execve, because afterwards this code is gone. On success close-on-exec shuts
        // st_w and the parent sees 42 and then the end; on failure -1 follows the 42.
        int32_t ok = 42;
        local_write(e, st_w, &ok, sizeof ok, &err);
        r = sys::call3(SYS_execve, sys::arg(s->rec->args[0]), sys::arg(argv), sys::arg(envp));
        if (e)
            e->last_error = (int)-r;
    }
    // Reached when a dup2 or execve failed. After a failed dup2 this is the first value the parent
    // reads.
    int32_t failed = -1;
    local_write(e, st_w, &failed, sizeof failed, &err);
    sys::close_once(st_w);
    return 0;
}

bool init_compressor(compressor_t* rec, compressor_oi_t* state) noexcept
{
    if (!rec || !state)
        return false;
    // The state is reset before the record is examined, so a failed start leaves it inactive with
    // no descriptors in it.
    state->active = 0;
    state->rfd = -1;
    state->wfd = -1;
    state->pid = -1;
    if (!rec->args[0][0])
        return false;

    int in[2] = {-1, -1}, out[2] = {-1, -1}, st[2] = {-1, -1};
    if (sys::call2(SYS_pipe2, sys::arg(in), O_CLOEXEC) < 0)
        return false;
    if (sys::call2(SYS_pipe2, sys::arg(out), O_CLOEXEC) < 0)
    {
        sys::close_once(in[0]);
        sys::close_once(in[1]);
        return false;
    }
    if (sys::call2(SYS_pipe2, sys::arg(st), O_CLOEXEC) < 0)
    {
        for (int fd : {in[0], in[1], out[0], out[1]})
            sys::close_once(fd);
        return false;
    }
    // This guard owns the status read end, so the later paths do not close st[0] by hand.
    doorman_u status_read(st[0]);
    // For the failure paths after this point. On success both ends pass to the state instead.
    auto close_parent_ends = [&]
    {
        sys::close_once(in[1]);
        sys::close_once(out[0]);
    };
    (void)set_flags(in[1], O_NONBLOCK);
    (void)set_flags(out[0], O_NONBLOCK);

    long max = 0;
    uint64_t chunk = 32768;
    if (get_max_pipe_size(&max) && max > 0)
    {
        (void)sys::call3(SYS_fcntl, in[1], F_SETPIPE_SZ, max);
        (void)sys::call3(SYS_fcntl, out[0], F_SETPIPE_SZ, max);
        // The chunk is only a transfer size; local_read_write caps it at kIoBufferSize.
        chunk = (uint64_t)max;
    }

    msys::SysCalls child_errors;
    // This record, the error record and the stack below belong to this frame and are used by the
    // child, so the function must not return while the child still runs on them.
    zip_start_t start{rec, {st[0], st[1], in[0], in[1], out[0], out[1]}, &child_errors};
    // The child borrows the upper part of this region as its stack until the
    // program replaces it; the address space is shared, never copied.
    alignas(16) char stack[6144];
    // The stack grows downwards, so clone is given the end of the array.
    char* top = stack + sizeof stack;
    top = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(top) & ~uintptr_t(15));
    // SIGCHLD as the exit signal lets a plain wait4 reap the child.
    int pid = clone(zip_starter, top, CLONE_VM | CLONE_UNTRACED | SIGCHLD, &start);

    // The child has its own copy of the descriptor table: the parent's copies
    // of the child's ends go at once, so that a child that dies early shows
    // as the end of the status pipe instead of a read that never returns.
    sys::close_once(st[1]);
    sys::close_once(in[0]);
    sys::close_once(out[1]);
    if (pid <= 0)
    {
        close_parent_ends();
        return false;
    }

    int32_t last = 0;
    bool first = true;
    // Reads to the end of the pipe instead of stopping at 42. The sequence 42, end means the
    // program runs; 42, -1 means execve failed; -1 or an immediate end means it was never reached.
    for (;;)
    {
        int err = 0;
        int32_t v = 0;
        long n = local_read(status_read.get(), &v, sizeof v, &err);
        if (n != (long)sizeof v)
            break;
        if (first && v != 42)
            break;
        first = false;
        last = v;
    }
    if (first || last != 42)
    {
        close_parent_ends();
        (void)reap_compressor(pid);
        return false;
    }
    state->rfd = out[0];
    state->wfd = in[1];
    state->chunk = chunk;
    state->pid = pid;
    state->active = 1;
    return true;
}

long local_read_write(int r, int w, const void* data, size_t len, int out, size_t chunk, int* err) noexcept
{
    if (chunk == 0)
        chunk = 32768;
    // The cap also bounds the stack space taken below.
    if (chunk > kIoBufferSize)
        chunk = kIoBufferSize;
    size_t bufsize = (chunk + 15) & ~size_t(15);
    // The pump's buffer lives on the stack, sized by the chunk.
    char* buf = static_cast<char*>(__builtin_alloca(bufsize));
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    long last_progress = now_ms();
    // Takes a negative error number and stores it as positive, so -ETIMEDOUT arrives as ETIMEDOUT
    // in both *err and errno.
    auto failed = [&](long e)
    {
        if (err)
            *err = (int)-e;
        errno = (int)-e;
        return -1L;
    };
    bool r_done = false; // the output pipe has reached its end
    for (;;)
    {
        pollfd fds[2];
        // poll ignores a negative descriptor. Without this, a finished output pipe would report
        // its hang-up at once in each round and the loop would spin while w is still full.
        fds[0] = {r_done ? -1 : r, POLLIN, 0};
        fds[1] = {w, POLLOUT, 0};
        int nfds = w >= 0 ? 2 : 1;
        long waited = now_ms() - last_progress;
        if (waited >= kStallMs)
            return failed(-ETIMEDOUT);
        // Waits only for what is left of the stall time, so interruptions cannot extend it. A
        // timeout loops back to the check above, which reports it.
        long pr = sys::call3(SYS_poll, sys::arg(fds), nfds, kStallMs - waited);
        if (pr == sys::kEintr)
            continue;
        if (pr < 0)
            return failed(pr);
        if (pr == 0)
            continue;
        bool hung_up = r_done || (fds[0].revents & (POLLHUP | POLLERR)) != 0;
        // Output is drained before input is fed. A compressor blocked on a full output pipe stops
        // reading, and both sides would wait for each other.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR))
        {
            // Reads until EAGAIN, which requires the non-blocking mode that init_compressor sets.
            for (;;)
            {
                long n = sys::retry([&] { return sys::call3(SYS_read, r, sys::arg(buf), (long)chunk); });
                if (n == -EAGAIN)
                    break;
                if (n < 0)
                    return failed(n);
                if (n == 0)
                {
                    hung_up = r_done = true;
                    break;
                }
                last_progress = now_ms();
                int werr = 0;
                if (local_write(out, buf, (size_t)n, &werr) != n)
                    return failed(werr ? -werr : -EIO);
            }
        }
        if (w >= 0)
        {
            if (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))
            {
                while (done < len)
                {
                    size_t slice = len - done < chunk ? len - done : chunk;
                    long n = sys::retry([&] { return sys::call3(SYS_write, w, sys::arg(p + done), (long)slice); });
                    if (n == -EAGAIN)
                        break;
                    if (n < 0)
                        return failed(n);
                    done += (size_t)n;
                    last_progress = now_ms();
                }
                // All input is in the pipe, but its output may still be on the way; a later call
                // collects it.
                if (done >= len)
                    return (long)len;
            }
            if (len == 0)
                return 0;
        }
        else if (hung_up)
        {
            return 0;
        }
    }
}

bool reap_compressor(int pid) noexcept
{
    if (pid <= 0)
        return true;
    int status = 0;
    long pidfd = sys::call2(SYS_pidfd_open, pid, 0);
    if (pidfd >= 0)
    {
        pollfd pfd{(int)pidfd, POLLIN, 0};
        // A fixed end time, so repeated interruptions do not restart the wait.
        long deadline = now_ms() + kReapMs;
        long pr;
        do
        {
            long left = deadline - now_ms();
            if (left < 0)
                left = 0;
            pr = sys::call3(SYS_poll, sys::arg(&pfd), 1, left);
        } while (pr == sys::kEintr);
        sys::close_once((int)pidfd);
    }
    // After the pidfd wait no time is left, yet wait4 still runs once because the deadline is
    // tested after it. Without a pidfd this loop does the whole waiting, in steps of 10 ms.
    long deadline = now_ms() + (pidfd >= 0 ? 0 : kReapMs);
    for (;;)
    {
        long w = sys::call4(SYS_wait4, pid, sys::arg(&status), WNOHANG, 0);
        if (w == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (w == -ECHILD)
            return true; // reaped elsewhere: the drained output is all there is
        if (w < 0 && w != sys::kEintr)
            return false;
        if (now_ms() >= deadline)
            return false;
        timespec ts{0, 10000000};
        (void)sys::call2(SYS_nanosleep, sys::arg(&ts), 0);
    }
}

} // namespace hestordump
