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
// The queue holds the lock that guards it (Lock), and its owner takes it
// around every member but three. The common post reserves its line's room
// without it (TryReserveLine): one compare-and-swap of the lock's word,
// which carries the tail's offset and the flags a post must see, while the
// lock is free (a post that finds it held waits for it, unless that lasts)
// and the tail has the room; everything else (a block switch, a message,
// the worker's Take and Release, closing) goes under the lock. A poster
// writes its entry into the room it reserved (Fill) after it let go of the
// lock, or without having taken it, so a reservation reads and writes
// nothing but the queue's own fields and no entry. Only the worker reads
// the entries of a batch it took (ForEach) without the lock, waiting for an
// entry still being filled. Entries take whole cache lines, so posters
// never write the same line, and only Release hands blocks back.

#include "AdaptiveLock.h"

#include "MALib/ThreadSafety.h"

#include <atomic>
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

    // The lock every member but TryReserveLine, Fill and ForEach is called
    // under.
    AdaptiveLock& Lock() HESTOR_RETURN_CAPABILITY(lock_) { return lock_; }

    struct EntryHeader;
    // Room for one line, to be filled once.
    struct LineRoom
    {
        EntryHeader* header;
        std::size_t length;
        std::uint64_t filled; // the entry's state once it holds the line
        std::size_t ahead;    // bytes of the block after the entry, at most a few lines
    };
    // Reserves room for a line of length bytes as the next entry, without
    // the lock, when the queue is open, the lock free (or let go after a
    // short wait) and the tail has the room; false when it did not (the
    // caller reserves under the lock then).
    // Sets wake when the consumer waited (SetWaiting) and this post took the
    // mark: it signals the consumer then.
    bool TryReserveLine(std::size_t length, LineRoom& room, bool& wake) HESTOR_EXCLUDES(lock_);
    // Reserves room for a line of length bytes as the next entry. Throws
    // std::bad_alloc only when it needs a block and none can be had (one
    // larger than the lock's value can hold offsets of never can); the
    // queue is unchanged then.
    LineRoom ReserveLine(std::size_t length) HESTOR_REQUIRES(lock_);
    // Copies the line into its room and gives the entry to the worker. Called
    // once per room, without the lock.
    static void Fill(const LineRoom& room, const char* text);
    // Both at once, under the lock.
    void PushLine(const char* text, std::size_t length) HESTOR_REQUIRES(lock_) { Fill(ReserveLine(length), text); }
    // Takes the message (not null) as one entry; throws as ReserveLine, and
    // then the message is destroyed.
    void PushMessage(std::unique_ptr<CMsgDiagRecord> message) HESTOR_REQUIRES(lock_);

    bool Empty() const HESTOR_REQUIRES(lock_);

    // Once closed, the queue takes no line without the lock, and its owner
    // takes none under it: posts after the closing find it closed.
    void Close() HESTOR_REQUIRES(lock_);
    bool Closed() const HESTOR_REQUIRES(lock_);
    // The consumer is about to wait for a signal (true) or is back (false).
    // The first post after it takes the mark, and signals it: the others
    // find it taken.
    void SetWaiting(bool waiting) HESTOR_REQUIRES(lock_);
    // After a post under the lock: whether it took the mark.
    bool TakeWaiter() HESTOR_REQUIRES(lock_);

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
    Batch Take() HESTOR_REQUIRES(lock_);

    // Calls line(text, length) for a line and message(std::unique_ptr) for
    // a message, in posting order; the message is the callee's then. The
    // texts live until the batch is released. An entry still being filled
    // is waited for; waiting() is called first, once for each such entry.
    // Called without the lock, by the one thread that took the batch.
    template <typename Line, typename Message, typename Waiting>
    static void ForEach(const Batch& batch, Line line, Message message, Waiting waiting);
    template <typename Line, typename Message>
    static void ForEach(const Batch& batch, Line line, Message message)
    {
        ForEach(batch, line, message, [] {});
    }

    // Hands the blocks of a batch whose entries were all visited back to
    // the queue (the one it ended in stays the queue's head).
    void Release(const Batch& batch) HESTOR_REQUIRES(lock_);

    // Blocks the queue holds, the one being filled among them; for the
    // tests of its growth and reuse.
    std::size_t BlockCount() const HESTOR_REQUIRES(lock_) { return blocks_; }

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
    // The state of an entry of kind once it was filled in lap.
    static constexpr std::uint64_t FilledState(std::uint64_t lap, EntryKind kind) { return lap << kKindBits | kind; }
    // The entry's kind once it was filled in lap, else 0.
    static std::uint64_t FilledKind(const EntryHeader& header, std::uint64_t lap);
    // Room for a line of length bytes at header, in lap, with left bytes of
    // its block after it.
    static LineRoom RoomAt(EntryHeader* header, std::size_t length, std::uint64_t lap, std::size_t left);
    // The entry's kind, once its poster has filled it: a poster fills its
    // room right after reserving it, so the wait is short unless the poster
    // lost its processor in between.
    static std::uint64_t AwaitFilled(const EntryHeader& header, std::uint64_t lap);

    // The lock's value: the flags, then the tail's used bytes in cache lines.
    static constexpr std::uint64_t kClosed = 1;
    static constexpr std::uint64_t kWaiter = 2;
    static constexpr unsigned kUsedShift = 2;
    // The largest block whose offsets the value holds.
    static constexpr std::size_t kMaxBlockBytes = (AdaptiveLock::kValueMask >> kUsedShift) * kLineBytes;
    std::size_t TailUsed() const HESTOR_REQUIRES(lock_) { return (lock_.Value() >> kUsedShift) * kLineBytes; }
    void SetTailUsed(std::size_t used) HESTOR_REQUIRES(lock_);
    void SetFlag(std::uint64_t flag, bool on) HESTOR_REQUIRES(lock_);

    // Room for size bytes at the tail: the tail's own, else a spare block,
    // else a new one. Returns where the entry goes; the tail has its room.
    EntryHeader* Reserve(std::size_t size) HESTOR_REQUIRES(lock_);
    Block* NewBlock(std::size_t capacity) HESTOR_REQUIRES(lock_);
    static void FreeBlock(Block* block);
    void Recycle(Block* block) HESTOR_REQUIRES(lock_);
    void MakeTail(Block* block) HESTOR_REQUIRES(lock_);

    // What every post changes: the lock's word, on its own cache line.
    AdaptiveLock lock_;
    // What every post reads, on a line that changes only when the tail
    // does: written under the lock, read by the posts without it.
    alignas(kLineBytes) std::atomic<Block*> tail_{nullptr}; // where posts go
    std::atomic<std::size_t> tailCapacity_{0};
    std::atomic<std::uint64_t> tailLap_{0};

    alignas(kLineBytes) Block* oldest_ HESTOR_GUARDED_BY(lock_) = nullptr; // the first block not yet released
    Block* head_ HESTOR_GUARDED_BY(lock_) = nullptr;                       // where the next Take starts
    std::size_t headOffset_ HESTOR_GUARDED_BY(lock_) = 0;
    Block* spare_ HESTOR_GUARDED_BY(lock_) = nullptr;
    std::size_t spareCount_ HESTOR_GUARDED_BY(lock_) = 0;
    std::size_t blocks_ HESTOR_GUARDED_BY(lock_) = 0;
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
