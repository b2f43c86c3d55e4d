// The mini-dump filter: a program that faults leaves its dump, and the dump
// file's name and replacement.
#include "MiniDump.h"
#include "WinTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace hestor::wintest;

std::vector<std::filesystem::path> Dumps(const std::string& folder)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "\\dmp", error))
        found.push_back(entry.path());
    return found;
}

TEST(MiniDump, AFaultingProgramLeavesItsDump)
{
    const std::string folder = FreshFolder("crash");
    const std::string program = folder + "\\hestor_win_crash.exe";
    ASSERT_TRUE(CopyFileA((TestFolder() + "\\hestor_win_crash.exe").c_str(), program.c_str(), FALSE));

    const long code = RunProgram(program, "", folder);
    EXPECT_EQ(static_cast<DWORD>(code), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));

    const auto dumps = Dumps(folder);
    ASSERT_EQ(dumps.size(), 1u);
    const std::string name = dumps[0].filename().string();
    // hestor_YYYYMMDD_hhmmss.dmp
    ASSERT_EQ(name.size(), std::strlen("hestor_20240301_090507.dmp")) << name;
    EXPECT_EQ(name.substr(0, 7), "hestor_");
    EXPECT_EQ(name.substr(name.size() - 4), ".dmp");
    const std::string dump = ReadFile(dumps[0].string());
    ASSERT_GE(dump.size(), 4u);
    EXPECT_EQ(dump.substr(0, 4), "MDMP");
    // A full-memory dump is large: none is kept once looked at.
    std::filesystem::remove_all(folder);
}

TEST(MiniDump, FileNameCarriesTheLocalDateAndTime)
{
    SYSTEMTIME time{};
    time.wYear = 2024;
    time.wMonth = 3;
    time.wDay = 1;
    time.wHour = 9;
    time.wMinute = 5;
    time.wSecond = 7;
    char name[MAX_PATH];
    hestor::win::MiniDumpFileName(time, name, sizeof(name));
    EXPECT_STREQ(name, "hestor_20240301_090507.dmp");
    time = SYSTEMTIME{2031, 12, 0, 31, 23, 59, 58, 999};
    hestor::win::MiniDumpFileName(time, name, sizeof(name));
    EXPECT_STREQ(name, "hestor_20311231_235958.dmp");
}

TEST(MiniDump, ASecondDumpInTheSameSecondReplacesTheFirst)
{
    const std::string folder = FreshFolder("dump-replace");
    std::snprintf(hestor::win::g_programFolder, sizeof(hestor::win::g_programFolder), "%s", folder.c_str());
    const SYSTEMTIME time{2024, 3, 5, 1, 9, 5, 7, 0};
    std::filesystem::create_directories(folder + "\\dmp");
    const std::string path = folder + "\\dmp\\hestor_20240301_090507.dmp";
    WriteFile(path, "an older dump of the same second");

    ASSERT_TRUE(hestor::win::WriteMiniDump(time, GetCurrentThreadId(), nullptr));
    ASSERT_EQ(Dumps(folder).size(), 1u);
    EXPECT_EQ(ReadFile(path).substr(0, 4), "MDMP");
    hestor::win::g_programFolder[0] = '\0';
    std::filesystem::remove_all(folder);
}

TEST(MiniDump, NoFileWhereTheDumpFolderCannotBe)
{
    // A plain file where the dump folder should be: no dump, no crash.
    const std::string folder = FreshFolder("dump-blocked");
    WriteFile(folder + "\\dmp", "not a folder");
    std::snprintf(hestor::win::g_programFolder, sizeof(hestor::win::g_programFolder), "%s", folder.c_str());
    EXPECT_FALSE(hestor::win::WriteMiniDump(SYSTEMTIME{2024, 3, 5, 1, 9, 5, 7, 0}, GetCurrentThreadId(), nullptr));
    hestor::win::g_programFolder[0] = '\0';
}

} // namespace
