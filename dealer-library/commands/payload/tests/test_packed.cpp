// The packed form: golden bytes, compact integers, the header rules of
// loading, and bounded unpacking of damaged buffers.
#include "PayloadTestSupport.h"
#include "StorageSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace payload_test;
using namespace StorageNamed::InMemStorageSpace;

namespace
{

// Checks the packed form from both directions, since most tests fill a storage, pack it to bytes,
// load those bytes into a fresh storage and compare the two. Tables of cases carry the expected
// bytes as hex text, so the layout is pinned from outside and not merely by a round trip that
// could be wrong both ways. Loads report two things, the bytes consumed and a flag telling whether
// everything was read, and the tests preset that flag where they can so that a load which forgets
// to write it fails. The last tests feed deep, cut and short input to the loader and to the NUL
// search.
struct GoldenCase
{
    const char* what;
    std::function<void(CInMemStorage&)> fill;
    const char* bytes;
};

TEST(PackedFormat, GoldenBytes)
{
    const std::vector<GoldenCase> cases = {
        {"empty storage", [](CInMemStorage&) {}, "A2 49 4D F3 D9 1E 9F 88 01 01 00"},
        {"root intParam = 5", [](CInMemStorage& s) { CStorageSerialize::SerializeNative(5, &s, nullptr, "intParam"); },
         "A2 49 4D F3 D9 1E 9F 88 01 01 04 69 6E 74 50 61 72 61 6D 00 02 01 10 05 00 00 00"},
        {"text list [\"A\"] under lsStrings",
         [](CInMemStorage& s) { CStorageSerialize::SerializeSTL_T(TextList{"A"}, &s, nullptr, "lsStrings"); },
         "A2 49 4D F3 D9 1E 9F 88 01 01 04 6C 73 53 74 72 69 6E 67 73 00 "
         "03 04 01 04 53 54 4C 5F 73 74 72 69 6E 67 00 02 02 08 41 00"},
        {"int list [1, 2] under lsInt",
         [](CInMemStorage& s) {
             CStorageSerialize::SerializeSTL_Pod(std::vector<int>{1, 2}, &s, nullptr, "lsInt");
         },
         "A2 49 4D F3 D9 1E 9F 88 01 01 04 6C 73 49 6E 74 00 04 01 08 10 01 00 00 00 10 02 00 00 00"},
        {"an empty text is one NUL",
         [](CInMemStorage& s) { CStorageSerialize::SerializeStlStringAnsi("", &s, nullptr, "t"); },
         "A2 49 4D F3 D9 1E 9F 88 01 01 04 74 00 02 02 04 00"},
        {"int64, double, bool and char are little-endian, kind 1",
         [](CInMemStorage& s)
         {
             // The value is 2^32, so only its fifth byte is set; the LL literal selects the 64-bit
             // form, and a wrong byte order or a cut to 32 bits would show at once.
             CStorageSerialize::SerializeNative(4294967296LL, &s, nullptr, "a");
             CStorageSerialize::SerializeNative(1.0, &s, nullptr, "b");
             CStorageSerialize::SerializeNative(true, &s, nullptr, "c");
             CStorageSerialize::SerializeNative('S', &s, nullptr, "d");
         },
         "A2 49 4D F3 D9 1E 9F 88 01 01 10 "
         "61 00 02 01 20 00 00 00 00 01 00 00 00 "
         "62 00 02 01 20 00 00 00 00 00 00 F0 3F "
         "63 00 02 01 04 01 "
         "64 00 02 01 04 53"},
    };
    for (const GoldenCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CInMemStorage storage;
        c.fill(storage);
        EXPECT_EQ(c.bytes, ToHex(Pack(storage)));
        // The same bytes come back out of a load and a second pack.
        CInMemStorage loaded;
        // Starts false, so the load has to set it for the check below to pass.
        bool whole = false;
        EXPECT_EQ(Hex(c.bytes).size(), Load(loaded, Hex(c.bytes), &whole));
        EXPECT_TRUE(whole);
        EXPECT_EQ(c.bytes, ToHex(Pack(loaded)));
    }
}

// The names are picked to be hard to order: lsCP and lsCp differ only in case, and strParam is a
// prefix of strParam1. Packed order is by byte value, so 'P' (0x50) comes before 'p' (0x70) and
// the prefix comes before the longer name.
TEST(PackedFormat, NamesPackInOrderWhateverTheInsertionOrder)
{
    const std::vector<std::vector<const char*>> orders = {
        {"strParam1", "lsCp", "strParam", "lsCP", "classCode"},
        {"classCode", "lsCP", "lsCp", "strParam", "strParam1"},
        {"lsCp", "strParam1", "classCode", "strParam", "lsCP"},
    };
    Bytes first;
    for (const auto& order : orders)
    {
        CInMemStorage storage;
        for (const char* name : order)
        {
            CStorageSerialize::SerializeNative(1, &storage, nullptr, name);
        }
        const Bytes packed = Pack(storage);
        EXPECT_EQ(packed, Pack(storage)) << "packing twice gives the same bytes";
        // Only the first order is compared with bytes spelled out by hand; the later ones must
        // equal that result. The entry count 0x14 is 5 << 2, the compact form of five.
        if (first.empty())
        {
            first = packed;
            const Bytes one = Hex("02 01 10 01 00 00 00");
            EXPECT_EQ(Cat({kHeader, Hex("01 14"), Name("classCode"), one, Name("lsCP"), one, Name("lsCp"), one,
                           Name("strParam"), one, Name("strParam1"), one}),
                      packed);
        }
        EXPECT_EQ(first, packed);
    }
}

struct CompactCase
{
    std::uint64_t value;
    const char* bytes;
};

// The low two bits of the first byte select a width of 1, 2, 4 or 8 bytes, and the value sits
// above them, little-endian. So 300 becomes 300 * 4 + 1 = 1201 = 0x04B1, stored as B1 04. The
// cases sit on both sides of each change of width.
TEST(PackedFormat, CompactIntegers)
{
    const std::vector<CompactCase> cases = {
        {0, "00"},
        {5, "14"},
        {63, "FC"},
        {64, "01 01"},
        {300, "B1 04"},
        {16383, "FD FF"},
        {16384, "02 00 01 00"},
        {(1ULL << 30) - 1, "FE FF FF FF"},
        {1ULL << 30, "03 00 00 00 01 00 00 00"},
        {(1ULL << 62) - 1, "FF FF FF FF FF FF FF FF"},
    };
    for (const CompactCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        const Bytes expected = Hex(c.bytes);
        EXPECT_EQ(expected.size(), GetUnsignedCompactSize(c.value));
        // Eight bytes hold the widest form. The filler is not zero, so a zero byte that the writer
        // skipped shows as EE instead of passing unnoticed.
        Bytes buffer(8, 0xEE);
        running_ptr out(buffer.data(), buffer.size());
        EXPECT_EQ(expected.size(), PutUnsignedCompact(out, c.value));
        EXPECT_EQ(c.bytes, ToHex(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(expected.size()))));

        Bytes exact = expected;
        running_ptr in(exact.data(), exact.size());
        // A start value that no case uses, so that reading 0 proves the output was written.
        std::uint64_t read = 99;
        EXPECT_EQ(expected.size(), PopUnsignedCompact(in, &read));
        EXPECT_EQ(c.value, read);
        EXPECT_EQ(0u, in.left());

        // Cut one byte short: nothing is read and the cursor stays.
        if (expected.size() > 1)
        {
            running_ptr cut(exact.data(), exact.size() - 1);
            EXPECT_EQ(0u, PopUnsignedCompact(cut, &read));
            // The output still held the case's value from the read before, so a failed read must
            // clear it as well.
            EXPECT_EQ(0u, read);
            EXPECT_EQ(0u, cut.offset());
        }
    }
    // A value written wider than needed reads back by its tag.
    Bytes wide = Hex("17 00 00 00 00 00 00 00");
    // 0x17 is 5 << 2 | 3: tag 3 claims all eight bytes although 5 would fit in one, so a reader
    // must go by the tag and not by the size of the value.
    running_ptr in(wide.data(), wide.size());
    std::uint64_t read = 0;
    EXPECT_EQ(8u, PopUnsignedCompact(in, &read));
    EXPECT_EQ(5u, read);
    // No room: nothing written.
    Bytes one(1);
    running_ptr small(one.data(), one.size());
    // 64 is the first value that needs two bytes, and there is room for one.
    EXPECT_EQ(0u, PutUnsignedCompact(small, 64));
    EXPECT_EQ(0u, small.offset());
    // Two of the 64 bits go to the tag, so 2^62 - 1 is the largest value with a packed form.
    EXPECT_EQ(0u, PutUnsignedCompact(small, 1ULL << 62));
}

