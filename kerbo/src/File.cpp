#include "kerbo/File.h"

#include "kerbo/Assert.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kerbo
{

bool WriteAll(int descriptor, const void* data, std::size_t length)
{
    const auto* bytes = static_cast<const char*>(data);
    while (length > 0)
    {
        const ssize_t put = ::write(descriptor, bytes, length);
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (put == 0)
            return false;
        bytes += put;
        length -= static_cast<std::size_t>(put);
    }
    return true;
}

LinuxFile::~LinuxFile()
{
    Close();
}

bool LinuxFile::OpenWith(const std::string& path, int systemFlags)
{
    name_ = path;
    Close();
    int fd;
    do
    {
        fd = ::open(path.c_str(), systemFlags | O_CLOEXEC, static_cast<mode_t>(creationMode_));
    } while (fd == -1 && errno == EINTR);
    if (fd == -1)
        return false;
    descriptor_ = fd;
    return true;
}

bool LinuxFile::Open(const std::string& path, unsigned, OpenMode mode)
{
    if (mode != OpenMode::READ && mode != OpenMode::READWRITE)
    {
        KERBO_ASSERT(mode == IFile::OpenMode::READWRITE);
        mode = OpenMode::READWRITE;
    }
    return OpenWith(path, mode == OpenMode::READ ? O_RDONLY : O_RDWR);
}

bool LinuxFile::OpenAlways(const std::string& path, unsigned)
{
    return OpenWith(path, O_RDWR | O_CREAT);
}

bool LinuxFile::CreateAlways(const std::string& path, unsigned)
{
    return OpenWith(path, O_RDWR | O_CREAT | O_TRUNC);
}

bool LinuxFile::Read(void* buffer, std::size_t length, std::size_t* bytesRead)
{
    if (!buffer || descriptor_ == -1)
        return false;
    ssize_t got;
    do
    {
        got = ::read(descriptor_, buffer, length);
    } while (got == -1 && errno == EINTR);
    if (got < 0)
        return false;
    if (bytesRead)
        *bytesRead = static_cast<std::size_t>(got);
    return true;
}

bool LinuxFile::Write(const void* buffer, std::size_t length)
{
    if (!buffer || descriptor_ == -1)
        return false;
    // One call as a rule; a short write (a full disk, a signal) goes on with
    // the rest so a record is never left half written when room remains.
    return WriteAll(descriptor_, buffer, length);
}

bool LinuxFile::SetPosition(const std::int64_t* offset, unsigned origin, std::int64_t* newPosition)
{
    if (descriptor_ == -1 || origin > 2)
    {
        KERBO_ASSERT(false);
        return false;
    }
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    const off_t moved = ::lseek(descriptor_, offset ? static_cast<off_t>(*offset) : 0, whence[origin]);
    if (newPosition)
        *newPosition = moved;
    return true;
}

std::int64_t LinuxFile::GetPosition()
{
    if (descriptor_ == -1)
        return -1;
    return ::lseek(descriptor_, 0, SEEK_CUR);
}

bool LinuxFile::GetSize(std::uint64_t* size)
{
    struct stat status
    {
    };
    if (descriptor_ == -1 || ::fstat(descriptor_, &status) != 0)
        return false;
    if (size)
        *size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

void LinuxFile::Close()
{
    if (descriptor_ != -1)
    {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

FileStream::~FileStream()
{
    Close();
}

bool FileStream::Open_(const std::string& path, std::ios_base::openmode mode)
{
    if (m_file.is_open())
        KERBO_ASSERT(!m_file.is_open());
    name_ = path;
    m_file.open(path, mode | std::ios_base::binary);
    if (m_file.is_open() && m_file.fail())
    {
        KERBO_ASSERT(false);
        m_file.clear();
    }
    return m_file.is_open();
}

bool FileStream::Open(const std::string& path, unsigned, OpenMode mode)
{
    if (mode != OpenMode::READ && mode != OpenMode::READWRITE)
    {
        KERBO_ASSERT(mode == IFile::OpenMode::READWRITE);
        mode = OpenMode::READWRITE;
    }
    if (mode == OpenMode::READ)
        return Open_(path, std::ios_base::in);
    return Open_(path, std::ios_base::in | std::ios_base::out);
}

bool FileStream::OpenAlways(const std::string& path, unsigned)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) == 0)
        return Open_(path, std::ios_base::in | std::ios_base::out);
    return Open_(path, std::ios_base::in | std::ios_base::out | std::ios_base::trunc);
}

bool FileStream::CreateAlways(const std::string& path, unsigned)
{
    return Open_(path, std::ios_base::in | std::ios_base::out | std::ios_base::trunc);
}

bool FileStream::Read(void* buffer, std::size_t length, std::size_t* bytesRead)
{
    if (!buffer)
        return false;
    m_file.read(static_cast<char*>(buffer), static_cast<std::streamsize>(length));
    const std::size_t got = static_cast<std::size_t>(m_file.gcount());
    if (bytesRead)
        *bytesRead = got;
    if (m_file.good())
        return true;
    const bool endOfFile = m_file.eof() && m_file.fail() && !m_file.bad() && got < length;
    m_file.clear();
    if (endOfFile)
    {
        m_file.seekg(0, std::ios_base::end);
        return true;
    }
    return false;
}

bool FileStream::Write(const void* buffer, std::size_t length)
{
    if (!buffer)
        return false;
    m_file.write(static_cast<const char*>(buffer), static_cast<std::streamsize>(length));
    if (m_file.fail())
    {
        m_file.clear();
        return false;
    }
    return true;
}

bool FileStream::SetPosition(const std::int64_t* offset, unsigned origin, std::int64_t* newPosition)
{
    if (origin > 2)
    {
        KERBO_ASSERT(false);
        return false;
    }
    static const std::ios_base::seekdir dirs[] = {std::ios_base::beg, std::ios_base::cur, std::ios_base::end};
    const std::streamoff off = offset ? static_cast<std::streamoff>(*offset) : 0;
    m_file.seekg(off, dirs[origin]);
    m_file.seekp(off, dirs[origin]);
    if (newPosition)
        *newPosition = static_cast<std::int64_t>(m_file.tellg());
    return !m_file.fail();
}

std::int64_t FileStream::GetPosition()
{
    return static_cast<std::int64_t>(m_file.tellg());
}

bool FileStream::GetSize(std::uint64_t* size)
{
    const std::streampos remembered = m_file.tellg();
    m_file.seekg(0, std::ios_base::end);
    if (m_file.fail())
        return false;
    const std::streampos end = m_file.tellg();
    if (end == std::streampos(-1))
        return false;
    if (size)
        *size = static_cast<std::uint64_t>(static_cast<std::streamoff>(end));
    m_file.seekg(remembered);
    return !m_file.fail();
}

void FileStream::Close()
{
    if (m_file.is_open())
        m_file.close();
}

bool File::Open(const std::string& path, unsigned flags, IFile::OpenMode mode)
{
    if (!file_)
        file_ = std::make_unique<LinuxFile>();
    return file_->Open(path, flags, mode);
}

bool File::Read(void* buffer, std::size_t length, std::size_t* bytesRead)
{
    return file_ ? file_->Read(buffer, length, bytesRead) : false;
}

bool File::Write(const void* buffer, std::size_t length)
{
    return file_ ? file_->Write(buffer, length) : false;
}

bool File::SetPosition(const std::int64_t* offset, unsigned origin, std::int64_t* newPosition)
{
    return file_ ? file_->SetPosition(offset, origin, newPosition) : false;
}

std::int64_t File::GetPosition()
{
    return file_ ? file_->GetPosition() : -1;
}

bool File::GetSize(std::uint64_t* size)
{
    return file_ ? file_->GetSize(size) : false;
}

const std::string& File::GetName() const
{
    static const std::string empty;
    return file_ ? file_->GetName() : empty;
}

bool File::IsOpen() const
{
    return file_ && file_->IsOpen();
}

} // namespace kerbo
