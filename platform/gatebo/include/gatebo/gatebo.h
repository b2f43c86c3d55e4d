// The interface of a gate sub-module: a shared library in "modules/gates/"
// beside the server that the gates module (libkivrun.so) loads and calls by
// these eight names. Every sub-module exports all eight; the gates module
// takes a library that lacks one for no sub-module.
//
// Texts are the standard library's strings and the alert is the common base
// library's CAlert: the gates module and its sub-modules are built with the
// same compiler and base library. A sub-module serves several instances at
// once, each named by its module name ("GATES\<KEY>") and port, and must
// accept concurrent Execute calls.
#pragma once

#include <string>

class CAlert;

extern "C"
{
    // Writes the sub-module's type name into the text (handed over as 261 zero
    // characters); the gates module keeps the text up to its first zero.
    typedef int (*PFN_GateModuleInit)(std::string& typeName);
    // Exported, never called.
    typedef int (*PFN_GateModuleType)();
    // Called once per bound instance when the gates module ends.
    typedef int (*PFN_GateModuleUnInit)();
    // Prepares the instance's database from its settings file; nonzero when
    // the instance can be used.
    typedef int (*PFN_GateInitDB)(const std::string& moduleName, unsigned short port, const std::string& settingsPath);
    // One command of the instance: the request in the alert, replaced by the
    // reply in place. userId is the server's authenticated user: the
    // sub-module decides its own rights. The result goes back to the server.
    typedef int (*PFN_GateExecute)(const std::string& moduleName, unsigned short port, const std::string& function,
                                   CAlert& alert, int userId);
    // Exported, never called.
    typedef int (*PFN_GateReset)(const std::string& moduleName, unsigned short port, int userId);
    // The identity of the database the instance uses: two texts and a number.
    typedef int (*PFN_GateGetUnique)(const std::string& moduleName, unsigned short port, std::string& first,
                                     std::string& second, int& value);
    // Nonzero when the other instance (moduleName, port) uses the database of
    // that identity.
    typedef int (*PFN_GateCheckUnique)(const std::string& moduleName, unsigned short port, const std::string& first,
                                       const std::string& second, int value);
}

namespace gatebo
{
// The exported names, in the order of the gates module's table.
inline constexpr const char* FunctionNames[8] = {"ModuleInit", "ModuleType", "ModuleUnInit", "InitDB",
                                                 "Execute",    "Reset",      "GetUnique",    "CheckUnique"};
} // namespace gatebo