TEST(PackedFormat, CountsAndLengthsAtEveryWidthRoundTrip)
{
    // These are the last and first lengths of neighbouring compact widths: one byte up to 63, two
    // up to 16383, then four.
    for (std::size_t length : {63u, 64u, 16383u, 16384u})
    {
        CInMemStorage storage;
        // One character fewer, because the packed text also counts its NUL; the stated length is
        // then exactly the one under test.
        const std::string text(length - 1, 'x');
        CStorageSerialize::SerializeStlStringAnsi(text, &storage, nullptr, "t");
        std::vector<int> numbers(length, 3);
        CStorageSerialize::SerializeSTL_Pod(numbers, &storage, nullptr, "n");
        CInMemStorage loaded;
        bool whole = false;
        Load(loaded, Pack(storage), &whole);
        EXPECT_TRUE(whole);
        std::string textBack;
        std::vector<int> numbersBack;
        CStorageSerialize::UnSerializeStlStringAnsi(textBack, &loaded, nullptr, "t");
        CStorageSerialize::UnSerializeSTL_Pod(numbersBack, &loaded, nullptr, "n");
        EXPECT_EQ(text, textBack);
        EXPECT_EQ(numbers, numbersBack);
    }
}

// Each case loads over a storage that already holds entries, which shows whether a load replaces
// them or leaves them alone. An empty expected result in a case stands for unchanged contents.
TEST(PackedFormat, LoadingRules)
{
    const Bytes before = LoadingRulesStart();
    const std::vector<LoadCase> cases = LoadingRuleCases();
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CInMemStorage storage;
        Load(storage, before);
        // Preset to the opposite of what is expected, so a load that leaves the flag untouched
        // fails for either outcome.
        bool whole = !c.whole;
        EXPECT_EQ(c.result, Load(storage, c.buffer, &whole));
        EXPECT_EQ(c.whole, whole);
        EXPECT_EQ(ToHex(c.after.empty() ? before : c.after), ToHex(Pack(storage)));
    }
}

