#include "RecordQueue.h"

#include "MsgDiag.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace ravek
{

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

void RecordQueue::PushLine(const char* text, std::size_t length)
{
    // A line past what a header counts cannot come from a record; it is
    // taken in pieces of that size, one after the other, so none is cut.
    constexpr std::size_t kMaxPiece = UINT32_MAX;
    do
    {
        const std::size_t piece = std::min(length, kMaxPiece);
        unsigned char* entry = Reserve(EntrySize(piece));
        const EntryHeader header{static_cast<std::uint32_t>(piece), 0};
        std::memcpy(entry, &header, sizeof header);
        if (piece > 0)
            std::memcpy(entry + sizeof header, text, piece);
        tail_->used += EntrySize(piece);
        text += piece;
        length -= piece;
    } while (length > 0);
}

void RecordQueue::PushMessage(std::unique_ptr<CMsgDiagRecord> message)
{
    CMsgDiagRecord* pointer = message.get();
    unsigned char* entry = Reserve(EntrySize(sizeof pointer));
    const EntryHeader header{0, 1};
    std::memcpy(entry, &header, sizeof header);
    std::memcpy(entry + sizeof header, &pointer, sizeof pointer);
    tail_->used += EntrySize(sizeof pointer);
    message.release();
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
    const unsigned char* at = block->bytes() + offset;
    return {reinterpret_cast<const EntryHeader*>(at), at + sizeof(EntryHeader)};
}

} // namespace ravek
