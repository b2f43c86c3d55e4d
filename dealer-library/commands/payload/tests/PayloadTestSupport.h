// Byte helpers shared by the payload tests.
#pragma once

#include "InMemStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace payload_test
{

using Bytes = std::vector<unsigned char>;
using StorageNamed::InMemStorageSpace::CInMemStorage;

// "A2 49 4D" -> {0xA2, 0x49, 0x4D}.
inline Bytes Hex(const std::string& text)
{
    Bytes bytes;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte)
    {
        bytes.push_back(static_cast<unsigned char>(std::stoul(byte, nullptr, 16)));
    }
    return bytes;
}

inline std::string ToHex(const Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : bytes)
    {
        if (!text.empty())
        {
            text += ' ';
        }
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// The bytes of a name and its NUL.
inline Bytes Name(const std::string& name)
{
    Bytes bytes(name.begin(), name.end());
    bytes.push_back(0);
    return bytes;
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

inline const Bytes kHeader = Hex("A2 49 4D F3 D9 1E 9F 88 01");

inline Bytes Pack(const CInMemStorage& storage)
{
    CMemoryObjectEx block;
    const std::size_t size = storage.PackToSolidBuffer(&block);
    std::size_t held = 0;
    const unsigned char* bytes = block.get(&held);
    EXPECT_EQ(size, held);
    return Bytes(bytes, bytes + held);
}

// Loads from a block of exactly these bytes, so that a read past their end
// is caught by the address sanitizer.
inline std::size_t Load(CInMemStorage& storage, const Bytes& bytes, bool* whole = nullptr)
{
    CMemoryObjectEx block(bytes.data(), bytes.size());
    return storage.LoadFromSolidBuffer(&block, whole);
}

} // namespace payload_test