TEST(PackedFormat, DamagedBuffersEndTheUnpackingAndKeepWhatWasReadWhole)
{
    const std::vector<LoadCase> cases = DamageCases();
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CInMemStorage storage;
        bool whole = true;
        // Damage inside the entries still gives a nonzero result, so callers can't take that alone
        // as proof of a complete read; the flag tells them.
        EXPECT_LT(0u, Load(storage, c.buffer, &whole));
        EXPECT_EQ(c.whole, whole);
        EXPECT_EQ(ToHex(c.after), ToHex(Pack(storage)));
    }
}

TEST(PackedFormat, NestingDeeperThanTheFormatAllowsEndsTheUnpacking)
{
    // Sections nested inside one another, each holding one section named "".
    const int depth = static_cast<int>(PayloadFormat::kMaxDepth) + 10;
    Bytes buffer = kHeader;
    for (int i = 0; i < depth; ++i)
    {
        // A section type byte, a count of one (1 << 2) and the lone NUL of an empty name.
        buffer.insert(buffer.end(), {0x01, 0x04, 0x00});
    }
    buffer.insert(buffer.end(), {0x01, 0x00});
    CInMemStorage storage;
    bool whole = true;
    Load(storage, buffer, &whole);
    EXPECT_FALSE(whole);
    // No section of the chain was read to its end, so not even the outermost is kept and the
    // storage packs as an empty root.
    EXPECT_EQ(ToHex(Cat({kHeader, Hex("01 00")})), ToHex(Pack(storage)));

    // Just inside the limit everything loads.
    Bytes shallow = kHeader;
    // Adds kMaxDepth - 1 levels, and the empty section after the loop makes kMaxDepth, counting
    // the root.
    for (unsigned i = 0; i + 1 < PayloadFormat::kMaxDepth; ++i)
    {
        shallow.insert(shallow.end(), {0x01, 0x04, 0x00});
    }
    shallow.insert(shallow.end(), {0x01, 0x00});
    EXPECT_EQ(shallow.size(), Load(storage, shallow, &whole));
    EXPECT_TRUE(whole);
    EXPECT_EQ(shallow, Pack(storage));
}

