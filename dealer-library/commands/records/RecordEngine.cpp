#include "RecordEngine.h"

#include "LargePages.h"

namespace DLRecords
{

RecordLayout::RecordLayout(std::span<const FieldSlot> slots) : fields(slots), byName(slots.size())
{
    for (std::size_t i = 0; i < byName.size(); ++i)
    {
        byName[i] = static_cast<int>(i);
    }
    // string_view compares bytes as unsigned values, a proper prefix first,
    // as the storage orders its names.
    std::sort(byName.begin(), byName.end(),
              [this](int a, int b)
              {
                  return std::string_view(fields[static_cast<std::size_t>(a)].key) <
                         std::string_view(fields[static_cast<std::size_t>(b)].key);
              });
}

namespace
{

// The window a large fresh payload is packed through: small enough to stay
// in the first-level cache, so that packing and appending alternate finely.
// Packed through a large window, the texts of the record are read from
// memory while the window fills, and then the block's lines are asked for
// all at once while it is appended, each kind of miss waiting on its own;
// in small windows the two overlap, as they do when a payload is refilled
// in place.
constexpr std::size_t kFreshWindow = 4u << 10;

// Appends what is packed to a vector reserved for all of it, and asks for
// the block's next window of bytes to be written, so that they come from
// memory while that window is packed rather than when it is appended.
class AppendSink final : public PayloadSink
{
public:
    explicit AppendSink(std::vector<unsigned char>& out) noexcept : out(out) {}
    void Take(const unsigned char* bytes, std::size_t length) override
    {
        out.insert(out.end(), bytes, bytes + length);
        // Within the reserve only; an address is only a hint, never read.
        const std::size_t ahead = std::min(kFreshWindow, out.capacity() - out.size());
        const unsigned char* const next = out.data() + out.size();
        for (std::size_t at = 0; at < ahead; at += kLine)
        {
            __builtin_prefetch(next + at, 1);
        }
    }

private:
    static constexpr std::size_t kLine = 64;
    std::vector<unsigned char>& out;
};

void PackThrough(const void* record, const RecordLayout& layout, PayloadSink& sink, std::size_t window)
{
    namespace fmt = StorageNamed::InMemStorageSpace::PayloadFormat;
    std::vector<unsigned char> bytes(window);
    Packed::Appender cursor(bytes, sink);
    cursor.write(fmt::kMagic, sizeof fmt::kMagic);
    cursor.write(&fmt::kVersion, 1);
    Packed::PutSection(cursor, record, layout);
    cursor.Flush();
}

void* FieldAt(void* record, const FieldSlot& slot) noexcept
{
    return static_cast<unsigned char*>(record) + slot.offset;
}

const void* FieldAt(const void* record, const FieldSlot& slot) noexcept
{
    return static_cast<const unsigned char*>(record) + slot.offset;
}

} // namespace

bool SerializeFields(void* record, const RecordLayout& layout, Storage* storage, HSSECTION section, bool store)
{
    bool any = false;
    for (const FieldSlot& slot : layout.fields)
    {
        any |= store ? slot.ops->store(FieldAt(static_cast<const void*>(record), slot), storage, section, slot.key)
                     : slot.ops->loadStorage(FieldAt(record, slot), storage, section, slot.key);
    }
    return any;
}

bool SerializeFields(void* record, const RecordLayout& layout, View* view, View::HSSECTION section, bool store)
{
    bool any = false;
    if (!store)
    {
        for (const FieldSlot& slot : layout.fields)
        {
            any |= slot.ops->loadView(FieldAt(record, slot), view, section, slot.key);
        }
    }
    return any;
}

bool ListReads::Read(View& view, std::string_view name, std::uint8_t type,
                     StorageNamed::InMemStorageSpace::running_ptr& cursor)
{
    if (type != StorageNamed::InMemStorageSpace::PayloadFormat::kTypeSectionsArray)
    {
        return false;
    }
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
    {
        const FieldSlot& slot = layout.fields[i];
        if (slot.ops->loadViewAt != nullptr && name == slot.key)
        {
            const unsigned char* at = cursor.position();
            slot.ops->loadViewAt(FieldAt(record, slot), &view, cursor);
            reads.push_back({i, at});
            return true;
        }
    }
    return false;
}

bool ListReads::Holds(const View& view, View::HSSECTION section, std::size_t index) const
{
    for (auto read = reads.rbegin(); read != reads.rend(); ++read)
    {
        if (read->field == index)
        {
            return read->at == view.EntryStart(section, layout.fields[index].key,
                                               StorageNamed::InMemStorageSpace::PayloadFormat::kTypeSectionsArray);
        }
    }
    return false;
}

void LoadFields(void* record, const RecordLayout& layout, View* view, View::HSSECTION section, const ListReads& reads)
{
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
    {
        if (!reads.Holds(*view, section, i))
        {
            const FieldSlot& slot = layout.fields[i];
            slot.ops->loadView(FieldAt(record, slot), view, section, slot.key);
        }
    }
}

bool ReadPayload(void* record, const RecordLayout& layout, const std::vector<unsigned char>& payload)
{
    return ReadPayload(record, layout, payload.data(), payload.size());
}

bool ReadPayload(void* record, const RecordLayout& layout, const unsigned char* bytes, std::size_t size)
{
    View view;
    bool whole = false;
    ListReads lists(record, layout);
    view.Load(bytes, size, &whole, &lists);
    LoadFields(record, layout, &view, nullptr, lists);
    return whole;
}

std::size_t PayloadSize(const void* record, const RecordLayout& layout)
{
    return StorageNamed::InMemStorageSpace::PayloadFormat::kHeaderSize + Packed::SectionSize(record, layout);
}

void PackPayload(const void* record, const RecordLayout& layout, PayloadSink& sink)
{
    PackThrough(record, layout, sink, Packed::Appender::kSlice);
}

std::size_t PackPayload(const void* record, const RecordLayout& layout, unsigned char* out, std::size_t size)
{
    namespace fmt = StorageNamed::InMemStorageSpace::PayloadFormat;
    Packed::Appender cursor(out, size);
    cursor.write(fmt::kMagic, sizeof fmt::kMagic);
    cursor.write(&fmt::kVersion, 1);
    Packed::PutSection(cursor, record, layout);
    return cursor.Written();
}

void Restart(void* record, const void* start, const RecordLayout& layout)
{
    for (const FieldSlot& slot : layout.fields)
    {
        void* field = FieldAt(record, slot);
        const void* from = FieldAt(start, slot);
        switch (slot.ops->kind)
        {
        case FieldKind::Text:
            static_cast<std::string*>(field)->assign(*static_cast<const std::string*>(from));
            break;
        case FieldKind::Int:
            *static_cast<int*>(field) = *static_cast<const int*>(from);
            break;
        case FieldKind::Int64:
            *static_cast<long long*>(field) = *static_cast<const long long*>(from);
            break;
        case FieldKind::Char:
            *static_cast<char*>(field) = *static_cast<const char*>(from);
            break;
        case FieldKind::Bool:
            *static_cast<bool*>(field) = *static_cast<const bool*>(from);
            break;
        case FieldKind::Double:
            *static_cast<double*>(field) = *static_cast<const double*>(from);
            break;
        case FieldKind::Section:
            // A key that holds no section leaves the nested record as it
            // was, its lists too.
            slot.ops->assign(field, from);
            break;
        case FieldKind::TextList:
        case FieldKind::IntList:
        case FieldKind::DoubleList:
        case FieldKind::RecordList:
            break;
        }
    }
}

void WritePayload(const void* record, const RecordLayout& layout, std::vector<unsigned char>& payload)
{
    namespace fmt = StorageNamed::InMemStorageSpace::PayloadFormat;
    auto pack = [record, &layout](std::vector<unsigned char>& out)
    {
        Packed::Appender cursor(out);
        cursor.write(fmt::kMagic, sizeof fmt::kMagic);
        cursor.write(&fmt::kVersion, 1);
        Packed::PutSection(cursor, record, layout);
        cursor.Flush();
    };
    // A fresh block of size bytes, packed whole, replaces the payload: a
    // payload too small is replaced only once its successor is allocated
    // and filled, so running out of memory leaves it as it was.
    auto replace = [&](std::size_t size)
    {
        std::vector<unsigned char> fresh;
        fresh.reserve(size);
        if (size <= Packed::Appender::kSlice)
        {
            pack(fresh);
        }
        else
        {
            // A large payload is packed through a small window in cache
            // and appended from there, so the new block's bytes are written
            // once, never filled first; a block taken from the system gets
            // its pages large.
            StorageNamed::InMemStorageSpace::AdviseLargePages(fresh.data(), size);
            AppendSink sink(fresh);
            PackThrough(record, layout, sink, kFreshWindow);
        }
        fresh.swap(payload);
    };
    // A payload with room enough is refilled in place, over its own bytes,
    // which allocates nothing. A large record is packed in one pass over
    // its texts where its likely size decides: read twice, a list larger
    // than the cache would come from memory twice. A text list of longer
    // texts than that size counts on grows the block it is packed into as a
    // vector grows; only a refill in place that grows so could leave the
    // payload part written when memory runs out.
    const Packed::SizeRange range = [&]
    {
        Packed::SizeRange r = Packed::SectionRange(record, layout);
        r += fmt::kHeaderSize;
        return r;
    }();
    if (range.likely > Packed::Appender::kSlice)
    {
        if (range.likely <= payload.capacity())
        {
            pack(payload);
            return;
        }
        if (range.least > payload.capacity())
        {
            replace(range.likely);
            return;
        }
    }
    const std::size_t size = range.least == range.likely ? range.least : PayloadSize(record, layout);
    if (size > payload.capacity())
    {
        replace(size);
    }
    else
    {
        pack(payload);
    }
}

namespace Packed
{

std::size_t SectionSize(const void* record, const RecordLayout& layout)
{
    std::size_t count = 0;
    std::size_t size = 0;
    for (const FieldSlot& slot : layout.fields)
    {
        const void* field = FieldAt(record, slot);
        if (slot.ops->writes(field))
        {
            ++count;
            size += std::strlen(slot.key) + 1 + slot.ops->entrySize(field);
        }
    }
    return 1 + Compact(count) + size;
}

SizeRange SectionRange(const void* record, const RecordLayout& layout)
{
    std::size_t count = 0;
    SizeRange range;
    for (const FieldSlot& slot : layout.fields)
    {
        const void* field = FieldAt(record, slot);
        if (slot.ops->writes(field))
        {
            ++count;
            range += std::strlen(slot.key) + 1;
            range += slot.ops->entryRange(field);
        }
    }
    range += 1 + Compact(count);
    return range;
}

void PutSection(Appender& cursor, const void* record, const RecordLayout& layout)
{
    std::size_t count = 0;
    for (const FieldSlot& slot : layout.fields)
    {
        count += slot.ops->writes(FieldAt(record, slot)) ? 1 : 0;
    }
    PutByte(cursor, fmt::kTypeSection);
    PutCompact(cursor, count);
    for (int i : layout.byName)
    {
        const FieldSlot& slot = layout.fields[static_cast<std::size_t>(i)];
        const void* field = FieldAt(record, slot);
        if (slot.ops->writes(field))
        {
            cursor.write(slot.key, std::strlen(slot.key) + 1);
            slot.ops->putEntry(cursor, field);
        }
    }
}

} // namespace Packed

} // namespace DLRecords
