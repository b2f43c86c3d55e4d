// The file object of the server code: see WinFile.h.
#include "WinFile.h"

#include <limits>

namespace Library
{
namespace WinFile
{

namespace
{
// Share mode of every open: read, write and delete.
constexpr DWORD kShareAll = 7;
// Largest amount handed to one read or write call.
constexpr std::uint64_t kChunk = 1u << 30;

using Guard = Library::Thread::Lock;
} // namespace

CFile::CFile(const std::string& path, unsigned access, unsigned creation, bool append) : m_path(path)
{
    // Sharing for deletion matters to Delete(), which removes the path while this handle is still
    // open.
    m_handle = ::CreateFile(path.c_str(), access, kShareAll, nullptr, creation, 0, nullptr);
    if (m_handle != INVALID_HANDLE_VALUE && append)
        SeekEnd();
}

CFile::~CFile()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_handle);
}

void CFile::Close()
{
    Guard guard(*this);
    if (m_handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_handle);
    // The reset keeps the destructor, or a second Close(), from closing the same handle again.
    m_handle = INVALID_HANDLE_VALUE;
}

bool CFile::IsValid() const
{
    // The lock is a base of the object and taking it changes it, hence the cast in a const method.
    Guard guard(const_cast<CFile&>(*this));
    return m_handle != INVALID_HANDLE_VALUE;
}

std::uint64_t CFile::Size() const
{
    Guard guard(const_cast<CFile&>(*this));
    if (m_handle == INVALID_HANDLE_VALUE)
        return 0;
    DWORD high = 0;
    const DWORD low = ::GetFileSize(m_handle, &high);
    // Joins the two halves: high 1 and low 5 give 4294967301.
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

bool CFile::Move(LONG offset, LONG* high, DWORD whence)
{
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    ::SetFilePointer(m_handle, offset, high, whence);
    return true;
}

bool CFile::SeekBegin()
{
    Guard guard(*this);
    return Move(0, nullptr, FILE_BEGIN);
}

bool CFile::SeekEnd()
{
    Guard guard(*this);
    return Move(0, nullptr, FILE_END);
}

bool CFile::Seek(unsigned whence, int offset, int high)
{
    Guard guard(*this);
    // With high 0 the offset goes alone as a signed number, so -10 moves back ten bytes. Otherwise
    // it is the low half: high 1 and offset 16 mean 2^32 + 16.
    LONG highPart = high;
    return Move(offset, high != 0 ? &highPart : nullptr, whence);
}

bool CFile::Clear()
{
    Guard guard(*this);
    // SetEndOfFile cuts at the current position, so the move to the start must come first.
    if (!Move(0, nullptr, FILE_BEGIN))
        return false;
    return ::SetEndOfFile(m_handle) != FALSE;
}

bool CFile::Delete()
{
    Guard guard(*this);
    // Deleting comes before closing, so that a failure leaves the object open and usable.
    if (!Delete(m_path))
        return false;
    if (m_handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    return true;
}

bool CFile::Delete(const std::string& path)
{
    return ::DeleteFile(path.c_str()) != FALSE;
}

bool CFile::ReadLocked(void* buffer, std::uint64_t size)
{
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    auto* out = static_cast<char*>(buffer);
    while (size != 0)
    {
        // The call counts in 32 bits while size has 64, so large amounts go in pieces: 2.5 GiB is
        // read as 1, 1 and 0.5 GiB.
        const DWORD want = static_cast<DWORD>(size < kChunk ? size : kChunk);
        DWORD done = 0;
        // A successful read of no bytes means the end of the file. Without this test the loop
        // would never finish.
        if (!::ReadFile(m_handle, out, want, &done, nullptr) || done == 0)
            return false;
        out += done;
        size -= done;
    }
    return true;
}

bool CFile::Read(void* buffer, unsigned size)
{
    Guard guard(*this);
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    return ReadLocked(buffer, size);
}

std::vector<std::uint8_t> CFile::Read()
{
    Guard guard(*this);
    std::vector<std::uint8_t> content;
    // Size() takes the lock a second time, which works because it is recursive. Its 0 also covers
    // an object with no open file.
    const std::uint64_t size = Size();
    if (size == 0 || size > std::numeric_limits<std::size_t>::max())
        return content;
    content.resize(static_cast<std::size_t>(size));
    // A partial read is dropped whole, so the caller gets either everything or nothing.
    if (!ReadLocked(content.data(), size))
        content.clear();
    return content;
}

Library::TBuffer CFile::Read(unsigned size)
{
    Guard guard(*this);
    Library::TBuffer buffer;
    if (m_handle == INVALID_HANDLE_VALUE || size == 0)
        return buffer;
    buffer.resize(size);
    if (!ReadLocked(buffer.data(), size))
        buffer.clear();
    return buffer;
}

bool CFile::WriteLocked(const void* data, std::uint64_t size)
{
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    const auto* in = static_cast<const char*>(data);
    while (size != 0)
    {
        const DWORD want = static_cast<DWORD>(size < kChunk ? size : kChunk);
        DWORD done = 0;
        // A write that takes no bytes counts as failed, so each turn makes progress. Pieces
        // written before a failure stay in the file.
        if (!::WriteFile(m_handle, in, want, &done, nullptr) || done == 0)
            return false;
        in += done;
        size -= done;
    }
    return true;
}

bool CFile::Write(const Library::TBuffer& data)
{
    Guard guard(*this);
    return WriteLocked(data.data(), data.size());
}

bool CFile::Write(const void* data, unsigned size)
{
    Guard guard(*this);
    return WriteLocked(data, size);
}

} // namespace WinFile
} // namespace Library
