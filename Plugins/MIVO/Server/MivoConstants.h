// The vocabulary the main database module shares with its clients and with
// the database: function names of requests, keys of request and reply
// fields, logical table names, change-list commands, session options, fixed
// texts, settings keys and report parameter names.
//
// Every text is compared exactly (case included) unless its reader says
// otherwise; function names are the exception: the dispatcher compares them
// without regard to ASCII case. The constants are compile-time texts, so
// they exist before any entry point of the module runs.
#pragma once

#include "Protocol/RequestVocabulary.h"

namespace PCORE
{
// Database version (major.minor) the module accepts; the newest row of
// dbo.DBUPDATES must carry it.
inline constexpr char MIVO_DB_VERSION[] = "16.0";
// The lowest script number of that row the module accepts.
inline constexpr unsigned MIVO_DB_SCRIPT_NUM = 195;

// Function names of requests (the words the clients share).
inline constexpr auto& GMA_FUNCTION_INIT = Requests::Init;
inline constexpr auto& GMA_FUNCTION_CHECK_BASE = Requests::CheckBase;
inline constexpr auto& GMA_FUNCTION_GET_OPTIONS = Requests::GetOptions;
inline constexpr auto& GMA_FUNCTION_GET_TABLE = Requests::GetTable;
inline constexpr auto& GMA_FUNCTION_INSERT_INTO_TABLE = Requests::InsertIntoTable;
inline constexpr auto& GMA_FUNCTION_UPDATE_TABLE = Requests::UpdateTable;
inline constexpr auto& GMA_FUNCTION_REPLACE_TABLE = Requests::ReplaceTable;
inline constexpr auto& GMA_FUNCTION_DELETE_FROM_TABLE = Requests::DeleteFromTable;
inline constexpr auto& GMA_FUNCTION_COMMAND_ON_TABLE = Requests::CommandOnTable;
inline constexpr auto& GMA_FUNCTION_GET_REPORT = Requests::GetReport;

// Keys of request and reply fields.
inline constexpr char TABLEOPS_FN_TABLENAME[] = "TABLENAME";
inline constexpr char TABLEOPS_FN_COMMAND[] = "COMMAND";
inline constexpr char TABLEOPS_FN_REPORT_NAME[] = "REPORTNAME";
inline constexpr char MODULE_NAME[] = "MODULE_NAME";
inline constexpr char MODULE_VERSION[] = "MODULE_VERSION";
inline constexpr char EXECUTABLE_VERSION[] = "EXECUTABLE_VERSION";
inline constexpr char INIT_FORMAT_VERSION[] = "INIT_FORMAT_VERSION";
// The integer that precedes the nested last log-on alert in the Init reply.
inline constexpr int LAST_LOGIN_INFO = 1;
inline constexpr char USERS_IP_ADDRESS[] = "USERS_IP_ADDRESS";
inline constexpr char MIVO_OPTIONS[] = "MivoOptions";
inline constexpr char USER_ID_PARAM[] = "USER_ID";
inline constexpr char IS_TRADE_ROLE[] = "IS_TRADE_ROLE";
inline constexpr char TAGS[] = "TAGS";
inline constexpr char USER_FIND_BY_FILTER[] = "USER_FIND_BY_FILTER";
inline constexpr char USER_REQ_BY_USERID[] = "USER_REQ_BY_USERID";
inline constexpr char USER_REQUEST_PARAMS[] = "USER_REQUEST_PARAMS";
inline constexpr char USER_FILTER_USER[] = "USER";
inline constexpr char REQ_TYPE[] = "ReqType";
inline constexpr char TRADE_ROLES_IDS[] = "TRADE_ROLES_IDS";
inline constexpr char CALENDAR_ID_PARAM[] = "CALENDAR_ID";
inline constexpr char SECURITY_CLASS_ID_PARAM[] = "SECURITY_CLASS_ID";
inline constexpr char UPDATE_FIRM[] = "UPDATE_FIRM";

// Crypto type words: how settings and requests name a certificate or
// signature provider family.
inline constexpr char CRYPTO_PRO[] = "cryptopro";
inline constexpr char SIGNAL_COM[] = "signalcom";
inline constexpr char OPENSSL[] = "openssl";
inline constexpr char CSP_SSPI[] = "cspsspi";
inline constexpr char EU_SICEX[] = "eusicex";
inline constexpr char CCERT_PKI[] = "ccert pki";
inline constexpr char KA[] = "KA";
} // namespace PCORE

