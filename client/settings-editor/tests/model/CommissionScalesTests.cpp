/*
 * Checks the board commission groups and the volume-based commissions, from parsing to the text
 * written back. A board group is spread over two places: its classes stand in a
 * CommissionScaleBoards line and its rows in the bd..._CommissionScale section of one of those
 * classes, so the reader has to join them and the writer to split them. Volume groups keep classes
 * and rows in one section, whose name also tells whether it belongs to the library, a client or a
 * template. The last test covers the scale settings that are left out when not set.
 */
#include "RecordLists.h"
#include "SectionFixture.h"
#include "model/CommissionScales.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class CommissionScalesTest : public SectionRoutineTest
{
};

// Gives name, classes and number of rows for each group, so "Default::0" is the default group with
// no classes and no rows.
std::string GroupsText(const TOwnedList<TBoardCommissionGroup>& groups)
{
    return ListedText(
        groups,
        [](const TBoardCommissionGroup& group) -> std::string
        { return group.name + ":" + JoinedList(group.classes, ",") + ":" + std::to_string(group.rows.size()); },
        "|");
}

TEST_F(CommissionScalesTest, BoardGroupsFromTheirLinesAndScales)
{
    struct Case
    {
        std::initializer_list<const char*> file;
        std::string groups;
        std::string reports;
    };
    // The classes stand in the key of the line and the value is only a blank. Group names are not
    // in the file: the reader makes them up from the line order, as in the second group below,
    // where TQBR becomes 02 and has the 2 rows of its scale.
    const Case cases[] = {
        // Classes without scales: the one group "Default", no second one.
        {{"[CommissionScaleBoards]", "TQBR, TQBS= "}, "Default:TQBR,TQBS:0", ""},
        {{"[GENERAL]", "a=1"}, "Default::0", ""},
        // Two groups with scales are numbered in line order; the default is added.
        {{"[CommissionScaleBoards]", "EQBR= ", "TQBR= ", "[bdTQBR_CommissionScale]", "0=0.1", "1000=0.05",
          "[bdeqbr_CommissionScale]", "0=0.2"},
         Cp1251("Группа 01:EQBR:1|Группа 02:TQBR:2|Default::0"),
         ""},
        // The first class has no scale: the default; the second's scale is
        // found by any of its classes.
        {{"[CommissionScaleBoards]", "AAAA= ", "XXXX,TQBR= ", "[bdTQBR_CommissionScale]", "0=0.1"},
         Cp1251("Default:AAAA:0|Группа 01:XXXX,TQBR:1"),
         ""},
        // A second group whose classes have no scale is dropped and reported.
        {{"[CommissionScaleBoards]", "AAAA= ", "BBBB,CCCC= "},
         "Default:AAAA:0",
         Cp1251("Ошибка при чтении секции CommissionScaleBoards в строке: BBBB,CCCC Не найдена шкала комиссии для "
                "группы классов BBBB, CCCC")},
    };
    for (const Case& c : cases)
    {
        auto ini = IniOf(c.file);
        TOwnedList<TBoardCommissionGroup> groups;
        ReadCommissionScaleBoards(*ini, groups, "", "");
        EXPECT_EQ(GroupsText(groups), c.groups);
        EXPECT_EQ(Reports(), c.reports);
    }
}

TEST_F(CommissionScalesTest, TheThirtyFirstBoardLineIsReportedAndEndsTheSection)
{
    auto ini = IniOf({"[GENERAL]"});
    // Writes C00 to C31. The first 30 lines, up to C29, are within the limit; C30 is reported, and
    // C31 must not be mentioned because reading has stopped by then.
    for (int i = 0; i < 32; ++i)
    {
        ini->WriteString("CommissionScaleBoards_P", Format("C%.2d", i), " ");
    }
    TOwnedList<TBoardCommissionGroup> groups;
    // The suffix "_P" selects the section CommissionScaleBoards_P that was filled above.
    ReadCommissionScaleBoards(*ini, groups, "_P", "tpP_");
    EXPECT_EQ(groups.size(), 1u); // the first line is the default, the rest have no scale
    const std::string reports = Reports();
    EXPECT_NE(reports.find(Cp1251("Слишком много строк; лишняя строка=C30")), std::string::npos) << reports;
    EXPECT_EQ(reports.find("C31"), std::string::npos);
}

