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
    // An alert that owns its image hands the block itself over when it is
    // moved: the address stays the one its receiver was given.
    CAlert kept(std::move(alert));
    const char* block = kept.get_data();
    Shard& shard = ShardOf(block);
    std::lock_guard<std::mutex> lock(shard.lock);
    shard.blocks.insert_or_assign(block, std::move(kept));
    return block;
}

bool KeptBlocks::Free(const void* block)
{
    if (block == nullptr)
        return false;
    // Freed after the lock is let go.
    decltype(Shard::blocks)::node_type given;
    {
        Shard& shard = ShardOf(block);
        std::lock_guard<std::mutex> lock(shard.lock);
        auto found = shard.blocks.find(static_cast<const char*>(block));
        if (found == shard.blocks.end())
            return false;
        given = shard.blocks.extract(found);
    }
    return true;
}
} // namespace parlink
