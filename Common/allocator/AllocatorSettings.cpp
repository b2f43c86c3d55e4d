// The allocator's settings for the server's programs, compiled into every
// program that links hestor_jemalloc; jemalloc reads them as it starts, and
// a MALLOC_CONF in the environment is read after them and can change them.
// Freed pages go back to the system after jemalloc's own decay times (ten
// seconds unused, then thrown away at once): a server that ran a large
// command holds its working size again seconds later, as monitoring and
// per-process accounting see it.
//
// background_thread, max_background_threads:1: one thread of the allocator
// gives the freed pages back on time. Without it jemalloc purges only while
// the program allocates, so a server left idle after a large command kept
// its peak until its next one. One thread does for all arenas and is made
// as the allocator starts, so the program's own threads stay as counted.
//
// lg_extent_max_active_fit: freed memory is handed out again for blocks of
// any size. By default jemalloc cuts a freed run of pages only for a block
// of at least a 64th of the run. The many small blocks of a large command
// (the lists of 10,000 classes of 100 codes: 35 MB in blocks of 3.5 KiB),
// freed together, merge into one run far larger than that, so the next
// such command took new pages, each faulted in on its first write, while
// the freed run waited to be purged: 2.5 times slower to fill them, and
// more memory held.
extern "C"
{
    extern __attribute__((visibility("default"))) const char* malloc_conf;
    __attribute__((visibility("default"))) const char* malloc_conf =
        "background_thread:true,max_background_threads:1,lg_extent_max_active_fit:20";
}
