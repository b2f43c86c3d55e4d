#include "StorageArena.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define DL_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DL_ARENA_ASAN 1
#endif
#endif

#if defined(DL_ARENA_ASAN)
#include <sanitizer/asan_interface.h>
#define DL_ARENA_POISON(at, n) ASAN_POISON_MEMORY_REGION((at), (n))
#define DL_ARENA_UNPOISON(at, n) ASAN_UNPOISON_MEMORY_REGION((at), (n))
#else
#define DL_ARENA_POISON(at, n) ((void)(at), (void)(n))
#define DL_ARENA_UNPOISON(at, n) ((void)(at), (void)(n))
#endif

namespace StorageNamed::InMemStorageSpace
{

CStorageArena::~CStorageArena()
{
    while (m_chunks != nullptr)
    {
        Chunk* next = m_chunks->next;
        const std::size_t size = m_chunks->size;
        DL_ARENA_UNPOISON(m_chunks, size);
        ::operator delete(m_chunks);
        m_chunks = next;
    }
}

unsigned char* CStorageArena::Carve(std::size_t bytes)
{
    if (static_cast<std::size_t>(m_end - m_cursor) < bytes)
    {
        // The tail of the old chunk (less than one block of the largest
        // class) is given up.
        const std::size_t size = std::max(m_nextChunk, sizeof(Chunk) + bytes);
        auto* chunk = static_cast<Chunk*>(::operator new(size));
        chunk->next = m_chunks;
        chunk->size = size;
        m_chunks = chunk;
        m_chunkBytes += size;
        m_cursor = reinterpret_cast<unsigned char*>(chunk) + sizeof(Chunk);
        m_end = reinterpret_cast<unsigned char*>(chunk) + size;
        m_nextChunk = std::min(m_nextChunk * 2, kLargestChunk);
        DL_ARENA_POISON(m_cursor, static_cast<std::size_t>(m_end - m_cursor));
    }
    unsigned char* block = m_cursor;
    m_cursor += bytes;
    return block;
}

void* CStorageArena::do_allocate(std::size_t bytes, std::size_t alignment)
{
    if (!Pooled(bytes, alignment))
    {
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    const std::size_t cls = ClassOf(bytes);
    unsigned char* block = nullptr;
    if (FreeBlock* head = m_free[cls])
    {
        DL_ARENA_UNPOISON(head, sizeof(FreeBlock));
        m_free[cls] = head->next;
        block = reinterpret_cast<unsigned char*>(head);
    }
    else
    {
        block = Carve((cls + 1) * kGrain);
    }
    DL_ARENA_UNPOISON(block, bytes);
    return block;
}

void CStorageArena::do_deallocate(void* block, std::size_t bytes, std::size_t alignment)
{
    if (!Pooled(bytes, alignment))
    {
        std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
        return;
    }
    const std::size_t cls = ClassOf(bytes);
    DL_ARENA_POISON(block, (cls + 1) * kGrain);
    DL_ARENA_UNPOISON(block, sizeof(FreeBlock));
    m_free[cls] = ::new (block) FreeBlock{m_free[cls]};
    DL_ARENA_POISON(block, sizeof(FreeBlock));
}

} // namespace StorageNamed::InMemStorageSpace
