// The ids of a user's own second-factor settings: the dialog's template and
// its controls, named here once for the dialog's code and its rows in
// resources/mivo2auth.rc.def.
#pragma once

namespace korrin::mivo2auth
{
inline constexpr unsigned long kDialogId = 217;
inline constexpr int kUserName = 3330;
inline constexpr int kEmailLabel = 3322;
inline constexpr int kEmail = 3323;
inline constexpr int kPhoneLabel = 3324;
inline constexpr int kPhone = 3325;
inline constexpr int kCodeWordLabel = 3326;
inline constexpr int kCodeWord = 3327;
} // namespace korrin::mivo2auth
