// Asks for memory a pass over a large list reaches soon: a list larger than
// the cache is then read or written at the speed of memory's requests, not
// of one miss after another. The address is only a hint, never read, so one
// past the end of a block does no harm.
#pragma once

#include <cstddef>
#include <cstdint>

namespace StorageNamed::InMemStorageSpace
{

// The items a pass asks for this far ahead of the one it is at.
inline constexpr std::size_t kItemsAhead = 16;

// The item kItemsAhead past at[index], asked for reading.
template <class T>
inline void AskAhead(const T* at, std::size_t index) noexcept
{
    __builtin_prefetch(
        reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at) + (index + kItemsAhead) * sizeof(T)));
}

// The same, asked for writing: the items a pass writes over.
template <class T>
inline void AskAheadToWrite(const T* at, std::size_t index) noexcept
{
    __builtin_prefetch(
        reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at) + (index + kItemsAhead) * sizeof(T)), 1);
}

} // namespace StorageNamed::InMemStorageSpace
