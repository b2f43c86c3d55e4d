// Byte blocks of the named storage: the owning block every value keeps its
// bytes in, and the borrowing block through which the field serialisers hand
// a record field to the storage, or receive one, without a copy of their own.
//
// Ownership: mem_block_t<free_via_delete> and CMemoryObjectEx own their bytes
// and free them with array delete; a CMemoryObjectEx made inside a storage
// takes them from the storage's memory and gives them back there. A fake_mem_block borrows its target bytes;
// the caller keeps them alive for the block's life. Blocks are not copyable.
// Threads: none of their own; a block belongs to one caller.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory_resource>

// The freeing policy of owning blocks: bytes from array new, freed with
// array delete.
struct free_via_delete
{
    static void free(unsigned char* bytes) noexcept { delete[] bytes; }
};

template <class FreePolicy>
class mem_block_t
{
public:
    mem_block_t() = default;
    mem_block_t(const mem_block_t&) = delete;
    mem_block_t& operator=(const mem_block_t&) = delete;
    virtual ~mem_block_t() { FreePolicy::free(data); }

    // The bytes (null when none); *size gets their count when size is given.
    virtual unsigned char* get(std::size_t* size)
    {
        if (size)
        {
            *size = this->size;
        }
        return data;
    }
    virtual const unsigned char* get(std::size_t* size) const
    {
        if (size)
        {
            *size = this->size;
        }
        return data;
    }

    // Copies length bytes in. Nothing happens for no bytes or a null source,
    // so an empty source never wipes what the block holds. A block of the same
    // length is overwritten in place; otherwise it gets a buffer of its own.
    virtual void set(const void* src, std::size_t length)
    {
        if (length == 0 || src == nullptr)
        {
            return;
        }
        if (length != size)
        {
            // Allocate before releasing: running out of memory leaves the
            // block as it was.
            unsigned char* fresh = acquire(length);
            release();
            data = fresh;
            size = length;
        }
        std::memcpy(data, src, length);
    }
    virtual void set(const mem_block_t& other)
    {
        std::size_t length = 0;
        const unsigned char* src = other.get(&length);
        set(src, length);
    }

    // Drops the bytes and installs an uninitialised buffer of length bytes.
    virtual unsigned char* alloc_buff(std::size_t length)
    {
        unsigned char* fresh = acquire(length);
        release();
        data = fresh;
        size = length;
        return data;
    }

    // Frees the buffer; every caller installs a new one right after.
    virtual void release()
    {
        FreePolicy::free(data);
        data = nullptr;
        size = 0;
    }

protected:
    // A buffer of the block's own; release() gives it back.
    virtual unsigned char* acquire(std::size_t length) { return new unsigned char[length]; }

    unsigned char* data = nullptr;
    std::size_t size = 0;
};

// The owning block of a value and of each element of a values array.
class CMemoryObjectEx : public mem_block_t<free_via_delete>
{
public:
    // Containers of a storage hand their memory down to the blocks they hold.
    using allocator_type = std::pmr::polymorphic_allocator<std::byte>;

    CMemoryObjectEx() = default;
    explicit CMemoryObjectEx(const allocator_type& alloc) noexcept : m_resource(alloc.resource()) {}
    CMemoryObjectEx(const void* src, std::size_t length) { set(src, length); }
    ~CMemoryObjectEx() override { release(); }

    void release() override
    {
        if (m_resource == nullptr)
        {
            mem_block_t::release();
            return;
        }
        if (data != nullptr)
        {
            m_resource->deallocate(data, size, 1);
        }
        data = nullptr;
        size = 0;
    }

protected:
    unsigned char* acquire(std::size_t length) override
    {
        return m_resource != nullptr ? static_cast<unsigned char*>(m_resource->allocate(length, 1))
                                     : mem_block_t::acquire(length);
    }

private:
    // Null: array new and delete.
    std::pmr::memory_resource* m_resource = nullptr;
};

// A block over bytes it does not own: a record field of a fixed width, or the
// bytes of a text to be stored. A block of exactly the target's width is
// copied into the target in place; a block of any other width goes into a
// buffer of the block's own, so the target stays unchanged, and a later block
// of the target's width lands in the target again. That own buffer is freed
// with the block, so a mismatched width never leaks.
class fake_mem_block : public mem_block_t<free_via_delete>
{
public:
    // The caller keeps target alive for the block's life.
    fake_mem_block(void* target, std::size_t width) noexcept
        : m_target(static_cast<unsigned char*>(target)), m_width(target ? width : 0)
    {
        data = m_target;
        size = m_width;
    }
    // A read-only view: only ever given to the storage to copy out of.
    fake_mem_block(const void* bytes, std::size_t length) noexcept : fake_mem_block(const_cast<void*>(bytes), length) {}
    ~fake_mem_block() override
    {
        release();
        data = nullptr;
    }

    void set(const void* src, std::size_t length) override
    {
        if (length == 0 || src == nullptr)
        {
            return;
        }
        if (m_target != nullptr && length == m_width)
        {
            release();
            data = m_target;
            size = m_width;
            std::memcpy(data, src, length);
            return;
        }
        mem_block_t::set(src, length);
    }
    using mem_block_t::set;

    // Frees only a buffer of the block's own, never the target.
    void release() override
    {
        if (data != m_target)
        {
            free_via_delete::free(data);
        }
        data = nullptr;
        size = 0;
    }

    // True while the block shows its target's bytes.
    bool on_target() const noexcept { return m_target != nullptr && data == m_target; }

private:
    unsigned char* m_target;
    std::size_t m_width;
};
