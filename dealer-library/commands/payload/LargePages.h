// Large pages for the large blocks a payload is written into or read into.
// Blocks of kLargeBlock and more the allocator takes straight from the
// system and gives back at once when freed, so every page of a new one is
// faulted in anew as it is first written: in 2 MiB pages that is a few
// hundred times fewer faults than in 4 KiB ones. The advice is given before
// the block's first write, and is only a hint: where the system has no
// large pages to give, the block works as it is.
//
// The allocator starts a large block a little way into its run of pages
// (a few hundred bytes to spread blocks over the cache), so the block's
// first and last 2 MiB pages are partly its own. Advised over its whole
// pages only, the block faulted its first 2 MiB in 4 KiB at a time: five
// hundred faults, a third of the cost of writing a fresh payload of 27 MB.
// The advice covers the 2 MiB pages the block reaches into, then: it
// changes no byte, and what it may add is the memory of those two pages.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

namespace StorageNamed::InMemStorageSpace
{

inline constexpr std::size_t kLargeBlock = std::size_t{8} << 20;

// Asks for large pages over every 2 MiB page a block of size bytes
// reaches into; nothing for a block under kLargeBlock.
inline void AdviseLargePages(const void* block, std::size_t size) noexcept
{
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    if (block == nullptr || size < kLargeBlock)
    {
        return;
    }
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = begin & ~(kLargePage - 1);
    const std::uintptr_t last = (begin + size + kLargePage - 1) & ~(kLargePage - 1);
    if (last > first)
    {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

} // namespace StorageNamed::InMemStorageSpace
