// Dispatcher memory: the blocks the dispatcher hands to its callers and the
// blocks a key retriever hands back. Every block carries its size, so it can
// be wiped before it is released.
#pragma once

#include <cstddef>
#include <cstdint>

struct cpd_context;

namespace secprov
{

// A new block of size bytes (0 allowed), or null when memory is exhausted.
void* AllocateBlock(std::size_t size);

// Wipes and releases a block; null does nothing. A block that is still the
// pending handshake output of a context is detached from it first.
void ReleaseBlock(void* block);

// A copy of block with a new size (the tail is cut or zero-filled), or null
// (the old block stays valid then).
void* ResizeBlock(void* block, std::size_t size);

std::size_t BlockSize(const void* block);

// Handshake output bookkeeping: a context owns its last handshake output
// until the caller releases it or the context drops it.
void AttachOutput(cpd_context* context, void* block);
void DropOutput(cpd_context* context);

// Owns a block until it is handed out.
class Block
{
public:
    Block() = default;
    explicit Block(std::size_t size) : data_(AllocateBlock(size)), size_(data_ ? size : 0) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    Block(Block&& other) noexcept : data_(other.data_), size_(other.size_)
    {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    Block& operator=(Block&& other) noexcept
    {
        if (this != &other)
        {
            ReleaseBlock(data_);
            data_ = other.data_;
            size_ = other.size_;
            other.data_ = nullptr;
            other.size_ = 0;
        }
        return *this;
    }
    ~Block() { ReleaseBlock(data_); }

    bool Valid() const { return data_ != nullptr; }
    uint8_t* Data() const { return static_cast<uint8_t*>(data_); }
    std::size_t Size() const { return size_; }
    // Shortens the used size; the block keeps its allocation.
    void SetSize(std::size_t size) { size_ = size; }
    void* Release()
    {
        void* p = data_;
        data_ = nullptr;
        size_ = 0;
        return p;
    }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace secprov
