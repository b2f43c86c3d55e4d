// The ids of a user's KA key: the dialog's template and its fields, named here
// once for the dialog's code and its rows in resources/keyska.rc.def.
#pragma once

namespace korrin::keys
{
inline constexpr unsigned long IDD_KEYS_KA = 222;
inline constexpr int IDC_KA_SERIAL = 3366;
inline constexpr int IDC_KA_DEVICE = 3367;
inline constexpr int IDC_KA_REGION = 3368;
} // namespace korrin::keys
