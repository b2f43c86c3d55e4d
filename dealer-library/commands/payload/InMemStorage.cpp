#include "InMemStorage.h"

#include <string_view>

namespace StorageNamed::InMemStorageSpace
{

namespace fmt = PayloadFormat;

namespace
{

// Steps over the entry's type byte when it is the expected one.
bool TakeType(running_ptr& cursor, std::uint8_t expected)
{
    std::uint8_t type = 0;
    return !cursor.broken() && cursor.peek(&type) && type == expected && cursor.skip(1);
}

// Reads a count and checks that the rest of the range can hold that many
// elements of at least minSize bytes each; otherwise the buffer is damaged.
bool TakeCount(running_ptr& cursor, std::size_t minSize, std::uint64_t* count)
{
    if (PopUnsignedCompact(cursor, count) == 0 || *count > cursor.left() / minSize)
    {
        cursor.mark_broken();
        return false;
    }
    return true;
}

// Reads a length-prefixed block of bytes into element.
bool TakeBytes(running_ptr& cursor, CMemoryObjectEx& element)
{
    std::uint64_t length = 0;
    if (PopUnsignedCompact(cursor, &length) == 0 || length > cursor.left())
    {
        cursor.mark_broken();
        return false;
    }
    element.release();
    element.set(cursor.position(), static_cast<std::size_t>(length));
    cursor.skip(static_cast<std::size_t>(length));
    return true;
}

std::size_t BlockSize(const CMemoryObjectEx& block)
{
    std::size_t size = 0;
    block.get(&size);
    return size;
}

std::size_t PackedBlockSize(const CMemoryObjectEx& block)
{
    const std::size_t size = BlockSize(block);
    return GetUnsignedCompactSize(size) + size;
}

void PackBlock(const CMemoryObjectEx& block, running_ptr& cursor)
{
    std::size_t size = 0;
    const unsigned char* bytes = block.get(&size);
    PutUnsignedCompact(cursor, size);
    cursor.write(bytes, size);
}

// Calls make with the entry class of the type byte (1 to 4), wrapped in
// std::type_identity; the null result R{} for any other type byte.
template <class R, class Make>
R WithEntryClass(std::uint8_t type, Make make)
{
    switch (type)
    {
    case fmt::kTypeSection:
        return make(std::type_identity<CSSection>{});
    case fmt::kTypeValue:
        return make(std::type_identity<CSValue>{});
    case fmt::kTypeSectionsArray:
        return make(std::type_identity<CSSectionsArray>{});
    case fmt::kTypeValuesArray:
        return make(std::type_identity<CSValuesArray>{});
    default:
        return R{};
    }
}

// A new empty entry in the memory of the section it is made for.
template <class Entry>
EntryPtr MakeEntry(const CSSection& parent)
{
    std::pmr::polymorphic_allocator<> alloc = parent.entries.get_allocator();
    return EntryPtr(alloc.new_object<Entry>(), EntryDeleter{alloc.resource()});
}

EntryPtr MakeEntryOfType(std::uint8_t type, const CSSection& parent)
{
    return WithEntryClass<EntryPtr>(type, [&parent](auto entryClass)
                                    { return MakeEntry<typename decltype(entryClass)::type>(parent); });
}

template <class Entry>
Entry* As(ISSectionEntry* entry, std::uint8_t type)
{
    return entry != nullptr && entry->GetEntryType() == type ? static_cast<Entry*>(entry) : nullptr;
}

// The array of that type under name, emptied for reuse, or a new one in
// place of nothing or of a value; null (nothing changed) for any other entry.
template <class Array>
Array* FreshArray(CSSection& parent, const char* name, std::uint8_t type)
{
    auto it = parent.entries.find(std::string_view(name));
    if (it != parent.entries.end() && it->second->GetEntryType() == type)
    {
        auto* array = static_cast<Array*>(it->second.get());
        array->clear();
        return array;
    }
    if (it != parent.entries.end() && it->second->GetEntryType() != fmt::kTypeValue)
    {
        return nullptr;
    }
    EntryPtr fresh = MakeEntry<Array>(parent);
    auto* array = static_cast<Array*>(fresh.get());
    if (it != parent.entries.end())
    {
        it->second = std::move(fresh);
    }
    else
    {
        parent.entries.emplace(std::string(name), std::move(fresh));
    }
    return array;
}

// The non-empty array of that type under name with its read position at the
// first element, or null.
template <class Array>
Array* FirstOf(CSSection& parent, const char* name, std::uint8_t type)
{
    auto it = parent.entries.find(std::string_view(name));
    if (it == parent.entries.end())
    {
        return nullptr;
    }
    auto* array = As<Array>(it->second.get(), type);
    if (array == nullptr || array->elements.empty())
    {
        return nullptr;
    }
    array->readPos = array->elements.begin();
    return array;
}

} // namespace

void EntryDeleter::operator()(ISSectionEntry* entry) const noexcept
{
    if (resource == nullptr)
    {
        delete entry;
        return;
    }
    // Only the storage puts entries into its memory, and only of the four
    // classes of the type bytes.
    WithEntryClass<bool>(entry->GetEntryType(),
                         [this, entry](auto entryClass)
                         {
                             std::pmr::polymorphic_allocator<> alloc(resource);
                             alloc.delete_object(static_cast<typename decltype(entryClass)::type*>(entry));
                             return true;
                         });
}

// ---- sections

std::size_t CSSection::GetInRawSize() const
{
    std::size_t size = 1 + GetUnsignedCompactSize(entries.size());
    for (const auto& [name, entry] : entries)
    {
        size += GetPackedNameEntrySize(name) + entry->GetInRawSize();
    }
    return size;
}

std::size_t CSSection::PackEntryToBuff(running_ptr& cursor) const
{
    const std::size_t begin = cursor.offset();
    cursor.write(&fmt::kTypeSection, 1);
    PutUnsignedCompact(cursor, entries.size());
    for (const auto& [name, entry] : entries)
    {
        PackNameEntry(name, cursor);
        entry->PackEntryToBuff(cursor);
    }
    return cursor.offset() - begin;
}

std::size_t CSSection::UnPackEntryFromBuff(running_ptr& cursor)
{
    entries.clear();
    const std::size_t begin = cursor.offset();
    std::uint8_t type = 0;
    if (cursor.broken() || !cursor.peek(&type) || type != fmt::kTypeSection || !cursor.enter())
    {
        return 0;
    }
    cursor.skip(1);
    std::uint64_t count = 0;
    if (TakeCount(cursor, fmt::kMinNamedEntrySize, &count))
    {
        std::string name;
        for (std::uint64_t i = 0; i < count; ++i)
        {
            std::uint8_t next = 0;
            if (UnPackNameEntry(name, cursor) == 0 || !cursor.peek(&next))
            {
                cursor.mark_broken();
                break;
            }
            EntryPtr entry = MakeEntryOfType(next, *this);
            if (!entry)
            {
                // The rest of this section is unreadable; the enclosing
                // section or array goes on from this byte.
                cursor.mark_cut_short();
                break;
            }
            entry->UnPackEntryFromBuff(cursor);
            if (cursor.broken())
            {
                break;
            }
            // Names come in order, so the end is the place to look first.
            entries.insert_or_assign(entries.end(), name, std::move(entry));
        }
    }
    cursor.leave();
    return cursor.offset() - begin;
}

// ---- values

std::size_t CSValue::GetInRawSize() const
{
    return 2 + PackedBlockSize(data);
}

std::size_t CSValue::PackEntryToBuff(running_ptr& cursor) const
{
    const std::size_t begin = cursor.offset();
    cursor.write(&fmt::kTypeValue, 1);
    cursor.write(&kind, 1);
    PackBlock(data, cursor);
    return cursor.offset() - begin;
}

std::size_t CSValue::UnPackEntryFromBuff(running_ptr& cursor)
{
    const std::size_t begin = cursor.offset();
    if (!TakeType(cursor, fmt::kTypeValue))
    {
        return 0;
    }
    if (!cursor.read(&kind, 1))
    {
        cursor.mark_broken();
    }
    else
    {
        TakeBytes(cursor, data);
    }
    return cursor.offset() - begin;
}

// ---- arrays of sections

void CSSectionsArray::clear()
{
    elements.clear();
    readPos = elements.end();
}

std::size_t CSSectionsArray::GetInRawSize() const
{
    std::size_t size = 1 + GetUnsignedCompactSize(elements.size());
    for (const CSSection& element : elements)
    {
        size += element.GetInRawSize();
    }
    return size;
}

std::size_t CSSectionsArray::PackEntryToBuff(running_ptr& cursor) const
{
    const std::size_t begin = cursor.offset();
    cursor.write(&fmt::kTypeSectionsArray, 1);
    PutUnsignedCompact(cursor, elements.size());
    for (const CSSection& element : elements)
    {
        element.PackEntryToBuff(cursor);
    }
    return cursor.offset() - begin;
}

std::size_t CSSectionsArray::UnPackEntryFromBuff(running_ptr& cursor)
{
    clear();
    const std::size_t begin = cursor.offset();
    if (!TakeType(cursor, fmt::kTypeSectionsArray))
    {
        return 0;
    }
    std::uint64_t count = 0;
    if (TakeCount(cursor, fmt::kMinSectionSize, &count))
    {
        for (std::uint64_t i = 0; i < count; ++i)
        {
            // An element that takes no byte would let a damaged count run on.
            if (elements.emplace_back().UnPackEntryFromBuff(cursor) == 0)
            {
                cursor.mark_broken();
            }
            if (cursor.broken())
            {
                break;
            }
        }
    }
    readPos = elements.begin();
    return cursor.offset() - begin;
}

// ---- arrays of values

void CSValuesArray::clear()
{
    elements.clear();
    readPos = elements.end();
}

std::size_t CSValuesArray::GetInRawSize() const
{
    std::size_t size = 2 + GetUnsignedCompactSize(elements.size());
    for (const CMemoryObjectEx& element : elements)
    {
        size += PackedBlockSize(element);
    }
    return size;
}

std::size_t CSValuesArray::PackEntryToBuff(running_ptr& cursor) const
{
    const std::size_t begin = cursor.offset();
    cursor.write(&fmt::kTypeValuesArray, 1);
    cursor.write(&kind, 1);
    PutUnsignedCompact(cursor, elements.size());
    for (const CMemoryObjectEx& element : elements)
    {
        PackBlock(element, cursor);
    }
    return cursor.offset() - begin;
}

std::size_t CSValuesArray::UnPackEntryFromBuff(running_ptr& cursor)
{
    clear();
    const std::size_t begin = cursor.offset();
    if (!TakeType(cursor, fmt::kTypeValuesArray))
    {
        return 0;
    }
    std::uint64_t count = 0;
    if (!cursor.read(&kind, 1))
    {
        cursor.mark_broken();
    }
    else if (TakeCount(cursor, fmt::kMinValueElementSize, &count))
    {
        for (std::uint64_t i = 0; i < count && TakeBytes(cursor, elements.emplace_back()); ++i)
        {
        }
    }
    readPos = elements.begin();
    return cursor.offset() - begin;
}

// ---- the storage

bool CInMemStorage::DeleteEntry(const char* name, CSSection* section)
{
    if (name == nullptr)
    {
        return false;
    }
    auto& entries = Resolve(section).entries;
    auto it = entries.find(std::string_view(name));
    if (it == entries.end())
    {
        return false;
    }
    entries.erase(it);
    return true;
}

ISSectionEntry* CInMemStorage::GetSecEntry(const char* name, CSSection* section)
{
    auto& entries = Resolve(section).entries;
    auto it = entries.find(std::string_view(name));
    return it == entries.end() ? nullptr : it->second.get();
}

bool CInMemStorage::InsertSecEntry(const char* name, ISSectionEntry* entry, CSSection* section)
{
    return Put(name, EntryPtr(entry), section);
}

bool CInMemStorage::Put(const char* name, EntryPtr entry, CSSection* section)
{
    Resolve(section).entries.insert_or_assign(std::string(name), std::move(entry));
    return true;
}

std::unique_ptr<ISSectionEntry> CInMemStorage::BuildEntryByType(std::uint8_t type)
{
    return WithEntryClass<std::unique_ptr<ISSectionEntry>>(
        type, [](auto entryClass) -> std::unique_ptr<ISSectionEntry>
        { return std::make_unique<typename decltype(entryClass)::type>(); });
}

CSSection* CInMemStorage::OpenSection(const char* name, CSSection* section, bool create)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    if (ISSectionEntry* found = GetSecEntry(name, section))
    {
        return As<CSSection>(found, fmt::kTypeSection);
    }
    if (!create)
    {
        return nullptr;
    }
    EntryPtr fresh = MakeEntry<CSSection>(Resolve(section));
    auto* result = static_cast<CSSection*>(fresh.get());
    Put(name, std::move(fresh), section);
    return result;
}

