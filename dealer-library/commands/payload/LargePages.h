// Large pages for the large blocks a payload is written into or read into.
// Blocks of kLargeBlock and more the allocator takes straight from the
// system and gives back at once when freed, so every page of a new one is
// faulted in anew as it is first written: in 2 MiB pages that is a few
// hundred times fewer faults than in 4 KiB ones. The advice is given before
// the block's first write, and is only a hint: where the system has no
// large pages to give, the block works as it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

namespace StorageNamed::InMemStorageSpace
{

inline constexpr std::size_t kLargeBlock = std::size_t{8} << 20;

// Asks for large pages over the whole 2 MiB pages inside a block of size
// bytes; nothing for a block under kLargeBlock.
inline void AdviseLargePages(const void* block, std::size_t size) noexcept
{
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    if (block == nullptr || size < kLargeBlock)
    {
        return;
    }
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kLargePage - 1);
    if (last > first)
    {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

} // namespace StorageNamed::InMemStorageSpace
