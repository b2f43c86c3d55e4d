// Minimized dumps: the segments that hold ordinary data (heap and anonymous
// memory, those the selection did not mark uncut) are cut down to 64 KiB
// slices, one around each address that the calling thread holds in a
// register and the first slice of every other such segment. Program and
// library mappings, the main stack, the vdso and memory that holds loader
// structures stay whole.
#pragma once

#include "ProcState.h"
#include "Segments.h"

#include <cstddef>
#include <cstdint>

namespace hestordump
{

constexpr uint64_t kMiniSlice = 65536;
// Register values looked at: 25 general registers (all but rbp and rsp) and
// the low halves of the 16 XMM registers.
constexpr size_t kMiniRegisters = 25;
constexpr size_t kMiniXmm = 16;
// Places the segment list keeps free behind its mappings for the windows.
constexpr size_t kExtraSegments = 48;

// Sorts values[first..last] (both included) with compare.
void lqsort(uint64_t* values, long first, long last, int (*compare)(uint64_t, uint64_t)) noexcept;
int compar(uint64_t a, uint64_t b) noexcept;

// The register values of one thread in the order the cut uses them.
void mini_register_values(const i386_regs* regs, const fpregs_t* fpregs, uint64_t* values, uint64_t* xmm) noexcept;

// Cuts the list in place; capacity is the number of places of segs.
void cut_segments(int log, map_segment_t* segs, size_t* count, size_t capacity, const uint64_t* values,
                  const uint64_t* xmm) noexcept;

} // namespace hestordump
