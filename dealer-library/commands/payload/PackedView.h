// A packed payload read in place: the field loaders (StorageSerialize.h) read
// a record's fields straight from the packed bytes through it, by exactly the
// rules by which they read a storage the bytes were loaded into, without
// building that storage. Loading the view walks the root section once through
// the one parser of the format (PackedWalk.h), checking everything below it,
// and keeps where each entry the storage would have kept starts, and where
// the larger lists and sections below them end; a nested section is indexed
// the same way while a loader is inside it, stepping over the lists nested
// in it by those ends, so a list of lists is walked once to check it and
// once to read it.
//
// A section read whole keeps its entries even when a later part of the
// buffer is damaged, so below a root entry that was kept nothing is damaged,
// and walking it again from its first byte gives the same entries.
//
// A reader that knows its fields before the bytes arrive (a record's reader)
// may read the lists of a section while the walk that indexes the section
// passes them (EntryReader): the root's in the first walk, an element's
// while it is indexed for a list's load. Each list is then checked and read
// in one pass over its bytes instead of being checked first and read in a
// second pass. The reading is the one the loads would make from the entry
// afterwards; the reader takes it only when the entry it read is the one
// the loads find once the walk is over (EntryStart), and loads the field as
// usual when it is not (a later entry of the same name, or the entry not
// kept).
//
// Ownership: the view borrows the bytes; the caller keeps them alive and
// unchanged while it reads. Threads: a view belongs to one reader.
#pragma once

