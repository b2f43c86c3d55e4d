// The shell's path calls the client code makes (the known folders are
// shlobj.h's).
//
// Input paths may separate their parts with '\\' or '/' (the client code
// writes Windows paths in places); what these calls add or rewrite uses
// '/'. A path buffer the calls write into holds MAX_PATH bytes, as at home.
// The calls only look at text, except PathFileExistsA and PathIsDirectoryA. Safe from any thread.
#pragma once

#include "win32ui/winbase_ui.h"

// The extension of the last part: its last '.', or the terminating NUL
// when the last part has none (a blank after the '.' ends the extension,
// as at home).
LPSTR PathFindExtensionA(LPCSTR path);
// The last part; a trailing separator belongs to it ("a/b/" gives "b/").
LPSTR PathFindFileNameA(LPCSTR path);
// Cuts the extension off.
void PathRemoveExtensionA(LPSTR path);
// Replaces the extension (or adds one); FALSE, path unchanged, when the
// result would not fit in MAX_PATH.
BOOL PathRenameExtensionA(LPSTR path, LPCSTR extension);
// Appends '/' unless the path ends in a separator. Answers the terminating
// NUL, or null when the result would not fit in MAX_PATH.
LPSTR PathAddBackslashA(LPSTR path);
// Removes one trailing separator (not the root's). Answers the NUL that
// replaced it, or the last character when there was none.
LPSTR PathRemoveBackslashA(LPSTR path);
// path + '/' + more with one separator between them, "." and ".." parts
// resolved as PathCombineA does; FALSE, path unchanged, when it would not
// fit in MAX_PATH.
BOOL PathAppendA(LPSTR path, LPCSTR more);
// True when the file system has the entry (file or folder).
BOOL PathFileExistsA(LPCSTR path);
// FILE_ATTRIBUTE_DIRECTORY for a folder, else FALSE.
BOOL PathIsDirectoryA(LPCSTR path);
// The base library's PathCombine (an absolute file is taken as it is, "~"
// names the home folder) on the separators turned into '/', with "." and
// ".." parts then resolved as at home ("a/b" and "../c" give "a/c"). A null
// folder takes the file alone. Answers out, or null (out empty) when both
// are null or the result does not fit in MAX_PATH.
LPSTR PathCombineA(LPSTR out, LPCSTR folder, LPCSTR file);
// Keeps only the last part, as PathFindFileNameA finds it.
void PathStripPathA(LPSTR path);
