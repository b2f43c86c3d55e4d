// The general options page: the library's switches and single values, the
// two flood-control boxes and the firm-wide commission groups, as one frame
// the editing window places on its general sheet (MountGeneralPage).
//
// The page mirrors the settings model and keeps no state of its own: every
// check box stores its flag when clicked, every edit its value when left,
// every grid panel its rows when left. A value that fails its check shows
// one message, is not stored, and the focus goes back to where it was typed
// (with the general node of the option tree selected again for the grids).
//
// What the switches change on other pages (the client grid, the client's
// scale, the soft-restriction sheets) and the library's limit-kind set
// reach the window through TGeneralPageLinks; the option tree's pictures
// the page sets itself on the window's tree.
//
// Threads: the window thread only.
#pragma once

#include <functional>

#include "frames/classes/ClassListFrames.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/lists/KeyToListFrames.h"
#include "frames/lists/LimitKindFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "resources/Texts.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

struct TGeneralPageLinks
{
    // Whether the client page's client grid and its title are enabled:
    // CheckClient or UseCommissionScale.
    std::function<void(bool enabled)> clientGridEnabled;
    // Whether the client page's commission scale is in normal colour.
    std::function<void(bool enabled)> clientScaleEnabled;
    // CheckSoftRestrictions: the template sheets of soft restrictions.
    std::function<void(bool enabled)> softRestrictionsEnabled;
    // The library's limit kinds after LimitKinds changed (the comma list).
    std::function<void(const AnsiString& allLimitKinds)> limitKindsChanged;
    // The broker-commission page's "scale by price" box, read with the
    // default scale; null: the model's flag is kept as it is.
    vcl::TCheckBox* scaleFromPrice = nullptr;
};

// What a switch's click does beside storing its flag (rules of the rows of
// GeneralSwitches.def).
enum class TSwitchRule
{
    None,
    CheckUser,
    ClientGrid,
    CommissionScale,
    CalcUsTrade,
    MinMargin,
    ClientWithSlash,
    TradeMarginality,
    TodayRepo,
    ShortRepo,
    NettingForReport,
    SoftRestrictions,
    TradeCommission,
    BaseLimitKind,
    PositionKeeping,
};

class TGeneralPage : public TSettingsPage
{
public:
    explicit TGeneralPage(vcl::TComponent* owner);
    ~TGeneralPage() override;

    // The model the page shows and stores into, and the window's links.
    void Bind(TOptDealer& model, const TGeneralPageLinks& links);
    // Shows the model; reset: the general options show their first part.
    // Not while the page reselects its own node after a refused value.
    void FillGeneral(bool reset);

#include "pages/PageRowsAsFields.h"
#include "pages/general/GeneralPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/general/GeneralPageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The embedded frames, null where the editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/general/GeneralPageFrames.def"

private:
    void FillCommissionFrames();
    // The enabling a switch rules; a switch the person turned off also
    // clears the switches it rules (while the page fills they stay as
    // held, greyed).
    void ApplyRule(TSwitchRule rule);
    void ApplyClientGrid();
    void ApplyRepo2Comment(bool enabled);
    void SetBoxFromFill(vcl::TCheckBox& box, bool checked);
    void FillRepoScale();
    void FillFuturesCommission();
    void SetNodePicture(int node, bool on);
    // A grid's row refused: the general node selected again (the grid kept
    // as typed), the message shown (none when empty: the check has shown
    // it) and the cell focused.
    void RefuseGridCell(vcl::TStringGrid& grid, int col, int row, const AnsiString& message);
    // A key of the grid's first column repeated: refused at its row's cell
    // of col with the repeated value; false when none repeats.
    bool RefusedRepeatedKey(vcl::TStringGrid& grid, int col);
    bool ReadNumberEdit(vcl::TEdit& edit, double& value, TextId message);

    TGeneralPageLinks links_;
    // While the page itself moves a grid's current cell.
    bool selecting_ = false;
    // While the scale panel's values are checked as the panel is left.
    bool checkingScale_ = false;
    // Stands in for the broker page's "scale by price" box when the window
    // hands none, so that the model's flag survives a store of the scale.
    vcl::TCheckBox* scaleFromPriceStandIn_ = nullptr;
};

// Makes the general page on the sheet (owned by it, filling it), binds it
// to the model and fills it with the first part shown.
TGeneralPage* MountGeneralPage(vcl::TWinControl* sheet, TOptDealer& model, const TGeneralPageLinks& links = {});

} // namespace scrivel
