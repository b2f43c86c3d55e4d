// The allocator's settings for the server's programs, compiled into every
// program that links hestor_jemalloc; jemalloc reads them as it starts, and
// a MALLOC_CONF in the environment is read after them and can change them.
//
// lg_extent_max_active_fit: freed memory is handed out again for blocks of
// any size. By default jemalloc cuts a freed run of pages only for a block
// of at least a 64th of the run. The many small blocks of a large command
// (the lists of 10,000 classes of 100 codes: 35 MB in blocks of 3.5 KiB),
// freed together, merge into one run far larger than that, so the next
// such command took new pages, each faulted in on its first write, while
// the freed run waited to be purged: slower, and more memory held.
//
// muzzy_decay_ms:-1: freed pages the allocator has kept unused for a while
// are given to the system lazily (the system takes them back when it needs
// them) and never thrown away at once. Thrown away, a read of the next such
// command faulted every page of its blocks in anew: the code lists of one
// payload share blocks of 1 MiB, which the allocator kept or threw away by
// what the process had done before, and a read then took twice its time.
extern "C" {
extern __attribute__((visibility("default"))) const char* malloc_conf;
__attribute__((visibility("default"))) const char* malloc_conf = "lg_extent_max_active_fit:20,muzzy_decay_ms:-1";
}
