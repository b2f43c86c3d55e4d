// The ids of the user group that several report parameter dialogs share (the
// positions, messages, profiles, codewords and two-factor dialogs; the
// stop-orders dialog has its user field and button), named here once for
// their code and their rows in resources/reportparams.rc.def and
// resources/reports.rc.def.
#pragma once

namespace korrin::reports::controls
{
inline constexpr int USER_GROUP = 3537;
inline constexpr int ALL_USERS = 3535;
inline constexpr int ONE_USER = 3536;
inline constexpr int USER_NAME = 3140;
inline constexpr int USER_BUTTON = 3161;
} // namespace korrin::reports::controls
