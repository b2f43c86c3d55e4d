// The receiving end of the events library's notices: every accepted record
// is appended to the recording file in one write.
//
// The crash handler calls SendInfo from inside a signal handler, so this
// file keeps to what is safe there: no allocation, no lock, no stdio; only
// getenv (a read of the environment) and open, write and close.
#include "zuvodadozid/zuvodadozid.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{

// Records the library accepts: type and exact size.
long RecordSize(int32_t type)
{
    switch (type)
    {
    case ZUVODADOZID_TYPE_MESSAGE:
        return ZUVODADOZID_MESSAGE_SIZE;
    case ZUVODADOZID_TYPE_ERROR_NOTICE:
        return ZUVODADOZID_ERROR_NOTICE_SIZE;
    default:
        return -1;
    }
}

void PutLe32(unsigned char* out, uint32_t value)
{
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
    out[2] = static_cast<unsigned char>(value >> 16);
    out[3] = static_cast<unsigned char>(value >> 24);
}

// Keeps the caller's errno: a signal handler that calls us must not change
// what the interrupted code sees.
class ErrnoKeeper
{
public:
    ErrnoKeeper() : saved_(errno) {}
    ~ErrnoKeeper() { errno = saved_; }

private:
    int saved_;
};

int32_t Record(int32_t source, int32_t type, const void* record)
{
    const long size = RecordSize(type);
    if (size < 0 || record == nullptr)
    {
        return ZUVODADOZID_REFUSED;
    }
    const char* path = std::getenv(ZUVODADOZID_RECORD_ENV);
    if (path == nullptr || *path == '\0')
    {
        return ZUVODADOZID_NOT_RECORDING;
    }

    // Header and record leave in one write, so that appends of concurrent
    // callers cannot interleave inside an entry.
    unsigned char entry[ZUVODADOZID_ENTRY_HEADER_SIZE + ZUVODADOZID_ERROR_NOTICE_SIZE];
    std::memcpy(entry, ZUVODADOZID_ENTRY_MAGIC, 4);
    PutLe32(entry + 4, static_cast<uint32_t>(source));
    PutLe32(entry + 8, static_cast<uint32_t>(type));
    PutLe32(entry + 12, static_cast<uint32_t>(size));
    std::memcpy(entry + ZUVODADOZID_ENTRY_HEADER_SIZE, record, static_cast<std::size_t>(size));
    const std::size_t total = ZUVODADOZID_ENTRY_HEADER_SIZE + static_cast<std::size_t>(size);

    int fd;
    do
    {
        fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0640);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        return ZUVODADOZID_WRITE_FAILED;
    }
    ssize_t written;
    do
    {
        written = write(fd, entry, total);
    } while (written < 0 && errno == EINTR);
    close(fd);
    return written == static_cast<ssize_t>(total) ? ZUVODADOZID_RECORDED : ZUVODADOZID_WRITE_FAILED;
}

} // namespace

extern "C" ZUVODADOZID_EXPORT int32_t SendInfo(int32_t source, int32_t type, const void* record)
{
    ErrnoKeeper keeper;
    return Record(source, type, record);
}
