// The user filter: the conditions an administrator narrows the user list
// by, one nested alert per condition led by its kind, become one task each;
// the tasks run on threads of their own and their sets of user ids are
// intersected.
//
// A task belongs to the CFilterProcess call that built it: it is started
// once, joined once on every path out of the call, and destroyed with the
// call. While it runs it reads the request context (connection name,
// module object, cancel flag) and writes only its own result and, under
// one lock, the request's last SQL code and error detail.
#pragma once

#include "MHDX.h"

#include "Command.h"

#include <set>
#include <string>
#include <thread>
#include <vector>

// One condition on a letter of the user's mode string: the letter present
// (wanted) or absent.
struct FindMode_t
{
    char letter;
    bool wanted;
};

class CFilterTask
{
public:
    explicit CFilterTask(MHDX& request);
    CFilterTask(const CFilterTask&) = delete;
    CFilterTask& operator=(const CFilterTask&) = delete;

    // Starts the task's thread, which runs run(). Throws std::system_error
    // when the thread cannot be started (the task is then not started).
    void start();
    // Waits until the thread has ended; does nothing for a task never
    // started.
    void join();
    // The users found; read only after join.
    const std::set<unsigned int>& result() const { return m_result; }
    // A statement or a fetch of the task failed: its set is not the
    // answer to its condition. Read only after join.
    bool failed() const { return m_failed; }
    // The code and diagnostics of the task's failure.
    short failedCode() const { return m_failedCode; }
    const std::string& failedDetail() const { return m_failedDetail; }

    // Runs one statement whose first column is a user id and inserts every
    // id into out; texts are bound in order to the markers of sql. True
    // when it ran and was read to its end; false when it could not be
    // opened, its reading failed (the task then counts as failed) or the
    // user disconnected (the ids read so far stay in out).
    virtual bool ExecSQL(const std::string& sql, std::set<unsigned int>& out,
                         const std::vector<std::string>& texts = {});
    // Fills the result; reports nothing to the caller.
    virtual void run() = 0;

protected:
    // Tasks are owned through shared owners made for their exact class.
    ~CFilterTask();

    // Keeps code as the request's last SQL code and, for a failure, the
    // diagnostics as its error detail; marks the task failed.
    void Record(short code, const std::string& detail);
    // The request's dialect.
    bool IsPostgres() const { return m_request.IsDBPostGres(); }

    MHDX& m_request;
    std::set<unsigned int> m_result;

private:
    std::thread m_thread;
    bool m_failed = false;
    short m_failedCode = 0;
    std::string m_failedDetail;
};

// Reads the conditions from the request's data alert, runs their tasks
// (at most eight at once) and leaves in users the ascending ids that pass
// every condition, without the excluded ids. True when a filter applied;
// false (users empty) when the data named no condition. failed tells that
// a task's statement failed or a thread could not be started: users is
// then empty and the request's last SQL code and error detail say why. A
// malformed condition raises the alert's error before any task started.
bool CFilterProcess(MHDX& request, std::vector<unsigned int>& users, bool& failed);
bool CFilterProcess(MHDX& request, std::vector<unsigned int>& users);

// A list of a request: an unsigned count and as many integers. A count
// beyond the fields present raises the alert's error.
std::vector<int> ReadCountedIds(CAlert& list);

namespace Library
{
namespace Utils
{
// The ids present in both sets, by one ordered walk.
std::set<unsigned int> SetIntersect(const std::set<unsigned int>& a, const std::set<unsigned int>& b);
// The numbers ascending, each "%u", separator between them.
std::string ContainerOfNumsToString(const std::set<unsigned int>& numbers, const std::string& separator);
// The ascending intersection of two ascending lists.
std::vector<unsigned int> VecIntersect(const std::vector<unsigned int>& a, const std::vector<unsigned int>& b);
} // namespace Utils
} // namespace Library
