#pragma once
// The process-wide place of one monitor thread (memory, traffic, timing).
// Replacing or clearing it destroys the worker that was there, which stops
// and joins its thread; so does the slot's own end at process exit.

#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace kerbo
{

template <typename Worker>
class WorkerSlot
{
public:
    WorkerSlot() = default;
    WorkerSlot(const WorkerSlot&) = delete;
    WorkerSlot& operator=(const WorkerSlot&) = delete;
    ~WorkerSlot() { Clear(); }

    // Puts worker in the slot, destroys the one that was there (stopping
    // and joining it), then starts worker under name. Answers what start
    // answers; a failed start throws, leaving the unstarted worker in the
    // slot.
    bool Install(std::unique_ptr<Worker> worker, const std::string& name)
    {
        std::lock_guard<std::mutex> guard(lock_);
        std::unique_ptr<Worker> previous = std::exchange(worker_, std::move(worker));
        previous.reset();
        return worker_ ? worker_->start(name) : false;
    }

    // Takes the worker out and destroys it; nothing when the slot is empty.
    void Clear()
    {
        std::unique_ptr<Worker> previous;
        {
            std::lock_guard<std::mutex> guard(lock_);
            previous = std::move(worker_);
        }
        previous.reset();
    }

private:
    std::mutex lock_;
    std::unique_ptr<Worker> worker_;
};

} // namespace kerbo
