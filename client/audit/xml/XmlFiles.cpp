#include "XmlFiles.h"

#include "Win32Linux.h"
#include "win32ui/winbase_ui.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Library
{
namespace Xml
{

namespace
{

bool IsFolder(const std::string& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

bool CreateFolderPath(const std::string& folder, unsigned mode)
{
    if (folder.empty())
        return false;
    // Each level in turn from the top, so that the missing ones are made
    // with the mode; one made meanwhile by someone else is as good.
    std::size_t next = folder.find_first_not_of('/');
    while (next != std::string::npos)
    {
        const std::size_t end = folder.find('/', next);
        const std::string level = folder.substr(0, end);
        if (::mkdir(level.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return false;
        next = end == std::string::npos ? std::string::npos : folder.find_first_not_of('/', end);
    }
    return IsFolder(folder);
}

Buffer::~Buffer() = default;

XmlWindowsFileBuffer::XmlWindowsFileBuffer(const std::string& path) : m_file(INVALID_HANDLE_VALUE)
{
    // Another reader may have the file open as well; nobody here writes
    // into it (a save replaces the file), so the view stays as it was read.
    m_file = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return;
    struct stat st = {};
    if (::fstat(static_cast<int>(reinterpret_cast<intptr_t>(m_file)), &st) != 0 || !S_ISREG(st.st_mode))
    {
        Release();
        return;
    }
    DWORD high = 0;
    const DWORD low = GetFileSize(m_file, &high);
    const unsigned long long size = (static_cast<unsigned long long>(high) << 32) | low;
    m_mapping = CreateFileMappingA(m_file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (m_mapping == nullptr)
    {
        Release();
        return;
    }
    m_view = MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0);
    if (m_view == nullptr || size == 0)
    {
        Release();
        return;
    }
    Set(static_cast<const char*>(m_view), static_cast<std::size_t>(size));
}

XmlWindowsFileBuffer::~XmlWindowsFileBuffer()
{
    Release();
}

void XmlWindowsFileBuffer::Release()
{
    if (m_view != nullptr)
        UnmapViewOfFile(m_view);
    if (m_mapping != nullptr)
        CloseHandle(m_mapping);
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_view = nullptr;
    m_mapping = nullptr;
    m_file = INVALID_HANDLE_VALUE;
}

XmlWindowsFileSaver::XmlWindowsFileSaver(const std::string& path) : Saver(true, true), m_path(path)
{
    const std::string folder = FolderOf(path);
    if (path.empty() || path.back() == '/' || (!folder.empty() && !CreateFolderPath(folder)))
    {
        m_failed = true;
        return;
    }
    // A name of its own per save, made exclusively, so two programs saving
    // at once never write into one new file.
    std::string pattern = path + ".XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
    {
        m_failed = true;
        return;
    }
    m_tempPath = pattern;
}

XmlWindowsFileSaver::~XmlWindowsFileSaver()
{
    Discard();
}

bool XmlWindowsFileSaver::Write(const std::string& text)
{
    if (!IsGood())
        return false;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0)
    {
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            m_failed = true;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool XmlWindowsFileSaver::Commit()
{
    if (!IsGood())
    {
        Discard();
        return false;
    }
    const bool flushed = ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!flushed || !closed || ::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
    {
        m_failed = true;
        Discard();
        return false;
    }
    m_tempPath.clear();
    // The rename outlives a crash only once the folder is on disk as well.
    const std::string folder = FolderOf(m_path);
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0)
    {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    // Nothing more may be written into a file that is in place.
    m_failed = true;
    return true;
}

void XmlWindowsFileSaver::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

} // namespace Xml
} // namespace Library
