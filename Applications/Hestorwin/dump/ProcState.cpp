#include "ProcState.h"

#include "RawSyscall.h"
#include "Runtime.h"
#include "Segments.h"

#include <cerrno>

#include <elf.h>
#include <fcntl.h>
#include <sys/ptrace.h>

namespace hestordump
{

namespace
{

const char* const kRegNames[27] = {"r15",    "r14", "r13", "r12",     "rbp",     "rbx", "r11",      "r10", "r9",
                                   "r8",     "rax", "rcx", "rdx",     "rsi",     "rdi", "orig_rax", "rip", "cs",
                                   "eflags", "rsp", "ss",  "fs_base", "gs_base", "ds",  "es",       "fs",  "gs"};

long ptrace_call(long request, int tid, long addr, void* data) noexcept
{
    long r = sys::call4(SYS_ptrace, request, tid, addr, sys::arg(data));
    if (r < 0)
        errno = (int)-r;
    return r;
}

bool write_note(_iot_t* w, uint32_t type, const void* desc, uint32_t size) noexcept
{
    uint32_t head[3] = {5, size, type};
    static const char kName[8] = {'C', 'O', 'R', 'E', 0, 0, 0, 0};
    return io_write(w, head, sizeof head, false) && io_write(w, kName, sizeof kName, false) &&
           io_write(w, desc, size, false);
}

core_timeval split_ticks(int64_t v) noexcept
{
    return {v / 1000, (v % 1000) * 1000};
}

} // namespace

bool read_thread_regs(int log, i386_regs* regs, fpregs_t* fpregs, int tid) noexcept
{
    if (ptrace_call(PTRACE_GETREGS, tid, 0, regs) < 0)
    {
        errvent(log, "PTRACE_GETREGS error for th id %d", tid);
        return false;
    }
    if (ptrace_call(PTRACE_GETFPREGS, tid, 0, fpregs) < 0)
    {
        errvent(log, "PTRACE_GETFPREGS error for th id %d", tid);
        return false;
    }
    return true;
}

void print_regs(int log, const i386_regs* regs) noexcept
{
    event(log, " === Start registers print ===");
    const uint64_t* words = reinterpret_cast<const uint64_t*>(regs);
    for (int i = 0; i < 27; ++i)
        event(log, "Reg %s=0x%lx", kRegNames[i], words[i]);
    event(log, " === Finish registers print ===");
}

bool read_thread_regs(int log, i386_regs* regs, fpregs_t* fpregs, Frame* frame, const int* tids, size_t count) noexcept
{
    dmp_memset(regs, 0, sizeof(i386_regs) * count);
    dmp_memset(fpregs, 0, sizeof(fpregs_t) * count);
    for (size_t i = 0; i < count; ++i)
    {
        if (!read_thread_regs(log, &regs[i], &fpregs[i], tids[i]))
            return false;
        if (frame && tids[i] == frame->tid)
        {
            event(log, "Set frame for parent proc %d", tids[i]);
            frame->regs.fs_base = regs[i].fs_base;
            frame->regs.gs_base = regs[i].gs_base;
            event(log, "Print FRAME regs");
            print_regs(log, &frame->regs);
            event(log, "Print TRACE regs");
            print_regs(log, &regs[i]);
            // The traced registers of this thread belong to the wait for the
            // capture child, deep below the dump call. The snapshot's
            // instruction pointer alone would not match that stack, and no
            // debugger could unwind the thread; with the snapshot's stack and
            // callee-saved registers beside it, the thread shows where it
            // asked for the dump and everything that led there.
            regs[i].rip = frame->regs.rip;
            regs[i].rsp = frame->regs.rsp;
            regs[i].rbp = frame->regs.rbp;
            regs[i].rbx = frame->regs.rbx;
            regs[i].r12 = frame->regs.r12;
            regs[i].r13 = frame->regs.r13;
            regs[i].r14 = frame->regs.r14;
            regs[i].r15 = frame->regs.r15;
        }
    }
    return true;
}

bool read_user_area(int log, int tid, const i386_regs* regs, unsigned char* out) noexcept
{
    event(log, "Start peek user data, sizeof user core %d, sizeof int %d, steps %d", (int)kUserAreaSize, 4,
          (int)(kUserAreaSize / 4));
    for (size_t step = 0; step < kUserAreaSize / 8; ++step)
    {
        uint64_t word = 0;
        if (ptrace_call(PTRACE_PEEKUSER, tid, (long)(step * 8), &word) < 0)
        {
            errvent(log, "PTRACE_PEEKUSER for thread %d, step %d failed", tid, (int)step);
            return false;
        }
        dmp_memcpy(out + step * 8, &word, 8);
    }
    dmp_memcpy(out, regs, sizeof *regs);
    return true;
}

bool fill_proc_stat(int log, const char* file, proc_stat_t* rec) noexcept
{
    event(log, "Enter fill_proc_stat");
    dmp_memset(rec, 0, sizeof *rec);
    _iot_t reader;
    io_prepare(&reader);
    if (!io_init(&reader, file, O_RDONLY | O_CLOEXEC, 0))
        return false;
    doorman_u guard(reader.fd);
    char line[2048];
    if (io_read_line(&reader, line, sizeof line) <= 0)
        return false;
    // The command name stands in parentheses and may itself hold spaces and
    // parentheses (a thread can name itself anything): it runs from the '('
    // after the process id to the last ')' of the line.
    const size_t length = dmp_strlen(line);
    size_t open = 0;
    while (open < length && line[open] != ' ')
        ++open;
    if (open == 0 || open + 1 >= length || line[open + 1] != '(')
        return false;
    size_t close = length;
    while (close > open + 2 && line[close - 1] != ')')
        --close;
    if (close <= open + 2 || line[close] != ' ')
        return false;
    rec->field[1] = read_decimal(line);
    line[close] = 0;
    dmp_strlcpy(rec->comm, line + open + 1, sizeof rec->comm);
    const char* p = line + close + 1;
    for (int k = 3; k <= 52; ++k)
    {
        if (*p == 0 || *p == ' ')
            return false;
        if (k == 3)
            rec->state = *p;
        else
            rec->field[k] = read_decimal(p);
        while (*p && *p != ' ')
            ++p;
        if (*p == ' ')
            ++p;
    }
    event(log, "Exit fill_proc_stat");
    return true;
}

bool fill_proc_stat(int log, proc_stat_t* rec) noexcept
{
    return fill_proc_stat(log, "/proc/self/stat", rec);
}

void read_command_line(const char* file, char* out, size_t size) noexcept
{
    if (!out || size == 0)
        return;
    out[0] = 0;
    int fd = local_fopen(file, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    doorman_u guard(fd);
    size_t stored = 0;
    char slice[512];
    for (;;)
    {
        int err = 0;
        long n = local_read(fd, slice, sizeof slice, &err);
        if (n <= 0)
            break;
        for (long i = 0; i < n && stored + 1 < size; ++i)
            out[stored++] = slice[i] ? slice[i] : ' ';
        if (stored + 1 >= size)
            break;
    }
    out[stored] = 0;
}

bool fill_process_records(int log, const Frame* frame, prpsinfo_t* info, prstatus_t* status) noexcept
{
    dmp_memset(info, 0, sizeof *info);
    info->pr_sname = 'R';
    long prio = sys::call2(SYS_getpriority, 0 /* PRIO_PROCESS */, 0);
    info->pr_nice = (char)(prio < 0 ? 255 : (prio & 0xff));
    long euid = sys::call0(SYS_geteuid);
    long egid = sys::call0(SYS_getegid);
    info->pr_uid = (uint32_t)(euid < 0 ? -1 : euid);
    info->pr_gid = (uint32_t)(egid < 0 ? -1 : egid);
    info->pr_pid = frame->tid;
    info->pr_ppid = sys::getppid();
    info->pr_pgrp = (int32_t)sys::call0(SYS_getpgrp);
    info->pr_sid = (int32_t)sys::call1(SYS_getsid, 0);

    event(log, "Start fill proc stat");
    proc_stat_t stat;
    if (!fill_proc_stat(log, &stat))
    {
        errvent(log, "Fill proc start failed");
        return false;
    }
    event(log, "Finished fill proc stat");

    event(log, "Start fill prfname. Name now is %s", info->pr_fname);
    if (stat.comm[0] != '(')
    {
        errvent(log, "Fill prfname failed");
        return false;
    }
    char comm[256];
    dmp_strlcpy(comm, stat.comm + 1, sizeof comm);
    size_t cl = dmp_strlen(comm);
    if (cl && comm[cl - 1] == ')')
        comm[cl - 1] = 0;
    dmp_strlcpy(info->pr_fname, comm, sizeof info->pr_fname);
    event(log, "Finished fill prfname is %s", info->pr_fname);

    read_command_line("/proc/self/cmdline", info->pr_psargs, sizeof info->pr_psargs);

    dmp_memset(status, 0, sizeof *status);
    status->pr_pid = info->pr_pid;
    status->pr_ppid = info->pr_ppid;
    status->pr_pgrp = info->pr_pgrp;
    status->pr_sid = info->pr_sid;
    status->pr_fpvalid = 1;
    status->pr_utime = split_ticks(stat.field[14]);
    status->pr_stime = split_ticks(stat.field[15]);
    status->pr_cutime = split_ticks(stat.field[16]);
    status->pr_cstime = split_ticks(stat.field[17]);

    _iot_t reader;
    io_prepare(&reader);
    if (io_init(&reader, "/proc/self/status", O_RDONLY | O_CLOEXEC, 0))
    {
        doorman_u guard(reader.fd);
        bool pend = false, blocked = false;
        char line[512];
        while (!(pend && blocked) && io_read_line(&reader, line, sizeof line) > 0)
        {
            if (dmp_strncmp(line, "SigPnd:\t", 8) == 0)
            {
                status->pr_sigpend = get_hex(line + 8);
                pend = true;
            }
            else if (dmp_strncmp(line, "SigBlk:\t", 8) == 0)
            {
                status->pr_sighold = get_hex(line + 8);
                blocked = true;
            }
        }
    }
    return true;
}

bool write_regs(_iot_t* writer, prstatus_t* status, int tid, const i386_regs* regs, const fpregs_t* fpregs) noexcept
{
    status->pr_pid = tid;
    status->pr_reg = *regs;
    return write_note(writer, NT_PRSTATUS, status, sizeof *status) &&
           write_note(writer, NT_PRFPREG, fpregs, sizeof *fpregs);
}

bool parse_auxv(int log, auxv_info* out) noexcept
{
    out->vdso = out->ld_base = 0;
    out->count = 0;
    doorman_u fd(local_fopen("/proc/self/auxv", O_RDONLY | O_CLOEXEC, 0));
    if (fd.get() < 0)
        return false;
    for (;;)
    {
        uint64_t entry[2];
        int err = 0;
        if (local_read(fd.get(), entry, sizeof entry, &err) != (long)sizeof entry)
            break;
        ++out->count;
        if (entry[0] == AT_NULL)
            break;
        if (entry[0] == AT_SYSINFO_EHDR)
            out->vdso = entry[1];
        else if (entry[0] == 32 /* AT_SYSINFO */)
            event(log, "SYSINFO address 0x%lx", entry[1]);
        else if (entry[0] == AT_BASE)
        {
            event(log, "BASE address 0x%lx", entry[1]);
            out->ld_base = entry[1];
        }
    }
    event(log, "Auxv parsed. Num auxv %d, vsdo_addr 0x%lx, ld_address 0x%lx", (int)out->count, out->vdso, out->ld_base);
    return true;
}

} // namespace hestordump
