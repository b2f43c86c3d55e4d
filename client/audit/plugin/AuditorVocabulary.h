// The words of the audit plug-in that are not the audit records' own: its
// catalog types, its one command and its right, the request key and the
// texts of its string table. The table and filter names are the record
// classes' constants (Domain/CInfoAuditLog.h and its neighbours).
#pragma once

#include "AuditorIds.h"
#include "Protocol/RequestVocabulary.h"
#include "velcore/plugin/PluginTypes.h"
#include "windows.h"

#include <string>

namespace Maudit
{
// Catalog types: the action definitions, the log window, one full event.
inline constexpr int CATALOG_ACTION_DEFS = 360;
inline constexpr int CATALOG_LOG = 361;
inline constexpr int CATALOG_LOG_EVENT = 362;

// The right behind the menu's one command (the menu and the command:
// AuditorIds.h).
inline constexpr int PERMISSION_LOG = 7;

// What the plug-in announces to its neighbours as its module
// (velcore::NEIGHBOUR_REGISTER_MODULE); the rights they hand in come as
// velcore::NEIGHBOUR_RIGHTS_READ.
inline constexpr int MODULE_CODE = 301;
inline constexpr int INTERNAL_RIGHTS = velcore::NEIGHBOUR_RIGHTS_READ;

// The key of a request object that keeps the filter name of its table read.
inline constexpr const char* KEY_FILTER = "FILTER";
inline constexpr const char* FUNCTION_COMMAND = Requests::CommandOnTable;
inline constexpr const char* EVENT_DATA_CHANGED = "DataChanged";
inline constexpr const char* ACTION_DEALLIB_CHANGE = "SRV_USER_BO_DEALLIB_CHANGE";
// The plug-in's database target until the program names another.
inline constexpr const char* DEFAULT_DATABASE = "MIVO";

// The plug-in's module: its menu and texts load from here.
HINSTANCE AuditorModule();
// Text id of the plug-in's string table in the thread's language; empty
// when there is none.
std::string AuditorText(unsigned id);
} // namespace Maudit
