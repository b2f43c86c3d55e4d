// The named in-memory storage in whose packed form every dealer-library
// command request and reply travels: a tree of sections that map names to
// entries, values (a kind byte and a block of bytes), arrays of sections and
// arrays of values.
//
// Ownership: the storage owns its root section, a section its entries, an
// array its elements, a value its bytes. What the storage makes itself lives
// in the storage's arena (StorageArena.h); a container hands its memory down
// to what it holds, so a section made apart from any storage keeps using the
// heap. An entry the caller made with new and handed over is freed with
// delete. Pointers handed out (a section, an
// array, an element section) stay valid until the entry holding them is
// replaced, deleted or emptied, or the storage is destroyed. Storing copies
// the caller's bytes in; reading copies bytes out into the caller's block.
// Errors: bad arguments, missing entries and entries of another type give
// false or null and change nothing; only running out of memory throws.
// Threads: no lock; a storage is used by one thread at a time.
#pragma once

#include "MemBlock.h"
#include "PayloadFormat.h"
#include "RunningPtr.h"
#include "StorageArena.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>

namespace StorageNamed::InMemStorageSpace
{

// Every entry of the tree. The type number is also the entry's first byte in
// the packed form.
class ISSectionEntry
{
public:
    virtual ~ISSectionEntry() = default;
    virtual std::uint8_t GetEntryType() const = 0;
    // Bytes of the packed form.
    virtual std::size_t GetInRawSize() const = 0;
    // Writes the packed form at the cursor; the bytes written.
    virtual std::size_t PackEntryToBuff(running_ptr& cursor) const = 0;
    // Replaces the contents by the packed form at the cursor; the bytes
    // consumed, 0 when the type byte is not this entry's (cursor unmoved).
    virtual std::size_t UnPackEntryFromBuff(running_ptr& cursor) = 0;
};

// Frees an entry the way it was made: destroyed and given back to the memory
// it came from, or deleted when it came from new (no memory named).
struct EntryDeleter
{
    std::pmr::memory_resource* resource = nullptr;
    void operator()(ISSectionEntry* entry) const noexcept;
};
using EntryPtr = std::unique_ptr<ISSectionEntry, EntryDeleter>;

// The second face of the two array classes; they answer alike through either.
template <class Element>
class CSEntriesArrayBase
{
public:
    virtual std::uint8_t GetEntryType() const = 0;
    virtual std::size_t GetInRawSize() const = 0;
    virtual std::size_t PackEntryToBuff(running_ptr& cursor) const = 0;
    virtual std::size_t UnPackEntryFromBuff(running_ptr& cursor) = 0;

protected:
    ~CSEntriesArrayBase() = default;
};

// Named entries, ordered by name with bytes compared as unsigned values and a
// proper prefix first; a name occurs once.
class CSSection : public ISSectionEntry
{
public:
    using Entries = std::pmr::map<std::string, EntryPtr, std::less<>>;
    using allocator_type = std::pmr::polymorphic_allocator<std::byte>;

    CSSection() = default;
    explicit CSSection(const allocator_type& alloc) : entries(alloc) {}

    std::uint8_t GetEntryType() const override { return PayloadFormat::kTypeSection; }
    std::size_t GetInRawSize() const override;
    std::size_t PackEntryToBuff(running_ptr& cursor) const override;
    std::size_t UnPackEntryFromBuff(running_ptr& cursor) override;

    Entries entries;
};

class CSValue : public ISSectionEntry
{
public:
    using allocator_type = std::pmr::polymorphic_allocator<std::byte>;

    CSValue() = default;
    explicit CSValue(const allocator_type& alloc) : data(alloc) {}
    std::uint8_t GetEntryType() const override { return PayloadFormat::kTypeValue; }
    std::size_t GetInRawSize() const override;
    std::size_t PackEntryToBuff(running_ptr& cursor) const override;
    std::size_t UnPackEntryFromBuff(running_ptr& cursor) override;

