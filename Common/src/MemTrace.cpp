#include "MemTrace.h"

#include <cstdlib>

namespace ravek {

void* memTraceMalloc(std::size_t size, const char*, int)
{
    return std::malloc(size);
}

void* memTraceRealloc(void* block, std::size_t size, const char*, int)
{
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

void memTraceFree(void* block, const char*, int)
{
    std::free(block);
}

} // namespace ravek
