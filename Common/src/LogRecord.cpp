#include "LogRecord.h"

#include "LogFamilies.h"

#include "kerbo/Assert.h"
#include "kerbo/FileSystem.h"
#include "kerbo/ProcessUtils.h"

#include <ravek/events.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <time.h>

namespace ravek
{

namespace
{

// The thread's state as every record reaches it: a plain pointer in the
// thread's static block, read without a call. The programs link the
// library, so its thread data is set aside when they start; loaded later,
// its few bytes come from the loader's reserve for such libraries.
#if defined(__ELF__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local ThreadLogState* t_current = nullptr;

// Owns the state and lets the pointer go with it when the thread ends.
struct ForgetCurrent
{
    void operator()(ThreadLogState* state) const
    {
        t_current = nullptr;
        delete state;
    }
};
thread_local std::unique_ptr<ThreadLogState, ForgetCurrent> t_state;

// Copies at most max bytes of text into a buffer of max + 1 bytes.
void CopyBounded(char* target, const char* text, std::size_t max)
{
    std::size_t length = 0;
    if (text)
        while (length < max && text[length] != '\0')
            ++length;
    if (length > 0)
        std::memcpy(target, text, length);
    target[length] = '\0';
}

// Appends texts to a record from its write position as one formatted chunk
// would: what does not fit in the area is cut at its last byte, where the
// position then stays; the text ends in a zero byte, as vsnprintf leaves it.
class HeaderText
{
public:
    explicit HeaderText(ThreadLogState& st) : st_(st) {}

    void Put(const char* text) { Put(text, std::strlen(text)); }

    void Put(const char* text, std::size_t length)
    {
        char* const last = st_.buffer + kRecordArea - 1;
        if (st_.pos >= last)
            return;
        const std::size_t room = static_cast<std::size_t>(last - st_.pos);
        const std::size_t taken = std::min(room, length);
        std::memcpy(st_.pos, text, taken);
        st_.pos += taken;
    }

    void End() { *st_.pos = '\0'; }

private:
    ThreadLogState& st_;
};

} // namespace

ThreadLogState::ThreadLogState()
    : bannerPtr(nullptr), placeLine(0), publishedGeneration(0), ownWriter(nullptr), cachedSecond(-1), cachedPid(0),
      cachedTid(0), cachedIdsLength(0)
{
    std::memset(buffer, 0, sizeof buffer);
    pos = buffer;
    mark[0] = '\0';
    banner[0] = '\0';
    programPath[0] = '\0';
    placeFile[0] = '\0';
    cachedTime[0] = '\0';
    cachedIds[0] = '\0';
}

ThreadLogState& ThreadState()
{
    if (ThreadLogState* const state = t_current)
        return *state;
    t_state.reset(new ThreadLogState());
    t_current = t_state.get();
    return *t_current;
}

ThreadLogState* ExistingThreadState()
{
    return t_current;
}

char* getaptr()
{
    return ThreadState().pos;
}

void vaprintf(const char* format, va_list args)
{
    ThreadLogState& st = ThreadState();
    char* const area = st.buffer;
    if (st.pos < area)
    {
        mivo::AssertFailImpl("Invalid getaptr or getabuf call result", "vaprintf", __FILE__, __LINE__);
        return;
    }
    const std::ptrdiff_t room = static_cast<std::ptrdiff_t>(kRecordArea) - (st.pos - area);
    if (room <= 0)
    {
        area[kRecordArea - 1] = '\n';
        return;
    }
    const int written = std::vsnprintf(st.pos, static_cast<std::size_t>(room), format, args);
    if (written < 0)
    {
        // Blanks rather than whatever the failed chunk left, so the line
        // holds no zero byte before its "...\n" end.
        char* const marker = area + kRecordArea - 4;
        if (st.pos < marker)
            std::memset(st.pos, ' ', static_cast<std::size_t>(marker - st.pos));
        std::memcpy(marker, "...\n", 4);
        st.pos = area + kRecordArea;
        return;
    }
    // A chunk that did not fit was cut to the last byte of the area, where
    // vsnprintf put its terminator; the position stays on that byte, so the
    // record holds no zero byte and never runs past the area. The line feed
    // that ends the record then takes that byte.
    if (written >= room)
        st.pos = area + kRecordArea - 1;
    else
        st.pos += written;
}

void aprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vaprintf(format, args);
    va_end(args);
}

