/*
 * Runs one piece of work on several places at once, using threads that sleep between runs. Run
 * publishes the work under mutex_, raises generation_ to wake the threads, does place 0 itself and
 * waits until pending_ reaches zero. Each place writes only its own failure slot, so exceptions
 * are stored without the lock.
 */
#include "text/ReadingThreads.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace scrivel
{
namespace
{

class TReadingThreads
{
public:
    ~TReadingThreads()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex so that a thread between testing its condition and falling
            // asleep can't miss the wake-up.
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
        {
            thread.join();
        }
    }

    void Run(int count, const std::function<void(int)>& work)
    {
        // Held for the whole run, so a second caller waits here; work that started another run
        // would wait for itself.
        std::lock_guard<std::mutex> run(running_);
        std::vector<std::exception_ptr> failures(static_cast<std::size_t>(count));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (static_cast<int>(threads_.size()) < count - 1)
            {
                // Places start at 1 because the caller is 0: a count of 4 needs threads 1, 2 and
                // 3.
                const int place = static_cast<int>(threads_.size()) + 1;
                threads_.emplace_back([this, place] { Serve(place); });
            }
            work_ = &work;
            failures_ = &failures;
            count_ = count;
            pending_ = count - 1;
            ++generation_;
        }
        wake_.notify_all();
        try
        {
            work(0);
        }
        catch (...)
        {
            // Kept rather than thrown at once, because the other threads still use work and
            // failures by reference.
            failures[0] = std::current_exception();
        }
        {
            std::unique_lock<std::mutex> lock(mutex_);
            done_.wait(lock, [this] { return pending_ == 0; });
            work_ = nullptr;
            failures_ = nullptr;
            // A thread that wakes late finds count_ zero and goes back to waiting without touching
            // the null work_.
            count_ = 0;
        }
        // The lowest place's exception wins, whichever came first in time.
        for (const std::exception_ptr& failure : failures)
        {
            if (failure)
            {
                std::rethrow_exception(failure);
            }
        }
    }

private:
    void Serve(int place)
    {
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;)
        {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_)
            {
                return;
            }
            seen = generation_;
            // Threads left from a larger run sit this one out and are not counted in pending_.
            if (place >= count_)
            {
                continue;
            }
            const std::function<void(int)>& work = *work_;
            std::exception_ptr& failure = (*failures_)[static_cast<std::size_t>(place)];
            lock.unlock();
            try
            {
                work(place);
            }
            catch (...)
            {
                failure = std::current_exception();
            }
            lock.lock();
            if (--pending_ == 0)
            {
                done_.notify_one();
            }
        }
    }

    std::mutex running_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* work_ = nullptr;
    std::vector<std::exception_ptr>* failures_ = nullptr;
    int count_ = 0;
    int pending_ = 0;
    std::uint64_t generation_ = 0;
    bool stop_ = false;
};

TReadingThreads& Threads()
{
    static TReadingThreads threads;
    return threads;
}

} // namespace

void RunOnReadingThreads(int count, const std::function<void(int)>& work)
{
    if (count <= 1)
    {
        work(0);
        return;
    }
    Threads().Run(count, work);
}

} // namespace scrivel
