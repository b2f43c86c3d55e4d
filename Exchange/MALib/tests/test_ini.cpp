// The settings file class over real files.
#include "IniFile.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform_test::TempDir;

using Library::Ini::CIniFile;

namespace
{
const char* const Sample = "; settings\r\n"
                           "[General]\r\n"
                           "  Port = 7001 \r\n"
                           "Name=server one\r\n"
                           ";x=1\r\n"
                           "no equals here\r\n"
                           "Url=http://h/?a=b=c\r\n"
                           "\r\n"
                           "[Values]\n"
                           "a = 1\n"
                           "b==2\n"
                           "c=3=4\n"
                           "a=5\n"
                           "[general]\n"
                           "Port=9\n";

std::vector<std::string> keysOf(const std::vector<CIniFile::CRecord>& records)
{
    std::vector<std::string> keys;
    for (const auto& r : records)
        keys.push_back(r.m_key + "=" + r.m_value);
    return keys;
}
} // namespace

TEST(IniFile, ReadsValuesWithoutRegardToCase)
{
    TempDir dir;
    CIniFile ini(dir.Write("a.ini", Sample));
    EXPECT_TRUE(ini.IsFile());
    EXPECT_EQ(ini.GetValue("General", "Port", std::string("d")), "7001");
    EXPECT_EQ(ini.GetValue("GENERAL", "port", std::string("d")), "7001");
    EXPECT_EQ(ini.GetValue("General", "port", 0u), 7001u);
    EXPECT_EQ(ini.GetValue("General", "Missing", std::string("d")), "d");
    EXPECT_EQ(ini.GetValue("General", "Missing", 42u), 42u);
    EXPECT_EQ(ini.GetValue("Nowhere", "Port", 42u), 42u);
    EXPECT_EQ(ini.GetValue("General", "Name", std::string()), "server one");
}

TEST(IniFile, MissingFileGivesDefaultsAndEmptyResults)
{
    TempDir dir;
    CIniFile ini(dir.File("none.ini"));
    EXPECT_FALSE(ini.IsFile());
    EXPECT_EQ(ini.GetValue("General", "Port", std::string("dflt")), "dflt");
    // The number reader answers 0 for a missing file, not the default.
    EXPECT_EQ(ini.GetValue("General", "Port", 77u), 0u);
    EXPECT_TRUE(ini.GetSections().empty());
    EXPECT_TRUE(ini.GetRecords("General").empty());
    EXPECT_TRUE(ini.GetStrings("General").empty());
    EXPECT_TRUE(ini.GetValuesMap("General").empty());
    EXPECT_FALSE(ini.SectionExist("General"));
    // This class never creates a settings file.
    EXPECT_FALSE(ini.SetValue("General", "Port", std::string("1")));
    ini.SetValue("General", "Port", 5u);
    EXPECT_FALSE(ini.IsFile());
}

TEST(IniFile, RelativePathIsMadeAbsolute)
{
    CIniFile ini("some-relative.ini");
    ASSERT_FALSE(ini.GetPath().empty());
    EXPECT_EQ(ini.GetPath().front(), '/');
    EXPECT_NE(ini.GetPath().find("some-relative.ini"), std::string::npos);
}

TEST(IniFile, ValueWithRangeComparesSigned)
{
    TempDir dir;
    CIniFile ini(dir.Write("r.ini", "[S]\nv=70\nw=10\nn=-3\n"));
    struct Case
    {
        const char* key;
        int minimum, maximum;
        unsigned int expected;
    } cases[] = {
        {"v", 4, 64, 0u}, {"w", 4, 64, 10u}, {"v", 70, 70, 70u}, {"n", -5, 0, static_cast<unsigned int>(-3)},
        {"n", 0, 10, 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.GetValueWithRange("S", c.key, 0u, c.minimum, c.maximum), c.expected) << c.key;
}

TEST(IniFile, SectionsInFileOrder)
{
    TempDir dir;
    CIniFile ini(dir.Write("s.ini", Sample));
    EXPECT_EQ(ini.GetSections(), (std::vector<std::string>{"General", "Values", "general"}));
    EXPECT_TRUE(ini.SectionExist("VALUES"));
    EXPECT_FALSE(ini.SectionExist("Other"));
}

TEST(IniFile, RecordsSkipCommentsAndLinesWithoutEquals)
{
    TempDir dir;
    CIniFile ini(dir.Write("r.ini", Sample));
    // Only the first section of the name counts, found in any case.
    EXPECT_EQ(keysOf(ini.GetRecords("general")),
              (std::vector<std::string>{"Port=7001", "Name=server one", "Url=http://h/?a=b=c"}));
    EXPECT_EQ(keysOf(ini.GetRecords("Values")), (std::vector<std::string>{"a=1", "b==2", "c=3=4", "a=5"}));
}

TEST(IniFile, RecordsOfLastSectionWithoutFinalLineFeed)
{
    TempDir dir;
    CIniFile ini(dir.Write("r.ini", "[A]\nk=v\n[B]\nx=1\ny = 2"));
    EXPECT_EQ(keysOf(ini.GetRecords("B")), (std::vector<std::string>{"x=1", "y=2"}));
}

TEST(IniFile, RecordsOfVeryLongLine)
{
    TempDir dir;
    const std::string value(100000, 'q');
    CIniFile ini(dir.Write("r.ini", "[A]\nlong=" + value + "\nk=v\n"));
    const auto records = ini.GetRecords("A");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].m_value, value);
    EXPECT_EQ(records[1].m_key, "k");
}

