#include "RunningPtr.h"

#include "PayloadFormat.h"

#include <cstring>

namespace StorageNamed::InMemStorageSpace
{

namespace fmt = PayloadFormat;

bool running_ptr::skip(std::size_t n) noexcept
{
    if (n > left())
    {
        return false;
    }
    cur += n;
    return true;
}

bool running_ptr::read(void* dst, std::size_t n) noexcept
{
    if (n > left())
    {
        return false;
    }
    if (n)
    {
        std::memcpy(dst, cur, n);
    }
    cur += n;
    return true;
}

bool running_ptr::write(const void* src, std::size_t n) noexcept
{
    if (n > left())
    {
        return false;
    }
    if (n)
    {
        std::memcpy(cur, src, n);
    }
    cur += n;
    return true;
}

bool running_ptr::peek(std::uint8_t* byte) const noexcept
{
    if (left() == 0)
    {
        return false;
    }
    *byte = *cur;
    return true;
}

bool running_ptr::enter() noexcept
{
    if (m_depth >= fmt::kMaxDepth)
    {
        m_broken = true;
        return false;
    }
    ++m_depth;
    return true;
}

std::size_t GetUnsignedCompactSize(std::uint64_t value) noexcept
{
    if (value <= fmt::kCompactMax1)
    {
        return 1;
    }
    if (value <= fmt::kCompactMax2)
    {
        return 2;
    }
    if (value <= fmt::kCompactMax4)
    {
        return 4;
    }
    return 8;
}

std::size_t PutUnsignedCompact(running_ptr& cursor, std::uint64_t value) noexcept
{
    if (value > fmt::kCompactMax8)
    {
        return 0;
    }
    const std::size_t width = GetUnsignedCompactSize(value);
    const std::uint8_t tag = width == 1 ? fmt::kCompactTag1
                           : width == 2 ? fmt::kCompactTag2
                           : width == 4 ? fmt::kCompactTag4
                                        : fmt::kCompactTag8;
    std::uint64_t word = (value << fmt::kCompactShift) | tag;
    unsigned char bytes[8];
    for (std::size_t i = 0; i < width; ++i)
    {
        bytes[i] = static_cast<unsigned char>(word & 0xFF);
        word >>= 8;
    }
    return cursor.write(bytes, width) ? width : 0;
}

std::size_t PopUnsignedCompact(running_ptr& cursor, std::uint64_t* value) noexcept
{
    *value = 0;
    std::uint8_t first = 0;
    if (!cursor.peek(&first))
    {
        return 0;
    }
    static constexpr std::size_t kWidthOfTag[4] = {1, 2, 4, 8};
    const std::size_t width = kWidthOfTag[first & fmt::kCompactTagMask];
    unsigned char bytes[8];
    if (!cursor.read(bytes, width))
    {
        return 0;
    }
    std::uint64_t word = 0;
    for (std::size_t i = width; i-- > 0;)
    {
        word = (word << 8) | bytes[i];
    }
    *value = word >> fmt::kCompactShift;
    return width;
}

std::size_t GetPackedNameEntrySize(const std::string& name) noexcept
{
    return std::strlen(name.c_str()) + 1;
}

std::size_t PackNameEntry(const std::string& name, running_ptr& cursor) noexcept
{
    const std::size_t length = GetPackedNameEntrySize(name);
    return cursor.write(name.c_str(), length) ? length : 0;
}

std::size_t UnPackNameEntry(std::string& name, running_ptr& cursor)
{
    if (cursor.left() == 0)
    {
        return 0;
    }
    const auto* begin = reinterpret_cast<const char*>(cursor.position());
    const void* nul = std::memchr(begin, 0, cursor.left());
    if (nul == nullptr)
    {
        return 0;
    }
    const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(nul) - begin);
    name.assign(begin, length);
    cursor.skip(length + 1);
    return length + 1;
}

} // namespace StorageNamed::InMemStorageSpace
