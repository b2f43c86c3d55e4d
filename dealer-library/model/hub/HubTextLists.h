// String lists handed in to the hub or read from its sections, and the
// lists it hands out from its own codes and maps in cells of the registry
// the caller hands back.
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "Memory.h"
#include "StringUtils.h"

namespace DL
{
// The texts of a list handed in (upper-cased with upper): 0; 3 for a null
// list, a null or empty item, or one the list could not read back as one
// item.
inline int32_t ReadStorableTexts(const MDL_Array<char*>* list, bool upper, std::set<std::string>& texts)
{
    if (list == nullptr || (list->count != 0 && list->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        if (IsEmptyText(list->items[i]) || !IsStorableText(list->items[i]))
            return MDL_INVALID_ARGUMENT;
        texts.insert(upper ? StrUpper(list->items[i]) : std::string(list->items[i]));
    }
    return MDL_OK;
}

// The items of a comma list as written in a section, each trimmed, blank
// ones dropped.
inline std::vector<std::string> TrimmedItems(const std::string& list)
{
    std::vector<std::string> items;
    for (const std::string& item : BoardListToVector(list.c_str(), ',', false))
    {
        std::string trimmed(Trim(item));
        if (!trimmed.empty())
            items.push_back(std::move(trimmed));
    }
    return items;
}

// A security code argument with the classes that replace its list, read as
// CheckCodeAndMarkedList reads them (9 for an over-long security).
inline int32_t CheckSecurityAndClassList(const char* secCode, const MDL_Array<char*>* lsClassCodes,
                                         std::string& security, TRowListWithAll& list)
{
    return CheckCodeAndMarkedList(secCode, MDL_SECURITY_CODE_TOO_LONG, security, lsClassCodes, kClassListPolicy, list);
}

// Fills the records of a list the registry made for a map, one an entry in
// the map's order, by fill(record, key, entry).
template <class Record, class Map, class Fill>
void FillFromMap(MDL_Array<Record>* list, const Map& map, Fill fill)
{
    Record* record = list->items;
    for (const auto& [key, entry] : map)
        fill(*record++, key, entry);
}

// Texts each in a cell of its own length: 0 or what the registry answers;
// no text gives the registry's empty list.
template <class Texts>
int32_t HandOutTexts(TMemory& memory, const Texts& texts, MDL_Array<char*>** out)
{
    if (texts.empty())
        return memory.ConstructArrayStringsWithZeroElems(out);
    std::vector<uint64_t> sizes;
    for (const std::string& text : texts)
        sizes.push_back(text.size() + 1);
    if (const int32_t made = memory.ConstructArrayStrings(out, sizes); made != MDL_OK)
        return made;
    char** cell = (*out)->items;
    for (const std::string& text : texts)
        std::memcpy(*cell++, text.c_str(), text.size() + 1);
    return MDL_OK;
}

// A string list of the codes in order, each in a buffer of width bytes
// that copy(buffer, code) fills: 0, or what the registry answers when it
// cannot make the list.
template <class Codes, class Copy>
int32_t HandOutCodeBuffers(TMemory& memory, const Codes& codes, MDL_Array<char*>** out, std::size_t width, Copy copy)
{
    const int32_t made = memory.ConstructArrayStrings(out, codes.size(), width);
    if (made != MDL_OK)
        return made;
    std::size_t i = 0;
    for (const std::string& code : codes)
        copy((*out)->items[i++], code);
    return MDL_OK;
}

// Codes each in a cell of width bytes, cut to width - 1 characters.
template <class Codes>
int32_t HandOutCells(TMemory& memory, const Codes& codes, uint64_t width, MDL_Array<char*>** out)
{
    return HandOutCodeBuffers(memory, codes, out, width,
                              [width](char* cell, const std::string& code) { strncpy_0(cell, code, width); });
}
} // namespace DL
