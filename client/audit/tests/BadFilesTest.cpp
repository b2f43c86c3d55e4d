// The audit plug-in's settings file damaged in every usual way (empty, cut,
// binary, a NUL inside, a line of 1 MB, another code page, a UTF-8 byte
// order mark): a file that reads gives the saved filters whole; one that
// does not changes nothing, answers the line where its reading stopped, and
// at the plug-in's start gives one box naming the file and that line, the
// file kept aside whole and the exit's save written beside it.
#include "BadFiles.h"
#include "AuditTestFiles.h"
#include "AuditorTestSupport.h"

#include "AuditorSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace
{
// A settings file with a last filter and one window's filter.
std::string GoodFile(const std::string& path)
{
    CAuditorSettings saved;
    saved.lastFilter.UserUid = 5;
    saved.lastFilter.SearchText = "needle";
    saved.tabs[2].AdminUid = 7;
    EXPECT_TRUE(saved.Save(path));
    return audittest::ReadFile(path);
}

bool Whole(const CAuditorSettings& settings)
{
    return settings.lastFilter.UserUid == 5 && settings.lastFilter.SearchText == "needle" &&
           settings.tabs.size() == 1 && settings.tabs.count(2) == 1 && settings.tabs.at(2).AdminUid == 7;
}

TEST(AuditorSettingsBadFiles, ADamagedFileChangesNothingAndTellsItsLine)
{
    const audittest::TempFolder folder;
    const std::string path = folder.Path() + "/" + CAuditorSettings::FILE_NAME;
    const std::string good = GoodFile(path);
    const CAuditorSettings fresh;
    for (const badfiles::BadFile& bad : badfiles::Made(good))
    {
        SCOPED_TRACE(bad.what);
        audittest::WriteFile(path, bad.bytes);
        CAuditorSettings settings;
        settings.lastFilter = fresh.lastFilter;
        settings.tabs[9].UserUid = 3;
        const std::size_t line = settings.Load(path);
        if (line == 0)
        {
            EXPECT_EQ(settings.lastFilter.UserUid, 5);
            EXPECT_EQ(settings.lastFilter.SearchText, "needle");
            EXPECT_EQ(settings.tabs.size(), 2u);
        }
        else
        {
            EXPECT_EQ(settings.lastFilter, fresh.lastFilter) << "nothing of a damaged file is read";
            ASSERT_EQ(settings.tabs.size(), 1u);
            EXPECT_EQ(settings.tabs.at(9).UserUid, 3);
        }
        EXPECT_EQ(audittest::ReadFile(path), bad.bytes);
    }
    // The byte order mark is read past; what cannot be read is told.
    audittest::WriteFile(path, "\xEF\xBB\xBF" + good);
    CAuditorSettings marked;
    EXPECT_EQ(marked.Load(path), 0u);
    EXPECT_TRUE(Whole(marked));
    const std::pair<std::string, std::size_t> lines[] = {
        {"", 1},
        {std::string(1 << 20, 'x') + "\n" + good, 1},
        {"<?xml version=\"1.0\"?>\n<AuditorSettings>\n<LastFilter></Wrong>\n</AuditorSettings>\n", 3},
        // XML, but not these settings.
        {"<?xml version=\"1.0\"?>\n<Other/>\n", 1},
    };
    for (const auto& [bytes, line] : lines)
    {
        audittest::WriteFile(path, bytes);
        CAuditorSettings settings;
        EXPECT_EQ(settings.Load(path), line) << bytes.substr(0, 60);
    }
    // No file at all is a first run, not a damaged file.
    std::filesystem::remove(path);
    CAuditorSettings none;
    EXPECT_EQ(none.Load(path), 0u);
}

class AuditorStartBadFiles : public auditor_test::AuditorModelTest
{
};

TEST_F(AuditorStartBadFiles, ADamagedFileGivesOneBoxWithItsLineAndIsKeptAside)
{
    for (const badfiles::BadFile& bad : badfiles::Made("placeholder"))
    {
        SCOPED_TRACE(bad.what);
        auditor_test::TestAuditor plugin;
        plugin.StartOffline();
        const std::string path = plugin.GetSettingsFilePath();
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const std::string good = GoodFile(path);
        // The same damage done to this plug-in's own good file.
        std::string bytes = bad.bytes;
        for (const badfiles::BadFile& made : badfiles::Made(good))
            if (std::string(made.what) == bad.what)
                bytes = made.bytes;
        audittest::WriteFile(path, bytes);
        CAuditorSettings probe;
        const std::size_t line = probe.Load(path);
        win32ui::ClearMessageBoxLog();
        if (line != 0)
            win32ui::testing::ExpectMessageBox(IDOK, "Error",
                                               "The audit settings file \"" + path + "\" is damaged at line " +
                                                   std::to_string(line) +
                                                   ": the filters of a first run are used. The file "
                                                   "was kept as \"" +
                                                   path + ".damaged\".");
        EXPECT_EQ(plugin.PluginRun(), 1);
        EXPECT_EQ(win32ui::MessageBoxLog().size(), line != 0 ? 1u : 0u);
        if (line == 0)
        {
            EXPECT_TRUE(Whole(plugin.Settings()));
            continue;
        }
        EXPECT_FALSE(Whole(plugin.Settings()));
        EXPECT_TRUE(plugin.Settings().tabs.empty());
        EXPECT_EQ(audittest::ReadFile(path + ".damaged"), bytes) << "the damaged file is kept whole";
        // The exit saves a good file in its place; the damaged one stays.
        plugin.Settings().lastFilter.UserUid = 41;
        EXPECT_EQ(plugin.OnCloseApp(), 1);
        EXPECT_EQ(audittest::ReadFile(path + ".damaged"), bytes);
        CAuditorSettings saved;
        EXPECT_EQ(saved.Load(path), 0u);
        EXPECT_EQ(saved.lastFilter.UserUid, 41);
    }
}
} // namespace
