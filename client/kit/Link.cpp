#include "kit/Link.h"

#include "Alert.h"

#include <dlfcn.h>

namespace korrin::link
{
namespace
{
void* Entry(const char* name)
{
    // The library the program loaded first, then whatever the process has.
    static void* library = dlopen("libparlink.so", RTLD_LAZY | RTLD_NOLOAD);
    if (library != nullptr)
        if (void* entry = dlsym(library, name))
            return entry;
    return dlsym(RTLD_DEFAULT, name);
}

template <class Function>
Function Bind(const char* name)
{
    return reinterpret_cast<Function>(Entry(name));
}
} // namespace

bool SendRecv(const CAlert& request, std::int32_t timeout, void** reply, std::int32_t* replySize)
{
    using Call = int (*)(const void*, std::int32_t, void**, std::int32_t*, std::int32_t);
    auto call = Bind<Call>("MA_SendRecv");
    if (call == nullptr)
        return false;
    *reply = nullptr;
    *replySize = 0;
    return call(request.get_data(), static_cast<std::int32_t>(request.get_size()), reply, replySize, timeout) != 0 &&
           *reply != nullptr;
}

void FreeReply(void* reply)
{
    using Call = int (*)(void*);
    if (reply == nullptr)
        return;
    if (auto call = Bind<Call>("MA_FreeRdata"))
        call(reply);
}

bool SendAlert(const CAlert& request)
{
    using Call = int (*)(const void*, std::int32_t);
    auto call = Bind<Call>("MA_SendAlert");
    return call != nullptr && call(request.get_data(), static_cast<std::int32_t>(request.get_size())) != 0;
}

void SetWaitCallback(void* argument, WaitCallback callback)
{
    using Call = std::intptr_t (*)(void*, WaitCallback);
    if (auto call = Bind<Call>("G_SetCallbackAddr"))
        call(argument, callback);
}
std::string LastError()
{
    using Call = const char* (*)();
    auto call = Bind<Call>("MA_GetError");
    const char* text = call != nullptr ? call() : nullptr;
    return text != nullptr ? text : "";
}
} // namespace korrin::link
