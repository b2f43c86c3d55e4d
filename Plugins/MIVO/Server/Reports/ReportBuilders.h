// The builders of the single-statement reports: each turns the rows its
// report read into the report's XML text and, on ReportXMLBase, its
// workbook. Records carry texts as the database gave them (windows-1251,
// unescaped); the builders escape them for the XML text themselves.
//
// A builder belongs to one request thread.
#pragma once

#include "ReportPerson.h"
#include "ReportXMLBase.h"

#include <deque>
#include <string>

// The grants and revocations of administrator rights: XML only.
class NewADMINS
{
public:
    struct Change_ADMIN
    {
        std::string userId;
        // 1 grant, 2 revocation.
        int kind = 0;
        std::string time;
    };

    explicit NewADMINS(int lookBackDays);
    void Add(const Change_ADMIN& change);
    int Count() const { return m_count; }
    // The changes and the closing tags; call once, after the last change.
    const std::string& Serialize();

private:
    int m_count = 0;
    std::string m_xml;
    std::deque<Change_ADMIN> m_changes;
};

// The messages users exchanged, grouped by the receiving (type 1) or the
// sending (type 2) user; rows arrive ordered by that user.
class Messages : public ReportXMLBase
{
public:
    struct Message
    {
        int id = 0;
        // "YYYY-MM-DDThh:mm:ss".
        std::string sendTime;
        std::string deliveryTime;
        std::string text;
        int flags = 0;
        // The other side of the message.
        ReportPerson counterpart;
    };

    Messages(unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml);

    void InitReportTitle() override;
    // Opens "<User>" for an empty report.
    void NullXMLData() override;
    void AddData(const ReportPerson& user, const Message& message);
    // Closes the open group element (if any) and the document.
    void CloseXml();

    int userId = -1;
    int reportType = 0;
    int groupType = 0;
    int dayFrom = 0;
    int dayTo = 0;

private:
    void Row(int labelId, const std::string& value, unsigned style);
    void UserAttributes(const ReportPerson& user);

    bool m_groupOpen = false;
    int m_lastGroupUser = 0;
};

// The users without activity for a number of days.
class UsersInactivity : public ReportXMLBase
{
public:
    struct UserInfo : ReportPerson
    {
        // DD.MM.YYYY or empty.
        std::string lastActivity;
    };

    UsersInactivity(unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml);

    // The XML head, the sheet and its title (at the first user, so that
    // the title shows the period's start the rows brought).
    void InitReportTitle() override;
    void AddData(const UserInfo& user);
    bool TitleWritten() const { return m_titleWritten; }

    int inactivePeriod = 0;
    std::string inactiveFrom;

private:
    bool m_titleWritten = false;
};

// The changes of client settings profiles over a period: workbook only.
class ClientSettingsProfilesLoaded : public ReportXMLBase
{
public:
    struct Profile
    {
        // 0: loaded from a file.
        int initiatorId = 0;
        std::string clientCode;
        std::string firmCode;
        // "YYYY-MM-DDThh:mm:ss".
        std::string setTime;
        std::string commissionTemplate;
        std::string leverageTemplate;
        std::string restrictionsTemplate;
        long long complexMask = 0;
        // 1 install, 2 edit, 3 delete.
        int changeType = 0;
        std::string firstName;
        std::string middleName;
        std::string lastName;
    };

    ClientSettingsProfilesLoaded(unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName);

    void InitReportTitle() override;
    void AddData(const Profile& profile);

    int dayFrom = 0;
    int dayTo = 0;
};
