// Helpers of the dump writer's tests: temporary folders, running programs
// with a time limit, reading files and parsing core files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <elf.h>

namespace dumptest
{

// A fresh folder below the temporary folder, removed with everything in it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

struct RunResult
{
    int exit_code = -1; // -1 when it did not exit normally
    bool timed_out = false;
    std::string out;
    std::string err;
};

// Runs argv[0] (a full path) with the environment env (NAME=value entries;
// empty: the test's own environment), killing it after timeout_s seconds.
RunResult run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, int timeout_s = 60);
// Runs a shell command line through /bin/sh -c.
RunResult shell(const std::string& command, int timeout_s = 60);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool exists(const std::string& path);
// The full path of a program in the usual system folders, or "".
std::string find_tool(const std::string& name);

// key=value lines of a program's output.
std::map<std::string, std::string> parse_keys(const std::string& text);

struct CoreNote
{
    std::string name;
    uint32_t type;
    std::vector<unsigned char> desc;
};

// A core file read whole.
struct CoreFile
{
    std::vector<unsigned char> bytes;
    Elf64_Ehdr eh{};
    std::vector<Elf64_Phdr> ph;
    std::vector<CoreNote> notes; // of the first PT_NOTE segment
    bool load(const std::string& path);
};

// One line of /proc/<pid>/maps.
struct MapLine
{
    uint64_t start = 0, end = 0;
    std::string perms;
    uint64_t offset = 0;
    std::string name;
};
std::vector<MapLine> parse_maps(const std::string& text);

} // namespace dumptest
