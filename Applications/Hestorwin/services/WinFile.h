// The file object of the server code: one file opened or created by path
// with Win32-style access and creation codes (see Win32Linux.h: GENERIC_READ,
// GENERIC_WRITE, OPEN_EXISTING, CREATE_ALWAYS, ...), then read, written,
// moved in, cut and deleted.
//
// The object owns its handle and closes it when it goes; it is neither
// copied nor moved. Every operation runs under the object's own recursive
// lock, so one object may be shared by threads and an operation may call
// another on the same object. The file position is shared by all users of
// the object: callers that read or write from several threads agree among
// themselves on seeking.
//
// Typical uses:
//   read a whole file        GENERIC_READ,  OPEN_EXISTING, append false
//   write into a file        GENERIC_WRITE, OPEN_EXISTING, append false
//   write a file anew        GENERIC_WRITE, CREATE_ALWAYS, append false
#pragma once

#include "Buffer.h"
#include "Thread.h"
#include "Win32Linux.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Library
{
namespace WinFile
{

class CFile : private Library::Thread::Mutex
{
public:
    // Opens the file (share mode read, write and delete; no security
    // attributes, no flags); with append true and an open file, moves to its
    // end. A failed open leaves the object invalid, with the system's error
    // kept as the last error (GetLastError / GetLastErrorText).
    CFile(const std::string& path, unsigned access, unsigned creation, bool append);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Closes the file; the object becomes invalid.
    void Close();
    bool IsValid() const;
    const std::string& GetPath() const { return m_path; }

    // The file's size in bytes; 0 when no file is open.
    std::uint64_t Size() const;

    // False when no file is open.
    bool SeekBegin();
    bool SeekEnd();
    // Moves by offset from whence (FILE_BEGIN, FILE_CURRENT, FILE_END). A
    // non-zero high makes high:offset one 64-bit distance. False when no file
    // is open.
    bool Seek(unsigned whence, int offset, int high);
    // Cuts the file to nothing (position at the start); false when no file is
    // open or the cut failed.
    bool Clear();

    // Deletes the file at the object's path; on success the object closes
    // its handle and becomes invalid, on failure nothing changes.
    bool Delete();
    static bool Delete(const std::string& path);

    // Exactly size bytes from the current position into buffer; false when a
    // read fails or the end of the file comes first (the bytes before it are
    // in the buffer). True for size 0.
    bool Read(void* buffer, unsigned size);
    // The file's size in bytes, read from the current position; empty when no
    // file is open, the file is empty, or the read fails (in particular when
    // the position is not at the start).
    std::vector<std::uint8_t> Read();
    // Exactly size bytes from the current position; an empty buffer when no
    // file is open, a read fails or the end of the file comes first.
    Library::TBuffer Read(unsigned size);

    // Writes every byte at the current position; false when no file is open
    // or a write fails. True for an empty buffer.
    bool Write(const Library::TBuffer& data);
    bool Write(const void* data, unsigned size);

private:
    bool ReadLocked(void* buffer, std::uint64_t size);
    bool WriteLocked(const void* data, std::uint64_t size);
    bool Move(LONG offset, LONG* high, DWORD whence);

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::string m_path;
};

} // namespace WinFile
} // namespace Library
