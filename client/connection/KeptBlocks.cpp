/*
 * Forwards to one process-wide store, built on first use; Free succeeds only if a block was taken
 * out.
 */
#include "KeptBlocks.h"

#include <utility>

namespace parlink
{
KeptBlocks& KeptBlocks::Instance()
{
    static KeptBlocks blocks;
    return blocks;
}

const char* KeptBlocks::Keep(CAlert&& alert)
{
    return m_blocks.Put(std::move(alert));
}

bool KeptBlocks::Free(const void* block)
{
    return m_blocks.Take(block).has_value();
}
} // namespace parlink
