#include "RecordQueue.h"

#include "MsgDiag.h"
#include "ProcessorHints.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>

namespace ravek
{

namespace
{

constexpr std::size_t kPrefetchBytes = 192;

std::atomic_ref<std::uint64_t> StateOf(const RecordQueue::EntryHeader& header)
{
    // Only ever accessed atomically; the reference does not write through
    // a const header.
    return std::atomic_ref<std::uint64_t>(const_cast<std::uint64_t&>(header.state));
}

} // namespace

RecordQueue::RecordQueue()
{
    hestor::ExclusiveLock<AdaptiveLock> guard(lock_);
    oldest_ = head_ = NewBlock(kBlockBytes);
    MakeTail(oldest_);
}

RecordQueue::~RecordQueue()
{
    hestor::ExclusiveLock<AdaptiveLock> guard(lock_);
    // Messages not taken yet are still the queue's; lines need nothing.
    Batch rest = Take();
    ForEach(
        rest, [](const char*, std::size_t) {}, [](std::unique_ptr<CMsgDiagRecord>) {});
    for (Block* chain : {oldest_, spare_})
        while (chain)
        {
            Block* next = chain->next;
            FreeBlock(chain);
            chain = next;
        }
}

RecordQueue::Block* RecordQueue::NewBlock(std::size_t capacity)
{
    void* memory = ::operator new (sizeof(Block) + capacity, std::align_val_t{kLineBytes});
    // Lap 1 on memory of zeros: no place of it looks filled before a post.
    std::memset(memory, 0, sizeof(Block) + capacity);
    ++blocks_;
    return new (memory) Block{nullptr, capacity, 0, 1};
}

void RecordQueue::FreeBlock(Block* block)
{
    ::operator delete (block, std::align_val_t{kLineBytes});
}

void RecordQueue::Recycle(Block* block)
{
    if (block->capacity == kBlockBytes && spareCount_ < kSpareBlocks)
    {
        block->used = 0;
        ++block->lap;
        block->next = spare_;
        spare_ = block;
        ++spareCount_;
        return;
    }
    FreeBlock(block);
    --blocks_;
}

void RecordQueue::MakeTail(Block* block)
{
    // Released, and read acquired without the lock: a post that reads one
    // of them fails its swap of the word, and reads them again, unless the
    // word was let go after they were written (AdaptiveLock::Advance).
    tail_.store(block, std::memory_order_release);
    tailCapacity_.store(block->capacity, std::memory_order_release);
    tailLap_.store(block->lap, std::memory_order_release);
    SetTailUsed(0);
}

void RecordQueue::SetTailUsed(std::size_t used)
{
    lock_.SetValue((lock_.Value() & ((std::uint64_t{1} << kUsedShift) - 1)) | std::uint64_t{used / kLineBytes}
                                                                                  << kUsedShift);
}

void RecordQueue::SetFlag(std::uint64_t flag, bool on)
{
    lock_.SetValue(on ? lock_.Value() | flag : lock_.Value() & ~flag);
}

RecordQueue::EntryHeader* RecordQueue::Reserve(std::size_t size)
{
    Block* tail = tail_.load(std::memory_order_relaxed);
    const std::size_t used = TailUsed();
    if (tailCapacity_.load(std::memory_order_relaxed) - used < size)
    {
        // The value holds the offsets of a block up to this size.
        if (size > kMaxBlockBytes)
            throw std::bad_alloc();
        Block* next = nullptr;
        if (size <= kBlockBytes && spare_)
        {
            next = spare_;
            spare_ = next->next;
            next->next = nullptr;
            --spareCount_;
        }
        else
        {
            next = NewBlock(std::max(kBlockBytes, size));
        }
        tail->used = used;
        tail->next = next;
        MakeTail(next);
        tail = next;
    }
    const std::size_t at = TailUsed();
    SetTailUsed(at + size);
    return reinterpret_cast<EntryHeader*>(tail->bytes() + at);
}

RecordQueue::LineRoom RecordQueue::RoomAt(EntryHeader* header, std::size_t length, std::uint64_t lap, std::size_t left)
{
    return {header, length, FilledState(lap, kLine), std::min(left, kPrefetchBytes)};
}

RecordQueue::LineRoom RecordQueue::ReserveLine(std::size_t length)
{
    EntryHeader* const header = Reserve(EntrySize(length));
    return RoomAt(header, length, tailLap_.load(std::memory_order_relaxed),
                  tailCapacity_.load(std::memory_order_relaxed) - TailUsed());
}

bool RecordQueue::TryReserveLine(std::size_t length, LineRoom& room, bool& wake)
{
    const std::size_t size = EntrySize(length);
    std::uint64_t seen = lock_.Look();
    for (;;)
    {
        // A hold is short (a block switch, the worker's take): the posts
        // that come meanwhile go on without the lock after it, rather than
        // taking it one after another.
        if (!AdaptiveLock::Free(seen) && !lock_.AwaitFree(seen))
            return false;
        const std::uint64_t value = AdaptiveLock::ValueOf(seen);
        if ((value & kClosed) != 0)
            return false;
        // Read after the word: what its last holder left, or what a later
        // one wrote, and then the swap fails.
        Block* const tail = tail_.load(std::memory_order_acquire);
        const std::size_t capacity = tailCapacity_.load(std::memory_order_acquire);
        const std::uint64_t lap = tailLap_.load(std::memory_order_acquire);
        const std::size_t used = (value >> kUsedShift) * kLineBytes;
        if (capacity < used || capacity - used < size)
            return false;
        if (lock_.Advance(seen, (value & ~kWaiter) + (std::uint64_t{size / kLineBytes} << kUsedShift)))
        {
            room = RoomAt(reinterpret_cast<EntryHeader*>(tail->bytes() + used), length, lap, capacity - used - size);
            wake = (value & kWaiter) != 0;
            return true;
        }
    }
}

void RecordQueue::Fill(const LineRoom& room, const char* text)
{
    room.header->length = room.length;
    auto* const bytes = reinterpret_cast<unsigned char*>(room.header + 1);
    if (room.length > 0)
        std::memcpy(bytes, text, room.length);
    StateOf(*room.header).store(room.filled, std::memory_order_release);
    // The next line most likely goes right after this one, and from this
    // thread when it logs alone: its first bytes are made this processor's
    // now, while it composes the record, rather than when it copies it (the
    // worker read the reused block last, and a plain prefetch would bring
    // the line in shared with it). With many posters they are the next
    // posters' entries, which then come over from here rather than from the
    // worker: no slower, as measured. The worker reads no entry past this
    // one before it is filled.
    const unsigned char* const after = bytes + (EntrySize(room.length) - sizeof(EntryHeader));
    for (std::size_t line = 0; line < room.ahead; line += kLineBytes)
        PrefetchForWriting(after + line);
}

void RecordQueue::PushMessage(std::unique_ptr<CMsgDiagRecord> message)
{
    CMsgDiagRecord* pointer = message.get();
    EntryHeader* const header = Reserve(EntrySize(sizeof pointer));
    header->length = 0;
    std::memcpy(header + 1, &pointer, sizeof pointer);
    StateOf(*header).store(FilledState(tailLap_.load(std::memory_order_relaxed), kMessage), std::memory_order_release);
    message.release();
}

std::uint64_t RecordQueue::FilledKind(const EntryHeader& header, std::uint64_t lap)
{
    const std::uint64_t state = StateOf(header).load(std::memory_order_acquire);
    return state >> kKindBits == lap ? state & ((1u << kKindBits) - 1) : 0;
}

std::uint64_t RecordQueue::AwaitFilled(const EntryHeader& header, std::uint64_t lap)
{
    for (int spins = 0;; ++spins)
    {
        if (const std::uint64_t kind = FilledKind(header, lap))
            return kind;
        if (spins < 64)
        {
            SpinPause();
            continue;
        }
        std::this_thread::yield();
    }
}

bool RecordQueue::Empty() const
{
    return head_ == tail_.load(std::memory_order_relaxed) && headOffset_ == TailUsed();
}

void RecordQueue::Close()
{
    SetFlag(kClosed, true);
}

bool RecordQueue::Closed() const
{
    return (lock_.Value() & kClosed) != 0;
}

void RecordQueue::SetWaiting(bool waiting)
{
    SetFlag(kWaiter, waiting);
}

bool RecordQueue::TakeWaiter()
{
    const bool waiter = (lock_.Value() & kWaiter) != 0;
    SetFlag(kWaiter, false);
    return waiter;
}

RecordQueue::Batch RecordQueue::Take()
{
    const Batch batch{head_, headOffset_, tail_.load(std::memory_order_relaxed), TailUsed()};
    head_ = batch.last;
    headOffset_ = batch.lastEnd;
    return batch;
}

void RecordQueue::Release(const Batch& batch)
{
    while (oldest_ != batch.last)
    {
        Block* next = oldest_->next;
        Recycle(oldest_);
        oldest_ = next;
    }
    // Everything in the tail was written and nothing came since: the next
    // posts fill it from its start, in a lap of its own, so a writer that
    // keeps up goes on in one block.
    Block* const tail = tail_.load(std::memory_order_relaxed);
    if (Empty() && oldest_ == tail)
    {
        ++tail->lap;
        MakeTail(tail);
        headOffset_ = 0;
    }
}

} // namespace ravek
