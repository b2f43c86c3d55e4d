// Product key files (".txk") and the bit-count rule of product keys.
//
// A key file is an ini file in the OEM code page: one section per key, the
// section name being the key's name. Only public keys are taken; a section
// that lacks a required key or holds an unreadable number is left out, and a
// section without any key makes the whole file unreadable. Creation times
// are kept in UTC (seconds since 1970-01-01 00:00 UTC); showing them in local
// time is the caller's business.
#pragma once

#include "velcore/records/KeyRecords.h"

#include <windows.h>

#include <string>
#include <vector>

namespace korrin::keys
{
// The largest key our signature provider supports; text 2172 names it.
inline constexpr int kMaxRsaKeyBits = 256;
inline constexpr unsigned TEXT_KEY_BITS_UNSUPPORTED = 2172;

// 100-ns ticks from 1601-01-01 to 1970-01-01, both UTC.
inline constexpr unsigned long long kUnixEpochTicks = 116444736000000000ULL;
inline constexpr unsigned long long kTicksPerSecond = 10000000ULL;

// One key offered in the "Available keys" list: the key and the name the list
// shows (the file section's, or the owner's full name for the key edited).
struct RsaKeyEntry
{
    CInfoRsaKey key;
    std::string name;
};

// The text that tells a key file was refused, and the line it names.
inline constexpr unsigned TEXT_KEY_FILE_REFUSED = 40950;

// Reads the key file into entries. False, with entries left as they were,
// when the file does not exist or a section has no key at all (badLine, when
// given, then gets the line from 1 of that section's header, 0 for a file
// that does not open); true otherwise, entries then holding the file's
// public keys in file order.
bool ReadRsaKeyFile(const std::string& path, std::vector<RsaKeyEntry>& entries, int* badLine = nullptr);
// The box of a refused key file over window: text 40950 with the file and
// the line (error icon).
void ShowKeyFileRefused(HWND window, const std::string& path, int line);

// True when the key's bit count is within kMaxRsaKeyBits; otherwise text 2172
// under "Error" over window (error icon) and false.
bool CheckRsaKeyBits(HWND window, const CInfoRsaKey& key);

// The first word of a Verba key file (leading white space skipped, up to the
// next white space). The file is opened for reading only, so that read-only
// key files are accepted; false when it cannot be opened, "" when it holds no
// word or its first word holds a zero byte (no text: UTF-16, binary).
bool ReadVerbaKeyWord(const std::string& path, std::string& word);

// The UTC time seconds after 1970-01-01 00:00 UTC; false when it does not fit
// a file time (before 1601 or past its range).
bool UnixSecondsToFileTime(long long seconds, FILETIME& time);
} // namespace korrin::keys
