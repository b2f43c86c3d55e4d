// The probe program against a database: what a later handler's test sees
// when it drives the module as a client would.
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

using namespace vanmoortest;

namespace
{
struct ProbeRun
{
    // Stays -1 unless the shell exited normally, so it cannot be mistaken for an exit code.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the probe as a separate process and waits for it, so module state never carries over from
// one call to the next. Script, output and log share the given folder under fixed names; both
// output streams are read back before returning, which lets a test call this repeatedly with one
// folder.
ProbeRun Probe(const TempFolder& folder, const std::string& script, const std::string& options = "")
{
    folder.Write("script.txt", script);
    // Paths are single-quoted for the shell and must not contain a single quote themselves. The
    // options go in unquoted, so one string can hold several arguments, such as "--module" and its
    // path.
    const std::string command = std::string("'") + VANMOOR_PROBE + "' --log-dir '" + folder.Path() + "' " + options +
                                " -f '" + folder.File("script.txt") + "' > '" + folder.File("out.txt") + "' 2> '" +
                                folder.File("err.txt") + "'";
    ProbeRun run;
    const int rc = std::system(command.c_str());
    // std::system returns a wait status rather than an exit code, so the code has to be extracted
    // before it is compared with 0 or 1.
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    run.out = folder.Read("out.txt");
    run.err = folder.Read("err.txt");
    return run;
}

TEST(VanmoorProbe, DrivesTheModuleAndPrintsItsReplies)
{
    TempFolder folder;
    ModuleDatabase database(folder);
    database.Exec("INSERT INTO dbo.USERS (USER_ID, MODE, DISABLED) VALUES (5, 'q', 'n')");
    const std::string instance = database.WriteInstance("instance.ini", "[MivoOptions]\nTitle=Main\n");
    const std::string server = folder.Write("hestor.ini", "[General]\n");
    // The order of the script is part of the test. GetTable is sent before initdb, so port 7001 is
    // still unknown and an error reply is expected; the later requests on the same port need
    // initdb to have succeeded.
    const ProbeRun run = Probe(folder, "moduleinit\n"
                                       "execute2 7001 5 \"127.0.0.1\" \"GetTable\" [\"TABLENAME\" \"MARKETS\"]\n"
                                       "initdb 7001 \"" +
                                           instance + "\" \"" + server +
                                           "\"\n"
                                           "# a comment line\n"
                                           "execute2 7001 5 \"127.0.0.1\" \"Nope\"\n"
                                           "execute2 7001 5 \"127.0.0.1\" \"GetOptions\" \"MivoOptions\"\n"
                                           "execute 7001 5 \"127.0.0.1\" \"CheckBase\"\n"
                                           "reset 7001 5 \"127.0.0.1\"\n"
                                           "moduleuninit\n");
    // Refused requests do not fail the probe: two Execute2 calls in this script answer 0, and the
    // exit status is still 0.
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const char* expected[] = {
        "ModuleInit = 1 key=\"MIVO\" flag=0\n",
        "Execute2 = 0\nreply: 4 fields\n  1: text \"GetTable\"\n  2: text \"\"\n  3: int 8\n"
        "  4: text \"Unknown connection port\"\nchanges: 0\n",
        "InitDB = 1\n",
        "Execute2 = 0\nreply: 4 fields\n  1: text \"Nope\"\n  2: text \"\"\n  3: int 8\n"
        "  4: text \"\\xCD\\xE5\\xE8\\xE7\\xE2\\xE5\\xF1\\xF2\\xED\\xFB\\xE9 \\xF2\\xE8\\xEF "
        "\\xE7\\xE0\\xEF\\xF0\\xEE\\xF1\\xE0\"\n",
        "Execute2 = 1\nreply: 2 fields\n  1: text \"MivoOptions\"\n  2: alert [10]\n",
        "      1: text \"Title\"\n      2: text \"Main\"\n",
        "      1: text \"Admin\"\n      2: text \"1\"\n",
        "Execute = 1\nreply: 4 fields\n  1: int 1\n  2: text \"\"\n  3: int 1\n  4: text \"\"\n",
        "Reset = 1\n",
        "ModuleUnInit = 1\n",
    };
    // Each search starts where the previous part was found, which checks order but allows other
    // output between the parts. It resumes at the start of that match, so a part listed twice
    // needs a different one in between to prove a second occurrence.
    std::size_t last = 0;
    for (const char* part : expected)
    {
        const std::size_t at = run.out.find(part, last);
        // An assertion that ends the test is needed here: with npos as the next starting point,
        // every later part would be reported missing too.
        ASSERT_NE(at, std::string::npos) << part << "\n---\n" << run.out;
        last = at;
    }
    // The log lands in the test's folder because Probe passes that folder as --log-dir.
    const std::string log = folder.Read("events.log");
    EXPECT_NE(log.find("Loaded 1 users in index"), std::string::npos) << log;
    EXPECT_NE(log.find(" - DB_VERSION=16.0"), std::string::npos) << log;

    // The windows-1251 texts shown for reading.
    const ProbeRun shown = Probe(folder,
                                 "initdb 7001 \"" + instance + "\" \"" + server +
                                     "\"\n"
                                     "execute2 7001 5 \"127.0.0.1\" \"Nope\"\n",
                                 "--utf8");
    EXPECT_EQ(shown.status, 0) << shown.err;
    // The same "Nope" request as in the first run, whose non-ASCII bytes were printed as \x
    // escapes; with --utf8 the text is expected to be readable.
    EXPECT_NE(shown.out.find("  4: text \"Неизвестный тип запроса\"\n"), std::string::npos) << shown.out;
}

TEST(VanmoorProbe, DrivesTheLogOnHooks)
{
    TempFolder folder;
    ModuleDatabase database(folder);
    database.Exec("INSERT INTO dbo.PERSON (PERSON_ID) VALUES (5), (6)");
    database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED) VALUES (5, 5, 'q', 'n'), "
                  "(6, 6, '', 'n')");
    // The login name belongs to user 5, hence user=5 in the expected reply. "x|PW" is expected to
    // match the stored 'pw', while "wrong" gives 0 and user=-1.
    database.Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD) VALUES "
                  "(5, 1, 'admin', 'pw')");
    // The key belongs to 6, not to the login's user 5, so the expected user=6 shows that the owner
    // was found through the key id.
    database.Exec("INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_BITS, RSA_KEY) VALUES "
                  "(6, '00112233AABBCCDD', 256, 'AB01')");
    const std::string instance = database.WriteInstance("instance.ini");
    const std::string server = folder.Write("hestor.ini", "[General]\n");
    // The block is set only after a login has succeeded. The last checklogin comes after setblock
    // and is expected to give 0 and user=-1 although the name is the same; moving it before
    // setblock would change what it tests.
    const ProbeRun run = Probe(folder, "initdb 7001 \"" + instance + "\" \"" + server +
                                           "\"\n"
                                           "checklogin 7001 6 \"admin\" \"x|PW\"\n"
                                           "checklogin 7001 6 \"admin\" \"wrong\"\n"
                                           "keydata 7001 \"00112233AABBCCDD\"\n"
                                           "keydata 7001 \"FFFFFFFFFFFFFFFF\"\n"
                                           "whoisit 7001 5\n"
                                           "setblock 7001 5 600\n"
                                           "blockstatus 7001 5\n"
                                           "checklogin 7001 6 \"admin\" \"pw\"\n"
                                           "twofactor 7001 6\n"
                                           "auditstate 7001\n");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const char* expected[] = {
        "mivo_CheckUserLoginInfo = 1 user=5\n",
        "mivo_CheckUserLoginInfo = 0 user=-1\n",
        "RSA_KeyData = 1 id=1 user=6 keyid=\"00112233AABBCCDD\" secret=\"n\" bits=256 key=\"AB01\" "
        "disabled=\"n\"\n",
        "RSA_KeyData = 0\n",
        "WhoIsIt = 1\n",
        "mivo_SetUserBlockStatus done\n",
        "mivo_CheckUserBlockStatus = 0\nreply: 1 fields\n  1: int 1\n",
        "mivo_CheckUserLoginInfo = 0 user=-1\n",
        "mivo_GetUser2FASettings = 1\nreply: 1 fields\n  1: int 0\n",
        "audit_State = 1\n",
    };
    // The failed login reply appears twice in the list, and the parts between the two move the
    // search past the first one, so two separate refusals are required.
    std::size_t last = 0;
    for (const char* part : expected)
    {
        const std::size_t at = run.out.find(part, last);
        ASSERT_NE(at, std::string::npos) << part << "\n---\n" << run.out;
        last = at;
    }
}

