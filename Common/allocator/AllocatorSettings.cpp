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
extern "C" {
extern __attribute__((visibility("default"))) const char* malloc_conf;
__attribute__((visibility("default"))) const char* malloc_conf = "lg_extent_max_active_fit:20";
}
