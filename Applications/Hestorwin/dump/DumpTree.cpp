#include "DumpTree.h"

#include "PathSplit.h"
#include "RawSyscall.h"
#include "Runtime.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace hestordump
{

namespace
{

// Longest chain of links followed before the path counts as a loop.
constexpr int kMaxLinkDepth = 40;

bool lstat_path(const char* path, struct stat* st) noexcept
{
    long r = sys::call4(SYS_newfstatat, AT_FDCWD, sys::arg(path), sys::arg(st), AT_SYMLINK_NOFOLLOW);
    if (r < 0)
    {
        errno = (int)-r;
        return false;
    }
    return true;
}

bool make_link(const char* text, const char* location) noexcept
{
    long r = sys::call3(SYS_symlinkat, sys::arg(text), AT_FDCWD, sys::arg(location));
    if (r < 0)
    {
        errno = (int)-r;
        return false;
    }
    return true;
}

const char* skip_root(const char* path) noexcept
{
    return path[0] == '/' ? path + 1 : path;
}

} // namespace

bool io_make_tree(int log, const char* root, const char* path) noexcept
{
    if (!root || !path)
        return false;
    char r[512], p[512];
    dmp_strlcpy(r, root, sizeof r);
    dmp_strlcpy(p, path, sizeof p);
    event(log, "Dst dir '%s' tree '%s'", r, p);
    char dir[512];
    dmp_strlcpy(dir, r, sizeof dir);
    const char* s = p;
    while (*s)
    {
        if (*s == '/')
        {
            ++s;
            continue;
        }
        const char* start = s;
        while (*s && *s != '/')
            ++s;
        char component[512];
        size_t n = (size_t)(s - start);
        dmp_memcpy(component, start, n);
        component[n] = 0;
        char next[512];
        local_sprintf(next, sizeof next, "%s/%s", dir, component);
        dmp_strlcpy(dir, next, sizeof dir);
        if (local_mkdir(dir, kDumpDirMode) != 0 && errno != EEXIST)
        {
            event(log, "Create directory '%s' to store dump libraries failed. Error %d", dir, errno);
            return false;
        }
    }
    return true;
}

bool io_copy_file(int log, const char* source, const char* root) noexcept
{
    if (!source || !*source || !root || !*root)
        return false;
    doorman_u src(local_fopen(source, O_RDONLY | O_CLOEXEC, 0));
    if (src.get() < 0)
    {
        errvent(log, "Source file '%s' not opened", source);
        return false;
    }
    char folder[512];
    dmp_strlcpy(folder, source, sizeof folder);
    char* slash = nullptr;
    for (char* q = folder; *q; ++q)
        if (*q == '/')
            slash = q;
    if (slash)
    {
        *slash = 0;
        if (!io_make_tree(log, root, folder))
            return false;
    }
    char dest[512];
    local_sprintf(dest, sizeof dest, "%s/%s", root, skip_root(source));
    doorman_u dst(local_fopen(dest, O_WRONLY | O_CREAT | O_TRUNC | O_SYNC | O_CLOEXEC, 0600));
    if (dst.get() < 0)
    {
        errvent(log, "Destination file '%s' not opened", dest);
        return false;
    }
    struct stat st;
    long sr = sys::call2(SYS_stat, sys::arg(source), sys::arg(&st));
    if (sr < 0)
    {
        errno = (int)-sr;
        errvent(log, "File name stat '%s' not opened", source);
        return false;
    }
    size_t size = (size_t)st.st_size;
    long wrote = 0;
    int err = 0;
    if (size > 0)
    {
        size_t len = (size + page_size() - 1) & ~(page_size() - 1);
        long m = sys::call6(SYS_mmap, 0, (long)len, PROT_READ, MAP_PRIVATE, src.get(), 0);
        void* map = nullptr;
        if (m < 0 && m > -4096)
        {
            errno = (int)-m;
            err = (int)-m;
            errvent(log, "File name map '%s' not opened", source);
            wrote = -1;
        }
        else
        {
            map = reinterpret_cast<void*>(m);
            wrote = local_write(dst.get(), map, size, &err);
            local_free(map, len);
        }
        if (wrote != 0)
            event(log, "Copy to '%s'. Size to write %ld, wrote size %ld, error; %d", dest, (long)size, wrote, err);
    }
    if (wrote != (long)size)
    {
        // A cut copy would mislead the debugger more than a missing one.
        dst.reset();
        (void)sys::call3(SYS_unlinkat, AT_FDCWD, sys::arg(dest), 0);
        return false;
    }
    return true;
}

bool io_get_target(int log, const char* path, char* buf, size_t size) noexcept
{
    if (!path || !buf || size == 0)
        return false;
    char current[256];
    dmp_strlcpy(current, path, sizeof current);
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth)
    {
        event(log, "Start check solib '%s'", current);
        struct stat st;
        if (!lstat_path(current, &st))
            return false;
        if (!S_ISLNK(st.st_mode))
        {
            dmp_strlcpy(buf, current, size);
            return true;
        }
        event(log, "Is link. Resolve path");
        char target[256];
        if (read_link(AT_FDCWD, current, target, sizeof target) < 0)
            return false;
        event(log, "Resolved path is '%s'", target);
        s_path_split parts;
        split_path(current, &parts);
        char next[256];
        if (!normalize_path(parts.dir, target, next, sizeof next))
            return false;
        dmp_strlcpy(current, next, sizeof current);
    }
    return false;
}

