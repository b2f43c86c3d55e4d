// The two commands of the audit client on the table "AUDIT:AUDIT_LOG_SHORT":
// the export of events for an XML file, and the search for the previous
// opening of a dealer library before a given change. Each carries its
// values to the server and the server's result back; a command owns its
// filter and its result.
#pragma once

#include "CInfoAuditLog.h"
#include "CInfoAuditLogFilter.h"
#include "DomainVisitor.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Maudit
{

class CInfoAuditLogCommandExportToXml : public IMACommand
{
public:
    static constexpr const char* COMMAND_NAME = "Audit.Log.ExportToXml";

    // Empty name, a default filter, no single event (-1).
    CInfoAuditLogCommandExportToXml();
    // Keeps a copy of the filter (a default filter for null).
    CInfoAuditLogCommandExportToXml(const std::string& fileName, const CInfoAuditLogFilter* filter, int id);
    CInfoAuditLogCommandExportToXml(const CInfoAuditLogCommandExportToXml&) = delete;
    CInfoAuditLogCommandExportToXml& operator=(const CInfoAuditLogCommandExportToXml&) = delete;
    ~CInfoAuditLogCommandExportToXml() override;

    std::string getTableName() const override { return CInfoAuditLogShort::TABLE_NAME; }
    std::string getCommandName() const override { return COMMAND_NAME; }
    void Accept(IMACommandConstVisitor* visitor) const override;
    void Accept(IMACommandVisitor* visitor) override;

    const CInfoAuditLogFilter& getLogFilter() const { return *m_filter; }
    void setLogFilter(const CInfoAuditLogFilter& filter) { *m_filter = filter; }

    // The exported events, or null when there are none. Still owned by the
    // command.
    std::vector<CInfoAuditLog>* getResult() const;
    // Takes ownership of the list and destroys the one held before; the
    // same list again changes nothing.
    void setResult(std::vector<CInfoAuditLog>* result);

    // With a sink, the events of a reply are handed to it one by one as
    // they are read, in the order received, and none is kept in the result:
    // a large page is never held whole. The sink is the reader's own and
    // does not travel.
    using RecordSink = std::function<void(const CInfoAuditLog&)>;
    void setRecordSink(RecordSink sink) { m_recordSink = std::move(sink); }
    const RecordSink& getRecordSink() const { return m_recordSink; }

    bool operator==(const CInfoAuditLogCommandExportToXml& other) const;
    bool operator!=(const CInfoAuditLogCommandExportToXml& other) const { return !(*this == other); }

    std::string FileName;
    int ID = -1; // the one event to export; -1 exports by the filter
    int MinRow = 1;
    int MaxRow = 100000;

private:
    std::unique_ptr<CInfoAuditLogFilter> m_filter;
    std::unique_ptr<std::vector<CInfoAuditLog>> m_result;
    RecordSink m_recordSink;
};

class CCommandGetDeallibOpen : public IMACommand
{
public:
    static constexpr const char* COMMAND_NAME = "Audit.Log.GetDeallibOpen";

    CCommandGetDeallibOpen() = default;
    explicit CCommandGetDeallibOpen(const FileTime& changeActionTime) : m_changeActionTime(changeActionTime) {}
    CCommandGetDeallibOpen(const CCommandGetDeallibOpen&) = delete;
    CCommandGetDeallibOpen& operator=(const CCommandGetDeallibOpen&) = delete;
    ~CCommandGetDeallibOpen() override;

    std::string getTableName() const override { return CInfoAuditLogShort::TABLE_NAME; }
    std::string getCommandName() const override { return COMMAND_NAME; }
    void Accept(IMACommandConstVisitor* visitor) const override;
    void Accept(IMACommandVisitor* visitor) override;

    // The time of the dealer-library change whose preceding opening is
    // wanted.
    const FileTime& getChangeActionTime() const { return m_changeActionTime; }
    void setChangeActionTime(const FileTime& time) { m_changeActionTime = time; }

    // The event that opened the library, or null; still owned by the
    // command.
    const CInfoAuditLog* getResult() const { return m_result.get(); }
    // Takes ownership and destroys the result held before; the same object
    // again changes nothing.
    void setResult(CInfoAuditLog* result);
    // Hands the result (or null) to the caller, who owns it from then on.
    void EjectResult(CInfoAuditLog** out);

    bool operator==(const CCommandGetDeallibOpen& other) const;
    bool operator!=(const CCommandGetDeallibOpen& other) const { return !(*this == other); }

private:
    FileTime m_changeActionTime;
    std::unique_ptr<CInfoAuditLog> m_result;
};

} // namespace Maudit
