// The bilingual message table: exact bytes in both code forms, missing ids
// and languages, and concurrent first lookups.
#include "TextResources.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// One lookup and its exact result. The language is a Windows language id, 1033 for English and
// 1049 for Russian; utf8 chooses between UTF-8 and one-byte windows-1251 text.
struct MessageCase
{
    int id;
    unsigned language;
    bool utf8;
    std::string expected;
};

TEST(VanmoorMessages, TextsInBothLanguagesAndEncodings)
{
    // Language 0 gets the English text. The literal of id 1224 is split after the first quotation
    // mark because a hex escape takes every hex digit that follows: the "b" of "by" would
    // otherwise become part of it. Format marks and XML entities are expected unchanged, so the
    // lookup returns raw templates.
    const MessageCase cases[] = {
        {110, 0, false, "Error reading table"},
        {110, 1033, false, "Error reading table"},
        {110, 1033, true, "Error reading table"},
        {107, 1033, false, "Unknown type of request"},
        {101, 1033, false, "No connection to the database"},
        {111, 1033, false, "Requested catalog type is unknown"},
        // windows-1251 bytes
        {110, 1049, false,
         "\xCE\xF8\xE8\xE1\xEA\xE0 \xEF\xF0\xE8 \xF7\xF2\xE5\xED\xE8\xE8 \xF2\xE0\xE1\xEB\xE8\xF6\xFB"},
        {107, 1049, false, "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 \xF2\xE8\xEF \xE7\xE0\xEF\xF0\xEE\xF1\xE0"},
        {111, 1049, false,
         "\xC7\xE0\xEF\xF0\xEE\xF8\xE5\xED \xED\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 \xF2\xE8\xEF "
         "\xF1\xEF\xF0\xE0\xE2\xEE\xF7\xED\xE8\xEA\xE0"},
        // UTF-8 bytes
        {110, 1049, true, "Ошибка при чтении таблицы"},
        {107, 1049, true, "Неизвестный тип запроса"},
        {1224, 1033, false,
         "Template: \xAB"
         "by commission\xBB"},
        {1224, 1033, true, "Template: «by commission»"},
        {1028, 1033, false, " for the period&#xA;from %s till %s"},
        {1011, 1049, true, "Страница &amp;P из &amp;N"},
        {1171, 1049, true, " с %s по %s"},
        {1170, 1033, false, "Report on Mivo two - factor authentication "},
        {1223, 1033, false, "Report on profiles loaded "},
        {112, 1033, false,
         "Login [%s] is already in use.\nContact your system administrator to use one login for multiple users."},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(LoadResourseString(c.id, c.language, c.utf8), c.expected)
            << "id " << c.id << " language " << c.language << " utf8 " << c.utf8;
}

TEST(VanmoorMessages, LongestTextsHaveTheirLengths)
{
    // Lengths catch a text cut short or stored in the wrong encoding. The Russian text grows from
    // 135 to 247 bytes because Cyrillic letters take two bytes in UTF-8; the English text of id
    // 1224 grows from 25 to 27 through its two quotation marks alone.
    EXPECT_EQ(LoadResourseString(112, 1033, false).size(), 100u);
    EXPECT_EQ(LoadResourseString(112, 1049, false).size(), 135u);
    EXPECT_EQ(LoadResourseString(112, 1049, true).size(), 247u);
    EXPECT_EQ(LoadResourseString(1224, 1033, false).size(), 25u);
    EXPECT_EQ(LoadResourseString(1224, 1033, true).size(), 27u);
}

TEST(VanmoorMessages, EveryRowHasBothLanguagesInBothTables)
{
    // The ids form two blocks, 101 to 124 and 1000 to 1235, the second with two gaps: 24 + 234 =
    // 258 ids. A new message has to be added here and, if it fills a gap or extends a block,
    // removed from the missing ids in the next test.
    std::vector<int> ids;
    for (int id = 101; id <= 124; ++id)
        ids.push_back(id);
    for (int id = 1000; id <= 1235; ++id)
        if (id != 1035 && id != 1155)
            ids.push_back(id);
    for (int id : ids)
        for (unsigned language : {1033u, 1049u})
        {
            const std::string oneByte = LoadResourseString(id, language, false);
            const std::string utf8 = LoadResourseString(id, language, true);
            EXPECT_FALSE(oneByte.empty()) << id << "/" << language;
            EXPECT_FALSE(utf8.empty()) << id << "/" << language;
            // A windows-1251 character is one byte and takes at least one in UTF-8, so a longer
            // one-byte text would mean that the two tables are mixed up.
            EXPECT_LE(oneByte.size(), utf8.size()) << id << "/" << language;
        }
}

TEST(VanmoorMessages, MissingIdsAndLanguagesGiveEmptyTexts)
{
    // The ids sit right outside the blocks and in the two gaps. -110 is there because dropping its
    // sign would find a real message.
    for (int id : {100, 125, 999, 1035, 1155, 1236, -1, -110})
        for (unsigned language : {0u, 1033u, 1049u})
            for (bool utf8 : {false, true})
                EXPECT_EQ(LoadResourseString(id, language, utf8), "") << id << "/" << language << "/" << utf8;
    // An unsupported language, here 1031, gets an empty text and no fallback to English, unlike
    // language 0.
    EXPECT_EQ(LoadResourseString(110, 1031, false), "");
    EXPECT_EQ(LoadResourseString(110, 1031, true), "");
    EXPECT_EQ(LoadResourseString(110, 1033, false), "Error reading table");
}

TEST(VanmoorMessages, ConcurrentFirstLookupsAgree)
{
    // Sized before the threads start and not resized after, so each thread can write its own
    // element without a lock.
    std::vector<std::string> seen(16);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it. Even indexes ask for
    // UTF-8 and odd ones for windows-1251, so both forms are looked up at the same time.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = LoadResourseString(107, 1049, i % 2 == 0); });
    // The results may be read only after the joins, and destroying a thread that was not joined
    // would end the process.
    for (std::thread& t : threads)
        t.join();
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], LoadResourseString(107, 1049, i % 2 == 0));
}
} // namespace
