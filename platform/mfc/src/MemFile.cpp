// CMemFile: a file in one malloc'd block.
#include "afx.h"

#include <cstdlib>
#include <cstring>
#include <limits>

// Keeps a file's bytes in one memory block with three numbers: capacity, file length and position.
// Write and SetLength check the new end and call GrowFile for room before they touch the contents.
// The growth step decides the mode: zero means a fixed block that is left to its provider,
// anything else a block this object may reallocate and free. Close and Detach both return the
// object to the empty state, one freeing an owned block and the other handing it out.
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes)
    : m_nGrowBytes(growBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE)
{
}

CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes) : CMemFile(growBytes)
{
    // The delegated constructor has already set the empty state, which the Close inside Attach
    // depends on.
    Attach(buffer, bufferSize, growBytes);
}

CMemFile::~CMemFile()
{
    Close();
}

// With a nonzero growBytes the object takes the buffer over, so it must come from an allocator
// matching Realloc and Free, here malloc.
void CMemFile::Attach(BYTE* buffer, UINT bufferSize, UINT growBytes)
{
    Close();
    m_nGrowBytes = growBytes;
    m_nPosition = 0;
    m_lpBuffer = buffer;
    m_nBufferSize = buffer != nullptr ? bufferSize : 0;
    // A fixed buffer is the file's contents; a growing one is empty room.
    m_nFileSize = growBytes == 0 ? m_nBufferSize : 0;
    m_bAutoDelete = growBytes != 0;
}

// The caller now owns the block and must free it to match Alloc.
BYTE* CMemFile::Detach()
{
    BYTE* block = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return block;
}

BOOL CMemFile::Open(LPCSTR, UINT, CFileException*)
{
    // A memory file has no name to open.
    AfxThrowNotSupportedException();
}

// Any origin other than current or end counts from the start. In a 100-byte file, -10 from the end
// gives 90, while -101 throws. Positions past the end are allowed.
ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = 0;
    if (from == current)
    {
        base = static_cast<LONGLONG>(m_nPosition);
    }
    else if (from == end)
    {
        base = static_cast<LONGLONG>(m_nFileSize);
    }
    // base is at most the largest UINT, so only a huge forward offset can
    // overflow the sum; refuse it before adding.
    if ((offset > 0 && offset > std::numeric_limits<LONGLONG>::max() - base) || base + offset < 0)
    {
        AfxThrowFileException(CFileException::badSeek);
    }
    m_nPosition = static_cast<SIZE_T>(base + offset);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    if (newLength > std::numeric_limits<UINT>::max())
    {
        AfxThrowMemoryException();
    }
    if (newLength > m_nBufferSize)
    {
        GrowFile(static_cast<SIZE_T>(newLength));
    }
    if (newLength > m_nFileSize)
    {
        // Shrinking keeps old bytes in the block, so growing again must blank them.
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<SIZE_T>(newLength) - m_nFileSize);
    }
    m_nFileSize = static_cast<SIZE_T>(newLength);
    if (m_nPosition > m_nFileSize)
    {
        m_nPosition = m_nFileSize;
    }
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (count == 0 || m_nPosition >= m_nFileSize)
    {
        return 0;
    }
    if (buffer == nullptr)
    {
        AfxThrowInvalidArgException();
    }
    // A short read is normal: at position 90 of 100, asking for 20 copies 10.
    const SIZE_T n = std::min<SIZE_T>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
    {
        return;
    }
    if (buffer == nullptr)
    {
        AfxThrowInvalidArgException();
    }
    const SIZE_T end = m_nPosition + count;
    // The first test catches wraparound of the sum, the second holds the file to a UINT length.
    // Nothing has changed yet when either throws.
    if (end < m_nPosition || end > std::numeric_limits<UINT>::max())
    {
        AfxThrowMemoryException();
    }
    if (end > m_nBufferSize)
    {
        GrowFile(end);
    }
    if (m_nPosition > m_nFileSize)
    {
        // A seek past the end left a gap: it reads as zero bytes.
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    }
    std::memmove(m_lpBuffer + m_nPosition, buffer, count);
    m_nPosition = end;
    if (m_nPosition > m_nFileSize)
    {
        m_nFileSize = m_nPosition;
    }
}

void CMemFile::Close()
{
    if (m_lpBuffer != nullptr && m_bAutoDelete)
    {
        Free(m_lpBuffer);
    }
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

BYTE* CMemFile::Alloc(SIZE_T bytes)
{
    return static_cast<BYTE*>(std::malloc(bytes));
}

BYTE* CMemFile::Realloc(BYTE* block, SIZE_T bytes)
{
    return static_cast<BYTE*>(std::realloc(block, bytes));
}

void CMemFile::Free(BYTE* block)
{
    std::free(block);
}

void CMemFile::GrowFile(SIZE_T newLength)
{
    if (newLength <= m_nBufferSize)
    {
        return;
    }
    if (m_nGrowBytes == 0)
    {
        // A fixed buffer of the caller's: no room beyond it.
        AfxThrowMemoryException();
    }
    // Grows in whole steps: from 0 with a step of 1024, a need of 1500 gives 2048.
    SIZE_T size = m_nBufferSize;
    while (size < newLength)
    {
        size += m_nGrowBytes;
    }
    BYTE* block = m_lpBuffer == nullptr ? Alloc(size) : Realloc(m_lpBuffer, size);
    // m_lpBuffer is still the old block here, which a failed realloc leaves valid, so the file
    // survives the exception.
    if (block == nullptr)
    {
        AfxThrowMemoryException();
    }
    m_lpBuffer = block;
    m_nBufferSize = size;
    m_bAutoDelete = TRUE;
}
