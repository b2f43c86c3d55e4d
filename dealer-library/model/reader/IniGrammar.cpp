// The line grammar of the settings text. It copies the text once into a
// buffer the sections it fills share, reads that buffer one line at a time
// and ends each kept name and value there with a NUL (the byte after a
// trimmed name or value is never part of it). The parameters of all
// sections are collected as views in one vector, of which each section
// takes its run.
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "LineScan.h"
#include "StringUtils.h"
#include "TIniParser.h"

namespace DL
{
namespace
{
// Insertion that never replaces. Settings texts are mostly written in key
// order, so the end is offered as the place: a key after the last one goes
// there after one comparison, any other is looked up. The entry is built
// in place from the views.
template <class Map>
void insertFirstWins(Map& map, std::string_view key, std::string_view value)
{
    map.emplace_hint(map.end(), std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(value));
}

bool isBlank(char c)
{
    return AsciiIsSpace(static_cast<unsigned char>(c));
}

// A section met again (any case) answers its first entry. Headers are
// mostly written in dictionary order, at least in long runs: the place
// after the section added last is offered first, which a name in order
// takes after two comparisons.
TIniSections::iterator findOrAdd(TIniSections& sections, TIniSections::iterator last, std::string_view pendingName)
{
    const auto hint = last == sections.end() ? sections.end() : std::next(last);
    return sections.emplace_hint(hint, std::piecewise_construct, std::forward_as_tuple(pendingName),
                                 std::forward_as_tuple());
}

// Keeps the sections a read makes as runs in dictionary order: a section
// after the one made before it goes on that one's run, any other starts a
// run. A text written in order is one run; one with a few sections out of
// place (a general section first, say) has a long run and a few short
// ones, which are merged into it by binary search. A text out of order
// more than that gives no order: walking the dictionary is then cheaper.
class TOrderRecorder
{
public:
    TOrderRecorder(TSectionOrder* order, const TIniSections& sections) : m_order(order)
    {
        if (m_order != nullptr)
        {
            m_order->clear();
            if (!sections.empty())
            {
                m_order = nullptr;
            }
        }
    }

    void Made(TIniSections::iterator made)
    {
        if (m_order == nullptr)
        {
            return;
        }
        if (m_order->empty() || !m_less(m_order->back()->first, made->first))
        {
            m_runs.push_back(m_order->size());
        }
        m_order->push_back(made);
    }

