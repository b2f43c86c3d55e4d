#pragma once
// The allocation calls through which the library's memory functions reach
// the heap, each with the source place of the request.

#include <cstddef>

namespace ravek {

void* memTraceMalloc(std::size_t size, const char* file, int line);
// Size 0 releases the block and answers null; a null block is a new one.
void* memTraceRealloc(void* block, std::size_t size, const char* file, int line);
void memTraceFree(void* block, const char* file, int line);

} // namespace ravek
