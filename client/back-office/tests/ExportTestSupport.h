// What the export tests share: a window that records the messages posted to
// it (the export task's progress and completion), a wait that pumps the
// test thread's queue until a condition holds, and readers of the files an
// export writes (a whole file, a part of an XLSX package).
#pragma once

#include "KorrinTestSupport.h"

#include <win32ui/testing/TestFiles.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace export_test
{
struct Posted
{
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

inline std::vector<Posted>& PostedLog()
{
    static std::vector<Posted> log;
    return log;
}

inline LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= WM_USER)
        PostedLog().push_back({message, wparam, lparam});
    return DefWindowProcA(window, message, wparam, lparam);
}

// A top-level window of a class of its own that records every WM_USER and
// later message it gets.
inline HWND RecordingWindow()
{
    static const char* const kClass = "ExportTestRecorder";
    WNDCLASSA wc{};
    wc.lpfnWndProc = &RecordingProc;
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    PostedLog().clear();
    return CreateWindowExA(0, kClass, "recorder", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

// Pumps the test thread's messages until done() holds, for at most about
// a minute (a hang fails the test instead of blocking it).
inline bool PumpUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 60000; ++i)
    {
        win32ui::testing::PumpMessages();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

using win32ui::testing::FileBytes;

inline bool FileExists(const std::string& path)
{
    return std::ifstream(path).good();
}

// One entry of a zip package; empty when the package or entry is missing.
inline std::string ZipEntry(const std::string& path, const std::string& name)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return {};
    std::string text;
    if (zip_file_t* file = zip_fopen(archive, name.c_str(), 0))
    {
        char buffer[4096];
        zip_int64_t read = 0;
        while ((read = zip_fread(file, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(read));
        zip_fclose(file);
    }
    zip_close(archive);
    return text;
}

// The values of an attribute in document order, as written.
inline std::vector<std::string> AttributeValues(const std::string& xml, const std::string& attribute)
{
    std::vector<std::string> values;
    const std::string key = " " + attribute + "=\"";
    for (std::size_t at = xml.find(key); at != std::string::npos; at = xml.find(key, at + 1))
    {
        const std::size_t start = at + key.size();
        values.push_back(xml.substr(start, xml.find('"', start) - start));
    }
    return values;
}

inline std::size_t CountOf(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}
} // namespace export_test
