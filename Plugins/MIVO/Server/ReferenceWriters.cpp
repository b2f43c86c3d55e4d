// Writers of the reference tables: news agencies, the connection limits of
// organisations and of vendle users, organisations, persons, data sources
// (base links) and markets.
//
// Every text a client sends reaches the database as a bound parameter; an
// update whose text would not fit its column is refused before it runs, so
// that an insert and an update of the same value never disagree silently.
// The parameters logs show texts as they would be written into a statement
// (apostrophes doubled).
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

// The organisation insert shares its accessor with the administrator
// creation of the server.
#include "AdminToolAccessors.h"
#include "Command.h"
#include "Domain/CInfoOrg.h"
#include "Domain/FixedText.h"

#include <ravek/events.h>

#include <string>
#include <vector>

namespace
{
using WriterSource::RunBound;
using WriterSource::TextsFit;

// A text as the parameters logs show it.
std::string Logged(std::string text)
{
    return TMIVODB::ScreenApostrophe(text);
}

// A connection limit table: the key field and the texts of its statements
// and logs, one row per logical table.
struct ConnectionLimits
{
    const char* table;
    const char* key;
    const char* insert;
    const char* update;
    const char* remove;
    const char* insertLog;
    const char* updateLog;
};
const ConnectionLimits kConnectionLimits[] = {
    {Mivo::TBL_ORG_CONN_RESTRICTIONS, "ORG_ID", "INSERT INTO dbo.ORG_CONNECTION (ORG_ID, MAX_CONNECTION) ",
     "UPDATE dbo.ORG_CONNECTION SET ", "DELETE FROM dbo.ORG_CONNECTION ", "Parameters:ORG_ID[%d],MAX_CONNECTION[%d]",
     "Parameters:ORG_ID[%d],MAX_CONNECTION[%d]"},
    {Mivo::TBL_VENDLE_CONN_RESTRICTIONS, "USER_ID", "INSERT INTO dbo.VENDLE_CONNECTION (USER_ID, MAX_CONNECTION) ",
     "UPDATE dbo.VENDLE_CONNECTION SET ", "DELETE FROM dbo.VENDLE_CONNECTION ",
     "Parameters:USER_ID[%d],MAX_CONNECTION[%d]", "Parameters:USER_ID[%d], MAX_CONNECTION[%d]"},
};

const ConnectionLimits& LimitsOf(const MHDX& request)
{
    for (const ConnectionLimits& limits : kConnectionLimits)
        if (request.tableName == limits.table)
            return limits;
    return kConnectionLimits[0];
}

std::string KeyClause(const ConnectionLimits& limits, int key)
{
    return std::string(" WHERE ") + limits.key + " = " + std::to_string(key);
}

// The person insert: organisation, three names, the new id (in and out).
#define PERSON_INS_PARAMS(P)                                                                                           \
    P(int, ORG_ID, 0)                                                                                                  \
    P(CODBC::Text<129>, PERSON_FIRST_NAME, {})                                                                         \
    P(CODBC::Text<129>, PERSON_MIDDLE_NAME, {})                                                                        \
    P(CODBC::Text<129>, PERSON_LAST_NAME, {})                                                                          \
    P(int, PERSON_ID, 0, CODBC::InOut)
struct CPERSON_INSAccessor
{
    static constexpr const char* SqlServerCommand = "{CALL dbo.PERSON_INS(?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(PERSON_INS_PARAMS)
};

// The fields of a data source besides its key.
struct BaseLink
{
    int ENABLED = 0;
    std::string DATA_TYPE;
    std::string BASE_TYPE;
    std::string CONN_TYPE;
    int MAX_CONN = 0;
    std::string AUTH_TYPE;
    std::string LOGIN;
    std::string PASSWORD;
    int USECODING = 0;
    std::string SERVER_NAME;
    std::string BASE_NAME;
    std::string FILE_PATH;
    std::string PARAM1;
    std::string PARAM2;
    std::string PARAM3;
    std::string PARAM4;

