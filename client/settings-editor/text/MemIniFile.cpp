/*
 * Holds an ini text in memory as sections of "key=value" lines, looks them up, changes them and
 * writes them back with the sections in collation order. A load keeps the whole text once, and
 * most names and lines are views into it; a large text is cut at headers, parsed in pieces on
 * threads and joined to what one pass would give. Sections are found through a hash table of
 * folded names, and their lines are blocks in one shared store. A change in the set of sections
 * must drop the derived orders and the lookup cache.
 */
#include "text/MemIniFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <thread>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

#include "text/DealerEditorUtils.h"
#include "text/ReadingThreads.h"
#include "text/SectionText.h"

using namespace vcl;

namespace scrivel
{
namespace
{

std::string_view LineName(std::string_view line)
{
    const std::size_t at = line.find('=');
    return at == std::string_view::npos ? line : line.substr(0, at);
}

// No text makes a line of its own: a CR or LF inside a section name, key or
// value is written as a blank.
AnsiString OneLine(AnsiString text)
{
    for (char& c : text)
    {
        if (c == '\r' || c == '\n')
        {
            c = ' ';
        }
    }
    return text;
}

bool AtOrBelowBlank(char c)
{
    // The cast matters where char is signed: a letter above 127 would be negative there, count as
    // a blank and be trimmed away.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimmedLeft(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && AtOrBelowBlank(text[first]))
    {
        ++first;
    }
    return text.substr(first);
}

std::string_view TrimmedRight(std::string_view text)
{
    std::size_t last = text.size();
    while (last > 0 && AtOrBelowBlank(text[last - 1]))
    {
        --last;
    }
    return text.substr(0, last);
}

std::string_view Trimmed(std::string_view text)
{
    return TrimmedRight(TrimmedLeft(text));
}

// The system's collation of the code page as tables, read from the
// collation itself one byte at a time: it orders texts by the weights of
// their bytes, a shorter text before a longer one it begins, and, between
// texts of the same weights and length, by the first byte where they
// differ (lower case first).
struct TCollation
{
    // Bytes that differ only by case to the collation share one weight. With at most 256 groups,
    // the highest weight is 255 and fits the byte.
    std::array<unsigned char, 256> weight{};
    // The place of a byte among those of its weight. It decides only between texts that are
    // otherwise equal.
    std::array<unsigned char, 256> caseRank{};

    TCollation()
    {
        std::array<int, 256> bytes{};
        for (int c = 0; c < 256; ++c)
        {
            bytes[static_cast<std::size_t>(c)] = c;
        }
        const auto one = [](int c) { return AnsiString(1, static_cast<char>(c)); };
        // The sort is stable, so bytes the collation might take for equal stay in the order of
        // their codes and the tables come out the same each time.
        std::stable_sort(bytes.begin(), bytes.end(), [&](int a, int b) { return AnsiCompareStr(one(a), one(b)) < 0; });
        int rank = 0;
        int inGroup = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
        {
            if (i > 0)
            {
                // Sorted neighbours that compare equal without case stay in one group. If "a" and
                // "A" make up a group, both get the same weight, "a" the case rank 0 and "A" the
                // rank 1.
                if (AnsiCompareText(one(bytes[i - 1]), one(bytes[i])) != 0)
                {
                    ++rank;
                    inGroup = 0;
                }
                else
                {
                    ++inGroup;
                }
            }
            weight[static_cast<std::size_t>(bytes[i])] = static_cast<unsigned char>(rank);
            caseRank[static_cast<std::size_t>(bytes[i])] = static_cast<unsigned char>(inGroup);
        }
    }
};

const TCollation& Collation()
{
    // Built on first use. The language makes other threads wait while a static local is being
    // built, so the parsing threads can share the table, which is not changed afterwards.
    static const TCollation collation;
    return collation;
}

unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// AnsiCompareText's order.
int CompareNoCase(std::string_view a, std::string_view b)
{
    // Weights are compared as far as the shorter text goes, then the lengths: "ab" comes before
    // "ABC", and "ab" equals "AB".
    const TCollation& table = Collation();
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        const unsigned char x = table.weight[Byte(a[i])];
        const unsigned char y = table.weight[Byte(b[i])];
        if (x != y)
        {
            return x < y ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// AnsiCompareStr's order: zero only for the same bytes.
int CompareWithCase(std::string_view a, std::string_view b)
{
    const TCollation& table = Collation();
    const std::size_t common = std::min(a.size(), b.size());
    // The first difference of case is only remembered, because weights and length outrank it. "Ab"
    // comes before "aC" by the weight of its second letter, although "A" alone comes after "a".
    int caseOrder = 0;
    for (std::size_t i = 0; i < common; ++i)
    {
        const unsigned char ca = Byte(a[i]);
        const unsigned char cb = Byte(b[i]);
        if (ca == cb)
        {
            continue;
        }
        const unsigned char x = table.weight[ca];
        const unsigned char y = table.weight[cb];
        if (x != y)
        {
            return x < y ? -1 : 1;
        }
        if (caseOrder == 0)
        {
            caseOrder = table.caseRank[ca] < table.caseRank[cb] ? -1 : 1;
        }
    }
    // Length goes before case: "A" stands before "ab", although its first letter is the later one
    // of the pair.
    if (a.size() != b.size())
    {
        return a.size() < b.size() ? -1 : 1;
    }
    return caseOrder;
}

// Section names as the dealer library compares them: ASCII letters alike
// in either case, every other byte only as itself (two client sections whose
// codes differ in the case of Cyrillic letters are two clients to it).
unsigned char FoldedByte(char c)
{
    return static_cast<unsigned char>(AsciiUpper(c));
}

// The same section name: as long, and the same folded bytes.
bool SameFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] != b[i] && FoldedByte(a[i]) != FoldedByte(b[i]))
        {
            return false;
        }
    }
    return true;
}

std::uint32_t FoldedHash(std::string_view name)
{
    // The hash runs over folded bytes, so names that SameFolded takes for one get the same hash.
    // The high bits are mixed into the low ones at the end because the tables pick a slot from the
    // low bits alone.
    std::uint32_t hash = 2166136261u;
    for (const char c : name)
    {
        hash = (hash ^ FoldedByte(c)) * 16777619u;
    }
    return hash ^ (hash >> 15);
}

std::uint16_t LeadingBytes(std::string_view name)
{
    // Reads two bytes unchecked, so the name must have at least two. "ab" and "AB" both give
    // 0x4142.
    return static_cast<std::uint16_t>(FoldedByte(name[0]) << 8 | FoldedByte(name[1]));
}

// The order of section names: the collation's, letter case ignored, and
// between names it takes for one (two sections to the dealer library) the
// collation's with case.
bool SectionNameBefore(std::string_view a, std::string_view b)
{
    const int order = CompareNoCase(a, b);
    return order != 0 ? order < 0 : CompareWithCase(a, b) < 0;
}

// The same key as the dealer library reads one: ASCII letters alike in
// either case, every other byte only as itself (a code page's capitals of
// other letters make another key to it); in a section whose keys it keeps
// as written, only the same bytes.
bool SameKey(std::string_view a, std::string_view b, bool exact)
{
    if (a.size() != b.size())
    {
        return false;
    }
    if (exact)
    {
        return a == b;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] != b[i] && AsciiUpper(a[i]) != AsciiUpper(b[i]))
        {
            return false;
        }
    }
    return true;
}

// Whether the line's name (the text before its first "=", or all of it) is
// the key, as the dealer library compares keys.
bool LineHasKey(std::string_view line, std::string_view key, bool exact)
{
    if (line.size() < key.size())
    {
        return false;
    }
    // The key must end where the line's name ends: for the line "Code=5" the key "Cod" meets "e"
    // here and does not match.
    if (line.size() > key.size() && line[key.size()] != '=')
    {
        return false;
    }
    if (!SameKey(line.substr(0, key.size()), key, exact))
    {
        return false;
    }
    // The line's name ends at its first "=": none within the key's length.
    return key.find('=') == std::string_view::npos;
}

