#pragma once
// Where the running program lives, file names from settings resolved next
// to it, the data-files folder and its backups, and single file-system
// operations that report failure in their result instead of throwing.

#include "kerbo/FileTime.h"

#include <cstddef>
#include <string>
#include <system_error>

namespace kerbo
{

// Buffer size for MakeProgramRelativePath: a composed path holds at most
// kProgramRelativePathSize - 1 characters.
constexpr std::size_t kProgramRelativePathSize = 512;

// The target of /proc/self/exe (at most 4096 bytes); empty when unreadable.
std::string GetProgramPath();
// Its folder, without a trailing '/'.
std::string GetProgramFolder();

// Writes the full path for name into out, which must hold
// kProgramRelativePathSize bytes:
//   "/x"    unchanged;
//   "./x"   the program's folder + "/x"; each further leading dot goes one
//           folder up ("../x" is the folder above it + "/x");
//   "x"     the program's folder + "/x".
// Returns 0, or 1 with out empty when no path can be composed (program path
// unreadable, more leading dots than folders, result too long).
int MakeProgramRelativePath(char* out, const char* name);
// The same against a given program path.
int ComposeProgramRelativePath(const std::string& programPath, char* out, const char* name);

// With a null handle the program's path; throws boost::system::system_error
// ("boost::dll::program_location() failed...") when it cannot be read. With
// a loaded module's handle: the working folder joined with the file-name
// part of the module's file (or of the program when the loader has none).
std::string GetModuleLocation(void* moduleHandle);

// [Files] DataFilesFolderName of "./mivo.ini" (working folder) with a
// trailing '/', "./" when unset, followed by subPath.
std::string GetDataFilesPath(const char* subPath);
// GetDataFilesPath("backup/") + "<name>.<today YYYYMMDD>.bak"
std::string GetBackupFileName(const char* name);
// Keeps the keep newest files of the backup folder whose path contains name
// (case-blind) and removes the others. Throws boost::filesystem errors (a
// missing folder, an unreadable entry, a failed removal).
void PurgeBackups(const char* name, std::size_t keep);

// error receives errno (0 when the file did not exist).
bool RemoveFile(const char* path, int* error);
bool RenameFile(const char* from, const char* to, int* error);
// An existing target is an error.
bool CopyFile(const char* from, const char* to, int* error);
// True also when the folder exists already.
bool CreateFolder(const char* path, std::string* errorText);
bool CreateFolders(const char* path, std::string* errorText);
// True also when nothing existed; false for a null path or a failure.
bool RemoveAll(const char* path);
bool RecreateFolder(const char* path);
// The unset value and the error on failure.
FileTime GetLastWriteTime(const std::string& path, std::error_code& error);
// At most 63 characters.
std::string GetHostName(std::error_code* error);

// A process-wide writable text, "MAIN" at start.
char* GetMainName();

// path made absolute against the working folder.
std::string MakeAbsolute(const std::string& path);
// path without its last element; empty when it has no '/'.
std::string ParentFolder(const std::string& path);

} // namespace kerbo
