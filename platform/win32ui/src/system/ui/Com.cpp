// COM start-up as a count per thread, and the task allocator's free.
#include <cstdlib>

#include "objbase.h"

namespace
{

struct Apartment
{
    int count = 0;
    DWORD model = 0;
};

thread_local Apartment t_apartment;

} // namespace

HRESULT CoInitializeEx(LPVOID, DWORD flags)
{
    DWORD model = flags & COINIT_APARTMENTTHREADED;
    Apartment& a = t_apartment;
    if (a.count > 0 && a.model != model)
        return RPC_E_CHANGED_MODE;
    a.model = model;
    return a.count++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved)
{
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize()
{
    Apartment& a = t_apartment;
    if (a.count > 0)
        --a.count;
}

void CoTaskMemFree(LPVOID block)
{
    // The shell's item lists come from the C heap.
    std::free(block);
}
