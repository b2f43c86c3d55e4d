// Putting the model back between tests.
#include "core/Model.h"
#include "system/gdi/Screen.h"

namespace win32ui
{

using namespace win32ui::core;

void ResetModelState()
{
    auto t = CurrentThread();
    EnsureSystemClasses();
    DestroyWindowsOfThread(t->id);
    SetScreen(gdi::kDefaultScreen, gdi::kDefaultWorkArea);
    Lock lock(M().mutex);
    auto& m = M();
    m.timers.clear();
    m.hooks.clear();
    m.observers.clear();
    m.messageBoxLog.clear();
    m.systemDialogs = nullptr;
    m.presenterRunning = false;
    m.cursor = POINT{};
    std::fill(std::begin(m.asyncKeys), std::end(m.asyncKeys), BYTE{0});
    m.processLanguage = 1049;
    m.foregroundThread = 0;
    t->posted.clear();
    t->input.clear();
    t->quit = false;
    t->quitCode = 0;
    t->focus = nullptr;
    t->active = nullptr;
    t->capture = nullptr;
    std::fill(std::begin(t->keys), std::end(t->keys), BYTE{0});
    t->locale = MAKELCID(1049, SORT_DEFAULT);
    t->idle = nullptr;
    t->pump = nullptr;
    t->mouseWindow = nullptr;
    t->trackLeave = nullptr;
    t->trackHover = nullptr;
    t->msgTime = 0;
    t->msgPos = POINT{};
}

} // namespace win32ui
