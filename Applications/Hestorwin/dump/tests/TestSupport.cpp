#include "TestSupport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dumptest
{

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/dumptest-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = buf.data();
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

RunResult run(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeout_s)
{
    RunResult result;
    TempDir io;
    std::string out_path = io / "out", err_path = io / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), env.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
    {
        result.err = "spawn failed: " + std::string(strerror(rc));
        return result;
    }
    int pidfd = (int)syscall(SYS_pidfd_open, pid, 0);
    bool done = false;
    if (pidfd >= 0)
    {
        pollfd pfd{pidfd, POLLIN, 0};
        int pr;
        do
        {
            pr = poll(&pfd, 1, timeout_s * 1000);
        } while (pr < 0 && errno == EINTR);
        done = pr > 0;
        close(pidfd);
    }
    if (!done)
    {
        result.timed_out = true;
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

RunResult shell(const std::string& command, int timeout_s)
{
    return run({"/bin/sh", "-c", command}, {}, timeout_s);
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string find_tool(const std::string& name)
{
    for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin", "/usr/sbin"})
    {
        std::string p = std::string(dir) + "/" + name;
        if (access(p.c_str(), X_OK) == 0)
            return p;
    }
    return {};
}

std::map<std::string, std::string> parse_keys(const std::string& text)
{
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        auto eq = line.find('=');
        if (eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

bool CoreFile::load(const std::string& path)
{
    std::string all = read_file(path);
    bytes.assign(all.begin(), all.end());
    if (bytes.size() < sizeof eh)
        return false;
    std::memcpy(&eh, bytes.data(), sizeof eh);
    ph.clear();
    notes.clear();
    for (unsigned i = 0; i < eh.e_phnum; ++i)
    {
        size_t at = eh.e_phoff + i * sizeof(Elf64_Phdr);
        if (at + sizeof(Elf64_Phdr) > bytes.size())
            return false;
        Elf64_Phdr p;
        std::memcpy(&p, bytes.data() + at, sizeof p);
        ph.push_back(p);
    }
    for (const auto& p : ph)
    {
        if (p.p_type != PT_NOTE)
            continue;
        size_t at = p.p_offset, end = p.p_offset + p.p_filesz;
        while (at + 12 <= end && end <= bytes.size())
        {
            uint32_t head[3];
            std::memcpy(head, bytes.data() + at, 12);
            at += 12;
            size_t name_len = (head[0] + 3) & ~3u;
            size_t desc_len = (head[1] + 3) & ~3u;
            CoreNote n;
            n.name.assign(reinterpret_cast<const char*>(bytes.data() + at), head[0] ? head[0] - 1 : 0);
            at += name_len;
            n.type = head[2];
            n.desc.assign(bytes.begin() + (long)at, bytes.begin() + (long)(at + head[1]));
            at += desc_len;
            notes.push_back(std::move(n));
        }
        break;
    }
    return true;
}

std::vector<MapLine> parse_maps(const std::string& text)
{
    std::vector<MapLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        MapLine m;
        std::istringstream ls(line);
        std::string range, offset, dev, inode;
        ls >> range >> m.perms >> offset >> dev >> inode;
        std::getline(ls, m.name);
        auto first = m.name.find_first_not_of(' ');
        m.name = first == std::string::npos ? "" : m.name.substr(first);
        auto dash = range.find('-');
        m.start = std::stoull(range.substr(0, dash), nullptr, 16);
        m.end = std::stoull(range.substr(dash + 1), nullptr, 16);
        m.offset = std::stoull(offset, nullptr, 16);
        lines.push_back(m);
    }
    return lines;
}

} // namespace dumptest