    void Read(CAlert& row)
    {
        RowFields()
            .Int("ENABLED", ENABLED)
            .Text("DATA_TYPE", DATA_TYPE)
            .Text("BASE_TYPE", BASE_TYPE)
            .Text("CONN_TYPE", CONN_TYPE)
            .Int("MAX_CONN", MAX_CONN)
            .Text("AUTH_TYPE", AUTH_TYPE)
            .Text("LOGIN", LOGIN)
            .Text("PASSWORD", PASSWORD)
            .Int("USECODING", USECODING)
            .Text("SERVER_NAME", SERVER_NAME)
            .Text("BASE_NAME", BASE_NAME)
            .Text("FILE_PATH", FILE_PATH)
            .Text("PARAM1", PARAM1)
            .Text("PARAM2", PARAM2)
            .Text("PARAM3", PARAM3)
            .Text("PARAM4", PARAM4)
            .Read(row);
    }
};

// The data source insert: the sixteen fields and the new id (in and out).
#define BASE_LINK_INS_PARAMS(P)                                                                                        \
    P(int, ENABLED, 0)                                                                                                 \
    P(CODBC::Text<33>, DATA_TYPE, {})                                                                                  \
    P(CODBC::Text<33>, BASE_TYPE, {})                                                                                  \
    P(CODBC::Text<33>, CONN_TYPE, {})                                                                                  \
    P(int, MAX_CONN, 0)                                                                                                \
    P(CODBC::Text<13>, AUTH_TYPE, {})                                                                                  \
    P(CODBC::Text<129>, LOGIN, {})                                                                                     \
    P(CODBC::Text<129>, PASSWORD, {})                                                                                  \
    P(int, USECODING, 0)                                                                                               \
    P(CODBC::Text<129>, SERVER_NAME, {})                                                                               \
    P(CODBC::Text<129>, BASE_NAME, {})                                                                                 \
    P(CODBC::Text<256>, FILE_PATH, {})                                                                                 \
    P(CODBC::Text<251>, PARAM1, {})                                                                                    \
    P(CODBC::Text<251>, PARAM2, {})                                                                                    \
    P(CODBC::Text<251>, PARAM3, {})                                                                                    \
    P(CODBC::Text<251>, PARAM4, {})                                                                                    \
    P(int, BASE_ID, 0, CODBC::InOut)
struct CBASE_LINK_INSAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.BASE_LINK_INS(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(BASE_LINK_INS_PARAMS)

    void Set(const BaseLink& link)
    {
        ENABLED = link.ENABLED;
        Mivo::SetFixedText(DATA_TYPE, link.DATA_TYPE);
        Mivo::SetFixedText(BASE_TYPE, link.BASE_TYPE);
        Mivo::SetFixedText(CONN_TYPE, link.CONN_TYPE);
        MAX_CONN = link.MAX_CONN;
        Mivo::SetFixedText(AUTH_TYPE, link.AUTH_TYPE);
        Mivo::SetFixedText(LOGIN, link.LOGIN);
        Mivo::SetFixedText(PASSWORD, link.PASSWORD);
        USECODING = link.USECODING;
        Mivo::SetFixedText(SERVER_NAME, link.SERVER_NAME);
        Mivo::SetFixedText(BASE_NAME, link.BASE_NAME);
        Mivo::SetFixedText(FILE_PATH, link.FILE_PATH);
        Mivo::SetFixedText(PARAM1, link.PARAM1);
        Mivo::SetFixedText(PARAM2, link.PARAM2);
        Mivo::SetFixedText(PARAM3, link.PARAM3);
        Mivo::SetFixedText(PARAM4, link.PARAM4);
    }
};

// The market insert: name, default firm, the new id (in and out).
#define MARKET_INS_PARAMS(P)                                                                                           \
    P(CODBC::Text<129>, MARKET_NAME, {})                                                                               \
    P(CODBC::Text<13>, DEF_FIRM_ID, {})                                                                                \
    P(int, MARKET_ID, 0, CODBC::InOut)
struct CMARKET_INSAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.MARKET_INS(?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(MARKET_INS_PARAMS)
};

// The organisation record of the new row.
void ReadOrganisation(CAlert& row, Mivo::CInfoOrg& org)
{
    RowFields()
        .Int("ORG_CODE", org.OrgCode)
        .Text("ORG_NAME", org.OrgName)
        .Text("ORG_JUR_ADDR", org.OrgJurAddr)
        .Text("ORG_EL_ADDR", org.OrgElAddr)
        .Read(row);
}
} // namespace

