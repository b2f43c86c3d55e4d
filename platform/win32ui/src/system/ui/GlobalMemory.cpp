// Global memory blocks: real blocks of the C heap, a fixed block's handle
// being its address, a moveable block's a number of its own (never an
// address) that GlobalLock turns into the address.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "system/gdi/GdiObjects.h"
#include "win32ui/winbase_ui.h"

namespace
{

struct Block
{
    void* data = nullptr;
    SIZE_T size = 0;
    bool moveable = false;
    int locks = 0;
};

struct Blocks
{
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, Block> byHandle;
    std::unordered_map<const void*, std::uintptr_t> byAddress;
};

Blocks& TheBlocks()
{
    static Blocks* b = new Blocks;
    return *b;
}

std::uintptr_t Key(const void* h)
{
    return reinterpret_cast<std::uintptr_t>(h);
}

// Blocks beyond this are refused, as a failed allocation at home.
constexpr SIZE_T kMaxBlock = SIZE_T(1) << 34;

void* Allocate(SIZE_T bytes, bool zero)
{
    if (bytes > kMaxBlock)
        return nullptr;
    // A block of 0 bytes still has an address of its own.
    return zero ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
}

// The block of a handle, with the lock held; null, with the last error
// set, for a handle that is none.
Block* BlockOf(Blocks& t, HGLOBAL memory)
{
    auto it = t.byHandle.find(Key(memory));
    if (it == t.byHandle.end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &it->second;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    void* data = Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!data)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Block b{data, bytes, (flags & GMEM_MOVEABLE) != 0, 0};
    std::uintptr_t handle = b.moveable ? win32ui::gdi::NewHandleValue() : Key(data);
    auto& t = TheBlocks();
    std::lock_guard lock(t.mutex);
    t.byHandle[handle] = b;
    t.byAddress[data] = handle;
    return reinterpret_cast<HGLOBAL>(handle);
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags)
{
    auto& t = TheBlocks();
    std::lock_guard lock(t.mutex);
    Block* found = BlockOf(t, memory);
    if (!found)
        return nullptr;
    Block& b = *found;
    if (flags & GMEM_MODIFY)
        return memory;
    // A block may move only when its handle survives the move (moveable and
    // unlocked) or when the caller allows a new handle (GMEM_MOVEABLE).
    bool mayMove = (b.moveable && b.locks == 0) || (flags & GMEM_MOVEABLE);
    if (!mayMove && bytes > b.size)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!mayMove)
    {
        b.size = bytes;
        return memory;
    }
    void* data = Allocate(bytes, false);
    if (!data)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::memcpy(data, b.data, std::min(b.size, bytes));
    if ((flags & GMEM_ZEROINIT) && bytes > b.size)
        std::memset(static_cast<char*>(data) + b.size, 0, bytes - b.size);
    std::free(b.data);
    t.byAddress.erase(b.data);
    Block moved{data, bytes, b.moveable, b.locks};
    std::uintptr_t handle = b.moveable ? Key(memory) : Key(data);
    t.byHandle.erase(Key(memory));
    t.byHandle[handle] = moved;
    t.byAddress[data] = handle;
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID GlobalLock(HGLOBAL memory)
{
    auto& t = TheBlocks();
    std::lock_guard lock(t.mutex);
    Block* b = BlockOf(t, memory);
    if (!b)
        return nullptr;
    if (b->moveable)
        ++b->locks;
    return b->data;
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    auto& t = TheBlocks();
    std::lock_guard lock(t.mutex);
    Block* b = BlockOf(t, memory);
    if (!b)
        return FALSE;
    if (b->locks > 0)
        --b->locks;
    // Non-zero while the block stays locked, as at home.
    return b->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory)
{
    auto& t = TheBlocks();
    std::lock_guard lock(t.mutex);
    Block* b = BlockOf(t, memory);
    return b ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL memory)
{
    auto& t = TheBlocks();
    std::lock_guard lock(t.mutex);
    auto it = t.byHandle.find(Key(memory));
    if (it == t.byHandle.end())
        return 0x8000; // GMEM_INVALID_HANDLE
    return static_cast<UINT>(it->second.locks) & 0xFF;
}

HGLOBAL GlobalHandle(LPCVOID address)
{
    auto& t = TheBlocks();
    std::lock_guard lock(t.mutex);
    auto it = t.byAddress.find(address);
    if (it == t.byAddress.end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(it->second);
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    auto& t = TheBlocks();
    std::lock_guard lock(t.mutex);
    Block* b = BlockOf(t, memory);
    if (!b)
        return memory;
    std::free(b->data);
    t.byAddress.erase(b->data);
    t.byHandle.erase(Key(memory));
    return nullptr;
}
