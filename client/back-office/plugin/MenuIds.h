// The plug-in's menus and the commands of their items, named here once for
// the plug-in's code and the rows of resources/menus.rc.def (the menu walk of
// client/host/server_tests reads them here by their last name).
#pragma once

namespace korrin::menus
{
// The main menu the program merges, the settings menu and the key menu of
// the toolbar's key button.
inline constexpr int MAIN_MENU = 194;
inline constexpr int SETTINGS_MENU = 222;
inline constexpr int KEY_MENU = 230;

// The commands (the plain tables' rows in tables/Catalogs.def carry theirs
// as numbers: no feature sees the plug-in's headers).
inline constexpr int COMMAND_LOAD_CLIENT_CODES = 2022;
inline constexpr int COMMAND_TRADE_ROLES = 3920;
inline constexpr int COMMAND_CALENDARS = 4060;
inline constexpr int COMMAND_CLASS_GROUPS = 4120;
inline constexpr int COMMAND_ADDITIONAL_RIGHTS = 4200;
inline constexpr int COMMAND_ORGANIZATIONS = 40003;
inline constexpr int COMMAND_MARKETS = 40004;
inline constexpr int COMMAND_SECURITY_CLASSES = 40005;
inline constexpr int COMMAND_NEWS_AGENCIES = 40007;
inline constexpr int COMMAND_USERS = 40009;
inline constexpr int COMMAND_MIVO_KEYS = 40018;
inline constexpr int COMMAND_OTHER_SYSTEM_LOGINS = 40020;
inline constexpr int COMMAND_MESSAGES_REPORT = 40022;
inline constexpr int COMMAND_ORGANIZATION_CONNECTION_LIMITS = 40024;
inline constexpr int COMMAND_SERVER_CONNECTION_LIMITS = 40025;
inline constexpr int COMMAND_SERVER_MANAGEMENT = 40028;
inline constexpr int COMMAND_POSITIONS_REPORT = 40029;
inline constexpr int COMMAND_CRYPTOPRO_KEYS = 40031;
inline constexpr int COMMAND_SIGNALCOM_KEYS = 40032;
inline constexpr int COMMAND_SSPI_KEYS = 40037;
inline constexpr int COMMAND_RIGHTS_PRESENCE_REPORT = 40038;
inline constexpr int COMMAND_COMMON_RIGHTS_REPORT = 40039;
inline constexpr int COMMAND_ACTIVITY_REPORT = 40040;
inline constexpr int COMMAND_STOP_ORDERS_REPORT = 40041;
inline constexpr int COMMAND_TRANSACTIONS_REPORT = 40042;
inline constexpr int COMMAND_TRANSACTION_STATISTICS = 40043;
inline constexpr int COMMAND_CODEWORDS_REPORT = 40044;
inline constexpr int COMMAND_SAVE_SIGNED_TRANSACTION = 40049;
inline constexpr int COMMAND_REVISE_SIGNED_TRANSACTION = 40050;
inline constexpr int COMMAND_SAVE_CLIENT_CODES = 40054;
inline constexpr int COMMAND_SAVE_NEWS_RIGHTS = 40055;
inline constexpr int COMMAND_CLIENT_MODULES = 40059;
inline constexpr int COMMAND_EXPIRING_AUTHORIZATIONS = 40060;
inline constexpr int COMMAND_TECH_MODULES = 40061;
inline constexpr int COMMAND_ADMIN_ROLES = 40062;
inline constexpr int COMMAND_CERTIFICATES_STORAGE = 40063;
inline constexpr int COMMAND_SENDING_MESSAGES = 40064;
inline constexpr int COMMAND_EDITOR = 40066;
inline constexpr int COMMAND_LOAD_NEWS_RIGHTS = 40068;
inline constexpr int COMMAND_TWO_FACTOR_REPORT = 40079;
inline constexpr int COMMAND_DATA_SOURCES = 40082;
inline constexpr int COMMAND_ACTIVE_USERS = 40089;
inline constexpr int COMMAND_TWO_FACTOR = 40202;
inline constexpr int COMMAND_OPENSSL_KEYS = 40205;
inline constexpr int COMMAND_INACTIVE_USERS_REPORT = 40207;
inline constexpr int COMMAND_PROFILES_REPORT = 40431;
} // namespace korrin::menus
