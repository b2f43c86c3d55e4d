/*
 * Looks a message up by id in a table built at compile time, then converts and shortens a copy.
 */
#include "Messages.h"

#include "TextTable.h"
#include "Win32Linux.h"

namespace parlink
{

namespace
{

// Each MESSAGE_TEXT entry of the included list expands to one row here.
const Library::TextRow kTexts[] = {
#define MESSAGE_TEXT(id, english, russian) {id, english, russian},
#include "MessageTexts.def"
#undef MESSAGE_TEXT
};

constexpr std::size_t kMaxText = 1022;

thread_local unsigned t_language = LANG_RUSSIAN;

} // namespace

void SetThreadLocale(unsigned language)
{
    t_language = language;
}

unsigned GetThreadLocale()
{
    return t_language;
}

std::string LoadResourseString(unsigned id, unsigned language)
{
    if (language == 0)
        language = t_language;
    const Library::TextRow* text = Library::FindText(kTexts, id);
    if (text == nullptr)
        return std::string();
    std::string result = IconvConvert(text->In(language), false);
    // Cut after the conversion, so the limit applies to converted bytes: 1030 become 1022.
    if (result.size() > kMaxText)
        result.resize(kMaxText);
    return result;
}

} // namespace parlink
