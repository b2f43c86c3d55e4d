#pragma once
// Helpers for the events library's tests: logs and a writer that keep what
// they receive, scoped settings, temporary folders.

#include "LogFamilies.h"
#include "LogObjects.h"
#include "MsgDiag.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ravek_test
{

// A log whose provider appends every write to a string.
struct CaptureLog
{
    CaptureLog();
    std::string text() const;
    ravek::LogPtr log;
    std::shared_ptr<std::string> sink;
    std::shared_ptr<std::mutex> lock;
};

// The calling thread's binding of a family, restored to none on leaving.
class ThreadLogScope
{
public:
    explicit ThreadLogScope(ravek::LogFamily family);
    ~ThreadLogScope();
    std::string text() const { return capture_.text(); }

private:
    ravek::LogFamily family_;
    CaptureLog capture_;
};

class DefaultSinkScope
{
public:
    explicit DefaultSinkScope(ravek::LogFamily family);
    ~DefaultSinkScope();
    std::string text() const { return capture_.text(); }

private:
    ravek::LogFamily family_;
    CaptureLog capture_;
};

// Keeps the messages posted to it; optionally throws instead.
class CaptureWriter : public ravek::IRecordWriter
{
public:
    void Post(std::unique_ptr<CMsgDiagRecord> message) override;
    std::vector<CMsgDiagRecord> messages() const;
    // The text parameter of each message.
    std::vector<std::string> lines() const;
    bool throwOnPost = false;

private:
    mutable std::mutex lock_;
    std::vector<CMsgDiagRecord> messages_;
};

// The text of each record the writer received, after its header, without
// the line feed.
std::vector<std::string> RecordBodies(const CaptureWriter& writer);

// Installs a CaptureWriter as the process's writer while it lives.
class WriterScope
{
public:
    WriterScope();
    ~WriterScope();
    CaptureWriter& writer() { return *writer_; }

private:
    std::shared_ptr<CaptureWriter> writer_;
};

// Assertion reports return instead of trapping while it lives.
class NoBreakScope
{
public:
    NoBreakScope();
    ~NoBreakScope();

private:
    bool previous_;
};

class DebugLevelScope
{
public:
    explicit DebugLevelScope(int level);
    ~DebugLevelScope();

private:
    int previous_;
};

// A fresh folder under the system's temporary folder, removed on leaving.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

// Makes dir the working folder while it lives.
class WorkingDirScope
{
public:
    explicit WorkingDirScope(const std::string& dir);
    ~WorkingDirScope();

private:
    std::string previous_;
};

// Resets the calling thread's record state and the process-wide sinks.
void ResetLogState();

// A test that starts and ends with that state reset and every family's
// registry of named logs forgotten.
class FreshLogsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The C library's own file, found through one of its functions ("" when
// the loader cannot tell).
std::string LibcPath();

// The wall clock's whole seconds as the code under test reads them
// (clock_gettime's CLOCK_REALTIME). time() may read the kernel's coarse
// clock, which lags a tick behind: a second just begun would then seem to
// come after a reading taken before it.
std::time_t WallSeconds();

} // namespace ravek_test
