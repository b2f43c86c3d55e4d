// The words the plug-in speaks to the server and to itself: table names,
// request keys, option keys, the certificate providers, the log-on result
// texts, the export page choices and the identifier of a row the server has
// not stored yet (with the kit's words, kit/Vocabulary.h). All are constants fixed at compile time, so no order of
// load-time initialisation can see one unset. Names are compared byte for
// byte, with their case.
#pragma once

#include "Protocol/RequestVocabulary.h"
#include "kit/Vocabulary.h"
#include "windows.h"

#include <array>
#include <cstddef>
#include <string>

namespace korrin
{
// The targets of the plug-in's requests.
inline constexpr const char* MAIN_DATABASE = "MIVO";
inline constexpr const char* DEALER_LIBRARY = "TESSARY";

// Server tables (the main module's are the shared vocabulary's).
inline constexpr const char* TABLE_USERS = Requests::Tables::USERS;
inline constexpr const char* TABLE_ORGANIZATIONS = Requests::Tables::ORGANIZATIONS;
inline constexpr const char* TABLE_ACTIVE_USERS = Requests::Tables::ACTIVE_USERS;
inline constexpr const char* TABLE_CALENDARS = Requests::Tables::CALENDARS;
inline constexpr const char* TABLE_FIRMS = Requests::Tables::FIRMS;
inline constexpr const char* TABLE_GROUP_CLASSES = Requests::Tables::GROUP_CLASSES;
inline constexpr const char* TABLE_SECURITY_TAGS = Requests::Tables::SECURITY_TAGS;
inline constexpr const char* TABLE_ROLE_PERM = Requests::Tables::ROLE_PERM;
inline constexpr const char* TABLE_USER_2AUTH_PROVIDERS = Requests::Tables::USER_2AUTH_PROVIDERS;
inline constexpr const char* TABLE_MIVO_2AUTH_PROVIDERS = Requests::Tables::MIVO_2AUTH_PROVIDERS;
inline constexpr const char* TABLE_EXPIRED_USERS = "EXPIRED_USERS";
inline constexpr const char* TABLE_AUDIT_LOG = "AUDIT:AUDIT_LOG";
inline constexpr const char* TABLE_AUDIT_LOG_SHORT = "AUDIT:AUDIT_LOG_SHORT";
inline constexpr const char* TABLE_SUBBROKERS = "SUBBROKERS";

// The function of the server's pushed change notice.
inline constexpr const char* FUNCTION_TABLE_CHANGED = Requests::TableChanged;

// Keys and keywords of the rights import.
inline constexpr const char* KEY_IMPORT = "IMPORT";
inline constexpr const char* KEY_ADD = "ADD";
inline constexpr const char* KEY_UPDATE = "UPDATE";
inline constexpr const char* KEY_REMOVE = "REMOVE";
inline constexpr const char* KEY_GENERAL = "GENERAL";
inline constexpr const char* KEY_ABORT = "ABORT";
inline constexpr const char* KEY_ISUNIQUE = "ISUNIQUE";
inline constexpr const char* KEY_KEEPALIVE = "KEEPALIVE";
inline constexpr const char* KEY_AUTOADDVIEWNEWS = "AUTOADDVIEWNEWS";
inline constexpr const char* KEY_NEWS_AGENCIES = "NEWS_AGENCIES";
inline constexpr const char* KEY_CLIENT_CODES = "CLIENT_CODES";
inline constexpr const char* ANSWER_DATABASE_BUSY = "Database is busy";

// Report parameter keys.
inline constexpr const char* REPORT_KEYS[] = {
    "USER",       "USER_LOGIN", "FIRM",       "CLIENT_CODE",  "TYPE_CLIENT_CODE", "TYPE",   "SUBTYPE",
    "GROUP_TYPE", "GROUPBY",    "LICENSED",   "CURRENT_TIME", "DAYFROM",          "DAYTO",  "TIMEFROM",
    "TIMETO",     "CLASSES",    "CLASSCODES", "SECCODE",      "RIGHTS",           "ORDERS", "ORDERNUM",
    "MINPRICE",   "MAXPRICE",   "SUCCESS",    "TRANS",        "NEEDXML"};
inline constexpr const char* EXTENSION_TEXT = "txt";
inline constexpr const char* EXTENSION_XML = "xml";

// Signed transactions and their verification.
inline constexpr const char* KEY_TRANS = "TRANS";
inline constexpr const char* KEY_TRANS_ID = "TRANS_ID";
inline constexpr const char* KEY_NEEDXML = "NEEDXML";
inline constexpr const char* KEY_TRANSVERIFY = "TRANSVERIFY";

// Fields of a signature-key record.
inline constexpr const char* FIELD_USERID = "USERID";
inline constexpr const char* FIELD_KEYID = "KEYID";
inline constexpr const char* FIELD_KEY = "KEY";
inline constexpr const char* FIELD_SECRET = "SECRET";
inline constexpr const char* FIELD_TIME = "TIME";
inline constexpr const char* FIELD_BITS = "BITS";

// Other keys and texts.
inline constexpr const char* OPTION_SUBBROKER = "SubBroker";
inline constexpr const char* ERROR_DELETE_IMPOSSIBLE = "DELETE IMPOSSIBLE";
inline constexpr const char* NOTICE_DATA_CHANGED = "DataChanged";
inline constexpr const char* KEY_USER_ID = "userId";
inline constexpr const char* HIGHLIGHT_COLOUR = "0x204080";

// The comparisons the user filter presets offer, in the order shown.
inline constexpr std::array<const char*, 5> FILTER_COMPARISONS = {">", ">=", "=", "<=", "<"};

// Names of saved list layouts and table settings.
inline constexpr const char* LAYOUT_COL = "CDlgCOL";
inline constexpr const char* LAYOUT_NEWS_AGENCIES = "CDlgNewsAgencies";
inline constexpr const char* LAYOUT_SEL_ORG = "CDlgSelOrg";
inline constexpr const char* LAYOUT_SEC_CLASSES = "CDlgSecClasses";
inline constexpr const char* LAYOUT_SEL_USERS = "CDlgSelUsers";

// One certificate provider.
struct CryptoProviderInfo
{
    char displayName[32];
    const char* keyWord;
    int type;
    // The catalog command its switch in [MIVO] guards.
    int command;
};

inline constexpr CryptoProviderInfo CRYPTO_PROVIDERS[] = {
#define KORRIN_PROVIDER(display, key, type, command) {display, key, type, command},
#include "common/CryptoProviders.def"
#undef KORRIN_PROVIDER
};
inline constexpr std::size_t CRYPTO_PROVIDER_COUNT = std::size(CRYPTO_PROVIDERS);

// The provider of that type, key word or display name; null when none.
const CryptoProviderInfo* FindProviderByType(int type);
const CryptoProviderInfo* FindProviderByKeyWord(const std::string& keyWord);
const CryptoProviderInfo* FindProviderByName(const std::string& displayName);

// The text number of a log-on result code; 0 for a code without a text.
unsigned LogonResultTextId(int code);
// The text of a log-on result code in the current language; empty for a
// code without a text.
std::string LogonResultText(int code);

// The page choices of the users export.
struct ExportPageChoice
{
    int choice;
    unsigned textId;
    int control;
};
inline constexpr ExportPageChoice EXPORT_PAGE_CHOICES[] = {{1, 40613, 4033}, {2, 40614, 4034}, {3, 40615, 4035}};
} // namespace korrin

