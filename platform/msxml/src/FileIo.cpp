#include "FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "win32ui/winbase_ui.h"

namespace msxml
{

namespace
{

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, answering close's errno (0 when it succeeded).
    int Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, int& error)
{
    bytes.clear();
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
    {
        error = errno;
        return false;
    }
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
    {
        error = errno;
        return false;
    }
    if (S_ISDIR(info.st_mode))
    {
        error = EISDIR;
        return false;
    }
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, int& error)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(path);
    std::string temporary;
    int fd = -1;
    // A short name of our own, so that the temporary fits wherever the
    // final name fits.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        char name[64];
        std::snprintf(name, sizeof name, "/.msxml-%x-%x.tmp", static_cast<unsigned>(::getpid()), counter++);
        temporary = folder + name;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        error = errno;
        return false;
    }
    Descriptor file(fd);
    const auto fail = [&](int code)
    {
        error = code;
        ::unlink(temporary.c_str());
        return false;
    };
    struct stat old;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(file.get(), old.st_mode & 07777);
    std::size_t written = 0;
    while (written < bytes.size())
    {
        const ssize_t put = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        written += static_cast<std::size_t>(put);
    }
    if (::fsync(file.get()) != 0)
        return fail(errno);
    if (const int closeError = file.Close())
        return fail(closeError);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno);
    return true;
}

HRESULT FileErrorCode(int error, bool reading)
{
    switch (error)
    {
    case ENOENT:
        return HRESULT_FROM_WIN32(reading ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    case ENOTDIR:
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    case ENAMETOOLONG:
        return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    case ENOMEM:
        return E_OUTOFMEMORY;
    default:
        return E_FAIL;
    }
}

} // namespace msxml
