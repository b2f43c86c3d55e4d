// Readers of the settlement calendars, the class groups, the calendar links
// of classes and groups with their security lists, and the security tags.
//
// The nested reads (dates of a calendar, members and links of a group,
// security lists of a link) run while the outer rows are still being
// fetched, each on a statement of its own on the request's connection.
#include "MHDX.h"
#include "ReaderRows.h"
#include "TMIVODB.h"

#include "Command.h"
#include "Domain/CInfoCalendar.h"
#include "Domain/CInfoGroupClasses.h"
#include "Domain/CInfoSecurityTag.h"
#include "Utils/DateUtils.h"

#include <string>

namespace
{
// A nullable id as a condition on its column.
std::string Equals(const char* column, const TNullableValue<int>& value)
{
    // The added 1 = 0 makes the condition false for every row. For class 5 and a null group the
    // caller gets "(ClassId = 5 AND GroupClassesId IS NULL) OR (ClassId IS NULL AND GroupClassesId
    // IS NULL AND 1 = 0)"; without the addition the second half would let in links bound to
    // neither.
    if (value.IsNull())
        return std::string(column) + " IS NULL AND 1 = 0";
    return std::string(column) + " = " + std::to_string(value.GetValue());
}

// Appends a domain object's alert form as one row and counts it.
void AddObject(MHDX& request, const DomainVisitorWrapper& object)
{
    // The object is copied into its alert form at this moment, so its nested lists must have been
    // filled before the call.
    CAlert row;
    object.ToAlert(&row);
    ReaderRows::AddRow(request, row);
}
} // namespace

// Sends one row per calendar, each with its dates inside. A failed nested read ends the whole read
// with false, though the rows added before it are not taken back here.
bool TMIVODB::GetCalendars(MHDX& request)
{
    CCommandDynamic command(GetConnector());
    if (!ReaderRows::Open(request, command, "SELECT CalendarId, CalendarName FROM dbo.CALENDARS WITH(NOLOCK)",
                          __LINE__))
        return false;
    while (command.MoveNext())
    {
        // A new object per row, so nothing of the calendar before it is carried over.
        Mivo::CInfoCalendar calendar;
        calendar.CalendarId = ReaderRows::IntOr(command, 1, -1);
        calendar.CalendarName = command.GetString(2);
        if (!GetCalendarsDates(request, calendar))
            return false;
        AddObject(request, calendar);
    }
    return true;
}

// Selects by calendar.CalendarId, so the caller must set the id first; the dates found replace
// those in the object.
bool TMIVODB::GetCalendarsDates(MHDX& request, Mivo::CInfoCalendar& calendar)
{
    calendar.Dates.clear();
    CCommandDynamic command(GetConnector());
    if (!ReaderRows::Open(request, command,
                          "SELECT Date, DateType FROM dbo.CALENDAR_DATES WITH(NOLOCK) WHERE CalendarId = " +
                              std::to_string(calendar.CalendarId),
                          __LINE__))
        return false;
    while (command.MoveNext())
    {
        // Zeroed for each row, so no part of the date before it can remain.
        tagTIMESTAMP_STRUCT date{};
        command.GetValue<tagTIMESTAMP_STRUCT>(date, 1);
        // The type becomes a flag: 0 gives false, any other number true. The writers store the
        // same flag as 1 or 0.
        calendar.Dates.emplace_back(Library::Utils::ConvertDbTimeStampToMivoDate(date),
                                    ReaderRows::IntOr(command, 2, 0) != 0);
    }
    return true;
}

