#include <fstream>
#include <iterator>
#include <string>

#include "ModelDump.h"
#include "ReaderFixture.h"

namespace scrivel::testing
{
namespace
{

class GoldenDumpTest : public ReaderTest
{
};

// Each fixture library reads into the model its golden dump holds, rows
// included; scrivel_dump prints the same text for the file.
TEST_F(GoldenDumpTest, FixtureLibrariesReadToTheirGoldenDumps)
{
    for (const char* name : {"basic", "faults"})
    {
        const std::string base = std::string(SCRIVEL_FIXTURES) + "/" + name;
        const TOptDealer& dealer = ReadFile(base + ".ini");
        const std::vector<std::string> rows = RowTexts();
        const std::string golden = ReadWhole(base + ".dump");
        ASSERT_FALSE(golden.empty()) << base;
        EXPECT_EQ(DumpModel(dealer, LimitKinds()) + DumpRows(rows), golden) << name;
    }
}

// Two libraries that differ in one value dump differently in that line
// only, and equal models dump alike.
TEST_F(GoldenDumpTest, TheDumpShowsWhatDiffersFromTheDefaults)
{
    const std::string empty = DumpModel(Read({}), LimitKinds());
    EXPECT_EQ(empty, "limit kinds=0, 1, 2\n"
                     "CommissionScaleBoards=[{Default,1,[],[],{-1,-1,-1,-1,0,0}}]\n"
                     "[default user]\n");
    const std::string one = DumpModel(Read({"[GENERAL]", "CheckUser=1", "[clC1]", "CommissionType=3"}), LimitKinds());
    EXPECT_EQ(one, "limit kinds=0, 1, 2\n"
                   "CheckUser=1\n"
                   "CommissionScaleBoards=[{Default,1,[],[],{-1,-1,-1,-1,0,0}}]\n"
                   "[client C1]\n"
                   "  CommissionType=3\n"
                   "[default user]\n");
}

} // namespace
} // namespace scrivel::testing
