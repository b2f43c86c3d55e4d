#include "PathSplit.h"

#include "Runtime.h"

#include <fcntl.h>

namespace hestordump
{

namespace
{

// The result under construction, bounded by the caller's buffer.
struct Builder
{
    char* out;
    size_t size;
    size_t len = 0;

    bool put(char c) noexcept
    {
        if (len + 1 >= size)
            return false;
        out[len++] = c;
        out[len] = 0;
        return true;
    }
    bool put(const char* s, size_t n) noexcept
    {
        for (size_t i = 0; i < n; ++i)
            if (!put(s[i]))
                return false;
        return true;
    }
    bool ends_with_slash() const noexcept { return len > 0 && out[len - 1] == '/'; }
    // Removes the last component and keeps its slash; false above the root.
    bool climb() noexcept
    {
        if (len == 1 && out[0] == '/')
            return false;
        if (len == 0)
            return false;
        size_t end = len;
        if (out[end - 1] == '/')
            --end;
        while (end > 0 && out[end - 1] != '/')
            --end;
        len = end;
        out[len] = 0;
        return true;
    }
};

} // namespace

bool normalize_path(const char* base, const char* path, char* out, size_t size) noexcept
{
    if (!base || !path || !out || size == 0)
        return false;
    out[0] = 0;
    Builder b{out, size};
    const char* p = path;
    while (*p == ' ')
        ++p;
    if (*p == '/')
    {
        if (!b.put('/'))
            return false;
    }
    else
    {
        size_t bl = dmp_strlen(base);
        if (bl > size - 1 || !b.put(base, bl))
            return false;
        if (bl > 0 && !b.ends_with_slash() && !b.put('/'))
            return false;
    }
    bool after_slash = true;
    while (*p)
    {
        if (*p == '/')
        {
            ++p;
            after_slash = true;
            continue;
        }
        if (after_slash && *p == ' ')
        {
            while (*p == ' ')
                ++p;
            continue;
        }
        after_slash = false;
        const char* start = p;
        while (*p && *p != '/')
            ++p;
        size_t n = (size_t)(p - start);
        bool slash_follows = *p == '/';
        if (slash_follows && n > 0 && start[n - 1] == ' ')
            --n;
        if (n == 0)
            continue;
        if (n == 1 && start[0] == '.')
            continue;
        if (n == 2 && start[0] == '.' && start[1] == '.')
        {
            if (!b.climb())
                return false;
            continue;
        }
        if (b.len > 0 && !b.ends_with_slash() && !b.put('/'))
            return false;
        if (!b.put(start, n))
            return false;
        if (slash_follows && !b.put('/'))
            return false;
    }
    return true;
}

bool normalize_path(const char* path, char* out, size_t size) noexcept
{
    if (!path)
        return false;
    const char* p = path;
    while (*p == ' ')
        ++p;
    // An absolute path needs no working directory, however long that is.
    if (*p == '/')
        return normalize_path("", path, out, size);
    char cwd[512];
    if (read_link(AT_FDCWD, "/proc/self/cwd", cwd, sizeof cwd) < 0)
        return false;
    return normalize_path(cwd, path, out, size);
}

void split_path(const char* path, s_path_split* out) noexcept
{
    if (!path || !out)
        return;
    dmp_memset(out, 0, sizeof *out);
    size_t n = dmp_strlen(path);
    if (n == 0)
        return;
    size_t last = n - 1;
    while (last > 0 && path[last] == ' ')
        --last;
    size_t i = last;
    bool found = false;
    while (i > 1)
    {
        --i;
        if (path[i] == '/')
        {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    size_t dl = i < 127 ? i : 127;
    dmp_memcpy(out->dir, path, dl);
    out->dir[dl] = 0;
    dmp_strlcpy(out->name, path + i + 1, sizeof out->name);
}

} // namespace hestordump
