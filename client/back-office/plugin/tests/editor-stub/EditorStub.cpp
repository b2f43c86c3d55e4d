// Stands in for the dealer-library settings editor in the plug-in's tests:
// it exports the editor's two entry points, keeps every callback registered
// with it in the order of registration, and lets the test decide what
// "showing the editor" does. Built twice: the second build lacks
// DL_ShowEditor, as a broken editor would.
#include "velcore/plugin/DLEditorInterface.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<std::string, void*>>& Registered()
{
    static std::vector<std::pair<std::string, void*>> registered;
    return registered;
}

int (*g_scenario)(void*) = nullptr;
void* g_context = nullptr;
int g_shown = 0;
} // namespace

extern "C"
{
    __attribute__((visibility("default"))) int DL_RegisterCallback(void* function, const char* name)
    {
        Registered().emplace_back(name != nullptr ? name : "", function);
        return -1;
    }

#ifndef EDITOR_STUB_WITHOUT_SHOW
    __attribute__((visibility("default"))) int DL_ShowEditor()
    {
        ++g_shown;
        return g_scenario != nullptr ? g_scenario(g_context) : -1;
    }
#endif

    // ---- for the tests ----
    __attribute__((visibility("default"))) int EditorStubCount()
    {
        return static_cast<int>(Registered().size());
    }
    // The name of the registration at that position, or null.
    __attribute__((visibility("default"))) const char* EditorStubName(int index)
    {
        if (index < 0 || index >= EditorStubCount())
            return nullptr;
        return Registered()[static_cast<std::size_t>(index)].first.c_str();
    }
    // The function registered last under the name, or null.
    __attribute__((visibility("default"))) void* EditorStubCallback(const char* name)
    {
        for (auto it = Registered().rbegin(); it != Registered().rend(); ++it)
            if (name != nullptr && it->first == name)
                return it->second;
        return nullptr;
    }
    // What DL_ShowEditor runs, with the context; its answer is the editor's.
    __attribute__((visibility("default"))) void EditorStubSetScenario(int (*scenario)(void*), void* context)
    {
        g_scenario = scenario;
        g_context = context;
    }
    __attribute__((visibility("default"))) int EditorStubShown()
    {
        return g_shown;
    }
}
