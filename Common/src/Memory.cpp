// The exported memory functions.

#include <ravek/trace.h>

#include <ravek/errors.h>
#include <ravek/memory.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace
{

// Blocks above this many bytes are logged; one of exactly 3,000,000 is not.
constexpr std::uint64_t kBigChunk = 3'000'000;

// The part after the last '/', so records name the file, not the build's path.
const char* ShortFileName(const char* file)
{
    if (!file)
        return "";
    const char* slash = std::strrchr(file, '/');
    return slash ? slash + 1 : file;
}

} // namespace

extern "C"
{

    // A block of ordinary size returns early; the rest of the function handles failures and big
    // blocks. The caller's file and line go both to the trace and into the message.
    void* _NewMemory(std::uint64_t size, const char* file, int line, bool zero)
    {
        void* block = nullptr;
        // Where size_t is narrower than 64 bits, a size that does not fit is treated as a failed
        // allocation and not cut down to a smaller block.
        if (size <= std::numeric_limits<std::size_t>::max())
            block = memTraceMalloc(static_cast<std::size_t>(size), file, line);
        if (block && size <= kBigChunk)
        {
            if (zero)
                std::memset(block, 0, static_cast<std::size_t>(size));
            return block;
        }
        const char* shortName = ShortFileName(file);
        if (!block)
        {
            place(__FILE__, __LINE__);
            // The code below uses block without another test, so it relies on this call not
            // returning.
            rvraiseos("Can't allocate memory at %s:%d. Required size %u.", shortName, line,
                      static_cast<unsigned>(size));
        }
        event("Allocating big chunk of memory(%u) at %s:%d", static_cast<unsigned>(size), shortName, line);
        if (zero)
            std::memset(block, 0, static_cast<std::size_t>(size));
        return block;
    }

    // Takes the address of the caller's pointer so it can be set to null, which makes a second
    // call on the same variable do nothing.
    void _DeleteMemory(void** block)
    {
        if (!block || !*block)
            return;
        memTraceFree(*block, nullptr, 0);
        *block = nullptr;
    }

    void* _ReallocMemory(void** block, std::uint64_t size, const char* file, int line)
    {
        if (!block)
            return nullptr;
        *block = memTraceRealloc(*block, static_cast<std::size_t>(size), file, line);
        return *block;
    }

    void _OversizePointer_New(void** block, std::size_t oldCount, std::size_t newCount, std::size_t elementSize,
                              const char* file, int line)
    {
        // A size that does not fit in 64 bits is a request nobody can serve:
        // refuse it as the allocation failure it would be.
        if (elementSize != 0 && newCount > std::numeric_limits<std::uint64_t>::max() / elementSize)
        {
            // No system call has failed on this path, so errno is set by hand.
            errno = ENOMEM;
            place(__FILE__, __LINE__);
            rvraiseos("Can't allocate memory at %s:%d. Required size %u.", ShortFileName(file), line,
                      static_cast<unsigned>(newCount * elementSize));
        }
        // The block comes zeroed, so new elements start as zero. Growing 4 elements of 8 bytes to
        // 10 allocates 80 bytes, copies 32 and leaves 48 zero. The old array is released only
        // after the copy.
        void* fresh = _NewMemory(static_cast<std::uint64_t>(newCount) * elementSize, file, line, true);
        if (block && *block)
        {
            // Only as much of the old array as the new one holds.
            const std::size_t kept = oldCount < newCount ? oldCount : newCount;
            std::memcpy(fresh, *block, kept * elementSize);
            _DeleteMemory(block);
        }
        if (block)
            *block = fresh;
    }

    // Doubles the count, or takes wanted if that is larger, and returns the new count for the
    // caller to keep. From 8, wanting 10 gives 16 and wanting 20 gives 20; from 0, wanting 0 gives
    // 1. It reallocates even when wanted already fits.
    std::size_t _OversizePointer_New_Smart(void** block, std::size_t oldCount, std::size_t wanted,
                                           std::size_t elementSize, const char* file, int line)
    {
        std::size_t newCount = 1;
        // Doubling would overflow here, so the count goes to the maximum.
        if (oldCount > std::numeric_limits<std::size_t>::max() / 2)
            newCount = std::numeric_limits<std::size_t>::max();
        else if (oldCount != 0)
            newCount = 2 * oldCount;
        if (wanted > newCount)
            newCount = wanted;
        _OversizePointer_New(block, oldCount, newCount, elementSize, file, line);
        return newCount;
    }

    // Null gives a newly allocated empty string, not null, so the caller has a block to release
    // either way.
    char* _StrDupl(const char* text, const char* file, int line)
    {
        const std::size_t length = text ? std::strlen(text) : 0;
        char* copy = static_cast<char*>(_NewMemory(length + 1, file, line, false));
        if (length > 0)
            std::memcpy(copy, text, length);
        copy[length] = '\0';
        return copy;
    }

} // extern "C"
