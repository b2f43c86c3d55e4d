// MessageBeep: the sounds are kept for a test to read (and for a presenter
// to play).
#include <deque>
#include <mutex>

#include "win32ui/SystemState.h"

namespace
{

constexpr std::size_t kKept = 256;

struct Beeps
{
    std::mutex mutex;
    std::deque<UINT> log;
};

Beeps& TheBeeps()
{
    static Beeps* b = new Beeps;
    return *b;
}

} // namespace

BOOL MessageBeep(UINT type)
{
    auto& b = TheBeeps();
    std::lock_guard lock(b.mutex);
    b.log.push_back(type);
    if (b.log.size() > kKept)
        b.log.pop_front();
    return TRUE;
}

namespace win32ui
{

std::vector<UINT> BeepLog()
{
    auto& b = TheBeeps();
    std::lock_guard lock(b.mutex);
    return std::vector<UINT>(b.log.begin(), b.log.end());
}

void ClearBeepLog()
{
    auto& b = TheBeeps();
    std::lock_guard lock(b.mutex);
    b.log.clear();
}

} // namespace win32ui
