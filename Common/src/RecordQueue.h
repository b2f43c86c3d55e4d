#pragma once
// The queue between the threads that post to the asynchronous writer and its
// worker: record lines copied into blocks of memory that the queue keeps and
// reuses, and other messages by their pointer, in one posting order.
//
// Posting a line allocates nothing once the worker keeps up: the worker
// hands every block it has written back, and the next posts fill it again
// from its start. When the posters run ahead of the disk, the queue takes
// another block (a spare one, or a new one): it grows as far as it must and
// never drops or cuts a line, and it shrinks back to a few spare blocks
// once the worker has caught up.
//
// The queue takes no lock of its own: its owner calls every member under
// the one lock that guards it, except two. A poster copies its line into the
// room it reserved (Fill) after it let go of the lock, so the lock is held
// only to reserve; and only the worker reads the entries of a batch it took
// (ForEach) without that lock, waiting for an entry still being filled.
// Posts never touch the bytes of another entry, and only Release hands
// blocks back.

#include <cstddef>
#include <cstdint>
#include <memory>

class CMsgDiagRecord;

namespace ravek
{

class RecordQueue
{
public:
    // The size of one block's entries; a line longer than that gets a block
    // of its own size.
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    // Blocks kept for reuse beyond the one being filled; more, freed.
    static constexpr std::size_t kSpareBlocks = 8;

    RecordQueue();
    // Destroys the messages still queued and frees every block.
    ~RecordQueue();
    RecordQueue(const RecordQueue&) = delete;
    RecordQueue& operator=(const RecordQueue&) = delete;

    struct EntryHeader;
    // Room for one line, to be filled once.
    struct LineRoom
    {
        EntryHeader* header;
        unsigned char* bytes;
    };
    // Reserves room for a line of length bytes as the next entry. Throws
    // std::bad_alloc only when it needs a block and none can be had; the
    // queue is unchanged then.
    LineRoom ReserveLine(std::size_t length);
    // Copies the line into its room and gives the entry to the worker. Called
    // once per room, without the owner's lock.
    static void Fill(const LineRoom& room, const char* text);
    // Both at once, under the lock.
    void PushLine(const char* text, std::size_t length) { Fill(ReserveLine(length), text); }
    // Takes the message (not null) as one entry; throws as ReserveLine, and
    // then the message is destroyed.
    void PushMessage(std::unique_ptr<CMsgDiagRecord> message);

    bool Empty() const;

    struct Block;
    // Entries taken by the worker: from a block and offset to another.
    struct Batch
    {
        Block* first = nullptr;
        std::size_t firstOffset = 0;
        Block* last = nullptr;
        std::size_t lastEnd = 0;
    };

    // Every entry queued so far, in posting order; later posts go after it.
    Batch Take();

    // Calls line(text, length) for a line and message(std::unique_ptr) for
    // a message, in posting order; the message is the callee's then. The
    // texts live until the batch is released. Called without the owner's
    // lock, by the one thread that took the batch.
    template <typename Line, typename Message>
    static void ForEach(const Batch& batch, Line line, Message message);

    // Hands the blocks of a batch whose entries were all visited back to
    // the queue (the one it ended in stays the queue's head).
    void Release(const Batch& batch);

    // Blocks the queue holds, the one being filled among them; for the
    // tests of its growth and reuse.
    std::size_t BlockCount() const { return blocks_; }

    struct Block
    {
        Block* next;
        std::size_t capacity;
        std::size_t used; // bytes of entries; final once another block follows
        unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
    };

    // An entry: its header, then the line's bytes or the message's address,
    // padded to the header's alignment. The state is set last, by the one
    // who filled it.
    enum EntryState : std::uint32_t
    {
        kReserved = 0,
        kLine = 1,
        kMessage = 2,
    };
    struct EntryHeader
    {
        std::size_t length; // of the line; 0 for a message
        std::uint32_t state;
    };

private:
    static constexpr std::size_t kAlign = alignof(void*);
    static constexpr std::size_t EntrySize(std::size_t payload)
    {
        return (sizeof(EntryHeader) + payload + kAlign - 1) / kAlign * kAlign;
    }
    struct Visit
    {
        EntryHeader* header;
        const unsigned char* payload;
    };
    // The header of the entry at offset of a block.
    static Visit EntryAt(Block* block, std::size_t offset);
    // The entry's state once its poster has filled it: a poster fills its
    // room right after reserving it, so the wait is short unless the poster
    // lost its processor in between.
    static std::uint32_t AwaitFilled(EntryHeader& header);

    // Room for size bytes at the tail: the tail's own, else a spare block,
    // else a new one. Returns where the entry goes.
    unsigned char* Reserve(std::size_t size);
    Block* NewBlock(std::size_t capacity);
    void Recycle(Block* block);

    Block* oldest_ = nullptr; // the first block not yet released
    Block* head_ = nullptr;   // where the next Take starts
    std::size_t headOffset_ = 0;
    Block* tail_ = nullptr; // where posts go
    Block* spare_ = nullptr;
    std::size_t spareCount_ = 0;
    std::size_t blocks_ = 0;
};

template <typename Line, typename Message>
void RecordQueue::ForEach(const Batch& batch, Line line, Message message)
{
    Block* block = batch.first;
    std::size_t offset = batch.firstOffset;
    for (;;)
    {
        const std::size_t end = block == batch.last ? batch.lastEnd : block->used;
        while (offset < end)
        {
            const Visit entry = EntryAt(block, offset);
            const std::uint32_t state = AwaitFilled(*entry.header);
            if (state == kMessage)
            {
                CMsgDiagRecord* owned = nullptr;
                __builtin_memcpy(&owned, entry.payload, sizeof owned);
                message(std::unique_ptr<CMsgDiagRecord>(owned));
                offset += EntrySize(sizeof owned);
            }
            else
            {
                line(reinterpret_cast<const char*>(entry.payload), entry.header->length);
                offset += EntrySize(entry.header->length);
            }
        }
        if (block == batch.last)
            return;
        block = block->next;
        offset = 0;
    }
}

} // namespace ravek
