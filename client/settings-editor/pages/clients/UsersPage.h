// The users page: the users (of the host's trading terminals) that have
// settings of their own, and for the selected one his client-code prefix,
// trading accounts, board lists, voice-trade commission, order value
// limit, check exemptions, flood control and pre-trade limits. One frame
// the editing window places on its users sheet (MountUsersPage).
//
// Each scalar value is stored into the selected user's record when its
// control is left (the voice-commission kind when chosen), then the page
// shows the user anew; lists and frames are taken over when left. A value
// that fails its check is shown at its control and not stored.
//
// Threads: the window thread only.
#pragma once

#include <memory>

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "resources/Texts.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TUserBoardBinding;

class TUsersPage : public TNodePage<5>
{
public:
    explicit TUsersPage(vcl::TComponent* owner);
    ~TUsersPage() override;

    void Bind(TOptDealer& model);
    // The page's loader: shows the model.
    void FillUsersPage();
    // The selected user's record, null when none is selected.
    TUserDE* CurrentUser() const;

#include "pages/PageRowsAsFields.h"
#include "pages/clients/UsersPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/clients/UsersPageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The embedded frames, null where the editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/clients/UsersPageFrames.def"

private:
    // Shows the users, the one of the id selected (the first without).
    void FillList(int selectId);
    void ShowRow(int row);
    void ClearUser();
    void ShowUser(TUserDE& user);
    // After a scalar store: the list refilled, the same user shown anew.
    void ShowAgain();
    // The voice-commission grid from the user's rows (none: titles only).
    void FillVoiceCommission(const TUserDE* user);
    // A number edit: empty is -1; false (message shown, edit focused) when
    // the text is no number.
    bool ReadNumberEdit(vcl::TEdit& edit, TextId message, double& value);
    TPretradeUserTags& PretradeTagsOf(int id);
    TPretradeUserFloodControls& FloodControlsOf(int id);

    int currentIndex_ = -1;
    int currentId_ = -1;
    vcl::TStringList withoutOrderCheck_;
    std::unique_ptr<TUserBoardBinding> boards_;
    std::unique_ptr<TUserBoardBinding> restBoards_;
};

TUsersPage* MountUsersPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