    void Finish(const TIniSections& sections)
    {
        if (m_order == nullptr || m_runs.size() <= 1)
        {
            return;
        }
        TSectionOrder& made = *m_order;
        m_runs.push_back(made.size());
        size_t longest = 0;
        for (size_t run = 1; run + 1 < m_runs.size(); ++run)
        {
            if (m_runs[run + 1] - m_runs[run] > m_runs[longest + 1] - m_runs[longest])
            {
                longest = run;
            }
        }
        const auto first = made.begin() + static_cast<std::ptrdiff_t>(m_runs[longest]);
        const auto last = made.begin() + static_cast<std::ptrdiff_t>(m_runs[longest + 1]);
        const size_t others = made.size() - static_cast<size_t>(last - first);
        if (others * 16 > made.size())
        {
            made.clear();
            return;
        }
        const auto before = [less = sections.key_comp()](TIniSections::iterator a, TIniSections::iterator b)
        { return less(a->first, b->first); };
        TSectionOrder rest(made.begin(), first);
        rest.insert(rest.end(), last, made.end());
        std::sort(rest.begin(), rest.end(), before);
        TSectionOrder merged;
        merged.reserve(made.size());
        auto from = first;
        for (const TIniSections::iterator section : rest)
        {
            const auto to = std::upper_bound(from, last, section, before);
            merged.insert(merged.end(), from, to);
            merged.push_back(section);
            from = to;
        }
        merged.insert(merged.end(), from, last);
        made.swap(merged);
    }

private:
    TSectionOrder* m_order;
    TIniSections::key_compare m_less;
    // Where each run starts in the order.
    std::vector<size_t> m_runs;
};

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The entries of a text grow as far as its lines read so far let one
// expect for the whole of it, and by an eighth at least: doubling would
// leave up to half of a large text's entries unused, and hold the old and
// the new block at once while growing.
template <class Entries>
void reserveFor(Entries& entries, size_t read, size_t size)
{
    const size_t held = entries.size();
    const double perByte = read == 0 ? 0.0 : static_cast<double>(held) / static_cast<double>(read);
    size_t expected = static_cast<size_t>(perByte * static_cast<double>(size));
    expected += expected / 16 + 64;
    entries.reserve(std::max(expected, held + held / 8 + 64));
}

size_t byteOrderMarkSize(std::string_view text)
{
    return text.substr(0, byteOrderMark.size()) == byteOrderMark ? byteOrderMark.size() : 0;
}

// Reads the text at bytes, whose NUL stands at bytes[size], into the
// sections. The buffer is the store's; its NULs are written while reading,
// each behind bytes already read. With a source, the text is copied from it
// into the buffer a block at a time, just before the block is read, so the
// lines are read (and their NULs written) while the block is still in the
// cache. With an order, the sections made are handed back in it, in the
// dictionary's order, when that can be had without walking the dictionary.
void parseInto(std::shared_ptr<TIniParsedText> store, char* const bytes, const char* const source, const size_t size,
               char comment, TIniSections* sections, TClientCvalSection& cval, TSectionOrder* order)
{
    if (store->size > TIniParsedText::kMaxSize)
    {
        throw std::length_error("a settings text of 4 GiB or more cannot be read");
    }
    TOrderRecorder recorder(order, *sections);
    const std::string& clientCvalUp = TIniParser::GetIniSectCodeUp(iscClientCval);
    size_t copied = source == nullptr ? size : 0;
    static constexpr size_t block = 4 * 1024;
    const auto copyBlock = [&]()
    {
        const size_t upTo = size - copied < block ? size : copied + block;
        std::memcpy(bytes + copied, source + copied, upTo - copied);
        copied = upTo;
    };
    const StringMapComparerFunc less;

    std::string_view pending;
    bool hasPending = false;
    TSettingsSection* current = nullptr;
    auto last = sections->end();
    bool cvalSeen = false;
    bool inCval = false;
    // The entries of every section, in text order, go into one vector the
    // sections share; they take their runs of it only at the end, when it
    // no longer grows.
    struct Run
    {
        TSettingsSection* section;
        size_t first;
        size_t last;
        bool sorted;
    };
    auto& parsed = store->entries;
    // Entries give their places from the start of the store's bytes.
    const char* const base = store->data();
    // A first guess small beside the text: the entries are sized from the
    // lines read once it runs full.
    parsed.reserve(size / 256);
    std::vector<Run> runs;
    size_t runFirst = 0;
    bool sorted = true;
    // The key of the run's last entry, while the run is in order.
    std::string_view lastKey;
    const auto closeRun = [&]()
    {
        if (current != nullptr && parsed.size() > runFirst)
        {
            runs.push_back({current, runFirst, parsed.size(), sorted});
        }
        runFirst = parsed.size();
        sorted = true;
    };
    const TLineScanner scan = LineScanner();

    size_t from = 0;
    while (from < size)
    {
        // Where the line stops (its line feed or comment sign) and its first
        // "=" before that, in the copied part of the buffer; a block more is
        // copied until the stop is found or the text ends.
        const size_t start = from;
        const char* searched = bytes + start;
        const char* eq = nullptr;
        const char* stop = nullptr;
        for (;;)
        {
            const TLineStop found = scan(searched, bytes + copied, comment);
            if (eq == nullptr)
            {
                eq = found.equals;
            }
            if (found.stop != bytes + copied || copied == size)
            {
                stop = found.stop;
                break;
            }
            searched = found.stop;
            copyBlock();
        }
        // After a comment sign, the line's end is searched for alone.
        size_t end = static_cast<size_t>(stop - bytes);
        if (end != size && *stop != '\n')
        {
            for (;;)
            {
                const void* lf = std::memchr(bytes + end, '\n', copied - end);
                if (lf != nullptr)
                {
                    end = static_cast<size_t>(static_cast<const char*>(lf) - bytes);
                    break;
                }
                end = copied;
                if (copied == size)
                {
                    break;
                }
                copyBlock();
            }
        }
        from = end + 1;

        // The line, without its comment and the blanks around it, as
        // pointers: every line passes here.
        const char* lineFirst = bytes + start;
        const char* lineLast = stop;
        while (lineLast > lineFirst && isBlank(lineLast[-1]))
        {
            --lineLast;
        }
        while (lineFirst < lineLast && isBlank(*lineFirst))
        {
            ++lineFirst;
        }
        if (lineFirst == lineLast)
        {
            continue;
        }
        if (*lineFirst == '[')
        {
            const auto* close = static_cast<const char*>(
                std::memchr(lineFirst + 1, ']', static_cast<size_t>(lineLast - lineFirst - 1)));
            if (close == nullptr || close == lineFirst + 1)
            {
                continue;
            }
            pending = std::string_view(lineFirst + 1, static_cast<size_t>(close - lineFirst - 1));
            hasPending = true;
            continue;
        }
        if (current == nullptr && !hasPending)
        {
            continue;
        }
        // A "=" is no blank: the first one stands inside the trimmed line.
        if (eq == nullptr || eq == lineFirst)
        {
            continue;
        }
        // The line is trimmed already: its key can end in blanks (never
        // all of it: its first byte is none), its value start with them.
        const char* keyLast = eq;
        while (isBlank(keyLast[-1]))
        {
            --keyLast;
        }
        const char* valueFirst = eq + 1;
        while (valueFirst < lineLast && isBlank(*valueFirst))
        {
            ++valueFirst;
        }
        const std::string_view key(lineFirst, static_cast<size_t>(keyLast - lineFirst));
        const std::string_view value(valueFirst, static_cast<size_t>(lineLast - valueFirst));

        if (hasPending)
        {
            if (inCval)
            {
                cvalSeen = true;
            }
            inCval = false;
            if (!cvalSeen && EqualsUpper(pending, clientCvalUp))
            {
                inCval = true;
            }
            closeRun();
            const size_t held = sections->size();
            last = findOrAdd(*sections, last, pending);
            if (sections->size() != held)
            {
                recorder.Made(last);
            }
            current = &last->second;
            hasPending = false;
        }
        if (inCval)
        {
            insertFirstWins(cval, key, value);
            continue;
        }
        // Behind the key stand blanks or "=", behind the value blanks, the
        // comment sign, the line feed or the buffer's own NUL.
        bytes[keyLast - bytes] = '\0';
        bytes[lineLast - bytes] = '\0';
        if (sorted && parsed.size() > runFirst && !less(lastKey, key))
        {
            sorted = false;
        }
        lastKey = key;
        if (parsed.size() == parsed.capacity())
        {
            reserveFor(parsed, from, size);
        }
        store->Add(static_cast<size_t>(key.data() - base), key.size(), static_cast<size_t>(value.data() - base),
                   value.size());
    }
    closeRun();
    recorder.Finish(*sections);
    const TIniPlaces places = store->Places();
    // A run whose keys came out of order is put in order where it stands,
    // a repeated key keeping its first value: its section then holds the
    // run as it holds a sorted one, rather than a copy of its own beside
    // the shared entries.
    for (Run& run : runs)
    {
        if (!run.sorted)
        {
            const auto first = parsed.begin() + static_cast<std::ptrdiff_t>(run.first);
            const auto last = parsed.begin() + static_cast<std::ptrdiff_t>(run.last);
            const auto keyLess = [&less, places](const TIniParsedEntry& a, const TIniParsedEntry& b)
            { return less(places.KeyOf(a), places.KeyOf(b)); };
            std::stable_sort(first, last, keyLess);
            const auto kept = std::unique(first, last,
                                          [&keyLess](const TIniParsedEntry& a, const TIniParsedEntry& b)
                                          { return !keyLess(a, b) && !keyLess(b, a); });
            run.last = static_cast<size_t>(kept - parsed.begin());
            run.sorted = true;
        }
    }
    const std::shared_ptr<const TIniParsedText> shared = std::move(store);
    for (const Run& run : runs)
    {
        run.section->AdoptParsed(shared, shared->entries.data() + run.first, shared->entries.data() + run.last,
                                 run.sorted);
    }
}

// A text this large gets a buffer of its own from the system at every
// read (the allocator keeps no free block that large): it is asked for in
// huge pages, which fault in 2 MiB at a time, and the last one handed back
// is kept for the next read.
constexpr size_t hugePage = size_t{2} << 20;
constexpr size_t largeText = size_t{32} << 20;

struct TKeptCopy
{
    std::mutex lock;
    char* bytes = nullptr;
    size_t capacity = 0;
};

// Never destroyed: a reader destroyed at exit still hands its buffer back.
TKeptCopy& keptCopy()
{
    static TKeptCopy* const kept = new TKeptCopy;
    return *kept;
}
} // namespace

char* AllocateTextCopy(size_t size, size_t& capacity)
{
    if (size >= largeText)
    {
        const size_t rounded = (size + hugePage - 1) & ~(hugePage - 1);
        TKeptCopy& kept = keptCopy();
        char* stale = nullptr;
        {
            const std::lock_guard<std::mutex> guard(kept.lock);
            // A kept buffer much larger than the text goes back to the
            // system rather than stay held by a small text.
            if (kept.bytes != nullptr && kept.capacity >= rounded && kept.capacity / 2 <= rounded)
            {
                capacity = kept.capacity;
                return std::exchange(kept.bytes, nullptr);
            }
            stale = std::exchange(kept.bytes, nullptr);
        }
        std::free(stale);
        if (void* block = std::aligned_alloc(hugePage, rounded))
        {
            ::madvise(block, rounded, MADV_HUGEPAGE);
            capacity = rounded;
            return static_cast<char*>(block);
        }
    }
    void* block = std::malloc(size);
    if (block == nullptr)
    {
        throw std::bad_alloc();
    }
    capacity = size;
    return static_cast<char*>(block);
}

void ReleaseTextCopy(char* bytes, size_t capacity) noexcept
{
    if (bytes != nullptr && capacity >= largeText)
    {
        TKeptCopy& kept = keptCopy();
        const std::lock_guard<std::mutex> guard(kept.lock);
        std::swap(bytes, kept.bytes);
        kept.capacity = capacity;
    }
    std::free(bytes);
}

void DropKeptTextCopy() noexcept
{
    TKeptCopy& kept = keptCopy();
    char* bytes = nullptr;
    {
        const std::lock_guard<std::mutex> guard(kept.lock);
        bytes = std::exchange(kept.bytes, nullptr);
    }
    std::free(bytes);
}

void ParseSettings_T(std::string_view text, char comment, TIniSections* sections, TClientCvalSection& cval)
{
    ParseSettings_T(text, comment, sections, cval, nullptr);
}

void ParseSettings_T(std::string_view text, char comment, TIniSections* sections, TClientCvalSection& cval,
                     TSectionOrder* order)
{
    if (sections == nullptr)
    {
        return;
    }
    text.remove_prefix(byteOrderMarkSize(text));
    auto store = std::make_shared<TIniParsedText>();
    store->size = text.size();
    size_t capacity = 0;
    char* const copy = AllocateTextCopy(text.size() + 1, capacity);
    store->copy = decltype(store->copy)(copy, TIniParsedText::TFreeBytes(capacity));
    char* const bytes = store->copy.get();
    bytes[text.size()] = '\0';
    parseInto(std::move(store), bytes, text.data(), text.size(), comment, sections, cval, order);
}

void ParseSettingsText(std::string&& text, char comment, TIniSections* sections, TClientCvalSection& cval,
                       TSectionOrder* order)
{
    if (sections == nullptr)
    {
        return;
    }
    auto store = std::make_shared<TIniParsedText>();
    store->handed = std::move(text);
    store->size = store->handed.size();
    const size_t from = byteOrderMarkSize(store->handed);
    char* const bytes = store->handed.data() + from;
    const size_t size = store->handed.size() - from;
    parseInto(std::move(store), bytes, nullptr, size, comment, sections, cval, order);
}

void (*const ParseSettings)(std::string_view, char, TIniSections*, TClientCvalSection&) = ParseSettings_T;
} // namespace DL