// Whether the name begins with the prefix, the case of ASCII letters
// ignored.
bool StartsWithAsciiNoCase(std::string_view name, std::string_view prefix)
{
    if (name.size() < prefix.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i)
    {
        if (AsciiUpper(name[i]) != AsciiUpper(prefix[i]))
        {
            return false;
        }
    }
    return true;
}

// The dealer library keeps the keys of "ClientCval" (any case) byte for
// byte: "C1" and "c1" are two clients there.
bool KeepsKeysAsWritten(std::string_view section)
{
    constexpr std::string_view kName = "clientcval";
    return section.size() == kName.size() && StartsWithAsciiNoCase(section, kName);
}

// Lines of such a section are neither sorted nor rid of repeats, see AddLine and AddReadLine.
bool KeepsFileOrder(std::string_view section)
{
    return StartsWithAsciiNoCase(section, "changefutclientcodes_");
}

[[noreturn]] void RaiseCreateError(const AnsiString& fileName, int error)
{
    throw EFCreateError(Format("Cannot create file \"%s\": %s", fileName, std::strerror(error)));
}

} // namespace

// A missing file or an empty name leaves the model empty without an error. A file that exists but
// cannot be read goes through LoadFromFile, whose exception then leaves the constructor.
TMemIniFile::TMemIniFile(const AnsiString& fileName) : TCustomIniFile(fileName)
{
    if (!fileName.empty() && FileExists(fileName))
    {
        // Read as TStrings::LoadFromFile reads a file ("\" and "/" alike
        // in the path); where that fails, it raises its own error.
        AnsiString path = fileName;
        std::replace(path.begin(), path.end(), '\\', '/');
        std::ifstream in(path, std::ios::binary);
        AnsiString bytes;
        if (in)
        {
            in.seekg(0, std::ios::end);
            // The size is only a first guess: a file that cannot be sought gives -1, and some
            // special files give 0 although they have content. Both take the branch that reads to
            // the end.
            const std::streamoff size = in.tellg();
            in.seekg(0, std::ios::beg);
            if (size > 0 && in)
            {
                bytes.resize(static_cast<std::size_t>(size));
                in.read(bytes.data(), size);
                // The file may have become shorter since its size was taken, so the text is cut to
                // what was really read. Such a short read sets the fail and end flags; they are
                // cleared, so that only a real read error counts below.
                bytes.resize(static_cast<std::size_t>(in.gcount()));
                in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
            }
            else
            {
                // A failed seek leaves the stream in a failed state in which it would give no
                // bytes, so the state is cleared before reading to the end.
                in.clear();
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
        if (!in.is_open() || in.bad())
        {
            TStringList lines;
            lines.LoadFromFile(fileName);
            ParseLines(lines);
            return;
        }
        ParseOwnText(std::move(bytes));
    }
}

TMemIniFile::~TMemIniFile() = default;

bool SectionKeepsFileOrder(std::string_view section)
{
    return KeepsFileOrder(section);
}

AnsiString ComparedKey(std::string_view section, std::string_view key)
{
    // Gives a text that can serve as a map key: two keys have the same compared text exactly when
    // SameKey takes them for one in that section.
    AnsiString compared(key);
    if (!KeepsKeysAsWritten(section))
    {
        std::transform(compared.begin(), compared.end(), compared.begin(), AsciiUpper);
    }
    return compared;
}

char* TMemIniFile::TTextStore::Room(std::size_t size)
{
    // Blocks are added and never resized, so views handed out earlier stay valid while the store
    // grows. What is left of the old block goes unused, and a text larger than a block gets one of
    // its own size.
    if (size > left_)
    {
        constexpr std::size_t kBlock = 256 * 1024;
        const std::size_t block = std::max(size, kBlock);
        blocks_.push_back(std::make_unique<char[]>(block));
        at_ = blocks_.back().get();
        left_ = block;
    }
    char* room = at_;
    at_ += size;
    left_ -= size;
    return room;
}

std::string_view TMemIniFile::TTextStore::Keep(std::string_view text)
{
    if (text.empty())
    {
        return {};
    }
    char* room = Room(text.size());
    std::memcpy(room, text.data(), text.size());
    return {room, text.size()};
}

// Builds the line in its normal form in one piece of room, so that the result is a single view:
// the key "Rate" and the value "5" give "Rate=5".
std::string_view TMemIniFile::TTextStore::Keep2(std::string_view a, char middle, std::string_view b)
{
    const std::size_t size = a.size() + 1 + b.size();
    char* room = Room(size);
    std::memcpy(room, a.data(), a.size());
    room[a.size()] = middle;
    if (!b.empty())
    {
        std::memcpy(room + a.size() + 1, b.data(), b.size());
    }
    return {room, size};
}

std::string_view TMemIniFile::TTextStore::Adopt(AnsiString&& text)
{
    // The string is held by pointer because a short string keeps its bytes inside the object: were
    // the strings in the vector itself, its growth would move them and break the views.
    adopted_.push_back(std::make_unique<AnsiString>(std::move(text)));
    return *adopted_.back();
}

// Only the ownership moves and the bytes stay where they are, so views the other store gave out
// remain valid for as long as this one lives.
void TMemIniFile::TTextStore::TakeFrom(TTextStore& other)
{
    for (std::unique_ptr<char[]>& block : other.blocks_)
    {
        blocks_.push_back(std::move(block));
    }
    for (std::unique_ptr<AnsiString>& text : other.adopted_)
    {
        adopted_.push_back(std::move(text));
    }
    // The block being filled stays this store's: the other's last block is
    // only kept.
    other.Clear();
}

// Ends the life of each view the store gave out, so whatever holds such views has to be dropped or
// replaced along with it.
void TMemIniFile::TTextStore::Clear()
{
    adopted_.clear();
    blocks_.clear();
    at_ = nullptr;
    left_ = 0;
}

namespace
{

// The file whose lookups on this thread use a cache of their own, and that
// cache.
thread_local const TMemIniFile* threadFile = nullptr;
thread_local TMemIniFile::TLookupCache* threadCache = nullptr;

} // namespace

// While this object lives, lookups of the file on this thread use the object's cache instead of
// the file's. Without it, threads reading one file would all write to the same cache. It must be
// destroyed on the thread that made it, since the pointers belong to the thread.
TMemIniFile::TThreadLookups::TThreadLookups(const TMemIniFile& file)
{
    threadFile = &file;
    threadCache = &cache_;
}

TMemIniFile::TThreadLookups::~TThreadLookups()
{
    threadFile = nullptr;
    threadCache = nullptr;
}

TMemIniFile::TLookupCache& TMemIniFile::Cache() const
{
    // Lookups of a file other than the registered one use that file's own cache, even on a thread
    // with a TThreadLookups.
    return threadFile == this ? *threadCache : cache_;
}

// Clears just the cache the calling thread uses. An entry in another thread's cache stays, so
// sections must not be added, erased or renumbered while other threads go on with their lookups.
void TMemIniFile::ForgetCache() const
{
    TLookupCache& cache = Cache();
    cache.name.clear();
    cache.index = -1;
}

void TMemIniFile::Clear()
{
    // Sections and lines hold views into text_, so they go together with it. Leaving one of them
    // filled would leave views of freed bytes.
    sections_.clear();
    lines_ = {};
    live_ = 0;
    slots_.clear();
    ordered_.clear();
    orderedValid_ = false;
    byLeadingBytes_.clear();
    leadingValid_ = false;
    nulLines_.clear();
    loneCarriageReturns_ = {};
    text_.Clear();
    ForgetCache();
}

void TMemIniFile::SectionsChanged()
{
    // Both tables hold section indexes and are built again when next asked for. Each change to the
    // set of sections has to come through here, or a listing would miss a new section or show an
    // erased one.
    orderedValid_ = false;
    ordered_.clear();
    leadingValid_ = false;
    byLeadingBytes_.clear();
}

int TMemIniFile::FindSection(std::string_view name, std::uint32_t hash) const
{
    if (slots_.empty())
    {
        return -1;
    }
    // The number of slots is a power of two, so the mask does the work of a remainder. The search
    // walks on from the hash's own slot and ends at a free one; there is one because the table is
    // kept at most three quarters full.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask)
    {
        const TSlot entry = slots_[slot];
        if (entry.index < 0)
        {
            return -1;
        }
        // The stored hash is compared first, so the names are read almost only for the section
        // that is sought.
        if (entry.hash == hash && SameFolded(sections_[static_cast<std::size_t>(entry.index)].name, name))
        {
            return entry.index;
        }
    }
}

std::size_t TMemIniFile::SlotsFor(std::size_t sections)
{
    // The smallest power of two that leaves at least a quarter of the slots free, and no fewer
    // than 64. For 47 sections 47 + 15 + 1 = 63 gives 64 slots; for 49 it is 49 + 16 + 1 = 66,
    // which gives 128.
    return std::max<std::size_t>(64, std::bit_ceil(sections + sections / 3 + 1));
}

// Files each living section anew; erased ones are left out. The indexes of the sections themselves
// do not change.
void TMemIniFile::Rehash(std::size_t slots)
{
    slots_ = std::vector<TSlot>(slots, TSlot{});
    for (std::size_t i = 0; i < sections_.size(); ++i)
    {
        if (!sections_[i].erased)
        {
            IndexSection(static_cast<int>(i), FoldedHash(sections_[i].name));
        }
    }
}

void TMemIniFile::IndexSection(int index, std::uint32_t hash)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    // Takes the first free slot from the hash's own on. It does not look for the name, so the
    // caller must know that the section is not filed yet and that a slot is free.
    while (slots_[slot].index >= 0)
    {
        slot = (slot + 1) & mask;
    }
    slots_[slot] = {hash, index};
}

void TMemIniFile::UnindexSection(int index)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = FoldedHash(sections_[static_cast<std::size_t>(index)].name) & mask;
    // The section must be in the table, and its name still readable: the walk has no other end.
    while (slots_[hole].index != index)
    {
        hole = (hole + 1) & mask;
    }
    slots_[hole] = TSlot{};
    // The entries after the hole that would no longer be found move into it.
    for (std::size_t next = (hole + 1) & mask; slots_[next].index >= 0; next = (next + 1) & mask)
    {
        const std::size_t home = slots_[next].hash & mask;
        // An entry may stay if its home slot lies after the hole and not past the entry itself,
        // counted around the end of the table. With the hole at 5 and the entry at 7, a home of 6
        // stays and a home of 5 moves. In 64 slots, with the hole at 62 and the entry at 1, a home
        // of 63 stays and a home of 62 moves.
        const bool reachable = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!reachable)
        {
            slots_[hole] = slots_[next];
            slots_[next] = TSlot{};
            // The moved entry leaves a hole of its own, which the rest of the run is checked
            // against in turn.
            hole = next;
        }
    }
}

