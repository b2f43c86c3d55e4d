#include "BufferedIo.h"

#include "Compressor.h"
#include "RawSyscall.h"
#include "Runtime.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace hestordump
{

void io_prepare(_iot_t* io) noexcept
{
    if (!io)
        return;
    io->fd = -1;
    io->pos = nullptr;
    io->end = nullptr;
    io->comp.active = 0;
    io->comp.rfd = -1;
    io->comp.wfd = -1;
    io->comp.chunk = 0;
    io->comp.pid = -1;
    io->count = 0;
}

bool io_init(_iot_t* io, const char* path, int flags, int mode) noexcept
{
    if (!io || !path)
        return false;
    int fd = local_fopen(path, flags, mode);
    if (fd < 0)
        return false;
    io->fd = fd;
    io->pos = nullptr;
    io->end = nullptr;
    io->count = 0;
    return true;
}

bool io_init(int log, _iot_t* io, const char* path, int flags, int mode) noexcept
{
    bool ok = io_init(io, path, flags, mode);
    if (ok)
        event(log, "File name '%s' opened", path);
    else
        errvent(log, "File name '%s' not opened", path);
    return ok;
}

namespace
{

// 1 data ready, 0 end of input, -1 failure.
int refill(_iot_t* io) noexcept
{
    if (io->pos && io->pos < io->end)
        return 1;
    int err = 0;
    long n = local_read(io->fd, io->buf, kIoBufferSize, &err);
    if (n < 0)
        return -1;
    if (n == 0)
        return 0;
    io->pos = io->buf;
    io->end = io->buf + n;
    return 1;
}

// Stores one byte of a word while room remains.
struct WordSink
{
    char* buf;
    size_t size;
    size_t stored = 0;
    void put(char c) noexcept
    {
        if (stored + 1 < size)
            buf[stored++] = c;
    }
    long finish() noexcept
    {
        buf[stored] = 0;
        return stored ? (long)stored + 1 : 0;
    }
};

} // namespace

long io_read_word(_iot_t* io, char* buf, size_t size, char delim, bool keep) noexcept
{
    if (!io || !buf || io->fd < 0)
        return -1;
    if (size == 0)
        return 0;
    WordSink sink{buf, size};
    for (;;)
    {
        int r = refill(io);
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        char c = *io->pos++;
        if (c == delim)
        {
            if (keep)
                sink.put(c);
            break;
        }
        sink.put(c);
    }
    return sink.finish();
}

long io_read_word(int, _iot_t* io, char* buf, size_t size, char delim, bool keep) noexcept
{
    return io_read_word(io, buf, size, delim, keep);
}

long io_read_line(_iot_t* io, char* buf, size_t size) noexcept
{
    return io_read_word(io, buf, size, '\n', false);
}

long io_read_line(int, _iot_t* io, char* buf, size_t size) noexcept
{
    return io_read_word(io, buf, size, '\n', false);
}

long read_word(const char* text, size_t len, char* buf, size_t size, char delim, bool keep) noexcept
{
    if (!text || !buf)
        return -1;
    if (len == 0 || size == 0)
        return 0;
    WordSink sink{buf, size};
    for (size_t i = 0; i < len; ++i)
    {
        char c = text[i];
        if (c == delim)
        {
            if (keep)
                sink.put(c);
            break;
        }
        sink.put(c);
    }
    return sink.finish();
}

long read_line(const char* text, size_t len, char* buf, size_t size) noexcept
{
    return read_word(text, len, buf, size, '\n', false);
}

namespace
{

// Writes out a block through the compressor or straight to the file; the
// count written.
long put_out(_iot_t* io, const char* data, size_t len) noexcept
{
    int err = 0;
    if (io->comp.active)
        return local_read_write(io->comp.rfd, io->comp.wfd, data, len, io->fd, io->comp.chunk, &err);
    return local_write(io->fd, data, len, &err);
}

} // namespace

bool io_flush_buffer(_iot_t* io) noexcept
{
    if (!io || io->fd < 0)
        return false;
    if (!io->pos || io->pos <= io->buf)
        return true;
    size_t n = (size_t)(io->pos - io->buf);
    long w = put_out(io, io->buf, n);
    io->pos = io->buf;
    io->end = io->buf + kIoBufferSize;
    return w == (long)n;
}

bool io_raw_write(_iot_t* io, const void* data, size_t len) noexcept
{
    if (!io || io->fd < 0 || !data)
        return false;
    return put_out(io, static_cast<const char*>(data), len) == (long)len;
}

bool io_write(_iot_t* io, const void* data, size_t len, bool flush) noexcept
{
    if (!io || io->fd < 0)
        return false;
    if (!data || len == 0)
    {
        if (flush)
            return io_flush_buffer(io);
        return !data ? false : true;
    }
    if (!io->pos || !io->end)
    {
        io->pos = io->buf;
        io->end = io->buf + kIoBufferSize;
    }
    if (io->pos >= io->end && !io_flush_buffer(io))
        return false;
    const char* p = static_cast<const char*>(data);
    size_t left = len;
    for (;;)
    {
        size_t room = (size_t)(io->end - io->pos);
        if (left <= room)
        {
            dmp_memcpy(io->pos, p, left);
            io->pos += left;
            io->count += len;
            if (flush)
                return io_flush_buffer(io);
            return true;
        }
        dmp_memcpy(io->pos, p, room);
        io->pos += room;
        p += room;
        left -= room;
        if (!io_flush_buffer(io))
            return false;
        while (left >= kIoBufferSize)
        {
            if (!io_raw_write(io, p, kIoBufferSize))
                return false;
            p += kIoBufferSize;
            left -= kIoBufferSize;
        }
    }
}

bool io_finish(_iot_t* io) noexcept
{
    if (!io)
        return false;
    if (!io_flush_buffer(io))
        return false;
    if (!io->comp.active)
        return true;
    local_fclose(io->comp.wfd);
    io->comp.wfd = -1;
    int err = 0;
    bool drained = local_read_write(io->comp.rfd, -1, nullptr, 0, io->fd, io->comp.chunk, &err) == 0;
    bool exited = reap_compressor(io->comp.pid);
    io->comp.pid = -1;
    io->comp.active = 0;
    return drained && exited;
}

uint64_t io_wfile_size(_iot_t* io) noexcept
{
    if (!io || io->fd < 0)
        return 0;
    (void)io_write(io, nullptr, 0, true);
    struct stat st;
    long r = sys::retry([&] { return sys::call2(SYS_fstat, io->fd, sys::arg(&st)); });
    return r < 0 ? 0 : (uint64_t)st.st_size;
}

uint64_t io_wfile_stat(const _iot_t* io) noexcept
{
    return io ? io->count : 0;
}

void io_close(_iot_t* io) noexcept
{
    if (!io)
        return;
    local_fclose(io->fd);
    io->fd = -1;
    io->pos = nullptr;
    io->end = nullptr;
    io->count = 0;
}

// ------------------------------------------------------------------ mapped writer

bool io_init(int log, _iom_t* io, const char* path, int flags, int mode) noexcept
{
    if (!io || !path)
        return false;
    io->pos = io->end = io->base = nullptr;
    io->length = 0;
    io->offset = 0;
    io->flag = 0;
    io->fd = local_fopen(path, flags, mode);
    if (io->fd < 0)
    {
        event(log, "File name '%s' not opened. Error %d", path, errno);
        return false;
    }
    io->page = page_size();
    io->flags = flags;
    io->flag = 1;
    return true;
}

void io_mfree(_iom_t* io) noexcept
{
    if (!io)
        return;
    if (io->base)
        local_free(io->base, io->length);
    io->base = io->pos = io->end = nullptr;
}

bool io_malloc(_iom_t* io, size_t length) noexcept
{
    if (!io || io->fd < 0)
        return false;
    io_mfree(io);
    size_t len = (length + io->page - 1) & ~(io->page - 1);
    if (len == 0)
        len = io->page;
    bool readonly = (io->flags & O_ACCMODE) == O_RDONLY;
    if (!readonly)
    {
        // The window must lie inside the file, or writing into it faults.
        struct stat st;
        if (sys::call2(SYS_fstat, io->fd, sys::arg(&st)) < 0)
            return false;
        if ((uint64_t)st.st_size < io->offset + len &&
            sys::retry([&] { return sys::call2(SYS_ftruncate, io->fd, (long)(io->offset + len)); }) < 0)
            return false;
    }
    int prot = PROT_READ | (readonly ? 0 : PROT_WRITE);
    long r = sys::call6(SYS_mmap, 0, (long)len, prot, MAP_SHARED, io->fd, (long)io->offset);
    if (r < 0 && r > -4096)
    {
        io->base = io->pos = io->end = nullptr;
        return false;
    }
    io->base = io->pos = reinterpret_cast<char*>(r);
    io->length = len;
    io->end = io->base + len;
    io->offset += len;
    return true;
}

bool io_write(_iom_t* io, const void* data, size_t len) noexcept
{
    if (!io || io->fd < 0 || !data)
        return false;
    const char* p = static_cast<const char*>(data);
    while (len > 0)
    {
        if (!io->base || io->pos >= io->end)
        {
            if (!io_malloc(io, len))
                return false;
        }
        size_t room = (size_t)(io->end - io->pos);
        size_t n = len < room ? len : room;
        dmp_memcpy(io->pos, p, n);
        io->pos += n;
        p += n;
        len -= n;
    }
    return true;
}

void io_close(_iom_t* io) noexcept
{
    if (!io)
        return;
    if (io->fd >= 0 && io->base && (io->flags & O_ACCMODE) != O_RDONLY)
    {
        // The last window was cut from whole pages: the file ends where the
        // data ends.
        uint64_t used = io->offset - io->length + (uint64_t)(io->pos - io->base);
        (void)sys::call2(SYS_ftruncate, io->fd, (long)used);
    }
    io_mfree(io);
    local_fclose(io->fd);
    io->fd = -1;
    io->length = 0;
    io->offset = 0;
    io->flag = 0;
    io->flags = 0;
}

} // namespace hestordump
