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
// the one lock that guards it, except two. A poster writes its entry into
// the room it reserved (Fill) after it let go of the lock, so the lock is
// held only to move the tail: a reservation reads and writes nothing but
// the queue's own fields, beside the owner's lock, and no entry. Only the
// worker reads the entries of a batch it took (ForEach) without that lock,
// waiting for an entry still being filled. Entries take whole cache lines,
// so posters never write the same line, and only Release hands blocks back.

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
    // The size of a cache line: a block's entries start on one, and every
    // entry takes whole ones.
    static constexpr std::size_t kLineBytes = 64;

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
        std::size_t length;
        std::uint64_t filled; // the entry's state once it holds the line
        std::size_t ahead;    // bytes of the block after the entry, at most a few lines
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
    // texts live until the batch is released. An entry still being filled
    // is waited for; waiting() is called first, once for each such entry.
    // Called without the owner's lock, by the one thread that took the
    // batch.
    template <typename Line, typename Message, typename Waiting>
    static void ForEach(const Batch& batch, Line line, Message message, Waiting waiting);
    template <typename Line, typename Message>
    static void ForEach(const Batch& batch, Line line, Message message)
    {
        ForEach(batch, line, message, [] {});
    }

    // Hands the blocks of a batch whose entries were all visited back to
    // the queue (the one it ended in stays the queue's head).
    void Release(const Batch& batch);

    // Blocks the queue holds, the one being filled among them; for the
    // tests of its growth and reuse.
    std::size_t BlockCount() const { return blocks_; }

    struct alignas(kLineBytes) Block
    {
        Block* next;
        std::size_t capacity;
        std::size_t used; // bytes of entries, once another block follows
        // Raised each time the block is filled again from its start: an
        // entry is filled once its state holds the lap it was reserved in,
        // so what an earlier lap left at its place does not count.
        std::uint64_t lap;
        unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
    };

    // An entry: its header, then the line's bytes or the message's address,
    // padded to whole cache lines. The one who fills it sets the state
    // last: the block's lap and the entry's kind.
    enum EntryKind : std::uint64_t
    {
        kLine = 1,
        kMessage = 2,
    };
    static constexpr unsigned kKindBits = 2;
    struct EntryHeader
    {
        std::size_t length; // of the line; 0 for a message
        std::uint64_t state;
    };

private:
    static constexpr std::size_t EntrySize(std::size_t payload)
    {
        return (sizeof(EntryHeader) + payload + kLineBytes - 1) / kLineBytes * kLineBytes;
    }
    // The entry's kind once it was filled in lap, else 0.
    static std::uint64_t FilledKind(const EntryHeader& header, std::uint64_t lap);
    // The entry's kind, once its poster has filled it: a poster fills its
    // room right after reserving it, so the wait is short unless the poster
    // lost its processor in between.
    static std::uint64_t AwaitFilled(const EntryHeader& header, std::uint64_t lap);

    // Room for size bytes at the tail: the tail's own, else a spare block,
    // else a new one. Returns where the entry goes; the tail has its room.
    EntryHeader* Reserve(std::size_t size);
    Block* NewBlock(std::size_t capacity);
    static void FreeBlock(Block* block);
    void Recycle(Block* block);
    void MakeTail(Block* block);

    // What every post reads and changes, first, so that it shares the
    // owner's cache line rather than the block's, where the entries are.
    Block* tail_ = nullptr; // where posts go
    std::size_t tailUsed_ = 0;
    std::size_t tailCapacity_ = 0;
    std::uint64_t tailLap_ = 0;

    Block* oldest_ = nullptr; // the first block not yet released
    Block* head_ = nullptr;   // where the next Take starts
    std::size_t headOffset_ = 0;
    Block* spare_ = nullptr;
    std::size_t spareCount_ = 0;
    std::size_t blocks_ = 0;
};

template <typename Line, typename Message, typename Waiting>
void RecordQueue::ForEach(const Batch& batch, Line line, Message message, Waiting waiting)
{
    Block* block = batch.first;
    std::size_t offset = batch.firstOffset;
    for (;;)
    {
        const std::size_t end = block == batch.last ? batch.lastEnd : block->used;
        const std::uint64_t lap = block->lap;
        while (offset < end)
        {
            const auto* header = reinterpret_cast<const EntryHeader*>(block->bytes() + offset);
            const unsigned char* payload = block->bytes() + offset + sizeof(EntryHeader);
            std::uint64_t kind = FilledKind(*header, lap);
            if (kind == 0)
            {
                waiting();
                kind = AwaitFilled(*header, lap);
            }
            if (kind == kMessage)
            {
                CMsgDiagRecord* owned = nullptr;
                __builtin_memcpy(&owned, payload, sizeof owned);
                message(std::unique_ptr<CMsgDiagRecord>(owned));
                offset += EntrySize(sizeof owned);
            }
            else
            {
                line(reinterpret_cast<const char*>(payload), header->length);
                offset += EntrySize(header->length);
            }
        }
        if (block == batch.last)
            return;
        block = block->next;
        offset = 0;
    }
}

} // namespace ravek
