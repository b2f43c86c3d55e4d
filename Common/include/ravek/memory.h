#pragma once
// The library's raw memory blocks. Every request names its source place;
// a failed allocation throws the library's OS error (an exception derived
// from std::exception) instead of answering null. A block obtained here is
// released only with _DeleteMemory.

#include <ravek/events.h>

#include <cstddef>
#include <cstdint>

extern "C"
{

    // size bytes, zero-filled when zero is set. A block above 3,000,000 bytes
    // is also written to the events log.
    RAVEK_API void* _NewMemory(std::uint64_t size, const char* file, int line, bool zero);

    // Releases *block and sets it to null; null does nothing.
    RAVEK_API void _DeleteMemory(void** block);

    // *block becomes the block resized to size (null for size 0, a new block
    // for a null *block) and is returned; null on failure.
    RAVEK_API void* _ReallocMemory(void** block, std::uint64_t size, const char* file, int line);

    // Replaces the array *block by a zero-filled one of newCount elements that
    // starts with the first oldCount elements (as many as fit) of the old one.
    // Throws like _NewMemory, leaving *block unchanged.
    RAVEK_API void _OversizePointer_New(void** block, std::size_t oldCount, std::size_t newCount,
                                        std::size_t elementSize, const char* file, int line);

    // Grows the array to at least wanted elements, doubling; returns the new count.
    RAVEK_API std::size_t _OversizePointer_New_Smart(void** block, std::size_t oldCount, std::size_t wanted,
                                                     std::size_t elementSize, const char* file, int line);

    // A new block holding a copy of text with its terminating zero.
    RAVEK_API char* _StrDupl(const char* text, const char* file, int line);

} // extern "C"
