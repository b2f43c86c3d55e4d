#include "Runtime.h"

#include "BuildDump.h"
#include "RawSyscall.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/capability.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

namespace hestordump
{

namespace
{

size_t g_page_size = 0;

// Capability exchange areas of the third version of the interface, allocated
// once at start-up, and the lock that serialises their use.
__user_cap_header_struct g_cap_header;
__user_cap_data_struct g_cap_data[2];
sem_t g_cap_lock;

struct lock_u
{
    bool ready = false;
    lock_u() noexcept
    {
        g_page_size = (size_t)sysconf(_SC_PAGESIZE);
        ready = sem_init(&g_cap_lock, 0, 1) == 0;
    }
    ~lock_u()
    {
        if (ready)
            sem_destroy(&g_cap_lock);
    }
};
lock_u g_runtime_start;

std::atomic<dump_log_hook_t> g_hook{nullptr};

long fail(long r) noexcept
{
    errno = (int)-r;
    return -1;
}

bool is_error(long r) noexcept
{
    return r < 0 && r > -4096;
}

} // namespace

// ------------------------------------------------------------------ system calls

int local_fopen(const char* path, int flags, int mode) noexcept
{
    return local_fopenat(AT_FDCWD, path, flags, mode);
}

int local_fopenat(int dirfd, const char* path, int flags, int mode) noexcept
{
    if (!path)
    {
        errno = EFAULT;
        return -1;
    }
    long r = sys::retry([&] { return sys::call4(SYS_openat, dirfd, sys::arg(path), flags, mode); });
    return r < 0 ? (int)fail(r) : (int)r;
}

void local_fclose(int fd) noexcept
{
    sys::close_once(fd);
}

int local_mkdir(const char* path, int mode) noexcept
{
    long r = sys::retry([&] { return sys::call3(SYS_mkdirat, AT_FDCWD, sys::arg(path), mode); });
    return r < 0 ? (int)fail(r) : 0;
}

long read_link(int dirfd, const char* path, char* buf, size_t size) noexcept
{
    if (!buf || size == 0)
    {
        errno = EINVAL;
        return -1;
    }
    long r = sys::call4(SYS_readlinkat, dirfd, sys::arg(path), sys::arg(buf), (long)size - 1);
    if (r < 0)
        return fail(r);
    if ((size_t)r >= size - 1)
    {
        errno = ENAMETOOLONG;
        return -1;
    }
    buf[r] = 0;
    return r;
}

long local_read(int fd, void* buf, size_t len, int* err) noexcept
{
    if (len == 0)
        return 0;
    long r = sys::retry([&] { return sys::call3(SYS_read, fd, sys::arg(buf), (long)len); });
    if (r < 0)
    {
        if (err)
            *err = (int)-r;
        return fail(r);
    }
    return r;
}

long local_write(int fd, const void* buf, size_t len, int* err) noexcept
{
    const char* p = static_cast<const char*>(buf);
    size_t done = 0;
    while (done < len)
    {
        long r = sys::retry([&] { return sys::call3(SYS_write, fd, sys::arg(p + done), (long)(len - done)); });
        if (r < 0)
        {
            if (err)
                *err = (int)-r;
            return fail(r);
        }
        if (r == 0)
            break;
        done += (size_t)r;
    }
    return (long)done;
}

long local_read(msys::SysCalls* rec, int fd, void* buf, size_t len, int* err) noexcept
{
    if (!rec)
        return -1;
    if (len == 0)
        return 0;
    long r = sys::retry([&] { return sys::call3(SYS_read, fd, sys::arg(buf), (long)len); });
    if (r < 0)
    {
        rec->last_error = (int)-r;
        if (err)
            *err = (int)-r;
        return -1;
    }
    return r;
}

long local_write(msys::SysCalls* rec, int fd, const void* buf, size_t len, int* err) noexcept
{
    if (!rec)
        return -1;
    const char* p = static_cast<const char*>(buf);
    size_t done = 0;
    while (done < len)
    {
        long r = sys::retry([&] { return sys::call3(SYS_write, fd, sys::arg(p + done), (long)(len - done)); });
        if (r < 0)
        {
            rec->last_error = (int)-r;
            if (err)
                *err = (int)-r;
            return -1;
        }
        if (r == 0)
            break;
        done += (size_t)r;
    }
    return (long)done;
}

// ------------------------------------------------------------------ memory

size_t page_size() noexcept
{
    return g_page_size ? g_page_size : 4096;
}

void* local_alloc(size_t size, size_t* mapped) noexcept
{
    if (size == 0 || !mapped)
        return nullptr;
    size_t ps = page_size();
    size_t rounded = (size + ps - 1) & ~(ps - 1);
    *mapped = rounded;
    long r = sys::call6(SYS_mmap, 0, (long)rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (is_error(r))
    {
        errno = (int)-r;
        return reinterpret_cast<void*>(-1L);
    }
    return reinterpret_cast<void*>(r);
}

void local_free(void* addr, size_t size) noexcept
{
    if (!addr || addr == reinterpret_cast<void*>(-1L))
        return;
    (void)sys::call2(SYS_munmap, sys::arg(addr), (long)size);
}

void dmp_memcpy(void* dst, const void* src, size_t n) noexcept
{
    asm volatile("rep movsb" : "+D"(dst), "+S"(src), "+c"(n) : : "memory");
}

void dmp_memset(void* dst, int c, size_t n) noexcept
{
    asm volatile("rep stosb" : "+D"(dst), "+c"(n) : "a"(c) : "memory");
}

size_t dmp_strlen(const char* s) noexcept
{
    size_t n = 0;
    if (s)
        while (s[n])
            ++n;
    return n;
}

int dmp_strcmp(const char* a, const char* b) noexcept
{
    while (*a && *a == *b)
    {
        ++a;
        ++b;
    }
    return (unsigned char)*a - (unsigned char)*b;
}

int dmp_strncmp(const char* a, const char* b, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
    {
        if (a[i] != b[i] || !a[i])
            return (unsigned char)a[i] - (unsigned char)b[i];
    }
    return 0;
}

const char* dmp_strstr(const char* hay, const char* needle) noexcept
{
    if (!hay || !needle)
        return nullptr;
    size_t n = dmp_strlen(needle);
    for (const char* p = hay;; ++p)
    {
        if (dmp_strncmp(p, needle, n) == 0)
            return p;
        if (!*p)
            return nullptr;
    }
}

size_t dmp_strlcpy(char* dst, const char* src, size_t size) noexcept
{
    if (!dst || size == 0)
        return 0;
    size_t i = 0;
    if (src)
        for (; i + 1 < size && src[i]; ++i)
            dst[i] = src[i];
    dst[i] = 0;
    return i;
}

bool safe_copy(void* dst, const void* src, size_t len) noexcept
{
    if (len == 0)
        return true;
    iovec local{dst, len};
    iovec remote{const_cast<void*>(src), len};
    long r = sys::call6(SYS_process_vm_readv, sys::getpid(), sys::arg(&local), 1, sys::arg(&remote), 1, 0);
    return r == (long)len;
}

// ------------------------------------------------------------------ capabilities

bool local_set_cap(const int* caps, int count) noexcept
{
    while (sem_wait(&g_cap_lock) != 0 && errno == EINTR)
    {
    }
    dmp_memset(&g_cap_header, 0, sizeof g_cap_header);
    dmp_memset(&g_cap_data[0], 0, sizeof g_cap_data[0]);
    g_cap_header.version = _LINUX_CAPABILITY_VERSION_3;
    int pid = sys::getpid();
    g_cap_header.pid = pid > 0 ? pid : -1;
    bool ok = false;
    long r = sys::call2(SYS_capget, sys::arg(&g_cap_header), sys::arg(g_cap_data));
    if (r == 0)
    {
        for (int i = 0; i < count; ++i)
            g_cap_data[0].effective |= 1u << (caps[i] % 32);
        r = sys::call2(SYS_capset, sys::arg(&g_cap_header), sys::arg(g_cap_data));
        ok = r == 0;
    }
    if (r < 0)
        errno = (int)-r;
    int saved = errno;
    sem_post(&g_cap_lock);
    errno = saved;
    return ok;
}

bool local_set_tcap() noexcept
{
    static const int caps[] = {19};
    return local_set_cap(caps, 1);
}

bool local_set_sudcap() noexcept
{
    static const int caps[] = {6, 7};
    return local_set_cap(caps, 2);
}

// ------------------------------------------------------------------ formatting

namespace
{

// Digits of an unsigned value in the base, most significant first; returns
// their count (at most 22 for 64 bits in octal).
size_t to_digits(uint64_t v, unsigned base, char* out) noexcept
{
    char tmp[24];
    size_t n = 0;
    do
    {
        unsigned d = (unsigned)(v % base);
        tmp[n++] = (char)(d < 10 ? '0' + d : 'a' + d - 10);
        v /= base;
    } while (v);
    for (size_t i = 0; i < n; ++i)
        out[i] = tmp[n - 1 - i];
    return n;
}

size_t signed_digits(int64_t v, char* out) noexcept
{
    if (v < 0)
    {
        out[0] = '-';
        return 1 + to_digits(0 - (uint64_t)v, 10, out + 1);
    }
    return to_digits((uint64_t)v, 10, out);
}

} // namespace

size_t local_vsprintf(char* buf, size_t size, const char* format, va_list args) noexcept
{
    if (!buf || size == 0)
        return 0;
    size_t pos = 0;
    size_t room = size - 1;
    auto put = [&](const char* s, size_t n)
    {
        for (size_t i = 0; i < n && pos < room; ++i)
            buf[pos++] = s[i];
    };
    const char* f = format ? format : "";
    while (*f && pos < room)
    {
        if (*f != '%')
        {
            buf[pos++] = *f++;
            continue;
        }
        ++f;
        if (!*f)
            break;
        char c = *f++;
        char num[32];
        size_t n;
        switch (c)
        {
        case 'd':
            n = signed_digits(va_arg(args, int32_t), num);
            put(num, n);
            break;
        case 'o':
            n = to_digits(va_arg(args, uint32_t), 8, num);
            put(num, n);
            break;
        case 'x':
            n = to_digits(va_arg(args, uint32_t), 16, num);
            put(num, n);
            break;
        case 's':
        {
            const char* s = va_arg(args, const char*);
            if (!s)
                s = "(null)";
            put(s, dmp_strlen(s));
            break;
        }
        case 'l':
        {
            char c2 = *f;
            if (!c2)
                break;
            ++f;
            if (c2 == 'd')
                n = signed_digits(va_arg(args, int64_t), num);
            else if (c2 == 'o')
                n = to_digits(va_arg(args, uint64_t), 8, num);
            else if (c2 == 'x')
                n = to_digits(va_arg(args, uint64_t), 16, num);
            else
                break;
            put(num, n);
            break;
        }
        default:
            put(&c, 1);
            break;
        }
    }
    buf[pos] = 0;
    return pos;
}

size_t local_sprintf(char* buf, size_t size, const char* format, ...) noexcept
{
    va_list args;
    va_start(args, format);
    size_t n = local_vsprintf(buf, size, format, args);
    va_end(args);
    return n;
}

namespace
{

void put_cut(const char* digits, size_t n, char* buf, size_t size) noexcept
{
    if (!buf || size == 0)
        return;
    size_t k = n < size - 1 ? n : size - 1;
    for (size_t i = 0; i < k; ++i)
        buf[i] = digits[i];
    buf[k] = 0;
}

void hex_form(uint64_t v, char* buf, size_t size) noexcept
{
    char num[24];
    size_t n = to_digits(v, 16, num);
    if (!buf || n > size)
        return;
    put_cut(num, n, buf, size);
}

} // namespace

void int32_to_decimal(int32_t value, char* buf, size_t size) noexcept
{
    char num[24];
    put_cut(num, signed_digits(value, num), buf, size);
}

void int64_to_decimal(int64_t value, char* buf, size_t size) noexcept
{
    char num[24];
    put_cut(num, signed_digits(value, num), buf, size);
}

void int32_to_hex(uint32_t value, char* buf, size_t size) noexcept
{
    hex_form(value, buf, size);
}

void int64_to_hex(uint64_t value, char* buf, size_t size) noexcept
{
    hex_form(value, buf, size);
}

int64_t read_decimal(const char* text, bool* digits) noexcept
{
    if (digits)
        *digits = false;
    if (!text)
        return 0;
    const char* p = text;
    bool neg = false;
    if (*p == '-')
    {
        neg = true;
        ++p;
    }
    uint64_t v = 0;
    while (*p >= '0' && *p <= '9')
    {
        v = v * 10 + (uint64_t)(*p++ - '0');
        if (digits)
            *digits = true;
    }
    return (int64_t)(neg ? 0 - v : v);
}

// ------------------------------------------------------------------ logging

namespace
{

void write_line(int log, const char* message, const char* error_text, int error) noexcept
{
    int tid = sys::gettid();
    int pid = sys::getpid();
    char line[512];
    size_t n;
    if (error_text)
        n = local_sprintf(line, sizeof line, "[%d:%d]: %s. Error: %s. Error number %d.\n", pid > 0 ? pid : -1,
                          tid > 0 ? tid : -1, message, error_text, error);
    else
        n = local_sprintf(line, sizeof line, "[%d:%d]: %s\n", pid > 0 ? pid : -1, tid > 0 ? tid : -1, message);
    // A cut line still ends the record, so that the next one starts a line.
    if (n && line[n - 1] != '\n')
        line[n - 1] = '\n';
    int err = 0;
    (void)local_write(log, line, n, &err);
}

} // namespace

void event(int log, const char* format, ...) noexcept
{
    if (log < 0 || !format)
        return;
    int saved = errno;
    char message[512];
    va_list args;
    va_start(args, format);
    local_vsprintf(message, sizeof message, format, args);
    va_end(args);
    write_line(log, message, nullptr, 0);
    errno = saved;
}

void errvent(int log, const char* format, ...) noexcept
{
    if (log < 0 || !format)
        return;
    int error = errno;
    char message[512];
    va_list args;
    va_start(args, format);
    local_vsprintf(message, sizeof message, format, args);
    va_end(args);
    char text[512];
    fill_error_message(error, text, sizeof text);
    write_line(log, message, text, error);
    errno = error;
}

void fill_error_message(int error, char* buf, size_t size) noexcept
{
    if (!buf || size == 0)
        return;
    char tmp[1024];
    tmp[0] = 0;
    const char* text = strerror_r(error, tmp, sizeof tmp);
    dmp_strlcpy(buf, text ? text : tmp, size);
}

// ------------------------------------------------------------------ outcome hook

void set_dump_log_hook(dump_log_hook_t hook) noexcept
{
    g_hook.store(hook);
}

void report_outcome(const char* format, ...) noexcept
{
    char line[512];
    va_list args;
    va_start(args, format);
    local_vsprintf(line, sizeof line, format, args);
    va_end(args);
    dump_log_hook_t hook = g_hook.load();
    if (hook)
    {
        hook(line);
        return;
    }
    size_t n = dmp_strlen(line);
    int err = 0;
    if (n + 1 < sizeof line)
    {
        line[n++] = '\n';
        line[n] = 0;
    }
    (void)local_write(2, line, n, &err);
}

} // namespace hestordump
