#include "kerbo/ControlLibrary.h"

#include "kerbo/Dll.h"
#include "kerbo/EventSink.h"
#include "kerbo/FileSystem.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace kerbo
{

namespace
{

std::atomic<SendInfoFunction> g_sendInfo{nullptr};

struct Binding
{
    std::mutex lock;
    std::string path; // chosen by BindControlLibrary; empty: beside the program
    std::unique_ptr<Dll> dll;

    ~Binding()
    {
        // No notice may reach a library that is going away.
        g_sendInfo.store(nullptr);
    }
};

Binding& TheBinding()
{
    static Binding binding;
    return binding;
}

// Binds at load time, before any call of the library can want a notice.
struct BindAtLoad
{
    BindAtLoad() { BindControlLibrary(ControlLibraryPath()); }
} g_bindAtLoad;

} // namespace

std::string ControlLibraryPath()
{
    Binding& binding = TheBinding();
    {
        std::lock_guard<std::mutex> guard(binding.lock);
        if (!binding.path.empty())
            return binding.path;
    }
    const std::string folder = GetProgramFolder();
    if (folder.empty())
        return {};
    return folder + (folder.back() == '/' ? "" : "/") + kControlLibraryFile;
}

bool BindControlLibrary(const std::string& path)
{
    Binding& binding = TheBinding();
    SendInfoFunction function = nullptr;
    {
        std::lock_guard<std::mutex> guard(binding.lock);
        g_sendInfo.store(nullptr);
        binding.path = path;
        auto dll = std::make_unique<Dll>(path, nullptr);
        if (dll->IsLoaded())
        {
            try
            {
                function = reinterpret_cast<SendInfoFunction>(dll->GetFunction("SendInfo"));
            }
            catch (const Dll::Error&)
            {
                function = nullptr;
            }
        }
        binding.dll = std::move(dll); // the one held before is closed here
        g_sendInfo.store(function);
    }
    if (!function)
        kerbo::events::Error("ravek Can't load rv_vornik_SendInfo function");
    return function != nullptr;
}

SendInfoFunction BoundSendInfo()
{
    return g_sendInfo.load();
}

} // namespace kerbo
