#pragma once
// What the server test programs read from the files a run leaves: the
// server's log above all, which hestor writes from its request thread
// while the test goes on.
#include <win32ui/testing/TestFiles.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace server_test
{

using win32ui::testing::FileBytes;

// The log holds the text within about six seconds (polled, bounded).
inline bool LogFileHas(const std::filesystem::path& log, const std::string& text)
{
    for (int i = 0; i < 300; ++i)
    {
        if (FileBytes(log).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace server_test
