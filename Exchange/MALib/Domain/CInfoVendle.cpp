#include "CInfoVendle.h"

#include <stdexcept>

namespace Mivo
{

namespace
{
template <class T>
CAlert MakePair(const char* name, const T& value)
{
    CAlert pair;
    pair << std::string(name);
    pair << value;
    return pair;
}

// Reads the next field of alert as a pair and answers its name; the value
// is left to be read from pair.
std::string OpenPair(CAlert& alert, CAlert& pair)
{
    std::string name;
    alert >> pair;
    pair >> name;
    return name;
}

[[noreturn]] void BadFormat()
{
    throw std::runtime_error(CInfoVendle::BAD_MESSAGE_FORMAT);
}
} // namespace

CInfoVendleServer::CInfoVendleServer(const CInfoUser& user)
    : ServerId(user.UserId), Name(user.Person.Name), OrgId(user.Person.OrgId)
{
}

bool CInfoVendleServer::operator==(const CInfoVendleServer& other) const
{
    return ServerId == other.ServerId && Name == other.Name && OrgId == other.OrgId &&
           (Perms & PermsMask) == (other.Perms & PermsMask);
}

CAlert CInfoVendle::ToAlert() const
{
    CAlert keyRow;
    keyRow << MakePair("ADMIN_ID", AdminId);

    CAlert servers;
    for (const auto& [id, server] : Servers)
    {
        CAlert entry;
        entry << MakePair("VENDLE_ID", server.ServerId);
        entry << MakePair("PERMS", server.Perms);
        servers << entry;
    }
    CAlert newRow;
    newRow << MakePair("MODE", Mode);
    newRow << MakePair("SERVERS", servers);

    CAlert alert;
    alert << MakePair("TABLENAME", std::string(TABLE_NAME));
    alert << MakePair("KEYROW", keyRow);
    alert << MakePair("NEWROW", newRow);
    return alert;
}

void CInfoVendle::FromAlert(CAlert& alert, bool rewind)
{
    if (rewind)
        alert.set_begin();
    *this = CInfoVendle();

    std::string tableName;
    CAlert keyRow;
    CAlert newRow;
    while (!alert.empty())
    {
        CAlert pair;
        const std::string name = OpenPair(alert, pair);
        if (name == "TABLENAME")
            pair >> tableName;
        else if (name == "KEYROW")
            pair >> keyRow;
        else if (name == "NEWROW")
            pair >> newRow;
    }

    if (tableName != TABLE_NAME)
        BadFormat();

    while (!keyRow.empty())
    {
        CAlert pair;
        if (OpenPair(keyRow, pair) != "ADMIN_ID")
            BadFormat();
        pair >> AdminId;
    }
    if (AdminId == -1)
        BadFormat();

    CAlert pair;
    if (OpenPair(newRow, pair) != "MODE")
        BadFormat();
    pair >> Mode;
    if (OpenPair(newRow, pair) != "SERVERS")
        BadFormat();
    CAlert servers;
    pair >> servers;
    while (!servers.empty())
    {
        CAlert entry;
        servers >> entry;
        CInfoVendleServer server;
        if (OpenPair(entry, pair) != "VENDLE_ID")
            BadFormat();
        pair >> server.ServerId;
        if (OpenPair(entry, pair) != "PERMS")
            BadFormat();
        pair >> server.Perms;
        Servers[server.ServerId] = server;
    }
}

void CInfoVendle::Assign(const CInfoUser& user)
{
    AdminId = user.UserId;
    Name = user.Person.Name;
    OrgId = user.Person.OrgId;
    OrgName = GetFixedText(user.Person.OrgName);
    Mode = user.HasPerm('q');
}

bool CInfoVendle::IsAllServersMode() const
{
    return Servers.count(0) != 0;
}

bool CInfoVendle::HasPerms() const
{
    for (const auto& [id, server] : Servers)
        if (server.Perms != 0)
            return true;
    return false;
}

bool CInfoVendle::operator==(const CInfoVendle& other) const
{
    if (AdminId != other.AdminId || OrgId != other.OrgId || OrgName != other.OrgName || Name != other.Name ||
        Mode != other.Mode || Servers.size() != other.Servers.size())
        return false;
    for (const auto& [id, server] : Servers)
    {
        const auto found = other.Servers.find(id);
        if (found == other.Servers.end() || found->second != server)
            return false;
    }
    return true;
}

} // namespace Mivo