bool CInMemStorage::SetValue(const char* name, const mem_block_t<free_via_delete>* block, CSSection* section,
                             std::uint8_t kind)
{
    if (name == nullptr || block == nullptr)
    {
        return false;
    }
    // One walk down the tree finds the name or the place for it.
    CSSection& parent = Resolve(section);
    auto it = parent.entries.lower_bound(std::string_view(name));
    if (it == parent.entries.end() || it->first != name)
    {
        it = parent.entries.emplace_hint(it, std::string(name), MakeEntry<CSValue>(parent));
    }
    CSValue* value = As<CSValue>(it->second.get(), fmt::kTypeValue);
    if (value == nullptr)
    {
        return false;
    }
    value->data.set(*block);
    value->kind = kind;
    return true;
}

bool CInMemStorage::GetValue(const char* name, mem_block_t<free_via_delete>* block, CSSection* section,
                             std::uint8_t* kind)
{
    if (name == nullptr || block == nullptr)
    {
        return false;
    }
    CSValue* value = As<CSValue>(GetSecEntry(name, section), fmt::kTypeValue);
    if (value == nullptr)
    {
        return false;
    }
    block->set(value->data);
    if (kind != nullptr)
    {
        *kind = value->kind;
    }
    return true;
}

CSValuesArray* CInMemStorage::InsertFirstValue(const char* name, const mem_block_t<free_via_delete>* block,
                                               CSSection* section, std::uint8_t kind)
{
    if (name == nullptr || block == nullptr)
    {
        return nullptr;
    }
    auto* array = FreshArray<CSValuesArray>(Resolve(section), name, fmt::kTypeValuesArray);
    if (array != nullptr)
    {
        array->kind = kind;
        array->elements.emplace_back().set(*block);
    }
    return array;
}

