// The rights reports: "COMMON_RIGHTS", the users holding rights on client
// codes of security classes, and "USER_RIGHTS", the classes on which users
// hold a chosen set of class permissions. Their builders turn the rows into
// the XML text and the workbook; their statements are built here so that
// the SQL Server texts can be checked as they stand.
//
// Records carry texts as the database gave them (windows-1251, unescaped);
// the builders escape them for the XML text. A builder belongs to one
// request thread.
#pragma once

#include "ReportPerson.h"

#include "ReportFrame.h"
#include "ReportXMLBase.h"

#include <set>
#include <string>
#include <vector>

class CommonRights : public ReportXMLBase
{
public:
    struct Clients
    {
        std::string clientCode;
    };
    struct UserInfo : ReportPerson
    {
        // "S", "C", "SC" or empty.
        std::string level;
        int blocked = 0;
        // "YYYY-MM-DD".
        std::string endDate;
    };
    struct ActiveClasses
    {
        std::string code;
        std::string name;
    };

    // Writes the head.
    CommonRights(const std::string& clientCode, int codeKind, int needClientRight, int needSubAdminRight,
                 unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml);

    void InitReportTitle() override;
    // Opens a client, a user and a class list for an empty report.
    void NullXMLData() override;
    // Rows arrive ordered by client code, then user.
    void AddData(const Clients& client, const UserInfo& user, const ActiveClasses& activeClass);
    // Closes the open blocks and the document.
    void CloseXml();

private:
    std::string m_clientCode;
    int m_codeKind;
    int m_needClientRight;
    int m_needSubAdminRight;
    // A block is told open by its flag, not by its key: an empty client
    // code is a block of its own.
    bool m_clientOpen = false;
    std::string m_openClient;
    bool m_userOpen = false;
    int m_openUser = 0;
};

class UserRights : public ReportXMLBase
{
public:
    using UserInfo = ReportPerson;
    struct Classes
    {
        std::string code;
        std::string name;
    };

    // table: the one-table layout ("SUBTYPE" 6), else the form layout.
    // Writes the head.
    UserRights(const std::string& rights, const std::string& classes, bool table, unsigned language,
               const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml);

    void InitReportTitle() override;
    // Opens a user and a class list for an empty report.
    void NullXMLData() override;
    // Rows arrive ordered by user, then class code.
    void AddData(const UserInfo& user, const Classes& userClass);
    void CloseXml();

private:
    void TableHeadings(int row);
    unsigned OwnStyle();

    bool m_table;
    std::string m_rights;
    std::string m_classes;
    bool m_userOpen = false;
    int m_openUser = 0;
    unsigned m_ownStyle = 0;
};

// The statement of "COMMON_RIGHTS": the code compared as it stands (kind 1
// begins with it, 2 contains it, any other equals it), bound as the first
// value, the sub-broker's users after it.
std::string CommonRightsStatement(const std::string& clientCode, int codeKind, bool postgres,
                                  const std::set<int>* visible, std::vector<ReportValue>& values);
// The statement of "USER_RIGHTS": a user's own class permissions and those
// of the roles of his trade-role group, the class codes and the sub-broker's
// users bound in each half.
std::string UserRightsStatement(const std::vector<std::string>& classCodes, const std::set<int>* visible,
                                std::vector<ReportValue>& values);
// Whether the permission letters pass the request's letters: "v" always
// needed, "c" asked means "c" absent, any other letter present.
bool UserRightsRowWanted(const std::string& permission, const std::string& rights);
