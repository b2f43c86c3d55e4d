// The one-shot tools that main runs instead of the server: administrator
// creation and the two settings updates. Each works on the server's
// settings file and logs what it did.
#pragma once

#include "SettingsFile.h"

namespace hestor
{

// The administrator-creation tool (AdminCreationTool.h). Answers 0 without
// its mode flag or when it stopped at the settings, the password store or
// the connection, 1 otherwise; main does not use the answer.
int SetAdminRight(int argc, char** argv, const SettingsFile& settings);
void UpdateSettings(const SettingsFile& settings);
void UpdatePluginsSettings(int argc, char** argv, const SettingsFile& settings);

} // namespace hestor
