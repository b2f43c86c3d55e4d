// A list of texts kept in one block: the end of every text, then the texts
// themselves one after another, each followed by a NUL. A list of 100 codes
// read from a payload is then one allocation of its count's ends and its
// bytes, not 100 strings of 32 bytes each written, and dropped again, one by
// one; a list read again over one that held as much takes no allocation.
//
// Its face is the part of a vector of strings its users need: a count,
// elements by place and in order, each a view of its text that also hands
// out its NUL-ended bytes and turns into a std::string where one is asked
// for; appending at the end; clearing; comparing. Elements are views into
// the block: appending may move it, so a view is good until the next change
// of the list.
//
// The lists of one read (the code lists of 10,000 classes of a command) may
// be cut one after another from larger blocks that they share (Carver):
// each list keeps its own part, as long as it lives, and the shared block
// goes when the last of them does. Reading them then takes a few
// allocations instead of one per list, and its lists lie in the order they
// were written.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class TextList
{
    using Offset = std::uint32_t;
    static constexpr std::size_t kMaxBytes = UINT32_MAX;
    static constexpr std::size_t kShortText = 15;

    // A block the blocks of many lists are cut from, with the count of
    // those that hold it: the carver cutting it and every list cut from it
    // that still lives. Lists of one read may go on other threads.
    class Slab
    {
    public:
        static Slab* Make(std::size_t bytes) { return new (::operator new(sizeof(Slab) + bytes)) Slab; }
        static void Release(Slab* slab) noexcept
        {
            if (slab != nullptr && slab->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            {
                slab->~Slab();
                ::operator delete(slab);
            }
        }
        char* Bytes() noexcept { return reinterpret_cast<char*>(this + 1); }
        void Hold() noexcept { holders.fetch_add(1, std::memory_order_relaxed); }

    private:
        Slab() noexcept = default;
        std::atomic<std::size_t> holders{1};
    };

public:
    // Cuts the blocks of the lists of one read from shared blocks, each as
    // large as all it cut before and at most kLargestSlab: the first list's
    // block is about its own size, as it would be alone, and no more than
    // one shared block is left partly unused. The shared blocks are powers
    // of two of bytes, their count of holders included, which the
    // allocator hands out again as they come back. A block larger than a
    // shared one's room is never shared: its list is not bound to others.
    // Threads: one reader's.
    class Carver
    {
    public:
        static constexpr std::size_t kLargestSlab = std::size_t{1} << 20;
        static constexpr std::size_t kLargestPiece = kLargestSlab - sizeof(Slab);

        Carver() noexcept = default;
        Carver(const Carver&) = delete;
        Carver& operator=(const Carver&) = delete;
        ~Carver() { Slab::Release(slab); }

    private:
        friend class TextList;
        // size bytes (a multiple of kPieceAlign) of the shared block, which
        // *from then holds; null when size is larger than a piece.
        char* Cut(std::size_t size, Slab*& from)
        {
            if (size > left && !Refill(size))
            {
                return nullptr;
            }
            slab->Hold();
            from = slab;
            char* const piece = next;
            next += size;
            left -= size;
            carved += size;
            return piece;
        }
        // A new shared block with room for size bytes at least.
        [[gnu::noinline]] bool Refill(std::size_t size)
        {
            if (size > kLargestPiece)
            {
                return false;
            }
            const std::size_t want = std::max(size, carved) + sizeof(Slab);
            const std::size_t made = std::min(std::bit_ceil(want), kLargestSlab) - sizeof(Slab);
            Slab* const fresh = Slab::Make(made);
            Slab::Release(slab);
            slab = fresh;
            next = fresh->Bytes();
            left = made;
            return true;
        }

        Slab* slab = nullptr;
        char* next = nullptr;
        std::size_t left = 0;
        std::size_t carved = 0;
    };

    // One element: a view of its text, whose byte past the end is a NUL.
    class Text : public std::string_view
    {
    public:
        constexpr Text() noexcept : std::string_view("", 0) {}
        constexpr Text(const char* bytes, std::size_t size) noexcept : std::string_view(bytes, size) {}
        const char* c_str() const noexcept { return data(); }
        operator std::string() const { return std::string(data(), size()); }
    };

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Text;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Text;

        const_iterator() noexcept = default;
        Text operator*() const noexcept { return (*list)[index]; }
        Text operator[](difference_type n) const noexcept { return (*list)[index + static_cast<std::size_t>(n)]; }
        const_iterator& operator++() noexcept
        {
            ++index;
            return *this;
        }
        const_iterator operator++(int) noexcept
        {
            const_iterator before = *this;
            ++index;
            return before;
        }
        const_iterator& operator--() noexcept
        {
            --index;
            return *this;
        }
        const_iterator operator--(int) noexcept
        {
            const_iterator before = *this;
            --index;
            return before;
        }
        const_iterator& operator+=(difference_type n) noexcept
        {
            index += static_cast<std::size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) noexcept
        {
            index -= static_cast<std::size_t>(n);
            return *this;
        }
        friend const_iterator operator+(const_iterator at, difference_type n) noexcept { return at += n; }
        friend const_iterator operator+(difference_type n, const_iterator at) noexcept { return at += n; }
        friend const_iterator operator-(const_iterator at, difference_type n) noexcept { return at -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) noexcept
        {
            return static_cast<difference_type>(a.index) - static_cast<difference_type>(b.index);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept { return a.index == b.index; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) noexcept
        {
            return a.index <=> b.index;
        }

    private:
        friend class TextList;
        const_iterator(const TextList* list, std::size_t index) noexcept : list(list), index(index) {}
        const TextList* list = nullptr;
        std::size_t index = 0;
    };
    using iterator = const_iterator;
    using value_type = Text;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = Text;
    using const_reference = Text;

    TextList() noexcept = default;
    TextList(std::initializer_list<std::string_view> texts)
    {
        std::size_t bytes = 0;
        for (std::string_view text : texts)
        {
            bytes += text.size() + 1;
        }
        Grow(texts.size(), bytes);
        for (std::string_view text : texts)
        {
            push_back(text);
        }
    }
    // The texts of any list of them (a vector of strings built elsewhere).
    template <class Texts>
    requires(!std::is_same_v<std::remove_cvref_t<Texts>, TextList> && requires(const Texts& texts) {
        texts.size();
        std::string_view(*std::begin(texts));
    }) TextList(const Texts& texts)
    {
        std::size_t bytes = 0;
        for (const auto& text : texts)
        {
            bytes += std::string_view(text).size() + 1;
        }
        reserve(texts.size(), bytes);
        for (const auto& text : texts)
        {
            push_back(std::string_view(text));
        }
    }
    TextList(const TextList& other) { *this = other; }
    TextList(TextList&& other) noexcept { swap(other); }
    TextList& operator=(const TextList& other)
    {
        if (this == &other)
        {
            return *this;
        }
        if (other.count > countRoom || other.used > byteRoom)
        {
            TextList room;
            room.Grow(other.count, other.used);
            swap(room);
        }
        count = other.count;
        used = other.used;
        longest = other.longest;
        if (count != 0)
        {
            std::memcpy(Ends(), other.Ends(), count * sizeof(Offset));
        }
        if (used != 0)
        {
            std::memcpy(Bytes(), other.Bytes(), used);
        }
        return *this;
    }
    TextList& operator=(TextList&& other) noexcept
    {
        TextList gone(std::move(other));
        swap(gone);
        return *this;
    }
    ~TextList() { Free(); }

    void swap(TextList& other) noexcept
    {
        std::swap(block, other.block);
        std::swap(slab, other.slab);
        std::swap(count, other.count);
        std::swap(countRoom, other.countRoom);
        std::swap(used, other.used);
        std::swap(byteRoom, other.byteRoom);
        std::swap(longest, other.longest);
    }
    friend void swap(TextList& a, TextList& b) noexcept { a.swap(b); }

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    // The bytes of every text and its NUL.
    std::size_t TextBytes() const noexcept { return used; }

    Text operator[](std::size_t index) const noexcept
    {
        const Offset* const ends = Ends();
        const std::size_t start = index == 0 ? 0 : ends[index - 1];
        return Text(Bytes() + start, ends[index] - start - 1);
    }
    Text at(std::size_t index) const
    {
        if (index >= count)
        {
            throw std::out_of_range("a text list has no element at that place");
        }
        return (*this)[index];
    }
    Text front() const noexcept { return (*this)[0]; }
    Text back() const noexcept { return (*this)[count - 1]; }
    // The end of the element's text and NUL in the bytes, for a pass over
    // every element that needs only their lengths.
    std::size_t EndOf(std::size_t index) const noexcept { return Ends()[index]; }
    // The same for a pass that writes elsewhere as it goes: the ends and
    // the bytes, taken once.
    const std::uint32_t* EndsData() const noexcept { return Ends(); }
    const char* BytesData() const noexcept { return Bytes(); }
    // The length of the longest text there has been since the list was
    // last empty: at least that of every text it holds.
    std::size_t Longest() const noexcept { return longest; }
    // The whole block and its size, for advice on its pages.
    const void* Block() const noexcept { return block; }
    std::size_t BlockSize() const noexcept { return countRoom * sizeof(Offset) + byteRoom; }
    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, count}; }

    // Room for texts texts of bytes bytes, their NULs counted, without
    // moving the block again; with no bytes told, room for as many codes
    // and names (of up to kShortText bytes), which a list filled after its
    // reserve mostly holds: the block is then made once, as a vector of
    // strings reserved for them holds them without allocating again.
    void reserve(std::size_t texts)
    {
        reserve(texts, std::min(texts, kMaxBytes / (kShortText + 1)) * (kShortText + 1));
    }
    void reserve(std::size_t texts, std::size_t bytes)
    {
        if (texts > countRoom || bytes > byteRoom)
        {
            Grow(std::max(texts, countRoom), std::max(bytes, byteRoom));
        }
    }
    // The same for a list read with others: a list that has no block yet
    // takes one cut by carver.
    void reserve(std::size_t texts, std::size_t bytes, Carver& carver)
    {
        if (block == nullptr && texts != 0 && texts <= Carver::kLargestPiece && bytes <= Carver::kLargestPiece)
        {
            const std::size_t ends = texts * sizeof(Offset);
            const std::size_t size = (ends + bytes + kPieceAlign - 1) & ~(kPieceAlign - 1);
            if (char* const piece = carver.Cut(size, slab))
            {
                block = piece;
                countRoom = texts;
                byteRoom = size - ends;
                return;
            }
        }
        reserve(texts, bytes);
    }
    void clear() noexcept
    {
        count = 0;
        used = 0;
        longest = 0;
    }
    void push_back(std::string_view text)
    {
        if (Holds(text.data()))
        {
            // A text of the list itself: the block may move under it.
            const std::string copy(text);
            push_back(copy);
            return;
        }
        char* const to = Append(text.size());
        if (!text.empty())
        {
            std::memcpy(to, text.data(), text.size());
        }
        to[text.size()] = '\0';
    }
    // A text of any of the forms a string is made from.
    template <class... Args>
    Text emplace_back(Args&&... args)
    {
        if constexpr (std::is_constructible_v<std::string_view, Args&&...>)
        {
            push_back(std::string_view(std::forward<Args>(args)...));
        }
        else
        {
            push_back(std::string(std::forward<Args>(args)...));
        }
        return back();
    }
    // Room for a text of size bytes at the end, its NUL written: the caller
    // writes the text into the bytes answered before the next change of the
    // list.
    char* Append(std::size_t size)
    {
        if (size >= kMaxBytes - used)
        {
            throw std::length_error("a text list holds more than 4 GiB of text");
        }
        const std::size_t needed = used + size + 1;
        if (count == countRoom || needed > byteRoom)
        {
            GrowFor(size);
        }
        char* const to = Bytes() + used;
        to[size] = '\0';
        used = needed;
        longest = std::max(longest, size);
        Ends()[count] = static_cast<Offset>(needed);
        ++count;
        return to;
    }
    // Appends texts one after another with the end of the list held in its
    // own members: a loop over a run of short texts keeps them in registers
    // instead of storing the list's after every text (the bytes it writes
    // could be any of them). The list is whole again when the filler goes;
    // nothing else changes the list while it lives.
    class Filler
    {
    public:
        explicit Filler(TextList& list) noexcept : list(list) { Load(); }
        Filler(const Filler&) = delete;
        Filler& operator=(const Filler&) = delete;
        ~Filler() { Store(); }

        // Room for a text, room bytes of the block ready from its start, or
        // null when there is less: the caller may write all of them and
        // ends the text with Appended(size), which sets its NUL.
        char* Room(std::size_t room) const noexcept
        {
            return count < countRoom && room <= byteRoom - used ? bytes + used : nullptr;
        }
        // With raise false, the caller raises the list's longest itself
        // (Longer) to at least size before the filler goes.
        template <bool raise = true>
        void Appended(std::size_t size) noexcept
        {
            bytes[used + size] = '\0';
            used += size + 1;
            if constexpr (raise)
            {
                longest = std::max(longest, size);
            }
            ends[count] = static_cast<Offset>(used);
            ++count;
        }
        void Longer(std::size_t size) noexcept { longest = std::max(longest, size); }
        // Where the end of the next text goes, for asking ahead of it.
        const std::uint32_t* NextEnd() const noexcept { return ends + count; }
        // Any text, the block grown as the list grows it.
        void Append(std::string_view text)
        {
            Store();
            list.push_back(text);
            Load();
        }

    private:
        void Load() noexcept
        {
            ends = list.Ends();
            bytes = list.Bytes();
            count = list.count;
            countRoom = list.countRoom;
            used = list.used;
            byteRoom = list.byteRoom;
            longest = list.longest;
        }
        void Store() noexcept
        {
            list.count = count;
            list.used = used;
            list.longest = longest;
        }

        TextList& list;
        Offset* ends = nullptr;
        char* bytes = nullptr;
        std::size_t count = 0;
        std::size_t countRoom = 0;
        std::size_t used = 0;
        std::size_t byteRoom = 0;
        std::size_t longest = 0;
    };

    friend bool operator==(const TextList& a, const TextList& b) noexcept
    {
        return a.count == b.count && a.used == b.used &&
               (a.count == 0 || std::memcmp(a.Ends(), b.Ends(), a.count * sizeof(Offset)) == 0) &&
               (a.used == 0 || std::memcmp(a.Bytes(), b.Bytes(), a.used) == 0);
    }