// Cuts fall inside the header, names, counts, lengths and values alike, because the payload mixes
// a text, a text list, a number list and a nested section.
TEST(PackedFormat, EveryPrefixOfAPayloadLoadsWithinItsBytes)
{
    CInMemStorage storage;
    CStorageSerialize::SerializeStlStringAnsi("firm", &storage, nullptr, "firmCode");
    CStorageSerialize::SerializeSTL_T(TextList{"a", "bb", ""}, &storage, nullptr, "lsStrings");
    CStorageSerialize::SerializeSTL_Pod(std::vector<double>{1.5, -2}, &storage, nullptr, "lsDouble");
    CStorageSerialize::SerializeNative(7, &storage, storage.OpenSection("nested", nullptr, true), "n");
    const Bytes full = Pack(storage);
    // Stops before the full size, since the uncut payload would rightly load whole.
    for (std::size_t length = 0; length < full.size(); ++length)
    {
        CInMemStorage loaded;
        bool whole = true;
        Load(loaded, Bytes(full.begin(), full.begin() + static_cast<long>(length)), &whole);
        EXPECT_FALSE(whole) << length;
        // Whatever was kept packs and loads again whole.
        CInMemStorage again;
        // The flag is false from the load above, so this load must set it again.
        Load(again, Pack(loaded), &whole);
        EXPECT_TRUE(whole) << length;
    }
}

} // namespace

// The first NUL of names and texts, found by words within the first bytes
// and by the library search past them, against a plain byte loop: every
// length around the word and head widths, no NUL, one NUL at every place, a
// second one behind it, and 0x01 bytes behind a NUL (which borrow in a word
// test).
TEST(PackedFormat, FindNulFindsTheFirstZeroByteWithinTheLength)
{
    for (std::size_t length = 0; length <= 80; ++length)
    {
        // The last round, with nul equal to length, is the case without a NUL inside the range.
        for (std::size_t nul = 0; nul <= length; ++nul)
        {
            for (unsigned char behind : {0x41, 0x01, 0x00})
            {
                // One byte more than the length, zero, which must never be
                // found.
                std::vector<unsigned char> bytes(length + 1, 0x41);
                bytes[length] = 0;
                if (nul < length)
                {
                    bytes[nul] = 0;
                    // Fills only up to the length, so the zero just past it stays in place.
                    std::fill(bytes.begin() + static_cast<long>(nul) + 1, bytes.begin() + static_cast<long>(length),
                              behind);
                }
                const unsigned char* expected = nullptr;
                for (std::size_t i = 0; i < length && expected == nullptr; ++i)
                {
                    expected = bytes[i] == 0 ? bytes.data() + i : nullptr;
                }
                // Compares addresses, with null meaning none found. ASSERT ends the test at the
                // first mismatch, which avoids thousands of repeated failures from the nested
                // loops.
                ASSERT_EQ(FindNul(bytes.data(), length), expected)
                    << "length " << length << ", NUL at " << nul << ", then " << int(behind);
            }
        }
    }
}
