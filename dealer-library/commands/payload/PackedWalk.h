// The one parser of the packed form (see PayloadFormat.h): every rule of
// reading a packed entry lives here, and both readers run on it. The storage
// builds its tree through it; the packed view (PackedView.h) indexes the
// entries of a section in place through it. Each walk takes a cursor at the
// entry's type byte and calls back with what it finds; the caller decides
// what to keep.
//
// Damage rules, the same for every caller: a count the rest of the range
// cannot hold, an element that takes no byte, a length past the end, a name
// without its NUL, a missing kind byte and nesting past the deepest level
// mark the cursor broken and end the walk at once; an unknown type byte ends
// its section only (cut short), and the enclosing walk reads on from it. A
// section entry is kept only when the cursor is not broken after it.
#pragma once

#include "PayloadFormat.h"
#include "RunningPtr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace StorageNamed::InMemStorageSpace::PackedWalk
{

// One of the four entry type bytes.
inline bool IsEntryType(std::uint8_t type) noexcept
{
    return type >= PayloadFormat::kTypeSection && type <= PayloadFormat::kTypeValuesArray;
}

// Whether a buffer opens with the header the unpacker takes: at least the
// header and a root type byte, the magic, and a version up to this one.
inline bool AcceptsHeader(const unsigned char* bytes, std::size_t size) noexcept
{
    if (bytes == nullptr || size < PayloadFormat::kMinBufferSize)
    {
        return false;
    }
    auto word32 = [bytes](std::size_t at)
    {
        return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    return word32(0) == PayloadFormat::kMagicLow && word32(4) == PayloadFormat::kMagicHigh &&
           bytes[8] <= PayloadFormat::kVersion;
}

// Steps over the entry's type byte when it is the expected one.
inline bool TakeType(running_ptr& cursor, std::uint8_t expected) noexcept
{
    std::uint8_t type = 0;
    return !cursor.broken() && cursor.peek(&type) && type == expected && cursor.skip(1);
}

// Reads a count and checks that the rest of the range can hold that many
// elements of at least minSize bytes each; otherwise the buffer is damaged.
inline bool TakeCount(running_ptr& cursor, std::size_t minSize, std::uint64_t* count) noexcept
{
    if (PopUnsignedCompact(cursor, count) == 0 || *count > cursor.left() / minSize)
    {
        cursor.mark_broken();
        return false;
    }
    return true;
}

// Reads a length-prefixed block of bytes in place: where its bytes start and
// how many there are.
inline bool TakeBytes(running_ptr& cursor, const unsigned char** bytes, std::size_t* length) noexcept
{
    std::uint64_t stated = 0;
    if (PopUnsignedCompact(cursor, &stated) == 0 || stated > cursor.left())
    {
        cursor.mark_broken();
        return false;
    }
    *bytes = cursor.position();
    *length = static_cast<std::size_t>(stated);
    cursor.skip(*length);
    return true;
}

// A section: for each named entry of a known type, sink.Entry(name, type,
// cursor) reads the entry at the cursor, and sink.Keep(name) follows when the
// entry was read whole. The bytes consumed; 0 (cursor unmoved) when the type
// byte is not a section's.
template <class Sink>
std::size_t WalkSection(running_ptr& cursor, Sink& sink)
{
    const std::size_t begin = cursor.offset();
    std::uint8_t type = 0;
    if (cursor.broken() || !cursor.peek(&type) || type != PayloadFormat::kTypeSection || !cursor.enter())
    {
        return 0;
    }
    cursor.skip(1);
    std::uint64_t count = 0;
    if (TakeCount(cursor, PayloadFormat::kMinNamedEntrySize, &count))
    {
        for (std::uint64_t i = 0; i < count; ++i)
        {
            std::string_view name;
            std::uint8_t next = 0;
            if (UnPackNameEntry(name, cursor) == 0 || !cursor.peek(&next))
            {
                cursor.mark_broken();
                break;
            }
            if (!IsEntryType(next))
            {
                // The rest of this section is unreadable; the enclosing
                // section or array goes on from this byte.
                cursor.mark_cut_short();
                break;
            }
            sink.Entry(name, next, cursor);
            if (cursor.broken())
            {
                break;
            }
            sink.Keep(name);
        }
    }
    cursor.leave();
    return cursor.offset() - begin;
}

// The element of a text list as every writer packs it: a section of one
// entry, a value under "STL_string", its count in one byte. Such an element
// is read here in one step, the way WalkSection would read it, since lists
// of many short texts spend most of their time stepping through it. The
// bytes consumed, its value's bytes in *bytes and *length; 0 with the cursor
// unmoved for an element of any other shape (or one that does not fit),
// which the caller then walks as a section.
inline std::size_t TakeTextElement(running_ptr& cursor, const unsigned char** bytes, std::size_t* length) noexcept
{
    constexpr std::size_t kKey = sizeof PayloadFormat::kTextListItemKey;
    // Type and count of the section, the key with its NUL, type and kind of
    // the value.
    constexpr std::size_t kHead = 2 + kKey + 2;
    const unsigned char* at = cursor.position();
    if (cursor.broken() || cursor.left() < kHead + 1 || at[0] != PayloadFormat::kTypeSection ||
        at[1] != (1u << PayloadFormat::kCompactShift | PayloadFormat::kCompactTag1) ||
        std::memcmp(at + 2, PayloadFormat::kTextListItemKey, kKey) != 0 || at[2 + kKey] != PayloadFormat::kTypeValue)
    {
        return 0;
    }
    running_ptr rest = cursor;
    rest.skip(kHead);
    std::uint64_t stated = 0;
    if (PopUnsignedCompact(rest, &stated) == 0 || stated > rest.left())
    {
        return 0;
    }
    // The section is one level deeper, as in WalkSection.
    if (!cursor.enter())
    {
        return 0;
    }
    cursor.leave();
    const std::size_t used = rest.offset() - cursor.offset() + static_cast<std::size_t>(stated);
    *bytes = rest.position();
    *length = static_cast<std::size_t>(stated);
    cursor.skip(used);
    return used;
}

// The loop of TakeTextRun, below, handing each text to onText.
template <class OnText>
__attribute__((always_inline)) inline std::uint64_t TakeTextRunInto(running_ptr& cursor, std::uint64_t most,
                                                                    OnText& onText)
{
    constexpr std::size_t kKey = sizeof PayloadFormat::kTextListItemKey;
    // Type and count of the section, the key with its NUL, the value's type
    // (its kind byte, next, may be any) in two overlapping words.
    constexpr std::size_t kSame = 2 + kKey + 1;
    static_assert(kSame > 8 && kSame <= 16, "the head compares in two words");
    constexpr std::size_t kHead = kSame + 1;
    if (most == 0 || cursor.broken() || !cursor.can_enter())
    {
        return 0;
    }
    unsigned char same[kSame] = {PayloadFormat::kTypeSection,
                                 1u << PayloadFormat::kCompactShift | PayloadFormat::kCompactTag1};
    std::memcpy(same + 2, PayloadFormat::kTextListItemKey, kKey);
    same[2 + kKey] = PayloadFormat::kTypeValue;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, same, 8);
    std::memcpy(&high, same + kSame - 8, 8);

    const unsigned char* const first = cursor.position();
    const unsigned char* const end = first + cursor.left();
    const unsigned char* at = first;
    std::uint64_t read = 0;
    while (read < most && static_cast<std::size_t>(end - at) > kHead)
    {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, at, 8);
        std::memcpy(&b, at + kSame - 8, 8);
        const unsigned char stated = at[kHead];
        if (a != low || b != high || (stated & PayloadFormat::kCompactTagMask) != PayloadFormat::kCompactTag1)
        {
            break;
        }
        const std::size_t length = stated >> PayloadFormat::kCompactShift;
        if (length > static_cast<std::size_t>(end - at) - (kHead + 1))
        {
            break;
        }
        onText(at + kHead + 1, length, static_cast<std::size_t>(end - at) - (kHead + 1));
        const unsigned char* const element = at;
        at += kHead + 1 + length;
        ++read;
#if defined(__SSE2__)
        // The elements after it, in a list of codes of one length, have the
        // same head byte for byte: each is found at a fixed step from the
        // one before, not after its length byte has been loaded, and taken
        // with one compare of its head while it is the same and the taker
        // has room for it.
        if constexpr (requires { onText.Shorts(length); })
        {
            constexpr std::size_t kShort = 16;
            constexpr std::size_t kBoth = kHead + 1 + kShort;
            static_assert(kHead + 1 == 16, "an element's head fills one register");
            if (length <= kShort && read < most && static_cast<std::size_t>(end - at) >= kBoth)
            {
                const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(element));
                const std::size_t step = kHead + 1 + length;
                const unsigned char* const last = end - kBoth;
                const std::uint64_t before = most - read;
                std::uint64_t left = before;
                auto shorts = onText.Shorts(length);
                while (left != 0 && at <= last)
                {
                    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                    if (_mm_movemask_epi8(_mm_cmpeq_epi8(next, head)) != 0xFFFF || !shorts.Take(at + kHead + 1))
                    {
                        break;
                    }
                    at += step;
                    --left;
                }
                read += before - left;
            }
        }
#else
        (void)element;
#endif
    }
    cursor.skip(static_cast<std::size_t>(at - first));
    return read;
}

