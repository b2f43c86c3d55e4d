#include "Memory.h"

#include "Context.h"

#include <openssl/crypto.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace secprov
{
namespace
{

constexpr uint64_t kMagic = 0x6B6F6C4276727053ull; // marks a live block

// 32 bytes keep the payload aligned for any type.
struct alignas(16) Header
{
    uint64_t magic;
    uint64_t size;
    // Set only for a handshake output its context still owns; read without
    // the lock first, so the blocks of traffic (never owned) are given back
    // without touching a lock that every connection shares.
    std::atomic<cpd_context*> owner;
    uint64_t reserved;
};
static_assert(sizeof(Header) == 32);

// Guards the owner links between contexts and their pending outputs.
std::mutex g_ownerMutex;

Header* HeaderOf(const void* block)
{
    return reinterpret_cast<Header*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(block)) - sizeof(Header));
}

} // namespace

void* AllocateBlock(std::size_t size)
{
    void* raw = std::malloc(sizeof(Header) + (size == 0 ? 1 : size));
    if (raw == nullptr)
    {
        return nullptr;
    }
    Header* header = new (raw) Header{kMagic, size, nullptr, 0};
    return header + 1;
}

void ReleaseBlock(void* block)
{
    if (block == nullptr)
    {
        return;
    }
    Header* header = HeaderOf(block);
    if (header->magic != kMagic)
    {
        // Not a block of ours (or released twice): leave it alone rather
        // than corrupt the heap.
        return;
    }
    if (header->owner.load() != nullptr)
    {
        std::lock_guard<std::mutex> lock(g_ownerMutex);
        if (cpd_context* owner = header->owner.load())
        {
            owner->pendingOutput = nullptr;
            header->owner.store(nullptr);
        }
    }
    OPENSSL_cleanse(block, header->size);
    header->magic = 0;
    std::free(header);
}

void* ResizeBlock(void* block, std::size_t size)
{
    if (block == nullptr)
    {
        return AllocateBlock(size);
    }
    if (HeaderOf(block)->magic != kMagic)
    {
        return nullptr;
    }
    void* fresh = AllocateBlock(size);
    if (fresh == nullptr)
    {
        return nullptr;
    }
    std::size_t old = HeaderOf(block)->size;
    std::size_t keep = old < size ? old : size;
    std::memcpy(fresh, block, keep);
    if (size > keep)
    {
        std::memset(static_cast<uint8_t*>(fresh) + keep, 0, size - keep);
    }
    ReleaseBlock(block);
    return fresh;
}

std::size_t BlockSize(const void* block)
{
    return block == nullptr ? 0 : HeaderOf(block)->size;
}

void AttachOutput(cpd_context* context, void* block)
{
    std::lock_guard<std::mutex> lock(g_ownerMutex);
    HeaderOf(block)->owner.store(context);
    context->pendingOutput = block;
}

void DropOutput(cpd_context* context)
{
    void* block = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_ownerMutex);
        block = context->pendingOutput;
        if (block != nullptr)
        {
            HeaderOf(block)->owner.store(nullptr);
            context->pendingOutput = nullptr;
        }
    }
    ReleaseBlock(block);
}

} // namespace secprov