void BeginRecord(const char* kind)
{
    ThreadLogState& st = ThreadState();
    st.pos = st.buffer;

    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != st.cachedSecond)
    {
        std::tm local{};
        st.cachedTime[0] = '\0';
        if (::localtime_r(&now.tv_sec, &local))
            if (std::strftime(st.cachedTime, sizeof st.cachedTime, "%e %b %y (%a) %T", &local) == 0)
                st.cachedTime[0] = '\0';
        st.cachedSecond = now.tv_sec;
    }
    const int millis = static_cast<int>(now.tv_nsec / 1000000);
    const char* banner = st.bannerPtr ? st.bannerPtr : st.banner;
    const unsigned long pid = static_cast<unsigned long>(kerbo::currentProcessId()); // never negative
    const unsigned long tid = static_cast<unsigned long>(kerbo::currentThreadId());
    // "kind: time.mmm (pid:tid[:mark]): banner", put together by hand: a
    // formatted chunk of this many fields costs more than the message after
    // it. It is cut as a chunk of vaprintf is.
    HeaderText header(st);
    header.Put(kind);
    header.Put(": ");
    header.Put(st.cachedTime);
    const char millisText[] = {'.',
                               static_cast<char>('0' + millis / 100),
                               static_cast<char>('0' + millis / 10 % 10),
                               static_cast<char>('0' + millis % 10),
                               ' ',
                               '('};
    header.Put(millisText, sizeof millisText);
    if (st.cachedIdsLength == 0 || pid != st.cachedPid || tid != st.cachedTid)
    {
        const int length = std::snprintf(st.cachedIds, sizeof st.cachedIds, "%lu:%lu", pid, tid);
        st.cachedIdsLength = length > 0 ? static_cast<std::size_t>(length) : 0;
        st.cachedPid = pid;
        st.cachedTid = tid;
    }
    header.Put(st.cachedIds, st.cachedIdsLength);
    if (st.mark[0] != '\0')
    {
        header.Put(":");
        header.Put(st.mark);
    }
    header.Put("): ");
    header.Put(banner);
    header.End();
}

void AppendProgramPrefix()
{
    ThreadLogState& st = ThreadState();
    const std::string program = kerbo::GetModuleLocation(nullptr);
    CopyBounded(st.programPath, program.c_str(), kProgramPathLength);
    aprintf("Running %s: ", st.programPath);
}

void AppendRunningPrefix(const char* word)
{
    AppendProgramPrefix();
    aprintf("%s: ", word);
}

void EndRecord()
{
    ThreadLogState& st = ThreadState();
    char* const area = st.buffer;
    const std::ptrdiff_t used = st.pos - area;
    if (static_cast<std::ptrdiff_t>(kRecordArea) - used < 2)
    {
        area[kRecordArea - 1] = '\n';
        if (st.pos < area + kRecordArea)
            st.pos = area + kRecordArea;
    }
    else
    {
        *st.pos++ = '\n';
        *st.pos = '\0';
    }
}

std::size_t RecordLength()
{
    ThreadLogState& st = ThreadState();
    const std::ptrdiff_t used = st.pos - st.buffer;
    if (used <= 0)
        return 0;
    return std::min(static_cast<std::size_t>(used), kRecordArea);
}

void aflush(const LogPtr& log)
{
    if (!log)
        return;
    ThreadLogState& st = ThreadState();
    const std::size_t length = RecordLength();
    char converted[kRecordArea + 2];
    std::size_t produced = 0;
    std::size_t consumed = 0;
    while (consumed < length && produced < kRecordArea)
    {
        const char c = st.buffer[consumed++];
        if (c == '\n')
            converted[produced++] = '\r';
        converted[produced++] = c;
    }
    // Cut short by the carriage returns: the line still ends in CR LF, so
    // the next record starts a line of its own.
    if (consumed < length && length > 0 && st.buffer[length - 1] == '\n' && produced >= 2 &&
        converted[produced - 1] != '\n')
    {
        converted[produced - 2] = '\r';
        converted[produced - 1] = '\n';
    }

    std::lock_guard<std::recursive_mutex> guard(log->lock);
    if (log->provider && log->provider->IsOpen())
        log->provider->Write(converted, produced);
}

void FlushEventsFamily()
{
    aflushSysLog();
    aflush(DefaultSinkForRecord(ThreadState(), LogFamily::Events));
}

void FlushWriterOnly()
{
    aflushSysLog();
}

void FlushErrorsFamily()
{
    aflushSysLog();
    ThreadLogState& st = ThreadState();
    aflush(st.bindings[static_cast<int>(LogFamily::Errors)]);
    aflush(DefaultSinkForRecord(st, LogFamily::Errors));
}

void FlushNetEvents()
{
    ThreadLogState& st = ThreadState();
    aflush(st.bindings[static_cast<int>(LogFamily::NetEvents)]);
    aflush(DefaultSinkForRecord(st, LogFamily::NetEvents));
}

} // namespace ravek
