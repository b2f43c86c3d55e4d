// Field serialisers: each stores one record field into a named storage under
// a key, or loads it back. The payload readers and writers of the command
// records are sequences of these calls, one per field.
//
// Every call takes the field, the storage, the section (null for the root)
// and the key. Every load has a twin (Load...) over any source the loaders
// read: the storage, or a packed view (PackedView.h) whose fields are read
// straight from the packed bytes by the same rules. A store returns true when it wrote its entry (an empty list
// writes nothing and returns true); a load of a single value returns true when
// a value was under the key. A null storage or key stores and loads nothing
// and returns false; a list load empties the list first in every case.
// A load never fails: a missing key, an entry of another type, a value of
// another kind byte or width leave the field as the rules below say.
#pragma once

#include "InMemStorage.h"
#include "LargePages.h"
#include "LittleEndian.h"
#include "MemoryAhead.h"
#include "PackedView.h"
#include "TextList.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A text as a list of texts is built from, or compared with; the lists
// themselves are TextLists.
using STL_string = std::string;

class CStorageSerialize
{
public:
    using Storage = StorageNamed::InMemStorageSpace::CInMemStorage;
    using HSSECTION = Storage::HSSECTION;

    // Text: a value of kind 2, the text's bytes and one NUL. Loaded from any
    // value whatever its kind: its bytes up to the first NUL, or all of them
    // when there is none.
    static bool SerializeStlStringAnsi(const std::string& value, Storage* storage, HSSECTION section, const char* key);
    static bool UnSerializeStlStringAnsi(std::string& value, Storage* storage, HSSECTION section, const char* key);

    // int, long long, char, bool, double: a value of kind 1, the number's
    // bytes little-endian. A load copies the first min(length, width) bytes of
    // the value over the field's low-order bytes; the rest keep their
    // contents, so a value without bytes changes nothing.
    template <class T>
    static bool SerializeNative(const T& value, Storage* storage, HSSECTION section, const char* key);
    template <class T>
    static bool UnSerializeNative(T& value, Storage* storage, HSSECTION section, const char* key);

    // Text list: a sections array, each element section holding its text
    // under "STL_string". An element section without it repeats the text
    // before it (an empty text first).
    static bool SerializeSTL_T(const TextList& list, Storage* storage, HSSECTION section, const char* key);
    static bool UnSerializeSTL_T(TextList& list, Storage* storage, HSSECTION section, const char* key);

    // List of element records: a sections array, each element section holding
    // the element's keys through its SerializeMap. One working element, at its
    // start values first, is loaded from each section in turn and copied in:
    // a key a section lacks keeps the value of the element before it.
    template <class T>
    static bool SerializeSTL_T(const std::vector<T>& list, Storage* storage, HSSECTION section, const char* key);
    template <class T>
    static bool UnSerializeSTL_T(std::vector<T>& list, Storage* storage, HSSECTION section, const char* key);

    // int or double list: a values array of kind 1, one element per number.
    // An element of another width repeats the number before it (0 first).
    template <class T>
    static bool SerializeSTL_Pod(const std::vector<T>& list, Storage* storage, HSSECTION section, const char* key);
    template <class T>
    static bool UnSerializeSTL_Pod(std::vector<T>& list, Storage* storage, HSSECTION section, const char* key);

