// The flat parameters of a settings section: lookups by binary search over
// the sorted entries, edits that keep their texts in the section's own
// nodes, and the grammar's bulk way in.
#include "IniSection.h"

#include <algorithm>
#include <functional>
#include <span>
#include <stdexcept>

namespace DL
{
namespace
{
const StringMapComparerFunc kLess;

bool sameKey(std::string_view a, std::string_view b)
{
    return !kLess(a, b) && !kLess(b, a);
}
} // namespace

TIniSection::TIniSection(std::initializer_list<std::pair<std::string_view, std::string_view>> entries)
{
    for (const auto& [key, value] : entries)
    {
        emplace(key, value);
    }
}

TIniSection::TIniSection(const TIniSection& other)
    : m_entries(other.m_entries), m_runFirst(other.m_runFirst), m_runLast(other.m_runLast), m_text(other.m_text)
{
    // Texts of the shared buffer stay views into it; those the other
    // section owns are copied into this one's nodes.
    for (value_type& entry : m_entries)
    {
        if (!other.inText(entry.first))
        {
            entry.first = own(entry.first);
        }
        if (!other.inText(entry.second))
        {
            entry.second = own(entry.second);
        }
    }
}

// A moved-from section is empty: it must not keep answering from a run of
// a text it no longer holds.
TIniSection::TIniSection(TIniSection&& other) noexcept
    : m_entries(std::move(other.m_entries)), m_runFirst(std::exchange(other.m_runFirst, nullptr)),
      m_runLast(std::exchange(other.m_runLast, nullptr)), m_text(std::move(other.m_text)),
      m_owned(std::move(other.m_owned))
{
    other.m_entries.clear();
}

TIniSection& TIniSection::operator=(TIniSection&& other) noexcept
{
    if (this != &other)
    {
        m_entries = std::move(other.m_entries);
        other.m_entries.clear();
        m_runFirst = std::exchange(other.m_runFirst, nullptr);
        m_runLast = std::exchange(other.m_runLast, nullptr);
        m_text = std::move(other.m_text);
        m_owned = std::move(other.m_owned);
        other.m_owned.clear();
    }
    return *this;
}

TIniSection& TIniSection::operator=(const TIniSection& other)
{
    if (this != &other)
    {
        TIniSection copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void TIniSection::unshare()
{
    if (m_runFirst != nullptr)
    {
        const TIniPlaces places = m_text->Places();
        m_entries.clear();
        m_entries.reserve(static_cast<size_t>(m_runLast - m_runFirst));
        for (const TIniParsedEntry* entry = m_runFirst; entry != m_runLast; ++entry)
        {
            m_entries.emplace_back(places.KeyOf(*entry), places.ValueOf(*entry));
        }
        m_runFirst = nullptr;
        m_runLast = nullptr;
    }
}

bool TIniSection::inText(std::string_view text) const noexcept
{
    // The empty text needs no storage: any view of it stays valid.
    if (text.empty())
    {
        return true;
    }
    if (m_text == nullptr)
    {
        return false;
    }
    const std::less<const char*> before;
    const char* first = m_text->data();
    return !before(text.data(), first) && !before(first + m_text->size, text.data());
}

TIniText TIniSection::own(std::string_view text)
{
    if (text.empty())
    {
        return TIniText();
    }
    m_owned.emplace_front(text);
    return TIniText(m_owned.front());
}

void TIniSection::release(const TIniText& text) noexcept
{
    if (inText(text))
    {
        return;
    }
    const char* data = text.data();
    m_owned.remove_if([data](const std::string& owned) { return owned.data() == data; });
}

void TIniSection::releaseAll(std::vector<const char*>& starts)
{
    if (starts.empty())
    {
        return;
    }
    const std::less<const char*> before;
    std::sort(starts.begin(), starts.end(), before);
    m_owned.remove_if([&](const std::string& owned)
                      { return std::binary_search(starts.begin(), starts.end(), owned.data(), before); });
}

size_t TIniSection::indexOf(std::string_view key, bool& found) const
{
    // Keys are mostly looked up and added in order: the last entry is
    // tried before the search.
    const size_t count = size();
    if (count == 0 || kLess(keyAt(count - 1), key))
    {
        found = false;
        return count;
    }
    size_t low = 0;
    size_t high = count - 1;
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (kLess(keyAt(middle), key))
        {
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    found = !kLess(key, keyAt(low));
    return low;
}

TIniSection::const_iterator TIniSection::find(std::string_view key) const
{
    bool found = false;
    const size_t i = indexOf(key, found);
    return found ? begin() + i : end();
}

TIniText TIniSection::at(std::string_view key) const
{
    const auto it = find(key);
    if (it == end())
    {
        throw std::out_of_range("settings section has no such key");
    }
    return it.value();
}

TIniFound TIniSection::value(std::string_view key) const
{
    const auto it = find(key);
    return it == end() ? TIniFound() : TIniFound(it.value());
}

TIniSection::const_iterator TIniSection::lower_bound(std::string_view key) const
{
    bool found = false;
    return begin() + indexOf(key, found);
}

std::pair<TIniSection::iterator, bool> TIniSection::emplace(std::string_view key, std::string_view value)
{
    bool found = false;
    const size_t i = indexOf(key, found);
    if (found)
    {
        return {begin() + i, false};
    }
    // Both copies are made before the entry exists, so a key or value read
    // from this very section is still whole when it is copied.
    const TIniText ownedKey = own(key);
    const TIniText ownedValue = own(value);
    unshare();
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(i), {ownedKey, ownedValue});
    return {begin() + i, true};
}

TIniSection::TValueRef TIniSection::operator[](std::string_view key)
{
    return TValueRef(*this, emplace(key, std::string_view()).first.key());
}

TIniSection::iterator TIniSection::insert_or_assign(std::string_view key, std::string_view value)
{
    bool found = false;
    const size_t i = indexOf(key, found);
    if (!found)
    {
        return emplace(key, value).first;
    }
    assignAt(i, value);
    return begin() + i;
}

void TIniSection::assignAt(size_t index, std::string_view value)
{
    // The new text is copied before the old one goes: the value may be a
    // view of the old one.
    const TIniText stored = own(value);
    unshare();
    release(m_entries[index].second);
    m_entries[index].second = stored;
}

TIniSection::iterator TIniSection::erase(const_iterator it)
{
    const auto index = static_cast<size_t>(it - begin());
    unshare();
    release(m_entries[index].first);
    release(m_entries[index].second);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    return begin() + index;
}

size_t TIniSection::erase(std::string_view key)
{
    const auto it = find(key);
    if (it == end())
    {
        return 0;
    }
    erase(it);
    return 1;
}

void TIniSection::clear() noexcept
{
    m_entries.clear();
    m_runFirst = nullptr;
    m_runLast = nullptr;
    m_owned.clear();
    m_text.reset();
}

bool operator==(const TIniSection& a, const TIniSection& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
    {
        if (std::string_view(x.key()) != std::string_view(y.key()) ||
            std::string_view(x.value()) != std::string_view(y.value()))
        {
            return false;
        }
    }
    return true;
}

void TIniSection::AdoptParsed(const std::shared_ptr<const TIniParsedText>& text, const TIniParsedEntry* first,
                              const TIniParsedEntry* last, bool sorted)
{
    if (first == last)
    {
        return;
    }
    const TIniPlaces places = text->Places();
    const std::span<const TIniParsedEntry> parsed(first, last);
    if (m_text != nullptr && m_text != text)
    {
        // Read before from another text: these entries are copied in.
        for (const TIniParsedEntry& entry : parsed)
        {
            emplace(places.KeyOf(entry), places.ValueOf(entry));
        }
        return;
    }
    m_text = text;
    if (empty() && sorted)
    {
        // The usual case: a section met once, its keys in order. Its run
        // is held where the grammar left it.
        m_entries.clear();
        m_runFirst = first;
        m_runLast = last;
        return;
    }
    unshare();
    // Keys out of order or repeated, or the section met again: the new
    // entries are sorted (a repeated key's first value first) and merged
    // behind the present ones, which win.
    std::vector<value_type> incoming;
    incoming.reserve(parsed.size());
    for (const TIniParsedEntry& entry : parsed)
    {
        incoming.emplace_back(places.KeyOf(entry), places.ValueOf(entry));
    }
    if (!sorted)
    {
        std::stable_sort(incoming.begin(), incoming.end(),
                         [](const value_type& a, const value_type& b) { return kLess(a.first, b.first); });
    }
    std::vector<value_type> merged;
    merged.reserve(m_entries.size() + incoming.size());
    auto present = m_entries.begin();
    for (size_t i = 0; i < incoming.size(); ++i)
    {
        if (i > 0 && sameKey(incoming[i - 1].first, incoming[i].first))
        {
            continue;
        }
        while (present != m_entries.end() && kLess(present->first, incoming[i].first))
        {
            merged.push_back(*present++);
        }
        if (present != m_entries.end() && sameKey(present->first, incoming[i].first))
        {
            continue;
        }
        merged.push_back(incoming[i]);
    }
    merged.insert(merged.end(), present, m_entries.end());
    m_entries.swap(merged);
}
} // namespace DL
