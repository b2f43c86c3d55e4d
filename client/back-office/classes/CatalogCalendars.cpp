#include "classes/CatalogCalendars.h"

#include "classes/CatalogGroupClasses.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "classes/DlgCalendars.h"
#include "kit/DlgEditBase.h"
#include "classes/DlgFilterCalendars.h"
#include "kit/Services.h"

#include <algorithm>

namespace
{
// The services of the catalog's plug-in, else the registered ones.
korrin::Services* PluginOf(CGlobalInfo* globalInfo)
{
    korrin::Services* plugin = korrin::ServicesOf(globalInfo);
    return plugin != nullptr ? plugin : korrin::TheServices();
}

bool Names(const Mivo::LinkList& links, int calendarId)
{
    return std::any_of(links.begin(), links.end(),
                       [calendarId](const Mivo::Link& link) { return link.CalendarId == calendarId; });
}

void AppendAll(Mivo::DateList& to, Mivo::DateList& from)
{
    to.insert(to.end(), from.begin(), from.end());
    from.clear();
}
} // namespace

CCatalogCalendars::CCatalogCalendars(CGlobalInfo* globalInfo, bool queryNow) : TNamedRowsCatalog(globalInfo, queryNow)
{
}

CCatalogCalendars::~CCatalogCalendars()
{
    DestroyDialogs();
}

bool CCatalogCalendars::IsCatalogType(int type)
{
    return type == CLASSES_CATALOG_TYPE || type == GROUPS_CATALOG_TYPE;
}

CDlgCatalog* CCatalogCalendars::NewPanel()
{
    return new CDlgCalendars(this, m_request, m_globalInfo);
}

CDlgFilters* CCatalogCalendars::GetDlgFilters()
{
    if (!ListWindow())
        return nullptr;
    if (!m_dlgFilters)
        m_dlgFilters = new CDlgFilterCalendars(this, m_globalInfo);
    return CCatalog::GetDlgFilters();
}

// ------------------------------------------------------------------ delete

std::vector<std::string> CCatalogCalendars::TablesUsing(const Mivo::CInfoCalendar& calendar)
{
    std::vector<std::string> tables;
    korrin::Services* plugin = PluginOf(m_globalInfo);
    auto* groups = korrin::SharedCatalogOf<CCatalogGroupClasses>(plugin);
    if (groups != nullptr && groups->IsCalendarBound(calendar))
        tables.push_back(korrin::catalog::Text(TEXT_GROUPS_TABLE));
    // Without an answer the calendar may well be linked: it counts as used.
    auto* classes = korrin::SharedCatalogOf<CCatalogMivoClass>(plugin);
    if (classes == nullptr || classes->IsCalendarLinked(calendar.GetUniqueKey()))
        tables.push_back(korrin::catalog::Text(TEXT_CLASSES_TABLE));
    return tables;
}

std::string CCatalogCalendars::InUseMessage(const Mivo::CInfoCalendar& calendar, const std::vector<std::string>& tables)
{
    std::string list;
    for (const std::string& table : tables)
    {
        if (!list.empty())
            list += ", ";
        list += "\"" + table + "\"";
    }
    list += ".";
    std::string text = korrin::edit::FillIn(korrin::catalog::Text(TEXT_IN_USE), list);
    text += "\n\n" + korrin::catalog::Text(TEXT_TABLE) + ": " + GetCatalogTitle() + "\n";
    text += korrin::catalog::Text(TEXT_NAME) + ": " + calendar.CalendarName + "\n";
    return text;
}

void CCatalogCalendars::OnRowDelete(int row)
{
    const Mivo::CInfoCalendar* calendar = RecordAt(row);
    if (calendar == nullptr)
        return;
    const std::vector<std::string> tables = TablesUsing(*calendar);
    if (tables.empty())
    {
        TCatalogBase::OnRowDelete(row);
        return;
    }
    HWND owner = ListWindow() ? ListWindow() : HWnd();
    MessageBoxA(owner, InUseMessage(*calendar, tables).c_str(), korrin::catalog::Text(TEXT_ERROR_CAPTION).c_str(),
                MB_ICONERROR | MB_OK);
}

// ------------------------------------------------------------------ filter

const Mivo::Links& CCatalogCalendars::ClassLinks(int classId)
{
    if (m_linksRead && m_linksClassId == classId)
        return m_classLinks;
    m_linksRead = true;
    m_linksClassId = classId;
    m_classLinks = Mivo::Links();
    if (auto* classes = korrin::SharedCatalogOf<CCatalogMivoClass>(PluginOf(m_globalInfo)))
    {
        ++m_linkReads;
        // A failed read leaves no links: the class groups decide.
        if (!classes->RequestClassLinks(m_classLinks, classId))
            m_classLinks = Mivo::Links();
    }
    return m_classLinks;
}

bool CCatalogCalendars::PassesCalendarFilter(const Mivo::CInfoCalendar& calendar, int kind, int id)
{
    if (id == -1)
        return true;
    const int calendarId = calendar.GetUniqueKey();
    static const CCatalogGroupClasses::ObjectMap none;
    auto* groupsCatalog = korrin::SharedCatalogOf<CCatalogGroupClasses>(PluginOf(m_globalInfo));
    const CCatalogGroupClasses::ObjectMap& groups = groupsCatalog != nullptr ? groupsCatalog->GetObjectsMap() : none;
    if (kind == 1)
    {
        const Mivo::Links& links = ClassLinks(id);
        if (Names(links.Saved, calendarId) || Names(links.ToUpdate, calendarId) || Names(links.ToInsert, calendarId))
            return true;
        for (const auto& [groupId, group] : groups)
            if ((group.Members.empty() || group.Members.count(id) != 0) && Names(group.GroupLinks.Saved, calendarId))
                return true;
        return false;
    }
    if (kind == 2)
    {
        auto found = groups.find(id);
        return found != groups.end() && Names(found->second.GroupLinks.Saved, calendarId);
    }
    return true;
}

bool CCatalogCalendars::IsObjectInFilter(const void* row, const char* text, const void* information)
{
    if (row == nullptr)
        return false;
    // Without a filter record (no filter panel yet) only the text filters:
    // a list refilled before its panel exists must not come up empty.
    const auto* calendar = static_cast<const Mivo::CInfoCalendar*>(row);
    const auto* filter = static_cast<const CalendarFilterInfo*>(information);
    if (filter != nullptr && !PassesCalendarFilter(*calendar, filter->kind, filter->id))
        return false;
    return CCatalog::IsObjectInFilter(row, text, information);
}

void CCatalogCalendars::Fill()
{
    m_linksRead = false;
    TCatalogBase::Fill();
}

bool CCatalogCalendars::Filter(const char* text, INT_PTR parameter)
{
    m_linksRead = false;
    return TCatalogBase::Filter(text, parameter);
}

// ------------------------------------------------------------------- saves

void CCatalogCalendars::MergePending(Mivo::CInfoCalendar& stored)
{
    AppendAll(stored.Dates, stored.DatesToUpdate);
    AppendAll(stored.Dates, stored.DatesToInsert);
    stored.DatesToDelete.clear();
}
