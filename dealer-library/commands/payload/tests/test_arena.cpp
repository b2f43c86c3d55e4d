// The storage's arena and who owns what once entries live in it: blocks are
// reused rather than piled up, entries handed over with new are still freed
// with delete, a section made apart from any storage stays on the heap, and
// packing into a caller's buffer gives the same bytes. The sanitized build
// reports any block freed the wrong way, leaked, or touched after its end.
#include "PayloadTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace payload_test;
using namespace StorageNamed::InMemStorageSpace;

namespace
{

TEST(Arena, FreedBlocksAreHandedOutAgain)
{
    CStorageArena arena;
    void* first = arena.allocate(40, 8);
    arena.deallocate(first, 40, 8);
    void* again = arena.allocate(33, 8);
    EXPECT_EQ(first, again) << "a block of the same size class comes back";
    void* other = arena.allocate(40, 8);
    EXPECT_NE(again, other);
    arena.deallocate(again, 33, 8);
    arena.deallocate(other, 40, 8);
}

TEST(Arena, LargeAndOverAlignedBlocksGoToTheHeap)
{
    CStorageArena arena;
    void* large = arena.allocate(CStorageArena::kLargestClass + 1, 8);
    void* aligned = arena.allocate(64, 64);
    EXPECT_EQ(0u, arena.ChunkBytes()) << "neither came out of a chunk";
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(aligned) % 64);
    std::memset(large, 0x5A, CStorageArena::kLargestClass + 1);
    arena.deallocate(large, CStorageArena::kLargestClass + 1, 8);
    arena.deallocate(aligned, 64, 64);
}

TEST(Arena, BlocksAreAlignedAndDistinct)
{
    CStorageArena arena;
    std::vector<unsigned char*> blocks;
    for (std::size_t size = 0; size <= CStorageArena::kLargestClass; ++size)
    {
        auto* block = static_cast<unsigned char*>(arena.allocate(size, 1));
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(block) % CStorageArena::kGrain);
        std::memset(block, static_cast<int>(size), size);
        blocks.push_back(block);
    }
    for (std::size_t size = 0; size <= CStorageArena::kLargestClass; ++size)
    {
        for (std::size_t i = 0; i < size; ++i)
        {
            ASSERT_EQ(static_cast<unsigned char>(size), blocks[size][i]) << "no block overlaps another";
        }
        arena.deallocate(blocks[size], size, 1);
    }
}

TEST(Arena, ReplacingAValueOverAndOverDoesNotGrowTheStorage)
{
    CInMemStorage storage;
    const std::string shortText(5, 's');
    const std::string longText(70, 'l');
    auto store = [&storage](const std::string& text)
    {
        const fake_mem_block block(text.data(), text.size());
        return storage.SetValue("k", &block, nullptr, 2);
    };
    ASSERT_TRUE(store(shortText));
    ASSERT_TRUE(store(longText));
    const Bytes settled = Pack(storage);
    for (int i = 0; i < 10000; ++i)
    {
        ASSERT_TRUE(store(i % 2 ? longText : shortText));
        CSSection* element = nullptr;
        ASSERT_NE(nullptr, storage.InsertFirstSection("list", &element, nullptr));
        ASSERT_TRUE(storage.DeleteEntry("list", nullptr));
    }
    ASSERT_TRUE(store(longText));
    EXPECT_EQ(settled, Pack(storage));
    // Reloading the same bytes again and again reuses the memory as well.
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_EQ(settled.size(), Load(storage, settled));
    }
    EXPECT_EQ(settled, Pack(storage));
}

TEST(Arena, EntriesHandedOverWithNewLiveBesideEntriesOfTheArena)
{
    CInMemStorage storage;
    auto* mine = new CSSection();
    ASSERT_TRUE(storage.InsertSecEntry("mine", mine, nullptr));
    // Entries made under a heap section stay on the heap with it.
    const fake_mem_block block("abc", 3);
    ASSERT_TRUE(storage.SetValue("inner", &block, mine, 2));
    CSSection* element = nullptr;
    ASSERT_NE(nullptr, storage.InsertFirstSection("list", &element, mine));
    ASSERT_TRUE(storage.SetValue("x", &block, element, 2));
    ASSERT_NE(nullptr, storage.OpenSection("made", nullptr, true));
    const Bytes packed = Pack(storage);

    CInMemStorage loaded;
    ASSERT_EQ(packed.size(), Load(loaded, packed));
    EXPECT_EQ(packed, Pack(loaded));

    // Replacing each kind of entry frees it the way it was made.
    ASSERT_TRUE(storage.InsertSecEntry("made", new CSValue(), nullptr));
    ASSERT_FALSE(storage.SetValue("mine", &block, nullptr, 2)) << "a section is not replaced by a value";
    ASSERT_TRUE(storage.InsertSecEntry("mine", new CSValuesArray(), nullptr));
    ASSERT_TRUE(storage.DeleteEntry("made", nullptr));
}

TEST(Arena, ASectionMadeApartFromAStorageKeepsUsingTheHeap)
{
    CSSection apart;
    CInMemStorage storage;
    const fake_mem_block block("abc", 3);
    ASSERT_TRUE(storage.SetValue("v", &block, &apart, 2));
    CMemoryObjectEx out;
    ASSERT_TRUE(storage.GetValue("v", &out, &apart));
    std::size_t size = 0;
    const unsigned char* bytes = out.get(&size);
    ASSERT_EQ(3u, size);
    EXPECT_EQ(0, std::memcmp(bytes, "abc", 3));
    EXPECT_TRUE(storage.Root().entries.empty());
}

TEST(Arena, PackingIntoTheCallersBufferGivesTheSameBytes)
{
    CInMemStorage storage;
    const fake_mem_block block("abc", 3);
    ASSERT_TRUE(storage.SetValue("v", &block, nullptr, 2));
    const Bytes expected = Pack(storage);
    Bytes mine;
    const std::size_t size = storage.PackInto(
        [&mine](std::size_t wanted)
        {
            mine.resize(wanted);
            return mine.data();
        });
    EXPECT_EQ(expected.size(), size);
    EXPECT_EQ(expected, mine);
    EXPECT_EQ(0u, storage.PackInto([](std::size_t) -> unsigned char* { return nullptr; }))
        << "no buffer, nothing packed";
}

} // namespace