int TMemIniFile::LookupSection(const AnsiString& name, bool keepCache)
{
    TLookupCache& cache = Cache();
    // The cache is matched byte for byte, so another spelling of the name goes the longer way. An
    // empty name is never answered from the cache, as it also marks an empty one.
    if (name == cache.name && !cache.name.empty())
    {
        return cache.index;
    }
    const int index = FindSection(name, FoldedHash(name));
    // Misses are cached too, with the index -1. That is why adding a section has to forget the
    // cache: the name just looked for would otherwise stay missing.
    if (!keepCache)
    {
        cache.name = name;
        cache.index = index;
    }
    return index;
}

// Returns the index of the section, adding it at the end when no name folds to the same bytes. A
// name passed as stable must be a view of bytes that live as long as text_ keeps them; any other
// name is copied there.
int TMemIniFile::FindOrAddSection(std::string_view name, bool stable)
{
    const std::uint32_t hash = FoldedHash(name);
    const int found = FindSection(name, hash);
    if (found >= 0)
    {
        return found;
    }
    TSection section;
    section.name = stable ? name : text_.Keep(name);
    // The new section's block is empty and starts at the end of the store, so its first lines can
    // grow there in place.
    section.first = static_cast<std::uint32_t>(lines_.lines.size());
    section.keepsOrder = KeepsFileOrder(name);
    section.exactKeys = KeepsKeysAsWritten(name);
    sections_.push_back(section);
    ++live_;
    const int added = static_cast<int>(sections_.size() - 1);
    // The new section is already counted and in the vector, so Rehash files it with the others.
    // With 64 slots the 49th section grows the table: 4 * 49 = 196 is more than 3 * 64 = 192. The
    // very first section also comes this way, as there are no slots yet.
    if (4 * live_ > 3 * slots_.size())
    {
        Rehash(SlotsFor(live_));
    }
    else
    {
        IndexSection(added, hash);
    }
    SectionsChanged();
    ForgetCache();
    return added;
}

TMemIniFile::TLineRef TMemIniFile::TLineRef::Make(std::string_view line, std::vector<std::string_view>& wide)
{
    TLineRef ref;
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(line.data()));
    // Address and length share one 64-bit word, which works when the line is short enough and the
    // address has its top bits free. Other lines go into the wide list; the word then holds their
    // place in it, with kWide in the length bits as the mark.
    if (line.size() < kWide && (address >> (64 - kSizeBits)) == 0)
    {
        ref.bits_ = (address << kSizeBits) | line.size();
    }
    else
    {
        ref.bits_ = (static_cast<std::uint64_t>(wide.size()) << kSizeBits) | kWide;
        wide.push_back(line);
    }
    return ref;
}

TMemIniFile::TLines TMemIniFile::LinesOf(const TLineStore& store, const TSection& section)
{
    // The result points into the store and shows the section as it is now. Adding or erasing a
    // line can move or shift the references, so take it anew after a change.
    return {store.lines.data() + section.first, section.count, &store.wide};
}

