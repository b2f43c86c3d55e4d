/*
 * Keeps trimmed texts in three separate stores: plain values, values by record address, and list
 * items by row key. Texts are trimmed both when held and when asked for, so blanks around them
 * never decide a lookup. A whole row is joined into one text by HeldRow, and ForgetRow later finds
 * such rows by how they begin.
 */
#include "text/HeldValues.h"

namespace scrivel
{

void THeldValues::Hold(const AnsiString& value)
{
    values_.insert(vcl::Trim(value));
}

void THeldValues::HoldItemsOf(const AnsiString& key, const AnsiString& list)
{
    std::set<AnsiString>& items = rowItems_[vcl::Trim(key)];
    AnsiString item;
    for (char c : list)
    {
        if (c == ',' || c == '\r' || c == '\n')
        {
            items.insert(vcl::Trim(item));
            item.clear();
        }
        else
        {
            item += c;
        }
    }
    // The last item has no separator after it. An empty list therefore holds the empty item, and
    // "A,,B" holds "A", "" and "B".
    items.insert(vcl::Trim(item));
}

bool THeldValues::HoldsItemOf(const AnsiString& key, const AnsiString& item) const
{
    const auto found = rowItems_.find(vcl::Trim(key));
    return found != rowItems_.end() && found->second.count(vcl::Trim(item)) != 0;
}

void THeldValues::HoldAll(const THeldValues& other)
{
    values_.insert(other.values_.begin(), other.values_.end());
    for (const auto& [record, values] : other.records_)
        records_[record].insert(values.begin(), values.end());
    for (const auto& [key, items] : other.rowItems_)
        rowItems_[key].insert(items.begin(), items.end());
}

bool THeldValues::Holds(const AnsiString& value) const
{
    return values_.count(vcl::Trim(value)) != 0;
}

void THeldValues::HoldOf(const void* record, const AnsiString& value)
{
    records_[record].insert(vcl::Trim(value));
}

bool THeldValues::HoldsOf(const void* record, const AnsiString& value) const
{
    const auto found = records_.find(record);
    return found != records_.end() && found->second.count(vcl::Trim(value)) != 0;
}

void THeldValues::Forget(const void* record)
{
    records_.erase(record);
}

void THeldValues::ForgetRow(const AnsiString& key)
{
    rowItems_.erase(vcl::Trim(key));
    // The head ends with the separator, so forgetting the row "7" leaves a row of "70" alone.
    // Texts with one beginning stand together in the set, so the loop can stop at the first that
    // differs.
    const AnsiString head = HeldRow({key});
    for (auto at = values_.lower_bound(head); at != values_.end() && at->starts_with(head);)
        at = values_.erase(at);
}

void THeldValues::ForgetValue(const AnsiString& value)
{
    values_.erase(vcl::Trim(value));
}

void THeldValues::Clear()
{
    values_.clear();
    records_.clear();
    rowItems_.clear();
    // With the old source kept, HoldFrom for that same list would return early and leave nothing
    // held.
    source_ = nullptr;
}

AnsiString HeldRow(std::initializer_list<AnsiString> cells)
{
    AnsiString row;
    for (const AnsiString& cell : cells)
        row += vcl::Trim(cell) + '\x01';
    return row;
}

} // namespace scrivel
