#include "kerbo/Lock.h"

#include "kerbo/EventSink.h"
#include "kerbo/Utils.h"

#include <fstream>
#include <system_error>

namespace kerbo
{

namespace
{

void InitRecursive(pthread_mutex_t& mutex)
{
    pthread_mutexattr_t attributes;
    ::pthread_mutexattr_init(&attributes);
    ::pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    const int result = ::pthread_mutex_init(&mutex, &attributes);
    ::pthread_mutexattr_destroy(&attributes);
    if (result != 0)
        throw std::system_error(result, std::system_category(), "pthread_mutex_init");
}

void LockOrThrow(pthread_mutex_t& mutex)
{
    const int result = ::pthread_mutex_lock(&mutex);
    if (result != 0)
        throw std::system_error(result, std::system_category(), "pthread_mutex_lock");
}

} // namespace

CS::CS()
{
    InitRecursive(mutex_);
}

CS::~CS()
{
    ::pthread_mutex_destroy(&mutex_);
}

void CS::Lock()
{
    LockOrThrow(mutex_);
}

void CS::Unlock()
{
    ::pthread_mutex_unlock(&mutex_);
}

Mutex::Mutex()
{
    InitRecursive(mutex_);
}

Mutex::~Mutex()
{
    ::pthread_mutex_destroy(&mutex_);
}

void Mutex::Lock()
{
    LockOrThrow(mutex_);
}

void Mutex::Unlock()
{
    ::pthread_mutex_unlock(&mutex_);
}

struct FReadLock::State
{
    std::string path;
    std::ifstream stream;
};

FReadLock::FReadLock(const std::string& path, int attempts, int pauseMs)
    : state_(std::make_unique<State>()), attempts_(attempts), pauseMs_(pauseMs)
{
    state_->path = path;
}

FReadLock::~FReadLock()
{
    if (state_->stream.is_open())
        state_->stream.close();
}

void FReadLock::Lock()
{
    if (attempts_ < 1)
        return;
    for (int attempt = 1; attempt <= attempts_; ++attempt)
    {
        if (!state_->stream.is_open())
        {
            state_->stream.clear();
            state_->stream.open(state_->path, std::ios_base::in | std::ios_base::binary);
        }
        if (state_->stream.is_open())
            return;
        kerbo::events::OsError(__FILE__, __LINE__, "Can't read file <name=%s><attempt=%d>", state_->path.c_str(),
                               attempt);
        if (pauseMs_ > 0)
            sleepMs(pauseMs_);
    }
    kerbo::events::Error("(%s at %d) Can't read file <name=%s>", __FILE__, __LINE__, state_->path.c_str());
}

void FReadLock::Unlock()
{
    if (state_->stream.is_open())
        state_->stream.close(); // a failed close leaves the stream's fail state set
}

bool FReadLock::IsLocked() const
{
    return state_->stream.is_open();
}

} // namespace kerbo