int TMemIniFile::FindKeyLine(TLines lines, std::string_view key, bool exact)
{
    // A plain scan that gives the first matching line, so it works for sorted sections and for
    // those in file order alike. -1 means that no line has the key.
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (LineHasKey(lines[i], key, exact))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TMemIniFile::AddLine(TLineStore& store, std::vector<TSection>& sections, std::size_t index, std::string_view line)
{
    TSection& section = sections[index];
    std::size_t at = section.count;
    if (!section.keepsOrder)
    {
        // Sorted by the collation with case, each identical line once.
        const TLines held = LinesOf(store, section);
        // Lines that arrive in sorted order cost one comparison and go to the end. Otherwise the
        // last line is not before the new one, so the search below always finds a place before the
        // end, and it may be read.
        if (!held.empty() && CompareWithCase(held.back(), line) >= 0)
        {
            const auto found = std::lower_bound(held.begin(), held.end(), line, [](std::string_view a, std::string_view b)
                                                { return CompareWithCase(a, b) < 0; });
            if (*found == line)
            {
                return;
            }
            at = static_cast<std::size_t>(found - held.begin());
        }
    }
    std::vector<TLineRef>& lines = store.lines;
    // The block is full. The lines after it belong to other sections unless it is the last one, so
    // it cannot simply be extended.
    if (section.count == section.capacity)
    {
        // The block at the end grows in place; any other moves there with
        // as much room again, so that a section met time and again between
        // others moves only now and then.
        const bool atEnd = section.first + section.capacity == lines.size();
        // A block of 10 full places that is not at the end moves there with room for 20, and its
        // 10 old places count as dead.
        const std::size_t room = atEnd ? 1 : std::max<std::size_t>(4, 2 * std::size_t{section.count});
        // Sections keep their places as 32-bit numbers, so the store must not outgrow them.
        if (lines.size() + room > UINT32_MAX)
        {
            throw std::length_error("The settings file has too many lines");
        }
        if (atEnd)
        {
            lines.emplace_back();
            ++section.capacity;
        }
        else
        {
            const std::size_t from = lines.size();
            lines.resize(from + room);
            std::copy_n(lines.begin() + section.first, section.count, lines.begin() + static_cast<std::ptrdiff_t>(from));
            store.dead += section.capacity;
            section.first = static_cast<std::uint32_t>(from);
            section.capacity = static_cast<std::uint32_t>(room);
        }
    }
    // Taken after the growth above, which may have moved the whole store. The lines from the
    // insertion place on move up by one, copied from the back so that none is overwritten before
    // it is moved.
    const auto begin = lines.begin() + section.first;
    std::copy_backward(begin + static_cast<std::ptrdiff_t>(at), begin + section.count, begin + section.count + 1);
    begin[static_cast<std::ptrdiff_t>(at)] = store.Ref(line);
    ++section.count;
    // Packing copies the whole store, so it waits until more than 4096 places are dead and they
    // make up more than half of it. A small store is left as it is.
    if (store.dead > 4096 && 2 * store.dead > lines.size())
    {
        PackLines(store, sections);
    }
}

bool TMemIniFile::HoldsKey(const TLineStore& store, const TSection& section, std::string_view key)
{
    // The lines are in the order of their weights first: those that begin
    // with the key and "=", in any case, stand together.
    const TLines lines = LinesOf(store, section);
    // With the "=" in the probe, the key "Code" reaches the lines "Code=..." and not "Code2=...".
    std::string probe(key);
    probe += '=';
    auto at = std::partition_point(lines.begin(), lines.end(),
                                   [&probe](std::string_view line)
                                   { return CompareNoCase(line.substr(0, probe.size()), probe) < 0; });
    for (; at != lines.end() && CompareNoCase((*at).substr(0, probe.size()), probe) == 0; ++at)
    {
        // The collation ignores the case of more letters than a key comparison does, so different
        // keys can stand among these lines. Each is checked as the section compares its keys.
        if (LineHasKey(*at, key, section.exactKeys))
        {
            return true;
        }
    }
    return false;
}

void TMemIniFile::AddReadLine(TLineStore& store, std::vector<TSection>& sections, std::size_t index,
                              std::string_view key, std::string_view line)
{
    // On reading, the first line of a key wins: after "A=1" a later "a=2" is dropped, unless the
    // section keeps its keys as written. HoldsKey needs sorted lines, so sections in file order
    // are not asked, and their repeats stay.
    if (!sections[index].keepsOrder && HoldsKey(store, sections[index], key))
    {
        return;
    }
    AddLine(store, sections, index, line);
}

void TMemIniFile::EraseLine(TSection& section, TLineStore& store, std::size_t at)
{
    const auto begin = store.lines.begin() + section.first;
    // The lines after the erased one close up, so the order is kept. The place that gets free
    // stays in the block and serves the next line added there, so it does not count as dead.
    std::copy(begin + static_cast<std::ptrdiff_t>(at) + 1, begin + section.count, begin + static_cast<std::ptrdiff_t>(at));
    --section.count;
}

void TMemIniFile::PackLines(TLineStore& store, std::vector<TSection>& sections)
{
    std::size_t live = 0;
    for (const TSection& section : sections)
    {
        live += section.count;
    }
    std::vector<TLineRef> packed;
    packed.reserve(live);
    for (TSection& section : sections)
    {
        // The old start has to be read before it is overwritten on the next line. The references
        // are copied as they are; those of wide lines stay right because the wide list is left
        // alone.
        const auto held = store.lines.begin() + section.first;
        section.first = static_cast<std::uint32_t>(packed.size());
        // No spare room is kept, so the next line added to a section other than the last in the
        // store moves its block again.
        section.capacity = section.count;
        packed.insert(packed.end(), held, held + section.count);
    }
    store.lines = std::move(packed);
    store.dead = 0;
}

namespace
{

// One line of the file as the parser reads it.
struct TReadLine
{
    // kNone stands for lines that add nothing: blank ones, comments, and lines that are neither a
    // header nor a key line.
    enum TKind
    {
        kNone,
        kHeader,
        kKeyLine
    };
    TKind kind = kNone;
    // A header's name, or a key line as it stands (trimmed, without its
    // comment).
    std::string_view text;
    std::string_view key;
    std::string_view value;
    // The line is key "=" value as it stands, no blank around the "=".
    bool whole = false;
    bool nul = false;
};

// The line "  Rate = 5 ; note" gives the text "Rate = 5", the key "Rate", the value "5" and whole
// false. Nothing is copied: the results are views into the line passed in.
TReadLine ReadLine(std::string_view raw)
{
    TReadLine read;
    std::string_view line = Trimmed(raw);
    // Looked for before the comment is cut off, so a NUL inside a comment is told too.
    read.nul = line.find('\0') != std::string_view::npos;
    // The first ";" starts a comment wherever it stands, also inside a value: "Path=a;b" is read
    // as "Path=a".
    const std::size_t comment = line.find(';');
    if (comment != std::string_view::npos)
    {
        line = TrimmedRight(line.substr(0, comment));
    }
    if (line.empty())
    {
        return read;
    }
    if (line.front() == '[')
    {
        // As the dealer library reads a header: the name ends at the first
        // "]" and what follows it is left out; "[]", or a "[" without a "]",
        // starts no section, and the lines after it stay in the one before.
        const std::size_t close = line.find(']', 1);
        if (close != std::string_view::npos && close > 1)
        {
            read.kind = TReadLine::kHeader;
            read.text = line.substr(1, close - 1);
        }
        return read;
    }
    const std::size_t equals = line.find('=');
    // The line is trimmed, so when its first character is not "=", the key cannot turn out blank.
    if (equals == std::string_view::npos || equals == 0)
    {
        return read;
    }
    read.kind = TReadLine::kKeyLine;
    read.text = line;
    read.key = TrimmedRight(line.substr(0, equals));
    read.value = TrimmedLeft(line.substr(equals + 1));
    // For "Rate=5" the "=" is at 4, the key has 4 characters and the value 6 - 4 - 1 = 1, so the
    // line can be kept as a view. A blank beside the "=" makes one of the two shorter, and the
    // line has to be built anew.
    read.whole = read.key.size() == equals && read.value.size() == line.size() - equals - 1;
    return read;
}

// Where the line that starts at the place ends, and where the next starts.
std::pair<std::size_t, std::size_t> LineEnd(std::string_view text, std::size_t start)
{
    // CR, LF and CR LF each end one line. For "a\r\nb" from 0 the line ends at 1 and the next
    // starts at 3. At the end of the text both places are its size.
    const std::size_t found = text.find_first_of("\r\n", start);
    const std::size_t end = found == std::string_view::npos ? text.size() : found;
    std::size_t next = end;
    if (next < text.size() && text[next] == '\r')
    {
        ++next;
    }
    if (next < text.size() && text[next] == '\n')
    {
        ++next;
    }
    return {end, next};
}

// The lines, as a reader that ends a line at LF alone reads them, in which
// a CR not before an LF stands before more than blanks.
TMemIniFile::TLoneCarriageReturns FindLoneCarriageReturns(std::string_view text)
{
    constexpr std::size_t kShown = 120;
    TMemIniFile::TLoneCarriageReturns found;
    found.noLineFeed = !text.empty() && text.find('\n') == std::string_view::npos;
    for (std::size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1))
    {
        // A CR before an LF is an ordinary line end.
        if (at + 1 < text.size() && text[at + 1] == '\n')
        {
            continue;
        }
        // The line is taken to its LF, or to the end of the text. If only blanks follow its first
        // lone CR, the same is true of later ones in that line, so one look per line is enough.
        const std::size_t lineFeed = text.find('\n', at);
        const std::size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed;
        const std::string_view after = text.substr(at + 1, end - at - 1);
        const bool blank = std::all_of(after.begin(), after.end(), [](char c)
                                       { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; });
        if (!blank)
        {
            // Each such line is counted, but only the first is kept as text to show.
            if (found.lines++ == 0)
            {
                // The line starts after the LF before the CR, or at the start of the text when
                // there is none. A CR at 0 has nothing before it to search.
                const std::size_t start = at == 0 ? 0 : text.rfind('\n', at - 1);
                const std::size_t from = start == std::string_view::npos || at == 0 ? 0 : start + 1;
                std::string_view line = text.substr(from, end - from);
                if (!line.empty() && line.back() == '\r')
                {
                    line.remove_suffix(1);
                }
                // The limit counts characters of the line itself, so the text can come out longer
                // once each CR is written as "<CR>".
                for (const char c : line.substr(0, kShown))
                {
                    if (c == '\r')
                        found.first += "<CR>";
                    else
                        found.first += c;
                }
            }
        }
        if (lineFeed == std::string_view::npos)
        {
            break;
        }
        // Goes on behind this line, so a line with several lone CRs counts once.
        at = lineFeed;
    }
    return found;
}

// Below this many bytes a text is parsed in one pass.
constexpr std::size_t kBytesForThreads = 4 * 1024 * 1024;

} // namespace

