// Small helpers with which the storage hub's accessors turn lists into text
// rows and into the function layer's records: joining a container into a
// row, copying codes into fixed character buffers, copying template
// identifiers out of an index, and finding a repeated code in a record array.
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "MdlTypes.h"

namespace DL
{
// The items in the container's order with delimiter between each two.
template <class Container>
std::string ListToString(const Container& items, std::string delimiter)
{
    std::string row;
    for (auto it = items.begin(); it != items.end(); ++it)
    {
        if (it != items.begin())
            row += delimiter;
        row += *it;
    }
    return row;
}

// Copies the set's codes in order into the buffers first .. last, each cut
// to maxLength characters and ended by a zero at maxLength (the buffers
// hold maxLength + 1 bytes); stops when either side runs out.
inline void StdContainerToMdlContainer(const std::set<std::string>& codes, char** first, char** last,
                                       std::size_t maxLength)
{
    auto code = codes.begin();
    for (char** buffer = first; buffer != last && code != codes.end(); ++buffer, ++code)
    {
        const std::size_t length = std::min(code->size(), maxLength);
        std::memcpy(*buffer, code->data(), length);
        (*buffer)[length] = '\0';
        (*buffer)[maxLength] = '\0';
    }
}

// The keys of a map of template identifiers in ascending order. False when
// an argument is null, the map is empty (empty set), or count is smaller
// than the number of keys (count gets that number, tooSmall set).
template <class Position>
bool CopyMapKeysToArray(const std::map<uint16_t, Position>& index, uint16_t* ids, uint64_t* count, bool* tooSmall,
                        bool* empty)
{
    if (ids == nullptr || count == nullptr || tooSmall == nullptr || empty == nullptr)
        return false;
    if (index.empty())
    {
        *empty = true;
        return false;
    }
    if (*count < index.size())
    {
        *count = index.size();
        *tooSmall = true;
        return false;
    }
    for (const auto& [id, position] : index)
        *ids++ = id;
    return true;
}

// True when two records carry the same code in the field (exact
// comparison; MDL_StringListToClass::classCode, MDL_StringListToSec::secCode);
// false for an empty or null array.
template <class Record, std::size_t Size>
bool CheckDuplicatesInArray(const MDL_Array<Record>* records, char (Record::*field)[Size])
{
    if (records == nullptr || records->items == nullptr)
        return false;
    std::set<std::string> seen;
    for (uint64_t i = 0; i < records->count; ++i)
    {
        const char* code = records->items[i].*field;
        if (!seen.insert(std::string(code, strnlen(code, Size))).second)
            return true;
    }
    return false;
}
} // namespace DL