TEST(IniFile, StringsAndValuesMapCompareSectionWithCase)
{
    TempDir dir;
    CIniFile ini(dir.Write("m.ini", Sample));
    EXPECT_EQ(ini.GetStrings("Values"), (std::vector<std::string>{"a = 1", "b==2", "c=3=4", "a=5"}));
    EXPECT_TRUE(ini.GetStrings("values").empty());
    EXPECT_EQ(ini.GetStrings("General"), (std::vector<std::string>{"Port = 7001", "Name=server one", ";x=1",
                                                                   "no equals here", "Url=http://h/?a=b=c"}));
    const auto map = ini.GetValuesMap("Values");
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "5"}, {"b", "2"}}));
    EXPECT_TRUE(ini.GetValuesMap("values").empty());
}

TEST(IniFile, LongValuesAreReadWhole)
{
    TempDir dir;
    for (std::size_t length : {std::size_t(31999), std::size_t(32000), std::size_t(40000)})
    {
        const std::string value(length, 'v');
        CIniFile ini(dir.Write("l.ini", "[S]\nA=1\nKey=" + value + "  \n[T]\nKey=2\n"));
        EXPECT_EQ(ini.GetValue("s", "key", std::string()), value) << length;
    }
}

TEST(IniFile, SetValueWritesAndKeepsOtherLines)
{
    TempDir dir;
    const std::string path = dir.Write("w.ini", "[A]\nx=1\n\n[B]\ny=2\n");
    ::chmod(path.c_str(), 0640);
    CIniFile ini(path);
    EXPECT_TRUE(ini.SetValue("a", "X", std::string("10")));
    EXPECT_TRUE(ini.SetValue("A", "z", std::string("3")));
    ini.SetValue("B", "n", 12u);
    EXPECT_TRUE(ini.SetValue("C", "k", std::string("v")));
    EXPECT_EQ(ini.GetValue("A", "x", std::string()), "10");
    EXPECT_EQ(ini.GetValue("A", "z", std::string()), "3");
    EXPECT_EQ(ini.GetValue("B", "n", 0u), 12u);
    EXPECT_EQ(ini.GetValue("B", "y", std::string()), "2");
    EXPECT_EQ(ini.GetValue("C", "k", std::string()), "v");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(IniFile, SetLongValuePlacesRecordLine)
{
    TempDir dir;
    const std::string value(40000, 'L');
    const std::string path = dir.Write("w.ini", "[A]\nx=1\n[B]\ny=2\n");
    CIniFile ini(path);
    // A key missing from an existing section: the last line before the
    // next section header.
    ASSERT_TRUE(ini.SetValue("A", "big", value));
    EXPECT_EQ(platform_test::ReadFile(path), "[A]\nx=1\nbig=" + value + "\n[B]\ny=2\n");
    EXPECT_EQ(ini.GetValue("A", "big", std::string()), value);
    // A missing section: section line and record line at the end.
    ASSERT_TRUE(ini.SetValue("New", "big", value));
    EXPECT_EQ(platform_test::ReadFile(path), "[A]\nx=1\nbig=" + value + "\n[B]\ny=2\n[New]\nbig=" + value + "\n");
    // An existing key is replaced in place.
    ASSERT_TRUE(ini.SetValue("a", "BIG", value + "!"));
    EXPECT_EQ(ini.GetValue("A", "big", std::string()), value + "!");
    EXPECT_EQ(ini.GetRecords("A").size(), 2u);
}

TEST(IniFile, SetRecordsStopsAtFirstFailure)
{
    TempDir dir;
    CIniFile missing(dir.File("none.ini"));
    EXPECT_TRUE(missing.SetRecords("A", {}));
    EXPECT_FALSE(missing.SetRecords("A", {{"k", "v"}}));

    CIniFile ini(dir.Write("w.ini", "[A]\n"));
    EXPECT_TRUE(ini.SetRecords("A", {{"k1", "v1"}, {"k2", "v2"}}));
    EXPECT_EQ(keysOf(ini.GetRecords("A")), (std::vector<std::string>{"k1=v1", "k2=v2"}));
}

TEST(IniFile, SetStringsReplacesSection)
{
    TempDir dir;
    const std::string path = dir.Write("w.ini", "[A]\nold=1\n[B]\nb=1\n");
    CIniFile ini(path);
    const char data[] = "n1=a\0n2=b\0";
    EXPECT_TRUE(ini.SetStrings("A", data));
    EXPECT_EQ(keysOf(ini.GetRecords("A")), (std::vector<std::string>{"n1=a", "n2=b"}));
    EXPECT_EQ(ini.GetValue("B", "b", std::string()), "1");
}
