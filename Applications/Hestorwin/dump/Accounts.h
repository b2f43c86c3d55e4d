// User and group names of numeric ids for the archive's member headers,
// read from the account files directly: the system library's account
// functions may take locks or load modules, which a damaged process must not.
#pragma once

#include <cstddef>

namespace hestordump
{

// True and the name of the id in buf (cut to size - 1, terminated); false
// (buf untouched) when the id is not in the file or the file cannot be read.
// The first matching line wins.
bool local_getuser(long id, char* buf, size_t size) noexcept;
bool local_getgroup(long id, char* buf, size_t size) noexcept;
// The same over any file of the passwd or group format.
bool local_getname(const char* file, long id, char* buf, size_t size) noexcept;

} // namespace hestordump
