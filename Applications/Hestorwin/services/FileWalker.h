// Small file utilities of the server: a whole file's content handed to a
// callback and SHA-256 hash texts of files and texts; with the folder walk
// and the path splitting of the base library (DirWalk.h).
//
// All functions keep no state and take no lock; any thread may call them.
// Callbacks run on the calling thread, before the function returns.
#pragma once

#include "DirWalk.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Library
{
namespace FileWalk
{

// Gets a file's whole content (data may be null when size is 0).
using FileCallback = std::function<void(const std::uint8_t* data, std::size_t size)>;

// Length of a file hash text: 64 hexadecimal digits and a zero character.
constexpr std::size_t FILE_HASH_TEXT_SIZE = 65;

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

} // namespace FileWalk
} // namespace Library