#include "PackedWalk.h"
#include "PayloadFormat.h"
#include "RunningPtr.h"
#include "TextList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace StorageNamed::InMemStorageSpace
{

class CPackedView
{
public:
    // The entries of one section: a range of the view's index.
    struct Section
    {
        std::size_t first = 0;
        std::size_t last = 0;
    };
    // A section of this view; null names the root.
    using HSSECTION = const Section*;

    // Reads a container entry of a section while the walk indexing the
    // section passes it.
    class EntryReader
    {
    public:
        // Reads the entry of that name and type byte at the cursor, by the
        // loads over a cursor below (VisitSectionsAt, VisitTextElementsAt),
        // which check it by the rules the walk would; or returns false
        // with the cursor unmoved, and the walk passes the entry itself.
        virtual bool Read(CPackedView& view, std::string_view name, std::uint8_t type, running_ptr& cursor) = 0;

    protected:
        ~EntryReader() = default;
    };

    // Reads the header and indexes the root section. The same result and
    // *whole as CInMemStorage::LoadFromSolidBuffer over these bytes: 0 when
    // the header is refused (the view then holds nothing), otherwise 9 plus
    // the bytes the root section took. A reader, when given, is offered
    // every container entry of the root as the walk reaches it.
    std::size_t Load(const unsigned char* bytes, std::size_t size, bool* whole = nullptr,
                     EntryReader* reader = nullptr);

    // The first byte of the entry of that type under key that the loads
    // read, or null when they find none.
    const unsigned char* EntryStart(HSSECTION section, const char* key, std::uint8_t type) const
    {
        const IndexEntry* entry = Find(section, key, type);
        return entry != nullptr ? entry->at : nullptr;
    }

    // The answers of CInMemStorage as a source of the field loaders.
    bool FindValue(HSSECTION section, const char* key, const unsigned char** bytes, std::size_t* length) const;
    // A reader, when given, is offered every container entry of each
    // element section as the section is indexed, before onElement.
    template <class OnCount, class OnElement>
    bool VisitSections(HSSECTION section, const char* key, OnCount&& onCount, OnElement&& onElement,
                       EntryReader* reader = nullptr);
    // A sections array of a text list: onText(bytes, length) with the value
    // of each element packed as writers pack it (PackedWalk::TakeTextElement),
    // onElement(section) for an element of any other shape, in list order;
    // otherwise as VisitSections.
    template <class OnCount, class OnText, class OnElement>
    bool VisitTextElements(HSSECTION section, const char* key, OnCount&& onCount, OnText&& onText,
                           OnElement&& onElement);
    template <class OnCount, class OnElement>
    bool VisitValues(HSSECTION section, const char* key, OnCount&& onCount, OnElement&& onElement) const;
    template <class Visit>
    bool VisitSection(HSSECTION section, const char* key, Visit&& visit);
    // VisitSections and VisitTextElements over the array whose type byte is
    // at the cursor, which they move past it (an EntryReader's cursor).
    template <class OnCount, class OnElement>
    bool VisitSectionsAt(running_ptr& cursor, OnCount&& onCount, OnElement&& onElement, EntryReader* reader = nullptr);
    template <class OnCount, class OnText, class OnElement>
    bool VisitTextElementsAt(running_ptr& cursor, OnCount&& onCount, OnText&& onText, OnElement&& onElement);

    // Where the text lists read from this view that have no block yet take
    // theirs: the lists of one payload share a few blocks.
    TextList::Carver& ListBlocks() noexcept { return m_listBlocks; }

private:
    struct IndexEntry
    {
        std::string_view name;
        std::uint8_t type = 0;
        // The entry's type byte.
        const unsigned char* at = nullptr;
        // A value's bytes, as the walk over it found them.
        const unsigned char* bytes = nullptr;
        std::size_t length = 0;
    };

    // Where a container entry the first walk passed ends. A section indexed
    // later steps over the lists nested in it from here instead of checking
    // them again: below a kept root entry every byte was checked by then,
    // and a walk from the same byte by the same rules ends at the same byte.
    struct Jump
    {
        const unsigned char* from = nullptr;
        const unsigned char* to = nullptr;
    };
    // Only containers of this many bytes or more are kept, and no more of
    // them than the payload has such spans, so the table stays a small part
    // of the payload however its entries nest; any other is walked again.
    static constexpr std::size_t kJumpSpan = 256;

    // Steps over the containers of the first walk, keeping where the larger
    // ones end, in the order they start.
    struct JumpRecorder
    {
        std::vector<Jump>& jumps;
        std::size_t room;
        void Entry(std::string_view, std::uint8_t type, running_ptr& cursor) { Pass(type, cursor); }
        void Keep(std::string_view) noexcept {}
        void Pass(std::uint8_t type, running_ptr& cursor);
    };

    // Keeps where each entry of a section read whole starts.
    struct Indexer
    {
        CPackedView& view;
        // The first walk's; null for a section indexed later.
        JumpRecorder* recorder = nullptr;
        // The caller's, when it gave one.
        EntryReader* reader = nullptr;
        IndexEntry pending{};
        void Entry(std::string_view name, std::uint8_t type, running_ptr& cursor)
        {
            pending = {name, type, cursor.position(), nullptr, 0};
            if (type == PayloadFormat::kTypeValue)
            {
                // Kept from this walk, so that loading the value walks it no
                // second time.
                std::uint8_t kind = 0;
                PackedWalk::WalkValue(cursor, &kind, &pending.bytes, &pending.length);
                return;
            }
            if (reader != nullptr && reader->Read(view, name, type, cursor))
            {
                return;
            }
            if (recorder != nullptr)
            {
                recorder->Pass(type, cursor);
                return;
            }
            view.Pass(type, cursor);
        }
        void Keep(std::string_view) { view.m_entries.push_back(pending); }
    };

    // Steps over a container entry of a section indexed after the first
    // walk: at once when its end is known.
    void Pass(std::uint8_t type, running_ptr& cursor) const;
    // Where the entry of that type under key starts: the later of two
    // entries of one name, as in the storage; null when there is none.
    const IndexEntry* Find(HSSECTION section, const char* key, std::uint8_t type) const;
    // A cursor at a byte of the buffer running to the buffer's end, so that
    // every count is checked against the same bytes as in the first walk.
    running_ptr CursorAt(const unsigned char* at) const;
    // A cursor at the entry of that type under key (see Find), or an empty
    // one when there is none: every walk then finds no type byte, calls
    // nothing back and takes no byte.
    running_ptr CursorTo(HSSECTION section, const char* key, std::uint8_t type) const
    {
        const IndexEntry* entry = Find(section, key, type);
        return entry != nullptr ? CursorAt(entry->at) : running_ptr(nullptr, 0);
    }
    // Indexes the section at the cursor, offering its container entries to
    // the reader when there is one, and calls visit(section) while its
    // entries are in the index; the bytes the section took.
    template <class Visit>
    std::size_t WithIndexed(running_ptr& cursor, Visit&& visit, EntryReader* reader = nullptr);
    // An array's count handed on only when there are elements: an empty
    // array loads as no array at all, as from the storage.
    template <class OnCount>
    static auto CountsInto(bool& any, OnCount& onCount)
    {
        return [&any, &onCount](std::uint64_t count)
        {
            any = count > 0;
            if (any)
            {
                onCount(static_cast<std::size_t>(count));
            }
        };
    }

    std::vector<IndexEntry> m_entries;
    std::vector<Jump> m_jumps;
    Section m_root;
    const unsigned char* m_end = nullptr;
    TextList::Carver m_listBlocks;
};

// Every field load looks its key up here, once per element of a list.
inline bool CPackedView::FindValue(HSSECTION section, const char* key, const unsigned char** bytes,
                                   std::size_t* length) const
{
    const IndexEntry* entry = Find(section, key, PayloadFormat::kTypeValue);
    if (entry == nullptr)
    {
        return false;
    }
    *bytes = entry->bytes;
    *length = entry->length;
    return true;
}

inline const CPackedView::IndexEntry* CPackedView::Find(HSSECTION section, const char* key, std::uint8_t type) const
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

template <class Visit>
std::size_t CPackedView::WithIndexed(running_ptr& cursor, Visit&& visit, EntryReader* reader)
{
    const std::size_t mark = m_entries.size();
    Indexer indexer{*this, nullptr, reader};
    const std::size_t used = PackedWalk::WalkSection(cursor, indexer);
    const Section section{mark, m_entries.size()};
    if (used != 0)
    {
        visit(&section);
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(mark), m_entries.end());
    return used;
}

template <class OnCount, class OnElement>
bool CPackedView::VisitSections(HSSECTION section, const char* key, OnCount&& onCount, OnElement&& onElement,
                                EntryReader* reader)
{
    running_ptr cursor = CursorTo(section, key, PayloadFormat::kTypeSectionsArray);
    return VisitSectionsAt(cursor, onCount, onElement, reader);
}

template <class OnCount, class OnElement>
bool CPackedView::VisitSectionsAt(running_ptr& cursor, OnCount&& onCount, OnElement&& onElement, EntryReader* reader)
{
    bool any = false;
    PackedWalk::WalkSectionsArray(cursor, CountsInto(any, onCount),
                                  [&](running_ptr& element) { return WithIndexed(element, onElement, reader); });
    return any;
}

template <class OnCount, class OnText, class OnElement>
bool CPackedView::VisitTextElements(HSSECTION section, const char* key, OnCount&& onCount, OnText&& onText,
                                    OnElement&& onElement)
{
    running_ptr cursor = CursorTo(section, key, PayloadFormat::kTypeSectionsArray);
    return VisitTextElementsAt(cursor, onCount, onText, onElement);
}

template <class OnCount, class OnText, class OnElement>
bool CPackedView::VisitTextElementsAt(running_ptr& cursor, OnCount&& onCount, OnText&& onText, OnElement&& onElement)
{
    bool any = false;
    PackedWalk::WalkTextSectionsArray(cursor, CountsInto(any, onCount), onText,
                                      [&](running_ptr& element) { return WithIndexed(element, onElement); });
    return any;
}

template <class OnCount, class OnElement>
bool CPackedView::VisitValues(HSSECTION section, const char* key, OnCount&& onCount, OnElement&& onElement) const
{
    running_ptr cursor = CursorTo(section, key, PayloadFormat::kTypeValuesArray);
    bool any = false;
    PackedWalk::WalkValuesArray(
        cursor, [](std::uint8_t) {}, CountsInto(any, onCount),
        [&](running_ptr& element)
        {
            const unsigned char* bytes = nullptr;
            std::size_t length = 0;
            if (!PackedWalk::TakeBytes(element, &bytes, &length))
            {
                return false;
            }
            onElement(bytes, length);
            return true;
        });
    return any;
}

template <class Visit>
bool CPackedView::VisitSection(HSSECTION section, const char* key, Visit&& visit)
{
    running_ptr cursor = CursorTo(section, key, PayloadFormat::kTypeSection);
    bool result = false;
    WithIndexed(cursor, [&](HSSECTION nested) { result = visit(nested); });
    return result;
}

} // namespace StorageNamed::InMemStorageSpace
