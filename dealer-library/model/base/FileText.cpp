#include "FileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace DL
{

namespace
{
// The first buffer of a file whose size is not known beforehand.
constexpr std::size_t kUnknownSizeStep = 64 * 1024;

class FileHandle
{
public:
    explicit FileHandle(int fd) noexcept : m_fd(fd) {}
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const noexcept { return m_fd; }

private:
    int m_fd;
};
} // namespace

bool ReadFileText(const char* path, std::string& text)
{
    text.clear();
    if (path == nullptr)
        return false;
    const FileHandle file(::open(path, O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return false;
    struct stat status = {};
    std::size_t size = kUnknownSizeStep;
    if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        // One byte more than the file holds, so the read that finds its end
        // needs no second buffer.
        size = static_cast<std::size_t>(status.st_size) + 1;
    text.resize(size);
    std::size_t got = 0;
    for (;;)
    {
        if (got == text.size())
            // The file grew, or its size was not known.
            text.resize(text.size() * 2);
        const ssize_t n = ::read(file.get(), text.data() + got, text.size() - got);
        if (n > 0)
        {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        text.clear();
        text.shrink_to_fit();
        return false;
    }
    text.resize(got);
    return true;
}

} // namespace DL
