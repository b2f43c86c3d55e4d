// Captures what the calling thread logs through devent: the process's
// events are forwarded to the console, bound to files in a private folder,
// and standard output is read while a capture lives. Only records of the
// thread that made the capture are certain to be seen; no test here logs
// from other threads while it captures.
#pragma once

#include <ravek/events.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

class LogCapture
{
public:
    explicit LogCapture(int level = 50)
    {
        SetUp(level);
        m_previous = std::cout.rdbuf(m_buffer.rdbuf());
    }
    ~LogCapture() { std::cout.rdbuf(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The captured lines, their ends as plain line feeds.
    std::string Text() const
    {
        std::string text = m_buffer.str();
        std::string plain;
        for (char c : text)
            if (c != '\r')
                plain += c;
        return plain;
    }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    // How often part occurs.
    int Count(const std::string& part) const
    {
        const std::string text = Text();
        int n = 0;
        for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size()))
            ++n;
        return n;
    }
    void Clear() { m_buffer.str(std::string()); }

private:
    // Once per process: console forwarding on, the level set, and the
    // calling thread's logs bound to files of a private folder.
    static void SetUp(int level)
    {
        static const bool done = [] {
            EnableForwardLogToConsole();
            std::string folder = (std::filesystem::temp_directory_path() / "malib_log_XXXXXX").string();
            if (::mkdtemp(folder.data()) == nullptr)
                throw std::runtime_error("mkdtemp failed");
            util_init((folder + "/events.log").c_str(), (folder + "/errors.log").c_str(), "TEST", nullptr);
            Folder() = folder;
            // Runs before the events library's own objects go.
            std::atexit([] {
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

    std::ostringstream m_buffer;
    std::streambuf* m_previous = nullptr;
};
