// The library's texts 101-108 in both languages, by the thread's language.
#include "Messages.h"

#include "Win32Linux.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// One expected message: its id and its text in each language. The Russian text is UTF-8 here, so
// the tests convert it before comparing it with what the library returns.
struct Text
{
    unsigned id;
    const char* english;
    const char* russian;
};

// The ids run from 101 to 108 without a gap, so 109 is the first one past the end. Text 107 is
// expected with its %s still in place: the lookup does not fill it in.
const Text kTexts[] = {
    {101, "Can't create socket", "Невозможно создать сокет"},
    {102, "Server connect failed", "Не удалось соединиться с сервером"},
    {103, "Connection is not established", "Соединение не установлено"},
    {104, "Could not parse the message correctly. You may be using incompatible versions of software components",
     "Не удалось правильно разобрать сообщение. Возможно вы используете несовместимые версии компонентов ПО"},
    {105, "Encryption error", "Ошибка шифрования"},
    {106, "Message parsing undefined error", "Ошибка разбора сообщения"},
    {107, "Can't find address \"%s\"", "Не удалось найти адрес \"%s\""},
    {108, "The cryptoprovider used is not available.", "Используемый криптопровайдер недоступен."},
};
} // namespace

TEST(ParlinkMessages, TextsInBothLanguagesInTheOneByteCodePage)
{
    for (const Text& t : kTexts)
    {
        EXPECT_EQ(parlink::LoadResourseString(t.id, 1033), t.english) << t.id;
        std::string russian = parlink::LoadResourseString(t.id, 1049);
        EXPECT_EQ(russian, IconvConvert(t.russian, false)) << t.id;
        // One byte per letter: the code page, not UTF-8.
        EXPECT_EQ(IconvConvert(russian, true), t.russian) << t.id;
        // A Cyrillic letter takes two bytes in UTF-8. Text 105 has 16 letters and a space: 33
        // bytes there, 17 in the code page.
        EXPECT_LT(russian.size(), std::string(t.russian).size()) << t.id;
    }
    // An id outside the table gives an empty string in either language.
    EXPECT_EQ(parlink::LoadResourseString(109, 1033), "");
    EXPECT_EQ(parlink::LoadResourseString(0, 1049), "");
}

TEST(ParlinkMessages, TheThreadsLanguageChoosesWhenNoneIsGiven)
{
    std::string english, russian, untouched;
    // The language belongs to the thread that sets it, so each choice gets a thread of its own and
    // ends with it. Joining at once means the captured string is written before it is read.
    std::thread(
        [&]
        {
            parlink::SetThreadLocale(1033);
            english = parlink::LoadResourseString(103);
        })
        .join();
    std::thread(
        [&]
        {
            parlink::SetThreadLocale(1049);
            russian = parlink::LoadResourseString(103);
        })
        .join();
    std::thread([&] { untouched = parlink::LoadResourseString(103); }).join();
    EXPECT_EQ(english, "Connection is not established");
    EXPECT_EQ(russian, IconvConvert("Соединение не установлено", false));
    // A thread that never chose is Russian, the system's default.
    EXPECT_EQ(untouched, russian);
    // Another language falls back to a language the text has.
    EXPECT_EQ(parlink::LoadResourseString(103, 1031), english);
}
