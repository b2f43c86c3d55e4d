// The settings-update tools on real settings files: what leaves [DB], that
// nothing else changes, and the messages.
#include "SettingsUpdate.h"
#include "platform_test/LogCapture.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform_test::LogCapture;
using platform_test::TempDir;

using namespace hestor::services;

namespace
{
// An instance file with odd spacing, CR LF and LF lines, comments, a second
// [DB] section and the same keys in other sections.
const std::string kInstance = "; instance settings\r\n"
                              "[connect]\r\n"
                              "Name=Main\r\n"
                              "Driver=SQL Server\r\n"
                              "\r\n"
                              "  [db]  \r\n"
                              "Type = MSSQL\r\n"
                              "Server=dbhost \r\n"
                              "  provider=SQLOLEDB\n"
                              ";Driver=commented\r\n"
                              "Driver={SQL Server Native Client 11.0}\r\n"
                              "Base=mivo\r\n"
                              "ConcurrentLinks=4\r\n"
                              "[DealerLibraryOptions]\r\n"
                              "Type=kept\r\n"
                              "[DB]\r\n"
                              "Type=second section\r\n";

// kInstance without three lines of its first [db] section: Type, provider and the uncommented
// Driver. Spacing, mixed line ends, the commented Driver, the same keys in other sections and the
// second [DB] section must survive byte for byte.
const std::string kCleaned = "; instance settings\r\n"
                             "[connect]\r\n"
                             "Name=Main\r\n"
                             "Driver=SQL Server\r\n"
                             "\r\n"
                             "  [db]  \r\n"
                             "Server=dbhost \r\n"
                             ";Driver=commented\r\n"
                             "Base=mivo\r\n"
                             "ConcurrentLinks=4\r\n"
                             "[DealerLibraryOptions]\r\n"
                             "Type=kept\r\n"
                             "[DB]\r\n"
                             "Type=second section\r\n";

// Builds an argv-like array. It holds bare pointers, which stay valid because the tests pass
// string literals.
std::vector<const char*> Args(std::initializer_list<const char*> names)
{
    return std::vector<const char*>(names);
}
} // namespace

TEST(SettingsUpdate, RemovesTypeProviderAndForeignDriverTouchingNothingElse)
{
    TempDir dir;
    const std::string instance = dir.Write("inst-7001.ini", kInstance);
    ::chmod(instance.c_str(), 0640);
    // The instance is named without a folder and must be found beside hestor.ini.
    const std::string server = dir.Write("hestor.ini", "[Instances]\r\n7001=inst-7001.ini\r\n");
    LogCapture log(0);
    UpdateSettings(server);
    EXPECT_EQ(platform_test::ReadFile(instance), kCleaned);
    struct stat st;
    ASSERT_EQ(::stat(instance.c_str(), &st), 0);
    // The mode set above must survive the rewriting; a newly created file would otherwise get
    // default permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    EXPECT_TRUE(log.Contains("Update settings mode activated."));
    EXPECT_TRUE(log.Contains("Processing file " + instance + " ..."));
    EXPECT_TRUE(log.Contains("Erasing [DB/Type][MSSQL]: SUCCESS."));
    // The message spells the key "Provider" although the file has "provider", and shows the value
    // without surrounding spaces.
    EXPECT_TRUE(log.Contains("Erasing [DB/Provider][SQLOLEDB]: SUCCESS."));
    EXPECT_TRUE(log.Contains("Erasing [DB/Driver][{SQL Server Native Client 11.0}]: SUCCESS."));
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    // The two files written above, inst-7001.ini and hestor.ini; a leftover would make three.
    EXPECT_EQ(files, 2);
}

TEST(SettingsUpdate, PostgreSqlDriverStaysInAnyLetterCase)
{
    // A driver value and whether its line is to stay in the file.
    struct Case
    {
        const char* driver;
        bool kept;
    };
    // The whole word PostgreSQL is needed: "Postgres" is removed like any foreign driver, and so
    // is an empty value.
    const Case cases[] = {
        {"PostgreSQL Unicode", true}, {"postgresql ANSI", true}, {"POSTGRESQL", true},
        {"Postgres", false},          {"SQL Server", false},     {"", false},
    };
    for (const Case& c : cases)
    {
        TempDir dir;
        const std::string text = std::string("[DB]\nDriver=") + c.driver + "\nServer=s\n";
        const std::string file = dir.Write("i.ini", text);
        LogCapture log(0);
        UpdateDBSection(file);
        EXPECT_EQ(platform_test::ReadFile(file), c.kept ? text : "[DB]\nServer=s\n") << c.driver;
        // An empty value goes silently.
        EXPECT_EQ(log.Contains("Erasing"), !c.kept && *c.driver != '\0') << c.driver;
    }
}

