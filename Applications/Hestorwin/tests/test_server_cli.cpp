// The command line of the server program: run modes, their texts and exit
// codes, the settings file and the owner check, on real processes.

#include "ServerProcess.h"

#include "ProjectVersion.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace hestor_test;

namespace
{

// Built from the project's version header, so the expected text follows a version change without
// an edit here.
const std::string kVersionLine = std::string("hestor ") + HESTOR_VERSION_TEXT;

} // namespace

TEST(HestorCommandLine, VersionIsLoggedWithoutSettingsFile)
{
    // Both prefixes, the short and the long word and several letter cases: each spelling must
    // select the same mode.
    for (const char* option : {"-v", "/V", "-version", "/VERSION", "-Version"})
    {
        SCOPED_TRACE(option);
        // A new folder for each spelling, so the check for the dump folder cannot see what an
        // earlier pass left behind.
        ProgramFolder folder;
        std::string all;
        EXPECT_EQ(RunToEnd(folder, {option}, &all), 0);
        EXPECT_NE(all.find(kVersionLine), std::string::npos) << all;
        // The version mode builds no service object: no dump folder appears.
        EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/dmp"));
    }
}

TEST(HestorCommandLine, QuestionMarkPrintsUsageAndOpensNoLog)
{
    ProgramFolder folder;
    ServerProcess::Options options;
    options.args = {"-?"};
    ServerProcess process(folder, options);
    // The exit is awaited before the console is read, so the comparison below covers all that the
    // process wrote; one extra line would fail it.
    EXPECT_EQ(process.WaitExit(), 0);
    EXPECT_EQ(process.Console(), "Usage:\n"
                                 "\n"
                                 "\thestor  -u|-update           to update settings\n"
                                 "\thestor  -p|-updateplugins    to update plugins settings\n"
                                 "\thestor  -v|-version          to print current version\n"
                                 "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/hestor.log"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/hestor.err"));
}

TEST(HestorCommandLine, UnknownOptionsAreNamed)
{
    // Whole words only: a known word with more letters is unknown too.
    const struct
    {
        const char* option;
        // The word the message must show: the argument without its first character, and no more
        // than that one. So "--version" is reported as "-version", and a lone "-" leaves an empty
        // name after the space.
        const char* named;
    } cases[] = {
        {"-install2", "install2"},
        {"/debugx", "debugx"},
        {"-", ""},
        {"--version", "-version"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        ProgramFolder folder;
        ServerProcess::Options options;
        options.args = {c.option};
        ServerProcess process(folder, options);
        EXPECT_EQ(process.WaitExit(), 0);
        EXPECT_EQ(process.Console(),
                  std::string("hestor: has unknown option ") + c.named + "\nTry: hestor -? for more information.\n");
        EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/hestor.log"));
    }
}

TEST(HestorCommandLine, MissingSettingsFileIsLoggedAndNothingRuns)
{
    ProgramFolder folder;
    std::string all;
    EXPECT_EQ(RunToEnd(folder, {"-debug"}, &all), 0);
    // The exit code is 0 here as well, so the logged text is what tells this end from a good run.
    // It must give the full path of the file looked for.
    EXPECT_NE(all.find("ERROR: no file with the settings [" + folder.Path() + "/hestor.ini]."), std::string::npos)
        << all;
    // A console run logs this line once it starts; its absence shows that the run ended before
    // that.
    EXPECT_EQ(all.find("Debugging hestor."), std::string::npos) << all;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/dmp"));
}

TEST(HestorCommandLine, InstallAndRemoveAreNotSupported)
{
    const struct
    {
        const char* option;
        const char* text;
    } cases[] = {
        {"-install", "Daemon installation not supported."},
        {"/I", "Daemon installation not supported."},
        {"-remove", "Daemon uninstallation not supported."},
        {"-r", "Daemon uninstallation not supported."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        ProgramFolder folder;
        // The instance file named here is not written: these modes must end with 0 without needing
        // it.
        folder.Write("hestor.ini", "[Instances]\n7001=instance.ini\n");
        ServerProcess::Options options;
        options.args = {c.option};
        ServerProcess process(folder, options);
        EXPECT_EQ(process.WaitExit(), 0);
        // These modes write only to the log files, never to the console.
        EXPECT_EQ(process.Console(), "");
        EXPECT_NE(folder.Logs().find(c.text), std::string::npos) << process.AllText();
        // Building the service object creates the dump folder in every mode.
        EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "/dmp"));
    }
}

TEST(HestorCommandLine, DaemonNeedsInstances)
{
    // Two ways to have no instances, a missing section and one that holds just a comment; both
    // must give the same error.
    for (const char* settings : {"[General]\nDebugLevel=1\n", "[General]\n[Instances]\n; none\n"})
    {
        SCOPED_TRACE(settings);
        ProgramFolder folder;
        folder.Write("hestor.ini", settings);
        ServerProcess::Options options;
        // A first argument without '-' or '/' is no option: daemon mode.
        options.args = {"start"};
        ServerProcess process(folder, options);
        // Daemon mode ends with 0 on empty [Instances], while console mode ends with 1
        // (ConsoleModeWithoutInstancesEndsWithExitCode1).
        EXPECT_EQ(process.WaitExit(), 0);
        EXPECT_NE(
            folder.Logs().find("ERROR: section [Instances] of the file [" + folder.Path() + "/hestor.ini] empty."),
            std::string::npos)
            << process.AllText();
        EXPECT_EQ(folder.Logs().find("Started as:"), std::string::npos);
    }
}

TEST(HestorCommandLine, RunsAsTheOwnerOfTheProgramFile)
{
    const passwd* nobody = ::getpwnam("nobody");
    // Tested before anything is created: giving a file to another account needs root, and
    // GTEST_SKIP returns from the test at once.
    if (::geteuid() != 0 || nobody == nullptr)
        GTEST_SKIP() << "needs root and the account nobody";
    ProgramFolder folder(false);
    folder.Write("hestor.ini", "[Instances]\n7001=instance.ini\n");
    // The owner of the program file decides which user the server becomes. The folder itself stays
    // with root, so the mode set next is what lets nobody create the dump folder and the logs in
    // it.
    ASSERT_EQ(::chown(folder.Program().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);

    ServerProcess::Options options;
    // This mode suits the check because it builds the service object, which makes the dump folder,
    // and then ends by itself.
    options.args = {"-install"};
    // The leak checker cannot inspect a process whose effective user changed.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Appended to the inherited options, where the later setting wins: "halt_on_error=1" becomes
    // "halt_on_error=1:detect_leaks=0". An unset variable counts as empty text, since a
    // std::string must not be built from null.
    options.env = {{"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}};
    ServerProcess process(folder, options);
    EXPECT_EQ(process.WaitExit(), 0) << process.AllText();
    const std::string all = process.AllText();
    // The dump folder was made by the switched user.
    struct stat st
    {
    };
    // Asserted, because after a failed stat the structure would still be zeroed and the owner
    // compared below would be meaningless.
    ASSERT_EQ(::stat((folder.Path() + "/dmp").c_str(), &st), 0) << all;
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
}

TEST(HestorCommandLine, RefusesWhenItCannotBecomeTheOwner)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr)
        GTEST_SKIP() << "needs root and the account nobody";
    // The program belongs to root; an unprivileged user cannot become root.
    ProgramFolder folder;
    ServerProcess::Options options;
    // Even the version mode, which needs no settings file, must be refused: the owner check comes
    // before the modes.
    options.args = {"-v"};
    options.uid = nobody->pw_uid;
    options.gid = nobody->pw_gid;
    ServerProcess process(folder, options);
    EXPECT_EQ(process.WaitExit(), 0);
    EXPECT_EQ(process.Console(), "ERROR: Service owner user is 'root', but current user is 'nobody'.\n");
    // No log file either: the refusal goes to the console before a log is opened.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/hestor.log"));
}
