// The vendle administrator record and its keyed row form.
#include "DomainTestSupport.h"

#include "Domain/CInfoVendle.h"

#include <gtest/gtest.h>

using namespace domain_test;
using namespace Mivo;

namespace
{
CInfoVendle Sample()
{
    CInfoVendle admin(12);
    admin.Mode = true;
    CInfoVendleServer a(5);
    a.Perms = 3;
    SetFixedText(a.Name.LastName, "srv");
    a.OrgId = 9;
    CInfoVendleServer b(7);
    b.Perms = 4;
    admin.Servers[5] = a;
    admin.Servers[7] = b;
    return admin;
}

CAlert Pair(const std::string& name, const CAlert& value)
{
    CAlert pair;
    pair << name << value;
    return pair;
}

template <class T>
CAlert Pair(const std::string& name, const T& value)
{
    CAlert pair;
    pair << name << value;
    return pair;
}
} // namespace

TEST(DomainVendle, KeyedRowRoundTripsWithoutServerNames)
{
    const CInfoVendle admin = Sample();
    CAlert alert = admin.ToAlert();
    CInfoVendle read(99);
    read.OrgName = "stale";
    read.FromAlert(alert, true);

    CInfoVendle expected = admin;
    expected.Servers[5].Name = CInfoName();
    expected.Servers[5].OrgId = -1;
    EXPECT_EQ(read, expected);
    EXPECT_NE(read, admin);
}

TEST(DomainVendle, KeyedRowImage)
{
    CInfoVendle admin(2);
    CInfoVendleServer server(0);
    server.Perms = 1;
    admin.Servers[0] = server;
    const CAlert alert = admin.ToAlert();
    // TABLENAME, KEYROW(ADMIN_ID 2), NEWROW(MODE false, SERVERS(one server)).
    EXPECT_EQ(Hex(alert),
              Compact("03000000"
                      "0828000000 02000000 0609000000 5441424C454E414D45 0611000000 4D49564F2E56454E444C455F41444D494E"
                      "0833000000 02000000 06060000004B4559524F57"
                      " 081F000000 01000000 0816000000 02000000 060800000041444D494E5F4944 0302000000"
                      "0888000000 02000000 06060000004E4557524F57 0874000000 02000000"
                      " 0810000000 02000000 06040000004D4F4445 020000"
                      " 0856000000 02000000 060700000053455256455253"
                      " 0841000000 01000000 0838000000 02000000"
                      " 0817000000 02000000 060900000056454E444C455F4944 0300000000"
                      " 0813000000 02000000 06050000005045524D53 0301000000"));
}

TEST(DomainVendle, BadRowsFailWithTheFormatText)
{
    auto build = [](const std::string& table, const std::string& keyName, int adminId, const std::string& mode)
    {
        CAlert key;
        key << Pair(keyName, adminId);
        CAlert servers;
        CAlert newRow;
        newRow << Pair(mode, false) << Pair("SERVERS", servers);
        CAlert alert;
        alert << Pair("TABLENAME", table) << Pair("KEYROW", key) << Pair("NEWROW", newRow);
        return alert;
    };
    const struct
    {
        const char* name;
        CAlert alert;
    } cases[] = {
        {"table", build("MIVO.USERS", "ADMIN_ID", 1, "MODE")},
        {"key name", build("MIVO.VENDLE_ADMIN", "USER_ID", 1, "MODE")},
        {"key -1", build("MIVO.VENDLE_ADMIN", "ADMIN_ID", -1, "MODE")},
        {"mode name", build("MIVO.VENDLE_ADMIN", "ADMIN_ID", 1, "MODUS")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAlert alert(c.alert.get_data(), c.alert.get_size());
        CInfoVendle admin;
        try
        {
            admin.FromAlert(alert, true);
            ADD_FAILURE() << "accepted";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), "Bad VENDLE_ADMIN message format");
        }
    }

    // Without a new row the alert's own error.
    CAlert key;
    key << Pair("ADMIN_ID", 4);
    CAlert noNewRow;
    noNewRow << Pair("TABLENAME", std::string("MIVO.VENDLE_ADMIN")) << Pair("KEYROW", key);
    CInfoVendle admin;
    EXPECT_THROW(admin.FromAlert(noNewRow, true), CAlertException);
}

TEST(DomainVendle, UnknownTopLevelPairsAreSkipped)
{
    CAlert alert = Sample().ToAlert();
    alert << Pair("COMMENT", 5);
    CInfoVendle read;
    read.FromAlert(alert, true);
    EXPECT_EQ(read.Servers.size(), 2u);
    EXPECT_EQ(read.AdminId, 12);
}

TEST(DomainVendle, ServersModesAndPermissions)
{
    CInfoVendle admin(1);
    EXPECT_FALSE(admin.IsAllServersMode());
    admin.Servers[0] = CInfoVendleServer(0);
    EXPECT_TRUE(admin.IsAllServersMode());
    EXPECT_FALSE(admin.HasPerms());

    CInfoVendleServer a(3), b(3);
    a.Perms = 1;
    b.Perms = 9;
    EXPECT_EQ(a, b);
    CInfoVendle eight(1);
    eight.Servers[4] = CInfoVendleServer(4);
    eight.Servers[4].Perms = 8;
    EXPECT_TRUE(eight.HasPerms());

    CInfoVendle one = Sample();
    CInfoVendle more = Sample();
    more.Servers[9] = CInfoVendleServer(9);
    EXPECT_NE(one, more);
    EXPECT_NE(more, one);
}

TEST(DomainVendle, AssignTakesTheUsersPerson)
{
    CInfoUser user(15);
    SetFixedText(user.Mode, "aq");
    user.Person.OrgId = 4;
    SetFixedText(user.Person.OrgName, "Org");
    SetFixedText(user.Person.Name.LastName, "Last");
    SetFixedText(user.Person.Name.FirstName, "First");
    CInfoVendle admin;
    admin.Servers[1] = CInfoVendleServer(1);
    admin.Assign(user);
    EXPECT_EQ(admin.AdminId, 15);
    EXPECT_TRUE(admin.Mode);
    EXPECT_EQ(admin.OrgId, 4);
    EXPECT_EQ(admin.OrgName, "Org");
    EXPECT_EQ(admin.GetAdminName(), "Last First");
    EXPECT_EQ(admin.Servers.size(), 1u);

    const CInfoVendleServer server(user);
    EXPECT_EQ(server.ServerId, 15);
    EXPECT_EQ(server.OrgId, 4);
    EXPECT_EQ(server.Perms, 0);
}
