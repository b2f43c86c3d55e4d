// The four restriction settings whose keys combine several codes: the
// counterparties prohibited with a settlement currency, the longest REPO
// term with a counterparty, the largest value in a settlement currency by
// class and side, and the latest settle date by class, asset type and side.
// Each storage keeps its settings as read (for editing and writing back)
// and an index of small integer positions for the checks; every change
// rebuilds the index, so checks answer from the current list. A section
// is read line by line into the storage, then put in order and indexed
// once at its end, so that a large section reads in time linear in its
// lines. The settings stand in the order of the keys they are written
// under, as the reader orders a section's keys: however a library gave
// them, read from a file or set by a command, they answer in the order its
// stored text reads back (and the checks, where two settings overlap, take
// the same one). A storage is used by one thread at a time through the
// record that holds it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "IniSection.h"
#include "MdlTypes.h"
#include "ValueTypes.h"

namespace DL
{
// The position of value in the sorted vector, or -1.
int64_t GetVectorElemIndex(const std::string& value, const std::vector<std::string>& vector);
// Spells apart the written keys [first, end) of keys, one key as the reader
// compares keys, so that each goes out on a line of its own: blanks after
// the key's first marker, which the reader drops from the code that follows
// it, a different number for each, such that the reader's order of keys
// keeps them in the order they stand.
void SpellKeysApart(std::vector<std::string>& keys, size_t first, size_t end);

template <class TList, class TIndex>
class IRepoSettingStorage
{
public:
    using TEntry = typename TList::value_type;

    // Reads one setting line and keeps it in its place, the index built
    // again; false, and nothing changed, for a line that does not read. A
    // line is taken only when the key its parts are written with reads back
    // to the same parts (the line's own value beside it).
    bool ParseSettingString(const std::string& key, const std::string& value)
    {
        if (!ReadSettingString(key, value))
        {
            return false;
        }
        RebuildSettingsIndex();
        return true;
    }
    // One line of a section being read, taken or refused as
    // ParseSettingString does, and held until RebuildSettingsIndex puts
    // every line held in its place (as one ParseSettingString a line would
    // have) and builds the index once.
    bool ReadSettingString(const std::string& key, const std::string& value)
    {
        std::optional<TEntry> entry = ReadLine(key, value);
        if (!entry.has_value())
        {
            return false;
        }
        std::string written = WrittenKey(*entry);
        if (!KeyReadsBack(key, written, *entry, value))
        {
            return false;
        }
        m_read.push_back(std::move(*entry));
        m_readKeys.push_back(std::move(written));
        return true;
    }
    // Room for so many lines to be read.
    void ReserveReadLines(size_t lines)
    {
        m_read.reserve(lines);
        m_readKeys.reserve(lines);
    }
    // The lines read put in their places, then the index built anew.
    void RebuildSettingsIndex()
    {
        PlaceReadLines();
        BuildIndex();
    }

    // The settings in the order of their written keys; settings of one key
    // keep the order given.
    void SetRestriction(const TList& list)
    {
        m_read.clear();
        m_readKeys.clear();
        m_list = list;
        std::stable_sort(m_list.begin(), m_list.end(),
                         [this](const TEntry& a, const TEntry& b) { return WrittenBefore(a, b); });
        RebuildSettingsIndex();
    }
    // The setting after those whose written key does not go after its own.
    void AddInPlace(TEntry entry)
    {
        const auto at = std::upper_bound(m_list.begin(), m_list.end(), entry,
                                         [this](const TEntry& a, const TEntry& b) { return WrittenBefore(a, b); });
        m_list.insert(at, std::move(entry));
    }
    // Editing through this reference needs RebuildSettingsIndex afterwards;
    // a setting added goes through AddInPlace.
    TList& GetRestriction() { return m_list; }
    const TList& GetConstRestriction() const { return m_list; }
    const TIndex& GetIndex() const { return m_index; }

