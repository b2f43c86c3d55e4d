/*
 * Implements how the two audit commands are visited, own their results and are compared. Accept
 * passes the concrete command to the visitor, whose matching Visit does the reading or writing,
 * and a null visitor is ignored. Results come in as raw pointers and are owned from then on.
 * Equality covers names, request values and results, but not the record sink.
 */
#include "AuditCommands.h"

namespace Maudit
{

// Both constructors create a filter, so m_filter is never null; getLogFilter, setLogFilter and
// operator== dereference it without a test.
CInfoAuditLogCommandExportToXml::CInfoAuditLogCommandExportToXml() : m_filter(std::make_unique<CInfoAuditLogFilter>())
{
}

CInfoAuditLogCommandExportToXml::CInfoAuditLogCommandExportToXml(const std::string& fileName,
                                                                 const CInfoAuditLogFilter* filter, int id)
    : FileName(fileName), ID(id),
      m_filter(filter ? std::make_unique<CInfoAuditLogFilter>(*filter) : std::make_unique<CInfoAuditLogFilter>())
{
}

CInfoAuditLogCommandExportToXml::~CInfoAuditLogCommandExportToXml() = default;

void CInfoAuditLogCommandExportToXml::Accept(IMACommandConstVisitor* visitor) const
{
    if (visitor)
        visitor->Visit(*this);
}

void CInfoAuditLogCommandExportToXml::Accept(IMACommandVisitor* visitor)
{
    if (visitor)
        visitor->Visit(*this);
}

std::vector<CInfoAuditLog>* CInfoAuditLogCommandExportToXml::getResult() const
{
    // An empty list is still held but reported as null, so callers and operator== treat it like no
    // list.
    return m_result && !m_result->empty() ? m_result.get() : nullptr;
}

void CInfoAuditLogCommandExportToXml::setResult(std::vector<CInfoAuditLog>* result)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the list and keep a
    // dangling pointer; getResult hands out that very pointer, so it can come back here.
    if (result != m_result.get())
        m_result.reset(result);
}

bool CInfoAuditLogCommandExportToXml::operator==(const CInfoAuditLogCommandExportToXml& other) const
{
    if (this == &other)
        return true;
    if (getTableName() != other.getTableName() || getCommandName() != other.getCommandName())
        return false;
    if (FileName != other.FileName || *m_filter != *other.m_filter || ID != other.ID || MinRow != other.MinRow ||
        MaxRow != other.MaxRow)
        return false;
    const std::vector<CInfoAuditLog>* mine = getResult();
    const std::vector<CInfoAuditLog>* theirs = other.getResult();
    if (!mine || !theirs)
        return !mine && !theirs;
    return *mine == *theirs;
}

CCommandGetDeallibOpen::~CCommandGetDeallibOpen() = default;

void CCommandGetDeallibOpen::Accept(IMACommandConstVisitor* visitor) const
{
    if (visitor)
        visitor->Visit(*this);
}

void CCommandGetDeallibOpen::Accept(IMACommandVisitor* visitor)
{
    if (visitor)
        visitor->Visit(*this);
}

void CCommandGetDeallibOpen::setResult(CInfoAuditLog* result)
{
    if (result != m_result.get())
        m_result.reset(result);
}

void CCommandGetDeallibOpen::EjectResult(CInfoAuditLog** out)
{
    // With a null out the command keeps its result; otherwise release leaves it empty, and a
    // second call yields null.
    if (out)
        *out = m_result.release();
}

bool CCommandGetDeallibOpen::operator==(const CCommandGetDeallibOpen& other) const
{
    if (this == &other)
        return true;
    if (getTableName() != other.getTableName() || getCommandName() != other.getCommandName())
        return false;
    if (m_changeActionTime != other.m_changeActionTime)
        return false;
    if (!m_result || !other.m_result)
        return !m_result && !other.m_result;
    return *m_result == *other.m_result;
}

} // namespace Maudit
