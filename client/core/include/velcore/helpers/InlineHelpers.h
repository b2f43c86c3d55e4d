// Helpers several parts of the client core share: the user's regional
// separators and patterns, templates and strings in the thread's language,
// the display form of numbers, lists of identifiers and file-time dates.
// User-interface thread only.
#pragma once

#include "velcore/records/RecordShape.h"

#include "windows.h"

#include <cstdint>
#include <set>
#include <string>

// The [intl] values of the user profile, read once per process.
struct LocaleSettings
{
    char thousandSeparator[2];
    char decimalSeparator[2];
    char timeSeparator[2];
    int time24;
    char morningSuffix[21];
    char afternoonSuffix[21];
    char shortDate[21];
    char timeFormat[21];
};

// The block, filled at the first call from [intl] ("sThousand", "sDecimal",
// "sTime", "iTime", "s1159", "s2359", "sShortDate", "sTimeFormat") with the
// usual fallbacks; the same block at every call.
VELCORE_API const LocaleSettings* GetLocaleSettings();
// Makes the next GetLocaleSettings read [intl] again: for a process that
// changes its regional settings on purpose (the tests).
VELCORE_API void RefreshLocaleSettings();

// The resource in the thread's language, else by the default search; null
// when there is none.
VELCORE_API HGLOBAL LoadResourceLang(HINSTANCE instance, LPCSTR type, unsigned id);
// String id of the module's table in the thread's language; empty when the
// module has no such string.
VELCORE_API std::string LoadStringLang(HINSTANCE instance, int id);
// The number text (digits, an optional '-' and '.') in the user's form:
// with localDecimal its '.' becomes the decimal separator (in number too),
// with group the thousands separator goes between groups of three. out
// holds outSize bytes; the text is cut to fit and always terminated.
VELCORE_API void FormatNumberText(char* out, std::size_t outSize, char* number, bool localDecimal, bool group);
// Positive 64-bit identifiers (and 0) separated by any of the delimiters;
// false for a token that is none.
VELCORE_API bool ParseUint64List(const char* text, const char* delimiters, std::set<std::uint64_t>& values);
// The date of the file time in the user's short-date pattern, or
// dd.mm.yyyy with fixed; out holds size bytes. Answers out.
VELCORE_API char* FileTimeToLocaleDate(const FILETIME* time, char* out, int size, bool fixed);
