// Writers of the settlement calendars with their exception dates, and the
// steps that store calendar links with their security lists for the class
// and class-group writers.
//
// A request carries whole records with their change lists (removed,
// changed, added); the steps apply them in that order, each only after the
// one before succeeded, one statement per date, link or code. The first
// failing statement leaves its code in the request, so the transaction of
// the request rolls back everything it wrote.
#include "MHDX.h"
#include "NullableId.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

#include "Command.h"
#include "Domain/FixedText.h"
#include "Utils/DateUtils.h"

#include <ravek/events.h>

#include <string>
#include <vector>

namespace
{
// A signed 8-bit input parameter of SQL type TINYINT.
CODBC::ParamEntry TinyParam(SQLUSMALLINT ordinal, signed char& value)
{
    // The entry holds the address of value, not a copy, so the variable must live until the
    // statement has run. The callers pass a member of the accessor for this reason.
    return {ordinal, SQL_PARAM_INPUT, SQL_C_STINYINT, SQL_TINYINT, 1, 0, &value, sizeof value};
}

// Creates a calendar (null id) or renames it; the new id comes back.
#define IU_CALENDAR_PARAMS(P)                                                                                          \
    P(NullableId, CalendarId, {}, CODBC::InOut)                                                                        \
    P(CODBC::Text<33>, CalendarName, {})
// The two rows of the list match the two markers of the call in order. The id is bound in both
// directions, which lets InsertCalendar read the new id from the same member.
struct IU_CalendarAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.GMA_NewCalendar(?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(IU_CALENDAR_PARAMS)
};

// A named array, because a string literal itself cannot be a template argument.
constexpr char kDeleteCalendar[] = "{ CALL dbo.GMA_DelCalendar(?) }";
using Delete_CalendarAccessor = IdProcedureAccessor<kDeleteCalendar>;

// One exception date: the calendar, the day at midnight, its type.
struct CalendarDateParams
{
    // The three date statements share these fields and Set, and differ in their text and in the
    // order in which they bind the fields.
    int CalendarId = 0;
    SQL_TIMESTAMP_STRUCT Date{};
    signed char DateType = 0;

    void Set(int calendar, const Mivo::Date& date)
    {
        CalendarId = calendar;
        Date = Library::Utils::ConvertMivoDateToDbTimeStamp(date.GetDate());
        // The flag is stored as 1 or 0, which GetCalendarsDates turns back into true or false.
        DateType = date.GetType() ? 1 : 0;
    }
};

struct Insert_CalendarDateAccessor : CalendarDateParams
{
    static constexpr const char* SqlServerCommand =
        "INSERT INTO dbo.CALENDAR_DATES (CalendarId, Date, DateType) VALUES (?, ?, ?)";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        // The numbers are the positions of the markers in the statement above, so the two must be
        // changed together.
        return {CODBC::Param(1, CalendarId), CODBC::Param(2, Date, 0), TinyParam(3, DateType)};
    }
};

struct Update_CalendarDateAccessor : CalendarDateParams
{
    static constexpr const char* SqlServerCommand =
        "UPDATE dbo.CALENDAR_DATES SET DateType = ? WHERE CalendarId = ? AND Date = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        // The type comes first here because SET stands before WHERE; the calendar and the date,
        // which identify the row, are markers 2 and 3.
        return {TinyParam(1, DateType), CODBC::Param(2, CalendarId), CODBC::Param(3, Date, 0)};
    }
};

struct Delete_CalendarDateAccessor : CalendarDateParams
{
    static constexpr const char* SqlServerCommand = "DELETE FROM dbo.CALENDAR_DATES WHERE CalendarId = ? AND Date = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    // Set fills DateType here too, but the statement has no marker for it: a date is deleted
    // whatever its type.
    std::vector<CODBC::ParamEntry> GetParamEntries() { return {CODBC::Param(1, CalendarId), CODBC::Param(2, Date, 0)}; }
};

// Creates a link (null id) or changes it; the new id comes back.
#define IU_CALENDAR_LINK_PARAMS(P)                                                                                     \
    P(NullableId, LinkId, {}, CODBC::InOut)                                                                            \
    P(short, LinkPriority, 0, CODBC::Size{2})                                                                          \
    P(NullableId, ClassId, {})                                                                                         \
    P(NullableId, GroupClassesId, {})                                                                                  \
    P(int, CalendarId, 0)                                                                                              \
    P(CODBC::Text<13>, CurrencyCode, {}, CODBC::NullWhen{CurrencyNull})
