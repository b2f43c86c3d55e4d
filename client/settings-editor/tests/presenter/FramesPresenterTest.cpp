// Two grid frames under the presenter: the reference prices with a price
// cell's editor opened by a click on the grid's peer, and the write-off
// currencies with the commission-type combo open over its cell.
#include <memory>

#include "BuildLanguagePresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "VclFixture.h"
#include "frames/commission/CommissionCurrencyFrames.h"
#include "frames/GridFrame.h"
#include "frames/InstrumentValueFrames.h"
#include "model/ListOrderings.h"
#include "resources/Texts.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "vcl/Forms.h"

namespace scrivel::testing
{
namespace
{

using vcl::testing::Cp1251;

#define TEST_FORM TFramesForm
#define TEST_FORM_FIELDS "presenter/FramesPresenterFormFields.def"
#define TEST_FORM_ROWS "presenter/FramesPresenterForm.def"
#include "TestFormDeclare.h"
#include "TestFormDefine.h"

class FramesPresenter : public BuildLanguagePresenterTest
{
protected:
    // A left click at the centre of the grid's cell, on its peer.
    static void ClickCell(vcl::TStringGrid& grid, int col, int row)
    {
        QWidget* peer = qtpresenter::PeerOf(grid.Handle());
        ASSERT_NE(peer, nullptr);
        const vcl::TRect cell = grid.CellRect(col, row);
        RECT window{};
        GetWindowRect(grid.Handle(), &window);
        POINT origin{0, 0};
        ClientToScreen(grid.Handle(), &origin);
        const QPoint offset(origin.x - window.left, origin.y - window.top);
        QTest::mouseClick(peer, Qt::LeftButton, {},
                          QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2) + offset);
        Pump();
    }
};

TEST_F(FramesPresenter, ReferencePricesAndWriteOffCurrenciesWithTheTypeComboOpen)
{
    RegisterFrameClasses();
    // The host's classes the rows name.
    RecordingHost host;
    host.AddClasses({"TQBR", "TQTF", "SPBFUT"});
    host.RegisterAll();
    int rights = 0;
    ASSERT_TRUE(ResolveHostCallbacks(rights));
    std::vector<TDEClassRecord> classes;
    LoadClassList(classes);
    // The editor's number format, as each opening of the editor sets it.
    SetupDateFormats();
    auto form = std::make_unique<TFramesForm>(vcl::Application);
    TOwnedList<TReferencePrice> prices;
    for (const auto& [instrument, price, currency] :
         {std::tuple{"GAZP", 160.5, "RUB"}, std::tuple{"SBER", 250.0, "RUB"}, std::tuple{"AAPL", -1.0, "USD"}})
    {
        auto record = std::make_unique<TReferencePrice>();
        record->instrument = instrument;
        record->price = price;
        record->kind = currency;
        prices.push_back(std::move(record));
    }
    SortReferencePrices(prices);
    form->frmReferencePrice->Fill(&prices);
    TCommissionWriteOffRecord record;
    record.WithinAvailableCurrencyBalance = true;
    for (const auto& [currency, type, classes] :
         {std::tuple{"USD", 0, "TQBR"}, std::tuple{"USD", 1, "TQTF, SPBFUT"}, std::tuple{"EUR", 2, "TQBR"}})
    {
        auto* item = new TDECommissionWriteOffCurrencyItem();
        item->code = currency;
        item->kind = type;
        item->currencies.Add(classes);
        record.items.emplace_back(item);
    }
    SortWriteOffItems(record.items);
    form->frmGlobalCommissionWriteOffCurrency->SetDataAndRefill(&record, nullptr);
    form->Show();
    Pump();

    // A click selects the price cell, a second click on it opens its editor.
    vcl::TStringGrid& prices_grid = *form->frmReferencePrice->strGrid;
    ClickCell(prices_grid, 1, 2);
    EXPECT_EQ(prices_grid.Col(), 1);
    EXPECT_EQ(prices_grid.Row(), 2);
    ClickCell(prices_grid, 1, 2);
    EXPECT_TRUE(prices_grid.EditorMode());

    // The commission type of the second row, chosen in the combo over it.
    vcl::TStringGrid& types = *form->frmGlobalCommissionWriteOffCurrency->strGrid;
    ClickCell(types, 1, 2);
    Pump();
    EXPECT_EQ(types.Row(), 2);
    EXPECT_EQ(types.Col(), 1);
    vcl::TComboBox& combo = *form->frmGlobalCommissionWriteOffCurrency->CBoxCommType;
    ASSERT_TRUE(combo.Visible());
    EXPECT_EQ(combo.Text(), Cp1251("Суммарная"));
    combo.SetDroppedDown(true);
    Pump();
    Shot(form->Handle(), "scrivel-frames-reference-price-write-off");
    form.reset();
    EXPECT_TRUE(host.AllHandedBack());
}

} // namespace
} // namespace scrivel::testing
