// Small file utilities of the server: the entries of one folder filtered by
// a name mask, a whole file's content handed to a callback, SHA-256 hash
// texts of files and texts, and splitting a path into folder and name.
//
// All functions keep no state and take no lock; any thread may call them.
// Callbacks run on the calling thread, before the function returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Library
{
namespace FileWalk
{

// Gets one entry name; answers true to go on, false to stop the walk.
using DirCallback = std::function<bool(const char* name)>;
// Gets a file's whole content (data may be null when size is 0).
using FileCallback = std::function<void(const std::uint8_t* data, std::size_t size)>;

// Length of a file hash text: 64 hexadecimal digits and a zero character.
constexpr std::size_t FILE_HASH_TEXT_SIZE = 65;

// pattern = a folder path, "/", a name mask (for example "release/*").
// Calls the callback with the name of every entry of that folder (files and
// folders alike, without "." and "..", no descent into subfolders), in the
// order the system lists them, whose name the mask finds: in the mask "."
// is a literal dot, "?" any one character, "*" any run of characters, and
// the rest is regular-expression syntax (ECMAScript, case-sensitive); the
// mask need only match a part of the name ("*.dll" finds "a.dll.bak"). An
// empty mask, or a pattern that is itself a folder, takes every entry. A
// folder that cannot be read, or a mask that is no valid expression, gives
// no entries and no error.
void DoWorkOnDir(const std::string& pattern, const DirCallback& callback);

// When path is a regular file (links followed): reads it whole and calls
// the callback once with its bytes; a file that cannot be opened or read
// gives one call with no bytes. Anything else: no call.
void DoWorkOnFile(const std::string& path, const FileCallback& callback);

// A regular file's hash text: exactly 65 characters, the SHA-256 of its
// content as 64 upper-case hexadecimal digits followed by one zero
// character (an unreadable file gives the hash of empty content). Empty
// text when path is not a regular file.
std::string GetFileHash(const std::string& path);

// The SHA-256 of the text's bytes up to its first zero byte, as 64
// upper-case hexadecimal digits (no zero character after them).
std::string GetHashInSHA256(const std::string& text);

// The path without its last element ("/a/b/c.ini" gives "/a/b", a bare
// name gives "").
std::string GetBaseDir(const std::string& path);
// The last element of the path; empty when the path is empty or ends in "/".
std::string GetFileNameOnly(const std::string& path);

} // namespace FileWalk
} // namespace Library
