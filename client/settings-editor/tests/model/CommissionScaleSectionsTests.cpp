/*
 * Checks the reading of commission scales for the library, clients, boards and tariff plans, and
 * the reading and writing of board commissions. A scale section mixes rows, whose key is a numeric
 * threshold, with named settings, and the reader has to separate the two, sort the rows and report
 * lines it can't use. Section names carry the owner, as in clB_CommissionScale or
 * tpP1_bdTQTF_CommissionScale, so several tests check which names a reader accepts. Loading mode
 * matters to the reports, and the table tests restart it for each case.
 */
#include "RecordLists.h"
#include "SectionFixture.h"
#include "model/CommissionScaleSections.h"
#include "model/SectionRules.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class CommissionScaleSectionsTest : public SectionTest
{
};

// Shows rows as "(threshold, rate)" in list order, so a comparison with this text checks the
// sorting as well as the values.
std::string ScaleRows(const TOwnedList<TCommissionScaleRow>& rows)
{
    return ListedText(rows,
                      [](const TCommissionScaleRow& row) -> std::string
                      { return "(" + SettingsFloatText(row.threshold) + ", " + SettingsFloatText(row.rate) + ")"; });
}

TEST_F(CommissionScaleSectionsTest, ScaleLinesAsATable)
{
    struct Case
    {
        const char* line;
        const char* rows;
        bool reported;
    };
    // Thresholds must be whole numbers, so 1000.5 is reported, but a negative one is accepted and
    // sorts first. A clients line is skipped without a report. The row 100=1 is expected each
    // time, since a bad line must not cost the good ones.
    for (const Case& c : {Case{"1000.5=1", "(100, 1)", true}, Case{"abc=1", "(100, 1)", true},
                          Case{"200=x", "(100, 1)", true}, Case{"50=0.25", "(50, 0.25) (100, 1)", false},
                          Case{"clients=A,B", "(100, 1)", false}, Case{"-5=2", "(-5, 2) (100, 1)", false}})
    {
        // Makes each case a separate load. The cases share one section name, and only the first
        // bad line of a section is reported.
        EndLoadingMode();
        BeginLoadingMode();
        auto ini = IniOf({"[CommissionScale]", "100=1", c.line});
        TOwnedList<TCommissionScaleRow> rows;
        TCommissionScaleSettings settings;
        ReadCommissionScaleLines(rows, "CommissionScale", settings, *ini);
        EXPECT_EQ(ScaleRows(rows), c.rows) << c.line;
        EXPECT_EQ(Reports(), c.reported ? LineReport("CommissionScale", c.line) : "") << c.line;
    }
}

TEST_F(CommissionScaleSectionsTest, RowsBySizeAndTheSettings)
{
    // Rows come in falling order to show that they are sorted by number, and the setting names in
    // mixed case to show that case does not matter. The 2 in considerrepoterm reads as false and
    // is not reported.
    auto ini = IniOf({"[CommissionScale]", "1000=0.5", "100=1", "MinValue=10", "considerrepoterm=2",
                      "CommissionScaleFromPrice=1", "TRADECOMMISSION=3.5"});
    TOwnedList<TCommissionScaleRow> rows;
    TCommissionScaleSettings settings;
    settings.MaxValue = 99;
    ReadCommissionScaleLines(rows, "CommissionScale", settings, *ini);
    EXPECT_EQ(ScaleRows(rows), "(100, 1) (1000, 0.5)");
    EXPECT_DOUBLE_EQ(settings.MinValue, 10);
    // It was 99 before the call: a setting without a line is reset to -1, so old values do not
    // survive a new read.
    EXPECT_DOUBLE_EQ(settings.MaxValue, -1);
    EXPECT_DOUBLE_EQ(settings.MinVolume, -1);
    EXPECT_DOUBLE_EQ(settings.TradeCommission, 3.5);
    EXPECT_FALSE(settings.ConsiderRepoTerm);
    EXPECT_TRUE(settings.CommissionScaleFromPrice);
    EXPECT_EQ(Reports(), "");
}

// Only the first bad line of a scale section is reported.
TEST_F(CommissionScaleSectionsTest, TheFirstBadLineOfTheSectionIsReported)
{
    auto ini = IniOf({"[S]", "ConsiderRepoTerm=x", "MinValue=y", "1=1"});
    TOwnedList<TCommissionScaleRow> rows;
    TCommissionScaleSettings settings;
    ReadCommissionScaleLines(rows, "S", settings, *ini);
    EXPECT_EQ(Reports(), LineReport("S", "ConsiderRepoTerm=x"));
    // The bad settings do not stop the reading; the row 1=1 after them is still taken.
    EXPECT_EQ(RecordCount(rows), 1);
}

TEST_F(CommissionScaleSectionsTest, ClientScalesWithTheirClientsInCodeOrder)
{
    auto ini = IniOf({"[clB_CommissionScale]", "Clients=c2, c1,C1", "10=1", "[clA_CommissionScale]", "5=2",
                      "[cl<GENERAL>_CommissionScale]", "1=1", "[clE_CommissionScale]"});
    TFastDEClientComisScale index(300000);
    for (const char* code : {"B", "A", "<GENERAL>", "E"})
    {
        ReadCommissionScaleSection(index, code, AnsiString("cl") + code + "_CommissionScale", *ini);
    }
    // Four codes are read but E has an empty section and gets no entry. The others are kept in
    // code order, whatever the order of reading, with <GENERAL> ahead of the letters.
    ASSERT_EQ(index.GetCount(), 3);
    EXPECT_EQ(static_cast<TClientCommissionScale*>(index.GetItem(0))->code, "<GENERAL>");
    EXPECT_EQ(static_cast<TClientCommissionScale*>(index.GetItem(1))->code, "A");
    TClientCommissionScale* b = index.FindByCode("B");
    ASSERT_NE(b, nullptr);
    // "C1" and "c1" are two clients.
    EXPECT_EQ(Lines(b->clients), "c1|C1|c2");
    EXPECT_EQ(ScaleRows(b->rows), "(10, 1)");
    EXPECT_EQ(index.FindByCode("E"), nullptr);
}

