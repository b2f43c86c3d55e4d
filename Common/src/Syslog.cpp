#include "Syslog.h"

#include "CrashHandler.h"
#include "LogRecord.h"

#include "kerbo/File.h"
#include "kerbo/FileSystem.h"
#include "kerbo/ProcessUtils.h"

#include <ravek/crash.h>
#include <ravek/events.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

namespace ravek
{

namespace
{

constexpr std::uint64_t kDefaultMask = 14; // Low, Normal and High severities
// Past this much formatted text the worker writes even while more waits.
constexpr std::size_t kFlushThreshold = 256 * 1024;
// How long the worker waits for more lines after a batch before it sleeps
// until signalled: the most a line posted meanwhile waits to be written.
constexpr std::chrono::microseconds kNap{200};

struct LocalNow
{
    std::tm fields{};
    int millis = 0;
};

LocalNow TakeLocalNow()
{
    LocalNow now;
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    ::localtime_r(&ts.tv_sec, &now.fields);
    now.millis = static_cast<int>(ts.tv_nsec / 1000000);
    return now;
}

} // namespace

bool IsWriterThread()
{
    const ThreadLogState* const st = ExistingThreadState();
    return st && st->ownWriter;
}

CSyslog::CSyslog(const std::string& path, unsigned schemeType) : path_(path), schemeType_(schemeType)
{
    char resolved[kerbo::kProgramRelativePathSize];
    const bool composed = kerbo::MakeProgramRelativePath(resolved, path.c_str()) == 0 && resolved[0] != '\0';
    if (composed)
    {
        do
        {
            descriptor_ = ::open(resolved, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
        } while (descriptor_ == -1 && errno == EINTR);
    }
    if (descriptor_ == -1)
        throw std::runtime_error("Failed to init logger.");

    infoMask_ = errorMask_ = warningMask_ = debugMask_ = kDefaultMask;

    CMsgDiagElem::Segments segments;
    if (schemeType_ == 0)
    {
        segments = {{"<", 1}, {"", 2}, {" ", 3}};
    }
    else if (schemeType_ == 1)
    {
        segments = {{"", 1}};
    }
    else
    {
        std::cerr << "Unknown log scheme type." << std::endl;
        kerbo::debugBreak();
    }
    scheme_ = std::make_unique<CMsgDiagScheme>(segments);
    // Scheme type 1 writes an information message of one text parameter as
    // that text alone: a posted line is queued and written as it is.
    const CMsgDiagElem& info = scheme_->GetElem(mdkInfo);
    linesWritten_ = schemeType_ == 1 && info.paramCount == 1 &&
                    PassesSeverity(info.severity, static_cast<std::uint32_t>(MaskFor(mdkInfo)));
    pending_.text.reserve(kFlushThreshold + RecordQueue::kBlockBytes);

    try
    {
        worker_ = std::thread(&CSyslog::Run, this);
        workerId_ = worker_.get_id();
    }
    catch (...)
    {
        ::close(descriptor_);
        descriptor_ = -1;
        throw;
    }
    SetCrashReportFile(descriptor_);
}

CSyslog::~CSyslog()
{
    Stop();
    if (worker_.joinable())
    {
        // Destroyed on its own worker: it cannot wait for itself.
        std::cerr << "CSyslog destroyed on its own thread." << std::endl;
        worker_.detach();
    }
    if (descriptor_ != -1)
    {
        ForgetCrashReportFile(descriptor_);
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

std::uint64_t CSyslog::MaskFor(std::int32_t kind) const
{
    switch (kind)
    {
    case mdkInfo:
        return infoMask_;
    case mdkError:
        return errorMask_;
    case mdkWarning:
        return warningMask_;
    case mdkDebug:
        return debugMask_;
    default:
        return 0;
    }
}

void CSyslog::Wake(bool wake)
{
    // A busy or napping worker looks at the queue again before it sleeps;
    // only a sleeping one needs the signal, and only once: the posts after
    // the first find it signalled. The worker was seen asleep in the lock's
    // word, which its wait publishes only as it lets go of the lock, once
    // it waits, so the signal cannot be lost.
    if (wake)
        wake_.notify_one();
}

void CSyslog::Post(std::unique_ptr<CMsgDiagRecord> message)
{
    if (!message)
        return;
    if (schemeType_ != 1)
    {
        const LocalNow now = TakeLocalNow();
        message->SetDateWord(CMsgDiagRecord::PackDate(
            static_cast<unsigned>(now.fields.tm_mday), static_cast<unsigned>(now.fields.tm_mon + 1),
            static_cast<unsigned>(now.fields.tm_year + 1900), static_cast<unsigned>(now.fields.tm_wday)));
        message->SetTimeWord(CMsgDiagRecord::PackTime(
            static_cast<unsigned>(now.fields.tm_hour), static_cast<unsigned>(now.fields.tm_min),
            static_cast<unsigned>(now.fields.tm_sec), static_cast<unsigned>(now.millis)));
    }
    message->SetThread(static_cast<std::uint32_t>(kerbo::currentThreadId()));
    if (MaskFor(message->GetKind()) == 0)
        return;
    bool wake = false;
    {
        hestor::ExclusiveLock<AdaptiveLock> guard(queue_.Lock());
        if (queue_.Closed())
            return;
        queue_.PushMessage(std::move(message));
        wake = queue_.TakeWaiter();
    }
    Wake(wake);
}

void CSyslog::PostLine(const char* text, std::size_t length)
{
    // The worker would write such a message as its text alone, or not at
    // all; the line itself stands for it in the queue.
    if (!linesWritten_)
        return;
    if (!text)
        length = 0;
    // Only the line's room is reserved, and in most posts without the
    // lock: the copy after it overlaps whatever the worker and the other
    // posters do meanwhile. The lock is taken when the tail must move on to
    // another block, when its holder keeps it (it lost its processor), or
    // when the queue is closed.
    RecordQueue::LineRoom room{};
    bool wake = false;
    if (!queue_.TryReserveLine(length, room, wake))
    {
        hestor::ExclusiveLock<AdaptiveLock> guard(queue_.Lock());
        if (queue_.Closed())
            return;
        room = queue_.ReserveLine(length);
        wake = queue_.TakeWaiter();
    }
    RecordQueue::Fill(room, text);
    Wake(wake);
}

void CSyslog::Stop()
{
    if (workerId_ == std::this_thread::get_id())
    {
        hestor::ExclusiveLock<AdaptiveLock> guard(queue_.Lock());
        queue_.Close();
        return;
    }
    std::lock_guard<std::mutex> stopGuard(stopLock_);
    if (!worker_.joinable())
        return;
    {
        hestor::ExclusiveLock<AdaptiveLock> guard(queue_.Lock());
        queue_.Close();
    }
    wake_.notify_all();
    worker_.join();
    // A stopped writer may still be held by threads that logged through it
    // (LogFamilies.h); crash reports no longer go to its file.
    ForgetCrashReportFile(descriptor_);
}

void CSyslog::Run()
{
    SetOwnWriter(this);
    util_set_se_translator(&seh_translator);
    try
    {
        init_logs("SYSLOG");
    }
    catch (const std::exception& e)
    {
        // The worker writes the events file whether or not its own logs could
        // be bound.
        std::cerr << "SYSLOG: binding the writer's logs failed: " << e.what() << std::endl;
    }
    catch (...)
    {
        std::cerr << "SYSLOG: binding the writer's logs failed." << std::endl;
    }

    RecordQueue::Batch batch;
    bool wrote = false;
    for (;;)
    {
        {
            hestor::ExclusiveLock<AdaptiveLock> guard(queue_.Lock());
            // The blocks of the batch written last go back to the queue for
            // the posts to fill again.
            if (wrote)
                queue_.Release(batch);
            // Lines come in runs: right after a batch the worker naps a
            // moment without asking to be signalled, so the threads posting
            // the rest of the run hand their lines over without a system
            // call, and the worker takes them in one batch. Only after a nap
            // that brought nothing does it sleep until a post signals it.
            // A worker that slept after every batch would be woken, and its
            // poster slowed by the signal, for every few lines whenever it
            // writes faster than they come.
            if (wrote && queue_.Empty() && !queue_.Closed())
                wake_.wait_for(queue_.Lock(), kNap);
            while (queue_.Empty())
            {
                if (queue_.Closed())
                    return;
                queue_.SetWaiting(true);
                wake_.wait(queue_.Lock());
                queue_.SetWaiting(false);
            }
            batch = queue_.Take();
        }
        wrote = true;
        // Everything taken is written and flushed before the worker looks
        // at the queue again, in the order it was posted.
        WriteBatch(batch);
        Flush();
    }
}

void CSyslog::WriteBatch(const RecordQueue::Batch& batch)
{
    RecordQueue::ForEach(
        batch,
        [this](const char* text, std::size_t length)
        {
            pending_.text.append(text, length);
            if (pending_.text.size() >= kFlushThreshold)
                Flush();
        },
        [this](std::unique_ptr<CMsgDiagRecord> message)
        {
            try
            {
                Format(*message);
            }
            catch (const std::exception& e)
            {
                std::cerr << "SYSLOG: a message could not be written: " << e.what() << std::endl;
            }
            if (pending_.text.size() >= kFlushThreshold)
                Flush();
        });
}

CSyslog::PendingText::int_type CSyslog::PendingText::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        text.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

std::streamsize CSyslog::PendingText::xsputn(const char* data, std::streamsize count)
{
    text.append(data, static_cast<std::size_t>(count));
    return count;
}

void CSyslog::Format(const CMsgDiagRecord& message)
{
    if (descriptor_ == -1)
        return;
    const CMsgDiagElem& element = scheme_->GetElem(message.GetKind());
    if (!PassesSeverity(element.severity, static_cast<std::uint32_t>(MaskFor(message.GetKind()))))
        return;
    if (message.GetParamCount() != element.paramCount)
        return;
    if (schemeType_ != 1)
    {
        const std::uint32_t date = message.GetDateWord();
        const std::uint32_t time = message.GetTimeWord();
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "\n%02u.%02u.%4u %02u:%02u:%02u.%03u ", date & 0xFFu, (date >> 8) & 0xFFu,
                      (date >> 16) & 0xFFFu, time >> 24, (time >> 16) & 0xFFu, (time >> 10) & 0x3Fu, time & 0x3FFu);
        out_ << prefix;
    }
    for (const auto& [text, parameter] : element.segments)
    {
        out_ << text;
        if (parameter != 0 && !WriteMsgParam(out_, message, parameter - 1u))
        {
            std::cerr << "Syslog parameter of unknown type." << std::endl;
            kerbo::debugBreak();
        }
    }
}

void CSyslog::Flush()
{
    std::string& text = pending_.text;
    if (!text.empty() && descriptor_ != -1)
        kerbo::WriteAll(descriptor_, text.data(), text.size());
    text.clear();
}

void CSyslog::WriteNow(const char* text)
{
    if (descriptor_ == -1)
        return;
    const LocalNow now = TakeLocalNow();
    char prefix[96];
    const int length = std::snprintf(prefix, sizeof prefix, "\n%02d.%02d.%04d %02d:%02d:%02d.%03d <tid=%05d> ",
                                     now.fields.tm_mday, now.fields.tm_mon + 1, now.fields.tm_year + 1900,
                                     now.fields.tm_hour, now.fields.tm_min, now.fields.tm_sec, now.millis,
                                     static_cast<int>(static_cast<std::uint32_t>(kerbo::currentThreadId())));
    std::string line(prefix, length > 0 ? static_cast<std::size_t>(length) : 0);
    line += text ? text : "";
    kerbo::WriteAll(descriptor_, line.data(), line.size());
}

} // namespace ravek
