// The one engine behind every command record: the field kinds, each with its
// member type and its one store and one load, the macros that turn a row of a
// record definition file into a plain struct with a table of its fields'
// slots (key, offset, kind), and the payload reader and writer over that
// table. The reader and writer are compiled once, not once per record: a
// record costs the compiler its struct and its table.
//
// A row reads
//     DL_RECORD(TDL_TwoStrings, READ | WRITE)
//         DL_FIELD(text, firmCode)
//         DL_FIELD(text, strParam)
//     DL_END
// with DL_FIELD(list, key, TDL_X) for a list of element records,
// DL_FIELD(section, key, TDL_X) for one nested record, and
// DL_FIELD_INIT(kind, key, value) for a field that does not start at zero.
// The member name is the wire key. Fields are declared, listed, loaded and
// stored in row order; a record marked ELEMENT travels only inside another.
// A record must be defined before any record that holds it.
//
// The reader loads the fields straight from the packed payload through a
// packed view (PackedView.h), by the very rules of loading them from a
// storage the payload was unpacked into: every load is one template over
// its source, so SerializeMap reads a storage and a view alike.
//
// Threads: readers and writers keep no state; each call builds its own view
// or storage, so any number of threads run them at once on their own records.
#pragma once

#include "MemoryAhead.h"
#include "StorageSerialize.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace DLRecords
{

using Storage = CStorageSerialize::Storage;
using HSSECTION = CStorageSerialize::HSSECTION;

enum class FieldKind : unsigned char
{
    Text,
    Int,
    Int64,
    Char,
    Bool,
    Double,
    TextList,
    IntList,
    DoubleList,
    RecordList,
    Section,
};

// The kind's name as the definition files spell it.
const char* FieldKindName(FieldKind kind) noexcept;

// One store and one load per kind, chosen by the member type: texts, the
// native numbers, text lists, number lists and lists of element records.
inline bool StoreValue(const std::string& field, Storage* storage, HSSECTION section, const char* key)
{
    return CStorageSerialize::SerializeStlStringAnsi(field, storage, section, key);
}
template <class S>
bool LoadValue(std::string& field, S* source, typename S::HSSECTION section, const char* key)
{
    return CStorageSerialize::LoadText(field, source, section, key);
}
template <class T>
requires std::is_arithmetic_v<T>
bool StoreValue(const T& field, Storage* storage, HSSECTION section, const char* key)
{
    return CStorageSerialize::SerializeNative(field, storage, section, key);
}
template <class T, class S>
requires std::is_arithmetic_v<T>
bool LoadValue(T& field, S* source, typename S::HSSECTION section, const char* key)
{
    return CStorageSerialize::LoadNative(field, source, section, key);
}
template <class T>
bool StoreValue(const std::vector<T>& field, Storage* storage, HSSECTION section, const char* key)
{
    if constexpr (std::is_arithmetic_v<T>)
    {
        return CStorageSerialize::SerializeSTL_Pod(field, storage, section, key);
    }
    else
    {
        return CStorageSerialize::SerializeSTL_T(field, storage, section, key);
    }
}
inline bool StoreValue(const TextList& field, Storage* storage, HSSECTION section, const char* key)
{
    return CStorageSerialize::SerializeSTL_T(field, storage, section, key);
}
template <class S>
bool LoadValue(TextList& field, S* source, typename S::HSSECTION section, const char* key)
{
    return CStorageSerialize::LoadTextList(field, source, section, key);
}
// A list of element records read back (defined with the field operations);
// and the list whose type byte is at the cursor of a packed view's walk
// indexing the section that holds it, read the same way
// (CPackedView::EntryReader).
template <class T, class S>
bool LoadElementList(std::vector<T>& list, S* source, typename S::HSSECTION section, const char* key);
template <class T>
bool LoadElementListAt(std::vector<T>& list, StorageNamed::InMemStorageSpace::CPackedView* view,
                       StorageNamed::InMemStorageSpace::running_ptr& cursor);

template <class T, class S>
bool LoadValue(std::vector<T>& field, S* source, typename S::HSSECTION section, const char* key)
{
    if constexpr (std::is_arithmetic_v<T>)
    {
        return CStorageSerialize::LoadNumberList(field, source, section, key);
    }
    else
    {
        return LoadElementList(field, source, section, key);
    }
}

// The writer packs a record straight into the payload, in the very bytes that
// storing its fields into a storage and packing that would give, without
// building the storage: a list of 100,000 texts would otherwise cost four
// small allocations per text and a second copy of every byte. Each kind says
// whether a field writes an entry, the entry's packed size after its name,
// and writes it; a record is a section of its writing fields in name order.
// Where a payload packed window by window goes, its bytes in order: the
// reply of a command written straight into the alert it is sent in.
class PayloadSink
{
public:
    virtual void Take(const unsigned char* bytes, std::size_t length) = 0;

protected:
    ~PayloadSink() = default;
};

namespace Packed
{

namespace fmt = StorageNamed::InMemStorageSpace::PayloadFormat;
using StorageNamed::InMemStorageSpace::running_ptr;

// The end of the payload the writer appends to. The payload is reserved for
// the whole packed size first, so appending never reallocates, and every
// field is written in place. Writing starts at the payload's first byte,
// over the bytes it already holds (a request refilled with its reply, the
// payload of the command before): those are written over without being
// cleared first. A vector cannot be lengthened without zeroing what it
// gains, so past them it is lengthened a slice at a time, the zeroed slice
// still in cache for the writes that follow, and cut back to what was
// written at the end; a large write goes in at once, with nothing zeroed.
class Appender
{
public:
    explicit Appender(std::vector<unsigned char>& out) noexcept : vec(&out), base(out.data()), limit(out.size()) {}
    // Packs through a window, all of whose bytes are ready: each time it is
    // full its bytes go to the sink and it is written again from its start,
    // so a payload of any size is packed in a few cache-sized windows and
    // never held whole.
    Appender(std::vector<unsigned char>& window, PayloadSink& sink) noexcept
        : vec(&window), base(window.data()), limit(window.size()), sink(&sink)
    {
    }
    // Packs into size bytes made ready where the payload goes (the reply's
    // place in the alert it is sent in), every byte written once; a payload
    // larger than that throws std::length_error.
    Appender(unsigned char* bytes, std::size_t size) noexcept : base(bytes), limit(size) {}
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    // Runs once per slice of every entry: the common case is inline.
    void write(const void* bytes, std::size_t length)
    {
        if (length <= limit - used)
        {
            std::memcpy(base + used, bytes, length);
            used += length;
            return;
        }
        Append(bytes, length);
    }
    // Room for n bytes at the end, to be filled and then taken with
    // Commit(n); null when n is a slice or more, or more than is left of
    // the bytes made ready.
    unsigned char* Room(std::size_t n)
    {
        if (n > limit - used)
        {
            if (sink != nullptr)
            {
                Drain();
                return n <= limit ? base : nullptr;
            }
            if (vec == nullptr || n >= kSlice)
            {
                return nullptr;
            }
            Lengthen(n);
        }
        return base + used;
    }
    void Commit(std::size_t n) noexcept { used += n; }
    // Where the next byte goes and how many bytes are ready from there: a
    // run of small entries is written straight into them and then taken
    // with Commit, what does not fit going through write or Room.
    unsigned char* At() const noexcept { return base + used; }
    std::size_t Left() const noexcept { return limit - used; }
    // Cuts the payload back to the bytes written, or hands the window's last
    // bytes to the sink; called once the packing is done.
    void Flush()
    {
        if (sink != nullptr)
        {
            Drain();
            return;
        }
        if (vec != nullptr)
        {
            vec->resize(used);
        }
    }
    // The bytes written so far (into the window: since its last drain).
    std::size_t Written() const noexcept { return used; }

    // The window of a sink's packing.
    static constexpr std::size_t kSlice = 64 << 10;

private:
    void Drain()
    {
        if (used != 0)
        {
            sink->Take(base, used);
            used = 0;
        }
    }
    // A write past the end of the slice.
    void Append(const void* bytes, std::size_t length)
    {
        if (sink != nullptr)
        {
            Drain();
            if (length > limit)
            {
                sink->Take(static_cast<const unsigned char*>(bytes), length);
                return;
            }
            std::memcpy(base, bytes, length);
            used = length;
            return;
        }
        if (vec == nullptr)
        {
            throw std::length_error("the packed payload is larger than its size");
        }
        if (length >= kSlice)
        {
            const auto* first = static_cast<const unsigned char*>(bytes);
            vec->resize(used);
            vec->insert(vec->end(), first, first + length);
            used += length;
            Refresh();
            return;
        }
        Lengthen(length);
        std::memcpy(base + used, bytes, length);
        used += length;
    }
    // Another slice, or less when the reserve ends first; a payload reserved
    // too small for n more bytes grows as a vector does.
    void Lengthen(std::size_t n)
    {
        const std::size_t wanted = used + std::max(n, kSlice);
        vec->resize(vec->capacity() >= used + n ? std::min(wanted, vec->capacity()) : wanted);
        Refresh();
    }
    void Refresh() noexcept
    {
        base = vec->data();
        limit = vec->size();
    }

    // The vector packed into, or the window; none for bytes made ready.
    std::vector<unsigned char>* vec = nullptr;
    unsigned char* base;
    std::size_t limit;
    std::size_t used = 0;
    PayloadSink* sink = nullptr;
};

inline std::size_t Compact(std::uint64_t value) noexcept
{
    return StorageNamed::InMemStorageSpace::GetUnsignedCompactSize(value);
}
inline void PutCompact(Appender& cursor, std::uint64_t value)
{
    unsigned char bytes[8];
    running_ptr encoded(bytes, sizeof bytes);
    cursor.write(bytes, StorageNamed::InMemStorageSpace::PutUnsignedCompact(encoded, value));
}
inline void PutByte(Appender& cursor, std::uint8_t byte)
{
    cursor.write(&byte, 1);
}

// A value entry: type, kind, length, bytes.
inline std::size_t ValueSize(std::size_t length) noexcept
{
    return 2 + Compact(length) + length;
}
inline void PutValue(Appender& cursor, std::uint8_t kind, const void* bytes, std::size_t length)
{
    PutByte(cursor, fmt::kTypeValue);
    PutByte(cursor, kind);
    PutCompact(cursor, length);
    cursor.write(bytes, length);
}

// A text: its bytes and one NUL.
inline std::size_t EntrySize(const std::string& text) noexcept
{
    return ValueSize(text.size() + 1);
}
inline void PutEntry(Appender& cursor, const std::string& text)
{
    PutValue(cursor, fmt::kKindText, text.c_str(), text.size() + 1);
}

template <class T>
requires std::is_arithmetic_v<T> std::size_t EntrySize(const T&)
noexcept
{
    return ValueSize(sizeof(T));
}
template <class T>
requires std::is_arithmetic_v<T>
void PutEntry(Appender& cursor, const T& number)
{
    const auto bytes = StorageNamed::InMemStorageSpace::ToLittleEndian(number);
    PutValue(cursor, fmt::kKindNative, bytes.data(), bytes.size());
}

// A number list: a values array of kind 1; a text list or a list of element
// records: a sections array.
template <class T>
std::size_t EntrySize(const std::vector<T>& list);
template <class T>
void PutEntry(Appender& cursor, const std::vector<T>& list);

// The section of one element of a text list: its text under one key.
inline constexpr std::size_t kTextItemKeySize = sizeof fmt::kTextListItemKey;
inline std::size_t SectionSize(const std::string& text) noexcept
{
    return 2 + kTextItemKeySize + EntrySize(text);
}
// Section type, a count of one, the key, value type and kind: the same
// bytes before the length of every element.
struct TextItemHead
{
    unsigned char bytes[4 + kTextItemKeySize];
    constexpr TextItemHead() : bytes{}
    {
        bytes[0] = fmt::kTypeSection;
        bytes[1] = 1u << fmt::kCompactShift | fmt::kCompactTag1;
        for (std::size_t i = 0; i < kTextItemKeySize; ++i)
        {
            bytes[2 + i] = static_cast<unsigned char>(fmt::kTextListItemKey[i]);
        }
        bytes[2 + kTextItemKeySize] = fmt::kTypeValue;
        bytes[3 + kTextItemKeySize] = fmt::kKindText;
    }
};
inline constexpr TextItemHead kTextItemHead{};

// The element of a text of textSize bytes at text, a NUL after them.
inline void PutTextSection(Appender& cursor, const char* text, std::size_t textSize)
{
    // A list of many short texts is written element by element straight into
    // the payload.
    const std::size_t length = textSize + 1;
    const std::size_t width = Compact(length);
    const std::size_t size = sizeof kTextItemHead.bytes + width + length;
    if (unsigned char* at = cursor.Room(size))
    {
        std::memcpy(at, kTextItemHead.bytes, sizeof kTextItemHead.bytes);
        unsigned char* const lengthAt = at + sizeof kTextItemHead.bytes;
        unsigned char* const textAt = lengthAt + width;
        if (width == 1)
        {
            lengthAt[0] = static_cast<unsigned char>(length << fmt::kCompactShift | fmt::kCompactTag1);
        }
        else
        {
            running_ptr lengthCursor(lengthAt, width);
            StorageNamed::InMemStorageSpace::PutUnsignedCompact(lengthCursor, length);
        }
        // Codes and names, the most of every list, are short: two
        // overlapping moves copy them (their NUL included) without a call.
        if (length >= 8 && length <= 16)
        {
            std::memcpy(textAt, text, 8);
            std::memcpy(textAt + length - 8, text + length - 8, 8);
        }
        else
        {
            std::memcpy(textAt, text, length);
        }
        cursor.Commit(size);
        return;
    }
    cursor.write(kTextItemHead.bytes, sizeof kTextItemHead.bytes);
    PutCompact(cursor, length);
    cursor.write(text, length);
}

// The packed size of a text list's elements: the head of each, its
// length's bytes and its text and NUL, told from the ends of its texts.
inline std::size_t TextSectionsSize(const TextList& list) noexcept
{
    std::size_t size = list.size() * (2 + kTextItemKeySize + 2) + list.TextBytes();
    if (list.Longest() + 1 <= fmt::kCompactMax1)
    {
        // Codes and names: every length in one byte.
        return size + list.size();
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const std::size_t end = list.EndOf(i);
        size += Compact(end - start);
        start = end;
    }
    return size;
}

// The elements of a text list, each as PutSection writes it. A list of
// many short texts is written in runs straight into the bytes ready, one
// check of room per text: the head of each element with its one-byte
// length is one constant of 16 bytes but for that length.
inline void PutTextSections(Appender& cursor, const TextList& list)
{
    static_assert(sizeof kTextItemHead.bytes == 15, "the head and a one-byte length make 16 bytes");
    unsigned char head[16] = {};
    std::memcpy(head, kTextItemHead.bytes, sizeof kTextItemHead.bytes);
    // Taken once: the writes below may alias anything.
    const std::uint32_t* const ends = list.EndsData();
    const char* const bytes = list.BytesData();
    std::size_t item = 0;
    const std::size_t end = list.size();
    while (item != end)
    {
        unsigned char* const first = cursor.At();
        unsigned char* at = first;
        std::size_t left = cursor.Left();
        for (; item != end; ++item)
        {
            const std::size_t start = item == 0 ? 0 : ends[item - 1];
            const std::size_t length = ends[item] - start;
            const char* const text = bytes + start;
            if (length > fmt::kCompactMax1 || left < 16 + length)
            {
                break;
            }
            std::memcpy(at, head, 16);
            at[15] = static_cast<unsigned char>(length << fmt::kCompactShift | fmt::kCompactTag1);
            // Codes and names, the most of every list, are short: two
            // overlapping moves copy them (their NUL included) without a
            // call.
            if (length >= 8 && length <= 16)
            {
                std::memcpy(at + 16, text, 8);
                std::memcpy(at + 16 + length - 8, text + length - 8, 8);
            }
            else
            {
                std::memcpy(at + 16, text, length);
            }
            at += 16 + length;
            left -= 16 + length;
        }
        cursor.Commit(static_cast<std::size_t>(at - first));
        if (item != end)
        {
            // A long text, or the end of the bytes ready: written as any.
            const TextList::Text text = list[item];
            PutTextSection(cursor, text.data(), text.size());
            ++item;
        }
    }
}

// A text list: a sections array of its texts.
inline std::size_t EntrySize(const TextList& list) noexcept
{
    return 1 + Compact(list.size()) + TextSectionsSize(list);
}
inline void PutEntry(Appender& cursor, const TextList& list)
{
    PutByte(cursor, fmt::kTypeSectionsArray);
    PutCompact(cursor, list.size());
    PutTextSections(cursor, list);
}
inline bool Writes(const TextList& list) noexcept
{
    return !list.empty();
}
// A record: a section of the fields that write an entry, in name order.
template <class R>
std::size_t SectionSize(const R& record);
template <class R>
void PutSection(Appender& cursor, const R& record);

template <class T>
std::size_t EntrySize(const std::vector<T>& list)
{
    std::size_t size = 1 + Compact(list.size());
    if constexpr (std::is_arithmetic_v<T>)
    {
        return size + 1 + list.size() * (Compact(sizeof(T)) + sizeof(T));
    }
    else
    {
        for (const T& item : list)
        {
            size += SectionSize(item);
        }
        return size;
    }
}

template <class T>
void PutEntry(Appender& cursor, const std::vector<T>& list)
{
    if constexpr (std::is_arithmetic_v<T>)
    {
        PutByte(cursor, fmt::kTypeValuesArray);
        PutByte(cursor, fmt::kKindNative);
        PutCompact(cursor, list.size());
        for (const T& number : list)
        {
            const auto bytes = StorageNamed::InMemStorageSpace::ToLittleEndian(number);
            PutCompact(cursor, bytes.size());
            cursor.write(bytes.data(), bytes.size());
        }
    }
    else
    {
        PutByte(cursor, fmt::kTypeSectionsArray);
        PutCompact(cursor, list.size());
        for (const T& item : list)
        {
            PutSection(cursor, item);
        }
    }
}

// Lists write no entry when empty; every other field always writes one.
template <class T>
bool Writes(const std::vector<T>& list) noexcept
{
    return !list.empty();
}
template <class M>
bool Writes(const M&) noexcept
{
    return true;
}

// What a record packs to, told without reading the texts of its text
// lists: at least least bytes, and likely bytes when every text of those
// lists is of the short kind (codes and names, which the string keeps in
// itself) and so no longer than kShortText. A list of 1,000,000 codes is
// then sized from its count, not from a pass over its texts ahead of the
// pass that writes them. A record without text lists is sized exactly.
struct SizeRange
{
    std::size_t least = 0;
    std::size_t likely = 0;

    SizeRange& operator+=(const SizeRange& more) noexcept
    {
        least += more.least;
        likely += more.likely;
        return *this;
    }
    SizeRange& operator+=(std::size_t exact) noexcept
    {
        least += exact;
        likely += exact;
        return *this;
    }
};
inline constexpr std::size_t kShortText = 15;

template <class R>
SizeRange SectionRange(const R& record);

// A field's entry after its name.
template <class M>
SizeRange EntryRange(const M& field)
{
    return SizeRange{} += EntrySize(field);
}
// A text list is sized exactly: the ends of its texts tell their lengths.
inline SizeRange EntryRange(const TextList& list) noexcept
{
    return SizeRange{} += EntrySize(list);
}
template <class T>
SizeRange EntryRange(const std::vector<T>& list)
{
    if constexpr (std::is_arithmetic_v<T>)
    {
        return SizeRange{} += EntrySize(list);
    }
    else
    {
        SizeRange range;
        range += 1 + Compact(list.size());
        for (const T& item : list)
        {
            range += SectionRange(item);
        }
        return range;
    }
}

} // namespace Packed

// A field kind: its member type, the element record of a list (else void),
// and its store and load.
template <class M, FieldKind K, class E = void>
struct FieldOf
{
    using Member = M;
    using Element = E;
    static constexpr FieldKind kKind = K;
    static bool Store(const Member& field, Storage* storage, HSSECTION section, const char* key)
    {
        return StoreValue(field, storage, section, key);
    }
    template <class S>
    static bool Load(Member& field, S* source, typename S::HSSECTION section, const char* key)
    {
        return LoadValue(field, source, section, key);
    }
    static bool Writes(const Member& field) noexcept { return Packed::Writes(field); }
    static std::size_t EntrySize(const Member& field) { return Packed::EntrySize(field); }
    static Packed::SizeRange EntryRange(const Member& field) { return Packed::EntryRange(field); }
    static void PutEntry(Packed::Appender& cursor, const Member& field) { Packed::PutEntry(cursor, field); }
};

using KindText = FieldOf<std::string, FieldKind::Text>;
using KindInt = FieldOf<int, FieldKind::Int>;
using KindInt64 = FieldOf<long long, FieldKind::Int64>;
using KindChar = FieldOf<char, FieldKind::Char>;
using KindBool = FieldOf<bool, FieldKind::Bool>;
using KindDouble = FieldOf<double, FieldKind::Double>;
using KindTextList = FieldOf<TextList, FieldKind::TextList>;
using KindIntList = FieldOf<std::vector<int>, FieldKind::IntList>;
using KindDoubleList = FieldOf<std::vector<double>, FieldKind::DoubleList>;
template <class E>
using KindList = FieldOf<std::vector<E>, FieldKind::RecordList, E>;

// One nested record in a section of its own. A key that holds no section
// leaves every field of the nested record as it was.
template <class E>
struct KindSection
{
    using Member = E;
    using Element = E;
    static constexpr FieldKind kKind = FieldKind::Section;
    static bool Store(const Member& field, Storage* storage, HSSECTION section, const char* key)
    {
        HSSECTION nested = storage != nullptr ? storage->OpenSection(key, section, true) : nullptr;
        // Storing reads the record only; SerializeMap serves both ways.
        return nested != nullptr && const_cast<Member&>(field).SerializeMap(storage, nested, true);
    }
    template <class S>
    static bool Load(Member& field, S* source, typename S::HSSECTION section, const char* key)
    {
        return source != nullptr && source->VisitSection(section, key,
                                                         [&](typename S::HSSECTION nested)
                                                         { return field.SerializeMap(source, nested, false); });
    }
    // The section is made even when no field of the record writes an entry.
    static bool Writes(const Member&) noexcept { return true; }
    static std::size_t EntrySize(const Member& field) { return Packed::SectionSize(field); }
    static Packed::SizeRange EntryRange(const Member& field) { return Packed::SectionRange(field); }
    static void PutEntry(Packed::Appender& cursor, const Member& field) { Packed::PutSection(cursor, field); }
};

// ---- the layout: what the reader and writer know of a record's type

using View = StorageNamed::InMemStorageSpace::CPackedView;

struct RecordLayout;
template <class R>
const RecordLayout& LayoutOf();

// A field kind's store, loads and packing, over a field reached by address.
// There is one per kind (and element record), not one per record: the
// engine below works through them on any record, so a record's own code is
// no more than its layout.
struct FieldOps
{
    FieldKind kind;
    // The element record of a list or section field, else null.
    const char* element;
    bool (*store)(const void* field, Storage* storage, HSSECTION section, const char* key);
    bool (*loadStorage)(void* field, Storage* storage, HSSECTION section, const char* key);
    bool (*loadView)(void* field, View* view, View::HSSECTION section, const char* key);
    // A list field's load from the array at the cursor of the view's walk
    // indexing its section (CPackedView::EntryReader); null for every
    // other kind.
    bool (*loadViewAt)(void* field, View* view, StorageNamed::InMemStorageSpace::running_ptr& cursor);
    bool (*writes)(const void* field);
    std::size_t (*entrySize)(const void* field);
    Packed::SizeRange (*entryRange)(const void* field);
    void (*putEntry)(Packed::Appender& cursor, const void* field);
    // The element records of a list field (one for a section field), for
    // readers of a record that walk its fields by their slots (the change
    // log's lines): their number, one by place, and their layout. Null for
    // every other kind.
    std::size_t (*elements)(const void* field);
    const void* (*elementAt)(const void* field, std::size_t index);
    const RecordLayout& (*elementLayout)();
    // Gives the working element's field to the element kept in a list being
    // read: a list field trades places with the kept one (the next
    // element's load gives every list its whole content in any case),
    // every other field is copied, because a key the next section lacks
    // keeps the value it had.
    void (*handOver)(void* to, void* from);
    // The field copied over from another of its kind: a record started over
    // takes a nested section's whole start value this way, lists and all.
    void (*assign)(void* to, const void* from);
};

template <class Kind>
constexpr const char* ElementName() noexcept
{
    if constexpr (std::is_void_v<typename Kind::Element>)
    {
        return nullptr;
    }
    else
    {
        return Kind::Element::kName;
    }
}

template <class Kind>
constexpr auto ElementsOf() noexcept -> std::size_t (*)(const void*)
{
    if constexpr (Kind::kKind == FieldKind::RecordList)
        return [](const void* field) { return static_cast<const typename Kind::Member*>(field)->size(); };
    else if constexpr (Kind::kKind == FieldKind::Section)
        return [](const void*) -> std::size_t { return 1; };
    else
        return nullptr;
}
template <class Kind>
constexpr auto ElementAtOf() noexcept -> const void* (*)(const void*, std::size_t)
{
    if constexpr (Kind::kKind == FieldKind::RecordList)
        return [](const void* field, std::size_t index) -> const void*
        { return &(*static_cast<const typename Kind::Member*>(field))[index]; };
    else if constexpr (Kind::kKind == FieldKind::Section)
        return [](const void* field, std::size_t) { return field; };
    else
        return nullptr;
}
template <class Kind>
constexpr auto ElementLayoutOf() noexcept -> const RecordLayout& (*)()
{
    if constexpr (std::is_void_v<typename Kind::Element>)
        return nullptr;
    else
        return []() -> const RecordLayout& { return LayoutOf<typename Kind::Element>(); };
}

template <class Kind>
constexpr auto LoadViewAtOf() noexcept -> bool (*)(void*, View*, StorageNamed::InMemStorageSpace::running_ptr&)
{
    using Member = typename Kind::Member;
    if constexpr (Kind::kKind == FieldKind::TextList)
        return [](void* field, View* view, StorageNamed::InMemStorageSpace::running_ptr& cursor)
        { return CStorageSerialize::LoadTextListAt(*static_cast<Member*>(field), view, cursor); };
    else if constexpr (Kind::kKind == FieldKind::RecordList && requires { Kind::Element::kFieldCount; })
        return [](void* field, View* view, StorageNamed::InMemStorageSpace::running_ptr& cursor)
        { return LoadElementListAt(*static_cast<Member*>(field), view, cursor); };
    else
        return nullptr;
}

template <class Kind>
constexpr auto HandOverOf() noexcept -> void (*)(void*, void*)
{
    using Member = typename Kind::Member;
    if constexpr (Kind::kKind == FieldKind::TextList || Kind::kKind == FieldKind::IntList ||
                  Kind::kKind == FieldKind::DoubleList || Kind::kKind == FieldKind::RecordList)
        return [](void* to, void* from)
        {
            // The lists trade places: the working element goes on reading
            // into the storage the kept one had, its texts written over
            // where they stand rather than made anew.
            static_cast<Member*>(to)->swap(*static_cast<Member*>(from));
        };
    else
        return [](void* to, void* from) { *static_cast<Member*>(to) = *static_cast<const Member*>(from); };
}

template <class Kind>
inline constexpr FieldOps kFieldOps = {
    Kind::kKind,
    ElementName<Kind>(),
    [](const void* field, Storage* storage, HSSECTION section, const char* key)
    { return Kind::Store(*static_cast<const typename Kind::Member*>(field), storage, section, key); },
    [](void* field, Storage* storage, HSSECTION section, const char* key)
    { return Kind::Load(*static_cast<typename Kind::Member*>(field), storage, section, key); },
    [](void* field, View* view, View::HSSECTION section, const char* key)
    { return Kind::Load(*static_cast<typename Kind::Member*>(field), view, section, key); },
    LoadViewAtOf<Kind>(),
    [](const void* field) { return Kind::Writes(*static_cast<const typename Kind::Member*>(field)); },
    [](const void* field) { return Kind::EntrySize(*static_cast<const typename Kind::Member*>(field)); },
    [](const void* field) { return Kind::EntryRange(*static_cast<const typename Kind::Member*>(field)); },
    [](Packed::Appender& cursor, const void* field)
    { Kind::PutEntry(cursor, *static_cast<const typename Kind::Member*>(field)); },
    ElementsOf<Kind>(),
    ElementAtOf<Kind>(),
    ElementLayoutOf<Kind>(),
    HandOverOf<Kind>(),
    [](void* to, const void* from)
    { *static_cast<typename Kind::Member*>(to) = *static_cast<const typename Kind::Member*>(from); },
};

struct FieldSlot
{
    const char* key;
    // The field's place in the record, in bytes.
    std::size_t offset;
    const FieldOps* ops;
};

// A record's fields in row order, and their numbers in the storage's name
// order: bytes compared as unsigned values, a proper prefix first.
struct RecordLayout
{
    explicit RecordLayout(std::span<const FieldSlot> slots);

    std::span<const FieldSlot> fields;
    std::vector<int> byName;
};

// The slots of R's fields in row order, made while compiling: a record adds
// data, not code, to the engine.
template <class R, int... I>
constexpr std::array<FieldSlot, sizeof...(I)> SlotsOf(std::integer_sequence<int, I...>)
{
    return {R::DLSlot(std::integral_constant<int, I + 1>{})...};
}
template <class R>
inline constexpr std::array<FieldSlot, R::kFieldCount> kFieldSlots =
    SlotsOf<R>(std::make_integer_sequence<int, R::kFieldCount>{});

template <class R>
const RecordLayout& LayoutOf()
{
    // The fields are found by their offsets.
    static_assert(std::is_standard_layout_v<R>, "a record is a plain struct of its fields");
    static const RecordLayout layout(kFieldSlots<R>);
    return layout;
}

// The list fields of a record read while the view's walk indexing a
// section of it passes their entries: the root in the first walk, an
// element of a list while it is indexed. A list of 1,000,000 codes, or of
// 10,000 classes of 100 codes, is then checked and read in one pass over
// its bytes, not checked in one and read in a second, each a trip through
// memory when the payload does not fit in cache. What a field holds
// afterwards is what its last read gave.
class ListReads final : public View::EntryReader
{
public:
    ListReads(void* record, const RecordLayout& layout) noexcept : record(record), layout(layout) {}

    bool Read(View& view, std::string_view name, std::uint8_t type,
              StorageNamed::InMemStorageSpace::running_ptr& cursor) override;
    // Whether the field at that place holds the reading of the entry the
    // loads find for it in the section: its last read was of that entry.
    // Otherwise (a later entry of its name, or the entry not kept because
    // the bytes broke in it) the field is to be loaded as usual.
    bool Holds(const View& view, View::HSSECTION section, std::size_t index) const;
    // Forgets the reads, for the next section.
    void Clear() noexcept { reads.clear(); }

private:
    struct Done
    {
        std::size_t field;
        // The type byte of the entry read.
        const unsigned char* at;
    };
    void* record;
    const RecordLayout& layout;
    std::vector<Done> reads;
};

// Every field the reads do not hold loaded from the section.
void LoadFields(void* record, const RecordLayout& layout, View* view, View::HSSECTION section, const ListReads& reads);

// A list of element records read through visit(onCount, onElement, reads),
// which walks its array: VisitSections, or VisitSectionsAt for a view's
// walk; over a view the lists of each element are read as it is indexed.
template <class T, class S, class Visit>
bool ReadElementList(std::vector<T>& list, S* source, Visit&& visit)
{
    // One working element, at its start values first, is loaded from each
    // section in turn and handed to an element of the list: its lists are
    // moved, not copied, so a list of 10,000 classes of 100 codes copies no
    // code a second time. Every field is handed over, so the elements a list
    // already holds (the record of the command before) are taken again,
    // their lists' storage with them, and the rest are dropped at the end.
    const RecordLayout& layout = LayoutOf<T>();
    T working{};
    std::size_t read = 0;
    auto keep = [&]()
    {
        T& kept = read < list.size() ? list[read] : list.emplace_back();
        ++read;
        for (const FieldSlot& slot : layout.fields)
        {
            slot.ops->handOver(reinterpret_cast<unsigned char*>(&kept) + slot.offset,
                               reinterpret_cast<unsigned char*>(&working) + slot.offset);
        }
    };
    auto onCount = [&list](std::size_t count) { list.reserve(count); };
    bool any = false;
    if constexpr (std::is_same_v<S, View>)
    {
        ListReads lists(&working, layout);
        any = visit(
            onCount,
            [&](View::HSSECTION element)
            {
                LoadFields(&working, layout, source, element, lists);
                lists.Clear();
                keep();
            },
            &lists);
    }
    else
    {
        any = visit(
            onCount,
            [&](typename S::HSSECTION element)
            {
                working.SerializeMap(source, element, false);
                keep();
            },
            nullptr);
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(read), list.end());
    return any;
}

template <class T, class S>
bool LoadElementList(std::vector<T>& list, S* source, typename S::HSSECTION section, const char* key)
{
    if constexpr (!requires { T::kFieldCount; })
    {
        return CStorageSerialize::LoadRecordList(list, source, section, key);
    }
    else
    {
        if (source == nullptr)
        {
            list.clear();
            return false;
        }
        return ReadElementList(list, source,
                               [source, section, key](auto&& onCount, auto&& onElement, ListReads* reads)
                               {
                                   if constexpr (std::is_same_v<S, View>)
                                       return source->VisitSections(section, key, onCount, onElement, reads);
                                   else
                                       return source->VisitSections(section, key, onCount, onElement);
                               });
    }
}

template <class T>
bool LoadElementListAt(std::vector<T>& list, StorageNamed::InMemStorageSpace::CPackedView* view,
                       StorageNamed::InMemStorageSpace::running_ptr& cursor)
{
    return ReadElementList(list, view,
                           [view, &cursor](auto&& onCount, auto&& onElement, ListReads* reads)
                           { return view->VisitSectionsAt(cursor, onCount, onElement, reads); });
}

// ---- the engine over a layout (RecordEngine.cpp)

// Every field stored into, or loaded from, one section; the OR of the
// fields' flags. A packed view is read only: storing into one stores
// nothing.
bool SerializeFields(void* record, const RecordLayout& layout, Storage* storage, HSSECTION section, bool store);
bool SerializeFields(void* record, const RecordLayout& layout, View* view, View::HSSECTION section, bool store);
// Every field loaded from the root of the payload, read in place; true when
// the payload was a packed storage read whole.
bool ReadPayload(void* record, const RecordLayout& layout, const std::vector<unsigned char>& payload);
// The same over bytes received elsewhere (a request read where it came).
bool ReadPayload(void* record, const RecordLayout& layout, const unsigned char* bytes, std::size_t size);
// The payload replaced by the packed record (see Packed above); it changes
// only once packing has succeeded.
void WritePayload(const void* record, const RecordLayout& layout, std::vector<unsigned char>& payload);
// The packed record's size, and its bytes, exactly that many, handed to the
// sink in order: the bytes WritePayload makes.
std::size_t PayloadSize(const void* record, const RecordLayout& layout);
void PackPayload(const void* record, const RecordLayout& layout, PayloadSink& sink);
// Packs the record into the size bytes at out, size being PayloadSize;
// answers the bytes written. Throws std::length_error, the bytes at out
// written in part, when the record packs larger than that.
std::size_t PackPayload(const void* record, const RecordLayout& layout, unsigned char* out, std::size_t size);
// Every field of a record that was read before set back to the value it has
// in start, the record at its start values, as reading a request into a
// fresh record needs it; the storage of its texts and lists is kept. Lists
// of the record itself are left as they are: reading a request gives each
// its whole content, over the elements it holds. A nested section, which a
// request may not carry at all, takes its whole start value.
void Restart(void* record, const void* start, const RecordLayout& layout);

namespace Packed
{

// A record: a section of the fields that write an entry, in name order.
std::size_t SectionSize(const void* record, const RecordLayout& layout);
SizeRange SectionRange(const void* record, const RecordLayout& layout);
void PutSection(Appender& cursor, const void* record, const RecordLayout& layout);

template <class R>
std::size_t SectionSize(const R& record)
{
    return SectionSize(static_cast<const void*>(&record), LayoutOf<R>());
}

template <class R>
SizeRange SectionRange(const R& record)
{
    return SectionRange(static_cast<const void*>(&record), LayoutOf<R>());
}

template <class R>
void PutSection(Appender& cursor, const R& record)
{
    PutSection(cursor, static_cast<const void*>(&record), LayoutOf<R>());
}

} // namespace Packed

// ---- the typed face of the engine

template <class R, class S>
bool SerializeFields(R& record, S* source, typename S::HSSECTION section, bool store)
{
    return SerializeFields(static_cast<void*>(&record), LayoutOf<R>(), source, section, store);
}

// The reader: every field loaded from the root of the request payload.
template <class R>
bool ReadPayload(R& record, const std::vector<unsigned char>& payload)
{
    return ReadPayload(static_cast<void*>(&record), LayoutOf<R>(), payload);
}

template <class R>
bool ReadPayload(R& record, std::span<const unsigned char> payload)
{
    return ReadPayload(static_cast<void*>(&record), LayoutOf<R>(), payload.data(), payload.size());
}

// The writer: the payload replaced by the packed form of a storage holding
// every field at its root.
template <class R>
void WritePayload(const R& record, std::vector<unsigned char>& payload)
{
    WritePayload(static_cast<const void*>(&record), LayoutOf<R>(), payload);
}

// The record, read before, back at its start values for the next read
// (see Restart above).
template <class R>
void Restart(R& record)
{
    static const R start{};
    Restart(static_cast<void*>(&record), static_cast<const void*>(&start), LayoutOf<R>());
}

} // namespace DLRecords

