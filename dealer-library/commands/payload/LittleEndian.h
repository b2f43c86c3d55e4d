// Numbers of the payload as little-endian bytes, whatever the host's order.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace StorageNamed::InMemStorageSpace
{

template <std::size_t Width>
using UnsignedOfWidth = std::conditional_t<
    Width == 1, std::uint8_t,
    std::conditional_t<Width == 2, std::uint16_t, std::conditional_t<Width == 4, std::uint32_t, std::uint64_t>>>;

// The bytes of value, lowest first. A flag is one byte, 1 or 0.
template <class T>
std::array<unsigned char, sizeof(T)> ToLittleEndian(T value) noexcept
{
    static_assert(std::is_arithmetic_v<T> && (sizeof(T) == 1 || sizeof(T) == 4 || sizeof(T) == 8));
    auto word = std::bit_cast<UnsignedOfWidth<sizeof(T)>>(value);
    std::array<unsigned char, sizeof(T)> bytes{};
    for (std::size_t i = 0; i < sizeof(T); ++i)
    {
        bytes[i] = static_cast<unsigned char>(word & 0xFF);
        if constexpr (sizeof(T) > 1)
        {
            word >>= 8;
        }
    }
    return bytes;
}

// The number whose bytes, lowest first, these are. Any nonzero byte is a
// true flag.
template <class T>
T FromLittleEndian(const std::array<unsigned char, sizeof(T)>& bytes) noexcept
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return bytes[0] != 0;
    }
    else
    {
        UnsignedOfWidth<sizeof(T)> word = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
        {
            if constexpr (sizeof(T) > 1)
            {
                word <<= 8;
            }
            word |= bytes[i];
        }
        return std::bit_cast<T>(word);
    }
}

} // namespace StorageNamed::InMemStorageSpace