struct IU_CalendarLinkAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.GMA_NewCalendarLink(?,?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    // CurrencyNull below is not a parameter. It is the indicator by which CurrencyCode is sent as
    // null, and it starts as true to match the empty code.
    CODBC_PARAM_ROWS(IU_CALENDAR_LINK_PARAMS)
    bool CurrencyNull = true;

    // The class and group are passed separately from the link, because InsertCalendarsLinks
    // imposes its caller's values while UpdateCalendarsLinks hands over the link's own.
    void Set(const Mivo::Link& link, const TNullableValue<int>& classId, const TNullableValue<int>& groupClassesId)
    {
        LinkId.Set(link.LinkId);
        LinkPriority = link.LinkPriority;
        ClassId.Set(classId);
        GroupClassesId.Set(groupClassesId);
        CalendarId = link.CalendarId;
        Mivo::SetFixedText(CurrencyCode, link.CurrencyCode);
        // A link without a currency is stored with null and not with an empty text.
        CurrencyNull = link.CurrencyCode.empty();
    }
};

constexpr char kDeleteCalendarLink[] = "{ CALL dbo.GMA_DelCalendarLink(?) }";
using Delete_CalendarLinkAccessor = IdProcedureAccessor<kDeleteCalendarLink>;

#define INSERT_CALENDAR_SECURITY_PARAMS(P)                                                                             \
    P(int, LinkId, 0)                                                                                                  \
    P(CODBC::Text<13>, SecurityCode, {})                                                                               \
    P(short, SecurityType, 0, CODBC::Size{2})
// Holds one code per row; SecurityType tells the two lists of a link apart.
struct Insert_CalendarSecurityAccessor
{
    static constexpr const char* SqlServerCommand =
        "INSERT INTO dbo.CALENDAR_SECURITIES (LinkId, SecurityCode, SecurityType) VALUES (?, ?, ?)";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(INSERT_CALENDAR_SECURITY_PARAMS)
};

#define DELETE_CALENDAR_SECURITIES_PARAMS(P) P(int, LinkId, 0)
// There is no condition on SecurityType, so one run removes the rows of both lists of the link.
struct Delete_CalendarSecuritiesAccessor
{
    static constexpr const char* SqlServerCommand = "DELETE FROM dbo.CALENDAR_SECURITIES WHERE LinkId = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(DELETE_CALENDAR_SECURITIES_PARAMS)
};

// Runs one date statement per date of the list; stops at the first failure.
template <class Accessor>
bool WriteDates(MHDX& request, int calendar, const Mivo::DateList& dates, const char* source, int line)
{
    // An empty list runs no statement and counts as success. After a failure the remaining dates
    // are not tried.
    for (const Mivo::Date& date : dates)
    {
        // The accessor chosen by the caller decides between insert, update and delete; it needs a
        // Set that takes a calendar id and a date.
        CCommand<Accessor> command(request.GetMIVODBObject()->GetConnector());
        command.Set(calendar, date);
        // The source and line are the caller's, so what is passed on points to the step that asked
        // for the dates and not to this shared loop.
        if (!WriterSource::Run(request, command, std::string(), source, line))
            return false;
    }
    return true;
}
} // namespace

// ---------------------------------------------------------------- calendars

bool TMIVODB::InsertCalendar(MHDX& request)
{
    Mivo::CInfoCalendar calendar;
    calendar.FromAlert(&request.newRow);
    // An id of -1 marks a calendar not yet stored. The answer is kept in a variable because the id
    // is overwritten further down.
    const bool insert = calendar.CalendarId == -1;
    devent(50, "%sa calendar. Parameters: CalendarID[%d], CalendarName[%s].", insert ? "Insert " : "Update ",
           calendar.CalendarId, calendar.CalendarName.c_str());
    CCommand<IU_CalendarAccessor> command(GetConnector());
    command.CalendarId.Set(calendar.CalendarId);
    Mivo::SetFixedText(command.CalendarName, calendar.CalendarName);
    bool ok = WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__);
    // A new calendar has dates to insert and nothing else. For an existing one the order matters:
    // if a day is both removed and added, deleting last would take away the row just inserted.
    // Each step starts only if the one before it succeeded.
    if (ok && insert)
    {
        // Must come before the dates are inserted, which would otherwise be stored under -1; the
        // reply carries this id as well.
        calendar.CalendarId = command.CalendarId.value;
        ok = InsertCalendarsDates(request, calendar);
    }
    else if (ok)
        ok = DeleteCalendarsDates(request, calendar) && UpdateCalendarsDates(request, calendar) &&
             InsertCalendarsDates(request, calendar);
    // A reply is made on failure too, with 0 in place of 1. The method therefore returns true
    // either way, and the outcome has to be read from the reply.
    request.CreateModifyDataReply(true, ok ? 1 : 0, calendar.CalendarId, -1);
    return true;
}

bool TMIVODB::UpdateCalendar(MHDX& request)
{
    // The id in the record decides what happens, not the method called: a record with -1 is
    // created here as well.
    return InsertCalendar(request);
}

bool TMIVODB::DeleteCalendar(MHDX& request)
{
    Mivo::CInfoCalendar calendar;
    calendar.FromAlert(&request.newRow);
    devent(50, "Delete a calendar. Parameters: CalendarID[%d], CalendarName[%s].", calendar.CalendarId,
           calendar.CalendarName.c_str());
    CCommand<Delete_CalendarAccessor> command(GetConnector());
    // Only the id of the record reaches the procedure; the name is used for the event text.
    command.Id.Set(calendar.CalendarId);
    const bool ok = WriterSource::Run(request, command, std::string(), WriterSource::DeleteData, __LINE__);
    request.CreateModifyDataReply(true, ok ? 1 : 0, calendar.CalendarId, -1);
    return true;
}

