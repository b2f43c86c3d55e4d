// Helpers of the writer's tests: private folders, reading packages back
// with libzip, running the outside readers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sxl_test
{

// A folder of its own under /tmp, removed with everything in it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names of the files in the folder, sorted.
    std::vector<std::string> list() const;

private:
    std::string path_;
};

// One archive entry: its name and its uncompressed bytes.
using Entry = std::pair<std::string, std::string>;

// The entries of a zip archive in archive order; throws on a broken archive.
std::vector<Entry> read_zip(const std::vector<std::uint8_t>& bytes);
std::vector<Entry> read_zip_file(const std::string& path);
std::vector<std::string> entry_names(const std::vector<Entry>& entries);
const std::string& entry(const std::vector<Entry>& entries, const std::string& name);
// Compression method of every file entry (not directories) of an archive.
std::vector<int> compression_methods(const std::string& path);

std::vector<std::uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
bool exists(const std::string& path);

// windows-1251 bytes of a UTF-8 literal, through iconv.
std::string cp1251(const std::string& utf8);

// Runs a shell command; returns its exit status and puts stdout (and stderr
// when `merge_stderr`) into `output`.
int run(const std::string& command, std::string& output, bool merge_stderr = true);
std::string quote(const std::string& text);

// Count of non-overlapping occurrences.
std::size_t count(const std::string& text, const std::string& what);
// The text between the first `from` and the next `to` after it, both included.
std::string slice(const std::string& text, const std::string& from, const std::string& to);

} // namespace sxl_test
