// The words of the audit plug-in that are not the audit records' own: its
// catalog types, its one command and its right, the request key and the
// texts of its string table. The table and filter names are the record
// classes' constants (Domain/CInfoAuditLog.h and its neighbours).
#pragma once

#include "Protocol/RequestVocabulary.h"
#include "windows.h"

#include <string>

namespace Maudit
{
// Catalog types: the action definitions, the log window, one full event.
inline constexpr int CATALOG_ACTION_DEFS = 360;
inline constexpr int CATALOG_LOG = 361;
inline constexpr int CATALOG_LOG_EVENT = 362;

// The menu the program merges, its one command and the right behind it.
inline constexpr int MENU_AUDITOR = 1009;
inline constexpr int COMMAND_LOG = 40002;
inline constexpr int PERMISSION_LOG = 7;

// What the plug-in announces to its neighbours as its module (kind 6), the
// rights it asks them for (kind 7) and the rights they push (kind 8).
inline constexpr int MODULE_CODE = 301;
inline constexpr int NEIGHBOUR_ANNOUNCE_MODULE = 6;
inline constexpr int NEIGHBOUR_RIGHTS = 7;
inline constexpr int INTERNAL_RIGHTS = 8;

// The key of a request object that keeps the filter name of its table read.
inline constexpr const char* KEY_FILTER = "FILTER";
inline constexpr const char* FUNCTION_COMMAND = Requests::CommandOnTable;
inline constexpr const char* EVENT_DATA_CHANGED = "DataChanged";
inline constexpr const char* ACTION_DEALLIB_CHANGE = "SRV_USER_BO_DEALLIB_CHANGE";
// The plug-in's database target until the program names another.
inline constexpr const char* DEFAULT_DATABASE = "MIVO";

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

// The plug-in's module: its menu and texts load from here.
HINSTANCE AuditorModule();
// Text id of the plug-in's string table in the thread's language; empty
// when there is none.
std::string AuditorText(unsigned id);
} // namespace Maudit