// Takes one line into the model. current carries the section from call to call and is -1 until the
// first header; key lines before that are dropped. stable promises that raw is a view of bytes
// text_ keeps, so that names and lines need no copy.
void TMemIniFile::ParseLine(std::string_view raw, bool stable, int& current)
{
    const TReadLine read = ReadLine(raw);
    if (read.nul)
    {
        // Stored as a copy under the section open before this line, as current changes only below.
        nulLines_.push_back({current < 0 ? AnsiString() : AnsiString(sections_[static_cast<std::size_t>(current)].name),
                             AnsiString(raw)});
    }
    if (read.kind == TReadLine::kHeader)
    {
        // A header met again keeps its first spelling and its lines; what
        // follows joins them.
        current = FindOrAddSection(read.text, stable);
        return;
    }
    if (current < 0 || read.kind != TReadLine::kKeyLine)
    {
        return;
    }
    // A line is kept as a view only when it lives in text_ and already has its normal form.
    // Otherwise key and value are joined anew without the blanks around the "=".
    AddReadLine(lines_, sections_, static_cast<std::size_t>(current), read.key,
                stable && read.whole ? read.text : text_.Keep2(read.key, '=', read.value));
}

// A piece's sections in the order of their first headers, found by their
// folded names in a table of its own; the NUL lines with the piece's
// section they came in (-1 before the first header); its own line and text
// stores.
struct TMemIniFile::TPiece
{
    // The piece's place in the text.
    std::size_t from = 0;
    // The first byte after the piece, which is where the next one starts.
    std::size_t to = 0;
    // Their names are views into the whole text, which the model keeps, so they outlive the piece.
    std::vector<TSection> sections;
    // The hash of each section's folded name.
    std::vector<std::uint32_t> hashes;
    // Works as the model's own table does: a power of two in size, with free slots that end a
    // search.
    std::vector<TSlot> slots;
    // References to wide lines point into this store's own list, so they mean nothing in another
    // store.
    TLineStore lines;
    std::vector<std::pair<int, AnsiString>> nuls;
    TTextStore store;
    // The model's section of each of the piece's, and whether the section
    // came in an earlier piece (its lines then read again into it).
    std::vector<int> joined;
    std::vector<char> again;

    int Find(std::string_view name, std::uint32_t hash) const
    {
        if (slots.empty())
        {
            return -1;
        }
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask)
        {
            const TSlot entry = slots[slot];
            if (entry.index < 0)
            {
                return -1;
            }
            if (entry.hash == hash && SameFolded(sections[static_cast<std::size_t>(entry.index)].name, name))
            {
                return entry.index;
            }
        }
    }
    int FindOrAdd(std::string_view name)
    {
        const std::uint32_t hash = FoldedHash(name);
        const int found = Find(name, hash);
        if (found >= 0)
        {
            return found;
        }
        TSection section;
        section.name = name;
        section.first = static_cast<std::uint32_t>(lines.lines.size());
        section.keepsOrder = KeepsFileOrder(name);
        section.exactKeys = KeepsKeysAsWritten(name);
        sections.push_back(section);
        hashes.push_back(hash);
        const int added = static_cast<int>(sections.size() - 1);
        if (4 * sections.size() > 3 * slots.size())
        {
            // The table is emptied and all the sections are filed anew from their stored hashes,
            // the one just added among them.
            slots.assign(SlotsFor(sections.size()), TSlot{});
            for (std::size_t i = 0; i < sections.size(); ++i)
            {
                File(static_cast<int>(i));
            }
        }
        else
        {
            File(added);
        }
        return added;
    }
    void File(int index)
    {
        const std::size_t mask = slots.size() - 1;
        const std::uint32_t hash = hashes[static_cast<std::size_t>(index)];
        std::size_t slot = hash & mask;
        while (slots[slot].index >= 0)
        {
            slot = (slot + 1) & mask;
        }
        slots[slot] = {hash, index};
    }
};

// Reads its stretch of the text as the single pass would. It writes to nothing but its piece, so
// the threads need no lock between them.
void TMemIniFile::ParsePiece(std::string_view kept, TPiece& piece)
{
    int current = -1;
    for (std::size_t start = piece.from; start < piece.to;)
    {
        const auto [end, next] = LineEnd(kept, start);
        const std::string_view raw = kept.substr(start, end - start);
        start = next;
        const TReadLine read = ReadLine(raw);
        if (read.nul)
        {
            piece.nuls.emplace_back(current, AnsiString(raw));
        }
        if (read.kind == TReadLine::kHeader)
        {
            current = piece.FindOrAdd(read.text);
        }
        else if (current >= 0 && read.kind == TReadLine::kKeyLine)
        {
            AddReadLine(piece.lines, piece.sections, static_cast<std::size_t>(current), read.key,
                        read.whole ? read.text : piece.store.Keep2(read.key, '=', read.value));
        }
    }
}

