// CFile over a POSIX descriptor (the base library's file handles are
// descriptors too, so a CFile may be made over one of those).
#include "afx.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Wraps a descriptor stored as a HANDLE, with hFileNull meaning closed and m_bCloseOnDelete
// telling whether the destructor closes it. Open reports failure by FALSE and an optional
// CFileException, while the other operations throw through ThrowErrno. Read and Write loop over
// partial transfers and interrupted calls. Close reports an error from the system, whereas Abort
// ignores it.
IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace
{

// Carries both the mapped cause and the raw errno. It never returns, so code after a call runs
// only on success.
[[noreturn]] void ThrowErrno(int error, const CString& name)
{
    AfxThrowFileException(CFileException::ErrnoToException(error), error, name);
}

} // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
}

// The handle stays the caller's: the destructor leaves it open, though an explicit Close or Abort
// does close it.
CFile::CFile(HANDLE file) : m_hFile(file), m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(LPCSTR fileName, UINT openFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
    {
        // The local record dies with this scope, so its contents go into a new heap exception that
        // the catcher can Delete.
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
    }
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
    {
        // Abort rather than Close, since Close can throw and an exception leaving a destructor
        // ends the program.
        Abort();
    }
}

int CFile::Descriptor() const
{
    // Descriptor 5 is stored as the pointer value 5. A closed file yields -1, on which system
    // calls fail with EBADF, mapped to invalidFile.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(m_hFile));
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error)
{
    if (error != nullptr)
    {
        error->m_cause = CFileException::none;
        error->m_lOsError = -1;
        error->m_strFileName = fileName;
    }
    // Checked before the current file is dropped: a missing name leaves it open, while a later
    // failure leaves the object closed.
    if (fileName == nullptr || *fileName == '\0')
    {
        if (error != nullptr)
        {
            error->m_cause = CFileException::badPath;
        }
        return FALSE;
    }
    if (m_hFile != hFileNull)
    {
        Abort();
    }
    int flags = O_CLOEXEC;
    switch (openFlags & 3)
    {
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    if (openFlags & modeCreate)
    {
        flags |= O_CREAT;
        // modeNoTruncate matters only together with modeCreate; without modeCreate an existing
        // file is never emptied.
        if (!(openFlags & modeNoTruncate))
        {
            flags |= O_TRUNC;
        }
    }
    int fd;
    do
    {
        // The process umask reduces 0666, so 022 gives a new file 0644. An open interrupted by a
        // signal is tried again.
        fd = ::open(fileName, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        if (error != nullptr)
        {
            error->m_lOsError = errno;
            error->m_cause = CFileException::ErrnoToException(errno);
        }
        return FALSE;
    }
    struct stat st;
    // Opening a directory for reading succeeds on POSIX, so it is refused here, with the error
    // filled in by hand.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
    {
        ::close(fd);
        if (error != nullptr)
        {
            error->m_lOsError = EISDIR;
            error->m_cause = CFileException::accessDenied;
        }
        return FALSE;
    }
    // The members change only once nothing can fail any more.
    m_hFile = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
    m_bCloseOnDelete = TRUE;
    m_strFileName = fileName;
    return TRUE;
}

ULONGLONG CFile::GetPosition() const
{
    const off_t pos = ::lseek(Descriptor(), 0, SEEK_CUR);
    if (pos < 0)
    {
        ThrowErrno(errno, m_strFileName);
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    // Values other than current and end count from the start. Seeking -10 from the end of a
    // 100-byte file returns 90.
    const int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
    const off_t pos = ::lseek(Descriptor(), static_cast<off_t>(offset), whence);
    if (pos < 0)
    {
        ThrowErrno(errno, m_strFileName);
    }
    return static_cast<ULONGLONG>(pos);
}

void CFile::SetLength(ULONGLONG newLength)
{
    // Growing fills with zero bytes. The file position does not move, even when it ends up past
    // the new end.
    if (::ftruncate(Descriptor(), static_cast<off_t>(newLength)) != 0)
    {
        ThrowErrno(errno, m_strFileName);
    }
}

ULONGLONG CFile::GetLength() const
{
    struct stat st;
    if (::fstat(Descriptor(), &st) != 0)
    {
        ThrowErrno(errno, m_strFileName);
    }
    return static_cast<ULONGLONG>(st.st_size);
}

// Returns fewer bytes than asked only at the end of the data: asking for 10 with 6 left reads 6,
// then 0, and returns 6. An error throws even after some bytes have arrived.
UINT CFile::Read(void* buffer, UINT count)
{
    if (count == 0)
    {
        return 0;
    }
    if (buffer == nullptr)
    {
        AfxThrowInvalidArgException();
    }
    UINT done = 0;
    while (done < count)
    {
        const ssize_t n = ::read(Descriptor(), static_cast<BYTE*>(buffer) + done, count - done);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            ThrowErrno(errno, m_strFileName);
        }
        if (n == 0)
        {
            break;
        }
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
    {
        return;
    }
    if (buffer == nullptr)
    {
        AfxThrowInvalidArgException();
    }
    UINT done = 0;
    while (done < count)
    {
        // A short write continues behind the bytes already taken: if 4 of 10 went out, the next
        // call offers the remaining 6.
        const ssize_t n = ::write(Descriptor(), static_cast<const BYTE*>(buffer) + done, count - done);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            ThrowErrno(errno, m_strFileName);
        }
        done += static_cast<UINT>(n);
    }
}

void CFile::Flush()
{
    // fsync gives EINVAL for descriptors that cannot be synchronised, such as pipes; that is not
    // treated as an error.
    if (m_hFile != hFileNull && ::fsync(Descriptor()) != 0 && errno != EINVAL)
    {
        ThrowErrno(errno, m_strFileName);
    }
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
    {
        return;
    }
    const int fd = Descriptor();
    // Cleared before the close, so the object counts as closed even if this throws, and a second
    // Close does nothing.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // An interrupted close is not repeated: Linux has already released the number, which another
    // thread may have reused.
    if (::close(fd) != 0 && errno != EINTR)
    {
        ThrowErrno(errno, m_strFileName);
    }
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
    {
        ::close(Descriptor());
        m_hFile = hFileNull;
        m_bCloseOnDelete = FALSE;
    }
}

CString CFile::GetFileName() const
{
    // The later of the two separators counts. For "dir/a.txt" that is index 3, giving "a.txt";
    // with neither present, -1 + 1 = 0 keeps the whole name.
    const int slash = std::max(m_strFileName.ReverseFind('/'), m_strFileName.ReverseFind('\\'));
    return m_strFileName.Mid(slash + 1);
}