bool io_put_symlinks(int log, const char* root, const _so_link_list* loaded, const _so_link_list* elf) noexcept
{
    if (!root || !loaded || !elf)
        return false;
    char cwd[256];
    long r = read_link(AT_FDCWD, "/proc/self/cwd", cwd, sizeof cwd);
    if (r < 0)
        cwd[0] = 0;
    event(log, "Current work directory is '%s'", cwd);
    for (uint32_t i = 0; i < loaded->count && i < 128; ++i)
    {
        const char* entry_path = loaded->entries[i].path;
        event(log, "So library is '%s'", entry_path);
        char entry[256];
        if (!normalize_path(cwd, entry_path, entry, sizeof entry))
        {
            event(log, "Can't normalize path '%s' for symlink. Skip", entry_path);
            continue;
        }
        char target[256];
        if (!io_get_target(log, entry, target, sizeof target))
            continue;
        if (dmp_strcmp(target, entry) == 0)
        {
            event(log, "Assume that the '%s' is real. Check one", entry);
            char copy[512];
            local_sprintf(copy, sizeof copy, "%s/%s", root, skip_root(entry));
            int fd = local_fopen(copy, O_RDONLY | O_CLOEXEC, 0);
            if (fd >= 0)
            {
                local_fclose(fd);
                event(log, "'%s' is real. Skip symlink creation", entry);
                continue;
            }
            event(log, "'%s' is not real. Try to make the symlink", entry);
        }
        s_path_split entry_parts;
        split_path(entry, &entry_parts);
        (void)io_make_tree(log, root, entry_parts.dir);
        s_path_split target_parts;
        split_path(target, &target_parts);
        const so_link_entry* found = nullptr;
        for (uint32_t k = 0; k < elf->count && k < 128; ++k)
        {
            if (dmp_strcmp(elf->entries[k].name, target_parts.name) == 0)
            {
                found = &elf->entries[k];
                break;
            }
        }
        if (!found)
        {
            event(log, "Can't find target '%s' (%s) for symlink '%s'", target_parts.name, target, entry);
            continue;
        }
        event(log, "Found target '%s' (%s) for symlink '%s' is '%s'", target_parts.name, target, entry, found->path);
        int slashes = 0;
        for (const char* q = entry; *q; ++q)
            if (*q == '/')
                ++slashes;
        char location[256];
        if (!normalize_path(root, skip_root(entry), location, sizeof location))
            continue;
        char climb[256];
        if (slashes <= 1)
        {
            dmp_strlcpy(climb, ".", sizeof climb);
        }
        else
        {
            dmp_strlcpy(climb, "..", sizeof climb);
            for (int k = 0; k < slashes - 2; ++k)
            {
                char more[256];
                local_sprintf(more, sizeof more, "%s/..", climb);
                dmp_strlcpy(climb, more, sizeof climb);
            }
        }
        char text[256];
        local_sprintf(text, sizeof text, "%s%s", climb, found->path);
        event(log, "Create symlink. Target='%s' symlink='%s'", location, text);
        if (!make_link(text, location))
            event(log, "Can't create symlink. Error %d", errno);
    }
    return true;
}

bool io_make_link_target_bin(int log, const char* root, const _so_link_list* elf) noexcept
{
    if (!root || !elf || !*root || elf->count == 0)
        return false;
    const char* program = elf->entries[0].path;
    event(log, "Create link for target binary '%s'", program);
    char text[256];
    local_sprintf(text, sizeof text, ".%s", program);
    s_path_split parts;
    split_path(program, &parts);
    char location[512];
    if (!normalize_path(root, parts.name, location, sizeof location))
        return false;
    event(log, "Create target symlink. Target='%s' symlink='%s'", location, text);
    if (!make_link(text, location))
        event(log, "Can't create target symlink. Error %d", errno);
    return true;
}

bool remove_directory(int log, int parent, const char* name) noexcept
{
    int fd = local_fopenat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
    {
        event(log, "Can't open relative directory '%s'. Error %d", name, errno);
        return false;
    }
    bool ok = true;
    {
        doorman_u dir(fd);
        int walked = for_each_entry(dir.get(),
                                    [&](const char* entry, unsigned type)
                                    {
                                        event(log, "Check del '%s'", entry);
                                        if (type == DT_DIR)
                                            ok = remove_directory(log, dir.get(), entry);
                                        else
                                        {
                                            long r = sys::call3(SYS_unlinkat, dir.get(), sys::arg(entry), 0);
                                            ok = r == 0;
                                            if (!ok)
                                                event(log, "Can't delete file '%s'. Error %d", entry, (int)-r);
                                        }
                                        return ok;
                                    });
        if (walked < 0)
        {
            event(log, "Can't get directory '%s' information", name);
            return false;
        }
    }
    long r = sys::call3(SYS_unlinkat, parent, sys::arg(name), AT_REMOVEDIR);
    if (r < 0)
    {
        event(log, "Can't delete directory '%s'. Error %d", name, (int)-r);
        return false;
    }
    return ok;
}

bool remove_directory(int log, const char* path) noexcept
{
    if (!path || !*path)
        return false;
    s_path_split parts;
    split_path(path, &parts);
    doorman_u parent(local_fopen(parts.dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (parent.get() < 0)
    {
        event(log, "Can't open directory '%s'. Error %d", parts.dir, errno);
        return false;
    }
    bool ok = remove_directory(log, parent.get(), parts.name);
    if (!ok)
        event(log, "Can't remove directory '%s'. Error %d", path, errno);
    return ok;
}

} // namespace hestordump