// The request readers and reply writers of the dealer-library commands. They
// use no state; a record has a reader when its row is marked READ and a
// writer when it is marked WRITE. The command layer's CExecDealerAPI offers
// them under the same names to its handlers.
class CDealerAPIPayload
{
public:
    // Fills the fields the request carries; the payload stays as it was.
    // True when the payload was a packed storage read whole.
    template <class R>
    static bool LoadDataForMDeallibAPI(R& record, std::vector<unsigned char>& payload)
    {
        static_assert(R::kFlags & R::READ, "this record has no request reader");
        return DLRecords::ReadPayload(record, payload);
    }

    // Replaces the payload by the packed record; the record stays as it was.
    template <class R>
    static void StoreDataForMDealerAPI(R& record, std::vector<unsigned char>& payload)
    {
        static_assert(R::kFlags & R::WRITE, "this record has no reply writer");
        DLRecords::WritePayload(record, payload);
    }
};

// ---- the kinds of the definition files

#define DL_KIND_text(...) ::DLRecords::KindText
#define DL_KIND_int(...) ::DLRecords::KindInt
#define DL_KIND_int64(...) ::DLRecords::KindInt64
#define DL_KIND_char(...) ::DLRecords::KindChar
#define DL_KIND_bool(...) ::DLRecords::KindBool
#define DL_KIND_double(...) ::DLRecords::KindDouble
#define DL_KIND_text_list(...) ::DLRecords::KindTextList
#define DL_KIND_int_list(...) ::DLRecords::KindIntList
#define DL_KIND_double_list(...) ::DLRecords::KindDoubleList
#define DL_KIND_list(Element) ::DLRecords::KindList<Element>
#define DL_KIND_section(Element) ::DLRecords::KindSection<Element>

