#include "text/HeldValues.h"

namespace scrivel
{

void THeldValues::Hold(const AnsiString& value)
{
    values_.insert(vcl::Trim(value));
}

void THeldValues::HoldItems(const AnsiString& list)
{
    AnsiString item;
    for (char c : list)
    {
        if (c == ',' || c == '\r' || c == '\n')
        {
            Hold(item);
            item.clear();
        }
        else
        {
            item += c;
        }
    }
    Hold(item);
}

void THeldValues::HoldAll(const THeldValues& other)
{
    values_.insert(other.values_.begin(), other.values_.end());
    for (const auto& [record, values] : other.records_)
        records_[record].insert(values.begin(), values.end());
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

void THeldValues::Clear()
{
    values_.clear();
    records_.clear();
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
