// The ids of the plug-in's own resources: the menu the program merges, its
// one command, and the texts of the plug-in object, named here once for
// the code and the rows in resources/auditor.rc.def.
#pragma once

namespace Maudit
{
inline constexpr int MENU_AUDITOR = 1009;
inline constexpr int COMMAND_LOG = 40002;

// Texts of the plug-in's string table.
inline constexpr unsigned TEXT_ERROR = 50130;
inline constexpr unsigned TEXT_SAVE_FAILED = 50151;
inline constexpr unsigned TEXT_UNKNOWN_CATALOG = 50233;
inline constexpr unsigned TEXT_INIT_FAILED = 50235;
inline constexpr unsigned TEXT_NO_RESPONSE = 50236;
inline constexpr unsigned TEXT_COMMAND_FAILED = 50241;
// The settings file did not read: put aside, or (when it could not be) left
// as it is and not saved over at exit.
inline constexpr unsigned TEXT_SETTINGS_DAMAGED_KEPT = 50270;
inline constexpr unsigned TEXT_SETTINGS_DAMAGED_LEFT = 50271;
} // namespace Maudit
