// The settings-update tools of the server program (hestor -u, hestor -p):
// one-shot cleaning of the [DB] sections of the instances' and the gate
// plug-ins' settings files.
//
// From the first [DB] section of a file (the one every reader uses) the
// tools remove the key lines
//   Type      always
//   Provider  always
//   Driver    when its value does not begin with "PostgreSQL" (the first ten
//             characters without regard to case; an empty value does not)
// and touch nothing else: every other line keeps its bytes, line ends and
// place. A file that changes is written anew beside the old one and put in
// its place with one rename (keeping its mode and owner; a link is
// followed and its target replaced), so a failed write leaves the old file
// whole. A file that does not change, or does not exist, is not written.
//
// Paths in [Instances] of the server's settings file and in [GateOptions]
// of an instance file are taken relative to the server settings file's
// folder (the program folder) when they are not absolute.
//
// Messages go to the events log through devent at level 0 (the program
// forwards them to the console in these modes). Called once, on the main
// thread, by main; no locks.
#pragma once

#include <string>

namespace hestor
{
namespace services
{

// Cleans the [DB] section of one settings file.
void UpdateDBSection(const std::string& settingsFile);

// hestor -u: cleans every instance file named in [Instances] of the server's
// settings file, in file order.
void UpdateSettings(const std::string& serverSettingsFile);

// hestor -p name...: cleans the gate settings files of the named gate kinds
// (or of every gate with "all", in any letter case), for every gate in
// [GateOptions] of every instance file. names are the program arguments
// after the option (main passes argc - 2 and argv + 2). Unknown names are
// ignored; without a known name or "all" only the help text is logged.
void UpdatePluginsSettings(int count, const char* const* names, const std::string& serverSettingsFile);

} // namespace services
} // namespace hestor