    // The key a setting is written under, less the prefix that every line
    // of its section shares.
    virtual std::string WrittenKey(const TEntry& entry) const = 0;
    // The key of each setting's line, in the order of the settings: its
    // written key, spelled apart where settings held apart share one (their
    // keys differed by blanks around a code, the order of the classes or the
    // case of a letter), so that every setting is written and the stored
    // text reads back to the same settings in the same order.
    std::vector<std::string> LineKeys() const
    {
        std::vector<std::string> keys;
        keys.reserve(m_list.size());
        for (const TEntry& entry : m_list)
            keys.push_back(WrittenKey(entry));
        // The list is in the order of the written keys: settings of one
        // written key stand together.
        const StringMapComparerFunc less;
        for (size_t first = 0; first < keys.size();)
        {
            size_t end = first + 1;
            while (end < keys.size() && !less(keys[first], keys[end]) && !less(keys[end], keys[first]))
                ++end;
            SpellKeysApart(keys, first, end);
            first = end;
        }
        return keys;
    }

protected:
    ~IRepoSettingStorage() = default;
    // The setting one line gives, or none for a line that does not read.
    virtual std::optional<TEntry> ReadLine(const std::string& key, const std::string& value) const = 0;
    virtual void BuildIndex() = 0;

    bool WrittenBefore(const TEntry& a, const TEntry& b) const
    {
        return StringMapComparerFunc()(WrittenKey(a), WrittenKey(b));
    }

    TList m_list;
    TIndex m_index;

private:
    // Whether the key the setting of a line is written with (up to a "="
    // in it, where the written line would be cut) reads back to the same
    // setting. The parts of a key are trimmed, so a code that blanks kept
    // apart from a marker can run into it once written (a currency
    // "CLASSLIST" before "_ClassList_"); such a line would be lost at the
    // next save and reload. A line whose key is written as it was read
    // reads back as it just did.
    bool KeyReadsBack(const std::string& key, const std::string& written, const TEntry& entry,
                      const std::string& value) const
    {
        const std::string_view cut = std::string_view(written).substr(0, written.find('='));
        if (cut == key)
        {
            return true;
        }
        const std::optional<TEntry> back = ReadLine(std::string(cut), value);
        return back.has_value() && *back == entry;
    }
    // The lines read go where AddInPlace would have put them one by one:
    // ordered by their written keys, the lines of one key in the order
    // read, after the settings already held under it. A section read in the
    // order of its written keys, as a stored one is, needs no sorting.
    void PlaceReadLines()
    {
        if (m_read.empty())
        {
            return;
        }
        const StringMapComparerFunc less;
        const bool inOrder = std::is_sorted(m_readKeys.begin(), m_readKeys.end(), less);
        if (inOrder && m_list.empty())
        {
            m_list = std::move(m_read);
        }
        else
        {
            std::vector<size_t> order(m_read.size());
            for (size_t i = 0; i < order.size(); ++i)
            {
                order[i] = i;
            }
            if (!inOrder)
            {
                std::stable_sort(order.begin(), order.end(),
                                 [this, &less](size_t a, size_t b) { return less(m_readKeys[a], m_readKeys[b]); });
            }
            const bool first = m_list.empty();
            m_list.reserve(m_list.size() + m_read.size());
            for (const size_t at : order)
            {
                if (first)
                {
                    m_list.push_back(std::move(m_read[at]));
                }
                else
                {
                    AddInPlace(std::move(m_read[at]));
                }
            }
        }
        m_read.clear();
        m_readKeys.clear();
    }

