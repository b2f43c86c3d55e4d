#include "TextList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Every element of the list as its mirror holds it, each with its NUL.
void ExpectHolds(const TextList& list, const std::vector<std::string>& mirror, const std::string& what)
{
    ASSERT_EQ(list.size(), mirror.size()) << what;
    EXPECT_EQ(list.empty(), mirror.empty()) << what;
    std::size_t bytes = 0;
    std::size_t i = 0;
    for (TextList::Text text : list)
    {
        ASSERT_LT(i, mirror.size()) << what;
        EXPECT_EQ(std::string(text), mirror[i]) << what << ", element " << i;
        EXPECT_EQ(text.c_str()[text.size()], '\0') << what << ", element " << i;
        EXPECT_EQ(list[i].data(), text.data()) << what << ", element " << i;
        EXPECT_GE(list.Longest(), text.size()) << what << ", element " << i;
        bytes += mirror[i].size() + 1;
        ++i;
    }
    EXPECT_EQ(i, mirror.size()) << what;
    EXPECT_EQ(list.TextBytes(), bytes) << what;
}

TEST(TextList, TextsOfEveryLengthComeBackWholeAcrossEveryGrowth)
{
    TextList list;
    std::vector<std::string> mirror;
    const std::size_t lengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 4095, 4096, 70000};
    for (int round = 0; round < 40; ++round)
    {
        for (std::size_t length : lengths)
        {
            std::string text(length, static_cast<char>('a' + (round + length) % 26));
            if (!text.empty())
            {
                text.front() = 'A';
            }
            switch (round % 3)
            {
            case 0:
                list.push_back(text);
                break;
            case 1:
                list.emplace_back(text.c_str());
                break;
            default:
                list.emplace_back(length, text.empty() ? 'x' : text.back());
                text = std::string(length, text.empty() ? 'x' : text.back());
                break;
            }
            mirror.push_back(text);
        }
    }
    ExpectHolds(list, mirror, "appended");

    // A text of the list itself appended as the block moves under it.
    TextList own{"first", "second"};
    std::vector<std::string> ownMirror{"first", "second"};
    for (int i = 0; i < 12; ++i)
    {
        own.push_back(own[own.size() - 2]);
        ownMirror.push_back(ownMirror[ownMirror.size() - 2]);
        own.push_back(own.back());
        ownMirror.push_back(ownMirror.back());
    }
    ExpectHolds(own, ownMirror, "its own texts appended");
}

TEST(TextList, CopiesAreDeepAndClearedListsAreWrittenAgain)
{
    const TextList source{"SBER", "", "GAZP", std::string(100, 'L')};
    const std::vector<std::string> sourceMirror{"SBER", "", "GAZP", std::string(100, 'L')};

    TextList copy = source;
    EXPECT_EQ(copy, source);
    EXPECT_NE(copy[0].data(), source[0].data());

    struct Case
    {
        const char* what;
        TextList start;
    };
    const Case cases[] = {
        {"over an empty list", {}},
        {"over a smaller one", {"x"}},
        {"over a larger one", TextList(std::vector<std::string>(50, std::string(300, 'z')))},
    };
    for (const Case& c : cases)
    {
        TextList to = c.start;
        to = source;
        ExpectHolds(to, sourceMirror, c.what);
        to.clear();
        ExpectHolds(to, {}, std::string(c.what) + ", cleared");
        to.push_back("again");
        to.push_back("");
        ExpectHolds(to, {"again", ""}, std::string(c.what) + ", written again");
        ExpectHolds(source, sourceMirror, std::string(c.what) + ": the source");
    }

    TextList moved = std::move(copy);
    ExpectHolds(moved, sourceMirror, "moved");
    TextList other{"one"};
    other.swap(moved);
    ExpectHolds(other, sourceMirror, "swapped in");
    ExpectHolds(moved, {"one"}, "swapped out");
}

TEST(TextList, ListsAreEqualOnlyWithTheSameTextsInTheSamePlaces)
{
    struct Case
    {
        TextList a;
        TextList b;
        bool equal;
    };
    const Case cases[] = {
        {{}, {}, true},
        {{"ab", "c"}, {"ab", "c"}, true},
        {{"ab", "c"}, {"a", "bc"}, false},
        {{"a", ""}, {"a"}, false},
        {{""}, {}, false},
        {{"a", "b"}, {"b", "a"}, false},
        {{"abc"}, {"abd"}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.size() << " against " << c.b.size() << " texts";
        EXPECT_EQ(c.b == c.a, c.equal);
    }
    // A list read into a block larger than it needs is equal to one built
    // to the size.
    TextList roomy;
    roomy.reserve(100, 10000);
    roomy.push_back("ab");
    roomy.push_back("c");
    EXPECT_EQ(roomy, (TextList{"ab", "c"}));
}

TEST(TextList, AFixedMoveIntoTheRoomKeepsOnlyTheTextAppended)
{
    TextList list;
    list.reserve(4, 4 * 17);
    const char bytes[17] = "ABCDEFGHIJKLMNOP";
    {
        TextList::Filler into(list);
        for (std::size_t size : {3u, 0u, 16u, 7u})
        {
            char* at = into.Room(17);
            ASSERT_NE(at, nullptr);
            std::memcpy(at, bytes, 16);
            into.Appended(size);
        }
        EXPECT_EQ(into.Room(17), nullptr) << "no room for a fifth text";
        // A text past the room grows the block under the filler, which
        // goes on after it.
        into.Append(std::string(40, 'L'));
        for (std::size_t size : {2u, 16u})
        {
            char* at = into.Room(17);
            ASSERT_NE(at, nullptr);
            std::memcpy(at, bytes, 16);
            into.Appended(size);
        }
    }
    ExpectHolds(list, {"ABC", "", "ABCDEFGHIJKLMNOP", "ABCDEFG", std::string(40, 'L'), "AB", "ABCDEFGHIJKLMNOP"},
                "moved in");
    list.push_back("next");
    ExpectHolds(list,
                {"ABC", "", "ABCDEFGHIJKLMNOP", "ABCDEFG", std::string(40, 'L'), "AB", "ABCDEFGHIJKLMNOP", "next"},
                "grown");
}

TEST(TextList, AListReservedForCodesTakesThemWithoutMovingItsBlock)
{
    struct Case
    {
        const char* what;
        std::size_t count;
        std::size_t length;
    };
    const Case cases[] = {
        {"one code", 1, 12},
        {"a class of codes", 100, 12},
        {"names of the longest short length", 64, 15},
        {"empty texts", 10, 0},
    };
    for (const Case& c : cases)
    {
        TextList list;
        list.reserve(c.count);
        const void* const block = list.Block();
        std::vector<std::string> mirror;
        for (std::size_t i = 0; i < c.count; ++i)
        {
            mirror.push_back(std::string(c.length, static_cast<char>('A' + i % 26)));
            list.push_back(mirror.back());
        }
        EXPECT_EQ(list.Block(), block) << c.what;
        ExpectHolds(list, mirror, c.what);
    }
    // A list made from another kind of list is made to its size at once.
    const std::vector<std::string> texts{"SBER", std::string(300, 'x'), "", "GAZP"};
    const TextList made(texts);
    EXPECT_EQ(made.BlockSize(), texts.size() * sizeof(std::uint32_t) + made.TextBytes());
    ExpectHolds(made, texts, "made from a vector");
}

} // namespace
