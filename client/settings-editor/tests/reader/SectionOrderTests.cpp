#include <string>

#include "ModelDump.h"
#include "ReaderFixture.h"

namespace scrivel::testing
{
namespace
{

class SectionOrderTest : public ReaderTest
{
};

// Sections met out of order and again in another case read as the sorted
// file would: each name once in its first spelling, its lines joined.
TEST_F(SectionOrderTest, SectionsOutOfOrderAndMetAgainJoinTheirFirstSpelling)
{
    auto ini = FileOf({"[b]", "x=1", "[A]", "y=2", "[B]", "z=3", "[a]", "w=4", "[Тест]", "k=1", "[тЕСТ]", "k=2",
                       "[changefutclientcodes_F]", "B=1", "[ChangeFutClientCodes_f]", "A=2"});
    vcl::TStringList names;
    ini->ReadSections(names);
    EXPECT_EQ(Lines(names), "A|b|changefutclientcodes_F|" + Cp1251("Тест"));
    vcl::TStringList lines;
    ini->ReadSectionValues("B", lines);
    EXPECT_EQ(Lines(lines), "x=1|z=3");
    ini->ReadSectionValues("a", lines);
    EXPECT_EQ(Lines(lines), "w=4|y=2");
    ini->ReadSectionValues(Cp1251("ТЕСТ"), lines);
    EXPECT_EQ(Lines(lines), "k=1|k=2");
    // The derivatives client codes keep the file's order.
    ini->ReadSectionValues("CHANGEFUTCLIENTCODES_F", lines);
    EXPECT_EQ(Lines(lines), "B=1|A=2");
}

// A shuffled library reads into the same model as the sorted one.
TEST_F(SectionOrderTest, AShuffledLibraryReadsAsTheSortedOne)
{
    const std::vector<std::string> sorted = {"[clC1]", "CommissionType=1", "[clC1_Margin]", "RstrNMBuy=1",
                                             "[clC1_Margin_LimitKind_3]", "RstrNMBuy=0", "[clC2]", "BrokerCommission=1",
                                             "[clC2_Margin]", "MinMargin=5"};
    const std::vector<std::string> shuffled = {"[clC2_Margin]", "MinMargin=5", "[clC1_Margin_LimitKind_3]",
                                               "RstrNMBuy=0", "[clC2]", "BrokerCommission=1", "[clC1]",
                                               "CommissionType=1", "[clC1_Margin]", "RstrNMBuy=1"};
    const std::string sortedDump = DumpModel(Read(sorted), LimitKinds());
    EXPECT_NE(sortedDump.find("[client margin limit kinds C1 owner 1"), std::string::npos) << sortedDump;
    EXPECT_EQ(DumpModel(Read(shuffled), LimitKinds()), sortedDump);
    EXPECT_EQ(Rows(), "");
}

} // namespace
} // namespace scrivel::testing
