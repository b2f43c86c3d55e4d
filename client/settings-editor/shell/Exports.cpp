// The editor library's two exports, with the C calling convention the
// plug-in looks them up by. Built once per library: SCRIVEL_BUILD_LANGUAGE
// is 1049 for the Russian-text library and 1033 for the English-text one.
#include <type_traits>

#include "host/HostCallbacks.h"
#include "shell/ShowEditor.h"

#ifndef SCRIVEL_BUILD_LANGUAGE
#error "the library's build language (1049 or 1033) is not set"
#endif

extern "C"
{
    __attribute__((visibility("default"))) int DL_RegisterCallback(void* function, const char* name)
    {
        return scrivel::RegisterHostCallback(function, name);
    }

    __attribute__((visibility("default"))) int DL_ShowEditor()
    {
        return scrivel::ShowEditor(SCRIVEL_BUILD_LANGUAGE);
    }
}

// The exports are the contract's own.
static_assert(std::is_same_v<decltype(&DL_RegisterCallback), DL_RegisterCallback_Function>);
static_assert(std::is_same_v<decltype(&DL_ShowEditor), DL_ShowEditor_Function>);
