// Product key files, the product key bit rule and Verba key files, read from
// real files: which sections become keys, what a refused file leaves behind,
// the creation time whatever the time zone, and the code page of the names.
#include "tests/KorrinTestSupport.h"

#include "common/keys/KeyFiles.h"

#include <win32ui/Presenter.h>
#include <win32ui/SystemSettings.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using korrin::keys::RsaKeyEntry;

unsigned long long Ticks(const FILETIME& time)
{
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

class KeyFiles : public korrin_test::KorrinFolderTest
{
protected:
    KeyFiles() : KorrinFolderTest("keyfiles") {}

    std::filesystem::path Folder() const { return korrin_test::TestFolder("keyfiles"); }

    static std::vector<RsaKeyEntry> Marker()
    {
        RsaKeyEntry entry;
        entry.name = "kept";
        return {entry};
    }
};

struct FileCase
{
    const char* what;
    const char* text;
    bool read;
    std::vector<std::string> names; // the entries afterwards
};

TEST_F(KeyFiles, SectionsBecomeEntriesByTheFileRules)
{
    const FileCase cases[] = {
        {"a public key", "[Key A]\nKEYID=abc\nBITS=128\nKEY=XYZ\n", true, {"Key A"}},
        {"a secret key", "[Key A]\nKEYID=abc\nBITS=128\nKEY=XYZ\nSECRET=1\n", true, {}},
        {"SECRET=0 is public", "[Key A]\nKEYID=abc\nBITS=128\nKEY=XYZ\nSECRET=0\n", true, {"Key A"}},
        {"an empty SECRET is public", "[Key A]\nKEYID=abc\nBITS=128\nKEY=XYZ\nSECRET=\n", true, {"Key A"}},
        {"bits not a number",
         "[Key A]\nKEYID=abc\nBITS=x\nKEY=XYZ\n[Key B]\nKEYID=b\nBITS=64\nKEY=K\n",
         true,
         {"Key B"}},
        {"bits past int", "[Key A]\nKEYID=abc\nBITS=99999999999\nKEY=XYZ\n", true, {}},
        {"user id not a number", "[Key A]\nKEYID=abc\nBITS=128\nKEY=XYZ\nUSERID=12a\n", true, {}},
        {"time not a number", "[Key A]\nKEYID=abc\nBITS=128\nKEY=XYZ\nTIME=soon\n", true, {}},
        {"no KEY", "[Key A]\nKEYID=abc\nBITS=128\n", true, {}},
        {"no KEYID", "[Key A]\nBITS=128\nKEY=XYZ\n", true, {}},
        {"two keys in file order",
         "[Second]\nKEYID=2\nBITS=8\nKEY=B\n[First]\nKEYID=1\nBITS=8\nKEY=A\n",
         true,
         {"Second", "First"}},
        {"an empty section refuses the file", "[Key A]\nKEYID=abc\nBITS=128\nKEY=XYZ\n[Empty]\n", false, {"kept"}},
    };
    int n = 0;
    for (const FileCase& c : cases)
    {
        const std::string path = WriteInFolder("case" + std::to_string(n++) + ".txk", c.text);
        std::vector<RsaKeyEntry> entries = Marker();
        EXPECT_EQ(korrin::keys::ReadRsaKeyFile(path, entries), c.read) << c.what;
        std::vector<std::string> names;
        for (const RsaKeyEntry& entry : entries)
            names.push_back(entry.name);
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST_F(KeyFiles, APublicKeyCarriesItsFields)
{
    const std::string path = WriteInFolder("a.txk", "[Key A]\nKEYID=abc\nBITS=128\nKEY=XYZ\nUSERID=42\nTIME=86400\n");
    std::vector<RsaKeyEntry> entries;
    ASSERT_TRUE(korrin::keys::ReadRsaKeyFile(path, entries));
    ASSERT_EQ(entries.size(), 1u);
    const CInfoRsaKey& key = entries[0].key;
    EXPECT_EQ(key.m_rsaKeyId, "abc");
    EXPECT_EQ(key.m_keyBits, 128);
    EXPECT_EQ(key.m_rsaKey, "XYZ");
    EXPECT_EQ(key.m_userId, 42);
    EXPECT_EQ(key.m_keySecret, "n");
    EXPECT_EQ(Ticks(key.m_keyTime), korrin::keys::kUnixEpochTicks + 86400ULL * korrin::keys::kTicksPerSecond);
}

TEST_F(KeyFiles, CreationTimeIsUtcWhateverTheTimeZone)
{
    const std::string path = WriteInFolder("t.txk", "[A]\nKEYID=a\nBITS=8\nKEY=A\nTIME=0\n[B]\nKEYID=b\nBITS=8\nKEY=B\n");
    // Moscow (three hours east, as TZ=Europe/Moscow gives) and UTC.
    for (const LONG bias : {-180, 0})
    {
        TIME_ZONE_INFORMATION zone{};
        zone.Bias = bias;
        win32ui::SetLocalTimeZone(zone);
        std::vector<RsaKeyEntry> entries;
        ASSERT_TRUE(korrin::keys::ReadRsaKeyFile(path, entries)) << bias;
        ASSERT_EQ(entries.size(), 2u) << bias;
        // TIME=0 and an absent TIME both give 1970-01-01 00:00 UTC.
        for (const RsaKeyEntry& entry : entries)
            EXPECT_EQ(Ticks(entry.key.m_keyTime), korrin::keys::kUnixEpochTicks) << bias << " " << entry.name;
    }
    win32ui::ResetLocalTimeZone();
}

TEST_F(KeyFiles, AnOemSectionNameShowsInTheAnsiCodePage)
{
    // "Ключ" in code page 866, and the same word in code page 1251.
    const std::string path = WriteInFolder("oem.txk", "[\x8A\xAB\xEE\xE7]\nKEYID=a\nBITS=8\nKEY=A\n");
    std::vector<RsaKeyEntry> entries;
    ASSERT_TRUE(korrin::keys::ReadRsaKeyFile(path, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "\xCA\xEB\xFE\xF7");
}

TEST_F(KeyFiles, AMissingFileIsRefusedAndTheListKept)
{
    std::vector<RsaKeyEntry> entries = Marker();
    EXPECT_FALSE(korrin::keys::ReadRsaKeyFile((Folder() / "absent.txk").string(), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "kept");
}

TEST_F(KeyFiles, KeysAbove256BitsAreRefusedWithTheBox)
{
    CInfoRsaKey key;
    key.m_keyBits = 256;
    EXPECT_TRUE(korrin::keys::CheckRsaKeyBits(nullptr, key));
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());

    key.m_keyBits = 257;
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Length of Mivo keys more than 256 bits is not supported!");
    EXPECT_FALSE(korrin::keys::CheckRsaKeyBits(nullptr, key));
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].type & MB_ICONERROR, 0u);
}

TEST_F(KeyFiles, AReadOnlyVerbaFileGivesItsFirstWord)
{
    const std::string path = WriteInFolder("verba.key", "  K1 rest\nmore");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    std::string word = "old";
    EXPECT_TRUE(korrin::keys::ReadVerbaKeyWord(path, word));
    EXPECT_EQ(word, "K1");

    const std::string blank = WriteInFolder("blank.key", " \n\t ");
    EXPECT_TRUE(korrin::keys::ReadVerbaKeyWord(blank, word));
    EXPECT_EQ(word, "");

    EXPECT_FALSE(korrin::keys::ReadVerbaKeyWord((Folder() / "absent.key").string(), word));

    // Owner permissions do not bind a test run as root; this file refuses
    // writing to everyone, so only a read-only open takes it.
    if (std::filesystem::exists("/proc/version"))
    {
        EXPECT_TRUE(korrin::keys::ReadVerbaKeyWord("/proc/version", word));
        EXPECT_EQ(word, "Linux");
    }
}
} // namespace