// ------------------------------------------------------------ news agencies

bool TMIVODB::InsertNEWS(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    std::string code;
    std::string name;
    RowFields().Text("NEWS_AGENCY_CODE", code).Text("NEWS_AGENCY_NAME", name).Read(request.newRow);
    devent(50, "Parameters:NEWS_AGENCY_CODE[%s], NEWS_AGENCY_NAME[%s]", Logged(code).c_str(), Logged(name).c_str());
    request.ErrClear();
    AnswerWriter(request,
                 RunBound(request, "INSERT INTO dbo.NEWS_AGENCY (NEWS_AGENCY_CODE, NEWS_AGENCY_NAME) VALUES (?, ?)",
                          {code, name}, WriterSource::InsertData, __LINE__));
    return true;
}

bool TMIVODB::UpdateNEWS(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    std::string code;
    std::string name;
    RowFields().Text("NEWS_AGENCY_CODE", code).Read(request.keyRow);
    RowFields().Text("NEWS_AGENCY_NAME", name).Read(request.newRow);
    devent(50, "Parameters:NEWS_AGENCY_CODE[%s],NEWS_AGENCY_NAME[%s]", Logged(code).c_str(), Logged(name).c_str());
    request.ErrClear();
    const bool ok = TextsFit(request, {{"NEWS_AGENCY_NAME", name, 255}}) &&
                    RunBound(request, "UPDATE dbo.NEWS_AGENCY SET NEWS_AGENCY_NAME = ? WHERE NEWS_AGENCY_CODE = ?",
                             {name, code}, WriterSource::UpdateData, __LINE__);
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::DeleteNEWS(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    std::string code;
    RowFields().Text("NEWS_AGENCY_CODE", code).Read(request.keyRow);
    request.ErrClear();
    // Every user's right on the agency goes first; the agency only after.
    const bool ok = RunBound(request, "DELETE FROM dbo.USER_NA_PERM WHERE NEWS_AGENCY_CODE = ?", {code},
                             WriterSource::DeleteData, __LINE__) &&
                    RunBound(request, "DELETE FROM dbo.NEWS_AGENCY WHERE NEWS_AGENCY_CODE = ?", {code},
                             WriterSource::DeleteData, __LINE__);
    AnswerWriter(request, ok);
    return true;
}

// ------------------------------------------------------- connection limits

bool TMIVODB::InsertConnectionLimit(MHDX& request)
{
    const ConnectionLimits& limits = LimitsOf(request);
    int key = 0;
    int maximum = 0;
    RowFields().Int(limits.key, key).Int("MAX_CONNECTION", maximum).Read(request.newRow);
    devent(50, limits.insertLog, key, maximum);
    request.ErrClear();
    CCommandDynamic command(GetConnector());
    AnswerWriter(request, WriterSource::Run(request, command,
                                            std::string(limits.insert) + "VALUES (" + std::to_string(key) + "," +
                                                std::to_string(maximum) + ")",
                                            WriterSource::InsertData, __LINE__));
    return true;
}

bool TMIVODB::UpdateConnectionLimit(MHDX& request)
{
    const ConnectionLimits& limits = LimitsOf(request);
    int key = 0;
    int maximum = 0;
    RowFields().Int(limits.key, key).Read(request.keyRow);
    RowFields().Int("MAX_CONNECTION", maximum).Read(request.newRow);
    devent(50, limits.updateLog, key, maximum);
    request.ErrClear();
    CCommandDynamic command(GetConnector());
    AnswerWriter(request, WriterSource::Run(request, command,
                                            std::string(limits.update) +
                                                " MAX_CONNECTION = " + std::to_string(maximum) + KeyClause(limits, key),
                                            WriterSource::UpdateData, __LINE__));
    return true;
}

bool TMIVODB::DeleteConnectionLimit(MHDX& request)
{
    const ConnectionLimits& limits = LimitsOf(request);
    int key = 0;
    RowFields().Int(limits.key, key).Read(request.keyRow);
    request.ErrClear();
    CCommandDynamic command(GetConnector());
    AnswerWriter(request, WriterSource::Run(request, command, limits.remove + KeyClause(limits, key),
                                            WriterSource::DeleteData, __LINE__));
    return true;
}

// ------------------------------------------------------------ organisations

bool TMIVODB::InsertORGANIZATIONS(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    Mivo::CInfoOrg org;
    org.OrgId = -1;
    org.OrgCode = -1;
    ReadOrganisation(request.newRow, org);
    devent(50, "Parameters:ORG_CODE[%d],ORG_NAME[%s],ORG_JUR_ADDR[%s],ORG_EL_ADDR[%s]", org.OrgCode,
           org.OrgName.c_str(), org.OrgJurAddr.c_str(), org.OrgElAddr.c_str());
    CCommand<hestor::admintool::CORG_INSAccessor> command(GetConnector());
    command.ORG_CODE = org.OrgCode;
    Mivo::SetFixedText(command.ORG_NAME, org.OrgName);
    Mivo::SetFixedText(command.ORG_JUR_ADDR, org.OrgJurAddr);
    Mivo::SetFixedText(command.ORG_EL_ADDR, org.OrgElAddr);
    command.ORG_ID = 0;
    request.ErrClear();
    if (!WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__))
    {
        AnswerWriter(request, false);
        return true;
    }
    org.OrgId = command.ORG_ID;
    request.changes->emplace_back(DataBaseTypeName, ChangeNotification::_INSERT, &org);
    AnswerWriter(request, true, org.OrgId);
    return true;
}

