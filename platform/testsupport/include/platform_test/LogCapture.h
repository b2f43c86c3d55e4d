// Captures what the calling thread logs through the events library (devent):
// the process's events are forwarded to the console, bound to files in a
// private folder, and standard output is read while a capture lives. Only
// records of the thread that made the capture are certain to be seen; a test
// that captures does not log from other threads meanwhile.
//
// Header-only; link the target platform_test_log (it brings the events
// library).
#pragma once

#include <ravek/events.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace platform_test
{

class LogCapture
{
public:
    // level is the events' debug level while the capture lives: records of
    // a higher level are not written.
    explicit LogCapture(int level = 50)
    {
        SetUp(level);
        previous_ = std::cout.rdbuf(buffer_.rdbuf());
    }
    ~LogCapture() { std::cout.rdbuf(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The captured lines, their ends as plain line feeds.
    std::string Text() const
    {
        std::string plain;
        for (char c : buffer_.str())
        {
            if (c != '\r')
            {
                plain += c;
            }
        }
        return plain;
    }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    // How often part occurs.
    int Count(const std::string& part) const
    {
        const std::string text = Text();
        int n = 0;
        for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size()))
        {
            ++n;
        }
        return n;
    }
    void Clear() { buffer_.str(std::string()); }

private:
    // Once per process: console forwarding on and the calling thread's logs
    // bound to files of a private folder; the level on every capture.
    static void SetUp(int level)
    {
        static const bool done = []
        {
            EnableForwardLogToConsole();
            std::string folder = (std::filesystem::temp_directory_path() / "hestor-test-log-XXXXXX").string();
            if (::mkdtemp(folder.data()) == nullptr)
            {
                throw std::runtime_error("mkdtemp failed");
            }
            util_init((folder + "/events.log").c_str(), (folder + "/errors.log").c_str(), "TEST", nullptr);
            Folder() = folder;
            // Runs before the events library's own objects go.
            std::atexit(
                []
                {
                    shutdown_logs();
                    std::error_code ec;
                    std::filesystem::remove_all(Folder(), ec);
                });
            return true;
        }();
        (void)done;
        SetDebugLevel(level);
    }

    static std::string& Folder()
    {
        static std::string folder;
        return folder;
    }

    std::ostringstream buffer_;
    std::streambuf* previous_ = nullptr;
};

} // namespace platform_test
