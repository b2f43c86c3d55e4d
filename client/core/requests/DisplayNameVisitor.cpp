/*
 * Turns a domain object into one line of readable text. Each Visit overload overwrites
 * m_displayName, so the object visited last decides the name and nothing is carried over from
 * earlier visits. The text comes from the object's own name, its table name, a fixed string, or
 * formatted audit fields whose time first goes through CalendarTime.
 */
#include "velcore/requests/DomainRequestInfo.h"

#include "velcore/helpers/InlineHelpers.h"

#include "Domain/CInfo2AuthProvider.h"
#include "Domain/CInfoAuditActionDef.h"
#include "Domain/CInfoAuditLog.h"
#include "Domain/CInfoAuditLogFilter.h"
#include "Domain/CInfoOrg.h"
#include "Domain/CInfoUser.h"
#include "Utils/StringUtils.h"
#include "win32ui/Resources.h"

namespace
{
// The resource text is itself the Format pattern, so a translation may ask for no argument other
// than one string.
constexpr int IDS_AUDIT_ACTION_DEFINITION = 50234;

SYSTEMTIME CalendarTime(const FileTime& time)
{
    // Starts from zeros, so fields that the conversion leaves unset print as zeros. No time zone
    // shift is applied: a UTC file time yields UTC calendar fields.
    SYSTEMTIME calendar{};
    const FILETIME ticks = FileTimeOfTicks(static_cast<unsigned long long>(time.ToInt64()));
    FileTimeToSystemTime(&ticks, &calendar);
    return calendar;
}
} // namespace

CDisplayNameVisitor::CDisplayNameVisitor() = default;
CDisplayNameVisitor::CDisplayNameVisitor(const CDisplayNameVisitor& other) = default;
CDisplayNameVisitor::CDisplayNameVisitor(CDisplayNameVisitor&& other) noexcept = default;
CDisplayNameVisitor& CDisplayNameVisitor::operator=(const CDisplayNameVisitor& other) = default;
CDisplayNameVisitor& CDisplayNameVisitor::operator=(CDisplayNameVisitor&& other) noexcept = default;
CDisplayNameVisitor::~CDisplayNameVisitor() = default;

void CDisplayNameVisitor::Visit(const Mivo::CInfoOrg& object)
{
    m_displayName = object.OrgName;
}

void CDisplayNameVisitor::Visit(const Mivo::CInfoUser& object)
{
    m_displayName = object.Person.Name.GetFullName();
}

void CDisplayNameVisitor::Visit(const Mivo::CInfoMivo2AuthProvider& object)
{
    m_displayName = object.TableName();
}

void CDisplayNameVisitor::Visit(const Mivo::CInfoUser2AuthProvider& object)
{
    m_displayName = object.TableName();
}

void CDisplayNameVisitor::Visit(const Maudit::CInfoAuditLogShort& object)
{
    // Day first and zero padded for reading: day 5 of month 3 begins with 05.03.
    const SYSTEMTIME t = CalendarTime(object.GetActionTime());
    const std::string when =
        Format("%02hu.%02hu.%04hu, %02hu:%02hu:%02hu", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond);
    m_displayName =
        Format("AuditEvent: { %d, %s, %s }", object.GetID(), when.c_str(), object.GetActionDetails().c_str());
}

void CDisplayNameVisitor::Visit(const Maudit::CInfoAuditLog& object)
{
    // Year first with a T before the time, so these names sort by time as plain text. The ID and
    // details are not part of it.
    const SYSTEMTIME t = CalendarTime(object.GetActionTime());
    m_displayName =
        Format("%04hu-%02hu-%02huT%02hu:%02hu:%02hu", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

void CDisplayNameVisitor::Visit(const Maudit::CInfoAuditLogFilter&)
{
    m_displayName = "Maudit::CInfoAuditFilter";
}

void CDisplayNameVisitor::Visit(const Maudit::CInfoAuditLogByIdFilter&)
{
    m_displayName = "Maudit::CInfoAuditLogByIdFilter";
}

void CDisplayNameVisitor::Visit(const Maudit::CInfoAuditActionDef& object)
{
    const std::string form =
        LoadStringLang(win32ui::ModuleOf(&IDS_AUDIT_ACTION_DEFINITION), IDS_AUDIT_ACTION_DEFINITION);
    m_displayName = Format(form.c_str(), object.Name.c_str());
}

void CDisplayNameVisitor::Visit(const DomainVisitorWrapper& object)
{
    m_displayName = object.DisplayName();
}
