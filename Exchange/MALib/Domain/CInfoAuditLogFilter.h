// The selections of the audit log: the filter of a page or a count of
// events, and the filter of one event by its identifier. Filters have no
// key: GetUniqueKey answers -1 and SetUniqueKey refuses by throwing the
// int 1.
#pragma once

#include "CInfoAuditLog.h"

#include <map>
#include <set>
#include <string>

namespace Maudit
{

class CInfoAuditLogFilter : public DomainObject<CInfoAuditLogFilter>
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Maudit_CInfoAuditLogFilter;
    static constexpr const char* GET_LOG_PAGE_FILTER = "MAUDIT:GET_LOG_PAGE_FILTER";
    static constexpr const char* GET_LOG_COUNT_FILTER = "MAUDIT:GET_LOG_COUNT_FILTER";

    CInfoAuditLogFilter() = default;
    explicit CInfoAuditLogFilter(Languages language) : Language(language) {}
    CInfoAuditLogFilter(const CInfoAuditLogFilter&) = default;
    CInfoAuditLogFilter& operator=(const CInfoAuditLogFilter&) = default;

    int GetUniqueKey() const override { return -1; }
    // Throws the int 1: a filter has no key.
    void SetUniqueKey(const int&) override;

    bool operator==(const CInfoAuditLogFilter& other) const;
    bool operator!=(const CInfoAuditLogFilter& other) const { return !(*this == other); }

    Languages Language = Russian;
    FileTime BeginTime;
    FileTime EndTime;
    int UserUid = -1;  // -1: any user
    int AdminUid = -1; // -1: any administrator
    std::string DbUser;
    std::set<int> Actions;
    std::string SearchText;
    std::map<unsigned, std::string> Parameters;
    int MinRow = 1;
    int MaxRow = -1; // -1: up to the end
};

class CInfoAuditLogByIdFilter : public DomainObject<CInfoAuditLogByIdFilter>
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Maudit_CInfoAuditLogByIdFilter;

    // Russian, no event (-1), by the event's own identifier.
    CInfoAuditLogByIdFilter() = default;
    CInfoAuditLogByIdFilter(Languages language, int id, bool byPrevEventId)
        : Language(language), ID(id), ByPrevEventId(byPrevEventId)
    {
    }
    CInfoAuditLogByIdFilter(const CInfoAuditLogByIdFilter&) = default;
    CInfoAuditLogByIdFilter& operator=(const CInfoAuditLogByIdFilter&) = default;

    int GetUniqueKey() const override { return -1; }
    // Throws the int 1: a filter has no key.
    void SetUniqueKey(const int&) override;

    bool operator==(const CInfoAuditLogByIdFilter& other) const
    {
        return Language == other.Language && ID == other.ID && ByPrevEventId == other.ByPrevEventId;
    }
    bool operator!=(const CInfoAuditLogByIdFilter& other) const { return !(*this == other); }

    Languages Language = Russian;
    int ID = -1;
    // false: the event with this identifier; true: the event whose previous
    // event is this identifier.
    bool ByPrevEventId = false;
};

} // namespace Maudit
