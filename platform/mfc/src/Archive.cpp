// CArchive: values in the class library's little-endian byte format through
// a buffer over a CFile.
#include "afx.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

// A string longer than this is read in pieces, so that a damaged length
// can only make the reader hold what the data really has.
constexpr UINT kStringChunk = 64 * 1024;

} // namespace

// Sets up the buffer and its three pointers: m_lpBufStart is the front, m_lpBufCur the next byte
// to take or fill, and m_lpBufMax the end of the loaded data or of the free room. A caller's
// buffer of 10 bytes is refused, because m_nBufSize becomes 16 and 10 is less than that.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_pFile(file), m_nMode(mode), m_nObjectSchema(static_cast<UINT>(-1)), m_bUserBuf(buffer != nullptr),
      m_nBufSize(std::max(bufferSize, 16)), m_lpBufStart(nullptr), m_lpBufCur(nullptr), m_lpBufMax(nullptr)
{
    // The buffer is never made smaller than 16 bytes, which a caller's own
    // buffer must then really have.
    if (file == nullptr || (m_bUserBuf && bufferSize < m_nBufSize))
    {
        AfxThrowInvalidArgException();
    }
    // The name is kept here so that an exception can still carry it after Close has let go of the
    // file.
    m_strFileName = file->GetFilePath();
    m_lpBufStart = m_bUserBuf ? static_cast<BYTE*>(buffer) : new BYTE[static_cast<std::size_t>(m_nBufSize)];
    m_lpBufCur = m_lpBufStart;
    // A loading buffer starts empty; a storing one has all its room free.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

// Closes the archive unless bNoFlushOnDelete is set, then releases the buffer. With that flag,
// bytes still buffered are dropped, and a loading archive leaves the file wherever the last read
// ahead ended.
CArchive::~CArchive()
{
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete))
    {
        try
        {
            Close();
        }
        catch (CException* e)
        {
            // A destructor must not throw; a caller that wants the error
            // closes the archive itself.
            e->Delete();
        }
    }
    // Runs even after a failed Close, which leaves m_pFile set; Abort touches no file and so
    // cannot fail on it again.
    Abort();
}

// Guard for the writing calls: a closed archive gives genericException and a loading one readOnly.
// The null test comes first, so a closed archive is reported as closed whatever its mode.
void CArchive::CheckStoring() const
{
    if (m_pFile == nullptr)
    {
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    }
    if (IsLoading())
    {
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    }
}

// Counterpart of CheckStoring for the reading calls; a storing archive gives writeOnly.
void CArchive::CheckLoading() const
{
    if (m_pFile == nullptr)
    {
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    }
    if (IsStoring())
    {
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    }
}

// Returns the number of bytes delivered, which is less than count only when the file runs out;
// EnsureRead turns such a short count into an exception. With a 4096 byte buffer holding 100
// bytes, a request for 10000 takes those 100, reads 8192 directly and gets the last 1708 through a
// refilled buffer.
UINT CArchive::Read(void* buffer, UINT count)
{
    CheckLoading();
    if (count == 0)
    {
        return 0;
    }
    if (buffer == nullptr)
    {
        AfxThrowInvalidArgException();
    }
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    // What the buffer holds first.
    const UINT buffered = static_cast<UINT>(std::min<std::ptrdiff_t>(m_lpBufMax - m_lpBufCur, count));
    std::memcpy(out, m_lpBufCur, buffered);
    m_lpBufCur += buffered;
    done += buffered;
    // Large remainders straight from the file, the rest through the buffer.
    while (done < count)
    {
        const UINT left = count - done;
        if (left >= static_cast<UINT>(m_nBufSize))
        {
            // Only whole multiples of the buffer size go directly to the caller. The buffer is
            // empty by now, so the file position already matches the next byte to deliver.
            const UINT n = m_pFile->Read(out + done, left - left % static_cast<UINT>(m_nBufSize));
            done += n;
            if (n == 0)
            {
                break;
            }
            continue;
        }
        // A refill asks for a full buffer even if few bytes are left to deliver; the surplus stays
        // between m_lpBufCur and m_lpBufMax for the next call.
        const UINT n = m_pFile->Read(m_lpBufStart, static_cast<UINT>(m_nBufSize));
        m_lpBufCur = m_lpBufStart;
        m_lpBufMax = m_lpBufStart + n;
        if (n == 0)
        {
            break;
        }
        const UINT take = std::min(n, left);
        std::memcpy(out + done, m_lpBufCur, take);
        m_lpBufCur += take;
        done += take;
    }
    return done;
}

