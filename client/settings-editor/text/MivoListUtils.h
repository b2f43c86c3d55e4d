// The containers the settings model is built on: a list kept sorted by an
// abstract comparison and searched by halving, a hash list that keeps its
// items in buckets for lookup and in one flat list for walking and sorting,
// a hash list of short strings, and a string list whose comparison can be
// switched between case-sensitive and case-insensitive.
//
// Items are objects; a list owns its items and frees them with FreeItem
// (delete by default). A subclass that does not own its items overrides
// FreeItem and empties the list (ClearList, ClearBuckets) in its own
// destructor.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vcl/Classes.h"

namespace scrivel
{

using vcl::AnsiString;
using vcl::TObject;

class TBinSearchList : public TObject
{
public:
    explicit TBinSearchList(int capacity);
    ~TBinSearchList() override;
    TBinSearchList(const TBinSearchList&) = delete;
    TBinSearchList& operator=(const TBinSearchList&) = delete;

    // Negative, zero or positive as the item sorts before, with or after
    // the key. A key has the leading layout of an item.
    virtual int Compare(const TObject* item, const TObject* key) const = 0;
    // Inserts before the first equal item.
    virtual int Add(TObject* item);
    virtual void FreeItem(TObject* item);
    virtual void Clear();
    virtual TObject* Find(const TObject* key) const;

    // The first place whose item does not sort before the key; found when
    // the item there compares equal.
    bool BinarySearch(const TObject* key, int& index) const;
    void InsertAt(int index, TObject* item);
    // Empties the list without freeing the items.
    void ClearList() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    TObject* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<TObject*> items_;
};

using THashCompare = int (*)(const TObject* a, const TObject* b);

class THashOpenList : public TObject
{
public:
    using TBucket = std::vector<TObject*>;

    explicit THashOpenList(std::uint32_t bucketCount);
    ~THashOpenList() override;
    THashOpenList(const THashOpenList&) = delete;
    THashOpenList& operator=(const THashOpenList&) = delete;

    // The hash of an item or a key; its bucket is the hash modulo
    // BucketCount().
    virtual std::uint32_t Hash(const TObject* itemOrKey) const = 0;
    virtual bool Equals(const TObject* item, const TObject* key) const = 0;
    virtual void Add(TObject* item);
    // The item's first occurrence out of its bucket and the flat list; an
    // item whose bucket never held an item changes nothing.
    virtual void Remove(TObject* item);
    virtual void FreeItem(TObject* item);
    // Empties the flat list and every bucket, not the items. The storage
    // is kept for the items of the next filling: an index refilled over and
    // over takes its memory only once.
    virtual void ClearBuckets();
    virtual void Clear();
    virtual TObject* Find(const TObject* key) const;
    // The items of the key's bucket, in the order they came.
    TBucket Bucket(const TObject* key) const;

