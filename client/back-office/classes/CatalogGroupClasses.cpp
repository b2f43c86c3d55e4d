#include "classes/CatalogGroupClasses.h"

#include "classes/DlgGroupClasses.h"

#include <algorithm>

namespace
{
bool BindsCalendar(const Mivo::CInfoGroupClasses& group, int calendarId)
{
    const Mivo::LinkList& bound = group.GroupLinks.Saved;
    return std::any_of(bound.begin(), bound.end(),
                       [calendarId](const Mivo::Link& link) { return link.CalendarId == calendarId; });
}
} // namespace

CCatalogGroupClasses::CCatalogGroupClasses(CGlobalInfo* globalInfo, bool queryNow)
    : TNamedRowsCatalog(globalInfo, queryNow)
{
}

CCatalogGroupClasses::~CCatalogGroupClasses()
{
    DestroyDialogs();
}

std::string CCatalogGroupClasses::DisplayText(const Mivo::CInfoGroupClasses& group)
{
    return group.Members.empty() ? korrin::catalog::Text(TEXT_ALL_CLASSES) : group.GroupClassesName;
}

bool CCatalogGroupClasses::IsCatalogType(int type)
{
    return type == CLASSES_CATALOG_TYPE;
}

CDlgCatalog* CCatalogGroupClasses::NewPanel()
{
    return new CDlgGroupClasses(this, m_request, m_globalInfo);
}

void CCatalogGroupClasses::OnRowDelete(int row)
{
    const Mivo::CInfoGroupClasses* group = RecordAt(row);
    if (group == nullptr)
        return;
    if (!korrin::catalog::AskRemove(HWnd(), DisplayText(*group)))
        return;
    ModifySend(group, korrin::catalog::FUNCTION_DELETE, true, nullptr, false);
}

std::vector<const Mivo::CInfoGroupClasses*> CCatalogGroupClasses::GroupsWithClass(int classId) const
{
    std::vector<const Mivo::CInfoGroupClasses*> found;
    for (const auto& [id, group] : m_objects)
        if (group.Members.count(classId) != 0)
            found.push_back(&group);
    return found;
}

bool CCatalogGroupClasses::RemoveClassFromGroups(int classId)
{
    // Copies first: every reply rebuilds the entries of this catalog's map.
    std::vector<Mivo::CInfoGroupClasses> holding;
    for (const Mivo::CInfoGroupClasses* group : GroupsWithClass(classId))
        holding.push_back(*group);
    if (holding.empty() || m_globalInfo == nullptr)
        return false;
    CCatalogGroupClasses sender(m_globalInfo, false);
    bool result = false;
    for (const Mivo::CInfoGroupClasses& group : holding)
    {
        Mivo::CInfoGroupClasses changed = group;
        changed.Members.erase(classId);
        const bool last = changed.Members.empty();
        result = false;
        sender.ModifySend(last ? &group : &changed,
                          last ? korrin::catalog::FUNCTION_DELETE : korrin::catalog::FUNCTION_UPDATE, true, &result,
                          false);
        if (!result)
            break;
    }
    return result;
}

bool CCatalogGroupClasses::IsCalendarBound(const Mivo::CInfoCalendar& calendar) const
{
    return IsCalendarBound(calendar.GetUniqueKey());
}

bool CCatalogGroupClasses::IsCalendarBound(int calendarId) const
{
    return std::any_of(m_objects.begin(), m_objects.end(),
                       [calendarId](const auto& entry) { return BindsCalendar(entry.second, calendarId); });
}

const Mivo::CInfoGroupClasses* CCatalogGroupClasses::FindAllClassesGroup() const
{
    for (const auto& [id, group] : m_objects)
        if (group.Members.empty())
            return &group;
    return nullptr;
}
