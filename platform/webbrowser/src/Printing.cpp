// The system's printer service: the user's default destination from the
// print system's own settings, jobs drawn by the page renderer and handed
// to `lp`, or kept as PDF files when there is no printer.
#include "webbrowser/Printing.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "PageText.h"

extern char** environ;

namespace webbrowser
{

namespace
{

// The name becomes an argument of lp, so a leading dash, which could be read as an option, is
// refused along with blanks, control characters and slashes.
bool GoodName(const std::string& name)
{
    if (name.empty() || name.size() > 255 || name[0] == '-')
        return false;
    for (const char c : name)
        if (std::iscntrl(static_cast<unsigned char>(c)) || std::isspace(static_cast<unsigned char>(c)) || c == '/')
            return false;
    return true;
}

// The "Default name[/instance]" line of an lpoptions file.
bool DefaultOfFile(const std::string& path, std::string& name)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.rfind("Default ", 0) != 0)
            continue;
        // "Default Third/duplex sides=two" loses its first eight characters and is then cut at the
        // slash, leaving "Third". A name that GoodName refuses does not end the search; a later
        // Default line can still answer.
        std::string value = line.substr(8);
        const std::size_t end = value.find_first_of(" \t\r/");
        value = value.substr(0, end);
        if (GoodName(value))
        {
            name = value;
            return true;
        }
    }
    return false;
}

// Runs the program with its arguments (no shell) and answers its exit code,
// -1 when it could not start; wait false leaves it running.
int Run(const std::vector<std::string>& args, bool waitForExit)
{
    // The pointers refer to the strings in args, which must stay unchanged until the program has
    // been started.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    // Here 0 means only that the program started, not that it succeeded.
    if (!waitForExit)
        return 0;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A program ended by a signal has no exit code and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TempFolder()
{
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// Where a job without a printer goes: the documents folder, else home.
std::string KeptPdfPath()
{
    // Only absolute folders are taken from the environment, so the file does not land relative to
    // the current directory.
    std::string folder;
    if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d != nullptr && *d == '/')
        folder = d;
    else if (const char* h = std::getenv("HOME"); h != nullptr && *h == '/')
        folder = h;
    else
        folder = TempFolder();
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The stamp is exact to the second, so a further job within the same second gets "-1", then
    // "-2", instead of replacing the earlier file.
    for (int n = 0;; ++n)
    {
        std::string path = folder + "/printout-" + stamp + (n > 0 ? "-" + std::to_string(n) : "") + ".pdf";
        struct stat st;
        if (stat(path.c_str(), &st) != 0)
            return path;
    }
}

// Returned by reference so that SetPageRenderer can assign through it. The renderer is not owned
// here, and null means that Print fails.
IPageRenderer*& Renderer()
{
    static IPageRenderer* renderer = nullptr;
    return renderer;
}

class SystemPrintService final : public IPrintService
{
public:
    bool DefaultDestination(std::string& name) override { return ReadUserDefaultDestination(name); }

    // The page is first drawn into a temporary PDF, whatever happens to it next. A preview opens
    // it, a job without a printer keeps its bytes under a new name, and any other job sends it to
    // lp.
    HRESULT Print(const PrintJob& job) override
    {
        IPageRenderer* renderer = Renderer();
        if (renderer == nullptr)
            return E_FAIL; // nothing here can draw a page
        std::string temp = TempFolder() + "/print-XXXXXX.pdf";
        // The 4 is the length of ".pdf", which has to stay behind the random part. The call
        // creates the file, and the descriptor is closed because the renderer is given a path.
        const int fd = mkstemps(temp.data(), 4);
        if (fd < 0)
            return E_FAIL;
        ::close(fd);
        if (!renderer->RenderPdf(job, temp))
        {
            std::remove(temp.c_str());
            return E_FAIL;
        }
        // The viewer runs on after this returns and still has to read the file, so the preview
        // branch does not remove it.
        if (job.preview)
            return Run({"xdg-open", temp}, false) == 0 ? S_OK : E_FAIL;
        if (job.printer.empty())
        {
            std::ifstream in(temp, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::remove(temp.c_str());
            return WriteWhole(KeptPdfPath(), bytes) ? S_OK : E_FAIL;
        }
        // The wait matters: lp has to finish with the file before it is removed. The "--" ends the
        // options, and a refused name gives -1 without starting lp.
        const int code = GoodName(job.printer) ? Run({"lp", "-s", "-d", job.printer, "--", temp}, true) : -1;
        std::remove(temp.c_str());
        return code == 0 ? S_OK : E_FAIL;
    }
};

IPrintService*& Current()
{
    static IPrintService* current = nullptr;
    return current;
}

} // namespace

// An empty variable counts as unset, but one holding a name that GoodName refuses ends the search
// with false instead of falling through to the next source. The user's own lpoptions comes before
// the system's.
bool ReadUserDefaultDestination(std::string& name)
{
    for (const char* variable : {"LPDEST", "PRINTER"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0')
        {
            if (!GoodName(value))
                return false;
            name = value;
            return true;
        }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        if (DefaultOfFile(std::string(home) + "/.cups/lpoptions", name))
            return true;
    return DefaultOfFile("/etc/cups/lpoptions", name);
}

IPrintService* PrintService()
{
    static SystemPrintService system;
    return Current() != nullptr ? Current() : &system;
}

// The service is only borrowed and must live as long as it is set. Null brings back the built-in
// one.
void SetPrintService(IPrintService* service)
{
    Current() = service;
}

void SetPageRenderer(IPageRenderer* renderer)
{
    Renderer() = renderer;
}

} // namespace webbrowser