// Works in two rounds. The first moves each section into the model from the piece that met it
// first; the second reads the lines of sections met again and adds them in the order of the text.
// The result is the same as from one pass over the whole text.
void TMemIniFile::JoinPieces(std::vector<TPiece>& pieces, std::string_view kept)
{
    std::size_t total = 0;
    std::size_t totalLines = 0;
    for (const TPiece& piece : pieces)
    {
        total += piece.sections.size();
        totalLines += piece.lines.lines.size() - piece.lines.dead;
    }
    // Each piece kept within the lines' 32-bit places on its own; joined,
    // they must still fit.
    if (totalLines > UINT32_MAX)
    {
        throw std::length_error("The settings file has too many lines");
    }
    sections_.reserve(total);
    lines_.lines.reserve(totalLines);
    slots_.assign(SlotsFor(total), TSlot{});
    // The sections in the order of their first headers, the pieces' own
    // lines moved in; a section met in an earlier piece is marked.
    for (TPiece& piece : pieces)
    {
        piece.joined.resize(piece.sections.size());
        piece.again.assign(piece.sections.size(), 0);
        for (std::size_t i = 0; i < piece.sections.size(); ++i)
        {
            const TSection& own = piece.sections[i];
            // A piece holds each of its sections once, so one that is found here came from an
            // earlier piece.
            const int found = FindSection(own.name, piece.hashes[i]);
            if (found >= 0)
            {
                piece.joined[i] = found;
                piece.again[i] = 1;
                continue;
            }
            TSection joined = own;
            const TLines held = LinesOf(piece.lines, own);
            joined.first = static_cast<std::uint32_t>(lines_.lines.size());
            joined.capacity = joined.count;
            for (const std::string_view line : held)
            {
                // The reference is made anew: one of a wide line holds a place in the piece's list
                // and would point to a wrong line in the model's.
                lines_.lines.push_back(lines_.Ref(line));
            }
            sections_.push_back(joined);
            ++live_;
            piece.joined[i] = static_cast<int>(sections_.size() - 1);
            IndexSection(piece.joined[i], piece.hashes[i]);
        }
        // Lines and hashes have done their work. The piece's sections and slots must stay, since
        // the second round still finds sections through them.
        piece.lines = {};
        piece.hashes = {};
        text_.TakeFrom(piece.store);
    }
    // The NUL lines under the first spellings of their sections; the lines
    // of a section met again read again, in the text's order, into the
    // section as one pass would have added them.
    for (TPiece& piece : pieces)
    {
        for (const auto& [local, raw] : piece.nuls)
        {
            const int section = local < 0 ? -1 : piece.joined[static_cast<std::size_t>(local)];
            nulLines_.push_back(
                {section < 0 ? AnsiString() : AnsiString(sections_[static_cast<std::size_t>(section)].name), raw});
        }
        // A piece whose sections are all its own is not read a second time.
        if (std::find(piece.again.begin(), piece.again.end(), 1) == piece.again.end())
        {
            continue;
        }
        int current = -1;
        for (std::size_t start = piece.from; start < piece.to;)
        {
            const auto [end, next] = LineEnd(kept, start);
            const TReadLine read = ReadLine(kept.substr(start, end - start));
            start = next;
            if (read.kind == TReadLine::kHeader)
            {
                current = piece.Find(read.text, FoldedHash(read.text));
            }
            else if (current >= 0 && read.kind == TReadLine::kKeyLine && piece.again[static_cast<std::size_t>(current)])
            {
                // AddReadLine drops a key the section already has, so the line of the earlier
                // piece wins, as the earlier line does in one pass.
                AddReadLine(lines_, sections_,
                            static_cast<std::size_t>(piece.joined[static_cast<std::size_t>(current)]), read.key,
                            read.whole ? read.text : text_.Keep2(read.key, '=', read.value));
            }
        }
    }
    SectionsChanged();
    ForgetCache();
}

void TMemIniFile::ParseLines(const TStrings& lines)
{
    Clear();
    int current = -1;
    for (int i = 0; i < lines.Count(); ++i)
    {
        // The text lives for one turn of the loop, so the line is parsed as not stable and what is
        // kept of it gets copied.
        const AnsiString line = lines.Strings(i);
        ParseLine(line, false, current);
    }
}

void TMemIniFile::ParseText(std::string_view text, int threads)
{
    ParseOwnText(AnsiString(text), threads);
}

namespace
{

// The first line at or after the place that is a section's header (with
// no NUL byte, which is told under the section before it); the text's end
// when none is.
std::size_t HeaderAtOrAfter(std::string_view text, std::size_t at)
{
    std::size_t start = at;
    // A place inside a line, or between CR and LF, first moves on to the next line start.
    // Otherwise the tail of a line that happens to begin with "[" would pass for a header.
    if (start > 0 && start < text.size() && !(text[start - 1] == '\n' || (text[start - 1] == '\r' && text[start] != '\n')))
    {
        start = LineEnd(text, start).second;
    }
    while (start < text.size())
    {
        const auto [end, next] = LineEnd(text, start);
        const TReadLine read = ReadLine(text.substr(start, end - start));
        // Cutting at headers gives each later piece its own first section, so no key line depends
        // on what another thread read.
        if (read.kind == TReadLine::kHeader && !read.nul)
        {
            return start;
        }
        start = next;
    }
    return text.size();
}

} // namespace

int ReadingThreadCount()
{
    // May be 0 when the number is not known; the clamp makes it 1.
    unsigned count = std::thread::hardware_concurrency();
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the processors this thread may run on. Where 2 of 32 are allowed, the answer is 2.
    if (sched_getaffinity(0, sizeof set, &set) == 0)
    {
        count = static_cast<unsigned>(CPU_COUNT(&set));
    }
#endif
    return static_cast<int>(std::clamp(count, 1U, 8U));
}

void TMemIniFile::ParseOwnText(AnsiString&& text, int threads)
{
    Clear();
    // The whole text kept once: most lines are views into it.
    const std::string_view kept = text_.Adopt(std::move(text));
    loneCarriageReturns_ = FindLoneCarriageReturns(kept);
    // A thread count above 0 is taken as given, even for a small text. Otherwise the size of the
    // text decides.
    const int parts = threads > 0 ? threads : (kept.size() < kBytesForThreads ? 1 : ReadingThreadCount());
    if (parts > 1)
    {
        std::vector<TPiece> pieces(static_cast<std::size_t>(parts));
        for (std::size_t t = 0; t < pieces.size(); ++t)
        {
            // For 900 bytes and 3 pieces the places are 0, 300 and 600, each then moved on to the
            // next header.
            const std::size_t at = kept.size() * t / pieces.size();
            // Starting no earlier than the piece before keeps the pieces in order and without
            // overlap. If one section spans several places, the pieces between come out empty,
            // which the parser and the joining both take.
            pieces[t].from = t == 0 ? 0 : HeaderAtOrAfter(kept, std::max(at, pieces[t - 1].from));
            if (t > 0)
            {
                pieces[t - 1].to = pieces[t].from;
            }
        }
        pieces.back().to = kept.size();
        RunOnReadingThreads(parts, [&](int t) { ParsePiece(kept, pieces[static_cast<std::size_t>(t)]); });
        JoinPieces(pieces, kept);
        return;
    }
    int current = -1;
    std::size_t start = 0;
    while (start < kept.size())
    {
        std::size_t end = start;
        // Ends lines as LineEnd does, so one pass and the pieces see the same lines.
        while (end < kept.size() && kept[end] != '\r' && kept[end] != '\n')
        {
            ++end;
        }
        ParseLine(kept.substr(start, end - start), true, current);
        if (end < kept.size() && kept[end] == '\r')
        {
            ++end;
        }
        if (end < kept.size() && kept[end] == '\n')
        {
            ++end;
        }
        start = end;
    }
}

AnsiString TMemIniFile::ReadString(const AnsiString& section, const AnsiString& key, const AnsiString& fallback)
{
    const int index = LookupSection(section, false);
    if (index < 0)
    {
        return fallback;
    }
    const TSection& found = sections_[static_cast<std::size_t>(index)];
    const TLines lines = LinesOf(found);
    const int at = FindKeyLine(lines, key, found.exactKeys);
    if (at < 0)
    {
        return fallback;
    }
    const std::string_view line = lines[static_cast<std::size_t>(at)];
    // Everything after the first "=", blanks included. A key with nothing after the "=" gives the
    // empty text, not the fallback.
    return AnsiString(line.substr(line.find('=') + 1));
}

