// The crash-dump writer's own small runtime.
//
// The writer runs when the server has crashed or on request while it keeps
// running; the heap, the library streams and their locks may be broken then.
// So it carries its own: system-call wrappers retried while interrupted,
// page-granular memory from anonymous mappings, capability changes, a small
// formatter, memory and string helpers, and logging to a descriptor.
//
// Rules for every operation of the writer: no heap memory after start-up;
// text goes into fixed caller buffers, always terminated and cut to fit;
// a log descriptor of -1 means "log nothing".
// Threads: everything here may be called from any thread and from the capture
// child; only local_set_cap serialises (cap_lock).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include <sys/types.h>

namespace hestordump
{

namespace msys
{
// Error record for callers that must not touch the thread's errno (the
// compressor child shares the memory of a thread that is still running).
struct SysCalls
{
    int32_t last_error = 0;
};
} // namespace msys

// ---------------------------------------------------------------- system calls
// Each returns what the system call returns; on failure -1 with the error in
// errno. Repeated while a signal interrupts them.
int local_fopen(const char* path, int flags, int mode) noexcept;
int local_fopenat(int dirfd, const char* path, int flags, int mode) noexcept;
// Closes once (a descriptor of -1 is left alone). The number is released by
// the kernel even when the close reports an interruption, so it is never
// closed a second time: another thread may already own that number.
void local_fclose(int fd) noexcept;
int local_mkdir(const char* path, int mode) noexcept;
// The target of the link at path (relative to dirfd), terminated; its
// length. -1 with ENAMETOOLONG when the target does not fit into size - 1
// bytes: a cut target would name another file.
long read_link(int dirfd, const char* path, char* buf, size_t size) noexcept;
// One read call: the bytes read, 0 at end of file or for length 0, or -1 with
// the error code in *err (when err is given).
long local_read(int fd, void* buf, size_t len, int* err) noexcept;
// Writes until everything is written: the length; the count written so far
// when a write call writes nothing; -1 with the error code in *err.
long local_write(int fd, const void* buf, size_t len, int* err) noexcept;
// The same, keeping every error code in the record instead of errno; a missing
// record gives -1.
long local_read(msys::SysCalls* rec, int fd, void* buf, size_t len, int* err) noexcept;
long local_write(msys::SysCalls* rec, int fd, const void* buf, size_t len, int* err) noexcept;

// ---------------------------------------------------------------- memory
size_t page_size() noexcept;
// An anonymous private read-write mapping of size rounded up to whole pages;
// the rounded size goes to *mapped. (void*)-1 on failure (size still stored),
// nullptr for size 0 or a missing mapped.
void* local_alloc(size_t size, size_t* mapped) noexcept;
void local_free(void* addr, size_t size) noexcept;

// Memory and string helpers that never call an instrumented or interposed
// library function: the writer copies straight from memory that a sanitizer
// of the dumped process may consider poisoned.
void dmp_memcpy(void* dst, const void* src, size_t n) noexcept;
void dmp_memset(void* dst, int c, size_t n) noexcept;
size_t dmp_strlen(const char* s) noexcept;
int dmp_strcmp(const char* a, const char* b) noexcept;
int dmp_strncmp(const char* a, const char* b, size_t n) noexcept;
// First occurrence of needle in hay, or nullptr; an empty needle is found at
// the start.
const char* dmp_strstr(const char* hay, const char* needle) noexcept;
// Copies src into dst cut to size - 1 characters and terminated; returns the
// characters copied. Nothing for size 0.
size_t dmp_strlcpy(char* dst, const char* src, size_t size) noexcept;
// Copies len bytes from an address that may not be readable; true when the
// whole range could be read. Never faults.
bool safe_copy(void* dst, const void* src, size_t len) noexcept;

// ---------------------------------------------------------------- capabilities
// Adds the capability numbers to the effective set (they must be in the
// permitted set); true when the sets were written back.
bool local_set_cap(const int* caps, int count) noexcept;
bool local_set_tcap() noexcept;   // tracing other processes
bool local_set_sudcap() noexcept; // changing group and user ids

// ---------------------------------------------------------------- formatting
// A formatter with "%d" "%o" "%x" "%s" and "%ld" "%lo" "%lx" (32 and 64 bit);
// no widths or flags. Cut to size - 1 characters and terminated; returns the
// length written.
size_t local_sprintf(char* buf, size_t size, const char* format, ...) noexcept __attribute__((format(printf, 3, 4)));
size_t local_vsprintf(char* buf, size_t size, const char* format, va_list args) noexcept;
void int32_to_decimal(int32_t value, char* buf, size_t size) noexcept;
void int64_to_decimal(int64_t value, char* buf, size_t size) noexcept;
// Lowercase digits without leading zeros; nothing written when the digits are
// more than the size, otherwise cut to size - 1 and terminated.
void int32_to_hex(uint32_t value, char* buf, size_t size) noexcept;
void int64_to_hex(uint64_t value, char* buf, size_t size) noexcept;

// The decimal number at text: an optional '-' and the digits that follow
// (beyond 64 bits the value wraps). *digits tells whether there was a digit.
int64_t read_decimal(const char* text, bool* digits = nullptr) noexcept;

// ---------------------------------------------------------------- logging
// One line "[pid:tid]: text\n" to the log descriptor; nothing for -1.
void event(int log, const char* format, ...) noexcept __attribute__((format(printf, 2, 3)));
// The same with the current system error: "[pid:tid]: text. Error: <text>.
// Error number <n>.\n".
void errvent(int log, const char* format, ...) noexcept __attribute__((format(printf, 2, 3)));
// The system's text for an error code, cut and terminated.
void fill_error_message(int error, char* buf, size_t size) noexcept;

// ---------------------------------------------------------------- descriptor guard
// Owns one descriptor and closes it when the scope ends.
class doorman_u
{
public:
    explicit doorman_u(int fd = -1) noexcept : m_fd(fd) {}
    ~doorman_u() { local_fclose(m_fd); }
    doorman_u(const doorman_u&) = delete;
    doorman_u& operator=(const doorman_u&) = delete;

    int get() const noexcept { return m_fd; }
    // Closes the descriptor held so far and takes fd.
    void reset(int fd = -1) noexcept
    {
        if (m_fd != fd)
            local_fclose(m_fd);
        m_fd = fd;
    }
    // Gives the descriptor up without closing it.
    int release() noexcept
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// ---------------------------------------------------------------- outcome hook
// Hands one line about a failed dump to the hook set with set_dump_log_hook
// (BuildDump.h).
void report_outcome(const char* format, ...) noexcept __attribute__((format(printf, 1, 2)));

} // namespace hestordump
