// A multimap from text keys that walks its elements in insertion order, so
// that every walk of a portfolio (which option on a base comes first, which
// record a log prints first) is the same from run to run. Element addresses
// stay valid until that element is erased, whatever else is inserted.
#pragma once

#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace DL
{
namespace MDPLUS
{
template <class T>
class TOrderedMultiMap
{
public:
    using value_type = std::pair<const std::string, T>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    TOrderedMultiMap() = default;
    TOrderedMultiMap(const TOrderedMultiMap& other) : items(other.items) { reindex(); }
    TOrderedMultiMap(TOrderedMultiMap&& other) noexcept = default;
    TOrderedMultiMap& operator=(const TOrderedMultiMap& other)
    {
        if (this != &other)
        {
            items = other.items;
            reindex();
        }
        return *this;
    }
    TOrderedMultiMap& operator=(TOrderedMultiMap&& other) noexcept = default;

    iterator begin() { return items.begin(); }
    iterator end() { return items.end(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    size_t count(const std::string& key) const { return index.count(key); }

    // The first element inserted under key that is still there; end() if none.
    iterator find(const std::string& key)
    {
        const auto it = firstOf(key);
        return it == index.end() ? items.end() : it->second.position;
    }
    const_iterator find(const std::string& key) const
    {
        const auto it = firstOf(key);
        return it == index.end() ? items.end() : const_iterator(it->second.position);
    }

    // Always inserts, also beside elements of the same key.
    iterator insert(const std::string& key, T value)
    {
        const iterator it = items.emplace(items.end(), key, std::move(value));
        index.emplace(key, Entry{it, ++serial});
        return it;
    }
    iterator erase(iterator position)
    {
        const auto range = index.equal_range(position->first);
        for (auto it = range.first; it != range.second; ++it)
        {
            if (it->second.position == position)
            {
                index.erase(it);
                break;
            }
        }
        return items.erase(position);
    }
    void clear()
    {
        items.clear();
        index.clear();
    }

private:
    struct Entry
    {
        iterator position;
        unsigned long long order;
    };
    using Index = std::unordered_multimap<std::string, Entry>;

    typename Index::const_iterator firstOf(const std::string& key) const
    {
        const auto range = index.equal_range(key);
        auto best = range.second;
        for (auto it = range.first; it != range.second; ++it)
        {
            if (best == range.second || it->second.order < best->second.order)
            {
                best = it;
            }
        }
        return best == range.second ? index.end() : best;
    }
    void reindex()
    {
        index.clear();
        serial = 0;
        for (auto it = items.begin(); it != items.end(); ++it)
        {
            index.emplace(it->first, Entry{it, ++serial});
        }
    }

    std::list<value_type> items;
    Index index;
    unsigned long long serial = 0;
};
} // namespace MDPLUS
} // namespace DL
