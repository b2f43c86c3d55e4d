#include "RecordQueue.h"

#include "MsgDiag.h"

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

// Asks for the cache line as its owner, as a write would, without waiting:
// the worker read the reused block last, and a plain prefetch would bring
// the line in shared with it. A processor without the instruction takes it
// as a no-op.
void PrefetchForWriting(const unsigned char* address)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchw %0" : : "m"(*address));
#else
    __builtin_prefetch(address, 1);
#endif
}

} // namespace

RecordQueue::RecordQueue()
{
    oldest_ = head_ = tail_ = NewBlock(kBlockBytes);
}

RecordQueue::~RecordQueue()
{
    // Messages not taken yet are still the queue's; lines need nothing.
    Batch rest = Take();
    ForEach(
        rest, [](const char*, std::size_t) {}, [](std::unique_ptr<CMsgDiagRecord>) {});
    for (Block* chain : {oldest_, spare_})
        while (chain)
        {
            Block* next = chain->next;
            ::operator delete(chain);
            chain = next;
        }
}

RecordQueue::Block* RecordQueue::NewBlock(std::size_t capacity)
{
    void* memory = ::operator new(sizeof(Block) + capacity);
    ++blocks_;
    return new (memory) Block{nullptr, capacity, 0};
}

void RecordQueue::Recycle(Block* block)
{
    if (block->capacity == kBlockBytes && spareCount_ < kSpareBlocks)
    {
        block->used = 0;
        block->next = spare_;
        spare_ = block;
        ++spareCount_;
        return;
    }
    ::operator delete(block);
    --blocks_;
}

unsigned char* RecordQueue::Reserve(std::size_t size)
{
    if (tail_->capacity - tail_->used >= size)
        return tail_->bytes() + tail_->used;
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
    tail_->next = next;
    tail_ = next;
    return next->bytes();
}

RecordQueue::LineRoom RecordQueue::ReserveLine(std::size_t length)
{
    unsigned char* entry = Reserve(EntrySize(length));
    auto* header = new (entry) EntryHeader{length, kReserved};
    tail_->used += EntrySize(length);
    // The next line goes right after this one: its first bytes are made
    // this processor's now, while the record is composed, rather than when
    // it is copied, where the poster's next locked instruction would wait
    // for them. The worker reads no entry past this one before it is filled.
    const std::size_t ahead = std::min(tail_->capacity - tail_->used, kPrefetchBytes);
    for (std::size_t line = 0; line < ahead; line += 64)
        PrefetchForWriting(tail_->bytes() + tail_->used + line);
    return {header, entry + sizeof(EntryHeader)};
}

void RecordQueue::Fill(const LineRoom& room, const char* text)
{
    if (room.header->length > 0)
        std::memcpy(room.bytes, text, room.header->length);
    std::atomic_ref<std::uint32_t>(room.header->state).store(kLine, std::memory_order_release);
}

void RecordQueue::PushMessage(std::unique_ptr<CMsgDiagRecord> message)
{
    CMsgDiagRecord* pointer = message.get();
    unsigned char* entry = Reserve(EntrySize(sizeof pointer));
    auto* header = new (entry) EntryHeader{0, kReserved};
    std::memcpy(entry + sizeof(EntryHeader), &pointer, sizeof pointer);
    std::atomic_ref<std::uint32_t>(header->state).store(kMessage, std::memory_order_release);
    tail_->used += EntrySize(sizeof pointer);
    message.release();
}

std::uint32_t RecordQueue::AwaitFilled(EntryHeader& header)
{
    std::atomic_ref<std::uint32_t> state(header.state);
    for (int spins = 0;; ++spins)
    {
        const std::uint32_t now = state.load(std::memory_order_acquire);
        if (now != kReserved)
            return now;
#if defined(__x86_64__) || defined(__i386__)
        if (spins < 64)
        {
            __builtin_ia32_pause();
            continue;
        }
#endif
        std::this_thread::yield();
    }
}

bool RecordQueue::Empty() const
{
    return head_ == tail_ && headOffset_ == tail_->used;
}

RecordQueue::Batch RecordQueue::Take()
{
    const Batch batch{head_, headOffset_, tail_, tail_->used};
    head_ = tail_;
    headOffset_ = tail_->used;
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
    // posts fill it from its start, so a writer that keeps up goes on in
    // one block.
    if (Empty() && oldest_ == tail_)
    {
        tail_->used = 0;
        headOffset_ = 0;
    }
}

RecordQueue::Visit RecordQueue::EntryAt(Block* block, std::size_t offset)
{
    unsigned char* at = block->bytes() + offset;
    return {reinterpret_cast<EntryHeader*>(at), at + sizeof(EntryHeader)};
}

} // namespace ravek
