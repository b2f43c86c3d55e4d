/*
 * Checks code arguments, edits lists that either carry a mark for all codes or hold single codes,
 * and turns such lists into string arrays or library lines. Raw text is trimmed and tested by
 * CheckOneCode or TrimmedCodeSet; MarkedListAdd and MarkedListRemove take their code as given and
 * do not test it. A replacement is gathered in a set of its own, so the caller's list changes
 * after the last item has passed. The mark is held as a flag, and its text is put in when the list
 * is handed out or written.
 */
#include "HubRestrictionEdits.h"

#include "HubRowHelpers.h"
#include "TIniParser.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>

namespace DL
{
namespace
{
const std::string& allCodes()
{
    return TIniParser::GetIniParamCode(TIniParser::ipcALL);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}
} // namespace

bool IsEmptyText(const char* text)
{
    return text == nullptr || *text == '\0';
}

bool IsStorableCode(const std::string& code)
{
    return IsStorableText(code) && std::none_of(code.begin(), code.end(), isBlank);
}

int32_t CheckOneCode(const char* text, int32_t tooLong, std::string& code)
{
    if (text == nullptr)
        return MDL_INVALID_ARGUMENT;
    // As the list reader cuts it: nothing follows a trailing ",".
    std::string_view rest(text);
    if (!rest.empty() && rest.back() == ',')
        rest.remove_suffix(1);
    // One trailing comma is gone by now, so "AB," passes as "AB", while "A,B" and "AB,," still
    // hold one and are refused.
    if (rest.find(',') != std::string_view::npos)
        return MDL_INVALID_ARGUMENT;
    code = trimmed(rest);
    if (code.empty() || !IsStorableCode(code))
        return MDL_INVALID_ARGUMENT;
    // The length counts after trimming: 12 characters pass and 13 give tooLong, with code already
    // filled in either case.
    return code.size() > kRstCodeLength ? tooLong : MDL_OK;
}

int32_t CheckCodePair(const char* first, int32_t firstTooLong, std::string& firstCode, const char* second,
                      int32_t secondTooLong, std::string& secondCode)
{
    const int32_t a = CheckOneCode(first, firstTooLong, firstCode);
    const int32_t b = CheckOneCode(second, secondTooLong, secondCode);
    // A code that cannot be read outranks one that is too long: 13 characters in first and a null
    // second give MDL_INVALID_ARGUMENT, not firstTooLong. If both are too long, first decides.
    if (a == MDL_INVALID_ARGUMENT || b == MDL_INVALID_ARGUMENT)
        return MDL_INVALID_ARGUMENT;
    return a != MDL_OK ? a : b;
}

int32_t MarkedListAdd(TRowListWithAll& list, const std::string& code)
{
    if (list.isAll)
        return MDL_ALREADY_EXISTS;
    if (code == allCodes())
    {
        list.isAll = true;
        list.rows.clear();
        return MDL_OK;
    }
    return list.rows.insert(code).second ? MDL_OK : MDL_ALREADY_EXISTS;
}

int32_t MarkedListRemove(TRowListWithAll& list, const std::string& code)
{
    if (code == allCodes())
    {
        if (!list.isAll)
            return MDL_NOT_FOUND;
        // The codes dropped when the mark was set do not come back: the list is left empty.
        list.isAll = false;
        return MDL_OK;
    }
    return list.rows.erase(code) != 0 ? MDL_OK : MDL_NOT_FOUND;
}

int32_t TrimmedCodeSet(const MDL_Array<char*>& items, std::size_t longest, int32_t tooLong,
                       std::set<std::string>& codes)
{
    codes.clear();
    for (uint64_t i = 0; i < items.count; ++i)
    {
        // Items are judged in order and the first bad one decides, so an over-long item ahead of a
        // null gives tooLong. codes then holds the items before it.
        if (items.items[i] == nullptr)
            return MDL_INVALID_ARGUMENT;
        const std::string code = trimmed(items.items[i]);
        if (code.empty())
            continue;
        if (!IsStorableCode(code))
            return MDL_INVALID_ARGUMENT;
        if (code.size() > longest)
            return tooLong;
        codes.insert(code);
    }
    return MDL_OK;
}

int32_t MarkedListFromItems(const MDL_Array<char*>* items, const TMarkedListPolicy& policy, TRowListWithAll& list)
{
    if (items == nullptr || (items->count == 0 && !policy.emptyClears))
        return MDL_INVALID_ARGUMENT;
    std::set<std::string> codes;
    const int32_t read = TrimmedCodeSet(*items, kRstCodeLength, policy.tooLong, codes);
    if (read != MDL_OK)
        return read;
    // The count test above lets an array of blank items through; this one refuses it once trimming
    // has left no code.
    if (codes.empty() && !policy.emptyClears)
        return MDL_INVALID_ARGUMENT;
    // codes holds distinct trimmed codes, so "<ALL>" given twice has size 1 and marks the list
    // under either policy.
    list.isAll = policy.allAnywhere ? codes.count(allCodes()) != 0 : codes.size() == 1 && *codes.begin() == allCodes();
    if (list.isAll)
        codes.clear();
    list.rows = std::move(codes);
    return MDL_OK;
}

int32_t CheckCodeAndMarkedList(const char* text, int32_t tooLong, std::string& code, const MDL_Array<char*>* items,
                               const TMarkedListPolicy& policy, TRowListWithAll& list)
{
    const int32_t checked = CheckOneCode(text, tooLong, code);
    return checked != MDL_OK ? checked : MarkedListFromItems(items, policy, list);
}

int32_t HandOutMarkedList(TMemory& memory, const TRowListWithAll* list, MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Named sets let the choice below bind by reference, so the rows are not copied.
    static const std::set<std::string> none;
    const std::set<std::string> marked{allCodes()};
    const std::set<std::string>& codes = list == nullptr ? none : list->isAll ? marked : list->rows;
    return ConstructAndFillArrayStringsFromElemList(memory, out, codes, codes.size(), kRstCodeLength + 1);
}

void AppendMarkedListLine(std::string& text, const std::string& head, const TRowListWithAll& list)
{
    if (!list.isAll && list.rows.empty())
        return;
    text += head;
    text += '=';
    text += list.isAll ? allCodes() : ListToString(list.rows, ",");
    text += '\n';
}

void CopyCode(char* buffer, std::size_t size, const std::string& code)
{
    // size counts the terminator and must be at least 1, as size - 1 is unsigned. With size 13, 15
    // characters are cut to 12.
    const std::size_t length = std::min(code.size(), size - 1);
    std::memcpy(buffer, code.data(), length);
    buffer[length] = '\0';
}
std::string OwnerSectionName(bool client, const std::string& code)
{
    std::string name;
    if (client)
        TIniParser::GetClientSettingsSectionCode(&name, code);
    else
        TIniParser::GetClientTemplateSectionCode(&name, code);
    return name;
}

TFamilyLines LinesOfText(const std::string& text)
{
    TFamilyLines lines;
    for (std::size_t from = 0; from < text.size();)
    {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string line = text.substr(from, end - from);
        const std::size_t equals = line.find('=');
        // The first "=" splits the line, so "k=a=b" gives "k" and "a=b".
        lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        from = end + 1;
    }
    return lines;
}

void SetSectionLines(TSettingsSection& section, const std::string& text)
{
    for (auto& [key, value] : LinesOfText(text))
        section[key] = std::move(value);
}
} // namespace DL
