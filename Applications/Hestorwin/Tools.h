// The administrator-creation tool that main runs instead of the server. It
// works on the server's settings file and logs what it did. (The two
// settings updates are in services/SettingsUpdate.h.)
#pragma once

#include "SettingsFile.h"

namespace hestor
{

// The administrator-creation tool (AdminCreationTool.h). Answers 0 without
// its mode flag or when it stopped at the settings, the password store or
// the connection, 1 otherwise; main does not use the answer.
int SetAdminRight(int argc, char** argv, const SettingsFile& settings);

} // namespace hestor
