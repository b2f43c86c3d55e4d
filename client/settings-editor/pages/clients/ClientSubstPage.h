// The code-substitution page: the exchange client code and trading account
// that the broker's code and account replace, one grid row each, and the
// two switches of the substitution. One frame the editing window places on
// its substitution sheet (MountClientSubstPage).
//
// The grid is taken over into the settings model when its panel is left,
// and only when every row passes the row check; the check boxes store at
// once when clicked.
//
// Threads: the window thread only.
#pragma once

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "text/HeldValues.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TClientSubstPage : public TNodePage<8>
{
public:
    explicit TClientSubstPage(vcl::TComponent* owner);

    // The page's loader: shows the model.
    void FillClientSubstPage();
    // Every row's codes and accounts valid and no pair repeated; else the
    // reason is shown and the offending cell opened.
    bool CheckRows();

#include "pages/PageRowsAsFields.h"
#include "pages/clients/ClientSubstPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/clients/ClientSubstPageHandlers.def"
#include "pages/PageHandlersEnd.h"

private:
    bool HasDataRows() const;
    void SetTitles();
    // The cross-trade switch only means something while there are rows:
    // the person's taking the last row away clears it (the fill greys a
    // file's switch without rows and keeps it).
    void ApplyCrossTradeRule();

    bool sorting_ = false;
    // The grid's rows as the page was filled (HoldGridRows).
    THeldValues heldRows_;
};

TClientSubstPage* MountClientSubstPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