// ---- the record expansion: a plain struct whose members are its fields,
// with start values as member initialisers, and the slot of each field. Each
// field takes the next number of __COUNTER__, so the slots are found in row
// order without a second pass over the rows.

#define DL_RECORD_STRUCT(Name, flags)                                                                                  \
    struct Name                                                                                                        \
    {                                                                                                                  \
        using DLSelf = Name;                                                                                           \
        enum : unsigned                                                                                                \
        {                                                                                                              \
            ELEMENT = 0,                                                                                               \
            READ = 1,                                                                                                  \
            WRITE = 2                                                                                                  \
        };                                                                                                             \
        static constexpr unsigned kFlags = (flags);                                                                    \
        static constexpr const char* kName = #Name;                                                                    \
        static constexpr int kFieldBase = __COUNTER__;

#define DL_RECORD_MEMBER(Kind, name, init, number)                                                                     \
    Kind::Member name{init};                                                                                           \
    static constexpr ::DLRecords::FieldSlot DLSlot(std::integral_constant<int, (number)-kFieldBase>)                   \
    {                                                                                                                  \
        return {#name, offsetof(DLSelf, name), &::DLRecords::kFieldOps<Kind>};                                         \
    }

#define DL_RECORD_END                                                                                                  \
    static constexpr int kFieldCount = __COUNTER__ - kFieldBase - 1;                                                   \
    template <class S>                                                                                                 \
    bool SerializeMap(S* storage, typename S::HSSECTION section, bool store)                                           \
    {                                                                                                                  \
        return ::DLRecords::SerializeFields(*this, storage, section, store);                                           \
    }                                                                                                                  \
    friend bool operator==(const DLSelf&, const DLSelf&) = default;                                                    \
    }                                                                                                                  \
    ;