// For callers that cannot use a partial value. The bytes that did arrive are already in the buffer
// and count as consumed when this throws.
void CArchive::EnsureRead(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
    {
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    }
}

// Keeps small writes in the buffer and avoids copying large ones. With a 4096 byte buffer and 96
// bytes of room, writing 10000 fills the 96, flushes, writes 8192 directly and buffers the last
// 1712.
void CArchive::Write(const void* buffer, UINT count)
{
    CheckStoring();
    if (count == 0)
    {
        return;
    }
    if (buffer == nullptr)
    {
        AfxThrowInvalidArgException();
    }
    const BYTE* in = static_cast<const BYTE*>(buffer);
    const UINT room = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    // An exact fit stays buffered; the flush waits for the next write that finds too little room.
    if (count <= room)
    {
        std::memcpy(m_lpBufCur, in, count);
        m_lpBufCur += count;
        return;
    }
    // Fill the buffer, hand it to the file, then write large remainders
    // directly and keep the tail buffered.
    std::memcpy(m_lpBufCur, in, room);
    m_lpBufCur += room;
    in += room;
    count -= room;
    // Must come before the direct write below, or the later bytes would reach the file ahead of
    // the buffered ones. It also resets m_lpBufCur, which gives the tail a whole buffer of room.
    Flush();
    const UINT direct = count - count % static_cast<UINT>(m_nBufSize);
    if (direct > 0)
    {
        m_pFile->Write(in, direct);
        in += direct;
        count -= direct;
    }
    std::memcpy(m_lpBufCur, in, count);
    m_lpBufCur += count;
}

// Brings the file into step with the archive in either mode, and does nothing once the archive is
// closed.
void CArchive::Flush()
{
    if (m_pFile == nullptr)
    {
        return;
    }
    if (IsLoading())
    {
        // Give back what was read ahead, so the file stands after the last
        // value taken.
        if (m_lpBufMax != m_lpBufCur)
        {
            // If 4096 bytes were read ahead and 10 were taken, this moves the file back by 4086.
            m_pFile->Seek(-static_cast<LONGLONG>(m_lpBufMax - m_lpBufCur), CFile::current);
        }
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
        return;
    }
    if (m_lpBufCur != m_lpBufStart)
    {
        const UINT n = static_cast<UINT>(m_lpBufCur - m_lpBufStart);
        // The buffer counts as written even when the file fails, so a
        // retry never writes the same bytes twice.
        m_lpBufCur = m_lpBufStart;
        m_pFile->Write(m_lpBufStart, n);
    }
}

// Flushes first and lets go of the file after that. When Flush throws, m_pFile stays set and the
// archive is still open. The CFile itself is not closed, and the buffer stays until Abort.
void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

// Drops the buffer and the file without writing. A buffer passed in by the caller is left to the
// caller.
void CArchive::Abort()
{
    if (!m_bUserBuf)
    {
        delete[] m_lpBufStart;
    }
    m_lpBufStart = m_lpBufCur = m_lpBufMax = nullptr;
    // Marks the buffer as not owned, so a second Abort, such as the destructor's after an explicit
    // call, has nothing to delete.
    m_bUserBuf = TRUE;
    m_pFile = nullptr;
}