// Each group is completed by two nested reads, its member classes and its links, before it is
// added as a row.
bool TMIVODB::GetGroupClasses(MHDX& request)
{
    CCommandDynamic command(GetConnector());
    if (!ReaderRows::Open(request, command,
                          "SELECT GroupClassesId, GroupClassesName FROM dbo.CALENDAR_GROUP_CLASSES WITH(NOLOCK)",
                          __LINE__))
        return false;
    while (command.MoveNext())
    {
        Mivo::CInfoGroupClasses group;
        group.GroupClassesId = ReaderRows::IntOr(command, 1, -1);
        group.GroupClassesName = command.GetString(2);
        // The empty class argument switches off the class half of the link query, so GroupLinks
        // receives the links bound to this group. If the members cannot be read, the links are not
        // asked for.
        if (!GetGroupClassesMemebers(request, group) ||
            !GetCalendarsLinks(request, group.GroupLinks, TNullableValue<int>(), group.GroupClassesId))
            return false;
        AddObject(request, group);
    }
    return true;
}

bool TMIVODB::GetGroupClassesMemebers(MHDX& request, Mivo::CInfoGroupClasses& group)
{
    // Rows are inserted into the existing collection, so it has to be emptied first.
    group.Members.clear();
    CCommandDynamic command(GetConnector());
    if (!ReaderRows::Open(
            request, command,
            "SELECT ClassId FROM dbo.CALENDAR_GROUP_CLASSES_MEMBERS WITH(NOLOCK) WHERE GroupClassesId = " +
                std::to_string(group.GroupClassesId),
            __LINE__))
        return false;
    while (command.MoveNext())
        group.Members.insert(ReaderRows::IntOr(command, 1, 0));
    return true;
}

bool TMIVODB::GetCalendarsLinks(MHDX& request, Mivo::Links& links, const TNullableValue<int>& classId,
                                const TNullableValue<int>& groupClassesId)
{
    // Only the stored links are replaced; the change lists ToInsert, ToUpdate and ToDelete are
    // left as they are.
    links.Saved.clear();
    // A null argument disables its half: the links of one class or of one
    // class group, never a link bound to both or to neither.
    const std::string sql = "SELECT LinkId, LinkPriority, CalendarId, CurrencyCode FROM dbo.CALENDAR_LINKS "
                            "WITH(NOLOCK) WHERE (" +
                            Equals("ClassId", classId) + " AND GroupClassesId IS NULL) OR (ClassId IS NULL AND " +
                            Equals("GroupClassesId", groupClassesId) + ")";
    CCommandDynamic command(GetConnector());
    if (!ReaderRows::Open(request, command, sql, __LINE__))
        return false;
    while (command.MoveNext())
    {
        short priority = 0;
        command.GetValue<short>(priority, 2);
        // The class and group come from the arguments and not from columns: the WHERE clause lets
        // through only rows that hold exactly these values.
        links.Saved.emplace_back(ReaderRows::IntOr(command, 1, -1), classId, groupClassesId,
                                 ReaderRows::IntOr(command, 3, 0), priority,
                                 MA::CIBasicString<char>(command.GetString(4)));
        // The link is completed in place inside the list. The reference stays valid because the
        // nested read does not add to Saved.
        if (!GetCalendarsSecurities(request, links.Saved.back()))
            return false;
    }
    return true;
}

// Codes and ISINs share one table and are told apart by SecurityType, so the same statement runs
// once for each list with the type that list reports.
bool TMIVODB::GetCalendarsSecurities(MHDX& request, Mivo::Link& link)
{
    for (Mivo::SecColl* list : {&link.SecCodes, &link.SecIsins})
    {
        list->Codes.clear();
        // Declared inside the loop, so each list is read through a statement of its own.
        CCommandDynamic command(GetConnector());
        if (!ReaderRows::Open(request, command,
                              "SELECT SecurityCode FROM dbo.CALENDAR_SECURITIES WITH(NOLOCK) WHERE LinkId = " +
                                  std::to_string(link.LinkId) +
                                  " AND SecurityType = " + std::to_string(static_cast<int>(list->GetSecType())),
                              __LINE__))
            return false;
        while (command.MoveNext())
            list->Codes.insert(MA::CIBasicString<char>(command.GetString(1)));
    }
    return true;
}