bool CInMemStorage::InsertNextValue(CSValuesArray* array, const mem_block_t<free_via_delete>* block)
{
    if (array == nullptr || block == nullptr)
    {
        return false;
    }
    array->elements.emplace_back().set(*block);
    return true;
}

CSValuesArray* CInMemStorage::GetFirstValue(const char* name, mem_block_t<free_via_delete>* block,
                                            CSSection* section)
{
    if (name == nullptr || block == nullptr)
    {
        return nullptr;
    }
    auto* array = FirstOf<CSValuesArray>(Resolve(section), name, fmt::kTypeValuesArray);
    GetNextValue(array, block);
    return array;
}

bool CInMemStorage::GetNextValue(CSValuesArray* array, mem_block_t<free_via_delete>* block)
{
    if (array == nullptr || block == nullptr || array->readPos == array->elements.end())
    {
        return false;
    }
    block->set(*array->readPos);
    ++array->readPos;
    return true;
}

CSSectionsArray* CInMemStorage::InsertFirstSection(const char* name, CSSection** out, CSSection* section)
{
    if (name == nullptr || out == nullptr)
    {
        return nullptr;
    }
    auto* array = FreshArray<CSSectionsArray>(Resolve(section), name, fmt::kTypeSectionsArray);
    InsertNextSection(array, out);
    return array;
}

