#include "PackedView.h"

namespace StorageNamed::InMemStorageSpace
{

namespace fmt = PayloadFormat;

std::size_t PackedWalk::SkipContainer(running_ptr& cursor, std::uint8_t type)
{
    auto ignore = [](auto&&...) {};
    switch (type)
    {
    case fmt::kTypeSection:
    {
        SkipSink sink;
        return WalkSection(cursor, sink);
    }
    case fmt::kTypeSectionsArray:
        return WalkSectionsArray(cursor, ignore,
                                 [](running_ptr& element)
                                 {
                                     const unsigned char* bytes = nullptr;
                                     std::size_t length = 0;
                                     const std::size_t used = TakeTextElement(element, &bytes, &length);
                                     if (used != 0)
                                     {
                                         return used;
                                     }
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

running_ptr CPackedView::CursorAt(const unsigned char* at) const
{
    // The view never writes through the cursor.
    return running_ptr(const_cast<unsigned char*>(at), static_cast<std::size_t>(m_end - at));
}

} // namespace StorageNamed::InMemStorageSpace