void TMemIniFile::WriteString(const AnsiString& section, const AnsiString& key, const AnsiString& value)
{
    const auto index = static_cast<std::size_t>(FindOrAddSection(OneLine(section)));
    const AnsiString oneKey = OneLine(key);
    const int at = FindKeyLine(LinesOf(sections_[index]), oneKey, sections_[index].exactKeys);
    if (at >= 0)
    {
        // The old line is taken out and the new one added, not overwritten, because another value
        // can sort elsewhere. In a section that keeps file order the line therefore moves to the
        // end.
        EraseLine(sections_[index], lines_, static_cast<std::size_t>(at));
    }
    AddLine(lines_, sections_, index, text_.Keep2(oneKey, '=', OneLine(value)));
}

void TMemIniFile::AddValue(const AnsiString& section, const AnsiString& key, const AnsiString& value)
{
    const auto index = static_cast<std::size_t>(FindOrAddSection(OneLine(section)));
    // Looks for no earlier line of the key, so "A=1" and "A=2" can stand side by side. In a sorted
    // section the same line added twice is kept once.
    AddLine(lines_, sections_, index, text_.Keep2(OneLine(key), '=', OneLine(value)));
}

void TMemIniFile::AddFloat(const AnsiString& section, const AnsiString& key, double value)
{
    AddValue(section, key, SettingsFloatText(value));
}

void TMemIniFile::ReadSection(const AnsiString& section, TStrings& strings)
{
    strings.Clear();
    const int index = LookupSection(section, false);
    if (index < 0)
    {
        return;
    }
    for (const std::string_view line : LinesOf(sections_[static_cast<std::size_t>(index)]))
    {
        // A key that has several lines is listed once for each of them.
        strings.Add(AnsiString(LineName(line)));
    }
}

const std::vector<int>& TMemIniFile::Ordered() const
{
    // Built on the first call after a change, so this const method can write. Threads that share
    // the file need the order built before they start.
    if (!orderedValid_)
    {
        ordered_.clear();
        ordered_.reserve(live_);
        for (std::size_t i = 0; i < sections_.size(); ++i)
        {
            if (!sections_[i].erased)
            {
                ordered_.push_back(static_cast<int>(i));
            }
        }
        // No two names are the same bytes, so the order is total.
        std::sort(ordered_.begin(), ordered_.end(),
                  [this](int a, int b)
                  {
                      return SectionNameBefore(sections_[static_cast<std::size_t>(a)].name,
                                               sections_[static_cast<std::size_t>(b)].name);
                  });
        orderedValid_ = true;
    }
    return ordered_;
}

void TMemIniFile::ReadSections(TStrings& strings)
{
    strings.Clear();
    ForgetCache();
    for (const int index : Ordered())
    {
        strings.Add(AnsiString(sections_[static_cast<std::size_t>(index)].name));
    }
}

// The names are views into the model's text and stay valid until Clear or DropSections.
std::vector<std::string_view> TMemIniFile::SectionNamesAsAdded() const
{
    std::vector<std::string_view> names;
    names.reserve(live_);
    for (const TSection& section : sections_)
    {
        if (!section.erased)
        {
            names.push_back(section.name);
        }
    }
    return names;
}

// An index stays with its section while others are added or erased. DropSections and Clear make
// old indexes meaningless.
std::vector<int> TMemIniFile::SectionIndexesAsAdded() const
{
    std::vector<int> indexes;
    indexes.reserve(live_);
    for (std::size_t i = 0; i < sections_.size(); ++i)
    {
        if (!sections_[i].erased)
        {
            indexes.push_back(static_cast<int>(i));
        }
    }
    return indexes;
}

void TMemIniFile::RememberSection(int index)
{
    // An index that is out of range or of an erased section leaves the cache as it was.
    if (index < 0 || static_cast<std::size_t>(index) >= sections_.size() ||
        sections_[static_cast<std::size_t>(index)].erased)
    {
        return;
    }
    TLookupCache& cache = Cache();
    // The stored spelling goes into the cache, so the next lookup with just this spelling is
    // answered without the hash table.
    cache.name.assign(sections_[static_cast<std::size_t>(index)].name);
    cache.index = index;
}

void TMemIniFile::PrefetchSection(int index, bool entryNear) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= sections_.size())
    {
        return;
    }
    const TSection& section = sections_[static_cast<std::size_t>(index)];
    // Meant for two calls: the first fetches the section's entry, a later one the name and first
    // line reference the entry points to. Asking for the second step too early would itself wait
    // for the entry. Neither changes a result.
    if (!entryNear)
    {
        __builtin_prefetch(&section);
        return;
    }
    __builtin_prefetch(section.name.data());
    if (section.count != 0 && section.first < lines_.lines.size())
    {
        __builtin_prefetch(&lines_.lines[section.first]);
    }
}

std::string_view TMemIniFile::SectionNameAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= sections_.size() ||
        sections_[static_cast<std::size_t>(index)].erased)
    {
        return {};
    }
    return sections_[static_cast<std::size_t>(index)].name;
}

void TMemIniFile::ReadSectionsStartingWith(const AnsiString& prefix, TStrings& strings)
{
    strings.Clear();
    ForgetCache();
    std::vector<int> found;
    const auto take = [&](int index)
    {
        const std::string_view name = sections_[static_cast<std::size_t>(index)].name;
        // The bucket vouches only for the first two bytes, so the whole prefix is compared here,
        // with ASCII case ignored.
        if (name.size() >= prefix.size() && SameFolded(name.substr(0, prefix.size()), prefix))
        {
            found.push_back(index);
        }
    };
    // A prefix of one byte or none cannot choose a bucket, so all the sections are looked at. An
    // empty prefix takes each of them.
    if (prefix.size() < 2)
    {
        for (std::size_t i = 0; i < sections_.size(); ++i)
        {
            if (!sections_[i].erased)
            {
                take(static_cast<int>(i));
            }
        }
    }
    else
    {
        if (!leadingValid_)
        {
            byLeadingBytes_.clear();
            for (std::size_t i = 0; i < sections_.size(); ++i)
            {
                // A name shorter than two bytes cannot begin with a prefix of two or more, so
                // leaving it out loses nothing.
                if (!sections_[i].erased && sections_[i].name.size() >= 2)
                {
                    byLeadingBytes_[LeadingBytes(sections_[i].name)].push_back(static_cast<int>(i));
                }
            }
            leadingValid_ = true;
        }
        // The prefix "Client_" looks only at sections that begin with "cl" in either case.
        const auto bucket = byLeadingBytes_.find(LeadingBytes(prefix));
        if (bucket != byLeadingBytes_.end())
        {
            for (const int index : bucket->second)
            {
                take(index);
            }
        }
    }
    // The buckets hold the sections in the order they were added; the caller gets them in the
    // order ReadSections uses.
    std::sort(found.begin(), found.end(),
              [this](int a, int b)
              {
                  return SectionNameBefore(sections_[static_cast<std::size_t>(a)].name,
                                           sections_[static_cast<std::size_t>(b)].name);
              });
    for (const int index : found)
    {
        strings.Add(AnsiString(sections_[static_cast<std::size_t>(index)].name));
    }
}

void TMemIniFile::ReadSectionValues(const AnsiString& section, TStrings& strings)
{
    strings.Clear();
    const int index = LookupSection(section, false);
    if (index < 0)
    {
        return;
    }
    for (const std::string_view line : LinesOf(sections_[static_cast<std::size_t>(index)]))
    {
        strings.Add(AnsiString(line));
    }
}

// Copies no text: the lines point into the model and are good until it changes. A missing section
// gives an unset result, which differs from a section that has no lines.
TMemIniFile::TFoundLines TMemIniFile::SectionLines(const AnsiString& section)
{
    const int index = LookupSection(section, false);
    if (index < 0)
    {
        return TFoundLines();
    }
    return TFoundLines(LinesOf(sections_[static_cast<std::size_t>(index)]));
}

