#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LineScan.h"

namespace
{
// The stop and first "=" the plain way.
DL::TLineStop expectedStop(const char* from, const char* last, char comment)
{
    const char* equals = nullptr;
    for (const char* p = from; p < last; ++p)
    {
        if (*p == '\n' || *p == comment)
        {
            return {p, equals};
        }
        if (*p == '=' && equals == nullptr)
        {
            equals = p;
        }
    }
    return {last, equals};
}

std::string describe(const std::string& text, char comment)
{
    std::string shown;
    for (const char c : text)
    {
        shown += c == '\n' ? std::string("\\n") : c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    return "\"" + shown + "\" comment " + std::to_string(static_cast<int>(comment));
}

// Every scanner this processor runs, over every length up to a few blocks
// of its widest comparison, with the stop and the "=" on every offset
// (before, at and after each other, or absent), and the bytes searched
// held in a buffer of exactly their size: a load past the end would read
// outside it.
TEST(LineScan, EveryScannerFindsTheFirstStopAndTheFirstEqualsBeforeIt)
{
    const auto scanners = DL::RunnableLineScanners();
    ASSERT_FALSE(scanners.empty());
    EXPECT_EQ(DL::LineScanner(), scanners.back());
    for (const char comment : {';', '#', '=', '\n', '\0'})
    {
        for (size_t size = 0; size <= 70; ++size)
        {
            for (size_t stopAt = 0; stopAt <= size; ++stopAt)
            {
                for (size_t equalsAt = 0; equalsAt <= size; equalsAt += (size > 40 ? 3 : 1))
                {
                    std::string text(size, 'v');
                    if (equalsAt < size)
                    {
                        text[equalsAt] = '=';
                    }
                    if (stopAt < size)
                    {
                        // A line feed, or the comment sign on odd offsets.
                        text[stopAt] = stopAt % 2 == 0 ? '\n' : comment;
                    }
                    // A second stop and "=" further on are never taken.
                    if (stopAt + 5 < size)
                    {
                        text[stopAt + 3] = '=';
                        text[stopAt + 5] = '\n';
                    }
                    const auto bytes = std::make_unique<char[]>(size);
                    text.copy(bytes.get(), size);
                    const char* first = bytes.get();
                    const DL::TLineStop expected = expectedStop(first, first + size, comment);
                    for (size_t s = 0; s < scanners.size(); ++s)
                    {
                        const DL::TLineStop found = scanners[s](first, first + size, comment);
                        ASSERT_EQ(found.stop, expected.stop) << "scanner " << s << " " << describe(text, comment);
                        ASSERT_EQ(found.equals, expected.equals) << "scanner " << s << " " << describe(text, comment);
                    }
                }
            }
        }
    }
}
} // namespace
