// File layer of the crash-dump writer: buffered reading and writing without
// library streams and without heap memory.
//
// _iot_t is a reader or a writer of one descriptor with its 1 MiB buffer
// inside itself; it lives on the caller's stack. A writer may send its bytes
// through an outside compressor (Compressor.h). _iom_t writes through file
// mappings. read_word and read_line split text already in memory.
//
// Ownership: an object belongs to one operation on one thread; the owner
// prepares it (io_prepare) before the first open and closes it (io_close, or
// a doorman_u guard over its descriptor).
#pragma once

#include <cstddef>
#include <cstdint>

namespace hestordump
{

constexpr size_t kIoBufferSize = 1048576;

// The compressor between a writer and its file.
struct compressor_oi_t
{
    uint8_t active; // the writer sends its data through the compressor
    int32_t rfd;    // compressor's output (non-blocking), -1 when none
    int32_t wfd;    // compressor's input (non-blocking), -1 once closed
    uint64_t chunk; // largest slice moved by one system call
    int32_t pid;    // the compressor process, reaped by io_finish
};

struct _iot_t
{
    int32_t fd;
    char* pos; // reader: next unread byte; writer: next free byte
    char* end; // reader: end of the data read; writer: end of the buffer
    char buf[kIoBufferSize];
    compressor_oi_t comp;
    uint64_t count; // bytes accepted by the writer since it was opened
};

// Descriptor -1, no window, compressor inactive, count 0.
void io_prepare(_iot_t* io) noexcept;

// Opens the file; the compressor state is left as it is.
bool io_init(_iot_t* io, const char* path, int flags, int mode) noexcept;
// The same, logging "File name '%s' opened" or, through errvent, "... not opened".
bool io_init(int log, _iot_t* io, const char* path, int flags, int mode) noexcept;

// Reads one word up to the delimiter (stored only when keep is set and room
// remains) or the end of the input. At most size - 1 bytes are stored, the
// rest of the word is read and dropped. Returns 0 when nothing was stored,
// otherwise the bytes stored plus one (the terminator); -1 on a failed read,
// a closed object or a missing argument.
long io_read_word(_iot_t* io, char* buf, size_t size, char delim, bool keep) noexcept;
long io_read_word(int log, _iot_t* io, char* buf, size_t size, char delim, bool keep) noexcept;
long io_read_line(_iot_t* io, char* buf, size_t size) noexcept;
long io_read_line(int log, _iot_t* io, char* buf, size_t size) noexcept;

// Accepts data into the buffer, flushing as needed; slices of 1 MiB and more
// go out straight from the caller's memory. With no data and flush set, only
// flushes. True when everything was accepted.
bool io_write(_iot_t* io, const void* data, size_t len, bool flush) noexcept;
bool io_flush_buffer(_iot_t* io) noexcept;
bool io_raw_write(_iot_t* io, const void* data, size_t len) noexcept;
// Flushes; with a compressor closes its input, drains its output into the
// file and collects its exit status. True when all of it succeeded.
bool io_finish(_iot_t* io) noexcept;
// Flushes and returns the file's size on disk (0 when closed or unknown).
uint64_t io_wfile_size(_iot_t* io) noexcept;
// Bytes accepted so far (before any compression).
uint64_t io_wfile_stat(const _iot_t* io) noexcept;
void io_close(_iot_t* io) noexcept;

// One word from text in memory, reading at most len bytes; the same results
// as io_read_word. For a word that fits and whose delimiter is not kept the
// result is also the offset of the next word.
long read_word(const char* text, size_t len, char* buf, size_t size, char delim, bool keep) noexcept;
long read_line(const char* text, size_t len, char* buf, size_t size) noexcept;

// Writer through file mappings, window by window.
struct _iom_t
{
    int32_t fd;
    char* pos;
    char* end;
    char* base;
    size_t page;
    size_t length;   // of the current window
    uint64_t offset; // file offset of the next window
    uint8_t flag;
    int32_t flags; // open flags of the file
};

bool io_init(int log, _iom_t* io, const char* path, int flags, int mode) noexcept;
bool io_malloc(_iom_t* io, size_t length) noexcept;
void io_mfree(_iom_t* io) noexcept;
bool io_write(_iom_t* io, const void* data, size_t len) noexcept;
void io_close(_iom_t* io) noexcept;

} // namespace hestordump
