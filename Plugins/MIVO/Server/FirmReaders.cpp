// Readers of the port's firm list (its settings file, not the database),
// of the data sources the platform's plug-ins connect to, and of the
// administrators of vendle servers.
#include "FirmList.h"
#include "MHDX.h"
#include "ReaderRows.h"
#include "TMIVODB.h"

#include "Command.h"
#include "Domain/CInfoFirm.h"
#include "IniFile.h"

#include <string>
#include <vector>

namespace
{
constexpr char kBaseLinkSql[] =
    "SELECT BASE_ID, ENABLED, DATA_TYPE, BASE_TYPE, CONN_TYPE, MAX_CONN, AUTH_TYPE, LOGIN, PASSWORD, USECODING, "
    "SERVER_NAME, BASE_NAME, FILE_PATH, PARAM1, PARAM2, PARAM3, PARAM4 FROM dbo.BASE_LINK WITH(NOLOCK)";
const std::vector<const char*> kBaseLinkColumns = {
    "BASE_ID",   "ENABLED",     "DATA_TYPE", "BASE_TYPE", "CONN_TYPE", "MAX_CONN", "AUTH_TYPE", "LOGIN", "PASSWORD",
    "USECODING", "SERVER_NAME", "BASE_NAME", "FILE_PATH", "PARAM1",    "PARAM2",   "PARAM3",    "PARAM4"};
// The integer columns of a base link (1-based); the others are texts.
bool IsBaseLinkInt(int column)
{
    return column == 1 || column == 2 || column == 6 || column == 10;
}
constexpr int kBaseLinkPassword = 9;

// The assignments of vendle servers to administrators who are enabled and
// have a person of an organisation; the server's own names where its user
// is enabled.
constexpr char kVendleAssignedSql[] =
    "SELECT DA.VENDLE_ID, DP.PERSON_FIRST_NAME, DP.PERSON_MIDDLE_NAME, DP.PERSON_LAST_NAME, ORG.ORG_ID, "
    "DA.ADMIN_ID, AP.PERSON_FIRST_NAME, AP.PERSON_MIDDLE_NAME, AP.PERSON_LAST_NAME, AO.ORG_ID, AO.ORG_NAME, "
    "DA.PERMS, AU.MODE FROM dbo.VENDLE_ADMIN AS DA WITH(NOLOCK) "
    "INNER JOIN dbo.USERS AS AU WITH(NOLOCK) ON DA.ADMIN_ID = AU.USER_ID AND AU.DISABLED = 'n' "
    "INNER JOIN dbo.PERSON AS AP WITH(NOLOCK) ON AU.PERSON_ID = AP.PERSON_ID "
    "INNER JOIN dbo.ORGANIZATION AS AO WITH(NOLOCK) ON AP.ORG_ID = AO.ORG_ID "
    "LEFT OUTER JOIN (dbo.USERS AS DU WITH(NOLOCK) "
    "INNER JOIN dbo.PERSON AS DP WITH(NOLOCK) ON DU.PERSON_ID = DP.PERSON_ID "
    "INNER JOIN dbo.ORGANIZATION AS ORG WITH(NOLOCK) ON DP.ORG_ID = ORG.ORG_ID) "
    "ON DA.VENDLE_ID = DU.USER_ID AND DU.DISABLED = 'n'";
// The holders of the vendle-administration right; field 10 is the
// organisation's code here (the client reads it so).
constexpr char kVendleFreeSql[] =
    "SELECT -1, '', '', '', -1, U.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, "
    "O.ORG_CODE, O.ORG_NAME, 0, U.MODE FROM dbo.USERS AS U WITH(NOLOCK) "
    "LEFT OUTER JOIN dbo.PERSON AS P WITH(NOLOCK) ON P.PERSON_ID = U.PERSON_ID "
    "LEFT OUTER JOIN dbo.ORGANIZATION AS O WITH(NOLOCK) ON P.ORG_ID = O.ORG_ID";
const std::vector<const char*> kVendleColumns = {
    "DP.VENDLE_ID", "DP.PERSON_FIRST_NAME", "DP.PERSON_MIDDLE_NAME", "DP.PERSON_LAST_NAME", "DO.ORG_ID", "DO.ORG_NAME",
    "DA.ADMIN_ID",  "AP.PERSON_FIRST_NAME", "AP.PERSON_MIDDLE_NAME", "AP.PERSON_LAST_NAME", "AO.ORG_ID", "AO.ORG_NAME",
    "DA.PERMS"};

// One row of either vendle statement: int, three texts, int, int, three
// texts, int, text, int, and whether the mode holds the letter q. The
// columns are read in order; answers the administrator's id.
int VendleRow(CCommandDynamic& command, CAlert& row)
{
    int admin = 0;
    for (int column = 1; column <= 12; ++column)
    {
        const bool text = (column >= 2 && column <= 4) || (column >= 7 && column <= 9) || column == 11;
        if (text)
        {
            row << command.GetString(column);
            continue;
        }
        const int value = ReaderRows::IntOr(command, column, 0);
        if (column == 6)
            admin = value;
        row << value;
    }
    row << (command.GetString(13).find('q') != std::string::npos);
    return admin;
}
} // namespace

