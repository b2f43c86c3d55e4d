// The securities page: the firm-wide settings of single instruments —
// correlations of pairs, instruments bound to limit kinds, instruments of
// restricted share in collateral, and on the pages of pcSecursCommon the
// minimum quantities in a time interval, interchangeable instruments and
// currencies, flood control, market-to-limit price shifts, non-trading
// order tags, sets of instruments, instruments without currency risk, the
// acquisition price currency and the groups of instruments and classes.
// One frame the editing window places on its securities sheet
// (MountSecuritiesPage).
//
// Every list is stored when its panel or frame is left; a list that fails
// its check shows one message, is not stored, keeps the page in view and
// puts the editor on the offending cell. Every successful store refills
// the page, so the grids always show the model.
//
// Threads: the window thread only.
#pragma once

#include <memory>

#include "grids/GridUtils.h"
#include "model/DealerEditorTypes.h"
#include "pages/SecuritiesFamily.h"
#include "pages/SettingsPage.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TSecuritiesPage : public TNodePage<4>, public TCorrelationPanelPage
{
public:
    explicit TSecuritiesPage(vcl::TComponent* owner);
    ~TSecuritiesPage() override;

    void Bind(TOptDealer& model);
    vcl::TWinControl& CorrelationPanel() override { return *pnlAddCorrelation; }
    // The page's loader: shows the model.
    void FillSecuritiesPage();
    // The repeat of a correlation's instrument told; the editor opened on
    // column 0 of the row being checked.
    void ReportRepeatedInstrument(const AnsiString& code, int row);
    // The exit bodies of the market-to-limit and non-trading tag frames:
    // false (the sheet active, the grid's editor open) when a check failed.
    bool StoreMarketToLimitPercents(vcl::TStringGrid& grid, vcl::TTabSheet& sheet,
                                    TOwnedList<TMarketToLimitOrderPricePercent>& list);
    bool StoreTranoutTags(vcl::TStringGrid& grid, vcl::TTabSheet& sheet, TOwnedList<TTranoutTag>& list);
    // Their failure: the node selected, the sheet active and the grid's
    // editor open on the faulty cell; false. A code of column 0 repeated at
    // the given row is told and that cell chosen first.
    bool RefuseSheetGrid(vcl::TStringGrid& grid, vcl::TTabSheet& sheet);
    bool RefuseRepeatedCode(vcl::TStringGrid& grid, vcl::TTabSheet& sheet, int repeated);

#include "pages/PageRowsAsFields.h"
#include "pages/securities/SecuritiesPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/securities/SecuritiesPageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The embedded frames, null where the editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/securities/SecuritiesPageFrames.def"

    // Set by every edit of the instruments-without-currency-risk frame,
    // cleared by the loader.
    bool InstrumentsWithoutCurrencyRiskChanged() const;

    // The rule row of a two-column grid of the page.
    struct KeyValueGrid;

private:
    const KeyValueGrid* KeyValueOf(vcl::TObject* control) const;
    void Failed(vcl::TStringGrid& grid, int col, int row, vcl::TTabSheet* sheet);
    // The class check of the minimum quantities, asked with the grid row:
    // a class the host knows, or one the file gave with the instruments the
    // row shows, held by the record the row shows (its mark), which stays as
    // read there and passes in no other row.
    TGridRowClassCheck QuantityClassCheck() const;

    std::unique_ptr<TSecuritiesFamilyBinding> withoutCurrencyRisk_;
    // The rows are being sorted: the selection moves without a check.
    bool sorting_ = false;
    // Each minimum quantity as the page was filled: HeldRow of its class
    // and instruments, held by its record (HoldOf). A row deleted takes its
    // hold along, so that a row added again with its class and instruments
    // holds nothing; a check that takes the rows in passes each record's
    // hold to the record made from its row.
    THeldValues heldQuantities_;
};

// Makes the securities page on the sheet (owned by it, filling it), binds
// it to the model and fills it.
TSecuritiesPage* MountSecuritiesPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
