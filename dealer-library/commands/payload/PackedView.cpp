#include "PackedView.h"

#include <algorithm>

namespace StorageNamed::InMemStorageSpace
{

namespace fmt = PayloadFormat;

std::size_t PackedWalk::SkipContainer(running_ptr& cursor, std::uint8_t type)
{
    SkipSink sink;
    return WalkContainer(cursor, type, sink);
}

std::size_t CPackedView::Load(const unsigned char* bytes, std::size_t size, bool* whole, EntryReader* reader)
{
    m_entries.clear();
    m_jumps.clear();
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
    JumpRecorder recorder{m_jumps, size / kJumpSpan};
    Indexer indexer{*this, &recorder, reader};
    const std::size_t used = PackedWalk::WalkSection(cursor, indexer);
    m_root = {0, m_entries.size()};
    if (whole != nullptr)
    {
        *whole = used > 0 && cursor.whole();
    }
    return fmt::kHeaderSize + used;
}

void CPackedView::JumpRecorder::Pass(std::uint8_t type, running_ptr& cursor)
{
    if (type == fmt::kTypeValue)
    {
        PackedWalk::SkipEntry(cursor, type);
        return;
    }
    // The container's place is taken before those nested in it, so the
    // table stays in the order of the bytes; a container smaller than a
    // span holds none that is larger.
    const std::size_t slot = jumps.size();
    const unsigned char* from = cursor.position();
    if (slot < room)
    {
        jumps.push_back({from, nullptr});
    }
    PackedWalk::WalkContainer(cursor, type, *this);
    if (slot < jumps.size())
    {
        if (!cursor.broken() && static_cast<std::size_t>(cursor.position() - from) >= kJumpSpan)
        {
            jumps[slot].to = cursor.position();
        }
        else
        {
            jumps.resize(slot);
        }
    }
}

void CPackedView::Pass(std::uint8_t type, running_ptr& cursor) const
{
    const unsigned char* from = cursor.position();
    const auto known = std::lower_bound(m_jumps.begin(), m_jumps.end(), from,
                                        [](const Jump& jump, const unsigned char* at) { return jump.from < at; });
    if (known != m_jumps.end() && known->from == from)
    {
        cursor.skip(static_cast<std::size_t>(known->to - from));
        return;
    }
    PackedWalk::SkipEntry(cursor, type);
}

running_ptr CPackedView::CursorAt(const unsigned char* at) const
{
    // The view never writes through the cursor.
    return running_ptr(const_cast<unsigned char*>(at), static_cast<std::size_t>(m_end - at));
}

} // namespace StorageNamed::InMemStorageSpace