// A run of text elements, each read as TakeTextElement reads it, at most
// most of them, each handed to onText(bytes, length, room) in list order,
// room being the bytes readable from bytes on (its own and those after it
// in the range, at least length); the number read. A list of many short
// texts is one such run, read here with the head of each element compared
// in two words and no cursor moved until the run ends. The run stops
// before an element of another shape, one whose length takes more than a
// byte or does not fit, and at the deepest level: the caller reads that
// element as it reads any.
template <class OnText>
std::uint64_t TakeTextRun(running_ptr& cursor, std::uint64_t most, OnText&& onText)
{
    // A taker that offers a run of its own (onText.Run(), called as onText
    // is) keeps what it appends to in this frame over the run, in registers
    // rather than in memory any text's bytes may be written over.
    if constexpr (requires { onText.Run(); })
    {
        auto run = onText.Run();
        return TakeTextRunInto(cursor, most, run);
    }
    else
    {
        return TakeTextRunInto(cursor, most, onText);
    }
}

// An array of sections that may hold texts: onCount(count) once the count
// is accepted, then each element in list order either as a text
// (TakeTextElement), onText(bytes, length, room) as TakeTextRun calls it, or,
// for an element of any
// other shape, onElement(cursor), which reads it and returns the bytes it
// took. The bytes consumed; 0 when the type byte is not a sections array's.
template <class OnCount, class OnText, class OnElement>
std::size_t WalkTextSectionsArray(running_ptr& cursor, OnCount&& onCount, OnText&& onText, OnElement&& onElement)
{
    const std::size_t begin = cursor.offset();
    if (!TakeType(cursor, PayloadFormat::kTypeSectionsArray))
    {
        return 0;
    }
    std::uint64_t count = 0;
    if (TakeCount(cursor, PayloadFormat::kMinSectionSize, &count))
    {
        onCount(count);
        for (std::uint64_t i = 0; i < count;)
        {
            i += TakeTextRun(cursor, count - i, onText);
            if (i == count)
            {
                break;
            }
            const unsigned char* bytes = nullptr;
            std::size_t length = 0;
            std::size_t used = TakeTextElement(cursor, &bytes, &length);
            if (used != 0)
            {
                onText(bytes, length, length + cursor.left());
            }
            else
            {
                used = onElement(cursor);
            }
            // An element that takes no byte would let a damaged count run on.
            if (used == 0)
            {
                cursor.mark_broken();
            }
            if (cursor.broken())
            {
                break;
            }
            ++i;
        }
    }
    return cursor.offset() - begin;
}

