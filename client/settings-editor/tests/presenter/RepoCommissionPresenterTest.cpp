// The sets of instruments beside the REPO commission scale under the
// presenter, in both languages: two sets, and a scale group whose rates
// shade the value columns their types leave out.
#include <memory>

#include "FramePresenterFixture.h"
#include "InstrumentSets.h"
#include "frames/commission/RepoCommissionFrames.h"
#include "frames/lists/SetsOfInstruments.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "text/TextUtils.h"
#include "vcl/GridView.h"

namespace
{

using vcl::testing::Cp1251;

// Builds one list of instrument sets and one of scale groups, hands both by address to two frames
// on one form, and reads back the steps with which the rates grid draws its cells. The body run by
// InEachBuild makes its own lists and form on each run, so nothing carries over from one language
// to the next. The lists are declared before the form and so outlive the frames that point to
// them.
class RepoCommissionPresenterTest : public scrivel::testing::FramePresenterTest
{
};

void AddSets(scrivel::TSetsOfInstrumentsList& sets)
{
    scrivel::testing::AddInstrumentSet(sets, "BlueChips", "IMOEX", 2, 25, {{"GAZP", 0.5}, {"LKOH", 0.75}, {"SBER", 1}});
    scrivel::testing::AddInstrumentSet(sets, "Futures", "RTSI", 1, 25, {{"RIZ6", 1}});
}

// The first group has one rate of each type from 0 to 3, so a single grid shows every way of
// shading used here. Both values are stored whatever the type, with 0 for the one a type leaves
// out: type 0 keeps only the percent, type 1 only the amount, types 2 and 3 both.
void AddScale(scrivel::TRepoScaleGroupList& groups)
{
    const struct
    {
        const char* classes;
        std::vector<std::tuple<int, int, double, double>> rates; // term, type, percent, amount
    } rows[] = {
        {"EQBR, TQBR", {{1, 0, 0.015, 0}, {7, 1, 0, 150}, {30, 2, 0.01, 100}, {90, 3, 0.005, 50}}},
        {"<ALL>", {{1, 0, 0.02, 0}}},
    };
    for (const auto& row : rows)
    {
        auto group = scrivel::NewRepoScaleGroup();
        scrivel::SplitToStringList(group->classes, row.classes, ",", true);
        for (const auto& [term, type, percent, amount] : row.rates)
        {
            auto rate = scrivel::NewRepoScaleRate();
            rate->term = term;
            rate->rate.rateType = type;
            rate->rate.value1 = percent;
            rate->rate.value2 = amount;
            // The rate is filled before this line because the move leaves the local pointer
            // without it; the group is handed on the same way after its last rate.
            group->rates.push_back(std::move(rate));
        }
        groups.push_back(std::move(group));
    }
}

TEST_F(RepoCommissionPresenterTest, TheSetsAndTheRepoScaleWithShadedCells)
{
    InEachBuild("repo-commission-and-sets",
                [&](LANGID, const std::string& picture)
                {
                    scrivel::TSetsOfInstrumentsList sets;
                    AddSets(sets);
                    scrivel::TRepoScaleGroupList groups;
                    AddScale(groups);

                    auto form = std::make_unique<vcl::TForm>(vcl::Application);
                    form->SetCaption(scrivel::Text(scrivel::TextId::FrameSetSetsCaption));
                    SizeForm(*form, 800, 640, 786, 624);
                    // The places leave 8 pixels all round: this frame ends at 8 + 770 = 778 of 786
                    // across, the lower one starts 8 below 8 + 340 = 348 and ends at 356 + 260 =
                    // 616 of 624.
                    auto* setsFrame = Place<scrivel::TfrmSetsOfInstruments>(*form, 8, 8, 770, 340);
                    auto* scale = Place<scrivel::TfrmRepoCommissionScaleByClasses>(*form, 8, 356, 668, 260);
                    const scrivel::TRecordLife owner;
                    setsFrame->SetDataAndRefill(&owner, &sets, false, nullptr);
                    scale->SetDataAndRefill(&groups, false, nullptr);
                    form->Show();
                    Pump();

                    vcl::GridReader rates(scale->strGrdRates->Handle());
                    // The heading and the four rates of the first group; the second group, with
                    // its one rate, would give 2. A failure here leaves the body at once, as the
                    // cells read below need these rows.
                    ASSERT_EQ(rates.RowCount(), 5);
                    // Term 1 (a percent rate) shades its amount, term 7 (per trade) its
                    // percent: the drawing ends with the button face one pixel in.
                    for (const auto& [col, row] : {std::pair{3, 1}, std::pair{2, 2}})
                    {
                        const std::vector<vcl::TDrawStep> steps = rates.CellSteps(col, row);
                        ASSERT_FALSE(steps.empty());
                        EXPECT_EQ(steps.back().brush, GetSysColor(COLOR_BTNFACE));
                        const vcl::TRect cell = rates.CellRect(col, row);
                        // The fill keeps one pixel clear on each side: a cell from 100 to 150 is
                        // shaded from 101 to 149.
                        EXPECT_EQ(steps.back().rect,
                                  vcl::TRect(cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1));
                    }
                    // Row 3 is term 30 of type 2, which has both values, so its percent cell must
                    // end with its text and not with a fill.
                    EXPECT_EQ(rates.CellSteps(2, 3).back().kind, vcl::TDrawStep::Kind::TextRect);
                    Shot(form->Handle(), picture);
                });
}

} // namespace
