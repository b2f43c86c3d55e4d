// Tests with other processes: a second client of the same user, and a
// server that is killed while requests wait for it.
#include "ParlinkTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

extern char** environ;

using namespace parlink_test;

namespace
{

// A child process with its standard output and input piped to the test.
class Child
{
public:
    explicit Child(const std::vector<std::string>& args)
    {
        int out[2];
        int in[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        int rc = posix_spawn(&m_pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        m_in = in[1];
        m_out = fdopen(out[0], "r");
        if (rc != 0)
            throw std::runtime_error("cannot start " + args[0]);
    }
    ~Child()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            Wait();
        }
        if (m_out != nullptr)
            fclose(m_out);
        if (m_in >= 0)
            close(m_in);
    }

    // The next line of its output without the line feed; empty at the end.
    std::string ReadLine()
    {
        char line[4096];
        if (std::fgets(line, sizeof line, m_out) == nullptr)
            return std::string();
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    // Lines until one equals the text (true) or the output ends (false).
    bool ReadUntil(const std::string& wanted)
    {
        for (std::string line = ReadLine(); !line.empty(); line = ReadLine())
            if (line == wanted)
                return true;
        return false;
    }
    void Kill()
    {
        kill(m_pid, SIGKILL);
        Wait();
    }
    int Wait()
    {
        int status = 0;
        if (m_pid > 0)
            waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    int m_in = -1;
};

struct AlwaysWait
{
    static bool Callback(void*, bool) { return true; }
};

} // namespace

TEST_F(ParlinkTest, SecondConnectionOfTheSameUserIsRefused)
{
    StartServer();
    std::string settings = WriteSettings("OpenSSL_Provider");
    ASSERT_EQ(Init(settings), 1);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();

    std::string program = TestProgramFolder() + "/parlink_connect_once";
    std::string port = std::to_string(m_server->Port());
    Child second({program, settings, "127.0.0.1", port, "alice", "client-pass-1"});
    std::vector<std::string> lines;
    for (std::string line = second.ReadLine(); !line.empty(); line = second.ReadLine())
        lines.push_back(line);
    EXPECT_EQ(second.Wait(), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "result=0");
    EXPECT_EQ(lines.back(), "error=Connection is not established");
    // The refusal's reason reached the status callback; "established" never
    // did.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "status=2"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "status=1"), lines.end());

    // The first connection stays and works; another user gets in.
    EXPECT_EQ(Call("Echo", 31).number, 31);
    Child other({program, settings, "127.0.0.1", port, "bob", "bob-pass"});
    EXPECT_EQ(other.ReadLine(), "result=1");
    EXPECT_EQ(other.Wait(), 1);
}

TEST_F(ParlinkTest, KillingTheServerMidRequestEndsEveryWaitAndConnectWorksAgain)
{
    TestServerOptions options = ServerOptions(); // writes the server's settings file
    std::string serverProgram = TestProgramFolder() + "/parlink_test_server";
    std::vector<std::string> args{serverProgram,       "--settings", options.settingsPath,    "--key-password",
                                  options.keyPassword, "--user",     "alice:client-pass-1:42"};
    auto server = std::make_unique<Child>(args);
    std::string portLine = server->ReadLine();
    ASSERT_EQ(portLine.rfind("PORT ", 0), 0u) << portLine;
    std::string port = portLine.substr(5);

    ASSERT_EQ(Init(WriteSettings("OpenSSL_Provider"), 1033, static_cast<std::uint16_t>(std::stoi(port))), 1);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();

    // Waits that only a reply or the end of the connection can end.
    G_SetCallbackAddr(nullptr, &AlwaysWait::Callback);
    constexpr int kWaiters = 8;
    std::atomic<int> failed{0};
    BoundedThreads waiters;
    for (int i = 0; i < kWaiters; ++i)
        waiters.Start(
            [&, i]
            {
                if (Call("Hold", 6000 + i, 1000).number == -1)
                    ++failed;
            });
    ASSERT_TRUE(server->ReadUntil("HELD " + std::to_string(kWaiters)));
    server->Kill();
    waiters.Join();
    EXPECT_EQ(failed.load(), kWaiters);
    EXPECT_TRUE(Recorder::Instance().WaitForStatus(0));
    EXPECT_STREQ(MA_GetError(), "Connection is not established");
    EXPECT_EQ(Call("Echo", 6100).number, -1);

    // The server comes back on its port; the same object connects again.
    args.push_back("--port");
    args.push_back(port);
    server = std::make_unique<Child>(args);
    ASSERT_EQ(server->ReadLine(), "PORT " + port);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    EXPECT_EQ(Call("Echo", 6101).number, 6101);
}
