#include "StorageSerialize.h"

namespace fmt = StorageNamed::InMemStorageSpace::PayloadFormat;

bool CStorageSerialize::SerializeStlStringAnsi(const std::string& value, Storage* storage, HSSECTION section,
                                               const char* key)
{
    if (storage == nullptr || key == nullptr)
    {
        return false;
    }
    // The text and its terminating NUL, handed over without a copy of ours.
    const fake_mem_block block(value.c_str(), value.size() + 1);
    return storage->SetValue(key, &block, section, fmt::kKindText);
}

bool CStorageSerialize::UnSerializeStlStringAnsi(std::string& value, Storage* storage, HSSECTION section,
                                                 const char* key)
{
    const CMemoryObjectEx* found = FindValue(storage, section, key);
    if (found == nullptr)
    {
        return false;
    }
    std::size_t length = 0;
    const unsigned char* bytes = found->get(&length);
    if (bytes == nullptr || length == 0)
    {
        value.clear();
        return true;
    }
    // Writers end every text with a NUL; a value without one is taken whole.
    const void* nul = std::memchr(bytes, 0, length);
    const std::size_t textLength =
        nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - bytes) : length;
    value.assign(reinterpret_cast<const char*>(bytes), textLength);
    return true;
}

const CMemoryObjectEx* CStorageSerialize::FindValue(Storage* storage, HSSECTION section, const char* key)
{
    if (storage == nullptr || key == nullptr)
    {
        return nullptr;
    }
    auto* entry = storage->GetSecEntry(key, section);
    if (entry == nullptr || entry->GetEntryType() != fmt::kTypeValue)
    {
        return nullptr;
    }
    return &static_cast<const StorageNamed::InMemStorageSpace::CSValue*>(entry)->data;
}

bool CStorageSerialize::SerializeSTL_T(const std::vector<STL_string>& list, Storage* storage, HSSECTION section,
                                       const char* key)
{
    return StoreSections(list, storage, section, key, [storage](const STL_string& item, HSSECTION element)
                         { SerializeStlStringAnsi(item, storage, element, fmt::kTextListItemKey); });
}

bool CStorageSerialize::UnSerializeSTL_T(std::vector<STL_string>& list, Storage* storage, HSSECTION section,
                                         const char* key)
{
    return LoadSections(list, storage, section, key, [storage](STL_string& working, HSSECTION element)
                        { UnSerializeStlStringAnsi(working, storage, element, fmt::kTextListItemKey); });
}