bool TMIVODB::UpdateORGANIZATIONS(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    Mivo::CInfoOrg org;
    org.OrgId = 0;
    org.OrgCode = -1;
    RowFields().Int("ORG_ID", org.OrgId).Read(request.keyRow);
    ReadOrganisation(request.newRow, org);
    devent(50, "Parameters:ORG_ID[%d],ORG_NAME[%s],ORG_JUR_ADDR[%s],ORG_EL_ADDR[%s]", org.OrgId,
           Logged(org.OrgName).c_str(), Logged(org.OrgJurAddr).c_str(), Logged(org.OrgElAddr).c_str());
    request.ErrClear();
    const bool ok =
        TextsFit(request, {{"ORG_NAME", org.OrgName, 128},
                           {"ORG_JUR_ADDR", org.OrgJurAddr, 128},
                           {"ORG_EL_ADDR", org.OrgElAddr, 128}}) &&
        RunBound(request,
                 "UPDATE dbo.ORGANIZATION SET ORG_NAME = ?, ORG_JUR_ADDR = ?, ORG_EL_ADDR = ?, ORG_CODE = " +
                     std::to_string(org.OrgCode) + " WHERE ORG_ID = " + std::to_string(org.OrgId),
                 {org.OrgName, org.OrgJurAddr, org.OrgElAddr}, WriterSource::UpdateData, __LINE__);
    if (ok)
        request.changes->emplace_back(DataBaseTypeName, ChangeNotification::_UPDATE, &org);
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::DeleteORGANIZATIONS(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    int org = 0;
    RowFields().Int("ORG_ID", org).Read(request.keyRow);
    request.ErrClear();
    CCommandDynamic command(GetConnector());
    const bool ok =
        WriterSource::Run(request, command, "DELETE FROM dbo.ORGANIZATION WHERE ORG_ID = " + std::to_string(org),
                          WriterSource::DeleteData, __LINE__);
    if (ok)
        request.changes->emplace_back(DataBaseTypeName, ChangeNotification::_DELETE, request.tableName, org, nullptr);
    AnswerWriter(request, ok);
    return true;
}

// ------------------------------------------------------------------ persons

bool TMIVODB::InsertPERSONS(MHDX& request)
{
    CCommand<CPERSON_INSAccessor> command(GetConnector());
    std::string first;
    std::string middle;
    std::string last;
    RowFields()
        .Int("ORG_ID", command.ORG_ID)
        .Text("PERSON_FIRST_NAME", first)
        .Text("PERSON_MIDDLE_NAME", middle)
        .Text("PERSON_LAST_NAME", last)
        .Read(request.newRow);
    devent(50, "Parameters:ORG_ID[%d],PERSON_FIRST_NAME[%s],PERSON_MIDDLE_NAME[%s],PERSON_LAST_NAME[%s]",
           command.ORG_ID, first.c_str(), middle.c_str(), last.c_str());
    Mivo::SetFixedText(command.PERSON_FIRST_NAME, first);
    Mivo::SetFixedText(command.PERSON_MIDDLE_NAME, middle);
    Mivo::SetFixedText(command.PERSON_LAST_NAME, last);
    request.ErrClear();
    const bool ok = WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__);
    AnswerWriter(request, ok, command.PERSON_ID);
    return true;
}

