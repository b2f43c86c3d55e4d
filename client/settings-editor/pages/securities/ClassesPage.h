// The classes page: the firm-wide lists of trading classes that switch a
// rule on or off for those classes, as comma-list memos, one-column class
// grids, classes-with-securities frames and frames bound to their lists.
// One frame the editing window places on its classes sheet
// (MountClassesPage).
//
// Every list is stored into the settings model when its control or panel
// is left (a check box when clicked); a list that fails its check shows
// one message, is not stored, and the user stays on the offending row.
//
// Threads: the window thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "model/DealerEditorTypes.h"
#include "pages/PageGrids.h"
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

class TGridFrame;
class TfrmLimitKindAndClassesAndSettleCodes;
class TFrameClassesWithDifferentCurrencies;

class TClassesPage : public TNodePage<3>
{
public:
    explicit TClassesPage(vcl::TComponent* owner);
    ~TClassesPage() override;

    void Bind(TOptDealer& model);
    // The page's loader: shows the model.
    void FillClasses();

#include "pages/PageRowsAsFields.h"
#include "pages/securities/ClassesPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/securities/ClassesPageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The embedded frames, null where the editor has no such frame.
    TfrmClassesWithAllSecurs* frmProhibitMarketSellBoardShort = nullptr;
    TfrmClassesWithAllSecurs* frmAllowMarketSellBoardShort = nullptr;
    TfrmClassesWithAllSecurs* frmGrossLimitNoRefundClasses = nullptr;
    TfrmLimitKindAndClassesAndSettleCodes* frmSettleCodeToLimitKind = nullptr;
    TFrameClassesWithDifferentCurrencies* frmClassesWithDifferentCurrencies = nullptr;
    // Any embedded frame by its instance name; null when not made.
    TGridFrame* FrameNamed(const std::string& name) const;
    // The handlers of a classes-with-securities frame by its instance name.
    TSecuritiesFamilyBinding* Family(const std::string& name) const;

private:
    vcl::TStringGrid* GridOf(const char* frame) const;
    void FillMemos();

    std::map<std::string, TGridFrame*> frames_;
    std::map<std::string, std::unique_ptr<TSecuritiesFamilyBinding>> families_;
};

// Makes the classes page on the sheet (owned by it, filling it), binds it
// to the model and fills it.
TClassesPage* MountClassesPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
