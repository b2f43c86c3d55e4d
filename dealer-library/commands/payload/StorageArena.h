// The memory of one named storage. A storage holding a list of 100,000 texts
// used to make four small heap allocations per text (the element section,
// its map node, the value and the value's bytes), and as many again when the
// packed form was read back; they now come out of a few large chunks.
//
// A freed block goes onto the free list of its size class and is handed out
// again, so a storage whose entries are replaced over and over reuses its
// memory instead of growing: what an arena holds stays bounded by the most
// the storage ever held at once. Blocks above the largest class and blocks
// of a stricter alignment go to the heap and back directly. Every chunk goes
// back to the heap with the arena; whatever lives in it is destroyed first.
//
// Under AddressSanitizer the free parts of the chunks are poisoned, so a read
// or write outside a live block, or into a freed one, is still reported.
// Threads: none; an arena belongs to its storage.
#pragma once

#include <cstddef>
#include <memory_resource>

namespace StorageNamed::InMemStorageSpace
{

class CStorageArena final : public std::pmr::memory_resource
{
public:
    CStorageArena() = default;
    CStorageArena(const CStorageArena&) = delete;
    CStorageArena& operator=(const CStorageArena&) = delete;
    ~CStorageArena() override;

    // Bytes taken from the heap for chunks so far.
    std::size_t ChunkBytes() const noexcept { return m_chunkBytes; }

    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargestClass = 256;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    static constexpr std::size_t kFirstChunk = std::size_t{4} << 10;
    static constexpr std::size_t kLargestChunk = std::size_t{1} << 20;

    struct FreeBlock
    {
        FreeBlock* next;
    };
    // The head of every chunk; the blocks follow it.
    struct alignas(kGrain) Chunk
    {
        Chunk* next;
        std::size_t size;
    };

    static bool Pooled(std::size_t bytes, std::size_t alignment) noexcept
    {
        return bytes <= kLargestClass && alignment <= kGrain;
    }
    static std::size_t ClassOf(std::size_t bytes) noexcept { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }
    unsigned char* Carve(std::size_t bytes);

    FreeBlock* m_free[kLargestClass / kGrain] = {};
    Chunk* m_chunks = nullptr;
    unsigned char* m_cursor = nullptr;
    unsigned char* m_end = nullptr;
    std::size_t m_nextChunk = kFirstChunk;
    std::size_t m_chunkBytes = 0;
};

} // namespace StorageNamed::InMemStorageSpace
