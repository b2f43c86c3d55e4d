/*
 * Writes domain objects and audit commands as alert fields and reads them back. For the plain
 * classes the two macros expand one field list per class into a writer and a reader. The two
 * commands are coded by hand: both names go into the outer alert, followed by one nested alert
 * that an inner visitor and direct stream calls fill in turn. Each command reader must therefore
 * take the nested fields in exactly the order its writer put them. It collects them in locals and
 * changes the command last.
 */
#include "AlertVisitors.h"

#include "AlertForm.h"
#include "AuditCommands.h"
#include "CInfo2AuthProvider.h"
#include "CInfoAuditActionDef.h"
#include "CInfoAuditLog.h"
#include "CInfoAuditLogFilter.h"
#include "CInfoOrg.h"
#include "CInfoUser.h"
#include "DomainForms.def"

#include <memory>
#include <stdexcept>
#include <vector>

// Every Visit of the two visitors for the classes of DomainForms.def: write
// or read the class's form over the visitor's alert.
#define DOMAIN_WRITER(cls)                                                                                             \
    void CToAlertDomainVisitor::Visit(const cls& o)                                                                    \
    {                                                                                                                  \
        if (!m_alert)                                                                                                  \
            return;                                                                                                    \
        CAlert& alert = *m_alert;                                                                                      \
        DOMAIN_FORM_##cls(DOMAIN_FORM_WRITE)                                                                           \
    }
#define DOMAIN_READER(cls)                                                                                             \
    void CFromAlertDomainVisitor::Visit(cls& o)                                                                        \
    {                                                                                                                  \
        if (!m_alert)                                                                                                  \
            return;                                                                                                    \
        CAlert& alert = *m_alert;                                                                                      \
        DOMAIN_FORM_##cls(DOMAIN_FORM_READ)                                                                            \
    }

using namespace Mivo;
using namespace Maudit;

// The class names must stay unqualified, which the using directives above allow: the macro pastes
// the name onto DOMAIN_FORM_, and a name with a namespace in front would not form the list's macro
// name.
DOMAIN_WRITER(CInfoOrg)
DOMAIN_WRITER(CInfoUser)
DOMAIN_WRITER(CInfoMivo2AuthProvider)
DOMAIN_WRITER(CInfoUser2AuthProvider)
DOMAIN_WRITER(CInfoAuditLogShort)
DOMAIN_WRITER(CInfoAuditLog)
DOMAIN_WRITER(CInfoAuditLogFilter)
DOMAIN_WRITER(CInfoAuditLogByIdFilter)
DOMAIN_WRITER(CInfoAuditActionDef)

DOMAIN_READER(CInfoOrg)
DOMAIN_READER(CInfoUser)
DOMAIN_READER(CInfoMivo2AuthProvider)
DOMAIN_READER(CInfoUser2AuthProvider)
DOMAIN_READER(CInfoAuditLogShort)
DOMAIN_READER(CInfoAuditLog)
DOMAIN_READER(CInfoAuditLogFilter)
DOMAIN_READER(CInfoAuditLogByIdFilter)
DOMAIN_READER(CInfoAuditActionDef)

void CToAlertDomainVisitor::Visit(const DomainVisitorWrapper& object)
{
    object.ToAlert(m_alert);
}

void CFromAlertDomainVisitor::Visit(DomainVisitorWrapper& object)
{
    object.FromAlert(m_alert);
}

// ----------------------------------------------------------------- commands

namespace
{
// The caller has to append the nested alert right after these two names, because ReadCommandHead
// takes all three fields in one go.
void WriteCommandHead(CAlert& alert, const IMACommand& command)
{
    alert << command.getTableName();
    alert << command.getCommandName();
}

// Reads the head and the nested alert of a command and checks the names.
void ReadCommandHead(CAlert& alert, const IMACommand& command, CAlert& nested)
{
    std::string tableName;
    std::string commandName;
    alert >> tableName;
    alert >> commandName;
    alert >> nested;
    // All three fields have been taken from the outer alert by now, so a mismatch throws with that
    // alert already read past them, but before a nested field is interpreted or the command is
    // changed.
    if (tableName != command.getTableName())
        throw std::runtime_error(CFromAlertDomainVisitor::INCORRECT_TABLE_NAME);
    if (commandName != command.getCommandName())
        throw std::runtime_error(CFromAlertDomainVisitor::INCORRECT_COMMAND_NAME);
}
} // namespace

