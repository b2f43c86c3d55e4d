// A worker task that reads from the database on a session of its own, so
// that the readers of one report run their statements side by side. Its
// thread takes the task's name (the system keeps its first 15 characters)
// and logs the start and finish of every job with the running-task mark
// (IOLog.h).
//
// The connector and the three strings given by reference must outlive the
// task. The owner arms a job with SetData(Session(), true). A session that
// cannot be opened fails the construction with the connector's error (the
// lost-database error of ModuleInterface.h), so the report ends with it
// instead of going on without the task's rows.
#pragma once

#include "IOLog.h"
#include "WorkingThreadWrapper.h"

#include "Connector.h"
#include "ModuleInterface.h"
#include "Thread.h"

#include <memory>
#include <string>

template <class Result>
class SelectThreadWrapper : public Library::Thread::WorkingThreadWrapper<IConnector::Session, Result>
{
    using Base = Library::Thread::WorkingThreadWrapper<IConnector::Session, Result>;

public:
    SelectThreadWrapper(IConnector* connector, const std::string& connectionName, int id, const std::string& name,
                        const std::string& eventsLogPath, const std::string& errorsLogPath,
                        typename Base::Function function)
        : Base(std::move(function)), m_connector(connector), m_connectionName(connectionName), m_id(id), m_name(name),
          m_eventsLogPath(eventsLogPath), m_errorsLogPath(errorsLogPath)
    {
        if (m_connector != nullptr)
        {
            m_session = std::make_unique<IConnector::Session>(m_connector->OpenSession(m_connectionName));
            // A task without a session would read nothing, and its report
            // would pass for complete without its rows.
            if (m_session->IsEmpty())
                ThrowDatabaseLost(m_connector->GetError());
        }
        else
            m_session = std::make_unique<IConnector::Session>();
    }

    ~SelectThreadWrapper() override
    {
        this->WaitIdle();
        // A failed job left its record: its "Finish" line is written now.
        m_log.reset();
        m_session.reset();
    }

    // The task's own session, to arm it with.
    IConnector::Session& Session() { return *m_session; }
    int Id() const { return m_id; }
    const std::string& Name() const { return m_name; }

protected:
    void BeforeFunction() override
    {
        // The record of an earlier job goes first: it would take this
        // job's id out of the running set.
        m_log.reset();
        auto log = std::make_unique<IOLog>(m_id, m_name);
        MA::SetThreadName(m_name.c_str());
        log->Start(m_eventsLogPath, m_errorsLogPath);
        m_log = std::move(log);
    }

    void AfterFunction() override { m_log.reset(); }

private:
    std::unique_ptr<IConnector::Session> m_session;
    std::unique_ptr<IOLog> m_log;
    IConnector* m_connector;
    const std::string& m_connectionName;
    int m_id;
    std::string m_name;
    const std::string& m_eventsLogPath;
    const std::string& m_errorsLogPath;
};
