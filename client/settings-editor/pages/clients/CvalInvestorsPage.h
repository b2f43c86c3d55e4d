// The qualified investors page: whether restrictions for qualified
// investors are supported, which investors count as qualified (a default
// and the list of exceptions to it), and the access to complex instruments
// (the types, the clients approved for them, the types free for every
// investor).
//
// The investor list holds only the exceptions: with "every investor
// qualified" unchecked its rows are the qualified investors, checked the
// ones who are not. Switching the default shows the other exceptions, and
// the next exit of the list's panel keeps only what the grid shows.
//
// Threads: the window thread only.
#pragma once

#include <vector>

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "text/LineRules.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TCvalInvestorsPage : public TNodePage<23>
{
public:
    explicit TCvalInvestorsPage(vcl::TComponent* owner);

    // The page's loader.
    void FillCvalInvestorsPage();

#include "pages/PageRowsAsFields.h"
#include "pages/clients/CvalInvestorsPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/clients/CvalInvestorsPageHandlers.def"
#include "pages/PageHandlersEnd.h"

#include "pages/PageFramesAsFields.h"
#include "pages/clients/CvalInvestorsPageFrames.def"

    bool ClientsCvalChanged = false;

private:
    // Whether the investor's value differs from the default: the list
    // shows it.
    bool IsException(const TClientValue& record) const;
    void FillClientsCvalGrid();
    void ShowListTitle();

    // The approved clients as the frame edits them, written back into the
    // model when the frame is left.
    std::vector<TClientToString> approved_;
};

// Makes the page on the sheet (owned by it, filling it), binds it to the
// model and fills it.
TCvalInvestorsPage* MountCvalInvestorsPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
