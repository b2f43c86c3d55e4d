// The cutting of client codes into the batches of one database call each.
#include "CommandOnTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace
{
// Zeros pad each number to the width, so the text order of the set is also the numeric order. The
// buffer holds codes of up to 31 characters.
std::set<std::string> Numbered(int count, int width)
{
    std::set<std::string> codes;
    for (int i = 0; i < count; ++i)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%0*d", width, i);
        codes.insert(text);
    }
    return codes;
}

// Counts the codes of each batch as commas plus one. An empty batch counts as 0, where commas
// alone would make it 1.
std::vector<std::size_t> Sizes(const std::vector<std::string>& batches)
{
    std::vector<std::size_t> sizes;
    for (const std::string& batch : batches)
        sizes.push_back(batch.empty() ? 0 : static_cast<std::size_t>(std::count(batch.begin(), batch.end(), ',')) + 1);
    return sizes;
}

TEST(ClientCodeBatches, CountsAndLengthsBoundEveryBatch)
{
    // Two limits compete. 1024 codes of 5 characters fill 6143 with their commas, and of 12
    // characters 13311, so the count decides; at 20 characters the length does.
    const struct
    {
        int codes;
        int width;
        std::vector<std::size_t> sizes;
    } cases[] = {
        {0, 5, {}},
        {1, 5, {1}},
        {2500, 5, {1024, 1024, 452}},
        {2048, 12, {1024, 1024}},
        // Codes of 20 characters: 666 of them fill 13985 characters, a
        // 667th would pass 13999.
        {1000, 20, {666, 334}},
    };
    for (const auto& c : cases)
    {
        const std::set<std::string> codes = Numbered(c.codes, c.width);
        const std::vector<std::string> batches = ClientCodeBatches(codes);
        EXPECT_EQ(Sizes(batches), c.sizes) << c.codes << " of " << c.width;
        std::string joined;
        for (const std::string& batch : batches)
        {
            EXPECT_LE(batch.size(), 13999u);
            joined += (joined.empty() ? "" : ",") + batch;
        }
        // Joining the batches again must give the whole set, which shows a lost, doubled or cut
        // code at once.
        std::string expected;
        for (const std::string& code : codes)
            expected += (expected.empty() ? "" : ",") + code;
        EXPECT_EQ(joined, expected) << "every code once, in order, none cut";
    }
}

TEST(ClientCodeBatches, ACodeLongerThanABatchStaysWhole)
{
    // Longer than the 13999 characters of a batch, so it gets a batch of its own, and neither
    // neighbour joins it.
    const std::string huge(14500, 'x');
    const std::vector<std::string> batches = ClientCodeBatches({"a", huge, "z"});
    EXPECT_EQ(batches, (std::vector<std::string>{"a", huge, "z"}));
}
} // namespace
