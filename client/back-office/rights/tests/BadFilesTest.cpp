// The files a person hands the back office, damaged in every usual way
// (empty, cut, binary, a NUL inside, a line of 1 MB, another code page, a
// UTF-8 byte order mark): each reader refuses with its message or reads
// what the file holds, a refusal leaves what was loaded as it was, and no
// reading changes the file.
#include "BadFiles.h"
#include "users/DlgUserFilters.h"
#include "common/keys/KeyFiles.h"
#include "tests/KorrinTestSupport.h"
#include "rights/RightsImport.h"
#include "tests/RightsImportTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class BadFiles : public korrin_test::KorrinFolderTest
{
protected:
    BadFiles() : KorrinFolderTest("bad-files") {}

    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(m_folder);
        const std::string path = (m_folder / name).string();
        badfiles::Write(path, bytes);
        return path;
    }
};

using korrin::rightsimport::ImportData;
using korrin::rightsimport::ImportError;
using korrin::rightsimport::ImportKind;

TEST_F(BadFiles, RightsImportRefusesWithItsMessageOrReadsWhole)
{
    const std::string good = "[ADD]\n12345_CLS1=A1,A2\n[REMOVE]\n5=R1\n";
    for (const badfiles::BadFile& bad : badfiles::Made(good))
    {
        SCOPED_TRACE(bad.what);
        const std::string path = Write("import.txt", bad.bytes);
        rightsimport_test::TableLookups lookups;
        ImportData data;
        ImportError error;
        const bool read = ReadImportFile(ImportKind::ClientCodes, path, lookups, data, error);
        EXPECT_EQ(read, error.text.empty()) << error.text;
        if (read)
        {
            EXPECT_FALSE(data.Empty());
        }
        EXPECT_EQ(badfiles::Bytes(path), bad.bytes);
    }
}

TEST_F(BadFiles, ThePresetsFileIsRefusedOrReadAndARefusalKeepsThePresets)
{
    korrin::NamedUserFilters presets;
    korrin::UserFilterParams filter;
    filter.presetName = "P1";
    filter.searchText = "Ivan";
    presets["P1"] = filter;
    const std::string good = korrin::userfilters::FormatPresets(presets, "P1");
    for (const badfiles::BadFile& bad : badfiles::Made(good))
    {
        SCOPED_TRACE(bad.what);
        const std::string path = Write("filters.dat", bad.bytes);
        korrin::userfilters::PresetsFile file;
        file.presets["kept"] = korrin::UserFilterParams{};
        file.currentName = "kept";
        if (!korrin::userfilters::ReadPresetsFile(path, file))
        {
            // A spoilt file leaves nothing of itself, and says so; any other
            // refusal leaves the presets as they were.
            if (file.damaged)
                EXPECT_TRUE(file.presets.empty());
            else
            {
                EXPECT_EQ(file.presets.size(), 1u);
                EXPECT_EQ(file.currentName, "kept");
            }
        }
        EXPECT_EQ(badfiles::Bytes(path), bad.bytes);
    }
}

TEST_F(BadFiles, AKeyFileIsRefusedOrReadAndARefusalKeepsTheOfferedKeys)
{
    const std::string good = "[Key A]\nKEYID=abc\nBITS=128\nKEY=XYZ\n[Key B]\nKEYID=b\nBITS=64\nKEY=K\n";
    for (const badfiles::BadFile& bad : badfiles::Made(good))
    {
        SCOPED_TRACE(bad.what);
        const std::string path = Write("keys.txk", bad.bytes);
        std::vector<korrin::keys::RsaKeyEntry> entries(1);
        entries.front().name = "kept";
        if (!korrin::keys::ReadRsaKeyFile(path, entries))
        {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries.front().name, "kept");
        }
        for (const auto& entry : entries)
            EXPECT_FALSE(entry.key.m_rsaKeyId.empty() && entry.name != "kept") << entry.name;
        EXPECT_EQ(badfiles::Bytes(path), bad.bytes);

        std::string word = "kept";
        if (korrin::keys::ReadVerbaKeyWord(path, word))
        {
            EXPECT_EQ(word.find_first_of(std::string(" \t\r\n\0", 5)), std::string::npos);
        }
        EXPECT_EQ(badfiles::Bytes(path), bad.bytes);
    }
}
} // namespace
