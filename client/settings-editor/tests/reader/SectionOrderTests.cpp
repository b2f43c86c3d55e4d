#include <algorithm>
#include <string>
#include <vector>

#include "ModelDump.h"
#include "ReaderFixture.h"
#include "model/ListOrderings.h"

namespace scrivel::testing
{
namespace
{

class SectionOrderTest : public ReaderTest
{
protected:
    // The names in their order for reading.
    static std::vector<std::string> ForReading(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b)
                  { return CompareSectionNamesForReading(AnsiString(a), AnsiString(b)) < 0; });
        return names;
    }

    // The rows of the file's lines read on that many threads.
    std::vector<std::string> RowsOn(const std::vector<std::string>& lines, int threads)
    {
        TOptDealer dealer;
        AnsiString limitKinds;
        return RowsOfRead(lines, threads, dealer, limitKinds);
    }
};

// Sections met out of order and again in another case read as the sorted
// file would: each name once in its first spelling (the case of ASCII
// letters ignored), its lines joined.
TEST_F(SectionOrderTest, SectionsOutOfOrderAndMetAgainJoinTheirFirstSpelling)
{
    auto ini = FileOf({"[b]", "x=1", "[A]", "y=2", "[B]", "z=3", "[a]", "w=4", "[Тест]", "k=1", "[тЕСТ]", "k=2",
                       "[changefutclientcodes_F]", "B=1", "[ChangeFutClientCodes_f]", "A=2"});
    vcl::TStringList names;
    ini->ReadSections(names);
    // Names that differ in the case of other letters than ASCII ones are two
    // sections, as the dealer library reads them.
    EXPECT_EQ(Lines(names), "A|b|changefutclientcodes_F|" + Cp1251("тЕСТ|Тест"));
    vcl::TStringList lines;
    ini->ReadSectionValues("B", lines);
    EXPECT_EQ(Lines(lines), "x=1|z=3");
    ini->ReadSectionValues("a", lines);
    EXPECT_EQ(Lines(lines), "w=4|y=2");
    ini->ReadSectionValues(Cp1251("Тест"), lines);
    EXPECT_EQ(Lines(lines), "k=1");
    ini->ReadSectionValues(Cp1251("тЕСТ"), lines);
    EXPECT_EQ(Lines(lines), "k=2");
    ini->ReadSectionValues(Cp1251("ТЕСТ"), lines);
    EXPECT_EQ(Lines(lines), "");
    // The derivatives client codes keep the file's order.
    ini->ReadSectionValues("CHANGEFUTCLIENTCODES_F", lines);
    EXPECT_EQ(Lines(lines), "B=1|A=2");
}

// A shuffled library reads into the same model as the sorted one.
TEST_F(SectionOrderTest, AShuffledLibraryReadsAsTheSortedOne)
{
    const std::vector<std::string> sorted = {
        "[clC1]",      "CommissionType=1", "[clC1_Margin]",      "RstrNMBuy=1",   "[clC1_Margin_LimitKind_3]",
        "RstrNMBuy=0", "[clC2]",           "BrokerCommission=1", "[clC2_Margin]", "MinMargin=5"};
    const std::vector<std::string> shuffled = {
        "[clC2_Margin]",      "MinMargin=5", "[clC1_Margin_LimitKind_3]", "RstrNMBuy=0",   "[clC2]",
        "BrokerCommission=1", "[clC1]",      "CommissionType=1",          "[clC1_Margin]", "RstrNMBuy=1"};
    const std::string sortedDump = DumpModel(Read(sorted), LimitKinds());
    EXPECT_NE(sortedDump.find("[client margin limit kinds C1 owner 1"), std::string::npos) << sortedDump;
    EXPECT_EQ(DumpModel(Read(shuffled), LimitKinds()), sortedDump);
    EXPECT_EQ(Rows(), "");
}

// The walk reads the sections in the order of their names for reading, in
// a file of any order: codes that share their first eight bytes or are the
// start of one another, one code's sections by the rest of their names, and
// bytes beyond ASCII. Each section tells a row naming it, in that order.
TEST_F(SectionOrderTest, SectionsAreReadInTheOrderOfTheirNamesForReading)
{
    const std::vector<std::string> names = {
        "clC10",       "clC1_MarginX", "clABCDEFGH12", "CLC2",       "clC1_CommissionScale",
        "clABCDEFGH1", "clABCDEFGH",   "clC1",         "clABCDEFGI", "clABCDEFG",
        "clЖЖ1",       "clC",          "clB1",         "clЖ1",       "clABCDEFGH1_CommissionScale"};
    std::vector<std::string> lines;
    for (const std::string& name : names)
    {
        lines.push_back("[" + name + "]");
        lines.push_back("CommissionType=x");
    }
    // The file holds the names in the one-byte code page.
    std::vector<std::string> expected;
    for (const std::string& name : names)
    {
        expected.push_back(Cp1251(name.c_str()));
    }
    std::string want;
    for (const std::string& name : ForReading(expected))
    {
        want += (want.empty() ? "" : " | ") + LineRow(name, "CommissionType=x");
    }
    const std::string namingRow = Cp1251("Ошибка при чтении секции ");
    for (const int threads : {1, 3})
    {
        SCOPED_TRACE(threads);
        std::string told;
        for (std::string text : RowsOn(lines, threads))
        {
            if (text.rfind(namingRow, 0) == 0)
            {
                // The row's two lines as the window shows them on one.
                std::erase(text, '\n');
                std::replace(text.begin(), text.end(), '\r', ' ');
                told += (told.empty() ? "" : " | ") + text;
            }
        }
        EXPECT_EQ(told, want);
    }
}

// One code's limit kinds are read by their numbers, those too large for the
// sort's own field of a kind too, on one thread and on several. Each
// section tells a row of a bad line that holds its name.
TEST_F(SectionOrderTest, LimitKindsAreReadByTheirNumbers)
{
    const std::vector<std::string> names = {
        "clC1_Margin_LimitKind_10",        "clC1_Margin_LimitKind_2",         "clC1_Margin_LimitKind_402653184",
        "clC1_Margin_LimitKind_134217728", "clC1_Margin_LimitKind_3",         "clC10_Margin_LimitKind_1",
        "clABCDEFGH12_Margin_LimitKind_4", "clABCDEFGH12_Margin_LimitKind_1", "clC1_Margin_LimitKind_2147483647"};
    std::vector<std::string> lines;
    for (const std::string& name : names)
    {
        lines.push_back("[" + name + "]");
        lines.push_back("ZZ=" + name);
    }
    std::string want;
    for (const std::string& name : ForReading(names))
    {
        want += (want.empty() ? "" : " ") + name;
    }
    for (const int threads : {1, 3})
    {
        SCOPED_TRACE(threads);
        std::string told;
        for (const std::string& row : RowsOn(lines, threads))
        {
            // The longest of the names the row holds: the others are the
            // start of it.
            std::string named;
            for (const std::string& name : names)
            {
                if (row.find(name) != std::string::npos && name.size() > named.size())
                {
                    named = name;
                }
            }
            if (!named.empty())
            {
                told += (told.empty() ? "" : " ") + named;
            }
        }
        EXPECT_EQ(told, want);
    }
}

} // namespace
} // namespace scrivel::testing
