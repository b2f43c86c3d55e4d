// Opening a file or an address with the system's program: xdg-open, started
// directly with the path as its one argument (no shell ever sees the
// path), or the launcher a test installed.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "shellapi.h"
#include "shlobj.h"
#include "win32ui/SystemState.h"

extern char** environ;

namespace
{

constexpr std::intptr_t kStarted = 42;

std::mutex g_launcherMutex;
win32ui::ShellLauncher g_launcher;

// "https://...", "mailto:...": a scheme of two or more letters, digits,
// '+', '-' or '.', beginning with a letter, then ':'.
bool IsAddress(const std::string& s)
{
    std::size_t colon = s.find(':');
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(s[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i)
    {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

bool Spawn(const std::string& target)
{
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener runs on its own; its end is collected so it leaves no
    // zombie behind.
    std::thread(
        [pid]
        {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
    return true;
}

HINSTANCE Answer(std::intptr_t code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

} // namespace

namespace win32ui
{

void SetShellLauncher(ShellLauncher launcher)
{
    std::lock_guard lock(g_launcherMutex);
    g_launcher = std::move(launcher);
}

} // namespace win32ui

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR directory, int)
{
    std::string v = verb ? verb : "";
    for (char& c : v)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v.empty())
        v = "open";
    if (!file || !*file)
        return Answer(SE_ERR_FNF);
    if (v != "open" && v != "explore")
        return Answer(SE_ERR_NOASSOC);
    std::string target = file;
    if (!IsAddress(target))
    {
        if (target[0] != '/' && directory && *directory)
            target = std::string(directory) + "/" + target;
        if (::access(target.c_str(), F_OK) != 0)
            return Answer(SE_ERR_FNF);
        // A path that would read as an option of the opener is made a
        // plain relative path.
        if (target[0] == '-')
            target = "./" + target;
    }
    win32ui::ShellLauncher launcher;
    {
        std::lock_guard lock(g_launcherMutex);
        launcher = g_launcher;
    }
    bool started = launcher ? launcher(v, target) : Spawn(target);
    return Answer(started ? kStarted : SE_ERR_NOASSOC);
}

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info)
{
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOA))
        return FALSE;
    std::string file = info->lpFile ? info->lpFile : "";
    if ((info->fMask & SEE_MASK_IDLIST) && file.empty() && info->lpIDList)
    {
        char path[MAX_PATH];
        if (SHGetPathFromIDListA(static_cast<PCIDLIST_ABSOLUTE>(info->lpIDList), path))
            file = path;
    }
    HINSTANCE result =
        ShellExecuteA(info->hwnd, info->lpVerb, file.c_str(), info->lpParameters, info->lpDirectory, info->nShow);
    info->hInstApp = result;
    info->hProcess = nullptr;
    return reinterpret_cast<std::intptr_t>(result) > 32 ? TRUE : FALSE;
}
