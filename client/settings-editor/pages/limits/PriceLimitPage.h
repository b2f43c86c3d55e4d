// The order price limits page: for every class and security the largest
// deviation of an order price from the centre price and which price is the
// centre, for orders in general and for orders using credit; the class
// correspondences and main trading modes the price check uses, the
// stop-order deviation, two flags of the check, the limits by time and the
// reference prices. One frame the editing window places on its price-limit
// sheet (MountPriceLimitPage).
//
// The sheet serves two nodes of the option tree: the hard variant (node 19)
// edits every control, the soft one (node 31) only the centre-price combos
// and the two grids of the general sub-page, on the "Soft_" sections. Every
// indexed setting is read and written with the variant the window chose.
// The combos and check boxes write through; a grid reaches the model only
// when its frame or panel is left and every row reads.
//
// Threads: the window thread only.
#pragma once

#include <functional>

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "text/HeldValues.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TfrmMiddlePrice;

class TPriceLimitPage : public TSettingsPage
{
public:
    // The page's nodes of the option tree: hard and soft variant.
    static constexpr int kHardNode = 19;
    static constexpr int kSoftNode = 31;

    explicit TPriceLimitPage(vcl::TComponent* owner);
    ~TPriceLimitPage() override;

    // The variant being edited, 0 hard or 1 soft: the window's by default.
    std::function<int()> SoftModeSource;
    int SoftMode() const;
    // The page's loader: every control from the model, in the variant.
    void FillPriceLimitPage();
    // The order-price node of the variant.
    int OwnNode() const { return SoftMode() == 1 ? kSoftNode : kHardNode; }

#include "pages/PageRowsAsFields.h"
#include "pages/limits/PriceLimitPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/limits/PriceLimitPageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The embedded frames, null where the editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/limits/PriceLimitPageFrames.def"

    // The reference prices taken from the frame's grid: false, after the
    // message, with the list unchanged.
    bool CollectReferencePrices();

private:
    // One of the four price-limit grids: its frame, sub-page, list and
    // whether its rows are classes.
    struct TLimitGrid
    {
        TfrmMiddlePrice* frame;
        vcl::TTabSheet* sheet;
        bool classRows;
        bool credit;
    };
    const TLimitGrid* LimitGridOf(const vcl::TObject* sender) const;
    TPriceLimitList* ListOf(const TLimitGrid& grid) const;
    // One of the two correspondence grids (the main trading modes' when
    // secLot), found by its panel, grid or buttons.
    struct TBoardGrid
    {
        vcl::TStringGrid* grid;
        vcl::TBitBtn* add;
        vcl::TBitBtn* del;
        bool secLot;
    };
    TBoardGrid BoardOf(const vcl::TObject* sender) const;
    bool CollectBoards(vcl::TStringGrid& grid, bool secLot);
    void FillCheckPriceBoardGrid();
    void FillSecLotBoardGrid();
    void SetBoardTitles(vcl::TStringGrid& grid, bool secLot);
    void ShowVariant(bool hard);
    // The user back on the cell, its editor open.
    static void BackToCell(vcl::TStringGrid& grid, int col, int row);
    void ShowMaxStopPriceLimit();

    std::vector<TLimitGrid> limitGrids_;
    // The reference prices' rows as the page was filled.
    THeldValues heldReferenceRows_;
    // The rows of the two correspondence grids (the main trading modes'
    // second) as the page was filled from the settings: each row (HeldRow of
    // importer and exporters) and its exporters in the row of its importer.
    // A row deleted takes its hold along, so that a row added again under
    // its importer holds nothing.
    THeldValues heldBoards_[2];
};

// Makes the price-limit page on the sheet (owned by it, filling it), binds
// it to the model and fills it.
TPriceLimitPage* MountPriceLimitPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