TEST(VanmoorProbe, RefusesBadScriptsAndModulesItCannotLoad)
{
    TempFolder folder;
    ProbeRun run = Probe(folder, "execute2 7001 5 \"127.0.0.1\" \"GetTable\" [\"TABLENAME\"\n");
    // Unlike a request that the module refuses, a script error or a module that cannot be loaded
    // ends the probe with status 1.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("script error: missing ]"), std::string::npos) << run.err;
    run = Probe(folder, "frobnicate\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("unknown command: frobnicate"), std::string::npos) << run.err;
    // A number beyond an int is a script error too, and ends the script.
    run = Probe(folder, "whoisit 99999999999 5\necho after\n");
    // 99999999999 is above 2147483647, the largest 32-bit int, and has to be rejected rather than
    // cut down to some other port.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("script error: not a number: port"), std::string::npos) << run.err;
    // Proves that the script stopped at the error: the echo on the next line must leave nothing in
    // the output.
    EXPECT_EQ(run.out.find("after"), std::string::npos) << run.out;
    run = Probe(folder, "moduleinit\n", "--module /nonexistent/libvanmoor.so");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot load the module"), std::string::npos) << run.err;
}

TEST(VanmoorProbe, AlertTextRoundTrip)
{
    const CAlert alert = alerttext::Parse(R"("a\"b\\\x01" 7, -3 true byte:200 short:-2 uint:4000000000 i64:-9
                                           bin:00FF [["x" [false]] []] double:1.5)");
    // Format lists the stored types, not the input syntax: true and false become short 1 and 0,
    // and uint:4000000000 shows as a signed int, 4000000000 - 4294967296 = -294967296. Numbering
    // restarts at 1 inside each nested alert, and an empty one prints as [0].
    EXPECT_EQ(alerttext::Format(alert),
              "1: text \"a\\\"b\\\\\\x01\"\n2: int 7\n3: int -3\n4: short 1\n5: byte 200\n6: short -2\n"
              "7: int -294967296\n8: i64 -9\n9: binary 00FF\n10: alert [2]\n  1: alert [2]\n    1: text \"x\"\n"
              "    2: alert [1]\n      1: short 0\n  2: alert [0]\n11: double 1.500000\n");
    // Four kinds of malformed text have to throw: an unclosed string, a closing bracket without an
    // opening one, a bare word and the unknown escape \q.
    EXPECT_THROW(alerttext::Parse("\"open"), std::invalid_argument);
    EXPECT_THROW(alerttext::Parse("]"), std::invalid_argument);
    EXPECT_THROW(alerttext::Parse("word"), std::invalid_argument);
    EXPECT_THROW(alerttext::Parse("\"\\q\""), std::invalid_argument);
}
} // namespace
