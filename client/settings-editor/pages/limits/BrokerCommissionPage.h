// The broker commission page: the tariff plans, each a set of class groups
// with a commission scale per group (the default plan is the library's own
// CommissionScaleBoards); which scale each class or group of instruments
// uses; the classes whose turnover is accumulated; the commission types by
// class; the accounting tags with their classes; and, bound to their frames,
// the commission currencies, the volume-based and the REPO commissions. One
// frame the editing window places on its sheet (MountBrokerCommissionPage);
// it owns its loader, FillBrokerCommissionPage.
//
// A class's place decides its scale: in no group zero commission, in the
// group "Default" the default scale, in an ordinary group that group's.
// Every move takes the class out of the group that held it first.
//
// The shown group's scale and settings reach the model when their panel is
// left and every value reads; the turnover classes when their edit is left
// (always stored, an unknown class then told); the commission types when
// their panel is left; the tags' classes when the memo is left, checked
// when the tag frame is left. A failed check shows its message, selects the
// page's node again and puts the focus on the offending control or cell;
// the model keeps what it had.
//
// Threads: the window thread only.
#pragma once

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "pages/VolumePageKeys.h"
#include "text/HeldValues.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TBrokerCommissionPage : public TNodePage<2>
{
public:
    // Ordinary groups a plan holds at most (besides "Default").
    static constexpr int kMaxGroups = 29;

    explicit TBrokerCommissionPage(vcl::TComponent* owner);

    void Bind(TOptDealer& model);
    // The page's loader: the plans (the default one selected), the bound
    // frames, the commission types, the turnover classes and the tags.
    void FillBrokerCommissionPage();

    // The plan combo refilled with the plan (null or absent: the default
    // plan) selected, and the selection shown.
    void RefillTariffPlans(const TTariffPlan* plan);
    // The ordinary groups of the current plan, sorted; the group selected
    // before stays selected when it is still there.
    void RefillClassGroupList();
    // The group of the list-box item (none for -1): its classes, scale and
    // settings; the scale panel is enabled exactly when a group is shown.
    void ShowClassGroup(int index);
    // The host's classes, the groups of instruments and the group combo;
    // the selected class kept selected.
    void RefillBrokerComisClasses();
    // The radio group and the group combo for the selected class or group
    // of instruments.
    void ShowClassScaleType();

    // The plan shown (null: the default plan) and its group list.
    TTariffPlan* CurrentTariffPlan() const { return currentPlan_; }
    TOwnedList<TBoardCommissionGroup>* CurrentGroupList() const { return currentGroups_; }
    // The group shown by the scale panel, null when none.
    TBoardCommissionGroup* CurrentGroup() const { return currentGroup_; }

#include "pages/PageRowsAsFields.h"
#include "pages/limits/BrokerCommissionPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/limits/BrokerCommissionPageHandlers.def"
#include "pages/PageHandlersEnd.h"
    // "Тарифы": plans and groups.
    // The shown group's scale.
    // Classes and groups of instruments, and the scale each uses.
    // "Ставки".
    // The other sheets' places.

    // The embedded frames, null where the editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/limits/BrokerCommissionPageFrames.def"

private:
    // The subject of the radio group: the selected class, or the selected
    // group of instruments while that sheet is shown (12 characters); empty
    // when none.
    AnsiString ClassSubject() const;
    void FillTagGrid();
    // The page's node selected again after a refused value; the page is
    // not refilled, so the value refused stays as typed, its group shown.
    void SelectPageNode();
    // The shown group's steps from the grid; false after the first fault's
    // report (the group keeps its steps).
    bool ReadScaleGrid(TOwnedList<TCommissionScaleRow>& steps);

    TTariffPlan* currentPlan_ = nullptr;
    TOwnedList<TBoardCommissionGroup>* currentGroups_ = nullptr;
    TBoardCommissionGroup* currentGroup_ = nullptr;
    // While the shown group's values are checked as their panel is left.
    bool checkingDetail_ = false;
    // The classes of the accounting tags (each by its tag) and the turnover
    // classes as the page was filled.
    THeldValues heldTagClasses_;
    THeldValues heldTurnoverClasses_;
    TSemicolonGuards guards_;
};

TBrokerCommissionPage* MountBrokerCommissionPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
