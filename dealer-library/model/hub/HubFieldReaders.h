// Records read from their fields' texts in the record's order, for the text
// forms of the hub's calls: each field read by a reader of its own, which
// may keep what the record points at beside it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "HubCallShapes.h"

namespace DL::HubCallShapes
{
// A whole number into a field of any integral type, a real number into a
// double.
template <class R, class T>
auto Whole(T R::*member)
{
    return [member](const std::string& text, R& record, auto&)
    {
        int value = 0;
        if (!ReadInt(text, value))
            return false;
        record.*member = static_cast<T>(value);
        return true;
    };
}
template <class R>
auto Real(double R::*member)
{
    return [member](const std::string& text, R& record, auto&) { return ReadDouble(text, record.*member); };
}

// The texts of a record's fields joined by mark, in the form the readers
// read.
inline std::string JoinFields(char mark, std::initializer_list<std::string> fields)
{
    std::string text;
    for (const std::string& field : fields)
        text += (&field == fields.begin() ? std::string() : std::string(1, mark)) + field;
    return text;
}

// The fields read in order by the readers (kept handed to each); false for
// another count of fields or at the first that does not read.
template <class R, class Kept, class... Readers>
bool ReadFieldsInOrder(const std::vector<std::string>& fields, R& record, Kept& kept, Readers... readers)
{
    if (fields.size() != sizeof...(Readers))
        return false;
    std::size_t at = 0;
    return (readers(fields[at++], record, kept) && ...);
}
} // namespace DL::HubCallShapes
