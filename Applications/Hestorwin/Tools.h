// The one-shot tools that main runs instead of the server: administrator
// creation and the two settings updates. Each works on the server's
// settings file and logs what it did.
#pragma once

#include "SettingsFile.h"

namespace hestor
{

void SetAdminRight(int argc, char** argv, const SettingsFile& settings);
void UpdateSettings(const SettingsFile& settings);
void UpdatePluginsSettings(int argc, char** argv, const SettingsFile& settings);

} // namespace hestor