void CToAlertDomainVisitor::Visit(const CInfoAuditLogCommandExportToXml& command)
{
    if (!m_alert)
        return;
    CAlert nested;
    // The inner visitor writes into the same nested alert as the direct calls below, so the fields
    // of the filter and of the records lie between the command's own fields, not in alerts of
    // their own. Reordering these statements changes the format.
    CToAlertDomainVisitor inner(&nested);
    nested << command.FileName;
    command.getLogFilter().Accept(&inner);
    nested << command.ID;
    nested << command.MinRow;
    nested << command.MaxRow;
    const std::vector<CInfoAuditLog>* result = command.getResult();
    // getResult answers null for an empty list too, so an empty list and a missing one both travel
    // as 0. Three records travel as the number 3 followed by three record forms.
    nested << static_cast<int>(result ? result->size() : 0);
    if (result)
        for (const CInfoAuditLog& record : *result)
            record.Accept(&inner);

    // The outer alert is first touched here; an exception while the nested one is being filled
    // leaves it as it was.
    WriteCommandHead(*m_alert, command);
    *m_alert << nested;
}

void CFromAlertDomainVisitor::Visit(CInfoAuditLogCommandExportToXml& command)
{
    if (!m_alert)
        return;
    CAlert nested;
    ReadCommandHead(*m_alert, command, nested);

    CFromAlertDomainVisitor inner(&nested);
    std::string fileName;
    CInfoAuditLogFilter filter;
    int id = -1;
    int minRow = 1;
    int maxRow = 100000;
    int count = 0;
    nested >> fileName;
    filter.Accept(&inner);
    nested >> id;
    nested >> minRow;
    nested >> maxRow;
    nested >> count;
    // Record by record: a count beyond the bytes present ends at the end of
    // the alert instead of allocating for it.
    std::unique_ptr<std::vector<CInfoAuditLog>> records;
    // This is a reference to the command's own sink, not a copy, so the sink must not be replaced
    // on the command while the records are being read.
    const CInfoAuditLogCommandExportToXml::RecordSink& sink = command.getRecordSink();
    if (count > 0)
    {
        // The list is made only when there is no sink, which is what lets the loop below use
        // records without a test.
        if (!sink)
            records = std::make_unique<std::vector<CInfoAuditLog>>();
        // If the third of five records fails to read, a sink has already received the first two
        // and they are not taken back; without a sink the partial list is freed. The command keeps
        // its old values in both cases.
        for (int i = 0; i < count; ++i)
        {
            CInfoAuditLog record;
            record.Accept(&inner);
            if (sink)
                sink(record);
            else
                records->push_back(std::move(record));
        }
    }

    // Nothing is read from the alert after this point, so a short or malformed alert cannot leave
    // the command half updated.
    command.FileName = fileName;
    command.setLogFilter(filter);
    command.ID = id;
    command.MinRow = minRow;
    command.MaxRow = maxRow;
    if (records)
        command.setResult(records.release());
}

void CToAlertDomainVisitor::Visit(const CCommandGetDeallibOpen& command)
{
    if (!m_alert)
        return;
    CAlert nested;
    CToAlertDomainVisitor inner(&nested);
    nested << command.getChangeActionTime();
    const CInfoAuditLog* result = command.getResult();
    // The flag tells the reader whether an event form follows; without it the reader would run
    // into the end of the nested alert when there is no result.
    nested << (result != nullptr);
    if (result)
        result->Accept(&inner);

    WriteCommandHead(*m_alert, command);
    *m_alert << nested;
}

void CFromAlertDomainVisitor::Visit(CCommandGetDeallibOpen& command)
{
    if (!m_alert)
        return;
    CAlert nested;
    ReadCommandHead(*m_alert, command, nested);

    FileTime changeActionTime;
    bool hasResult = false;
    nested >> changeActionTime;
    nested >> hasResult;
    std::unique_ptr<CInfoAuditLog> result;
    if (hasResult)
    {
        result = std::make_unique<CInfoAuditLog>();
        CFromAlertDomainVisitor inner(&nested);
        result->Accept(&inner);
    }

    command.setChangeActionTime(changeActionTime);
    // With no event in the alert, release gives null and setResult drops the result the command
    // held before.
    command.setResult(result.release());
}
