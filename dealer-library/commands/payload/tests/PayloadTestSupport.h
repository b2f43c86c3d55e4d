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

// The buffers of the loading rules and of the damage rules, each with what
// loading it must give; the storage tests and the packed view tests read the
// same ones.
struct LoadCase
{
    const char* what;
    Bytes buffer;
    std::size_t result;
    // The packed storage afterwards; empty: unchanged from before the load.
    Bytes after;
    bool whole;
};

// Every loading-rule case starts from a storage that holds intParam = 5.
inline Bytes LoadingRulesStart()
{
    return Hex("A2 49 4D F3 D9 1E 9F 88 01 01 04 69 6E 74 50 61 72 61 6D 00 02 01 10 05 00 00 00");
}

inline std::vector<LoadCase> LoadingRuleCases()
{
    const Bytes emptyStorage = Hex("A2 49 4D F3 D9 1E 9F 88 01 01 00");
    const Bytes x7 = Cat({Name("x"), Hex("02 01 04 07")});
    const Bytes x9 = Cat({Name("x"), Hex("02 01 04 09")});
    return {
        {"magic and version alone (9 bytes)", Hex("A2 49 4D F3 D9 1E 9F 88 01"), 0, {}, false},
        {"wrong magic", Hex("A2 49 4D F3 D9 1E 9F 89 01 01 00"), 0, {}, false},
        {"wrong low magic word", Hex("A3 49 4D F3 D9 1E 9F 88 01 01 00"), 0, {}, false},
        {"version 2", Hex("A2 49 4D F3 D9 1E 9F 88 02 01 00"), 0, {}, false},
        {"version 0 is accepted", Hex("A2 49 4D F3 D9 1E 9F 88 00 01 00"), 11, emptyStorage, true},
        {"root type byte 2: empty storage", Hex("A2 49 4D F3 D9 1E 9F 88 01 02 00"), 9, emptyStorage, false},
        {"a repeated name keeps the later entry", Cat({kHeader, Hex("01 08"), x7, x9}), 9 + 2 + 12,
         Cat({kHeader, Hex("01 04"), x9}), true},
        {"trailing bytes are ignored", Cat({kHeader, Hex("01 04"), x7, Hex("FF FF 00 13")}), 9 + 2 + 6,
         Cat({kHeader, Hex("01 04"), x7}), true},
    };
}

inline std::vector<LoadCase> DamageCases()
{
    const Bytes a1 = Cat({Name("a"), Hex("02 01 04 01")});
    return {
        {"a sections array claiming 2^62-1 elements in 20 bytes",
         Cat({kHeader, Hex("01 04"), Name("s"), Hex("03 FF FF FF FF FF FF FF FF"), Hex("01")}), 0,
         Cat({kHeader, Hex("01 00")}), false},
        {"a values array claiming more elements than bytes",
         Cat({kHeader, Hex("01 08"), a1, Name("v"), Hex("04 01 FD FF 00 00")}), 0, Cat({kHeader, Hex("01 04"), a1}),
         false},
        {"a section claiming more entries than bytes", Cat({kHeader, Hex("01 FD FF"), a1}), 0,
         Cat({kHeader, Hex("01 00")}), false},
        {"a value length past the end", Cat({kHeader, Hex("01 08"), a1, Name("b"), Hex("02 02 28 41 42")}), 0,
         Cat({kHeader, Hex("01 04"), a1}), false},
        {"a name without its NUL", Cat({kHeader, Hex("01 08"), a1, Hex("62 63 64")}), 0,
         Cat({kHeader, Hex("01 04"), a1}), false},
        {"a sections array element that is no section",
         Cat({kHeader, Hex("01 08"), a1, Name("s"), Hex("03 08 02 01 04 05 06 07 08 09")}), 0,
         Cat({kHeader, Hex("01 04"), a1}), false},
        {"a kind byte missing at the end", Cat({kHeader, Hex("01 08"), a1, Name("b"), Hex("02")}), 0,
         Cat({kHeader, Hex("01 04"), a1}), false},
        // The root then takes the unknown byte 07 as the next name.
        {"an unknown type ends its section; the enclosing one reads on",
         Cat({kHeader, Hex("01 08"), Name("s"), Hex("01 08"), a1, Name("q"), Hex("07"), Hex("00 02 01 04 05")}), 0,
         Cat({kHeader, Hex("01 08"), Hex("07 00"), Hex("02 01 04 05"), Name("s"), Hex("01 04"), a1}), false},
    };
}

} // namespace payload_test