TEST_F(CommissionScalesTest, WritingBoardGroupsAndZeroScalesOfOtherClasses)
{
    TOwnedList<TBoardCommissionGroup> groups;
    groups.push_back(NewDefaultBoardGroup());
    TStringList known;
    for (const char* code : {"TQBR", "TQBS", "EQBR"})
    {
        known.Add(code);
    }
    auto ini = IniOf({});
    WriteCommissionScaleBoards(*ini, groups, known, "", "");
    EXPECT_EQ(FileText(*ini), ""); // only the default group, without classes

    auto group = std::make_unique<TBoardCommissionGroup>();
    group->name = "G";
    group->classes.Add("TQBR");
    // The writer cuts fractions and does not round them: 100000.5 becomes 100000 here, and the
    // MinValue of 1.239 below becomes 1.23.
    group->rows.push_back(std::make_unique<TCommissionScaleRow>(TCommissionScaleRow{100000.5, 0.1}));
    group->rows.push_back(std::make_unique<TCommissionScaleRow>(TCommissionScaleRow{2.5, 0.2}));
    // A trade commission of 0 is treated as not set and gets no line.
    group->settings.TradeCommission = 0;
    group->settings.MinValue = 1.239;
    group->settings.ConsiderRepoTerm = true;
    groups.push_back(std::move(group));
    // Now that one group has a scale, the known classes outside it, TQBS and EQBR, each get a
    // section with 0=0. The first call wrote no such sections. The name "G" is not stored.
    WriteCommissionScaleBoards(*ini, groups, known, "", "");
    EXPECT_EQ(FileText(*ini), "[bdEQBR_CommissionScale]|0=0|[bdTQBR_CommissionScale]|100000=0.1|2=0.2|"
                              "ConsiderRepoTerm=1|MinValue=1.23|[bdTQBS_CommissionScale]|0=0|"
                              "[CommissionScaleBoards]|TQBR= ");
}

TEST_F(CommissionScalesTest, NextFreeGroupNameInBothLanguages)
{
    TOwnedList<TBoardCommissionGroup> groups;
    groups.push_back(NewDefaultBoardGroup());
    groups.back()->name = Cp1251("Группа 01");
    EXPECT_EQ(NextFreeBoardGroupName(groups), Cp1251("Группа 02"));
    // The name's word follows the build language, so the Russian name in the list does not take
    // number 01 from the English ones.
    SetBuildLanguage(kEnglish);
    EXPECT_EQ(NextFreeBoardGroupName(groups), "Group 01");
}