// The filter name chooses the question: SECURITY_CLASS_ID returns the links of one class with
// their securities, and CALENDAR_ID returns a single yes or no. Both answers are written straight
// into request.rows, not through AddObject.
bool TMIVODB::GetCLASSESLINKS(MHDX& request)
{
    if (request.filter == "SECURITY_CLASS_ID")
    {
        int classId = 0;
        request.filterParams >> classId;
        Mivo::Links links;
        if (!GetCalendarsLinks(request, links, classId, TNullableValue<int>()))
            return false;
        links.ToAlert(request.rows);
        return true;
    }
    if (request.filter == "CALENDAR_ID")
    {
        int calendarId = 0;
        request.filterParams >> calendarId;
        const bool postgres = request.IsDBPostGres();
        // One row is enough to prove that a class uses the calendar, so the search stops there,
        // with TOP 1 or LIMIT 1 by dialect. Links bound to a class group do not count.
        const std::string sql = std::string("SELECT") + (postgres ? "" : " TOP 1") +
                                " ClassId FROM dbo.CALENDAR_LINKS WITH(NOLOCK) WHERE ClassId IS NOT NULL AND "
                                "GroupClassesId IS NULL AND CalendarId = " +
                                std::to_string(calendarId) + (postgres ? " LIMIT 1;" : "");
        CCommandDynamic command(GetConnector());
        if (!ReaderRows::Open(request, command, sql, __LINE__))
            return false;
        // Whether there is a first row is itself the answer; the ClassId is never read.
        request.rows << command.MoveNext();
        return true;
    }
    // A question this reader does not know is a broken request: it gets the
    // read error, never its own payload back.
    CreateCommonError(request.alert, request.userId, request.tableName, "Unknown filter " + request.filter);
    return false;
}

// The join repeats a tag on one row per value, and the loop folds these rows back into one object.
// Rows (1, 0), (1, 1), (2, null) give tag 1 with two values, added when id 2 appears, and tag 2
// with none, added after the loop. This relies on ORDER BY: unsorted rows would send a tag several
// times.
bool TMIVODB::GetSecurityTags(MHDX& request)
{
    CCommandDynamic command(GetConnector());
    if (!ReaderRows::Open(request, command,
                          "SELECT ST.TAG_ID, ST.TAG_NAME_RU, ST.TAG_NAME_EN, ST.VALUE_TYPE, STE.ENUM_INDEX, "
                          "STE.ENUM_VALUE_RU, STE.ENUM_VALUE_EN FROM dbo.SECURITY_TAGS AS ST WITH(NOLOCK) LEFT JOIN "
                          "dbo.SECURITY_TAGS_ENUMS AS STE WITH(NOLOCK) ON ST.TAG_ID = STE.TAG_ID ORDER BY ST.TAG_ID",
                          __LINE__))
        return false;
    Mivo::CInfoSecurityTag tag;
    // Here -1 means that no tag has been read yet, which keeps an empty object from being added at
    // the first row or for an empty table.
    tag.TagId = -1;
    while (command.MoveNext())
    {
        request.TestCancelExecution();
        const int id = ReaderRows::IntOr(command, 1, 0);
        if (id != tag.TagId)
        {
            if (tag.TagId != -1)
                AddObject(request, tag);
            // The same object serves all tags, so the values of the tag just added must go before
            // the next one is filled.
            tag.EnumValues.clear();
            tag.TagId = id;
            tag.NameRu = command.GetString(2);
            tag.NameEn = command.GetString(3);
            tag.ValueType = ReaderRows::FirstChar(command, 4);
        }
        // A tag without values arrives as one row whose value columns are
        // null: it adds no entry.
        int index = 0;
        if (!command.GetValue<int>(index, 5))
            continue;
        Mivo::CInfoSecurityTagsEnum value;
        value.EnumIndex = index;
        value.ValueRu = command.GetString(6);
        value.ValueEn = command.GetString(7);
        tag.EnumValues.push_back(value);
    }
    // The loop adds a tag when the next id appears, so the last one is still waiting here.
    if (tag.TagId != -1)
        AddObject(request, tag);
    return true;
}
