// The settings file in memory. Section names compare as the dealer library
// compares them: ASCII letters in either case alike, every other byte only
// as itself (names that differ in the case of Cyrillic letters are two
// sections). The lines of a section are kept sorted by their whole text,
// comparing case-sensitively, each identical line once. Sections whose names
// begin with "changefutclientcodes_" (any case) keep their lines in the order
// given, repeats included. A ";" anywhere ends a line; key and value are
// trimmed at the first "=". Keys compare as the dealer library compares
// them: ASCII letters in either case alike, other bytes as themselves, and
// in "ClientCval" byte for byte.
#pragma once

#include <compare>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/MivoListUtils.h"
#include "vcl/IniFiles.h"

namespace scrivel
{

// Whether a section of that name keeps its lines in the order given,
// repeats included.
bool SectionKeepsFileOrder(std::string_view section);

// The key as the section compares its keys: the same text for two keys the
// dealer library takes for one (its ASCII letters in capitals; in
// "ClientCval" the key itself).
AnsiString ComparedKey(std::string_view section, std::string_view key);

class TMemIniFile : public vcl::TCustomIniFile
{
public:
    // Loads the file when the name is not empty and the file exists;
    // otherwise the object starts empty.
    explicit TMemIniFile(const AnsiString& fileName);
    ~TMemIniFile() override;
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    // A section's line in 8 bytes: the address of its text and its length.
    // A line whose length or address does not fit them is kept whole in a
    // list beside the lines (wide), and the entry holds its place there.
    class TLineRef
    {
    public:
        static TLineRef Make(std::string_view line, std::vector<std::string_view>& wide);
        std::string_view View(const std::vector<std::string_view>& wide) const
        {
            const std::uint64_t size = bits_ & kWide;
            if (size != kWide)
            {
                return {reinterpret_cast<const char*>(static_cast<std::uintptr_t>(bits_ >> kSizeBits)),
                        static_cast<std::size_t>(size)};
            }
            return wide[static_cast<std::size_t>(bits_ >> kSizeBits)];
        }

    private:
        static constexpr unsigned kSizeBits = 16;
        static constexpr std::uint64_t kWide = (std::uint64_t{1} << kSizeBits) - 1;
        std::uint64_t bits_ = 0;
    };

    // A section's lines, each a view into the file's text, made from its
    // entry as it is read.
    class TLines
    {
    public:
        class iterator
        {
        public:
            using iterator_category = std::random_access_iterator_tag;
            using value_type = std::string_view;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = std::string_view;

            iterator() = default;
            iterator(const TLineRef* at, const std::vector<std::string_view>* wide) : at_(at), wide_(wide) {}
            std::string_view operator*() const { return at_->View(*wide_); }
            std::string_view operator[](difference_type n) const { return at_[n].View(*wide_); }
            iterator& operator++()
            {
                ++at_;
                return *this;
            }
            iterator operator++(int)
            {
                const iterator was = *this;
                ++at_;
                return was;
            }
            iterator& operator--()
            {
                --at_;
                return *this;
            }
            iterator operator--(int)
            {
                const iterator was = *this;
                --at_;
                return was;
            }
            iterator& operator+=(difference_type n)
            {
                at_ += n;
                return *this;
            }
            iterator& operator-=(difference_type n)
            {
                at_ -= n;
                return *this;
            }
            friend iterator operator+(iterator it, difference_type n) { return it += n; }
            friend iterator operator+(difference_type n, iterator it) { return it += n; }
            friend iterator operator-(iterator it, difference_type n) { return it -= n; }
            friend difference_type operator-(const iterator& a, const iterator& b) { return a.at_ - b.at_; }
            friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }
            friend std::strong_ordering operator<=>(const iterator& a, const iterator& b) { return a.at_ <=> b.at_; }

        private:
            const TLineRef* at_ = nullptr;
            const std::vector<std::string_view>* wide_ = nullptr;
        };
        using const_iterator = iterator;

