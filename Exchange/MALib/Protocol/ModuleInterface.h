// The interface between the server and its modules (vanmoor, tessary, ostrel,
// kivrun): the exported entry points a module library offers, looked up by
// plain name, the server's table entry that holds their addresses, the
// services the main database module offers the other modules, and the
// named result codes that cross the boundary. The server, every module and
// the tests include this one header: the declarations below make the
// compiler check every module's definitions against the table.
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
//   log-on and two-factor questions (main database module only). A hook
//   that lost its database throws std::system_error with
//   ModuleResult::DatabaseLost (generic category).
// A module must export ModuleInit, InitDB, Execute and Reset; the others are
// optional. Texts are the standard library's strings of the same compiler,
// alerts the common base library's CAlert: server and modules are built
// together and must agree on both.
#pragma once

#include "Alert.h"
#include "Domain/ChangeNotification.h"
#include "Win32Linux.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

// The database time stamp RSA_KeyData fills: 16 bytes, as ODBC lays it out.
using MODULE_TIMESTAMP = SQL_TIMESTAMP_STRUCT;
static_assert(sizeof(MODULE_TIMESTAMP) == 16, "the key time is a 16-byte record");

// What a module defines is exported whatever the visibility it is built with.
#define HESTOR_MODULE_EXPORT __attribute__((visibility("default")))

// For every entry point: its pointer type PFN_<name> and the declaration a
// module's definition must agree with (a definition of another signature
// does not compile).
extern "C"
{
#define HESTOR_MODULE_ENTRY(name, result, parameters, required)                                                        \
    typedef result(*PFN_##name) parameters;                                                                            \
    HESTOR_MODULE_EXPORT result name parameters;
#include "ModuleEntryPoints.def"
#undef HESTOR_MODULE_ENTRY

#define HESTOR_MAIN_SERVICE(name, result, parameters)                                                                  \
    typedef result(*PFN_##name) parameters;                                                                            \
    HESTOR_MODULE_EXPORT result name parameters;
#include "MainModuleServices.def"
#undef HESTOR_MAIN_SERVICE
}

// One entry of the server's module table: the file that was loaded and the
// addresses of its entry points, null where the module does not export one.
// Several entries may share the same addresses (the per-instance copies of
// the gates module).
struct tagModuleFunc
{
    std::string path;
#define HESTOR_MODULE_ENTRY(name, result, parameters, required) PFN_##name name = nullptr;
#include "ModuleEntryPoints.def"
#undef HESTOR_MODULE_ENTRY
};

// Fills the entry points of entry from lookup(name), which answers the
// address of an exported name or null.
template <class Lookup>
void ResolveModuleEntryPoints(tagModuleFunc& entry, Lookup&& lookup)
{
#define HESTOR_MODULE_ENTRY(name, result, parameters, required)                                                        \
    entry.name = reinterpret_cast<PFN_##name>(lookup(#name));
#include "ModuleEntryPoints.def"
#undef HESTOR_MODULE_ENTRY
}

// True when every required entry point was found.
inline bool HasRequiredModuleEntryPoints(const tagModuleFunc& entry)
{
    bool all = true;
#define HESTOR_MODULE_ENTRY(name, result, parameters, required)                                                        \
    if (required && entry.name == nullptr)                                                                             \
        all = false;
#include "ModuleEntryPoints.def"
#undef HESTOR_MODULE_ENTRY
    return all;
}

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

// Results that cross the boundary.
namespace ModuleResult
{
// Execute, Execute2, InitDB and the hooks: 0 failed, anything else succeeded.
constexpr int Failed = 0;
constexpr int Succeeded = 1;
// The code of the std::system_error (generic category) a module throws when
// it lost its database: the server then answers the handshake with
// Wire::HandshakeSystemError.
constexpr int DatabaseLost = 131;
} // namespace ModuleResult

// Throws the lost-database error with the text.
[[noreturn]] inline void ThrowDatabaseLost(const std::string& text)
{
    throw std::system_error(std::error_code(ModuleResult::DatabaseLost, std::generic_category()), text);
}

// True when the error is the lost-database error of a module (either
// category: see Wire::HandshakeResult).
inline bool IsDatabaseLost(const std::system_error& error)
{
    return error.code().value() == ModuleResult::DatabaseLost;
}
