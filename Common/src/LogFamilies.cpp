#include "LogFamilies.h"

#include "LogFiles.h"
#include "LogRecord.h"
#include "MsgDiag.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace ravek
{

namespace
{

// What is published, guarded by its lock; the generation is raised under
// the lock after every change and read without it by every record. It
// sits on a cache line of its own (the struct's alignment keeps what
// follows off it), which only the setters write.
struct Published
{
    std::mutex lock;
    std::shared_ptr<IRecordWriter> writer;
    LogPtr defaultSinks[kLogFamilyCount];
    alignas(64) std::atomic<std::uint64_t> generation{0};
};
constinit Published g_published;

int Index(LogFamily family)
{
    return static_cast<int>(family);
}

// Takes the thread's references again; the ones replaced go after the
// lock, since letting a writer go may stop it.
void TakePublished(ThreadLogState& st)
{
    std::shared_ptr<IRecordWriter> oldWriter;
    LogPtr oldSinks[kLogFamilyCount];
    {
        std::lock_guard<std::mutex> guard(g_published.lock);
        oldWriter = std::move(st.writer);
        if (g_published.writer && g_published.writer.get() == st.ownWriter)
            st.writer = std::shared_ptr<IRecordWriter>(std::shared_ptr<void>(), g_published.writer.get());
        else
            st.writer = g_published.writer;
        for (int family = 0; family < kLogFamilyCount; ++family)
        {
            oldSinks[family] = std::move(st.defaultSinks[family]);
            st.defaultSinks[family] = g_published.defaultSinks[family];
        }
        st.publishedGeneration = g_published.generation.load(std::memory_order_relaxed);
    }
}

ThreadLogState& Current(ThreadLogState& st)
{
    if (g_published.generation.load(std::memory_order_acquire) != st.publishedGeneration)
        TakePublished(st);
    return st;
}

// Raises the generation after a change made under the lock.
void Announce()
{
    g_published.generation.fetch_add(1, std::memory_order_release);
}

// The setting thread takes the new references at once, letting go of the
// ones it held.
void TakeIfThreadLogs()
{
    if (ThreadLogState* st = ExistingThreadState())
        TakePublished(*st);
}

} // namespace

LogPtr GetThreadLog(LogFamily family)
{
    return ThreadState().bindings[Index(family)];
}

void SetThreadLog(LogFamily family, LogPtr log)
{
    ThreadState().bindings[Index(family)] = std::move(log);
}

LogPtr GetDefaultSink(LogFamily family)
{
    std::lock_guard<std::mutex> guard(g_published.lock);
    return g_published.defaultSinks[Index(family)];
}

void SetDefaultSink(LogFamily family, LogPtr sink)
{
    std::lock_guard<std::recursive_mutex> familyGuard(FamilyLock(family));
    {
        std::lock_guard<std::mutex> guard(g_published.lock);
        g_published.defaultSinks[Index(family)].swap(sink);
        Announce();
    }
    TakeIfThreadLogs();
    // sink, the one replaced, goes here unless a thread still holds it
}

const LogPtr& DefaultSinkForRecord(ThreadLogState& thread, LogFamily family)
{
    return Current(thread).defaultSinks[Index(family)];
}

std::recursive_mutex& FamilyLock(LogFamily family)
{
    static std::recursive_mutex locks[kLogFamilyCount];
    return locks[Index(family)];
}

void BindThreadLog(LogFamily family, const char* fileName, const char* settingsFile)
{
    AddLog(family, fileName, settingsFile);
}

void IRecordWriter::PostLine(const char* text, std::size_t length)
{
    auto message = std::make_unique<CMsgDiagRecord>(CMsgDiagRecord::MakeInfo(1));
    message->AddParam(text, length);
    Post(std::move(message));
}

std::shared_ptr<IRecordWriter> GetRecordWriter()
{
    std::lock_guard<std::mutex> guard(g_published.lock);
    return g_published.writer;
}

void SetRecordWriter(std::shared_ptr<IRecordWriter> writer)
{
    {
        std::lock_guard<std::mutex> guard(g_published.lock);
        g_published.writer.swap(writer);
        Announce();
    }
    TakeIfThreadLogs();
    writer.reset(); // the old writer stops here unless a thread still holds it
}

IRecordWriter* RecordWriterForRecord(ThreadLogState& thread)
{
    return Current(thread).writer.get();
}

void SetOwnWriter(const IRecordWriter* writer)
{
    ThreadState().ownWriter = writer;
}

std::recursive_mutex& RecordWriterLock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace ravek
