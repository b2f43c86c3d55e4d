// The passwords the server looks up in the password store when it starts
// (the mail account's and each instance's [connect] password), on real
// server processes with the store beside them: which entries it asks for,
// and that a failing store ends the process with exit code 1 without a
// secret in any output.

#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

using namespace hestor_test;

namespace
{

// Longer than any password the server takes from the store: a lookup that
// reaches an entry with it fails.
const std::string kOversized = "Oversized-" + std::string(1100, 'Q');

std::string Settings(const std::string& instances, const std::string& extra = std::string())
{
    return "[General]\nDebugLevel=250\n" + extra + "[Instances]\n" + instances;
}

std::string Instance()
{
    return "[connect]\nName=Main\ncheck_tmo=30\nPassword=\n";
}

std::string BoundText(const ProgramFolder& folder, const std::string& instance, int port)
{
    return "test module MIVO: InitDB [" + instance + "] [" + folder.Path() + "/hestor.ini] " + std::to_string(port) +
           " -> 1";
}

void ExpectNoSecret(const std::string& all, const std::vector<std::string>& secrets)
{
    for (const auto& secret : secrets)
        EXPECT_EQ(all.find(secret), std::string::npos) << "a secret was shown: " << secret;
}

} // namespace

TEST(HestorPasswords, TheServerStartsWithTheStoresEntriesOrWithoutAny)
{
    const struct
    {
        const char* name;
        bool entries;
    } cases[] = {{"entries for both passwords", true}, {"no entry at all", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        const int port = FreePort();
        folder.Write("hestor.ini", Settings(std::to_string(port) + "=instance.ini\n",
                                            "[mail]\nServer=mail.example\nPort=25\nUser=robot\n"));
        folder.Write("instance.ini", Instance());
        if (c.entries)
            // The fallback entry cannot be handed out: the server starts only
            // when it finds the two named entries, each bound to its own
            // settings file.
            folder.WriteStoreEntries("hestor\tconnect.Password\t" + folder.Path() + "/instance.ini\tconnect-pw-4711\n" +
                                     "hestor\tmail.Password\t" + folder.Path() + "/hestor.ini\tmail-pw-0815\n" +
                                     "MivoAdministrator\tPassword\t*\t" + kOversized + "\n");

        ServerProcess::Options options;
        options.args = {"-debug"};
        ServerProcess process(folder, options);
        ASSERT_TRUE(process.WaitForText(BoundText(folder, "instance.ini", port))) << process.AllText();
        process.Signal(SIGTERM);
        EXPECT_EQ(process.WaitExit(), 0) << process.AllText();
        const std::string all = process.AllText();
        EXPECT_EQ(all.find("PasswordsStorage error"), std::string::npos) << all;
        EXPECT_EQ(all.find("Could not get value of setting"), std::string::npos) << all;
        ExpectNoSecret(all, {"connect-pw-4711", "mail-pw-0815", kOversized.substr(0, 20)});
    }
}

TEST(HestorPasswords, AStoreThatFailsEndsTheServerWithExitCode1)
{
    // Every case fails already at the mail password, before any instance.
    const std::string secret = "never-shown-9931";
    const struct
    {
        const char* name;
        // Prepares the folder; the answer is the environment's entries file
        // ("" for none).
        std::function<std::string(const ProgramFolder&)> prepare;
        const char* storeText; // the start of the store's error text
    } cases[] = {
        {"no entries file named", [](const ProgramFolder&) { return std::string(); }, ""},
        {"entries file readable by others",
         [&](const ProgramFolder& folder)
         {
             folder.WriteStoreEntries("hestor\tmail.Password\t*\t" + secret + "\n");
             ::chmod(folder.StoreEntriesFile().c_str(), 0644);
             return folder.StoreEntriesFile();
         },
         ""},
        {"malformed entries file",
         [&](const ProgramFolder& folder)
         {
             folder.WriteStoreEntries("hestor mail.Password " + secret + "\n");
             return folder.StoreEntriesFile();
         },
         ""},
        {"the mail password does not fit",
         [](const ProgramFolder& folder)
         {
             // Asked after the program's own entry, which the store lacks.
             folder.WriteStoreEntries("MivoAdministrator\tPassword\t" + folder.Path() + "/hestor.ini\t" + kOversized +
                                      "\n");
             return folder.StoreEntriesFile();
         },
         "the password of entry \"Password\" of \"MivoAdministrator\" does not fit the caller's buffer"},
        {"no store library",
         [](const ProgramFolder& folder)
         {
             std::filesystem::remove(folder.Path() + "/libkevra.so.3");
             return folder.StoreEntriesFile();
         },
         "password store cannot be loaded: "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        const int port = FreePort();
        folder.Write("hestor.ini", Settings(std::to_string(port) + "=instance.ini\n"));
        folder.Write("instance.ini", Instance());
        ServerProcess::Options options;
        options.args = {"-debug"};
        options.env = {{"KEVRA_ENTRIES_FILE", c.prepare(folder)}};
        ServerProcess process(folder, options);
        EXPECT_EQ(process.WaitExit(), 1) << process.AllText();
        const std::string all = process.AllText();
        EXPECT_NE(all.find(std::string("PasswordsStorage error [") + c.storeText), std::string::npos) << all;
        // The store's own error is named too.
        EXPECT_NE(all.find("Could not get value of setting [mail"), std::string::npos) << all;
        // Stopped before any instance, with the modules uninitialised.
        EXPECT_EQ(all.find("Initialize server"), std::string::npos) << all;
        EXPECT_EQ(all.find("test module MIVO: InitDB"), std::string::npos) << all;
        EXPECT_NE(all.find("test module MIVO: ModuleUnInit"), std::string::npos) << all;
        EXPECT_EQ(all.find("No active instances"), std::string::npos) << all;
        ExpectNoSecret(all, {secret, kOversized.substr(0, 20)});
    }
}

TEST(HestorPasswords, AFailedInstanceLookupStopsTheServerAfterEarlierInstances)
{
    ProgramFolder folder;
    int first = 0;
    int second = 0;
    std::string all;
    int exitCode = -1;
    // A port taken by another test between the probe and the server's bind
    // spoils the run: it is repeated with fresh ports.
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        first = FreePort();
        second = FreePort();
        while (second == first)
            second = FreePort();
        folder.Write("hestor.ini",
                     Settings(std::to_string(first) + "=first.ini\n" + std::to_string(second) + "=second.ini\n"));
        folder.Write("first.ini", Instance());
        folder.Write("second.ini", Instance());
        // Only the second instance's lookup reaches the entry that cannot be
        // handed out; the mail and the first instance have none.
        folder.WriteStoreEntries("MivoAdministrator\tPassword\t" + folder.Path() + "/second.ini\t" + kOversized + "\n");

        ServerProcess::Options options;
        options.args = {"-debug"};
        ServerProcess process(folder, options);
        exitCode = process.WaitExit();
        all = process.AllText();
        if (!PortWasTaken(all))
            break;
        folder.ClearLogs();
    }
    EXPECT_EQ(exitCode, 1) << all;
    const auto bound = all.find(BoundText(folder, "first.ini", first));
    const auto failed = all.find("PasswordsStorage error [the password of entry \"Password\" of "
                                 "\"MivoAdministrator\" does not fit the caller's buffer]");
    const auto uninit = all.find("test module MIVO: ModuleUnInit");
    ASSERT_NE(bound, std::string::npos) << all;
    ASSERT_NE(failed, std::string::npos) << all;
    ASSERT_NE(uninit, std::string::npos) << all;
    EXPECT_LT(bound, failed);
    EXPECT_LT(failed, uninit);
    EXPECT_NE(all.find("Could not get value of setting [connect.Password] from kevra <ec=6>"), std::string::npos)
        << all;
    // The second instance got no listener and no binding.
    EXPECT_EQ(all.find("port=[" + std::to_string(second) + "]"), std::string::npos) << all;
    EXPECT_EQ(all.find("second.ini] [" + folder.Path()), std::string::npos) << all;
    EXPECT_EQ(all.find("No active instances"), std::string::npos) << all;
    ExpectNoSecret(all, {kOversized.substr(0, 20)});
}
