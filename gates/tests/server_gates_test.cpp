// The gates module over TCP: a real hestor with the main database module and
// the gates module, gate sub-modules (the stand-in of type SAMPLE in
// several builds) in the program folder's modules/gates/, gate instances in
// the instance's [GateOptions], and a client that sends commands to them
// through the client connection library. Every wait is bounded.
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using namespace vanmoortest;

namespace fs = std::filesystem;

namespace
{
// "Шлюз" in UTF-8 in the settings file, and as the client gets it.
const char kNameRusUtf8[] = "\xD0\xA8\xD0\xBB\xD1\x8E\xD0\xB7";
const char kNameRus1251[] = "\xD8\xEB\xFE\xE7";

std::string Variant(const std::string& name)
{
    return std::string(GATE_VARIANT_DIR) + "/libgatebo_" + name + ".so";
}

// A gate instance's settings file.
std::string GateSettings(const std::string& type, const std::string& server, const std::string& base,
                         const std::string& user)
{
    std::string text = "[General]\n";
    if (!type.empty())
        text += "ModuleType=" + type + "\n";
    text += "NameEng=Gate " + base + "\nNameRus=" + kNameRusUtf8 + "\n[DB]\nServer=" + server + "\nBase=" + base + "\n";
    if (!user.empty())
        text += "User=" + user + "\n";
    return text;
}

// The parameter: whether the two versions of SAMPLE swap their file names,
// so that the folder lists them the other way round.
class GatesServer : public ServerFixture, public ::testing::WithParamInterface<bool>
{
protected:
    GatesServer() : ServerFixture("gates")
    {
        AddUser(501, "q");
        AddLogin(501, "admin", "pw-admin");

        ServerSettings options;
        options.modules = {"libkivrun.so"};
        const bool swap = GetParam();
        options.prepare = [swap](const std::string& programFolder)
        {
            const fs::path gates = fs::path(programFolder) / "modules" / "gates";
            fs::create_directories(gates);
            fs::copy_file(Variant("v1472"), gates / (swap ? "libbosample_b.so" : "libbosample_a.so"));
            fs::copy_file(Variant("v1473"), gates / (swap ? "libbosample_a.so" : "libbosample_b.so"));
            // Newer, but not to be taken: a name too short, an export
            // missing, a file others may change.
            fs::copy_file(Variant("v1999"), gates / "libbo.so");
            fs::copy_file(Variant("noreset"), gates / "libbosample_noreset.so");
            fs::copy_file(Variant("v1999"), gates / "libbosample_shared.so");
            // Whatever the umask: only the shared copy may be changed by others.
            ::chmod(gates.c_str(), 0755);
            for (const auto& entry : fs::directory_iterator(gates))
                ::chmod(entry.path().c_str(), 0755);
            ::chmod((gates / "libbosample_shared.so").c_str(), 0775);
        };
        options.instance = "[GateOptions]\nX=" + program.Write("gate_x.ini", GateSettings("SAMPLE", "S", "B", "u")) +
                           "\nY=" + program.Write("gate_y.ini", GateSettings("SAMPLE", "S", "B", "u")) +
                           "\nZ=" + program.Write("gate_z.ini", GateSettings("SAMPLE", "s", "b", "u")) +
                           "\nF=" + program.Write("gate_f.ini", GateSettings("SAMPLE", "S3", "B3", "")) +
                           "\nG=" + program.Write("gate_g.ini", GateSettings("SAMPLE", "S3", "B3", "u")) +
                           "\nE=" + program.Write("gate_e.ini", GateSettings("", "S4", "B4", "u")) +
                           "\nU=" + program.Write("gate_u.ini", GateSettings("OTHER", "S5", "B5", "u")) + "\n";
        StartServer(options);
    }

    int number = 900;
};

TEST_P(GatesServer, BindsTheNewestSubModuleOncePerDatabaseAndRoutesCommands)
{
    // Every record has been tried once the last one has.
    ASSERT_TRUE(WaitLog("No appropriate plugin for support GATES\\U module type.")) << Logs();
    const std::string logs = Logs();
    EXPECT_NE(logs.find("Module [SAMPLE] init. Version [16.2.5.1473]"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("16.2.5.1472"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("16.2.5.1999"), std::string::npos) << "libbo.so and the shared copy stay unregistered";
    EXPECT_EQ(logs.find("16.2.5.1998"), std::string::npos) << "a library of seven exports is no sub-module";
    EXPECT_NE(logs.find("libbosample_shared.so] is skipped"), std::string::npos) << logs;

    EXPECT_NE(logs.find("INFO: Accepted [GATES\\X] module"), std::string::npos) << logs;
    EXPECT_NE(logs.find("ERROR: connection to the database [S][B] is already in use [GATES\\X]."), std::string::npos)
        << logs;
    EXPECT_NE(logs.find("ERROR: Can't connect to the same database twice through different modules. Module "
                        "[GATES\\X] and Module [GATES\\Z]."),
              std::string::npos)
        << logs;
    // A failed bind leaves its database to the next instance.
    EXPECT_NE(logs.find("ERROR: Can't init database for module GATES\\F."), std::string::npos) << logs;
    EXPECT_NE(logs.find("INFO: Accepted [GATES\\G] module"), std::string::npos) << logs;
    EXPECT_NE(logs.find("don't contain module type."), std::string::npos) << logs;

    auto client = LoggedOn("vanmoor_dispatch_client", "admin", "pw-admin");
    ASSERT_TRUE(client);

    WireReply reply = WireRequest(*client, "GATES\\X", "checkbase", ++number, alerttext::Parse("\"asked\""));
    ASSERT_TRUE(reply.arrived) << client->Transcript();
    EXPECT_EQ(reply.errorFlag, 0);
    Fields fields(reply.data);
    EXPECT_EQ(fields.Int(), 1);
    EXPECT_EQ(fields.Text(), "");
    EXPECT_EQ(fields.Int(), 1);
    EXPECT_EQ(fields.Text(), "");
    Fields names(fields.Nested());
    Fields rus(names.Nested());
    EXPECT_EQ(rus.Text(), "RUS_LOCALE_NAME");
    EXPECT_EQ(rus.Text(), kNameRus1251);
    Fields eng(names.Nested());
    EXPECT_EQ(eng.Text(), "ENG_LOCALE_NAME");
    EXPECT_EQ(eng.Text(), "Gate B");
    EXPECT_TRUE(fields.AtEnd());

    // Any other command comes back as the sub-module left it.
    reply = WireRequest(*client, "GATES\\G", "Echo", ++number, alerttext::Parse("\"text\" 42"));
    EXPECT_EQ(reply.errorFlag, 0);
    EXPECT_EQ(reply.Text(), "1: text \"text\"\n2: int 42\n");

    // An instance that was refused answers nothing.
    reply = WireRequest(*client, "GATES\\Y", "CheckBase", ++number, CAlert());
    EXPECT_EQ(reply.errorFlag, 1);
    EXPECT_TRUE(WaitLog("ERROR: No module [GATES\\Y]. Skip command.")) << Logs();
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, GatesServer, ::testing::Bool());
} // namespace
