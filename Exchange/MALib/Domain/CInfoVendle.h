// A vendle administrator: a user who administers connected vendle servers,
// with the servers he may manage and the rights on each. Not a domain
// object: it travels in the keyed row form of the table "MIVO.VENDLE_ADMIN".
//
// Keyed row form. A "pair" is a nested alert of a name (text) and a value:
//   ("TABLENAME", "MIVO.VENDLE_ADMIN")
//   ("KEYROW",  nested: ("ADMIN_ID", AdminId int))
//   ("NEWROW",  nested: ("MODE", Mode bool),
//                       ("SERVERS", nested: one nested alert per server in
//                        id order, each ("VENDLE_ID", int), ("PERMS", int)))
// A server's name and OrgId do not travel.
#pragma once

#include "Alert.h"
#include "CInfoUser.h"

#include <map>
#include <string>

namespace Mivo
{

class CInfoVendleServer
{
public:
    // The permission flags live in the low three bits of Perms.
    static constexpr int PermsMask = 0x7;

    CInfoVendleServer() = default;
    explicit CInfoVendleServer(int serverId) : ServerId(serverId) {}
    // The server is itself a user: its id, its person's name and OrgId.
    explicit CInfoVendleServer(const CInfoUser& user);

    // ServerId, name, OrgId and the low three bits of Perms equal.
    bool operator==(const CInfoVendleServer& other) const;
    bool operator!=(const CInfoVendleServer& other) const { return !(*this == other); }

    int ServerId = -1; // the user id of the server
    CInfoName Name;
    int OrgId = -1;
    int Perms = 0;
};

class CInfoVendle
{
public:
    static constexpr const char* TABLE_NAME = "MIVO.VENDLE_ADMIN";
    static constexpr const char* BAD_MESSAGE_FORMAT = "Bad VENDLE_ADMIN message format";

    CInfoVendle() = default;
    explicit CInfoVendle(int adminId) : AdminId(adminId) {}
    CInfoVendle(const CInfoVendle&) = default;
    CInfoVendle& operator=(const CInfoVendle&) = default;

    // The keyed row form above, in a new alert.
    virtual CAlert ToAlert() const;
    // Reads the keyed row form (from the start when rewind is set) into a
    // record reset to its defaults. Pairs of other names are skipped. A
    // wrong table name, key row or new row throws std::runtime_error
    // BAD_MESSAGE_FORMAT; a missing or short new row the alert's own
    // CAlertException. After a failure the record is to be discarded.
    virtual void FromAlert(CAlert& alert, bool rewind);
    virtual ~CInfoVendle() = default;

    // Id, name, OrgId and OrgName from the user; Mode is the user's 'q'
    // right. The servers are not touched.
    void Assign(const CInfoUser& user);
    std::string GetAdminName() const { return Name.GetFullName(); }
    // Some server has the id 0, which stands for all servers.
    bool IsAllServersMode() const;
    // Some server has any permission bit set.
    bool HasPerms() const;

    bool operator==(const CInfoVendle& other) const;
    bool operator!=(const CInfoVendle& other) const { return !(*this == other); }

    int AdminId = -1;
    bool Mode = false;
    std::map<int, CInfoVendleServer> Servers;
    int OrgId = -1;
    std::string OrgName;
    CInfoName Name;
};

} // namespace Mivo
