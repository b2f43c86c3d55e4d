#include "AlertForm.h"

namespace DomainForm
{

namespace
{
// A count, then the items, each written by writeItem; the whole list
// counts as one field.
template <class Items, class WriteItem>
void WriteCounted(CAlert& alert, const Items& items, WriteItem writeItem)
{
    const unsigned count = static_cast<unsigned>(items.size());
    alert.set_field(&count);
    for (const auto& item : items)
        writeItem(item);
    alert.set_fields_count(alert.get_fields_count() + 1);
}

// The items of a list written by WriteCounted, each read by readItem.
// Item by item: a count beyond the bytes present ends at the end of the
// alert instead of reserving room for it.
template <class ReadItem>
void ReadCounted(CAlert& alert, ReadItem readItem)
{
    unsigned count = 0;
    alert.get_field(&count);
    for (unsigned i = 0; i < count; ++i)
        readItem();
    alert.set_fields_count(alert.get_fields_count() - 1);
}

// One number inside a counted list (not a field of its own).
void SetIntField(CAlert& alert, const int& value)
{
    alert.set_field(&value);
}

int GetIntField(CAlert& alert)
{
    int value = 0;
    alert.get_field(&value);
    return value;
}
} // namespace

void WriteIntSet(CAlert& alert, const std::set<int>& values)
{
    WriteCounted(alert, values, [&alert](const int& value) { SetIntField(alert, value); });
}

void ReadIntSet(CAlert& alert, std::set<int>& values)
{
    values.clear();
    ReadCounted(alert, [&] { values.insert(GetIntField(alert)); });
}

void WriteIntList(CAlert& alert, const std::vector<int>& values)
{
    WriteCounted(alert, values, [&alert](const int& value) { SetIntField(alert, value); });
}

void ReadIntList(CAlert& alert, std::vector<int>& values)
{
    values.clear();
    ReadCounted(alert, [&] { values.push_back(GetIntField(alert)); });
}

void WriteParamMap(CAlert& alert, const std::map<unsigned, std::string>& values)
{
    WriteCounted(alert, values,
                 [&alert](const auto& entry)
                 {
                     alert.set_field(&entry.first);
                     alert.set_field(&entry.second);
                 });
}

void ReadParamMap(CAlert& alert, std::map<unsigned, std::string>& values)
{
    values.clear();
    ReadCounted(alert,
                [&]
                {
                    unsigned number = 0;
                    std::string text;
                    alert.get_field(&number);
                    alert.get_field(&text);
                    values.emplace(number, std::move(text));
                });
}

} // namespace DomainForm
