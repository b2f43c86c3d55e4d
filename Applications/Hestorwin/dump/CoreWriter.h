// The core file writer: runs in the capture child while every thread of the
// dumped process is stopped, gathers the process and thread state, the
// memory segments and the libraries in use, writes an ELF core file for
// x86-64 into "<core path>.dump/<last name of core path>" and packs that
// folder into one archive beside the core path.
//
// Layout: ELF header; program headers (one PT_NOTE, one PT_LOAD per segment,
// then copies of the vdso's other program headers); the notes NT_PRPSINFO,
// NT_PRXREG (user area), NT_AUXV and per thread NT_PRSTATUS and NT_PRFPREG,
// the calling thread first; padding to a page; the segments' data; the data
// of the vdso headers.
#pragma once

#include "ProcState.h"

#include <cstddef>
#include <cstdint>

namespace hestordump
{

struct compressor_t;

// 0 on success, -1 on every failure.
int make_core(int log, Frame* frame, const char* core_path, const int* tids, size_t count, compressor_t* compressor,
              bool mini) noexcept;

// True when the vdso image at image lies within [start, end) with a sound
// header and program header table whose first entry is PT_LOAD.
bool check_vdso(int log, uint64_t image, uint64_t start, uint64_t end) noexcept;

// Size of the notes for the thread count and auxiliary entries.
uint64_t notes_size(size_t threads, size_t auxv_entries) noexcept;

} // namespace hestordump