TEST(SettingsUpdate, FileWithoutTheKeysOrWithoutAFileLogsOnlyItsName)
{
    TempDir dir;
    const std::string text = "[DB]\r\nServer=s\r\nDriver=PostgreSQL Unicode\r\n";
    const std::string file = dir.Write("clean.ini", text);
    // One instance is named relative to hestor.ini, the other by its full path; the second file
    // does not exist.
    const std::string server =
        dir.Write("hestor.ini", "[Instances]\n7001=clean.ini\n7002=" + dir.File("missing.ini") + "\n");
    LogCapture log(0);
    UpdateSettings(server);
    EXPECT_EQ(platform_test::ReadFile(file), text);
    EXPECT_TRUE(log.Contains("Processing file " + file + " ..."));
    // The name is logged before it is known whether there is anything to process, so a missing
    // file shows up too.
    EXPECT_TRUE(log.Contains("Processing file " + dir.File("missing.ini") + " ..."));
    EXPECT_FALSE(log.Contains("Erasing"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.ini"))) << "a tool that removes keys creates no file";
}

TEST(SettingsUpdate, LinkedSettingsFileIsReplacedAtItsTarget)
{
    TempDir dir;
    const std::string target = dir.Write("real/inst.ini", "[DB]\nType=x\n");
    std::filesystem::create_symlink(target, dir.File("inst.ini"));
    UpdateDBSection(dir.File("inst.ini"));
    // Replacing the file at the link's own path would turn the link into a regular file and leave
    // the old settings in the target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("inst.ini")));
    EXPECT_EQ(platform_test::ReadFile(target), "[DB]\n");
}

class PluginsUpdate : public ::testing::Test
{
protected:
    // Builds the chain the tool has to follow: hestor.ini names two instances, and the
    // [GateOptions] of each names its gate files. Gates a and b are given relative to the instance
    // file, c by its full path.
    PluginsUpdate()
    {
        m_server = m_dir.Write("hestor.ini", "[Instances]\n7001=i1.ini\n7002=i2.ini\n");
        m_dir.Write("i1.ini", "[GateOptions]\nA=gates/a.ini\nB=gates/b.ini\n");
        m_dir.Write("i2.ini", "[GateOptions]\nC=" + m_dir.File("gates/c.ini") + "\n");
        Gate("a.ini", "ClearingGate");
        Gate("b.ini", "LimitsLoaderGate");
        Gate("c.ini", "clearinggate");
    }

    // Writes a gate file with a Type key to be removed. Calling it again for the same name undoes
    // an earlier cleaning.
    void Gate(const std::string& name, const std::string& type)
    {
        m_dir.Write("gates/" + name, "[General]\nModuleType=" + type + "\n[DB]\nType=t\nServer=s\n");
    }
    // Searches the whole file, so ModuleType counts as well: "ModuleType=ClearingGate" contains
    // "Type=C" and does no harm, but a module type starting with a small t would make the gate
    // look uncleaned forever.
    bool Cleaned(const std::string& name) const
    {
        return platform_test::ReadFile(m_dir.File("gates/" + name)).find("Type=t") == std::string::npos;
    }

    TempDir m_dir;
    std::string m_server;
};

TEST_F(PluginsUpdate, KnownNamesSelectTheirGatesByExactModuleType)
{
    LogCapture log(0);
    // One unknown name and one name given twice in different letter case: the log below must show
    // each known name once, in lower case.
    const auto names = Args({"ClearingGate", "nonsense", "clearinggate", "limits"});
    UpdatePluginsSettings(static_cast<int>(names.size()), names.data(), m_server);
    EXPECT_TRUE(log.Contains("Update plugins settings mode activated."));
    EXPECT_TRUE(log.Contains("Plugins settings will be updated: clearinggate, limits."));
    EXPECT_TRUE(Cleaned("a.ini"));
    // The name "limits" stands for the module type LimitsLoaderGate, so names and module types are
    // not simply the same word.
    EXPECT_TRUE(Cleaned("b.ini"));
    // Letter case is ignored in the names on the command line, but not in the ModuleType of the
    // gate file.
    EXPECT_FALSE(Cleaned("c.ini")) << "its ModuleType differs in letter case";
    EXPECT_FALSE(log.Contains("Processing file " + m_dir.File("gates/c.ini")));
}

TEST_F(PluginsUpdate, AllInAnyCaseSelectsEveryGateWhereverItStands)
{
    // The word is tried alone, last and first, beside known and unknown names, which it overrides.
    for (const auto& names : {Args({"All"}), Args({"limits", "ALL"}), Args({"all", "limits", "nonsense"})})
    {
        // The previous round has removed the Type keys, so the gates are written anew; without
        // this the later rounds would pass without any work done.
        Gate("a.ini", "ClearingGate");
        Gate("b.ini", "LimitsLoaderGate");
        Gate("c.ini", "clearinggate");
        LogCapture log(0);
        UpdatePluginsSettings(static_cast<int>(names.size()), names.data(), m_server);
        EXPECT_TRUE(log.Contains("All plugins settings will be updated."));
        // Capital P and colon set this message apart from the one for all plugins.
        EXPECT_FALSE(log.Contains("Plugins settings will be updated:"));
        EXPECT_TRUE(Cleaned("a.ini") && Cleaned("b.ini") && Cleaned("c.ini"));
    }
}

TEST_F(PluginsUpdate, WithoutAKnownNameOnlyTheHelpIsLogged)
{
    // No names at all, and names of which none is known, must end the same way.
    for (const auto& names : {Args({}), Args({"nonsense", "gates"})})
    {
        LogCapture log(0);
        UpdatePluginsSettings(static_cast<int>(names.size()), names.data(), m_server);
        EXPECT_TRUE(log.Contains("Specify a list of plugins separated by space."));
        const std::string help = "Possible plugins are: accounts backofficegate clearinggate currencygate "
                                 "depositorygate derivativesgate limits marketdatagate newsgate orderroutergate "
                                 "reportinggate riskcontrolgate settlementgate";
        // The line end right after the last name proves that the list stops there; either kind of
        // line end will do.
        EXPECT_TRUE(log.Contains(help + "\r\n") || log.Contains(help + "\n")) << log.Text();
        EXPECT_TRUE(log.Contains("Specify 'ALL' - to update settings for all plugins"));
        EXPECT_FALSE(log.Contains("Processing file"));
    }
    // Checked after both rounds, as no gate is rewritten in between: one wrongly cleaned gate in
    // either round would fail here.
    EXPECT_FALSE(Cleaned("a.ini") || Cleaned("b.ini") || Cleaned("c.ini"));
}
