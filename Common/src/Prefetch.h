#pragma once
// Asks for a cache line as its owner, as a write would, without waiting for
// it: a line another processor read or wrote last comes over once, owned,
// rather than shared first and then taken again for the write. A processor
// without the instruction takes it as a no-op.

namespace ravek
{

inline void PrefetchForWriting(const void* address)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchw %0" : : "m"(*static_cast<const unsigned char*>(address)));
#else
    __builtin_prefetch(address, 1);
#endif
}

} // namespace ravek
