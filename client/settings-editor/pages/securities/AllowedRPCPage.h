// The negotiated-deal and REPO operations page: which settle codes and
// counterparties the firm allows or prohibits (all of them or a list), the
// classes exempt from the counterparty check, the REPO classes restricted
// when a record date falls within the deal's term, the per-class partners
// and settle codes, REPO deals prohibited by first-part side and term, and
// the frames of restrictions by settlement currency and REPO term.
//
// The page serves the hard settings and their "Soft_" twins: the loader
// takes the mode (0 hard, 1 soft) the option tree chose, and every handler
// edits the lists of that mode. In soft mode the firm-wide lists, the
// exempt classes and the allowed-partners frame are hidden (they have no
// soft twin) and the REPO prohibitions and prohibited partners move up to
// their places.
//
// Threads: the window thread only.
#pragma once

#include <memory>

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

class TGridFrame;

class TAllowedRPCPage : public TSettingsPage
{
public:
    static constexpr int kHardNode = 29;
    static constexpr int kSoftNode = 34;

    explicit TAllowedRPCPage(vcl::TComponent* owner);
    ~TAllowedRPCPage() override;

    // The page's loader for the mode (0 the settings, 1 their "Soft_"
    // twins).
    void FillAllowedRPCPage(int softMode);
    int SoftMode() const { return mode_; }
    // The option-tree node of the mode.
    int ModeNode() const { return mode_ == 1 ? kSoftNode : kHardNode; }

#include "pages/PageRowsAsFields.h"
#include "pages/securities/AllowedRPCPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/securities/AllowedRPCPageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The embedded frames, null where the editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/securities/AllowedRPCPageFrames.def"

    bool PartnersAndSettleCodesChanged = false;
    bool ProhibitREPOChanged = false;

private:
    class TPartnersBinding;
    TOwnedList<TSecuritySideTermAndClassCodes>* ProhibitREPOList() const;
    // The record of the prohibitions frame's current row, null when none;
    // the list is marked changed either way, as a side, memo or term left
    // marks it.
    TSecuritySideTermAndClassCodes* ChangedProhibitREPORecord();
    void RememberDesignPlaces();

    int mode_ = 0;
    std::unique_ptr<TPartnersBinding> allowedPartners_;
    std::unique_ptr<TPartnersBinding> prohibitedPartners_;
    // The design places the soft mode moves from.
    int allowedSettleCodesLeft_ = 0;
    int label177Top_ = 0;
    int prohibitREPOLeft_ = 0;
    int prohibitREPOTop_ = 0;
    int allowedPartnersLeft_ = 0;
    int prohibitedPartnersLeft_ = 0;
};

// Makes the page on the sheet (owned by it, filling it), binds it to the
// model and fills it in the mode.
TAllowedRPCPage* MountAllowedRPCPage(vcl::TWinControl* sheet, TOptDealer& model, int softMode);

} // namespace scrivel
