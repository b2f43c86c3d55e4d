// What the module object is talking to: the database server's version, the
// schema version it accepts, and whether the database records audit events.
#include "TMIVODB.h"

#include "Conversions.h"
#include "Statements.h"

#include "Command.h"

#include <ravek/events.h>

void TMIVODB::PrintDBVersion()
{
    CCommandDynamic command(GetConnector());
    const short rc =
        command.Open(m_defaultLogin, IsDBPostGres() ? Statements::SQL_VERSION_PG : Statements::SQL_VERSION_MSSQL, true);
    if (!SQL_SUCCEEDED(rc) || !command.MoveNext())
    {
        devent(10, "Error DB version query: %s", command.GetError().c_str());
        return;
    }
    std::string text = command.GetString(1);
    std::string oneLine;
    for (char c : text)
        if (c != '\t' && c != '\n')
            oneLine += c;
    devent(10, "%s", oneLine.c_str());
}

void TMIVODB::GetMSCompatibilityLevel()
{
    if (IsDBPostGres())
        return;
    CCommandDynamic command(GetConnector());
    std::string base = m_settings.DBInit.Base;
    const short rc =
        command.Open(m_defaultLogin, Statements::SQL_COMPATIBILITY_LEVEL + ScreenApostrophe(base) + "'", true);
    if (!SQL_SUCCEEDED(rc) || !command.MoveNext())
    {
        devent(10, "%s", ("Error GetMSCompatibilityLevel(): " + command.GetError()).c_str());
        return;
    }
    int level = 0;
    command.GetValue<int>(level, 1);
    devent(10, "Compatibility level: %d", level);
}

bool TMIVODB::CheckDBVersion()
{
    CCommandDynamic command(GetConnector());
    const short rc = command.Open(
        m_defaultLogin, IsDBPostGres() ? Statements::SQL_DBUPDATES_PG : Statements::SQL_DBUPDATES_MSSQL, true);
    if (!SQL_SUCCEEDED(rc) || !command.MoveNext())
    {
        const std::string database = m_settings.DBInit.Server + ":" + m_settings.DBInit.Base;
        devent(0, SrvPluginBase::IDS_CANT_CHECK_DB_VERSION, database.c_str(), GetModuleName().c_str(),
               GetModuleVersion().c_str());
        devent(0, "%s", command.GetError().c_str());
        return false;
    }
    int script = 0;
    TIMESTAMP_STRUCT updated{};
    short major = 0;
    short minor = 0;
    command.GetValue<int>(script, 1);
    command.GetValue<TIMESTAMP_STRUCT>(updated, 2);
    command.GetValue<short>(major, 3);
    command.GetValue<short>(minor, 4);
    devent(10, "Script #%d - %s - DB_VERSION=%d.%d", script, DBTimeStampToStr(updated, 2).c_str(), major, minor);
    const std::string version = StringFormat("%d.%d", major, minor);
    if (version != PCORE::MIVO_DB_VERSION)
    {
        devent(0, SrvPluginBase::IDS_UNSUPPORTED_DB_VERSION, GetModuleName().c_str(), PCORE::MIVO_DB_VERSION,
               version.c_str());
        return false;
    }
    if (static_cast<unsigned>(script) < PCORE::MIVO_DB_SCRIPT_NUM)
    {
        devent(0, SrvPluginBase::IDS_UNSUPPORTED_SCRIPT_VERSION, GetModuleName().c_str(),
               static_cast<int>(PCORE::MIVO_DB_SCRIPT_NUM), script);
        return false;
    }
    return true;
}

void TMIVODB::CheckWriteAuditEvent()
{
    CCommandDynamic command(GetConnector());
    const bool postgres = IsDBPostGres();
    const short rc = command.Open(
        m_defaultLogin, postgres ? Statements::SQL_AUDIT_PROCEDURE_PG : Statements::SQL_AUDIT_PROCEDURE_MSSQL, true);
    if (!command.QueryFailed(rc, __FILE__, __LINE__))
    {
        if (postgres)
        {
            int count = 0;
            if (command.MoveNext() && command.GetValue<int>(count, 1) && count > 0)
                m_audit.store(1);
        }
        else if (command.MoveNext())
            m_audit.store(1);
    }
    devent(0, "Audit is %s", m_audit.load() == 1 ? "on" : "off");
}

bool TMIVODB::CheckVersion(const std::string& programVersion, const std::string& moduleVersion) const
{
    return programVersion == m_programVersion && moduleVersion == m_moduleFileVersion;
}
