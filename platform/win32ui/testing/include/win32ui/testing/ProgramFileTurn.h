// The test programs of a build share one program folder, and with it the
// settings files the client reads and writes there ("Tarvel.ini",
// "Pathes.ini"). Tests run as processes side by side, so the tests that
// write or read such a file take turns: a turn is a lock on "<file>.lock"
// beside it, held for the object's life, whichever test program takes it.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

class ProgramFileTurn
{
public:
    // A process may take a turn it already holds (a fixture and a helper of
    // its test both asking): the lock is taken once and given back with the
    // last turn.
    explicit ProgramFileTurn(const char* name)
    {
        const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
        m_path = folder + name;
        std::lock_guard<std::mutex> lock(Mutex());
        Held& held = Turns()[m_path];
        if (held.count++ == 0)
        {
            held.fd = ::open((m_path + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
            if (held.fd >= 0)
                ::flock(held.fd, LOCK_EX);
        }
    }
    ~ProgramFileTurn()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Held& held = Turns()[m_path];
        if (--held.count == 0 && held.fd >= 0)
        {
            ::flock(held.fd, LOCK_UN);
            ::close(held.fd);
            held.fd = -1;
        }
    }
    ProgramFileTurn(const ProgramFileTurn&) = delete;
    ProgramFileTurn& operator=(const ProgramFileTurn&) = delete;

    // The file's full name in the program folder.
    const std::string& Path() const { return m_path; }

private:
    struct Held
    {
        int fd = -1;
        int count = 0;
    };
    static std::map<std::string, Held>& Turns()
    {
        static std::map<std::string, Held> turns;
        return turns;
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    std::string m_path;
};
