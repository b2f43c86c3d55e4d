// The builder of the two-factor events report: the log-on, log-off and
// two-factor events of users over a period, gathered by user before any is
// written, so that the order of the database's rows never decides the
// order of the report.
//
// A builder belongs to one request thread.
#pragma once

#include "ReportPerson.h"
#include "ReportXMLBase.h"

#include <deque>
#include <map>
#include <string>

class Users_2Auth : public ReportXMLBase
{
public:
    struct Users : ReportPerson
    {
    };
    // Texts as the database gave them; escaped when written as XML.
    struct Events
    {
        int eventId = 0;
        // "YYYY-MM-DDThh:mm:ss".
        std::string eventTime;
        std::string action;
        std::string dbLogin;
        std::string details;
        std::string authType;
        std::string result;
        // The id of the user the event concerns, as text.
        std::string userText;
        std::string ipAddress;
    };

    // Days YYYYMMDD and times hhmmss of the period as asked for.
    Users_2Auth(int userFilter, unsigned dayFrom, unsigned dayTo, unsigned timeFrom, unsigned timeTo, unsigned language,
                const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml);

    // The XML head, the sheet and its title.
    void InitReportTitle() override;
    // Files a copy of the event under the user its text names (0 when the
    // text is no number).
    void AddEvents(const Events& event);
    // Lists a user; Serialize writes the listed users only, in this order.
    void AddUser(const Users& user);
    // The users with their events, the closing tags; call once.
    const std::string& Serialize();

    // A new sheet starts before any row that would go past this row.
    int rowLimit = maxSheetRows;

private:
    void Row(int labelId, const std::string& value);

    int m_userFilter;
    unsigned m_dayFrom;
    unsigned m_dayTo;
    unsigned m_timeFrom;
    unsigned m_timeTo;
    std::deque<Users> m_users;
    std::map<int, std::deque<Events>> m_events;
};