    std::uint8_t kind = PayloadFormat::kKindNone;
    CMemoryObjectEx data;
};

// What both array classes hold: their elements in order, each keeping its
// address while others are appended, and readPos, the element the walk over
// them (GetNextSection, GetNextValue) hands out next. The elements take the
// array's memory.
template <class Element, std::uint8_t Type>
class CSArrayEntry : public ISSectionEntry, public CSEntriesArrayBase<Element>
{
public:
    using allocator_type = std::pmr::polymorphic_allocator<std::byte>;

    CSArrayEntry() = default;
    explicit CSArrayEntry(const allocator_type& alloc) : elements(alloc) {}
    CSArrayEntry(const CSArrayEntry&) = delete;
    CSArrayEntry& operator=(const CSArrayEntry&) = delete;

    std::uint8_t GetEntryType() const override { return Type; }

    // Drops every element; the read position goes to the end.
    void clear()
    {
        elements.clear();
        readPos = elements.end();
    }

    std::pmr::list<Element> elements;
    typename std::pmr::list<Element>::iterator readPos = elements.end();
};

// Unnamed sections in order.
class CSSectionsArray : public CSArrayEntry<CSSection, PayloadFormat::kTypeSectionsArray>
{
public:
    using CSArrayEntry::CSArrayEntry;

    std::size_t GetInRawSize() const override;
    std::size_t PackEntryToBuff(running_ptr& cursor) const override;
    std::size_t UnPackEntryFromBuff(running_ptr& cursor) override;
};

// Unnamed byte blocks in order, under one kind byte.
class CSValuesArray : public CSArrayEntry<CMemoryObjectEx, PayloadFormat::kTypeValuesArray>
{
public:
    using CSArrayEntry::CSArrayEntry;

    std::size_t GetInRawSize() const override;
    std::size_t PackEntryToBuff(running_ptr& cursor) const override;
    std::size_t UnPackEntryFromBuff(running_ptr& cursor) override;

    std::uint8_t kind = PayloadFormat::kKindNone;
};

class CInMemStorage
{
public:
    // A section of this storage; null names the root.
    using HSSECTION = CSSection*;

    CInMemStorage() : root(CSSection::allocator_type(&arena)) {}
    CInMemStorage(const CInMemStorage&) = delete;
    CInMemStorage& operator=(const CInMemStorage&) = delete;
    virtual ~CInMemStorage() = default;

    // Removes the entry under name with everything below it; true when one
    // was removed, false for a null name.
    virtual bool DeleteEntry(const char* name, CSSection* section);

    // The entry under name (not null), or null.
    ISSectionEntry* GetSecEntry(const char* name, CSSection* section);
    // Takes ownership of entry and puts it under name (not null), replacing
    // and destroying what was there. An entry that cannot be inserted is
    // destroyed.
    bool InsertSecEntry(const char* name, ISSectionEntry* entry, CSSection* section);
    // A new empty entry of the type byte (1 to 4), or null for any other.
    static std::unique_ptr<ISSectionEntry> BuildEntryByType(std::uint8_t type);

    // The section under name; with create, a new empty one when nothing is
    // there. Null for a null name, when nothing is there without create, and
    // when the entry there is not a section (left unchanged).
    CSSection* OpenSection(const char* name, CSSection* section, bool create);

    // Stores a copy of the block's bytes (an empty block keeps the value's
    // bytes) and the kind under name, creating the value when nothing is
    // there; false for a null name or block and for an entry of another type.
    bool SetValue(const char* name, const mem_block_t<free_via_delete>* block, CSSection* section, std::uint8_t kind);
    // Copies the value's bytes into block (a value without bytes leaves the
    // block as it was) and its kind into *kind when given; false with block
    // untouched when there is no value under name.
    bool GetValue(const char* name, mem_block_t<free_via_delete>* block, CSSection* section,
                  std::uint8_t* kind = nullptr);

    // The values array under name with block as its only element and kind as
    // its kind: an array there is emptied and reused, a value there replaced;
    // null (nothing changed) for a section or sections array there.
    CSValuesArray* InsertFirstValue(const char* name, const mem_block_t<free_via_delete>* block, CSSection* section,
                                    std::uint8_t kind);
    // Appends a copy of the block's bytes; kind and read position unchanged.
    bool InsertNextValue(CSValuesArray* array, const mem_block_t<free_via_delete>* block);
    // Copies the first element into block and sets the read position to the
    // second; null with block untouched when there is no non-empty array.
    CSValuesArray* GetFirstValue(const char* name, mem_block_t<free_via_delete>* block, CSSection* section);
    // Copies the element at the read position and moves on; false at the end.
    bool GetNextValue(CSValuesArray* array, mem_block_t<free_via_delete>* block);

