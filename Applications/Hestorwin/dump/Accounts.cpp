#include "Accounts.h"

#include "BufferedIo.h"
#include "Runtime.h"

#include <fcntl.h>

namespace hestordump
{

namespace
{

// Reads one ':'-separated field of the line at *offset; false when none is
// left. An empty field is read as empty text.
bool next_field(const char* line, size_t len, size_t* offset, char* field, size_t size) noexcept
{
    if (*offset >= len)
        return false;
    long r = read_word(line + *offset, len - *offset, field, size, ':', false);
    if (r < 0)
        return false;
    if (r == 0)
    {
        if (line[*offset] != ':')
            return false;
        field[0] = 0;
        *offset += 1;
        return true;
    }
    // A cut field: skip to the next separator so the following fields stay
    // in place.
    size_t i = *offset;
    while (i < len && line[i] != ':')
        ++i;
    *offset = i < len ? i + 1 : len;
    return true;
}

bool parse_id(const char* text, long* id) noexcept
{
    bool digits = false;
    *id = (long)read_decimal(text, &digits);
    return digits;
}

} // namespace

bool local_getname(const char* file, long id, char* buf, size_t size) noexcept
{
    if (!file || !buf || size == 0)
        return false;
    _iot_t reader;
    io_prepare(&reader);
    if (!io_init(&reader, file, O_RDONLY | O_CLOEXEC, 0))
        return false;
    doorman_u guard(reader.fd);
    for (;;)
    {
        char line[256];
        long n = io_read_line(&reader, line, sizeof line);
        if (n <= 0)
            return false;
        size_t len = dmp_strlen(line);
        size_t offset = 0;
        char name[32], secret[32], number[32];
        if (!next_field(line, len, &offset, name, sizeof name) ||
            !next_field(line, len, &offset, secret, sizeof secret) ||
            !next_field(line, len, &offset, number, sizeof number))
            return false;
        long value = 0;
        if (parse_id(number, &value) && value == id)
        {
            dmp_strlcpy(buf, name, size);
            buf[size - 1] = 0;
            return true;
        }
    }
}

bool local_getuser(long id, char* buf, size_t size) noexcept
{
    return local_getname("/etc/passwd", id, buf, size);
}

bool local_getgroup(long id, char* buf, size_t size) noexcept
{
    return local_getname("/etc/group", id, buf, size);
}

} // namespace hestordump
