#include "AlertForm.h"

namespace DomainForm
{

void WriteIntSet(CAlert& alert, const std::set<int>& values)
{
    const unsigned count = static_cast<unsigned>(values.size());
    alert.set_field(&count);
    for (const int value : values)
        alert.set_field(&value);
    alert.set_fields_count(alert.get_fields_count() + 1);
}

void ReadIntSet(CAlert& alert, std::set<int>& values)
{
    values.clear();
    unsigned count = 0;
    alert.get_field(&count);
    for (unsigned i = 0; i < count; ++i)
    {
        int value = 0;
        alert.get_field(&value);
        values.insert(value);
    }
    alert.set_fields_count(alert.get_fields_count() - 1);
}

void WriteIntList(CAlert& alert, const std::vector<int>& values)
{
    const unsigned count = static_cast<unsigned>(values.size());
    alert.set_field(&count);
    for (const int value : values)
        alert.set_field(&value);
    alert.set_fields_count(alert.get_fields_count() + 1);
}

void ReadIntList(CAlert& alert, std::vector<int>& values)
{
    values.clear();
    unsigned count = 0;
    alert.get_field(&count);
    // Element by element: a count beyond the bytes present ends at the end
    // of the alert instead of reserving room for it.
    for (unsigned i = 0; i < count; ++i)
    {
        int value = 0;
        alert.get_field(&value);
        values.push_back(value);
    }
    alert.set_fields_count(alert.get_fields_count() - 1);
}

void WriteParamMap(CAlert& alert, const std::map<unsigned, std::string>& values)
{
    const unsigned count = static_cast<unsigned>(values.size());
    alert.set_field(&count);
    for (const auto& [number, text] : values)
    {
        alert.set_field(&number);
        alert.set_field(&text);
    }
    alert.set_fields_count(alert.get_fields_count() + 1);
}

void ReadParamMap(CAlert& alert, std::map<unsigned, std::string>& values)
{
    values.clear();
    unsigned count = 0;
    alert.get_field(&count);
    for (unsigned i = 0; i < count; ++i)
    {
        unsigned number = 0;
        std::string text;
        alert.get_field(&number);
        alert.get_field(&text);
        values.emplace(number, std::move(text));
    }
    alert.set_fields_count(alert.get_fields_count() - 1);
}

} // namespace DomainForm