        TLines() = default;
        TLines(const TLineRef* first, std::size_t count, const std::vector<std::string_view>* wide)
            : first_(first), count_(count), wide_(wide)
        {
        }
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        std::string_view operator[](std::size_t at) const { return first_[at].View(*wide_); }
        std::string_view front() const { return (*this)[0]; }
        std::string_view back() const { return (*this)[count_ - 1]; }
        iterator begin() const { return {first_, wide_}; }
        iterator end() const { return {first_ + count_, wide_}; }

    private:
        const TLineRef* first_ = nullptr;
        std::size_t count_ = 0;
        const std::vector<std::string_view>* wide_ = nullptr;
    };
    // A section's lines, or none for a missing section. The lines are the
    // file's: they do not end with this object.
    class TFoundLines
    {
    public:
        TFoundLines() = default;
        explicit TFoundLines(TLines lines) : lines_(lines), found_(true) {}
        explicit operator bool() const { return found_; }
        TLines operator*() const { return lines_; }
        const TLines* operator->() const { return &lines_; }

    private:
        TLines lines_;
        bool found_ = false;
    };

    AnsiString ReadString(const AnsiString& section, const AnsiString& key, const AnsiString& fallback) override;
    void WriteString(const AnsiString& section, const AnsiString& key, const AnsiString& value) override;
    // A line added beside any of the same key.
    void AddValue(const AnsiString& section, const AnsiString& key, const AnsiString& value);
    void AddFloat(const AnsiString& section, const AnsiString& key, double value);
    void ReadSection(const AnsiString& section, vcl::TStrings& strings) override;
    void ReadSections(vcl::TStrings& strings) override;
    // The sections' names as they were added, not sorted: views that hold
    // while sections are added, changed or erased, until the file is
    // cleared, parsed anew or has sections dropped (DropSections).
    std::vector<std::string_view> SectionNamesAsAdded() const;
    // The same sections' indexes, in the same order, for RememberSection.
    std::vector<int> SectionIndexesAsAdded() const;
    // The one-entry cache set to the section of that index: a walk over the
    // sections in an order of its own finds each without a search.
    void RememberSection(int index);
    // The name of the section of that index, as SectionNamesAsAdded gives
    // it; empty for an erased section or a bad index.
    std::string_view SectionNameAt(int index) const;
    // A walk in an order of its own touches sections all over the file:
    // the one it reads a few steps on is asked into the cache now (its
    // entry first, then, once that is near, its name and lines).
    void PrefetchSection(int index, bool entryNear) const;
    // The sections whose names begin with the prefix as section names
    // compare, in ReadSections' order; found through an index of the names,
    // not by a walk over every section.
    void ReadSectionsStartingWith(const AnsiString& prefix, vcl::TStrings& strings);
    void ReadSectionValues(const AnsiString& section, vcl::TStrings& strings) override;
    // The section's lines as ReadSectionValues gives them, without copies:
    // none for a missing section; the views hold until the file changes.
    TFoundLines SectionLines(const AnsiString& section);
    bool SectionExists(const AnsiString& section) override;
    bool ValueExists(const AnsiString& section, const AnsiString& key) override;
    void EraseSection(const AnsiString& section) override;
    // The sections of those indexes erased at once (indexes of none are
    // passed over) and the storage of the file made anew for the others:
    // their names and lines copied into text of their own, the text they
    // were read from freed. The others keep their order; their indexes
    // change as though only they had been added. No TThreadLookups of the
    // file may live meanwhile.
    void DropSections(const std::vector<int>& indexes);
    void DeleteKey(const AnsiString& section, const AnsiString& key) override;
    // Each section as "[name]", its lines and one empty line.
    void BuildLines(vcl::TStrings& strings) const;
    // The CR LF text into an owner-only file beside the target, renamed
    // over it; a write error raises EFCreateError and leaves the old file.
    void UpdateFile() override;

