// Paths and files of the server side: the program's own name and folder,
// paths resolved against the program's folder, server module file names,
// existence tests, folder creation, whole-file reading and replacement, and
// file versions.
//
// Relative paths of the server's settings, certificates and modules are
// resolved against the folder of the program file, never against the
// process's current directory. The program file is found through
// /proc/self/exe, never from the command line or the environment, so
// whoever starts the program cannot choose where its modules come from.
//
// A file version is a.b.c.d; on Linux it is the text of the file's ELF
// section ".version" (every binary the project builds carries one), for
// example "16.2.5.1811"; a missing or zero fourth number reads as 1.
//
// All functions are safe to call from any thread.
#pragma once

#include "Win32Linux.h"

#include <string>
#include <vector>

namespace Library
{
namespace FileUtils
{
// How many version numbers a version text shows.
enum VERSION_NUMBER : int
{
    VERSION_NUMBER_1 = 1,
    VERSION_NUMBER_2 = 2,
    VERSION_NUMBER_3 = 3,
    VERSION_NUMBER_4 = 4,
};

// The full path of the program file, or empty.
std::string GetFullModuleName();
// The program's file name without its folder, or empty.
std::string GetModuleName();
// The folder of the program file (no "/" at its end), or empty.
std::string GetCurrentDirectory();
// Changes the process's current directory; true on success.
bool SetCurrentDirectory(const std::string& path);
// True when the path has a root directory.
bool IsFullPath(const std::string& path);
// The path itself when full; otherwise the program's folder, "/" and path.
std::string GetFullPath(const std::string& path);
// PathCombine of the folder and the file name (see Win32Linux.h).
std::string GetFullPath(const std::string& directory, const std::string& file);
// "lib" + name + ".so".
std::string GetPlatformName(const std::string& name);
// Empty for an empty name; otherwise the full path of "modules/" (then
// "gates/" when gates) + GetPlatformName(name).
std::string PrepareMivoModulePath(const std::string& name, bool gates = false);
// The path (made full first) exists and is not a folder.
bool IsFileExist(const std::string& path);
// The path (made full first) exists and is a folder.
bool IsFolderExist(const std::string& path);
// True when the folder exists; otherwise creates one level: the path itself
// when full, else under the program's folder.
bool CreateDirectory(const std::string& path);
// All bytes of the file; empty for an empty or unreadable file.
std::vector<char> GetFileContent(const std::string& path);

// What ReplaceFileContent may do besides replacing an existing regular file
// it may write.
struct ReplaceOptions
{
    // A missing file is created, with mode 0666 less the process's umask;
    // otherwise a missing file is refused.
    bool createMissing = false;
    // When the folder takes no new file from this process, or another
    // user's file could not be given back to its owner after the rename,
    // the file is rewritten in place (from its start, then cut to the new
    // length) rather than refused. Only this case gives up the guarantee
    // that a failure leaves the old file whole.
    bool inPlaceFallback = false;
};
// Writes data as the whole new content of the file: a temporary file in the
// same folder with the old file's mode and owner, flushed to disk, then one
// rename over the file (over a link's target, so the link stays). A folder,
// a device or a file this process may not write is refused. Any failure
// leaves the old file as it was and no temporary file behind. True when the
// new content is in place.
bool ReplaceFileContent(const std::string& path, const std::string& data, const ReplaceOptions& options = {});
// ReplaceFileContent in steps, for callers that keep the slow write and
// flushes out of a lock and only the rename inside it. Stage writes the new
// content into a temporary file beside the file (with its mode and owner),
// flushed to disk; Commit renames it over the file; SyncFolder makes the
// rename durable. When the object goes, a content staged but never
// committed is removed and a pending folder flush is made.
class CStagedFileContent
{
public:
    CStagedFileContent() = default;
    ~CStagedFileContent();
    CStagedFileContent(const CStagedFileContent&) = delete;
    CStagedFileContent& operator=(const CStagedFileContent&) = delete;

    // True when the content waits beside the file. False, with nothing left
    // behind, for every case ReplaceFileContent refuses without its in-place
    // fallback. Drops what was staged before.
    bool Stage(const std::string& path, const std::string& data, bool createMissing = false);
    // Puts the staged content in place with one rename. False when nothing
    // is staged or the rename fails; then the file stays as it was and no
    // temporary file is left.
    bool Commit();
    // Flushes the file's folder after a Commit, so that the rename outlives
    // a crash; errno is kept.
    void SyncFolder();
    // Removes the staged content, if any; errno is kept.
    void Discard();

private:
    std::string m_target;
    std::string m_temp;
    bool m_renamed = false;
};
// The file's version into the record (a, b in dwFileVersionMS; c, d in
// dwFileVersionLS; the rest 0); false when the file has none.
bool GetFileVersion(const std::string& path, VS_FIXEDFILEINFO& info);
// The first count numbers of the version joined by "."; empty when the file
// has no version or count is outside 1 to 4.
std::string GetFileVersion(const std::string& path, VERSION_NUMBER count);
// True when the first file's version is lower than the second's, or the
// first has none; false when only the second has none.
bool CheckFileVersionLess(const std::string& first, const std::string& second);
} // namespace FileUtils
} // namespace Library
