// Archive writer of the crash-dump writer: packs the dump folder into one
// POSIX tar archive (ustar headers, each member preceded by a pax extended
// header that carries its full path and, for links, the link target),
// written straight into "<base>.tar" or through the outside compressor into
// "<base><suffix>".
//
// Archive layout: per member one "x" header block with its records (whole
// records, zero-padded to full blocks, the header's size field holding the
// records' length), then the ustar header, then for regular files the data
// padded to full blocks; two zero blocks end the archive.
//
// Threads: single-threaded, no state outside the arguments; buffers on the
// stack, no heap.
#pragma once

#include "BufferedIo.h"

#include <cstddef>
#include <cstdint>

#include <sys/stat.h>

namespace hestordump
{

struct compressor_t;

constexpr size_t kTarBlock = 512;

// The file status as the 64-bit stat system calls return it.
using kernel_stat_t = struct stat;

// One pax record to write: key and value.
struct ext_header_paths
{
    const char* key;
    const char* value;
};

// Writes the archive of source_dir into out_dir; true only when every member
// was written and the archive file was finished completely. With a
// compressor, its out_name receives the archive's file name.
bool tar_create(int log, const char* source_dir, const char* out_dir, const char* base_name,
                compressor_t* compressor) noexcept;

// Writes the member of source_dir itself and everything below it.
bool iterate_dir(int log, const char* source_dir, _iot_t* writer) noexcept;
bool iterate_dir(int log, int parent, const char* name, const char* member, const char* base, _iot_t* writer) noexcept;
// One directory header, one file (header, data, padding) or one link. The
// member path goes to path_buf (cut to path_len, terminated).
bool write_dir(int log, _iot_t* writer, int dirfd, const char* member, const char* name, char* path_buf,
               size_t path_len) noexcept;
bool write_file(int log, _iot_t* writer, int dirfd, const char* member, const char* name, char* path_buf,
                size_t path_len) noexcept;
bool write_link(int log, _iot_t* writer, int dirfd, const char* member, const char* name, const char* base,
                char* path_buf, size_t path_len) noexcept;
bool write_header(int log, int dirfd, const kernel_stat_t* st, _iot_t* writer, const char* member, const char* name,
                  char* path_buf, size_t path_len) noexcept;
bool write_extended_header(int log, const kernel_stat_t* st, _iot_t* writer, const char* name,
                           const ext_header_paths* records, size_t count) noexcept;

// Header fields.
void to_octal(uint64_t value, char* buf, size_t digits) noexcept;
uint32_t get_checksum(const unsigned char* header) noexcept;
void write_tar_mode(unsigned char* header, uint32_t mode) noexcept;
void write_tar_uid(unsigned char* header, uint32_t uid) noexcept;
void write_tar_gid(unsigned char* header, uint32_t gid) noexcept;
void write_tar_size(unsigned char* header, uint64_t size) noexcept;
void write_tar_mtime(unsigned char* header, uint64_t mtime) noexcept;
void write_tar_uname(unsigned char* header, uint32_t uid) noexcept;
void write_tar_group_name(unsigned char* header, uint32_t gid) noexcept;
void write_tar_checksum(unsigned char* header) noexcept;
// Mode, ids, times, names, magic, version and checksum of one header.
void write_tar_header(unsigned char* header, const kernel_stat_t* st, char type, uint64_t size) noexcept;

// Length of the record " key=value\n" with its own decimal length in front.
size_t pax_record_length(size_t text_length) noexcept;

} // namespace hestordump
