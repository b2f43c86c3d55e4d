// The parameters of one settings section, kept flat: the texts of a library
// are read into one buffer that every section parsed from it shares, and a
// section's names and values are views into that buffer, sorted by name.
// The entries themselves are shared too: the reader keeps all of them in
// one vector, as places in the buffer of 12 bytes each, and a section not
// edited since it was read answers from its run of that vector, handing its
// entries out by value. Reading a library thus costs no allocation per
// section or parameter. The first edit copies the section's run into a
// vector of its own. A text written by an edit is owned by the section
// itself, in nodes that never move, so its view stays valid; a copy of a
// section shares the buffer and copies the texts the section owns, so no
// copy ever points into storage that can go away before it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <forward_list>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace DL
{
// Order of every map keyed by a settings section or parameter name: ASCII
// letters compare without regard to case, every other byte as its unsigned
// value; a name and its capitalised form are one key.
struct StringMapComparerFunc
{
    static bool nocase_compare(char a, char b);
    bool operator()(std::string_view a, std::string_view b) const
    {
        // Every lookup of the settings dictionaries runs through here: equal
        // bytes are passed over before any case folding.
        const size_t common = a.size() < b.size() ? a.size() : b.size();
        const auto* x = reinterpret_cast<const unsigned char*>(a.data());
        const auto* y = reinterpret_cast<const unsigned char*>(b.data());
        // Names of one dictionary share long beginnings: those go eight
        // bytes at a time.
        size_t i = 0;
        for (; i + sizeof(uint64_t) <= common; i += sizeof(uint64_t))
        {
            uint64_t wx = 0;
            uint64_t wy = 0;
            std::memcpy(&wx, x + i, sizeof wx);
            std::memcpy(&wy, y + i, sizeof wy);
            if (wx != wy)
            {
                // The first byte that differs, in the order of the text.
                if constexpr (std::endian::native == std::endian::little)
                {
                    i += static_cast<size_t>(std::countr_zero(wx ^ wy)) / 8;
                }
                break;
            }
        }
        for (; i < common; ++i)
        {
            if (x[i] != y[i])
            {
                const unsigned char ux = x[i] >= 'a' && x[i] <= 'z' ? static_cast<unsigned char>(x[i] - 32) : x[i];
                const unsigned char uy = y[i] >= 'a' && y[i] <= 'z' ? static_cast<unsigned char>(y[i] - 32) : y[i];
                if (ux != uy)
                {
                    return ux < uy;
                }
            }
        }
        return a.size() < b.size();
    }
};

// A name or value of a settings section: a view of bytes that a NUL
// follows, so c_str() hands it to C functions as it is. It converts to a
// std::string (a copy) wherever one is asked for. A text is valid as long
// as the section it came from (or a copy of it) holds the parameter.
class TIniText : public std::string_view
{
public:
    TIniText() noexcept : std::string_view("", 0) {}
    // The bytes must be followed by a NUL and outlive the text.
    explicit TIniText(std::string_view bytes) noexcept : std::string_view(bytes) {}
    explicit TIniText(const std::string& text) noexcept : std::string_view(text) {}
    const char* c_str() const noexcept { return data(); }
    // A part as a std::string of its own, as the std::string texts of the
    // sections' users had it.
    std::string substr(size_t from = 0, size_t count = npos) const
    {
        return std::string(std::string_view::substr(from, count));
    }
    std::string str() const { return std::string(data(), size()); }
    operator std::string() const { return str(); }
};

inline std::string operator+(const TIniText& a, const TIniText& b)
{
    return a.str().append(b);
}
inline std::string operator+(const TIniText& a, const std::string& b)
{
    return a.str().append(b);
}
inline std::string operator+(const TIniText& a, const char* b)
{
    return a.str().append(b);
}
inline std::string operator+(const TIniText& a, char b)
{
    std::string s = a.str();
    s.push_back(b);
    return s;
}
inline std::string operator+(const std::string& a, const TIniText& b)
{
    return std::string(a).append(b);
}
inline std::string operator+(std::string&& a, const TIniText& b)
{
    return std::move(a.append(b));
}
inline std::string operator+(const char* a, const TIniText& b)
{
    return std::string(a).append(b);
}
inline std::string operator+(char a, const TIniText& b)
{
    return std::string(1, a).append(b);
}

// Buffers for copies of settings texts. A large one handed back is kept,
// one at a time, for the next text as large (a library reloaded): taken
// fresh from the system, every page of it would be zeroed and faulted in
// again. The capacity asked for comes back in capacity.
char* AllocateTextCopy(size_t size, size_t& capacity);
void ReleaseTextCopy(char* bytes, size_t capacity) noexcept;
// Gives the kept buffer back to the system.
void DropKeptTextCopy() noexcept;

// One parameter as the grammar read it: where its name and value lie in
// the text. Twelve bytes, where two views would take thirty-two: a large
// library holds one of these a line, and a store holds its library beside
// the text and the rendering at once. The value is found from the key's
// end; a key of 64 KiB or more, or a value more than 64 KiB past its key's
// end, does not fit: its entry holds kWide as its key size and, as its
// key, the place of its whole form among the text's wide entries.
struct TIniParsedEntry
{
    static constexpr uint16_t kWide = UINT16_MAX;
    uint32_t key;
    uint16_t keySize;
    // From the key's end to the value's first byte.
    uint16_t gap;
    uint32_t valueSize;
};

// The whole form of an entry that does not fit the compact one.
struct TIniWideEntry
{
    uint32_t key;
    uint32_t keySize;
    uint32_t value;
    uint32_t valueSize;
};

// Where the entries of one text point: its bytes and its wide entries.
// Valid as long as the text, once it is read whole.
struct TIniPlaces
{
    const char* base = nullptr;
    const TIniWideEntry* wide = nullptr;

    // The name and the value of an entry as views into the bytes.
    TIniText KeyOf(const TIniParsedEntry& entry) const noexcept
    {
        if (entry.keySize != TIniParsedEntry::kWide) [[likely]]
        {
            return TIniText(std::string_view(base + entry.key, entry.keySize));
        }
        const TIniWideEntry& whole = wide[entry.key];
        return TIniText(std::string_view(base + whole.key, whole.keySize));
    }
    TIniText ValueOf(const TIniParsedEntry& entry) const noexcept
    {
        if (entry.keySize != TIniParsedEntry::kWide) [[likely]]
        {
            return TIniText(std::string_view(base + (size_t{entry.key} + entry.keySize + entry.gap), entry.valueSize));
        }
        const TIniWideEntry& whole = wide[entry.key];
        return TIniText(std::string_view(base + whole.value, whole.valueSize));
    }
};

// A text as the grammar read it: its bytes, a NUL behind each kept name and
// value, and every parameter read, section after section. It never changes
// once read; sections parsed from it hold it, and those not edited since
// hold a run of its entries.
struct TIniParsedText
{
    // The entries give places as 32-bit offsets into the bytes.
    static constexpr size_t kMaxSize = UINT32_MAX;

    // The bytes are a copy the reader made, or the string a caller handed
    // over; a NUL stands at data()[size].
    struct TFreeBytes
    {
        TFreeBytes() noexcept : capacity(0) {}
        explicit TFreeBytes(size_t allocated) noexcept : capacity(allocated) {}
        // What was allocated for the copy, for handing it back.
        size_t capacity;
        void operator()(char* bytes) const noexcept { ReleaseTextCopy(bytes, capacity); }
    };
    std::unique_ptr<char[], TFreeBytes> copy;
    std::string handed;
    size_t size = 0;
    std::vector<TIniParsedEntry> entries;
    std::vector<TIniWideEntry> wide;

    const char* data() const noexcept { return copy != nullptr ? copy.get() : handed.data(); }
    // Valid until the next Add.
    TIniPlaces Places() const noexcept { return {data(), wide.data()}; }
    // Appends the entry of a key and a value at these places in the bytes
    // (all below kMaxSize; the value after the key), in whichever form
    // it fits.
    void Add(size_t key, size_t keySize, size_t value, size_t valueSize)
    {
        const size_t gap = value - (key + keySize);
        if (keySize < TIniParsedEntry::kWide && gap <= UINT16_MAX) [[likely]]
        {
            entries.push_back({static_cast<uint32_t>(key), static_cast<uint16_t>(keySize), static_cast<uint16_t>(gap),
                               static_cast<uint32_t>(valueSize)});
            return;
        }
        entries.push_back({static_cast<uint32_t>(wide.size()), TIniParsedEntry::kWide, 0, 0});
        wide.push_back({static_cast<uint32_t>(key), static_cast<uint32_t>(keySize), static_cast<uint32_t>(value),
                        static_cast<uint32_t>(valueSize)});
    }
};

// A value looked up in a section, or nothing: it holds the view itself, so
// it stays valid as long as the parameter stays in the section, wherever
// the section keeps its entries.
class TIniFound
{
public:
    TIniFound() noexcept = default;
    TIniFound(std::nullptr_t) noexcept {}
    explicit TIniFound(const TIniText& text) noexcept : m_text(text), m_found(true) {}
    // The text an address shows, copied at once: the address may be of an
    // entry that an iterator holds only until it moves.
    TIniFound(const TIniText* text) noexcept : m_found(text != nullptr)
    {
        if (text != nullptr)
        {
            m_text = *text;
        }
    }
    explicit operator bool() const noexcept { return m_found; }
    friend bool operator==(const TIniFound& found, std::nullptr_t) noexcept { return !found.m_found; }
    const TIniText& operator*() const noexcept { return m_text; }
    const TIniText* operator->() const noexcept { return &m_text; }
    // The text's address, valid while this object lives.
    const TIniText* get() const& noexcept { return m_found ? &m_text : nullptr; }
    const TIniText* get() const&& = delete;

private:
    TIniText m_text;
    bool m_found = false;
};

class TIniSection
{
public:
    using key_type = TIniText;
    using mapped_type = TIniText;
    using value_type = std::pair<TIniText, TIniText>;
    using size_type = size_t;
    using key_compare = StringMapComparerFunc;
    // Entries are read through the section only: a text is changed by the
    // section's edits, which keep its storage. An entry is handed out by
    // value: a section as read holds its run of the text's compact
    // entries, which have no pair to point at. What an arrow shows lives in
    // the iterator until it moves; the texts themselves stay as long as
    // their parameter does, so keep a text, not its address.
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TIniSection::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = value_type;

        const_iterator() noexcept = default;
        value_type operator*() const noexcept
        {
            return m_own != nullptr ? *m_own : value_type(m_places.KeyOf(*m_parsed), m_places.ValueOf(*m_parsed));
        }
        const value_type* operator->() const noexcept
        {
            if (m_own != nullptr)
            {
                return m_own;
            }
            m_current = **this;
            return &m_current;
        }
        value_type operator[](difference_type n) const noexcept { return *(*this + n); }
        TIniText key() const noexcept { return m_own != nullptr ? m_own->first : m_places.KeyOf(*m_parsed); }
        TIniText value() const noexcept { return m_own != nullptr ? m_own->second : m_places.ValueOf(*m_parsed); }

        const_iterator& operator+=(difference_type n) noexcept
        {
            if (m_own != nullptr)
            {
                m_own += n;
            }
            else
            {
                m_parsed += n;
            }
            return *this;
        }
        const_iterator& operator-=(difference_type n) noexcept { return *this += -n; }
        const_iterator& operator++() noexcept { return *this += 1; }
        const_iterator& operator--() noexcept { return *this += -1; }
        const_iterator operator++(int) noexcept
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        const_iterator operator--(int) noexcept
        {
            const_iterator was = *this;
            --*this;
            return was;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) noexcept { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) noexcept { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) noexcept { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) noexcept
        {
            return a.m_own != nullptr || b.m_own != nullptr ? a.m_own - b.m_own : a.m_parsed - b.m_parsed;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept
        {
            return a.m_own == b.m_own && a.m_parsed == b.m_parsed;
        }
        friend bool operator<(const const_iterator& a, const const_iterator& b) noexcept { return b - a > 0; }
        friend bool operator>(const const_iterator& a, const const_iterator& b) noexcept { return b < a; }
        friend bool operator<=(const const_iterator& a, const const_iterator& b) noexcept { return !(b < a); }
        friend bool operator>=(const const_iterator& a, const const_iterator& b) noexcept { return !(a < b); }

    private:
        friend class TIniSection;
        explicit const_iterator(const value_type* own) noexcept : m_own(own) {}
        const_iterator(const TIniParsedEntry* parsed, const TIniPlaces& places) noexcept
            : m_parsed(parsed), m_places(places)
        {
        }

        const value_type* m_own = nullptr;
        const TIniParsedEntry* m_parsed = nullptr;
        TIniPlaces m_places;
        mutable value_type m_current;
    };
    using iterator = const_iterator;

    // The parameter a subscript names: assigning stores the text in the
    // section; reading gives the value. It finds its entry by key at each
    // use, so other edits in between (another subscript of the same
    // section among them) do not mislead it.
    class TValueRef
    {
    public:
        TValueRef(TIniSection& section, const TIniText& key) noexcept : m_section(&section), m_key(key) {}
        TValueRef(const TValueRef&) = default;
        TValueRef& operator=(std::string_view value)
        {
            m_section->insert_or_assign(m_key, value);
            return *this;
        }
        TValueRef& operator=(const TValueRef& other)
        {
            const std::string value = other.text().str();
            return *this = std::string_view(value);
        }
        TIniText text() const { return m_section->at(m_key); }
        operator TIniText() const { return text(); }
        operator std::string() const { return text().str(); }
        const char* c_str() const { return text().c_str(); }
        bool empty() const { return text().empty(); }
        size_t size() const { return text().size(); }

    private:
        TIniSection* m_section;
        // A view of the entry's own key, which stays while the entry does.
        TIniText m_key;
    };

    TIniSection() = default;
    TIniSection(std::initializer_list<std::pair<std::string_view, std::string_view>> entries);
    TIniSection(const TIniSection& other);
    TIniSection(TIniSection&& other) noexcept;
    TIniSection& operator=(const TIniSection& other);
    TIniSection& operator=(TIniSection&& other) noexcept;
    ~TIniSection() = default;

    const_iterator begin() const noexcept
    {
        return m_runFirst != nullptr ? const_iterator(m_runFirst, m_text->Places()) : const_iterator(m_entries.data());
    }
    const_iterator end() const noexcept
    {
        return m_runFirst != nullptr ? const_iterator(m_runLast, m_text->Places())
                                     : const_iterator(m_entries.data() + m_entries.size());
    }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    size_t size() const noexcept
    {
        return m_runFirst != nullptr ? static_cast<size_t>(m_runLast - m_runFirst) : m_entries.size();
    }
    bool empty() const noexcept { return size() == 0; }

    // The entry of the key, any case, or end().
    const_iterator find(std::string_view key) const;
    size_t count(std::string_view key) const { return find(key) == end() ? 0 : 1; }
    bool contains(std::string_view key) const { return find(key) != end(); }
    // The value of the key (any case); throws std::out_of_range when the
    // key is missing.
    TIniText at(std::string_view key) const;
    // The value of the key (any case), or nothing.
    TIniFound value(std::string_view key) const;
    // The first entry not before the key.
    const_iterator lower_bound(std::string_view key) const;

    // Adds the pair unless the key (any case) is there already; the entry
    // of the key and whether it was added. The section keeps its own copy.
    std::pair<iterator, bool> emplace(std::string_view key, std::string_view value);
    template <class Pair>
    std::pair<iterator, bool> insert(const Pair& entry)
    {
        return emplace(entry.first, entry.second);
    }
    template <class It>
    void insert(It first, It last)
    {
        for (; first != last; ++first)
        {
            emplace(first->first, first->second);
        }
    }
    // Stores the value under the key: an existing key (any case) keeps its
    // spelling, a new one is added with an empty value first.
    TValueRef operator[](std::string_view key);
    // Stores the value; an existing key keeps its spelling.
    iterator insert_or_assign(std::string_view key, std::string_view value);

    // Stores the value of the entry; its key stays.
    void assign(const_iterator it, std::string_view value) { assignAt(static_cast<size_t>(it - begin()), value); }

    iterator erase(const_iterator it);
    size_t erase(std::string_view key);
    void clear() noexcept;
    // Erases every entry the predicate accepts, in one pass over the
    // entries and one over the texts the section owns.
    template <class Pred>
    friend size_t erase_if(TIniSection& section, Pred pred)
    {
        section.unshare();
        std::vector<const char*> released;
        auto kept = section.m_entries.begin();
        for (auto it = section.m_entries.begin(); it != section.m_entries.end(); ++it)
        {
            if (pred(std::as_const(*it)))
            {
                for (const TIniText* text : {&it->first, &it->second})
                {
                    if (!section.inText(*text))
                    {
                        released.push_back(text->data());
                    }
                }
            }
            else
            {
                *kept++ = *it;
            }
        }
        const auto erased = static_cast<size_t>(section.m_entries.end() - kept);
        section.m_entries.erase(kept, section.m_entries.end());
        section.releaseAll(released);
        return erased;
    }

    // Names and values byte for byte, in order.
    friend bool operator==(const TIniSection& a, const TIniSection& b);

    // The grammar's way in: entries whose texts lie in text, in the order
    // read. sorted tells that each key is after the one before it. Keys
    // the section holds already, and repeated keys, keep their first value.
    // A sorted run of a section met once is held as it is, not copied:
    // the entries must stay where they are as long as the text does.
    void AdoptParsed(const std::shared_ptr<const TIniParsedText>& text, const TIniParsedEntry* first,
                     const TIniParsedEntry* last, bool sorted);

private:
    // Before an edit: the run read from the text becomes the section's own.
    void unshare();
    size_t indexOf(std::string_view key, bool& found) const;
    TIniText keyAt(size_t index) const noexcept
    {
        return m_runFirst != nullptr ? m_text->Places().KeyOf(m_runFirst[index]) : m_entries[index].first;
    }
    bool inText(std::string_view text) const noexcept;
    TIniText own(std::string_view text);
    void release(const TIniText& text) noexcept;
    // Drops the owned texts that start at the given places.
    void releaseAll(std::vector<const char*>& starts);
    void assignAt(size_t index, std::string_view value);

    // The section's own entries, once it was edited (or built by hand).
    std::vector<value_type> m_entries;
    // While the section is as read: its run of the text's entries.
    const TIniParsedEntry* m_runFirst = nullptr;
    const TIniParsedEntry* m_runLast = nullptr;
    // The text the section was read from, or null.
    std::shared_ptr<const TIniParsedText> m_text;
    // The texts the section owns: nodes never move, so views stay valid.
    std::forward_list<std::string> m_owned;
};
} // namespace DL
