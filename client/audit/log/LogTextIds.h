// Text ids of the log window, its export, the filter pane and the details
// panel, named here once for the code and the rows of the plug-in's string
// table (resources/LogStrings.def).
#pragma once

namespace Maudit
{
inline constexpr unsigned TEXT_LOG_TITLE = 107;      // "Log"
inline constexpr unsigned TEXT_COLUMN_USER = 108;    // "User"
inline constexpr unsigned TEXT_COLUMN_ADMIN = 109;   // "Administrator"
inline constexpr unsigned TEXT_FOUND_EVENTS = 110;   // "%d events matching the filter were found"
inline constexpr unsigned TEXT_COLUMN_TIME = 111;    // "Date/time"
inline constexpr unsigned TEXT_DB_LOGIN = 112;       // "Database login"
inline constexpr unsigned TEXT_COLUMN_MESSAGE = 113; // "Message"
inline constexpr unsigned TEXT_SELECT = 114;
inline constexpr unsigned TEXT_TYPE = 115;
inline constexpr unsigned TEXT_COLUMN_ID = 116; // "ID"
inline constexpr unsigned TEXT_LOADING = 117;   // "Loading..."
inline constexpr unsigned TEXT_START_DATE = 118;
inline constexpr unsigned TEXT_END_DATE = 119;
inline constexpr unsigned TEXT_EVENTS = 121;
inline constexpr unsigned TEXT_SELECTED = 123;
inline constexpr unsigned TEXT_SELECT_VISIBLE = 124;
inline constexpr unsigned TEXT_CLEAR_VISIBLE = 125;
inline constexpr unsigned TEXT_OLD_VALUE = 126;
inline constexpr unsigned TEXT_NEW_VALUE = 127;
inline constexpr unsigned TEXT_TEXT = 128;
inline constexpr unsigned TEXT_REQUEST = 129;
inline constexpr unsigned TEXT_COPY = 131;
inline constexpr unsigned TEXT_EXPORT_DONE = 134; // "The export of audit log file "%s" completed"
inline constexpr unsigned TEXT_VIEW = 136;
inline constexpr unsigned TEXT_EXPORT_REPLACE_RUNNING = 137;
inline constexpr unsigned TEXT_EXPORT_INTERRUPT = 138;
inline constexpr unsigned TEXT_NOT_VALID = 139;
inline constexpr unsigned TEXT_BEGIN_AFTER_END = 140;
inline constexpr unsigned TEXT_NO_ACTION_TYPE = 141;
inline constexpr unsigned TEXT_ONE_TYPE_ONLY = 142;
inline constexpr unsigned TEXT_COUNTING = 143;
inline constexpr unsigned TEXT_PARAMETER = 144;
inline constexpr unsigned TEXT_PARAMETER_VALUE = 145;
inline constexpr unsigned TEXT_ONLY_DIFFERING = 2120;
inline constexpr unsigned TEXT_BLANK = 2071;
inline constexpr unsigned TEXT_EXPORT_TABLE = 50116;
inline constexpr unsigned TEXT_CHOOSE_FILE = 50144;
inline constexpr unsigned TEXT_EXPORT = 50154;
inline constexpr unsigned TEXT_FILE_EXISTS = 50155;
inline constexpr unsigned TEXT_CANNOT_REWRITE = 50159;
inline constexpr unsigned TEXT_VIEW_TITLE = 50183; // "View (%s)"
inline constexpr unsigned TEXT_PLEASE_NOTE = 50195;
inline constexpr unsigned TEXT_NO_SERVER_REPLY = 50199;
inline constexpr unsigned TEXT_COMPARE = 50237;
inline constexpr unsigned TEXT_COLUMN_NUMBER = 50240; // "#"
inline constexpr unsigned TEXT_UNKNOWN_ERROR = 50244;
inline constexpr unsigned TEXT_INTERRUPTED = 50245;
} // namespace Maudit
