#include "classes/CatalogGroupClasses.h"

#include "classes/DlgGroupClasses.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
_COLUMN_PARAM g_columns[] = {{0, 0, 30, LDT_INT32}, {1, CCatalogGroupClasses::TEXT_GROUP_NAME, 200, LDT_TEXT3}};

void CopyCut(const std::string& text, char* buffer, unsigned size)
{
    if (buffer == nullptr || size == 0)
        return;
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

bool BindsCalendar(const Mivo::CInfoGroupClasses& group, int calendarId)
{
    const Mivo::LinkList& bound = group.GroupLinks.Saved;
    return std::any_of(bound.begin(), bound.end(),
                       [calendarId](const Mivo::Link& link) { return link.CalendarId == calendarId; });
}
} // namespace

CCatalogGroupClasses::CCatalogGroupClasses(CGlobalInfo* globalInfo, bool queryNow)
    : TCatalogBase(globalInfo, CATALOG_TYPE, nullptr, queryNow, false)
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

void CCatalogGroupClasses::UpdateDlgEditData(int type)
{
    if (m_dlgEdit)
        m_dlgEdit->UpdateData(type);
}

CDlgCatalog* CCatalogGroupClasses::GetDlgEdit()
{
    if (!ListWindow())
        return nullptr;
    if (!m_dlgEdit)
        m_dlgEdit = new CDlgGroupClasses(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}

void CCatalogGroupClasses::OnRowDelete(int row)
{
    if (!m_wndTable)
        return;
    const auto* group = static_cast<const Mivo::CInfoGroupClasses*>(m_wndTable->GetObjectA(row));
    if (group == nullptr || IsEmptyRow(group))
        return;
    if (!korrin::catalog::AskRemove(HWnd(), DisplayText(*group)))
        return;
    ModifySend(group, korrin::catalog::FUNCTION_DELETE, true, nullptr, false);
}

void CCatalogGroupClasses::AfterUpdateInfo(const IRequestInfo* request, const void* row)
{
    if (request != nullptr && row != nullptr)
    {
        const std::string function = request->GetFunction();
        if (function == korrin::catalog::FUNCTION_INSERT || function == korrin::catalog::FUNCTION_UPDATE)
        {
            // The stored copy is the map's own entry: merged in place, so
            // the map holds the group as the server now has it.
            const auto* group = static_cast<const Mivo::CInfoGroupClasses*>(row);
            auto found = m_objects.find(group->GetUniqueKey());
            if (found != m_objects.end() && &found->second == group)
                found->second.GroupLinks.SpliceIntoSaved();
        }
    }
    CCatalog::AfterUpdateInfo(request, row);
}

int CCatalogGroupClasses::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns)
        *columns = g_columns;
    return static_cast<int>(std::size(g_columns));
}

int CCatalogGroupClasses::CompareRows(long first, long second, int, _SORTFIELD*)
{
    return korrin::catalog::CompareByUniqueKey<Mivo::CInfoGroupClasses>(first, second);
}

double CCatalogGroupClasses::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    const auto* group = static_cast<const Mivo::CInfoGroupClasses*>(row);
    if (group != nullptr && group->IsPermanent() && columnId == 1)
        CopyCut(DisplayText(*group), buffer, size);
    return 0;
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