bool CInMemStorage::InsertNextSection(CSSectionsArray* array, CSSection** out)
{
    if (array == nullptr || out == nullptr)
    {
        return false;
    }
    *out = &array->elements.emplace_back();
    return true;
}

CSSectionsArray* CInMemStorage::GetFirstSection(const char* name, CSSection** out, CSSection* section)
{
    if (name == nullptr || out == nullptr)
    {
        return nullptr;
    }
    auto* array = FirstOf<CSSectionsArray>(Resolve(section), name, fmt::kTypeSectionsArray);
    GetNextSection(array, out);
    return array;
}

bool CInMemStorage::GetNextSection(CSSectionsArray* array, CSSection** out)
{
    if (array == nullptr || out == nullptr || array->readPos == array->elements.end())
    {
        return false;
    }
    *out = &*array->readPos;
    ++array->readPos;
    return true;
}

std::size_t CInMemStorage::PackToSolidBuffer(mem_block_t<free_via_delete>* block) const
{
    if (block == nullptr)
    {
        return 0;
    }
    return PackInto([block](std::size_t size) { return block->alloc_buff(size); });
}

std::size_t CInMemStorage::PackInto(const std::function<unsigned char*(std::size_t)>& provide) const
{
    const std::size_t total = fmt::kHeaderSize + root.GetInRawSize();
    unsigned char* bytes = provide(total);
    if (bytes == nullptr)
    {
        return 0;
    }
    running_ptr cursor(bytes, total);
    cursor.write(fmt::kMagic, sizeof fmt::kMagic);
    cursor.write(&fmt::kVersion, 1);
    root.PackEntryToBuff(cursor);
    return total;
}

std::size_t CInMemStorage::LoadFromSolidBuffer(mem_block_t<free_via_delete>* block, bool* whole)
{
    if (whole != nullptr)
    {
        *whole = false;
    }
    std::size_t size = 0;
    unsigned char* bytes = block != nullptr ? block->get(&size) : nullptr;
    if (bytes == nullptr || size < fmt::kMinBufferSize)
    {
        return 0;
    }
    auto word32 = [bytes](std::size_t at)
    {
        return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    if (word32(0) != fmt::kMagicLow || word32(4) != fmt::kMagicHigh || bytes[8] > fmt::kVersion)
    {
        return 0;
    }
    running_ptr cursor(bytes + fmt::kHeaderSize, size - fmt::kHeaderSize);
    const std::size_t used = root.UnPackEntryFromBuff(cursor);
    if (whole != nullptr)
    {
        *whole = used > 0 && cursor.whole();
    }
    return fmt::kHeaderSize + used;
}

} // namespace StorageNamed::InMemStorageSpace
