// The builders of the users' activity report (trading days with each
// user's connected minutes and transactions: in the XML, and in the
// workbook as a table of one row per user and day) and of the two-factor
// settings report (the
// confirmed settings of users whose code words are delivered by method 3).
//
// Texts are kept as the database gave them and escaped when written as XML.
// A builder belongs to one request thread.
#pragma once

#include "ReportPerson.h"
#include "ReportXMLBase.h"

#include <string>

class UserActivity : public ReportXMLBase
{
public:
    struct Activity : ReportPerson
    {
        // Minutes connected that day.
        int connectedTime = 0;
        int transCount = 0;
    };

    // The XML is written whether XML output is on or not (without the
    // declaration when it is off).
    UserActivity(int dayFrom, int dayTo, unsigned language, const SYSTEMTIME& reportTime,
                 const std::string& creatorName, bool xml);

    void InitReportTitle() override;
    void NullXMLData() override;
    // One user's row under its trading day ("YYYY-MM-DD"); rows come
    // ordered by day.
    void AddData(const std::string& day, const Activity& row);
    // Closes the open day (if any) and the document.
    const std::string& Serialize();

    // A new sheet, its captions first, starts before any row that would go
    // past this row.
    int rowLimit = maxSheetRows;

private:
    // The table's caption row at the current row.
    void Captions();

    int m_dayFrom;
    int m_dayTo;
    std::string m_openDay;
    bool m_dayOpen = false;
};

class M2A_Users : public ReportXMLBase
{
public:
    // The passwords of a setting never leave the server: the report lists
    // the code word only.
    struct UsersM2A : ReportPerson
    {
        int methodId = 0;
        // "YYYY-MM-DDThh:mm:ss".
        std::string lastUsed;
        std::string lastConfirmed;
        std::string lastNotConfirmed;
        std::string codeWord;
    };

    M2A_Users(int userFilter, unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName,
              bool xml);

    void InitReportTitle() override;
    void AddData(const UsersM2A& user);
    // Closes the document.
    const std::string& Serialize();

private:
    int m_userFilter;
};