    // The loads over a source: the storage or a packed view. Source is the
    // class whose HSSECTION names its sections; a null source loads nothing.
    template <class Source>
    static bool LoadText(std::string& value, Source* source, typename Source::HSSECTION section, const char* key);
    template <class T, class Source>
    static bool LoadNative(T& value, Source* source, typename Source::HSSECTION section, const char* key);
    template <class Source>
    static bool LoadTextList(TextList& list, Source* source, typename Source::HSSECTION section, const char* key);
    // The text list whose type byte is at the cursor of a packed view's
    // walk indexing the section that holds it (CPackedView::EntryReader),
    // read as LoadTextList reads the entry; the cursor moves past it.
    static bool LoadTextListAt(TextList& list, StorageNamed::InMemStorageSpace::CPackedView* view,
                               StorageNamed::InMemStorageSpace::running_ptr& cursor);
    template <class T, class Source>
    static bool LoadRecordList(std::vector<T>& list, Source* source, typename Source::HSSECTION section,
                               const char* key);
    template <class T, class Source>
    static bool LoadNumberList(std::vector<T>& list, Source* source, typename Source::HSSECTION section,
                               const char* key);

private:
    // The text a value holds: its bytes up to the first NUL, or all of them
    // when there is none.
    static std::string_view TextIn(const unsigned char* bytes, std::size_t length) noexcept;
    // Texts of up to this many bytes (their NUL counted) are read by
    // ShortTextSize, and those shorter are held in a string's own storage.
    static constexpr std::size_t kTextRoom = 16;
    // The size of TextIn(bytes, length) for a value of at most kTextRoom
    // bytes with kTextRoom bytes readable from bytes: all of them looked at
    // in two words, without a loop.
    static std::size_t ShortTextSize(const unsigned char* bytes, std::size_t length) noexcept;
    // The text written over a string of the record before, in the storage
    // it has when that is room enough: a list read again allocates nothing.
    static void AssignText(std::string& to, std::string_view text);
    // A text of a list appended: the list's end held by into.
    static void PutText(TextList::Filler& into, const unsigned char* bytes, std::size_t length, std::size_t room);
    // The same for a text of at most kTextRoom bytes, kTextRoom of them
    // readable, into the room at of kTextRoom + 1 bytes the filler answered.
    // With longest false the list's longest is left for the caller to raise.
    template <bool longest = true>
    static void PutShort(TextList::Filler& into, char* at, const unsigned char* bytes, std::size_t length);
    // How far ahead of the text it writes a run asks for the block's bytes.
    static constexpr std::size_t kBytesAhead = 512;
    static constexpr std::size_t kLine = 64;
    // The texts of a list as a walk hands them over one by one, or in runs
    // (Run) over which one filler holds the list's end.
    struct TextsInto
    {
        TextList& list;
        struct Texts
        {
            TextList::Filler into;
            __attribute__((always_inline)) void operator()(const unsigned char* bytes, std::size_t length,
                                                           std::size_t room)
            {
                PutText(into, bytes, length, room);
            }
            // Texts of one stated length of at most kTextRoom bytes, each
            // with kTextRoom bytes readable: Take appends one when the block
            // has room for it, without growing, and says whether it did.
            // The list's longest is raised to the stated length once when
            // they are done, as none of them is longer.
            class ShortRun
            {
            public:
                ShortRun(TextList::Filler& into, std::size_t length) noexcept : into(into), length(length) {}
                ShortRun(const ShortRun&) = delete;
                ShortRun& operator=(const ShortRun&) = delete;
                ~ShortRun()
                {
                    if (any)
                    {
                        into.Longer(length);
                    }
                }
                __attribute__((always_inline)) bool Take(const unsigned char* bytes)
                {
                    char* const at = into.Room(kTextRoom + 1);
                    if (at == nullptr)
                    {
                        return false;
                    }
                    PutShort<false>(into, at, bytes, length);
                    any = true;
                    return true;
                }

            private:
                TextList::Filler& into;
                const std::size_t length;
                bool any = false;
            };
            ShortRun Shorts(std::size_t length) noexcept { return ShortRun(into, length); }
        };
        Texts Run() const noexcept { return Texts{TextList::Filler(list)}; }
        void operator()(const unsigned char* bytes, std::size_t length, std::size_t room) const
        {
            TextList::Filler into(list);
            PutText(into, bytes, length, room);
        }
    };
    // A text list read from a packed view through visit(onCount, onText,
    // onElement), which walks its array: VisitTextElements or
    // VisitTextElementsAt.
    template <class Visit>
    static bool ReadTextList(TextList& list, StorageNamed::InMemStorageSpace::CPackedView* view, Visit&& visit);

    // A sections array under key with one element section per item, each
    // filled by storeOne(item, element section); and the walk back, one
    // working item loaded by loadOne(item, element section) from each
    // section and copied in.
    template <class List, class StoreOne>
    static bool StoreSections(const List& list, Storage* storage, HSSECTION section, const char* key,
                              StoreOne storeOne);
    template <class T, class Source, class LoadOne>
    static bool LoadSections(std::vector<T>& list, Source* source, typename Source::HSSECTION section, const char* key,
                             LoadOne loadOne);

    template <class T>
    static constexpr bool kNative = std::is_same_v<T, int> || std::is_same_v<T, long long> || std::is_same_v<T, char> ||
                                    std::is_same_v<T, bool> || std::is_same_v<T, double>;
};

