#include "InMemStorage.h"

#include "PackedWalk.h"

#include <string_view>

namespace StorageNamed::InMemStorageSpace
{

namespace fmt = PayloadFormat;

namespace
{

// Reads a length-prefixed block of bytes into element.
bool TakeBytes(running_ptr& cursor, CMemoryObjectEx& element)
{
    const unsigned char* bytes = nullptr;
    std::size_t length = 0;
    if (!PackedWalk::TakeBytes(cursor, &bytes, &length))
    {
        return false;
    }
    element.release();
    element.set(bytes, length);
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
    // Each entry is built in this section's memory and kept once read whole.
    struct Builder
    {
        CSSection& section;
        EntryPtr pending;
        void Entry(std::string_view, std::uint8_t type, running_ptr& at)
        {
            pending = MakeEntryOfType(type, section);
            pending->UnPackEntryFromBuff(at);
        }
        void Keep(std::string_view name)
        {
            // Names come in order, so the end is the place to look first.
            section.entries.insert_or_assign(section.entries.end(), std::string(name), std::move(pending));
        }
    } builder{*this, nullptr};
    return PackedWalk::WalkSection(cursor, builder);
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
    const unsigned char* bytes = nullptr;
    std::size_t length = 0;
    const std::size_t used = PackedWalk::WalkValue(cursor, &kind, &bytes, &length);
    if (used != 0 && !cursor.broken())
    {
        data.release();
        data.set(bytes, length);
    }
    return used;
}

// ---- arrays of sections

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
    const std::size_t used = PackedWalk::WalkSectionsArray(
        cursor, [](std::uint64_t) {},
        [this](running_ptr& at) { return elements.emplace_back().UnPackEntryFromBuff(at); });
    readPos = elements.begin();
    return used;
}

// ---- arrays of values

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
    const std::size_t used = PackedWalk::WalkValuesArray(
        cursor, [this](std::uint8_t read) { kind = read; }, [](std::uint64_t) {},
        [this](running_ptr& at) { return TakeBytes(at, elements.emplace_back()); });
    readPos = elements.begin();
    return used;
}

// ---- the storage

bool CInMemStorage::FindValue(CSSection* section, const char* key, const unsigned char** bytes, std::size_t* length)
{
    if (key == nullptr)
    {
        return false;
    }
    auto* value = As<CSValue>(GetSecEntry(key, section), fmt::kTypeValue);
    if (value == nullptr)
    {
        return false;
    }
    *bytes = value->data.get(length);
    return true;
}

CSValuesArray* CInMemStorage::FirstValues(CSSection* section, const char* key)
{
    return key != nullptr ? FirstOf<CSValuesArray>(Resolve(section), key, fmt::kTypeValuesArray) : nullptr;
}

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
        type,
        [](auto entryClass) -> std::unique_ptr<ISSectionEntry>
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

CSValuesArray* CInMemStorage::GetFirstValue(const char* name, mem_block_t<free_via_delete>* block, CSSection* section)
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
    if (!PackedWalk::AcceptsHeader(bytes, size))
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
