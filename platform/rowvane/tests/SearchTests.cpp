// Searching the cells: hits in order, going on from the last hit, wrapping
// round, upwards, with or without regard to case.
#include <set>

#include "ListFixture.h"

namespace rowvane::testing
{
namespace
{

class RowvaneSearch : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        SetUpColumns({"Name", "Note"});
        // "ab" is in two rows, in another case in the first.
        AddRows({{"AB", "none"}, {"b", "x"}, {"zz", "xaby"}, {"q", "b"}});
    }

    std::pair<int, int> Result()
    {
        int row = -2;
        int column = -2;
        GetSearchResultInfo(list_, &row, &column);
        return {row, column};
    }
};

TEST_F(RowvaneSearch, FindsBothRowsInOrderThenWrapsRound)
{
    EXPECT_EQ(Result(), std::make_pair(-1, -1));
    ASSERT_TRUE(SearchString(list_, TRUE, "ab", FALSE, 0, TRUE, TRUE));
    EXPECT_EQ(Result(), std::make_pair(1, 0));
    EXPECT_EQ(GetSelection(list_), 1); // the hit's row is selected
    ASSERT_NE(Last(ROWVANE_N_SELCHANGE), nullptr);

    ASSERT_TRUE(SearchString(list_, FALSE, "ab", FALSE, 0, TRUE, TRUE));
    EXPECT_EQ(Result(), std::make_pair(3, 1));
    EXPECT_EQ(GetSelection(list_), 3);

    // No hit after the last one; round the other end the first comes back.
    EXPECT_FALSE(SearchString(list_, FALSE, "ab", FALSE, 0, TRUE, TRUE));
    EXPECT_EQ(Result(), std::make_pair(3, 1));
    ASSERT_TRUE(SearchString(list_, FALSE, "ab", FALSE, 0, TRUE, FALSE));
    EXPECT_EQ(Result(), std::make_pair(1, 0));

    // The distinct hits a search visits before it comes round: two.
    std::set<std::pair<int, int>> hits{Result()};
    for (int i = 0; i < 4; ++i)
    {
        if (!SearchString(list_, FALSE, "ab", FALSE, 0, TRUE, TRUE))
        {
            ASSERT_TRUE(SearchString(list_, FALSE, "ab", FALSE, 0, TRUE, FALSE));
        }
        hits.insert(Result());
    }
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(RowvaneSearch, SearchesUpwardsAndWithRegardToCaseWhenAsked)
{
    struct Case
    {
        const char* text;
        BOOL caseSensitive;
        BOOL down;
        std::pair<int, int> first;
    } cases[] = {
        {"ab", FALSE, FALSE, {3, 1}},
        {"ab", TRUE, TRUE, {3, 1}},
        {"AB", TRUE, TRUE, {1, 0}},
        {"NOTE", FALSE, TRUE, {0, 1}}, // the title row is searched too
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(SearchString(list_, TRUE, c.text, c.caseSensitive, 0, c.down, TRUE)) << c.text;
        EXPECT_EQ(Result(), c.first) << c.text;
    }
    EXPECT_FALSE(SearchString(list_, TRUE, "missing", FALSE, 0, TRUE, TRUE));
    EXPECT_FALSE(SearchString(list_, TRUE, "", FALSE, 0, TRUE, TRUE));
    EXPECT_FALSE(SearchString(list_, TRUE, nullptr, FALSE, 0, TRUE, TRUE));
}

TEST_F(RowvaneSearch, AHitOnADeletedRowIsForgotten)
{
    ASSERT_TRUE(SearchString(list_, TRUE, "xaby", FALSE, 0, TRUE, TRUE));
    ASSERT_TRUE(DelLineWithData(list_, 2));
    EXPECT_EQ(Result(), std::make_pair(-1, -1));
    EXPECT_FALSE(SearchString(list_, FALSE, "xaby", FALSE, 0, TRUE, TRUE));
}

} // namespace
} // namespace rowvane::testing
