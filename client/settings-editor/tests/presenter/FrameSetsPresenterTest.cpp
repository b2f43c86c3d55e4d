// The frames of sets and groups of instruments under the presenter: the
// sets frame with two sets and the composition of the first, the groups
// frame with a group whose classes are listed.
#include <memory>

#include "FramePresenterFixture.h"
#include "InstrumentSets.h"
#include "frames/lists/GroupsOfInstriments.h"
#include "frames/lists/SetsOfInstruments.h"
#include "model/RecordList.h"
#include "text/TextUtils.h"

namespace
{

using scrivel::testing::AddInstrumentSet;
using vcl::testing::Cp1251;

class FrameSetsPresenterTest : public scrivel::testing::FramePresenterTest
{
protected:
    // The frame alone on the form, an 8-pixel margin round it.
    template <class Frame>
    static Frame* Place(vcl::TForm& form, int width, int height)
    {
        SizeForm(form, width + 16, height + 16, width + 16, height + 16);
        return FramePresenterTest::Place<Frame>(form, 8, 8, width, height);
    }
};

TEST_F(FrameSetsPresenterTest, TheSetsFrameWithTwoSets)
{
    scrivel::TSetsOfInstrumentsList sets;
    for (scrivel::TSetsOfInstruments* set :
         {&AddInstrumentSet(sets, "BlueChips", "IMOEX", 2, 25, {{"GAZP", 0.5}, {"LKOH", 0.75}, {"SBER", 1}}),
          &AddInstrumentSet(sets, "Futures", "RTSI", 1, -1, {})})
    {
        set->VolatilityChangeScenarios1 = 15;
        // The rates below 0.6 follow the trend.
        for (const auto& item : set->rows)
            item->dependencyTrend = item->relativeRiskRate < 0.6;
    }
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetCaption(Cp1251("Множества с зависимыми ценами"));
    auto* frame = Place<scrivel::TfrmSetsOfInstruments>(*form, 770, 340);
    const scrivel::TRecordLife owner;
    frame->SetDataAndRefill(&owner, &sets, false, nullptr);
    form->Show();
    Pump();
    EXPECT_EQ(frame->strGrdInstruments->RowCount(), 4);
    Shot(form->Handle(), "sets-of-instruments");
}

TEST_F(FrameSetsPresenterTest, TheGroupsFrameWithListedClasses)
{
    scrivel::TGroupsOfInstruments groups;
    for (const char* code : {"BLUECHIPS", "BONDS"})
    {
        auto group = std::make_unique<scrivel::TDEGroupsOfInstrumentsItem>();
        group->code = code;
        group->allInstruments = true;
        scrivel::SplitToStringList(group->classes, "EQBR, TQBR", ",", true);
        scrivel::AddRecord(groups, std::move(group));
    }
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetCaption(Cp1251("Группы инструментов и классов"));
    auto* frame = Place<scrivel::TfrmGroupsOfInstriments>(*form, 520, 300);
    const scrivel::TRecordLife owner;
    frame->SetDataAndRefill(Cp1251("Группа"), &owner, &groups, false, {});
    form->Show();
    Pump();
    Shot(form->Handle(), "groups-of-instruments");
}

} // namespace
