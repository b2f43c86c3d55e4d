/*
 * Turns single text arguments into values and values back into text for the call shapes. The
 * readers check the text and answer false when it does not fit, and the writers for flags,
 * integers and characters produce text that their readers accept. ReadKeyedCodes takes a compound
 * entry apart and leaves each of its code lists to SplitCodes.
 */
#include "HubCallShapes.h"

#include "Rounding.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace DL::HubCallShapes
{
bool ReadBool(const std::string& text, bool& value)
{
    if (text != "0" && text != "1")
        return false;
    value = text == "1";
    return true;
}

bool ReadInt(const std::string& text, int& value)
{
    // For an empty text strtol would stop at the terminator at once, and the check below would
    // pass it as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would make a good
    // number fail.
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    // Where long has 64 bits, "2147483648" converts without an error, and only the range check
    // refuses it.
    if (*end != '\0' || errno != 0 || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool ReadChar(const std::string& text, char& value)
{
    if (text.size() > 1)
        return false;
    // Empty text stands for the zero character, and WriteChar turns it back into empty text.
    value = text.empty() ? '\0' : text[0];
    return true;
}

bool ReadDouble(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

std::string WriteBool(bool value)
{
    return value ? "1" : "0";
}

std::string WriteInt(int value)
{
    return std::to_string(value);
}

std::string WriteChar(char value)
{
    return value == '\0' ? std::string() : std::string(1, value);
}

std::string WriteDouble(double value)
{
    return DoubleToString(value, 13);
}
bool ReadCodeField(const std::string& text, char* field, std::size_t size)
{
    if (text.size() > size)
        return false;
    // Clearing the whole field first pads a shorter text with zeros.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size());
    return true;
}

std::string WriteCodes(const MDL_Array<char*>& codes)
{
    std::string text;
    for (uint64_t i = 0; i < codes.count; ++i)
    {
        if (i != 0)
            text += ',';
        text += codes.items[i];
    }
    return text;
}

bool SplitAtEquals(const std::string& text, std::string& key, std::string& rest)
{
    const std::size_t at = text.find('=');
    if (at == std::string::npos)
        return false;
    // Only the first "=" splits: "A=B=C" gives "A" and "B=C".
    key = text.substr(0, at);
    rest = text.substr(at + 1);
    return true;
}

std::vector<std::string> SplitCodes(const std::string& text, char delimiter)
{
    return text.empty() ? std::vector<std::string>() : GetAllSubStrings(text, delimiter);
}

bool ReadKeyedCodes(const std::string& entry, char mark, char* field, std::size_t longest, std::size_t lists,
                    CodeLists& codes)
{
    const std::size_t at = entry.find(mark);
    if (at == std::string::npos || at > longest)
        return false;
    std::size_t from = at + 1;
    // All lists but the last must end at a "/". With mark ':' and two lists, "AB:x,y/z" has the
    // mark at 2, pushes x and y, then leaves z for the last list.
    for (std::size_t list = 1; list < lists; ++list)
    {
        const std::size_t slash = entry.find('/', from);
        if (slash == std::string::npos)
            return false;
        codes.push_back(SplitCodes(entry.substr(from, slash - from)));
        from = slash + 1;
    }
    codes.push_back(SplitCodes(entry.substr(from)));
    // The key is copied last, so a refused entry leaves field untouched, though codes may already
    // have gained lists. copy adds no terminator.
    entry.copy(field, at);
    return true;
}
} // namespace DL::HubCallShapes
