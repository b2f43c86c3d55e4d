// A group of entries keyed by name, byte by byte, held in one sorted
// vector rather than in tree nodes. The reader fills the largest group
// (the clients of a library, tens of thousands of them) once per load:
// each entry then costs an append, where a tree would allocate a node and
// rebalance. Lookups are binary searches. An insertion or erasure moves the
// entries behind it, so no iterator or reference into the group stays
// valid across one: the group is for what is walked and looked up, not for
// what others point into.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace DL
{
template <class T>
class TFlatByName
{
public:
    using key_type = std::string;
    using mapped_type = T;
    using value_type = std::pair<std::string, T>;
    using size_type = size_t;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    const_iterator begin() const noexcept { return m_entries.begin(); }
    const_iterator end() const noexcept { return m_entries.end(); }
    size_t size() const noexcept { return m_entries.size(); }
    bool empty() const noexcept { return m_entries.empty(); }

    const_iterator find(std::string_view key) const
    {
        const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, keyBefore);
        return it != end() && it->first == key ? it : end();
    }
    size_t count(std::string_view key) const { return find(key) == end() ? 0 : 1; }
    const T& at(std::string_view key) const
    {
        const auto it = find(key);
        if (it == end())
        {
            throw std::out_of_range("no such entry in the group");
        }
        return it->second;
    }

    // Adds the entry unless the key is there already (the entry held
    // stays). A key after the last one is appended after one comparison.
    void try_emplace(std::string_view key, T value)
    {
        const bool last = m_entries.empty() || std::string_view(m_entries.back().first) < key;
        if (m_filling || last)
        {
            m_inOrder = m_inOrder && last;
            m_entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                                   std::forward_as_tuple(std::move(value)));
            return;
        }
        const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, keyBefore);
        if (it->first != key)
        {
            m_entries.emplace(it, std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::move(value)));
        }
    }

    // Filling the group from empty in one go: between the two calls,
    // try_emplace appends whatever the order of the keys, and the group is
    // sorted once when the fill ends, the first entry of a key kept, as
    // try_emplace keeps it. A load whose keys come out of their byte order
    // (names that fold to one case sort apart from their bytes) thus costs
    // one sort, not a move of the entries behind each key. No lookup may
    // come between.
    void StartFill(size_t expected)
    {
        m_entries.clear();
        m_entries.reserve(expected);
        m_filling = true;
        m_inOrder = true;
    }
    void EndFill()
    {
        m_filling = false;
        if (!m_inOrder)
        {
            std::stable_sort(m_entries.begin(), m_entries.end(),
                             [](const value_type& a, const value_type& b) { return a.first < b.first; });
            m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                                        [](const value_type& a, const value_type& b) { return a.first == b.first; }),
                            m_entries.end());
            m_inOrder = true;
        }
        // What the reserve left unused goes back, when that is most of it.
        if (m_entries.capacity() / 2 > m_entries.size())
        {
            m_entries.shrink_to_fit();
        }
    }

    void erase(const_iterator it) { m_entries.erase(it); }
    void clear() noexcept
    {
        m_entries.clear();
        m_filling = false;
        m_inOrder = true;
    }

private:
    static bool keyBefore(const value_type& entry, std::string_view key) { return std::string_view(entry.first) < key; }

    std::vector<value_type> m_entries;
    bool m_filling = false;
    bool m_inOrder = true;
};
} // namespace DL
