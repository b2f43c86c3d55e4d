// The blocks the library has given away: received alerts and replies that
// their receivers keep beyond the call that handed them over. They belong
// to the process, not to a connection object, so ending or replacing the
// object (MA_Destroy, a new MA_Init) leaves them as they are; each stays
// where it is, unchanged, until its receiver gives it back. What is never
// given back goes when the library is unloaded.
//
// Giving a block back looks it up first: a pointer given back twice, or one
// the library never gave away, changes nothing.
//
// Threads: any thread keeps and gives back (see AlertsByAddress).
#pragma once

#include "AlertsByAddress.h"

namespace parlink
{
class KeptBlocks
{
public:
    // The one of the process.
    static KeptBlocks& Instance();

    // Takes the alert's image over, where it lies: answers its address,
    // the address the image had in the alert.
    const char* Keep(CAlert&& alert);
    // Frees the block kept at that address: true; false for any other
    // pointer, null among them.
    bool Free(const void* block);

    KeptBlocks() = default;
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;

private:
    AlertsByAddress m_blocks;
};
} // namespace parlink