    // Lines read and not yet in their places, and their written keys.
    TList m_read;
    std::vector<std::string> m_readKeys;
};

struct TProhibitedCPAndSettlementCurrency
{
    std::string counterparty;
    std::string currency;
    std::set<std::string> classes;
    // Empty: every instrument.
    std::set<std::string> instruments;
    bool operator==(const TProhibitedCPAndSettlementCurrency&) const = default;
};

class TProhibitedCPAndSettlementCurrencyStorage
    : public IRepoSettingStorage<std::vector<TProhibitedCPAndSettlementCurrency>, std::set<std::array<int64_t, 4>>>
{
public:
    std::string WrittenKey(const TEntry& entry) const override;
    // True: prohibited.
    bool CheckRestriction(const std::string& counterparty, const std::string& currency, const std::string& classCode,
                          const std::string& instrument) const;
    void MakeSettingsString(std::string* out, bool withPrefix, bool soft) const;

private:
    std::optional<TEntry> ReadLine(const std::string& key, const std::string& value) const override;
    void BuildIndex() override;
    std::array<std::vector<std::string>, 4> m_values;
    std::array<int64_t, 4> m_all = {-1, -1, -1, -1};
};

struct TRestrictREPOWithCPBasedOnTerm
{
    std::string counterparty;
    std::string currency;
    std::string faceValueCurrency;
    std::set<std::string> classes;
    // -1: none written.
    int16_t maxTerm = -1;
    bool operator==(const TRestrictREPOWithCPBasedOnTerm&) const = default;
};

class TRestrictREPOWithCPBasedOnTermStorage
    : public IRepoSettingStorage<std::vector<TRestrictREPOWithCPBasedOnTerm>, std::map<std::array<int64_t, 4>, int16_t>>
{
public:
    std::string WrittenKey(const TEntry& entry) const override;
    // True when the term exceeds the applicable maximum, written to maxTerm.
    bool CheckRestriction(const std::string& counterparty, const std::string& currency,
                          const std::string& faceValueCurrency, const std::string& classCode, int16_t term,
                          int16_t* maxTerm) const;
    void MakeSettingsString(std::string* out, bool withPrefix, bool soft) const;

private:
    std::optional<TEntry> ReadLine(const std::string& key, const std::string& value) const override;
    void BuildIndex() override;
    std::array<std::vector<std::string>, 4> m_values;
    std::array<int64_t, 4> m_all = {-1, -1, -1, -1};
};

struct TRestrictMaxValueForSettlementCurrency
{
    std::string currency;
    std::set<std::string> classes;
    ESide side = esBoth;
    // -1: none written.
    double maxValue = -1;
    bool operator==(const TRestrictMaxValueForSettlementCurrency&) const = default;
};

class TRestrictMaxValueForSettlementCurrencyStorage
    : public IRepoSettingStorage<std::vector<TRestrictMaxValueForSettlementCurrency>,
                                 std::map<std::tuple<int64_t, int64_t, ESide>, double>>
{
public:
    std::string WrittenKey(const TEntry& entry) const override;
    // True when the value exceeds the applicable maximum, written to max.
    bool CheckRestriction(const std::string& currency, const std::string& classCode, ESide side, double value,
                          double* max) const;
    void MakeSettingsString(std::string* out, bool withPrefix, bool soft) const;

private:
    std::optional<TEntry> ReadLine(const std::string& key, const std::string& value) const override;
    void BuildIndex() override;
    std::array<std::vector<std::string>, 2> m_values;
    int64_t m_allClasses = -1;
};

struct TMaxSettleDateByAssetTypeAndClassList
{
    std::set<std::string> classes;
    MDL_AssetType assetType = MDL_ASSET_NOTSPECIFIED;
    ESide side = esBoth;
    // 0: none written.
    int32_t maxDate = 0;
    bool operator==(const TMaxSettleDateByAssetTypeAndClassList&) const = default;
};

class TMaxSettleDateByAssetTypeAndClassListStorage
    : public IRepoSettingStorage<std::vector<TMaxSettleDateByAssetTypeAndClassList>,
                                 std::map<std::tuple<int64_t, MDL_AssetType, ESide>, int32_t>>
{
public:
    std::string WrittenKey(const TEntry& entry) const override;
    // True when the date reaches the applicable maximum; the maximum, its
    // asset type and its side are written back.
    bool CheckRestriction(const std::string& classCode, MDL_AssetType& assetType, ESide& side, int32_t& date) const;
    void MakeSettingsString(std::string* out, bool withPrefix) const;

private:
    std::optional<TEntry> ReadLine(const std::string& key, const std::string& value) const override;
    void BuildIndex() override;
    std::vector<std::string> m_classes;
    int64_t m_allClasses = -1;
};
} // namespace DL