bool TMIVODB::GetFirms(MHDX& request)
{
    const Library::Ini::CIniFile file(m_settings.InstanceSettingsFile);
    std::string value;
    // The key is compared with its letter case: only "FirmID" names the list.
    for (const auto& record : file.GetRecords(FirmList::kSection))
    {
        if (record.m_key == FirmList::kKey)
        {
            value = record.m_value;
            break;
        }
    }
    int key = 0;
    for (const auto& code : FirmList::Parse(value))
    {
        Mivo::CInfoFirm firm;
        firm.FirmId = ++key;
        firm.FirmName = code;
        CAlert row;
        firm.ToAlert(&row);
        ReaderRows::AddRow(request, row);
    }
    return true;
}

bool TMIVODB::GetBASE_LINK(MHDX& request)
{
    // The modules connect with the stored password, so it stays as given;
    // only main administrators, who alone may change a source, see it.
    const bool showPassword = request.userKind == 1;
    return ReaderRows::ReadRows(request, kBaseLinkSql, {}, kBaseLinkColumns, __LINE__,
                                [&](CCommandDynamic& command, CAlert& row)
                                {
                                    for (int column = 1; column <= 17; ++column)
                                    {
                                        if (IsBaseLinkInt(column))
                                            row << ReaderRows::IntOr(command, column, 0);
                                        else if (column == kBaseLinkPassword && !showPassword)
                                            row << std::string();
                                        else
                                            row << command.GetString(column);
                                    }
                                    return true;
                                });
}

bool TMIVODB::GetVENDLEADMIN(MHDX& request)
{
    std::vector<int> assigned;
    {
        CCommandDynamic command(GetConnector());
        if (!ReaderRows::Open(request, command, kVendleAssignedSql, __LINE__))
            return false;
        while (command.MoveNext())
        {
            CAlert row;
            assigned.push_back(VendleRow(command, row));
            ReaderRows::AddRow(request, row);
        }
    }
    // The letter q counts with its case; disabled users are left out
    // whether or not anyone is assigned yet.
    std::string sql = std::string(kVendleFreeSql) +
                      (request.IsDBPostGres() ? " WHERE U.MODE LIKE '%q%' "
                                              : " WHERE (U.MODE LIKE '%q%' COLLATE Cyrillic_General_CS_AS) ") +
                      "AND U.DISABLED = 'n'";
    if (!assigned.empty())
    {
        sql += " AND (U.USER_ID NOT IN (";
        for (std::size_t i = 0; i < assigned.size(); ++i)
            sql += (i == 0 ? "" : ", ") + std::to_string(assigned[i]);
        sql += "))";
    }
    return ReaderRows::ReadRows(request, sql, {}, kVendleColumns, __LINE__,
                                [](CCommandDynamic& command, CAlert& row)
                                {
                                    VendleRow(command, row);
                                    return true;
                                });
}
