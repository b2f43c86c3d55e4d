// Growable byte buffer with a read offset, on which the connections frame
// their traffic: received bytes are appended at the end, complete frames are
// taken from the front by skipping them, and the buffer is emptied once
// everything in it has been read.
//
// Ownership: the buffer owns its block. Movable, not copyable; a moved-from
// buffer has no block and all its values are 0.
// Threads: no lock of its own; it belongs to one connection.
#pragma once

#include <cstddef>

namespace Library
{

class TBuffer
{
public:
    // An empty buffer with a capacity of 8,192 bytes.
    TBuffer();
    // A buffer holding a copy of the bytes, nothing read yet.
    TBuffer(const void* data, unsigned long length);
    TBuffer(TBuffer&& other) noexcept;
    TBuffer& operator=(TBuffer&& other) noexcept;
    TBuffer(const TBuffer&) = delete;
    TBuffer& operator=(const TBuffer&) = delete;
    virtual ~TBuffer();

    // The first unread byte.
    char* data() noexcept { return m_block ? m_block + m_pos : nullptr; }
    const char* data() const noexcept { return m_block ? m_block + m_pos : nullptr; }
    // The i-th unread byte; i must be less than size().
    char& operator[](unsigned long i) noexcept { return m_block[m_pos + i]; }
    const char& operator[](unsigned long i) const noexcept { return m_block[m_pos + i]; }
    // Number of unread bytes.
    unsigned long size() const noexcept { return m_used - m_pos; }
    // Number of bytes already read from the start of the block.
    unsigned long pos() const noexcept { return m_pos; }
    // Bytes the block can hold.
    unsigned long capacity() const noexcept { return m_capacity; }

    // Marks n more bytes as read (never more than size()).
    void skip(unsigned long n) noexcept;
    // Makes the unread part n bytes long; new bytes are zero. Throws
    // std::runtime_error "Bad alloc" (buffer unchanged) when memory runs out.
    void resize(unsigned long n);
    // Adds the bytes after the unread ones; "Bad alloc" as resize().
    void append(const void* data, unsigned long length);
    // When everything has been read, empties the buffer (capacity 8,192).
    void shrink();
    // Makes the bytes read so far unread again.
    void reset() noexcept { m_pos = 0; }
    // Empties the buffer (capacity 8,192).
    void clear();

private:
    void set_length(unsigned long length);

    char* m_block = nullptr;
    unsigned long m_used = 0;
    unsigned long m_capacity = 0;
    unsigned long m_pos = 0;
};

} // namespace Library
