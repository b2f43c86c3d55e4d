// The securities on trading accounts page: the securities allowed on given
// trading accounts and those restricted on them. Each half is a grid of
// accounts beside a memo of the selected account's securities; both run
// the same handlers, which find their half by the control that fired.
//
// Records are edited in place: typing changes the account at once, leaving
// the memo replaces its securities. Leaving a half's panel only reports a
// repeated account; a blank account disappears when its grid is left.
//
// Threads: the window thread only.
#pragma once

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TSecurityOnTrdAccPage : public TNodePage<25>
{
public:
    explicit TSecurityOnTrdAccPage(vcl::TComponent* owner);

    // The page's loader: both lists sorted and shown, both changed flags
    // cleared.
    void FillSecurityOnTrdAccPage();

#include "pages/PageRowsAsFields.h"
#include "pages/securities/SecurityOnTrdAccPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/securities/SecurityOnTrdAccPageHandlers.def"
#include "pages/PageHandlersEnd.h"

    bool SecOnTrdAccChanged = false;
    bool SecProhOnTrdAccChanged = false;

private:
    struct THalf
    {
        vcl::TPanel* panel;
        vcl::TStringGrid* grid;
        vcl::TMemo* memo;
        vcl::TBitBtn* add;
        vcl::TBitBtn* del;
        TOwnedList<TSecurityTrdAcc>* list;
        bool* changed;
    };
    // The half the control belongs to; its list null without a model.
    THalf HalfOf(vcl::TObject* sender);
    // The record of the row, null for the title row or past the list.
    static TSecurityTrdAcc* RecordOf(const THalf& half, int row);
    // The memo shows the row's securities (sorted, each once), or is
    // emptied and disabled for the title row.
    static void ShowRow(const THalf& half, int row);
};

// The grid of trading accounts: one account a row under a fixed title, or
// the placeholder title alone.
void FillTrdAccGrid(vcl::TStringGrid& grid, const TOwnedList<TSecurityTrdAcc>& list);

// Makes the page on the sheet (owned by it, filling it), binds it to the
// model and fills it.
TSecurityOnTrdAccPage* MountSecurityOnTrdAccPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
