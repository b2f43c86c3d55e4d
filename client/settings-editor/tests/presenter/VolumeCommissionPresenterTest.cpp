// The volume-based commission frame under the presenter, in both builds:
// two entries on the left, the rate table of the first on the right, whose
// rates of a percentage of the volume alone have their fee cell greyed.
#include <memory>

#include "FramePresenterFixture.h"
#include "frames/commission/VolumeBasedCommission.h"
#include "model/RecordList.h"
#include "vcl/GridView.h"

namespace
{

using vcl::testing::Cp1251;

// Checks how the volume commission frame draws the rate table of its first entry. Entry and
// AddRate build the records, the test hands the finished list to the frame, and a GridReader on
// the grid's window handle then reads back text and colours. The list is declared before the form
// and so outlives it.
class VolumeCommissionPresenterTest : public scrivel::testing::FramePresenterTest
{
};

std::unique_ptr<scrivel::TVolumeCommissionGroup> Entry(std::initializer_list<const char*> classes)
{
    auto entry = std::make_unique<scrivel::TVolumeCommissionGroup>();
    for (const char* c : classes)
        entry->classes.Add(c);
    return entry;
}

// Appends one rate to the entry, keeping the order of the calls as the order of rows. Side and
// type are narrowed to eight bits, so they must lie within 0 to 255; the calls below use 0 to 2.
void AddRate(scrivel::TVolumeCommissionGroup& entry, double volume, int side, int type, double percent, double fee)
{
    auto rate = std::make_unique<scrivel::TVolumeCommissionRow>();
    rate->threshold = volume;
    rate->side = static_cast<std::uint8_t>(side);
    rate->type = static_cast<std::uint8_t>(type);
    rate->value = percent;
    rate->value2 = fee;
    scrivel::AddRecord(entry.rows, std::move(rate));
}

TEST_F(VolumeCommissionPresenterTest, TheRateTableWithGreyedFeeCells)
{
    InEachBuild("scrivel-volume-commission",
                [&](LANGID build, const std::string& picture)
                {
                    scrivel::TVolumeCommissionList list;
                    auto shares = Entry({"TQBR", "TQTF", "BONDS"});
                    AddRate(*shares, 0, 0, 0, 0.05, 0);
                    AddRate(*shares, 1000000, 1, 1, 0.04, 25);
                    AddRate(*shares, 1000000, 2, 2, 0.035, 10);
                    AddRate(*shares, 5000000, 0, 0, 0.025, 0);
                    // The move leaves shares empty, so all its rates have to be added before this
                    // line.
                    scrivel::AddRecord(list, std::move(shares));
                    auto futures = Entry({"SPBFUT"});
                    AddRate(*futures, 0, 0, 1, 0.01, 1.5);
                    scrivel::AddRecord(list, std::move(futures));

                    auto form = std::make_unique<vcl::TForm>(vcl::Application);
                    form->SetCaption(build == scrivel::kRussian ? Cp1251("Комиссия от объема")
                                                                : "Volume-based commission");
                    SizeForm(*form, 776, 276, 776, 276);
                    auto* frame = Place<scrivel::TfrmVolumeBasedCommission>(*form, 8, 8, 760, 260);
                    const scrivel::TRecordLife owner;
                    frame->SetDataAndRefill(&owner, &list, false, nullptr);
                    form->Show();
                    Pump();

                    vcl::TStringGrid& rates = *frame->strGrdCommissionRates;
                    // The header and the four rates of the first entry make 5; the futures entry,
                    // with its single rate, would give 2.
                    ASSERT_EQ(rates.RowCount(), 5);
                    vcl::GridReader view(rates.Handle());
                    // Column 4 of row 1 is the fee of the first rate, which has type 0. The last
                    // drawing step of the cell must use the button face colour, the grey of a fee
                    // that does not apply.
                    EXPECT_EQ(view.CellSteps(4, 1).back().brush, GetSysColor(COLOR_BTNFACE));
                    // The second rate has type 1 and a fee of 25, which is shown with two
                    // decimals.
                    EXPECT_EQ(view.CellText(4, 2), "25.00");
                    Shot(form->Handle(), picture);
                    form.reset();
                });
}

} // namespace
