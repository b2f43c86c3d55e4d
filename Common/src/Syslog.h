#pragma once
// CSyslog: the process's asynchronous log writer. Any thread posts
// diagnostic messages; one worker thread ("SYSLOG") appends them to one
// file in posting order, so the threads that log never wait for the disk.
//
// The events log creates the writer at its first binding, with scheme type
// 1: a message prints exactly its one text parameter, so the file receives
// the posted record lines unchanged. Scheme type 0 prefixes each message
// with a newline and its time and prints three parameters as
// "<p0p1 p2".

#include "LogFamilies.h"
#include "MsgDiag.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <sstream>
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

    // Clears the running flag and waits until the worker has written what
    // was queued. Idempotent; posts afterwards are dropped. Called on the
    // worker thread itself it only clears the flag.
    void Stop() override;

    // Writes "\n<dd.mm.yyyy hh:mm:ss.mmm> <tid=NNNNN> <text>" at once from
    // the calling thread, bypassing the queue.
    void WriteNow(const char* text);

    const std::string& GetPath() const { return path_; }

private:
    void Run();
    void Format(const CMsgDiagRecord& message);
    void Flush();
    std::uint64_t MaskFor(std::int32_t kind) const;

    std::deque<std::unique_ptr<CMsgDiagRecord>> queue_;
    std::string path_;
    int descriptor_ = -1;
    std::uint64_t infoMask_ = 0;
    std::uint64_t errorMask_ = 0;
    std::uint64_t warningMask_ = 0;
    std::uint64_t debugMask_ = 0;
    std::thread worker_;
    std::thread::id workerId_; // kept apart: worker_ changes when joined
    bool running_ = false;
    bool waiting_ = false; // the worker sleeps on wake_ until signalled
    std::mutex queueLock_; // guards queue_, running_ and waiting_
    std::condition_variable wake_;
    unsigned schemeType_ = 0;
    std::unique_ptr<CMsgDiagScheme> scheme_;

    std::mutex stopLock_;    // one Stop at a time
    std::ostringstream out_; // worker only: the text not yet written
};

// True on a writer's worker thread: its own log binding must not create
// another writer.
bool IsWriterThread();

} // namespace ravek
