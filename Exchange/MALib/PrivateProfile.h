// The private-profile (ini file) calls of the Win32-style layer on Linux.
//
// Format: a text file of lines; every line read is trimmed (cut at its last
// carriage return, then bytes 1-32 removed at both ends; bytes 128-255 are
// never blanks). A trimmed line is a section header ("[name]"), a key line
// ("key=value": key before the first "=", both sides trimmed), a comment
// (readers: ";" first; writers: ";", "#" or "//" first) or empty. Section
// names and keys compare without regard to ASCII case; a section reaches
// from its header to the next line beginning with "["; only the first of
// two sections of the same name counts. Values are taken as they stand.
//
// Lines are read whole, however long: a value is never cut by the reader
// (only by the caller's buffer) and rewriting a file never splits a line.
//
// Every call opens, reads and closes the file anew; nothing is cached and
// no lock is taken: callers serialise their writes to one file. A writer
// writes the whole new file to a temporary file in the same folder and puts
// it in place with one rename, so that a writer that fails or is killed half
// way leaves the previous file whole. The new file keeps the old one's
// permissions and owner; a symbolic link is followed and its target
// replaced. Only a file the process may write but not replace (its folder
// takes no new files from the process, or it belongs to another user the
// process cannot hand a new file to) is rewritten in place, without that
// guarantee. Writing back leaves every line trimmed and ended by a single
// line feed.
#pragma once

#include "Win32Linux.h"

// Puts the key's value, or the default (empty when null), into the buffer:
// at most size - 1 bytes, always zero-terminated. A missing file, section or
// key gives the default.
void lx_GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                DWORD size, const char* path);

// The key's value read as a decimal number (leading blanks and a sign
// allowed, reading stops at the first non-digit, no digits give 0), or the
// default when the file, the section or the key is missing.
int lx_GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path);

// With a key and a value: sets or replaces "key=value" in the section (made
// at the end of the file when missing). With a key and a null value: removes
// that key line. With a null key: removes the section's header and key lines
// (empty lines and comments stay). Answers false, the file untouched, when
// the new file could not be written.
bool lx_WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path);

// Replaces the key lines of the section by entries, a sequence of
// zero-terminated "key=value" texts ended by an empty text; comments and
// empty lines of the old section stay after the new entries. A null entries
// removes the section with its header. Answers false, the file untouched,
// when the new file could not be written.
bool lx_WritePrivateProfileSection(const char* section, const char* entries, const char* path);

// Zeroes the buffer and writes every section name, each zero-terminated,
// while it fits (one zero byte is always left for the end of the list);
// answers the bytes used.
DWORD lx_GetPrivateProfileSectionNames(char* buffer, DWORD size, const char* path);

// Zeroes the buffer and copies the non-empty trimmed lines of the section,
// each zero-terminated, while they fit (one zero byte is always left for the
// end of the list); answers the bytes used.
DWORD lx_GetPrivateProfileSection(const char* section, char* buffer, DWORD size, const char* path);
