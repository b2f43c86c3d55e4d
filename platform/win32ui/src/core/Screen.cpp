// The screen the windows are placed on, as the presenter gives the
// display's, and the desktop window that covers it.
#include <mutex>

#include "core/Model.h"
#include "system/gdi/Screen.h"

namespace win32ui
{
namespace
{

struct ScreenState
{
    std::mutex mutex;
    RECT screen = gdi::kDefaultScreen;
    RECT work = gdi::kDefaultWorkArea;
};

ScreenState& TheScreen()
{
    // Never destroyed: read by code that runs during static destruction.
    static ScreenState* state = new ScreenState;
    return *state;
}

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

void SetScreen(const RECT& screen, const RECT& workArea)
{
    const RECT s = Empty(screen) ? gdi::kDefaultScreen : screen;
    const RECT w = Empty(workArea) || !Inside(workArea, s) ? s : workArea;
    {
        ScreenState& state = TheScreen();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.screen = s;
        state.work = w;
    }
    using namespace core;
    Lock lock(M().mutex);
    if (Window* desk = Find(M().desktop))
    {
        desk->rect = s;
        desk->client = s;
    }
}

RECT GetScreen()
{
    ScreenState& state = TheScreen();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.screen;
}

RECT GetWorkArea()
{
    ScreenState& state = TheScreen();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.work;
}

namespace gdi
{

RECT ScreenRect()
{
    return GetScreen();
}

RECT WorkAreaRect()
{
    return GetWorkArea();
}

} // namespace gdi

} // namespace win32ui
