// Small helpers with which the storage hub's accessors turn lists into text
// rows and into the function layer's records: joining a container into a
// row, copying codes into fixed character buffers, copying template
// identifiers out of an index, and finding a repeated code in a record array.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "HubLookups.h"
#include "MdlTypes.h"
#include "Memory.h"
#include "TIniParser.h"

namespace DL
{
// What a getter answers: 3 for a null out, else the value and 0.
template <class Value>
int32_t CopyOut(Value* out, const Value& value)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    *out = value;
    return MDL_OK;
}

// A firm-wide flag that is read and written as it is held, with no rule
// of its own: Get<name>FromGlobal(bool*) and Set<name>ToGlobal(bool).
#define HUB_PLAIN_FLAG_PAIR(name, member)                                                                              \
    int32_t TStorageHub::Get##name##FromGlobal(bool* out)                                                              \
    {                                                                                                                  \
        return CopyOut(out, member);                                                                                   \
    }                                                                                                                  \
    int32_t TStorageHub::Set##name##ToGlobal(bool value)                                                               \
    {                                                                                                                  \
        member = value;                                                                                                \
        return MDL_OK;                                                                                                 \
    }

// Whether a code can be written into a library line and read back as it
// is: no control character or DEL and none of ";[]=," (the comment,
// section, key and list separators).
inline bool IsStorableText(std::string_view code)
{
    for (const char c : code)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || std::string_view(";[]=,").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

// A client's section that an edit leaves without lines is not saved: it
// goes at once, so the getters answer as they will after a reload. A
// template keeps its section (it is saved with its client list).
inline void DropEmptiedClientSection(TIniParser& parser, TIniParser::TSectionIt section, bool isTemplate)
{
    if (!isTemplate && parser.IsSectionExist(section) && section->second.empty())
        parser.RemoveIniSection(section);
}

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

// Makes list hold the codes in order, each in a buffer of 13 bytes filled
// as strncpy fills it (a longer code cut to 12 characters).
template <class Container>
void FillCodeList(TMemory& memory, MDL_Array<char*>& list, const Container& codes)
{
    memory.ConstructArrayStringsByRef(list, codes.size(), 13);
    uint64_t k = 0;
    for (const std::string& code : codes)
    {
        std::strncpy(list.items[k], code.c_str(), 12);
        list.items[k][12] = '\0';
        ++k;
    }
}

// A string list of the first maxCount codes in order, each in a buffer of
// width bytes (cut to width - 1 characters): 0; 3 for a null out or a zero
// width; no codes (or maxCount 0) give the registry's empty list.
inline int32_t ConstructAndFillArrayStringsFromElemList(TMemory& memory, MDL_Array<char*>** out,
                                                        const std::set<std::string>& codes, uint64_t maxCount,
                                                        uint64_t width)
{
    const uint64_t count = std::min<uint64_t>(maxCount, codes.size());
    const int32_t made = memory.ConstructArrayStrings(out, count, width);
    if (made != MDL_OK || count == 0)
        return made;
    auto code = codes.begin();
    for (uint64_t i = 0; i < count; ++i, ++code)
    {
        const std::size_t length = std::min<std::size_t>(code->size(), width - 1);
        std::memcpy((*out)->items[i], code->data(), length);
        (*out)->items[i][length] = '\0';
    }
    return MDL_OK;
}

// Writes a security weight under key into an existing section of the
// reader, in the text form the section's readers expect; a position that
// names no section writes nothing (no section is made here).
inline void SetIniParam(TIniParser& reader, TIniParser::TSectionIt section, const std::string& key,
                        const MDL_SecWithWeightAndRestrictions& weight)
{
    if (!reader.IsSectionExist(section))
        return;
    std::ostringstream text;
    text << weight;
    reader.SetIniParam(section, key, text.str());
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