    // The file's lines into sections; what came before is dropped.
    void ParseLines(const vcl::TStrings& lines);
    // The file's text into sections, its lines split as TStrings::SetText
    // splits them (CR LF, LF or CR): the same result as ParseLines of
    // those lines, without a string for each line. A large text is cut at
    // section headers into pieces parsed on that many threads (0: as many
    // as pay, at most 8) and joined in their order: the same sections, lines
    // and order as one pass.
    void ParseText(std::string_view text, int threads = 0);
    // The lines that hold a NUL byte (kept in them), for the reader to tell:
    // the section met before each (empty before the first) and the line as
    // the file held it.
    struct TNulLine
    {
        AnsiString section;
        AnsiString line;
    };
    const std::vector<TNulLine>& NulLines() const { return nulLines_; }
    // The dealer library ends a line at LF alone: a CR before anything but
    // an LF stays in its line, where this file ends a line. The lines, as
    // the library reads them, in which such a CR stands before more than
    // blanks (so that the two read them apart): how many, the first (its
    // CRs shown as "<CR>", cut at 120 bytes), and whether the text has no LF
    // at all (the whole file is one line to the library). Known after
    // ParseText or a load from a file; none after ParseLines.
    struct TLoneCarriageReturns
    {
        std::size_t lines = 0;
        AnsiString first;
        bool noLineFeed = false;
    };
    const TLoneCarriageReturns& LoneCarriageReturns() const { return loneCarriageReturns_; }
    void Clear();

    // The section's index, the one-entry cache first; keepCache leaves the
    // cache as it was. An index holds until the section is erased or the
    // file cleared.
    int LookupSection(const AnsiString& name, bool keepCache);

    // The last section found by name and its index.
    struct TLookupCache
    {
        AnsiString name;
        int index = -1;
    };
    // While one lives, the lookups of its thread in the file keep a
    // one-entry cache of their own: threads that only read the file (no
    // section added, erased or changed, no list of the sections asked for)
    // may then read it side by side. One per thread at a time.
    class TThreadLookups
    {
    public:
        explicit TThreadLookups(const TMemIniFile& file);
        ~TThreadLookups();
        TThreadLookups(const TThreadLookups&) = delete;
        TThreadLookups& operator=(const TThreadLookups&) = delete;

    private:
        TLookupCache cache_;
    };

private:
    // A section: its name as first spelt, a view into the file's own text
    // or into text added since (text_), and the place of its lines in the
    // line store: count lines from first, room for capacity there.
    struct TSection
    {
        std::string_view name;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint32_t capacity = 0;
        bool keepsOrder = false;
        // Keys compared byte for byte (else ASCII letters in either case).
        bool exactKeys = false;
        bool erased = false;
    };

    // The lines of all sections in one array, each section's in a block of
    // its own. A section that grows where it has no room moves to the end
    // with room to spare; the blocks it leaves are dead until the store is
    // packed again.
    struct TLineStore
    {
        std::vector<TLineRef> lines;
        // The lines too long for an entry of their own, or at addresses too
        // high for one.
        std::vector<std::string_view> wide;
        std::size_t dead = 0;

        TLineRef Ref(std::string_view line) { return TLineRef::Make(line, wide); }
    };

    // Text kept for the life of the content: blocks that never move.
    class TTextStore
    {
    public:
        std::string_view Keep(std::string_view text);
        std::string_view Keep2(std::string_view a, char middle, std::string_view b);
        // The text itself kept, not copied.
        std::string_view Adopt(AnsiString&& text);
        // The other store's text kept here too (its views stay valid).
        void TakeFrom(TTextStore& other);
        void Clear();

    private:
        char* Room(std::size_t size);
        std::vector<std::unique_ptr<char[]>> blocks_;
        std::vector<std::unique_ptr<AnsiString>> adopted_;
        char* at_ = nullptr;
        std::size_t left_ = 0;
    };

