/*
 * Implements a sorted list and a hash list that own their items, with string lookups beside them.
 * The sorted list finds a place by halving and inserts there, so Add keeps its order. The hash
 * list files each item twice, in a flat array and in a bucket's chain of numbered nodes, and
 * adding, removing and clearing must keep the two in step; packing and sorting touch the flat
 * array alone.
 */
#include "text/MivoListUtils.h"

#include <algorithm>

#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{

// ---------------------------------------------------------- TBinSearchList

TBinSearchList::TBinSearchList(int capacity)
{
    // A negative capacity counts as zero, since the cast would turn it into a huge size.
    items_.reserve(static_cast<std::size_t>(capacity > 0 ? capacity : 0));
}

TBinSearchList::~TBinSearchList()
{
    // A subclass's part is already destroyed here, so its FreeItem can't be reached and the items
    // are deleted directly. A subclass that doesn't own its items must have emptied the list
    // before this runs.
    for (TObject* item : items_)
    {
        delete item;
    }
}

// An equal item moves high down, not out of the loop, so the search ends on the first of several
// equals. With 3 5 5 8 and key 5, middle is 2, then 1, then 0, where 3 sorts before the key and
// low becomes 1.
bool TBinSearchList::BinarySearch(const TObject* key, int& index) const
{
    int low = 0;
    int high = Count() - 1;
    while (low <= high)
    {
        const int middle = low + (high - low + 1) / 2;
        if (Compare(items_[static_cast<std::size_t>(middle)], key) < 0)
        {
            low = middle + 1;
        }
        else
        {
            high = middle - 1;
        }
    }
    index = low;
    return low < Count() && Compare(items_[static_cast<std::size_t>(low)], key) == 0;
}

void TBinSearchList::InsertAt(int index, TObject* item)
{
    // A key that sorts after every item gets Count() from BinarySearch and is appended here; a
    // negative index appends too.
    if (index < 0 || index >= Count())
    {
        items_.push_back(item);
        return;
    }
    items_.insert(items_.begin() + index, item);
}

int TBinSearchList::Add(TObject* item)
{
    int index = 0;
    BinarySearch(item, index);
    InsertAt(index, item);
    return index;
}

void TBinSearchList::FreeItem(TObject* item)
{
    delete item;
}

void TBinSearchList::Clear()
{
    for (TObject* item : items_)
    {
        if (item)
        {
            FreeItem(item);
        }
    }
    items_.clear();
}

TObject* TBinSearchList::Find(const TObject* key) const
{
    int index = 0;
    return BinarySearch(key, index) ? items_[static_cast<std::size_t>(index)] : nullptr;
}

// ----------------------------------------------------------- THashOpenList

THashOpenList::THashOpenList(std::uint32_t bucketCount) : bucketCount_(bucketCount ? bucketCount : 1)
{
}

THashOpenList::~THashOpenList()
{
    for (const TSlot& slot : flat_)
    {
        delete slot.item;
    }
    flat_.clear();
}

THashOpenList::TBucket THashOpenList::BucketByIndex(std::uint32_t bucket) const
{
    TBucket items;
    FindInBucket(bucket,
                 [&items](TObject* item)
                 {
                     items.push_back(item);
                     return false;
                 });
    return items;
}

// Walks with a pointer to the link itself, so the head and a node's next are rewritten the same
// way. The freed node joins the freeNodes_ chain through its own next. True means only that the
// bucket has been used, even if the item was not in it.
bool THashOpenList::Unlink(std::uint32_t hash, const TObject* item)
{
    if (heads_.empty() || heads_[hash % bucketCount_] == kNeverUsed)
    {
        return false;
    }
    for (std::uint32_t* link = &heads_[hash % bucketCount_]; *link >= kFirstNode;
         link = &nodes_[*link - kFirstNode].next)
    {
        const std::uint32_t n = *link;
        TNode& node = nodes_[n - kFirstNode];
        if (node.item == item)
        {
            *link = node.next;
            node.item = nullptr;
            node.next = freeNodes_;
            freeNodes_ = n;
            break;
        }
    }
    return true;
}

void THashOpenList::Add(TObject* item)
{
    AddAt(GetCount(), item);
}

void THashOpenList::AddAt(int flatIndex, TObject* item)
{
    Insert(flatIndex, Hash(item), item);
}

void THashOpenList::AddHashed(std::uint32_t hash, TObject* item)
{
    Insert(GetCount(), hash, item);
}

void THashOpenList::Insert(int flatIndex, std::uint32_t hash, TObject* item)
{
    if (heads_.empty())
    {
        heads_.assign(bucketCount_, kNeverUsed);
    }
    if (flatIndex >= GetCount())
    {
        flat_.push_back({item, hash});
    }
    else
    {
        flat_.insert(flat_.begin() + std::max(flatIndex, 0), TSlot{item, hash});
    }
    std::uint32_t n = freeNodes_;
    if (n >= kFirstNode)
    {
        freeNodes_ = nodes_[n - kFirstNode].next;
        nodes_[n - kFirstNode] = {item, kEnd};
    }
    else
    {
        nodes_.push_back({item, kEnd});
        // Node numbers start at kFirstNode because 0 and 1 are marks: the node at index 0 gets
        // number 2.
        n = static_cast<std::uint32_t>(nodes_.size()) - 1 + kFirstNode;
    }
    // The end of the bucket's chain: its items stay in the order they came.
    std::uint32_t* link = &heads_[hash % bucketCount_];
    // The link may point into nodes_, so this walk has to follow the push_back above, which can
    // move that array.
    while (*link >= kFirstNode)
    {
        link = &nodes_[*link - kFirstNode].next;
    }
    *link = n;
}

