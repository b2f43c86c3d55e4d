// Walking one folder by a name mask, and splitting a path into its folder
// and its last element. Shared by the server and the modules that look for
// files of their own (the gates module's sub-modules).
//
// The functions keep no state and take no lock; any thread may call them.
// Callbacks run on the calling thread, before the function returns.
#pragma once

#include <functional>
#include <string>

namespace Library
{
namespace FileWalk
{

// Gets one entry name; answers true to go on, false to stop the walk.
using DirCallback = std::function<bool(const char* name)>;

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

// The path without its last element ("/a/b/c.ini" gives "/a/b", a bare
// name gives "").
std::string GetBaseDir(const std::string& path);
// The last element of the path; empty when the path is empty or ends in "/".
std::string GetFileNameOnly(const std::string& path);

} // namespace FileWalk
} // namespace Library
