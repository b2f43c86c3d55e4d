#include "PackedView.h"

namespace StorageNamed::InMemStorageSpace
{

namespace fmt = PayloadFormat;

std::size_t PackedWalk::SkipEntry(running_ptr& cursor, std::uint8_t type)
{
    auto ignore = [](auto&&...) {};
    switch (type)
    {
    case fmt::kTypeSection:
    {
        SkipSink sink;
        return WalkSection(cursor, sink);
    }
    case fmt::kTypeValue:
    {
        std::uint8_t kind = 0;
        const unsigned char* bytes = nullptr;
        std::size_t length = 0;
        return WalkValue(cursor, &kind, &bytes, &length);
    }
    case fmt::kTypeSectionsArray:
        return WalkSectionsArray(cursor, ignore,
                                 [](running_ptr& element)
                                 {
                                     SkipSink sink;
                                     return WalkSection(element, sink);
                                 });
    case fmt::kTypeValuesArray:
        return WalkValuesArray(cursor, ignore, ignore,
                               [](running_ptr& element)
                               {
                                   const unsigned char* bytes = nullptr;
                                   std::size_t length = 0;
                                   return TakeBytes(element, &bytes, &length);
                               });
    default:
        return 0;
    }
}

std::size_t CPackedView::Load(const unsigned char* bytes, std::size_t size, bool* whole)
{
    m_entries.clear();
    m_root = {};
    m_end = nullptr;
    if (whole != nullptr)
    {
        *whole = false;
    }
    if (!PackedWalk::AcceptsHeader(bytes, size))
    {
        return 0;
    }
    m_end = bytes + size;
    running_ptr cursor = CursorAt(bytes + fmt::kHeaderSize);
    Indexer indexer{m_entries};
    const std::size_t used = PackedWalk::WalkSection(cursor, indexer);
    m_root = {0, m_entries.size()};
    if (whole != nullptr)
    {
        *whole = used > 0 && cursor.whole();
    }
    return fmt::kHeaderSize + used;
}

bool CPackedView::FindValue(HSSECTION section, const char* key, const unsigned char** bytes,
                            std::size_t* length) const
{
    const IndexEntry* entry = Find(section, key, fmt::kTypeValue);
    if (entry == nullptr)
    {
        return false;
    }
    *bytes = entry->bytes;
    *length = entry->length;
    return true;
}

const CPackedView::IndexEntry* CPackedView::Find(HSSECTION section, const char* key, std::uint8_t type) const
{
    if (key == nullptr)
    {
        return nullptr;
    }
    const Section& in = section != nullptr ? *section : m_root;
    const std::string_view name(key);
    for (std::size_t i = in.last; i-- > in.first;)
    {
        if (m_entries[i].name == name)
        {
            return m_entries[i].type == type ? &m_entries[i] : nullptr;
        }
    }
    return nullptr;
}

running_ptr CPackedView::CursorAt(const unsigned char* at) const
{
    // The view never writes through the cursor.
    return running_ptr(const_cast<unsigned char*>(at), static_cast<std::size_t>(m_end - at));
}

} // namespace StorageNamed::InMemStorageSpace