bool TMIVODB::UpdatePERSONS(MHDX& request)
{
    int person = 0;
    int org = 0;
    std::string first;
    std::string middle;
    std::string last;
    RowFields().Int("PERSON_ID", person).Read(request.keyRow);
    RowFields()
        .Int("ORG_ID", org)
        .Text("PERSON_FIRST_NAME", first)
        .Text("PERSON_MIDDLE_NAME", middle)
        .Text("PERSON_LAST_NAME", last)
        .Read(request.newRow);
    devent(50,
           "Parameters:PERSON_ID[%d], ORG_ID[%d], PERSON_FIRST_NAME[%s], PERSON_MIDDLE_NAME[%s], "
           "PERSON_LAST_NAME[%s]",
           person, org, Logged(first).c_str(), Logged(middle).c_str(), Logged(last).c_str());
    request.ErrClear();
    // Organisation 0 (or none) leaves the person's organisation as it is.
    const std::string sql = "UPDATE dbo.PERSON SET " +
                            (org != 0 ? " ORG_ID = " + std::to_string(org) + "," : std::string()) +
                            " PERSON_FIRST_NAME = ?, PERSON_MIDDLE_NAME = ?, PERSON_LAST_NAME = ? "
                            " WHERE PERSON_ID = " +
                            std::to_string(person);
    const bool ok = TextsFit(request, {{"PERSON_FIRST_NAME", first, 128},
                                       {"PERSON_MIDDLE_NAME", middle, 128},
                                       {"PERSON_LAST_NAME", last, 128}}) &&
                    RunBound(request, sql, {first, middle, last}, WriterSource::UpdateData, __LINE__);
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::DeletePERSONS(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    int person = 0;
    RowFields().Int("PERSON_ID", person).Read(request.keyRow);
    request.ErrClear();
    CCommandDynamic command(GetConnector());
    AnswerWriter(request,
                 WriterSource::Run(request, command,
                                   "UPDATE dbo.PERSON SET DISABLED = 'y'  WHERE PERSON_ID = " + std::to_string(person),
                                   WriterSource::DeleteData, __LINE__));
    return true;
}

// --------------------------------------------------------------- base links

bool TMIVODB::InsertBASE_LINK(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    BaseLink link;
    link.Read(request.newRow);
    CCommand<CBASE_LINK_INSAccessor> command(GetConnector());
    command.Set(link);
    request.ErrClear();
    const bool ok = WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__);
    AnswerWriter(request, ok, command.BASE_ID);
    return true;
}

