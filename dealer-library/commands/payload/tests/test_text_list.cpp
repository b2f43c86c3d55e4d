/*
 * Checks TextList, a list of texts kept in one block, by making each change twice: once to the
 * list and once to a plain vector of strings, its mirror. ExpectHolds then compares the two
 * through size, iteration, indexing and byte totals, so a test need only keep its mirror in step.
 * The first tests cover growth, copies, equality, filling by fixed-size moves and reserving. The
 * last two cut many lists from blocks shared through a Carver, and check that the lists stay
 * independent and lie one after another.
 */
#include "TextList.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// Every element of the list as its mirror holds it, each with its NUL.
void ExpectHolds(const TextList& list, const std::vector<std::string>& mirror, const std::string& what)
{
    // A failed ASSERT returns from this helper only, so the calling test goes on to its next
    // check.
    ASSERT_EQ(list.size(), mirror.size()) << what;
    EXPECT_EQ(list.empty(), mirror.empty()) << what;
    std::size_t bytes = 0;
    std::size_t i = 0;
    for (TextList::Text text : list)
    {
        ASSERT_LT(i, mirror.size()) << what;
        EXPECT_EQ(std::string(text), mirror[i]) << what << ", element " << i;
        EXPECT_EQ(text.c_str()[text.size()], '\0') << what << ", element " << i;
        // Indexing and iterating must lead to the same bytes in the block, not merely to equal
        // texts.
        EXPECT_EQ(list[i].data(), text.data()) << what << ", element " << i;
        // Longest is held to be an upper bound only; a value above the real longest text passes.
        EXPECT_GE(list.Longest(), text.size()) << what << ", element " << i;
        // One more for the NUL: "ab" and "c" count 3 + 2 = 5 bytes.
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
    // Lengths on both sides of 16, 32 and 4096, the empty text, and one whose length does not fit
    // in 16 bits. Forty rounds of these eleven make 440 texts.
    const std::size_t lengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 4095, 4096, 70000};
    for (int round = 0; round < 40; ++round)
    {
        for (std::size_t length : lengths)
        {
            // The fill letter shifts with round and length, so neighbours differ: round 1 with
            // length 15 gives 'a' + 16, a 'q'. The capital put in front below shows a text that
            // starts a byte off.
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
                // The count-and-letter form builds a text of one letter, so the mirror's text is
                // rebuilt without its capital front. An empty text has no back() to read; 'x'
                // stands in and is repeated zero times.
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
        // The argument refers to bytes inside the list's own block. If growing released that block
        // before the new text was copied out of it, the append would read freed memory. Two
        // appends a round take the list from 2 texts to 26, so some appends meet a full block.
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
    // Equal texts at different addresses: the copy has bytes of its own.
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
        // The start list is copied first, because the case is const and the assignment needs a
        // target already in the state under test.
        TextList to = c.start;
        to = source;
        ExpectHolds(to, sourceMirror, c.what);
        to.clear();
        ExpectHolds(to, {}, std::string(c.what) + ", cleared");
        // Shorter texts now go where longer ones may have been, so a leftover length or a missing
        // NUL would show here.
        to.push_back("again");
        to.push_back("");
        ExpectHolds(to, {"again", ""}, std::string(c.what) + ", written again");
        // Clearing and rewriting the copy must not reach the list it was assigned from.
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
    // The pair "ab", "c" and "a", "bc" has the same letters in a row and the same byte total, 5
    // with NULs, so only the boundaries tell them apart. Lists that differ just by an empty text
    // catch a comparison that looks at letters alone.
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
        // Asked both ways round, since a comparison that walks only the left list could accept a
        // longer right one.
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
    // Room for four texts of 16 bytes and a NUL each, the largest that one fixed move below can
    // bring.
    list.reserve(4, 4 * 17);
    const char bytes[17] = "ABCDEFGHIJKLMNOP";
    {
        // The filler lives in a scope of its own, so it is gone before the list is checked and
        // appended to directly.
        TextList::Filler into(list);
        for (std::size_t size : {3u, 0u, 16u, 7u})
        {
            char* at = into.Room(17);
            ASSERT_NE(at, nullptr);
            // Sixteen bytes are moved whatever the text's size; Appended then says how many count.
            // With size 3 the bytes "DEFG..." lie behind "ABC", and the list must still end that
            // text with a NUL and put the next one right after it.
            std::memcpy(at, bytes, 16);
            into.Appended(size);
        }
        // The four texts take 26 bytes and 4 NULs, 30 of the 68 reserved, so it is the number of
        // texts that has run out here, not their bytes.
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
        // Only a count is given, so the list itself must allow for the bytes: the cases expect
        // that to cover texts of up to 15 letters.
        list.reserve(c.count);
        // The address is kept for comparison only; an append that outgrew the reserve would move
        // the block and change it.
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
    // No slack: a 32-bit number for each text and then the texts with their NULs. Here that is 4 *
    // 4 + (5 + 301 + 1 + 5) = 328 bytes.
    EXPECT_EQ(made.BlockSize(), texts.size() * sizeof(std::uint32_t) + made.TextBytes());
    ExpectHolds(made, texts, "made from a vector");
}

// Lists of one read cut from shared blocks, each then changed on its own
// as a list of its own would be: the others keep their texts, whatever
// order the lists and the carver go in and on whichever thread.
TEST(TextList, ListsCutFromSharedBlocksKeepTheirTextsWhateverEachDoesAfter)
{
    struct Step
    {
        const char* what;
        // A step must leave the mirror as the list should read afterwards. Whatever it puts in own
        // has no mirror and is only walked at the end.
        void (*change)(TextList& list, std::vector<std::string>& mirror, TextList& own);
    };
    const Step steps[] = {
        {"left as read", [](TextList&, std::vector<std::string>&, TextList&) {}},
        {"grown past its room",
         [](TextList& list, std::vector<std::string>& mirror, TextList&)
         {
             // The 300 texts run from 0 to 39 letters, so both the count and the bytes reserved
             // for a small list are exceeded.
             for (int i = 0; i < 300; ++i)
             {
                 mirror.push_back(std::string(static_cast<std::size_t>(i % 40), 'g'));
                 list.push_back(mirror.back());
             }
         }},
        {"cleared and filled again",
         [](TextList& list, std::vector<std::string>& mirror, TextList&)
         {
             list.clear();
             mirror = {"X1", std::string(15, 'y'), ""};
             for (const std::string& text : mirror)
             {
                 list.push_back(text);
             }
         }},
        {"copied over a list of its own",
         [](TextList& list, std::vector<std::string>& mirror, TextList& own)
         {
             own = list;
             list = TextList{"copied"};
             mirror = {"copied"};
         }},
        {"moved into a list of its own and back",
         [](TextList& list, std::vector<std::string>&, TextList& own)
         {
             // The mirror stays untouched, since the list must come back with the same texts after
             // two moves.
             own = std::move(list);
             list = std::move(own);
         }},
        {"swapped with a list of its own",
         [](TextList& list, std::vector<std::string>& mirror, TextList& own)
         {
             // Three swaps in a row end like one: the list gets "own", gives it back through
             // std::swap, and gets it again, while own ends with the texts that were read.
             own = TextList{"own"};
             list.swap(own);
             std::swap(own, list);
             list.swap(own);
             mirror = {"own"};
         }},
        {"dropped at once",
         [](TextList& list, std::vector<std::string>& mirror, TextList&)
         {
             // The texts go when gone leaves this scope. The emptied mirror also requires a list
             // that was moved from to read as empty.
             TextList gone(std::move(list));
             mirror.clear();
         }},
    };
    // Every order of the lists going against the carver: before it, after
    // it, and on another thread.
    for (int ending = 0; ending < 3; ++ending)
    {
        SCOPED_TRACE(ending);
        // Held by pointer so that it can be destroyed while its lists are alive. Otherwise it goes
        // last, being declared before them.
        auto carver = std::make_unique<TextList::Carver>();
        std::vector<TextList> lists(90);
        std::vector<std::vector<std::string>> mirrors(lists.size());
        for (std::size_t i = 0; i < lists.size(); ++i)
        {
            // Lists of codes, an empty one, and one larger than any shared
            // block is cut for.
            const std::size_t count = i % 30 == 7 ? 0 : i % 30 == 11 ? 5000 : 1 + i % 13;
            // Sixteen bytes a text is ample: the longest here, such as "71/4999", takes 8 with its
            // NUL. The empty list still asks for one byte.
            lists[i].reserve(count, count * 16 + 1, *carver);
            for (std::size_t n = 0; n < count; ++n)
            {
                mirrors[i].push_back(std::to_string(i) + "/" + std::to_string(n));
                lists[i].push_back(mirrors[i].back());
            }
        }
        std::vector<TextList> owns(lists.size());
        for (std::size_t i = 0; i < lists.size(); ++i)
        {
            steps[i % std::size(steps)].change(lists[i], mirrors[i], owns[i]);
        }
        if (ending == 0)
        {
            // From here on the lists alone must keep their shared blocks alive.
            carver.reset();
        }
        if (ending == 2)
        {
            // The lists are destroyed on the other thread, and join() waits for that before the
            // vector is touched again. The comparison below then has nothing to visit, and the
            // walk over owns is what checks this ending.
            std::thread([&lists] { std::vector<TextList> gone(std::move(lists)); }).join();
            lists.clear();
            mirrors.clear();
        }
        for (std::size_t i = 0; i < lists.size(); ++i)
        {
            ExpectHolds(lists[i], mirrors[i], steps[i % std::size(steps)].what);
        }
        // The lists go before owns is read, so texts moved or swapped into owns must outlive their
        // former neighbours in the block.
        lists.clear();
        for (const TextList& own : owns)
        {
            for (TextList::Text text : own)
            {
                EXPECT_EQ(text.c_str()[text.size()], '\0');
            }
        }
    }
}

// The code lists of 1,000 classes read together take a few shared blocks,
// each list right after the one read before it, instead of a block each.
TEST(TextList, TheListsOfOneReadTakeAFewBlocksInTheOrderTheyWereRead)
{
    TextList::Carver carver;
    std::vector<TextList> lists(1000);
    std::size_t blocks = 1;
    for (std::size_t i = 0; i < lists.size(); ++i)
    {
        lists[i].reserve(100, 100 * 16 + 1, carver);
        if (i != 0)
        {
            // Adds one when a list does not start exactly where the one before it ends. The sum
            // works only if BlockSize covers the whole piece cut for a list, padding included.
            blocks += static_cast<const char*>(lists[i].Block()) !=
                      static_cast<const char*>(lists[i - 1].Block()) + lists[i - 1].BlockSize();
        }
    }
    // 2 MB of lists: shared blocks doubling from one list's up to the
    // largest, then as many of those as the lists fill.
    const std::size_t piece = 100 * sizeof(std::uint32_t) + 100 * 16 + 8;
    // bit_width gives the doublings needed to pass the quotient: for 10 it is 4, as 1 grows
    // through 2, 4 and 8 to 16.
    const std::size_t doublings = std::bit_width(TextList::Carver::kLargestSlab / piece);
    EXPECT_LE(blocks, lists.size() * piece / TextList::Carver::kLargestPiece + doublings + 2);
    // A bound free of the carver's constants: fewer than 333 blocks for 1,000 lists, whatever
    // sizes it is set to.
    EXPECT_LT(blocks, lists.size() / 3);
}

} // namespace
