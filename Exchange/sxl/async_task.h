// The background tasks of a save (releasing a written sheet, clearing the
// string table) run through this one helper.
#pragma once

#include <future>
#include <system_error>

namespace sxl::detail
{

// Runs `fn` on a thread of its own and hands back its future. When no thread
// can be started the work is done at once on the calling thread instead: the
// tasks only free memory early, so running them late is never wrong.
template <class Fn>
std::future<void> run_async(Fn fn)
{
    try
    {
        return std::async(std::launch::async, fn);
    }
    catch (const std::system_error&)
    {
        std::promise<void> done;
        try
        {
            fn();
            done.set_value();
        }
        catch (...)
        {
            done.set_exception(std::current_exception());
        }
        return done.get_future();
    }
}

// Waits for a task, if one is held, drops it and passes on its error.
inline void join(std::future<void>& task)
{
    if (task.valid())
        task.get();
}

} // namespace sxl::detail
