// Directory listing shared by the archive writer and the tree removal.
#pragma once

#include "RawSyscall.h"

#include <cstdint>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace hestordump
{

struct kernel_dirent64
{
    uint64_t d_ino;
    int64_t d_off;
    uint16_t d_reclen;
    uint8_t d_type;
    char d_name[1];
};

template <typename F>
int for_each_entry(int dirfd, F&& f) noexcept
{
    alignas(8) char batch[4096];
    for (;;)
    {
        long n = sys::retry([&] { return sys::call3(SYS_getdents64, dirfd, sys::arg(batch), (long)sizeof batch); });
        if (n < 0)
            return -1;
        if (n == 0)
            return 0;
        for (long off = 0; off < n;)
        {
            const kernel_dirent64* d = reinterpret_cast<const kernel_dirent64*>(batch + off);
            off += d->d_reclen;
            if (d->d_ino == 0)
                continue;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == 0 || name[1] == '.'))
                continue;
            unsigned type = d->d_type;
            if (type == DT_UNKNOWN)
            {
                struct stat st;
                if (sys::call4(SYS_newfstatat, dirfd, sys::arg(name), sys::arg(&st), AT_SYMLINK_NOFOLLOW) == 0)
                    type = S_ISDIR(st.st_mode)   ? DT_DIR
                           : S_ISREG(st.st_mode) ? DT_REG
                           : S_ISLNK(st.st_mode) ? DT_LNK
                                                 : DT_UNKNOWN;
            }
            if (!f(name, type))
                return 1;
        }
    }
}

} // namespace hestordump
