// The audit plug-in's settings file damaged in every usual way (empty, cut,
// binary, a NUL inside, a line of 1 MB, another code page, a UTF-8 byte
// order mark): a file that does not read leaves the filters of a first run,
// one that reads gives the saved filters whole, and loading changes no file.
#include "AuditTestFiles.h"
#include "BadFiles.h"

#include "AuditorSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(AuditorSettingsBadFiles, ADamagedFileLeavesTheFirstRunsFiltersOrReadsWhole)
{
    const audittest::TempFolder folder;
    const std::string path = folder.Path() + "/" + CAuditorSettings::FILE_NAME;
    CAuditorSettings saved;
    saved.lastFilter.UserUid = 5;
    saved.lastFilter.SearchText = "needle";
    saved.tabs[2].AdminUid = 7;
    ASSERT_TRUE(saved.Save(path));
    const std::string good = audittest::ReadFile(path);
    const CAuditorSettings fresh;
    for (const badfiles::BadFile& bad : badfiles::Made(good))
    {
        SCOPED_TRACE(bad.what);
        audittest::WriteFile(path, bad.bytes);
        CAuditorSettings settings;
        settings.lastFilter = fresh.lastFilter;
        settings.Load(path);
        const bool whole = settings.lastFilter.UserUid == 5 && settings.lastFilter.SearchText == "needle" &&
                           settings.tabs.size() == 1 && settings.tabs.count(2) == 1 &&
                           settings.tabs.at(2).AdminUid == 7;
        const bool untouched = settings.lastFilter.UserUid == fresh.lastFilter.UserUid &&
                               settings.lastFilter.SearchText == fresh.lastFilter.SearchText && settings.tabs.empty();
        EXPECT_TRUE(whole || untouched) << "user " << settings.lastFilter.UserUid << ", " << settings.tabs.size()
                                        << " tabs";
        EXPECT_EQ(audittest::ReadFile(path), bad.bytes);
    }
}
} // namespace