template <class T>
bool CStorageSerialize::SerializeNative(const T& value, Storage* storage, HSSECTION section, const char* key)
{
    static_assert(kNative<T>, "a native field is an int, long long, char, bool or double");
    if (storage == nullptr || key == nullptr)
    {
        return false;
    }
    const auto bytes = StorageNamed::InMemStorageSpace::ToLittleEndian(value);
    const fake_mem_block block(bytes.data(), bytes.size());
    return storage->SetValue(key, &block, section, StorageNamed::InMemStorageSpace::PayloadFormat::kKindNative);
}

template <class T>
bool CStorageSerialize::UnSerializeNative(T& value, Storage* storage, HSSECTION section, const char* key)
{
    return LoadNative(value, storage, section, key);
}

template <class Source>
bool CStorageSerialize::LoadText(std::string& value, Source* source, typename Source::HSSECTION section,
                                 const char* key)
{
    const unsigned char* bytes = nullptr;
    std::size_t length = 0;
    if (source == nullptr || !source->FindValue(section, key, &bytes, &length))
    {
        return false;
    }
    value.assign(TextIn(bytes, length));
    return true;
}

inline std::string_view CStorageSerialize::TextIn(const unsigned char* bytes, std::size_t length) noexcept
{
    if (bytes == nullptr || length == 0)
    {
        return {};
    }
    // Writers end every text with a NUL; a value without one is taken whole.
    const unsigned char* nul = StorageNamed::InMemStorageSpace::FindNul(bytes, length);
    return {reinterpret_cast<const char*>(bytes), nul ? static_cast<std::size_t>(nul - bytes) : length};
}

__attribute__((always_inline)) inline std::size_t CStorageSerialize::ShortTextSize(const unsigned char* bytes,
                                                                                   std::size_t length) noexcept
{
    static_assert(kTextRoom == 16, "a short text is looked at in two words");
    constexpr std::uint64_t kLow = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, bytes, 8);
    std::memcpy(&second, bytes + 8, 8);
    if constexpr (std::endian::native == std::endian::big)
    {
        first = __builtin_bswap64(first);
        second = __builtin_bswap64(second);
    }
    // The lowest byte flagged in a word is its first zero byte.
    const std::uint64_t zeroFirst = (first - kLow) & ~first & kHigh;
    const std::uint64_t zeroSecond = (second - kLow) & ~second & kHigh;
    std::size_t nul = kTextRoom;
    if (zeroFirst != 0)
    {
        nul = static_cast<std::size_t>(std::countr_zero(zeroFirst)) / 8;
    }
    else if (zeroSecond != 0)
    {
        nul = 8 + static_cast<std::size_t>(std::countr_zero(zeroSecond)) / 8;
    }
    return std::min(nul, length);
}

__attribute__((always_inline)) inline void CStorageSerialize::AssignText(std::string& to, std::string_view text)
{
    const std::size_t n = text.size();
    if (n > to.capacity())
    {
        to.assign(text);
        return;
    }
    // Codes of a list read again mostly have the length they had.
    if (n != to.size())
    {
        to.resize(n);
    }
    char* const at = to.data();
    // Short texts, the most of every list, in two overlapping moves.
    if (n >= 8 && n <= 16)
    {
        std::memcpy(at, text.data(), 8);
        std::memcpy(at + n - 8, text.data() + n - 8, 8);
    }
    else if (n != 0)
    {
        std::memcpy(at, text.data(), n);
    }
}

template <class T, class Source>
bool CStorageSerialize::LoadNative(T& value, Source* source, typename Source::HSSECTION section, const char* key)
{
    static_assert(kNative<T>, "a native field is an int, long long, char, bool or double");
    const unsigned char* found = nullptr;
    std::size_t length = 0;
    if (source == nullptr || !source->FindValue(section, key, &found, &length))
    {
        return false;
    }
    if (found != nullptr && length > 0)
    {
        auto bytes = StorageNamed::InMemStorageSpace::ToLittleEndian(value);
        std::memcpy(bytes.data(), found, std::min(length, bytes.size()));
        value = StorageNamed::InMemStorageSpace::FromLittleEndian<T>(bytes);
    }
    return true;
}

