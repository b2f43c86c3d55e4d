#include "Buffer.h"

#include "Alert.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Library
{

namespace
{
[[noreturn]] void bad_alloc()
{
    throw std::runtime_error("Bad alloc");
}
} // namespace

TBuffer::TBuffer()
{
    set_length(0);
}

TBuffer::TBuffer(const void* data, unsigned long length)
{
    set_length(length);
    if (length && data)
        std::memcpy(m_block, data, length);
}

TBuffer::TBuffer(TBuffer&& other) noexcept
    : m_block(other.m_block), m_used(other.m_used), m_capacity(other.m_capacity), m_pos(other.m_pos)
{
    other.m_block = nullptr;
    other.m_used = other.m_capacity = other.m_pos = 0;
}

TBuffer& TBuffer::operator=(TBuffer&& other) noexcept
{
    if (this != &other)
    {
        std::free(m_block);
        m_block = other.m_block;
        m_used = other.m_used;
        m_capacity = other.m_capacity;
        m_pos = other.m_pos;
        other.m_block = nullptr;
        other.m_used = other.m_capacity = other.m_pos = 0;
    }
    return *this;
}

TBuffer::~TBuffer()
{
    std::free(m_block);
}

void TBuffer::skip(unsigned long n) noexcept
{
    // Never past the data: size() must not wrap round.
    m_pos += n < size() ? n : size();
}

// Sets the used length, planning the block anew when it is reached.
void TBuffer::set_length(unsigned long length)
{
    if (length == 0 || length >= m_capacity)
    {
        const unsigned long step = getAlign(length);
        if (length > std::numeric_limits<unsigned long>::max() - step)
            bad_alloc();
        const unsigned long capacity = length < step ? step : length + step;
        // Emptying a block of the smallest size keeps it: a connection's
        // queue is emptied after every send, and a realloc to the same size
        // still takes the lock of the heap the block came from, which is
        // another thread's as often as not.
        if (m_block == nullptr || capacity != m_capacity)
        {
            char* block = static_cast<char*>(std::realloc(m_block, capacity));
            if (!block)
                bad_alloc();
            m_block = block;
            m_capacity = capacity;
        }
    }
    m_used = length;
}

void TBuffer::resize(unsigned long n)
{
    if (n > std::numeric_limits<unsigned long>::max() - m_pos)
        bad_alloc();
    const unsigned long old = m_used;
    set_length(m_pos + n);
    if (m_used > old)
        std::memset(m_block + old, 0, m_used - old);
}

void TBuffer::append(const void* data, unsigned long length)
{
    if (length == 0)
        return;
    const unsigned long unread = size();
    if (length > std::numeric_limits<unsigned long>::max() - m_pos - unread)
        bad_alloc();
    // The bytes may come from this very block, which may move.
    const char* src = static_cast<const char*>(data);
    const bool inside = m_block && src >= m_block && src < m_block + m_used;
    const unsigned long offset = inside ? static_cast<unsigned long>(src - m_block) : 0;
    const unsigned long old = m_used;
    set_length(m_pos + unread + length);
    std::memmove(m_block + old, inside ? m_block + offset : src, length);
}

void TBuffer::shrink()
{
    if (m_pos != 0 && m_pos >= m_used)
    {
        m_pos = 0;
        set_length(0);
    }
}

void TBuffer::clear()
{
    m_pos = 0;
    set_length(0);
}

} // namespace Library