// The nested alert of report parameters of a "GetReport" request.
inline constexpr char REPORT_PARAMS[] = "REPORTPARAMS";

// Logical table names (MainTables.def, shared with the clients).
namespace Mivo
{
#define MIVO_TABLE(suffix, name, operations) inline constexpr auto& TBL_##suffix = Requests::Tables::suffix;
#include "MainTables.def"
#undef MIVO_TABLE
} // namespace Mivo

// Change-list commands, client-code tables and database tables of the core.
inline constexpr char COMMAND_ADDCHANGES[] = "ADDTOCHANGES";
inline constexpr char COMMAND_DELCHANGES[] = "REMOVEFROMCHANGES";
inline constexpr char COMMAND_APPLYCHANGE[] = "APPLYCHANGES";
inline constexpr char COMMAND_ADDTOBASE[] = "ADDTOBASE";
inline constexpr char COMMAND_REMOVEFROMBASE[] = "REMOVEFROMBASE";
inline constexpr char COMMAND_REMOVEEMPTY[] = "REMOVEEMPTY";
inline constexpr char COMMAND_CLIENT_CODES[] = "CLIENT_CODES";
inline constexpr char COMMAND_NEWS_AGENCIES[] = "NEWS_AGENCIES";
inline constexpr char TABLE_CODES[] = "dbo.USER_SECC_CLIENT";
inline constexpr char TABLE_CODES_CACHE[] = "dbo.USER_SECC_CLIENT_CACHE";

// Options of long sessions ("SESSIONOPTIONS" of a request).
inline constexpr char SESSION_OPTIONS_KEEP_ALIVE[] = "KEEPALIVE";
inline constexpr char SESSION_OPTIONS_IS_UNIQUE[] = "ISUNIQUE";
inline constexpr char SESSION_OPTIONS_ABORT[] = "ABORT";

// Fixed texts of replies and logs.
inline constexpr char DB_BUSY[] = "Database is busy";
inline constexpr char DB_OK[] = "Database is OK";
inline constexpr char USER_DISCONNECTED[] = "User has been disconnected";
inline constexpr char DB_DISCONNECT[] = "No connection to the database";
// The answer of "PERMS_INFO" when the roles cannot be merged.
namespace Mivo
{
inline constexpr char CONFLICT_EXISTS[] = "CONFLICT_EXISTS";
} // namespace Mivo
inline constexpr char AD_LOAD_ERROR[] = "Unable to load AD/Kerberos provider library.";

// Keys of the module's settings.
namespace PSRV
{
inline constexpr char INI_SECTION_DB[] = "DB";
inline constexpr char INI_SECTION_GENERAL[] = "General";
inline constexpr char INI_PARAM_SCHEMA[] = "Schema";
inline constexpr char INI_SCHEMA_DEFAULT[] = "dbo";
inline constexpr char INI_PARAM_SSLMODE[] = "SSLMode";
inline constexpr char INI_PARAM_CAFILE[] = "CertCAFileName";
inline constexpr char INI_PARAM_CERTFILE[] = "CertFileName";
inline constexpr char INI_PARAM_KEYFILE[] = "CertPKeyFileName";
inline constexpr char INI_PARAM_CERTPASS[] = "CertPass";
inline constexpr char INI_PARAM_SRV_MIVO_TZ[] = "MivoServerTimeZone";
} // namespace PSRV

// Report kinds, report names and report parameter keys.
inline constexpr char REPORT_TYPE_NAME_TRANS[] = "TRANS";
inline constexpr char REPORT_TYPE_NAME_ORDERS[] = "ORDERS";
inline constexpr char REPORT_TYPE_NAME_TRANSVERIFY[] = "TRANSVERIFY";
inline constexpr char REPORT_NAME_INACTIVE_USERS[] = "INACTIVE_USERS";
inline constexpr char REPORT_NAME_CLIENT_SETTINGS_PROFILES_LOADED[] = "CLIENT_SETTINGS_PROFILES_LOADED";
#define REPORT_PARAM(suffix, key) inline constexpr char REPORT_PARAM_##suffix[] = key;
#include "ReportParams.def"
#undef REPORT_PARAM

namespace ServerErrorCodes
{
// The error code of the module's own error replies (unknown function or
// port).
inline constexpr int ERR_SYSTEM_ERROR = 8;
} // namespace ServerErrorCodes