template <class List, class StoreOne>
bool CStorageSerialize::StoreSections(const List& list, Storage* storage, HSSECTION section, const char* key,
                                      StoreOne storeOne)
{
    if (list.empty())
    {
        return true;
    }
    StorageNamed::InMemStorageSpace::CSSection* element = nullptr;
    auto* array = storage != nullptr && key != nullptr ? storage->InsertFirstSection(key, &element, section) : nullptr;
    if (array == nullptr)
    {
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (i > 0)
        {
            storage->InsertNextSection(array, &element);
        }
        storeOne(list[i], element);
    }
    return true;
}

template <class T, class Source, class LoadOne>
bool CStorageSerialize::LoadSections(std::vector<T>& list, Source* source, typename Source::HSSECTION section,
                                     const char* key, LoadOne loadOne)
{
    list.clear();
    if (source == nullptr)
    {
        return false;
    }
    T working{};
    return source->VisitSections(
        section, key, [&list](std::size_t count) { list.reserve(count); },
        [&](typename Source::HSSECTION element)
        {
            loadOne(working, element);
            list.push_back(working);
        });
}

template <class Source>
bool CStorageSerialize::LoadTextList(TextList& list, Source* source, typename Source::HSSECTION section,
                                     const char* key)
{
    if constexpr (std::is_same_v<Source, StorageNamed::InMemStorageSpace::CPackedView>)
    {
        if (source == nullptr)
        {
            list.clear();
            return false;
        }
        return ReadTextList(list, source,
                            [source, section, key](auto&& onCount, auto&& onText, auto&& onElement)
                            { return source->VisitTextElements(section, key, onCount, onText, onElement); });
    }
    else
    {
        list.clear();
        if (source == nullptr)
        {
            return false;
        }
        std::string working;
        return source->VisitSections(
            section, key, [&list](std::size_t count) { list.reserve(count); },
            [&](typename Source::HSSECTION element)
            {
                LoadText(working, source, element, StorageNamed::InMemStorageSpace::PayloadFormat::kTextListItemKey);
                list.push_back(working);
            });
    }
}

__attribute__((always_inline)) inline void CStorageSerialize::PutText(TextList::Filler& into,
                                                                      const unsigned char* bytes, std::size_t length,
                                                                      std::size_t room)
{
    // A short text with kTextRoom bytes readable from its start: one fixed
    // move into the block, its NUL set after the text.
    if (length <= kTextRoom && room >= kTextRoom)
    {
        if (char* at = into.Room(kTextRoom + 1))
        {
            // The block of the record before is in memory, not in cache:
            // the bytes a run writes soon are asked for now.
            StorageNamed::InMemStorageSpace::AskAheadToWrite(at, kBytesAhead);
            StorageNamed::InMemStorageSpace::AskAheadToWrite(into.NextEnd(), kBytesAhead / sizeof(std::uint32_t));
            PutShort(into, at, bytes, length);
            return;
        }
    }
    into.Append(TextIn(bytes, length));
}

template <bool longest>
__attribute__((always_inline)) inline void CStorageSerialize::PutShort(TextList::Filler& into, char* at,
                                                                       const unsigned char* bytes, std::size_t length)
{
#if defined(__SSE2__)
    // The text's bytes moved and looked at in one register: its first NUL,
    // or its stated end when that comes first.
    static_assert(kTextRoom == 16, "a short text fills one register");
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), text);
    const unsigned nuls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_setzero_si128())));
    into.template Appended<longest>(static_cast<std::size_t>(std::countr_zero(nuls | 1u << length)));
#else
    std::memcpy(at, bytes, kTextRoom);
    into.template Appended<longest>(ShortTextSize(bytes, length));
#endif
}

