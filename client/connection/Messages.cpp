#include "Messages.h"

#include "Win32Linux.h"

namespace parlink
{

namespace
{

struct MessageText
{
    unsigned id;
    const char* english;
    const char* russian;
};

constexpr MessageText kTexts[] = {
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
    for (const MessageText& text : kTexts)
    {
        if (text.id != id)
            continue;
        // The wanted language first, then any language the text has.
        std::string utf8 = language == LANG_RUSSIAN ? text.russian : text.english;
        std::string result = IconvConvert(utf8, false);
        if (result.size() > kMaxText)
            result.resize(kMaxText);
        return result;
    }
    return std::string();
}

} // namespace parlink
