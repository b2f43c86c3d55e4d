// Test support: a private temporary folder per test and a capture of what
// the calling thread logs through devent.
#pragma once

#include <ravek/events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

// Removed with everything in it when the test ends; tests run in parallel
// and never share one.
class SvcTempDir
{
public:
    SvcTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "hestorsvc_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~SvcTempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    SvcTempDir(const SvcTempDir&) = delete;
    SvcTempDir& operator=(const SvcTempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    // Writes the bytes as they are, creating the folders on the way.
    std::string write(const std::string& name, const std::string& content) const
    {
        const std::string p = file(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }

    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};

// The process's events are forwarded to the console and bound to files of a
// private folder once; while a capture lives, standard output is read.
class SvcLogCapture
{
public:
    SvcLogCapture()
    {
        SetUp();
        m_previous = std::cout.rdbuf(m_buffer.rdbuf());
    }
    ~SvcLogCapture() { std::cout.rdbuf(m_previous); }
    SvcLogCapture(const SvcLogCapture&) = delete;
    SvcLogCapture& operator=(const SvcLogCapture&) = delete;

    std::string Text() const { return m_buffer.str(); }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    int Count(const std::string& part) const
    {
        const std::string text = Text();
        int n = 0;
        for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size()))
            ++n;
        return n;
    }

private:
    static void SetUp()
    {
        static const bool done = [] {
            EnableForwardLogToConsole();
            std::string folder = (std::filesystem::temp_directory_path() / "hestorsvc_log_XXXXXX").string();
            if (::mkdtemp(folder.data()) == nullptr)
                throw std::runtime_error("mkdtemp failed");
            util_init((folder + "/events.log").c_str(), (folder + "/errors.log").c_str(), "TEST", nullptr);
            Folder() = folder;
            std::atexit([] {
                shutdown_logs();
                std::error_code ec;
                std::filesystem::remove_all(Folder(), ec);
            });
            return true;
        }();
        (void)done;
        SetDebugLevel(0);
    }

    static std::string& Folder()
    {
        static std::string folder;
        return folder;
    }

    std::ostringstream m_buffer;
    std::streambuf* m_previous = nullptr;
};
