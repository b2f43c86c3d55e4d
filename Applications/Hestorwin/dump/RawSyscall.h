// Direct system calls for the crash-dump writer.
//
// The dump writer runs inside a process that may be damaged, and partly in a
// child that shares the process's memory and thread-local storage. It must
// not go through library wrappers that may take locks, touch the caller's
// errno, or be replaced by instrumentation that inspects the buffers handed
// to the kernel (a core file is written straight from arbitrary memory). So
// every system call of the writer goes through these wrappers.
//
// Contract: each call returns the kernel's raw result: a value >= 0 on
// success, or minus the error number on failure. errno is never touched.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/syscall.h>

namespace hestordump::sys
{

inline long call6(long n, long a1, long a2, long a3, long a4, long a5, long a6) noexcept
{
    long ret;
    register long r10 asm("r10") = a4;
    register long r8 asm("r8") = a5;
    register long r9 asm("r9") = a6;
    asm volatile("syscall"
                 : "=a"(ret)
                 : "a"(n), "D"(a1), "S"(a2), "d"(a3), "r"(r10), "r"(r8), "r"(r9)
                 : "rcx", "r11", "memory");
    return ret;
}

inline long call0(long n) noexcept
{
    return call6(n, 0, 0, 0, 0, 0, 0);
}
inline long call1(long n, long a1) noexcept
{
    return call6(n, a1, 0, 0, 0, 0, 0);
}
inline long call2(long n, long a1, long a2) noexcept
{
    return call6(n, a1, a2, 0, 0, 0, 0);
}
inline long call3(long n, long a1, long a2, long a3) noexcept
{
    return call6(n, a1, a2, a3, 0, 0, 0);
}
inline long call4(long n, long a1, long a2, long a3, long a4) noexcept
{
    return call6(n, a1, a2, a3, a4, 0, 0);
}
inline long call5(long n, long a1, long a2, long a3, long a4, long a5) noexcept
{
    return call6(n, a1, a2, a3, a4, a5, 0);
}

template <typename T>
inline long arg(T v) noexcept
{
    return (long)(v);
}

// The kernel's interrupted-call result: the call is simply repeated.
constexpr long kEintr = -4;

// Repeats a system call while a signal interrupts it.
template <typename F>
inline long retry(F&& f) noexcept
{
    long r;
    do
    {
        r = f();
    } while (r == kEintr);
    return r;
}

// A few calls that many parts of the writer make.
inline int gettid() noexcept
{
    return (int)call0(SYS_gettid);
}
inline int getpid() noexcept
{
    return (int)call0(SYS_getpid);
}
inline int getppid() noexcept
{
    return (int)call0(SYS_getppid);
}
inline long close(int fd) noexcept
{
    return call1(SYS_close, fd);
}
inline long sched_yield() noexcept
{
    return call0(SYS_sched_yield);
}

// Closes a descriptor once. On Linux the number is released even when the
// close reports EINTR, so it must not be closed again then.
inline void close_once(int fd) noexcept
{
    if (fd >= 0)
        (void)close(fd);
}

// Ends the calling task. Deliberately not declared noreturn: under the
// address sanitizer a call to a noreturn function makes it inspect the
// current stack, and the capture child runs on a stack it does not know.
inline void exit_task(int code) noexcept
{
    // The loop's end depends on the call's result, so the compiler cannot
    // conclude that the function never returns either.
    long r;
    do
    {
        r = call1(SYS_exit, code);
    } while (r != 1);
}

} // namespace hestordump::sys
