#include "LogFamilies.h"

#include "LogFiles.h"
#include "LogRecord.h"
#include "MsgDiag.h"

#include <atomic>

namespace ravek
{

namespace
{

constinit std::atomic<std::shared_ptr<EVENTS>> g_defaultSinks[kLogFamilyCount];
constinit std::atomic<std::shared_ptr<IRecordWriter>> g_writer;

int Index(LogFamily family)
{
    return static_cast<int>(family);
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
    return g_defaultSinks[Index(family)].load();
}

void SetDefaultSink(LogFamily family, LogPtr sink)
{
    std::lock_guard<std::recursive_mutex> guard(FamilyLock(family));
    g_defaultSinks[Index(family)].store(std::move(sink));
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
    return g_writer.load();
}

void SetRecordWriter(std::shared_ptr<IRecordWriter> writer)
{
    std::shared_ptr<IRecordWriter> previous = g_writer.exchange(std::move(writer));
    previous.reset(); // the old writer stops here unless a post still holds it
}

std::recursive_mutex& RecordWriterLock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace ravek
