// Password lookup through the real password store (libkevra.so.3, copied
// next to this program by the build) and an entries file of its own.
#include "PasswordsStorage.h"

#include "FileUtils.h"
#include "platform_test/LogCapture.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

using platform_test::LogCapture;
using platform_test::TempDir;

namespace
{
// A settings file and an entries file in a private folder; the store is
// pointed at the entries file for this process.
class PasswordsFixture : public ::testing::Test
{
protected:
    void Use(const std::string& entries, const std::string& settings = "[DB]\nUser=adm\n")
    {
        m_ini = m_dir.Write("port7001.ini", settings);
        const std::string path = m_dir.Write("entries", entries);
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        ASSERT_EQ(::setenv("KEVRA_ENTRIES_FILE", path.c_str(), 1), 0);
    }

    std::string Program() const { return Library::FileUtils::GetModuleName(); }

    TempDir m_dir;
    std::string m_ini;
};
} // namespace

TEST_F(PasswordsFixture, EntryUnderProgramNameAnswersFirst)
{
    Use(Program() + "\tDB.Password\t*\tmine\nMivoAdministrator\tPassword\t*\tfallback\n");
    Library::Ini::CIniFile ini(m_ini);
    PasswordsStorage storage(&ini, "DB", "Password");
    std::string password = "before";
    EXPECT_TRUE(storage.GetPassword(password));
    EXPECT_EQ(password, "mine");
}

TEST_F(PasswordsFixture, EntryBoundToThisSettingsFile)
{
    Use(Program() + "\tDB.Password\t/elsewhere.ini\tother\n" + Program() + "\tDB.Password\t" +
        m_dir.File("port7001.ini") + "\tbound\n");
    Library::Ini::CIniFile ini(m_ini);
    PasswordsStorage storage(&ini, "DB", "Password");
    std::string password;
    EXPECT_TRUE(storage.GetPassword(password));
    EXPECT_EQ(password, "bound");
}

TEST_F(PasswordsFixture, FallbackEntryAnswersSecond)
{
    Use("someone-else\tDB.Password\t*\tnot-ours\nMivoAdministrator\tPassword\t*\t pass with blanks \n");
    Library::Ini::CIniFile ini(m_ini);
    PasswordsStorage storage(&ini, "DB", "Password");
    std::string password;
    EXPECT_TRUE(storage.GetPassword(password));
    EXPECT_EQ(password, " pass with blanks ");
}

TEST_F(PasswordsFixture, FallbackEntryIsASetting)
{
    Use("MivoAdministrator\tPassword\t*\tdefault-fallback\nOwnKey\tAdminPw\t*\tconfigured\n",
        "[DB]\nUser=adm\n[PasswordStorage]\nFallbackApplication=OwnKey\nFallbackEntry=AdminPw\n");
    Library::Ini::CIniFile ini(m_ini);
    PasswordsStorage storage(&ini, "DB", "Password");
    std::string password;
    EXPECT_TRUE(storage.GetPassword(password));
    EXPECT_EQ(password, "configured");
}

TEST_F(PasswordsFixture, MissingEntryIsNotLogged)
{
    Use("someone-else\tDB.Password\t*\tnot-ours\n");
    Library::Ini::CIniFile ini(m_ini);
    PasswordsStorage storage(&ini, "DB", "Password");
    std::string password = "unchanged";
    LogCapture log;
    EXPECT_FALSE(storage.GetPassword(password));
    EXPECT_EQ(password, "unchanged");
    unsigned int extended = 99;
    EXPECT_EQ(storage.GetErrorCode(&extended), PasswordsStorage::ErrorNoEntry);
    EXPECT_EQ(storage.GetErrorCode(nullptr), 8u);
    EXPECT_FALSE(log.Contains("kevra")) << log.Text();
}

TEST_F(PasswordsFixture, StoreFailureIsLoggedWithoutSecrets)
{
    // A malformed entries file: the store refuses every lookup (code 4).
    Use("hestor only-two-fields secret-value\n");
    Library::Ini::CIniFile ini(m_ini);
    PasswordsStorage storage(&ini, "DB", "Password");
    std::string password = "unchanged";
    LogCapture log;
    EXPECT_FALSE(storage.GetPassword(password));
    EXPECT_EQ(password, "unchanged");
    unsigned int extended = 0;
    EXPECT_EQ(storage.GetErrorCode(&extended), 4u);
    EXPECT_EQ(extended, 1u);
    EXPECT_FALSE(storage.GetError().empty());
    EXPECT_TRUE(log.Contains("Could not get value of setting [DB.Password] from kevra <ec=4><ext_ec=1><desc="))
        << log.Text();
    EXPECT_FALSE(log.Contains("secret-value")) << log.Text();
}

TEST_F(PasswordsFixture, NewObjectHasNoError)
{
    Use("");
    Library::Ini::CIniFile ini(m_ini);
    PasswordsStorage storage(&ini, "DB", "Password");
    unsigned int extended = 7;
    EXPECT_EQ(storage.GetErrorCode(&extended), 0u);
    EXPECT_EQ(extended, 0u);
    EXPECT_EQ(storage.GetError(), "");
}
