// The bridge's two exports and the report task: a CrystalReport call copies
// its values, a worker reads and checks the data, and the report form is
// made on the calling (UI) thread, whose windows all live on that thread.
#include <dlfcn.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "Bridge.h"

namespace pelmarch
{
namespace
{

constexpr UINT kTaskReady = WM_APP + 1;
constexpr const char* kDispatcherClass = "PelmarchReportTask";

LRESULT CALLBACK DispatcherProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kTaskReady)
    {
        std::unique_ptr<ReportTask> task(reinterpret_cast<ReportTask*>(lParam));
        try
        {
            OpenReportForm(std::move(task));
        }
        catch (const std::exception& e)
        {
            std::string text = std::string("Error call 'Program.CreateForm': ") + e.what();
            MessageBoxA(nullptr, text.c_str(), "", MB_OK);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The calling thread's message-only window that the workers post to.
HWND Dispatcher()
{
    thread_local HWND dispatcher = nullptr;
    if (dispatcher != nullptr && IsWindow(dispatcher))
        return dispatcher;
    WNDCLASSA wc{};
    if (!GetClassInfoA(ThisModule(), kDispatcherClass, &wc))
    {
        wc.lpfnWndProc = DispatcherProc;
        wc.hInstance = ThisModule();
        wc.lpszClassName = kDispatcherClass;
        RegisterClassA(&wc);
    }
    dispatcher = CreateWindowExA(0, kDispatcherClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
    return dispatcher;
}

std::string CurrentFolder()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
}

} // namespace

HINSTANCE ThisModule()
{
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&ThisModule), &info);
    return reinterpret_cast<HINSTANCE>(info.dli_fbase);
}

std::string LibraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || info.dli_fname == nullptr)
        return ".";
    std::string path = info.dli_fname;
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

reportrt::IRuntime* LoadRuntime()
{
    static std::mutex lock;
    static reportrt::IRuntime* runtime = nullptr;
    std::lock_guard<std::mutex> guard(lock);
    if (runtime != nullptr)
        return runtime;
    // Only the program folder's runtime: never one from the search path.
    std::string path = LibraryFolder() + "/libreportrt.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr)
        return nullptr;
    auto open = reinterpret_cast<ReportRuntimeOpenFn>(dlsym(handle, "ReportRuntimeOpen"));
    runtime = open != nullptr ? open(reportrt::kInterfaceVersion) : nullptr;
    if (runtime == nullptr)
        dlclose(handle);
    return runtime;
}

} // namespace pelmarch

extern "C" __attribute__((visibility("default"))) BOOL CheckCrystalReport()
{
    return pelmarch::LoadRuntime() != nullptr ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) void CrystalReport(const char* xmlPath, const char* xsdPath,
                                                                     int reportType, int languageId, int subtype)
{
    using namespace pelmarch;
    try
    {
        auto task = std::make_unique<ReportTask>();
        task->xmlPath = xmlPath != nullptr ? xmlPath : "";
        task->xsdPath = xsdPath != nullptr ? xsdPath : "";
        task->type = reportType;
        task->languageId = languageId;
        task->subtype = subtype;
        task->currentFolder = CurrentFolder();
        task->programFolder = LibraryFolder();
        task->runtime = LoadRuntime();
        if (task->runtime == nullptr)
            throw std::runtime_error("the report runtime libreportrt.so cannot be loaded");
        HWND dispatcher = Dispatcher();
        if (dispatcher == nullptr)
            throw std::runtime_error("the report task window cannot be made");
        ReportTask* raw = task.get();
        std::thread worker(
            [raw, dispatcher]
            {
                std::unique_ptr<ReportTask> owned(raw);
                PrepareReport(*owned);
                if (PostMessageA(dispatcher, kTaskReady, 0, reinterpret_cast<LPARAM>(owned.get())))
                    owned.release();
            });
        task.release(); // the worker owns it now
        worker.detach();
    }
    catch (const std::exception& e)
    {
        std::string text = std::string("CLR error:") + e.what();
        MessageBoxA(nullptr, text.c_str(), "", MB_OK);
    }
}
