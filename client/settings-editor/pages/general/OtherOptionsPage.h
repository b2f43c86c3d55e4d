// The other-options page: the lists of clients and trading accounts exempt
// from or barred from checks, the settlement tags of trading modes, the
// classes whose cross trades may be retried, the order prices by class and
// instrument, the settle codes without limiting. One frame the editing
// window places on its other-options sheet (MountOtherOptionsPage).
//
// Every control stores into the settings model when it is left (a check
// box when clicked); a value that fails its check shows one message, is
// not stored, and the user stays where it was typed, with the page's node
// of the option tree selected again for the grids.
//
// Threads: the window thread only.
#pragma once

#include <memory>

#include "model/DealerEditorTypes.h"
#include "pages/SecuritiesFamily.h"
#include "pages/SettingsPage.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TOtherOptionsPage : public TNodePage<1>
{
public:
    explicit TOtherOptionsPage(vcl::TComponent* owner);
    ~TOtherOptionsPage() override;

    void Bind(TOptDealer& model);
    // The page's loader: shows the model.
    void FillOthers();

#include "pages/PageRowsAsFields.h"
#include "pages/general/OtherOptionsPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/general/OtherOptionsPageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The embedded frames, null where the editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/general/OtherOptionsPageFrames.def"
    // The handlers of the cross-trade frame; null without the frame.
    TSecuritiesFamilyBinding* CrossTradeRetry() { return crossTradeRetry_.get(); }

private:
    AnsiString* CommaListField(const vcl::TObject* sender) const;
    // The list as the memo shows it: the class codes sorted and each once,
    // case ignored; the client and trade-account codes as written (the
    // dealer library tells "c1" from "C1" and reads "<all>" as one code).
    AnsiString ShownList(const vcl::TObject* sender, const AnsiString& list) const;
    void ApplyManagerRule();
    void FillBoardTags();
    void FillOrderPriceClasses(int select);
    void ShowOrderPriceClass(int row);

    std::unique_ptr<TSecuritiesFamilyBinding> crossTradeRetry_;
    // The OrderPriceFor entry the instrument grid shows, -1 for none.
    int priceClass_ = -1;
    bool orderPricesChanged_ = false;
    // A board-tag check is running: the selections it makes are its own.
    bool checkingTags_ = false;
    // The order prices of the shown class, or whether it has any, are being
    // checked.
    bool checkingPrices_ = false;
    bool checkingPriceClass_ = false;
    bool CheckBoardTags();
};

// Makes the other-options page on the sheet (owned by it, filling it),
// binds it to the model and fills it.
TOtherOptionsPage* MountOtherOptionsPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
