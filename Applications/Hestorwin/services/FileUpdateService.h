// The file update service: the client installations update themselves from
// the server's release folder.
//
// A client asks "GET_FILES_VERSION" for the list of release files with their
// SHA-256 hash texts and for the names it must delete (read from the
// deletions list in the release folder), compares the hashes with its own
// copies, and fetches each changed file with "GET_FILE_CONTENT".
//
// Settings, read from [General] of the server's settings file on every
// request (a changed folder or value is seen at the next request):
//   PathRelease  release folder, relative to the settings file's folder or
//                absolute; default "frontend/release/"
//   FileDeletes  name of the deletions list inside the release folder
//                (compared without regard to case); default ".deletes.txt"
//
// Reply entries, each a nested alert appended to the reply's data:
//   {"FILES_DEL", name}                      one per name of the deletions list
//   {"FILES_ADD", relative path, hash text}  one per release file; the hash
//                                            text is the 65-byte text of
//                                            GetFileHash (zero byte included)
//
// Only files of the last list sent to a user (per port and user id) can be
// fetched, and only while they still lie inside the release folder: a
// requested path with "..", an absolute path, or a file whose real path
// (links resolved) leaves the release folder is refused. Links inside the
// release tree are followed when they stay inside it; a link to a folder
// that is being walked already (a loop) is not followed again.
//
// Threads: both functions are called by the server core on the request
// threads of every port at once. The per-user lists live for the whole
// process under one lock of this service; the folder walk, the hashing and
// the reading of a fetched file run outside it.
#pragma once

#include "Alert.h"

#include <set>
#include <string>

namespace hestor
{
namespace services
{

// Names of the service functions and of the reply entries.
inline constexpr const char* kGetFilesVersion = "GET_FILES_VERSION";
inline constexpr const char* kGetFileContent = "GET_FILE_CONTENT";
inline constexpr const char* kFilesDel = "FILES_DEL";
inline constexpr const char* kFilesAdd = "FILES_ADD";

// One release file: name = PathRelease value, "/", the path inside the
// release folder with "/" between folder names; hash = GetFileHash text.
struct FileDesc
{
    std::string name;
    std::string hash;
    bool operator<(const FileDesc& other) const { return name < other.name; }
};

// "GET_FILES_VERSION". The request's data is not read. When the user's new
// file list or deletion list is not empty, the data is cleared and filled
// with the deletion entries (ascending names), then the file entries
// (ascending names); otherwise the data goes back as the request sent it.
// The user's lists are replaced by the ones just read, so a name taken out
// of the deletions list is no longer sent. Answers the reply's error flag:
// always 0.
int SrvGetFilesDesc(CAlert& data, const std::string& iniPath, int port, int userId);

// "GET_FILE_CONTENT". data holds one text, the relative path as a
// "FILES_ADD" entry gave it. On success the data is cleared and holds the
// file's content as one binary field, and the answer is false. Failure
// (no list sent to this user yet, a path not in it or leaving the release
// folder, a missing, empty, unreadable or too large file) answers true and
// leaves the data as it came. A request whose first field is not a text
// throws CAlertException, as every reading fault of a request does.
bool SrvGetFileContent(CAlert& data, const std::string& iniPath, int port, int userId);

// The two settings ([General] of the server's settings file, at most 1023
// characters).
std::string GetPathRelease(const std::string& iniPath);
std::string GetFileDeletes(const std::string& iniPath);

// Collects the release files below GetFullPath(baseFolder, relativeFolder)
// into files and the names of its deletions list (the entry whose name
// equals deletionsName without regard to case; read only in that folder,
// not in subfolders) into deletions. Nothing is collected when that folder
// is the base folder itself (an empty relativeFolder).
void CollectFilesData(std::set<FileDesc>& files, std::set<std::string>& deletions, const std::string& baseFolder,
                      const std::string& relativeFolder, const std::string& deletionsName);

// Adds the names of one deletions list to the set: words separated by
// blanks, tabs, carriage returns and line feeds; a word longer than 1023
// characters is no name and is skipped.
void ProcessDeletes(std::set<std::string>& deletions, const std::string& path);

} // namespace services
} // namespace hestor
