// The server program's command line: the owner check that runs before
// anything else, and the one option that selects the run mode.
#pragma once

#include <string>

namespace hestor
{

// What main does; the value ParseArgs answers.
enum RunMode : unsigned
{
    RUN_NONE = 0,           // "?" or an unknown option: main returns at once
    RUN_DAEMON = 1,         // no option, or a first argument without '-' or '/'
    RUN_INSTALL = 2,        // "install", "i"
    RUN_REMOVE = 3,         // "remove", "r"
    RUN_DEBUG = 4,          // "debug", "d": console mode
    RUN_SET_ADMIN = 5,      // "set-admin-right", "instance", "UID", "MIVO-key-filename" (prefixes)
    RUN_UPDATE = 6,         // "update", "u"
    RUN_VERSION = 7,        // "version", "v"
    RUN_UPDATE_PLUGINS = 8, // "updateplugins", "p"
};

// Makes the effective user the owner of the executable file. Prints the
// reason on standard output (no log is open yet) and answers false when the
// process must not go on.
bool CheckMatchLinuxUser();

// The run mode of the first argument after the program path ('-' or '/',
// then the option word in any case). Prints the usage text for "?" and the
// unknown-option text itself, on standard output.
unsigned ParseArgs(int argc, char** argv, const std::string& programName);

// Whether the mode echoes every log line on the console.
bool ModeLogsToConsole(unsigned mode);

} // namespace hestor
