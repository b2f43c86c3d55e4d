// The allowed securities page: the firm-wide lists of what may be traded.
// By class (hard settings only): the classes whose securities are allowed,
// restricted (for accounts and a period of the day) or restricted for
// opening positions. By instrument: the option-order restrictions, the
// prohibited securities (of the hard or the soft settings, by the window's
// variant), the longest settlement dates by asset type and the allowed ISIN
// codes. The soft variant shows only the prohibited securities, moved up
// to the top of their sub-page.
//
// The class lists, the prohibited securities and the ISIN switch write
// through; leaving a panel checks it and only reports. The option-order
// grid is taken over when its panel is left and passes; the ISIN list is
// stored only when it is valid.
//
// Threads: the window thread only.
#pragma once

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "frames/ListMemoHelpers.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TAllowedSecurityPage : public TSettingsPage
{
public:
    static constexpr int kHardNode = 24;
    static constexpr int kSoftNode = 32;

    explicit TAllowedSecurityPage(vcl::TComponent* owner);

    // The page's loader; softMode 0 shows the hard settings, 1 the soft.
    void FillAllowedSecurityPage(int softMode);
    int SoftMode() const { return softMode_; }
    // Whether a panel's edits since its last check are unchecked.
    bool ClassPanelChanged(int panel) const { return panels_[panel].changed; }
    bool SecurityRestrictedChanged() const { return securityRestrictedChanged_; }

#include "pages/PageRowsAsFields.h"
#include "pages/securities/AllowedSecurityPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/securities/AllowedSecurityPageHandlers.def"
#include "pages/PageHandlersEnd.h"

#include "pages/PageFramesAsFields.h"
#include "pages/securities/AllowedSecurityPageFrames.def"

private:
    struct ClassPanel
    {
        TClassesMemoFrame* frame = nullptr;
        TAllowedSecurityList* list = nullptr;
        bool changed = false;
    };
    enum
    {
        kAllowed,
        kRestrictOpen,
        kRestrict,
        kPanels
    };

    int PanelOf(vcl::TObject* sender) const;
    TAllowedSecurity* SelectedRecord(int panel) const;
    void FillClassGrid(int panel);
    void SelectClassRow(int panel, int row);
    void ShowRestriction(int row);
    bool StoreTime(vcl::TEdit& edit, bool start);
    // The panel's list checked when it is left (once: not again from the
    // focus moves the check makes); a refused list focuses its class grid.
    void ClassPanelLeft(int panel);
    void FillOptionOrders();
    TSideTermList* SecurityRestricted() const;
    int Node() const { return softMode_ == 0 ? kHardNode : kSoftNode; }

    int softMode_ = 0;
    ClassPanel panels_[kPanels];
    bool securityRestrictedChanged_ = false;
    // Set while the page moves a grid's selection or shows a row itself.
    bool moving_ = false;
    // Set while a refused collection shows its node again: the loader then
    // keeps the option-order rows as typed.
    bool keepOptionOrders_ = false;
    // Set while a panel is checked.
    bool checking_ = false;
    // The design places of the panels the soft variant moves.
    int designOptionOrdersTop_ = 0;
    int designSecurityRestrictedLeft_ = 0;
    int designSecurityRestrictedTop_ = 0;
};

// Makes the page on the sheet (owned by it, filling it), binds it to the
// model and fills it in the variant given.
TAllowedSecurityPage* MountAllowedSecurityPage(vcl::TWinControl* sheet, TOptDealer& model, int softMode);

} // namespace scrivel