    int FindSection(std::string_view name, std::uint32_t hash) const;
    // The slots for that many sections: at most three in four taken.
    static std::size_t SlotsFor(std::size_t sections);
    // A stable name (in text that outlives the content) is kept as a view
    // into it, any other copied.
    int FindOrAddSection(std::string_view name, bool stable = false);
    void IndexSection(int index, std::uint32_t hash);
    void UnindexSection(int index);
    void Rehash(std::size_t slots);
    static TLines LinesOf(const TLineStore& store, const TSection& section);
    TLines LinesOf(const TSection& section) const { return LinesOf(lines_, section); }
    static int FindKeyLine(TLines lines, std::string_view key, bool exact);
    // The line into the section of that index, in its place.
    static void AddLine(TLineStore& store, std::vector<TSection>& sections, std::size_t index, std::string_view line);
    // Whether the section holds a line of the key (as its keys compare).
    static bool HoldsKey(const TLineStore& store, const TSection& section, std::string_view key);
    // A key line as the file gives it: a key the section holds already
    // keeps its first value, as the dealer library reads the file, unless
    // the section keeps every line in its file order.
    static void AddReadLine(TLineStore& store, std::vector<TSection>& sections, std::size_t index, std::string_view key,
                            std::string_view line);
    static void EraseLine(TSection& section, TLineStore& store, std::size_t at);
    // The live sections' lines packed into an array of their size.
    static void PackLines(TLineStore& store, std::vector<TSection>& sections);
    // One line of the file as it stands in it; stable tells that the text
    // outlives the content, so that views may point into it.
    void ParseLine(std::string_view raw, bool stable, int& current);
    void ParseOwnText(AnsiString&& text, int threads = 0);
    // A piece of the text parsed on a thread of its own, then joined.
    struct TPiece;
    static void ParsePiece(std::string_view kept, TPiece& piece);
    void JoinPieces(std::vector<TPiece>& pieces, std::string_view kept);
    void ForgetCache() const;
    // This thread's cache of lookups: its own while a TThreadLookups of
    // the file lives, else the file's.
    TLookupCache& Cache() const;
    // The live sections in name order (the system's collation, case
    // ignored, then with case), made when asked for and kept until a section
    // comes or goes.
    const std::vector<int>& Ordered() const;
    void SectionsChanged();

    TTextStore text_;
    std::vector<TSection> sections_;
    TLineStore lines_;
    std::size_t live_ = 0;
    // Open addressing by the hash of the folded name: the hash and the
    // section's index, -1 for an empty slot.
    struct TSlot
    {
        std::uint32_t hash = 0;
        int index = -1;
    };
    std::vector<TSlot> slots_;
    mutable std::vector<int> ordered_;
    mutable bool orderedValid_ = false;
    // The live sections by the first two case-folded bytes of their names,
    // made when a prefix is first asked for.
    std::unordered_map<std::uint16_t, std::vector<int>> byLeadingBytes_;
    bool leadingValid_ = false;
    std::vector<TNulLine> nulLines_;
    TLoneCarriageReturns loneCarriageReturns_;
    mutable TLookupCache cache_;
};

// The threads a large text's parse or read takes: the processors this
// process may run on, at most 8.
int ReadingThreadCount();

// The keys a section reader looks for, named once: a section's lines are
// matched to them in one walk (TSectionKeyValues), the case of ASCII
// letters ignored as the file's own lookups ignore it.
class TSectionKeyTable
{
public:
    explicit TSectionKeyTable(std::vector<std::string_view> keys);
    // The key's place in the list, -1 when the name is none of them; of
    // keys equal but for case the first.
    int Find(std::string_view name) const;
    std::size_t Count() const { return keys_.size(); }

private:
    std::vector<std::string_view> keys_;
    // Open addressing by the hash of the folded name: the key's place, -1
    // for an empty slot.
    std::vector<int> slots_;
};

// One section's lines of a table's keys, found in one walk: each key's
// first line, the one ReadString and ValueExists find.
class TSectionKeyValues
{
public:
    // No lines (a missing section) hold none of the keys.
    TSectionKeyValues(const TSectionKeyTable& table, TMemIniFile::TFoundLines lines);
    bool Has(int key) const { return lineOf_[static_cast<std::size_t>(key)] >= 0; }
    // The key's value as ReadString gives it, or the fallback.
    AnsiString Read(int key, const AnsiString& fallback) const;

private:
    TMemIniFile::TLines lines_;
    std::vector<int> lineOf_;
};

// The editor's settings file object.
class TMemIniFileEx : public TMemIniFile
{
public:
    using TMemIniFile::TMemIniFile;
};

} // namespace scrivel
