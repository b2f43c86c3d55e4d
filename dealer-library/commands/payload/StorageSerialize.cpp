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
    return LoadText(value, storage, section, key);
}

bool CStorageSerialize::SerializeSTL_T(const TextList& list, Storage* storage, HSSECTION section, const char* key)
{
    return StoreSections(list, storage, section, key,
                         [storage](TextList::Text item, HSSECTION element)
                         {
                             // The text and its NUL as the list holds them.
                             const fake_mem_block block(item.c_str(), item.size() + 1);
                             storage->SetValue(fmt::kTextListItemKey, &block, element, fmt::kKindText);
                         });
}

bool CStorageSerialize::UnSerializeSTL_T(TextList& list, Storage* storage, HSSECTION section, const char* key)
{
    return LoadTextList(list, storage, section, key);
}