    // Flat entries, holes included.
    int GetCount() const { return static_cast<int>(flat_.size()); }
    TObject* GetItem(int index) const { return flat_.at(static_cast<std::size_t>(index)).item; }
    // The hash the item at a place of the flat list was filed under: an
    // index keyed by the same text files it under that hash too, without
    // hashing it again.
    std::uint32_t HashAt(int index) const { return flat_.at(static_cast<std::size_t>(index)).hash; }
    // Leaves a hole (until Pack) and frees the item when asked.
    void RemoveAt(int index, bool release);
    void Pack();
    // A stable sort of the flat list; the buckets are untouched. A list
    // already in order is left as it is.
    void Sort(THashCompare compare);
    std::uint32_t BucketCount() const { return bucketCount_; }
    // Whether the bucket array was made (on the first Add).
    bool HasBuckets() const { return !heads_.empty(); }
    // Every item of the other list, an index of the same keys and hashes,
    // moved to the end of this one in the other's flat order, each filed
    // under the hash it had there; the other is left empty, nothing freed.
    void TakeItemsOf(THashOpenList& other);
    // Brings a lookup's memory toward the cache before the lookup, one
    // level a call: step 0 the hash's bucket head, 1 its first node (the
    // head read), 2 that node's item (the node read). A walk over many keys
    // takes each key's steps some keys apart, so that their memory comes
    // side by side rather than one wait after another.
    void Prefetch(std::uint32_t hash, int step) const
    {
        if (heads_.empty())
        {
            return;
        }
        const std::uint32_t& head = heads_[hash % bucketCount_];
        if (step == 0)
        {
            PrefetchLine(&head);
            return;
        }
        if (head < kFirstNode)
        {
            return;
        }
        const TNode& node = nodes_[head - kFirstNode];
        if (step == 1)
        {
            PrefetchLine(&node);
            return;
        }
        PrefetchLine(node.item);
    }

protected:
    // Adds the item at a place of the flat list (the end of its bucket).
    void AddAt(int flatIndex, TObject* item);
    // Appends the item under a hash its caller already has (what Hash would
    // give for it): a lookup that missed adds without hashing again.
    void AddHashed(std::uint32_t hash, TObject* item);
    // A bucket's items by its number, or by a hash (taken modulo the count).
    TBucket BucketByIndex(std::uint32_t bucket) const;
    // The first item of the hash's bucket that match(item) takes, else null.
    template <typename Match>
    TObject* FindInBucket(std::uint32_t hash, Match match) const
    {
        if (heads_.empty())
        {
            return nullptr;
        }
        for (std::uint32_t n = heads_[hash % bucketCount_]; n >= kFirstNode; n = nodes_[n - kFirstNode].next)
        {
            TObject* item = nodes_[n - kFirstNode].item;
            if (match(item))
            {
                return item;
            }
        }
        return nullptr;
    }

private:
    // An item of the flat list with the hash it was filed under.
    struct TSlot
    {
        TObject* item;
        std::uint32_t hash;
    };
    // A bucket is a chain of nodes in the order its items came, all nodes
    // in one array: a lookup reads the bucket's head and its nodes, with no
    // list of its own to reach first. A head or a link holds a node's
    // number plus kFirstNode; kNeverUsed marks a bucket that never held an
    // item, kEnd the end of a chain.
    struct TNode
    {
        TObject* item;
        std::uint32_t next;
    };
    // The optimiser drops the prefetch builtin here as a statement without
    // effect; the instruction itself stays where it is written.
    static void PrefetchLine(const void* address)
    {
#if defined(__x86_64__) || defined(__i386__)
        asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
        __builtin_prefetch(address);
#endif
    }
    static constexpr std::uint32_t kNeverUsed = 0;
    static constexpr std::uint32_t kEnd = 1;
    static constexpr std::uint32_t kFirstNode = 2;

    void Insert(int flatIndex, std::uint32_t hash, TObject* item);
    // Takes the item's first node out of the hash's chain; false when the
    // bucket never held an item.
    bool Unlink(std::uint32_t hash, const TObject* item);

    std::vector<TSlot> flat_;
    // One head per bucket, made on the first Add.
    std::vector<std::uint32_t> heads_;
    std::vector<TNode> nodes_;
    // The chain of nodes freed by removals, taken again first.
    std::uint32_t freeNodes_ = kEnd;
    std::uint32_t bucketCount_;
};

// A hash list of short strings (at most 255 characters), compared exactly.
class THashString : public TObject
{
public:
    explicit THashString(const AnsiString& text) : text_(text.substr(0, 255)) {}
    const AnsiString& Text() const { return text_; }

private:
    AnsiString text_;
};

class THashStringList : public THashOpenList
{
public:
    using THashOpenList::THashOpenList;
    std::uint32_t Hash(const TObject* itemOrKey) const override;
    bool Equals(const TObject* item, const TObject* key) const override;
    THashString* AddString(const AnsiString& text);
    const THashString* FindString(const AnsiString& text) const;
};

// A sorted string list whose comparison follows CaseSensitive (false at
// creation: the model's case-insensitive collation). Looking up in an
// unsorted list ignores case whatever the flag.
class TStringListEx : public vcl::TStringList
{
public:
    int IndexOf(const AnsiString& text) const override;
};

// The commission-type key endings, in the order keys are tested.
extern const std::array<const char*, 7> kCommissionTypeEndings;
// The index of the first ending the upper-case key has, with the key
// without it and the ending without its "_"; -1 when none.
int MatchCommissionTypeEnding(const AnsiString& upperKey, AnsiString& rest, AnsiString& type);

} // namespace scrivel