bool TMIVODB::InsertCalendarsDates(MHDX& request, const Mivo::CInfoCalendar& calendar)
{
    // Takes the id from the object, so a new calendar must have received its own before this call.
    return WriteDates<Insert_CalendarDateAccessor>(request, calendar.CalendarId, calendar.DatesToInsert,
                                                   WriterSource::InsertData, __LINE__);
}

bool TMIVODB::UpdateCalendarsDates(MHDX& request, const Mivo::CInfoCalendar& calendar)
{
    // Changes the type of days already stored. The day itself is the key, so moving an exception
    // to another day takes a removal and an addition.
    return WriteDates<Update_CalendarDateAccessor>(request, calendar.CalendarId, calendar.DatesToUpdate,
                                                   WriterSource::UpdateData, __LINE__);
}

bool TMIVODB::DeleteCalendarsDates(MHDX& request, const Mivo::CInfoCalendar& calendar)
{
    return WriteDates<Delete_CalendarDateAccessor>(request, calendar.CalendarId, calendar.DatesToDelete,
                                                   WriterSource::DeleteData, __LINE__);
}

// ----------------------------------------------------------- calendar links

bool TMIVODB::InsertCalendarsLinks(MHDX& request, Mivo::Links& links, std::vector<int>& newLinkIds,
                                   const TNullableValue<int>& classId, const TNullableValue<int>& groupClassesId)
{
    // The ids are returned in the order of ToInsert. On failure the list holds those stored so
    // far, including a link whose securities failed: if that happens at the third link, three ids
    // are in it.
    newLinkIds.clear();
    // The links are stored under the caller's class or group, whatever they
    // carry themselves.
    for (Mivo::Link& link : links.ToInsert)
    {
        CCommand<IU_CalendarLinkAccessor> command(GetConnector());
        command.Set(link, classId, groupClassesId);
        if (!WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__))
            return false;
        // The new id is written back into the link, because InsertCalendarsSecurities stores the
        // codes under link.LinkId. This is why links is not const here.
        link.LinkId = command.LinkId.value;
        newLinkIds.push_back(link.LinkId);
        if (!InsertCalendarsSecurities(request, link))
            return false;
    }
    return true;
}

bool TMIVODB::UpdateCalendarsLinks(MHDX& request, Mivo::Links& links)
{
    for (const Mivo::Link& link : links.ToUpdate)
    {
        CCommand<IU_CalendarLinkAccessor> command(GetConnector());
        // Class and group are taken from the link itself, unlike in InsertCalendarsLinks, so the
        // record must carry the right ones.
        command.Set(link, link.ClassId, link.GroupClassesId);
        if (!WriterSource::Run(request, command, std::string(), WriterSource::UpdateData, __LINE__))
            return false;
        // The security rows are written anew under the id the link holds.
        if (!DeleteCalendarsSecurities(request, link) || !InsertCalendarsSecurities(request, link))
            return false;
    }
    return true;
}

bool TMIVODB::DeleteCalendarsLinks(MHDX& request, const Mivo::Links& links)
{
    for (const Mivo::Link& link : links.ToDelete)
    {
        CCommand<Delete_CalendarLinkAccessor> command(GetConnector());
        // The id is all the procedure needs; the other fields of a removed link are not looked at.
        command.Id.Set(link.LinkId);
        if (!WriterSource::Run(request, command, std::string(), WriterSource::DeleteData, __LINE__))
            return false;
    }
    return true;
}

bool TMIVODB::InsertCalendarsSecurities(MHDX& request, const Mivo::Link& link)
{
    // Both lists go into the same table, one statement per code. A link with two codes and one
    // ISIN takes three statements, and one with empty lists takes none and succeeds.
    for (const Mivo::SecColl* list : {&link.SecCodes, &link.SecIsins})
        for (const auto& code : list->Codes)
        {
            CCommand<Insert_CalendarSecurityAccessor> command(GetConnector());
            command.LinkId = link.LinkId;
            Mivo::SetFixedText(command.SecurityCode, code);
            // The type comes from the list being written. GetCalendarsSecurities selects by the
            // same value, so a code returns to the list it came from.
            command.SecurityType = static_cast<short>(list->GetSecType());
            if (!WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__))
                return false;
        }
    return true;
}

// Clears the codes and ISINs of the link together, which is why UpdateCalendarsLinks must insert
// both lists again afterwards, not just the one that changed.
bool TMIVODB::DeleteCalendarsSecurities(MHDX& request, const Mivo::Link& link)
{
    CCommand<Delete_CalendarSecuritiesAccessor> command(GetConnector());
    command.LinkId = link.LinkId;
    return WriterSource::Run(request, command, std::string(), WriterSource::DeleteData, __LINE__);
}