bool TMIVODB::UpdateBASE_LINK(MHDX& request)
{
    if (request.userKind != 1)
        return RefuseWriter(request);
    int base = 0;
    RowFields().Int("BASE_ID", base).Read(request.keyRow);
    BaseLink link;
    link.Read(request.newRow);
    request.ErrClear();
    // An empty password keeps the stored one; every other field is written.
    std::vector<std::string> texts = {link.DATA_TYPE, link.BASE_TYPE, link.CONN_TYPE, link.AUTH_TYPE, link.LOGIN};
    std::string sql = "UPDATE dbo.BASE_LINK SET ENABLED = " + std::to_string(link.ENABLED) +
                      ", DATA_TYPE = ?, BASE_TYPE = ?, CONN_TYPE = ?, MAX_CONN = " + std::to_string(link.MAX_CONN) +
                      ", AUTH_TYPE = ?, LOGIN = ?";
    if (!link.PASSWORD.empty())
    {
        sql += ", PASSWORD = ?";
        texts.push_back(link.PASSWORD);
    }
    sql += ", USECODING = " + std::to_string(link.USECODING) +
           ", SERVER_NAME = ?, BASE_NAME = ?, FILE_PATH = ?, PARAM1 = ?, PARAM2 = ?, PARAM3 = ?, PARAM4 = ? "
           "WHERE BASE_ID = " +
           std::to_string(base);
    for (const std::string* text :
         {&link.SERVER_NAME, &link.BASE_NAME, &link.FILE_PATH, &link.PARAM1, &link.PARAM2, &link.PARAM3, &link.PARAM4})
        texts.push_back(*text);
    const bool ok = TextsFit(request, {{"DATA_TYPE", link.DATA_TYPE, 32},
                                       {"BASE_TYPE", link.BASE_TYPE, 32},
                                       {"CONN_TYPE", link.CONN_TYPE, 32},
                                       {"AUTH_TYPE", link.AUTH_TYPE, 12},
                                       {"LOGIN", link.LOGIN, 128},
                                       {"PASSWORD", link.PASSWORD, 128},
                                       {"SERVER_NAME", link.SERVER_NAME, 128},
                                       {"BASE_NAME", link.BASE_NAME, 128},
                                       {"FILE_PATH", link.FILE_PATH, 255},
                                       {"PARAM1", link.PARAM1, 250},
                                       {"PARAM2", link.PARAM2, 250},
                                       {"PARAM3", link.PARAM3, 250},
                                       {"PARAM4", link.PARAM4, 250}}) &&
                    RunBound(request, sql, texts, WriterSource::UpdateData, __LINE__);
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::DeleteBASE_LINK(MHDX& request)
{
    if (request.userKind != 1)
        return RefuseWriter(request);
    int base = 0;
    RowFields().Int("BASE_ID", base).Read(request.keyRow);
    request.ErrClear();
    CCommandDynamic command(GetConnector());
    AnswerWriter(request, WriterSource::Run(request, command,
                                            "DELETE FROM dbo.BASE_LINK WHERE BASE_ID = " + std::to_string(base),
                                            WriterSource::DeleteData, __LINE__));
    return true;
}

// ------------------------------------------------------------------ markets

bool TMIVODB::InsertMARKETS(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    std::string name;
    std::string firm;
    RowFields().Text("MARKET_NAME", name).Text("DEF_FIRM_ID", firm).Read(request.newRow);
    devent(50, "Parameters:MARKET_NAME[%s],DEF_FIRM_ID[%s]", name.c_str(), firm.c_str());
    request.ErrClear();
    CCommand<CMARKET_INSAccessor> command(GetConnector());
    Mivo::SetFixedText(command.MARKET_NAME, name);
    Mivo::SetFixedText(command.DEF_FIRM_ID, firm);
    const bool ok = WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__);
    AnswerWriter(request, ok, command.MARKET_ID);
    return true;
}

bool TMIVODB::UpdateMARKETS(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    int market = 0;
    std::string name;
    std::string firm;
    RowFields().Int("MARKET_ID", market).Read(request.keyRow);
    RowFields().Text("MARKET_NAME", name).Text("DEF_FIRM_ID", firm).Read(request.newRow);
    devent(50, "Parameters:MARKET_ID[%d], MARKET_NAME[%s], DEF_FIRM_ID[%s]", market, Logged(name).c_str(),
           Logged(firm).c_str());
    request.ErrClear();
    const bool ok =
        TextsFit(request, {{"MARKET_NAME", name, 128}, {"DEF_FIRM_ID", firm, 12}}) &&
        RunBound(request,
                 "UPDATE dbo.MARKET SET MARKET_NAME = ?, DEF_FIRM_ID = ? WHERE MARKET_ID = " + std::to_string(market),
                 {name, firm}, WriterSource::UpdateData, __LINE__);
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::DeleteMARKETS(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    int market = 0;
    RowFields().Int("MARKET_ID", market).Read(request.keyRow);
    request.ErrClear();
    // The market goes with its classes' links to it and the users' rights
    // on it, in the request's one transaction; the first failure stops.
    const std::string where = "WHERE MARKET_ID = " + std::to_string(market);
    bool ok = true;
    for (const char* table :
         {"dbo.MARKET_SECURITY_CLASS", "dbo.USER_MARKET_CLIENT_PERM", "dbo.USER_MARKET_PERM", "dbo.MARKET"})
    {
        CCommandDynamic command(GetConnector());
        ok = WriterSource::Run(request, command, std::string("DELETE FROM ") + table + " " + where,
                               WriterSource::DeleteData, __LINE__);
        if (!ok)
            break;
    }
    AnswerWriter(request, ok);
    return true;
}
