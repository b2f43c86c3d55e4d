/*
 * Turns function-layer arrays into strings the target list owns; the client overload passes each
 * client's nested accounts to the plain text overload.
 */
#include "CopyLists.h"

#include <cstring>

namespace
{
// A text up to its NUL; a code field is read no further than its size.
std::string Text(const char* text, std::size_t size)
{
    // A field filled to its last byte, with no NUL, yields all size characters.
    return text == nullptr ? std::string() : std::string(text, strnlen(text, size));
}
} // namespace

void Copy_MDL_To_TDL(const MDL_Array<char*>& source, TextList& target)
{
    target.reserve(source.count);
    // A null entry becomes an empty text, so later items keep their positions.
    for (uint64_t i = 0; i < source.count; ++i)
        target.push_back(source.items[i] == nullptr ? "" : source.items[i]);
}

void Copy_MDL_To_TDL(const MDL_Array<MDL_ClientCodeToTrdAccList>* source, std::vector<TDL_StringToArrayStrings>& target)
{
    if (source == nullptr)
        return;
    target.reserve(source->count);
    for (uint64_t i = 0; i < source->count; ++i)
    {
        const MDL_ClientCodeToTrdAccList& item = source->items[i];
        TDL_StringToArrayStrings element;
        element.strCode = Text(item.clientCode, sizeof item.clientCode);
        // This call appends, so the element must be new for each client to keep accounts apart.
        Copy_MDL_To_TDL(item.lsTrdAccs, element.lsStrings);
        target.push_back(std::move(element));
    }
}
