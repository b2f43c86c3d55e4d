#include "kerbo/Thread.h"

#include "kerbo/DebugStream.h"

#include "kerbo/Errors.h"
#include "kerbo/EventSink.h"

#include <atomic>
#include <exception>
#include <thread>

namespace kerbo
{

struct Thread::State
{
    std::thread handle;
    std::atomic<bool> stopping{false};
    std::string name;
};

Thread::Thread() : state_(std::make_unique<State>())
{
}

Thread::~Thread() = default;

bool Thread::start(const std::string& name)
{
    // A worker runs once; replacing a live thread handle would end the process.
    if (state_->handle.joinable())
        return false;
    state_->name = name;
    state_->handle = std::thread([this] { body(); });
    return true;
}

void Thread::stop()
{
    onStop();
    state_->stopping.store(true, std::memory_order_seq_cst);
}

void Thread::join()
{
    if (state_->handle.joinable())
        state_->handle.join();
}

bool Thread::isStopping() const
{
    return state_->stopping.load(std::memory_order_seq_cst);
}

std::string Thread::name() const
{
    return state_->name;
}

void Thread::init()
{
    kerbo::events::BindThread(state_->name.c_str());
}

void Thread::onExit()
{
}

void Thread::onStop()
{
}

void Thread::body()
{
    try
    {
        init();
        while (!isStopping())
            run();
        onExit();
    }
    catch (const CEmptyError& e)
    {
        DebugStream record("kerbo::threadFunc", 0);
        record << "m_tag<" << state_->name << ">"
               << "e.GetErrorDesc()<" << e.GetErrorDesc() << ">";
    }
    catch (const std::exception& e)
    {
        const char* text = e.what();
        DebugStream record("kerbo::threadFunc", 0);
        record << "m_tag<" << state_->name << ">"
               << "what()<" << (text ? text : "{NULL}") << ">";
    }
    catch (...)
    {
        DebugStream record("kerbo::threadFunc", 0);
        record << "m_tag<" << state_->name << ">"
               << "...";
    }
    kerbo::events::Debug(-5, "Thread finished.");
}

} // namespace kerbo