// A value: its kind byte into *kind, then its bytes through TakeBytes. The
// bytes consumed; 0 when the type byte is not a value's.
inline std::size_t WalkValue(running_ptr& cursor, std::uint8_t* kind, const unsigned char** bytes,
                             std::size_t* length) noexcept
{
    const std::size_t begin = cursor.offset();
    if (!TakeType(cursor, PayloadFormat::kTypeValue))
    {
        return 0;
    }
    if (!cursor.read(kind, 1))
    {
        cursor.mark_broken();
    }
    else
    {
        TakeBytes(cursor, bytes, length);
    }
    return cursor.offset() - begin;
}

// An array of sections: onCount(count) once the count is accepted, then
// onElement(cursor) reads each element and returns the bytes it took. The
// bytes consumed; 0 when the type byte is not a sections array's.
template <class OnCount, class OnElement>
std::size_t WalkSectionsArray(running_ptr& cursor, OnCount&& onCount, OnElement&& onElement)
{
    const std::size_t begin = cursor.offset();
    if (!TakeType(cursor, PayloadFormat::kTypeSectionsArray))
    {
        return 0;
    }
    std::uint64_t count = 0;
    if (TakeCount(cursor, PayloadFormat::kMinSectionSize, &count))
    {
        onCount(count);
        for (std::uint64_t i = 0; i < count; ++i)
        {
            // An element that takes no byte would let a damaged count run on.
            if (onElement(cursor) == 0)
            {
                cursor.mark_broken();
            }
            if (cursor.broken())
            {
                break;
            }
        }
    }
    return cursor.offset() - begin;
}

