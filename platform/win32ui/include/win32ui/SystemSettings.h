// The machine-dependent facts of the system calls, fixed by default so that
// texts come out the same on every machine (the local time zone is the
// machine's), and settable for tests: the regional settings (the [intl]
// section and the user locale's values of GetLocaleInfoA), the local time
// zone and the registry's folder.
// Each setter is process-wide, safe from any thread and takes effect at
// the next call that reads it.
#pragma once

#include <string>

#include "win32ui/winbase_ui.h"

namespace win32ui
{

// An [intl] key (any case; "sDecimal", "sThousand", "sShortDate",
// "sTimeFormat", "sTime", "iTime", "s1159", "s2359", "sList", "iDate", ...)
// gets value; a null value removes the key, so GetProfileStringA answers the
// caller's default for it. The Russian defaults are the README's.
void SetRegionalSetting(const char* key, const char* value);
// Back to the Russian defaults.
void ResetRegionalSettings();

// The zone GetTimeZoneInformation answers and the conversions use.
void SetLocalTimeZone(const TIME_ZONE_INFORMATION& zone);
// Back to the machine's zone (TZ, else /etc/localtime, with its daylight
// rules), the default: GetTimeZoneInformation then answers this year's
// rules; the conversions follow the zone's rules of each instant.
void ResetLocalTimeZone();
// Moscow: UTC+3 (bias -180) without daylight saving; the zone the window
// model's tests pin, so their times are the same on every machine.
TIME_ZONE_INFORMATION MoscowTimeZone();

// The folder of the registry files; empty goes back to the default
// ($HESTOR_REGISTRY_DIR, $XDG_CONFIG_HOME/hestor, ~/.config/hestor). The
// files are read from the new folder at the next registry call; open key
// handles stay open and name their keys there.
void SetRegistryDirectory(const std::string& folder);
// The folder the registry uses now.
std::string GetRegistryDirectory();

} // namespace win32ui