    // The sections array under name with one new empty section as its only
    // element, handed out through *out: an array there is emptied and reused,
    // a value there replaced; null (nothing changed) for a section or values
    // array there.
    CSSectionsArray* InsertFirstSection(const char* name, CSSection** out, CSSection* section);
    bool InsertNextSection(CSSectionsArray* array, CSSection** out);
    // Hands out the first element and sets the read position to the second;
    // null when there is no non-empty sections array under name.
    CSSectionsArray* GetFirstSection(const char* name, CSSection** out, CSSection* section);
    bool GetNextSection(CSSectionsArray* array, CSSection** out);

    // Packs the storage into block, dropping what it held; the packed size,
    // or 0 for a null block.
    std::size_t PackToSolidBuffer(mem_block_t<free_via_delete>* block) const;
    // Packs the storage into the bytes provide(size) hands back for the
    // packed size, so a caller packs straight into a buffer of its own; the
    // packed size, or 0 when provide gives null (nothing written then).
    std::size_t PackInto(const std::function<unsigned char*(std::size_t)>& provide) const;
    // Rebuilds the storage from a packed buffer. 0 with the storage unchanged
    // when the header is refused (fewer than 10 bytes, another magic, a
    // version above 1); otherwise 9 plus the bytes the root section took. A
    // damaged buffer is read no further than its end and ends the unpacking:
    // the entries read whole before the damage stay. *whole (when given) says
    // whether the buffer was accepted and read with nothing damaged or cut
    // short.
    std::size_t LoadFromSolidBuffer(mem_block_t<free_via_delete>* block, bool* whole = nullptr);

    const CSSection& Root() const noexcept { return root; }

    // The storage as a source of the field loaders, answering as the packed
    // view (PackedView.h) does, so that one set of loaders reads both.
    // The bytes of the value under key, in place; false when there is none.
    bool FindValue(CSSection* section, const char* key, const unsigned char** bytes, std::size_t* length);
    // onCount(elements), then onElement(element section) for each element of
    // the non-empty sections array under key; false when there is none.
    template <class OnCount, class OnElement>
    bool VisitSections(CSSection* section, const char* key, OnCount&& onCount, OnElement&& onElement)
    {
        CSSection* element = nullptr;
        CSSectionsArray* array = key != nullptr ? GetFirstSection(key, &element, section) : nullptr;
        if (array == nullptr)
        {
            return false;
        }
        onCount(array->elements.size());
        do
        {
            onElement(element);
        } while (GetNextSection(array, &element));
        return true;
    }
    // onCount(elements), then onElement(bytes, length) for each element of
    // the non-empty values array under key; false when there is none.
    template <class OnCount, class OnElement>
    bool VisitValues(CSSection* section, const char* key, OnCount&& onCount, OnElement&& onElement)
    {
        CSValuesArray* array = FirstValues(section, key);
        if (array == nullptr)
        {
            return false;
        }
        onCount(array->elements.size());
        for (; array->readPos != array->elements.end(); ++array->readPos)
        {
            std::size_t length = 0;
            const unsigned char* bytes = array->readPos->get(&length);
            onElement(bytes, length);
        }
        return true;
    }
    // visit(nested section) for the section under key; false when there is
    // none.
    template <class Visit>
    bool VisitSection(CSSection* section, const char* key, Visit&& visit)
    {
        CSSection* nested = OpenSection(key, section, false);
        return nested != nullptr && visit(nested);
    }

private:
    CSSection& Resolve(CSSection* section) noexcept { return section ? *section : root; }
    bool Put(const char* name, EntryPtr entry, CSSection* section);
    // The non-empty values array under key with its read position at the
    // first element, or null.
    CSValuesArray* FirstValues(CSSection* section, const char* key);

    // Declared before the root: the tree is gone before its memory.
    CStorageArena arena;
    CSSection root;
};

} // namespace StorageNamed::InMemStorageSpace
