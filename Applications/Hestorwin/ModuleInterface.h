// The interface between the server and its modules (vanmoor, tessary, ostrel,
// kivrun): the exported entry points a module library offers, looked up by
// plain name, and the server's table entry that holds their addresses.
//
// Contract of the entry points as the server calls them:
// - ModuleInit writes the module's key ("MIVO", "TESSARY", "MIVO_AUDIT",
//   "GATES"); called once right after loading; flag and result unused.
// - InitDB binds the module to one instance (port); non-zero means bound.
// - Execute / Execute2 run one request of a client; non-zero is success.
//   Execute2 also fills the change list that the server pushes afterwards.
// - Reset releases what a user held on a port when the connection closes.
// - ModuleUnInit is called at every stop of the server core.
// - RSA_KeyData and the mivo_ hooks answer the listeners' key retrieval,
//   log-on and two-factor questions (main database module only).
// A module must export ModuleInit, InitDB, Execute and Reset; the others are
// optional. Texts are the standard library's strings of the same compiler,
// alerts the common base library's CAlert: server and modules are built
// together and must agree on both.
#pragma once

#include "Alert.h"
#include "Domain/ChangeNotification.h"
#include "Win32Linux.h"

#include <string>

// The database time stamp RSA_KeyData fills: 16 bytes, as ODBC lays it out.
using MODULE_TIMESTAMP = SQL_TIMESTAMP_STRUCT;
static_assert(sizeof(MODULE_TIMESTAMP) == 16, "the key time is a 16-byte record");

extern "C" {
typedef int (*PFN_ModuleInit)(std::string& key, int* flag);
typedef int (*PFN_ModuleUnInit)();
typedef int (*PFN_InitDB)(const std::string& first, const std::string& second, int port);
typedef int (*PFN_Execute)(const std::string& function, CAlert& data, int userId, int port,
                           std::string address);
typedef int (*PFN_Execute2)(const std::string& function, CAlert& data, int userId, int port,
                            const std::string& address, ChangeNotificationSet& changes);
typedef int (*PFN_Reset)(int userId, int port, std::string address);
typedef int (*PFN_RSA_KeyData)(int* keyId, int* userId, std::string& keyIdText, std::string& secret, int* bits,
                               MODULE_TIMESTAMP* time, std::string& keyText, std::string& disabled, int port);
typedef int (*PFN_mivo_CheckUserLoginInfo)(int port, int kind, char* login, const char* password, int extra,
                                           int* userId);
typedef int (*PFN_mivo_GetUser2FASettings)(int userId, int port, CAlert* data);
typedef int (*PFN_mivo_CheckUserBlockStatus)(int userId, int port, CAlert* data);
typedef void (*PFN_mivo_SetUserBlockStatus)(int userId, int port, int seconds);
typedef int (*PFN_mivo_SendSMSMessage)(int userId, int port, CAlert* data);
}

// One entry of the server's module table: the file that was loaded and the
// addresses of its entry points, null where the module does not export one.
// Several entries may share the same addresses (the per-instance copies of
// the gates module).
struct tagModuleFunc
{
    std::string path;
    PFN_ModuleInit ModuleInit = nullptr;
    PFN_ModuleUnInit ModuleUnInit = nullptr;
    PFN_InitDB InitDB = nullptr;
    PFN_Execute Execute = nullptr;
    PFN_Execute2 Execute2 = nullptr;
    PFN_Reset Reset = nullptr;
    PFN_RSA_KeyData RSA_KeyData = nullptr;
    PFN_mivo_CheckUserLoginInfo mivo_CheckUserLoginInfo = nullptr;
    PFN_mivo_GetUser2FASettings mivo_GetUser2FASettings = nullptr;
    PFN_mivo_CheckUserBlockStatus mivo_CheckUserBlockStatus = nullptr;
    PFN_mivo_SetUserBlockStatus mivo_SetUserBlockStatus = nullptr;
    PFN_mivo_SendSMSMessage mivo_SendSMSMessage = nullptr;
};

// Module keys as the modules' ModuleInit write them.
namespace ModuleKeys
{
constexpr const char* MIVO = "MIVO";
constexpr const char* TESSARY = "TESSARY";
constexpr const char* MIVO_AUDIT = "MIVO_AUDIT";
constexpr const char* GATES = "GATES";
// Per-instance copies of the gates entry: this prefix and the upper-case key
// of a [GateOptions] record.
constexpr const char* GATES_PREFIX = "GATES\\";
} // namespace ModuleKeys
