#include "TarWriter.h"

#include "Accounts.h"
#include "Compressor.h"
#include "DumpTree.h"
#include "PathSplit.h"
#include "RawSyscall.h"
#include "Runtime.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>

namespace hestordump
{

namespace
{

// Offsets of the ustar header fields.
constexpr size_t kName = 0, kMode = 100, kUid = 108, kGid = 116, kSize = 124, kMtime = 136;
constexpr size_t kChksum = 148, kType = 156, kMagic = 257, kVersion = 263, kUname = 265, kGname = 297;
// Largest size the 11 octal digits of the size field hold.
constexpr uint64_t kMaxOctalSize = 8589934591ULL;
// Room for the pax records of one member (two paths of at most 511
// characters and a size).
constexpr size_t kRecordsRoom = 2048;

const unsigned char kZeroBlock[kTarBlock] = {};

size_t digits_of(uint64_t v) noexcept
{
    size_t n = 1;
    while (v >= 10)
    {
        v /= 10;
        ++n;
    }
    return n;
}

bool put_padding(_iot_t* w, uint64_t size) noexcept
{
    size_t rest = (size_t)(size % kTarBlock);
    if (rest == 0)
        return true;
    return io_write(w, kZeroBlock, kTarBlock - rest, false);
}

long fstat_fd(int fd, kernel_stat_t* st) noexcept
{
    return sys::retry([&] { return sys::call2(SYS_fstat, fd, sys::arg(st)); });
}

} // namespace

// ------------------------------------------------------------------ fields

void to_octal(uint64_t value, char* buf, size_t digits) noexcept
{
    for (size_t i = digits; i > 0; --i)
    {
        buf[i - 1] = (char)('0' + (value & 7));
        value >>= 3;
    }
}

uint32_t get_checksum(const unsigned char* header) noexcept
{
    uint32_t sum = 0;
    for (size_t i = 0; i < kTarBlock; ++i)
        sum += header[i];
    return sum;
}

void write_tar_mode(unsigned char* header, uint32_t mode) noexcept
{
    to_octal(mode & 07777, reinterpret_cast<char*>(header + kMode), 7);
    header[kMode + 7] = 0;
}

void write_tar_uid(unsigned char* header, uint32_t uid) noexcept
{
    to_octal(uid, reinterpret_cast<char*>(header + kUid), 7);
    header[kUid + 7] = 0;
}

void write_tar_gid(unsigned char* header, uint32_t gid) noexcept
{
    to_octal(gid, reinterpret_cast<char*>(header + kGid), 7);
    header[kGid + 7] = 0;
}

void write_tar_size(unsigned char* header, uint64_t size) noexcept
{
    to_octal(size, reinterpret_cast<char*>(header + kSize), 11);
    header[kSize + 11] = 0;
}

void write_tar_mtime(unsigned char* header, uint64_t mtime) noexcept
{
    to_octal(mtime, reinterpret_cast<char*>(header + kMtime), 11);
    header[kMtime + 11] = 0;
}

void write_tar_uname(unsigned char* header, uint32_t uid) noexcept
{
    dmp_memset(header + kUname, 0, 32);
    char name[32];
    if (local_getuser(uid, name, sizeof name))
        dmp_strlcpy(reinterpret_cast<char*>(header + kUname), name, 32);
}

void write_tar_group_name(unsigned char* header, uint32_t gid) noexcept
{
    dmp_memset(header + kGname, 0, 32);
    char name[32];
    if (local_getgroup(gid, name, sizeof name))
        dmp_strlcpy(reinterpret_cast<char*>(header + kGname), name, 32);
}

void write_tar_checksum(unsigned char* header) noexcept
{
    dmp_memset(header + kChksum, ' ', 8);
    uint32_t sum = get_checksum(header);
    to_octal(sum, reinterpret_cast<char*>(header + kChksum), 6);
    header[kChksum + 6] = 0;
    header[kChksum + 7] = ' ';
}

void write_tar_header(unsigned char* header, const kernel_stat_t* st, char type, uint64_t size) noexcept
{
    write_tar_mode(header, st->st_mode);
    write_tar_uid(header, st->st_uid);
    write_tar_gid(header, st->st_gid);
    write_tar_size(header, size);
    write_tar_mtime(header, (uint64_t)st->st_mtime);
    header[kType] = (unsigned char)type;
    dmp_memcpy(header + kMagic, "ustar", 6);
    header[kVersion] = '0';
    header[kVersion + 1] = '0';
    write_tar_uname(header, st->st_uid);
    write_tar_group_name(header, st->st_gid);
}

size_t pax_record_length(size_t text_length) noexcept
{
    return text_length + digits_of(text_length + digits_of(text_length));
}

// ------------------------------------------------------------------ members

bool write_extended_header(int log, const kernel_stat_t* st, _iot_t* writer, const char* name,
                           const ext_header_paths* records, size_t count) noexcept
{
    if (!writer || !name || !st)
        return false;
    if (count == 0)
        return true;
    char text[kRecordsRoom];
    size_t used = 0;
    for (size_t i = 0; i < count; ++i)
    {
        char record[kRecordsRoom];
        size_t len = local_sprintf(record, sizeof record, " %s=%s\n", records[i].key, records[i].value);
        size_t total = pax_record_length(len);
        if (used + total + 1 > sizeof text)
            return false;
        used += local_sprintf(text + used, sizeof text - used, "%ld%s", (long)total, record);
    }
    unsigned char header[kTarBlock] = {};
    char xname[160];
    char entry[128];
    dmp_strlcpy(entry, name, sizeof entry);
    size_t xlen = local_sprintf(xname, sizeof xname, "./PaxHeaders/%s", entry);
    if (xlen < 99)
        dmp_memcpy(header + kName, xname, xlen);
    // The size field holds the records' own length, as every reader expects.
    write_tar_header(header, st, 'x', used);
    write_tar_checksum(header);
    if (!io_write(writer, header, sizeof header, false))
    {
        event(log, "Can't write pax header for %s name. Error %d", name, errno);
        return false;
    }
    if (!io_write(writer, text, used, false))
    {
        event(log, "Can't write pax header string for %s name. Error %d", name, errno);
        return false;
    }
    if (!put_padding(writer, used))
    {
        event(log, "Can't write pax header pading for %s name. Error %d", name, errno);
        return false;
    }
    return true;
}

bool write_header(int log, int dirfd, const kernel_stat_t* st, _iot_t* writer, const char* member, const char* name,
                  char* path_buf, size_t path_len) noexcept
{
    if (!writer || !name || !st || dirfd < 0)
        return false;
    unsigned char header[kTarBlock] = {};
    char path[512];
    if (member)
    {
        if (!normalize_path(member, name, path, sizeof path))
            return false;
    }
    else
    {
        dmp_strlcpy(path, name, sizeof path);
    }
    char type;
    uint64_t size = 0;
    char target[512];
    char size_text[32];
    ext_header_paths records[3];
    size_t count = 0;
    if (S_ISDIR(st->st_mode))
    {
        type = '5';
        size_t n = dmp_strlen(path);
        if (n <= 509 && (n == 0 || path[n - 1] != '/'))
        {
            path[n] = '/';
            path[n + 1] = 0;
        }
        records[count++] = {"path", path};
    }
    else if (S_ISREG(st->st_mode))
    {
        type = '0';
        size = (uint64_t)st->st_size;
        records[count++] = {"path", path};
        if (size > kMaxOctalSize)
        {
            // Beyond the header's 11 digits the size travels as a record.
            local_sprintf(size_text, sizeof size_text, "%ld", (long)size);
            records[count++] = {"size", size_text};
        }
    }
    else if (S_ISLNK(st->st_mode))
    {
        type = '2';
        if (read_link(dirfd, name, target, sizeof target) < 0)
            return false;
        records[count++] = {"path", path};
        records[count++] = {"linkpath", target};
    }
    else
    {
        return false;
    }
    if (!write_extended_header(log, st, writer, name, records, count))
    {
        event(log, "Can't write pax header. Exit");
        return false;
    }
    size_t plen = dmp_strlen(path);
    if (plen < 99)
        dmp_memcpy(header + kName, path, plen);
    write_tar_header(header, st, type, size);
    write_tar_checksum(header);
    if (path_buf && path_len)
        dmp_strlcpy(path_buf, path, path_len);
    return io_write(writer, header, sizeof header, false);
}

bool write_dir(int log, _iot_t* writer, int dirfd, const char* member, const char* name, char* path_buf,
               size_t path_len) noexcept
{
    if (!writer || !name || dirfd < 0)
        return false;
    doorman_u fd(local_fopenat(dirfd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (fd.get() < 0)
    {
        event(log, "Can't open directory '%s'. Error %d", name, errno);
        return false;
    }
    kernel_stat_t st;
    if (fstat_fd(fd.get(), &st) < 0)
    {
        event(log, "Can't get fstat for %s", name);
        return false;
    }
    if (!write_header(log, dirfd, &st, writer, member, name, path_buf, path_len))
    {
        event(log, "Can't write '%s' directory header. Error %d", name, errno);
        return false;
    }
    return true;
}

bool write_file(int log, _iot_t* writer, int dirfd, const char* member, const char* name, char* path_buf,
                size_t path_len) noexcept
{
    if (!writer || !name || dirfd < 0)
        return false;
    doorman_u fd(local_fopenat(dirfd, name, O_RDONLY | O_CLOEXEC, 0));
    if (fd.get() < 0)
    {
        event(log, "Can't open file '%s'. Error %d", name, errno);
        return false;
    }
    kernel_stat_t st;
    long sr = fstat_fd(fd.get(), &st);
    if (sr < 0)
    {
        event(log, "Can't get fstat for %s. Error %d", name, (int)-sr);
        return false;
    }
    if (!write_header(log, dirfd, &st, writer, member, name, path_buf, path_len))
    {
        event(log, "Can't write file '%s' header. Error %d", name, errno);
        return false;
    }
    uint64_t size = (uint64_t)st.st_size;
    if (size == 0)
        return true;
    size_t len = (size_t)((size + page_size() - 1) & ~(uint64_t)(page_size() - 1));
    long m = sys::call6(SYS_mmap, 0, (long)len, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (m < 0 && m > -4096)
    {
        errno = (int)-m;
        errvent(log, "File name map '%s' not opened", name);
        // The header already promised the data: the archive cannot be
        // completed.
        event(log, "Can't write file '%s' body. Error %d", name, (int)-m);
        return false;
    }
    void* map = reinterpret_cast<void*>(m);
    bool ok = io_write(writer, map, (size_t)size, false);
    local_free(map, len);
    if (!ok)
    {
        event(log, "Can't write file '%s' body. Error %d", name, errno);
        return false;
    }
    if (!put_padding(writer, size))
    {
        event(log, "Can't write file '%s' body padding. Error %d", name, errno);
        return false;
    }
    return true;
}

bool write_link(int log, _iot_t* writer, int dirfd, const char* member, const char* name, const char* base,
                char* path_buf, size_t path_len) noexcept
{
    if (!writer || !name || !base || dirfd < 0)
        return false;
    char member_path[512];
    if (member)
    {
        if (!normalize_path(member, name, member_path, sizeof member_path))
            return false;
    }
    else
    {
        dmp_strlcpy(member_path, name, sizeof member_path);
    }
    char disk_path[512];
    if (!normalize_path(base, member_path, disk_path, sizeof disk_path))
        return false;
    kernel_stat_t st;
    long r = sys::call4(SYS_newfstatat, AT_FDCWD, sys::arg(disk_path), sys::arg(&st), AT_SYMLINK_NOFOLLOW);
    if (r < 0)
    {
        event(log, "Can't get lstat for %s (%s:%s). Error %d", name, disk_path, base, (int)-r);
        return false;
    }
    if (!write_header(log, dirfd, &st, writer, member, name, path_buf, path_len))
    {
        event(log, "Can't write '%s' link header. Error %d", name, errno);
        return false;
    }
    return true;
}

bool iterate_dir(int log, int parent, const char* name, const char* member, const char* base, _iot_t* writer) noexcept
{
    if (!writer || !name || !member || !base)
        return false;
    int fd = parent >= 0 ? local_fopenat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0)
                         : local_fopen(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
    {
        if (parent >= 0)
            event(log, "Can't open relative directory '%s'. Error %d", name, errno);
        else
            event(log, "Can't open directory '%s'. Error %d", name, errno);
        return false;
    }
    doorman_u dir(fd);
    bool ok = true;
    int walked = for_each_entry(dir.get(),
                                [&](const char* entry, unsigned type)
                                {
                                    event(log, "Check '%s'", entry);
                                    // A member path is handed back in full, so that the entries below a
                                    // long directory path keep theirs.
                                    char path[512];
                                    if (type == DT_DIR)
                                    {
                                        ok = write_dir(log, writer, dir.get(), member, entry, path, sizeof path) &&
                                             iterate_dir(log, dir.get(), entry, path, base, writer);
                                    }
                                    else if (type == DT_REG)
                                    {
                                        ok = write_file(log, writer, dir.get(), member, entry, path, sizeof path);
                                    }
                                    else if (type == DT_LNK)
                                    {
                                        ok = write_link(log, writer, dir.get(), member, entry, base, path, sizeof path);
                                    }
                                    return ok;
                                });
    if (walked < 0)
    {
        event(log, "Can't get directory '%s' information", name);
        return false;
    }
    return ok;
}

bool iterate_dir(int log, const char* source_dir, _iot_t* writer) noexcept
{
    if (!source_dir || !writer)
        return false;
    s_path_split parts;
    split_path(source_dir, &parts);
    doorman_u parent(local_fopen(parts.dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (parent.get() < 0)
    {
        event(log, "Can't open directory '%s'. Error %d", source_dir, errno);
        return false;
    }
    char member[512];
    if (!write_dir(log, writer, parent.get(), nullptr, parts.name, member, sizeof member))
    {
        event(log, "Can't write initial header for '%s'. Error %d", source_dir, errno);
        return false;
    }
    return iterate_dir(log, parent.get(), parts.name, member, parts.dir, writer);
}

bool tar_create(int log, const char* source_dir, const char* out_dir, const char* base_name,
                compressor_t* compressor) noexcept
{
    if (!source_dir || !*source_dir || !out_dir || !*out_dir || !base_name)
        return false;
    _iot_t writer;
    io_prepare(&writer);
    char file_name[512];
    bool compressed = false;
    if (compressor)
    {
        if (init_compressor(compressor, &writer.comp))
        {
            compressed = true;
            local_sprintf(file_name, sizeof file_name, "%s%s", base_name, compressor->suffix);
            dmp_strlcpy(compressor->out_name, file_name, sizeof compressor->out_name);
        }
        else
        {
            event(log, "Finding available compressor failed. Make uncompressed dump file");
        }
    }
    if (!compressed)
        local_sprintf(file_name, sizeof file_name, "%s.tar", base_name);
    event(log, "Create tar file '%s' for '%s' in '%s'", file_name, source_dir, out_dir);

    // Whatever happens below, the descriptors go and a started compressor is
    // collected.
    auto release = [&]
    {
        local_fclose(writer.comp.wfd);
        writer.comp.wfd = -1;
        local_fclose(writer.comp.rfd);
        writer.comp.rfd = -1;
        if (writer.comp.pid > 0)
            (void)reap_compressor(writer.comp.pid);
        writer.comp.pid = -1;
        writer.comp.active = 0;
        io_close(&writer);
    };

    char full[256];
    if (!normalize_path(out_dir, file_name, full, sizeof full))
    {
        event(log, "Can't create output dump file '%s'. Error %d", file_name, ENAMETOOLONG);
        release();
        return false;
    }
    if (!io_init(log, &writer, full, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600))
    {
        event(log, "Can't create output dump file '%s'. Error %d", full, errno);
        release();
        return false;
    }
    bool ok = iterate_dir(log, source_dir, &writer);
    if (!ok)
        event(log, "Can't fill output dump file %s", full);
    // Two zero blocks mark the end, so a cut archive cannot pass for a
    // complete one.
    if (ok && !(io_write(&writer, kZeroBlock, kTarBlock, false) && io_write(&writer, kZeroBlock, kTarBlock, false)))
        ok = false;
    if (!io_finish(&writer))
    {
        event(log, "Can't finalize io routine");
        ok = false;
    }
    release();
    if (!ok)
    {
        // Never leave a half-written archive behind: the dump folder with the
        // core file stays for the one who looks at the failure.
        (void)sys::call3(SYS_unlinkat, AT_FDCWD, sys::arg(full), 0);
        if (compressor)
            compressor->out_name[0] = 0;
    }
    return ok;
}

} // namespace hestordump