// Makes at least needed bytes contiguous at m_lpBufCur, so that Get can copy a value that
// straddles two file reads. needed must not exceed m_nBufSize; the values read here take at most 8
// bytes and the buffer has at least 16.
void CArchive::FillBuffer(UINT needed)
{
    CheckLoading();
    const UINT have = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (have >= needed)
    {
        return;
    }
    // Move what is left to the front, then read until enough is there or
    // the file ends.
    std::memmove(m_lpBufStart, m_lpBufCur, have);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + have;
    // A file may return fewer bytes than asked for, so one read need not be enough. Each pass asks
    // for all the free room, not just for the missing bytes.
    while (static_cast<UINT>(m_lpBufMax - m_lpBufCur) < needed)
    {
        const UINT room = static_cast<UINT>(m_lpBufStart + m_nBufSize - m_lpBufMax);
        const UINT n = m_pFile->Read(m_lpBufMax, room);
        if (n == 0)
        {
            AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
        }
        m_lpBufMax += n;
    }
}

// Stores the bytes of value as they lie in memory, which on a little-endian machine is the
// archive's format. A value is never split: if it does not fit in the remaining room, the buffer
// is flushed first, and the minimum of 16 bytes then holds any type used here.
template <class T>
CArchive& CArchive::Put(T value)
{
    CheckStoring();
    if (static_cast<std::size_t>(m_lpBufMax - m_lpBufCur) < sizeof(T))
    {
        Flush();
    }
    std::memcpy(m_lpBufCur, &value, sizeof(T));
    m_lpBufCur += sizeof(T);
    return *this;
}

// Reverse of Put. FillBuffer checks the mode and throws at the end of the file, so value is
// changed only when all its bytes are there.
template <class T>
CArchive& CArchive::Get(T& value)
{
    FillBuffer(sizeof(T));
    std::memcpy(&value, m_lpBufCur, sizeof(T));
    m_lpBufCur += sizeof(T);
    return *this;
}

CArchive& CArchive::operator<<(bool value)
{
    // A bool takes exactly one byte, 0 or 1, whatever size the compiler gives it.
    return Put<BYTE>(value ? 1 : 0);
}
CArchive& CArchive::operator<<(char value)
{
    return Put(value);
}
CArchive& CArchive::operator<<(BYTE value)
{
    return Put(value);
}
CArchive& CArchive::operator<<(short value)
{
    return Put(value);
}
CArchive& CArchive::operator<<(WORD value)
{
    return Put(value);
}
CArchive& CArchive::operator<<(int value)
{
    return Put(value);
}
CArchive& CArchive::operator<<(UINT value)
{
    return Put(value);
}
CArchive& CArchive::operator<<(LONGLONG value)
{
    return Put(value);
}
CArchive& CArchive::operator<<(ULONGLONG value)
{
    return Put(value);
}
CArchive& CArchive::operator<<(float value)
{
    return Put(value);
}
CArchive& CArchive::operator<<(double value)
{
    return Put(value);
}

CArchive& CArchive::operator>>(bool& value)
{
    // Read through a BYTE because a bool holding anything but 0 or 1 is undefined; any nonzero
    // byte counts as true.
    BYTE b = 0;
    Get(b);
    value = b != 0;
    return *this;
}
CArchive& CArchive::operator>>(char& value)
{
    return Get(value);
}
CArchive& CArchive::operator>>(BYTE& value)
{
    return Get(value);
}
CArchive& CArchive::operator>>(short& value)
{
    return Get(value);
}
CArchive& CArchive::operator>>(WORD& value)
{
    return Get(value);
}
CArchive& CArchive::operator>>(int& value)
{
    return Get(value);
}
CArchive& CArchive::operator>>(UINT& value)
{
    return Get(value);
}
CArchive& CArchive::operator>>(LONGLONG& value)
{
    return Get(value);
}
CArchive& CArchive::operator>>(ULONGLONG& value)
{
    return Get(value);
}
CArchive& CArchive::operator>>(float& value)
{
    return Get(value);
}
CArchive& CArchive::operator>>(double& value)
{
    return Get(value);
}

// Writes the shortest form that holds the length, with all one bits in a field meaning that a
// wider field follows. 5 becomes 05, 300 becomes FF 2C 01, and 70000 becomes FF FF FF 70 11 01 00.
void CArchive::WriteStringLength(ULONGLONG length, bool wide)
{
    // The pair FF, FFFE marks UTF-16 text, and the length proper starts afresh after it. For this
    // reason the two-byte form below stops at 0xFFFD: a plain length of 0xFFFE would read as the
    // mark.
    if (wide)
    {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    }
    if (length < 0xFF)
    {
        *this << static_cast<BYTE>(length);
    }
    else if (length < 0xFFFE)
    {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    }
    else if (length < 0xFFFFFFFFULL)
    {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<UINT>(length);
    }
    else
    {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<UINT>(0xFFFFFFFFu) << length;
    }
}