template <class Visit>
bool CStorageSerialize::ReadTextList(TextList& list, StorageNamed::InMemStorageSpace::CPackedView* view, Visit&& visit)
{
    // Read in place into the list's one block, every text after the one
    // before: the block of the record before (a request refilled) is
    // written over, so a list read again allocates nothing. Every element
    // adds a text, so the last one is always the last one read: an element
    // without its text repeats that.
    list.clear();
    const bool any = visit(
        [&list, view](std::size_t count)
        {
            // Room for codes and names, the most of every list, as they
            // come: a longer text grows the block. A list without a block
            // takes one cut with the other lists of the payload. A large
            // new block in large pages, as its texts are written into it
            // from the first.
            const void* const before = list.Block();
            list.reserve(count, count * kTextRoom + 1, view->ListBlocks());
            if (list.Block() != before)
            {
                StorageNamed::InMemStorageSpace::AdviseLargePages(list.Block(), list.BlockSize());
            }
            // The first ends and bytes, before a run asks ahead of itself,
            // asked for at once rather than missed one after another.
            const std::size_t ends = std::min(count * sizeof(std::uint32_t), kBytesAhead);
            for (std::size_t at = 0; at < ends; at += kLine)
            {
                __builtin_prefetch(reinterpret_cast<const char*>(list.EndsData()) + at, 1);
            }
            for (std::size_t at = 0; at < kBytesAhead; at += kLine)
            {
                __builtin_prefetch(list.BytesData() + at, 1);
            }
        },
        TextsInto{list},
        [&](StorageNamed::InMemStorageSpace::CPackedView::HSSECTION element)
        {
            std::string working = list.empty() ? std::string() : std::string(list.back());
            LoadText(working, view, element, StorageNamed::InMemStorageSpace::PayloadFormat::kTextListItemKey);
            list.push_back(working);
        });
    return any;
}

inline bool CStorageSerialize::LoadTextListAt(TextList& list, StorageNamed::InMemStorageSpace::CPackedView* view,
                                              StorageNamed::InMemStorageSpace::running_ptr& cursor)
{
    return ReadTextList(list, view,
                        [view, &cursor](auto&& onCount, auto&& onText, auto&& onElement)
                        { return view->VisitTextElementsAt(cursor, onCount, onText, onElement); });
}

template <class T, class Source>
bool CStorageSerialize::LoadRecordList(std::vector<T>& list, Source* source, typename Source::HSSECTION section,
                                       const char* key)
{
    return LoadSections(list, source, section, key,
                        [source](T& working, typename Source::HSSECTION element)
                        { working.SerializeMap(source, element, false); });
}

template <class T>
bool CStorageSerialize::SerializeSTL_T(const std::vector<T>& list, Storage* storage, HSSECTION section, const char* key)
{
    // Storing reads the element only; SerializeMap serves both ways.
    return StoreSections(list, storage, section, key,
                         [storage](const T& item, HSSECTION element)
                         { const_cast<T&>(item).SerializeMap(storage, element, true); });
}

template <class T>
bool CStorageSerialize::UnSerializeSTL_T(std::vector<T>& list, Storage* storage, HSSECTION section, const char* key)
{
    return LoadRecordList(list, storage, section, key);
}

template <class T>
bool CStorageSerialize::SerializeSTL_Pod(const std::vector<T>& list, Storage* storage, HSSECTION section,
                                         const char* key)
{
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, double>, "a number list holds ints or doubles");
    if (list.empty())
    {
        return true;
    }
    if (storage == nullptr || key == nullptr)
    {
        return false;
    }
    StorageNamed::InMemStorageSpace::CSValuesArray* array = nullptr;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const auto bytes = StorageNamed::InMemStorageSpace::ToLittleEndian(list[i]);
        const fake_mem_block block(bytes.data(), bytes.size());
        if (i == 0)
        {
            array = storage->InsertFirstValue(key, &block, section,
                                              StorageNamed::InMemStorageSpace::PayloadFormat::kKindNative);
            if (array == nullptr)
            {
                return false;
            }
        }
        else
        {
            storage->InsertNextValue(array, &block);
        }
    }
    return true;
}

template <class T>
bool CStorageSerialize::UnSerializeSTL_Pod(std::vector<T>& list, Storage* storage, HSSECTION section, const char* key)
{
    return LoadNumberList(list, storage, section, key);
}

template <class T, class Source>
bool CStorageSerialize::LoadNumberList(std::vector<T>& list, Source* source, typename Source::HSSECTION section,
                                       const char* key)
{
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, double>, "a number list holds ints or doubles");
    list.clear();
    if (source == nullptr)
    {
        return false;
    }
    // The working number's bytes: an element of exactly this width lands in
    // them, any other width leaves them as they were.
    auto bytes = StorageNamed::InMemStorageSpace::ToLittleEndian(T{});
    return source->VisitValues(
        section, key, [&list](std::size_t count) { list.reserve(count); },
        [&](const unsigned char* element, std::size_t length)
        {
            if (length == bytes.size())
            {
                std::memcpy(bytes.data(), element, length);
            }
            list.push_back(StorageNamed::InMemStorageSpace::FromLittleEndian<T>(bytes));
        });
}
