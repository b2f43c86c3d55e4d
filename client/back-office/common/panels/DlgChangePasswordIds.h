// The ids of the dialog in which a new password is typed twice: its template
// and its fields, named here once for the dialog's code and its rows in
// resources/changepassword.rc.def.
#pragma once

namespace korrin::changepassword
{
inline constexpr unsigned long kDialogId = 253;
inline constexpr int kNewPassword = 3530;
inline constexpr int kConfirmPassword = 3563;
} // namespace korrin::changepassword