private:
    // Every piece a carver cuts starts at a multiple of this, as the ends
    // at its start need.
    static constexpr std::size_t kPieceAlign = 8;
    static_assert(sizeof(Slab) % kPieceAlign == 0 && alignof(Offset) <= kPieceAlign);

    Offset* Ends() const noexcept { return reinterpret_cast<Offset*>(block); }
    bool Holds(const char* at) const noexcept
    {
        const std::less<const char*> before;
        return block != nullptr && !before(at, block) && before(at, block + countRoom * sizeof(Offset) + byteRoom);
    }
    char* Bytes() const noexcept { return block + countRoom * sizeof(Offset); }

    // One more text of size bytes: each part of the block twice as large
    // as it was, or as large as the text needs.
    void GrowFor(std::size_t size)
    {
        const std::size_t texts = count == countRoom ? std::max<std::size_t>(4, countRoom * 2) : countRoom;
        const std::size_t bytes = used + size + 1 > byteRoom ? std::max(used + size + 1, byteRoom * 2) : byteRoom;
        Grow(texts, std::max<std::size_t>(bytes, 32));
    }
    // The block made anew with room for texts ends and bytes bytes, the
    // list copied in; not filled beyond it.
    void Grow(std::size_t texts, std::size_t bytes)
    {
        if (texts > kMaxBytes || bytes > kMaxBytes + 1)
        {
            throw std::length_error("a text list holds more than 4 GiB of text");
        }
        char* const made = new char[texts * sizeof(Offset) + bytes];
        if (count != 0)
        {
            std::memcpy(made, block, count * sizeof(Offset));
        }
        if (used != 0)
        {
            std::memcpy(made + texts * sizeof(Offset), Bytes(), used);
        }
        Free();
        slab = nullptr;
        block = made;
        countRoom = texts;
        byteRoom = bytes;
    }

    // The block goes back: its own, or its part of a shared one.
    void Free() noexcept
    {
        if (slab != nullptr)
        {
            Slab::Release(slab);
        }
        else
        {
            delete[] block;
        }
    }

    char* block = nullptr;
    // The shared block this list's was cut from, or null for its own.
    Slab* slab = nullptr;
    std::size_t count = 0;
    std::size_t countRoom = 0;
    std::size_t used = 0;
    std::size_t byteRoom = 0;
    std::size_t longest = 0;
};
