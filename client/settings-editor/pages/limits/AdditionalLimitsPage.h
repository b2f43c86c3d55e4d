// The additional client limits page: the firm-wide lists that attach
// values to settlement tags and trading accounts when client limits are
// computed, sixteen panels of one shape (a grid of keys beside the values
// of the selected key), and the common securities position's tickers.
// Keys, values and deletions write through to the settings model; leaving
// a panel re-sorts it and reports a repeated key (two panels merge the
// records of one key instead). The tickers are taken over when their
// panel is left and pass.
//
// Threads: the window thread only.
#pragma once

#include <memory>
#include <vector>

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TfrmTicketJoin;

// How a key panel asks for and takes its keys (AdditionalLimitsPanels.def).
enum class TAddLimitKeyKind
{
    Tag,
    Tag4,
    Account,
};
enum class TAddLimitKeyFilter
{
    Clip,
    Code,
};
enum class TAddLimitQuestion
{
    Tag,
    Short,
};

// The market-margin-debt values: empty when the memo's text may be stored,
// else the reason it may not.
AnsiString MarketMarginDebtFault(const AnsiString& text);

class TAdditionalLimitsPage : public TNodePage<15>
{
public:
    explicit TAdditionalLimitsPage(vcl::TComponent* owner);
    ~TAdditionalLimitsPage() override;

    // The page's loader.
    void FillAdditionalLimitsPage();
    // The key grids refilled from their lists, the tickers too.
    void FillAdditionalLimitsGrids();
    bool PanelChanged(const AnsiString& panel) const;

#include "pages/PageRowsAsFields.h"
#include "pages/limits/AdditionalLimitsPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/limits/AdditionalLimitsPageHandlers.def"
#include "pages/PageHandlersEnd.h"
    TfrmTicketJoin* frmAddCommonSecTrdAcc = nullptr;

    struct KeyPanel;

private:
    KeyPanel* PanelOf(vcl::TObject* sender) const;
    void FillKeyGrid(KeyPanel& panel);
    void ShowValues(KeyPanel& panel, int row);
    void SortPanel(KeyPanel& panel);
    void MergePanel(KeyPanel& panel);
    void FillTickers();

    std::vector<std::unique_ptr<KeyPanel>> panels_;
    // Set while the page moves a grid's selection itself.
    bool moving_ = false;
    // Set while a panel is checked: the node the check selects again moves
    // the focus, and the panel must not be checked a second time.
    bool checking_ = false;
    vcl::TKeyPressEvent frameTicketsKeyPress_;
};

// Makes the page on the sheet (owned by it, filling it), binds it to the
// model and fills it.
TAdditionalLimitsPage* MountAdditionalLimitsPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