TEST_F(CommissionScalesTest, VolumeSectionsRowsAndFailures)
{
    struct Case
    {
        std::initializer_list<const char*> lines;
        bool read;
        std::string rows; // threshold side type value value2
    };
    // A key is a threshold with an optional side and type: 1000000_SIDE_B_TYPE_TRADE_MAX=0.05, 0.1
    // gives side 1, type 1 and both values. S is side 2, MIN is type 2, and an absent or unknown
    // part is 0, as is an empty value. Rows are sorted by threshold and then by side, so the row
    // without a side comes before 10_SIDE_S.
    const Case cases[] = {
        {{"Classes=TQBS, TQBR", "1000000_SIDE_B_TYPE_TRADE_MAX=0.05, 0.1", "500000="},
         true,
         "500000 0 0 0 0|1000000 1 1 0.05 0.1"},
        {{"Classes=TQBR", "10_TYPE_TRADE_MIN=1,2", "10_SIDE_S=3", "20_SIDE_X=4"},
         true,
         "10 0 2 1 2|10 2 0 3 0|20 0 0 4 0"},
        {{"Classes=TQBR", "abc=1"}, false, ""},
        {{"Classes=TQBR", "5=x"}, false, ""},
        {{"Classes= ", "5=1"}, false, ""},
        {{"5=1"}, false, ""},
    };
    for (const Case& c : cases)
    {
        TStringList lines;
        for (const char* line : c.lines)
        {
            lines.Add(line);
        }
        TOwnedList<TVolumeCommissionGroup> groups;
        EXPECT_EQ(ParseVolumeCommissionSection(lines, groups), c.read) << *c.lines.begin();
        // One bad line, or a Classes line that is missing or blank, makes the whole section fail
        // and leaves no partly filled group behind.
        ASSERT_EQ(groups.size(), c.read ? 1u : 0u);
        if (!c.read)
        {
            // A failed parse has no groups[0] to look at.
            continue;
        }
        const std::string rows = ListedText(
            groups[0]->rows,
            [](const auto& row) -> std::string
            {
                return NumberText(row.threshold) + " " + std::to_string(row.side) + " " + std::to_string(row.type) +
                       " " + NumberText(row.value) + " " + NumberText(row.value2);
            },
            "|");
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(CommissionScalesTest, VolumeGroupsRoundTripForTheLibraryClientsAndTemplates)
{
    auto ini = IniOf({"[VolumeBasedCommission_TQBR]", "Classes=TQBS,TQBR", "1000000_SIDE_B_TYPE_TRADE_MAX=0.05, 0.1",
                      "500000=0.2", "[volumebasedcommission_x]", "abc=1", "[clC1_VolumeBasedCommission_EQBR]",
                      "Classes=EQBR", "0=0.3", "[clT1_VolumeBasedCommission_EQBR_Template]", "Classes=EQBR", "0=0.4"});
    TOwnedList<TVolumeCommissionGroup> library;
    ReadVolumeCommissionSections(library, *ini);
    // The broken section is reported by its name alone, without the line, and the good library
    // section is still read.
    EXPECT_EQ(Reports(), Cp1251("Ошибка при чтении секции volumebasedcommission_x"));
    ASSERT_EQ(library.size(), 1u);

    TFastDEClientVolumeBasedComm clients(101);
    TFastDEClientVolumeBasedComm templates(101);
    TStringList sections;
    ini->ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i)
    {
        AnsiString code;
        bool isTemplate = false;
        // Picks out the sections that belong to a code and leaves the library's own aside. Clients
        // and templates go into separate indexes because they are written back differently.
        if (ParseVolumeSectionName(sections.Strings(i), code, isTemplate))
        {
            EXPECT_TRUE(ReadCodeVolumeCommission(*ini, sections.Strings(i), code, isTemplate ? templates : clients));
        }
    }
    EXPECT_FALSE(ReadCodeVolumeCommission(*ini, "x", "ABCDEFGHIJKLM", clients));

    auto out = IniOf({});
    WriteVolumeCommissionGroups(library, *out);
    // With true the writer also adds UseVolumeBasedCommission=1 to the client's own section. The
    // templates are written with false and get no such line, only their section with the _Template
    // ending.
    WriteCodeVolumeCommission(clients, true, *out);
    WriteCodeVolumeCommission(templates, false, *out);
    // The classes TQBS,TQBR come back sorted, and the space between the two values of a row is
    // gone.
    EXPECT_EQ(FileText(*out), "[clC1]|UseVolumeBasedCommission=1|[clC1_VolumeBasedCommission_EQBR]|0=0.3|"
                              "Classes=EQBR|[clT1_VolumeBasedCommission_EQBR_Template]|0=0.4|Classes=EQBR|"
                              "[VolumeBasedCommission_TQBR]|1000000_SIDE_B_TYPE_TRADE_MAX=0.05,0.1|500000=0.2|"
                              "Classes=TQBR,TQBS");
}

TEST_F(CommissionScalesTest, ScaleSettingsKeysAreWrittenOnlyWhenSet)
{
    struct Case
    {
        TCommissionScaleSettings settings;
        bool repoTerm;
        std::string lines;
    };
    // The initializers end with the price flag and then the repo term flag. In the second row the
    // repo term flag is set but has no line, because the call passes false for repoTerm. A
    // MinValue of 0 is written, since -1 is what marks it as not set, while a TradeCommission of 0
    // is left out.
    const Case cases[] = {
        {{}, true, ""},
        {{0, 10.555, -1, 0, true, true}, false, "CommissionScaleFromPrice=1|MaxValue=10.55|MinValue=0"},
        {{-1, -1, 5, 0.5, false, true}, true, "ConsiderRepoTerm=1|MinVolume=5|TradeCommission=0.5"},
    };
    for (const Case& c : cases)
    {
        auto ini = IniOf({});
        WriteCommissionScaleSettings(c.settings, "S", *ini, c.repoTerm);
        EXPECT_EQ(SectionText(*ini, "S"), c.lines);
    }
}

} // namespace
} // namespace scrivel::testing
