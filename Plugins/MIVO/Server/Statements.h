// Statement texts of the module core, written once per database kind.
// The command blanks the "WITH(NOLOCK)" hints on PostgreSQL and puts
// "SET NOCOUNT ON; " in front on Microsoft SQL Server.
#pragma once

namespace Statements
{
inline constexpr char SQL_ADMIN_MODE_EXISTS_MSSQL[] =
    "select USER_ID from USERS where MODE like '%q%' collate Cyrillic_General_CS_AS";
inline constexpr char SQL_ADMIN_MODE_EXISTS_PG[] = "select USER_ID from dbo.USERS where MODE like '%q%' ";
inline constexpr char SQL_SUBBROKER_ROLE_USERS[] =
    "select USER_ID from dbo.USER_ROLES WITH(NOLOCK)  where ROLE_ID = 1001";
inline constexpr char SQL_SUBBROKER_ROLE_DELETE[] = "delete from dbo.USER_ROLES where ROLE_ID = 1001";
inline constexpr char SQL_ORG_CODES[] = "SELECT DISTINCT(ORG_CODE) FROM dbo.ORGANIZATION WITH(NOLOCK) ";
inline constexpr char SQL_SUBBROKER_ROLE_INSERT[] = "insert into dbo.USER_ROLES (ROLE_ID, USER_ID) values (1001, ";
inline constexpr char SQL_USER_MODE[] = "select MODE from dbo.USERS WITH(NOLOCK) where USER_ID = ";
inline constexpr char SQL_SYSTEM_ROLE_INSERT[] = "insert into dbo.USER_ROLES (ROLE_ID, USER_ID) values (1000, ";
inline constexpr char SQL_USER_ROLE_FLAGS[] =
    "SELECT U.USER_ID, R.FLAGS               FROM dbo.USER_ROLES as U        WITH(NOLOCK)             LEFT OUTER JOIN "
    "dbo.ROLES as R  WITH(NOLOCK)             ON U.ROLE_ID = R.ROLE_ID";
inline constexpr char SQL_ADMINS_MSSQL_HEAD[] = "SELECT U.USER_ID FROM USERS AS U WITH(NOLOCK) ";
inline constexpr char SQL_ADMINS_MSSQL_TAIL[] =
    "WHERE U.DISABLED = 'n' and (U.MODE LIKE '%q%' COLLATE Cyrillic_General_CS_AS)";
inline constexpr char SQL_ADMINS_PG[] =
    "SELECT U.USER_ID FROM dbo.USERS AS U               WHERE U.DISABLED = 'n' and (U.MODE LIKE '%q%')";
inline constexpr char SQL_USERS_INDEX[] =
    "SELECT USER_ID FROM dbo.USERS WITH(NOLOCK)                        WHERE DISABLED = 'n' AND                        "
    "                  (BEHAVIOR = 0 or BEHAVIOR IS NULL)                                ORDER BY USER_ID";
inline constexpr char SQL_VERSION_MSSQL[] = "select @@VERSION";
inline constexpr char SQL_VERSION_PG[] = "SELECT version();";
inline constexpr char SQL_COMPATIBILITY_LEVEL[] = "SELECT compatibility_level FROM sys.databases where name = '";
inline constexpr char SQL_DBUPDATES_MSSQL[] =
    "SELECT TOP 1 script_num, update_date, majversion, minversion           FROM DBUPDATES ORDER BY SCRIPT_NUM DESC ";
inline constexpr char SQL_DBUPDATES_PG[] = "SELECT SCRIPT_NUM, UPDATE_DATE, MajVersion, MinVersion            FROM "
                                           "DBO.DBUPDATES ORDER BY SCRIPT_NUM DESC                       LIMIT 1";
inline constexpr char SQL_AUDIT_PROCEDURE_MSSQL[] =
    "select * from dbo.sysobjects                                   where id = object_id(N'[dbo].[WRITE_AUDIT_EVENT]') "
    "            and OBJECTPROPERTY(id, N'IsProcedure') = 1 ";
inline constexpr char SQL_AUDIT_PROCEDURE_PG[] =
    "select COUNT(*) from information_schema.routines               where routine_schema = N'dbo'                      "
    "            and routine_name = N'write_audit_event'";
} // namespace Statements
