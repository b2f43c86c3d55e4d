// "Tarvel.ini" damaged in every usual way (empty, cut, binary, a NUL inside,
// a line of 1 MB, another code page, a UTF-8 byte order mark): the program
// reads what the file holds, a line it cannot read gives nothing, every
// plug-in it would load is a plain file name, and reading changes no file.
#include "BadFiles.h"
#include "Settings.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>

using tarvel::ReadSettings;
using tarvel::Settings;

namespace
{
TEST(TarvelIniBadFiles, ADamagedFileGivesOnlyWhatItsReadableLinesSay)
{
    const std::string good = "[Connect]\nAddress=hestor.local\nPort=7001\n[General]\nPlugins=korrin,auditor\n"
                             "Language=1033\nUser=admin\n";
    const std::string path = win32ui::testing::TestFolder() + "/Tarvel.ini";
    for (const badfiles::BadFile& bad : badfiles::Made(good))
    {
        SCOPED_TRACE(bad.what);
        badfiles::Write(path, bad.bytes);
        const Settings s = ReadSettings(path);
        EXPECT_TRUE(s.port == 0 || s.port == 7001) << s.port;
        EXPECT_TRUE(s.language == 1049 || s.language == 1033);
        EXPECT_TRUE(s.address.empty() || s.address == "hestor.local") << s.address;
        for (const std::string& name : s.plugins)
            EXPECT_TRUE(name == "korrin" || name == "auditor") << name;
        EXPECT_EQ(badfiles::Bytes(path), bad.bytes);
    }
}
} // namespace
