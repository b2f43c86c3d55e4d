// Process and thread state for the core file: the registers of the stopped
// threads, the user area, the process information and status records, the
// signal sets and the auxiliary vector, and the per-thread notes.
//
// All of it runs in the capture child. There "/proc/self" names the child,
// which shares the dumped process's memory: cmdline, auxv, maps and smaps
// show the dumped process, stat and status show the child itself.
#pragma once

#include "BufferedIo.h"

#include <cstddef>
#include <cstdint>

namespace hestordump
{

// The x86-64 user register layout, as the status note carries it.
struct i386_regs
{
    uint64_t r15, r14, r13, r12, rbp, rbx, r11, r10, r9, r8, rax, rcx, rdx, rsi, rdi, orig_rax, rip, cs, eflags, rsp,
        ss, fs_base, gs_base, ds, es, fs, gs;
};
static_assert(sizeof(i386_regs) == 216);

// The floating-point and vector register area (FXSAVE layout; the XMM
// registers start at byte 160, 16 bytes each).
struct fpregs_t
{
    unsigned char bytes[512];
};

// The register snapshot of the thread that asked for the dump.
struct Frame
{
    i386_regs regs;
    int32_t saved_errno;
    int32_t tid;
};

// The NT_PRPSINFO descriptor.
struct prpsinfo_t
{
    char pr_state;
    char pr_sname;
    char pr_zomb;
    char pr_nice;
    uint32_t pad;
    uint64_t pr_flag;
    uint32_t pr_uid;
    uint32_t pr_gid;
    int32_t pr_pid;
    int32_t pr_ppid;
    int32_t pr_pgrp;
    int32_t pr_sid;
    char pr_fname[16];
    char pr_psargs[80];
};
static_assert(sizeof(prpsinfo_t) == 136);

struct core_timeval
{
    int64_t tv_sec;
    int64_t tv_usec;
};

// The NT_PRSTATUS descriptor.
struct prstatus_t
{
    int32_t si_signo;
    int32_t si_code;
    int32_t si_errno;
    int16_t pr_cursig;
    int16_t pad0;
    uint64_t pr_sigpend;
    uint64_t pr_sighold;
    int32_t pr_pid;
    int32_t pr_ppid;
    int32_t pr_pgrp;
    int32_t pr_sid;
    core_timeval pr_utime;
    core_timeval pr_stime;
    core_timeval pr_cutime;
    core_timeval pr_cstime;
    i386_regs pr_reg;
    int32_t pr_fpvalid;
    int32_t pad1;
};
static_assert(sizeof(prstatus_t) == 336);

constexpr size_t kUserAreaSize = 928;

// The fields of the stat line of proc(5); field[k] is field number k
// (1-based), the command name and the state are kept as text.
struct proc_stat_t
{
    int64_t field[53];
    char comm[256];
    char state;
};

// Registers of one traced thread.
bool read_thread_regs(int log, i386_regs* regs, fpregs_t* fpregs, int tid) noexcept;
// Registers of every listed thread; for the thread that asked for the dump
// the snapshot's registers stand in for the traced ones (see ProcState.cpp).
bool read_thread_regs(int log, i386_regs* regs, fpregs_t* fpregs, Frame* frame, const int* tids, size_t count) noexcept;
void print_regs(int log, const i386_regs* regs) noexcept;
// The first 928 bytes of the thread's user area, its registers in front.
bool read_user_area(int log, int tid, const i386_regs* regs, unsigned char* out) noexcept;
// The process information record and the status template.
bool fill_process_records(int log, const Frame* frame, prpsinfo_t* info, prstatus_t* status) noexcept;
bool fill_proc_stat(int log, proc_stat_t* rec) noexcept;
// The same over another file of the stat format.
bool fill_proc_stat(int log, const char* file, proc_stat_t* rec) noexcept;
// The command line of /proc/self/cmdline (or file) cut to 79 characters,
// arguments separated and followed by a space.
void read_command_line(const char* file, char* out, size_t size) noexcept;
// The NT_PRSTATUS and NT_PRFPREG notes of one thread.
bool write_regs(_iot_t* writer, prstatus_t* status, int tid, const i386_regs* regs, const fpregs_t* fpregs) noexcept;

struct auxv_info
{
    uint64_t vdso;    // AT_SYSINFO_EHDR
    uint64_t ld_base; // AT_BASE
    size_t count;     // entries, the terminating one included
};
bool parse_auxv(int log, auxv_info* out) noexcept;

} // namespace hestordump
