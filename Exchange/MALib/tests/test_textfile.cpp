// The check and decoding of text files people hand the programs, and the
// ini readers over it: a byte order mark is no part of the first line, UTF-8
// it announces comes in code page 1251, and a file that cannot be read whole
// reads as none.
#include "IniFile.h"
#include "PrivateProfile.h"
#include "TextFile.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Library::TextFile;

TEST(TextFile, EachKindOfFileGivesItsTextOrItsFault)
{
    const struct
    {
        const char* name;
        std::string bytes;
        Fault fault;
        std::size_t line;
        std::string text;
    } cases[] = {
        {"empty", "", Fault::None, 0, ""},
        {"code page 1251", "[A]\nk=\xC6\n", Fault::None, 0, "[A]\nk=\xC6\n"},
        {"a UTF-8 mark", "\xEF\xBB\xBF[A]\nk=\xD0\x96\r\n", Fault::None, 0, "[A]\nk=\xC6\r\n"},
        {"only the mark", "\xEF\xBB\xBF", Fault::None, 0, ""},
        {"a NUL in line 3", std::string("[A]\nk=1\nx\0y\n", 12), Fault::Nul, 3, ""},
        {"UTF-16 LE", std::string("\xFF\xFE[\0A\0]\0", 8), Fault::WideText, 0, ""},
        {"UTF-16 BE", std::string("\xFE\xFF\0[\0A\0]", 8), Fault::WideText, 0, ""},
        {"UTF-8 the code page lacks", "\xEF\xBB\xBF[A]\nk=\xE4\xB8\xAD\n", Fault::NotConvertible, 2, ""},
        {"a mark over 1251 bytes", "\xEF\xBB\xBF[A]\n\nk=\xC6\n", Fault::NotConvertible, 3, ""},
        {"a cut UTF-8 sequence", "\xEF\xBB\xBFk=\xD0", Fault::NotConvertible, 1, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string text = "stale";
        const Check check = Decode(c.bytes, text);
        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(check.line, c.line);
        EXPECT_EQ(text, c.text);
    }
    std::string text;
    EXPECT_EQ(Decode("a\n" + std::string(11, 'x') + "\r\nb", text, 10).fault, Fault::LongLine);
    EXPECT_EQ(Decode("a\n" + std::string(11, 'x') + "\r\nb", text, 10).line, 2u);
    EXPECT_TRUE(Decode("a\n" + std::string(10, 'x') + "\r\nb", text, 10));
    EXPECT_EQ(ReadFile("/nonexistent/file.ini", text).fault, Fault::Unreadable);
}

TEST(TextFile, TheMessageNamesTheFileAndTheLine)
{
    Check check;
    check.fault = Fault::Nul;
    check.line = 7;
    EXPECT_EQ(FaultText(check, "/x/a.txt", 1033),
              "File \"/x/a.txt\" holds a NUL character in line 7. Nothing of it was used.");
    // Russian, in code page 1251: "Файл".
    EXPECT_EQ(FaultText(check, "/x/a.txt", 1049).substr(0, 4), "\xD4\xE0\xE9\xEB");
    EXPECT_EQ(FaultText(Check(), "/x/a.txt", 1033), "");
}

// The two ini readers of the library see every section of a UTF-8 file with
// its mark, and nothing of a file that cannot be read whole.
TEST(TextFile, TheIniReadersSkipTheMarkAndReadNothingOfADamagedFile)
{
    // A folder of this run's own: another run of the suite on the machine
    // writes and removes its file beside this one.
    const platform_test::TempDir folder("malib-textfile");
    const std::string path = folder.File("a.ini");
    auto write = [&](const std::string& bytes) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; };
    auto profile = [&](const char* section, const char* key)
    {
        char buffer[64] = {};
        lx_GetPrivateProfileString(section, key, "none", buffer, sizeof buffer, path.c_str());
        return std::string(buffer);
    };

    write("\xEF\xBB\xBF[Connect]\nAddress=\xD0\x96\n[General]\nUser=u\n");
    const Library::Ini::CIniFile ini(path);
    EXPECT_EQ(ini.GetSections(), (std::vector<std::string>{"Connect", "General"}));
    EXPECT_EQ(ini.GetRecords("Connect"), (std::vector<Library::Ini::CIniFile::CRecord>{{"Address", "\xC6"}}));
    EXPECT_EQ(profile("Connect", "Address"), "\xC6");
    EXPECT_EQ(profile("General", "User"), "u");

    write(std::string("[Connect]\nAddress=h\n[General]\nUser=u\0v\n", 39));
    EXPECT_TRUE(ini.GetSections().empty());
    EXPECT_EQ(profile("Connect", "Address"), "none");
    // Nor is such a file written over by a profile write.
    EXPECT_FALSE(lx_WritePrivateProfileString("Connect", "Port", "1", path.c_str()));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()).size(), 39u);
}