bool TMemIniFile::SectionExists(const AnsiString& section)
{
    return LookupSection(section, false) >= 0;
}

bool TMemIniFile::ValueExists(const AnsiString& section, const AnsiString& key)
{
    const int index = LookupSection(section, false);
    if (index < 0)
    {
        return false;
    }
    const TSection& found = sections_[static_cast<std::size_t>(index)];
    return FindKeyLine(LinesOf(found), key, found.exactKeys) >= 0;
}

void TMemIniFile::EraseSection(const AnsiString& section)
{
    const int index = LookupSection(section, true);
    if (index < 0)
    {
        return;
    }
    UnindexSection(index);
    TSection& erased = sections_[static_cast<std::size_t>(index)];
    // The entry stays in the vector as a marked one, so the indexes of the other sections do not
    // shift. A section added later under the same name gets a new entry at the end.
    erased.erased = true;
    // The whole block counts as dead, its free places included, so that AddLine knows when packing
    // pays.
    lines_.dead += erased.capacity;
    erased.count = 0;
    erased.capacity = 0;
    --live_;
    SectionsChanged();
    ForgetCache();
}

// Builds the model anew from the sections that stay, in their old order, and lets go of the old
// text. Their indexes change and views taken before are no longer valid. Indexes out of range and
// repeated ones are ignored.
void TMemIniFile::DropSections(const std::vector<int>& indexes)
{
    std::vector<char> dropped(sections_.size(), 0);
    for (const int index : indexes)
    {
        if (index >= 0 && static_cast<std::size_t>(index) < sections_.size())
        {
            dropped[static_cast<std::size_t>(index)] = 1;
        }
    }
    std::size_t left = 0;
    std::size_t leftLines = 0;
    for (std::size_t i = 0; i < sections_.size(); ++i)
    {
        if (!sections_[i].erased && !dropped[i])
        {
            ++left;
            leftLines += sections_[i].count;
        }
    }
    TTextStore text;
    std::vector<TSection> sections;
    sections.reserve(left);
    TLineStore lines;
    lines.lines.reserve(leftLines);
    for (std::size_t i = 0; i < sections_.size(); ++i)
    {
        const TSection& old = sections_[i];
        if (old.erased || dropped[i])
        {
            continue;
        }
        TSection kept = old;
        // Name and lines are copied into the new store because the old one, which may hold the
        // whole text of the file, is released below.
        kept.name = text.Keep(old.name);
        kept.first = static_cast<std::uint32_t>(lines.lines.size());
        kept.capacity = kept.count;
        for (const std::string_view line : LinesOf(old))
        {
            lines.lines.push_back(lines.Ref(text.Keep(line)));
        }
        sections.push_back(kept);
    }
    sections_ = std::move(sections);
    lines_ = std::move(lines);
    text_ = std::move(text);
    live_ = sections_.size();
    // The slots still hold the old indexes, so the table is filled again from the new sections.
    Rehash(SlotsFor(live_));
    ordered_ = {};
    byLeadingBytes_ = {};
    SectionsChanged();
    ForgetCache();
}

void TMemIniFile::DeleteKey(const AnsiString& section, const AnsiString& key)
{
    const int index = LookupSection(section, true);
    if (index < 0)
    {
        return;
    }
    TSection& lines = sections_[static_cast<std::size_t>(index)];
    const int at = FindKeyLine(LinesOf(lines), key, lines.exactKeys);
    if (at >= 0)
    {
        // Takes out the first line of the key. The section stays, even without lines, and so does
        // the lookup cache, as no index changes.
        EraseLine(lines, lines_, static_cast<std::size_t>(at));
    }
}

// Each section gets its header, its lines and a blank line after them. A section without lines
// still writes its header.
void TMemIniFile::BuildLines(TStrings& strings) const
{
    strings.Clear();
    for (const int index : Ordered())
    {
        const TSection& section = sections_[static_cast<std::size_t>(index)];
        strings.Add("[" + AnsiString(section.name) + "]");
        for (const std::string_view line : LinesOf(section))
        {
            strings.Add(AnsiString(line));
        }
        strings.Add("");
    }
}

// Writes a temporary file beside the target and renames it over the target at the end. Until then
// the old file is untouched, so a failed write raises EFCreateError and leaves the settings as
// they were.
void TMemIniFile::UpdateFile()
{
    TStringList lines;
    BuildLines(lines);
    const AnsiString text = lines.Text();
    const AnsiString& target = FileName();
    // The same folder keeps both names on one file system, which rename needs. The process number
    // keeps two processes from writing the same temporary file.
    const AnsiString temporary = target + ".tmp" + IntToStr(static_cast<std::int64_t>(getpid()));
    // The new file can be read and written by its owner alone, and after the rename this holds for
    // the target too.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
    {
        RaiseCreateError(target, errno);
    }
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A signal interrupted the call before anything was written, so it is simply tried again.
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            // The error is saved first because close and unlink may overwrite errno. A write of 0
            // bytes sets no errno, so it is told as an input/output error.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temporary.c_str());
            RaiseCreateError(target, error);
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must have reached the disk before the rename, or a crash could leave the new name
    // on an incomplete file. The file is closed even when this fails, and the first of the two
    // errors is the one told.
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (synced != 0 || closed != 0)
    {
        const int error = synced != 0 ? synced : closed;
        ::unlink(temporary.c_str());
        RaiseCreateError(target, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0)
    {
        const int error = errno;
        ::unlink(temporary.c_str());
        RaiseCreateError(target, error);
    }
}

TSectionKeyTable::TSectionKeyTable(std::vector<std::string_view> keys) : keys_(std::move(keys))
{
    // At least four times as many slots as keys, so there is always a free one to end a search: 3
    // keys give 16 slots, and no keys give 4. The keys are views and their texts must outlive the
    // table.
    slots_.assign(std::bit_ceil(4 * keys_.size() + 4), -1);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < keys_.size(); ++i)
    {
        std::size_t slot = FoldedHash(keys_[i]) & mask;
        while (slots_[slot] >= 0)
        {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = static_cast<int>(i);
    }
}

int TSectionKeyTable::Find(std::string_view name) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = FoldedHash(name) & mask;; slot = (slot + 1) & mask)
    {
        const int key = slots_[slot];
        // Gives the key's place in the list the table was made from, or -1, the mark of a free
        // slot. ASCII case is ignored, so the table is meant for sections that do not tell "C1"
        // from "c1".
        if (key < 0 || SameKey(keys_[static_cast<std::size_t>(key)], name, false))
        {
            return key;
        }
    }
}

TSectionKeyValues::TSectionKeyValues(const TSectionKeyTable& table, TMemIniFile::TFoundLines lines)
    : lines_(lines ? *lines : TMemIniFile::TLines()), lineOf_(table.Count(), -1)
{
    // One pass over the lines finds all the keys, where ReadString would scan the section for
    // each. The lines are not copied, so the object is good only until the model changes.
    for (std::size_t i = 0; i < lines_.size(); ++i)
    {
        const int key = table.Find(LineName(lines_[i]));
        // The first line of a key wins, as it does in ReadString.
        if (key >= 0 && lineOf_[static_cast<std::size_t>(key)] < 0)
        {
            lineOf_[static_cast<std::size_t>(key)] = static_cast<int>(i);
        }
    }
}

AnsiString TSectionKeyValues::Read(int key, const AnsiString& fallback) const
{
    // The key is its place in the table and is not checked, so a -1 from Find must not be passed
    // here.
    const int at = lineOf_[static_cast<std::size_t>(key)];
    if (at < 0)
    {
        return fallback;
    }
    const std::string_view line = lines_[static_cast<std::size_t>(at)];
    return AnsiString(line.substr(line.find('=') + 1));
}

} // namespace scrivel