void THashOpenList::Remove(TObject* item)
{
    if (!Unlink(Hash(item), item))
    {
        return;
    }
    const auto at = std::find_if(flat_.begin(), flat_.end(), [item](const TSlot& slot) { return slot.item == item; });
    if (at != flat_.end())
    {
        flat_.erase(at);
    }
}

void THashOpenList::TakeItemsOf(THashOpenList& other)
{
    flat_.reserve(flat_.size() + other.flat_.size());
    // Holes are carried over as they are, so places keep their distance from one another. Insert
    // reuses the stored hash and takes it modulo this list's own bucket count.
    for (const TSlot& slot : other.flat_)
    {
        if (slot.item)
        {
            Insert(GetCount(), slot.hash, slot.item);
        }
        else
        {
            flat_.push_back(slot);
        }
    }
    other.ClearBuckets();
}

void THashOpenList::FreeItem(TObject* item)
{
    delete item;
}

void THashOpenList::ClearBuckets()
{
    flat_.clear();
    nodes_.clear();
    freeNodes_ = kEnd;
    // A used bucket becomes kEnd, not kNeverUsed, so Unlink still tells it from one that never
    // held an item.
    for (std::uint32_t& head : heads_)
    {
        if (head != kNeverUsed)
        {
            head = kEnd;
        }
    }
}

void THashOpenList::Clear()
{
    for (TSlot& slot : flat_)
    {
        if (slot.item)
        {
            FreeItem(slot.item);
            slot.item = nullptr;
        }
    }
    ClearBuckets();
}

TObject* THashOpenList::Find(const TObject* key) const
{
    return FindInBucket(Hash(key), [this, key](const TObject* item) { return Equals(item, key); });
}

THashOpenList::TBucket THashOpenList::Bucket(const TObject* key) const
{
    return BucketByIndex(Hash(key));
}

void THashOpenList::RemoveAt(int index, bool release)
{
    TObject*& entry = flat_.at(static_cast<std::size_t>(index)).item;
    if (!entry)
    {
        return;
    }
    TObject* item = entry;
    // The hash is computed from the item, so unlinking must come before FreeItem. The hole left in
    // the flat list keeps the other items' indexes valid.
    Unlink(Hash(item), item);
    entry = nullptr;
    if (release)
    {
        FreeItem(item);
    }
}

void THashOpenList::Pack()
{
    // The remaining items keep their order, but those after a hole move down, so indexes taken
    // earlier no longer hold.
    flat_.erase(std::remove_if(flat_.begin(), flat_.end(), [](const TSlot& slot) { return slot.item == nullptr; }),
                flat_.end());
}

void THashOpenList::Sort(THashCompare compare)
{
    // Holes reach compare as null pointers, so call Pack first unless compare accepts them.
    const auto before = [compare](const TSlot& a, const TSlot& b) { return compare(a.item, b.item) < 0; };
    // A refilled index mostly comes in order already, or in order but for
    // the items added last: the ordered run at the front stays as it is,
    // only the rest is sorted and then merged into it, the run's items
    // first among equals, as one stable sort of the whole list leaves them.
    const auto rest = std::is_sorted_until(flat_.begin(), flat_.end(), before);
    if (rest != flat_.end())
    {
        std::stable_sort(rest, flat_.end(), before);
        std::inplace_merge(flat_.begin(), rest, flat_.end(), before);
    }
}

// --------------------------------------------------------- THashStringList

std::uint32_t THashStringList::Hash(const TObject* itemOrKey) const
{
    return StringHashIndex(static_cast<const THashString*>(itemOrKey)->Text(), BucketCount());
}

bool THashStringList::Equals(const TObject* item, const TObject* key) const
{
    return static_cast<const THashString*>(item)->Text() == static_cast<const THashString*>(key)->Text();
}

THashString* THashStringList::AddString(const AnsiString& text)
{
    auto* item = new THashString(text);
    Add(item);
    return item;
}

const THashString* THashStringList::FindString(const AnsiString& text) const
{
    // The key is cut to 255 characters just as a stored text is, so a 300-character text is found
    // by its first 255.
    const THashString key(text);
    return static_cast<const THashString*>(Find(&key));
}

// ----------------------------------------------------------- TStringListEx

int TStringListEx::IndexOf(const AnsiString& text) const
{
    if (Sorted())
    {
        return TStringList::IndexOf(text);
    }
    for (int i = 0; i < Count(); ++i)
    {
        if (AnsiCompareText(Get(i), text) == 0)
        {
            return i;
        }
    }
    return -1;
}

// ------------------------------------------------- commission-type endings

const std::array<const char*, 7> kCommissionTypeEndings = {"_FIXED", "_TRADE",     "_TRADELOT", "_TRADE_MAX_1SEC",
                                                           "_1SEC",  "_TRADE_MAX", "_FIXED_DAY"};

int MatchCommissionTypeEnding(const AnsiString& upperKey, AnsiString& rest, AnsiString& type)
{
    // Order decides where one ending closes another: "EUR_TRADE_MAX_1SEC" matches
    // "_TRADE_MAX_1SEC" at index 3 before "_1SEC" at 4 is tried, giving rest "EUR" and type
    // "TRADE_MAX_1SEC". Without a match, rest and type are left untouched.
    for (std::size_t i = 0; i < kCommissionTypeEndings.size(); ++i)
    {
        const AnsiString ending = kCommissionTypeEndings[i];
        if (upperKey.ends_with(ending))
        {
            rest = upperKey.substr(0, upperKey.size() - ending.size());
            type = ending.substr(1);
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace scrivel
