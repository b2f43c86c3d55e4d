#pragma once
// CSyslog: the process's asynchronous log writer. Any thread posts
// diagnostic messages; one worker thread ("SYSLOG") appends them to one
// file in posting order, so the threads that log never wait for the disk.
// Record lines travel as bytes copied into the queue's reused blocks
// (RecordQueue.h), so a thread that logs allocates nothing for them and the
// worker frees nothing the posters allocated.
//
// The events log creates the writer at its first binding, with scheme type
// 1: a message prints exactly its one text parameter, so the file receives
// the posted record lines unchanged. Scheme type 0 prefixes each message
// with a newline and its time and prints three parameters as
// "<p0p1 p2".

#include "AdaptiveLock.h"
#include "LogFamilies.h"
#include "MsgDiag.h"
#include "RecordQueue.h"

#include "MALib/ThreadSafety.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>

namespace ravek
{

class CSyslog : public IRecordWriter
{
public:
    // Opens path (a relative path is taken next to the program) for
    // appending, creating it with mode 0640 if needed, and starts the
    // worker. Throws std::runtime_error("Failed to init logger.") when the
    // file cannot be opened; nothing is left running then.
    CSyslog(const std::string& path, unsigned schemeType);
    // Stops the worker after it wrote everything posted before, closes the file.
    ~CSyslog() override;

    // Takes the message; queues it, or destroys it when its kind is not
    // written or the writer is stopping. Never touches the file.
    void Post(std::unique_ptr<CMsgDiagRecord> message) override;

    // Queues a copy of the line, as the information message number 1 with
    // the line as its one text parameter would be; allocates nothing while
    // the worker keeps up. The caller keeps its text.
    void PostLine(const char* text, std::size_t length) override;

    // Closes the queue to posts and waits until the worker has written what
    // was queued. Idempotent; posts afterwards are dropped. Called on the
    // worker thread itself it only closes the queue.
    void Stop() override;

    // Writes "\n<dd.mm.yyyy hh:mm:ss.mmm> <tid=NNNNN> <text>" at once from
    // the calling thread, bypassing the queue.
    void WriteNow(const char* text);

    const std::string& GetPath() const { return path_; }

private:
    // The worker's text not yet written, grown to the largest batch and
    // kept: the stream of the messages other than lines writes into it too,
    // so both come out in posting order.
    class PendingText : public std::streambuf
    {
    public:
        std::string text;

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* data, std::streamsize count) override;
    };

    void Run();
    // Writes the entries of a batch, in posting order, and destroys its messages.
    void WriteBatch(const RecordQueue::Batch& batch);
    void Format(const CMsgDiagRecord& message);
    void Flush();
    std::uint64_t MaskFor(std::int32_t kind) const;
    // After a post that found the worker asleep (the queue's waiter mark):
    // the signal, after the lock.
    void Wake(bool wake) HESTOR_EXCLUDES(queue_.Lock());

    std::string path_;
    int descriptor_ = -1;
    std::uint64_t infoMask_ = 0;
    std::uint64_t errorMask_ = 0;
    std::uint64_t warningMask_ = 0;
    std::uint64_t debugMask_ = 0;
    bool linesWritten_ = false; // a line passes the scheme, its kind and its mask
    std::thread worker_;
    std::thread::id workerId_; // kept apart: worker_ changes when joined
    // What every post changes, on cache lines of its own: the queue, whose
    // lock's word carries its tail, whether it still takes posts (closed at
    // the stop) and whether the worker sleeps on wake_ with no post having
    // signalled it yet (the first post after it fell asleep signals it, and
    // no other).
    RecordQueue queue_;
    alignas(64) std::condition_variable_any wake_;
    unsigned schemeType_ = 0;
    std::unique_ptr<CMsgDiagScheme> scheme_;

    std::mutex stopLock_; // one Stop at a time
    PendingText pending_; // worker only
    std::ostream out_{&pending_};
};

// True on a writer's worker thread: its own log binding must not create
// another writer.
bool IsWriterThread();

} // namespace ravek