TEST_F(CommissionScaleSectionsTest, BoardScalesOfAPlanAndOfTheLibrary)
{
    // With an empty prefix the name must start with bd and end with _CommissionScale, in any
    // letter case. That leaves out bdX and also tpP1_bdTQTF_CommissionScale, which belongs to a
    // plan.
    auto ini = IniOf({"[bdTQBR_CommissionScale]", "100=1", "[BDspbfut_commissionscale]", "MinValue=1",
                      "[tpP1_bdTQTF_CommissionScale]", "5=1", "[bdX]", "1=1"});
    TOwnedList<TBoardCommissionScale> boards;
    ReadBoardCommissionScales("", boards, *ini);
    ASSERT_EQ(RecordCount(boards), 2);
    EXPECT_TRUE(HasBoardScale(boards, "tqbr"));
    // Settings without rows are no scale.
    EXPECT_FALSE(HasBoardScale(boards, "SPBFUT"));
    EXPECT_FALSE(HasBoardScale(boards, "TQTF"));
    // Reading again replaces the list: the two library scales are gone and only the plan's own
    // board is left.
    ReadBoardCommissionScales("tpP1_", boards, *ini);
    ASSERT_EQ(RecordCount(boards), 1);
    EXPECT_EQ(boards[0]->board, "TQTF");
}

TEST_F(CommissionScaleSectionsTest, TariffPlansWithTheirBoardGroups)
{
    auto ini = IniOf({"[CommissionScaleBoards_Plan1]", "G1=TQBR", "[tpPlan1_bdTQBR_CommissionScale]", "100=1",
                      "[commissionscaleboards_P2]", "G2=TQTF", "[CommissionScaleBoards]", "G3=SPBFUT"});
    TOwnedList<TTariffPlan> plans;
    ReadCommissionScalePlans(plans, *ini);
    // The plan's name is what follows CommissionScaleBoards_ in the section name. The plain
    // CommissionScaleBoards section has no such part and makes no plan.
    ASSERT_EQ(plans.size(), 2u);
    // In the order of the sections' names.
    EXPECT_EQ(plans[0]->name, "P2");
    EXPECT_EQ(plans[1]->name, "Plan1");
    EXPECT_FALSE(plans[1]->groups.empty());
}

TEST_F(CommissionScaleSectionsTest, BoardCommissionLinesAsATable)
{
    struct Case
    {
        const char* line;
        const char* code;
        int side;
        double value;
        bool reported;
    };
    // The side comes from the key's ending: B in any case is 1, S is 2, and no ending or an
    // unknown letter gives 0 without a report. A missing code, or a value that is empty or not a
    // number, is reported and the line dropped.
    for (const Case& c :
         {Case{"TQBR_SIDE_b=1", "TQBR", 1, 1, false}, Case{"TQBR_SIDE_S=0.5", "TQBR", 2, 0.5, false},
          Case{"TQBR_SIDE_X=1", "TQBR", 0, 1, false}, Case{"TQBR=2", "TQBR", 0, 2, false},
          Case{"TQBR=x", "", 0, 0, true}, Case{"_SIDE_B=1", "", 0, 0, true}, Case{"TQBR=", "", 0, 0, true}})
    {
        EndLoadingMode();
        BeginLoadingMode();
        TStringList lines;
        lines.Add(c.line);
        TOwnedList<TBoardComisEx> list;
        // This old row must be gone after the read; the expected counts of 0 and 1 hold only if
        // the reader clears the list first.
        AddRecord(list, new TBoardComisEx{"OLD", 1, 0});
        ReadBoardCommissionSection(list, "BoardCommission", lines);
        EXPECT_EQ(Reports(), c.reported ? LineReport("BoardCommission", c.line) : "") << c.line;
        ASSERT_EQ(RecordCount(list), c.reported ? 0 : 1) << c.line;
        if (!c.reported)
        {
            EXPECT_EQ(list[0]->code, c.code);
            EXPECT_EQ(list[0]->side, c.side) << c.line;
            EXPECT_DOUBLE_EQ(list[0]->value, c.value);
        }
    }
}

TEST_F(CommissionScaleSectionsTest, BoardCommissionsWrittenWithRowsWithoutValue)
{
    // The initializers give code, value, side. Neither -1 nor 0 is treated as absent: both are
    // written out, and the small rate takes the form 1E-5.
    TOwnedList<TBoardComisEx> list;
    AddRecord(list, new TBoardComisEx{"TQBR", -1, 0});
    AddRecord(list, new TBoardComisEx{"TQBR", 0.5, 1});
    AddRecord(list, new TBoardComisEx{"TQTF", 0, 2});
    AddRecord(list, new TBoardComisEx{"SPB", 1e-5, 0});
    TMemIniFileEx ini("");
    WriteBoardCommissionSection(list, "BoardCommission", ini);
    TStringList lines;
    ini.ReadSectionValues("BoardCommission", lines);
    EXPECT_EQ(Lines(lines), "SPB=1E-5|TQBR=-1|TQBR_SIDE_B=0.5|TQTF_SIDE_S=0");
}

} // namespace
} // namespace scrivel::testing