// An array of values: onKind(kind), onCount(count) once the count is
// accepted, then onElement(cursor) reads each element (through TakeBytes) and
// says whether it could. The bytes consumed; 0 when the type byte is not a
// values array's.
template <class OnKind, class OnCount, class OnElement>
std::size_t WalkValuesArray(running_ptr& cursor, OnKind&& onKind, OnCount&& onCount, OnElement&& onElement)
{
    const std::size_t begin = cursor.offset();
    if (!TakeType(cursor, PayloadFormat::kTypeValuesArray))
    {
        return 0;
    }
    std::uint8_t kind = 0;
    std::uint64_t count = 0;
    if (!cursor.read(&kind, 1))
    {
        cursor.mark_broken();
    }
    else
    {
        onKind(kind);
        if (TakeCount(cursor, PayloadFormat::kMinValueElementSize, &count))
        {
            onCount(count);
            for (std::uint64_t i = 0; i < count && onElement(cursor); ++i)
            {
            }
        }
    }
    return cursor.offset() - begin;
}

// Steps over an entry of any type, checking it by the same rules; the bytes
// consumed, 0 for an unknown type byte. Values, the most frequent entries,
// are passed here without a call.
inline std::size_t SkipEntry(running_ptr& cursor, std::uint8_t type);

// A section sink that keeps nothing: the section is only checked and passed.
struct SkipSink
{
    void Entry(std::string_view, std::uint8_t type, running_ptr& cursor) { SkipEntry(cursor, type); }
    void Keep(std::string_view) noexcept {}
};

// Steps over a section or an array, checking it by the same rules; the
// sections inside it (of an array, and a section itself) are walked with
// sink, which steps over their entries. The bytes consumed, 0 for any other
// type byte.
template <class Sink>
std::size_t WalkContainer(running_ptr& cursor, std::uint8_t type, Sink& sink)
{
    switch (type)
    {
    case PayloadFormat::kTypeSection:
        return WalkSection(cursor, sink);
    case PayloadFormat::kTypeSectionsArray:
        return WalkTextSectionsArray(
            cursor, [](std::uint64_t) {}, [](const unsigned char*, std::size_t, std::size_t) {},
            [&sink](running_ptr& element) { return WalkSection(element, sink); });
    case PayloadFormat::kTypeValuesArray:
        return WalkValuesArray(
            cursor, [](std::uint8_t) {}, [](std::uint64_t) {},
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

// Steps over a section or an array with a sink that keeps nothing.
std::size_t SkipContainer(running_ptr& cursor, std::uint8_t type);

inline std::size_t SkipEntry(running_ptr& cursor, std::uint8_t type)
{
    if (type == PayloadFormat::kTypeValue)
    {
        std::uint8_t kind = 0;
        const unsigned char* bytes = nullptr;
        std::size_t length = 0;
        return WalkValue(cursor, &kind, &bytes, &length);
    }
    return SkipContainer(cursor, type);
}

} // namespace StorageNamed::InMemStorageSpace::PackedWalk
