// The memory figures the benchmarks report beside their times, read from
// Linux's /proc: a process's resident memory now and the peak it reached.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/types.h>
#include <unistd.h>

namespace benchmem
{
// This process's resident memory now, in bytes; 0 when it cannot be read.
inline long ResidentBytes()
{
    long size = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

// A field of a status file that the kernel gives in KiB ("VmRSS", "VmHWM"),
// in bytes; 0 when the file or the field is missing.
inline double StatusBytes(const std::string& statusFile, const std::string& field)
{
    std::ifstream status(statusFile);
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1)) * 1024.0;
    return 0;
}

inline double StatusBytes(pid_t pid, const std::string& field)
{
    return StatusBytes("/proc/" + std::to_string(pid) + "/status", field);
}

// Forgets this process's peak so far: writing 5 to clear_refs resets VmHWM.
inline void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
} // namespace benchmem
