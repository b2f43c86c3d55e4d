// The leverage use page: the firm-wide settings of lending on margin. How
// short sales are checked ([ShortCheck] flags), the price deviations
// allowed for them, the minimum margin level, the three pairs of security
// lists (marginal, collateral, barred from short sales; each pair one list
// by class and one by security) and the classes and trading periods exempt
// from the short-sale price check.
//
// The security lists write through (codes on edit, lists on leaving the
// memo or the radio group); leaving a list frame checks it and only
// reports. The edits and the two exempt-list panels store nothing when
// their value is bad and keep the focus on the faulty control.
//
// Threads: the window thread only.
#pragma once

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "resources/Texts.h"
#include "frames/ListMemoHelpers.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TfrmTableClassesOneColumn;

class TLeverageUsePage : public TNodePage<21>
{
public:
    static constexpr int kLists = 6;
    static constexpr int kPairs = 3;

    explicit TLeverageUsePage(vcl::TComponent* owner);

    // The page's loader.
    void FillLeverageUsePage();
    // Without a library-wide short-sale deviation the last-trade deviation
    // means nothing: the controls that depend on it are disabled (what they
    // hold is kept).
    void EnableLastPricePercent();
    // Whether a sub-page's lists were edited since they were last checked
    // (0 marginal, 1 collateral, 2 barred from shorts).
    bool PairChanged(int pair) const { return marks_[pair]; }
    // The margin-lending page's loader forgets the edits of the marginal
    // and collateral lists.
    void ClearMarginalAndAssetMarks() { marks_[0] = marks_[1] = false; }

#include "pages/PageRowsAsFields.h"
#include "pages/clients/LeverageUsePage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/clients/LeverageUsePageHandlers.def"
#include "pages/PageHandlersEnd.h"
#define LEVERAGE_SECURITY_LIST(frame, sheet, left, pair, securityRows, field, firstRu, secondRu, firstEn, secondEn) \
    TfrmClassesWithAllSecurs* frame = nullptr;
#include "pages/clients/LeverageUseLists.def"
    TfrmTableClassesOneColumn* frmIgnoreShortPriceCheckBoard = nullptr;
    TfrmTableClassesOneColumn* frmIgnoreShortPriceCheckPeriod = nullptr;

private:
    struct SecurityListRow
    {
        TfrmClassesWithAllSecurs* TLeverageUsePage::*frame;
        int pair;
        bool securityRows;
        TAllowedSecurityList TOptDealer::*field;
    };
    static const SecurityListRow kSecurityLists[kLists];

    // The list whose frame holds the sender; -1 for none.
    int ListOf(vcl::TObject* sender) const;
    TfrmClassesWithAllSecurs* Frame(int list) const { return this->*kSecurityLists[list].frame; }
    TAllowedSecurityList& List(int list) const { return model_->*kSecurityLists[list].field; }
    bool& Mark(int list) { return marks_[kSecurityLists[list].pair]; }
    void FillPeriodsGrid();
    // The grid's codes in grid order when no value repeats; else the
    // message, the repeated row selected with its editor open, false.
    bool CollectGridCodes(vcl::TStringGrid& grid, vcl::TStringList& codes);
    // A bad value of the edit: its message, the page's node selected again
    // and the edit focused.
    void RefuseEdit(vcl::TEdit& edit, TextId message);
    // The short-check group showing the flags held, its click storing
    // nothing meanwhile: enabled (a record was added), or by the lists, a
    // group left disabled clearing the flags only when the person took the
    // lists away.
    enum class TShortCheckShown
    {
        Enabled,
        ByLists,
        ClearedWhenDisabled,
    };
    void ShowShortCheck(TShortCheckShown how);

    bool marks_[kPairs] = {false, false, false};
    bool showingShortCheck_ = false;
};

// Makes the page on the sheet (owned by it, filling it), binds it to the
// model and fills it.
TLeverageUsePage* MountLeverageUsePage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
