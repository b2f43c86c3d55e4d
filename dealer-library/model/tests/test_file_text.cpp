// Reading a settings file whole: every byte as it is on disk, from a regular
// file (one buffer of its size), a file whose size the system does not tell,
// and the failures that must hand on no text at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FileText.h"
#include "TIniParser.h"

namespace
{

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(FileText, RegularFilesComeBackByteForByte)
{
    std::string large;
    for (int i = 0; large.size() < 3 * 1024 * 1024 + 17; ++i)
        large += "[s" + std::to_string(i) + "]\r\nKey=" + std::to_string(i * 7) + "\n";
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"zero bytes and line ends kept", std::string("[a]\r\nk=\0v\n\xff", 12)},
        {"larger than any read step", large},
    };
    for (const auto& c : cases)
    {
        const std::string path = WriteFile("file_text_case.ini", c.bytes);
        std::string text = "left over";
        EXPECT_TRUE(DL::ReadFileText(path.c_str(), text)) << c.name;
        EXPECT_EQ(text, c.bytes) << c.name;
        std::remove(path.c_str());
    }
}

TEST(FileText, AFileOfUnknownSizeIsReadToItsEnd)
{
    // The system gives files of /proc a size of 0.
    std::string text;
    ASSERT_TRUE(DL::ReadFileText("/proc/self/status", text));
    EXPECT_NE(text.find("Name:"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST(FileText, FailuresHandOnNoText)
{
    std::string text = "left over";
    EXPECT_FALSE(DL::ReadFileText((::testing::TempDir() + "file_text_none.ini").c_str(), text));
    EXPECT_TRUE(text.empty());
    text = "left over";
    EXPECT_FALSE(DL::ReadFileText(nullptr, text));
    EXPECT_TRUE(text.empty());
    // A folder opens but cannot be read: no half text, and the reader
    // reports the failure instead of taking an empty library.
    text = "left over";
    EXPECT_FALSE(DL::ReadFileText(::testing::TempDir().c_str(), text));
    EXPECT_TRUE(text.empty());
    TIniParser reader;
    EXPECT_FALSE(reader.Init(::testing::TempDir().c_str(), TIniParser::SOURCE_FILE, ';', 1));
    EXPECT_TRUE(reader.GetSections().empty());
}

TEST(FileText, TheReaderTakesAFileAsTheSameTextHandedOver)
{
    const std::string bytes = "[General]\r\nUseCorrelation=1\n[clT1_Client_Template]\nClients=C1,C2\n; note\n";
    const std::string path = WriteFile("file_text_reader.ini", bytes);
    TIniParser fromFile;
    ASSERT_TRUE(fromFile.Init(path.c_str(), TIniParser::SOURCE_FILE, ';', 1));
    TIniParser fromText;
    ASSERT_TRUE(fromText.Init(bytes.c_str(), TIniParser::SOURCE_TEXT, ';', 1));
    ASSERT_EQ(fromFile.GetSections().size(), fromText.GetSections().size());
    EXPECT_EQ(fromFile.GetIniSectionNamesUpperOrdered(), fromText.GetIniSectionNamesUpperOrdered());
    std::remove(path.c_str());
}

} // namespace