// Undoes WriteStringLength field by field and reports through wide whether the length counts
// UTF-16 units or single bytes.
ULONGLONG CArchive::ReadStringLength(bool& wide)
{
    wide = false;
    BYTE b = 0;
    *this >> b;
    if (b < 0xFF)
    {
        return b;
    }
    WORD w = 0;
    *this >> w;
    if (w == 0xFFFE)
    {
        // UTF-16 characters follow; their length starts again at one byte.
        wide = true;
        *this >> b;
        if (b < 0xFF)
        {
            return b;
        }
        *this >> w;
    }
    // After the wide mark a second 0xFFFE is an ordinary length, since the mark is looked for only
    // once.
    if (w < 0xFFFF)
    {
        return w;
    }
    UINT d = 0;
    *this >> d;
    if (d < 0xFFFFFFFFu)
    {
        return d;
    }
    ULONGLONG q = 0;
    *this >> q;
    return q;
}

// Stores the length and then the characters without a terminating zero, so zero bytes inside the
// string survive.
CArchive& CArchive::operator<<(const CString& value)
{
    CheckStoring();
    WriteStringLength(static_cast<ULONGLONG>(value.GetLength()), false);
    Write(value.GetString(), static_cast<UINT>(value.GetLength()));
    return *this;
}

CArchive& CArchive::operator<<(LPCSTR value)
{
    // A null pointer or a resource number in place of a pointer is stored as an empty string; the
    // resource is not loaded.
    return *this << CString(value != nullptr && !IS_INTRESOURCE(value) ? value : "");
}

// Reads either form of string and converts UTF-16 to the ANSI code page. value is assigned only
// after all bytes have arrived, so a truncated file leaves it as it was.
CArchive& CArchive::operator>>(CString& value)
{
    bool wide = false;
    const ULONGLONG length = ReadStringLength(wide);
    // A CString holds at most INT_MAX characters; a longer length is damage
    // (and would make the byte count below overflow).
    if (length > static_cast<ULONGLONG>(std::numeric_limits<int>::max()))
    {
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    }
    // A wide length counts units of two bytes: 3 units are 6 bytes.
    const ULONGLONG bytes = wide ? length * 2 : length;
    std::vector<BYTE> data;
    ULONGLONG done = 0;
    while (done < bytes)
    {
        // 150000 bytes arrive as 65536, 65536 and 18928, and the vector grows only as each piece
        // is about to be read.
        const UINT piece = static_cast<UINT>(std::min<ULONGLONG>(bytes - done, kStringChunk));
        data.resize(static_cast<std::size_t>(done + piece));
        EnsureRead(data.data() + done, piece);
        done += piece;
    }
    if (!wide)
    {
        value = CString(reinterpret_cast<LPCSTR>(data.data()), static_cast<int>(data.size()));
        return *this;
    }
    // The bytes are copied into real WCHAR storage rather than read through a cast pointer, which
    // keeps alignment right.
    std::vector<WCHAR> units(static_cast<std::size_t>(length));
    if (!data.empty())
    {
        std::memcpy(units.data(), data.data(), data.size());
    }
    CString text;
    if (!units.empty())
    {
        // The first call only measures. The unit count is passed explicitly, so n includes no
        // terminating zero and zeros inside the text are converted like other characters.
        const int n =
            WideCharToMultiByte(CP_ACP, 0, units.data(), static_cast<int>(units.size()), nullptr, 0, nullptr, nullptr);
        if (n > 0)
        {
            WideCharToMultiByte(CP_ACP, 0, units.data(), static_cast<int>(units.size()), text.GetBufferSetLength(n), n,
                                nullptr, nullptr);
            text.ReleaseBuffer(n);
        }
    }
    value = text;
    return *this;
}
