#pragma once
// Hints to the processor, for the few places that wait on another's cache
// line or are about to write one. A processor without the instruction takes
// each as a no-op.

namespace ravek
{

// Asks for a cache line as its owner, as a write would, without waiting for
// it: a line another processor read or wrote last comes over once, owned,
// rather than shared first and then taken again for the write.
inline void PrefetchForWriting(const void* address)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchw %0" : : "m"(*static_cast<const unsigned char*>(address)));
#else
    __builtin_prefetch(address, 1);
#endif
}

// One turn of a loop that waits reading a line another thread will write:
// the reads go slower, leaving the core to its other thread, and the loop
// ends without the pipeline having to be flushed.
inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace ravek
